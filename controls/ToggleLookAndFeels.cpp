// Painting of the toggle bodies and their icons.

#include "ToggleLookAndFeels.h"

namespace tolwisp
{
namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;

juce::PathStrokeType plainStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}
} // namespace

// Copies the scale instead of keeping the pointer. The derived looks call this first, because
// their icon sizes are worked out from the stored scale.
void TolTooggleButton_LAF::setGeometry (float w, float h, float* newScale)
{
    scale = *newScale;
    area = { 0.0f, 0.0f, w, h };
}

juce::Colour TolTooggleButton_LAF::bodyColour (const juce::Button& button, bool down) const
{
    const auto colour = button.getToggleState() ? onColour : juce::Colour (palette::inactiveGrey);
    // Pressing changes only the opacity, so the colour keeps showing the current toggle state
    // until it flips.
    return down ? colour.withAlpha (palette::pressedAlpha) : colour;
}

// Leaves the dark colour set in g; the derived looks paint their icons straight afterwards and
// rely on it.
void TolTooggleButton_LAF::drawBody (juce::Graphics& g, const juce::Button& button, bool down)
{
    g.setColour (bodyColour (button, down));
    fillRoundedRectangleCorners (g, area, topLeftRadius, topRightRadius, bottomRightRadius, bottomLeftRadius);
    g.setColour (juce::Colour (palette::dark));
}

void TolTooggleButton_LAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawBody (g, button, down);
}

//==============================================================================
void FeedbackButton_LAF::setGeometry (float w, float h, float* newScale)
{
    TolTooggleButton_LAF::setGeometry (w, h, newScale);
    const auto s = scale;
    // With w = 40, h = 28 and s = 1, a is 8 and q is 10: the line runs from (12, 8) to (30, 8),
    // down to (30, 20) and back to (20, 20).
    const auto a = h / 3.5f;
    const auto q = w / 4.0f;

    iconStroke = juce::PathStrokeType (1.2f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    iconPath.clear();
    iconPath.startNewSubPath (2.0f * s + q, a);
    iconPath.lineTo (w - q, a);
    iconPath.lineTo (w - q, h - a);
    iconPath.lineTo (w / 2.0f, h - a);
    // The radius is half the height of the right side, 6 in that example, so its two corners merge
    // into one round bend.
    iconPath = iconPath.createPathWithRoundedCorners ((h - 2.0f * a) / 2.0f);

    arrowPath.clear();
    // Starts where the open line ends and carries it on to x = q, so line and arrow read as one
    // loop.
    arrowPath.addArrow ({ w / 2.0f, h - a, q, h - a }, 1.2f * s, 5.0f * s, 5.0f * s);
}

void FeedbackButton_LAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawBody (g, button, down);
    g.strokePath (iconPath, iconStroke);
    g.fillPath (arrowPath);
}

//==============================================================================
void SideChainButton_LAF::setGeometry (float w, float h, float* newScale)
{
    TolTooggleButton_LAF::setGeometry (w, h, newScale);
    const auto s = scale;
    const auto a = w / 2.0f - 6.0f * s;
    const auto b = h / 2.0f;

    strokeThickness = 1.2f * s;

    // A 14s x 10s box whose left side has a 4s gap in the middle.
    iconPath.clear();
    iconPath.startNewSubPath (a, b - 2.0f * s);
    iconPath.lineTo (a, b - 5.0f * s);
    iconPath.lineTo (a + 14.0f * s, b - 5.0f * s);
    iconPath.lineTo (a + 14.0f * s, b + 5.0f * s);
    iconPath.lineTo (a, b + 5.0f * s);
    iconPath.lineTo (a, b + 2.0f * s);
    iconPath = iconPath.createPathWithRoundedCorners (2.0f * s);

    arrowPath.clear();
    // Enters through the gap: with w = 40 and s = 1 the box spans 14 to 28 and the arrow runs from
    // 8 to 23, so its tip ends inside the box.
    arrowPath.addArrow ({ a - 6.0f * s, b, a + 9.0f * s, b }, 1.2f * s, 5.0f * s, 5.0f * s);
}

void SideChainButton_LAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawBody (g, button, down);
    g.strokePath (iconPath, plainStroke (strokeThickness));
    g.fillPath (arrowPath);
}

//==============================================================================
void AuditionButton_LAF::setGeometry (float w, float h, float* newScale)
{
    TolTooggleButton_LAF::setGeometry (w, h, newScale);
    const auto s = scale;
    // Shifted left of the middle to make room for the waves: with w = 40 and s = 1 the loudspeaker
    // spans 15 to 21 and the arcs reach 24 and 27.
    const auto a = w / 2.0f - 2.0f * s;
    const auto b = h / 2.0f;

    iconStroke = plainStroke (s);

    // A loudspeaker facing right.
    iconPath.clear();
    iconPath.startNewSubPath (a - 3.0f * s, b - 2.0f * s);
    iconPath.lineTo (a, b - 2.0f * s);
    iconPath.lineTo (a + 3.0f * s, b - 5.0f * s);
    iconPath.lineTo (a + 3.0f * s, b + 5.0f * s);
    iconPath.lineTo (a, b + 2.0f * s);
    iconPath.lineTo (a - 3.0f * s, b + 2.0f * s);
    // Closing the outline lets the corner at the start point be rounded like the others.
    iconPath.closeSubPath();
    iconPath = iconPath.createPathWithRoundedCorners (s);

    // Arcs centred on 3 o'clock.
    const auto from = pi / 2.0f - pi / 8.0f;
    // Path angles run clockwise from 12 o'clock, so pi / 2 points right and each arc covers 45
    // degrees around it.
    const auto to = pi / 2.0f + pi / 8.0f;
    innerWavePath.clear();
    innerWavePath.addCentredArc (a, b, 6.0f * s, 6.0f * s, 0.0f, from, to, true);
    outerWavePath.clear();
    outerWavePath.addCentredArc (a, b, 9.0f * s, 9.0f * s, 0.0f, from, to, true);
}

void AuditionButton_LAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawBody (g, button, down);
    g.fillPath (iconPath);
    g.strokePath (innerWavePath, iconStroke);
    g.strokePath (outerWavePath, iconStroke);
}

//==============================================================================
void BYPASS_Button_LAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    // powerArea comes from the button's setBoundsScaled, not from setGeometry. At scale 1 it is 28
    // high, so the ring has a radius of 5.6.
    const auto r = powerArea.getHeight() / 5.0f;
    const auto centre = powerArea.getCentre();

    // Does not use drawBody, which would fill the whole button instead of the square alone.
    g.setColour (bodyColour (button, down));
    g.fillRoundedRectangle (powerArea, 2.0f * scale);

    // The gap of the ring is at the top, where the stem rises.
    juce::Path arc;
    // Runs clockwise from 45 to 315 degrees, which leaves a quarter of the circle open around 12
    // o'clock.
    arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, pi / 4.0f, 7.0f * pi / 4.0f, true);
    juce::Path stem;
    stem.startNewSubPath (centre.x, centre.y - r / 8.0f);
    // Ends 1.4 radii above the centre, so the stem rises through the gap and beyond the ring: 7.84
    // against 5.6 at scale 1.
    stem.lineTo (centre.x, centre.y - 1.4f * r);

    g.setColour (juce::Colour (palette::dark));
    const auto stroke = plainStroke (1.5f * scale);
    g.strokePath (arc, stroke);
    g.strokePath (stem, stroke);
}
} // namespace tolwisp
