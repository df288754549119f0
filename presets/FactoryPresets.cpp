// The factory preset table, its embedded texts, the built-in default preset,
// and installing the set into a preset folder.

#include "FactoryPresets.h"
#include "StateDocument.h"
#include "TolWispConstants.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include "BinaryData.h"

namespace tolwisp
{
// Holds the table of factory presets and carries each one from its embedded text to a file on
// disk. installFactoryPresets walks the table, asks factoryPresetFile for the place and
// FactoryPreset::text for the contents, and hands both to writePresetFile, which parses before it
// writes. installFactoryPresetsOnFirstUse guards that run with the recorded settings and the state
// of the default folder. The built-in default preset is separate from the table and stands in when
// a preset file yields no document.
const std::array<FactoryPreset, numFactoryPresets> factoryPresets { {
    { "Bass", "Gentle bass" }, { "Bass", "Gentle stroke" }, { "Bass", "Growl boy" },
    { "Bass", "Like staturation" }, { "Bass", "Sit down" },
    { "Drums", "Do it harder" }, { "Drums", "Give me few dB" }, { "Drums", "Squeeze it" },
    { "Drums", "Trans God" }, { "Drums", "Whip it" },
    { "Drums\\Kick", "Big Mom" }, { "Drums\\Kick", "Resonate" }, { "Drums\\Kick", "Sit nice" },
    { "Drums\\Kick", "Slappy" },
    { "Drums\\Snare", "Ac snare" }, { "Drums\\Snare", "Crash it" },
    { "Drums\\Snare", "Hit me one more time" }, { "Drums\\Snare", "What the f" },
    { "Guitar", "Closer to me" }, { "Guitar", "Cry blues solo" }, { "Guitar", "Jam riff" },
    { "Guitar", "Lucky rythm" },
    { "Guitar\\Acoustic", "Gentle picking" }, { "Guitar\\Acoustic", "Muted" },
    { "Guitar\\Acoustic", "Strumming" },
    { "MixBus", "Glue glue glue" }, { "MixBus", "Well fitted" },
    { "Vocal", "Clean press" }, { "Vocal", "Distorted" }, { "Vocal", "Invisible" },
    { "Vocal", "In your face" }, { "Vocal", "Nice choir" },
    { "Qor", "Ambientor" }, { "Qor", "Analogowo" }, { "Qor", "Baton" }, { "Qor", "Batonik" },
    { "Qor", "Bogato" }, { "Qor", "Brutal" }, { "Qor", "Brutalek" }, { "Qor", "Cukiereczek" },
    { "Qor", "Cyfrowo" }, { "Qor", "Czule" }, { "Qor", "Dziwacznie" }, { "Qor", "Dziwne" },
    { "Qor", "Grubo" }, { "Qor", "Ostro" }, { "Qor", "Papryka" }, { "Qor", "Pieprz" },
    { "Qor", "Pikatnie" }, { "Qor", "Plaskacz" }, { "Qor", "Rzodkiewka" }, { "Qor", "Subtelnie" },
    { "Qor", "Walec" },
} };

namespace
{
    /** An embedded text by the name of the file it was made from. */
    juce::String embeddedText (const juce::String& originalFileName)
    {
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            // The table knows file names, while getNamedResource wants the resource's own name;
            // the two lists run in parallel, so the index found in one serves the other.
            if (originalFileName != BinaryData::originalFilenames[i])
                continue;

            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            return juce::String::fromUTF8 (data, size);
        }

        jassertfalse;   // every text of the table is embedded
        return {};
    }
}

// The sub-folder takes no part in the lookup, so a name must be unique across the whole table, not
// just within its folder.
juce::String FactoryPreset::text() const { return embeddedText (juce::String (name) + presetFileExtension); }

juce::String builtInDefaultPreset()
{
    return juce::String::fromUTF8 (BinaryData::BuiltInDefaultPreset_xml, BinaryData::BuiltInDefaultPreset_xmlSize);
}

std::unique_ptr<juce::XmlElement> presetDocumentOrBuiltInDefault (const juce::File& file, bool& builtIn)
{
    auto document = parseDocumentFile (file);
    // The flag is set before the document is moved out, as the null test would no longer tell
    // anything afterwards.
    builtIn = document == nullptr;
    return builtIn ? parseDocument (builtInDefaultPreset()) : std::move (document);
}

juce::Result writePresetFile (const juce::String& text, const juce::String& path)
{
    const auto file = StateDocument::fileFromPath (path);

    if (file == juce::File())
        return juce::Result::fail ("it is not a full path");

    // Parsing comes first, so a text that is no document leaves an existing file untouched. What
    // gets written is the parsed document, not the text as given.
    const auto document = parseDocument (text);
    return document != nullptr ? writeDocumentFile (*document, file) : juce::Result::fail ("its text is not a document");
}

juce::File factoryPresetFile (const juce::String& folder, const FactoryPreset& preset)
{
    auto place = juce::File (folder);

    // Going down one part at a time keeps the table's separator out of the real path: "Drums\Kick"
    // with "Slappy" becomes Slappy.tvp in Kick, inside Drums.
    for (const auto& part : juce::StringArray::fromTokens (preset.subFolder, pathSeparator, {}))
        place = place.getChildFile (part);

    return place.getChildFile (juce::String (preset.name) + presetFileExtension);
}

juce::Result installFactoryPresets (const juce::String& folder)
{
    int notWritten = 0;
    juce::String first;

    for (const auto& preset : factoryPresets)
    {
        const auto path = factoryPresetFile (folder, preset).getFullPathName();

        // The count rises only on a failure, and the comparison sees its old value, so only the
        // first failure is kept for the message. With three failures notWritten ends at 3 and
        // first still names the earliest.
        if (const auto written = writePresetFile (preset.text(), path); written.failed() && notWritten++ == 0)
            first = path + "\n\nbecause " + written.getErrorMessage();
    }

    // The settings are written even when some presets failed, and the size values go back to their
    // defaults along with the new folder.
    const float height = UserSettings::defaultHeight;
    const int sizeStep = UserSettings::defaultSizeStep;
    const juce::String noDefaultPreset;
    const bool installed = true;
    writeSettings (&height, &sizeStep, &folder, &noDefaultPreset, &installed);

    if (notWritten == 0)
        return juce::Result::ok();

    // With three failures the text opens "3 of the 53 factory presets could not be written; the
    // first:".
    return juce::Result::fail (juce::String (notWritten) + " of the " + juce::String (numFactoryPresets)
                               + " factory presets could not be written" + (notWritten > 1 ? "; the first:" : ":")
                               + "\n\n" + first + ". Those files are left as they were.");
}

void installFactoryPresetsOnFirstUse()
{
    bool installed = false;
    readSettings (nullptr, nullptr, nullptr, nullptr, &installed);

    const auto folder = defaultPresetFolderPath();

    // An existing folder is enough to hold back the installation, even if it is empty or the
    // settings record none.
    if (! installed && ! juce::File (folder).exists())
        installFactoryPresets (folder);
}
} // namespace tolwisp
