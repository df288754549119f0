// The built tolwisp-render run as a user runs it, on real files in a private
// temporary folder with its own home.

#include "FactoryPresets.h"
#include "PresetTree.h"
#include "TolWispConstants.h"
#include "XmlFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using tolwisp::factoryPresets;

namespace
{
// A single quote cannot be escaped inside single quotes, so the text is closed, an escaped quote
// is put in and the text is opened again: it's becomes 'it'\''s'. Callers quote whatever may hold
// spaces or quotes before it goes into a shell command.
juce::String quoted (const juce::String& text)
{
    return "'" + text.replace ("'", "'\\''") + "'";
}

struct ToolRun
{
    // Stays -1 when the shell could not be started or did not end in time, so such a run cannot
    // pass for one of the exit codes the tests expect.
    int exitCode = -1;
    juce::String text;   // standard output and standard error
};

/** A folder with a home of its own, removed afterwards. */
class RenderCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart, and a name that is
        // already taken gets a number added.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("tolwisp-render-test-" + juce::String ((int) ::getpid()), "", false);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE (folder.createDirectory());
        home = folder.getChildFile ("home");
        temporary = folder.getChildFile ("tmp");
        home.createDirectory();
        temporary.createDirectory();
        // Set in the test process itself, because the shell and the tool started by render()
        // inherit its environment. Home and configuration folder both point into the private
        // folder, so the user's own presets are neither read nor changed.
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        // With a temporary folder of its own, a test can count what a run left behind there; it
        // has to be empty after the runs that check it.
        setenv ("TMPDIR", temporary.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        ::system (("chmod -R u+w " + quoted (folder.getFullPathName())).toRawUTF8());
        // False means that symbolic links are removed and not followed. One test makes a link to
        // its own folder, where following it would go round in circles.
        folder.deleteRecursively (false);
    }

    /** Runs the tool in the folder through the shell, stopped after a minute, with
        its memory limited to 400 MB so that a render that allocates what a header
        claims fails. AddressSanitizer reserves more address space than that
        limit allows; under it the limit is on each allocation instead. */
    ToolRun render (const juce::String& arguments, const juce::String& redirection = " 2>&1")
    {
       #if defined (__SANITIZE_ADDRESS__)
        // The option is added behind those already set, so they stay in force, and a sanitizer
        // build still fails on a single allocation above the limit.
        const juce::String limit = "export ASAN_OPTIONS=\"$ASAN_OPTIONS:max_allocation_size_mb=400\" && ";
       #else
        // The shell counts this limit in units of 1024 bytes, so 400000 is about 410 MB. It holds
        // for the tool too, because the shell hands it on to what it starts.
        const juce::String limit = "ulimit -v 400000 && ";
       #endif
        // The arguments go to the shell as they are, so a test can put its own redirections and
        // quotes in them. The cd comes first and makes relative names in a test mean files in the
        // private folder. After 60 seconds timeout asks the tool to end, and 5 seconds later it
        // kills it, so a hang shows as a wrong exit code and does not stop the test program.
        const auto command = "cd " + quoted (folder.getFullPathName()) + " && " + limit + "timeout -k 5 60 "
                             + quoted (TOLWISP_RENDER_TOOL) + " --plugin " + quoted (TOLWISP_VST3_BUNDLE) + " "
                             + arguments + redirection;
        juce::ChildProcess child;
        ToolRun run;
        // Handing over an array keeps the whole command as one argument of the shell; as one
        // string it would be split at its spaces first.
        if (! child.start (juce::StringArray { "/bin/sh", "-c", command }))
            return run;

        // The output is read to its end before the wait. A tool that fills the pipe would
        // otherwise stand still until somebody reads, while the test waits for it to end.
        run.text = child.readAllProcessOutput();
        if (child.waitForProcessToFinish (30000))
            run.exitCode = (int) child.getExitCode();
        else
            child.kill();
        return run;
    }

    // Only builds a path, which may contain sub-folders such as "real/in.wav"; nothing is created.
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Every entry below the folder with its bytes (or its kind), to show nothing changed. */
    std::map<juce::String, juce::String> snapshot() const
    {
        // Keyed by path, so two snapshots compare equal only when the same entries exist with the
        // same content. An added or a missing file shows as well as a changed one.
        std::map<juce::String, juce::String> entries;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto f = entry.getFile();
            // Zeroed first, so an entry that lstat cannot read gets mode 0. lstat describes a link
            // itself and not its target, which lets a link that was replaced by a file be seen.
            struct stat info {};
            ::lstat (f.getFullPathName().toRawUTF8(), &info);
            // The mode holds the kind of entry and its permission bits, so a changed permission
            // counts as a change even when the bytes are the same.
            juce::String content = juce::String::toHexString ((int) info.st_mode);
            // Only regular files are opened. Reading a FIFO that nobody writes to would block the
            // test for ever; for it the mode alone is compared.
            if (S_ISREG (info.st_mode))
            {
                juce::MemoryBlock bytes;
                f.loadFileAsData (bytes);
                content << ":" << juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0);
            }
            else if (S_ISLNK (info.st_mode))
                content << ":" << f.getLinkedTarget().getFullPathName();
            const auto path = f.getRelativePathFrom (folder);
            // The test is on the beginning of the path, so a file of a test named "home..." or
            // "tmp..." would be left out too. Files that a snapshot is to watch need other names.
            if (! path.startsWith ("home") && ! path.startsWith ("tmp"))   // the plug-in's own settings may appear
                entries[path] = content;
        }
        return entries;
    }

    // The private folder and the two folders in it that SetUp hands to the tool as its home and
    // its temporary folder.
    juce::File folder, home, temporary;
};

// Little-endian, as WAV wants it. Only the low 16 bits are kept, so a larger value wraps.
void put16 (juce::MemoryOutputStream& out, int v) { out.writeShort ((short) v); }
// Takes 64 bits so that sizes up to 0xffffffff can be passed without becoming negative on the way;
// the low 32 bits are written, little-endian.
void put32 (juce::MemoryOutputStream& out, juce::int64 v) { out.writeInt ((int) (juce::uint32) v); }

/** A chunk: its type, the size it claims and the bytes that follow, padded to an even length. */
juce::MemoryBlock chunk (const char* type, juce::int64 claimed, const juce::MemoryBlock& body = {})
{
    // The claimed size is written as given and is not compared with the body. That is what lets a
    // test build a chunk that promises more than it holds.
    juce::MemoryOutputStream out;
    out.write (type, 4);
    put32 (out, claimed);
    out << body;
    // The padding byte is not part of the claimed size. A body of 1 byte takes 2 in the file, and
    // the next chunk starts at an even offset.
    if ((body.getSize() & 1) != 0)
        out.writeByte (0);
    return out.getMemoryBlock();
}

