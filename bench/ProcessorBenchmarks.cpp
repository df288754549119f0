// processBlock of the real processor in every processing mode, next to two
// baselines on the same signal: juce::dsp::Compressor and a plain gain loop.
//
// Run names: "<row>/block:<samples>"; BenchMain.cpp builds its summary from them.

#include "TolWispAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int channelCount = 2;
constexpr int blockSizes[] { 32, 512, 4096 };
constexpr int modes[] { tolwisp::modeNormal, tolwisp::modeFeedback, tolwisp::modeAudition,
                        tolwisp::modeLookAhead, tolwisp::modeLookAheadFeedback, tolwisp::modeLookAheadAudition };
constexpr float thresholdDb = -20.0f;
constexpr float movedThresholdDb = -22.0f;
constexpr float attackMs = 10.0f, releaseMs = 100.0f, ratio = 4.0f;
constexpr float lookAheadMs = 5.0f;

//==============================================================================
/** About four seconds of drum-like hits over a sustained two-note tone, a whole
    number of the largest block so every block size wraps at the same place. */
const juce::AudioBuffer<float>& testSignal()
{
    static const juce::AudioBuffer<float> signal = []
    {
        constexpr int length = 48 * 4096;
        constexpr int beat = 12000;   // 250 ms
        constexpr double twoPi = juce::MathConstants<double>::twoPi;
        juce::AudioBuffer<float> b (channelCount, length);
        juce::Random random (20240101);

        for (int i = 0; i < length; ++i)
        {
            const int beatIndex = i / beat;
            const double t = (double) (i % beat) / sampleRate;       // since the last beat
            const double th = (double) (i % (beat / 2)) / sampleRate; // since the last hi-hat
            const double tone = 0.08 * std::sin (twoPi * 220.0 * i / sampleRate)
                              + 0.05 * std::sin (twoPi * 330.0 * i / sampleRate);
            const double noise = random.nextDouble() * 2.0 - 1.0;

            double hit;
            if (beatIndex % 2 == 0)   // kick: falling pitch, fast decay
                hit = 0.9 * std::exp (-t * 18.0) * std::sin (twoPi * (50.0 * t + 60.0 * (1.0 - std::exp (-t * 30.0)) / 30.0));
            else                      // snare: noise burst with a body
                hit = std::exp (-t * 25.0) * (0.5 * noise + 0.3 * std::sin (twoPi * 190.0 * t));

            const double hat = 0.12 * std::exp (-th * 120.0) * (random.nextDouble() * 2.0 - 1.0);
            b.setSample (0, i, (float) (tone + hit + hat));
            b.setSample (1, i, (float) (0.9 * tone + 0.95 * hit - hat));
        }
        return b;
    }();
    return signal;
}

/** Feeds consecutive blocks of the test signal into a work buffer. */
struct BlockFeed
{
    explicit BlockFeed (int blockSize) : block (channelCount, blockSize) {}

    juce::AudioBuffer<float>& next()
    {
        const auto& signal = testSignal();
        const int n = block.getNumSamples();

        for (int ch = 0; ch < channelCount; ++ch)
            block.copyFrom (ch, 0, signal, ch, position, n);

        position = (position + n) % signal.getNumSamples();
        return block;
    }

    juce::AudioBuffer<float> block;
    int position = 0;
};

