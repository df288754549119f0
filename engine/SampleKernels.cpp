// The block kernels of every processing mode (plain, feedback, audition, look-ahead)
// and the per-sample parameter-ramp advance they share.

#include "SampleKernels.h"
#include "ParameterRamps.h"

// The kernels work through a block in chunks of up to chunkLength samples. Per
// chunk the ramps run first (one advance per sample while any runs, their values
// kept per sample), then the side-chain filters of both channels in one loop,
// then what does not depend on the sample before (levels, and the static curve
// unless the detector hears its own gain) as plain loops the compiler
// vectorises, and last the serial part (smoother, look-ahead fade, mix, meters)
// with its state in registers. The order of operations is the per-sample one.

namespace tolwisp
{
namespace
{
    constexpr int chunkLength = 128;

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

    //==========================================================================
    /** The ramp values of the samples of one chunk. While ramps run, entry i holds
        sample i (after that sample's advance); otherwise entry 0 holds them all. */
    using ChunkRamps = RampValues<chunkLength>;

    template <bool moving, typename Value>
    inline Value at (const Value* values, int i) noexcept
    {
        if constexpr (moving)
            return values[i];
        else
            return values[0];
    }

    template <bool moving>
    inline void runRamps (TolWispAudioProcessor& p, ChunkRamps& r, int n) noexcept
    {
        if constexpr (moving)
        {
            // An on/off transition couples the ramps (their order, the end of the
            // transition): sample by sample. Otherwise each ramp is on its own and
            // runs through the chunk in a short loop of its own, with the same values.
            if (p.powerRampRunning)
            {
                for (int i = 0; i < n; ++i)
                {
                    if (p.rampsRunning)
                        p.advanceParameterRamps();

                    r.record (p, i);
                }

                return;
            }

            advanceRampsOver (p, n, r);
        }
        else
        {
            juce::ignoreUnused (n);
            r.record (p, 0);
        }
    }

    /** The curve per sample of a chunk whose ramps run (the threshold may move),
        else the block's set. */
    struct ChunkCurve
    {
        float lowerLin[chunkLength], upperLin[chunkLength], b[chunkLength], c[chunkLength], aboveOffset[chunkLength];
        CurveRegisters fixed;
    };

// The loops over the curve run in the widest vectors the machine has; without FMA
// the arithmetic, and so the result, is the same in every width. Not under
// ThreadSanitizer: the clones' resolvers run before it is set up and crash.
#if defined (__x86_64__) && defined (__GNUC__) && ! defined (__clang__) && ! defined (__SANITIZE_THREAD__)
 #define TOLWISP_WIDEST_VECTORS __attribute__ ((target_clones ("avx2", "default")))
#else
 #define TOLWISP_WIDEST_VECTORS
#endif

    template <bool soft>
    inline void curvesPerSample (const CurveCoefficients& curve, const float* threshold, ChunkCurve& cc, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const auto regs = curve.registersFor<soft> (threshold[i]);
            cc.lowerLin[i] = regs.lowerLin;
            cc.upperLin[i] = regs.upperLin;
            cc.b[i] = regs.b;
            cc.c[i] = regs.c;
            cc.aboveOffset[i] = regs.aboveOffset;
        }
    }

    TOLWISP_WIDEST_VECTORS
    void curvesPerSample (const CurveCoefficients& curve, const float* threshold, ChunkCurve& cc, int n) noexcept
    {
        if (curve.softKnee())
            curvesPerSample<true> (curve, threshold, cc, n);
        else
            curvesPerSample<false> (curve, threshold, cc, n);
    }

    template <bool moving>
    inline void prepareCurve (const CurveCoefficients& curve, const ChunkRamps& r, ChunkCurve& cc, int n) noexcept
    {
        cc.fixed = curve.registers();

        if constexpr (moving)
            curvesPerSample (curve, r.threshold, cc, n);
        else
            juce::ignoreUnused (r, n);
    }

    template <bool moving>
    inline CurveRegisters curveAt (const ChunkCurve& cc, int i) noexcept
    {
        if constexpr (moving)
            return { cc.lowerLin[i], cc.upperLin[i], cc.fixed.a, cc.b[i], cc.c[i], cc.fixed.aboveScale, cc.aboveOffset[i] };
        else
            return juce::ignoreUnused (i), cc.fixed;
    }

    /** The threshold the ramp reached at the end of a chunk becomes the curve's. */
    template <bool moving>
    inline void settleThreshold (CurveCoefficients& curve, const ChunkRamps& r, int n) noexcept
    {
        if constexpr (moving)
        {
            if (r.threshold[n - 1] != curve.thresholdNorm)
                curve.setThreshold (r.threshold[n - 1]);
        }
        else
        {
            juce::ignoreUnused (curve, r, n);
        }
    }

