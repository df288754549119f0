// tolWisp_Qor.aaxdll: registers one Dynamics effect with a mono and a stereo
// variant (derived from the processor's own bus rules) and processes through the
// same processor as the VST3.

#include "TolAaxInterface.h"
#include "PluginIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// Puts a small C interface in front of the plug-in's JUCE processor. A host calls ACFStartup
// first, then ACFRegisterPlugin or ACFRegisterComponent, which build one shared registration on
// first use, and then ACFGetClassFactory for the table of functions that make and drive instances.
// Each instance owns a processor of its own, while the started flag, the registration and the
// count of live instances are shared by the whole library. ACFShutdown undoes the start, but
// refuses while that count is not zero.
#define TOLWISP_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
std::atomic<int> liveInstances { 0 };
bool started = false;

struct Registration
{
    std::vector<TolAaxVariant> variants;
    TolAaxEffectDescription description {};
};

// Null until the first registration call and again after ACFShutdown, which deletes it. The
// description and variant pointers given to the host point into this object, so they end with it.
Registration* registration = nullptr;

// Replaces the low byte of the product code with an ASCII digit, so index 0 ends in 0x30 and index
// 1 in 0x31. The upper three bytes are the same for all variants.
uint32_t variantTypeId (int index) noexcept
{
    return (tolwisp::identity::aaxProductCode & 0xffffff00u) | (uint32_t) ('0' + index);
}

juce::AudioChannelSet channelSetFor (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

// The bus order, main input and then side chain, must match the channel order process() builds:
// main channels first, the key last.
juce::AudioProcessor::BusesLayout layoutFor (const TolAaxVariant& v)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSetFor (v.inputChannels));
    layout.inputBuses.add (channelSetFor (v.sideChainChannels));
    layout.outputBuses.add (channelSetFor (v.outputChannels));
    return layout;
}

const TolAaxVariant* findVariant (uint32_t typeId)
{
    if (registration != nullptr)
        for (auto& v : registration->variants)
            if (v.typeId == typeId)
                return &v;

    return nullptr;
}

void buildRegistration()
{
    registration = new Registration();
    // A throwaway processor, asked only which layouts it accepts and freed when this function
    // returns.
    std::unique_ptr<juce::AudioProcessor> probe (createPluginFilter());

    // Every mono/stereo pairing the processor accepts becomes a variant.
    for (const int inputs : { 1, 2 })
    {
        for (const int outputs : { 1, 2 })
        {
            // The ID can stay 0 during the check because layoutFor reads only the channel counts.
            TolAaxVariant v { 0, inputs, outputs, 1 };

            if (probe->checkBusesLayoutSupported (layoutFor (v)))
            {
                // The index is the number of variants accepted so far, so rejected pairings leave
                // no gaps in the IDs.
                v.typeId = variantTypeId ((int) registration->variants.size());
                registration->variants.push_back (v);
            }
        }
    }

    auto& d = registration->description;
    d.name = tolwisp::identity::pluginName;
    d.manufacturerCode = tolwisp::identity::aaxManufacturerCode;
    d.productCode = tolwisp::identity::aaxProductCode;
    d.category = tolAaxCategoryDynamics;
    d.versionCode = tolwisp::identity::versionCode;
    d.numVariants = (int32_t) registration->variants.size();
    // Taken only after the last push_back, since a growing vector may move its elements and leave
    // this pointer dangling.
    d.variants = registration->variants.data();
}
} // namespace

struct TolAaxInstance
{
    std::unique_ptr<juce::AudioProcessor> processor;
    TolAaxVariant variant {};
    std::vector<float> sideChainScratch;
    juce::MidiBuffer midi;
    // Stays 0 until prepare() has run, which is how process() recognises an unprepared instance
    // and refuses it.
    int maximumBlockSize = 0;
};

