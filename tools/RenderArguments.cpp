// The command line read into the render's options, and the usage text.

#include "RenderArguments.h"
#include "HostedPlugin.h"
#include "ParameterText.h"
#include "RenderFiles.h"

#include <cmath>
#include <sys/stat.h>

namespace tolwisp::render
{
// Builds the text on each call, so the parameter lines come from the plug-in's own declarations
// through describeSettings. The numbers written out by hand, such as 48000, 512 and 1 to 65536,
// repeat the defaults in RenderOptions and the checks in parseArguments, so a change there has to
// be made here too.
juce::String usageText()
{
    ParameterCatalogue catalogue;   // for the parameters, their texts and ranges
    juce::Array<float> defaults;
    // describeSettings takes one value per parameter in the parameter's own range, while JUCE
    // keeps defaults normalised from 0 to 1. convertFrom0to1 bridges that, and adding in
    // getParameters order keeps the values in step with the parameters.
    for (auto* p : catalogue.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            defaults.add (ranged->convertFrom0to1 (ranged->getDefaultValue()));

    return "usage: tolwisp-render [--plugin BUNDLE.vst3] [--preset NAME|FILE.tvp] [--sidechain KEY.wav]\n"
           "                      [--rate HZ] [--block N] [--set PARAM=VALUE ...] [IN.wav] OUT.wav\n"
           "       tolwisp-render [--plugin BUNDLE.vst3] [--preset NAME|FILE.tvp] [--set PARAM=VALUE ...] --info\n"
           "       tolwisp-render --list-presets\n"
           "IN.wav is a mono or stereo WAV file, - reads it from standard input. Without IN.wav a few seconds\n"
           "of drum-like hits over a sustained tone are rendered into OUT.wav, which must then be a new name:\n"
           "a single name of an existing file is refused (give IN.wav OUT.wav to render that file).\n"
           "OUT.wav gets 32-bit float samples with the input's channels (mono stays mono) at its rate,\n"
           "aligned with it; an existing OUT.wav is replaced (its mode kept), but never when it is one of the\n"
           "files read, read-only or not a regular file. - writes it to standard output, and the summary\n"
           "then goes to standard error. The summary gives the levels in and out, the deepest gain reduction\n"
           "as the plug-in's gain-reduction meter shows it, the change in level, the latency and the speed.\n"
           "--rate HZ is the rate of the generated signal (default 48000; a file keeps its own rate);\n"
           "--block N is the number of samples the plug-in gets per call (default 512, 1 to 65536).\n"
           "NAME is a preset such as \"Vocal/Clean press\", in any case, from the user's preset folder first,\n"
           "then the built-in set; --list-presets lists each name once, in the preset menu's order, and\n"
           "marks those that only the built-in set holds.\n"
           "PARAM is a name, an identifier or the caption the editor shows, in any case, of a parameter or\n"
           "window setting below. VALUE is read as the editor shows and reads it: --set Ratio=4 (4:1),\n"
           "--set Ratio=inf, --set Threshold=-12, --set Attack=0.2s, --set \"Lock time=10\" (ms),\n"
           "--set \"SC LOW CUT=off\", --set \"Feedback compression=on\", --set \"Look ahead=5\" (ms, and on),\n"
           "--set \"Look ahead=off\", --set \"Side chain=on\"; PARAM=@NUMBER sets the parameter's own value\n"
           "(--set Ratio=@4.2144). Both ends of every range are accepted and what lies outside is refused,\n"
           "except where the editor maps a typed value: a positive threshold is read as negative (12 is\n"
           "-12 dB), a ratio from 0 to 1 as 1:1, and one of 100 or more, or -100 or less, as inf:1.\n"
           + describeSettings (catalogue, defaults, nullptr).joinIntoString ("\n") + "\n"
           "The plug-in defaults to ~/.vst3/tolWisp_Qor.vst3.\n"
           "Exit codes: 0 done, 1 the plug-in failed to load or run, 2 bad arguments or preset, or a closed\n"
           "standard input, output or error, 3 bad input file, 4 output refused or not written (nothing\n"
           "is touched then).\n";
}

// Walks the arguments once from left to right and returns at the first one it cannot accept,
// leaving options partly filled, so they are complete only after an empty result. A repeated
// option overwrites its earlier value, except --set, whose entries pile up in the order given.
juce::String parseArguments (const juce::StringArray& args, RenderOptions& options)
{
    options.plugin = host::installedBundle();
    juce::StringArray files;
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // see it again. Whatever stands there is taken, even another option: --preset --info sets
        // the preset to "--info".
        const auto needValue = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            return true;
        };
        juce::String value;

        if (arg == "--help" || arg == "-h")
            options.showHelp = true;
        else if (arg == "--info")
            options.infoOnly = true;
        else if (arg == "--list-presets")
            options.listPresets = true;
        else if (arg == "--plugin")
        {
            if (! needValue (value)) return "--plugin needs a bundle path";
            options.plugin = cwd.getChildFile (value);
        }
        else if (arg == "--preset")
        {
            if (! needValue (value)) return "--preset needs a name or a .tvp file";
            options.preset = value;
        }
        else if (arg == "--sidechain")
        {
            if (! needValue (value)) return "--sidechain needs a WAV file";
            // A lone - is refused here, since it would otherwise be taken for a file of that name
            // in the working directory.
            if (value == "-") return "--sidechain needs a WAV file, not standard input";
            options.sideChain = cwd.getChildFile (value);
        }
        else if (arg == "--rate")
        {
            double rate = 0.0;
            if (! needValue (value) || ! parseNumber (value, rate) || rate < lowestRate || rate > highestRate)
                return "--rate needs a sample rate from " + juce::String ((int) lowestRate) + " to "
                       + juce::String ((int) highestRate) + " Hz";
            options.sampleRate = rate;
            options.rateGiven = true;
        }
        else if (arg == "--block")
        {
            double block = 0.0;
            // The range and whole-number tests run before the cast to int, which is therefore
            // exact: 512 and 512.0 pass, 512.5 and 0 are refused.
            if (! needValue (value) || ! parseNumber (value, block) || block < 1.0 || block > 65536.0
                || block != std::floor (block))
                return "--block needs a whole number of samples from 1 to 65536";
            options.blockSize = (int) block;
        }
        else if (arg == "--set")
        {
            if (! needValue (value) || ! value.containsChar ('='))
                return "--set needs PARAM=VALUE";
            // Splits at the first = only, so A=b=c gives the name A and the value b=c. Whether the
            // name exists and the value fits is not decided here.
            options.settings.add ({ value.upToFirstOccurrenceOf ("=", false, false),
                                    value.fromFirstOccurrenceOf ("=", false, false) });
        }
        else if (arg.startsWith ("-") && arg.length() > 1)
            return "unknown option " + arg;
        else
            files.add (arg);
    }

