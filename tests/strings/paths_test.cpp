// SPDX-License-Identifier: MIT
// Backslash path strings.
#include "orrery.h"

#include "support.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Its parts are 3 + 5 + 8 + 5 + 10 = 31 bytes, and the Reduce tests below build their expected
// lengths on that sum.
const char kPath[] = "C:\\Data\\Measure\\2006\\result.txt"; // 31 bytes

struct Out {
    // Larger than the longest path used with it here, 260 bytes, so a result that should have been
    // refused still lands inside the array and shows up as a failed comparison.
    char buf[600];
    // std::string::copy adds no terminator, so the byte behind the 17 copied ones is set by hand.
    // The old text makes a function that leaves its output untouched fail where "" is expected.
    Out() { std::string("previous contents").copy(buf, 17), buf[17] = '\0'; }
};

// Ties the escaped bytes used in the tables below to readable text, so a mistyped escape fails
// here and is not taken for a path error.
TEST(StringsPaths, KoreanSamplesDecode) {
    EXPECT_EQ(rt::Cp949ToUtf8("C:\\\xB5\xA5\xC0\xCC\xC5\xCD\\\xB0\xE1\xB0\xFA.txt"), u8"C:\\데이터\\결과.txt");
}

TEST(StringsPaths, DirectoryParts) {
    struct Case {
        const char *path, *getPath, *dir, *dir2Mode0, *dir2Mode1;
    } cases[] = {
        {kPath, "C:\\Data\\Measure\\2006", "C:\\Data\\Measure\\2006\\", "C:\\Data\\Measure\\2006",
         "C:\\Data\\Measure\\2006\\"},
        {"C:\\file.txt", "C:", "C:\\", "C:", "C:\\"},
        {"file.txt", "file.txt", "", "", ""},
        {"", "", "", "", ""},
        {"\\\\server\\\\x", "\\\\server\\", "\\\\server\\\\", "\\\\server", "\\\\server\\\\"},
        {"C:\\\xB5\xA5\xC0\xCC\xC5\xCD\\a.txt", "C:\\\xB5\xA5\xC0\xCC\xC5\xCD", "C:\\\xB5\xA5\xC0\xCC\xC5\xCD\\",
         "C:\\\xB5\xA5\xC0\xCC\xC5\xCD", "C:\\\xB5\xA5\xC0\xCC\xC5\xCD\\"}, // C:\데이터\a.txt
    };
    for (auto &c : cases) {
        // The functions take char *, so each case works on a writable copy; for the empty path
        // &p[0] points at the terminator.
        std::string p = c.path;
        Out o;
        QV_Get_Path(&p[0], o.buf);
        EXPECT_STREQ(o.buf, c.getPath) << c.path;
        QV_GetDirectoryName_Only(&p[0], o.buf);
        EXPECT_STREQ(o.buf, c.dir) << c.path;
        QV_GetDirectoryName_Only2(&p[0], o.buf, 0);
        EXPECT_STREQ(o.buf, c.dir2Mode0) << c.path;
        QV_GetDirectoryName_Only2(&p[0], o.buf, 1);
        EXPECT_STREQ(o.buf, c.dir2Mode1) << c.path;
    }
}

TEST(StringsPaths, FileNames) {
    struct Case {
        const char *path, *name;
    } cases[] = {
        {kPath, "result.txt"}, {"file.txt", "file.txt"}, {"C:\\dir\\", ""}, {"", ""},
        {"C:\\\xB5\xA5\xC0\xCC\xC5\xCD\\\xB0\xE1\xB0\xFA.txt", "\xB0\xE1\xB0\xFA.txt"}, // C:\데이터\결과.txt
    };
    for (auto &c : cases) {
        std::string p = c.path;
        Out o;
        EXPECT_EQ(QV_Extract_Filename_only(&p[0], o.buf), o.buf);
        EXPECT_STREQ(o.buf, c.name);
        Extract_Filename_only(&p[0], o.buf);
        EXPECT_STREQ(o.buf, c.name);
        // Writing through the pointer leaves p.size() as it was, so the next check reads up to the
        // first NUL by way of c_str().
        Extract_Filename_only(&p[0], &p[0]); // in place
        EXPECT_EQ(p.c_str(), std::string(c.name));
    }
}

