#pragma once

// The processor's ramps as one set: the one list of them, stepping them through
// a run of samples (inline, for the kernels' chunks), the targets of an on/off
// transition and the landing of a threshold no kernel reads. The processor's
// prepareParameterRamps and advanceParameterRamps are defined in ParameterRamps.cpp.

#include "TolWispAudioProcessor.h"

#include <algorithm>
#include <cstddef>

namespace tolwisp
{
/** Runs visit on each gain ramp: the five that an on/off transition moves together. */
template <typename Processor, typename Visit>
inline void forEachGainRamp (Processor& p, Visit&& visit) noexcept
{
    visit (p.mainInputRamp);
    visit (p.detectorGainRamp);
    visit (p.outputRamp);
    visit (p.masterRamp);
    visit (p.wetDryRamp);
}

/** Runs visit on each ramp that a change of its own value starts: the gains and
    the threshold. The look-ahead ramp, in whole samples, is of a type of its own. */
template <typename Processor, typename Visit>
inline void forEachValueRamp (Processor& p, Visit&& visit) noexcept
{
    forEachGainRamp (p, visit);
    visit (p.thresholdRamp);
}

/** Whether a ramp outside an on/off transition still runs. */
inline bool anyRampActive (const TolWispAudioProcessor& p) noexcept
{
    bool any = p.lookAheadRamp.active.load (std::memory_order_relaxed);
    forEachValueRamp (p, [&any] (const auto& ramp) { any = any || ramp.active.load (std::memory_order_relaxed); });
    return any;
}

/** What the gain ramps head for in an on/off transition. */
struct GainRampTargets
{
    float mainInput, detector, output, master, wet, dry;
};

/** Switched off, the signal ends as the unity dry signal. */
inline constexpr GainRampTargets switchedOffTargets { 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f };

inline void aimGainRamps (TolWispAudioProcessor& p, const GainRampTargets& t) noexcept
{
    p.wetDryRamp.target.exchange (t.wet);
    p.wetDryRamp.dryTarget.exchange (t.dry);
    p.mainInputRamp.target.exchange (t.mainInput);
    p.detectorGainRamp.target.exchange (t.detector);
    p.outputRamp.target.exchange (t.output);
    p.masterRamp.target.exchange (t.master);
}

/** Steps a ramp that runs on its own through up to n samples (the values after each
    step go to the record in args), taking its flag down where it arrives. Returns
    the samples stepped, 0 for a ramp at rest, and raises stillRunning when it goes on. */
template <typename Ramp, typename... Args>
inline int advanceActiveRamp (Ramp& ramp, int n, bool& stillRunning, Args&&... args) noexcept
{
    if (! ramp.active.load (std::memory_order_relaxed))
        return 0;

    const auto run = ramp.advanceFor (n, std::forward<Args> (args)...);

    // A plain store: the flag publishes nothing (step and count are the audio thread's own).
    if (run.arrived)
        ramp.active.store (false, std::memory_order_relaxed);
    else
        stillRunning = true;

    return run.samples;
}

/** The ramps' values over a run of up to `capacity` samples, under the names the
    kernels give them: entry i holds the value after sample i's step. */
template <std::size_t capacity>
struct RampValues
{
    float gIn[capacity], gDet[capacity], gOut[capacity], wet[capacity], dry[capacity], gM[capacity], threshold[capacity];
    int lookAhead[capacity];

    /** Entry i = the values in use now. */
    void record (const TolWispAudioProcessor& p, int i) noexcept
    {
        gIn[i] = p.mainInputRamp.current;
        gDet[i] = p.detectorGainRamp.current;
        gOut[i] = p.outputRamp.current;
        wet[i] = p.wetDryRamp.current;
        dry[i] = p.wetDryRamp.dryCurrent;
        gM[i] = p.masterRamp.current;
        threshold[i] = p.gainComputer.thresholdNorm.load (std::memory_order_relaxed);
        lookAhead[i] = p.lookAheadSamples;
    }
};

/** values[from, n) = value, the value read once (a store to values could alias it). */
template <typename Value>
inline void fillWith (Value* values, int from, int n, Value value) noexcept
{
    std::fill (values + from, values + n, value);
}

/** Steps every ramp that runs on its own through n samples, each in a short loop
    of its own (outside an on/off transition they do not meet); a ramp at rest
    fills its entries. The threshold the ramp reaches becomes the gain computer's.
    rampsRunning ends when no ramp runs on. */
template <std::size_t capacity>
inline void advanceRampsOver (TolWispAudioProcessor& p, int n, RampValues<capacity>& v) noexcept
{
    bool anyActive = false;
    const auto plain = [&] (ParameterRamp& ramp, float* values)
    {
        const int from = advanceActiveRamp (ramp, n, anyActive, [values] (int i, float value) { values[i] = value; });
        fillWith (values, from, n, ramp.current);
    };

    plain (p.mainInputRamp, v.gIn);
    plain (p.detectorGainRamp, v.gDet);
    plain (p.outputRamp, v.gOut);
    plain (p.masterRamp, v.gM);

    auto& threshold = p.thresholdRamp;
    const bool thresholdMoved = threshold.active.load (std::memory_order_relaxed);
    plain (threshold, v.threshold);

    if (thresholdMoved)
        p.gainComputer.thresholdNorm.store (threshold.current, std::memory_order_relaxed);
    else
        fillWith (v.threshold, 0, n, p.gainComputer.thresholdNorm.load (std::memory_order_relaxed));

    const int laFrom = advanceActiveRamp (p.lookAheadRamp, n, anyActive, p.lookAheadSamples,
                                          [&v] (int i, int samples) { v.lookAhead[i] = samples; });
    fillWith (v.lookAhead, laFrom, n, p.lookAheadSamples);

    auto& wetDry = p.wetDryRamp;
    const int wetFrom = advanceActiveRamp (wetDry, n, anyActive, [&v] (int i, float wet, float dry) { v.wet[i] = wet; v.dry[i] = dry; });
    fillWith (v.wet, wetFrom, n, wetDry.current);
    fillWith (v.dry, wetFrom, n, wetDry.dryCurrent);

    if (! anyActive)
        p.rampsRunning = false;
}

/** For the kernels that never read the threshold: a threshold ramp that ends
    within the block of numSamples lands at its start, as stepping it would leave it. */
void landUnheardThreshold (TolWispAudioProcessor&, int numSamples) noexcept;
} // namespace tolwisp
