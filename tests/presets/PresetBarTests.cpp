// The preset menu built from a real folder tree, the bar's look, and the bar:
// applying presets, stepping, fallbacks, the modified marker and its start text.

#include "PresetBarTestSupport.h"

#include "ControlsTestSupport.h"
#include "Palette.h"

using namespace tolwisp;
using namespace tolwisp::test;

namespace
{
//==============================================================================
// Menu

using PresetMenu = PresetBarFixture;

// Ids follow the order of the listing and start at 2, because 1 belongs to "Default". Inside a
// folder the subfolders come before its own files, so C gets 2, B gets 3 and A gets 4.
TEST_F (PresetMenu, ListsTheFolderTreeDepthFirstThenDefaultAndOptions)
{
    writeText (presets.getChildFile ("A.tvp"), presetText (-10));
    writeText (presets.getChildFile ("S/B.tvp"), presetText (-11));
    writeText (presets.getChildFile ("S/T/C.tvp"), presetText (-12));
    // Neither a file with another extension nor a folder without presets may leave a trace in the
    // menu. Empty/Deeper checks that a nested empty folder does not keep its parent listed either.
    writeText (presets.getChildFile ("notes.txt"), "not a preset");
    writeText (presets.getChildFile ("Empty/readme.txt"), "no presets here");
    presets.getChildFile ("Empty/Deeper").createDirectory();

    auto& box = makeBar().comboBox;

    EXPECT_EQ (describe (*box.getRootMenu()), "S[T[C:2] B:3] A:4 Default:1 --- " + optionsText);
    // The count includes "Default": three files and the default entry make 4, which is also the
    // highest id.
    EXPECT_EQ (box.presetCount, 4);
    EXPECT_EQ (box.presetIdToPath.at (2), presets.getChildFile ("S/T/C.tvp").getFullPathName());
    EXPECT_EQ (box.presetIdToPath.at (4), presets.getChildFile ("A.tvp").getFullPathName());
    // No default preset file is recorded here, so id 1 maps to an empty path and the flag checked
    // below is false.
    EXPECT_EQ (box.presetIdToPath.at (1), "");
    EXPECT_FALSE (box.defaultPresetFileSet);
    EXPECT_FALSE (box.getWantsKeyboardFocus());
}

TEST_F (PresetMenu, MenuAndSteppingFollowNameOrderAndHiddenFilesNeverShow)
{
    // Created out of name order, so neither creation order nor its reverse
    // (what some file systems return) passes for name order.
    for (const char* name : { "zeta.tvp", "guitar 10/Riff.tvp", "Take 9.tvp", "Bass/slap 3.tvp", "drums/Room.tvp",
                              "Bass/Slap 12.tvp", "Alpha.tvp", "Guitar 2/Strum.tvp", "take 10.tvp",
                              "Guitar 2/acoustic/Fingers.tvp", "Bass/slap 1.tvp", "take 1.tvp", ".trash/Old.tvp" })
        writeText (presets.getChildFile (name), presetText (-10));

    // What an interrupted write leaves behind, named as the writer names it.
    juce::TemporaryFile orphan (presets.getChildFile ("x.tvp"), juce::TemporaryFile::useHiddenFile);
    // TemporaryFile deletes its file when it is destroyed, so both objects must live until the bar
    // has listed the folder. This one is alone in MixBus, so that folder must not show up either.
    juce::TemporaryFile orphanInFolder (presets.getChildFile ("MixBus/Well fitted.tvp"), juce::TemporaryFile::useHiddenFile);
    for (auto* temporary : { &orphan, &orphanInFolder })
        writeText (temporary->getFile(), presetText (-10));
    // The orphan carries the preset extension, so its leading dot is what has to keep it out of
    // the menu.
    ASSERT_TRUE (orphan.getFile().getFileName().startsWith (".x_temp"));
    ASSERT_TRUE (orphan.getFile().getFileName().endsWith (".tvp"));

    auto& presetBar = makeBar();
    auto& box = presetBar.comboBox;

    // Names compare without regard to case and with digits read as whole numbers: slap 3 stands
    // before Slap 12 and Guitar 2 before guitar 10, where comparing digit by digit would swap both
    // pairs.
    EXPECT_EQ (describe (*box.getRootMenu()),
               "Bass[slap 1:2 slap 3:3 Slap 12:4] drums[Room:5] Guitar 2[acoustic[Fingers:6] Strum:7] guitar 10[Riff:8] "
               "Alpha:9 take 1:10 Take 9:11 take 10:12 zeta:13 Default:1 --- "
                   + optionsText);
    ASSERT_EQ (box.presetCount, 13);

    // The buttons step through the same order, from "Default" round to it again.
    const auto shown = [&] { return processor->presetSelection.getPresetFile().getRelativePathFrom (presets); };
    // Starting on "Default", one click per entry must end on "Default" again. Calling
    // buttonClicked directly needs neither a layout nor the message loop.
    const auto walk = [&] (PresetNAV_Button& button)
    {
        juce::StringArray steps;
        for (int i = 0; i < box.presetCount; ++i)
        {
            presetBar.buttonClicked (&button);
            // Id 1 is tested first because the default entry has an empty path here, so there is
            // no file name to show.
            steps.add (processor->presetSelection.chosenPresetId.load() == 1 ? "Default" : shown());
        }
        return steps;
    };

    const juce::StringArray nameOrder { "Bass/slap 1.tvp", "Bass/slap 3.tvp", "Bass/Slap 12.tvp", "drums/Room.tvp",
                                        "Guitar 2/acoustic/Fingers.tvp", "Guitar 2/Strum.tvp", "guitar 10/Riff.tvp",
                                        "Alpha.tvp", "take 1.tvp", "Take 9.tvp", "take 10.tvp", "zeta.tvp", "Default" };
    EXPECT_EQ (walk (presetBar.nextButton).joinIntoString (", "), nameOrder.joinIntoString (", "));

    // The walk back also starts on "Default", so just the presets are reversed and "Default"
    // returns to the end: zeta comes first, slap 1 twelfth and "Default" thirteenth.
    auto backwards = nameOrder;
    backwards.removeString ("Default");
    std::reverse (backwards.begin(), backwards.end());
    backwards.add ("Default");
    EXPECT_EQ (walk (presetBar.previousButton).joinIntoString (", "), backwards.joinIntoString (", "));
}

TEST_F (PresetMenu, LinksThatLoopListEachPresetOnceAndTheButtonsStepThroughEachOnce)
{
    const auto deep = writeText (presets.getChildFile ("Bass/Deep.tvp"), presetText (-21));
    writeText (presets.getChildFile ("Lead.tvp"), presetText (-22));
    // Both folder links lead back to the preset folder: one points to the folder it is in, the
    // other to the parent of Bass. A listing that simply followed them would descend into the same
    // folders again and again.
    makeLink (presets.getChildFile ("a"), ".");
    makeLink (presets.getChildFile ("Bass/b"), "..");
    // A link to a file makes no loop, so it is an entry of its own, with its own name and id,
    // beside the preset it points to.
    makeLink (presets.getChildFile ("Favourite.tvp"), "Bass/Deep.tvp");

    auto& presetBar = makeBar();
    auto& box = presetBar.comboBox;
    EXPECT_EQ (describe (*box.getRootMenu()), "Bass[Deep:2] Favourite:3 Lead:4 Default:1 --- " + optionsText);
    presetBar.setBoundsAndScale (0, 0, 200, 20, 1);

    const auto walk = [&] (PresetNAV_Button& button)
    {
        juce::StringArray steps;
        for (int i = 0; i < box.presetCount; ++i)
        {
            presetBar.buttonClicked (&button);
            // The box text can identify each stop because the four entries have different names.
            steps.add (box.getText());
        }
        return steps.joinIntoString (", ");
    };
    EXPECT_EQ (walk (presetBar.nextButton), "Deep, Favourite, Lead, Default");
    EXPECT_EQ (walk (presetBar.previousButton), "Lead, Favourite, Deep, Default");

    // The link applies its preset's values and stays the entry chosen.
    setThreshold (-40.0f);
    choose (3);
    EXPECT_FLOAT_EQ (threshold(), -21.0f);
    EXPECT_EQ (processor->presetSelection.getPresetFile(), presets.getChildFile ("Favourite.tvp"));
    // The selection keeps the path of the link instead of its target, so entry 3 stays distinct
    // from entry 2 although both give a threshold of -21.
    EXPECT_NE (processor->presetSelection.getPresetFile(), deep);
}

TEST_F (PresetMenu, MissingOrUnusableFolderGivesOnlyDefaultAndOptions)
{
    for (const juce::String& folder : { home.getChildFile ("gone").getFullPathName(), juce::String ("relative/path") })
    {
        SCOPED_TRACE (folder);
        const auto path = folder;
        // The settings must be written before the bar is made, since the bar takes its folder from
        // them when it is built.
        writeSettings (nullptr, nullptr, &path, nullptr, nullptr);
        auto& box = makeBar().comboBox;
        EXPECT_EQ (describe (*box.getRootMenu()), "Default:1 --- " + optionsText);
        EXPECT_EQ (box.presetCount, 1);
    }
}

// The name is matched without regard to case and against the top folder alone: Sub/Warm.tvp has
// the lower id 2 but is passed over for Warm.tvp with id 3.
TEST_F (PresetMenu, NamedRebuildPicksTheTopFolderFileAndKeepsTheRecordedDefault)
{
    writeText (presets.getChildFile ("Sub/Warm.tvp"), presetText (-10));
    const auto top = writeText (presets.getChildFile ("Warm.tvp"), presetText (-11));
    // The recorded default is just a path here. The test writes no file there, and the listing
    // still takes it over as the path of id 1.
    const auto recorded = home.getChildFile ("mine.tvp").getFullPathName();
    writeSettings (nullptr, nullptr, nullptr, &recorded, nullptr);

    auto& box = makeBar().comboBox;
    EXPECT_TRUE (box.defaultPresetFileSet);

    box.setPresetFolder (presets.getFullPathName(), "warm.TVP");

    EXPECT_EQ (describe (*box.getRootMenu()), "Sub[Warm:2] Warm:3 Default:1 --- " + optionsText);
    EXPECT_EQ (box.idOfNamedPreset, 3);
    EXPECT_EQ (box.presetIdToPath.at (3), top.getFullPathName());
    EXPECT_EQ (box.presetIdToPath.at (1), recorded);

    // A name that matches nothing gives -1, replacing the 3 from the call before, so an old match
    // cannot pass for a new one.
    box.setPresetFolder (presets.getFullPathName(), "Cold.tvp");
    EXPECT_EQ (box.idOfNamedPreset, -1);
}

//==============================================================================
// Look

const juce::Colour grey { palette::inactiveGrey };
const juce::Colour light { palette::light };
// The expected colour is blended from the palette the way the painting blends it, so the checks
// need no fixed numbers.
const juce::Colour dimOverGrey = grey.overlaidWith (dimLightColour);

// The image starts fully transparent, so a corner cut off by the rounding shows as alpha below
// 0xff. The size stays 20 by 20 at each scale, which keeps pixel positions comparable.
juce::Image paintButton (PresetNAV_Button& button, bool down, float scale = 1.0f)
{
    button.setBounds (0, 0, 20, 20);
    button.scale = scale;
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (image);
    button.paintButton (g, false, down);
    return image;
}

// Blending and antialiasing round a little, so each channel, alpha included, may be off by 3. The
// bytes are promoted to int before the subtraction, so 10 - 12 gives -2 and not a wrapped value.
bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

TEST (PresetBarLook, NavigationButtonsAreGreySquaresWithArrowsRoundedOnTheirOuterSide)
{
    // The direction follows from the name given to the constructor: 1 for previous, 2 for next, 0
    // for a name that is neither.
    PresetNAV_Button previous ("Previous preset"), next ("Next preset"), other ("Something");
    EXPECT_EQ (previous.navDirection, 1);
    EXPECT_EQ (next.navDirection, 2);
    EXPECT_EQ (other.navDirection, 0);
    EXPECT_FALSE (previous.getWantsKeyboardFocus());

    const auto up = paintButton (previous, false);
    EXPECT_TRUE (near (up.getPixelAt (11, 10), dimOverGrey)) << up.getPixelAt (11, 10).toDisplayString (true);
    EXPECT_TRUE (near (up.getPixelAt (3, 10), grey));              // left of the tip at (6.67, 10)
    EXPECT_LT (up.getPixelAt (0, 0).getAlpha(), 0xff);             // rounded outer corners
    EXPECT_TRUE (near (up.getPixelAt (19, 0), grey));             // square inner corners
    EXPECT_TRUE (near (paintButton (previous, true).getPixelAt (11, 10), light));

    const auto right = paintButton (next, false);
    // The checks mirror those of the previous button: pixel 11 becomes 19 - 11 = 8, and 15 lies
    // beyond a tip that now points right.
    EXPECT_TRUE (near (right.getPixelAt (8, 10), dimOverGrey));
    EXPECT_TRUE (near (right.getPixelAt (15, 10), grey));
    EXPECT_TRUE (near (right.getPixelAt (0, 0), grey));
    EXPECT_LT (right.getPixelAt (19, 19).getAlpha(), 0xff);

    // Radius 2 x scale: the pixel just inside the corner is covered at 2, not at 4.
    EXPECT_GT (paintButton (previous, false, 1.0f).getPixelAt (0, 1).getAlpha(), 0x80);
    // The centre of this pixel is (0.5, 1.5). With radius 2 the arc's centre is (2, 2), about 1.58
    // away, so the pixel is inside. With radius 4 it is (4, 4), about 4.3 away, so most of the
    // pixel is cut off.
    EXPECT_LT (paintButton (previous, false, 2.0f).getPixelAt (0, 1).getAlpha(), 0x80);

    const auto plain = paintButton (other, false);
    // Without a direction no arrow is drawn, so the middle is flat grey and can be compared
    // exactly. The two opposite corners show that both sides are rounded.
    EXPECT_EQ (plain.getPixelAt (10, 10).getARGB(), grey.getARGB());
    EXPECT_LT (plain.getPixelAt (0, 0).getAlpha(), 0xff);
    EXPECT_LT (plain.getPixelAt (19, 19).getAlpha(), 0xff);
}

TEST (PresetBarLook, MenuItemsAreLightTextOnGreyWithHighlightAndSubMenuArrow)
{
    PresetSelector_LAF look;
    const int w = 200, h = 24;
    juce::Image image (juce::Image::ARGB, w, h, true);
    {
        // The inner scope ends the Graphics before the pixels are read, so no drawing is still
        // under way on the image.
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, w, h);
        // The flags after the area are, in order: separator, active, highlighted, ticked, has a
        // submenu. The item is passed as ticked, and the look must ignore that.
        look.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, true, true, true, "Options", {}, nullptr, nullptr);
    }
    writeToGallery (image, "preset-menu-item-highlighted");

    EXPECT_TRUE (near (image.getPixelAt (120, 2), dimOverGrey));                   // highlight, no tick drawn
    EXPECT_TRUE (near (image.getPixelAt (w - 14, h / 2), light));                   // arrow at (w-16..w-8, 8..16)
    EXPECT_TRUE (near (image.getPixelAt (w - 4, h / 2), dimOverGrey));
    EXPECT_TRUE (near (image.getPixelAt (4, h / 2), dimOverGrey));                   // text starts 10 px in

    juce::Image plain (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (plain);
        look.drawPopupMenuBackground (g, w, h);
        look.drawPopupMenuItem (g, { 0, 0, w, h }, false, true, false, false, false, "Bass", {}, nullptr, nullptr);
    }
    // Without highlight and submenu the same two positions show the bare background, so the
    // colours found above came from those flags.
    EXPECT_EQ (plain.getPixelAt (120, 2).getARGB(), grey.getARGB());
    EXPECT_EQ (plain.getPixelAt (w - 14, h / 2).getARGB(), grey.getARGB());
}

