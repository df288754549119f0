#pragma once

// The knobs: the ordinary knob, the ratio knob and the master knob.

#include "MySlider.h"
#include "RotaryLookAndFeels.h"

namespace tolwisp
{
/** A knob: vertical drag, 250 pixels for the whole travel; ctrl-click resets;
    only presses inside the circle reach it. */
class RotarySlider : public MySlider
{
public:
    RotarySlider();
    ~RotarySlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void setBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;

    RotarySlider_LAF look;
};

/** The ratio knob: stops a drag at the infinity position unless alt is held and
    shows the infinity sign beside its ring. */
class RatioSlider : public MySlider
{
public:
    RatioSlider();
    ~RatioSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void setBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;

    /** Width of the infinity label at scale 1 for the scale s; the sign needs more room at small scales. */
    static float infinityLabelWidthFactor (float s) noexcept;

    SliderValueLabel infinityLabel;
    RatioSlider_LAF look;
};

class MasterSlider : public MySlider
{
public:
    MasterSlider();
    ~MasterSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void setBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;

    MasterSlider_LAF look;
};

/** The routines the three knobs share, on the MySlider fields. */
namespace knob
{
void press (MySlider&, const juce::MouseEvent&);
void drag (MySlider&, const juce::MouseEvent&);
void release (MySlider&);
bool hit (const juce::Component&, int x, int y);
void layout (MySlider&, Rotary_LAF_interface&, float* x, float* y, float* width, float* height);

/** Travel proportion per pixel of vertical drag. */
inline constexpr float proportionPerPixel = 0.004f;
} // namespace knob
} // namespace tolwisp
