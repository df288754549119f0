// The editor window on a real processor: layout at every size, rendering, the
// parameter bindings, the non-automated settings, the preset-modified check and
// the window size kept in the settings file.

#include "ControlsTestSupport.h"
#include "EditorTestSupport.h"
#include "EngineTestSupport.h"
#include "FreshUserHome.h"
#include "PresetBarTestSupport.h"

#include "TolWispAudioProcessorEditor.h"
#include "UserSettings.h"
#include "ValueText.h"

#include <memory>
#include <thread>

using namespace tolwisp;
using tolwisp::test::OpenEditor;
using tolwisp::test::render;
using tolwisp::test::resizeTo;

using tolwisp::test::pixel;
using tolwisp::test::setParameter;

//==============================================================================
TEST (EditorWindow, OpensFromTheProcessorAndLaysOutEveryChildAtScaleOne)
{
    // The test walks the whole life of a window: open, check the layout and the links, then close.
    // The processor is declared before the window helper, so at scope end the window goes first
    // and never outlives the processor it points into.
    TolWispAudioProcessor p;
    OpenEditor e (p);
    // An assertion and not an expectation, because the checks after it dereference the editor.
    ASSERT_NE (e.editor, nullptr);
    auto& g = e->graph;

    // 710 by 421 is the design size. Here the scale is 1, so the numbers in the table below are
    // the base layout values themselves; other sizes multiply them by height / 421.
    EXPECT_EQ (e->getWidth(), 710);
    EXPECT_EQ (e->getHeight(), 421);
    EXPECT_TRUE (p.editorOpen.load());
    EXPECT_EQ (p.meterChannelCount.load(), 2);

    struct Case
    {
        const char* what;
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };
    // Some entries overlap, and that is part of the expected layout: the look-ahead switch and the
    // look-ahead button both sit at 395, 380 with 60 by 16, and the MASTER name lies under or over
    // its value box. The table fixes positions and parents only, not which of two overlapping
    // controls is visible.
    const Case cases[] = {
        { "product label", &e->productLabel, { 66, 11, 80, 36 } },
        { "BYPASS", &g.bypassButton, { 25, 11, 36, 36 } },
        { "preset bar", &e->presetBar, { 255, 16, 200, 20 } },
        { "edition logo", &e->editionLogo, { 137, 18, 38, 20 } },
        { "maker logo", &e->makerLogo, { 611, 15, 87, 25 } },
        { "IN fader", &g.inputFader, { 25, 78, 30, 292 } },
        { "IN name", &g.inputFader.descLabel, { 25, 64, 30, 14 } },
        { "IN value box", &g.inputFader.valueBox, { 15, 370, 50, 20 } },
        { "OUT fader", &g.outputFader, { 90, 78, 30, 292 } },
        { "OUT value box", &g.outputFader.valueBox, { 80, 370, 50, 20 } },
        { "SC input routing", &g.inputRoutingToggle, { 25, 380, 30, 16 } },
        { "feedback", &g.feedbackToggle, { 90, 380, 30, 16 } },
        { "THRESHOLD", &g.thresholdKnob, { 170, 80, 70, 70 } },
        { "THRESHOLD name", &g.thresholdKnob.descLabel, { 170, 66, 70, 14 } },
        { "THRESHOLD min", &g.thresholdKnob.minLabel, { 165, 143, 40, 11 } },
        { "THRESHOLD max", &g.thresholdKnob.maxLabel, { 204, 143, 40, 11 } },
        { "THRESHOLD value box", &g.thresholdKnob.valueBox, { 170, 150, 70, 20 } },
        { "RATIO", &g.ratioKnob, { 280, 80, 70, 70 } },
        { "KNEE", &g.kneeKnob, { 390, 80, 70, 70 } },
        { "ATTACK", &g.attackKnob, { 170, 190, 70, 70 } },
        { "RELEASE", &g.releaseKnob, { 280, 190, 70, 70 } },
        { "STYLE", &g.styleKnob, { 400, 190, 50, 50 } },
        { "STYLE name", &g.styleKnob.descLabel, { 400, 176, 50, 14 } },
        { "STYLE min", &g.styleKnob.minLabel, { 390, 235, 40, 11 } },
        { "STYLE max", &g.styleKnob.maxLabel, { 420, 235, 40, 11 } },
        { "SC LOW CUT", &g.filterKnob, { 170, 300, 70, 70 } },
        { "MIX", &g.mixKnob, { 390, 300, 70, 70 } },
        { "lock value box", &g.lockSwitch.valueBox, { 395, 263, 60, 20 } },
        { "SIDE CHAIN", &g.sideChainToggle, { 283, 306, 60, 20 } },
        { "SIDE CHAIN caption", &g.sideChainToggle.captionLabel, { 277, 286, 72, 14 } },
        { "audition", &g.auditionToggle, { 283, 327, 60, 34 } },
        { "look-ahead switch", &g.lookAheadSwitch, { 395, 380, 60, 16 } },
        { "look-ahead value box", &g.lookAheadSwitch.valueBox, { 395, 396, 60, 20 } },
        { "look-ahead name", &g.lookAheadSwitch.descLabel, { 380, 398, 90, 14 } },
        { "look-ahead button", &g.lookAheadButton, { 395, 380, 60, 16 } },
        { "MASTER", &g.masterKnob, { 645, 378, 20, 20 } },
        { "MASTER name", &g.masterKnob.descLabel, { 630, 403, 50, 14 } },
        { "MASTER value box", &g.masterKnob.valueBox, { 630, 403, 50, 20 } },
        { "corner", &e->corner, { 695, 406, 15, 15 } },
        { "volume ruler", &g.volumeRuler, { 55, 78, 35, 292 } },
        { "graph handles", &g.graphHandles, { 465, 50, 120, 365 } },
        { "side GR ruler", &g.gainReductionScale, { 612, 85, 28, 295 } },
        { "zoom button", &g.zoomButton, { 552, 376, 30, 24 } },
        { "threshold marker", &g.thresholdMarker, { 522, 94, 30, 279 } },
        { "meter panel", &g.meters.panel, { 522, 94, 148, 277 } },
        { "IN peak", &g.meters.panel.inputPeakLabel, { 522, 75, 30, 20 } },
        { "OUT peak", &g.meters.panel.outputPeakLabel, { 552, 75, 30, 20 } },
        { "GR peak", &g.meters.panel.gainReductionPeakLabel, { 640, 75, 30, 20 } },
        { "monitor SC", &g.meters.panel.monitorSourceToggle, { 522, 380, 30, 16 } },
    };
    EXPECT_TRUE (g.meters.isTimerRunning());
    EXPECT_EQ (g.meters.panel.gainReductionHeader.getText(), "GAIN REDUCTION");
    EXPECT_EQ (g.graphWindow.getBounds(), juce::Rectangle<int> (25, 25, 30, 315));
    EXPECT_TRUE (g.zoomButton.isVisible());
    EXPECT_FALSE (g.zoomSelector.isVisible());
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.child->getBounds(), c.bounds) << c.what;
        // Name labels, value boxes and meter labels are direct children of the editor, not of the
        // knob or panel they belong to. That is why their bounds can be listed in the same
        // coordinates as the knobs, and why moving a knob alone would leave its labels behind.
        EXPECT_EQ (c.child->getParentComponent(), e.editor.get()) << c.what;
    }

    // The lock switch's own width rule (2 px wider at size step 2, less the image scale).
    EXPECT_EQ (g.lockSwitch.getBounds(), juce::Rectangle<int> (395, 247, 61, 16));

    // Texts the set-up gives.
    EXPECT_EQ (g.thresholdKnob.minLabel.getText(), "-60 dB");
    EXPECT_EQ (g.ratioKnob.maxLabel.getText(), "-0.1:1");
    EXPECT_EQ (g.filterKnob.descLabel.getText(), "SC LOW CUT");
    EXPECT_EQ (g.inputRoutingToggle.getButtonText(), "SC");
    EXPECT_EQ (e->productLabel.getText(), "tolWisp");
    EXPECT_TRUE (g.ratioKnob.infinityLabel.armed);
    EXPECT_FLOAT_EQ ((float) g.ratioKnob.infinityLabel.value, 8.0f);

    // Every link points at its control while the window is open ...
    auto& links = p.editorControlLinks;
    // The links are raw pointers from the processor into the window's controls. A state restore
    // uses them to move the controls, so each must point at exactly the control that shows its
    // setting.
    EXPECT_EQ (links.inputSlider.control, &g.inputRoutingToggle);
    EXPECT_EQ (links.lookAheadOn.control, &g.lookAheadButton);
    EXPECT_EQ (links.lookAheadTime.control, &g.lookAheadSwitch);
    EXPECT_EQ (links.sideChainSet.control, &g.sideChainToggle);
    EXPECT_EQ (links.audition.control, &g.auditionToggle);
    EXPECT_EQ (links.fZoom.control, &g.zoomSelector.zoomSlider);

    // ... and none after it closed.
    e.close();
    // The processor lives on after the window. A link left set here would point at a destroyed
    // control, and the next state restore could reach through it.
    EXPECT_FALSE (p.editorOpen.load());
    EXPECT_EQ (links.inputSlider.control, nullptr);
    EXPECT_EQ (links.lookAheadOn.control, nullptr);
    EXPECT_EQ (links.lookAheadTime.control, nullptr);
    EXPECT_EQ (links.sideChainSet.control, nullptr);
    EXPECT_EQ (links.audition.control, nullptr);
    EXPECT_EQ (links.fZoom.control, nullptr);
}

