#pragma once

// The editor's base layout: where each region and child sits at the design size
// 710 x 421, and the rule by which a base value becomes pixels at the current
// scale: scaled, then cut toward zero. A few knob-section values are rounded to
// the nearest pixel instead, and some positions add parts that are cut or
// rounded on their own (a fader inset, a rounded height, the image scale); the
// layout keeps those as sums in that order, since a sum scaled as one value can
// land a pixel off at some window sizes.

#include <juce_graphics/juce_graphics.h>

namespace tolwisp::layout
{
struct BasePoint
{
    float x, y;
};

struct BaseRect
{
    float x, y, w, h;
};

/** A float cut toward zero to whole pixels. */
inline int toPixels (float v) noexcept { return (int) v; }

/** Each edge cut toward zero to whole pixels. */
inline juce::Rectangle<int> toPixels (juce::Rectangle<float> r) noexcept
{
    return { toPixels (r.getX()), toPixels (r.getY()), toPixels (r.getWidth()), toPixels (r.getHeight()) };
}

/** Base values at the current scale. */
struct Scaler
{
    float s;

    float operator() (float base) const noexcept { return base * s; }
    juce::Rectangle<float> scaled (BaseRect r) const noexcept { return { r.x * s, r.y * s, r.w * s, r.h * s }; }
    /** A base rectangle at the scale, cut to whole pixels. */
    juce::Rectangle<int> place (BaseRect r) const noexcept { return toPixels (scaled (r)); }
};

namespace base
{
// Window regions. Those on the right follow the right edge: their x is a
// distance from it. The preset bar is centred on the window width.
inline constexpr BasePoint makerLogoFromRight { 81, 20 };
inline constexpr BaseRect presetBar { 0, 16, 200, 20 };
inline constexpr BaseRect levelSection { 25, 58, 95, 332 };
inline constexpr BaseRect knobSection { 170, 80, 290, 310 };
inline constexpr float knobSectionGap = 50; // its x: the level section's width, x and this, scaled one by one
static_assert (levelSection.w + levelSection.x + knobSectionGap == knobSection.x);
inline constexpr BasePoint meterScale { 465, 50 };
inline constexpr float graphMargin = 10;   // the dB scale's margin above and below the graph
inline constexpr BaseRect meterSectionFromRight { 188, 50, 148, 277 };
inline constexpr float cornerSide = 15;

// Header, in window coordinates.
inline constexpr BaseRect bypassButton { 25, 11, 36, 36 };
inline constexpr BaseRect productLabel { 66, 11, 80, 36 };
inline constexpr float productTextHeight = 25;
inline constexpr BasePoint editionLogo { 137, 18.5f };

// Labels around a control, from the control's edges: the name above, the value
// box below, the knobs' end labels over their lower corners, a toggle's caption
// above it and wider on both sides. Texts placed here are 12 high.
inline constexpr float textHeight = 12;
inline constexpr float nameHeight = 14;
inline constexpr float valueBoxHeight = 20;
inline constexpr float faderValueBoxWidth = 50;
inline constexpr float endLabelWidth = 40;
inline constexpr float endLabelHeight = 11;
inline constexpr float endLabelRiseWide = 7;   // under a knob wider than STYLE
inline constexpr float endLabelRise = 5;
inline constexpr float captionInset = 6;
inline constexpr float captionRise = 20;
inline constexpr float toggleCornerRadius = 2;

// Level section, from its corner: the faders sit inset by whole pixels.
inline constexpr float faderInset = 20;
inline constexpr float faderWidth = 30;
inline constexpr float rulerWidth = 35;
inline constexpr float rulerTrackShortening = 20; // the ruler's track: the faders' height less this
inline constexpr float levelTogglesY = 322;
inline constexpr float levelTogglesHeight = 16;

// Knob section, from its corner: a grid at a pitch of 110 of knobs cut to
// whole pixels, and STYLE, a smaller knob left as scaled.
inline constexpr float knobSide = 70;
inline constexpr BasePoint thresholdKnob { 0, 0 };
inline constexpr BasePoint ratioKnob { 110, 0 };
inline constexpr BasePoint kneeKnob { 220, 0 };
inline constexpr BasePoint attackKnob { 0, 110 };
inline constexpr BasePoint releaseKnob { 110, 110 };
inline constexpr BaseRect styleKnob { 230, 110, 50, 50 };
inline constexpr BasePoint filterKnob { 0, 220 };
inline constexpr BasePoint mixKnob { 220, 220 };
inline constexpr BaseRect lockSwitch { 225, 167, 60, 16 };        // y and height rounded
inline constexpr BaseRect sideChainToggle { 113, 226, 60, 20 };   // all rounded
inline constexpr float auditionHeight = 34;                       // below SIDE CHAIN, one image pixel apart
inline constexpr BaseRect lookAheadSwitch { 225, 300, 60, 16 };   // height rounded
inline constexpr BaseRect lookAheadName { 210, 302, 90, 14 };     // y below the switch's rounded height

// Graph: the handles and, inside them, the window with the dB scale.
inline constexpr BaseRect graphWindow { 25, 25, 315, 315 };       // width less (295 - margin)
inline constexpr float graphHandlesHeight = 365;
inline constexpr float graphHandlesExtraWidth = 40;              // width: this + the height - (295 - margin)
inline constexpr float graphScaleBottom = 295;
inline constexpr float graphScaleHeight = 275;
inline constexpr float graphBoxSize = 20;

// The zoom selector under the scale: its label, six switch cells one image pixel
// apart, its width these and the height and 20 more, each rounded.
inline constexpr float zoomSelectorY = 380;
inline constexpr float zoomLabelWidth = 50;
inline constexpr float zoomCellWidth = 30;
inline constexpr float zoomHeight = 16;
inline constexpr float zoomSpareWidth = 20;

// Meter section, from its corner.
inline constexpr float meterGap = 58;                             // the gain-reduction scale between the columns
inline constexpr float meterPanelTop = 25;
inline constexpr float meterHeaderHeight = 20;
inline constexpr BaseRect gainReductionScale { -28, 35, 28, 295 }; // x from the gain-reduction column
inline constexpr BaseRect zoomButton { 0, 326, 30, 24 };           // x from the OUT column
inline constexpr BaseRect masterKnob { 5, 328, 20, 20 };           // x from the gain-reduction column
inline constexpr BaseRect masterLabels { -10, 353, 50, 14 };       // name; the value box is 20 high
} // namespace base
} // namespace tolwisp::layout
