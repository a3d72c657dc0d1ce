// SPDX-License-Identifier: MIT
// The integer list's search against std::find over a plain vector.
#include "orrery.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Times a search for the last of 100000 ascending integers, so a front-to-back scan must pass
// every other element before it matches; both lists are filled before their timed loops, and
// DoNotOptimize keeps each result in use.
void IntListFindIndex(benchmark::State &state) {
    const int n = 100000;
    QVIntObj_s l;
    QVIntObj_Initialize2(&l, n);
    for (int i = 0; i < n; ++i)
        l.AddItem(&l, i);
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindIndex(&l, n - 1));
    QVIntObj_Finish(&l);
}

// Same values and target: the match is at index 99999.
void PeerStdFind(benchmark::State &state) {
    const int n = 100000;
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = i;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::find(v.begin(), v.end(), n - 1) - v.begin());
}

BENCHMARK(IntListFindIndex)->Name("int list find 100k|ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerStdFind)->Name("int list find 100k|peer")->Unit(benchmark::kMicrosecond);

} // namespace
