#include "RenderSupport.h"
#include "HostedPlugin.h"

#include "FactoryPresets.h"
#include "TolWispAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>

namespace tolwisp::render
{
namespace
{
bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    value = std::strtod (utf8.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite (value);
}

juce::String presetDisplayName (const FactoryPreset& preset)
{
    return juce::String (preset.subFolder).replaceCharacter ('\\', '/') + "/" + preset.name;
}

float levelDb (float linear)
{
    return linear > 0.0f ? 20.0f * std::log10 (linear) : -std::numeric_limits<float>::infinity();
}

juce::String formatDb (float dB)
{
    return std::isfinite (dB) ? juce::String (dB, 1) + " dBFS" : juce::String ("-inf dBFS");
}

struct Levels
{
    float peak = 0.0f;
    double sumSquares = 0.0;
    juce::int64 count = 0;

    void add (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const float* s = buffer.getReadPointer (ch, start);
            for (int i = 0; i < numSamples; ++i)
            {
                peak = juce::jmax (peak, std::abs (s[i]));
                sumSquares += (double) s[i] * s[i];
            }
        }
        count += (juce::int64) numSamples * buffer.getNumChannels();
    }

    float rms() const { return count > 0 ? (float) std::sqrt (sumSquares / (double) count) : 0.0f; }
};

/** The deepest level drop from input to output over short windows, in dB (0 or below). */
float deepestReductionDb (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, double sampleRate)
{
    const int window = juce::jmax (1, (int) (sampleRate * 0.01));
    float deepest = 0.0f;

    for (int start = 0; start + window <= in.getNumSamples(); start += window)
    {
        double inSum = 0.0, outSum = 0.0;
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
        {
            const float* a = in.getReadPointer (ch, start);
            const float* b = out.getReadPointer (juce::jmin (ch, out.getNumChannels() - 1), start);
            for (int i = 0; i < window; ++i)
            {
                inSum += (double) a[i] * a[i];
                outSum += (double) b[i] * b[i];
            }
        }

        const double inRms = std::sqrt (inSum / window);
        if (inRms < 0.001)   // below -60 dBFS a ratio says little
            continue;

        const double ratio = std::sqrt (outSum / window) / inRms;
        deepest = juce::jmin (deepest, ratio > 0.0 ? (float) (20.0 * std::log10 (ratio)) : -120.0f);
    }

    return deepest;
}

std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no such file: " + file.getFullPathName();
        return nullptr;
    }

    juce::WavAudioFormat wav;
    auto stream = file.createInputStream();
    if (stream == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return nullptr;
    }

    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0)
        error = "not a readable WAV file: " + file.getFullPathName();
    else if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max() / 2)
        error = "file too long: " + file.getFullPathName();
    else
        return reader;

    return nullptr;
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    auto reader = openWav (file, error);
    if (reader == nullptr)
        return false;

    const int channels = (int) juce::jmin (2u, reader->numChannels);
    buffer.setSize (channels, (int) reader->lengthInSamples);
    if (! reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, channels > 1))
    {
        error = "cannot read the samples of " + file.getFullPathName();
        return false;
    }

    sampleRate = reader->sampleRate;
    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, juce::String& error)
{
    // Write beside the target, then move into place: a failed render never leaves half a file.
    juce::TemporaryFile temporary (file);
    {
        juce::WavAudioFormat wav;
        auto stream = temporary.getFile().createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer;
        if (stream != nullptr)
            writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned) buffer.getNumChannels(), 32, {}, 0));

        if (writer == nullptr)
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }

        stream.release();   // the writer owns it now
        if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot replace " + file.getFullPathName();
        return false;
    }
    return true;
}

void printProgress (std::ostream& err, double fraction)
{
    const int width = 40;
    const int filled = (int) (fraction * width);
    err << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.') << "] "
        << (int) (fraction * 100.0) << "%" << std::flush;
}

