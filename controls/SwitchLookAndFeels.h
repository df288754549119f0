#pragma once

// The looks of the horizontal switches: look-ahead, lock time and meter zoom.

#include "Palette.h"
#include "RoundedCornersRect.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tolwisp
{
/** Look of the small horizontal switch sliders: a dark rounded ground with a
    light thumb sliding along it. The kinds add the value track and an icon.
    The power scheme writes the three colours directly and repaints. */
class SwitchSlider_LAF : public juce::LookAndFeel_V4, public RoundedCornersRect
{
public:
    ~SwitchSlider_LAF() override = default;

    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    /** Rebuilds the shapes for a switch of the given size from the shared UiScale.
        x, y and the size step are part of the layout call but not needed here. */
    virtual void setGeometry (float* x, float* y, float* width, float* height, int* sizeStep) = 0;

    juce::Colour thumbColour { palette::light };
    juce::Colour iconColour { palette::dark };
    juce::Colour trackColour { palette::accent };

    float thumbWidth = 30.0f;
    float thumbHalfWidth = 15.0f;
    float thumbHeight = 20.0f;
    float thumbHalfHeight = 10.0f;

    RoundedCornersShape thumb;
    RoundedCornersShape ground;
    RoundedCornersShape track;

    float scale = 1.0f;

protected:
    struct CornerRadii
    {
        float topLeft, topRight, bottomRight, bottomLeft;
    };

    // Sets the thumb size, gives thumb, ground and track their areas at (0, 0)
    // and radii, and builds all three.
    void buildShapes (float newThumbWidth, float groundWidth, float height, CornerRadii radii);

    // Draws the ground, then centres the thumb on (sliderPos, centreY) and rebuilds it.
    void drawGroundAndPlaceThumb (juce::Graphics& g, float sliderPos, float centreY);

    // Value track from the left end to sliderPos, drawn in the track colour.
    void drawTrackTo (juce::Graphics& g, float sliderPos, float height);
};

/** The look-ahead switch. */
class LikeSwitchSlider_LAF : public SwitchSlider_LAF
{
public:
    void setGeometry (float* x, float* y, float* width, float* height, int* sizeStep) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};

/** The switches with an icon on the thumb, whose ground leaves out the last
    image-scale pixels; their track width is cut to whole pixels as a whole. */
class IconSwitchSlider_LAF : public SwitchSlider_LAF
{
public:
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    float imageScale = 1.0f;
    juce::Path iconPath;

protected:
    // Takes both scales from UiScale; returns the corner radius 2s.
    float takeScales();
};

/** The lock-time switch: a padlock on the thumb. */
class SwitchHold_LAF : public IconSwitchSlider_LAF
{
public:
    void setGeometry (float* x, float* y, float* width, float* height, int* sizeStep) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    juce::Rectangle<float> lockBody;
};

/** The meter-zoom switch: a magnifier on the thumb, no value track, square left corners. */
class SwitchZoom_LAF : public IconSwitchSlider_LAF
{
public:
    void setGeometry (float* x, float* y, float* width, float* height, int* sizeStep) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};
} // namespace tolwisp
