// The side-chain key's high-pass at every rate a host may run: what it lets
// through, that it stays stable, and that ordinary rates keep the designed response.

#include "EngineTestSupport.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
constexpr double everyRate[] = { 8000.0, 22050.0, 44100.0, 192000.0, 384000.0, 768000.0 };

// Rising filter settings, from the lowest to the highest the parameter takes.
constexpr float risingSettings[] = { 15.0f, 20.0f, 30.0f, 50.0f, 100.0f, 200.0f, 440.0f, 1000.0f,
                                     2000.0f, 3999.0f, 5000.0f, 10000.0f, 15000.0f, 20000.0f };

/** A tenth of a second of a tone with a whole number of cycles, so repeats join without a seam. */
std::vector<float> tenthOfASecond (float hz, double rate, float amplitude)
{
    const int length = (int) std::lround (rate / 10.0);
    return sine (amplitude, (float) (hz / rate), length);
}

float rms (const std::vector<float>& s)
{
    double sum = 0.0;
    for (float v : s)
        sum += (double) v * v;
    return (float) std::sqrt (sum / (double) s.size());
}

/** The processor at `rate`, auditioning its own input: the output is the filtered key. */
void prepareAudition (TolWispAudioProcessor& p, double rate)
{
    prepare (p, rate);
    p.setAudition (true);
}
} // namespace

TEST (SideChainFilter, AHigherSettingNeverLetsMoreOfTheKeyThroughAtAnyRate)
{
    constexpr float amplitude = 0.5f;

    for (const double rate : everyRate)
    {
        for (const float toneHz : { 50.0f, 440.0f })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz rate, " + juce::String (toneHz) + " Hz key");
            TolWispAudioProcessor p;
            prepareAudition (p, rate);
            const auto tone = tenthOfASecond (toneHz, rate, amplitude);
            float previousGain = 2.0f;

            for (const float setting : risingSettings)
            {
                SCOPED_TRACE (juce::String (setting) + " Hz setting");
                setParameter (p, FILTER_FREQ_ID, setting);
                const auto settling = processSignal (p, { tone, tone }, 512)[0];
                const auto settled = processSignal (p, { tone, tone }, 512)[0];

                for (const auto* part : { &settling, &settled })
                    for (float v : *part)
                        ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 4.0f * amplitude) << v;

                const float gain = rms (settled) / rms (tone);
                EXPECT_LE (gain, previousGain * dB (0.01f));
                previousGain = gain;
            }

            // The highest setting takes away most of a key it is far above.
            EXPECT_LT (previousGain, dB (-20.0f));
        }
    }
}

TEST (SideChainFilter, SteadySineKeepsItsLevelAt768kHz)
{
    // The filter that prepareToPlay switches on at 15 Hz keys a compressor that is working.
    constexpr double rate = 768000.0;
    TolWispAudioProcessor p;
    prepare (p, rate);
    setParameter (p, THRESHOLD_ID, -30.0f);
    const auto tone = tenthOfASecond (1000.0f, rate, 0.5f);
    for (int i = 0; i < 4; ++i)   // the envelope settles
        processSignal (p, { tone, tone }, 512);

    std::vector<float> levels;
    for (int i = 0; i < 5; ++i)
        levels.push_back (toDb (rms (processSignal (p, { tone, tone }, 512)[0])));

    EXPECT_LT (levels.front(), toDb (rms (tone)) - 3.0f) << "the tone should be compressed";
    for (const float level : levels)
        EXPECT_NEAR (level, levels.front(), 0.05f);
}

TEST (SideChainFilter, OrdinaryRatesKeepTheDesignedResponse)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        TolWispAudioProcessor p;
        prepare (p, rate);
        const std::vector<float> oneSample (1, 0.0f);

        for (const float setting : risingSettings)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz rate, " + juce::String (setting) + " Hz setting");
            setParameter (p, FILTER_FREQ_ID, setting);
            processSignal (p, { oneSample, oneSample }, 1);   // the coefficients are rebuilt at the block start

            const auto& installed = *p.sideChainFilters[0].coefficients;
            const auto designed = juce::dsp::IIR::Coefficients<double>::makeHighPass (rate, (double) setting, 0.5);

            for (const double multiple : { 0.5, 1.0, 2.0, 4.0, 10.0 })
            {
                const double hz = multiple * setting;
                if (hz >= 0.49 * rate)
                    continue;
                EXPECT_NEAR (toDb ((float) installed.getMagnitudeForFrequency (hz, rate)),
                             toDb ((float) designed->getMagnitudeForFrequency (hz, rate)), 0.05f) << hz << " Hz";
            }
        }
    }
}
