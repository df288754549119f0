#pragma once

// The factory presets and the built-in default preset carried inside the
// library, and the writing of preset files.

#include <juce_core/juce_core.h>

#include <array>

namespace tolwisp
{
struct FactoryPreset
{
    const char* subFolder;   // below the preset folder; nested folders joined with a backslash
    const char* name;        // the file name without ".tvp"

    /** The embedded preset document. */
    juce::String text() const;
};

inline constexpr int numFactoryPresets = 53;
extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;

inline constexpr const char* presetFileExtension = ".tvp";

/** The preset applied when no usable default preset file exists. */
juce::String builtInDefaultPreset();

/** Writes one preset document, given as text, to the file at the path; a file
    that cannot be created or a text that does not parse is skipped. */
void writePresetFile (const juce::String& text, const juce::String& path);

/** Writes every factory preset below the folder (a full path ending with the
    separator) and records a fresh installation in the settings. Touches no
    other file in the folder. */
void installFactoryPresets (const juce::String& folder);

/** The file of a preset below a preset folder. */
juce::File factoryPresetFile (const juce::String& folder, const FactoryPreset& preset);
} // namespace tolwisp
