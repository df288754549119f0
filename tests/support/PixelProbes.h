#pragma once

// Extras of the switch, fader and toggle tests on top of the shared control rig:
// painting through a callback, alpha and ink probes.

#include "ControlsTestSupport.h"

#include <cstdlib>
#include <functional>

namespace tolwisp::test
{
namespace modifiers
{
inline constexpr auto shift = juce::ModifierKeys::shiftModifier;
inline constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;
inline constexpr auto left = juce::ModifierKeys::leftButtonModifier;
} // namespace modifiers

inline juce::uint8 alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

struct PaintProbe : juce::Component
{
    std::function<void (juce::Graphics&)> painter;
    void paint (juce::Graphics& g) override
    {
        if (painter)
            painter (g);
    }
};

inline juce::Image snapshotAt (juce::Component& c, float scale)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

// Renders a painter into a transparent image of w x h logical pixels.
inline juce::Image render (int w, int h, std::function<void (juce::Graphics&)> painter, float scale = 1.0f)
{
    PaintProbe probe;
    probe.painter = std::move (painter);
    probe.setBounds (0, 0, w, h);
    return snapshotAt (probe, scale);
}

// True when a pixel of the 3 x 3 block around (x, y) is nearer to `ink` than to `ground`.
inline bool inkNear (const juce::Image& image, int x, int y, juce::Colour ink, juce::Colour ground)
{
    const auto distance = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
               + std::abs (a.getBlue() - b.getBlue());
    };
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto p = image.getPixelAt (x + dx, y + dy);
            if (distance (p, ink) < distance (p, ground))
                return true;
        }
    return false;
}

// True when the single pixel is nearer to `ink` than to `ground`.
inline bool nearer (const juce::Image& image, int x, int y, juce::Colour ink, juce::Colour ground)
{
    const auto p = image.getPixelAt (x, y);
    const auto distance = [&p] (juce::Colour c) {
        return std::abs (p.getRed() - c.getRed()) + std::abs (p.getGreen() - c.getGreen())
               + std::abs (p.getBlue() - c.getBlue());
    };
    return distance (ink) < distance (ground);
}
} // namespace tolwisp::test
