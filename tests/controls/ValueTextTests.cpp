// Every control's value text and typed-value reading.

#include "ControlsTestSupport.h"

#include "Palette.h"
#include "RotarySliders.h"
#include "ValueMaps.h"
#include "ValueText.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
/** The slider and text pair every control of the editor gets. */
struct Control
{
    const char* name;
    const char* parameterID; // nullptr: the look-ahead slider, which has no parameter
    TextFromValue fromValue;
    ValueFromText toValue;
};

const Control controls[] = {
    { "IN", INPUT_ID, levelDbTextFromValue, inputValueFromText },
    { "OUT", OUTPUT_ID, levelDbTextFromValue, outputValueFromText },
    { "THRESHOLD", THRESHOLD_ID, levelDbTextFromValue, thresholdValueFromText },
    { "RATIO", RATIO_ID, ratioTextFromValue, ratioValueFromText },
    { "KNEE", KNEE_ID, kneeTextFromValue, kneeValueFromText },
    { "ATTACK", ATTACK_ID, timeTextFromValue, attackValueFromText },
    { "RELEASE", RELEASE_ID, timeTextFromValue, releaseValueFromText },
    { "STYLE", DIODE_ID, styleTextFromValue, styleValueFromText },
    { "SC LOW CUT", FILTER_FREQ_ID, filterTextFromValue, filterValueFromText },
    { "MIX", DRYWET_ID, mixTextFromValue, mixValueFromText },
    { "lock", HOLD_ID, holdTextFromValue, holdValueFromText },
    { "look-ahead", nullptr, lookAheadTextFromValue, lookAheadValueFromText },
};

const Control& control (const char* name)
{
    for (auto& c : controls)
        if (juce::String (c.name) == name)
            return c;
    throw std::invalid_argument (name);
}

/** A bound knob with the control's pair installed, as the editor sets it up. */
struct Rig
{
    explicit Rig (const Control& c)
    {
        if (c.parameterID != nullptr)
            bind (knob, host, c.parameterID);
        else
            knob.setRange (0.0, 20.0, 0.01);
        installValueText (knob, c.fromValue, c.toValue);
    }

    void set (double v) { knob.setValue (v, juce::sendNotificationSync); }
    void type (const juce::String& text) { knob.valueBox.setText (text, juce::sendNotificationSync); }
    juce::String box() const { return knob.valueBox.getText(); }

    ParameterHost host;
    RotarySlider knob;
};

const float ratioFour = []
{
    float p = 0.0f;
    ratioToSliderPosition (4.0f, p);
    return p;
}();
const float ratioMinusTwo = []
{
    float p = 0.0f;
    ratioToSliderPosition (-2.0f, p);
    return p;
}();
} // namespace

TEST (ValueText, ShownTextOfEveryControl)
{
    struct Row
    {
        const char* control;
        double value;
        const char* shown;
    };
    const Row rows[] = {
        { "IN", 0.0, "0.00 dB" },           { "IN", -24.0, "-24.0 dB" },       { "OUT", 9.99, "9.99 dB" },
        { "OUT", 10.0, "10.0 dB" },         { "THRESHOLD", -6.0, "-6.00 dB" }, { "THRESHOLD", -24.5, "-24.5 dB" },
        { "RATIO", 4.214420318603516, "4.00 : 1 dB" },
        { "RATIO", 0.0, "1.00 : 1 dB" },    { "RATIO", 7.5, "19.0 : 1 dB" },   { "RATIO", 7.98, "\xe2\x88\x9e : 1 dB" },
        { "RATIO", 8.0, "\xe2\x88\x9e : 1 dB" }, { "RATIO", ratioMinusTwo, "-2.00 : 1 dB" },
        { "RATIO", 9.9, "-0.10 : 1 dB" },   { "KNEE", 0.5, "25.0 dB" },        { "KNEE", 0.0, "0.0 dB" },
        { "KNEE", 1.92, "96.0 dB" },        { "ATTACK", 0.5, "0.500 ms" },     { "ATTACK", 5.0, "5.00 ms" },
        { "ATTACK", 30.0, "30.0 ms" },      { "ATTACK", 150.7, "150 ms" },     { "RELEASE", 2500.0, "2500 ms" },
        { "STYLE", -1.0, "0.00" },          { "STYLE", -0.4, "1.00" },         { "STYLE", -0.7, "0.50" },
        { "SC LOW CUT", 15.0, "OFF" },      { "SC LOW CUT", 15.1, "15.1 Hz" }, { "SC LOW CUT", 999.9, "999.9 Hz" },
        { "SC LOW CUT", 1000.0, "1.00 kHz" }, { "SC LOW CUT", 10000.0, "10 kHz" },
        { "SC LOW CUT", 12500.0, "12.5 kHz" }, { "SC LOW CUT", 20000.0, "20 kHz" },
        { "MIX", 100.0, "100.0 %" },        { "MIX", 0.0, "0.0 %" },           { "lock", 0.0, "0.0 ms" },
        { "lock", 50.0, "50.0 ms" },        { "lock", 0.1, "0.1 ms" },         { "lock", 40.0, "12.9 ms" },
        { "look-ahead", 20.0, "20.0 ms" },  { "look-ahead", 10.0, "0.7 ms" },  { "look-ahead", 0.1, "0.1 ms" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.control) + " at " + juce::String (row.value));
        Rig rig (control (row.control));
        rig.set (row.value);
        EXPECT_EQ (rig.box(), juce::String::fromUTF8 (row.shown));
    }
}

