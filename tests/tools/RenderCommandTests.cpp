// The built tolwisp-render run as a user runs it, on real files in a private
// temporary folder with its own home.

#include "FactoryPresets.h"
#include "TolWispConstants.h"
#include "XmlFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using tolwisp::factoryPresets;

namespace
{
juce::String quoted (const juce::String& text)
{
    return "'" + text.replace ("'", "'\\''") + "'";
}

struct ToolRun
{
    int exitCode = -1;
    juce::String text;   // standard output and standard error
};

/** A folder with a home of its own, removed afterwards. */
class RenderCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("tolwisp-render-test-" + juce::String ((int) ::getpid()), "", false);
        ASSERT_TRUE (folder.createDirectory());
        home = folder.getChildFile ("home");
        temporary = folder.getChildFile ("tmp");
        home.createDirectory();
        temporary.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        setenv ("TMPDIR", temporary.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        ::system (("chmod -R u+w " + quoted (folder.getFullPathName())).toRawUTF8());
        folder.deleteRecursively (false);
    }

    /** Runs the tool in the folder through the shell, with its address space
        limited to 400 MB so that a render that holds a claimed length in memory fails. */
    ToolRun render (const juce::String& arguments, const juce::String& redirection = " 2>&1")
    {
        const auto command = "cd " + quoted (folder.getFullPathName()) + " && ulimit -v 400000 && "
                             + quoted (TOLWISP_RENDER_TOOL) + " --plugin " + quoted (TOLWISP_VST3_BUNDLE) + " "
                             + arguments + redirection;
        juce::ChildProcess child;
        ToolRun run;
        if (! child.start (juce::StringArray { "/bin/sh", "-c", command }))
            return run;

        run.text = child.readAllProcessOutput();
        if (child.waitForProcessToFinish (30000))
            run.exitCode = (int) child.getExitCode();
        else
            child.kill();
        return run;
    }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Every entry below the folder with its bytes (or its kind), to show nothing changed. */
    std::map<juce::String, juce::String> snapshot() const
    {
        std::map<juce::String, juce::String> entries;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto f = entry.getFile();
            struct stat info {};
            ::lstat (f.getFullPathName().toRawUTF8(), &info);
            juce::String content = juce::String::toHexString ((int) info.st_mode);
            if (S_ISREG (info.st_mode))
            {
                juce::MemoryBlock bytes;
                f.loadFileAsData (bytes);
                content << ":" << juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0);
            }
            else if (S_ISLNK (info.st_mode))
                content << ":" << f.getLinkedTarget().getFullPathName();
            const auto path = f.getRelativePathFrom (folder);
            if (! path.startsWith ("home") && ! path.startsWith ("tmp"))   // the plug-in's own settings may appear
                entries[path] = content;
        }
        return entries;
    }

    juce::File folder, home, temporary;
};

void put16 (juce::MemoryOutputStream& out, int v) { out.writeShort ((short) v); }
void put32 (juce::MemoryOutputStream& out, juce::int64 v) { out.writeInt ((int) (juce::uint32) v); }

/** The fields of a WAV header, honest or not. */
struct WavFields
{
    int format = 1;              // 1 PCM, 3 float
    int channels = 2;
    juce::int64 rate = 48000;
    int bits = 16;
    juce::int64 framesHeld = 4800;
    juce::int64 claimedDataBytes = -1;   // -1: what the frames take
};

/** A WAV file: a 1 kHz tone at -20 dBFS, or `impulseAt` one sample of 0.5. */
juce::MemoryBlock wavBytes (const WavFields& f, juce::int64 impulseAt = -1)
{
    juce::MemoryOutputStream out;
    const int bytesPerSample = juce::jmax (1, f.bits / 8);
    const juce::int64 dataBytes = f.framesHeld * f.channels * bytesPerSample;
    const juce::int64 claimed = f.claimedDataBytes >= 0 ? f.claimedDataBytes : dataBytes;

    out.write ("RIFF", 4);
    put32 (out, juce::jmin ((juce::int64) 0xffffffff, claimed + 36));
    out.write ("WAVEfmt ", 8);
    put32 (out, 16);
    put16 (out, f.format);
    put16 (out, f.channels);
    put32 (out, f.rate);
    put32 (out, f.rate * f.channels * bytesPerSample);
    put16 (out, f.channels * bytesPerSample);
    put16 (out, f.bits);
    out.write ("data", 4);
    put32 (out, claimed);

    for (juce::int64 i = 0; i < f.framesHeld; ++i)
    {
        const double x = impulseAt >= 0 ? (i == impulseAt ? 0.5 : 0.0)
                                        : 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) i / (double) f.rate);
        for (int ch = 0; ch < f.channels; ++ch)
        {
            if (f.format == 3 && f.bits == 64)
                out.writeDouble (x);
            else if (f.format == 3)
                out.writeFloat ((float) x);
            else if (bytesPerSample == 2)
                put16 (out, (int) std::lround (x * 32767.0));
            else
                out.writeRepeatedByte (0, (size_t) bytesPerSample);
        }
    }
    return out.getMemoryBlock();
}

