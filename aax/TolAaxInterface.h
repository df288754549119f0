#pragma once

// The C interface of tolWisp_Qor.aaxdll: the seven ACF entry points and the
// effect description they hand out. This library stands in for the AAX build on
// machines without the AAX SDK; real AAX hosts cannot load it.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t TolAcfResult;

enum
{
    tolAcfOk = 0,
    tolAcfFalse = 1,          /* ACFCanUnloadNow: instances are still alive */
    tolAcfBadArgument = -1,
    tolAcfNotStarted = -2,
    tolAcfNoSuchComponent = -3,
    tolAcfFailed = -4
};

enum { tolAaxCategoryDynamics = 2 };

/** One stem-format variant: mono to mono or stereo to stereo, each with a side chain. */
typedef struct TolAaxVariant
{
    uint32_t typeId;
    int32_t inputChannels;
    int32_t outputChannels;
    int32_t sideChainChannels;
} TolAaxVariant;

typedef struct TolAaxEffectDescription
{
    const char* name;
    uint32_t manufacturerCode;
    uint32_t productCode;
    uint32_t category;
    uint32_t versionCode;
    int32_t numVariants;
    const TolAaxVariant* variants;
} TolAaxEffectDescription;

typedef struct TolAaxInstance TolAaxInstance;

/** Makes and drives instances of one variant; every instance wraps the plug-in's processor. */
typedef struct TolAaxClassFactory
{
    TolAaxInstance* (*createInstance) (uint32_t typeId);
    void (*destroyInstance) (TolAaxInstance*);
    TolAcfResult (*prepare) (TolAaxInstance*, double sampleRate, int32_t maximumBlockSize);
    /** Processes the main channels in place; sideChain may be null (silence). */
    TolAcfResult (*process) (TolAaxInstance*, float* const* mainChannels, const float* sideChain, int32_t numSamples);
    int32_t (*getLatencySamples) (TolAaxInstance*);
    /** Copies the state into destination when it fits; returns its size in bytes, or -1. */
    int32_t (*getState) (TolAaxInstance*, void* destination, int32_t capacity);
    TolAcfResult (*setState) (TolAaxInstance*, const void* data, int32_t size);
} TolAaxClassFactory;

TolAcfResult ACFStartup (void* host);
TolAcfResult ACFShutdown (void* host);
TolAcfResult ACFGetSDKVersion (uint64_t* version);
TolAcfResult ACFRegisterPlugin (void* host, const TolAaxEffectDescription** description);
TolAcfResult ACFRegisterComponent (void* host, uint32_t index, const TolAaxVariant** variant);
TolAcfResult ACFGetClassFactory (void* host, uint32_t typeId, const TolAaxClassFactory** factory);
TolAcfResult ACFCanUnloadNow (void* host);

#ifdef __cplusplus
}
#endif
