#pragma once

// The work of tolwisp-render, apart from main() so that the tests can drive it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

namespace tolwisp::render
{
enum ExitCode
{
    exitOk = 0,
    exitFailed = 1,       // the plug-in could not be loaded or run, or ignored the preset
    exitUsage = 2,        // bad arguments (unknown option, parameter or preset, bad number), a closed standard descriptor
    exitInputFile = 3,    // missing, unreadable or bad WAV
    exitOutputFile = 4    // OUT.wav refused (an input, not a regular file, read-only) or not written
};

struct ParameterSetting
{
    juce::String name;
    juce::String value;
};

struct RenderOptions
{
    juce::File plugin;
    juce::String preset;
    juce::File sideChain;
    juce::String input;     // a path, "-" for standard input, empty for the generated signal
    juce::String output;    // a path, or "-" for standard output
    double sampleRate = 48000.0;
    bool rateGiven = false;
    int blockSize = 512;
    juce::Array<ParameterSetting> settings;
    bool infoOnly = false;
    bool listPresets = false;
    bool showHelp = false;
};

/** The usage, with every parameter's value text and range as the editor shows them. */
juce::String usageText();

/** Fills options from the command line; returns an error text, empty when all is well. */
juce::String parseArguments (const juce::StringArray& args, RenderOptions& options);

/** Loads the plug-in, renders and prints the summary; returns an ExitCode. */
int runRender (const RenderOptions& options, std::ostream& out, std::ostream& err);

/** The generated test signal: drum-like hits over a sustained tone, stereo. */
juce::AudioBuffer<float> generateTestSignal (double sampleRate, double seconds);

/** The factory presets by "Folder/Name", in installation order. */
juce::StringArray factoryPresetNames();

struct LoadedPreset
{
    std::unique_ptr<juce::XmlElement> document;
    juce::File file;        // the file it was read from; none for a built-in preset
    juce::String origin;    // where it came from, for the summary
};

/** A .tvp file, or a preset by "Folder/Name": from the user's preset folder
    first, else the built-in set. False with a message on failure. */
bool loadPreset (const juce::String& nameOrFile, LoadedPreset& preset, juce::String& error);
} // namespace tolwisp::render
