// Drawing of the preset bar's field, menu and arrow buttons.

#include "PresetBarLook.h"

#include "Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tolwisp
{
// Paints the preset bar flat: one grey fill behind the name field and the menu, light text over
// it, and triangles computed from the height. JUCE calls the look's methods while it lays out and
// paints the box and its menu, and menuFont gives the field and the menu rows the same lettering.
// An arrow button takes its side once, from its name, and at each paint derives its rounded
// corners and its triangle from that side.
PresetSelector_LAF::PresetSelector_LAF() : menuFont (widgetFont().withHeight (14.0f)) {}

void PresetSelector_LAF::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    g.fillAll (inactiveGreyColour);
    // The name is painted by the box's own label, which takes this colour. JUCE ignores a colour
    // that is already set, so repeating this at each paint starts no new round of repaints.
    box.setColour (juce::ComboBox::textColourId, juce::Colour (palette::light));
}

void PresetSelector_LAF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const float i = labelInset;
    // The label fills the whole box, with no room kept for a drop-down arrow: a 200 x 20 box with
    // an inset of 1 gives it (1, 1, 198, 18).
    label.setBounds ((int) i, (int) i, (int) ((float) box.getWidth() - 2.0f * i),
                     (int) ((float) box.getHeight() - 2.0f * i));
    label.setFont (menuFont);

    if (label.getJustificationType() != juce::Justification::centred)
    {
        label.setJustificationType (juce::Justification::centred);
        label.repaint();
    }
}

void PresetSelector_LAF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (inactiveGreyColour);
}

void PresetSelector_LAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                            bool isHighlighted, bool, bool hasSubMenu, const juce::String& text,
                                            const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    // Only the size of the area counts; its position is dropped and the row is drawn from its own
    // origin.
    const auto item = area.withZeroOrigin();

    if (isHighlighted)
    {
        g.setColour (dimLightColour);
        g.fillRect (item);
    }

    g.setColour (juce::Colour (palette::light));
    g.setFont (menuFont);
    g.drawText (text, item.transformedBy (juce::AffineTransform::translation (10.0f, 0.0f)).toFloat(),
                juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        const float w = (float) item.getWidth(), h = (float) item.getHeight();
        // t and u both come to a third of the height. A row of 200 x 24 gives 8 and 8, so the
        // arrow runs from (184, 8) and (184, 16) to its tip at (192, 12).
        const float t = h / 3.0f, u = h - 2.0f * t;
        juce::Path arrow;
        arrow.startNewSubPath (w - t - u, t);
        arrow.lineTo (w - t - u, u + t);
        arrow.lineTo (w - t, h / 2.0f);
        arrow.closeSubPath();
        g.fillPath (arrow);
    }
}

juce::Component* PresetSelector_LAF::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    if (auto* parent = options.getParentComponent())
        return parent;

    auto* target = options.getTargetComponent();

    if (target == nullptr)
        return nullptr;

    // The search starts above the target, and the nearest enclosing editor wins. Without one the
    // result is null and the menu gets a window of its own.
    for (auto* c = target->getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::AudioProcessorEditor*> (c) != nullptr)
            return c;

    return options.getParentComponent();
}

PresetNAV_Button::PresetNAV_Button (const juce::String& name) : juce::Button (name)
{
    // The name is compared exactly, so renaming a button where it is built leaves 0, which draws
    // the background without an arrow.
    navDirection = name == "Previous preset" ? 1 : name == "Next preset" ? 2 : 0;
    setWantsKeyboardFocus (false);
}

void PresetNAV_Button::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float r = 2.0f * scale;

    // Only the outer corners are rounded, so the inner edge meets the name field squarely.
    if (navDirection == 1)
    {
        topLeftRadius = r; topRightRadius = 0.0f; bottomRightRadius = 0.0f; bottomLeftRadius = r;
    }
    else if (navDirection == 2)
    {
        topLeftRadius = 0.0f; topRightRadius = r; bottomRightRadius = r; bottomLeftRadius = 0.0f;
    }

    g.setColour (inactiveGreyColour);
    fillRoundedRectangleCorners (g, { 0.0f, 0.0f, w, h }, topLeftRadius, topRightRadius, bottomRightRadius,
                                 bottomLeftRadius);

    g.setColour (shouldDrawButtonAsDown ? juce::Colour (palette::light) : dimLightColour);

    // Both coordinates come from the height, as the button is about square. At a height of 24 the
    // left arrow has its tip at (8, 12) and its base at x = 16.
    const float t = h / 3.0f;
    juce::Path arrow;

    if (navDirection == 1)
    {
        arrow.startNewSubPath (t, h / 2.0f);
        arrow.lineTo (h - t, t);
        arrow.lineTo (h - t, h - t);
    }
    else if (navDirection == 2)
    {
        arrow.startNewSubPath (t, t);
        arrow.lineTo (t, h - t);
        arrow.lineTo (h - t, h / 2.0f);
    }

    arrow.closeSubPath();
    g.fillPath (arrow);
}
} // namespace tolwisp
