// SPDX-License-Identifier: MIT
// Replacement of a marked region between files, streamed in large blocks,
// so that a region in a file of hundreds of megabytes is replaced at nearly
// the speed of a plain copy; in bytes and in 16-bit little-endian units
// (the wide-character file functions use the latter).
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/last_error.h"
#include "frame/runtime/os.h"
#include "frame/runtime/seams.h"
#include "frame/search.h"
#include "strings/replace.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orrery {
namespace {

// Reads and writes units of one width; a failed write is remembered so that
// a caller writing through a temporary file can refuse to install it.
class ByteStream {
  public:
    using Unit = unsigned char;
    ByteStream(std::FILE *in, std::FILE *out, std::size_t block) : in_(in), out_(out), block_(block) {}

    // Up to max units; 0 at the end of the input or on a read error, which
    // ReadFailed() then tells apart.
    std::size_t Read(Unit *dst, std::size_t max) {
        std::size_t got = 0;
        if (!rt::ReadSome(in_, dst, max, &got))
            read_failed_ = true;
        return read_failed_ ? 0 : got;
    }
    void Write(const Unit *src, std::size_t n) {
        if (n == 0)
            return;
        if (!rt::WriteAll(out_, src, n))
            failed_ = true;
    }
    // Markers and the replacement are written as their bytes.
    void WriteText(const char *text) { Write(reinterpret_cast<const Unit *>(text), std::strlen(text)); }
    std::basic_string<Unit> Marker(const char *text) const {
        return std::basic_string<Unit>(reinterpret_cast<const Unit *>(text), std::strlen(text));
    }
    std::size_t BlockUnits() const { return block_; }
    bool Failed() const { return failed_; }
    bool ReadFailed() const { return read_failed_; }

  private:
    std::FILE *in_, *out_;
    std::size_t block_;
    bool failed_ = false;
    bool read_failed_ = false;
};

// Little-endian 16-bit units. The input ends at a last odd byte and at a unit
// 0xFFFF, which doubles as the end-of-file value of the unit reader.
//
// On a little-endian machine a unit in memory has the bytes of the file, so
// a block is read straight into the unit buffer and written straight from
// it; the only pass over the bytes is the search for 0xFFFF, whole units at
// a time with SSE2, else a byte search for 0xFF that keeps the hits at even
// offsets.
class Utf16Stream {
  public:
    using Unit = std::uint16_t;
    Utf16Stream(std::FILE *in, std::FILE *out, std::size_t block)
        : in_(in), out_(out), block_(std::max<std::size_t>(block / 2, 1)) {}

    std::size_t Read(Unit *dst, std::size_t max) {
        if (ended_)
            return 0;
        max = std::min(max, block_);
        auto *raw = reinterpret_cast<unsigned char *>(dst);
        std::size_t got = 0;
        // fread may come back short of a full block before the end; an odd
        // byte then waits for its partner.
        while (got < max) {
            unsigned char *at = raw + 2 * got;
            if (carry_)
                at[0] = carried_;
            std::size_t want = (max - got) * 2 - carry_;
            std::size_t n = 0;
            if (!rt::ReadSome(in_, at + carry_, want, &n)) {
                read_failed_ = ended_ = true;
                return 0;
            }
            std::size_t have = carry_ + n;
            std::size_t units = have / 2;
            std::size_t stop = UnitsBeforeEnd(at, units);
            if (stop < units) {
                ended_ = true;
                return got + stop;
            }
            got += units;
            carry_ = have % 2;
            if (carry_)
                carried_ = at[have - 1];
            if (n == 0) {
                ended_ = true; // a lone last byte is not a unit
                break;
            }
        }
        return got;
    }
    void Write(const Unit *src, std::size_t n) {
        if (n == 0)
            return;
        if constexpr (kLittleEndian) {
            if (!rt::WriteAll(out_, src, n * 2))
                failed_ = true;
            return;
        }
        std::vector<unsigned char> bytes(std::min(n, block_) * 2);
        while (n > 0) {
            std::size_t take = std::min(n, block_);
            for (std::size_t i = 0; i < take; ++i) {
                bytes[2 * i] = static_cast<unsigned char>(src[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<unsigned char>(src[i] >> 8);
            }
            if (!rt::WriteAll(out_, bytes.data(), take * 2))
                failed_ = true;
            src += take;
            n -= take;
        }
    }
    // Markers and the replacement go out converted from the system code page.
    void WriteText(const char *text) {
        std::u16string w = WideTextForFile(text);
        std::vector<Unit> units(w.begin(), w.end());
        Write(units.data(), units.size());
    }
    // Markers are compared as widened byte by byte (only ASCII keeps its
    // meaning, as with the string copy of this family).
    std::basic_string<Unit> Marker(const char *text) const {
        std::basic_string<Unit> m;
        for (const char *p = text; *p; ++p)
            m.push_back(static_cast<Unit>(static_cast<short>(static_cast<signed char>(*p))));
        return m;
    }
    std::size_t BlockUnits() const { return block_; }
    bool Failed() const { return failed_; }
    bool ReadFailed() const { return read_failed_; }

  private:
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    static constexpr bool kLittleEndian = false;
#else
    static constexpr bool kLittleEndian = true;
#endif

    // The file's bytes of units whole units at bytes: turned into units in
    // place, and the count of those before the first 0xFFFF (units when
    // there is none).
    static std::size_t UnitsBeforeEnd(unsigned char *bytes, std::size_t units) {
        const std::size_t len = units * 2;
        if constexpr (!kLittleEndian) {
            auto *u = reinterpret_cast<Unit *>(bytes);
            for (std::size_t i = 0; i < units; ++i) {
                Unit v = static_cast<Unit>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
                if (v == 0xFFFF)
                    return i;
                u[i] = v;
            }
            return units;
        }
#if defined(__SSE2__)
        // Eight units at a time, compared whole: bytes FF FF across two
        // units (as in fullwidth forms U+FFxx next to U+xxFF, common in
        // East Asian text) are no stop.
        (void)len;
        const __m128i end = _mm_set1_epi8(static_cast<char>(0xFF));
        std::size_t i = 0;
        for (; i + 8 <= units; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 2 * i));
            const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, end)));
            if (hits != 0) {
                unsigned k = 0;
                while (!(hits & (1u << k)))
                    ++k;
                return i + k / 2;
            }
        }
        for (; i < units; ++i)
            if (bytes[2 * i] == 0xFF && bytes[2 * i + 1] == 0xFF)
                return i;
        return units;
