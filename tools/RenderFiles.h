#pragma once

// The files of a render: the standard descriptors, which outputs are refused, the
// WAV input checked chunk by chunk and read as what the file really holds, and
// the output written through a temporary file.

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace tolwisp::render
{
/** The sample rates the render runs at: every rate the plug-in supports. */
constexpr double lowestRate = 8000.0, highestRate = 768000.0;

/** A file the render reads, with its role for messages ("the input", "the preset"):
    a path, or for standard input its descriptor. */
struct ReadFile
{
    juce::File file;
    juce::String role;
    int descriptor = -1;
};

/** "standard input", "standard output" or "standard error" when that descriptor is
    closed, else empty. Any file opened while one is closed would take its number. */
juce::String closedStandardDescriptor();

/** Why OUT must not be written, or empty. Refused: an existing entry that is not
    a regular file (folder, FIFO, device), a dangling symbolic link, a read-only
    file, and any path that reaches one of the read files (compared by real path
    and by device and inode, so symbolic links and hard links count). On success
    `target` is the file to replace: the one a symbolic link names. */
juce::String checkOutputFile (const juce::File& output, const juce::Array<ReadFile>& reads, juce::File& target);

/** Why the WAV data must not go to standard output, or empty: it is a terminal,
    or a redirection into one of the read files. */
juce::String checkStandardOutput (const juce::Array<ReadFile>& reads);

/** What the reader accepts, for messages. */
juce::String readableFormats();

/** A mono or stereo WAV file, read in blocks. */
class WavInput
{
public:
    WavInput();
    ~WavInput();

    /** Opens a file, or standard input for "-", walks its chunks and checks its
        header against the file before the framework's reader sees it; false with a
        message that says what is wrong. A chunk after the audio that runs past the
        end of the file is left out, with a warning. */
    bool open (const juce::String& path, juce::String& error);

    /** Reads frames [position, position + numSamples) into the block's channels
        from firstChannel on; frames past the end read as silence. */
    void read (juce::AudioBuffer<float>& block, int firstChannel, juce::int64 position, int numSamples);

    juce::String name;          // the path, or "standard input"
    int channels = 0;
    double sampleRate = 0.0;
    juce::int64 length = 0;     // frames the file holds
    juce::StringArray warnings; // e.g. a header that announces more than the file holds

private:
    std::unique_ptr<juce::TemporaryFile> standardInputCopy;
    std::unique_ptr<juce::AudioFormatReader> reader;
};

/** The output WAV (32-bit float), written into a temporary file that replaces the
    target only once it is complete; for standard output it is copied there at the end. */
class WavOutput
{
public:
    WavOutput();
    ~WavOutput();

    /** target: the checked file to replace, or juce::File() for standard output. */
    bool open (const juce::File& target, int channels, double sampleRate, juce::String& error);
    bool write (const float* const* channelData, int numSamples);

    /** Finishes the file and moves it into place (keeping an existing target's mode). */
    bool commit (const juce::Array<ReadFile>& reads, juce::String& error);

private:
    juce::File target;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::int64 framesWritten = 0;
    int numChannels = 0;
    bool failed = false;
};
} // namespace tolwisp::render
