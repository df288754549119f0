// The meter zoom widgets: the zoom switch with its label, kept together in the
// hidden zoom selector, and the zoom button under the meters.

#include "ZoomWidgets.h"

#include "UiScale.h"

namespace tolwisp
{
// Passes the pointers on unread. ZoomSelector::setBoundsScaled hands in addresses of its own
// locals for the first four, which are valid only during the call.
void SwitchZoom::setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep)
{
    setIconSwitchBounds (x, y, width, height, sizeStep);
}

//==============================================================================
ZoomLabel_LAF::ZoomLabel_LAF() : font (widgetFont().withHeight (11.0f)) {}

// Draws from the look's own area, radii, colour and font, not from the label's settings. Until
// ZoomSelector::setBoundsScaled has run, the area is empty, and the fill stays transparent until a
// colour is assigned.
void ZoomLabel_LAF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (fillColour);
    fillRoundedRectangleCorners (g, area, topLeftRadius, topRightRadius, bottomRightRadius, bottomLeftRadius);
    g.setColour (juce::Colour (palette::darkLabelText));
    g.setFont (font);
    g.drawText (label.getText(), area, juce::Justification::centred, true);
}

ZoomLabel::ZoomLabel() : look (std::make_unique<ZoomLabel_LAF>())
{
    setLookAndFeel (look.get());
}

ZoomLabel::~ZoomLabel()
{
    // The look is a member and dies before the Component base, so it is detached first; JUCE
    // asserts in debug builds when a look is destroyed while still in use.
    setLookAndFeel (nullptr);
}

//==============================================================================
Zoom2Label_LAF::Zoom2Label_LAF() : font (widgetFont().withHeight (11.0f)) {}

// The number shown is the button's text, not a value read from the slider, so whoever changes the
// zoom has to refresh the text too, as mouseDrag does.
void Zoom2Label_LAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    g.setColour (colour);
    if (highlighted)
    {
        g.fillPath (arrowPath);
        g.setFont (font);
        g.drawText (button.getButtonText(), textArea, juce::Justification::centred, true);
    }
    else
    {
        g.strokePath (iconPath, juce::PathStrokeType (iconLineWidth, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::butt));
    }
}

// The look is owned here and deleted in the destructor; the slider is only borrowed and must
// outlive the button.
ZoomLabel2::ZoomLabel2 (SwitchZoom* zoomSlider) : look (new Zoom2Label_LAF()), slider (zoomSlider)
{
    setLookAndFeel (look);
    // Without key focus, the space and return keys cannot trigger the button.
    setWantsKeyboardFocus (false);
}

ZoomLabel2::~ZoomLabel2()
{
    setLookAndFeel (nullptr);
    delete look;
}

// Rebuilds the geometry that drawButtonText paints, in the button's own coordinates. UiScale must
// already hold the new scale.
void ZoomLabel2::setBoundsScaled (float* x, float* y, float* w, float* h, float* buttonScale)
{
    const auto u = UiScale::get().scale;
    const auto width = *w, height = *h;
    setBounds ((int) *x, (int) *y, (int) width, (int) height);

    auto& arrows = look->arrowPath;
    // The paths persist between calls, so without clearing, each resize would add another set of
    // shapes.
    arrows.clear();
    // The base lies 5 units below the top edge and the tip touches it. At u = 1 and width 40 the
    // corners are (12, 5), (28, 5) and (20, 0); a width of 24 units or less would collapse or flip
    // the triangle.
    arrows.addTriangle (12.0f * u, 5.0f * u, width - 12.0f * u, 5.0f * u, width / 2.0f, 0.0f);
    arrows.addTriangle (12.0f * u, height - 5.0f * u, width - 12.0f * u, height - 5.0f * u, width / 2.0f, height);

    look->font = widgetFont().withHeight (12.0f * *buttonScale);
    look->textArea = { 0.0f, 0.0f, width, height };

    auto& icon = look->iconPath;
    icon.clear();
    icon.addEllipse (width / 2.0f, height / 2.0f - 4.0f * u, 6.0f * u, 6.0f * u);
    icon.startNewSubPath (width / 2.0f - 5.0f * u, height / 2.0f + 5.0f * u);
    icon.lineTo (width / 2.0f + u, height / 2.0f + 0.35f * u);
    look->iconLineWidth = u;
}

void ZoomLabel2::mouseDown (const juce::MouseEvent& e)
{
    // The base class is not called, which is what keeps the button from going down; only the
    // reference height for the drag is kept.
    lastY = e.position.y;
}

