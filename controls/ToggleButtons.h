#pragma once

// The toggle buttons: captioned toggles, the power button and the toggles laid over switches.

#include "SwitchSliders.h"
#include "ToggleLookAndFeels.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tolwisp
{
/** A toggle with a caption label, an optional parameter attachment and a scaled layout. */
class MyToggle_Button : public juce::ToggleButton
{
public:
    MyToggle_Button();
    ~MyToggle_Button() override = default;

    /** Lays the button out at bounds already multiplied by the scale. */
    virtual void setBoundsScaled (float x, float y, float w, float h, float* scale) = 0;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
    juce::Label captionLabel;
};

/** A toggle drawn by a look it owns. */
class TolToggle_Button : public MyToggle_Button
{
public:
    /** Takes ownership of the look. */
    explicit TolToggle_Button (TolTooggleButton_LAF* look);
    ~TolToggle_Button() override;

    void setBoundsScaled (float x, float y, float w, float h, float* scale) override;

    std::unique_ptr<TolTooggleButton_LAF> ownedLookAndFeel;
};

/** The processing on/off button: takes the pointer only inside its square. */
class BYPASS_Button : public TolToggle_Button
{
public:
    BYPASS_Button();
    ~BYPASS_Button() override;

    bool hitTest (int x, int y) override;
    void setBoundsScaled (float x, float y, float w, float h, float* scale) override;

    juce::Rectangle<int> hitArea;
    float scale = 1.0f;
    BYPASS_Button_LAF powerLook;
};

/** An invisible toggle laid exactly over a switch, passing the pointer on to it;
    a click that does not move sideways flips the toggle. */
class Pretend_Button : public MyToggle_Button
{
public:
    explicit Pretend_Button (SwitchSlider* targetSlider);
    ~Pretend_Button() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void setBoundsScaled (float x, float y, float w, float h, float* scale) override;

    SwitchSlider* target;
    FILTER_Button_LAF invisibleLook;

protected:
    /** The pointer is at the press position's x. */
    static bool unmoved (const juce::MouseEvent&);
};

/** The look-ahead on/off button over the look-ahead switch. The pointer only
    works the switch; the state changes through the switch's name label. */
class LOOKAHEAD_Button : public Pretend_Button
{
public:
    using Pretend_Button::Pretend_Button;
    ~LOOKAHEAD_Button() override = default;

    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
};
} // namespace tolwisp
