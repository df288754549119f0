// The factory set, the built-in default preset and the user's default preset.

#include "FactoryPresets.h"
#include "FreshUserHome.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"

#include <gtest/gtest.h>

#include <set>

using namespace tolwisp;

namespace
{
// The factory preset table as published: folder, preset, then AHE_ID, fZoomID,
// INPUT, THRESHOLD, RATIO, KNEE, ATTACK, RELEASE, HOLD, DIODE, FILTER_FREQ,
// FEEDBACK, DRYWET, OUTPUT, MASTER ("none": the document carries no value).
struct Row
{
    // Nested folders are written with a backslash, as in "Drums\\Kick", and the text has to match
    // the preset's subFolder character for character.
    const char* folder;
    const char* name;
    // Cells stay as text so that "none" can sit beside numbers. The first two are attributes of
    // the document's root, the other thirteen are PARAM children. rowColumn() repeats this order,
    // so the two have to change together.
    const char* values[15];
};

// Row order counts: the test pairs rows[i] with factoryPresets[i], so a preset that is inserted or
// moved has to take the same place in both tables.
const Row rows[] = {
    { "Bass", "Gentle bass", "0", "-24", "0", "-24.18", "5.06496", "0.448", "3.6440002", "100", "0", "-0.82", "91", "none", "100", "0", "2.9399993" },
    { "Bass", "Gentle stroke", "0", "-24", "0.55999946", "-18.69", "8", "0.37", "0.386", "192.519989", "0", "-0.69", "88.4", "none", "100", "0", "1.4499994" },
    { "Bass", "Growl boy", "0", "-24", "0.55999946", "-24.79", "8", "0.37", "0.023000001", "1.56", "26.289999", "-0.69", "25.6", "none", "73.5", "0", "5.6399993" },
    { "Bass", "Like staturation", "0", "-24", "0.55999946", "-18.69", "8", "0.28", "0.0090000005", "0.06", "0", "-0.69", "88.4", "none", "49.5", "0", "1.4499994" },
    { "Bass", "Sit down", "0", "-24", "0", "-24.79", "4.6073265", "0.37", "3.4910001", "75.819999", "0", "-0.45000001", "25.6", "none", "51.2", "0", "3.9199993" },
    { "Drums", "Do it harder", "2.8566362", "-40.4", "0", "-29.25", "4.344889", "0", "0", "69.939994", "0", "-0.45000001", "15", "1", "49", "0", "3.5999994" },
    { "Drums", "Give me few dB", "2.8566362", "-18.400001", "-5.364418029785156e-7", "-27.02", "2.1068441", "1.4770001", "2.936", "277.70999", "0", "-0.45000001", "15", "0", "100", "0", "4.1799993" },
    { "Drums", "Squeeze it", "2.8566362", "-18.400001", "5.799999", "-19.800001", "4.3949813", "0.94600003", "2.299", "229.22999", "0", "-0.45000001", "67.8", "0", "100", "0", "3.9599993" },
    { "Drums", "Trans God", "2.8566362", "-60", "0", "-19.800001", "9.5355558", "0", "2.299", "122.399993", "38.569999", "-0.45000001", "67.8", "0", "80.6", "0", "3.5999994" },
    { "Drums", "Whip it", "2.8566362", "-60", "0", "-19.800001", "9.9", "0", "0.136", "69.939994", "50", "-0.45000001", "15", "1", "100", "0", "3.5999994" },
    { "Drums\\Kick", "Big Mom", "0", "-24", "0", "-18.03", "6.020746", "0.77800005", "1.56800007", "23.019998", "19.709999", "-0.65000003", "15", "none", "74", "5.399999", "none" },
    { "Drums\\Kick", "Resonate", "1.0035865", "-24", "0", "-30.79", "3.4042348", "0.119", "0.58900004", "15.8699998", "0", "-0.65000003", "16", "none", "73.4", "1.9899994", "2.4099993" },
    { "Drums\\Kick", "Sit nice", "0", "-24", "0", "-24.45", "4.2144203", "0.40300002", "2.5010001", "45.819999", "0", "-0.45000001", "15", "none", "90.5", "3.2699995", "none" },
    { "Drums\\Kick", "Slappy", "0", "-24", "0", "-24.45", "9.2379369", "0.40300002", "1.56800007", "113.049995", "0", "-0.45000001", "15", "none", "74", "5.399999", "none" },
    { "Drums\\Snare", "Ac snare", "11.9758148", "-24", "0", "-18.820001", "3.2699258", "0.36800003", "0.34100002", "33.5", "0", "-0.47", "15", "none", "100", "4.8299994", "-5.364418029785156e-7" },
    { "Drums\\Snare", "Crash it", "0", "-24", "0", "-21.62", "8", "0.781", "0.060000002", "1.78", "0", "-0.72", "126.599998", "none", "100", "0", "8.709999" },
    { "Drums\\Snare", "Hit me one more time", "0", "-24", "0", "-21.62", "4.2144203", "0.781", "3.2200002", "69.2", "31.719999", "-0.72", "126.599998", "none", "100", "0", "2.5699994" },
    { "Drums\\Snare", "What the f", "0", "-24", "0", "-16.01", "9.638578", "0.068", "0.060000002", "39.52", "0", "-0.47", "126.599998", "none", "80.1", "6.959999", "-5.364418029785156e-7" },
    { "Guitar", "Closer to me", "0.204764619", "-23.2", "0", "-26.95", "5.3950629", "0.4", "0.172", "66.689994", "9.23", "-0.40000003", "254.5", "0", "78.700004", "7.01", "0" },
    { "Guitar", "Cry blues solo", "0", "-20.800001", "0", "-25.530002", "6.310503", "0.41300001", "5.387", "160.889999", "0", "-0.54", "31.800001", "0", "65.4", "3.3499984", "0" },
    { "Guitar", "Jam riff", "0.204764619", "-20.800001", "9.139999", "-14.1700019", "6.310503", "0.41300001", "0.023000001", "112.889999", "0", "-0.45", "31.800001", "0", "65.4", "5.33", "0" },
    { "Guitar", "Lucky rythm", "0.204764619", "-23.2", "0", "-20.280002", "2.927797", "0.147", "0.44900003", "48.759998", "9.23", "-0.40000003", "109.4", "0", "35.2", "2.7399997", "0" },
    { "Guitar\\Acoustic", "Gentle picking", "1.6366465", "-23.2", "0", "-15.7299995", "7.4406504", "0.347", "0", "89.18", "0", "-0.46000003", "147.19999", "1", "61.4", "0", "0" },
    { "Guitar\\Acoustic", "Muted", "1.6366465", "-23.2", "0", "-26.95", "4.3026599", "0.119", "6.3640003", "38.209999", "0", "-0.40000003", "76.100006", "0", "55.8", "2.1299991", "0" },
    { "Guitar\\Acoustic", "Strumming", "0.33964875", "-16.400001", "7.3099994", "-10.1100006", "3.3819596", "0.638", "0.29700002", "196.31999", "7.69", "-0.46000003", "147.19999", "0", "79.1", "0", "0" },
    { "MixBus", "Glue glue glue", "0", "-14.600001", "0", "-13.260001", "1.76238167", "0.82900005", "0.381", "83.549995", "0", "-0.4", "109.599998", "1", "78.5", "1.41999948", "-5.364418029785156e-7" },
    { "MixBus", "Well fitted", "0", "-6.0000014", "0", "-5.740001", "4.2144203", "1.15500009", "0.74100005", "37.989997", "0", "-0.45000001", "15", "1", "52.8", "1.41999948", "-5.364418029785156e-7" },
    { "Vocal", "Clean press", "0", "-30.6", "0", "-25.5", "3.9215967", "0.716", "0.72300004", "100", "0", "-0.45", "215.1", "1", "100", "3.1999988", "none" },
    { "Vocal", "Distorted", "0.33964875", "-30.6", "0", "-39.31", "5.2045745", "0.42900002", "0", "1.13", "0", "-0.81", "215.1", "0", "74.3", "14.3199996", "0" },
    { "Vocal", "Invisible", "0.33964875", "-30.6", "0", "-11.299999", "6.9993267", "1.184", "5.617", "649.7", "0", "-0.51", "18.2", "0", "80.5", "5.33", "0" },
    { "Vocal", "In your face", "0", "-30.6", "0", "-39.31", "6.9444999", "0.716", "0.48200002", "22.789999", "0", "-0.81", "215.1", "1", "63.100002", "19.04", "0" },
    { "Vocal", "Nice choir", "0.33964875", "-30.6", "0", "-25.319999", "3.91247", "1.184", "0.874", "153.529998", "0", "-0.51", "628.9", "1", "100", "5.9399986", "0" },
    { "Qor", "Ambientor", "20", "-24", "0", "-29.54", "7.261031", "0.97900003", "0", "37.919998", "26.319999", "-0.40000003", "311.39999", "none", "83.9", "7.9399986", "none" },
    { "Qor", "Analogowo", "0", "-24", "0", "-28.800001", "3.9847495", "1.58300006", "20.393001", "124.299995", "16.84", "-0.47000002", "30.6", "none", "100", "3.5100002", "0" },
    { "Qor", "Baton", "0", "-24", "9.3600006", "-30.28", "6.2827877", "0.31", "11.5000009", "38.189998", "43.95", "-0.48000001", "691.7", "none", "64.8", "-1.9400005", "0" },
    { "Qor", "Batonik", "20", "-24", "0", "-54.279998", "5.951292", "0.65000003", "6.576", "14.38", "19.209999", "-0.55", "6697.5", "none", "57.7", "1.1800003", "0" },
    { "Qor", "Bogato", "20", "-48.2", "0", "-34.260002", "7.279312", "0.133", "0.0100000007", "1.55", "20.789999", "-0.70000004", "56.600002", "0", "55.4", "11.579998", "0" },
    { "Qor", "Brutal", "20", "-24", "0", "-39.669998", "6.6715173", "0", "0", "0", "0", "-0.40000003", "146.3", "none", "83.5", "3.7799987", "0" },
    { "Qor", "Brutalek", "20", "-24", "0", "-39.669998", "2.9763424", "0.44500002", "0.020000001", "0", "0", "-0.40000003", "86.6", "none", "65.4", "3.7799987", "0" },
    { "Qor", "Cukiereczek", "0", "-24", "7.01", "-17.630001", "9.9", "0.748", "0.541", "169.419998", "18.42", "-0.40000003", "1752.70007", "none", "55.4", "-0.8999996", "0" },
    { "Qor", "Cyfrowo", "0", "-24", "0", "-21.6700019", "3.9847495", "0", "11.112", "88.809997", "0", "-1", "92.1", "none", "100", "2.7299995", "0" },
    { "Qor", "Czule", "0", "-18", "0", "-20.909999", "3.7095875", "1.794", "13.5660009", "131.94", "21.579999", "-0.51", "146.69999", "0", "82.9", "1.4300003", "0" },
    { "Qor", "Dziwacznie", "0", "-24", "-2.6000003", "-45.510002", "7.5676217", "0.60400003", "0.66200006", "19.539999", "10.7899999", "-0.84000003", "191.19999", "none", "69.8", "15.349998", "0" },
    { "Qor", "Dziwne", "0", "-24", "-2.6000003", "-45.510002", "7.5676217", "0", "1.43500006", "19.539999", "0", "-1", "374", "none", "66", "11.3199996", "0" },
    { "Qor", "Grubo", "20", "-48.2", "0", "-44.3", "8.0928134", "0.29200002", "0.395", "14.75", "30.269998", "-0.71000003", "24.7", "0", "40.4", "15.4799995", "0" },
    { "Qor", "Ostro", "0", "-48.2", "0", "-20.909999", "3.7095875", "1.794", "0", "0", "0", "-1", "111.3", "0", "100", "2.4699993", "0" },
    { "Qor", "Papryka", "7.6490073", "-24", "5.59", "-49.9", "7.5068287", "0.35700002", "0.76500004", "1.36", "0", "-1", "1017.2", "1", "84.200004", "4.289999", "0" },
    { "Qor", "Pieprz", "7.6490073", "-24", "5.59", "-49.9", "6.5035257", "0", "1.85600006", "4.13", "0", "-1", "2686.8", "1", "58.100002", "3.7699985", "0" },
    { "Qor", "Pikatnie", "0", "-48.2", "0", "-27.1700019", "3.7095875", "0", "0", "0", "50", "-1", "15", "0", "73.700004", "6.629999", "0" },
    { "Qor", "Plaskacz", "20", "-24", "0", "-25.530002", "9.0779905", "1.92", "3.7410001", "16.59", "43.68", "-0.69", "223.19999", "none", "51.9", "7.9399986", "none" },
    { "Qor", "Rzodkiewka", "0", "-24", "0", "-49.9", "3.0798273", "1.6330001", "3.4750001", "35.529998", "26.84", "-0.57000005", "1731.9", "1", "66.8", "7.8099994", "0" },
    { "Qor", "Subtelnie", "0", "-24", "0", "-16.900001", "3.7095875", "1.3440001", "13.5660009", "84.809997", "0", "-0.69", "58.9", "1", "100", "0", "0" },
    { "Qor", "Walec", "0", "-24", "0", "-32.4", "8", "0.402", "2.9410002", "4.97", "15.259999", "-0.89", "15", "1", "88.1", "5.99", "0" },
};

// The thirteen parameters that have a table column. ON_OFF_ID and AUTO_REL_ID are left out because
// their values don't vary by row and are checked on their own.
constexpr const char* rowParameterIds[] = { INPUT_ID, THRESHOLD_ID, RATIO_ID, KNEE_ID, ATTACK_ID, RELEASE_ID, HOLD_ID,
                                            DIODE_ID, FILTER_FREQ_ID, FEEDBACK_ID, DRYWET_ID, OUTPUT_ID, MASTER_ID };

// The three sets hold the presets whose on/off attribute is "1"; a name that is absent means "0".
// They are keyed by preset name alone, without the folder, so two presets sharing a name could not
// have different flags.
const std::set<juce::String> inputToDetector { "Growl boy", "Squeeze it", "Jam riff", "Strumming" };
const std::set<juce::String> lookAheadOn { "Do it harder", "Resonate", "Ac snare", "Gentle picking", "Distorted" };
const std::set<juce::String> meterShowsKey { "Growl boy", "Sit down", "Cry blues solo", "Jam riff", "Gentle picking", "Strumming" };

// The order is part of the check, since two StringArrays are equal only if the same names stand at
// the same positions. The built-in default preset has no catchThresh, so its test spells out its
// own list.
const juce::StringArray presetRootOrder { "INP_SLIDER_ID", "AHE_ON_OFF_ID", "AHE_ID", "SIDECHAIN_SET_ID", "AUDITION_ID",
                                          "zoomID", "fZoomID", "inpMonitorForSC", "zoomOffset", "catchThresh", "PlugNameAtt" };
// The thirteen table parameters plus AUTO_REL_ID and ON_OFF_ID. FEEDBACK_ID and MASTER_ID come
// last, out of the otherwise nearly alphabetical order, and the list has to keep them there.
const juce::StringArray presetParamOrder { "ATTACK_ID", "AUTO_REL_ID", "DIODE_ID", "DRYWET_ID", "FILTER_FREQ_ID", "HOLD_ID",
                                           "INPUT_ID", "KNEE_ID", "ON_OFF_ID", "OUTPUT_ID", "RATIO_ID", "RELEASE_ID",
                                           "THRESHOLD_ID", "FEEDBACK_ID", "MASTER_ID" };

// Parses as a double and then narrows to float, so the expected number has the precision of a
// float parameter. Passing the result to doubleText() shows that rounding: "3.6440002" becomes
// "3.644000291824341".
float tableFloat (const char* text) { return (float) juce::String (text).getDoubleValue(); }

/** The framework's text of a float widened to a double ("100.0", "3.644000291824341"). */
juce::String doubleText (float value) { return juce::var ((double) value).toString(); }

// Keeps document order, so that comparing the result also checks the order in which the attributes
// were written.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

// A child without an id adds an empty string instead of being skipped, so it still shifts the list
// and makes the comparison fail.
juce::StringArray childIds (const juce::XmlElement& element)
{
    juce::StringArray ids;
    for (auto* child : element.getChildIterator())
        ids.add (child->getStringAttribute ("id"));
    return ids;
}

// Packs the XML into the binary block that JUCE uses for host state and hands it to
// setStateInformation(), so a preset goes through the same entry point as a session restored by a
// host.
void applyThroughHostState (TolWispAudioProcessor& processor, const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

// Finds the index into Row::values by comparing the id's text: THRESHOLD_ID gives 3, MASTER_ID
// gives 14. An id without a column gives -1, which is no valid index, so callers must deal with
// AUTO_REL_ID and ON_OFF_ID before they look up a cell.
int rowColumn (const juce::String& parameterId)
{
    const char* columns[] = { AHE_ID, fZoomID, INPUT_ID, THRESHOLD_ID, RATIO_ID, KNEE_ID, ATTACK_ID, RELEASE_ID,
                              HOLD_ID, DIODE_ID, FILTER_FREQ_ID, FEEDBACK_ID, DRYWET_ID, OUTPUT_ID, MASTER_ID };
    for (int i = 0; i < 15; ++i)
        if (parameterId == columns[i])
            return i;
    return -1;
}
} // namespace

class FactoryPresetSet : public FreshUserHome {};

// Checks each row in three stages: the raw file text, the parsed document, and the processor after
// loading it. One processor serves all rows, so a preset also has to clear what the previous one
// left. "Whip it" sets MASTER to about 3.6 and "Big Mom", next in line, has none, so MASTER must
// go back to its default.
TEST_F (FactoryPresetSet, EveryInstalledFileHoldsItsRowAndAppliesItsValues)
{
    // Fatal on purpose: the loop uses one index for both tables, and a shorter preset table would
    // be read past its end.
    ASSERT_EQ (std::size (rows), (size_t) numFactoryPresets);
    TolWispAudioProcessor processor;   // first use installs the set

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        // Adds the preset name to any failure message inside the loop, which otherwise would not
        // tell which row failed.
        SCOPED_TRACE (row.name);

        // Installed in table order, into the row's folder.
        EXPECT_STREQ (factoryPresets[i].name, row.name);
        EXPECT_STREQ (factoryPresets[i].subFolder, row.folder);
        const auto file = factoryPresetFile (defaultPresetFolderPath(), factoryPresets[i]);
        // The remaining checks need the file's content, so a missing file ends the whole test,
        // including the rows still to come.
        ASSERT_TRUE (file.existsAsFile());

        const auto text = file.loadFileAsString();
        // The header is the XML declaration, one empty line and then the root, with CRLF line
        // ends. The text is checked before parsing because the parsed document no longer shows any
        // of this.
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SavedParams "));
        // With each CRLF pair removed, any CR or LF still found was a lone one. "a\r\nb\n" would
        // shrink to "ab\n" and give index 2 instead of -1.
        EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1);
        const auto document = juce::parseXML (text);
        ASSERT_NE (document, nullptr);

