// The one reader and the one writer of documents: documents that declare entities
// refused by every reader before anything is expanded, our own texts still read,
// and writes that either complete or leave every existing file as it was.

#include "FolderSnapshot.h"
#include "HostileDocuments.h"
#include "PresetBarTestSupport.h"

#include "StateDocument.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// The word ENTITY marks where hostileText can work on the carrier. The threshold of -50 differs
// from the -30 and -40 that the tests set themselves, so a state applied by mistake shows.
const juce::String hostStateCarrier = "<SavedParams PlugNameAtt=\"tolWispQor\" zoomID=\"ENTITY\">"
                                      "<PARAM id=\"THRESHOLD_ID\" value=\"-50.0\"/></SavedParams>";

juce::MemoryBlock saveState (TolWispAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

//==============================================================================
TEST (DocumentReader, RefusesEntityDeclarationsAndReferencesBeforeParsing)
{
    // Each document must be refused with the reason that fits it. One with an empty declaration
    // can only be caught by its reference, hence the two messages.
    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        juce::String why;
        EXPECT_EQ (parseDocument (hostileText (hostile, hostStateCarrier), &why), nullptr);
        EXPECT_EQ (why, juce::String (hostile.declaration).isEmpty() ? "it refers to an entity that XML does not define"
                                                                      : "it declares a document type or entities");
    }

    // Any declaration counts, wherever it stands (also behind a comment that never
    // ends); a reference inside a tag too.
    for (const char* text : { "<SavedParams PlugNameAtt=\"tolWispQor\"><!ENTITY a \"b\"></SavedParams>",
                              "<!-- first --><?pi x?><!doctype SavedParams><SavedParams/>",
                              "<!--<!DOCTYPE SavedParams [<!ENTITY a \"&a;\">]><SavedParams a=\"&a;\"/>",
                              "<SavedParams a='&lt;' b='&unknown;'/>" })
        EXPECT_EQ (parseDocument (text), nullptr) << text;
}

TEST (DocumentReader, OurOwnTextsStillRead)
{
    // Every character the writer escapes, XML's own entities in any case, numbered
    // characters, and comments and character data that mention declarations.
    juce::XmlElement written ("SavedParams");
    // The value holds an ampersand, angle brackets, both kinds of quote, a tab, CR and LF, so a
    // reader that refused too much or unescaped wrongly would fail here.
    written.setAttribute ("PresetFile", "/home/me/R&B <live>/\"Take\" 'one'\t1\r\n.tvp");
    const auto text = written.toString();
    const auto parsed = parseDocument (text);
    ASSERT_NE (parsed, nullptr) << text;
    // With false the order of the attributes counts as well.
    EXPECT_TRUE (parsed->isEquivalentTo (&written, false));

    const auto lenient = parseDocument ("<?xml version=\"1.0\"?>\n<!-- R&B <!DOCTYPE x> -->\n"
                                        "<SavedParams a=\"&AMP;&#65;&#x42;\"><![CDATA[&x; <!ENTITY>]]></SavedParams>");
    ASSERT_NE (lenient, nullptr);
    // &AMP; gives the ampersand, &#65; the letter A and &#x42;, which is 66, the letter B. The
    // CDATA text below comes back as written, without being taken for a reference or a
    // declaration.
    EXPECT_EQ (lenient->getStringAttribute ("a"), "&AB");
    EXPECT_EQ (lenient->getAllSubText(), "&x; <!ENTITY>");
}

//==============================================================================
// Every reader of a document, with its own fallback for one it cannot read.
using HostileDocuments = PresetBarFixture;

TEST_F (HostileDocuments, AHostStateChangesNothingAndReappliesTheState)
{
    setThreshold (-30.0f);
    // Taken after the threshold is set, so the comparison covers a value the test chose and not
    // just the defaults.
    const auto before = saveState (*processor);

    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        // Cleared first, so finding it true afterwards proves that the refused state still went
        // through the refresh.
        processor->presetSelection.presetChangeWatch = false;
        const auto blob = hostBlobOf (hostileText (hostile, hostStateCarrier));
        processor->setStateInformation (blob.getData(), (int) blob.getSize());

        // Compares the whole blob byte by byte, which also covers attributes that no parameter
        // shows.
        EXPECT_EQ (saveState (*processor), before);
        EXPECT_TRUE (processor->presetSelection.presetChangeWatch.load()) << "refreshed";
    }
}

TEST_F (HostileDocuments, ADefaultPresetGivesTheBuiltInOne)
{
    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        // The file has to be in place before the processor is constructed, because the constructor
        // is what reads the default preset.
        writeText (userDefaultPresetFile(), hostileText (hostile, hostStateCarrier));
        TolWispAudioProcessor constructed;
        EXPECT_FLOAT_EQ (constructed.getParameterValue (THRESHOLD_ID), builtInThreshold());
        // Id 1 stands for the built-in default; the menu test below expects preset files to have
        // ids above 1.
        EXPECT_EQ (constructed.presetSelection.chosenPresetId.load(), 1);
    }
}

