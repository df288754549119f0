// Finding parameters and window settings by name, showing and reading their
// values as the editor does.

#include "ParameterText.h"

#include "Palette.h"
#include "TolWispAudioProcessor.h"
#include "TolWispConstants.h"
#include "TypedValueEvaluator.h"
#include "ValueMaps.h"
#include "ValueText.h"

#include <cmath>
#include <vector>

namespace tolwisp::render
{
// Turns names and typed text into parameter values and window settings, and turns values back into
// text. findParameter and findWindowSetting resolve a name, then readValue or readWindowSetting
// reads the text, leaving its result untouched and filling error when it refuses. valueText,
// rangeText and describeSettings go the other way, and the refusal messages use the same range
// texts as the listing. Window settings are not parameters: they are attributes of the state,
// driven by the windowSettings table.
bool parseNumber (const juce::String& text, double& value)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return false;

    char* end = nullptr;
    value = std::strtod (utf8.c_str(), &end);
    // strtod stops at the first character it cannot use, so reaching the terminator means the
    // whole text was a number: "3.5" passes, while "3.5x" stops at the x and fails. isfinite
    // refuses "inf", "nan" and overflows such as "1e999". value may be overwritten even when the
    // result is false.
    return end != nullptr && *end == '\0' && std::isfinite (value);
}

// Handing itself to the value tree state registers the layout's parameters with this object, so
// they can be searched without building a TolWispAudioProcessor. The null means there is no undo
// manager.
ParameterCatalogue::ParameterCatalogue()
    : state (*this, nullptr, parametersStateId, TolWispAudioProcessor::createParameterLayout())
{
}

namespace
{
/** The captions the editor shows on the controls whose names differ from the
    parameters' (the others show the parameter's name in capitals). */
struct Caption
{
    const char* parameterId;
    const char* caption;
};
// Captions must be in capitals, because findParameter compares them as they stand with a name it
// has put in upper case.
constexpr Caption editorCaptions[] = {
    { INPUT_ID, "IN" }, { OUTPUT_ID, "OUT" }, { DIODE_ID, "STYLE" }, { FILTER_FREQ_ID, "SC LOW CUT" }, { DRYWET_ID, "MIX" },
};

/** The window's settings that the state holds beside the parameters: the switch
    each one sets, and whether a time comes with it. */
struct WindowSetting
{
    const char* name;
    const char* flag;
    bool timed = false;
};
// Entries without a third value are plain switches. The time of a timed entry is stored under
// AHE_ID, which the reading and listing code names directly rather than taking it from this table.
constexpr WindowSetting windowSettings[] = {
    { "Look ahead", AHE_ON_OFF_ID, true }, { "Side chain", SIDECHAIN_SET_ID }, { "Audition", AUDITION_ID },
};

// The longest look-ahead the editor's switch sets.
constexpr float longestLookAheadMs = 20.0f;

juce::String shortName (const juce::RangedAudioParameter& parameter)
{
    // Drops everything up to and including the first ". ", so "3. Mix" gives "Mix". A name without
    // that separator gives an empty string, so parameter names need such a prefix.
    return parameter.getName (64).fromFirstOccurrenceOf (". ", false, false);
}

juce::String captionOf (const juce::RangedAudioParameter& parameter)
{
    for (const auto& c : editorCaptions)
        if (parameter.getParameterID() == c.parameterId)
            return c.caption;
    return {};
}

// The result points into the constant table, so it stays valid and nobody frees it.
const WindowSetting* findWindowSetting (const juce::String& name)
{
    for (const auto& setting : windowSettings)
        if (name.trim().equalsIgnoreCase (setting.name))
            return &setting;
    return nullptr;
}

bool isSwitch (const juce::RangedAudioParameter& parameter)
{
    return dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr;
}

/** on, true or 1; off, false or 0 (an "@" before it is allowed, as for other values). */
bool readSwitch (const juce::String& text, bool& on)
{
    const auto word = text.trim().trimCharactersAtStart ("@").toLowerCase();
    on = word == "on" || word == "true" || word == "1";
    // An unknown word also leaves on false, so only the return value tells "off" from text that
    // was not understood.
    return on || word == "off" || word == "false" || word == "0";
}

juce::String lookAheadText (float ms)
{
    return lookAheadTextFromValue (timeToDisplayedPosition (ms, longestLookAheadMs));
}

juce::String lookAheadRange()
{
    return "off, or from " + lookAheadText (0.0f) + " to " + lookAheadText (longestLookAheadMs);
}

/** Edits needed to turn one text into the other (insertions, deletions, replacements). */
int editDistance (const juce::String& a, const juce::String& b)
{
    // One row of the distance table is enough: row[j] is the cost of turning the part of a read so
    // far into the first j characters of b. It starts at 0, 1, 2 and so on, since building j
    // characters from nothing takes j insertions.
    std::vector<int> row ((size_t) b.length() + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = (int) j;

    for (int i = 1; i <= a.length(); ++i)
    {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.length(); ++j)
        {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal. Two swapped letters cost 2: "mxi" against "mix" is two replacements.
            const int above = row[(size_t) j];
            row[(size_t) j] = juce::jmin (above + 1, row[(size_t) j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1));
            diagonal = above;
        }
    }
    return row.back();
}

/** "inf", "infinity" or the sign the ratio shows, with or without its " : 1 dB". */
bool meansInfinity (const juce::String& text)
{
    // The endings come off from the right, so "db" has to go before ":1": "INF : 1 dB" becomes
    // "inf:1db", then "inf:1", then "inf".
    auto t = text.toLowerCase().removeCharacters (" ");
    if (t.endsWith ("db"))
        t = t.dropLastCharacters (2);
    if (t.endsWith (":1"))
        t = t.dropLastCharacters (2);
    return t == "inf" || t == "infinity" || t == infinitySign;
}

juce::String rangeText (const juce::RangedAudioParameter& parameter)
{
    if (isSwitch (parameter))
        return "on or off";
    const auto& range = parameter.getNormalisableRange();
    return "from " + valueText (parameter, range.start) + " to " + valueText (parameter, range.end);
}
} // namespace

