// Every text of the editor in the embedded face: each label, value box and caption
// holds its widest text at its own height and kerning without the framework
// squeezing the glyphs, the infinity sign is drawn at full size, and the product
// label ends before the edition logo.

#include "ControlsTestSupport.h"
#include "EditorTestSupport.h"

#include "FactoryPresets.h"
#include "Palette.h"
#include "TolWispAudioProcessorEditor.h"

#include <memory>
#include <set>
#include <vector>

using namespace tolwisp;

namespace
{
using test::OpenEditor;

void resizeTo (juce::AudioProcessorEditor& e, int height)
{
    e.setBoundsConstrained ({ 0, 0, (int) std::round ((float) height * 710.0f / 421.0f), height });
}

/** The width of a one-line text as the framework lays it out before fitting it into
    a box: from the left of the first glyph to the right of the last, kerning included. */
float naturalWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text.trim(), 0.0f, 0.0f);
    const int n = glyphs.getNumGlyphs();
    return n == 0 ? 0.0f : glyphs.getGlyph (n - 1).getRight() - glyphs.getGlyph (0).getLeft();
}

/** Every text the value box of a slider can show: its text function over the whole
    travel, at the values the slider can really hold (its parameter's, if bound). */
std::vector<juce::String> valueTexts (MySlider& slider)
{
    const juce::NormalisableRange<double> ownRange (slider.getMinimum(), slider.getMaximum(), slider.getInterval());
    std::set<juce::String> texts;
    constexpr int steps = 20000;
    for (int i = 0; i <= steps; ++i)
    {
        const double p = (double) i / steps;
        const double v = slider.parameter != nullptr ? (double) slider.parameter->convertFrom0to1 ((float) p)
                                                     : ownRange.snapToLegalValue (slider.proportionOfLengthToValue (p));
        texts.insert (slider.getTextFromValue (v));
    }
    return { texts.begin(), texts.end() };
}

/** Where a label draws its text: inside the label's border (the framework's look) or
    in its whole area (the peak readouts' own look). */
enum class TextArea
{
    insideBorder,
    wholeLabel
};

struct TextBox
{
    juce::String what;
    juce::Label* label;
    std::vector<juce::String> texts; // the first is the label's text as the editor sets it up, unless `shows` is false
    TextArea area = TextArea::insideBorder;
    bool shows = true;
};

juce::Label* textLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

/** The table of the editor's texts and their boxes. */
std::vector<TextBox> editorTexts (TolWispAudioProcessorEditor& e)
{
    auto& g = e.graph;
    auto& panel = g.meters.panel;
    std::vector<TextBox> rows;
    const auto fixed = [&rows] (const char* what, juce::Label& label, const char* text) {
        rows.push_back ({ what, &label, { juce::String (juce::CharPointer_UTF8 (text)) } });
    };
    const auto value = [&rows] (const char* what, MySlider& slider) {
        rows.push_back ({ juce::String (what) + " value box", &slider.valueBox, valueTexts (slider), TextArea::insideBorder, false });
    };

    fixed ("IN name", g.inputFader.descLabel, "IN");
    fixed ("OUT name", g.outputFader.descLabel, "OUT");
    value ("IN", g.inputFader);
    value ("OUT", g.outputFader);

    struct Knob
    {
        const char* name;
        MySlider& knob;
        const char* minText;
        const char* maxText;
    };
    for (const Knob& k : { Knob { "THRESHOLD", g.thresholdKnob, "-60 dB", "0 dB" }, Knob { "RATIO", g.ratioKnob, "1:1", "-0.1:1" },
                           Knob { "KNEE", g.kneeKnob, "HARD", "SOFT" }, Knob { "ATTACK", g.attackKnob, "FAST", "SLOW" },
                           Knob { "RELEASE", g.releaseKnob, "FAST", "SLOW" }, Knob { "STYLE", g.styleKnob, "DI", "AN" },
                           Knob { "SC LOW CUT", g.filterKnob, "OFF", "20kHz" }, Knob { "MIX", g.mixKnob, "DRY", "WET" } })
    {
        const juce::String name (k.name);
        rows.push_back ({ name + " name", &k.knob.descLabel, { name } });
        rows.push_back ({ name + " min", &k.knob.minLabel, { k.minText } });
        rows.push_back ({ name + " max", &k.knob.maxLabel, { k.maxText } });
        value (k.name, k.knob);
    }
    fixed ("infinity sign", g.ratioKnob.infinityLabel, "\xe2\x88\x9e");
    fixed ("MASTER name", g.masterKnob.descLabel, "MASTER");
    value ("MASTER", g.masterKnob);

    value ("lock switch", g.lockSwitch);
    fixed ("look-ahead name", g.lookAheadSwitch.descLabel, "Look ahead");
    value ("look-ahead switch", g.lookAheadSwitch);
    fixed ("SIDE CHAIN caption", g.sideChainToggle.captionLabel, "SIDE CHAIN");

    fixed ("IN header", panel.inHeader, "IN");
    fixed ("OUT header", panel.outHeader, "OUT");
    fixed ("GAIN REDUCTION header", panel.gainReductionHeader, "GAIN REDUCTION");
    // The readouts' widest forms: one decimal below 100 dB, whole numbers up to 180, then words.
    const std::vector<juce::String> levelReadouts { "-INF", "-99.9", "99.9", "179", "INF" };
    rows.push_back ({ "IN peak", &panel.inputPeakLabel, levelReadouts, TextArea::wholeLabel });
    rows.push_back ({ "OUT peak", &panel.outputPeakLabel, levelReadouts, TextArea::wholeLabel });
    rows.push_back ({ "GAIN REDUCTION peak", &panel.gainReductionPeakLabel, { "0.0", "-99.9", "-179", "-inf" },
                      TextArea::wholeLabel });

    fixed ("product label", e.productLabel, "tolWisp");

    std::vector<juce::String> presetNames { "Default" };
    for (const auto& preset : factoryPresets)
        presetNames.push_back ("*" + juce::String (preset.name)); // as shown once modified
    rows.push_back ({ "preset name", textLabelOf (e.presetBar.comboBox), presetNames, TextArea::insideBorder, false });
    return rows;
}

