// What a listener would hear go wrong: fades, power transitions, the static
// curve, the feedback loop, audition, side-chain routing and odd blocks.

#include "EngineTestSupport.h"

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
/** Index of the first sample where `actual` differs from `expected`, or -1. */
int firstMismatch (const std::vector<float>& actual, const std::vector<float>& expected, int from = 0, int to = -1)
{
    // A negative `to` means up to the end of `actual`. `expected` must reach at least as far;
    // anything it holds beyond that goes unnoticed. The comparison is exact, and a NaN counts as a
    // mismatch even against another NaN.
    const int end = to < 0 ? (int) actual.size() : to;
    for (int i = from; i < end; ++i)
        if (actual[(size_t) i] != expected[(size_t) i])
            return i;
    return -1;
}

// Copies `length` samples starting at `from`. The caller keeps from + length within the signal, as
// nothing is clamped.
std::vector<float> slice (const std::vector<float>& s, int from, int length)
{
    return { s.begin() + from, s.begin() + from + length };
}

// Keeps the length: `by` zeros go in front and the last `by` samples drop out, so { 1, 2, 3 }
// delayed by 1 is { 0, 1, 2 }. `by` must lie between 0 and the length.
std::vector<float> delayed (const std::vector<float>& s, int by)
{
    std::vector<float> out (s.size(), 0.0f);
    std::copy (s.begin(), s.end() - by, out.begin() + by);
    return out;
}

// Puts the reset values back into the mailboxes, so that a later check sees just the levels posted
// since. Tests call it after settle(), whose blocks post levels too once editorOpen is set.
void resetMeters (TolWispAudioProcessor& p)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        p.meters.meterInputPeaks[ch] = MeterMailboxes::levelReset;
        p.meters.meterOutputPeaks[ch] = MeterMailboxes::levelReset;
        p.meters.meterGainMins[ch] = MeterMailboxes::gainReset;
    }
}

// A mailbox that still holds its reset value has had nothing posted. Some tests call this without
// resetMeters(), so it also relies on the mailboxes starting out with those values.
void expectMetersUntouched (const TolWispAudioProcessor& p)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (p.meters.meterInputPeaks[ch].load(), MeterMailboxes::levelReset);
        EXPECT_EQ (p.meters.meterOutputPeaks[ch].load(), MeterMailboxes::levelReset);
        EXPECT_EQ (p.meters.meterGainMins[ch].load(), MeterMailboxes::gainReset);
    }
}
} // namespace

class ProcessorAudio : public EngineTest
{
protected:
    /** Threshold -20 dB, ratio 4, hard knee, instant envelope. */
    void useWorkedCurve()
    {
        makeInstant();
        setParameter (processor, THRESHOLD_ID, -20.0f);
        // The parameter holds a position from 0 to 9.9 and not the ratio itself, hence the
        // conversion. With this curve a -10 dB level comes out at -20 + 10 / 4 = -17.5 dB, a
        // reduction of 7.5 dB that several tests below expect.
        setParameter (processor, RATIO_ID, ratioPosition (4.0f));
        setParameter (processor, KNEE_ID, 0.0f);
    }
};

TEST_F (ProcessorAudio, FirstBlockFadesInFromSilence)
{
    // The magnitude is constant, so any dip in the fade's gain shows up directly as a falling
    // output level.
    const auto x = alternating (0.1f, blockSize);
    const auto y = run ({ x, x });

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& out = y[(size_t) ch];
        // The fade takes the whole block, one step being 1 / blockSize. The first sample may carry
        // less than two steps.
        EXPECT_LT (std::abs (out[0]), 0.1f * 2.0f / (float) blockSize);
        for (int i = 1; i < blockSize; ++i)
            ASSERT_GE (std::abs (out[(size_t) i]), std::abs (out[(size_t) i - 1])) << "sample " << i;
        EXPECT_EQ (out.back(), x.back());   // below the threshold: the fade ends in the input
    }

    expectMetersUntouched (processor);   // the editor is closed
}