TEST (EditorWindow, SizeFollowsTheLimitsAndTheFixedAspectRatio)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);

    // The asked size and the size expected after the limits and the aspect ratio have been
    // applied.
    struct Case
    {
        int askW, askH, w, h;
    };
    // The height decides and the width follows from it: for a height of 631 the width is 631 * 710
    // / 421 = 1064.2, so the asked 1065 becomes about 1064. The first case is below the smallest
    // size and the second above the largest. The width gets one pixel of tolerance for rounding.
    for (auto c : { Case { 100, 60, 532, 315 }, Case { 4000, 4000, 1420, 842 }, Case { 1065, 631, 1064, 631 } })
    {
        resizeTo (*e.editor, c.askW, c.askH);
        EXPECT_EQ (e->getHeight(), c.h) << c.askH;
        EXPECT_NEAR (e->getWidth(), c.w, 1) << c.askW;
        // UiScale is one shared object, not a member of the window, so it must be up to date after
        // every resize. The scale comes from the real height: 315 / 421 is about 0.748 and 842 /
        // 421 is exactly 2.
        EXPECT_FLOAT_EQ (UiScale::get().scale, (float) e->getHeight() / 421.0f);
        EXPECT_EQ (p.savedEditorHeight, (float) e->getHeight());
    }

    // At the largest size every base value is doubled.
    resizeTo (*e.editor, 1420, 842);
    // THRESHOLD is at 170, 80 with 70 by 70 in the base layout, and times 2 that is 340, 160 with
    // 140 by 140. The corner goes the same way from 695, 406 to 1390, 812.
    EXPECT_EQ (e->graph.thresholdKnob.getBounds(), juce::Rectangle<int> (340, 160, 140, 140));
    EXPECT_EQ (e->corner.getBounds(), juce::Rectangle<int> (1390, 812, 30, 30));
    EXPECT_EQ (UiScale::get().imageScale, 2.0f);

    // At the smallest the knobs are 52 px wide and still use the wide end-label rule.
    resizeTo (*e.editor, 532, 315);
    // The scale at the smallest height, about 0.748. The knob width is 70 * 0.748 = 52.4, cut down
    // to 52, and the expected label position below starts from that whole number and not from
    // 52.4.
    const float s = 315.0f / 421.0f;
    auto& knob = e->graph.thresholdKnob;
    EXPECT_EQ (knob.getWidth(), 52);
    const float k = 0.28f * 52.0f;
    // Half the knob width, less 20 scaled pixels, plus the knob's left edge, less 28 percent of
    // the knob width. With the knob at x = 127 this is 26 - 14.96 + 127 - 14.56 = 123.5, cut down
    // to 123. At scale 1 the same rule gives 35 - 20 + 170 - 19.6 = 165.4, the 165 of the base
    // layout.
    EXPECT_EQ (knob.minLabel.getX(), (int) (52.0f * 0.5f - 20.0f * s + (float) knob.getX() - k));
    EXPECT_EQ (UiScale::get().imageScale, 1.0f);

    // The corner: ctrl-click goes back to the design size and does not mark a resize.
    resizeTo (*e.editor, 1420, 842);
    auto& corner = e->corner;
    // The handlers are called directly with a made-up event, so no real mouse or shown window is
    // needed. The window is at its largest size first, otherwise going back to 710 by 421 could
    // not be told from doing nothing.
    const auto ctrlDown = test::mouseEvent (corner, { 5.0f, 5.0f }, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    corner.mouseDown (ctrlDown);
    EXPECT_EQ (e->getBounds().getWidth(), 710);
    EXPECT_EQ (e->getBounds().getHeight(), 421);
    EXPECT_FALSE (p.editorResizing.load());
    // The flag lasts from the press to the release of the same click. The release must clear it,
    // or the next ordinary drag would still count as the ctrl-click.
    EXPECT_TRUE (corner.ctrlClickHandled);
    corner.mouseUp (ctrlDown);
    EXPECT_FALSE (corner.ctrlClickHandled);
}

