// SPDX-License-Identifier: MIT
// The text rules of the INI format, as pure functions over byte ranges: the
// double-byte characters, trims and name order, the escapes of quoted
// values, the lines an item is written as, and the texts of numbers and
// booleans. The store, the reader and the writer share them; nothing here
// touches a document or a file.
//
// Double-byte characters: a lead byte 0x81..0xFE and the byte after it,
// whatever that is, are one character for every scan (the escapes, the
// trims, the quote test, the '=' and ']' searches, the cuts and the name
// comparison), so that every program that follows the format reads a file
// the same way. Only the line ends are found byte by byte.
#pragma once

#include "frame/cp949.h"

#include <cstddef>
#include <cstdint>

namespace orrery {

// A view of bytes in a document's arena, a file or a caller's text.
struct IniView {
    const char *p = "";
    std::size_t n = 0;
};

namespace ini {

using Text = IniView;

// ------------------------------------------------------------ characters

inline bool IsSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
inline bool IsLead(char c) { return cp949::IsLeadByte(static_cast<unsigned char>(c)); }
inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Width (1 or 2) of the character that starts at s[i] of n bytes.
inline std::size_t Width(const char *s, std::size_t i, std::size_t n) { return cp949::PairLen(s, i, n); }

// The longest prefix of at most limit bytes that ends between characters.
inline std::size_t CutAt(const char *s, std::size_t n, std::size_t limit) {
    return cp949::Boundary(s, n, limit, cp949::PairLen);
}

// The end of s[0..n) without its trailing blanks: a blank that is the second
// byte of a character is no blank.
std::size_t TrimmedEnd(const char *s, std::size_t n);
// s[0..n) without surrounding blanks; a NULL text is empty.
Text Trimmed(const char *s, std::size_t n);
Text Trimmed(const char *s);

// The first character c (an ASCII byte) of s[0..n) that stands alone, or n.
std::size_t FindChar(const char *s, std::size_t n, char c);
// Whether the last character of s[0..n) is a lead byte with nothing after
// it, which would pair with whatever the file puts there.
bool EndsInLoneLead(const char *s, std::size_t n);

// Case-insensitive name order: ASCII letters fold, the second byte of a
// double-byte character never does, other bytes compare unsigned. <0, 0, >0.
int Compare(const char *a, std::size_t an, const char *b, std::size_t bn);
bool SameName(const char *a, std::size_t an, const char *b, std::size_t bn);
// A hash of the folded name (equal for names SameName calls the same).
std::uint32_t HashName(const char *s, std::size_t n);
// The first eight folded bytes, big-endian: keys that differ order as the
// names do, equal keys need the full comparison.
std::uint64_t KeyPrefix(const char *s, std::size_t n);

// Whether a section name comes back from its header as written.
bool SectionHoldable(const char *s, std::size_t n);
// Whether an item name comes back from its line as written.
bool ItemHoldable(const char *s, std::size_t n);

// ------------------------------------------------------------ escapes

// Writes the escaped form of s[0..n) to out (room for 4 n bytes); returns
// its length.
std::size_t EscapeInto(char *out, const char *s, std::size_t n);

// Where a decoding goes: at most limit bytes to out; the byte after those
// is kept in next. A zero byte ends the text when stopAtZero.
struct Sink {
    char *o, *end;
    bool stopAtZero;
    bool full = false, done = false;
    char next = 0;
};

// Decodes e[0..n) into the sink; returns the length written.
std::size_t UnescapeInto(Sink &sink, const char *e, std::size_t n);
// Decodes e[0..n) into out (room for n bytes); returns the length.
std::size_t UnescapeInto(char *out, const char *e, std::size_t n);

// ------------------------------------------------------------ item lines

struct Lines {
    std::size_t bytes = 0;   // everything written, line ends included
    std::size_t longest = 0; // the longest line, line end not counted
};

// The lines an item is written as: "name = value", or for a value of more
// than 80 bytes "name Line0001 = piece" and so on, pieces of 80 bytes, or 79
// where the 80th byte would start a double-byte character. With out NULL
// only measures.
Lines FormatItem(char *out, Text name, Text value, bool quoted);

// Where a name read from a file splits into the name before " Line" and a
// line number: 1 for the number 1, 2 for any other, 0 when it is no line
// name. *base (when given) receives the name before it.
int LineNumber(Text name, Text *base);

// ------------------------------------------------------------ numbers

// The number a whole text spells, read the same way on every platform.
bool ParseWhole(const char *b, const char *e, double *out);
// The text of a double into out (32 bytes); returns its length.
std::size_t FormatDoubleInto(char *out, double value);

// The values of the number and boolean texts of a file (not empty, not all
// blank): 1 and *value set, or kInvalidValue. A double that does not read
// as one plain number still receives what strtod reads from its start.
int ParseIntText(Text t, int *value);
int ParseDoubleText(Text t, double *value);
int ParseBooleanText(Text t, int *value);

} // namespace ini
} // namespace orrery
