// The look-ahead fade scheduler: each falling gain becomes a straight fade that
// lands on the delayed sample it was computed for, played from a queue of fades
// per channel. Included by SampleKernels.cpp only.

#pragma once

#include "LookAheadLine.h"

namespace tolwisp
{
namespace
{
    // Turns the raw gain of each incoming sample into the gain for the delayed one.
    // scheduleLookAheadGain stores the new gain in the ring, reshapes the queue of fades when that
    // gain falls, then plays one step of the fade at the queue's head. A FadeState is loaded from
    // a channel's line, carried through successive calls and written back with storeTo. Slots and
    // ring positions wrap at the same n.
    inline int nextSlot (int slot, int n) noexcept { return (int) wrapSum ((unsigned) slot, 1u, (unsigned) n); }

    /** A channel's fade queue over one chunk: the rings through plain pointers and
        the positions in locals, so that no store to a ring makes the compiler
        reload them (a float store may alias any float member of the line). */
    struct FadeState
    {
        float* gainRing;
        FadeSegment* segments;
        unsigned writePos, readPos;
        int queueRead, queueWrite, segStep;
        bool rampActive;
        float lookAheadGain;

        explicit FadeState (LookAheadChannel& line) noexcept
            : gainRing (line.gainRing.data()), segments (line.segments.data()),
              writePos (line.writePos), readPos (line.readPos), queueRead (line.queueRead), queueWrite (line.queueWrite),
              segStep (line.segStep), rampActive (line.rampActive), lookAheadGain (line.lookAheadGain)
        {
        }

        // Ring and segments were written in place through the pointers, so only the positions, the
        // step, the flag and the last gain go back.
        void storeTo (LookAheadChannel& line) const noexcept
        {
            line.writePos = writePos;
            line.readPos = readPos;
            line.queueRead = queueRead;
            line.queueWrite = queueWrite;
            line.segStep = segStep;
            line.rampActive = rampActive;
            line.lookAheadGain = lookAheadGain;
        }
    };

    // The look-ahead fade scheduler, inlined into the look-ahead kernel.
    [[gnu::always_inline]] inline void scheduleLookAheadGain (FadeState& line, int n, int la, float g) noexcept
    {
        // Neither position moves here; advancing them between samples is left to the caller.
        const int w = (int) line.writePos;
        const int r = (int) line.readPos;
        const float out = line.lookAheadGain;
        float* ring = line.gainRing;

        ring[r] = g;

        // The new gain is already in the ring, so if w equals r the sample gets its own gain.
        if (la <= 0)
        {
            line.lookAheadGain = ring[w];
            return;
        }

        const int previous = r == 0 ? n - 1 : r - 1;

        if (ring[previous] > g)
        {
            const int qr = line.queueRead;
            const int qw = line.queueWrite;
            // Fades queued behind the playing one, across the wrap: read 6, write 1, n 8 gives 3,
            // and the loop below visits four slots.
            const int count = qw - qr + (qw < qr ? n : 0);
            // A distance of zero counts as a full turn n, so the slope divisions below never
            // divide by zero.
            const auto distanceTo = [r, n] (int from) { const int len = r - from; return len > 0 ? len : len + n; };
            bool replaced = false;
            int slot = qr;

            for (int j = 0; j <= count; ++j, slot = nextSlot (slot, n))
            {
                float m, startGain;
                int length;

                if (j == 0)
                {
                    // The playing fade restarts from the last output and has la steps plus the
                    // landing on the target. From 1.0 to 0.5 with la 4 the slope is -0.1: 0.9,
                    // 0.8, 0.7, 0.6, then 0.5.
                    m = (g - out) / (float) (la + 1);
                    startGain = out;
                    length = la;
                }
                else
                {
                    const int p0 = line.segments[(size_t) (slot == 0 ? n - 1 : slot - 1)].end;
                    length = distanceTo (p0);
                    startGain = ring[p0];
                    m = (g - startGain) / (float) length;
                }

                // The first fade too shallow to reach g in time is replaced, and moving queueWrite
                // to its slot drops the fades behind it.
                if (auto& segment = line.segments[(size_t) slot]; segment.slope > m)
                {
                    if (j == 0)
                        line.segStep = 0;

                    segment.start = startGain;
                    segment.length = length;
                    segment.slope = m;
                    line.queueWrite = slot;
                    segment.end = r;
                    segment.target = g;
                    line.rampActive = true;
                    replaced = true;
                    break;
                }
            }

            // Every queued fade is already steep enough, so the new one is appended and starts
            // where the last one ends.
            if (! replaced && line.rampActive)
            {
                const int p0 = line.segments[(size_t) qw].end;
                const int length = distanceTo (p0);
                const int next = nextSlot (qw, n);
                line.queueWrite = next;
                auto& segment = line.segments[(size_t) next];
                segment.end = r;
                segment.start = ring[p0];
                segment.slope = (g - ring[p0]) / (float) length;
                segment.target = g;
                segment.length = length;
            }
        }

        if (line.rampActive)
        {
            const int k = line.queueRead;
            auto& segment = line.segments[(size_t) k];

            if (line.segStep < segment.length)
            {
                const float v = (float) (line.segStep + 1) * segment.slope + segment.start;

                // The fade only lowers: a stored gain already below the line is kept.
                if (ring[w] > v)
                    ring[w] = v;

                line.lookAheadGain = ring[w];
                ++line.segStep;
            }
            else
            {
                line.lookAheadGain = segment.target;
                // A spent slot must not keep its steep slope, or the comparison above would refuse
                // the next falling fade placed there.
                segment.slope = 0.0f;
                line.segStep = 0;

                if (line.queueRead == line.queueWrite)
                    line.rampActive = false;
                else
                    line.queueRead = nextSlot (k, n);
            }
        }

        // Tested again because the last fade may just have ended; the stored gain then takes the
        // place of its target.
        if (! line.rampActive)
            line.lookAheadGain = ring[w];
    }
} // namespace
} // namespace tolwisp