// Serves as the parent in which the menu opens. Its width of 320 leaves a margin of 10 on each
// side of a bar 300 wide, and its height leaves room for the menu below.
struct TestEditor : juce::AudioProcessorEditor
{
    explicit TestEditor (juce::AudioProcessor& p) : AudioProcessorEditor (p) { setSize (320, 600); }
    void paint (juce::Graphics& g) override { g.fillAll (darkColour); }
};

/** The editor with the box's menu open inside it, cut to the menu. */
juce::Image openMenuPicture (juce::Component& editor, PresetComboBox& presetBar)
{
    // The popup opens through posted messages, so the queue has to run before the menu can be
    // found among the children.
    presetBar.comboBox.showPopup();
    deliverMessages();
    juce::Component* menu = nullptr;
    // The bar is the one child the test added to the editor, so another child is taken to be the
    // menu.
    for (auto* child : editor.getChildren())
        if (child != &presetBar)
            menu = child;
    // A fatal ASSERT would not compile here, because it returns without a value from a function
    // that returns an image. After a failure the picture is therefore taken of the whole editor.
    EXPECT_NE (menu, nullptr) << "the menu opens as a child of the editor";
    const auto picture = editor.createComponentSnapshot (menu != nullptr ? menu->getBounds() : editor.getLocalBounds(),
                                                         true, 1.0f);
    // The popup is closed and the queue run once more, so the dismissal is finished before the
    // caller destroys the editor.
    presetBar.comboBox.hidePopup();
    deliverMessages();
    return picture;
}

