// The shared benchmark signal and settings, and the compressors it is compared with.

#include "Bench.h"

#include <cmath>

namespace tolwisp::bench
{
// Supplies what the benchmark rows have in common: their names, the peers' settings, the input
// signal and the sample count. The peer list and the signal are built on first use and then kept
// for the whole run, so the rows can hold references to them. A row takes its input through
// BlockFeed, which copies the signal piece by piece into a buffer that the compressor may
// overwrite, and calls countSamples after its timed loop.
std::string processorRow (int mode, bool thresholdMoving)
{
    return "tolwisp/mode:" + std::to_string (mode) + (thresholdMoving ? "/threshold_moving" : "/ramps_idle");
}

std::string hostedRow (int mode)
{
    return "tolwisp_vst3/mode:" + std::to_string (mode);
}

std::string blockSuffix (int blockSize)
{
    return "/block:" + std::to_string (blockSize);
}

namespace
{
// Six fixed decimals, so 0.1 becomes "0.100000". The leading digit or minus sign tells
// applySettings to compare the value as a number and not as a label.
std::string number (float value)
{
    return juce::String (value, 6).toStdString();
}
} // namespace

const std::vector<Peer>& peers()
{
    const auto thresholdGain = number (juce::Decibels::decibelsToGain (thresholdDb));
    // The shared settings in each peer's own units: the -20 dB threshold is a gain of 0.1 where a
    // port takes a linear value, and for darc the 4:1 ratio becomes 1 - 1/4 = 0.75 and the 10 ms
    // attack 0.01 s. The list must be static because registered rows keep pointers to its entries.
    static const std::vector<Peer> list {
        { "lv2/lsp_compressor_stereo", "LSP", "LSP Compressor Stereo", "lsp-plugins-lv2",
          "http://lsp-plug.in/plugins/lv2/compressor_stereo",
          { { "scm", "Peak" }, { "al", thresholdGain }, { "cr", number (ratio) }, { "kn", "1" },
            { "at", number (attackMs) }, { "rt", number (releaseMs) }, { "mk", "1" } } },
        { "lv2/calf_compressor", "Calf", "Calf Compressor", "calf-plugins",
          "http://calf.sourceforge.net/plugins/Compressor",
          { { "detection", "Peak" }, { "threshold", thresholdGain }, { "ratio", number (ratio) }, { "knee", "1" },
            { "attack", number (attackMs) }, { "release", number (releaseMs) }, { "makeup", "1" } } },
        { "lv2/zamcompx2", "ZamX2", "ZamCompX2", "zam-plugins",
          "urn:zamaudio:ZamCompX2",
          { { "thr", number (thresholdDb) }, { "rat", number (ratio) }, { "kn", "0" },
            { "att", number (attackMs) }, { "rel", number (releaseMs) }, { "mak", "0" } } },
        // darc always detects RMS and keeps unity gain at -10 dBFS; its ratio is the
        // attenuation in dB per dB above the threshold.
        { "lv2/x42_darc_stereo", "darc", "x42 darc stereo", "x42-plugins",
          "http://gareus.org/oss/lv2/darc#stereo",
          { { "threshold", number (thresholdDb) }, { "Ratio", number (1.0f - 1.0f / ratio) },
            { "attack", number (attackMs / 1000.0f) }, { "release", number (releaseMs / 1000.0f) } } },
    };
    return list;
}

const juce::AudioBuffer<float>& testSignal()
{
    static const juce::AudioBuffer<float> signal = []
    {
        // 196608 samples, which is 6144 blocks of 32, 384 of 512 or 48 of 4096.
        constexpr int length = 48 * 4096;
        constexpr int beat = 12000;   // 250 ms
        constexpr double twoPi = juce::MathConstants<double>::twoPi;
        juce::AudioBuffer<float> b (channelCount, length);
        // The fixed seed gives the same noise in every run, so results stay comparable.
        juce::Random random (20240101);

        for (int i = 0; i < length; ++i)
        {
            const int beatIndex = i / beat;
            const double t = (double) (i % beat) / sampleRate;       // since the last beat
            const double th = (double) (i % (beat / 2)) / sampleRate; // since the last hi-hat
            const double tone = 0.08 * std::sin (twoPi * 220.0 * i / sampleRate)
                              + 0.05 * std::sin (twoPi * 330.0 * i / sampleRate);
            const double noise = random.nextDouble() * 2.0 - 1.0;

            double hit;
            // The sine's argument is the integral of the pitch 50 + 60 * exp(-30t) Hz, so the kick
            // starts at 110 Hz and falls towards 50 Hz without jumps in phase.
            if (beatIndex % 2 == 0)   // kick: falling pitch, fast decay
                hit = 0.9 * std::exp (-t * 18.0) * std::sin (twoPi * (50.0 * t + 60.0 * (1.0 - std::exp (-t * 30.0)) / 30.0));
            else                      // snare: noise burst with a body
                hit = std::exp (-t * 25.0) * (0.5 * noise + 0.3 * std::sin (twoPi * 190.0 * t));

            const double hat = 0.12 * std::exp (-th * 120.0) * (random.nextDouble() * 2.0 - 1.0);
            b.setSample (0, i, (float) (tone + hit + hat));
            // Other weights and an inverted hi-hat make the right channel differ from the left.
            b.setSample (1, i, (float) (0.9 * tone + 0.95 * hit - hat));
        }
        return b;
    }();
    return signal;
}

BlockFeed::BlockFeed (int blockSize, int channels) : block (channels, blockSize)
{
    // next() writes only the first two channels and a new AudioBuffer holds undefined samples, so
    // any further channels get their silence here.
    block.clear();
}

juce::AudioBuffer<float>& BlockFeed::next()
{
    const auto& signal = testSignal();
    const int n = block.getNumSamples();

    for (int ch = 0; ch < channelCount; ++ch)
        block.copyFrom (ch, 0, signal, ch, position, n);

    // Block sizes must divide the signal length, or the copy above would run past its end before
    // the position wraps. With 4096 the 48th call brings it back to exactly 0.
    position = (position + n) % signal.getNumSamples();
    return block;
}

void countSamples (benchmark::State& state, int blockSize)
{
    // A left and right pair counts as one item, so 1000 iterations of 512 give 512000.
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace tolwisp::bench
