// The meter panel driven by a real processor's mailboxes: layout, the timer tick,
// bar ballistics, peak readouts and the timer stopping once processing is off.

#include "EngineTestSupport.h"
#include "MeterTestSupport.h"

#include "Meters.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
/** The meters as the editor builds them on a prepared processor, laid out at scale s. */
class MeterPanel : public EngineTest
{
protected:
    // The monitors are handed the processor's own mailboxes and the addresses of its range,
    // offset, label step and channel count, so a test steers the meters by writing into the
    // processor. That processor belongs to the base class and is therefore built before this
    // member.
    AllMonitors meters { processor.meters.meterInputPeaks, processor.meters.meterOutputPeaks,
                         processor.meters.meterGainMins, &processor.graphRangeDb, &processor.graphOffsetDb,
                         &processor.graphLabelStepDb, &processor.meterChannelCount };
    // Refers into `meters`, so it has to stay declared after it.
    GainMonitors& panel = meters.panel;

    void SetUp() override
    {
        EngineTest::SetUp();
        // A threshold of -30 lies far below the -6 and -12 dB that playLoud() sends, so those
        // blocks give a clear gain reduction to measure.
        setParameter (processor, THRESHOLD_ID, -30.0f);
        makeInstant();
        settle();
        processor.editorOpen = true;
        // Comes after settling because laying out refills the mailboxes with their empty values; a
        // test then starts without peaks left over from the settling.
        layout (1.0f, 2, -48.0f);
        panel.resetMonitorLabels();
    }

    // Lays the panel out as at window scale s. The channel count and range go into the processor
    // first, as the meters read them through the pointers they were built with. Can be called
    // again within a test to change scale or channels.
    void layout (float s, int channels, float range)
    {
        processor.meterChannelCount = channels;
        processor.graphRangeDb = range;
        processor.graphLabelStepDb = 6.0f;
        float x = 522.0f * s, y = 50.0f * s + 25.0f * s, w = 148.0f * s, h = 277.0f * s, scale = s;
        panel.layoutGainMonitors (&x, &y, &w, &h, &scale);
        panel.updateLevelGradient();
        // The decay is a share of the range per tick, not a dB value: at -48 it is (-0.0816 +
        // 0.143) / 2 = 0.0307, which times 48 gives about 1.47 dB. Only the level bars get one;
        // the gain-reduction bars have no fall to set.
        for (auto* bar : { &panel.inputBars[0], &panel.inputBars[1], &panel.outputBars[0], &panel.outputBars[1] })
            bar->decayPerTick.store ((range * 0.0017f + 0.143f) * 0.5f);
    }

    /** Loud enough to compress at the default threshold: -6 dB left, -12 dB right. */
    void playLoud (int blocks = 4)
    {
        run ({ alternating (dB (-6.0f), blocks * blockSize), alternating (dB (-12.0f), blocks * blockSize) });
    }

    // A level in dB rounded to one decimal: 200 * log10 is ten times the dB value, so 0.5012 gives
    // -60 after rounding and -6.0 after the division. The level must be above 0.
    static float toTenth (float level) { return std::round (200.0f * std::log10 (level)) / 10.0f; }

    // The moving end of a level bar for a level, at range r.
    static int levelPixel (const GR_MonitorGraph& bar, float level, float r)
    {
        // The range is negative, so p is 1 at 0 dB and 0 at the bottom of the range. For -6 dB at
        // -48: p = 42 / 48 = 0.875, and with a bottom of 276 and a length of 275 the end is at
        // 35.375, pixel 35. The limits also absorb a level of 0 (p = 0).
        const auto p = juce::jlimit (0.0f, 1.0f, (r - 20.0f * std::log10 (level)) / r);
        return (int) std::round (bar.barBottom - p * bar.barLength);
    }
};
} // namespace