// The honest form: the claim is the size of the body. A number as the second argument selects the
// other overload instead.
juce::MemoryBlock chunk (const char* type, const juce::MemoryBlock& body) { return chunk (type, (juce::int64) body.getSize(), body); }

/** A WAVE file of chunks; its RIFF size is what they take unless given. */
juce::MemoryBlock waveFile (const std::vector<juce::MemoryBlock>& chunks, juce::int64 riffSize = -1, const char* form = "RIFF")
{
    // The chunks are gathered first because the size that stands before them depends on their
    // total.
    juce::MemoryOutputStream body;
    for (const auto& c : chunks)
        body << c;
    juce::MemoryOutputStream out;
    out.write (form, 4);
    // The 4 added bytes are the word WAVE, which the RIFF size includes, while the first 8 bytes
    // of the file are not counted. A format chunk of 24 bytes and a data chunk of 8 + 19200 give
    // 19236.
    put32 (out, riffSize >= 0 ? riffSize : (juce::int64) body.getDataSize() + 4);
    out.write ("WAVE", 4);
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

/** The fields of a WAV header, honest or not. */
struct WavFields
{
    // The tests fill these fields by position, so their order must not change: { 1, 2, 48000, 16,
    // 2400, 19200 } is 16-bit stereo PCM at 48 kHz with 2400 frames that claims the bytes of 4800.
    // Empty braces give a valid file of 4800 frames.
    int format = 1;              // 1 PCM, 3 float
    int channels = 2;
    juce::int64 rate = 48000;
    int bits = 16;
    // The frames really written to the file, whatever the header claims.
    juce::int64 framesHeld = 4800;
    juce::int64 claimedDataBytes = -1;   // -1: what the frames take
};

juce::MemoryBlock formatChunk (const WavFields& f)
{
    // 7 bits divided by 8 is 0 in whole numbers; the lower limit of 1 keeps the frame size in the
    // header from being 0, so the odd width is the only thing wrong with such a file.
    const int bytesPerSample = juce::jmax (1, f.bits / 8);
    juce::MemoryOutputStream out;
    put16 (out, f.format);
    put16 (out, f.channels);
    put32 (out, f.rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 48 kHz gives 192000 and 4. The
    // 64-bit rate makes the product a 64-bit one.
    put32 (out, f.rate * f.channels * bytesPerSample);
    put16 (out, f.channels * bytesPerSample);
    put16 (out, f.bits);
    return chunk ("fmt ", out.getMemoryBlock());
}

using Signal = std::function<double (juce::int64 frame, double rate)>;

/** A 1 kHz tone at -20 dBFS. */
double tone (juce::int64 frame, double rate) { return 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) frame / rate); }

/** The samples of a signal in the fields' format (16-bit or float; other widths hold zeros). */
juce::MemoryBlock samples (const WavFields& f, const Signal& signal)
{
    // The same rule as in formatChunk(), so the bytes held agree with the frame size the header
    // states.
    const int bytesPerSample = juce::jmax (1, f.bits / 8);
    juce::MemoryOutputStream out;
    for (juce::int64 i = 0; i < f.framesHeld; ++i)
    {
        // Called once per frame, so all channels carry the same value.
        const double x = signal (i, (double) f.rate);
        for (int ch = 0; ch < f.channels; ++ch)
        {
            // The format is checked together with the width, so 16-bit float does not fall into
            // the PCM branch but gets zeros of the right size. In the 16-bit branch 0.1 becomes
            // 3277; a signal for it must stay within -1 to 1, as larger values would wrap.
            if (f.format == 3 && f.bits == 64)
                out.writeDouble (x);
            else if (f.format == 3 && f.bits == 32)
                out.writeFloat ((float) x);
            else if (f.format == 1 && bytesPerSample == 2)
                put16 (out, (int) std::lround (x * 32767.0));
            else
                out.writeRepeatedByte (0, (size_t) bytesPerSample);
        }
    }
    return out.getMemoryBlock();
}

/** A WAV file of a signal (a tone unless given). */
juce::MemoryBlock wavBytes (const WavFields& f, const Signal& signal = tone)
{
    const auto data = samples (f, signal);
    // Only the claim can be untrue; the samples are written as they are. A claim of 0 counts as a
    // claim, because only negative values mean the real size.
    const juce::int64 claimed = f.claimedDataBytes >= 0 ? f.claimedDataBytes : (juce::int64) data.getSize();
    // 36 is what precedes the samples without the first 8 bytes: 4 for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header. The cap keeps a huge claim from wrapping to a small
    // RIFF size.
    return waveFile ({ formatChunk (f), chunk ("data", claimed, data) }, juce::jmin ((juce::int64) 0xffffffff, claimed + 36));
}

// Returns nothing because the fatal assertion in it needs that. A failure ends only this helper:
// the test is marked as failed but goes on.
void write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // Lets a test write into a sub-folder such as "real/" without creating it first.
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

/** The samples of a WAV file the tool wrote, read by the framework. */
juce::AudioBuffer<float> readWav (const juce::File& file, double* rate = nullptr)
{
    // The reader takes over the stream, and true has the stream deleted when the content is not a
    // WAV. The caller then gets an empty buffer, so a check for 4800 samples fails with 0.
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    if (rate != nullptr)
        *rate = reader->sampleRate;
    return buffer;
}
/** The number after `label` in a summary ("deepest gain reduction: -3.1 dB"); NaN when absent. */
double summaryNumber (const juce::String& text, const juce::String& label)
{
    // NaN compares false with everything, so both an equality and a range check fail when the
    // summary has no such line. A 0 would pass where no gain reduction is expected.
    if (! text.contains (label))
        return std::numeric_limits<double>::quiet_NaN();
    // The number is read up to the first character that cannot belong to it, so the unit behind it
    // does no harm. Only the first occurrence of the label counts.
    return text.fromFirstOccurrenceOf (label, false, false).trimStart().getDoubleValue();
}

