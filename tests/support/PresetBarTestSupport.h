/*
 * Builds the surroundings of a preset bar test: an empty home with a preset folder, a processor,
 * and a bar whose dialogs are answered from queues. SetUp makes everything but the bar, so a test
 * can write preset files or links first and then call makeBar, on which idOf, choose and the
 * dialogs pointer rely. The test queues its answers, picks an item by id, and reads the threshold,
 * the dialog log or the described menu.
 */
#pragma once

// Shared rig of the preset bar tests: a real processor in a fresh home folder,
// preset files written by hand, a readable form of the menu, and dialogs
// answered by the test.

#include "FreshUserHome.h"

#include "FactoryPresets.h"
#include "PresetComboBox.h"
#include "TolWispAudioProcessor.h"
#include "UserSettings.h"
#include "XmlFiles.h"

#include <deque>

namespace tolwisp::test
{
/** A preset document as a user's file would hold it. */
inline juce::String presetText (float thresholdDb, const juce::String& extraAttributes = {},
                                const juce::String& plugName = "tolWispQor")
{
    // The value keeps one decimal, so -12.34 is written as -12.3. The extra attributes go in as
    // raw text, not escaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SavedParams PlugNameAtt=\"" + plugName + "\" "
         + extraAttributes + ">\r\n  <PARAM id=\"THRESHOLD_ID\" value=\"" + juce::String (thresholdDb, 1)
         + "\"/>\r\n</SavedParams>\r\n";
}

inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\r\n");
    return file;
}

/** A symbolic link at `link` holding `target` as written ("..", a full path). */
inline juce::File makeLink (const juce::File& link, const juce::String& target)
{
    link.getParentDirectory().createDirectory();
    // Nothing is overwritten: an entry already at the link's path fails the expectation, yet the
    // path is still returned and the test runs on.
    EXPECT_TRUE (juce::File::createSymbolicLink (link, target, false)) << link.getFullPathName();
    return link;
}

/** "Name:id" per item, "Name[...]" per sub-menu, "---" per separator. */
inline juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // The sub-menu test comes before the id, so a sub-menu shows its contents whatever its own
        // id. "Open" with id -1 followed by "Loud" with id 5 gives "Open Loud:5".
        if (item.isSeparator)
            parts.add ("---");
        else if (item.subMenu != nullptr)
            parts.add (item.text + "[" + describe (*item.subMenu) + "]");
        else if (item.itemID == -1)
            parts.add (item.text);
        else
            parts.add (item.text + ":" + juce::String (item.itemID));
    }

    return parts.joinIntoString (" ");
}

inline const juce::String optionsText =
    "Options[Open Save Save as... Save as default Delete Change preset folder Restore factory presets]";

/** Answers the preset actions' questions from queues and logs what was asked and told. */
struct ScriptedDialogs : PresetDialogs
{
    juce::File chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& pattern,
                           int flags, juce::Component*) override
    {
        log.add ("choose " + title);
        lastStart = startFolder;
        lastPattern = pattern;
        lastFlags = flags;
        return take (files, juce::File());
    }

    bool askOkCancel (const juce::String& title, const juce::String& message, juce::Component*) override
    {
        log.add ("ask " + title);
        lastMessage = message;
        return take (answers, false);
    }

    void tell (const juce::String& title, const juce::String& message, juce::Component*) override
    {
        log.add ("tell " + title);
        lastMessage = message;
    }

    // Answers are used up in the order they were pushed. With none left the caller's fallback
    // comes back: an empty file, or false for a question.
    template <typename T>
    static T take (std::deque<T>& queue, T none)
    {
        if (queue.empty())
            return none;
        auto value = queue.front();
        queue.pop_front();
        return value;
    }

    std::deque<juce::File> files;
    std::deque<bool> answers;
    juce::StringArray log;
    juce::File lastStart;
    juce::String lastPattern, lastMessage;
    int lastFlags = 0;
};

/** Delivers the box's asynchronous notifications. */
inline void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

class PresetBarFixture : public FreshUserHome
{
protected:
    void SetUp() override
    {
        // The home is switched first, so the processor and the settings below come about under the
        // temporary one.
        FreshUserHome::SetUp();
        processor = std::make_unique<TolWispAudioProcessor>();
        presets = home.getChildFile ("MyPresets");
        ASSERT_TRUE (presets.createDirectory().wasOk());
        usePresetFolder (presets);
    }

    void TearDown() override
    {
        // The bar was built on a reference to the processor, so it goes first; the home folder is
        // deleted last.
        bar.reset();
        processor.reset();
        FreshUserHome::TearDown();
    }

    static void usePresetFolder (const juce::File& folder)
    {
        const auto path = folder.getFullPathName();
        writeSettings (nullptr, nullptr, &path, nullptr, nullptr);
    }

    PresetComboBox& makeBar()
    {
        bar = std::make_unique<PresetComboBox> (*processor);
        auto owned = std::make_unique<ScriptedDialogs>();
        // Taken before ownership moves on, so the test can still queue answers and read the log.
        // It is stale once the bar is reset or made again.
        dialogs = owned.get();
        bar->comboBox.setDialogs (std::move (owned));
        return *bar;
    }

    int idOf (const juce::File& file) const
    {
        // Ids 0 and 1 are passed over, so the 0 returned below can only mean that no item stands
        // for the file.
        for (const auto& [id, path] : bar->comboBox.presetIdToPath)
            if (id > 1 && path == file.getFullPathName())
                return id;
        return 0;
    }

    // The synchronous notification runs the listeners before this returns, so a test can check the
    // result at once.
    void choose (int id) { bar->comboBox.setSelectedId (id, juce::sendNotificationSync); }

    float threshold() const { return processor->getParameterValue (THRESHOLD_ID); }

    void setThreshold (float dB)
    {
        auto* parameter = processor->parameters.getParameter (THRESHOLD_ID);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (dB));
    }

    static float builtInThreshold()
    {
        auto document = parseDocument (builtInDefaultPreset());
        auto* param = document->getChildByAttribute ("id", THRESHOLD_ID);
        // A document without a threshold entry counts as -6 dB.
        return param != nullptr ? (float) param->getDoubleAttribute ("value") : -6.0f;
    }

    std::unique_ptr<TolWispAudioProcessor> processor;
    std::unique_ptr<PresetComboBox> bar;
    ScriptedDialogs* dialogs = nullptr;
    juce::File presets;
};
} // namespace tolwisp::test
