#pragma once

// Shared rig of the control tests: a parameter host with the plug-in's own
// parameter layout, real mouse events, pixel probes, the snapshot gallery and a
// screen for menus when the tests run without one.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "MySlider.h"
#include "TolWispAudioProcessor.h"
#include "UiScale.h"

namespace tolwisp::test
{
/** Owns the fourteen parameters exactly as the processor declares them. */
class ParameterHost : public juce::AudioProcessor
{
public:
    ParameterHost() : state (*this, nullptr, "PARAMETERS", TolWispAudioProcessor::createParameterLayout()) {}

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    /** The parameter's value in its own range. */
    float value (const char* id) const
    {
        auto* p = state.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    juce::AudioProcessorValueTreeState state;
};

/** Counts the change gestures of one parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

/** Binds a slider the way the editor does: attachment, range link, no text box. */
inline void bind (MySlider& slider, ParameterHost& host, const char* id,
                  juce::Slider::SliderStyle style = juce::Slider::RotaryVerticalDrag)
{
    slider.attachToParameter (&host.state, id);
    slider.parameterRange = &host.state.getParameter (id)->getNormalisableRange();
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

/** A real mouse event; each one gets its own event time unless one is given. */
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods = {},
                                    bool dragged = false, juce::Point<float> downPosition = {},
                                    juce::Time time = {}, int clicks = 1)
{
    static juce::int64 clock = 1000000;
    if (time == juce::Time())
        time = juce::Time (clock += 10);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, time,
                             downPosition, time, clicks, dragged);
}

inline juce::MouseWheelDetails wheel (float deltaY, float deltaX = 0.0f, bool reversed = false)
{
    juce::MouseWheelDetails w;
    w.deltaX = deltaX;
    w.deltaY = deltaY;
    w.isReversed = reversed;
    w.isSmooth = false;
    w.isInertial = false;
    return w;
}

/** Delivers the asynchronous slider notifications (attachments are listeners). */
inline void dispatchMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** Sets the shared UI scale for one test and restores it afterwards. */
struct ScopedUiScale
{
    explicit ScopedUiScale (float s) : saved (UiScale::get())
    {
        UiScale::get().scale = s;
        UiScale::get().imageScale = s < 780.0f / 421.0f ? 1.0f : 2.0f;
    }
    ~ScopedUiScale() { UiScale::get() = saved; }
    UiScale saved;
};

inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

inline juce::uint32 pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** Writes a picture into the gallery folder of the build tree. */
inline void writeToGallery (const juce::Image& image, const juce::String& name)
{
    auto folder = juce::File (TOLWISP_TEST_OUTPUT_DIR).getChildFile ("gallery");
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** A screen for the framework's menus to measure themselves against when the
    test runs without one; menus given a parent component then open inside it
    as on a real screen. Does nothing where a screen exists. */
struct ScopedScreen
{
    ScopedScreen()
    {
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

        if (displays.getPrimaryDisplay() != nullptr)
            return;

        juce::Displays::Display screen {};
        screen.isMain = true;
        screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
        screen.scale = 1.0;
        screen.dpi = 96.0;
        displays.displays.add (screen);
        added = true;
    }

    ~ScopedScreen()
    {
        if (added)
            const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays.clear();
    }

    bool added = false;
};
} // namespace tolwisp::test
