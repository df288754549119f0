// The editor window: construction and closing, size and scale on resize, the
// control links it registers with the processor, and the reactions to its
// controls (preset check, processor settings, power colours).

#include "TolWispAudioProcessorEditor.h"

#include "EditorLayout.h"

#include "Palette.h"
#include "UserSettings.h"
#include "ValueMaps.h"

#include <cmath>

namespace tolwisp
{
namespace
{
// Connects the controls to the processor: a listener callback passes the new value on, recolours
// what depends on it, and compares it with the preset snapshot to mark the preset as modified. The
// constructor reads the stored size, sets the shared scale, builds the controls and only then
// sizes the window, because sizing triggers the layout. The processor holds raw pointers to some
// controls while the editor lives, and the destructor takes them back. Height and size step live
// in the processor, which the editor reaches through links.
const juce::Colour light { palette::light };
const juce::Colour accent { palette::accent };
const juce::Colour captionGrey { palette::captionGrey };
const juce::Colour inactiveGrey { palette::inactiveGrey };
const juce::Colour dark { palette::dark };
const juce::Colour dimAccent { palette::dimAccent };
const juce::Colour dimLight { palette::dimLight };
const juce::Colour dimLabel { palette::dimLabel };

void setTextColour (juce::Label& label, juce::Colour c) { label.setColour (juce::Label::textColourId, c); }

void setNameLabelColour (SliderDescLabel& label, juce::Colour c)
{
    label.baseColour = c;
    setTextColour (label, c);
}

// The colours are plain fields of the look, so changing them does not redraw anything; hence the
// repaint at the end.
void setSwitchColours (SwitchSlider& s, juce::Colour thumb, juce::Colour icon, juce::Colour track, juce::Colour name)
{
    auto& look = *s.ownedLookAndFeel;
    look.thumbColour = thumb;
    look.iconColour = icon;
    look.trackColour = track;
    setNameLabelColour (s.descLabel, name);
    s.repaint();
}
} // namespace

//==============================================================================
TolWispAudioProcessorEditor::TolWispAudioProcessorEditor (TolWispAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      corner (this, getConstrainer(), p.editorResizing),
      processor (p),
      graph (p),
      channelCountLink (&p.meterChannelCount),
      modifiedLink (&p.presetSelection.presetModified),
      presetBar (p)
{
    editionLogo.logoAlpha = 1.0f;
    editionLogo.logoColour = light;

    sizeStepLink = &processor.savedEditorSizeStep;
    heightLink = &processor.savedEditorHeight;

    // The values at opening are kept apart from the linked ones, so the destructor can tell
    // whether there is anything to write.
    readSettings (&heightAtOpen, &sizeStepAtOpen, nullptr, nullptr, nullptr);
    *sizeStepLink = sizeStepAtOpen;
    *heightLink = heightAtOpen;

    auto& ui = UiScale::get();
    // Has to come before the controls are built and the window is sized, as both scale members are
    // copied from here.
    ui.setForWindowHeight (heightAtOpen);
    scale = ui.scale;
    imageScale = ui.imageScale;

    // Without an input bus the count is 0 and the meters get no cells; otherwise the main input
    // bus decides, capped at the two bars per group: mono gives 1, six channels give 2.
    channelCountLink->store (processor.getBusCount (true) == 0 ? 0
                                                               : juce::jmin (2, processor.getChannelCountOfBus (true, 0)));

    addChildren();
    setUpControls();
    assignValueTextFunctions();

    // These are raw pointers into this editor, so each one set here needs its counterpart in the
    // destructor.
    auto& links = processor.editorControlLinks;
    links.inputSlider.control = &graph.inputRoutingToggle;
    links.lookAheadOn.control = &graph.lookAheadButton;
    links.lookAheadTime.control = &graph.lookAheadSwitch;
    links.sideChainSet.control = &graph.sideChainToggle;
    links.audition.control = &graph.auditionToggle;
    links.fZoom.control = graph.zoomSlider();

    graph.zoomSelector.setAlpha (0.0f);
    graph.zoomSelector.setVisible (false);
    processor.graphOffsetDb = 0.0f;

    graph.zoomButton.setVisible (true);
    // Added after the other children, so it lies on top and receives the mouse in its corner.
    addAndMakeVisible (corner);

    // Lets the host resize the window but leaves out JUCE's own corner, since this editor brings
    // one.
    setResizable (true, false);
    // Calls resized(), which lays out all children and stores the height, so the controls must
    // exist by now.
    setSize (layout::toPixels (baseWidth * scale), layout::toPixels (baseHeight * scale));
    setResizeLimits (532, 315, 1420, 842);
    // The scale cancels out, which leaves baseWidth / baseHeight whatever size the window opens
    // at.
    getConstrainer()->setFixedAspectRatio (juce::jmax (0.0, (double) (baseWidth * scale / (scale * baseHeight))));

    // Runs the handlers once by hand, so the threshold marker takes its position and the three
    // knobs are compared with the snapshot without waiting for a user's move.
    sliderValueChanged (&graph.thresholdKnob);
    sliderValueChanged (&graph.ratioKnob);
    sliderValueChanged (&graph.kneeKnob);

    graph.meters.startTimer (AllMonitors::periodMs);
    processor.editorOpen.store (true);
}

// Clears the processor's pointers while the controls still exist; the members are destroyed only
// after this body has run.
TolWispAudioProcessorEditor::~TolWispAudioProcessorEditor()
{
    auto& links = processor.editorControlLinks;
    links.inputSlider.control = nullptr;
    links.lookAheadOn.control = nullptr;
    links.lookAheadTime.control = nullptr;
    links.sideChainSet.control = nullptr;
    links.audition.control = nullptr;
    links.fZoom.control = nullptr;
    processor.editorOpen.store (false);

    // Prevents another meter tick while the editor is being taken apart.
    graph.meters.stopTimer();

    // Writes the settings only when the size has changed since opening.
    if (*sizeStepLink != sizeStepAtOpen || *heightLink != heightAtOpen)
        writeSettings (heightLink, sizeStepLink, nullptr, nullptr, nullptr);
}

void TolWispAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (dark);
}

void TolWispAudioProcessorEditor::resized()
{
    *heightLink = (float) getHeight();
    auto& ui = UiScale::get();
    // The scale follows the height alone; the fixed aspect ratio makes the width go with it. It
    // has to be current before layoutAll() uses it.
    ui.setForWindowHeight (*heightLink);
    scale = ui.scale;
    imageScale = ui.imageScale;
    layoutAll ((float) getWidth(), (float) getHeight());
}

juce::Button* TolWispAudioProcessorEditor::inputMonitorToggle() noexcept
{
    return &graph.meters.panel.monitorSourceToggle;
}

//==============================================================================
// Reactions.

void TolWispAudioProcessorEditor::checkPresetModified (juce::Slider& control, float snapshotValue)
{
    // The tolerance absorbs the difference between the slider's double and the stored float:
    // against a snapshot of 2, 2.0005 counts as unchanged and 2.002 as changed.
    presetCheck (std::abs ((float) control.getValue() - snapshotValue) > 0.001f);
}

void TolWispAudioProcessorEditor::checkPresetModified (juce::Button& control, bool snapshotState)
{
    presetCheck (control.getToggleState() != snapshotState);
}

// Works as a one-shot. The first difference lowers presetChangeWatch, so later changes pass
// through without effect until the watch is raised again. Moving a control back to its preset
// value does not undo the mark.
void TolWispAudioProcessorEditor::presetCheck (bool differs)
{
    auto& selection = processor.presetSelection;

    // Only the first change after a preset was applied flips the flags.
    if (selection.presetChangeWatch.load() && differs)
    {
        selection.presetChangeWatch.store (false);
        modifiedLink->store (true);
        selection.allPresetValues.store (false);
    }

    // Consumes the flag as soon as the marker is updated, so the marker is refreshed once for each
    // time the flag is raised.
    if (modifiedLink->load())
    {
        presetBar.updateModifiedMarker();
        modifiedLink->store (false);
    }
}

// Finds the control by address. Ratio and knee need nothing but the preset comparison here, while
// threshold also moves its marker and the look-ahead switch sets the processor.
void TolWispAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto& g = graph;
    auto& snap = processor.presetSnapshot;

