// processBlock of the real processor in every processing mode, called directly,
// next to two baselines on the same signal: juce::dsp::Compressor and a plain gain loop.

#include "Bench.h"

#include <algorithm>

namespace tolwisp::bench
{
namespace
{
constexpr float movedThresholdDb = -22.0f;
constexpr float lookAheadMs = 5.0f;

void setParameter (TolWispAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

void configure (TolWispAudioProcessor& p, int mode)
{
    float ratioPosition = 0.0f;
    ratioToSliderPosition (ratio, ratioPosition);
    setParameter (p, THRESHOLD_ID, thresholdDb);
    setParameter (p, RATIO_ID, ratioPosition);
    setParameter (p, KNEE_ID, 0.0f);
    setParameter (p, ATTACK_ID, attackMs);
    setParameter (p, RELEASE_ID, releaseMs);
    setParameter (p, FEEDBACK_ID, mode == modeFeedback || mode == modeLookAheadFeedback ? 1.0f : 0.0f);
    const bool audition = mode == modeAudition || mode == modeLookAheadAudition;
    // prepareToPlay re-applies these stored settings.
    p.setAudition (audition);
    p.setLookAhead (mode >= modeLookAhead);
    // A real look-ahead time, so the gain-ramp scheduler has work to do.
    p.setLookAheadMs (lookAheadMs);
}

namespace
{
//==============================================================================
void processorBlocks (benchmark::State& state, int mode, bool thresholdMoving, int blockSize)
{
    TolWispAudioProcessor p;
    configure (p, mode);
    const bool audition = mode == modeAudition || mode == modeLookAheadAudition;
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
    // A host holds its parameters and sends normalised values: the lookup by ID and
    // the conversions are done once, so the rows time the processor's share.
    auto* threshold = p.parameters.getParameter (THRESHOLD_ID);
    const float thresholdValues[] { threshold->convertTo0to1 (thresholdDb), threshold->convertTo0to1 (movedThresholdDb) };
    const auto processNext = [&]
    {
        if (thresholdMoving)
            threshold->setValueNotifyingHost (thresholdValues[(moved = ! moved) ? 1 : 0]);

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
} // namespace

// Baselines first at each block size, so that without interleaving they run first.
void registerProcessorBenchmarks()
{
    for (int n : blockSizes)
    {
        benchmark::RegisterBenchmark ((compressorRow + blockSuffix (n)).c_str(), juceCompressorBlocks, n)->UseRealTime();
        benchmark::RegisterBenchmark ((gainLoopRow + blockSuffix (n)).c_str(), plainGainBlocks, n)->UseRealTime();
    }

    for (bool moving : { false, true })
        for (int mode : processorModes)
            for (int n : blockSizes)
                benchmark::RegisterBenchmark ((processorRow (mode, moving) + blockSuffix (n)).c_str(),
                                              processorBlocks, mode, moving, n)->UseRealTime();
}
} // namespace tolwisp::bench
