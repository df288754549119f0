#pragma once

// The one walk of a preset folder: what the menu lists, the buttons step
// through and the render tool names, in the menu's order. Needs no editor.

#include <juce_core/juce_core.h>

#include <vector>

namespace tolwisp
{
/** One level of the listed tree: the sub-folders that hold presets, then the
    level's own preset files, each in the order the menu lists them. */
struct PresetTree
{
    struct Entry
    {
        int id;
        juce::String name;       // the file name without extension
        juce::File file;         // where the walk found it; a link stays the link
        juce::String realPath;   // the regular file it is, links followed, when walked
    };

    juce::String name;
    std::vector<PresetTree> folders;
    std::vector<Entry> presets;
};

/** Below this many levels the walk goes no deeper. */
inline constexpr int maxPresetTreeDepth = 32;

/** Lists the folder's tree, numbering the presets from firstId in menu order.
    Every real folder is walked at most once, whatever links lead to it again:
    the folders themselves first, then links to folders not walked yet, each
    once. A link to a preset file lists as that file; dangling links, links to
    anything but a regular .tvp file, hidden names and unreadable folders are
    left out, and so is a folder that ends up without presets. */
PresetTree listPresetTree (const juce::File& folder, int firstId = 2);

/** A listed preset by its path of names, "Folder/Sub/Name". */
struct NamedPreset
{
    juce::String path;
    PresetTree::Entry entry;
};

/** Every preset of the tree in menu order, which is also id order. */
std::vector<NamedPreset> presetsInMenuOrder (const PresetTree& tree);

/** Whether the menu lists one child of a level before another: their shown
    names (a preset's without extension) compared ignoring case with numbers by
    value ("Take 2" before "take 10"), the exact file names breaking ties. */
bool menuListsBefore (const juce::String& shownA, const juce::String& fileNameA,
                      const juce::String& shownB, const juce::String& fileNameB);

/** Whether the menu would list the preset "Folder/Sub/Name" a before b: level by
    level, sub-folders before presets, each in menuListsBefore's order. */
bool menuListsPathBefore (const juce::String& a, const juce::String& b);

/** The real path of the regular .tvp file that `file` is or links to, or empty
    for anything else (missing, a folder, a dangling link, another kind of file). */
juce::String realPresetFilePath (const juce::File& file);
} // namespace tolwisp
