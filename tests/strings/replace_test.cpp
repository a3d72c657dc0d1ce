// SPDX-License-Identifier: MIT
// Byte search and replace, the bounded writer, and region replacement in
// strings and between files.
#include "orrery.h"

#include "frame/runtime/test_hooks.h"
#include "frame/runtime/os.h"
#include "frame/runtime/codepage.h"
#include "frame/fatal.h"
#include "strings/replace.h"
#include "support.h"
#include "strings/replace_reference.h"

#include <cstring>
#include <random>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// A mutable copy of a literal, with room to grow, for the char * API.
struct Buf {
    // p() points into this vector, so a pointer taken before a resize must not be used after it.
    std::vector<char> bytes;
    // The zero fill terminates the text and the spare room behind it, so an in-place result that
    // grows stays inside the vector as long as it adds no more than room bytes.
    explicit Buf(const std::string &s, std::size_t room = 64) : bytes(s.size() + room + 1, '\0') {
        std::memcpy(bytes.data(), s.data(), s.size());
    }
    char *p() { return bytes.data(); }
    // Stops at the first NUL. Where bytes behind a NUL matter, a test has to read them through p()
    // with a length.
    std::string str() const { return std::string(bytes.data()); }
};

// The Korean samples below are CP949 bytes; a wrong byte shows here.
TEST(StringsSearchChar, KoreanSamplesDecode) {
    EXPECT_EQ(rt::Cp949ToUtf8("\xC7\xD1\xB1\xDB"), u8"한글");
    EXPECT_EQ(rt::Cp949ToUtf8("\xB0\xA1\xB1\xDB"), u8"가글");
    EXPECT_EQ(rt::Cp949ToUtf8("<\xB0\xA1> \xB3\xA1"), u8"<가> 끝");
}

// ---------------------------------------------------------------------------
// Single bytes

TEST(StringsSearchChar, FindsAndCounts) {
    struct Case {
        const char *str;
        char ch;
        // found is a plain yes or no, count the number of matches. Searching for NUL gives 0 for
        // both, so the terminator is not part of the text being searched.
        int found, count;
    } cases[] = {
        {"a,b,c", ',', 1, 2}, {"abc", 'x', 0, 0}, {"", 'a', 0, 0}, {"aaa", 'a', 1, 3},
        {"abc", '\0', 0, 0},  {"\xC7\xD1\xB1\xDB", '\xDB', 1, 1}, // 한글: a second byte is a byte like any other
    };
    for (auto &c : cases) {
        Buf b(c.str);
        EXPECT_EQ(QV_str_SrchChar(b.p(), c.ch), c.found) << c.str;
        EXPECT_EQ(QVStr_CountChar(b.p(), c.ch), c.count) << c.str;
    }
}

TEST(StringsSearchChar, NthOccurrenceAndTheTextBeforeIt) {
    struct Case {
        const char *str;
        int n;
        // Zero-based position of the n-th match, with n below 1 taken as 1. With fewer matches
        // than n it is the length of the string: "a,b,c" with n = 5 gives 5, and the text before
        // it is then the whole string.
        int index;
        const char *before;
    } cases[] = {
        {"a,b,c", 2, 3, "a,b"}, {"a,b,c", 5, 5, "a,b,c"}, {"a,b,c", 1, 1, "a"}, {"a,b,c", 0, 1, "a"},
        {"a,b,c", -3, 1, "a"},  {",x", 1, 0, ""},           {"", 1, 0, ""},    {"abc", 1, 3, "abc"},
    };
    for (auto &c : cases) {
        Buf in(c.str);
        EXPECT_EQ(QVStr_strnchr(in.p(), ',', c.n), c.index) << c.str << " n=" << c.n;
        // The longer old text would show behind the result if the terminator were not written.
        Buf out("previous longer text");
        EXPECT_EQ(QVStr_GetString_to_strnchr(in.p(), out.p(), ',', c.n), c.index);
        EXPECT_EQ(out.str(), c.before);
        // In place.
        EXPECT_EQ(QVStr_GetString_to_strnchr(in.p(), in.p(), ',', c.n), c.index);
        // In place, the text is simply cut at the index returned. That is why this comes last: in
        // no longer holds the full case afterwards.
        EXPECT_EQ(in.str(), c.before);
    }
}

TEST(StringsReplaceChar, ReplacesIntoAnyBuffer) {
    Buf in("a.b.c"), out("this held longer text before");
    EXPECT_EQ(QVStr_ReplaceChar(in.p(), out.p(), '.', '_'), 2);
    EXPECT_EQ(out.str(), "a_b_c");
    EXPECT_EQ(QVStr_ReplaceChar(in.p(), in.p(), '.', '_'), 2);
    EXPECT_EQ(in.str(), "a_b_c");
}

TEST(StringsReplaceChar, NulCutsTheOutputButEveryByteIsCounted) {
    Buf in("a.b.c"), out("xxxxxxxxxx");
    // The loop has to run on the input's length; if it stopped at the NUL it had just written, the
    // second dot would be neither replaced nor counted.
    EXPECT_EQ(QVStr_ReplaceChar(in.p(), out.p(), '.', '\0'), 2);
    EXPECT_EQ(out.str(), "a");
    // Six bytes are compared by length, since str() would stop after the "a" and hide what
    // follows.
    EXPECT_EQ(std::string(out.p(), 6), std::string("a\0b\0c\0", 6));
}

TEST(StringsDelChar, RemovesEveryCopy) {
    struct Case {
        const char *in;
        char ch;
        const char *out;
    } cases[] = {{"a-b--c", '-', "abc"}, {"---", '-', ""}, {"abc", '-', "abc"}, {"", '-', ""}};
    for (auto &c : cases) {
        Buf in(c.in), out("old text here");
        // The value returned is the length of the result, not the number of bytes removed:
        // "a-b--c" gives 3 for "abc".
        EXPECT_EQ(QVStr_DelChar_in_String(in.p(), out.p(), c.ch), static_cast<int>(std::strlen(c.out)));
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(QVStr_DelChar_in_String(in.p(), in.p(), c.ch), static_cast<int>(std::strlen(c.out)));
        EXPECT_EQ(in.str(), c.out);
    }
}

