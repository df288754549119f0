// Arguments, presets, the hosted session and the render itself.

#include "RenderSupport.h"
#include "HostedPlugin.h"
#include "ParameterText.h"
#include "RenderFiles.h"

#include "FactoryPresets.h"
#include "StateDocument.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tolwisp::render
{
namespace
{
// The name a factory preset is listed and looked up by. Backslashes in the subfolder become
// slashes, so it has the same "Folder/Name" form as a user preset.
juce::String presetDisplayName (const FactoryPreset& preset)
{
    return juce::String (preset.subFolder).replaceCharacter ('\\', '/') + "/" + preset.name;
}

// Converts a linear gain or amplitude: 1 gives 0 dB and 0.5 about -6.02 dB. Zero gives minus
// infinity explicitly, and so does a negative or NaN argument, because the comparison fails for
// them.
float levelDb (float linear)
{
    return linear > 0.0f ? 20.0f * std::log10 (linear) : -std::numeric_limits<float>::infinity();
}

/** A level change or level in dB to a tenth, with its sign ("+0.5", "0.0", "-3.2"). */
juce::String signedDb (float dB)
{
    // Rounding comes before the choice of sign, so that the sign fits the digits shown: 0.46 gives
    // 5 tenths and "+0.5", while 0.04 gives 0 and a plain "0.0". Adding 0.0f turns the negative
    // zero left by -0.04 into a positive one, which prints without a minus.
    const auto tenths = std::round (dB * 10.0f);
    return (tenths > 0.0f ? "+" : "") + juce::String (tenths / 10.0f + 0.0f, 1);
}

// Silence arrives from levelDb as minus infinity, which signedDb cannot print as a number with one
// decimal, so it gets a text of its own.
juce::String formatDb (float dB)
{
    return std::isfinite (dB) ? signedDb (dB) + " dBFS" : juce::String ("-inf dBFS");
}

/** Peak and RMS of a signal's finite samples, and how many samples were not finite. */
struct Levels
{
    float peak = 0.0f;
    // The sum is a double because a long file adds millions of small squares, which a float total
    // would soon round away.
    double sumSquares = 0.0;
    juce::int64 count = 0, nonFinite = 0;

    // Adds to the running totals, so a signal can be measured block by block. The channels share
    // one peak and one mean, and `start` leaves out samples that do not belong to the signal, such
    // as the latency at the head of the output.
    void add (const juce::AudioBuffer<float>& block, int channels, int start, int numSamples)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            const float* s = block.getReadPointer (ch, start);
            for (int i = 0; i < numSamples; ++i)
            {
                // One NaN would make the sum NaN for good, so samples that are not finite are
                // counted apart and left out of peak, sum and count.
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

    // With nothing counted the result is 0, which avoids a division by zero and prints as -inf
    // dBFS. Samples 0.5 and -0.5 sum to 0.5 over a count of 2, which gives an RMS of 0.5.
    float rms() const { return count > 0 ? (float) std::sqrt (sumSquares / (double) count) : 0.0f; }

    juce::String describe() const
    {
        // Without this case a signal made up of NaNs would be described as silent, since its peak
        // and RMS stay 0. An empty signal does fall through and reads as -inf.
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
    // Whether to draw is decided once, from the process's standard error and not from the stream
    // passed in.
    explicit Progress (std::ostream& stream) : err (stream), enabled (::isatty (STDERR_FILENO) != 0) {}

    ~Progress()
    {
        // The bar is redrawn in place and has no line end, so one is added here before other text
        // follows. If no bar was drawn, no empty line appears.
        if (drawn)
            err << "\n";
    }

    void update (double fraction)
    {
        if (! enabled)
            return;

        const auto now = std::chrono::steady_clock::now();
        // The completed bar (fraction 1) passes the time limit, so that it does not stop at an
        // earlier figure.
        if (now - last < std::chrono::milliseconds (250) && fraction < 1.0)
            return;

        last = now;
        drawn = true;
        const int width = 40;
        // The limit keeps both repeat counts at 0 or above, since a negative one would become a
        // huge size_t. A fraction of 0.5 gives 20 marks and 20 dots.
        const int filled = juce::jlimit (0, width, (int) (fraction * width));
        // The carriage return moves back to the start of the line, so the new bar overwrites the
        // previous one. The flush is needed because no line end follows.
        err << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.') << "] "
            << (int) (fraction * 100.0) << "%" << std::flush;
    }

private:
    std::ostream& err;
    const bool enabled;
    bool drawn = false;
    // Starting at the time of construction means that a render done within 250 ms draws just its
    // completed bar.
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

juce::File userPresetFolder()
{
    juce::String folder;
    readSettings (nullptr, nullptr, &folder, nullptr, nullptr);
    return StateDocument::fileFromPath (folder);   // settings text that is no absolute path names no folder
}

/** The user's presets by "Folder/Name", sorted; hidden files and folders left out. */
juce::StringArray userPresetNames (const juce::File& folder)
{
    juce::StringArray names;
    // A folder that is unset or does not exist counts as having no presets, not as an error.
    if (! folder.isDirectory())
        return names;

    // The search goes down into subfolders, whose names become the "Folder/" part of the preset's
    // name.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true,
                                                   juce::String ("*") + presetFileExtension))
    {
        const auto relative = file.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
        // The search flag leaves out hidden files, but a visible file may still lie in a hidden
        // folder. The relative path shows that, as in "Vocal/.old/Soft.tvp", where "/." gives it
        // away.
        if (! relative.startsWithChar ('.') && ! relative.contains ("/."))
            names.add (relative.dropLastCharacters ((int) std::strlen (presetFileExtension)));
    }

    // Natural order compares numbers by value, so "Take 2" comes before "Take 10".
    names.sortNatural();
    return names;
}

// Accepts a file only when it parses and both its root tag and its product attribute match. On
// false, `error` holds the message and the preset has no document.
bool readPresetFile (const juce::File& file, LoadedPreset& preset, juce::String& error)
{
    juce::String why;
    preset.document = parseDocumentFile (file, &why);

    if (preset.document == nullptr)
    {
        error = "cannot use the preset " + file.getFullPathName() + ": " + why;
        return false;
    }
    const auto tag = preset.document->getTagName();
    const auto product = preset.document->getStringAttribute (PlugNameAtt);
    if (tag != savedParamsTag || product != plugNameValue)
    {
        error = file.getFullPathName() + " is not a tolWisp_Qor preset (a preset is a <" + juce::String (savedParamsTag)
                + "> element with " + PlugNameAtt + "=\"" + plugNameValue + "\"; this file has "
                + (tag != savedParamsTag ? "<" + tag + ">" : juce::String (PlugNameAtt) + "=\"" + product + "\"") + ")";
        // The parsed but foreign document is dropped, because callers take a non-null document to
        // mean that there is a preset to apply.
        preset.document.reset();
        return false;
    }

    // Set only after the checks have passed. runRender puts this path among the files the output
    // must not overwrite; for a built-in preset it stays empty.
    preset.file = file;
    return true;
}

/** The preset values (PARAM values and switched settings) that the plug-in's
    state does not hold, and how many values were compared. */
juce::StringArray valuesNotTaken (const juce::XmlElement& preset, const juce::XmlElement& state, int& compared)
{
    // Used by startSession, which sets the number of misses against `compared` to choose between a
    // warning and a failure.
    juce::StringArray missed;
    compared = 0;

    for (auto* param : preset.getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        auto* held = state.getChildByAttribute ("id", id);
        if (held == nullptr || ! param->hasAttribute ("value"))
            continue;   // not a parameter of this version

        ++compared;
        const double wanted = param->getDoubleAttribute ("value");
        const double got = held->getDoubleAttribute ("value");
        // Written as a negated "within tolerance" so that NaN, for which comparisons are false, is
        // reported. The tolerance is relative above 1 and absolute below: 0.1 for a wanted 1000,
        // 0.0001 for a wanted 0.3.
        if (! (std::abs (wanted - got) <= 1.0e-4 * juce::jmax (1.0, std::abs (wanted))))
            missed.add (id + " (preset " + param->getStringAttribute ("value") + ", plug-in "
                        + held->getStringAttribute ("value", "its default") + ")");
    }

    // These switches are attributes of the root element, not PARAM children, so the loop above
    // does not reach them. They are compared as booleans, which makes different spellings of the
    // same truth value equal.
    for (const char* flag : { AHE_ON_OFF_ID, SIDECHAIN_SET_ID, AUDITION_ID, INP_SLIDER_ID })
    {
        if (! preset.hasAttribute (flag))
            continue;
        ++compared;
        if (preset.getBoolAttribute (flag) != state.getBoolAttribute (flag))
            missed.add (juce::String (flag) + " (preset " + preset.getStringAttribute (flag) + ", plug-in "
                        + state.getStringAttribute (flag) + ")");
    }

    return missed;
}

struct ResolvedSetting
{
    // Position in the parameter list. It is taken from the catalogue and used on the hosted
    // plug-in and on the meter's processor, which must therefore list their parameters in the same
    // order.
    int index;
    // The value on the 0 to 1 scale of setValueNotifyingHost, already converted from the
    // parameter's own range.
    float normalised;
};

/** What --set asks for: parameter values, and the state attributes that the
    window settings set. */
struct ResolvedSettings
{
    // Kept in command-line order and applied in that order, so the last setting of a repeated
    // parameter holds.
    juce::Array<ResolvedSetting> parameters;
    // Written onto the root element of the state document, not set as parameters.
    juce::NamedValueSet stateAttributes;
};

/** The hosted plug-in, set up and prepared for a render. */
struct Session
{
    // The session owns the plug-in, which lives until the session ends, whichever way runRender
    // returns.
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioProcessor::BusesLayout layout;
    juce::MemoryBlock givenState;   // the plug-in's own state blob it was given; empty when none
    int latency = 0;
};

/** Loads and prepares the plug-in with the buses, state and settings of the
    render; returns an ExitCode, exitOk when the session is ready. */
int startSession (const RenderOptions& options, double sampleRate, int channels, int keyChannels,
                  const LoadedPreset& preset, const ResolvedSettings& settings, Session& session, std::ostream& err)
{
    const auto fail = [&err] (const juce::String& message, int code)
    {
        err << "tolwisp-render: " << message << "\n";
        return code;
    };
    const auto warn = [&err] (const juce::String& message) { err << "tolwisp-render: warning: " << message << "\n"; };

    juce::String error;
    // A reference, so the instance belongs to the caller's session from the moment it loads.
    auto& plugin = session.plugin;
    plugin = host::loadVst3 (options.plugin, sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        return fail (error + " (give the plug-in's bundle with --plugin BUNDLE.vst3)", exitFailed);

    // Another plug-in has other buses and parameters, which nothing below may index.
    if (plugin->getName() != JucePlugin_Name || plugin->getBusCount (true) < 2)
        return fail (options.plugin.getFullPathName() + " holds " + plugin->getName() + ", not " JucePlugin_Name,
                     exitFailed);

    // Bus layout: the main bus follows the input, the side chain the key file.
    const auto setOf = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    auto& layout = session.layout;
    // Buses not named below keep what the plug-in reports for them. The output copies the main
    // input, so a mono file is rendered in mono.
    layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (0) = setOf (channels);
    layout.outputBuses.getReference (0) = layout.inputBuses[0];
    layout.inputBuses.getReference (1) = keyChannels > 0 ? setOf (keyChannels) : juce::AudioChannelSet::disabled();

    // Buses are settled before the state is given and before prepareToPlay, which works on the
    // layout in force.
    if (! plugin->setBusesLayout (layout))
        return fail ("the plug-in refused the bus layout", exitFailed);

    // The preset arrives as a host state, as the preset bar would apply it; a side
    // chain given on the command line also switches the detector to it, and the
    // window settings of --set come last.
    if (preset.document != nullptr || keyChannels > 0 || ! settings.stateAttributes.isEmpty())
    {
        std::unique_ptr<juce::XmlElement> document;
        if (preset.document != nullptr)
        {
            // A copy, because the preset is const here and the attributes added below belong to
            // this render alone.
            document = std::make_unique<juce::XmlElement> (*preset.document);
        }
        else
        {
            // Without a preset, the plug-in's current state serves as the base, so that adding the
            // side-chain switch or a window setting leaves its other values as they are.
            const auto current = host::getPluginState (*plugin);
            document = juce::AudioProcessor::getXmlFromBinary (current.getData(), (int) current.getSize());
        }

        if (document != nullptr)
        {
            if (keyChannels > 0)
                document->setAttribute (SIDECHAIN_SET_ID, 1);
            // Coming after the side-chain switch, a --set of the same attribute overrides it.
            for (const auto& attribute : settings.stateAttributes)
                document->setAttribute (attribute.name, attribute.value.toString());
            // Kept in the session so that GainReductionMeter can load the identical bytes.
            juce::AudioProcessor::copyXmlToBinary (*document, session.givenState);
            host::setPluginState (*plugin, session.givenState);

            // Reading the state back is how the render learns what was accepted, since
            // setPluginState is not asked for a result.
            const auto held = host::getPluginState (*plugin);
            const auto heldDocument = juce::AudioProcessor::getXmlFromBinary (held.getData(), (int) held.getSize());
            int compared = 0;
            const auto missed = heldDocument != nullptr ? valuesNotTaken (*document, *heldDocument, compared)
                                                        : juce::StringArray ("its whole state");
            // Fails when the misses reach the number compared: 12 of 12 ends the render, 2 of 12
            // warns below. An unreadable state is 1 miss against 0 compared and fails too. Without
            // a preset there is just the warning.
            if (preset.document != nullptr && ! missed.isEmpty() && missed.size() >= compared)
                return fail ("the plug-in ignored the preset " + options.preset + " (it holds none of its values)",
                             exitFailed);
            if (! missed.isEmpty())
                warn ("the plug-in did not take these values of the state it was given: " + missed.joinIntoString (", "));
        }
    }

    // Read again here because the block above may have been skipped, and the two checks below need
    // the state actually in force.
    const auto held = host::getPluginState (*plugin);
    const auto state = juce::AudioProcessor::getXmlFromBinary (held.getData(), (int) held.getSize());
    const bool lookAheadOn = state != nullptr && state->getBoolAttribute (AHE_ON_OFF_ID);
    if (state != nullptr && state->getBoolAttribute (SIDECHAIN_SET_ID) && keyChannels == 0)
        warn ("the state listens to the external side chain, but no --sidechain KEY.wav was given: "
              "without a key the plug-in passes the audio through unprocessed");

    auto& hosted = plugin->getParameters();
    // These come after the state, which would otherwise replace them with its own values.
    for (const auto& s : settings.parameters)
        hosted[s.index]->setValueNotifyingHost (s.normalised);

    plugin->prepareToPlay (sampleRate, options.blockSize);

    // The plug-in reports its latency through restartComponent, which JUCE's host
    // applies on the message loop.
    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (50);
    // The first 50 ms are spent in any case. If look-ahead is on and no latency has arrived, up to
    // 20 further rounds follow, about a second, ending as soon as one is reported.
    for (int i = 0; i < 20 && lookAheadOn && plugin->getLatencySamples() == 0; ++i)
        messages->runDispatchLoopUntil (50);

    // This figure decides how much of the output is cut from the front, so it is read after the
    // waiting and then stays fixed for the render.
    session.latency = plugin->getLatencySamples();
    if (lookAheadOn && session.latency == 0)
        warn ("look-ahead is on but the plug-in reports no latency; the output may lag the input");
    return exitOk;
}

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
        // An empty blob means the hosted plug-in was left in its default state, and this processor
        // then keeps its own defaults as well.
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
        // Must be handed the input as the plug-in saw it, so the caller copies the block before
        // the plug-in overwrites it.
        processor.processBlock (block, midi);

        for (int ch = 0; ch < channels; ++ch)
        {
            // Bytes are compared, not values, so the smallest difference counts and equal NaN
            // patterns match. Once false, the result stays false and later comparisons are
            // skipped.
            agrees = agrees && std::memcmp (block.getReadPointer (ch), pluginOutput.getReadPointer (ch),
                                            sizeof (float) * (size_t) block.getNumSamples()) == 0;
            // The exchange reads the channel's lowest gain and resets the mailbox in one step, so
            // a reading is not carried into the next block. The smallest over channels and blocks
            // is kept: 0.8 followed by 0.5 leaves 0.5, about -6 dB.
            deepest = juce::jmin (deepest, processor.meters.meterGainMins[ch].exchange (MeterMailboxes::gainReset));
        }
    }

    /** From here on the meter counts (after the start-up). */
    void restart() { deepest = 1.0f; }

    /** The deepest gain the meter showed, 1 or below. */
    float deepestGain() const { return deepest; }
    // Covers the start-up blocks too, because restart() clears the gain but not this flag.
    bool agreesWithPlugin() const { return agrees; }

    /** The mix the meter shows its gain with, in percent. */
    float dryWetPercent() const { return processor.getParameterValue (DRYWET_ID); }

private:
    TolWispAudioProcessor processor;
    juce::MidiBuffer midi;
    // A gain of 1 means no reduction, so a render that is never compressed ends up at 0 dB.
    float deepest = 1.0f;
    bool agrees = true;
};

juce::String listPresetsText()
{
    const auto folder = userPresetFolder();
    const auto user = userPresetNames (folder);
    juce::String text;

    text << "user presets in " << folder.getFullPathName() << " (looked up first by name):\n";
    for (const auto& name : user)
        text << "  " << name << "\n";
    // The line keeps an empty list from looking like output cut short.
    if (user.isEmpty())
        text << "  (none)\n";

    text << "built-in presets (used when the user's folder has none of that name):\n";
    for (const auto& name : factoryPresetNames())
        text << "  " << name << "\n";
    return text;
}
} // namespace

//==============================================================================
juce::String usageText()
{
    ParameterCatalogue catalogue;   // for the parameters, their texts and ranges
    // One entry for each ranged parameter, in catalogue order. The --info branch of runRender
    // builds its values by the same loop, since describeSettings takes either array.
    juce::Array<float> defaults;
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
           "NAME is a preset such as \"Vocal/Clean press\", from the user's preset folder first, then the\n"
           "built-in set (--list-presets lists both).\n"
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

// Returns an empty string on success and the message otherwise. Paths of options are resolved
// against the working directory at once, while input and output stay as typed so that "-" can be
// told apart later.
juce::String parseArguments (const juce::StringArray& args, RenderOptions& options)
{
    // The default comes first, so that --plugin can replace it.
    options.plugin = host::installedBundle();
    juce::StringArray files;
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Takes the next argument as it stands, even if it looks like an option, and moves the
        // loop past it. False means that the command line ended.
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
            // Standard input is reserved for IN.wav.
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
            // Noted apart from the rate itself, because runRender refuses a file at another rate
            // only when the rate was asked for, not when it is just the default.
            options.rateGiven = true;
        }
        else if (arg == "--block")
        {
            // Read as a double so that 512.5 can be refused and not silently cut to 512. After the
            // checks the cast to int is exact.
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
            // Split at the first "=", so a value may contain further ones: "a=b=c" is the name "a"
            // with the value "b=c". Repeated --set options add up, whereas other options keep
            // their last value.
            options.settings.add ({ value.upToFirstOccurrenceOf ("=", false, false),
                                    value.fromFirstOccurrenceOf ("=", false, false) });
        }
        else if (arg.startsWith ("-") && arg.length() > 1)
            return "unknown option " + arg;
        else
            files.add (arg);
    }

    // These modes write no audio, so the checks of file names below do not apply, and names that
    // were given are ignored.
    if (options.showHelp || options.infoOnly || options.listPresets)
        return {};

    if (files.isEmpty())
        return "missing OUT.wav";
    if (files.size() > 2)
        return "too many files: " + files.joinIntoString (" ");
    // An empty name, as an unset shell variable in quotes would give, is refused here. For the
    // input it would otherwise be taken as "no input" and start the generated signal.
    if (files[files.size() - 1].isEmpty() || (files.size() == 2 && files[0].isEmpty()))
        return "empty file name";

    // One name is the output of the generated signal; a file of that name is far
    // more likely meant as the input.
    struct stat existing {};
    // lstat looks at the name itself and does not follow a link, so a link whose target is missing
    // also counts as existing. "-" is exempt, as it means standard output.
    if (files.size() == 1 && files[0] != "-" && ::lstat (cwd.getChildFile (files[0]).getFullPathName().toRawUTF8(), &existing) == 0)
        return files[0] + " exists; one file name is where the generated demo signal goes, so nothing was written. "
               "To render the file, give it and an output: tolwisp-render " + files[0] + " OUT.wav; for the demo "
               "signal, give a new name";

    // The last name is the output; with two names the first is the input. An input left empty is
    // what selects the generated signal in runRender.
    options.output = files[files.size() - 1];
    if (files.size() == 2)
        options.input = files[0];

    return {};
}

