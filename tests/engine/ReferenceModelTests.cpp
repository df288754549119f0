// Every kernel against a plain double-precision model of the formulas, over a
// table of configurations: every mode, hard and soft knee, finite, infinite and
// negative ratios, a threshold that moves every block, the side-chain filter on
// and off, blocks of 1, 37, 512 and 4096 samples, mono and stereo.

#include "EngineTestSupport.h"
#include "ReferenceCompressor.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// Runs the processor and a ReferenceCompressor side by side on the same signal and compares them
// sample by sample. modelCases() spreads the settings over the table by index arithmetic, and the
// parameterised test takes one row at a time. It sets up the processor, settles it on silence, and
// then copies the values the processor derived itself (curve ratio, lock time, filter
// coefficients) into the model, so both start from the same state. After that, model and processor
// get the same block lengths and thresholds; outside the audition modes the gain at the block end
// is compared as well.
struct ModelCase
{
    int mode;
    int blockSize;
    int channels;
    // A position of the ratio slider as RATIO_ID takes it, not a compression ratio; describe()
    // prints this position too. The model gets the real ratio from the processor's curveRatio.
    float ratio;
    float knee;
    bool thresholdMoving;
    bool filterOn;
    float attackMs, releaseMs, lockPosition, lookAheadMs;

    std::string describe() const
    {
        std::ostringstream s;
        s << "mode " << mode << ", block " << blockSize << ", " << channels << " ch, ratio " << ratio << ", knee " << knee
          << (thresholdMoving ? ", threshold moving" : "") << (filterOn ? ", filter on" : ", filter off") << ", attack "
          << attackMs << ", release " << releaseMs << ", lock position " << lockPosition << ", look-ahead " << lookAheadMs;
        return s.str();
    }
};

constexpr float thresholdDb = -20.0f, movedThresholdDb = -24.5f;
// 12621 samples, so the larger block sizes end on a partial block: 333 samples are left over at
// 512 and at 4096, and 4 at 37.
constexpr int signalLength = 3 * 4096 + 333;

/** Levels that step through the knee and above it, with quiet stretches for the
    lock and the release; the channels differ. */
Channels testSignal (int channels)
{
    const float levelsDb[] { -40.0f, -8.0f, -26.0f, -1.0f, -70.0f, -15.0f, -30.0f, -4.0f, -19.0f, -12.0f };
    juce::Random random (4711);
    Channels x ((size_t) channels, std::vector<float> ((size_t) signalLength));

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < signalLength; ++i)
        {
            // Each level lasts 777 samples and the list wraps after ten. Channel 1 runs three
            // steps ahead, so at sample 0 channel 0 is at -40 dB while channel 1 is at -1 dB.
            const float level = dB (levelsDb[(i / 777 + 3 * ch) % 10]);
            const float tone = std::sin ((float) i * (0.031f + 0.007f * (float) ch)) + 0.3f * std::sin ((float) i * 0.0021f);
            x[(size_t) ch][(size_t) i] = level * (0.8f * tone + 0.2f * (random.nextFloat() * 2.0f - 1.0f));
        }

    return x;
}

