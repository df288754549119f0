#pragma once

// Helpers for the headless tests of switches, faders and toggles: a component
// that paints through a callback, snapshots, pixel probes, gallery PNGs and
// hand-built mouse events.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace c2test
{
// The colour of one pixel of a snapshot.
inline juce::uint32 argb (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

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

inline juce::Image snapshot (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

// Renders a painter into a transparent image of w x h logical pixels.
inline juce::Image render (int w, int h, std::function<void (juce::Graphics&)> painter, float scale = 1.0f)
{
    PaintProbe probe;
    probe.painter = std::move (painter);
    probe.setBounds (0, 0, w, h);
    return snapshot (probe, scale);
}

// Writes a PNG into <build>/gallery/ so that every look can be inspected.
inline void saveToGallery (const juce::String& name, const juce::Image& image)
{
    const auto folder = juce::File (TOLWISP_TEST_OUTPUT_DIR).getChildFile ("gallery");
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

// A mouse event as the framework would hand it to `target`, positions in the
// target's own coordinates.
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                    juce::Point<float> downPosition,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    int clicks = 1, bool dragged = false,
                                    juce::Time time = juce::Time::getCurrentTime())
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, time, downPosition, time, clicks, dragged);
}

inline juce::ModifierKeys pressed (int extraFlags = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraFlags);
}

// Press, optional drags and release on one component with the same press point.
struct Gesture
{
    juce::Component& target;
    juce::Point<float> down;
    juce::ModifierKeys mods;

    Gesture (juce::Component& c, juce::Point<float> at, int extraFlags = 0)
        : target (c), down (at), mods (pressed (extraFlags))
    {
        target.mouseDown (mouseEvent (target, down, down, mods));
    }

    void dragTo (juce::Point<float> p)
    {
        target.mouseDrag (mouseEvent (target, p, down, mods, 1, true));
    }

    void releaseAt (juce::Point<float> p)
    {
        target.mouseUp (mouseEvent (target, p, down, juce::ModifierKeys (mods.getRawFlags() & ~juce::ModifierKeys::allMouseButtonModifiers), 1, p != down));
    }
};
} // namespace c2test

#include "../controls/UiScale.h"

namespace c2test
{
// Sets the shared UI scale for one test and restores scale 1 afterwards.
struct ScopedUiScale
{
    explicit ScopedUiScale (float scale, float imageScale = 1.0f)
    {
        tolwisp::UiScale::get().scale = scale;
        tolwisp::UiScale::get().imageScale = imageScale;
    }
    ~ScopedUiScale()
    {
        tolwisp::UiScale::get().scale = 1.0f;
        tolwisp::UiScale::get().imageScale = 1.0f;
    }
};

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
} // namespace c2test
