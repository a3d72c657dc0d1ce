// SPDX-License-Identifier: MIT
// The text rules of the INI format (see ini_text.h): characters and names,
// escapes, item lines, numbers.
#include "settings/ini_text.h"

#include "settings/ini_document.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orrery {
namespace ini {

// ---------------------------------------------------------------------------
// Characters and names

namespace {

// Byte classes for the scans that most text passes through unchanged.
struct ByteClasses {
    bool plainInName[256];  // ASCII, no line end, zero byte or '='
    bool plainInValue[256]; // printable ASCII but the quote and the backslash
    constexpr ByteClasses() : plainInName(), plainInValue() {
        for (int c = 0; c < 256; ++c) {
            plainInName[c] = c < 0x80 && c != '\r' && c != '\n' && c != '\0' && c != '=';
            plainInValue[c] = c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
        }
    }
};
constexpr ByteClasses kClasses;

} // namespace

// The end of s[0..n) without its trailing blanks: a blank that is the second
// byte of a character is no blank.
std::size_t TrimmedEnd(const char *s, std::size_t n) {
    // A last byte that is no blank ends the text whatever it belongs to.
    if (n == 0 || !IsSpace(static_cast<unsigned char>(s[n - 1])))
        return n;
    // A byte that is neither blank nor lead byte ends a character that
    // stays: the walk by characters starts after the last such byte.
    std::size_t end = n;
    while (end > 0 && (IsSpace(static_cast<unsigned char>(s[end - 1])) || IsLead(s[end - 1])))
        --end;
    for (std::size_t i = end; i < n;) {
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
    // The first such byte, when no lead byte comes before it, is a character
    // of its own.
    const void *hit = std::memchr(s, c, n);
    if (!hit)
        return n;
    const auto at = static_cast<std::size_t>(static_cast<const char *>(hit) - s);
    if (std::none_of(s, s + at, [](char x) { return IsLead(x); }))
        return at;
    for (std::size_t i = 0; i < n; i += Width(s, i, n))
        if (s[i] == c)
            return i;
    return n;
}

// Whether the last character of s[0..n) is a lead byte with nothing after
// it, which would pair with whatever the file puts there.
bool EndsInLoneLead(const char *s, std::size_t n) {
    if (n == 0 || !IsLead(s[n - 1]))
        return false;
    // A byte that is no lead byte ends a character: the walk by characters
    // starts after the last such byte.
    std::size_t i = n;
    while (i > 0 && IsLead(s[i - 1]))
        --i;
    std::size_t last = n;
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
    // Equal ASCII bytes at the start hold no lead byte: the comparison
    // starts after them, outside any character (eight at a time first).
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y || (x & 0x8080808080808080ull))
            break;
    }
    while (i < n && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80)
        ++i;
    bool second = false;
    for (; i < n; ++i) {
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
    return an == bn && (std::memcmp(a, b, an) == 0 || Compare(a, an, b, bn) == 0);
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

namespace {

// Whether a name can stand in a line at all: no line break or zero byte
// anywhere, no lead byte at the end that would pair with the byte written
// after it.
bool FitsOneLine(const char *s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (s[i] == '\r' || s[i] == '\n' || s[i] == '\0')
            return false;
    return !EndsInLoneLead(s, n);
}

} // namespace

// Whether a section name comes back from its header as it was written. The
// reader takes the name up to the last ']' of the line, so '[' and ']' inside
// a name are held; the header must fit in the line the reader takes.
bool SectionHoldable(const char *s, std::size_t n) { return FitsOneLine(s, n) && n + 2 <= ini::kMaxLine; }

// Whether an item name comes back as it was written: no '=' (the reader
// splits at the first), and not read as a comment or a header.
bool ItemHoldable(const char *s, std::size_t n) {
    // Plain ASCII without a line end, a zero byte or '=' needs no walk by
    // characters.
    std::size_t plain = 0;
    while (plain < n && kClasses.plainInName[static_cast<unsigned char>(s[plain])])
        ++plain;
    if (plain == n)
        return !(n > 0 && (s[0] == ';' || s[0] == '['));
    return FitsOneLine(s, n) && FindChar(s, n, '=') == n && !(n > 0 && (s[0] == ';' || s[0] == '['));
}

// ---------------------------------------------------------------------------
// Escapes

namespace {

constexpr char kHex[] = "0123456789abcdef";

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Writes the escaped form of s[0..n) to out (room for 4 n bytes); returns
// its length.
std::size_t EscapeInto(char *out, const char *s, std::size_t n) {
    char *o = out;
    for (std::size_t i = 0; i < n;) {
        // Printable ASCII but the quote and the backslash stands for itself.
        if (kClasses.plainInValue[static_cast<unsigned char>(s[i])]) {
            std::size_t j = i + 1;
            while (j < n && kClasses.plainInValue[static_cast<unsigned char>(s[j])])
                ++j;
            std::memcpy(o, s + i, j - i);
            o += j - i;
            i = j;
            continue;
        }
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
        // A run of bytes that stand for themselves, one character each, goes
        // over at once.
        std::size_t j = i;
        while (j < n && e[j] != '\\' && !IsLead(e[j]) && !(e[j] == '\0' && sink.stopAtZero))
            ++j;
        if (j > i) {
            const auto room = static_cast<std::size_t>(sink.end - sink.o);
            const std::size_t k = j - i < room ? j - i : room;
            std::memcpy(sink.o, e + i, k);
            sink.o += k;
            if (k < j - i) {
                sink.next = e[i + k];
                sink.full = sink.done = true;
            }
            i = j;
            continue;
        }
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

Lines FormatItem(char *out, Text name, Text value, bool quoted) {
    Lines r;
    const std::size_t q = quoted ? 1 : 0;
    if (value.n <= kLongValue) {
        // One line, the common case, written straight.
        r.longest = name.n + 3 + 2 * q + value.n;
        r.bytes = r.longest + 2;
        if (out) {
            std::memcpy(out, name.p, name.n);
            out += name.n;
            std::memcpy(out, " = \"", 3 + q);
            out += 3 + q;
            std::memcpy(out, value.p, value.n);
            out += value.n;
            if (q)
                *out++ = '"';
            out[0] = '\r';
            out[1] = '\n';
        }
        return r;
    }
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
    if (value.n <= kLongValue) {
        line(value.p, value.n, 0);
        return r;
    }
    int number = 1;
    for (std::size_t at = 0; at < value.n; ++number) {
        std::size_t n = CutAt(value.p + at, value.n - at, kLongValue);
        line(value.p + at, n, number);
        at += n;
    }
    return r;
}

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

// ---------------------------------------------------------------------------
// Numbers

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

namespace {

bool EqualsNoCase(Text t, const char *word) { return SameName(t.p, t.n, word, std::strlen(word)); }

} // namespace

int ParseIntText(Text t, int *value) {
    const char *p = t.p, *e = t.p + t.n;
    while (p < e && IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = p < e && *p == '-';
    if (p < e && (*p == '+' || *p == '-'))
        ++p;
    if (p == e || *p < '0' || *p > '9')
        return kInvalidValue;
    long long v = 0;
    for (; p < e && *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 2147483648LL)
            return kInvalidValue;
    }
    while (p < e && IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    if (p != e)
        return kInvalidValue;
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return kInvalidValue;
    *value = static_cast<int>(v);
    return 1;
}

int ParseDoubleText(Text t, double *value) {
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
        return kInvalidValue;
    return 1;
}

int ParseBooleanText(Text t, int *value) {
    Text s = Trimmed(t.p, t.n);
    if (EqualsNoCase(s, "True")) {
        *value = 1;
        return 1;
    }
    if (EqualsNoCase(s, "False")) {
        *value = 0;
        return 1;
    }
    return kInvalidValue;
}

// ---------------------------------------------------------------------------
// The document's text helpers for tools and tests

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
} // namespace orrery
