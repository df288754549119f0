// The host-facing surface of the processor: the parameter table, the state
// object, the parameter callbacks, the mode table, input routing and latency.

#include "EngineTestSupport.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// Expected declaration of one parameter. The numbers are in the parameter's own units, not
// normalised, and isBool picks which JUCE class the parameter must be.
struct ParameterRow
{
    const char* id;
    const char* name;
    bool isBool;
    float start, end, interval, skew, defaultValue;
};

// Rows stand in declaration order, because the test pairs row i with parameter i. A skew s maps a
// proportion p of the range to p^s. For Attack, 30 of 250 is 0.12, and 0.12^0.32691556 is 0.5, so
// 30 sits mid-travel; Release has the same skew, which puts 300 of 2500 there.
const ParameterRow parameterTable[] = {
    { INPUT_ID, "01. Input", false, -24.0f, 24.0f, 0.01f, 1.0f, 0.0f },
    { OUTPUT_ID, "02. Output", false, -24.0f, 24.0f, 0.01f, 1.0f, 0.0f },
    { THRESHOLD_ID, "03. Threshold", false, -60.0f, 0.0f, 0.01f, 1.0f, -6.0f },
    { RATIO_ID, "04. Ratio", false, 0.0f, 9.9f, 0.0000001f, 1.0f, 4.214420318603516f },
    { KNEE_ID, "05. Knee", false, 0.0f, 1.92f, 0.001f, 1.0f, 0.0f },
    { ATTACK_ID, "06. Attack", false, 0.0f, 250.0f, 0.001f, 0.32691556f, 10.0f },
    { RELEASE_ID, "07. Release", false, 0.0f, 2500.0f, 0.01f, 0.32691556f, 100.0f },
    { HOLD_ID, "08. Lock time", false, 0.0f, 50.0f, 0.01f, 1.0f, 0.0f },
    { DIODE_ID, "09. Diode", false, -1.0f, -0.4f, 0.01f, 1.0f, -0.7f },
    { FILTER_FREQ_ID, "10. SC filter freq.", false, 15.0f, 20000.0f, 0.1f, 0.23027414f, 15.0f },
    { FEEDBACK_ID, "11. Feedback compression", true, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { DRYWET_ID, "12. Dry/Wet", false, 0.0f, 100.0f, 0.1f, 1.0f, 100.0f },
    { MASTER_ID, "13. Master", false, -24.0f, 24.0f, 0.01f, 1.0f, 0.0f },
    { ON_OFF_ID, "14. On/Off", true, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
};

// Counts the notices that carry a latency change. JUCE calls audioProcessorChanged() for other
// changes too, such as parameter info, so the flag in the details is tested before counting.
class CountingListener : public juce::AudioProcessorListener
{
public:
    int latencyChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }
};
} // namespace

TEST (ProcessorParameters, DeclareIdsNamesRangesAndDefaultsInOrder)
{
    TolWispAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // The loop indexes the table by the processor's parameter count, so a different count has to
    // end the test here, before a read past the last row.
    ASSERT_EQ (parameters.size(), (int) std::size (parameterTable));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr, row.isBool);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr, ! row.isBool);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);
        // getDefaultValue() is normalised, so it goes back through the range, skew included,
        // before the comparison: Input's default of 0 dB is held as 0.5.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);
    }

    // The centre values sit at normalised 0.5.
    EXPECT_NEAR (processor.parameters.getParameter (ATTACK_ID)->convertTo0to1 (30.0f), 0.5f, 1.0e-5f);
    // The skew acts on the proportion of the range, not on the raw frequency: (1000 - 15) / (20000
    // - 15) is 0.0493, and 0.0493^0.23027414 is 0.5.
    EXPECT_NEAR (processor.parameters.getParameter (FILTER_FREQ_ID)->convertTo0to1 (1000.0f), 0.5f, 1.0e-5f);
}

