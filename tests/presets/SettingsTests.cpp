// The settings file and the first-use installation of the factory presets.

#include "FactoryPresets.h"
#include "FreshUserHome.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

using namespace tolwisp;

namespace
{
// The tests put a settings file of known text below the home, or none at all, and then look at
// what readSettings returns and what writeSettings or a processor's construction leaves on disk.
// This struct receives the values read, while the parsed document shows what reading hides, such
// as the tag and the attribute order. Installation is reached both by constructing a processor,
// which first checks the flag and the folder, and by calling installFactoryPresets directly, which
// does not. Reads fall back to defaults for unusable content, and a write that cannot be made
// changes nothing.
struct StoredSettings
{
    // The starting height, size step and texts differ from the defaults the tests expect (421, 2,
    // the preset folder, an empty text), so an output that was never filled in shows up.
    float height = 0.0f;
    int sizeStep = -100;
    juce::String presetFolder { "unset" }, defaultPreset { "unset" };
    bool installed = false;
};

StoredSettings readAll()
{
    StoredSettings s;
    readSettings (&s.height, &s.sizeStep, &s.presetFolder, &s.defaultPreset, &s.installed);
    return s;
}

// Names come in document order, so comparing the lists also checks where a write placed an
// attribute.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

// create() also makes the missing parent folders. A failed ASSERT here ends only this helper, and
// the calling test goes on.
void writeSettingsText (const juce::String& text)
{
    ASSERT_TRUE (settingsFile().create().wasOk());
    ASSERT_TRUE (settingsFile().replaceWithText (text));
}

// Goes past readSettings to the stored document itself; null when the text does not parse.
std::unique_ptr<juce::XmlElement> settingsDocument() { return juce::XmlDocument::parse (settingsFile()); }

// PlugNameAtt is last because a write adds it after the values it was given, if the file does not
// have it yet.
const juce::StringArray freshSettingsOrder { "plugin_height", "plugin_size", "preset_dir_path",
                                             "default_preset_file", "presets_exist", "PlugNameAtt" };
} // namespace

class SettingsFile : public FreshUserHome {};

TEST_F (SettingsFile, PlacesLieBelowTheUserConfigFolder)
{
    const auto config = home.getChildFile (".config");
    EXPECT_EQ (settingsFile(), config.getChildFile ("Tolvark/tolWisp_Qor/tolWisp_Qor.tvo"));
    EXPECT_EQ (userDefaultPresetFile(), config.getChildFile ("Tolvark/tolWisp_Qor/default.tvp"));
    // The preset folder is handled as text ending in a slash, which getFullPathName() leaves off,
    // so the slash is added for the comparison.
    EXPECT_EQ (defaultPresetFolderPath(), config.getChildFile ("Tolvark/Presets/tolWisp_Qor").getFullPathName() + "/");
}

