// The processor: parameter layout, the setters of parameters and settings, the
// processing-mode choice, prepareToPlay and the per-block work of processBlock
// around the kernels.

#include "TolWispAudioProcessor.h"
#include "ParameterRamps.h"
#include "SampleKernels.h"
#include "SideChainFilter.h"
#include "TolWispAudioProcessorEditor.h"

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace tolwisp
{
namespace
{
    using Range = juce::NormalisableRange<float>;

    /** Subnormals flushed for one block. Writing the control register stalls the
        pipeline, and hosts mostly run with flushing on already: the register is
        written, and put back, only when it lacks the flags. */
    class FlushSubnormalsForBlock
    {
    public:
       #if JUCE_INTEL
        FlushSubnormalsForBlock() noexcept : saved (_mm_getcsr())
        {
            constexpr unsigned flushAndTreatAsZero = 0x8040;   // FTZ | DAZ

            if ((saved & flushAndTreatAsZero) != flushAndTreatAsZero)
            {
                _mm_setcsr (saved | flushAndTreatAsZero);
                changed = true;
            }
        }

        ~FlushSubnormalsForBlock()
        {
            if (changed)
                _mm_setcsr (saved);
        }

    private:
        const unsigned saved;
        bool changed = false;
       #else
    private:
        juce::ScopedNoDenormals noDenormals;
       #endif
    };

    Range linearRange (float start, float end, float interval) { return Range (start, end, interval, 1.0f); }

    Range rangeWithCentre (float start, float end, float interval, float centre)
    {
        Range range (start, end, interval);
        range.setSkewForCentre (centre);
        return range;
    }

    void raise (std::atomic<bool>& flag) noexcept { flag.exchange (true); }

    template <typename T>
    void store (std::atomic<T>& field, T value) noexcept { field.exchange (value); }

    /** Automation calls this every block: plain stores in place of locked ones. The
        audio thread takes both flags with an exchange, which makes the target
        stored before them visible to it. */
    void setRampTarget (ParameterRamp& ramp, float target, std::atomic<bool>& rampsDirty) noexcept
    {
        ramp.target.store (target, std::memory_order_relaxed);
        ramp.dirty.store (true, std::memory_order_release);
        rampsDirty.store (true, std::memory_order_release);
    }

    float roundToStep (float value, float stepsPerUnit) noexcept
    {
        return std::round (value * stepsPerUnit) / stepsPerUnit;
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout TolWispAudioProcessor::createParameterLayout()
{
    using Float = juce::AudioParameterFloat;
    using Bool = juce::AudioParameterBool;
    const auto id = [] (const char* name) { return juce::ParameterID { name, 1 }; };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<Float> (id (INPUT_ID), INPUT_NAME, linearRange (-24.0f, 24.0f, 0.01f), 0.0f),
                std::make_unique<Float> (id (OUTPUT_ID), OUTPUT_NAME, linearRange (-24.0f, 24.0f, 0.01f), 0.0f),
                std::make_unique<Float> (id (THRESHOLD_ID), THRESHOLD_NAME, linearRange (-60.0f, 0.0f, 0.01f), -6.0f),
                std::make_unique<Float> (id (RATIO_ID), RATIO_NAME, linearRange (0.0f, 9.9f, 0.0000001f), 4.214420318603516f),
                std::make_unique<Float> (id (KNEE_ID), KNEE_NAME, linearRange (0.0f, 1.92f, 0.001f), 0.0f),
                std::make_unique<Float> (id (ATTACK_ID), ATTACK_NAME, rangeWithCentre (0.0f, 250.0f, 0.001f, 30.0f), 10.0f),
                std::make_unique<Float> (id (RELEASE_ID), RELEASE_NAME, rangeWithCentre (0.0f, 2500.0f, 0.01f, 300.0f), 100.0f),
                std::make_unique<Float> (id (HOLD_ID), HOLD_NAME, linearRange (0.0f, lockTimeMaximumMs, 0.01f), 0.0f),
                std::make_unique<Float> (id (DIODE_ID), DIODE_NAME, linearRange (-1.0f, -0.4f, 0.01f), -0.7f),
                std::make_unique<Float> (id (FILTER_FREQ_ID), FILTER_FREQ_NAME, rangeWithCentre (15.0f, 20000.0f, 0.1f, 1000.0f), 15.0f),
                std::make_unique<Bool> (id (FEEDBACK_ID), FEEDBACK_NAME, false),
                std::make_unique<Float> (id (DRYWET_ID), DRYWET_NAME, linearRange (0.0f, 100.0f, 0.1f), 100.0f),
                std::make_unique<Float> (id (MASTER_ID), MASTER_NAME, linearRange (-24.0f, 24.0f, 0.01f), 0.0f),
                std::make_unique<Bool> (id (ON_OFF_ID), ON_OFF_NAME, true));
    return layout;
}

//==============================================================================
TolWispAudioProcessor::TolWispAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)),
      blockProcessFn (&processSamplesDirect),
      parameters (*this, nullptr, parametersStateId, createParameterLayout()),
      inputListener     (parameters.getParameter (INPUT_ID),       [this] (float v) { setInputGain (v); }),
      outputListener    (parameters.getParameter (OUTPUT_ID),      [this] (float v) { setOutputGain (v); }),
      thresholdListener (parameters.getParameter (THRESHOLD_ID),   [this] (float v) { setThreshold (v); }),
      ratioListener     (parameters.getParameter (RATIO_ID),       [this] (float v) { setRatio (v); }),
      kneeListener      (parameters.getParameter (KNEE_ID),        [this] (float v) { setKnee (v); }),
      attackListener    (parameters.getParameter (ATTACK_ID),      [this] (float v) { setAttack (v); }),
      releaseListener   (parameters.getParameter (RELEASE_ID),     [this] (float v) { setRelease (v); }),
      holdListener      (parameters.getParameter (HOLD_ID),        [this] (float v) { setLockTime (v); }),
      diodeListener     (parameters.getParameter (DIODE_ID),       [this] (float v) { setDiode (v); }),
      filterListener    (parameters.getParameter (FILTER_FREQ_ID), [this] (float v) { setFilterFrequency (v); }),
      feedbackListener  (parameters.getParameter (FEEDBACK_ID),    [this] (bool v) { setFeedback (v); }),
      dryWetListener    (parameters.getParameter (DRYWET_ID),      [this] (float v) { setDryWet (v); }),
      masterListener    (parameters.getParameter (MASTER_ID),      [this] (float v) { setMasterGain (v); }),
      onOffListener     (parameters.getParameter (ON_OFF_ID),      [this] (bool v) { setOnOff (v); })
{
    for (auto& filter : sideChainFilters)
    {
        filter.coefficients = juce::dsp::IIR::Coefficients<float>::makeFirstOrderHighPass (48000.0, 20.0f);
        filter.reset();
    }

    installFactoryPresetsWhenNeeded();

    graphOffsetDb = 0.0f;
    parameters.state = juce::ValueTree (savedParamsTag);
    store (sideChainFilterFreq, 15.0f);
    store (filterCoefficientsDirty, false);
    keyBusIndex = 0;
    store (sideChainKey, 0);
    store (inputToDetectorOnly, false);
    store (settingsDirty, false);

    loadDefaultState();
}

