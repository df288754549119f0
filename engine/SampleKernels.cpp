#include "SampleKernels.h"
#include "TolWispAudioProcessor.h"

namespace tolwisp
{
namespace
{
    inline bool metersWanted (const TolWispAudioProcessor& p) noexcept
    {
        return p.editorOpen.load (std::memory_order_relaxed) && ! p.editorResizing.load (std::memory_order_relaxed);
    }

    inline void raisePeak (std::atomic<float>& box, float candidate) noexcept
    {
        if (candidate > box.load (std::memory_order_relaxed))
            box.exchange (candidate);
    }

    inline void lowerGain (std::atomic<float>& box, float candidate) noexcept
    {
        if (box.load (std::memory_order_relaxed) > candidate)
            box.exchange (candidate);
    }

    inline void feedMeters (TolWispAudioProcessor& p, int ch, float input, float gain, float output) noexcept
    {
        raisePeak (p.meters.meterInputPeaks[ch], input);
        lowerGain (p.meters.meterGainMins[ch], gain);
        raisePeak (p.meters.meterOutputPeaks[ch], output);
    }

    /** The channel's key sample, through the side-chain filter while it is on. */
    inline float filteredKey (const TolWispAudioProcessor& p, int ch, int i) noexcept
    {
        return p.chunkKeys[ch][i - p.chunkStart];
    }

    /** Makes the keys of samples [start, start + n) ready for filteredKey: the filter
        runs over them in one pass per channel (the same arithmetic, sample by sample,
        as one step per sample), or the raw key is used while the filter is off. */
    void prepareChunkKeys (TolWispAudioProcessor& p, int channels, int start, int n, bool filterOn) noexcept
    {
        p.chunkStart = start;

        for (int ch = 0; ch < channels; ++ch)
        {
            if (! filterOn)
            {
                p.chunkKeys[ch] = p.keyChannels[ch] + start;
                continue;
            }

            float* scratch = p.keyScratch[ch].data();
            std::copy (p.keyChannels[ch] + start, p.keyChannels[ch] + start + n, scratch);
            juce::dsp::AudioBlock<float> block (&scratch, 1, (size_t) n);
            p.sideChainFilters[ch].process (juce::dsp::ProcessContextReplacing<float> (block));
            p.chunkKeys[ch] = scratch;
        }
    }

    /** Runs perSample (i) over the block in chunks that fit the key scratch. */
    template <typename PerSample>
    inline void forEachSample (TolWispAudioProcessor& p, int numSamples, int channels, PerSample&& perSample) noexcept
    {
        const bool filterOn = p.sideChainFilterOn.load (std::memory_order_relaxed);
        const int chunk = (int) p.keyScratch[0].size();

        for (int start = 0; start < numSamples; start += chunk)
        {
            const int n = juce::jmin (chunk, numSamples - start);
            prepareChunkKeys (p, channels, start, n, filterOn);

            for (int i = start; i < start + n; ++i)
                perSample (i);
        }
    }

    inline float detect (TolWispAudioProcessor& p, float level, int ch) noexcept
    {
        return p.gainComputer.detectorEntry (p.gainComputer, level, ch);
    }

    struct WritePointers
    {
        float* channel[2] { nullptr, nullptr };
        float* operator[] (int ch) const noexcept { return channel[ch]; }
    };

    inline WritePointers writePointers (juce::AudioBuffer<float>& buffer, int channels) noexcept
    {
        WritePointers pointers;
        for (int ch = 0; ch < channels; ++ch)
            pointers.channel[ch] = buffer.getWritePointer (ch);
        return pointers;
    }

    /** (a + b) mod n for a < n: one compare in place of a division on the per-sample
        path; anything else still takes the remainder. */
    inline unsigned wrapSum (unsigned a, unsigned b, unsigned n) noexcept
    {
        const unsigned sum = a + b;

        if (sum < n)
            return sum;

        return b < n ? sum - n : sum % n;
    }

    inline int nextSlot (int slot, int n) noexcept { return (int) wrapSum ((unsigned) slot, 1u, (unsigned) n); }

