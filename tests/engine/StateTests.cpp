// Host state: round trips, forms of the document, bad blobs and lenient values.

#include "FactoryPresets.h"
#include "FreshUserHome.h"
#include "StateDocument.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tolwisp;

namespace
{
// Exercises saving and restoring through getStateInformation and setStateInformation, the two
// calls a host makes, and checks what lands in the processor and in the next save. The helpers
// form two pairs: one moves raw blobs in and out of a processor, the other turns XML text into a
// blob and a blob back into an element, so a test can hand in a document written by hand and look
// inside a saved one. Unchanged state is judged by comparing blob bytes, structure by the parsed
// document. The fresh home matters because constructing a processor reads a default preset file.
juce::MemoryBlock saveState (TolWispAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

void restore (TolWispAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

// documentText has to be well-formed, since the parsed element is dereferenced right away. Broken
// documents are put together from bytes in the bad-blob test.
juce::MemoryBlock wrap (const juce::String& documentText)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (documentText), blob);
    return blob;
}

// Gives null for a blob that holds no readable document.
std::unique_ptr<juce::XmlElement> unwrap (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

// The fourteen attributes that a save adds for the host, in the order of writing. The list serves
// for the order and for the count, so a new host attribute has to be added here at its place.
const juce::StringArray hostOrder { "PlugNameAtt", "zoomID", "fZoomID", "catchThresh", "inpMonitorForSC", "INP_SLIDER_ID",
                                    "AHE_ON_OFF_ID", "AHE_ID", "SIDECHAIN_SET_ID", "AUDITION_ID", "IS_ALL_PRESET_VALUES_ID",
                                    "INDEX_OF_CHOOSEN_PRESET_ID", "IsPresetOutOfChooser", "PresetFile" };

// Takes value in the parameter's own unit; setValueNotifyingHost expects 0 to 1, hence the
// conversion.
void setParameter (TolWispAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

class HostState : public FreshUserHome {};

TEST_F (HostState, RoundTripRestoresEveryAttributeAndParameterInAnotherInstance)
{
    const std::pair<const char*, float> values[] = {
        { INPUT_ID, 3.5f }, { OUTPUT_ID, -2.25f }, { THRESHOLD_ID, -31.4f }, { RATIO_ID, 7.25f }, { KNEE_ID, 1.2f },
        { ATTACK_ID, 42.125f }, { RELEASE_ID, 812.5f }, { HOLD_ID, 12.5f }, { DIODE_ID, -0.93f },
        { FILTER_FREQ_ID, 350.5f }, { FEEDBACK_ID, 1.0f }, { DRYWET_ID, 66.6f }, { MASTER_ID, 4.75f }, { ON_OFF_ID, 0.0f },
    };

    TolWispAudioProcessor source;
    for (const auto& [id, value] : values)
        setParameter (source, id, value);

    auto& links = source.editorControlLinks;
    links.fZoom.value = -42.5f;
    links.inputSlider.value = true;
    links.lookAheadOn.value = true;
    links.lookAheadTime.value = 7.75f;
    links.sideChainSet.value = true;
    links.audition.value = true;
    source.zoomID = 5;
    source.catchThresh = false;
    // Only the copy is set here, yet the restored instance is expected to have both the copy and
    // inputMonitorShowsKey on: saving reads the copy, restoring sets the two.
    source.inputMonitorShowsKeyCopy = true;
    source.presetSelection.allPresetValues = false;
    source.presetSelection.chosenPresetId = 17;
    source.presetSelection.presetOutOfChooser = true;
    source.presetSelection.setPresetFile (home.getChildFile ("My presets/Punchy.tvp"));

    const auto blob = saveState (source);
    EXPECT_EQ (juce::String ((const char*) blob.getData(), 4), "VC2!");
    const auto document = unwrap (blob);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "SavedParams");

    TolWispAudioProcessor restored;
    restore (restored, blob);

    // Compared with what the source reports rather than with the literals, because a parameter may
    // snap a value to its own steps; the round trip itself has to be exact.
    for (const auto& [id, value] : values)
        EXPECT_EQ (restored.getParameterValue (id), source.getParameterValue (id)) << id;

    const auto& r = restored.editorControlLinks;
    EXPECT_EQ (r.fZoom.value, -42.5f);
    EXPECT_TRUE (r.inputSlider.value);
    EXPECT_TRUE (r.lookAheadOn.value);
    EXPECT_EQ (r.lookAheadTime.value, 7.75f);
    EXPECT_TRUE (r.sideChainSet.value);
    EXPECT_TRUE (r.audition.value);
    EXPECT_EQ (restored.zoomID, 5);
    EXPECT_FALSE (restored.catchThresh);
    EXPECT_TRUE (restored.inputMonitorShowsKey.load());
    EXPECT_TRUE (restored.inputMonitorShowsKeyCopy);
    EXPECT_FALSE (restored.presetSelection.allPresetValues.load());
    EXPECT_EQ (restored.presetSelection.chosenPresetId.load(), 17);
    EXPECT_TRUE (restored.presetSelection.presetOutOfChooser);
    EXPECT_EQ (restored.presetSelection.getPresetFile(), home.getChildFile ("My presets/Punchy.tvp"));

    // What the second instance saves is the same document.
    const auto again = unwrap (saveState (restored));
    ASSERT_NE (again, nullptr);
    // With false the order of the attributes counts too, so the second save must match in order as
    // well as in values.
    EXPECT_TRUE (again->isEquivalentTo (document.get(), false)) << again->toString() << document->toString();
}

TEST_F (HostState, HostVariantAttributesFollowTheTreesOwnInTheirOrder)
{
    // A default preset of another product leaves the state tree without attributes.
    ASSERT_TRUE (userDefaultPresetFile().create().wasOk());
    ASSERT_TRUE (userDefaultPresetFile().replaceWithText ("<SavedParams PlugNameAtt=\"other\"/>"));
    {
        TolWispAudioProcessor processor;
        const auto document = unwrap (saveState (processor));
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (attributeNames (*document), hostOrder);
        // A float is written with its decimal point, while a bool is written as 1 and an unset
        // preset file as empty text.
        EXPECT_EQ (document->getStringAttribute (fZoomID), "0.0");
        EXPECT_EQ (document->getStringAttribute (zoomID), "3");
        EXPECT_EQ (document->getStringAttribute (catchThresh), "1");
        EXPECT_EQ (document->getStringAttribute (PresetFile), "");
        EXPECT_EQ (document->getNumChildElements(), 14);
    }

    // A document's own attributes keep their places; new ones are appended.
    ASSERT_TRUE (userDefaultPresetFile().deleteFile());
    TolWispAudioProcessor processor;
    const auto document = unwrap (saveState (processor));
    ASSERT_NE (document, nullptr);
    auto names = attributeNames (*document);
    EXPECT_EQ (names[0], "INP_SLIDER_ID");
    EXPECT_EQ (names.indexOf ("zoomOffset"), 8);
    // Nine attributes come from the document (0 to 8), then the missing host ones follow in
    // hostOrder. catchThresh directly after PlugNameAtt shows that zoomID and fZoomID were among
    // the nine and were not moved.
    EXPECT_EQ (names.indexOf ("PlugNameAtt"), 9);
    EXPECT_EQ (names.indexOf ("catchThresh"), 10);
    EXPECT_EQ (names[names.size() - 1], "PresetFile");
}

TEST_F (HostState, StateSavedAfterAPresetLoadCarriesItsZoomOffset)
{
    auto preset = juce::parseXML (factoryPresets[5].text());
    ASSERT_NE (preset, nullptr);
    preset->setAttribute (zoomOffset, -12.5);

    TolWispAudioProcessor processor;
    restore (processor, [&] { juce::MemoryBlock b; juce::AudioProcessor::copyXmlToBinary (*preset, b); return b; }());
    const auto saved = unwrap (saveState (processor));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute (zoomOffset), "-12.5");

    TolWispAudioProcessor other;
    // A second generation: the offset is not in hostOrder, so it survives by travelling with the
    // state tree through save and restore.
    restore (other, saveState (processor));
    EXPECT_EQ (unwrap (saveState (other))->getStringAttribute (zoomOffset), "-12.5");
}

TEST_F (HostState, ThousandsOfUnknownAttributesAndChildrenAreNotKeptButTheStateIs)
{
    // 80,000 unknown root attributes between the known ones, 80,000 unknown PARAM
    // children before the parameter's own, a second child of that parameter, and
    // a child with a thousand attributes.
    constexpr int many = 80000;
    juce::MemoryOutputStream text;
    text << "<SavedParams PlugNameAtt=\"tolWispQor\" zoomOffset=\"-3.5\"";
    for (int i = 0; i < many; ++i)
        text << " unknown" << i << "=\"" << i << "\"";
    // fZoomID stands behind all the unknown attributes, so a reader that simply stopped after the
    // first 32 unknown ones would miss it.
    text << " fZoomID=\"-12\"><PARAM";
    for (int i = 0; i < 1000; ++i)
        text << " a" << i << "=\"" << i << "\"";
    // id and value come after a thousand other attributes for the same reason; without them the
    // child could not be recognised.
    text << " id=\"AUTO_REL_ID\" value=\"0\"/>";
    for (int i = 0; i < many; ++i)
        text << "<PARAM id=\"UNKNOWN_" << i << "\" value=\"1\"/>";
    // The parameter appears twice, behind 80,000 unknown children; the first entry, -27.5, has to
    // win over -1.
    text << "<PARAM id=\"THRESHOLD_ID\" value=\"-27.5\"/><PARAM id=\"THRESHOLD_ID\" value=\"-1\"/></SavedParams>";

    TolWispAudioProcessor processor;
    restore (processor, wrap (text.toString()));

    EXPECT_EQ (processor.getParameterValue (THRESHOLD_ID), -27.5f);
    EXPECT_EQ (processor.editorControlLinks.fZoom.value, -12.0f);

    // The tree: the three known attributes and the first 32 others; every
    // parameter once, the factory texts' AUTO_REL_ID and 31 other children.
    const auto& tree = processor.parameters.state;
    EXPECT_EQ (tree.getNumProperties(), 3 + 32);
    EXPECT_TRUE (tree.hasProperty ("unknown31"));
    EXPECT_FALSE (tree.hasProperty ("unknown32"));
    EXPECT_EQ (tree.getNumChildren(), 14 + 32);
    // The limit of 32 applies inside a child as well: 32 of the a attributes, plus id and value.
    EXPECT_EQ (tree.getChildWithProperty ("id", "AUTO_REL_ID").getNumProperties(), 32 + 2);
    EXPECT_TRUE (tree.getChildWithProperty ("id", "UNKNOWN_30").isValid());
    EXPECT_FALSE (tree.getChildWithProperty ("id", "UNKNOWN_31").isValid());

    // The next save: the host attributes, the preset's zoomOffset and the kept
    // others, and it restores as it was saved.
    const auto saved = unwrap (saveState (processor));
    ASSERT_NE (saved, nullptr);
    // 47 in all: PlugNameAtt and fZoomID are already among the fourteen host attributes, so only
    // zoomOffset and the 32 unknown ones add to them.
    EXPECT_EQ (saved->getNumAttributes(), hostOrder.size() + 1 + 32);
    EXPECT_EQ (saved->getStringAttribute (zoomOffset), "-3.5");
    EXPECT_EQ (saved->getStringAttribute (fZoomID), "-12.0");
    EXPECT_EQ (saved->getNumChildElements(), 14 + 32);
    EXPECT_EQ (saved->getChildByAttribute ("id", THRESHOLD_ID)->getStringAttribute ("value"), "-27.5");

    TolWispAudioProcessor other;
    restore (other, saveState (processor));
    EXPECT_EQ (other.getParameterValue (THRESHOLD_ID), -27.5f);
    EXPECT_TRUE (unwrap (saveState (other))->isEquivalentTo (saved.get(), false));
}

TEST_F (HostState, BadBlobsChangeNothing)
{
    TolWispAudioProcessor processor;
    setParameter (processor, THRESHOLD_ID, -20.0f);
    processor.editorControlLinks.fZoom.value = -30.0f;
    const auto good = saveState (processor);
    const auto goodBytes = static_cast<const char*> (good.getData());

    // Copies the good blob and overwrites only the length field, four little-endian bytes after
    // the magic, so the text behind it stays readable.
    const auto withLength = [&] (juce::int32 length)
    {
        juce::MemoryBlock b (good);
        auto* field = static_cast<char*> (b.getData()) + 4;
        const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32) length);
        std::memcpy (field, &le, 4);
        return b;
    };

    struct Case { const char* what; juce::MemoryBlock blob; bool refreshes; };
    const Case cases[] = {
        { "empty", {}, true },
        { "header only", juce::MemoryBlock (goodBytes, 8), true },
        { "nine bytes", juce::MemoryBlock (goodBytes, 9), true },
        { "wrong magic", [&] { juce::MemoryBlock b (good); static_cast<char*> (b.getData())[2] = '3'; return b; }(), true },
        { "length zero", withLength (0), true },
        { "negative length", withLength (-5), true },
        { "truncated text", juce::MemoryBlock (goodBytes, good.getSize() / 2), true },
        { "not xml", [] { juce::MemoryBlock b; b.append ("VC2!\x10\0\0\0this is not xml!\0", 25); return b; }(), true },
        { "other product", wrap ("<SavedParams PlugNameAtt=\"other\" fZoomID=\"-6\"><PARAM id=\"THRESHOLD_ID\" value=\"-50\"/></SavedParams>"), false },
        { "no product", wrap ("<SavedParams fZoomID=\"-6\"><PARAM id=\"THRESHOLD_ID\" value=\"-50\"/></SavedParams>"), false },
        { "deep nesting", [] { juce::String t ("<SavedParams PlugNameAtt=\"tolWispQor\">");
                               // A hundred thousand open tags, none of them closed. wrap() cannot
                               // build this since it needs XML that parses, so header and length
                               // are put together by hand, without a final 0.
                               t << juce::String::repeatedString ("<a>", 100000);
                               juce::MemoryBlock b; b.append ("VC2!", 4);
                               const auto n = juce::ByteOrder::swapIfBigEndian ((juce::uint32) t.getNumBytesAsUTF8());
                               b.append (&n, 4); b.append (t.toRawUTF8(), t.getNumBytesAsUTF8()); return b; }(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both flags are set opposite to what a refresh leaves (watch on, modified off), so an
        // ignored blob and a re-applied state can be told apart although the saved bytes are equal
        // in both cases.
        processor.presetSelection.presetChangeWatch = false;
        processor.presetSelection.presetModified = true;
        processor.setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        EXPECT_EQ (saveState (processor), good);
        // A blob without a document re-applies the state; another product's is ignored whole.
        EXPECT_EQ (processor.presetSelection.presetChangeWatch.load(), c.refreshes);
        EXPECT_EQ (processor.presetSelection.presetModified.load(), ! c.refreshes);
    }

    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (saveState (processor), good);
}

TEST_F (HostState, LengthFieldBeyondTheDataReadsWhatIsThere)
{
    TolWispAudioProcessor source;
    setParameter (source, THRESHOLD_ID, -33.0f);
    auto blob = saveState (source);
    // Drop the final 0 byte and claim far more text than there is.
    blob.setSize (blob.getSize() - 1);
    // The largest positive signed length, so the header is accepted and the reader has to limit
    // itself to the bytes it was given; without the final 0 it cannot rely on a terminator either.
    const auto huge = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x7fffffff);
    std::memcpy (static_cast<char*> (blob.getData()) + 4, &huge, 4);

    TolWispAudioProcessor target;
    restore (target, blob);
    EXPECT_EQ (target.getParameterValue (THRESHOLD_ID), -33.0f);
}

