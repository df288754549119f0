// The rotary knobs: drag law, hit area, reset, the ratio knob's infinity stop and its painting.

#include "ControlsTestSupport.h"

#include "Palette.h"
#include "RotarySliders.h"
#include "ValueMaps.h"
#include "ValueText.h"

#include <cmath>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Angles run clockwise from straight up. The travel goes from 216 to 504 degrees, a sweep of 288,
// which leaves a gap of 72 degrees centred at the bottom.
constexpr float startAngle = 1.2f * pi, endAngle = 2.8f * pi;

const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };

/** A knob bound to its parameter and laid out at base bounds times the UI scale. */
template <typename Knob>
struct KnobRig
{
    // The rectangle is passed already multiplied by the scale: a base size of 70 at scale 2
    // arrives as 140.
    KnobRig (const char* id, float s, float baseSize) : scale (s)
    {
        bind (knob, host, id);
        float x = 0, y = 0, w = baseSize * s, h = baseSize * s;
        int step = 2;
        knob.setBoundsScaled (&x, &y, &w, &h, &step);
    }

    void set (double v) { knob.setValue (v, juce::sendNotificationSync); }

    juce::MouseEvent at (float x, float y, juce::ModifierKeys mods = {}, bool dragged = false)
    {
        return mouseEvent (knob, { x, y }, mods, dragged, { 0, 0 });
    }

    /** Presses at y, then drags to each y in turn, all with the same modifiers. */
    void dragVertically (float fromY, std::initializer_list<float> toY, juce::ModifierKeys mods = {})
    {
        knob.mouseDown (at (10, fromY, mods));
        for (auto y : toY)
            knob.mouseDrag (at (10, y, mods, true));
        knob.mouseUp (at (10, *std::prev (toY.end()), mods));
    }

    juce::Image paint() { return snapshot (knob); }

    // Order matters: uiScale is initialised from scale and must be in force before the knob is
    // built. In reverse, the knob is destroyed first, then the host, and the UI scale is given
    // back last.
    float scale;
    ScopedUiScale uiScale { scale };
    ParameterHost host;
    Knob knob;
};

// Turns a knob angle into the pixel containing that point. Sine goes with x and y is subtracted,
// so angle 0 is up and angles grow clockwise: radius 10 at pi / 2 around (35, 35) gives (45, 35).
juce::Point<int> polar (float cx, float cy, float r, float angle)
{
    return { (int) std::floor (cx + r * std::sin (angle)), (int) std::floor (cy - r * std::cos (angle)) };
}

juce::uint32 at (const juce::Image& image, juce::Point<int> p)
{
    return pixel (image, p.x, p.y);
}

enum class Ink { none, accent, light, other };

/** What a ring pixel is painted with (the dashes are thin, so only the hue tells). */
Ink inkOf (juce::Colour c)
{
    if (c.getAlpha() < 24)
        return Ink::none;
    if (c.getRed() > 200 && c.getGreen() < 150 && c.getBlue() < 110)
        return Ink::accent;
    if (c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 150)
        return Ink::light;
    return Ink::other;
}

/** The ink of a fully covered pixel of a dot. */
Ink dot (const juce::Image& image, juce::Point<int> p)
{
    const auto c = image.getPixelAt (p.x, p.y);
    return c.getAlpha() >= 0xF0 ? inkOf (c) : Ink::none;
}

/** The inks found on the ring between two proportions of the travel. */
std::set<Ink> ringInks (const juce::Image& image, float cx, float cy, float ringRadius, float s, float from, float to)
{
    std::set<Ink> inks;
    // At scale 1 the ring is about 156 px long, so a step of 0.002 moves about 0.3 px, and about
    // 0.6 px at scale 2. No dash can slip between two samples.
    for (float t = from; t <= to; t += 0.002f)
    {
        const float a = startAngle + (endAngle - startAngle) * t;
        // Sweeps a band of one scaled pixel on either side of the nominal radius, since the dashes
        // are thin and may fall on a neighbouring pixel.
        for (float dr = -1.0f * s; dr <= 1.0f * s; dr += 0.5f)
        {
            const auto p = polar (cx, cy, ringRadius + dr, a);
            const auto ink = inkOf (image.getPixelAt (p.x, p.y));
            if (ink != Ink::none)
                inks.insert (ink);
        }
    }
    return inks;
}
} // namespace

