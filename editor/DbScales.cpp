// The dB scales drawn around the faders and meters (the IN/OUT scale, the meter
// scale numbers and ticks) and the threshold marker across the input bars.

#include "DbScales.h"

namespace tolwisp
{
// Draws the fixed fader scale, the zoomable meter scale and the threshold line. The fader scale
// paints from sizes that setGeometry prepares. The meter scales hold pointers to a range, offset
// and label step they do not own and read them while painting, through walkMeterScale, so a zoom
// shows at the next repaint. The threshold line is instead worked out in setThresholdDb and must
// be set again when the range or the width changes.
void Volume_Ruler::setGeometry (float newScale, float newTrackLength)
{
    const auto s = newScale;
    scale = s;
    trackTop = 10.0f * s;
    trackLength = newTrackLength;
    tickStep = newTrackLength / 48.0f;
    longTickStart = 35.0f * s - 6.0f * s;
    tickEnd = 35.0f * s;
    labelBoxWidth = 35.0f * s - 14.0f * s;
    labelBoxHeight = 16.0f * s;
    // Gives 2 at scale 1: the 16 high number box then has its centre at 10, level with trackTop
    // and so with its tick.
    labelOffset = (20.0f * s - 16.0f * s) * 0.5f;
}

void Volume_Ruler::paint (juce::Graphics& g)
{
    const auto s = scale;
    g.setColour (textColour);
    g.setFont (widgetFont().withHeight (11.0f * s));

    // Here i counts dB down from +24, with a tick every 2 dB and a long one every 4 dB, where the
    // numbers stand.
    for (int i = 0; i <= 48; i += 2)
    {
        const auto y = (float) i * tickStep + trackTop;
        if (i % 4 == 0)
        {
            g.drawLine (longTickStart, y, tickEnd, y, s);
            g.drawLine (0.0f, y, 6.0f * s, y, s);
        }
        else
        {
            g.drawLine (longTickStart + 2.0f * s, y, tickEnd, y, s);
            g.drawLine (0.0f, y, 3.0f * s, y, s);
        }
    }

    for (int k = 0; k <= 12; ++k)
        g.drawText (juce::String (24 - 4 * k),
                    (int) (7.0f * s), (int) (trackLength * (float) k / 12.0f + labelOffset),
                    (int) labelBoxWidth, (int) labelBoxHeight, juce::Justification::centred, true);
}

//==============================================================================
GraphWindow::GraphWindow (float* r, float* step, float* o) : range (r), labelStep (step), offset (o) {}

void GraphWindow::setGeometry (float newScaleBottom, float newScale, float newScaleHeight, float newBoxSize)
{
    scaleBottom = newScaleBottom;
    scale = newScale;
    scaleHeight = newScaleHeight;
    boxSize = newBoxSize;
}

void GraphWindow::paint (juce::Graphics& g)
{
    g.setColour (textColour);
    g.setFont (widgetFont().withHeight (10.0f * scale));

    const auto b = boxSize;
    const auto h = scaleHeight;
    walkMeterScale (range, offset, labelStep, [&] (float d, const juce::String& text) {
        // The range is negative, so the quotient runs from 1 at d = 0 to 0 at the lower end. With
        // range -48, height 275 and box 20, d = -12 gives 10 + 275 - 206.25, rounded up to 79.
        const auto y = std::ceil (b / 2.0f + h - (*range - d) / *range * h);
        // The extra 2 * scale admits the lowest number: at the default sizes it lands at 285, and
        // the limit is 287.
        if (y >= b - b / 2.0f && y < scaleBottom - b / 2.0f + 2.0f * scale)
            g.drawText (text, (int) ((float) getWidth() - b), (int) y, (int) b, (int) b,
                        juce::Justification::centred, true);
    });
}

GraphHandles::GraphHandles (GraphWindow& window)
{
    addAndMakeVisible (window);
}

//==============================================================================
SideGR_Ruler::SideGR_Ruler (float* r, float* o, float* step) : range (r), offset (o), labelStep (step) {}

void SideGR_Ruler::resized()
{
    // Reads the scale, so the scale must be set before the bounds; JUCE calls resized only when
    // the size really changes.
    scaleHeight = 275.0f * scale;
    sharedScaleHeight.store (scaleHeight);
    boxSize = 20.0f * scale;
    halfBox = 10.0f * scale;
}

void SideGR_Ruler::paint (juce::Graphics& g)
{
    const auto s = scale;
    g.setColour (textColour);
    g.setFont (widgetFont().withHeight (10.0f * s));

    walkMeterScale (range, offset, labelStep, [&] (float d, const juce::String& text) {
        const auto y = scaleHeight - (*range - d) / *range * scaleHeight;
        // Leaves only this value out; the walk goes on. A negative offset starts the walk above 0
        // dB, where y is negative.
        if (y < 0.0f)
            return;
        g.drawText (text, 0, (int) y, (int) boxSize, (int) boxSize, juce::Justification::right, true);
        g.drawLine (25.0f * s, y + halfBox, 28.0f * s, y + halfBox, s);
    });
}

//==============================================================================
MeterTickRuler::MeterTickRuler (float* r, float* o, float* step) : range (r), offset (o), labelStep (step) {}

void MeterTickRuler::paint (juce::Graphics& g)
{
    const auto s = scale;
    const auto length = tickLength.load();
    g.setColour (juce::Colour (palette::tickGrey));

    walkMeterScale (range, offset, labelStep, [&] (float d, const juce::String&) {
        // Measured up from the lower end, so the top tick is at 0 only while the tick length
        // equals 275 * s.
        const auto y = 275.0f * s - (*range - d) / *range * length;
        g.drawLine (0.0f, y, (float) getWidth(), y, s);
    });
}

//==============================================================================
ThresholdMonitorThumb::ThresholdMonitorThumb (float* r, float* o) : range (r), offset (o) {}

void ThresholdMonitorThumb::setThresholdDb (float thresholdDb)
{
    threshold = thresholdDb;
    // With offset 0, range -48 and the default height, a threshold of -12 gives 69.25 + 1 = 70.25.
    const auto y = (thresholdDb - *offset) * markerHeight / *range + topOffset;

    // A zero range (never set by the zoom) would put the line nowhere; keep the last one.
    if (std::isfinite (y))
        markerLine = { 0.0f, y, (float) getWidth(), y };
}

void ThresholdMonitorThumb::paint (juce::Graphics& g)
{
    auto colour = juce::Colour (palette::accent);
    if (! active.load())
        colour = colour.withAlpha ((juce::uint8) 0x66);
    g.setColour (colour);
    g.drawLine (markerLine, 2.0f * baseHalfWidth);
}
} // namespace tolwisp
