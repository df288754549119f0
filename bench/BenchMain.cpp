// Benchmark process set-up: a private home folder (the processor reads the user's
// settings and may install presets), one JUCE initialiser, and a console reporter
// that adds per-sample figures to every run and prints a summary at the end.

#include "PrivateHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double minimumRealTimeFactor = 300.0;
constexpr double maximumCostVsJuce = 2.0;
constexpr double maximumBlockSizeDeviation = 0.20;
const std::string compressorRow = "juce_compressor";
const std::string plainModeRow = "tolwisp/mode:0/ramps_idle";
const std::string idleSuffix = "/ramps_idle";

/** Splits "row/block:512" into its row and block size (0 when there is none). */
std::pair<std::string, int> splitName (const std::string& name)
{
    const auto at = name.rfind ("/block:");

    if (at == std::string::npos)
        return { name, 0 };

    return { name.substr (0, at), std::atoi (name.c_str() + at + 7) };
}

std::string format (const char* pattern, double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), pattern, value);
    return text;
}

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    explicit SummaryReporter (OutputOptions options) : ConsoleReporter (options) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        std::vector<Run> shown (runs);

        for (auto& run : shown)
        {
            const auto [row, block] = splitName (run.run_name.function_name);

            // Per repetition, and the median of repetitions (the only figure when
            // only aggregates are reported).
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

            if ((run.run_type != Run::RT_Iteration && ! median) || run.error_occurred || run.iterations == 0 || block <= 0)
                continue;

            const double ns = run.real_accumulated_time * 1.0e9 / ((double) run.iterations * block);
            run.counters["ns_per_sample"] = ns;
            run.counters["x_realtime"] = 1.0e9 / (ns * sampleRate);

            if (std::find (rows.begin(), rows.end(), row) == rows.end())
                rows.push_back (row);

            // Over repetitions, the fastest run is the least disturbed one.
            auto& best = (median ? medianNsPerSample : nsPerSample)[row][block];
            best = best > 0.0 ? std::min (best, ns) : ns;

            if (const double reference = figure (compressorRow, block); reference > 0.0)
                run.counters["vs_juce"] = ns / reference;
        }

        ConsoleReporter::ReportRuns (shown);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printSummary (GetOutputStream());
    }

private:
    using Figures = std::map<std::string, std::map<int, double>>;

    static double lookUp (const Figures& figures, const std::string& row, int block)
    {
        const auto r = figures.find (row);
        if (r == figures.end())
            return 0.0;
        const auto b = r->second.find (block);
        return b == r->second.end() ? 0.0 : b->second;
    }

    /** ns per sample: the fastest repetition, else the median of repetitions. */
    double figure (const std::string& row, int block) const
    {
        const double best = lookUp (nsPerSample, row, block);
        return best > 0.0 ? best : lookUp (medianNsPerSample, row, block);
    }

    std::vector<int> blockSizes() const
    {
        std::vector<int> sizes;
        for (const auto* figures : { &nsPerSample, &medianNsPerSample })
            for (const auto& [row, byBlock] : *figures)
                for (const auto& [block, ns] : byBlock)
                    if (std::find (sizes.begin(), sizes.end(), block) == sizes.end())
                        sizes.push_back (block);
        std::sort (sizes.begin(), sizes.end());
        return sizes;
    }

    void printSummary (std::ostream& out) const
    {
        if (rows.empty())
            return;

        const auto sizes = blockSizes();
        char line[256];
        out << "\nSummary (fastest repetition; median when only aggregates are reported): ns per stereo sample | times real time at 48 kHz | cost relative to juce::dsp::Compressor\n";
        std::snprintf (line, sizeof (line), "%-34s", "");
        out << line;
        for (int block : sizes)
        {
            std::snprintf (line, sizeof (line), "  %-26s", ("block " + std::to_string (block)).c_str());
            out << line;
        }
        out << '\n';

        for (const auto& row : rows)
        {
            std::snprintf (line, sizeof (line), "%-34s", row.c_str());
            out << line;
            for (int block : sizes)
            {
                const double ns = figure (row, block);
                const double reference = figure (compressorRow, block);
                std::string cell = "-";
                if (ns > 0.0)
                    cell = format ("%7.2f", ns) + format (" %8.0fx", 1.0e9 / (ns * sampleRate))
                         + (reference > 0.0 ? format (" %6.2f", ns / reference) : std::string ("      -"));
                std::snprintf (line, sizeof (line), "  %-26s", cell.c_str());
                out << line;
            }
            out << '\n';
        }

        printTargets (out, sizes);
        out.flush();
    }

    void printTargets (std::ostream& out, const std::vector<int>& sizes) const
    {
        std::string slowMisses, costMisses, spreadMisses;
        bool slowChecked = false, costChecked = false, spreadChecked = false;
        const int referenceBlock = sizes.back();

        for (const auto& row : rows)
        {
            if (row.size() < idleSuffix.size() || row.compare (row.size() - idleSuffix.size(), idleSuffix.size(), idleSuffix) != 0)
                continue;

            const double reference = figure (row, referenceBlock);

            for (int block : sizes)
            {
                const double ns = figure (row, block);
                if (ns <= 0.0)
                    continue;

                const std::string where = " " + row + " block " + std::to_string (block);
                const double factor = 1.0e9 / (ns * sampleRate);
                slowChecked = true;
                if (factor < minimumRealTimeFactor)
                    slowMisses += where + format (" (%.0fx)", factor);

                if (const double juce = figure (compressorRow, block); row == plainModeRow && juce > 0.0)
                {
                    costChecked = true;
                    if (ns / juce > maximumCostVsJuce)
                        costMisses += where + format (" (%.2fx)", ns / juce);
                }

                if (reference > 0.0 && block != referenceBlock)
                {
                    spreadChecked = true;
                    if (std::abs (ns / reference - 1.0) > maximumBlockSizeDeviation)
                        spreadMisses += where + format (" (%+.0f %%)", (ns / reference - 1.0) * 100.0);
                }
            }
        }

        const auto verdict = [] (bool checked, const std::string& misses)
        {
            return ! checked ? std::string (" not measured") : misses.empty() ? std::string (" met") : " missed:" + misses;
        };
        out << "\nTargets (ramps idle)\n"
            << "  at least 300x real time:" << verdict (slowChecked, slowMisses) << '\n'
            << "  mode 0 at most 2x juce::dsp::Compressor:" << verdict (costChecked, costMisses) << '\n'
            << "  per-sample cost within 20 % of block " << referenceBlock << ":" << verdict (spreadChecked, spreadMisses) << '\n';
    }

    std::vector<std::string> rows;
    Figures nsPerSample, medianNsPerSample;
};

} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    const auto home = tolwisp::testing::makePrivateHome ("tolwisp-bench-home");
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const auto colour = isatty (fileno (stdout)) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
        SummaryReporter reporter (benchmark::ConsoleReporter::OutputOptions (colour | benchmark::ConsoleReporter::OO_Tabular));
        result = benchmark::RunSpecifiedBenchmarks (&reporter) == 0 ? 1 : 0;
    }
    benchmark::Shutdown();

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
