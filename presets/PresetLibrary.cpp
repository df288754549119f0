// The preset folder tree and its ids, stepping, applying a preset, and the
// seven preset file actions.

#include "PresetLibrary.h"

#include "FactoryPresets.h"
#include "StateDocument.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <algorithm>

namespace tolwisp
{
namespace
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;

    const juce::String presetPattern = juce::String ("*") + presetFileExtension;
}

PresetLibrary::PresetLibrary (TolWispAudioProcessor& p)
    : processor (p),
      selection (p.presetSelection),
      dialogs (std::make_unique<PresetDialogs>())
{
    juce::String folder;
    readSettings (nullptr, nullptr, &folder, &defaultPresetFile, nullptr);
    setPresetFolder (folder, {});

    presetIdToPath[1] = defaultPresetFile;
    defaultPresetFileSet = defaultPresetFile.isNotEmpty();
}

//==============================================================================
void PresetLibrary::setPresetFolder (const juce::String& folderPath, const juce::String& name)
{
    presetFolder = StateDocument::fileFromPath (folderPath);

    for (auto it = presetIdToPath.begin(); it != presetIdToPath.end();)
        it = it->first == 1 ? std::next (it) : presetIdToPath.erase (it);

    root = presetFolder != juce::File() ? listPresetTree (presetFolder) : Folder();
    listed = presetsInMenuOrder (root);
    presetCount = 1 + (int) listed.size();
    idOfNamedPreset = -1;

    for (const auto& preset : listed)
    {
        presetIdToPath[preset.entry.id] = preset.entry.file.getFullPathName();

        // A later match replaces an earlier one: the top folder's file wins.
        if (preset.entry.file.getFileName().equalsIgnoreCase (name))
            idOfNamedPreset = preset.entry.id;
    }

    display->presetsListed();
}

int PresetLibrary::listedIdOf (const juce::File& file, int storedId) const
{
    const auto real = realPresetFilePath (file);

    if (real.isEmpty())
        return 0;

    // Another entry may be the same file through a link; the stored id keeps it apart.
    const auto sameFile = [&] (const NamedPreset& preset) { return preset.entry.realPath == real; };
    auto match = storedId >= 2 && storedId <= presetCount && sameFile (listed[(size_t) storedId - 2])
                     ? listed.begin() + (storedId - 2)
                     : std::find_if (listed.begin(), listed.end(), sameFile);

    // Still the file that was listed, not something put in its place since.
    if (match == listed.end() || realPresetFilePath (match->entry.file) != real)
        return 0;

    return match->entry.id;
}

int PresetLibrary::resolveSelection()
{
    auto& chosen = selection.chosenPresetId;
    const auto file = selection.getPresetFile();

    if (file == juce::File())
    {
        chosen.store (1);
        return 1;
    }

    if (selection.presetOutOfChooser)
    {
        selection.presetOutOfChooser = realPresetFilePath (file).isNotEmpty();
        chosen.store (0);
        return 0;
    }

    const auto recordedDefault = StateDocument::fileFromPath (presetIdToPath[1]);
    const bool isRecordedDefault = defaultPresetFileSet && file == recordedDefault;

    int id = chosen.load() == 1 && isRecordedDefault ? 1 : listedIdOf (file, chosen.load());

    // "Default" writes and deletes nothing, so its recorded file counts even when gone.
    if (id == 0 && isRecordedDefault)
        id = 1;
    else if (id > 1)
        selection.setPresetFile (listed[(size_t) id - 2].entry.file);

    chosen.store (id);
    return id;
}

//==============================================================================
int PresetLibrary::stepToNext()
{
    auto& chosen = selection.chosenPresetId;

    if (chosen.fetch_add (1) + 1 > presetCount)
        chosen.store (1);

    return chosen.load();
}

int PresetLibrary::stepToPrevious()
{
    auto& chosen = selection.chosenPresetId;

    if (chosen.fetch_sub (1) - 1 < 1)
        chosen.store (presetCount);

    return chosen.load();
}

//==============================================================================
bool PresetLibrary::applyPreset (juce::XmlElement* document)
{
    // Off until the refresh that follows, so that the change check sees no edit.
    selection.presetChangeWatch.store (false);
    return document != nullptr && StateDocument::apply (processor, *document, StateDocument::presetFile);
}

void PresetLibrary::applyEntry (int id)
{
    selection.presetOutOfChooser = false;
    selection.chosenPresetId.store (id);
    selection.presetModified.store (false);
    selection.allPresetValues.store (true);
    selection.setPresetFile (juce::File());

    if (id != 1 || defaultPresetFileSet)
        selection.setPresetFile (StateDocument::fileFromPath (presetIdToPath[id]));

    bool builtIn = false;
    auto document = presetDocumentOrBuiltInDefault (selection.getPresetFile(), builtIn);

    if (builtIn)
        selection.chosenPresetId.store (1);

    if (applyPreset (document.get()))
        processor.refreshAllParameters();
}

//==============================================================================
juce::File PresetLibrary::choose (const juce::String& title, const juce::String& pattern, int flags)
{
    return dialogs->chooseFile (title, presetFolder, pattern, flags, display->dialogParent());
}

bool PresetLibrary::ask (const juce::String& title, const juce::String& message)
{
    return dialogs->askOkCancel (title, message, display->dialogParent());
}

void PresetLibrary::tell (const juce::String& title, const juce::String& message)
{
    dialogs->tell (title, message, display->dialogParent());
}

