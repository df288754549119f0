// The ratio and time slider maps and their inverses.

#include "ValueMaps.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolwisp;

namespace
{
struct MapCase
{
    float input, expected;
};

// Single-precision results to a few units in the last place.
void expectNear (float actual, float expected, float input)
{
    // The relative part covers large values and the absolute part keeps the check usable at 0: an
    // expected 10 allows 2.1e-5, an expected 0 allows 1.0e-6.
    EXPECT_NEAR (actual, expected, std::abs (expected) * 2.0e-6f + 1.0e-6f) << "input " << input;
}
} // namespace

TEST (ValueMaps, SliderPositionsGiveRatiosWithInfiniteAndNegativeBands)
{
    // Up to position 7 the ratios follow 10^(position / 7), so 3.5 gives the square root of 10.
    // From 9 on they are position - 10, so 9.5 gives -0.5.
    const MapCase cases[] = { { 0.0f, 1.0f }, { 3.5f, 3.1622777f }, { 4.2144203f, 4.0000005f }, { 7.0f, 10.0f },
                              { 7.5f, 19.0f }, { 7.97f, 96.096275f }, { 7.98f, 10000.0f }, { 8.0f, 10000.0f },
                              { 8.5f, -10.0f }, { 9.0f, -1.0f }, { 9.5f, -0.5f }, { 9.9f, -0.10000038f },
                              // just inside the infinite band from the negative side
                              { 8.00002f, 10000.0f } };

    for (const auto& c : cases)
        expectNear (sliderPositionToRatio (c.input), c.expected, c.input);

    // Tighter than the table, which would allow 9.0e-6 at a ratio of 4.
    EXPECT_NEAR (sliderPositionToRatio (4.214420318603516f), 4.0f, 1.0e-6f);
}

TEST (ValueMaps, RatiosGiveSliderPositionsWithInfinityAtEight)
{
    // Ratios of 99.99 and beyond, of either sign, land on 8, and 0.5, below the lowest positive
    // ratio, lands on 0.
    const MapCase cases[] = { { 1.0f, 0.0f }, { 2.0f, 2.10721f }, { 4.0f, 4.2144198f }, { 10.0f, 7.0f },
                              { 20.0f, 7.520696f }, { 50.0f, 7.8063917f }, { 99.99f, 8.0f }, { 10000.0f, 8.0f },
                              { -100.0f, 8.0f }, { -99.99f, 8.0f }, { -50.0f, 8.150515f }, { -10.0f, 8.5f },
                              { -2.0f, 8.849485f }, { -1.0f, 9.0f }, { -0.5f, 9.5f }, { -0.1f, 9.9f },
                              { 0.5f, 0.0f } };

    for (const auto& c : cases)
    {
        // A value outside the slider's range, so a call that leaves its output argument unwritten
        // fails the check.
        float position = -123.0f;
        ratioToSliderPosition (c.input, position);
        expectNear (position, c.expected, c.input);
    }
}

TEST (ValueMaps, TimeTaperStartsLinearRisesToItsMaximumAndInverts)
{
    // The linear start returns the position itself, 0.1 for 0.1. At 0.11307 the curve takes over
    // with 0.05697, so the time drops there before it rises.
    const MapCase lock[] = { { 0.1f, 0.1f }, { 1.0f, 0.064264f }, { 10.0f, 0.218258f }, { 25.0f, 1.674827f },
                             { 40.0f, 12.85198f }, { 50.0f, 50.0f }, { 0.11307f, 0.05697f } };
    for (const auto& c : lock)
        EXPECT_NEAR (timeTaper (c.input, 50.0f), c.expected, c.expected * 1.0e-5f + 1.0e-6f) << "position " << c.input;

    // The curve depends on the maximum: position 10 gives 0.669931 here but 0.218258 with a
    // maximum of 50.
    const MapCase lookAhead[] = { { 1.0f, 0.031516f }, { 5.0f, 0.122611f }, { 10.0f, 0.669931f }, { 20.0f, 20.0f },
                                  { 0.11307f, 0.02332f } };
    for (const auto& c : lookAhead)
        EXPECT_NEAR (timeTaper (c.input, 20.0f), c.expected, c.expected * 1.0e-4f) << "position " << c.input;

    EXPECT_NEAR (timeToSliderPosition (1.0f, 20.0f), 11.179458f, 1.0e-5f);
    EXPECT_NEAR (timeToSliderPosition (20.0f, 20.0f), 20.0f, 1.0e-6f);

    // The shown position uses the linear start below 0.11307 ms and round-trips above it.
    EXPECT_FLOAT_EQ (timeToDisplayedPosition (0.1f, 20.0f), 0.1f);
    // 7.5 is a time, not a position: it is turned into a position and back.
    EXPECT_NEAR (timeTaper (timeToDisplayedPosition (7.5f, 20.0f), 20.0f), 7.5f, 1.0e-4f);
}