    if (slider == &g.thresholdKnob)
    {
        g.thresholdMarker.setThresholdDb ((float) g.thresholdKnob.getValue());
        checkPresetModified (g.thresholdKnob, snap.threshold);
    }
    else if (slider == &g.ratioKnob)
    {
        checkPresetModified (g.ratioKnob, snap.ratioPosition);
    }
    else if (slider == &g.kneeKnob)
    {
        checkPresetModified (g.kneeKnob, snap.knee);
    }
    else if (slider == &g.lookAheadSwitch)
    {
        auto& sw = g.lookAheadSwitch;
        processor.setLookAheadFromSwitch ((float) sw.getValue(), (float) sw.getMaximum());
        checkPresetModified (g.lookAheadSwitch, snap.lookAheadPosition);
    }
}

void TolWispAudioProcessorEditor::setMeterTimerForPower (bool on)
{
    graph.meters.followProcessing (on);
}

// The toggle state read here is the one after the click. Each branch acts on it first; the ones
// for controls in the preset then compare it with the snapshot, which the input monitor toggle
// skips.
void TolWispAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    auto& g = graph;
    auto& snap = processor.presetSnapshot;
    const bool s = button->getToggleState();

    if (button == &g.auditionToggle)
    {
        processor.setAudition (s);
        checkPresetModified (*button, snap.audition);
    }
    else if (button == &g.inputRoutingToggle)
    {
        processor.setInputSliderMode (s);
        checkPresetModified (*button, snap.inputSlider);
    }
    else if (button == inputMonitorToggle())
    {
        processor.setInputMonitorShowsKey (s);
    }
    else if (button == &g.bypassButton)
    {
        // For this button a true state means powered on, so the same value keeps the meters
        // running and picks the bright colours.
        setMeterTimerForPower (s);
        applyPowerColours (s);
        repaint();
        checkPresetModified (*button, snap.onOff);
    }
    else if (button == &g.sideChainToggle)
    {
        // Changing the side chain in either direction turns the input monitor on if it was off.
        // The synchronous notification lets its listeners finish before the key itself changes.
        if (auto* monitor = inputMonitorToggle(); monitor != nullptr && ! monitor->getToggleState())
            monitor->setToggleState (true, juce::sendNotificationSync);

        processor.setSideChainKey (s);
        checkPresetModified (*button, snap.sideChainSet);
    }
    else if (button == &g.lookAheadButton)
    {
        processor.setLookAhead (s);
        setLookAheadSwitchColours (s, g.bypassButton.getToggleState());
        g.lookAheadSwitch.repaint();
        checkPresetModified (*button, snap.lookAheadOn);
    }
}

