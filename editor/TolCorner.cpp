// The resize corner: draws its triangle, resizes the window through the
// constrainer while the meters pause, and returns it to the design size on ctrl-click.

#include "TolWispAudioProcessorEditor.h"

#include "Palette.h"

namespace tolwisp
{
namespace
{
// Handles one mouse gesture at a time: mouseDown() either snaps the editor to the design size or
// records the start bounds, mouseDrag() derives each new size from those, and mouseUp() closes the
// gesture. The shared resizing flag is up during a drag, and ctrlClickHandled makes the rest of a
// ctrl-click gesture do nothing.
constexpr int designWidth = (int) TolWispAudioProcessorEditor::baseWidth;
constexpr int designHeight = (int) TolWispAudioProcessorEditor::baseHeight;
} // namespace

TolCorner::TolCorner (juce::Component* editorToResize, juce::ComponentBoundsConstrainer* sizeRules,
                      std::atomic<bool>& resizingFlag)
    : juce::ResizableCornerComponent (editorToResize, sizeRules),
      editor (editorToResize),
      resizing (&resizingFlag),
      boundsConstrainer (sizeRules)
{
    triangle.addTriangle (0.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0.0f);
}

void TolCorner::layout (float e, int windowWidth, int windowHeight)
{
    triangle.clear();
    triangle.addTriangle (0.0f, e, e, e, e, 0.0f);
    setBounds ((int) ((float) windowWidth - e), (int) ((float) windowHeight - e), (int) e, (int) e);
}

void TolCorner::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (palette::light));
    g.fillPath (triangle);
}

void TolCorner::mouseExit (const juce::MouseEvent&)
{
    // If the drag goes on, mouseDrag() raises the flag again.
    resizing->store (false);
    ctrlClickHandled = false;
}

void TolCorner::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown())
    {
        if (editor != nullptr)
            editor->setBounds (editor->getX(), editor->getY(), designWidth, designHeight);
        // No resizeStart() was sent, so mouseUp() uses this to leave out resizeEnd().
        ctrlClickHandled = true;
        return;
    }

    resizing->store (true);
    if (editor != nullptr)
        startBounds = editor->getBounds();
    if (boundsConstrainer != nullptr)
        boundsConstrainer->resizeStart();
}

void TolCorner::mouseDrag (const juce::MouseEvent& e)
{
    if (ctrlClickHandled || editor == nullptr)
        return;

    if (e.mods.isCtrlDown())
    {
        editor->setBounds (editor->getX(), editor->getY(), designWidth, designHeight);
        return;
    }

    if (! resizing->load())
        resizing->store (true);

    // Adds the whole drag distance to the start bounds, so limits applied on earlier steps do not
    // build up an error.
    auto r = startBounds.withSize (juce::jmax (0, startBounds.getWidth() + e.getDistanceFromDragStartX()),
                                   juce::jmax (0, startBounds.getHeight() + e.getDistanceFromDragStartY()));

    // The last two flags mark the bottom and right edges as the ones being moved, so the top left
    // corner stays put.
    if (boundsConstrainer != nullptr)
        boundsConstrainer->setBoundsForComponent (editor, r, false, false, true, true);
    else
        editor->setBounds (r);
}

void TolCorner::mouseUp (const juce::MouseEvent&)
{
    resizing->store (false);

    if (ctrlClickHandled)
        ctrlClickHandled = false;
    else if (boundsConstrainer != nullptr)
        boundsConstrainer->resizeEnd();
}
} // namespace tolwisp
