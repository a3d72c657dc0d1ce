// SPDX-License-Identifier: MIT
// The INI document and the file format of the library's settings files.
//
// One arena holds every text of a document: a file read is one block of it
// (names and values stay views into it), and each Put appends the item's
// finished lines, so that writing is one copy per item into one buffer and
// one write. Names are found through hash tables over their case-folded
// form; the name order is kept lazily (checked, and sorted by a folded key
// prefix, only when a file is written).
#include "settings/ini_document.h"

#include "frame/runtime/last_error.h"
#include "frame/runtime/os.h"
#include "frame/runtime/process.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace orrery {

// A view of bytes in the arena, a file or a caller's text.
struct IniView {
    const char *p = "";
    std::size_t n = 0;
};

namespace {

using Text = IniView;

// ---------------------------------------------------------------------------
// Characters
//
// Double-byte characters in the file format: a lead byte 0x81..0xFE and the
// byte after it, whatever that is, are one character for every scan (the
// escapes, the trims, the quote test, the '=' and ']' searches, the cuts and
// the name comparison), so that every program that follows the format reads
// a file the same way. Only the line ends are found byte by byte.

bool IsSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
bool IsLead(char c) { return cp949::IsLeadByte(static_cast<unsigned char>(c)); }
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Width (1 or 2) of the character that starts at s[i] of n bytes.
std::size_t Width(const char *s, std::size_t i, std::size_t n) { return cp949::PairLen(s, i, n); }

// The longest prefix of at most limit bytes that ends between characters.
std::size_t CutAt(const char *s, std::size_t n, std::size_t limit) { return cp949::Boundary(s, n, limit, cp949::PairLen); }

// The end of s[0..n) without its trailing blanks: a blank that is the second
// byte of a character is no blank.
std::size_t TrimmedEnd(const char *s, std::size_t n) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t w = Width(s, i, n);
        if (w == 2 || !IsSpace(static_cast<unsigned char>(s[i])))
            end = i + w;
        i += w;
    }
    return end;
}

Text Trimmed(const char *s, std::size_t n) {
    std::size_t b = 0;
    while (b < n && IsSpace(static_cast<unsigned char>(s[b])))
        ++b;
    return Text{s + b, TrimmedEnd(s + b, n - b)};
}

Text Trimmed(const char *s) { return s ? Trimmed(s, std::strlen(s)) : Text{}; }

// The first character c (an ASCII byte) of s[0..n) that stands alone, or n.
std::size_t FindChar(const char *s, std::size_t n, char c) {
    for (std::size_t i = 0; i < n; i += Width(s, i, n))
        if (s[i] == c)
            return i;
    return n;
}

// Whether the last character of s[0..n) is a lead byte with nothing after
// it, which would pair with whatever the file puts there.
bool EndsInLoneLead(const char *s, std::size_t n) {
    std::size_t i = 0, last = n;
    while (i < n) {
        last = i;
        i += Width(s, i, n);
    }
    return last < n && i == last + 1 && IsLead(s[last]);
}

// Case-insensitive name order: ASCII letters fold, the second byte of a
// double-byte character never does, other bytes compare unsigned.
int Compare(const char *a, std::size_t an, const char *b, std::size_t bn) {
    std::size_t n = an < bn ? an : bn;
    bool second = false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (!second) {
            x = Fold(x);
            y = Fold(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
        second = !second && IsLead(a[i]);
    }
    return an < bn ? -1 : (an > bn ? 1 : 0);
}

bool SameName(const char *a, std::size_t an, const char *b, std::size_t bn) {
    return an == bn && Compare(a, an, b, bn) == 0;
}

// FNV-1a over the folded name.
std::uint32_t HashName(const char *s, std::size_t n) {
    std::uint32_t h = 2166136261u;
    bool second = false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        h = (h ^ (second ? c : Fold(c))) * 16777619u;
        second = !second && IsLead(s[i]);
    }
    return h;
}

// The first eight folded bytes, big-endian: keys that differ here order as
// the names do, equal keys need the full comparison.
std::uint64_t KeyPrefix(const char *s, std::size_t n) {
    std::uint64_t k = 0;
    bool second = false;
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned char c = 0;
        if (i < n) {
            c = static_cast<unsigned char>(s[i]);
            if (!second)
                c = Fold(c);
            second = !second && IsLead(s[i]);
        }
        k = (k << 8) | c;
    }
    return k;
}

// Whether a name can stand in a line at all: no line break or zero byte
// anywhere, no lead byte at the end that would pair with the byte written
// after it.
bool FitsOneLine(const char *s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (s[i] == '\r' || s[i] == '\n' || s[i] == '\0')
            return false;
    return !EndsInLoneLead(s, n);
}

// Whether a section name comes back from its header as it was written. The
// reader takes the name up to the last ']' of the line, so '[' and ']' inside
// a name are held; the header must fit in the line the reader takes.
bool SectionHoldable(const char *s, std::size_t n) { return FitsOneLine(s, n) && n + 2 <= ini::kMaxLine; }

// Whether an item name comes back as it was written: no '=' (the reader
// splits at the first), and not read as a comment or a header.
bool ItemHoldable(const char *s, std::size_t n) {
    return FitsOneLine(s, n) && FindChar(s, n, '=') == n && !(n > 0 && (s[0] == ';' || s[0] == '['));
}

// ---------------------------------------------------------------------------
// Escapes