TEST (ProcessorParameters, StateTreeIsSavedParamsWithoutUndo)
{
    TolWispAudioProcessor processor;
    EXPECT_EQ (processor.parameters.undoManager, nullptr);
    EXPECT_EQ (processor.parameters.state.getType().toString(), "SavedParams");
    EXPECT_STREQ (parametersStateId, "PARAMETERS");

    // The framework keeps the parameters attached to the replaced tree.
    setParameter (processor, THRESHOLD_ID, -30.0f);
    // copyState() writes the current parameter values into the tree before copying it, so the new
    // threshold is there at once, without waiting for the timed update.
    const auto child = processor.parameters.copyState().getChildWithProperty ("id", THRESHOLD_ID);
    ASSERT_TRUE (child.isValid());
    EXPECT_FLOAT_EQ ((float) child.getProperty ("value"), -30.0f);
}

TEST (ProcessorParameters, ListenersLeaveNoRegistrationBehind)
{
    // Declared outside the inner block so that it outlives the listener and can still send a
    // change after the listener is gone.
    juce::AudioParameterFloat outlived ({ "X", 1 }, "X", 0.0f, 1.0f, 0.5f);
    int calls = 0;
    {
        TolParam<float> listener (&outlived, [&calls] (float) { ++calls; });
        outlived.setValueNotifyingHost (0.25f);
    }
    outlived.setValueNotifyingHost (0.75f);   // would reach a destroyed listener if still registered
    // The one call comes from 0.25. A second would mean that the constructor calls back by itself
    // or that the destructor left the registration in place.
    EXPECT_EQ (calls, 1);
}

//==============================================================================
class ProcessorCallbacks : public EngineTest {};

TEST_F (ProcessorCallbacks, ThresholdTargetsTheNormalisedScale)
{
    processor.setOnOff (false);   // done whether processing is on or off
    // Cleared first, since flags left over from the set-up would let the checks below pass without
    // the callback.
    processor.rampsDirty = false;
    processor.thresholdRamp.dirty = false;

    setParameter (processor, THRESHOLD_ID, -24.0f);
    // The normalised scale is (-96 - dB) / -96, so -24 dB gives -72 / -96 = 0.75.
    EXPECT_FLOAT_EQ (processor.thresholdRamp.getTarget(), 0.75f);
    EXPECT_TRUE (processor.thresholdRamp.dirty.load());
    EXPECT_TRUE (processor.rampsDirty.load());
}

TEST_F (ProcessorCallbacks, FilterFrequencyFifteenSwitchesTheFilterOff)
{
    struct Case { float hz; bool on; };
    // 15 is the bottom of the range and doubles as the off position, while 15.1, one interval
    // higher, already filters. The last row goes back to 15 to show that a running filter is
    // switched off again.
    for (const auto& c : { Case { 15.0f, false }, Case { 15.1f, true }, Case { 1000.0f, true }, Case { 15.0f, false } })
    {
        // Cleared for each row, as a flag raised by the row before would hide a callback that
        // fails to raise it. Turning the filter off has to raise both flags too.
        processor.filterCoefficientsDirty = false;
        processor.rampsDirty = false;
        setParameter (processor, FILTER_FREQ_ID, c.hz);
        EXPECT_EQ (processor.sideChainFilterOn.load(), c.on) << c.hz << " Hz";
        EXPECT_NEAR (processor.sideChainFilterFreq.load(), c.hz, 1.0e-4f);
        EXPECT_TRUE (processor.filterCoefficientsDirty.load());
        EXPECT_TRUE (processor.rampsDirty.load());
    }
}

TEST_F (ProcessorCallbacks, BoolParametersTakeAnyNonZeroValueAsTrue)
{
    auto* feedback = processor.parameters.getParameter (FEEDBACK_ID);
    auto* onOff = processor.parameters.getParameter (ON_OFF_ID);

    // 0.3 here and 0.2 below lie under 0.5, where AudioParameterBool::get() answers false, so the
    // callback has to compare the raw value with zero. The mode follows in the same call, before
    // any block runs.
    feedback->setValueNotifyingHost (0.3f);
    EXPECT_EQ (processor.feedbackOn.load(), 1);
    EXPECT_EQ (processor.processMode.load(), modeFeedback);
    feedback->setValueNotifyingHost (0.0f);
    EXPECT_EQ (processor.feedbackOn.load(), 0);
    EXPECT_EQ (processor.processMode.load(), modeNormal);

    onOff->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (processor.onTarget.load());
    onOff->setValueNotifyingHost (0.2f);
    EXPECT_TRUE (processor.onTarget.load());
}

