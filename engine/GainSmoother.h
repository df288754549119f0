#pragma once

// The envelope: attack, release and lock time on the computed gain.

#include <atomic>
#include <cmath>

namespace tolwisp
{
/** Envelope stage of the gain computer: attack on a falling gain, a lock (hold)
    before release on a rising one, curves shaped by the diode constant k.
    Audio thread only. */
struct GainSmoother
{
    float smoothedGain[2] { 1.0f, 1.0f };
    float attackCoef = 0.0f;
    float releaseCoef = 0.0f;
    float diode = 0.0f;
    float appliedAttackMs = 0.0f;
    float appliedReleaseMs = 0.0f;
    int holdCounter[2] { 0, 0 };
    std::atomic<int> holdSamples { 0 };

    /** One-pole factor reaching e^k of the distance after `ms` milliseconds; 0 below 0.001 ms. */
    static float coefficientFor (float ms, float sampleRate, float k) noexcept;

    float smoothGain (float& targetGain, int& ch) noexcept;

    void setAttackTime (float ms, float sampleRate) noexcept;
    void setReleaseTime (float ms, float sampleRate) noexcept;
    void setHoldTime (float ms, float sampleRate) noexcept;
};

/** Repairs a gain in place: huge or infinite gives 1, negative or NaN gives 0. */
inline void sanitiseGain (float& x) noexcept
{
    if (x > 1000.0f || std::isinf (x))
        x = 1.0f;
    else if (x < 0.0f || std::isnan (x))
        x = 0.0f;
}

/** One envelope step towards the target g on a channel's state (s, hold), which
    the kernels keep in registers over a block; smoothGain is the same step on the
    stored state. */
inline float smoothStep (float g, float& s, int& hold, float attackCoef, float releaseCoef, int holdSamples) noexcept
{
    if (s > g)
    {
        s = (s - g) * attackCoef + g;
        hold = holdSamples;
    }
    else if (hold >= 1)
    {
        --hold;
    }
    else if (s < 1.0f)
    {
        s = (s - g) * releaseCoef + g;
    }

    sanitiseGain (s);
    return s;
}
} // namespace tolwisp
