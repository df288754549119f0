#pragma once

// The box of the preset bar: its menu lists the preset folder tree, then
// "Default" and the sub-menu "Options" with the preset file actions.

#include <juce_gui_basics/juce_gui_basics.h>

#include "PresetDialogs.h"

#include <atomic>
#include <map>
#include <memory>

namespace tolwisp
{
class TolWispAudioProcessor;
class PresetComboBox;

class MyComboBox : public juce::ComboBox
{
public:
    MyComboBox (TolWispAudioProcessor& processor, PresetComboBox& presetBox);
    ~MyComboBox() override;

    /** Rebuilds the menu from the folder; idOfNamedPreset then names the
        listed file called `name` (with extension, any case), or is -1. */
    void setPresetFolder (const juce::String& folderPath, const juce::String& name);
    bool buildPresetMenu (const juce::File& folder, juce::PopupMenu& menu, const juce::String& name);

    // The actions of "Options".
    void loadPresetFromChooser();
    void savePresetToFile();
    void saveAsPreset (juce::File& target);
    void saveAsDefaultPreset();
    void deleteCurrentPreset();
    void choosePresetFolder();
    void restoreFactoryPresets();

    /** Where the actions ask their questions; the native dialogs unless replaced. */
    void setDialogs (std::unique_ptr<PresetDialogs> replacement) { dialogs = std::move (replacement); }

    PresetComboBox* presetBox;
    juce::File presetFolder;
    juce::String defaultPresetFile;
    std::map<int, juce::String> presetIdToPath;
    bool defaultPresetFileSet = false;
    int presetCount = 1;
    TolWispAudioProcessor* processor;
    std::atomic<int>& chosenPresetId;
    bool& presetOutOfChooser;
    juce::File& presetFile;
    juce::PopupMenu optionsMenu;
    int idOfNamedPreset = -1;

private:
    void writePresetDocument (const juce::File& file) const;

    std::unique_ptr<PresetDialogs> dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyComboBox)
};
} // namespace tolwisp