TEST(StringsInsert, InsertsBeforeAByteButNeverAppends) {
    struct Case {
        const char *in;
        // A valid position names an existing byte, 0 to length - 1. At 3 in "abc", or at 0 in an
        // empty string, there is no such byte, and the output is a plain copy of the input.
        int pos;
        const char *out;
    } cases[] = {
        {"abc", 0, "XYabc"}, {"abc", 2, "abXYc"}, {"abc", 3, "abc"}, {"abc", -1, "abc"},
        {"abc", 99, "abc"},  {"", 0, ""},
    };
    for (auto &c : cases) {
        Buf in(c.in), out("previous");
        char target[] = "XY";
        QVStr_InsertString(in.p(), out.p(), target, c.pos);
        EXPECT_EQ(out.str(), c.out) << c.in << " at " << c.pos;
        // The in-place call follows the separate one, because it overwrites the input that both
        // share.
        QVStr_InsertString(in.p(), in.p(), target, c.pos);
        EXPECT_EQ(in.str(), c.out) << "in place";
    }
}

TEST(StringsInsert, AResultBeyondTheWorkAreaIsRefused) {
    char target[] = "XY";
    // 1021 + 2 = 1023 bytes fit; one more does not.
    Buf fits(std::string(1021, 'a'));
    QVStr_InsertString(fits.p(), fits.p(), target, 5);
    // 5 + 2 + 1016 = 1023 bytes, the largest result that is accepted.
    EXPECT_EQ(fits.str(), std::string(5, 'a') + "XY" + std::string(1016, 'a'));
    Buf tooLong(std::string(1022, 'a'));
    Buf out("");
    // An empty Buf has 65 bytes, far too few for the 1022-byte copy expected below. The resize
    // comes before p() is called, so the pointer handed over is the current one.
    out.bytes.resize(2048);
    QVStr_InsertString(tooLong.p(), out.p(), target, 5);
    EXPECT_EQ(out.str(), std::string(1022, 'a'));
}

// StrOut needs strlen(StrIn) + strlen(StrTarget) + 1 bytes for an insertion
// and strlen(StrIn) + 1 for a refused one; heap buffers of exactly those
// sizes, the largest insertion (1024 bytes) included.
TEST(StringsInsert, OutputFitsItsStatedSize) {
    std::string in = "abcdef";
    std::string target = "XYZ";
    std::vector<char> out(in.size() + target.size() + 1, '#');
    QVStr_InsertString(&in[0], out.data(), &target[0], 2);
    EXPECT_EQ(std::string(out.data()), "abXYZcdef");
    std::vector<char> copy(in.size() + 1, '#');
    QVStr_InsertString(&in[0], copy.data(), &target[0], 6);
    EXPECT_EQ(std::string(copy.data()), in);
    std::string big(1020, 'a');
    std::vector<char> largest(1024, '#');
    QVStr_InsertString(&big[0], largest.data(), &target[0], 0);
    EXPECT_EQ(std::string(largest.data()), "XYZ" + big);
}

// ---------------------------------------------------------------------------
// The bounded writer

TEST(StringsQfb, WholeStringsOrNothingAndLaterShorterOnesStillGoIn) {
    // Capacity counts text bytes alone; the seventh byte is for the terminator. The '#' fill makes
    // a terminator that was really written visible.
    std::vector<char> buf(6 + 1, '#');
    int pos = 0;
    // pos is both the place to write and the count of bytes used so far, and it is carried from
    // call to call. It moves on success and stays put when a string is dropped.
    EXPECT_EQ(QFB_Puts_String("abc", buf.data(), 6, &pos), 1);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(std::string(buf.data(), 4), std::string("abc\0", 4)); // terminated behind it
    EXPECT_EQ(QFB_Puts_String("long!", buf.data(), 6, &pos), 0);    // does not fit: dropped
    EXPECT_EQ(pos, 3);
    // pos goes from 3 to 4 and overwrites the terminator left by the first string, which leaves
    // exactly 2 bytes for "ef".
    EXPECT_EQ(QFB_Putc_String('d', buf.data(), 6, &pos), 1);
    EXPECT_EQ(QFB_Puts_String("ef", buf.data(), 6, &pos), 1); // exactly fills the capacity
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(std::string(buf.data(), 7), std::string("abcdef\0", 7));
    EXPECT_EQ(QFB_Putc_String('g', buf.data(), 6, &pos), 0);
    EXPECT_EQ(QFB_Puts_String("", buf.data(), 6, &pos), 1); // the empty string always fits
    EXPECT_EQ(pos, 6);
}

TEST(StringsQfb, PutcWritesNoTerminator) {
    char buf[4] = {'x', 'x', 'x', 'x'};
    int pos = 0;
    EXPECT_EQ(QFB_Putc_String('a', buf, 3, &pos), 1);
    // The byte behind 'a' is still the old one, so a caller that ends with single bytes has to
    // terminate the buffer itself or follow them with a string.
    EXPECT_EQ(std::string(buf, 4), "axxx");
}

// ---------------------------------------------------------------------------
// Region replacement in a string

struct RegionCase {
    const char *in, *start, *end, *repl;
    // Bit 1 (value 2) keeps the start marker in the output and bit 0 (value 1) keeps the end
    // marker, so 3 keeps both; the remaining bits have no effect.
    int mode;
    // Text bytes the output may hold, without the terminator. Zero and negative values both leave
    // an empty, terminated string.
    int capacity;
    const char *out;
    // Counts regions found, whether or not their replacement fitted. With capacity 4, "abcdef"
    // loses "XYZ" because 2 bytes are left for 3, yet takes "de" afterwards and still reports 1.
    int count;
};

