// SPDX-License-Identifier: MIT
// Index sort, parallel-array sort and the running maximum and minimum.
// (One file past the usual length: the ranking steps and each shortcut that
// must end exactly where they end are read side by side.)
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
// stable sort instead. Distinct values have one ranking, so the result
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
//
// Inputs with repeated values can still lead the steps down a long path of
// lopsided partitions (values met twice in descending order do): each
// splits off a few entries after scanning the whole range, mostly without
// an exchange. On the packed words such a path is walked with the ranks'
// bounds per block of 64 entries at hand, so a scan skips any block that
// cannot stop it; the stable finish of a range is a counting sort by rank
// (the ranks of a range are dense). A range that holds one value only (all
// equal, or few distinct values far enough down) stops both scans at every
// entry, so its partition is a reversal of its inner entries, done at once.
// Each of these ends where the plain steps end, so the ranking is the same.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/alloc.h"
#include "frame/runtime/os.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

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

// No shortcut for the scans: every entry is looked at in turn.
struct PlainScans {
    static constexpr bool kActive = false;
    template <typename Entry>
    bool Prepare(const Entry *, int, int, bool) { return false; }
    template <typename Entry, typename A>
    int FirstNotBelow(const Entry *, int, A) const { return 0; }
    template <typename Entry, typename A>
    int LastNotAbove(const Entry *, int, A) const { return 0; }
    template <typename Entry>
    void Note(const Entry *, int) {}
};

