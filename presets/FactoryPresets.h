#pragma once

// The factory presets and the built-in default preset carried inside the
// library, their installation, and the writing of preset files.

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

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

/** The document of a preset file; the built-in default preset's when the file
    is missing or does not parse, and then `builtIn` is set. */
std::unique_ptr<juce::XmlElement> presetDocumentOrBuiltInDefault (const juce::File& file, bool& builtIn);

/** Writes one preset document, given as text, to the file at the path; a file
    that cannot be written or a text that does not parse is skipped, and the
    result says why. */
juce::Result writePresetFile (const juce::String& text, const juce::String& path);

/** Writes every factory preset below the folder (a full path ending with the
    separator) and records a fresh installation in the settings. Touches no
    other file in the folder. A preset that cannot be written is skipped; the
    result then tells the person how many and why. */
juce::Result installFactoryPresets (const juce::String& folder);

/** First use on this account: installs the factory presets into the default
    preset folder unless the settings record an installation or the folder
    exists already. */
void installFactoryPresetsOnFirstUse();

/** The file of a preset below a preset folder. */
juce::File factoryPresetFile (const juce::String& folder, const FactoryPreset& preset);
} // namespace tolwisp
