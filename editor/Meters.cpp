// The meter bars, the meter panel that lays them out with their rulers, headers
// and peak readouts, and the 40 ms meter timer that reads the meter mailboxes.

#include "Meters.h"

#include "TolWispAudioProcessor.h"

#include <cmath>

namespace tolwisp
{
namespace
{
// Turns the linear values collected in the meter mailboxes into bar ends and peak readouts. On
// each tick AllMonitors has the bars of the metered channels swap their mailbox entry for a reset
// value, convert it to a position on the shared range and offset, and flag a new peak; the panel
// then rewrites the flagged label and is repainted. Both channels of a group write to one label
// value, so a readout shows the group's extreme. Layout has to run before the ticks mean anything,
// because it gives the bars their length and start position.
float roundedToTenth (float db)
{
    // The argument is a linear value, not decibels. 200 * log10 is ten times the dB value, so
    // rounding and dividing by 10 keeps one decimal: 0.5 gives -60.2, then -60, then -6.0.
    return std::round (200.0f * std::log10 (db)) / 10.0f;
}

// Bar position 0..1 of a linear value on the scale: 1 at 0 dB, 0 at the range.
float scaleProportion (float value, float range, float offset)
{
    // The range is a negative dB figure: with range -60 and offset 0, a level of -30 dB gives (-60
    // + 30) / -60 = 0.5. A positive offset lowers the position, as it is divided by the negative
    // range. Zero skips the logarithm, which would be minus infinity.
    const auto p = value > 0.0f ? (range - 20.0f * std::log10 (value)) / range : 0.0f;
    return juce::jlimit (0.0f, 1.0f, p + offset / range);
}
} // namespace

GR_MonitorGraph::GR_MonitorGraph (std::atomic<float>* mailboxEntry, float* r, float* o, std::atomic<float>* peakValue)
    : mailbox (mailboxEntry), range (r), offset (o), peakLabelValue (peakValue)
{
}

// Leaves a margin of one scale unit on each side of the cell and puts barX at its centre, since a
// thick line is drawn around its axis. With x 0, pitch 20, height 300 and scale 1 the bar is 18
// thick and 298 long, ends at y 299 and has its axis at x 10.
void GR_MonitorGraph::setCellGeometry (float x, float pitch, float height, float scale)
{
    barThickness = pitch - 2.0f * scale;
    barLength = height - 2.0f * scale;
    barBottom = barLength + scale;
    barX = x + scale + (pitch - 2.0f * scale) / 2.0f;
}

// Rounds to the nearest multiple of the quantum, then cuts to a whole pixel. From 299 with p 0.5,
// length 298 and quantum 1 the end lands on 150; y grows downwards, so a larger p gives a smaller
// result.
int GR_MonitorGraph::quantisedPixel (float from, float p) const
{
    auto q = pixelQuantum.load();
    // The negated test also catches NaN, so the division below gets a positive quantum.
    if (! (q > 0.0f))
        q = 1.0f;
    return (int) (std::round ((from - p * barLength) / q) * q);
}

void GR_MonitorGraph::setGeometry (float* x, float*, float* pitch, float* height, float* scale)
{
    setCellGeometry (*x, *pitch, *height, *scale);
    anchorY = *scale;
    // Both ends meet at the top, so the bar has no length until update() takes a measurement that
    // shows reduction.
    setStart ({ barX, anchorY });
    setEnd ({ barX, anchorY });
    endPixel = (int) anchorY;
    trackLine = { barX, anchorY, barX, barBottom };
    heldLevel = 1.0f;
    // Drops a measurement that was still waiting, so the newly laid out bar starts from no
    // reduction.
    mailbox->exchange (1.0f);
}

void GR_MonitorGraph::update()
{
    // Taking the entry and putting the sentinel back in one step loses nothing
    // the audio thread writes in between.
    const auto m = mailbox->exchange (MeterMailboxes::gainReset);
    // An untouched entry still holds the sentinel, which is not below the held level, so the bar
    // keeps its last length.
    if (! (heldLevel > m))
        return;

    heldLevel = m;
    // The floor keeps log10 away from zero: a gain of 0 becomes about -186.6 dB, which the readout
    // shows as "-inf".
    peakDb = roundedToTenth (std::max (meterFloor, m));
    if (peakLabelValue->load() > peakDb)
    {
        peakLabelValue->store (peakDb);
        newPeak = true;
    }

    const auto p = scaleProportion (m, *range, *offset);
    // Measured up from the bottom of the scale, so less gain puts the end lower and the hanging
    // bar grows. With length 298, bottom 299 and range -60, a gain of 0.5 gives p 0.9 and an end
    // near y 31. The limit stops quantising from pushing the end past the track.
    endPixel = std::min (quantisedPixel (anchorY + barLength, p), (int) barBottom);
    setEnd ({ barX, (float) endPixel });
    // The next tick compares with the sentinel and not with this measurement, so a weaker
    // reduction can shorten the bar again.
    heldLevel = MeterMailboxes::gainReset;
}

//==============================================================================
void MonitorGraph::setGeometry (float* x, float*, float* pitch, float* height, float* scale)
{
    setCellGeometry (*x, *pitch, *height, *scale);
    anchorY = barBottom;
    setStart ({ barX, barBottom });
    setEnd ({ barX, barBottom });
    // Needs barBottom and barLength from setCellGeometry(). Starting at the rest position makes
    // the bar count as settled.
    endPixel = restPixel();
    trackLine = { barX, barBottom, barX, barBottom - barLength };
    heldLevel = 0.0f;
    mailbox->exchange (0.0f);
}

// Uses the same rounding as the moving end, so the timer can compare the two integers directly;
// barBottom itself may have a fraction.
int MonitorGraph::restPixel() const
{
    return quantisedPixel (barBottom, 0.0f);
}

// Rises at once and falls slowly: the new peak competes with the level left over from the last
// tick, the larger one is drawn, and that one is then lowered for the next tick.
void MonitorGraph::update()
{
    const auto m = mailbox->exchange (MeterMailboxes::levelReset);
    if (m > heldLevel)
        heldLevel = m;

    // Stops the decay at the floor and rejects NaN before any logarithm is taken. The bar's end
    // stays where the previous tick put it.
    if (! (heldLevel > meterFloor))
    {
        heldLevel = 0.0f;
        return;
    }

    const auto r = *range;
    peakDb = roundedToTenth (heldLevel);
    if (peakDb > peakLabelValue->load())
    {
        peakLabelValue->store (peakDb);
        newPeak = true;
    }

    endPixel = quantisedPixel (barBottom, scaleProportion (heldLevel, r, *offset));
    setEnd ({ barX, (float) endPixel });

    // Infinity would stay infinite however much is subtracted. It has been drawn at full scale and
    // sent to the readout by now, so the fall starts from 0 dB.
    if (std::isinf (heldLevel))
        heldLevel = 1.0f;

    // Fall by a fixed share of the range per tick, measured without the offset.
    const auto fallen = (r - 20.0f * std::log10 (heldLevel)) / r - decayPerTick.load();
    // Turns the lowered position back into a linear level. With range -60 and a decay of 0.025, 0
    // dB becomes position 0.975 and then -1.5 dB, so the full range takes 40 ticks, or 1.6
    // seconds.
    heldLevel = std::pow (10.0f, (1.0f - fallen) * r / 20.0f);
}

//==============================================================================
GainMonitors::GainMonitors (std::atomic<float>* inputPeaks, std::atomic<float>* outputPeaks,
                            std::atomic<float>* gainMins, float* r, float* o, float* labelStep,
                            std::atomic<int>* meterChannelCount)
    : inputBars { MonitorGraph (&inputPeaks[0], r, o, &inputPeakLabel.heldValue),
                  MonitorGraph (&inputPeaks[1], r, o, &inputPeakLabel.heldValue) },
      outputBars { MonitorGraph (&outputPeaks[0], r, o, &outputPeakLabel.heldValue),
                   MonitorGraph (&outputPeaks[1], r, o, &outputPeakLabel.heldValue) },
      gainReductionBars { GR_MonitorGraph (&gainMins[0], r, o, &gainReductionPeakLabel.heldValue),
                          GR_MonitorGraph (&gainMins[1], r, o, &gainReductionPeakLabel.heldValue) },
      monitorSourceToggle (new SideChainButton_LAF()),
      levelTicks (r, o, labelStep),
      gainReductionTicks (r, o, labelStep),
      inputPeakLabel (-100.0f),
      outputPeakLabel (-100.0f),
      gainReductionPeakLabel (0.0f),
      range (r),
      offset (o),
      channelCount (meterChannelCount)
{
    // JUCE does not paint what lies behind an opaque component, so paint() has to cover the whole
    // area, which its first fill does.
    setOpaque (true);
    channelCount->store (1);
}

GainMonitors::~GainMonitors() = default;

// The bar arrays hold two entries, so a larger count must not reach the loops: 6 gives 2, and a
// negative count gives 0.
int GainMonitors::meteredChannels() const noexcept
{
    return juce::jlimit (0, 2, channelCount->load());
}

// Splits the width into three groups of n cells, with a gap of 58 units for the rulers before the
// gain-reduction group. With w 178, s 1 and n 2 the pitch is 20: inputs at 0 and 20, outputs at 40
// and 60, gain reduction at 138 and 158.
void GainMonitors::layoutGainMonitors (float* px, float* py, float* pw, float* ph, float* ps)
{
    const auto x = *px, y = *py, w = *pw, h = *ph, s = *ps;
    const auto n = meteredChannels();

    panelScale = s;
    gradientTopOffset = 6.0f * s;

    // Without an input bus there is nothing to meter: the bars keep no cell.
    const auto pitch = n > 0 ? (w - 58.0f * s) / (3.0f * (float) n) : 0.0f;
    barThickness = pitch - 2.0f * s;
    barLength = h - 2.0f * s;
    auto top = y + 20.0f * s;
    const auto nP = (float) n * pitch;

    auto height = h;
    auto scale = s;
    auto cellPitch = pitch;
    for (int i = 0; i < n; ++i)
    {
        // Bar positions are relative to the panel, because its own paint() draws them; the rulers,
        // headers and toggle below add x and use the same coordinates as the panel's bounds.
        auto inX = (float) i * pitch;
        auto outX = (float) (n + i) * pitch;
        auto grX = (float) (2 * n + i) * pitch + 58.0f * s;
        inputBars[i].setGeometry (&inX, &top, &cellPitch, &height, &scale);
        outputBars[i].setGeometry (&outX, &top, &cellPitch, &height, &scale);
        gainReductionBars[i].setGeometry (&grX, &top, &cellPitch, &height, &scale);
    }

    monitorSourceToggle.setBoundsScaled (x, 380.0f * s, nP, 16.0f * s, &scale);
    auto& toggleLook = *monitorSourceToggle.ownedLookAndFeel;
    toggleLook.topLeftRadius = toggleLook.topRightRadius = 2.0f * s;
    toggleLook.bottomRightRadius = toggleLook.bottomLeftRadius = 2.0f * s;

    setBounds ((int) x, (int) (y + 19.0f * s), (int) w, (int) h);

    for (MeterTickRuler* ruler : { (MeterTickRuler*) &levelTicks, (MeterTickRuler*) &gainReductionTicks })
    {
        ruler->scale = s;
        ruler->tickLength.store (h - 2.0f * s);
    }
    // The panel starts at y + 19 units and the bars one unit lower, so a ruler at y + 20 units
    // lines up with the bar tops.
    levelTicks.setBounds ((int) x, (int) top, (int) (2.0f * nP), (int) (h - 2.0f * s));
    gainReductionTicks.setBounds ((int) (x + 2.0f * nP + 58.0f * s), (int) top, (int) nP, (int) (h - 2.0f * s));

    for (auto* label : { &gainReductionPeakLabel, &inputPeakLabel, &outputPeakLabel })
        label->setFont (widgetFont().withHeight (10.0f * s));

    barBottom = s + (h - 2.0f * s);

    const auto headerFont = widgetFont().withHeight (11.0f * s);
    const auto headerY = (int) (y - 14.0f * s);
    const auto headerHeight = (int) (14.0f * s);
    inHeader.setFont (headerFont);
    outHeader.setFont (headerFont);
    gainReductionHeader.setFont (headerFont);
    inHeader.setBounds ((int) x, headerY, (int) nP, headerHeight);
    outHeader.setBounds ((int) (x + nP), headerY, (int) nP, headerHeight);
    // The caption is wider than its bars, so the excess is split between both sides: with nP 40
    // and s 1 it starts 25 to the left of them.
    gainReductionHeader.setBounds ((int) (x + 2.0f * nP + 58.0f * s - (90.0f * s - nP) / 2.0f), headerY,
                                   (int) (90.0f * s), headerHeight);

    // The gradient lies along the bars, so a new size needs a new one or a level
    // would change colour with the window.
    updateLevelGradient();
}

// Resets only the look and the text. heldValue and clipped keep their state, so restarting the
// peak hold also means resetting those.
void GainMonitors::resetMonitorLabels()
{
    const auto light = juce::Colour (palette::light);
    auto resetLabel = [light] (juce::Label& label, const char* text, juce::Colour colour) {
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, colour);
        label.setText (text, juce::dontSendNotification);
    };

