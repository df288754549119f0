#pragma once

// The preset-file form of the state document, as the preset code writes and
// applies it; the document itself is StateDocument's.

#include "StateDocument.h"

namespace tolwisp
{
/** The processor's parameter tree with the preset file's attributes set. */
inline std::unique_ptr<juce::XmlElement> createPresetDocument (TolWispAudioProcessor& processor)
{
    return StateDocument::create (processor, StateDocument::presetFile);
}

/** Applies a preset of this product: its non-automated values into the control
    links, then its parameter tree; false, and nothing applied, for another
    product's document. The caller refreshes the processor afterwards. */
inline bool applyPresetDocument (TolWispAudioProcessor& processor, juce::XmlElement& document)
{
    return StateDocument::apply (processor, document, StateDocument::presetFile);
}
} // namespace tolwisp
