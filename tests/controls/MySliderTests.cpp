// The system's slider: wheel steps, fine drags and reset clicks.

#include "ControlsTestSupport.h"

#include "Palette.h"
#include "RotarySliders.h"
#include "ValueText.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
/** A THRESHOLD knob (-60..0 dB, interval 0.01) bound to a parameter host. */
struct ThresholdKnob : ::testing::Test
{
    // GoogleTest builds a new fixture for each test, so each one starts with its own host and
    // knob, and the reset value and fine factor set here hold unless the test changes them.
    void SetUp() override
    {
        bind (knob, host, THRESHOLD_ID);
        knob.setBounds (0, 0, 70, 70);
        knob.resetValue = -6.0f;
        knob.setFineFactor (0.1f);
    }

    // Handlers are called directly with these events, so no hit test takes place and positions
    // outside the 70 by 70 bounds are usable. The last argument stays at the knob's centre
    // whatever x and y are. Pass dragged as true for a real drag.
    juce::MouseEvent at (float x, float y, juce::ModifierKeys mods = {}, bool dragged = false)
    {
        return mouseEvent (knob, { x, y }, mods, dragged, { 35.0f, 35.0f });
    }

    // Order matters: gestures is built from a parameter that host owns, and since members are
    // destroyed in reverse, the counter and the knob are both gone before the host.
    ParameterHost host;
    RotarySlider knob;
    GestureCounter gestures { *host.state.getParameter (THRESHOLD_ID) };
};

const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
} // namespace

TEST_F (ThresholdKnob, WheelMovesFifteenPercentOncePerEventTime)
{
    // The synchronous notification means listeners have run before the next line, so the wheel
    // step starts from a settled value.
    knob.setValue (-30.0, juce::sendNotificationSync);
    // Kept in a variable because the second wheel call has to carry the same event time; each
    // later call to at() makes a new event.
    const auto e = at (35, 35);
    knob.mouseWheelMove (e, wheel (0.1f));
    // A wheel delta of 0.1 times 15 % of the 60 dB range is 0.9 dB, so -30 becomes -29.1.
    EXPECT_NEAR (knob.getValue(), -30.0 + 0.1 * 0.15 * 60.0, 1e-4);

    // The same event again (same event time) is ignored.
    knob.mouseWheelMove (e, wheel (0.1f));
    EXPECT_NEAR (knob.getValue(), -29.1, 1e-4);

    knob.mouseWheelMove (at (35, 35), wheel (-0.1f));
    EXPECT_NEAR (knob.getValue(), -30.0, 1e-4);

    // Horizontal wheels count when they dominate, to the left meaning up; reversed wheels flip.
    knob.mouseWheelMove (at (35, 35), wheel (0.0f, -0.1f));
    EXPECT_NEAR (knob.getValue(), -29.1, 1e-4);
    // The reversed flag turns the positive delta into a step down, which takes back the 0.9 dB.
    knob.mouseWheelMove (at (35, 35), wheel (0.1f, 0.0f, true));
    EXPECT_NEAR (knob.getValue(), -30.0, 1e-4);
}

TEST_F (ThresholdKnob, WheelWithAnyButtonHeldDoesNothing)
{
    knob.setValue (-30.0, juce::sendNotificationSync);
    // With no button held, a delta of 0.5 would move the knob by 4.5 dB, so a handler that ignored
    // the buttons could not pass unnoticed.
    for (auto button : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier,
                         juce::ModifierKeys::middleButtonModifier })
        knob.mouseWheelMove (at (35, 35, juce::ModifierKeys (button)), wheel (0.5f));

    // Compared exactly, because the value must not be written at all, not even with a rounded copy
    // of itself.
    EXPECT_EQ (knob.getValue(), -30.0);
    EXPECT_EQ (gestures.begins, 0);
}

