// SPDX-License-Identifier: MIT
// Index sort, parallel-array sort and the running maximum and minimum.
//
// The ranking steps are a non-recursive quicksort on the index array with a
// median-of-three pivot and straight insertion for short ranges. Callers
// depend on the order it gives equal values, so the steps (the insertion
// threshold, the pivot choice, which part is deferred) must not change.
//
// That pivot rule degenerates on some inputs, reversed arrays above all:
// each partition then splits off only a few entries and the sort turns
// quadratic (minutes for a million values). Partitions that leave less than
// a sixteenth of the range on the shorter side are counted along each path;
// a range reached through more of them than 4 log2 n + 16 is finished by a
// stable merge sort instead. Distinct values have one ranking, so the result
// only differs from the plain steps in the order of equal values inside such
// a range. A range about to be partitioned that is already in strictly
// ascending or strictly descending order is finished at once (kept, or
// turned round): its values are distinct, so that is the ranking the steps
// would give too.
//
// How the ranking is computed. Every value is first turned into an unsigned
// key that orders as the value does (equal values, 0.0 and -0.0 among them,
// get equal keys), and (key, position) pairs are radix sorted: a stable
// O(n) pass per digit over contiguous memory. When no two keys are equal,
// that order is the only ranking there is, and it is the result. Only when
// values repeat does the order of equal values depend on the steps: then
// each value is replaced by its dense rank (a 32-bit number with the same
// comparisons as the value), rank and position are packed into one 64-bit
// word per entry, and the steps above run on that contiguous array. They
// make the same comparisons and the same exchanges as on the index array,
// so they give the same permutation, without an indirect load per
// comparison. Values that do not compare (NaN) and arrays too short to pay
// for the extra pass take the steps on the index array itself, as does a
// call whose work buffers cannot be had.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/alloc.h"
#include "frame/runtime/process.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace orrery {
namespace {

constexpr int kStackSize = 50;      // entries of the work stack: 25 pending ranges
constexpr int kInsertionBelow = 7;  // r - l below this: straight insertion
constexpr int kMaxParallelArrays = 20;
constexpr int kKeyedFrom = 256;     // shorter arrays take the steps directly

int UnbalancedLimit(int n) {
    int log2n = 0;
    while ((n >> log2n) > 1)
        ++log2n;
    return 4 * log2n + 16;
}

// A strict weak order for every value, NaN included (after all numbers).
template <typename T>
bool Before(T a, T b) {
    return a < b;
}
template <>
bool Before<double>(double a, double b) {
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

// 1 when the values of positions l .. r strictly ascend, -1 when they
// strictly descend, else 0 (values that do not compare end a run).
template <typename Value>
int StrictRun(const Value &value, int l, int r) {
    if (value(l) < value(l + 1)) {
        for (int p = l + 1; p < r; ++p)
            if (!(value(p) < value(p + 1)))
                return 0;
        return 1;
    }
    if (value(l + 1) < value(l)) {
        for (int p = l + 1; p < r; ++p)
            if (!(value(p + 1) < value(p)))
                return 0;
        return -1;
    }
    return 0;
}

// The ranking steps on entries e[0 .. n-1], addressed from 1 as position
// p = e[p - 1]; key(entry) is what is compared and before(x, y) the strict
// order of the stable finish. The entries arrive in input order. Returns 1,
// or 0 when the work stack overflowed.
template <typename Entry, typename Key, typename KeyBefore>
int RankingSteps(int n, Entry *e, int *stack, Key key, KeyBefore before) {
    auto at = [e](int p) -> Entry & { return e[p - 1]; };
    auto value = [e, key](int p) { return key(e[p - 1]); };
    auto swap = [e](int p, int q) { std::swap(e[p - 1], e[q - 1]); };

    // Unbalanced partitions on the way to the range in work and to each
    // pending range.
    int unbalancedOf[kStackSize / 2 + 1];
    const int unbalancedLimit = UnbalancedLimit(n);
    int unbalanced = 0;
    int l = 1, r = n, top = 0, result = 1;
    // The next pending range, if there is one.
    auto pop = [&]() {
        if (top == 0)
            return false;
        unbalanced = unbalancedOf[top / 2];
        r = stack[top];
        l = stack[top - 1];
        top -= 2;
        return true;
    };
    for (;;) {
        if (r - l >= kInsertionBelow && unbalanced > unbalancedLimit) {
            std::stable_sort(e + (l - 1), e + r, [key, before](const Entry &x, const Entry &y) { return before(key(x), key(y)); });
            if (!pop())
                break;
            continue;
        }
        if (r - l < kInsertionBelow) {
            for (int j = l + 1; j <= r; ++j) {
                Entry t = at(j);
                auto a = key(t);
                int i = j - 1;
                // The bound only matters for values that do not compare
                // (NaN); ordered values stop the scan at l - 1 anyway.
                for (; i >= l && value(i) > a; --i)
                    at(i + 1) = at(i);
                at(i + 1) = t;
            }
            if (!pop())
                break;
            continue;
        }
        // A range already in strictly ascending or strictly descending order
        // has one ranking, whatever the steps would do: it stays, or is
        // turned round, at once. (Reversed input is such a range, and the
        // pivot rule is at its worst on it.) One or two comparisons tell any
        // other range apart.
        if (int run = StrictRun(value, l, r)) {
            if (run < 0)
                std::reverse(e + (l - 1), e + r);
            if (!pop())
                break;
            continue;
        }
        int k = (l + r) / 2;
        swap(k, l + 1);
        if (value(l + 1) > value(r))
            swap(l + 1, r);
        if (value(l) > value(r))
            swap(l, r);
        if (value(l + 1) > value(l))
            swap(l + 1, l);
        // Entry l + 1 (not above the pivot) and entry r (not below it) stop
        // the scans, so neither leaves l + 1 .. r, NaN values included.
        Entry t = at(l);
        auto a = key(t);
        int i = l + 1, j = r;
        for (;;) {
            do
                ++i;
            while (value(i) < a);
            do
                --j;
            while (value(j) > a);
            if (j < i)
                break;
            swap(i, j);
        }
        at(l) = at(j);
        at(j) = t;
        top += 2;
        if (top > kStackSize) {
            result = 0;
            break;
        }
        int shorter = r - i + 1 < j - l ? r - i + 1 : j - l;
        if (shorter < (r - l + 1) / 16)
            ++unbalanced;
        unbalancedOf[top / 2] = unbalanced;
        if (r - i + 1 >= j - l) {
            stack[top] = r;
            stack[top - 1] = i;
            r = j - 1;
        } else {
            stack[top] = j - 1;
            stack[top - 1] = l;
            l = i;
        }
    }
    return result;
}

// Unsigned keys that order as the values do: equal values get equal keys
// (0.0 and -0.0 included), and a < b exactly when key(a) < key(b). NaN has
// no such key; the caller keeps it away.
inline std::uint64_t OrderKey(double x) {
    if (x == 0)
        x = 0; // -0.0 compares equal to 0.0
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
}
inline std::uint64_t OrderKey(long long x) { return static_cast<std::uint64_t>(x) ^ (std::uint64_t{1} << 63); }
inline std::uint32_t OrderKey(int x) { return static_cast<std::uint32_t>(x) ^ 0x80000000u; }

template <typename T>
auto KeyOf(T x) {
    if constexpr (std::is_same_v<T, double>)
        return OrderKey(x);
    else if constexpr (sizeof(T) == 4)
        return OrderKey(static_cast<int>(x));
    else
        return OrderKey(static_cast<long long>(x));
}

// A work buffer of the keyed ranking. Large ones come straight from the
// system in huge pages where it has them: the buffers are written once
// through, and on a small page each first touch is a fault that costs more
// than the radix pass writing it.
class WorkBuffer {
  public:
    explicit WorkBuffer(std::size_t bytes) {
#if defined(__linux__)
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        if (bytes >= 2 * kHuge) {
            bytes_ = (bytes + kHuge - 1) / kHuge * kHuge;
            void *p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                madvise(p, bytes_, MADV_HUGEPAGE);
                data_ = p;
                return;
            }
            bytes_ = 0;
        }
#endif
        data_ = std::malloc(bytes);
    }
    ~WorkBuffer() {
#if defined(__linux__)
        if (bytes_) {
            munmap(data_, bytes_);
            return;
        }
#endif
        std::free(data_);
    }
    WorkBuffer(const WorkBuffer &) = delete;
    WorkBuffer &operator=(const WorkBuffer &) = delete;
    void *get() const { return data_; }

  private:
    void *data_ = nullptr;
    std::size_t bytes_ = 0; // mapped length, 0 for the heap
};

// Position and key, for keys of 64 bits.
struct Keyed64 {
    std::uint64_t key;
    std::uint32_t pos;
};

// For keys of 32 bits, key and position share one word: key above.
inline std::uint64_t KeyOfWord(std::uint64_t w) { return w >> 32; }
inline std::uint64_t KeyOfWord(const Keyed64 &k) { return k.key; }
inline std::uint32_t PosOfWord(std::uint64_t w) { return static_cast<std::uint32_t>(w); }
inline std::uint32_t PosOfWord(const Keyed64 &k) { return k.pos; }

// Stable LSD radix sort of n items by their keyBits-bit key, 11 bits a
// pass; a pass whose digit is the same for every item is skipped. The
// result lands in a or in b; the return value says which.
template <typename Item>
Item *RadixSort(Item *a, Item *b, std::size_t n, int keyBits) {
    constexpr int kDigitBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    const int passes = (keyBits + kDigitBits - 1) / kDigitBits;
    auto *counts = static_cast<std::size_t *>(std::calloc(kBuckets * static_cast<std::size_t>(passes), sizeof(std::size_t)));
    if (!counts)
        return nullptr;
    for (std::size_t k = 0; k < n; ++k) {
        std::uint64_t key = KeyOfWord(a[k]);
        for (int p = 0; p < passes; ++p)
            ++counts[static_cast<std::size_t>(p) * kBuckets + ((key >> (p * kDigitBits)) & (kBuckets - 1))];
    }
    for (int p = 0; p < passes; ++p) {
        std::size_t *c = counts + static_cast<std::size_t>(p) * kBuckets;
        const int shift = p * kDigitBits;
        if (c[(KeyOfWord(a[0]) >> shift) & (kBuckets - 1)] == n)
            continue; // every item has this digit
        std::size_t sum = 0;
        for (std::size_t d = 0; d < kBuckets; ++d) {
            std::size_t t = c[d];
            c[d] = sum;
            sum += t;
        }
        for (std::size_t k = 0; k < n; ++k)
            b[c[(KeyOfWord(a[k]) >> shift) & (kBuckets - 1)]++] = a[k];
        std::swap(a, b);
    }
    std::free(counts);
    return a;
}

// Writes the ranking from entries in ascending order, turned round for
// mode 1.
template <typename Item>
void WriteRanking(int mode, int n, const Item *sorted, int *idx) {
    if (mode == 1)
        for (int p = 0; p < n; ++p)
            idx[n - 1 - p] = static_cast<int>(PosOfWord(sorted[p]));
    else
        for (int p = 0; p < n; ++p)
            idx[p] = static_cast<int>(PosOfWord(sorted[p]));
}

// The keyed ranking (see the top of the file). Returns -1 when it cannot
// run (a buffer is missing), else the result of the ranking.
template <typename T, typename Item>
int KeyedRanking(int mode, int n, const T *arr, int *idx, int *stack) {
    const auto count = static_cast<std::size_t>(n);
    if (count > static_cast<std::size_t>(-1) / sizeof(Item))
        return -1; // more than the address space holds: the steps in place
    WorkBuffer bufferA(count * sizeof(Item)), bufferB(count * sizeof(Item));
    auto *a = static_cast<Item *>(bufferA.get());
    auto *b = static_cast<Item *>(bufferB.get());
    if (!a || !b)
        return -1;
    int keyBits;
    if constexpr (std::is_same_v<Item, Keyed64>) {
        keyBits = 64;
        for (std::size_t k = 0; k < count; ++k)
            a[k] = Keyed64{KeyOf(arr[k]), static_cast<std::uint32_t>(k)};
    } else {
        keyBits = 32;
        for (std::size_t k = 0; k < count; ++k)
            a[k] = (static_cast<std::uint64_t>(KeyOf(arr[k])) << 32) | k;
    }
    Item *sorted = RadixSort(a, b, count, keyBits);
    if (!sorted)
        return -1;
    bool ties = false;
    for (std::size_t k = 1; k < count && !ties; ++k)
        ties = KeyOfWord(sorted[k]) == KeyOfWord(sorted[k - 1]);
    int result = 1;
    if (!ties) {
        WriteRanking(mode, n, sorted, idx);
    } else {
        // Dense ranks, packed with the position into one word per entry
        // and laid out in input order, the order the steps start from.
        auto *packed = reinterpret_cast<std::uint64_t *>(sorted == a ? b : a);
        std::uint64_t rank = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0 && KeyOfWord(sorted[k]) != KeyOfWord(sorted[k - 1]))
                ++rank;
            std::uint32_t pos = PosOfWord(sorted[k]);
            packed[pos] = (rank << 32) | pos;
        }
        result = RankingSteps(n, packed, stack, [](std::uint64_t w) { return static_cast<std::uint32_t>(w >> 32); },
                              [](std::uint32_t x, std::uint32_t y) { return x < y; });
        WriteRanking(mode, n, packed, idx);
    }
    return result;
}

