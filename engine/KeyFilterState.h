#pragma once

// The side-chain filters' running state, stepped without JUCE's per-sample calls.

#include <juce_dsp/juce_dsp.h>

namespace tolwisp
{
/** A second-order filter's coefficients as plain values, and its step. */
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    Biquad() = default;

    /** The filter's coefficients while they are second-order; else it passes its input. */
    explicit Biquad (const juce::dsp::IIR::Filter<float>& filter) noexcept
    {
        // getFilterOrder()'s test, (size - 1) / 2 == 2, inline: that call is out of line.
        if (filter.coefficients != nullptr && (filter.coefficients->coefficients.size() - 1) / 2 == 2)
        {
            const float* c = filter.coefficients->getRawCoefficients();
            b0 = c[0]; b1 = c[1]; b2 = c[2]; a1 = c[3]; a2 = c[4];
        }
    }

    // juce::dsp::IIR::Filter's second-order step, operation for operation.
    float step (float input, float& lv1, float& lv2) const noexcept
    {
        const float output = (input * b0) + lv1;
        lv1 = (input * b1) - (output * a1) + lv2;
        lv2 = (input * b2) - (output * a2);
        return output;
    }
};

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
