// SPDX-License-Identifier: MIT
// Two-byte text files: unit reading and writing, widening, and the region
// replacement on units.
#ifdef _WIN32
#include <windows.h> // GetACP; before the run-time header
#endif

#include "orrery.h"

#include "strings/replace.h"
#include "support.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Checks text stored as 16-bit units, low byte first, by writing exact bytes to a temporary file,
// running one call and comparing the resulting file byte for byte. The helpers build such bytes
// and adapt strings to the char pointers the calls take. Fixed cases come first, then random ones
// are held against a plain in-memory scan. File names contain the test name, and the fixture
// clears pending faults before and after a test.
class StringsWideFiles : public ModelTest {};

// Appending char by char keeps zero bytes, which would end a plain C string literal early.
std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

// Shifts fix the order whatever the host's byte order: 0xD55C becomes 5C D5.
std::string UnitsToBytes(const std::vector<std::uint16_t> &units) {
    std::string s;
    for (std::uint16_t u : units) {
        s += static_cast<char>(u & 0xFF);
        s += static_cast<char>(u >> 8);
    }
    return s;
}

// Pass ASCII only: where char is signed, a byte from 0x80 up would be sign-extended to a unit such
// as 0xFFE9.
std::string Ascii16(const std::string &ascii) {
    std::vector<std::uint16_t> units(ascii.begin(), ascii.end());
    return UnitsToBytes(units);
}

int ReplaceW(const std::string &in, const char *start, const char *end, const char *repl, const std::string &out,
             int mode) {
    // The call takes non-const char pointers, so it gets copies. For an empty string, &s[0] points
    // at its terminator and is a valid empty C string.
    std::string i = in, o = out, s = start, e = end, r = repl;
    return QV_ReplaceString_in_File_w(&i[0], &s[0], &e[0], &r[0], &o[0], static_cast<unsigned char>(mode));
}

// A byte-order mark, then A<a>x</a>B.
const std::string kMarked = Bytes({0xFF, 0xFE, 0x41, 0x00, 0x3C, 0x00, 0x61, 0x00, 0x3E, 0x00, 0x78, 0x00, 0x3C,
                                   0x00, 0x2F, 0x00, 0x61, 0x00, 0x3E, 0x00, 0x42, 0x00});

TEST_F(StringsWideFiles, ReplacesARegionBehindAByteOrderMark) {
    std::string in = TempPath("in"), out = TempPath("out");
    WriteFile(in, kMarked);
    EXPECT_EQ(ReplaceW(in, "<a>", "</a>", "yy", out, 0), 1);
    EXPECT_EQ(ReadFile(out), Bytes({0xFF, 0xFE, 0x41, 0x00, 0x79, 0x00, 0x79, 0x00, 0x42, 0x00}));
    // Mode 3 sets both bits: 2 keeps the start marker and 1 the end marker, where mode 0 above
    // drops them with the text between.
    EXPECT_EQ(ReplaceW(in, "<a>", "</a>", "yy", out, 3), 1);
    EXPECT_EQ(ReadFile(out), Bytes({0xFF, 0xFE, 0x41, 0x00}) + Ascii16("<a>yy</a>B"));
}

TEST_F(StringsWideFiles, AbsentMarkersCopyTheInput) {
    std::string in = TempPath("in"), out = TempPath("out");
    WriteFile(in, kMarked);
    EXPECT_EQ(ReplaceW(in, "<b>", "</b>", "yy", out, 0), 0);
    EXPECT_EQ(ReadFile(out), kMarked);
    // An empty start marker matches nowhere, so this is a plain copy with result 0.
    EXPECT_EQ(ReplaceW(in, "", "", "yy", out, 0), 0);
    EXPECT_EQ(ReadFile(out), kMarked);
}

TEST_F(StringsWideFiles, TheLastOddByteAndTheUnitFFFFEndTheCopy) {
    std::string in = TempPath("in"), out = TempPath("out");
    struct Case {
        std::string in, out;
    } cases[] = {
        {Bytes({0x41, 0x00, 0x42, 0x00, 0x43}), Bytes({0x41, 0x00, 0x42, 0x00})},
        {Bytes({0x41}), ""},
        {Bytes({0x41, 0x00, 0xFF, 0xFF, 0x42, 0x00}), Bytes({0x41, 0x00})},
        {Bytes({0x41, 0x00, 0xFE, 0xFF, 0xFF, 0xFE}), Bytes({0x41, 0x00, 0xFE, 0xFF, 0xFF, 0xFE})},
    };
    // The last case holds the units 0x0041, 0xFFFE and 0xFEFF. Its two neighbouring FF bytes
    // belong to different units, so the copy must not stop there.
    for (auto &c : cases) {
        WriteFile(in, c.in);
        EXPECT_EQ(ReplaceW(in, "<a>", "</a>", "R", out, 0), 0);
        EXPECT_EQ(ReadFile(out), c.out);
    }
}