// An unclosed region swallows the rest of the input and is not counted, though a start marker kept
// by mode 2 has already gone out by then. An empty end marker makes the region the start marker
// alone.
TEST(StringsReplaceInString, Regions) {
    const RegionCase cases[] = {
        {"aXbYc", "X", "Y", "-", 0, 100, "a-c", 1},
        {"aXbYc", "X", "Y", "-", 2, 100, "aX-c", 1},
        {"aXbYc", "X", "Y", "-", 1, 100, "a-Yc", 1},
        {"aXbYc", "X", "Y", "-", 3, 100, "aX-Yc", 1},
        {"aXbYc", "X", "Y", "-", 0xFC, 100, "a-c", 1}, // other bits ignored
        {"x<a>1</a> mid <a>2</a> end", "<a>", "</a>", "R", 0, 100, "xR mid R end", 2},
        {"<a><</a>z", "<a>", "</a>", "R", 0, 100, "Rz", 1},
        {"abc<", "<a>", "</a>", "R", 0, 100, "abc<", 0},
        {"abc<a", "<a>", "</a>", "R", 0, 100, "abc<a", 0},
        {"<a>unclosed", "<a>", "</a>", "R", 0, 100, "", 0},
        {"<a>unclosed", "<a>", "</a>", "R", 2, 100, "<a>", 0},
        {"ok <a>1</a> then <a>open", "<a>", "</a>", "R", 0, 100, "ok R then ", 1},
        {"aab", "ab", "", "X", 0, 100, "aX", 1}, // a failed partial match starts over one byte later
        {"abcdef", "c", "", "XYZ", 0, 4, "abde", 1},
        {"abcdef", "c", "", "XY", 0, 4, "abXY", 1},
        {"abcdef", "", "", "XY", 0, 100, "abcdef", 0}, // an empty start marker never matches
        {"abcdef", "", "", "XY", 0, 3, "abc", 0},
        {"abc", "b", "", "X", 0, 0, "", 1},
        {"abc", "b", "", "X", 0, -5, "", 1},
        {"s\xC7\xD1\xB1\xDB" "e", "\xC7\xD1", "", "\xB0\xA1", 0, 100, "s\xB0\xA1\xB1\xDB" "e", 1}, // 한글 → 가글
    };
    for (const auto &c : cases) {
        Buf in(c.in);
        // One byte for the terminator and 8 guard bytes behind it, which must keep their '#'. A
        // negative capacity is raised to 0 before the conversion to size_t.
        std::vector<char> out(static_cast<std::size_t>(std::max(c.capacity, 0)) + 1 + 8, '#');
        // The function takes char * markers, so the literals are copied; an empty marker becomes a
        // pointer to a terminator, not null.
        std::string s = c.start, e = c.end, r = c.repl;
        int n = QV_ReplaceString_in_String(in.p(), &s[0], &e[0], &r[0], out.data(), c.capacity,
                                           static_cast<unsigned char>(c.mode));
        EXPECT_EQ(std::string(out.data()), c.out) << c.in << " mode " << c.mode;
        EXPECT_EQ(n, c.count) << c.in;
        // Nothing beyond capacity + 1 bytes.
        for (std::size_t i = static_cast<std::size_t>(std::max(c.capacity, 0)) + 1; i < out.size(); ++i)
            EXPECT_EQ(out[i], '#') << c.in;
    }
}

TEST(StringsReplaceInString, SecondFormReplacesEveryOccurrence) {
    struct Case {
        const char *in, *target, *repl, *out;
        // Matches do not overlap: the scan goes on behind each one, so "aaa" holds "aa" once and
        // the last 'a' is copied.
        int count;
    } cases[] = {
        {"one two one", "one", "1", "1 two 1", 2},
        {"aaa", "aa", "b", "ba", 1},
        {"abc", "x", "y", "abc", 0},
        {"", "x", "y", "", 0},
    };
    for (auto &c : cases) {
        Buf in(c.in);
        char out[64];
        std::string t = c.target, r = c.repl;
        // Capacity comes before the output buffer here, the reverse of the first form; 63 leaves
        // one byte of out for the terminator.
        EXPECT_EQ(QV_ReplaceString_in_String2(in.p(), &t[0], &r[0], 63, out), c.count);
        EXPECT_EQ(std::string(out), c.out);
    }
}

TEST(StringsReplaceInString, OutputMayBeTheInputBuffer) {
    // The text is 26 bytes, so the vector holds 26 + 8 + 1 = 35. The capacity of 30 passed below,
    // plus its terminator, stays within that.
    Buf b("x<a>1</a> mid <a>2</a> end", 8);
    char s[] = "<a>", e[] = "</a>", r[] = "LONGER";
    // Input and output are the same pointer, so bytes not yet scanned must survive whatever is
    // written. The second region in the result shows that they did.
    EXPECT_EQ(QV_ReplaceString_in_String(b.p(), s, e, r, b.p(), 30, 0), 2);
    EXPECT_EQ(b.str(), "xLONGER mid LONGER end");
}

// The writer's rules applied to a list of pieces: runs of text go in byte by
// byte, strings whole or not at all.
struct Piece {
    // True for markers and replacements, which are dropped as a unit when they do not fit; false
    // for ordinary text, which is cut at the capacity.
    bool whole;
    std::string text;
};

std::string ApplyWriter(const std::vector<Piece> &pieces, int capacity) {
    std::string out;
    for (const auto &p : pieces) {
        if (p.whole) {
            // The remaining room is computed in a signed type, so the comparison cannot wrap. A
            // piece that is dropped does not end the loop, and a shorter one behind it may still
            // go in.
            if (capacity - static_cast<long long>(out.size()) >= static_cast<long long>(p.text.size()))
                out += p.text;
        } else {
            for (char ch : p.text)
                if (static_cast<long long>(out.size()) < capacity)
                    out += ch;
        }
    }
    return out;
}


