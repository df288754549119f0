#pragma once

#include <algorithm>
#include <vector>

namespace tolwisp
{
/** One channel of the look-ahead delay: the delayed program, the key written
    ahead of it, the gain scheduled for each position, and the fade queue. */
struct LookAheadChannel
{
    std::vector<float> delayRing, keyRing, gainRing;
    std::vector<int> segEnd, segLength;
    std::vector<float> segSlope, segStart, segTarget;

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
        segEnd.resize (size, 0);
        segLength.resize (size, 0);
        segSlope.resize (size, 0.0f);
        segStart.resize (size, 1.0f);
        segTarget.resize (size, 1.0f);
        writePos = 0;
        readPos = 0;
    }

    /** After the length changed: drop the fade queue and bring stored positions
        back into the rings, so no index can leave them. */
    void restartQueueForLength (int n)
    {
        for (auto& end : segEnd)
            if (end >= n || end < 0)
                end = n - 1;

        queueRead = 0;
        queueWrite = 0;
        segStep = 0;
        rampActive = false;
        std::fill (segSlope.begin(), segSlope.end(), 0.0f);
    }
};

struct LookAheadLine
{
    LookAheadChannel channels[2];
};
} // namespace tolwisp
