// Gallery pictures taken from the real editor on a real processor: the window
// with signal in its meters, the window with the preset menu open, and the
// controls as the editor draws them once processing is switched off.

#include "ControlsTestSupport.h"
#include "EditorTestSupport.h"
#include "EngineTestSupport.h"
#include "FreshUserHome.h"
#include "MeterTestSupport.h"

#include "Palette.h"

#include <vector>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
bool contains (const juce::Image& image, juce::uint32 argb)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getARGB() == argb)
                return true;
    return false;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** The part of the window that shows these components, cut out of the window
    as it draws, so neighbours and the background are the real ones. */
juce::Image cutOut (juce::Component& window, const std::vector<juce::Component*>& parts)
{
    juce::Rectangle<int> area;
    for (auto* part : parts)
    {
        const auto bounds = window.getLocalArea (part->getParentComponent(), part->getBounds());
        area = area.isEmpty() ? bounds : area.getUnion (bounds);
    }
    return window.createComponentSnapshot (area.expanded (2).getIntersection (window.getLocalBounds()), true, 1.0f);
}

void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

// Each in a fresh home: the window sizes these tests choose are written to the
// settings on close and must not reach other tests.
using EditorGallery = FreshUserHome;
} // namespace

TEST_F (EditorGallery, SwitchingOffDimsEachControlAsTheEditorDrawsIt)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);
    auto& g = e->graph;
    setParameter (p, OUTPUT_ID, 24.0f);
    setParameter (p, HOLD_ID, 25.0f);
    g.lookAheadButton.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (p.editorControlLinks.lookAheadOn.value);
    g.lookAheadSwitch.setValue (10.0, juce::sendNotificationSync);
    for (auto* toggle : { &g.inputRoutingToggle, &g.feedbackToggle })
        toggle->setToggleState (true, juce::sendNotificationSync);

    // What is lit while processing and what the editor dims it to when off
    // (0 where the translucent toggle bodies hold no exact colour to look for).
    struct Case
    {
        const char* name;
        std::vector<juce::Component*> parts;
        juce::uint32 lit, dimmed;
    };
    const std::vector<Case> cases {
        { "switch_hold_power_off", { &g.lockSwitch }, palette::light, palette::dimLight },
        { "switch_lookahead_power_off", { &g.lookAheadSwitch, &g.lookAheadSwitch.descLabel }, palette::light, palette::dimLight },
        { "fader_plus24dB_power_off", { &g.outputFader, &g.outputFader.descLabel }, palette::accent, palette::dimAccent },
        { "knob_threshold_power_off",
          { &g.thresholdKnob, &g.thresholdKnob.descLabel, &g.thresholdKnob.minLabel, &g.thresholdKnob.maxLabel },
          palette::accent, palette::dimAccent },
        { "knob_ratio_power_off",
          { &g.ratioKnob, &g.ratioKnob.descLabel, &g.ratioKnob.minLabel, &g.ratioKnob.maxLabel, &g.ratioKnob.infinityLabel },
          palette::accent, palette::dimAccent },
        { "toggles_routing_and_feedback_on_power_off", { &g.inputRoutingToggle, &g.feedbackToggle }, 0, 0 },
        { "product_label_and_logo_power_off", { &e->productLabel, &e->editionLogo }, palette::light, palette::dimLabel },
    };

    for (const auto& size : { std::pair { 710, "" }, std::pair { 1420, "_scale2" } })
    {
        resizeTo (*e.editor, size.first, size.first * 421 / 710);
        setParameter (p, ON_OFF_ID, 1.0f);
        ASSERT_TRUE (g.bypassButton.getToggleState());

        std::vector<juce::Image> lit;
        for (const auto& c : cases)
            lit.push_back (cutOut (*e.editor, c.parts));

        setParameter (p, ON_OFF_ID, 0.0f);
        ASSERT_FALSE (g.bypassButton.getToggleState());

        for (size_t i = 0; i < cases.size(); ++i)
        {
            const auto& c = cases[i];
            const auto name = juce::String (c.name) + size.second;
            const auto dimmed = cutOut (*e.editor, c.parts);
            writeToGallery (dimmed, name);
            ASSERT_EQ (dimmed.getBounds(), lit[i].getBounds()) << name;
            EXPECT_FALSE (sameImage (dimmed, lit[i])) << name << " changes when switched off";
            if (c.lit == 0)
                continue;
            EXPECT_TRUE (contains (lit[i], c.lit)) << name << " while processing";
            EXPECT_FALSE (contains (dimmed, c.lit)) << name << " switched off";
            EXPECT_TRUE (contains (dimmed, c.dimmed)) << name << " switched off";
        }
    }
}

