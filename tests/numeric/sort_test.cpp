// SPDX-License-Identifier: MIT
// Index sort, parallel-array sort and the running maximum and minimum.
#include "orrery.h"

#include "numeric/against_pivot.h"
#include "support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace orrery::test {
namespace {

using Index = std::vector<int>;

// ---------------------------------------------------------------- index sort

struct RankCase {
    // Serves as the printed form and, with other characters replaced by underscores, as part of
    // the test name. Names must still differ after that replacement, since googletest requires
    // unique ones.
    const char *name;
    std::vector<int> values;
    // Only 1 descends in these cases; 0, 2 and -1 ascend.
    int mode;
    // Entry k holds the position in values of the element that ranks k-th. For 3, 1, 2 ascending
    // that is 1, 2, 0.
    Index expected;
};

// Small arrays go through straight insertion only, so ties keep their input
// order ascending and come out reversed descending. The eight equal values
// go through one partition; their order follows from the steps by hand.
const RankCase kRankCases[] = {
    {"single ascending", {42}, 0, {0}},
    {"single descending", {42}, 1, {0}},
    {"three ascending", {3, 1, 2}, 0, {1, 2, 0}},
    {"three descending", {3, 1, 2}, 1, {0, 2, 1}},
    {"tie ascending", {5, 5, 1}, 0, {2, 0, 1}},
    {"tie descending", {5, 5, 1}, 1, {1, 0, 2}},
    {"mode 2 ascends", {3, 1, 2}, 2, {1, 2, 0}},
    {"mode -1 ascends", {3, 1, 2}, -1, {1, 2, 0}},
    {"seven equal keep order", {7, 7, 7, 7, 7, 7, 7}, 0, {0, 1, 2, 3, 4, 5, 6}},
    {"seven equal reversed", {7, 7, 7, 7, 7, 7, 7}, 1, {6, 5, 4, 3, 2, 1, 0}},
    {"eight equal ascending", {9, 9, 9, 9, 9, 9, 9, 9}, 0, {5, 3, 6, 0, 4, 1, 2, 7}},
    {"eight equal descending", {9, 9, 9, 9, 9, 9, 9, 9}, 1, {7, 2, 1, 4, 0, 6, 3, 5}},
    {"negatives", {0, -3, 2, -1}, 0, {1, 3, 0, 2}},
};

// Printed by name: the default printer dumps the raw bytes, padding included.
void PrintTo(const RankCase &c, std::ostream *os) { *os << c.name; }

// One test is generated for each entry of kRankCases, so a failure names its case.
class RankTable : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankTable, EveryElementTypeGivesTheSameRanking) {
    const RankCase &c = GetParam();
    int n = static_cast<int>(c.values.size());
    std::vector<double> d(c.values.begin(), c.values.end());
    std::vector<long> l(c.values.begin(), c.values.end());
    std::vector<int> i = c.values;
    // The -9 is no valid position, so an entry the sort leaves unwritten cannot match the expected
    // ranking.
    Index id(n, -9), il(n, -9), ii(n, -9);
    EXPECT_EQ(QV_Indexing_double(c.mode, n, d.data(), id.data()), 1);
    EXPECT_EQ(QV_Indexing_long(c.mode, n, l.data(), il.data()), 1);
    EXPECT_EQ(QV_Indexing_int(c.mode, n, i.data(), ii.data()), 1);
    EXPECT_EQ(id, c.expected);
    EXPECT_EQ(il, c.expected);
    EXPECT_EQ(ii, c.expected);
    EXPECT_EQ(i, c.values) << "the value array is only read";
}