TEST (EditorWindow, ChannelCountFollowsTheInputBus)
{
    TolWispAudioProcessor p;
    // The layout is changed before the window opens, so this covers the count found at opening and
    // not a bus change under an open window. Input and output are both made mono, and the
    // assertion stops the test if the processor refuses that layout.
    auto layout = p.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (p.setBusesLayout (layout));
    OpenEditor e (p);
    EXPECT_EQ (p.meterChannelCount.load(), 1);
}

//==============================================================================
TEST (EditorRendering, SnapshotsAtEverySizeWithPowerColours)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);
    auto& g = e->graph;

    // The window size, plus a separate factor for the rendered image. The factor of 2 draws the
    // same layout into twice as many pixels without resizing the window.
    struct Size
    {
        int w, h;
        float imageScale;
        const char* name;
    };
    for (auto size : { Size { 710, 421, 1.0f, "editor-scale1" }, Size { 710, 421, 2.0f, "editor-scale1-x2" },
                       Size { 532, 315, 1.0f, "editor-smallest" }, Size { 1420, 842, 1.0f, "editor-largest" } })
    {
        resizeTo (*e.editor, size.w, size.h);
        // Both factors together turn base layout coordinates into image pixels. The point 205, 115
        // becomes 153, 86 at the smallest size and 410, 230 at scale 1 with the factor 2.
        const float s = (float) e->getHeight() / 421.0f * size.imageScale;
        const auto image = render (*e.editor, size.imageScale);
        test::writeToGallery (image, size.name);
        // The sample points below are worked out from this size, so with a wrong image size the
        // colour checks would mean nothing and the test stops here.
        ASSERT_EQ (image.getWidth(), (int) std::round ((float) e->getWidth() * size.imageScale));

        const auto at = [&] (float x, float y) { return pixel (image, (int) (x * s), (int) (y * s)); };
        // Background in an empty spot, the accent body of THRESHOLD just inside its ring,
        // the light thumb of the OUT fader and the light-on SC input routing toggle.
        EXPECT_EQ (at (150, 200), palette::dark) << size.name;
        // These points are only required to differ from the background. An exact colour could
        // change with the scale through smoothing at edges, while a control that was not drawn at
        // all would leave the background at any scale.
        EXPECT_NE (at (205, 115), palette::dark) << size.name;
        EXPECT_NE (at (340, 26), palette::dark) << size.name << " preset bar";
        EXPECT_NE (at (529.5f, 250), palette::dark) << size.name << " input level track";
    }

    // Power on and off at scale 1: the THRESHOLD body changes from accent to the dim accent.
    resizeTo (*e.editor, 710, 421);
    // Searches an area for one exact colour and stops at the first hit. One solid pixel is enough,
    // so smoothed edges and the text or ring around the body do not disturb the result. The area
    // is in image pixels, which match the layout only because these images are rendered at scale
    // 1.
    const auto findColour = [] (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb) {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixel (image, x, y) == argb)
                    return true;
        return false;
    };
    const juce::Rectangle<int> thresholdArea { 170, 80, 70, 70 };
    auto on = render (*e.editor);
    EXPECT_TRUE (findColour (on, thresholdArea, palette::accent));
    // Checking that the other colour is absent matters as much as finding the right one: a knob
    // painted with both would pass the first check alone.
    EXPECT_FALSE (findColour (on, thresholdArea, palette::dimAccent));

    // The change goes in through the parameter, as a host would make it, and has to reach the
    // button first and from there every part that dims.
    setParameter (p, ON_OFF_ID, 0.0f);
    EXPECT_FALSE (g.bypassButton.getToggleState());
    auto off = render (*e.editor);
    test::writeToGallery (off, "editor-power-off");
    EXPECT_TRUE (findColour (off, thresholdArea, palette::dimAccent));
    EXPECT_FALSE (findColour (off, thresholdArea, palette::accent));
    EXPECT_EQ (g.thresholdKnob.descLabel.findColour (juce::Label::textColourId).getARGB(), palette::inactiveGrey);
    EXPECT_EQ (e->productLabel.findColour (juce::Label::textColourId).getARGB(), palette::dimLabel);
    EXPECT_FLOAT_EQ (e->editionLogo.logoAlpha, 0.4f);
    // Switching off only asks the meter timer to stop. It keeps running until a callback finds the
    // bars at rest, so bars that are still falling can finish instead of freezing.
    EXPECT_TRUE (g.meters.stopWhenSettled.load());
    EXPECT_FALSE (g.thresholdMarker.active.load());
    EXPECT_EQ (g.graphWindow.textColour.getARGB(), palette::inactiveGrey);
    EXPECT_EQ (g.meters.panel.outputPeakLabel.findColour (juce::Label::textColourId).getARGB(), palette::inactiveGrey);
    g.meters.timerCallback();   // no signal: the bars are at rest, so the timer stops
    EXPECT_FALSE (g.meters.isTimerRunning());

    // Switching on has to both restart the timer and withdraw the request to stop. With the
    // request still set, the next callback at rest would stop the timer again.
    setParameter (p, ON_OFF_ID, 1.0f);
    EXPECT_TRUE (g.meters.isTimerRunning());
    EXPECT_FALSE (g.meters.stopWhenSettled.load());
    EXPECT_TRUE (findColour (render (*e.editor), thresholdArea, palette::accent));
    EXPECT_EQ (g.thresholdKnob.descLabel.findColour (juce::Label::textColourId).getARGB(), palette::light);
}

