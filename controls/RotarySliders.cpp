// The knobs' drag, reset, hit areas and scaled layout.

#include "RotarySliders.h"

#include "Palette.h"
#include "UiScale.h"

#include <cmath>

namespace tolwisp
{
namespace knob
{
// Turns pointer events into value changes for the three knob classes, whose mouse overrides
// forward here. A press opens the gesture and stores an anchor, the pointer height and the value
// at that moment. Each drag event computes the value afresh from that anchor instead of adding to
// the previous one, so rounding does not build up. The release closes the gesture. Layout runs
// separately and hands the UI scale to the look for its next paint.
void press (MySlider& k, const juce::MouseEvent& e)
{
    k.beginGestureHook();

    if (e.mods.isCtrlDown())
    {
        // This branch stores no anchor, so drag must ignore all movement until the release;
        // otherwise it would continue from the anchor of an earlier press.
        k.resetting = true;
        k.setValue (k.resetValue, juce::sendNotificationAsync);
    }
    else
    {
        const auto y = (float) e.getPosition().y;
        k.startY.exchange (y);
        k.lastY.exchange (y);
        k.startValue.exchange ((float) k.getValue());
    }

    if (! k.valueBox.isVisible())
        k.valueBox.setVisible (true);

    k.shiftHeld = e.mods.isShiftDown();
    k.altHeld = e.mods.isAltDown();
}

void drag (MySlider& k, const juce::MouseEvent& e)
{
    if (k.resetting)
        return;

    const float y = e.position.y;
    k.lastY.exchange (y);

    // Small movements right after the press are not a drag yet.
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    // Screen y grows downwards, so moving up gives a positive distance. The fine factor scales the
    // whole distance since the anchor, not just the latest step, so switching shift in mid-drag
    // makes the value jump unless the anchor is renewed at that moment.
    float d = k.startY.load() - y;
    if (e.mods.isShiftDown())
        d *= k.dragFineFactor;

    // Working in travel proportions keeps the slider's skew. From proportion 0.5, 50 px up adds
    // 0.2 and gives 0.7; with shift and a fine factor of 0.1 it gives 0.52. The clamp keeps long
    // drags inside the travel.
    const auto p = juce::jlimit (0.0f, 1.0f, (float) (k.valueToProportionOfLength (k.startValue.load()) + d * proportionPerPixel));
    const float lo = k.parameterRange != nullptr ? k.parameterRange->start : (float) k.getMinimum();
    const float hi = k.parameterRange != nullptr ? k.parameterRange->end : (float) k.getMaximum();
    float v = juce::jlimit (lo, hi, (float) k.proportionOfLengthToValue (p));

    // The limit only stops a crossing from below. With a limit of 10, a drag from 8 towards 12
    // holds at 10, and stays there because 10 still counts as below. A value already at 11 moves
    // freely, and alt lets the drag pass.
    if (k.limitOn && ! e.mods.isAltDown() && (float) k.getValue() <= k.limitValue && v > k.limitValue)
        v = k.limitValue;

    k.setValue (v, juce::sendNotificationSync);
}

void release (MySlider& k)
{
    k.endGestureHook();
    // Cleared on every release, so the press after a reset can drag again.
    k.resetting = false;
}

// The circle's radius is half the width, whatever the height, and its edge is excluded. On a 60 by
// 60 knob the point (5, 5) lies about 35 px from the centre and misses, leaving the corners to
// whatever is behind.
bool hit (const juce::Component& c, int x, int y)
{
    const int hw = c.getWidth() / 2;
    const int hh = c.getHeight() / 2;
    return std::hypot ((float) (x - hw), (float) (y - hh)) < (float) hw;
}

void layout (MySlider& k, Rotary_LAF_interface& look, float* x, float* y, float* width, float* height)
{
    // Stored before setScale, which reads through the pointer at once. The bounds arrive already
    // scaled and are truncated to whole pixels, so only the font heights are multiplied here.
    k.uiScale = UiScale::get().scale;
    look.setScale (&k.uiScale);
    k.setBounds ((int) *x, (int) *y, (int) *width, (int) *height);
    k.descLabel.setFont (widgetFont().withHeight (12.0f * k.uiScale));
    k.minLabel.setFont (widgetFont().withHeight (10.0f * k.uiScale));
    k.maxLabel.setFont (widgetFont().withHeight (10.0f * k.uiScale));
}
} // namespace knob

RotarySlider::RotarySlider()
{
    limitOn = false;
    limitValue = 0.0f;
    setLookAndFeel (&look);
}

RotarySlider::~RotarySlider()
{
    // The look is a member and is destroyed before the Component base, which must not keep a
    // pointer to it.
    setLookAndFeel (nullptr);
}

void RotarySlider::mouseDown (const juce::MouseEvent& e) { knob::press (*this, e); }
void RotarySlider::mouseDrag (const juce::MouseEvent& e) { knob::drag (*this, e); }
void RotarySlider::mouseUp (const juce::MouseEvent&) { knob::release (*this); }
bool RotarySlider::hitTest (int x, int y) { return knob::hit (*this, x, y); }

void RotarySlider::setBoundsScaled (float* x, float* y, float* width, float* height, int*)
{
    knob::layout (*this, look, x, y, width, height);
}

MasterSlider::MasterSlider()
{
    limitOn = false;
    limitValue = 0.0f;
    setLookAndFeel (&look);
}

MasterSlider::~MasterSlider()
{
    setLookAndFeel (nullptr);
}

void MasterSlider::mouseDown (const juce::MouseEvent& e) { knob::press (*this, e); }
void MasterSlider::mouseDrag (const juce::MouseEvent& e) { knob::drag (*this, e); }
void MasterSlider::mouseUp (const juce::MouseEvent&) { knob::release (*this); }
bool MasterSlider::hitTest (int x, int y) { return knob::hit (*this, x, y); }

void MasterSlider::setBoundsScaled (float* x, float* y, float* width, float* height, int*)
{
    knob::layout (*this, look, x, y, width, height);
}

RatioSlider::RatioSlider()
{
    limitOn = false;
    limitValue = 0.0f;
    setLookAndFeel (&look);

    infinityLabel.setText (infinitySign, juce::dontSendNotification);
    infinityLabel.setColour (juce::Label::textColourId, juce::Colour (palette::accent));
    infinityLabel.setJustificationType (juce::Justification::centred);
    infinityLabel.setEditable (false, false, false);
    // The sign's box is 19 px wide at scale 1: the framework's 5 px side borders
    // would leave 9 px and squeeze the sign.
    infinityLabel.setBorderSize ({});
    // Lets a press on the sign set this knob's value once the label is armed.
    infinityLabel.owner = this;
}

RatioSlider::~RatioSlider()
{
    setLookAndFeel (nullptr);
}

void RatioSlider::mouseDown (const juce::MouseEvent& e) { knob::press (*this, e); }
void RatioSlider::mouseDrag (const juce::MouseEvent& e) { knob::drag (*this, e); }
void RatioSlider::mouseUp (const juce::MouseEvent&) { knob::release (*this); }
bool RatioSlider::hitTest (int x, int y) { return knob::hit (*this, x, y); }

// The thresholds rise, so the first match wins. The caller multiplies the result by s: 0.5 gives
// 14 px, 0.75 gives 16 px after truncation, and 1 gives 19 px.
float RatioSlider::infinityLabelWidthFactor (float s) noexcept
{
    if (s < 0.57f) return 28.0f;
    if (s < 0.64f) return 25.0f;
    if (s < 0.76f) return 22.0f;
    if (s < 0.8f) return 21.0f;
    if (s < 0.885f) return 20.0f;
    return 19.0f;
}

void RatioSlider::setBoundsScaled (float* x, float* y, float* width, float* height, int*)
{
    // Has to come first, because it refreshes the uiScale read below.
    knob::layout (*this, look, x, y, width, height);

    const float s = uiScale;
    infinityLabel.setFont (widgetFont().withHeight (15.0f * s));
    // The knob's width, not its height, places the sign vertically.
    infinityLabel.setBounds ((int) (*x + *width - 11.0f * s), (int) (*y + *width * 0.5f - 9.0f * s),
                             (int) (s * infinityLabelWidthFactor (s)), (int) (15.0f * s));
}
} // namespace tolwisp