// Ranks arr into idx.
template <typename T>
int IndexSort(int mode, int n, const T *arr, int *idx) {
    if (n < 1)
        return 0;
    int *stack = ivector(1, kStackSize);
    int result = -1;
    bool keyed = n >= kKeyedFrom;
    if constexpr (std::is_same_v<T, double>) {
        for (int k = 0; k < n && keyed; ++k)
            keyed = !std::isnan(arr[k]);
    }
    // Input in strict order is done by the steps' own first look, in one
    // pass; the keyed ranking would only add work.
    if (keyed) {
        auto value = [arr](int p) { return arr[p - 1]; };
        keyed = StrictRun(value, 1, n) == 0;
    }
    if (keyed) {
        if constexpr (sizeof(KeyOf(T{})) == 4)
            result = KeyedRanking<T, std::uint64_t>(mode, n, arr, idx, stack);
        else
            result = KeyedRanking<T, Keyed64>(mode, n, arr, idx, stack);
    }
    if (result < 0) {
        // The steps on the index array itself, 1-based while they work.
        for (int p = 1; p <= n; ++p)
            idx[p - 1] = p;
        result = RankingSteps(n, idx, stack, [arr](int entry) { return arr[entry - 1]; },
                              [](T x, T y) { return Before(x, y); });
        for (int p = 0; p < n; ++p)
            --idx[p];
        if (mode == 1)
            std::reverse(idx, idx + n);
    }
    free_ivector(stack, 1, kStackSize);
    return result;
}