TEST_F (HostileDocuments, ASettingsFileReadsAsDefaultsAndIsReplacedByTheNextWrite)
{
    // The carrier claims that the presets exist and asks for size step 5, so settings taken from a
    // refused file would suppress the installation checked below.
    const juce::String carrier = "<tolWispPreferencesTag plugin_size=\"5\" presets_exist=\"1\" preset_dir_path=\"ENTITY\"/>";
    const juce::File factoryFolder (defaultPresetFolderPath());

    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        // Without this the presets installed in the previous round would satisfy the existence
        // check.
        factoryFolder.deleteRecursively();
        writeText (settingsFile(), hostileText (hostile, carrier));
        int sizeStep = 0;
        // A null pointer stands for a setting the caller does not want; just the size step is
        // asked for.
        readSettings (nullptr, &sizeStep, nullptr, nullptr, nullptr);
        EXPECT_EQ (sizeStep, UserSettings::defaultSizeStep);

        // Read as never installed: the construction installs the factory presets
        // and writes a settings file of its own.
        TolWispAudioProcessor constructed;
        EXPECT_TRUE (factoryPresetFile (factoryFolder.getFullPathName(), factoryPresets[0]).existsAsFile());
        // The document written above was one the reader refuses, so a file that parses now must
        // have been written by the constructor.
        const auto rewritten = parseDocumentFile (settingsFile());
        ASSERT_NE (rewritten, nullptr);
        EXPECT_EQ (rewritten->getStringAttribute (UserSettings::presetFolderAttribute), defaultPresetFolderPath());
    }
}

TEST_F (HostileDocuments, APresetFromTheMenuAppliesTheBuiltInDefault)
{
    // The files are all written before the bar is made, so that it finds them when it builds its
    // menu.
    for (const auto& hostile : hostileDocuments())
        writeText (presets.getChildFile (juce::String (hostile.what) + ".tvp"), hostileText (hostile, hostStateCarrier));
    makeBar();

    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        const auto file = presets.getChildFile (juce::String (hostile.what) + ".tvp");
        // An id above 1 shows that the file is listed in the menu, even though its content cannot
        // be read.
        ASSERT_GT (idOf (file), 1);
        // Moved away before each choice, since the previous round left the built-in threshold
        // behind and a choice that did nothing would pass.
        setThreshold (-40.0f);
        choose (idOf (file));

        EXPECT_FLOAT_EQ (threshold(), builtInThreshold());
        EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), 1);
        // The box keeps the name of the chosen file although the id next to it says that the
        // built-in default was applied.
        EXPECT_EQ (bar->comboBox.getText(), hostile.what);
    }
}

//==============================================================================
class DocumentWriter : public FreshUserHome
{
protected:
    static juce::XmlElement document()
    {
        // The eight children, P0 to P7, give the text several lines, so line ends and nesting are
        // part of the comparison.
        juce::XmlElement element ("SavedParams");
        element.setAttribute ("PlugNameAtt", "tolWispQor");
        for (int i = 0; i < 8; ++i)
            element.createNewChildElement ("PARAM")->setAttribute ("id", "P" + juce::String (i));
        return element;
    }
};

TEST_F (DocumentWriter, WritesTheFrameworksTextIntoNewFolders)
{
    // Neither a nor a/b exists yet, so the writer has to create both before it can write the file.
    const auto target = home.getChildFile ("a/b/new.tvp");
    const auto element = document();

    ASSERT_TRUE (writeDocumentFile (element, target).wasOk());

    // The declaration, CR LF line ends and lines wrapped at 60 columns.
    EXPECT_EQ (target.loadFileAsString(), element.toString());
    EXPECT_TRUE (target.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SavedParams"));
    // Counted twice, first without hidden entries and then with them, so a leftover temporary file
    // is found even if its name starts with a dot.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                 | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "no temporary file left";
}

TEST_F (DocumentWriter, RefusesWhatItMustNotReplaceAndLeavesEverythingAsItWas)
{
    const auto folder = home.getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    struct Case
    {
        const char* what;
        // Receives a suggested path, sets up the obstacle there and returns the path to write to,
        // which may be a different one.
        std::function<juce::File (const juce::File&)> make;
        const char* reason;
    };
    const Case cases[] = {
        { "a read-only file", [] (const juce::File& f)
          {
              writeText (f, "old");
              ::chmod (f.getFullPathName().toRawUTF8(), 0444);
              return f;
          }, "it is read-only" },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); return f; }, "it is a folder" },
        { "a FIFO", [] (const juce::File& f) { ::mkfifo (f.getFullPathName().toRawUTF8(), 0644); return f; },
          "it is not a regular file" },
        { "a link to nothing", [] (const juce::File& f)
          {
              // Called on the link's destination and given the link to create, so f becomes the
              // link while missing.tvp is never made.
              f.getSiblingFile ("missing.tvp").createSymbolicLink (f, true);
              return f;
          }, "it is a symbolic link to nothing" },
        { "a file inside a plain file", [] (const juce::File& f)
          {
              // The target's parent is a file, so no folder can be created there.
              writeText (f, "a plain file");
              return f.getChildFile ("inside.tvp");
          }, "its folder cannot be created" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = c.make (folder.getChildFile (juce::String (c.what) + ".tvp"));
        // Taken after the obstacle is made and before the write. The cases share one folder, so it
        // also covers what earlier cases left there.
        const auto before = snapshotOf (folder);

        const auto written = writeDocumentFile (document(), target);

        EXPECT_TRUE (written.failed());
        // Only the start is compared, which leaves the writer free to add details after the
        // reason.
        EXPECT_TRUE (written.getErrorMessage().startsWith (c.reason)) << written.getErrorMessage();
        EXPECT_EQ (snapshotOf (folder), before);
    }
}
} // namespace
