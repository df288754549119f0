// A small host that loads tolWisp_Qor.aaxdll with dlopen, the way an AAX host
// would load the library, and drives it through its seven entry points.

#include "TolAaxInterface.h"
#include "TolWispAudioProcessor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <vector>

namespace
{
// Owns one dlopen handle and the function pointers looked up through it. The pointers can be
// called only while the object lives, because its destructor unloads the library. A failed load
// leaves them all null, so users test handle first.
struct AaxLibrary
{
    void* handle = nullptr;
    // decltype takes the pointer type from the header's declaration without calling the function
    // or needing it at link time. A changed signature in the header therefore changes these
    // members too, and calls that no longer match stop compiling.
    decltype (&ACFStartup) startup = nullptr;
    decltype (&ACFShutdown) shutdown = nullptr;
    decltype (&ACFGetSDKVersion) getSdkVersion = nullptr;
    decltype (&ACFRegisterPlugin) registerPlugin = nullptr;
    decltype (&ACFRegisterComponent) registerComponent = nullptr;
    decltype (&ACFGetClassFactory) getClassFactory = nullptr;
    decltype (&ACFCanUnloadNow) canUnloadNow = nullptr;

    AaxLibrary()
    {
        // RTLD_NOW resolves the library's undefined functions during the load, so a missing one
        // fails here and not in the middle of a test. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded later.
        handle = dlopen (TOLWISP_AAX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        // fn is a reference to the member, so the lambda fills the member itself. decltype (fn) is
        // then a reference type, and decay_t strips it to the plain function pointer that the cast
        // needs. dlsym gives null for a name it can't find.
        const auto find = [this] (auto& fn, const char* name) { fn = reinterpret_cast<std::decay_t<decltype (fn)>> (dlsym (handle, name)); };
        find (startup, "ACFStartup");
        find (shutdown, "ACFShutdown");
        find (getSdkVersion, "ACFGetSDKVersion");
        find (registerPlugin, "ACFRegisterPlugin");
        find (registerComponent, "ACFRegisterComponent");
        find (getClassFactory, "ACFGetClassFactory");
        find (canUnloadNow, "ACFCanUnloadNow");
    }

    ~AaxLibrary()
    {
        if (handle != nullptr)
            dlclose (handle);
    }
};

// Gives each test its own loaded, started and registered library. SetUp and TearDown form one full
// host session, and lib unloads after TearDown, when the fixture object is destroyed.
class AaxLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (lib.handle, nullptr) << dlerror();
        ASSERT_EQ (lib.startup (nullptr), tolAcfOk);
        // Must come after startup: NothingWorksBeforeStartup shows that the same call otherwise
        // returns tolAcfNotStarted. It fills description, which the tests read for their variants.
        ASSERT_EQ (lib.registerPlugin (nullptr, &description), tolAcfOk);
    }

    void TearDown() override
    {
        // Doubles as a leak check. While an instance is alive this call returns tolAcfFalse, so a
        // test that skips destroyInstance fails here. It has to be asked before shutdown ends the
        // session.
        EXPECT_EQ (lib.canUnloadNow (nullptr), tolAcfOk);
        EXPECT_EQ (lib.shutdown (nullptr), tolAcfOk);
    }

    // Returns null when the lookup fails. It uses EXPECT because the ASSERT macros need a function
    // that returns void, so callers assert on the result themselves.
    const TolAaxClassFactory* factoryFor (const TolAaxVariant& v)
    {
        const TolAaxClassFactory* factory = nullptr;
        EXPECT_EQ (lib.getClassFactory (nullptr, v.typeId, &factory), tolAcfOk);
        return factory;
    }

    AaxLibrary lib;
    const TolAaxEffectDescription* description = nullptr;
};

/** Hits and a sustained tone: enough level to make the compressor work. */
std::vector<float> testSignal (int numSamples, double sampleRate, float frequency, float phase)
{
    std::vector<float> s ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / sampleRate;
        // fmod restarts the decay every 0.25 s, which makes four hits a second. Each starts at
        // 0.9, is down to about 0.045 after 0.1 s and has all but gone by the next, leaving the
        // 110 Hz tone at 0.2. The sum stays within 1.1 either way.
        const double hit = std::exp (-30.0 * std::fmod (t, 0.25)) * 0.9;
        s[(size_t) i] = (float) (hit * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * t + phase)
                                 + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t));
    }
    return s;
}
} // namespace

