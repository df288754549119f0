// Presets for a render: a .tvp file, or a name from the one list of names (the
// preset menu's walk of the user's folder, then the built-in presets it lacks)
// that --list-presets prints.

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

/** Every preset by name, each once: the user's preset folder as the preset menu
    lists it, then the built-in presets it holds none of, in the built-in set's
    order. A name counts once whatever its case, as the first that has it. */
std::vector<PresetByName> presetsByName (const juce::File& folder)
{
    std::vector<PresetByName> presets;
    const auto add = [&presets] (PresetByName preset)
    {
        const auto sameName = [&preset] (const PresetByName& p) { return p.name.equalsIgnoreCase (preset.name); };
        if (std::none_of (presets.begin(), presets.end(), sameName))
            presets.push_back (std::move (preset));
    };

    if (folder != juce::File())
        for (const auto& listed : presetsInMenuOrder (listPresetTree (folder)))
            add ({ listed.path, listed.entry.file });

    for (const auto& factory : factoryPresets)
        add ({ presetDisplayName (factory), {}, &factory });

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
           "presets by name, as the preset menu lists the folder, then those that only the built-in set holds,\n"
           "marked (built-in):\n"
           + presetLines (presetsByName (folder));
}
} // namespace tolwisp::render