using PresetBarPicture = PresetBarFixture;

TEST_F (PresetBarPicture, BarAndMenuDrawInTheirLookAndTheMenuOpensInsideTheEditor)
{
    writeText (presets.getChildFile ("Warm and very long preset name that does not fit.tvp"), presetText (-10));
    writeText (presets.getChildFile ("Drums/Kick.tvp"), presetText (-11));

    auto& presetBar = makeBar();
    {
        TestEditor editor (*processor);
        editor.addAndMakeVisible (presetBar);
        presetBar.setBoundsAndScale (10.0f, 10.0f, 300.0f, 20.0f, 1.0f);

        // Child positions are relative to the bar. The buttons are squares of the bar's height at
        // both ends, and the box gets the rest: 300 - 2 x 20 = 260.
        EXPECT_EQ (presetBar.previousButton.getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
        EXPECT_EQ (presetBar.nextButton.getBounds(), juce::Rectangle<int> (280, 0, 20, 20));
        EXPECT_EQ (presetBar.comboBox.getBounds(), juce::Rectangle<int> (20, 0, 260, 20));

        const auto closed = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        // The snapshot is in editor coordinates, so the bar's offset of 10 is added to the point
        // (150, 1) in the bar. That close to the top edge no text is expected.
        EXPECT_EQ (closed.getPixelAt (10 + 150, 10 + 1).getARGB(), grey.getARGB());    // name field
        EXPECT_EQ (presetBar.comboBox.findColour (juce::ComboBox::textColourId), light);

        // The menu's parent is the editor, found from the box.
        auto& look = presetBar.selectorLook;
        const auto options = juce::PopupMenu::Options().withTargetComponent (&presetBar.comboBox);
        // An explicit parent wins over the search from the target component. Options with neither
        // give null, so the menu is not placed inside a component.
        EXPECT_EQ (look.getParentComponentForMenuOptions (options), &editor);
        EXPECT_EQ (look.getParentComponentForMenuOptions (options.withParentComponent (&presetBar)), &presetBar);
        EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);

        const ScopedScreen screen;   // the menu measures itself against the screen
        const auto open = openMenuPicture (editor, presetBar);
        writeToGallery (open, "preset-bar-menu-open");
        EXPECT_EQ (open.getPixelAt (open.getWidth() - 30, 3).getARGB(), grey.getARGB());
        // The bar is used again after this scope, so it is detached before the editor is
        // destroyed.
        editor.removeChildComponent (&presetBar);
    }

    for (const float scale : { 1.0f, 2.0f })
    {
        processor->presetSelection.presetModified.store (true);
        choose (idOf (presets.getChildFile ("Drums/Kick.tvp")));
        // The flag has to be set after the choice, since choosing a preset leaves it false, and
        // updateModifiedMarker would then add no star.
        processor->presetSelection.presetModified.store (true);
        presetBar.updateModifiedMarker();
        presetBar.setBoundsAndScale (0.0f, 0.0f, 200.0f * scale, 20.0f * scale, scale);
        writeToGallery (presetBar.createComponentSnapshot (presetBar.getLocalBounds(), true, 1.0f),
                        "preset-bar-modified-scale-" + juce::String ((int) scale));
        EXPECT_EQ (presetBar.comboBox.getText(), "*Kick");
        // The font follows the scale: 14 at scale 1 and 28 at scale 2.
        EXPECT_FLOAT_EQ (presetBar.selectorLook.menuFont.getHeight(), 14.0f * scale);
    }
}

