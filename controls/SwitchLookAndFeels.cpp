// Painting of the switches: ground, value track, thumb and its icon.

#include "SwitchLookAndFeels.h"

#include "UiScale.h"

namespace tolwisp
{
namespace
{
juce::PathStrokeType iconStroke (float s)
{
    return juce::PathStrokeType (1.2f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

// Only stores the radii; buildShapes calls it before setArea, which builds the outline.
void setRadii (RoundedCornersShape& shape, float tl, float tr, float br, float bl)
{
    shape.topLeftRadius = tl;
    shape.topRightRadius = tr;
    shape.bottomRightRadius = br;
    shape.bottomLeftRadius = bl;
}

// Places the shape at (0, 0) and derives the half sizes, by which drawGroundAndPlaceThumb later
// centres the thumb.
void setArea (RoundedCornersShape& shape, float width, float height)
{
    shape.area = { 0.0f, 0.0f, width, height };
    shape.halfWidth = width * 0.5f;
    shape.halfHeight = height * 0.5f;
    shape.buildPath();
}

// The framework moves sliderPos over this track; keeping it half a thumb in
// from each end stops the thumb at the switch's edges.
juce::Slider::SliderLayout trackLayout (int x, int width, int height)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { x, 0, width, height };
    return layout;
}
} // namespace

juce::Slider::SliderLayout SwitchSlider_LAF::getSliderLayout (juce::Slider& slider)
{
    // Each size is cut to whole pixels by itself: for a slider 50 wide with a thumb of 25 the
    // track starts at 12 and is 25 wide, so sliderPos runs from 12 to 37.
    return trackLayout ((int) thumbHalfWidth, slider.getWidth() - (int) thumbWidth, slider.getHeight());
}

// Must run before the slider's bounds are set, because resizing asks getSliderLayout for a track
// that depends on these thumb sizes. The width given to the track shape is only a start value:
// drawTrackTo replaces it at each paint.
void SwitchSlider_LAF::buildShapes (float newThumbWidth, float groundWidth, float height, CornerRadii r)
{
    thumbWidth = newThumbWidth;
    thumbHalfWidth = thumbWidth / 2.0f;
    thumbHeight = height;
    thumbHalfHeight = height / 2.0f;

    for (auto* shape : { &thumb, &ground, &track })
        setRadii (*shape, r.topLeft, r.topRight, r.bottomRight, r.bottomLeft);

    setArea (thumb, thumbWidth, height);
    setArea (ground, groundWidth, height);
    setArea (track, thumbHalfWidth, height);
}

// The thumb is placed but not painted, so that a caller can still put the value track between
// ground and thumb.
void SwitchSlider_LAF::drawGroundAndPlaceThumb (juce::Graphics& g, float sliderPos, float centreY)
{
    g.setColour (juce::Colour (palette::track));
    ground.draw (g);

    thumb.area.setPosition (sliderPos - thumb.halfWidth, centreY - thumb.halfHeight);
    thumb.buildPath();
}

void SwitchSlider_LAF::drawTrackTo (juce::Graphics& g, float sliderPos, float height)
{
    g.setColour (trackColour);
    // At the lowest value sliderPos is about half a thumb, so the strip ends under the thumb's
    // centre and stays hidden if the thumb is painted afterwards.
    track.area = { 0.0f, 0.0f, sliderPos, height };
    track.buildPath();
    track.draw (g);
}

//==============================================================================
void LikeSwitchSlider_LAF::setGeometry (float*, float*, float* width, float* height, int*)
{
    scale = UiScale::get().scale;
    const auto r = 2.0f * scale;
    buildShapes (*width / 2.0f, *width, *height, { r, r, r, r });
}

void LikeSwitchSlider_LAF::drawLinearSlider (juce::Graphics& g, int, int, int, int height,
                                             float sliderPos, float, float,
                                             juce::Slider::SliderStyle, juce::Slider&)
{
    // Centred on the whole-pixel half height, so an odd height rounds down.
    drawGroundAndPlaceThumb (g, sliderPos, (float) (height / 2));
    drawTrackTo (g, sliderPos, (float) height);

    g.setColour (thumbColour);
    thumb.draw (g);
}

//==============================================================================
juce::Slider::SliderLayout IconSwitchSlider_LAF::getSliderLayout (juce::Slider& slider)
{
    // Subtracts before cutting: a slider of 100 with a thumb of 30.5 gives 69, where the base
    // class would give 70.
    return trackLayout ((int) thumbHalfWidth, (int) ((float) slider.getWidth() - thumbWidth), slider.getHeight());
}

// Has to come first in setGeometry, since the shape sizes there use imageScale and the icons are
// later painted with the scale stored here.
float IconSwitchSlider_LAF::takeScales()
{
    scale = UiScale::get().scale;
    imageScale = UiScale::get().imageScale;
    return 2.0f * scale;
}

//==============================================================================
void SwitchHold_LAF::setGeometry (float*, float*, float* width, float* height, int*)
{
    const auto r = takeScales();
    // The caller takes the same image scale off the slider's width, so the ground fills it: a
    // width of 62 at image scale 2 gives a ground of 60 and a thumb of 29.
    buildShapes (*width / 2.0f - imageScale, *width - imageScale, *height, { r, r, r, r });
    lockBody.setSize (7.0f * scale, 5.0f * scale);
}

void SwitchHold_LAF::drawLinearSlider (juce::Graphics& g, int, int, int, int height,
                                       float sliderPos, float, float,
                                       juce::Slider::SliderStyle, juce::Slider&)
{
    const auto s = scale;
    const auto c = (float) height * 0.5f;

    drawGroundAndPlaceThumb (g, sliderPos, c);

    // The body's centre lies 3s below the middle, so it reaches from c + 0.5s to c + 5.5s. The
    // shackle's feet at c + s run into it, which leaves no gap.
    lockBody.setPosition (sliderPos - lockBody.getWidth() / 2.0f, c + 3.0f * s - lockBody.getHeight() / 2.0f);

    // The shackle above the body.
    iconPath.clear();
    iconPath.startNewSubPath (sliderPos - 2.0f * s, c + s);
    iconPath.lineTo (sliderPos - 2.0f * s, c - 3.0f * s);
    iconPath.lineTo (sliderPos + 2.0f * s, c - 3.0f * s);
    iconPath.lineTo (sliderPos + 2.0f * s, c + s);
    // The top bar is 4s long, so two corners of radius 2s meet in its middle and form one bow.
    iconPath = iconPath.createPathWithRoundedCorners (2.0f * s);

    drawTrackTo (g, sliderPos, (float) height);

    g.setColour (thumbColour);
    thumb.draw (g);

    g.setColour (iconColour);
    g.fillRect (lockBody);
    g.strokePath (iconPath, iconStroke (s));
}

//==============================================================================
void SwitchZoom_LAF::setGeometry (float*, float*, float* width, float* height, int*)
{
    const auto r = takeScales();
    // The radii go clockwise from the top left, so both left corners are square on the thumb too.
    // A width of 100 at image scale 2 gives a thumb of 18 and a ground of 98.
    buildShapes (*width / 5.0f - imageScale, *width - imageScale, *height, { 0.0f, r, r, 0.0f });
}

void SwitchZoom_LAF::drawLinearSlider (juce::Graphics& g, int, int, int, int height,
                                       float sliderPos, float, float,
                                       juce::Slider::SliderStyle, juce::Slider&)
{
    const auto s = scale;
    const auto c = (float) height * 0.5f;

    drawGroundAndPlaceThumb (g, sliderPos, c);
    g.setColour (thumbColour);
    thumb.draw (g);

    g.setColour (iconColour);
    iconPath.clear();
    iconPath.addEllipse (sliderPos, c - 4.0f * s, 6.0f * s, 6.0f * s);
    iconPath.startNewSubPath (sliderPos - 5.0f * s, c + 5.0f * s);
    // The lens has its centre at (sliderPos + 3s, c - s) and radius 3s. The handle ends about 2.4s
    // from that centre, at the inner edge of the 1.2s wide ring line, so the two join.
    iconPath.lineTo (sliderPos + s, c + 0.35f * s);
    g.strokePath (iconPath, iconStroke (s));
}
} // namespace tolwisp
