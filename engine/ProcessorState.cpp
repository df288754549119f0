// The processor's state entry points: the host state, and the state it starts in.

#include "TolWispAudioProcessor.h"

#include "StateDocument.h"

// The one call of engine/ into presets/: the host creates the processor without
// arguments, and its first state comes from the user's files (the settings, the
// factory set on first use, the default preset), which presets/ owns.
#include "FactoryPresets.h"
#include "UserSettings.h"

namespace tolwisp
{
void TolWispAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto document = StateDocument::create (*this, StateDocument::hostState))
        copyXmlToBinary (*document, destData);
}

void TolWispAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto document = StateDocument::fromHostBlob (data, sizeInBytes);
    presetSelection.presetChangeWatch.exchange (false);

    if (document == nullptr)
    {
        refreshAllParameters();
        return;
    }

    if (StateDocument::apply (*this, *document, StateDocument::hostState))
    {
        refreshAllParameters();
        presetSelection.restoredByHost.sendChangeMessage();
    }
}

void TolWispAudioProcessor::installFactoryPresetsWhenNeeded()
{
    installFactoryPresetsOnFirstUse();
}

void TolWispAudioProcessor::loadDefaultState()
{
    bool builtIn = false;
    auto document = presetDocumentOrBuiltInDefault (userDefaultPresetFile(), builtIn);

    if (builtIn)
        presetSelection.chosenPresetId.exchange (1);

    if (document != nullptr)
        StateDocument::apply (*this, *document, StateDocument::defaultPreset);
}
} // namespace tolwisp
