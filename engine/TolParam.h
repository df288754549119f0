#pragma once

// A listener that hands one parameter's changes, in its own range, to a callback.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <type_traits>

namespace tolwisp
{
/** Forwards every change of one parameter, converted back to its own range, to a
    callback. Registers itself on construction and removes itself on destruction. */
template <typename Value>
class TolParam : public juce::AudioProcessorParameter::Listener
{
public:
    TolParam (juce::RangedAudioParameter* parameterToFollow, std::function<void (Value)> callbackToUse)
        : parameter (parameterToFollow), callback (std::move (callbackToUse))
    {
        parameter->addListener (this);
    }

    ~TolParam() override { parameter->removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        const float value = parameter->getNormalisableRange().convertFrom0to1 (parameter->getValue());

        if constexpr (std::is_same_v<Value, bool>)
            callback (value != 0.0f);
        else
            callback (value);
    }

    void parameterGestureChanged (int, bool) override {}

private:
    juce::RangedAudioParameter* parameter;
    std::function<void (Value)> callback;

    JUCE_DECLARE_NON_COPYABLE (TolParam)
};
} // namespace tolwisp
