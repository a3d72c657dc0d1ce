// SPDX-License-Identifier: MIT
// Tagged text files on caller streams: look-ups, sections, stream searches,
// captures and descriptor tables.
#include "orrery.h"

#include "support.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Runs the tagged text functions mainly over tables of rows that give the input, the expected
// value and often the stream position afterwards. Open writes a file and opens it, Lookup reads
// one tag within a section, and the C helpers hand constant text to functions that take char *.
// The descriptor tests bind the fields of a Host to a table with Describe, save or load through it
// and compare the result. The last test holds the stream search against std::string::find. Open
// does not close an earlier stream, so a test that opens a second file closes fp first.
char *C(std::string &s) { return s.data(); }
// Only for text that the called function reads: writing to a string literal through the result
// would be undefined behaviour.
char *C(const char *s) { return const_cast<char *>(s); }

// 설정 (CP949)
const std::string kKorean = "\xBC\xB3\xC1\xA4";

// A temporary file with the given bytes, open in binary mode so positions
// are byte offsets on every platform.
class TaggedStream : public ModelTest {
  protected:
    FILE *fp = nullptr;
    std::string path;
    // Returns void because ASSERT_NE leaves the function with a plain return. A failure therefore
    // ends Open but not the test that called it.
    void Open(const std::string &bytes, const char *mode = "rb") {
        path = TempPath("tagged.txt");
        WriteFile(path, bytes);
        fp = std::fopen(path.c_str(), mode);
        ASSERT_NE(fp, nullptr);
    }
    void TearDown() override {
        if (fp)
            std::fclose(fp);
        // The path is empty when the test never reached the point of naming a file, and then there
        // is nothing to remove.
        if (!path.empty())
            std::remove(path.c_str());
        ModelTest::TearDown();
    }
    // Returns the value found, or the preset when the look-up left the buffer untouched. The
    // preset must fit in 256 bytes with its terminator. An empty section searches the whole file.
    std::string Lookup(const char *section, const char *tag, const char *preset = "?") {
        std::vector<char> val(256, '#');
        std::strcpy(val.data(), preset);
        EXPECT_EQ(QV_GetSectionItem(fp, C(section), C(tag), val.data()), val.data());
        return val.data();
    }
    std::string Rest() {
        std::string s;
        for (int c; (c = std::fgetc(fp)) != EOF;)
            s += static_cast<char>(c);
        return s;
    }
};

TEST_F(TaggedStream, LookUpsOfTagsAndDefaults) {
    Open("Port=3\nName=abc\nSpeed=fast\nEmpty=\nport=4\nK=" + kKorean + "\n");
    // Byte 5 lies inside the first line, just after Port=. Finding Port= from here shows that the
    // search starts at the beginning, and the odd position makes a missing restore visible.
    std::fseek(fp, 5, SEEK_SET);
    // The numeric columns use 9 and 9.5 as defaults. They are expected for a missing tag and for
    // Empty=, whereas text such as fast reads as 0.
    struct Row {
        const char *tag;
        std::string text; // "?" : val untouched
        long asLong;
        double asDouble;
    };
    const std::vector<Row> rows = {
        {"Port=", "3", 3, 3.0},    {"Name=", "abc", 0, 0.0},  {"Nam", "e=abc", 0, 0.0}, {"Missing=", "?", 9, 9.5},
        {"Speed=", "fast", 0, 0.0}, {"Empty=", "", 9, 9.5},   {"port=", "4", 4, 4.0},   {"K=", kKorean, 0, 0.0},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(Lookup("", r.tag), r.text) << r.tag;
        EXPECT_EQ(QV_GetStringItem_long(fp, C(r.tag), 9), r.asLong) << r.tag;
        EXPECT_DOUBLE_EQ(QV_GetStringItem_double(fp, C(r.tag), 9.5), r.asDouble) << r.tag;
        std::vector<char> val(256);
        std::strcpy(val.data(), "?");
        QV_GetStringItem(fp, C(r.tag), val.data());
        EXPECT_EQ(std::string(val.data()), r.text) << r.tag;
        // The buffer still holds the result of the call before, so for Missing= the stale ? must
        // be cleared, not merely left unwritten.
        GetStringItem(fp, C(r.tag), val.data());
        EXPECT_EQ(std::string(val.data()), r.text == "?" ? "" : r.text) << r.tag;
        EXPECT_EQ(std::ftell(fp), 5) << "every look-up puts the stream back";
    }
}

