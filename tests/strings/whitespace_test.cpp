// SPDX-License-Identifier: MIT
// White space: trimming, runs, line feeds and QV_sgets, as tables of cases.
#include "orrery.h"

#include "support.h"

#include <string>
#include <vector>

namespace orrery::test {
namespace {

// A 64-byte work area filled with a marker, so the tests see exactly which
// bytes a function wrote (including the NUL tail of QV_RTrim).
struct Buf {
    // Holds the text, its NUL and 64 spare bytes. A default Buf is therefore 64 bytes with an
    // empty string in front, so as an output it takes at most 63 characters plus the NUL; a table
    // row with a longer result needs a larger buffer.
    std::vector<char> b;
    explicit Buf(const std::string &s = "") : b(s.size() + 64, '#') {
        std::copy(s.begin(), s.end(), b.begin());
        b[s.size()] = '\0';
    }
    char *p() { return b.data(); }
    // Stops at the first NUL and needs one inside b, so it can't show what lies behind the
    // terminator.
    std::string str() const { return std::string(b.data()); }
    // Takes n bytes whether or not they are NUL; n must not exceed b.size().
    std::string raw(std::size_t n) const { return std::string(b.data(), n); }
};

using TwoArg = void(ORRERY_CALL *)(char *, char *);

struct Case {
    const char *name;
    // Rows may also give a lambda without captures, which converts to this pointer type and can
    // wrap a call whose result is dropped.
    TwoArg fn;
    std::string in;
    std::string out;
};

// Korean text (CP949): 한글 테스트
const std::string kKorean = "\xC7\xD1\xB1\xDB \xC5\xD7\xBD\xBA\xC6\xAE";

// Pins the escaped bytes above to the intended text, since the Korean rows below prove something
// only if these really are two-byte characters.
TEST(StringsWhitespace, KoreanTestTextIsCp949) { EXPECT_EQ(rt::Cp949ToUtf8(kKorean), u8"한글 테스트"); }

TEST(StringsWhitespace, TwoArgumentFunctionsSeparateAndSameBuffer) {
    // WS_to_space replaces byte for byte, so "\r\n" gives two spaces. CRLF_to_LF drops each CR,
    // even one without an LF: "a\r\nb\rc" becomes "a\nbc". The high-byte row holds values that
    // turn into control codes or a space once the top bit is lost (0x89 to tab, 0x8D to CR), and
    // they must stay as they are.
    const std::vector<Case> cases = {
        {"LTrim mixed", QV_LTrim, " \t\r\nabc d ", "abc d "},
        {"LTrim blanks", QV_LTrim, "   ", ""},
        {"LTrim empty", QV_LTrim, "", ""},
        {"LTrim inner kept", QV_LTrim, "\va \tb", "a \tb"},
        {"RTrim", QV_RTrim, " abc \t\n", " abc"},
        {"RTrim blanks", QV_RTrim, " \f ", ""},
        {"Trim empty", QV_Trim, "", ""},
        {"Trim both", QV_Trim, "\t a b \r\n", "a b"},
        {"Trim Korean", QV_Trim, "  " + kKorean + " \t", kKorean},
        {"WS_to_space", QV_WS_to_space, "a\tb\r\n", "a b  "},
        {"WS_to_space high bytes", QV_WS_to_space, "\x85\xA0\x89\x8D", "\x85\xA0\x89\x8D"},
        {"WS_to_space Korean", QV_WS_to_space, kKorean + "\t", kKorean + " "},
        {"CRLF_to_LF", [](char *a, char *b) { QV_Conv_CRLF_to_LF(a, b); }, "a\r\nb\rc", "a\nbc"},
        {"CRLF_to_LF only CR", [](char *a, char *b) { QV_Conv_CRLF_to_LF(a, b); }, "\r\r", ""},
        {"CRLF_to_LF Korean", [](char *a, char *b) { QV_Conv_CRLF_to_LF(a, b); }, kKorean + "\r\n" + kKorean,
         kKorean + "\n" + kKorean},
        {"LTrim Korean", QV_LTrim, "\n" + kKorean + " ", kKorean + " "},
        {"RTrim Korean", QV_RTrim, " " + kKorean + "\r\n", " " + kKorean},
    };
    for (const auto &c : cases) {
        Buf in(c.in), out;
        c.fn(in.p(), out.p());
        EXPECT_EQ(out.str(), c.out) << c.name;
        EXPECT_EQ(in.str(), c.in) << c.name << ": input untouched";
        // A fresh copy for the in-place call, because that call overwrites its own input.
        Buf same(c.in);
        c.fn(same.p(), same.p());
        EXPECT_EQ(same.str(), c.out) << c.name << " (same buffer)";
    }
}

// The trimming functions write into strlen(StrIn) + 1 bytes at most: a heap
// buffer of exactly that size holds the output of an input without white
// space to remove (the longest case), so the sanitizer run sees any stray
// byte past it.
TEST(StringsWhitespace, TrimmingFitsStrlenPlusOneBytes) {
    std::string in = "no white space at either end";
    for (TwoArg fn : {TwoArg(QV_LTrim), TwoArg(QV_RTrim), TwoArg(QV_Trim)}) {
        // A plain vector rather than Buf, whose 64 spare bytes would hide a write past the end.
        std::vector<char> out(in.size() + 1, '#');
        fn(&in[0], out.data());
        EXPECT_EQ(std::string(out.data()), in);
    }
}

TEST(StringsWhitespace, RTrimWritesNulOverTheTrailingWhiteSpace) {
    Buf in(" abc \t\n"), out;
    QV_RTrim(in.p(), out.p());
    // The input has 7 characters with its NUL at index 7. The blanks at 4, 5 and 6 must become
    // NULs too, which str() would miss as it stops at 4. The explicit length 8 keeps the NULs in
    // the expected string.
    EXPECT_EQ(out.raw(8), std::string(" abc\0\0\0\0", 8));
    EXPECT_EQ(out.b[8], '#') << "nothing past the input's terminator";
}

TEST(StringsWhitespace, CarriageReturnAndLineFeedCodesAreTheOnlyWhiteControls) {
    // Starts at 1 because a zero byte would end the string. Values from 128 up are negative where
    // char is signed, so the loop covers those as well.
    for (int c = 1; c < 256; ++c) {
        std::string s(1, static_cast<char>(c));
        Buf out;
        // The "x" stops the trim: a white byte leaves "x", any other byte leaves both characters.
        std::string in = s + "x";
        QV_LTrim(in.data(), out.p());
        bool white = c == ' ' || (c >= 9 && c <= 13);
        EXPECT_EQ(out.str(), white ? "x" : in) << "byte " << c;
    }
}

TEST(StringsWhitespace, LimitContWS) {
    struct Row {
        std::string in;
        int n;
        std::string out;
    };
    // A run is cut to its first n characters, whatever their mix: the four in "a \t\t b" become "
    // \t" for n = 2. Zero and negative n remove the run entirely, and an n above the run's length
    // changes nothing. Runs at either end are limited, not trimmed.
    const std::vector<Row> rows = {
        {"a \t\t b", 2, "a \tb"}, {"a \t\t b", 0, "ab"},  {"a \t\t b", -3, "ab"},
        {"a \t\t b", 1, "a b"},   {"a \t\t b", 9, "a \t\t b"}, {"  x  ", 1, " x "},
        {"", 1, ""},              {kKorean + "\n\n\n" + kKorean, 1, kKorean + "\n" + kKorean},
    };
    for (const auto &r : rows) {
        Buf in(r.in), out;
        QV_Limit_ContWS(in.p(), out.p(), r.n);
        EXPECT_EQ(out.str(), r.out) << r.in << " n=" << r.n;
        // Reuses in, so the expected result also depends on the call above having left it
        // unchanged.
        QV_Limit_ContWS(in.p(), in.p(), r.n);
        EXPECT_EQ(in.str(), r.out) << r.in << " n=" << r.n << " (same buffer)";
    }
}

TEST(StringsWhitespace, OlderGroupTrimsSpacesOnly) {
    using OneArg = void(ORRERY_CALL *)(char *);
    struct Row {
        const char *name;
        OneArg fn;
        std::string in, out;
    };
    // All_Trim removes inner spaces too, so "a b\tc" becomes "ab\tc". Tabs and line feeds stay,
    // and they also stop the trimming at the ends: " a\n  " keeps its "\n".
    const std::vector<Row> rows = {
        {"All_Trim", ZPM_All_Trim, "a b\tc", "ab\tc"},
        {"All_Trim blanks", ZPM_All_Trim, "   ", ""},
        {"LTrim", ZPM_LTrim, "  \ta ", "\ta "},
        {"LTrim blanks", ZPM_LTrim, "   ", ""},
        {"LTrim empty", ZPM_LTrim, "", ""},
        {"RTrim", ZPM_RTrim, " a\n  ", " a\n"},
        {"RTrim blanks", ZPM_RTrim, "   ", ""},
        {"Trim", ZPM_Trim, "  " + kKorean + "  ", kKorean},
        {"Trim tab kept", ZPM_Trim, " \t ", "\t"},
    };
    for (const auto &r : rows) {
        Buf b(r.in);
        r.fn(b.p());
        EXPECT_EQ(b.str(), r.out) << r.name;
    }
}

TEST(StringsWhitespace, OlderGroupHandlesStringsBeyondItsOldBuffer) {
    std::string word(600, 'w');
    std::string in = std::string(300, ' ') + word + std::string(300, ' ');
    // One copy for each function, as they work in place. The word has no inner space, so All_Trim
    // and Trim must agree.
    Buf a(in), b(in), c(in);
    ZPM_All_Trim(a.p());
    ZPM_LTrim(b.p());
    ZPM_Trim(c.p());
    EXPECT_EQ(a.str(), word);
    EXPECT_EQ(b.str(), word + std::string(300, ' '));
    EXPECT_EQ(c.str(), word);
}

TEST(StringsWhitespace, DelNl) {
    struct Row {
        std::string in;
        int mode;
        std::string out;
        int result;
    };
    // Mode 2 removes one line feed at the very end, mode 1 the last one wherever it stands, and
    // mode 0 works through the whole text; other modes change nothing. The result counts the
    // removals. In mode 0 the line feed right after a removed one is kept, so "\n\n\n" loses its
    // first and third and returns 2.
    const std::vector<Row> rows = {
        {"abc\n", 2, "abc", 1},   {"abc", 2, "abc", 0},      {"", 2, "", 0},
        {"a\n\n", 2, "a\n", 1},   {"a\nb\nc", 1, "a\nbc", 1}, {"abc", 1, "abc", 0},
        {"\n", 1, "", 1},         {"a\nb\nc", 0, "abc", 2},   {"a\n\nb", 0, "a\nb", 1},
        {"\n\n\n", 0, "\n", 2},   {"\n\n\n\n", 0, "\n\n", 2}, {"ab\n", 0, "ab", 1},
        {"a\r\nb", 0, "a\rb", 1}, {"a\nb\n", 5, "a\nb\n", 0}, {"a\nb", -1, "a\nb", 0},
        {kKorean + "\n" + kKorean + "\n", 0, kKorean + kKorean, 2},
        {kKorean + "\n" + kKorean + "\n", 1, kKorean + "\n" + kKorean, 1},
    };
    for (const auto &r : rows) {
        Buf b(r.in);
        EXPECT_EQ(QV_Del_nl(b.p(), r.mode), r.result) << r.in << " mode " << r.mode;
        EXPECT_EQ(b.str(), r.out) << r.in << " mode " << r.mode;
    }
}

TEST(StringsWhitespace, Sgets) {
    struct Row {
        std::string in;
        int n;
        std::string out;
    };
    // A positive n allows n - 1 bytes plus the NUL, and the copy ends after a line feed, which is
    // kept: n = 5 gives "one\n", n = 3 gives "on". -1 sets no limit; 0 and other negatives give an
    // empty string. The limit counts bytes, so n = 4 on Korean text splits the second character.
    const std::vector<Row> rows = {
        {"one\ntwo", -1, "one\n"}, {"one\ntwo", 3, "on"}, {"one\ntwo", 5, "one\n"}, {"one\ntwo", 0, ""},
        {"one\ntwo", -2, ""},      {"one\ntwo", 1, ""},   {"one", 100, "one"},      {"one", -1, "one"},
        {"\nx", -1, "\n"},         {"", -1, ""},          {kKorean + "\n", 4, kKorean.substr(0, 3)},
    };
    for (const auto &r : rows) {
        Buf in(r.in), out;
        // The return value is the output buffer, even when the input is empty.
        EXPECT_EQ(QV_sgets(out.p(), r.n, in.p()), out.p());
        EXPECT_EQ(out.str(), r.out) << r.in << " n=" << r.n;
        QV_sgets(in.p(), r.n, in.p());
        EXPECT_EQ(in.str(), r.out) << r.in << " n=" << r.n << " (same buffer)";
    }
}

// Line_Buffer needs Number_of_Chars bytes, 1 byte for 0 and other negative
// values, and the first line and its terminator for -1.
TEST(StringsWhitespace, SgetsFitsItsStatedSizes) {
    std::string text = "first line\nsecond";
    std::vector<char> limited(5, '#');
    QV_sgets(limited.data(), 5, &text[0]);
    EXPECT_EQ(std::string(limited.data()), "firs");
    std::vector<char> none(1, '#');
    QV_sgets(none.data(), -7, &text[0]);
    EXPECT_EQ(none[0], '\0');
    std::vector<char> line(std::string("first line\n").size() + 1, '#');
    QV_sgets(line.data(), -1, &text[0]);
    EXPECT_EQ(std::string(line.data()), "first line\n");
    std::string single = "no line end";
    std::vector<char> whole(single.size() + 1, '#');
    QV_sgets(whole.data(), -1, &single[0]);
    EXPECT_EQ(std::string(whole.data()), single);
}

TEST(StringsWhitespace, SgetsWalksATextWhenTheCallerAdvances) {
    std::string text = "a=1\nbb=2\nc";
    std::vector<std::string> lines;
    Buf line;
    for (const char *p = text.c_str(); *p;) {
        QV_sgets(line.p(), -1, const_cast<char *>(p));
        lines.push_back(line.str());
        // QV_sgets gets its position only from p. The kept line feed is part of the size, so steps
        // of 4, 5 and 1 land exactly on the final NUL, and a nonempty rest yields at least one
        // byte, which ends the loop.
        p += lines.back().size();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a=1\n", "bb=2\n", "c"}));
}

// The fixture resets the model around each test, and the exact log sizes below count on that.
class StringsWhitespacePopup : public ModelTest {};

TEST_F(StringsWhitespacePopup, ValueAndStringPopupsShowTheComposedText) {
    ZPM_ValuePopup(const_cast<char *>("T"), const_cast<char *>("Gain"), 2.5f);
    ZPM_StrValuePopup(const_cast<char *>("T2"), const_cast<char *>("Name"), const_cast<char *>("abc"));
    const auto &log = rt::PopupLog();
    // ASSERT, not EXPECT, so that a short log ends the test before it is indexed.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, rt::Popup::kMessage);
    EXPECT_EQ(log[0].title, "T");
    EXPECT_EQ(log[0].text, "Gain\n2.5");
    EXPECT_EQ(log[1].title, "T2");
    EXPECT_EQ(log[1].text, "Name\nabc");
}

TEST_F(StringsWhitespacePopup, LongPopupTextIsCutToNinetyNineBytesOnACharacterBoundary) {
    // 97 letters and the line feed make 98 bytes, leaving room for one byte of a two-byte
    // character.
    std::string message(97, 'm');
    std::string korean = kKorean; // the first byte after "m...m\n" starts a two-byte character
    ZPM_StrValuePopup(const_cast<char *>("T"), message.data(), korean.data());
    // The temporary string lives until the end of this statement, so its data() is valid
    // throughout the call. Its 200 bytes fill the limit alone, leaving no line feed or value in
    // the text.
    ZPM_ValuePopup(const_cast<char *>("T"), std::string(200, 'v').data(), 1.0f);
    const auto &log = rt::PopupLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, message + "\n") << "a half character is dropped, not shown";
    EXPECT_EQ(log[1].text, std::string(99, 'v'));
}

} // namespace
} // namespace orrery::test
