#pragma once

// The maker's wordmark and the edition logo.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace tolwisp
{
/** The maker's wordmark: seven yellow polygons, placed by an anchor point. */
class TOLVARK_LOGO : public juce::Component
{
public:
    static constexpr int polygonCount = 7;
    static constexpr std::array<int, polygonCount> pointCounts { 14, 16, 12, 8, 18, 12, 20 };

    TOLVARK_LOGO();

    /** (x, y) is the anchor, 17.5 s right of the left edge and 5 s below the top. */
    void placeAndScale (float* x, float* y, float* s);
    void paint (juce::Graphics&) override;

    std::array<juce::Path, polygonCount> glyphPaths;
    /** Per polygon: its x coordinates, then its y coordinates; scale 1. */
    std::array<float, 200> pointTable {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TOLVARK_LOGO)
};

/** The edition logo: dark glyphs and an orange accent on a light ground, which
    the editor dims while processing is off. */
class Qor_LOGO : public juce::Component
{
public:
    static constexpr int outlinePointCount = 20;

    Qor_LOGO() = default;

    /** (x, y) is the top-left corner. */
    void placeAndScale (float* x, float* y, float* s);
    void paint (juce::Graphics&) override;

    juce::Rectangle<float> groundRect;
    juce::Path outlinePath;
    juce::Path curvePath;
    juce::Path accentPath;
    float logoAlpha = 1.0f;
    juce::Colour logoColour { 0xFFFFFFD2 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Qor_LOGO)
};
} // namespace tolwisp