TEST_F(TaggedStream, Sections) {
    Open("Top=0\n[A]\nX=1\n[B]\nX=2\n[C]\nLate=9\n");
    struct Row {
        const char *section, *tag;
        std::string text;
    };
    // The last two rows show that a section is plain text found anywhere, and that the search goes
    // on right behind it. With section X= the rest of that line is 1, so the tag 1 matches and
    // leaves an empty value. With [A], a line feed and X as the section, the rest is =1, and the
    // tag = gives 1.
    const std::vector<Row> rows = {
        {"[B]", "X=", "2"},  {"[A]", "X=", "1"},    {"[Z]", "X=", "1"}, // absent: the whole file
        {"", "X=", "1"},     {"[B]", "Top=", "?"},  // only before the marker
        {"[A]", "Late=", "9"}, // the search runs past later markers
        {"X=", "1", ""},    {"[A]\nX", "=", "1"},  // after the marker, in the rest of its line
    };
    for (const auto &r : rows)
        EXPECT_EQ(Lookup(r.section, r.tag), r.text) << r.section << " " << r.tag;
    EXPECT_EQ(QV_GetSectionItem_long(fp, C("[B]"), C("X="), 7), 2);
    EXPECT_EQ(QV_GetSectionItem_long(fp, C("[B]"), C("Top="), 7), 7);
    EXPECT_DOUBLE_EQ(QV_GetSectionItem_double(fp, C("[C]"), C("Late="), 0.5), 9.0);
    EXPECT_EQ(std::ftell(fp), 0);
}

TEST_F(TaggedStream, LongLinesAreReadInPiecesAndValuesStayBounded) {
    std::string longValue(600, 'v');
    std::string line = "Long=" + longValue + "\n";
    // A tag placed exactly where the second 255-character piece of a long
    // line begins is found there.
    std::string filler(255, 'f');
    // The line feed ends the v line, so the filler starts a new piece and fills it exactly; Hid=
    // is then the start of the next piece.
    Open(line + filler + "Hid=1\nShort=2\n");
    std::vector<char> val(300, '#');
    // Ends the buffer even if the look-up writes nothing, so that building a string from it stays
    // inside the vector.
    val[299] = '\0';
    QV_GetStringItem(fp, C("Long="), val.data());
    // The first piece of 255 characters is the five of Long= and 250 v's. The terminator goes to
    // val[250], which leaves val[251] as it was.
    EXPECT_EQ(std::string(val.data()), std::string(250, 'v'));
    EXPECT_EQ(val[251], '#') << "nothing past the value's terminator";
    EXPECT_EQ(Lookup("", "Hid="), "1");
    EXPECT_EQ(Lookup("", "Short="), "2");
    // The first piece starts with Long=, so the match is in the second, which is all v's: 255 less
    // the four of the tag leaves 251.
    EXPECT_EQ(Lookup("", "vvvv"), std::string(255, 'v').substr(4));
}

TEST_F(TaggedStream, MalformedFilesGiveDefinedResults) {
    // The length 12 is given because the text has a NUL inside, where a plain literal would end.
    // The file has that NUL, half of a two-byte character before a line feed, a line of 1000 high
    // bytes and no final line feed.
    std::string bytes = std::string("A=1\0junk\nB=\xC7", 12) + "\n" + std::string(1000, '\xFF') + "\nC=3";
    Open(bytes);
    // The value ends at the NUL, so junk is not part of it.
    EXPECT_EQ(Lookup("", "A="), "1");
    EXPECT_EQ(Lookup("", "B="), "\xC7");
    EXPECT_EQ(Lookup("", "C="), "3") << "a last line without line feed";
    EXPECT_EQ(Lookup("", std::string(300, 'x').c_str()), "?") << "a tag longer than a piece never matches";
    EXPECT_EQ(QV_GetStringItem_long(fp, C("A="), 5), 1);
}

