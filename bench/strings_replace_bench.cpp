// SPDX-License-Identifier: MIT
// Region replacement between files against a plain buffered copy of the same
// file (1 MiB blocks through stdio), both on a warm page cache: the narrow
// form on 256 MB and the UTF-16 form on 64 MB.
#include "bench_support.h"
#include "orrery.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using orrery::bench::TempDir;

// A text file of mb megabytes with one marked region in its middle and a
// near-marker every few characters, so the search has work to do. wide:
// UTF-16 little-endian behind a byte-order mark.
std::string MakeInput(long mb, bool wide) {
    std::string path = std::string(TempDir()) + (wide ? "/replace_in_w.txt" : "/replace_in.txt");
    auto widen = [wide](const std::string &s) {
        if (!wide)
            return s;
        std::string w;
        for (char c : s) {
            w += c;
            w += '\0';
        }
        return w;
    };
    std::FILE *fp = std::fopen(path.c_str(), "wb");
    if (wide)
        std::fwrite("\xFF\xFE", 1, 2, fp);
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += "abcdefgh<a";
    line = widen(line + "\r\n");
    const std::string marked = widen("<a>region</a>");
    const long total = mb << 20;
    long written = 0;
    bool done = false;
    while (written < total) {
        if (!done && written >= total / 2) {
            std::fwrite(marked.data(), 1, marked.size(), fp);
            done = true;
        }
        std::fwrite(line.data(), 1, line.size(), fp);
        written += static_cast<long>(line.size());
    }
    std::fclose(fp);
    return path;
}

void ReplaceRegionInFile(benchmark::State &state, long mb, bool wide) {
    std::string in = MakeInput(mb, wide);
    std::string out = std::string(TempDir()) + "/replace_out.txt";
    char start[] = "<a>", end[] = "</a>", repl[] = "R";
    for (auto _ : state) {
        if (wide)
            benchmark::DoNotOptimize(QV_ReplaceString_in_File_w(&in[0], start, end, repl, &out[0], 0));
        else
            benchmark::DoNotOptimize(QV_ReplaceString_in_File(&in[0], start, end, repl, &out[0], 0));
    }
    state.SetBytesProcessed(state.iterations() * (mb << 20));
    std::remove(out.c_str());
    std::remove(in.c_str());
}

void PeerBufferedCopy(benchmark::State &state, long mb, bool wide) {
    std::string in = MakeInput(mb, wide);
    std::string out = std::string(TempDir()) + "/replace_out.txt";
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        std::FILE *a = std::fopen(in.c_str(), "rb");
        std::FILE *b = std::fopen(out.c_str(), "wb");
        for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), a)) > 0;)
            std::fwrite(buf.data(), 1, n, b);
        std::fclose(a);
        std::fclose(b);
    }
    state.SetBytesProcessed(state.iterations() * (mb << 20));
    std::remove(out.c_str());
    std::remove(in.c_str());
}

int Register() {
    benchmark::RegisterBenchmark("region replacement 256 MB|ours", ReplaceRegionInFile, 256L, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("region replacement 256 MB|peer", PeerBufferedCopy, 256L, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("region replacement UTF-16 64 MB|ours", ReplaceRegionInFile, 64L, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("region replacement UTF-16 64 MB|peer", PeerBufferedCopy, 64L, true)->Unit(benchmark::kMillisecond);
    return 0;
}

const int kRegistered = Register();

} // namespace

namespace {

// The marker scan on its worst input: a 511-byte marker (510 'a' and a 'b')
// over text that is all 'a', so the marker nearly matches at every byte.
// Arg 0 searches a short ordinary marker, arg 1 the near-matching one; a
// linear search takes about the same time for both. The peer is the plain
// search (std::search) that restarts after each near match.
const std::string &AllA() {
    static const std::string text(8 << 20, 'a');
    return text;
}

std::string Marker(long kind) { return kind == 0 ? std::string("<a>") : std::string(510, 'a') + "b"; }

void MarkerScanInString(benchmark::State &state) {
    std::string in = AllA(), marker = Marker(state.range(0));
    std::vector<char> out(in.size() + 1);
    char empty[] = "", repl[] = "R";
    for (auto _ : state)
        benchmark::DoNotOptimize(QV_ReplaceString_in_String(&in[0], &marker[0], empty, repl, out.data(),
                                                            static_cast<int>(in.size()), 0));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(in.size()));
}

void MarkerScanInFile(benchmark::State &state) {
    std::string in = "/tmp/orrery_bench_marker_in.txt", out = "/tmp/orrery_bench_marker_out.txt";
    std::FILE *fp = std::fopen(in.c_str(), "wb");
    for (int i = 0; i < 4; ++i)
        std::fwrite(AllA().data(), 1, AllA().size(), fp);
    std::fclose(fp);
    std::string marker = Marker(state.range(0));
    char empty[] = "", repl[] = "R";
    for (auto _ : state)
        benchmark::DoNotOptimize(QV_ReplaceString_in_File(&in[0], &marker[0], empty, repl, &out[0], 0));
    state.SetBytesProcessed(state.iterations() * 4 * static_cast<long>(AllA().size()));
    std::remove(out.c_str());
    std::remove(in.c_str());
}

void PeerPlainSearch(benchmark::State &state) {
    const std::string &in = AllA();
    std::string marker = Marker(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::search(in.begin(), in.end(), marker.begin(), marker.end()));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(in.size()));
}

BENCHMARK(MarkerScanInString)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkerScanInFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerPlainSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