TEST_F (ThresholdKnob, WheelStepBelowIntervalMovesOneInterval)
{
    knob.setValue (-30.0, juce::sendNotificationSync);
    // The computed step is 0.00001 * 0.15 * 60 = 0.00009 dB, far below the 0.01 interval. Snapping
    // would swallow it, so the knob moves one whole interval in the direction of the wheel
    // instead.
    knob.mouseWheelMove (at (35, 35), wheel (0.00001f));
    EXPECT_NEAR (knob.getValue(), -29.99, 1e-5);
    knob.mouseWheelMove (at (35, 35), wheel (-0.00001f));
    EXPECT_NEAR (knob.getValue(), -30.0, 1e-5);
}

TEST_F (ThresholdKnob, WheelAtRangeEndOpensNoGestureAndStopsAtEnd)
{
    knob.setValue (-1.0, juce::sendNotificationSync);
    // A full delta asks for 9 dB, which would end at +8; the range cuts it to 0. The value still
    // changes, so a gesture opens.
    knob.mouseWheelMove (at (35, 35), wheel (1.0f));
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (gestures.begins, 1);
    knob.mouseExit (at (100, 100));
    EXPECT_EQ (gestures.ends, 1);

    // Now the value cannot go any higher. A step that changes nothing must not open a gesture,
    // hence the count stays at 1 even though the last gesture was already closed.
    knob.mouseWheelMove (at (35, 35), wheel (1.0f));
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (gestures.begins, 1);
}

// A wheel has no release event, so the gesture is held open across steps and the pointer leaving
// the knob closes it. Begins and ends must stay paired, whatever presses or extra exits come in
// between.
TEST_F (ThresholdKnob, WheelGestureStaysOpenUntilPointerLeaves)
{
    knob.mouseEnter (at (35, 35));
    EXPECT_TRUE (knob.valueBox.isVisible());

    knob.mouseWheelMove (at (35, 35), wheel (0.1f));
    knob.mouseWheelMove (at (35, 35), wheel (0.1f));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 0);

    // A press while the wheel gesture is open does not open a second one.
    knob.mouseDown (at (35, 35));
    EXPECT_EQ (gestures.begins, 1);

    knob.mouseExit (at (100, 100));
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_FALSE (knob.valueBox.isVisible());

    // An exit without an open gesture ends nothing.
    knob.mouseExit (at (100, 100));
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (ThresholdKnob, ShiftWheelUsesWheelFactorWhenItDoesNotFollowDrag)
{
    // Cleared before setFineFactor is called, so that call changes the drag factor alone and the
    // wheel keeps its 0.4.
    knob.wheelFollowsDragFine = false;
    knob.wheelFineFactor = 0.4f;
    knob.setFineFactor (0.2f);
    EXPECT_FLOAT_EQ (knob.wheelFineFactor, 0.4f);
    EXPECT_FLOAT_EQ (knob.dragFineFactor, 0.2f);

    knob.setValue (-30.0, juce::sendNotificationSync);
    knob.mouseWheelMove (at (35, 35, shift), wheel (0.1f));
    // The plain step of 0.9 dB shrinks to 0.36 dB, giving -29.64. The drag factor of 0.2 would
    // give -29.82, so the tolerance tells the two factors apart.
    EXPECT_NEAR (knob.getValue(), -30.0 + 0.4 * 0.9, 1e-4);
}