TolWispAudioProcessor::~TolWispAudioProcessor() = default;

bool TolWispAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessorEditor* TolWispAudioProcessor::createEditor()
{
    return new TolWispAudioProcessorEditor (*this);
}

float TolWispAudioProcessor::getParameterValue (const char* parameterId) const
{
    return parameters.getRawParameterValue (parameterId)->load();
}

//==============================================================================
float TolWispAudioProcessor::decibelsToGain (float dB) noexcept
{
    return std::pow (10.0f, roundToStep (dB, 100.0f) / 20.0f);
}

void TolWispAudioProcessor::inputRouting (float g)
{
    if (inputToDetectorOnly.load())
    {
        store (mainInputGainOn, 1.0f);
        store (detectorGainOn, g);
    }
    else if (sideChainKey.load() == 1)
    {
        store (mainInputGainOn, g);
        store (detectorGainOn, 1.0f);
    }
    else
    {
        store (mainInputGainOn, g);
        store (detectorGainOn, g);
    }
}

void TolWispAudioProcessor::setInputGain (float dB)
{
    const float g = decibelsToGain (dB);
    store (inputGainLinear, g);
    inputRouting (g);

    if (onTarget.load())
    {
        setRampTarget (mainInputRamp, mainInputGainOn.load(), rampsDirty);
        setRampTarget (detectorGainRamp, detectorGainOn.load(), rampsDirty);
    }
}

