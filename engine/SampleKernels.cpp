// The block kernels of every processing mode (plain, feedback, audition, look-ahead),
// each a sequence of stages whose layers live in kernels/.

#include "SampleKernels.h"
#include "kernels/ChunkedCurve.h"
#include "kernels/ChunkedRamps.h"
#include "kernels/KernelRegisters.h"
#include "kernels/LookAheadFadeScheduler.h"

// The kernels work through a block in chunks of up to chunkLength samples. Per
// chunk: the ramps (ChunkedRamps.h: each through the chunk while any runs, sample
// by sample in an on/off transition, their values kept per sample); the curve
// (ChunkedCurve.h); the side-chain filters of both channels in one loop; then what
// does not depend on the sample before (levels, and the static gains unless the
// detector hears its own gain) as plain loops the compiler vectorises; last the
// serial part with its state in registers (KernelRegisters.h): the detector, the
// look-ahead fade (LookAheadFadeScheduler.h), the mix and the meters. The order
// of operations is the per-sample one.

namespace tolwisp
{
namespace
{
    //==========================================================================
    template <int channels, bool feedback, bool moving>
    void directChunk (BlockState<channels>& b, int start, int n) noexcept
    {
        auto& p = b.p;
        ChunkRamps r;
        runRamps<moving> (p, r, n);
        ChunkCurve cc;
        prepareCurve<moving> (p.gainComputer.curve, r, cc, n);

        float scratch[std::size_t (channels)][chunkLength];
        const float* key[std::size_t (channels)];
        b.keys (start, n, scratch, key);

        float level[std::size_t (channels)][chunkLength], gain[std::size_t (channels)][chunkLength];
        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < n; ++i)
                level[ch][i] = std::abs (at<moving> (r.gDet, i) * key[ch][i]);

            if constexpr (! feedback)
                staticGains<moving> (cc, level[ch], gain[ch], n);
        }

        DetectorRegisters<channels> det (b);
        float* samples[std::size_t (channels)];
        forEachChannel<channels> ([&] (auto ch) { samples[ch] = b.out[ch] + start; });

        for (int i = 0; i < n; ++i)
        {
            const float gIn = at<moving> (r.gIn, i), gOut = at<moving> (r.gOut, i), gM = at<moving> (r.gM, i);
            const float w = at<moving> (r.wet, i), d = at<moving> (r.dry, i);

            forEachChannel<channels> ([&] (auto ch)
            {
                if constexpr (feedback)
                    det.computeChannelGainFeedback (curveAt<moving> (cc, i), level[ch][i], gOut, ch);
                else
                    det.computeChannelGain (gain[ch][i], ch);

                const float x = samples[ch][i];
                const float xIn = x * gIn;
                const float y = (((gOut * w) * det.channelGain[ch]) * xIn + x * d) * gM;
                samples[ch][i] = y;

                if (b.meters)
                    p.meters.feed (ch, b.inputShowsKey ? level[ch][i] : std::abs (xIn), det.channelGain[ch] * w + d, std::abs (y));

                if constexpr (feedback)
                    det.handOverFeedbackGain (ch);
            });
        }

        det.storeTo (b);

        for (int ch = 0; ch < channels; ++ch)
            b.keyLevel[ch] = level[ch][n - 1];

