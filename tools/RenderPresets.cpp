// Presets for a render: a .tvp file, or a name from the one list of names (the
// preset menu's walk of the user's folder, with the built-in presets it lacks where
// the menu would list them) that --list-presets prints.

#include "RenderPresets.h"

#include "FactoryPresets.h"
#include "PresetTree.h"
#include "StateDocument.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <algorithm>
#include <vector>

namespace tolwisp::render
{
namespace
{
juce::String presetDisplayName (const FactoryPreset& preset)
{
    return juce::String (preset.subFolder).replaceCharacter ('\\', '/') + "/" + preset.name;
}

/** A preset by the name that --preset takes and --list-presets shows. */
struct PresetByName
{
    juce::String name;                      // "Folder/Sub/Name"
    juce::File file;                        // in the user's preset folder; none for a built-in one
    const FactoryPreset* builtIn = nullptr;
};

juce::File userPresetFolder()
{
    juce::String folder;
    readSettings (nullptr, nullptr, &folder, nullptr, nullptr);
    return StateDocument::fileFromPath (folder);   // settings text that is no absolute path names no folder
}

/** Every preset by name, each once, in the preset menu's order: the user's
    preset folder as the menu lists it, and the built-in presets it holds none
    of where the menu would list them. A name counts once whatever its case, as
    the first that has it. */
std::vector<PresetByName> presetsByName (const juce::File& folder)
{
    std::vector<PresetByName> presets;
    const auto isListed = [&presets] (const juce::String& name)
    {
        return std::any_of (presets.begin(), presets.end(),
                            [&name] (const PresetByName& p) { return p.name.equalsIgnoreCase (name); });
    };

    if (folder != juce::File())
        for (const auto& listed : presetsInMenuOrder (listPresetTree (folder)))
            if (! isListed (listed.path))
                presets.push_back ({ listed.path, listed.entry.file });

    for (const auto& factory : factoryPresets)
    {
        const auto name = presetDisplayName (factory);
        if (isListed (name))
            continue;

        const auto after = std::find_if (presets.begin(), presets.end(),
                                         [&name] (const PresetByName& p) { return menuListsPathBefore (name, p.name); });
        presets.insert (after, { name, {}, &factory });
    }

    return presets;
}

/** One line per preset, the built-in ones marked. */
juce::String presetLines (const std::vector<PresetByName>& presets)
{
    juce::String lines;
    for (const auto& preset : presets)
        lines << "  " << preset.name << (preset.builtIn != nullptr ? " (built-in)" : "") << "\n";
    return lines;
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
    const auto presets = presetsByName (userPresetFolder());

    for (const auto& named : presets)
    {
        if (! named.name.equalsIgnoreCase (wanted))
            continue;

        if (named.builtIn == nullptr)
        {
            preset.origin = "user preset " + named.file.getFullPathName();
            return readPresetFile (named.file, preset, error);
        }

        preset.document = parseDocument (named.builtIn->text());
        preset.origin = "built-in preset";
        return preset.document != nullptr;
    }

    error = "unknown preset \"" + nameOrFile + "\"; the known ones, as --list-presets lists them:\n"
            + presetLines (presets).trimEnd();
    return false;
}

juce::String listPresetsText()
{
    const auto folder = userPresetFolder();
    const auto shown = folder != juce::File() ? folder.getFullPathName() : juce::String ("no preset folder");
    return "preset folder: " + shown + "\n"
           "presets by name in the preset menu's order; those that only the built-in set holds are marked\n"
           "(built-in):\n"
           + presetLines (presetsByName (folder));
}
} // namespace tolwisp::render