void TolWispAudioProcessor::setOutputGain (float dB)
{
    const float g = decibelsToGain (dB);
    store (outputGainOn, g);

    if (onTarget.load())
        setRampTarget (outputRamp, g, rampsDirty);
}

void TolWispAudioProcessor::setMasterGain (float dB)
{
    const float g = decibelsToGain (dB);
    store (masterGainOn, g);

    if (onTarget.load())
        setRampTarget (masterRamp, g, rampsDirty);
}

void TolWispAudioProcessor::setInputSliderMode (bool detectorOnly)
{
    editorControlLinks.inputSlider.value = detectorOnly;
    store (inputToDetectorOnly, detectorOnly);
    inputRouting (inputGainLinear.load());

    if (onTarget.load())
    {
        setRampTarget (mainInputRamp, mainInputGainOn.load(), rampsDirty);
        setRampTarget (detectorGainRamp, detectorGainOn.load(), rampsDirty);
    }
}

void TolWispAudioProcessor::setRatio (float sliderPosition)
{
    gainComputer.setRatio (sliderPositionToRatio (sliderPosition));
}

void TolWispAudioProcessor::setLockTime (float sliderPosition)
{
    store (lockTimeMs, timeTaper (sliderPosition, lockTimeMaximumMs));
    raise (settingsDirty);
    raise (lockTimeDirty);
}

void TolWispAudioProcessor::setLookAhead (bool on)
{
    const int newLatency = on ? lookAheadLength : 0;

    if (newLatency != getLatencySamples())
        setLatencySamples (newLatency);

    store (lookAheadOn, on);
    editorControlLinks.lookAheadOn.value = on;
    selectProcessMode();
}

void TolWispAudioProcessor::setLookAheadMs (float ms)
{
    store (lookAheadMs, ms);
    editorControlLinks.lookAheadTime.value = ms;
    raise (lookAheadDirty);
    raise (rampsDirty);
}

void TolWispAudioProcessor::setLookAheadFromSwitch (float position, float maximumPosition)
{
    float ms = timeTaper (position, maximumPosition);
    const float stored = editorControlLinks.lookAheadTime.value;

    if (position >= maximumPosition && stored > ms && std::isfinite (stored))
        ms = stored;

    setLookAheadMs (ms);
}

void TolWispAudioProcessor::setSideChainKey (bool fromSideChainBus)
{
    editorControlLinks.sideChainSet.value = fromSideChainBus;
    store (sideChainKey, fromSideChainBus ? 1 : 0);
    setInputSliderMode (inputToDetectorOnly.load());   // the routing depends on the key's source
    selectProcessMode();
}

void TolWispAudioProcessor::setAudition (bool on)
{
    store (auditionOn, on);
    editorControlLinks.audition.value = on;
    selectProcessMode();
}

void TolWispAudioProcessor::setInputMonitorShowsKey (bool showsKey)
{
    store (inputMonitorShowsKey, showsKey);
    inputMonitorShowsKeyCopy = showsKey;
}

void TolWispAudioProcessor::setMeterZoom (float rangeDb)
{
    editorControlLinks.fZoom.value = rangeDb;
}

void TolWispAudioProcessor::setDryWet (float percent)
{
    const float wet = roundToStep (percent / 100.0f, 1000.0f);
    const float dry = roundToStep (1.0f - wet, 1000.0f);
    store (wetOn, wet);
    store (dryOn, dry);

    if (onTarget.load())
    {
        wetDryRamp.dryTarget.exchange (dry);
        setRampTarget (wetDryRamp, wet, rampsDirty);
    }
}

void TolWispAudioProcessor::setThreshold (float dB)
{
    setRampTarget (thresholdRamp, (-96.0f - dB) / -96.0f, rampsDirty);
}

void TolWispAudioProcessor::setKnee (float knee)
{
    gainComputer.setKnee (knee);
}

void TolWispAudioProcessor::setAttack (float ms)
{
    store (attackMs, ms);
    raise (settingsDirty);
    raise (attackDirty);
}

