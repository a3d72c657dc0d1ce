// SPDX-License-Identifier: MIT
// The index sort against std::sort over an index array with a comparator,
// the parallel sort and the base-560 round trip, on the same values in the
// same run.
#include "orrery.h"

#include "numeric/against_pivot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Times the library's sorts and its base-560 text conversion, each beside a standard-library peer
// that gets identical input. Values builds the arrays for the sorts from a size and a Shape, and
// RoundTripValues builds those for the conversions; both seed their generator afresh on each call,
// which is what makes the two sides comparable. Input is built before the timed loop, while
// whatever a round must restore is redone inside it. Register ties functions, sizes and shapes to
// names ending in "|ours" or "|peer", and it runs through the initialiser of kRegistered.
enum Shape {
    kRandom, kSorted, kReversed, kAllEqual, kFewDistinct, kReversedPairs, kDescendingTwice, kOrganPipe,
    kSawtooth, kHighLow, kAgainstPivot
};

std::vector<double> AgainstPivot(int n);

// The generator is local and starts from the same seed, so two calls with equal arguments return
// equal arrays. The value n must not be negative, since it is cast to an unsigned size.
std::vector<double> Values(int n, int shape) {
    if (shape == kAgainstPivot)
        return AgainstPivot(n);
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    std::vector<double> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double &x = v[static_cast<size_t>(k)];
        switch (shape) {
        case kRandom: x = dist(rng); break;
        case kSorted: x = k; break;
        case kReversed: x = n - k; break;
        case kAllEqual: x = 1.0; break;
        // With n = 1000000 this gives 1000001, 999998, 999999, 999996, 999997: the ascending pairs
        // start at k = 1, after one leading value.
        case kReversedPairs: x = (n - k) ^ 1; break;      // descending pairs, each pair ascending
        // Integer division makes the pairs: with n = 1000000, k = 1 and k = 2 both give 499999.
        case kDescendingTwice: x = (n - k) / 2; break;   // descending, every value twice
        // With n = 1000000 the peak 500000 occurs once, at k = 500000; its neighbours on both
        // sides are 499999.
        case kOrganPipe: x = k < n / 2 ? k : n - k; break; // up, then down: values twice
        case kSawtooth: x = k % 1000; break;              // ascending runs of 1000
        // With n = 1000000 the array starts 1000000, 1, 1000002, 3.
        case kHighLow: x = k % 2 ? k : n + k; break;      // low and high values interleaved
        // Serves kFewDistinct, which has no case of its own. The draw lies in [0, 1), so the cast
        // leaves 0, 1, 2 or 3; a draw of 0.7 becomes 2.8 and then 2.
        default: x = static_cast<int>(dist(rng) * 4); break;
        }
    }
    return v;
}

// An input built against the pivot rule (McIlroy's adversary), as the sort's
// tests build it.
std::vector<double> AgainstPivot(int n) {
    const std::vector<int> order = orrery::inputs::AgainstPivot(n);
    // The range constructor converts each int to double, which keeps the order of the values.
    return std::vector<double>(order.begin(), order.end());
}

// The index array is allocated once, outside the timed loop, and is handed over without being
// refilled between rounds.
void IndexingDouble(benchmark::State &state, int n, int shape) {
    std::vector<double> v = Values(n, shape);
    std::vector<int> idx(static_cast<size_t>(n));
    for (auto _ : state) {
        QV_Indexing_double(0, n, v.data(), idx.data());
        benchmark::DoNotOptimize(idx.data());
    }
    // Lets the report show a rate in elements per second, n for each round.
    state.SetItemsProcessed(state.iterations() * n);
}

