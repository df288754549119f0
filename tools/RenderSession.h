#pragma once

// The hosted plug-in of a render: what --set asks of it, and the plug-in loaded
// and prepared with the render's buses, state and settings.

#include "RenderArguments.h"
#include "RenderPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

namespace tolwisp::render
{
struct ResolvedSetting
{
    int index;
    float normalised;
};

/** What --set asks for: parameter values, and the state attributes that the
    window settings set. */
struct ResolvedSettings
{
    juce::Array<ResolvedSetting> parameters;
    juce::NamedValueSet stateAttributes;
};

/** Reads the --set values against the parameters of `catalogue`; false with a
    message for an unknown name or a value it does not take. */
bool resolveSettings (const juce::Array<ParameterSetting>& given, const juce::AudioProcessor& catalogue,
                      ResolvedSettings& settings, juce::String& error);

/** The hosted plug-in, set up and prepared for a render. */
struct Session
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioProcessor::BusesLayout layout;
    juce::MemoryBlock givenState;   // the plug-in's own state blob it was given; empty when none
    int latency = 0;
};

/** Loads and prepares the plug-in with the buses, state and settings of the
    render; returns an ExitCode, exitOk when the session is ready. */
int startSession (const RenderOptions& options, double sampleRate, int channels, int keyChannels,
                  const LoadedPreset& preset, const ResolvedSettings& settings, Session& session, std::ostream& err);
} // namespace tolwisp::render
