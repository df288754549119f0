// Refusing outputs, reading WAV inputs and writing the output through a temporary file.

#include "RenderFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolwisp::render
{
namespace
{
// Reads errno at the moment of the call, so it has to follow the failed system call before
// anything else can overwrite it.
juce::String systemError() { return juce::String (std::strerror (errno)); }

bool statPath (const juce::File& file, struct stat& info)
{
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

// Gives the absolute path with symbolic links resolved, or an empty string when that fails, for
// instance because the file does not exist. sameAsRead compares only a non-empty path, so two
// failures do not count as a match.
juce::String realPath (const juce::File& file)
{
    char resolved[PATH_MAX];
    return ::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved)
                                                                                : juce::String();
}

juce::String kindOf (mode_t mode)
{
    if (S_ISDIR (mode))  return "a folder";
    if (S_ISFIFO (mode)) return "a FIFO (named pipe)";
    if (S_ISCHR (mode))  return "a character device";
    if (S_ISBLK (mode))  return "a block device";
    if (S_ISSOCK (mode)) return "a socket";
    return "not a regular file";
}

/** The read file that is the same file as `info` (and `real`), or null. */
const ReadFile* sameAsRead (const struct stat& info, const juce::String& real, const juce::Array<ReadFile>& reads)
{
    for (const auto& read : reads)
    {
        // Device and inode together identify a file whatever its name, so hard links and symbolic
        // links to an input are caught. An entry with a descriptor of 0 or more is examined
        // through that descriptor instead of its path.
        struct stat other {};
        const bool found = read.descriptor >= 0 ? ::fstat (read.descriptor, &other) == 0 : statPath (read.file, other);
        if (found && other.st_dev == info.st_dev && other.st_ino == info.st_ino)
            return &read;
        if (read.descriptor < 0 && real.isNotEmpty() && realPath (read.file) == real)
            return &read;
    }
    return nullptr;
}

juce::String describeRead (const ReadFile& read)
{
    return read.descriptor >= 0 ? read.role : read.role + " " + read.file.getFullPathName();
}

/** Passes a stream through and remembers where it was last positioned: the WAV
    reader positions at the start of the data chunk for the first frame. */
class PositionRecordingStream final : public juce::InputStream
{
public:
    explicit PositionRecordingStream (juce::InputStream* source) : inner (source) {}

    juce::int64 getTotalLength() override { return inner->getTotalLength(); }
    bool isExhausted() override { return inner->isExhausted(); }
    int read (void* dest, int numBytes) override { return inner->read (dest, numBytes); }
    juce::int64 getPosition() override { return inner->getPosition(); }

    bool setPosition (juce::int64 position) override
    {
        lastSetPosition = position;
        return inner->setPosition (position);
    }

    juce::int64 lastSetPosition = -1;

private:
    std::unique_ptr<juce::InputStream> inner;
};

juce::uint32 littleEndian32 (const juce::uint8* p) { return juce::ByteOrder::littleEndianInt (p); }
juce::uint16 littleEndian16 (const juce::uint8* p) { return juce::ByteOrder::littleEndianShort (p); }

/** The framework writes float data with a plain 16-byte format chunk, which
    strict readers (sox) warn about: a format other than PCM needs the format
    chunk's extension size field, and float data a fact chunk. The header keeps
    a JUNK chunk before the format chunk for growing; this turns the two into
    the 18-byte format chunk, a fact chunk and a shorter JUNK chunk, leaving
    every other byte where it was. */
bool completeFloatHeader (const juce::File& file, juce::int64 frames)
{
    // Byte offsets in the header as JUCE writes it: the JUNK chunk starts at 12 and takes 8 + 52
    // bytes, so the format chunk starts at 72, and its 8 + 16 bytes end at 96, where the next
    // chunk begins.
    constexpr int junkAt = 12, fmtAt = 72, end = 96;
    juce::MemoryBlock head;
    {
        juce::FileInputStream in (file);
        if (! in.openedOk() || in.readIntoMemoryBlock (head, end) != (size_t) end)
            return false;
    }

    const auto* b = static_cast<const juce::uint8*> (head.getData());

    // From 4 GiB on JUCE writes RF64, whose ds64 chunk takes the place the fix-up
    // needs; that form is left as JUCE wrote it.
    if (std::memcmp (b, "RF64", 4) == 0)
        return true;

    // The rewrite needs exactly this layout: sizes 52 and 16, and format code 3 for float.
    // Anything else gives false, which makes commit fail, so no bytes of another meaning are
    // overwritten.
    if (std::memcmp (b + junkAt, "JUNK", 4) != 0 || littleEndian32 (b + junkAt + 4) != 52
        || std::memcmp (b + fmtAt, "fmt ", 4) != 0 || littleEndian32 (b + fmtAt + 4) != 16
        || littleEndian16 (b + fmtAt + 8) != 3)
        return false;

    juce::MemoryOutputStream chunks;
    chunks.write ("fmt ", 4);
    chunks.writeInt (18);
    chunks.write (b + fmtAt + 8, 16);   // format, channels, rate, byte rate, block align, bits
    chunks.writeShort (0);              // no extension
    chunks.write ("fact", 4);
    chunks.writeInt (4);
    chunks.writeInt ((int) juce::jmin (frames, (juce::int64) 0xffffffff));
    // Fills what is left so that the total stays the same: 96 - 12 = 84 bytes, less 26 for the
    // format chunk, 12 for the fact chunk and 8 for this chunk's own header, leaves 38. What
    // follows byte 96 therefore need not move.
    const int junkBytes = end - junkAt - (int) chunks.getDataSize() - 8;
    chunks.write ("JUNK", 4);
    chunks.writeInt (junkBytes);
    chunks.writeRepeatedByte (0, (size_t) junkBytes);

    // JUCE's FileOutputStream opens an existing file without truncating it and stands at its end,
    // hence the move back to the first byte to replace.
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (junkAt))
        return false;
    out.write (chunks.getData(), chunks.getDataSize());
    out.flush();
    return out.getStatus().wasOk();
}

/** Why a file that is no WAV file is not read, from its first bytes. */
juce::String describeOtherFormat (const juce::String& name, const juce::uint8* b, int size)
{
    const auto starts = [&] (const char* tag, int at = 0) { return size >= at + 4 && std::memcmp (b + at, tag, 4) == 0; };
    const auto notRead = [&] (const juce::String& what) { return name + " is " + what + ", which is not read; " + readableFormats(); };

    if (starts ("fLaC"))
        return notRead ("a FLAC file");
    if (starts ("FORM") && (starts ("AIFF", 8) || starts ("AIFC", 8)))
        return notRead ("an AIFF file");
    if (starts ("OggS"))
        return notRead ("an Ogg file");
    // An MP3 file starts with an ID3 tag or directly with a frame, whose first eleven bits are all
    // set: 0xff 0xfb passes because 0xfb & 0xe0 is 0xe0. This loose test comes after the
    // four-letter tags.
    if ((size >= 3 && std::memcmp (b, "ID3", 3) == 0) || (size >= 2 && b[0] == 0xff && (b[1] & 0xe0) == 0xe0))
        return notRead ("an MP3 file");
    return name + " is not a WAV file; " + readableFormats();
}

/** What the framework's reader may be given of a WAV file. Its reader loops for
    ever in a chunk list that runs past the end of the file, allocates what a
    chunk claims, overflows on a huge RF64 data size and reads float samples of
    any width as garbage; the walk goes through the chunks as that reader would,
    first. */
struct ChunkWalk
{
    juce::String refusal;            // why the reader must not see the file; empty when it may
    juce::String warning;            // a chunk left out
    juce::int64 readableBytes = 0;   // the reader sees the file up to here
    juce::String format;             // "16-bit samples, 2 channels, 48000 Hz", for messages
};

/** Why a format chunk's samples are not read, or empty. */
juce::String unreadableFormat (const juce::String& name, int tag, int bits)
{
    const auto notRead = [&] (const juce::String& what) { return name + " is " + what + ", which is not read; " + readableFormats(); };

    if (tag == 3 && bits == 64)
        return notRead ("a WAV file of 64-bit floating-point samples");
    if (tag == 3 && bits != 32)
        return name + ": its header gives " + juce::String (bits) + "-bit floating-point samples (float samples have "
               "32 or 64 bits); " + readableFormats();
    if (tag != 1 && tag != 3)
        return notRead ("a compressed WAV file (format code 0x" + juce::String::toHexString (tag) + ")");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return name + ": its header gives " + juce::String (bits) + "-bit samples; " + readableFormats();
    return {};
}

// Follows the chunk headers and reads no audio. The result is a refusal, a shortened readableBytes
// with a warning, or neither. It moves the stream, so WavInput::open rewinds before handing it to
// the reader.
ChunkWalk walkChunks (juce::InputStream& in, const juce::String& name)
{
    ChunkWalk walk;
    const auto fileBytes = in.getTotalLength();
    walk.readableBytes = fileBytes;
    const auto refuse = [&] (const juce::String& why) { walk.refusal = name + ": " + why + "; " + readableFormats(); return walk; };

    juce::uint8 head[12] = {};
    const int headBytes = in.setPosition (0) ? in.read (head, (int) sizeof (head)) : 0;
    const auto is = [] (const juce::uint8* at, const char* tag) { return std::memcmp (at, tag, 4) == 0; };
    if (headBytes < 12 || ! ((is (head, "RIFF") || is (head, "RF64")) && is (head + 8, "WAVE")))
    {
        walk.refusal = describeOtherFormat (name, head, headBytes);
        return walk;
    }

    // The reader walks chunks while it is inside the RIFF size and the file.
    juce::int64 position = 12;
    // The RIFF size leaves out the first 8 bytes of the file, hence the 8. The sum is made in 64
    // bits because a size of 0xffffffff would wrap in 32.
    juce::uint64 riffEnd = 8 + (juce::uint64) littleEndian32 (head + 4);
    juce::int64 rf64DataBytes = -1;
    // One buffer serves all reads below, so whatever is needed from a chunk header must be taken
    // out before the chunk's body is read over it. The largest read is 40 bytes.
    juce::uint8 chunk[48];

    const auto readAt = [&] (juce::int64 at, int bytes)
    { return in.setPosition (at) && in.read (chunk, bytes) == bytes; };
    const auto sizeText = [] (juce::uint64 bytes) { return juce::String ((juce::int64) juce::jmin (bytes, (juce::uint64) INT64_MAX)); };

    if (is (head, "RF64"))
    {
        // The 36 bytes are the chunk's 8-byte header and the first 28 bytes of its body. The last
        // test makes sure that the whole chunk, whose body starts at byte 20, lies inside the
        // file.
        if (! readAt (12, 36) || ! is (chunk, "ds64") || littleEndian32 (chunk + 4) < 28
            || 20 + (juce::int64) littleEndian32 (chunk + 4) > fileBytes)
            return refuse ("an RF64 file needs a whole ds64 chunk first");

        const auto riffBytes = juce::ByteOrder::littleEndianInt64 (chunk + 8);
        const auto dataBytes = juce::ByteOrder::littleEndianInt64 (chunk + 16);

        // No file comes near 2^62 bytes, and the reader's end-of-chunk sums overflow near 2^63.
        if (dataBytes > ((juce::uint64) 1 << 62))
            return refuse ("its ds64 chunk gives " + sizeText (dataBytes) + " bytes of audio data, more than any file holds");

        rf64DataBytes = (juce::int64) dataBytes;
        riffEnd = 8 + juce::jmin (riffBytes, (juce::uint64) fileBytes);
        const auto length = (juce::int64) littleEndian32 (chunk + 4);
        // Chunks start at even offsets: a 28-byte ds64 body puts the next chunk at 48, one of 29
        // bytes at 50.
        position = 20 + length + (length & 1);
    }

    bool formatSeen = false, dataSeen = false;

    // Eight bytes must be left for a chunk header. Every pass that goes on moves position by at
    // least those eight, so the loop ends even when the chunks claim no bytes.
    for (const auto limit = (juce::int64) juce::jmin (riffEnd, (juce::uint64) fileBytes); position + 8 <= limit;)
    {
        if (! readAt (position, 8))
            break;

        const auto type = juce::String (reinterpret_cast<const char*> (chunk), 4);
        const auto bodyStart = position + 8;
        juce::int64 bodyBytes = littleEndian32 (chunk + 4);
        const bool data = is (chunk, "data");
        // An RF64 file keeps the true size of its audio in ds64, since the 32-bit field here
        // cannot hold one of 4 GiB or more.
        if (data && rf64DataBytes > 0)
            bodyBytes = rf64DataBytes;

        if (data)
        {
            dataSeen = true;
            // Audio that runs to the end of the file is read as far as it goes; nothing follows it.
            if (bodyStart + bodyBytes > fileBytes)
                break;
        }
        else if (bodyStart + bodyBytes > fileBytes)
        {
            const auto what = "its \"" + type + "\" chunk at byte " + juce::String (position) + " claims "
                              + sizeText ((juce::uint64) bodyBytes) + " bytes, past the end of the file ("
                              + juce::String (fileBytes) + " bytes)";
            // Before the data chunk there is nothing to fall back on. After it, the file can be
            // cut where the bad chunk starts: if that is byte 4044, the reader gets the first 4044
            // bytes, which hold all the audio.
            if (! dataSeen)
                return refuse (what + ", so its audio cannot be found");

            walk.readableBytes = position;
            walk.warning = name + ": " + what + "; it is left out and the audio before it is read";
            break;
        }
        else if (is (chunk, "fmt "))
        {
            if (formatSeen || dataSeen)
                return refuse (formatSeen ? "it has two format chunks" : "its format chunk follows the audio data");
            formatSeen = true;

            // Sixteen bytes is the shortest format chunk. Up to 40 are read, which covers the
            // sub-format of an extensible one; further bytes are passed over by the step at the
            // end of the loop.
            if (bodyBytes < 16 || ! readAt (bodyStart, (int) juce::jmin ((juce::int64) 40, bodyBytes)))
                return refuse ("its format chunk is " + juce::String (bodyBytes) + " bytes long, shorter than any");

            int tag = littleEndian16 (chunk);
            const int bits = littleEndian16 (chunk + 14);
            walk.format = juce::String (bits) + "-bit samples, " + juce::String (littleEndian16 (chunk + 2)) + " channels, "
                          + juce::String (littleEndian32 (chunk + 4)) + " Hz";

            if (tag == 0xfffe)
            {
                if (bodyBytes < 40)
                    return refuse ("its extensible format chunk is " + juce::String (bodyBytes) + " bytes long, not 40");
                tag = littleEndian16 (chunk + 24);   // the sub-format's first two bytes hold the format code
            }

            if (const auto why = unreadableFormat (name, tag, bits); why.isNotEmpty())
            {
                walk.refusal = why;
                return walk;
            }
        }

        // An odd-sized body is followed by a padding byte that its size does not count: 5 bytes of
        // body move on by 6.
        position = bodyStart + bodyBytes + (bodyBytes & 1);
    }

    if (! formatSeen)
        return refuse ("it has no format chunk");
    if (! dataSeen)
        return refuse ("it has no data chunk");
    return walk;
}
} // namespace