juce::RangedAudioParameter* findParameter (const juce::AudioProcessor& processor, const juce::String& name)
{
    // Everything is compared in capitals, so "mix" finds the parameter captioned MIX, and an ID
    // may be typed without its "_ID" ending. The first match in the processor's order wins, and
    // the processor keeps ownership of the parameter returned.
    const auto wanted = name.trim().toUpperCase();

    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            const auto id = ranged->getParameterID().toUpperCase();
            if (wanted == id || wanted + "_ID" == id || wanted == shortName (*ranged).toUpperCase()
                || wanted == ranged->getName (64).toUpperCase() || wanted == captionOf (*ranged))
                return ranged;
        }

    return nullptr;
}

bool isWindowSetting (const juce::String& name)
{
    return findWindowSetting (name) != nullptr;
}

bool readWindowSetting (const juce::String& name, const juce::String& typed, juce::NamedValueSet& attributes,
                        juce::String& error)
{
    // The name must be one that isWindowSetting accepts, since the entry found is used without a
    // further test in release builds.
    const auto* setting = findWindowSetting (name);
    jassert (setting != nullptr);
    const auto refuse = [&] (const juce::String& takes)
    {
        error = "bad value for " + juce::String (setting->name) + ": \"" + typed + "\" (" + takes + ")";
        return false;
    };

    bool on = false;
    if (! setting->timed)
    {
        if (! readSwitch (typed, on))
            return refuse ("use on or off");
        attributes.set (setting->flag, on ? 1 : 0);
        return true;
    }

    // Off, or a time that switches it on, read as the editor reads times.
    if (typed.trim().equalsIgnoreCase ("off"))
    {
        // Only the switch is written here, so a time already among the attributes stays as it was.
        attributes.set (setting->flag, 0);
        return true;
    }

    auto text = typed.trim();
    // evaluateTypedValue puts its result back into text, which is then read as a number. The range
    // test is written as a negated "inside", so a NaN is refused too. Zero is a valid time: "0"
    // switches the look-ahead on, and only "off" switches it off.
    if (! evaluateTypedValue (text, "ms") || ! (text.getDoubleValue() >= 0.0 && text.getDoubleValue() <= longestLookAheadMs))
        return refuse ("use " + lookAheadRange() + "; a time switches it on");

    attributes.set (setting->flag, 1);
    attributes.set (AHE_ID, text.getDoubleValue());
    return true;
}

juce::StringArray settingNames (const juce::AudioProcessor& processor)
{
    juce::StringArray names;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            names.add (shortName (*ranged));
    for (const auto& setting : windowSettings)
        names.add (setting.name);
    return names;
}