    resetLabel (gainReductionPeakLabel, "0.0", light);
    resetLabel (inputPeakLabel, "-INF", light);
    resetLabel (outputPeakLabel, "-INF", light);
    resetLabel (inHeader, "IN", headerColour);
    resetLabel (outHeader, "OUT", headerColour);
    resetLabel (gainReductionHeader, "GAIN REDUCTION", headerColour);
}

// Drops the decimal from 100 dB on to keep the text short: 3.2 stays "3.2", 123.4 becomes "123",
// and 180 or more, infinity included, reads "INF".
void GainMonitors::updateLevelPeakLabel (LevelLabel& label)
{
    const auto v = label.heldValue.load();
    juce::String text;
    if (v < 100.0f)
        text = juce::String ((double) v, 1, false);
    else if (v < 180.0f)
        text = juce::String ((int) std::round (v));
    else
        text = "INF";
    label.setText (text, juce::dontSendNotification);

    // Latches the accent colour until clipped is cleared. The value is already rounded to tenths,
    // so an overshoot of 0.03 dB arrives as 0.0 and does not trip it.
    if (v > 0.0f && ! label.clipped.load())
    {
        label.clipped.store (true);
        label.setColour (juce::Label::textColourId, juce::Colour (palette::accent));
    }
}

void GainMonitors::updateGainReductionLabel (LevelLabel& label)
{
    const auto v = label.heldValue.load();
    juce::String text;
    if (v > -100.0f)
        text = juce::String ((double) v, 1, false);
    else if (v > -180.0f)
        text = juce::String ((int) v);
    else
        text = "-inf";
    label.setText (text, juce::dontSendNotification);
}

