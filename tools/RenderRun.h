#pragma once

// The work of tolwisp-render after its arguments are read, apart from main() so
// that the tests can drive it.

#include "RenderArguments.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <ostream>

namespace tolwisp::render
{
/** Loads the plug-in, renders and prints the summary (or the --info or
    --list-presets text); returns an ExitCode. */
int runRender (const RenderOptions& options, std::ostream& out, std::ostream& err);

/** The generated test signal: drum-like hits over a sustained tone, stereo. */
juce::AudioBuffer<float> generateTestSignal (double sampleRate, double seconds);
} // namespace tolwisp::render
