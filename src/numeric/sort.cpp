// Index sort, parallel-array sort and the running maximum and minimum.
//
// The index sort is a non-recursive quicksort on the index array with a
// median-of-three pivot and straight insertion for short ranges. Callers
// depend on the order it gives equal values, so the steps (the insertion
// threshold, the pivot choice, which part is deferred) must not change.
//
// That pivot rule degenerates on some inputs, reversed arrays above all:
// each partition then splits off only a few entries and the sort turns
// quadratic (minutes for a million values). Partitions that leave less than
// a sixteenth of the range on the shorter side are counted along each path;
// a range reached through more of them than 4 log2 n + 16 is finished by a
// stable merge sort instead. Random data meets a handful of them, organ pipes
// a few dozen; reversed runs meet one per partition and so cost a few dozen
// passes before they switch, which keeps them O(n log n).
// Distinct values have one ranking, so the result only differs from the
// plain steps in the order of equal values inside such a range.
// A range about to be partitioned that is already in strictly ascending or
// strictly descending order is finished at once (kept, or turned round): its
// values are distinct, so that is the ranking the steps would give too.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/alloc.h"
#include "frame/runtime/process.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace orrery {
namespace {

constexpr int kStackSize = 50;      // entries of the work stack: 25 pending ranges
constexpr int kInsertionBelow = 7;  // r - l below this: straight insertion
constexpr int kMaxParallelArrays = 20;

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

// Ranks arr into idx. While working, positions and index entries are
// 1-based: position p is idx[p - 1] and entry e names arr[e - 1].
template <typename T>
int IndexSort(int mode, int n, const T *arr, int *idx) {
    if (n < 1)
        return 0;
    int *stack = ivector(1, kStackSize);
    auto at = [idx](int p) -> int & { return idx[p - 1]; };
    auto value = [arr, idx](int p) -> T { return arr[idx[p - 1] - 1]; };
    auto swap = [idx](int p, int q) {
        int t = idx[p - 1];
        idx[p - 1] = idx[q - 1];
        idx[q - 1] = t;
    };

    for (int p = 1; p <= n; ++p)
        at(p) = p;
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
            std::stable_sort(idx + (l - 1), idx + r, [arr](int e, int f) { return Before(arr[e - 1], arr[f - 1]); });
            if (!pop())
                break;
            continue;
        }
        if (r - l < kInsertionBelow) {
            for (int j = l + 1; j <= r; ++j) {
                int t = at(j);
                T a = arr[t - 1];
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
                std::reverse(idx + (l - 1), idx + r);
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
        int t = at(l);
        T a = arr[t - 1];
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
    free_ivector(stack, 1, kStackSize);
    for (int p = 0; p < n; ++p)
        --idx[p];
    if (mode == 1) {
        for (int q = 0; q < n / 2; ++q) {
            int t = idx[q];
            idx[q] = idx[n - 1 - q];
            idx[n - 1 - q] = t;
        }
    }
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