TEST_F (AaxLayer, DescribesOneDynamicsEffectWithMonoAndStereoVariants)
{
    EXPECT_STREQ (description->name, "tolWisp_Qor");
    EXPECT_EQ (description->manufacturerCode, 0x546f6c76u);   // 'Tolv'
    EXPECT_EQ (description->productCode, 0x57737172u);        // 'Wsqr'
    EXPECT_EQ (description->category, 2u);
    EXPECT_EQ (description->versionCode, 0x10000u);

    ASSERT_EQ (description->numVariants, 2);
    EXPECT_EQ (description->variants[0].inputChannels, 1);
    EXPECT_EQ (description->variants[0].outputChannels, 1);
    EXPECT_EQ (description->variants[1].inputChannels, 2);
    EXPECT_EQ (description->variants[1].outputChannels, 2);

    for (int i = 0; i < description->numVariants; ++i)
    {
        const TolAaxVariant* v = nullptr;
        ASSERT_EQ (lib.registerComponent (nullptr, (uint32_t) i, &v), tolAcfOk);
        EXPECT_EQ (v->typeId, description->variants[i].typeId);
        // The side chain is mono for the stereo variant as well, which is why the processing test
        // passes a single key pointer for both.
        EXPECT_EQ (v->sideChainChannels, 1);
    }

    const TolAaxVariant* none = nullptr;
    // Valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ (lib.registerComponent (nullptr, 2, &none), tolAcfNoSuchComponent);

    const TolAaxClassFactory* factory = nullptr;
    EXPECT_EQ (lib.getClassFactory (nullptr, 0x12345678u, &factory), tolAcfNoSuchComponent);

    uint64_t version = 0;
    ASSERT_EQ (lib.getSdkVersion (&version), tolAcfOk);
    // The version is packed in 16-bit fields from the top: 2, 3 and 2 here. The lowest 16 bits are
    // left unchecked.
    EXPECT_EQ (version >> 48, 2u);
    EXPECT_EQ ((version >> 32) & 0xffff, 3u);
    EXPECT_EQ ((version >> 16) & 0xffff, 2u);
}

