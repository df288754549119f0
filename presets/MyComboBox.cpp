// The preset menu built from the library's tree, and what the library's actions
// show in the box.

#include "MyComboBox.h"

#include "TolWispAudioProcessor.h"

namespace tolwisp
{
// Builds the box's menu from the preset library and shows what the library reports. The
// constructor binds its reference members to state inside library, which is declared ahead of them
// and so exists first. It fills optionsMenu once, before presetsListed puts it in the root menu,
// and registers as the library's display last. After that, presetsListed rebuilds the whole menu
// through the recursive buildPresetMenu.
MyComboBox::MyComboBox (TolWispAudioProcessor& p, PresetComboBox& bar)
    : juce::ComboBox (juce::String()),
      library (p),
      presetBox (&bar),
      presetFolder (library.presetFolder),
      defaultPresetFile (library.defaultPresetFile),
      presetIdToPath (library.presetIdToPath),
      defaultPresetFileSet (library.defaultPresetFileSet),
      presetCount (library.presetCount),
      processor (&p),
      chosenPresetId (p.presetSelection.chosenPresetId),
      presetOutOfChooser (p.presetSelection.presetOutOfChooser),
      selection (p.presetSelection),
      idOfNamedPreset (library.idOfNamedPreset)
{
    optionsMenu.addItem ("Open", [this] { loadPresetFromChooser(); });
    optionsMenu.addItem ("Save", [this] { savePresetToFile(); });
    optionsMenu.addItem ("Save as...", [this] { saveAsPreset(); });
    optionsMenu.addItem ("Save as default", [this] { saveAsDefaultPreset(); });
    optionsMenu.addItem ("Delete", [this] { deleteCurrentPreset(); });
    optionsMenu.addItem ("Change preset folder", [this] { choosePresetFolder(); });
    optionsMenu.addItem ("Restore factory presets", [this] { restoreFactoryPresets(); });

    presetsListed();
    library.setDisplay (this);

    setWantsKeyboardFocus (false);
}

MyComboBox::~MyComboBox() = default;

void MyComboBox::setPresetFolder (const juce::String& folderPath, const juce::String& name)
{
    library.setPresetFolder (folderPath, name);
}

void MyComboBox::presetsListed()
{
    auto& root = *getRootMenu();
    root.clear();

    buildPresetMenu (library.tree(), root);

    // Id 1 belongs to this item, so no entry of the tree may use it.
    root.addItem (1, "Default", true, false);
    root.addSeparator();
    root.addSubMenu ("Options", optionsMenu, true);
}

bool MyComboBox::buildPresetMenu (const PresetLibrary::Folder& folder, juce::PopupMenu& menu)
{
    for (const auto& subFolder : folder.folders)
    {
        juce::PopupMenu subMenu;
        // The sub-menu is filled before it is added, because addSubMenu takes its own copy. The
        // result is ignored, so an empty folder still appears.
        buildPresetMenu (subFolder, subMenu);
        menu.addSubMenu (subFolder.name, subMenu, true);
    }

    for (const auto& entry : folder.presets)
        menu.addItem (entry.id, entry.name, true, false);

    return ! folder.folders.empty() || ! folder.presets.empty();
}

void MyComboBox::showEntry (int id)
{
    // An id that is not in the menu gives index -1 and an empty text, which blanks the box.
    auto text = getItemText (indexOfItemId (id));

    // Just one leading star is dropped: "*Slappy" shows as "Slappy".
    if (text.startsWithChar ('*'))
        text = text.substring (1);

    setText (text, juce::dontSendNotification);
}
} // namespace tolwisp
