// The integer list's search against std::find over a plain vector.
#include "orrery.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

void IntListFindIndex(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    QVIntObj_s l;
    QVIntObj_Initialize2(&l, n);
    for (int i = 0; i < n; ++i)
        l.AddItem(&l, i);
    for (auto _ : state)
        benchmark::DoNotOptimize(l.FindIndex(&l, n - 1));
    QVIntObj_Finish(&l);
}

void PeerStdFind(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = i;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::find(v.begin(), v.end(), n - 1) - v.begin());
}

BENCHMARK(IntListFindIndex)->Arg(1000)->Arg(100000);
BENCHMARK(PeerStdFind)->Arg(1000)->Arg(100000);

} // namespace