bool PresetLibrary::writePresetDocument (const juce::File& file)
{
    const auto document = StateDocument::create (processor, StateDocument::presetFile);
    const auto written = document != nullptr ? writeDocumentFile (*document, file)
                                             : juce::Result::fail ("the current state gives no document");

    if (written.failed())
        tell ("Preset not saved", "The preset could not be written to\n\n" + file.getFullPathName() + "\n\nbecause "
                                      + written.getErrorMessage() + ". The file is left as it was.");

    return written.wasOk();
}

void PresetLibrary::loadPresetFromChooser()
{
    const auto chosen = choose ("Choose preset", presetPattern, Flags::openMode | Flags::canSelectFiles);

    if (chosen == juce::File())
        return;

    // A file that does not parse applies nothing but still becomes the current preset.
    if (auto document = parseDocumentFile (chosen); document != nullptr && ! applyPreset (document.get()))
        return;

    selection.setPresetFile (chosen);
    processor.refreshAllParameters();

    selection.presetOutOfChooser = true;
    selection.chosenPresetId.store (0);
    display->select (0, juce::dontSendNotification);
    display->showText (chosen.getFileNameWithoutExtension());
}

void PresetLibrary::savePresetToFile()
{
    // Only a listed file is written in place; anything else goes through the chooser.
    const int id = resolveSelection();

    if (id < 2)
    {
        saveAsPreset();
        return;
    }

    // Through a temporary file like every other write: rewriting the preset in
    // place would leave it cut short if the write failed half way.
    if (! writePresetDocument (listed[(size_t) id - 2].entry.file))
        return;

    display->showEntry (id);
}

void PresetLibrary::saveAsPreset()
{
    const auto chosen = choose ("Save as...", presetPattern,
                                Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting);

    if (chosen == juce::File())
        return;

    const auto folder = chosen.getParentDirectory().getFullPathName();

    if (folder.toUpperCase().indexOf (presetFolder.getFullPathName().toUpperCase()) == -1
        && ! ask ("Outside of presets folder",
                  "Are you sure you want to save preset in:\n\n" + folder + "\n\n"
                      + "It's outside of presets folder, so you will not see saved preset in "
                        "preset browser, until you don't change preset folder"))
        return;

    // A file that was not written does not become the current preset.
    if (! writePresetDocument (chosen))
        return;

    selection.setPresetFile (chosen);

    setPresetFolder (presetFolder.getFullPathName(), chosen.getFileName());

    if (idOfNamedPreset >= 0)
        display->select (idOfNamedPreset, juce::sendNotificationAsync);
}

void PresetLibrary::saveAsDefaultPreset()
{
    if (! ask ("Save As Default", "Are you sure you want to override default preset?"))
        return;

    const auto file = userDefaultPresetFile();

    // The writer creates the folder; a failed save records no default.
    if (! writePresetDocument (file))
        return;

    const auto path = file.getFullPathName();
    writeSettings (nullptr, nullptr, nullptr, &path, nullptr);

    defaultPresetFileSet = true;
    presetIdToPath[1] = path;

    display->select (1, juce::sendNotificationSync);
}

void PresetLibrary::deleteCurrentPreset()
{
    if (! ask ("Are you sure you want to remove current preset?", "Current preset file will be moved to thrash."))
        return;

    // Only a listed file goes, never the default preset, a file opened from
    // elsewhere or whatever a stored path names.
    const int id = resolveSelection();

    if (id < 2)
        return;

    listed[(size_t) id - 2].entry.file.moveToTrash();

    setPresetFolder (presetFolder.getFullPathName(), {});
    display->select (1, juce::sendNotificationAsync);
}

void PresetLibrary::choosePresetFolder()
{
    const auto chosen = choose ("Choose preset folder", "*", Flags::openMode | Flags::canSelectDirectories);

    if (chosen == juce::File())
        return;

    const auto folder = chosen.getFullPathName();
    setPresetFolder (folder, {});

    selection.chosenPresetId.store (0);
    display->select (0, juce::dontSendNotification);
    display->showText ("No preset selected");

    defaultPresetFileSet = false;
    defaultPresetFile = {};
    readSettings (nullptr, nullptr, nullptr, &defaultPresetFile, nullptr);

    if (defaultPresetFile.isNotEmpty())
    {
        defaultPresetFileSet = true;
        presetIdToPath[1] = defaultPresetFile;
    }

    writeSettings (nullptr, nullptr, &folder, nullptr, nullptr);
}

void PresetLibrary::restoreFactoryPresets()
{
    if (! ask ("Are you sure you want to restore the factory presets?",
               "If you have overwritten any factory presets or the default preset, "
               "your changes will be lost."))
        return;

    // Only the file "Save as default" writes goes: a settings file may name
    // any of the user's own presets as the default, and those are kept.
    const auto recordedDefault = StateDocument::fileFromPath (presetIdToPath[1]);

    if (recordedDefault == userDefaultPresetFile() && recordedDefault.existsAsFile())
        recordedDefault.deleteFile();

    const auto folder = defaultPresetFolderPath();
    const auto installed = installFactoryPresets (folder);
    setPresetFolder (folder, {});

    defaultPresetFileSet = false;
    defaultPresetFile = {};
    presetIdToPath[1] = {};

    display->select (2, juce::dontSendNotification);
    display->select (1, juce::sendNotificationSync);

    if (installed.failed())
        tell ("Factory presets not restored", installed.getErrorMessage());
}
} // namespace tolwisp
