// Loading a VST3 bundle and reaching the plug-in's own state through JUCE's VST3 host.

#include "HostedPlugin.h"

#include "StateDocument.h"

namespace tolwisp::host
{
// Finds a VST3 bundle on disk, creates its first plug-in, and moves the plug-in's own state blob
// in and out of the XML that the host wraps around it. setPluginState and getPluginState are the
// two directions of that wrapping, and getPluginDocument parses what getPluginState unwraps. No
// state is kept here between calls: the caller owns the instance from loadVst3 and passes it to
// the other functions by reference.
juce::File installedBundle()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3")
        .getChildFile ("tolWisp_Qor.vst3");
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle, double sampleRate,
                                                     int blockSize, juce::String& error)
{
    // Only a directory counts as a bundle, so a plain file at this path gets the same message as a
    // missing one.
    if (! bundle.isDirectory())
    {
        error = "no VST3 bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "the bundle " + bundle.getFullPathName() + " holds no loadable plug-in";
        return nullptr;
    }

    // If creation fails, JUCE writes the reason into error and the result is null, like the two
    // refusals above.
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}

void setPluginState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& ownState)
{
    juce::XmlElement hostState ("VST3PluginState");
    // getPluginState looks this element up by the same name, so the two must change together.
    hostState.createNewChildElement ("IComponent")->addTextElement (ownState.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (hostState, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

juce::MemoryBlock getPluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    // JUCE's VST3 host frames its own XML as the plug-in frames its state.
    const auto outer = StateDocument::fromHostBlob (hostState.getData(), (int) hostState.getSize());
    auto* component = outer != nullptr ? outer->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock inner;

    if (component == nullptr || ! inner.fromBase64Encoding (component->getAllSubText()))
        return {};

    // JUCE's VST3 wrapper stores the processor's blob first, then its own data.
    const auto* bytes = static_cast<const char*> (inner.getData());
    // Eight bytes are needed before the length can be read: four of marker, then four of length.
    if (inner.getSize() < 8 || std::memcmp (bytes, "VC2!", 4) != 0)
        return {};

    uint32_t length = 0;
    std::memcpy (&length, bytes + 4, 4);
    length = juce::ByteOrder::swapIfBigEndian (length);
    // The length counts only the XML text, so 9 adds the 8 header bytes and the closing zero byte:
    // a length of 100 keeps 109 bytes and drops what follows. jmin stops a length larger than the
    // data from reading past its end.
    return juce::MemoryBlock (bytes, juce::jmin ((size_t) length + 9, inner.getSize()));
}

std::unique_ptr<juce::XmlElement> getPluginDocument (juce::AudioPluginInstance& plugin)
{
    const auto ownState = getPluginState (plugin);
    return StateDocument::fromHostBlob (ownState.getData(), (int) ownState.getSize());
}

juce::StringArray describe (juce::AudioPluginInstance& plugin)
{
    juce::StringArray lines;
    const auto d = plugin.getPluginDescription();
    lines.add ("name: " + d.name);
    lines.add ("vendor: " + d.manufacturerName);
    lines.add ("version: " + d.version);
    lines.add ("category: " + d.category);

    // Inputs are listed before outputs, and each direction numbers its buses from 0.
    for (const bool isInput : { true, false })
    {
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
        {
            // A bus the host has not enabled has no channels yet: show the layout it gets when enabled.
            const auto* bus = plugin.getBus (isInput, i);
            lines.add (juce::String (isInput ? "input bus " : "output bus ") + juce::String (i) + ": \""
                       + bus->getName() + "\" "
                       + (bus->isEnabled() ? bus->getCurrentLayout().getDescription() + " (active)"
                                           : bus->getDefaultLayout().getDescription() + " (off until the host enables it)"));
        }
    }

    return lines;
}
} // namespace tolwisp::host
