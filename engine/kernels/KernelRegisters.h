// What a kernel keeps of the processor over a block and over a chunk: the
// channel pointers and filters, the smoother's state and the channel gains,
// copied in and stored back so the per-sample loops run in registers.
// Included by SampleKernels.cpp only.

#pragma once

#include "ChunkedRamps.h"
#include "GainComputer.h"
#include "KeyFilterState.h"

namespace tolwisp
{
namespace
{
    /** What every kernel keeps of the processor over one block: the channel
        pointers and the side-chain filters. The audition kernels need no more. The
        key pointers and the filter state are read where the processor keeps them:
        copied in one wide load, they would wait for the narrow stores that
        processBlock and the block before have just made. */
    template <int channels>
    struct KeyState
    {
        TolWispAudioProcessor& p;
        float* out[std::size_t (channels)];
        const float* const* keyIn;
        const int numSamples;
        const bool filterOn, meters;
        Biquad filter[std::size_t (channels)];
        float* lv1;
        float* lv2;

        KeyState (TolWispAudioProcessor& proc, juce::AudioBuffer<float>& buffer) noexcept
            : p (proc),
              keyIn (proc.keyChannels),
              numSamples (buffer.getNumSamples()),
              filterOn (proc.sideChainFilterOn.load (std::memory_order_relaxed)),
              meters (proc.metersWanted()),
              lv1 (proc.keyFilter.lv1),
              lv2 (proc.keyFilter.lv2)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                out[ch] = buffer.getWritePointer (ch);

                // Only a running filter reads its coefficients.
                if (filterOn)
                    filter[ch] = Biquad (proc.sideChainFilters[ch]);
            }
        }

        KeyState (const KeyState&) = delete;
        KeyState& operator= (const KeyState&) = delete;

