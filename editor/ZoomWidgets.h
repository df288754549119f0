#pragma once

// The meter zoom widgets: the zoom switch with its label, kept together in the
// hidden zoom selector, and the zoom button under the meters.

#include "Palette.h"
#include "RoundedCornersRect.h"
#include "SwitchSliders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tolwisp
{
/** Holds the meter zoom (the dB span of the meter scale). */
class SwitchZoom : public LikeSwitchSlider
{
public:
    using LikeSwitchSlider::LikeSwitchSlider;
    void setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;
};

/** The zoom label's look: a filled ground rounded on chosen corners, dark text. */
class ZoomLabel_LAF : public juce::LookAndFeel_V4, public RoundedCornersRect
{
public:
    ZoomLabel_LAF();
    void drawLabel (juce::Graphics&, juce::Label&) override;

    juce::Rectangle<float> area;
    juce::Colour fillColour { 0x00000000 };
    juce::Font font;
};

class ZoomLabel : public juce::Label
{
public:
    ZoomLabel();
    ~ZoomLabel() override;

    std::unique_ptr<ZoomLabel_LAF> look;
};

/** The zoom button's look: a magnifier, or arrows and the zoom while the pointer is over it. */
class Zoom2Label_LAF : public juce::LookAndFeel_V4, public RoundedCornersRect
{
public:
    Zoom2Label_LAF();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    juce::Path arrowPath;
    juce::Path iconPath;
    float iconLineWidth = 1.0f;
    juce::Rectangle<float> textArea;
    juce::Colour colour { 0x00000000 };
    juce::Font font;
};

/** The small button under the meters that changes the zoom by click, drag and wheel.
    It never becomes pressed and never reports a click. */
class ZoomLabel2 : public juce::TextButton
{
public:
    explicit ZoomLabel2 (SwitchZoom* zoomSlider);
    ~ZoomLabel2() override;

    void setBoundsScaled (float* x, float* y, float* w, float* h, float* buttonScale);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    static constexpr double minZoom = -60.0;
    static constexpr double maxZoom = -6.0;

    bool dragging = false;
    Zoom2Label_LAF* look;
    juce::Time lastWheelTime { 0 };
    float lastY = 0.0f;
    SwitchZoom* slider;
};

/** Keeps the zoom slider and its label together; the editor keeps it hidden. */
class ZoomSelector : public juce::Component
{
public:
    ZoomSelector();

    void setBoundsScaled (float* x, float* y, float* w, float* h, int* sizeStep);

    SwitchZoom zoomSlider;
    ZoomLabel zoomLabel;
    float selectorScale = 1.0f;
};
} // namespace tolwisp
