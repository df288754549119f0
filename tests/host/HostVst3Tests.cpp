// The built tolWisp_Qor.vst3 loaded through JUCE's own VST3 hosting, the way a
// DAW loads it, checked against the processor built into this test binary.

#include "EngineTestSupport.h"
#include "FactoryPresets.h"
#include "HostedPlugin.h"
#include "HostileDocuments.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The path comes from the build as a macro, so the tests load the bundle that was built with them.
const juce::File bundle { TOLWISP_VST3_BUNDLE };

std::unique_ptr<juce::AudioPluginInstance> loadBundle (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    auto plugin = tolwisp::host::loadVst3 (bundle, sampleRate, blockSize, error);
    // ASSERT macros need a function returning void, so this reports the loader's message with
    // EXPECT and hands back the null. Callers check the pointer again before they use it.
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
    // Look-ahead is off by default, so a fresh instance announces no delay.
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

TEST (HostedVst3, BusesWithTheirNamesAndDefaultStates)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);

    // True asks for input buses and false for output buses. The order matters to the other tests,
    // which address the side chain as input bus 1.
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
    // A host has to enable the side chain itself; until then the plug-in has just its two main
    // input channels.
    EXPECT_FALSE (sideChain->isEnabled());
}

TEST (HostedVst3, FourteenParametersInOrderThenTheWrappersBypass)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    // Constructed in this process without a host and used as the reference, so a difference below
    // comes from the bundle or the wrapper.
    TolWispAudioProcessor own;

    const auto& hosted = plugin->getParameters();
    const auto& expected = own.getParameters();
    ASSERT_EQ (expected.size(), 14);
    // The fifteenth is the bypass that the VST3 wrapper appends. It sits behind our own, so
    // indices 0 to 13 mean the same on both sides.
    ASSERT_EQ (hosted.size(), 15);

    const char* names[] = { "01. Input", "02. Output", "03. Threshold", "04. Ratio", "05. Knee", "06. Attack",
                            "07. Release", "08. Lock time", "09. Diode", "10. SC filter freq.",
                            "11. Feedback compression", "12. Dry/Wet", "13. Master", "14. On/Off" };

    for (int i = 0; i < 14; ++i)
    {
        SCOPED_TRACE (names[i]);
        auto* h = hosted[i];
        auto* e = expected[i];
        EXPECT_EQ (h->getName (64), names[i]);
        EXPECT_EQ (e->getName (64), names[i]);
        // Values cross the VST3 interface as doubles and come back as floats, hence a small
        // tolerance instead of equality.
        EXPECT_NEAR (h->getDefaultValue(), e->getDefaultValue(), 1.0e-6f);
        EXPECT_NEAR (h->getValue(), e->getValue(), 1.0e-6f) << "both start from the same default state";

        // The range ends, the middle and the default as the plug-in itself prints them.
        for (const float v : { 0.0f, 0.5f, 1.0f, e->getDefaultValue() })
            EXPECT_EQ (h->getText (v, 32), e->getText (v, 32)) << "at normalised " << v;
    }

    EXPECT_EQ (hosted[14]->getName (64), "Bypass");
}

//==============================================================================
namespace
{
using tolwisp::test::Switches;

/** A state blob of the processor's defaults with the given switches and a threshold that makes it
    work, then the given parameter values. */
juce::MemoryBlock stateWith (const Switches& s, std::initializer_list<std::pair<const char*, float>> values = {})
{
    // Capturing the initializer_list copies the view and not its elements. They live until the end
    // of the caller's full expression, so the callback must run before stateWithSwitches returns.
    return tolwisp::test::stateWithSwitches (s, [values] (TolWispAudioProcessor& source)
    {
        // Set before the given values, so a caller can override it: the bypass timing test passes
        // a threshold of 0 dB and gets that instead of -30.
        tolwisp::test::setParameter (source, tolwisp::THRESHOLD_ID, -30.0f);
        for (const auto& [id, value] : values)
            tolwisp::test::setParameter (source, id, value);
    });
}

juce::AudioBuffer<float> signal (int channels, int length, double sampleRate, float scale = 1.0f)
{
    juce::AudioBuffer<float> b (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            // A burst starts every 0.3 s and has decayed to exp(-6), about 0.0025, when the next
            // one comes. Channels differ by 0.05 s in time and 50 Hz in pitch, so swapped or mixed
            // channels show. Including the steady 97 Hz tone, the peak stays within 0.9 times
            // scale.
            const double t = i / sampleRate;
            const double hit = std::exp (-20.0 * std::fmod (t + 0.05 * ch, 0.3));
            b.setSample (ch, i, scale * (float) (0.8 * hit * std::sin (6.283185 * (300.0 + 50 * ch) * t)
                                                 + 0.1 * std::sin (6.283185 * 97.0 * t)));
        }
    return b;
}

/** Runs `input` (main channels, then side-chain channels) through a processor block by block. */
juce::AudioBuffer<float> run (juce::AudioProcessor& p, const juce::AudioBuffer<float>& input, int blockSize)
{
    // JUCE passes input and output in one buffer, which must have room for the larger of the two
    // channel counts. Side-chain channels count as inputs.
    const int channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
    juce::AudioBuffer<float> out (channels, input.getNumSamples());
    out.clear();
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < input.getNumSamples(); pos += blockSize)
    {
        // The last block may be shorter: 24000 samples in blocks of 256 give 93 full blocks and
        // one of 192.
        const int n = juce::jmin (blockSize, input.getNumSamples() - pos);
        // The last argument keeps the allocated memory, so shrinking for a short last block does
        // not reallocate.
        block.setSize (channels, n, false, false, true);
        // Channels the input does not supply stay silent instead of carrying over the output of
        // the previous block.
        block.clear();
        for (int ch = 0; ch < juce::jmin (channels, input.getNumChannels()); ++ch)
            block.copyFrom (ch, 0, input, ch, pos, n);
        p.processBlock (block, midi);
        // Copies the side-chain channels too, whatever the processor left in them, so callers
        // compare just the main ones.
        for (int ch = 0; ch < channels; ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);
    }
    return out;
}

