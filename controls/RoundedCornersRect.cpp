// Outlines and fills with four separately rounded corners.

#include "RoundedCornersRect.h"

namespace tolwisp
{
// Traces a closed outline clockwise from the top edge, with a separate radius for each corner, and
// fills it either directly or from a stored path. Every straight edge ends where the next quarter
// arc starts, so the arcs join without extra segments. RoundedCornersShape::draw only fills what
// buildPath last stored and paints nothing before the first build.
void RoundedCornersRect::addRoundedCornersOutline (juce::Path& path, juce::Rectangle<float> area,
                                                   float tl, float tr, float br, float bl)
{
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;
    constexpr auto pi = juce::MathConstants<float>::pi;

    const auto x = area.getX();
    const auto y = area.getY();
    const auto right = area.getRight();
    const auto bottom = area.getBottom();

    path.startNewSubPath (x + tl, y);
    path.lineTo (right - tr, y);
    path.addCentredArc (right - tr, y + tr, tr, tr, 0.0f, 0.0f, halfPi);
    path.lineTo (right, bottom - br);
    path.addCentredArc (right - br, bottom - br, br, br, 0.0f, halfPi, pi);
    path.lineTo (x + bl, bottom);
    path.addCentredArc (x + bl, bottom - bl, bl, bl, 0.0f, pi, pi + halfPi);
    path.lineTo (x, y + tl);
    // Ends at two pi rather than 0, which would sweep backwards through the other three quarters.
    path.addCentredArc (x + tl, y + tl, tl, tl, 0.0f, pi + halfPi, 2.0f * pi);
    path.closeSubPath();
}

// The radii come from the arguments alone; the struct's own radius fields are not read.
void RoundedCornersRect::fillRoundedRectangleCorners (juce::Graphics& g, juce::Rectangle<float> area,
                                                      float& topLeft, float& topRight,
                                                      float& bottomRight, float& bottomLeft)
{
    juce::Path outline;
    addRoundedCornersOutline (outline, area, topLeft, topRight, bottomRight, bottomLeft);
    g.fillPath (outline);
}

void RoundedCornersShape::buildPath()
{
    // The outline is appended, so without this the previous one would stay in the path.
    path.clear();
    RoundedCornersRect::addRoundedCornersOutline (path, area, topLeftRadius, topRightRadius,
                                                  bottomRightRadius, bottomLeftRadius);
}

void RoundedCornersShape::draw (juce::Graphics& g) const
{
    g.fillPath (path);
}
} // namespace tolwisp
