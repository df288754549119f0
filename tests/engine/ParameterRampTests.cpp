// A ramp's landing: exactly on its target, never past it and never late, whether
// stepped sample by sample or through a chunk in registers.

#include "ParameterRamp.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tolwisp;

namespace
{
struct Glide
{
    float from, to;
    int samples;
};

/** Rising, falling, tiny and huge distances over short and long blocks, where
    summing the step in floats drifts either way. */
std::vector<Glide> glides()
{
    std::vector<Glide> cases;
    const float ends[][2] = { { 0.0f, 1.0f }, { 1.0f, 0.0f }, { 0.1f, 0.7f }, { 1.7507215f, 1.1201501f },
                              { -0.6722667f, -0.5053494f }, { 0.4578657f, 0.9219458f }, { 1.0f, 1.0000001f },
                              { 3.981072f, 0.25118864f }, { 0.0f, 1.0e-30f }, { 2.5f, 2.5f - 3.0e-7f } };
    for (const auto& e : ends)
        for (int n : { 1, 2, 3, 37, 128, 441, 512, 4096, 44100, 65536 })
            cases.push_back ({ e[0], e[1], n });
    return cases;
}
} // namespace

TEST (ParameterRamp, LandsExactlyOnItsTargetNeverPastItNeverLateInEitherStepping)
{
    for (const auto& c : glides())
    {
        SCOPED_TRACE (testing::Message() << c.from << " to " << c.to << " over " << c.samples);

        ParameterRamp bySample (c.to, c.from);
        ASSERT_TRUE (bySample.prepareStep ((float) c.samples));
        const bool up = c.to > c.from;

        std::vector<float> values;
        bool arrived = false;
        while (! arrived && (int) values.size() < c.samples)
        {
            arrived = bySample.advance();
            values.push_back (bySample.current);

            if (! arrived)
            {
                ASSERT_TRUE (up ? bySample.current < c.to : bySample.current > c.to) << "passed at " << values.size();
            }
        }

        EXPECT_TRUE (arrived) << "late";
        EXPECT_EQ (bySample.current, c.to);

        // Through chunks of 128 with the values in registers: the same value at every sample.
        ParameterRamp byChunk (c.to, c.from);
        byChunk.prepareStep ((float) c.samples);
        std::vector<float> chunked;
        for (bool done = false; ! done;)
            done = byChunk.advanceFor (128, [&chunked] (int, float value) { chunked.push_back (value); }).arrived;

        EXPECT_EQ (chunked, values);
        EXPECT_EQ (byChunk.remaining, bySample.remaining);
    }

    // The dry factor follows as 1 - wet and takes its own target on arrival.
    WetDryRamp wetDry;
    wetDry.target = 0.667f;
    wetDry.dryTarget = 0.333f;
    ASSERT_TRUE (wetDry.prepareStep (3.0f));
    EXPECT_FALSE (wetDry.advance());
    EXPECT_EQ (wetDry.dryCurrent, 1.0f - wetDry.current);
    EXPECT_FALSE (wetDry.advance());
    EXPECT_TRUE (wetDry.advance());
    EXPECT_EQ (wetDry.current, 0.667f);
    EXPECT_EQ (wetDry.dryCurrent, 0.333f);

    // The look-ahead length moves in whole samples, one way, and lands on its
    // target within its ten blocks.
    for (const auto& [from, to] : { std::pair { 0, 882 }, std::pair { 960, 0 }, std::pair { 5, 6 } })
    {
        LookAheadRamp lookAhead;
        lookAhead.current = (float) from;
        int samples = from;
        ASSERT_TRUE (lookAhead.prepareStep (to, samples, 37));

        int steps = 0, previous = from;
        for (bool done = false; ! done; ++steps)
        {
            done = lookAhead.advance (samples);
            EXPECT_TRUE (to > from ? samples >= previous && samples <= to : samples <= previous && samples >= to);
            previous = samples;
        }

        EXPECT_EQ (samples, to);
        EXPECT_EQ (lookAhead.current, (float) to);
        EXPECT_LE (steps, LookAheadRamp::blocksPerMove * 37);
    }
}
