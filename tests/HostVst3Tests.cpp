// The built tolWisp_Qor.vst3 loaded through JUCE's own VST3 hosting, the way a
// DAW loads it, checked against the processor built into this test binary.

#include "HostedPlugin.h"
#include "TolWispAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Loads the plug-in bundle named by a build-time definition and checks what a host can query: its
// description, its buses and its parameters. Every test loads its own instance through loadBundle,
// so none depends on the state or order of another. Expected values are literals, except for
// parameter defaults and value texts, which come from a processor constructed in the test itself.
const juce::File bundle { TOLWISP_VST3_BUNDLE };

// Reports a failed load with the loader's message and still returns the null pointer, because
// gtest's ASSERT macros cannot be used in a function that returns a value. Callers therefore
// assert on the result before using it.
std::unique_ptr<juce::AudioPluginInstance> loadBundle (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    auto plugin = tolwisp::host::loadVst3 (bundle, sampleRate, blockSize, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
} // namespace

TEST (HostedVst3, IdentityAsAHostSeesIt)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    const auto d = plugin->getPluginDescription();

    EXPECT_EQ (d.name, "tolWisp_Qor");
    EXPECT_EQ (d.manufacturerName, "Tolvark");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, "Fx|Distortion|Dynamics|Mastering");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

TEST (HostedVst3, BusesWithTheirNamesAndDefaultStates)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);

    // The counts are asserted first because the bus pointers fetched below are dereferenced
    // without a check.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);

    const auto* input = plugin->getBus (true, 0);
    const auto* sideChain = plugin->getBus (true, 1);
    const auto* output = plugin->getBus (false, 0);

    EXPECT_EQ (input->getName(), "Input");
    EXPECT_TRUE (input->isEnabled());
    EXPECT_EQ (input->getCurrentLayout(), juce::AudioChannelSet::stereo());

    EXPECT_EQ (output->getName(), "Output");
    EXPECT_TRUE (output->isEnabled());
    EXPECT_EQ (output->getCurrentLayout(), juce::AudioChannelSet::stereo());

    EXPECT_EQ (sideChain->getName(), "Sidechain");
    // The side-chain bus exists from the start but stays off until a host enables it.
    EXPECT_FALSE (sideChain->isEnabled());
}

TEST (HostedVst3, FourteenParametersInOrderThenTheWrappersBypass)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    TolWispAudioProcessor own;

    const auto& hosted = plugin->getParameters();
    const auto& expected = own.getParameters();
    // Both sizes must hold before the loop indexes 0 to 13 in each list and the last check reads
    // hosted[14].
    ASSERT_EQ (expected.size(), 14);
    ASSERT_EQ (hosted.size(), 15);

    const char* names[] = { "01. Input", "02. Output", "03. Threshold", "04. Ratio", "05. Knee", "06. Attack",
                            "07. Release", "08. Lock time", "09. Diode", "10. SC filter freq.",
                            "11. Feedback compression", "12. Dry/Wet", "13. Master", "14. On/Off" };

    for (int i = 0; i < 14; ++i)
    {
        // Adds the parameter's name to any failure below, which would otherwise not show which
        // pass of the loop it came from.
        SCOPED_TRACE (names[i]);
        auto* h = hosted[i];
        auto* e = expected[i];
        EXPECT_EQ (h->getName (64), names[i]);
        EXPECT_EQ (e->getName (64), names[i]);
        EXPECT_NEAR (h->getDefaultValue(), e->getDefaultValue(), 1.0e-6f);
        // A freshly loaded instance must also start at its defaults, not merely report them.
        EXPECT_NEAR (h->getValue(), e->getDefaultValue(), 1.0e-6f);

        // The range ends, the middle and the default as the plug-in itself prints them.
        for (const float v : { 0.0f, 0.5f, 1.0f, e->getDefaultValue() })
            EXPECT_EQ (h->getText (v, 32), e->getText (v, 32)) << "at normalised " << v;
    }

    // The extra parameter has no counterpart in the processor's own list, so only its name and its
    // place after the fourteen are checked.
    EXPECT_EQ (hosted[14]->getName (64), "Bypass");
}