/** Lets the host side see what the plug-in announced (latency changes arrive as messages). */
void serviceMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

/** Gives a processor our state blob: directly, or through the VST3 host's own state format. */
void applyState (juce::AudioProcessor& p, const juce::MemoryBlock& state)
{
    // The type decides the path: a hosted instance expects the host's state format around our
    // blob, while the processor takes the blob as it is.
    if (auto* hosted = dynamic_cast<juce::AudioPluginInstance*> (&p))
        tolwisp::host::setPluginState (*hosted, state);
    else
        p.setStateInformation (state.getData(), (int) state.getSize());
}

std::unique_ptr<juce::XmlElement> ownStateOf (juce::AudioPluginInstance& p)
{
    // Takes our own blob out of the host's format again, so the XML can be compared by attribute.
    // The result is null if the blob is not one of JUCE's binary XML blocks.
    const auto blob = tolwisp::host::getPluginState (p);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

void setSideChain (juce::AudioProcessor& p, const juce::AudioChannelSet& set)
{
    auto layout = p.getBusesLayout();
    layout.inputBuses.getReference (1) = set;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE (p.setBusesLayout (layout));
}

void expectIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels)
{
    // Exact equality, stopping at the first difference. The length is taken from a, so b must be
    // at least as long.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

float peakDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int ch)
{
    float d = 0.0f;
    // The length comes from a here as well; b must not be shorter.
    for (int i = 0; i < a.getNumSamples(); ++i)
        d = juce::jmax (d, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return d;
}
} // namespace

struct ModeCase
{
    const char* name;
    Switches switches;
    int expectedMode;
};

class HostedVst3Modes : public ::testing::TestWithParam<ModeCase> {};

