#pragma once

// The resize corner of the editor window.

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tolwisp
{
/** The resize corner: a drawn triangle; ctrl-click returns the window to its
    design size, a drag resizes it while the meters pause. */
class TolCorner : public juce::ResizableCornerComponent
{
public:
    TolCorner (juce::Component* editorToResize, juce::ComponentBoundsConstrainer* sizeRules,
               std::atomic<bool>& resizingFlag);

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Rebuilds the triangle for the side e and places the corner in the window's corner. */
    void layout (float e, int windowWidth, int windowHeight);

    juce::Path triangle;
    juce::Component::SafePointer<juce::Component> editor;
    bool ctrlClickHandled = false;
    std::atomic<bool>* resizing;

private:
    juce::Rectangle<int> startBounds;
    juce::ComponentBoundsConstrainer* boundsConstrainer;
};
} // namespace tolwisp
