#include "TolWispAudioProcessor.h"

#include "FactoryPresets.h"
#include "PresetDocument.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <cstring>

// The state document: host state, and the default state at construction.
namespace tolwisp
{
namespace
{
    constexpr int maxStateTextBytes = 16 * 1024 * 1024;

    /** The document of a host blob: "VC2!", a little-endian length, the text.
        Reads only the bytes the blob has, whatever its length field says. */
    std::unique_ptr<juce::XmlElement> decodeStateBlob (const void* data, int sizeInBytes)
    {
        static constexpr char magic[] = { 'V', 'C', '2', '!' };

        if (data == nullptr || sizeInBytes <= 8 || std::memcmp (data, magic, sizeof (magic)) != 0)
            return {};

        const auto* bytes = static_cast<const juce::uint8*> (data);
        const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

        if (length <= 0)
            return {};

        const int textBytes = juce::jmin ((int) length, sizeInBytes - 8, maxStateTextBytes);

        return parseDocument (textFromUntrustedUtf8 (bytes + 8, (size_t) textBytes));
    }

    juce::File presetFileFromPath (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }
}

void TolWispAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto xml = parameters.copyState().createXml();

    if (xml == nullptr)
        return;

    const auto& links = editorControlLinks;
    const auto& selection = presetSelection;
    const auto flag = [] (bool value) { return value ? 1 : 0; };

    xml->setAttribute (PlugNameAtt, plugNameValue);
    xml->setAttribute (tolwisp::zoomID, zoomID);
    xml->setAttribute (fZoomID, (double) links.fZoom.value);
    xml->setAttribute (tolwisp::catchThresh, flag (catchThresh));
    xml->setAttribute (inpMonitorForSC, flag (inputMonitorShowsKeyCopy));
    xml->setAttribute (INP_SLIDER_ID, flag (links.inputSlider.value));
    xml->setAttribute (AHE_ON_OFF_ID, flag (links.lookAheadOn.value));
    xml->setAttribute (AHE_ID, (double) links.lookAheadTime.value);
    xml->setAttribute (SIDECHAIN_SET_ID, flag (links.sideChainSet.value));
    xml->setAttribute (AUDITION_ID, flag (links.audition.value));
    xml->setAttribute (IS_ALL_PRESET_VALUES_ID, flag (selection.allPresetValues.load()));
    xml->setAttribute (INDEX_OF_CHOOSEN_PRESET_ID, selection.chosenPresetId.load());
    xml->setAttribute (IsPresetOutOfChooser, flag (selection.presetOutOfChooser));
    xml->setAttribute (PresetFile, selection.getPresetFile().getFullPathName());

    copyXmlToBinary (*xml, destData);
}

void TolWispAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto document = decodeStateBlob (data, sizeInBytes);
    presetSelection.presetChangeWatch.exchange (false);

    if (document == nullptr)
    {
        refreshAllParameters();
        return;
    }

    if (document->getStringAttribute (PlugNameAtt) != plugNameValue)
        return;

    auto& links = editorControlLinks;
    auto& selection = presetSelection;

    zoomID = readIntAttribute (*document, tolwisp::zoomID);
    links.fZoom.value = readFloatAttribute (*document, fZoomID);
    catchThresh = document->getBoolAttribute (tolwisp::catchThresh);
    inputMonitorShowsKeyCopy = document->getBoolAttribute (inpMonitorForSC);
    inputMonitorShowsKey.exchange (inputMonitorShowsKeyCopy);
    links.inputSlider.value = document->getBoolAttribute (INP_SLIDER_ID);
    links.lookAheadOn.value = document->getBoolAttribute (AHE_ON_OFF_ID);
    links.lookAheadTime.value = readLookAheadMs (*document);
    links.sideChainSet.value = document->getBoolAttribute (SIDECHAIN_SET_ID);
    links.audition.value = document->getBoolAttribute (AUDITION_ID);
    selection.allPresetValues.exchange (document->getBoolAttribute (IS_ALL_PRESET_VALUES_ID));
    selection.chosenPresetId.exchange (readIntAttribute (*document, INDEX_OF_CHOOSEN_PRESET_ID));
    selection.presetOutOfChooser = document->getBoolAttribute (IsPresetOutOfChooser);
    selection.setPresetFile (presetFileFromPath (document->getStringAttribute (PresetFile)));

    if (document->getTagName() == savedParamsTag)
    {
        dropUnreadableParameterValues (*document);
        parameters.replaceState (stateTreeFromDocument (*document));
    }

    refreshAllParameters();
}

void TolWispAudioProcessor::installFactoryPresetsWhenNeeded()
{
    bool installed = false;
    readSettings (nullptr, nullptr, nullptr, nullptr, &installed);

    const auto folder = defaultPresetFolderPath();

    if (! installed && ! juce::File (folder).exists())
        installFactoryPresets (folder);
}

void TolWispAudioProcessor::loadDefaultState()
{
    auto document = parseDocumentFile (userDefaultPresetFile());

    if (document == nullptr)
    {
        presetSelection.chosenPresetId.exchange (1);
        document = parseDocument (builtInDefaultPreset());
    }

    if (document == nullptr || document->getStringAttribute (PlugNameAtt) != plugNameValue)
        return;

    auto& links = editorControlLinks;
    // These two count as on for any non-zero number, so "true" reads as off.
    const auto numberFlag = [&document] (const char* name) { return readFiniteDoubleAttribute (*document, name) != 0.0; };

    zoomID = readIntAttribute (*document, tolwisp::zoomID);
    links.fZoom.value = readFloatAttribute (*document, fZoomID);
    inputMonitorShowsKeyCopy = document->getBoolAttribute (inpMonitorForSC);
    inputMonitorShowsKey.exchange (inputMonitorShowsKeyCopy);
    links.inputSlider.value = document->getBoolAttribute (INP_SLIDER_ID);
    links.lookAheadOn.value = document->getBoolAttribute (AHE_ON_OFF_ID);
    links.lookAheadTime.value = readLookAheadMs (*document);
    links.sideChainSet.value = numberFlag (SIDECHAIN_SET_ID);
    links.audition.value = numberFlag (AUDITION_ID);

    dropUnreadableParameterValues (*document);
    parameters.replaceState (stateTreeFromDocument (*document));
}
} // namespace tolwisp