// Look-ahead being off takes precedence over power: the switch is then grey in both power states.
// Only with look-ahead on does power choose between full and dimmed colours.
void TolWispAudioProcessorEditor::setLookAheadSwitchColours (bool lookAheadOn, bool powerOn)
{
    auto& sw = graph.lookAheadSwitch;
    if (! lookAheadOn)
        setSwitchColours (sw, inactiveGrey, dark, dimAccent, inactiveGrey);
    else if (powerOn)
        setSwitchColours (sw, light, dark, accent, light);
    else
        setSwitchColours (sw, juce::Colour (palette::dimLookAheadThumb), dark, accent.withAlpha ((juce::uint8) 0x80),
                          inactiveGrey);
}

// Changes only colours and the marker's active flag, not the processor, so it can be called again
// with the same state without further effect.
void TolWispAudioProcessorEditor::applyPowerColours (bool on)
{
    auto& g = graph;
    const auto pick = [on] (juce::Colour a, juce::Colour b) { return on ? a : b; };

    // Takes the look through its base class, so one helper serves every knob whose look derives
    // from it.
    const auto knobColours = [&] (KnobLookBase& look, MySlider& knob, bool endLabels) {
        look.accentColour = pick (accent, dimAccent);
        look.lightColour = pick (light, inactiveGrey);
        setTextColour (knob.descLabel, pick (light, inactiveGrey));
        if (endLabels)
        {
            setTextColour (knob.minLabel, pick (captionGrey, inactiveGrey));
            setTextColour (knob.maxLabel, pick (captionGrey, inactiveGrey));
        }
        knob.repaint();
    };

    for (auto* fader : { &g.inputFader, &g.outputFader })
    {
        fader->look.accentColour = pick (accent, dimAccent);
        fader->look.lightColour = pick (light, inactiveGrey);
        setTextColour (fader->descLabel, pick (light, inactiveGrey));
        fader->repaint();
    }

    for (auto* knob : { &g.thresholdKnob, &g.kneeKnob, &g.attackKnob, &g.releaseKnob, &g.styleKnob, &g.filterKnob,
                        &g.mixKnob })
        knobColours (knob->look, *knob, true);
    knobColours (g.ratioKnob.look, g.ratioKnob, true);
    knobColours (g.masterKnob.look, g.masterKnob, true);
    setTextColour (g.ratioKnob.infinityLabel, pick (accent, dimAccent));

    std::vector<TolToggle_Button*> toggles { &g.inputRoutingToggle, &g.feedbackToggle, &g.sideChainToggle,
                                             &g.auditionToggle, &g.bypassButton };
    toggles.push_back (&g.meters.panel.monitorSourceToggle);
    for (auto* toggle : toggles)
    {
        toggle->ownedLookAndFeel->onColour = pick (light, dimLight);
        setTextColour (toggle->captionLabel, pick (light, dimLight));
        toggle->repaint();
    }
    // The bypass button carries a second look besides the one set in the loop, and both need the
    // same colour. JUCE paints later, so setting it after the loop's repaint() still takes effect.
    g.bypassButton.powerLook.onColour = pick (light, dimLight);

    const auto switchColours = [&] (SwitchSlider& sw) {
        // Alpha 0x80 is about half, which dims the track but keeps its hue.
        setSwitchColours (sw, pick (light, dimLight), dark, on ? accent : accent.withAlpha ((juce::uint8) 0x80),
                          pick (light, inactiveGrey));
    };
    switchColours (g.lockSwitch);

    g.volumeRuler.textColour = pick (light, dimLight);
    g.volumeRuler.repaint();
    switchColours (g.zoomSelector.zoomSlider);

    g.setScaleTextColour (pick (light, inactiveGrey), on);

    // The marker, zoom label and zoom button get no repaint of their own here; they rely on the
    // caller repainting the whole editor, as buttonClicked() does.
    g.thresholdMarker.active.store (on);
    g.zoomSelector.zoomLabel.look->fillColour = pick (light, dimLight);
    g.zoomButton.look->colour = pick (light, dimLight);

    // Checks the look-ahead button so that switching power on does not light up a switch whose
    // function is off.
    if (g.lookAheadButton.getToggleState())
        setSwitchColours (g.lookAheadSwitch, pick (light, dimLight), dark, pick (accent, dimAccent),
                          pick (light, inactiveGrey));
    else
        setSwitchColours (g.lookAheadSwitch, inactiveGrey, dark, dimAccent, inactiveGrey);

    setTextColour (productLabel, pick (light, dimLabel));
    editionLogo.logoColour = pick (light, dimLabel);
    // The logo is dimmed twice when power is off, by the darker colour and by 40 percent opacity.
    editionLogo.logoAlpha = on ? 1.0f : 0.4f;
    editionLogo.repaint();
}
} // namespace tolwisp