TEST_F (MeterPanel, LayoutPlacesBarsRulersHeadersAndTheToggle)
{
    // The panel starts 19 px below the y of 75 it was given. Component bounds here count from the
    // same origin as the 522 passed in, while bar positions and track lines count from the panel's
    // own corner.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (522, 94, 148, 277));
    // With two channels the columns are 15 px apart. The four level bars start from the left edge;
    // the gain bars are set against the right one: 148 - 22.5 = 125.5 and 148 - 7.5 = 140.5.
    const float centres[] = { 7.5f, 22.5f, 37.5f, 52.5f, 125.5f, 140.5f };
    const GR_MonitorGraph* bars[] = { &panel.inputBars[0], &panel.inputBars[1], &panel.outputBars[0],
                                      &panel.outputBars[1], &panel.gainReductionBars[0], &panel.gainReductionBars[1] };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ (bars[i]->barX, centres[i]) << "bar " << i;
        EXPECT_FLOAT_EQ (bars[i]->barThickness, 13.0f);
        EXPECT_FLOAT_EQ (bars[i]->barBottom, 276.0f);
    }
    // The direction of a track line matters: a level bar's line starts at the bottom where the bar
    // rests, a gain-reduction bar's at the top where it hangs.
    EXPECT_EQ (panel.inputBars[0].trackLine, juce::Line<float> (7.5f, 276.0f, 7.5f, 1.0f));
    EXPECT_EQ (panel.gainReductionBars[1].trackLine, juce::Line<float> (140.5f, 1.0f, 140.5f, 276.0f));
    EXPECT_EQ (panel.monitorSourceToggle.getBounds(), juce::Rectangle<int> (522, 380, 30, 16));
    EXPECT_EQ (panel.inHeader.getBounds(), juce::Rectangle<int> (522, 61, 30, 14));
    EXPECT_EQ (panel.outHeader.getBounds(), juce::Rectangle<int> (552, 61, 30, 14));
    EXPECT_EQ (panel.gainReductionHeader.getBounds(), juce::Rectangle<int> (610, 61, 90, 14));
    EXPECT_EQ (panel.levelTicks.getBounds(), juce::Rectangle<int> (522, 95, 60, 275));
    EXPECT_EQ (panel.gainReductionTicks.getBounds(), juce::Rectangle<int> (640, 95, 30, 275));
    EXPECT_FLOAT_EQ (panel.levelTicks.tickLength.load(), 275.0f);

    // Laying out puts the "empty" values into the mailboxes.
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (processor.meters.meterInputPeaks[ch].load(), 0.0f);
        EXPECT_EQ (processor.meters.meterGainMins[ch].load(), 1.0f);
    }

    // One channel: pitch 30, same headers.
    layout (1.0f, 1, -48.0f);
    // One bar now takes the 30 px that two shared, so its centre is at 15 and the gain bar's at
    // 148 - 15 = 133. That is why the headers need not move.
    EXPECT_FLOAT_EQ (panel.inputBars[0].barX, 15.0f);
    EXPECT_FLOAT_EQ (panel.outputBars[0].barX, 45.0f);
    EXPECT_FLOAT_EQ (panel.gainReductionBars[0].barX, 133.0f);
    EXPECT_EQ (panel.outHeader.getBounds(), juce::Rectangle<int> (552, 61, 30, 14));
    EXPECT_EQ (panel.gainReductionHeader.getBounds(), juce::Rectangle<int> (610, 61, 90, 14));

    // No input bus: nothing to meter, nothing breaks.
    layout (1.0f, 0, -48.0f);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (522, 94, 148, 277));
    meters.timerCallback();
    snapshotOf (panel);
}

