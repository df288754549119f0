// Painting of the knobs: body, pointer, dashed and split value rings.

#include "RotaryLookAndFeels.h"

#include "Palette.h"

namespace tolwisp
{
// Paints the knobs from one Geometry per paint. beginDraw runs first in each drawRotarySlider: it
// takes over a pending UI scale, resizes the dash pattern and turns bounds and slider position
// into centre, radii and pointer angle. The ring, dot and body helpers then read only that
// Geometry, so calling them before beginDraw would dash at the old scale. Angles are radians
// clockwise from twelve o'clock, as in JUCE's rotary and arc calls. Later shapes cover earlier
// ones, so the body and pointer come last.
KnobLookBase::Geometry KnobLookBase::beginDraw (int x, int y, int width, int height, float sliderPos,
                                                 float startAngle, float endAngle, float inset)
{
    if (takeOverScale())
    {
        dashLengths[0] = scale;
        dashLengths[1] = 2.5f * scale;
    }

    Geometry g;
    g.s = scale;
    g.cx = (float) (x + width / 2);
    g.cy = (float) (y + height / 2);
    g.diameter = (float) std::min (width, height) - inset * scale;
    g.radius = g.diameter / 2.0f;
    g.ringRadius = g.radius + 4.0f * scale;
    g.angle = startAngle + (endAngle - startAngle) * sliderPos;
    return g;
}

void KnobLookBase::fillDot (juce::Graphics& g, juce::Point<float> centre, float s) const
{
    g.fillEllipse (centre.x - 2.5f * s, centre.y - 2.5f * s, 5.0f * s, 5.0f * s);
}

// The arc is appended with its new-sub-path flag off, so the sub-path has to start exactly at
// onRing (a1); any other start point would add a straight line leading into the ring. Both paths
// are cleared first because they are members that still hold the previous paint.
void KnobLookBase::buildDashedArc (juce::Path& arc, juce::Path& dashed, const juce::PathStrokeType& stroke,
                                   const Geometry& geo, float a1, float a2) const
{
    arc.clear();
    const auto start = geo.onRing (a1);
    arc.startNewSubPath (start);
    arc.addCentredArc (geo.cx, geo.cy, geo.ringRadius, geo.ringRadius, 0.0f, a1, a2, false);
    dashed.clear();
    stroke.createDashedStroke (dashed, arc, dashLengths, 2, juce::AffineTransform(), geo.s);
}

void KnobLookBase::drawDashedArc (juce::Graphics& g, const juce::Path& dashed, float s) const
{
    // The dashed path already holds the outlines of the dashes, so this strokes their contours
    // instead of filling them. Half of the line falls outside each contour and widens the dash by
    // 0.25 * s on every side.
    g.strokePath (dashed, juce::PathStrokeType (0.5f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void KnobLookBase::drawBodyAndPointer (juce::Graphics& g, const Geometry& geo) const
{
    g.setColour (accentColour);
    g.fillEllipse (geo.cx - geo.radius, geo.cy - geo.radius, geo.diameter, geo.diameter);

    g.setColour (lightColour);
    const float inner = 0.541f * geo.diameter;
    g.fillEllipse (geo.cx - inner / 2.0f, geo.cy - inner / 2.0f, inner, inner);

    juce::Path pointer;
    // The triangle is built around the origin with its tip up at one radius, then rotated and only
    // afterwards moved to the centre; moving first would swing it around the component's corner.
    // Its base, half a radius wide, disappears in the inner disc of the same colour.
    pointer.addTriangle (geo.radius / 4.0f, 0.0f, -geo.radius / 4.0f, 0.0f, 0.0f, -geo.radius);
    pointer.applyTransform (juce::AffineTransform::rotation (geo.angle).translated (geo.cx, geo.cy));
    g.fillPath (pointer);
}

void RotarySlider_LAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float startAngle, float endAngle, juce::Slider&)
{
    // The inset of 16 leaves room for the ring: at scale 1 a 60 px knob gets diameter 44, radius
    // 22 and ring radius 26, and the end dots reach 28.5 of the 30 px available.
    const auto geo = beginDraw (x, y, width, height, sliderPos, startAngle, endAngle, 16.0f);

    g.setColour (accentColour);
    fillDot (g, geo.onRing (startAngle), geo.s);
    fillDot (g, geo.onRing (endAngle), geo.s);

    buildDashedArc (arcPath, dashedArc, dashStroke, geo, startAngle, endAngle);
    drawDashedArc (g, dashedArc, geo.s);

    drawBodyAndPointer (g, geo);
}

void RatioSlider_LAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float startAngle, float endAngle, juce::Slider&)
{
    const auto geo = beginDraw (x, y, width, height, sliderPos, startAngle, endAngle, 16.0f);
    // The ring stays open between about 77 % and 85 % of the travel. On a 270 degree sweep the
    // first part ends near 208 degrees and the second starts near 229.
    const float a1 = startAngle + (endAngle - startAngle) / 1.3f;
    const float a2 = startAngle + (endAngle - startAngle) / 1.18f;

    g.setColour (accentColour);
    fillDot (g, geo.onRing (startAngle), geo.s);
    buildDashedArc (arcPath, dashedArc, dashStroke, geo, startAngle, a1);
    drawDashedArc (g, dashedArc, geo.s);

    buildDashedArc (secondArcPath, secondDashedArc, secondDashStroke, geo, a2, endAngle);
    // Set before both the second arc and the end dot, so the dot takes the colour of the part it
    // closes.
    g.setColour (lightColour);
    drawDashedArc (g, secondDashedArc, geo.s);
    fillDot (g, geo.onRing (endAngle), geo.s);

    drawBodyAndPointer (g, geo);
}

void MasterSlider_LAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float startAngle, float endAngle, juce::Slider&)
{
    const auto geo = beginDraw (x, y, width, height, sliderPos, startAngle, endAngle, 2.0f);
    const float r = geo.radius;

    g.setColour (juce::Colour (palette::inactiveGrey));
    g.fillEllipse (geo.cx - r, geo.cy - r, geo.diameter, geo.diameter);

    // Drawn for angle 0 and turned as one shape: the dot spans 0.96 r to 0.46 r above the centre
    // and shows the direction, while the bar crosses the full diameter.
    juce::Path marks;
    marks.addEllipse (-0.25f * r, -0.96f * r, 0.5f * r, 0.5f * r);
    marks.addRectangle (-r, -r / 9.0f, 2.0f * r, r / 4.5f);
    g.setColour (juce::Colour (palette::dark));
    g.fillPath (marks, juce::AffineTransform::rotation (geo.angle).translated (geo.cx, geo.cy));
}
} // namespace tolwisp
