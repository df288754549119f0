#pragma once

// Who the plug-in says it is, for the wrappers that do not take it from the build
// (the AAX layer): the definitions JUCE generates from the plug-in's CMake entry.

#include <cstdint>

namespace tolwisp::identity
{
inline constexpr const char* pluginName = JucePlugin_Name;
inline constexpr uint32_t versionCode = JucePlugin_VersionCode;
inline constexpr uint32_t aaxManufacturerCode = JucePlugin_ManufacturerCode;
inline constexpr uint32_t aaxProductCode = JucePlugin_PluginCode;
} // namespace tolwisp::identity
