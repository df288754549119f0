// The IN/OUT level fader: drag law, fine mode, ctrl-click reset, one change
// gesture per press, and its drawing at scales 1 and 2.

#include "PixelProbes.h"
#include "LevelFader.h"

using namespace tolwisp;
using namespace tolwisp::test;
using namespace tolwisp::test::modifiers;

namespace
{

// Holds a fader bound to the input parameter at scale 1. It is 292 pixels high and spans 48 units,
// so one pixel of drag is worth about 0.164. host is declared first because fader and gestures
// both attach to its parameter and must be destroyed before it.
struct InFader : ::testing::Test
{
    void SetUp() override
    {
        bind (fader, host, INPUT_ID, juce::Slider::LinearVertical);
        fader.resetValue = 0.0f;
        fader.setFineFactor (0.075f);
        float x = 0, y = 0, w = 30, h = 292;
        int step = 3;
        fader.setBoundsScaled (&x, &y, &w, &h, &step);
    }

    // Works like a change from outside the mouse code: it opens no gesture, so tests can set a
    // start value and still count gestures from zero. Dispatching the messages lets the parameter
    // catch up before the next step.
    void set (float value)
    {
        fader.setValue (value, juce::sendNotificationSync);
        dispatchMessages();
    }

    // Press at y0, drag through each y, release at the last one.
    void dragVertically (float y0, std::initializer_list<float> ys, int mods = 0)
    {
        const juce::Point<float> down (15.0f, y0);
        // The left button is held during the press and the drags, but the release below passes
        // mods alone, as the button is up by then.
        const auto held = juce::ModifierKeys (left | mods);
        fader.mouseDown (mouseEvent (fader, down, held, false, down));
        auto last = down;
        for (auto y : ys)
        {
            last = { 15.0f, y };
            fader.mouseDrag (mouseEvent (fader, last, held, true, down));
        }
        // The moved flag is true only if the last point differs from the press, so the case with 0
        // pixels ends as a click in place.
        fader.mouseUp (mouseEvent (fader, last, juce::ModifierKeys (mods), last != down, down));
        dispatchMessages();
    }

    // Reads the parameter and not the slider, so the tests can tell whether a change got through
    // the binding.
    float gain() const { return host.value (INPUT_ID); }

    ParameterHost host;
    LinearSlider fader;
    GestureCounter gestures { *host.state.getParameter (INPUT_ID) };
};

struct DragCase
{
    float start, pixels; // pixels moved, negative is up
    int mods;
    float expected;
};
} // namespace

TEST_F (InFader, DragMovesFortyEightUnitsOverTheFaderHeight)
{
    // The full height of 292 counts as 48 units, not the 272 pixels that the thumb travels: 73
    // pixels are a quarter, so 12. One pixel is 48 / 292 = 0.164, which snaps to 0.16.
    const DragCase cases[] = {
        { -12.0f, -146.0f, 0, 12.0f },    // half the height up: +24 dB
        { 0.0f, -146.0f, 0, 24.0f },      // clamped at the top
        { 0.0f, -146.0f, shift, 1.8f },   // fine: 0.075 of it
        { 0.0f, 73.0f, 0, -12.0f },       // down lowers
        { 0.0f, -1.0f, 0, 0.16f },        // the first pixel already acts (snapped to 0.01)
        { 5.0f, 0.0f, 0, 5.0f },          // press and release in place
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " dB, " + juce::String (c.pixels) + " px, mods " + juce::String (c.mods));
        set (c.start);
        // The counters run on through all cases of this one test, so each case compares against
        // its own starting count.
        const auto beginsBefore = gestures.begins;
        const auto endsBefore = gestures.ends;

        // The way is covered in two drag events, half and then whole. The result must depend on
        // the total distance, and both events must fall within one gesture.
        dragVertically (200.0f, { 200.0f + c.pixels * 0.5f, 200.0f + c.pixels }, c.mods);

        EXPECT_NEAR (gain(), c.expected, 1e-4f);
        EXPECT_NEAR (fader.getValue(), c.expected, 1e-4);
        EXPECT_EQ (gestures.begins - beginsBefore, 1);
        EXPECT_EQ (gestures.ends - endsBefore, 1);
        EXPECT_FALSE (fader.armed);
    }
}

