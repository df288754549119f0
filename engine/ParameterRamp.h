#pragma once

// One ramp: a value gliding linearly to a target set from any thread, the wet
// factor carrying the dry one, and the look-ahead length in whole samples.

#include <atomic>
#include <cmath>

namespace tolwisp
{
/** How a ramp moves: the step per sample, the samples left and the side it comes
    from. The value ramps and the look-ahead ramp share the rule. */
struct RampMotion
{
    float step = 0.0f;
    int remaining = 0;     // samples left: the ramp lands on the target after n at the latest
    bool rising = true;    // end test: value >= target, else target >= value

    /** What stepping a ramp through a run of samples did. */
    struct Run
    {
        int samples;    // advances made
        bool arrived;   // the last of them landed on the target
    };

    /** The step that covers distance in numSamples samples; false when there is
        nothing to move. A NaN step counts as movement, as a plain != test would have it. */
    bool prepareStep (float distance, float numSamples) noexcept
    {
        step = distance / numSamples;

        if (step == 0.0f)
            return false;

        rising = ! (step < 0.0f);
        remaining = (int) numSamples;
        return true;
    }

    /** The end test: value has reached target from the side the ramp comes from. */
    static bool hasArrived (float value, float target, bool up) noexcept
    {
        return up ? value >= target : target >= value;
    }

    /** Counts one sample of the motion (left holds the samples left): true when the
        ramp ends there, where the caller lands it exactly on the target. Summing the
        step in floats drifts: a sum that reaches the target early is ended by the end
        test (so the ramp never passes it), one that falls short after n samples by the
        count (so it is never late). */
    static bool endsAt (int& left, float value, float target, bool up) noexcept
    {
        return --left <= 0 || hasArrived (value, target, up);
    }
};

/** A value that glides linearly to a new target over one block. The target and
    the dirty flag are written by setters on any thread; the rest belongs to the
    audio thread (setOnOff also clears `active` from the caller's thread). */
struct ParameterRamp : RampMotion
{
    std::atomic<float> target;
    float current;
    std::atomic<bool> active { false };
    std::atomic<bool> dirty { false };
    bool powerFlag = false;            // moving as part of an on/off transition

    ParameterRamp (float initialTarget, float initialCurrent) noexcept
        : target (initialTarget), current (initialCurrent) {}

    float getTarget() const noexcept { return target.load (std::memory_order_relaxed); }

    /** Step towards the target over n samples; false when there is nothing to move. */
    bool prepareStep (float numSamples) noexcept
    {
        return RampMotion::prepareStep (getTarget() - current, numSamples);
    }

    /** One sample; returns true on arrival, where current snaps to the target. */
    bool advance() noexcept
    {
        return stepTowards (current, remaining, step, rising, getTarget());
    }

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

        if (! endsAt (left, value, to, up))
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

    /** advance() for up to n samples, stopping at the arrival; record (i, wet, dry)
        gets the values after each. */
    template <typename Record>
    Run advanceFor (int n, Record&& record) noexcept
    {
        Run run { 0, false };

        while (run.samples < n && ! run.arrived)
        {
            run.arrived = advance();
            record (run.samples++, current, dryCurrent);
        }

        return run;
    }
};

/** Look-ahead length in samples, moved in whole samples over ten blocks: the
    float current rounds to the length used, lookAheadSamples. */
struct LookAheadRamp : RampMotion
{
    static constexpr int blocksPerMove = 10;

    float current = 0.0f;
    int target = 0;
    std::atomic<bool> active { false };

    /** Aims at newTarget from the length in use over ten blocks of numSamples;
        false when there is nothing to move. */
    bool prepareStep (int newTarget, int lookAheadSamples, int numSamples) noexcept
    {
        target = newTarget;
        return RampMotion::prepareStep ((float) (target - lookAheadSamples), (float) blocksPerMove * (float) numSamples);
    }

    /** One sample: lookAheadSamples takes the rounded current; true on arrival,
        where both take the target. The end test compares the rounded length. */
    bool advance (int& lookAheadSamples) noexcept
    {
        current += step;
        lookAheadSamples = (int) std::round (current);
        const float to = (float) target;

        if (! endsAt (remaining, (float) lookAheadSamples, to, rising))
            return false;

        lookAheadSamples = target;
        current = to;
        return true;
    }

    /** advance() for up to n samples, stopping at the arrival; record (i, length)
        gets the length after each. */
    template <typename Record>
    Run advanceFor (int n, int& lookAheadSamples, Record&& record) noexcept
    {
        Run run { 0, false };

        while (run.samples < n && ! run.arrived)
        {
            run.arrived = advance (lookAheadSamples);
            record (run.samples++, lookAheadSamples);
        }

        return run;
    }
};
} // namespace tolwisp
