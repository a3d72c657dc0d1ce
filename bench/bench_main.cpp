// SPDX-License-Identifier: MIT
// The benchmark runner: Google Benchmark's console output, then one table of
// every case measured against its peer in the same run.
//
// A case is registered twice, as "<case>|ours" and "<case>|peer". The table
// takes the median of the repetitions (scripts/run-bench asks for them) of
// the process's CPU time (user and system, so the kernel's share of file
// writes counts; the machine's other load does not) and of the wall-clock
// time, and prints both for ours and the peer with the ratios ours / peer.
// Cases that report a "bytes" counter are compared by that counter instead
// of by time.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Measure {
    double value = 0; // CPU seconds, or bytes
    double wall = 0;  // wall-clock seconds
    bool bytes = false;
    bool seen = false;
};

class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            const std::string &name = run.run_name.function_name;
            std::size_t bar = name.rfind('|');
            if (bar == std::string::npos)
                continue;
            std::string caseName = name.substr(0, bar);
            Measure &m = (name.compare(bar + 1, std::string::npos, "ours") == 0 ? rows_[caseName].first
                                                                                 : rows_[caseName].second);
            auto bytes = run.counters.find("bytes");
            if (bytes != run.counters.end()) {
                m.value = bytes->second.value;
                m.bytes = true;
            } else {
                m.value = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                m.wall = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
            m.seen = true;
        }
    }

    void PrintTable() const {
        std::printf("\n%-40s %11s %11s %6s %11s %11s %6s\n", "case", "ours cpu", "peer cpu", "ratio", "ours wall",
                    "peer wall", "ratio");
        // Case names sort by family (base-560, index sort, ini, ...).
        for (const auto &[c, row] : rows_) {
            if (!row.first.seen || !row.second.seen)
                continue;
            std::printf("%-40s %11s %11s %6.2f", c.c_str(), Format(row.first.value, row.first.bytes).c_str(),
                        Format(row.second.value, row.second.bytes).c_str(), Ratio(row.first.value, row.second.value));
            if (row.first.bytes)
                std::printf("\n");
            else
                std::printf(" %11s %11s %6.2f\n", Format(row.first.wall, false).c_str(),
                            Format(row.second.wall, false).c_str(), Ratio(row.first.wall, row.second.wall));
        }
    }

  private:
    static double Ratio(double ours, double peer) { return peer > 0 ? ours / peer : 0.0; }

    static std::string Format(double value, bool bytes) {
        char text[32];
        if (bytes)
            std::snprintf(text, sizeof text, "%.1f MB", value / 1e6);
        else if (value >= 1e-3)
            std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
        else if (value >= 1e-6)
            std::snprintf(text, sizeof text, "%.2f us", value * 1e6);
        else
            std::snprintf(text, sizeof text, "%.1f ns", value * 1e9);
        return text;
    }

    std::map<std::string, std::pair<Measure, Measure>> rows_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    orrery::bench::RemoveTempDir();
    return 0;
}