//==============================================================================
juce::String readableFormats()
{
    return "this tool reads uncompressed WAV files with 8-, 16-, 24- or 32-bit integer or 32-bit float samples, "
           "mono or stereo, at " + juce::String ((int) lowestRate) + " to " + juce::String ((int) highestRate) + " Hz";
}

juce::String closedStandardDescriptor()
{
    // F_GETFD fails with EBADF when the descriptor is closed. That matters because the next file
    // opened gets the lowest free number and could then become standard output.
    for (const auto& [descriptor, name] : { std::pair { STDIN_FILENO, "standard input" }, std::pair { STDOUT_FILENO, "standard output" },
                                            std::pair { STDERR_FILENO, "standard error" } })
        if (::fcntl (descriptor, F_GETFD) == -1 && errno == EBADF)
            return name;
    return {};
}

// Returns why output must not be written, or an empty string, and sets target only in the second
// case. It changes nothing on disk, so WavOutput::commit can ask again just before the rename.
juce::String checkOutputFile (const juce::File& output, const juce::Array<ReadFile>& reads, juce::File& target)
{
    const auto path = output.getFullPathName();
    struct stat link {};

    if (::lstat (path.toRawUTF8(), &link) != 0)
    {
        if (errno != ENOENT)
            return "cannot examine " + path + ": " + systemError();

        const auto folder = output.getParentDirectory();
        // ENOENT also comes from a missing folder, so the folder is checked on its own.
        if (! folder.isDirectory())
            return "the folder " + folder.getFullPathName() + " does not exist";

        target = output;
        return {};
    }

    struct stat info {};
    if (! statPath (output, info))
        return path + " is a symbolic link to nothing (" + systemError() + "); nothing was written";
    if (! S_ISREG (info.st_mode))
        return path + " exists and is " + kindOf (info.st_mode) + ", not a regular file; nothing was written";

    const auto real = realPath (output);
    if (const auto* read = sameAsRead (info, real, reads))
        return path + " is the same file as " + describeRead (*read) + "; give another output file (nothing was written)";

    // The mode is tested as well as access, because access lets root write even to a file with no
    // write bits. The rename needs only a writable folder, so without this test a read-only file
    // would be replaced.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (path.toRawUTF8(), W_OK) != 0)
        return path + " is read-only; nothing was written";

    // The resolved path makes the later rename replace the file behind a symbolic link and leave
    // the link in place.
    target = real.isNotEmpty() ? juce::File (real) : output;
    return {};
}