/** The value text that --info shows for a parameter, followed by its range. */
juce::String shownValue (const juce::String& info, const juce::String& name)
{
    // The line break, the two spaces and the bracket tie the name to a whole entry, so a name
    // inside a longer one does not match. The text up to the closing bracket is dropped. A missing
    // parameter gives an empty string, which starts with none of the expected values.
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
    // The length is given in bytes without the terminating zero, so the file holds just the
    // preset's text.
    write (file ("mine.tvp"), juce::MemoryBlock (factoryPresets[0].text().toRawUTF8(), factoryPresets[0].text().getNumBytesAsUTF8()));
    write (file ("readonly.wav"), wavBytes ({}));
    // TearDown gives the write permission back before it removes the folder.
    file ("readonly.wav").setReadOnly (true);
    // The object is the target and the argument is the link to create. The input can now be
    // reached under two paths whose texts differ, so comparing names would not reveal that they
    // are one file.
    file ("real").createSymbolicLink (file ("linked"), true);
    file ("real/in.wav").createSymbolicLink (file ("link-to-input.wav"), true);
    // The target does not exist, so writing through the link would create a file the user did not
    // name.
    file ("dangling.wav").getSiblingFile ("nothing-here.wav").createSymbolicLink (file ("dangling.wav"), true);
    file ("a-folder.wav").createDirectory();
    // Nobody reads from this FIFO, so a tool that opened it for writing would wait until the time
    // limit; it has to look at the kind of file first.
    ASSERT_EQ (::mkfifo (file ("fifo.wav").getFullPathName().toRawUTF8(), 0644), 0);

    struct Case
    {
        const char* name;
        const char* arguments;
        const char* message;
        // Put behind the arguments. The default sends the error messages into the pipe that
        // render() reads.
        const char* redirection = " 2>&1";
        int exitCode = 4;
    };
    // The order in " 2>&1 >> real/in.wav" matters: the error output is tied to the pipe first, and
    // only then does standard output go to the file. The file is appended to, because a single >
    // would have the shell empty the input before the tool could refuse.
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
        { "standard input as the output", "- real/in.wav < real/in.wav", "same file as the input (standard input)" },
        { "standard output into standard input", "- - < real/in.wav", "standard output goes to the input (standard input)",
          " 2>&1 >> real/in.wav" },
        { "one name, of an existing file", "real/in.wav", "real/in.wav exists; one file name is where the generated demo signal goes",
          " 2>&1", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All cases work on the same files, so the state is taken again before each one; a case
        // that changes something is reported once and not for those after it.
        const auto before = snapshot();
        const auto run = render (c.arguments, c.redirection);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.text;
        EXPECT_TRUE (run.text.contains (c.message)) << run.text;
        EXPECT_TRUE (snapshot() == before) << "a file changed";
        EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST_F (RenderCommand, AClosedStandardDescriptorIsRefusedBeforeAnythingOpensAFile)
{
    write (file ("in.wav"), wavBytes ({}));
    // A closed standard output once took the socket the framework opened, and the WAV went into it.
    const std::pair<const char*, const char*> cases[] = {
        { "in.wav - 2>&1 >&-", "standard output is closed" },
        { "in.wav out.wav 2>&1 <&-", "standard input is closed" },
        { "in.wav out.wav 2>&-", "standard error is closed" },
    };

    for (const auto& [arguments, message] : cases)
    {
        SCOPED_TRACE (arguments);
        const auto before = snapshot();
        // No redirection is added, because a further 2>&1 at the end would open the closed error
        // output again or copy a closed descriptor.
        const auto run = render (arguments, {});
        EXPECT_EQ (run.exitCode, 2) << run.text;
        EXPECT_TRUE (run.text.contains (message)) << run.text;
        EXPECT_TRUE (snapshot() == before) << "a file changed";
        // A first load of the plug-in installs presets in this folder, so an empty home shows that
        // the refusal came before it.
        EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "the plug-in was loaded";
    }
}

TEST_F (RenderCommand, ReplacesAWritableOutputKeepingItsModeAndFollowsASymlinkedOutput)
{
    write (file ("in.wav"), wavBytes ({}));
    // 16 bytes that are not a WAV file, so a readable result of 4800 frames can only come from the
    // tool.
    write (file ("out.wav"), juce::MemoryBlock (16));
    ::chmod (file ("out.wav").getFullPathName().toRawUTF8(), 0640);
    file ("out.wav").createSymbolicLink (file ("link.wav"), true);

    // Both rounds look at out.wav: the second reaches it through the link, which has to remain a
    // link and must not be replaced by a file of its own.
    for (const char* output : { "out.wav", "link.wav" })
    {
        SCOPED_TRACE (output);
        const auto run = render (juce::String ("in.wav ") + output);
        ASSERT_EQ (run.exitCode, 0) << run.text;
        struct stat info {};
        ::stat (file ("out.wav").getFullPathName().toRawUTF8(), &info);
        // The mask drops the bits for the kind of file. 0640 was chosen by the test and is not
        // what a new file gets under a common umask of 022, which would be 0644.
        EXPECT_EQ (info.st_mode & 07777, 0640u);
        EXPECT_TRUE (file ("link.wav").isSymbolicLink());
        EXPECT_EQ (readWav (file ("out.wav")).getNumSamples(), 4800);
    }

    // Counts in.wav, out.wav and link.wav; the home and temporary folders are not files. Hidden
    // files are left out here and counted in the next check, since a leftover might have a name
    // with a leading dot.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 3);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "a temporary file was left";
}

TEST_F (RenderCommand, StandardInputAndOutputCarryTheWav)
{
    write (file ("in.wav"), wavBytes ({}));
    // Standard output is the WAV itself, so the summary goes to a file that is printed afterwards.
    // The exit code is kept first; otherwise the shell would return that of cat.
    const auto run = render ("- - < in.wav > piped.wav", " 2> summary.txt; code=$?; cat summary.txt; exit $code");
    ASSERT_EQ (run.exitCode, 0) << run.text;
    EXPECT_TRUE (run.text.contains ("input:     standard input")) << run.text;
    EXPECT_TRUE (run.text.contains ("wrote:     standard output")) << run.text;
    EXPECT_EQ (readWav (file ("piped.wav")).getNumSamples(), 4800);
    // A dash means the standard stream; a file of that name would show that it was taken
    // literally.
    EXPECT_FALSE (file ("-").exists());
    EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (RenderCommand, BadWavInputsGiveAClearErrorOrAreReadAsTheFileHolds)
{
    struct Case
    {
        const char* name;
        // Filled by position, in the order of WavFields.
        WavFields fields;
        // Feeds in.wav through standard input and names a dash as the input.
        bool throughPipe;
        int exitCode;
        const char* message;
        int framesOut;   // for a render that succeeds
    };
    // A 16-bit stereo frame takes 4 bytes, so the first row claims 19200 bytes, or 4800 frames,
    // and holds 2400. A claim that is too large still renders with what is there, while a format
    // the tool does not read ends with code 3.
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
        // Without this the output of the case before would satisfy or break the checks below.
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
        // The input alone, or the input and the output. Hidden files are counted too, so a partly
        // written file would show under any name.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), c.exitCode == 0 ? 2 : 1)
            << "a temporary file was left";
        EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST_F (RenderCommand, HostileWavChunksAreRefusedOrLeftOutWithoutAHangOrACrash)
{
    const WavFields pcm;   // 16-bit stereo at 48 kHz
    // A complete and honest data chunk; 480 frames take 1920 bytes and 8 for the header.
    const auto audio = [] (juce::int64 frames) { return chunk ("data", samples ({ 1, 2, 48000, 16, frames, -1 }, tone)); };
    // The body's length is found with strlen, so it cannot contain a zero byte. The claim is
    // independent of it.
    const auto claiming = [] (const char* type, juce::int64 claimed, const char* startOfBody = "")
    { return chunk (type, claimed, juce::MemoryBlock (startOfBody, std::strlen (startOfBody))); };
    // In RF64 the 32-bit size fields hold 0xffffffff and the real sizes stand in a ds64 chunk
    // before the format chunk. Only the data size there is varied; 480 frames are held in each
    // case.
    const auto rf64 = [&] (juce::uint64 dataBytes)
    {
        juce::MemoryOutputStream ds64;
        ds64.writeInt64 ((juce::int64) 0xffffffff);   // RIFF size
        ds64.writeInt64 ((juce::int64) dataBytes);
        ds64.writeInt64 (480);                        // frames
        ds64.writeInt (0);                            // no table
        const auto data = samples ({ 1, 2, 48000, 16, 480, -1 }, tone);
        return waveFile ({ chunk ("ds64", ds64.getMemoryBlock()), formatChunk (pcm), chunk ("data", 0xffffffff, data) },
                         0xffffffff, "RF64");
    };

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        int exitCode;
        const char* message;
        int framesOut;   // for a render that succeeds
    };
    // The offsets in the messages follow from the layout: the format chunk starts at 12 and takes
    // 24 bytes, so the next one is at 36. With 480 frames of audio there, what follows starts at
    // 36 + 8 + 1920 = 1964, and a header with 8 bytes of body ends the file at 1980. A damaged
    // chunk behind the audio is left out with a notice, while one before it hides where the audio
    // starts and is refused.
    const Case cases[] = {
        // The framework's reader loops for ever in an adtl list that runs past the end.
        { "adtl list past the end, after the audio", waveFile ({ formatChunk (pcm), audio (480), claiming ("LIST", 1000, "adtllabl") }),
          0, "\"LIST\" chunk at byte 1964 claims 1000 bytes, past the end of the file (1980 bytes); it is left out", 480 },
        { "adtl list past the end, before the audio", waveFile ({ formatChunk (pcm), claiming ("LIST", 100000, "adtl"), audio (480) }),
          3, "\"LIST\" chunk at byte 36 claims 100000 bytes, past the end of the file (1976 bytes), so its audio cannot be found", 0 },
        // ... and allocates whatever a cue or smpl chunk claims.
        { "cue claiming 2 GB, after the audio", waveFile ({ formatChunk (pcm), audio (480), claiming ("cue ", 0x7fffffff, "\1") }),
          0, "\"cue \" chunk at byte 1964 claims 2147483647 bytes", 480 },
        { "smpl claiming 2 GB, before the audio", waveFile ({ formatChunk (pcm), claiming ("smpl", 0x7fffffff), audio (480) }),
          3, "\"smpl\" chunk at byte 36 claims 2147483647 bytes", 0 },
        // ... overflows on a huge RF64 data size, and reads one the file does not hold as far as it goes.
        { "RF64 with a huge data size", rf64 (0x7fffffffffffffff), 3, "its ds64 chunk gives 9223372036854775807 bytes of audio data", 0 },
        { "RF64 with more data announced than held", rf64 (480 * 4 * 10), 0, "announces 4800 frames but the file holds 480", 480 },
        // ... and reads float samples of any width as garbage.
        { "8-bit float", wavBytes ({ 3, 2, 48000, 8, 480, -1 }), 3, "8-bit floating-point samples", 0 },
        { "16-bit float", wavBytes ({ 3, 2, 48000, 16, 480, -1 }), 3, "16-bit floating-point samples", 0 },
        { "24-bit float", wavBytes ({ 3, 1, 48000, 24, 480, -1 }), 3, "24-bit floating-point samples", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        write (file ("in.wav"), c.bytes);
        file ("out.wav").deleteFile();
        // An endless loop or a huge allocation would run into the limits set by render() and end
        // with another exit code than the one expected here.
        const auto run = render ("in.wav out.wav");

        EXPECT_EQ (run.exitCode, c.exitCode) << run.text;
        EXPECT_TRUE (run.text.contains (c.message)) << run.text;
        if (c.exitCode == 0)
            EXPECT_EQ (readWav (file ("out.wav")).getNumSamples(), c.framesOut);
        else
            EXPECT_FALSE (file ("out.wav").exists());
    }
}

TEST_F (RenderCommand, OtherAudioFormatsAreNamedInTheError)
{
    // The AIFF string is written in two parts because a hexadecimal escape takes in every hex
    // digit after it, and the A of AIFF is one. The size bytes are not zero, as strlen would stop
    // there.
    const std::pair<const char*, const char*> cases[] = {
        { "fLaC", "is a FLAC file" },
        { "FORM\x01\x02\x03\x04" "AIFF", "is an AIFF file" },
        { "OggS", "is an Ogg file" },
        { "hello, world", "is not a WAV file" },
    };

    for (const auto& [head, message] : cases)
    {
        SCOPED_TRACE (message);
        // The rest is zeros, so the tool has to recognise the format by its first bytes.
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
    // Four channels in an otherwise valid file; the message has to name key.wav, so that the user
    // does not look for the fault in the input.
    write (file ("key.wav"), wavBytes ({ 1, 4, 48000, 16, 4800, -1 }));
    const auto run = render ("--sidechain key.wav in.wav out.wav");
    EXPECT_EQ (run.exitCode, 3) << run.text;
    EXPECT_TRUE (run.text.contains ("key.wav: 4 channels")) << run.text;
    EXPECT_FALSE (file ("out.wav").exists());
}

TEST_F (RenderCommand, AnImpulseThroughEveryLookAheadPresetKeepsItsPosition)
{
    // Far enough from both ends for a shift to be seen: if the 1920 samples of latency were not
    // taken out, the peak would be at 11920.
    constexpr int impulseAt = 10000;
    // Written as float, which holds 0.5 exactly, and zero elsewhere, so the loudest output sample
    // marks where the impulse went.
    write (file ("impulse.wav"), wavBytes ({ 3, 2, 48000, 32, 24000, -1 }, [] (juce::int64 i, double) { return i == impulseAt ? 0.5 : 0.0; }));
    int presets = 0;

    for (const auto& preset : factoryPresets)
    {
        const auto document = tolwisp::parseDocument (preset.text());
        ASSERT_NE (document, nullptr);
        // Presets with look-ahead off, or without the attribute, are skipped, as they add no delay
        // that could shift the impulse.
        if (! document->getBoolAttribute (tolwisp::AHE_ON_OFF_ID))
            continue;

        // The folder part may use backslashes, while the tool takes preset names with forward
        // slashes.
        const auto name = juce::String (preset.subFolder).replaceCharacter ('\\', '/') + "/" + preset.name;
        SCOPED_TRACE (name);
        ++presets;
        const auto run = render ("--preset " + quoted (name) + " impulse.wav out.wav");
        ASSERT_EQ (run.exitCode, 0) << run.text;
        // 40 ms at 48000 samples per second are 1920 samples.
        EXPECT_TRUE (run.text.contains ("latency:   1920 samples (40.0 ms)")) << run.text;

        const auto out = readWav (file ("out.wav"));
        ASSERT_EQ (out.getNumSamples(), 24000);
        for (int ch = 0; ch < 2; ++ch)
        {
            // Only a strictly louder sample moves the position, so the first of several equal
            // peaks is taken.
            int loudest = 0;
            for (int i = 1; i < out.getNumSamples(); ++i)
                if (std::abs (out.getSample (ch, i)) > std::abs (out.getSample (ch, loudest)))
                    loudest = i;
            EXPECT_EQ (loudest, impulseAt) << "channel " << ch;
        }
    }

    // Guards against a loop that skips everything and proves nothing. The number has to be changed
    // when a factory preset gains or loses look-ahead.
    EXPECT_EQ (presets, 5);
}

TEST_F (RenderCommand, ARenderThatDoesNotCompressEqualsItsInputFromTheFirstSample)
{
    // A hit at full level in the first sample: the plug-in's start-up fade once landed on it.
    const auto hit = [] (juce::int64 i, double rate) { return 0.7 * std::exp (-(double) i / (0.05 * rate)) * std::sin (0.05 * (double) i + 1.0); };
    // The signal starts at 0.7 times the sine of 1, about 0.59, so any fade or gap at the start
    // changes the first sample. Float files are used because the comparison below is exact and
    // 16-bit rounding would disturb it.
    write (file ("stereo.wav"), wavBytes ({ 3, 2, 48000, 32, 24000, -1 }, hit));
    write (file ("mono.wav"), wavBytes ({ 3, 1, 44100, 32, 22050, -1 }, hit));

    struct Case
    {
        const char* settings;
        // Whether the settings switch look-ahead on, in which case the summary must not report a
        // latency of 0.
        bool lookAhead;
    };
    // Either a ratio of 1 or the switch keeps the compressor from acting, each with and without
    // look-ahead, whose delay has to be removed again.
    const Case cases[] = {
        { "--set Ratio=1", false },
        { "--set On/Off=off", false },
        { "--set 'Look ahead=5' --set Ratio=1", true },
        { "--set 'Look ahead=20' --set On/Off=off", true },
    };

    // Two inputs, four settings and two block sizes make 16 renders, which differ in rate,
    // channels and how the file is cut into blocks.
    for (const char* input : { "stereo.wav", "mono.wav" })
        for (const auto& c : cases)
            for (const char* block : { "512", "4096" })
            {
                SCOPED_TRACE (juce::String (input) + " " + c.settings + " block " + block);
                const auto run = render (juce::String ("--block ") + block + " " + c.settings + " " + input + " out.wav");
                ASSERT_EQ (run.exitCode, 0) << run.text;
                // Compares two truth values, so it fails both when the zero is missing without
                // look-ahead and when it is shown with it.
                EXPECT_EQ (run.text.contains ("latency:   0 samples"), ! c.lookAhead) << run.text;
                EXPECT_EQ (summaryNumber (run.text, "deepest gain reduction:"), 0.0) << run.text;

                const auto in = readWav (file (input)), out = readWav (file ("out.wav"));
                ASSERT_EQ (out.getNumChannels(), in.getNumChannels()) << "mono stays mono";
                ASSERT_EQ (out.getNumSamples(), in.getNumSamples());
                // A fatal check ends the test at the first differing sample instead of printing a
                // message for each of thousands.
                for (int ch = 0; ch < in.getNumChannels(); ++ch)
                    for (int i = 0; i < in.getNumSamples(); ++i)
                        ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << "channel " << ch << " sample " << i;
            }
}

TEST_F (RenderCommand, GainReductionIsTheCompressorsOwnAndTheLevelChangeIsReportedApart)
{
    const auto sine = [] (juce::int64 i, double rate) { return 0.5 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) i / rate); };
    write (file ("sine-6.wav"), wavBytes ({ 3, 2, 48000, 32, 48000, -1 }, sine));   // -6 dBFS
    write (file ("tone-20.wav"), wavBytes ({ 1, 2, 48000, 16, 48000, -1 }));         // -20 dBFS

    struct Case
    {
        // Ends with the input's name; the output's name is added when the tool is run.
        const char* arguments;
        // Both ends are included. Two equal ends demand exactly that number in the summary.
        double reductionFrom, reductionTo;   // dB
        double changeFrom, changeTo;         // dB RMS
    };
    // A peak of -6 dBFS brought down to -20 dB gives -14 dB, and the range allows for the
    // compressor's settling. With a master gain of 6 dB the reduction stays the same and the level
    // change becomes -14 + 6 = -8 dB.
    const Case cases[] = {
        // Output gain changes the level, never the reduction.
        { "--set Ratio=1 --set Output=-6 sine-6.wav", 0.0, 0.0, -6.0, -6.0 },
        // A limiter at -20 dB on a -6 dBFS sine takes 14 dB off, master gain or not.
        { "--set Threshold=-20 --set Ratio=inf --set Attack=0 --set Knee=0 sine-6.wav", -14.5, -13.8, -14.5, -13.8 },
        { "--set Threshold=-20 --set Ratio=inf --set Attack=0 --set Knee=0 --set Master=6 sine-6.wav", -14.5, -13.8, -8.5, -7.8 },
        // Make-up gain hides the reduction in the level.
        { "--preset 'Drums/Do it harder' sine-6.wav", -20.0, -2.0, -1.0, 1.0 },
        // Below the threshold nothing is reduced, at any block size.
        { "--block 512 --set Threshold=-6 --set Knee=0 tone-20.wav", 0.0, 0.0, -0.1, 0.1 },
        { "--block 65536 --set Threshold=-6 --set Knee=0 tone-20.wav", 0.0, 0.0, -0.1, 0.1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments);
        const auto run = render (juce::String (c.arguments) + " out.wav");
        ASSERT_EQ (run.exitCode, 0) << run.text;
        const auto reduction = summaryNumber (run.text, "deepest gain reduction:");
        const auto change = summaryNumber (run.text, "level change:");
        // A summary without the line gives NaN, which fails both comparisons.
        EXPECT_TRUE (reduction >= c.reductionFrom && reduction <= c.reductionTo) << run.text;
        EXPECT_TRUE (change >= c.changeFrom && change <= c.changeTo) << run.text;
        EXPECT_TRUE (run.text.contains ("as the plug-in's gain-reduction meter shows it")) << run.text;
        // The output goes into a pipe here, where a progress bar would only clutter the text.
        EXPECT_FALSE (run.text.contains ("[#")) << "progress drawn on a pipe";
    }
}

TEST_F (RenderCommand, TheSummaryWarnsOfOversAndReportsNonFiniteSamples)
{
    const auto infinite = [] (juce::int64, double) { return std::numeric_limits<double>::infinity(); };
    // The other samples are the tone, so peak and RMS can still be worked out from them.
    const auto oneInfinite = [] (juce::int64 i, double rate) { return i == 100 ? std::numeric_limits<double>::infinity() : tone (i, rate); };
    write (file ("tone.wav"), wavBytes ({ 1, 2, 48000, 16, 4800, -1 }));
    // Float is needed, since PCM samples cannot hold infinity.
    write (file ("infinite.wav"), wavBytes ({ 3, 2, 48000, 32, 4800, -1 }, infinite));
    write (file ("one-infinite.wav"), wavBytes ({ 3, 1, 48000, 32, 4800, -1 }, oneInfinite));

    // A tone at -20 dBFS with 24 dB of gain peaks at +4. The infinite file has 4800 frames in 2
    // channels, so 9600 samples are counted. The single bad sample is in a mono file and counts as
    // 1; a sine's RMS lies 3 dB below its peak, hence -23.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        { "--set Master=24 tone.wav", { "warning: the output peaks at +4.0 dBFS, above full scale" } },
        { "infinite.wav", { "input:     every sample is NaN or infinite", "warning: 9600 input and" } },
        { "one-infinite.wav", { "input:     peak -20.0 dBFS, RMS -23.0 dBFS of the finite samples; 1 sample is NaN or infinite" } },
    };

    for (const auto& [arguments, messages] : cases)
    {
        SCOPED_TRACE (arguments);
        const auto run = render (juce::String (arguments) + " out.wav");
        // Samples that are not finite are reported but do not make the run fail.
        EXPECT_EQ (run.exitCode, 0) << run.text;
        for (const auto* message : messages)
            EXPECT_TRUE (run.text.contains (message)) << run.text;
    }

    // The counterpart: without the gain the same tone must not bring the warning.
    EXPECT_FALSE (render ("tone.wav out.wav").text.contains ("above full scale"));
}

TEST_F (RenderCommand, AFailedRunWritesNothingIntoTheHomeFolder)
{
    write (file ("in.wav"), wavBytes ({}));
    // render() already passes a --plugin option, so the first two rows also rely on the later one
    // winning. Code 1 stands for a plug-in that is not found and 2 for arguments that are not
    // accepted. The last row lists built-in presets although none are installed in this home.
    const std::tuple<const char*, int, const char*> cases[] = {
        { "--plugin missing.vst3 in.wav out.wav", 1, "no VST3 bundle at " },
        { "--plugin missing.vst3 --info", 1, "(give the plug-in's bundle with --plugin BUNDLE.vst3)" },
        { "--set Loudness=1 in.wav out.wav", 2, "unknown parameter" },
        { "--preset 'No such' in.wav out.wav", 2, "unknown preset" },
        { "--help", 0, "usage: tolwisp-render" },
        { "--list-presets", 0, "\n  Vocal/Clean press (built-in)\n" },
    };

    for (const auto& [arguments, exitCode, message] : cases)
    {
        SCOPED_TRACE (arguments);
        const auto run = render (arguments);
        EXPECT_EQ (run.exitCode, exitCode) << run.text;
        EXPECT_TRUE (run.text.contains (message)) << run.text;
        EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "something was written into the home folder";
        EXPECT_FALSE (file ("out.wav").exists());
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
    // Typed values are in the unit the editor shows, and those after @ are raw. The two scales can
    // differ: a knee of 96 dB is 1.92 raw, a ratio of 1 is 0 raw, and the diode's 0 to 1 runs from
    // -1 to -0.4.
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

    // Each run sets all the parameters at once to the values of one column, so four runs of the
    // tool cover the table.
    for (int column = 0; column < 4; ++column)
    {
        juce::String arguments = "--info";
        for (const auto& row : rows)
        {
            // The order must stay start, end, start, end, because the expected text is picked by
            // whether the column is even or odd.
            const char* values[] = { row.typedStart, row.typedEnd, row.rawStart, row.rawEnd };
            arguments << " --set " << quoted (juce::String (row.name) + "=" + values[column]);
        }

        const auto run = render (arguments);
        ASSERT_EQ (run.exitCode, 0) << arguments << "\n" << run.text;
        for (const auto& row : rows)
        {
            const auto shown = juce::String (column % 2 == 0 ? row.shownStart : row.shownEnd);
            const auto line = shownValue (run.text, row.name);
            // Only the beginning is compared, since the range follows the value on the same line.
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
    // Names are accepted as the shown name or the ID and in any case, as "ratio" and
    // "THRESHOLD_ID" show. Some values are taken over in changed form: a threshold of 12 becomes
    // -12 and a ratio of 0.5 becomes 1, while a knee of 97 is refused. The three escaped bytes are
    // the infinity sign in UTF-8.
    const Case cases[] = {
        { "Ratio=4", "Ratio", "4.00 : 1 dB" },
        { "Ratio=4:1", "Ratio", "4.00 : 1 dB" },
        { "Ratio=inf", "Ratio", "\xe2\x88\x9e : 1 dB" },
        { "ratio=\xe2\x88\x9e : 1 dB", "Ratio", "\xe2\x88\x9e : 1 dB" },
        { "Ratio=@4.2144203", "Ratio", "4.00 : 1 dB" },
        { "Lock time=10", "Lock time", "10.0 ms" },
        { "THRESHOLD_ID=12", "Threshold", "-12.0 dB" },
        { "Threshold=+3", "Threshold", "-3.00 dB" },
        { "Ratio=0.5", "Ratio", "1.00 : 1 dB" },
        { "Ratio=-200", "Ratio", "\xe2\x88\x9e : 1 dB" },
        { "STYLE=0.25", "Diode", "0.25" },
        { "mix=50", "Dry/Wet", "50.0 %" },
        { "SC LOW CUT=2 kHz", "SC filter freq.", "2.00 kHz" },
        { "In=3", "Input", "3.00 dB" },
        { "OUT=-3", "Output", "-3.00 dB" },
        { "MASTER=2", "Master", "2.00" },
        { "Look ahead=5", "Look ahead", "5.0 ms" },
        { "look ahead=0.5 ms", "Look ahead", "0.5 ms" },
        { "Look ahead=off", "Look ahead", "off" },
        { "Side chain=on", "Side chain", "on" },
        { "AUDITION=on", "Audition", "on" },
        { "Look ahead=25", nullptr, "bad value for Look ahead: \"25\" (use off, or from 0.0 ms to 20.0 ms; a time switches it on)" },
        { "Side chain=maybe", nullptr, "bad value for Side chain: \"maybe\" (use on or off)" },
        { "Treshold=-20", nullptr, "unknown parameter \"Treshold\"; did you mean Threshold?" },
        { "Atack=5", nullptr, "did you mean Attack?" },
        { "Lookahead=5", nullptr, "did you mean Look ahead?" },
        { "Knee=97", nullptr, "outside the range, from 0.0 dB to 96.0 dB" },
        { "Knee=@1.93", nullptr, "outside the range" },
        { "Threshold=loud", nullptr, "bad value for Threshold (THRESHOLD_ID): \"loud\"" },
        { "Ratio=@", nullptr, "after @ comes a number" },
        { "Feedback compression=maybe", nullptr, "use on or off" },
        { "Loudness=3", nullptr, "unknown parameter \"Loudness\"; known: Input, Output, Threshold" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        // Marked as UTF-8 so that the infinity sign reaches the shell unchanged; plain character
        // strings are expected to be ASCII.
        const auto run = render ("--info --set " + quoted (juce::CharPointer_UTF8 (c.setting)));
        const auto expected = juce::String (juce::CharPointer_UTF8 (c.shown));
        // Without a parameter the case is a refusal, and the expected text is then looked for
        // anywhere in the output.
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
    // 50000 elements that are never closed: a parser that calls itself for each level could run
    // out of stack, so the depth has to be checked before that.
    juce::String deep;
    for (int i = 0; i < 50000; ++i)
        deep << "<a>";
    file ("deep.tvp").replaceWithText (deep);
    // Opening it for reading would block without a writer, so the kind of file has to be checked
    // before it is opened.
    ASSERT_EQ (::mkfifo (file ("fifo.tvp").getFullPathName().toRawUTF8(), 0644), 0);
    // One thing is wrong in each of these two: here the element's name with the right attribute,
    // in the next file the attribute with the right element.
    file ("other.tvp").replaceWithText ("<Other PlugNameAtt=\"tolWispQor\"/>");
    file ("product.tvp").replaceWithText ("<SavedParams PlugNameAtt=\"other\"/>");
    file ("folder.tvp").createDirectory();

    const std::pair<const char*, const char*> cases[] = {
        { "deep.tvp", "nest deeper than 64 levels" },
        { "fifo.tvp", "it is not a regular file" },
        { "other.tvp", "is not a tolWisp_Qor preset (a preset is a <SavedParams> element with PlugNameAtt=\"tolWispQor\"; this file has <Other>)" },
        { "product.tvp", "is not a tolWisp_Qor preset (a preset is a <SavedParams> element with PlugNameAtt=\"tolWispQor\"; this file has PlugNameAtt=\"other\")" },
        { "folder.tvp", "it is a folder" },
        { "missing.tvp", "there is no such file" },
    };

    for (const auto& [preset, message] : cases)
    {
        SCOPED_TRACE (preset);
        // With a single file name the tool renders its demo signal, so no input file is needed and
        // only the preset can make the run fail.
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
    // Below the folder that SetUp gave as XDG_CONFIG_HOME. It exists only because the run above
    // loaded the plug-in.
    const auto edited = home.getChildFile (".config/Tolvark/Presets/tolWisp_Qor/Vocal/Clean press.tvp");
    ASSERT_TRUE (edited.existsAsFile());
    auto document = tolwisp::parseDocumentFile (edited);
    ASSERT_NE (document, nullptr);
    // A value unlike the built-in preset's, by which the output shows which of the two was loaded.
    document->getChildByAttribute ("id", tolwisp::THRESHOLD_ID)->setAttribute ("value", -42.0);
    ASSERT_TRUE (tolwisp::writeDocumentFile (*document, edited));
    // Set after the first save, so only the second file asks for a side chain; both have the
    // threshold of -42.
    document->setAttribute (tolwisp::SIDECHAIN_SET_ID, 1);
    ASSERT_TRUE (tolwisp::writeDocumentFile (*document, edited.getSiblingFile ("Keyed.tvp")));

    const auto list = render ("--list-presets");
    // The line ends right after the name, without the mark that built-in presets get.
    EXPECT_TRUE (list.text.contains ("\n  Vocal/Keyed\n")) << list.text;

    // The name is typed in lower case, and the user's edited file still has to win over the
    // built-in preset of the same name.
    const auto info = render ("--info --preset 'vocal/clean press'");
    ASSERT_EQ (info.exitCode, 0) << info.text;
    EXPECT_TRUE (shownValue (info.text, "Threshold").startsWith ("-42.0 dB")) << info.text;

    // A preset that wants a side chain still renders without one; the summary says that none was
    // given.
    const auto keyed = render ("--preset Vocal/Keyed out.wav");
    ASSERT_EQ (keyed.exitCode, 0) << keyed.text;
    EXPECT_TRUE (keyed.text.contains ("user preset " + edited.getSiblingFile ("Keyed.tvp").getFullPathName())) << keyed.text;
    EXPECT_TRUE (keyed.text.contains ("no --sidechain KEY.wav was given")) << keyed.text;
}

TEST_F (RenderCommand, PresetsAreListedOnceInTheMenusOrderAndEveryListedNameIsTaken)
{
    ASSERT_EQ (render ("--info").exitCode, 0);   // first use installs the factory presets
    const auto presets = home.getChildFile (".config/Tolvark/Presets/tolWisp_Qor");
    ASSERT_TRUE (presets.getChildFile ("Vocal/Clean press.tvp").copyFileTo (presets.getChildFile ("Vocal/Mine.tvp")));
    ASSERT_TRUE (presets.getChildFile ("Drums/Whip it.tvp").deleteFile());
    // A link to the folder itself: a walk that followed it without keeping track would find the
    // same presets again at every level and never end.
    ASSERT_EQ (::symlink (".", presets.getChildFile ("a").getFullPathName().toRawUTF8()), 0);   // a -> .

    const auto list = render ("--list-presets");
    ASSERT_EQ (list.exitCode, 0) << list.text;
    juce::StringArray listed;
    // Preset lines are indented by two spaces; headings and other text are not collected.
    for (const auto& line : juce::StringArray::fromLines (list.text))
        if (line.startsWith ("  "))
            listed.add (line.substring (2));

    // The menu's own walk of the folder, and the one factory preset the folder lacks where the menu had it.
    juce::StringArray expected;
    // Taken from the functions behind the menu rather than from a written list, so the order in
    // the tool and in the menu cannot drift apart unnoticed.
    for (const auto& preset : tolwisp::presetsInMenuOrder (tolwisp::listPresetTree (presets)))
        expected.add (preset.path);
    // The deleted preset is still offered from the built-in ones and has to appear at its old
    // place, right after its neighbour.
    expected.insert (expected.indexOf ("Drums/Trans God") + 1, "Drums/Whip it (built-in)");
    EXPECT_EQ (listed.joinIntoString ("\n"), expected.joinIntoString ("\n"));
    // One preset was deleted but is listed as built-in, and one was added, which leaves the
    // factory number plus 1. Names found again through the link would raise it.
    EXPECT_EQ ((int) factoryPresets.size() + 1, listed.size()) << "each name once, the link followed once";
    EXPECT_LT (listed.indexOf ("Drums/Kick/Big Mom"), listed.indexOf ("Drums/Do it harder")) << "sub-folders first";
    EXPECT_LT (listed.indexOf ("Qor/Walec"), listed.indexOf ("Vocal/Clean press"));
    EXPECT_TRUE (listed.contains ("Vocal/Mine"));

    // One preset that only the user has, one that is only built in, and one that exists in both
    // places and is typed in lower case, which has to come from the user's folder.
    for (const auto& [name, origin] : { std::pair { "Vocal/Mine", "user preset " }, std::pair { "Drums/Whip it", "built-in preset" },
                                        std::pair { "qor/walec", "user preset " } })
    {
        SCOPED_TRACE (name);
        const auto run = render ("--preset " + quoted (name) + " out.wav");
        EXPECT_EQ (run.exitCode, 0) << run.text;
        EXPECT_TRUE (run.text.contains (origin)) << run.text;
        EXPECT_TRUE (file ("out.wav").deleteFile());
    }
}

TEST_F (RenderCommand, TheOutputHeaderDescribesFloatDataCompletely)
{
    // Float data needs the format chunk's extension size and a fact chunk; strict readers warn without them.
    write (file ("in.wav"), wavBytes ({ 1, 1, 44100, 16, 4410, -1 }));
    ASSERT_EQ (render ("in.wav out.wav").exitCode, 0);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file ("out.wav").loadFileAsData (bytes));
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    // Fatal, because the lines below read at fixed offsets up to byte 50.
    ASSERT_GT (bytes.getSize(), 64u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (b + 12), 4), "fmt ");
    // A plain PCM format chunk has 16 bytes; the 2 more hold the extension size at offset 36. The
    // chunk's content starts at 20, so the next chunk follows at 20 + 18 = 38, and its own content
    // at 46.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 16), 18u);
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + 20), 3);        // IEEE float
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + 22), 1);        // channels
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 24), 44100u);
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + 36), 0);        // no further extension
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (b + 38), 4), "fact");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 46), 4410u);      // frames
    double rate = 0.0;
    // Also read through the framework, to show that the header leads to the right number of frames
    // and not only has the right bytes.
    EXPECT_EQ (readWav (file ("out.wav"), &rate).getNumSamples(), 4410);
    EXPECT_EQ (rate, 44100.0);
}