    inline void advanceRing (LookAheadChannel& line, unsigned length, int lookAhead) noexcept
    {
        line.writePos = wrapSum (line.writePos, 1u, length);
        line.readPos = wrapSum (line.writePos, (unsigned) lookAhead, length);
    }
}

//==============================================================================
float computeChannelGain (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer, int ch, int i) noexcept
{
    const float key = filteredKey (p, ch, i);
    p.keyLevel[ch] = std::abs (p.detectorGainRamp.current * key);
    p.channelGain[ch] = detect (p, p.keyLevel[ch], ch);
    return buffer.getReadPointer (ch)[i];
}

float computeChannelGainFeedback (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer, int ch, int i) noexcept
{
    const float key = filteredKey (p, ch, i);
    p.keyLevel[ch] = std::abs (p.detectorGainRamp.current * key);
    const float fedBack = (p.channelGain[ch] * p.keyLevel[ch]) * p.outputRamp.current;
    p.feedbackGain[ch] = detect (p, fedBack, ch);
    return buffer.getReadPointer (ch)[i];
}

void processSamplesDirect (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int channels = p.blockChannelCount;
    const bool meters = metersWanted (p);
    const bool inputShowsKey = p.inputMonitorShowsKey.load (std::memory_order_relaxed);
    const auto channelGainFn = p.gainComputerFn;
    const auto out = writePointers (buffer, channels);

    forEachSample (p, numSamples, channels, [&] (int i)
    {
        if (p.rampsRunning)
            p.advanceParameterRamps();

        const float gIn = p.mainInputRamp.current, gOut = p.outputRamp.current, gM = p.masterRamp.current;
        const float w = p.wetDryRamp.current, d = p.wetDryRamp.dryCurrent;

        for (int ch = 0; ch < channels; ++ch)
        {
            const float x = channelGainFn (p, buffer, ch, i);
            const float xIn = x * gIn;
            const float y = (((gOut * w) * p.channelGain[ch]) * xIn + x * d) * gM;
            out[ch][i] = y;

            if (meters)
                feedMeters (p, ch, inputShowsKey ? p.keyLevel[ch] : std::abs (xIn),
                            p.channelGain[ch] * w + d, std::abs (y));

            if (p.feedbackActive)
                p.channelGain[ch] = p.feedbackGain[ch];
        }
    });
}

void processSamplesAudition (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int channels = p.blockChannelCount;
    const bool meters = metersWanted (p);

    forEachSample (p, numSamples, channels, [&] (int i)
    {
        if (p.rampsRunning)
            p.advanceParameterRamps();

        for (int ch = 0; ch < channels; ++ch)
        {
            const float v = filteredKey (p, ch, i) * p.detectorGainRamp.current;
            buffer.getWritePointer (ch)[i] = v;

            if (meters)
                feedMeters (p, ch, 0.0f, p.wetDryRamp.dryCurrent + p.wetDryRamp.current, std::abs (v));
        }
    });
}

//==============================================================================
namespace
{
// The scheduler's body, inlined into the look-ahead kernel.
[[gnu::always_inline]] inline void scheduleLookAheadGain (TolWispAudioProcessor& p, int ch) noexcept
{
    auto& line = p.lookAheadLine.channels[ch];
    const int n = p.lookAheadLength;
    const int la = p.lookAheadSamples;
    const float g = p.channelGain[ch];
    const int w = (int) line.writePos;
    const int r = (int) line.readPos;
    const float out = line.lookAheadGain;
    auto& ring = line.gainRing;

    ring[(size_t) r] = g;

    if (la <= 0)
    {
        line.lookAheadGain = ring[(size_t) w];
        return;
    }

    const int previous = r == 0 ? n - 1 : r - 1;

    if (ring[(size_t) previous] > g)
    {
        const int qr = line.queueRead;
        const int qw = line.queueWrite;
        const int count = qw - qr + (qw < qr ? n : 0);
        const auto distanceTo = [r, n] (int from) { const int len = r - from; return len > 0 ? len : len + n; };
        bool replaced = false;
        int slot = qr;

        for (int j = 0; j <= count; ++j, slot = nextSlot (slot, n))
        {
            float m, start;
            int length;

            if (j == 0)
            {
                m = (g - out) / (float) (la + 1);
                start = out;
                length = la;
            }
            else
            {
                const int p0 = line.segEnd[(size_t) (slot == 0 ? n - 1 : slot - 1)];
                length = distanceTo (p0);
                start = ring[(size_t) p0];
                m = (g - start) / (float) length;
            }

            if (line.segSlope[(size_t) slot] > m)
            {
                if (j == 0)
                    line.segStep = 0;

                line.segStart[(size_t) slot] = start;
                line.segLength[(size_t) slot] = length;
                line.segSlope[(size_t) slot] = m;
                line.queueWrite = slot;
                line.segEnd[(size_t) slot] = r;
                line.segTarget[(size_t) slot] = g;
                line.rampActive = true;
                replaced = true;
                break;
            }
        }

        if (! replaced && line.rampActive)
        {
            const int p0 = line.segEnd[(size_t) qw];
            const int length = distanceTo (p0);
            const int next = nextSlot (qw, n);
            line.queueWrite = next;
            line.segEnd[(size_t) next] = r;
            line.segStart[(size_t) next] = ring[(size_t) p0];
            line.segSlope[(size_t) next] = (g - ring[(size_t) p0]) / (float) length;
            line.segTarget[(size_t) next] = g;
            line.segLength[(size_t) next] = length;
        }
    }

    if (line.rampActive)
    {
        const int k = line.queueRead;

        if (line.segStep < line.segLength[(size_t) k])
        {
            const float v = (float) (line.segStep + 1) * line.segSlope[(size_t) k] + line.segStart[(size_t) k];

            if (ring[(size_t) w] > v)
                ring[(size_t) w] = v;

            line.lookAheadGain = ring[(size_t) w];
            ++line.segStep;
        }
        else
        {
            line.lookAheadGain = line.segTarget[(size_t) k];
            line.segSlope[(size_t) k] = 0.0f;
            line.segStep = 0;

            if (line.queueRead == line.queueWrite)
                line.rampActive = false;
            else
                line.queueRead = nextSlot (k, n);
        }
    }

    if (! line.rampActive)
        line.lookAheadGain = ring[(size_t) w];
}
} // namespace

void lookAheadGainRamp (TolWispAudioProcessor& p, int ch) noexcept
{
    scheduleLookAheadGain (p, ch);
}

void processSamplesLookAhead (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int channels = p.blockChannelCount;
    const unsigned length = (unsigned) p.lookAheadLength;
    const bool editorOpen = p.editorOpen.load (std::memory_order_relaxed);
    const bool meters = metersWanted (p);
    const bool inputShowsKey = p.inputMonitorShowsKey.load (std::memory_order_relaxed);
    const auto out = writePointers (buffer, channels);

    forEachSample (p, numSamples, channels, [&] (int i)
    {
        if (p.rampsRunning)
            p.advanceParameterRamps();

        const float gIn = p.mainInputRamp.current, gOut = p.outputRamp.current, gM = p.masterRamp.current;
        const float w = p.wetDryRamp.current, d = p.wetDryRamp.dryCurrent, gDet = p.detectorGainRamp.current;

        for (int ch = 0; ch < channels; ++ch)
        {
            auto& line = p.lookAheadLine.channels[ch];
            const unsigned wp = line.writePos;
            const unsigned rp = line.readPos;

            p.keyLevel[ch] = std::abs (line.keyRing[rp]);

            if (p.feedbackActive)
                p.feedbackGain[ch] = detect (p, p.channelGain[ch] * p.keyLevel[ch], ch);
            else
                p.channelGain[ch] = detect (p, p.keyLevel[ch], ch);

            float* samples = out[ch];
            const float x = samples[i];
            const float key = filteredKey (p, ch, i);

            scheduleLookAheadGain (p, ch);
            const float gLA = line.lookAheadGain;

            const float e = line.delayRing[wp];
            const float eIn = e * gIn;
            const float y = (((gOut * w) * gLA) * eIn + e * d) * gM;
            samples[i] = y;

            if (editorOpen)
            {
                p.keyLevel[ch] = std::abs (line.keyRing[wp]);

                if (meters)
                    feedMeters (p, ch, inputShowsKey ? p.keyLevel[ch] : std::abs (eIn), gLA * w + d, std::abs (y));
            }

            line.delayRing[wp] = x;
            line.keyRing[wp] = key * gDet;
            advanceRing (line, length, p.lookAheadSamples);

            if (p.feedbackActive)
                p.channelGain[ch] = p.feedbackGain[ch];
        }
    });
}

void processSamplesLookAheadAudition (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int channels = p.blockChannelCount;
    const unsigned length = (unsigned) p.lookAheadLength;
    const bool meters = metersWanted (p);

    forEachSample (p, numSamples, channels, [&] (int i)
    {
        if (p.rampsRunning)
            p.advanceParameterRamps();

        for (int ch = 0; ch < channels; ++ch)
        {
            auto& line = p.lookAheadLine.channels[ch];
            const unsigned wp = line.writePos;
            const float key = filteredKey (p, ch, i);
            const float y = line.keyRing[wp];
            buffer.getWritePointer (ch)[i] = y;

            if (meters)
                feedMeters (p, ch, 0.0f, p.wetDryRamp.dryCurrent + p.wetDryRamp.current, std::abs (y));

            line.keyRing[wp] = key * p.detectorGainRamp.current;
            advanceRing (line, length, p.lookAheadSamples);
        }
    });
}
} // namespace tolwisp
