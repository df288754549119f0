#include "SwitchSliders.h"

#include "LevelFader.h"
#include "Palette.h"
#include "UiScale.h"

#include <cmath>

namespace tolwisp
{
SwitchSlider::SwitchSlider (SwitchSlider_LAF* look) : ownedLookAndFeel (look)
{
    setLookAndFeel (ownedLookAndFeel.get());
    setSliderSnapsToMousePosition (false);
    setVelocityBasedMode (false);
}

SwitchSlider::~SwitchSlider()
{
    setLookAndFeel (nullptr);
}

void SwitchSlider::valueChanged()
{
    if (showValueText)
        valueBox.setText (getTextFromValue (getValue()), juce::dontSendNotification);
}

void SwitchSlider::setBoundsScaled (float* x, float* y, float* width, float* height, int*)
{
    setBounds ((int) *x, (int) *y, (int) *width, (int) *height);
}

//==============================================================================
LikeSwitchSlider::LikeSwitchSlider (SwitchSlider_LAF* look) : SwitchSlider (look)
{
    dragFineFactor = 0.25f;
    wheelFineFactor = 0.25f;
}

void LikeSwitchSlider::mouseMove (const juce::MouseEvent&) {}

void LikeSwitchSlider::mouseEnter (const juce::MouseEvent&)
{
    if (showValueText)
        valueBox.setVisible (true);
}

void LikeSwitchSlider::mouseExit (const juce::MouseEvent&)
{
    endGestureHook();
    if (showValueText)
        valueBox.setVisible (false);
}

void LikeSwitchSlider::mouseDown (const juce::MouseEvent& e)
{
    beginGestureHook();

    if (e.mods.isCtrlDown())
    {
        resetting = true;
        setValue (resetValue, juce::sendNotificationAsync);
    }
    else
    {
        armed = true;
        startX.exchange ((float) e.x);
        lastX.exchange ((float) e.x);
        startValue.exchange ((float) getValue());
    }

    // Also for the zoom switch, whose box does not follow the pointer.
    if (! valueBox.isVisible())
        valueBox.setVisible (true);

    shiftHeld = e.mods.isShiftDown();
}

void LikeSwitchSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! armed || resetting || getWidth() <= 0)
        return;

    lastX.exchange ((float) e.x);
    auto d = (float) (getMaximum() - getMinimum()) / (float) getWidth() * ((float) e.x - startX.load()) * dragFactor;
    if (e.mods.isShiftDown())
        d *= dragFineFactor;

    // The framework clamps to the range and snaps to the interval.
    setValue (startValue.load() + d, juce::sendNotificationAsync);
}

void LikeSwitchSlider::mouseUp (const juce::MouseEvent&)
{
    LinearSlider::endPress (*this, armed);
}

void LikeSwitchSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The base's wheel law, but never less than 0.01 per step instead of one interval.
    if (e.eventTime == lastWheelTime)
        return;
    lastWheelTime = e.eventTime;

    if (e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || e.mods.isMiddleButtonDown())
        return;

    const auto v = (float) getValue();
    auto d = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        d = -d;

    auto step = wheelStep (v, d);
    if (e.mods.isShiftDown())
        step *= wheelFineFactor;

    if (step == 0.0f)
        return;

    beginGestureHook();
    const auto magnitude = std::max (std::abs (step), smallestWheelStep);
    setValue (v + (step > 0.0f ? magnitude : -magnitude), juce::sendNotification);
}

//==============================================================================
void SwitchHold::setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep)
{
    // Small window steps get 2 extra pixels before the image scale is taken off.
    auto w = *width;
    if ((unsigned int) *sizeStep <= 4u)
        w = *width + 2.0f;

    ownedLookAndFeel->setGeometry (x, y, &w, height, sizeStep);
    descLabel.setFont (widgetFont().withHeight (12.0f * UiScale::get().scale));
    setBounds ((int) *x, (int) *y, (int) (w - UiScale::get().imageScale), (int) *height);
}

void SwitchLookAH::setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep)
{
    ownedLookAndFeel->setGeometry (x, y, width, height, sizeStep);
    descLabel.setFont (widgetFont().withHeight (12.0f * UiScale::get().scale));
    setBounds ((int) *x, (int) *y, (int) *width, (int) *height);
}
} // namespace tolwisp