constexpr char kHex[] = "0123456789abcdef";

// Writes the escaped form of s[0..n) to out (room for 4 n bytes); returns
// its length.
std::size_t EscapeInto(char *out, const char *s, std::size_t n) {
    char *o = out;
    for (std::size_t i = 0; i < n;) {
        if (IsLead(s[i])) {
            // A lead byte keeps the byte after it, unescaped, unless that
            // would put a line end into the file or there is none: then the
            // lead byte is written as an escape of its own.
            char next = i + 1 < n ? s[i + 1] : '\0';
            if (next != '\0' && next != '\r' && next != '\n') {
                *o++ = s[i];
                *o++ = next;
                i += 2;
                continue;
            }
        }
        unsigned char c = static_cast<unsigned char>(s[i++]);
        switch (c) {
        case '\t': *o++ = '\\'; *o++ = 't'; break;
        case '\n': *o++ = '\\'; *o++ = 'n'; break;
        case '\r': *o++ = '\\'; *o++ = 'r'; break;
        case '"': *o++ = '\\'; *o++ = '"'; break;
        case '\\': *o++ = '\\'; *o++ = '\\'; break;
        default:
            if (c < 0x20 || c == 0x7F || cp949::IsLeadByte(c)) {
                *o++ = '\\';
                *o++ = 'x';
                *o++ = kHex[c >> 4];
                *o++ = kHex[c & 15];
            } else {
                *o++ = static_cast<char>(c);
            }
        }
    }
    return static_cast<std::size_t>(o - out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Where a decoding goes: at most limit bytes to out; the byte after those
// is kept in next. A zero byte ends the text when stopAtZero.
struct Sink {
    char *o, *end;
    bool stopAtZero;
    bool full = false, done = false;
    char next = 0;
};

// Decodes e[0..n) into the sink; returns the length written.
std::size_t UnescapeInto(Sink &sink, const char *e, std::size_t n) {
    char *out = sink.o;
    auto emit = [&](const char *p, std::size_t k) {
        for (std::size_t j = 0; j < k && !sink.done; ++j) {
            if (p[j] == '\0' && sink.stopAtZero) {
                sink.done = true;
            } else if (sink.o < sink.end) {
                *sink.o++ = p[j];
            } else {
                sink.next = p[j];
                sink.full = sink.done = true;
            }
        }
    };
    for (std::size_t i = 0; i < n && !sink.done;) {
        std::size_t w = Width(e, i, n);
        if (w == 2 || e[i] != '\\') {
            emit(e + i, w);
            i += w;
            continue;
        }
        if (++i == n)
            break; // a backslash at the very end gives nothing
        char c = e[i];
        if (c == 'n') {
            emit("\n", 1);
        } else if (c == 'r') {
            emit("\r", 1);
        } else if (c == 't') {
            emit("\t", 1);
        } else if (c == 'x' && i + 2 < n && HexDigit(e[i + 1]) >= 0 && HexDigit(e[i + 2]) >= 0) {
            char b = static_cast<char>(HexDigit(e[i + 1]) * 16 + HexDigit(e[i + 2]));
            emit(&b, 1);
            i += 2;
        } else {
            // Any other character stands for itself, a double-byte one whole.
            std::size_t m = Width(e, i, n);
            emit(e + i, m);
            i += m - 1;
        }
        ++i;
    }
    return static_cast<std::size_t>(sink.o - out);
}

std::size_t UnescapeInto(char *out, const char *e, std::size_t n) {
    Sink sink{out, out + n, false};
    return UnescapeInto(sink, e, n);
}

// ---------------------------------------------------------------------------
// Item lines

struct Lines {
    std::size_t bytes = 0;   // everything written, line ends included
    std::size_t longest = 0; // the longest line, line end not counted
};

// The lines an item is written as: "name = value", or for a value of more
// than 80 bytes "name Line0001 = piece" and so on, pieces of 80 bytes, or 79
// where the 80th byte would start a double-byte character. With out NULL
// only measures.
Lines FormatItem(char *out, Text name, Text value, bool quoted) {
    Lines r;
    const std::size_t q = quoted ? 1 : 0;
    auto line = [&](const char *piece, std::size_t pn, int number) {
        std::size_t head = name.n + (number ? 9 : 0);
        if (number >= 10000)
            head += static_cast<std::size_t>(std::snprintf(nullptr, 0, "%d", number)) - 4;
        std::size_t len = head + 3 + 2 * q + pn;
        if (out) {
            char *o = out + r.bytes;
            std::memcpy(o, name.p, name.n);
            o += name.n;
            if (number) {
                char digits[16];
                int d = std::snprintf(digits, sizeof digits, " Line%04d", number);
                std::memcpy(o, digits, static_cast<std::size_t>(d));
                o += d;
            }
            std::memcpy(o, " = \"", 3 + q);
            o += 3 + q;
            std::memcpy(o, piece, pn);
            o += pn;
            if (q)
                *o++ = '"';
            o[0] = '\r';
            o[1] = '\n';
        }
        r.bytes += len + 2;
        r.longest = std::max(r.longest, len);
    };
    if (value.n <= ini::kLongValue) {
        line(value.p, value.n, 0);
        return r;
    }
    int number = 1;
    for (std::size_t at = 0; at < value.n; ++number) {
        std::size_t n = CutAt(value.p + at, value.n - at, ini::kLongValue);
        line(value.p + at, n, number);
        at += n;
    }
    return r;
}

// ---------------------------------------------------------------------------
// Numbers

// The number a whole text spells, read the same way on every platform.
bool ParseWhole(const char *b, const char *e, double *out) {
    bool plus = b != e && *b == '+';
    if (plus)
        ++b;
    if (b == e || (plus && *b == '-'))
        return false;
    auto r = std::from_chars(b, e, *out);
    return r.ec == std::errc() && r.ptr == e;
}

std::size_t FormatDoubleInto(char *out, double value) {
    if (std::isnan(value)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    if (std::isinf(value)) {
        std::memcpy(out, value > 0 ? "Inf" : "-Inf", value > 0 ? 3 : 4);
        return value > 0 ? 3 : 4;
    }
    // "%.16g" is the file's form; a double that needs a seventeenth digit
    // gets it, so that no value changes on its way through a file.
    auto r = std::to_chars(out, out + 32, value, std::chars_format::general, 16);
    double back = 0;
    if (!ParseWhole(out, r.ptr, &back) || back != value)
        r = std::to_chars(out, out + 32, value, std::chars_format::general, 17);
    return static_cast<std::size_t>(r.ptr - out);
}

bool EqualsNoCase(Text t, const char *word) {
    std::size_t n = std::strlen(word);
    return SameName(t.p, t.n, word, n);
}

} // namespace
} // namespace orrery

// ---------------------------------------------------------------------------
// The document behind an IniText handle

struct IniStructForwardReferenceTag {
    // Blocks of text that never move, so views into them stay valid.
    class Arena {
      public:
        // Room for n bytes at the end of the current block (a new block when
        // it lacks the room); Commit then keeps what was used of it.
        char *Reserve(std::size_t n) {
            if (!cur_ || cap_ - used_ < n) {
                std::size_t size = n > kBlock ? n : kBlock;
                blocks_.emplace_back(new char[size]);
                cur_ = blocks_.back().get();
                used_ = 0;
                cap_ = size;
            }
            return cur_ + used_;
        }
        void Commit(std::size_t n) { used_ += n; }
        // A block of its own of exactly n bytes (a whole file), leaving the
        // current block as it is.
        char *Block(std::size_t n) {
            blocks_.emplace_back(new char[n ? n : 1]);
            return blocks_.back().get();
        }

      private:
        static constexpr std::size_t kBlock = 65536;
        std::vector<std::unique_ptr<char[]>> blocks_;
        char *cur_ = nullptr;
        std::size_t used_ = 0, cap_ = 0;
    };

    enum : std::uint8_t { kBadName = 1, kTooLong = 2 };

    struct Item {
        const char *name;
        const char *value; // escaped for strings
        std::uint32_t nameLen;
        std::uint32_t valueLen;
        std::uint32_t lineLen; // the lines as written, starting at name; 0: not formatted yet
        std::uint32_t hash;    // of the folded name and the section
        std::uint32_t section;
        bool quoted;
        std::uint8_t flags;
    };

    struct Section {
        const char *name;
        std::uint32_t nameLen;
        std::uint32_t hash;
        bool badName;
        // Items in strictly ascending name order: found by their order (the
        // one after the last found, else a binary search), not hashed.
        bool strict;
        bool ordered;    // items in the order they are written in
        bool indexed;    // items in the item table (once not strict)
        bool duplicates; // two items of one name (read from a file)
        std::vector<std::uint32_t> items;
        // While items are only put, each after the last, their lines lie in
        // the arena in the order they are written in: the writer copies
        // these runs without visiting the items.
        bool runsValid;
        std::uint32_t runFlags; // the flags of those items, or-ed
        std::size_t runBytes;
        std::vector<orrery::IniView> runs;
    };

    // Open addressing over indices + 1 (0 is empty), at most half full.
    struct Table {
        std::vector<std::uint32_t> slots;
        std::size_t count = 0;

        template <class HashOf> void Insert(std::uint32_t hash, std::uint32_t index, HashOf hashOf) {
            Reserve(count + 1, hashOf);
            Place(hash, index);
        }
        // Room for n entries in all.
        template <class HashOf> void Reserve(std::size_t n, HashOf hashOf) {
            if (n * 2 <= slots.size())
                return;
            std::size_t size = 32;
            while (size < n * 2)
                size *= 2;
            std::vector<std::uint32_t> old(size, 0);
            old.swap(slots);
            count = 0;
            for (std::uint32_t s : old)
                if (s)
                    Place(hashOf(s - 1), s - 1);
        }
        template <class Match> std::uint32_t Find(std::uint32_t hash, Match match) const {
            if (slots.empty())
                return UINT32_MAX;
            std::size_t mask = slots.size() - 1;
            for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                std::uint32_t s = slots[i];
                if (!s)
                    return UINT32_MAX;
                if (match(s - 1))
                    return s - 1;
            }
        }

      private:
        void Place(std::uint32_t hash, std::uint32_t index) {
            std::size_t mask = slots.size() - 1;
            std::size_t i = hash & mask;
            while (slots[i])
                i = (i + 1) & mask;
            slots[i] = index + 1;
            ++count;
        }
    };

    Arena arena;
    std::vector<Item> items;
    std::vector<Section> sections;
    std::vector<std::uint32_t> sectionOrder; // sections in name order, once sorted
    bool sectionsSorted = true;
    Table sectionTable, itemTable;
    // The last section and item position found: lookups in file order find
    // the next item without a search.
    std::uint32_t cursorSection = UINT32_MAX;
    std::size_t cursorPos = 0;
    std::vector<char> scratch; // escapes on their way into the arena
};

