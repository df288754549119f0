#pragma once

#include <atomic>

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
void sanitiseGain (float& gain) noexcept;
} // namespace tolwisp