void TolWispAudioProcessor::setRelease (float ms)
{
    store (releaseMs, ms);
    raise (settingsDirty);
    raise (releaseDirty);
}

void TolWispAudioProcessor::setDiode (float k)
{
    store (diodeK, k);
    raise (settingsDirty);
    raise (diodeDirty);
}

void TolWispAudioProcessor::setFilterFrequency (float hz)
{
    store (sideChainFilterFreq, hz);
    store (sideChainFilterOn, hz >= keyFilterOnFromHz);
    raise (filterCoefficientsDirty);
    raise (rampsDirty);
}

void TolWispAudioProcessor::setFeedback (bool on)
{
    store (feedbackOn, on ? 1 : 0);
    selectProcessMode();
}

void TolWispAudioProcessor::setOnOff (bool on)
{
    // Hosts resend unchanged values; only a real switch starts a transition, or a
    // resent "on" would stop the threshold ramp halfway and leave it there.
    if (onTarget.exchange (on) == on)
        return;

    if (on)
    {
        aimGainRamps (*this, { mainInputGainOn.load(), detectorGainOn.load(), outputGainOn.load(), masterGainOn.load(),
                               wetOn.load(), dryOn.load() });
        store (processingActive, true);
    }
    else
    {
        aimGainRamps (*this, switchedOffTargets);
    }

    // A ramp in progress stops where it is; the look-ahead ramp goes on.
    forEachValueRamp (*this, [] (auto& ramp) { store (ramp.active, false); });

    raise (powerTransitionArmed);
    raise (rampsDirty);
}

//==============================================================================
void TolWispAudioProcessor::selectProcessMode()
{
    int mode;

    if (auditionOn.load())
        mode = lookAheadOn.load() ? modeLookAheadAudition : modeAudition;
    else
        mode = (lookAheadOn.load() ? modeLookAhead : modeNormal) + (feedbackOn.load() != 0 ? 1 : 0);

    store (processMode, mode);
    raise (modeChanged);
}

void TolWispAudioProcessor::applyProcessMode()
{
    store (modeChanged, false);

    switch (processMode.load())
    {
        case modeAudition:          blockProcessFn = &processSamplesAudition; break;
        case modeLookAhead:
        case modeLookAheadFeedback: blockProcessFn = &processSamplesLookAhead; break;
        case modeLookAheadAudition: blockProcessFn = &processSamplesLookAheadAudition; break;
        default:                    blockProcessFn = &processSamplesDirect; break;
    }
}

bool TolWispAudioProcessor::onMessageThread() const
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->isThisTheMessageThread();
}