INSTANTIATE_TEST_SUITE_P(Cases, RankTable, ::testing::ValuesIn(kRankCases),
                         [](const auto &info) {
                             // Googletest takes only letters, digits and underscores in a
                             // parameter name, so "mode -1 ascends" becomes "mode__1_ascends". The
                             // cast to unsigned char is needed because std::isalnum is undefined
                             // for negative values.
                             std::string s = info.param.name;
                             for (char &ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

TEST(IndexSort, NothingBelowOneElement) {
    double d[1] = {1.0};
    int idx[1] = {-7};
    // A count below one returns 0 before anything is touched: idx keeps its -7, and the null value
    // arrays further down are not read.
    EXPECT_EQ(QV_Indexing_double(0, 0, d, idx), 0);
    EXPECT_EQ(QV_Indexing_double(1, -5, d, idx), 0);
    EXPECT_EQ(QV_Indexing_int(0, 0, nullptr, idx), 0);
    EXPECT_EQ(QV_Indexing_long(0, -1, nullptr, idx), 0);
    EXPECT_EQ(idx[0], -7);
}

TEST(IndexSort, LongComparesAsSignedWholeNumbers) {
    // The least value is written as a subtraction because 2147483648 does not fit a 32-bit long.
    // Least and greatest together also rule out comparing by difference, which would overflow
    // there.
    std::vector<long> v = {2147483647L, -2147483647L - 1, 0, -1, 1};
    Index idx(v.size());
    ASSERT_EQ(QV_Indexing_long(0, 5, v.data(), idx.data()), 1);
    EXPECT_EQ(idx, (Index{1, 3, 2, 4, 0}));
}

// Checks that idx is a permutation of 0..n-1 ranking values in order.
template <typename T>
::testing::AssertionResult IsSortedPermutation(const std::vector<T> &values, const Index &idx, bool descending) {
    // Marks the positions already met. Without repeats, and with as many entries as values, which
    // is how the callers size idx, every position occurs exactly once.
    std::vector<char> seen(values.size(), 0);
    for (int k : idx) {
        // The range is tested first, since seen must not be indexed with a bad entry.
        if (k < 0 || k >= static_cast<int>(values.size()) || seen[k])
            return ::testing::AssertionFailure() << "not a permutation at entry " << k;
        seen[k] = 1;
    }
    for (std::size_t k = 1; k < idx.size(); ++k) {
        T a = values[idx[k - 1]], b = values[idx[k]];
        // Only a strict inversion fails, so equal neighbours pass in either order. That order is
        // the concern of the tie tests further down.
        if (descending ? a < b : b < a)
            return ::testing::AssertionFailure() << "out of order at position " << k;
    }
    return ::testing::AssertionSuccess();
}

enum class Shape { kRandom, kSorted, kReversed, kAllEqual, kFewDistinct, kOrganPipe, kReversedPairs };

// The generator is passed by reference and runs on, so successive calls get different random
// values. The exact numbers may differ between standard libraries because of the distributions,
// which is fine where just the sorted order is checked.
std::vector<int> MakeValues(Shape shape, int n, std::mt19937 &rng) {
    std::vector<int> v(n);
    // Spans the whole int range, so that a comparison by subtraction would overflow and be
    // noticed.
    std::uniform_int_distribution<int> any(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    std::uniform_int_distribution<int> few(0, 3);
    for (int k = 0; k < n; ++k) {
        switch (shape) {
        case Shape::kRandom: v[k] = any(rng); break;
        case Shape::kSorted: v[k] = k; break;
        case Shape::kReversed: v[k] = n - k; break;
        case Shape::kAllEqual: v[k] = 5; break;
        case Shape::kFewDistinct: v[k] = few(rng); break;
        // Rises and then falls, so most values occur twice: six values are 0, 1, 2, 3, 2, 1.
        case Shape::kOrganPipe: v[k] = k < n / 2 ? k : n - k; break;
        // Falls in steps of two equal values: six values are 3, 2, 2, 1, 1, 0.
        case Shape::kReversedPairs: v[k] = (n - k) / 2; break;
        }
    }
    return v;
}

const Shape kShapes[] = {Shape::kRandom,      Shape::kSorted,    Shape::kReversed,     Shape::kAllEqual,
                         Shape::kFewDistinct, Shape::kOrganPipe, Shape::kReversedPairs};

TEST(IndexSortProperty, EveryShortLengthAndShape) {
    std::mt19937 rng(1);
    for (Shape shape : kShapes) {
        // The range runs from lengths that straight insertion handles alone, below 8, into those
        // that are partitioned first.
        for (int n = 1; n <= 40; ++n) {
            for (int mode : {0, 1}) {
                std::vector<int> v = MakeValues(shape, n, rng);
                Index idx(n);
                ASSERT_EQ(QV_Indexing_int(mode, n, v.data(), idx.data()), 1);
                ASSERT_TRUE(IsSortedPermutation(v, idx, mode == 1)) << "n " << n << " shape " << int(shape);
            }
        }
    }
}

TEST(IndexSortProperty, LargeArraysOfEveryShape) {
    std::mt19937 rng(2);
    for (Shape shape : kShapes) {
        for (int n : {1000, 4099, 20000}) {
            std::vector<int> v = MakeValues(shape, n, rng);
            std::vector<double> d(v.begin(), v.end());
            std::vector<long> l(v.begin(), v.end());
            // Used for both calls below; the second ranks in the other direction, so entries left
            // over from the first would mostly be out of order.
            Index idx(n);
            ASSERT_EQ(QV_Indexing_double(0, n, d.data(), idx.data()), 1);
            ASSERT_TRUE(IsSortedPermutation(d, idx, false));
            ASSERT_EQ(QV_Indexing_long(1, n, l.data(), idx.data()), 1);
            ASSERT_TRUE(IsSortedPermutation(l, idx, true));
        }
    }
}

// Millions natively; the sanitizer build checks the same shapes smaller to
// keep its run short.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLarge = 100000;
#else
// Used as an array length and as a count of int, so it has to stay within the int range.
constexpr int kLarge = 2000000;
#endif

TEST(IndexSortProperty, MillionsOfEveryShape) {
    std::mt19937 rng(3);
    for (Shape shape : kShapes) {
        std::vector<int> v = MakeValues(shape, kLarge, rng);
        Index idx(kLarge);
        // The reversed values are ranked descending, the order they already have, so a sorted
        // input of this size is met in both directions.
        ASSERT_EQ(QV_Indexing_int(shape == Shape::kReversed ? 1 : 0, kLarge, v.data(), idx.data()), 1);
        ASSERT_TRUE(IsSortedPermutation(v, idx, shape == Shape::kReversed)) << int(shape);
    }
}

TEST(IndexSortProperty, MillionsOfRandomDoubles) {
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> dist(-1e9, 1e9);
    std::vector<double> d(kLarge);
    for (double &x : d)
        x = dist(rng);
    Index idx(kLarge);
    ASSERT_EQ(QV_Indexing_double(1, kLarge, d.data(), idx.data()), 1);
    ASSERT_TRUE(IsSortedPermutation(d, idx, true));
}

// Distinct values have exactly one ranking.
TEST(IndexSortProperty, SortedInputRanksAsItsPositions) {
    // Both halves below expect the same ranking: rising values ranked descending and falling
    // values ranked ascending each put the last position first, so entry k is n - 1 - k.
    const int n = 50000;
    std::vector<int> v(n);
    for (int k = 0; k < n; ++k)
        v[k] = k;
    Index idx(n);
    ASSERT_EQ(QV_Indexing_int(1, n, v.data(), idx.data()), 1);
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(idx[k], n - 1 - k);
    for (int k = 0; k < n; ++k)
        v[k] = n - k;
    ASSERT_EQ(QV_Indexing_int(0, n, v.data(), idx.data()), 1);
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(idx[k], n - 1 - k);
}

// The ranking by an independent route: a stable sort of (value, position)
// pairs. With distinct values it is the only ranking there is; with ties it
// gives every place its value and every run of equal values its positions.
Index StableRanking(const std::vector<int> &v, int mode) {
    Index out(v.size());
    for (std::size_t k = 0; k < v.size(); ++k)
        out[k] = static_cast<int>(k);
    // Sorts positions by the values they point to. Stability keeps equal values in input order,
    // which is what makes this ranking a fixed reference.
    std::stable_sort(out.begin(), out.end(), [&v](int a, int b) { return v[a] < v[b]; });
    // Reversing, rather than sorting with the opposite comparison, also reverses the ties. The
    // values 5, 5, 1 give 2, 0, 1 ascending and 1, 0, 2 descending, as in the table of rank cases.
    if (mode == 1)
        std::reverse(out.begin(), out.end());
    return out;
}

// idx ranks v as the stable ranking does up to the order of equal values:
// the same value at every place, and each run of equal values holding the
// same positions.
::testing::AssertionResult SameRanksUpToTies(const std::vector<int> &v, const Index &idx, int mode) {
    // Gives the run boundaries and the positions each run must hold. For values 5, 5, 1 ascending
    // it is 2, 0, 1; an idx of 2, 1, 0 passes too, because the run of fives holds positions 0 and
    // 1 either way.
    Index stable = StableRanking(v, mode);
    if (idx.size() != stable.size())
        return ::testing::AssertionFailure() << "length " << idx.size();
    const int n = static_cast<int>(v.size());
    for (int k = 0; k < n;) {
        int end = k;
        while (end < n && v[stable[end]] == v[stable[k]])
            ++end;
        // Bounds come before the read of v, so a corrupt entry is reported instead of being used
        // as an index.
        for (int p = k; p < end; ++p)
            if (idx[p] < 0 || idx[p] >= n || v[idx[p]] != v[stable[k]])
                return ::testing::AssertionFailure() << "wrong value at place " << p;
        // Both copies are sorted so that the run is compared as a set of positions. This also
        // catches a position repeated within a run, which the value check alone would let through.
        Index a(idx.begin() + k, idx.begin() + end), b(stable.begin() + k, stable.begin() + end);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b)
            return ::testing::AssertionFailure() << "other positions in the run of equal values at place " << k;
        // The loop header has no increment; the step is the length of the run just checked, which
        // is at least one.
        k = end;
    }
    return ::testing::AssertionSuccess();
}

// Inputs with repeated values, each built for n values from the fixed
// output of a Mersenne twister (no distribution: their results differ
// between standard libraries).
enum class Ties {
    // The numeric value of an enumerator goes into the seed in TieValues. Reordering the list or
    // inserting before an entry changes the random inputs, and the pinned digests would no longer
    // match.
    kFewOfMany, kFewOfFour, kOrganPipe, kSawtooth, kDescendingTwice, kAscendingTwice, kRunsBothWays,
    kReversedHalfThenTies, kAscendingTiesAtEnd, kAllEqual
};

std::vector<int> TieValues(Ties shape, int n) {
    // Seeded from length and shape, so each case has its own values whatever order the cases run
    // in. kFewOfFour with 8 values, for example, uses 8 * 31 + 1 = 249.
    std::mt19937 rng(static_cast<unsigned>(n) * 31u + static_cast<unsigned>(shape));
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        int &x = v[static_cast<std::size_t>(k)];
        switch (shape) {
        // Draws from 0 to n / 3, so a value occurs a little under three times on average.
        case Ties::kFewOfMany: x = static_cast<int>(rng() % static_cast<unsigned>(n / 3 + 1)); break;
        case Ties::kFewOfFour: x = static_cast<int>(rng() % 4u); break;
        case Ties::kOrganPipe: x = std::min(k, n - k); break;
        // For up to 17 values this is simply rising without repeats; ties begin with the 18th.
        case Ties::kSawtooth: x = k % 17; break;
        // Eight values are 4, 3, 3, 2, 2, 1, 1, 0.
        case Ties::kDescendingTwice: x = (n - k) / 2; break;
        case Ties::kAscendingTwice: x = k / 2; break;
        // Blocks of 64 hold a rising run from 0 to 31 followed by a falling run from 968 to 937,
        // and the blocks repeat, which makes the ties.
        case Ties::kRunsBothWays: x = k % 64 < 32 ? k % 64 : 1000 - k % 64; break;
        // Eight values are 8, 7, 6, 5 and then 4, 0, 1, 2; longer inputs repeat 0 to 4 through the
        // second half.
        case Ties::kReversedHalfThenTies: x = k < n / 2 ? n - k : k % 5; break;
        // The last 20 places share one value: with 31 values, 0 to 10 are followed by twenty times
        // 11. With 20 or fewer, all values are equal.
        case Ties::kAscendingTiesAtEnd: x = k < n - 20 ? k : n - 20; break;
        case Ties::kAllEqual: x = 7; break;
        }
    }
    return v;
}

// FNV-1a over the entries of a ranking.
std::uint64_t Digest(const std::vector<int> &idx) {
    std::uint64_t h = 14695981039346656037ull;
    for (int k : idx) {
        // The conversion to unsigned makes the shifts below well defined, and taking the low byte
        // first gives the same digest on machines of either byte order.
        auto u = static_cast<std::uint32_t>(k);
        for (int b = 0; b < 4; ++b) {
            // Each byte is mixed in before the multiplication, so the digest depends on the order
            // of the entries. Swapping two equal values in the ranking therefore normally changes
            // it.
            h ^= (u >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// Up to seven entries only straight insertion runs: equal values keep their
// input order ascending and come out in reversed input order descending,
// which is exactly the stable ranking.
TEST(IndexSortTies, ShortArraysKeepTheirInputOrder) {
    const Ties shapes[] = {Ties::kFewOfMany, Ties::kFewOfFour, Ties::kOrganPipe, Ties::kDescendingTwice,
                           Ties::kAscendingTwice, Ties::kAllEqual};
    for (Ties shape : shapes) {
        // Seven is the last length without a partition. At eight the order of equal values already
        // departs from the stable one, as the eight equal values in the rank cases show.
        for (int n = 1; n <= 7; ++n) {
            std::vector<int> v = TieValues(shape, n);
            for (int mode : {0, 1}) {
                Index idx(n);
                ASSERT_EQ(QV_Indexing_int(mode, n, v.data(), idx.data()), 1);
                ASSERT_EQ(idx, StableRanking(v, mode)) << "shape " << int(shape) << " n " << n << " mode " << mode;
            }
        }
    }
}

// Longer arrays order equal values as the partitions of the ranking steps
// leave them, with the stable finish of a range reached through too many
// lopsided partitions. Those orders are pinned by the digests of the
// ascending rankings below (callers depend on them). Every case must also
// rank its values as the stable ranking does up to ties, give the same
// ranking for every element type and for values mapped by any increasing
// function (only comparisons count), and descend as the exact reverse.
struct TieCase {
    Ties shape;
    int n;
    // Taken over the ascending ranking of the int values; the descending one is compared with its
    // reverse instead of having a digest.
    std::uint64_t digest;
};

// Inputs that compare alike share a digest. With 8 values kAscendingTiesAtEnd is all equal and
// matches kAllEqual, and kSawtooth and kRunsBothWays are both 0 to 7 and match each other. A
// mismatch means another order of equal values or another generated input, even if the ranking
// itself is valid.
const TieCase kTieCases[] = {
    {Ties::kFewOfMany, 8, 0x7e02e8a7719ff925ull},
    {Ties::kFewOfMany, 9, 0x7e89a907cef9751dull},
    {Ties::kFewOfMany, 31, 0xc29997c488e0683aull},
    {Ties::kFewOfMany, 255, 0xc959b66330d199baull},
    {Ties::kFewOfMany, 256, 0x3af65abb59b54055ull},
    {Ties::kFewOfMany, 1000, 0x504a290790b93165ull},
    {Ties::kFewOfMany, 2999, 0xd67572cbb9e3d9d7ull},
    {Ties::kFewOfMany, 40000, 0x07e4b9242ac01481ull},
    {Ties::kFewOfMany, 300000, 0x64aa44917129dec1ull},
    {Ties::kFewOfFour, 8, 0xd75a6eaae221a9a5ull},
    {Ties::kFewOfFour, 9, 0xa8d829c879458e8dull},
    {Ties::kFewOfFour, 31, 0xaa9abcb87fbd446aull},
    {Ties::kFewOfFour, 255, 0xed7a8c2f91b799caull},
    {Ties::kFewOfFour, 256, 0x50b9ab9d623e4785ull},
    {Ties::kFewOfFour, 1000, 0x213ff29548b25a49ull},
    {Ties::kFewOfFour, 2999, 0xdd4c4a7836e7de7full},
    {Ties::kFewOfFour, 40000, 0xfb6b4b2dc7d56291ull},
    {Ties::kFewOfFour, 300000, 0x2f83b4b2caadd00dull},
    {Ties::kOrganPipe, 8, 0x3b52c47d0cdf3ae5ull},
    {Ties::kOrganPipe, 9, 0x83db83ceba560badull},
    {Ties::kOrganPipe, 31, 0x470af39b8074d4faull},
    {Ties::kOrganPipe, 255, 0x8f819eabf60986daull},
    {Ties::kOrganPipe, 256, 0xcb591005834e8385ull},
    {Ties::kOrganPipe, 1000, 0x6a74329f5114f9a1ull},
    {Ties::kOrganPipe, 2999, 0x1d502aeffb338107ull},
    {Ties::kOrganPipe, 40000, 0x91dcea4e8c119b25ull},
    {Ties::kOrganPipe, 300000, 0x25691578f83743e5ull},
    {Ties::kSawtooth, 8, 0x66b04c3323ce3f25ull},
    {Ties::kSawtooth, 9, 0xec449f96f087d47dull},
    {Ties::kSawtooth, 31, 0x942361dcbccb68eaull},
    {Ties::kSawtooth, 255, 0x8716117d3ba5bceaull},
    {Ties::kSawtooth, 256, 0x77f5a658d629c5b5ull},
    {Ties::kSawtooth, 1000, 0x4a0a46d22e94cc45ull},
    {Ties::kSawtooth, 2999, 0xf6478aa8ffa87cc3ull},
    {Ties::kSawtooth, 40000, 0x9d8529d58192b81dull},
    {Ties::kSawtooth, 300000, 0x20bd8fb083e95e89ull},
    {Ties::kDescendingTwice, 8, 0x9bc220198fa224d5ull},
    {Ties::kDescendingTwice, 9, 0x82e1846d303ec47dull},
    {Ties::kDescendingTwice, 31, 0xcf1de5da62a607baull},
    {Ties::kDescendingTwice, 255, 0x16ba325eeaa18c7aull},
    {Ties::kDescendingTwice, 256, 0x6d08cc39245af3e5ull},
    {Ties::kDescendingTwice, 1000, 0x97d56402a9f151bdull},
    {Ties::kDescendingTwice, 2999, 0xfbfe167230a6fc17ull},
    {Ties::kDescendingTwice, 40000, 0x549854abfd2ec241ull},
    {Ties::kDescendingTwice, 300000, 0x87bc597806cf8491ull},
    {Ties::kAscendingTwice, 8, 0xfc938b48433c6d25ull},
    {Ties::kAscendingTwice, 9, 0x9a7d777fbdefcfedull},
    {Ties::kAscendingTwice, 31, 0x120ed072fe97777aull},
    {Ties::kAscendingTwice, 255, 0x1c59b13332588ecaull},
    {Ties::kAscendingTwice, 256, 0x02ebfef09fd884b5ull},
    {Ties::kAscendingTwice, 1000, 0x94805b3856551749ull},
    {Ties::kAscendingTwice, 2999, 0x7de39658a18bb943ull},
    {Ties::kAscendingTwice, 40000, 0xeb1c1fe20fbf0e05ull},
    {Ties::kAscendingTwice, 300000, 0x7edbeffa5c27bf31ull},
    {Ties::kRunsBothWays, 8, 0x66b04c3323ce3f25ull},
    {Ties::kRunsBothWays, 9, 0xec449f96f087d47dull},
    {Ties::kRunsBothWays, 31, 0x40f147e9f4bcabcaull},
    {Ties::kRunsBothWays, 255, 0xe054aad4cc8a4faaull},
    {Ties::kRunsBothWays, 256, 0xcdaf3b08f3dd78a5ull},
    {Ties::kRunsBothWays, 1000, 0x6457ef27fd2d8421ull},
    {Ties::kRunsBothWays, 2999, 0x993932ba81be71f3ull},
    {Ties::kRunsBothWays, 40000, 0x56b3a796bae08a05ull},
    {Ties::kRunsBothWays, 300000, 0x8eb2fc133fb3b569ull},
    {Ties::kReversedHalfThenTies, 8, 0x452b24b2841be125ull},
    {Ties::kReversedHalfThenTies, 9, 0x904ed4c6f9dcaebdull},
    {Ties::kReversedHalfThenTies, 31, 0x677a8d0f75e9850aull},
    {Ties::kReversedHalfThenTies, 255, 0x69f447506cb3a88aull},
    {Ties::kReversedHalfThenTies, 256, 0xa67f2fe19980e6e5ull},
    {Ties::kReversedHalfThenTies, 1000, 0xed0d276b3d730619ull},
    {Ties::kReversedHalfThenTies, 2999, 0x8c493a22e7faa2bbull},
    {Ties::kReversedHalfThenTies, 40000, 0x847fe0480adef0e5ull},
    {Ties::kReversedHalfThenTies, 300000, 0x0227149d40a3c92dull},
    {Ties::kAscendingTiesAtEnd, 8, 0x3002a9bf9282aef5ull},
    {Ties::kAscendingTiesAtEnd, 9, 0x3f3b0c4c881bb10dull},
    {Ties::kAscendingTiesAtEnd, 31, 0x0b0fd9ffb78164baull},
    {Ties::kAscendingTiesAtEnd, 255, 0xce0bddfb62bce05aull},
    {Ties::kAscendingTiesAtEnd, 256, 0x4c12ef7cdf732f55ull},
    {Ties::kAscendingTiesAtEnd, 1000, 0x34f71f6dc5e52725ull},
    {Ties::kAscendingTiesAtEnd, 2999, 0x3cc32c2b94f4f18full},
    {Ties::kAscendingTiesAtEnd, 40000, 0xfd6cf675094e8eedull},
    {Ties::kAscendingTiesAtEnd, 300000, 0xc58eb4d07ab1e50dull},
    {Ties::kAllEqual, 8, 0x3002a9bf9282aef5ull},
    {Ties::kAllEqual, 9, 0x3f3b0c4c881bb10dull},
    {Ties::kAllEqual, 31, 0x382d1945010e894aull},
    {Ties::kAllEqual, 255, 0x9d7d096855e1b31aull},
    {Ties::kAllEqual, 256, 0xee21b2aef58be625ull},
    {Ties::kAllEqual, 1000, 0x4f917ad7a9fcd195ull},
    {Ties::kAllEqual, 2999, 0x0c2e22408b6386dfull},
    {Ties::kAllEqual, 40000, 0x71bbfb888d2d2561ull},
    {Ties::kAllEqual, 300000, 0x89cfd44955f716b1ull},
};

TEST(IndexSortTies, EqualValuesComeOutInTheirPinnedOrder) {
    for (const TieCase &c : kTieCases) {
        std::vector<int> v = TieValues(c.shape, c.n);
        const int n = c.n;
        Index up(n), down(n);
        ASSERT_EQ(QV_Indexing_int(0, n, v.data(), up.data()), 1);
        // Comes before the digest so that a wrong ranking is told apart from a mere change in the
        // order of ties. It ends the test, while a digest mismatch lets the remaining cases report
        // theirs.
        ASSERT_TRUE(SameRanksUpToTies(v, up, 0)) << "shape " << int(c.shape) << " n " << n;
        EXPECT_EQ(Digest(up), c.digest) << "shape " << int(c.shape) << " n " << n;
        ASSERT_EQ(QV_Indexing_int(1, n, v.data(), down.data()), 1);
        // This must hold for ties as well, so descending has to be the ascending result turned
        // round and not a separate sort with the comparison flipped.
        ASSERT_EQ(down, Index(up.rbegin(), up.rend())) << "shape " << int(c.shape) << " n " << n;
        std::vector<double> scaled(v.size());
        // A rising function that is exact in double for these small integers. Rounding that merged
        // two values would create ties the int input does not have.
        std::transform(v.begin(), v.end(), scaled.begin(), [](int x) { return 0.25 * x - 1e6; });
        std::vector<long> shifted(v.begin(), v.end());
        // The factor and offset keep the results within a 32-bit long: the largest tie value is
        // below 300000, so 3 * x - 1000000 stays small.
        for (long &x : shifted)
            x = 3 * x - 1000000;
        Index d(n), l(n);
        ASSERT_EQ(QV_Indexing_double(0, n, scaled.data(), d.data()), 1);
        ASSERT_EQ(QV_Indexing_long(0, n, shifted.data(), l.data()), 1);
        EXPECT_EQ(d, up) << "shape " << int(c.shape) << " n " << n;
        EXPECT_EQ(l, up) << "shape " << int(c.shape) << " n " << n;
    }
}

// The structured inputs of the benchmark, each built for n values.
enum class Structured { kReversedPairs, kDescendingTwice, kOrganPipe, kSawtooth, kHighLow, kFewDistinct, kAgainstPivot };

std::vector<int> StructuredValues(Structured shape, int n) {
    // Returned before the loop, because this input is built as a whole and cannot be computed
    // place by place.
    if (shape == Structured::kAgainstPivot)
        return inputs::AgainstPivot(n);
    std::mt19937 rng(n);
    std::vector<int> v(n);
    for (int k = 0; k < n; ++k) {
        switch (shape) {
        // Flipping the lowest bit swaps neighbours in a falling sequence: six values are 7, 4, 5,
        // 2, 3, 0. The mapping is one to one, so there are no ties.
        case Structured::kReversedPairs: v[k] = (n - k) ^ 1; break;
        case Structured::kDescendingTwice: v[k] = (n - k) / 2; break;
        case Structured::kOrganPipe: v[k] = k < n / 2 ? k : n - k; break;
        // Up to 1000 values this is sorted and free of ties, so the sizes 9 and 300 are held to
        // the exact stable ranking and the larger ones are not.
        case Structured::kSawtooth: v[k] = k % 1000; break;
        // Odd places hold their own position and even places n more, so low and high values
        // alternate without repeating: six values are 6, 1, 8, 3, 10, 5.
        case Structured::kHighLow: v[k] = k % 2 ? k : n + k; break;
        // Serves kFewDistinct; kAgainstPivot has already returned above.
        default: v[k] = static_cast<int>(rng() % 4); break;
        }
    }
    return v;
}

// Every structured input is ranked correctly, by every element type. Where
// values are distinct the ranking must be exactly the stable one; where they
// repeat, the result must hold each value's positions as one block, in
// order.
TEST(IndexSortProperty, StructuredInputsRankCorrectly) {
    const Structured shapes[] = {Structured::kReversedPairs, Structured::kDescendingTwice, Structured::kOrganPipe,
                                 Structured::kSawtooth,      Structured::kHighLow,         Structured::kFewDistinct,
                                 Structured::kAgainstPivot};
#if defined(__SANITIZE_ADDRESS__)
    const int sizes[] = {9, 300, 2999, 40000};
#else
    const int sizes[] = {9, 300, 2999, 40000, 300000};
#endif
    for (Structured shape : shapes) {
        for (int n : sizes) {
            std::vector<int> v = StructuredValues(shape, n);
            std::vector<int> sortedValues = v;
            std::sort(sortedValues.begin(), sortedValues.end());
            // Decided from the data and not from the shape, because some shapes repeat values only
            // above a certain length. In sorted order equal values are neighbours, so one pass
            // finds them.
            bool distinct = std::adjacent_find(sortedValues.begin(), sortedValues.end()) == sortedValues.end();
            std::vector<double> d(v.begin(), v.end());
            std::vector<long> l(v.begin(), v.end());
            for (int mode : {0, 1}) {
                Index stable = StableRanking(v, mode);
                Index ii(n), id(n), il(n);
                ASSERT_EQ(QV_Indexing_int(mode, n, v.data(), ii.data()), 1);
                ASSERT_EQ(QV_Indexing_double(mode, n, d.data(), id.data()), 1);
                ASSERT_EQ(QV_Indexing_long(mode, n, l.data(), il.data()), 1);
                // The three types are compared with one another first, so checking the int ranking
                // against the reference covers all of them.
                ASSERT_EQ(id, ii) << "shape " << int(shape) << " n " << n;
                ASSERT_EQ(il, ii) << "shape " << int(shape) << " n " << n;
                if (distinct) {
                    ASSERT_EQ(ii, stable) << "shape " << int(shape) << " n " << n << " mode " << mode;
                    // An exact match with the stable ranking says more than the tie checks below,
                    // so they are skipped.
                    continue;
                }
                // Ties: the same values at every place as the stable ranking,
                // and within each run of equal values the same positions
                // (their order is pinned by the tie cases above).
                ASSERT_TRUE(IsSortedPermutation(v, ii, mode == 1)) << "shape " << int(shape) << " n " << n;
                ASSERT_TRUE(SameRanksUpToTies(v, ii, mode)) << "shape " << int(shape) << " n " << n;
            }
        }
    }
}

// Values that do not compare leave the order open, but the sort must stay
// inside the arrays and still give a permutation.
TEST(IndexSortProperty, NaNsNeverLeaveTheArrays) {
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> pick(0, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sizes sit on both sides of the insertion limit and go on to lengths with many
    // partitions. A scan that relies on a comparison coming true to stop is what NaN could carry
    // past the end.
    for (int n : {2, 7, 8, 9, 50, 1000, 20000}) {
        std::vector<double> d(n);
        for (double &x : d)
            x = pick(rng) == 0 ? nan : pick(rng);
        Index idx(n);
        QV_Indexing_double(0, n, d.data(), idx.data());
        // The return value and the order are left open. Sorting a copy and finding 0 to n - 1
        // shows that each position occurs once.
        Index sorted = idx;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(sorted[k], k);
    }
}

// Meant to run only in the child process of a death test, since it arms an allocation failure and
// expects the sort to end the process.
void SortWithoutMemory() {
    rt::SetPopupEcho(true);
    rt::FailAllocationAfter(1);
    std::vector<int> v = {3, 2, 1};
    Index idx(3);
    QV_Indexing_int(0, 3, v.data(), idx.data());
}

TEST(IndexSortDeath, WorkStackAllocationFailureStopsWithOne) {
    // This stop ends with code 1 and names ivector, unlike the failed buffers of the parallel
    // sort, which end with code 0 and another message.
    EXPECT_EXIT(SortWithoutMemory(),
        ::testing::ExitedWithCode(1), "Memory allocation error in ivector");
}

// --------------------------------------------------------- parallel sort

class ParallelSort : public ModelTest {};

TEST_F(ParallelSort, KeyAndCompanionsMoveTogether) {
    double key[] = {4, 1, 3, 2};
    double a[] = {10, 11, 12, 13};
    double b[] = {-0.5, -1.5, -2.5, -3.5};
    // The second argument counts the arrays, the key included, and the third is their common
    // length. The key ranks as positions 1, 3, 2, 0, and each companion is rearranged by it, so
    // the first becomes 11, 13, 12, 10.
    EXPECT_EQ(QV_Sort_doubleArray(0, 3, 4, key, a, b), 0);
    EXPECT_EQ(std::vector<double>(key, key + 4), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{11, 13, 12, 10}));
    EXPECT_EQ(std::vector<double>(b, b + 4), (std::vector<double>{-1.5, -3.5, -2.5, -0.5}));
}

TEST_F(ParallelSort, DescendingIntArrays) {
    int key[] = {2, 9, 4};
    int a[] = {0, 1, 2};
    EXPECT_EQ(QV_Sort_intArray(1, 2, 3, key, a), 0);
    EXPECT_EQ(std::vector<int>(key, key + 3), (std::vector<int>{9, 4, 2}));
    EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{1, 2, 0}));
}

TEST_F(ParallelSort, KeyAlone) {
    int key[] = {3, -1, 2, 2, 0};
    EXPECT_EQ(QV_Sort_intArray(0, 1, 5, key), 0);
    EXPECT_EQ(std::vector<int>(key, key + 5), (std::vector<int>{-1, 0, 2, 2, 3}));
}

TEST_F(ParallelSort, TwentyArraysAreTheLimit) {
    // One array more than the limit, all with the same unsorted content, so an array that was left
    // out or touched by mistake is easy to tell.
    std::vector<std::vector<int>> arrays(21, std::vector<int>{3, 1, 2});
    auto p = [&](int k) { return arrays[k].data(); };
    EXPECT_EQ(QV_Sort_intArray(0, 20, 3, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), p(10), p(11),
                               p(12), p(13), p(14), p(15), p(16), p(17), p(18), p(19)),
              0);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(arrays[k], (std::vector<int>{1, 2, 3})) << k;
    // The first call sorted twenty of them, so they are put back to an unsorted state; otherwise
    // sorting them again would go unnoticed.
    for (auto &a : arrays)
        a = {3, 1, 2};
    // One more than the table holds: refused, nothing changes.
    EXPECT_EQ(QV_Sort_intArray(0, 21, 3, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), p(10), p(11),
                               p(12), p(13), p(14), p(15), p(16), p(17), p(18), p(19), p(20)),
              0);
    // The refused call also returns 0, so the unchanged contents are the only sign that nothing
    // was done.
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(arrays[k], (std::vector<int>{3, 1, 2})) << k;
}

TEST_F(ParallelSort, NothingToDoForEmptyInput) {
    double key[] = {2, 1};
    // The count of arrays is zero here, then the length, then the count is negative. In each case
    // the key must stay unsorted, with 2 in front.
    EXPECT_EQ(QV_Sort_doubleArray(0, 0, 2, key), 0);
    EXPECT_EQ(QV_Sort_doubleArray(0, 1, 0, key), 0);
    EXPECT_EQ(QV_Sort_doubleArray(0, -3, 2, key), 0);
    EXPECT_EQ(key[0], 2);
}

// Without its buffers the sort cannot work, and returning would look like a
// sort done (the result is 0 either way): a failed buffer is the fatal stop
// of every failed allocation.
void SortDoublesWithoutBuffer(int nth) {
    rt::SetPopupEcho(true);
    std::vector<double> key = {4, 1, 3, 2}, a = {10, 11, 12, 13};
    // Armed after the vectors are filled, directly before the sort, so that the counted
    // allocations are the sort's own.
    rt::FailAllocationAfter(nth);
    QV_Sort_doubleArray(0, 2, 4, key.data(), a.data());
}

void SortIntsWithoutBuffer(int nth) {
    rt::SetPopupEcho(true);
    std::vector<int> key = {4, 1, 3, 2};
    rt::FailAllocationAfter(nth);
    QV_Sort_intArray(0, 1, 4, key.data());
}

TEST(ParallelSortDeath, FailedBufferStops) {
    // Fails the first and then the second allocation, so each is checked on its own. As the exit
    // code is 0, the message is what identifies the stop; a sort that simply returned would fail
    // the death test too.
    for (int nth : {1, 2}) {
        EXPECT_EXIT(SortDoublesWithoutBuffer(nth), ::testing::ExitedWithCode(0), "Error: Memory not allocated!")
            << "double, allocation " << nth;
        EXPECT_EXIT(SortIntsWithoutBuffer(nth), ::testing::ExitedWithCode(0), "Error: Memory not allocated!")
            << "int, allocation " << nth;
    }
}

// ---------------------------------------------------- maximum and minimum

TEST(FindMaxMin, WidensOnlyPastThePresetBounds) {
    int ints[] = {1, 2, 3};
    // Both bounds are inputs as well as results. The data 1 to 3 lies within 0 and 10, so neither
    // moves; a fresh search has to start from bounds the data will pass.
    double max = 10, min = 0;
    Find_Max_Min_value(ints, 2, 3, &max, &min);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(min, 0);
    // Both start at 2, inside the data, so each has to move: up to 3 and down to 1.
    max = 2, min = 2;
    Find_Max_Min_value(ints, 3, 3, &max, &min);
    EXPECT_EQ(max, 3);
    EXPECT_EQ(min, 1);
}

TEST(FindMaxMin, EveryElementType) {
    // The byte 0xFF counts as -1. Read as unsigned it would be 255 and turn up as the maximum
    // instead of the minimum.
    const signed char bytes[] = {0, static_cast<signed char>(0xFF), 5};
    const int ints[] = {-7, 70};
    const float floats[] = {0.25f, -1.5f};
    const double doubles[] = {1e300, -1e-300};
    struct Case {
        const void *data;
        int mode, n;
        double max, min;
    } cases[] = {
        {bytes, 1, 3, 5, -1}, {ints, 2, 2, 70, -7}, {ints, 3, 2, 70, -7},
        {floats, 4, 2, 0.25, -1.5}, {doubles, 5, 2, 1e300, -1e-300},
    };
    for (const Case &c : cases) {
        // The bounds start at opposite extremes, so the first element replaces both. The lower
        // extreme is the negated max(), because min() of a floating type is its smallest positive
        // normal value.
        double max = -std::numeric_limits<double>::max(), min = std::numeric_limits<double>::max();
        Find_Max_Min_value(const_cast<void *>(c.data), c.mode, c.n, &max, &min);
        EXPECT_EQ(max, c.max) << c.mode;
        EXPECT_EQ(min, c.min) << c.mode;
    }
}

TEST(FindMaxMin, NothingReadOutsideTheModesOrForNoData) {
    int ints[] = {100};
    // The data pointer is null, so with a mode outside 1 to 5 nothing may be read even though the
    // count is 5.
    for (int mode : {0, 6, -1}) {
        double max = 1, min = 1;
        Find_Max_Min_value(nullptr, mode, 5, &max, &min);
        EXPECT_EQ(max, 1);
        EXPECT_EQ(min, 1);
    }
    double max = 1, min = 1;
    // The array holds 100, so a single read with a count of 0 or -4 would raise the maximum above
    // 1.
    Find_Max_Min_value(ints, 2, 0, &max, &min);
    Find_Max_Min_value(ints, 2, -4, &max, &min);
    EXPECT_EQ(max, 1);
}

} // namespace
} // namespace orrery::test