void ZoomLabel2::mouseDrag (const juce::MouseEvent& e)
{
    // Upward movement raises the value by 0.2 per pixel: 10 pixels up from -30 gives -28, shown as
    // 28. Shift reduces this to a tenth.
    auto delta = (lastY - e.position.y) * 0.2;
    if (e.mods.isShiftDown())
        delta *= 0.1;
    // A purely sideways move leaves the dragging flag alone, so the release can still count as a
    // click.
    if (delta == 0.0)
        return;

    dragging = true;
    slider->setValue (juce::jlimit (minZoom, maxZoom, slider->getValue() + delta), juce::sendNotificationSync);
    // Moving the reference even when the value is held at a limit makes the zoom respond at once
    // when the drag turns back.
    lastY = e.position.y;
    setButtonText (juce::String ((int) std::round (std::abs (slider->getValue()))));
}

void ZoomLabel2::mouseUp (const juce::MouseEvent& e)
{
    // The release that ends a drag must not also step the zoom.
    if (dragging)
    {
        dragging = false;
        return;
    }

    const bool fine = e.mods.isShiftDown();
    const auto step = fine ? 10.0 : 1.0;
    const auto v = slider->getValue();
    // The upper half steps up, the lower half down. A plain click then lands on a whole number:
    // -30.4 goes to -29.4 and rounds to -29.
    auto next = e.position.y < (float) getHeight() / 2.0f ? v + step : v - step;
    if (! fine)
        next = std::round (next);

    slider->setValue (juce::jlimit (minZoom, maxZoom, next), juce::sendNotificationSync);
    dragging = false;
}

void ZoomLabel2::mouseExit (const juce::MouseEvent& e)
{
    // Drops a leftover flag so that the next click is not swallowed as the end of a drag. The base
    // call ends the hover state that drawButtonText uses to choose its picture.
    dragging = false;
    juce::TextButton::mouseExit (e);
}

void ZoomLabel2::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Some hosts deliver one wheel event twice.
    if (e.eventTime == lastWheelTime)
        return;
    lastWheelTime = e.eventTime;

    // While a button is held the drag owns the value.
    if (e.mods.isAnyMouseButtonDown())
        return;

    // The stronger axis wins, with the horizontal one negated; a tie goes to the vertical.
    auto amount = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        amount = -amount;

    const auto v = slider->getValue();
    // Works in proportion of the slider's length so that any skew is respected. On a linear range
    // of 54, an amount of 0.1 moves 0.015 of the length, or 0.81. At an end of the range the clamp
    // gives a zero delta.
    const auto p = juce::jlimit (0.0, 1.0, slider->valueToProportionOfLength (v) + 0.15 * (double) amount);
    auto delta = slider->proportionOfLengthToValue (p) - v;
    if (e.mods.isShiftDown())
        delta *= 0.1;
    if (delta == 0.0)
        return;

    // Very small wheel movements are raised to 0.01 and keep their direction. Listeners are told
    // asynchronously here, unlike after a click or drag.
    const auto size = std::max (std::abs (delta), 0.01);
    slider->setValue (v + (delta < 0.0 ? -size : size), juce::sendNotification);
}

//==============================================================================
ZoomSelector::ZoomSelector() : zoomSlider (new SwitchZoom_LAF())
{
    zoomLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (zoomLabel);
    addAndMakeVisible (zoomSlider);
}

void ZoomSelector::setBoundsScaled (float* x, float* y, float* w, float* h, int* sizeStep)
{
    const auto u = UiScale::get().scale;
    const auto i = UiScale::get().imageScale;

    selectorScale = u;
    auto& labelLook = *zoomLabel.look;
    // Only the left corners are rounded, since the switch sits to the right of the label.
    labelLook.topLeftRadius = 2.0f * u;
    labelLook.topRightRadius = 0.0f;
    labelLook.bottomRightRadius = 0.0f;
    labelLook.bottomLeftRadius = 2.0f * u;

    setBounds ((int) *x, (int) *y, (int) *w, (int) *h);

    // Rounding first keeps the integer bounds and the float drawing area equal. At u = 1.25 these
    // are 38, 20 and 63.
    const auto a = std::round (30.0f * u);
    const auto b = std::round (16.0f * u);
    const auto e = std::round (50.0f * u);

    zoomLabel.setBounds (0, 0, (int) e, (int) b);
    labelLook.font = widgetFont().withHeight (11.0f * u);
    labelLook.area = { 0.0f, 0.0f, e, b };

    // Leaves a gap of one image scale after the label: at u = 1 and i = 1 the label is 50 wide and
    // the switch starts at 51 with width 181.
    float sx = e + i, sy = 0.0f, sw = 6.0f * a + i, sh = b;
    zoomSlider.setSwitchBoundsScaled (&sx, &sy, &sw, &sh, sizeStep);
}
} // namespace tolwisp
