#pragma once

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, so that a test or
// benchmark run never reads or writes the real user's settings and presets.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tolwisp::testing
{
inline std::string makePrivateHome (const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string (prefix) + "-XXXXXX")).string();
    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("mkdtemp");
        std::exit (2);
    }
    const auto config = std::filesystem::path (pattern) / ".config";
    std::filesystem::create_directories (config);
    setenv ("HOME", pattern.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    return pattern;
}
} // namespace tolwisp::testing