juce::String checkStandardOutput (const juce::Array<ReadFile>& reads)
{
    if (::isatty (STDOUT_FILENO))
        return "standard output is a terminal; redirect it to a file or a pipe to take the WAV data";

    struct stat info {};
    if (::fstat (STDOUT_FILENO, &info) == 0 && S_ISREG (info.st_mode))
        if (const auto* read = sameAsRead (info, {}, reads))
            return "standard output goes to " + describeRead (*read) + "; nothing was written";

    return {};
}

//==============================================================================
WavInput::WavInput() = default;
WavInput::~WavInput() = default;

// Works in three stages: find or copy the file, walk its chunks, then let JUCE's reader open it
// and count the frames that are there. read needs the reader and length set here, so it may be
// called only after this has returned true.
bool WavInput::open (const juce::String& path, juce::String& error)
{
    juce::File file;

    if (path == "-")
    {
        name = "standard input";
        if (::isatty (STDIN_FILENO))
        {
            error = "standard input is a terminal; pipe a WAV file into it";
            return false;
        }

        // The reader needs to seek: keep a copy in the temporary folder, deleted with this object.
        standardInputCopy = std::make_unique<juce::TemporaryFile> (".wav");
        file = standardInputCopy->getFile();
        // copy goes out of scope at the end of this branch, which writes its buffered bytes out
        // before the file is opened again for reading.
        juce::FileOutputStream copy (file);
        if (! copy.openedOk())
        {
            error = "cannot copy standard input to " + file.getFullPathName() + ": " + copy.getStatus().getErrorMessage();
            return false;
        }

        char buffer[65536];
        for (size_t n; (n = std::fread (buffer, 1, sizeof (buffer), stdin)) > 0;)
            if (! copy.write (buffer, n))
            {
                error = "cannot copy standard input to " + file.getFullPathName() + ": " + copy.getStatus().getErrorMessage();
                return false;
            }
    }
    else
    {
        file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        name = file.getFullPathName();
        struct stat info {};

        if (! statPath (file, info))
        {
            error = "cannot open " + name + ": " + systemError();
            return false;
        }
        if (! S_ISREG (info.st_mode))
        {
            error = name + " is " + kindOf (info.st_mode) + ", not a regular file (give - to read a WAV from standard input)";
            return false;
        }
    }

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
    {
        error = "cannot open " + name + ": " + stream->getStatus().getErrorMessage();
        return false;
    }

    const auto walk = walkChunks (*stream, name);
    if (walk.refusal.isNotEmpty())
    {
        error = walk.refusal;
        return false;
    }
    if (walk.warning.isNotEmpty())
        warnings.add (walk.warning);

    // The reader sees the file up to the chunk that was left out.
    const auto fileBytes = walk.readableBytes;
    stream->setPosition (0);
    // Ownership runs down a chain: the reader owns recorder, which owns the SubregionStream, which
    // owns the file stream. recorder stays valid as long as reader does; createReaderFor deletes
    // it on failure, so it must not be touched when reader is null.
    auto* recorder = new PositionRecordingStream (new juce::SubregionStream (stream.release(), 0, fileBytes, true));
    reader.reset (juce::WavAudioFormat().createReaderFor (recorder, true));

    if (reader == nullptr)
    {
        error = name + " has a damaged WAV header (" + walk.format + "); " + readableFormats();
        return false;
    }

    const auto bits = reader->bitsPerSample;
    const auto describeHeader = [&] (const juce::String& what) { return name + ": " + what + "; " + readableFormats(); };

    if (reader->numChannels > 2)
    {
        error = describeHeader (juce::String (reader->numChannels) + " channels; the plug-in processes mono or stereo, "
                                "so split or mix the file down first");
        return false;
    }
    if (! (reader->sampleRate >= lowestRate && reader->sampleRate <= highestRate))
    {
        error = describeHeader ("its header gives a sample rate of " + juce::String (reader->sampleRate) + " Hz");
        return false;
    }

    channels = (int) reader->numChannels;
    sampleRate = reader->sampleRate;

    // The data chunk may announce more than the file holds (a WAV streamed through
    // a pipe has no final size): read what is there.
    const juce::int64 bytesPerFrame = channels * (juce::int64) bits / 8;
    juce::int64 available = 0;
    if (reader->lengthInSamples > 0)
    {
        // Reading one frame makes the reader seek to the start of the audio, which recorder notes.
        // For 16-bit stereo, 4 bytes per frame, with audio from byte 44 and 4044 readable bytes,
        // that gives (4044 - 44) / 4 = 1000 frames, whatever the header announces. The division
        // drops a frame cut short at the end.
        juce::AudioBuffer<float> first (channels, 1);
        reader->read (&first, 0, 1, 0, true, true);
        if (recorder->lastSetPosition >= 0)
            available = juce::jmax ((juce::int64) 0, (fileBytes - recorder->lastSetPosition) / bytesPerFrame);
    }

    length = juce::jmin (reader->lengthInSamples, available);
    if (length < reader->lengthInSamples)
        warnings.add (name + ": the header announces " + juce::String (reader->lengthInSamples) + " frames but the file holds "
                  + juce::String (length) + " (" + juce::String ((double) length / sampleRate, 2) + " s); reading those");
    reader->lengthInSamples = length;

    if (length == 0)
    {
        error = name + " holds no audio frames";
        return false;
    }
    return true;
}

