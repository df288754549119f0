#pragma once

#include <cstdint>

// Who the plug-in says it is, for the wrappers that do not take it from the build.
namespace tolwisp::identity
{
inline constexpr const char* pluginName = "tolWisp_Qor";
inline constexpr const char* vendorName = "Tolvark";
inline constexpr const char* versionString = "1.0.0";
inline constexpr uint32_t versionCode = 0x10000;
inline constexpr uint32_t fourCharCode (const char (&code)[5])
{
    return (uint32_t (uint8_t (code[0])) << 24) | (uint32_t (uint8_t (code[1])) << 16)
         | (uint32_t (uint8_t (code[2])) << 8) | uint32_t (uint8_t (code[3]));
}
inline constexpr uint32_t aaxManufacturerCode = fourCharCode ("Tolv");
inline constexpr uint32_t aaxProductCode = fourCharCode ("Wsqr");
} // namespace tolwisp::identity
