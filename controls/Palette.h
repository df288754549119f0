#pragma once

// The editor's colours, alpha variants, widget font and signs.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tolwisp
{
/** Every colour value the editor draws with. */
namespace palette
{
inline constexpr juce::uint32 dark = 0xFF313436;          // background, text on light surfaces, icons
inline constexpr juce::uint32 light = 0xFFFFFFD2;         // texts, thumbs, active toggles
inline constexpr juce::uint32 accent = 0xFFFF6523;        // knob bodies, value tracks, meter top
inline constexpr juce::uint32 inactiveGrey = 0xFF878875;  // toggles that are off, texts while processing is off
inline constexpr juce::uint32 captionGrey = 0xFFA4A68D;   // end labels of the knobs
inline constexpr juce::uint32 track = 0xFF202020;         // ground of switches and faders
inline constexpr juce::uint32 dimAccent = 0xFF674033;     // accent while processing is off
inline constexpr juce::uint32 dimLight = 0xFF9A9C85;      // light while processing is off
inline constexpr juce::uint32 dimLabel = 0xFF7D7E6B;      // product label and edition logo ground, processing off
inline constexpr juce::uint32 dimLookAheadThumb = 0xFFB2B294;
inline constexpr juce::uint32 tickGrey = 0xFF504F4E;      // ruler ticks, highlight of an edited value box
inline constexpr juce::uint32 darkLabelText = 0xFF3C3C3C; // zoom label text
inline constexpr juce::uint32 meterGreen = 0xFF559851;
inline constexpr juce::uint32 yellow = 0xFFFFE700;        // maker logo, middle of the level gradient
inline constexpr juce::uint32 editionAccent = 0xFFFBA81C;
inline constexpr juce::uint32 black = 0xFF000000;         // value box outline

// Alpha variants, applied with juce::Colour::withAlpha.
inline constexpr float pressedAlpha = 0.95f; // 0xF2
inline constexpr float dimmedAlpha = 0.4f;   // 0x66
} // namespace palette

inline const juce::Colour inactiveGreyColour { palette::inactiveGrey };
inline const juce::Colour dimLightColour = juce::Colour (palette::light).withAlpha (palette::dimmedAlpha);
inline const juce::Colour darkColour { palette::dark };

/** The font of every text of the editor: the embedded face at height 14 with an
    extra kerning factor of 0.05. Users copy it and set their own height.
    Built on first use rather than during static initialisation, because the
    typeface goes through JUCE singletons that may not be constructed yet then. */
const juce::Font& widgetFont();

inline const juce::String infinitySign = juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));
inline const juce::String percentSign = "%";
} // namespace tolwisp
