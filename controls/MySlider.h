#pragma once

// The slider base of every control: value box, name and end labels, gestures.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "SliderLabels.h"

#include <atomic>
#include <functional>
#include <memory>

namespace tolwisp
{
/** Base of every slider of the editor: its own value box, name and end labels,
    the parameter binding with its change gesture, the wheel law, fine factors,
    the drag re-anchoring on shift/alt and the scaled layout. The subclasses
    replace the framework's press, drag and release handling. */
class MySlider : public juce::Slider, public juce::Label::Listener
{
public:
    MySlider();
    ~MySlider() override;

    /** Lays the slider out at bounds already multiplied by the UI scale. */
    virtual void setBoundsScaled (float* x, float* y, float* width, float* height, int* sizeStep) = 0;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void valueChanged() override;

    void labelTextChanged (juce::Label*) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    /** Binds to the state's parameter; a null state or an unknown ID leaves the slider unbound. */
    void attachToParameter (juce::AudioProcessorValueTreeState* state, const juce::String& parameterID);
    void setFineFactor (float f) noexcept;

    /** The value the wheel moves to from v for a wheel delta d, before the fine
        factor and the one-interval minimum. */
    float wheelStep (float v, float d);

    juce::Label valueBox;
    bool valueBoxEnabled = true;
    SliderDescLabel descLabel;
    SliderValueLabel minLabel, maxLabel;
    juce::Time lastWheelTime { 0 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::RangedAudioParameter* parameter = nullptr;
    std::atomic<bool> gestureOpen { false };
    std::function<void()> beginGestureHook = [] {};
    std::function<void()> endGestureHook = [] {};
    const juce::NormalisableRange<float>* parameterRange = nullptr;
    std::atomic<float> startValue { 0.0f };
    std::atomic<float> startY { 0.0f }, lastY { 0.0f };
    std::atomic<float> startX { 0.0f }, lastX { 0.0f };
    float resetValue = 0.0f;
    float dragFineFactor = 1.0f;
    float wheelFineFactor = 1.0f;
    bool wheelFollowsDragFine = true;
    bool shiftHeld = false, altHeld = false;
    bool resetting = false;
    float uiScale = 1.0f;
    bool limitOn = false;
    float limitValue = 0.0f;

protected:
    void beginGestureOnce();
    void endGestureOnce();
    /** Continues a running drag from the current value and pointer position. */
    void reanchorDrag();
    /** Bounds of the slider's own range, or of the parameter's when one is linked. */
    float rangeStart() const;
    float rangeEnd() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySlider)
};
} // namespace tolwisp