TEST_F (MeterPanel, TickReadsResetsAndRaisesTheReadouts)
{
    playLoud();
    // Copies are taken before the tick, because the tick swaps the mailbox contents for sentinels
    // and the measured values could not be compared afterwards.
    float in[2], out[2], gain[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        in[ch] = processor.meters.meterInputPeaks[ch].load();
        out[ch] = processor.meters.meterOutputPeaks[ch].load();
        gain[ch] = processor.meters.meterGainMins[ch].load();
    }
    ASSERT_NEAR (toDb (in[0]), -6.0f, 0.01f);
    ASSERT_LT (gain[0], 0.9f) << "the default curve compresses -6 dB";

    meters.timerCallback();

    for (int ch = 0; ch < 2; ++ch)
    {
        // The sentinels lie just outside what a measurement gives: a peak is at least 0 and a gain
        // without boost at most 1. So "nothing new since the last tick" stays distinct from
        // measured silence (0) and from no reduction (1).
        EXPECT_EQ (processor.meters.meterInputPeaks[ch].load(), -0.001f);
        EXPECT_EQ (processor.meters.meterOutputPeaks[ch].load(), -0.001f);
        EXPECT_EQ (processor.meters.meterGainMins[ch].load(), 1.001f);
        EXPECT_EQ (panel.inputBars[ch].endPixel, levelPixel (panel.inputBars[ch], in[ch], -48.0f));
        EXPECT_EQ (panel.outputBars[ch].endPixel, levelPixel (panel.outputBars[ch], out[ch], -48.0f));
        // Gain-reduction bars hang from the top: a gain of g dB reaches g / range of the way down.
        const auto grDown = (int) std::round (1.0f + 275.0f - (-48.0f - toDb (gain[ch])) / -48.0f * 275.0f);
        // Worked example for the formula: a gain of -12 dB at range -48 gives 276 - 0.75 * 275 =
        // 69.75, pixel 70, a quarter of the way down from the top at 1.
        EXPECT_EQ (panel.gainReductionBars[ch].endPixel, grDown);
        EXPECT_EQ (panel.gainReductionBars[ch].valueLine().getEndY(), (float) grDown);
    }

    // One readout per kind: the highest peak of both channels, the deepest reduction.
    EXPECT_EQ (panel.inputPeakLabel.getText(), juce::String ((double) toTenth (std::max (in[0], in[1])), 1, false));
    EXPECT_EQ (panel.inputPeakLabel.getText(), "-6.0");
    EXPECT_EQ (panel.outputPeakLabel.getText(), juce::String ((double) toTenth (std::max (out[0], out[1])), 1, false));
    EXPECT_EQ (panel.gainReductionPeakLabel.getText(),
               juce::String ((double) toTenth (std::min (gain[0], gain[1])), 1, false));
    EXPECT_FALSE (panel.inputPeakLabel.clipped.load());

    // A quieter tick leaves the readouts where they are.
    run ({ alternating (dB (-30.0f), blockSize), alternating (dB (-30.0f), blockSize) });
    // Read after the quiet blocks but before the tick, so the comparison below shows that the tick
    // itself leaves the text alone.
    const auto held = panel.gainReductionPeakLabel.getText();
    meters.timerCallback();
    EXPECT_EQ (panel.inputPeakLabel.getText(), "-6.0");
    EXPECT_EQ (panel.gainReductionPeakLabel.getText(), held);
}

TEST_F (MeterPanel, LevelBarsFallByTheirShareOfTheRangeAndGainBarsHold)
{
    playLoud();
    meters.timerCallback();
    const auto grPixel = panel.gainReductionBars[0].endPixel;

    // No blocks processed: the mailboxes stay at their sentinels.
    const auto perTick = (-48.0f * 0.0017f + 0.143f) * 0.5f * 48.0f;
    EXPECT_NEAR (perTick, 1.47f, 0.01f);
    // One step below -6 already: a tick draws the bar at the held level and then lowers that level
    // for the next one. The bar therefore still shows -6 dB while heldLevel is at about -7.47.
    float expectedDb = -6.0f - perTick;
    int ticks = 1;
    // Counting starts at 1 for the tick above, and the limit of 60 ends the loop if a bar never
    // comes to rest. Tick n draws -6 - (n - 1) * 1.474 dB: tick 29 is at -47.3, still a few pixels
    // up, and tick 30 at -48.7, below the range.
    for (; ticks < 60 && panel.inputBars[0].endPixel < panel.inputBars[0].restPixel(); ++ticks)
    {
        EXPECT_NEAR (toDb (panel.inputBars[0].heldLevel), expectedDb, 0.02f) << "tick " << ticks;
        meters.timerCallback();
        EXPECT_EQ (panel.inputBars[0].endPixel, levelPixel (panel.inputBars[0], dB (expectedDb), -48.0f));
        expectedDb -= perTick;
    }
    EXPECT_EQ (ticks, 30) << "-6 dB down to -48 dB at 1.47 dB a tick";
    EXPECT_EQ (panel.inputBars[0].endPixel, 276) << "the bar reaches the bottom";
    EXPECT_EQ (panel.gainReductionBars[0].endPixel, grPixel) << "no new measurement, no move";
    EXPECT_EQ (panel.inputPeakLabel.getText(), "-6.0") << "the readout holds its peak";
}