        settleThreshold<moving> (p.gainComputer.curve, r, n);
    }

    template <int channels, bool feedback>
    void runDirect (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
    {
        p.gainComputer.refreshCurve();
        BlockState<channels> b (p, buffer);

        for (int start = 0; start < b.numSamples; start += chunkLength)
        {
            const int n = juce::jmin (chunkLength, b.numSamples - start);

            if (p.rampsRunning)
                directChunk<channels, feedback, true> (b, start, n);
            else
                directChunk<channels, feedback, false> (b, start, n);
        }
    }

    //==========================================================================
    template <int channels, bool moving>
    void auditionChunk (KeyState<channels>& b, int start, int n) noexcept
    {
        auto& p = b.p;
        ChunkRamps r;
        runRamps<moving> (p, r, n);

        float scratch[std::size_t (channels)][chunkLength];
        const float* key[std::size_t (channels)];
        b.keys (start, n, scratch, key);

        for (int ch = 0; ch < channels; ++ch)
        {
            float* samples = b.out[ch] + start;

            for (int i = 0; i < n; ++i)
                samples[i] = key[ch][i] * at<moving> (r.gDet, i);
        }

        if (b.meters)
            for (int i = 0; i < n; ++i)
                for (int ch = 0; ch < channels; ++ch)
                    p.meters.feed (ch, 0.0f, at<moving> (r.dry, i) + at<moving> (r.wet, i), std::abs (b.out[ch][start + i]));
    }

    template <int channels>
    void runAudition (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
    {
        KeyState<channels> b (p, buffer);
        landUnheardThreshold (p, b.numSamples);

        for (int start = 0; start < b.numSamples; start += chunkLength)
        {
            const int n = juce::jmin (chunkLength, b.numSamples - start);

            if (p.rampsRunning)
                auditionChunk<channels, true> (b, start, n);
            else
                auditionChunk<channels, false> (b, start, n);
        }
    }

    /** Samples one chunk may take without its detector reading a key that the same
        chunk writes: the read position runs up to LA samples ahead of the writes. */
    inline int lookAheadChunkLength (const TolWispAudioProcessor& p) noexcept
    {
        int furthest = p.lookAheadSamples;

        if (p.lookAheadRamp.active.load (std::memory_order_relaxed))
            furthest = juce::jmax (furthest, p.lookAheadRamp.target);

        return juce::jlimit (1, chunkLength, p.lookAheadLength - furthest);
    }

    template <int channels, bool feedback, bool moving>
    void lookAheadChunk (BlockState<channels>& b, int start, int n) noexcept
    {
        auto& p = b.p;
        const unsigned length = (unsigned) p.lookAheadLength;
        ChunkRamps r;
        runRamps<moving> (p, r, n);
        ChunkCurve cc;
        prepareCurve<moving> (p.gainComputer.curve, r, cc, n);

        // The key each sample's detector reads, at the read position that the end of
        // the sample before left (LA ahead of the write position).
        float level[std::size_t (channels)][chunkLength], gain[std::size_t (channels)][chunkLength];
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto& line = p.lookAheadLine.channels[ch];
            const float* keyRing = line.keyRing.data();

            if constexpr (moving)
            {
                unsigned readPos = line.readPos, writePos = line.writePos;

                for (int i = 0; i < n; ++i)
                {
                    level[ch][i] = std::abs (keyRing[readPos]);
                    writePos = wrapSum (writePos, 1u, length);
                    readPos = wrapSum (writePos, (unsigned) r.lookAhead[i], length);
                }
            }
            else
            {
                // A fixed look-ahead reads consecutive keys after the first (sample i at
                // writePos + i + LA), in at most two runs, without a chain through the positions.
                level[ch][0] = std::abs (keyRing[line.readPos]);
                const unsigned first = wrapSum (wrapSum (line.writePos, 1u, length), (unsigned) r.lookAhead[0], length);
                const int beforeWrap = juce::jmin (n - 1, (int) (length - first));

                for (int i = 0; i < beforeWrap; ++i)
                    level[ch][i + 1] = std::abs (keyRing[first + (unsigned) i]);

                for (int i = beforeWrap; i < n - 1; ++i)
                    level[ch][i + 1] = std::abs (keyRing[i - beforeWrap]);
            }

            if constexpr (! feedback)
                staticGains<moving> (cc, level[ch], gain[ch], n);
        }

        // The detector first, on its own (in feedback mode a loop through the gain of
        // the sample before): gain[ch][i] becomes the gain the fade scheduler gets.
        // The side-chain filter runs in the same loop: the detector reads keys written
        // LA samples before, so the two recurrences are independent and overlap.
        DetectorRegisters<channels> det (b);
        float scratch[std::size_t (channels)][chunkLength];
        const float* key[std::size_t (channels)];

        const auto detect = [&] (auto filterOn)
        {
            Biquad filter[std::size_t (channels)];
            float s1[std::size_t (channels)], s2[std::size_t (channels)];
            forEachChannel<channels> ([&] (auto ch)
            {
                filter[ch] = b.filter[ch];
                s1[ch] = b.lv1[ch];
                s2[ch] = b.lv2[ch];
            });

            for (int i = 0; i < n; ++i)
            {
                forEachChannel<channels> ([&] (auto ch)
                {
                    if constexpr (decltype (filterOn)::value)
                        scratch[ch][i] = filter[ch].step (b.keyIn[ch][start + i], s1[ch], s2[ch]);

                    // The look-ahead detector hears the level before the output gain.
                    if constexpr (feedback)
                    {
                        gain[ch][i] = det.channelGain[ch];
                        det.computeChannelGainFeedback (curveAt<moving> (cc, i), level[ch][i], 1.0f, ch);
                        det.handOverFeedbackGain (ch);
                    }
                    else
                    {
                        det.computeChannelGain (gain[ch][i], ch);
                        gain[ch][i] = det.channelGain[ch];
                    }
                });
            }

            forEachChannel<channels> ([&] (auto ch)
            {
                b.lv1[ch] = s1[ch];
                b.lv2[ch] = s2[ch];
                key[ch] = decltype (filterOn)::value ? scratch[ch] : b.keyIn[ch] + start;
            });
        };

        if (b.filterOn)
            detect (std::true_type {});
        else
            detect (std::false_type {});

        det.storeTo (b);

        // The channels do not meet from here on: each runs through the chunk on its
        // own, its fade queue and positions in registers.
        for (int ch = 0; ch < channels; ++ch)
        {
            auto& line = p.lookAheadLine.channels[ch];
            FadeState fade (line);
            float* delayRing = line.delayRing.data();
            float* keyRing = line.keyRing.data();
            float* samples = b.out[ch] + start;
            const float* keys = key[ch];
            float keyLevel = b.keyLevel[ch];

            // One loop for a shown editor and one without its branch.
            const auto runChannel = [&] (auto editorOpen)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float gIn = at<moving> (r.gIn, i), gOut = at<moving> (r.gOut, i), gM = at<moving> (r.gM, i);
                    const float w = at<moving> (r.wet, i), d = at<moving> (r.dry, i), gDet = at<moving> (r.gDet, i);
                    const int la = at<moving> (r.lookAhead, i);
                    const unsigned wp = fade.writePos;
                    keyLevel = level[ch][i];

                    const float x = samples[i];
                    const float keySample = keys[i];

                    scheduleLookAheadGain (fade, (int) length, la, gain[ch][i]);
                    const float gLA = fade.lookAheadGain;

                    const float e = delayRing[wp];
                    const float eIn = e * gIn;
                    const float y = (((gOut * w) * gLA) * eIn + e * d) * gM;
                    samples[i] = y;

                    if constexpr (decltype (editorOpen)::value)
                    {
                        keyLevel = std::abs (keyRing[wp]);

                        if (b.meters)
                            p.meters.feed (ch, b.inputShowsKey ? keyLevel : std::abs (eIn), gLA * w + d, std::abs (y));
                    }

                    delayRing[wp] = x;
                    keyRing[wp] = keySample * gDet;
                    advanceRingPositions (fade.writePos, fade.readPos, (unsigned) la, length);
                }
            };

            if (b.editorOpen)
                runChannel (std::true_type {});
            else
                runChannel (std::false_type {});

            fade.storeTo (line);
            b.keyLevel[ch] = keyLevel;
        }

        settleThreshold<moving> (p.gainComputer.curve, r, n);
    }

    template <int channels, bool feedback>
    void runLookAhead (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
    {
        p.gainComputer.refreshCurve();
        BlockState<channels> b (p, buffer);

        for (int start = 0; start < b.numSamples;)
        {
            const int n = juce::jmin (lookAheadChunkLength (p), b.numSamples - start);

            if (p.rampsRunning)
                lookAheadChunk<channels, feedback, true> (b, start, n);
            else
                lookAheadChunk<channels, feedback, false> (b, start, n);

            start += n;
        }
    }

    //==========================================================================
    template <int channels, bool moving>
    void lookAheadAuditionChunk (KeyState<channels>& b, int start, int n) noexcept
    {
        auto& p = b.p;
        const unsigned length = (unsigned) p.lookAheadLength;
        ChunkRamps r;
        runRamps<moving> (p, r, n);

        // The lines, filters and positions in locals: a store to a ring or to the
        // output would otherwise make the compiler reload them every sample. The
        // filter runs in the same loop as the line: nothing here waits for it.
        float* ring[std::size_t (channels)];
        float* out[std::size_t (channels)];
        const float* in[std::size_t (channels)];
        unsigned writePos[std::size_t (channels)];
        Biquad filter[std::size_t (channels)];
        float s1[std::size_t (channels)], s2[std::size_t (channels)];
        forEachChannel<channels> ([&] (auto ch)
        {
            auto& line = p.lookAheadLine.channels[ch];
            ring[ch] = line.keyRing.data();
            out[ch] = b.out[ch] + start;
            in[ch] = b.keyIn[ch] + start;
            writePos[ch] = line.writePos;
            filter[ch] = b.filter[ch];
            s1[ch] = b.lv1[ch];
            s2[ch] = b.lv2[ch];
        });

        const bool meters = b.meters;

        const auto run = [&] (auto filterOn)
        {
            for (int i = 0; i < n; ++i)
            {
                const float gDet = at<moving> (r.gDet, i);

                forEachChannel<channels> ([&] (auto ch)
                {
                    const unsigned wp = writePos[ch];
                    const float raw = in[ch][i];
                    float keySample = raw;

                    if constexpr (decltype (filterOn)::value)
                        keySample = filter[ch].step (raw, s1[ch], s2[ch]);

                    const float y = ring[ch][wp];
                    out[ch][i] = y;

                    if (meters)
                        p.meters.feed (ch, 0.0f, at<moving> (r.dry, i) + at<moving> (r.wet, i), std::abs (y));

                    ring[ch][wp] = keySample * gDet;
                    writePos[ch] = wrapSum (wp, 1u, length);
                });
            }
        };

        if (b.filterOn)
            run (std::true_type {});
        else
            run (std::false_type {});

        // The read position runs LA ahead of the write position; only the last one stays.
        const unsigned la = (unsigned) at<moving> (r.lookAhead, n - 1);
        forEachChannel<channels> ([&] (auto ch)
        {
            auto& line = p.lookAheadLine.channels[ch];
            line.writePos = writePos[ch];
            line.readPos = wrapSum (writePos[ch], la, length);
            b.lv1[ch] = s1[ch];
            b.lv2[ch] = s2[ch];
        });
    }

    template <int channels>
    void runLookAheadAudition (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
    {
        KeyState<channels> b (p, buffer);
        landUnheardThreshold (p, b.numSamples);

        for (int start = 0; start < b.numSamples; start += chunkLength)
        {
            const int n = juce::jmin (chunkLength, b.numSamples - start);

            if (p.rampsRunning)
                lookAheadAuditionChunk<channels, true> (b, start, n);
            else
                lookAheadAuditionChunk<channels, false> (b, start, n);
        }
    }

    /** Runs a kernel instantiated for the block's one or two channels. */
    template <typename Kernel>
    inline void forChannels (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer, Kernel&& kernel) noexcept
    {
        if (p.blockChannelCount == 2)
            kernel (std::integral_constant<int, 2>{}, p, buffer);
        else if (p.blockChannelCount == 1)
            kernel (std::integral_constant<int, 1>{}, p, buffer);
    }
}

void processSamplesDirect (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    forChannels (p, buffer, [] (auto channels, TolWispAudioProcessor& proc, juce::AudioBuffer<float>& b)
    {
        if (proc.feedbackActive)
            runDirect<decltype (channels)::value, true> (proc, b);
        else
            runDirect<decltype (channels)::value, false> (proc, b);
    });
}

void processSamplesAudition (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    forChannels (p, buffer, [] (auto channels, TolWispAudioProcessor& proc, juce::AudioBuffer<float>& b)
    {
        runAudition<decltype (channels)::value> (proc, b);
    });
}

void processSamplesLookAhead (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    forChannels (p, buffer, [] (auto channels, TolWispAudioProcessor& proc, juce::AudioBuffer<float>& b)
    {
        if (proc.feedbackActive)
            runLookAhead<decltype (channels)::value, true> (proc, b);
        else
            runLookAhead<decltype (channels)::value, false> (proc, b);
    });
}

void processSamplesLookAheadAudition (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    forChannels (p, buffer, [] (auto channels, TolWispAudioProcessor& proc, juce::AudioBuffer<float>& b)
    {
        runLookAheadAudition<decltype (channels)::value> (proc, b);
    });
}
} // namespace tolwisp
