// The meter scale's numbers and ticks, the fixed fader scale and the threshold marker.

#include "MeterTestSupport.h"

#include "DbScales.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
struct Graph
{
    float range = -48.0f, offset = 0.0f, step = 6.0f;
};

std::vector<juce::String> walk (Graph& graph)
{
    std::vector<juce::String> texts;
    walkMeterScale (&graph.range, &graph.offset, &graph.step,
                    [&] (float, const juce::String& text) { texts.push_back (text); });
    return texts;
}

// Where a scale value's number or tick lies, from the top of a 275s scale.
float scaleY (float d, float range, float s) { return 275.0f * s - (range - d) / range * 275.0f * s; }

struct ZoomCase
{
    float range, step;
    int count;
    const char* last;
};

const ZoomCase zoomCases[] = {
    { -60.0f, 6.0f, 11, "-60" }, { -48.0f, 6.0f, 9, "-48" }, { -24.0f, 3.0f, 9, "-24" },
    { -15.0f, 2.0f, 8, "-14" },  { -6.0f, 1.0f, 7, "-6" },
};
} // namespace

TEST (MeterScale, WalkVisitsEveryLabelStepWithinTheRange)
{
    for (const auto& c : zoomCases)
    {
        Graph graph { c.range, 0.0f, c.step };
        const auto texts = walk (graph);
        ASSERT_EQ ((int) texts.size(), c.count) << c.range;
        EXPECT_EQ (texts.front(), "0");
        EXPECT_EQ (texts.back(), c.last) << c.range;
    }

    Graph stuck { -48.0f, 0.0f, 0.0f };
    EXPECT_EQ (walk (stuck).size(), 1u) << "a step of 0 must not loop forever";
}

TEST (MeterScale, GraphWindowDrawsOneNumberPerStepCentredOnTheBarPositions)
{
    for (float s : { 1.0f, 2.0f })
    {
        for (const auto& c : zoomCases)
        {
            ScopedUiScale scoped (s);
            Graph graph { c.range, 0.0f, c.step };
            GraphWindow window (&graph.range, &graph.step, &graph.offset);
            window.setGeometry (295.0f * s, s, 275.0f * s, 20.0f * s);
            window.setBounds (0, 0, (int) (30.0f * s), (int) (315.0f * s));

            const auto image = snapshotOf (window);
            const auto bands = inkBands (image, 0, image.getWidth());
            ASSERT_EQ ((int) bands.size(), c.count) << "range " << c.range << " scale " << s;
            for (int k = 0; k < c.count; ++k)
            {
                // Box top ceil(10s + scale y), the number centred in a 20s box.
                const auto top = std::ceil (10.0f * s + scaleY (-(float) k * c.step, c.range, s));
                EXPECT_NEAR (bandCentre (bands[(size_t) k]), top + 10.0f * s, 2.0f * s)
                    << "range " << c.range << " number " << k << " scale " << s;
            }
            // Right-aligned numbers: nothing in the left third.
            EXPECT_TRUE (inkBands (image, 0, (int) (9.0f * s)).empty());

            if (c.range == -48.0f)
                writeToGallery (image, "meter-scale-numbers-48-x" + juce::String ((int) s));
            if (c.range == -6.0f)
                writeToGallery (image, "meter-scale-numbers-6-x" + juce::String ((int) s));
        }
    }
}

TEST (MeterScale, GraphWindowLetsClicksThrough)
{
    Graph graph;
    GraphWindow window (&graph.range, &graph.step, &graph.offset);
    window.setBounds (0, 0, 30, 315);
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (15, 150), juce::Point<int> (29, 314) })
        EXPECT_FALSE (window.hitTest (p.x, p.y));

    GraphHandles handles (window);
    EXPECT_EQ (window.getParentComponent(), &handles);
    EXPECT_TRUE (window.isVisible());
}

