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