TEST_F (ProcessorAudio, StepAboveTheThresholdFollowsTheStaticCurveAtOnce)
{
    useWorkedCurve();
    // Lets the fade-in and the parameter ramps run out; the exact comparisons below would fail
    // while a gain is still moving.
    settle();

    const int stepAt = 300;
    const auto x = stepSignal (dB (-30.0f), dB (-10.0f), stepAt, 1000);
    const auto y = run ({ x, x })[0];

    for (int i = 0; i < stepAt; ++i)
        ASSERT_EQ (y[(size_t) i], x[(size_t) i]) << "sample " << i;
    // -10 dB is 10 dB over the threshold, and 4:1 leaves 2.5 of them: -17.5 dB. The check starts
    // at the step itself, so the detector must act on the same sample it hears, without an attack.
    for (int i = stepAt; i < 1000; ++i)
        ASSERT_NEAR (toDb (std::abs (y[(size_t) i])), -17.5f, 0.01f) << "sample " << i;
}

TEST_F (ProcessorAudio, DryOnlyMixPassesTheInputTimesMaster)
{
    useWorkedCurve();
    setParameter (processor, DRYWET_ID, 0.0f);
    setParameter (processor, MASTER_ID, -6.0f);
    processor.editorOpen = true;
    settle();
    // Comes after settling, so the minimum read below belongs to the signal under test.
    resetMeters (processor);

    const auto x = alternating (dB (-3.0f), 600);
    const auto y = run ({ x, x })[1];

    for (int i = 0; i < 600; ++i)
        ASSERT_EQ (y[(size_t) i], x[(size_t) i] * processor.masterGainOn) << "sample " << i;
    // -3 dB is 17 dB over the threshold; 4:1 takes off 12.75 dB, a gain of about 0.23.
    EXPECT_LT (processor.channelGain[1], 0.5f);                    // the detector keeps running
    EXPECT_EQ (processor.meters.meterGainMins[1].load(), 1.0f);    // but the mix applies none of it
}

TEST_F (ProcessorAudio, FeedbackDetectorHearsTheGainOfThePreviousSample)
{
    useWorkedCurve();
    setParameter (processor, OUTPUT_ID, -6.0f);
    setParameter (processor, FEEDBACK_ID, 1.0f);
    settle();

    const int stepAt = 100;
    const auto x = stepSignal (dB (-40.0f), dB (-6.0f), stepAt, 400);
    const auto y = run ({ x, x })[0];
    const float gOut = processor.outputGainOn;
    const auto& curve = processor.gainComputer;

    // Replays the loop by hand: each sample is played with the gain found from the one before, and
    // its level after the Output gain yields the next gain. The loud step leaves at -6 - 6 = -12
    // dB, 8 dB over, so the next sample gets 6 dB of reduction. That one leaves at -18 dB, 2 dB
    // over, and the sample after it gets just 1.5 dB.
    float previousGain = 1.0f;
    for (int i = 0; i < 400; ++i)
    {
        const float xi = x[(size_t) i];
        ASSERT_FLOAT_EQ (y[(size_t) i], (gOut * previousGain) * xi) << "sample " << i;
        previousGain = curve.staticGainCurve ((previousGain * std::abs (xi)) * gOut);
    }

    // The first loud sample still carries the gain of the quiet one before it.
    EXPECT_FLOAT_EQ (y[(size_t) stepAt], gOut * x[(size_t) stepAt]);
    EXPECT_LT (std::abs (y[(size_t) stepAt + 1]), std::abs (gOut * x[(size_t) stepAt + 1]));
}