        // The document as the table gives it.
        EXPECT_EQ (attributeNames (*document), presetRootOrder);
        // Gives the attribute text expected for this row: "Growl boy" is in inputToDetector, so
        // INP_SLIDER_ID must read "1", while "Gentle bass" is not and must read "0".
        const auto flag = [&row] (const std::set<juce::String>& members) { return members.count (row.name) ? "1" : "0"; };
        EXPECT_EQ (document->getStringAttribute (INP_SLIDER_ID), flag (inputToDetector));
        EXPECT_EQ (document->getStringAttribute (AHE_ON_OFF_ID), flag (lookAheadOn));
        EXPECT_EQ (document->getStringAttribute (inpMonitorForSC), flag (meterShowsKey));
        // Compared as text, not as numbers: the file has to hold the float written out as a
        // double, so a table cell of "-24" is expected as "-24.0".
        EXPECT_EQ (document->getStringAttribute (AHE_ID), doubleText (tableFloat (row.values[0])));
        EXPECT_EQ (document->getStringAttribute (fZoomID), doubleText (tableFloat (row.values[1])));
        // Root attributes that are the same in every factory preset. They are compared as text
        // too, so a zoomOffset of "0" would not pass for "0.0".
        const std::pair<const char*, const char*> fixed[] = { { SIDECHAIN_SET_ID, "0" }, { AUDITION_ID, "0" }, { zoomID, "1" },
                                                              { zoomOffset, "0.0" }, { catchThresh, "1" }, { PlugNameAtt, "tolWispQor" } };
        for (const auto& [name, value] : fixed)
            EXPECT_EQ (document->getStringAttribute (name), value) << name;