//==============================================================================
TEST (EditorBindings, ControlsAndParametersMoveEachOther)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);
    auto& g = e->graph;

    struct Case
    {
        MySlider* control;
        const char* id;
        float value;
    };
    const Case cases[] = {
        { &g.inputFader, INPUT_ID, -6.5f },   { &g.outputFader, OUTPUT_ID, 3.0f },    { &g.thresholdKnob, THRESHOLD_ID, -30.0f },
        { &g.ratioKnob, RATIO_ID, 2.5f },      { &g.kneeKnob, KNEE_ID, 0.5f },          { &g.attackKnob, ATTACK_ID, 40.0f },
        { &g.releaseKnob, RELEASE_ID, 500.0f }, { &g.styleKnob, DIODE_ID, 0.3f },       { &g.filterKnob, FILTER_FREQ_ID, 200.0f },
        { &g.mixKnob, DRYWET_ID, 50.0f },      { &g.masterKnob, MASTER_ID, -2.0f },     { &g.lockSwitch, HOLD_ID, 10.0f },
    };
    for (const auto& c : cases)
    {
        auto* parameter = p.parameters.getParameter (c.id);
        // The value goes to the 0 to 1 range and back to learn what the parameter can really hold.
        // A range with steps rounds it, and comparing with the raw number would then fail although
        // the binding works.
        const float snapped = parameter->convertFrom0to1 (parameter->convertTo0to1 (c.value));
        c.control->setValue (c.value, juce::sendNotificationSync);
        EXPECT_NEAR (p.getParameterValue (c.id), snapped, 1e-3f) << c.id;

        // The other direction uses the value at a quarter of the normalised range. Taking it from
        // the parameter keeps it inside each range, whatever its limits or curve.
        const float other = parameter->convertFrom0to1 (0.25f);
        setParameter (p, c.id, other);
        EXPECT_NEAR ((float) c.control->getValue(), other, 1e-3f) << c.id;
    }

    g.feedbackToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (p.getParameterValue (FEEDBACK_ID), 1.0f);
    setParameter (p, FEEDBACK_ID, 0.0f);
    EXPECT_FALSE (g.feedbackToggle.getToggleState());

    g.bypassButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (p.getParameterValue (ON_OFF_ID), 0.0f);

    // Value texts come after the bindings; MASTER keeps its parameter's own text.
    EXPECT_EQ (g.thresholdKnob.textFromValueFunction (-12.0), levelDbTextFromValue (-12.0));
    // A JUCE slider attachment puts the parameter's own text function on its slider, so a custom
    // function set earlier would be overwritten. MASTER gets no custom function afterwards, and
    // its text must be the parameter's text for the same value.
    EXPECT_EQ (g.masterKnob.getTextFromValue (-2.0), p.parameters.getParameter (MASTER_ID)->getText (
                                                         p.parameters.getParameter (MASTER_ID)->convertTo0to1 (-2.0f), 1024));
}