TEST_F (ProcessorAudio, ThresholdMovedWhileAuditioningIsTheCurvesAfterwards)
{
    useWorkedCurve();
    settle();
    for (const bool lookAhead : { false, true })
    {
        SCOPED_TRACE (lookAhead ? "look-ahead" : "plain");
        processor.setLookAhead (lookAhead);
        // Back to the starting threshold, so the second pass also has a move from -20 to -40 dB to
        // make while auditioning.
        setParameter (processor, THRESHOLD_ID, -20.0f);
        settle (12);
        setAudition (true);
        setParameter (processor, THRESHOLD_ID, -40.0f);
        settle (12);   // the threshold ramp runs its course while auditioning
        setAudition (false);
        settle (12);

        // A steady -10 dB key over a -40 dB threshold at 4:1: 22.5 dB of gain reduction.
        const auto x = alternating (dB (-10.0f), 8 * blockSize);
        // Eight blocks outlast the look-ahead line, so the last sample is the test signal and not
        // what the line held before.
        const auto y = run ({ x, x })[0];
        ASSERT_NEAR (toDb (std::abs (y.back())), -32.5f, 0.01f);
    }
}

#if JUCE_INTEL
TEST_F (ProcessorAudio, BlocksFlushSubnormalsAndLeaveTheCallersFloatModeAsFound)
{
    settle();
    // Built before the control register is changed, so the input really holds subnormal values.
    const auto x = alternating (1.0e-40f, blockSize);   // subnormal: read as 0 inside a block
    constexpr unsigned flushFlags = 0x8040;               // FTZ | DAZ
    const unsigned saved = _mm_getcsr();

    for (const unsigned callerFlags : { 0u, flushFlags })
    {
        SCOPED_TRACE (callerFlags == 0 ? "caller keeps subnormals" : "caller flushes them");
        // Clears both flush bits before adding the caller's, so each pass starts from a known mode
        // whatever the test process itself runs with.
        const unsigned before = (saved & ~flushFlags) | callerFlags;
        _mm_setcsr (before);
        const auto y = run ({ x, x });
        const unsigned after = _mm_getcsr();
        // Restored before the outputs are compared. With the flush bits still set, a subnormal
        // output would compare equal to 0 and hide the very error this looks for.
        _mm_setcsr (saved);

        // Arithmetic sets these six bits as a side effect and they stay set, so they may differ
        // after a block; the remaining control bits must not.
        constexpr unsigned stickyExceptionFlags = 0x3f;
        EXPECT_EQ (after & ~stickyExceptionFlags, before & ~stickyExceptionFlags);
        for (const auto& channel : y)
            EXPECT_EQ (firstMismatch (channel, std::vector<float> (channel.size(), 0.0f)), -1);
    }
}
#endif

TEST_F (ProcessorAudio, AuditionPlaysTheFilteredKeyTimesTheDetectorGain)
{
    setParameter (processor, FILTER_FREQ_ID, 1000.0f);
    setParameter (processor, INPUT_ID, 6.0f);
    setParameter (processor, OUTPUT_ID, -12.0f);   // neither output nor master reach the audition
    setParameter (processor, MASTER_ID, -12.0f);
    setAudition (true);
    processor.setInputMonitorShowsKey (true);
    processor.editorOpen = true;
    settle();
    resetMeters (processor);

    const Channels x { sine (0.5f, 0.01f, 2000), sine (0.25f, 0.003f, 2000, 1.0f) };
    const auto y = run (x);

    // Input at +6 dB reaches the detector path, as the key comes from the main input here. The
    // loop below multiplies by this gain.
    ASSERT_NEAR (processor.detectorGainOn, dB (6.0f), 1.0e-6f);
    // Each channel gets its own reference filter with empty history. The first sample is compared
    // too, so settling must leave the processor's filter at rest.
    for (int ch = 0; ch < 2; ++ch)
    {
        // The designed high-pass, run in double: the float filter follows it closely.
        juce::dsp::IIR::Filter<double> reference (juce::dsp::IIR::Coefficients<double>::makeHighPass (sampleRate, 1000.0, 0.5));
        float peak = 0.0f;
        for (int i = 0; i < 2000; ++i)
        {
            const float expected = (float) reference.processSample ((double) x[(size_t) ch][(size_t) i]) * processor.detectorGainOn;
            ASSERT_NEAR (y[(size_t) ch][(size_t) i], expected, 2.0e-5f) << "channel " << ch << " sample " << i;
            peak = std::max (peak, std::abs (y[(size_t) ch][(size_t) i]));
        }

        EXPECT_EQ (processor.meters.meterInputPeaks[ch].load(), 0.0f);
        EXPECT_EQ (processor.meters.meterGainMins[ch].load(), 1.0f);
        // The peak is gathered over the whole run, so the mailbox must keep the highest level of
        // all its blocks and not that of the last one.
        EXPECT_FLOAT_EQ (processor.meters.meterOutputPeaks[ch].load(), peak);
    }
}

