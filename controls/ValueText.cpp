// Each parameter's value text and typed-text reading.

#include "ValueText.h"

#include "Palette.h"
#include "TolWispConstants.h"
#include "TypedValueEvaluator.h"
#include "ValueMaps.h"

#include <cmath>

namespace tolwisp
{
namespace
{
// Formats slider values for the value boxes and turns typed texts back into values, in pairs of
// functions. Once installValueText has put a pair on a slider, JUCE calls the first function to
// show the value and the second to read a text, which gets its number through evaluateTypedValue
// and converts it to the slider's own unit. A refused text returns the value the slider already
// has, and the box is refreshed by hand. valueTextOfParameter finds the pair by parameter id.
juce::String number (float v, int decimals)
{
    return juce::String ((double) v, decimals, false);
}

/** Runs the evaluator; a refused text, or one that reads as no finite number,
    refreshes the control's value box and leaves `t` unset. */
bool readTyped (juce::Slider& control, const juce::String& typed, const juce::String& unit, float& t)
{
    // Works on a copy, because the evaluator rewrites its argument even when it refuses it.
    auto text = typed;
    if (evaluateTypedValue (text, unit))
    {
        t = (float) text.getDoubleValue();
        // A long run of digits passes the evaluator's character check yet can exceed the range of
        // a float, so an infinite result is refused here.
        if (std::isfinite (t))
            return true;
    }
    control.valueChanged();
    return false;
}

// For controls whose value is in the typed unit already: "1.5 s" gives 1500 for "ms". Keeping the
// number within the control's range is left to the slider.
double typedAsIs (juce::Slider& control, const juce::String& text, const char* unit)
{
    float t = 0.0f;
    return readTyped (control, text, unit, t) ? (double) t : control.getValue();
}

juce::String taperedTimeText (double position, float maximum)
{
    return number (timeTaper ((float) position, maximum), 1) + " ms";
}

// The control's value is a position, not a time, so "0.002 s" is first read as 2 ms and then
// mapped to a position.
double taperedTimeFromText (juce::Slider& control, const juce::String& text, float maximum)
{
    float t = 0.0f;
    if (! readTyped (control, text, "ms", t))
        return control.getValue();
    return (double) timeToDisplayedPosition (t, maximum);
}
} // namespace

juce::String levelDbTextFromValue (double value)
{
    const auto v = (float) value;
    // The decimals are chosen before rounding: 9.5 reads "9.50 dB" and -12.34 reads "-12.3 dB",
    // but 9.996 reads "10.00 dB".
    return number (v, std::abs (v) < 10.0f ? 2 : 1) + " dB";
}

juce::String ratioPositionToText (float position)
{
    const float r = sliderPositionToRatio (position);
    if (std::abs (r) >= 99.99f)
        return infinitySign + " : 1 dB";
    return number (r, std::abs (r) < 10.0f ? 2 : 1) + " : 1 dB";
}

juce::String ratioTextFromValue (double position)
{
    return ratioPositionToText ((float) position);
}

juce::String kneeTextFromValue (double value)
{
    // The value is a fiftieth of the shown dB, so 0.2 reads "10.0 dB"; kneeValueFromText must keep
    // the reverse factor.
    return number ((float) value * 100.0f * 0.5f, 1) + " dB";
}

juce::String timeMsToText (float v)
{
    const float a = std::abs (v);
    if (a < 1.0f) return number (v, 3) + " ms";
    if (a < 10.0f) return number (v, 2) + " ms";
    if (a < 100.0f) return number (v, 1) + " ms";
    // The cast cuts the fraction off instead of rounding, so 250.7 reads "250 ms".
    return juce::String ((juce::int64) v) + " ms";
}

juce::String timeTextFromValue (double milliseconds)
{
    return timeMsToText ((float) milliseconds);
}

juce::String styleTextFromValue (double value)
{
    // Maps -1 to 0 and -0.4 to 1. The absolute value also removes the sign of the negative zero
    // that -1 produces.
    return number (std::abs ((-1.0f - (float) value) / -0.6f), 2);
}

juce::String filterFreqToText (float v)
{
    if (v < keyFilterOnFromHz)
        return "OFF";
    const float a = std::abs (v);
    if (a < 1000.0f) return number (v, 1) + " Hz";
    if (a < 10000.0f) return number (v / 1000.0f, 2) + " kHz";
    return number (v / 1000.0f, 0) + " kHz";
}

juce::String filterTextFromValue (double hertz)
{
    return filterFreqToText ((float) hertz);
}

juce::String mixTextFromValue (double value)
{
    return number ((float) value, 1) + " " + percentSign;
}

juce::String holdTextFromValue (double position)
{
    return taperedTimeText (position, lockTimeMaximumMs);
}

juce::String lookAheadTextFromValue (double position)
{
    return taperedTimeText (position, lookAheadMaximumMs);
}

double inputValueFromText (juce::Slider& control, const juce::String& text) { return typedAsIs (control, text, "dB"); }
double outputValueFromText (juce::Slider& control, const juce::String& text) { return typedAsIs (control, text, "dB"); }
double attackValueFromText (juce::Slider& control, const juce::String& text) { return typedAsIs (control, text, "ms"); }
double releaseValueFromText (juce::Slider& control, const juce::String& text) { return typedAsIs (control, text, "ms"); }

double mixValueFromText (juce::Slider& control, const juce::String& text)
{
    float t = 0.0f;
    return readTyped (control, text, percentSign, t) ? (double) t : control.getValue();
}

double thresholdValueFromText (juce::Slider& control, const juce::String& text)
{
    // Thresholds are never positive: typing 12 means -12 dB.
    float t = 0.0f;
    if (! readTyped (control, text, "dB", t))
        return control.getValue();
    return (double) (t > 0.0f ? -t : t);
}

double kneeValueFromText (juce::Slider& control, const juce::String& text)
{
    float t = 0.0f;
    if (! readTyped (control, text, "dB", t))
        return control.getValue();
    return (double) ((t + t) / 100.0f);
}

double styleValueFromText (juce::Slider& control, const juce::String& text)
{
    float t = 0.0f;
    if (! readTyped (control, text, {}, t))
        return control.getValue();
    // Solves the formula of styleTextFromValue for the value: 0.5 gives -1 + 0.3 = -0.7.
    return (double) (-1.0f - t * -0.6f);
}

double filterTextToValue (juce::Slider& control, const juce::String& text)
{
    // The word must be caught before the evaluator, which refuses letters and would leave the
    // filter as it was.
    if (text.equalsIgnoreCase ("OFF"))
        return 15.0;
    float t = 0.0f;
    return readTyped (control, text, "Hz", t) ? (double) t : control.getValue();
}

double filterValueFromText (juce::Slider& control, const juce::String& text)
{
    return filterTextToValue (control, text);
}

double holdValueFromText (juce::Slider& control, const juce::String& text)
{
    return taperedTimeFromText (control, text, lockTimeMaximumMs);
}

double lookAheadValueFromText (juce::Slider& control, const juce::String& text)
{
    return taperedTimeFromText (control, text, lookAheadMaximumMs);
}

double ratioValueFromText (juce::Slider& control, const juce::String& typed)
{
    const auto current = (float) control.getValue();
    // Starts as the current position, so a refused text or a non-finite number counts as unchanged
    // below. "4:1" evaluates to 4, and a zero after the colon to 1000.
    float p = current;

    auto text = typed;
    if (evaluateTypedValue (text, "dB"))
    {
        const auto t = (float) text.getDoubleValue();
        if (std::isfinite (t))
            ratioToSliderPosition (t, p);
    }

    // The same position, or a refused text, changes no value: refresh the box here.
    if (p == current)
        control.valueChanged();
    return (double) p;
}

void installValueText (juce::Slider& control, TextFromValue fromValue, ValueFromText toValue)
{
    control.textFromValueFunction = fromValue;
    // The lambda refers to the control that stores it, so the reference stays valid as long as the
    // lambda does. Both functions must be set before the refresh below.
    control.valueFromTextFunction = [&control, toValue] (const juce::String& text) { return toValue (control, text); };
    control.valueChanged();
}

const ParameterValueText* valueTextOfParameter (juce::StringRef parameterId)
{
    // Static because the address of an entry is returned; it stays valid after the call. Ids match
    // only with the same case.
    static const ParameterValueText pairs[] = {
        { INPUT_ID, levelDbTextFromValue, inputValueFromText },
        { OUTPUT_ID, levelDbTextFromValue, outputValueFromText },
        { THRESHOLD_ID, levelDbTextFromValue, thresholdValueFromText },
        { RATIO_ID, ratioTextFromValue, ratioValueFromText },
        { KNEE_ID, kneeTextFromValue, kneeValueFromText },
        { ATTACK_ID, timeTextFromValue, attackValueFromText },
        { RELEASE_ID, timeTextFromValue, releaseValueFromText },
        { HOLD_ID, holdTextFromValue, holdValueFromText },
        { DIODE_ID, styleTextFromValue, styleValueFromText },
        { FILTER_FREQ_ID, filterTextFromValue, filterValueFromText },
        { DRYWET_ID, mixTextFromValue, mixValueFromText },
    };

    for (const auto& pair : pairs)
        if (parameterId == juce::StringRef (pair.parameterId))
            return &pair;
    return nullptr;
}
} // namespace tolwisp