/** Index and normalised value for "--set NAME=VALUE", checked against the processor's own parameters. */
bool resolveSetting (const ParameterSetting& setting, const juce::AudioProcessor& own, int& index, float& normalised,
                     juce::String& error)
{
    const auto wanted = setting.name.trim().toUpperCase();
    index = -1;

    const auto& params = own.getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        const auto id = p->getParameterID().toUpperCase();
        const auto name = p->getName (64).fromFirstOccurrenceOf (". ", false, false).toUpperCase();

        if (wanted == id || wanted + "_ID" == id || wanted == name || wanted == p->getName (64).toUpperCase())
        {
            index = i;
            const auto value = setting.value.trim().toLowerCase();
            double number = 0.0;

            if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr)
            {
                if (value == "on" || value == "true" || value == "1")        normalised = 1.0f;
                else if (value == "off" || value == "false" || value == "0") normalised = 0.0f;
                else
                {
                    error = "bad value for " + p->getParameterID() + ": \"" + setting.value + "\" (use on or off)";
                    return false;
                }
                return true;
            }

            const auto& range = p->getNormalisableRange();
            if (! parseNumber (setting.value, number) || number < range.start || number > range.end)
            {
                error = "bad value for " + p->getParameterID() + ": \"" + setting.value + "\" (a number from "
                        + juce::String (range.start) + " to " + juce::String (range.end) + ")";
                return false;
            }

            normalised = range.convertTo0to1 ((float) number);
            return true;
        }
    }

    juce::StringArray known;
    for (auto* p : params)
        known.add (dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID());
    error = "unknown parameter \"" + setting.name + "\"; known: " + known.joinIntoString (", ");
    return false;
}
} // namespace

//==============================================================================
juce::String usageText()
{
    return "usage: tolwisp-render [--plugin BUNDLE.vst3] [--preset NAME|FILE.tvp] [--sidechain KEY.wav]\n"
           "                      [--rate HZ] [--block N] [--set PARAM=VALUE ...] [IN.wav] OUT.wav\n"
           "       tolwisp-render [--plugin BUNDLE.vst3] --info\n"
           "Without IN.wav a few seconds of drum-like hits over a sustained tone are rendered.\n"
           "NAME is a factory preset such as \"Vocal/Clean press\"; PARAM an identifier such as THRESHOLD_ID\n"
           "or a name such as Threshold, VALUE in the parameter's own units (dB, ms, %, on/off).\n"
           "The plug-in defaults to ~/.vst3/tolWisp_Qor.vst3.\n";
}

juce::String parseArguments (const juce::StringArray& args, RenderOptions& options)
{
    options.plugin = host::installedBundle();
    juce::StringArray files;
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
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
            options.sideChain = cwd.getChildFile (value);
        }
        else if (arg == "--rate")
        {
            double rate = 0.0;
            if (! needValue (value) || ! parseNumber (value, rate) || rate < 8000.0 || rate > 384000.0)
                return "--rate needs a sample rate from 8000 to 384000 Hz";
            options.sampleRate = rate;
            options.rateGiven = true;
        }
        else if (arg == "--block")
        {
            double block = 0.0;
            if (! needValue (value) || ! parseNumber (value, block) || block < 1.0 || block > 65536.0
                || block != std::floor (block))
                return "--block needs a whole number of samples from 1 to 65536";
            options.blockSize = (int) block;
        }
        else if (arg == "--set")
        {
            if (! needValue (value) || ! value.containsChar ('='))
                return "--set needs PARAM=VALUE";
            options.settings.add ({ value.upToFirstOccurrenceOf ("=", false, false),
                                    value.fromFirstOccurrenceOf ("=", false, false) });
        }
        else if (arg.startsWith ("-") && arg.length() > 1)
            return "unknown option " + arg;
        else
            files.add (arg);
    }

    if (options.showHelp || options.infoOnly)
        return {};

    if (files.isEmpty())
        return "missing OUT.wav";
    if (files.size() > 2)
        return "too many files: " + files.joinIntoString (" ");

    options.output = cwd.getChildFile (files[files.size() - 1]);
    if (files.size() == 2)
        options.input = cwd.getChildFile (files[0]);

    return {};
}

juce::AudioBuffer<float> generateTestSignal (double sampleRate, double seconds)
{
    const int length = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, length);
    juce::Random noise (1234);
    const double twoPi = juce::MathConstants<double>::twoPi;

    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        const double beat = std::fmod (t, 0.5);                  // a hit every half second
        const double kick = std::exp (-beat * 25.0) * std::sin (twoPi * (50.0 + 80.0 * std::exp (-beat * 40.0)) * beat);
        const double snareTime = std::fmod (t + 0.25, 1.0);      // off-beat noise burst
        const double snare = std::exp (-snareTime * 30.0) * (noise.nextDouble() * 2.0 - 1.0);
        const double tone = 0.12 * std::sin (twoPi * 220.0 * t) + 0.06 * std::sin (twoPi * 330.0 * t);

        const double left = 0.8 * kick + 0.35 * snare + tone;
        const double right = 0.8 * kick + 0.3 * snare + tone * 0.9;
        buffer.setSample (0, i, (float) left);
        buffer.setSample (1, i, (float) right);
    }

    return buffer;
}

