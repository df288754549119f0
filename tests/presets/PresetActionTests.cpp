// The seven preset file actions with their questions answered by the test:
// what each writes, what it leaves alone, and where the bar ends up.

#include "FolderSnapshot.h"
#include "PresetBarTestSupport.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
using Flags = juce::FileBrowserComponent::FileChooserFlags;

// Each test scripts the dialogs (files to pick, yes or no answers), calls one action on box(),
// then checks four places: the dialog log, the files on disk, selection() and the text shown in
// the bar.
class PresetActions : public PresetBarFixture
{
protected:
    // The files are written before makeBar(), because the menu lists what is on disk when the bar
    // is built. It then holds three presets: Default with id 1, Listed at -10 and Sub/Other at
    // -12.
    void SetUp() override
    {
        PresetBarFixture::SetUp();
        listed = writeText (presets.getChildFile ("Listed.tvp"), presetText (-10, "AUDITION_ID=\"1\""));
        writeText (presets.getChildFile ("Sub/Other.tvp"), presetText (-12));
        makeBar();
    }

    MyComboBox& box() { return bar->comboBox; }
    // The selection belongs to the processor, not to the bar, so a test that calls makeBar() again
    // still works on the same one.
    auto& selection() { return processor->presetSelection; }

    std::unique_ptr<juce::XmlElement> read (const juce::File& file) { return parseDocumentFile (file); }

    /** What the dialogs were told since the bar was made: the log, then the last message. */
    juce::String told() const { return dialogs->log.joinIntoString ("|") + "|" + dialogs->lastMessage; }

    /** "Save" in a child process whose files cannot grow past 512 bytes, as a full
        disk or a quota stops a write (SIGXFSZ ignored, so write() comes back
        short, then fails); gives what the child's dialogs were told. */
    juce::String saveUnderAFileSizeLimit()
    {
        // ends[0] is the reading end, kept by the parent; ends[1] is the writing end, kept by the
        // child.
        int ends[2];
        if (::pipe (ends) != 0)
            return "no pipe";

        // The child works on a copy of the bar, the dialogs and the processor. What the save
        // changes in memory is lost with it; only the files and the text sent through the pipe
        // reach the parent.
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close (ends[0]);
            // By default SIGXFSZ ends the process, so without this the child would die before the
            // save could report anything.
            std::signal (SIGXFSZ, SIG_IGN);
            // Soft and hard limit are both 512 bytes. The limit covers regular files only, so the
            // pipe is not held back by it, and it is set in the child so that the test process can
            // go on writing files.
            const rlimit limit { 512, 512 };
            ::setrlimit (RLIMIT_FSIZE, &limit);
            box().savePresetToFile();
            const auto text = told();
            // _exit() follows instead of a return, so the child runs no destructors or exit
            // handlers and the fixture's clean-up is left to the parent.
            [[maybe_unused]] const auto sent = ::write (ends[1], text.toRawUTF8(), text.getNumBytesAsUTF8());
            ::_exit (0);
        }

        ::close (ends[1]);
        std::string text;
        char buffer[256];
        // read() gives 0 only once no writing end is open, which is why the parent closes its own
        // first; otherwise this loop would never end. Reading comes before waitpid() so that a
        // child blocked on a full pipe cannot stall both.
        for (ssize_t n; (n = ::read (ends[0], buffer, sizeof (buffer))) > 0;)
            text.append (buffer, (size_t) n);
        ::close (ends[0]);
        // The wait only collects the finished child. A child that ended before sending its text
        // shows up as an empty string, which the caller's checks on the message then reject.
        int status = 0;
        ::waitpid (child, &status, 0);
        return text;
    }

    // Looks among the direct children of the document only. A missing threshold gives NaN, which
    // equals nothing, so a comparison fails instead of matching some default value.
    static float thresholdIn (const juce::XmlElement& document)
    {
        auto* param = document.getChildByAttribute ("id", THRESHOLD_ID);
        return param != nullptr ? (float) param->getDoubleAttribute ("value") : std::nanf ("");
    }

    // The preset from SetUp() at the top level of the folder. Its menu id is asked for with idOf()
    // where needed, since a rebuilt menu may number it differently.
    juce::File listed;
};

