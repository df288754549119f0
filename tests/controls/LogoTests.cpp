// The maker and edition logos: their shapes, placement, colours and clean strokes.

#include "ControlsTestSupport.h"

#include "Logos.h"
#include "Palette.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// placeAndScale rebuilds these paths, so the bounds hold for the latest placement and a caller who
// wants to compare two scales must keep a copy.
juce::Rectangle<float> polygonBounds (const TOLVARK_LOGO& logo, int p)
{
    return logo.glyphPaths[(size_t) p].getBounds();
}

// Compares each channel by itself and allows a small difference, which blending with alpha can
// cause through rounding.
bool near (juce::Colour c, juce::uint32 argb, int tolerance = 2)
{
    const juce::Colour e (argb);
    return std::abs (c.getAlpha() - e.getAlpha()) <= tolerance && std::abs (c.getRed() - e.getRed()) <= tolerance
           && std::abs (c.getGreen() - e.getGreen()) <= tolerance && std::abs (c.getBlue() - e.getBlue()) <= tolerance;
}
} // namespace

// The table is flat: for each polygon of n points come n x values and then n y values, so the next
// polygon starts 2 * n entries on. The 100 points take up 200 entries.
TEST (MakerLogo, PointTableHoldsSevenPolygonsInsideTheBox)
{
    TOLVARK_LOGO logo;
    int total = 0;
    for (auto n : TOLVARK_LOGO::pointCounts)
        total += n;
    EXPECT_EQ (total, 100);

    size_t offset = 0;
    float previousLeft = 0.0f;
    for (auto n : TOLVARK_LOGO::pointCounts)
    {
        // Larger than any x the table may hold, so the polygon's first point replaces it.
        float left = 1000.0f;
        for (size_t i = 0; i < (size_t) n; ++i)
        {
            const float x = logo.pointTable[offset + i], y = logo.pointTable[offset + (size_t) n + i];
            EXPECT_GE (x, 2.0f);
            EXPECT_LE (x, 85.0f);
            EXPECT_GE (y, 1.0f);
            EXPECT_LE (y, 24.0f);
            left = std::min (left, x);
        }
        EXPECT_GT (left, previousLeft); // left to right
        previousLeft = left;
        offset += 2 * (size_t) n;
    }
}

// The given point is an anchor 17.5 and 5 units inside the box: 629 - 17.5 = 611.5 is cut to 611,
// and 20 - 5 = 15. At scale 2 the offset doubles with the size: 1258 - 35 = 1223 and 40 - 10 = 30.
TEST (MakerLogo, PlacedByAnchorAndScaled)
{
    TOLVARK_LOGO logo;
    float x = 629, y = 20, s = 1;
    logo.placeAndScale (&x, &y, &s);
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (611, 15, 87, 25));

    std::array<juce::Rectangle<float>, 7> atOne;
    for (int p = 0; p < 7; ++p)
        atOne[(size_t) p] = polygonBounds (logo, p);

    s = 2;
    x = 1258;
    y = 40;
    logo.placeAndScale (&x, &y, &s);
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (1223, 30, 174, 50));
    for (int p = 0; p < 7; ++p)
    {
        // Scaling starts from the unscaled points each time and does not build on the previous
        // call, so the second placement is exactly twice the first.
        const auto b = polygonBounds (logo, p);
        EXPECT_NEAR (b.getX(), 2 * atOne[(size_t) p].getX(), 1e-4);
        EXPECT_NEAR (b.getBottom(), 2 * atOne[(size_t) p].getBottom(), 1e-4);
        EXPECT_NEAR (b.getWidth(), 2 * atOne[(size_t) p].getWidth(), 1e-4);
    }
}

TEST (MakerLogo, PaintsYellowGlyphsWithOpenCounters)
{
    TOLVARK_LOGO logo;
    float x = 17.5f, y = 5, s = 1;
    logo.placeAndScale (&x, &y, &s);
    const auto image = snapshot (logo);
    EXPECT_EQ (pixel (image, 7, 12), palette::yellow);   // stem of the T
    EXPECT_EQ (image.getPixelAt (21, 6).getAlpha(), 0);  // the O's counter
    EXPECT_EQ (image.getPixelAt (55, 14).getAlpha(), 0); // the A's counter
    EXPECT_EQ (image.getPixelAt (0, 12).getAlpha(), 0);
}

TEST (MakerLogo, LettersReadWithoutInnerMarksOrSeams)
{
    for (float s : { 1.0f, 2.0f })
    {
        TOLVARK_LOGO logo;
        float x = 17.5f * s, y = 5 * s;
        logo.placeAndScale (&x, &y, &s);
        const auto image = snapshot (logo);
        // Takes unscaled units and cuts to whole pixels. With the loops' steps of 0.5, each pixel
        // is visited twice at scale 1 and once at scale 2, so no thin mark can slip between the
        // probes.
        const auto at = [&] (float px, float py) { return image.getPixelAt ((int) (px * s), (int) (py * s)); };

        // The O's counter (x 17.5..22.5, y 4..20) is empty: no bar that turns the O into a theta.
        for (float cy = 4.5f; cy < 19.5f; cy += 0.5f)
            for (float cx = 18.0f; cx < 22.0f; cx += 0.5f)
                EXPECT_EQ (at (cx, cy).getAlpha(), 0) << "scale " << s << " at " << cx << ", " << cy;

        // The strokes that the slits run through are solid across the slit's row.
        for (float sx = 15.0f; sx < 17.0f; sx += 0.5f)
            EXPECT_EQ (at (sx, 12.0f).getARGB(), palette::yellow) << "O's left stroke, scale " << s;
        // Three units above this point the A's counter is open, so the probe tells the crossbar
        // from the hole over it.
        EXPECT_EQ (at (55.0f, 17.0f).getARGB(), palette::yellow) << "A's crossbar, scale " << s;
    }
}

