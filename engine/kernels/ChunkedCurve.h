// The static curve through one chunk of a kernel: one register set while the
// threshold rests, one per sample while it moves, and the static gains of the
// chunk's levels as vector loops. Included by SampleKernels.cpp only.

#pragma once

#include "GainComputer.h"
#include "ChunkedRamps.h"

namespace tolwisp
{
namespace
{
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
} // namespace
} // namespace tolwisp
