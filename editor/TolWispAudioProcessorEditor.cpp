#include "TolWispAudioProcessorEditor.h"

#include "Palette.h"
#include "UserSettings.h"
#include "ValueMaps.h"
#include "ValueText.h"

#include <cmath>

namespace tolwisp
{
namespace
{
int trunc (float v) noexcept { return (int) v; }

/** To the nearest integer, halves away from zero, kept as a float. */
float roundf (float v) noexcept { return std::round (v); }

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

void setSwitchColours (SwitchSlider& s, juce::Colour thumb, juce::Colour icon, juce::Colour track, juce::Colour name)
{
    auto& look = *s.ownedLookAndFeel;
    look.thumbColour = thumb;
    look.iconColour = icon;
    look.trackColour = track;
    setNameLabelColour (s.descLabel, name);
    s.repaint();
}

void setCornerRadii (RoundedCornersRect& look, float tl, float tr, float br, float bl)
{
    look.topLeftRadius = tl;
    look.topRightRadius = tr;
    look.bottomRightRadius = br;
    look.bottomLeftRadius = bl;
}
} // namespace

//==============================================================================
TolCorner::TolCorner (juce::Component* editorToResize, juce::ComponentBoundsConstrainer* sizeRules,
                      std::atomic<bool>& resizingFlag)
    : juce::ResizableCornerComponent (editorToResize, sizeRules),
      editor (editorToResize),
      resizing (&resizingFlag),
      boundsConstrainer (sizeRules)
{
    triangle.addTriangle (0.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0.0f);
}

void TolCorner::layout (float e, int windowWidth, int windowHeight)
{
    triangle.clear();
    triangle.addTriangle (0.0f, e, e, e, e, 0.0f);
    setBounds (trunc ((float) windowWidth - e), trunc ((float) windowHeight - e), trunc (e), trunc (e));
}

void TolCorner::paint (juce::Graphics& g)
{
    g.setColour (light);
    g.fillPath (triangle);
}

void TolCorner::mouseExit (const juce::MouseEvent&)
{
    resizing->store (false);
    ctrlClickHandled = false;
}

void TolCorner::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown())
    {
        if (editor != nullptr)
            editor->setBounds (editor->getX(), editor->getY(), 710, 421);
        ctrlClickHandled = true;
        return;
    }

    resizing->store (true);
    if (editor != nullptr)
        startBounds = editor->getBounds();
    if (boundsConstrainer != nullptr)
        boundsConstrainer->resizeStart();
}

void TolCorner::mouseDrag (const juce::MouseEvent& e)
{
    if (ctrlClickHandled || editor == nullptr)
        return;

    if (e.mods.isCtrlDown())
    {
        editor->setBounds (editor->getX(), editor->getY(), 710, 421);
        return;
    }

    if (! resizing->load())
        resizing->store (true);

    auto r = startBounds.withSize (juce::jmax (0, startBounds.getWidth() + e.getDistanceFromDragStartX()),
                                   juce::jmax (0, startBounds.getHeight() + e.getDistanceFromDragStartY()));

    if (boundsConstrainer != nullptr)
        boundsConstrainer->setBoundsForComponent (editor, r, false, false, true, true);
    else
        editor->setBounds (r);
}

