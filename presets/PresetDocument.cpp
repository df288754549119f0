/*
 * Turns the processor's state into a preset's XML document and back. Writing takes a copy of the
 * parameter tree and adds the values kept outside it as attributes of the root. Reading puts such
 * attributes into the control links, cleans the parameter values and then replaces the whole tree.
 */
#include "PresetDocument.h"

#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <cmath>
#include <limits>

namespace tolwisp
{
float readFloatAttribute (const juce::XmlElement& document, const char* name)
{
    const double value = readFiniteDoubleAttribute (document, name);
    // The range is checked before the cast, because converting a double beyond float's range is
    // undefined. A value of 1e39 therefore reads as 0.
    return std::abs (value) <= (double) std::numeric_limits<float>::max() ? (float) value : 0.0f;
}

float readLookAheadMs (const juce::XmlElement& document)
{
    return juce::jmax (0.0f, readFloatAttribute (document, AHE_ID));
}

void dropUnreadableParameterValues (juce::XmlElement& document)
{
    // Only the attribute goes, not the child, so JUCE falls back to the parameter's default
    // instead of taking in a NaN. Only direct children are looked at.
    for (auto* child : document.getChildIterator())
        if (child->hasAttribute ("value") && std::isnan (child->getDoubleAttribute ("value")))
            child->removeAttribute ("value");
}

juce::ValueTree stateTreeFromDocument (const juce::XmlElement& document)
{
    auto tree = juce::ValueTree::fromXml (document);

    if (tree.hasType (savedParamsTag))
        return tree;

    // A ValueTree's type is fixed once it is made, so a document with another root tag has its
    // contents copied into a new tree of the expected type.
    juce::ValueTree renamed (savedParamsTag);
    renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
    return renamed;
}

std::unique_ptr<juce::XmlElement> createPresetDocument (TolWispAudioProcessor& processor)
{
    // copyState gives a separate copy, so the attributes added below never enter the live
    // parameter tree. Callers must be ready for a null result.
    auto xml = processor.parameters.copyState().createXml();

    if (xml == nullptr)
        return {};

    const auto& links = processor.editorControlLinks;
    const auto flag = [] (bool value) { return value ? 1 : 0; };

    xml->setAttribute (PlugNameAtt, plugNameValue);
    xml->setAttribute (zoomID, processor.zoomID);
    xml->setAttribute (fZoomID, (double) links.fZoom.value);
    xml->setAttribute (zoomOffset, (double) processor.graphOffsetDb);
    xml->setAttribute (catchThresh, flag (processor.catchThresh));
    xml->setAttribute (inpMonitorForSC, flag (processor.inputMonitorShowsKeyCopy));
    xml->setAttribute (INP_SLIDER_ID, flag (links.inputSlider.value));
    xml->setAttribute (AHE_ON_OFF_ID, flag (links.lookAheadOn.value));
    xml->setAttribute (AHE_ID, (double) links.lookAheadTime.value);
    xml->setAttribute (SIDECHAIN_SET_ID, flag (links.sideChainSet.value));
    xml->setAttribute (AUDITION_ID, flag (links.audition.value));
    return xml;
}

void applyPresetDocument (TolWispAudioProcessor& processor, juce::XmlElement& document)
{
    auto& links = processor.editorControlLinks;

    // An attribute missing from the document switches its control off, as getBoolAttribute gives
    // false by default.
    links.fZoom.value = readFloatAttribute (document, fZoomID);
    links.inputSlider.value = document.getBoolAttribute (INP_SLIDER_ID);
    links.lookAheadOn.value = document.getBoolAttribute (AHE_ON_OFF_ID);
    links.lookAheadTime.value = readLookAheadMs (document);
    links.sideChainSet.value = document.getBoolAttribute (SIDECHAIN_SET_ID);
    links.audition.value = document.getBoolAttribute (AUDITION_ID);

    // This must come before replaceState, which hands the values to the parameters. It alters the
    // caller's document.
    dropUnreadableParameterValues (document);
    processor.parameters.replaceState (stateTreeFromDocument (document));
}
} // namespace tolwisp