void write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

/** The samples of a WAV file the tool wrote, read by the framework. */
juce::AudioBuffer<float> readWav (const juce::File& file, double* rate = nullptr)
{
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    if (rate != nullptr)
        *rate = reader->sampleRate;
    return buffer;
}
/** The value text that --info shows for a parameter, followed by its range. */
juce::String shownValue (const juce::String& info, const juce::String& name)
{
    return info.fromFirstOccurrenceOf ("\n  " + name + " (", false, false)
        .upToFirstOccurrenceOf ("\n", false, false)
        .fromFirstOccurrenceOf (")", false, false)
        .trimStart();
}
} // namespace

//==============================================================================
TEST_F (RenderCommand, RefusesEveryOutputThatWouldDestroyAFile)
{
    write (file ("real/in.wav"), wavBytes ({}));
    write (file ("key.wav"), wavBytes ({}));
    write (file ("mine.tvp"), juce::MemoryBlock (factoryPresets[0].text().toRawUTF8(), factoryPresets[0].text().getNumBytesAsUTF8()));
    write (file ("readonly.wav"), wavBytes ({}));
    file ("readonly.wav").setReadOnly (true);
    file ("real").createSymbolicLink (file ("linked"), true);
    file ("real/in.wav").createSymbolicLink (file ("link-to-input.wav"), true);
    file ("dangling.wav").getSiblingFile ("nothing-here.wav").createSymbolicLink (file ("dangling.wav"), true);
    file ("a-folder.wav").createDirectory();
    ASSERT_EQ (::mkfifo (file ("fifo.wav").getFullPathName().toRawUTF8(), 0644), 0);

    struct Case
    {
        const char* name;
        const char* arguments;
        const char* message;
        const char* redirection = " 2>&1";
    };
    const Case cases[] = {
        { "input through a symlinked folder", "real/in.wav linked/in.wav", "same file as the input" },
        { "a symlink to the input", "real/in.wav link-to-input.wav", "same file as the input" },
        { "the preset file", "--preset mine.tvp real/in.wav mine.tvp", "same file as the preset" },
        { "the side chain", "--sidechain key.wav real/in.wav key.wav", "same file as the side chain" },
        { "the side chain through a symlinked folder", "--sidechain real/in.wav key.wav linked/in.wav", "same file as the side chain" },
        { "a folder", "real/in.wav a-folder.wav", "is a folder, not a regular file" },
        { "a FIFO", "real/in.wav fifo.wav", "is a FIFO" },
        { "a read-only file", "real/in.wav readonly.wav", "is read-only" },
        { "a dangling symlink", "real/in.wav dangling.wav", "symbolic link to nothing" },
        { "a device", "real/in.wav /dev/null", "is a character device" },
        { "standard output into the input", "real/in.wav -", "standard output goes to the input", " 2>&1 >> real/in.wav" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = snapshot();
        const auto run = render (c.arguments, c.redirection);
        EXPECT_EQ (run.exitCode, 4) << run.text;
        EXPECT_TRUE (run.text.contains (c.message)) << run.text;
        EXPECT_TRUE (snapshot() == before) << "a file changed";
        EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST_F (RenderCommand, ReplacesAWritableOutputKeepingItsModeAndFollowsASymlinkedOutput)
{
    write (file ("in.wav"), wavBytes ({}));
    write (file ("out.wav"), juce::MemoryBlock (16));
    ::chmod (file ("out.wav").getFullPathName().toRawUTF8(), 0640);
    file ("out.wav").createSymbolicLink (file ("link.wav"), true);

    for (const char* output : { "out.wav", "link.wav" })
    {
        SCOPED_TRACE (output);
        const auto run = render (juce::String ("in.wav ") + output);
        ASSERT_EQ (run.exitCode, 0) << run.text;
        struct stat info {};
        ::stat (file ("out.wav").getFullPathName().toRawUTF8(), &info);
        EXPECT_EQ (info.st_mode & 07777, 0640u);
        EXPECT_TRUE (file ("link.wav").isSymbolicLink());
        EXPECT_EQ (readWav (file ("out.wav")).getNumSamples(), 4800);
    }

    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 3);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "a temporary file was left";
}

TEST_F (RenderCommand, StandardInputAndOutputCarryTheWav)
{
    write (file ("in.wav"), wavBytes ({}));
    const auto run = render ("- - < in.wav > piped.wav", " 2> summary.txt; code=$?; cat summary.txt; exit $code");
    ASSERT_EQ (run.exitCode, 0) << run.text;
    EXPECT_TRUE (run.text.contains ("input:     standard input")) << run.text;
    EXPECT_TRUE (run.text.contains ("wrote:     standard output")) << run.text;
    EXPECT_EQ (readWav (file ("piped.wav")).getNumSamples(), 4800);
    EXPECT_FALSE (file ("-").exists());
    EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (RenderCommand, BadWavInputsGiveAClearErrorOrAreReadAsTheFileHolds)
{
    struct Case
    {
        const char* name;
        WavFields fields;
        bool throughPipe;
        int exitCode;
        const char* message;
        int framesOut;   // for a render that succeeds
    };
    const Case cases[] = {
        { "truncated", { 1, 2, 48000, 16, 2400, 4800 * 4 }, false, 0, "announces 4800 frames but the file holds 2400", 2400 },
        { "lying data size", { 1, 2, 48000, 16, 4800, 0x40000000 }, false, 0, "but the file holds 4800", 4800 },
        { "0x7ffff000 from a pipe", { 1, 2, 48000, 16, 4800, 0x7ffff000 }, true, 0, "but the file holds 4800", 4800 },
        { "1 Hz", { 1, 2, 1, 16, 100, -1 }, false, 3, "sample rate of 1 Hz", 0 },
        { "7-bit", { 1, 2, 48000, 7, 100, -1 }, false, 3, "7-bit samples", 0 },
        { "1000 channels", { 1, 1000, 48000, 16, 10, -1 }, false, 3, "1000 channels; the plug-in processes mono or stereo", 0 },
        { "6 channels", { 1, 6, 48000, 16, 100, -1 }, false, 3, "6 channels; the plug-in processes mono or stereo", 0 },
        { "64-bit float", { 3, 2, 48000, 64, 100, -1 }, false, 3, "64-bit floating-point samples, which is not read", 0 },
        { "empty data chunk", { 1, 2, 48000, 16, 0, -1 }, false, 3, "holds no audio frames", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        write (file ("in.wav"), wavBytes (c.fields));
        file ("out.wav").deleteFile();
        const auto run = render (c.throughPipe ? "- out.wav < in.wav" : "in.wav out.wav");

        EXPECT_EQ (run.exitCode, c.exitCode) << run.text;
        EXPECT_TRUE (run.text.contains (c.message)) << run.text;
        if (c.exitCode == 0)
            EXPECT_EQ (readWav (file ("out.wav")).getNumSamples(), c.framesOut);
        else
        {
            EXPECT_TRUE (run.text.contains ("this tool reads uncompressed WAV files") || run.text.contains ("no audio"))
                << run.text;
            EXPECT_FALSE (file ("out.wav").exists());
        }
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), c.exitCode == 0 ? 2 : 1)
            << "a temporary file was left";
        EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST_F (RenderCommand, OtherAudioFormatsAreNamedInTheError)
{
    const std::pair<const char*, const char*> cases[] = {
        { "fLaC", "is a FLAC file" },
        { "FORM\x01\x02\x03\x04" "AIFF", "is an AIFF file" },
        { "OggS", "is an Ogg file" },
        { "hello, world", "is not a WAV file" },
    };

    for (const auto& [head, message] : cases)
    {
        SCOPED_TRACE (message);
        juce::MemoryBlock bytes (256, true);
        bytes.copyFrom (head, 0, std::strlen (head));
        write (file ("in.wav"), bytes);
        const auto run = render ("in.wav out.wav");
        EXPECT_EQ (run.exitCode, 3) << run.text;
        EXPECT_TRUE (run.text.contains (message)) << run.text;
        EXPECT_FALSE (file ("out.wav").exists());
    }
}

TEST_F (RenderCommand, MoreThanTwoSideChainChannelsAreRefused)
{
    write (file ("in.wav"), wavBytes ({}));
    write (file ("key.wav"), wavBytes ({ 1, 4, 48000, 16, 4800, -1 }));
    const auto run = render ("--sidechain key.wav in.wav out.wav");
    EXPECT_EQ (run.exitCode, 3) << run.text;
    EXPECT_TRUE (run.text.contains ("key.wav: 4 channels")) << run.text;
    EXPECT_FALSE (file ("out.wav").exists());
}

TEST_F (RenderCommand, AnImpulseThroughEveryLookAheadPresetKeepsItsPosition)
{
    constexpr int impulseAt = 10000;
    write (file ("impulse.wav"), wavBytes ({ 3, 2, 48000, 32, 24000, -1 }, impulseAt));
    int presets = 0;

    for (const auto& preset : factoryPresets)
    {
        const auto document = tolwisp::parseDocument (preset.text());
        ASSERT_NE (document, nullptr);
        if (! document->getBoolAttribute (tolwisp::AHE_ON_OFF_ID))
            continue;

        const auto name = juce::String (preset.subFolder).replaceCharacter ('\\', '/') + "/" + preset.name;
        SCOPED_TRACE (name);
        ++presets;
        const auto run = render ("--preset " + quoted (name) + " impulse.wav out.wav");
        ASSERT_EQ (run.exitCode, 0) << run.text;
        EXPECT_TRUE (run.text.contains ("latency:   1920 samples (40.0 ms)")) << run.text;

        const auto out = readWav (file ("out.wav"));
        ASSERT_EQ (out.getNumSamples(), 24000);
        for (int ch = 0; ch < 2; ++ch)
        {
            int loudest = 0;
            for (int i = 1; i < out.getNumSamples(); ++i)
                if (std::abs (out.getSample (ch, i)) > std::abs (out.getSample (ch, loudest)))
                    loudest = i;
            EXPECT_EQ (loudest, impulseAt) << "channel " << ch;
        }
    }

    EXPECT_EQ (presets, 5);
}

TEST_F (RenderCommand, GainReductionIsMeasuredAfterTheStartUpFadeIn)
{
    write (file ("quiet.wav"), wavBytes ({ 1, 2, 48000, 16, 96000, -1 }));   // -20 dBFS, below the threshold

    for (const char* block : { "512", "65536" })
    {
        SCOPED_TRACE (block);
        const auto run = render (juce::String ("--block ") + block + " --set Threshold=-6 --set Knee=0 quiet.wav out.wav");
        ASSERT_EQ (run.exitCode, 0) << run.text;
        EXPECT_TRUE (run.text.contains ("deepest gain reduction: 0.0 dB") || run.text.contains ("deepest gain reduction: -0.0 dB"))
            << run.text;
        EXPECT_FALSE (run.text.contains ("[#")) << "progress drawn on a pipe";
    }
}

TEST_F (RenderCommand, EveryParameterAcceptsItsRangeEndsInEditorUnitsAndRaw)
{
    struct Row
    {
        const char* name;
        const char* typedStart;
        const char* typedEnd;
        const char* rawStart;
        const char* rawEnd;
        const char* shownStart;
        const char* shownEnd;
    };
    const Row rows[] = {
        { "Input", "-24 dB", "24", "@-24", "@24", "-24.0 dB", "24.0 dB" },
        { "Output", "-24", "24 dB", "@-24", "@24", "-24.0 dB", "24.0 dB" },
        { "Threshold", "-60", "0", "@-60", "@0", "-60.0 dB", "0.00 dB" },
        { "Ratio", "1", "-0.1", "@0", "@9.9", "1.00 : 1 dB", "-0.10 : 1 dB" },
        { "Knee", "0", "96", "@0", "@1.92", "0.0 dB", "96.0 dB" },
        { "Attack", "0", "0.25s", "@0", "@250", "0.000 ms", "250 ms" },
        { "Release", "0 ms", "2500", "@0", "@2500", "0.000 ms", "2500 ms" },
        { "Lock time", "0", "50", "@0", "@50", "0.0 ms", "50.0 ms" },
        { "Diode", "0", "1", "@-1", "@-0.4", "0.00", "1.00" },
        { "SC filter freq.", "off", "20 kHz", "@15", "@20000", "OFF", "20 kHz" },
        { "Feedback compression", "off", "on", "@0", "@1", "off", "on" },
        { "Dry/Wet", "0", "100%", "@0", "@100", "0.0 %", "100.0 %" },
        { "Master", "-24", "24", "@-24", "@24", "-24.00", "24.00" },
        { "On/Off", "off", "on", "@0", "@1", "off", "on" },
    };

    for (int column = 0; column < 4; ++column)
    {
        juce::String arguments = "--info";
        for (const auto& row : rows)
        {
            const char* values[] = { row.typedStart, row.typedEnd, row.rawStart, row.rawEnd };
            arguments << " --set " << quoted (juce::String (row.name) + "=" + values[column]);
        }

        const auto run = render (arguments);
        ASSERT_EQ (run.exitCode, 0) << arguments << "\n" << run.text;
        for (const auto& row : rows)
        {
            const auto shown = juce::String (column % 2 == 0 ? row.shownStart : row.shownEnd);
            const auto line = shownValue (run.text, row.name);
            EXPECT_TRUE (line.startsWith (shown)) << row.name << " set to column " << column << ": " << line;
        }
    }
}

TEST_F (RenderCommand, SettingsInEditorUnitsAndTheirRefusals)
{
    struct Case
    {
        const char* setting;
        const char* parameter;   // whose --info value is checked; null for a refusal
        const char* shown;       // the value text, or the message of the refusal
    };
    const Case cases[] = {
        { "Ratio=4", "Ratio", "4.00 : 1 dB" },
        { "Ratio=4:1", "Ratio", "4.00 : 1 dB" },
        { "Ratio=inf", "Ratio", "\xe2\x88\x9e : 1 dB" },
        { "ratio=\xe2\x88\x9e : 1 dB", "Ratio", "\xe2\x88\x9e : 1 dB" },
        { "Ratio=@4.2144203", "Ratio", "4.00 : 1 dB" },
        { "Lock time=10", "Lock time", "10.0 ms" },
        { "THRESHOLD_ID=12", "Threshold", "-12.0 dB" },
        { "Knee=97", nullptr, "outside the range, from 0.0 dB to 96.0 dB" },
        { "Knee=@1.93", nullptr, "outside the range" },
        { "Threshold=loud", nullptr, "bad value for Threshold (THRESHOLD_ID): \"loud\"" },
        { "Ratio=@", nullptr, "after @ comes a number" },
        { "Feedback compression=maybe", nullptr, "use on or off" },
        { "Loudness=3", nullptr, "unknown parameter \"Loudness\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        const auto run = render ("--info --set " + quoted (juce::CharPointer_UTF8 (c.setting)));
        const auto expected = juce::String (juce::CharPointer_UTF8 (c.shown));
        if (c.parameter != nullptr)
        {
            EXPECT_EQ (run.exitCode, 0) << run.text;
            EXPECT_TRUE (shownValue (run.text, c.parameter).startsWith (expected)) << run.text;
        }
        else
        {
            EXPECT_EQ (run.exitCode, 2) << run.text;
            EXPECT_TRUE (run.text.contains (expected)) << run.text;
        }
    }
}

TEST_F (RenderCommand, HostilePresetFilesGiveAnErrorNotACrashOrAHang)
{
    juce::String deep;
    for (int i = 0; i < 50000; ++i)
        deep << "<a>";
    file ("deep.tvp").replaceWithText (deep);
    ASSERT_EQ (::mkfifo (file ("fifo.tvp").getFullPathName().toRawUTF8(), 0644), 0);
    file ("other.tvp").replaceWithText ("<Other PlugNameAtt=\"tolWispQor\"/>");
    file ("folder.tvp").createDirectory();

    const std::pair<const char*, const char*> cases[] = {
        { "deep.tvp", "nest deeper than 64 levels" },
        { "fifo.tvp", "it is not a regular file" },
        { "other.tvp", "is not a tolWisp_Qor preset (a preset is a <SavedParams> element with PlugNameAtt=\"tolWispQor\"; this file has <Other>)" },
        { "folder.tvp", "it is a folder" },
        { "missing.tvp", "there is no such file" },
    };

    for (const auto& [preset, message] : cases)
    {
        SCOPED_TRACE (preset);
        const auto run = render (juce::String ("--preset ") + preset + " out.wav");
        EXPECT_EQ (run.exitCode, 2) << run.text;
        EXPECT_TRUE (run.text.contains (message)) << run.text;
        EXPECT_FALSE (file ("out.wav").exists());
    }
}

TEST_F (RenderCommand, PresetsByNameComeFromTheUsersFolderFirst)
{
    // The plug-in installs the factory presets into the user's folder when it first loads; edit one.
    ASSERT_EQ (render ("--info").exitCode, 0);
    const auto edited = home.getChildFile (".config/Tolvark/Presets/tolWisp_Qor/Vocal/Clean press.tvp");
    ASSERT_TRUE (edited.existsAsFile());
    auto document = tolwisp::parseDocumentFile (edited);
    ASSERT_NE (document, nullptr);
    document->getChildByAttribute ("id", tolwisp::THRESHOLD_ID)->setAttribute ("value", -42.0);
    ASSERT_TRUE (tolwisp::writeDocumentFile (*document, edited));
    document->setAttribute (tolwisp::SIDECHAIN_SET_ID, 1);
    ASSERT_TRUE (tolwisp::writeDocumentFile (*document, edited.getSiblingFile ("Keyed.tvp")));

    const auto list = render ("--list-presets");
    EXPECT_TRUE (list.text.contains ("\n  Vocal/Keyed\n")) << list.text;

    const auto info = render ("--info --preset 'vocal/clean press'");
    ASSERT_EQ (info.exitCode, 0) << info.text;
    EXPECT_TRUE (shownValue (info.text, "Threshold").startsWith ("-42.0 dB")) << info.text;

    const auto keyed = render ("--preset Vocal/Keyed out.wav");
    ASSERT_EQ (keyed.exitCode, 0) << keyed.text;
    EXPECT_TRUE (keyed.text.contains ("user preset " + edited.getSiblingFile ("Keyed.tvp").getFullPathName())) << keyed.text;
    EXPECT_TRUE (keyed.text.contains ("no --sidechain KEY.wav was given")) << keyed.text;
}

TEST_F (RenderCommand, TheOutputHeaderDescribesFloatDataCompletely)
{
    // Float data needs the format chunk's extension size and a fact chunk; strict readers warn without them.
    write (file ("in.wav"), wavBytes ({ 1, 1, 44100, 16, 4410, -1 }));
    ASSERT_EQ (render ("in.wav out.wav").exitCode, 0);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file ("out.wav").loadFileAsData (bytes));
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    ASSERT_GT (bytes.getSize(), 64u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (b + 12), 4), "fmt ");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 16), 18u);
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + 20), 3);        // IEEE float
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + 22), 1);        // channels
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 24), 44100u);
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + 36), 0);        // no further extension
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (b + 38), 4), "fact");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 46), 4410u);      // frames
    double rate = 0.0;
    EXPECT_EQ (readWav (file ("out.wav"), &rate).getNumSamples(), 4410);
    EXPECT_EQ (rate, 44100.0);
}

TEST_F (RenderCommand, APresetValueThePluginDoesNotTakeIsReported)
{
    auto document = tolwisp::parseDocument (factoryPresets[0].text());
    ASSERT_NE (document, nullptr);
    document->getChildByAttribute ("id", tolwisp::THRESHOLD_ID)->setAttribute ("value", "nan");
    ASSERT_TRUE (tolwisp::writeDocumentFile (*document, file ("odd.tvp")));

    const auto run = render ("--info --preset odd.tvp");
    EXPECT_EQ (run.exitCode, 0) << run.text;
    EXPECT_TRUE (run.text.contains ("did not take these values of the state it was given: THRESHOLD_ID (preset nan"))
        << run.text;
}
