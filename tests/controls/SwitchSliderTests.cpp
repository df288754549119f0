// Switch sliders: relative horizontal drags with fine mode, snapping to the
// interval, ctrl-click reset, one gesture per press, wheel, value box, layout.

#include "PixelProbes.h"
#include "SwitchSliders.h"

using namespace tolwisp;
using namespace tolwisp::test;
using namespace tolwisp::test::modifiers;

namespace
{

// Drives a lock switch bound to its host parameter by passing mouse events straight to its
// handlers. Results are read in three places: the slider's own value, the parameter in the host,
// and the counts of gesture begins and ends.
struct LockSwitch : ::testing::Test
{
    void SetUp() override
    {
        bind (lock, host, HOLD_ID, juce::Slider::LinearHorizontal);
        lock.resetValue = 0.0f;
        lock.showValueText = true;
        // Hidden at the start, so a test that later finds the box visible knows that the pointer
        // or a press brought it up.
        lock.valueBox.setVisible (false);
        float x = 0, y = 0, w = 60, h = 20;
        int step = 3;
        lock.setSwitchBoundsScaled (&x, &y, &w, &h, &step); // 62 wide, less the image scale
    }

    // Pending messages are delivered before this returns, so the next press starts with nothing
    // left over from this change.
    void set (float value)
    {
        lock.setValue (value, juce::sendNotificationSync);
        dispatchMessages();
    }

    // Keeps the press point and the modifiers, because dragTo() and release() send them along with
    // the later events of the same gesture.
    void press (float x, int mods = 0)
    {
        down = { x, 10.0f };
        held = juce::ModifierKeys (left | mods);
        lock.mouseDown (mouseEvent (lock, down, held, false, down));
    }
    void dragTo (float x) { lock.mouseDrag (mouseEvent (lock, { x, 10.0f }, held, true, down)); }
    // Only the left-button flag is taken off, so a shift or ctrl given to press() still counts as
    // held when the button comes up.
    void release (float x)
    {
        lock.mouseUp (mouseEvent (lock, { x, 10.0f }, juce::ModifierKeys (held.getRawFlags() & ~left), true, down));
        dispatchMessages();
    }

    // Reads the parameter rather than the slider, so an expectation on it also covers the link
    // between the two.
    float position() const { return host.value (HOLD_ID); }

    // Declared first and therefore destroyed last: the switch is bound to this host and the
    // gesture counter refers to one of its parameters.
    ParameterHost host;
    SwitchHold lock { new SwitchHold_LAF() };
    GestureCounter gestures { *host.state.getParameter (HOLD_ID) };
    juce::Point<float> down;
    juce::ModifierKeys held;
};

// start and expected are parameter values, fromX and toX are pixels within the switch, and mods is
// added to the left button.
struct SwitchDrag
{
    float start, fromX, toX;
    int mods;
    float expected;
};
} // namespace