TEST_F(TaggedStream, ModeLookUpWalksThroughRepeatedTags) {
    Open("Item=first\nOther=x\nItem=second\nTail=y\n");
    std::vector<char> val(256);
    EXPECT_EQ(std::string(GetStringItem_mode(fp, C("Item="), val.data(), 1)), "first");
    EXPECT_EQ(std::string(GetStringItem_mode(fp, C("Item="), val.data(), 1)), "second");
    long afterSecond = std::ftell(fp);
    // The three lines before this point take 11, 8 and 12 bytes, so the stream stands at the start
    // of Tail=y.
    EXPECT_EQ(afterSecond, 31);
    std::strcpy(val.data(), "stale");
    EXPECT_EQ(std::string(GetStringItem_mode(fp, C("Item="), val.data(), 1)), "");
    EXPECT_EQ(std::ftell(fp), afterSecond);
    EXPECT_EQ(std::string(GetStringItem_mode(fp, C("Item="), val.data(), 0)), "first") << "mode 0 starts over";
}

TEST_F(TaggedStream, MoveFilePointerNextString) {
    Open("aaab\nxyz aab");
    struct Row {
        const char *text;
        int mode;
        long from;
        int found;
        long at;
    };
    // The text is aaab, a line feed and xyz aab, 12 bytes in all. From 0 the first aab ends at 4;
    // from 2 in mode 1 that match is already partly behind the stream, so the second one is found
    // and ends at 12. A line feed is matched like any other byte, and an empty text is never
    // found.
    const std::vector<Row> rows = {
        {"aab", 0, 7, 1, 4},  {"aab", 1, 0, 1, 4},    {"aab", 1, 2, 1, 12}, {"b\nx", 0, 9, 1, 6},
        {"zzz", 0, 3, 0, 3},  {"", 0, 3, 0, 3},       {"aab", 1, 12, 0, 12}, {"aaab\nxyz aab", 0, 5, 1, 12},
        {"abab", 0, 2, 0, 2},
    };
    for (const auto &r : rows) {
        std::fseek(fp, r.from, SEEK_SET);
        EXPECT_EQ(Move_File_Pointer_next_string(fp, C(r.text), r.mode), r.found) << r.text << " from " << r.from;
        EXPECT_EQ(std::ftell(fp), r.at) << r.text << " from " << r.from;
    }
}

TEST_F(TaggedStream, OverlappingCandidatesAreFound) {
    Open("abababcabababd");
    // After abab the next character is a, not d, but the aba just read already begins another
    // candidate. A search that dropped it and went on would miss the match at bytes 9 to 13.
    EXPECT_EQ(Move_File_Pointer_next_string(fp, C("ababd"), 0), 1);
    EXPECT_EQ(std::ftell(fp), 14);
    EXPECT_EQ(Move_File_Pointer_next_string(fp, C("aaa"), 0), 0);
    EXPECT_EQ(std::ftell(fp), 14);
}

TEST_F(TaggedStream, Capture) {
    Open("x<a>hi</a>\nmore <a>2</a>");
    struct Row {
        long from;
        const char *start, *end;
        int max;
        int result;
        std::string content;
        long at;
    };
    // The search begins at the row's from: from 3 the first <a> has already been entered, so the
    // second pair at 16 is captured. The position after a success does not depend on max, as the
    // first three rows all end at 10 with less and less text copied.
    const std::vector<Row> rows = {
        {0, "<a>", "</a>", 100, 1, "<a>hi</a>\n", 10},
        {0, "<a>", "</a>", 5, 1, "<a>h", 10},
        {0, "<a>", "</a>", 1, 1, "", 10},
        {3, "<a>", "</a>", 100, 1, "<a>2</a>", 24}, // the stream ends before the extra byte
        {0, "<b>", "</a>", 100, 0, "", 0},
        {0, "<a>", "</b>", 100, 0, "", 4}, // stays just after the start marker
        {0, "", "</a>", 100, 0, "", 0},
    };
    for (const auto &r : rows) {
        std::fseek(fp, r.from, SEEK_SET);
        std::vector<char> content(128, '#');
        EXPECT_EQ(QV_Capture_String_from_fp(fp, C(r.start), C(r.end), content.data(), r.max), r.result)
            << r.start << r.end << r.max;
        EXPECT_EQ(std::string(content.data()), r.content) << r.start << r.end << r.max;
        EXPECT_EQ(std::ftell(fp), r.at) << r.start << r.end << r.max;
    }
}

