#pragma once

// The looks of the knobs (the ordinary, ratio and master knobs) and their shared base.

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tolwisp
{
/** Base of the slider looks: carries the UI scale from the slider's layout to
    its next paint. */
class Rotary_LAF_interface : public juce::LookAndFeel_V4
{
public:
    /** Takes over *s at the next paint. */
    virtual void setScale (float* s)
    {
        pendingScale = *s;
        scaleChanged.exchange (true);
    }

    std::atomic<bool> scaleChanged { true };
    float pendingScale = 1.0f;
    float scale = 1.0f;

protected:
    /** Picks up a pending scale; true when it changed. */
    bool takeOverScale()
    {
        if (! scaleChanged.exchange (false))
            return false;
        scale = pendingScale;
        return true;
    }
};

/** Members shared by the three knob looks. */
class KnobLookBase : public Rotary_LAF_interface
{
public:
    KnobLookBase() = default;

    juce::Colour accentColour { 0xFFFF6523 };
    juce::Colour lightColour { 0xFFFFFFD2 };

protected:
    struct Geometry
    {
        float s, cx, cy, diameter, radius, ringRadius, angle;
        juce::Point<float> onRing (float theta) const
        {
            return { cx + ringRadius * std::sin (theta), cy - ringRadius * std::cos (theta) };
        }
    };

    /** Scale pick-up, centre and pointer angle, common to every knob draw. */
    Geometry beginDraw (int x, int y, int width, int height, float sliderPos, float startAngle, float endAngle,
                        float inset);
    void fillDot (juce::Graphics&, juce::Point<float> centre, float s) const;
    /** Rebuilds `arc` from a1 to a2 on the ring and dashes it into `dashed`. */
    void buildDashedArc (juce::Path& arc, juce::Path& dashed, const juce::PathStrokeType& stroke, const Geometry&,
                         float a1, float a2) const;
    void drawDashedArc (juce::Graphics&, const juce::Path& dashed, float s) const;
    /** Accent body, light inner disc and light pointer. */
    void drawBodyAndPointer (juce::Graphics&, const Geometry&) const;

public:
    juce::Path arcPath, secondArcPath, dashedArc, secondDashedArc;
    juce::PathStrokeType dashStroke { 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
    juce::PathStrokeType secondDashStroke { 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
    float dashLengths[2] { 1.0f, 2.5f };
};

class RotarySlider_LAF : public KnobLookBase
{
public:
    ~RotarySlider_LAF() override = default;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;
};

/** The ratio ring is split around the infinity position: accent on the side of
    the finite ratios, light on the side of the negative ones. */
class RatioSlider_LAF : public KnobLookBase
{
public:
    /** Proportions of the travel where the first part of the ring ends and the second begins. */
    static constexpr float firstPartEnd = 1.0f / 1.3f;
    static constexpr float secondPartStart = 1.0f / 1.18f;

    ~RatioSlider_LAF() override = default;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;
};

/** A small grey disc with a dark dot and bar; fixed colours in every power state. */
class MasterSlider_LAF : public KnobLookBase
{
public:
    ~MasterSlider_LAF() override = default;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;
};
} // namespace tolwisp