// Fills numSamples frames of the file's channels, from firstChannel of the block on, with silence
// where the file has ended. The block needs firstChannel + channels channels and room for
// numSamples.
void WavInput::read (juce::AudioBuffer<float>& block, int firstChannel, juce::int64 position, int numSamples)
{
    int* destinations[2] = {};
    // With 1000 frames, position 512 and a block of 512, n is 488 and the last 24 samples stay
    // cleared. Past the end the difference is negative and n becomes 0.
    const int n = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, length - position);

    for (int ch = 0; ch < channels; ++ch)
    {
        block.clear (firstChannel + ch, 0, numSamples);
        destinations[ch] = reinterpret_cast<int*> (block.getWritePointer (firstChannel + ch));
    }

    if (n <= 0)
        return;

    reader->read (destinations, channels, position, n, false);

    // The reader has put 32-bit words into the block's own memory through int pointers. For a
    // float file they already are floats; otherwise they are integers scaled to 32 bits whatever
    // the file's width, so one factor converts them in place.
    if (! reader->usesFloatingPointData)
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::convertFixedToFloat (block.getWritePointer (firstChannel + ch),
                                                              destinations[ch], 1.0f / (float) 0x7fffffff, n);
}

//==============================================================================
WavOutput::WavOutput() = default;
WavOutput::~WavOutput() = default;