// Bytes FF FF across two units are text, however long the run of such units;
// a unit 0xFFFF ends the copy wherever it stands.
TEST_F(StringsWideFiles, OnlyAWholeUnitFFFFEndsALongCopy) {
    std::string in = TempPath("in"), out = TempPath("out");
    std::vector<std::uint16_t> units;
    for (int i = 0; i < 100; ++i) {
        // One round of four units starts with the bytes 0C FF FF 0C, which puts FF FF at an odd
        // offset, across two units.
        units.push_back(0xFF0C); // bytes 0C FF
        units.push_back(0x0CFF); // bytes FF 0C
        units.push_back(i % 3 ? 0x0041 : 0x00FF);
        units.push_back(0xFF41);
    }
    const std::string text = UnitsToBytes(units);
    // Six bytes hold three units while the pattern repeats every four, so block edges fall at
    // changing places in it; 64 bytes hold exactly eight rounds.
    for (std::size_t block : {std::size_t(6), std::size_t(64), kReplaceBlockBytes}) {
        WriteFile(in, text);
        EXPECT_EQ(ResultOf(ReplaceRegionInFile(in.c_str(), "<a>", "</a>", "R", out.c_str(), 0, FileUnits::kUtf16,
                                               block),
                           kRegionResults),
                  0);
        EXPECT_EQ(ReadFile(out), text) << block;
        // Forty positions cover ten rounds, so the stop replaces each of the four kinds of unit.
        // With stop 0 the output is an empty file.
        for (std::size_t stop = 0; stop < 40; ++stop) {
            std::vector<std::uint16_t> cut = units;
            cut[stop] = 0xFFFF;
            WriteFile(in, UnitsToBytes(cut));
            ReplaceRegionInFile(in.c_str(), "<a>", "</a>", "R", out.c_str(), 0, FileUnits::kUtf16, block);
            // A unit index is half a byte offset: with stop 3, the first 6 bytes remain.
            EXPECT_EQ(ReadFile(out), text.substr(0, 2 * stop)) << block << " " << stop;
        }
    }
}

TEST_F(StringsWideFiles, UnitReadingAndWriting) {
    std::string path = TempPath("units");
    WriteFile(path, Bytes({0x41, 0x00, 0x5C, 0xD5, 0xFF, 0xFF, 0x42, 0x00, 0x07}));
    FILE *fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(QV_fgetc_w(fp), 0x41);
    // The cast compares the 16 bits alone; as a signed short, 0xD55C would be -10916.
    EXPECT_EQ(static_cast<unsigned short>(QV_fgetc_w(fp)), 0xD55C);
    EXPECT_EQ(QV_fgetc_w(fp), -1); // the unit 0xFFFF
    // Reading goes on behind the unit 0xFFFF, so a result of -1 does not by itself prove the end
    // of the file.
    EXPECT_EQ(QV_fgetc_w(fp), 0x42);
    EXPECT_EQ(QV_fgetc_w(fp), -1); // a lone last byte
    EXPECT_EQ(QV_fgetc_w(fp), -1);
    std::fclose(fp);

    fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(QV_fputc_w(0x0041, fp), 0x0041);
    EXPECT_EQ(QV_fputc_w(static_cast<short>(0xD55C), fp), static_cast<short>(0xD55C));
    // Here -1 is the unit just written, as the bytes FF FF below show, so this return value does
    // not by itself mean a failure.
    EXPECT_EQ(QV_fputc_w(-1, fp), -1);
    std::fclose(fp);
    EXPECT_EQ(ReadFile(path), Bytes({0x41, 0x00, 0x5C, 0xD5, 0xFF, 0xFF}));
}