//==============================================================================
class ProcessorPower : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P (ProcessorPower, SwitchingOffEndsInTheDrySignalThenPassesTheInput)
{
    const int mode = GetParam();
    // Relies on the look-ahead modes being numbered from modeLookAhead upwards.
    const bool lookAhead = mode >= modeLookAhead;
    setParameter (processor, INPUT_ID, 3.0f);
    setParameter (processor, OUTPUT_ID, -2.0f);
    setParameter (processor, MASTER_ID, 1.0f);
    setParameter (processor, DRYWET_ID, 70.0f);
    setParameter (processor, FEEDBACK_ID, (mode == modeFeedback || mode == modeLookAheadFeedback) ? 1.0f : 0.0f);
    setLookAhead (lookAhead, 5.0f);
    setAudition (mode == modeAudition || mode == modeLookAheadAudition);
    // The mode cannot be set directly; it follows from feedback, look-ahead and audition. Stop if
    // they do not add up to the requested one.
    ASSERT_EQ (processor.processMode.load(), mode);

    const int n = processor.lookAheadLength;
    // The off part holds the fade block, n samples to flush the line and one more block, so that
    // even look-ahead audition, checked from blockSize + n, has a full block left to compare.
    const int onLength = 12 * blockSize, offLength = 2 * blockSize + n;
    const auto x = sine (0.9f, 0.0123f, onLength + offLength);
    const auto yOn = run ({ slice (x, 0, onLength), slice (x, 0, onLength) })[0];
    EXPECT_NE (firstMismatch (yOn, slice (x, 0, onLength)), -1);   // it was processing

    setParameter (processor, ON_OFF_ID, 0.0f);
    const auto yOff = run ({ slice (x, onLength, offLength), slice (x, onLength, offLength) })[0];
    EXPECT_FALSE (processor.processingActive.load());

    // The ramp block ends with wet 0, dry 1 and every gain 1.
    for (auto* ramp : { &processor.mainInputRamp, &processor.detectorGainRamp, &processor.outputRamp, &processor.masterRamp })
        EXPECT_EQ (ramp->current, 1.0f);
    EXPECT_EQ (processor.wetDryRamp.current, 0.0f);
    EXPECT_EQ (processor.wetDryRamp.dryCurrent, 1.0f);

    // Afterwards the output is the input, delayed by the line in the look-ahead modes.
    std::vector<float> expected = lookAhead ? slice (delayed (x, n), onLength, offLength) : slice (x, onLength, offLength);
    const int checkFrom = mode == modeLookAheadAudition ? blockSize + n : blockSize;   // audition left the line stale
    // In the look-ahead modes the delay spans the switch: samples fed while still on must come out
    // after it, so the line has to keep running through the power change.
    EXPECT_EQ (firstMismatch (yOff, expected, checkFrom), -1);

