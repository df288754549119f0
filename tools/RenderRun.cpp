// One render: the checks before it, the input and side chain read, the render
// loop with the gain-reduction meter beside the plug-in, and the summary; and
// the texts of --info and --list-presets.

#include "RenderRun.h"
#include "HostedPlugin.h"
#include "ParameterText.h"
#include "RenderFiles.h"
#include "RenderPresets.h"
#include "RenderSession.h"

#include "TolWispAudioProcessor.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace tolwisp::render
{
namespace
{
float levelDb (float linear)
{
    return linear > 0.0f ? 20.0f * std::log10 (linear) : -std::numeric_limits<float>::infinity();
}

/** A level change or level in dB to a tenth, with its sign ("+0.5", "0.0", "-3.2"). */
juce::String signedDb (float dB)
{
    const auto tenths = std::round (dB * 10.0f);
    return (tenths > 0.0f ? "+" : "") + juce::String (tenths / 10.0f + 0.0f, 1);
}

juce::String formatDb (float dB)
{
    return std::isfinite (dB) ? signedDb (dB) + " dBFS" : juce::String ("-inf dBFS");
}

/** Peak and RMS of a signal's finite samples, and how many samples were not finite. */
struct Levels
{
    float peak = 0.0f;
    double sumSquares = 0.0;
    juce::int64 count = 0, nonFinite = 0;

    void add (const juce::AudioBuffer<float>& block, int channels, int start, int numSamples)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            const float* s = block.getReadPointer (ch, start);
            for (int i = 0; i < numSamples; ++i)
            {
                if (! std::isfinite (s[i]))
                {
                    ++nonFinite;
                    continue;
                }
                peak = juce::jmax (peak, std::abs (s[i]));
                sumSquares += (double) s[i] * s[i];
                ++count;
            }
        }
    }

    float rms() const { return count > 0 ? (float) std::sqrt (sumSquares / (double) count) : 0.0f; }

    juce::String describe() const
    {
        if (count == 0 && nonFinite > 0)
            return "every sample is NaN or infinite";

        auto text = "peak " + formatDb (levelDb (peak)) + ", RMS " + formatDb (levelDb (rms()));
        if (nonFinite > 0)
            text << " of the finite samples; " << nonFinite << (nonFinite == 1 ? " sample is" : " samples are")
                 << " NaN or infinite";
        return text;
    }
};

/** A progress bar on standard error, redrawn at most four times a second and
    only when standard error is a terminal. */
class Progress
{
public:
    explicit Progress (std::ostream& stream) : err (stream), enabled (::isatty (STDERR_FILENO) != 0) {}

    ~Progress()
    {
        if (drawn)
            err << "\n";
    }

    void update (double fraction)
    {
        if (! enabled)
            return;

        const auto now = std::chrono::steady_clock::now();
        if (now - last < std::chrono::milliseconds (250) && fraction < 1.0)
            return;

        last = now;
        drawn = true;
        const int width = 40;
        const int filled = juce::jlimit (0, width, (int) (fraction * width));
        err << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.') << "] "
            << (int) (fraction * 100.0) << "%" << std::flush;
    }

private:
    std::ostream& err;
    const bool enabled;
    bool drawn = false;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

/** This tool's own build of the processor, run beside the hosted plug-in on the
    blocks the plug-in gets. The VST3 offers nothing that reads the meters its
    window shows; this processor feeds the same meter mailboxes, and while its
    output equals the plug-in's sample for sample (compared on every block) its
    gain-reduction meter shows what the plug-in's shows. */
class GainReductionMeter
{
public:
    GainReductionMeter (const Session& session, const ResolvedSettings& settings, double sampleRate, int blockSize)
    {
        // Given what the plug-in was given, in the same order.
        processor.setBusesLayout (session.layout);
        if (! session.givenState.isEmpty())
            processor.setStateInformation (session.givenState.getData(), (int) session.givenState.getSize());
        const auto& parameters = processor.getParameters();
        for (const auto& s : settings.parameters)
            parameters[s.index]->setValueNotifyingHost (s.normalised);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.editorOpen.store (true);   // the kernels feed the meters only while the editor shows them
    }

