#pragma once

// Rectangles and shapes with four separately rounded corners.

#include <juce_graphics/juce_graphics.h>

namespace tolwisp
{
// Four independently rounded corners. Radii are taken as given: radii larger
// than half a side make neighbouring arcs overlap rather than being shrunk,
// which juce::Path::addRoundedRectangle would do.
struct RoundedCornersRect
{
    float topLeftRadius = 2.0f;
    float topRightRadius = 2.0f;
    float bottomRightRadius = 2.0f;
    float bottomLeftRadius = 2.0f;

    void fillRoundedRectangleCorners (juce::Graphics& g, juce::Rectangle<float> area,
                                      float& topLeft, float& topRight,
                                      float& bottomRight, float& bottomLeft);

    // The outline shared by the direct fill and RoundedCornersShape.
    static void addRoundedCornersOutline (juce::Path& path, juce::Rectangle<float> area,
                                          float topLeft, float topRight,
                                          float bottomRight, float bottomLeft);
};

// The same outline kept as a ready-built path; rebuild after moving the area
// or changing a radius.
struct RoundedCornersShape
{
    juce::Path path;
    float topLeftRadius = 2.0f;
    float topRightRadius = 2.0f;
    float bottomRightRadius = 2.0f;
    float bottomLeftRadius = 2.0f;
    juce::Rectangle<float> area;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    void buildPath();
    void draw (juce::Graphics& g) const;
};
} // namespace tolwisp