std::vector<ModelCase> modelCases()
{
    const int modes[] { modeNormal, modeFeedback, modeAudition, modeLookAhead, modeLookAheadFeedback, modeLookAheadAudition };
    const int blocks[] { 1, 37, 512, 4096 };
    float ratioPositions[4];
    // Finite, infinite, negative and a gentle finite ratio; the feedback modes keep
    // to positive ratios, where the loop through the detector is stable.
    for (auto [ratio, index] : { std::pair { 4.0f, 0 }, { infiniteRatio, 1 }, { -1.0f, 2 }, { 2.5f, 3 } })
        ratioToSliderPosition (ratio, ratioPositions[index]);

    std::vector<ModelCase> cases;
    int i = 0;

    for (int mode : modes)
        for (int b = 0; b < 4; ++b)
            for (int variant = 0; variant < 2; ++variant, ++i)
            {
                const bool feedback = mode == modeFeedback || mode == modeLookAheadFeedback;
                ModelCase c;
                c.mode = mode;
                c.blockSize = blocks[b];
                c.channels = (i % 3 == 2) ? 1 : 2;
                // i has the same parity as variant, so ratio and knee are tied: a hard knee goes
                // with 4 or -1, a soft one with infinite or 2.5. The feedback modes get 4 in place
                // of -1: i = 10 is even and takes index 0, where i % 4 would pick index 2.
                c.ratio = ratioPositions[feedback ? (i % 2 == 0 ? 0 : (i % 4 == 1 ? 1 : 3)) : i % 4];
                c.knee = variant == 0 ? 0.0f : 1.2f;
                c.thresholdMoving = (b + variant) % 2 == 1;
                c.filterOn = (b / 2 + variant) % 2 == 0;
                c.attackMs = feedback || i % 5 != 0 ? 4.0f : 0.0f;
                // A release of 0 makes successive gains tie where the level peaks; the
                // fade queue's decisions hinge on such ties, where any rounding picks
                // another schedule, so the look-ahead modes keep a real release.
                c.releaseMs = i % 3 == 0 && ! feedback && mode < modeLookAhead ? 0.0f : 90.0f;
                c.lockPosition = i % 4 == 1 ? 3.0f : 0.0f;
                c.lookAheadMs = mode >= modeLookAhead ? (i % 6 == 5 ? 0.0f : 5.0f) : 0.0f;
                cases.push_back (c);
            }

    return cases;
}

class ReferenceModel : public ::testing::TestWithParam<ModelCase> {};
} // namespace