//==============================================================================
// Bar

using PresetBar = PresetBarFixture;

TEST_F (PresetBar, ChoosingAPresetAppliesItsParametersAndSettings)
{
    const auto file = writeText (presets.getChildFile ("Loud.tvp"),
                                 presetText (-20.5f, "fZoomID=\"-30.0\" INP_SLIDER_ID=\"1\" AHE_ON_OFF_ID=\"1\" "
                                                     "AHE_ID=\"5.0\" SIDECHAIN_SET_ID=\"1\" AUDITION_ID=\"1\""));
    const auto bogus = writeText (presets.getChildFile ("Bogus.tvp"), presetText (-3, "AHE_ID=\"1e9\""));
    auto& presetBar = makeBar();
    const int id = idOf (file);
    auto& selection = processor->presetSelection;
    // Both values are the opposite of what choosing must leave behind, so the checks below cannot
    // pass on start values.
    selection.presetOutOfChooser = true;
    selection.allPresetValues.store (false);

    choose (id);

    EXPECT_FLOAT_EQ (threshold(), -20.5f);
    EXPECT_FLOAT_EQ (processor->getParameterValue (KNEE_ID), 0.0f);   // absent: its default
    // These settings are not read as parameters: the preset's attributes land in the editor's
    // links, and two of them, audition and look-ahead, are then followed into the processor.
    const auto& links = processor->editorControlLinks;
    EXPECT_FLOAT_EQ (links.fZoom.value, -30.0f);
    EXPECT_TRUE (links.inputSlider.value);
    EXPECT_TRUE (links.lookAheadOn.value);
    EXPECT_FLOAT_EQ (links.lookAheadTime.value, 5.0f);
    EXPECT_TRUE (links.sideChainSet.value);
    EXPECT_TRUE (links.audition.value);
    EXPECT_TRUE (processor->auditionOn.load());                 // reached the engine
    EXPECT_FLOAT_EQ (processor->lookAheadMs.load(), 5.0f);

    EXPECT_EQ (selection.chosenPresetId.load(), id);
    EXPECT_EQ (selection.getPresetFile(), file);
    EXPECT_FALSE (selection.presetOutOfChooser);
    EXPECT_TRUE (selection.allPresetValues.load());
    EXPECT_FALSE (selection.presetModified.load());
    // True after a preset was applied. It is false after a file of another product, which changes
    // no values.
    EXPECT_TRUE (selection.presetChangeWatch.load());
    EXPECT_EQ (presetBar.comboBox.getText(), "Loud");

    choose (idOf (bogus));   // a look-ahead time beyond the line is kept; the line limits it in samples
    EXPECT_FLOAT_EQ (links.lookAheadTime.value, 1.0e9f);
}

