// The index sort against std::sort over an index array with a comparator,
// on the same values in the same run.
#include "orrery.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

enum Shape { kRandom, kSorted, kReversed, kFewDistinct };

std::vector<double> Values(int n, int shape) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    std::vector<double> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double &x = v[static_cast<size_t>(k)];
        switch (shape) {
        case kRandom: x = dist(rng); break;
        case kSorted: x = k; break;
        case kReversed: x = n - k; break;
        default: x = static_cast<int>(dist(rng) * 4); break;
        }
    }
    return v;
}

void IndexingDouble(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> v = Values(n, static_cast<int>(state.range(1)));
    std::vector<int> idx(static_cast<size_t>(n));
    for (auto _ : state) {
        QV_Indexing_double(0, n, v.data(), idx.data());
        benchmark::DoNotOptimize(idx.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void PeerStdSortIndex(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> v = Values(n, static_cast<int>(state.range(1)));
    std::vector<int> idx(static_cast<size_t>(n));
    for (auto _ : state) {
        std::iota(idx.begin(), idx.end(), 0);
        std::sort(idx.begin(), idx.end(), [&v](int a, int b) { return v[static_cast<size_t>(a)] < v[static_cast<size_t>(b)]; });
        benchmark::DoNotOptimize(idx.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void Shapes(benchmark::internal::Benchmark *b) {
    for (int shape : {kRandom, kSorted, kReversed, kFewDistinct})
        b->Args({1000000, shape});
    b->Args({1000, kRandom});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(IndexingDouble)->Apply(Shapes);
BENCHMARK(PeerStdSortIndex)->Apply(Shapes);

} // namespace
