// The look-ahead modes: the delay, the look-ahead length and its ramp, and the
// fade scheduler that lands each gain on the sample it was computed for.

#include "EngineTestSupport.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// The level holds from sample "from" until the next change. Entries must be in rising order of
// "from".
struct Level
{
    int from;
    float decibels;
};

/** An alternating signal whose level changes at the given samples. */
std::vector<float> levels (int length, std::initializer_list<Level> changes)
{
    std::vector<float> s ((size_t) length);
    float amplitude = 0.0f;
    auto next = changes.begin();
    for (int i = 0; i < length; ++i)
    {
        // Only an exact match moves on, so an entry that is out of order would block all those
        // after it. With two entries at one sample the later one wins, and before the first entry
        // the signal is silent.
        while (next != changes.end() && next->from == i)
            amplitude = dB ((next++)->decibels);
        // Flipping the sign keeps the magnitude the same at every sample, so the level has no
        // ripple and appliedGain never divides by a zero crossing.
        s[(size_t) i] = (i % 2 == 0) ? amplitude : -amplitude;
    }
    return s;
}
} // namespace

class LookAhead : public EngineTest
{
protected:
    // Read afresh on each call, because preparing at another sample rate can change the length of
    // the line.
    int n() const { return processor.lookAheadLength; }

    /** Threshold -20 dB, ratio 4, hard knee, instant attack, long release. */
    void useFastAttack (TolWispAudioProcessor& p)
    {
        // With no attack time the gain reaches the curve's value at once, and the long release
        // keeps it from creeping up while a test measures it.
        setParameter (p, ATTACK_ID, 0.0f);
        setParameter (p, RELEASE_ID, 2000.0f);
        setParameter (p, FILTER_FREQ_ID, 15.0f);
        setParameter (p, THRESHOLD_ID, -20.0f);
        setParameter (p, RATIO_ID, ratioPosition (4.0f));
    }

    /** The gain applied to the delayed sample that came out at t. */
    float appliedGain (const std::vector<float>& y, const std::vector<float>& x, int t) const
    {
        // Needs t >= n() and a nonzero input sample; before that the line still puts out what
        // earlier runs left in it.
        return y[(size_t) t] / x[(size_t) (t - n())];
    }
};

TEST_F (LookAhead, ZeroLookAheadIsPlainCompressionDelayedByTheLine)
{
    // The reference gets the same settings but never look-ahead, so only the delay may set the two
    // outputs apart.
    TolWispAudioProcessor plain;
    prepare (plain, sampleRate, blockSize);
    for (auto* p : { &processor, &plain })
    {
        setParameter (*p, THRESHOLD_ID, -24.0f);
        setParameter (*p, ATTACK_ID, 3.0f);
        setParameter (*p, RELEASE_ID, 40.0f);
        setParameter (*p, HOLD_ID, 30.0f);
        setParameter (*p, KNEE_ID, 0.8f);
        setParameter (*p, FILTER_FREQ_ID, 200.0f);
        setParameter (*p, DRYWET_ID, 80.0f);
    }
    setLookAhead (true, 0.0f);
    settle();
    // Silence lets the reference finish its fade and ramps too, before the two are compared.
    processSignal (plain, Channels (2, std::vector<float> (4 * blockSize)), blockSize);
    ASSERT_EQ (processor.processMode.load(), modeLookAhead);

    const int length = n() + 6000;
    const Channels x { levels (length, { { 0, -40.0f }, { 700, -6.0f }, { 1500, -30.0f }, { 2500, 0.0f }, { 4000, -50.0f } }),
                       sine (0.8f, 0.0031f, length) };
    const auto y = run (x, 480);
    const auto reference = processSignal (plain, x, 480);

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int t = 0; t < n(); ++t)
            ASSERT_EQ (y[(size_t) ch][(size_t) t], 0.0f);
        // Exact equality, not a tolerance: with zero look-ahead the gain must be the very one
        // plain compression computes for that sample.
        for (int t = n(); t < length; ++t)
            ASSERT_EQ (y[(size_t) ch][(size_t) t], reference[(size_t) ch][(size_t) (t - n())]) << "channel " << ch << " sample " << t;
    }
}

