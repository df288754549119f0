// The static curve with its knee, and the envelope's attack, release and lock.

#include "GainComputer.h"
#include "TolWispConstants.h"
#include "ValueMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tolwisp;

namespace
{
float dB (float decibels) { return std::pow (10.0f, decibels / 20.0f); }
float toDb (float gain) { return 20.0f * std::log10 (gain); }

/** A curve set up the way the processor's refresh does: ratio path, then knee path. */
struct Curve
{
    GainComputer computer;

    Curve (float thresholdDb, float ratio, float knee)
    {
        computer.thresholdNorm = (-96.0f - thresholdDb) / -96.0f;
        computer.setRatio (ratio);
        computer.setKnee (knee);
        computer.refreshCurve();
    }

    float outputDb (float inputDb) const { return inputDb + toDb (computer.staticGainCurve (dB (inputDb))); }
};

/** One envelope step of channel ch on the state the smoother keeps between blocks,
    as the kernels take it into their registers and back. */
float smoothGain (GainSmoother& s, float g, int ch)
{
    return GainSmoother::smoothGain (g, s.smoothedGain[ch], s.holdCounter[ch], s.attackCoef, s.releaseCoef, s.holdSamples.load());
}

constexpr float infinite = infiniteRatio;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST (GainComputer, StaticCurveMapsLevelsForEachRatioAndKnee)
{
    struct Case { float thresholdDb, ratio, knee, inputDb, outputDb; };
    const Case cases[] = {
        { -20.0f, 4.0f, 0.0f, -10.0f, -17.5f },
        { -20.0f, 4.0f, 0.0f, -30.0f, -30.0f },
        { -20.0f, 4.0f, 1.0f, -20.0f, -23.375f },
        { -20.0f, 2.0f, 0.5f, -16.0f, -18.083f },
        { -20.0f, infinite, 0.0f, -10.0f, -20.0f },
        { -20.0f, infinite, 0.0f, 0.0f, -20.0f },
        { -20.0f, -1.0f, 0.0f, -10.0f, -30.0f },
        { -20.0f, 1.0f, 1.92f, -5.0f, -5.0f },     // 1:1 leaves every level alone, knee or not
        { -20.0f, 4.0f, 0.0f, -20.0f, -20.0f },    // exactly at a hard threshold: unity
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Curve (c.thresholdDb, c.ratio, c.knee).outputDb (c.inputDb), c.outputDb, 0.01f)
            << "threshold " << c.thresholdDb << " ratio " << c.ratio << " knee " << c.knee << " input " << c.inputDb;
}

TEST (GainComputer, KneeBoundsSpanTheKneeWidthAroundTheThreshold)
{
    struct Case { float ratio, knee, lowerDb, upperDb; };
    const Case cases[] = { { 4.0f, 1.0f, -38.0f, -2.0f },
                           { 2.0f, 0.5f, -26.0f, -14.0f },
                           { 4.0f, 0.0f, -20.0f, -20.0f },
                           { 4.0f, 0.0009f, -20.0f, -20.0f },   // below 0.001 counts as a hard knee
                           { 1.0f, 1.92f, -20.0f, -20.0f } };   // 1:1 has no knee at all

    for (const auto& c : cases)
    {
        const Curve curve (-20.0f, c.ratio, c.knee);
        EXPECT_NEAR (toDb (curve.computer.curve.kneeLowerLin), c.lowerDb, 0.01f) << "ratio " << c.ratio << " knee " << c.knee;
        EXPECT_NEAR (toDb (curve.computer.curve.kneeUpperLin), c.upperDb, 0.01f) << "ratio " << c.ratio << " knee " << c.knee;
    }

    // The soft knee meets both straight parts without a jump in the gain.
    const Curve soft (-20.0f, 4.0f, 1.0f);
    const auto gainDb = [&soft] (float inputDb) { return soft.outputDb (inputDb) - inputDb; };
    EXPECT_NEAR (gainDb (-38.001f), gainDb (-37.999f), 0.001f);
    EXPECT_NEAR (gainDb (-2.001f), gainDb (-1.999f), 0.002f);
}

TEST (GainComputer, LevelsAtOrBelowTheKneeAndSilenceAndNaNGiveUnity)
{
    const Curve curve (-20.0f, 4.0f, 1.0f);
    EXPECT_EQ (curve.computer.staticGainCurve (0.0f), 1.0f);
    EXPECT_EQ (curve.computer.staticGainCurve (notANumber), 1.0f);
    EXPECT_EQ (curve.computer.staticGainCurve (curve.computer.curve.kneeLowerLin), 1.0f);
    EXPECT_EQ (curve.computer.staticGainCurve (dB (-60.0f)), 1.0f);
}

TEST (GainComputer, LevelsBelowTheFloorInsideAWideKneeAreLifted)
{
    // Threshold -60 dB, infinite ratio, knee 1.92: the knee starts near -106 dB, and
    // levels under -96 dB take the floor inside it, which lifts them.
    const Curve curve (-60.0f, infinite, 1.92f);
    EXPECT_NEAR (toDb (curve.computer.curve.kneeLowerLin), -106.08f, 0.01f);
    EXPECT_NEAR (toDb (curve.computer.staticGainCurve (dB (-100.0f))), 3.4f, 0.1f);
}

TEST (GainComputer, NegativeRatiosNarrowTheKnee)
{
    struct Case { float ratio, widthFactor; };
    const Case cases[] = { { -0.1f, 0.01f }, { -1.0f, 0.148f }, { -99.99f, 1.0f }, { 4.0f, 1.0f }, { infinite, 1.0f } };

    for (const auto& c : cases)
    {
        GainComputer computer;
        computer.setRatio (c.ratio);
        computer.refreshCurve();
        EXPECT_NEAR (computer.curve.widthFactor, c.widthFactor, 0.001f) << "ratio " << c.ratio;
    }

    GainComputer infiniteRatioComputer;
    infiniteRatioComputer.setRatio (infinite);
    infiniteRatioComputer.refreshCurve();
    EXPECT_EQ (infiniteRatioComputer.curve.invRatio, 0.0f);
    EXPECT_EQ (infiniteRatioComputer.curve.ratioComplement, 1.0f);
}

//==============================================================================
TEST (GainSmoother, CoefficientsFollowTheDiodeConstant)
{
    struct Case { float k, coefficient; };
    const Case cases[] = { { -1.0f, 0.9979188f }, { -0.7f, 0.9985427f }, { -0.4f, 0.9991670f } };

    for (const auto& c : cases)
    {
        GainComputer computer;
        computer.smoother.setAttackTime (10.0f, 48000.0f);
        computer.smoother.setReleaseTime (10.0f, 48000.0f);
        computer.updateEnvelopeCoefficients (c.k, 48000.0f);   // a diode change recomputes both
        EXPECT_NEAR (computer.smoother.attackCoef, c.coefficient, 1.0e-7f) << "k " << c.k;
        EXPECT_NEAR (computer.smoother.releaseCoef, c.coefficient, 1.0e-7f) << "k " << c.k;
    }

    GainSmoother smoother;
    smoother.diode = -0.7f;
    smoother.setAttackTime (0.0009f, 48000.0f);
    EXPECT_EQ (smoother.attackCoef, 0.0f);
}

TEST (GainSmoother, LockTimeIsCutToWholeMilliseconds)
{
    struct Case { float ms, sampleRate; int samples; };
    const Case cases[] = { { 0.9f, 44100.0f, 0 }, { 1.0f, 44100.0f, 44 }, { 1.67f, 48000.0f, 48 },
                           { 5.7f, 48000.0f, 240 }, { 5.0f, 48000.0f, 240 }, { 50.0f, 48000.0f, 2400 } };

    for (const auto& c : cases)
    {
        GainSmoother smoother;
        smoother.setHoldTime (c.ms, c.sampleRate);
        EXPECT_EQ (smoother.holdSamples.load(), c.samples) << c.ms << " ms at " << c.sampleRate;
    }
}

TEST (GainSmoother, InstantTimesFollowTheTargetInOneSample)
{
    GainSmoother smoother;   // every coefficient 0, no lock
    int ch = 0;
    float down = 0.25f, up = 0.75f, above = 1.5f, back = 0.5f;

    EXPECT_EQ (smoothGain (smoother, down, ch), 0.25f);
    EXPECT_EQ (smoothGain (smoother, up, ch), 0.75f);
    EXPECT_EQ (smoothGain (smoother, above, ch), 1.5f);   // from below 1 the release may overshoot to the target
    EXPECT_EQ (smoothGain (smoother, above, ch), 1.5f);   // at or above 1 it stays
    EXPECT_EQ (smoothGain (smoother, back, ch), 0.5f);
}

TEST (GainSmoother, GainHoldsForTheLockThenReleasesPerChannel)
{
    GainSmoother smoother;
    smoother.holdSamples = 3;
    int left = 0, right = 1;
    float low = 0.5f, high = 1.0f;

    smoothGain (smoother, low, left);   // falls: the lock is armed
    EXPECT_EQ (smoother.holdCounter[0], 3);
    EXPECT_EQ (smoother.holdCounter[1], 0);

    // A target equal to the gain is not a fall: the lock keeps counting down.
    EXPECT_EQ (smoothGain (smoother, low, left), 0.5f);
    EXPECT_EQ (smoothGain (smoother, high, left), 0.5f);
    EXPECT_EQ (smoothGain (smoother, high, left), 0.5f);
    EXPECT_EQ (smoothGain (smoother, high, left), 1.0f);   // lock over after exactly 3 samples

    // The other channel has its own gain and was never held.
    EXPECT_EQ (smoother.smoothedGain[1], 1.0f);
    EXPECT_EQ (smoothGain (smoother, low, right), 0.5f);
    EXPECT_EQ (smoother.smoothedGain[0], 1.0f);
}

TEST (GainSmoother, NaNTargetZeroesTheGainAndTheNextTargetReleasesIt)
{
    GainSmoother smoother;
    int ch = 0;
    float low = 0.5f, bad = notANumber, good = 0.8f;

    smoothGain (smoother, low, ch);
    EXPECT_EQ (smoothGain (smoother, bad, ch), 0.0f);
    EXPECT_EQ (smoothGain (smoother, good, ch), 0.8f);
}

TEST (GainSmoother, SanitiseRepairsGains)
{
    struct Case { float in, out; };
    const Case cases[] = { { 1000.5f, 1.0f }, { infinity, 1.0f }, { -infinity, 1.0f }, { -0.25f, 0.0f },
                           { notANumber, 0.0f }, { 0.5f, 0.5f }, { 1000.0f, 1000.0f } };

    for (const auto& c : cases)
    {
        float gain = c.in;
        sanitiseGain (gain);
        EXPECT_EQ (gain, c.out) << "input " << c.in;
    }
}
