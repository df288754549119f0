// The look-ahead delay line of each channel: the delayed program, the key, the
// scheduled gains and the queue of gain fades.

#pragma once

#include <algorithm>
#include <vector>

namespace tolwisp
{
/** (a + b) mod n for a < n: one compare in place of a division on the per-sample
    path; anything else still takes the remainder. */
inline unsigned wrapSum (unsigned a, unsigned b, unsigned n) noexcept
{
    const unsigned sum = a + b;

    if (sum < n)
        return sum;

    return b < n ? sum - n : sum % n;
}

/** The ring positions after a sample of a line of `length`: the write position
    moves on by one, the read position runs `lookAhead` ahead of it. */
inline void advanceRingPositions (unsigned& writePos, unsigned& readPos, unsigned lookAhead, unsigned length) noexcept
{
    writePos = wrapSum (writePos, 1u, length);
    readPos = wrapSum (writePos, lookAhead, length);
}

/** One fade of the queue: from start by slope per sample over length samples, to
    target at ring position end. The fields of one fade sit together: the
    scheduler reaches them through one pointer. */
struct FadeSegment
{
    int end = 0;
    int length = 0;
    float slope = 0.0f;
    float start = 1.0f;
    float target = 1.0f;
};

/** One channel of the look-ahead delay: the delayed program, the key written
    ahead of it, the gain scheduled for each position, and the fade queue. */
struct LookAheadChannel
{
    std::vector<float> delayRing, keyRing, gainRing;
    std::vector<FadeSegment> segments;

    unsigned writePos = 0;
    unsigned readPos = 0;
    int queueRead = 0;
    int queueWrite = 0;
    int segStep = 0;
    bool rampActive = false;
    float lookAheadGain = 1.0f;

    /** Resizes every ring to n entries keeping what is there; new entries take
        their start values. Restarts both positions. Not for the audio thread. */
    void resize (int n)
    {
        const auto size = (size_t) n;
        delayRing.resize (size, 0.0f);
        keyRing.resize (size, 0.0f);
        gainRing.resize (size, 1.0f);
        segments.resize (size);
        writePos = 0;
        readPos = 0;
    }

    /** After the length changed: drop the fade queue and bring stored positions
        back into the rings, so no index can leave them. */
    void restartQueueForLength (int n)
    {
        for (auto& segment : segments)
        {
            if (segment.end >= n || segment.end < 0)
                segment.end = n - 1;

            segment.slope = 0.0f;
        }

        queueRead = 0;
        queueWrite = 0;
        segStep = 0;
        rampActive = false;
    }
};

struct LookAheadLine
{
    LookAheadChannel channels[2];
};
} // namespace tolwisp