juce::String closestSettingName (const juce::AudioProcessor& processor, const juce::String& unknown)
{
    juce::StringArray candidates = settingNames (processor);
    // Captions are offered as well, because findParameter accepts them as names.
    for (const auto& c : editorCaptions)
        candidates.add (c.caption);

    const auto wanted = unknown.trim().toLowerCase();
    juce::String closest;
    int best = std::numeric_limits<int>::max();

    for (const auto& candidate : candidates)
    {
        // Near: a slip of a key or two, fewer for short names.
        const int distance = editDistance (wanted, candidate.toLowerCase());
        // A third of the candidate's length may differ, but at least one edit is allowed: 3 for
        // "Look ahead", 1 for "IN". On a tie the earlier candidate stays, so setting names win
        // over captions. If nothing is near enough, the result is empty.
        if (distance < best && distance <= juce::jmax (1, candidate.length() / 3))
        {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

juce::String valueText (const juce::RangedAudioParameter& parameter, float value)
{
    // value is in the parameter's own range, not 0 to 1; a switch counts as on from 0.5 upwards.
    if (isSwitch (parameter))
        return value >= 0.5f ? "on" : "off";
    if (const auto* pair = valueTextOfParameter (parameter.getParameterID()))
        return pair->fromValue ((double) value);

    // The MASTER knob shows its parameter's own text.
    return parameter.getText (parameter.convertTo0to1 (value), 32);
}

bool readValue (const juce::RangedAudioParameter& parameter, const juce::String& typed, float& value,
                juce::String& error)
{
    const auto text = typed.trim();
    const auto& range = parameter.getNormalisableRange();
    const auto refuse = [&] (const juce::String& why)
    {
        error = "bad value for " + shortName (parameter) + " (" + parameter.getParameterID() + "): \"" + typed + "\" " + why;
        return false;
    };

    if (isSwitch (parameter))
    {
        bool on = false;
        if (! readSwitch (text, on))
            return refuse ("(use on or off)");
        value = on ? 1.0f : 0.0f;
        return true;
    }

    float candidate = 0.0f;

    // The @ form skips the editor's reading and takes the number as it stands, but the range check
    // at the end still applies.
    if (text.startsWithChar ('@'))
    {
        double number = 0.0;
        if (! parseNumber (text.substring (1), number))
            return refuse ("(after @ comes a number in the parameter's own range, from " + juce::String (range.start)
                           + " to " + juce::String (range.end) + ")");
        candidate = (float) number;
    }
    else if (parameter.getParameterID() == RATIO_ID && meansInfinity (text))
    {
        ratioToSliderPosition (infiniteRatio, candidate);
    }
    else if (const auto* pair = valueTextOfParameter (parameter.getParameterID()))
    {
        // The editor's reading falls back to the control's current value when it
        // refuses a text; a text it accepts reads the same from either end.
        juce::Slider probe;
        // On a range of 0 to 10, a refused text gives back 0 from the first probe and 10 from the
        // second, and the difference reveals it. The interval of 0 keeps the slider from snapping
        // values to steps.
        probe.setRange (range.start, range.end, 0.0);
        probe.setValue (range.start, juce::dontSendNotification);
        const double fromStart = pair->toValue (probe, text);
        probe.setValue (range.end, juce::dontSendNotification);
        const double fromEnd = pair->toValue (probe, text);

        if (fromStart != fromEnd)
            return refuse ("(not a value the editor reads; " + rangeText (parameter) + ")");
        candidate = (float) fromStart;
    }
    else
    {
        auto evaluated = text;
        if (! evaluateTypedValue (evaluated, "dB"))
            return refuse ("(not a value the editor reads; " + rangeText (parameter) + ")");
        candidate = (float) evaluated.getDoubleValue();
    }

    // The range ends are floats; what was typed maps to them up to rounding.
    const float slack = (range.end - range.start) * 1.0e-6f;
    // For a range of 0 to 20 the slack is 0.00002, so 20.00001 is accepted and then clamped to 20,
    // while 20.1 is refused. The isfinite test is needed because a NaN would pass both
    // comparisons.
    if (! std::isfinite (candidate) || candidate < range.start - slack || candidate > range.end + slack)
        return refuse ("(outside the range, " + rangeText (parameter) + ")");

    value = juce::jlimit (range.start, range.end, candidate);
    return true;
}

juce::StringArray describeSettings (const juce::AudioProcessor& processor, const juce::Array<float>& values,
                                    const juce::XmlElement* state)
{
    juce::StringArray lines;
    const auto line = [&lines] (const juce::String& name, const juce::String& value, const juce::String& range)
    { lines.add ("  " + name.paddedRight (' ', 46) + value.paddedRight (' ', 14) + range); };
    const auto& params = processor.getParameters();

    // values is indexed by position in the processor's full parameter list, so a parameter skipped
    // by the cast still takes up a slot. The values are in each parameter's own range, as
    // valueText expects.
    for (int i = 0; i < params.size(); ++i)
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]))
        {
            const auto caption = captionOf (*p);
            line (shortName (*p) + " (" + p->getParameterID() + (caption.isEmpty() ? ")" : ", " + caption + ")"),
                  valueText (*p, values[i]), rangeText (*p));
        }

    for (const auto& setting : windowSettings)
    {
        // Without a state, or without the attribute, the setting is listed as off. When on is true
        // the state cannot be null, so the time can be read from it below.
        const bool on = state != nullptr && state->getBoolAttribute (setting.flag);
        const auto name = juce::String (setting.name) + " (window setting)";
        if (setting.timed)
            line (name, on ? lookAheadText ((float) state->getDoubleAttribute (AHE_ID)) : juce::String ("off"), lookAheadRange());
        else
            line (name, on ? "on" : "off", "on or off");
    }

    return lines;
}
} // namespace tolwisp::render
