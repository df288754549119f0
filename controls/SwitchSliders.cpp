// The switches' relative drags, wheel, hover and scaled bounds.

#include "SwitchSliders.h"

#include "LevelFader.h"
#include "Palette.h"
#include "UiScale.h"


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
    // Shows the value box also for the zoom switch, whose box does not follow the pointer.
    LinearSlider::beginPress (*this, e, armed, startX, lastX, e.x);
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
    // The base's wheel law takes its smallest step from the linked range's
    // interval; a switch steps by at least 0.01 whatever its interval.
    auto smallest = parameterRange != nullptr ? *parameterRange
                                              : juce::NormalisableRange<float> ((float) getMinimum(), (float) getMaximum());
    smallest.interval = smallestWheelStep;

    const auto* linked = parameterRange;
    parameterRange = &smallest;
    MySlider::mouseWheelMove (e, wheel);
    parameterRange = linked;
}

//==============================================================================
void LikeSwitchSlider::setIconSwitchBounds (float* x, float* y, float* width, float* height, int* sizeStep)
{
    // Small window steps get 2 extra pixels before the image scale is taken off.
    auto w = *width;
    if ((unsigned int) *sizeStep <= 4u)
        w = *width + 2.0f;

    ownedLookAndFeel->setGeometry (x, y, &w, height, sizeStep);
    descLabel.setFont (widgetFont().withHeight (12.0f * UiScale::get().scale));
    setBounds ((int) *x, (int) *y, (int) (w - UiScale::get().imageScale), (int) *height);
}

void SwitchHold::setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep)
{
    setIconSwitchBounds (x, y, width, height, sizeStep);
}

void SwitchLookAH::setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep)
{
    ownedLookAndFeel->setGeometry (x, y, width, height, sizeStep);
    descLabel.setFont (widgetFont().withHeight (12.0f * UiScale::get().scale));
    setBounds ((int) *x, (int) *y, (int) *width, (int) *height);
}
} // namespace tolwisp
