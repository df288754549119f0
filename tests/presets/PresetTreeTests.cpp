// The walk of the preset folder on its own: name order is the menu's, each
// real folder is listed once however links lead back to it, links to preset
// files stand for them, and what cannot be a preset is left out.

#include "PresetBarTestSupport.h"

#include "PresetTree.h"

#include <unistd.h>

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
// Each test fills a preset folder under the home with files, folders and links, and the path text
// of the walk is held against what must come out. The listing passes through two steps:
// listPresetTree reads the disk into a tree, and presetsInMenuOrder flattens that tree into the
// sequence the menu shows. Two tests look at neighbouring rules, the path comparison that must
// agree with the walk and the resolving of one file to its real path.
class PresetTreeWalk : public FreshUserHome
{
protected:
    void SetUp() override
    {
        // The base has to run first, because the next line builds on its home.
        FreshUserHome::SetUp();
        presets = home.getChildFile ("Presets");
    }

    juce::String listed() const
    {
        juce::StringArray paths;
        // Id 1 goes with the "Default" entry and 0 with no selection, so three listed presets
        // carry 2, 3 and 4.
        int expectedId = 2;
        for (const auto& preset : presetsInMenuOrder (listPresetTree (presets)))
        {
            // EXPECT and not ASSERT: a fatal check returns without a value, which a function
            // returning a string cannot do.
            EXPECT_EQ (preset.entry.id, expectedId++) << "ids run in menu order";
            paths.add (preset.path);
        }
        return paths.joinIntoString (", ");
    }

    juce::File presets;
};

TEST_F (PresetTreeWalk, EachRealFolderOnceLinksToPresetsAsThemAndNothingUnusable)
{
    const auto deep = writeText (presets.getChildFile ("Bass/Deep.tvp"), presetText (-10));
    writeText (presets.getChildFile ("A.tvp"), presetText (-11));
    writeText (home.getChildFile ("Elsewhere/Far.tvp"), presetText (-12));
    writeText (home.getChildFile ("Elsewhere/Sub/Farther.tvp"), presetText (-13));
    writeText (home.getChildFile ("notes.txt"), "the user's notes");

    makeLink (presets.getChildFile ("a"), ".");                    // loops back at once
    makeLink (presets.getChildFile ("Bass/b"), "..");              // loops back from below
    makeLink (presets.getChildFile ("Aaa"), "Bass");               // sorts before the real folder
    makeLink (presets.getChildFile ("Shared"), home.getChildFile ("Elsewhere").getFullPathName());
    makeLink (home.getChildFile ("Elsewhere/up"), presets.getFullPathName());
    makeLink (presets.getChildFile ("Favourite.tvp"), "Bass/Deep.tvp");
    makeLink (presets.getChildFile ("Dangling.tvp"), "nothing-here.tvp");
    makeLink (presets.getChildFile ("Gone"), home.getChildFile ("no-folder").getFullPathName());
    makeLink (presets.getChildFile ("Notes.tvp"), home.getChildFile ("notes.txt").getFullPathName());
    presets.getChildFile ("Folder.tvp").createDirectory();

    // In each folder the subfolders come before the files, so Shared/Sub/Farther precedes
    // Shared/Far, and A comes after both folders. Deep appears under Bass although the link Aaa
    // sorts earlier. File links are not merged with their target, so Favourite is listed beside
    // Deep.
    EXPECT_EQ (listed(), "Bass/Deep, Shared/Sub/Farther, Shared/Far, A, Favourite");

    const auto tree = listPresetTree (presets);
    // The tree's own list holds just the top level, A and Favourite; the other three sit in its
    // folders. The fatal check guards the index 1 below.
    ASSERT_EQ (tree.presets.size(), 2u);
    EXPECT_EQ (tree.presets[1].file, presets.getChildFile ("Favourite.tvp")) << "listed under the link's own name";
    EXPECT_EQ (tree.presets[1].realPath, realPresetFilePath (deep));
}