namespace orrery {
namespace {

using Doc = IniStructForwardReferenceTag;

std::uint32_t ItemHash(std::uint32_t nameHash, std::uint32_t section) {
    std::uint32_t h = nameHash ^ (section * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

std::uint32_t FindSection(Doc &doc, Text name) {
    if (doc.cursorSection != UINT32_MAX) {
        const Doc::Section &sec = doc.sections[doc.cursorSection];
        if (SameName(sec.name, sec.nameLen, name.p, name.n))
            return doc.cursorSection;
    }
    std::uint32_t s = doc.sectionTable.Find(HashName(name.p, name.n), [&](std::uint32_t i) {
        const Doc::Section &sec = doc.sections[i];
        return SameName(sec.name, sec.nameLen, name.p, name.n);
    });
    if (s != UINT32_MAX && s != doc.cursorSection) {
        doc.cursorSection = s;
        doc.cursorPos = SIZE_MAX;
    }
    return s;
}

std::uint32_t HashedItem(const Doc &doc, std::uint32_t section, Text name, std::uint32_t hash) {
    return doc.itemTable.Find(hash, [&](std::uint32_t i) {
        const Doc::Item &it = doc.items[i];
        return it.hash == hash && it.section == section && SameName(it.name, it.nameLen, name.p, name.n);
    });
}

std::uint32_t HashOfItem(Text name, std::uint32_t section) { return ItemHash(HashName(name.p, name.n), section); }

// The item of that name in section s (the first, when a file held two), or
// UINT32_MAX.
std::uint32_t FindItem(Doc &doc, std::uint32_t s, Text name) {
    Doc::Section &sec = doc.sections[s];
    if (sec.indexed)
        return HashedItem(doc, s, name, HashOfItem(name, s));
    auto nameAt = [&](std::size_t pos) {
        const Doc::Item &it = doc.items[sec.items[pos]];
        return Compare(it.name, it.nameLen, name.p, name.n);
    };
    std::size_t pos = SIZE_MAX;
    if (doc.cursorSection == s && doc.cursorPos + 1 < sec.items.size() && nameAt(doc.cursorPos + 1) == 0) {
        pos = doc.cursorPos + 1;
    } else {
        std::size_t lo = 0, hi = sec.items.size();
        while (lo < hi) {
            std::size_t mid = lo + (hi - lo) / 2;
            if (nameAt(mid) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == sec.items.size() || nameAt(lo) != 0)
            return UINT32_MAX;
        pos = lo;
    }
    if (doc.cursorSection == s)
        doc.cursorPos = pos;
    return sec.items[pos];
}

// Puts the items of a section that is no longer strictly ordered into the
// item table; the first of two same names is the one found.
void IndexSection(Doc &doc, std::uint32_t s) {
    Doc::Section &sec = doc.sections[s];
    auto hashOf = [&doc](std::uint32_t i) { return doc.items[i].hash; };
    doc.itemTable.Reserve(doc.itemTable.count + sec.items.size(), hashOf);
    for (std::uint32_t i : sec.items) {
        Doc::Item &it = doc.items[i];
        Text name{it.name, it.nameLen};
        it.hash = HashOfItem(name, s);
        if (HashedItem(doc, s, name, it.hash) != UINT32_MAX)
            sec.duplicates = true;
        else
            doc.itemTable.Insert(it.hash, i, hashOf);
    }
    sec.indexed = true;
    sec.strict = false;
}

// Registers a section (the first of a name is the one found) and returns
// its index.
std::uint32_t AddSection(Doc &doc, Text name) {
    auto index = static_cast<std::uint32_t>(doc.sections.size());
    Doc::Section s;
    s.name = name.p;
    s.nameLen = static_cast<std::uint32_t>(name.n);
    s.hash = HashName(name.p, name.n);
    s.badName = !SectionHoldable(name.p, name.n);
    s.strict = true;
    s.ordered = true;
    s.indexed = false;
    s.duplicates = false;
    s.runsValid = true;
    s.runFlags = 0;
    s.runBytes = 0;
    if (!doc.sectionOrder.empty()) {
        const Doc::Section &last = doc.sections[doc.sectionOrder.back()];
        if (Compare(last.name, last.nameLen, name.p, name.n) > 0)
            doc.sectionsSorted = false;
    }
    doc.sections.push_back(std::move(s));
    doc.sectionOrder.push_back(index);
    if (FindSection(doc, name) == UINT32_MAX)
        doc.sectionTable.Insert(doc.sections[index].hash, index,
                                [&doc](std::uint32_t i) { return doc.sections[i].hash; });
    return index;
}

const Doc::Item *Find(IniText doc, const char *section, const char *item) {
    if (!doc)
        return nullptr;
    std::uint32_t s = FindSection(*doc, Trimmed(section));
    if (s == UINT32_MAX)
        return nullptr;
    std::uint32_t i = FindItem(*doc, s, Trimmed(item));
    return i == UINT32_MAX ? nullptr : &doc->items[i];
}

// The value of a number or boolean item: empty when missing, empty or blank.
Text NumberText(IniText doc, const char *section, const char *item) {
    const Doc::Item *v = Find(doc, section, item);
    if (!v)
        return Text{};
    for (std::size_t i = 0; i < v->valueLen; ++i)
        if (!IsSpace(static_cast<unsigned char>(v->value[i])))
            return Text{v->value, v->valueLen};
    return Text{};
}

// Puts the value text (escaped when quoted) under (section, item): the item
// is formatted into the arena at once, as the lines it will be written as.
int Put(IniText doc, const char *section, const char *item, Text value, bool quoted) {
    if (!doc)
        return ini::kNoMemory;
    Text sectionName = Trimmed(section);
    std::uint32_t s = FindSection(*doc, sectionName);
    if (s == UINT32_MAX) {
        char *copy = doc->arena.Reserve(sectionName.n);
        std::memcpy(copy, sectionName.p, sectionName.n);
        doc->arena.Commit(sectionName.n);
        s = AddSection(*doc, Text{copy, sectionName.n});
    }
    Text name = Trimmed(item);

    // The value's text first (long values only: their lines are pieces of
    // it), then the lines.
    Lines lines = FormatItem(nullptr, name, value, quoted);
    bool longValue = value.n > ini::kLongValue;
    char *at = doc->arena.Reserve((longValue ? value.n : 0) + lines.bytes);
    if (longValue) {
        std::memcpy(at, value.p, value.n);
        value.p = at;
        at += value.n;
    }
    FormatItem(at, name, value, quoted);
    doc->arena.Commit((longValue ? value.n : 0) + lines.bytes);

    Doc::Item it;
    it.name = at;
    it.nameLen = static_cast<std::uint32_t>(name.n);
    it.value = longValue ? value.p : at + name.n + 3 + (quoted ? 1 : 0);
    it.valueLen = static_cast<std::uint32_t>(value.n);
    it.lineLen = static_cast<std::uint32_t>(lines.bytes);
    it.hash = HashOfItem(name, s);
    it.section = s;
    it.quoted = quoted;
    it.flags = ItemHoldable(name.p, name.n) ? 0 : Doc::kBadName;
    if (lines.longest > ini::kMaxLine)
        it.flags |= Doc::kTooLong;

    Doc::Section &sec = doc->sections[s];
    // In a strictly ordered section a name after the last one is new; any
    // other either replaces its item or ends the strict order.
    bool after = sec.items.empty();
    if (!after) {
        const Doc::Item &last = doc->items[sec.items.back()];
        after = Compare(last.name, last.nameLen, name.p, name.n) < 0;
    }
    if (!(sec.strict && after)) {
        if (sec.duplicates) {
            // Every item of that name goes, not only the one that is found.
            std::uint32_t keep = FindItem(*doc, s, name);
            sec.items.erase(std::remove_if(sec.items.begin(), sec.items.end(),
                                           [&](std::uint32_t i) {
                                               return i != keep && SameName(doc->items[i].name, doc->items[i].nameLen,
                                                                            name.p, name.n);
                                           }),
                            sec.items.end());
        }
        std::uint32_t old = FindItem(*doc, s, name);
        sec.runsValid = false;
        if (old != UINT32_MAX) {
            doc->items[old] = it; // same name, same place in the order
            return 0;
        }
        if (!sec.indexed)
            IndexSection(*doc, s);
        if (!after)
            sec.ordered = false;
    }
    if (sec.runsValid) {
        if (!sec.runs.empty() && sec.runs.back().p + sec.runs.back().n == it.name)
            sec.runs.back().n += it.lineLen;
        else
            sec.runs.push_back(Text{it.name, it.lineLen});
        sec.runFlags |= it.flags;
        sec.runBytes += it.lineLen;
    }
    auto index = static_cast<std::uint32_t>(doc->items.size());
    doc->items.push_back(it);
    sec.items.push_back(index);
    if (sec.indexed)
        doc->itemTable.Insert(it.hash, index, [doc](std::uint32_t i) { return doc->items[i].hash; });
    return 0;
}

// ---------------------------------------------------------------------------
// Reading

// Where name splits into the name before " Line" and a line number: 1 for
// the number 1, 2 for any other, 0 when it is no line name.
int LineNumber(Text name, Text *base) {
    std::size_t at = name.n;
    for (std::size_t i = 0; i < name.n; i += Width(name.p, i, name.n))
        if (name.p[i] == ' ' && name.n - i > 5 && std::memcmp(name.p + i + 1, "Line", 4) == 0) {
            at = i;
            break;
        }
    if (at == name.n)
        return 0;
    std::size_t d = at + 5;
    for (std::size_t i = d; i < name.n; ++i)
        if (name.p[i] < '0' || name.p[i] > '9')
            return 0;
    if (base)
        *base = Trimmed(name.p, at);
    while (d + 1 < name.n && name.p[d] == '0')
        ++d;
    return (d + 1 == name.n && name.p[d] == '1') ? 1 : 2;
}

bool MayBeLineName(const Doc::Item &it) {
    return it.nameLen > 5 && it.name[it.nameLen - 1] >= '0' && it.name[it.nameLen - 1] <= '9';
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
        char *joined = doc.arena.Reserve(bytes);
        std::size_t at = 0;
        for (std::size_t k = i; k < end; ++k) {
            const Doc::Item &piece = doc.items[order[k]];
            std::memcpy(joined + at, piece.value, piece.valueLen);
            at += piece.valueLen;
        }
        doc.arena.Commit(bytes);
        first.name = base.p;
        first.nameLen = static_cast<std::uint32_t>(base.n);
        first.value = joined;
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
        std::size_t eq = n, nameEnd = 0;
        for (std::size_t i = 0; i < n;) {
            std::size_t w = Width(s, i, n);
            if (w == 1 && s[i] == '=') {
                eq = i;
                break;
            }
            if (w == 2 || !IsSpace(static_cast<unsigned char>(s[i])))
                nameEnd = i + w;
            i += w;
        }
        if (eq == n || nameEnd == 0)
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
        it.value = value.p;
        it.valueLen = static_cast<std::uint32_t>(value.n);
        it.lineLen = 0;
        it.hash = 0;
        it.section = current_;
        it.quoted = quoted;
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

void Parse(Doc &doc, const char *p, std::size_t size) {
    // Every line but the last ends in a line feed, as a rule: their count
    // bounds the number of items, so the item array is allocated once.
    // (Files with carriage returns alone grow the array as they go.)
    std::size_t ends = static_cast<std::size_t>(std::count(p, p + size, '\n'));
    doc.items.reserve(doc.items.size() + ends + 1);

    Parser parser(doc);
    const char *end = p + size;
    while (p < end) {
        const char *e = p;
        while (e < end) {
            unsigned char c = static_cast<unsigned char>(*e);
            if (c <= '\r' && (c == '\n' || c == '\r' || c == '\0'))
                break;
            ++e;
        }
        std::size_t n = static_cast<std::size_t>(e - p);
        if (n > 0)
            parser.Line(p, CutAt(p, n, ini::kMaxLine)); // the rest of a longer line is skipped
        p = e + 1;
    }
    parser.Finish();
}

// ---------------------------------------------------------------------------
// Writing

// Puts sections and items in name order (equal names keep their order).
void SortNames(Doc &doc) {
    auto sortBy = [](std::vector<std::uint32_t> &order, auto nameOf) {
        for (std::size_t i = 1; i < order.size(); ++i) {
            Text a = nameOf(order[i - 1]), b = nameOf(order[i]);
            if (Compare(a.p, a.n, b.p, b.n) > 0) {
                std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
                keys.reserve(order.size());
                for (std::uint32_t k : order) {
                    Text t = nameOf(k);
                    keys.emplace_back(KeyPrefix(t.p, t.n), k);
                }
                std::stable_sort(keys.begin(), keys.end(), [&](const auto &x, const auto &y) {
                    if (x.first != y.first)
                        return x.first < y.first;
                    Text tx = nameOf(x.second), ty = nameOf(y.second);
                    return Compare(tx.p, tx.n, ty.p, ty.n) < 0;
                });
                for (std::size_t k = 0; k < order.size(); ++k)
                    order[k] = keys[k].second;
                return;
            }
        }
    };
    if (!doc.sectionsSorted) {
        sortBy(doc.sectionOrder, [&doc](std::uint32_t s) { return Text{doc.sections[s].name, doc.sections[s].nameLen}; });
        doc.sectionsSorted = true;
    }
    for (Doc::Section &sec : doc.sections)
        if (!sec.ordered) {
            sortBy(sec.items, [&doc](std::uint32_t i) { return Text{doc.items[i].name, doc.items[i].nameLen}; });
            sec.ordered = true;
        }
}

// The bytes of an item as written, measuring (and flagging) items that were
// read rather than put.
std::size_t ItemBytes(Doc::Item &it) {
    if (it.lineLen == 0) {
        Lines lines = FormatItem(nullptr, Text{it.name, it.nameLen}, Text{it.value, it.valueLen}, it.quoted);
        if (lines.longest > ini::kMaxLine)
            it.flags |= Doc::kTooLong;
        if (!ItemHoldable(it.name, it.nameLen))
            it.flags |= Doc::kBadName;
        return lines.bytes;
    }
    return it.lineLen;
}

// The lines of a section's items, as far as possible in runs that lie one
// after another in the arena; items the file cannot hold are left out.
char *CopyItems(const Doc &doc, const Doc::Section &sec, char *o) {
    const char *run = nullptr, *runEnd = nullptr;
    auto flush = [&]() {
        if (run != runEnd)
            std::memcpy(o, run, static_cast<std::size_t>(runEnd - run));
        o += runEnd - run;
        run = runEnd = nullptr;
    };
    for (std::uint32_t i : sec.items) {
        const Doc::Item &it = doc.items[i];
        if (it.flags)
            continue;
        if (it.lineLen && it.name == runEnd) {
            runEnd += it.lineLen;
            continue;
        }
        flush();
        if (it.lineLen) {
            run = it.name;
            runEnd = it.name + it.lineLen;
        } else {
            o += FormatItem(o, Text{it.name, it.nameLen}, Text{it.value, it.valueLen}, it.quoted).bytes;
        }
    }
    flush();
    return o;
}

// The whole file: sections in order, each "[name]", its items, an empty
// line. A section whose name the file cannot hold, and an item whose name
// it cannot hold or whose line is longer than the reader takes, are left
// out (named in *leftOut, when given); everything else is written.
std::unique_ptr<char[]> FormatFile(Doc &doc, std::size_t *size, std::vector<std::string> *leftOut) {
    SortNames(doc);
    auto name = [](const char *p, std::size_t n) { return std::string(p, n); };
    std::size_t total = 0;
    for (std::uint32_t s : doc.sectionOrder) {
        Doc::Section &sec = doc.sections[s];
        if (sec.badName) {
            if (leftOut)
                leftOut->push_back("[" + name(sec.name, sec.nameLen) + "]");
            continue;
        }
        total += sec.nameLen + 4 + 2;
        if (sec.runsValid && !sec.runFlags) {
            total += sec.runBytes;
            continue;
        }
        for (std::uint32_t i : sec.items) {
            Doc::Item &it = doc.items[i];
            std::size_t bytes = ItemBytes(it);
            if (!it.flags)
                total += bytes;
            else if (leftOut)
                leftOut->push_back("[" + name(sec.name, sec.nameLen) + "] " + name(it.name, it.nameLen));
        }
    }
    std::unique_ptr<char[]> out(new char[total ? total : 1]);
    char *o = out.get();
    for (std::uint32_t s : doc.sectionOrder) {
        const Doc::Section &sec = doc.sections[s];
        if (sec.badName)
            continue;
        *o++ = '[';
        std::memcpy(o, sec.name, sec.nameLen);
        o += sec.nameLen;
        std::memcpy(o, "]\r\n", 3);
        o += 3;
        if (sec.runsValid && !sec.runFlags) {
            for (const Text &run : sec.runs) {
                std::memcpy(o, run.p, run.n);
                o += run.n;
            }
        } else {
            o = CopyItems(doc, sec, o);
        }
        o[0] = '\r';
        o[1] = '\n';
        o += 2;
    }
    *size = total;
    return out;
}

// The temporary file's name beside the target: ini$$0.TMP .. ini$$999.TMP.
std::string TemporaryName(const std::string &dir, const std::string &, int n) {
    return dir + "ini$$" + std::to_string(n) + ".TMP";
}

// Puts the formatted file in place through the safe replace: the old file
// stays whole until the new one is complete, and there is no moment without
// a settings file.
int ReplaceWith(const std::string &target, const char *bytes, std::size_t size) {
    auto write = [&](std::FILE *fp) { return rt::WriteAll(fp, bytes, size); };
    return rt::SafeReplace(target, TemporaryName, write) == rt::kReplaceDone ? 0 : ini::kFileError;
}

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

namespace ini {

int CompareNames(const std::string &a, const std::string &b) { return Compare(a.data(), a.size(), b.data(), b.size()); }

std::string TrimName(const char *name) {
    Text t = Trimmed(name);
    return std::string(t.p ? t.p : "", t.n);
}

std::string Escape(const std::string &text) {
    std::string out(text.size() * 4, '\0');
    out.resize(EscapeInto(&out[0], text.data(), text.size()));
    return out;
}

std::string Unescape(const std::string &escaped) {
    std::string out(escaped.size(), '\0');
    out.resize(UnescapeInto(&out[0], escaped.data(), escaped.size()));
    return out;
}

std::string FormatDouble(double value) {
    char text[32];
    return std::string(text, FormatDoubleInto(text, value));
}

} // namespace ini

IniText Ini_New(int) {
    void *mem = rt::Malloc(sizeof(Doc));
    if (!mem)
        return nullptr;
    return new (mem) Doc();
}

void Ini_Dispose(IniText doc) {
    if (!doc)
        return;
    doc->~Doc();
    std::free(doc);
}

int Ini_PutInt(IniText doc, const char *section, const char *item, int value) {
    char text[16];
    auto r = std::to_chars(text, text + sizeof text, value);
    return Put(doc, section, item, Text{text, static_cast<std::size_t>(r.ptr - text)}, false);
}

int Ini_PutDouble(IniText doc, const char *section, const char *item, double value) {
    char text[32];
    return Put(doc, section, item, Text{text, FormatDoubleInto(text, value)}, false);
}

int Ini_PutBoolean(IniText doc, const char *section, const char *item, int value) {
    return Put(doc, section, item, value ? Text{"True", 4} : Text{"False", 5}, false);
}

int Ini_PutString(IniText doc, const char *section, const char *item, const char *value) {
    if (!doc)
        return ini::kNoMemory;
    if (!value)
        value = "";
    std::size_t n = std::strlen(value);
    doc->scratch.resize(n * 4 + 1);
    std::size_t escaped = EscapeInto(doc->scratch.data(), value, n);
    return Put(doc, section, item, Text{doc->scratch.data(), escaped}, true);
}

int Ini_WriteToFile(IniText doc, const char *path) { return Ini_WriteToFile(doc, path, nullptr); }

int Ini_WriteToFile(IniText doc, const char *path, std::vector<std::string> *leftOut) {
    if (!doc || !path || !*path)
        return ini::kFileError;
    const std::string target(path);
    if (!rt::CanWriteFile(rt::ResolvedPath(target)))
        return ini::kFileError;
    std::size_t size = 0;
    std::unique_ptr<char[]> bytes = FormatFile(*doc, &size, leftOut);
    return ReplaceWith(target, bytes.get(), size);
}

int Ini_ReadFromFile(IniText doc, const char *path) {
    if (!doc || !path)
        return ini::kFileError;
    rt::ClearSystemError();
    // Only a regular file is read, and opening never waits on a FIFO.
    std::FILE *fp = rt::OpenRegularFile(path);
    if (!fp) {
        rt::NoteFileFailure(path, rt::SystemErrno());
        return ini::kFileError;
    }
    char *data = nullptr;
    std::size_t size = 0;
    bool read = ReadWhole(fp, path, *doc, &data, &size);
    int err = rt::SystemErrno();
    std::fclose(fp);
    if (!read) {
        rt::NoteFileFailure(path, err);
        return ini::kFileError;
    }
    Parse(*doc, data, size);
    rt::NoteFileSuccess();
    return 0;
}

int Ini_GetInt(IniText doc, const char *section, const char *item, int *value) {
    Text t = NumberText(doc, section, item);
    if (t.n == 0)
        return 0;
    const char *p = t.p, *e = t.p + t.n;
    while (p < e && IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = p < e && *p == '-';
    if (p < e && (*p == '+' || *p == '-'))
        ++p;
    if (p == e || *p < '0' || *p > '9')
        return ini::kInvalidValue;
    long long v = 0;
    for (; p < e && *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 2147483648LL)
            return ini::kInvalidValue;
    }
    while (p < e && IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    if (p != e)
        return ini::kInvalidValue;
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return ini::kInvalidValue;
    *value = static_cast<int>(v);
    return 1;
}

int Ini_GetDouble(IniText doc, const char *section, const char *item, double *value) {
    Text t = NumberText(doc, section, item);
    if (t.n == 0)
        return 0;
    Text s = Trimmed(t.p, t.n);
    if (EqualsNoCase(s, "Inf") || EqualsNoCase(s, "+Inf")) {
        *value = HUGE_VAL;
        return 1;
    }
    if (EqualsNoCase(s, "-Inf")) {
        *value = -HUGE_VAL;
        return 1;
    }
    if (EqualsNoCase(s, "NaN")) {
        *value = std::nan("");
        return 1;
    }
    double exact = 0;
    if (ParseWhole(s.p, s.p + s.n, &exact)) {
        *value = exact;
        return 1;
    }
    // Not one plain number: strtod's reading decides what the variable gets.
    std::string copy(s.p, s.n);
    errno = 0;
    char *end = nullptr;
    double d = std::strtod(copy.c_str(), &end);
    bool overflow = errno == ERANGE && std::isinf(d);
    *value = d;
    if (end == copy.c_str() || *end != '\0' || overflow)
        return ini::kInvalidValue;
    return 1;
}

int Ini_GetBoolean(IniText doc, const char *section, const char *item, int *value) {
    Text t = NumberText(doc, section, item);
    if (t.n == 0)
        return 0;
    Text s = Trimmed(t.p, t.n);
    if (EqualsNoCase(s, "True")) {
        *value = 1;
        return 1;
    }
    if (EqualsNoCase(s, "False")) {
        *value = 0;
        return 1;
    }
    return ini::kInvalidValue;
}

int Ini_GetStringCopy(IniText doc, const char *section, const char *item, char **value) {
    if (!value)
        return 0;
    *value = nullptr;
    const Doc::Item *v = Find(doc, section, item);
    if (!v)
        return 0;
    char *copy = static_cast<char *>(rt::Malloc(v->valueLen + 1));
    if (!copy)
        return ini::kNoMemory;
    copy[UnescapeInto(copy, v->value, v->valueLen)] = '\0';
    *value = copy;
    return 1;
}

int Ini_GetStringInto(IniText doc, const char *section, const char *item, char *buf, std::size_t cap) {
    if (!buf || cap == 0)
        return 0;
    const Doc::Item *v = Find(doc, section, item);
    if (!v)
        return 0;
    // The decoding up to a zero byte; a text that does not fit is cut to
    // cap - 1 bytes on a character boundary (a lead byte at the end goes when
    // the byte after it would have made a character with it).
    const std::size_t limit = cap - 1;
    Sink sink{buf, buf + limit, true};
    std::size_t n = UnescapeInto(sink, v->value, v->valueLen);
    if (sink.full) {
        std::size_t i = 0;
        while (i < limit) {
            std::size_t w = cp949::CharLen(buf, i, limit);
            if (w == 1 && i + 1 == limit && cp949::IsLeadByte(static_cast<unsigned char>(buf[i])) &&
                cp949::IsTrailByte(static_cast<unsigned char>(sink.next)))
                break;
            i += w;
        }
        n = i;
    }
    buf[n] = '\0';
    return 1;
}

int Ini_NumberOfSections(IniText doc) { return doc ? static_cast<int>(doc->sections.size()) : 0; }

int Ini_NumberOfItems(IniText doc, const char *section) {
    if (!doc)
        return 0;
    std::uint32_t s = FindSection(*doc, Trimmed(section));
    return s == UINT32_MAX ? 0 : static_cast<int>(doc->sections[s].items.size());
}

void Ini_ForEach(IniText doc, const std::function<void(const std::string &)> &section,
                 const std::function<void(const std::string &, const std::string &, bool)> &item) {
    if (!doc)
        return;
    SortNames(*doc); // the order the writer writes in
    for (std::uint32_t s : doc->sectionOrder) {
        const Doc::Section &sec = doc->sections[s];
        section(std::string(sec.name, sec.nameLen));
        for (std::uint32_t i : sec.items) {
            const Doc::Item &it = doc->items[i];
            item(std::string(it.name, it.nameLen), std::string(it.value, it.valueLen), it.quoted);
        }
    }
}

int Ini_PutStored(IniText doc, const char *section, const char *item, const std::string &text, bool quoted) {
    return Put(doc, section, item, Text{text.data(), text.size()}, quoted);
}

} // namespace orrery
