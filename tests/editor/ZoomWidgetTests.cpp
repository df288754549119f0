// The meter zoom: the button's clicks, drags and wheel, and the looks of the button and the zoom label.

#include "MeterTestSupport.h"

#include "ZoomWidgets.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// Counts change notifications, so a test can tell a step that was refused at a limit from one that
// was sent.
struct ChangeCounter : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    int changes = 0;
};

/** The zoom switch as the editor sets it up, with the button laid out at scale 1 (30 x 24). */
struct ZoomRig
{
    explicit ZoomRig (double start = -24.0, float s = 1.0f) : scoped (s)
    {
        auto& slider = selector.zoomSlider;
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        // The range has to come before the value: a new slider runs from 0 to 10 and would limit a
        // start of -24 to 0. The listener is added last, so setting up leaves the counter at 0.
        slider.setRange (-60.0, -6.0, 0.01);
        slider.setValue (start, juce::dontSendNotification);
        slider.addListener (&counter);
        float x = 0, y = 0, w = 30.0f * s, h = 24.0f * s, k = s;
        button.setBoundsScaled (&x, &y, &w, &h, &k);
        // The button shows the rounded magnitude without its sign: -24.37 becomes "24".
        button.setButtonText (juce::String ((int) std::round (std::abs (start))));
    }
    ~ZoomRig() { selector.zoomSlider.removeListener (&counter); }

    double value() const { return selector.zoomSlider.getValue(); }
    // A press and release at the same point with no drag between them. Only y matters for the
    // result: the button is 24 high at scale 1, so a y below 12 is the upper half.
    void click (float y, juce::ModifierKeys mods = {})
    {
        button.mouseDown (mouseEvent (button, { 15.0f, y }, mods));
        button.mouseUp (mouseEvent (button, { 15.0f, y }, mods));
    }

    // The order of these members matters. The scale is in force before the selector and button are
    // built and is restored after they are gone; the button keeps a pointer to the selector's
    // slider and so comes after it. The counter is destroyed first, which is why the destructor
    // removes it from the slider beforehand.
    ScopedUiScale scoped;
    ZoomSelector selector;
    ZoomLabel2 button { &selector.zoomSlider };
    ChangeCounter counter;
};

const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
} // namespace

TEST (ZoomButton, ClickStepsByOneOrTenDependingOnTheHalf)
{
    struct Case
    {
        double start;
        float y;
        // Whether shift is held. For a click that means the larger step of ten, whereas in the
        // drag and wheel tests below it makes the movement ten times smaller.
        bool fine;
        double expected;
        int changes;
    };
    // A plain click lands on a whole number: -24.37 goes to -23 or -25, one step either side of
    // -24. With shift the fraction stays: -24.37 + 10 = -14.37. A step past a limit is cut to it
    // and still notifies once (-55 to -60), but a click at the limit changes nothing and notifies
    // nobody.
    const Case cases[] = {
        { -24.37, 5.0f, false, -23.0, 1 },   { -24.37, 5.0f, true, -14.37, 1 },
        { -24.37, 20.0f, false, -25.0, 1 },  { -24.37, 20.0f, true, -34.37, 1 },
        { -24.37, 12.0f, false, -25.0, 1 },  // exactly half way counts as the lower half
        { -6.0, 2.0f, false, -6.0, 0 },      { -60.0, 22.0f, false, -60.0, 0 },
        { -55.0, 20.0f, true, -60.0, 1 },    { -10.0, 2.0f, true, -6.0, 1 },
    };
    for (const auto& c : cases)
    {
        ZoomRig rig (c.start);
        rig.click (c.y, c.fine ? shift : juce::ModifierKeys());
        EXPECT_NEAR (rig.value(), c.expected, 1e-9) << c.start << " at y " << c.y << (c.fine ? " shift" : "");
        EXPECT_EQ (rig.counter.changes, c.changes) << c.start << " at y " << c.y;
        EXPECT_FALSE (rig.button.isDown()) << "the button never becomes pressed";
    }
}