// A file that is not in the menu is applied in full, yet has no id to select: the chosen id
// becomes 0, presetOutOfChooser is set and the bar shows the bare file name.
TEST_F (PresetActions, OpenAppliesAFileFromOutsideTheMenu)
{
    const auto outside = writeText (home.getChildFile ("Elsewhere/Far away.tvp"), presetText (-25, "AHE_ID=\"3.0\""));
    dialogs->files = { outside };

    box().loadPresetFromChooser();

    EXPECT_EQ (dialogs->log.joinIntoString ("|"), "choose Choose preset");
    EXPECT_EQ (dialogs->lastStart, presets);
    EXPECT_EQ (dialogs->lastPattern, "*.tvp");
    EXPECT_EQ (dialogs->lastFlags, Flags::openMode | Flags::canSelectFiles);
    EXPECT_FLOAT_EQ (threshold(), -25.0f);
    // The 3.0 comes from the AHE_ID attribute, so the document's own attributes are applied as
    // well as its parameters.
    EXPECT_FLOAT_EQ (processor->editorControlLinks.lookAheadTime.value, 3.0f);
    EXPECT_EQ (selection().getPresetFile(), outside);
    EXPECT_TRUE (selection().presetOutOfChooser);
    EXPECT_EQ (selection().chosenPresetId.load(), 0);
    EXPECT_EQ (box().getText(), "Far away");
    EXPECT_TRUE (selection().presetChangeWatch.load());

    // Cancelled: nothing changes.
    setThreshold (-40.0f);
    box().loadPresetFromChooser();
    EXPECT_FLOAT_EQ (threshold(), -40.0f);
    EXPECT_EQ (box().getText(), "Far away");
}

// A document that parses but belongs to another product is turned down before the selection is
// touched, so file, id and name stay those of Listed.
TEST_F (PresetActions, OpenOfAnotherProductChangesNothingAndSaveStillTargetsTheCurrentPreset)
{
    choose (idOf (listed));
    const auto foreign = writeText (home.getChildFile ("foreign.tvp"), presetText (-30, {}, "someoneElse"));
    dialogs->files = { foreign };
    // -40 is neither Listed's -10 nor the foreign file's -30, so loading either of them by mistake
    // would show in the threshold.
    setThreshold (-40.0f);

    box().loadPresetFromChooser();

    EXPECT_FLOAT_EQ (threshold(), -40.0f);
    EXPECT_EQ (selection().getPresetFile(), listed);
    EXPECT_EQ (selection().chosenPresetId.load(), idOf (listed));
    EXPECT_FALSE (selection().presetOutOfChooser);
    EXPECT_EQ (box().getText(), "Listed");

    box().savePresetToFile();
    EXPECT_FLOAT_EQ (thresholdIn (*read (listed)), -40.0f);
    // The single entry is the chooser of the open above; the save added none.
    EXPECT_EQ (dialogs->log.size(), 1) << "saved in place without asking";
}

// Unlike a foreign document, a file that does not parse does replace the selection: its name is
// shown with id 0 while the parameters stay as they were. Save must then ask for a target, or it
// would overwrite the file the user failed to open.
TEST_F (PresetActions, OpenOfAnUnreadableFileShowsItsNameAndSaveThenAsksForAFile)
{
    const auto broken = writeText (home.getChildFile ("Broken one.tvp"), "not xml at all");
    setThreshold (-40.0f);
    dialogs->files = { broken };

    box().loadPresetFromChooser();

    EXPECT_FLOAT_EQ (threshold(), -40.0f);
    EXPECT_EQ (box().getText(), "Broken one");
    EXPECT_TRUE (selection().presetOutOfChooser);
    EXPECT_EQ (selection().chosenPresetId.load(), 0);

    box().savePresetToFile();
    // Entry 0 is the chooser of the open, entry 1 the one that the save brings up.
    EXPECT_EQ (dialogs->log[1], "choose Save as...");
    EXPECT_EQ (broken.loadFileAsString(), "not xml at all");
}

