// Runs the tolWisp_Qor VST3 outside a DAW through JUCE's VST3 hosting.
//   tolwisp-render --info [--plugin BUNDLE]   print identity, buses and parameters

#include "HostedPlugin.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cerr << "usage: tolwisp-render --info [--plugin BUNDLE.vst3]\n";
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File bundle = tolwisp::host::installedBundle();
    bool info = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--info")
            info = true;
        else if (arg == "--plugin" && i + 1 < argc)
            bundle = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else
        {
            printUsage();
            return 2;
        }
    }

    if (! info)
    {
        printUsage();
        return 2;
    }

    juce::String error;
    auto plugin = tolwisp::host::loadVst3 (bundle, 48000.0, 512, error);

    if (plugin == nullptr)
    {
        std::cerr << "tolwisp-render: " << error << "\n";
        return 1;
    }

    std::cout << "loaded " << bundle.getFullPathName() << "\n";
    for (const auto& line : tolwisp::host::describe (*plugin))
        std::cout << line << "\n";

    return 0;
}
