// Switch looks drawn by a plain horizontal slider: thumb, value track, ground
// and icons probed at the pixel level, at UI scales 1 and 2.

#include "SwitchLookAndFeels.h"
#include "PixelProbes.h"

#include <gtest/gtest.h>

using namespace tolwisp;

namespace
{
constexpr juce::uint32 light = palette::light;
constexpr juce::uint32 accent = palette::accent;
constexpr juce::uint32 ground = palette::track;

// A framework slider drawn by one switch look, laid out the way the switches do:
// geometry first, then the bounds.
struct SwitchRig
{
    SwitchSlider_LAF& look;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

    SwitchRig (SwitchSlider_LAF& l, float layoutWidth, float height, int componentWidth) : look (l)
    {
        slider.setRange (0.0, 1.0);
        slider.setLookAndFeel (&look);
        float x = 0, y = 0, w = layoutWidth, h = height;
        int step = 3;
        look.setGeometry (&x, &y, &w, &h, &step);
        slider.setBounds (0, 0, componentWidth, (int) height);
    }
    ~SwitchRig() { slider.setLookAndFeel (nullptr); }

    juce::Image at (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return test::snapshot (slider);
    }
};
} // namespace

TEST (SwitchLook, LookAheadThumbRunsEdgeToEdgeWithTrackBehind)
{
    LikeSwitchSlider_LAF look;
    SwitchRig rig (look, 60, 20, 60);

    EXPECT_FLOAT_EQ (look.thumbWidth, 30.0f);
    EXPECT_EQ (look.getSliderLayout (rig.slider).sliderBounds, juce::Rectangle<int> (15, 0, 30, 20));

    const auto atMin = rig.at (0.0);
    test::writeToGallery (atMin, "switch_lookahead_min");
    EXPECT_EQ (test::pixel (atMin, 0, 10), light);  // left edge of the switch
    EXPECT_EQ (test::pixel (atMin, 29, 10), light);
    EXPECT_EQ (test::pixel (atMin, 30, 10), ground);
    EXPECT_EQ (test::pixel (atMin, 58, 10), ground);

    const auto atMid = rig.at (0.5);
    test::writeToGallery (atMid, "switch_lookahead_mid");
    EXPECT_EQ (test::pixel (atMid, 5, 10), accent);
    EXPECT_EQ (test::pixel (atMid, 14, 10), accent);
    EXPECT_EQ (test::pixel (atMid, 15, 10), light);
    EXPECT_EQ (test::pixel (atMid, 44, 10), light);
    EXPECT_EQ (test::pixel (atMid, 45, 10), ground);

    const auto atMax = rig.at (1.0);
    test::writeToGallery (atMax, "switch_lookahead_max");
    EXPECT_EQ (test::pixel (atMax, 5, 10), accent);
    EXPECT_EQ (test::pixel (atMax, 29, 10), accent);
    EXPECT_EQ (test::pixel (atMax, 30, 10), light);
    // Right edge of the switch (the last column is rendered a shade short of full cover).
    EXPECT_EQ (test::pixel (atMax, 58, 10), light);
    EXPECT_TRUE (test::nearer (atMax, 59, 10, juce::Colour (light), juce::Colour (ground)));
    EXPECT_LT (test::alphaAt (atMax, 59, 0), 255);  // rounded corner
}

TEST (SwitchLook, ThumbCentreRoundsDownOnlyForTheLookAhead)
{
    // Height 21: the look-ahead thumb sits on 10, half a pixel high; the lock
    // thumb on 10.5, covering the rows exactly.
    LikeSwitchSlider_LAF likeLook;
    SwitchRig like (likeLook, 60, 21, 60);
    const auto likeImage = like.at (1.0);
    EXPECT_EQ (test::pixel (likeImage, 45, 0), light);
    EXPECT_NE (test::pixel (likeImage, 45, 20), light);

    SwitchHold_LAF holdLook;
    SwitchRig hold (holdLook, 62, 21, 61);
    const auto holdImage = hold.at (1.0);
    EXPECT_EQ (test::pixel (holdImage, 35, 0), light);
    EXPECT_EQ (test::pixel (holdImage, 35, 20), light);
}

TEST (SwitchLook, LockSwitchGeometryAndPadlock)
{
    SwitchHold_LAF look;
    SwitchRig rig (look, 62, 20, 61); // 60 widened by 2, minus the image scale

    EXPECT_FLOAT_EQ (look.thumbWidth, 30.0f);
    EXPECT_FLOAT_EQ (look.thumb.area.getHeight(), 20.0f);
    EXPECT_EQ (look.ground.area, juce::Rectangle<float> (0, 0, 61, 20));
    EXPECT_EQ (look.getSliderLayout (rig.slider).sliderBounds, juce::Rectangle<int> (15, 0, 31, 20));

    const auto atMin = rig.at (0.0);
    test::writeToGallery (atMin, "switch_hold_min");
    // Padlock about the thumb centre x = 15: body 11.5..18.5 x 10.5..15.5,
    // shackle legs at x 13 and 17 above it with the thumb showing between.
    EXPECT_EQ (test::pixel (atMin, 15, 13), palette::dark);
    EXPECT_EQ (test::pixel (atMin, 12, 12), palette::dark);
    EXPECT_EQ (test::pixel (atMin, 15, 9), light);
    EXPECT_TRUE (test::inkNear (atMin, 13, 9, juce::Colour (palette::dark), juce::Colour (light)));
    EXPECT_TRUE (test::inkNear (atMin, 17, 9, juce::Colour (palette::dark), juce::Colour (light)));
    EXPECT_EQ (test::pixel (atMin, 5, 3), light);
    EXPECT_EQ (test::pixel (atMin, 45, 10), ground);

    const auto atMax = rig.at (1.0);
    test::writeToGallery (atMax, "switch_hold_max");
    EXPECT_EQ (test::pixel (atMax, 30, 10), accent);
    EXPECT_EQ (test::pixel (atMax, 31, 3), light);
    EXPECT_EQ (test::pixel (atMax, 59, 10), light); // right edge touches the edge
    EXPECT_TRUE (test::nearer (atMax, 60, 10, juce::Colour (light), juce::Colour (ground)));
    EXPECT_EQ (test::pixel (atMax, 46, 13), palette::dark);
}