// Movement is added to the proportion of the travel, not to the value, so equal distances turn the
// knob equally even though the attack range is skewed.
TEST (RotaryKnob, DragLawIsEvenInTheSkewedTravel)
{
    KnobRig<RotarySlider> rig (ATTACK_ID, 1.0f, 70.0f);
    rig.knob.setFineFactor (0.1f);

    rig.set (0.0);
    // 125 px * 0.004 = 0.5 of the travel, which the skew maps to 30 in a range of 0 to 250.
    rig.dragVertically (300, { 175 }); // half the travel: the skew's centre
    EXPECT_NEAR (rig.knob.getValue(), 30.0, 0.01);

    rig.set (0.0);
    rig.dragVertically (300, { 50 });
    EXPECT_EQ (rig.knob.getValue(), 250.0);
    rig.dragVertically (50, { 300 });
    EXPECT_EQ (rig.knob.getValue(), 0.0);

    // Shift with a fine factor of 0.1: 250 pixels move 10 % of the travel.
    rig.dragVertically (300, { 50 }, shift);
    // Compared as a proportion because the skew makes the value itself uneven. The start is the 0
    // that the previous drag left behind.
    EXPECT_NEAR (rig.knob.valueToProportionOfLength (rig.knob.getValue()), 0.1, 1e-4);

    // Past the end the value stays at the end.
    rig.set (200.0);
    rig.dragVertically (300, { -500 });
    EXPECT_EQ (rig.knob.getValue(), 250.0);
    dispatchMessages();
    EXPECT_FLOAT_EQ (rig.host.value (ATTACK_ID), 250.0f);
}

TEST (RotaryKnob, SmallMovementBeforeADragChangesNothing)
{
    KnobRig<RotarySlider> rig (THRESHOLD_ID, 1.0f, 70.0f);
    rig.knob.mouseDown (rig.at (35, 35));
    // The dragged flag is false here, as for a press that has hardly moved, and the knob must not
    // react.
    rig.knob.mouseDrag (rig.at (35, 33, {}, false));
    EXPECT_EQ (rig.knob.getValue(), -6.0);
    rig.knob.mouseDrag (rig.at (35, 25, {}, true));
    // Once it is a real drag, the full distance from the press counts: 10 px give 2.4 dB, so -6
    // becomes -3.6.
    EXPECT_NEAR (rig.knob.getValue(), -6.0 + 10 * 0.004 * 60, 1e-3);
}