TEST_F (PresetBar, StepsThroughTheListAndWrapsAround)
{
    writeText (presets.getChildFile ("A.tvp"), presetText (-10));
    writeText (presets.getChildFile ("B.tvp"), presetText (-20));
    auto& presetBar = makeBar();
    auto& chosen = processor->presetSelection.chosenPresetId;
    // Three entries: "Default" is 1, A is 2 and B is 3.
    ASSERT_EQ (presetBar.comboBox.presetCount, 3);
    ASSERT_EQ (chosen.load(), 1);

    // Not listening before the first layout.
    presetBar.nextButton.triggerClick();
    // triggerClick posts the click, so the queue must run before the result means anything, even
    // where nothing should happen.
    deliverMessages();
    EXPECT_EQ (chosen.load(), 1);

    presetBar.setBoundsAndScale (0, 0, 200, 20, 1);
    // A second layout must not make one click count twice: two steps back from 1 would end on 2
    // instead of 3.
    presetBar.setBoundsAndScale (0, 0, 200, 20, 1);
    presetBar.previousButton.triggerClick();
    deliverMessages();
    EXPECT_EQ (chosen.load(), 3);   // previous on "Default": the last preset
    EXPECT_EQ (processor->presetSelection.getPresetFile().getFullPathName(), presetBar.comboBox.presetIdToPath[3]);

    const auto step = [&] (PresetNAV_Button& b) { presetBar.buttonClicked (&b); return chosen.load(); };
    EXPECT_EQ (step (presetBar.nextButton), 1);   // next on the last: "Default"
    EXPECT_EQ (presetBar.comboBox.getText(), "Default");
    EXPECT_EQ (step (presetBar.nextButton), 2);
    EXPECT_EQ (presetBar.comboBox.getText(), "A");
    EXPECT_FLOAT_EQ (threshold(), -10.0f);

    // Id 0 is in no list position: next goes to "Default" and previous to the last entry. The id
    // is stored again in each pass because a step overwrites it.
    for (const auto& [button, expected] : { std::pair { &presetBar.nextButton, 1 }, { &presetBar.previousButton, 3 } })
    {
        chosen.store (0);   // "No preset selected" or a preset from outside the menu
        EXPECT_EQ (step (*button), expected);
    }
}

