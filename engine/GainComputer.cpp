#include "GainComputer.h"
#include "TolWispConstants.h"

#include <cmath>

namespace tolwisp
{
namespace
{
    inline float get (const std::atomic<float>& f) noexcept { return f.load (std::memory_order_relaxed); }
    inline void put (std::atomic<float>& f, float v) noexcept { f.exchange (v); }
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

float GainComputer::gainThenSmooth (GainComputer& c, float& level, int& channel) noexcept
{
    float g = c.staticGainCurve (level);
    return c.smoother.smoothGain (g, channel);
}

float GainComputer::staticGainCurve (float x) const noexcept
{
    // NaN compares false everywhere and falls through to unity gain.
    if (get (kneeLowerLin) < x && x < get (kneeUpperLin))
    {
        const float n = normalisedLevel (x);
        const float y = (get (kneeA) * n) * n + get (kneeB) * n + get (kneeC);
        return normalisedToLinear (y) / x;
    }

    if (! (x >= get (kneeUpperLin)))
        return 1.0f;

    const float n = normalisedLevel (x);
    const float y = get (slope) * n + get (intercept);
    return normalisedToLinear (y) / x;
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

    put (kneeLowerLin, normalisedToLinear (get (kneeLowerNorm)));
    put (kneeUpperLin, normalisedToLinear (get (kneeUpperNorm)));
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
