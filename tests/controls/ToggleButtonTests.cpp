// Toggle buttons and their looks: bodies and icons probed in the on, off and
// pressed looks at scales 1 and 2; clicks, the on/off button's hit square and
// the invisible buttons laid over switches.

#include "PixelProbes.h"
#include "ToggleButtons.h"

#include <functional>
#include <memory>
#include <vector>

using namespace tolwisp;
using namespace tolwisp::test;
using namespace tolwisp::test::modifiers;

namespace
{
// The icon colour expected in all the looks, whether on, off or pressed; only the body changes.
const juce::Colour dark (palette::dark);

// Given in pixels at scale 1; expectLook() multiplies both coordinates by the scale.
struct Probe
{
    int x, y;
};

// One button with its size and probe points at scale 1, so a single table serves both scales.
struct ToggleKind
{
    const char* name;
    // A factory and not a button, because each scale needs a new one that starts in the off state.
    std::function<std::unique_ptr<MyToggle_Button>()> make;
    int w, h;
    std::vector<Probe> body;        // plain body colour
    std::vector<Probe> ink;         // icon strokes, at least partly covered
    std::vector<Probe> solidInk;    // icon pixels fully covered
    std::vector<Probe> transparent; // outside the body
};

std::vector<ToggleKind> kinds()
{
    // Wraps a function that makes a look into one that makes a whole button, so each button gets a
    // look of its own. The unary plus in the rows below turns a lambda into a plain function
    // pointer, which the auto* parameter needs; a lambda object would not match it.
    const auto tol = [] (auto* look) {
        return [look] () -> std::unique_ptr<MyToggle_Button> { return std::make_unique<TolToggle_Button> (look()); };
    };
    return {
        { "feedback", tol (+[] () -> TolTooggleButton_LAF* { return new FeedbackButton_LAF(); }), 30, 16,
          { { 3, 3 }, { 15, 8 }, { 27, 8 } }, { { 15, 4 }, { 22, 8 }, { 10, 11 } }, { { 15, 4 } }, {} },
        // The external side chain and the input-gain routing share this look.
        { "sidechain", tol (+[] () -> TolTooggleButton_LAF* { return new SideChainButton_LAF(); }), 60, 20,
          { { 5, 5 }, { 30, 13 }, { 21, 14 } }, { { 31, 5 }, { 38, 10 }, { 20, 10 }, { 24, 10 } }, { { 29, 9 } }, {} },
        { "routing", tol (+[] () -> TolTooggleButton_LAF* { return new SideChainButton_LAF(); }), 60, 20,
          { { 5, 5 }, { 30, 13 } }, { { 31, 5 }, { 38, 10 }, { 20, 10 } }, { { 29, 9 } }, {} },
        { "audition", tol (+[] () -> TolTooggleButton_LAF* { return new AuditionButton_LAF(); }), 30, 16,
          { { 5, 3 }, { 20, 8 } }, { { 19, 8 }, { 22, 8 }, { 12, 8 } }, { { 12, 8 } }, {} },
        // Power symbol: ring of radius 5.6 about (18, 18) open at the top (19, 12 stays clear), stem up the middle.
        { "bypass", [] () -> std::unique_ptr<MyToggle_Button> { return std::make_unique<BYPASS_Button>(); }, 36, 36,
          { { 6, 18 }, { 19, 12 }, { 18, 30 } }, { { 12, 18 }, { 18, 23 }, { 18, 12 }, { 24, 18 } }, {},
          { { 2, 2 }, { 33, 33 }, { 1, 18 }, { 18, 34 } } },
    };
}

// The framework button's handlers are protected; the component's are the way in.
void press (juce::Component& c, juce::Point<float> at)
{
    c.mouseDown (mouseEvent (c, at, juce::ModifierKeys (left), false, at));
}

// Sent without modifiers, since the left button is no longer down. Releasing over the button is
// what completes a click.
void release (juce::Component& c, juce::Point<float> at)
{
    c.mouseUp (mouseEvent (c, at, {}, false, at));
}

void click (juce::Component& c, juce::Point<float> at)
{
    press (c, at);
    release (c, at);
}

// Checks one picture against the table. The body colour is passed in opaque form even for a
// pressed look, where the alpha is checked apart from the colour channels.
void expectLook (const juce::Image& image, const ToggleKind& kind, int s, juce::Colour body, bool pressed)
{
    for (const auto& p : kind.body)
    {
        const auto got = image.getPixelAt (p.x * s, p.y * s);
        if (! pressed)
        {
            EXPECT_EQ (got.getARGB(), body.getARGB()) << "body at " << p.x << "," << p.y;
            continue;
        }
        // Translucent pixels are stored premultiplied: colour within rounding.
        EXPECT_EQ (got.getAlpha(), 0xF2) << "pressed body at " << p.x << "," << p.y;
        // A channel of 200 at alpha 242 is 189.8 when premultiplied; cut to 189, it reads back as
        // 199. The tolerance of 2 covers such losses.
        EXPECT_NEAR (got.getRed(), body.getRed(), 2);
        EXPECT_NEAR (got.getGreen(), body.getGreen(), 2);
        EXPECT_NEAR (got.getBlue(), body.getBlue(), 2);
    }
    for (const auto& p : kind.ink)
        EXPECT_TRUE (inkNear (image, p.x * s, p.y * s, dark, body)) << "icon near " << p.x << "," << p.y;
    // An exact match including alpha, so a pressed look fails if the icon turns translucent along
    // with the body.
    for (const auto& p : kind.solidInk)
        EXPECT_EQ (pixel (image, p.x * s, p.y * s), dark.getARGB()) << "solid icon at " << p.x << "," << p.y;
    for (const auto& p : kind.transparent)
        EXPECT_EQ (alphaAt (image, p.x * s, p.y * s), 0) << "outside at " << p.x << "," << p.y;
}
} // namespace