TEST_F(TaggedStream, CaptureWithoutRoomWritesNothing) {
    Open("<a>x</a>");
    // A single byte is enough to show that not even a terminator is written when the size is 0.
    char content = '#';
    EXPECT_EQ(QV_Capture_String_from_fp(fp, C("<a>"), C("</a>"), &content, 0), 0);
    EXPECT_EQ(content, '#');
    EXPECT_EQ(std::ftell(fp), 0);
}

// ---------------------------------------------------------------------------
// Descriptor tables

struct Host {
    int port = 3;
    double gain = 3.14159265;
    // A descriptor is given no buffer size, so the field has the 256 bytes that these tests allow
    // for a value.
    char name[256] = "bench";
    double unused = 1.0;
    int count = -12;
};

// Needs room for five descriptors. They keep the addresses of the fields, so h must outlive their
// use, and another Host needs a new call before the table is used for it.
void Describe(QV_INIDE *d, Host &h) {
    QV_Proc_INIDESetting(d, 0, &h.port, C("Port="), QVDE_INT);
    QV_Proc_INIDESetting(d, 1, &h.gain, C("Gain : "), QVDE_DOUBLE);
    QV_Proc_INIDESetting(d, 2, h.name, C("Name="), QVDE_STRING);
    QV_Proc_INIDESetting(d, 3, &h.unused, C("Float="), QVDE_FLOAT); // not a code the tables handle
    QV_Proc_INIDESetting(d, 4, &h.count, C("Count="), QVDE_INT);
}

TEST_F(TaggedStream, DescriptorSettingKeepsTheTagInItsFiftyBytes) {
    QV_INIDE d[2];
    // The pattern makes an untouched four-byte DataType read as 0x55555555.
    std::memset(d, 0x55, sizeof d);
    int v = 0;
    // There is room for 49 bytes and a terminator. After 48 t's only the first half of the
    // character would fit, so the whole character is dropped; after 47 t's, further down, it fits
    // exactly.
    std::string tag = std::string(48, 't') + kKorean; // the Korean character would straddle byte 49
    QV_Proc_INIDESetting(d, 1, &v, C(tag), QVDE_INT);
    EXPECT_EQ(d[1].DEptr, &v);
    EXPECT_EQ(d[1].DataType, QVDE_INT);
    EXPECT_EQ(std::string(d[1].DEstr), std::string(48, 't'));
    EXPECT_EQ(d[0].DataType, 0x55555555) << "only the given descriptor is written";
    std::string shortTag = std::string(47, 't') + kKorean;
    QV_Proc_INIDESetting(d, 1, &v, C(shortTag), QVDE_INT);
    EXPECT_EQ(std::string(d[1].DEstr), std::string(47, 't') + kKorean.substr(0, 2));
}

TEST_F(TaggedStream, SaveWritesTheExactLines) {
    Host h;
    std::strcpy(h.name, ("Test bench " + kKorean).c_str());
    QV_INIDE d[5];
    Describe(d, h);
    path = TempPath("tagged.txt");
    fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    std::fputs("[Serial]\n", fp);
    QV_Proc_in_Save_INI(fp, d, 5);
    std::fclose(fp);
    // Cleared because the stream is already closed, and TearDown would otherwise close it again.
    // The close has to come before ReadFile so that buffered output reaches the file.
    fp = nullptr;
    EXPECT_EQ(ReadFile(path), "[Serial]\nPort=3\nGain : 3.14159\nName=Test bench " + kKorean + "\nCount=-12\n");
}

