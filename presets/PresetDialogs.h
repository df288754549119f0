#pragma once

// The questions, choosers and messages of the preset file actions, behind one interface
// so that the actions can run without a person to answer them.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tolwisp
{
struct PresetDialogs
{
    virtual ~PresetDialogs() = default;

    /** A native, modal file or folder chooser (flags of
        juce::FileBrowserComponent); gives no file when nothing was chosen. */
    virtual juce::File chooseFile (const juce::String& title, const juce::File& startFolder,
                                   const juce::String& pattern, int flags, juce::Component* parent);

    /** A native, modal OK/Cancel box without icon, owned by the component's
        window; true only for OK. */
    virtual bool askOkCancel (const juce::String& title, const juce::String& message, juce::Component* associated);

    /** A native, modal message box with a warning icon and one button, owned by
        the component's window. */
    virtual void tell (const juce::String& title, const juce::String& message, juce::Component* associated);
};
} // namespace tolwisp
