// A host state's preset selection held to what the preset folder lists: the
// bar shows the entry that Save writes, also after the folder changed, and a
// stored path that names anything but a listed preset file gets nothing
// outside the folder written, renamed or moved to the trash.

#include "FolderSnapshot.h"
#include "PresetBarTestSupport.h"

#include "StateDocument.h"

#include <functional>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
class StoredSelection : public PresetBarFixture
{
protected:
    /** Restores a host state that differs from the current one only in its selection. */
    void restoreSelection (int id, const juce::String& presetFile, bool outOfChooser, bool allValues = true)
    {
        auto state = StateDocument::create (*processor, StateDocument::hostState);
        ASSERT_NE (state, nullptr);
        state->setAttribute (INDEX_OF_CHOOSEN_PRESET_ID, id);
        state->setAttribute (IsPresetOutOfChooser, outOfChooser ? "1" : "0");
        state->setAttribute (IS_ALL_PRESET_VALUES_ID, allValues ? "1" : "0");
        state->setAttribute (PresetFile, presetFile);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*state, blob);
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
    }

    /** Save, with its chooser cancelled, and Delete, answered with OK: Save
        asks for a file, and no entry below the home changes. */
    void saveAndDeleteTouchNothing (const FolderEntries& before)
    {
        bar->comboBox.savePresetToFile();
        dialogs->answers = { true };
        bar->comboBox.deleteCurrentPreset();
        deliverMessages();

        EXPECT_EQ (dialogs->log.joinIntoString ("|"),
                   "choose Save as...|ask Are you sure you want to remove current preset?");
        EXPECT_EQ (changedPaths (before, entriesOf (home)), "");
        EXPECT_EQ (trash().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_FALSE (home.getChildFile (".Trash").exists());
    }

    /** Where the framework moves a deleted file for this home. */
    juce::File trash() const { return home.getChildFile (".local/share/Trash/files"); }
};

//==============================================================================
TEST_F (StoredSelection, AStaleIdGivesWayToTheStoredFileAndSaveWritesWhatTheBarShows)
{
    struct Case
    {
        const char* label;
        const char* added;     // a file added since the project was saved, or none
        const char* removed;   // a file removed since, or none
        bool barOpen;          // the state arrives while the editor is open
    };
    const Case cases[] = {
        { "a preset added before it", "Bright.tvp", nullptr, false },
        { "a preset removed before it", nullptr, "B.tvp", false },
        { "restored while the bar is open", "Bright.tvp", nullptr, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        presets.deleteRecursively();
        for (const char* name : { "B.tvp", "C.tvp", "D.tvp" })
            writeText (presets.getChildFile (name), presetText (-10));
        const auto saved = presets.getChildFile ("C.tvp");

        makeBar();
        const int storedId = idOf (saved);
        ASSERT_EQ (storedId, 3);

        if (c.added != nullptr)
            writeText (presets.getChildFile (c.added), presetText (-20));
        if (c.removed != nullptr)
            presets.getChildFile (c.removed).deleteFile();

        if (c.barOpen)
        {
            makeBar();
            restoreSelection (storedId, saved.getFullPathName(), false, false);
            deliverMessages();
        }
        else
        {
            restoreSelection (storedId, saved.getFullPathName(), false, false);
            makeBar();
        }

        ASSERT_NE (idOf (saved), storedId) << "the folder changed under the stored id";
        EXPECT_EQ (bar->comboBox.getText(), "*C");
        EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), idOf (saved));

        const auto before = entriesOf (home);
        setThreshold (-33.0f);
        bar->comboBox.savePresetToFile();

        EXPECT_TRUE (dialogs->log.isEmpty()) << "written in place";
        EXPECT_FLOAT_EQ ((float) parseDocumentFile (saved)->getChildByAttribute ("id", THRESHOLD_ID)
                             ->getDoubleAttribute ("value"),
                         -33.0f);
        EXPECT_EQ (changedPaths (before, entriesOf (home)), "MyPresets/C.tvp");
        EXPECT_EQ (bar->comboBox.getText(), "C");
    }
}

TEST_F (StoredSelection, AStoredFileThatIsGoneSelectsNothingAndSaveAsksForAFile)
{
    writeText (presets.getChildFile ("B.tvp"), presetText (-10));
    const auto gone = writeText (presets.getChildFile ("C.tvp"), presetText (-10));
    makeBar();
    const int storedId = idOf (gone);
    gone.deleteFile();

    restoreSelection (storedId, gone.getFullPathName(), false, false);
    makeBar();

    EXPECT_EQ (bar->comboBox.getText(), "No preset selected");
    EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), 0);
    bar->comboBox.savePresetToFile();
    EXPECT_EQ (dialogs->log.joinIntoString ("|"), "choose Save as...");
    EXPECT_FALSE (gone.exists());
}