TEST_F(TaggedStream, OpenReadsBackAndKeepsDefaultsForMissingTags) {
    // The lines are in another order than the table, so a load cannot depend on reading entries
    // one after another.
    Open("Gain : 2.5e-3\nPort=12.9\nName=" + kKorean + " x\nCount=-3.7\nrest");
    std::fseek(fp, 7, SEEK_SET);
    Host h;
    QV_INIDE d[5];
    Describe(d, h);
    QV_Proc_in_Open_INI(fp, d, 5);
    EXPECT_EQ(h.port, 12);
    EXPECT_DOUBLE_EQ(h.gain, 2.5e-3);
    EXPECT_EQ(std::string(h.name), kKorean + " x");
    EXPECT_EQ(h.count, -3);
    EXPECT_EQ(h.unused, 1.0);
    EXPECT_EQ(std::ftell(fp), 7) << "the position is the same afterwards";

    // Closed here because Open overwrites fp without closing it.
    std::fclose(fp);
    Open("Other=1\nPort=99999999999\nCount=-1e300\n");
    Host keep;
    Describe(d, keep);
    QV_Proc_in_Open_INI(fp, d, 5);
    EXPECT_EQ(keep.port, 2147483647) << "saturates rather than overflow";
    // Written as a subtraction because 2147483648 does not fit in an int literal.
    EXPECT_EQ(keep.count, -2147483647 - 1);
    EXPECT_DOUBLE_EQ(keep.gain, 3.14159265);
    EXPECT_EQ(std::string(keep.name), "bench");
}

TEST_F(TaggedStream, SaveThenOpenInTextModeRoundTrips) {
    Host saved;
    saved.port = 4711;
    saved.gain = -0.125;
    std::strcpy(saved.name, "COM3 : 9600");
    saved.count = 0;
    QV_INIDE d[5];
    Describe(d, saved);
    path = TempPath("tagged.txt");
    fp = std::fopen(path.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    QV_Proc_in_Save_INI(fp, d, 5);
    std::fclose(fp);

    Host loaded;
    // Presets that differ from the saved values. Without them a count that was never loaded could
    // not be told from the saved 0.
    loaded.port = loaded.count = 77;
    Describe(d, loaded);
    fp = std::fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    QV_Proc_in_Open_INI(fp, d, 5);
    EXPECT_EQ(loaded.port, 4711);
    EXPECT_DOUBLE_EQ(loaded.gain, -0.125);
    EXPECT_EQ(std::string(loaded.name), "COM3 : 9600");
    EXPECT_EQ(loaded.count, 0);
}

} // namespace
} // namespace orrery::test

namespace orrery::test {
namespace {

// The stream search against std::string::find on random texts over a small
// alphabet, where partial matches and overlaps are common.
TEST_F(TaggedStream, StreamSearchAgreesWithAPlainSearchOnRandomTexts) {
    // The fixed seed makes the rounds the same in each run, so a reported round number can be
    // reproduced.
    std::mt19937 rng(20261216);
    auto random = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += "ab\n"[rng() % 3];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text = random(rng() % 200);
        // At least one character, because the two searches differ on an empty text: find succeeds
        // at once, while the stream search reports 0.
        std::string needle = random(1 + rng() % 6);
        // The upper end is included, so the stream may also start at the end of the text.
        long from = text.empty() ? 0 : static_cast<long>(rng() % (text.size() + 1));
        if (fp)
            std::fclose(fp);
        Open(text);
        std::fseek(fp, from, SEEK_SET);
        int mode = static_cast<int>(rng() % 2);
        // Mode 0 ignores the stream position, so the plain search starts at 0; mode 1 starts at
        // from.
        std::size_t at = text.find(needle, mode == 0 ? 0 : static_cast<std::size_t>(from));
        int found = Move_File_Pointer_next_string(fp, C(needle), mode);
        ASSERT_EQ(found, at != std::string::npos ? 1 : 0) << round;
        ASSERT_EQ(std::ftell(fp), found ? static_cast<long>(at + needle.size()) : from) << round;
    }
}

} // namespace
} // namespace orrery::test
