// Benchmark process set-up: a private home folder (the processor reads the user's
// settings and may install presets), one JUCE initialiser, interleaved repetitions
// unless the command line says otherwise, and the reporter with the summary.

#include "Bench.h"
#include "PrivateHome.h"
#include "SummaryReporter.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

int main (int argc, char** argv)
{
    // Repetitions in random order, so that a slow spell of the machine spreads over
    // every row instead of landing on one. Flags on the command line come later and win.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char minimumTime[] = "--benchmark_min_time=0.2";
    std::vector<char*> arguments { argv[0], repetitions, interleaving, minimumTime };
    arguments.insert (arguments.end(), argv + 1, argv + argc);
    int count = (int) arguments.size();

    benchmark::Initialize (&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments (count, arguments.data()))
        return 1;

    const auto home = tolwisp::testing::makePrivateHome ("tolwisp-bench-home");
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        tolwisp::bench::registerProcessorBenchmarks();
        tolwisp::bench::registerStateBenchmarks();
        tolwisp::bench::registerHostedBenchmarks();

        using Reporter = tolwisp::bench::SummaryReporter;
        const auto colour = isatty (fileno (stdout)) ? Reporter::OO_Color : Reporter::OO_None;
        Reporter reporter (Reporter::OutputOptions (colour | Reporter::OO_Tabular));
        result = benchmark::RunSpecifiedBenchmarks (&reporter) == 0 ? 1 : 0;

        tolwisp::bench::releaseHostedBenchmarks();
    }
    benchmark::Shutdown();

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