TEST_F (ProcessorCallbacks, RatioAtTheTopOfItsRangeIsMinusOneTenth)
{
    processor.parameters.getParameter (RATIO_ID)->setValueNotifyingHost (1.0f);
    // The normalised 1.0 is 9.9 on the parameter's own scale. The result is below zero, so code
    // that reads curveRatio cannot count on a positive number.
    EXPECT_NEAR (processor.gainComputer.curveRatio.load(), -0.1f, 1.0e-5f);
}

TEST_F (ProcessorCallbacks, GainsRoundToHundredthsOfADecibel)
{
    // The setters are called directly, because the parameter's interval of 0.01 would snap 6.004
    // to 6.00 beforehand and leave their own rounding untested.
    processor.setOutputGain (6.004f);
    EXPECT_FLOAT_EQ (processor.outputGainOn, std::pow (10.0f, 6.0f / 20.0f));
    processor.setMasterGain (-3.005f);
    EXPECT_FLOAT_EQ (processor.masterGainOn, std::pow (10.0f, -3.01f / 20.0f));

    processor.setDryWet (33.37f);
    // 33.37 % is rounded to 33.4 before the split, and dry is what remains of the rounded wet
    // share, 1 - 0.334, so the two add up to 1.
    EXPECT_FLOAT_EQ (processor.wetOn, 0.334f);
    EXPECT_FLOAT_EQ (processor.dryOn, 0.666f);
}

TEST_F (ProcessorCallbacks, GainChangesWhileOffWaitForTheSwitchOn)
{
    processor.setOnOff (false);
    // Cleared after switching off, so that the check below sees what setOutputGain() does and not
    // what the switch did.
    processor.outputRamp.dirty = false;
    processor.setOutputGain (6.0f);
    EXPECT_FLOAT_EQ (processor.outputGainOn, dB (6.0f));
    // While off, the ramp keeps aiming at unity and the new gain is parked in outputGainOn.
    // setOnOff (true) then makes the parked gain the target.
    EXPECT_FLOAT_EQ (processor.outputRamp.getTarget(), 1.0f);
    EXPECT_FALSE (processor.outputRamp.dirty.load());

    processor.setOnOff (true);
    EXPECT_FLOAT_EQ (processor.outputRamp.getTarget(), dB (6.0f));
}

TEST_F (ProcessorCallbacks, ModeAndKernelFollowAuditionLookAheadAndFeedback)
{
    struct Case { bool audition, lookAhead, feedback; int mode; BlockProcessFn kernel; };
    // Audition outranks feedback, so both rows of an audition pair share one mode. Normal and
    // feedback modes share a kernel, which leaves feedbackActive to tell them apart.
    const Case cases[] = {
        { false, false, false, modeNormal, &processSamplesDirect },
        { false, false, true, modeFeedback, &processSamplesDirect },
        { true, false, false, modeAudition, &processSamplesAudition },
        { true, false, true, modeAudition, &processSamplesAudition },
        { false, true, false, modeLookAhead, &processSamplesLookAhead },
        { false, true, true, modeLookAheadFeedback, &processSamplesLookAhead },
        { true, true, false, modeLookAheadAudition, &processSamplesLookAheadAudition },
        { true, true, true, modeLookAheadAudition, &processSamplesLookAheadAudition },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        processor.setAudition (c.audition);
        processor.setLookAhead (c.lookAhead);
        setParameter (processor, FEEDBACK_ID, c.feedback ? 1.0f : 0.0f);
        EXPECT_EQ (processor.processMode.load(), c.mode);
        // From the third row to the fourth processMode stays modeAudition, yet the flag must be
        // raised, because feedbackActive still has to change.
        EXPECT_TRUE (processor.modeChanged.load());

        settle (1);   // the mode is installed at the next block start
        EXPECT_FALSE (processor.modeChanged.load());
        EXPECT_EQ (processor.blockProcessFn, c.kernel);
        EXPECT_EQ (processor.feedbackActive, c.feedback);
    }
}