// The change is pixels / width * range * 0.4. In the clamped case, 140 pixels to the left come to
// 140 / 61 * 50 * 0.4 = 45.9, which would take 10 far below 0.
TEST_F (LockSwitch, DragsMoveAFractionOfTheRangeAndSnap)
{
    // The expected values below divide by this width, so the test stops here if the layout gives
    // another one.
    ASSERT_EQ (lock.getWidth(), 61);
    const SwitchDrag cases[] = {
        { 0.0f, 0.0f, 61.0f, 0, 20.0f },       // full width: 0.4 of 0..50
        { 0.0f, 0.0f, 61.0f, shift, 5.0f },    // fine: a quarter of that
        { 10.0f, 30.0f, 30.0f + 61.0f, 0, 30.0f }, // relative to the press, not absolute
        { 10.0f, 40.0f, -100.0f, 0, 0.0f },     // clamped at the bottom of the range
        { 0.0f, 20.0f, 21.0f, 0, 0.33f },       // one pixel: 0.3279 snapped to the 0.01 interval
        { 7.0f, 20.0f, 20.0f, 0, 7.0f },        // press and release in place
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " from " + juce::String (c.fromX) + " to " + juce::String (c.toX));
        set (c.start);
        // Read after set(), so that only the drag is measured, and compared as differences because
        // the counts run on from case to case.
        const auto begins = gestures.begins;
        const auto ends = gestures.ends;

        press (c.fromX, c.mods);
        // Stopping halfway shows that snapping loses nothing between events. In the one-pixel case
        // the stop is worth 0.164, shown as 0.16; going on from the snapped 0.16 would end at 0.32
        // instead of 0.33.
        dragTo ((c.fromX + c.toX) * 0.5f);
        dragTo (c.toX);
        release (c.toX);

        EXPECT_FLOAT_EQ (position(), c.expected);
        EXPECT_NEAR (lock.getValue(), c.expected, 1e-5);
        // One pair per press, however many drag events it has, and also when the pointer never
        // moves.
        EXPECT_EQ (gestures.begins - begins, 1);
        EXPECT_EQ (gestures.ends - ends, 1);
        EXPECT_FALSE (lock.armed);
    }
}

TEST_F (LockSwitch, CtrlPressResetsThenIgnoresDragsUntilRelease)
{
    set (25.0f);
    // The fixture's resetValue is 0. The drag to 60 that follows would add 30 / 61 * 50 * 0.4 =
    // 9.84 if it were not ignored.
    press (30.0f, ctrl);
    dispatchMessages();
    EXPECT_FLOAT_EQ (position(), 0.0f);
    EXPECT_TRUE (lock.valueBox.isVisible());
    dragTo (60.0f);
    dispatchMessages();
    EXPECT_FLOAT_EQ (position(), 0.0f);
    release (60.0f);

    // A plain press after the release must drag normally again, so the ignoring may not outlast
    // the press that began it.
    press (0.0f);
    dragTo (61.0f);
    release (61.0f);
    EXPECT_FLOAT_EQ (position(), 20.0f);
    // The ctrl press counts as a gesture of its own, beside the plain drag.
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

TEST_F (LockSwitch, ShiftDuringADragContinuesFromTheValueReached)
{
    set (0.0f);
    press (0.0f);
    dragTo (30.0f); // 50 / 61 * 30 * 0.4 = 9.836, snapped to 9.84
    EXPECT_NEAR (lock.getValue(), 9.84, 1e-5);

    // The switch hears of the key before the next drag event. It has to take a new starting point
    // here, or the quarter rate would also apply to the 30 pixels already covered and the drag
    // would end at 5.
    lock.modifierKeysChanged (juce::ModifierKeys (left | shift));
    held = juce::ModifierKeys (left | shift);
    dragTo (61.0f); // 31 more pixels at a quarter of the rate
    // The sum is 12.381 and the slider snaps it to 12.38; the tolerance is just over half of the
    // 0.01 interval.
    EXPECT_NEAR (lock.getValue(), 9.84 + 50.0 / 61.0 * 31.0 * 0.4 * 0.25, 0.006);
    release (61.0f);
    EXPECT_EQ (gestures.begins, 1);
}

TEST_F (LockSwitch, ValueBoxFollowsThePointerAndTheValue)
{
    lock.mouseEnter (mouseEvent (lock, { 5.0f, 5.0f }));
    EXPECT_TRUE (lock.valueBox.isVisible());
    set (12.5f);
    EXPECT_EQ (lock.valueBox.getText(), lock.getTextFromValue (12.5));
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE (lock.valueBox.getText().isEmpty());

    // A wheel gesture stays open until the pointer leaves.
    lock.mouseWheelMove (mouseEvent (lock, { 5.0f, 5.0f }, {}), wheel (0.1f));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 0);
    // x = 70 lies beyond the 61-pixel width, so the pointer has really left.
    lock.mouseExit (mouseEvent (lock, { 70.0f, 5.0f }));
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_FALSE (lock.valueBox.isVisible());

    // Without showValueText the box stays put on enter and keeps its text, but a press shows it.
    SwitchLookAH quiet { new LikeSwitchSlider_LAF() };
    quiet.setRange (-60.0, -6.0, 0.01);
    quiet.valueBox.setVisible (false);
    quiet.mouseEnter (mouseEvent (quiet, { 5.0f, 5.0f }));
    EXPECT_FALSE (quiet.valueBox.isVisible());
    quiet.setValue (-24.0, juce::sendNotificationSync);
    EXPECT_TRUE (quiet.valueBox.getText().isEmpty());
    quiet.mouseDown (mouseEvent (quiet, { 5.0f, 5.0f }, juce::ModifierKeys (left), false, { 5.0f, 5.0f }));
    EXPECT_TRUE (quiet.valueBox.isVisible());
}

