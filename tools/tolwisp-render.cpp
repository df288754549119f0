// Runs audio through the tolWisp_Qor VST3 outside a DAW, through JUCE's own VST3
// hosting, and prints what it did.
// Its usage is the text `tolwisp-render --help` prints (usageText()).

#include "RenderArguments.h"
#include "RenderFiles.h"
#include "RenderRun.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

using namespace tolwisp::render;

int main (int argc, char** argv)
{
    // Before anything opens a file: a file opened while a standard descriptor is
    // closed takes its number, and the WAV or the messages would go into it.
    if (const auto closed = closedStandardDescriptor(); closed.isNotEmpty())
    {
        const auto message = "tolwisp-render: " + closed + " is closed; run the tool with standard input, output "
                             "and error open (redirect them from or to /dev/null where they are not used)\n";
        const int shownOn = closed == "standard error" ? STDOUT_FILENO : STDERR_FILENO;
        [[maybe_unused]] const auto written = ::write (shownOn, message.toRawUTF8(), message.getNumBytesAsUTF8());
        return exitUsage;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    RenderOptions options;
    if (const auto error = parseArguments (args, options); error.isNotEmpty())
    {
        std::cerr << "tolwisp-render: " << error << "\n\n" << usageText();
        return exitUsage;
    }

    if (options.showHelp)
    {
        std::cout << usageText();
        return exitOk;
    }

    return runRender (options, std::cout, std::cerr);
}