juce::AudioBuffer<float> generateTestSignal (double sampleRate, double seconds)
{
    const int length = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, length);
    // The fixed seed gives the same noise on each run, so renders of the test signal can be
    // compared.
    juce::Random noise (1234);
    const double twoPi = juce::MathConstants<double>::twoPi;

    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        const double beat = std::fmod (t, 0.5);                  // a hit every half second
        // The pitch term starts high and falls quickly, while the first factor fades the hit out.
        // At beat 0 the sine is 0, so a hit starts without a jump.
        const double kick = std::exp (-beat * 25.0) * std::sin (twoPi * (50.0 + 80.0 * std::exp (-beat * 40.0)) * beat);
        // The shift puts the bursts at 0.75 s, 1.75 s and so on, halfway between two kicks.
        const double snareTime = std::fmod (t + 0.25, 1.0);      // off-beat noise burst
        // nextDouble gives 0 to 1, which is stretched to -1 to 1. It is drawn for each sample,
        // including those where the burst has faded out.
        const double snare = std::exp (-snareTime * 30.0) * (noise.nextDouble() * 2.0 - 1.0);
        const double tone = 0.12 * std::sin (twoPi * 220.0 * t) + 0.06 * std::sin (twoPi * 330.0 * t);

        // The channels get different shares of burst and tone, so the signal is true stereo and
        // not mono twice. The sum may briefly pass 1, which float samples can hold.
        const double left = 0.8 * kick + 0.35 * snare + tone;
        const double right = 0.8 * kick + 0.3 * snare + tone * 0.9;
        buffer.setSample (0, i, (float) left);
        buffer.setSample (1, i, (float) right);
    }

    return buffer;
}