// The ranking steps on entries e[0 .. n-1], addressed from 1 as position
// p = e[p - 1]; key(entry) is what is compared, and finish(l, r) orders the
// range l .. r stably by key (the finish of a range met through too many
// lopsided partitions). scans may speed up the partition's scans (see
// BlockScans). The entries arrive in input order. Returns 1, or 0 when the
// work stack overflowed.
template <typename Entry, typename Key, typename Finish, typename Scans = PlainScans>
int RankingSteps(int n, Entry *e, int *stack, Key key, Finish finish, Scans &&scans = Scans{}) {
    auto at = [e](int p) -> Entry & { return e[p - 1]; };
    auto value = [e, key](int p) { return key(e[p - 1]); };
    auto swap = [e](int p, int q) { std::swap(e[p - 1], e[q - 1]); };

    // Unbalanced partitions on the way to the range in work and to each
    // pending range.
    int unbalancedOf[kStackSize / 2 + 1];
    const int unbalancedLimit = UnbalancedLimit(n);
    int unbalanced = 0;
    bool lopsided = false; // the last partition
    // Whether the range in work, and each pending range, holds one value
    // only.
    bool equalOf[kStackSize / 2 + 1];
    bool equal = false;
    int l = 1, r = n, top = 0, result = 1;
    // The next pending range, if there is one.
    auto pop = [&]() {
        if (top == 0)
            return false;
        unbalanced = unbalancedOf[top / 2];
        equal = equalOf[top / 2];
        r = stack[top];
        l = stack[top - 1];
        top -= 2;
        return true;
    };
    for (;;) {
        if (r - l >= kInsertionBelow && unbalanced > unbalancedLimit) {
            finish(l, r);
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
        // A range of one value (the three entries looked at agree, and so
        // does every other) stops both scans at every entry: the partition
        // exchanges l + 2 + q with r - 1 - q until they meet, which turns
        // l + 2 .. r - 1 round. Its parts hold one value too.
        // (Equal, not merely unordered: NaN is equal to nothing.)
        if (!equal && value(l + 1) == a && value(r) == a) {
            equal = true;
            for (int p = l + 2; p < r && equal; ++p)
                equal = value(p) == a;
        }
        if (equal) {
            const int lo = l + 2, m = r - 1 - lo + 1;
            std::reverse(e + (lo - 1), e + (r - 1));
            j = lo + m / 2 - 1;
            i = m % 2 ? j + 2 : j + 1;
            at(l) = at(j);
            at(j) = t;
            // Equal values leave every block's bounds as they were.
        } else if (Scans::kActive && scans.Prepare(e, l, r, lopsided)) {
            // The same steps, each scan skipping the blocks that cannot stop
            // it, and every entry written noted in its block's bounds.
            scans.Note(e, k);
            scans.Note(e, l);
            scans.Note(e, l + 1);
            scans.Note(e, r);
            for (;;) {
                i = scans.FirstNotBelow(e, i + 1, a);
                j = scans.LastNotAbove(e, j - 1, a);
                if (j < i)
                    break;
                swap(i, j);
                scans.Note(e, i);
                scans.Note(e, j);
            }
            at(l) = at(j);
            at(j) = t;
            scans.Note(e, l);
            scans.Note(e, j);
        } else {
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
        }
        top += 2;
        if (top > kStackSize) {
            result = 0;
            break;
        }
        int shorter = r - i + 1 < j - l ? r - i + 1 : j - l;
        lopsided = shorter < (r - l + 1) / 16;
        if (lopsided)
            ++unbalanced;
        unbalancedOf[top / 2] = unbalanced;
        equalOf[top / 2] = equal;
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

// Bounds of the ranks in each block of 64 entries of one range of the
// packed words, kept while the steps work inside that range: a scan for
// the first rank not below a (or the last not above it) skips every block
// whose bounds rule it out. Bounds only widen as entries are written, so
// they stay true for every entry of a range still to be partitioned;
// ranges finished by insertion, reversal or the stable finish are never
// scanned again, so their moves need no note. Taken up only on a path that
// has met lopsided partitions, where long scans without exchanges are the
// rule.
class BlockScans {
  public:
    static constexpr bool kActive = true;
    static constexpr int kShift = 6;
    static constexpr int kBlock = 1 << kShift;
    static constexpr int kFromLength = 1 << 12; // shorter ranges scan plainly

    explicit BlockScans(int n) : blocks_(static_cast<std::size_t>(n / kBlock + 1)) {}
    ~BlockScans() {
        std::free(low_);
        std::free(high_);
    }
    BlockScans(const BlockScans &) = delete;
    BlockScans &operator=(const BlockScans &) = delete;

    // Whether the partition of l .. r scans by blocks: while partitions
    // come out lopsided one after the other, from the first such one of a
    // long range on. A balanced partition ends the cover (its many
    // exchanges would only pay for notes).
    bool Prepare(const std::uint64_t *e, int l, int r, bool afterLopsided) {
        if (!afterLopsided) {
            from_ = 0;
            return false;
        }
        if (from_ > 0 && l >= from_ && r <= to_)
            return true;
        from_ = 0;
        if (r - l < kFromLength)
            return false;
        if (!low_) {
            low_ = static_cast<std::uint32_t *>(std::malloc(blocks_ * sizeof(std::uint32_t)));
            high_ = static_cast<std::uint32_t *>(std::malloc(blocks_ * sizeof(std::uint32_t)));
            if (!low_ || !high_) {
                std::free(low_);
                std::free(high_);
                low_ = high_ = nullptr;
                blocks_ = 0;
            }
        }
        if (!low_)
            return false;
        from_ = l;
        to_ = r;
        for (int p = l; p <= r; p += kBlock) {
            const int end = std::min(r, p + kBlock - 1);
            std::uint32_t lo = Rank(e, p), hi = lo;
            for (int q = p + 1; q <= end; ++q) {
                lo = std::min(lo, Rank(e, q));
                hi = std::max(hi, Rank(e, q));
            }
            low_[Block(p)] = lo;
            high_[Block(p)] = hi;
        }
        return true;
    }

    // Position p (inside the covered range) was written.
    void Note(const std::uint64_t *e, int p) {
        const std::uint32_t x = Rank(e, p);
        const int b = Block(p);
        low_[b] = std::min(low_[b], x);
        high_[b] = std::max(high_[b], x);
    }

    // The first position from p on whose rank is not below a; one exists
    // in the range (the partition's stop entry).
    int FirstNotBelow(const std::uint64_t *e, int p, std::uint32_t a) const {
        for (;;) {
            const int end = from_ + ((Block(p) + 1) << kShift);
            for (; p < end; ++p)
                if (Rank(e, p) >= a)
                    return p;
            int b = Block(p);
            while (high_[b] < a)
                ++b;
            p = from_ + (b << kShift);
        }
    }

    // The last position from p down whose rank is not above a.
    int LastNotAbove(const std::uint64_t *e, int p, std::uint32_t a) const {
        for (;;) {
            const int start = from_ + (Block(p) << kShift);
            for (; p >= start; --p)
                if (Rank(e, p) <= a)
                    return p;
            int b = Block(p);
            while (low_[b] > a)
                --b;
            p = from_ + (b << kShift) + kBlock - 1;
        }
    }

  private:
    static std::uint32_t Rank(const std::uint64_t *e, int p) { return static_cast<std::uint32_t>(e[p - 1] >> 32); }
    int Block(int p) const { return (p - from_) >> kShift; }

    std::size_t blocks_;
    std::uint32_t *low_ = nullptr;
    std::uint32_t *high_ = nullptr;
    int from_ = 0, to_ = 0; // the covered range, 1-based; from_ 0: none
};

// The stable finish on packed words: a counting sort by rank into scratch
// and back. The ranks of a range are dense (a range holds every entry whose
// rank lies strictly between its least and its greatest), so the counts
// take no more room than the range. Falls back to a merge sort when the
// counts cannot be had.
void StableByRank(std::uint64_t *e, int l, int r, std::uint64_t *scratch) {
    std::uint64_t *first = e + (l - 1), *last = e + r;
    const std::size_t len = static_cast<std::size_t>(r - l + 1);
    std::uint32_t lo = UINT32_MAX, hi = 0;
    for (const std::uint64_t *w = first; w != last; ++w) {
        const auto x = static_cast<std::uint32_t>(*w >> 32);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const std::size_t span = static_cast<std::size_t>(hi - lo) + 1;
    auto *counts = span <= len + 1 ? static_cast<std::uint32_t *>(std::calloc(span, sizeof(std::uint32_t))) : nullptr;
    if (!counts) {
        std::stable_sort(first, last, [](std::uint64_t x, std::uint64_t y) { return (x >> 32) < (y >> 32); });
        return;
    }
    for (const std::uint64_t *w = first; w != last; ++w)
        ++counts[(*w >> 32) - lo];
    std::uint32_t sum = 0; // a range holds fewer than 2^31 entries
    for (std::size_t d = 0; d < span; ++d) {
        const std::uint32_t t = counts[d];
        counts[d] = sum;
        sum += t;
    }
    for (const std::uint64_t *w = first; w != last; ++w)
        scratch[counts[(*w >> 32) - lo]++] = *w;
    std::memcpy(first, scratch, len * sizeof(std::uint64_t));
    std::free(counts);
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

// The steps on packed (rank, position) words in input order, then the
// ranking written out; scratch holds n words.
int PackedRanking(int mode, int n, std::uint64_t *packed, std::uint64_t *scratch, int *idx, int *stack) {
    int result = RankingSteps(
        n, packed, stack, [](std::uint64_t w) { return static_cast<std::uint32_t>(w >> 32); },
        [packed, scratch](int l, int r) { StableByRank(packed, l, r, scratch); }, BlockScans(n));
    WriteRanking(mode, n, packed, idx);
    return result;
}

// 1 when the keys never fall, -1 when they never rise, else 0.
template <typename T>
int Trend(const T *arr, int n) {
    bool rises = true, falls = true;
    auto previous = KeyOf(arr[0]);
    for (int k = 1; k < n && (rises || falls); ++k) {
        auto key = KeyOf(arr[k]);
        rises = rises && previous <= key;
        falls = falls && previous >= key;
        previous = key;
    }
    return rises ? 1 : falls ? -1 : 0;
}

// The keyed ranking (see the top of the file). Returns -1 when it cannot
// run (a buffer is missing), else the result of the ranking. The keys
// agree in every bit outside the keyBits bits from bit low on, so those
// order them all.
template <typename T, typename Item>
int KeyedRanking(int mode, int n, const T *arr, int *idx, int *stack, int low, int keyBits) {
    const auto count = static_cast<std::size_t>(n);
    if (count > static_cast<std::size_t>(-1) / sizeof(Item))
        return -1; // more than the address space holds: the steps in place
    // Large buffers come in huge pages where the system has them.
    rt::WorkBuffer bufferA(count * sizeof(Item)), bufferB(count * sizeof(Item));
    auto *a = static_cast<Item *>(bufferA.get());
    auto *b = static_cast<Item *>(bufferB.get());
    if (!a || !b)
        return -1;
    // Keys that never fall (or never rise) give their dense ranks in one
    // pass in input order, without the radix passes.
    if (int trend = Trend(arr, n)) {
        auto *packed = reinterpret_cast<std::uint64_t *>(a);
        std::uint64_t rank = 0;
        for (int p = 0; p < n; ++p) {
            const int k = trend > 0 ? p : n - 1 - p;
            if (p > 0 && KeyOf(arr[k]) != KeyOf(arr[trend > 0 ? k - 1 : k + 1]))
                ++rank;
            packed[k] = (rank << 32) | static_cast<std::uint32_t>(k);
        }
        return PackedRanking(mode, n, packed, reinterpret_cast<std::uint64_t *>(b), idx, stack);
    }
    if constexpr (std::is_same_v<Item, Keyed64>) {
        for (std::size_t k = 0; k < count; ++k)
            a[k] = Keyed64{static_cast<std::uint64_t>(KeyOf(arr[k])) >> low, static_cast<std::uint32_t>(k)};
    } else {
        for (std::size_t k = 0; k < count; ++k)
            a[k] = ((static_cast<std::uint64_t>(KeyOf(arr[k])) >> low) << 32) | k;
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
        result = PackedRanking(mode, n, packed, reinterpret_cast<std::uint64_t *>(sorted), idx, stack);
    }
    return result;
}

// Ranks arr into idx.
template <typename T>
int IndexSort(int mode, int n, const T *arr, int *idx) {
    if (n < 1)
        return 0;
    int *stack = NewIndexedInts(1, kStackSize);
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
        // The span of bits in which the keys differ: when it fits in 32
        // bits, key and position share one word and the radix passes move
        // half the bytes.
        const std::uint64_t first = KeyOf(arr[0]);
        std::uint64_t differ = 0;
        for (int k = 1; k < n; ++k)
            differ |= static_cast<std::uint64_t>(KeyOf(arr[k])) ^ first;
        const int low = differ ? __builtin_ctzll(differ) : 0;
        const int bits = differ ? 64 - __builtin_clzll(differ) - low : 1;
        if (bits <= 32)
            result = KeyedRanking<T, std::uint64_t>(mode, n, arr, idx, stack, low, bits);
        else
            result = KeyedRanking<T, Keyed64>(mode, n, arr, idx, stack, low, bits);
    }
    if (result < 0) {
        // The steps on the index array itself, 1-based while they work.
        for (int p = 1; p <= n; ++p)
            idx[p - 1] = p;
        result = RankingSteps(n, idx, stack, [arr](int entry) { return arr[entry - 1]; }, [idx, arr](int l, int r) {
            std::stable_sort(idx + (l - 1), idx + r, [arr](int x, int y) { return Before(arr[x - 1], arr[y - 1]); });
        });
        for (int p = 0; p < n; ++p)
            --idx[p];
        if (mode == 1)
            std::reverse(idx, idx + n);
    }
    FreeIndexedInts(stack, 1);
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