// A full-rate drag covers the whole travel in 250 pixels, or 0.004 per pixel, and upward movement
// raises the value. Each modifier change takes the current value and position as the new starting
// point, so only later movement uses the new rate.
TEST_F (ThresholdKnob, ShiftOrAltMidDragChangesRateWithoutJump)
{
    knob.setValue (-60.0, juce::sendNotificationSync);
    knob.mouseDown (at (35, 200));
    knob.mouseDrag (at (35, 150, {}, true)); // 50 px: 20 % of the travel
    EXPECT_NEAR (knob.getValue(), -48.0, 1e-3);

    // The key change is delivered before any drag event with the new modifier. Were the distance
    // still counted from the press, the next drag would be 100 px at the fine rate and drop the
    // value to -57.6.
    knob.modifierKeysChanged (shift);
    EXPECT_NEAR (knob.getValue(), -48.0, 1e-3);
    knob.mouseDrag (at (35, 100, shift, true)); // 50 px at 0.1: 2 %
    EXPECT_NEAR (knob.getValue(), -46.8, 1e-3);

    knob.modifierKeysChanged ({});
    knob.mouseDrag (at (35, 75, {}, true)); // 25 px at full rate: 10 %
    EXPECT_NEAR (knob.getValue(), -40.8, 1e-3);

    // Alt re-anchors as well: the value goes on from where it is.
    knob.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    // Same y as the drag before, so after re-anchoring there is no movement left to apply.
    knob.mouseDrag (at (35, 75, juce::ModifierKeys (juce::ModifierKeys::altModifier), true));
    EXPECT_NEAR (knob.getValue(), -40.8, 1e-3);

    knob.mouseUp (at (35, 75));
    // Changing the rate neither closes nor reopens the gesture: one press and one release make one
    // pair.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (ThresholdKnob, CtrlClickResetsAndIgnoresTheDrag)
{
    knob.setValue (-40.0, juce::sendNotificationSync);
    // The press itself applies the reset value that SetUp stored.
    knob.mouseDown (at (35, 35, ctrl));
    EXPECT_EQ (knob.getValue(), -6.0);
    // As an ordinary drag these 35 px would add 8.4 dB and end at 0, so a value of -6 shows that
    // movement is ignored for the rest of this press.
    knob.mouseDrag (at (35, 0, ctrl, true));
    EXPECT_EQ (knob.getValue(), -6.0);
    // The release carries no ctrl modifier, so ending the reset cannot depend on the key still
    // being held.
    knob.mouseUp (at (35, 0));
    EXPECT_FALSE (knob.resetting);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // Pending messages are run before the host's value is read.
    dispatchMessages();
    EXPECT_FLOAT_EQ (host.value (THRESHOLD_ID), -6.0f);
}

TEST_F (ThresholdKnob, DoubleClickOpensValueBoxWithoutChangingValue)
{
    knob.setValue (-24.5, juce::sendNotificationSync);
    // Hidden first, so that finding it visible afterwards can only come from the double click.
    knob.valueBox.setVisible (false);
    knob.mouseDoubleClick (at (35, 35));

    EXPECT_EQ (knob.getValue(), -24.5);
    EXPECT_TRUE (knob.valueBox.isVisible());
    auto* editor = knob.valueBox.getCurrentTextEditor();
    // A fatal check, because the label returns null when no editor is open and the next lines
    // dereference the pointer.
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification (juce::Justification::centred));
    // The whole text is selected, so the first typed character replaces it.
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), knob.valueBox.getText().length());
    // The argument true discards the editor's contents, so closing it does not count as an entry.
    knob.valueBox.hideEditor (true);

    // Without the value-box flag a double click does nothing.
    knob.valueBoxEnabled = false;
    knob.valueBox.setVisible (false);
    knob.mouseDoubleClick (at (35, 35));
    EXPECT_FALSE (knob.valueBox.isVisible());
    EXPECT_EQ (knob.valueBox.getCurrentTextEditor(), nullptr);
}