TEST_F (PresetActions, SaveRewritesTheMenuPresetAndDropsTheMarker)
{
    choose (idOf (listed));
    setThreshold (-33.0f);
    // The flags are set by hand to reach the modified state directly; updateModifiedMarker() then
    // puts the asterisk before the name.
    selection().allPresetValues.store (false);
    selection().presetModified.store (true);
    bar->updateModifiedMarker();
    ASSERT_EQ (box().getText(), "*Listed");

    box().savePresetToFile();

    EXPECT_TRUE (dialogs->log.isEmpty());
    const auto text = listed.loadFileAsString();
    // The declaration and its CRLF are checked on the raw text, since neither can be seen in the
    // parsed document.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    auto document = read (listed);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "SavedParams");
    EXPECT_FLOAT_EQ (thresholdIn (*document), -33.0f);
    EXPECT_EQ (document->getNumChildElements(), 14);

    // The preset variant: its attributes in their order, none of the host's selection keys.
    juce::StringArray names;
    // The names are collected in document order and compared as one string, so a missing, extra or
    // moved attribute fails alike.
    for (int i = 0; i < document->getNumAttributes(); ++i)
        names.add (document->getAttributeName (i));
    EXPECT_EQ (names.joinIntoString (" "), "PlugNameAtt AUDITION_ID zoomID fZoomID zoomOffset catchThresh "
                                           "inpMonitorForSC INP_SLIDER_ID AHE_ON_OFF_ID AHE_ID SIDECHAIN_SET_ID");
    // The 1 was in Listed.tvp from SetUp(), so it has gone through a load and a save. zoomOffset
    // was not given there and is written all the same.
    EXPECT_EQ (document->getStringAttribute (AUDITION_ID), "1");
    EXPECT_EQ (document->getStringAttribute (zoomOffset), "0.0");

    EXPECT_EQ (box().getText(), "Listed");
    EXPECT_EQ (box().getSelectedId(), idOf (listed));
    EXPECT_FALSE (selection().allPresetValues.load()) << "the marker is due again after a restore";
    // The search does not enter Sub, so Listed.tvp is the one file expected here.
    EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "no temporary file left";
}

// Every case ends in one of two ways: the new values are in the file, or the whole home folder is
// as before and the message names the file and the reason. The file's mode is kept in both.
TEST_F (PresetActions, SaveWritesThroughToTheFileOrLeavesItAsItWasAndSaysWhy)
{
    const auto elsewhere = home.getChildFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());

    struct Case
    {
        // Serves as the trace label and, with .tvp added, as the file name.
        const char* what;
        int mode;
        // linked puts the real file outside the preset folder with a link to it inside;
        // sizeLimited runs the save in the child process.
        bool linked, sizeLimited;
        const char* refusal;   // none: written
    };
    const Case cases[] = {
        { "read-only", 0444, false, false, "because it is read-only" },
        { "private", 0600, false, false, nullptr },
        { "linked", 0640, true, false, nullptr },
        { "under a file-size limit", 0644, false, true, "bytes could be written" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = writeText ((c.linked ? elsewhere : presets).getChildFile (juce::String (c.what) + ".tvp"),
                                     presetText (-10));
        // The mode is set after the text is written, as 0444 would refuse the writing.
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);
        // The entry is what the menu lists, the file is what holds the bytes; they differ only in
        // the linked case.
        const auto entry = c.linked ? presets.getChildFile ("Link.tvp") : file;
        if (c.linked)
        {
            ASSERT_TRUE (file.createSymbolicLink (entry, true));
        }
        // The file or link is new since the last bar was built, so the menu has to be built again
        // before idOf() can find it.
        makeBar();
        choose (1);   // a new id shown under the old one would not notify
        choose (idOf (entry));
        setThreshold (-33.0f);
        // Taken as the last step before the save, so that any difference afterwards comes from the
        // save alone.
        const auto before = snapshotOf (home);

        // Both branches give the same kind of text: the child sends its own told(), while the
        // comma expression saves in this process and then asks for it.
        const auto what = c.sizeLimited ? saveUnderAFileSizeLimit() : (box().savePresetToFile(), told());

        // A replacement file created with default permissions would show here, for example as 0600
        // turned into 0644.
        EXPECT_EQ (modeOf (file), c.mode);
        if (c.refusal != nullptr)
        {
            EXPECT_TRUE (what.startsWith ("tell Preset not saved|")) << what;
            EXPECT_TRUE (what.contains (file.getFullPathName()) && what.contains (c.refusal)) << what;
            // The snapshot covers all of home, so a leftover temporary file fails this as surely
            // as a changed preset.
            EXPECT_EQ (snapshotOf (home), before);
            continue;
        }

        EXPECT_FALSE (what.contains ("tell")) << what;
        EXPECT_FLOAT_EQ (thresholdIn (*read (file)), -33.0f);
        if (c.linked)
        {
            // A save that renamed a new file over the entry would leave a regular file in place of
            // the link and the target with its old values.
            EXPECT_TRUE (entry.isSymbolicLink());
            EXPECT_EQ (entry.getLinkedTarget(), file);
        }
        // The pattern matches names that begin with a dot, and the search goes into subfolders.
        for (const auto& folder : { presets, elsewhere })
            EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, true, ".*").isEmpty()) << "no temporary file left";
    }
}