// The limit is 259 bytes plus the terminator. The two getters answer a longer path with an empty
// string, while the extension change leaves its buffer as it was.
TEST(StringsPaths, PathsLongerThanAPathBufferAreRefused) {
    std::string atLimit = "C:\\" + std::string(252, 'd') + "\\a.b"; // 259 bytes
    std::string over = "C:\\" + std::string(253, 'd') + "\\a.b";    // 260 bytes
    Out o;
    QV_Extract_Filename_only(&atLimit[0], o.buf);
    EXPECT_STREQ(o.buf, "a.b");
    QV_Extract_Filename_only(&over[0], o.buf);
    EXPECT_STREQ(o.buf, "");
    QV_Get_FileExtension(&atLimit[0], o.buf);
    EXPECT_STREQ(o.buf, ".b");
    QV_Get_FileExtension(&over[0], o.buf);
    EXPECT_STREQ(o.buf, "");

    std::string before = over;
    char bak[] = ".bak";
    QV_change_extension(&over[0], bak);
    EXPECT_EQ(over, before);
    // The result may not outgrow a path buffer either: 259 - 2 + 4 > 259.
    std::string grown = atLimit;
    // The added zero bytes give the in-place change room to grow. If the limit were ignored, the
    // 261-byte result would still fit here and fail the comparison instead of overrunning the
    // string.
    grown.resize(300);
    QV_change_extension(&grown[0], bak);
    EXPECT_EQ(std::string(grown.c_str()), atLimit);
    // This extension is as long as the old one, so the result stays at exactly 259 bytes and is
    // accepted.
    char b2[] = ".c";
    QV_change_extension(&grown[0], b2);
    EXPECT_EQ(std::string(grown.c_str()), atLimit.substr(0, 257) + ".c");
}

// The shape is the first 3 bytes, three dots, then the end of the path with at least the whole
// file name. For 20 that is 3 + 3 + 14, which leaves "006\" before the name; below 3 + 3 + 10 = 16
// the length asked for is exceeded rather than the name cut.
TEST(StringsPaths, ReduceKeepsTheFileNameWhole) {
    struct Case {
        int num;
        const char *out;
    } cases[] = {
        {20, "C:\\...006\\result.txt"}, {10, "C:\\...result.txt"}, {16, "C:\\...result.txt"},
        {40, kPath},                     {31, kPath},              {30, "C:\\...\\Measure\\2006\\result.txt"},
        {0, "C:\\...result.txt"},       {-9, "C:\\...result.txt"},
    };
    for (auto &c : cases) {
        std::string p = kPath;
        Out o;
        QV_Reduce_Pathname(&p[0], c.num, o.buf);
        EXPECT_STREQ(o.buf, c.out) << c.num;
        // The length is num held between 16 and 31: -9 gives 16, 20 gives 20, 40 gives 31. The
        // inner max runs on int, before the conversion to size_t, so a negative num cannot wrap to
        // a huge value.
        EXPECT_EQ(std::string(o.buf).size(), std::max<std::size_t>(std::min<std::size_t>(31, std::max(c.num, 16)), 16));
    }
}

// Here num is a hard limit and the name gives way. 20 leaves 7 bytes, three dots and the last 10;
// 10 has no room for a tail, 9 cuts into the dots, and zero or less gives an empty string.
TEST(StringsPaths, ReduceToAnExactLength) {
    struct Case {
        int num;
        const char *out;
    } cases[] = {
        {20, "C:\\Data...result.txt"}, {10, "C:\\Data..."}, {31, kPath}, {50, kPath},
        {9, "C:\\Data.."},             {3, "C:\\"},         {0, ""},     {-4, ""},
    };
    for (auto &c : cases) {
        std::string p = kPath;
        Out o;
        QV_Reduce_Pathname2(&p[0], c.num, o.buf);
        EXPECT_STREQ(o.buf, c.out) << c.num;
    }
    // An input of nothing but its terminator, together with length 0, must still produce a
    // terminated empty output.
    char empty[] = "";
    Out o;
    QV_Reduce_Pathname2(empty, 0, o.buf);
    EXPECT_STREQ(o.buf, "");
}

TEST(StringsPaths, Extensions) {
    struct Case {
        // The extension starts at the last dot of the file name and includes it. A dot in a
        // directory does not count, nor does one that begins the name, and "a." yields just the
        // dot.
        const char *path, *ext;
    } cases[] = {
        {"C:\\data\\scan.v2.txt", ".txt"}, {"archive.tar.gz", ".gz"}, {"C:\\dir.d\\README", ""},
        {".profile", ""},                  {"C:\\x\\.profile", ""},   {"", ""},
        {"\\\\\\", ""},                    {"a.", "."},               {"\xB0\xE1\xB0\xFA.csv", ".csv"},
    };
    for (auto &c : cases) {
        std::string p = c.path;
        Out o;
        EXPECT_EQ(QV_Get_FileExtension(&p[0], o.buf), o.buf);
        EXPECT_STREQ(o.buf, c.ext) << c.path;
    }
}

