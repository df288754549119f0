// Plug-ins as a DAW runs them: ours as the built VST3 through JUCE's VST3 hosting,
// and the Linux compressors it is compared with through JUCE's LV2 hosting, all on
// the same signal, with the same settings and the same block loop.

#include "Bench.h"
#include "HostedPlugin.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tolwisp::bench
{
namespace
{
const juce::File vst3Bundle { TOLWISP_VST3_BUNDLE };

/** One LV2 world for the whole run: creating it reads every installed plug-in's description. */
std::unique_ptr<juce::LV2PluginFormat> lv2Format;

void note (const std::string& text)
{
    std::printf ("note: %s\n", text.c_str());
    std::fflush (stdout);
}

double stereoRms (const juce::AudioBuffer<float>& block)
{
    const double l = block.getRMSLevel (0, 0, block.getNumSamples());
    const double r = block.getRMSLevel (1, 0, block.getNumSamples());
    return std::sqrt (0.5 * (l * l + r * r));
}

/** Warms the instance up for a second of the signal, checks that it really compresses,
    then times its blocks. */
void timeBlocks (benchmark::State& state, juce::AudioPluginInstance& plugin, int blockSize)
{
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    BlockFeed feed (blockSize, channels);
    juce::MidiBuffer midi;

    // A compressor's gain follows the level: from the hits to the tone between them
    // the gain of a block must move by more than a decibel.
    double lowestDb = std::numeric_limits<double>::max(), highestDb = std::numeric_limits<double>::lowest();
    for (int done = 0; done < (int) sampleRate; done += blockSize)
    {
        auto& block = feed.next();
        const double in = stereoRms (block);
        plugin.processBlock (block, midi);
        midi.clear();

        if (in > 1.0e-3)
        {
            const double gainDb = 20.0 * std::log10 (std::max (stereoRms (block), 1.0e-9) / in);
            lowestDb = std::min (lowestDb, gainDb);
            highestDb = std::max (highestDb, gainDb);
        }
    }

    if (! (highestDb - lowestDb > 1.0))
    {
        state.SkipWithError ("the plug-in does not compress the signal");
        return;
    }

    for (auto _ : state)
    {
        plugin.processBlock (feed.next(), midi);
        midi.clear();
    }

    countSamples (state, blockSize);
}

void vst3Blocks (benchmark::State& state, int mode, int blockSize)
{
    juce::String error;
    auto plugin = host::loadVst3 (vst3Bundle, sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    // The settings of the processor rows, handed over as a host restores a project.
    juce::MemoryBlock ownState;
    {
        TolWispAudioProcessor source;
        configure (source, mode);
        source.getStateInformation (ownState);
    }
    host::setPluginState (*plugin, ownState);
    plugin->prepareToPlay (sampleRate, blockSize);
    // A latency change reaches the host through its message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    if ((plugin->getLatencySamples() > 0) != (mode >= modeLookAhead))
    {
        state.SkipWithError (("the hosted plug-in reports a latency of " + std::to_string (plugin->getLatencySamples())
                              + " samples in mode " + std::to_string (mode)).c_str());
        return;
    }

    timeBlocks (state, *plugin, blockSize);
}

juce::AudioPluginInstance::HostedParameter* findPort (juce::AudioPluginInstance& plugin, const std::string& symbol)
{
    const auto id = "sym:" + juce::String (symbol);

    for (int i = 0; i < plugin.getParameters().size(); ++i)
        if (auto* p = plugin.getHostedParameter (i); p != nullptr && p->getParameterID() == id)
            return p;

    return nullptr;
}

/** Sets each control port by its symbol and reads the value back; the problem, if any. */
std::string applySettings (juce::AudioPluginInstance& plugin, const Peer& peer)
{
    for (const auto& [symbol, text] : peer.settings)
    {
        auto* port = findPort (plugin, symbol);

        if (port == nullptr)
            return peer.name + " has no control port \"" + symbol + "\"";

        const juce::String wanted (text);
        port->setValue (port->getValueForText (wanted));
        const auto shown = port->getText (port->getValue(), 64);
        const bool isNumber = juce::CharacterFunctions::isDigit (wanted[0]) || wanted[0] == '-';
        const bool same = isNumber ? std::abs (shown.getFloatValue() - wanted.getFloatValue())
                                         <= 1.0e-3f * std::abs (wanted.getFloatValue()) + 1.0e-6f
                                   : shown == wanted;
        if (! same)
            return peer.name + "'s \"" + symbol + "\" took " + shown.toStdString() + ", not " + text;
    }
    return {};
}

void lv2Blocks (benchmark::State& state, const Peer* peer, int blockSize)
{
    juce::OwnedArray<juce::PluginDescription> types;
    lv2Format->findAllTypesForFile (types, peer->uri);
    juce::String error = "no LV2 plug-in " + peer->uri;
    auto plugin = types.isEmpty() ? nullptr : lv2Format->createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    // JUCE's LV2 host builds a new instance in prepareToPlay and gives it the old
    // one's port values, so the settings come after it.
    plugin->prepareToPlay (sampleRate, blockSize);

    if (const auto problem = applySettings (*plugin, *peer); ! problem.empty())
    {
        state.SkipWithError (problem.c_str());
        return;
    }

    timeBlocks (state, *plugin, blockSize);
}

template <typename Function, typename... Arguments>
void registerRow (const std::string& row, Function function, Arguments... arguments)
{
    for (int n : blockSizes)
        benchmark::RegisterBenchmark ((row + blockSuffix (n)).c_str(), function, arguments..., n)->UseRealTime();
}
} // namespace

void registerHostedBenchmarks()
{
    if (vst3Bundle.isDirectory())
        for (int mode : hostedModes)
            registerRow (hostedRow (mode), vst3Blocks, mode);
    else
        note ("no built VST3 at " + vst3Bundle.getFullPathName().toStdString() + ": the tolwisp_vst3 rows are skipped");

    lv2Format = std::make_unique<juce::LV2PluginFormat>();

    for (const auto& peer : peers())
    {
        juce::OwnedArray<juce::PluginDescription> types;
        lv2Format->findAllTypesForFile (types, peer.uri);

        if (types.isEmpty())
            note (peer.name + " is not installed (apt-get install " + peer.package + "): the " + peer.row + " rows are skipped");
        else
            registerRow (peer.row, lv2Blocks, &peer);
    }
}

void releaseHostedBenchmarks()
{
    lv2Format.reset();
}
} // namespace tolwisp::bench
