#pragma once

// The labels around the controls: end labels, name labels and peak readouts.

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tolwisp
{
class MySlider;

/** An end label of a slider: a click sets the owner slider to the stored value. */
class SliderValueLabel : public juce::Label
{
public:
    SliderValueLabel() = default;
    ~SliderValueLabel() override = default;

    void mouseDown (const juce::MouseEvent&) override;

    void setValue (const double& v) noexcept
    {
        value = v;
        armed = true;
    }

    bool armed = false;
    double value = 0.0;
    MySlider* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderValueLabel)
};

/** A slider's name label; when linked to a toggle button a click on it flips the
    button, with a pressed look while the mouse button is down over it. */
class SliderDescLabel : public juce::Label
{
public:
    SliderDescLabel() = default;
    ~SliderDescLabel() override = default;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void setLinkedButton (juce::Button* b);

    juce::Colour baseColour { 0x00000000 };
    bool pointerOver = false;
    juce::Button* linkedButton = nullptr;
    bool clickable = false;
    bool lastToggleState = false;

private:
    void showColour (juce::Colour c) { setColour (juce::Label::textColourId, c); }
    juce::Colour pressedColour() const { return baseColour.withAlpha ((juce::uint8) 0xF2); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderDescLabel)
};

/** Draws a peak readout: dark ground, the label's text centred in its whole area. */
class LevelLabelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** A peak readout of the meter panel; a click resets the held peak. */
class LevelLabel : public juce::Label
{
public:
    explicit LevelLabel (const float& resetTo);
    ~LevelLabel() override;

    void mouseDown (const juce::MouseEvent&) override;

    std::atomic<float> heldValue;
    std::atomic<bool> clipped { false };
    float resetValue;
    bool powerOn = true;

private:
    LevelLabelLookAndFeel look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelLabel)
};
} // namespace tolwisp
