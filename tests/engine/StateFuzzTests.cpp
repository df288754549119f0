// Mutated host blobs, settings files and preset files: whatever arrives, the
// processor and the readers must neither crash nor take up unusable values.

#include "FactoryPresets.h"
#include "FreshUserHome.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolwisp;

namespace
{
// Damages valid documents at random and checks that the code reading them ends up with usable
// values. mutateText works on the document text; mutateBlob adds damage to the binary header
// around it, and writeMutatedFile damage to the bytes of a file. The host-blob test keeps one
// processor through its whole loop, so the state left by one iteration is the starting point of
// the next, while the default-preset test builds a new processor each time because that file is
// read at construction. The random seeds are fixed, so a failing iteration can be repeated.
const char* const hostileNumbers[] = { "nan", "-nan", "inf", "-inf", "1e308", "-1e308", "1e-320", "-2147483648",
                                       "4294967296", "", " ", "0x10", "--1", "1e", "\xff\xfe", "&#0;", "9999999999999999999" };

// Applies one of four kinds of damage. The result can equal the input, for instance when no quoted
// stretch is found, when the cut falls at the very end or when the random stretch has length 0.
juce::String mutateText (juce::String text, juce::Random& random)
{
    const int kind = random.nextInt (4);

    if (kind == 0)   // a quoted value replaced by a hostile one
    {
        for (int tries = 0; tries < 8; ++tries)
        {
            // The start lands anywhere, so the quote found may be a closing one; then the text
            // between two attribute values is replaced, which breaks the markup itself instead of
            // a value. jmax keeps the bound of nextInt positive for an empty text.
            const int quote = text.indexOfChar (random.nextInt (juce::jmax (1, text.length())), '"');
            const int end = quote < 0 ? -1 : text.indexOfChar (quote + 1, '"');
            if (end > quote)
                return text.replaceSection (quote + 1, end - quote - 1, hostileNumbers[random.nextInt ((int) std::size (hostileNumbers))]);
        }
        return text;
    }

    if (kind == 1)   // truncated
        return text.substring (0, random.nextInt (text.length() + 1));

    if (kind == 2)   // a random stretch removed or duplicated
    {
        const int start = random.nextInt (text.length() + 1);
        // The bound shrinks near the end: with 100 characters and a start of 90 the stretch has 0
        // to 10 characters, otherwise up to 40.
        const int length = random.nextInt (juce::jmin (40, text.length() - start) + 1);
        return random.nextBool() ? text.replaceSection (start, length, {})
                                 : text.replaceSection (start, 0, text.substring (start, start + length));
    }

    // single characters replaced by markup
    const char marks[] = "<>/\"'=&;! ";
    for (int n = 1 + random.nextInt (4); --n >= 0 && text.isNotEmpty();)
        text = text.replaceSection (random.nextInt (text.length()), 1, juce::String::charToString ((juce::juce_wchar) marks[random.nextInt (10)]));
    return text;
}

juce::MemoryBlock mutateBlob (const juce::MemoryBlock& original, juce::Random& random)
{
    juce::MemoryBlock blob (original);
    // Valid only until blob is resized. The cases that flip bytes through it leave the size alone,
    // and setLength fetches the data again because case 3 rebuilds the blob first.
    auto* bytes = static_cast<juce::uint8*> (blob.getData());
    const auto setLength = [&] (juce::uint32 length)
    {
        if (blob.getSize() >= 8)
        {
            const auto le = juce::ByteOrder::swapIfBigEndian (length);
            std::memcpy (static_cast<char*> (blob.getData()) + 4, &le, 4);
        }
    };

    switch (random.nextInt (5))
    {
        case 0:   // byte flips anywhere, the header included
            for (int n = 1 + random.nextInt (8); --n >= 0;)
                bytes[random.nextInt ((int) blob.getSize())] ^= (juce::uint8) (1 + random.nextInt (255));
            break;

        case 1:   // truncation
            blob.setSize ((size_t) random.nextInt ((int) blob.getSize() + 1));
            break;

        case 2:   // forged length field
        {
            // A blob is 8 header bytes, the text and a final 0, so the true length is the size
            // minus 9. The full size claims 9 bytes too many, the size minus 20 cuts 11 bytes off
            // the text, and values from 0x80000000 up are negative when read as signed.
            const juce::uint32 lengths[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, (juce::uint32) random.nextInt(),
                                             (juce::uint32) blob.getSize(), (juce::uint32) blob.getSize() - 20u };
            setLength (lengths[random.nextInt ((int) std::size (lengths))]);
            break;
        }

        case 3:   // mutated document, wrapped consistently
        {
            const auto text = juce::String::fromUTF8 (static_cast<const char*> (original.getData()) + 8, (int) original.getSize() - 9);
            const auto mutated = mutateText (text, random);
            blob.reset();
            blob.append ("VC2!\0\0\0\0", 8);
            blob.append (mutated.toRawUTF8(), mutated.getNumBytesAsUTF8());
            blob.append ("", 1);
            // Fills in the length left as zeros above: 100 bytes of text give a blob of 109 and a
            // field of 100, so the damaged text gets past the header and reaches the XML parser.
            setLength ((juce::uint32) blob.getSize() - 9u);
            break;
        }

        default:   // forged length and flipped text together
            setLength ((juce::uint32) random.nextInt());
            bytes[8 + random.nextInt ((int) blob.getSize() - 8)] ^= 0x80;
            break;
    }

    return blob;
}

/** A mutated text written as bytes, some of them flipped into malformed UTF-8. */
void writeMutatedFile (const juce::File& file, const juce::String& original, juce::Random& random)
{
    const auto text = mutateText (original, random);
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // About half of the files skip this step. In the others the mask has its top bit set, which
    // turns ASCII bytes into ones that belong only in multi-byte UTF-8 sequences.
    if (bytes.getSize() > 0 && random.nextBool())
        for (int n = 1 + random.nextInt (6); --n >= 0;)
            static_cast<juce::uint8*> (bytes.getData())[random.nextInt ((int) bytes.getSize())] ^= (juce::uint8) (0x80 | random.nextInt (128));
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

// Tells whether the header alone could pass: more than 8 bytes, the magic and a positive signed
// length. False means the state must not change; true promises nothing, as the text may still not
// parse.
bool decodesAtAll (const juce::MemoryBlock& blob)
{
    if (blob.getSize() <= 8 || std::memcmp (blob.getData(), "VC2!", 4) != 0)
        return false;
    return (juce::int32) juce::ByteOrder::littleEndianInt (static_cast<const char*> (blob.getData()) + 4) > 0;
}

// NaN fails both comparisons, so the range check catches it too. The look-ahead time has no upper
// limit here because long times are kept as stored. A failed ASSERT leaves only this helper, not
// the calling test.
void expectUsableState (TolWispAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << parameter->getName (40) << " " << value;
    }
    const float lookAhead = processor.editorControlLinks.lookAheadTime.value;
    ASSERT_TRUE (std::isfinite (lookAhead) && lookAhead >= 0.0f) << lookAhead;
    ASSERT_TRUE (std::isfinite (processor.editorControlLinks.fZoom.value));
}

juce::MemoryBlock stateOf (TolWispAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}
} // namespace