TEST_F (SettingsFile, FirstConstructionInstallsFactoryPresetsAndWritesSettings)
{
    {
        // Construction alone triggers the installation; the scope destroys the processor before
        // the disk is examined.
        TolWispAudioProcessor processor;
    }

    const juce::File folder (defaultPresetFolderPath());
    std::map<juce::String, int> counts;
    // The key is the folder plus the extension: a preset in Drums/Kick counts under "Drums/Kick
    // .tvp". A stray file of another kind, or in another folder, adds a key and fails the
    // comparison.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        ++counts[file.getParentDirectory().getRelativePathFrom (folder) + " " + file.getFileExtension()];

    // These add up to 53 files, the number the reinstall test builds on.
    const std::map<juce::String, int> expected { { "Bass .tvp", 5 }, { "Drums .tvp", 5 }, { "Drums/Kick .tvp", 4 },
                                                 { "Drums/Snare .tvp", 4 }, { "Guitar .tvp", 4 },
                                                 { "Guitar/Acoustic .tvp", 3 }, { "MixBus .tvp", 2 },
                                                 { "Vocal .tvp", 5 }, { "Qor .tvp", 21 } };
    EXPECT_EQ (counts, expected);

    // Only the settings file in the settings folder: no temporary leftovers.
    EXPECT_EQ (settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<tolWispPreferencesTag "));
    // Removing the complete pairs leaves only stray characters to find: "a\r\nb\n" becomes "ab\n",
    // which gives index 2 and not -1.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends with CR LF";

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (attributeNames (*root), freshSettingsOrder);
    EXPECT_EQ (root->getStringAttribute ("plugin_height"), "421.0");
    EXPECT_EQ (root->getStringAttribute ("plugin_size"), "2");
    EXPECT_EQ (root->getStringAttribute ("preset_dir_path"), folder.getFullPathName() + "/");
    EXPECT_EQ (root->getStringAttribute ("default_preset_file"), "");
    EXPECT_EQ (root->getStringAttribute ("presets_exist"), "1");
    EXPECT_EQ (root->getStringAttribute ("PlugNameAtt"), "tolWispQor");
    // Laid out by the framework's writer: declaration, CR LF, wrapped at 60.
    EXPECT_EQ (text, root->toString());
}

// Both conditions must hold. Each half of this test breaks one of them, while the
// first-construction test covers the case where both are met.
TEST_F (SettingsFile, InstallationRunsOnlyWhileNeverInstalledAndFolderAbsent)
{
    const juce::File folder (defaultPresetFolderPath());

    // Flag false, folder present: nothing installed, settings left alone.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    writeSettingsText ("<tolWispPreferencesTag presets_exist=\"0\" other=\"x\"/>");
    const auto before = settingsFile().loadFileAsString();
    { TolWispAudioProcessor processor; }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // The same text as before means the flag was not set to 1 either, although the folder exists.
    EXPECT_EQ (settingsFile().loadFileAsString(), before);

    // Flag true, folder deleted: not brought back.
    ASSERT_TRUE (folder.deleteRecursively());
    writeSettingsText ("<tolWispPreferencesTag presets_exist=\"1\"/>");
    { TolWispAudioProcessor processor; }
    EXPECT_FALSE (folder.exists());
}

TEST_F (SettingsFile, ReinstallRestoresFactoryFilesAndKeepsTheUsersOwn)
{
    const auto folder = defaultPresetFolderPath();
    installFactoryPresets (folder);

    const auto overwritten = factoryPresetFile (folder, factoryPresets[0]);
    const auto factoryText = overwritten.loadFileAsString();
    ASSERT_TRUE (overwritten.replaceWithText ("<SavedParams mine=\"1\"/>"));
    const auto own = overwritten.getSiblingFile ("My bass.tvp");
    ASSERT_TRUE (own.replaceWithText ("my own preset"));
    const juce::String chosenFolder ("/somewhere/else/");
    // Null leaves a stored value alone, so only the folder changes; the reinstall must point it
    // back.
    writeSettings (nullptr, nullptr, &chosenFolder, nullptr, nullptr);

    installFactoryPresets (folder);

    EXPECT_EQ (overwritten.loadFileAsString(), factoryText);
    EXPECT_EQ (own.loadFileAsString(), "my own preset");
    EXPECT_EQ (readAll().presetFolder, folder);
    // The 53 factory files plus the user's own one.
    EXPECT_EQ (juce::File (folder).findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size(), 54);
}

TEST_F (SettingsFile, InstallationSkipsAPresetBlockedByAFolder)
{
    const auto folder = defaultPresetFolderPath();
    const auto blocked = factoryPresetFile (folder, factoryPresets[3]);
    // Creating a child turns the preset's file name into a folder, and a non-empty one cannot be
    // removed by a plain delete.
    ASSERT_TRUE (blocked.getChildFile ("inside").create().wasOk());

    installFactoryPresets (folder);

    EXPECT_TRUE (blocked.getChildFile ("inside").existsAsFile());
    // Entry 4 follows the blocked entry 3 in the table, so this shows that the installation
    // carries on after a failure.
    EXPECT_TRUE (factoryPresetFile (folder, factoryPresets[4]).existsAsFile());
    // The flag is set despite the skipped preset, so a later construction does not try again.
    EXPECT_TRUE (readAll().installed);
}

TEST_F (SettingsFile, MissingFileReadsAsDefaults)
{
    const auto s = readAll();
    EXPECT_EQ (s.height, 421.0f);
    EXPECT_EQ (s.sizeStep, 2);
    EXPECT_EQ (s.presetFolder, defaultPresetFolderPath());
    EXPECT_EQ (s.defaultPreset, "");
    EXPECT_FALSE (s.installed);

    // Null outputs are simply not read.
    readSettings (nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F (SettingsFile, StoredValuesObeyTheirRangeRules)
{
    // A null folder means the attribute is absent and the default path is expected; an empty text
    // is a stored value and comes back empty.
    struct Case { const char* attributes; float height; int sizeStep; const char* folder; bool installed; };
    // Heights from 223 to 892 and steps from 0 to 6 are accepted, ends included. Anything outside
    // gives the default and is not clamped: 893 reads as 421, not 892. The range applies after the
    // text is converted, so " 5px" is 5, and 4294967299, which is 2^32 + 3, wraps to 3 and passes.
    // The flag follows the first character after spaces, so " yes" and "true" count as set.
    const Case cases[] = {
        { "plugin_height=\"223.0\" plugin_size=\"6\" presets_exist=\"1\"", 223.0f, 6, nullptr, true },
        { "plugin_height=\"892\" plugin_size=\"0\" presets_exist=\" yes\"", 892.0f, 0, nullptr, true },
        { "plugin_height=\"222.99\" plugin_size=\"7\" presets_exist=\"true\"", 421.0f, 2, nullptr, true },
        { "plugin_height=\"893\" plugin_size=\"-1\" presets_exist=\"0\"", 421.0f, 2, nullptr, false },
        { "plugin_height=\"nan\" plugin_size=\"-2147483648\" presets_exist=\"no\"", 421.0f, 2, nullptr, false },
        { "plugin_height=\"tall\" plugin_size=\"4294967299\" preset_dir_path=\"\"", 421.0f, 3, "", false },
        { "plugin_height=\"640.5\" plugin_size=\" 5px\" preset_dir_path=\"/p/\"", 640.5f, 5, "/p/", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        writeSettingsText (juce::String ("<tolWispPreferencesTag ") + c.attributes + "/>");
        const auto s = readAll();
        EXPECT_EQ (s.height, c.height);
        EXPECT_EQ (s.sizeStep, c.sizeStep);
        EXPECT_EQ (s.presetFolder, c.folder != nullptr ? juce::String (c.folder) : defaultPresetFolderPath());
        EXPECT_EQ (s.installed, c.installed);
    }
}

TEST_F (SettingsFile, WritingMergesIntoAFileOfTheSameTagIgnoringCase)
{
    writeSettingsText ("<TOLWISPPREFERENCESTAG mine=\"keep\" preset_dir_path=\"/old/\" PlugNameAtt=\"x\" plugin_size=\"5\"/>");
    const juce::String folder ("/new/");
    writeSettings (nullptr, nullptr, &folder, nullptr, nullptr);

    const auto root = settingsDocument();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "TOLWISPPREFERENCESTAG");
    // Existing attributes are updated where they stand, and foreign ones such as mine are kept.
    EXPECT_EQ (attributeNames (*root), juce::StringArray ({ "mine", "preset_dir_path", "PlugNameAtt", "plugin_size" }));
    EXPECT_EQ (root->getStringAttribute ("mine"), "keep");
    EXPECT_EQ (root->getStringAttribute ("preset_dir_path"), "/new/");
    // Every successful write renews this attribute, although no argument names it.
    EXPECT_EQ (root->getStringAttribute ("PlugNameAtt"), "tolWispQor");
    EXPECT_EQ (readAll().sizeStep, 5);

    // New values are appended after the existing ones.
    const float height = 500.0f;
    const bool installed = false;
    writeSettings (&height, nullptr, nullptr, nullptr, &installed);
    EXPECT_EQ (attributeNames (*settingsDocument()),
               juce::StringArray ({ "mine", "preset_dir_path", "PlugNameAtt", "plugin_size", "plugin_height", "presets_exist" }));
    EXPECT_EQ (readAll().height, 500.0f);
}

TEST_F (SettingsFile, UnusableFilesReadAsDefaultsAndAreReplacedByTheNextWrite)
{
    // Three texts that do not parse (empty, an unquoted value, no markup) and one well-formed
    // document under a foreign tag.
    const char* texts[] = {
        "",
        "<tolWispPreferencesTag plugin_height=500/>",
        "not xml at all \xff\xfe",
        "<otherTag plugin_height=\"600\" plugin_size=\"4\" extra=\"1\"/>",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        writeSettingsText (text);
        const bool otherTag = juce::String (text).startsWith ("<otherTag");
        const auto s = readAll();
        // A file of another tag is still read; an unparsable one gives the defaults.
        EXPECT_EQ (s.height, otherTag ? 600.0f : 421.0f);
        EXPECT_EQ (s.sizeStep, otherTag ? 4 : 2);

        const int sizeStep = 3;
        writeSettings (nullptr, &sizeStep, nullptr, nullptr, nullptr);
        const auto root = settingsDocument();
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getTagName(), "tolWispPreferencesTag");
        // Nothing of the old content is merged, not even from the foreign tag that could be read:
        // its height of 600 is gone, so the next read gives 421.
        EXPECT_EQ (attributeNames (*root), juce::StringArray ({ "plugin_size", "PlugNameAtt" }));
        EXPECT_EQ (readAll().height, 421.0f);
        EXPECT_EQ (readAll().sizeStep, 3);
    }
}

TEST_F (SettingsFile, DeeplyNestedFileIsUnreadableNotFatal)
{
    juce::String text ("<tolWispPreferencesTag plugin_size=\"5\">");
    // Each piece opens an element that is never closed, since the "/>" inside the quotes is only
    // attribute text. A depth check that ignored quotes would take it for a closing mark, and a
    // parser that recurses per element could run out of stack.
    text << juce::String::repeatedString ("<a x=\"/>\">", 200000);
    writeSettingsText (text);
    // The default 2 and not the root's 5: the file is refused as a whole, with no partial result.
    EXPECT_EQ (readAll().sizeStep, 2);
}

TEST_F (SettingsFile, AFifoOrAnOversizedFileReadsAsDefaultsUnread)
{
    // Reading a FIFO would wait for a writer forever.
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_EQ (::mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_EQ (readAll().sizeStep, 2);
    // The FIFO must go before the helper writes a regular file under the same name.
    ASSERT_TRUE (settingsFile().deleteFile());

    juce::String text ("<tolWispPreferencesTag plugin_size=\"5\">");
    // The padding alone reaches the limit and the tags push the file past it. The document is
    // otherwise valid and holds 5, so reading 2 can only come from its size.
    text << juce::String::repeatedString (" ", (int) maxDocumentFileBytes) << "</tolWispPreferencesTag>";
    writeSettingsText (text);
    EXPECT_EQ (readAll().sizeStep, 2);
}

TEST_F (SettingsFile, AReadOnlyFileIsLeftAsItWasAndALinkedOneIsWrittenThrough)
{
    const juce::String stored = "<tolWispPreferencesTag plugin_size=\"5\"/>";
    writeSettingsText (stored);
    // The folder stays writable, so replacing the file by a rename would get past this mode; the
    // write has to respect the file's own permission.
    ASSERT_EQ (::chmod (settingsFile().getFullPathName().toRawUTF8(), 0444), 0);
    const int three = 3;
    writeSettings (nullptr, &three, nullptr, nullptr, nullptr);
    EXPECT_EQ (settingsFile().loadFileAsString(), stored);
    EXPECT_EQ (readAll().sizeStep, 5);

    const auto kept = home.getChildFile ("dotfiles/settings.tvo");
    ASSERT_TRUE (kept.create().wasOk());
    ASSERT_TRUE (kept.replaceWithText (stored));
    ASSERT_TRUE (settingsFile().deleteFile());
    // The call is made on the target and takes the link to create, so the settings path now leads
    // to the file in dotfiles.
    ASSERT_TRUE (kept.createSymbolicLink (settingsFile(), true));
    const int four = 4;
    writeSettings (nullptr, &four, nullptr, nullptr, nullptr);
    // A rename onto the settings path would have put a plain file in place of the link.
    EXPECT_TRUE (settingsFile().isSymbolicLink());
    EXPECT_EQ (readAll().sizeStep, 4);
}

TEST_F (SettingsFile, BlockedSettingsFolderWritesNothing)
{
    // A plain file where the settings folder should be.
    ASSERT_TRUE (settingsFolder().getParentDirectory().createDirectory().wasOk());
    // Without a trailing slash the path names a file, which then occupies the folder's place.
    ASSERT_TRUE (juce::File (settingsFolder().getFullPathName().trimCharactersAtEnd ("/")).replaceWithText ("x"));

    const int sizeStep = 4;
    writeSettings (nullptr, &sizeStep, nullptr, nullptr, nullptr);
    EXPECT_EQ (readAll().sizeStep, 2);
    { TolWispAudioProcessor processor; }   // still constructs, installs the presets
    // The presets lie in Tolvark/Presets, beside the blocked folder and not below it, so they can
    // be installed although no setting can be stored.
    EXPECT_TRUE (factoryPresetFile (defaultPresetFolderPath(), factoryPresets[0]).existsAsFile());
}
