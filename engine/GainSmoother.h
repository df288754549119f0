#pragma once

// The envelope: attack, release and lock time on the computed gain.

#include <atomic>
#include <cmath>

namespace tolwisp
{
/** Repairs a gain in place: huge or infinite gives 1, negative or NaN gives 0. */
inline void sanitiseGain (float& x) noexcept
{
    if (x > 1000.0f || std::isinf (x))
        x = 1.0f;
    else if (x < 0.0f || std::isnan (x))
        x = 0.0f;
}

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

    /** One envelope step of a channel towards the target g, on the channel's
        smoothed gain and lock count wherever they are kept: between blocks in
        smoothedGain and holdCounter, over a chunk in the kernels' registers. */
    static float smoothGain (float g, float& smoothed, int& hold, float attackCoef, float releaseCoef, int holdSamples) noexcept
    {
        if (smoothed > g)
        {
            smoothed = (smoothed - g) * attackCoef + g;
            hold = holdSamples;
        }
        else if (hold >= 1)
        {
            --hold;
        }
        else if (smoothed < 1.0f)
        {
            smoothed = (smoothed - g) * releaseCoef + g;
        }

        sanitiseGain (smoothed);
        return smoothed;
    }

    void setAttackTime (float ms, float sampleRate) noexcept;
    void setReleaseTime (float ms, float sampleRate) noexcept;
    void setHoldTime (float ms, float sampleRate) noexcept;
};
} // namespace tolwisp