        EXPECT_EQ (childIds (*document), presetParamOrder);
        for (auto* param : document->getChildIterator())
        {
            const auto id = param->getStringAttribute ("id");
            SCOPED_TRACE (id);
            EXPECT_EQ (param->getTagName(), "PARAM");
            // These two have no table column. The continue keeps them away from the cell lookup
            // below, where rowColumn() would return -1. Their texts differ in form: "1.0" for
            // ON_OFF_ID but a plain "0" for AUTO_REL_ID.
            if (id == "AUTO_REL_ID" || id == "ON_OFF_ID")
            {
                EXPECT_EQ (param->getStringAttribute ("value"), id == "ON_OFF_ID" ? "1.0" : "0");
                continue;
            }
            const juce::String cell = row.values[rowColumn (id)];
            // "none" requires the attribute to be absent. Reading it with getStringAttribute()
            // would not do, because a missing attribute and an empty one both come back as an
            // empty string.
            if (cell == "none")
                EXPECT_FALSE (param->hasAttribute ("value"));
            else
                EXPECT_EQ (param->getStringAttribute ("value"), doubleText (tableFloat (cell.toRawUTF8())));
        }

        // Applied through the host state, it gives the row's values.
        applyThroughHostState (processor, *document);
        for (const auto* id : rowParameterIds)
        {
            SCOPED_TRACE (id);
            auto* parameter = processor.parameters.getParameter (id);
            const auto& range = parameter->getNormalisableRange();
            const juce::String cell = row.values[rowColumn (id)];
            const float actual = processor.getParameterValue (id);

            // A parameter without a value in the document must take its default. getDefaultValue()
            // is normalised to 0..1, so it is converted to the parameter's own units first.
            // Otherwise the value may be off by half a step, for snapping to the range, plus a
            // small share of its size for float rounding. With a step of 0.01 and a value of
            // -24.18, that allows about 0.005025.
            if (cell == "none")
                EXPECT_EQ (actual, range.convertFrom0to1 (parameter->getDefaultValue()));
            else
                EXPECT_NEAR (actual, tableFloat (cell.toRawUTF8()), range.interval * 0.5f + 1.0e-6f * (1.0f + std::abs (actual)));
        }
        EXPECT_EQ (processor.getParameterValue (ON_OFF_ID), 1.0f);

