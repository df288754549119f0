// Placing and painting of the two logos.

#include "Logos.h"

#include "BinaryData.h"
#include "Palette.h"

namespace tolwisp
{
namespace
{
struct Point
{
    float x, y;
};

// The wordmark's letters at scale 1, left to right, each outline closed by the path.
// A counter is reached through a slit into an inner loop of opposite direction;
// the A's slit has no width, so nothing shows through it.
constexpr Point letterT[] = { { 3, 1 }, { 12, 1 }, { 13, 2 }, { 13, 4 }, { 12, 5 }, { 9, 5 }, { 9, 22 },
                              { 8, 23 }, { 7, 23 }, { 6, 22 }, { 6, 5 }, { 3, 5 }, { 2, 4 }, { 2, 2 } };
constexpr Point letterO[] = { { 14.5f, 11.9f }, { 14.5f, 3 }, { 16.5f, 1 }, { 23.5f, 1 }, { 25.5f, 3 }, { 25.5f, 21 },
                              { 23.5f, 23 }, { 16.5f, 23 }, { 14.5f, 21 }, { 14.5f, 12.1f }, { 17.5f, 12.1f },
                              { 17.5f, 20 }, { 22.5f, 20 }, { 22.5f, 4 }, { 17.5f, 4 }, { 17.5f, 11.9f } };
constexpr Point letterL[] = { { 28, 1 }, { 29, 1 }, { 30, 2 }, { 30, 19 }, { 31, 20 }, { 35, 20 },
                              { 36, 21 }, { 36, 22 }, { 35, 23 }, { 28, 23 }, { 27, 22 }, { 27, 2 } };
constexpr Point letterV[] = { { 37.5f, 1 }, { 40.5f, 1 }, { 42.5f, 17 }, { 43.5f, 17 },
                              { 45.5f, 1 }, { 48.5f, 1 }, { 44.5f, 23 }, { 41.5f, 23 } };
constexpr Point letterA[] = { { 49.5f, 23 }, { 53.1f, 3 }, { 54.1f, 1 }, { 55.9f, 1 }, { 56.9f, 3 }, { 58.7f, 13 },
                              { 60.5f, 23 }, { 57.5f, 23 }, { 56.8f, 18.5f }, { 55, 18.5f }, { 55, 15 },
                              { 56.2f, 15 }, { 55, 7 }, { 53.8f, 15 }, { 55, 15 }, { 55, 18.5f },
                              { 53.2f, 18.5f }, { 52.5f, 23 } };
constexpr Point letterR[] = { { 61.5f, 1 }, { 70, 1 }, { 72.5f, 3.5f }, { 72.5f, 10.5f }, { 70, 13 }, { 72.5f, 22 },
                              { 72, 23 }, { 69.5f, 23 }, { 67.1f, 14 }, { 64.5f, 14 }, { 64.5f, 23 }, { 61.5f, 23 } };
constexpr Point letterK[] = { { 74.1f, 1 }, { 75.9f, 1 }, { 76.5f, 1.6f }, { 76.5f, 10.5f }, { 81.2f, 1.4f },
                              { 81.8f, 1 }, { 84.5f, 1 }, { 85, 1.5f }, { 79.5f, 11.6f }, { 79.5f, 12.2f },
                              { 85, 22.4f }, { 84.5f, 23 }, { 82, 23 }, { 81.5f, 22.6f }, { 76.5f, 13.5f },
                              { 76.5f, 22.4f }, { 75.9f, 23 }, { 74.1f, 23 }, { 73.5f, 22.4f }, { 73.5f, 1.6f } };

// The bridge over the slit in the O's left stroke (x, y, width, height at scale 1),
// so the stroke reads as one piece and the counter stays empty.
constexpr float letterOBridge[] = { 14.5f, 11.5f, 3.0f, 1.0f };

template <size_t n>
int appendPolygon (std::array<float, 200>& table, int offset, const Point (&points)[n])
{
    for (size_t i = 0; i < n; ++i)
    {
        table[(size_t) offset + i] = points[i].x;
        table[(size_t) offset + n + i] = points[i].y;
    }
    return offset + (int) (2 * n);
}

// The edition logo's outline: a Q whose tail (points 5 to 8) carries the accent and
// ends inside the logo's box. The counter is reached through a slit of no width
// at y 184, so the ground does not show through the left stroke.
// Units: the logo is 766 x 402.
constexpr Point qorOutline[Qor_LOGO::outlinePointCount] = {
    { 80, 34 },   { 290, 34 },  { 336, 80 },  { 336, 300 }, { 300, 336 },    { 400, 384 },    { 300, 384 },
    { 200, 336 }, { 80, 336 },  { 34, 290 },  { 34, 184 },  { 110, 184 },    { 110, 230 },    { 140, 260 },
    { 260, 260 }, { 260, 140 }, { 230, 110 }, { 110, 110 }, { 110, 184 },    { 34, 184 }
};
constexpr int accentFirst = 4, accentLast = 7; // 5th to 8th point
const juce::Rectangle<float> curveArea { 498.0f, 30.0f, 235.0f, 342.0f };
} // namespace

TOLVARK_LOGO::TOLVARK_LOGO()
{
    int offset = 0;
    offset = appendPolygon (pointTable, offset, letterT);
    offset = appendPolygon (pointTable, offset, letterO);
    offset = appendPolygon (pointTable, offset, letterL);
    offset = appendPolygon (pointTable, offset, letterV);
    offset = appendPolygon (pointTable, offset, letterA);
    offset = appendPolygon (pointTable, offset, letterR);
    offset = appendPolygon (pointTable, offset, letterK);
    jassert (offset == (int) pointTable.size());
}

void TOLVARK_LOGO::placeAndScale (float* x, float* y, float* s)
{
    const float scale = *s;
    setBounds ((int) (*x - 17.5f * scale), (int) (*y - 5.0f * scale), (int) (87.0f * scale), (int) (25.0f * scale));

    size_t offset = 0;
    for (int p = 0; p < polygonCount; ++p)
    {
        const auto n = (size_t) pointCounts[(size_t) p];
        const float* xs = pointTable.data() + offset;
        const float* ys = xs + n;
        auto& path = glyphPaths[(size_t) p];
        path.clear();
        path.startNewSubPath (xs[0] * scale, ys[0] * scale);
        for (size_t i = 1; i < n; ++i)
            path.lineTo (xs[i] * scale, ys[i] * scale);
        path.closeSubPath();
        offset += 2 * n;
    }

    glyphPaths[1].addRectangle (letterOBridge[0] * scale, letterOBridge[1] * scale, letterOBridge[2] * scale,
                                 letterOBridge[3] * scale);
}

void TOLVARK_LOGO::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (palette::yellow));
    for (auto& path : glyphPaths)
        g.fillPath (path);
}

