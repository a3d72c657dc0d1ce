// SPDX-License-Identifier: MIT
// Interpolation, the inverse search and SI-prefix scaling.
#include "orrery.h"

#include "support.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Checks table interpolation, the inverse search from y back to x, and the scaling of a value to
// an SI prefix. The first two share this case type and run it through mutable copies of its
// vectors, and the scaling has a case type of its own. Rounding is compared exactly where one unit
// in the last place matters and with EXPECT_DOUBLE_EQ elsewhere. Unit strings are compared as
// CP949 bytes, apart from one that is decoded first.
struct InterpCase {
    std::vector<double> x, y;
    // The position is an x for QV_LinearInterp and a y for the inverse search; the expected value
    // is on the other axis.
    double at, expected;
};

TEST(LinearInterp, InteriorExactAndEndSegments) {
    // Positions outside the table continue the end segments: at 25 the last slope is 30, so 400 +
    // 5 * 30 = 550. In the unsorted row the neighbours of 10 are 5 and 15, giving 50 + 5 * 10 =
    // 100. With equal lower neighbours the base is (2, 3), so 6 gives 3 + 4 = 7, where the other
    // base would give 6.
    const InterpCase cases[] = {
        {{0, 10, 20}, {0, 100, 400}, 5, 50},
        {{0, 10, 20}, {0, 100, 400}, 15, 250},
        {{0, 10, 20}, {0, 100, 400}, 10, 100},
        {{0, 10, 20}, {0, 100, 400}, 0, 0},
        {{0, 10, 20}, {0, 100, 400}, 20, 400},
        {{0, 10, 20}, {0, 100, 400}, -5, -50},
        {{0, 10, 20}, {0, 100, 400}, 25, 550},
        // interior neighbours found by value: unsorted middle entries
        {{0, 15, 5, 20}, {0, 150, 50, 200}, 10, 100},
        // equal x values: first exact match wins
        {{0, 5, 5, 10}, {0, 1, 2, 3}, 5, 1},
        // equal lower neighbours: the last index is the base point
        {{0, 2, 2, 10}, {0, 1, 3, 11}, 6, 7},
        // equal upper neighbours: the first index wins
        {{0, 8, 8, 10}, {0, 8, 4, 10}, 4, 4},
        {{1, 3}, {10, 30}, 2, 20},
    };
    for (const InterpCase &c : cases) {
        std::vector<double> x = c.x, y = c.y;
        EXPECT_DOUBLE_EQ(QV_LinearInterp(x.data(), y.data(), static_cast<int>(x.size()), c.at), c.expected)
            << "at " << c.at;
    }
}

// Every step rounds to double, whatever unit the compiler computes in: an
// extended-precision intermediate would give these results one unit in the
// last place apart.
TEST(DoubleArithmetic, InterpolationAndScalingRoundEachStepToDouble) {
    double x[] = {8.9, 64.6}, y[] = {78.97, 22.16};
    // Compared with EXPECT_EQ, because EXPECT_DOUBLE_EQ accepts results up to four units in the
    // last place apart and would hide the very difference looked for.
    EXPECT_EQ(QV_LinearInterp(x, y, 2, 32.22), 55.185274685816879);
    char unit[16];
    char volt[] = "V";
    EXPECT_EQ(QV_Adj_val_unit(2817.576, volt, unit, 0), 2.8175760000000003);
}

TEST(LinearInterp, TooFewPointsStayInsideTheTable) {
    double x[1] = {3}, y[1] = {7};
    // A single point has no slope, so its y is the answer on both sides. With a count of zero or
    // less the answer is 0, even for null pointers.
    EXPECT_EQ(QV_LinearInterp(x, y, 1, -100), 7);
    EXPECT_EQ(QV_LinearInterp(x, y, 1, 100), 7);
    EXPECT_EQ(QV_LinearInterp(x, y, 0, 1), 0);
    EXPECT_EQ(QV_LinearInterp(nullptr, nullptr, -1, 1), 0);
}

TEST(LinearInterp, NaNGivesNaNWithoutLeavingTheTable) {
    double x[] = {0, 1, 2}, y[] = {0, 1, 2};
    // Comparisons with NaN are false, so a neighbour search built on them finds nothing; the
    // result must still come from entries inside the table.
    EXPECT_TRUE(std::isnan(QV_LinearInterp(x, y, 3, std::numeric_limits<double>::quiet_NaN())));
}

