#pragma once

// The texts the controls show their values in, and reading typed texts back.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tolwisp
{
// Value texts of the controls. Text from value: the value shown in a value box.
// Text to value: a typed text, read through evaluateTypedValue; when the text is
// refused the control's value box is refreshed and its current value returned,
// so nothing changes. All arithmetic is single precision.

juce::String levelDbTextFromValue (double value);
juce::String ratioPositionToText (float position);
juce::String ratioTextFromValue (double position);
juce::String kneeTextFromValue (double value);
juce::String timeMsToText (float milliseconds);
juce::String timeTextFromValue (double milliseconds);
juce::String styleTextFromValue (double value);
juce::String filterFreqToText (float hertz);
juce::String filterTextFromValue (double hertz);
juce::String mixTextFromValue (double value);
juce::String holdTextFromValue (double position);
juce::String lookAheadTextFromValue (double position);

double inputValueFromText (juce::Slider& control, const juce::String& text);
double outputValueFromText (juce::Slider& control, const juce::String& text);
double thresholdValueFromText (juce::Slider& control, const juce::String& text);
double ratioValueFromText (juce::Slider& control, const juce::String& text);
double kneeValueFromText (juce::Slider& control, const juce::String& text);
double attackValueFromText (juce::Slider& control, const juce::String& text);
double releaseValueFromText (juce::Slider& control, const juce::String& text);
double styleValueFromText (juce::Slider& control, const juce::String& text);
double filterTextToValue (juce::Slider& control, const juce::String& text);
double filterValueFromText (juce::Slider& control, const juce::String& text);
double mixValueFromText (juce::Slider& control, const juce::String& text);
double holdValueFromText (juce::Slider& control, const juce::String& text);
double lookAheadValueFromText (juce::Slider& control, const juce::String& text);

using TextFromValue = juce::String (*) (double);
using ValueFromText = double (*) (juce::Slider&, const juce::String&);

/** Installs a pair on the control and refreshes its value box. */
void installValueText (juce::Slider& control, TextFromValue fromValue, ValueFromText toValue);

/** The pair that the control of a parameter shows and reads its value with. */
struct ParameterValueText
{
    const char* parameterId;
    TextFromValue fromValue;
    ValueFromText toValue;
};

/** The pair of a parameter's control; null for MASTER_ID, whose knob keeps its
    parameter's own text, and for the switched parameters. */
const ParameterValueText* valueTextOfParameter (juce::StringRef parameterId);
} // namespace tolwisp