TEST (ZoomButton, DragUpwardRaisesTheZoomAndItsReleaseAddsNothing)
{
    for (bool fine : { false, true })
    {
        ZoomRig rig (-24.0);
        const auto mods = fine ? shift : juce::ModifierKeys();
        rig.button.mouseDown (mouseEvent (rig.button, { 15.0f, 20.0f }, mods));
        // A drag event without movement must not count as a drag, or a slightly unsteady click
        // would lose its step on release.
        rig.button.mouseDrag (mouseEvent (rig.button, { 15.0f, 20.0f }, mods, true));
        EXPECT_FALSE (rig.button.dragging) << "no movement, no drag";
        rig.button.mouseDrag (mouseEvent (rig.button, { 15.0f, 10.0f }, mods, true));
        // Ten pixels upward at 0.2 a pixel raise the value by 2; with shift it is 0.02 a pixel, so
        // 0.2. The button text is rounded, which is why -23.8 still reads "24".
        EXPECT_NEAR (rig.value(), fine ? -23.8 : -22.0, 1e-6);
        EXPECT_EQ (rig.button.getButtonText(), fine ? "24" : "22");
        // The release is in the upper half, so if it were taken for a click the value would go on
        // to -21, or to -13.8 with shift.
        rig.button.mouseUp (mouseEvent (rig.button, { 15.0f, 10.0f }, mods));
        EXPECT_NEAR (rig.value(), fine ? -23.8 : -22.0, 1e-6);
        EXPECT_FALSE (rig.button.dragging);
    }

    ZoomRig rig (-7.0);
    // 200 px at 0.2 would add 40 to -7, far past the upper end of the range at -6.
    rig.button.mouseDown (mouseEvent (rig.button, { 15.0f, 200.0f }));
    rig.button.mouseDrag (mouseEvent (rig.button, { 15.0f, 0.0f }, {}, true));
    EXPECT_DOUBLE_EQ (rig.value(), -6.0) << "limited to the zoom range";

    // Leaving the button ends a drag: the next release is a click again.
    rig.button.mouseExit (mouseEvent (rig.button, { 15.0f, 30.0f }));
    EXPECT_FALSE (rig.button.dragging);
    // Had the drag state survived the exit, this release would be swallowed and the value would
    // stay at -6; the step down to -7 shows it is a click.
    rig.click (20.0f);
    EXPECT_DOUBLE_EQ (rig.value(), -7.0);
}

TEST (ZoomButton, WheelMovesFifteenPercentOfTheSpanPerUnit)
{
    struct Case
    {
        juce::MouseWheelDetails wheel;
        bool fine;
        double expectedDelta;
    };
    // The span is 54, so a delta of 0.1 moves 0.1 * 0.15 * 54 = 0.81, and a tenth of that with
    // shift. A sideways 0.2 gives -1.62. A delta of 0.0001 comes to only 0.00081 and is raised to
    // the slider's interval of 0.01.
    const Case cases[] = {
        { tolwisp::test::wheel (0.1f), false, 0.81 },
        { tolwisp::test::wheel (0.1f), true, 0.081 },
        { tolwisp::test::wheel (-0.1f), false, -0.81 },
        { tolwisp::test::wheel (0.1f, 0.2f), false, -1.62 },        // horizontal wins, negated
        { tolwisp::test::wheel (0.1f, 0.0f, true), false, -0.81 },  // reversed
        { tolwisp::test::wheel (0.0001f), false, 0.01 },            // the smallest step
    };
    for (const auto& c : cases)
    {
        ZoomRig rig (-24.0);
        rig.button.mouseWheelMove (mouseEvent (rig.button, { 15.0f, 12.0f }, c.fine ? shift : juce::ModifierKeys()), c.wheel);
        // The slider snaps to steps of 0.01, so a result can be half a step, 0.005, from the exact
        // figure: 0.081 ends up as 0.08.
        EXPECT_NEAR (rig.value() + 24.0, c.expectedDelta, 0.006) << c.wheel.deltaY << " " << c.wheel.deltaX;
    }

    ZoomRig rig (-24.0);
    // One event object is used twice so that both wheel calls carry the same time; the second must
    // not add another 0.81.
    const auto event = mouseEvent (rig.button, { 15.0f, 12.0f });
    rig.button.mouseWheelMove (event, tolwisp::test::wheel (0.1f));
    rig.button.mouseWheelMove (event, tolwisp::test::wheel (0.1f));
    EXPECT_NEAR (rig.value(), -23.19, 0.006) << "a repeated event time is one wheel step";

    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    rig.button.mouseWheelMove (mouseEvent (rig.button, { 15.0f, 12.0f }, held), tolwisp::test::wheel (0.1f));
    EXPECT_NEAR (rig.value(), -23.19, 0.006) << "no wheel while a mouse button is down";
}