// One button goes through off, on, pressed while on, off, pressed while off, and on again. The
// order matters, since each picture relies on the state left by the click before it.
TEST (ToggleLooks, IconsInOnOffAndPressedLooksAtScalesOneAndTwo)
{
    for (const auto& kind : kinds())
        for (const int s : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (kind.name) + " at scale " + juce::String (s));
            auto button = kind.make();
            button->setVisible (true);
            float scale = (float) s;
            // The size is already multiplied by the scale; the scale itself goes along separately,
            // by address.
            button->setBoundsScaled (0.0f, 0.0f, (float) (kind.w * s), (float) (kind.h * s), &scale);
            int clicks = 0;
            button->onClick = [&clicks] { ++clicks; };

            const auto name = juce::String ("toggle_") + kind.name + "_scale" + juce::String (s);
            // Taken after the layout, as the bounds are empty before it. For the power button this
            // point also lies inside the square that accepts the pointer.
            const auto centre = button->getLocalBounds().getCentre().toFloat();

            const auto off = snapshot (*button);
            writeToGallery (off, name + "_off");
            expectLook (off, kind, s, juce::Colour (palette::inactiveGrey), false);

            click (*button, centre);
            EXPECT_TRUE (button->getToggleState());
            // Read directly after the click without delivering messages, so the callback must run
            // within the mouse-up itself.
            EXPECT_EQ (clicks, 1);
            const auto on = snapshot (*button);
            writeToGallery (on, name + "_on");
            expectLook (on, kind, s, juce::Colour (palette::light), false);

            // Held down: the body takes alpha 0xF2, the icon stays opaque.
            press (*button, centre);
            const auto pressedOn = snapshot (*button);
            writeToGallery (pressedOn, name + "_on_pressed");
            expectLook (pressedOn, kind, s, juce::Colour (palette::light), true);
            release (*button, centre);
            // This release completes a second click, so it flips the button back to off and leaves
            // it ready for the pressed grey look.
            EXPECT_FALSE (button->getToggleState());
            EXPECT_EQ (clicks, 2);

            press (*button, centre);
            expectLook (snapshot (*button), kind, s, juce::Colour (palette::inactiveGrey), true);
            release (*button, centre);
            EXPECT_TRUE (button->getToggleState());
        }
}

TEST (ToggleLooks, PowerSchemeDimsOnlyTheOnBody)
{
    TolToggle_Button toggle (new AuditionButton_LAF());
    float s = 1.0f;
    toggle.setBoundsScaled (0, 0, 30, 16, &s);
    // Written after the layout and with no further call, so the paint has to read the colour
    // afresh each time.
    toggle.ownedLookAndFeel->onColour = juce::Colour (palette::dimLight);

    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (pixel (snapshot (toggle), 5, 3), palette::dimLight);
    // The off look must keep its grey, although the on colour has been changed.
    toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (pixel (snapshot (toggle), 5, 3), palette::inactiveGrey);
}