        const auto& links = processor.editorControlLinks;
        // These two are compared exactly, without the half-step allowance given to the parameters,
        // so they must come back as the very float that was parsed from the table.
        EXPECT_EQ (links.lookAheadTime.value, tableFloat (row.values[0]));
        EXPECT_EQ (links.fZoom.value, tableFloat (row.values[1]));
        EXPECT_EQ (links.inputSlider.value, inputToDetector.count (row.name) == 1);
        EXPECT_EQ (links.lookAheadOn.value, lookAheadOn.count (row.name) == 1);
        EXPECT_EQ (processor.inputMonitorShowsKey.load(), meterShowsKey.count (row.name) == 1);
        // From here on, the attributes that are fixed for all presets are checked again as
        // processor state, after each load.
        EXPECT_FALSE (links.sideChainSet.value);
        EXPECT_FALSE (links.audition.value);
        EXPECT_EQ (processor.zoomID, 1);
        EXPECT_TRUE (processor.catchThresh);
    }
}

// Checks the document's shape first, then the state of a new processor. The test writes no user
// default preset, so construction falls back to the built-in one.
TEST_F (FactoryPresetSet, BuiltInDefaultPresetIsTheConstructionState)
{
    const auto document = juce::parseXML (builtInDefaultPreset());
    ASSERT_NE (document, nullptr);
    // Plain LF line ends here, unlike the CRLF of the installed factory files.
    EXPECT_TRUE (builtInDefaultPreset().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<SavedParams "));
    EXPECT_EQ (attributeNames (*document),
               juce::StringArray ({ "INP_SLIDER_ID", "AHE_ON_OFF_ID", "AHE_ID", "SIDECHAIN_SET_ID", "AUDITION_ID",
                                    "zoomID", "fZoomID", "inpMonitorForSC", "zoomOffset", "PlugNameAtt" }));
    // There is no FEEDBACK_ID or MASTER_ID element, yet the value list below expects both to read
    // 0.
    EXPECT_EQ (childIds (*document),
               juce::StringArray ({ "ATTACK_ID", "AUTO_REL_ID", "DIODE_ID", "DRYWET_ID", "FILTER_FREQ_ID", "HOLD_ID", "INPUT_ID",
                                    "KNEE_ID", "ON_OFF_ID", "OUTPUT_ID", "RATIO_ID", "RELEASE_ID", "THRESHOLD_ID" }));

    TolWispAudioProcessor processor;
    // Some of these show that the document was really applied: DIODE_ID is -0.45 here, while a
    // processor that applies no preset has -0.7, as the next test shows.
    const std::pair<const char*, float> expected[] = {
        { THRESHOLD_ID, -6.0f }, { RATIO_ID, 4.214420318603516f }, { ATTACK_ID, 10.0f }, { RELEASE_ID, 100.0f },
        { HOLD_ID, 0.0f }, { KNEE_ID, 0.0f }, { DIODE_ID, -0.45f }, { FILTER_FREQ_ID, 15.0f }, { DRYWET_ID, 100.0f },
        { INPUT_ID, 0.0f }, { OUTPUT_ID, 0.0f }, { MASTER_ID, 0.0f }, { FEEDBACK_ID, 0.0f }, { ON_OFF_ID, 1.0f },
    };
    // Nearly an exact match: around 100, neighbouring floats are about 7.6e-6 apart, so RELEASE_ID
    // and DRYWET_ID have no room to differ at all.
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (processor.getParameterValue (id), value, 1.0e-6f) << id;

    const auto& links = processor.editorControlLinks;
    EXPECT_FALSE (links.lookAheadOn.value);
    EXPECT_EQ (links.lookAheadTime.value, 0.0f);
    EXPECT_FALSE (links.sideChainSet.value);
    EXPECT_FALSE (links.audition.value);
    EXPECT_FALSE (links.inputSlider.value);
    // Another value that comes from the document, since it is 0 when no preset is applied.
    EXPECT_EQ (links.fZoom.value, -24.0f);
    EXPECT_EQ (processor.zoomID, 1);
    EXPECT_EQ (processor.presetSelection.chosenPresetId.load(), 1);
}

// The file is read during construction, so each case changes it first and then builds a processor
// of its own in a separate block.
TEST_F (FactoryPresetSet, UserDefaultPresetReplacesTheBuiltInOneWhenItParses)
{
    // Index 2 depends on the order of the factory table. "Growl boy" suits this test because its
    // input slider and meter flags are both on and its DIODE_ID of -0.69 differs from the built-in
    // -0.45.
    auto document = juce::parseXML (factoryPresets[2].text());   // "Growl boy"
    ASSERT_NE (document, nullptr);
    document->setAttribute (SIDECHAIN_SET_ID, "true");   // read as a number here: off
    document->setAttribute (AUDITION_ID, "2");
    document->setAttribute (catchThresh, "0");           // not read at construction
    // create() also makes missing parent folders, which the write on the next line needs.
    ASSERT_TRUE (userDefaultPresetFile().create().wasOk());
    ASSERT_TRUE (document->writeTo (userDefaultPresetFile()));

    {
        TolWispAudioProcessor processor;
        // The tolerance leaves room for the value being snapped to the parameter's range.
        EXPECT_NEAR (processor.getParameterValue (THRESHOLD_ID), -24.79f, 0.005f);
        EXPECT_TRUE (processor.editorControlLinks.inputSlider.value);
        EXPECT_TRUE (processor.inputMonitorShowsKey.load());
        // The word "true" has the numeric value 0, so the flag stays off; reading it as a boolean
        // word would turn it on. AUDITION_ID of "2" counts as on because it is not zero.
        EXPECT_FALSE (processor.editorControlLinks.sideChainSet.value);
        EXPECT_TRUE (processor.editorControlLinks.audition.value);
        EXPECT_TRUE (processor.catchThresh);
    }

    // Unparsable: the built-in default preset instead.
    ASSERT_TRUE (userDefaultPresetFile().replaceWithText ("<SavedParams PlugNameAtt=\"tolWispQor\"><<"));
    {
        TolWispAudioProcessor processor;
        // The value tells the possible outcomes apart: -0.45 is the built-in preset, -0.69 would
        // be "Growl boy" from the previous case, and -0.7 would mean that no preset was applied.
        EXPECT_EQ (processor.getParameterValue (DIODE_ID), -0.45f);
        EXPECT_EQ (processor.presetSelection.chosenPresetId.load(), 1);
    }

    // Another product's document: nothing applied, the parameter defaults stay.
    ASSERT_TRUE (userDefaultPresetFile().replaceWithText ("<SavedParams PlugNameAtt=\"other\"><PARAM id=\"DIODE_ID\" value=\"-0.9\"/></SavedParams>"));
    {
        TolWispAudioProcessor processor;
        // This text does parse, so there is no fallback to the built-in preset either: DIODE_ID is
        // neither the file's -0.9 nor the built-in -0.45, and fZoom is 0 instead of -24.
        EXPECT_NEAR (processor.getParameterValue (DIODE_ID), -0.7f, 1.0e-6f);
        EXPECT_EQ (processor.editorControlLinks.fZoom.value, 0.0f);
    }
}

// Three cases share one folder: a path whose parent folders are missing, text that is not XML, and
// a path blocked by an ordinary file. The count at the end relies on what all three leave behind.
TEST_F (FactoryPresetSet, WritePresetFileSkipsWhatItCannotWrite)
{
    const auto folder = home.getChildFile ("presets");
    const auto text = factoryPresets[0].text();

    writePresetFile (text, folder.getChildFile ("a/b/new.tvp").getFullPathName());
    const auto written = juce::parseXML (folder.getChildFile ("a/b/new.tvp"));
    ASSERT_NE (written, nullptr);
    // Compares parsed trees, so line ends and spacing don't matter, but the false keeps attribute
    // order significant.
    EXPECT_TRUE (written->isEquivalentTo (juce::parseXML (text).get(), false));

    writePresetFile ("not xml <", folder.getChildFile ("bad.tvp").getFullPathName());
    // Rejected text must not leave even an empty file.
    EXPECT_FALSE (folder.getChildFile ("bad.tvp").exists());

    // Puts a file where the next path needs a folder. The folder that holds it exists by now
    // because the first write created it.
    ASSERT_TRUE (folder.getChildFile ("blocker").replaceWithText ("user file"));
    writePresetFile (text, folder.getChildFile ("blocker/inside.tvp").getFullPathName());
    EXPECT_EQ (folder.getChildFile ("blocker").loadFileAsString(), "user file");
    // The count does not descend into subfolders, so the two entries are "a" and "blocker".
    // Anything else, such as a leftover temporary file, would raise it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}