void TolCorner::mouseUp (const juce::MouseEvent&)
{
    resizing->store (false);

    if (ctrlClickHandled)
        ctrlClickHandled = false;
    else if (boundsConstrainer != nullptr)
        boundsConstrainer->resizeEnd();
}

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

    readSettings (&heightAtOpen, &sizeStepAtOpen, nullptr, nullptr, nullptr);
    *sizeStepLink = sizeStepAtOpen;
    *heightLink = heightAtOpen;

    auto& ui = UiScale::get();
    ui.setForWindowHeight (heightAtOpen);
    scale = ui.scale;
    imageScale = ui.imageScale;

    channelCountLink->store (processor.getBusCount (true) == 0 ? 0
                                                               : juce::jmin (2, processor.getChannelCountOfBus (true, 0)));

    addChildren();
    setUpControls();
    assignValueTextFunctions();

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

    graphMarginBase = 10.0f;
    graphMargin.store (10.0f * scale);
    widthBase = baseWidth;
    scaledWidth = baseWidth * scale;

    graph.zoomButton.setVisible (true);
    addAndMakeVisible (corner);

    setResizable (true, false);
    setSize (trunc (baseWidth * scale), trunc (baseHeight * scale));
    setResizeLimits (532, 315, 1420, 842);
    getConstrainer()->setFixedAspectRatio (juce::jmax (0.0, (double) (scaledWidth / (scale * baseHeight))));

    sliderValueChanged (&graph.thresholdKnob);
    sliderValueChanged (&graph.ratioKnob);
    sliderValueChanged (&graph.kneeKnob);

    graph.meters.startTimer (AllMonitors::periodMs);
    processor.editorOpen.store (true);
}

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

    graph.meters.stopTimer();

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
    ui.setForWindowHeight (*heightLink);
    scale = ui.scale;
    imageScale = ui.imageScale;
    graphMargin.store (10.0f * scale);
    scaledWidth = baseWidth * scale;
    layoutAll ((float) getWidth(), (float) getHeight());
}

juce::Button* TolWispAudioProcessorEditor::inputMonitorToggle() noexcept
{
    return &graph.meters.panel.monitorSourceToggle;
}

//==============================================================================
// Children and layout.

void TolWispAudioProcessorEditor::addChildren()
{
    auto& g = graph;
    const auto add = [this] (juce::Component& c) { addAndMakeVisible (c); };
    const auto addKnob = [&add] (MySlider& k) {
        add (k);
        add (k.descLabel);
        add (k.minLabel);
        add (k.maxLabel);
        add (k.valueBox);
    };

    add (makerLogo);
    add (editionLogo);

    for (auto* fader : { &g.inputFader, &g.outputFader })
    {
        add (*fader);
        add (fader->descLabel);
        add (fader->valueBox);
    }
    add (g.volumeRuler);

    add (g.inputRoutingToggle);
    add (g.feedbackToggle);

    addKnob (g.thresholdKnob);
    add (g.ratioKnob);
    add (g.ratioKnob.infinityLabel);
    add (g.ratioKnob.descLabel);
    add (g.ratioKnob.minLabel);
    add (g.ratioKnob.maxLabel);
    add (g.ratioKnob.valueBox);
    for (auto* knob : { &g.kneeKnob, &g.attackKnob, &g.releaseKnob, &g.styleKnob })
        addKnob (*knob);

    add (g.lockSwitch);
    add (g.lockSwitch.valueBox);
    addKnob (g.filterKnob);

    add (g.sideChainToggle);
    add (g.sideChainToggle.captionLabel);
    add (g.auditionToggle);

    add (g.lookAheadSwitch);
    add (g.lookAheadSwitch.descLabel);
    add (g.lookAheadSwitch.valueBox);
    add (g.lookAheadButton);

    addKnob (g.mixKnob);

    add (g.graphHandles);
    add (g.zoomSelector);
    add (g.gainReductionScale);
    auto& panel = g.meters.panel;
    add (panel.levelTicks);
    add (panel.gainReductionTicks);
    add (panel.inputPeakLabel);
    add (panel.outputPeakLabel);
    add (panel.gainReductionPeakLabel);
    add (panel);
    add (panel.monitorSourceToggle);
    add (panel.inHeader);
    add (panel.outHeader);
    add (panel.gainReductionHeader);
    addChildComponent (g.zoomButton);
    add (productLabel);
    add (g.bypassButton);
    add (g.thresholdMarker);
    add (g.masterKnob);
    add (g.masterKnob.descLabel);
    add (g.masterKnob.valueBox);
    add (presetBar);
}

void TolWispAudioProcessorEditor::layoutAll (float W, float H)
{
    const float s = scale;
    layoutWidth = W;
    layoutHeight = H;

    float lx = W - 81.0f * s, ly = 20.0f * s, ls = s;
    makerLogo.placeAndScale (&lx, &ly, &ls);

    layoutLevelSection (25.0f * s, 10.0f * s + 48.0f * s, 95.0f * s, 275.0f * s + 105.0f * s - 48.0f * s);
    layoutKnobSection (95.0f * s + 25.0f * s + 50.0f * s, 22.0f * s + 58.0f * s, 290.0f * s, 310.0f * s);
    layoutMeterScale (290.0f * s + 170.0f * s + 5.0f * s, 50.0f * s, graphMargin.load());
    layoutMeterSection (W - 188.0f * s, 50.0f * s, 148.0f * s, 277.0f * s);

    presetBar.setBoundsAndScale ((W - 200.0f * s) * 0.5f, 16.0f * s, 200.0f * s, 20.0f * s, s);

    corner.layout (15.0f * s, getWidth(), getHeight());
}