template <typename T>
int ParallelSort(int mode, int numArg, int Length, va_list args,
                 int (*indexing)(int, int, T *, int *)) {
    // More arrays than the table holds: refuse before touching anything,
    // not even the argument list.
    if (numArg < 1 || numArg > kMaxParallelArrays || Length < 1)
        return 0;
    T *arrays[kMaxParallelArrays];
    for (int a = 0; a < numArg; ++a)
        arrays[a] = va_arg(args, T *);
    // Without its buffers there is no sort, and the result (0 either way)
    // could not tell: a failed buffer is the fatal stop.
    auto *index = static_cast<int *>(CallocArrayOrStop(Length, sizeof(int), kTypedAllocStop));
    auto *scratch = static_cast<T *>(CallocArrayOrStop(Length, sizeof(T), kTypedAllocStop));
    const auto count = static_cast<std::size_t>(Length); // the buffers hold count elements
    indexing(mode, Length, arrays[0], index);
    for (int a = 0; a < numArg; ++a) {
        std::memcpy(scratch, arrays[a], count * sizeof(T));
        for (int k = 0; k < Length; ++k)
            arrays[a][k] = scratch[index[k]];
    }
    std::free(index);
    std::free(scratch);
    return 0;
}

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API int ORRERY_CALL QV_Indexing_double(int mode, int n, double *Orgarr, int *Orgindx) try {
    return IndexSort(mode, n, Orgarr, Orgindx);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Indexing_long(int mode, int n, long *Orgarr, int *Orgindx) try {
    return IndexSort(mode, n, Orgarr, Orgindx);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Indexing_int(int mode, int n, int *Orgarr, int *Orgindx) try {
    return IndexSort(mode, n, Orgarr, Orgindx);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Sort_doubleArray(int mode, int numArg, int Length, ...) try {
    va_list args;
    va_start(args, Length);
    int result = ParallelSort<double>(mode, numArg, Length, args, QV_Indexing_double);
    va_end(args);
    return result;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Sort_intArray(int mode, int numArg, int Length, ...) try {
    va_list args;
    va_start(args, Length);
    int result = ParallelSort<int>(mode, numArg, Length, args, QV_Indexing_int);
    va_end(args);
    return result;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL Find_Max_Min_value(void *ptr, int mode, int num_data, double *max, double *min) try {
    if (mode < 1 || mode > 5)
        return;
    for (int k = 0; k < num_data; ++k) {
        double v;
        switch (mode) {
        case 1:
            v = static_cast<const signed char *>(ptr)[k];
            break;
        case 2:
        case 3:
            v = static_cast<const int *>(ptr)[k];
            break;
        case 4:
            v = static_cast<const float *>(ptr)[k];
            break;
        default:
            v = static_cast<const double *>(ptr)[k];
            break;
        }
        if (v > *max)
            *max = v;
        if (v < *min)
            *min = v;
    }
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
