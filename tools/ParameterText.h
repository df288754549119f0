#pragma once

// The plug-in's parameters and window settings in the units the editor shows and
// reads: for --set, --info and the help.

#include <juce_audio_processors/juce_audio_processors.h>

namespace tolwisp::render
{
/** A whole text (spaces around it aside) read as a finite number. */
bool parseNumber (const juce::String& text, double& value);

/** The plug-in's parameters as its processor declares them, held without the
    processor: constructing that one installs the factory presets and writes the
    settings file, and nothing is written before the bundle has loaded. They sit
    on an empty graph of JUCE's, an audio processor that does nothing else. */
class ParameterCatalogue final : public juce::AudioProcessorGraph
{
public:
    ParameterCatalogue();

private:
    juce::AudioProcessorValueTreeState state;
};

/** The parameter that a name stands for: its identifier (THRESHOLD_ID, or
    THRESHOLD), its name (Threshold, "03. Threshold") or the caption the editor
    shows on its control (STYLE, MIX), in any case; or null. */
juce::RangedAudioParameter* findParameter (const juce::AudioProcessor& processor, const juce::String& name);

/** Whether a name is one of the window's settings that the state holds beside the
    parameters: "Look ahead", "Side chain" or "Audition", in any case. */
bool isWindowSetting (const juce::String& name);

/** Reads the value of a window setting into the state attributes it sets
    ("Look ahead=5" switches look-ahead on with 5 ms; =off switches it off);
    false with a message for a value the setting does not take. */
bool readWindowSetting (const juce::String& name, const juce::String& text, juce::NamedValueSet& attributes,
                        juce::String& error);

/** The name --set takes that is closest to an unknown one, or empty when none is near. */
juce::String closestSettingName (const juce::AudioProcessor& processor, const juce::String& unknown);

/** Every name --set takes, for messages: the parameters' names, then the window settings. */
juce::StringArray settingNames (const juce::AudioProcessor& processor);

/** A value of the parameter's range as the editor shows it ("4.00 : 1 dB", "OFF"). */
juce::String valueText (const juce::RangedAudioParameter& parameter, float value);

/** Reads a value as the editor's value box reads it (its units and typed-value
    rules; "inf" for the infinite ratio; on/off for switches), or "@" and a
    number in the parameter's own range. Values within the range, ends included,
    are accepted, and so are those the editor's rules map into it (a positive
    threshold, a ratio between 0 and 1 or beyond 100); false with a message otherwise. */
bool readValue (const juce::RangedAudioParameter& parameter, const juce::String& text, float& value,
                juce::String& error);

/** One line per parameter: name, identifier and caption, the value text of
    `values` (one per parameter, in its own range) and the range as the editor
    shows it; then one line per window setting with its value in `state` (a state
    document; null for the settings' defaults). */
juce::StringArray describeSettings (const juce::AudioProcessor& processor, const juce::Array<float>& values,
                                    const juce::XmlElement* state);
} // namespace tolwisp::render
