// Writes PNG pictures of every control of the controls layer, at scales 1 and 2
// and in their main states, into <build>/gallery/ for a person to look at.

#include "ControlsTestSupport.h"

#include "Logos.h"
#include "Palette.h"
#include "RotarySliders.h"
#include "ValueText.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// Lays an opaque dark ground under the controls, so their transparent parts show the background
// colour in the pictures.
struct Canvas : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (darkColour); }
};

/** One knob with its name, end labels and value box, placed as on the editor. */
struct KnobCell
{
    // Takes x, y and size in unscaled units and multiplies by s here. It is a template because the
    // rows use three knob types. The canvas does not own what is added to it: knobs declared after
    // it are destroyed first and take themselves out of it.
    template <typename Knob>
    static void place (Canvas& canvas, Knob& knob, float x, float y, float size, float s, const char* name,
                       const char* minText, const char* maxText, bool showBox)
    {
        float kx = x * s, ky = y * s, w = size * s, h = size * s;
        int step = 2;
        knob.setBoundsScaled (&kx, &ky, &w, &h, &step);
        canvas.addAndMakeVisible (knob);

        knob.descLabel.setText (name, juce::dontSendNotification);
        // At least 80 units, so that small knobs have room for their name. A knob of size 70 gets
        // 90 and one of size 20 gets 80, centred on the knob: with x = 20 and size 70 the name
        // runs from 10 to 100.
        const float nameWidth = std::max (size + 20.0f, 80.0f);
        knob.descLabel.setBounds ((int) ((x + size / 2 - nameWidth / 2) * s), (int) ((y - 16) * s), (int) (nameWidth * s),
                                  (int) (14 * s));
        canvas.addAndMakeVisible (knob.descLabel);

        knob.minLabel.setText (minText, juce::dontSendNotification);
        knob.maxLabel.setText (maxText, juce::dontSendNotification);
        // Both end labels are 40 wide and stick out 14 units past the knob's sides. With x = 20
        // and size 70 they span 6..46 and 64..104. On a 20-unit knob they would overlap, and the
        // MASTER knobs pass empty texts.
        knob.minLabel.setBounds ((int) ((x - 14) * s), (int) ((y + size - 4) * s), (int) (40 * s), (int) (12 * s));
        knob.maxLabel.setBounds ((int) ((x + size - 26) * s), (int) ((y + size - 4) * s), (int) (40 * s), (int) (12 * s));
        canvas.addAndMakeVisible (knob.minLabel);
        canvas.addAndMakeVisible (knob.maxLabel);

        knob.valueBox.setFont (widgetFont().withHeight (12.0f * s));
        knob.valueBox.setBounds ((int) ((x + size / 2 - 30) * s), (int) ((y + size + 10) * s), (int) (60 * s),
                                 (int) (16 * s));
        knob.valueBox.setVisible (showBox);
        // addAndMakeVisible would switch the box on again and undo showBox, so the box is added
        // with addChildComponent.
        canvas.addChildComponent (knob.valueBox);
    }
};

// The parameter is the interface scale. Each test body runs once for each value listed at the end
// of the file.
class Gallery : public ::testing::TestWithParam<float>
{
};
} // namespace

TEST_P (Gallery, Knobs)
{
    const float s = GetParam();
    ScopedUiScale uiScale (s);
    // One parameter host per knob: knobs bound to one parameter would all show its last value.
    std::array<ParameterHost, 12> hosts;
    // The rows below take 3 + 4 + 1 + 3 = 11 of the 12 hosts. Nothing checks the index, so hosts
    // must grow before a thirteenth knob is added. The array is declared before the knobs and so
    // outlives them.
    size_t nextHost = 0;
    const auto host = [&]() -> ParameterHost& { return hosts[nextHost++]; };
    Canvas canvas;
    canvas.setSize ((int) (460 * s), (int) (390 * s));

    // Row 1: THRESHOLD at its lowest, default and highest value. The knobs as the
    // editor dims them with processing off are cut out of the editor itself.
    std::array<RotarySlider, 3> threshold;
    const double thresholdValues[] = { -60.0, -6.0, 0.0 };
    for (size_t i = 0; i < threshold.size(); ++i)
    {
        bind (threshold[i], host(), THRESHOLD_ID);
        installValueText (threshold[i], levelDbTextFromValue, thresholdValueFromText);
        // The synchronous notification runs the slider's listeners before setValue returns, so
        // nothing is left waiting in the message queue for them when the snapshot is taken.
        threshold[i].setValue (thresholdValues[i], juce::sendNotificationSync);
        KnobCell::place (canvas, threshold[i], 20.0f + 110.0f * (float) i, 30, 70, s, "THRESHOLD", "-60 dB", "0 dB", i == 1);
    }

    // Row 2: RATIO at 1:1, 4:1, infinity and a negative ratio, with its infinity sign.
    std::array<RatioSlider, 4> ratio;
    // These are slider positions and not ratios: 4.2144203 stands for 4:1 and 8 for infinity, and
    // the positions above 8 give the negative ratios.
    const double ratioValues[] = { 0.0, 4.2144203, 8.0, 9.5 };
    for (size_t i = 0; i < ratio.size(); ++i)
    {
        bind (ratio[i], host(), RATIO_ID);
        installValueText (ratio[i], ratioTextFromValue, ratioValueFromText);
        ratio[i].setValue (ratioValues[i], juce::sendNotificationSync);
        KnobCell::place (canvas, ratio[i], 20.0f + 110.0f * (float) i, 160, 70, s, "RATIO", "1:1", "-0.1:1", true);
        // The infinity sign is a member of RatioSlider alone, so the shared place() cannot add it.
        canvas.addAndMakeVisible (ratio[i].infinityLabel);
    }

    // Row 3: the 50-pixel STYLE knob and MASTER at its lowest, middle and highest value.
    RotarySlider style;
    bind (style, host(), DIODE_ID);
    installValueText (style, styleTextFromValue, styleValueFromText);
    style.setValue (-0.7, juce::sendNotificationSync);
    KnobCell::place (canvas, style, 30, 290, 50, s, "STYLE", "DI", "AN", true);

    std::array<MasterSlider, 3> master;
    const double masterValues[] = { -24.0, 0.0, 24.0 };
    for (size_t i = 0; i < master.size(); ++i)
    {
        bind (master[i], host(), MASTER_ID);
        master[i].setValue (masterValues[i], juce::sendNotificationSync);
        KnobCell::place (canvas, master[i], 160.0f + 90.0f * (float) i, 300, 20, s, "MASTER", "", "", true);
    }

    // The factor stays 1 because the bounds already contain s; passing s here would scale the
    // picture twice.
    const auto image = canvas.createComponentSnapshot (canvas.getLocalBounds(), true, 1.0f);
    // The cast makes the name from the whole part of the scale. A scale of 1.5 would write over
    // the picture for scale 1, so new scales need another way of naming.
    writeToGallery (image, "knobs-scale" + juce::String ((int) s));
    // The width, 460 or 920, is the one thing checked by machine; the look of the knobs is left to
    // the person viewing the picture.
    EXPECT_EQ (image.getWidth(), (int) (460 * s));
}

