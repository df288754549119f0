#pragma once

// What the benchmark's parts share: the signal, the settings every compressor
// gets, the run names the summary reads, and the peers it is compared with.
//
// Run names: "<row>/block:<samples>", except the state saves, which are timed per call.

#include "TolWispAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tolwisp::bench
{
constexpr double sampleRate = 48000.0;
constexpr int channelCount = 2;
constexpr int blockSizes[] { 32, 512, 4096 };

// One plain compressor setting for every row: ours in mode 0, juce::dsp::Compressor
// and the peers (hard knee, no make-up gain, peak detection where it can be chosen).
constexpr float thresholdDb = -20.0f;
constexpr float ratio = 4.0f;
constexpr float attackMs = 10.0f, releaseMs = 100.0f;

const std::string compressorRow = "juce_compressor";
const std::string gainLoopRow = "plain_gain";

/** ours, getStateInformation called directly after a state was loaded:
    "tolwisp/state_save/plain"; these rows have no block size and stay out of
    the summary. */
const std::string stateSaveRow = "tolwisp/state_save";

/** ours, the processor called directly: "tolwisp/mode:0/ramps_idle" */
std::string processorRow (int mode, bool thresholdMoving);

/** ours, the built VST3 through JUCE's VST3 hosting: "tolwisp_vst3/mode:0" */
std::string hostedRow (int mode);

constexpr int processorModes[] { modeNormal, modeFeedback, modeAudition,
                                modeLookAhead, modeLookAheadFeedback, modeLookAheadAudition };

/** The modes that are also measured hosted and against every peer: plain and look-ahead. */
constexpr int hostedModes[] { modeNormal, modeLookAhead };

std::string blockSuffix (int blockSize);

/** A Linux compressor from Debian's repositories, hosted through JUCE's LV2 hosting. */
struct Peer
{
    std::string row;       // "lv2/calf_compressor"
    std::string label;     // short column title in the summary
    std::string name;      // as its maker calls it
    std::string package;   // the Debian package that installs it
    std::string uri;       // its LV2 URI
    /** Port symbol and value; a value that is not a number is the label of an enumeration point. */
    std::vector<std::pair<std::string, std::string>> settings;
};

const std::vector<Peer>& peers();

/** About four seconds of drum-like hits over a sustained two-note tone, a whole
    number of the largest block so every block size wraps at the same place. */
const juce::AudioBuffer<float>& testSignal();

/** Feeds consecutive blocks of the stereo test signal into the first two channels of
    a work buffer; further channels (an unused side-chain input) stay silent. */
struct BlockFeed
{
    BlockFeed (int blockSize, int channels = channelCount);

    juce::AudioBuffer<float>& next();

    juce::AudioBuffer<float> block;
    int position = 0;
};

/** Counted in stereo samples; the reporter turns the times into per-sample figures. */
void countSamples (benchmark::State& state, int blockSize);

/** Our processor with the shared settings in the given processing mode, before prepareToPlay. */
void configure (TolWispAudioProcessor& p, int mode);

/** ours called directly, juce::dsp::Compressor and the gain loop. */
void registerProcessorBenchmarks();

/** getStateInformation after a plain state and after padded ones. */
void registerStateBenchmarks();

/** ours through the VST3 hosting and every installed peer through the LV2 hosting;
    prints a note for each one that is missing. Call after JUCE is initialised, and
    call releaseHostedBenchmarks before it shuts down. */
void registerHostedBenchmarks();
void releaseHostedBenchmarks();
} // namespace tolwisp::bench
