// The editor's children and their layout: the add order (z-order), and on every
// resize the header, the level, knob and meter sections and the resize corner,
// placed from the base layout of EditorLayout.h.

#include "EditorLayout.h"
#include "TolWispAudioProcessorEditor.h"

#include "Palette.h"

#include <cmath>

namespace tolwisp
{
using namespace layout;

namespace
{
// The radii run clockwise from the top left. SIDE CHAIN passes r, r, 0, 0 and so gets a round top
// and a flat bottom; audition passes 0, 0, r, r for the reverse.
void setCornerRadii (RoundedCornersRect& look, float tl, float tr, float br, float bl)
{
    look.topLeftRadius = tl;
    look.topRightRadius = tr;
    look.bottomRightRadius = br;
    look.bottomLeftRadius = bl;
}

// Null and "" both count as not given. The null test has to come first, since the second test
// reads through the pointer. The place methods use the answer to decide whether a label gets
// bounds at all.
bool given (const char* text) { return text != nullptr && *text != 0; }

/** A caption or a switch's name: above the control and wider on both sides. */
juce::Rectangle<int> captionBounds (const Scaler& u, float x, float y, float w)
{
    // With SIDE CHAIN at scale 1 (x 283, y 306, width 60) this gives x 277, y 286, width 72,
    // height 14. The caption thus reaches 6 pixels past each side and ends 6 pixels above the
    // control.
    return { toPixels (x - u (base::captionInset)), toPixels (y - u (base::captionRise)),
             toPixels (w + u (2.0f * base::captionInset)), toPixels (u (base::nameHeight)) };
}
} // namespace

// JUCE draws a later sibling over an earlier one, so moving a line here can hide a control or
// change which one gets the mouse. Adding also makes the value boxes visible, and setUpControls
// hides them, so it has to run after this for them to start hidden.
void TolWispAudioProcessorEditor::addChildren()
{
    auto& g = graph;
    const auto add = [this] (juce::Component& c) { addAndMakeVisible (c); };
    // A knob's labels and value box become children of the editor, not of the knob. That is why
    // placeSlider gives them bounds in the same coordinates as the knob, and why each has to be
    // added here to appear.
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
    // The ratio knob is added by hand because addKnob knows nothing of its infinity label, which
    // goes in right above the knob and below the other labels.
    add (g.ratioKnob);
    add (g.ratioKnob.infinityLabel);
    add (g.ratioKnob.descLabel);
    add (g.ratioKnob.minLabel);
    add (g.ratioKnob.maxLabel);
    add (g.ratioKnob.valueBox);
    for (auto* knob : { &g.kneeKnob, &g.attackKnob, &g.releaseKnob, &g.styleKnob })
        addKnob (*knob);

    // The lock switch shows no name: its descLabel is not added here, and layoutKnobSection passes
    // an empty name for it.
    add (g.lockSwitch);
    add (g.lockSwitch.valueBox);
    addKnob (g.filterKnob);

    add (g.sideChainToggle);
    add (g.sideChainToggle.captionLabel);
    add (g.auditionToggle);

    add (g.lookAheadSwitch);
    add (g.lookAheadSwitch.descLabel);
    add (g.lookAheadSwitch.valueBox);
    // The button has the same bounds as the look-ahead switch, so it has to be added after the
    // switch to lie in front of it and get the mouse first.
    add (g.lookAheadButton);

    addKnob (g.mixKnob);

    add (g.graphHandles);
    add (g.zoomSelector);
    add (g.gainReductionScale);
    auto& panel = g.meters.panel;
    // The ticks and peak labels are added before the panel, which would put them behind it. They
    // show in front only because setUpControls sets them always on top.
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
    // Added without being made visible, unlike its neighbours, so the zoom button stays hidden
    // until other code shows it.
    addChildComponent (g.zoomButton);
    add (productLabel);
    add (g.bypassButton);
    add (g.thresholdMarker);
    add (g.masterKnob);
    add (g.masterKnob.descLabel);
    add (g.masterKnob.valueBox);
    add (presetBar);
}

// The sections read the member scale themselves and get only their corner and size from here,
// already scaled. The scale therefore has to be up to date before this runs.
void TolWispAudioProcessorEditor::layoutAll (float W, float H)
{
    const Scaler u { scale };

    layoutHeader (W);

    const auto level = u.scaled (base::levelSection);
    layoutLevelSection (level.getX(), level.getY(), level.getWidth(), level.getHeight());
    // The knob section's x is summed term by term: 170s itself differs by a float
    // step, enough to move a knob's end label by a pixel at some sizes.
    const auto knobs = u.scaled (base::knobSection);
    // At scale 1 this is 95 + 25 + 50 = 170. The static_assert in EditorLayout.h ties these three
    // values to knobSection.x, so moving the section means changing one of them as well.
    const float knobsX = u (base::levelSection.w) + u (base::levelSection.x) + u (base::knobSectionGap);
    layoutKnobSection (knobsX, knobs.getY(), knobs.getWidth(), knobs.getHeight());
    layoutMeterScale (u (base::meterScale.x), u (base::meterScale.y), u (base::graphMargin));
    const auto meters = u.scaled (base::meterSectionFromRight);
    // The section's base x is a distance from the right edge, hence the subtraction: at scale 1
    // and W = 710 the section starts at 522 and, being 148 wide, ends 40 short of the edge.
    layoutMeterSection (W - meters.getX(), meters.getY(), meters.getWidth(), meters.getHeight());

    // W and H are the window's own whole-pixel size.
    corner.layout (u (base::cornerSide), (int) W, (int) H);
}

void TolWispAudioProcessorEditor::layoutHeader (float W)
{
    const Scaler u { scale };

    // The logo's setter takes addresses, so each value needs a named local. At scale 1 and W = 710
    // the logo's x is 710 - 81 = 629.
    float lx = W - u (base::makerLogoFromRight.x), ly = u (base::makerLogoFromRight.y), ls = scale;
    makerLogo.placeAndScale (&lx, &ly, &ls);

    const auto bar = u.scaled (base::presetBar);
    // Centring replaces the base x: at scale 1 and W = 710 the bar starts at (710 - 200) / 2 =
    // 255.
    presetBar.setBoundsAndScale ((W - bar.getWidth()) * 0.5f, bar.getY(), bar.getWidth(), bar.getHeight(), scale);

    productLabel.setFont (widgetFont().withHeight (u (base::productTextHeight)).withExtraKerningFactor (0.02f));
    // At scale 1 the label covers x 66 to 146 while the edition logo starts at 137, so the two
    // overlap by 9 pixels. The text has to end before the logo.
    productLabel.setBounds (u.place (base::productLabel));

    float ex = u (base::editionLogo.x), ey = u (base::editionLogo.y), es = scale;
    editionLogo.placeAndScale (&ex, &ey, &es);

    const auto bypass = u.scaled (base::bypassButton);
    placeToggle (graph.bypassButton, bypass.getX(), bypass.getY(), bypass.getWidth(), bypass.getHeight());
}

// The texts passed here are not shown; they only tell whether a label exists and needs bounds.
// What the user reads is set in setUpSlider, so "SC FILTER" in the layout goes with "SC LOW CUT"
// on screen. A style other than the two handled below gets bounds for the slider alone.
void TolWispAudioProcessorEditor::placeSlider (MySlider& slider, juce::Slider::SliderStyle style, float x, float y,
                                               float w, float h, const char* name, const char* minText,
                                               const char* maxText)
{
    const Scaler u { scale };
    slider.setBoundsScaled (&x, &y, &w, &h, sizeStepLink);

    const float nameHeight = u (base::nameHeight);
    const int valueBoxHeight = toPixels (u (base::valueBoxHeight));

    if (style == juce::Slider::RotaryVerticalDrag)
    {
        if (given (name))
            slider.descLabel.setBounds (toPixels (x), toPixels (y - nameHeight), toPixels (w), toPixels (nameHeight));

        // The end labels sit closer under a wide knob.
        const bool wide = w > u (base::styleKnob.w);
        // k is how far each end label's centre lies from the knob's centre. For a knob 70 wide at
        // x 170 and scale 1, k is 19.6 and centreLeft is 35 - 20 + 170 = 185, so the labels start
        // at 165 and 204 after the cut. STYLE, 50 wide, is not wide and gets k = 15.
        const float k = wide ? 0.28f * w : 0.3f * w;
        const float d = wide ? u (base::endLabelRiseWide) : u (base::endLabelRise);
        const float centreLeft = w * 0.5f - u (base::endLabelWidth * 0.5f) + x;
        const int labelY = toPixels (y + h - d);
        const int labelWidth = toPixels (u (base::endLabelWidth)), labelHeight = toPixels (u (base::endLabelHeight));
        if (given (minText))
            slider.minLabel.setBounds (toPixels (centreLeft - k), labelY, labelWidth, labelHeight);
        if (given (maxText))
            slider.maxLabel.setBounds (toPixels (centreLeft + k), labelY, labelWidth, labelHeight);

        slider.valueBox.setFont (widgetFont().withHeight (u (base::textHeight)));
        // The box starts at the knob's lower edge, where the end labels still reach. For a knob at
        // y 80 and scale 1 they span 143 to 154 and the box starts at 150. The box is added after
        // them, so it covers them where they meet.
        slider.valueBox.setBounds (toPixels (x), toPixels (y + h), toPixels (w), valueBoxHeight);
    }
    else if (style == juce::Slider::LinearVertical)
    {
        // A value box wider than the fader, centred under it.
        const float boxWidth = u (base::faderValueBoxWidth);
        slider.descLabel.setBounds (toPixels (x), toPixels (y - nameHeight), toPixels (w), toPixels (nameHeight));
        slider.valueBox.setFont (widgetFont().withHeight (u (base::textHeight)));
        // A fader 30 wide at x 25 gets a box 50 wide from x 15, so it sticks out 10 pixels on each
        // side.
        slider.valueBox.setBounds (toPixels (x - (boxWidth - w) * 0.5f), toPixels (y + h), toPixels (boxWidth),
                                   valueBoxHeight);
    }
}

// The caption gets bounds only if its text is already set, so a caption set after the layout stays
// unplaced until the next one. SIDE CHAIN gets its text in setUpControls.
void TolWispAudioProcessorEditor::placeToggle (MyToggle_Button& toggle, float x, float y, float w, float h)
{
    const Scaler u { scale };
    toggle.setBoundsScaled (x, y, w, h, &scale);

    if (toggle.captionLabel.getText().isNotEmpty())
    {
        toggle.captionLabel.setFont (widgetFont().withHeight (u (base::textHeight)));
        toggle.captionLabel.setBounds (captionBounds (u, x, y, w));
    }
}

// The value box goes right under the switch. An empty name leaves descLabel's bounds as they are.
void TolWispAudioProcessorEditor::placeSwitchSlider (SwitchSlider& control, float x, float y, float w, float h,
                                                     const char* name)
{
    const Scaler u { scale };
    control.valueBox.setFont (widgetFont().withHeight (u (base::textHeight)));
    control.valueBox.setBounds (toPixels (x), toPixels (y + h), toPixels (w), toPixels (u (base::valueBoxHeight)));
    control.setSwitchBoundsScaled (&x, &y, &w, &h, sizeStepLink);

    if (given (name))
        control.descLabel.setBounds (captionBounds (u, x, y, w));
}

void TolWispAudioProcessorEditor::layoutLevelSection (float x, float y, float w, float h)
{
    const Scaler u { scale };
    // Inset, width, height and both x positions are cut to whole pixels before any sum, so that
    // both faders get the same whole-pixel size. At scale 1.25 the width is 37.5 and becomes 37.
    // At scale 1, a is 20, b is 30, f is 332 - 40 = 292, and the faders start at x 25 and 90.
    const float a = (float) toPixels (u (base::faderInset));
    const float b = (float) toPixels (u (base::faderWidth));
    const float f = (float) toPixels (h - 2.0f * a);
    const float left = (float) toPixels (x);
    const float right = (float) toPixels (x + w - b);

    placeSlider (graph.inputFader, juce::Slider::LinearVertical, left, y + a, b, f, "IN", "", "");
    placeSlider (graph.outputFader, juce::Slider::LinearVertical, right, y + a, b, f, "OUT", "", "");

    auto& ruler = graph.volumeRuler;
    // The track length comes from the faders' own cut height, so ruler and faders stay in step at
    // every scale: 292 - 20 = 272 at scale 1. The ruler then fills the 35 pixels between the
    // faders, from 55 to 90.
    ruler.setGeometry (scale, f - u (base::rulerTrackShortening));
    ruler.setBounds (toPixels (x + b), toPixels (y + a), toPixels (u (base::rulerWidth)), toPixels (f));

    const float toggleY = y + u (base::levelTogglesY), toggleHeight = u (base::levelTogglesHeight);
    const float r = u (base::toggleCornerRadius);
    placeToggle (graph.inputRoutingToggle, left, toggleY, b, toggleHeight);
    // The radius is in scaled pixels, so it has to be set again on each layout. The toggle's look
    // must exist by then, as it is used here directly.
    setCornerRadii (*graph.inputRoutingToggle.ownedLookAndFeel, r, r, r, r);
    placeToggle (graph.feedbackToggle, right, toggleY, b, toggleHeight);
    setCornerRadii (*graph.feedbackToggle.ownedLookAndFeel, r, r, r, r);
}

// The section's size is not used: each control is placed from the corner x, y by its own base
// offset.
void TolWispAudioProcessorEditor::layoutKnobSection (float x, float y, float, float)
{
    const Scaler u { scale };
    const auto rotary = juce::Slider::RotaryVerticalDrag;
    // The side is cut once here, so all knobs placed through placeKnob share one whole-pixel size:
    // 87 at scale 1.25, where 70 scales to 87.5.
    const float k = (float) toPixels (u (base::knobSide));
    const auto placeKnob = [&] (MySlider& knob, BasePoint at, const char* name) {
        placeSlider (knob, rotary, x + u (at.x), y + u (at.y), k, k, name, "min", "max");
    };

    placeKnob (graph.thresholdKnob, base::thresholdKnob, "THRESHOLD");
    placeKnob (graph.ratioKnob, base::ratioKnob, "RATIO");
    placeKnob (graph.kneeKnob, base::kneeKnob, "KNEE");

    placeKnob (graph.attackKnob, base::attackKnob, "ATTACK");
    placeKnob (graph.releaseKnob, base::releaseKnob, "RELEASE");
    // STYLE keeps its size as scaled. Its x of 230 and width of 50 put its centre at 255, the same
    // as KNEE's and MIX's, 220 + 35, so the third column lines up.
    const auto style = u.scaled (base::styleKnob);
    placeSlider (graph.styleKnob, rotary, x + style.getX(), y + style.getY(), style.getWidth(), style.getHeight(),
                 "STYLE", "min", "max");

    const auto lock = u.scaled (base::lockSwitch);
    // Section and offset are added before rounding. At scale 1.25 the y is 100 + 208.75 = 308.75
    // and becomes 309, where a cut would give 308.
    placeSwitchSlider (graph.lockSwitch, x + lock.getX(), std::round (y + lock.getY()), lock.getWidth(),
                       std::round (lock.getHeight()), "");

    placeKnob (graph.filterKnob, base::filterKnob, "SC FILTER");

    // SIDE CHAIN and audition read as one stacked block.
    const auto sideChain = u.scaled (base::sideChainToggle);
    const float toggleX = std::round (x + sideChain.getX());
    const float sideChainY = std::round (y + sideChain.getY());
    const float toggleWidth = std::round (sideChain.getWidth());
    const float sideChainHeight = std::round (sideChain.getHeight());
    placeToggle (graph.sideChainToggle, toggleX, sideChainY, toggleWidth, sideChainHeight);
    // The audition toggle's y is built from the rounded y and height of SIDE CHAIN, so the gap
    // between them is exactly imageScale at any size. Rounding one scaled offset instead could
    // open or close the gap.
    placeToggle (graph.auditionToggle, toggleX, sideChainY + sideChainHeight + imageScale, toggleWidth,
                 std::round (u (base::auditionHeight)));
    const float r = u (base::toggleCornerRadius);
    setCornerRadii (*graph.sideChainToggle.ownedLookAndFeel, r, r, 0.0f, 0.0f);
    setCornerRadii (*graph.auditionToggle.ownedLookAndFeel, 0.0f, 0.0f, r, r);

    // The look-ahead button lies exactly over its switch; the switch's name is
    // moved from above it to below it.
    const auto lookAhead = u.scaled (base::lookAheadSwitch);
    const float lookAheadX = x + lookAhead.getX(), lookAheadY = y + lookAhead.getY();
    const float lookAheadHeight = std::round (lookAhead.getHeight());
    placeSwitchSlider (graph.lookAheadSwitch, lookAheadX, lookAheadY, lookAhead.getWidth(), lookAheadHeight,
                       "Look ahead");
    const auto name = u.scaled (base::lookAheadName);
    // This has to follow placeSwitchSlider, which has just set the same label's bounds. At scale 1
    // the y is 16 + 80 + 302 = 398, 2 pixels below the switch's lower edge at 396.
    graph.lookAheadSwitch.descLabel.setBounds (toPixels (x + name.getX()),
                                               toPixels (lookAheadHeight + y + name.getY()),
                                               toPixels (name.getWidth()), toPixels (name.getHeight()));
    placeToggle (graph.lookAheadButton, lookAheadX, lookAheadY, lookAhead.getWidth(), lookAheadHeight);

    placeKnob (graph.mixKnob, base::mixKnob, "MIX");
}

void TolWispAudioProcessorEditor::layoutMeterScale (float x, float y, float m)
{
    const Scaler u { scale };
    // The same cut comes off the widths of the window and the handles, so a change of margin
    // resizes both alike. At scale 1 it is 295 - 10 = 285, which leaves the window 30 wide and the
    // handles 40 + 365 - 285 = 120.
    const float cut = u (base::graphScaleBottom) - m;

    auto& window = graph.graphWindow;
    window.setGeometry (u (base::graphBoxSize) + u (base::graphScaleHeight), scale, u (base::graphScaleHeight),
                        u (base::graphBoxSize));
    const auto area = u.scaled (base::graphWindow);
    window.setBounds (toPixels (area.getX()), toPixels (area.getY()), toPixels (area.getWidth() - cut),
                      toPixels (area.getHeight()));
    const float handlesHeight = u (base::graphHandlesHeight);
    graph.graphHandles.setBounds (toPixels (x), toPixels (y),
                                  toPixels (u (base::graphHandlesExtraWidth) + handlesHeight - cut),
                                  toPixels (handlesHeight));

    // Centred under the scale: the label, six switch cells one image pixel apart, and the switch's ends.
    const float q = 6.0f * (std::round (u (base::zoomCellWidth)) + imageScale)
                    + std::round (u (base::zoomLabelWidth));
    float zx = (u (base::graphScaleHeight) - q) * 0.5f + (area.getX() + x + u (base::graphBoxSize));
    float zy = u (base::zoomSelectorY);
    float zw = std::round (u (base::zoomHeight)) + std::round (u (base::zoomSpareWidth)) + q;
    float zh = std::round (u (base::zoomHeight));
    graph.zoomSelector.setBoundsScaled (&zx, &zy, &zw, &zh, sizeStepLink);
}

void TolWispAudioProcessorEditor::layoutMeterSection (float x, float y, float w, float h)
{
    const Scaler u { scale };
    // The width less the gap is split into six parts: two for IN, two for OUT and, after the gap,
    // two for gain reduction, whose left edge is g. At scale 1 with x = 522, p is (148 - 58) / 6 =
    // 15 and g is 60 + 522 + 58 = 640.
    const float p = (w - u (base::meterGap)) / 6.0f;
    const float g = 4.0f * p + x + u (base::meterGap);

    auto& panel = graph.meters.panel;
    const float panelTop = u (base::meterPanelTop) + y;
    float px = x, py = panelTop, pw = 6.0f * p + u (base::meterGap), ph = h, ps = scale;
    panel.layoutGainMonitors (&px, &py, &pw, &ph, &ps);

    const auto ruler = u.scaled (base::gainReductionScale);
    // The scale goes in before the bounds, since setBounds calls resized at once when the size
    // changes. The ruler ends where the gain-reduction column starts: 612 + 28 = 640.
    graph.gainReductionScale.scale = scale;
    graph.gainReductionScale.setBounds (toPixels (juce::Rectangle<float> (g + ruler.getX(), y + ruler.getY(),
                                                                          ruler.getWidth(), ruler.getHeight())));

    // This comes to 2p, the width of one column: 30 at scale 1. The peak labels then start at 522,
    // 552 and 640.
    const float l = (6.0f * p + u (base::meterGap) - u (base::meterGap)) / 3.0f;
    const int labelY = toPixels (panelTop);
    const int labelWidth = toPixels (l), labelHeight = toPixels (u (base::meterHeaderHeight));
    panel.inputPeakLabel.setBounds (toPixels (x), labelY, labelWidth, labelHeight);
    panel.outputPeakLabel.setBounds (toPixels (x + l), labelY, labelWidth, labelHeight);
    panel.gainReductionPeakLabel.setBounds (toPixels (g), labelY, labelWidth, labelHeight);

    const auto zoom = u.scaled (base::zoomButton);
    // The button gets the address of this field, so the field has to hold the new scale before the
    // call below.
    graph.zoomButtonScale = scale;
    float bx = x + l, by = y + zoom.getY(), bw = zoom.getWidth(), bh = zoom.getHeight();
    graph.zoomButton.setBoundsScaled (&bx, &by, &bw, &bh, &graph.zoomButtonScale);

    const auto master = u.scaled (base::masterKnob);
    float mx = g + master.getX(), my = y + master.getY(), mw = master.getWidth(), mh = master.getHeight();
    graph.masterKnob.setBoundsScaled (&mx, &my, &mw, &mh, sizeStepLink);
    // The offset is added in floats and the sum cut once. Name and value box share this corner, at
    // scale 1 x 630 and y 403; the box, added later and 20 high, covers the name when it shows.
    const auto labels = toPixels (u.scaled (base::masterLabels) + juce::Point<float> (g, y));
    graph.masterKnob.descLabel.setBounds (labels);
    graph.masterKnob.valueBox.setFont (widgetFont().withHeight (u (base::textHeight)));
    graph.masterKnob.valueBox.setBounds (labels.withHeight (toPixels (u (base::valueBoxHeight))));

    auto& marker = graph.thresholdMarker;
    const float t = 2.0f * marker.baseHalfWidth;
    const float barTop = panelTop + u (base::meterHeaderHeight);
    // The marker is taller than the bar by half its base above and half below, so that it can
    // point at either end without being clipped. With a baseHalfWidth of 5, t is 10, and a bar
    // from 95 to 372 gets a marker from 90 to 377.
    marker.setBounds (toPixels (x), toPixels (barTop - t * 0.5f), toPixels (2.0f * p), toPixels (t + h));
    marker.markerHeight = h;
    marker.topOffset = t * 0.5f + 0.0f;
    // The marker is handed its own current value once its bounds, height and offset are new, so a
    // resize changes its place but not its threshold.
    marker.setThresholdDb (marker.threshold);
}
} // namespace tolwisp