TEST_P (HostedVst3Modes, ProcessesExactlyAsTheProcessorItself)
{
    const auto& c = GetParam();
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    auto plugin = loadBundle (rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    TolWispAudioProcessor own;
    // prepareToPlay does not store the rate and block size in the base class, so they are set here
    // first. The hosted instance was given them when it was loaded.
    own.setRateAndBufferSizeDetails (rate, blockSize);

    const auto state = stateWith (c.switches);
    // Both get the same calls in the same order, so their internal states match before the first
    // sample. The casts give the list a single element type.
    for (juce::AudioProcessor* p : { (juce::AudioProcessor*) plugin.get(), (juce::AudioProcessor*) &own })
    {
        p->prepareToPlay (rate, blockSize);
        applyState (*p, state);
    }
    // Checked before a block is processed, so the mode has to follow from setting the state alone.
    EXPECT_EQ (own.processMode.load(), c.expectedMode);

    const auto input = signal (2, 48000, rate);
    const auto viaHost = run (*plugin, input, blockSize);
    const auto viaOwn = run (own, input, blockSize);
    expectIdentical (viaHost, viaOwn, 2);
    // Identical outputs would also result if both passed the signal through untouched; this rules
    // that out.
    EXPECT_GT (peakDifference (viaOwn, input, 0), 0.01f) << "the mode should change the signal";
}

// The first three switches are feedback, audition and look-ahead, and the fifth value is the
// look-ahead time in ms. Look-ahead adds 6 to the mode: 0, 1 and 2 become 6, 7 and 8.
INSTANTIATE_TEST_SUITE_P (EveryMode, HostedVst3Modes,
    ::testing::Values (ModeCase { "plain", {}, 0 },
                       ModeCase { "feedback", { true, false, false, false }, 1 },
                       ModeCase { "audition", { false, true, false, false }, 2 },
                       ModeCase { "lookAhead", { false, false, true, false, 5.0f }, 6 },
                       ModeCase { "lookAheadFeedback", { true, false, true, false, 5.0f }, 7 },
                       ModeCase { "lookAheadAudition", { false, true, true, false, 5.0f }, 8 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (HostedVst3, LatencyFollowsLookAhead)
{
    // Both expected values are 40 ms: 44100 * 0.04 = 1764 and 48000 * 0.04 = 1920.
    for (const auto& [rate, expected] : { std::pair { 44100.0, 1764 }, std::pair { 48000.0, 1920 } })
    {
        SCOPED_TRACE (rate);
        auto plugin = loadBundle (rate, 512);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 512);

        Switches on;
        on.lookAhead = true;
        const auto withLookAhead = stateWith (on);
        applyState (*plugin, withLookAhead);
        // The new latency reaches the host side as a message, so reading it without serving
        // messages first could still give the old value.
        serviceMessages();
        EXPECT_EQ (plugin->getLatencySamples(), expected);

        // Back to the defaults on the same instance, which shows that the latency is withdrawn
        // again and not just announced once.
        const auto without = stateWith ({});
        applyState (*plugin, without);
        serviceMessages();
        EXPECT_EQ (plugin->getLatencySamples(), 0);
    }
}

//==============================================================================
// The host's bypass (the wrapper's "Bypass" parameter, as a DAW switches it).
namespace
{
/** Runs `input` through the hosted plug-in block by block, bypassed in the blocks `bypassed` picks. */
juce::AudioBuffer<float> runBypassing (juce::AudioPluginInstance& p, const juce::AudioBuffer<float>& input, int blockSize,
                                       const std::function<bool (int block)>& bypassed)
{
    // A missing bypass parameter is reported once here and then skipped in the loop, so the run
    // still returns a buffer.
    auto* bypass = p.getBypassParameter();
    EXPECT_NE (bypass, nullptr);
    juce::AudioBuffer<float> out (input.getNumChannels(), input.getNumSamples());
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
    juce::MidiBuffer midi;

    for (int pos = 0, b = 0; pos < input.getNumSamples(); pos += blockSize, ++b)
    {
        const int n = juce::jmin (blockSize, input.getNumSamples() - pos);
        block.setSize (input.getNumChannels(), n, false, false, true);
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, input, ch, pos, n);
        // Set before the block is processed, so the choice for block b applies from that block's
        // first sample.
        if (bypass != nullptr)
            bypass->setValueNotifyingHost (bypassed (b) ? 1.0f : 0.0f);
        p.processBlock (block, midi);
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);
    }
    return out;
}

/** A loaded, prepared instance with the given state and the latency it reports. */
std::unique_ptr<juce::AudioPluginInstance> preparedWith (const juce::MemoryBlock& state, double rate, int blockSize)
{
    auto plugin = loadBundle (rate, blockSize);
    if (plugin != nullptr)
    {
        // Prepared first, then given the state, then served with messages; after that the latency
        // can be read straight away.
        plugin->prepareToPlay (rate, blockSize);
        applyState (*plugin, state);
        serviceMessages();
    }
    return plugin;
}

int peakPosition (const juce::AudioBuffer<float>& b, int ch)
{
    const auto* data = b.getReadPointer (ch);
    // Compares magnitudes, so a negative peak counts too. Among equal peaks the first wins, and a
    // silent channel gives 0.
    return (int) (std::max_element (data, data + b.getNumSamples(), [] (float x, float y) { return std::abs (x) < std::abs (y); }) - data);
}
} // namespace

TEST (HostedVst3Bypass, AnImpulseComesOutAtTheSamePositionBypassedOrNot)
{
    constexpr double rate = 48000.0;
    // The impulse lies in block 6, 120 samples after its start, so it does not sit on a block
    // boundary. It is due at 3000 + 1920 = 4920, well within the 12000 samples.
    constexpr int blockSize = 480, latency = 1920, at = 3000;
    Switches s;
    s.lookAhead = true;
    s.lookAheadMs = 5.0f;
    const auto state = stateWith (s);
    juce::AudioBuffer<float> impulse (2, 12000);
    impulse.clear();
    for (int ch = 0; ch < 2; ++ch)
        impulse.setSample (ch, at, 0.5f);

    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "processed");
        auto plugin = preparedWith (state, rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        ASSERT_EQ (plugin->getLatencySamples(), latency);

        const auto out = runBypassing (*plugin, impulse, blockSize, [bypassed] (int) { return bypassed; });
        // Processing may change the height of the impulse, so only the place of the peak is
        // compared in both runs.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (peakPosition (out, ch), at + latency);
        if (bypassed)
        {
            // Bypassed, the output must be a pure delay: 0.5 at sample 4920 and exact zeros
            // elsewhere.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < out.getNumSamples(); ++i)
                    ASSERT_EQ (out.getSample (ch, i), i == at + latency ? 0.5f : 0.0f) << "channel " << ch << " sample " << i;
        }

        // Gives a latency change caused by the bypass the time to arrive before checking that
        // there was none.
        serviceMessages();
        EXPECT_EQ (plugin->getLatencySamples(), latency) << "bypass leaves the reported latency alone";
    }
}