TEST_F (PresetBar, OnlyDefaultReappliesWhenTheMarkerShows)
{
    usePresetFolder (home.getChildFile ("EmptyPresets"));
    auto& presetBar = makeBar();
    ASSERT_EQ (presetBar.comboBox.presetCount, 1);
    presetBar.setBoundsAndScale (0, 0, 200, 20, 1);

    // -40 is a probe value: applying the default would replace it with the built-in threshold.
    setThreshold (-40.0f);
    presetBar.buttonClicked (&presetBar.nextButton);
    EXPECT_FLOAT_EQ (threshold(), -40.0f) << "Default without the marker is not applied again";

    processor->presetSelection.presetModified.store (true);
    presetBar.updateModifiedMarker();
    EXPECT_EQ (presetBar.comboBox.getText(), "*Default");

    // In a list of one, a step lands on the entry it came from. With the marker showing, that step
    // resets the values; without it, it changes nothing.
    presetBar.buttonClicked (&presetBar.previousButton);
    EXPECT_FLOAT_EQ (threshold(), builtInThreshold());
    EXPECT_EQ (presetBar.comboBox.getText(), "Default");
    // The text "-" stands for no marker, so it is never empty when the marker is off.
    EXPECT_EQ (presetBar.markerText, "-");
}

TEST_F (PresetBar, UnusablePresetFilesFallBackToTheBuiltInDefault)
{
    // The text stops in the middle of a tag and cannot be parsed as XML, yet the file is still
    // listed, because an entry depends on the name and not on the content.
    writeText (presets.getChildFile ("Broken.tvp"), "<SavedParams PlugNameAtt=\"tolWispQor\"><PARAM");
    const auto gone = writeText (presets.getChildFile ("Gone.tvp"), presetText (-30));
    auto& presetBar = makeBar();

    for (const auto* name : { "Broken", "Gone" })
    {
        SCOPED_TRACE (name);
        const auto file = presets.getChildFile (juce::String (name) + ".tvp");
        const int id = idOf (file);
        ASSERT_GT (id, 1);
        // The file must exist while the bar lists the folder, or it would have no id to choose, so
        // it is deleted just before the choice.
        if (file == gone)
            gone.deleteFile();

        setThreshold (-40.0f);
        choose (id);

        EXPECT_FLOAT_EQ (threshold(), builtInThreshold());
        // The id falls back to 1 because the default's values are now in use, while the file and
        // the box text still name the preset that was asked for.
        EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), 1);
        EXPECT_EQ (processor->presetSelection.getPresetFile(), file);
        EXPECT_EQ (presetBar.comboBox.getText(), name);
    }
}