TEST_F (LookAhead, SingleDropLandsOnTheDelayedTransient)
{
    useFastAttack (processor);
    setLookAhead (true, 10.0f);
    // Twelve blocks, since the start-up fade holds the look-ahead ramp back for one and the ramp
    // then takes ten.
    settle (12);
    ASSERT_EQ (processor.lookAheadSamples, 480);
    const int la = 480;

    const int t0 = 1000, length = t0 + n() + 600;   // t0 > LA: the fade acts on samples of this run
    const auto x = levels (length, { { 0, -30.0f }, { t0, -10.0f } });
    const auto y = run ({ x, x }, blockSize)[0];
    // -10 dB is 10 dB over the threshold. Ratio 4 leaves 2.5 dB of that, so the output is -17.5 dB
    // and the gain -7.5 dB, about 0.422.
    const float newGain = dB (-7.5f);

    const int drop = t0 + n() - la;   // the detector sees the transient here
    for (int t = n(); t < drop; ++t)
        ASSERT_EQ (appliedGain (y, x, t), 1.0f) << "sample " << t;
    // The line from 1 to the new gain has la + 1 = 481 steps. Its first step is already taken at
    // the drop, and after 480 of them the last one falls on the transient itself.
    for (int j = 0; j < la; ++j)
        ASSERT_NEAR (appliedGain (y, x, drop + j), 1.0f + (float) (j + 1) * (newGain - 1.0f) / (float) (la + 1), 1.0e-5f)
            << "step " << j;
    EXPECT_NEAR (appliedGain (y, x, t0 + n()), newGain, 1.0e-3f);   // on the transient itself
    EXPECT_FLOAT_EQ (appliedGain (y, x, t0 + n()), processor.gainComputer.staticGainCurve (dB (-10.0f)));
    // The level stays put after the transient, so the gain has no reason to move again.
    for (int t = t0 + n(); t < length; ++t)
        ASSERT_FLOAT_EQ (appliedGain (y, x, t), appliedGain (y, x, t0 + n())) << "sample " << t;
}

TEST_F (LookAhead, StoredTimeBeyondTwentyMsStartsTheFadeThatFarAheadAndSavesBack)
{
    useFastAttack (processor);
    const auto blob = stateWithLookAhead (processor, 30.0);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    settle (12);
    const int la = 1440;   // 30 ms at 48 kHz
    ASSERT_EQ (processor.lookAheadSamples, la);

    // Starting 500 samples later than the look-ahead puts the drop at n() + 500, so the sample
    // just before it can be measured as well.
    const int t0 = la + 500, length = t0 + n() + 600;
    const auto x = levels (length, { { 0, -30.0f }, { t0, -10.0f } });
    const auto y = run ({ x, x }, blockSize)[0];
    const int drop = t0 + n() - la;
    EXPECT_EQ (appliedGain (y, x, drop - 1), 1.0f);
    EXPECT_LT (appliedGain (y, x, drop), 1.0f);
    EXPECT_NEAR (appliedGain (y, x, t0 + n()), dB (-7.5f), 1.0e-3f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // The time must come back as it was stored, not cut to twenty.
    EXPECT_EQ (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize())->getStringAttribute (AHE_ID), "30.0");
}

TEST_F (LookAhead, SecondDropIsReplacedWhenSteeperElseQueued)
{
    struct Case { float secondDb; bool replaces; };
    // The first fade falls by 0.578 / 481, about 0.0012 a sample, and stands near 0.88 when the
    // second drop is seen 100 samples later. Reaching -9 dB (0.355) from there takes 0.0011 a
    // sample, which is shallower, so it waits. Reaching -15 dB (0.178) takes 0.0015, so it takes
    // over.
    for (const auto& c : { Case { -8.0f, false }, Case { 0.0f, true } })
    {
        SCOPED_TRACE (c.secondDb);
        // A fresh processor for each case, so no gain or queued fade carries over from the one
        // before.
        TolWispAudioProcessor p;
        prepare (p, sampleRate, blockSize);
        useFastAttack (p);
        p.setLookAhead (true);
        p.setLookAheadMs (10.0f);
        processSignal (p, Channels (2, std::vector<float> (12 * blockSize)), blockSize);
        ASSERT_EQ (p.lookAheadSamples, 480);

        // Both transients come sooner than 480 samples into the run, so the first fade begins
        // while the line still puts out silence. That is why gains are checked only from t0 + n()
        // on.
        const int t0 = 100, t1 = 200, length = t1 + n() + 600;
        const auto x = levels (length, { { 0, -30.0f }, { t0, -10.0f }, { t1, c.secondDb } });
        const auto y = processSignal (p, { x, x }, blockSize)[0];
        const float first = p.gainComputer.staticGainCurve (dB (-10.0f));
        const float second = p.gainComputer.staticGainCurve (dB (c.secondDb));

        // Each transient comes out with at least its own gain reduction, the
        // second exactly with its own.
        EXPECT_NEAR (appliedGain (y, x, t1 + n()), second, 1.0e-5f);
        if (c.replaces)
            EXPECT_LT (appliedGain (y, x, t0 + n()), first - 0.05f);
        else
            EXPECT_FLOAT_EQ (appliedGain (y, x, t0 + n()), first);

        for (int t = t0 + n(); t < length; ++t)
            ASSERT_LE (appliedGain (y, x, t), first + 1.0e-6f) << "sample " << t;
    }
}