TEST_P (Gallery, LabelsAndLogos)
{
    const float s = GetParam();
    ScopedUiScale uiScale (s);
    Canvas canvas;
    canvas.setSize ((int) (300 * s), (int) (150 * s));

    // Declared before the labels that are linked to it, so it is destroyed after them.
    juce::ToggleButton button;
    SliderDescLabel linked, pressed;
    for (auto* label : { &linked, &pressed })
    {
        label->setText ("Look ahead", juce::dontSendNotification);
        label->setFont (widgetFont().withHeight (12.0f * s));
        label->baseColour = juce::Colour (palette::light);
        label->setColour (juce::Label::textColourId, label->baseColour);
        label->setLinkedButton (&button);
        canvas.addAndMakeVisible (*label);
    }
    linked.setBounds ((int) (10 * s), (int) (10 * s), (int) (80 * s), (int) (14 * s));
    pressed.setBounds ((int) (100 * s), (int) (10 * s), (int) (80 * s), (int) (14 * s));
    // There is no matching mouseUp, so the label is still held down when the snapshot is taken.
    // Its twin shows the state at rest.
    pressed.mouseDown (mouseEvent (pressed, { 2, 2 }));

    SliderValueLabel endLabel;
    endLabel.setText ("FAST", juce::dontSendNotification);
    endLabel.setFont (widgetFont().withHeight (10.0f * s));
    endLabel.setColour (juce::Label::textColourId, juce::Colour (palette::captionGrey));
    endLabel.setBounds ((int) (190 * s), (int) (10 * s), (int) (40 * s), (int) (14 * s));
    canvas.addAndMakeVisible (endLabel);

    const float inReset = -100.0f, grReset = 0.0f;
    LevelLabel inPeak (inReset), grPeak (grReset);
    // Set before the click below, so the label handles the click with its power already off.
    // grPeak keeps its default, and the picture shows the two side by side.
    inPeak.powerOn = false;
    for (auto* label : { &inPeak, &grPeak })
    {
        label->setFont (widgetFont().withHeight (11.0f * s));
        label->mouseDown (mouseEvent (*label, { 1, 1 }));
        canvas.addAndMakeVisible (*label);
    }
    inPeak.setBounds ((int) (10 * s), (int) (34 * s), (int) (40 * s), (int) (14 * s));
    grPeak.setBounds ((int) (60 * s), (int) (34 * s), (int) (40 * s), (int) (14 * s));

    // The edition logo as the editor dims it is cut out of the editor itself.
    TOLVARK_LOGO maker;
    Qor_LOGO edition;
    // The two logos read their position differently. The maker logo's anchor lies 17.5 and 5 units
    // inside its box, so at scale 1 the box starts at 10, 60. The edition logo takes the position
    // as its top left corner.
    float mx = 27.5f * s, my = 65 * s, ex = 110 * s, ey = 65 * s;
    // placeAndScale takes a non-const pointer, but s is a const object, so it may only read
    // through it.
    maker.placeAndScale (&mx, &my, const_cast<float*> (&s));
    edition.placeAndScale (&ex, &ey, const_cast<float*> (&s));
    canvas.addAndMakeVisible (maker);
    canvas.addAndMakeVisible (edition);

    const auto image = canvas.createComponentSnapshot (canvas.getLocalBounds(), true, 1.0f);
    writeToGallery (image, "labels-and-logos-scale" + juce::String ((int) s));
    // Units 8, 12 inside the maker logo lie on the stem of the T. At scale 1 that is pixel 18, 72
    // of the picture, at scale 2 pixel 36, 144, so the check covers both placement and painting.
    EXPECT_EQ (pixel (image, (int) (8 * s) + maker.getX(), (int) (12 * s) + maker.getY()), palette::yellow);
}

INSTANTIATE_TEST_SUITE_P (Scales, Gallery, ::testing::Values (1.0f, 2.0f));