void TolWispAudioProcessorEditor::placeSlider (MySlider& slider, int style, float x, float y, float w, float h,
                                               const char* name, const char* minText, const char* maxText)
{
    const float s = scale;
    slider.setBoundsScaled (&x, &y, &w, &h, sizeStepLink);

    const auto given = [] (const char* t) { return t != nullptr && *t != 0; };

    if (style == 6)
    {
        if (given (name))
            slider.descLabel.setBounds (trunc (x), trunc (y - 14.0f * s), trunc (w), trunc (14.0f * s));

        const bool wide = w > 50.0f * s;
        const float k = wide ? 0.28f * w : 0.3f * w;
        const float d = wide ? 7.0f * s : 5.0f * s;
        const int labelY = trunc (y + h - d);
        if (given (minText))
            slider.minLabel.setBounds (trunc (w * 0.5f - 20.0f * s + x - k), labelY, trunc (40.0f * s), trunc (11.0f * s));
        if (given (maxText))
            slider.maxLabel.setBounds (trunc (w * 0.5f - 20.0f * s + x + k), labelY, trunc (40.0f * s), trunc (11.0f * s));

        slider.valueBox.setFont (widgetFont().withHeight (12.0f * s));
        slider.valueBox.setBounds (trunc (x), trunc (y + h), trunc (w), trunc (20.0f * s));
    }
    else if (style == 1)
    {
        slider.descLabel.setBounds (trunc (x), trunc (y - 14.0f * s), trunc (w), trunc (14.0f * s));
        slider.valueBox.setFont (widgetFont().withHeight (12.0f * s));
        slider.valueBox.setBounds (trunc (x - (50.0f * s - w) * 0.5f), trunc (y + h), trunc (50.0f * s),
                                   trunc (20.0f * s));
    }
}

void TolWispAudioProcessorEditor::placeToggle (MyToggle_Button& toggle, float x, float y, float w, float h)
{
    const float s = scale;
    toggle.setBoundsScaled (x, y, w, h, &scale);

    if (toggle.captionLabel.getText().isNotEmpty())
    {
        toggle.captionLabel.setFont (widgetFont().withHeight (12.0f * s));
        toggle.captionLabel.setBounds (trunc (x - 6.0f * s), trunc (y - 20.0f * s), trunc (w + 12.0f * s),
                                       trunc (14.0f * s));
    }
}

void TolWispAudioProcessorEditor::placeSwitchSlider (SwitchSlider& control, float x, float y, float w, float h,
                                                     const char* name)
{
    const float s = scale;
    control.valueBox.setFont (widgetFont().withHeight (12.0f * s));
    control.valueBox.setBounds (trunc (x), trunc (y + h), trunc (w), trunc (20.0f * s));
    control.setSwitchBoundsScaled (&x, &y, &w, &h, sizeStepLink);

    if (name != nullptr && *name != 0)
        control.descLabel.setBounds (trunc (x - 6.0f * s), trunc (y - 20.0f * s), trunc (w + 12.0f * s),
                                     trunc (14.0f * s));
}