// The names have the form that loadPreset matches against, so a listed name can be passed to
// --preset as printed.
juce::StringArray factoryPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets)
        names.add (presetDisplayName (preset));
    return names;
}

// The extension decides first: a name that ends in it is read as a file and is not searched for
// among the presets. Otherwise the user's folder comes before the built-in set.
bool loadPreset (const juce::String& nameOrFile, LoadedPreset& preset, juce::String& error)
{
    if (nameOrFile.endsWithIgnoreCase (presetFileExtension))
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrFile);
        // Set before the file is read; the summary prints it after the preset's name.
        preset.origin = "file " + file.getFullPathName();
        return readPresetFile (file, preset, error);
    }

    // Listed names use slashes, so a name typed with backslashes is brought into that form first.
    const auto wanted = nameOrFile.replaceCharacter ('\\', '/');
    const auto folder = userPresetFolder();

    for (const auto& name : userPresetNames (folder))
        if (name.equalsIgnoreCase (wanted))
        {
            // Built from the name as it is on disk and not as typed, since the match ignores case
            // but the file system may not.
            const auto file = folder.getChildFile (name + presetFileExtension);
            preset.origin = "user preset " + file.getFullPathName();
            // The search ends here even if the file cannot be used. A broken user preset is thus
            // reported and not quietly replaced by the built-in one of the same name.
            return readPresetFile (file, preset, error);
        }

    for (const auto& factory : factoryPresets)
        if (presetDisplayName (factory).equalsIgnoreCase (wanted))
        {
            // Parsed from text inside the program, so preset.file stays empty and there is no file
            // to protect from the output.
            preset.document = parseDocument (factory.text());
            preset.origin = "built-in preset";
            return preset.document != nullptr;
        }

    auto known = userPresetNames (folder);
    known.addArray (factoryPresetNames());
    // A user preset that shadows a built-in one would show up twice; the comparison ignores case,
    // as the lookup does.
    known.removeDuplicates (true);
    error = "unknown preset \"" + nameOrFile + "\"; known presets (user's and built-in):\n  " + known.joinIntoString ("\n  ");
    return false;
}