TEST_F (HostState, LenientValuesFallBackAndAnotherRootTagSkipsTheParameters)
{
    TolWispAudioProcessor processor;

    // Bool attributes take the framework's rule; audition on, side chain off.
    restore (processor, wrap ("<SavedParams PlugNameAtt=\"tolWispQor\" AUDITION_ID=\"1\" SIDECHAIN_SET_ID=\"0\" "
                              "INP_SLIDER_ID=\" yes\" catchThresh=\"false\" zoomID=\"-2147483648\" "
                              "AHE_ID=\"nan\" fZoomID=\"-18.5\" PresetFile=\"relative/name.tvp\"/>"));
    EXPECT_TRUE (processor.editorControlLinks.audition.value);
    EXPECT_FALSE (processor.editorControlLinks.sideChainSet.value);
    // Leading whitespace is skipped and the first letter decides, so a space followed by yes
    // counts as true.
    EXPECT_TRUE (processor.editorControlLinks.inputSlider.value);
    EXPECT_FALSE (processor.catchThresh);
    // No range is applied on restoring: the lowest int comes through as it was written.
    EXPECT_EQ (processor.zoomID, std::numeric_limits<int>::min());
    EXPECT_EQ (processor.editorControlLinks.lookAheadTime.value, 0.0f);
    EXPECT_EQ (processor.editorControlLinks.fZoom.value, -18.5f);
    // A relative name gives no file rather than one resolved against the working directory.
    EXPECT_EQ (processor.presetSelection.getPresetFile(), juce::File());
    // Missing preset-selection attributes read as 0 / false.
    EXPECT_EQ (processor.presetSelection.chosenPresetId.load(), 0);
    EXPECT_FALSE (processor.presetSelection.allPresetValues.load());

    // A negative look-ahead time reads as 0, one beyond the float range as missing;
    // a long one is kept as stored (the line limits it when it becomes samples).
    restore (processor, wrap ("<SavedParams PlugNameAtt=\"tolWispQor\" AHE_ID=\"-4\"/>"));
    EXPECT_EQ (processor.editorControlLinks.lookAheadTime.value, 0.0f);
    restore (processor, wrap ("<SavedParams PlugNameAtt=\"tolWispQor\" AHE_ID=\"1e39\"/>"));
    // 1e39 is above the largest float, about 3.4e38, and would turn into infinity; the 1e9 that
    // follows fits and is kept.
    EXPECT_EQ (processor.editorControlLinks.lookAheadTime.value, 0.0f);
    restore (processor, wrap ("<SavedParams PlugNameAtt=\"tolWispQor\" AHE_ID=\"1e9\"/>"));
    EXPECT_EQ (processor.editorControlLinks.lookAheadTime.value, 1.0e9f);

    // Another tag with the right product: attributes applied, parameters not.
    setParameter (processor, KNEE_ID, 0.5f);
    restore (processor, wrap ("<Other PlugNameAtt=\"tolWispQor\" fZoomID=\"-12\"><PARAM id=\"KNEE_ID\" value=\"1.5\"/></Other>"));
    EXPECT_EQ (processor.editorControlLinks.fZoom.value, -12.0f);
    EXPECT_NEAR (processor.getParameterValue (KNEE_ID), 0.5f, 1.0e-6f);

    // Missing and unreadable PARAM values give the defaults; unknown ids travel along.
    restore (processor, wrap ("<SavedParams PlugNameAtt=\"tolWispQor\"><PARAM id=\"KNEE_ID\" value=\"nan\"/>"
                              "<PARAM id=\"AUTO_REL_ID\" value=\"0\"/><PARAM id=\"RELEASE_ID\" value=\"1e30\"/></SavedParams>"));
    EXPECT_EQ (processor.getParameterValue (KNEE_ID), 0.0f);
    // 1e30 is finite and fits in a float, so it does not count as unreadable; it comes out limited
    // to 2500.
    EXPECT_EQ (processor.getParameterValue (RELEASE_ID), 2500.0f);
    // DIODE_ID does not appear in the document; a missing parameter goes to its default rather
    // than keeping its present value.
    EXPECT_NEAR (processor.getParameterValue (DIODE_ID), -0.7f, 1.0e-6f);
    EXPECT_NE (unwrap (saveState (processor))->toString().indexOf ("AUTO_REL_ID"), -1);
}

