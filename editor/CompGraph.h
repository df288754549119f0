#pragma once

// CompGraph: the owner of every control, meter, scale and zoom widget of the
// editor window, and the meter zoom's reaction (range, label step, texts).

#include "DbScales.h"
#include "LevelFader.h"
#include "Meters.h"
#include "RotarySliders.h"
#include "SwitchSliders.h"
#include "ToggleButtons.h"
#include "TolWispAudioProcessor.h"
#include "ZoomWidgets.h"

namespace tolwisp
{
/** Owns every control, meter, scale and zoom widget of the editor window. Not a
    component: the editor adds the members as its own children, binds and lays
    them out. Listens only to the zoom slider. */
class CompGraph : public juce::Slider::Listener
{
public:
    explicit CompGraph (TolWispAudioProcessor& p);
    ~CompGraph() override = default;

    /** The zoom reaction: a new meter range for the scales, marker, gradient and bars. */
    void sliderValueChanged (juce::Slider*) override;

    /** Text colour of the meter scales and readouts; `on` is the power state. */
    void setScaleTextColour (const juce::Colour& colour, const bool& on);

    /** The dB step of the scale numbers for a meter range. */
    static float labelStepForRange (float rangeDb) noexcept;

    /** The zoom as the whole dB number the zoom texts show (-24.3 gives "24"). */
    static juce::String zoomText (double zoomDb);

    TolWispAudioProcessor& processor;
    float* graphRange;
    float* graphLabelStep;
    float* graphOffset;

    ZoomSelector zoomSelector;
    ZoomLabel2 zoomButton;
    float zoomButtonScale = 1.0f;
    GraphWindow graphWindow;
    GraphHandles graphHandles;
    Volume_Ruler volumeRuler;
    ThresholdMonitorThumb thresholdMarker;
    LinearSlider inputFader;
    RotarySlider thresholdKnob;
    RatioSlider ratioKnob;
    RotarySlider kneeKnob;
    RotarySlider attackKnob;
    RotarySlider releaseKnob;
    RotarySlider filterKnob;
    RotarySlider styleKnob;
    RotarySlider mixKnob;
    SwitchLookAH lookAheadSwitch;
    SwitchHold lockSwitch;
    LOOKAHEAD_Button lookAheadButton;
    TolToggle_Button sideChainToggle;
    TolToggle_Button auditionToggle;
    TolToggle_Button inputRoutingToggle;
    TolToggle_Button feedbackToggle;
    BYPASS_Button bypassButton;
    LinearSlider outputFader;
    AllMonitors meters;
    SideGR_Ruler gainReductionScale;
    MasterSlider masterKnob;

    /** The slider that holds the meter zoom. */
    juce::Slider* zoomSlider() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompGraph)
};
} // namespace tolwisp
