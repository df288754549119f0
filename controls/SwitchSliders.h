#pragma once

// The horizontal switch sliders, the lock-time and look-ahead switches among them.

#include "MySlider.h"
#include "SwitchLookAndFeels.h"

#include <memory>

namespace tolwisp
{
/** A MySlider drawn as a switch by a look it owns. */
class SwitchSlider : public MySlider
{
public:
    /** Takes ownership of the look. */
    explicit SwitchSlider (SwitchSlider_LAF* look);
    ~SwitchSlider() override;

    void valueChanged() override;

    /** The editor lays switches out through setSwitchBoundsScaled; this only places the slider. */
    void setBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;

    virtual void setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) = 0;

    bool showValueText = false;
    std::unique_ptr<SwitchSlider_LAF> ownedLookAndFeel;
};

/** Pointer behaviour of every switch: horizontal drags relative to the press,
    a ctrl-click reset, and the wheel with a smallest step of 0.01. */
class LikeSwitchSlider : public SwitchSlider
{
public:
    explicit LikeSwitchSlider (SwitchSlider_LAF* look);
    ~LikeSwitchSlider() override = default;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    static constexpr float smallestWheelStep = 0.01f;

    float dragFactor = 0.4f;
    bool armed = false;

protected:
    /** The layout of the icon switches: 2 extra pixels at small window steps, less the image scale. */
    void setIconSwitchBounds (float* x, float* y, float* width, float* height, int* sizeStep);
};

/** The lock-time switch. */
class SwitchHold : public LikeSwitchSlider
{
public:
    using LikeSwitchSlider::LikeSwitchSlider;
    void setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;
};

/** The look-ahead time switch. */
class SwitchLookAH : public LikeSwitchSlider
{
public:
    using LikeSwitchSlider::LikeSwitchSlider;
    void setSwitchBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;
};
} // namespace tolwisp
