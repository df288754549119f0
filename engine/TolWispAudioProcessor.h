#pragma once

// The audio processor: buses, the 14 parameters and their setters, the setters of
// the non-automated settings, the processing mode, and the fields the editor,
// the preset bar and the state document read.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "GainComputer.h"
#include "KeyFilterState.h"
#include "LookAheadLine.h"
#include "ParameterRamp.h"
#include "TolParam.h"
#include "TolWispConstants.h"
#include "ValueMaps.h"

#include <atomic>

namespace tolwisp
{
enum ProcessMode
{
    modeNormal = 0,
    modeFeedback = 1,
    modeAudition = 2,
    modeLookAhead = 6,
    modeLookAheadFeedback = 7,
    modeLookAheadAudition = 8
};

/** A stored non-automated setting and the editor control that shows it (null
    while no editor exists). The value is atomic: host state calls read and write
    it on their own threads while the message thread may do the same. */
template <typename Value, typename Control>
struct ControlLink
{
    std::atomic<Value> value {};
    Control* control = nullptr;
};

struct EditorControlLinks
{
    ControlLink<float, juce::Slider> fZoom;          // meter zoom range, dB
    ControlLink<bool, juce::Button> inputSlider;     // input gain acts on the detector only
    ControlLink<bool, juce::Button> lookAheadOn;
    ControlLink<float, juce::Slider> lookAheadTime;  // ms
    ControlLink<bool, juce::Button> sideChainSet;
    ControlLink<bool, juce::Button> audition;
};

/** Every control's value as last applied from a preset or state. */
struct PresetSnapshot
{
    float input = 0.0f, output = 0.0f, threshold = -6.0f, ratioPosition = 4.2144203f, knee = 0.0f,
          attack = 10.0f, release = 100.0f, holdPosition = 0.0f, diode = -0.7f, filterFreq = 15.0f,
          master = 0.0f, dryWet = 100.0f;
    bool feedback = false, onOff = true, inputSlider = false, sideChainSet = false, audition = false,
         lookAheadOn = false;
    float lookAheadPosition = 0.0f;
};

struct PresetSelectionState
{
    std::atomic<int> chosenPresetId { 1 };
    std::atomic<bool> presetModified { false };
    std::atomic<bool> presetOutOfChooser { false };
    std::atomic<bool> presetChangeWatch { false };
    std::atomic<bool> allPresetValues { true };

    // Tells an open preset bar, on the message thread, that a host state
    // replaced the selection; the state may be restored on any thread.
    juce::ChangeBroadcaster restoredByHost;

    // Host state calls may save and restore the file on two threads at once, and a
    // path cannot be swapped atomically, so a short lock guards it. The audio
    // thread never touches it.
    juce::File getPresetFile() const
    {
        const juce::SpinLock::ScopedLockType lock (presetFileLock);
        return presetFile;
    }

    void setPresetFile (juce::File file)
    {
        const juce::SpinLock::ScopedLockType lock (presetFileLock);
        std::swap (presetFile, file);
    }

private:
    juce::File presetFile;
    mutable juce::SpinLock presetFileLock;
};

/** Per channel peaks and minimum gain for the meters; the audio thread only
    raises the peaks and lowers the gain, the meter timer resets them. */
struct MeterMailboxes
{
    static constexpr float levelReset = -0.001f;
    static constexpr float gainReset = 1.001f;

    std::atomic<float> meterInputPeaks[2] { { levelReset }, { levelReset } };
    std::atomic<float> meterOutputPeaks[2] { { levelReset }, { levelReset } };
    std::atomic<float> meterGainMins[2] { { gainReset }, { gainReset } };

    /** One sample's candidates for channel ch. A plain compare first: the exchange
        is a locked instruction, and most samples change nothing. */
    void feed (int ch, float input, float gain, float output) noexcept
    {
        raisePeak (meterInputPeaks[ch], input);
        lowerGain (meterGainMins[ch], gain);
        raisePeak (meterOutputPeaks[ch], output);
    }

private:
    static void raisePeak (std::atomic<float>& box, float candidate) noexcept
    {
        if (candidate > box.load (std::memory_order_relaxed))
            box.exchange (candidate);
    }

