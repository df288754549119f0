// The editor's control set-up: binds every automated control to its parameter,
// gives the non-automated controls their stored values, hooks the preset check,
// sets the texts and the always-on-top order, and installs the value texts.

#include "TolWispAudioProcessorEditor.h"

#include "Palette.h"
#include "ValueMaps.h"
#include "ValueText.h"

#include <cmath>
#include <functional>

namespace tolwisp
{
// The attachment keeps references to the state and the button, so whoever holds the result has to
// destroy it before either of them.
std::unique_ptr<TolWispAudioProcessorEditor::ButtonAttachment>
    TolWispAudioProcessorEditor::makeButtonAttachment (juce::AudioProcessorValueTreeState& state,
                                                       const juce::String& id, juce::Button& button)
{
    return std::make_unique<ButtonAttachment> (state, id, button);
}

// Feedback and on/off each have their own maker, though both just forward to makeButtonAttachment.
// A change meant for one of them belongs in its maker; a change in the shared one reaches both.
std::unique_ptr<TolWispAudioProcessorEditor::ButtonAttachment>
    TolWispAudioProcessorEditor::makeFeedbackAttachment (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& id, juce::Button& button)
{
    return makeButtonAttachment (state, id, button);
}

std::unique_ptr<TolWispAudioProcessorEditor::ButtonAttachment>
    TolWispAudioProcessorEditor::makeOnOffAttachment (juce::AudioProcessorValueTreeState& state,
                                                      const juce::String& id, juce::Button& button)
{
    return makeButtonAttachment (state, id, button);
}

void TolWispAudioProcessorEditor::setUpSlider (MySlider& slider, const char* parameterID,
                                               juce::Slider::SliderStyle style, float reset,
                                               const juce::String& name, const juce::String& minText, double minValue,
                                               const juce::String& maxText, double maxValue, bool listen)
{
    slider.attachToParameter (&processor.parameters, parameterID);
    // The slider keeps a pointer to the parameter's own range, not a copy, so the parameter has to
    // outlive the slider's use of it. An unknown ID leaves parameterRange as it was.
    if (auto* parameter = processor.parameters.getParameter (parameterID))
        slider.parameterRange = &parameter->getNormalisableRange();
    slider.resetValue = reset;
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Threshold, ratio and knee pass true, so the editor hears of their changes as a listener. The
    // other sliders set up here pass false and bring a preset check as onValueChange instead.
    if (listen)
        slider.addListener (this);
    slider.descLabel.setText (name, juce::dontSendNotification);
    // An empty text leaves the end label without text or value, as for the faders and MASTER.
    // Otherwise the label also stores the end of the range that it stands for.
    if (minText.isNotEmpty())
    {
        slider.minLabel.setText (minText, juce::dontSendNotification);
        slider.minLabel.setValue (minValue);
    }
    if (maxText.isNotEmpty())
    {
        slider.maxLabel.setText (maxText, juce::dontSendNotification);
        slider.maxLabel.setValue (maxValue);
    }
    slider.valueBox.setVisible (false);
}

void TolWispAudioProcessorEditor::setUpControls()
{
    auto& g = graph;
    auto& links = processor.editorControlLinks;
    auto& snap = processor.presetSnapshot;
    const auto vertical = juce::Slider::LinearVertical;
    const auto rotary = juce::Slider::RotaryVerticalDrag;
    // Returns a copy of the range. The ID has to name an existing parameter, because the pointer
    // is used without a test, unlike in setUpSlider.
    const auto range = [this] (const char* id) { return processor.parameters.getParameter (id)->getNormalisableRange(); };

    // Each automated slider: bind and label it, hook its preset check, show its value, then its fine factor.
    const auto knob = [&] (MySlider& slider, const char* id, juce::Slider::SliderStyle style, float reset, float fine,
                           const char* name, const juce::String& minText, const juce::String& maxText, bool listen,
                           std::function<void()> onChange) {
        const auto r = range (id);
        setUpSlider (slider, id, style, reset, name, minText, r.start, maxText, r.end, listen);
        // The callback goes in only after the binding, so a value sent synchronously while the
        // slider attaches does not run the preset check. An empty function leaves onValueChange
        // alone.
        if (onChange)
            slider.onValueChange = std::move (onChange);
        slider.valueChanged();
        slider.setFineFactor (fine);
    };
    // The closure refers to the slider and to the snapshot entry itself, so each check compares
    // with the entry's value at that moment, even after another preset was stored. The entry must
    // therefore be a lasting field such as one of presetSnapshot, never a temporary.
    const auto check = [this] (MySlider& slider, const float& entry) {
        return [this, &slider, &entry] { checkPresetModified (slider, entry); };
    };

    knob (g.inputFader, INPUT_ID, vertical, 0.0f, 0.075f, "IN", {}, {}, false, check (g.inputFader, snap.input));
    knob (g.outputFader, OUTPUT_ID, vertical, 0.0f, 0.075f, "OUT", {}, {}, false, check (g.outputFader, snap.output));

    // No parameter stands behind this toggle, so its state comes from the processor's stored link.
    // The listener is added first because setToggleState notifies at once, but only if the state
    // really changes.
    g.inputRoutingToggle.attachment.reset();
    g.inputRoutingToggle.addListener (this);
    g.inputRoutingToggle.setButtonText ("SC");
    g.inputRoutingToggle.setToggleState (links.inputSlider.value, juce::sendNotificationSync);

    g.feedbackToggle.attachment = makeFeedbackAttachment (processor.parameters, FEEDBACK_ID, g.feedbackToggle);
    // Set after the attachment, whose first update would otherwise count as a click and run the
    // check.
    g.feedbackToggle.onClick = [this] { checkPresetModified (graph.feedbackToggle, processor.presetSnapshot.feedback); };

    knob (g.thresholdKnob, THRESHOLD_ID, rotary, -6.0f, 0.1f, "THRESHOLD", juce::String (-60) + " dB", "0 dB", true, {});

    g.ratioKnob.limitOn = true;
    g.ratioKnob.limitValue = 8.0f;
    {
        const auto r = range (RATIO_ID);
        setUpSlider (g.ratioKnob, RATIO_ID, rotary, 4.2144203f, "RATIO", "1:1", r.start, "-0.1:1", r.end, true);
        float infinity = 0.0f;
        // The label needs a position on the slider, not a ratio, so a ratio of 1000 is converted
        // to serve as infinity. This step, which has to precede the first valueChanged, is why the
        // ratio knob does not go through the knob lambda.
        ratioToSliderPosition (1000.0f, infinity);
        g.ratioKnob.infinityLabel.setValue (infinity);
        g.ratioKnob.valueChanged();
        g.ratioKnob.setFineFactor (0.1f);
    }

    knob (g.kneeKnob, KNEE_ID, rotary, 0.0f, 0.2f, "KNEE", "HARD", "SOFT", true, {});
    knob (g.attackKnob, ATTACK_ID, rotary, 10.0f, 0.1f, "ATTACK", "FAST", "SLOW", false, check (g.attackKnob, snap.attack));
    knob (g.releaseKnob, RELEASE_ID, rotary, 100.0f, 0.1f, "RELEASE", "FAST", "SLOW", false,
          check (g.releaseKnob, snap.release));
    knob (g.styleKnob, DIODE_ID, rotary, -0.7f, 0.1f, "STYLE", "DI", "AN", false, check (g.styleKnob, snap.diode));

    // Lock switch: its own fine factors; the range link comes last.
    g.lockSwitch.attachToParameter (&processor.parameters, HOLD_ID);
    g.lockSwitch.resetValue = 0.0f;
    g.lockSwitch.setSliderStyle (juce::Slider::LinearHorizontal);
    g.lockSwitch.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    g.lockSwitch.showValueText = true;
    g.lockSwitch.valueBox.setVisible (false);
    g.lockSwitch.onValueChange = check (g.lockSwitch, snap.holdPosition);
    // This runs before parameterRange is linked, the reverse of the knob lambda, where setUpSlider
    // links the range first.
    g.lockSwitch.valueChanged();
    g.lockSwitch.parameterRange = &processor.parameters.getParameter (HOLD_ID)->getNormalisableRange();

    knob (g.filterKnob, FILTER_FREQ_ID, rotary, 15.0f, 0.1f, "SC LOW CUT", "OFF", "20kHz", false,
          check (g.filterKnob, snap.filterFreq));

    g.sideChainToggle.attachment.reset();
    g.sideChainToggle.addListener (this);
    // placeToggle skips a toggle with an empty caption, so this text has to be in place before the
    // layout.
    g.sideChainToggle.captionLabel.setText ("SIDE CHAIN", juce::dontSendNotification);
    g.sideChainToggle.captionLabel.setJustificationType (juce::Justification::centred);
    g.sideChainToggle.captionLabel.setColour (juce::Label::textColourId, juce::Colour (palette::light));
    g.sideChainToggle.setToggleState (links.sideChainSet.value, juce::sendNotificationSync);

    g.auditionToggle.attachment.reset();
    g.auditionToggle.addListener (this);
    g.auditionToggle.setToggleState (links.audition.value, juce::sendNotificationSync);

    // Look-ahead switch: no parameter; its time lives in the processor.
    {
        auto& sw = g.lookAheadSwitch;
        // Without a parameter nothing else supplies a range, and it has to come before setValue,
        // which clamps to it. The stored time is converted to a slider position, and that position
        // also becomes the reset value, so a reset returns to the time found at set-up.
        sw.setRange (0.0, lookAheadMaximumMs, 0.01);
        sw.attachToParameter (nullptr, {});
        const float stored = links.lookAheadTime.value;
        const float position = timeToDisplayedPosition (stored, lookAheadMaximumMs);
        sw.resetValue = position;
        sw.setSliderStyle (juce::Slider::LinearHorizontal);
        sw.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        sw.addListener (this);
        sw.descLabel.setText ("Look ahead", juce::dontSendNotification);
        sw.showValueText = true;
        sw.valueBox.setVisible (false);
        // The direct call covers the case where the switch already stands at the stored position:
        // setValue then sends nothing, and the value text would not be brought up to date.
        sw.valueChanged();
        sw.setValue (position, juce::sendNotificationSync);
    }

    g.lookAheadButton.attachment.reset();
    g.lookAheadButton.addListener (this);
    g.lookAheadButton.setButtonText ({});
    g.lookAheadButton.setToggleState (links.lookAheadOn.value, juce::sendNotificationSync);

    knob (g.mixKnob, DRYWET_ID, rotary, 100.0f, 0.1f, "MIX", "DRY", "WET", false, check (g.mixKnob, snap.dryWet));

    g.zoomSelector.setAlwaysOnTop (true);
    {
        auto& zoom = g.zoomSelector.zoomSlider;
        zoom.dragFactor = 1.0f;
        zoom.setRange (-60.0, -6.0, 0.01);
        zoom.attachToParameter (nullptr, {});
        // The graph, not the editor, listens to the zoom slider.
        zoom.addListener (&graph);
        zoom.resetValue = -24.0f;
        zoom.setSliderStyle (juce::Slider::LinearHorizontal);
        zoom.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        zoom.showValueText = false;
        zoom.valueBoxEnabled = false;
        zoom.valueBox.setVisible (false);
        zoom.valueChanged();

        // A stored zoom outside -60 to -6, such as 0 or -70, is replaced by -24 through the
        // processor. The value is read again afterwards, so the slider gets the link's current
        // content.
        if (links.fZoom.value > -6.0f || links.fZoom.value < -60.0f)
            processor.setMeterZoom (-24.0f);
        const double stored = links.fZoom.value;
        // setValue sends nothing when the value stays the same. If the slider stands at -6 and -6
        // is stored, the graph would never hear of its zoom, so it is called by hand. The
        // comparison has to be made before setValue.
        const bool unchanged = zoom.getValue() == stored;
        zoom.setValue (stored, juce::sendNotificationSync);
        if (unchanged)
            graph.sliderValueChanged (&zoom);
    }

    auto& panel = g.meters.panel;
    panel.monitorSourceToggle.addListener (this);
    panel.monitorSourceToggle.setButtonText ("SC");
    panel.monitorSourceToggle.setToggleState (processor.inputMonitorShowsKeyCopy, juce::sendNotificationSync);
    panel.monitorSourceToggle.setAlwaysOnTop (true);

    // On children already added, each of these calls also brings its component to the front, so
    // their order in this method sets the order among the always-on-top ones. The zoom button
    // comes last and ends up foremost.
    panel.levelTicks.setAlwaysOnTop (true);
    panel.gainReductionTicks.setAlwaysOnTop (true);
    g.gainReductionScale.setAlwaysOnTop (true);
    panel.resetMonitorLabels();

    knob (g.masterKnob, MASTER_ID, rotary, 0.0f, 0.1f, "MASTER", {}, {}, false, check (g.masterKnob, snap.master));

    productLabel.setText ("tolWisp", juce::dontSendNotification);
    productLabel.setJustificationType (juce::Justification::left);
    // No side borders: the text starts at the label's left edge, so that it ends
    // before the edition logo, which overlaps the label's right part.
    productLabel.setBorderSize ({ 1, 0, 1, 0 });
    productLabel.setColour (juce::Label::textColourId, juce::Colour (palette::light));

    g.bypassButton.attachment = makeOnOffAttachment (processor.parameters, ON_OFF_ID, g.bypassButton);
    g.bypassButton.addListener (this);
    g.bypassButton.setButtonText ("BYPASS");
    // The listener is added after the attachment has sent its first state, so the editor has not
    // heard of it. This call applies that state once, whether bypass is on or off.
    buttonClicked (&g.bypassButton);

    g.thresholdMarker.setAlwaysOnTop (true);
    panel.inputPeakLabel.setAlwaysOnTop (true);
    panel.outputPeakLabel.setAlwaysOnTop (true);
    panel.gainReductionPeakLabel.setAlwaysOnTop (true);
    g.zoomButton.setAlwaysOnTop (true);
    // The zoom slider has to hold its final value by now. The sign is dropped and the fraction
    // cut: -24.5 shows as 24.
    g.zoomButton.setButtonText (juce::String ((int) absoluteValue ((float) g.zoomSelector.zoomSlider.getValue())));
}

void TolWispAudioProcessorEditor::assignValueTextFunctions()
{
    auto& g = graph;
    // Each ID passed here needs an entry behind valueTextOfParameter, since the returned pointer
    // is used without a test. A new automated control needs both the entry and a line below.
    const auto install = [] (juce::Slider& control, const char* parameterId)
    {
        const auto* pair = valueTextOfParameter (parameterId);
        installValueText (control, pair->fromValue, pair->toValue);
    };
    install (g.kneeKnob, KNEE_ID);
    install (g.lockSwitch, HOLD_ID);
    // The look-ahead switch has no parameter ID to look up, so its two text functions are passed
    // directly.
    installValueText (g.lookAheadSwitch, lookAheadTextFromValue, lookAheadValueFromText);
    install (g.mixKnob, DRYWET_ID);
    install (g.outputFader, OUTPUT_ID);
    install (g.inputFader, INPUT_ID);
    install (g.filterKnob, FILTER_FREQ_ID);
    install (g.releaseKnob, RELEASE_ID);
    install (g.attackKnob, ATTACK_ID);
    install (g.thresholdKnob, THRESHOLD_ID);
    install (g.ratioKnob, RATIO_ID);
    install (g.styleKnob, DIODE_ID);
}
} // namespace tolwisp