// The string scan, one byte at a time.
int ReferenceInString(const std::string &in, const std::string &start, const std::string &end,
                      const std::string &repl, int mode, std::vector<Piece> *pieces) {
    int count = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        if (!MatchAt(in, i, start)) {
            // Ordinary bytes become pieces of one byte each. The capacity is left to ApplyWriter,
            // which keeps the matching rules and the room rules apart.
            pieces->push_back({false, std::string(1, in[i])});
            ++i;
            continue;
        }
        i += start.size();
        // The kept start marker is recorded before the end marker is looked for, which is why
        // "<a>unclosed" in mode 2 yields "<a>" with a count of 0.
        if (mode & 2)
            pieces->push_back({true, start});
        // With no end marker the replacement goes in at once. The loop still advances, because
        // MatchAt refuses an empty start marker and i has therefore moved by at least one byte.
        if (end.empty()) {
            pieces->push_back({true, repl});
            ++count;
            continue;
        }
        // The search starts behind the start marker, so the two markers cannot share bytes.
        std::size_t j = i;
        while (j < in.size() && !MatchAt(in, j, end))
            ++j;
        // The end marker is missing: what follows the start marker is lost and the region is not
        // counted, but regions closed earlier keep their count.
        if (j >= in.size())
            return count;
        pieces->push_back({true, repl});
        if (mode & 1)
            pieces->push_back({true, end});
        ++count;
        i = j + end.size();
    }
    return count;
}

std::string RandomText(std::mt19937 &rng, const char *alphabet, std::size_t maxLen) {
    // The length may be 0, so empty markers and empty replacements turn up among the random cases.
    // The alphabet must hold at least one character, or k - 1 below would wrap.
    std::size_t n = std::uniform_int_distribution<std::size_t>(0, maxLen)(rng);
    std::size_t k = std::strlen(alphabet);
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += alphabet[std::uniform_int_distribution<std::size_t>(0, k - 1)(rng)];
    return s;
}

TEST(StringsReplaceInString, MatchesAByteByByteReference) {
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::mt19937 rng(seed);
        // Markers and text share characters, which makes matches, near matches and overlaps
        // frequent. The replacement uses letters that the text lacks, so in the output it cannot
        // be mistaken for copied input.
        std::string in = RandomText(rng, "ab<>/", 60);
        std::string start = RandomText(rng, "ab<", 3);
        std::string end = RandomText(rng, "b>/", 3);
        std::string repl = RandomText(rng, "XYZ", 4);
        int mode = std::uniform_int_distribution<int>(0, 3)(rng);
        // Many capacities are too small for the result, so dropped strings are tested along with
        // the matching.
        int capacity = std::uniform_int_distribution<int>(0, 70)(rng);
        std::vector<Piece> pieces;
        int expectCount = ReferenceInString(in, start, end, repl, mode, &pieces);
        std::string expect = ApplyWriter(pieces, capacity);

        Buf b(in);
        std::vector<char> out(static_cast<std::size_t>(capacity) + 1 + 4, '#');
        int n = QV_ReplaceString_in_String(b.p(), &start[0], &end[0], &repl[0], out.data(), capacity,
                                           static_cast<unsigned char>(mode));
        // The expected count is worked out without regard to capacity. ASSERT stops at the first
        // bad seed, and that number alone rebuilds the case.
        ASSERT_EQ(n, expectCount) << "seed " << seed;
        ASSERT_EQ(std::string(out.data()), expect) << "seed " << seed;
        // The four guard bytes start behind the terminator's place at index capacity.
        ASSERT_EQ(std::string(out.data() + capacity + 1, 4), "####") << "seed " << seed;
    }
}

// ---------------------------------------------------------------------------
// Region replacement between files

class StringsReplaceInFile : public ModelTest {};

int ReplaceBetweenFiles(const std::string &in, const char *start, const char *end, const char *repl,
                const std::string &out, int mode) {
    // Local copies supply the writable strings the char * parameters ask for; the markers come
    // from literals, which must not be written to.
    std::string i = in, o = out, s = start, e = end, r = repl;
    return QV_ReplaceString_in_File(&i[0], &s[0], &e[0], &r[0], &o[0], static_cast<unsigned char>(mode));
}

// Unlike the string form, the scan ends after one region and the remainder is copied untouched,
// later markers included. In the expected results 1 means replaced and 0 means no complete region
// was found.
TEST_F(StringsReplaceInFile, OnlyTheFirstRegion) {
    struct Case {
        const char *in, *start, *end;
        int mode;
        const char *out;
        int result;
    } cases[] = {
        {"p<a>q</a>r<a>s</a>t", "<a>", "</a>", 0, "pRr<a>s</a>t", 1},
        {"p<a>q</a>r<a>s</a>t", "<a>", "</a>", 3, "p<a>R</a>r<a>s</a>t", 1},
        {"one two one", "one", "", 0, "R two one", 1},
        {"one two one", "one", "", 2, "oneR two one", 1},
        {"abc<", "<a>", "</a>", 0, "abc<", 0},
        {"ab<a>open", "<a>", "</a>", 0, "ab", 0},
        {"ab<a>open", "<a>", "</a>", 2, "ab<a>", 0},
        {"<a><</a>z", "<a>", "</a>", 0, "Rz", 1},
        {"abc", "", "", 0, "abc", 0},
        {"", "<a>", "</a>", 0, "", 0},
        {"x\r\ny<a>\xFF\x01</a>\r\n", "<a>", "</a>", 0, "x\r\nyR\r\n", 1},
        {"\xC7\xD1\xB1\xDB <\xB0\xA1>x</\xB0\xA1> \xB3\xA1", "<\xB0\xA1>", "</\xB0\xA1>", 0,
         "\xC7\xD1\xB1\xDB R \xB3\xA1", 1}, // 한글 <가>x</가> 끝: CP949 markers are bytes like any other
    };
    std::string in = TempPath("in"), out = TempPath("out");
    for (auto &c : cases) {
        // Both files are reused from case to case, so the output still holds the last result and
        // has to be emptied when it is opened: "abc" would otherwise keep a tail of a longer one.
        WriteFile(in, c.in);
        EXPECT_EQ(ReplaceBetweenFiles(in, c.start, c.end, "R", out, c.mode), c.result) << c.in;
        EXPECT_EQ(ReadFile(out), c.out) << c.in;
    }
}