#else
        std::size_t from = 0;
        while (from < len) {
            const void *hit = std::memchr(bytes + from, 0xFF, len - from);
            if (!hit)
                break;
            std::size_t off = static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - bytes);
            if (off % 2 == 0 && bytes[off + 1] == 0xFF)
                return off / 2;
            from = off + 1;
        }
        return units;
#endif
    }

    std::FILE *in_, *out_;
    std::size_t block_;
    unsigned char carried_ = 0;
    std::size_t carry_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    bool read_failed_ = false;
};

// One scan over the input: copy until the start marker, drop the region up
// to the end marker, write the replacement, then copy the rest unchanged.
// Between blocks only the units that may begin a marker (the search's
// partial match, shorter than the marker) are kept back and searched again
// with the next block, so a marker split across blocks is found as if the
// input were read unit by unit.
template <class Stream>
int StreamReplace(Stream &s, const char *str_start, const char *str_end, const char *str_replace,
                  unsigned char mode) {
    using Unit = typename Stream::Unit;
    const std::basic_string<Unit> start = s.Marker(str_start);
    const std::basic_string<Unit> end = s.Marker(str_end);
    BasicMatcher<Unit> findStart(start.data(), start.size());
    BasicMatcher<Unit> findEnd(end.data(), end.size());
    const std::size_t block = s.BlockUnits();

    enum { kOutside, kInside, kCopyRest } phase = start.empty() ? kCopyRest : kOutside;
    int result = 0;
    // One block behind the units kept back from the one before; filled only
    // by reads, never cleared.
    const std::size_t capacity = block + std::max(start.size(), end.size());
    std::unique_ptr<Unit[]> store(new Unit[capacity]);
    Unit *const buf = store.get();
    std::size_t size = 0; // units in buf
    std::size_t head = 0; // units before head are settled
    std::size_t fed = 0;  // units before fed have gone through the search
    bool eof = false;

    while (phase != kCopyRest) {
        BasicMatcher<Unit> &search = phase == kOutside ? findStart : findEnd;
        std::size_t past = search.FindIn(buf + fed, size - fed);
        if (past != BasicMatcher<Unit>::kNone) {
            // The search began at head, so the marker lies in [head, fed + past).
            const std::size_t markerEnd = fed + past;
            const std::size_t at = markerEnd - search.size();
            if (phase == kOutside) {
                s.Write(buf + head, at - head);
                if (mode & 2)
                    s.WriteText(str_start);
                if (end.empty()) {
                    s.WriteText(str_replace);
                    result = 1;
                    phase = kCopyRest;
                } else {
                    phase = kInside;
                    findEnd.Reset();
                }
            } else {
                s.WriteText(str_replace);
                if (mode & 1)
                    s.WriteText(str_end);
                result = 1;
                phase = kCopyRest;
            }
            head = fed = markerEnd;
            continue;
        }
        fed = size;
        const std::size_t avail = size - head;
        if (eof) {
            // Whatever only began like a marker is text; an open region is
            // left out.
            if (phase == kOutside)
                s.Write(buf + head, avail);
            return result;
        }
        // Everything but a possible marker beginning is settled.
        std::size_t keep = std::min(search.Matched(), avail);
        if (phase == kOutside)
            s.Write(buf + head, avail - keep);
        std::memmove(buf, buf + size - keep, keep * sizeof(Unit));
        // The kept units go through the search again, together with the
        // next block, from a fresh start: a search that carried its partial
        // match over would have to go on unit by unit for as long as the
        // text keeps it open (a long marker over text made of its first
        // unit), where a fresh one skips ahead block-wise.
        search.Reset();
        size = keep;
        fed = head = 0;
        std::size_t got = s.Read(buf + size, block);
        size += got;
        eof = got == 0;
        if (s.ReadFailed())
            return result; // the caller reports the input as unreadable
    }

    // The rest of the input passes through the one buffer unchanged.
    s.Write(buf + head, size - head);
    for (std::size_t got; (got = s.Read(buf, block)) > 0;)
        s.Write(buf, got);
    return result;
}

