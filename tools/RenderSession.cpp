// The hosted plug-in of a render: the --set values read, then the plug-in loaded
// with the render's buses, given its state, set and prepared, and its latency.

#include "RenderSession.h"
#include "HostedPlugin.h"
#include "ParameterText.h"

#include "TolWispConstants.h"

#include <cmath>

namespace tolwisp::render
{
namespace
{
/** The preset values (PARAM values and switched settings) that the plug-in's
    state does not hold, and how many values were compared. */
juce::StringArray valuesNotTaken (const juce::XmlElement& preset, const juce::XmlElement& state, int& compared)
{
    // The count goes out through `compared` beside the list of misses, so that startSession can
    // tell a preset refused outright (as many misses as comparisons) from one taken in part.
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
        // The test is negated so that a NaN on either side counts as a miss. The tolerance grows
        // with the value: a wanted 250 may be off by 0.025, while anything up to 1 in size may be
        // off by 0.0001.
        if (! (std::abs (wanted - got) <= 1.0e-4 * juce::jmax (1.0, std::abs (wanted))))
            missed.add (id + " (preset " + param->getStringAttribute ("value") + ", plug-in "
                        + held->getStringAttribute ("value", "its default") + ")");
    }

    // A switch the preset leaves out is not compared. One that the state leaves out reads as
    // false, so a preset that says 0 still matches it.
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
} // namespace

// Nothing is applied here: names and values are only checked and stored, so a bad --set is refused
// without a plug-in. On false, `settings` may already hold the entries read before the bad one.
bool resolveSettings (const juce::Array<ParameterSetting>& given, const juce::AudioProcessor& catalogue,
                      ResolvedSettings& settings, juce::String& error)
{
    for (const auto& setting : given)
    {
        if (isWindowSetting (setting.name))
        {
            if (! readWindowSetting (setting.name, setting.value, settings.stateAttributes, error))
                return false;
            continue;
        }

        auto* p = findParameter (catalogue, setting.name);
        if (p == nullptr)
        {
            // A near match is offered alone; the full list of names is printed when there is none.
            const auto closest = closestSettingName (catalogue, setting.name);
            error = "unknown parameter \"" + setting.name + "\"; "
                    + (closest.isNotEmpty() ? "did you mean " + closest + "?"
                                            : "known: " + settingNames (catalogue).joinIntoString (", ")
                                                  + " (--help lists their identifiers and captions)");
            return false;
        }

        float value = 0.0f;
        if (! readValue (*p, setting.value, value, error))
            return false;
        // The index comes from the catalogue but is used on the hosted plug-in's list, so both
        // must hold their parameters in the same order. The value is stored as the 0 to 1 number
        // that setValueNotifyingHost expects. A parameter given twice is added twice, and the
        // later one wins when they are applied in order.
        settings.parameters.add ({ p->getParameterIndex(), p->convertTo0to1 (value) });
    }

    return true;
}

// The order is fixed: load, identity check, buses, state, parameters, prepare, latency. On failure
// the session may already own a loaded plug-in, which goes away with the session.
int startSession (const RenderOptions& options, double sampleRate, int channels, int keyChannels,
                  const LoadedPreset& preset, const ResolvedSettings& settings, Session& session, std::ostream& err)
{
    const auto fail = [&err] (const juce::String& message, int code) { return reportFailure (err, message, code); };
    const auto warn = [&err] (const juce::String& message) { reportWarning (err, message); };

    juce::String error;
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
    // Starting from the plug-in's own layout keeps the number of buses and the setting of those
    // not changed below.
    layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (0) = setOf (channels);
    layout.outputBuses.getReference (0) = layout.inputBuses[0];
    layout.inputBuses.getReference (1) = keyChannels > 0 ? setOf (keyChannels) : juce::AudioChannelSet::disabled();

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
            // The caller's preset is const and the switches below are written into the document,
            // so a copy is edited.
            document = std::make_unique<juce::XmlElement> (*preset.document);
        }
        else
        {
            document = host::getPluginDocument (*plugin);
        }

        if (document != nullptr)
        {
            if (keyChannels > 0)
                document->setAttribute (SIDECHAIN_SET_ID, 1);
            for (const auto& attribute : settings.stateAttributes)
                document->setAttribute (attribute.name, attribute.value.toString());
            // The blob stays in the session, so that a second processor can be given exactly the
            // same state.
            juce::AudioProcessor::copyXmlToBinary (*document, session.givenState);
            host::setPluginState (*plugin, session.givenState);

            // The state is read back because setting it returns no verdict. An unreadable state
            // gives one miss against zero comparisons, which for a preset counts as ignored.
            const auto heldDocument = host::getPluginDocument (*plugin);
            int compared = 0;
            const auto missed = heldDocument != nullptr ? valuesNotTaken (*document, *heldDocument, compared)
                                                        : juce::StringArray ("its whole state");
            // With 30 values compared, 30 misses end the render, while 3 misses only lead to the
            // warning below.
            if (preset.document != nullptr && ! missed.isEmpty() && missed.size() >= compared)
                return fail ("the plug-in ignored the preset " + options.preset + " (it holds none of its values)",
                             exitFailed);
            if (! missed.isEmpty())
                warn ("the plug-in did not take these values of the state it was given: " + missed.joinIntoString (", "));
        }
    }

    const auto state = host::getPluginDocument (*plugin);
    const bool lookAheadOn = state != nullptr && state->getBoolAttribute (AHE_ON_OFF_ID);
    if (state != nullptr && state->getBoolAttribute (SIDECHAIN_SET_ID) && keyChannels == 0)
        warn ("the state listens to the external side chain, but no --sidechain KEY.wav was given: "
              "without a key the plug-in passes the audio through unprocessed");

    // Parameters follow the state, because a state set after them would overwrite the --set
    // values.
    auto& hosted = plugin->getParameters();
    for (const auto& s : settings.parameters)
        hosted[s.index]->setValueNotifyingHost (s.normalised);

    plugin->prepareToPlay (sampleRate, options.blockSize);

    // The plug-in reports its latency through restartComponent, which JUCE's host
    // applies on the message loop.
    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (50);
    // With look-ahead on and the latency still 0, this waits up to 20 more rounds of 50 ms, one
    // second in all. It stops at the first latency above 0, and is skipped when look-ahead is off.
    for (int i = 0; i < 20 && lookAheadOn && plugin->getLatencySamples() == 0; ++i)
        messages->runDispatchLoopUntil (50);

    session.latency = plugin->getLatencySamples();
    if (lookAheadOn && session.latency == 0)
        warn ("look-ahead is on but the plug-in reports no latency; the output may lag the input");
    return exitOk;
}
} // namespace tolwisp::render