TEST_F (StoredSelection, TheRecordedDefaultShowsAsDefaultAndIsNeitherSavedOverNorTrashed)
{
    const auto listed = writeText (presets.getChildFile ("Listed.tvp"), presetText (-10));
    const auto defaultFile = writeText (userDefaultPresetFile(), presetText (-15));
    const auto path = defaultFile.getFullPathName();
    writeSettings (nullptr, nullptr, nullptr, &path, nullptr);
    ASSERT_TRUE (trash().createDirectory().wasOk());
    makeBar();

    struct Case { const char* label; int storedId; bool gone; };
    for (const auto& c : { Case { "as stored", 1, false }, Case { "under a stale id", idOf (listed), false },
                           Case { "its file gone", 1, true } })
    {
        SCOPED_TRACE (c.label);
        if (c.gone)
            defaultFile.moveFileTo (home.getChildFile ("kept aside.tvp"));
        const auto before = entriesOf (home);
        restoreSelection (c.storedId, path, false);
        makeBar();

        EXPECT_EQ (bar->comboBox.getText(), "Default");
        EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), 1);

        saveAndDeleteTouchNothing (before);
    }
}

//==============================================================================
struct OutsideCase
{
    const char* label;
    std::function<juce::String (const juce::File& home, const juce::File& presets)> storedPath;   // the stored text
    bool outOfChooser;
    const char* expectedText;
    int expectedId;
};

TEST_F (StoredSelection, AStoredPathThatIsNoListedPresetGetsNothingWrittenMovedOrTrashed)
{
    // A user's home with a preset folder, files and folders the project must not reach.
    const auto listed = writeText (presets.getChildFile ("Listed.tvp"), presetText (-10));
    writeText (presets.getChildFile ("Sub/Kept.tvp"), presetText (-11));
    writeText (home.getChildFile ("notes.txt"), "my notes\n");
    writeText (home.getChildFile ("Documents/letter.txt"), "a letter\n");
    writeText (home.getChildFile ("Outside.tvp"), presetText (-12));
    makeLink (presets.getChildFile ("Escape.tvp"), home.getChildFile ("notes.txt").getFullPathName());
    makeLink (presets.getChildFile (".hidden.tvp"), home.getChildFile ("Outside.tvp").getFullPathName());
    makeLink (home.getChildFile ("Shortcut.tvp"), home.getChildFile ("Outside.tvp").getFullPathName());
    ASSERT_TRUE (trash().createDirectory().wasOk());

    using Place = std::function<juce::String (const juce::File&, const juce::File&)>;
    const auto in = [] (const char* name) -> Place
    { return [name] (const juce::File& h, const juce::File&) { return h.getChildFile (name).getFullPathName(); }; };
    const auto inPresets = [] (const char* name) -> Place
    { return [name] (const juce::File&, const juce::File& p) { return p.getChildFile (name).getFullPathName(); }; };
    const auto text = [] (const char* path) -> Place
    { return [path] (const juce::File&, const juce::File& p) { return juce::String (path).replace ("$P", p.getFullPathName()); }; };

    const OutsideCase cases[] = {
        { "a text file in the home", in ("notes.txt"), false, "No preset selected", 0 },
        { "a folder in the home", in ("Documents"), false, "No preset selected", 0 },
        { "a folder of the preset folder", inPresets ("Sub"), false, "No preset selected", 0 },
        { "the preset folder itself", inPresets ("."), false, "No preset selected", 0 },
        { "a preset outside the folder", in ("Outside.tvp"), false, "No preset selected", 0 },
        { "a link from outside to outside", in ("Shortcut.tvp"), false, "No preset selected", 0 },
        { "a link in the folder to a text file", inPresets ("Escape.tvp"), false, "No preset selected", 0 },
        { "a hidden link out of the folder", inPresets (".hidden.tvp"), false, "No preset selected", 0 },
        { "a way out through the parent", text ("$P/Sub/../../Outside.tvp"), false, "No preset selected", 0 },
        // Only a full path names a file: the state keeps no file, as for "Default".
        { "a relative path", text ("MyPresets/Listed.tvp"), false, "Default", 1 },
        // Opened from outside the menu: a preset file anywhere shows by name, nothing else does.
        { "opened: a preset outside the folder", in ("Outside.tvp"), true, "Outside", 0 },
        { "opened: a text file", in ("notes.txt"), true, "No preset selected", 0 },
        { "opened: a folder", in ("Documents"), true, "No preset selected", 0 },
        { "opened: a link in the folder to a text file", inPresets ("Escape.tvp"), true, "No preset selected", 0 },
    };

    const auto before = entriesOf (home);
    setThreshold (-40.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        makeBar();
        // The stored id names a listed preset: the bar shows it no more than Save writes it.
        restoreSelection (idOf (listed), c.storedPath (home, presets), c.outOfChooser);
        makeBar();

        EXPECT_EQ (bar->comboBox.getText(), c.expectedText);
        EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), c.expectedId);

        saveAndDeleteTouchNothing (before);
        EXPECT_FLOAT_EQ (threshold(), -40.0f) << "nothing applied";
    }
}
} // namespace