TEST (RotaryKnob, CtrlClickSetsResetValueOfEachKnob)
{
    // Each start value differs from its reset, so the click has something to change. The ratio row
    // holds slider positions, not ratios.
    struct Row { const char* id; float reset; double from; };
    for (const auto& row : { Row { THRESHOLD_ID, -6.0f, -40.0 }, Row { RATIO_ID, 4.2144203f, 9.0 },
                             Row { ATTACK_ID, 10.0f, 200.0 }, Row { RELEASE_ID, 100.0f, 2000.0 } })
    {
        KnobRig<RotarySlider> rig (row.id, 1.0f, 70.0f);
        GestureCounter gestures (*rig.host.state.getParameter (row.id));
        rig.knob.resetValue = row.reset;
        rig.set (row.from);
        // The drags after the ctrl press would move the knob far away; the value has to stay on
        // the reset and the press still makes one complete gesture.
        rig.dragVertically (35, { 0, -100 }, ctrl);
        EXPECT_NEAR (rig.knob.getValue(), row.reset, 1e-6) << row.id;
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}

// A point hits only when its distance from the centre is strictly less than half the width: (35,
// 1) is 34 away and hits, (35, 0) is 35 away and misses. The corner probes are about 45 and 47
// away.
TEST (RotaryKnob, OnlyPressesInsideTheCircleHit)
{
    KnobRig<RotarySlider> rig (THRESHOLD_ID, 1.0f, 70.0f);
    EXPECT_TRUE (rig.knob.hitTest (35, 35));
    EXPECT_TRUE (rig.knob.hitTest (35, 1));
    EXPECT_FALSE (rig.knob.hitTest (35, 0)); // exactly on the radius
    EXPECT_FALSE (rig.knob.hitTest (3, 3));
    EXPECT_FALSE (rig.knob.hitTest (68, 68));

    // The radius is half the width whatever the height.
    rig.knob.setSize (40, 80);
    EXPECT_FALSE (rig.knob.hitTest (20, 5));
    EXPECT_TRUE (rig.knob.hitTest (20, 30));
}

// Slider position 8 stands for an infinite ratio, while the range goes on to 9.9. A plain drag
// starting below 8 is held there; Alt lifts the stop.
TEST (RatioKnob, DragStopsAtInfinityUnlessAltIsHeld)
{
    KnobRig<RatioSlider> rig (RATIO_ID, 1.0f, 70.0f);
    rig.knob.limitOn = true;
    rig.knob.limitValue = 8.0f;

    rig.set (4.2144203);
    // The first 100 px would already give 4.21 + 0.4 * 9.9 = 8.17, so every step of this drag is
    // cut to 8.
    rig.dragVertically (300, { 200, 0, -300 });
    EXPECT_EQ (rig.knob.getValue(), 8.0);

    rig.set (4.2144203);
    rig.dragVertically (300, { -300 }, alt);
    EXPECT_NEAR (rig.knob.getValue(), 9.9, 1e-6);

    // From above the stop the drag is free, until it has come back to the stop or below.
    rig.set (8.5);
    rig.knob.mouseDown (rig.at (10, 300));
    // Starting above the stop, 10 px add about 0.4 and reach 8.9 unhindered.
    rig.knob.mouseDrag (rig.at (10, 290, {}, true));
    EXPECT_GT (rig.knob.getValue(), 8.5);
    rig.knob.mouseDrag (rig.at (10, 400, {}, true));
    EXPECT_LT (rig.knob.getValue(), 8.0);
    // The drag has been below the stop in between, which arms it again: counted from the press
    // this would be 8.5 + 3.96, but it is held at 8.
    rig.knob.mouseDrag (rig.at (10, 200, {}, true));
    EXPECT_EQ (rig.knob.getValue(), 8.0);
    rig.knob.mouseUp (rig.at (10, 200));

    // Alt pressed mid-drag re-anchors and lets the drag pass the stop from there.
    rig.set (7.0);
    rig.knob.mouseDown (rig.at (10, 300));
    rig.knob.mouseDrag (rig.at (10, 0, {}, true));
    EXPECT_EQ (rig.knob.getValue(), 8.0);
    // Moves the starting point to value 8 at y = 0, so the next 10 px give about 8.4. Counted from
    // the press, 310 px would run straight to the end at 9.9.
    rig.knob.modifierKeysChanged (alt);
    rig.knob.mouseDrag (rig.at (10, -10, alt, true));
    EXPECT_NEAR (rig.knob.getValue(), 8.0 + 10 * 0.004 * 9.9, 1e-3);
    rig.knob.mouseUp (rig.at (10, -10));
}

TEST (RatioKnob, InfinityLabelPlacedAndSetsInfinity)
{
    {
        ScopedUiScale uiScale (1.0f);
        ParameterHost host;
        RatioSlider knob;
        bind (knob, host, RATIO_ID);
        float x = 280, y = 80, w = 70, h = 70;
        int step = 2;
        knob.setBoundsScaled (&x, &y, &w, &h, &step);
        // The label is placed in the same coordinates as the knob, not inside it: it starts 59 px
        // from the knob's left edge and reaches 8 px past its right one.
        EXPECT_EQ (knob.infinityLabel.getBounds(), juce::Rectangle<int> (339, 106, 19, 15));
        EXPECT_EQ (knob.infinityLabel.getText(), infinitySign);
        EXPECT_EQ (knob.infinityLabel.findColour (juce::Label::textColourId).getARGB(), palette::accent);
        EXPECT_FLOAT_EQ (knob.infinityLabel.getFont().getHeight(), 15.0f);

        float p = 0.0f;
        // Writes the slider position of the ratio 1000 into p. That position is 8, so clicking the
        // label lands exactly on the stop.
        ratioToSliderPosition (1000.0f, p);
        knob.infinityLabel.setValue (p);
        knob.infinityLabel.mouseDown (mouseEvent (knob.infinityLabel, { 2, 2 }));
        EXPECT_EQ (knob.getValue(), 8.0);
        EXPECT_FLOAT_EQ (host.value (RATIO_ID), 8.0f);
    }
    {
        ScopedUiScale uiScale (0.6f);
        RatioSlider knob;
        float x = 168, y = 48, w = 42, h = 42;
        int step = 2;
        knob.setBoundsScaled (&x, &y, &w, &h, &step);
        // The width is a factor times the scale: at 0.6 the factor is 25, and 25 * 0.6 = 15. Scale
        // 1 has a factor of 19.
        EXPECT_EQ (knob.infinityLabel.getWidth(), 15);
        EXPECT_EQ (knob.infinityLabel.getHeight(), 9);
    }
    // The factor grows as the UI shrinks, which keeps the label wide enough in small windows. The
    // rows 0.884 and 0.885 sit on either side of one switch.
    struct Row { float s, k; };
    for (auto row : { Row { 0.5f, 28 }, Row { 0.57f, 25 }, Row { 0.64f, 22 }, Row { 0.76f, 21 }, Row { 0.8f, 20 },
                      Row { 0.884f, 20 }, Row { 0.885f, 19 }, Row { 2.0f, 19 } })
        EXPECT_EQ (RatioSlider::infinityLabelWidthFactor (row.s), row.k) << row.s;
}

TEST (RotaryKnob, LayoutScalesLabelFonts)
{
    KnobRig<RotarySlider> rig (THRESHOLD_ID, 2.0f, 70.0f);
    EXPECT_EQ (rig.knob.getBounds(), juce::Rectangle<int> (0, 0, 140, 140));
    EXPECT_FLOAT_EQ (rig.knob.uiScale, 2.0f);
    EXPECT_FLOAT_EQ (rig.knob.descLabel.getFont().getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (rig.knob.minLabel.getFont().getHeight(), 20.0f);
    // Kerning is a fraction of the font height, so it stays the same while the heights double.
    EXPECT_FLOAT_EQ (rig.knob.maxLabel.getFont().getExtraKerningFactor(), 0.05f);
}

// The parameter is the UI scale, and every probe is multiplied by it, so a length that does not
// scale fails at 2.
class KnobPaint : public ::testing::TestWithParam<float>
{
};

TEST_P (KnobPaint, BodyDiscPointerDotsAndRing)
{
    const float s = GetParam();
    KnobRig<RotarySlider> rig (THRESHOLD_ID, s, 70.0f);
    // Base geometry: a body of radius 27 and a ring at 31 inside a half-width of 35.
    const float c = 35.0f * s, R = 27.0f * s, ring = 31.0f * s;

    for (double proportion : { 0.0, 0.5, 1.0 })
    {
        SCOPED_TRACE (proportion);
        rig.set (rig.knob.proportionOfLengthToValue (proportion));
        const auto image = rig.paint();
        const float a = startAngle + (endAngle - startAngle) * (float) proportion;

        // Pointer: light along its direction, accent body opposite it.
        EXPECT_EQ (at (image, polar (c, c, 0.66f * R, a)), palette::light);
        EXPECT_EQ (at (image, polar (c, c, 0.8f * R, a + pi)), palette::accent);
        // Inner disc light, body accent beyond it, at right angles to the pointer.
        EXPECT_EQ (at (image, polar (c, c, 0.4f * R, a + pi / 2)), palette::light);
        EXPECT_EQ (at (image, polar (c, c, 0.8f * R, a + pi / 2)), palette::accent);
        // Outside the body, before the ring: nothing.
        EXPECT_EQ (image.getPixelAt (polar (c, c, R + 2.0f * s, a + pi / 2).x,
                                     polar (c, c, R + 2.0f * s, a + pi / 2).y).getAlpha(), 0);
    }

    // The loop has left the knob at its maximum, and the ring is probed in that state.
    const auto image = rig.paint();
    // Dots of diameter 5 s at both ends of the ring, in the accent colour (the
    // dashes drawn over them may round the last bit).
    EXPECT_EQ (dot (image, polar (c, c, ring, startAngle)), Ink::accent);
    EXPECT_EQ (dot (image, polar (c, c, ring, endAngle)), Ink::accent);
    // The dot's radius is 2.5 s, so 1 s outward is still inside it and 3.5 s is outside.
    EXPECT_EQ (dot (image, polar (c, c, ring + 1.0f * s, endAngle)), Ink::accent);
    EXPECT_EQ (image.getPixelAt (polar (c, c, ring + 3.5f * s, endAngle).x,
                                 polar (c, c, ring + 3.5f * s, endAngle).y).getAlpha(), 0);

    // The dashed ring runs along the whole travel, in accent only, and not below the knob.
    EXPECT_EQ (ringInks (image, c, c, ring, s, 0.05f, 0.95f), std::set<Ink> { Ink::accent });
    // Straight down lies in the middle of the part that the travel leaves open.
    const auto below = polar (c, c, ring, pi);
    EXPECT_EQ (image.getPixelAt (below.x, below.y).getAlpha(), 0);
    EXPECT_FLOAT_EQ (rig.knob.look.dashLengths[0], s);
    EXPECT_FLOAT_EQ (rig.knob.look.dashLengths[1], 2.5f * s);
}

// The ring is accent up to the gap and light after it. The sampled ranges keep a small distance
// from the edges of the gap, where antialiased pixels could belong to either side.
TEST_P (KnobPaint, RatioRingSplitsAroundInfinity)
{
    const float s = GetParam();
    KnobRig<RatioSlider> rig (RATIO_ID, s, 70.0f);
    const float c = 35.0f * s, ring = 31.0f * s;
    rig.set (4.2144203);
    const auto image = rig.paint();

    EXPECT_EQ (ringInks (image, c, c, ring, s, 0.05f, 0.76f), std::set<Ink> { Ink::accent });
    EXPECT_TRUE (ringInks (image, c, c, ring, s, 0.775f, 0.84f).empty());
    EXPECT_EQ (ringInks (image, c, c, ring, s, 0.855f, 0.95f), std::set<Ink> { Ink::light });
    EXPECT_EQ (dot (image, polar (c, c, ring, startAngle)), Ink::accent);
    EXPECT_EQ (dot (image, polar (c, c, ring, endAngle)), Ink::light);

    // The infinity position, 8 of 9.9, lies in the gap.
    const float infinity = 8.0f / 9.9f;
    EXPECT_GT (infinity, RatioSlider_LAF::firstPartEnd);
    EXPECT_LT (infinity, RatioSlider_LAF::secondPartStart);
}

TEST_P (KnobPaint, MasterDiscDotAndBarTurnWithValue)
{
    const float s = GetParam();
    KnobRig<MasterSlider> rig (MASTER_ID, s, 20.0f);
    const float c = 10.0f * s, R = 9.0f * s;

    // At 0, 0.5 and 1 the dot, the opposite side of the disc and both halves of the bar are probed
    // relative to the same angle, so a part that does not turn with the value is caught.
    for (double proportion : { 0.0, 0.5, 1.0 })
    {
        SCOPED_TRACE (proportion);
        rig.set (rig.knob.proportionOfLengthToValue (proportion));
        const auto image = rig.paint();
        const float a = startAngle + (endAngle - startAngle) * (float) proportion;

        EXPECT_EQ (at (image, polar (c, c, 0.71f * R, a)), 0xFF313436u);   // dot: the palette's dark
        EXPECT_EQ (at (image, polar (c, c, 0.45f * R, a + pi)), 0xFF878875u); // disc: its inactive grey
        EXPECT_EQ (at (image, polar (c, c, 0.6f * R, a + pi / 2)), palette::dark);      // bar
        EXPECT_EQ (at (image, polar (c, c, 0.6f * R, a - pi / 2)), palette::dark);
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, KnobPaint, ::testing::Values (1.0f, 2.0f));

TEST (KnobLook, NewColoursShowAtNextPaintExceptOnMaster)
{
    // The rig has already laid the knob out when the colours change, so the look has to read them
    // while painting, not when it is set up.
    KnobRig<RotarySlider> rotary (THRESHOLD_ID, 1.0f, 70.0f);
    rotary.knob.look.accentColour = juce::Colour (palette::dimAccent);
    rotary.knob.look.lightColour = juce::Colour (palette::inactiveGrey);
    const auto image = rotary.paint();
    // -6 dB in a range from -60 to 0 is 54 / 60 = 0.9 of the travel.
    const float a = startAngle + (endAngle - startAngle) * 0.9f; // -6 dB
    EXPECT_EQ (at (image, polar (35, 35, 0.8f * 27, a + pi / 2)), palette::dimAccent);
    EXPECT_EQ (at (image, polar (35, 35, 0.4f * 27, a + pi / 2)), palette::inactiveGrey);

    KnobRig<MasterSlider> master (MASTER_ID, 1.0f, 20.0f);
    master.knob.look.accentColour = juce::Colour (palette::dimAccent);
    master.knob.look.lightColour = juce::Colour (palette::inactiveGrey);
    const auto m = master.paint();
    // Both probes give the disc and dot colours that the master knob also shows with an untouched
    // look.
    EXPECT_EQ (pixel (m, 10, 15), palette::inactiveGrey);
    EXPECT_EQ (pixel (m, 10, 3), palette::dark);
}

TEST (KnobLook, ScaleIsTakenOverAtTheNextPaint)
{
    RotarySlider_LAF look;
    // Two calls come before any paint: the last one wins, and neither touches the active scale,
    // which stays at 1 until drawing begins.
    float first = 1.5f, second = 2.0f;
    look.setScale (&first);
    look.setScale (&second);
    EXPECT_FLOAT_EQ (look.scale, 1.0f);

    RotarySlider knob;
    knob.setLookAndFeel (&look);
    // The rotary style makes the slider paint through the look's rotary drawing code, where the
    // pending scale is taken over.
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setSize (140, 140);
    snapshot (knob);
    // Detaches the look before the two objects go out of scope.
    knob.setLookAndFeel (nullptr);
    EXPECT_FLOAT_EQ (look.scale, 2.0f);
    EXPECT_FLOAT_EQ (look.dashLengths[1], 5.0f);
    // Taking the scale over clears the flag, so later paints need not do it again.
    EXPECT_FALSE (look.scaleChanged.load());
}