TEST_F (ThresholdKnob, TypedEntryAppliesTextFunctionAndRestoresOnRefusal)
{
    installValueText (knob, levelDbTextFromValue, thresholdValueFromText);
    knob.setValue (-6.0, juce::sendNotificationSync);
    EXPECT_EQ (knob.valueBox.getText(), "-6.00 dB");

    // Plays one typed entry through the real editor: open by double click, replace the text, then
    // close with false so that the contents are committed. The fatal check leaves only this
    // lambda, not the test.
    const auto type = [this] (const juce::String& text)
    {
        knob.mouseDoubleClick (at (35, 35));
        ASSERT_NE (knob.valueBox.getCurrentTextEditor(), nullptr);
        knob.valueBox.getCurrentTextEditor()->setText (text, false);
        knob.valueBox.hideEditor (false);
    };

    // The text function reads a bare 12 as 12 dB below zero, so the sign need not be typed.
    type ("12");
    EXPECT_EQ (knob.getValue(), -12.0);
    EXPECT_EQ (knob.valueBox.getText(), "-12.0 dB");
    EXPECT_FALSE (knob.valueBox.isVisible()); // pointer is not over the knob
    dispatchMessages();
    EXPECT_FLOAT_EQ (host.value (THRESHOLD_ID), -12.0f);

    // Text that the function refuses leaves the value alone, and the box must return to the last
    // valid text instead of keeping what was typed.
    type ("abc");
    EXPECT_EQ (knob.getValue(), -12.0);
    EXPECT_EQ (knob.valueBox.getText(), "-12.0 dB");

    // Typed values are not bracketed by a gesture.
    EXPECT_EQ (gestures.begins, 0);
}

// An unknown parameter id is not an error: the slider stays unbound, and gesture calls then do
// nothing.
TEST (SliderBase, UnboundSliderReadsTypedNumbersAndHasNoGesture)
{
    ParameterHost host;
    RotarySlider knob;
    knob.attachToParameter (&host.state, "NO_SUCH_ID");
    EXPECT_EQ (knob.attachment, nullptr);
    EXPECT_EQ (knob.parameter, nullptr);
    // Nothing is attached that could supply a range, so the test sets one. An interval of 0 means
    // values are not snapped.
    knob.setRange (-10.0, 10.0, 0.0);
    knob.beginGestureHook();
    EXPECT_FALSE (knob.gestureOpen);

    knob.valueBox.setText ("2.5", juce::sendNotificationSync);
    EXPECT_EQ (knob.getValue(), 2.5);
    // Without a text function, unreadable text counts as 0, unlike the refusal in the threshold
    // test, which keeps the old value.
    knob.valueBox.setText ("x", juce::sendNotificationSync);
    EXPECT_EQ (knob.getValue(), 0.0);
    // NaN compares unequal to everything, itself included, so this check would fail if the typed
    // word reached the value as a number.
    knob.valueBox.setText ("nan", juce::sendNotificationSync);
    EXPECT_EQ (knob.getValue(), 0.0);

    knob.attachToParameter (nullptr, {});
    EXPECT_EQ (knob.attachment, nullptr);
}

// The knob lives in an inner scope and gets no mouseExit, so its destructor is the only thing that
// can end the gesture. Host and counter sit outside so that they are still there to record it.
TEST (SliderBase, DestroyingWithOpenGestureEndsIt)
{
    ParameterHost host;
    GestureCounter gestures { *host.state.getParameter (KNEE_ID) };
    {
        RotarySlider knob;
        bind (knob, host, KNEE_ID);
        knob.mouseWheelMove (mouseEvent (knob, { 1, 1 }), wheel (0.2f));
        EXPECT_EQ (gestures.begins, 1);
    }
    EXPECT_EQ (gestures.ends, 1);
}

// A click on an end label writes the label's stored value to its owning knob. The host's value is
// read with no message dispatch in between, so the change has to arrive synchronously.
TEST (SliderLabels, EndLabelSetsOwnerAtOnceWithoutGesture)
{
    ParameterHost host;
    RotarySlider knob;
    bind (knob, host, THRESHOLD_ID);
    GestureCounter gestures { *host.state.getParameter (THRESHOLD_ID) };
    installValueText (knob, levelDbTextFromValue, thresholdValueFromText);

    knob.minLabel.mouseDown (mouseEvent (knob.minLabel, { 1, 1 }));
    EXPECT_EQ (knob.getValue(), -6.0); // not armed yet

    // Storing a value is what arms the label; the same click before this line left the knob at -6.
    knob.minLabel.setValue (-60.0);
    knob.minLabel.mouseDown (mouseEvent (knob.minLabel, { 1, 1 }));
    EXPECT_EQ (knob.getValue(), -60.0);
    EXPECT_FLOAT_EQ (host.value (THRESHOLD_ID), -60.0f);
    EXPECT_EQ (knob.valueBox.getText(), "-60.0 dB");
    EXPECT_EQ (gestures.begins, 0);

    SliderValueLabel orphan;
    orphan.setValue (1.0);
    orphan.mouseDown (mouseEvent (orphan, { 1, 1 })); // no owner: nothing happens
}