    if (mode != modeAudition && mode != modeLookAheadAudition)   // audition plays the key, not the program
    {
        // The fade must already have arrived at the dry signal on its last sample, or a step would
        // be heard at the block border.
        EXPECT_FLOAT_EQ (yOff[(size_t) blockSize - 1], expected[(size_t) blockSize - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryMode, ProcessorPower, ::testing::Values (0, 1, 2, 6, 7, 8));

TEST_F (ProcessorAudio, OffAndOnBeforeTheNextBlockNeverStopsProcessing)
{
    // A second processor that gets the same signal but no switching serves as the reference; equal
    // output means that the switching left no trace, not even a short fade.
    TolWispAudioProcessor twin;
    prepare (twin, sampleRate, blockSize);
    const auto x = sine (0.8f, 0.005f, 6 * blockSize);
    const Channels warmUp { slice (x, 0, 3 * blockSize), slice (x, 0, 3 * blockSize) };
    const Channels rest { slice (x, 3 * blockSize, 3 * blockSize), slice (x, 3 * blockSize, 3 * blockSize) };

    run (warmUp);
    processSignal (twin, warmUp, blockSize);

    // No block runs between the two changes, so the next one finds the switch where it was.
    setParameter (processor, ON_OFF_ID, 0.0f);
    setParameter (processor, ON_OFF_ID, 1.0f);
    const auto y = run (rest)[0];
    EXPECT_TRUE (processor.processingActive.load());
    EXPECT_EQ (firstMismatch (y, processSignal (twin, rest, blockSize)[0]), -1);
}

TEST_F (ProcessorAudio, PowerSwitchStopsARunningThresholdRamp)
{
    settle();
    setParameter (processor, ON_OFF_ID, 0.0f);
    settle (1);
    ASSERT_FALSE (processor.processingActive.load());

    // Switched on again: the threshold ramp is prepared with the power ramp and
    // only moves once that is over, here for 64 of its 512 steps.
    setParameter (processor, THRESHOLD_ID, -30.0f);
    setParameter (processor, ON_OFF_ID, 1.0f);
    // One full block carries the power ramp and the remaining 64 samples move the threshold.
    run ({ std::vector<float> (blockSize + 64), std::vector<float> (blockSize + 64) }, blockSize);
    ASSERT_TRUE (processor.thresholdRamp.active.load());
    // -6 dB is 0.9375 and -30 dB is 0.6875 on the normalised scale. After 64 of 512 steps an
    // eighth of the -0.25 is done, which gives 0.90625.
    const float from = (-96.0f + 6.0f) / -96.0f, to = (-96.0f + 30.0f) / -96.0f;
    const float stopped = from + (to - from) * 64.0f / (float) blockSize;
    EXPECT_NEAR (processor.gainComputer.thresholdNorm.load(), stopped, 1.0e-5f);

    // A host resending the unchanged On is no switch: the ramp runs on to its target.
    setParameter (processor, ON_OFF_ID, 1.0f);
    settle();
    EXPECT_FALSE (processor.thresholdRamp.active.load());
    EXPECT_NEAR (processor.gainComputer.thresholdNorm.load(), to, 1.0e-5f);
}

//==============================================================================
TEST_F (ProcessorAudio, ZeroSampleBlockLeavesEveryRampFinite)
{
    settle();
    // Every change here leaves a ramp waiting for the next block, so the empty block meets all of
    // them at once.
    setParameter (processor, INPUT_ID, 6.0f);
    setParameter (processor, THRESHOLD_ID, -30.0f);
    setParameter (processor, DRYWET_ID, 40.0f);
    setLookAhead (true, 7.0f);
    setParameter (processor, ON_OFF_ID, 0.0f);
    setParameter (processor, ON_OFF_ID, 1.0f);

    // With no samples, a step worked out as distance over block length would be a division by
    // zero: infinite, or NaN where there is no distance.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);

    const auto finite = [] (const ParameterRamp& r) { return std::isfinite (r.step) && std::isfinite (r.current); };
    // wetDryRamp has a derived type; without the cast the braced list would mix pointer types and
    // would not compile.
    for (const ParameterRamp* ramp : { &processor.mainInputRamp, &processor.detectorGainRamp, &processor.outputRamp,
                                       &processor.masterRamp, static_cast<ParameterRamp*> (&processor.wetDryRamp),
                                       &processor.thresholdRamp })
        EXPECT_TRUE (finite (*ramp));
    EXPECT_TRUE (std::isfinite (processor.lookAheadRamp.step));
    EXPECT_TRUE (processor.rampsDirty.load());   // the changes wait for a real block

    const auto y = run ({ sine (0.5f, 0.01f, 12 * blockSize), sine (0.5f, 0.01f, 12 * blockSize) });
    for (const auto& channel : y)
        for (float v : channel)
            ASSERT_TRUE (std::isfinite (v));
    // 7 ms at 48 kHz is 336 samples. Together with the wet share of 0.4 it shows that the changes
    // held back by the empty block were applied later.
    EXPECT_EQ (processor.lookAheadSamples, 336);
    EXPECT_FLOAT_EQ (processor.wetDryRamp.current, 0.4f);
}

//==============================================================================
class ProcessorSideChain : public ProcessorAudio, public ::testing::WithParamInterface<int> {};

TEST_P (ProcessorSideChain, MonoSideChainKeysBothChannels)
{
    const int mode = GetParam();
    enableSideChain (juce::AudioChannelSet::mono());
    useWorkedCurve();
    keyFromSideChain (true);
    // Even with a look-ahead of 0 ms the output is delayed by the full line, so `delay` below is
    // its length and not the look-ahead setting.
    setLookAhead (mode >= modeLookAhead, 0.0f);
    setAudition (mode == modeAudition || mode == modeLookAheadAudition);
    ASSERT_EQ (processor.processMode.load(), mode);
    settle();

    const int length = 3000;
    // Both program channels stay below the -20 dB threshold and only the key, the third channel,
    // is above it, so any reduction must come from the key. Being 10 dB over at 4:1, it takes 7.5
    // dB off each.
    const Channels x { alternating (dB (-40.0f), length), sine (dB (-45.0f), 0.01f, length), alternating (dB (-10.0f), length) };
    const auto y = run (x);
    const int delay = mode >= modeLookAhead ? processor.lookAheadLength : 0;
    const bool audition = mode == modeAudition || mode == modeLookAheadAudition;

    EXPECT_EQ (firstMismatch (y[2], x[2]), -1);   // the side-chain channel is left alone

    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch);
        for (int i = delay + 1; i < length; ++i)
        {
            const float in = x[(size_t) ch][(size_t) (i - delay)];
            if (audition)
            {
                // An exact match: with the key filter and the Input gain at their defaults, the
                // key must pass unaltered apart from the delay.
                ASSERT_EQ (y[(size_t) ch][(size_t) i], x[2][(size_t) (i - delay)]) << "sample " << i;
            }
            else if (in != 0.0f)
            {
                ASSERT_NEAR (toDb (y[(size_t) ch][(size_t) i] / in), -7.5f, 0.01f) << "sample " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (KeyedModes, ProcessorSideChain, ::testing::Values (0, 2, 6, 8));

TEST_F (ProcessorAudio, DisabledSideChainBusLeavesTheAudioAndMetersAlone)
{
    useWorkedCurve();
    keyFromSideChain (true);   // the host never enabled the bus
    processor.editorOpen = true;

    const Channels x { alternating (0.9f, 2000), sine (0.9f, 0.02f, 2000) };
    // Nothing is settled first, yet the output must equal the input from the first sample on, so
    // without a key the block passes through with neither fade-in nor compression. At 0.9 the
    // program itself would be far over the threshold.
    const auto y = run (x);
    EXPECT_EQ (firstMismatch (y[0], x[0]), -1);
    EXPECT_EQ (firstMismatch (y[1], x[1]), -1);
    expectMetersUntouched (processor);
}

TEST_F (ProcessorAudio, MonoLayoutProcessesOneChannelAndLeavesTheSideChainAlone)
{
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    // Prepared again after the layout change, since the channel count checked next has to match
    // the new buses.
    prepare (processor, sampleRate, blockSize);
    ASSERT_EQ (processor.processChannelCount, 1);
    useWorkedCurve();
    settle();

    // The buffer holds the mono main channel and then the two side-chain channels. Channel 1 would
    // be the right main channel in a stereo layout, so treating it as such would alter it.
    const Channels x { alternating (dB (-10.0f), 1000), sine (0.7f, 0.01f, 1000), sine (0.6f, 0.02f, 1000) };
    const auto y = run (x);
    EXPECT_NEAR (toDb (std::abs (y[0][500])), -17.5f, 0.01f);
    EXPECT_EQ (firstMismatch (y[1], x[1]), -1);
    EXPECT_EQ (firstMismatch (y[2], x[2]), -1);
}