TEST (ZoomButton, ShowsTheMagnifierAndOverThePointerTheArrowsAndNumber)
{
    for (float s : { 1.0f, 2.0f })
    {
        ZoomRig rig (-24.0, s);
        rig.button.look->colour = juce::Colour (palette::light);

        // Calls the look directly on an empty transparent image, so the ink found is what
        // drawButtonText drew and no button background can hide a missing icon.
        auto draw = [&] (bool highlighted) {
            juce::Image image (juce::Image::ARGB, rig.button.getWidth(), rig.button.getHeight(), true);
            juce::Graphics g (image);
            rig.button.look->drawButtonText (g, rig.button, highlighted, false);
            return image;
        };

        const auto icon = draw (false);
        // Magnifier: the ring around (18, 11) at scale 1, hollow inside, handle to the lower left.
        EXPECT_TRUE (inked (icon, (int) (18.0f * s), (int) (8.0f * s), 32)) << s;
        EXPECT_FALSE (inked (icon, (int) (18.0f * s), (int) (11.0f * s), 32)) << s;
        EXPECT_TRUE (inked (icon, (int) (12.0f * s), (int) (15.0f * s), 32)) << s;
        EXPECT_FALSE (inked (icon, (int) (15.0f * s), (int) (2.0f * s), 1)) << "no arrows";
        writeToGallery (icon, "zoom-button-icon-x" + juce::String ((int) s));

        const auto over = draw (true);
        EXPECT_TRUE (inked (over, (int) (15.0f * s), (int) (3.0f * s))) << "up arrow";
        EXPECT_TRUE (inked (over, (int) (15.0f * s), (int) (21.0f * s))) << "down arrow";
        // An arrow centred on 15 and 6 wide covers 12 to 18 at scale 1, so a point at 10 has to
        // stay blank.
        EXPECT_FALSE (inked (over, (int) (10.0f * s), (int) (2.0f * s), 1)) << "arrows 6s wide";
        const auto text = inkBands (over, 0, over.getWidth());
        // Stops the test here if the count differs, since text[1] below is the number only when
        // there are exactly three bands. Its centre should be at 12, half the button's height.
        ASSERT_EQ (text.size(), 3u) << "arrow, number, arrow";
        EXPECT_NEAR (bandCentre (text[1]), 12.0f * s, 2.0f * s);
        writeToGallery (over, "zoom-button-over-x" + juce::String ((int) s));
    }
}

TEST (ZoomSelector, LaysOutTheLabelRoundedOnTheLeftAndTheSwitchBesideIt)
{
    for (float s : { 1.0f, 2.0f })
    {
        // Set before the selector is built and before imageScale is read, so both see the scale of
        // this pass.
        ScopedUiScale scoped (s);
        ZoomSelector selector;
        selector.zoomSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        selector.zoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        selector.zoomSlider.setRange (-60.0, -6.0, 0.01);
        selector.zoomSlider.setValue (-24.0);
        selector.zoomLabel.look->fillColour = juce::Colour (palette::light);
        selector.zoomLabel.setText ("24", juce::dontSendNotification);

        const auto i = UiScale::get().imageScale;
        const auto q = 6.0f * (std::round (30.0f * s) + i) + std::round (50.0f * s);
        float x = 0, y = 0, w = std::round (16.0f * s) + std::round (20.0f * s) + q, h = std::round (16.0f * s);
        int step = 2;
        selector.setBoundsScaled (&x, &y, &w, &h, &step);

        const auto e = (int) std::round (50.0f * s), b = (int) std::round (16.0f * s);
        EXPECT_EQ (selector.zoomLabel.getBounds(), juce::Rectangle<int> (0, 0, e, b));
        // The image scale cancels out: at scale 1 the width is 6 * 30 + 2 = 182, at scale 2 it is
        // 362. It only shifts the slider's left edge away from the label.
        const auto sliderWidth = (int) (6.0f * std::round (30.0f * s) + i + 2.0f - i);
        EXPECT_EQ (selector.zoomSlider.getBounds(), juce::Rectangle<int> (e + (int) i, 0, sliderWidth, b));
        EXPECT_EQ (selector.getIndexOfChildComponent (&selector.zoomSlider), 1) << "the slider in front";

        const auto image = snapshotOf (selector);
        writeToGallery (image, "zoom-selector-x" + juce::String ((int) s));
        // Only the left side is rounded. The right corners are checked for the full fill colour
        // because the switch follows on that side.
        EXPECT_FALSE (inked (image, 0, 0, 200)) << "rounded top-left corner";
        EXPECT_TRUE (sameColour (image.getPixelAt (e - 1, 0), palette::light)) << "square top-right corner";
        EXPECT_TRUE (sameColour (image.getPixelAt (e - 1, b - 1), palette::light)) << "square bottom-right corner";
        // Searches the whole label for one dark pixel instead of testing a fixed spot, so the
        // check does not depend on where the font puts its strokes; the tolerance of 24 allows for
        // smoothed edges.
        bool darkText = false;
        for (int py = 0; py < b && ! darkText; ++py)
            for (int px = 0; px < e && ! darkText; ++px)
                darkText = sameColour (image.getPixelAt (px, py), palette::darkLabelText, 24);
        EXPECT_TRUE (darkText) << "the zoom number in dark text";
        EXPECT_TRUE (inked (image, e + (int) i + 4, b / 2)) << "the switch beside the label";
    }
}