TEST (HostedVst3Bypass, TogglingMidStreamKeepsTheTiming)
{
    // A transparent compressor (threshold 0 dB, a quiet programme) shows the timing alone:
    // processed or bypassed, every sample is the input of one latency earlier.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480, latency = 1920;
    Switches s;
    s.lookAhead = true;
    s.lookAheadMs = 10.0f;
    // The given threshold replaces the -30 dB that stateWith sets first. With a scale of 0.25 the
    // programme peaks at 0.225 or less, about -13 dB, so it stays below 0 dB.
    auto plugin = preparedWith (stateWith (s, { { tolwisp::THRESHOLD_ID, 0.0f } }), rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getLatencySamples(), latency);

    // These are 100 blocks. Up to block 59 the bypass changes every 1440 samples, less than the
    // latency of 1920. Blocks 60 to 79 are bypassed in one stretch and the last 20 are processed.
    const auto input = signal (2, 48000, rate, 0.25f);
    // Bypass switches every three blocks, quicker than the latency, and once for longer.
    const auto out = runBypassing (*plugin, input, blockSize, [] (int b) { return b < 60 ? (b / 3) % 2 == 1 : b < 80; });

    for (int ch = 0; ch < 2; ++ch)
    {
        // One latency has to pass before the first input sample comes out, so the output starts
        // with exact silence.
        for (int i = 0; i < latency; ++i)
            ASSERT_EQ (out.getSample (ch, i), 0.0f) << "channel " << ch << " sample " << i;
        // Allows 1.0e-6 because processed stretches pass through the compressor's arithmetic,
        // unlike the exact comparison for the bypassed impulse.
        for (int i = latency; i < out.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (ch, i), input.getSample (ch, i - latency), 1.0e-6f) << "channel " << ch << " sample " << i;
    }
    serviceMessages();
    EXPECT_EQ (plugin->getLatencySamples(), latency);
}

TEST (HostedVst3Bypass, WithoutLookAheadBypassIsBitExact)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    auto plugin = preparedWith (stateWith ({}), rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getLatencySamples(), 0);

    const auto input = signal (2, 48000, rate);
    // Switches every five blocks: 0 to 4 are processed, 5 to 9 bypassed, and so on. The check
    // below uses the same function, so the two cannot disagree.
    const auto bypassedBlock = [] (int b) { return (b / 5) % 2 == 1; };
    const auto out = runBypassing (*plugin, input, blockSize, bypassedBlock);

    float processedChange = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            // Dividing by the block size finds the block a sample was in: sample 2400 is the first
            // of block 5 and must already equal the input, which leaves no room for a fade.
            if (bypassedBlock (i / blockSize))
                ASSERT_EQ (out.getSample (ch, i), input.getSample (ch, i)) << "channel " << ch << " sample " << i;
            else
                processedChange = juce::jmax (processedChange, std::abs (out.getSample (ch, i) - input.getSample (ch, i)));
        }
    EXPECT_GT (processedChange, 0.01f) << "the blocks in between should be compressed";
}

//==============================================================================
// Sessions a DAW may open: a foreign default preset, very low and very high rates.
TEST (HostedVst3, ForeignDefaultPresetStillLetsHostStatesRestore)
{
    // Written before loading, because the plug-in reads the default preset when it is
    // instantiated.
    const auto defaultPreset = tolwisp::userDefaultPresetFile();
    ASSERT_TRUE (defaultPreset.create().wasOk());
    ASSERT_TRUE (defaultPreset.replaceWithText ("<ForeignRoot PlugNameAtt=\"tolWispQor\">"
                                                "<PARAM id=\"KNEE_ID\" value=\"1.5\"/></ForeignRoot>"));
    auto plugin = loadBundle();
    // Removed before the plug-in is checked, so a failed load does not leave the file behind for
    // later tests. The reference processor below is then constructed without it.
    ASSERT_TRUE (defaultPreset.deleteFile());
    ASSERT_NE (plugin, nullptr);

    TolWispAudioProcessor own;
    // Hosted parameters show normalised values, so the expected ones are converted with the ranges
    // of the processor in this binary.
    const auto normalised = [&own] (const char* id, float value) { return own.parameters.getParameterRange (id).convertTo0to1 (value); };
    const auto& params = plugin->getParameters();
    // Index 4 is the knee and index 2 the threshold, in the order that the parameter test
    // establishes.
    EXPECT_NEAR (params[4]->getValue(), normalised (tolwisp::KNEE_ID, 1.5f), 1.0e-6f) << "the default preset's value";

    applyState (*plugin, stateWith ({}, { { tolwisp::KNEE_ID, 0.25f } }));
    // The state's -30 dB and the new knee must both arrive, so the unusual root element of the
    // default preset must not hinder a later restore.
    EXPECT_NEAR (params[2]->getValue(), normalised (tolwisp::THRESHOLD_ID, -30.0f), 1.0e-6f);
    EXPECT_NEAR (params[4]->getValue(), normalised (tolwisp::KNEE_ID, 0.25f), 1.0e-6f);
}