//==============================================================================
int runRender (const RenderOptions& options, std::ostream& stdOut, std::ostream& err)
{
    juce::String error;
    const auto fail = [&err] (const juce::String& message, int code)
    {
        err << "tolwisp-render: " << message << "\n";
        return code;
    };
    const auto warn = [&err] (const juce::String& message) { err << "tolwisp-render: warning: " << message << "\n"; };

    if (options.listPresets)
    {
        stdOut << listPresetsText();
        return exitOk;
    }

    // Everything that can be refused is checked before the plug-in loads, and
    // nothing is written before then.
    LoadedPreset preset;
    // Without --preset the document stays null, and startSession then leaves the plug-in in its
    // default state unless a side chain or window setting needs one.
    if (options.preset.isNotEmpty() && ! loadPreset (options.preset, preset, error))
        return fail (error, exitUsage);

    ParameterCatalogue catalogue;   // for parameter ranges, names and texts
    ResolvedSettings settings;
    for (const auto& setting : options.settings)
    {
        // Window settings are tried before parameters. They end up as attributes of the state
        // document, so they need no index or conversion.
        if (isWindowSetting (setting.name))
        {
            if (! readWindowSetting (setting.name, setting.value, settings.stateAttributes, error))
                return fail (error, exitUsage);
            continue;
        }

        auto* p = findParameter (catalogue, setting.name);
        if (p == nullptr)
        {
            const auto closest = closestSettingName (catalogue, setting.name);
            return fail ("unknown parameter \"" + setting.name + "\"; "
                             + (closest.isNotEmpty() ? "did you mean " + closest + "?"
                                                     : "known: " + settingNames (catalogue).joinIntoString (", ")
                                                           + " (--help lists their identifiers and captions)"),
                         exitUsage);
        }

        float value = 0.0f;
        if (! readValue (*p, setting.value, value, error))
            return fail (error, exitUsage);
        // Stored normalised, because the hosted plug-in's parameters are set on the 0 to 1 scale.
        // The catalogue supplies the range for the conversion.
        settings.parameters.add ({ p->getParameterIndex(), p->convertTo0to1 (value) });
    }

    if (options.infoOnly)
    {
        // No audio is involved, so the plug-in is prepared as stereo without a key, at the default
        // rate or that of --rate.
        Session session;
        if (const int code = startSession (options, options.sampleRate, 2, 0, preset, settings, session, err); code != exitOk)
            return code;

        stdOut << "loaded " << options.plugin.getFullPathName() << "\n";
        for (const auto& line : host::describe (*session.plugin))
            stdOut << line << "\n";
        stdOut << "latency: " << session.latency << " samples at " << options.sampleRate << " Hz\n";

        juce::Array<float> values;
        const auto& hosted = session.plugin->getParameters();
        // The hosted parameters give their values from 0 to 1; the catalogue's ranges turn them
        // into real units. The values thus show what the plug-in holds after preset and --set, not
        // what was asked for.
        for (auto* p : catalogue.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values.add (ranged->convertFrom0to1 (hosted[ranged->getParameterIndex()]->getValue()));
        const auto held = host::getPluginState (*session.plugin);
        const auto state = juce::AudioProcessor::getXmlFromBinary (held.getData(), (int) held.getSize());
        stdOut << "settings (" << (options.preset.isNotEmpty() ? "preset " + options.preset : juce::String ("default state"))
               << (options.settings.isEmpty() ? "" : " with --set") << "):\n"
               << describeSettings (catalogue, values, state.get()).joinIntoString ("\n") << "\n";
        return exitOk;
    }

    // The output must not reach any file this render reads.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const bool generated = options.input.isEmpty();
    const bool toStandardOutput = options.output == "-";
    // When the audio goes to standard output, the summary moves to standard error, since text
    // among the samples would spoil the WAV stream.
    auto& out = toStandardOutput ? err : stdOut;
    // Checked twice: here, before anything is loaded, and again in commit, as files may have
    // changed while the render ran.
    juce::Array<ReadFile> reads;
    // Standard input has no path, so its descriptor is listed in place of one; it may be
    // redirected from the very file the output names.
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
        // Four seconds, which is 192000 samples at 48000 Hz.
        generatedSignal = generateTestSignal (sampleRate, 4.0);
        length = generatedSignal.getNumSamples();
    }
    else
    {
        if (! input.open (options.input, error))
            return fail (error, exitInputFile);
        for (const auto& warning : input.warnings)
            warn (warning);
        // There is no resampling, so a --rate that contradicts the file is refused, not ignored.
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
        // The key is read at the same positions as the input, so a different rate would let the
        // two drift apart.
        if (key.sampleRate != sampleRate)
            return fail ("the side chain is at " + juce::String (key.sampleRate) + " Hz, the input at "
                         + juce::String (sampleRate) + " Hz", exitUsage);
        // A shorter key is allowed, and the user is told. The times are in seconds of the shared
        // rate.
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
    // Built after startSession, because it needs the layout and the state blob left in the
    // session.
    GainReductionMeter meter (session, settings, sampleRate, options.blockSize);

    WavOutput output;
    // Opened only once the plug-in is loaded and prepared, so the failures before this point leave
    // the output as it was.
    if (! output.open (target, channels, sampleRate, error))
        return fail (error, exitOutputFile);

    const int blockSize = options.blockSize;
    // processBlock works in place, so the buffer needs room for whichever side has more channels.
    // Stereo input with a mono key makes 3 inputs against 2 outputs, hence 3 channels.
    const int busChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (busChannels, blockSize), meterBlock (busChannels, blockSize);
    juce::MidiBuffer midi;
    std::chrono::steady_clock::duration pluginTime {};

    // One block through the plug-in, and through the meter beside it.
    const auto process = [&]
    {
        // Copied first, because the plug-in replaces the block with its output and the meter needs
        // the same input.
        meterBlock.makeCopyOf (block, true);
        const auto started = std::chrono::steady_clock::now();
        plugin.processBlock (block, midi);
        // Only the plug-in's call is timed; the meter's run, file access and the progress bar do
        // not count towards the speed.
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
        // Cleared on each round, since the previous one left the plug-in's output in the block.
        block.clear();
        process();
    }
    // Gain and time gathered on the silent blocks are dropped, so that both describe the music
    // alone.
    meter.restart();
    pluginTime = {};

    // Render, with the latency flushed through so that OUT.wav lines up with IN.wav.
    const juce::int64 total = length + latency;
    Levels levelsIn, levelsOut;

    {
        // Lives in a scope of its own, so that its line end is written before the summary or an
        // error message.
        Progress progress (err);

        for (juce::int64 pos = 0; pos < total; pos += blockSize)
        {
            const int n = (int) juce::jmin ((juce::int64) blockSize, total - pos);
            // The last block is usually shorter. The final argument reuses the memory already
            // allocated, so shrinking costs nothing; the clear that follows removes the old
            // output.
            block.setSize (busChannels, n, false, false, true);
            block.clear();

            // How much of this block is still input. With a length of 1000 and blocks of 512, the
            // block at 512 has 488 such samples and one at 1024 has none; the rest is silence that
            // pushes out the delayed tail.
            const int inputCount = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, length - pos);
            if (generated)
            {
                // The test of inputCount matters past the end, where pos is no longer a valid
                // position in the generated signal.
                for (int ch = 0; ch < channels && inputCount > 0; ++ch)
                    block.copyFrom (ch, 0, generatedSignal, ch, (int) pos, inputCount);
            }
            else
            {
                input.read (block, 0, pos, n);
            }

            // The side chain's channels follow those of the main input in the buffer, so its first
            // channel is number `channels`.
            if (key.channels > 0)
                key.read (block, channels, pos, n);

            // Must come before process(), which overwrites the input. The silence after the end is
            // left out, as it would lower the RMS.
            levelsIn.add (block, channels, 0, inputCount);
            process();

            // Output at pos belongs to input at pos - latency. With length 1000, latency 240 and
            // blocks of 512, the first block skips 240 and writes 272, the second writes 512, and
            // the last, 216 long, writes 216. That makes 1000 samples, the same as the input.
            const juce::int64 aligned = pos - latency;
            const int skip = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, -aligned);
            const int count = (int) juce::jlimit ((juce::int64) 0, (juce::int64) (n - skip), length - (aligned + skip));

            if (count > 0)
            {
                // In mono both pointers lead to channel 0, so no channel that may not exist, or
                // that holds the key, is passed on.
                const float* data[2] = { block.getReadPointer (0, skip), block.getReadPointer (juce::jmin (1, channels - 1), skip) };
                // A failed write ends the loop early; whether the render succeeds is then decided
                // by commit below.
                if (! output.write (data, count))
                    break;
                levelsOut.add (block, channels, skip, count);
            }

            progress.update ((double) (pos + n) / (double) total);
        }
    }

    const double seconds = std::chrono::duration<double> (pluginTime).count();
    plugin.releaseResources();

    // The summary is printed only after this succeeds, so its "wrote" line does not announce an
    // output that failed.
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

    // The meter belongs to a second processor, so its reading stands for the plug-in's only while
    // the two outputs were identical in every block.
    if (meter.agreesWithPlugin())
    {
        const float dryWet = meter.dryWetPercent();
        // The gain is at most 1, so the figure is 0.0 or negative: a lowest gain of 0.5 prints as
        // -6.0 dB.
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

    // If a side is silent its level is minus infinity, and the difference becomes infinite or NaN.
    // The test below catches both before they are printed as numbers.
    const float rmsChange = levelDb (levelsOut.rms()) - levelDb (levelsIn.rms());
    const float peakChange = levelDb (levelsOut.peak) - levelDb (levelsIn.peak);
    if (std::isfinite (rmsChange) && std::isfinite (peakChange))
        out << "level change: " << signedDb (rmsChange) << " dB RMS, " << signedDb (peakChange)
            << " dB peak (output minus input, with the output, mix and master gains)\n";
    else
        out << "level change: not measured (a side is silent or has no finite samples)\n";

    out << "latency:   " << latency << " samples (" << juce::String (1000.0 * latency / sampleRate, 1)
        << " ms), compensated in the output file\n";
    // The test guards against a division by zero when no time was measured, as for an empty input.
    // Four seconds rendered in 0.1 s print as 40.0.
    out << "speed:     " << juce::String (seconds > 0.0 ? audioSeconds / seconds : 0.0, 1) << " x real time, block "
        << blockSize << "\n";
    out << "wrote:     " << (toStandardOutput ? juce::String ("standard output") : target.getFullPathName()) << "\n";

    // Just a warning, with the exit code still 0, because float samples can go beyond full scale.
    // A peak of exactly 1 does not trigger it.
    if (levelsOut.peak > 1.0f)
        warn ("the output peaks at " + formatDb (levelDb (levelsOut.peak)) + ", above full scale: the float "
              "file keeps the overs, but a fixed-point copy made from it clips them (lower Output or Master)");
    if (levelsIn.nonFinite > 0 || levelsOut.nonFinite > 0)
        warn (juce::String (levelsIn.nonFinite) + " input and " + juce::String (levelsOut.nonFinite)
              + " output samples are NaN or infinite");
    return exitOk;
}
} // namespace tolwisp::render
