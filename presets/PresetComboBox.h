#pragma once

// The preset bar at the top of the editor: the preset's name in a box that
// opens the preset menu, with a "previous" and a "next" button at its ends and
// a "*" before the name once a control has left the preset's values.

#include <juce_gui_basics/juce_gui_basics.h>

#include "MyComboBox.h"
#include "PresetBarLook.h"

#include <atomic>

namespace tolwisp
{
class TolWispAudioProcessor;

class PresetComboBox : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       private juce::ChangeListener
{
public:
    /** Shows the processor's current selection, and again whenever a host state
        replaces it; applies nothing. */
    explicit PresetComboBox (TolWispAudioProcessor& processor);
    ~PresetComboBox() override;

    void setBoundsAndScale (float x, float y, float width, float height, float scale);

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** Shows "*" before the name when the editor's check found a change. */
    void updateModifiedMarker();

    PresetNAV_Button previousButton { "Previous preset" };
    PresetNAV_Button nextButton { "Next preset" };
    MyComboBox comboBox;
    PresetSelector_LAF selectorLook;
    TolWispAudioProcessor* processor;
    std::atomic<int>& chosenPresetId;
    std::atomic<bool>& presetModified;
    std::atomic<bool>& allPresetValues;
    std::atomic<bool>& presetOutOfChooser;
    PresetSelectionState& selection;
    juce::String markerText { "-" };

private:
    /** The selection as the library resolves it: its text, with the marker when due. */
    void showSelection();
    void changeListenerCallback (juce::ChangeBroadcaster*) override { showSelection(); }
    juce::String entryText (int id) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};
} // namespace tolwisp
