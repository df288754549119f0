#pragma once

// The looks of the toggle buttons and their icons.

#include "Palette.h"
#include "RoundedCornersRect.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tolwisp
{
/** Base of the toggle looks: a rounded body, `onColour` when on and inactive grey
    when off. Drawn alone it shows only the body. */
class TolTooggleButton_LAF : public juce::LookAndFeel_V4, public RoundedCornersRect
{
public:
    ~TolTooggleButton_LAF() override = default;

    /** Takes the button's size and scale; the kinds with icons rebuild them here. */
    virtual void setGeometry (float w, float h, float* newScale);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    juce::Colour onColour { palette::light };
    juce::Rectangle<float> area;
    float scale = 1.0f;

protected:
    juce::Colour bodyColour (const juce::Button& button, bool down) const;
    void drawBody (juce::Graphics&, const juce::Button&, bool down);
};

/** A loop running right, down and back left into an arrow. */
class FeedbackButton_LAF : public TolTooggleButton_LAF
{
public:
    void setGeometry (float w, float h, float* newScale) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    juce::Path iconPath, arrowPath;
    juce::PathStrokeType iconStroke { 1.2f };
};

/** A box open on its left with an arrow entering through the gap. */
class SideChainButton_LAF : public TolTooggleButton_LAF
{
public:
    void setGeometry (float w, float h, float* newScale) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    juce::Path iconPath, arrowPath;
    float strokeThickness = 1.2f;
};

/** A loudspeaker with two sound-wave arcs. */
class AuditionButton_LAF : public TolTooggleButton_LAF
{
public:
    void setGeometry (float w, float h, float* newScale) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    juce::PathStrokeType iconStroke { 1.0f };
    juce::Path iconPath, innerWavePath, outerWavePath;
};

/** The power symbol on a square body inside `powerArea`; the rest stays unpainted. */
class BYPASS_Button_LAF : public TolTooggleButton_LAF
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    juce::Rectangle<float> powerArea;
};

/** Draws nothing: the look-ahead button lies invisibly over its switch. */
class FILTER_Button_LAF : public TolTooggleButton_LAF
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override {}
};
} // namespace tolwisp