TEST_F (PresetTreeWalk, PathOrderIsTheOrderTheWalkLists)
{
    // The factory set and names where case, numbers and folders meet.
    juce::StringArray paths;
    for (const auto& preset : factoryPresets)
        paths.add (juce::String (preset.subFolder).replaceCharacter ('\\', '/') + "/" + preset.name);
    // "Take 2" and "take 2", like Zed and zed, are separate only where file names are
    // case-sensitive; elsewhere the walk would find fewer paths than were added.
    paths.addArray ({ "take 10", "Take 2", "take 2", "Zed/Sub/Low", "Zed/Top", "zed/Two", "Qor/2 Zed", "Qor/10 Abc" });

    for (const auto& path : paths)
        writeText (presets.getChildFile (path + presetFileExtension), presetText (-10));

    std::vector<juce::String> sorted (paths.begin(), paths.end());
    std::stable_sort (sorted.begin(), sorted.end(), menuListsPathBefore);
    EXPECT_EQ (juce::StringArray (sorted.data(), (int) sorted.size()).joinIntoString (", "), listed());
}

TEST_F (PresetTreeWalk, GoesNoDeeperThanTheBound)
{
    auto folder = presets;
    // One chain of folders with one preset on each level, going three levels past the bound: P1
    // lies in d, P2 in d/d, and so on.
    for (int depth = 1; depth <= maxPresetTreeDepth + 3; ++depth)
    {
        folder = folder.getChildFile ("d");
        writeText (folder.getChildFile ("P" + juce::String (depth) + ".tvp"), presetText (-10));
    }

    const auto presetsFound = presetsInMenuOrder (listPresetTree (presets));
    ASSERT_EQ ((int) presetsFound.size(), maxPresetTreeDepth);
    // Folders precede files, so the deepest preset still within the bound comes first and P1 last.
    EXPECT_TRUE (presetsFound.front().path.endsWith ("/P" + juce::String (maxPresetTreeDepth)));
    EXPECT_EQ (presetsFound.back().path, "d/P1");
}

TEST_F (PresetTreeWalk, AnUnreadableFolderIsLeftOut)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";

    writeText (presets.getChildFile ("Open/A.tvp"), presetText (-10));
    const auto closed = presets.getChildFile ("Closed");
    writeText (closed.getChildFile ("B.tvp"), presetText (-11));
    ASSERT_TRUE (closed.setExecutePermission (false));
    ASSERT_EQ (chmod (closed.getFullPathName().toRawUTF8(), 0), 0);

    EXPECT_EQ (listed(), "Open/A");
    // With mode 0 the folder cannot be entered or emptied, so the owner's rights are given back.
    // The check above is not fatal, so this also runs after a mismatch.
    chmod (closed.getFullPathName().toRawUTF8(), 0700);
}

TEST_F (PresetTreeWalk, ARealPresetFileIsARegularTvpFileAfterLinks)
{
    const auto preset = writeText (home.getChildFile ("X.tvp"), presetText (-10));
    const auto notes = writeText (home.getChildFile ("notes.txt"), "notes");
    home.getChildFile ("Folder.tvp").createDirectory();

    struct Case { const char* label; juce::File file; juce::String expected; };
    // The links are created while the table is filled, left to right, so they exist before the
    // loop. An empty expected path means no preset: Notes.tvp fails by its target's extension,
    // Folder.tvp by not being a regular file.
    const Case cases[] = {
        { "a preset", preset, preset.getFullPathName() },
        { "a link to it", makeLink (home.getChildFile ("Link.tvp"), "X.tvp"), preset.getFullPathName() },
        { "another kind of file", notes, {} },
        { "a link to it named .tvp", makeLink (home.getChildFile ("Notes.tvp"), "notes.txt"), {} },
        { "a folder", home.getChildFile ("Folder.tvp"), {} },
        { "missing", home.getChildFile ("Missing.tvp"), {} },
        { "dangling", makeLink (home.getChildFile ("Dangling.tvp"), "Missing.tvp"), {} },
        { "no file", juce::File(), {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (realPresetFilePath (c.file), c.expected) << c.label;
}
} // namespace
