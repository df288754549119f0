// Runs audio through the tolWisp_Qor VST3 outside a DAW, through JUCE's own VST3
// hosting, and prints what it did.
//
//   tolwisp-render [--plugin BUNDLE.vst3] [--preset NAME|FILE.tvp] [--sidechain KEY.wav]
//                  [--rate HZ] [--block N] [--set PARAM=VALUE ...] [IN.wav] OUT.wav
//   tolwisp-render [--plugin BUNDLE.vst3] --info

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