TEST (EditorBindings, NonAutomatedControlsWriteTheProcessor)
{
    TolWispAudioProcessor p;
    // The sample rate has to be known before the look-ahead is switched on, because the latency
    // checked below is counted in samples.
    p.prepareToPlay (48000.0, 256);
    OpenEditor e (p);
    auto& g = e->graph;

    auto& monitor = g.meters.panel.monitorSourceToggle;
    // The monitor switch must start off, otherwise the check after the side chain change would
    // pass without any reaction.
    ASSERT_FALSE (monitor.getToggleState());
    g.sideChainToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (p.sideChainKey.load(), 1);
    EXPECT_TRUE (p.editorControlLinks.sideChainSet.value);
    EXPECT_TRUE (monitor.getToggleState()) << "the input meter now shows the key";
    EXPECT_TRUE (p.inputMonitorShowsKey.load());
    // Put back by hand so that the next step can show something. If it stayed on, nobody could
    // tell whether switching the side chain off had set it again.
    monitor.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (p.inputMonitorShowsKeyCopy);
    g.sideChainToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (p.sideChainKey.load(), 0);
    EXPECT_TRUE (monitor.getToggleState()) << "switching the side chain off also shows the key";

    g.inputRoutingToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.inputToDetectorOnly.load());
    EXPECT_TRUE (p.editorControlLinks.inputSlider.value);

    g.auditionToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.auditionOn.load());
    EXPECT_EQ (p.processMode.load(), modeAudition);
    g.auditionToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (p.processMode.load(), modeNormal);

    g.lookAheadButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.lookAheadOn.load());
    // 1920 samples at 48000 Hz are 40 ms. This is the latency whenever the look-ahead is on; the
    // tests further down find the same number with times of 20 and 30 ms, so it does not follow
    // the chosen time.
    EXPECT_EQ (p.getLatencySamples(), 1920);
    EXPECT_EQ (p.processMode.load(), modeLookAhead);
    EXPECT_EQ (g.lookAheadSwitch.ownedLookAndFeel->trackColour.getARGB(), palette::accent);
    g.lookAheadButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (g.lookAheadSwitch.ownedLookAndFeel->trackColour.getARGB(), palette::dimAccent);

    // The look-ahead switch: linear below 0.11307, the time taper above.
    struct Case
    {
        // The position on the switch is not the time itself, although both run up to 20.
        double position;
        float ms;
    };
    // At the end of the travel position and time agree at 20, and the low position 0.1 is taken as
    // 0.1 ms. Halfway, at 10, the taper gives 20 * 10^-1.475, about 0.67 ms, so most of the travel
    // is spent on short times.
    for (auto c : { Case { 0.1, 0.1f }, Case { 20.0, 20.0f }, Case { 10.0, 20.0f * std::pow (10.0f, -0.5f * 2.95f) } })
    {
        // Cleared before each step, so that finding it set afterwards proves this very move told
        // the engine about a new time.
        p.lookAheadDirty.store (false);
        g.lookAheadSwitch.setValue (c.position, juce::sendNotificationSync);
        EXPECT_NEAR (p.lookAheadMs.load(), c.ms, 1e-4f) << c.position;
        EXPECT_NEAR (p.editorControlLinks.lookAheadTime.value, c.ms, 1e-4f);
        EXPECT_TRUE (p.lookAheadDirty.load());
    }
}

// The source has no window and sets everything through the processor's setters. The saved block is
// then applied to a second processor with an open window, so the values have to pass from the
// state to the controls and from their handlers to the engine.
TEST (EditorBindings, StateAppliedWhileOpenSetsTheLinkedControls)
{
    TolWispAudioProcessor source;
    source.setSideChainKey (true);
    source.setAudition (true);
    source.setInputSliderMode (true);
    source.setLookAhead (true);
    source.setLookAheadMs (20.0f);
    setParameter (source, THRESHOLD_ID, -20.0f);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    TolWispAudioProcessor p;
    p.prepareToPlay (44100.0, 256);
    OpenEditor e (p);
    auto& g = e->graph;
    ASSERT_FALSE (g.sideChainToggle.getToggleState());

    p.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_TRUE (g.sideChainToggle.getToggleState());
    EXPECT_TRUE (g.auditionToggle.getToggleState());
    EXPECT_TRUE (g.inputRoutingToggle.getToggleState());
    EXPECT_TRUE (g.lookAheadButton.getToggleState());
    EXPECT_NEAR (g.lookAheadSwitch.getValue(), 20.0, 1e-6);
    EXPECT_NEAR (g.thresholdKnob.getValue(), -20.0, 1e-3);
    EXPECT_EQ (p.sideChainKey.load(), 1);
    // The same 40 ms as elsewhere, now at 44100 Hz: 0.04 * 44100 = 1764.
    EXPECT_EQ (p.getLatencySamples(), 1764);
    EXPECT_EQ (p.processMode.load(), modeLookAheadAudition);
    // Applying a state is not a change of the preset.
    EXPECT_TRUE (p.presetSelection.presetChangeWatch.load());
}