TEST (MeterScale, SideRulerTicksMeetTheGainReductionBarsAtEachStep)
{
    for (float s : { 1.0f, 2.0f })
    {
        ScopedUiScale scoped (s);
        Graph graph { -24.0f, 0.0f, 3.0f };
        SideGR_Ruler ruler (&graph.range, &graph.offset, &graph.step);
        ruler.scale = s;
        ruler.setBounds (0, 0, (int) (28.0f * s), (int) (295.0f * s));
        EXPECT_FLOAT_EQ (ruler.scaleHeight, 275.0f * s);
        EXPECT_FLOAT_EQ (ruler.sharedScaleHeight.load(), 275.0f * s);

        const auto image = snapshotOf (ruler);
        // The ticks alone: the columns right of the number boxes.
        const auto ticks = inkBands (image, (int) (25.0f * s) + 1, (int) (28.0f * s) - 1);
        ASSERT_EQ (ticks.size(), 9u) << "scale " << s;
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR (bandCentre (ticks[(size_t) k]), scaleY (-3.0f * (float) k, -24.0f, s) + 10.0f * s, 1.0f)
                << "tick " << k << " scale " << s;
        // Right-justified numbers end before the ticks begin.
        EXPECT_EQ (inkBands (image, (int) (20.0f * s), (int) (25.0f * s)).size(), 0u);
        EXPECT_GE (inkBands (image, 0, (int) (20.0f * s)).size(), 9u);
        writeToGallery (image, "meter-side-ruler-24-x" + juce::String ((int) s));
    }
}

TEST (MeterScale, TickRulersDrawGreyLinesAcrossTheBars)
{
    for (float s : { 1.0f, 2.0f })
    {
        Graph graph { -60.0f, 0.0f, 6.0f };
        GainMonitor_Ruler ruler (&graph.range, &graph.offset, &graph.step);
        ruler.scale = s;
        ruler.tickLength.store (275.0f * s);
        ruler.setBounds (0, 0, (int) (60.0f * s), (int) (275.0f * s));

        const auto image = snapshotOf (ruler);
        const auto lines = inkBands (image, 0, image.getWidth(), 40);
        // The 0 dB line is centred on the top edge and the -60 dB line on the bottom one: both half shown.
        ASSERT_EQ (lines.size(), 11u) << "scale " << s;
        for (size_t k = 1; k + 1 < lines.size(); ++k)
        {
            const auto y = scaleY (-6.0f * (float) k, -60.0f, s);
            EXPECT_NEAR (bandCentre (lines[k]), y, 0.6f) << "line " << k << " scale " << s;
            const auto row = (int) y;
            EXPECT_TRUE (sameColour (image.getPixelAt (image.getWidth() / 2, row), palette::tickGrey));
            EXPECT_TRUE (inked (image, 0, row) && inked (image, image.getWidth() - 1, row));
        }
        writeToGallery (image, "meter-tick-ruler-60-x" + juce::String ((int) s));
    }
}

TEST (MeterScale, VolumeRulerHasLongTicksEvery4dBAndItsNumbersBesideThem)
{
    for (float s : { 1.0f, 2.0f })
    {
        ScopedUiScale scoped (s);
        Volume_Ruler ruler;
        const auto f = std::trunc (332.0f * s - 2.0f * std::trunc (20.0f * s));
        ruler.setGeometry (s, f - 20.0f * s);
        ruler.setBounds (0, 0, (int) (35.0f * s), (int) f);

        const auto image = snapshotOf (ruler);
        const auto rightTicks = inkBands (image, (int) (30.0f * s), (int) (35.0f * s));
        ASSERT_EQ (rightTicks.size(), 25u) << "scale " << s;
        for (int i = 0; i <= 48; i += 2)
        {
            const auto y = (float) i * ruler.tickStep + ruler.trackTop;
            const auto row = (int) y;
            const bool longTick = i % 4 == 0;
            EXPECT_NEAR (bandCentre (rightTicks[(size_t) i / 2]), y, 1.0f);
            // Left ticks: 6s long on the 4 dB marks, 3s between them.
            EXPECT_TRUE (inked (image, (int) (1.5f * s), row, 32));
            EXPECT_EQ (inked (image, (int) (4.5f * s), row, 32), longTick) << "tick " << i << " scale " << s;
            EXPECT_EQ (inked (image, (int) (29.5f * s), row, 32), longTick) << "tick " << i << " scale " << s;
        }

        // Thirteen numbers, each within a pixel or two of its long tick.
        const auto numbers = inkBands (image, (int) (9.0f * s), (int) (26.0f * s));
        ASSERT_EQ (numbers.size(), 13u) << "scale " << s;
        for (int k = 0; k <= 12; ++k)
            EXPECT_NEAR (bandCentre (numbers[(size_t) k]), ruler.trackTop + ruler.trackLength * (float) k / 12.0f, 2.0f * s);
        writeToGallery (image, "volume-ruler-x" + juce::String ((int) s));
    }
}

