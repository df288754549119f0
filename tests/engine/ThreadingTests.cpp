// The threads a host drives the processor from at once: the audio thread
// processing, a worker restoring states, and the message thread changing
// parameters and saving the state. Run under ThreadSanitizer to prove the
// fields they share free of data races.

#include "EngineTestSupport.h"
#include "FreshUserHome.h"
#include "UserSettings.h"

#include <atomic>
#include <thread>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
/** A saved state of a processor with these switches; each blob names its own
    preset file, so restores really replace the stored path. */
juce::MemoryBlock stateBlob (const Switches& s, const char* presetName)
{
    // The lambda adjusts the source processor before its state is taken, so the threshold and the
    // preset path end up in the blob.
    return stateWithSwitches (s, [presetName] (TolWispAudioProcessor& source)
    {
        setParameter (source, THRESHOLD_ID, -30.0f);
        source.presetSelection.setPresetFile (
            juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (presetName));
    });
}

void restore (TolWispAudioProcessor& p, const juce::MemoryBlock& blob)
{
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}

// NaN and both infinities fail the check, and the scan stops at the first one. A buffer without
// samples counts as finite.
bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

/** Param: whether the side-chain bus is enabled (and the busy state keys from it). */
class ProcessorThreading : public FreshUserHome, public ::testing::WithParamInterface<bool> {};

TEST_P (ProcessorThreading, StateAndParametersFromOtherThreadsWhileAudioRuns)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    const bool sideChainBus = GetParam();

    TolWispAudioProcessor processor;
    if (sideChainBus)
    {
        // Input bus 1 is the side chain. The layout is set before prepare(), so the processor is
        // prepared for the channel count it will be given.
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        ASSERT_TRUE (processor.setBusesLayout (layout));
    }
    prepare (processor, rate, block);

    // The three states differ in their switches, so successive restores make the processor change
    // its mode while audio runs, not just its parameter values.
    Switches busy;
    busy.lookAhead = busy.feedback = true;
    busy.lookAheadMs = 5.0f;
    busy.sideChain = sideChainBus;
    Switches audition;
    audition.audition = true;
    // Built before the threads start and only read afterwards, so the restorer can use them
    // without a lock. The final check relies on index 1 being the busy state.
    const juce::MemoryBlock states[] = { stateBlob ({}, "plain.tvp"), stateBlob (busy, "busy.tvp"),
                                         stateBlob (audition, "audition.tvp") };

    // Main stereo alone, or main stereo followed by the stereo side chain in channels 2 and 3.
    const int channels = sideChainBus ? 4 : 2;
    juce::AudioBuffer<float> input (channels, block);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < block; ++i)
            input.setSample (ch, i, 0.7f * std::sin (0.05f * (float) (i + 17 * ch)));

    // These flags cross threads and are therefore atomic; the audio buffer belongs to the audio
    // thread alone.
    std::atomic<bool> othersDone { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        // Runs until the others are done, but for at least 200 blocks: if they finish after block
        // 50, another 150 still follow.
        for (int blocks = 0; ! othersDone.load() || blocks < 200; ++blocks)
        {
            // processBlock works in place, so the input is copied afresh for each block; otherwise
            // the output would be fed back in.
            buffer.makeCopyOf (input, true);
            processor.processBlock (buffer, midi);
            if (! allFinite (buffer))
                finite = false;
        }
    });

    std::atomic<bool> restoresDone { false };
    std::thread restorer ([&]
    {
        // 150 restores cycle through the three states, 50 times each.
        for (int i = 0; i < 150; ++i)
            restore (processor, states[i % 3]);
        restoresDone = true;
    });

    // This is the message thread: parameters and saves, serving messages now and then.
    juce::Random random (11);
    auto& parameters = processor.getParameters();
    // A plain int is enough, as this thread alone touches it.
    int unreadableSaves = 0;
    for (int i = 0; i < 4000; ++i)
    {
        parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

        // Makes 400 saves in 4000 steps, each of which must parse as our document even when a
        // restore is under way.
        if (i % 10 == 0)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
            if (xml == nullptr || xml->getStringAttribute (PlugNameAtt) != plugNameValue)
                ++unreadableSaves;
        }

        if (i % 50 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    // Waits up to 20000 rounds of about 1 ms, still serving messages so that a restore depending
    // on this thread can go on.
    for (int i = 0; i < 20000 && ! restoresDone.load(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    // Read before the join, since after it the flag would be true however long the restorer took.
    // Both threads are joined before the ASSERT, which returns from the test: destroying a
    // joinable std::thread ends the program.
    const bool restoresFinished = restoresDone.load();
    restorer.join();
    othersDone = true;
    audio.join();
    ASSERT_TRUE (restoresFinished) << "restoring states from another thread did not finish";
    EXPECT_TRUE (finite.load());
    EXPECT_EQ (unreadableSaves, 0);

    // Afterwards the processor is whole: a restore takes full effect and saves back unchanged.
    restore (processor, states[1]);
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    // 20 blocks of 128 are 2560 samples, more than the 1920 of latency, so delayed signal reaches
    // the output too.
    for (int i = 0; i < 20; ++i)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (allFinite (buffer));
    }
    EXPECT_EQ (processor.processMode.load(), modeLookAheadFeedback);
    // 1920 samples are 40 ms at 48 kHz although the state asks for 5 ms of look-ahead: the
    // reported latency does not follow the chosen time.
    EXPECT_EQ (processor.getLatencySamples(), 1920);
    EXPECT_EQ (processor.sideChainKey.load(), sideChainBus ? 1 : 0);

    // This processor has seen no other thread, so it shows what the same blob gives without
    // interference.
    TolWispAudioProcessor reference;
    restore (reference, states[1]);
    const auto& expected = reference.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i]->getValue(), expected[i]->getValue()) << parameters[i]->getName (64);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    const auto expectedXml = juce::AudioProcessor::getXmlFromBinary (states[1].getData(), (int) states[1].getSize());
    ASSERT_NE (savedXml, nullptr);
    // Walks the attributes of the expected root, so an extra attribute in the saved state would go
    // unnoticed. Child elements are not compared here.
    for (int i = 0; i < expectedXml->getNumAttributes(); ++i)
        EXPECT_EQ (savedXml->getStringAttribute (expectedXml->getAttributeName (i)), expectedXml->getAttributeValue (i))
            << expectedXml->getAttributeName (i);
}

INSTANTIATE_TEST_SUITE_P (Buses, ProcessorThreading, ::testing::Values (false, true),
                          [] (const auto& testCase) { return testCase.param ? "SideChainEnabled" : "MainOnly"; });
