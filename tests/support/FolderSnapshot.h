#pragma once

// What a folder holds, hidden entries and links included, as text: comparing two
// snapshots shows whether anything in it was written, replaced or left behind.

#include <juce_core/juce_core.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace tolwisp::test
{
/** One line per entry below the folder: its path, type, mode and bytes (a
    link's target instead of bytes), in path order. */
inline juce::String snapshotOf (const juce::File& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, juce::String> lines;
    std::error_code error;

    for (fs::recursive_directory_iterator it (folder.getFullPathName().toStdString(), error), end; it != end && ! error;
         it.increment (error))
    {
        const auto& path = it->path();
        struct stat s {};
        if (::lstat (path.c_str(), &s) != 0)
            continue;

        juce::String line = juce::String (fs::relative (path, folder.getFullPathName().toStdString()).string())
                          + juce::String::formatted (" mode %o", (unsigned) s.st_mode);
        if (S_ISLNK (s.st_mode))
            line << " -> " << fs::read_symlink (path, error).string();
        else if (S_ISREG (s.st_mode))
            line << " [" << juce::File (path.string()).loadFileAsString() << "]";
        lines[path.string()] = line;
    }

    juce::StringArray all;
    for (const auto& [path, line] : lines)
        all.add (line);
    return all.joinIntoString ("\n");
}

/** The permission bits of a file, not following a link. */
inline int modeOf (const juce::File& file)
{
    struct stat s {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &s) == 0 ? (int) (s.st_mode & 07777) : -1;
}
} // namespace tolwisp::test