TEST (ToggleLooks, IconGeometryFollowsTheButtonSize)
{
    float s = 1.0f;
    SideChainButton_LAF sideChain;
    sideChain.setGeometry (60, 20, &s);
    // These are the bounds of the bare path, and the stroke reaches half its thickness, 0.6,
    // beyond them. The box runs from 24 to 38 with its middle at 31, which agrees with the ink
    // probes at (31, 5) and (38, 10).
    const auto box = sideChain.iconPath.getBounds();
    EXPECT_NEAR (box.getX(), 24.0f, 1e-4f);
    EXPECT_NEAR (box.getRight(), 38.0f, 1e-4f);
    EXPECT_NEAR (box.getY(), 5.0f, 1e-4f);
    EXPECT_NEAR (box.getBottom(), 15.0f, 1e-4f);
    const auto arrow = sideChain.arrowPath.getBounds();
    EXPECT_NEAR (arrow.getX(), 18.0f, 1e-4f);
    EXPECT_NEAR (arrow.getRight(), 33.0f, 1e-4f);
    // Half of the height of 20, so the arrow lies on the button's middle line.
    EXPECT_NEAR (arrow.getCentreY(), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ (sideChain.strokeThickness, 1.2f);

    FeedbackButton_LAF feedback;
    feedback.setGeometry (30, 16, &s);
    const auto loop = feedback.iconPath.getBounds();
    EXPECT_NEAR (loop.getX(), 9.5f, 1e-4f);
    EXPECT_NEAR (loop.getY(), 16.0f / 3.5f, 1e-4f);
    EXPECT_NEAR (loop.getRight(), 22.5f, 1e-4f);
    EXPECT_NEAR (feedback.arrowPath.getBounds().getX(), 7.5f, 1e-4f);

    float s2 = 2.0f;
    AuditionButton_LAF audition;
    audition.setGeometry (60, 32, &s2);
    EXPECT_FLOAT_EQ (audition.scale, 2.0f);
    EXPECT_EQ (audition.area, juce::Rectangle<float> (0, 0, 60, 32));
    // Twice the 13 + 9 = 22 of scale 1, which is the column where the table probes this button's
    // outermost ink.
    EXPECT_NEAR (audition.outerWavePath.getBounds().getRight(), 26.0f + 18.0f, 1e-3f);
}

TEST (BypassButton, TakesThePointerOnlyInsideItsSquare)
{
    juce::Component parent;
    parent.setBounds (0, 0, 100, 100);
    // getComponentAt() finds nothing in an invisible component, so the parent has to be visible
    // even without a window.
    parent.setVisible (true);
    BYPASS_Button power;
    parent.addAndMakeVisible (power);

    // Before the first layout it takes nothing at all.
    power.setBounds (10, 10, 36, 36);
    // Plain setBounds() gives the button a size but leaves its hit square empty, so the point
    // falls through to the parent.
    EXPECT_EQ (parent.getComponentAt (28, 28), &parent);

    float s = 1.0f;
    power.setBoundsScaled (10.0f, 10.0f, 36.0f, 36.0f, &s);
    // Inset by 4 on each side: 36 - 2 * 4 = 28. In the parent's coordinates the square covers 14
    // to 41, which the four points below test on both sides of its edges.
    EXPECT_EQ (power.hitArea, juce::Rectangle<int> (4, 4, 28, 28));
    EXPECT_EQ (parent.getComponentAt (14, 14), &power);
    EXPECT_EQ (parent.getComponentAt (41, 41), &power);
    EXPECT_EQ (parent.getComponentAt (13, 20), &parent);
    EXPECT_EQ (parent.getComponentAt (42, 42), &parent);

    float s2 = 2.0f;
    power.setBoundsScaled (10.0f, 10.0f, 72.0f, 72.0f, &s2);
    // The inset grows with the scale: 72 - 2 * 8 = 56, so the first accepted point in the parent
    // moves from 14 to 18.
    EXPECT_EQ (power.hitArea, juce::Rectangle<int> (8, 8, 56, 56));
    // The look's power area is the same square, so the part that is drawn and the part that takes
    // clicks agree.
    EXPECT_EQ (power.powerLook.powerArea, juce::Rectangle<float> (8, 8, 56, 56));
    EXPECT_EQ (parent.getComponentAt (17, 17), &parent);
    EXPECT_EQ (parent.getComponentAt (18, 18), &power);
    // The look is a member of the button, not a separate object handed to it as with the other
    // toggles.
    EXPECT_EQ (&power.getLookAndFeel(), &power.powerLook);
}

TEST (ToggleAttachment, FeedbackToggleDrivesItsParameter)
{
    // Declared before the button so that it is destroyed after it: the button holds an attachment
    // that refers to the host's state.
    ParameterHost host;
    TolToggle_Button feedback (new FeedbackButton_LAF());
    feedback.setVisible (true);
    float s = 1.0f;
    feedback.setBoundsScaled (0, 0, 30, 16, &s);
    feedback.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (host.state, FEEDBACK_ID, feedback);

    click (feedback, { 15.0f, 8.0f });
    EXPECT_EQ (host.value (FEEDBACK_ID), 1.0f);
    click (feedback, { 15.0f, 8.0f });
    EXPECT_EQ (host.value (FEEDBACK_ID), 0.0f);
}

namespace
{
// A look-ahead switch (0..20 ms, step 0.01) with an invisible button over it.
template <typename ButtonType>
struct OverSwitch
{
    // Gives the switch and the button the same 60 x 20 area. They share no parent, so anything
    // that reaches the switch must have been passed on by the button.
    OverSwitch()
    {
        lookAhead.setRange (0.0, 20.0, 0.01);
        lookAhead.setValue (0.0);
        lookAhead.showValueText = true;
        float x = 0, y = 0, w = 60, h = 20;
        int step = 3;
        lookAhead.setSwitchBoundsScaled (&x, &y, &w, &h, &step);
        float s = 1.0f;
        button.setBoundsScaled (0, 0, 60, 20, &s);
        button.setVisible (true);
        // Captures this, so the rig has to stay where it was built; a copy would count clicks in
        // the original.
        button.onClick = [this] { ++clicks; };
    }

    // Remembers the press point, which later events report as their origin and releaseAt()
    // compares with the end point.
    void press (juce::Point<float> at)
    {
        down = at;
        button.mouseDown (mouseEvent (button, at, juce::ModifierKeys (left), false, at));
    }
    void dragTo (juce::Point<float> p) { button.mouseDrag (mouseEvent (button, p, juce::ModifierKeys (left), true, down)); }
    // The flag tells whether the pointer ended away from the press point; it looks at y as well as
    // x.
    void releaseAt (juce::Point<float> p) { button.mouseUp (mouseEvent (button, p, {}, p != down, down)); }

    // Must come before the button, which is built with a pointer to this switch and is destroyed
    // before it.
    SwitchLookAH lookAhead { new LikeSwitchSlider_LAF() };
    ButtonType button { &lookAhead };
    juce::Point<float> down;
    int clicks = 0;
};
} // namespace

TEST (PretendButton, ClickInPlaceFlipsAndSidewaysDragsReachTheSwitch)
{
    OverSwitch<Pretend_Button> rig;

    // Same x, different y: a click.
    rig.press ({ 30.0f, 5.0f });
    rig.dragTo ({ 30.0f, 15.0f });
    // Ten pixels of vertical travel still make a click, since only x decides, and none of it
    // reaches the switch's value.
    rig.releaseAt ({ 30.0f, 15.0f });
    EXPECT_TRUE (rig.button.getToggleState());
    EXPECT_EQ (rig.clicks, 1);
    EXPECT_DOUBLE_EQ (rig.lookAhead.getValue(), 0.0);

    // Sideways: the drag reaches the switch; back at the press x it does not.
    rig.press ({ 30.0f, 10.0f });
    rig.dragTo ({ 45.0f, 10.0f }); // 20 / 60 * 15 * 0.4 = 2
    EXPECT_NEAR (rig.lookAhead.getValue(), 2.0, 1e-9);
    // An event at the press x is held back, so the value stays at 2. Had it been passed on, the
    // switch would have returned to 0.
    rig.dragTo ({ 30.0f, 10.0f });
    EXPECT_NEAR (rig.lookAhead.getValue(), 2.0, 1e-9);
    rig.releaseAt ({ 45.0f, 10.0f });
    // Still on from the first click: a release at another x does not flip the button, and the
    // click count stays at 1.
    EXPECT_TRUE (rig.button.getToggleState());
    EXPECT_EQ (rig.clicks, 1);
    // The switch must see the release too, or it would stay armed after the button's drag has
    // ended.
    EXPECT_FALSE (rig.lookAhead.armed);

    // The value box follows the pointer through the button.
    rig.button.mouseEnter (mouseEvent (rig.button, { 5.0f, 5.0f }));
    EXPECT_TRUE (rig.lookAhead.valueBox.isVisible());
    rig.button.mouseExit (mouseEvent (rig.button, { 70.0f, 5.0f }));
    EXPECT_FALSE (rig.lookAhead.valueBox.isVisible());

    // A double click opens the switch's editor only while it shows its value.
    rig.lookAhead.showValueText = false;
    rig.button.mouseDoubleClick (mouseEvent (rig.button, { 30.0f, 10.0f }, {}, false, { 30.0f, 10.0f }, {}, 2));
    EXPECT_FALSE (rig.lookAhead.valueBox.isBeingEdited());
    rig.lookAhead.showValueText = true;
    rig.button.mouseDoubleClick (mouseEvent (rig.button, { 30.0f, 10.0f }, {}, false, { 30.0f, 10.0f }, {}, 2));
    EXPECT_TRUE (rig.lookAhead.valueBox.isBeingEdited());
}

TEST (LookAheadButton, PointerWorksTheSwitchAndNeverFlips)
{
    OverSwitch<LOOKAHEAD_Button> rig;

    // The same press in place that flips the other button does nothing here, neither to the state
    // nor to the value.
    rig.press ({ 30.0f, 10.0f });
    rig.releaseAt ({ 30.0f, 10.0f });
    EXPECT_FALSE (rig.button.getToggleState());
    EXPECT_EQ (rig.clicks, 0);
    EXPECT_DOUBLE_EQ (rig.lookAhead.getValue(), 0.0);

    rig.press ({ 30.0f, 10.0f });
    rig.dragTo ({ 45.0f, 10.0f });
    EXPECT_NEAR (rig.lookAhead.getValue(), 2.0, 1e-9);
    rig.dragTo ({ 30.0f, 10.0f }); // passed on always: back to the start
    EXPECT_NEAR (rig.lookAhead.getValue(), 0.0, 1e-9);
    // 30 pixels from the press: 20 / 60 * 30 * 0.4 = 4.
    rig.dragTo ({ 60.0f, 10.0f });
    rig.button.modifierKeysChanged (juce::ModifierKeys (left | juce::ModifierKeys::shiftModifier));
    // The key change has to be passed on by hand, because the button is the component that
    // receives it during the drag.
    EXPECT_TRUE (rig.lookAhead.shiftHeld);
    rig.releaseAt ({ 60.0f, 10.0f });
    // Neither the shift key nor the release at the same point moves the value.
    EXPECT_NEAR (rig.lookAhead.getValue(), 4.0, 1e-9);
    EXPECT_FALSE (rig.button.getToggleState());

    // Flipped only from outside (the switch's name label, stored states); it never draws.
    rig.button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (rig.button.getToggleState());
    for (const int s : { 1, 2 })
    {
        float scale = (float) s;
        rig.button.setBoundsScaled (0, 0, 60.0f * scale, 20.0f * scale, &scale);
        // Both states are drawn, because a button that shows nothing when off could still paint
        // its on look over the switch.
        for (const bool state : { false, true })
        {
            rig.button.setToggleState (state, juce::dontSendNotification);
            const auto image = snapshot (rig.button);
            // Looks at the whole picture, 1200 pixels at scale 1 and 4800 at scale 2. The
            // assertion ends the test at the first visible pixel rather than reporting them one by
            // one.
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_EQ (alphaAt (image, x, y), 0) << "scale " << s << " at " << x << "," << y;
        }
    }

    rig.lookAhead.showValueText = false; // the look-ahead button opens the editor regardless
    rig.button.mouseDoubleClick (mouseEvent (rig.button, { 30.0f, 10.0f }, {}, false, { 30.0f, 10.0f }, {}, 2));
    EXPECT_TRUE (rig.lookAhead.valueBox.isBeingEdited());
}
