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
/** Each entry below the folder by its relative path, links not followed: its
    type and mode, and a file's bytes or a link's target. The desktop
    libraries' cache (".cache"), which they may start while a test runs, is
    left out. */
using FolderEntries = std::map<std::string, juce::String>;

inline FolderEntries entriesOf (const juce::File& folder)
{
    namespace fs = std::filesystem;
    FolderEntries entries;
    const fs::path root (folder.getFullPathName().toStdString());
    std::error_code error;

    for (fs::recursive_directory_iterator it (root, error), end; it != end && ! error; it.increment (error))
    {
        const auto& path = it->path();
        const auto relative = path.lexically_relative (root).string();
        struct stat s {};

        if (relative == ".cache")
            it.disable_recursion_pending();
        if (relative == ".cache" || ::lstat (path.c_str(), &s) != 0)
            continue;

        auto line = juce::String::formatted ("mode %o", (unsigned) s.st_mode);
        if (S_ISLNK (s.st_mode))
            line << " -> " << fs::read_symlink (path, error).string();
        else if (S_ISREG (s.st_mode))
            line << " [" << juce::File (path.string()).loadFileAsString() << "]";
        entries[relative] = line;
    }

    return entries;
}

/** One line per entry, in path order: two snapshots differ when anything in the
    folder was written, replaced or left behind. */
inline juce::String snapshotOf (const juce::File& folder)
{
    juce::StringArray all;
    for (const auto& [path, line] : entriesOf (folder))
        all.add (juce::String (path) + " " + line);
    return all.joinIntoString ("\n");
}

/** The paths whose entry was added, removed or changed, comma-separated. */
inline juce::String changedPaths (const FolderEntries& before, const FolderEntries& after)
{
    juce::StringArray changed;
    for (const auto& [path, entry] : before)
        if (auto it = after.find (path); it == after.end() || it->second != entry)
            changed.add (path);
    for (const auto& [path, entry] : after)
        if (before.count (path) == 0)
            changed.add (path);
    return changed.joinIntoString (", ");
}

/** The permission bits of a file, not following a link. */
inline int modeOf (const juce::File& file)
{
    struct stat s {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &s) == 0 ? (int) (s.st_mode & 07777) : -1;
}
} // namespace tolwisp::test