TEST_F (InFader, CtrlClickResetsAndIgnoresDragsUntilRelease)
{
    set (9.0f);
    const juce::Point<float> down (15.0f, 100.0f);
    fader.mouseDown (mouseEvent (fader, down, juce::ModifierKeys (left | ctrl), false, down));
    dispatchMessages();
    EXPECT_NEAR (gain(), 0.0f, 1e-6f);
    EXPECT_TRUE (fader.valueBox.isVisible());

    // 80 pixels up would add about 13 if the drag were live, so a leak would be plain to see.
    fader.mouseDrag (mouseEvent (fader, { 15.0f, 20.0f }, juce::ModifierKeys (left | ctrl), true, down));
    dispatchMessages();
    EXPECT_NEAR (gain(), 0.0f, 1e-6f);

    fader.mouseUp (mouseEvent (fader, { 15.0f, 20.0f }, {}, true, down));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // The next plain press drags again.
    dragVertically (200.0f, { 127.0f });
    // 200 to 127 is 73 pixels, or 12 units, counted from the reset value 0. Had the old 9 survived
    // somewhere, the result would be 21.
    EXPECT_NEAR (gain(), 12.0f, 1e-4f);
    EXPECT_EQ (gestures.begins, 2);
}

TEST_F (InFader, ShiftDuringADragChangesTheRateWithoutAJump)
{
    set (0.0f);
    const juce::Point<float> down (15.0f, 200.0f);
    fader.mouseDown (mouseEvent (fader, down, juce::ModifierKeys (left), false, down));
    fader.mouseDrag (mouseEvent (fader, { 15.0f, 127.0f }, juce::ModifierKeys (left), true, down));
    EXPECT_NEAR (fader.getValue(), 12.0, 1e-4);

    // A change of modifier starts a new stretch from the present value. If the fine factor were
    // applied to the whole drag so far, the value would fall from 12 to 0.9 at this point.
    fader.modifierKeysChanged (juce::ModifierKeys (left | shift));
    EXPECT_NEAR (fader.getValue(), 12.0, 1e-4);
    fader.mouseDrag (mouseEvent (fader, { 15.0f, 54.0f }, juce::ModifierKeys (left | shift), true, down));
    // Another 73 pixels, now fine, add 12 * 0.075 = 0.9. The tolerance of 0.006 leaves room for
    // snapping to 0.01, which moves a value by up to 0.005.
    EXPECT_NEAR (fader.getValue(), 12.0 + 12.0 * 0.075, 0.006);

    fader.modifierKeysChanged (juce::ModifierKeys (left));
    fader.mouseDrag (mouseEvent (fader, { 15.0f, 18.0f }, juce::ModifierKeys (left), true, down));
    // From 54 to 18 is 36 pixels at the full rate: 12.9 + 5.918 = 18.818, which snaps to 18.82.
    EXPECT_NEAR (fader.getValue(), 12.9 + 36.0 * 48.0 / 292.0, 0.006);
    fader.mouseUp (mouseEvent (fader, { 15.0f, 18.0f }, {}, true, down));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (InFader, DragsWithoutAPressDoNothing)
{
    set (3.0f);
    // The event claims a press at y 200, but the fader never saw a mouseDown. It has to go by its
    // own state and not by the event's press position.
    fader.mouseDrag (mouseEvent (fader, { 15.0f, 10.0f }, juce::ModifierKeys (left), true, { 15.0f, 200.0f }));
    dispatchMessages();
    EXPECT_NEAR (gain(), 3.0f, 1e-6f);
    EXPECT_EQ (gestures.begins, 0);
}

TEST_F (InFader, DrawsTrackLevelBarAndThumb)
{
    // Scale 1: thumb centre runs over y 10..282, so 0 dB sits on y 146, the track's middle.
    EXPECT_EQ (fader.look.getSliderLayout (fader).sliderBounds, juce::Rectangle<int> (0, 10, 30, 272));

    set (0.0f);
    const auto zero = snapshot (fader);
    writeToGallery (zero, "fader_0dB");
    EXPECT_EQ (pixel (zero, 15, 60), palette::track);  // no level bar at 0 dB
    EXPECT_EQ (pixel (zero, 15, 230), palette::track);
    EXPECT_EQ (pixel (zero, 5, 140), palette::light);  // thumb 2..28 x 138..154
    EXPECT_EQ (pixel (zero, 25, 151), palette::light);
    EXPECT_EQ (pixel (zero, 5, 145), palette::accent); // thumb line 145..147
    EXPECT_EQ (pixel (zero, 5, 146), palette::accent);
    EXPECT_EQ (alphaAt (zero, 1, 146), 0);
    EXPECT_EQ (alphaAt (zero, 28, 146), 0);
    EXPECT_LT (alphaAt (zero, 2, 138), 255);   // 2-pixel corner

    set (-24.0f);
    const auto bottom = snapshot (fader);
    writeToGallery (bottom, "fader_minus24dB");
    EXPECT_EQ (pixel (bottom, 15, 150), palette::accent); // bar from the middle to the bottom
    EXPECT_EQ (pixel (bottom, 15, 270), palette::accent);
    EXPECT_EQ (pixel (bottom, 15, 140), palette::track);
    // The thumb's centre lies at 146 - value * 272 / 48, so -24 puts it at 282 and the thumb at
    // 274..290. Row 276 is thumb above its centre line. At +24 the centre is 10, and row 4 plays
    // the same part.
    EXPECT_EQ (pixel (bottom, 5, 276), palette::light);

    set (24.0f);
    const auto top = snapshot (fader);
    writeToGallery (top, "fader_plus24dB");
    EXPECT_EQ (pixel (top, 15, 140), palette::accent);
    EXPECT_EQ (pixel (top, 15, 20), palette::accent);
    EXPECT_EQ (pixel (top, 15, 150), palette::track);
    EXPECT_EQ (pixel (top, 5, 4), palette::light);

    // The colours are read at paint time, so changing them needs no new layout. The value is still
    // +24, which leaves the level bar under row 60.
    fader.look.accentColour = juce::Colour (palette::dimAccent);
    fader.look.lightColour = juce::Colour (palette::dimLight);
    const auto dimmed = snapshot (fader);
    EXPECT_EQ (pixel (dimmed, 15, 60), palette::dimAccent);
    EXPECT_EQ (pixel (dimmed, 5, 4), palette::dimLight);
}

TEST_F (InFader, GrowsWithTheScale)
{
    ScopedUiScale scaled (2.0f);
    float x = 0, y = 0, w = 60, h = 584;
    int step = 3;
    fader.setBoundsScaled (&x, &y, &w, &h, &step);

    // The thumb and the slider area grow at once; the drawing scale waits for the paint.
    EXPECT_EQ (fader.look.getSliderLayout (fader).sliderBounds, juce::Rectangle<int> (0, 20, 60, 544));
    EXPECT_FLOAT_EQ (fader.look.thumbInnerWidth, 52.0f);
    EXPECT_FLOAT_EQ (fader.look.thumbInnerHeight, 32.0f);
    // Has to be checked before the snapshot: painting is what brings look.scale up to 2, as the
    // same check after the snapshot shows.
    EXPECT_FLOAT_EQ (fader.look.scale, 1.0f);
    EXPECT_FLOAT_EQ (fader.descLabel.getFont().getHeight(), 24.0f);

    set (0.0f);
    const auto image = snapshot (fader);
    writeToGallery (image, "fader_0dB_scale2");
    EXPECT_FLOAT_EQ (fader.look.scale, 2.0f);
    // Thumb 4..56 x 276..308, its line 290..294, the track 4.2 wide.
    EXPECT_EQ (pixel (image, 30, 100), palette::track);
    // The track is centred on x 30 and covers 27.9..32.1, so column 28 is the leftmost one that it
    // fills completely.
    EXPECT_EQ (pixel (image, 28, 100), palette::track);
    EXPECT_EQ (pixel (image, 10, 280), palette::light);
    EXPECT_EQ (pixel (image, 10, 290), palette::accent);
    EXPECT_EQ (pixel (image, 10, 293), palette::accent);
    EXPECT_EQ (pixel (image, 10, 296), palette::light);
    EXPECT_EQ (alphaAt (image, 3, 292), 0);
    EXPECT_LT (alphaAt (image, 4, 276), 128); // 4-pixel corner
}