TEST_F(StringsReplaceInFile, EveryByteValuePassesAndMatches) {
    std::string in = TempPath("in"), out = TempPath("out");
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    // The doubled text holds the markers twice, and the second pair must come through unchanged.
    // NUL, carriage return and line feed lie in the copied parts, so a text-mode stream or a
    // string function that stops at NUL would show.
    WriteFile(in, bytes + bytes);
    // A marker of high bytes around the NUL-free middle of the first copy.
    EXPECT_EQ(ReplaceBetweenFiles(in, "\x80\x81", "\xFE", "R", out, 0), 1);
    // The start marker begins at offset 0x80 and the end marker is byte 0xFE. What remains of the
    // first copy is its first 128 bytes and the single byte 0xFF.
    EXPECT_EQ(ReadFile(out), bytes.substr(0, 0x80) + "R" + bytes.substr(0xFF) + bytes);
}

TEST_F(StringsReplaceInFile, OpenFailures) {
    std::string in = TempPath("in"), out = TempPath("out");
    // Both files must be absent: a leftover input would be opened, and a leftover output would
    // spoil the check that none was made.
    std::remove(in.c_str());
    std::remove(out.c_str());
    EXPECT_EQ(ReplaceBetweenFiles(in, "a", "b", "c", out, 0), -1);
    // GetFileAttrs gives -1 for a path where nothing exists. The failed input must be noticed
    // before the output is opened, or an empty file would remain.
    EXPECT_EQ(rt::GetFileAttrs(out), -1); // no output created
    WriteFile(in, "abc");
    std::string noDir = rt::MakePathname(TempPath("missing_dir"), "out");
    EXPECT_EQ(ReplaceBetweenFiles(in, "a", "b", "c", noDir, 0), -2);
    // Makes the next open for writing fail although the path is good, which must give the same -2
    // as the missing directory.
    rt::FailFileOpAfter(rt::FileOp::kOpenWrite, 1);
    EXPECT_EQ(ReplaceBetweenFiles(in, "a", "b", "c", out, 0), -2);
    EXPECT_EQ(ReadFile(in), "abc");
}

// The same file under another spelling: dir/./name.
std::string OtherSpelling(const std::string &path) {
    // The path must contain a separator, since the separator found here is reused behind the dot:
    // /tmp/same becomes /tmp/./same.
    std::size_t cut = path.find_last_of("\\/");
    return path.substr(0, cut + 1) + "." + path[cut] + path.substr(cut + 1);
}

TEST_F(StringsReplaceInFile, SameFileForInputAndOutputLosesNothing) {
    std::string path = TempPath("same");
    ASSERT_TRUE(rt::SameFile(path, path));
    // The second spelling differs as text and names the same file. A check by string comparison
    // would open the input for writing and empty it before it was read.
    for (const std::string &out : {path, OtherSpelling(path)}) {
        WriteFile(path, "p<a>q</a>r");
        ASSERT_TRUE(rt::SameFile(path, out) || rt::GetFileAttrs(path) == -1);
        EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", out, 0), 1);
        EXPECT_EQ(ReadFile(path), "pRr");
        // Nothing replaced: still a whole copy.
        EXPECT_EQ(ReplaceBetweenFiles(path, "<b>", "</b>", "R", out, 0), 0);
        EXPECT_EQ(ReadFile(path), "pRr");
    }
    std::string dir = path.substr(0, path.find_last_of("\\/") + 1);
    std::string base = path.substr(dir.size());
    // The temporary is looked for beside the target, under a name that starts with "~" and the
    // target's own name; -1 means that no such file was found.
    EXPECT_EQ(rt::GetFirstFile(dir + "~" + base + "*", nullptr), -1); // no temporary left behind
}

TEST_F(StringsReplaceInFile, SameFileKeepsTheOriginalWhenTheReplacementFails) {
    std::string path = TempPath("same");
    std::string dir = path.substr(0, path.find_last_of("\\/") + 1);
    std::string base = path.substr(dir.size());
    WriteFile(path, "p<a>q</a>r");
    // Fails the step that puts the finished copy in the target's place. Everything has been
    // written by then, and the original must still be whole.
    rt::FailFileOpAfter(rt::FileOp::kReplace, 1);
    EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", path, 0), -2);
    EXPECT_EQ(ReadFile(path), "p<a>q</a>r");
    // Fails the first write instead, before the copy is complete. Both failures are reported as
    // -2, the code for the output side.
    rt::FailFileOpAfter(rt::FileOp::kWrite, 1);
    EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", path, 0), -2);
    EXPECT_EQ(ReadFile(path), "p<a>q</a>r");
    // One look after both failures is enough, since a temporary left by either of them would
    // match.
    EXPECT_EQ(rt::GetFirstFile(dir + "~" + base + "*", nullptr), -1);
}

#ifndef _WIN32
TEST_F(StringsReplaceInFile, SameFileKeepsItsPermissions) {
    std::string path = TempPath("same");
    WriteFile(path, "p<a>q</a>r");
    // 0640 is set explicitly so that the result does not depend on the process's umask. The
    // replaced file must carry these bits even though its contents came by way of a temporary.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", path, 0), 1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(path), "pRr");
}

TEST_F(StringsReplaceInFile, SameFileThroughASymbolicLinkKeepsTheLink) {
    std::string path = TempPath("real"), link = TempPath("link");
    // symlink fails when the name exists already, so a link left by an earlier run has to go
    // first.
    std::remove(link.c_str());
    WriteFile(path, "p<a>q</a>r");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    // Input and output differ as names but reach the same file, one of them through the link.
    // Renaming a temporary over the link's own name would replace the link and leave the real file
    // unchanged.
    EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", link, 0), 1);
    struct stat st;
    // lstat describes the link itself; stat would follow it and report a regular file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(path), "pRr");
    std::remove(link.c_str());
}
#endif

TEST_F(StringsReplaceInFile, DifferentFilesAreNotTakenForTheSame) {
    std::string a = TempPath("a"), b = TempPath("b");
    // Equal contents on purpose: sameness must rest on the file's identity, not on its name or its
    // bytes.
    WriteFile(a, "x");
    WriteFile(b, "x");
    EXPECT_FALSE(rt::SameFile(a, b));
    std::remove(b.c_str());
    // A name without a file behind it is no match either, so an output that does not exist yet
    // takes the path for separate files.
    EXPECT_FALSE(rt::SameFile(a, b));
}

