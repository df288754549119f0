// The one reader of documents: documents that declare entities refused by every
// reader before anything is expanded, and our own texts still read.

#include "HostileDocuments.h"
#include "PresetBarTestSupport.h"

#include "StateDocument.h"

#include <gtest/gtest.h>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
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
    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        juce::String why;
        EXPECT_EQ (parseDocument (hostileText (hostile, hostStateCarrier), &why), nullptr);
        EXPECT_EQ (why, juce::String (hostile.declaration).isEmpty() ? "it refers to an entity that XML does not define"
                                                                      : "it declares a document type or entities");
    }

    // Any declaration counts, wherever it stands; a reference inside a tag too.
    for (const char* text : { "<SavedParams PlugNameAtt=\"tolWispQor\"><!ENTITY a \"b\"></SavedParams>",
                              "<!-- first --><?pi x?><!doctype SavedParams><SavedParams/>",
                              "<SavedParams a='&lt;' b='&unknown;'/>" })
        EXPECT_EQ (parseDocument (text), nullptr) << text;
}

TEST (DocumentReader, OurOwnTextsStillRead)
{
    // Every character the writer escapes, XML's own entities in any case, numbered
    // characters, and comments and character data that mention declarations.
    juce::XmlElement written ("SavedParams");
    written.setAttribute ("PresetFile", "/home/me/R&B <live>/\"Take\" 'one'\t1\r\n.tvp");
    const auto text = written.toString();
    const auto parsed = parseDocument (text);
    ASSERT_NE (parsed, nullptr) << text;
    EXPECT_TRUE (parsed->isEquivalentTo (&written, false));

    const auto lenient = parseDocument ("<?xml version=\"1.0\"?>\n<!-- R&B <!DOCTYPE x> -->\n"
                                        "<SavedParams a=\"&AMP;&#65;&#x42;\"><![CDATA[&x; <!ENTITY>]]></SavedParams>");
    ASSERT_NE (lenient, nullptr);
    EXPECT_EQ (lenient->getStringAttribute ("a"), "&AB");
    EXPECT_EQ (lenient->getAllSubText(), "&x; <!ENTITY>");
}

//==============================================================================
// Every reader of a document, with its own fallback for one it cannot read.
using HostileDocuments = PresetBarFixture;

TEST_F (HostileDocuments, AHostStateChangesNothingAndReappliesTheState)
{
    setThreshold (-30.0f);
    const auto before = saveState (*processor);

    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        processor->presetSelection.presetChangeWatch = false;
        const auto blob = hostBlobOf (hostileText (hostile, hostStateCarrier));
        processor->setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_EQ (saveState (*processor), before);
        EXPECT_TRUE (processor->presetSelection.presetChangeWatch.load()) << "refreshed";
    }
}

TEST_F (HostileDocuments, ADefaultPresetGivesTheBuiltInOne)
{
    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        writeText (userDefaultPresetFile(), hostileText (hostile, hostStateCarrier));
        TolWispAudioProcessor constructed;
        EXPECT_FLOAT_EQ (constructed.getParameterValue (THRESHOLD_ID), builtInThreshold());
        EXPECT_EQ (constructed.presetSelection.chosenPresetId.load(), 1);
    }
}

TEST_F (HostileDocuments, ASettingsFileReadsAsDefaultsAndIsReplacedByTheNextWrite)
{
    const juce::String carrier = "<tolWispPreferencesTag plugin_size=\"5\" presets_exist=\"1\" preset_dir_path=\"ENTITY\"/>";
    const juce::File factoryFolder (defaultPresetFolderPath());

    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        factoryFolder.deleteRecursively();
        writeText (settingsFile(), hostileText (hostile, carrier));
        int sizeStep = 0;
        readSettings (nullptr, &sizeStep, nullptr, nullptr, nullptr);
        EXPECT_EQ (sizeStep, UserSettings::defaultSizeStep);

        // Read as never installed: the construction installs the factory presets
        // and writes a settings file of its own.
        TolWispAudioProcessor constructed;
        EXPECT_TRUE (factoryPresetFile (factoryFolder.getFullPathName(), factoryPresets[0]).existsAsFile());
        const auto rewritten = parseDocumentFile (settingsFile());
        ASSERT_NE (rewritten, nullptr);
        EXPECT_EQ (rewritten->getStringAttribute (UserSettings::presetFolderAttribute), defaultPresetFolderPath());
    }
}

TEST_F (HostileDocuments, APresetFromTheMenuAppliesTheBuiltInDefault)
{
    for (const auto& hostile : hostileDocuments())
        writeText (presets.getChildFile (juce::String (hostile.what) + ".tvp"), hostileText (hostile, hostStateCarrier));
    makeBar();

    for (const auto& hostile : hostileDocuments())
    {
        SCOPED_TRACE (hostile.what);
        const auto file = presets.getChildFile (juce::String (hostile.what) + ".tvp");
        ASSERT_GT (idOf (file), 1);
        setThreshold (-40.0f);
        choose (idOf (file));

        EXPECT_FLOAT_EQ (threshold(), builtInThreshold());
        EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), 1);
        EXPECT_EQ (bar->comboBox.getText(), hostile.what);
    }
}

} // namespace
