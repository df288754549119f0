// The native dialogs behind the preset actions' questions and messages.

#include "PresetDialogs.h"

namespace tolwisp
{
// Puts the preset actions' questions to the user through JUCE's native dialogs, each of which
// blocks until it is answered. Cancelling the chooser gives an empty juce::File, which callers
// must test for before they use the result.
juce::File PresetDialogs::chooseFile (const juce::String& title, const juce::File& startFolder,
                                      const juce::String& pattern, int flags, juce::Component* parent)
{
    juce::FileChooser chooser (title, startFolder, pattern, true, false, parent);

    if (! chooser.showDialog (flags, nullptr))
        return {};

    return chooser.getResult();
}

bool PresetDialogs::askOkCancel (const juce::String& title, const juce::String& message, juce::Component* associated)
{
    // The null callback makes the call wait and return the answer; with a callback it would return
    // false at once.
    return juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, message, associated,
                                                    nullptr);
}

void PresetDialogs::tell (const juce::String& title, const juce::String& message, juce::Component* associated)
{
    juce::NativeMessageBox::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, message, associated);
}
} // namespace tolwisp
