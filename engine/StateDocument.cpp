// The SavedParams document: its root attributes in one table, read and written
// for every form, with the guards that untrusted documents need.

#include "StateDocument.h"

#include "TolWispAudioProcessor.h"
#include "XmlFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tolwisp
{
namespace
{
    using Processor = TolWispAudioProcessor;

    constexpr int host = StateDocument::hostState;
    constexpr int preset = StateDocument::presetFile;
    constexpr int startup = StateDocument::defaultPreset;
    constexpr int everyForm = host | preset | startup;

    /** How an attribute's text is written and read. */
    enum class Kind
    {
        integer,       // the framework's integer text
        decimal,       // a float widened to double; text beyond the float range reads as 0
        flag,          // "1" or "0", read by the framework's bool rule
        switchFlag,    // a flag that the default preset reads as a number, any non-zero one on
        path           // a full path, read by StateDocument::fileFromPath
    };

    struct Attribute
    {
        const char* name;
        Kind kind;
        int writtenIn;   // forms
        int readBy;      // forms
        juce::var (*get) (const Processor&);
        void (*set) (Processor&, const juce::var&);
    };

    using V = const juce::var&;

    // Every root attribute after the product name, in the order in which each form
    // writes and reads them.
    const Attribute attributes[] = {
        { zoomID, Kind::integer, host | preset, host | startup,
          [] (const Processor& p) -> juce::var { return p.zoomID.load(); },
          [] (Processor& p, V v) { p.zoomID = (int) v; } },
        { fZoomID, Kind::decimal, host | preset, everyForm,
          [] (const Processor& p) -> juce::var { return (double) p.editorControlLinks.fZoom.value; },
          [] (Processor& p, V v) { p.setMeterZoom ((float) v); } },
        { zoomOffset, Kind::decimal, preset, 0,
          [] (const Processor& p) -> juce::var { return (double) p.graphOffsetDb; }, nullptr },
        { catchThresh, Kind::flag, host | preset, host,
          [] (const Processor& p) -> juce::var { return p.catchThresh.load(); },
          [] (Processor& p, V v) { p.catchThresh = (bool) v; } },
        { inpMonitorForSC, Kind::flag, host | preset, host | startup,
          [] (const Processor& p) -> juce::var { return p.inputMonitorShowsKeyCopy.load(); },
          [] (Processor& p, V v) { p.setInputMonitorShowsKey ((bool) v); } },
        { INP_SLIDER_ID, Kind::flag, host | preset, everyForm,
          [] (const Processor& p) -> juce::var { return p.editorControlLinks.inputSlider.value.load(); },
          [] (Processor& p, V v) { p.editorControlLinks.inputSlider.value = (bool) v; } },
        { AHE_ON_OFF_ID, Kind::flag, host | preset, everyForm,
          [] (const Processor& p) -> juce::var { return p.editorControlLinks.lookAheadOn.value.load(); },
          [] (Processor& p, V v) { p.editorControlLinks.lookAheadOn.value = (bool) v; } },
        // A negative time reads as 0; one longer than the line is limited where it becomes samples.
        { AHE_ID, Kind::decimal, host | preset, everyForm,
          [] (const Processor& p) -> juce::var { return (double) p.editorControlLinks.lookAheadTime.value; },
          [] (Processor& p, V v) { p.editorControlLinks.lookAheadTime.value = juce::jmax (0.0f, (float) v); } },
        { SIDECHAIN_SET_ID, Kind::switchFlag, host | preset, everyForm,
          [] (const Processor& p) -> juce::var { return p.editorControlLinks.sideChainSet.value.load(); },
          [] (Processor& p, V v) { p.editorControlLinks.sideChainSet.value = (bool) v; } },
        { AUDITION_ID, Kind::switchFlag, host | preset, everyForm,
          [] (const Processor& p) -> juce::var { return p.editorControlLinks.audition.value.load(); },
          [] (Processor& p, V v) { p.editorControlLinks.audition.value = (bool) v; } },
        { IS_ALL_PRESET_VALUES_ID, Kind::flag, host, host,
          [] (const Processor& p) -> juce::var { return p.presetSelection.allPresetValues.load(); },
          [] (Processor& p, V v) { p.presetSelection.allPresetValues.exchange ((bool) v); } },
        { INDEX_OF_CHOOSEN_PRESET_ID, Kind::integer, host, host,
          [] (const Processor& p) -> juce::var { return p.presetSelection.chosenPresetId.load(); },
          [] (Processor& p, V v) { p.presetSelection.chosenPresetId.exchange ((int) v); } },
        { IsPresetOutOfChooser, Kind::flag, host, host,
          [] (const Processor& p) -> juce::var { return p.presetSelection.presetOutOfChooser.load(); },
          [] (Processor& p, V v) { p.presetSelection.presetOutOfChooser = (bool) v; } },
        { PresetFile, Kind::path, host, host,
          [] (const Processor& p) -> juce::var { return p.presetSelection.getPresetFile().getFullPathName(); },
          [] (Processor& p, V v) { p.presetSelection.setPresetFile (StateDocument::fileFromPath (v.toString())); } },
    };

    void write (const Attribute& attribute, const Processor& processor, juce::XmlElement& document)
    {
        const auto* name = attribute.name;
        const auto value = attribute.get (processor);

        switch (attribute.kind)
        {
            case Kind::integer:     document.setAttribute (name, (int) value); break;
            case Kind::decimal:     document.setAttribute (name, (double) value); break;
            case Kind::flag:
            case Kind::switchFlag:  document.setAttribute (name, (bool) value ? 1 : 0); break;
            case Kind::path:        document.setAttribute (name, value.toString()); break;
        }
    }

    float readFloatAttribute (const juce::XmlElement& document, const char* name)
    {
        const double value = readFiniteDoubleAttribute (document, name);
        return std::abs (value) <= (double) std::numeric_limits<float>::max() ? (float) value : 0.0f;
    }

    juce::var read (const Attribute& attribute, const juce::XmlElement& document, int form)
    {
        const auto* name = attribute.name;

        switch (attribute.kind)
        {
            case Kind::integer:    return readIntAttribute (document, name);
            case Kind::decimal:    return (double) readFloatAttribute (document, name);
            case Kind::switchFlag: if (form == startup) return readFiniteDoubleAttribute (document, name) != 0.0; [[fallthrough]];
            case Kind::flag:       return document.getBoolAttribute (name);
            case Kind::path:       return document.getStringAttribute (name);
        }

        return {};
    }

    /** A PARAM value that reads as NaN would slip through the framework's
        clamping into the DSP; without its value the parameter takes its default. */
    void dropUnreadableParameterValues (juce::XmlElement& document)
    {
        for (auto* child : document.getChildIterator())
            if (child->hasAttribute ("value") && std::isnan (child->getDoubleAttribute ("value")))
                child->removeAttribute ("value");
    }

    bool isTableAttribute (const juce::Identifier& name)
    {
        return name == juce::StringRef (PlugNameAtt)
            || std::any_of (std::begin (attributes), std::end (attributes),
                            [&name] (const Attribute& a) { return name == juce::StringRef (a.name); });
    }

    bool isParameterAttribute (const juce::Identifier& name)
    {
        return name == juce::StringRef ("id") || name == juce::StringRef ("value");
    }

    /** Attributes and children of a loaded document that the state does not use
        travel along with it, so that a later version's additions survive a save
        here, but only this many in each place: the tree looks each property up
        by a linear search, and writing back thousands would take minutes. */
    constexpr int maxOtherEntries = 32;

    /** The element as a tree of the type: the attributes `known` accepts, then at
        most maxOtherEntries others, in the document's order. A repeated attribute
        counts once, with its first value, as every reader takes it. */
    juce::ValueTree withBoundedAttributes (const juce::XmlElement& element, const juce::Identifier& type,
                                           bool (*known) (const juce::Identifier&))
    {
        juce::ValueTree tree (type);
        juce::NamedValueSet loaded;
        loaded.setFromXmlAttributes (element);
        int others = 0;

        for (const auto& attribute : loaded)
            if (! tree.hasProperty (attribute.name) && (known (attribute.name) || others++ < maxOtherEntries))
                tree.setProperty (attribute.name, attribute.value, nullptr);

        return tree;
    }

    /** The state tree of a document, under the tree's own type whatever the
        document's root tag, so that later host states still pass the tag check:
        the root's table attributes, the first child of each parameter (the one
        the parameter takes its value from) with its id and value, and at most
        maxOtherEntries other attributes and children, each child with at most
        that many other attributes and none of its own children. */
    juce::ValueTree stateTreeFromDocument (TolWispAudioProcessor& processor, const juce::XmlElement& document)
    {
        auto tree = withBoundedAttributes (document, savedParamsTag, isTableAttribute);
        juce::StringArray parameters;
        int others = 0;

        for (const auto* child : document.getChildIterator())
        {
            if (child->isTextElement())
                continue;

            const auto id = child->getStringAttribute ("id");
            const bool parameter = processor.parameters.getParameter (id) != nullptr && ! parameters.contains (id);

            if (parameter)
                parameters.add (id);

            if (parameter || others++ < maxOtherEntries)
                tree.appendChild (withBoundedAttributes (*child, child->getTagName(), isParameterAttribute), nullptr);
        }

        return tree;
    }

    constexpr int maxStateTextBytes = 16 * 1024 * 1024;
}

std::unique_ptr<juce::XmlElement> StateDocument::create (TolWispAudioProcessor& processor, Form form)
{
    auto document = processor.parameters.copyState().createXml();

    if (document == nullptr)
        return document;

    // The product name first, then the table, in the document's order.
    document->setAttribute (PlugNameAtt, plugNameValue);

    for (const auto& attribute : attributes)
        if ((attribute.writtenIn & form) != 0)
            write (attribute, processor, *document);

    return document;
}

bool StateDocument::apply (TolWispAudioProcessor& processor, juce::XmlElement& document, Form form)
{
    if (! isOfThisProduct (document))
        return false;

    for (const auto& attribute : attributes)
        if ((attribute.readBy & form) != 0)
            attribute.set (processor, read (attribute, document, form));

    // A host state of another tag gives its settings but not its parameter values.
    if (form == hostState && ! isWholeState (document))
        return true;

    dropUnreadableParameterValues (document);
    processor.parameters.replaceState (stateTreeFromDocument (processor, document));
    return true;
}

bool StateDocument::isOfThisProduct (const juce::XmlElement& document)
{
    return document.getStringAttribute (PlugNameAtt) == plugNameValue;
}

bool StateDocument::isWholeState (const juce::XmlElement& document, juce::String* whyNot)
{
    const bool stateTag = document.getTagName() == savedParamsTag;

    if (stateTag && isOfThisProduct (document))
        return true;

    const auto product = [] (const juce::String& value) { return juce::String (PlugNameAtt) + "=\"" + value + "\""; };

    if (whyNot != nullptr)
        *whyNot = "a <" + juce::String (savedParamsTag) + "> element with " + product (plugNameValue) + "; this file has "
                  + (stateTag ? product (document.getStringAttribute (PlugNameAtt)) : "<" + document.getTagName() + ">");
    return false;
}

std::unique_ptr<juce::XmlElement> StateDocument::fromHostBlob (const void* data, int sizeInBytes)
{
    static constexpr char magic[] = { 'V', 'C', '2', '!' };

    if (data == nullptr || sizeInBytes <= 8 || std::memcmp (data, magic, sizeof (magic)) != 0)
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    const int textBytes = juce::jmin ((int) length, sizeInBytes - 8, maxStateTextBytes);

    return parseDocument (textFromUntrustedUtf8 (bytes + 8, (size_t) textBytes));
}

juce::File StateDocument::fileFromPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace tolwisp