TEST (HostedVst3, DocumentsThatDeclareEntitiesAreRefusedByEveryReader)
{
    using namespace tolwisp::test;
    const juce::String stateCarrier = "<SavedParams PlugNameAtt=\"tolWispQor\" zoomID=\"ENTITY\">"
                                      "<PARAM id=\"THRESHOLD_ID\" value=\"-50.0\"/></SavedParams>";
    const juce::String settingsCarrier = "<tolWispPreferencesTag plugin_size=\"5\" presets_exist=\"1\" preset_dir_path=\"ENTITY\"/>";
    const juce::File factoryFolder (tolwisp::defaultPresetFolderPath());
    const auto defaultPreset = tolwisp::userDefaultPresetFile();
    TolWispAudioProcessor builtIn;   // constructed without a default preset file

    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);

        // At instantiation: the default preset reads as the built-in one, the
        // settings as never installed, so the factory presets are installed again.
        factoryFolder.deleteRecursively();
        ASSERT_TRUE (tolwisp::settingsFile().replaceWithText (hostileText (hostile, settingsCarrier)));
        ASSERT_TRUE (defaultPreset.replaceWithText (hostileText (hostile, stateCarrier)));
        auto plugin = loadBundle();
        // Deleted right after loading, so that the host state part below depends on the state
        // alone.
        ASSERT_TRUE (defaultPreset.deleteFile());
        ASSERT_NE (plugin, nullptr);
        // Compares with the processor constructed before the loop; the -50 dB in the refused
        // preset must not show up.
        EXPECT_EQ (plugin->getParameters()[2]->getValue(), builtIn.getParameters()[2]->getValue());
        EXPECT_TRUE (tolwisp::factoryPresetFile (factoryFolder.getFullPathName(), tolwisp::factoryPresets[0]).existsAsFile());
        EXPECT_NE (tolwisp::parseDocumentFile (tolwisp::settingsFile()), nullptr) << "written anew";

        // As a host state: nothing changes.
        applyState (*plugin, stateWith ({}));
        // A known state is applied first and read back through the host, so both sides of the
        // comparison went the same way.
        const auto before = tolwisp::host::getPluginState (*plugin);
        tolwisp::host::setPluginState (*plugin, hostBlobOf (hostileText (hostile, stateCarrier)));
        EXPECT_EQ (tolwisp::host::getPluginState (*plugin), before);
    }
}

namespace
{
/** A steady tone for a whole number of its cycles. */
juce::AudioBuffer<float> tone (float hz, double rate, double seconds, float amplitude)
{
    // The caller picks a duration that holds whole cycles: 440 Hz for 1 s gives 440 and 1000 Hz
    // for 0.9 s gives 900.
    juce::AudioBuffer<float> b (2, (int) std::lround (rate * seconds));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));
    return b;
}

// Silence gives -200 dB instead of minus infinity, so differences between levels remain finite.
float decibels (float gain) { return juce::Decibels::gainToDecibels (gain, -200.0f); }
} // namespace

