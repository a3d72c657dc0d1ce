// SPDX-License-Identifier: MIT
// The INI format's text rules, function by function: tables of texts and
// what each rule makes of them.
#include "settings/ini_text.h"

#include "settings/ini_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

using ini::Text;

// Checks the text rules on tables of byte strings: trimming, finding characters, comparing names,
// escaping, splitting long values into numbered lines, and reading and writing numbers. Text is a
// pointer with a length, and Str and Of convert between it and std::string, so zero bytes survive.
// One rule runs through the tables: a lead byte such as \xB0 takes the byte after it into its
// character, whatever that byte is elsewhere. Escaping and item formatting are each checked in two
// steps, the first by decoding its output again, the second by measuring before writing.
std::string Str(Text t) { return std::string(t.p, t.n); }
// The result points into s and owns nothing, so it must not outlive the string. A temporary, as in
// Of("NaN"), lasts until the end of the full expression, long enough for the call that uses it.
Text Of(const std::string &s) { return Text{s.data(), s.size()}; }

// "\xB0\xA1" is one double-byte character; "\xB0\x20" is one too, its second
// byte a blank.
TEST(IniText, TrimmedKeepsBlanksThatAreSecondBytes) {
    // A last blank cannot be judged from the end alone. In these rows it stays after one or three
    // \xB0 bytes, where the last of them is still unpaired, and goes after two, which already form
    // a character.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t name \r\n", "name"},
        {"a b", "a b"},
        {"\xB0\xA1  ", "\xB0\xA1"},
        {"x\xB0 ", "x\xB0 "},   // the blank pairs with the lead byte
        {"x\xB0  ", "x\xB0 "},  // one pairs, the next is trimmed
        {"\v\fv\v", "v"},
        {"\xB0\xB0 ", "\xB0\xB0"},       // a character, then a blank
        {"\xB0\xB0\xB0 ", "\xB0\xB0\xB0 "}, // the blank pairs with the third lead byte
        {"a \xB0  \t", "a \xB0 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(ini::Trimmed(c.in.data(), c.in.size())), c.out) << c.in;
    // The overload without a length accepts null and gives an empty text.
    EXPECT_EQ(ini::Trimmed(nullptr).n, 0u);
    EXPECT_EQ(Str(ini::Trimmed(" z ")), "z");
}

TEST(IniText, CharactersAreFoundWhole) {
    // A character that is not found gives the length of the text, so "ab" gives 2 and "" gives 0.
    // In "\xB0=x=" the first '=' belongs to \xB0, which makes 3 the answer. In "\xB0\xB0\xB0=" the
    // third \xB0 takes the '=', so the answer is the length, 4.
    struct Case {
        std::string s;
        char c;
        std::size_t at;
    } cases[] = {
        {"a=b", '=', 1}, {"ab", '=', 2}, {"\xB0=x=", '=', 3}, {"[a]b]", ']', 2}, {"", ']', 0},
        {"ab=\xB0", '=', 2}, {"\xB0\xB0=", '=', 2}, {"\xB0\xB0\xB0=", '=', 4}, {"\xB0\xB0\xB0=x", '=', 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini::FindChar(c.s.data(), c.s.size(), c.c), c.at) << c.s;
}

TEST(IniText, LoneLeadByteAtTheEnd) {
    // Pairing runs from the front: "\xB0" "a\xB0" is one character and then a lone lead byte. The
    // literals are split before 'a' because it is a hex digit and would otherwise be read as part
    // of the \x escape.
    struct Case {
        std::string s;
        bool lone;
    } cases[] = {
        {"", false}, {"abc", false}, {"a\xB0", true}, {"\xB0\xA1", false}, {"\xB0\xA1\xB0", true}, {"\xB0\xB0", false},
        {"a\xB0\xB0\xB0", true}, {"\xB0\xB0\xB0\xB0", false}, {"\xB0" "a\xB0", true}, {"\xB0\xB0" "a\xB0\xB0", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini::EndsInLoneLead(c.s.data(), c.s.size()), c.lone) << c.s;
}

TEST(IniText, NameOrderFoldsLettersOnly) {
    struct Case {
        std::string a, b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},
        {"_", "a", -1},          // '_' (0x5F) sorts before the letters, whatever their case
        {"_", "A", -1},
        {"Z", "[", 1},           // 'Z' folds to 'z' (0x7A), above '['
        {"\xB0\x41", "\xB0\x61", -1}, // a second byte never folds
        {"\xB0\xA1", "z", 1},
        {"abcdefghij", "ABCDEFGHIJ", 0},          // past the first eight bytes
        {"abcdefghij", "ABCDEFGHIK", -1},
        {"abcdefgh\xB0\x41x", "abcdefgh\xB0\x61x", -1},
        {"ab\xB0Zcdefghi", "ab\xB0zcdefghi", -1}, // 'Z' is a second byte here
        {"ab\xB0\xA1" "cdefgZ", "ab\xB0\xA1" "cdefgz", 0},
    };
    for (const Case &c : cases) {
        int r = ini::Compare(c.a.data(), c.a.size(), c.b.data(), c.b.size());
        // Compare promises a sign, not a size, so its result is reduced to -1, 0 or 1 before the
        // check.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(ini::SameName(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.sign == 0) << c.a;
        // Names that count as equal must hash alike, or a lookup by hash would miss a name in
        // another case. Different names may share a hash, so nothing is asked of them.
        if (c.sign == 0) {
            EXPECT_EQ(ini::HashName(c.a.data(), c.a.size()), ini::HashName(c.b.data(), c.b.size())) << c.a;
        }
        // Different keys must order two names as Compare does, so that a sort can settle on the
        // integers alone. Equal keys decide nothing: a 64-bit key has room for eight bytes, and
        // "abcdefghij" and "ABCDEFGHIK" first differ in the tenth, where the full comparison is
        // needed.
        std::uint64_t ka = ini::KeyPrefix(c.a.data(), c.a.size()), kb = ini::KeyPrefix(c.b.data(), c.b.size());
        if (ka != kb) {
            EXPECT_EQ(ka < kb, c.sign < 0) << c.a << " / " << c.b;
        }
    }
}

TEST(IniText, NamesTheFormatCanHold) {
    // An item name shares its line with the value, so an '=' inside it, or a ';' or '[' at its
    // start, would change how the line reads. Inside section brackets these are harmless. Line
    // ends, zero bytes and a lone lead byte at the end rule out both uses. The limit of 253 bytes
    // applies to section names only. The name with a zero byte is built with its length, since the
    // plain constructor would stop at the zero.
    struct Case {
        std::string name;
        bool section, item;
    } cases[] = {
        {"plain", true, true},
        {"a=b", true, false},
        {";comment", true, false},
        {"[head", true, false},
        {"a]b[c", true, true},
        {"line\nbreak", false, false},
        {std::string("zero\0byte", 9), false, false},
        {"ends\xB0", false, false},
        {"\xB0=", true, true}, // '=' is the second byte of a character
        {std::string(253, 's'), true, true},
        {std::string(254, 's'), false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ini::SectionHoldable(c.name.data(), c.name.size()), c.section) << c.name;
        EXPECT_EQ(ini::ItemHoldable(c.name.data(), c.name.size()), c.item) << c.name;
    }
}

TEST(IniText, EscapesAndTheirDecoding) {
    // A lead byte before a line end has to be escaped itself. Left raw, it would pair with the
    // backslash of the \n written after it, and the reader would no longer see an escape. The same
    // goes for one at the end of the text, which could take in a closing quote.
    struct Case {
        std::string text, escaped;
    } cases[] = {
        {"plain", "plain"},
        {"tab\there", "tab\\there"},
        {"a\r\nb", "a\\r\\nb"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {std::string("\x01\x7F", 2), "\\x01\\x7f"},
        {"\xB0\xA1", "\xB0\xA1"},         // a character stays whole
        {"\xB0\\", "\xB0\\"},             // its second byte is never an escape
        {"\xB0\n", "\\xb0\\n"},           // a lead byte before a line end stands alone
        {"end\xB0", "end\\xb0"},
    };
    for (const Case &c : cases) {
        // One byte can grow to four, as \x01 does, so this is the largest size the escaped text
        // can need.
        std::vector<char> out(c.text.size() * 4 + 1);
        std::size_t n = ini::EscapeInto(out.data(), c.text.data(), c.text.size());
        EXPECT_EQ(std::string(out.data(), n), c.escaped) << c.text;
        // Decoding does not lengthen a text, since an escape of two or four characters gives one
        // byte.
        std::vector<char> back(c.escaped.size() + 1);
        n = ini::UnescapeInto(back.data(), c.escaped.data(), c.escaped.size());
        EXPECT_EQ(std::string(back.data(), n), c.text) << c.escaped;
    }
}

// A decoding into a sink of limited room keeps the byte it could not take.
TEST(IniText, DecodingIntoLimitedRoom) {
    // Full means that a byte was refused, not that the room is used up: "abcdef" in six bytes is
    // not full, in three it is, with 'd' kept as next. Room is counted in bytes, so the last row
    // stops inside a character and keeps its second byte. Where stopAtZero is set, a decoded zero
    // ends the text without marking the sink full.
    struct Case {
        std::string escaped;
        std::size_t room;
        bool stopAtZero;
        std::string out;
        bool full;
        char next;
    } cases[] = {
        {"abcdef", 3, false, "abc", true, 'd'},
        {"abcdef", 6, false, "abcdef", false, 0},
        {"ab\\tcd", 3, false, "ab\t", true, 'c'},
        {"ab\\x00cd", 8, true, "ab", false, 0},
        {"ab\\x00cd", 8, false, std::string("ab\0cd", 5), false, 0},
        {"a\xB0\xA1" "b", 2, false, "a\xB0", true, '\xA1'},
    };
    for (const Case &c : cases) {
        std::vector<char> out(c.room + 1, '#');
        ini::Sink sink{out.data(), out.data() + c.room, c.stopAtZero};
        std::size_t n = ini::UnescapeInto(sink, c.escaped.data(), c.escaped.size());
        EXPECT_EQ(std::string(out.data(), n), c.out) << c.escaped;
        EXPECT_EQ(sink.full, c.full) << c.escaped;
        // The next byte has a meaning only once the sink is full; the zeros in the other rows are
        // fillers.
        if (c.full) {
            EXPECT_EQ(sink.next, c.next) << c.escaped;
        }
    }
}

TEST(IniText, DecodingOfWhatNoWriterWrites) {
    // Only a lower-case x with two hex digits after it makes a byte. Otherwise the backslash is
    // dropped and what follows is kept, so "\\x4" gives the two characters x4.
    struct Case {
        std::string escaped, text;
    } cases[] = {
        {"end\\", "end"},        // a backslash at the very end gives nothing
        {"\\q", "q"},            // any other character stands for itself
        {"\\x4", "x4"},          // too short for a byte
        {"\\xZZ", "xZZ"},
        {"\\X41", "X41"},
        {"\\xA1", "\xA1"},       // upper-case digits read as well
    };
    for (const Case &c : cases) {
        std::vector<char> back(c.escaped.size() + 1);
        std::size_t n = ini::UnescapeInto(back.data(), c.escaped.data(), c.escaped.size());
        EXPECT_EQ(std::string(back.data(), n), c.text) << c.escaped;
    }
}

std::string Formatted(const std::string &name, const std::string &value, bool quoted, ini::Lines *lines = nullptr) {
    // A null output only measures. The second call writes into a buffer of exactly that size, so
    // both passes must agree on the byte count or the write would run past the end.
    ini::Lines measured = ini::FormatItem(nullptr, Of(name), Of(value), quoted);
    std::string out(measured.bytes, '?');
    ini::Lines written = ini::FormatItem(&out[0], Of(name), Of(value), quoted);
    EXPECT_EQ(written.bytes, measured.bytes);
    EXPECT_EQ(written.longest, measured.longest);
    if (lines)
        *lines = written;
    return out;
}

TEST(IniText, ItemLines) {
    EXPECT_EQ(Formatted("n", "1", false), "n = 1\r\n");
    EXPECT_EQ(Formatted("s", "text", true), "s = \"text\"\r\n");
    // Eighty bytes is the longest value kept on a single line. One more splits it into a line of
    // 80 and a line of 1.
    const std::string eighty(80, 'v');
    EXPECT_EQ(Formatted("k", eighty, false), "k = " + eighty + "\r\n");
    ini::Lines lines;
    EXPECT_EQ(Formatted("k", eighty + "w", true, &lines),
              "k Line0001 = \"" + eighty + "\"\r\nk Line0002 = \"w\"\r\n");
    // The longest line is counted with its name and quotes but without the line end: 15 + 80 = 95.
    EXPECT_EQ(lines.longest, std::string("k Line0001 = \"\"").size() + 80);
    // A piece never ends inside a character: 79 bytes where the 80th starts one.
    const std::string split = std::string(79, 'a') + "\xB0\xA1" + "b";
    EXPECT_EQ(Formatted("k", split, false),
              "k Line0001 = " + std::string(79, 'a') + "\r\nk Line0002 = \xB0\xA1" "b\r\n");
}

TEST(IniText, LineNames) {
    // The result tells a first line (1) from a later one (2) and from an ordinary name (0). It is
    // not the number itself, so Line0010 and Line10000 both give 2. The digits need no padding,
    // but a blank must stand before Line and nothing but digits may follow it. The base is what
    // comes before, trimmed, and it may hold blanks of its own, as "a b" does.
    struct Case {
        std::string name;
        int number;
        std::string base;
    } cases[] = {
        {"k Line0001", 1, "k"}, {"k Line1", 1, "k"},       {"k Line0002", 2, "k"},    {"k Line10000", 2, "k"},
        {"k Line", 0, ""},      {"k Line00x1", 0, ""},     {"kLine0001", 0, ""},      {"a b Line0001", 1, "a b"},
        {"k Line0010", 2, "k"}, {"  k  Line0001", 1, "k"},
    };
    for (const Case &c : cases) {
        Text base{};
        EXPECT_EQ(ini::LineNumber(Of(c.name), &base), c.number) << c.name;
        // The base is checked only for numbered lines.
        if (c.number) {
            EXPECT_EQ(Str(base), c.base) << c.name;
        }
    }
}

TEST(IniText, WholeNumbers) {
    struct Case {
        std::string text;
        int result, value;
    } cases[] = {
        {"0", 1, 0},
        {" 42 ", 1, 42},
        {"+7", 1, 7},
        {"-2147483648", 1, -2147483647 - 1},
        {"2147483647", 1, 2147483647},
        {"2147483648", ini::kInvalidValue, 0},
        {"-2147483649", ini::kInvalidValue, 0},
        {"99999999999999999999", ini::kInvalidValue, 0},
        {"1.5", ini::kInvalidValue, 0},
        {"12abc", ini::kInvalidValue, 0},
        {"-", ini::kInvalidValue, 0},
        {"+-1", ini::kInvalidValue, 0},
        {"0x10", ini::kInvalidValue, 0},
    };
    for (const Case &c : cases) {
        // The starting value -99 shows that a failed parse leaves the caller's variable untouched.
        int v = -99;
        EXPECT_EQ(ini::ParseIntText(Of(c.text), &v), c.result) << c.text;
        EXPECT_EQ(v, c.result == 1 ? c.value : -99) << c.text;
    }
}

TEST(IniText, Doubles) {
    // Unlike whole numbers, a failed parse still stores what could be read: 2.5 from "2.5kg", 0
    // from "abc". A caller that wants to keep its old value must look at the result before using
    // the number.
    struct Case {
        std::string text;
        int result;
        double value;
    } cases[] = {
        {"1.5", 1, 1.5},
        {" -0.25 ", 1, -0.25},
        {"+3", 1, 3},
        {"1e300", 1, 1e300},
        {"inf", 1, HUGE_VAL},
        {"+INF", 1, HUGE_VAL},
        {"-Inf", 1, -HUGE_VAL},
        {"1e999", ini::kInvalidValue, HUGE_VAL}, // strtod's reading is kept
        {"2.5kg", ini::kInvalidValue, 2.5},
        {"abc", ini::kInvalidValue, 0},
    };
    for (const Case &c : cases) {
        double v = -99;
        EXPECT_EQ(ini::ParseDoubleText(Of(c.text), &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    double v = 0;
    // NaN is not equal to itself, so it cannot go through the table's comparison.
    EXPECT_EQ(ini::ParseDoubleText(Of("NaN"), &v), 1);
    EXPECT_TRUE(std::isnan(v));
}

TEST(IniText, Booleans) {
    // Only the words true and false are accepted, in any case and with blanks around them. A
    // refused text such as "1" leaves the variable at -9.
    struct Case {
        std::string text;
        int result, value;
    } cases[] = {
        {"True", 1, 1}, {"true", 1, 1}, {" FALSE ", 1, 0}, {"1", ini::kInvalidValue, -9}, {"yes", ini::kInvalidValue, -9},
    };
    for (const Case &c : cases) {
        int v = -9;
        EXPECT_EQ(ini::ParseBooleanText(Of(c.text), &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(IniText, DoubleTextsReadBackAsTheSameNumber) {
    // The text has as few digits as the number needs: 0.1 stays "0.1", while 0.30000000000000004
    // would turn into 0.3 at fifteen digits. The spellings of infinity and NaN are ones that
    // ParseDoubleText accepts.
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"}, {1.5, "1.5"}, {-2.0, "-2"}, {0.1, "0.1"}, {1e300, "1e+300"},
        {HUGE_VAL, "Inf"}, {-HUGE_VAL, "-Inf"}, {std::nan(""), "NaN"},
        {0.30000000000000004, "0.30000000000000004"}, // needs the seventeenth digit
    };
    for (const Case &c : cases) {
        // A finite double at seventeen digits takes at most 24 characters, as in
        // -1.2345678901234567e-308, so 32 is enough.
        char text[32];
        std::size_t n = ini::FormatDoubleInto(text, c.value);
        EXPECT_EQ(std::string(text, n), c.text);
    }
}

} // namespace
} // namespace orrery::test
