// SPDX-License-Identifier: MIT
// Reading an INI file into a document: the whole file into one block of the
// document's arena, then one pass over its lines. Names and values stay
// views into the block; numbered "Line" items are joined back into their
// long values, and a section out of name order is hashed.
#include "settings/ini_store.h"

#include "settings/ini_document.h"

#include "frame/runtime/last_error.h"
#include "frame/runtime/os.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orrery {
namespace ini {
namespace {

bool MayBeLineName(const Doc::Item &it) {
    return it.nameLen > 5 && it.name[it.nameLen - 1] >= '0' && it.name[it.nameLen - 1] <= '9' &&
           std::memchr(it.name, ' ', it.nameLen);
}

// Joins every run of numbered "Line" items of a section back into one item.
void JoinLongValues(Doc &doc, Doc::Section &sec) {
    std::vector<std::uint32_t> &order = sec.items;
    std::size_t out = 0;
    for (std::size_t i = 0; i < order.size();) {
        Doc::Item &first = doc.items[order[i]];
        Text base;
        if (!MayBeLineName(first) || LineNumber(Text{first.name, first.nameLen}, &base) != 1) {
            order[out++] = order[i++];
            continue;
        }
        std::size_t end = i + 1, bytes = first.valueLen;
        while (end < order.size()) {
            const Doc::Item &next = doc.items[order[end]];
            if (!MayBeLineName(next) || LineNumber(Text{next.name, next.nameLen}, nullptr) != 2)
                break;
            bytes += next.valueLen;
            ++end;
        }
        // The name, then the value: an item's value lies near its name.
        char *joined = doc.arena.Reserve(base.n + bytes);
        std::memcpy(joined, base.p, base.n);
        std::size_t at = base.n;
        for (std::size_t k = i; k < end; ++k) {
            const Doc::Item &piece = doc.items[order[k]];
            std::memcpy(joined + at, piece.Value(), piece.valueLen);
            at += piece.valueLen;
        }
        doc.arena.Commit(base.n + bytes);
        first.name = joined;
        first.nameLen = static_cast<std::uint32_t>(base.n);
        first.valueAt = static_cast<std::int32_t>(base.n);
        first.valueLen = static_cast<std::uint32_t>(bytes);
        order[out++] = order[i];
        i = end;
    }
    order.resize(out);
}

class Parser {
  public:
    explicit Parser(Doc &doc) : doc_(doc), firstSection_(doc.sections.size()) {}

    void Line(const char *s, std::size_t n) {
        std::size_t b = 0;
        while (b < n && IsSpace(static_cast<unsigned char>(s[b])))
            ++b;
        if (b == n || s[b] == ';')
            return;
        s += b;
        n -= b;
        if (s[0] == '[') {
            Header(s, n);
            return;
        }
        if (current_ == UINT32_MAX)
            return;
        // The name: up to the first '=' of its own, without trailing blanks.
        const std::size_t eq = FindChar(s, n, '=');
        if (eq == n)
            return;
        const std::size_t nameEnd = TrimmedEnd(s, eq);
        if (nameEnd == 0)
            return;
        Text value = Trimmed(s + eq + 1, n - eq - 1);
        if (value.n == 0)
            return;
        bool quoted = false;
        // The closing quote must be a character of its own, not the second
        // byte of one.
        if (value.n >= 2 && value.p[0] == '"' && value.p[value.n - 1] == '"' &&
            !EndsInLoneLead(value.p, value.n - 1)) {
            ++value.p;
            value.n -= 2;
            quoted = true;
        }
        Doc::Item it;
        it.name = s;
        it.nameLen = static_cast<std::uint32_t>(nameEnd);
        it.valueAt = static_cast<std::int32_t>(value.p - s); // within the line
        it.valueLen = static_cast<std::uint32_t>(value.n);
        it.quoted = quoted;
        it.formatted = false;
        it.flags = 0;
        doc_.sections[current_].runsValid = false;
        doc_.sections[current_].items.push_back(static_cast<std::uint32_t>(doc_.items.size()));
        doc_.items.push_back(it);
    }

    // Long values joined, names indexed; the order is checked when written.
    void Finish() {
        for (std::size_t s = firstSection_; s < doc_.sections.size(); ++s) {
            Doc::Section &sec = doc_.sections[s];
            JoinLongValues(doc_, sec);
            // A file this library wrote is in strict order: no table needed.
            for (std::size_t k = 1; k < sec.items.size() && sec.strict; ++k) {
                const Doc::Item &a = doc_.items[sec.items[k - 1]], &b = doc_.items[sec.items[k]];
                sec.strict = Compare(a.name, a.nameLen, b.name, b.nameLen) < 0;
            }
            sec.ordered = sec.strict;
            if (!sec.strict)
                IndexSection(doc_, static_cast<std::uint32_t>(s));
        }
    }

