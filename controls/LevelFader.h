#pragma once

// The IN and OUT gain faders and their look.

#include "MySlider.h"
#include "Palette.h"
#include "RotaryLookAndFeels.h"

namespace tolwisp
{
/** Look of the IN and OUT faders: dark track, accent bar from the middle of the
    track to the thumb, light rounded thumb crossed by an accent line. */
class VolumeSlider_LAF : public Rotary_LAF_interface
{
public:
    ~VolumeSlider_LAF() override = default;

    /** Sizes the thumb at once, so a new layout uses it; the rest follows at the next paint. */
    void setScale (float* s) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    float thumbWidth = 30.0f;
    float thumbHeight = 20.0f;
    float thumbHalfHeight = 10.0f;
    float thumbInnerWidth = 26.0f;
    float thumbInnerHeight = 16.0f;
    juce::Colour accentColour { palette::accent };
    juce::Colour lightColour { palette::light };
};

/** Vertical gain fader: 48 value units over the fader's height, ctrl-click reset. */
class LinearSlider : public MySlider
{
public:
    LinearSlider();
    ~LinearSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void setBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) override;

    /** Value units a drag over the fader's whole height moves. */
    static constexpr float dragRange = 48.0f;

    bool armed = false;
    VolumeSlider_LAF look;

    /** Starts a press of a fader or a switch: opens the gesture, then either a
        ctrl-click reset or an armed drag anchored at `position` (the press's
        y for faders, x for switches); shows the value box. */
    static void beginPress (MySlider& slider, const juce::MouseEvent& e, bool& armedFlag,
                            std::atomic<float>& anchor, std::atomic<float>& last, int position);

    /** Ends a press of a fader or a switch: closes the gesture and leaves the pressed states. */
    static void endPress (MySlider& slider, bool& armedFlag);
};
} // namespace tolwisp