// Ties the colours to dB values by moving with the offset and stretching with the range. With
// range -60, offset 0 and scale 1, accent sits at y 6, green at 68.4 and yellow halfway between; a
// range of -30 moves green to 142.8.
void GainMonitors::updateLevelGradient()
{
    const auto r = *range, o = *offset;
    const auto L = barLength, T = gradientTopOffset;
    const auto a = -(o / r) * L;
    levelGradient = juce::ColourGradient (juce::Colour (palette::accent), 0.0f, a + T,
                                          juce::Colour (palette::meterGreen), 0.0f, a - (228.0f / (r * 0.3333333f)) * T,
                                          false);
    levelGradient.addColour (0.5, juce::Colour (palette::yellow));
}

void GainMonitors::paint (juce::Graphics& g)
{
    const auto n = meteredChannels();
    g.fillAll (juce::Colour (palette::dark));

    // The cast selects the 8-bit overload of withAlpha, where 0x66 is 40 percent, and not the
    // float one that takes 0 to 1.
    g.setColour (juce::Colour (palette::meterGreen).withAlpha ((juce::uint8) 0x66));
    for (int i = 0; i < n; ++i)
    {
        g.drawLine (inputBars[i].trackLine, barThickness);
        g.drawLine (outputBars[i].trackLine, barThickness);
    }

    g.setColour (juce::Colour (palette::accent).withAlpha ((juce::uint8) 0x66));
    for (int i = 0; i < n; ++i)
        g.drawLine (gainReductionBars[i].trackLine, barThickness);

    // The zoom fills the gradient before the first paint; until then the bars are plain green.
    if (levelGradient.getNumColours() >= 2)
        g.setGradientFill (levelGradient);
    else
        g.setColour (juce::Colour (palette::meterGreen));
    for (int i = 0; i < n; ++i)
    {
        g.drawLine (inputBars[i].valueLine(), barThickness);
        g.drawLine (outputBars[i].valueLine(), barThickness);
    }

    // Replaces the gradient fill, which would otherwise colour these bars too.
    g.setColour (juce::Colour (palette::accent));
    for (int i = 0; i < n; ++i)
        g.drawLine (gainReductionBars[i].valueLine(), barThickness);
}

