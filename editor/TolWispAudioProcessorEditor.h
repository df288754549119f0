/*
 * Ties the plug-in window to its processor: one class is the JUCE editor and also the listener for
 * sliders and buttons, so control changes arrive in two callbacks that get the sender as a
 * pointer. Layout methods work in float coordinates and receive the control to place by reference.
 * Set-up is separate and binds buttons to parameters through attachments that the caller owns. The
 * link members are plain pointers to values that may change outside the editor, while the AtOpen
 * members are the editor's own copies.
 */
#pragma once

// The editor window: its children (all held by CompGraph), its size rules and
// its reactions to the controls. Its layout lives in EditorLayout.cpp, its
// control set-up in EditorSetUp.cpp, the resize corner in TolCorner.

#include "CompGraph.h"
#include "Logos.h"
#include "PresetComboBox.h"
#include "TolCorner.h"
#include "TolWispAudioProcessor.h"
#include "UiScale.h"

#include <atomic>

namespace tolwisp
{
class TolWispAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Slider::Listener,
                                    public juce::Button::Listener
{
public:
    static constexpr float baseWidth = 710.0f;
    static constexpr float baseHeight = 421.0f;

    explicit TolWispAudioProcessorEditor (TolWispAudioProcessor&);
    ~TolWispAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    // The empty body stops the event here; the juce::Component default would pass it on to the
    // parent.
    void modifierKeysChanged (const juce::ModifierKeys&) override {}
    // JUCE calls this synchronously from setSize, even inside the constructor, so whatever it
    // touches must exist before the first size is set.
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    void applyPowerColours (bool on);
    void checkPresetModified (juce::Slider& control, float snapshotValue);
    void checkPresetModified (juce::Button& control, bool snapshotState);

    // Layout (EditorLayout.cpp).
    void addChildren();
    void layoutAll (float W, float H);
    void layoutHeader (float W);
    void layoutLevelSection (float x, float y, float w, float h);
    void layoutKnobSection (float x, float y, float w, float h);
    void layoutMeterScale (float x, float y, float margin);
    void layoutMeterSection (float x, float y, float w, float h);
    // Three C strings follow each other, so the compiler accepts them in a wrong order; keep name,
    // minimum, maximum.
    void placeSlider (MySlider&, juce::Slider::SliderStyle, float x, float y, float w, float h, const char* name,
                      const char* minText, const char* maxText);
    void placeToggle (MyToggle_Button&, float x, float y, float w, float h);
    void placeSwitchSlider (SwitchSlider&, float x, float y, float w, float h, const char* name);

    // Set-up (EditorSetUp.cpp).
    void setUpControls();
    void assignValueTextFunctions();
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    // The returned attachment must be destroyed before the button and the value tree it refers to.
    static std::unique_ptr<ButtonAttachment> makeFeedbackAttachment (juce::AudioProcessorValueTreeState&,
                                                                     const juce::String& id, juce::Button&);
    static std::unique_ptr<ButtonAttachment> makeOnOffAttachment (juce::AudioProcessorValueTreeState&,
                                                                  const juce::String& id, juce::Button&);

    /** The input-monitor "SC" toggle of the meter panel, or null without the meters. */
    juce::Button* inputMonitorToggle() noexcept;

    TolCorner corner;
    // Hides the base class member of the same name to give the concrete type. The processor must
    // outlive the editor. Members are built in declaration order, so graph can be initialised from
    // this reference but corner cannot.
    TolWispAudioProcessor& processor;
    CompGraph graph;
    // This pointer and the next have no default, unlike the two links further down that start as
    // null, so the constructor has to set them.
    std::atomic<int>* channelCountLink;
    std::atomic<bool>* modifiedLink;
    TOLVARK_LOGO makerLogo;
    Qor_LOGO editionLogo;
    juce::Label productLabel;
    PresetComboBox presetBar;
    float scale = 1.0f;
    int* sizeStepLink = nullptr;
    float* heightLink = nullptr;
    int sizeStepAtOpen = 2;
    float heightAtOpen = baseHeight;
    float imageScale = 1.0f;

private:
    static std::unique_ptr<ButtonAttachment> makeButtonAttachment (juce::AudioProcessorValueTreeState&,
                                                                   const juce::String& id, juce::Button&);
    void setUpSlider (MySlider&, const char* parameterID, juce::Slider::SliderStyle, float reset,
                      const juce::String& name, const juce::String& minText, double minValue,
                      const juce::String& maxText, double maxValue, bool listen);
    void setLookAheadSwitchColours (bool lookAheadOn, bool powerOn);
    void setMeterTimerForPower (bool on);
    void presetCheck (bool differs);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolWispAudioProcessorEditor)
};
} // namespace tolwisp

using tolwisp::TolWispAudioProcessorEditor;