TEST (HostedVst3, SideChainFilterAtOrAboveNyquistAt8kHzLetsNoMoreKeyThrough)
{
    // A 440 Hz tone under a -30 dB threshold: a filter setting above the 4 kHz
    // Nyquist frequency cuts the key at least as much as one just below it.
    constexpr double rate = 8000.0;
    constexpr int blockSize = 256;
    const auto input = tone (440.0f, rate, 1.0, 0.9f);
    // Filled in loop order: index 0 belongs to 3999 Hz and index 1 to 15000 Hz.
    float peaks[2] {};
    int k = 0;

    for (const float setting : { 3999.0f, 15000.0f })
    {
        SCOPED_TRACE (setting);
        auto plugin = loadBundle (rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        applyState (*plugin, stateWith ({}, { { tolwisp::FILTER_FREQ_ID, setting } }));
        // Prepared after the state is set, so the filter frequency is already in place when the
        // processor prepares for 8 kHz.
        plugin->prepareToPlay (rate, blockSize);
        const auto out = run (*plugin, input, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (std::isfinite (out.getMagnitude (ch, 0, out.getNumSamples())));
        // Measures the last quarter of the second, samples 6000 to 7999, when the compressor has
        // had 0.75 s to settle.
        peaks[k++] = decibels (out.getMagnitude (0, 6000, 2000));
    }

    // The input peaks at 0.9, about -0.9 dB, so this allows roughly 2 dB of gain reduction.
    EXPECT_GT (peaks[0], -3.0f) << "the key is mostly cut below Nyquist";
    // Less key means less compression and so a higher output; the second setting may fall short of
    // the first by no more than 0.1 dB.
    EXPECT_GE (peaks[1], peaks[0] - 0.1f);
}

TEST (HostedVst3, SteadySineKeepsItsLevelIn768kHzSessions)
{
    // The session's state is set before the host starts it, so the filter that
    // prepareToPlay switches on at 15 Hz keys the compressor.
    constexpr double rate = 768000.0;
    constexpr int blockSize = 512;
    auto plugin = loadBundle (rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    applyState (*plugin, stateWith ({}));
    plugin->prepareToPlay (rate, blockSize);

    const auto out = run (*plugin, tone (1000.0f, rate, 0.9, 0.5f), blockSize);
    // 0.02 s are 15360 samples, or 20 whole cycles of 1 kHz at 768 samples each, so the RMS level
    // does not depend on where a window starts.
    const int window = (int) (rate * 0.02);
    const float settled = decibels (out.getRMSLevel (0, (int) (rate * 0.4), window));
    // The input's RMS level is 0.5 / sqrt (2), about -9 dB, so the settled level has to be below
    // -12 dB.
    EXPECT_LT (settled, decibels (0.5f / std::sqrt (2.0f)) - 3.0f) << "the tone should be compressed";
    // Steps through the 25 windows between 0.4 s and 0.9 s and compares each with the first, so a
    // slow drift is found as well as a jump.
    for (int start = (int) (rate * 0.4); start + window <= out.getNumSamples(); start += window)
        EXPECT_NEAR (decibels (out.getRMSLevel (0, start, window)), settled, 0.05f) << "at " << start / rate << " s";
}

TEST (HostedVst3, StateRoundTripsBetweenTwoInstances)
{
    auto first = loadBundle();
    auto second = loadBundle();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    juce::Random random (7);
    auto& params = first->getParameters();
    // The state applied below replaces these values; they make sure it does not meet an instance
    // that is still at its defaults.
    for (int i = 0; i < 14; ++i)
        params[i]->setValueNotifyingHost (random.nextFloat());

    Switches s;
    s.lookAhead = s.sideChain = true;
    s.lookAheadMs = 7.5f;
    auto state = stateWith (s);
    // Values set through the host parameters ride on top of the switches.
    applyState (*first, state);
    // A second set of random values, different from the defaults and from the state, so the second
    // instance can get them only through the saved state.
    for (int i = 0; i < 14; ++i)
        params[i]->setValueNotifyingHost (random.nextFloat());

    juce::MemoryBlock saved;
    // Saved and restored in the host's own format, as a session would do it, without unwrapping
    // our blob in between.
    first->getStateInformation (saved);
    second->setStateInformation (saved.getData(), (int) saved.getSize());

    // Compares the printed values, so what a user reads must match; the normalised floats may
    // differ in their last digits. Index 14, the wrapper's bypass, is left out.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (second->getParameters()[i]->getText (second->getParameters()[i]->getValue(), 32),
                   params[i]->getText (params[i]->getValue(), 32)) << params[i]->getName (64);

    juce::MemoryBlock again;
    second->getStateInformation (again);
    // Look-ahead, side chain and audition are not among the host parameters, so they are read from
    // our own XML instead.
    const auto a = ownStateOf (*first);
    const auto b = ownStateOf (*second);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    for (const char* key : { tolwisp::AHE_ON_OFF_ID, tolwisp::AHE_ID, tolwisp::SIDECHAIN_SET_ID, tolwisp::AUDITION_ID,
                             tolwisp::INP_SLIDER_ID })
        EXPECT_EQ (a->getStringAttribute (key), b->getStringAttribute (key)) << key;
    // A missing attribute reads as an empty string on both sides and would compare equal, so one
    // key is checked for its value.
    EXPECT_EQ (a->getStringAttribute (tolwisp::AHE_ON_OFF_ID), "1");
}

TEST (HostedVst3, SideChainKeysTheDetectorInStereoAndMono)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    Switches keyed;
    keyed.sideChain = true;
    const auto state = stateWith (keyed);

    for (const auto& set : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (set.getDescription());
        auto plugin = loadBundle (rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        TolWispAudioProcessor own;
        // The layout is chosen before prepareToPlay on both, so they are prepared for the same
        // number of key channels.
        setSideChain (*plugin, set);
        setSideChain (own, set);
        own.setRateAndBufferSizeDetails (rate, blockSize);

        for (juce::AudioProcessor* p : { (juce::AudioProcessor*) plugin.get(), (juce::AudioProcessor*) &own })
        {
            p->prepareToPlay (rate, blockSize);
            applyState (*p, state);
        }

        // A quiet programme keyed by loud hits on the side chain.
        const int keyChannels = set.size();
        // Main channels first, then the key, as run() expects them: three channels with a mono
        // side chain and four with a stereo one.
        juce::AudioBuffer<float> input (2 + keyChannels, 24000);
        const auto programme = signal (2, 24000, rate, 0.05f);
        const auto hits = signal (keyChannels, 24000, rate, 1.0f);
        for (int ch = 0; ch < 2; ++ch)
            input.copyFrom (ch, 0, programme, ch, 0, 24000);
        for (int ch = 0; ch < keyChannels; ++ch)
            input.copyFrom (2 + ch, 0, hits, ch, 0, 24000);

        const auto viaHost = run (*plugin, input, blockSize);
        const auto viaOwn = run (own, input, blockSize);
        // The key's channels are left out, since only the first two are output. The level check
        // below uses the second half of the signal, samples 12000 to 23999, after the compressor
        // has had 0.25 s.
        expectIdentical (viaHost, viaOwn, 2);

        // The programme alone would pass almost untouched; keyed, it is pulled down.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_LT (viaOwn.getMagnitude (ch, 12000, 12000), programme.getMagnitude (ch, 12000, 12000) * 0.7f);
    }
}

TEST (HostedVst3, AcceptsMatchingMonoOrStereoAndRefusesTheRest)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto disabled = juce::AudioChannelSet::disabled();

    struct Case { juce::AudioChannelSet in, side, out; bool supported; };
    // The main input and output must match and be mono or stereo. The side chain may be off, mono
    // or stereo independently of them, so a mono main with a stereo key is accepted.
    const Case cases[] = {
        { mono, disabled, mono, true },     { stereo, disabled, stereo, true },
        { mono, mono, mono, true },         { mono, stereo, mono, true },
        { stereo, mono, stereo, true },     { stereo, stereo, stereo, true },
        { mono, disabled, stereo, false },  { stereo, disabled, mono, false },
        { juce::AudioChannelSet::create5point1(), disabled, juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        // Just asks whether the layout would do and does not apply it, so the cases do not affect
        // one another.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in, c.side);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " + " << c.side.getDescription() << " -> " << c.out.getDescription();
    }
}

//==============================================================================
// What plug-in validators check.
namespace
{
bool allFiniteAndNormal (const juce::AudioBuffer<float>& b, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const float v = b.getSample (ch, i);
            // Subnormal numbers are finite but can slow arithmetic down a great deal, so they
            // count as failures here. Exact zero is allowed.
            if (! std::isfinite (v) || (v != 0.0f && std::fpclassify (v) == FP_SUBNORMAL))
                return false;
        }
    return true;
}
} // namespace

TEST (HostedVst3Validation, EveryRateBlockSizeAndBusCombination)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto disabled = juce::AudioChannelSet::disabled();

    // One instance goes through all 2 * 3 * 6 * 3 = 108 combinations, so leftovers from one
    // setting would show up in the next.
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);

    for (const auto& main : { mono, stereo })
        for (const auto& side : { disabled, mono, stereo })
            for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
                for (const int blockSize : { 1, 64, 4096 })
                {
                    SCOPED_TRACE (main.getDescription() + " + " + side.getDescription() + " @ " + juce::String (rate)
                                  + " / " + juce::String (blockSize));
                    juce::AudioProcessor::BusesLayout layout;
                    layout.inputBuses.add (main, side);
                    layout.outputBuses.add (main);
                    // Released first, because a bus layout must not change while the plug-in is
                    // prepared. The rate and block size are set before it is prepared again.
                    plugin->releaseResources();
                    ASSERT_TRUE (plugin->setBusesLayout (layout));
                    plugin->setRateAndBufferSizeDetails (rate, blockSize);
                    plugin->prepareToPlay (rate, blockSize);

                    const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
                    // Blocks of one sample get 256 samples, so 256 calls; the other sizes get two
                    // full blocks, 128 or 8192 samples.
                    const auto input = signal (channels, blockSize == 1 ? 256 : 2 * blockSize, rate);
                    const auto out = run (*plugin, input, blockSize);
                    EXPECT_TRUE (allFiniteAndNormal (out, main.size()));

                }
}