        /** The keys of samples [start, start + n): through both filters in one loop
            while the filter is on, else straight from the key bus. */
        void keys (int start, int n, float (&scratch)[std::size_t (channels)][chunkLength], const float* (&key)[std::size_t (channels)]) noexcept
        {
            if (! filterOn)
            {
                for (int ch = 0; ch < channels; ++ch)
                    key[ch] = keyIn[ch] + start;
                return;
            }

            float s1[std::size_t (channels)], s2[std::size_t (channels)];
            for (int ch = 0; ch < channels; ++ch)
            {
                s1[ch] = lv1[ch];
                s2[ch] = lv2[ch];
            }

            for (int i = 0; i < n; ++i)
                for (int ch = 0; ch < channels; ++ch)
                    scratch[ch][i] = filter[ch].step (keyIn[ch][start + i], s1[ch], s2[ch]);

            for (int ch = 0; ch < channels; ++ch)
            {
                lv1[ch] = s1[ch];
                lv2[ch] = s2[ch];
                key[ch] = scratch[ch];
            }
        }
    };

    /** The key state plus what the compressing kernels keep: the smoother's state
        and the per-channel gains. */
    template <int channels>
    struct BlockState : KeyState<channels>
    {
        const bool editorOpen, inputShowsKey;
        float smoothed[std::size_t (channels)];
        int hold[std::size_t (channels)];
        const float attackCoef, releaseCoef;
        const int holdSamples;
        float channelGain[std::size_t (channels)], feedbackGain[std::size_t (channels)], keyLevel[std::size_t (channels)];

        BlockState (TolWispAudioProcessor& proc, juce::AudioBuffer<float>& buffer) noexcept
            : KeyState<channels> (proc, buffer),
              editorOpen (proc.editorOpen.load (std::memory_order_relaxed)),
              inputShowsKey (proc.inputMonitorShowsKey.load (std::memory_order_relaxed)),
              attackCoef (proc.gainComputer.smoother.attackCoef),
              releaseCoef (proc.gainComputer.smoother.releaseCoef),
              holdSamples (proc.gainComputer.smoother.holdSamples.load (std::memory_order_relaxed))
        {
            const auto& smoother = proc.gainComputer.smoother;

            for (int ch = 0; ch < channels; ++ch)
            {
                smoothed[ch] = smoother.smoothedGain[ch];
                hold[ch] = smoother.holdCounter[ch];
                channelGain[ch] = proc.channelGain[ch];
                feedbackGain[ch] = proc.feedbackGain[ch];
                keyLevel[ch] = proc.keyLevel[ch];
            }
        }

        ~BlockState()
        {
            auto& proc = this->p;
            auto& smoother = proc.gainComputer.smoother;

            for (int ch = 0; ch < channels; ++ch)
            {
                smoother.smoothedGain[ch] = smoothed[ch];
                smoother.holdCounter[ch] = hold[ch];
                proc.channelGain[ch] = channelGain[ch];
                proc.feedbackGain[ch] = feedbackGain[ch];
                proc.keyLevel[ch] = keyLevel[ch];
            }
        }
    };

    /** Runs body (ch) for each channel with ch a compile-time constant, so that
        per-channel locals indexed by it stay in registers. */
    template <int channels, typename Body>
    [[gnu::always_inline]] inline void forEachChannel (Body&& body) noexcept
    {
        body (std::integral_constant<int, 0> {});

        if constexpr (channels == 2)
            body (std::integral_constant<int, 1> {});
    }

    /** The detector's running state over one chunk in locals, and its per-sample
        gain path on them: computeChannelGain (plain) or computeChannelGainFeedback
        (through gainThenSmooth), each ending in smoothGain. Kept in the block
        state, each sample's gain would wait for a store and a load of the one
        before, twice (the smoother and the channel gain). */
    template <int channels>
    struct DetectorRegisters
    {
        float smoothed[std::size_t (channels)], channelGain[std::size_t (channels)], feedbackGain[std::size_t (channels)];
        int hold[std::size_t (channels)];
        const float attackCoef, releaseCoef;
        const int holdSamples;

        explicit DetectorRegisters (const BlockState<channels>& b) noexcept
            : attackCoef (b.attackCoef), releaseCoef (b.releaseCoef), holdSamples (b.holdSamples)
        {
            forEachChannel<channels> ([&] (auto ch)
            {
                smoothed[ch] = b.smoothed[ch];
                hold[ch] = b.hold[ch];
                channelGain[ch] = b.channelGain[ch];
                feedbackGain[ch] = b.feedbackGain[ch];
            });
        }

        void storeTo (BlockState<channels>& b) const noexcept
        {
            forEachChannel<channels> ([&] (auto ch)
            {
                b.smoothed[ch] = smoothed[ch];
                b.hold[ch] = hold[ch];
                b.channelGain[ch] = channelGain[ch];
                b.feedbackGain[ch] = feedbackGain[ch];
            });
        }

        /** The envelope step of channel ch. */
        [[gnu::always_inline]] float smoothGain (float target, int ch) noexcept
        {
            return GainSmoother::smoothGain (target, smoothed[ch], hold[ch], attackCoef, releaseCoef, holdSamples);
        }

        /** The static gain of a level, then the envelope. This is the feedback loop's
            form: each sample waits for the gain of the one before, so the curve takes
            the short-chain logarithm. */
        [[gnu::always_inline]] float gainThenSmooth (const CurveRegisters& curve, float level, int ch) noexcept
        {
            return smoothGain (curveGain<true> (curve, level), ch);
        }

        /** Plain detection: the channel's gain from the static gain of its level,
            which the chunk computed ahead for every sample in a vector loop. */
        [[gnu::always_inline]] void computeChannelGain (float staticGain, int ch) noexcept
        {
            channelGain[ch] = smoothGain (staticGain, ch);
        }

        /** Feedback detection: the detector hears the level times the gain in use
            times outputGain; the new gain waits in feedbackGain for the hand-over. */
        [[gnu::always_inline]] void computeChannelGainFeedback (const CurveRegisters& curve, float level, float outputGain, int ch) noexcept
        {
            feedbackGain[ch] = gainThenSmooth (curve, (channelGain[ch] * level) * outputGain, ch);
        }

        /** The feedback hand-over: the gain computed at a sample applies from the next. */
        [[gnu::always_inline]] void handOverFeedbackGain (int ch) noexcept
        {
            channelGain[ch] = feedbackGain[ch];
        }
    };
} // namespace
} // namespace tolwisp