// One processor is restored on the message thread, where the controls do the work, and the other
// on a worker thread. The first serves as the expected result for the second, so no values are
// written out here and a new setting needs only one more comparison below.
TEST (EditorBindings, AStateRestoredOffTheMessageThreadSetsWhatTheControlsWouldHaveSet)
{
    // Off the message thread the restore may not touch the open editor's controls and
    // calls the setters itself; the processor must end up as after the controls' handlers.
    using test::Switches;
    const auto stateOf = [] (const Switches& s)
    {
        // The input gain is set to 6 dB so that the two gain ramps can differ. At 0 dB a gain left
        // on the wrong path, main input or detector, would look the same as the right one.
        return test::stateWithSwitches (s, [] (TolWispAudioProcessor& source) { setParameter (source, INPUT_ID, 6.0f); });
    };
    const auto restore = [] (TolWispAudioProcessor& p, const juce::MemoryBlock& blob)
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
    };

    // The starting state has every switch on and a time of 5 ms. The empty case then has to switch
    // everything off, which a restore that only ever switches things on would miss.
    const auto start = stateOf ({ true, true, true, true, 5.0f, true });
    const Switches cases[] = {
        {},
        { false, true, true, false, 20.0f, false },    // look-ahead audition
        { true, false, false, true, 0.0f, true },      // feedback, keyed from the side chain, input to the detector only
        { false, false, true, true, 30.0f, false },    // a time beyond the switch's range
        { true, false, true, false, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "feedback " << c.feedback << ", audition " << c.audition << ", look-ahead "
                                         << c.lookAhead << " " << c.lookAheadMs << " ms, side chain " << c.sideChain
                                         << ", detector only " << c.detectorOnly);
        const auto blob = stateOf (c);
        TolWispAudioProcessor clicked, direct;
        // Both processors get the same sample rate and the same starting state before any window
        // opens, so a later difference can only come from the second restore.
        for (auto* p : { &clicked, &direct })
        {
            p->prepareToPlay (44100.0, 256);
            restore (*p, start);
        }
        // The processor restored off the message thread has an open window too. Without one its
        // links would be empty and the branch under test would not be reached.
        OpenEditor clickedEditor (clicked), directEditor (direct);

        restore (clicked, blob);
        // The test thread waits in join and handles no messages meanwhile. Work the restore leaves
        // for the message thread would therefore not be done before the comparisons, and a restore
        // that waited for that thread would hang. After the join there is no concurrent access to
        // the values read below.
        std::thread worker ([&] { restore (direct, blob); });
        worker.join();

        EXPECT_EQ (direct.processMode.load(), clicked.processMode.load());
        EXPECT_EQ (direct.getLatencySamples(), clicked.getLatencySamples());
        EXPECT_EQ (direct.auditionOn.load(), clicked.auditionOn.load());
        EXPECT_EQ (direct.lookAheadOn.load(), clicked.lookAheadOn.load());
        EXPECT_EQ (direct.lookAheadMs.load(), clicked.lookAheadMs.load());
        EXPECT_EQ (direct.lookAheadDirty.load(), clicked.lookAheadDirty.load());
        EXPECT_EQ (direct.sideChainKey.load(), clicked.sideChainKey.load());
        EXPECT_EQ (direct.inputToDetectorOnly.load(), clicked.inputToDetectorOnly.load());
        EXPECT_EQ (direct.mainInputGainOn.load(), clicked.mainInputGainOn.load());
        EXPECT_EQ (direct.detectorGainOn.load(), clicked.detectorGainOn.load());
        EXPECT_EQ (direct.mainInputRamp.getTarget(), clicked.mainInputRamp.getTarget());
        EXPECT_EQ (direct.detectorGainRamp.getTarget(), clicked.detectorGainRamp.getTarget());

        // The link values are what the next save writes, so they have to agree as well as the
        // engine. A mismatch here would stay silent until the project is loaded again.
        const auto& d = direct.editorControlLinks;
        const auto& k = clicked.editorControlLinks;
        EXPECT_EQ (d.audition.value.load(), k.audition.value.load());
        EXPECT_EQ (d.lookAheadOn.value.load(), k.lookAheadOn.value.load());
        EXPECT_EQ (d.lookAheadTime.value.load(), k.lookAheadTime.value.load());
        EXPECT_EQ (d.sideChainSet.value.load(), k.sideChainSet.value.load());
        EXPECT_EQ (d.inputSlider.value.load(), k.inputSlider.value.load());
    }
}

// A JUCE slider sends no change callback when it is set to the value it already has. A restore
// that relied on the switch's handler alone would leave the old time in the engine.
TEST (EditorBindings, ARestoredLookAheadTimeTheSwitchAlreadyShowsStillReachesTheEngine)
{
    // The switch shows times beyond its range at its end and nearby times at one
    // position; a restore that leaves the switch where it is must still set the engine.
    const struct { float startMs, restoredMs; } cases[] = { { 20.0f, 30.0f }, { 30.0f, 20.0f }, { 35.0f, 25.0f }, { 5.0f, 5.004f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.startMs << " ms then " << c.restoredMs << " ms");
        TolWispAudioProcessor p;
        p.prepareToPlay (48000.0, 256);
        const auto start = test::stateWithLookAhead (p, c.startMs);
        const auto restored = test::stateWithLookAhead (p, c.restoredMs);
        p.setStateInformation (start.getData(), (int) start.getSize());

        OpenEditor e (p);
        const double shown = e->graph.lookAheadSwitch.getValue();
        p.setStateInformation (restored.getData(), (int) restored.getSize());

        // This is the condition the test depends on: if the switch had moved, its handler would
        // have set the engine and the pair would prove nothing.
        ASSERT_EQ (e->graph.lookAheadSwitch.getValue(), shown);
        EXPECT_EQ (p.lookAheadMs.load(), p.editorControlLinks.lookAheadTime.value.load());   // engine and saved state agree
        // Beyond the range the exact restored time is kept, such as 25 after 35. Within the range
        // the engine takes the time belonging to the shown position, so after 5.004 it holds the
        // time of that position and not necessarily 5.004 itself.
        if (c.restoredMs > 20.0f)
            EXPECT_FLOAT_EQ (p.lookAheadMs.load(), c.restoredMs);
        else
            EXPECT_FLOAT_EQ (p.lookAheadMs.load(), timeTaper ((float) shown, 20.0f));
    }
}

TEST (EditorBindings, ALookAheadTimeBeyondTheSwitchRangeIsShownAtItsEndAndKept)
{
    TolWispAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    const auto blob = test::stateWithLookAhead (p, 30.0);

    // Saves the current state and reads back the look-ahead attribute as text, so the tests below
    // compare what a project file would hold and not just a value in memory.
    const auto savedLookAhead = [&p]
    {
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        return juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize())->getStringAttribute (AHE_ID);
    };

    // Applied before the window exists. Opening then has to place the switch at 20 without letting
    // its handler write that 20 over the stored 30.
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    {
        OpenEditor e (p);   // opening on the stored state
        EXPECT_NEAR (e->graph.lookAheadSwitch.getValue(), 20.0, 1e-6);
        EXPECT_FLOAT_EQ (p.lookAheadMs.load(), 30.0f);
        EXPECT_EQ (p.getLatencySamples(), 1920);
        EXPECT_EQ (savedLookAhead(), "30.0");

        p.setStateInformation (blob.getData(), (int) blob.getSize());   // applied while open
        EXPECT_FLOAT_EQ (p.lookAheadMs.load(), 30.0f);
        EXPECT_EQ (savedLookAhead(), "30.0");

        // Moving the switch sets the time it shows.
        e->graph.lookAheadSwitch.setValue (10.0, juce::sendNotificationSync);
        // Once the user moves the switch, the kept 30 ms is given up. Position 10 is about 0.67 ms
        // through the taper.
        EXPECT_NEAR (p.lookAheadMs.load(), timeTaper (10.0f, 20.0f), 1e-4);
    }
}

