// SPDX-License-Identifier: MIT
// Byte-wise conversions.
#include "orrery.h"

#include "support.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Runs the conversion on a private copy and returns the result up to its terminator. The buffer
// allows six bytes for each input byte, the length of &quot;, &#039; and &nbsp;, plus one for the
// terminator. The function takes no buffer size, so a longer replacement needs a larger factor
// here.
std::string Html(int mode, const std::string &in) {
    std::string content = in;
    std::vector<char> conv(in.size() * 6 + 1, '#');
    EXPECT_EQ(QVPHP_htmlentities(mode, &content[0], conv.data()), 1);
    return std::string(conv.data());
}

// Mode 0 escapes every '<' and '>'. The other modes keep the text from a '<' to the next '>' as it
// is, unless a line feed lies between them. Of a run of spaces the first stays plain and the rest
// become &nbsp;, but a run at the very start keeps two: "a   b" gives one plain space and two
// entities, "   b" two plain and one.
TEST(StringsConvert, HtmlEscapesEveryMarkupByte) {
    struct Case {
        int mode;
        const char *in, *out;
    } cases[] = {
        {0, "say it's <a&b>", "say it&#039;s &lt;a&amp;b&gt;"},
        {0, "\"q\"", "&quot;q&quot;"},
        {0, "x <b>bold</b> y", "x &lt;b&gt;bold&lt;/b&gt; y"},
        {1, "x <b>bold</b> y", "x <b>bold</b> y"},
        {1, "1 < 2", "1 &lt; 2"},
        {1, "a<b", "a&lt;b"},
        {1, "a<", "a&lt;"},
        {1, "<\nb>", "&lt;<BR>b&gt;"},
        {1, "<a href=\"x&y\">t</a>", "<a href=\"x&y\">t</a>"}, // kept whole, quotes and all
        {7, "<<b>", "<<b>"},                                      // the first '<' opens, the first '>' closes
        {1, "a<b c>d>", "a<b c>d&gt;"},
        {0, "a   b", "a &nbsp;&nbsp;b"},
        {0, "   b", "  &nbsp;b"},
        {0, " ", " "},
        {0, "line1\r\nline2", "line1\r<BR>line2"},
        {0, "\xC7\xD1<\xB1\xDB>", "\xC7\xD1&lt;\xB1\xDB&gt;"}, // 한<글>: high bytes pass
        {0, "", ""},
    };
    for (auto &c : cases)
        EXPECT_EQ(Html(c.mode, c.in), c.out) << c.in << " mode " << c.mode;
}

// A search for '>' started afresh at each of the 100000 signs would take about five billion steps,
// so such a change shows here as a very slow test.
TEST(StringsConvert, HtmlManyOpenSignsWithoutAClose) {
    // One pass: a long run of '<' with no '>' behind it.
    std::string in(100000, '<');
    std::string out;
    for (int i = 0; i < 100000; ++i)
        out += "&lt;";
    EXPECT_EQ(Html(1, in), out);
}

// Mode 0, byte by byte: each byte the escape changes, alone and beside the
// others, the space runs (the first space of a run is kept; at the very start
// of the text the first two), and bytes that pass unchanged. Each output is
// also written into a buffer of exactly its size.
TEST(StringsConvert, HtmlEscapeOfEachByte) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"<", "&lt;"},
        {">", "&gt;"},
        {"\"", "&quot;"},
        {"&", "&amp;"},
        {"'", "&#039;"},
        {"\n", "<BR>"},
        {"\r", "\r"},
        {"\xB0", "\xB0"},
        {"ab", "ab"},
        {"&lt;", "&amp;lt;"}, // an entity in the input is text like any other
        {"<>\"&'\n", "&lt;&gt;&quot;&amp;&#039;<BR>"},
        {"a b", "a b"},
        {"a  b", "a &nbsp;b"},
        {"a    b", "a &nbsp;&nbsp;&nbsp;b"},
        {"a b c", "a b c"},
        {"a ", "a "},
        {"a  ", "a &nbsp;"},
        {"  ", "  "},
        {"    b", "  &nbsp;&nbsp;b"},
        {"\n  b", "<BR> &nbsp;b"},
        {"'\r\n'", "&#039;\r<BR>&#039;"},
        {"\xB0 \xB0  \xB0", "\xB0 \xB0 &nbsp;\xB0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Html(0, c.in), c.out) << c.in;
        std::string in = c.in;
        std::vector<char> exact(std::strlen(c.out) + 1, '#');
        QVPHP_htmlentities(0, &in[0], exact.data());
        EXPECT_EQ(std::string(exact.data(), exact.size() - 1), c.out) << c.in;
        EXPECT_EQ(exact.back(), '\0') << c.in;
    }
}