TEST_F (ProcessorCallbacks, InputGainIsRoutedByDetectorOnlyAndKeySource)
{
    struct Case { bool detectorOnly, sideChainKey; float main, detector; };
    const float g = dB (12.0f);
    // The Input gain goes to the main path, and also to the detector when that is keyed from the
    // main input. With a side-chain key the detector stays at unity, unless detectorOnly moves the
    // gain there and leaves the main path at unity.
    const Case cases[] = { { false, false, g, g }, { false, true, g, 1.0f }, { true, false, 1.0f, g }, { true, true, 1.0f, g } };

    // Set once, so inside the loop the two switches have to reroute the gain by themselves.
    setParameter (processor, INPUT_ID, 12.0f);

    for (const auto& c : cases)
    {
        processor.setSideChainKey (c.sideChainKey);
        processor.setInputSliderMode (c.detectorOnly);
        EXPECT_FLOAT_EQ (processor.mainInputGainOn, c.main) << c.detectorOnly << c.sideChainKey;
        EXPECT_FLOAT_EQ (processor.detectorGainOn, c.detector) << c.detectorOnly << c.sideChainKey;
        EXPECT_FLOAT_EQ (processor.mainInputRamp.getTarget(), c.main);
        EXPECT_FLOAT_EQ (processor.detectorGainRamp.getTarget(), c.detector);
        EXPECT_EQ (processor.editorControlLinks.inputSlider.value, c.detectorOnly);
    }
}

//==============================================================================
TEST (ProcessorLatency, ReportedOnceWhenLookAheadSwitchesOn)
{
    TolWispAudioProcessor processor;
    prepare (processor, 44100.0, 512);
    // Registered after prepare(), so that notices sent while preparing are not counted.
    CountingListener listener;
    processor.addListener (&listener);

    processor.setLookAhead (true);
    EXPECT_EQ (processor.getLatencySamples(), 1764);
    // The latency is already 1764, 40 ms at 44100 Hz, so repeating the call must not send the host
    // a second notice.
    processor.setLookAhead (true);
    EXPECT_EQ (listener.latencyChanges, 1);

    processor.setLookAhead (false);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (listener.latencyChanges, 2);

    // The listener is declared after the processor and destroyed before it, so it has to be taken
    // out while both exist.
    processor.removeListener (&listener);
}

TEST (ProcessorLatency, LineLengthIsFortyMillisecondsAtEveryRate)
{
    struct Case { double rate; int samples; };
    const Case cases[] = { { 44100.0, 1764 }, { 48000.0, 1920 }, { 96000.0, 3840 }, { 192000.0, 7680 } };

    // One processor goes through all the rates, so each prepare() must resize the line and report
    // the new latency, although look-ahead was switched on before the first.
    TolWispAudioProcessor processor;
    processor.setLookAhead (true);

    for (const auto& c : cases)
    {
        prepare (processor, c.rate, 512);
        EXPECT_EQ (processor.lookAheadLength, c.samples) << c.rate;
        EXPECT_EQ (processor.getLatencySamples(), c.samples) << c.rate;
        EXPECT_EQ (processor.lookAheadLine.channels[1].delayRing.size(), (size_t) c.samples);
    }
}

TEST (ProcessorLayouts, MainInputMustMatchAMonoOrStereoOutput)
{
    TolWispAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out, sideChain; bool supported; };
    // Matching is not enough, as 5.1 to 5.1 fails, and mono to stereo fails for differing. The
    // side-chain's channel count does not affect the answer: 5.1 is accepted there.
    const Case cases[] = { { Set::mono(), Set::mono(), Set::disabled(), true },
                           { Set::stereo(), Set::stereo(), Set::mono(), true },
                           { Set::stereo(), Set::stereo(), Set::create5point1(), true },
                           { Set::mono(), Set::stereo(), Set::disabled(), false },
                           { Set::create5point1(), Set::create5point1(), Set::disabled(), false } };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // Order matters: input bus 0 is the main input and bus 1 the side-chain.
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sideChain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}