    /** gain[i] = curve (level[i]): independent per sample, vectorised. */
    TOLWISP_WIDEST_VECTORS
    void staticGainsFixed (const CurveRegisters& c, const float* level, float* gain, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            gain[i] = curveGain (c, level[i]);
    }

    TOLWISP_WIDEST_VECTORS
    void staticGainsPerSample (const ChunkCurve& cc, const float* level, float* gain, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            gain[i] = curveGain (CurveRegisters { cc.lowerLin[i], cc.upperLin[i], cc.fixed.a, cc.b[i], cc.c[i],
                                                  cc.fixed.aboveScale, cc.aboveOffset[i] }, level[i]);
    }

    template <bool moving>
    inline void staticGains (const ChunkCurve& cc, const float* level, float* gain, int n) noexcept
    {
        if constexpr (moving)
            staticGainsPerSample (cc, level, gain, n);
        else
            staticGainsFixed (cc.fixed, level, gain, n);
    }

    //==========================================================================
    struct Biquad
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

        Biquad() = default;

        explicit Biquad (const juce::dsp::IIR::Filter<float>& filter) noexcept
        {
            // getFilterOrder()'s test, (size - 1) / 2 == 2, inline: that call is out of line.
            if (filter.coefficients != nullptr && (filter.coefficients->coefficients.size() - 1) / 2 == 2)
            {
                const float* c = filter.coefficients->getRawCoefficients();
                b0 = c[0]; b1 = c[1]; b2 = c[2]; a1 = c[3]; a2 = c[4];
            }
        }