void setParameter (TolWispAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Counted in stereo samples; BenchMain.cpp turns the times into per-sample figures. */
void countSamples (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
}

//==============================================================================
void processorBlocks (benchmark::State& state, int mode, bool thresholdMoving, int blockSize)
{
    TolWispAudioProcessor p;
    setParameter (p, tolwisp::THRESHOLD_ID, thresholdDb);
    setParameter (p, tolwisp::FEEDBACK_ID, mode == tolwisp::modeFeedback || mode == tolwisp::modeLookAheadFeedback ? 1.0f : 0.0f);
    const bool lookAhead = mode >= tolwisp::modeLookAhead;
    const bool audition = mode == tolwisp::modeAudition || mode == tolwisp::modeLookAheadAudition;
    // prepareToPlay re-applies the stored audition and look-ahead settings.
    p.editorControlLinks.audition.value = audition;
    p.auditionOn = audition;
    p.setLookAhead (lookAhead);
    // A real look-ahead time, so the gain-ramp scheduler has work to do.
    p.editorControlLinks.lookAheadTime.value = lookAheadMs;
    p.selectProcessMode();
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);   // as a host does before prepareToPlay
    p.prepareToPlay (sampleRate, blockSize);

    if (p.processMode.load() != mode)
    {
        state.SkipWithError (("processor is in mode " + std::to_string (p.processMode.load())).c_str());
        return;
    }

    BlockFeed feed (blockSize);
    juce::MidiBuffer midi;
    bool moved = false;
    const auto processNext = [&]
    {
        if (thresholdMoving)
            setParameter (p, tolwisp::THRESHOLD_ID, (moved = ! moved) ? movedThresholdDb : thresholdDb);

        p.processBlock (feed.next(), midi);
    };

    // The first block fades in and every ramp prepared by the refresh must end first.
    float deepestGain = 1.0f;
    for (int done = 0; done < (int) sampleRate; done += blockSize)
    {
        processNext();
        deepestGain = std::min ({ deepestGain, p.channelGain[0], p.channelGain[1] });
    }

    // Audition modes only listen to the key; the others must really compress this signal.
    if (! audition && ! (deepestGain < 0.9f))
    {
        state.SkipWithError ("the compressor does not reduce the gain");
        return;
    }

    // Idle: every ramp has ended. Moving: each block glides the curve's threshold to the new target.
    const float thresholdBefore = p.gainComputer.thresholdNorm.load();
    processNext();

    if (thresholdMoving ? p.gainComputer.thresholdNorm.load() == thresholdBefore : p.rampsRunning)
    {
        state.SkipWithError (thresholdMoving ? "threshold does not follow its parameter" : "ramps still running after warm-up");
        return;
    }

    for (auto _ : state)
        processNext();

    countSamples (state, blockSize);
}

void juceCompressorBlocks (benchmark::State& state, int blockSize)
{
    juce::dsp::Compressor<float> compressor;
    compressor.setThreshold (thresholdDb);
    compressor.setRatio (ratio);
    compressor.setAttack (attackMs);
    compressor.setRelease (releaseMs);
    compressor.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channelCount });

    BlockFeed feed (blockSize);
    const auto processNext = [&]
    {
        juce::dsp::AudioBlock<float> block (feed.next());
        compressor.process (juce::dsp::ProcessContextReplacing<float> (block));
    };

    for (int done = 0; done < (int) sampleRate; done += blockSize)
        processNext();

    for (auto _ : state)
    {
        processNext();
        benchmark::ClobberMemory();
    }

    countSamples (state, blockSize);
}

void plainGainBlocks (benchmark::State& state, int blockSize)
{
    BlockFeed feed (blockSize);
    const float gain = juce::Decibels::decibelsToGain (-6.0f);

    for (auto _ : state)
    {
        auto& block = feed.next();

        for (int ch = 0; ch < channelCount; ++ch)
        {
            float* samples = block.getWritePointer (ch);
            benchmark::DoNotOptimize (samples);

            for (int i = 0; i < blockSize; ++i)
                samples[i] *= gain;
        }
        benchmark::ClobberMemory();
    }

    countSamples (state, blockSize);
}

//==============================================================================
// Baselines first at each block size, so the summary can relate to them as runs come in.
const bool registered = []
{
    const auto blockSuffix = [] (int n) { return "/block:" + std::to_string (n); };

    for (int n : blockSizes)
    {
        benchmark::RegisterBenchmark (("juce_compressor" + blockSuffix (n)).c_str(), juceCompressorBlocks, n)->UseRealTime();
        benchmark::RegisterBenchmark (("plain_gain" + blockSuffix (n)).c_str(), plainGainBlocks, n)->UseRealTime();
    }

    for (bool moving : { false, true })
        for (int mode : modes)
            for (int n : blockSizes)
            {
                const auto name = "tolwisp/mode:" + std::to_string (mode) + (moving ? "/threshold_moving" : "/ramps_idle") + blockSuffix (n);
                benchmark::RegisterBenchmark (name.c_str(), processorBlocks, mode, moving, n)->UseRealTime();
            }

    return true;
}();
} // namespace