    static void lowerGain (std::atomic<float>& box, float candidate) noexcept
    {
        if (box.load (std::memory_order_relaxed) > candidate)
            box.exchange (candidate);
    }
};

/** Takes a raised flag down. A plain load first: the exchange is a locked
    instruction, and the flags are rarely up. */
inline bool takeDown (std::atomic<bool>& flag) noexcept
{
    return flag.load (std::memory_order_relaxed) && flag.exchange (false);
}

class TolWispAudioProcessor;
using BlockProcessFn = void (*) (TolWispAudioProcessor&, juce::AudioBuffer<float>&);

//==============================================================================
class TolWispAudioProcessor : public juce::AudioProcessor
{
public:
    TolWispAudioProcessor();
    ~TolWispAudioProcessor() override;

    const juce::String getName() const override { return JucePlugin_Name; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==========================================================================
    // Setters: any thread. Each stores its value atomically and raises a dirty flag.
    void setInputGain (float dB);
    void setOutputGain (float dB);
    void setMasterGain (float dB);
    void setRatio (float sliderPosition);
    void setLockTime (float sliderPosition);
    void setDryWet (float percent);
    void setOnOff (bool on);
    void setThreshold (float dB);
    void setKnee (float knee);
    void setAttack (float ms);
    void setRelease (float ms);
    void setDiode (float k);
    void setFilterFrequency (float hz);
    void setFeedback (bool on);

    // The non-automated settings. Each setter is the one place that stores its
    // setting: the engine's field, the value the state saves (the editor link),
    // the dirty flags and the processing mode or latency that follow. The editor's
    // handlers call them and keep only their own reactions (colours, the preset-
    // modified check); a restored state's link values reach them through
    // refreshAllParameters, directly or through the linked controls.
    void setInputSliderMode (bool detectorOnly);
    void setLookAhead (bool on);
    void setLookAheadMs (float ms);
    /** The look-ahead switch's position as the time: a stored time beyond the
        switch's range shows at its end and is kept. */
    void setLookAheadFromSwitch (float position, float maximumPosition);
    void setSideChainKey (bool fromSideChainBus);
    void setAudition (bool on);
    void setInputMonitorShowsKey (bool showsKey);
    void setMeterZoom (float rangeDb);   // the meter zoom the state keeps

    void inputRouting (float linearGain);
    void selectProcessMode();
    void applyProcessMode();
    void refreshAllParameters();

    // The ramps, audio thread (ParameterRamps.cpp): each announced change becomes a
    // ramp over the block at its start; the kernels step them through their chunks,
    // and through an on/off transition sample by sample with advanceParameterRamps.
    void prepareParameterRamps (int numSamples);
    void advanceParameterRamps() noexcept;

    static float decibelsToGain (float dB) noexcept;

    //==========================================================================
    // Parameter inputs (Parts of the engine read these on the audio thread).
    std::atomic<float> inputGainLinear { 0.0f };
    // The on-state values: setters on several threads at once write them.
    std::atomic<float> mainInputGainOn { 0.0f }, detectorGainOn { 0.0f }, outputGainOn { 0.0f },
                       masterGainOn { 0.0f };
    std::atomic<float> wetOn { 0.0f }, dryOn { 0.0f };
    std::atomic<float> attackMs { 10.0f };
    std::atomic<float> releaseMs { 250.0f };
    std::atomic<float> lockTimeMs { 0.0f };
    std::atomic<float> diodeK { 0.0f };
    std::atomic<float> sideChainFilterFreq { 15.0f };
    std::atomic<float> lookAheadMs { 0.0f };
    std::atomic<int> feedbackOn { 0 };
    std::atomic<bool> auditionOn { false };
    std::atomic<bool> lookAheadOn { false };
    std::atomic<bool> sideChainFilterOn { false };
    std::atomic<int> sideChainKey { 0 };
    std::atomic<bool> inputToDetectorOnly { false };
    std::atomic<bool> inputMonitorShowsKey { false };
    // State bookkeeping: read and written by host state calls on any thread.
    std::atomic<bool> inputMonitorShowsKeyCopy { false };   // the value written into the state
    std::atomic<int> zoomID { 3 };
    std::atomic<bool> catchThresh { true };

    // Dirty flags, consumed at the next block start.
    std::atomic<bool> settingsDirty { false }, attackDirty { false }, releaseDirty { false },
                      lockTimeDirty { false }, diodeDirty { false };
    std::atomic<bool> rampsDirty { false };
    std::atomic<bool> filterCoefficientsDirty { false };
    std::atomic<bool> lookAheadDirty { false };
    std::atomic<bool> modeChanged { false };

    // Power state.
    std::atomic<bool> onTarget { false };
    std::atomic<bool> processingActive { false };
    std::atomic<bool> powerTransitionArmed { false };
    bool powerRampRunning = false;
    bool rampsRunning = false;

    // Processing mode.
    std::atomic<int> processMode { modeNormal };
    BlockProcessFn blockProcessFn;
    int keyBusIndex = 0;
    bool feedbackActive = false;   // the kernels' detector step, chosen with the mode: the feedback loop or plain

    // Channel counts.
    int processChannelCount = 0;   // min(2, main input channels), set in prepareToPlay
    int outputChannelCount = 0;
    int keyChannelCount = 0;       // channels of the key bus in this block
    int blockChannelCount = 0;     // processChannelCount, bounded by this block's buffer
    const float* keyChannels[2] { nullptr, nullptr };   // key of channel ch, this block

    // DSP state, kept across prepareToPlay, mode changes and power transitions.
    juce::dsp::IIR::Filter<float> sideChainFilters[2];   // their coefficients; the state runs in keyFilter
    KeyFilterState keyFilter;
    LookAheadLine lookAheadLine;
    int lookAheadLength = 0;
    int lookAheadSamples = 0;
    GainComputer gainComputer;
    float keyLevel[2] { 0.0f, 0.0f };
    float channelGain[2] { 1.0f, 1.0f };
    float feedbackGain[2] { 1.0f, 1.0f };

    // Ramps.
    ParameterRamp mainInputRamp { 0.0f, 0.0f };
    ParameterRamp detectorGainRamp { 0.0f, 0.0f };
    ParameterRamp outputRamp { 0.0f, 0.0f };
    ParameterRamp masterRamp { 0.0f, 0.0f };
    WetDryRamp wetDryRamp;
    ParameterRamp thresholdRamp { 1.0f, 1.0f };
    LookAheadRamp lookAheadRamp;

    //==========================================================================
    // Parameters, their listeners and what the editor and presets share.
    juce::AudioProcessorValueTreeState parameters;
    EditorControlLinks editorControlLinks;

private:
    TolParam<float> inputListener, outputListener, thresholdListener, ratioListener, kneeListener,
                    attackListener, releaseListener, holdListener, diodeListener, filterListener;
    TolParam<bool> feedbackListener;
    TolParam<float> dryWetListener, masterListener;
    TolParam<bool> onOffListener;

public:
    PresetSnapshot presetSnapshot;
    PresetSelectionState presetSelection;
    int savedEditorSizeStep = 2;
    float savedEditorHeight = 421.0f;
    std::atomic<bool> editorOpen { false };
    std::atomic<bool> editorResizing { false };
    /** The audio thread feeds the meters only while the editor shows them. */
    bool metersWanted() const noexcept
    {
        return editorOpen.load (std::memory_order_relaxed) && ! editorResizing.load (std::memory_order_relaxed);
    }
    std::atomic<int> meterChannelCount { 0 };
    MeterMailboxes meters;
    float graphRangeDb = -60.0f;
    float graphOffsetDb = 0.0f;
    float graphLabelStepDb = 6.0f;

    float getParameterValue (const char* parameterId) const;

private:
    void installFactoryPresetsWhenNeeded();   // construction step: first use installs the factory presets
    void loadDefaultState();                   // construction step: the user's default preset, or the built-in one
    void processPoweredOff (juce::AudioBuffer<float>&) noexcept;   // switched off, and the host's bypass
    void applySettingsChanges() noexcept;
    void rebuildSideChainFilters() noexcept;
    bool onMessageThread() const;


    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolWispAudioProcessor)
};
} // namespace tolwisp

using tolwisp::TolWispAudioProcessor;