TEST (EditorBindings, OpeningOnAStoredStateRunsTheReactions)
{
    TolWispAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    // The stored values are written straight into the links, past the setters, so the engine knows
    // nothing of them yet. Whatever it holds afterwards was set by opening the window.
    p.editorControlLinks.lookAheadOn.value = true;
    p.editorControlLinks.lookAheadTime.value = 20.0f;
    p.editorControlLinks.sideChainSet.value = true;
    OpenEditor e (p);
    EXPECT_NEAR (e->graph.lookAheadSwitch.getValue(), 20.0, 1e-6);
    // The reset value follows the stored time, so resetting the switch goes back to what the
    // project was opened with.
    EXPECT_FLOAT_EQ (e->graph.lookAheadSwitch.resetValue, 20.0f);
    EXPECT_FLOAT_EQ (p.lookAheadMs.load(), 20.0f);
    EXPECT_EQ (p.getLatencySamples(), 1920);
    EXPECT_EQ (p.sideChainKey.load(), 1);
}

TEST (EditorZoom, TheZoomSetsRangeStepTextsAndTheStoredValue)
{
    TolWispAudioProcessor p;
    p.editorControlLinks.fZoom.value = -80.0f;   // out of range: the window takes -24
    OpenEditor e (p);
    auto& g = e->graph;
    auto& zoom = g.zoomSelector.zoomSlider;
    EXPECT_DOUBLE_EQ (zoom.getValue(), -24.0);
    // The corrected zoom is also written back to the link, or the next save would store the
    // impossible -80 again.
    EXPECT_FLOAT_EQ (p.editorControlLinks.fZoom.value, -24.0f);
    EXPECT_FLOAT_EQ (p.graphRangeDb, -24.0f);
    EXPECT_EQ (g.zoomButton.getButtonText(), "24");

    struct Case
    {
        double zoom;
        float step;
        const char* text;
    };
    // Wider ranges take a coarser label step, from 6 dB at -60 down to 1 dB at -10 and -6. The
    // texts drop the sign and show whole numbers; -24.5 reads 25, so a half is rounded away from
    // zero.
    for (auto c : { Case { -60.0, 6.0f, "60" }, Case { -40.0, 3.0f, "40" }, Case { -24.5, 3.0f, "25" },
                    Case { -16.0, 2.0f, "16" }, Case { -10.0, 1.0f, "10" }, Case { -6.0, 1.0f, "6" } })
    {
        zoom.setValue (c.zoom, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (p.graphRangeDb, (float) c.zoom);
        EXPECT_FLOAT_EQ (p.graphLabelStepDb, c.step) << c.zoom;
        EXPECT_FLOAT_EQ (p.editorControlLinks.fZoom.value, (float) c.zoom);
        EXPECT_EQ (g.zoomButton.getButtonText(), c.text);
        EXPECT_EQ (g.zoomSelector.zoomLabel.getText(), c.text);
    }

    // The marker follows THRESHOLD with the current range: -6 dB at range -48.
    zoom.setValue (-48.0, juce::sendNotificationSync);
    g.thresholdKnob.setValue (-6.0, juce::sendNotificationSync);
    // The marker is placed as a share of the range over the meter height of 277 at scale 1, plus
    // one pixel: 6 / 48 * 277 + 1 = 35.625. With another range the same threshold lies elsewhere,
    // which is why the zoom is set first.
    EXPECT_NEAR (g.thresholdMarker.markerLine.getStartY(), -6.0f * 277.0f / -48.0f + 1.0f, 1e-4f);
}

// Limiting a JUCE slider to its range can already leave it at -6, and setting the same value again
// sends no callback. The range, the label step and both texts must be set all the same when the
// window opens.
TEST (EditorZoom, AStoredZoomAtTheRangeEndStillRunsTheReaction)
{
    TolWispAudioProcessor p;
    p.editorControlLinks.fZoom.value = -6.0f;
    OpenEditor e (p);
    EXPECT_FLOAT_EQ (p.graphRangeDb, -6.0f);
    EXPECT_FLOAT_EQ (p.graphLabelStepDb, 1.0f);
    EXPECT_EQ (e->graph.zoomButton.getButtonText(), "6");
    EXPECT_EQ (e->graph.zoomSelector.zoomLabel.getText(), "6");
}

TEST (EditorPresetCheck, OnlyAChangeBeyondOneThousandthMarksThePreset)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);
    auto& g = e->graph;
    auto& selection = p.presetSelection;

    // Puts the processor into the condition just after a preset was loaded. The flag is set after
    // the refresh, so nothing the refresh triggers can leave it false. The assertion ends only
    // this lambda, not the calling test.
    const auto applyPreset = [&] {
        p.refreshAllParameters();
        selection.allPresetValues.store (true);
        ASSERT_TRUE (selection.presetChangeWatch.load());
    };

    // Sliders: the knee by 0.001 or less is no change, a little more is.
    applyPreset();
    const double knee = g.kneeKnob.getValue();
    g.kneeKnob.setValue (knee, juce::sendNotificationSync);
    // A difference of 0.0009 is below the limit, so both the flag and the watch must survive it.
    g.kneeKnob.setValue (knee + 0.0009, juce::sendNotificationSync);
    EXPECT_TRUE (selection.allPresetValues.load());
    EXPECT_TRUE (selection.presetChangeWatch.load());
    setParameter (p, KNEE_ID, (float) knee + 0.1f);
    EXPECT_FALSE (selection.allPresetValues.load());
    // The first real change also switches the watch off. The preset counts as changed from then
    // on, until a preset or a state is applied again.
    EXPECT_FALSE (selection.presetChangeWatch.load());
    EXPECT_FALSE (selection.presetModified.load());   // handed to the preset bar and cleared
    EXPECT_TRUE (e->presetBar.comboBox.getText().startsWith ("*"));
    setParameter (p, KNEE_ID, (float) knee);           // moving back does not clear the mark
    EXPECT_FALSE (selection.allPresetValues.load());

    // Callbacks of the other sliders and the toggles take part too.
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    // JUCE controls notify only when their value really changes, so a case added here must choose
    // a value other than the one held at that moment. The lambdas reach the controls by reference
    // and must not outlive the window.
    const Case cases[] = {
        { "MIX", [&] { g.mixKnob.setValue (20.0, juce::sendNotificationSync); } },
        { "lock", [&] { g.lockSwitch.setValue (5.0, juce::sendNotificationSync); } },
        { "feedback", [&] { g.feedbackToggle.setToggleState (true, juce::sendNotificationSync); } },
        { "audition", [&] { g.auditionToggle.setToggleState (true, juce::sendNotificationSync); } },
        { "BYPASS", [&] { g.bypassButton.setToggleState (false, juce::sendNotificationSync); } },
        { "look-ahead time", [&] { g.lookAheadSwitch.setValue (3.0, juce::sendNotificationSync); } },
    };
    for (const auto& c : cases)
    {
        // The change in the case before switched the watch off. It has to be on again here, or the
        // assertion in applyPreset fails and the next change would go unnoticed.
        p.setStateInformation (nullptr, 0);   // no usable state: re-applies and re-arms
        applyPreset();
        c.change();
        EXPECT_FALSE (selection.allPresetValues.load()) << c.what;
    }
}

