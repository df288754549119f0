// The preset bar: its start text and layout, the buttons and the box forwarding
// to the preset library, and the modified marker.

#include "PresetComboBox.h"

#include "Palette.h"
#include "TolWispAudioProcessor.h"

#include <cmath>

namespace tolwisp
{
// Connects the name box and the arrow buttons to the preset library. A button steps the chosen id
// and selects it in the box, whose change callback then applies the entry; a restored host state
// only refreshes the text. The selection lives in the processor and is held here by reference, so
// it outlasts the bar, and the processor must outlive the bar.
PresetComboBox::PresetComboBox (TolWispAudioProcessor& p)
    : comboBox (p, *this),
      processor (&p),
      chosenPresetId (p.presetSelection.chosenPresetId),
      presetModified (p.presetSelection.presetModified),
      allPresetValues (p.presetSelection.allPresetValues),
      presetOutOfChooser (p.presetSelection.presetOutOfChooser),
      selection (p.presetSelection)
{
    addAndMakeVisible (previousButton);
    addAndMakeVisible (comboBox);
    addAndMakeVisible (nextButton);

    showSelection();

    comboBox.setLookAndFeel (&selectorLook);
    comboBox.addListener (this);
    selection.restoredByHost.addChangeListener (this);
}

PresetComboBox::~PresetComboBox()
{
    selection.restoredByHost.removeChangeListener (this);
    comboBox.hidePopup();
    // selectorLook is declared after comboBox and so is destroyed before it; the box has to let go
    // of it first.
    comboBox.setLookAndFeel (nullptr);
}

void PresetComboBox::showSelection()
{
    // This comes first because it may change both the chosen id and presetOutOfChooser, which is
    // read below.
    const int id = comboBox.library.resolveSelection();
    juce::String text;
    bool markerAllowed = true;

    if (comboBox.library.isEntry (id))
    {
        text = entryText (id);
    }
    else if (presetOutOfChooser)
    {
        text = selection.getPresetFile().getFileNameWithoutExtension();
    }
    else
    {
        text = "No preset selected";
        markerAllowed = false;
    }

    comboBox.setSelectedId (id, juce::dontSendNotification);
    markerText = "-";

    if (! allPresetValues.load() && markerAllowed)
    {
        text = "*" + text;
        markerText = text;
    }

    // The text goes in last, since selecting an id overwrites it. JUCE drops the selected id when
    // no item has the given text, so under "*Foo" the box reports 0 while chosenPresetId keeps the
    // entry.
    comboBox.setText (text, juce::dontSendNotification);
}

juce::String PresetComboBox::entryText (int id) const
{
    const int index = comboBox.indexOfItemId (id);
    return index >= 0 ? comboBox.getItemText (index) : juce::String();
}

void PresetComboBox::setBoundsAndScale (float x, float y, float w, float h, float s)
{
    setBounds ((int) x, (int) y, (int) w, (int) h);
    // The font is set before the box gets its bounds, because resizing the box positions its label
    // with this font.
    selectorLook.menuFont = widgetFont().withHeight (14.0f * s);

    previousButton.scale = s;
    // The rounding leaves no gaps. With w = 300 and h = 20.5 the left button covers 0 to 21, the
    // box 20 to 279, and the right button starts at 279.
    previousButton.setBounds (0, 0, (int) std::ceil (h), (int) h);
    nextButton.scale = s;
    nextButton.setBounds ((int) std::floor (w - h), 0, (int) h, (int) h);
    comboBox.setBounds ((int) h, 0, (int) std::ceil (w - 2.0f * h), (int) h);

    // Listening starts with the first layout; a repeated add is ignored.
    previousButton.addListener (this);
    nextButton.addListener (this);
}

void PresetComboBox::buttonClicked (juce::Button* button)
{
    auto& library = comboBox.library;

    if (button == &previousButton)
        comboBox.setSelectedId (library.stepToPrevious(), juce::sendNotificationSync);
    else if (button == &nextButton)
        comboBox.setSelectedId (library.stepToNext(), juce::sendNotificationSync);
}

void PresetComboBox::comboBoxChanged (juce::ComboBox*)
{
    const int id = comboBox.getSelectedId();

    if (! comboBox.library.isEntry (id))
    {
        // An id that is no entry applies nothing; the box goes back to the current preset. That
        // also resets the text, so a marker shown before is put back through the modified flag.
        comboBox.setSelectedId (chosenPresetId.load(), juce::dontSendNotification);

        if (markerText.startsWithChar ('*'))
        {
            presetModified.store (true);
            updateModifiedMarker();
        }

        return;
    }

    markerText = "-";
    comboBox.library.applyEntry (id);
}

void PresetComboBox::updateModifiedMarker()
{
    // The flag is used up here, so one change marks the name once. With no entry chosen it stays
    // set, and only a preset opened from outside the menu gets the marker.
    if (presetModified.load() && chosenPresetId.load() != 0)
    {
        presetModified.store (false);
        markerText = "*" + entryText (chosenPresetId.load());
    }
    else if (presetOutOfChooser)
    {
        markerText = "*" + selection.getPresetFile().getFileNameWithoutExtension();
    }
    else
    {
        return;
    }

    comboBox.setText (markerText, juce::dontSendNotification);
}
} // namespace tolwisp