    /** Runs the block the plug-in was given (overwritten with this processor's
        output) and compares it with the plug-in's output. */
    void process (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& pluginOutput, int channels)
    {
        processor.processBlock (block, midi);

        for (int ch = 0; ch < channels; ++ch)
        {
            agrees = agrees && std::memcmp (block.getReadPointer (ch), pluginOutput.getReadPointer (ch),
                                            sizeof (float) * (size_t) block.getNumSamples()) == 0;
            deepest = juce::jmin (deepest, processor.meters.meterGainMins[ch].exchange (MeterMailboxes::gainReset));
        }
    }

    /** From here on the meter counts (after the start-up). */
    void restart() { deepest = 1.0f; }

    /** The deepest gain the meter showed, 1 or below. */
    float deepestGain() const { return deepest; }
    bool agreesWithPlugin() const { return agrees; }

    /** The mix the meter shows its gain with, in percent. */
    float dryWetPercent() const { return processor.getParameterValue (DRYWET_ID); }

private:
    TolWispAudioProcessor processor;
    juce::MidiBuffer midi;
    float deepest = 1.0f;
    bool agrees = true;
};
} // namespace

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

//==============================================================================
int runRender (const RenderOptions& options, std::ostream& stdOut, std::ostream& err)
{
    juce::String error;
    const auto fail = [&err] (const juce::String& message, int code) { return reportFailure (err, message, code); };
    const auto warn = [&err] (const juce::String& message) { reportWarning (err, message); };

    if (options.listPresets)
    {
        stdOut << listPresetsText();
        return exitOk;
    }

    // Everything that can be refused is checked before the plug-in loads, and
    // nothing is written before then.
    LoadedPreset preset;
    if (options.preset.isNotEmpty() && ! loadPreset (options.preset, preset, error))
        return fail (error, exitUsage);

    ParameterCatalogue catalogue;   // for parameter ranges, names and texts
    ResolvedSettings settings;
    if (! resolveSettings (options.settings, catalogue, settings, error))
        return fail (error, exitUsage);

    if (options.infoOnly)
    {
        Session session;
        if (const int code = startSession (options, options.sampleRate, 2, 0, preset, settings, session, err); code != exitOk)
            return code;

        stdOut << "loaded " << options.plugin.getFullPathName() << "\n";
        for (const auto& line : host::describe (*session.plugin))
            stdOut << line << "\n";
        stdOut << "latency: " << session.latency << " samples at " << options.sampleRate << " Hz\n";

        juce::Array<float> values;
        const auto& hosted = session.plugin->getParameters();
        for (auto* p : catalogue.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values.add (ranged->convertFrom0to1 (hosted[ranged->getParameterIndex()]->getValue()));
        const auto state = host::getPluginDocument (*session.plugin);
        stdOut << "settings (" << (options.preset.isNotEmpty() ? "preset " + options.preset : juce::String ("default state"))
               << (options.settings.isEmpty() ? "" : " with --set") << "):\n"
               << describeSettings (catalogue, values, state.get()).joinIntoString ("\n") << "\n";
        return exitOk;
    }

    // The output must not reach any file this render reads.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const bool generated = options.input.isEmpty();
    const bool toStandardOutput = options.output == "-";
    auto& out = toStandardOutput ? err : stdOut;
    juce::Array<ReadFile> reads;
    if (options.input == "-")
        reads.add ({ {}, "the input (standard input)", STDIN_FILENO });
    else if (! generated)
        reads.add ({ cwd.getChildFile (options.input), "the input" });
    if (options.sideChain != juce::File())
        reads.add ({ options.sideChain, "the side chain" });
    if (preset.file != juce::File())
        reads.add ({ preset.file, "the preset" });

    juce::File target;
    const auto refusal = toStandardOutput ? checkStandardOutput (reads)
                                          : checkOutputFile (cwd.getChildFile (options.output), reads, target);
    if (refusal.isNotEmpty())
        return fail (refusal, exitOutputFile);

    WavInput input;
    juce::AudioBuffer<float> generatedSignal;
    double sampleRate = options.sampleRate;
    int channels = 2;
    juce::int64 length = 0;

    if (generated)
    {
        generatedSignal = generateTestSignal (sampleRate, 4.0);
        length = generatedSignal.getNumSamples();
    }
    else
    {
        if (! input.open (options.input, error))
            return fail (error, exitInputFile);
        for (const auto& warning : input.warnings)
            warn (warning);
        if (options.rateGiven && input.sampleRate != options.sampleRate)
            return fail (input.name + " is at " + juce::String (input.sampleRate)
                         + " Hz; this tool does not resample (leave out --rate)", exitUsage);
        sampleRate = input.sampleRate;
        channels = input.channels;
        length = input.length;
    }

    WavInput key;
    if (options.sideChain != juce::File())
    {
        if (! key.open (options.sideChain.getFullPathName(), error))
            return fail (error, exitInputFile);
        for (const auto& warning : key.warnings)
            warn (warning);
        if (key.sampleRate != sampleRate)
            return fail ("the side chain is at " + juce::String (key.sampleRate) + " Hz, the input at "
                         + juce::String (sampleRate) + " Hz", exitUsage);
        if (key.length < length)
            warn ("the side chain is shorter than the input (" + juce::String ((double) key.length / sampleRate, 2)
                  + " s of " + juce::String ((double) length / sampleRate, 2) + " s); silence keys the rest");
    }

    Session session;
    if (const int code = startSession (options, sampleRate, channels, key.channels, preset, settings, session, err);
        code != exitOk)
        return code;

    auto& plugin = *session.plugin;
    const int latency = session.latency;
    GainReductionMeter meter (session, settings, sampleRate, options.blockSize);

    WavOutput output;
    if (! output.open (target, channels, sampleRate, error))
        return fail (error, exitOutputFile);

    const int blockSize = options.blockSize;
    const int busChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (busChannels, blockSize), meterBlock (busChannels, blockSize);
    juce::MidiBuffer midi;
    std::chrono::steady_clock::duration pluginTime {};

    // One block through the plug-in, and through the meter beside it.
    const auto process = [&]
    {
        meterBlock.makeCopyOf (block, true);
        const auto started = std::chrono::steady_clock::now();
        plugin.processBlock (block, midi);
        pluginTime += std::chrono::steady_clock::now() - started;
        meter.process (meterBlock, block, channels);
    };

    // A DAW runs the plug-in on silence before playback reaches the music, and so
    // does the render, discarding what comes out: the power-on fade takes the first
    // block, the parameter ramps the block after it, and the look-ahead time glides
    // into place over ten blocks from there; one more to spare.
    constexpr int startUpBlocks = 12;
    for (int i = 0; i < startUpBlocks; ++i)
    {
        block.clear();
        process();
    }
    meter.restart();
    pluginTime = {};

    // Render, with the latency flushed through so that OUT.wav lines up with IN.wav.
    const juce::int64 total = length + latency;
    Levels levelsIn, levelsOut;

    {
        Progress progress (err);

        for (juce::int64 pos = 0; pos < total; pos += blockSize)
        {
            const int n = (int) juce::jmin ((juce::int64) blockSize, total - pos);
            block.setSize (busChannels, n, false, false, true);
            block.clear();

            const int inputCount = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, length - pos);
            if (generated)
            {
                for (int ch = 0; ch < channels && inputCount > 0; ++ch)
                    block.copyFrom (ch, 0, generatedSignal, ch, (int) pos, inputCount);
            }
            else
            {
                input.read (block, 0, pos, n);
            }

            if (key.channels > 0)
                key.read (block, channels, pos, n);

            levelsIn.add (block, channels, 0, inputCount);
            process();

            const juce::int64 aligned = pos - latency;
            const int skip = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, -aligned);
            const int count = (int) juce::jlimit ((juce::int64) 0, (juce::int64) (n - skip), length - (aligned + skip));

            if (count > 0)
            {
                const float* data[2] = { block.getReadPointer (0, skip), block.getReadPointer (juce::jmin (1, channels - 1), skip) };
                if (! output.write (data, count))
                    break;
                levelsOut.add (block, channels, skip, count);
            }

            progress.update ((double) (pos + n) / (double) total);
        }
    }

    const double seconds = std::chrono::duration<double> (pluginTime).count();
    plugin.releaseResources();

    if (! output.commit (reads, error))
        return fail (error, exitOutputFile);

    const double audioSeconds = (double) length / sampleRate;

    out << "plug-in:   " << plugin.getName() << " (" << options.plugin.getFullPathName() << ")\n";
    out << "preset:    " << (options.preset.isNotEmpty() ? options.preset + " (" + preset.origin + ")"
                                                         : juce::String ("(the plug-in's default state)")) << "\n";
    out << "input:     " << (generated ? juce::String ("generated hits and tone") : input.name) << ", " << channels
        << " ch, " << sampleRate << " Hz, " << juce::String (audioSeconds, 2) << " s\n";
    if (key.channels > 0)
        out << "sidechain: " << key.name << ", " << key.channels << " ch\n";
    out << "input:     " << levelsIn.describe() << "\n";
    out << "output:    " << levelsOut.describe() << "\n";

    if (meter.agreesWithPlugin())
    {
        const float dryWet = meter.dryWetPercent();
        out << "deepest gain reduction: " << signedDb (levelDb (meter.deepestGain()))
            << " dB, as the plug-in's gain-reduction meter shows it"
            << (dryWet < 100.0f ? " (at Dry/Wet " + juce::String (dryWet, 1) + " % the meter includes the dry share)"
                                : juce::String())
            << "\n";
    }
    else
    {
        out << "deepest gain reduction: not measured (this tool's own build of the processor, whose meter it reads,"
               " renders differently from the bundle; build the tool and the bundle together)\n";
    }

    const float rmsChange = levelDb (levelsOut.rms()) - levelDb (levelsIn.rms());
    const float peakChange = levelDb (levelsOut.peak) - levelDb (levelsIn.peak);
    if (std::isfinite (rmsChange) && std::isfinite (peakChange))
        out << "level change: " << signedDb (rmsChange) << " dB RMS, " << signedDb (peakChange)
            << " dB peak (output minus input, with the output, mix and master gains)\n";
    else
        out << "level change: not measured (a side is silent or has no finite samples)\n";

    out << "latency:   " << latency << " samples (" << juce::String (1000.0 * latency / sampleRate, 1)
        << " ms), compensated in the output file\n";
    out << "speed:     " << juce::String (seconds > 0.0 ? audioSeconds / seconds : 0.0, 1) << " x real time, block "
        << blockSize << "\n";
    out << "wrote:     " << (toStandardOutput ? juce::String ("standard output") : target.getFullPathName()) << "\n";

    if (levelsOut.peak > 1.0f)
        warn ("the output peaks at " + formatDb (levelDb (levelsOut.peak)) + ", above full scale: the float "
              "file keeps the overs, but a fixed-point copy made from it clips them (lower Output or Master)");
    if (levelsIn.nonFinite > 0 || levelsOut.nonFinite > 0)
        warn (juce::String (levelsIn.nonFinite) + " input and " + juce::String (levelsOut.nonFinite)
              + " output samples are NaN or infinite");
    return exitOk;
}
} // namespace tolwisp::render
