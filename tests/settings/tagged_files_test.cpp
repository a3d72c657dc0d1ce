// SPDX-License-Identifier: MIT
// Tagged text settings files on caller streams: lookups, section markers,
// stream searches, captures and descriptor tables.
#include "orrery.h"

#include "support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orrery::test {
namespace {

// Checks tagged look-ups, searches, captures and descriptor tables against files whose exact bytes
// are written by the test itself. Stream puts the bytes at one temporary path and returns an open
// stream on it; the test hands that to the functions and compares the result and, where it
// matters, the stream position. The fixture owns this single stream: a call of Stream closes the
// one before, so an earlier pointer must not be used again, and TearDown closes the last.
class TaggedText : public ModelTest {
  protected:
    std::string path;
    std::FILE *fp = nullptr;
    void SetUp() override {
        ModelTest::SetUp();
        path = TempPath("tagged.txt");
    }
    void TearDown() override {
        // The stream is closed before the file is removed, because Windows refuses to delete a
        // file that is still open.
        if (fp)
            std::fclose(fp);
        std::remove(path.c_str());
        ModelTest::TearDown();
    }
    // Opens a stream on the given bytes. Binary mode, so that positions
    // mean the same on every platform.
    std::FILE *Stream(const std::string &bytes) {
        if (fp)
            std::fclose(fp);
        WriteFile(path, bytes);
        fp = std::fopen(path.c_str(), "rb");
        return fp;
    }
    // Copies the characters into a std::string, so that EXPECT_EQ compares text and not the
    // addresses of two char arrays.
    static std::string S(const char *s) { return s; }
};

TEST_F(TaggedText, LookupsByTag) {
    std::FILE *f = Stream("Port=3\nName=abc\nport=4\nSpeed=fast\nEmpty=\n");
    char port[] = "Port=", name[] = "Name=", nam[] = "Nam", missing[] = "Baud=", speed[] = "Speed=",
         empty[] = "Empty=";
    EXPECT_EQ(QV_GetStringItem_long(f, port, 9), 3);
    char val[256];
    EXPECT_EQ(S(QV_GetStringItem(f, name, val)), "abc");
    // A tag is simply the text a line starts with, and the value is whatever follows it: Nam
    // matches Name=abc and leaves e=abc.
    EXPECT_EQ(S(QV_GetStringItem(f, nam, val)), "e=abc");
    std::strcpy(val, "kept");
    // For a missing tag QV_GetStringItem leaves the buffer alone, so a caller can preset a default
    // there; GetStringItem empties it instead.
    EXPECT_EQ(S(QV_GetStringItem(f, missing, val)), "kept");
    EXPECT_EQ(S(GetStringItem(f, missing, val)), "");
    EXPECT_EQ(QV_GetStringItem_long(f, missing, 9), 9);
    // Text that is not a number reads as 0, while a tag with nothing after it gives the default,
    // as if it were absent.
    EXPECT_EQ(QV_GetStringItem_long(f, speed, 9), 0);
    EXPECT_EQ(QV_GetStringItem_long(f, empty, 9), 9);
    EXPECT_EQ(QV_GetStringItem_double(f, missing, 2.5), 2.5);
    EXPECT_EQ(QV_GetStringItem_double(f, port, 2.5), 3.0);
    // Case matters: Port= does not match port=4.
    std::fseek(f, 0, SEEK_END);
    // The stream stands at byte 41, its end, yet Port= on the first line is still found: the
    // look-up begins at the start of the file whatever the position.
    long end = std::ftell(f);
    EXPECT_EQ(QV_GetStringItem_long(f, port, 9), 3);
    EXPECT_EQ(std::ftell(f), end); // the position is put back
}

TEST_F(TaggedText, SectionMarkersStartTheSearch) {
    std::FILE *f = Stream("[A]\nX=1\nOnlyA=a\n[B]\nX=2\nLater=z\n");
    char a[] = "[A]", b[] = "[B]", c[] = "[C]", x[] = "X=", onlyA[] = "OnlyA=", later[] = "Later=";
    EXPECT_EQ(QV_GetSectionItem_long(f, b, x, 0), 2);
    // [C] is nowhere in the file, so the whole file is searched and X=1 comes first.
    EXPECT_EQ(QV_GetSectionItem_long(f, c, x, 0), 1);
    EXPECT_EQ(QV_GetSectionItem_long(f, a, x, 0), 1);
    char val[256] = "none";
    EXPECT_EQ(S(QV_GetSectionItem(f, b, onlyA, val)), "none");
    EXPECT_EQ(S(QV_GetSectionItem(f, a, later, val)), "z"); // runs past the next marker
    EXPECT_EQ(QV_GetSectionItem_double(f, b, x, 0.5), 2.0);
}

TEST_F(TaggedText, LongLinesAreSeenInPiecesAndNeverOverrunTheValue) {
    std::string line = "Tag=" + std::string(600, 'v');
    std::FILE *f = Stream(line + "\nT2=" + std::string(251, 'w') + "Tag=inner\n");
    char tag[] = "Tag=";
    // Eight guard bytes follow the 256 that a value may take; the loop below detects a write past
    // them.
    char val[256 + 8];
    std::memset(val, '#', sizeof val);
    QV_GetStringItem(f, tag, val);
    // A line is read in pieces of at most 255 characters. The first piece is Tag= and 251 v's, so
    // the value stops there although the line holds 600.
    EXPECT_EQ(S(val), std::string(251, 'v'));
    for (std::size_t i = 256; i < sizeof val; ++i)
        EXPECT_EQ(val[i], '#');
    // A piece boundary inside a long line can start a match.
    char t2[] = "v";
    EXPECT_EQ(S(QV_GetStringItem(f, t2, val)), std::string(254, 'v'));
}

TEST_F(TaggedText, GetStringItemModeWalksSuccessiveLines) {
    std::FILE *f = Stream("Item=one\nOther=x\nItem=two\n");
    char item[] = "Item=";
    char val[256];
    EXPECT_EQ(S(GetStringItem_mode(f, item, val, 1)), "one");
    EXPECT_EQ(S(GetStringItem_mode(f, item, val, 1)), "two");
    // Both items are used up and the stream is at its end, byte 26. A walk that finds nothing more
    // must come back to this position.
    long after = std::ftell(f);
    EXPECT_EQ(S(GetStringItem_mode(f, item, val, 1)), "");
    EXPECT_EQ(std::ftell(f), after);
    EXPECT_EQ(S(GetStringItem_mode(f, item, val, 0)), "one");
}

TEST_F(TaggedText, MoveFilePointerFindsTheFirstOccurrence) {
    // The stream stands at start before the call and must stand at position afterwards: just past
    // the match, or back at start when nothing is found. Mode 0 searches from the beginning of the
    // file, mode 1 from start. In aaab the text aab begins at byte 1, so the stream ends at 4; the
    // search has to keep its partial match when the third a arrives.
    struct Case {
        const char *stream;
        const char *text;
        int mode;
        long start;
        int found;
        long position;
    } cases[] = {
        {"aaab", "aab", 0, 0, 1, 4},  {"aaab", "aab", 1, 2, 0, 2},   {"abcabd", "abd", 0, 3, 1, 6},
        {"xyz", "q", 0, 1, 0, 1},     {"xyz", "", 0, 2, 0, 2},       {"ababac", "abac", 0, 0, 1, 6},
        {"hello", "hello!", 0, 0, 0, 0}, {"a\nb[S]c", "[S]", 1, 0, 1, 6},
    };
    for (const Case &c : cases) {
        std::FILE *f = Stream(c.stream);
        std::fseek(f, c.start, SEEK_SET);
        std::string text = c.text;
        EXPECT_EQ(Move_File_Pointer_next_string(f, text.data(), c.mode), c.found) << c.stream << " " << c.text;
        EXPECT_EQ(std::ftell(f), c.position) << c.stream << " " << c.text;
    }
}

TEST_F(TaggedText, CaptureBetweenMarkers) {
    char open[] = "<a>", close[] = "</a>", absent[] = "<b>";
    std::FILE *f = Stream("x<a>hi</a>\nmore");
    char content[100];
    EXPECT_EQ(QV_Capture_String_from_fp(f, open, close, content, 100), 1);
    // The copy takes one byte beyond the end marker, here the line feed, but the stream is left at
    // 10, before that byte.
    EXPECT_EQ(S(content), "<a>hi</a>\n");
    EXPECT_EQ(std::ftell(f), 10);
    std::rewind(f);
    char small[5];
    EXPECT_EQ(QV_Capture_String_from_fp(f, open, close, small, 5), 1);
    // Four characters and the terminator fill the five bytes. The call still returned 1, so the
    // result does not tell that the text was cut.
    EXPECT_EQ(S(small), "<a>h");
    // At the very end the byte after the end marker is simply not there.
    f = Stream("<a>z</a>");
    EXPECT_EQ(QV_Capture_String_from_fp(f, open, close, content, 100), 1);
    EXPECT_EQ(S(content), "<a>z</a>");
    // No start marker: position back, empty content.
    f = Stream("abc<a>def");
    std::fseek(f, 1, SEEK_SET);
    std::strcpy(content, "old");
    EXPECT_EQ(QV_Capture_String_from_fp(f, absent, close, content, 100), 0);
    EXPECT_EQ(S(content), "");
    EXPECT_EQ(std::ftell(f), 1);
    // No end marker: empty content, the stream just after the start marker.
    std::strcpy(content, "old");
    // This search starts at byte 1, where the failed call above left the stream, and <a> covers
    // bytes 3 to 5.
    EXPECT_EQ(QV_Capture_String_from_fp(f, open, close, content, 100), 0);
    EXPECT_EQ(S(content), "");
    EXPECT_EQ(std::ftell(f), 6);
    // A size below 1 writes nothing.
    std::strcpy(content, "old");
    std::rewind(f);
    EXPECT_EQ(QV_Capture_String_from_fp(f, open, close, content, 0), 0);
    EXPECT_EQ(S(content), "old");
    // A size of 1 gives the empty string.
    f = Stream("<a></a>");
    EXPECT_EQ(QV_Capture_String_from_fp(f, open, close, content, 1), 1);
    EXPECT_EQ(S(content), "");
}

TEST_F(TaggedText, DescriptorTableSavesAndLoads) {
    int port = 3;
    double gain = 3.14159265;
    char title[256] = "Test bench";
    // Bound to both Long=, whose type is skipped, and Missing=, which is never written to the
    // file; neither may change it.
    int untouched = 1;
    QV_INIDE table[5];
    char p[] = "Port=", g[] = "Gain : ", t[] = "Title=", u[] = "Long=", m[] = "Missing=";
    QV_Proc_INIDESetting(table, 0, &port, p, QVDE_INT);
    QV_Proc_INIDESetting(table, 1, &gain, g, QVDE_DOUBLE);
    QV_Proc_INIDESetting(table, 2, title, t, QVDE_STRING);
    QV_Proc_INIDESetting(table, 3, &untouched, u, QVDE_LONG); // a code the table skips
    QV_Proc_INIDESetting(table, 4, &untouched, m, QVDE_INT);
    EXPECT_EQ(table[1].DEptr, &gain);
    EXPECT_STREQ(table[1].DEstr, "Gain : ");
    EXPECT_EQ(table[1].DataType, QVDE_DOUBLE);

    std::FILE *out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("[Serial]\n", out);
    // A count of 4 keeps the fifth entry, Missing=, out of the file.
    QV_Proc_in_Save_INI(out, table, 4);
    std::fclose(out);
    EXPECT_EQ(ReadFile(path), "[Serial]\nPort=3\nGain : 3.14159\nTitle=Test bench\n");

    port = 0;
    gain = 0;
    std::strcpy(title, "x");
    untouched = 42;
    fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    std::fseek(fp, 3, SEEK_SET);
    QV_Proc_in_Open_INI(fp, table, 5);
    EXPECT_EQ(std::ftell(fp), 3);
    EXPECT_EQ(port, 3);
    // Saving keeps six significant digits, so 3.14159265 comes back as 3.14159.
    EXPECT_EQ(gain, 3.14159);
    EXPECT_STREQ(title, "Test bench");
    EXPECT_EQ(untouched, 42); // Missing= is absent: the value stays
}

TEST_F(TaggedText, IntegerDescriptorsTruncateTowardZero) {
    struct Case {
        const char *line;
        int value;
    } cases[] = {
        {"N=12.9\n", 12},
        {"N=-3.7\n", -3},
        {"N=1e12\n", 2147483647},
        {"N=-1e12\n", -2147483647 - 1},
        {"N=2147483647.9\n", 2147483647},
        {"N=-2147483648.9\n", -2147483647 - 1},
        {"N=1e999\n", 2147483647}, // read as infinity
        {"N=-1e999\n", -2147483647 - 1},
        // A text read as NaN keeps the value there was; msvcrt reads "nan"
        // as 0, glibc as NaN.
        {"N=nan\n", std::isnan(std::atof("nan")) ? 77 : 0},
        {"N=abc\n", 0},
        {"N=\n", 77},
    };
    for (const Case &c : cases) {
        std::FILE *f = Stream(c.line);
        int n = 77;
        QV_INIDE d[1];
        char tag[] = "N=";
        QV_Proc_INIDESetting(d, 0, &n, tag, QVDE_INT);
        QV_Proc_in_Open_INI(f, d, 1);
        EXPECT_EQ(n, c.value) << c.line;
    }
}

TEST_F(TaggedText, TagsLongerThanTheDescriptorAreCut) {
    QV_INIDE d[1];
    std::string tag(80, 't');
    int v = 0;
    QV_Proc_INIDESetting(d, 0, &v, tag.data(), QVDE_INT);
    // The descriptor holds 49 characters and a terminator, so 31 of the 80 are dropped.
    EXPECT_EQ(std::string(d[0].DEstr), std::string(49, 't'));
}

TEST_F(TaggedText, GarbageStreamsGiveDefinedResults) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>((i * 7919) & 0xFF);
    std::FILE *f = Stream(bytes);
    char tag[] = "\x01", sec[] = "\xFF\xFE";
    char val[256] = "";
    QV_GetSectionItem(f, sec, tag, val);
    EXPECT_LT(std::strlen(val), 256u);
    EXPECT_EQ(std::ftell(f), 0);
    // Byte i is 239 i mod 256: the first 0x01 is byte 15, and 0xFF is always
    // followed by 0xEE, so the end marker 0xFF 0xFE never occurs.
    char content[16];
    std::strcpy(content, "old");
    EXPECT_EQ(QV_Capture_String_from_fp(f, tag, sec, content, 16), 0);
    EXPECT_STREQ(content, "");
    EXPECT_EQ(std::ftell(f), 16);
    // With an end marker that does occur (0xFF 0xEE, bytes 241 and 242) the
    // capture is cut to the 15 bytes that fit.
    char found[] = "\xFF\xEE";
    std::rewind(f);
    EXPECT_EQ(QV_Capture_String_from_fp(f, tag, found, content, 16), 1);
    EXPECT_EQ(S(content), bytes.substr(15, 15));
    EXPECT_EQ(std::ftell(f), 243);
}

} // namespace
} // namespace orrery::test