juce::StringArray factoryPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets)
        names.add (presetDisplayName (preset));
    return names;
}

std::unique_ptr<juce::XmlElement> loadPreset (const juce::String& nameOrFile, juce::String& error)
{
    if (nameOrFile.endsWithIgnoreCase (presetFileExtension))
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrFile);
        if (! file.existsAsFile())
        {
            error = "no such preset file: " + file.getFullPathName();
            return nullptr;
        }

        auto xml = juce::XmlDocument::parse (file);
        if (xml == nullptr || xml->getStringAttribute (PlugNameAtt) != "tolWispQor")
        {
            error = "not a tolWisp_Qor preset: " + file.getFullPathName();
            return nullptr;
        }
        return xml;
    }

    const auto wanted = nameOrFile.replaceCharacter ('\\', '/');
    for (const auto& preset : factoryPresets)
        if (presetDisplayName (preset).equalsIgnoreCase (wanted))
            return juce::XmlDocument::parse (preset.text());

    error = "unknown preset \"" + nameOrFile + "\"; known presets:\n  " + factoryPresetNames().joinIntoString ("\n  ");
    return nullptr;
}

//==============================================================================
int runRender (const RenderOptions& options, std::ostream& out, std::ostream& err)
{
    juce::String error;

    if (options.infoOnly)
    {
        auto plugin = host::loadVst3 (options.plugin, options.sampleRate, options.blockSize, error);
        if (plugin == nullptr)
        {
            err << "tolwisp-render: " << error << "\n";
            return exitFailed;
        }
        out << "loaded " << options.plugin.getFullPathName() << "\n";
        for (const auto& line : host::describe (*plugin))
            out << line << "\n";
        return exitOk;
    }

    // Everything that can be refused is checked before the plug-in loads.
    std::unique_ptr<juce::XmlElement> preset;
    if (options.preset.isNotEmpty() && (preset = loadPreset (options.preset, error)) == nullptr)
    {
        err << "tolwisp-render: " << error << "\n";
        return exitUsage;
    }

    TolWispAudioProcessor reference;   // for parameter ranges and names only
    struct ResolvedSetting { int index; float normalised; };
    juce::Array<ResolvedSetting> resolved;
    for (const auto& setting : options.settings)
    {
        ResolvedSetting r {};
        if (! resolveSetting (setting, reference, r.index, r.normalised, error))
        {
            err << "tolwisp-render: " << error << "\n";
            return exitUsage;
        }
        resolved.add (r);
    }

    for (const auto& in : { options.input, options.sideChain })
    {
        if (in != juce::File() && in == options.output)
        {
            err << "tolwisp-render: OUT.wav would replace the input " << in.getFullPathName() << "\n";
            return exitOutputFile;
        }
    }

    juce::AudioBuffer<float> input;
    double sampleRate = options.sampleRate;
    if (options.input != juce::File())
    {
        if (! readWav (options.input, input, sampleRate, error))
        {
            err << "tolwisp-render: " << error << "\n";
            return exitInputFile;
        }
        if (options.rateGiven && sampleRate != options.sampleRate)
        {
            err << "tolwisp-render: " << options.input.getFileName() << " is at " << sampleRate
                << " Hz; this tool does not resample (leave out --rate)\n";
            return exitUsage;
        }
    }
    else
    {
        input = generateTestSignal (sampleRate, 4.0);
    }

    juce::AudioBuffer<float> key;
    if (options.sideChain != juce::File())
    {
        double keyRate = 0.0;
        if (! readWav (options.sideChain, key, keyRate, error))
        {
            err << "tolwisp-render: " << error << "\n";
            return exitInputFile;
        }
        if (keyRate != sampleRate)
        {
            err << "tolwisp-render: the side chain is at " << keyRate << " Hz, the input at " << sampleRate << " Hz\n";
            return exitUsage;
        }
    }

    auto plugin = host::loadVst3 (options.plugin, sampleRate, options.blockSize, error);
    if (plugin == nullptr)
    {
        err << "tolwisp-render: " << error << "\n";
        return exitFailed;
    }

    // Bus layout: the main bus follows the input, the side chain the key file.
    const int channels = input.getNumChannels();
    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (0) = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference (0) = layout.inputBuses[0];
    if (key.getNumChannels() > 0)
        layout.inputBuses.getReference (1) = key.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    else
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::disabled();

    if (! plugin->setBusesLayout (layout))
    {
        err << "tolwisp-render: the plug-in refused the bus layout\n";
        return exitFailed;
    }

    // The preset arrives as a host state, as the preset bar would apply it; a side
    // chain given on the command line also switches the detector to it.
    if (preset != nullptr || key.getNumChannels() > 0)
    {
        std::unique_ptr<juce::XmlElement> document;
        if (preset != nullptr)
        {
            document = std::move (preset);
        }
        else
        {
            // The plug-in's own default state, which the reference instance also started from.
            juce::MemoryBlock current;
            reference.getStateInformation (current);
            document = juce::AudioProcessor::getXmlFromBinary (current.getData(), (int) current.getSize());
        }

        if (document != nullptr)
        {
            if (key.getNumChannels() > 0)
                document->setAttribute (SIDECHAIN_SET_ID, 1);
            juce::MemoryBlock state;
            juce::AudioProcessor::copyXmlToBinary (*document, state);
            host::setPluginState (*plugin, state);
        }
    }

    auto& hosted = plugin->getParameters();
    for (const auto& r : resolved)
        hosted[r.index]->setValueNotifyingHost (r.normalised);

    plugin->prepareToPlay (sampleRate, options.blockSize);
    const int latency = plugin->getLatencySamples();

    // Render, with the latency flushed through so that OUT.wav lines up with IN.wav.
    const int length = input.getNumSamples();
    const int total = length + latency;
    const int busChannels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (busChannels, options.blockSize);
    juce::AudioBuffer<float> output (channels, length);
    juce::MidiBuffer midi;
    const bool showProgress = length > sampleRate * 30.0;
    const auto started = std::chrono::steady_clock::now();

    for (int pos = 0; pos < total; pos += options.blockSize)
    {
        const int n = juce::jmin (options.blockSize, total - pos);
        block.setSize (busChannels, n, false, false, true);
        block.clear();

        for (int ch = 0; ch < channels; ++ch)
            if (pos < length)
                block.copyFrom (ch, 0, input, ch, pos, juce::jmin (n, length - pos));

        if (key.getNumChannels() > 0 && pos < key.getNumSamples())
            for (int ch = 0; ch < key.getNumChannels(); ++ch)
                block.copyFrom (channels + ch, 0, key, ch, pos, juce::jmin (n, key.getNumSamples() - pos));

        plugin->processBlock (block, midi);

        for (int i = 0; i < n; ++i)
        {
            const int target = pos + i - latency;
            if (target >= 0 && target < length)
                for (int ch = 0; ch < channels; ++ch)
                    output.setSample (ch, target, block.getSample (ch, i));
        }

        if (showProgress)
            printProgress (err, (double) (pos + n) / total);
    }

    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    if (showProgress)
        err << "\n";

    plugin->releaseResources();

    if (! writeWav (options.output, output, sampleRate, error))
    {
        err << "tolwisp-render: " << error << "\n";
        return exitOutputFile;
    }

    Levels inLevels, outLevels;
    inLevels.add (input, 0, length);
    outLevels.add (output, 0, length);
    const double audioSeconds = length / sampleRate;

    out << "plug-in:   " << plugin->getName() << " (" << options.plugin.getFullPathName() << ")\n";
    out << "preset:    " << (options.preset.isNotEmpty() ? options.preset : juce::String ("(the plug-in's default state)")) << "\n";
    out << "input:     " << (options.input != juce::File() ? options.input.getFullPathName() : juce::String ("generated hits and tone"))
        << ", " << channels << " ch, " << sampleRate << " Hz, " << juce::String (audioSeconds, 2) << " s\n";
    if (key.getNumChannels() > 0)
        out << "sidechain: " << options.sideChain.getFullPathName() << ", " << key.getNumChannels() << " ch\n";
    out << "input:     peak " << formatDb (levelDb (inLevels.peak)) << ", RMS " << formatDb (levelDb (inLevels.rms())) << "\n";
    out << "output:    peak " << formatDb (levelDb (outLevels.peak)) << ", RMS " << formatDb (levelDb (outLevels.rms())) << "\n";
    out << "deepest gain reduction: " << juce::String (deepestReductionDb (input, output, sampleRate), 1) << " dB (10 ms windows)\n";
    out << "latency:   " << latency << " samples (compensated in the output file)\n";
    out << "speed:     " << juce::String (seconds > 0.0 ? audioSeconds / seconds : 0.0, 1) << " x real time, block " << options.blockSize << "\n";
    out << "wrote:     " << options.output.getFullPathName() << "\n";
    return exitOk;
}
} // namespace tolwisp::render
