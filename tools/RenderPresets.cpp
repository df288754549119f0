// Presets for a render: a .tvp file, or a name looked up in the user's preset
// folder first and the built-in set after it, and the listing of the names.

#include "RenderPresets.h"

#include "FactoryPresets.h"
#include "StateDocument.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <cstring>

namespace tolwisp::render
{
namespace
{
juce::String presetDisplayName (const FactoryPreset& preset)
{
    return juce::String (preset.subFolder).replaceCharacter ('\\', '/') + "/" + preset.name;
}

/** The factory presets by "Folder/Name", in installation order. */
juce::StringArray factoryPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets)
        names.add (presetDisplayName (preset));
    return names;
}

juce::File userPresetFolder()
{
    juce::String folder;
    readSettings (nullptr, nullptr, &folder, nullptr, nullptr);
    return StateDocument::fileFromPath (folder);   // settings text that is no absolute path names no folder
}

/** The user's presets by "Folder/Name", sorted; hidden files and folders left out. */
juce::StringArray userPresetNames (const juce::File& folder)
{
    juce::StringArray names;
    if (! folder.isDirectory())
        return names;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true,
                                                   juce::String ("*") + presetFileExtension))
    {
        const auto relative = file.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
        if (! relative.startsWithChar ('.') && ! relative.contains ("/."))
            names.add (relative.dropLastCharacters ((int) std::strlen (presetFileExtension)));
    }

    names.sortNatural();
    return names;
}

bool readPresetFile (const juce::File& file, LoadedPreset& preset, juce::String& error)
{
    juce::String why;
    preset.document = parseDocumentFile (file, &why);

    if (preset.document == nullptr)
    {
        error = "cannot use the preset " + file.getFullPathName() + ": " + why;
        return false;
    }
    if (! StateDocument::isWholeState (*preset.document, &why))
    {
        error = file.getFullPathName() + " is not a tolWisp_Qor preset (a preset is " + why + ")";
        preset.document.reset();
        return false;
    }

    preset.file = file;
    return true;
}
} // namespace

bool loadPreset (const juce::String& nameOrFile, LoadedPreset& preset, juce::String& error)
{
    if (nameOrFile.endsWithIgnoreCase (presetFileExtension))
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrFile);
        preset.origin = "file " + file.getFullPathName();
        return readPresetFile (file, preset, error);
    }

    const auto wanted = nameOrFile.replaceCharacter ('\\', '/');
    const auto folder = userPresetFolder();

    for (const auto& name : userPresetNames (folder))
        if (name.equalsIgnoreCase (wanted))
        {
            const auto file = folder.getChildFile (name + presetFileExtension);
            preset.origin = "user preset " + file.getFullPathName();
            return readPresetFile (file, preset, error);
        }

    for (const auto& factory : factoryPresets)
        if (presetDisplayName (factory).equalsIgnoreCase (wanted))
        {
            preset.document = parseDocument (factory.text());
            preset.origin = "built-in preset";
            return preset.document != nullptr;
        }

    auto known = userPresetNames (folder);
    known.addArray (factoryPresetNames());
    known.removeDuplicates (true);
    error = "unknown preset \"" + nameOrFile + "\"; known presets (user's and built-in):\n  " + known.joinIntoString ("\n  ");
    return false;
}

juce::String listPresetsText()
{
    const auto folder = userPresetFolder();
    const auto user = userPresetNames (folder);
    juce::String text;

    text << "user presets in " << folder.getFullPathName() << " (looked up first by name):\n";
    for (const auto& name : user)
        text << "  " << name << "\n";
    if (user.isEmpty())
        text << "  (none)\n";

    text << "built-in presets (used when the user's folder has none of that name):\n";
    for (const auto& name : factoryPresetNames())
        text << "  " << name << "\n";
    return text;
}
} // namespace tolwisp::render