TEST (LookAheadSwitch, WheelNeverStepsLessThanOneHundredth)
{
    SwitchLookAH lookAhead { new LikeSwitchSlider_LAF() };
    lookAhead.setRange (0.0, 20.0, 0.001); // finer than the wheel's smallest step
    lookAhead.setValue (5.0);

    lookAhead.mouseWheelMove (mouseEvent (lookAhead, { 5.0f, 5.0f }), wheel (0.0001f));
    // 0.0001 of a unit would be 0.0001 * 0.15 * 20 = 0.0003; the step is raised to 0.01 and keeps
    // the wheel's direction.
    EXPECT_NEAR (lookAhead.getValue(), 5.01, 1e-9);
    lookAhead.mouseWheelMove (mouseEvent (lookAhead, { 5.0f, 5.0f }), wheel (-0.0001f));
    EXPECT_NEAR (lookAhead.getValue(), 5.0, 1e-9);

    // A full unit moves 15 % of the travel; with shift a quarter of it.
    lookAhead.mouseWheelMove (mouseEvent (lookAhead, { 5.0f, 5.0f }), wheel (1.0f));
    EXPECT_NEAR (lookAhead.getValue(), 8.0, 1e-4);
    lookAhead.mouseWheelMove (mouseEvent (lookAhead, { 5.0f, 5.0f }, juce::ModifierKeys (shift)), wheel (1.0f));
    EXPECT_NEAR (lookAhead.getValue(), 8.75, 1e-4);

    // At the top of the range nothing moves; with a button held nothing either.
    lookAhead.setValue (20.0);
    lookAhead.mouseWheelMove (mouseEvent (lookAhead, { 5.0f, 5.0f }), wheel (1.0f));
    EXPECT_EQ (lookAhead.getValue(), 20.0);
    // The wheel turns down this time: a step to 17 would be possible, so only the held button can
    // explain that the value stays.
    lookAhead.mouseWheelMove (mouseEvent (lookAhead, { 5.0f, 5.0f }, juce::ModifierKeys (left)), wheel (-1.0f));
    EXPECT_EQ (lookAhead.getValue(), 20.0);
}

TEST (SwitchLayout, LockSwitchWidensForSmallSizeStepsOnly)
{
    struct Case
    {
        int sizeStep;
        float scale;
        int expectedWidth;
    };
    // The 2 pixels of widening do not grow with the scale, while the image scale taken off does:
    // 60 + 2 - 1 = 61, 60 - 1 = 59, 60 + 2 - 2 = 60.
    const Case cases[] = {
        { 0, 1.0f, 61 }, { 4, 1.0f, 61 }, { 5, 1.0f, 59 }, { 6, 1.0f, 59 },
        { -1, 1.0f, 59 }, // read as unsigned: a huge step, not a small one
        { 4, 2.0f, 60 }, // 60 + 2 less an image scale of 2
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("size step " + std::to_string (c.sizeStep) + " scale " + std::to_string (c.scale));
        ScopedUiScale scaled (c.scale);
        SwitchHold lock { new SwitchHold_LAF() };
        // The fractions show that positions are cut, not rounded: 10.7 becomes 10 and 3.9 becomes
        // 3.
        float x = 10.7f, y = 3.9f, w = 60.0f, h = 20.0f * c.scale;
        int step = c.sizeStep;
        lock.setSwitchBoundsScaled (&x, &y, &w, &h, &step);
        EXPECT_EQ (lock.getBounds(), juce::Rectangle<int> (10, 3, c.expectedWidth, (int) h));
        EXPECT_FLOAT_EQ (lock.descLabel.getFont().getHeight(), 12.0f * c.scale);
    }
}