TEST_F (HostState, ADocumentWithAnotherRootTagLeavesLaterStatesRestoring)
{
    // A hand-edited or foreign file with the right product: its values are taken,
    // and the state tree stays "SavedParams" for the host states that follow.
    const juce::String foreign = "<ForeignRoot PlugNameAtt=\"tolWispQor\" zoomOffset=\"-3.5\">"
                                 "<PARAM id=\"KNEE_ID\" value=\"1.5\"/></ForeignRoot>";
    // Saved from an ordinary instance before any foreign document is loaded. Its knee of 0.25
    // differs from the foreign 1.5, so the two steps can be told apart.
    juce::MemoryBlock normalState;
    {
        TolWispAudioProcessor source;
        setParameter (source, THRESHOLD_ID, -27.5f);
        setParameter (source, KNEE_ID, 0.25f);
        normalState = saveState (source);
    }

    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<TolWispAudioProcessor>()> loadForeignDocument;
    };

    const auto presetFile = home.getChildFile ("Foreign.tvp");
    const Case cases[] = {
        { "default.tvp at construction", [&]
          {
              EXPECT_TRUE (userDefaultPresetFile().create().wasOk());
              EXPECT_TRUE (userDefaultPresetFile().replaceWithText (foreign));
              auto processor = std::make_unique<TolWispAudioProcessor>();
              // The file has to go once the processor is built, or the next instance constructed
              // would start from the foreign document too.
              EXPECT_TRUE (userDefaultPresetFile().deleteFile());
              return processor;
          } },
        { "preset file", [&]
          {
              EXPECT_TRUE (presetFile.replaceWithText (foreign));
              auto processor = std::make_unique<TolWispAudioProcessor>();
              const auto document = parseDocumentFile (presetFile);
              // EXPECT instead of ASSERT because the lambda returns a value and a fatal assertion
              // can only leave a void function; hence the null check that follows.
              EXPECT_NE (document, nullptr);
              if (document != nullptr)
                  StateDocument::apply (*processor, *document, StateDocument::presetFile);
              // Applying the document directly does not go through setStateInformation, so the
              // parameters are refreshed separately here.
              processor->refreshAllParameters();
              return processor;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto processor = c.loadForeignDocument();
        // If the tree took on the foreign tag, later saves would be written under it, and a host
        // state under another tag has its parameters skipped, as the lenient-values test shows.
        EXPECT_EQ (processor->parameters.state.getType().toString(), "SavedParams");
        // Unlike a host blob with a foreign root tag, these two routes do take the parameters.
        EXPECT_NEAR (processor->getParameterValue (KNEE_ID), 1.5f, 1.0e-6f);
        EXPECT_EQ (unwrap (saveState (*processor))->getStringAttribute (zoomOffset), "-3.5");

        restore (*processor, normalState);
        EXPECT_NEAR (processor->getParameterValue (THRESHOLD_ID), -27.5f, 1.0e-4f);
        EXPECT_NEAR (processor->getParameterValue (KNEE_ID), 0.25f, 1.0e-6f);
        EXPECT_EQ (unwrap (saveState (*processor))->getTagName(), "SavedParams");
    }
}
