#pragma once

// Shared set-up for the engine tests: a prepared processor, signals, and a way
// to push a whole signal through it block by block.

#include "SampleKernels.h"
#include "TolWispAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace tolwisp::test
{
using Channels = std::vector<std::vector<float>>;

inline float dB (float decibels) { return std::pow (10.0f, decibels / 20.0f); }
inline float toDb (float gain) { return 20.0f * std::log10 (gain); }

/** Prepares the way a host wrapper does: the framework's rate first, then prepareToPlay. */
inline void prepare (TolWispAudioProcessor& p, double sampleRate, int blockSize = 512)
{
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

/** Changes a parameter the way a host does: through its normalised value. */
inline void setParameter (TolWispAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** The RATIO_ID slider position that stands for a ratio. */
inline float ratioPosition (float ratio)
{
    float position = 0.0f;
    ratioToSliderPosition (ratio, position);
    return position;
}

/** +a, -a, +a, ...: a constant detector level of a without a DC part. */
inline std::vector<float> alternating (float amplitude, int length)
{
    std::vector<float> s ((size_t) length);
    for (int i = 0; i < length; ++i)
        s[(size_t) i] = (i % 2 == 0) ? amplitude : -amplitude;
    return s;
}

inline std::vector<float> sine (float amplitude, float cyclesPerSample, int length, float phase = 0.0f)
{
    std::vector<float> s ((size_t) length);
    for (int i = 0; i < length; ++i)
        s[(size_t) i] = amplitude * std::sin (juce::MathConstants<float>::twoPi * cyclesPerSample * (float) i + phase);
    return s;
}

/** A quiet stretch followed by a loud one. */
inline std::vector<float> stepSignal (float before, float after, int stepAt, int length)
{
    auto s = alternating (before, length);
    const auto loud = alternating (after, length);
    std::copy (loud.begin() + stepAt, loud.end(), s.begin() + stepAt);
    return s;
}

/** The switched settings a test state carries. */
struct Switches
{
    bool feedback = false, audition = false, lookAhead = false, sideChain = false;
    float lookAheadMs = 0.0f;
    bool detectorOnly = false;
};

/** The state a host would store from a fresh processor with these switches, after
    `configure` has set whatever else the test needs. */
inline juce::MemoryBlock stateWithSwitches (const Switches& s, const std::function<void (TolWispAudioProcessor&)>& configure = {})
{
    TolWispAudioProcessor source;
    setParameter (source, FEEDBACK_ID, s.feedback ? 1.0f : 0.0f);
    source.setInputSliderMode (s.detectorOnly);
    source.setSideChainKey (s.sideChain);
    source.setAudition (s.audition);
    source.setLookAhead (s.lookAhead);
    source.setLookAheadMs (s.lookAheadMs);
    if (configure)
        configure (source);

    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    return blob;
}

/** The processor's state as a host stores it, with look-ahead on at `milliseconds`. */
inline juce::MemoryBlock stateWithLookAhead (TolWispAudioProcessor& p, double milliseconds)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    auto document = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    EXPECT_NE (document, nullptr);
    if (document == nullptr)
        return blob;
    document->setAttribute (AHE_ON_OFF_ID, 1);
    document->setAttribute (AHE_ID, milliseconds);
    juce::AudioProcessor::copyXmlToBinary (*document, blob);
    return blob;
}

/** Feeds `input` (one vector per buffer channel) through the processor in blocks
    and returns what the processor left in every buffer channel. */
inline Channels processSignal (TolWispAudioProcessor& p, const Channels& input, int blockSize)
{
    const int numChannels = (int) input.size();
    const int length = (int) input[0].size();
    Channels output ((size_t) numChannels, std::vector<float> ((size_t) length));
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        buffer.setSize (numChannels, n, false, false, true);

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, input[(size_t) ch].data() + start, n);

        p.processBlock (buffer, midi);

        for (int ch = 0; ch < numChannels; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n, output[(size_t) ch].begin() + start);
    }

    return output;
}

/** A processor prepared at 48 kHz with the stereo main bus and the side chain off. */
class EngineTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    TolWispAudioProcessor processor;

    void SetUp() override { prepare (processor, sampleRate, blockSize); }

    int bufferChannels() const
    {
        return processor.getTotalNumInputChannels() > processor.getTotalNumOutputChannels()
                   ? processor.getTotalNumInputChannels()
                   : processor.getTotalNumOutputChannels();
    }

    Channels run (const Channels& input, int block = blockSize) { return processSignal (processor, input, block); }

    /** Runs silence until the start-up fade and the threshold ramp are over. */
    void settle (int blocks = 4)
    {
        run (Channels ((size_t) bufferChannels(), std::vector<float> ((size_t) (blocks * blockSize), 0.0f)));
    }

    /** Attack, release and lock 0, side-chain filter off: the gain follows the curve at once. */
    void makeInstant()
    {
        setParameter (processor, ATTACK_ID, 0.0f);
        setParameter (processor, RELEASE_ID, 0.0f);
        setParameter (processor, HOLD_ID, 0.0f);
        setParameter (processor, FILTER_FREQ_ID, 15.0f);
    }

    /** Enables the side-chain bus with the given layout and prepares again. */
    void enableSideChain (const juce::AudioChannelSet& set)
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (1) = set;
        ASSERT_TRUE (processor.setBusesLayout (layout));
        prepare (processor, sampleRate, blockSize);
    }

    /** Selects the key bus the way the editor's side-chain toggle does. */
    void keyFromSideChain (bool on) { processor.setSideChainKey (on); }

    void setLookAhead (bool on, float ms = 0.0f)
    {
        processor.setLookAhead (on);
        processor.setLookAheadMs (ms);
    }

    void setAudition (bool on) { processor.setAudition (on); }
};
} // namespace tolwisp::test