TEST (SliderLabels, LinkedNameLabelFlipsButtonOnlyOnReleaseInside)
{
    // Declared before the label so that it outlives it: the label is given the button's address.
    juce::ToggleButton button;
    SliderDescLabel label;
    label.setBounds (0, 0, 60, 12);
    label.baseColour = juce::Colour (palette::light);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    const auto colour = [&] { return label.findColour (juce::Label::textColourId).getARGB(); };
    // The label is 60 wide, so x = 80 is outside and x = 5 or 10 inside. The dragged flag is set
    // on all of these events.
    const auto ev = [&] (float x, float y) { return mouseEvent (label, { x, y }, {}, true, { 5, 5 }); };

    // Unlinked: a click does nothing.
    label.mouseDown (ev (5, 5));
    label.mouseUp (ev (5, 5));
    EXPECT_FALSE (button.getToggleState());

    label.setLinkedButton (&button);
    EXPECT_TRUE (label.clickable);

    label.mouseEnter (ev (5, 5));
    label.mouseDown (ev (5, 5));
    // A held press lowers the text's alpha to 0xF2. It returns to full when the pointer leaves and
    // drops again when it comes back, showing whether a release at that point would count.
    EXPECT_EQ (colour(), 0xF2FFFFD2u);
    label.mouseDrag (ev (80, 5));
    EXPECT_EQ (colour(), 0xFFFFFFD2u);
    label.mouseUp (ev (80, 5));
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (colour(), 0xFFFFFFD2u);

    label.mouseDown (ev (5, 5));
    label.mouseDrag (ev (80, 5));
    label.mouseDrag (ev (10, 5));
    EXPECT_EQ (colour(), 0xF2FFFFD2u);
    label.mouseUp (ev (10, 5));
    EXPECT_TRUE (button.getToggleState());
    // The handler runs once for the whole press, however often the pointer crossed the edge.
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (colour(), 0xFFFFFFD2u);

    label.setLinkedButton (nullptr);
    EXPECT_FALSE (label.clickable);
    // The button itself is still on here, so false means the label clears its own record on
    // unlinking.
    EXPECT_FALSE (label.lastToggleState);
}

// A click puts back the value given to the constructor and redraws the text at once. The peak's
// -100 is shown as -INF, while the gain's 0 stays a number.
TEST (SliderLabels, LevelLabelClickResetsPeak)
{
    const float peakReset = -100.0f, gainReset = 0.0f;
    LevelLabel peak (peakReset), gain (gainReset);
    peak.heldValue = 3.0f;
    peak.clipped = true;
    // With the power off the text takes the grey colour even after a reset; the gain label below
    // was left at its default and shows the light one.
    peak.powerOn = false;

    peak.mouseDown (mouseEvent (peak, { 1, 1 }));
    EXPECT_EQ (peak.heldValue.load(), -100.0f);
    EXPECT_FALSE (peak.clipped.load());
    EXPECT_EQ (peak.getText(), "-INF");
    EXPECT_EQ (peak.findColour (juce::Label::textColourId).getARGB(), 0xFF878875u);

    gain.mouseDown (mouseEvent (gain, { 1, 1 }));
    EXPECT_EQ (gain.getText(), "0.0");
    EXPECT_EQ (gain.findColour (juce::Label::textColourId).getARGB(), 0xFFFFFFD2u);
    EXPECT_TRUE (peak.isOpaque());
}