// Markers far beyond the 511 bytes the functions are made for: found and
// replaced like short ones, in strings and in files of both unit widths, with
// markers straddling blocks of every size.
TEST_F(StringsReplaceInFile, MarkersLongerThanAnyWorkBuffer) {
    // The markers are 3002 and 2503 bytes long.
    const std::string start = "<" + std::string(3000, 's') + ">", end = "</" + std::string(2500, 'e') + ">";
    // The first 2000 bytes of the start marker stand before the real one. The '<' that follows
    // breaks that long partial match, and the scan must give all 2000 bytes back to the output and
    // still catch the match that begins at that '<'.
    const std::string text = "head" + start.substr(0, 2000) + start + "body" + end + "tail";
    { // string form, output buffer of exactly its capacity
        Buf in(text, 0);
        std::vector<char> out(text.size() + 1);
        EXPECT_EQ(QV_ReplaceString_in_String(in.p(), const_cast<char *>(start.c_str()),
                                             const_cast<char *>(end.c_str()), const_cast<char *>("R"), out.data(),
                                             static_cast<int>(text.size()), 0),
                  1);
        EXPECT_EQ(std::string(out.data()), "head" + start.substr(0, 2000) + "Rtail");
    }
    std::string in = TempPath("in"), out = TempPath("out");
    WriteFile(in, text);
    // The two small sizes cut each marker into hundreds of blocks or more; the last one is the
    // default block.
    for (std::size_t block : {std::size_t(2), std::size_t(7), std::size_t(4096), kReplaceBlockBytes}) {
        EXPECT_EQ(
            ReplaceRegionInFile(in.c_str(), start.c_str(), end.c_str(), "R", out.c_str(), 3, FileUnits::kBytes, block),
            Status::kDone);
        EXPECT_EQ(ReadFile(out), "head" + start.substr(0, 2000) + start + "R" + end + "tail") << block;
    }
    std::string wide;
    // A zero byte behind each ASCII byte gives UTF-16 in little-endian order. The markers and the
    // replacement are still passed as narrow strings.
    for (char c : text)
        wide += std::string{c, '\0'};
    WriteFile(in, wide);
    // The block size is in bytes, so 6 holds three UTF-16 units.
    EXPECT_EQ(ReplaceRegionInFile(in.c_str(), start.c_str(), end.c_str(), "R", out.c_str(), 0, FileUnits::kUtf16, 6),
              Status::kDone);
    std::string expect;
    for (char c : "head" + start.substr(0, 2000) + "Rtail")
        expect += std::string{c, '\0'};
    EXPECT_EQ(ReadFile(out), expect);
}

// Whether a temporary file of the in-place replacement is left beside path.
bool TemporaryLeft(const std::string &path) {
    std::string dir = path.substr(0, path.find_last_of("\\/") + 1);
    std::string base = path.substr(dir.size());
    return rt::GetFirstFile(dir + "~" + base + "*", nullptr) != -1;
}

TEST_F(StringsReplaceInFile, AReadErrorMidInputFailsAndKeepsTheOriginal) {
    // 3 MB with the region at its start: the second 1 MiB read fails.
    std::string path = TempPath("same"), out = TempPath("out");
    // 3,000,010 bytes are more than two blocks of 1 MiB, so a second read is certain to happen.
    const std::string original = "p<a>q</a>r" + std::string(3 * 1000 * 1000, 'z');
    WriteFile(path, original);
    rt::FailFileOpAfter(rt::FileOp::kRead, 2);
    // The region lies in the first block and has been dealt with before the failure. The call must
    // still report the error and not put the incomplete copy in place.
    EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", path, 0), -1);
    // Comparing two bools keeps a failure from printing megabytes of text.
    EXPECT_EQ(ReadFile(path) == original, true);
    EXPECT_FALSE(TemporaryLeft(path));
    // Separate files: reported the same way.
    rt::FailFileOpAfter(rt::FileOp::kRead, 2);
    EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", out, 0), -1);
    EXPECT_EQ(ReadFile(path) == original, true);
    // A failure at any read, before or inside the region, in tiny blocks.
    const std::string small = "ab<a>cd</a>ef";
    // small is 13 bytes, or seven blocks of 2 with a single byte in the last, and nth goes one
    // beyond that. An error after the last data must not pass for a normal end of input.
    for (int nth = 1; nth <= 8; ++nth) {
        WriteFile(path, small);
        rt::FailFileOpAfter(rt::FileOp::kRead, nth);
        EXPECT_EQ(ReplaceRegionInFile(path.c_str(), "<a>", "</a>", "R", path.c_str(), 0, FileUnits::kBytes, 2),
                  Status::kCannotRead)
            << nth;
        EXPECT_EQ(ReadFile(path), small) << nth;
        rt::FailFileOpAfter(rt::FileOp::kRead, nth);
        EXPECT_EQ(ReplaceRegionInFile(path.c_str(), "<a>", "</a>", "R", out.c_str(), 0, FileUnits::kBytes, 2),
                  Status::kCannotRead)
            << nth;
    }
    // Clears whatever is still armed, so that the last call runs undisturbed and shows that the
    // failures left the path usable.
    rt::ResetFaultSeams();
    EXPECT_EQ(ReplaceBetweenFiles(path, "<a>", "</a>", "R", path, 0), 1);
    EXPECT_EQ(ReadFile(path), "abRef");
    EXPECT_FALSE(TemporaryLeft(path));
}

