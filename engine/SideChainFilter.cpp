// The side-chain high-pass design, in double precision, rounded to float as a pole pair.

#include "SideChainFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>

namespace tolwisp
{
namespace
{
    // At Nyquist the design's tangent runs off to infinity and beyond it turns
    // negative, so a higher setting would let more of the key through, not less.
    constexpr double highestCutOffRatio = 0.49;

    // The spacing of float values just below 1, where a2 lives for low cut-offs.
    constexpr double floatStepBelowOne = std::numeric_limits<float>::epsilon() / 2.0;
}

std::array<float, 6> sideChainHighPass (double sampleRate, float frequency) noexcept
{
    const double cutOff = juce::jmin ((double) frequency, highestCutOffRatio * sampleRate);
    const auto designed = juce::dsp::IIR::ArrayCoefficients<double>::makeHighPass (sampleRate, cutOff, 0.5);
    const double a1 = designed[4], a2 = designed[5];

    // Q 0.5 puts both poles at one point near z = 1. Rounding a1 and a2 to float one
    // by one splits that double pole by about the square root of a rounding step,
    // which at high rates and low cut-offs is more than the poles' distance from
    // z = 1: one pole leaves the unit circle. So the pair is rounded through what
    // shapes the response there: the product of the poles' distances from z = 1
    // (1 + a1 + a2, which sets the cut-off) to the float grid, at least one step,
    // and their sum (2 + a1) from it as for one double pole.
    const double distanceProduct = floatStepBelowOne * juce::jmax (1.0, std::round ((1.0 + a1 + a2) / floatStepBelowOne));
    const double distanceSum = 2.0 * std::sqrt (distanceProduct);
    const float roundedA1 = (float) (distanceSum - 2.0);
    const float roundedA2 = (float) (distanceProduct - 1.0 - (double) roundedA1);

    // Unity gain at Nyquist, as designed: b0 = (1 - a1 + a2) / 4 for the zeros at z = 1.
    const float b0 = (float) ((1.0 - (double) roundedA1 + (double) roundedA2) / 4.0);
    return { b0, -2.0f * b0, b0, 1.0f, roundedA1, roundedA2 };
}
} // namespace tolwisp