TEST_F (PresetBar, PresetOfAnotherProductIsNotApplied)
{
    // The last argument sets the product name in the file. The preset is readable, so unlike a
    // broken file it does not bring in the default: values stay as they were, while id, file and
    // text still follow the choice.
    const auto file = writeText (presets.getChildFile ("Other.tvp"), presetText (-30, "AUDITION_ID=\"1\"", "other"));
    auto& presetBar = makeBar();
    setThreshold (-40.0f);

    choose (idOf (file));

    EXPECT_FLOAT_EQ (threshold(), -40.0f);
    EXPECT_FALSE (processor->editorControlLinks.audition.value);
    EXPECT_FALSE (processor->presetSelection.presetChangeWatch.load());
    EXPECT_EQ (processor->presetSelection.chosenPresetId.load(), idOf (file));
    EXPECT_EQ (processor->presetSelection.getPresetFile(), file);
    EXPECT_EQ (presetBar.comboBox.getText(), "Other");
}

TEST_F (PresetBar, MarkerShowsWhenModifiedAndSurvivesAnOptionsChoice)
{
    const auto file = writeText (presets.getChildFile ("Soft.tvp"), presetText (-10));
    auto& presetBar = makeBar();
    const int id = idOf (file);
    choose (id);

    presetBar.updateModifiedMarker();
    EXPECT_EQ (presetBar.comboBox.getText(), "Soft") << "no marker while nothing was modified";

    processor->presetSelection.presetModified.store (true);
    presetBar.updateModifiedMarker();
    EXPECT_EQ (presetBar.comboBox.getText(), "*Soft");
    // Showing the marker uses up the flag, so a later call reacts to a new change and not to this
    // one.
    EXPECT_FALSE (processor->presetSelection.presetModified.load());
    // The starred text is no menu entry, so the box reports id 0. That is what lets the same entry
    // count as a new choice further down.
    EXPECT_EQ (presetBar.comboBox.getSelectedId(), 0);

    // An entry of "Options" comes back as id -1: nothing is applied, the marker stays.
    setThreshold (-40.0f);
    choose (-1);
    EXPECT_EQ (presetBar.comboBox.getText(), "*Soft");
    EXPECT_FLOAT_EQ (threshold(), -40.0f);

    // The same preset chosen again counts as a change and clears the marker.
    choose (id);
    EXPECT_FLOAT_EQ (threshold(), -10.0f);
    EXPECT_EQ (presetBar.comboBox.getText(), "Soft");

    // A preset from outside the menu shows its file name with the marker.
    processor->presetSelection.presetOutOfChooser = true;
    processor->presetSelection.chosenPresetId.store (0);
    processor->presetSelection.setPresetFile (home.getChildFile ("My.take.tvp"));
    presetBar.updateModifiedMarker();
    // Just the last extension is removed, so the dot inside the name stays.
    EXPECT_EQ (presetBar.comboBox.getText(), "*My.take");
}

