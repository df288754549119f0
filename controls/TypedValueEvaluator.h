#pragma once

// Reading what the user types into a value box.

#include <juce_core/juce_core.h>

namespace tolwisp
{
/** Turns what the user typed into a value box into one plain number text.
    Accepts the unit ("dB", "ms", "%", "Hz"; empty for none) in several forms
    (seconds for "ms", bels for "dB", kHz for "Hz"), a decimal comma, blanks and
    one arithmetic step ("/" or ":" as division, "*", "+", "-").
    On true, `text` holds a C-locale number; on false the text is not acceptable
    and may have been partly rewritten. */
bool evaluateTypedValue (juce::String& text, juce::String unit);
} // namespace tolwisp
