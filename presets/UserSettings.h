#pragma once

// Per-user places (settings folder, default preset folder) and the settings
// file that keeps the editor size, the preset folder, the user's default
// preset and whether the factory presets were installed.

#include <juce_core/juce_core.h>

#include "TolWispConstants.h"   // plugNameValue, which the settings file carries too

namespace tolwisp
{
// Sub paths below the user's application-data folder, spelled with
// backslashes; userDataPath turns them into native paths.
inline constexpr const char* settingsSubPath = "Tolvark\\tolWisp_Qor\\";
inline constexpr const char* presetsSubPath = "Tolvark\\Presets\\tolWisp_Qor\\";
inline constexpr const char* settingsFileName = "tolWisp_Qor.tvo";
inline constexpr const char* defaultPresetFileName = "default.tvp";
inline constexpr const char* settingsRootTag = "tolWispPreferencesTag";

/** The five values of the settings file, with the defaults a reader gives
    for a missing file or attribute. */
struct UserSettings
{
    static constexpr float defaultHeight = 421.0f;
    static constexpr float minHeight = 223.0f;
    static constexpr float maxHeight = 892.0f;
    static constexpr int defaultSizeStep = 2;
    static constexpr int maxSizeStep = 6;

    static constexpr const char* heightAttribute = "plugin_height";
    static constexpr const char* sizeStepAttribute = "plugin_size";
    static constexpr const char* presetFolderAttribute = "preset_dir_path";
    static constexpr const char* defaultPresetAttribute = "default_preset_file";
    static constexpr const char* presetsInstalledAttribute = "presets_exist";
};

/** Full path of a special location joined with a backslash-spelled sub path,
    in native form; a sub path that ends with a backslash gives a folder path
    ending with the native separator. */
juce::String userDataPath (juce::File::SpecialLocationType location, const juce::String& subPath);

juce::File settingsFolder();
juce::File settingsFile();
juce::File userDefaultPresetFile();
juce::String defaultPresetFolderPath();   // ends with the separator

/** Writes the given values (null pointers leave their attributes alone) into
    the settings file, keeping the rest of an existing file of the right tag. */
void writeSettings (const float* height, const int* sizeStep, const juce::String* presetFolder,
                    const juce::String* defaultPresetFile, const bool* presetsInstalled);

/** Reads the requested values; never fails, gives defaults for anything
    missing, unreadable or out of range. */
void readSettings (float* height, int* sizeStep, juce::String* presetFolder,
                   juce::String* defaultPresetFile, bool* presetsInstalled);
} // namespace tolwisp
