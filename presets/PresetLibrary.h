#pragma once

// The presets behind the preset bar: the preset folder tree with its menu ids,
// stepping through them, applying a preset to the processor, and the seven
// preset file actions. The box and the bar only show it and forward to it.

#include <juce_gui_basics/juce_gui_basics.h>

#include "PresetDialogs.h"
#include "PresetTree.h"

#include <map>
#include <memory>
#include <vector>

namespace tolwisp
{
class TolWispAudioProcessor;
struct PresetSelectionState;

class PresetLibrary
{
public:
    using Folder = PresetTree;

    /** What the actions ask of whatever shows the library; without one they
        show nothing. */
    struct Display
    {
        virtual ~Display() = default;
        virtual void presetsListed() {}                               // the tree was listed again
        virtual void select (int /*id*/, juce::NotificationType) {}   // 0 selects no entry
        virtual void showText (const juce::String&) {}
        virtual void showEntry (int /*id*/) {}                        // the entry's own text, without a marker
        virtual juce::Component* dialogParent() { return nullptr; }
    };

    /** Lists the preset folder that the settings name and takes the recorded
        default preset file as the entry "Default". */
    explicit PresetLibrary (TolWispAudioProcessor& processor);

    void setDisplay (Display* newDisplay) { display = newDisplay != nullptr ? newDisplay : &noDisplay; }

    /** Where the actions ask their questions and report what failed; the native
        dialogs unless replaced. */
    void setDialogs (std::unique_ptr<PresetDialogs> replacement) { dialogs = std::move (replacement); }

    /** Lists the folder's tree again; idOfNamedPreset then names the listed
        file called `name` (with extension, any case), or is -1. */
    void setPresetFolder (const juce::String& folderPath, const juce::String& name);
    const Folder& tree() const { return root; }

    /** 1 is "Default", 2 to presetCount the listed files. */
    bool isEntry (int id) const { return id >= 1 && id <= presetCount; }

    /** Holds the processor's preset selection to what is listed now and gives
        the id the bar shows. No stored file is "Default". A stored file counts
        only as a listed entry, found by its real file when the stored id names
        another entry; as "Default" when it is the recorded default preset file;
        or, opened from outside the menu, as any regular .tvp file. Anything else
        leaves no preset selected: id 0, not opened from outside the menu. Run
        when the bar is built and when a host state was restored, and by Save and
        Delete right before they act, so they only ever touch a listed file. */
    int resolveSelection();

    /** Moves the chosen id one entry on or back, round from either end (from no
        entry, next gives "Default" and previous the last), and gives it. */
    int stepToNext();
    int stepToPrevious();

    /** Makes the entry the current preset and applies its file; a missing or
        unreadable file applies the built-in default preset under id 1. */
    void applyEntry (int id);

    // The seven actions of "Options".
    void loadPresetFromChooser();
    void savePresetToFile();
    void saveAsPreset();
    void saveAsDefaultPreset();
    void deleteCurrentPreset();
    void choosePresetFolder();
    void restoreFactoryPresets();

    // Written only by the library; the box shows them under the same names.
    juce::File presetFolder;
    juce::String defaultPresetFile;                 // as the settings record it
    std::map<int, juce::String> presetIdToPath;     // id 1: the recorded default preset file, or empty
    bool defaultPresetFileSet = false;
    int presetCount = 1;
    int idOfNamedPreset = -1;

private:
    int listedIdOf (const juce::File& file, int storedId) const;
    bool applyPreset (juce::XmlElement* document);
    bool writePresetDocument (const juce::File& file);   // false, with the person told why, when nothing was written
    juce::File choose (const juce::String& title, const juce::String& pattern, int flags);
    bool ask (const juce::String& title, const juce::String& message);
    void tell (const juce::String& title, const juce::String& message);

    TolWispAudioProcessor& processor;
    PresetSelectionState& selection;
    Folder root;
    std::vector<NamedPreset> listed;   // ids 2 to presetCount in order
    std::unique_ptr<PresetDialogs> dialogs;
    Display noDisplay;
    Display* display = &noDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetLibrary)
};
} // namespace tolwisp