void Qor_LOGO::placeAndScale (float* x, float* y, float* s)
{
    const float k = 0.05f * *s;
    setBounds ((int) *x, (int) *y, (int) (766.0f * k), (int) (402.0f * k));
    groundRect = { 0.0f, 0.0f, 766.0f * k, 402.0f * k };

    outlinePath.clear();
    outlinePath.startNewSubPath (qorOutline[0].x * k, qorOutline[0].y * k);
    for (int i = 1; i < outlinePointCount; ++i)
        outlinePath.lineTo (qorOutline[i].x * k, qorOutline[i].y * k);
    outlinePath.closeSubPath();

    accentPath.clear();
    accentPath.startNewSubPath (qorOutline[accentFirst].x * k, qorOutline[accentFirst].y * k);
    for (int i = accentFirst + 1; i <= accentLast; ++i)
        accentPath.lineTo (qorOutline[i].x * k, qorOutline[i].y * k);
    accentPath.closeSubPath();

    curvePath.clear();
    juce::MemoryInputStream stream (BinaryData::QorWispCurve_path, (size_t) BinaryData::QorWispCurve_pathSize, false);
    curvePath.loadPathFromStream (stream);
    const auto area = curveArea * k;
    curvePath.applyTransform (curvePath.getTransformToScaleToFit (area, true, juce::Justification::centred));
}

void Qor_LOGO::paint (juce::Graphics& g)
{
    g.setColour (logoColour);
    g.fillRect (groundRect);

    g.setColour (juce::Colour (palette::dark));
    g.fillPath (outlinePath);
    g.fillPath (curvePath);

    g.setColour (juce::Colour (palette::editionAccent).withAlpha (logoAlpha));
    g.fillPath (accentPath);
}
} // namespace tolwisp
