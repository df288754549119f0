#pragma once

// Pixel probes of the meter-panel tests: where ink lies in a snapshot.

#include "ControlsTestSupport.h"

#include <vector>

namespace tolwisp::test
{
inline bool inked (const juce::Image& image, int x, int y, int minAlpha = 64)
{
    return x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight()
           && image.getPixelAt (x, y).getAlpha() >= minAlpha;
}

/** Runs of rows holding ink between columns x0 and x1, as (first, last) pairs. */
inline std::vector<std::pair<int, int>> inkBands (const juce::Image& image, int x0, int x1, int minAlpha = 64)
{
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        bool any = false;
        for (int x = std::max (0, x0); x < std::min (x1, image.getWidth()) && ! any; ++x)
            any = inked (image, x, y, minAlpha);
        if (any && ! inBand)
            bands.push_back ({ y, y });
        if (any)
            bands.back().second = y;
        inBand = any;
    }
    return bands;
}

inline float bandCentre (const std::pair<int, int>& band)
{
    return ((float) band.first + (float) band.second + 1.0f) * 0.5f;
}

/** Same colour, alpha aside, within a small tolerance for antialiased edges. */
inline bool sameColour (juce::Colour a, juce::uint32 expected, int tolerance = 3)
{
    const juce::Colour b (expected);
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** A snapshot at the component's own size (its bounds are already scaled). */
inline juce::Image snapshotOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}
} // namespace tolwisp::test
