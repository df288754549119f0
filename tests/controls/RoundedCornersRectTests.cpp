// Rounded-corner outlines: filled pixels probed near each corner, at scales 1 and 2.

#include "RoundedCornersRect.h"
#include "PixelProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace tolwisp;

namespace
{
// Fully opaque, so equality with it means the pixel is completely covered; a partly covered edge
// pixel differs.
constexpr juce::uint32 fillColour = 0xFFFF6523;

// Clockwise from the top left. The brace lists in the tests and the corner numbers in
// diagonalPixel follow the same order.
struct Radii
{
    float tl, tr, br, bl;
};

// Area and radii are in unscaled units; the renderer applies the scale, so the probes must
// multiply positions by it.
juce::Image fillDirect (juce::Rectangle<float> area, Radii r, float scale, int w = 80, int h = 50)
{
    return test::render (w, h, [&] (juce::Graphics& g) {
        RoundedCornersRect rect;
        rect.topLeftRadius = r.tl;
        rect.topRightRadius = r.tr;
        rect.bottomRightRadius = r.br;
        rect.bottomLeftRadius = r.bl;
        g.setColour (juce::Colour (fillColour));
        rect.fillRoundedRectangleCorners (g, area, rect.topLeftRadius, rect.topRightRadius,
                                          rect.bottomRightRadius, rect.bottomLeftRadius);
    }, scale);
}

// Pixel k steps in along the diagonal from one corner of an area given in image pixels.
juce::Point<int> diagonalPixel (juce::Rectangle<int> area, int corner, int k)
{
    // Right and bottom edges are exclusive, hence the extra -1: for the area (10, 10, 60, 30),
    // corner 2 at step 0 is pixel (69, 39).
    switch (corner)
    {
        case 0: return { area.getX() + k, area.getY() + k };
        case 1: return { area.getRight() - 1 - k, area.getY() + k };
        case 2: return { area.getRight() - 1 - k, area.getBottom() - 1 - k };
        default: return { area.getX() + k, area.getBottom() - 1 - k };
    }
}

// For a corner arc of radius r (image pixels) the pixel k steps in along the
// diagonal lies wholly outside when (r - k - 1) * sqrt2 > r and wholly inside
// when (r - k) * sqrt2 < r. Checks the last empty and the first full step.
void expectCorner (const juce::Image& image, juce::Rectangle<int> area, int corner, float r)
{
    const auto sqrt2 = std::sqrt (2.0f);
    SCOPED_TRACE ("corner " + std::to_string (corner) + " radius " + std::to_string (r));

    // Handled apart because the search below would start at step 1 for a zero radius and never
    // look at the corner pixel itself.
    if (r == 0.0f)
    {
        const auto p = diagonalPixel (area, corner, 0);
        EXPECT_EQ (test::pixel (image, p.x, p.y), fillColour) << "square corner must be filled";
        return;
    }

    int lastEmpty = -1;
    while ((r - float (lastEmpty + 1) - 1.0f) * sqrt2 > r)
        ++lastEmpty;
    int firstFull = 0;
    while ((r - float (firstFull)) * sqrt2 >= r)
        ++firstFull;

    // A small radius has no wholly empty pixel: at r = 2 the corner pixel is already touched by
    // the arc, so lastEmpty stays -1.
    if (lastEmpty >= 0)
    {
        const auto p = diagonalPixel (area, corner, lastEmpty);
        EXPECT_EQ (test::alphaAt (image, p.x, p.y), 0) << "at step " << lastEmpty;
    }
    const auto q = diagonalPixel (area, corner, firstFull);
    EXPECT_EQ (test::pixel (image, q.x, q.y), fillColour) << "at step " << firstFull;
}

// The name serves both the gallery image and the GoogleTest case, so it must be unique and use
// only letters, digits and underscores.
struct FillCase
{
    const char* name;
    Radii radii;
    float scale;
};

class RoundedFill : public ::testing::TestWithParam<FillCase>
{
};
} // namespace