TEST_F (MeterPanel, InfiniteSampleFillsTheBarShowsInfAndThenFallsFromZero)
{
    // Written straight into the mailbox, so the tick meets an infinite peak without any audio
    // being processed.
    processor.meters.meterInputPeaks[0] = std::numeric_limits<float>::infinity();
    meters.timerCallback();

    EXPECT_EQ (panel.inputBars[0].endPixel, 1) << "a full bar";
    EXPECT_EQ (panel.inputPeakLabel.getText(), "INF");
    EXPECT_TRUE (panel.inputPeakLabel.clipped.load());
    EXPECT_EQ (panel.inputPeakLabel.findColour (juce::Label::textColourId).getARGB(), palette::accent);
    // The fall starts from 0 dB, not from the infinite value: infinity minus a step is still
    // infinity, and the bar would stay full for good.
    EXPECT_NEAR (toDb (panel.inputBars[0].heldLevel), -1.47f, 0.01f);
}

TEST_F (MeterPanel, ReadoutTexts)
{
    struct Case
    {
        float held;
        const char* text;
        bool clips;
    };
    // The edges of the level readout: 0.0 is not yet clipping but 0.1 is, the decimal goes at 100,
    // whole numbers are rounded (179.9 gives "180"), and from 180 on the text is a word.
    for (const auto& c : { Case { -3.44f, "-3.4", false }, Case { 0.0f, "0.0", false }, Case { 0.1f, "0.1", true },
                           Case { 99.94f, "99.9", true }, Case { 100.0f, "100", true }, Case { 120.3f, "120", true },
                           Case { 179.9f, "180", true }, Case { 180.0f, "INF", true } })
    {
        LevelLabel label (-100.0f);
        // Starts from the normal colour, so the check below sees both the change to the accent
        // colour on clipping and its absence otherwise.
        label.setColour (juce::Label::textColourId, juce::Colour (palette::light));
        label.heldValue = c.held;
        panel.updateLevelPeakLabel (label);
        EXPECT_EQ (label.getText(), c.text) << c.held;
        EXPECT_EQ (label.clipped.load(), c.clips) << c.held;
        EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), c.clips ? palette::accent : palette::light);
    }

    // Unlike the level readout, whole numbers are cut here, not rounded: -123.7 gives "-123".
    // -99.96 is still above -100 and keeps its decimal, which rounds it to "-100.0".
    for (const auto& c : { Case { -3.24f, "-3.2", false }, Case { -40.0f, "-40.0", false }, Case { -99.96f, "-100.0", false },
                           Case { -100.0f, "-100", false }, Case { -123.7f, "-123", false }, Case { -180.0f, "-inf", false } })
    {
        LevelLabel label (0.0f);
        label.heldValue = c.held;
        panel.updateGainReductionLabel (label);
        EXPECT_EQ (label.getText(), c.text) << c.held;
    }

    // A gain of 0 reads as the floor: -186.6 dB, shown as "-inf"; a gain of 0.01 as -40.0.
    processor.meters.meterGainMins[0] = 0.0f;
    meters.timerCallback();
    EXPECT_EQ (panel.gainReductionPeakLabel.getText(), "-inf");
    EXPECT_EQ (panel.gainReductionBars[0].endPixel, 276) << "no gain: a full bar";
}