// Bytes are sign-extended and not converted from a code page: E9 becomes 0xFFE9, while 7F stays
// 0x007F. A zero unit ends the result.
TEST_F(StringsWideFiles, WideningCopyIsByteByByte) {
    struct Case {
        std::string src;
        std::vector<std::uint16_t> units;
    } cases[] = {
        {Bytes({0x41, 0xE9}), {0x0041, 0xFFE9, 0x0000}},
        {"", {0x0000}},
        {Bytes({0x7F, 0x80, 0xFF}), {0x007F, 0xFF80, 0xFFFF, 0x0000}},
    };
    for (auto &c : cases) {
        // Two spare units filled with 0x5555 follow the expected text, so a write just past the
        // terminator shows up.
        std::vector<short> target(c.units.size() + 2, 0x5555);
        std::string src = c.src;
        QV_strcpy_w_Temp(target.data(), &src[0]);
        for (std::size_t i = 0; i < c.units.size(); ++i)
            EXPECT_EQ(static_cast<std::uint16_t>(target[i]), c.units[i]) << i;
        EXPECT_EQ(target[c.units.size()], 0x5555); // nothing past the terminator
    }
}

std::string PutsToFile(const std::string &path, const std::string &text) {
    FILE *fp = std::fopen(path.c_str(), "wb");
    std::string t = text;
    QV_fputs_w_Temp(&t[0], fp);
    // The stream must be closed before the file is read back, since buffered bytes may not have
    // reached it yet.
    std::fclose(fp);
    return ReadFile(path);
}

TEST_F(StringsWideFiles, NarrowTextIsConvertedWithoutTerminator) {
    std::string path = TempPath("puts");
    EXPECT_EQ(PutsToFile(path, "AB"), Bytes({0x41, 0x00, 0x42, 0x00}));
    EXPECT_EQ(PutsToFile(path, ""), "");
}

TEST_F(StringsWideFiles, CodePageTextGivesTheSameUnitsOnEveryTarget) {
#ifdef _WIN32
    // The DLL converts from the system code page, which under wine follows
    // the locale of the environment.
    ASSERT_EQ(GetACP(), 949u) << "the Korean code page is needed: run the tests with LC_ALL=ko_KR.UTF-8";
#endif
    // 한글 가나다 똠방각하 ABC, in CP949 (똠 from the extended range).
    const std::string cp949 = "\xC7\xD1\xB1\xDB \xB0\xA1\xB3\xAA\xB4\xD9 \x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF ABC";
    // Confirms the sample bytes themselves first, so that a failure further down points at the
    // writing and not at the sample.
    EXPECT_EQ(rt::Cp949ToUtf8(cp949), u8"한글 가나다 똠방각하 ABC");
    // The 24 bytes of text give 15 units, because a two-byte Korean character becomes one unit: C7
    // D1 turns into 0xD55C, stored as 5C D5.
    const std::vector<std::uint16_t> expect = {0xD55C, 0xAE00, 0x0020, 0xAC00, 0xB098, 0xB2E4, 0x0020, 0xB620,
                                               0xBC29, 0xAC01, 0xD558, 0x0020, 0x0041, 0x0042, 0x0043};
    std::string path = TempPath("korean");
    EXPECT_EQ(PutsToFile(path, cp949), UnitsToBytes(expect));

    // And as the replacement of a region.
    std::string in = TempPath("in"), out = TempPath("out");
    WriteFile(in, Ascii16("[<r>old</r>]"));
    std::string s = "<r>", e = "</r>", r = cp949, i = in, o = out;
    EXPECT_EQ(QV_ReplaceString_in_File_w(&i[0], &s[0], &e[0], &r[0], &o[0], 0), 1);
    EXPECT_EQ(ReadFile(out), Ascii16("[") + UnitsToBytes(expect) + Ascii16("]"));
}

// The limit counts units after conversion, not input bytes. 1023 letters and one Korean character
// take 1025 bytes but exactly 1024 units, so the character stays whole and BBB is dropped.
TEST_F(StringsWideFiles, AtMost1024UnitsPerText) {
    std::string path = TempPath("long");
    EXPECT_EQ(PutsToFile(path, std::string(1024, 'A')), Ascii16(std::string(1024, 'A')));
    EXPECT_EQ(PutsToFile(path, std::string(1500, 'A')), Ascii16(std::string(1024, 'A')));
    // 1023 ASCII units and then 한, two bytes and one unit.
    EXPECT_EQ(PutsToFile(path, std::string(1023, 'A') + "\xC7\xD1" + "BBB"),
              Ascii16(std::string(1023, 'A')) + Bytes({0x5C, 0xD5}));

    std::string in = TempPath("in"), out = TempPath("out");
    WriteFile(in, Ascii16("x<a>y</a>z"));
    // The limit cuts the replacement alone; the file's text on both sides of the region is still
    // copied.
    EXPECT_EQ(ReplaceW(in, "<a>", "</a>", std::string(2000, 'R').c_str(), out, 0), 1);
    EXPECT_EQ(ReadFile(out), Ascii16("x" + std::string(1024, 'R') + "z"));
}

