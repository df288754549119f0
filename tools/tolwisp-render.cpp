// Runs audio through the tolWisp_Qor VST3 outside a DAW, through JUCE's own VST3
// hosting, and prints what it did.
// Its usage is the text `tolwisp-render --help` prints (usageText()).

#include "HostedPlugin.h"
#include "RenderSupport.h"

#include <iostream>

using namespace tolwisp::render;

int main (int argc, char** argv)
{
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
