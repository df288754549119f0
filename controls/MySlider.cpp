// The slider base: parameter attachment, gestures, wheel, double-click and typed entry.

#include "MySlider.h"

#include "Palette.h"

#include <cmath>

namespace tolwisp
{
MySlider::MySlider()
{
    valueBox.setFont (widgetFont().withHeight (12.0f));
    valueBox.setColour (juce::Label::backgroundColourId, juce::Colour (palette::light));
    valueBox.setColour (juce::Label::outlineColourId, juce::Colour (palette::black));
    valueBox.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (palette::black));
    valueBox.setColour (juce::Label::textColourId, juce::Colour (palette::dark));
    valueBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::light));
    valueBox.setColour (juce::TextEditor::highlightColourId, juce::Colour (palette::tickGrey));
    valueBox.setColour (juce::Label::textWhenEditingColourId, juce::Colour (palette::dark));
    valueBox.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (palette::light));
    valueBox.setJustificationType (juce::Justification::centred);
    valueBox.setAlwaysOnTop (true);
    // Brings typed text to labelTextChanged() and the end of typing to editorHidden().
    valueBox.addListener (this);
    valueBox.setOpaque (true);

    descLabel.setFont (widgetFont().withHeight (12.0f * uiScale));
    descLabel.setColour (juce::Label::textColourId, juce::Colour (palette::light));
    descLabel.setJustificationType (juce::Justification::centred);

    for (auto* label : { &minLabel, &maxLabel })
    {
        label->setFont (widgetFont().withHeight (10.0f * uiScale));
        label->setColour (juce::Label::textColourId, juce::Colour (palette::captionGrey));
        label->setJustificationType (juce::Justification::centred);
        label->owner = this;
    }
}

MySlider::~MySlider()
{
    // A gesture left open would keep the host's automation touched after the editor closed.
    endGestureOnce();
    valueBox.removeListener (this);
}

void MySlider::attachToParameter (juce::AudioProcessorValueTreeState* state, const juce::String& parameterID)
{
    if (state == nullptr)
    {
        attachment.reset();
        parameter = nullptr;
        // Empty functions rather than null ones, so the mouse handlers can call the hooks
        // unchecked.
        beginGestureHook = [] {};
        endGestureHook = [] {};
        return;
    }

    // An ID the state does not know leaves the slider unbound.
    attachment.reset();
    // With an unknown ID this is null; the hooks are still set, and the gesture methods do nothing
    // without a parameter.
    parameter = state->getParameter (parameterID);
    if (parameter != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (*state, parameterID, *this);
    beginGestureHook = [this] { beginGestureOnce(); };
    endGestureHook = [this] { endGestureOnce(); };
}

// The flag turns repeated calls into one begin, so a run of wheel steps shares a single gesture.
void MySlider::beginGestureOnce()
{
    if (! gestureOpen.load() && parameter != nullptr)
    {
        gestureOpen.exchange (true);
        parameter->beginChangeGesture();
    }
}

// Ends only what was begun, so a mouse exit after a release sends the host no second end.
void MySlider::endGestureOnce()
{
    if (gestureOpen.load() && parameter != nullptr)
    {
        gestureOpen.exchange (false);
        parameter->endChangeGesture();
    }
}

void MySlider::setFineFactor (float f) noexcept
{
    dragFineFactor = f;
    if (wheelFollowsDragFine)
        wheelFineFactor = f;
}

float MySlider::rangeStart() const
{
    return parameterRange != nullptr ? parameterRange->start : (float) getMinimum();
}

float MySlider::rangeEnd() const
{
    return parameterRange != nullptr ? parameterRange->end : (float) getMaximum();
}

void MySlider::mouseEnter (const juce::MouseEvent&)
{
    valueBox.setVisible (true);
}

void MySlider::mouseExit (const juce::MouseEvent&)
{
    // The wheel opens a gesture but has no release event to close it, so leaving the slider does.
    endGestureHook();
    valueBox.setVisible (false);
}

void MySlider::mouseDown (const juce::MouseEvent&)
{
    beginGestureHook();
}

void MySlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Opens the value box for typing; the framework's double-click reset is never used.
    if (! valueBoxEnabled)
        return;

    if (! valueBox.isVisible())
        valueBox.setVisible (true);

    valueBox.showEditor();
    if (auto* editor = valueBox.getCurrentTextEditor())
        editor->setJustification (juce::Justification::centred);
}

// Returns the change, not the new value. A wheel delta of 1 moves 15 % of the slider's length: on
// a linear 0 to 100 range, 0.2 at 50 leads to 53 and returns 3. The clamp makes the result 0 when
// scrolling outwards at an end of the range.
float MySlider::wheelStep (float v, float d)
{
    const auto p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (v) + (double) d * 0.15);
    return (float) proportionOfLengthToValue (p) - v;
}

void MySlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Hosts and platforms may deliver one wheel event twice.
    if (e.eventTime == lastWheelTime)
        return;
    lastWheelTime = e.eventTime;

    // In a fader, a wheel step during a drag would be overwritten by the next move, which sets the
    // value from the drag's anchor.
    if (e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || e.mods.isMiddleButtonDown())
        return;

    const auto v = (float) getValue();
    // The stronger axis wins, with the horizontal one negated.
    auto d = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        d = -d;

    auto step = wheelStep (v, d);
    if (e.mods.isShiftDown())
        step *= wheelFineFactor;

    // Further down a zero step would count as negative and move the value down by one interval.
    if (step == 0.0f)
        return;

    beginGestureHook();

    const auto interval = parameterRange != nullptr ? parameterRange->interval : (float) getInterval();
    // A step smaller than the interval could snap back to the old value, so it is raised: 0.03
    // with an interval of 0.1 moves 0.1.
    const auto magnitude = std::max (std::abs (step), interval);
    setValue (v + (step > 0.0f ? magnitude : -magnitude), juce::sendNotification);
}

// Makes the last position and the current value the new start of the drag. Without it, a change of
// drag sensitivity would apply to the whole distance already covered and the value would jump.
void MySlider::reanchorDrag()
{
    startY.exchange (lastY.load());
    startX.exchange (lastX.load());
    startValue.exchange ((float) getValue());
}

void MySlider::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    if (mods.isShiftDown() != shiftHeld)
    {
        reanchorDrag();
        shiftHeld = mods.isShiftDown();
    }
    if (mods.isAltDown() != altHeld)
    {
        reanchorDrag();
        altHeld = mods.isAltDown();
    }
}

void MySlider::valueChanged()
{
    // Sent without notification, as labelTextChanged() would otherwise set the slider from its own
    // displayed text.
    valueBox.setText (getTextFromValue (getValue()), juce::dontSendNotification);
}

void MySlider::labelTextChanged (juce::Label* label)
{
    if (label != &valueBox)
        return;

    const auto text = valueBox.getText();
    // Without a parser, text with no leading number reads as 0. The cast to float makes a value
    // beyond float range, such as 1e60, infinite, so the check below catches it.
    const double value = valueFromTextFunction != nullptr ? valueFromTextFunction (text)
                                                          : (double) (float) text.getDoubleValue();
    // A number that is not finite would reach the parameter and the audio path.
    if (! std::isfinite (value))
    {
        // Puts the current value's text back in the box.
        valueChanged();
        return;
    }
    setValue (value, juce::sendNotificationAsync);
}

void MySlider::editorHidden (juce::Label*, juce::TextEditor&)
{
    // The box stays while the pointer is over the slider or a child component; mouseExit() hides
    // it later.
    if (! isMouseOver (true))
        valueBox.setVisible (false);
}
} // namespace tolwisp
