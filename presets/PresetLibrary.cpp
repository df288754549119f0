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

    /** The visible children of a folder in the order the menu lists them and
        the bar steps through them: the shown names compared ignoring case with
        numbers by value ("Take 2" before "take 10"), the exact file name
        breaking ties. Hidden files (an interrupted write's temporary file)
        never show. */
    std::vector<juce::File> presetTreeLevel (const juce::File& folder, int whatToLookFor, const juce::String& pattern)
    {
        const auto found = folder.findChildFiles (whatToLookFor | juce::File::ignoreHiddenFiles, false, pattern);
        const bool folders = whatToLookFor == juce::File::findDirectories;
        const auto shownName = [folders] (const juce::File& f)
        { return folders ? f.getFileName() : f.getFileNameWithoutExtension(); };

        std::vector<juce::File> children (found.begin(), found.end());
        // Stable: it stays within bounds even if the name order were not transitive.
        std::stable_sort (children.begin(), children.end(), [&] (const juce::File& a, const juce::File& b)
        {
            if (const int natural = shownName (a).compareNatural (shownName (b), false); natural != 0)
                return natural < 0;
            return a.getFileName().compare (b.getFileName()) < 0;
        });
        return children;
    }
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

    presetCount = 1;
    idOfNamedPreset = -1;
    root = {};

    if (presetFolder != juce::File())
        listFolder (presetFolder, root, name);

    display->presetsListed();
}

bool PresetLibrary::listFolder (const juce::File& folder, Folder& level, const juce::String& name)
{
    for (const auto& subFolder : presetTreeLevel (folder, juce::File::findDirectories, "*"))
    {
        Folder child { subFolder.getFileName(), {}, {} };

        if (listFolder (subFolder, child, name))
            level.folders.push_back (std::move (child));
    }

    for (const auto& file : presetTreeLevel (folder, juce::File::findFiles, presetPattern))
    {
        const int id = ++presetCount;
        level.presets.push_back ({ id, file.getFileNameWithoutExtension() });
        presetIdToPath[id] = file.getFullPathName();

        if (file.getFileName().equalsIgnoreCase (name))
            idOfNamedPreset = id;
    }

    return ! level.folders.empty() || ! level.presets.empty();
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
    const int id = selection.chosenPresetId.load();
    const auto file = selection.getPresetFile();

    if (! (id > 1 && id <= presetCount && file != juce::File() && file.exists()))
    {
        saveAsPreset();
        return;
    }

    // Through a temporary file like every other write: rewriting the preset in
    // place would leave it cut short if the write failed half way.
    if (! writePresetDocument (file))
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

    if (selection.getPresetFile() == juce::File())
        return;

    selection.getPresetFile().moveToTrash();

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
