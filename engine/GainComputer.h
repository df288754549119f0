// The static curve (threshold, ratio, knee) as one consistent coefficient set per
// block, its gain for a level, and the gain computer that owns curve and smoother.

#pragma once

#include "CurveMath.h"
#include "GainSmoother.h"
#include "TolWispConstants.h"

#include <atomic>

namespace tolwisp
{
/** What the kernels need of the curve for one threshold. */
struct CurveRegisters
{
    float lowerLin, upperLin;          // knee bounds, linear
    float a, b, c;                     // knee quadratic in the normalised level
    float aboveScale, aboveOffset;     // above the knee the gain is 2^(aboveScale * log2 x + aboveOffset)
};

/** The static curve as one consistent set, derived from threshold, ratio and knee.
    Owned by the audio thread. */
struct CurveCoefficients
{
    float thresholdNorm = 1.0f;
    float curveRatio = 1.0f;
    float knee = 0.0f;
    float widthFactor = 1.0f;
    float kneeWidth = 0.0f;
    float invRatio = 1.0f;
    float ratioComplement = 0.0f;
    float slope = 1.0f;
    float intercept = 0.0f;
    float kneeCentre = 0.0f;
    float kneeTop = 0.0f;
    float kneeLowerNorm = 1.0f;
    float kneeUpperNorm = 1.0f;
    float kneeLowerLin = 1.0f;
    float kneeUpperLin = 1.0f;
    float kneeA = 0.0f;
    float kneeB = 0.0f;
    float kneeC = 0.0f;
    float aboveScale = 0.0f;
    float aboveOffset = 0.0f;

    /** Ratio terms, knee width and the knee's threshold-free parts, then the threshold terms. */
    void set (float threshold, float ratio, float kneeAmount) noexcept;
    /** A new threshold with this set's ratio and knee. */
    void setThreshold (float threshold) noexcept;

    bool softKnee() const noexcept { return ! (kneeWidth < 0.001f); }

    /** The threshold-dependent terms for threshold t, this set's ratio and knee
        (soft: softKnee()). Inline and branch-free in t, so a loop over a moving
        threshold vectorises. A hard knee keeps the knee quadratic as it was. */
    template <bool soft>
    inline CurveRegisters registersFor (float t) const noexcept
    {
        CurveRegisters r;
        r.a = kneeA;
        r.aboveScale = aboveScale;
        r.aboveOffset = (slope + t * ratioComplement - 1.0f) * curvemath::normToLog2;

        if constexpr (soft)
        {
            const float h = (kneeWidth * 0.25f) * ratioComplement;
            const float p = kneeCentreOffset + t, q = kneeTopOffset + t;
            r.lowerLin = curvemath::exp2Of (((t - h) - 1.0f) * curvemath::normToLog2);
            r.upperLin = curvemath::exp2Of (((t + h) - 1.0f) * curvemath::normToLog2);
            r.b = (p * 2.0f) * inverseWidth;
            r.c = q - (p * p) * inverseWidth;
        }
        else
        {
            r.lowerLin = r.upperLin = curvemath::exp2Of ((t - 1.0f) * curvemath::normToLog2);
            r.b = kneeB;
            r.c = kneeC;
        }

        return r;
    }

    CurveRegisters registers() const noexcept
    {
        return { kneeLowerLin, kneeUpperLin, kneeA, kneeB, kneeC, aboveScale, aboveOffset };
    }

private:
    float kneeCentreOffset = 0.0f;   // p - t
    float kneeTopOffset = 0.0f;      // q - t
    float inverseWidth = 0.0f;       // 1 / kneeWidth
};

/** The static gain for a linear level x (inline so the kernels keep it in registers):
    1 below the knee, the knee quadratic inside it, the ratio line above it.
    shortChain takes the table-driven log2 and exp2, for loops in which each
    sample waits for the gain of the one before. */
template <bool shortChain = false>
inline float curveGain (const CurveRegisters& c, float x) noexcept
{
    using namespace curvemath;
    // Both branches are computed and one is selected, so a loop over levels vectorises.
    const bool above = x >= c.upperLin;                 // NaN compares false everywhere: unity gain
    const bool inKnee = (c.lowerLin < x) & (x < c.upperLin);
    // The vector loops keep the logarithm's input normal and finite. The table
    // form needs no bounds (any bit pattern gives a finite result, and a level
    // of 0 or NaN gets unity gain below), so the feedback chain goes without them.
    float safe = x;

    if constexpr (! shortChain)
    {
        safe = 1.0e-30f < safe ? safe : 1.0e-30f;
        safe = safe < 1.0e30f ? safe : 1.0e30f;
    }

    const auto parts = shortChain ? curvemath::log2ShortParts (safe) : curvemath::Log2Parts { log2Of (safe), 0.0f };
    const float octaves = shortChain ? parts.early + parts.late : parts.early;
    const float normalised = octaves * log2ToNorm + 1.0f;
    const float n = x < levelFloor ? 0.0f : normalised;
    const float y = (c.a * n) * n + c.b * n + c.c;
    const float kneeExponent = (y - 1.0f) * normToLog2 - octaves;

    if constexpr (shortChain)
    {
        // In 64ths, the factor folded into the ratio line's coefficients, and the
        // line applied to the logarithm's two parts apart: after the polynomial
        // only a multiply and an add remain before the power.
        const float scale64ths = c.aboveScale * 64.0f;
        const float above64ths = scale64ths * parts.late + (scale64ths * parts.early + c.aboveOffset * 64.0f);
        return exp2ShortOf64ths (above ? above64ths : (inKnee ? kneeExponent * 64.0f : 0.0f));
    }
    else
    {
        const float aboveExponent = c.aboveScale * octaves + c.aboveOffset;
        return exp2Of (above ? aboveExponent : (inKnee ? kneeExponent : 0.0f));
    }
}

/** Static compression curve (threshold, ratio, soft knee) in a normalised dB
    domain (1 = 0 dBFS, 0 = -96 dBFS), followed by the GainSmoother.
    Threshold, ratio and knee are inputs written on any thread (the threshold by
    its ramp on the audio thread); the audio thread derives one consistent set of
    curve coefficients from them at block start. The kernels run the per-sample
    gain path on copies of the curve and the smoother in registers
    (kernels/KernelRegisters.h). */
struct GainComputer
{
    std::atomic<float> thresholdNorm { 1.0f };
    std::atomic<float> curveRatio { 1.0f };
    std::atomic<float> knee { 0.0f };
    std::atomic<bool> curveDirty { true };
    CurveCoefficients curve;
    GainSmoother smoother;

    GainComputer() noexcept;

    /** The static gain for a level with the block's curve. */
    float staticGainCurve (float level) const noexcept { return curveGain (curve.registers(), level); }

    /** Any thread: store an input; the next block start derives the curve from it. */
    void setRatio (float ratio) noexcept;
    void setKnee (float kneeAmount) noexcept;

    /** Audio thread, block start: rebuilds the curve when an input changed. */
    void refreshCurve() noexcept
    {
        // A plain load first: the exchange is a locked instruction, rarely needed.
        if (curveDirty.load (std::memory_order_relaxed) && curveDirty.exchange (false))
            rebuildCurve();
        else if (const float t = thresholdNorm.load (std::memory_order_relaxed); t != curve.thresholdNorm)
            curve.setThreshold (t);   // a threshold ramp ran in a kernel that does not use the curve
    }

    /** The curve from the current inputs. */
    void rebuildCurve() noexcept;

    void updateEnvelopeCoefficients (float k, float sampleRate) noexcept;
};
} // namespace tolwisp