// Separate files differ here: "ab<a>open" gives a new file holding just "ab". When input and
// output are one file, a result of 0 leaves the original as it was, since the cut-off text would
// otherwise be lost for good.
TEST_F(StringsReplaceInFile, InPlaceNothingReplacedKeepsEveryByte) {
    std::string path = TempPath("same");
    struct Case {
        const char *text, *start, *end;
        int mode;
    } cases[] = {
        {"ab<a>open to the end", "<a>", "</a>", 0}, // the end marker is missing
        {"ab<a>open to the end", "<a>", "</a>", 2},
        {"no marker at all", "<a>", "</a>", 3},
        {"abc<", "<a>", "", 0},
        {"text", "", "", 0},
    };
    for (const Case &c : cases) {
        WriteFile(path, c.text);
        EXPECT_EQ(ReplaceBetweenFiles(path, c.start, c.end, "R", path, c.mode), 0) << c.text;
        EXPECT_EQ(ReadFile(path), c.text);
    }
    EXPECT_FALSE(TemporaryLeft(path));
}

TEST_F(StringsReplaceInFile, ADirectoryIsNoInputAndTouchesNoOutput) {
    std::string dir = TempPath("dir"), out = TempPath("out");
    rt::MakeDir(dir);
    WriteFile(out, "keep me");
    EXPECT_EQ(ReplaceBetweenFiles(dir, "<a>", "</a>", "R", out, 0), -1);
    EXPECT_EQ(ReadFile(out), "keep me");
    EXPECT_EQ(ReplaceBetweenFiles(dir, "<a>", "</a>", "R", dir, 0), -1);
    EXPECT_EQ(rt::GetFileAttrs(dir), 1);
    rt::RemoveDir(dir);
}

#ifndef _WIN32
// Only a regular file is an input, and telling never waits: a FIFO without a
// writer, a directory or a device gives -1 at once, in both unit widths, and
// the output is neither made nor touched.
TEST_F(StringsReplaceInFile, SpecialInputsGiveMinusOneAtOnceAndTouchNoOutput) {
    const std::string fifo = TempPath("fifo"), dir = TempPath("dir"), missing = TempPath("missing");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    rt::MakeDir(dir);
    const std::string inputs[] = {fifo, dir, "/dev/null", missing};
    using Replace = int (*)(char *, char *, char *, char *, char *, unsigned char);
    const struct {
        const char *name;
        Replace replace;
    } forms[] = {{"bytes", QV_ReplaceString_in_File}, {"utf16", QV_ReplaceString_in_File_w}};
    const std::string kept = TempPath("kept"), fresh = TempPath("fresh");
    for (const auto &form : forms)
        for (const std::string &in : inputs)
            for (const std::string &out : {kept, fresh}) {
                WriteFile(kept, "keep me");
                std::remove(fresh.c_str());
                std::string answer = InChild([&] {
                    std::string i = in, o = out;
                    char s[] = "<a>", e[] = "</a>", r[] = "R";
                    return std::to_string(form.replace(&i[0], s, e, r, &o[0], 0));
                });
                EXPECT_EQ(answer, "-1") << form.name << " " << in << " -> " << out;
                EXPECT_EQ(ReadFile(kept), "keep me") << form.name << " " << in;
                EXPECT_EQ(rt::GetFileAttrs(fresh), -1) << form.name << " " << in;
            }
    std::remove(fifo.c_str());
    std::remove(kept.c_str());
    rt::RemoveDir(dir);
}

// A separate output is opened without waiting: a FIFO without a reader or a
// directory gives -2 at once, in both unit widths; a device is written as
// named (the tool's first pass writes into /dev/null).
TEST_F(StringsReplaceInFile, AnOutputNeverWaitsForAReader) {
    const std::string in = TempPath("in"), inWide = TempPath("in16"), fifo = TempPath("fifo"), dir = TempPath("dir");
    WriteFile(in, "x<a>old</a>y");
    std::string units;
    for (char c : std::string("x<a>old</a>y"))
        units += std::string{c, '\0'};
    WriteFile(inWide, units);
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    rt::MakeDir(dir);
    using Replace = int (*)(char *, char *, char *, char *, char *, unsigned char);
    const struct {
        const char *name;
        Replace replace;
        std::string input;
    } forms[] = {{"bytes", QV_ReplaceString_in_File, in}, {"utf16", QV_ReplaceString_in_File_w, inWide}};
    for (const auto &form : forms)
        for (const auto &[out, want] : {std::pair<std::string, const char *>{fifo, "-2"}, {dir, "-2"},
                                        {"/dev/null", "1"}}) {
            std::string answer = InChild([&, o = out] {
                std::string i = form.input, target = o;
                char s[] = "<a>", e[] = "</a>", r[] = "R";
                return std::to_string(form.replace(&i[0], s, e, r, &target[0], 0));
            });
            EXPECT_EQ(answer, want) << form.name << " -> " << out;
        }
    EXPECT_EQ(ReadFile(in), "x<a>old</a>y");
    // A regular output is still emptied and written as before.
    const std::string out = TempPath("out");
    WriteFile(out, "a much longer text than the result");
    EXPECT_EQ(ReplaceBetweenFiles(in, "<a>", "</a>", "R", out, 0), 1);
    EXPECT_EQ(ReadFile(out), "xRy");
    std::remove(fifo.c_str());
    std::remove(in.c_str());
    std::remove(inWide.c_str());
    std::remove(out.c_str());
    rt::RemoveDir(dir);
}
#endif

