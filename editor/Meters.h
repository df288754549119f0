#pragma once

// The meter bars, the meter panel that lays them out with their rulers, headers
// and peak readouts, and the 40 ms meter timer that reads the meter mailboxes.

#include "DbScales.h"
#include "SliderLabels.h"
#include "ToggleButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tolwisp
{
/** The lowest level a bar shows: 2 / 2^32, about -186.6 dB. */
inline constexpr float meterFloor = 2.0f / 4294967296.0f;

/** A gain-reduction bar: hangs from the top of the scale, moves only with new measurements. */
class GR_MonitorGraph : public juce::Line<float>
{
public:
    GR_MonitorGraph (std::atomic<float>* mailboxEntry, float* range, float* offset, std::atomic<float>* peakLabelValue);
    virtual ~GR_MonitorGraph() = default;

    /** One meter tick: reads and resets the mailbox entry, moves the bar, may raise the readout. */
    virtual void update();
    /** Lays the bar out in the panel's coordinates; y is part of the call but not needed. */
    virtual void setGeometry (float* x, float* y, float* pitch, float* height, float* scale);

    juce::Line<float>& valueLine() noexcept { return *this; }

    std::atomic<float>* mailbox;
    float peakDb = 0.0f;
    float heldLevel = 1.0f;
    float barLength = 0.0f;
    float barX = 0.0f;
    float anchorY = 0.0f;
    int endPixel = 0;
    juce::Line<float> trackLine;
    float barBottom = 0.0f;
    float barThickness = 0.0f;
    float* range;
    float* offset;
    std::atomic<float>* peakLabelValue;
    std::atomic<float> pixelQuantum { 1.0f };
    bool newPeak = false;

protected:
    // Shared part of both layouts.
    void setCellGeometry (float x, float pitch, float height, float scale);
    // The y of the moving end for a bar position p (0..1) measured from `from`, in pixel quanta.
    int quantisedPixel (float from, float p) const;
};

/** An input or output level bar: rises from the bottom and falls back over the ticks. */
class MonitorGraph : public GR_MonitorGraph
{
public:
    using GR_MonitorGraph::GR_MonitorGraph;

    void update() override;
    void setGeometry (float* x, float* y, float* pitch, float* height, float* scale) override;

    /** The moving end's y when the bar is empty. */
    int restPixel() const;

    std::atomic<float> decayPerTick { 0.025f };
};

/** The meter panel: input, output and gain-reduction bars with rulers, headers and peak readouts. */
class GainMonitors : public juce::Component
{
public:
    GainMonitors (std::atomic<float>* inputPeaks, std::atomic<float>* outputPeaks, std::atomic<float>* gainMins,
                  float* range, float* offset, float* labelStep, std::atomic<int>* meterChannelCount);
    ~GainMonitors() override;

    void paint (juce::Graphics&) override;

    void layoutGainMonitors (float* x, float* y, float* w, float* h, float* s);
    void resetMonitorLabels();
    void updateLevelPeakLabel (LevelLabel& label);
    void updateGainReductionLabel (LevelLabel& label);

    /** Rebuilds the level gradient for the current range, offset, bar length and
        scale; the layout and the zoom reaction call it. */
    void updateLevelGradient();

    /** The number of metered channels, 0 to 2. */
    int meteredChannels() const noexcept;

    MonitorGraph inputBars[2];
    MonitorGraph outputBars[2];
    GR_MonitorGraph gainReductionBars[2];
    TolToggle_Button monitorSourceToggle;
    GainMonitor_Ruler levelTicks;
    GR_Monitor_Ruler gainReductionTicks;
    juce::Colour headerColour { palette::light };
    juce::Label inHeader, outHeader, gainReductionHeader;
    LevelLabel inputPeakLabel, outputPeakLabel;
    LevelLabel gainReductionPeakLabel;
    float* range;
    float* offset;
    float barThickness = 0.0f;
    float barLength = 0.0f;
    float barBottom = 0.0f;
    juce::ColourGradient levelGradient;
    std::atomic<int>* channelCount;
    float panelScale = 1.0f;
    float gradientTopOffset = 6.0f;
};

/** The 40 ms meter timer; owns the panel. */
class AllMonitors : public juce::Timer
{
public:
    AllMonitors (std::atomic<float>* inputPeaks, std::atomic<float>* outputPeaks, std::atomic<float>* gainMins,
                 float* range, float* offset, float* labelStep, std::atomic<int>* meterChannelCount);
    ~AllMonitors() override;

    void timerCallback() override;

    /** Follows processing on or off: off lets the bars settle and then stops the
        timer, on keeps it running and starts it when it had stopped. */
    void followProcessing (bool on);

    static constexpr int periodMs = 40;

    GainMonitors panel;
    std::atomic<bool> stopWhenSettled { false };
    std::atomic<int>* channelCount;
};
} // namespace tolwisp