namespace
{
TolAaxInstance* createInstance (uint32_t typeId)
{
    const auto* variant = findVariant (typeId);

    if (! started || variant == nullptr)
        return nullptr;

    auto instance = std::make_unique<TolAaxInstance>();
    instance->processor.reset (createPluginFilter());
    // A copy, so the instance does not depend on the registration's vector.
    instance->variant = *variant;

    if (! instance->processor->setBusesLayout (layoutFor (*variant)))
        return nullptr;

    // Counted only once nothing can fail any more; on the early returns above, the unique_ptr
    // frees the instance and the count stays untouched.
    ++liveInstances;
    return instance.release();
}

void destroyInstance (TolAaxInstance* instance)
{
    if (instance == nullptr)
        return;

    // Deleted before the count drops, so a count of zero means the processors are already gone
    // when ACFShutdown goes on to close JUCE.
    delete instance;
    --liveInstances;
}

TolAcfResult prepare (TolAaxInstance* instance, double sampleRate, int32_t maximumBlockSize)
{
    if (instance == nullptr || sampleRate <= 0.0 || maximumBlockSize <= 0)
        return tolAcfBadArgument;

    instance->maximumBlockSize = maximumBlockSize;
    // Allocated here so that process() can fill the key without allocating.
    instance->sideChainScratch.assign ((size_t) maximumBlockSize, 0.0f);
    instance->processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    instance->processor->prepareToPlay (sampleRate, maximumBlockSize);
    return tolAcfOk;
}

TolAcfResult process (TolAaxInstance* instance, float* const* mainChannels, const float* sideChain, int32_t numSamples)
{
    if (instance == nullptr || mainChannels == nullptr || numSamples < 0 || instance->maximumBlockSize <= 0)
        return tolAcfBadArgument;

    const int mainCount = instance->variant.outputChannels;
    auto& processor = *instance->processor;
    // Held across all pieces of the block, so code that takes the processor's callback lock cannot
    // cut in between two of them.
    const juce::ScopedLock callbackLock (processor.getCallbackLock());

    // Blocks longer than prepared go through in prepared-size pieces.
    for (int done = 0; done < numSamples;)
    {
        // With 512 prepared and 1200 samples to do, the pieces are 512, 512 and 176. Zero samples
        // skip the loop and still return tolAcfOk.
        const int n = juce::jmin (numSamples - done, instance->maximumBlockSize);
        // Room for two main channels and the key, the most a variant can need.
        float* channels[3] {};

        for (int ch = 0; ch < mainCount; ++ch)
            channels[ch] = mainChannels[ch] + done;

        // The key goes through a scratch copy because the buffer needs writable channels and the
        // host's side chain is const. It is filled again for each piece, as processBlock may have
        // overwritten it.
        float* key = instance->sideChainScratch.data();
        if (sideChain != nullptr)
            std::copy (sideChain + done, sideChain + done + n, key);
        else
            std::fill (key, key + n, 0.0f);
        channels[mainCount] = key;

        juce::AudioBuffer<float> buffer (channels, mainCount + 1, n);
        processor.processBlock (buffer, instance->midi);
        done += n;
    }

    return tolAcfOk;
}

int32_t getLatencySamples (TolAaxInstance* instance)
{
    return instance != nullptr ? instance->processor->getLatencySamples() : 0;
}

int32_t getState (TolAaxInstance* instance, void* destination, int32_t capacity)
{
    if (instance == nullptr)
        return -1;

    // The state is serialised on every call, even when only its size is wanted. A host can pass a
    // null destination to learn the size and then call again with enough room; a result larger
    // than the capacity means nothing was copied.
    juce::MemoryBlock state;
    instance->processor->getStateInformation (state);

    if (destination != nullptr && capacity >= (int32_t) state.getSize())
        state.copyTo (destination, 0, state.getSize());

    return (int32_t) state.getSize();
}

TolAcfResult setState (TolAaxInstance* instance, const void* data, int32_t size)
{
    if (instance == nullptr || (data == nullptr && size != 0) || size < 0)
        return tolAcfBadArgument;

    instance->processor->setStateInformation (data, size);
    return tolAcfOk;
}

const TolAaxClassFactory classFactory { createInstance, destroyInstance, prepare, process,
                                        getLatencySamples, getState, setState };
} // namespace

//==============================================================================
TOLWISP_EXPORT TolAcfResult ACFStartup (void*)
{
    // Starts are not counted: repeated calls do nothing, and a single ACFShutdown ends them all.
    if (! started)
    {
        juce::initialiseJuce_GUI();
        started = true;
    }
    return tolAcfOk;
}

TOLWISP_EXPORT TolAcfResult ACFShutdown (void*)
{
    if (! started)
        return tolAcfOk;

    if (liveInstances.load() != 0)
        return tolAcfFailed;

    delete registration;
    registration = nullptr;
    juce::shutdownJuce_GUI();
    started = false;
    return tolAcfOk;
}

// Packs the version into 16-bit fields from the top down, giving 0x0002000300020000. It needs no
// ACFStartup.
TOLWISP_EXPORT TolAcfResult ACFGetSDKVersion (uint64_t* version)
{
    if (version == nullptr)
        return tolAcfBadArgument;

    // The interface version this layer follows: 2.3.2.
    *version = (uint64_t (2) << 48) | (uint64_t (3) << 32) | (uint64_t (2) << 16);
    return tolAcfOk;
}

TOLWISP_EXPORT TolAcfResult ACFRegisterPlugin (void*, const TolAaxEffectDescription** description)
{
    if (description == nullptr)
        return tolAcfBadArgument;

    if (! started)
        return tolAcfNotStarted;

    // Built once; later calls return the same description until ACFShutdown.
    if (registration == nullptr)
        buildRegistration();

    *description = &registration->description;
    return tolAcfOk;
}

TOLWISP_EXPORT TolAcfResult ACFRegisterComponent (void* host, uint32_t index, const TolAaxVariant** variant)
{
    const TolAaxEffectDescription* description = nullptr;

    if (variant == nullptr)
        return tolAcfBadArgument;

    // Going through ACFRegisterPlugin checks the start and builds the registration if needed, so a
    // host may ask for components first. It can count the index up from 0 until it gets
    // tolAcfNoSuchComponent.
    if (const auto result = ACFRegisterPlugin (host, &description); result != tolAcfOk)
        return result;

    if (index >= (uint32_t) description->numVariants)
        return tolAcfNoSuchComponent;

    *variant = &description->variants[index];
    return tolAcfOk;
}

TOLWISP_EXPORT TolAcfResult ACFGetClassFactory (void*, uint32_t typeId, const TolAaxClassFactory** factory)
{
    if (factory == nullptr)
        return tolAcfBadArgument;

    // Unlike ACFRegisterComponent, this does not build the registration, so one of the two
    // register calls must come first.
    if (! started || registration == nullptr)
        return tolAcfNotStarted;

    // The ID is only checked here. The one table serves every variant, and createInstance gets the
    // ID again to choose.
    if (findVariant (typeId) == nullptr)
        return tolAcfNoSuchComponent;

    *factory = &classFactory;
    return tolAcfOk;
}

TOLWISP_EXPORT TolAcfResult ACFCanUnloadNow (void*)
{
    return liveInstances.load() == 0 ? tolAcfOk : tolAcfFalse;
}