TEST_F (LookAhead, TimeRampsInWholeSamplesOverTenBlocksAndIsClamped)
{
    struct Case { double rate; float ms; int samples; };
    // 50 ms would be 2400 samples, more than the line allows, so it stops at 1919. The huge time
    // must end there too, although its sample count fits no int.
    const Case cases[] = { { 44100.0, 20.0f, 882 }, { 48000.0, 10.0f, 480 }, { 48000.0, 50.0f, 1919 },
                           { 48000.0, 1.0e30f, 1919 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.samples);
        TolWispAudioProcessor p;
        prepare (p, c.rate, blockSize);
        const Channels block (2, std::vector<float> (blockSize));
        processSignal (p, block, blockSize);   // the start-up fade, which holds every other ramp

        p.setLookAhead (true);
        p.setLookAheadMs (c.ms);
        for (int b = 0; b < 9; ++b)
        {
            processSignal (p, block, blockSize);
            // Nine blocks must leave the length short of its target, so that landing on the tenth
            // shows the ramp is not early either.
            ASSERT_LT (p.lookAheadSamples, c.samples);
        }
        processSignal (p, block, blockSize);
        EXPECT_EQ (p.lookAheadSamples, c.samples);
        // The read position must have moved with the length: it lies that many samples past the
        // write position, wrapped at the end of the ring.
        EXPECT_EQ (p.lookAheadLine.channels[0].readPos,
                   (p.lookAheadLine.channels[0].writePos + (unsigned) c.samples) % (unsigned) p.lookAheadLength);
    }
}

TEST_F (LookAhead, LeavingAuditionReplaysTheLineAsItStoodBefore)
{
    useFastAttack (processor);
    setParameter (processor, DRYWET_ID, 0.0f);   // the delayed program itself, whatever the detector hears
    setLookAhead (true, 0.0f);
    settle();

    const auto before = sine (0.5f, 0.01f, n());
    const auto during = levels (3 * n(), { { 0, -3.0f } });
    // Exactly n() samples, so the line now holds this sine and nothing older.
    run ({ before, before });
    setAudition (true);
    // Three times the line's length would overwrite the sine completely if audition wrote into the
    // line.
    run ({ during, during });
    setAudition (false);
    const auto after = run ({ during, during })[1];

    for (int t = 0; t < n(); ++t)
        ASSERT_EQ (after[(size_t) t], before[(size_t) t]) << "sample " << t;
}

TEST_F (LookAhead, SampleRateChangesWhileTheFadeQueueIsBusyStayInsideTheRings)
{
    // Bursts of falling levels keep several fades queued.
    const auto bursts = [] (int length)
    {
        std::vector<float> s ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            // The level climbs from -40 to 0 dB in 4 dB steps of 37 samples, then starts again.
            // Each step up asks for a lower gain while earlier fades are still under way.
            const float level = dB (-40.0f + (float) ((i / 37) % 11) * 4.0f);
            s[(size_t) i] = (i % 2 == 0) ? level : -level;
        }
        return s;
    };

    // A failed ASSERT in here leaves only the lambda; the test itself goes on with the next run.
    const auto checkLine = [this]
    {
        const int length = processor.lookAheadLength;
        ASSERT_GE (processor.lookAheadSamples, 0);
        ASSERT_LT (processor.lookAheadSamples, length);
        for (const auto& line : processor.lookAheadLine.channels)
        {
            ASSERT_EQ (line.gainRing.size(), (size_t) length);
            ASSERT_LT (line.writePos, (unsigned) length);
            ASSERT_LT (line.readPos, (unsigned) length);
            ASSERT_GE (line.queueRead, 0);
            ASSERT_LT (line.queueRead, length);
            ASSERT_GE (line.queueWrite, 0);
            ASSERT_LT (line.queueWrite, length);
            // An end position left from a longer ring would point outside a shorter one after a
            // rate change.
            for (const auto& segment : line.segments)
                ASSERT_TRUE (segment.end >= 0 && segment.end < length);
        }
    };

    useFastAttack (processor);
    // A short release lets the gain recover between bursts, so that each burst brings new falls.
    setParameter (processor, RELEASE_ID, 5.0f);
    bool sawBusyQueue = false;

    for (const int mode : { modeLookAhead, modeLookAheadFeedback, modeLookAheadAudition })
    {
        // The same processor goes from the longest line to the shortest and then to one in
        // between, so the rings both shrink and grow with old state in them.
        for (const double rate : { 192000.0, 44100.0, 96000.0 })
        {
            SCOPED_TRACE (rate);
            prepare (processor, rate, blockSize);
            setParameter (processor, FEEDBACK_ID, mode == modeLookAheadFeedback ? 1.0f : 0.0f);
            setLookAhead (true, 20.0f);
            setAudition (mode == modeLookAheadAudition);
            ASSERT_EQ (processor.processMode.load(), mode);

            const auto x = bursts (7 * blockSize + 123);
            const auto y = run ({ x, x }, 333);
            checkLine();
            for (float v : y[0])
                ASSERT_TRUE (std::isfinite (v));

            const auto& line = processor.lookAheadLine.channels[0];
            // Looks at the state a run leaves behind, which is what the next prepare meets. One
            // run with a fade active and others waiting is enough.
            sawBusyQueue = sawBusyQueue || (line.rampActive && line.queueWrite != line.queueRead);
        }
    }

    // Without this the range checks could pass on queues that were empty at every change of rate.
    EXPECT_TRUE (sawBusyQueue);
}