void TolWispAudioProcessorEditor::layoutLevelSection (float x, float y, float w, float h)
{
    const float s = scale;
    const float a = (float) trunc (20.0f * s);
    const float b = (float) trunc (30.0f * s);
    const float f = (float) trunc (h - 2.0f * a);
    const float left = (float) trunc (x);
    const float right = (float) trunc (x + w - b);

    placeSlider (graph.inputFader, 1, left, y + a, b, f, "IN", "", "");
    placeSlider (graph.outputFader, 1, right, y + a, b, f, "OUT", "", "");

    auto& ruler = graph.volumeRuler;
    ruler.setGeometry (s, f - 20.0f * s);
    ruler.setBounds (trunc (x + b), trunc (y + a), trunc (35.0f * s), trunc (f));

    placeToggle (graph.inputRoutingToggle, left, 380.0f * s, b, 16.0f * s);
    setCornerRadii (*graph.inputRoutingToggle.ownedLookAndFeel, 2.0f * s, 2.0f * s, 2.0f * s, 2.0f * s);
    placeToggle (graph.feedbackToggle, right, 380.0f * s, b, 16.0f * s);
    setCornerRadii (*graph.feedbackToggle.ownedLookAndFeel, 2.0f * s, 2.0f * s, 2.0f * s, 2.0f * s);
}

void TolWispAudioProcessorEditor::layoutKnobSection (float x, float y, float, float)
{
    const float s = scale;
    const float i = imageScale;
    const float k = (float) trunc (70.0f * s);

    placeSlider (graph.thresholdKnob, 6, x, y, k, k, "THRESHOLD", "min", "max");
    placeSlider (graph.ratioKnob, 6, 110.0f * s + x, y, k, k, "RATIO", "min", "max");
    placeSlider (graph.kneeKnob, 6, 220.0f * s + x, y, k, k, "KNEE", "min", "max");

    placeSlider (graph.attackKnob, 6, x, 110.0f * s + y, k, k, "ATTACK", "min", "max");
    placeSlider (graph.releaseKnob, 6, 110.0f * s + x, 110.0f * s + y, k, k, "RELEASE", "min", "max");
    placeSlider (graph.styleKnob, 6, 230.0f * s + x, 110.0f * s + y, 50.0f * s, 50.0f * s, "STYLE", "min", "max");

    placeSwitchSlider (graph.lockSwitch, 395.0f * s, roundf (167.0f * s + y), 60.0f * s, roundf (16.0f * s), "");

    placeSlider (graph.filterKnob, 6, x, 220.0f * s + y, k, k, "SC FILTER", "min", "max");

    const float toggleX = roundf (113.0f * s + x);
    const float sideChainY = roundf (226.0f * s + y);
    placeToggle (graph.sideChainToggle, toggleX, sideChainY, roundf (60.0f * s), roundf (20.0f * s));
    placeToggle (graph.auditionToggle, toggleX, sideChainY + roundf (20.0f * s) + i, roundf (60.0f * s),
                 roundf (34.0f * s));
    setCornerRadii (*graph.sideChainToggle.ownedLookAndFeel, 2.0f * s, 2.0f * s, 0.0f, 0.0f);
    setCornerRadii (*graph.auditionToggle.ownedLookAndFeel, 0.0f, 0.0f, 2.0f * s, 2.0f * s);

    placeSwitchSlider (graph.lookAheadSwitch, 395.0f * s, 300.0f * s + y, 60.0f * s, roundf (16.0f * s), "Look ahead");
    graph.lookAheadSwitch.descLabel.setBounds (trunc (395.0f * s - 15.0f * s), trunc (roundf (16.0f * s) + y + 302.0f * s),
                                               trunc (90.0f * s), trunc (14.0f * s));
    placeToggle (graph.lookAheadButton, 395.0f * s, 300.0f * s + y, 60.0f * s, roundf (16.0f * s));

    placeSlider (graph.mixKnob, 6, 220.0f * s + x, 220.0f * s + y, k, k, "MIX", "min", "max");
}

void TolWispAudioProcessorEditor::layoutMeterScale (float x, float y, float m)
{
    const float s = scale;
    const float i = imageScale;

    auto& window = graph.graphWindow;
    window.setGeometry (20.0f * s + 275.0f * s, s, 275.0f * s, 20.0f * s);
    window.setBounds (trunc (25.0f * s), trunc (25.0f * s), trunc (315.0f * s - (295.0f * s - m)), trunc (315.0f * s));
    graph.graphHandles.setBounds (trunc (x), trunc (y), trunc (40.0f * s + 365.0f * s - (295.0f * s - m)),
                                  trunc (365.0f * s));

    const float q = 6.0f * (roundf (30.0f * s) + i) + roundf (50.0f * s);
    float zx = (275.0f * s - q) * 0.5f + (25.0f * s + x + 20.0f * s);
    float zy = 380.0f * s;
    float zw = roundf (16.0f * s) + roundf (20.0f * s) + q;
    float zh = roundf (16.0f * s);
    graph.zoomSelector.setBoundsScaled (&zx, &zy, &zw, &zh, sizeStepLink);
}

