// CompGraph: the owner of every control, meter, scale and zoom widget of the
// editor window, and the meter zoom's reaction (range, label step, texts).

#include "CompGraph.h"

#include "Palette.h"

#include <cmath>

namespace tolwisp
{
// Builds the editor's widgets and points the meters and scales at three numbers held by the
// processor: range, label step and offset. A move of the zoom slider runs through
// sliderValueChanged, which stores the new range first and then updates what is derived from it.
// setScaleTextColour recolours the scales and readouts. The pointers and the zoom selector must
// stay declared before the members built from them.
CompGraph::CompGraph (TolWispAudioProcessor& p)
    : processor (p),
      graphRange (&p.graphRangeDb),
      graphLabelStep (&p.graphLabelStepDb),
      graphOffset (&p.graphOffsetDb),
      zoomButton (&zoomSelector.zoomSlider),
      graphWindow (graphRange, graphLabelStep, graphOffset),
      graphHandles (graphWindow),
      thresholdMarker (graphRange, graphOffset),
      lookAheadSwitch (new LikeSwitchSlider_LAF()),
      lockSwitch (new SwitchHold_LAF()),
      lookAheadButton (&lookAheadSwitch),
      sideChainToggle (new SideChainButton_LAF()),
      auditionToggle (new AuditionButton_LAF()),
      inputRoutingToggle (new SideChainButton_LAF()),
      feedbackToggle (new FeedbackButton_LAF()),
      meters (p.meters.meterInputPeaks, p.meters.meterOutputPeaks, p.meters.meterGainMins, graphRange, graphOffset,
              graphLabelStep, &p.meterChannelCount),
      gainReductionScale (graphRange, graphOffset, graphLabelStep)
{
    *graphRange = -48.0f;
    *graphLabelStep = 6.0f;

    kneeKnob.wheelFineFactor = 0.4f;
    kneeKnob.wheelFollowsDragFine = false;

    lookAheadSwitch.descLabel.setLinkedButton (&lookAheadButton);
}

juce::Slider* CompGraph::zoomSlider() noexcept
{
    return &zoomSelector.zoomSlider;
}

float CompGraph::labelStepForRange (float r) noexcept
{
    // The tests are strict, so a boundary belongs to the finer step: -48 gives 6, -40 gives 3, -16
    // gives 2 and -10 gives 1.
    if (r < -40.0f)
        return 6.0f;
    if (r < -16.0f)
        return 3.0f;
    if (r < -10.0f)
        return 2.0f;
    return 1.0f;
}

juce::String CompGraph::zoomText (double zoomDb)
{
    // JUCE does not round when asked for zero decimals, so std::round has to come first.
    return juce::String (std::round (std::abs (zoomDb)), 0, false);
}

void CompGraph::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr || slider != zoomSlider())
        return;

    const double v = slider->getValue();
    *graphRange = (float) v;
    processor.setMeterZoom (*graphRange);

    const float r = *graphRange;
    *graphLabelStep = labelStepForRange (r);

    graphHandles.repaint();
    gainReductionScale.repaint();

    // The marker keeps a line worked out from the range at call time, so the unchanged threshold
    // is set again to move it.
    thresholdMarker.setThresholdDb ((float) thresholdKnob.getValue());

    meters.panel.updateLevelGradient();

    const auto text = zoomText (v);
    zoomSelector.zoomLabel.setText (text, juce::dontSendNotification);
    zoomButton.setButtonText (text);

    // A wider range gives a smaller decay: -48 gives 0.0307 and -10 gives 0.063. The result stays
    // positive down to about -84 dB.
    const float decay = (r * 0.0017f + 0.143f) * 0.5f;
    auto& panel = meters.panel;
    for (auto* bar : { &panel.inputBars[0], &panel.inputBars[1], &panel.outputBars[0], &panel.outputBars[1] })
        bar->decayPerTick.store (decay);
}

void CompGraph::setScaleTextColour (const juce::Colour& colour, const bool& on)
{
    gainReductionScale.textColour = colour;
    graphWindow.textColour = colour;
    gainReductionScale.repaint();
    graphHandles.repaint();

    auto& panel = meters.panel;
    for (auto* header : { &panel.inHeader, &panel.outHeader, &panel.gainReductionHeader })
        header->setColour (juce::Label::textColourId, colour);
    panel.gainReductionPeakLabel.setColour (juce::Label::textColourId, colour);

    for (auto* label : { &panel.inputPeakLabel, &panel.outputPeakLabel })
    {
        label->powerOn = on;
        // A clipped readout keeps the accent colour, at about half opacity when the power is off,
        // instead of taking the new colour.
        if (label->clipped.load())
            label->setColour (juce::Label::textColourId, juce::Colour (palette::accent).withAlpha ((juce::uint8) (on ? 0xff : 0x80)));
        else
            label->setColour (juce::Label::textColourId, colour);
    }
}
} // namespace tolwisp