TEST_F(StringsWideFiles, OpenFailuresAndTheSameFile) {
    std::string in = TempPath("in"), out = TempPath("out");
    // Files left by an earlier run would hide both the open failure and an output created by
    // mistake.
    std::remove(in.c_str());
    std::remove(out.c_str());
    EXPECT_EQ(ReplaceW(in, "<a>", "</a>", "R", out, 0), -1);
    EXPECT_EQ(rt::GetFileAttrs(out), -1);
    WriteFile(in, kMarked);
    // The input now exists but the output's directory does not, which gives -2 where an unreadable
    // input gives -1.
    EXPECT_EQ(ReplaceW(in, "<a>", "</a>", "R", rt::MakePathname(TempPath("no_dir"), "out"), 0), -2);

    // Input and output are one path, so the text must be read before the file is overwritten.
    EXPECT_EQ(ReplaceW(in, "<a>", "</a>", "yy", in, 0), 1);
    EXPECT_EQ(ReadFile(in), Bytes({0xFF, 0xFE, 0x41, 0x00, 0x79, 0x00, 0x79, 0x00, 0x42, 0x00}));
}

// Copied to another file, such inputs lose what follows a unit 0xFFFF, a last odd byte or an open
// region. In place, a result of 0 must leave the file as it was.
TEST_F(StringsWideFiles, InPlaceNothingReplacedKeepsEveryByte) {
    std::string path = TempPath("same");
    const std::string cases[] = {
        Bytes({0x41, 0x00, 0x42, 0x00, 0x43}),                         // a last odd byte
        Bytes({0x41, 0x00, 0xFF, 0xFF, 0x42, 0x00}),                   // a unit 0xFFFF
        Ascii16("x<a>open") + Bytes({0xFF, 0xFF}) + Ascii16("</a>y"), // the region runs past 0xFFFF
        Ascii16("x<a>no end marker"),
        kMarked + Bytes({0x00}),
    };
    for (const std::string &c : cases) {
        WriteFile(path, c);
        EXPECT_EQ(ReplaceW(path, "<b>", "</b>", "R", path, 0), 0);
        EXPECT_EQ(ReadFile(path), c);
        // Only the last case has a complete region before any stop. In the third, the unit 0xFFFF
        // ends the scan before the end marker is reached, so nothing counts as replaced.
        EXPECT_EQ(ReplaceW(path, "<a>", "</a>", "R", path, 0), c == cases[4] ? 1 : 0);
        if (c != cases[4]) {
            EXPECT_EQ(ReadFile(path), c);
        }
    }
}

TEST_F(StringsWideFiles, AReadErrorOrADirectoryFailsAndTouchesNothing) {
    std::string path = TempPath("same"), out = TempPath("out"), dir = TempPath("dir");
    const std::string original = kMarked + Ascii16(std::string(1000, 'z'));
    // The file has 22 + 2000 bytes and the region ends at byte 20, inside the third block of 8.
    // With one block per read, the failures fall both before and after the match.
    for (int nth = 1; nth <= 6; ++nth) {
        WriteFile(path, original);
        rt::FailFileOpAfter(rt::FileOp::kRead, nth);
        EXPECT_EQ(ReplaceRegionInFile(path.c_str(), "<a>", "</a>", "R", path.c_str(), 0, FileUnits::kUtf16, 8),
                  Status::kCannotRead)
            << nth;
        EXPECT_EQ(ReadFile(path) == original, true) << nth;
        rt::FailFileOpAfter(rt::FileOp::kRead, nth);
        EXPECT_EQ(ReplaceRegionInFile(path.c_str(), "<a>", "</a>", "R", out.c_str(), 0, FileUnits::kUtf16, 8),
                  Status::kCannotRead)
            << nth;
    }
    // Clears any fault still armed, so that it cannot hit the directory check below.
    rt::ResetFaultSeams();
    rt::MakeDir(dir);
    WriteFile(out, "keep me");
    // A directory counts as an unreadable input, and the existing output must survive the refusal.
    EXPECT_EQ(ReplaceW(dir, "<a>", "</a>", "R", out, 0), -1);
    EXPECT_EQ(ReadFile(out), "keep me");
    rt::RemoveDir(dir);
}