TEST(StringsConvert, LineEndingSymbols) {
    struct Case {
        const char *in, *out;
    } cases[] = {{"ok\r\n", "ok<CR><LF>"}, {"", ""}, {"\n\n", "<LF><LF>"}, {"a\tb", "a\tb"}};
    for (auto &c : cases) {
        std::string in = c.in;
        char out[64];
        EXPECT_EQ(QV_Conv_String_to_ASCII_Symbol(&in[0], out), out);
        EXPECT_STREQ(out, c.out);
    }
}

// The characters @, [, ` and { are the direct neighbours of A, Z, a and z, so a range that is off
// by one shows there.
TEST(StringsConvert, CaseOfAsciiLettersOnly) {
    struct Case {
        const char *in, *upper, *lower;
    } cases[] = {
        {"abc-XYZ 123", "ABC-XYZ 123", "abc-xyz 123"},
        {"", "", ""},
        {"@[`{", "@[`{", "@[`{"},
        // 똠 is 8C 63: its second byte is a letter and changes like any other.
        {"\x8C\x63", "\x8C\x43", "\x8C\x63"},
    };
    for (auto &c : cases) {
        std::string in = c.in;
        // The old text makes the empty input prove that a terminator is written.
        char out[64] = "previous text";
        QVStr_Uppercase(&in[0], out);
        EXPECT_STREQ(out, c.upper);
        QVStr_Lowercase(&in[0], out);
        EXPECT_STREQ(out, c.lower);
        QVStr_Uppercase(&in[0], &in[0]);
        EXPECT_EQ(in, c.upper);
    }
}

// dest needs strlen(src) + 1 bytes: heap buffers of exactly that size.
TEST(StringsConvert, CaseOutputFitsTheInputLength) {
    std::string src = "Mixed Case \xC7\xD1\xB1\xDB text";
    std::vector<char> upper(src.size() + 1, '#');
    QVStr_Uppercase(&src[0], upper.data());
    EXPECT_EQ(std::string(upper.data()), "MIXED CASE \xC7\xD1\xB1\xDB TEXT");
    std::vector<char> lower(src.size() + 1, '#');
    QVStr_Lowercase(&src[0], lower.data());
    EXPECT_EQ(std::string(lower.data()), "mixed case \xC7\xD1\xB1\xDB text");
}

// str needs the greater of digit and the number's length (at most 11),
// plus 1 bytes.
TEST(StringsConvert, ZeroPaddedNumbersFitTheirStatedSize) {
    std::vector<char> longest(12, '#');
    QVStr_GenNumString(longest.data(), INT_MIN, 3);
    EXPECT_STREQ(longest.data(), "-2147483648");
    std::vector<char> padded(21, '#');
    QVStr_GenNumString(padded.data(), 42, 20);
    EXPECT_STREQ(padded.data(), "00000000000000000042");
}

// The empty text counts as digits, since it holds no byte that is not one; signs, points and
// spaces do not count.
TEST(StringsConvert, DigitTest) {
    struct Case {
        const char *in;
        int result;
    } cases[] = {{"0123", 1}, {"", 1}, {"12a", 0}, {"-1", 0}, {"1.5", 0}, {" 1", 0}, {"\xB0\xA1", 0} /* 가 */};
    for (auto &c : cases) {
        std::string in = c.in;
        EXPECT_EQ(QVStr_isdigit(&in[0]), c.result) << c.in;
    }
}

TEST(StringsConvert, InsertCharInFront) {
    char buf[8] = "abc";
    QV_InsertChar_before_String(buf, '#');
    EXPECT_STREQ(buf, "#abc");
    // Two bytes are just enough for the new character and the terminator that moves up, and both
    // are compared.
    char empty[2] = "";
    QV_InsertChar_before_String(empty, '#');
    EXPECT_EQ(std::string(empty, 2), std::string("#\0", 2));
}

// The digit count is a minimum width that includes the sign, and the zeros go in front of the
// sign: -5 in width 4 gives "00-5". Longer numbers are not cut, and a width of 0 or less pads
// nothing.
TEST(StringsConvert, ZeroPaddedNumbers) {
    struct Case {
        int num, digit;
        const char *out;
    } cases[] = {
        {7, 3, "007"},          {1234, 3, "1234"}, {5, 0, "5"},  {-5, 4, "00-5"}, {0, 1, "0"},
        {-2147483647 - 1, 12, "0-2147483648"}, {42, -3, "42"}, {0, 5, "00000"},
    };
    for (auto &c : cases) {
        char out[32];
        EXPECT_EQ(QVStr_GenNumString(out, c.num, c.digit), out);
        EXPECT_STREQ(out, c.out) << c.num << " " << c.digit;
    }
}

} // namespace
} // namespace orrery::test
