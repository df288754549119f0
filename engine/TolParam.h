#pragma once

// The listener that forwards one host parameter's changes, in its own range, to its setter.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <type_traits>

namespace tolwisp
{
/** Forwards every change of one parameter, in its own range, to a callback. Registers itself on construction and removes itself on destruction. */
template <typename Value>
class TolParam : public juce::AudioProcessorParameter::Listener
{
public:
    TolParam (juce::RangedAudioParameter* parameterToFollow, std::function<void (Value)> callbackToUse)
        : parameter (parameterToFollow),
          typed (typedParameter (parameterToFollow)),
          callback (std::move (callbackToUse))
    {
        parameter->addListener (this);
    }

    ~TolParam() override { parameter->removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        // The parameter's own value (what the host state and the value tree hold),
        // read without converting it to the normalised scale and back: automation
        // calls this every block.
        if constexpr (! std::is_same_v<Value, bool>)
        {
            if (typed != nullptr)
            {
                callback (typed->get());
                return;
            }
        }

        const float value = parameter->getNormalisableRange().convertFrom0to1 (parameter->getValue());

        if constexpr (std::is_same_v<Value, bool>)
            callback (value != 0.0f);
        else
            callback (value);
    }

    void parameterGestureChanged (int, bool) override {}

private:
    // Switches keep the converted value: any value above 0 is on (AudioParameterBool's
    // own get() draws the line at one half).
    using Typed = std::conditional_t<std::is_same_v<Value, bool>, void, juce::AudioParameterFloat>;

    static Typed* typedParameter (juce::RangedAudioParameter* p) noexcept
    {
        if constexpr (std::is_same_v<Value, bool>)
            return juce::ignoreUnused (p), nullptr;
        else
            return dynamic_cast<Typed*> (p);
    }

    juce::RangedAudioParameter* parameter;
    Typed* typed;
    std::function<void (Value)> callback;

    JUCE_DECLARE_NON_COPYABLE (TolParam)
};
} // namespace tolwisp