// The unit scan, one unit at a time, on the units the unit reader would
// deliver (up to a last odd byte or a unit 0xFFFF).
int ReferenceW(const std::string &bytes, const std::string &start, const std::string &end, const std::string &repl,
               int mode, std::string *out) {
    std::vector<std::uint16_t> in;
    // Testing i + 1 drops a last odd byte and also holds for empty input, where size() - 1 would
    // wrap around.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Without the unsigned casts a low byte such as 0x80 could be sign-extended and overwrite
        // the high byte.
        std::uint16_t u = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (u == 0xFFFF)
            break;
        in.push_back(u);
    }
    // True when the whole marker stands at unit i. An empty marker never matches, and one that
    // would run past the end is refused before any unit is read.
    auto at = [&](std::size_t i, const std::string &m) {
        if (m.empty() || i + m.size() > in.size())
            return false;
        for (std::size_t k = 0; k < m.size(); ++k)
            if (in[i + k] != static_cast<unsigned char>(m[k]))
                return false;
        return true;
    };
    std::vector<std::uint16_t> o;
    auto text = [&](const std::string &t) { o.insert(o.end(), t.begin(), t.end()); };
    int result = 0;
    std::size_t i = 0;
    // Text before the first start marker is copied as it is; without a marker this copies
    // everything and the result stays 0.
    while (i < in.size() && !at(i, start))
        o.push_back(in[i++]);
    if (i < in.size()) {
        i += start.size();
        if (mode & 2)
            text(start);
        std::size_t j = i;
        // With an empty end marker j stays right behind the start marker, so the replacement is
        // inserted there and nothing is removed: x<a>y with R in mode 0 gives xRy.
        if (!end.empty())
            while (j < in.size() && !at(j, end))
                ++j;
        // If the end marker is not found, the rest is dropped and the result is 0: x<a>open gives
        // x, or x<a> when mode has bit 2.
        if (j < in.size() || end.empty()) {
            text(repl);
            if (!end.empty() && (mode & 1))
                text(end);
            result = 1;
            // The remainder is copied without another search, so at most one region is replaced.
            for (std::size_t k = j + end.size(); k < in.size(); ++k)
                o.push_back(in[k]);
        }
    }
    *out = UnitsToBytes(o);
    return result;
}

TEST_F(StringsWideFiles, StreamingMatchesAUnitByUnitReference) {
    std::string in = TempPath("in"), out = TempPath("out");
    const char *alphabet = "<ab/>";
    for (unsigned seed = 1; seed <= kFileSeeds; ++seed) {
        std::mt19937 rng(seed);
        // Both bounds are included. The standard leaves this distribution's algorithm open, so a
        // seed may give another case with a different standard library.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto text = [&](int max) {
            std::string s;
            for (int k = pick(0, max); k > 0; --k)
                s += alphabet[pick(0, 4)];
            return s;
        };
        // Five letters and lengths from 0 to 5 make empty, overlapping and half-matching markers
        // frequent.
        std::string start = text(5), end = text(5), repl = text(4);
        std::string bytes;
        for (int k = pick(0, 12); k > 0; --k) {
            switch (pick(0, 5)) {
            case 0: bytes += Ascii16(start); break;
            case 1: bytes += Ascii16(end); break;
            case 2: bytes += Ascii16(start.substr(0, start.size() / 2)); break;
            // The bytes 00 3C 3C 00 hold the value of '<' first as a high byte, which is no match,
            // and then as a real unit.
            case 3: bytes += UnitsToBytes({static_cast<std::uint16_t>(pick(0, 0xFFFF)), 0x3C00, 0x003C}); break;
            default: bytes += Ascii16(text(6));
            }
        }
        // One case in ten gets a stop unit followed by a letter that must not be copied.
        if (pick(0, 9) == 0)
            bytes += Bytes({0xFF, 0xFF, 0x41, 0x00});
        if (pick(0, 3) == 0)
            bytes += "\x3C";
        int mode = pick(0, 3);
        // Blocks from 1 to 15 include odd sizes and sizes below one unit, so units and markers get
        // split between reads.
        std::size_t block = static_cast<std::size_t>(pick(1, 15));
        std::string expect;
        int expectResult = ReferenceW(bytes, start, end, repl, mode, &expect);
        // Removing both files keeps the previous seed's output from passing for this one's.
        std::remove(in.c_str());
        std::remove(out.c_str());
        WriteFile(in, bytes);
        int result = ResultOf(ReplaceRegionInFile(in.c_str(), start.c_str(), end.c_str(), repl.c_str(), out.c_str(),
                                                  static_cast<unsigned char>(mode), FileUnits::kUtf16, block),
                              kRegionResults);
        ASSERT_EQ(result, expectResult) << "seed " << seed;
        ASSERT_EQ(ReadFile(out), expect) << "seed " << seed << " block " << block;
    }
}

} // namespace
} // namespace orrery::test
