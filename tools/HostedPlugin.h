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

/** Gives a hosted VST3 the plug-in's own state blob, wrapped as JUCE's VST3 host keeps
    component state, so the plug-in's setStateInformation receives it unchanged. */
void setPluginState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& ownState);

/** The plug-in's own state blob, taken out of the state the VST3 host keeps; empty if none. */
juce::MemoryBlock getPluginState (juce::AudioPluginInstance& plugin);

/** The plug-in's own state document, read as the plug-in reads a host state; null if none. */
std::unique_ptr<juce::XmlElement> getPluginDocument (juce::AudioPluginInstance& plugin);

/** Identity and buses, as lines of text. */
juce::StringArray describe (juce::AudioPluginInstance& plugin);
} // namespace tolwisp::host
