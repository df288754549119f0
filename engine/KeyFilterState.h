#pragma once

// The side-chain filters' running state, stepped without JUCE's per-sample calls.

#include <juce_dsp/juce_dsp.h>

namespace tolwisp
{
/** The running state of the two side-chain filters. juce::dsp::IIR::Filter keeps
    its state to itself and runs one channel per call; the kernels run both
    channels in one loop with the filter's own arithmetic on this state, with the
    coefficients the juce filters hold. */
struct KeyFilterState
{
    float lv1[2] { 0.0f, 0.0f };
    float lv2[2] { 0.0f, 0.0f };

    /** One step of channel ch through the second-order filter's coefficients. */
    float processSample (const juce::dsp::IIR::Filter<float>& filter, int ch, float input) noexcept;
    /** Sets every state value of magnitude at most 1e-8 to 0, as the juce filter does. */
    void snapToZero (int channels) noexcept
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            juce::dsp::util::snapToZero (lv1[ch]);
            juce::dsp::util::snapToZero (lv2[ch]);
        }
    }
};
} // namespace tolwisp