TEST_F(StringsReplaceInFile, StreamingMatchesAByteByByteReference) {
    std::string in = TempPath("in"), out = TempPath("out");
    // Each seed fixes the markers, text, mode and block size together, so the number printed on
    // failure is enough to repeat the case.
    for (unsigned seed = 1; seed <= kFileSeeds; ++seed) {
        std::mt19937 rng(seed);
        std::string start = RandomText(rng, "<ab", 6);
        std::string end = RandomText(rng, "/b>", 6);
        std::string repl = RandomText(rng, "XY", 5);
        // Inputs built from marker pieces, so markers and near-markers
        // straddle the tiny blocks.
        std::string text;
        int pieces = std::uniform_int_distribution<int>(0, 14)(rng);
        for (int k = 0; k < pieces; ++k) {
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0: text += start; break;
            case 1: text += end; break;
            // The first half of the start marker joined to the second half of the end marker: a
            // near match that opens like one marker and closes like the other.
            case 2: text += start.substr(0, start.size() / 2) + end.substr(end.size() / 2); break;
            default: text += RandomText(rng, "ab<>/\r\n", 7);
            }
        }
        int mode = std::uniform_int_distribution<int>(0, 3)(rng);
        // Blocks of 1 to 13 bytes against markers of 0 to 6, so a block may be smaller than a
        // marker and a match may have to be carried over several reads.
        std::size_t block = std::uniform_int_distribution<std::size_t>(1, 13)(rng);
        std::string expect;
        int expectResult = ReferenceInFile(text, start, end, repl, mode, &expect);
        // Fresh files each time: rewriting a truncated file can wait on the disk.
        std::remove(in.c_str());
        std::remove(out.c_str());
        WriteFile(in, text);
        std::string s = start, e = end, r = repl;
        // ResultOf turns the Status into the number the reference returns, by way of the
        // kRegionResults table.
        int result = ResultOf(ReplaceRegionInFile(in.c_str(), s.c_str(), e.c_str(), r.c_str(), out.c_str(),
                                                  static_cast<unsigned char>(mode), FileUnits::kBytes, block),
                              kRegionResults);
        ASSERT_EQ(result, expectResult) << "seed " << seed;
        ASSERT_EQ(ReadFile(out), expect) << "seed " << seed << " block " << block;
    }
}

// A long marker over text made of its first byte: a partial match stays
// open at every block boundary, and the marker itself lies across one.
TEST_F(StringsReplaceInFile, ALongMarkerOverTextOfItsFirstByte) {
    // 511 bytes. In a run of 'a' the match fails at the 511th byte as long as no "b" is there, and
    // the scan must move on by one byte instead of starting afresh behind the run.
    const std::string start = std::string(510, 'a') + "b";
    std::string in = TempPath("in"), out = TempPath("out");
    for (std::size_t block : {std::size_t(5), std::size_t(509), std::size_t(512), std::size_t(4096)}) {
        for (std::size_t cut : {std::size_t(1), std::size_t(255), std::size_t(510)}) {
            // The marker's last cut bytes begin the fourth block.
            std::string text(3 * block + cut > start.size() ? 3 * block + cut - start.size() : 0, 'a');
            // With block 512 and cut 255 the text before the marker is 1536 + 255 - 511 = 1280
            // bytes, so the marker ends 255 bytes into the fourth block. With block 5 and cut 1
            // there is no such text and the marker comes first. The second marker further on must
            // be copied, as one region is all that is replaced.
            text += start + std::string(2 * block + 7, 'a') + start + "z";
            std::string expect;
            ReferenceInFile(text, start, "", "R", 0, &expect);
            WriteFile(in, text);
            EXPECT_EQ(ReplaceRegionInFile(in.c_str(), start.c_str(), "", "R", out.c_str(), 0, FileUnits::kBytes, block),
                      Status::kDone);
            EXPECT_EQ(ReadFile(out), expect) << block << " " << cut;
            std::string wide;
            for (char c : text)
                wide += std::string{c, '\0'};
            std::string wideExpect;
            for (char c : expect)
                wideExpect += std::string{c, '\0'};
            WriteFile(in, wide);
            // The block is doubled along with the text, so it holds the same number of units and
            // the boundaries cut the marker at the same places as in the byte run.
            EXPECT_EQ(ReplaceRegionInFile(in.c_str(), start.c_str(), "", "R", out.c_str(), 0, FileUnits::kUtf16,
                                          2 * block),
                      Status::kDone);
            EXPECT_EQ(ReadFile(out), wideExpect) << block << " " << cut;
        }
    }
}

TEST_F(StringsReplaceInFile, LargeInputAcrossManyDefaultBlocks) {
    std::string in = TempPath("in"), out = TempPath("out");
    // The start marker straddles the first 1 MiB boundary.
    std::string text(kReplaceBlockBytes - 2, 'a');
    // "<a" ends the first block and ">" begins the second. The middle part is a full block long,
    // so the end marker starts one byte into the third and the discarded text covers the rest of
    // the second.
    text += "<a>" + std::string(kReplaceBlockBytes, 'm') + "</a>" + std::string(1000, 'z');
    WriteFile(in, text);
    EXPECT_EQ(ReplaceBetweenFiles(in, "<a>", "</a>", "R", out, 3), 1);
    // Mode 3 keeps both markers, so the start marker that was split across two blocks must come
    // out whole.
    EXPECT_EQ(ReadFile(out), std::string(kReplaceBlockBytes - 2, 'a') + "<a>R</a>" + std::string(1000, 'z'));
}

} // namespace
} // namespace orrery::test

namespace orrery::test {
namespace {

using ::testing::ExitedWithCode;

// The file replace keeps its block and its texts in memory of the standard
// library; when that memory cannot be had, the fatal stop ends the process.
TEST(StringsAllocation, AFailedWorkBufferEndsInTheFatalStop) {
    const std::string in = TempPath("in"), out = TempPath("out");
    WriteFile(in, "head <a>middle</a> tail");
    // Fails the first, second and third allocation in turn, so that each of these points is shown
    // to end in the stop and not in a return.
    for (int nth : {1, 2, 3}) {
        SCOPED_TRACE(nth);
        // The statement runs in a child process. The path vectors are built before the failure is
        // armed, so the count begins with the allocations of the call itself. Exit code 0 and the
        // message on stderr are both required; a call that returned normally would fail the check.
        EXPECT_EXIT(
            {
                rt::SetPopupEcho(true);
                std::vector<char> i(in.begin(), in.end());
                std::vector<char> o(out.begin(), out.end());
                i.push_back('\0');
                o.push_back('\0');
                char start[] = "<a>";
                char end[] = "</a>";
                char repl[] = "R";
                rt::FailNewAfter(nth);
                QV_ReplaceString_in_File(i.data(), start, end, repl, o.data(), 0);
            },
            ExitedWithCode(0), "Error: Memory not allocated!");
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
}

} // namespace
} // namespace orrery::test