//==============================================================================
AllMonitors::AllMonitors (std::atomic<float>* inputPeaks, std::atomic<float>* outputPeaks, std::atomic<float>* gainMins,
                          float* range, float* offset, float* labelStep, std::atomic<int>* meterChannelCount)
    : panel (inputPeaks, outputPeaks, gainMins, range, offset, labelStep, meterChannelCount),
      channelCount (meterChannelCount)
{
    // The panel member is constructed first and has stored 1 by now; this puts the count back to
    // 0, so nothing is metered until a real count is stored.
    channelCount->store (0);
}

AllMonitors::~AllMonitors()
{
    // The panel is destroyed before the Timer base class, so the timer has to stop while the panel
    // still exists.
    stopTimer();
}

void AllMonitors::timerCallback()
{
    for (int i = 0; i < std::min (2, channelCount->load()); ++i)
    {
        panel.inputBars[i].update();
        // Reading and clearing the flag in one go rewrites the label only on a tick with a new
        // peak.
        if (std::exchange (panel.inputBars[i].newPeak, false))
            panel.updateLevelPeakLabel (panel.inputPeakLabel);

        panel.outputBars[i].update();
        if (std::exchange (panel.outputBars[i].newPeak, false))
            panel.updateLevelPeakLabel (panel.outputPeakLabel);

        panel.gainReductionBars[i].update();
        if (std::exchange (panel.gainReductionBars[i].newPeak, false))
            panel.updateGainReductionLabel (panel.gainReductionPeakLabel);
    }

    panel.repaint();

    if (! stopWhenSettled.load())
        return;

    // Settled once no level bar stands above its empty position; the
    // gain-reduction bars keep their last length and do not count.
    for (int i = 0; i < panel.meteredChannels(); ++i)
        if (panel.inputBars[i].endPixel < panel.inputBars[i].restPixel()
            || panel.outputBars[i].endPixel < panel.outputBars[i].restPixel())
            return;

    // With no metered channels the loop above is empty, so the timer stops on the first tick after
    // processing goes off.
    stopTimer();
}

void AllMonitors::followProcessing (bool on)
{
    // Stored before the start, so that the first tick of a restarted timer does not find the old
    // request and stop again.
    stopWhenSettled.store (! on);
    if (on && ! isTimerRunning())
        startTimer (periodMs);
}
} // namespace tolwisp
