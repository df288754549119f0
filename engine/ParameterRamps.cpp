// The ramps at a block start (prepareParameterRamps), per sample in a chunk with an
// on/off transition (advanceParameterRamps) and the threshold's landing in the
// audition kernels. Outside a transition the kernels step them through each chunk
// (advanceRampsOver, ParameterRamps.h).

#include "ParameterRamps.h"

namespace tolwisp
{
void TolWispAudioProcessor::prepareParameterRamps (int numSamples)
{
    const float n = (float) numSamples;
    rampsDirty.exchange (false);

    if (takeDown (powerTransitionArmed))
    {
        forEachGainRamp (*this, [this, n] (auto& ramp)
        {
            if (ramp.prepareStep (n))
                ramp.powerFlag = rampsRunning = true;

            // A flag still up from a transition in progress keeps it running too.
            powerRampRunning = powerRampRunning || ramp.powerFlag;
        });
    }

    forEachValueRamp (*this, [this, n] (auto& ramp)
    {
        if (takeDown (ramp.dirty) && ramp.prepareStep (n))
        {
            ramp.active.store (true, std::memory_order_relaxed);
            rampsRunning = true;
        }
    });

    if (takeDown (lookAheadDirty))
    {
        // Computed in double and bounded before the conversion, so no stored time can
        // push the read position outside the line.
        const double wanted = std::round ((double) lookAheadMs.load() * getSampleRate() / 1000.0);
        const int target = wanted < (double) lookAheadLength ? juce::jmax (0, (int) juce::jmax (0.0, wanted)) : lookAheadLength - 1;

        if (lookAheadRamp.prepareStep (target, lookAheadSamples, numSamples))
        {
            lookAheadRamp.active.store (true, std::memory_order_relaxed);
            rampsRunning = true;
        }
    }
}

void TolWispAudioProcessor::advanceParameterRamps() noexcept
{
    // After a transition that ended within the chunk: one sample of the chunk stepper.
    if (! powerRampRunning)
    {
        RampValues<1> unused;
        advanceRampsOver (*this, 1, unused);
        return;
    }

    // An on/off transition moves the gains together and nothing else; it ends when
    // the last of them arrives.
    bool moving = false;
    forEachGainRamp (*this, [&moving] (auto& ramp)
    {
        if (! ramp.powerFlag)
            return;

        if (ramp.advance())
            ramp.powerFlag = false;
        else
            moving = true;
    });

    if (! moving)
    {
        processingActive.exchange (onTarget.load());
        powerRampRunning = false;
    }
}

void landUnheardThreshold (TolWispAudioProcessor& p, int numSamples) noexcept
{
    auto& ramp = p.thresholdRamp;

    if (p.powerRampRunning || ! ramp.active.load (std::memory_order_relaxed) || ramp.remaining > numSamples)
        return;

    ramp.current = ramp.getTarget();
    ramp.remaining = 0;
    ramp.active.store (false, std::memory_order_relaxed);
    p.gainComputer.thresholdNorm.store (ramp.current, std::memory_order_relaxed);

    if (! anyRampActive (p))
        p.rampsRunning = false;
}
} // namespace tolwisp
