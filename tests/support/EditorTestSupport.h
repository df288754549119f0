#pragma once

// Shared rig of the editor tests: the real editor opened on a processor and
// closed the way a host closes it, rendered offscreen.

#include "TolWispAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tolwisp::test
{
/** A processor with its editor open, closed the way a host closes it. */
struct OpenEditor
{
    explicit OpenEditor (TolWispAudioProcessor& p) : processor (p)
    {
        editor.reset (dynamic_cast<TolWispAudioProcessorEditor*> (p.createEditor()));
    }
    ~OpenEditor() { close(); }

    void close()
    {
        if (editor == nullptr)
            return;
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    TolWispAudioProcessorEditor* operator->() const { return editor.get(); }

    TolWispAudioProcessor& processor;
    std::unique_ptr<TolWispAudioProcessorEditor> editor;
};

inline juce::Image render (juce::Component& c, float imageScale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, imageScale);
}

/** Resizes the window the way the host does: through the constrainer. */
inline void resizeTo (juce::AudioProcessorEditor& e, int w, int h) { e.setBoundsConstrained ({ 0, 0, w, h }); }
} // namespace tolwisp::test
