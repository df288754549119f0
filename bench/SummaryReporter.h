#pragma once

// Google Benchmark's console output reduced to one line per row (the median over
// repetitions, with per-sample figures), then a summary: every row by block size,
// ours relative to each compressor, and the speed targets.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tolwisp::bench
{
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns (const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    /** Median ns per stereo sample of a row at a block size; 0 when not measured. */
    double figure (const std::string& row, int block) const;

    /** The measured rows: baselines, ours, the peers, then any others. */
    std::vector<std::string> orderedRows() const;

    void printTable (std::ostream&) const;
    void printRatios (std::ostream&) const;
    void printTargets (std::ostream&) const;

    std::vector<std::string> rows;          // in the order they were first reported
    std::set<int> blocks;
    std::map<std::string, std::map<int, double>> nsPerSample;
    std::set<std::string> failed;           // benchmarks whose error was already shown
    int repetitions = 1;
};
} // namespace tolwisp::bench
