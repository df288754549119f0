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
} // namespace tolwisp
