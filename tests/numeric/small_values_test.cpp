// SPDX-License-Identifier: MIT
// Ceiling, the string number, colour parts, bits and swaps.
#include "orrery.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace orrery::test {
namespace {

// Checks small value helpers against tables of inputs and results: rounding up to int, a number
// computed from a string, the colour parts of an int, single bits, and swaps. The cases lean on
// the edges, such as values beyond int, bytes above 0x7F, bit numbers outside the type and
// negative lengths. The helpers that take pointers work on local copies, so the tables stay
// unchanged.
TEST(Ceil, Table) {
    // Converting a double outside the int range is undefined in C++, so the results at the limits
    // depend on a check before the conversion. 2147483646.5 still rounds up to a value that fits.
    const struct {
        double in;
        int out;
    } cases[] = {
        {1.5, 2},   {-1.5, -1}, {2.0, 2},   {0.1, 1},         {0.0, 0},          {-0.0, 0},
        {-0.9, 0},  {-2.0, -2}, {1e-300, 1}, {2147483646.5, 2147483647}, {2147483647.0, INT_MAX},
        // out of the int range: the nearest int; NaN: 0
        {1e300, INT_MAX}, {-1e300, INT_MIN}, {-2147483648.0, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QV_ceil(c.in), c.out) << c.in;
}

TEST(ThinkVal, Table) {
    // The first character counts 1 whatever it is, the second counts twice its code and later ones
    // count their code: "ABC" gives 1 + 2 * 66 + 67 = 200. Codes are signed, so two 0x80 bytes
    // give 1 - 256 = -255.
    const struct {
        std::string in;
        int out;
    } cases[] = {
        {"", 0},     {"A", 1},       {"AB", 133},          {"ABC", 200},
        {"\x80\x80", -255},          {"\xFF", 1},          {"a\xFF", -1},
        {"\x01\x01\x80", 1 + 2 - 128},
    };
    for (const auto &c : cases) {
        std::string s = c.in;
        EXPECT_EQ(QV_ThinkVal(s.data()), c.out) << c.in;
    }
}

TEST(ThinkVal, LongStringsWrapInsteadOfOverflowing) {
    std::string s(17000000, '\x7F'); // 127 * 17e6 passes INT_MAX
    long long expected = 1 + 2 * 127LL + 127LL * (static_cast<long long>(s.size()) - 2);
    // The sum is 2159000001, and reducing it modulo 2 to the 32nd gives -2135967295. The detour
    // through unsigned spells out that wrap without signed overflow.
    EXPECT_EQ(QV_ThinkVal(s.data()), static_cast<int>(static_cast<unsigned>(expected)));
}

TEST(Colour, Parts) {
    EXPECT_EQ(QV_GetR(0x123456), 0x12);
    EXPECT_EQ(QV_GetG(0x123456), 0x34);
    EXPECT_EQ(QV_GetB(0x123456), 0x56);
    // All bits are set in -1, so this shows that the shifted part is cut to eight bits and no sign
    // bits remain.
    EXPECT_EQ(QV_GetR(-1), 0xFF);
    EXPECT_EQ(QV_GetB(0x7F000000), 0);
}

TEST(Bits, UnsignedChar) {
    // Flag 1 sets the bit, while 0, 2 and -1 clear it. Bit numbers outside 0 to 7 leave the byte
    // alone.
    const struct {
        unsigned char in;
        int bit, flag;
        unsigned char out;
    } cases[] = {
        {0x00, 3, 1, 0x08}, {0xFF, 3, 0, 0xF7}, {0xFF, 3, 2, 0xF7}, {0xFF, 3, -1, 0xF7},
        {0x00, 8, 1, 0x00}, {0xFF, 8, 0, 0xFF}, {0x00, -1, 1, 0x00}, {0x00, 7, 1, 0x80},
        {0x01, 0, 0, 0x00}, {0x00, 100, 1, 0x00},
    };
    for (const auto &c : cases) {
        unsigned char v = c.in;
        QV_SetBit_uc(&v, c.bit, c.flag);
        EXPECT_EQ(v, c.out) << int(c.in) << " bit " << c.bit << " flag " << c.flag;
    }
    EXPECT_EQ(QV_GetBit_uc(0x80, 7), 1);
    EXPECT_EQ(QV_GetBit_uc(0x7F, 7), 0);
    EXPECT_EQ(QV_GetBit_uc(0xFF, 8), 0);
    EXPECT_EQ(QV_GetBit_uc(0xFF, -1), 0);
}

TEST(Bits, UnsignedShort) {
    unsigned short v = 0;
    QV_SetBit_us(&v, 15, 1);
    EXPECT_EQ(v, 0x8000);
    QV_SetBit_us(&v, 16, 1);
    EXPECT_EQ(v, 0x8000);
    QV_SetBit_us(&v, 15, 0);
    EXPECT_EQ(v, 0);
    v = 0xFFFF;
    QV_SetBit_us(&v, 16, 0);
    EXPECT_EQ(v, 0xFFFF);
    // A flag of 5 clears too, as in the byte version: 0xFFFF loses bit 8 and becomes 0xFEFF.
    QV_SetBit_us(&v, 8, 5);
    EXPECT_EQ(v, 0xFEFF);
    EXPECT_EQ(QV_GetBit_us(0x8000, 15), 1);
    EXPECT_EQ(QV_GetBit_us(0x8000, 16), 0);
    EXPECT_EQ(QV_GetBit_us(0x8000, -3), 0);
}

TEST(Swap, Numbers) {
    int a = 1, b = -2;
    QV_Swap_int(&a, &b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1);
    double x = 1.5, y = -0.25;
    QV_Swap_double(&x, &y);
    EXPECT_EQ(x, -0.25);
    EXPECT_EQ(y, 1.5);
}

TEST(Swap, Strings) {
    // Length -1 swaps whole strings. Length 2 also cuts both results to two characters, and 0 or
    // -2 leaves both empty.
    const struct {
        const char *a, *b;
        int n;
        const char *wantA, *wantB;
    } cases[] = {
        {"ab", "wxyz", -1, "wxyz", "ab"},
        {"abc", "xyz", 2, "xy", "ab"},
        {"abc", "xyz", 0, "", ""},
        {"abc", "xyz", -2, "", ""},
        {"", "", -1, "", ""},
        {"abc", "", -1, "", "abc"},
    };
    for (const auto &c : cases) {
        // Each buffer must have room for the other's string as well as its own.
        char a[16] = {}, b[16] = {};
        std::strcpy(a, c.a);
        std::strcpy(b, c.b);
        QV_Swap_String(a, b, c.n);
        EXPECT_STREQ(a, c.wantA) << c.a << "/" << c.b << " n " << c.n;
        EXPECT_STREQ(b, c.wantB) << c.a << "/" << c.b << " n " << c.n;
    }
}

} // namespace
} // namespace orrery::test