TEST (SwitchLook, LockSwitchAtScaleTwo)
{
    test::ScopedUiScale scaled (2.0f);
    SwitchHold_LAF look;
    SwitchRig rig (look, 124, 40, 122);

    EXPECT_FLOAT_EQ (look.thumbWidth, 60.0f);
    EXPECT_FLOAT_EQ (look.lockBody.getWidth(), 14.0f);
    EXPECT_FLOAT_EQ (look.lockBody.getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (look.thumb.topLeftRadius, 4.0f);
    EXPECT_EQ (look.getSliderLayout (rig.slider).sliderBounds, juce::Rectangle<int> (30, 0, 62, 40));

    const auto atMax = rig.at (1.0);
    test::writeToGallery (atMax, "switch_hold_max_scale2");
    // sliderPos 92, centre 20: body 85..99 x 21..31.
    EXPECT_EQ (test::pixel (atMax, 86, 22), palette::dark);
    EXPECT_EQ (test::pixel (atMax, 98, 30), palette::dark);
    EXPECT_EQ (test::pixel (atMax, 92, 17), light); // inside the shackle
    EXPECT_EQ (test::pixel (atMax, 60, 20), accent);
    EXPECT_EQ (test::pixel (atMax, 63, 20), light);
    EXPECT_LT (test::alphaAt (atMax, 121, 0), 128); // 4-pixel corner
}

TEST (SwitchLook, ZoomSwitchHasSquareLeftCornersAndNoTrack)
{
    SwitchZoom_LAF look;
    SwitchRig rig (look, 100, 20, 99);

    EXPECT_FLOAT_EQ (look.thumbWidth, 19.0f);
    for (auto* shape : { &look.thumb, &look.ground, &look.track })
    {
        EXPECT_EQ (shape->topLeftRadius, 0.0f);
        EXPECT_EQ (shape->bottomLeftRadius, 0.0f);
        EXPECT_EQ (shape->topRightRadius, 2.0f);
        EXPECT_EQ (shape->bottomRightRadius, 2.0f);
    }
    EXPECT_EQ (look.getSliderLayout (rig.slider).sliderBounds, juce::Rectangle<int> (9, 0, 80, 20));

    const auto atMax = rig.at (1.0);
    test::writeToGallery (atMax, "switch_zoom_max");
    EXPECT_EQ (test::pixel (atMax, 0, 0), ground);   // square ground corner
    EXPECT_EQ (test::pixel (atMax, 0, 19), ground);
    EXPECT_EQ (test::pixel (atMax, 40, 10), ground); // no value track
    EXPECT_EQ (test::pixel (atMax, 80, 0), light);   // square thumb corner
    EXPECT_EQ (test::pixel (atMax, 80, 19), light);
    EXPECT_LT (test::alphaAt (atMax, 98, 0), 255);  // rounded thumb corner
    // Magnifier about sliderPos 89: ring about (92, 9), handle down-left to (84, 15).
    EXPECT_EQ (test::pixel (atMax, 92, 9), light);
    EXPECT_TRUE (test::inkNear (atMax, 92, 6, juce::Colour (palette::dark), juce::Colour (light)));
    EXPECT_TRUE (test::inkNear (atMax, 86, 13, juce::Colour (palette::dark), juce::Colour (light)));

    const auto atMin = rig.at (0.0);
    test::writeToGallery (atMin, "switch_zoom_min");
    EXPECT_LT (test::alphaAt (atMin, 98, 0), 255); // rounded ground corner
    EXPECT_EQ (test::pixel (atMin, 1, 0), light);
}

TEST (SwitchLook, WrittenColoursShowAtTheNextPaint)
{
    SwitchHold_LAF look;
    SwitchRig rig (look, 62, 20, 61);
    look.thumbColour = juce::Colour (palette::dimLookAheadThumb);
    look.trackColour = juce::Colour (palette::dimAccent);
    look.iconColour = juce::Colour (palette::inactiveGrey);

    const auto image = rig.at (1.0);
    EXPECT_EQ (test::pixel (image, 10, 10), palette::dimAccent);
    EXPECT_EQ (test::pixel (image, 35, 3), palette::dimLookAheadThumb);
    EXPECT_EQ (test::pixel (image, 46, 13), palette::inactiveGrey);
}
