// The toggles' scaled layout, hit areas and the pointer passed on to their switches.

#include "ToggleButtons.h"

namespace tolwisp
{
MyToggle_Button::MyToggle_Button()
{
    // A Button wants keyboard focus by default; without it, space or return cannot flip a toggle.
    setWantsKeyboardFocus (false);
}

//==============================================================================
TolToggle_Button::TolToggle_Button (TolTooggleButton_LAF* look) : ownedLookAndFeel (look)
{
    setLookAndFeel (ownedLookAndFeel.get());
}

TolToggle_Button::~TolToggle_Button()
{
    // The look is a member and dies after this body, so the component has to let go of it first.
    setLookAndFeel (nullptr);
}

// The bounds are cut to whole pixels while the look keeps the exact size. A null look is accepted
// and leaves the button with the inherited one.
void TolToggle_Button::setBoundsScaled (float x, float y, float w, float h, float* scale)
{
    setBounds ((int) x, (int) y, (int) w, (int) h);
    if (ownedLookAndFeel != nullptr)
        ownedLookAndFeel->setGeometry (w, h, scale);
}

//==============================================================================
BYPASS_Button::BYPASS_Button() : TolToggle_Button (new TolTooggleButton_LAF())
{
    // Replaces the look that the base constructor has just installed.
    setLookAndFeel (&powerLook);
}

BYPASS_Button::~BYPASS_Button()
{
    // powerLook is destroyed before the base destructor runs, so the reset there would come too
    // late.
    setLookAndFeel (nullptr);
}

bool BYPASS_Button::hitTest (int x, int y)
{
    // The area is empty until the first setBoundsScaled, so no point hits before that.
    return hitArea.contains (x, y);
}

void BYPASS_Button::setBoundsScaled (float x, float y, float w, float h, float* newScale)
{
    scale = *newScale;
    setBounds ((int) x, (int) y, (int) w, (int) h);
    powerLook.setGeometry (w, h, newScale);
    // At scale 1.5 this is a square of 42 at (6, 6). The look gets the same square, so the painted
    // and the clickable area agree.
    hitArea = { (int) (4.0f * scale), (int) (4.0f * scale), (int) (28.0f * scale), (int) (28.0f * scale) };
    powerLook.powerArea = hitArea.toFloat();
}

//==============================================================================
Pretend_Button::Pretend_Button (SwitchSlider* targetSlider) : target (targetSlider)
{
    setLookAndFeel (&invisibleLook);
}

Pretend_Button::~Pretend_Button()
{
    setLookAndFeel (nullptr);
}

// Compares x only, in whole pixels: after a press at 20.4 an x of 20 is unmoved and 21 is moved,
// while vertical movement does not count.
bool Pretend_Button::unmoved (const juce::MouseEvent& e)
{
    return e.x == juce::roundToInt (e.mouseDownPosition.x);
}

void Pretend_Button::mouseEnter (const juce::MouseEvent& e) { target->mouseEnter (e); }
void Pretend_Button::mouseExit (const juce::MouseEvent& e) { target->mouseExit (e); }
// The event goes on in the button's own coordinates, which fit the switch only while both have the
// same bounds. Button's own handler is not called, so mouseUp has to flip the state itself.
void Pretend_Button::mouseDown (const juce::MouseEvent& e) { target->mouseDown (e); }

void Pretend_Button::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    target->mouseWheelMove (e, wheel);
}

void Pretend_Button::mouseDrag (const juce::MouseEvent& e)
{
    if (! unmoved (e))
        target->mouseDrag (e);
}

void Pretend_Button::mouseUp (const juce::MouseEvent& e)
{
    if (unmoved (e))
        setToggleState (! getToggleState(), juce::sendNotification); // click and state notifications
    // Passed on after a click as well as a drag, because the switch has to end the press it began
    // in mouseDown.
    target->mouseUp (e);
}

void Pretend_Button::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (target->showValueText)
        target->MySlider::mouseDoubleClick (e);
}

void Pretend_Button::setBoundsScaled (float x, float y, float w, float h, float* scale)
{
    invisibleLook.setGeometry (w, h, scale);
    setBounds ((int) x, (int) y, (int) w, (int) h);
}

//==============================================================================
void LOOKAHEAD_Button::mouseDrag (const juce::MouseEvent& e) { target->mouseDrag (e); }
// Leaves out the unmoved test of the base class, so a click does not flip the state here.
void LOOKAHEAD_Button::mouseUp (const juce::MouseEvent& e) { target->mouseUp (e); }
void LOOKAHEAD_Button::mouseDoubleClick (const juce::MouseEvent& e) { target->MySlider::mouseDoubleClick (e); }
void LOOKAHEAD_Button::modifierKeysChanged (const juce::ModifierKeys& mods) { target->modifierKeysChanged (mods); }
} // namespace tolwisp