TEST_F (AaxLayer, ProcessesExactlyAsTheProcessorItself)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // 48000 is not a multiple of 256: the loop runs 187 full blocks and a last one of 128 samples,
    // so a block shorter than the prepared size is covered too.
    constexpr int length = 48000;

    for (int vi = 0; vi < description->numVariants; ++vi)
    {
        const auto& variant = description->variants[vi];
        SCOPED_TRACE (variant.outputChannels == 1 ? "mono" : "stereo");
        const auto* factory = factoryFor (variant);
        ASSERT_NE (factory, nullptr);
        auto* instance = factory->createInstance (variant.typeId);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (lib.canUnloadNow (nullptr), tolAcfFalse);
        ASSERT_EQ (factory->prepare (instance, sampleRate, blockSize), tolAcfOk);

        // The same processor in this process, with the same layout.
        TolWispAudioProcessor own;
        juce::AudioProcessor::BusesLayout layout;
        const auto set = variant.outputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        // The bus order sets the channel order in processBlock: the main channels first, then the
        // mono key. ownChannels below is filled in the same order.
        layout.inputBuses.add (set);
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (set);
        ASSERT_TRUE (own.setBusesLayout (layout));
        // prepareToPlay does not store the rate and block size in the JUCE base class. This call
        // does, so that getSampleRate and getBlockSize answer correctly.
        own.setRateAndBufferSizeDetails (sampleRate, blockSize);
        own.prepareToPlay (sampleRate, blockSize);

        const int channels = variant.outputChannels;
        std::vector<std::vector<float>> viaLibrary, viaProcessor;
        for (int ch = 0; ch < channels; ++ch)
        {
            // Each channel gets its own pitch and phase, 440 Hz at 0 and 550 Hz at 0.3, so swapped
            // or duplicated channels would show up in the comparison.
            viaLibrary.push_back (testSignal (length, sampleRate, 440.0f + 110.0f * ch, 0.3f * ch));
            viaProcessor.push_back (viaLibrary.back());
        }
        const auto key = testSignal (length, sampleRate, 60.0f, 0.0f);

        juce::MidiBuffer midi;
        for (int start = 0; start < length; start += blockSize)
        {
            const int n = juce::jmin (blockSize, length - start);
            float* libraryChannels[2] {};
            float* ownChannels[3] {};
            // A fresh copy for each block, since AudioBuffer takes non-const pointers and
            // processBlock may write to any channel. key itself must stay as it is for the
            // library's call.
            std::vector<float> ownKey (key.begin() + start, key.begin() + start + n);

            for (int ch = 0; ch < channels; ++ch)
            {
                libraryChannels[ch] = viaLibrary[(size_t) ch].data() + start;
                ownChannels[ch] = viaProcessor[(size_t) ch].data() + start;
            }
            ownChannels[channels] = ownKey.data();

            ASSERT_EQ (factory->process (instance, libraryChannels, key.data() + start, n), tolAcfOk);
            // The buffer refers to the given pointers and copies nothing, so processBlock writes
            // its output straight into viaProcessor.
            juce::AudioBuffer<float> buffer (ownChannels, channels + 1, n);
            own.processBlock (buffer, midi);
        }

        float deepest = 1.0f;
        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (viaLibrary[(size_t) ch][(size_t) i], viaProcessor[(size_t) ch][(size_t) i]) << "channel " << ch << " sample " << i;

            // Read from the in-process processor after the last block. A gain below 1 shows that
            // the compressor was at work, so the exact match above is not just two untouched
            // copies of the input.
            deepest = juce::jmin (deepest, own.gainComputer.smoother.smoothedGain[ch]);
        }
        EXPECT_LT (deepest, 1.0f) << "the signal should have been compressed";

        factory->destroyInstance (instance);
    }
}

TEST_F (AaxLayer, StateRoundTripsBetweenInstancesAndReportsLatency)
{
    const auto& stereo = description->variants[1];
    const auto* factory = factoryFor (stereo);
    ASSERT_NE (factory, nullptr);
    auto* first = factory->createInstance (stereo.typeId);
    auto* second = factory->createInstance (stereo.typeId);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (factory->prepare (first, 44100.0, 512), tolAcfOk);
    ASSERT_EQ (factory->prepare (second, 44100.0, 512), tolAcfOk);
    EXPECT_EQ (factory->getLatencySamples (first), 0);

    // A null buffer of size 0 asks for the size needed; the second call fills the buffer and
    // returns the same number. The size must exceed 8 because JUCE's binary XML form opens with a
    // 4-byte marker, checked below, and a 4-byte length.
    const int32_t size = factory->getState (first, nullptr, 0);
    ASSERT_GT (size, 8);
    std::vector<char> state ((size_t) size);
    ASSERT_EQ (factory->getState (first, state.data(), size), size);
    EXPECT_EQ (std::string (state.data(), 4), "VC2!");
    EXPECT_EQ (factory->setState (second, state.data(), size), tolAcfOk);
    EXPECT_EQ (factory->setState (second, nullptr, 0), tolAcfOk);   // an empty blob is survivable
    EXPECT_EQ (factory->setState (nullptr, state.data(), size), tolAcfBadArgument);

    factory->destroyInstance (first);
    factory->destroyInstance (second);
}

// A plain TEST and not a TEST_F, because the fixture's SetUp would already have called startup.
TEST (AaxLayerLifecycle, NothingWorksBeforeStartup)
{
    AaxLibrary lib;
    ASSERT_NE (lib.handle, nullptr) << dlerror();
    const TolAaxEffectDescription* description = nullptr;
    EXPECT_EQ (lib.registerPlugin (nullptr, &description), tolAcfNotStarted);
    // The null output pointer is reported ahead of the missing startup, so the argument check has
    // to stay first.
    EXPECT_EQ (lib.registerPlugin (nullptr, nullptr), tolAcfBadArgument);
    EXPECT_EQ (lib.canUnloadNow (nullptr), tolAcfOk);
}