// Audio goes into a temporary file first, and only commit passes it on; an empty targetFile stands
// for standard output. The temporary file is deleted with this object, so a failed render leaves
// the target as it was.
bool WavOutput::open (const juce::File& targetFile, int channels, double sampleRate, juce::String& error)
{
    target = targetFile;
    numChannels = channels;

    // Beside the target, so that the final rename never crosses file systems.
    temporary = target == juce::File() ? std::make_unique<juce::TemporaryFile> (".wav")
                                       : std::make_unique<juce::TemporaryFile> (target, juce::TemporaryFile::useHiddenFile);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());

    if (! stream->openedOk())
    {
        error = "cannot create the temporary file " + temporary->getFile().getFullPathName() + ": "
                + stream->getStatus().getErrorMessage();
        return false;
    }

    juce::WavAudioFormat wav;
    // createWriterFor owns the stream only when it succeeds, so the unique_ptr keeps it until a
    // writer exists and then lets go. JUCE writes 32-bit WAV samples as floats.
    writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned) channels, 32, {}, 0));

    if (writer == nullptr)
    {
        error = "cannot write a WAV file at " + juce::String (sampleRate) + " Hz with " + juce::String (channels) + " channels";
        return false;
    }

    stream.release();   // the writer owns it now
    return true;
}

