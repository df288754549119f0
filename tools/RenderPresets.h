#pragma once

// The preset of a render, by name or as a .tvp file, and the list of the names.

#include <juce_core/juce_core.h>

#include <memory>

namespace tolwisp::render
{
struct LoadedPreset
{
    std::unique_ptr<juce::XmlElement> document;
    juce::File file;        // the file it was read from; none for a built-in preset
    juce::String origin;    // where it came from, for the summary
};

/** A .tvp file, or a preset by "Folder/Name" in any case: from the user's preset
    folder first, else the built-in set. False with a message on failure. */
bool loadPreset (const juce::String& nameOrFile, LoadedPreset& preset, juce::String& error);

/** What --list-presets prints: every name loadPreset takes, each once, the user's
    folder as the preset menu lists it, then the built-in presets it lacks, marked. */
juce::String listPresetsText();
} // namespace tolwisp::render
