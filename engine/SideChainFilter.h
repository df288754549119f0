#pragma once

// The side-chain key filter's coefficient design.

#include <array>

namespace tolwisp
{
/** The side-chain key's second-order high-pass (Q 0.5) at `frequency` for `sampleRate`,
    as the six array coefficients juce::dsp::IIR takes (a0 = 1). The cut-off stays
    just below Nyquist, and the float coefficients keep their poles inside the unit
    circle at every rate. Allocates nothing: the audio thread calls it. */
std::array<float, 6> sideChainHighPass (double sampleRate, float frequency) noexcept;
} // namespace tolwisp