void TolWispAudioProcessorEditor::layoutMeterSection (float x, float y, float w, float h)
{
    const float s = scale;
    const float p = (w - 58.0f * s) / 6.0f;
    const float g = 4.0f * p + x + 58.0f * s;

    auto& panel = graph.meters.panel;
    float px = x, py = 25.0f * s + y, pw = 6.0f * p + 58.0f * s, ph = h, ps = s;
    panel.layoutGainMonitors (&px, &py, &pw, &ph, &ps);

    graph.gainReductionScale.scale = s;
    graph.gainReductionScale.setBounds (trunc (g - 28.0f * s), trunc (25.0f * s + y + 20.0f * s - 10.0f * s),
                                        trunc (28.0f * s), trunc (295.0f * s));

    const float l = (6.0f * p + 58.0f * s - 58.0f * s) / 3.0f;
    const int labelY = trunc (25.0f * s + y);
    panel.inputPeakLabel.setBounds (trunc (x), labelY, trunc (l), trunc (20.0f * s));
    panel.outputPeakLabel.setBounds (trunc (x + l), labelY, trunc (l), trunc (20.0f * s));
    panel.gainReductionPeakLabel.setBounds (trunc (g), labelY, trunc (l), trunc (20.0f * s));
    graph.zoomButtonScale = s;
    float bx = x + l, by = 376.0f * s, bw = 30.0f * s, bh = 24.0f * s;
    graph.zoomButton.setBoundsScaled (&bx, &by, &bw, &bh, &graph.zoomButtonScale);

    float mx = g + 5.0f * s, my = 378.0f * s, mw = 20.0f * s, mh = 20.0f * s;
    graph.masterKnob.setBoundsScaled (&mx, &my, &mw, &mh, sizeStepLink);
    graph.masterKnob.descLabel.setBounds (trunc (g + 5.0f * s - 15.0f * s), trunc (380.0f * s + 23.0f * s),
                                          trunc (50.0f * s), trunc (14.0f * s));
    graph.masterKnob.valueBox.setFont (widgetFont().withHeight (12.0f * s));
    graph.masterKnob.valueBox.setBounds (trunc (g + 5.0f * s - 15.0f * s), trunc (380.0f * s + 23.0f * s),
                                         trunc (50.0f * s), trunc (20.0f * s));

    productLabel.setFont (widgetFont().withHeight (25.0f * s).withExtraKerningFactor (0.02f));
    productLabel.setBounds (trunc (41.0f * s + 25.0f * s), trunc (y - 39.0f * s), trunc (80.0f * s), trunc (36.0f * s));

    float ex = 112.0f * s + 25.0f * s, ey = 18.5f * s, es = s;
    editionLogo.placeAndScale (&ex, &ey, &es);

    placeToggle (graph.bypassButton, 25.0f * s, y - 39.0f * s, 36.0f * s, 36.0f * s);

    auto& marker = graph.thresholdMarker;
    const float t = 2.0f * marker.baseHalfWidth;
    marker.setBounds (trunc (x), trunc (25.0f * s + y + 20.0f * s - t * 0.5f), trunc (2.0f * p), trunc (t + h));
    marker.markerHeight = h;
    marker.topOffset = t * 0.5f + 0.0f;
    marker.setThresholdDb (marker.threshold);
}

//==============================================================================
// Control set-up and bindings.

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    TolWispAudioProcessorEditor::makeFeedbackAttachment (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& id, juce::Button& button)
{
    return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, button);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    TolWispAudioProcessorEditor::makeOnOffAttachment (juce::AudioProcessorValueTreeState& state,
                                                      const juce::String& id, juce::Button& button)
{
    return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, button);
}

