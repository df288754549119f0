// Palette alphas, the embedded widget font and the shared UI scale record.

#include <gtest/gtest.h>

#include "BinaryData.h"
#include "Palette.h"
#include "UiScale.h"

using namespace tolwisp;

// The alphas are fractions that get rounded to bytes, so a small change may shift the result. 0xF2
// is 242 of 255, about 95 %, and 0x66 is 102 of 255, exactly 40 %.
TEST (Palette, PressedAndDimmedAlphasGiveTheirIntendedBytes)
{
    const juce::Colour light (palette::light);
    EXPECT_EQ (light.withAlpha (palette::pressedAlpha).getAlpha(), 0xF2);
    EXPECT_EQ (light.withAlpha (palette::dimmedAlpha).getAlpha(), 0x66);
    EXPECT_EQ (dimLightColour.getARGB(), 0x66FFFFD2u);
}

TEST (WidgetFont, EmbeddedFaceWithKerning)
{
    const auto& font = widgetFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.05f);
    EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);

    // The face is loaded from the embedded bytes and its name compared, so a fallback to a system
    // font would be noticed.
    auto embedded = juce::Typeface::createSystemTypefaceFor (BinaryData::RobotoCondensedMedium_ttf,
                                                             (size_t) BinaryData::RobotoCondensedMedium_ttfSize);
    ASSERT_NE (font.getTypefacePtr(), nullptr);
    EXPECT_EQ (font.getTypefacePtr()->getName(), embedded->getName());

    // The sign of an infinite ratio (one character, U+221E) must exist in the face,
    // or the knob shows a blank.
    ASSERT_EQ (infinitySign, juce::String::charToString ((juce::juce_wchar) 0x221E));
    juce::Path glyph;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getGlyphPositions (infinitySign, glyphs, offsets);
    // Fatal, because glyphs[0] is read on the next line.
    ASSERT_EQ (glyphs.size(), 1);
    EXPECT_TRUE (font.getTypefacePtr()->getOutlineForGlyph (glyphs[0], glyph));
    EXPECT_FALSE (glyph.isEmpty());
}

TEST (WidgetFont, CopyWithNewHeightKeepsFaceAndKerning)
{
    auto copy = widgetFont().withHeight (12.0f * 1.5f);
    EXPECT_FLOAT_EQ (copy.getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (copy.getExtraKerningFactor(), 0.05f);
    // Compares pointers, not names: a new height must share the loaded face.
    EXPECT_EQ (copy.getTypefacePtr().get(), widgetFont().getTypefacePtr().get());

    // Kerning widens the text by 5 % of the height per letter.
    auto plain = copy.withExtraKerningFactor (0.0f);
    // Four letters at 0.05 * 18 px each make 3.6 px.
    EXPECT_NEAR (copy.getStringWidthFloat ("ABCD") - plain.getStringWidthFloat ("ABCD"), 4 * 0.05f * 18.0f, 0.01f);
}

TEST (UiScaleRecord, SharedAndFollowsWindowHeight)
{
    auto& record = UiScale::get();
    EXPECT_EQ (&record, &UiScale::get());

    // A copy, not a reference. The record is shared by the whole process, so it must be restored
    // at the end or later tests would inherit this scale.
    const auto saved = record;
    // Window height over 421 gives the scale, here about 1.85. The image scale is a separate
    // switch that jumps from 1 to 2 at a height of 780.
    record.setForWindowHeight (779.0f);
    EXPECT_FLOAT_EQ (record.scale, 779.0f / 421.0f);
    EXPECT_EQ (record.imageScale, 1.0f);
    record.setForWindowHeight (780.0f);
    EXPECT_EQ (record.imageScale, 2.0f);
    record.setForWindowHeight (421.0f);
    EXPECT_EQ (record.scale, 1.0f);
    record = saved;
}