TEST_F (EditorGallery, WindowWithSignalShowsLevelsAndGainReductionInOneColourAtEverySize)
{
    TolWispAudioProcessor p;
    prepare (p, 48000.0, 512);
    setParameter (p, THRESHOLD_ID, -30.0f);
    OpenEditor e (p);
    auto& panel = e->graph.meters.panel;
    std::vector<std::pair<const char*, juce::Colour>> levelColours;

    for (const auto& size : { std::pair { 710, "editor-signal" }, std::pair { 532, "editor-signal-smallest" },
                              std::pair { 1420, "editor-signal-largest" } })
    {
        resizeTo (*e.editor, size.first, (int) std::round (size.first * 421.0 / 710.0));

        // A tone at -6 dB left and -12 dB right, the meters ticking as they would meanwhile.
        const int block = 512;
        for (int tick = 0; tick < 25; ++tick)
        {
            processSignal (p, { sine (dB (-6.0f), 440.0f / 48000.0f, 2 * block), sine (dB (-12.0f), 440.0f / 48000.0f, 2 * block) },
                           block);
            e->graph.meters.timerCallback();
        }

        const auto image = render (*e.editor);
        writeToGallery (image, size.second);

        // Just inside the top of the left IN bar, where -6 dB shows.
        const auto s = (float) size.first / 710.0f;
        const auto& bar = panel.inputBars[0];
        levelColours.push_back ({ size.second, image.getPixelAt (panel.getX() + (int) bar.trackLine.getStartX(),
                                                                 panel.getY() + bar.endPixel + (int) (3.0f * s)) });
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_LT (panel.inputBars[ch].endPixel, panel.inputBars[ch].restPixel()) << size.second;
            EXPECT_GT ((float) panel.gainReductionBars[ch].endPixel, panel.gainReductionBars[ch].trackLine.getStartY() + 10.0f)
                << size.second << ": the gain-reduction bar hangs well down";
        }
    }
    EXPECT_LT (panel.gainReductionPeakLabel.getText().getFloatValue(), -3.0f);
    EXPECT_EQ (panel.inputPeakLabel.getText(), "-6.0");
    e->graph.meters.stopTimer();

    // The gradient follows the bars' length, so only a pixel's rounding may differ.
    const auto designColour = levelColours.front().second;
    for (const auto& [name, colour] : levelColours)
        for (const auto& [got, want] : { std::pair { colour.getRed(), designColour.getRed() },
                                         std::pair { colour.getGreen(), designColour.getGreen() },
                                         std::pair { colour.getBlue(), designColour.getBlue() } })
            EXPECT_NEAR (got, want, 24) << name << ": " << colour.toDisplayString (false) << " against "
                                        << designColour.toDisplayString (false) << " at 710";
}

TEST_F (EditorGallery, PresetMenuOpensInsideTheWindow)
{
    ScopedScreen screen;
    TolWispAudioProcessor p;   // installs the factory presets
    OpenEditor e (p);
    const auto before = e->getChildren();

    e->presetBar.comboBox.showPopup();
    deliverMessages();

    juce::Component* menu = nullptr;
    for (auto* child : e->getChildren())
        if (! before.contains (child))
            menu = child;
    ASSERT_NE (menu, nullptr) << "the menu opens as a child of the window";
    EXPECT_TRUE (e->getLocalBounds().contains (menu->getBounds()));
    EXPECT_GE (menu->getY(), e->presetBar.getY());

    const auto picture = render (*e.editor);
    writeToGallery (picture, "editor-preset-menu-open");
    EXPECT_EQ (picture.getPixelAt (menu->getX() + menu->getWidth() / 2, menu->getBottom() - 3).getARGB(),
               palette::inactiveGrey)
        << "the menu's ground";

    e->presetBar.comboBox.hidePopup();
    deliverMessages();
}
