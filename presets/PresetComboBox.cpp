#include "PresetComboBox.h"

#include "FactoryPresets.h"
#include "Palette.h"
#include "PresetDocument.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <cmath>

namespace tolwisp
{
PresetComboBox::PresetComboBox (TolWispAudioProcessor& p)
    : comboBox (p, *this),
      processor (&p),
      chosenPresetId (p.presetSelection.chosenPresetId),
      presetModified (p.presetSelection.presetModified),
      allPresetValues (p.presetSelection.allPresetValues),
      presetOutOfChooser (p.presetSelection.presetOutOfChooser),
      presetFile (p.presetSelection.presetFile)
{
    addAndMakeVisible (previousButton);
    addAndMakeVisible (comboBox);
    addAndMakeVisible (nextButton);

    juce::String text;
    bool markerAllowed = true;
    const int id = chosenPresetId.load();

    if (presetFile == juce::File())
    {
        chosenPresetId.store (1);
        text = "Default";
    }
    else if (! presetOutOfChooser && id >= 1 && id <= comboBox.presetCount)
    {
        text = entryText (id);
    }
    else if (! presetOutOfChooser)
    {
        chosenPresetId.store (0);
        text = "No preset selected";
        markerAllowed = false;
    }
    else
    {
        chosenPresetId.store (0);
        text = presetFile.getFileNameWithoutExtension();
    }

    comboBox.setSelectedId (chosenPresetId.load(), juce::dontSendNotification);

    if (! allPresetValues.load() && markerAllowed)
    {
        text = "*" + text;
        markerText = text;
    }

    comboBox.setText (text, juce::dontSendNotification);
    comboBox.setLookAndFeel (&selectorLook);
    comboBox.addListener (this);
}

PresetComboBox::~PresetComboBox()
{
    comboBox.hidePopup();
    comboBox.setLookAndFeel (nullptr);
}

juce::String PresetComboBox::entryText (int id) const
{
    const int index = comboBox.indexOfItemId (id);
    return index >= 0 ? comboBox.getItemText (index) : juce::String();
}

void PresetComboBox::setBoundsAndScale (float x, float y, float w, float h, float s)
{
    setBounds ((int) x, (int) y, (int) w, (int) h);
    selectorLook.menuFont = widgetFont().withHeight (14.0f * s);

    previousButton.scale = s;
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
    if (button == &previousButton)
    {
        if (chosenPresetId.fetch_sub (1) - 1 < 1)
            chosenPresetId.store (comboBox.presetCount);
    }
    else if (button == &nextButton)
    {
        if (chosenPresetId.fetch_add (1) + 1 > comboBox.presetCount)
            chosenPresetId.store (1);
    }
    else
    {
        return;
    }

    comboBox.setSelectedId (chosenPresetId.load(), juce::sendNotificationSync);
}

void PresetComboBox::comboBoxChanged (juce::ComboBox*)
{
    const int id = comboBox.getSelectedId();

    if (id < 1 || id > comboBox.presetCount)
    {
        comboBox.setSelectedId (chosenPresetId.load(), juce::dontSendNotification);

        if (markerText.startsWithChar ('*'))
        {
            presetModified.store (true);
            updateModifiedMarker();
        }

        return;
    }

    markerText = "-";
    presetOutOfChooser = false;
    chosenPresetId.store (id);
    presetModified.store (false);
    allPresetValues.store (true);
    presetFile = juce::File();

    if (id != 1 || comboBox.defaultPresetFileSet)
    {
        const auto& path = comboBox.presetIdToPath[id];
        presetFile = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    std::unique_ptr<juce::XmlElement> document;

    if (presetFile != juce::File() && presetFile.exists())
        document = parseDocumentFile (presetFile);

    if (document == nullptr)
    {
        chosenPresetId.store (1);
        document = parseDocument (builtInDefaultPreset());
    }

    processor->presetSelection.presetChangeWatch.store (false);

    if (document == nullptr || document->getStringAttribute (PlugNameAtt) != plugNameValue)
        return;

    applyPresetDocument (*processor, *document);
    processor->refreshAllParameters();
}

void PresetComboBox::updateModifiedMarker()
{
    if (presetModified.load() && chosenPresetId.load() != 0)
    {
        presetModified.store (false);
        markerText = "*" + entryText (chosenPresetId.load());
    }
    else if (presetOutOfChooser)
    {
        markerText = "*" + presetFile.getFileNameWithoutExtension();
    }
    else
    {
        return;
    }

    comboBox.setText (markerText, juce::dontSendNotification);
}
} // namespace tolwisp