// Two ways to have no file to write to: the built-in default is shown, or the chosen preset was
// deleted from disk while the menu still lists it.
TEST_F (PresetActions, SaveWithoutAMenuPresetFileAsksForOne)
{
    for (const bool deleted : { false, true })
    {
        SCOPED_TRACE (deleted ? "file gone" : "Default shown");
        dialogs->log.clear();
        if (deleted)
        {
            choose (idOf (listed));
            listed.deleteFile();
        }

        box().savePresetToFile();
        EXPECT_EQ (dialogs->log.joinIntoString ("|"), "choose Save as...");
    }
}

// A target below the preset folder needs no question, so the chooser is the only dialog. The menu
// is rebuilt at once, but the selection follows only when the messages are delivered.
TEST_F (PresetActions, SaveAsIntoThePresetTreeListsAndAppliesTheNewFile)
{
    const auto target = presets.getChildFile ("Sub/Fresh.tvp");
    dialogs->files = { target };
    setThreshold (-44.0f);

    box().saveAsPreset();

    EXPECT_EQ (dialogs->log.joinIntoString ("|"), "choose Save as...");
    EXPECT_EQ (dialogs->lastFlags, Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting);
    EXPECT_EQ (dialogs->lastStart, presets);
    EXPECT_FLOAT_EQ (thresholdIn (*read (target)), -44.0f);
    EXPECT_EQ (selection().getPresetFile(), target);
    const int id = idOf (target);
    // idOf() gives 0 for a file the menu does not hold, and 1 is Default, so a listed file must be
    // above 1.
    ASSERT_GT (id, 1);
    EXPECT_EQ (box().idOfNamedPreset, id);

    deliverMessages();
    EXPECT_EQ (selection().chosenPresetId.load(), id);
    EXPECT_EQ (box().getText(), "Fresh");
    EXPECT_FLOAT_EQ (threshold(), -44.0f);
}

TEST_F (PresetActions, SaveAsOutsideThePresetFolderAsksFirst)
{
    const auto outsideFolder = home.getChildFile ("Outside");
    outsideFolder.createDirectory();

    // Cancelled: nothing written, nothing selected.
    dialogs->files = { outsideFolder.getChildFile ("Listed.tvp") };
    dialogs->answers = { false };
    box().saveAsPreset();
    EXPECT_EQ (dialogs->log.joinIntoString ("|"), "choose Save as...|ask Outside of presets folder");
    EXPECT_TRUE (dialogs->lastMessage.contains (outsideFolder.getFullPathName()));
    EXPECT_FALSE (outsideFolder.getChildFile ("Listed.tvp").exists());
    // With the built-in default shown, the selection has no file, and a cancelled save must not
    // give it one.
    EXPECT_EQ (selection().getPresetFile(), juce::File());

    // Accepted under a listed preset's name: written outside, the listed one is applied.
    setThreshold (-50.0f);
    // The new file is not in the menu, but its name is. The bar selects by that name, so the
    // threshold goes from -50 to the -10 of the Listed.tvp in the preset folder.
    dialogs->files = { outsideFolder.getChildFile ("Listed.tvp") };
    dialogs->answers = { true };
    box().saveAsPreset();
    EXPECT_FLOAT_EQ (thresholdIn (*read (outsideFolder.getChildFile ("Listed.tvp"))), -50.0f);
    EXPECT_FLOAT_EQ (thresholdIn (*read (listed)), -10.0f);
    deliverMessages();
    EXPECT_EQ (selection().chosenPresetId.load(), idOf (listed));
    EXPECT_FLOAT_EQ (threshold(), -10.0f);
}