// The in-place output's temporary name beside the target: ~NAME.N.tmp.
std::string TemporaryName(const std::string &dir, const std::string &base, int n) {
    return dir + "~" + base + "." + std::to_string(n) + ".tmp";
}

// A separate output, opened without waiting for a FIFO's reader.
std::FILE *OpenForWriting(const std::string &path) {
    if (rt::FileOpFails(rt::FileOp::kOpenWrite))
        return nullptr;
    return rt::OpenOutputFile(path);
}

} // namespace

Status ReplaceRegionInFile(const char *in_filename, const char *str_start, const char *str_end, const char *str_replace,
                           const char *out_filename, unsigned char mode, FileUnits units, std::size_t blockBytes) {
    auto replaced = [](int result) { return result == 1 ? Status::kDone : Status::kNotFound; };
    // Only a regular file is read, and opening it never waits: a directory
    // opens for reading on some systems and reads as an error, a FIFO holds
    // the open until a writer comes, a device or pipe may never end. The
    // output is not touched before the input has passed.
    rt::ClearSystemError();
    std::FILE *in = rt::OpenRegularFile(in_filename);
    if (!in) {
        int err = rt::SystemErrno();
        int attrs = rt::GetFileAttrs(in_filename);
        rt::NoteFileFailure(in_filename, attrs == 1 ? EISDIR : attrs == 0 && err == 0 ? EINVAL : err);
        return Status::kCannotRead;
    }
    blockBytes = std::max<std::size_t>(blockBytes, 2);
    int result = 0;
    bool readFailed = false, writeFailed = false;
    // The whole replacement into out; false when a read or a write failed.
    auto replaceInto = [&](std::FILE *out) {
        if (units == FileUnits::kUtf16) {
            Utf16Stream s(in, out, blockBytes);
            result = StreamReplace(s, str_start, str_end, str_replace, mode);
            readFailed = s.ReadFailed();
            writeFailed = s.Failed();
        } else {
            ByteStream s(in, out, blockBytes);
            result = StreamReplace(s, str_start, str_end, str_replace, mode);
            readFailed = s.ReadFailed();
            writeFailed = s.Failed();
        }
        return !readFailed && !writeFailed;
    };

    // Writing straight into the input's own file would empty it before it is
    // read: such a replacement goes through the safe replace, and the
    // original stays untouched unless the new content is whole. A scan that
    // replaced nothing installs nothing, so the file keeps every byte (an
    // open region, a unit 0xFFFF or an odd last byte would otherwise cut
    // it). The target must be writable before any temporary file takes its
    // place.
    if (rt::SameFile(in_filename, out_filename)) {
        if (!rt::CanWriteFile(rt::ResolvedPath(out_filename))) {
            std::fclose(in);
            return Status::kCannotWrite;
        }
        rt::ReplaceResult done = rt::SafeReplace(out_filename, TemporaryName, [&](std::FILE *out) {
            bool whole = replaceInto(out) && result == 1;
            // The input is closed before the new file moves over it: Windows
            // moves nothing over a file that is still open.
            std::fclose(in);
            in = nullptr;
            return whole;
        });
        if (in)
            std::fclose(in);
        if (readFailed) {
            rt::NoteFileFailure(in_filename, EIO);
            return Status::kCannotRead;
        }
        if (done == rt::kReplaceDone)
            return replaced(result);
        if (done == rt::kReplaceWriteFailed && !writeFailed && result == 0) {
            rt::NoteFileSuccess();
            return Status::kNotFound; // nothing to replace: the file was left alone
        }
        return Status::kCannotWrite;
    }

    rt::ClearSystemError();
    std::FILE *out = OpenForWriting(out_filename);
    if (!out) {
        rt::NoteFileFailure(out_filename, rt::SystemErrno());
        std::fclose(in);
        return Status::kCannotWrite;
    }
    replaceInto(out);
    std::fclose(in);
    bool closed = std::fclose(out) == 0;
    // A copy cut short by a read error is no result.
    if (readFailed)
        rt::NoteFileFailure(in_filename, EIO);
    else if (writeFailed || !closed)
        rt::NoteFileFailure(out_filename, rt::SystemErrno());
    else
        rt::NoteFileSuccess();
    return readFailed ? Status::kCannotRead : replaced(result);
}

} // namespace orrery

extern "C" {

ORRERY_API int ORRERY_CALL QV_ReplaceString_in_File(char *in_filename, char *str_start, char *str_end,
                                                    char *str_replace, char *out_filename, unsigned char mode) try {
    return orrery::ResultOf(orrery::ReplaceRegionInFile(in_filename, str_start, str_end, str_replace, out_filename,
                                                        mode, orrery::FileUnits::kBytes, orrery::kReplaceBlockBytes),
                            orrery::kRegionResults);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
