#pragma once

// The preset-file form of the state document: writing it from the processor
// and applying a loaded one, with the guards untrusted files need.

#include <juce_core/juce_core.h>

#include <memory>

namespace tolwisp
{
class TolWispAudioProcessor;

/** A float field's value; text beyond the float range reads as missing. */
float readFloatAttribute (const juce::XmlElement& document, const char* name);

/** The stored look-ahead time, bounded to what the look-ahead line holds. */
float readLookAheadMs (const juce::XmlElement& document);

/** A PARAM value that reads as NaN would slip through the framework's
    clamping into the DSP; without its value the parameter takes its default. */
void dropUnreadableParameterValues (juce::XmlElement& document);

/** The processor's parameter tree with the preset attributes set. */
std::unique_ptr<juce::XmlElement> createPresetDocument (TolWispAudioProcessor& processor);

/** Copies the preset's non-automated values into the control links and
    replaces the parameter tree by the document's. The caller checks the
    product attribute and refreshes the processor afterwards. */
void applyPresetDocument (TolWispAudioProcessor& processor, juce::XmlElement& document);
} // namespace tolwisp
