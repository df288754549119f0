// The block kernels, one per processing mode, that processBlock installs through a
// function pointer.

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tolwisp
{
class TolWispAudioProcessor;

// Block kernels, one per processing mode, installed through plain function pointers.
void processSamplesDirect (TolWispAudioProcessor&, juce::AudioBuffer<float>&) noexcept;
void processSamplesAudition (TolWispAudioProcessor&, juce::AudioBuffer<float>&) noexcept;
void processSamplesLookAhead (TolWispAudioProcessor&, juce::AudioBuffer<float>&) noexcept;
void processSamplesLookAheadAudition (TolWispAudioProcessor&, juce::AudioBuffer<float>&) noexcept;

// Per-sample, per-channel detector: updates the channel's gain and returns the input sample.
float computeChannelGain (TolWispAudioProcessor&, juce::AudioBuffer<float>&, int channel, int sample) noexcept;
float computeChannelGainFeedback (TolWispAudioProcessor&, juce::AudioBuffer<float>&, int channel, int sample) noexcept;
} // namespace tolwisp