TEST_F (RenderCommand, APresetValueThePluginDoesNotTakeIsReported)
{
    auto document = tolwisp::parseDocument (factoryPresets[0].text());
    ASSERT_NE (document, nullptr);
    // Text that can be read as a number but is none the parameter could hold.
    document->getChildByAttribute ("id", tolwisp::THRESHOLD_ID)->setAttribute ("value", "nan");
    ASSERT_TRUE (tolwisp::writeDocumentFile (*document, file ("odd.tvp")));

    const auto run = render ("--info --preset odd.tvp");
    // Only a notice: the rest of the preset is used and the run succeeds.
    EXPECT_EQ (run.exitCode, 0) << run.text;
    EXPECT_TRUE (run.text.contains ("did not take these values of the state it was given: THRESHOLD_ID (preset nan"))
        << run.text;
}

TEST_F (RenderCommand, EveryExampleInTheHelpAndTheReadmeIsTakenAndTheInfoIsAsTheReadmeSays)
{
    // Every "--set X" of a text, with X up to the closing quote or the first space or punctuation.
    const auto examples = [] (const juce::String& text)
    {
        juce::StringArray found;
        // Each round goes on behind the next occurrence; when there is none the remaining text is
        // empty, which ends the loop.
        for (auto rest = text.fromFirstOccurrenceOf ("--set ", false, false); rest.isNotEmpty();
             rest = rest.fromFirstOccurrenceOf ("--set ", false, false))
        {
            // An example in double quotes may contain spaces, such as a parameter name of two
            // words, and so ends only at the closing quote.
            const auto example = rest.startsWithChar ('"') ? rest.substring (1).upToFirstOccurrenceOf ("\"", false, false)
                                                           : rest.initialSectionNotContaining (" \n,;`)");
            // Leaves out the place where the syntax itself is described with a placeholder.
            if (! example.startsWith ("PARAM"))
                found.add (example);
        }
        return found;
    };

    const auto help = render ("--help");
    ASSERT_EQ (help.exitCode, 0) << help.text;
    const auto readme = juce::File (TOLWISP_SOURCE_DIR).getChildFile ("README.md").loadFileAsString();
    // Stops here when the file is missing or the section was renamed, as the checks below would
    // then be about the wrong text.
    ASSERT_TRUE (readme.contains ("## The render command"));

    for (const auto& [source, text] : { std::pair { "--help", help.text }, std::pair { "README.md", readme } })
    {
        SCOPED_TRACE (source);
        const auto found = examples (text);
        // If the way examples are written changed and none were found, the loop below would pass
        // without testing anything.
        EXPECT_FALSE (found.isEmpty());
        for (const auto& example : found)
        {
            const auto run = render ("--info --set " + quoted (example));
            EXPECT_EQ (run.exitCode, 0) << example << ": " << run.text;
        }
    }

    // What --info shows, and the README says.
    const auto info = render ("--info");
    ASSERT_EQ (info.exitCode, 0) << info.text;
    // Each pair holds what the tool prints and how the README writes it. The first differs only in
    // its quotes, and both texts have to be changed together.
    for (const auto& [shown, said] : { std::pair { "category: Fx|Distortion|Dynamics|Mastering", "\"Fx|Distortion|Dynamics|Mastering\"" },
                                       std::pair { "input bus 1: \"Sidechain\" Stereo (off until the host enables it)",
                                                   "input bus 1: \"Sidechain\" Stereo (off until the host enables it)" } })
    {
        EXPECT_TRUE (info.text.contains (shown)) << info.text;
        EXPECT_TRUE (readme.contains (said)) << said;
    }
}
