#include "MyComboBox.h"

#include "FactoryPresets.h"
#include "PresetDocument.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <algorithm>
#include <vector>

namespace tolwisp
{
namespace
{
    // A settings file may name anything; a path that is not absolute names no folder.
    juce::File fileFromPath (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    using Flags = juce::FileBrowserComponent::FileChooserFlags;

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

MyComboBox::MyComboBox (TolWispAudioProcessor& p, PresetComboBox& bar)
    : juce::ComboBox (juce::String()),
      presetBox (&bar),
      processor (&p),
      chosenPresetId (p.presetSelection.chosenPresetId),
      presetOutOfChooser (p.presetSelection.presetOutOfChooser),
      selection (p.presetSelection),
      dialogs (std::make_unique<PresetDialogs>())
{
    optionsMenu.addItem ("Open", [this] { loadPresetFromChooser(); });
    optionsMenu.addItem ("Save", [this] { savePresetToFile(); });
    optionsMenu.addItem ("Save as...", [this] { saveAsPreset(); });
    optionsMenu.addItem ("Save as default", [this] { saveAsDefaultPreset(); });
    optionsMenu.addItem ("Delete", [this] { deleteCurrentPreset(); });
    optionsMenu.addItem ("Change preset folder", [this] { choosePresetFolder(); });
    optionsMenu.addItem ("Restore factory presets", [this] { restoreFactoryPresets(); });

    juce::String folder;
    readSettings (nullptr, nullptr, &folder, &defaultPresetFile, nullptr);
    setPresetFolder (folder, {});

    presetIdToPath[1] = defaultPresetFile;
    defaultPresetFileSet = defaultPresetFile.isNotEmpty();

    setWantsKeyboardFocus (false);
}

MyComboBox::~MyComboBox() = default;

void MyComboBox::setPresetFolder (const juce::String& folderPath, const juce::String& name)
{
    presetFolder = fileFromPath (folderPath);

    auto& root = *getRootMenu();
    root.clear();

    for (auto it = presetIdToPath.begin(); it != presetIdToPath.end();)
        it = it->first == 1 ? std::next (it) : presetIdToPath.erase (it);

    presetCount = 1;
    idOfNamedPreset = -1;

    if (presetFolder != juce::File())
        buildPresetMenu (presetFolder, root, name);

    root.addItem (1, "Default", true, false);
    root.addSeparator();
    root.addSubMenu ("Options", optionsMenu, true);
}

bool MyComboBox::buildPresetMenu (const juce::File& folder, juce::PopupMenu& menu, const juce::String& name)
{
    bool added = false;

    for (const auto& subFolder : presetTreeLevel (folder, juce::File::findDirectories, "*"))
    {
        juce::PopupMenu subMenu;

        if (buildPresetMenu (subFolder, subMenu, name))
        {
            menu.addSubMenu (subFolder.getFileName(), subMenu, true);
            added = true;
        }
    }

    for (const auto& file : presetTreeLevel (folder, juce::File::findFiles, "*.tvp"))
    {
        const int id = ++presetCount;
        menu.addItem (id, file.getFileNameWithoutExtension(), true, false);
        presetIdToPath[id] = file.getFullPathName();

        if (file.getFileName().equalsIgnoreCase (name))
            idOfNamedPreset = id;

        added = true;
    }

    return added;
}

void MyComboBox::writePresetDocument (const juce::File& file) const
{
    if (auto document = createPresetDocument (*processor))
        writeDocumentFile (*document, file);
}

void MyComboBox::loadPresetFromChooser()
{
    const auto chosen = dialogs->chooseFile ("Choose preset", presetFolder, "*.tvp",
                                             Flags::openMode | Flags::canSelectFiles, this);

    if (chosen == juce::File())
        return;

    if (auto document = parseDocumentFile (chosen))
    {
        processor->presetSelection.presetChangeWatch.store (false);

        if (document->getStringAttribute (PlugNameAtt) != plugNameValue)
            return;

        applyPresetDocument (*processor, *document);
    }

    selection.setPresetFile (chosen);
    processor->refreshAllParameters();

    presetOutOfChooser = true;
    chosenPresetId.store (0);
    setSelectedId (0, juce::dontSendNotification);
    setText (chosen.getFileNameWithoutExtension(), juce::dontSendNotification);
}

void MyComboBox::savePresetToFile()
{
    const int id = chosenPresetId.load();

    if (! (id > 1 && id <= presetCount && selection.getPresetFile() != juce::File() && selection.getPresetFile().exists()))
    {
        saveAsPreset();
        return;
    }

    // Through a temporary file like every other write: rewriting the preset in
    // place would leave it cut short if the write failed half way.
    auto document = createPresetDocument (*processor);

    if (document == nullptr || ! writeDocumentFile (*document, selection.getPresetFile()))
        return;

    auto text = getItemText (indexOfItemId (id));

    if (text.startsWithChar ('*'))
        text = text.substring (1);

    setText (text, juce::dontSendNotification);
}

void MyComboBox::saveAsPreset()
{
    const auto chosen = dialogs->chooseFile ("Save as...", presetFolder, "*.tvp",
                                             Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting,
                                             this);

    if (chosen == juce::File())
        return;

    const auto folder = chosen.getParentDirectory().getFullPathName();

    if (folder.toUpperCase().indexOf (presetFolder.getFullPathName().toUpperCase()) == -1
        && ! dialogs->askOkCancel ("Outside of presets folder",
                                   "Are you sure you want to save preset in:\n\n" + folder + "\n\n"
                                       + "It's outside of presets folder, so you will not see saved preset in "
                                         "preset browser, until you don't change preset folder",
                                   this))
        return;

    selection.setPresetFile (chosen);
    writePresetDocument (chosen);

    setPresetFolder (presetFolder.getFullPathName(), chosen.getFileName());

    if (idOfNamedPreset >= 0)
        setSelectedId (idOfNamedPreset, juce::sendNotificationAsync);
}

void MyComboBox::saveAsDefaultPreset()
{
    if (! dialogs->askOkCancel ("Save As Default", "Are you sure you want to override default preset?", this))
        return;

    const auto file = userDefaultPresetFile();

    if (! file.exists() && file.create().failed())
        return;

    writePresetDocument (file);

    const auto path = file.getFullPathName();
    writeSettings (nullptr, nullptr, nullptr, &path, nullptr);

    defaultPresetFileSet = true;
    presetIdToPath[1] = path;

    setSelectedId (1, juce::sendNotificationSync);
}

void MyComboBox::deleteCurrentPreset()
{
    if (! dialogs->askOkCancel ("Are you sure you want to remove current preset?",
                                "Current preset file will be moved to thrash.", this))
        return;

    if (selection.getPresetFile() == juce::File())
        return;

    selection.getPresetFile().moveToTrash();

    setPresetFolder (presetFolder.getFullPathName(), {});
    setSelectedId (1, juce::sendNotificationAsync);
}

void MyComboBox::choosePresetFolder()
{
    const auto chosen = dialogs->chooseFile ("Choose preset folder", presetFolder, "*",
                                             Flags::openMode | Flags::canSelectDirectories, this);

    if (chosen == juce::File())
        return;

    const auto folder = chosen.getFullPathName();
    setPresetFolder (folder, {});

    chosenPresetId.store (0);
    setSelectedId (0, juce::dontSendNotification);
    setText ("No preset selected", juce::dontSendNotification);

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

void MyComboBox::restoreFactoryPresets()
{
    if (! dialogs->askOkCancel ("Are you sure you want to restore the factory presets?",
                                "If you have overwritten any factory presets or the default preset, "
                                "your changes will be lost.",
                                this))
        return;

    // Only the file "Save as default" writes goes: a settings file may name
    // any of the user's own presets as the default, and those are kept.
    const auto recordedDefault = fileFromPath (presetIdToPath[1]);

    if (recordedDefault == userDefaultPresetFile() && recordedDefault.existsAsFile())
        recordedDefault.deleteFile();

    const auto folder = defaultPresetFolderPath();
    installFactoryPresets (folder);
    setPresetFolder (folder, {});

    defaultPresetFileSet = false;
    defaultPresetFile = {};
    presetIdToPath[1] = {};

    setSelectedId (2, juce::dontSendNotification);
    setSelectedId (1, juce::sendNotificationSync);
}
} // namespace tolwisp