  private:
    void Header(const char *s, std::size_t n) {
        // The last ']' of its own, then nothing but blanks.
        std::size_t close = n;
        for (std::size_t i = 0; i < n; i += Width(s, i, n))
            if (s[i] == ']')
                close = i;
        if (close == n)
            return; // no "]": not a header, the items stay where they were
        for (std::size_t i = close + 1; i < n; ++i)
            if (!IsSpace(static_cast<unsigned char>(s[i])))
                return;
        Text name = close >= 1 ? Trimmed(s + 1, close - 1) : Text{};
        // A section without a name can never be asked for: its items are
        // dropped.
        current_ = name.n == 0 ? UINT32_MAX : AddSection(doc_, name);
    }

    Doc &doc_;
    std::size_t firstSection_;
    std::uint32_t current_ = UINT32_MAX;
};

// The first line feed, carriage return or zero byte of [p, end), or end.
// Eight bytes at a time: only a word with a byte below 0x0E is looked at
// byte by byte.
const char *LineEnd(const char *p, const char *end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    auto isEnd = [](char c) { return c == '\n' || c == '\r' || c == '\0'; };
    while (end - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        if (((x - kOnes * 0x0E) & ~x & kHigh) != 0)
            for (int k = 0; k < 8; ++k)
                if (isEnd(p[k]))
                    return p + k;
        p += 8;
    }
    while (p < end && !isEnd(*p))
        ++p;
    return p;
}

} // namespace

void Parse(Doc &doc, const char *p, std::size_t size) {
    // Every line but the last ends in a line feed, as a rule: their count
    // bounds the number of items, so the item array is allocated once.
    // (Files with carriage returns alone grow the array as they go.)
    std::size_t ends = static_cast<std::size_t>(std::count(p, p + size, '\n'));
    doc.items.reserve(doc.items.size() + ends + 1);

    Parser parser(doc);
    const char *end = p + size;
    while (p < end) {
        const char *e = LineEnd(p, end);
        std::size_t n = static_cast<std::size_t>(e - p);
        if (n > 0)
            parser.Line(p, CutAt(p, n, kMaxLine)); // the rest of a longer line is skipped
        p = e + 1;
    }
    parser.Finish();
}

namespace {

// The whole file into one block of the arena; false when it cannot be read.
bool ReadWhole(std::FILE *fp, const char *path, Doc &doc, char **data, std::size_t *size) {
    // A plain file is read into a block of its size at once (one byte more,
    // to meet the end at once); anything else, or a file that grows
    // meanwhile, in steps.
    std::size_t cap = 1;
    if (rt::GetFileAttrs(path) == 0 && std::fseek(fp, 0, SEEK_END) == 0) {
        long end = std::ftell(fp);
        if (end > 0)
            cap = static_cast<std::size_t>(end) + 1;
        std::rewind(fp);
    }
    char *block = doc.arena.Block(cap);
    std::size_t len = std::fread(block, 1, cap, fp);
    if (len == cap) {
        std::vector<char> rest;
        char chunk[65536];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, fp)) > 0;)
            rest.insert(rest.end(), chunk, chunk + got);
        char *whole = doc.arena.Block(len + rest.size());
        std::memcpy(whole, block, len);
        std::memcpy(whole + len, rest.data(), rest.size());
        block = whole;
        len += rest.size();
    }
    if (std::ferror(fp))
        return false;
    *data = block;
    *size = len;
    return true;
}


} // namespace
} // namespace ini

using namespace ini;

int Ini_ReadFromFile(IniText doc, const char *path) {
    if (!doc || !path)
        return kFileError;
    rt::ClearSystemError();
    // Only a regular file is read, and opening never waits on a FIFO.
    std::FILE *fp = rt::OpenRegularFile(path);
    if (!fp) {
        rt::NoteFileFailure(path, rt::SystemErrno());
        return kFileError;
    }
    char *data = nullptr;
    std::size_t size = 0;
    bool read = ReadWhole(fp, path, *doc, &data, &size);
    int err = rt::SystemErrno();
    std::fclose(fp);
    if (!read) {
        rt::NoteFileFailure(path, err);
        return kFileError;
    }
    Parse(*doc, data, size);
    rt::NoteFileSuccess();
    return 0;
}

} // namespace orrery
