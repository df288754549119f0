#pragma once

// The command line of tolwisp-render: its options, its exit codes, how it reports
// failures and the usage text.

#include <juce_core/juce_core.h>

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

/** Prints a failure the way every message of the tool reads and gives its exit code. */
inline int reportFailure (std::ostream& err, const juce::String& message, int code)
{
    err << "tolwisp-render: " << message << "\n";
    return code;
}

inline void reportWarning (std::ostream& err, const juce::String& message)
{
    err << "tolwisp-render: warning: " << message << "\n";
}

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
} // namespace tolwisp::render
