// Pointer handling of the end labels, name labels and peak readouts.

#include "SliderLabels.h"

#include "MySlider.h"
#include "Palette.h"

namespace tolwisp
{
// Gives the labels around a slider their pointer behaviour. An armed value label writes its value
// straight to its owner. A name label with a linked button acts as a second face of that button:
// it shows the press, follows the pointer and toggles on a release inside. A level label returns
// to its reset value on a press.
void SliderValueLabel::mouseDown (const juce::MouseEvent&)
{
    // Not a gesture of its own: the value jumps, like a host automation step.
    if (owner != nullptr && armed)
        owner->setValue (value, juce::sendNotificationSync);
}

// Passing null unlinks: clickable turns false, and press, drag and release then do nothing.
void SliderDescLabel::setLinkedButton (juce::Button* b)
{
    linkedButton = b;
    clickable = b != nullptr;
    lastToggleState = b != nullptr && b->getToggleState();
}

void SliderDescLabel::mouseEnter (const juce::MouseEvent&)
{
    if (linkedButton == nullptr)
        return;
    pointerOver = true;
    showColour (baseColour);
}

void SliderDescLabel::mouseExit (const juce::MouseEvent&)
{
    if (linkedButton == nullptr)
        return;
    pointerOver = false;
    showColour (baseColour);
}

void SliderDescLabel::mouseDown (const juce::MouseEvent&)
{
    if (clickable)
        showColour (pressedColour());
}

void SliderDescLabel::mouseDrag (const juce::MouseEvent& e)
{
    if (! clickable)
        return;

    // JUCE keeps sending drags to the label that was pressed, even outside its bounds, so leaving
    // and re-entering are detected here. The colour changes only when the edge is crossed.
    const bool over = getLocalBounds().contains (e.getPosition());
    if (over && ! pointerOver)
    {
        pointerOver = true;
        showColour (pressedColour());
    }
    else if (! over && pointerOver)
    {
        pointerOver = false;
        showColour (baseColour);
    }
}

void SliderDescLabel::mouseUp (const juce::MouseEvent& e)
{
    if (! clickable)
        return;

    const auto p = e.getPosition();
    // Releasing outside cancels the click. The far edges are excluded: a label 80 px wide accepts
    // x from 0 to 79.
    if (linkedButton != nullptr && p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight())
    {
        // Keeps the state from before the click, so after the toggle it holds the opposite of the
        // button's state.
        lastToggleState = linkedButton->getToggleState();
        linkedButton->setToggleState (! lastToggleState, juce::sendNotificationSync);
    }
    showColour (baseColour);
}

void LevelLabelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // An opaque label gets nothing painted behind it, so the whole area has to be filled.
    g.fillAll (juce::Colour (palette::dark));
    g.setFont (label.getFont());
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawText (label.getText(), label.getLocalBounds(), juce::Justification::centred, true);
}

LevelLabel::LevelLabel (const float& resetTo)
    : heldValue (resetTo), resetValue (resetTo)
{
    setColour (juce::Label::backgroundColourId, juce::Colour (0xFF282B2D));
    setLookAndFeel (&look);
    setOpaque (true);
}

LevelLabel::~LevelLabel()
{
    setLookAndFeel (nullptr);
}

void LevelLabel::mouseDown (const juce::MouseEvent&)
{
    heldValue.exchange (resetValue);
    clipped.exchange (false);
    setColour (juce::Label::textColourId, juce::Colour (powerOn ? palette::light : palette::inactiveGrey));
    // Reset values below -99 read as -INF, while -99 itself still shows as -99.0. The text is
    // replaced here at once, together with the held value and the clip flag.
    setText (resetValue < -99.0f ? juce::String ("-INF") : juce::String ((double) resetValue, 1, false),
             juce::dontSendNotification);
}
} // namespace tolwisp
