// SPDX-License-Identifier: MIT
// Index sort, parallel-array sort and the running maximum and minimum.
#include "orrery.h"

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
    const char *name;
    std::vector<int> values;
    int mode;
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

class RankTable : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankTable, EveryElementTypeGivesTheSameRanking) {
    const RankCase &c = GetParam();
    int n = static_cast<int>(c.values.size());
    std::vector<double> d(c.values.begin(), c.values.end());
    std::vector<long> l(c.values.begin(), c.values.end());
    std::vector<int> i = c.values;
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
                             std::string s = info.param.name;
                             for (char &ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

TEST(IndexSort, NothingBelowOneElement) {
    double d[1] = {1.0};
    int idx[1] = {-7};
    EXPECT_EQ(QV_Indexing_double(0, 0, d, idx), 0);
    EXPECT_EQ(QV_Indexing_double(1, -5, d, idx), 0);
    EXPECT_EQ(QV_Indexing_int(0, 0, nullptr, idx), 0);
    EXPECT_EQ(QV_Indexing_long(0, -1, nullptr, idx), 0);
    EXPECT_EQ(idx[0], -7);
}

TEST(IndexSort, LongComparesAsSignedWholeNumbers) {
    std::vector<long> v = {2147483647L, -2147483647L - 1, 0, -1, 1};
    Index idx(v.size());
    ASSERT_EQ(QV_Indexing_long(0, 5, v.data(), idx.data()), 1);
    EXPECT_EQ(idx, (Index{1, 3, 2, 4, 0}));
}

// Checks that idx is a permutation of 0..n-1 ranking values in order.
template <typename T>
::testing::AssertionResult IsSortedPermutation(const std::vector<T> &values, const Index &idx, bool descending) {
    std::vector<char> seen(values.size(), 0);
    for (int k : idx) {
        if (k < 0 || k >= static_cast<int>(values.size()) || seen[k])
            return ::testing::AssertionFailure() << "not a permutation at entry " << k;
        seen[k] = 1;
    }
    for (std::size_t k = 1; k < idx.size(); ++k) {
        T a = values[idx[k - 1]], b = values[idx[k]];
        if (descending ? a < b : b < a)
            return ::testing::AssertionFailure() << "out of order at position " << k;
    }
    return ::testing::AssertionSuccess();
}

enum class Shape { kRandom, kSorted, kReversed, kAllEqual, kFewDistinct, kOrganPipe, kReversedPairs };

std::vector<int> MakeValues(Shape shape, int n, std::mt19937 &rng) {
    std::vector<int> v(n);
    std::uniform_int_distribution<int> any(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    std::uniform_int_distribution<int> few(0, 3);
    for (int k = 0; k < n; ++k) {
        switch (shape) {
        case Shape::kRandom: v[k] = any(rng); break;
        case Shape::kSorted: v[k] = k; break;
        case Shape::kReversed: v[k] = n - k; break;
        case Shape::kAllEqual: v[k] = 5; break;
        case Shape::kFewDistinct: v[k] = few(rng); break;
        case Shape::kOrganPipe: v[k] = k < n / 2 ? k : n - k; break;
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
constexpr int kLarge = 2000000;
#endif

TEST(IndexSortProperty, MillionsOfEveryShape) {
    std::mt19937 rng(3);
    for (Shape shape : kShapes) {
        std::vector<int> v = MakeValues(shape, kLarge, rng);
        Index idx(kLarge);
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

// The ranking steps written out plainly (1-based, no guard): equal values
// must come out exactly as they order them.
Index ReferenceRanking(const std::vector<int> &values, int mode) {
    int n = static_cast<int>(values.size());
    std::vector<int> e(n + 1);
    for (int p = 1; p <= n; ++p)
        e[p] = p;
    auto v = [&](int p) { return values[e[p] - 1]; };
    std::vector<std::pair<int, int>> pending;
    int l = 1, r = n;
    for (;;) {
        if (r - l < 7) {
            for (int j = l + 1; j <= r; ++j) {
                int t = e[j], a = values[t - 1], i = j - 1;
                while (i >= l && v(i) > a) {
                    e[i + 1] = e[i];
                    --i;
                }
                e[i + 1] = t;
            }
            if (pending.empty())
                break;
            l = pending.back().first;
            r = pending.back().second;
            pending.pop_back();
            continue;
        }
        std::swap(e[(l + r) / 2], e[l + 1]);
        if (v(l + 1) > v(r))
            std::swap(e[l + 1], e[r]);
        if (v(l) > v(r))
            std::swap(e[l], e[r]);
        if (v(l + 1) > v(l))
            std::swap(e[l + 1], e[l]);
        int t = e[l], a = values[t - 1], i = l + 1, j = r;
        for (;;) {
            do
                ++i;
            while (v(i) < a);
            do
                --j;
            while (v(j) > a);
            if (j < i)
                break;
            std::swap(e[i], e[j]);
        }
        e[l] = e[j];
        e[j] = t;
        if (r - i + 1 >= j - l) {
            pending.push_back({i, r});
            r = j - 1;
        } else {
            pending.push_back({l, j - 1});
            l = i;
        }
    }
    Index out(e.begin() + 1, e.end());
    for (int &k : out)
        --k;
    if (mode == 1)
        std::reverse(out.begin(), out.end());
    return out;
}

TEST(IndexSortProperty, TiesComeOutAsTheStepsOrderThem) {
    std::mt19937 rng(6);
    for (int round = 0; round < 40; ++round) {
        int n = std::uniform_int_distribution<int>(8, 3000)(rng);
        int distinct = std::uniform_int_distribution<int>(1, n / 2 + 1)(rng);
        std::uniform_int_distribution<int> pick(0, distinct - 1);
        std::vector<int> v(n);
        for (int &x : v)
            x = pick(rng);
        if (round % 4 == 1) // organ pipe: every value twice
            for (int k = 0; k < n; ++k)
                v[k] = std::min(k, n - k);
        if (round % 4 == 2) // sawtooth
            for (int k = 0; k < n; ++k)
                v[k] = k % 17;
        int mode = round % 2;
        Index idx(n);
        ASSERT_EQ(QV_Indexing_int(mode, n, v.data(), idx.data()), 1);
        ASSERT_EQ(idx, ReferenceRanking(v, mode)) << "round " << round << " n " << n;
        std::vector<double> d(v.begin(), v.end());
        ASSERT_EQ(QV_Indexing_double(mode, n, d.data(), idx.data()), 1);
        ASSERT_EQ(idx, ReferenceRanking(v, mode)) << "round " << round << " n " << n;
    }
}

// Ranges in strict order are finished without the steps; the result must
// still be theirs, ties elsewhere included.
TEST(IndexSortProperty, StrictRunsComeOutAsTheStepsOrderThem) {
    std::mt19937 rng(51);
    for (int round = 0; round < 32; ++round) {
        int n = std::uniform_int_distribution<int>(8, 3000)(rng);
        std::vector<int> v(n);
        for (int k = 0; k < n; ++k) {
            switch (round % 4) {
            case 0: v[k] = n - k; break;                                 // reversed, distinct
            case 1: v[k] = k % 64 < 32 ? k % 64 : 1000 - k % 64; break;  // runs both ways, values repeat
            case 2: v[k] = k < n / 2 ? n - k : k % 5; break;             // a reversed half, ties after it
            default: v[k] = k < n - 20 ? k : n - 20; break;              // ascending, ties at the end
            }
        }
        int mode = (round / 4) % 2;
        Index idx(n);
        ASSERT_EQ(QV_Indexing_int(mode, n, v.data(), idx.data()), 1);
        ASSERT_EQ(idx, ReferenceRanking(v, mode)) << "round " << round << " n " << n;
    }
}

// The structured inputs of the benchmark, each built for n values.
enum class Structured { kReversedPairs, kDescendingTwice, kOrganPipe, kSawtooth, kHighLow, kFewDistinct, kAgainstPivot };

// An input built against the pivot rule: the plain ranking steps run on
// values fixed only when a comparison needs them, every comparison answered
// so that the pivot lands near an end (McIlroy's adversary). A permutation
// of 0 .. n-1.
std::vector<int> AgainstPivot(int n) {
    const int gas = n;
    std::vector<int> val(n, gas), e(n + 1);
    for (int p = 1; p <= n; ++p)
        e[p] = p - 1;
    int solid = 0, candidate = -1;
    auto cmp = [&](int x, int y) {
        if (val[x] == gas && val[y] == gas)
            (x == candidate ? val[x] : val[y]) = solid++;
        if (val[x] == gas)
            candidate = x;
        else if (val[y] == gas)
            candidate = y;
        return val[x] - val[y];
    };
    std::vector<std::pair<int, int>> pending;
    int l = 1, r = n;
    // The steps take quadratic time on this input; past 40 n entries
    // partitioned the rest is ordered at once.
    long long work = 0;
    for (;;) {
        if (r - l < 7 || work > 40LL * n) {
            std::sort(e.begin() + l, e.begin() + r + 1, [&](int x, int y) { return cmp(x, y) < 0; });
            if (pending.empty())
                break;
            l = pending.back().first;
            r = pending.back().second;
            pending.pop_back();
            continue;
        }
        work += r - l;
        std::swap(e[(l + r) / 2], e[l + 1]);
        if (cmp(e[r], e[l + 1]) < 0)
            std::swap(e[l + 1], e[r]);
        if (cmp(e[r], e[l]) < 0)
            std::swap(e[l], e[r]);
        if (cmp(e[l], e[l + 1]) < 0)
            std::swap(e[l + 1], e[l]);
        int t = e[l], i = l + 1, j = r;
        for (;;) {
            do
                ++i;
            while (cmp(e[i], t) < 0);
            do
                --j;
            while (cmp(t, e[j]) < 0);
            if (j < i)
                break;
            std::swap(e[i], e[j]);
        }
        e[l] = e[j];
        e[j] = t;
        if (r - i + 1 >= j - l) {
            pending.push_back({i, r});
            r = j - 1;
        } else {
            pending.push_back({l, j - 1});
            l = i;
        }
    }
    for (int &x : val)
        if (x == gas)
            x = solid++;
    return val;
}

std::vector<int> StructuredValues(Structured shape, int n) {
    if (shape == Structured::kAgainstPivot)
        return AgainstPivot(n);
    std::mt19937 rng(n);
    std::vector<int> v(n);
    for (int k = 0; k < n; ++k) {
        switch (shape) {
        case Structured::kReversedPairs: v[k] = (n - k) ^ 1; break;
        case Structured::kDescendingTwice: v[k] = (n - k) / 2; break;
        case Structured::kOrganPipe: v[k] = k < n / 2 ? k : n - k; break;
        case Structured::kSawtooth: v[k] = k % 1000; break;
        case Structured::kHighLow: v[k] = k % 2 ? k : n + k; break;
        default: v[k] = static_cast<int>(rng() % 4); break;
        }
    }
    return v;
}

// The ranking by an independent route: a stable sort of (value, position)
// pairs. With distinct values it is the only ranking there is.
Index StableRanking(const std::vector<int> &v, int mode) {
    Index out(v.size());
    for (std::size_t k = 0; k < v.size(); ++k)
        out[k] = static_cast<int>(k);
    std::stable_sort(out.begin(), out.end(), [&v](int a, int b) { return v[a] < v[b]; });
    if (mode == 1)
        std::reverse(out.begin(), out.end());
    return out;
}

// Every structured input is ranked correctly, by every element type. Where
// values are distinct the ranking must be exactly the stable one; where they
// repeat, the result must hold each value's positions as one block, in
// order, and (at sizes the plain steps finish quickly) order the ties as
// the steps do.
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
            bool distinct = std::adjacent_find(sortedValues.begin(), sortedValues.end()) == sortedValues.end();
            std::vector<double> d(v.begin(), v.end());
            std::vector<long> l(v.begin(), v.end());
            for (int mode : {0, 1}) {
                Index stable = StableRanking(v, mode);
                Index ii(n), id(n), il(n);
                ASSERT_EQ(QV_Indexing_int(mode, n, v.data(), ii.data()), 1);
                ASSERT_EQ(QV_Indexing_double(mode, n, d.data(), id.data()), 1);
                ASSERT_EQ(QV_Indexing_long(mode, n, l.data(), il.data()), 1);
                ASSERT_EQ(id, ii) << "shape " << int(shape) << " n " << n;
                ASSERT_EQ(il, ii) << "shape " << int(shape) << " n " << n;
                if (distinct) {
                    ASSERT_EQ(ii, stable) << "shape " << int(shape) << " n " << n << " mode " << mode;
                    continue;
                }
                // Ties: the same values at every place as the stable ranking,
                // and within each run of equal values the same positions.
                ASSERT_TRUE(IsSortedPermutation(v, ii, mode == 1)) << "shape " << int(shape) << " n " << n;
                for (int k = 0; k < n;) {
                    int end = k;
                    while (end < n && v[stable[end]] == v[stable[k]])
                        ++end;
                    ASSERT_EQ(v[ii[k]], v[stable[k]]);
                    Index a(ii.begin() + k, ii.begin() + end), b(stable.begin() + k, stable.begin() + end);
                    std::sort(a.begin(), a.end());
                    std::sort(b.begin(), b.end());
                    ASSERT_EQ(a, b) << "shape " << int(shape) << " n " << n << " at " << k;
                    k = end;
                }
                // Descending values met twice drive the steps into enough
                // lopsided partitions that longer ranges are finished by the
                // stable merge; the plain steps then differ in their ties.
                if (n <= 300 || (n <= 3000 && shape != Structured::kDescendingTwice)) {
                    ASSERT_EQ(ii, ReferenceRanking(v, mode)) << "shape " << int(shape) << " n " << n;
                }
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
    for (int n : {2, 7, 8, 9, 50, 1000, 20000}) {
        std::vector<double> d(n);
        for (double &x : d)
            x = pick(rng) == 0 ? nan : pick(rng);
        Index idx(n);
        QV_Indexing_double(0, n, d.data(), idx.data());
        Index sorted = idx;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(sorted[k], k);
    }
}

void SortWithoutMemory() {
    rt::SetPopupEcho(true);
    rt::FailAllocationAfter(1);
    std::vector<int> v = {3, 2, 1};
    Index idx(3);
    QV_Indexing_int(0, 3, v.data(), idx.data());
}

TEST(IndexSortDeath, WorkStackAllocationFailureStopsWithOne) {
    EXPECT_EXIT(SortWithoutMemory(),
        ::testing::ExitedWithCode(1), "Memory allocation error in ivector");
}

// --------------------------------------------------------- parallel sort

class ParallelSort : public ModelTest {};

TEST_F(ParallelSort, KeyAndCompanionsMoveTogether) {
    double key[] = {4, 1, 3, 2};
    double a[] = {10, 11, 12, 13};
    double b[] = {-0.5, -1.5, -2.5, -3.5};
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
    std::vector<std::vector<int>> arrays(21, std::vector<int>{3, 1, 2});
    auto p = [&](int k) { return arrays[k].data(); };
    EXPECT_EQ(QV_Sort_intArray(0, 20, 3, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), p(10), p(11),
                               p(12), p(13), p(14), p(15), p(16), p(17), p(18), p(19)),
              0);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(arrays[k], (std::vector<int>{1, 2, 3})) << k;
    for (auto &a : arrays)
        a = {3, 1, 2};
    // One more than the table holds: refused, nothing changes.
    EXPECT_EQ(QV_Sort_intArray(0, 21, 3, p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), p(10), p(11),
                               p(12), p(13), p(14), p(15), p(16), p(17), p(18), p(19), p(20)),
              0);
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(arrays[k], (std::vector<int>{3, 1, 2})) << k;
}

TEST_F(ParallelSort, NothingToDoForEmptyInput) {
    double key[] = {2, 1};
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
    double max = 10, min = 0;
    Find_Max_Min_value(ints, 2, 3, &max, &min);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(min, 0);
    max = 2, min = 2;
    Find_Max_Min_value(ints, 3, 3, &max, &min);
    EXPECT_EQ(max, 3);
    EXPECT_EQ(min, 1);
}

TEST(FindMaxMin, EveryElementType) {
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
        double max = -std::numeric_limits<double>::max(), min = std::numeric_limits<double>::max();
        Find_Max_Min_value(const_cast<void *>(c.data), c.mode, c.n, &max, &min);
        EXPECT_EQ(max, c.max) << c.mode;
        EXPECT_EQ(min, c.min) << c.mode;
    }
}

TEST(FindMaxMin, NothingReadOutsideTheModesOrForNoData) {
    int ints[] = {100};
    for (int mode : {0, 6, -1}) {
        double max = 1, min = 1;
        Find_Max_Min_value(nullptr, mode, 5, &max, &min);
        EXPECT_EQ(max, 1);
        EXPECT_EQ(min, 1);
    }
    double max = 1, min = 1;
    Find_Max_Min_value(ints, 2, 0, &max, &min);
    Find_Max_Min_value(ints, 2, -4, &max, &min);
    EXPECT_EQ(max, 1);
}

} // namespace
} // namespace orrery::test
