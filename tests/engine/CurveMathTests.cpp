// The curve's fast logarithms and powers: the accuracy each claims, over every
// binade of levels and the whole range of exponents.

#include "CurveMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace tolwisp::curvemath;

namespace
{
/** A unit in the last place of the float nearest to value. */
double ulpAt (double value)
{
    const float f = (float) std::abs (value);
    return (double) std::nextafter (f, INFINITY) - (double) f;
}
} // namespace

TEST (CurveMath, LogarithmsAndPowersKeepTheirAccuracyOverTheirWholeRange)
{
    // Levels: a stride through every positive normal float, so every binade and
    // mantissas all over each (the stride is odd and not a power of two).
    double worstLog = 0.0, worstShortLog = 0.0;
    for (std::uint32_t bits = 0x00800000u; bits < 0x7f800000u; bits += 1021u)
    {
        const float x = fromBits (bits);
        const double exact = std::log2 ((double) x);
        const double ulp = ulpAt (exact);

        worstLog = std::max (worstLog, std::abs ((double) log2Of (x) - exact) - 0.5 * ulp);
        const auto parts = log2ShortParts (x);
        worstShortLog = std::max (worstShortLog, std::abs ((double) (parts.early + parts.late) - exact) - ulp);
    }
    EXPECT_LT (worstLog, 2.0e-7);
    EXPECT_LT (worstShortLog, 2.0e-7);

    // Exponents: steps of 1/4096 octave through the whole range.
    double worstPower = 0.0, worstShortPower = 0.0;
    for (int k = -126 * 4096; k <= 126 * 4096; ++k)
    {
        const float e = (float) k / 4096.0f;
        const double exact = std::exp2 ((double) e);
        worstPower = std::max (worstPower, std::abs ((double) exp2Of (e) / exact - 1.0));
        worstShortPower = std::max (worstShortPower, std::abs ((double) exp2ShortOf64ths (e * 64.0f) / exact - 1.0));
    }
    EXPECT_LT (worstPower, 2.0e-7);
    EXPECT_LT (worstShortPower, 2.0e-7);

    // Unity exactly at 0 (the curve's unity gain), and the clamps at the ends.
    EXPECT_EQ (exp2Of (0.0f), 1.0f);
    EXPECT_EQ (exp2ShortOf64ths (0.0f), 1.0f);
    EXPECT_EQ (exp2Of (1000.0f), exp2Of (126.0f));
    EXPECT_EQ (exp2Of (-1000.0f), exp2Of (-126.0f));
    EXPECT_EQ (exp2ShortOf64ths (1.0e6f), exp2ShortOf64ths (126.0f * 64.0f));
    EXPECT_EQ (exp2ShortOf64ths (-1.0e6f), exp2ShortOf64ths (-126.0f * 64.0f));
    EXPECT_TRUE (std::isfinite (exp2Of (126.0f)) && exp2Of (-126.0f) > 0.0f);
}