//==============================================================================
class EditorSettings : public FreshUserHome
{
};

// The fixture gives the test a user home of its own, so the settings file read and written here
// starts fresh. The windows stand in inner scopes because the height is written when a window
// closes.
TEST_F (EditorSettings, AChangedHeightIsWrittenOnCloseAndUsedOnReopen)
{
    TolWispAudioProcessor p;   // installs the factory presets and records that in the settings
    const auto before = settingsFile().loadFileAsString();
    // An old time stamp, 1 January 2000 (JUCE counts months from 0), reveals any write. Comparing
    // the contents alone would miss a file rewritten with the same text.
    settingsFile().setLastModificationTime (juce::Time (2000, 0, 1, 0, 0));
    {
        OpenEditor e (p);
        EXPECT_EQ (e->getHeight(), 421);
    }
    EXPECT_EQ (settingsFile().getLastModificationTime(), juce::Time (2000, 0, 1, 0, 0))
        << "an unchanged size writes nothing";
    EXPECT_EQ (settingsFile().loadFileAsString(), before);

    {
        OpenEditor e (p);
        resizeTo (*e.editor, 1420, 842);
    }
    float height = 0.0f;
    // Starts at a value no stored step is expected to have, so a read that leaves it untouched
    // cannot pass for a result.
    int step = -1;
    readSettings (&height, &step, nullptr, nullptr, nullptr);
    EXPECT_EQ (height, 842.0f);
    EXPECT_EQ (step, 2);

    // A second processor is used because the first one still holds the height in memory. Only the
    // settings file can bring 842 across to this one.
    TolWispAudioProcessor other;
    OpenEditor e (other);
    EXPECT_EQ (e->getHeight(), 842);
    EXPECT_EQ (e->getWidth(), 1420);
    EXPECT_FLOAT_EQ (UiScale::get().scale, 2.0f);
}

// A height from the file bypasses the limits that apply while dragging, so opening has to apply
// them itself: 223 is raised to 315 and 892 is lowered to 842.
TEST_F (EditorSettings, AStoredHeightOutsideTheLimitsOpensAtTheNearestLimit)
{
    struct Case
    {
        float stored;
        int w, h;
    };
    for (auto c : { Case { 223.0f, 532, 315 }, Case { 892.0f, 1420, 842 } })
    {
        // The processor is made first and the height is stored after that, so the window has to
        // read the settings at opening and not rely on what was read earlier.
        TolWispAudioProcessor p;
        writeSettings (&c.stored, nullptr, nullptr, nullptr, nullptr);
        {
            OpenEditor e (p);
            EXPECT_EQ (e->getHeight(), c.h) << c.stored;
            EXPECT_NEAR (e->getWidth(), c.w, 1) << c.stored;
        }
        // Read only after the window has closed, since closing is what writes the limited height.
        float height = 0.0f;
        readSettings (&height, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ (height, (float) c.h) << "the limited height is written back";
    }
}

TEST_F (EditorSettings, OpensOnAPresetFolderWhoseLinksLoop)
{
    // The settings keep the folder, so every later opening would meet the loops again.
    const auto presets = home.getChildFile ("Looping presets");
    tolwisp::test::writeText (presets.getChildFile ("Bass/Deep.tvp"), tolwisp::test::presetText (-21));
    tolwisp::test::writeText (presets.getChildFile ("Lead.tvp"), tolwisp::test::presetText (-22));
    // The link a points at its own folder and Bass/b points back at the top. Followed blindly they
    // give paths without a natural end, such as a/a/a or Bass/b/Bass/b.
    tolwisp::test::makeLink (presets.getChildFile ("a"), ".");
    tolwisp::test::makeLink (presets.getChildFile ("Bass/b"), "..");
    const auto folder = presets.getFullPathName();
    // The folder is stored after the processor was made, so it is the opening of the window that
    // first meets the loops.
    TolWispAudioProcessor p;
    writeSettings (nullptr, nullptr, &folder, nullptr, nullptr);

    OpenEditor e (p);

    ASSERT_NE (e.editor, nullptr);
    // Each preset file appears once, with neither a nor Bass/b as a submenu, so the loops add
    // nothing. The number after a name is its menu id: Default has 1 although it stands last, and
    // the files count on from 2.
    EXPECT_EQ (tolwisp::test::describe (*e->presetBar.comboBox.getRootMenu()),
               "Bass[Deep:2] Lead:3 Default:1 --- " + tolwisp::test::optionsText);
}