// Refused, the action writes nothing. Accepted, it writes the file, records its path in the
// settings and moves the selection from Listed to id 1, with the threshold still at the -27 just
// saved.
TEST_F (PresetActions, SaveAsDefaultWritesTheUserDefaultAndAppliesIt)
{
    choose (idOf (listed));
    setThreshold (-27.0f);
    const auto defaultFile = userDefaultPresetFile();

    dialogs->answers = { false };
    box().saveAsDefaultPreset();
    EXPECT_FALSE (defaultFile.exists());

    dialogs->answers = { true };
    box().saveAsDefaultPreset();

    EXPECT_EQ (dialogs->log.joinIntoString ("|"), "ask Save As Default|ask Save As Default");
    EXPECT_FLOAT_EQ (thresholdIn (*read (defaultFile)), -27.0f);
    juce::String recorded;
    // The fourth argument receives the recorded default preset path; null is passed for the
    // settings not wanted.
    readSettings (nullptr, nullptr, nullptr, &recorded, nullptr);
    EXPECT_EQ (recorded, defaultFile.getFullPathName());
    EXPECT_TRUE (box().defaultPresetFileSet);
    EXPECT_EQ (selection().chosenPresetId.load(), 1);
    EXPECT_EQ (selection().getPresetFile(), defaultFile);
    EXPECT_EQ (box().getText(), "Default");
    EXPECT_FLOAT_EQ (threshold(), -27.0f);
}

// The settings and the selection may only name a file that was really written, so both must stay
// as they were when the write fails.
TEST_F (PresetActions, ASaveThatCannotBeWrittenRecordsNothing)
{
    choose (idOf (listed));
    const auto before = selection().getPresetFile();

    // A folder stands where the user's default preset would go.
    const auto defaultFile = userDefaultPresetFile();
    // A folder under the file's name makes the write fail without any change of permissions.
    ASSERT_TRUE (defaultFile.createDirectory().wasOk());
    dialogs->answers = { true };
    box().saveAsDefaultPreset();
    juce::String recorded;
    readSettings (nullptr, nullptr, nullptr, &recorded, nullptr);
    EXPECT_EQ (recorded, juce::String());
    EXPECT_FALSE (box().defaultPresetFileSet);
    EXPECT_TRUE (defaultFile.isDirectory());
    EXPECT_EQ (told(), "ask Save As Default|tell Preset not saved|The preset could not be written to\n\n"
                       + defaultFile.getFullPathName() + "\n\nbecause it is a folder. The file is left as it was.");

    // "Save as..." onto a folder: the current preset stays the one that exists.
    const auto folderTarget = presets.getChildFile ("Taken.tvp");
    // The folder is inside the preset folder, so the question about saving outside does not come
    // up and the refusal follows the chooser directly.
    ASSERT_TRUE (folderTarget.createDirectory().wasOk());
    dialogs->files = { folderTarget };
    // told() joins the whole log, so it is emptied to make the text start with this action.
    dialogs->log.clear();
    box().saveAsPreset();
    EXPECT_EQ (selection().getPresetFile(), before);
    EXPECT_TRUE (told().startsWith ("choose Save as...|tell Preset not saved|")) << told();
    EXPECT_TRUE (told().contains (folderTarget.getFullPathName())) << told();
}

// One file that cannot be written does not stop the others: preset 3 is read-only and reported,
// preset 4 is still put back to its factory content.
TEST_F (PresetActions, RestoreSaysWhichFactoryPresetsItCouldNotWrite)
{
    const auto folder = defaultPresetFolderPath();
    const auto kept = writeText (factoryPresetFile (folder, factoryPresets[3]), presetText (-3));
    const auto changed = writeText (factoryPresetFile (folder, factoryPresets[4]), presetText (-4));
    ASSERT_EQ (::chmod (kept.getFullPathName().toRawUTF8(), 0444), 0);
    dialogs->answers = { true };

    box().restoreFactoryPresets();

    // Line ends are first brought to LF and then to CRLF, so a CRLF already in the text does not
    // become CR CR LF.
    EXPECT_EQ (kept.loadFileAsString(), presetText (-3).replace ("\r\n", "\n").replace ("\n", "\r\n"));
    EXPECT_EQ (modeOf (kept), 0444);
    // With false the order of the attributes counts too, not just their values.
    EXPECT_TRUE (read (changed)->isEquivalentTo (parseDocument (factoryPresets[4].text()).get(), false));
    EXPECT_EQ (told(), "ask Are you sure you want to restore the factory presets?|tell Factory presets not restored"
                       "|1 of the 53 factory presets could not be written:\n\n" + kept.getFullPathName()
                       + "\n\nbecause it is read-only. Those files are left as they were.");
    EXPECT_EQ (box().getText(), "Default");
}