        // juce::dsp::IIR::Filter's second-order step, operation for operation.
        float step (float input, float& lv1, float& lv2) const noexcept
        {
            const float output = (input * b0) + lv1;
            lv1 = (input * b1) - (output * a1) + lv2;
            lv2 = (input * b2) - (output * a2);
            return output;
        }
    };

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
              meters (metersWanted (proc)),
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

    /** The detector's running state over one chunk in locals: kept in the block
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

        float smooth (float target, int ch) noexcept
        {
            return smoothStep (target, smoothed[ch], hold[ch], attackCoef, releaseCoef, holdSamples);
        }
    };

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
                {
                    const float fedBack = (det.channelGain[ch] * level[ch][i]) * gOut;
                    det.feedbackGain[ch] = det.smooth (curveGain<true> (curveAt<moving> (cc, i), fedBack), ch);
                }
                else
                {
                    det.channelGain[ch] = det.smooth (gain[ch][i], ch);
                }

                const float x = samples[ch][i];
                const float xIn = x * gIn;
                const float y = (((gOut * w) * det.channelGain[ch]) * xIn + x * d) * gM;
                samples[ch][i] = y;

                if (b.meters)
                    feedMeters (p, ch, b.inputShowsKey ? level[ch][i] : std::abs (xIn), det.channelGain[ch] * w + d, std::abs (y));

                if constexpr (feedback)
                    det.channelGain[ch] = det.feedbackGain[ch];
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
                    feedMeters (p, ch, 0.0f, at<moving> (r.dry, i) + at<moving> (r.wet, i), std::abs (b.out[ch][start + i]));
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

    //==========================================================================
    /** A channel's fade queue over one chunk: the rings through plain pointers and
        the positions in locals, so that no store to a ring makes the compiler
        reload them (a float store may alias any float member of the line). */
    struct FadeState
    {
        float* gainRing;
        FadeSegment* segments;
        unsigned writePos, readPos;
        int queueRead, queueWrite, segStep;
        bool rampActive;
        float lookAheadGain;

        explicit FadeState (LookAheadChannel& line) noexcept
            : gainRing (line.gainRing.data()), segments (line.segments.data()),
              writePos (line.writePos), readPos (line.readPos), queueRead (line.queueRead), queueWrite (line.queueWrite),
              segStep (line.segStep), rampActive (line.rampActive), lookAheadGain (line.lookAheadGain)
        {
        }

        void storeTo (LookAheadChannel& line) const noexcept
        {
            line.writePos = writePos;
            line.readPos = readPos;
            line.queueRead = queueRead;
            line.queueWrite = queueWrite;
            line.segStep = segStep;
            line.rampActive = rampActive;
            line.lookAheadGain = lookAheadGain;
        }
    };

    // The look-ahead fade scheduler, inlined into the look-ahead kernel.
    [[gnu::always_inline]] inline void scheduleLookAheadGain (FadeState& line, int n, int la, float g) noexcept
    {
        const int w = (int) line.writePos;
        const int r = (int) line.readPos;
        const float out = line.lookAheadGain;
        float* ring = line.gainRing;

        ring[r] = g;

        if (la <= 0)
        {
            line.lookAheadGain = ring[w];
            return;
        }

        const int previous = r == 0 ? n - 1 : r - 1;

        if (ring[previous] > g)
        {
            const int qr = line.queueRead;
            const int qw = line.queueWrite;
            const int count = qw - qr + (qw < qr ? n : 0);
            const auto distanceTo = [r, n] (int from) { const int len = r - from; return len > 0 ? len : len + n; };
            bool replaced = false;
            int slot = qr;

            for (int j = 0; j <= count; ++j, slot = nextSlot (slot, n))
            {
                float m, startGain;
                int length;

                if (j == 0)
                {
                    m = (g - out) / (float) (la + 1);
                    startGain = out;
                    length = la;
                }
                else
                {
                    const int p0 = line.segments[(size_t) (slot == 0 ? n - 1 : slot - 1)].end;
                    length = distanceTo (p0);
                    startGain = ring[p0];
                    m = (g - startGain) / (float) length;
                }

                if (auto& segment = line.segments[(size_t) slot]; segment.slope > m)
                {
                    if (j == 0)
                        line.segStep = 0;

                    segment.start = startGain;
                    segment.length = length;
                    segment.slope = m;
                    line.queueWrite = slot;
                    segment.end = r;
                    segment.target = g;
                    line.rampActive = true;
                    replaced = true;
                    break;
                }
            }

            if (! replaced && line.rampActive)
            {
                const int p0 = line.segments[(size_t) qw].end;
                const int length = distanceTo (p0);
                const int next = nextSlot (qw, n);
                line.queueWrite = next;
                auto& segment = line.segments[(size_t) next];
                segment.end = r;
                segment.start = ring[p0];
                segment.slope = (g - ring[p0]) / (float) length;
                segment.target = g;
                segment.length = length;
            }
        }

        if (line.rampActive)
        {
            const int k = line.queueRead;
            auto& segment = line.segments[(size_t) k];

            if (line.segStep < segment.length)
            {
                const float v = (float) (line.segStep + 1) * segment.slope + segment.start;

                if (ring[w] > v)
                    ring[w] = v;

                line.lookAheadGain = ring[w];
                ++line.segStep;
            }
            else
            {
                line.lookAheadGain = segment.target;
                segment.slope = 0.0f;
                line.segStep = 0;

                if (line.queueRead == line.queueWrite)
                    line.rampActive = false;
                else
                    line.queueRead = nextSlot (k, n);
            }
        }

        if (! line.rampActive)
            line.lookAheadGain = ring[w];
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

                    if constexpr (feedback)
                    {
                        gain[ch][i] = det.channelGain[ch];
                        det.feedbackGain[ch] = det.smooth (curveGain<true> (curveAt<moving> (cc, i), det.channelGain[ch] * level[ch][i]), ch);
                        det.channelGain[ch] = det.feedbackGain[ch];
                    }
                    else
                    {
                        gain[ch][i] = det.channelGain[ch] = det.smooth (gain[ch][i], ch);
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
                            feedMeters (p, ch, b.inputShowsKey ? keyLevel : std::abs (eIn), gLA * w + d, std::abs (y));
                    }

                    delayRing[wp] = x;
                    keyRing[wp] = keySample * gDet;
                    fade.writePos = wrapSum (wp, 1u, length);
                    fade.readPos = wrapSum (fade.writePos, (unsigned) la, length);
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
                        feedMeters (p, ch, 0.0f, at<moving> (r.dry, i) + at<moving> (r.wet, i), std::abs (y));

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

    /** The key of channel ch at sample i, through the channel's filter while it is on. */
    inline float filteredKey (TolWispAudioProcessor& p, int ch, int i) noexcept
    {
        const float key = p.keyChannels[ch][i];

        if (! p.sideChainFilterOn.load (std::memory_order_relaxed))
            return key;

        return p.keyFilter.processSample (p.sideChainFilters[ch], ch, key);
    }
}

//==============================================================================
float KeyFilterState::processSample (const juce::dsp::IIR::Filter<float>& filter, int ch, float input) noexcept
{
    return Biquad (filter).step (input, lv1[ch], lv2[ch]);
}

//==============================================================================
float computeChannelGain (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer, int ch, int i) noexcept
{
    const float key = filteredKey (p, ch, i);
    p.keyLevel[ch] = std::abs (p.detectorGainRamp.current * key);
    p.channelGain[ch] = p.gainComputer.detectorEntry (p.gainComputer, p.keyLevel[ch], ch);
    return buffer.getReadPointer (ch)[i];
}

float computeChannelGainFeedback (TolWispAudioProcessor& p, juce::AudioBuffer<float>& buffer, int ch, int i) noexcept
{
    const float key = filteredKey (p, ch, i);
    p.keyLevel[ch] = std::abs (p.detectorGainRamp.current * key);
    float fedBack = (p.channelGain[ch] * p.keyLevel[ch]) * p.outputRamp.current;
    p.feedbackGain[ch] = p.gainComputer.detectorEntry (p.gainComputer, fedBack, ch);
    return buffer.getReadPointer (ch)[i];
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
