#pragma once

// Loads a VST3 bundle through JUCE's own VST3 hosting, as a DAW would.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tolwisp::host
{
/** ~/.vst3/tolWisp_Qor.vst3, where the README's install step puts the bundle. */
juce::File installedBundle();

/** Creates an instance of the first plug-in in the bundle; null with `error` set on failure. */
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle, double sampleRate,
                                                     int blockSize, juce::String& error);

/** Identity, buses and parameters, as lines of text. */
juce::StringArray describe (juce::AudioPluginInstance& plugin);
} // namespace tolwisp::host
