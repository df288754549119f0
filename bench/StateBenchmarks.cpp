// getStateInformation of the real processor, called directly, after it loaded a
// plain host state or one padded with 80,000 unknown root attributes or PARAM
// children (what a damaged or hostile project can hand over): a host calls it on
// its message thread whenever it saves.

#include "Bench.h"
#include "HostileDocuments.h"

namespace tolwisp::bench
{
namespace
{
constexpr int padding = 80000;

/** A host state text of our product with `attributes` unknown root attributes
    and `children` unknown PARAM children besides one real parameter value. */
juce::String paddedState (int attributes, int children)
{
    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <SavedParams PlugNameAtt=\"tolWispQor\"";
    for (int i = 0; i < attributes; ++i)
        text << " unknown" << i << "=\"" << i << "\"";
    text << "><PARAM id=\"THRESHOLD_ID\" value=\"-27.5\"/>";
    for (int i = 0; i < children; ++i)
        text << "<PARAM id=\"UNKNOWN_" << i << "\" value=\"" << i << "\"/>";
    text << "</SavedParams>";
    return text.toString();
}

void stateSave (benchmark::State& state, int attributes, int children)
{
    TolWispAudioProcessor p;
    const auto blob = test::hostBlobOf (paddedState (attributes, children));
    p.setStateInformation (blob.getData(), (int) blob.getSize());

    if (p.getParameterValue (THRESHOLD_ID) != -27.5f)
    {
        state.SkipWithError ("the state was not applied");
        return;
    }

    for (auto _ : state)
    {
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }
}
} // namespace

void registerStateBenchmarks()
{
    benchmark::RegisterBenchmark ((stateSaveRow + "/plain").c_str(), stateSave, 0, 0)->Unit (benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark ((stateSaveRow + "/unknown_root_attributes:" + std::to_string (padding)).c_str(),
                                  stateSave, padding, 0)->Unit (benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark ((stateSaveRow + "/unknown_params:" + std::to_string (padding)).c_str(),
                                  stateSave, 0, padding)->Unit (benchmark::kMillisecond)->UseRealTime();
}
} // namespace tolwisp::bench
