#pragma once

// Per-block linear gain and value ramps set from any thread.

#include <atomic>
#include <cmath>

namespace tolwisp
{
/** A value that glides linearly to a new target over one block. The target and
    the dirty flag are written by setters on any thread; the rest belongs to the
    audio thread (setOnOff also clears `active` from the caller's thread). */
struct ParameterRamp
{
    std::atomic<float> target;
    float current;
    float step = 0.0f;
    int remaining = 0;                 // samples left: the ramp lands on the target after exactly n
    bool rising = true;                // end test: current >= target, else target >= current
    std::atomic<bool> active { false };
    std::atomic<bool> dirty { false };
    bool powerFlag = false;            // moving as part of an on/off transition

    ParameterRamp (float initialTarget, float initialCurrent) noexcept
        : target (initialTarget), current (initialCurrent) {}

    float getTarget() const noexcept { return target.load (std::memory_order_relaxed); }

    bool hasArrived() const noexcept
    {
        const float t = getTarget();
        return rising ? current >= t : t >= current;
    }

    /** Step towards the target over n samples; false when there is nothing to move.
        A NaN step counts as movement, as a plain != test would have it. */
    bool prepareStep (float numSamples) noexcept
    {
        step = (getTarget() - current) / numSamples;

        if (step == 0.0f)
            return false;

        rising = ! (step < 0.0f);
        remaining = (int) numSamples;
        return true;
    }

    /** One sample; returns true on arrival, where current snaps to the target.
        Summing the step in floats can fall a hair short of the target after n
        samples, so the count ends the ramp on time as well as the end test. */
    bool advance() noexcept
    {
        return stepTowards (current, remaining, step, rising, getTarget());
    }

    struct Run
    {
        int samples;    // advances made
        bool arrived;   // the last of them landed on the target
    };

    /** advance() for up to n samples, stopping at the arrival, with the running values
        in registers rather than stored and reloaded each sample; record (i, value)
        gets the value after each. */
    template <typename Record>
    Run advanceFor (int n, Record&& record) noexcept
    {
        float value = current;
        int left = remaining;
        const float increment = step;
        const bool up = rising;
        Run run { 0, false };

        while (run.samples < n)
        {
            run.arrived = stepTowards (value, left, increment, up, getTarget());
            record (run.samples++, value);

            if (run.arrived)
                break;
        }

        current = value;
        remaining = left;
        return run;
    }

private:
    // The one step rule of advance() and advanceFor().
    static bool stepTowards (float& value, int& left, float increment, bool up, float to) noexcept
    {
        value += increment;

        if (--left > 0 && ! (up ? value >= to : to >= value))
            return false;

        value = to;
        return true;
    }
};

/** Wet factor ramp carrying the dry factor along (dry = 1 - wet while moving). */
struct WetDryRamp : ParameterRamp
{
    std::atomic<float> dryTarget;
    float dryCurrent;

    WetDryRamp() noexcept : ParameterRamp (0.0f, 0.0f), dryTarget (1.0f), dryCurrent (1.0f) {}

    bool advance() noexcept
    {
        const bool arrived = ParameterRamp::advance();
        dryCurrent = arrived ? dryTarget.load (std::memory_order_relaxed) : 1.0f - current;
        return arrived;
    }
};

/** Look-ahead length in samples, moved in whole samples. */
struct LookAheadRamp
{
    float current = 0.0f;
    int target = 0;
    float step = 0.0f;
    int remaining = 0;   // samples left, as in ParameterRamp
    bool rising = true;
    std::atomic<bool> active { false };
};
} // namespace tolwisp
