// Google Benchmark's rows reduced to medians, then the summary and the speed targets.

#include "SummaryReporter.h"
#include "Bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tolwisp::bench
{
namespace
{
constexpr double minimumRealTimeFactor = 300.0;
constexpr int referenceBlock = 512;
constexpr int targetBlocks[] { 512, 4096 };
constexpr int rowWidth = 34, cellWidth = 28;

/** Splits "row/block:512" into its row and block size (0 when there is none). */
std::pair<std::string, int> splitName (const std::string& name)
{
    // The last "/block:" counts, and 7 is its length, so "a/block:512" gives "a" and 512. atoi
    // stops at the first character that is not a digit.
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

std::string padded (const std::string& text, int width)
{
    // Text as wide as its column or wider still gets one space, so neighbouring columns never run
    // together.
    return text.size() >= (size_t) width ? text + " " : text + std::string ((size_t) width - text.size(), ' ');
}

// The time one sample lasts divided by the time spent on it: at a 48 kHz rate, 10 ns per sample
// gives 1e9 / (10 * 48000), about 2083.
double realTimeFactor (double ns) { return 1.0e9 / (ns * sampleRate); }

/** One target line: met, missed (with where), or not measured. */
struct Target
{
    std::string misses;
    bool checked = false;

    void check (bool met, const std::string& where)
    {
        checked = true;
        // A miss brings its own separator, a space for the first and a comma after that, so
        // verdict() can append the list right behind its colon.
        if (! met)
            misses += (misses.empty() ? " " : ", ") + where;
    }

    std::string verdict() const
    {
        // Unchecked is tested first: a target with no measurements has no misses either and would
        // otherwise read as met.
        return ! checked ? " not measured" : misses.empty() ? " met" : " missed:" + misses;
    }
};
} // namespace

// Passes the chosen runs on to the console with figures added, and stores ns per sample by row and
// block for the summary that Finalize() prints.
void SummaryReporter::ReportRuns (const std::vector<Run>& runs)
{
    // The spread is a separate run in the same batch as the median, so it is looked up first and
    // attached to the median's line below.
    const auto cv = std::find_if (runs.begin(), runs.end(), [] (const Run& r)
                                  { return r.run_type == Run::RT_Aggregate && r.aggregate_name == "cv"; });
    std::vector<Run> shown;

    for (const auto& run : runs)
    {
        const auto name = run.run_name.function_name;
        const auto [row, block] = splitName (name);

        if (run.error_occurred)
        {
            // Once per benchmark, not once per repetition.
            if (failed.insert (name).second)
                shown.push_back (run);
            // A failed run leaves before anything is stored, so it adds no figure and cannot count
            // towards a target.
            continue;
        }

        repetitions = std::max (repetitions, (int) run.repetitions);
        // Without repetitions there is no median to wait for, so the one iteration run stands in
        // for it. With repetitions, the single runs and the other aggregates are dropped.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

        // Zero iterations would also divide by zero in the per-sample figure.
        if (! (single || median) || run.iterations == 0)
            continue;

        Run line (run);
        if (median && cv != runs.end())
            line.counters["cv_%"] = cv->real_accumulated_time * 100.0;

        // A row without a block size (a state save) is shown as timed and left out of the summary.
        if (block > 0)
        {
            // The accumulated time is in seconds over all iterations, and one iteration counts as
            // one block: 0.5 s over 100,000 iterations of 512 samples is 5e8 / 51,200,000, about
            // 9.8 ns.
            const double ns = run.real_accumulated_time * 1.0e9 / ((double) run.iterations * block);
            line.counters["ns_per_sample"] = ns;
            line.counters["x_realtime"] = realTimeFactor (ns);

            // The map sorts by name, so this list keeps the order of first appearance, with one
            // entry per row however many block sizes it has.
            if (std::find (rows.begin(), rows.end(), row) == rows.end())
                rows.push_back (row);
            blocks.insert (block);
            nsPerSample[row][block] = ns;
        }

        shown.push_back (line);
    }

    if (! shown.empty())
        ConsoleReporter::ReportRuns (shown);
}

void SummaryReporter::Finalize()
{
    ConsoleReporter::Finalize();

    // Rows without a block size are not kept here, so a run of state saves alone ends without a
    // summary.
    if (rows.empty())
        return;

    auto& out = GetOutputStream();
    printTable (out);
    printRatios (out);
    printTargets (out);
    out.flush();
}

double SummaryReporter::figure (const std::string& row, int block) const
{
    // Looks up with find, since operator[] would insert empty entries and cannot be used in a
    // const method. Callers test for the 0 of a missing row or block before they divide.
    const auto r = nsPerSample.find (row);
    if (r == nsPerSample.end())
        return 0.0;
    const auto b = r->second.find (block);
    return b == r->second.end() ? 0.0 : b->second;
}

std::vector<std::string> SummaryReporter::orderedRows() const
{
    // This list sets the order and may name rows that were not run; the first loop below drops
    // those.
    std::vector<std::string> known { compressorRow, gainLoopRow };
    for (bool moving : { false, true })
        for (int mode : processorModes)
            known.push_back (processorRow (mode, moving));
    for (int mode : hostedModes)
        known.push_back (hostedRow (mode));
    for (const auto& peer : peers())
        known.push_back (peer.row);

    std::vector<std::string> ordered;
    for (const auto& row : known)
        if (nsPerSample.count (row) != 0)
            ordered.push_back (row);
    // Rows outside the list still appear, in the order they were reported, so a new benchmark
    // shows up without a change here.
    for (const auto& row : rows)
        if (std::find (known.begin(), known.end(), row) == known.end())
            ordered.push_back (row);
    return ordered;
}

void SummaryReporter::printTable (std::ostream& out) const
{
    out << "\nSummary: " << (repetitions > 1 ? "median of " + std::to_string (repetitions) + " repetitions" : std::string ("one run"))
        << ", ns per stereo sample | times real time at " << format ("%.0f", sampleRate / 1000.0)
        << " kHz | cost relative to juce::dsp::Compressor\n"
        << "Every compressor: threshold " << format ("%.0f", thresholdDb) << " dB, ratio " << format ("%.0f", ratio)
        << ":1, attack " << format ("%.0f", attackMs) << " ms, release " << format ("%.0f", releaseMs)
        << " ms, hard knee, no make-up gain (x42 darc always detects RMS and keeps unity gain at -10 dBFS)\n";

    out << padded ("", rowWidth);
    for (int block : blocks)
        out << padded ("  block " + std::to_string (block), cellWidth);
    out << '\n';

    for (const auto& row : orderedRows())
    {
        out << padded (row, rowWidth);
        for (int block : blocks)
        {
            const double ns = figure (row, block);
            const double juce = figure (compressorRow, block);
            // While the numbers keep to their widths, a measured cell is 8 + 9 + 7 characters, 26
            // with the leading spaces, and fits the column's 28. The dash for a missing baseline
            // fills the same 7. With 12 ns against the baseline's 10 ns the last figure is 1.20.
            std::string cell = "-";
            if (ns > 0.0)
                cell = format ("%8.2f", ns) + format (" %7.0fx", realTimeFactor (ns))
                     + (juce > 0.0 ? format (" %6.2f", ns / juce) : std::string ("      -"));
            out << padded ("  " + cell, cellWidth);
        }
        out << '\n';
    }
}

void SummaryReporter::printRatios (std::ostream& out) const
{
    struct Reference { std::string row, label; };
    std::vector<Reference> references { { compressorRow, "JUCE" } };
    for (const auto& peer : peers())
        references.push_back ({ peer.row, peer.label });

    // For each hosted mode, the direct row with an idle threshold comes before the hosted one, and
    // both are set against the same references.
    std::vector<std::string> ours;
    for (int mode : hostedModes)
        for (const auto& row : { processorRow (mode, false), hostedRow (mode) })
            if (nsPerSample.count (row) != 0)
                ours.push_back (row);

    if (ours.empty())
        return;

    out << "\nOurs relative to each compressor (ours / it: below 1, ours is faster). JUCE: juce::dsp::Compressor";
    for (const auto& peer : peers())
        out << "; " << peer.label << ": " << peer.name << (nsPerSample.count (peer.row) == 0 ? " (not measured)" : "");
    out << '\n';

    for (int block : blocks)
    {
        out << padded ("block " + std::to_string (block), rowWidth);
        // Right-aligns the label over the 8-character ratios. The min keeps the unsigned
        // subtraction from wrapping when a label is longer than 8.
        for (const auto& reference : references)
            out << padded (std::string (8 - std::min<size_t> (8, reference.label.size()), ' ') + reference.label, 9);
        out << '\n';

        for (const auto& row : ours)
        {
            out << padded ("  " + row, rowWidth);
            for (const auto& reference : references)
            {
                const double ns = figure (row, block), it = figure (reference.row, block);
                out << padded (ns > 0.0 && it > 0.0 ? format ("%8.2f", ns / it) : std::string ("       -"), 9);
            }
            out << '\n';
        }
    }
}

void SummaryReporter::printTargets (std::ostream& out) const
{
    // Builds the place named in a miss, such as "mode 1 block 512 (1.90x)"; the pattern brings its
    // own leading space.
    const auto at = [] (int mode, int block, double value, const char* pattern)
    {
        return "mode " + std::to_string (mode) + " block " + std::to_string (block) + format (pattern, value);
    };

    // Goes over all measured blocks, not just the target blocks. Missing figures are skipped, and
    // if none is found the target stays unchecked.
    Target realTime;
    for (int mode : processorModes)
        for (int block : blocks)
            if (const double ns = figure (processorRow (mode, false), block); ns > 0.0)
                realTime.check (realTimeFactor (ns) >= minimumRealTimeFactor, at (mode, block, realTimeFactor (ns), " (%.0fx)"));

    // Cost relative to juce::dsp::Compressor, both called directly.
    struct CostLimit { std::vector<int> modes; double limit; Target target; };
    // The printout below picks these entries by index, so their order has to match its lines.
    CostLimit costs[] { { { modeNormal }, 1.2, {} },
                        { { modeFeedback, modeLookAheadFeedback }, 1.8, {} },
                        { { modeLookAhead }, 2.0, {} },
                        { { modeAudition, modeLookAheadAudition }, 0.4, {} } };
    for (auto& cost : costs)
        for (int mode : cost.modes)
            for (int block : targetBlocks)
                if (const double ns = figure (processorRow (mode, false), block), juce = figure (compressorRow, block); ns > 0.0 && juce > 0.0)
                    cost.target.check (ns / juce <= cost.limit, at (mode, block, ns / juce, " (%.2fx)"));

    // Against each peer like for like: ours hosted as a VST3, the peer hosted as an LV2.
    Target peersTarget;
    std::string compared;
    for (const auto& peer : peers())
    {
        bool measured = false;
        for (int block : targetBlocks)
            if (const double ns = figure (hostedRow (modeNormal), block), it = figure (peer.row, block); ns > 0.0 && it > 0.0)
            {
                measured = true;
                // Equal cost counts as a miss.
                peersTarget.check (ns < it, peer.label + " block " + std::to_string (block) + format (" (%.2fx)", ns / it));
            }
        if (measured)
            compared += (compared.empty() ? "" : ", ") + peer.label;
    }

    Target moving, blockSpread;
    for (int mode : processorModes)
        for (int block : blocks)
        {
            const double idle = figure (processorRow (mode, false), block);
            const double moved = figure (processorRow (mode, true), block);
            if (idle > 0.0 && moved > 0.0)
                moving.check (moved / idle <= 1.5, at (mode, block, moved / idle, " (%.2fx)"));

            // The spread is judged both ways: 7 ns against 10 ns at the reference block is -30 %
            // and a miss, though it is faster. The reference block itself is skipped, as it would
            // trivially pass and mark the target as measured.
            const double reference = figure (processorRow (mode, false), referenceBlock);
            if (idle > 0.0 && reference > 0.0 && block != referenceBlock)
                blockSpread.check (std::abs (idle / reference - 1.0) <= 0.2, at (mode, block, (idle / reference - 1.0) * 100.0, " (%+.0f %%)"));
        }

    // The limits, mode numbers and target blocks are spelled out in this text, so a change to the
    // constants or tables above has to be made here too.
    out << "\nTargets (medians, ramps idle; ours and juce::dsp::Compressor called directly; at blocks 512 and 4096 unless said)\n"
        << "  every mode at least 300x real time, every block:" << realTime.verdict() << '\n'
        << "  mode 0 at most 1.2x juce::dsp::Compressor:" << costs[0].target.verdict() << '\n'
        << "  mode 0 hosted as a VST3 faster than each peer hosted as an LV2"
        << (compared.empty() ? std::string() : " (" + compared + ")") << ":" << peersTarget.verdict() << '\n'
        << "  modes 1 and 7 at most 1.8x juce::dsp::Compressor:" << costs[1].target.verdict() << '\n'
        << "  mode 6 at most 2.0x juce::dsp::Compressor:" << costs[2].target.verdict() << '\n'
        << "  modes 2 and 8 at most 0.4x juce::dsp::Compressor:" << costs[3].target.verdict() << '\n'
        << "  threshold moving every block at most 1.5x its idle cost, every mode and block:" << moving.verdict() << '\n'
        << "  every mode's cost at the other blocks within 20 % of block " << referenceBlock << ":" << blockSpread.verdict() << '\n';
}
} // namespace tolwisp::bench
