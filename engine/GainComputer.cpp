#include "GainComputer.h"
#include "TolWispConstants.h"

#include <cmath>
#include <cstring>

namespace tolwisp
{
namespace
{
    inline float get (const std::atomic<float>& f) noexcept { return f.load (std::memory_order_relaxed); }

    // An exchange is a full barrier; the threshold ramp rewrites every field each
    // sample, most of them with the value they already hold (compared bit for bit).
    inline void put (std::atomic<float>& f, float v) noexcept
    {
        const float held = get (f);

        if (std::memcmp (&held, &v, sizeof (float)) != 0)
            f.exchange (v);
    }
}

//==============================================================================
float GainSmoother::coefficientFor (float ms, float sampleRate, float k) noexcept
{
    if (ms < 0.001f)
        return 0.0f;

    return std::exp (k / (ms * sampleRate * 0.001f));
}

float GainSmoother::smoothGain (float& g, int& ch) noexcept
{
    float s = smoothedGain[ch];

    if (s > g)
    {
        s = (s - g) * attackCoef + g;
        holdCounter[ch] = holdSamples.load (std::memory_order_relaxed);
    }
    else if (holdCounter[ch] >= 1)
    {
        --holdCounter[ch];
    }
    else if (s < 1.0f)
    {
        s = (s - g) * releaseCoef + g;
    }

    sanitiseGain (s);
    smoothedGain[ch] = s;
    return s;
}

void GainSmoother::setAttackTime (float ms, float sampleRate) noexcept
{
    attackCoef = coefficientFor (ms, sampleRate, diode);
    appliedAttackMs = ms;
}

void GainSmoother::setReleaseTime (float ms, float sampleRate) noexcept
{
    releaseCoef = coefficientFor (ms, sampleRate, diode);
    appliedReleaseMs = ms;
}

void GainSmoother::setHoldTime (float ms, float sampleRate) noexcept
{
    const float whole = std::trunc (ms);
    holdSamples.exchange ((int) std::round (whole * sampleRate / 1000.0f));
}

void sanitiseGain (float& x) noexcept
{
    if (x > 1000.0f || std::isinf (x))
        x = 1.0f;
    else if (x < 0.0f || std::isnan (x))
        x = 0.0f;
}

//==============================================================================
GainComputer::GainComputer() noexcept : detectorEntry (&GainComputer::gainThenSmooth) {}

float GainComputer::normalisedLevel (float x) noexcept
{
    if (x < levelFloor)
        return 0.0f;

    return (-96.0f - 20.0f * std::log10 (x)) / -96.0f;
}

float GainComputer::normalisedToLinear (float y) noexcept
{
    return std::pow (10.0f, (1.0f - y) * -96.0f / 20.0f);
}

namespace
{
    // The static curve, inlined into the per-sample entry as well.
    [[gnu::always_inline]] inline float curveGain (const GainComputer& c, float x) noexcept
    {
        const float lower = get (c.kneeLowerLin), upper = get (c.kneeUpperLin);
        float y;

        // NaN compares false everywhere and falls through to unity gain.
        if (lower < x && x < upper)
        {
            const float n = GainComputer::normalisedLevel (x);
            y = (get (c.kneeA) * n) * n + get (c.kneeB) * n + get (c.kneeC);
        }
        else if (! (x >= upper))
        {
            return 1.0f;
        }
        else
        {
            const float n = GainComputer::normalisedLevel (x);
            y = get (c.slope) * n + get (c.intercept);
        }

        return GainComputer::normalisedToLinear (y) / x;
    }
}

float GainComputer::gainThenSmooth (GainComputer& c, float& level, int& channel) noexcept
{
    float g = curveGain (c, level);
    return c.smoother.smoothGain (g, channel);
}

float GainComputer::staticGainCurve (float x) const noexcept
{
    return curveGain (*this, x);
}

void GainComputer::setRatioCoefficients() noexcept
{
    const float r = get (curveRatio);

    if (std::abs (r) > 999.0f)
    {
        put (invRatio, 0.0f);
        put (ratioComplement, 1.0f);
    }
    else
    {
        put (invRatio, 1.0f / r);
        put (ratioComplement, (r - 1.0f) / r);
    }

    if (r > 0.0f)
        put (widthFactor, 1.0f);
    else
        put (widthFactor, std::log10 (std::abs (r) + 0.9f) / std::log10 (100.9f) * 0.99f + 0.01f);
}

void GainComputer::setThresholdAndKnee() noexcept
{
    const float t = get (thresholdNorm);
    const float k = get (ratioComplement);
    const float w = get (kneeWidth);

    put (slope, get (invRatio));
    put (intercept, t * k);

    if (w < 0.001f)
    {
        put (kneeLowerNorm, t);
        put (kneeUpperNorm, t);
    }
    else
    {
        const float h = (w * 0.25f) * k;
        put (kneeLowerNorm, t - h);
        put (kneeUpperNorm, t + h);
        updateKneeCoefficients();
    }

    const float lowerNorm = get (kneeLowerNorm), upperNorm = get (kneeUpperNorm);
    const float lowerLin = normalisedToLinear (lowerNorm);
    put (kneeLowerLin, lowerLin);
    // A hard knee has both bounds at t: one power serves both.
    put (kneeUpperLin, upperNorm == lowerNorm ? lowerLin : normalisedToLinear (upperNorm));
}

void GainComputer::updateKneeCoefficients() noexcept
{
    const float t = get (thresholdNorm);
    const float k = get (ratioComplement);
    const float w = get (kneeWidth);

    const float p = (2.0f - k) * (w * 0.25f) + t;
    const float q = (1.0f - k) * (w * 0.25f) + t;
    put (kneeCentre, p);
    put (kneeTop, q);
    put (kneeA, -1.0f / w);
    put (kneeB, p * 2.0f / w);
    put (kneeC, q - p * p / w);
}

void GainComputer::updateEnvelopeCoefficients (float k, float sampleRate) noexcept
{
    smoother.diode = k;
    smoother.attackCoef = GainSmoother::coefficientFor (smoother.appliedAttackMs, sampleRate, k);
    smoother.releaseCoef = GainSmoother::coefficientFor (smoother.appliedReleaseMs, sampleRate, k);
}

void GainComputer::setRatio (float ratio) noexcept
{
    put (curveRatio, ratio);
    setRatioCoefficients();
    put (kneeWidth, get (widthFactor) * get (knee));
    setThresholdAndKnee();
}

void GainComputer::setKnee (float kneeAmount) noexcept
{
    put (knee, kneeAmount);
    put (kneeWidth, get (widthFactor) * kneeAmount);
    setThresholdAndKnee();
}
} // namespace tolwisp
