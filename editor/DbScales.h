#pragma once

// The dB scales drawn around the faders and meters (the IN/OUT scale, the meter
// scale numbers and ticks) and the threshold marker across the input bars.

#include "Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tolwisp
{
/** Walks the meter scale from the top: d starts at -offset and goes down by the
    label step while it stays within the range. Range, offset and step are read
    anew for every value, as the zoom may change them between paints. The
    visitor gets d and the number text (the integer nearest to offset + d). */
template <typename Visitor>
void walkMeterScale (const float* range, const float* offset, const float* step, Visitor&& visit)
{
    for (float d = -*offset; d >= *offset + *range; d -= *step)
    {
        visit (d, juce::String ((int) std::round (*offset + d)));

        // A step that does not go down would never end the walk.
        if (! (*step > 0.0f))
            return;
    }
}

/** The fixed +24..-24 dB scale between the IN and OUT faders. */
class Volume_Ruler : public juce::Component
{
public:
    Volume_Ruler() = default;

    void paint (juce::Graphics&) override;

    /** Derives every drawing size from the scale and the track length the layout hands over. */
    void setGeometry (float newScale, float newTrackLength);

    juce::Colour textColour { palette::light };
    float scale = 1.0f;
    float trackTop = 10.0f;
    float trackLength = 0.0f;
    float tickStep = 0.0f;
    float longTickStart = 29.0f;
    float tickEnd = 35.0f;
    float labelBoxWidth = 21.0f;
    float labelBoxHeight = 16.0f;
    float labelOffset = 2.0f;
};

/** The numbers of the meter scale, left of the meter panel. Clicks pass through it. */
class GraphWindow : public juce::Component
{
public:
    GraphWindow (float* range, float* labelStep, float* offset);

    void paint (juce::Graphics&) override;
    bool hitTest (int, int) override { return false; }

    /** Sizes at the current scale: the scale's lower end, the scale, its height and the number box. */
    void setGeometry (float newScaleBottom, float newScale, float newScaleHeight, float newBoxSize);

    juce::Colour textColour { palette::light };
    float* range;
    float* labelStep;
    float* offset;
    float scale = 1.0f;
    float scaleHeight = 275.0f;
    float boxSize = 20.0f;
    float scaleBottom = 295.0f;
};

/** A transparent holder of the scale numbers. */
class GraphHandles : public juce::Component
{
public:
    explicit GraphHandles (GraphWindow& window);
};

/** Numbers and short ticks of the meter scale, between the output and gain-reduction bars. */
class SideGR_Ruler : public juce::Component
{
public:
    SideGR_Ruler (float* range, float* offset, float* labelStep);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Colour textColour { palette::light };
    float* range;
    float* offset;
    float* labelStep;
    float scale = 1.0f;
    float scaleHeight = 275.0f;
    std::atomic<float> sharedScaleHeight { 275.0f };
    float boxSize = 20.0f;
    float halfBox = 10.0f;
};

/** Tick lines across a group of meter bars, one per scale value. */
class MeterTickRuler : public juce::Component
{
public:
    MeterTickRuler (float* range, float* offset, float* labelStep);

    void paint (juce::Graphics&) override;

    float* range;
    float* offset;
    float* labelStep;
    float scale = 1.0f;
    std::atomic<float> tickLength { 275.0f };
};

/** Ticks across the input and output bars. */
class GainMonitor_Ruler : public MeterTickRuler
{
public:
    using MeterTickRuler::MeterTickRuler;
};

/** Ticks across the gain-reduction bars. */
class GR_Monitor_Ruler : public MeterTickRuler
{
public:
    using MeterTickRuler::MeterTickRuler;
};

/** A horizontal line across the input bars at the threshold's place on the meter scale. */
class ThresholdMonitorThumb : public juce::Component
{
public:
    ThresholdMonitorThumb (float* range, float* offset);

    void paint (juce::Graphics&) override;

    /** Stores the threshold and moves the line; the next repaint of the meters shows it. */
    void setThresholdDb (float thresholdDb);

    std::atomic<bool> active { true };
    float threshold = 0.0f;
    float* range;
    float* offset;
    juce::Line<float> markerLine;
    float markerHeight = 277.0f;
    float topOffset = 1.0f;
    float baseHalfWidth = 1.0f;
    float lineWidth = 2.0f;
};
} // namespace tolwisp