void PeerStdSortIndex(benchmark::State &state, int n, int shape) {
    std::vector<double> v = Values(n, shape);
    std::vector<int> idx(static_cast<size_t>(n));
    for (auto _ : state) {
        // Must stay inside the loop: without it, every round after the first would start from
        // indices that are already in sorted order.
        std::iota(idx.begin(), idx.end(), 0);
        // Only the indices move; the comparator reads v through them. Equal values may end up in
        // any order, because std::sort is not stable.
        std::sort(idx.begin(), idx.end(), [&v](int a, int b) { return v[static_cast<size_t>(a)] < v[static_cast<size_t>(b)]; });
        benchmark::DoNotOptimize(idx.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Three arrays of a million doubles sorted by the first: the library's
// parallel sort against std::sort of an index array and one gather per
// array through a scratch buffer. Both start each round from the same
// unsorted arrays.
void ParallelSort(benchmark::State &state) {
    const int n = 1000000;
    // Each call to Values restarts the generator, so key0, a0 and b0 all hold the same numbers.
    std::vector<double> key0 = Values(n, kRandom), a0 = Values(n, kRandom), b0 = a0;
    std::vector<double> key, a, b;
    for (auto _ : state) {
        // The three copies are part of the measured time, here and in the peer. They are needed
        // because the sort works on these arrays, and the next round must again begin unsorted.
        key = key0;
        a = a0;
        b = b0;
        QV_Sort_doubleArray(0, 3, n, key.data(), a.data(), b.data());
        benchmark::DoNotOptimize(b.data());
    }
}

void PeerParallelSort(benchmark::State &state) {
    const int n = 1000000;
    std::vector<double> key0 = Values(n, kRandom), a0 = Values(n, kRandom), b0 = a0;
    std::vector<double> key, a, b, scratch(static_cast<size_t>(n));
    std::vector<int> idx(static_cast<size_t>(n));
    for (auto _ : state) {
        key = key0;
        a = a0;
        b = b0;
        std::iota(idx.begin(), idx.end(), 0);
        // The indices must be complete before the gather below, which overwrites key, the array
        // this comparator reads.
        std::sort(idx.begin(), idx.end(), [&key](int x, int y) { return key[static_cast<size_t>(x)] < key[static_cast<size_t>(y)]; });
        for (std::vector<double> *arr : {&key, &a, &b}) {
            // The gather reads from a copy because writing in place would destroy values still to
            // be read. With values 5, 9, 1 and indices 2, 0, 1 the result is 1, 5, 9; in place,
            // slot 0 would become 1 and slot 1 would then read that 1 instead of the 5.
            scratch = *arr;
            for (int k = 0; k < n; ++k)
                (*arr)[static_cast<size_t>(k)] = scratch[static_cast<size_t>(idx[static_cast<size_t>(k)])];
        }
        benchmark::DoNotOptimize(b.data());
    }
}

// Base-560 round trip of 4096 values (text and back) against snprintf of
// the decimal text and strtoul back.
std::vector<unsigned> RoundTripValues() {
    // The fixed seed gives both round-trip benchmarks the same 4096 values.
    std::mt19937 rng(560);
    std::vector<unsigned> v(4096);
    for (unsigned &x : v)
        x = static_cast<unsigned>(rng());
    return v;
}

void Base560RoundTrip(benchmark::State &state) {
    std::vector<unsigned> v = RoundTripValues();
    char text[64];
    for (auto _ : state) {
        unsigned sum = 0;
        for (unsigned x : v) {
            QVSys560_ui_to_String(x, text);
            unsigned back = 0;
            QVSys560_String_to_ui(text, &back);
            // Summing the decoded values makes every conversion count towards the result that is
            // kept; the unsigned sum may wrap, which is well defined.
            sum += back;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void PeerDecimalRoundTrip(benchmark::State &state) {
    std::vector<unsigned> v = RoundTripValues();
    char text[64];
    for (auto _ : state) {
        unsigned sum = 0;
        for (unsigned x : v) {
            // The longest text for a 32-bit value is 4294967295, ten digits and a terminator, well
            // within the buffer.
            std::snprintf(text, sizeof text, "%u", x);
            sum += static_cast<unsigned>(std::strtoul(text, nullptr, 10));
        }
        benchmark::DoNotOptimize(sum);
    }
}

int Register() {
    // Indexed by the enum value itself, so the first four Shape enumerators must keep this order
    // and stay at 0 to 3.
    const char *names[] = {"random", "sorted", "reversed", "all-equal"};
    for (int shape : {kRandom, kSorted, kReversed, kAllEqual}) {
        std::string name = std::string("index sort 1M ") + names[shape];
        benchmark::RegisterBenchmark((name + "|ours").c_str(), IndexingDouble, 1000000, shape)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "|peer").c_str(), PeerStdSortIndex, 1000000, shape)->Unit(benchmark::kMillisecond);
    }
    // Each shape carries its own label here, so the order of these entries does not matter.
    const std::pair<int, const char *> structured[] = {
        {kFewDistinct, "few distinct"},     {kReversedPairs, "reversed pairs"}, {kDescendingTwice, "descending twice"},
        {kOrganPipe, "organ pipe"},         {kSawtooth, "sawtooth"},          {kHighLow, "high-low"},
        {kAgainstPivot, "against pivot"},
    };
    for (const auto &[shape, label] : structured) {
        std::string name = std::string("index sort 1M ") + label;
        benchmark::RegisterBenchmark((name + "|ours").c_str(), IndexingDouble, 1000000, shape)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "|peer").c_str(), PeerStdSortIndex, 1000000, shape)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("parallel sort 3 x 1M|ours", ParallelSort)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("parallel sort 3 x 1M|peer", PeerParallelSort)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("base-560 round trip 4096|ours", Base560RoundTrip)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("base-560 round trip 4096|peer", PeerDecimalRoundTrip)->Unit(benchmark::kMicrosecond);
    return 0;
}

// The initialiser runs Register during static initialisation; its return value serves only to make
// that call possible.
const int kRegistered = Register();

} // namespace