TEST (ThresholdMarker, LineLiesAtTheThresholdsPlaceOnTheZoomedScale)
{
    struct Case
    {
        float range, threshold;
    };
    for (float s : { 1.0f, 2.0f })
    {
        for (const auto& c : { Case { -48.0f, 0.0f }, Case { -48.0f, -24.0f }, Case { -48.0f, -48.0f },
                               Case { -24.0f, -12.0f }, Case { -6.0f, -3.0f }, Case { -60.0f, -40.0f } })
        {
            Graph graph { c.range, 0.0f, 6.0f };
            ThresholdMonitorThumb marker (&graph.range, &graph.offset);
            const auto h = 277.0f * s;
            marker.markerHeight = h;
            marker.topOffset = marker.lineWidth * 0.5f;
            marker.setBounds (0, 0, (int) (30.0f * s), (int) (marker.lineWidth + h));
            marker.setThresholdDb (c.threshold);

            const auto y = c.threshold * h / c.range + 1.0f;
            EXPECT_FLOAT_EQ (marker.markerLine.getStartY(), y);
            EXPECT_FLOAT_EQ (marker.markerLine.getEndX(), 30.0f * s);

            const auto image = snapshotOf (marker);
            const auto bands = inkBands (image, 0, image.getWidth(), 128);
            ASSERT_EQ (bands.size(), 1u) << c.range << " " << c.threshold;
            EXPECT_NEAR (bandCentre (bands[0]), y, 0.5f);
            EXPECT_LE (bands[0].second - bands[0].first, 2) << "2 px thick at every scale";
            EXPECT_TRUE (sameColour (image.getPixelAt (image.getWidth() / 2, (int) y), palette::accent));
        }
    }
}

TEST (ThresholdMarker, BelowTheRangeItIsOutOfSightAndOffItIsDimmed)
{
    Graph graph { -24.0f, 0.0f, 3.0f };
    ThresholdMonitorThumb marker (&graph.range, &graph.offset);
    marker.markerHeight = 277.0f;
    marker.setBounds (0, 0, 30, 279);
    marker.setThresholdDb (-50.0f);
    EXPECT_TRUE (inkBands (snapshotOf (marker), 0, 30, 1).empty());

    marker.setThresholdDb (-12.0f);
    marker.active.store (false);
    const auto image = snapshotOf (marker);
    writeToGallery (image, "threshold-marker-dimmed-x1");
    const auto p = image.getPixelAt (15, (int) marker.markerLine.getStartY());
    EXPECT_EQ (p.getAlpha(), 0x66);
    EXPECT_TRUE (sameColour (p, palette::accent));

    marker.active.store (true);
    EXPECT_EQ (snapshotOf (marker).getPixelAt (15, (int) marker.markerLine.getStartY()).getARGB(), palette::accent);

    graph.range = 0.0f;
    const auto before = marker.markerLine;
    marker.setThresholdDb (-6.0f);
    EXPECT_EQ (marker.markerLine, before) << "a zero range keeps the last line";
}