TEST_F (MeterPanel, TimerStopsOnceTheBarsRestWhileOffAndRestartsWhenOn)
{
    // At 1.2 the empty bar ends at the pixel 331, above the bottom edge of 331.2.
    for (float s : { 1.0f, 1.2f, 2.0f })
    {
        layout (s, 2, -48.0f);
        meters.followProcessing (true);
        ASSERT_TRUE (meters.isTimerRunning());
        playLoud();
        meters.timerCallback();
        // Compared with restPixel() and not with barBottom, because at a fractional scale the
        // bottom edge is no whole pixel and an equality with it would not hold.
        ASSERT_LT (panel.inputBars[0].endPixel, panel.inputBars[0].restPixel());

        // Processing off: the processor feeds the meters silence.
        setParameter (processor, ON_OFF_ID, 0.0f);
        // Does not stop the timer at once; it goes on until the bars have come to rest. The loop
        // calls the ticks by hand, each after a new block, and gives up after 100 if the timer
        // never stops.
        meters.followProcessing (false);
        int ticks = 0;
        while (meters.isTimerRunning() && ticks < 100)
        {
            run ({ alternating (dB (-6.0f), blockSize), alternating (dB (-12.0f), blockSize) });
            meters.timerCallback();
            ++ticks;
        }
        EXPECT_FALSE (meters.isTimerRunning()) << "scale " << s;
        // The fall from -6 to -48 dB takes about 29 ticks at 1.47 dB each, so a count above 20
        // rules out a timer that stops while the bars are still visibly falling.
        EXPECT_GT (ticks, 20) << "not before the bars have fallen, scale " << s;
        EXPECT_EQ (panel.inputBars[0].endPixel, panel.inputBars[0].restPixel());

        setParameter (processor, ON_OFF_ID, 1.0f);
        meters.followProcessing (true);
        EXPECT_TRUE (meters.isTimerRunning());
        EXPECT_FALSE (meters.stopWhenSettled.load());
    }
    // The last pass leaves the timer running; it is stopped here so that no tick comes while the
    // fixture is being taken down.
    meters.stopTimer();
}

TEST_F (MeterPanel, PaintsTracksGradientBarsAndHangingGainBars)
{
    for (float s : { 1.0f, 2.0f })
    {
        layout (s, 2, -48.0f);
        playLoud();
        meters.timerCallback();

        const auto image = snapshotOf (panel);
        writeToGallery (image, "meter-panel-x" + juce::String ((int) s));

        const auto& in = panel.inputBars[0];
        const auto x = (int) in.barX;
        // The expected colour of an unlit track: the bar's colour at alpha 0x66, which is 102 /
        // 255 or 40 %, laid over the dark background.
        const auto dimTrack = [] (juce::uint32 colour) {
            return juce::Colour (palette::dark).overlaidWith (juce::Colour (colour).withAlpha ((juce::uint8) 0x66)).getARGB();
        };
        EXPECT_TRUE (sameColour (image.getPixelAt (x, in.endPixel - 3), dimTrack (palette::meterGreen))) << "the track above the bar";
        // Pixels count downwards, so the lit part of a level bar lies below endPixel and the dim
        // track above it; for the gain-reduction bar it is the other way round.
        const auto low = image.getPixelAt (x, in.endPixel + 8 * (int) s);
        EXPECT_GT (low.getGreen(), low.getBlue() + 40) << "the value part shows the gradient";

        const auto& gr = panel.gainReductionBars[0];
        EXPECT_TRUE (sameColour (image.getPixelAt ((int) gr.barX, (gr.endPixel + (int) gr.anchorY) / 2), palette::accent))
            << "the gain-reduction bar hangs from the top";
        EXPECT_TRUE (sameColour (image.getPixelAt ((int) gr.barX, gr.endPixel + 4 * (int) s), dimTrack (palette::accent)))
            << "the dim track below it";
        // x = 90 * s lies between the level columns, which end at 60 * s, and the gain-reduction
        // columns, which start at 118 * s.
        EXPECT_TRUE (sameColour (image.getPixelAt ((int) (60.0f * s + 30.0f * s), 100), palette::dark))
            << "the gap between the columns";
    }
}