bool WavOutput::write (const float* const* channelData, int numSamples)
{
    // The assignment sets failed and its negation returns false. Once set, later calls write
    // nothing and commit refuses the file.
    if (failed || ! writer->writeFromFloatArrays (channelData, numChannels, numSamples))
        return ! (failed = true);

    framesWritten += numSamples;
    return true;
}

// The order matters: close the writer, check the size, finish the header, and only then touch
// standard output or the target. Call it once, after the last write, because the writer is gone
// afterwards.
bool WavOutput::commit (const juce::Array<ReadFile>& reads, juce::String& error)
{
    writer.reset();   // writes the final header
    const auto written = temporary->getFile();

    // Four bytes for each float sample: 48000 stereo frames need at least 384000 bytes. The header
    // comes on top, so this is a lower bound and not the exact size.
    if (failed || written.getSize() < framesWritten * numChannels * 4)
    {
        error = "writing " + written.getFullPathName() + " failed (is the disk full?); nothing was replaced";
        return false;
    }

    if (! completeFloatHeader (written, framesWritten))
    {
        error = "cannot finish the header of " + written.getFullPathName() + "; nothing was replaced";
        return false;
    }

    if (target == juce::File())
    {
        juce::FileInputStream in (written);
        char buffer[65536];
        for (int n; (n = in.read (buffer, (int) sizeof (buffer))) > 0;)
            if (std::fwrite (buffer, 1, (size_t) n, stdout) != (size_t) n)
            {
                error = "writing to standard output failed: " + systemError();
                return false;
            }
        // fwrite may only have filled stdio's buffer; the flush brings out a failure that would
        // otherwise go unnoticed.
        if (std::fflush (stdout) != 0)
        {
            error = "writing to standard output failed: " + systemError();
            return false;
        }
        return true;
    }

    // The target may have changed while the audio was rendered.
    juce::File checked;
    if (const auto why = checkOutputFile (target, reads, checked); why.isNotEmpty())
    {
        error = why;
        return false;
    }

    struct stat existing {};
    // The rename puts a new file in the old one's place, so the old permission bits are copied to
    // it first. 07777 masks out the file type.
    if (statPath (target, existing))
        ::chmod (written.getFullPathName().toRawUTF8(), existing.st_mode & 07777);

    // Within one file system rename replaces the target in a single step, so other programs see
    // either the old file or the whole new one.
    if (std::rename (written.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        error = "cannot move the result to " + target.getFullPathName() + ": " + systemError();
        return false;
    }
    return true;
}
} // namespace tolwisp::render
