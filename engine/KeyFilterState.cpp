// One filter step on the side-chain filters' state, for the power-off path (the
// kernels step the state in their own loops).

#include "KeyFilterState.h"

namespace tolwisp
{
float KeyFilterState::processSample (const juce::dsp::IIR::Filter<float>& filter, int ch, float input) noexcept
{
    return Biquad (filter).step (input, lv1[ch], lv2[ch]);
}
} // namespace tolwisp