TEST(StringsPaths, ChangeExtension) {
    struct Case {
        // ext goes in exactly as given, with no dot supplied, which is how "_Debug_pos_3.5.txt"
        // can take the place of ".txt". An empty ext removes the old one, and an empty path stays
        // empty.
        const char *path, *ext, *out;
    } cases[] = {
        {"a.txt", ".bak", "a.bak"},
        {"a", ".bak", "a.bak"},
        {"C:\\dir.d\\README", ".txt", "C:\\dir.d\\README.txt"},
        {"20061117_110000.txt", "_Debug_pos_3.5.txt", "20061117_110000_Debug_pos_3.5.txt"},
        {"", ".txt", ""},
        {".profile", ".bak", ".profile.bak"},
        {"x.tar.gz", "", "x.tar"},
    };
    for (auto &c : cases) {
        char buf[300] = {};
        // copy writes no terminator; the zeroed array and the limit of one byte less than its size
        // supply it.
        std::string(c.path).copy(buf, sizeof buf - 1);
        std::string ext = c.ext;
        EXPECT_EQ(QV_change_extension(buf, &ext[0]), buf);
        EXPECT_STREQ(buf, c.out) << c.path;
    }
}

// Random paths of backslashes, dots and CP949 bytes, each output buffer
// exactly as large as its result, so that the sanitizer run sees any stray
// write.
TEST(StringsPaths, RandomPathsStayInTheirBuffers) {
    // Backslash and dot stand twice so that they are drawn twice as often as the others. The
    // highest index drawn is sizeof - 2, which leaves out the literal's own terminator.
    const char alphabet[] = "\\\\..ab\xB0\xA1:";
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        // Lengths up to 300 fall on both sides of the 259-byte limit.
        std::size_t len = std::uniform_int_distribution<std::size_t>(0, 300)(rng);
        std::string path;
        for (std::size_t i = 0; i < len; ++i)
            path += alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 2)(rng)];
        std::size_t cut = path.rfind('\\');
        std::string name = cut == std::string::npos ? path : path.substr(cut + 1);

        std::vector<char> in(path.begin(), path.end());
        in.push_back('\0');
        // Without a backslash the whole path is the result, so this is the largest size these
        // three calls may need.
        std::vector<char> out(path.size() + 1);
        QV_Get_Path(in.data(), out.data());
        EXPECT_EQ(std::string(out.data()), cut == std::string::npos ? path : path.substr(0, cut));
        QV_Extract_Filename_only(in.data(), out.data());
        EXPECT_EQ(std::string(out.data()), path.size() > 259 ? "" : name);
        QV_Get_FileExtension(in.data(), out.data());
        std::string ext = out.data();
        if (!ext.empty()) {
            EXPECT_EQ(ext[0], '.');
            EXPECT_EQ(name.substr(name.size() - ext.size()), ext);
            // Strictly shorter, because a name that starts with its only dot has no extension.
            EXPECT_LT(ext.size(), name.size());
        }

        int num = std::uniform_int_distribution<int>(-5, 320)(rng);
        // The file name is kept whole behind 3 leading bytes and three dots, hence the 6. A
        // 100-byte path with a 30-byte name and num 20 gives 36.
        long long limit = std::max<long long>(num, static_cast<long long>(name.size()) + 6);
        std::size_t reduced = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(path.size()), limit));
        std::vector<char> r(reduced + 1);
        QV_Reduce_Pathname(in.data(), num, r.data());
        EXPECT_EQ(std::strlen(r.data()), reduced);
        std::size_t reduced2 = std::min<std::size_t>(path.size(), static_cast<std::size_t>(std::max(num, 0)));
        std::vector<char> r2(reduced2 + 1);
        QV_Reduce_Pathname2(in.data(), num, r2.data());
        EXPECT_EQ(std::strlen(r2.data()), reduced2);

        std::vector<char> changed(in.begin(), in.end());
        // The room covers a result at the limit with its terminator, or a longer path left
        // unchanged, plus the 4 bytes of the new extension.
        changed.resize(std::max<std::size_t>(changed.size(), 260) + 4);
        char bak[] = ".bak";
        QV_change_extension(changed.data(), bak);
        // A path over the limit is bounded by its own length: for 300 bytes this is 259 + 41 =
        // 300.
        EXPECT_LE(std::strlen(changed.data()), 259u + (path.size() > 259 ? path.size() - 259 : 0));
    }
}

} // namespace
} // namespace orrery::test