TEST (HostedVst3Validation, RandomAutomationEvery32SamplesStaysFinite)
{
    constexpr double rate = 48000.0;
    auto plugin = loadBundle (rate, 32);
    ASSERT_NE (plugin, nullptr);

    // Both passes use the same instance, so the second one also switches look-ahead on after a
    // long run without it.
    for (const bool lookAhead : { false, true })
    {
        Switches s;
        s.lookAhead = lookAhead;
        s.lookAheadMs = 10.0f;
        const auto state = stateWith (s);
        plugin->prepareToPlay (rate, 32);
        applyState (*plugin, state);

        // Fixed seeds make a failure repeatable, and each pass gets its own sequence.
        juce::Random random (lookAhead ? 11 : 3);
        juce::AudioBuffer<float> block (2, 32);
        juce::MidiBuffer midi;
        auto& params = plugin->getParameters();
        const auto input = signal (2, 32 * 3000, rate);

        for (int b = 0; b < 3000; ++b)
        {
            // Changes our 14 parameters before each block, 1500 times a second, and leaves the
            // wrapper's bypass at index 14 alone, so the processing itself is exercised.
            for (int i = 0; i < 14; ++i)
                params[i]->setValueNotifyingHost (random.nextFloat());
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, b * 32, 32);
            plugin->processBlock (block, midi);
            // Stops at the first bad block and names it; with the fixed seed the same values lead
            // there again.
            ASSERT_TRUE (allFiniteAndNormal (block, 2)) << "block " << b;
        }
    }
}