// One restored selection and what the new bar must make of it. The id of the listed file is
// written as -1 in both id fields, because it is known once the bar has listed the folder.
struct StartCase
{
    const char* label;
    const char* file;    // below the home folder, "" for none
    bool outOfChooser;
    int chosenId;        // -1: the listed file's id
    bool allValues;
    const char* expectedText;
    int expectedId;
};

TEST_F (PresetBar, StartTextFollowsTheRestoredSelectionAndAppliesNothing)
{
    const auto listed = writeText (presets.getChildFile ("Listed.tvp"), presetText (-10));
    writeText (home.getChildFile ("Elsewhere/My.take.tvp"), presetText (-11));
    // An existing file wins over the stored id: id 9 is corrected to that of Listed. With no file
    // the result is "Default", whatever the id; with a missing one it is 0. The star appears where
    // allValues is false, unless the file is gone.
    const StartCase cases[] = {
        { "default", "", false, 1, true, "Default", 1 },
        { "default modified", "", false, 5, false, "*Default", 1 },
        { "menu preset", "MyPresets/Listed.tvp", false, -1, true, "Listed", -1 },
        { "menu preset modified", "MyPresets/Listed.tvp", false, -1, false, "*Listed", -1 },
        { "stale id", "MyPresets/Listed.tvp", false, 9, false, "*Listed", -1 },
        { "file gone", "MyPresets/Gone.tvp", false, 2, false, "No preset selected", 0 },
        { "outside the menu", "Elsewhere/My.take.tvp", true, 0, true, "My.take", 0 },
        { "outside the menu modified", "Elsewhere/My.take.tvp", true, 3, false, "*My.take", 0 },
        { "outside the menu, file gone", "Elsewhere/Gone.tvp", true, 0, false, "No preset selected", 0 },
    };

    // Set once before the loop, so a bar in one of the rows that applied something would also be
    // noticed in the rows after it.
    setThreshold (-40.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto& selection = processor->presetSelection;
        selection.setPresetFile (*c.file == 0 ? juce::File() : home.getChildFile (c.file));
        selection.presetOutOfChooser = c.outOfChooser;
        // Listed is the one preset in the folder, so its id is 2, the first after "Default". It
        // has to be given as a number, as the bar for this row does not exist yet.
        selection.chosenPresetId.store (c.chosenId == -1 ? 2 : c.chosenId);
        selection.allPresetValues.store (c.allValues);

        // The selection must be complete before this call, because the bar works out its start
        // text while it is built.
        auto& presetBar = makeBar();

        EXPECT_EQ (presetBar.comboBox.getText(), c.expectedText);
        EXPECT_EQ (selection.chosenPresetId.load(), c.expectedId == -1 ? idOf (listed) : c.expectedId);
        const juce::String shown (c.expectedText);
        // The marker text is the whole starred name, or "-" when the expected text has no star.
        EXPECT_EQ (presetBar.markerText, shown.startsWithChar ('*') ? shown : juce::String ("-"));
        EXPECT_FLOAT_EQ (threshold(), -40.0f);
    }
}
} // namespace
