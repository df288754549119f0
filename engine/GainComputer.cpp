// The curve's coefficient set, its gain for a level, and the envelope coefficients.

#include "GainComputer.h"
#include "TolWispConstants.h"

#include <cmath>

namespace tolwisp
{
//==============================================================================
float GainSmoother::coefficientFor (float ms, float sampleRate, float k) noexcept
{
    // Avoids dividing by zero and gives a coefficient of 0 for a time of practically nothing.
    if (ms < 0.001f)
        return 0.0f;

    // The divisor is the time in samples: 10 ms at 48000 Hz is 480, so k = -1 gives exp (-1/480),
    // about 0.9979. k must be negative for a result below 1.
    return std::exp (k / (ms * sampleRate * 0.001f));
}

void GainSmoother::setAttackTime (float ms, float sampleRate) noexcept
{
    attackCoef = coefficientFor (ms, sampleRate, diode);
    // Kept so that updateEnvelopeCoefficients can derive the coefficient again.
    appliedAttackMs = ms;
}

void GainSmoother::setReleaseTime (float ms, float sampleRate) noexcept
{
    releaseCoef = coefficientFor (ms, sampleRate, diode);
    appliedReleaseMs = ms;
}

void GainSmoother::setHoldTime (float ms, float sampleRate) noexcept
{
    // Fractions of a millisecond are dropped: 5.9 ms at 48000 Hz holds for 240 samples.
    const float whole = std::trunc (ms);
    holdSamples.exchange ((int) std::round (whole * sampleRate / 1000.0f));
}

//==============================================================================
void CurveCoefficients::set (float threshold, float ratio, float kneeAmount) noexcept
{
    curveRatio = ratio;
    knee = kneeAmount;

    // Ratios beyond this count as infinite, giving a flat line above the knee.
    if (std::abs (ratio) > 999.0f)
    {
        invRatio = 0.0f;
        ratioComplement = 1.0f;
    }
    else
    {
        invRatio = 1.0f / ratio;
        ratioComplement = (ratio - 1.0f) / ratio;
    }

    // A negative ratio narrows the knee: -0.1 gives a factor of 0.01, -100 gives 1.
    widthFactor = ratio > 0.0f ? 1.0f : std::log10 (std::abs (ratio) + 0.9f) / std::log10 (100.9f) * 0.99f + 0.01f;
    kneeWidth = widthFactor * kneeAmount;
    slope = invRatio;
    aboveScale = slope - 1.0f;

    if (! (kneeWidth < 0.001f))
    {
        const float k = ratioComplement, quarter = kneeWidth * 0.25f;
        // These offsets make the parabola meet the unity line and the ratio line with matching
        // slopes. Ratio 4 and width 0.1 give 0.03125 and 0.00625.
        kneeCentreOffset = (2.0f - k) * quarter;
        kneeTopOffset = (1.0f - k) * quarter;
        kneeA = -1.0f / kneeWidth;
        inverseWidth = 1.0f / kneeWidth;
    }

    // Must come last, as it reads the ratio and knee terms set above.
    setThreshold (threshold);
}

void CurveCoefficients::setThreshold (float t) noexcept
{
    const auto r = softKnee() ? registersFor<true> (t) : registersFor<false> (t);
    thresholdNorm = t;
    intercept = t * ratioComplement;

    if (kneeWidth < 0.001f)
    {
        // With equal bounds no level lies inside the knee, so the old quadratic is never selected.
        kneeLowerNorm = kneeUpperNorm = t;
    }
    else
    {
        const float h = (kneeWidth * 0.25f) * ratioComplement;
        kneeLowerNorm = t - h;
        kneeUpperNorm = t + h;
        kneeCentre = kneeCentreOffset + t;
        kneeTop = kneeTopOffset + t;
    }

    kneeLowerLin = r.lowerLin;
    kneeUpperLin = r.upperLin;
    kneeB = r.b;
    kneeC = r.c;
    aboveOffset = r.aboveOffset;
}

//==============================================================================
GainComputer::GainComputer() noexcept
{
    // Makes the curve usable before the first block; curveDirty stays set.
    rebuildCurve();
}

void GainComputer::setRatio (float ratio) noexcept
{
    curveRatio.store (ratio);
    // Raised after the value is stored; the other order would let the audio thread clear the flag
    // and still read the old ratio.
    curveDirty.store (true);
}

void GainComputer::setKnee (float kneeAmount) noexcept
{
    knee.store (kneeAmount);
    curveDirty.store (true);
}

void GainComputer::rebuildCurve() noexcept
{
    // Writes the plain curve fields, so after construction only the audio thread may call this.
    curve.set (thresholdNorm.load (std::memory_order_relaxed), curveRatio.load(), knee.load());
}

// Uses the stored times, for a new k or sample rate. The hold length also depends on the rate but
// is set only by setHoldTime.
void GainComputer::updateEnvelopeCoefficients (float k, float sampleRate) noexcept
{
    smoother.diode = k;
    smoother.attackCoef = GainSmoother::coefficientFor (smoother.appliedAttackMs, sampleRate, k);
    smoother.releaseCoef = GainSmoother::coefficientFor (smoother.appliedReleaseMs, sampleRate, k);
}
} // namespace tolwisp
