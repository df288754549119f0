#pragma once

// The preset-file form of the state document: writing it from the processor
// and applying a loaded one, with the guards untrusted files need.

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace tolwisp
{
class TolWispAudioProcessor;

/** A float field's value; text beyond the float range reads as missing. */
float readFloatAttribute (const juce::XmlElement& document, const char* name);

/** The stored look-ahead time in ms; 0 when it is missing, unreadable, beyond the
    float range or negative. A time longer than the look-ahead line is limited
    where it becomes samples. */
float readLookAheadMs (const juce::XmlElement& document);

/** A PARAM value that reads as NaN would slip through the framework's
    clamping into the DSP; without its value the parameter takes its default. */
void dropUnreadableParameterValues (juce::XmlElement& document);

/** The tree a document replaces the state tree by: the document's properties and
    children under the state tree's own type, whatever the document's root tag, so
    that later host states still pass the tag check. */
juce::ValueTree stateTreeFromDocument (const juce::XmlElement& document);

/** The processor's parameter tree with the preset attributes set. */
std::unique_ptr<juce::XmlElement> createPresetDocument (TolWispAudioProcessor& processor);

/** Copies the preset's non-automated values into the control links and
    replaces the parameter tree by the document's. The caller checks the
    product attribute and refreshes the processor afterwards. */
void applyPresetDocument (TolWispAudioProcessor& processor, juce::XmlElement& document);
} // namespace tolwisp