TEST_F (PresetActions, DeleteMovesTheCurrentPresetToTheTrash)
{
    // The folder is made beforehand because JUCE on Linux moves a file to the trash only if a
    // trash folder exists.
    const auto trash = home.getChildFile (".local/share/Trash/files");
    ASSERT_TRUE (trash.createDirectory().wasOk());

    // Nothing to delete while the built-in default preset is shown.
    dialogs->answers = { true };
    box().deleteCurrentPreset();
    EXPECT_EQ (trash.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    choose (idOf (listed));
    dialogs->answers = { false };
    box().deleteCurrentPreset();
    EXPECT_TRUE (listed.existsAsFile());

    setThreshold (-40.0f);
    dialogs->answers = { true };
    box().deleteCurrentPreset();

    EXPECT_FALSE (listed.exists());
    EXPECT_TRUE (trash.getChildFile ("Listed.tvp").existsAsFile());
    // Down from three: Default and Sub/Other remain.
    EXPECT_EQ (box().presetCount, 2);
    EXPECT_EQ (idOf (listed), 0);
    deliverMessages();
    EXPECT_EQ (selection().chosenPresetId.load(), 1);
    EXPECT_EQ (box().getText(), "Default");
    // Falling back to Default loads its values, so the -40 set before the deletion is gone.
    EXPECT_FLOAT_EQ (threshold(), builtInThreshold());
}

TEST_F (PresetActions, ChangePresetFolderRebuildsTheMenuAndAppliesNothing)
{
    choose (idOf (listed));
    setThreshold (-40.0f);
    // An empty File stands for a cancelled chooser; the menu keeps its three presets.
    dialogs->files = { juce::File() };
    box().choosePresetFolder();
    EXPECT_EQ (box().presetCount, 3);

    const auto other = home.getChildFile ("Other presets");
    writeText (other.getChildFile ("Only.tvp"), presetText (-5));
    // This path is put in the settings only and no such file is written, which shows that the
    // rebuilt menu takes the default preset's path from the settings as it stands.
    const auto recorded = home.getChildFile ("mine.tvp").getFullPathName();
    writeSettings (nullptr, nullptr, nullptr, &recorded, nullptr);
    dialogs->files = { other };

    box().choosePresetFolder();

    EXPECT_EQ (dialogs->log[1], "choose Choose preset folder");
    EXPECT_EQ (dialogs->lastFlags, Flags::openMode | Flags::canSelectDirectories);
    EXPECT_EQ (describe (*box().getRootMenu()), "Only:2 Default:1 --- " + optionsText);
    EXPECT_EQ (box().getText(), "No preset selected");
    EXPECT_EQ (selection().chosenPresetId.load(), 0);
    // The id is 0 because Listed is not in the new menu, but the selection keeps its file and the
    // parameters their values: a change of folder is not a change of preset.
    EXPECT_EQ (selection().getPresetFile(), listed);
    EXPECT_FLOAT_EQ (threshold(), -40.0f);
    EXPECT_TRUE (box().defaultPresetFileSet);
    EXPECT_EQ (box().presetIdToPath.at (1), recorded);

    juce::String folder;
    readSettings (nullptr, nullptr, &folder, nullptr, nullptr);
    EXPECT_EQ (folder, other.getFullPathName());
}

// Restore rewrites the factory files, removes the user's default preset with its setting and goes
// back to the factory folder. Files that are not factory presets, inside that folder or elsewhere,
// must survive.
TEST_F (PresetActions, RestoreFactoryPresetsKeepsTheUsersOwnFiles)
{
    const auto factoryFolder = juce::File (defaultPresetFolderPath());
    // Placed among the factory presets in Bass, so clearing the folder before writing would lose
    // it.
    const auto mine = writeText (factoryFolder.getChildFile ("Bass/Mine.tvp"), presetText (-1));
    const auto mineText = mine.loadFileAsString();
    const auto& changedPreset = factoryPresets[0];
    const auto changed = factoryPresetFile (defaultPresetFolderPath(), changedPreset);
    writeText (changed, presetText (-2));

    choose (idOf (listed));
    setThreshold (-27.0f);
    dialogs->answers = { true };
    box().saveAsDefaultPreset();
    ASSERT_TRUE (userDefaultPresetFile().existsAsFile());

    dialogs->answers = { false };
    box().restoreFactoryPresets();
    EXPECT_TRUE (userDefaultPresetFile().existsAsFile());
    // Still the three presets of the test's own folder, as the refusal came before the switch to
    // the factory folder.
    EXPECT_EQ (box().presetCount, 3);

    dialogs->answers = { true };
    box().restoreFactoryPresets();

    EXPECT_EQ (dialogs->log.joinIntoString ("|"),
               "ask Save As Default|ask Are you sure you want to restore the factory presets?"
               "|ask Are you sure you want to restore the factory presets?");
    for (const auto& preset : factoryPresets)
        EXPECT_TRUE (factoryPresetFile (defaultPresetFolderPath(), preset).existsAsFile()) << preset.name;
    EXPECT_TRUE (read (changed)->isEquivalentTo (parseDocument (changedPreset.text()).get(), false));
    EXPECT_EQ (mine.loadFileAsString(), mineText);
    EXPECT_TRUE (listed.existsAsFile());
    EXPECT_FALSE (userDefaultPresetFile().exists());

    juce::String folder, recorded;
    readSettings (nullptr, nullptr, &folder, &recorded, nullptr);
    EXPECT_EQ (folder, defaultPresetFolderPath());
    EXPECT_EQ (recorded, "");
    // Default, the 53 factory presets and Mine.tvp make 55.
    EXPECT_EQ (box().presetCount, 1 + 53 + 1);
    EXPECT_FALSE (box().defaultPresetFileSet);
    EXPECT_EQ (selection().chosenPresetId.load(), 1);
    EXPECT_EQ (box().getText(), "Default");
    EXPECT_FLOAT_EQ (threshold(), builtInThreshold());
}

TEST_F (PresetActions, RestoreFactoryPresetsListsAFolderWithLinksThatLoopOnce)
{
    const auto factoryFolder = juce::File (defaultPresetFolderPath());
    // The first link leads to its own folder and the second from Bass back up to it, so a search
    // that follows links without noting where it has been would find the same presets again and
    // again.
    makeLink (factoryFolder.getChildFile ("a"), ".");
    makeLink (factoryFolder.getChildFile ("Bass/b"), "..");
    makeLink (factoryFolder.getChildFile ("Favourite.tvp"),
              factoryPresetFile (defaultPresetFolderPath(), factoryPresets[0]).getFullPathName());
    dialogs->answers = { true };

    box().restoreFactoryPresets();

    // Default, 53 presets and Favourite.tvp make 55. The link counts as an entry of its own
    // although its target is listed too.
    EXPECT_EQ (box().presetCount, 1 + 53 + 1) << "the factory presets and the linked one, each once";
    // Ids run from 1 without gaps, so the last entry's id equals the count.
    EXPECT_EQ (idOf (factoryFolder.getChildFile ("Favourite.tvp")), box().presetCount) << "the last top-level file";
    EXPECT_EQ (selection().chosenPresetId.load(), 1);
    EXPECT_EQ (box().getText(), "Default");
}

// Restore deletes the default preset file that "Save as default" writes. When the settings name
// one of the user's own presets instead, only the setting is dropped and the file stays.
TEST_F (PresetActions, RestoreKeepsAUserPresetThatTheSettingsNameAsDefault)
{
    const auto path = listed.getFullPathName();
    writeSettings (nullptr, nullptr, nullptr, &path, nullptr);
    // The setting is read when the bar is built, so a new bar is needed for id 1 to take the path.
    makeBar();
    ASSERT_EQ (box().presetIdToPath.at (1), path);
    dialogs->answers = { true };

    box().restoreFactoryPresets();

    EXPECT_TRUE (listed.existsAsFile());
    EXPECT_FALSE (box().defaultPresetFileSet);
    // An empty path under id 1 means the built-in default.
    EXPECT_EQ (box().presetIdToPath.at (1), "");
}
} // namespace
