// Region replacement between files against a plain buffered copy of the same
// file (1 MiB blocks through stdio), both on a warm page cache.
#include "orrery.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A text file of mb megabytes with one marked region in its middle and a
// near-marker every few bytes, so the search has work to do.
std::string MakeInput(long mb) {
    std::string path = "/tmp/orrery_bench_replace_in.txt";
    std::FILE *fp = std::fopen(path.c_str(), "wb");
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += "abcdefgh<a";
    line += "\r\n";
    const long total = mb << 20;
    long written = 0;
    bool marked = false;
    while (written < total) {
        if (!marked && written >= total / 2) {
            std::fputs("<a>region</a>", fp);
            marked = true;
        }
        std::fwrite(line.data(), 1, line.size(), fp);
        written += static_cast<long>(line.size());
    }
    std::fclose(fp);
    return path;
}

void ReplaceRegionInFile(benchmark::State &state) {
    std::string in = MakeInput(state.range(0));
    std::string out = "/tmp/orrery_bench_replace_out.txt";
    char start[] = "<a>", end[] = "</a>", repl[] = "R";
    for (auto _ : state)
        benchmark::DoNotOptimize(QV_ReplaceString_in_File(&in[0], start, end, repl, &out[0], 0));
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    std::remove(out.c_str());
    std::remove(in.c_str());
}

void PeerBufferedCopy(benchmark::State &state) {
    std::string in = MakeInput(state.range(0));
    std::string out = "/tmp/orrery_bench_replace_out.txt";
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        std::FILE *a = std::fopen(in.c_str(), "rb");
        std::FILE *b = std::fopen(out.c_str(), "wb");
        for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), a)) > 0;)
            std::fwrite(buf.data(), 1, n, b);
        std::fclose(a);
        std::fclose(b);
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    std::remove(out.c_str());
    std::remove(in.c_str());
}

BENCHMARK(ReplaceRegionInFile)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerBufferedCopy)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