TEST (ValueText, TypedTextOfEveryControl)
{
    struct Row
    {
        const char* control;
        double start;
        const char* typed;
        double expected;
        const char* shownAfter; // nullptr: not checked
    };
    const Row rows[] = {
        { "IN", 0.0, "-3,5 dB", -3.5, "-3.50 dB" },
        { "OUT", 0.0, "6", 6.0, "6.00 dB" },
        { "THRESHOLD", -6.0, "6", -6.0, "6" }, // unchanged value: no refresh
        { "THRESHOLD", -24.5, "-6 dB", -6.0, "-6.00 dB" },
        { "THRESHOLD", -6.0, "abc", -6.0, "-6.00 dB" },
        { "THRESHOLD", -6.0, "12", -12.0, "-12.0 dB" },
        { "THRESHOLD", -6.0, "0", 0.0, "0.00 dB" },
        { "RATIO", 4.214420318603516, "4.00 : 1 dB", ratioFour, "4.00 : 1 dB" },
        { "RATIO", 4.214420318603516, "4:1", ratioFour, "4.00 : 1 dB" },
        { "RATIO", 4.214420318603516, "4", ratioFour, "4.00 : 1 dB" },
        { "RATIO", 8.0, "4:0", 8.0, "\xe2\x88\x9e : 1 dB" },
        { "RATIO", 8.0, "100", 8.0, "\xe2\x88\x9e : 1 dB" },
        { "RATIO", 4.214420318603516, "-2", ratioMinusTwo, "-2.00 : 1 dB" },
        { "RATIO", 4.214420318603516, "x", 4.214420318603516, "4.00 : 1 dB" },
        { "KNEE", 0.0, "25", 0.5, "25.0 dB" },
        { "ATTACK", 10.0, "0.1s", 100.0, "100 ms" },
        { "RELEASE", 100.0, "1.5 s", 1500.0, "1500 ms" },
        { "STYLE", -1.0, "0.5", -0.7, "0.50" },
        { "SC LOW CUT", 1000.0, "off", 15.0, "OFF" },
        { "SC LOW CUT", 1000.0, "OFF", 15.0, "OFF" },
        { "SC LOW CUT", 1000.0, "2 kHz", 2000.0, "2.00 kHz" },
        { "SC LOW CUT", 1000.0, "2k", 1000.0, "1.00 kHz" },
        { "MIX", 100.0, "50%", 50.0, "50.0 %" },
        { "lock", 0.0, "50", 50.0, "50.0 ms" },
        { "lock", 0.0, "0.1", 0.1, "0.1 ms" },
        { "lock", 50.0, "bad", 50.0, "50.0 ms" },
        { "look-ahead", 0.0, "20 ms", 20.0, "20.0 ms" },
        { "look-ahead", 20.0, "1", timeToSliderPosition (1.0f, 20.0f), nullptr },
        // A value kept within the range that equals the current one leaves the typed text standing.
        { "ATTACK", 250.0, "300", 250.0, "300" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.control) + " typed " + row.typed);
        Rig rig (control (row.control));
        rig.set (row.start);
        rig.type (juce::String::fromUTF8 (row.typed));
        EXPECT_NEAR (rig.knob.getValue(), row.expected, 0.006);
        if (row.shownAfter != nullptr)
        {
            EXPECT_EQ (rig.box(), juce::String::fromUTF8 (row.shownAfter));
        }
    }
}

TEST (ValueText, TypedRatioReachesTheHostAsTheSamePosition)
{
    Rig rig (control ("RATIO"));
    rig.set (2.0);
    rig.type ("4:1");
    dispatchMessages();
    EXPECT_NEAR (rig.host.value (RATIO_ID), ratioFour, 1e-6);
    EXPECT_NEAR (sliderPositionToRatio (rig.host.value (RATIO_ID)), 4.0f, 1e-5);
}

TEST (ValueText, NonFiniteTypedValuesAreRefused)
{
    // Numbers too large for a float would reach the parameter as infinity.
    Rig rig (control ("THRESHOLD"));
    rig.set (-6.0);
    rig.type (juce::String::repeatedString ("9", 50));
    EXPECT_EQ (rig.knob.getValue(), -6.0);
    EXPECT_EQ (rig.box(), "-6.00 dB");
}

TEST (ValueText, MasterKeepsTheParameterText)
{
    ParameterHost host;
    MasterSlider knob;
    bind (knob, host, MASTER_ID);
    knob.setValue (-3.5, juce::sendNotificationSync);
    auto* p = host.state.getParameter (MASTER_ID);
    EXPECT_EQ (knob.valueBox.getText(), p->getText (p->convertTo0to1 (-3.5f), 0));

    knob.valueBox.setText ("2.25", juce::sendNotificationSync);
    EXPECT_NEAR (knob.getValue(), 2.25, 1e-6);
}