TEST(LinearInterpNotSortedY, SearchesFromTheAnchor) {
    // The results fit a line from the point with the lowest y to one above the target. For 15 that
    // line runs from (0, 0) to (3, 20) and gives 3 * 15 / 20 = 2.25, where the segment from 5 to
    // 20 would give about 2.67. Targets 25 and -1 have no such line and return the x of the lowest
    // point.
    const InterpCase cases[] = {
        {{0, 1, 2, 3}, {0, 10, 5, 20}, 7, 0.7},
        {{0, 1, 2, 3}, {0, 10, 5, 20}, 15, 2.25},
        {{0, 1, 2, 3}, {0, 10, 5, 20}, 25, 0},
        {{0, 1, 2, 3}, {0, 10, 5, 20}, 0, 0},
        {{0, 1, 2}, {20, 10, 0}, 5, 1.5},
        {{0, 1, 2}, {20, 10, 0}, -1, 2},
        // a point equal to the target does not end the search
        {{0, 1, 2}, {0, 10, 20}, 10, 1},
        {{0, 1, 2}, {20, 10, 0}, 10, 1},
        {{4}, {1}, 5, 4},
        {{4}, {1}, 0, 4},
        {{4}, {1}, 1, 4},
    };
    for (const InterpCase &c : cases) {
        std::vector<double> x = c.x, y = c.y;
        EXPECT_DOUBLE_EQ(QV_LinearInterp_NotSortedArrayY(x.data(), y.data(), static_cast<int>(x.size()), c.at),
                         c.expected)
            << "for " << c.at;
    }
    EXPECT_EQ(QV_LinearInterp_NotSortedArrayY(nullptr, nullptr, 0, 1), 0);
}

struct UnitCase {
    double val;
    const char *base;
    // Zero gives the bare unit; the other values used here, 1 and 7, put it in brackets.
    int mode;
    double expected;
    const char *unit; // CP949
};

TEST(AdjValUnit, PrefixTable) {
    const char *mu = "\xA5\xEC";
    // The magnitude picks the prefix, and a prefix starts at exactly 1 of its unit: 1000 becomes 1
    // k while 999.9 stays. Beyond the outermost prefixes the number itself grows or shrinks, so
    // 7e30 becomes 7e12 E and 1e-30 becomes 1e-12 a.
    const UnitCase cases[] = {
        {0.005, "A", 0, 5, "mA"},
        {0.005, "A", 1, 5, "[mA]"},
        {0.005, "A", 7, 5, "[mA]"},
        {2500, "V", 0, 2.5, "kV"},
        {-2500, "V", 0, -2.5, "kV"},
        {1000, "V", 0, 1, "kV"},
        {999.9, "V", 0, 999.9, "V"},
        {1, "V", 0, 1, "V"},
        {0, "V", 0, 0, "V"},
        {0, "V", 1, 0, "[V]"},
        {0.000001, "V", 0, 1, nullptr},
        {1e-15, "V", 0, 1, "fV"},
        {5e-16, "V", 0, 500, "aV"},
        {1e-12, "F", 0, 1, "pF"},
        {3e-9, "s", 0, 3, "ns"},
        {2e6, "Hz", 0, 2, "MHz"},
        {4e9, "Hz", 0, 4, "GHz"},
        {5e12, "B", 0, 5, "TB"},
        {6e15, "B", 0, 6, "PB"},
        {7e18, "B", 0, 7, "EB"},
        {7e30, "B", 0, 7e12, "EB"},
        {1e-30, "g", 0, 1e-12, "ag"},
        {0.5, "", 0, 500, "m"},
    };
    for (const UnitCase &c : cases) {
        char unit[64] = "garbage";
        std::string base = c.base;
        double v = QV_Adj_val_unit(c.val, base.data(), unit, c.mode);
        EXPECT_DOUBLE_EQ(v, c.expected) << c.val;
        // A null unit in the table stands for the two mu bytes followed by V.
        std::string want = c.unit ? c.unit : std::string(mu) + "V";
        EXPECT_EQ(std::string(unit), want) << c.val;
    }
}

TEST(AdjValUnit, FactorsAreMultipliers) {
    char unit[16];
    char base[] = "V";
    // 2500 * 1e-3 and 2500 / 1000 can round apart; the multiplier is the rule.
    const struct {
        double v, factor;
    } cases[] = {{2500.0, 1e-3}, {1234.5678, 1e-3}, {0.0123, 1e3}, {7.77e-7, 1e9}, {3.3e13, 1e-12}, {4.1e-17, 1e18}};
    for (const auto &c : cases)
        EXPECT_EQ(QV_Adj_val_unit(c.v, base, unit, 0), c.v * c.factor) << c.v;
}

TEST(AdjValUnit, MicroSignIsCp949) {
    char unit[16];
    char base[] = "V";
    QV_Adj_val_unit(2e-6, base, unit, 1);
    EXPECT_EQ(rt::Cp949ToUtf8(unit), u8"[\u03BCV]");
}

TEST(AdjValUnit, NaNAndInfinity) {
    char unit[16];
    char base[] = "V";
    EXPECT_TRUE(std::isnan(QV_Adj_val_unit(std::numeric_limits<double>::quiet_NaN(), base, unit, 0)));
    // NaN passes through with no prefix, while infinity below takes the largest one.
    EXPECT_STREQ(unit, "V");
    EXPECT_TRUE(std::isinf(QV_Adj_val_unit(std::numeric_limits<double>::infinity(), base, unit, 0)));
    EXPECT_STREQ(unit, "EV");
}

} // namespace
} // namespace orrery::test