void TolWispAudioProcessor::refreshAllParameters()
{
    auto& links = editorControlLinks;
    auto& snap = presetSnapshot;
    // Linked editor controls are only touched on the message thread (their handlers
    // then call the setters); elsewhere the setter is called directly.
    const bool mayTouchControls = onMessageThread();
    const auto linkedControl = [mayTouchControls] (auto& link) { return mayTouchControls ? link.control : nullptr; };

    store (presetSelection.presetModified, false);
    store (presetSelection.presetChangeWatch, true);

    setInputGain (snap.input = getParameterValue (INPUT_ID));
    setOutputGain (snap.output = getParameterValue (OUTPUT_ID));
    setMasterGain (snap.master = getParameterValue (MASTER_ID));

    snap.inputSlider = links.inputSlider.value;
    if (auto* button = linkedControl (links.inputSlider))
        button->setToggleState (links.inputSlider.value, juce::sendNotificationSync);
    else
        setInputSliderMode (links.inputSlider.value);

    setThreshold (snap.threshold = getParameterValue (THRESHOLD_ID));
    setRatio (snap.ratioPosition = getParameterValue (RATIO_ID));
    setKnee (snap.knee = getParameterValue (KNEE_ID));
    setAttack (snap.attack = getParameterValue (ATTACK_ID));
    setRelease (snap.release = getParameterValue (RELEASE_ID));
    setDiode (snap.diode = getParameterValue (DIODE_ID));
    setLockTime (snap.holdPosition = getParameterValue (HOLD_ID));

    snap.lookAheadOn = links.lookAheadOn.value;
    if (auto* button = linkedControl (links.lookAheadOn))
        button->setToggleState (links.lookAheadOn.value, juce::sendNotificationSync);
    else
        setLookAhead (links.lookAheadOn.value);

    const float lookAheadPosition = timeToDisplayedPosition (links.lookAheadTime.value, lookAheadMaximumMs);
    snap.lookAheadPosition = std::trunc (lookAheadPosition * 100.0f) / 100.0f;
    if (auto* slider = linkedControl (links.lookAheadTime))
    {
        // A position the switch already shows sends no notification, yet the stored
        // time (longer than the range, or within one step) may not be the engine's.
        const double shown = slider->getValue();
        slider->setValue (snap.lookAheadPosition, juce::sendNotificationSync);
        if (slider->getValue() == shown)
            setLookAheadFromSwitch ((float) shown, (float) slider->getMaximum());
    }
    else
        setLookAheadMs (links.lookAheadTime.value);

    setFilterFrequency (snap.filterFreq = getParameterValue (FILTER_FREQ_ID));

    snap.sideChainSet = links.sideChainSet.value;
    if (auto* button = linkedControl (links.sideChainSet))
        button->setToggleState (links.sideChainSet.value, juce::sendNotificationSync);
    else
        setSideChainKey (links.sideChainSet.value);

    snap.audition = links.audition.value;
    if (auto* button = linkedControl (links.audition))
        button->setToggleState (links.audition.value, juce::sendNotificationSync);
    else
        setAudition (links.audition.value);

    snap.feedback = getParameterValue (FEEDBACK_ID) != 0.0f;
    setFeedback (snap.feedback);
    setDryWet (snap.dryWet = getParameterValue (DRYWET_ID));
    snap.onOff = getParameterValue (ON_OFF_ID) != 0.0f;
    setOnOff (snap.onOff);

    if (auto* zoom = linkedControl (links.fZoom))
        zoom->setValue (links.fZoom.value, juce::sendNotificationAsync);
}

//==============================================================================
void TolWispAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Wrappers set the rate before this call; a direct caller may not have, and the
    // filter and envelope coefficients are computed from it.
    if (getSampleRate() != sampleRate)
        setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);

    const int newLength = (int) (float) std::round (2.0 * sampleRate * (double) lookAheadMaximumMs / 1000.0);
    const bool lengthChanged = newLength != lookAheadLength;

    for (auto& channel : lookAheadLine.channels)
    {
        channel.resize (newLength);

        if (lengthChanged)
            channel.restartQueueForLength (newLength);
    }

    lookAheadLength = newLength;

    if (lengthChanged)
    {
        // Keep the look-ahead and its ramp inside the new rings.
        const int last = newLength - 1;
        lookAheadSamples = juce::jmin (lookAheadSamples, last);
        lookAheadRamp.target = juce::jmin (lookAheadRamp.target, last);
        lookAheadRamp.current = juce::jmin (lookAheadRamp.current, (float) last);
    }

    outputChannelCount = getTotalNumOutputChannels();
    processChannelCount = getBusCount (true) == 0 ? 0 : juce::jmin (2, getChannelCountOfBus (true, 0));

    // The first switch to second-order coefficients makes the filter reallocate
    // its state; do it here rather than on the audio thread. The state is new then.
    for (auto& filter : sideChainFilters)
    {
        if (filter.coefficients->getFilterOrder() != 2)
        {
            *filter.coefficients = sideChainHighPass (sampleRate, juce::jmax (15.0f, sideChainFilterFreq.load()));
            filter.reset();
        }
    }

    refreshAllParameters();

    store (sideChainFilterOn, true);
    raise (filterCoefficientsDirty);
    raise (rampsDirty);
}

void TolWispAudioProcessor::applySettingsChanges() noexcept
{
    if (! takeDown (settingsDirty))
        return;

    const float sampleRate = (float) getSampleRate();
    auto& smoother = gainComputer.smoother;

    if (attackDirty.exchange (false))
        smoother.setAttackTime (attackMs.load(), sampleRate);

    if (releaseDirty.exchange (false))
        smoother.setReleaseTime (releaseMs.load(), sampleRate);

    if (lockTimeDirty.exchange (false))
        smoother.setHoldTime (lockTimeMs.load(), sampleRate);

    if (diodeDirty.exchange (false))
        gainComputer.updateEnvelopeCoefficients (diodeK.load(), sampleRate);
}