    // Leaves before the file names are looked at, because these modes need no OUT.wav. Bad options
    // have been reported by then, so --help followed by an unknown option still ends in an error.
    if (options.showHelp || options.infoOnly || options.listPresets)
        return {};

    if (files.isEmpty())
        return "missing OUT.wav";
    if (files.size() > 2)
        return "too many files: " + files.joinIntoString (" ");
    // An empty options.input means the generated signal, so an empty IN.wav, as from an unset
    // shell variable, would render the demo instead of failing.
    if (files[files.size() - 1].isEmpty() || (files.size() == 2 && files[0].isEmpty()))
        return "empty file name";

    // One name is the output of the generated signal; a file of that name is far
    // more likely meant as the input.
    struct stat existing {};
    // lstat looks at the name itself, so a symbolic link counts as existing even when it points to
    // nothing. The test is skipped for -, which as a single name is standard output.
    if (files.size() == 1 && files[0] != "-" && ::lstat (cwd.getChildFile (files[0]).getFullPathName().toRawUTF8(), &existing) == 0)
        return files[0] + " exists; one file name is where the generated demo signal goes, so nothing was written. "
               "To render the file, give it and an output: tolwisp-render " + files[0] + " OUT.wav; for the demo "
               "signal, give a new name";

    // The last name is the output in both forms. With a single name options.input is left alone,
    // and its empty default selects the generated signal.
    options.output = files[files.size() - 1];
    if (files.size() == 2)
        options.input = files[0];

    return {};
}} // namespace tolwisp::render
