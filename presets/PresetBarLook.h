#pragma once

// The flat look of the preset bar: the name field, its drop-down menu and the
// two arrow buttons at the ends of the field.

#include <juce_gui_basics/juce_gui_basics.h>

#include "RoundedCornersRect.h"

namespace tolwisp
{
class PresetSelector_LAF : public juce::LookAndFeel_V4
{
public:
    PresetSelector_LAF();

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** The editor that holds the box, so the menu opens inside the plug-in
        window rather than as a window of its own. */
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    float labelInset = 1.0f;
    juce::Font menuFont;   // height set by the bar at every layout
};

class PresetNAV_Button : public juce::Button, public RoundedCornersRect
{
public:
    explicit PresetNAV_Button (const juce::String& name);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    float scale = 1.0f;
    int navDirection = 0;   // 1 previous (arrow left), 2 next (arrow right), 0 none
};
} // namespace tolwisp