void TolWispAudioProcessor::rebuildSideChainFilters() noexcept
{
    const auto coefficients = sideChainHighPass (getSampleRate(), sideChainFilterFreq.load());

    for (int ch = 0; ch < processChannelCount; ++ch)
        *sideChainFilters[ch].coefficients = coefficients;
}

//==============================================================================
void TolWispAudioProcessor::processPoweredOff (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const bool feedMeters = metersWanted();
    // No level in, none out, and the gain the mix has come to rest at.
    const float gainCandidate = wetDryRamp.current + wetDryRamp.dryCurrent;

    if (processMode.load (std::memory_order_relaxed) >= modeLookAhead)
    {
        const bool filterOn = sideChainFilterOn.load (std::memory_order_relaxed);
        const unsigned length = (unsigned) lookAheadLength;

        for (int i = 0; i < numSamples; ++i)
        {
            for (int ch = 0; ch < blockChannelCount; ++ch)
            {
                auto& line = lookAheadLine.channels[ch];
                auto* samples = buffer.getWritePointer (ch);
                const unsigned w = line.writePos;
                const float x = samples[i];
                samples[i] = line.delayRing[w];

                if (feedMeters)
                    meters.feed (ch, 0.0f, gainCandidate, 0.0f);

                line.delayRing[w] = x;
                line.keyRing[w] = (filterOn ? keyFilter.processSample (sideChainFilters[ch], ch, 0.0f) : 0.0f) * detectorGainRamp.current;
                advanceRingPositions (line.writePos, line.readPos, (unsigned) lookAheadSamples, length);
            }
        }
        return;
    }

    if (feedMeters)
        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < blockChannelCount; ++ch)
                meters.feed (ch, 0.0f, gainCandidate, 0.0f);
}

void TolWispAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    // Nothing to do before prepareToPlay or for an empty block; pending changes wait.
    if (numSamples == 0 || lookAheadLength <= 0)
        return;

    blockChannelCount = juce::jmin (processChannelCount, buffer.getNumChannels());

    if (! processingActive.load())
    {
        processPoweredOff (buffer);
        return;
    }

    const FlushSubnormalsForBlock flushSubnormals;

    for (int ch = processChannelCount; ch < juce::jmin (outputChannelCount, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, numSamples);

    applySettingsChanges();

    if (rampsDirty.load())
    {
        prepareParameterRamps (numSamples);

        if (takeDown (filterCoefficientsDirty))
            rebuildSideChainFilters();
    }

    if (modeChanged.load())
    {
        applyProcessMode();
        keyBusIndex = sideChainKey.load();
        feedbackActive = feedbackOn.load() == 1;
    }

    keyChannelCount = 0;

    // A disabled bus has no channels (JUCE recounts the buses whenever a layout
    // changes), so the count stands in for isEnabled(), which counts the layout's bits.
    if (const auto* keyBus = getBus (true, keyBusIndex); keyBus != nullptr)
    {
        // The main input starts the buffer: no call to count the buses before it.
        const int first = keyBusIndex == 0 ? 0 : getChannelIndexInProcessBlockBuffer (true, keyBusIndex, 0);
        const int count = keyBus->getNumberOfChannels();

        if (count > 0 && first + count <= buffer.getNumChannels())
        {
            keyChannelCount = count;
            for (int ch = 0; ch < 2; ++ch)
                keyChannels[ch] = buffer.getReadPointer (first + juce::jmin (ch, count - 1));   // ch % count, without a division
        }
    }

    // A key bus the host has not enabled leaves the audio unprocessed.
    // The kernels that read the curve refresh it first.
    if (keyChannelCount != 0)
        blockProcessFn (*this, buffer);

    if (sideChainFilterOn.load())
        keyFilter.snapToZero (blockChannelCount);
}

void TolWispAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's bypass plays what switching off plays: the input, delayed in the
    // look-ahead modes by the latency the host compensates, through the running
    // look-ahead line, so that leaving bypass neither jumps nor replays old audio.
    if (buffer.getNumSamples() == 0 || lookAheadLength <= 0)
        return;

    blockChannelCount = juce::jmin (processChannelCount, buffer.getNumChannels());
    processPoweredOff (buffer);
}
} // namespace tolwisp

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new tolwisp::TolWispAudioProcessor();
}
