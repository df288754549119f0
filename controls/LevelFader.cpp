// The gain faders' drawing, pointer handling and scaled layout.

#include "LevelFader.h"

#include "UiScale.h"

namespace tolwisp
{
// At scale 1.5 the thumb is 45 by 30 and its inner part 39 by 24. getSliderLayout() reads these
// sizes, which can happen before any paint.
void VolumeSlider_LAF::setScale (float* s)
{
    thumbWidth = 30.0f * *s;
    thumbHeight = 20.0f * *s;
    thumbHalfHeight = thumbHeight * 0.5f;
    thumbInnerWidth = thumbWidth - 4.0f * *s;
    thumbInnerHeight = thumbHeight - 4.0f * *s;
    Rotary_LAF_interface::setScale (s);
}

juce::Slider::SliderLayout VolumeSlider_LAF::getSliderLayout (juce::Slider& slider)
{
    // Half a thumb in from each end, so the thumb never leaves the fader.
    juce::Slider::SliderLayout layout;
    // At height 200 and scale 1 the track runs from 10 to 190, so the thumb's edges reach 0 and
    // 200.
    layout.sliderBounds = { 0, (int) thumbHalfHeight, slider.getWidth(), (int) ((float) slider.getHeight() - thumbHeight) };
    return layout;
}

void VolumeSlider_LAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float, float,
                                         juce::Slider::SliderStyle, juce::Slider&)
{
    takeOverScale();
    const auto s = scale;

    const auto cx = (float) x + (float) width * 0.5f;
    const auto thickness = (float) width * 0.07f;

    juce::Path line;
    line.startNewSubPath (cx, (float) y);
    line.lineTo (cx, (float) (y + height));
    g.setColour (juce::Colour (palette::track));
    g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The middle of the track is 0 dB: the bar grows up for a boost, down for a cut.
    line.clear();
    line.startNewSubPath (cx, (float) y + (float) height * 0.5f);
    line.lineTo (cx, sliderPos);
    g.setColour (accentColour);
    g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto left = (float) (width / 2) - thumbInnerWidth * 0.5f;
    const auto top = sliderPos - thumbInnerHeight * 0.5f;
    g.setColour (lightColour);
    g.fillRoundedRectangle (left, top, thumbInnerWidth, thumbInnerHeight, 2.0f * s);

    const auto lineY = top + thumbInnerHeight * 0.5f;
    g.setColour (accentColour);
    g.drawLine (left, lineY, left + thumbInnerWidth, lineY, 2.0f * s);
}

//==============================================================================
LinearSlider::LinearSlider()
{
    setLookAndFeel (&look);
}

LinearSlider::~LinearSlider()
{
    // The look is a member and is destroyed before the base slider, which must not keep pointing
    // at it.
    setLookAndFeel (nullptr);
}

void LinearSlider::beginPress (MySlider& slider, const juce::MouseEvent& e, bool& armedFlag,
                               std::atomic<float>& anchor, std::atomic<float>& last, int position)
{
    // The gesture opens before any value change, so the host sees the change inside it.
    slider.beginGestureHook();

    if (e.mods.isCtrlDown())
    {
        // Blocks dragging until endPress(), so the reset value holds while the mouse still moves.
        slider.resetting = true;
        slider.setValue (slider.resetValue, juce::sendNotificationAsync);
    }
    else
    {
        // The drag is measured from this position and value. The last position starts out equal to
        // the anchor, so reanchorDrag() is right even before the first move.
        armedFlag = true;
        anchor.exchange ((float) position);
        last.exchange ((float) position);
        slider.startValue.exchange ((float) slider.getValue());
    }

    if (! slider.valueBox.isVisible())
        slider.valueBox.setVisible (true);

    // Records the shift state at the press, so modifierKeysChanged() re-anchors for shift only
    // when it changes afterwards.
    slider.shiftHeld = e.mods.isShiftDown();
}

void LinearSlider::mouseDown (const juce::MouseEvent& e)
{
    beginPress (*this, e, armed, startY, lastY, e.y);
}

void LinearSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! armed || resetting || getHeight() <= 0)
        return;

    lastY.exchange ((float) e.y);
    // Screen y grows downwards, hence the minus: 50 pixels up on a fader 200 high is -50 * (-48 /
    // 200) = 12 units. The whole distance from the anchor is added to the starting value, so
    // rounding does not build up over many moves.
    auto delta = ((float) e.y - startY.load()) * (-dragRange / (float) getHeight());
    if (e.mods.isShiftDown())
        delta *= dragFineFactor;

    setValue (startValue.load() + delta, juce::sendNotificationAsync);
}

void LinearSlider::endPress (MySlider& slider, bool& armedFlag)
{
    slider.endGestureHook();
    armedFlag = false;
    slider.resetting = false;
}

void LinearSlider::mouseUp (const juce::MouseEvent&)
{
    endPress (*this, armed);
}

void LinearSlider::setBoundsScaled (float* x, float* y, float* width, float* height, int*)
{
    uiScale = UiScale::get().scale;
    // The thumb sizes must be in place before setBounds(), as resizing asks the look for its
    // layout.
    look.setScale (&uiScale);
    setBounds ((int) *x, (int) *y, (int) *width, (int) *height);
    descLabel.setFont (widgetFont().withHeight (12.0f * uiScale));
}
} // namespace tolwisp
