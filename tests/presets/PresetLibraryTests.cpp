// The preset library on its own, without the box or the bar: stepping round
// the list, applying an entry, and an action that lists the tree again.

#include "PresetBarTestSupport.h"

#include "PresetLibrary.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
using PresetLibraryAlone = PresetBarFixture;

TEST_F (PresetLibraryAlone, StepsWrapRoundTheListFromEveryStart)
{
    writeText (presets.getChildFile ("A.tvp"), presetText (-10));
    writeText (presets.getChildFile ("B.tvp"), presetText (-20));
    // The library lists the folder when it is built, so the files must be written first.
    PresetLibrary library (*processor);
    ASSERT_EQ (library.presetCount, 3);
    auto& chosen = processor->presetSelection.chosenPresetId;

    struct Case { int from, next, previous; };
    // Ids run from 1 to 3 and wrap at both ends: next from 3 gives 1, previous from 1 gives 3. Id
    // 0, with no entry chosen, steps to the first or the last.
    for (const auto& c : { Case { 1, 2, 3 }, Case { 2, 3, 1 }, Case { 3, 1, 2 }, Case { 0, 1, 3 } })
    {
        SCOPED_TRACE (c.from);
        chosen.store (c.from);
        EXPECT_EQ (library.stepToNext(), c.next);
        EXPECT_EQ (chosen.load(), c.next);
        // stepToNext has stored its result, so the start must be set again before stepping the
        // other way.
        chosen.store (c.from);
        EXPECT_EQ (library.stepToPrevious(), c.previous);
    }

    // Only "Default": both directions stay on it.
    library.setPresetFolder (home.getChildFile ("EmptyPresets").getFullPathName(), {});
    ASSERT_EQ (library.presetCount, 1);
    EXPECT_EQ (library.stepToNext(), 1);
    EXPECT_EQ (library.stepToPrevious(), 1);
}

TEST_F (PresetLibraryAlone, AppliesEntriesAndListsWhatAnActionSaves)
{
    const auto file = writeText (presets.getChildFile ("Sub/Soft.tvp"), presetText (-14, "AHE_ID=\"2.5\""));
    PresetLibrary library (*processor);
    auto owned = std::make_unique<ScriptedDialogs>();
    // The reference is taken before the pointer is moved. The library owns the dialogs from then
    // on, so it must outlive each use of the reference.
    auto& scripted = *owned;
    library.setDialogs (std::move (owned));

    const auto& tree = library.tree();
    ASSERT_EQ (tree.folders.size(), 1u);
    EXPECT_EQ (tree.folders[0].name, "Sub");
    ASSERT_EQ (tree.folders[0].presets.size(), 1u);
    const int id = tree.folders[0].presets[0].id;
    EXPECT_EQ (tree.folders[0].presets[0].name, "Soft");

    library.applyEntry (id);
    EXPECT_FLOAT_EQ (threshold(), -14.0f);
    EXPECT_FLOAT_EQ (processor->editorControlLinks.lookAheadTime.value, 2.5f);
    EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), id);
    EXPECT_EQ (processor->presetSelection.getPresetFile(), file);
    EXPECT_TRUE (processor->presetSelection.presetChangeWatch.load());

    const auto target = presets.getChildFile ("Fresh.tvp");
    // The answer of the file dialog is queued beforehand, because saveAsPreset asks for the target
    // while it runs.
    scripted.files = { target };
    setThreshold (-33.0f);
    library.saveAsPreset();

    ASSERT_TRUE (target.existsAsFile());
    // Saving lists the folder again: "Default", Soft and Fresh make 3. The saved file becomes the
    // named preset, so its new id can be read from idOfNamedPreset.
    EXPECT_EQ (library.presetCount, 3);
    ASSERT_EQ (library.tree().presets.size(), 1u);
    EXPECT_EQ (library.tree().presets[0].name, "Fresh");
    EXPECT_EQ (library.idOfNamedPreset, library.tree().presets[0].id);
    EXPECT_EQ (library.presetIdToPath.at (library.idOfNamedPreset), target.getFullPathName());
}
} // namespace