TEST (SwitchLayout, LookAheadSwitchKeepsItsBoundsAndScalesThumbAndLabel)
{
    ScopedUiScale scaled (1.5f);
    SwitchLookAH lookAhead { new LikeSwitchSlider_LAF() };
    float x = 4.9f, y = 7.2f, w = 91.5f, h = 30.0f;
    int step = 2;
    lookAhead.setSwitchBoundsScaled (&x, &y, &w, &h, &step);
    EXPECT_EQ (lookAhead.getBounds(), juce::Rectangle<int> (4, 7, 91, 30));
    // Half of the width as passed in, 91.5, and not of the 91 whole pixels that the bounds keep.
    EXPECT_FLOAT_EQ (lookAhead.ownedLookAndFeel->thumbWidth, 45.75f);
    EXPECT_FLOAT_EQ (lookAhead.ownedLookAndFeel->thumb.topLeftRadius, 3.0f);
    EXPECT_FLOAT_EQ (lookAhead.descLabel.getFont().getHeight(), 18.0f);
    EXPECT_EQ (&lookAhead.getLookAndFeel(), lookAhead.ownedLookAndFeel.get());
}

TEST (SwitchGallery, LockAndLookAheadSwitchesInTheirStates)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        ScopedUiScale scaled (scale);
        SwitchHold lock { new SwitchHold_LAF() };
        SwitchLookAH lookAhead { new LikeSwitchSlider_LAF() };
        lock.setRange (0.0, 50.0, 0.01);
        lookAhead.setRange (0.0, 20.0, 0.01);
        float x = 0, y = 0, w = 60 * scale, h = 20 * scale;
        int step = 3;
        lock.setSwitchBoundsScaled (&x, &y, &w, &h, &step);
        lookAhead.setSwitchBoundsScaled (&x, &y, &w, &h, &step);

        for (const double proportion : { 0.0, 0.5, 1.0 })
        {
            lock.setValue (50.0 * proportion);
            lookAhead.setValue (20.0 * proportion);
            const auto suffix = "_" + juce::String (juce::roundToInt (proportion * 100)) + "pct_scale" + juce::String ((int) scale);
            const auto lockImage = snapshot (lock);
            const auto lookAheadImage = snapshot (lookAhead);
            writeToGallery (lockImage, "switch_lock" + suffix);
            writeToGallery (lookAheadImage, "switch_lookahead" + suffix);

            // The thumb's centre column sits at the value's place along the track.
            const auto thumbCentre = [&] (SwitchSlider& sw) {
                // Uses the look's own layout, so the expected place follows the thumb width: with
                // a track from 15 and 30 wide, a proportion of 0.5 gives column 30.
                const auto track = sw.ownedLookAndFeel->getSliderLayout (sw).sliderBounds;
                return track.getX() + (int) (proportion * track.getWidth());
            };
            // The lock is probed near its top edge, clear of the padlock; the look-ahead thumb is
            // probed at mid-height, one column left of the computed centre.
            EXPECT_EQ (pixel (lockImage, thumbCentre (lock), (int) (2 * scale)), palette::light);
            EXPECT_EQ (pixel (lookAheadImage, thumbCentre (lookAhead) - 1, (int) (10 * scale)), palette::light);
        }
    }
}
