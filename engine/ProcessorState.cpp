#include "TolWispAudioProcessor.h"

// Host state and the default state at construction. Placeholder until the
// state document lands: the parameter tree only.
namespace tolwisp
{
void TolWispAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void TolWispAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (savedParamsTag))
            parameters.replaceState (juce::ValueTree::fromXml (*xml));

    refreshAllParameters();
}

void TolWispAudioProcessor::installFactoryPresetsWhenNeeded() {}

void TolWispAudioProcessor::loadDefaultState() {}
} // namespace tolwisp
