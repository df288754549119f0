// Finding parameters by name, showing and reading their values as the editor does.

#include "ParameterText.h"

#include "Palette.h"
#include "TolWispConstants.h"
#include "TypedValueEvaluator.h"
#include "ValueMaps.h"
#include "ValueText.h"

#include <cmath>

namespace tolwisp::render
{
bool parseNumber (const juce::String& text, double& value)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return false;

    char* end = nullptr;
    value = std::strtod (utf8.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite (value);
}

namespace
{
juce::String shortName (const juce::RangedAudioParameter& parameter)
{
    return parameter.getName (64).fromFirstOccurrenceOf (". ", false, false);
}

bool isSwitch (const juce::RangedAudioParameter& parameter)
{
    return dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr;
}

/** "inf", "infinity" or the sign the ratio shows, with or without its " : 1 dB". */
bool meansInfinity (const juce::String& text)
{
    auto t = text.toLowerCase().removeCharacters (" ");
    if (t.endsWith ("db"))
        t = t.dropLastCharacters (2);
    if (t.endsWith (":1"))
        t = t.dropLastCharacters (2);
    return t == "inf" || t == "infinity" || t == infinitySign;
}

juce::String rangeText (const juce::RangedAudioParameter& parameter)
{
    if (isSwitch (parameter))
        return "on or off";
    const auto& range = parameter.getNormalisableRange();
    return "from " + valueText (parameter, range.start) + " to " + valueText (parameter, range.end);
}
} // namespace

juce::RangedAudioParameter* findParameter (const juce::AudioProcessor& processor, const juce::String& name)
{
    const auto wanted = name.trim().toUpperCase();

    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            const auto id = ranged->getParameterID().toUpperCase();
            if (wanted == id || wanted + "_ID" == id || wanted == shortName (*ranged).toUpperCase()
                || wanted == ranged->getName (64).toUpperCase())
                return ranged;
        }

    return nullptr;
}

juce::String valueText (const juce::RangedAudioParameter& parameter, float value)
{
    if (isSwitch (parameter))
        return value >= 0.5f ? "on" : "off";
    if (const auto* pair = valueTextOfParameter (parameter.getParameterID()))
        return pair->fromValue ((double) value);

    // The MASTER knob shows its parameter's own text.
    return parameter.getText (parameter.convertTo0to1 (value), 32);
}

bool readValue (const juce::RangedAudioParameter& parameter, const juce::String& typed, float& value,
                juce::String& error)
{
    const auto text = typed.trim();
    const auto& range = parameter.getNormalisableRange();
    const auto refuse = [&] (const juce::String& why)
    {
        error = "bad value for " + shortName (parameter) + " (" + parameter.getParameterID() + "): \"" + typed + "\" " + why;
        return false;
    };

    if (isSwitch (parameter))
    {
        const auto word = text.trimCharactersAtStart ("@").toLowerCase();
        if (word == "on" || word == "true" || word == "1")
            value = 1.0f;
        else if (word == "off" || word == "false" || word == "0")
            value = 0.0f;
        else
            return refuse ("(use on or off)");
        return true;
    }

    float candidate = 0.0f;

    if (text.startsWithChar ('@'))
    {
        double number = 0.0;
        if (! parseNumber (text.substring (1), number))
            return refuse ("(after @ comes a number in the parameter's own range, from " + juce::String (range.start)
                           + " to " + juce::String (range.end) + ")");
        candidate = (float) number;
    }
    else if (parameter.getParameterID() == RATIO_ID && meansInfinity (text))
    {
        ratioToSliderPosition (infiniteRatio, candidate);
    }
    else if (const auto* pair = valueTextOfParameter (parameter.getParameterID()))
    {
        // The editor's reading falls back to the control's current value when it
        // refuses a text; a text it accepts reads the same from either end.
        juce::Slider probe;
        probe.setRange (range.start, range.end, 0.0);
        probe.setValue (range.start, juce::dontSendNotification);
        const double fromStart = pair->toValue (probe, text);
        probe.setValue (range.end, juce::dontSendNotification);
        const double fromEnd = pair->toValue (probe, text);

        if (fromStart != fromEnd)
            return refuse ("(not a value the editor reads; " + rangeText (parameter) + ")");
        candidate = (float) fromStart;
    }
    else
    {
        auto evaluated = text;
        if (! evaluateTypedValue (evaluated, "dB"))
            return refuse ("(not a value the editor reads; " + rangeText (parameter) + ")");
        candidate = (float) evaluated.getDoubleValue();
    }

    // The range ends are floats; what was typed maps to them up to rounding.
    const float slack = (range.end - range.start) * 1.0e-6f;
    if (! std::isfinite (candidate) || candidate < range.start - slack || candidate > range.end + slack)
        return refuse ("(outside the range, " + rangeText (parameter) + ")");

    value = juce::jlimit (range.start, range.end, candidate);
    return true;
}

juce::StringArray describeParameters (const juce::AudioProcessor& processor, const juce::Array<float>& values)
{
    juce::StringArray lines;
    const auto& params = processor.getParameters();

    for (int i = 0; i < params.size(); ++i)
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]))
            lines.add ("  " + (shortName (*p) + " (" + p->getParameterID() + ")").paddedRight (' ', 40)
                       + valueText (*p, values[i]).paddedRight (' ', 14) + rangeText (*p));

    return lines;
}
} // namespace tolwisp::render