TEST_P (ReferenceModel, KernelFollowsTheFormulasWithinFloatRounding)
{
    const auto c = GetParam();
    TolWispAudioProcessor p;

    if (c.channels == 1)
    {
        auto layout = p.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        ASSERT_TRUE (p.setBusesLayout (layout));
    }

    setParameter (p, THRESHOLD_ID, thresholdDb);
    setParameter (p, RATIO_ID, c.ratio);
    setParameter (p, KNEE_ID, c.knee);
    setParameter (p, ATTACK_ID, c.attackMs);
    setParameter (p, RELEASE_ID, c.releaseMs);
    setParameter (p, HOLD_ID, c.lockPosition);
    setParameter (p, DIODE_ID, -0.8f);
    setParameter (p, INPUT_ID, 3.0f);
    setParameter (p, OUTPUT_ID, -2.0f);
    setParameter (p, MASTER_ID, 1.5f);
    setParameter (p, DRYWET_ID, 85.0f);
    setParameter (p, FILTER_FREQ_ID, 150.0f);
    setParameter (p, FEEDBACK_ID, c.mode == modeFeedback || c.mode == modeLookAheadFeedback ? 1.0f : 0.0f);
    p.setLookAhead (c.mode >= modeLookAhead);
    p.setLookAheadMs (c.lookAheadMs);
    p.setAudition (c.mode == modeAudition || c.mode == modeLookAheadAudition);
    prepare (p, 48000.0, c.blockSize);

    // Called after prepare so that it has the last word on the filter; the sideChainFilterOn check
    // after the settling confirms that 15 Hz counts as off.
    if (! c.filterOn)
        p.setFilterFrequency (15.0f);

    // The mode follows from the feedback, look-ahead and audition switches set above. This stops
    // the case if they led to another kernel than the one the model will compute.
    ASSERT_EQ (p.processMode.load(), c.mode);
    const int channels = c.channels;
    ASSERT_EQ (p.processChannelCount, channels);

    // Silence until the start-up fade, the threshold and the look-ahead time have
    // landed: the state the model starts from.
    const int settleBlocks = std::max (14, 4096 / c.blockSize);
    processSignal (p, Channels ((size_t) channels, std::vector<float> ((size_t) (settleBlocks * c.blockSize), 0.0f)), c.blockSize);
    ASSERT_FALSE (p.rampsRunning);
    ASSERT_EQ (p.sideChainFilterOn.load(), c.filterOn);

    ReferenceSettings s;
    s.mode = c.mode;
    s.channels = channels;
    s.ratio = p.gainComputer.curveRatio.load();
    s.knee = c.knee;
    s.attackMs = c.attackMs;
    s.releaseMs = c.releaseMs;
    s.lockMs = p.lockTimeMs.load();
    s.diode = -0.8;
    s.inputDb = 3.0;
    s.outputDb = -2.0;
    s.masterDb = 1.5;
    s.dryWetPercent = 85.0;
    s.lookAheadMs = c.lookAheadMs;
    s.filterOn = c.filterOn;
    // Five numbers, since JUCE stores a second-order section without a0. They are read after the
    // settling blocks because the filter is rebuilt at a block start. Taking them from the
    // processor means that this test does not judge the filter design.
    const float* coefficients = p.sideChainFilters[0].coefficients->getRawCoefficients();
    std::copy (coefficients, coefficients + 5, s.filter);
    ReferenceCompressor model (s, thresholdDb);

    const auto x = testSignal (channels);
    juce::AudioBuffer<float> buffer (channels, c.blockSize);
    juce::MidiBuffer midi;
    // About 1.15e-5 as a linear factor, so a sample whose terms measure 0.5 may be off by roughly
    // 5.8e-6.
    const double gainTolerance = std::pow (10.0, 1.0e-4 / 20.0) - 1.0;   // 1e-4 dB
    bool moved = false;
    double worst = 0.0;
    int failures = 0;

    for (int start = 0; start < signalLength; start += c.blockSize)
    {
        const int n = std::min (c.blockSize, signalLength - start);
        float target = thresholdDb;

        if (c.thresholdMoving)
        {
            // The assignment inside the condition flips moved each block: the first block gets
            // -24.5 dB, the second -20 dB, the third -24.5 dB again.
            target = (moved = ! moved) ? movedThresholdDb : thresholdDb;
            setParameter (p, THRESHOLD_ID, target);
        }

        model.beginBlock (n, c.thresholdMoving ? target : (moved ? movedThresholdDb : thresholdDb));
        buffer.setSize (channels, n, false, false, true);
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, x[(size_t) ch].data() + start, n);

        p.processBlock (buffer, midi);

        for (int i = 0; i < n && failures < 5; ++i)
        {
            double in[2] {}, expected[2] {}, scale[2] {};
            for (int ch = 0; ch < channels; ++ch)
                in[ch] = x[(size_t) ch][(size_t) (start + i)];

            model.process (in, expected, scale);

            for (int ch = 0; ch < channels; ++ch)
            {
                const double error = std::abs ((double) buffer.getSample (ch, i) - expected[ch]);
                // Measured against the size of the model's terms, not against the result, because
                // terms that cancel leave a small sum with the rounding error of the large ones.
                // The tiny constant keeps the division below defined in silence.
                const double allowed = gainTolerance * scale[ch] + 1.0e-30;
                worst = std::max (worst, error / allowed);

                if (error > allowed && ++failures <= 5)
                    ADD_FAILURE() << c.describe() << ": sample " << start + i << " channel " << ch << ": " << buffer.getSample (ch, i)
                                  << " where the formulas give " << expected[ch] << " (terms " << scale[ch] << ")";
            }
        }

        if (c.mode != modeAudition && c.mode != modeLookAheadAudition)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                // Keeps the logarithm away from a gain of zero.
                if (model.gainOf (ch) > 1.0e-30)
                {
                    ASSERT_NEAR (toDb (p.channelGain[ch]), 20.0 * std::log10 (model.gainOf (ch)), 1.0e-4)
                        << c.describe() << ": gain of channel " << ch << " after sample " << start + n << " (worst so far "
                        << worst << " of the tolerance)";
                }
            }
        }
    }

    RecordProperty ("worst_error_vs_tolerance", std::to_string (worst));
}

INSTANTIATE_TEST_SUITE_P (EveryKernel, ReferenceModel, ::testing::ValuesIn (modelCases()),
                          [] (const auto& testCase)
                          {
                              const auto& c = testCase.param;
                              // googletest wants unique names made of letters, digits and
                              // underscores, so the index goes last; the fourth case ends in
                              // block37_2ch_3.
                              return "mode" + std::to_string (c.mode) + "_block" + std::to_string (c.blockSize) + "_"
                                     + std::to_string (c.channels) + "ch_" + std::to_string (testCase.index);
                          });