TEST_P (RoundedFill, CornersFollowTheirOwnRadii)
{
    const auto& c = GetParam();
    const juce::Rectangle<float> area (10.0f, 10.0f, 60.0f, 30.0f);
    const auto image = fillDirect (area, c.radii, c.scale);
    test::writeToGallery (image, juce::String ("rounded_rect_") + c.name);

    const auto s = c.scale;
    // The area in image pixels: at scale 2 it becomes (20, 20, 120, 60).
    const auto pixels = (area * s).toNearestInt();

    // Must stay in the order of diagonalPixel's corner numbers, or each radius would be checked at
    // the wrong corner.
    const std::array<float, 4> radii { c.radii.tl, c.radii.tr, c.radii.br, c.radii.bl };
    for (int corner = 0; corner < 4; ++corner)
        expectCorner (image, pixels, corner, radii[(size_t) corner] * s);

    // Edges mid-way are crisp: inside filled, one pixel outside empty (unless an
    // oversized arc reaches the middle of a side).
    if (*std::max_element (radii.begin(), radii.end()) * 2.0f > area.getHeight())
        return;
    const auto midX = pixels.getCentreX();
    const auto midY = pixels.getCentreY();
    EXPECT_EQ (test::pixel (image, midX, pixels.getY()), fillColour);
    EXPECT_EQ (test::pixel (image, midX, pixels.getBottom() - 1), fillColour);
    EXPECT_EQ (test::pixel (image, pixels.getX(), midY), fillColour);
    EXPECT_EQ (test::pixel (image, pixels.getRight() - 1, midY), fillColour);
    EXPECT_EQ (test::alphaAt (image, midX, pixels.getY() - 1), 0);
    // getBottom() and getRight() already name the first row and column outside, so they need no
    // offset, unlike the top and left probes.
    EXPECT_EQ (test::alphaAt (image, midX, pixels.getBottom()), 0);
    EXPECT_EQ (test::alphaAt (image, pixels.getX() - 1, midY), 0);
    EXPECT_EQ (test::alphaAt (image, pixels.getRight(), midY), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Radii, RoundedFill,
    ::testing::Values (FillCase { "zero", { 0, 0, 0, 0 }, 1.0f },
                       FillCase { "equal", { 6, 6, 6, 6 }, 1.0f },
                       FillCase { "top_only", { 2, 2, 0, 0 }, 1.0f },
                       FillCase { "unequal", { 0, 4, 8, 12 }, 1.0f },
                       FillCase { "unequal_scale2", { 0, 4, 8, 12 }, 2.0f },
                       FillCase { "equal_scale2", { 6, 6, 6, 6 }, 2.0f },
                       // Larger than half the height: used as given, not reduced to 15.
                       FillCase { "oversized", { 0, 0, 0, 20 }, 1.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// All edges lie on whole pixels, so there is no antialiasing and each pixel must be either the
// full colour or 0.
TEST (RoundedCorners, ZeroRadiiFillExactlyTheRectangle)
{
    const auto image = fillDirect ({ 10.0f, 10.0f, 60.0f, 30.0f }, { 0, 0, 0, 0 }, 1.0f);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const bool inside = x >= 10 && x < 70 && y >= 10 && y < 40;
            ASSERT_EQ (test::pixel (image, x, y), inside ? fillColour : 0u) << x << "," << y;
        }
}

TEST (RoundedCorners, TopCornersOnlyOnSixtyByTwenty)
{
    const auto image = fillDirect ({ 10.0f, 10.0f, 60.0f, 20.0f }, { 2, 2, 0, 0 }, 1.0f);
    // With radius 2 the arc covers a little under a third of the corner pixel, so its alpha stays
    // well below half.
    EXPECT_LT (test::alphaAt (image, 10, 10), 128);
    EXPECT_LT (test::alphaAt (image, 69, 10), 128);
    EXPECT_EQ (test::pixel (image, 10, 29), fillColour);
    EXPECT_EQ (test::pixel (image, 69, 29), fillColour);
    // The arc ends 2 px from the left edge, so this is the first pixel of the straight top side.
    EXPECT_EQ (test::pixel (image, 12, 10), fillColour);
}

TEST (RoundedShape, MatchesTheDirectFillAndNeedsABuild)
{
    // The half-pixel x puts the vertical edges in the middle of a pixel, so the comparison covers
    // partly filled columns as well.
    const juce::Rectangle<float> area (5.5f, 7.0f, 50.0f, 24.0f);
    const Radii radii { 1, 3, 5, 7 };

    RoundedCornersShape shape;
    shape.area = area;
    shape.topLeftRadius = radii.tl;
    shape.topRightRadius = radii.tr;
    shape.bottomRightRadius = radii.br;
    shape.bottomLeftRadius = radii.bl;

    const auto drawShape = [&] (float scale) {
        return test::render (80, 50, [&] (juce::Graphics& g) {
            g.setColour (juce::Colour (fillColour));
            shape.draw (g);
        }, scale);
    };

    // Not built yet: nothing at all is drawn.
    const auto unbuilt = drawShape (1.0f);
    for (int y = 0; y < unbuilt.getHeight(); ++y)
        for (int x = 0; x < unbuilt.getWidth(); ++x)
            ASSERT_EQ (unbuilt.getPixelAt (x, y).getAlpha(), 0);

    // Built once and drawn at both scales: the path is in unscaled units and does not depend on
    // the output size.
    shape.buildPath();
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto fromShape = drawShape (scale);
        const auto direct = fillDirect (area, radii, scale);
        for (int y = 0; y < direct.getHeight(); ++y)
            for (int x = 0; x < direct.getWidth(); ++x)
                ASSERT_EQ (test::pixel (fromShape, x, y), test::pixel (direct, x, y))
                    << "scale " << scale << " at " << x << "," << y;
    }

    // A rebuild replaces the old outline instead of adding to it.
    shape.area = area.withX (20.0f);
    shape.buildPath();
    // If the old outline were still in the path, the bounds would stretch from 5.5 to 70 instead
    // of from 20 to 70.
    EXPECT_EQ (shape.path.getBounds(), shape.area);
}
