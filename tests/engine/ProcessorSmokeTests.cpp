// The processor constructs, prepares and processes a block.

#include "TolWispAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorSmoke, ConstructsPreparesAndProcesses)
{
    TolWispAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (4, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getName(), "tolWisp_Qor");
}