void TolWispAudioProcessorEditor::setUpSlider (MySlider& slider, const char* parameterID,
                                               juce::Slider::SliderStyle style, float reset,
                                               const juce::String& name, const juce::String& minText, double minValue,
                                               const juce::String& maxText, double maxValue, bool listen)
{
    slider.attachToParameter (&processor.parameters, parameterID);
    if (auto* parameter = processor.parameters.getParameter (parameterID))
        slider.parameterRange = &parameter->getNormalisableRange();
    slider.resetValue = reset;
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    if (listen)
        slider.addListener (this);
    slider.descLabel.setText (name, juce::dontSendNotification);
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
    const auto range = [this] (const char* id) { return processor.parameters.getParameter (id)->getNormalisableRange(); };

    // Each automated slider: bind and label it, hook its preset check, show its value, then its fine factor.
    const auto knob = [&] (MySlider& slider, const char* id, juce::Slider::SliderStyle style, float reset, float fine,
                           const char* name, const juce::String& minText, const juce::String& maxText, bool listen,
                           std::function<void()> onChange) {
        const auto r = range (id);
        setUpSlider (slider, id, style, reset, name, minText, r.start, maxText, r.end, listen);
        if (onChange)
            slider.onValueChange = std::move (onChange);
        slider.valueChanged();
        slider.setFineFactor (fine);
    };
    const auto check = [this] (MySlider& slider, const float& entry) {
        return [this, &slider, &entry] { checkPresetModified (slider, entry); };
    };

    knob (g.inputFader, INPUT_ID, vertical, 0.0f, 0.075f, "IN", {}, {}, false, check (g.inputFader, snap.input));
    knob (g.outputFader, OUTPUT_ID, vertical, 0.0f, 0.075f, "OUT", {}, {}, false, check (g.outputFader, snap.output));

    g.inputRoutingToggle.attachment.reset();
    g.inputRoutingToggle.addListener (this);
    g.inputRoutingToggle.setButtonText ("SC");
    g.inputRoutingToggle.setToggleState (links.inputSlider.value, juce::sendNotificationSync);

    g.feedbackToggle.attachment = makeFeedbackAttachment (processor.parameters, FEEDBACK_ID, g.feedbackToggle);
    g.feedbackToggle.onClick = [this] { checkPresetModified (graph.feedbackToggle, processor.presetSnapshot.feedback); };

    knob (g.thresholdKnob, THRESHOLD_ID, rotary, -6.0f, 0.1f, "THRESHOLD", juce::String (-60) + " dB", "0 dB", true, {});

    g.ratioKnob.limitOn = true;
    g.ratioKnob.limitValue = 8.0f;
    {
        const auto r = range (RATIO_ID);
        setUpSlider (g.ratioKnob, RATIO_ID, rotary, 4.2144203f, "RATIO", "1:1", r.start, "-0.1:1", r.end, true);
        float infinity = 0.0f;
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
    g.lockSwitch.valueChanged();
    g.lockSwitch.parameterRange = &processor.parameters.getParameter (HOLD_ID)->getNormalisableRange();

    knob (g.filterKnob, FILTER_FREQ_ID, rotary, 15.0f, 0.1f, "SC LOW CUT", "OFF", "20kHz", false,
          check (g.filterKnob, snap.filterFreq));

    g.sideChainToggle.attachment.reset();
    g.sideChainToggle.addListener (this);
    g.sideChainToggle.captionLabel.setText ("SIDE CHAIN", juce::dontSendNotification);
    g.sideChainToggle.captionLabel.setJustificationType (juce::Justification::centred);
    setTextColour (g.sideChainToggle.captionLabel, light);
    g.sideChainToggle.setToggleState (links.sideChainSet.value, juce::sendNotificationSync);

    g.auditionToggle.attachment.reset();
    g.auditionToggle.addListener (this);
    g.auditionToggle.setToggleState (links.audition.value, juce::sendNotificationSync);

    // Look-ahead switch: no parameter; its time lives in the processor.
    {
        auto& sw = g.lookAheadSwitch;
        sw.setRange (0.0, 20.0, 0.01);
        sw.attachToParameter (nullptr, {});
        const float stored = links.lookAheadTime.value;
        const float position = timeToDisplayedPosition (stored, 20.0f);
        sw.resetValue = position;
        sw.setSliderStyle (juce::Slider::LinearHorizontal);
        sw.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        sw.addListener (this);
        sw.descLabel.setText ("Look ahead", juce::dontSendNotification);
        sw.showValueText = true;
        sw.valueBox.setVisible (false);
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
        zoom.addListener (&graph);
        zoom.resetValue = -24.0f;
        zoom.setSliderStyle (juce::Slider::LinearHorizontal);
        zoom.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        zoom.showValueText = false;
        zoom.valueBoxEnabled = false;
        zoom.valueBox.setVisible (false);
        zoom.valueChanged();

        if (links.fZoom.value > -6.0f || links.fZoom.value < -60.0f)
            processor.setMeterZoom (-24.0f);
        const double stored = links.fZoom.value;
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

    panel.levelTicks.setAlwaysOnTop (true);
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
    setTextColour (productLabel, light);

    g.bypassButton.attachment = makeOnOffAttachment (processor.parameters, ON_OFF_ID, g.bypassButton);
    g.bypassButton.addListener (this);
    g.bypassButton.setButtonText ("BYPASS");
    buttonClicked (&g.bypassButton);

    g.thresholdMarker.setAlwaysOnTop (true);
    panel.inputPeakLabel.setAlwaysOnTop (true);
    panel.outputPeakLabel.setAlwaysOnTop (true);
    panel.gainReductionPeakLabel.setAlwaysOnTop (true);
    g.zoomButton.setAlwaysOnTop (true);
    g.zoomButton.setButtonText (juce::String (std::abs ((int) g.zoomSelector.zoomSlider.getValue())));
}

void TolWispAudioProcessorEditor::assignValueTextFunctions()
{
    auto& g = graph;
    const auto install = [] (juce::Slider& control, const char* parameterId)
    {
        const auto* pair = valueTextOfParameter (parameterId);
        installValueText (control, pair->fromValue, pair->toValue);
    };
    install (g.kneeKnob, KNEE_ID);
    install (g.lockSwitch, HOLD_ID);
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

//==============================================================================
// Reactions.

void TolWispAudioProcessorEditor::checkPresetModified (juce::Slider& control, float snapshotValue)
{
    presetCheck (std::abs ((float) control.getValue() - snapshotValue) > 0.001f);
}

void TolWispAudioProcessorEditor::checkPresetModified (juce::Button& control, bool snapshotState)
{
    presetCheck (control.getToggleState() != snapshotState);
}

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

    if (modifiedLink->load())
    {
        presetBar.updateModifiedMarker();
        modifiedLink->store (false);
    }
}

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
        setMeterTimerForPower (s);
        applyPowerColours (s);
        repaint();
        checkPresetModified (*button, snap.onOff);
    }
    else if (button == &g.sideChainToggle)
    {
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

void TolWispAudioProcessorEditor::applyPowerColours (bool on)
{
    auto& g = graph;
    const auto pick = [on] (juce::Colour a, juce::Colour b) { return on ? a : b; };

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
    g.bypassButton.powerLook.onColour = pick (light, dimLight);

    const auto switchColours = [&] (SwitchSlider& sw) {
        setSwitchColours (sw, pick (light, dimLight), dark, on ? accent : accent.withAlpha ((juce::uint8) 0x80),
                          pick (light, inactiveGrey));
    };
    switchColours (g.lockSwitch);

    g.volumeRuler.textColour = pick (light, dimLight);
    g.volumeRuler.repaint();
    switchColours (g.zoomSelector.zoomSlider);

    g.setScaleTextColour (pick (light, inactiveGrey), on);

    g.thresholdMarker.active.store (on);
    g.zoomSelector.zoomLabel.look->fillColour = pick (light, dimLight);
    g.zoomButton.look->colour = pick (light, dimLight);

    if (g.lookAheadButton.getToggleState())
        setSwitchColours (g.lookAheadSwitch, pick (light, dimLight), dark, pick (accent, dimAccent),
                          pick (light, inactiveGrey));
    else
        setSwitchColours (g.lookAheadSwitch, inactiveGrey, dark, dimAccent, inactiveGrey);

    setTextColour (productLabel, pick (light, dimLabel));
    editionLogo.logoColour = pick (light, dimLabel);
    editionLogo.logoAlpha = on ? 1.0f : 0.4f;
    editionLogo.repaint();
}
} // namespace tolwisp
