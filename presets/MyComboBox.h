#pragma once

// The box of the preset bar: its menu shows the preset library's tree, then
// "Default" and the sub-menu "Options" whose items run the library's preset
// file actions. It shows the library and forwards to it.

#include <juce_gui_basics/juce_gui_basics.h>

#include "PresetLibrary.h"

#include <atomic>
#include <map>
#include <memory>

namespace tolwisp
{
class TolWispAudioProcessor;
struct PresetSelectionState;
class PresetComboBox;

class MyComboBox : public juce::ComboBox, private PresetLibrary::Display
{
public:
    MyComboBox (TolWispAudioProcessor& processor, PresetComboBox& presetBox);
    ~MyComboBox() override;

    /** Lists the folder again and rebuilds the menu; see PresetLibrary. */
    void setPresetFolder (const juce::String& folderPath, const juce::String& name);

    /** Fills one menu level from one level of the library's tree; true when it
        added anything. */
    bool buildPresetMenu (const PresetLibrary::Folder& folder, juce::PopupMenu& menu);

    // The actions of "Options".
    void loadPresetFromChooser() { library.loadPresetFromChooser(); }
    void savePresetToFile() { library.savePresetToFile(); }
    void saveAsPreset() { library.saveAsPreset(); }
    void saveAsDefaultPreset() { library.saveAsDefaultPreset(); }
    void deleteCurrentPreset() { library.deleteCurrentPreset(); }
    void choosePresetFolder() { library.choosePresetFolder(); }
    void restoreFactoryPresets() { library.restoreFactoryPresets(); }

    /** Where the actions ask their questions; the native dialogs unless replaced. */
    void setDialogs (std::unique_ptr<PresetDialogs> replacement) { library.setDialogs (std::move (replacement)); }

    PresetLibrary library;

    // The owning bar, views of the library's lists (only the library writes
    // them), the processor and its preset selection, and the options.
    PresetComboBox* presetBox;
    const juce::File& presetFolder;
    const juce::String& defaultPresetFile;
    std::map<int, juce::String>& presetIdToPath;
    const bool& defaultPresetFileSet;
    const int& presetCount;
    TolWispAudioProcessor* processor;
    std::atomic<int>& chosenPresetId;
    std::atomic<bool>& presetOutOfChooser;
    PresetSelectionState& selection;
    juce::PopupMenu optionsMenu;
    const int& idOfNamedPreset;

private:
    void presetsListed() override;
    void select (int id, juce::NotificationType notification) override { setSelectedId (id, notification); }
    void showText (const juce::String& text) override { setText (text, juce::dontSendNotification); }
    void showEntry (int id) override;
    juce::Component* dialogParent() override { return this; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyComboBox)
};
} // namespace tolwisp
