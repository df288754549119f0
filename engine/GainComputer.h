#pragma once

#include "GainSmoother.h"

#include <atomic>

namespace tolwisp
{
/** Static compression curve (threshold, ratio, soft knee) in a normalised dB
    domain (1 = 0 dBFS, 0 = -96 dBFS), followed by the GainSmoother.
    The curve fields are written with atomic exchanges on any thread and read
    every sample by the audio thread. */
struct GainComputer
{
    using Entry = float (*) (GainComputer&, float& level, int& channel);

    Entry detectorEntry;
    std::atomic<float> thresholdNorm { 1.0f };
    std::atomic<float> curveRatio { 1.0f };
    std::atomic<float> kneeWidth { 0.0f };
    std::atomic<float> knee { 0.0f };
    std::atomic<float> kneeCentre { 0.0f };
    std::atomic<float> kneeTop { 0.0f };
    std::atomic<float> kneeLowerNorm { 0.0f };
    std::atomic<float> kneeUpperNorm { 0.0f };
    std::atomic<float> kneeLowerLin { 0.0f };
    std::atomic<float> kneeUpperLin { 0.0f };
    std::atomic<float> invRatio { 0.0f };
    std::atomic<float> ratioComplement { 0.0f };
    std::atomic<float> kneeA { 0.0f };
    std::atomic<float> kneeB { 0.0f };
    std::atomic<float> kneeC { 0.0f };
    std::atomic<float> widthFactor { 0.0f };
    std::atomic<float> slope { 0.0f };
    std::atomic<float> intercept { 0.0f };
    GainSmoother smoother;

    GainComputer() noexcept;

    static float gainThenSmooth (GainComputer& computer, float& level, int& channel) noexcept;
    float staticGainCurve (float level) const noexcept;

    void setRatioCoefficients() noexcept;
    void setThresholdAndKnee() noexcept;
    void updateKneeCoefficients() noexcept;
    void updateEnvelopeCoefficients (float k, float sampleRate) noexcept;

    /** Ratio set-up path: store r, recompute the ratio terms, the knee width and the curve. */
    void setRatio (float ratio) noexcept;
    /** Knee set-up path with the current width factor. */
    void setKnee (float kneeAmount) noexcept;

    static float normalisedLevel (float linear) noexcept;
    static float normalisedToLinear (float normalised) noexcept;
};
} // namespace tolwisp