class StateFuzz : public FreshUserHome {};

TEST_F (StateFuzz, MutatedHostBlobsNeverBreakTheProcessor)
{
    TolWispAudioProcessor processor;
    constexpr int blockSize = 32;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (0x70175);

    // Seeds: the construction state and states taken from a spread of factory presets.
    std::vector<juce::MemoryBlock> seeds { stateOf (processor) };
    for (int i = 0; i < numFactoryPresets; i += 6)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (factoryPresets[(size_t) i].text()), blob);
        seeds.push_back (blob);
    }

    for (int i = 0; i < 12000; ++i)
    {
        const auto blob = mutateBlob (seeds[(size_t) random.nextInt ((int) seeds.size())], random);
        const auto before = stateOf (processor);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        if (! decodesAtAll (blob))
        {
            ASSERT_EQ (stateOf (processor), before) << "iteration " << i;
        }

        expectUsableState (processor);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int s = 0; s < blockSize; ++s)
                buffer.setSample (ch, s, random.nextFloat() * 2.0f - 1.0f);
        // Whatever was restored must be processable, and to finite audio.
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < blockSize; ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, s))) << "iteration " << i;
    }
}

TEST_F (StateFuzz, MutatedSettingsFilesReadInRangeAndAreRewrittenCleanly)
{
    const float height = 640.0f;
    const int sizeStep = 4;
    const juce::String folder ("/presets/"), defaultPreset ("/presets/default.tvp");
    const bool installed = true;
    writeSettings (&height, &sizeStep, &folder, &defaultPreset, &installed);
    const auto good = settingsFile().loadFileAsString();
    juce::Random random (0x5e77);

    for (int i = 0; i < 1000; ++i)
    {
        writeMutatedFile (settingsFile(), good, random);

        // This and step start outside the ranges asserted below, so a reader that leaves them
        // untouched fails.
        float h = 0.0f;
        int step = -1;
        juce::String f, d;
        bool flag = false;
        readSettings (&h, &step, &f, &d, &flag);
        ASSERT_TRUE (h >= 223.0f && h <= 892.0f) << h;
        ASSERT_TRUE (step >= 0 && step <= 6) << step;

        const int newStep = 1;
        // Writes a single value over the damaged file, with null for the others. The result must
        // parse again with the right root and product and give the 1 back, however broken the
        // previous content was.
        writeSettings (nullptr, &newStep, nullptr, nullptr, nullptr);
        const auto root = juce::parseXML (settingsFile());
        ASSERT_NE (root, nullptr) << "iteration " << i;
        ASSERT_TRUE (root->hasTagName (settingsRootTag));
        ASSERT_EQ (root->getStringAttribute (PlugNameAtt), plugNameValue);
        readSettings (nullptr, &step, nullptr, nullptr, nullptr);
        ASSERT_EQ (step, 1);
    }
}

TEST_F (StateFuzz, MutatedDefaultPresetFilesGiveAUsableInitialState)
{
    { TolWispAudioProcessor installer; }
    juce::Random random (0xdef);
    ASSERT_TRUE (userDefaultPresetFile().create().wasOk());

    for (int i = 0; i < 1000; ++i)
    {
        const auto& preset = factoryPresets[(size_t) random.nextInt (numFactoryPresets)];
        // Read from the preset folder in the fresh home, which the installer instance above is
        // constructed to fill.
        const auto original = factoryPresetFile (defaultPresetFolderPath(), preset).loadFileAsString();
        writeMutatedFile (userDefaultPresetFile(), original, random);

        TolWispAudioProcessor processor;
        expectUsableState (processor);
    }
}
