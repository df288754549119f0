#pragma once

// The plug-in's parameters in the units the editor shows and reads: for --set,
// --info and the help.

#include <juce_audio_processors/juce_audio_processors.h>

namespace tolwisp::render
{
/** A whole text (spaces around it aside) read as a finite number. */
bool parseNumber (const juce::String& text, double& value);

/** The parameter that a name stands for: its identifier (THRESHOLD_ID, or
    THRESHOLD) or its name (Threshold, "03. Threshold"), in any case; or null. */
juce::RangedAudioParameter* findParameter (const juce::AudioProcessor& processor, const juce::String& name);

/** A value of the parameter's range as the editor shows it ("4.00 : 1 dB", "OFF"). */
juce::String valueText (const juce::RangedAudioParameter& parameter, float value);

/** Reads a value as the editor's value box reads it (its units and typed-value
    rules; "inf" for the infinite ratio; on/off for switches), or "@" and a
    number in the parameter's own range. Values within the range, ends included,
    are accepted; false with a message otherwise. */
bool readValue (const juce::RangedAudioParameter& parameter, const juce::String& text, float& value,
                juce::String& error);

/** One line per parameter: name, identifier, the value text of `values` (one per
    parameter, in its own range) and the range as the editor shows it. */
juce::StringArray describeParameters (const juce::AudioProcessor& processor, const juce::Array<float>& values);
} // namespace tolwisp::render
