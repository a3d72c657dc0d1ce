// SPDX-License-Identifier: MIT
// The int-only format check used by the date-time texts.
#include "datetime/format_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orrery::test {
namespace {

// Runs IsIntFormat over a table of printf formats to check which ones may be filled with int
// values alone. Each FormatCase pairs a format and a conversion limit with the expected verdict;
// the instantiation feeds them one by one to the single parameterized test, and PrintTo makes a
// failing case readable. Two plain tests cover the length limit and a null format. No state is
// shared, so cases can be added in any order.
struct FormatCase {
    const char *format;
    // An upper bound, not an exact count: fewer conversions are accepted.
    int maxConversions;
    bool accepted;
};

// Printed field by field: the default printer dumps the raw bytes, padding
// included, which no one has written.
void PrintTo(const FormatCase &c, std::ostream *os) {
    *os << '"' << c.format << "\" max " << c.maxConversions << (c.accepted ? " accepted" : " refused");
}

// Passes one FormatCase to each run of the test below.
class IntFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(IntFormat, AcceptsOnlyIntConversions) {
    const FormatCase &c = GetParam();
    EXPECT_EQ(IsIntFormat(c.format, c.maxConversions), c.accepted) << c.format;
}

// A doubled percent sign uses up no value, so it passes even with a limit of 0. A %s or %n would
// treat an int as a pointer, and a star would consume an extra argument. Width and precision stop
// at 99, and 2147483648, one past the int range, must be refused without overflowing while its
// digits are read. C leaves # with d, and 0 or a precision with c, undefined.
INSTANTIATE_TEST_SUITE_P(Cases, IntFormat,
                         ::testing::Values(
                             // accepted
                             FormatCase{"", 6, true}, FormatCase{"plain text", 6, true},
                             FormatCase{"%04d%02d%02d_%02d%02d%02d", 6, true}, FormatCase{"%d-%i-%u", 3, true},
                             FormatCase{"%x %X %o %c", 6, true}, FormatCase{"%#x %#o %#X", 6, true},
                             FormatCase{"%-5d|%+d|% d|%05d", 6, true}, FormatCase{"%.3d %8.4u", 6, true},
                             FormatCase{"100%% %d", 1, true}, FormatCase{"%%%%%%", 0, true},
                             FormatCase{"%-3c", 1, true}, FormatCase{"%99d", 1, true},
                             // too many conversions
                             FormatCase{"%d%d%d%d%d%d%d", 6, false}, FormatCase{"%d", 0, false},
                             // other conversions
                             FormatCase{"%s", 6, false}, FormatCase{"%n", 6, false}, FormatCase{"%f", 6, false},
                             FormatCase{"%p", 6, false}, FormatCase{"%e", 6, false}, FormatCase{"%a", 6, false},
                             FormatCase{"%g", 6, false}, FormatCase{"%ls", 6, false},
                             // length modifiers, star, positional, dangling %
                             FormatCase{"%ld", 6, false}, FormatCase{"%hd", 6, false}, FormatCase{"%lld", 6, false},
                             FormatCase{"%I64d", 6, false}, FormatCase{"%zd", 6, false}, FormatCase{"%jd", 6, false},
                             FormatCase{"%*d", 6, false}, FormatCase{"%.*d", 6, false}, FormatCase{"%1$d", 6, false},
                             FormatCase{"abc%", 6, false}, FormatCase{"%-", 6, false}, FormatCase{"%5", 6, false},
                             // undefined combinations and oversized fields
                             FormatCase{"%#d", 6, false}, FormatCase{"%05c", 6, false}, FormatCase{"%.2c", 6, false},
                             FormatCase{"%100d", 6, false}, FormatCase{"%.100d", 6, false},
                             FormatCase{"%2147483648d", 6, false}));

TEST(IntFormatLength, NinetyNineCharactersFitOneHundredDoNot) {
    std::string fits(99, 'a');
    EXPECT_TRUE(IsIntFormat(fits.c_str(), 6));
    std::string tooLong(100, 'a');
    EXPECT_FALSE(IsIntFormat(tooLong.c_str(), 6));
    // The third argument replaces the default limit of 99 and counts characters without the
    // terminator.
    EXPECT_TRUE(IsIntFormat(tooLong.c_str(), 6, 100));
}

// A null format gives false instead of being read.
TEST(IntFormatLength, NullIsRefused) { EXPECT_FALSE(IsIntFormat(nullptr, 6)); }

} // namespace
} // namespace orrery::test