class EditorTexts : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P (EditorTexts, EveryLabelValueBoxAndCaptionHoldsItsWidestTextUnsqueezed)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);
    resizeTo (*e.editor, GetParam());
    const float s = UiScale::get().scale;

    for (const auto& row : editorTexts (*e.editor))
    {
        ASSERT_NE (row.label, nullptr) << row.what;
        ASSERT_FALSE (row.texts.empty()) << row.what;
        if (row.shows)
        {
            EXPECT_EQ (row.label->getText(), row.texts.front()) << row.what;
        }

        const auto font = row.label->getFont();
        EXPECT_EQ (font.getTypefacePtr()->getName(), widgetFont().getTypefacePtr()->getName()) << row.what;
        const auto bounds = row.label->getLocalBounds();
        const auto area = row.area == TextArea::wholeLabel ? bounds : row.label->getBorderSize().subtractedFrom (bounds);
        ASSERT_FALSE (area.isEmpty()) << row.what;

        juce::String widest;
        float widestWidth = 0.0f;
        for (const auto& text : row.texts)
        {
            if (const float w = naturalWidth (font, text); w > widestWidth)
            {
                widestWidth = w;
                widest = text;
            }
        }
        EXPECT_LE (widestWidth, (float) area.getWidth())
            << row.what << " at scale " << s << ": \"" << widest << "\" is " << widestWidth << " px wide at "
            << font.getHeight() << " px, its box gives " << area.getWidth();
    }
}

INSTANTIATE_TEST_SUITE_P (ScalesOneAndTwo, EditorTexts, ::testing::Values (421, 842),
                          [] (const ::testing::TestParamInfo<int>& height) { return "height" + std::to_string (height.param); });

TEST (EditorTexts, ProductLabelEndsLeftOfTheEditionLogoAtEverySize)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);
    for (int height : { 315, 421, 842 })
    {
        resizeTo (*e.editor, height);
        auto& label = e->productLabel;
        const auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
        int lastInkColumn = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    lastInkColumn = x;

        ASSERT_GE (lastInkColumn, 0) << height;
        EXPECT_LT (label.getX() + lastInkColumn, e->editionLogo.getX())
            << "window height " << height << ": the text ends at x " << label.getX() + lastInkColumn
            << ", the logo starts at " << e->editionLogo.getX();
    }
}

TEST (EditorTexts, InfinitySignIsDrawnAtFullSizeAtScaleOne)
{
    TolWispAudioProcessor p;
    OpenEditor e (p);
    resizeTo (*e.editor, 421);
    auto& label = e->graph.ratioKnob.infinityLabel;
    ASSERT_EQ (label.getBounds(), juce::Rectangle<int> (339, 106, 19, 15));

    const auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    juce::Rectangle<int> ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() >= 0x80)
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

    // Two open loops side by side: wide enough to read as the sign, not as a blot.
    EXPECT_GE (ink.getWidth(), 10) << ink.toString();
    EXPECT_GE (ink.getHeight(), 5) << ink.toString();
}