TEST (HostedVst3Validation, StateAndParametersFromOtherThreadsWhileAudioRuns)
{
    constexpr double rate = 48000.0;
    auto plugin = loadBundle (rate, 128);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, 128);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 128);
        juce::MidiBuffer midi;
        const auto input = signal (2, 128, rate);
        while (! stop.load())
        {
            // Refilled for each block, as processBlock overwrites it with its output.
            block.makeCopyOf (input);
            plugin->processBlock (block, midi);
            if (! allFiniteAndNormal (block, 2))
                finite = false;
        }
    });

    Switches a, b;
    b.lookAhead = b.feedback = true;
    // Both blobs are finished before the state thread starts and are only read there.
    const auto stateA = stateWith (a);
    const auto stateB = stateWith (b);
    std::atomic<bool> stateDone { false };
    std::thread stateThread ([&]
    {
        for (int i = 0; i < 50; ++i)
        {
            // Alternates between the two, 25 times each, so look-ahead and feedback go on and off
            // while audio runs.
            const auto& s = (i % 2 == 0) ? stateA : stateB;
            applyState (*plugin, s);
        }
        stateDone = true;
    });

    // This is the message thread: keep it serving while the other threads run.
    juce::Random random (5);
    for (int i = 0; i < 2000; ++i)
    {
        // Picks among our 14 parameters, so the bypass stays off and the audio thread keeps
        // processing.
        plugin->getParameters()[random.nextInt (14)]->setValueNotifyingHost (random.nextFloat());
        if (i % 50 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // Serves messages in rounds of about 5 ms and stops early once the state thread is done.
    for (int i = 0; i < 20000 && ! stateDone.load(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    ASSERT_TRUE (stateDone.load()) << "setting the state from another thread did not finish";
    stateThread.join();
    stop = true;
    audio.join();
    EXPECT_TRUE (finite.load());
}

TEST (HostedVst3Validation, BlocksLargerThanPreparedAreSafeInTheProcessor)
{
    // JUCE's VST3 layers trust the host's maximum block size, so this is checked
    // on the processor itself: it keeps no buffer sized by the block.
    for (const bool lookAhead : { false, true })
    {
        TolWispAudioProcessor own;
        // Prepared for 64 samples but fed blocks of 4096, 64 times as many.
        own.setRateAndBufferSizeDetails (48000.0, 64);
        own.prepareToPlay (48000.0, 64);
        own.setLookAhead (lookAhead);
        // Three blocks, so what an oversized block leaves behind is used by the ones after it.
        const auto input = signal (2, 4096 * 3, 48000.0);
        const auto out = run (own, input, 4096);
        EXPECT_TRUE (allFiniteAndNormal (out, 2));
    }
}

TEST (HostedVst3, OwnEditorOpensAndRendersInTheHost)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    // The size of a new editor with default settings, seen through the host's wrapper.
    EXPECT_EQ (editor->getWidth(), 710);
    EXPECT_EQ (editor->getHeight(), 421);
    // The plug-in's view lives in a native child window here, so the snapshot only
    // proves that painting through the host's wrapper does not fail.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getWidth(), 710);
    // The processor must be told before the editor goes, because JUCE expects it to have dropped
    // its pointer by the time the editor's destructor runs.
    plugin->editorBeingDeleted (editor.get());
    editor.reset();
}