TEST (EditionLogo, SizesAndParts)
{
    Qor_LOGO logo;
    float x = 10, y = 20, s = 1;
    logo.placeAndScale (&x, &y, &s);
    // The position is the top left corner here, without an anchor offset, so it stays at 10, 20
    // when the scale doubles below.
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (10, 20, 38, 20));

    s = 2;
    logo.placeAndScale (&x, &y, &s);
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (10, 20, 76, 40));
    // The ground keeps its fractional width, 38.3 units times 2, while the component's own width
    // is cut to 76 pixels.
    EXPECT_FLOAT_EQ (logo.groundRect.getWidth(), 76.6f);

    // The curved glyph is fitted into its box, centred, proportions kept.
    const auto box = juce::Rectangle<float> (498, 30, 235, 342) * 0.1f;
    // The path is compared at scale 2, where one drawing unit is 0.1 pixel; hence the factor on
    // the box. The expansion by 0.01 allows for float rounding.
    const auto curve = logo.curvePath.getBounds();
    EXPECT_FALSE (logo.curvePath.isEmpty());
    EXPECT_TRUE (box.expanded (0.01f).contains (curve));
    EXPECT_NEAR (curve.getCentreX(), box.getCentreX(), 0.01);
    EXPECT_NEAR (curve.getCentreY(), box.getCentreY(), 0.01);

    // The accent is the parallelogram on the outline's 5th to 8th points.
    EXPECT_TRUE (logo.outlinePath.getBounds().contains (logo.accentPath.getBounds()));
}

TEST (EditionLogo, EveryPartLiesInsideTheDrawnBoxAtEverySize)
{
    // Cutting the component to whole pixels can take off almost a pixel at the right and bottom.
    // The odd scale of about 0.75 tests a size where the fractions differ from those at 1 and 2.
    for (float s : { 315.0f / 421.0f, 1.0f, 2.0f })
    {
        Qor_LOGO logo;
        float x = 0, y = 0;
        logo.placeAndScale (&x, &y, &s);
        // The component's whole pixels, which is what is drawn: trunc(402 k) high.
        const auto drawn = logo.getLocalBounds().toFloat();
        // groundRect is not in the list because it may reach past the whole pixels: at scale 2 it
        // is 76.6 wide in a 76-pixel component.
        for (const auto* part : { &logo.outlinePath, &logo.curvePath, &logo.accentPath })
            EXPECT_TRUE (drawn.contains (part->getBounds())) << "scale " << s << ": " << part->getBounds().toString();
    }
}

TEST (EditionLogo, LeftStrokeOfTheQHasNoSeam)
{
    for (float s : { 1.0f, 2.0f })
    {
        Qor_LOGO logo;
        float x = 0, y = 0;
        logo.placeAndScale (&x, &y, &s);
        const auto image = snapshot (logo);
        const float k = 0.05f * s;
        // Down the middle of the left stroke (x 34..110 units), every pixel is the dark glyph.
        const int column = (int) (72.0f * k);
        // Rounding up at the top and down at the bottom leaves out rows that the stroke covers
        // partly. At scale 1 the limits 5.5 and 14.5 give rows 6 to 13 in column 3.
        for (int row = (int) std::ceil (110.0f * k); row < (int) (290.0f * k); ++row)
            EXPECT_EQ (pixel (image, column, row), palette::dark) << "scale " << s << ", row " << row;
    }
}

TEST (EditionLogo, AccentDimsWhileGroundAndGlyphsStayOpaque)
{
    Qor_LOGO logo;
    float x = 0, y = 0, s = 2;
    logo.placeAndScale (&x, &y, &s);

    // Pixels of the logo at scale 2, each well inside one part, so that no blended edge is
    // sampled.
    const juce::Point<int> ground { 1, 1 }, glyph { 6, 24 }, accent { 32, 37 };
    auto image = snapshot (logo);
    EXPECT_EQ (pixel (image, ground.x, ground.y), palette::light);
    EXPECT_EQ (pixel (image, glyph.x, glyph.y), palette::dark);
    EXPECT_EQ (pixel (image, accent.x, accent.y), palette::editionAccent);

    // logoColour recolours the ground and logoAlpha fades the accent, while the glyphs ignore
    // both. They take effect at the next paint without a new placement. 0.4 of 255 is 102, the
    // 0x66 used below.
    logo.logoAlpha = 0.4f;
    logo.logoColour = juce::Colour (palette::dimLabel);
    image = snapshot (logo);
    EXPECT_EQ (pixel (image, ground.x, ground.y), palette::dimLabel);
    EXPECT_EQ (pixel (image, glyph.x, glyph.y), palette::dark);
    // Accent at alpha 0x66 over the dark glyph below it.
    const auto over = juce::Colour (palette::dark).overlaidWith (juce::Colour (palette::editionAccent).withAlpha ((juce::uint8) 0x66));
    // The accent lies on the dark glyph and not on the ground, so the expected colour is blended
    // over dark. Rounding in the renderer may differ by a step, so the match is a near one.
    EXPECT_TRUE (near (image.getPixelAt (accent.x, accent.y), over.getARGB()))
        << image.getPixelAt (accent.x, accent.y).toString();
}
