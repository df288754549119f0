#include "CompGraph.h"

#include "Palette.h"

#include <cmath>

namespace tolwisp
{
CompGraph::CompGraph (TolWispAudioProcessor& p)
    : processor (p),
      graphRange (&p.graphRangeDb),
      graphLabelStep (&p.graphLabelStepDb),
      graphOffset (&p.graphOffsetDb),
#if TOLWISP_HAVE_SCALES
      zoomButton (&zoomSelector.zoomSlider),
      graphWindow (graphRange, graphLabelStep, graphOffset),
      graphHandles (graphWindow),
      thresholdMarker (graphRange, graphOffset),
#endif
      lookAheadSwitch (new LikeSwitchSlider_LAF()),
      lockSwitch (new SwitchHold_LAF()),
      lookAheadButton (&lookAheadSwitch),
      sideChainToggle (new SideChainButton_LAF()),
      auditionToggle (new AuditionButton_LAF()),
      inputRoutingToggle (new SideChainButton_LAF()),
      feedbackToggle (new FeedbackButton_LAF())
#if TOLWISP_HAVE_METERS
      ,
      meters (p)
#endif
#if TOLWISP_HAVE_SCALES
      ,
      gainReductionScale (graphRange, graphOffset, graphLabelStep)
#endif
{
    *graphRange = -48.0f;
    *graphLabelStep = 6.0f;

    kneeKnob.wheelFineFactor = 0.4f;
    kneeKnob.wheelFollowsDragFine = false;

    lookAheadSwitch.descLabel.setLinkedButton (&lookAheadButton);
}

juce::Slider* CompGraph::zoomSlider() noexcept
{
#if TOLWISP_HAVE_SCALES
    return &zoomSelector.zoomSlider;
#else
    return nullptr;
#endif
}

float CompGraph::labelStepForRange (float r) noexcept
{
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
    return juce::String (std::round (std::abs (zoomDb)), 0, false);
}

void CompGraph::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr || slider != zoomSlider())
        return;

    const double v = slider->getValue();
    *graphRange = (float) v;
    processor.editorControlLinks.fZoom.value = *graphRange;

    const float r = *graphRange;
    *graphLabelStep = labelStepForRange (r);

#if TOLWISP_HAVE_SCALES
    graphHandles.repaint();
    gainReductionScale.repaint();

    thresholdMarker.setThresholdDb ((float) thresholdKnob.getValue());
#endif

#if TOLWISP_HAVE_METERS
    auto& panel = meters.panel;
    const float o = *graphOffset;
    const float L = panel.barLength;
    const float T = panel.gradientTopOffset;
    const float a = -(o / r) * L;
    panel.levelGradient = juce::ColourGradient (juce::Colour (palette::accent), 0.0f, a + T,
                                                juce::Colour (palette::meterGreen), 0.0f,
                                                a - (228.0f / (r * 0.3333333f)) * T, false);
    panel.levelGradient.addColour (0.5, juce::Colour (palette::yellow));
#endif

#if TOLWISP_HAVE_SCALES
    const auto text = zoomText (v);
    zoomSelector.zoomLabel.setText (text, juce::dontSendNotification);
    zoomButton.setButtonText (text);
#endif

#if TOLWISP_HAVE_METERS
    const float decay = (r * 0.0017f + 0.143f) * 0.5f;
    for (auto* bar : { &panel.inputBars[0], &panel.inputBars[1], &panel.outputBars[0], &panel.outputBars[1] })
        bar->decayPerTick.store (decay);
#endif
}

void CompGraph::setScaleTextColour (const juce::Colour& colour, const bool& on)
{
#if TOLWISP_HAVE_SCALES
    gainReductionScale.textColour = colour;
    graphWindow.textColour = colour;
    gainReductionScale.repaint();
    graphHandles.repaint();
#endif
#if TOLWISP_HAVE_METERS

    auto& panel = meters.panel;
    for (auto* header : { &panel.inHeader, &panel.outHeader, &panel.gainReductionHeader })
        header->setColour (juce::Label::textColourId, colour);
    panel.gainReductionPeakLabel.setColour (juce::Label::textColourId, colour);

    for (auto* label : { &panel.inputPeakLabel, &panel.outputPeakLabel })
    {
        label->powerOn = on;
        if (label->clipped.load())
            label->setColour (juce::Label::textColourId, juce::Colour (palette::accent).withAlpha ((juce::uint8) (on ? 0xff : 0x80)));
        else
            label->setColour (juce::Label::textColourId, colour);
    }
#else
    juce::ignoreUnused (on);
#endif
}
} // namespace tolwisp
