// The ramps through one chunk of a kernel: their values per sample while any
// runs, one value for the chunk while none does. Included by SampleKernels.cpp only.

#pragma once

#include "ParameterRamps.h"

namespace tolwisp
{
namespace
{
    /** The samples of the longest chunk the kernels work through at once. */
    constexpr int chunkLength = 128;

    /** The ramp values of the samples of one chunk. While ramps run, entry i holds
        sample i (after that sample's advance); otherwise entry 0 holds them all. */
    using ChunkRamps = RampValues<chunkLength>;

    template <bool moving, typename Value>
    inline Value at (const Value* values, int i) noexcept
    {
        if constexpr (moving)
            return values[i];
        else
            return values[0];
    }

    /** The chunk's ramp values: stepped through its n samples while ramps run,
        else the values they rest at. */
    template <bool moving>
    inline void runRamps (TolWispAudioProcessor& p, ChunkRamps& r, int n) noexcept
    {
        if constexpr (moving)
        {
            // An on/off transition couples the gains (it ends when the last arrives,
            // and what runs after it within the chunk depends on that): sample by
            // sample. Otherwise each ramp is on its own and runs through the chunk
            // in a short loop of its own, with the same values.
            if (p.powerRampRunning)
            {
                for (int i = 0; i < n; ++i)
                {
                    if (p.rampsRunning)
                        p.advanceParameterRamps();

                    r.record (p, i);
                }

                return;
            }

            advanceRampsOver (p, n, r);
        }
        else
        {
            juce::ignoreUnused (n);
            r.record (p, 0);
        }
    }
} // namespace
} // namespace tolwisp
