// The settings file: its five fields read and written one at a time.

#include "UserSettings.h"
#include "TolWispConstants.h"
#include "XmlFiles.h"

namespace tolwisp
{
// Turns backslash-spelled sub paths into native per-user paths and keeps the settings as
// attributes of a single XML root element. The reader and the writer both find the file through
// settingsFile and parse it with parseDocumentFile, and nothing is cached between calls, so each
// call sees what is on disk at that moment. Both take one pointer per value, and a null pointer
// means the caller has no interest in that value.
juce::String userDataPath (juce::File::SpecialLocationType location, const juce::String& subPath)
{
    auto place = juce::File::getSpecialLocation (location);

    // A trailing separator yields an empty last token, which is skipped: "Tolvark\tolWisp_Qor\"
    // adds just the two folders "Tolvark" and "tolWisp_Qor".
    for (const auto& part : juce::StringArray::fromTokens (subPath, pathSeparator, {}))
        if (part.isNotEmpty())
            place = place.getChildFile (part);

    auto path = place.getFullPathName();

    // Joining the parts drops the trailing separator, so it is put back here; the endsWith test
    // avoids doubling it when the path already ends with one.
    if (subPath.endsWith (pathSeparator) || subPath.isEmpty())
        path = path.endsWith (juce::File::getSeparatorString()) ? path : path + juce::File::getSeparatorString();

    return path;
}

juce::File settingsFolder()
{
    return juce::File (userDataPath (juce::File::userApplicationDataDirectory, settingsSubPath));
}

juce::File settingsFile() { return settingsFolder().getChildFile (settingsFileName); }
juce::File userDefaultPresetFile() { return settingsFolder().getChildFile (defaultPresetFileName); }

juce::String defaultPresetFolderPath()
{
    return userDataPath (juce::File::userApplicationDataDirectory, presetsSubPath);
}

// Read, change, write back: the whole document is rewritten each time, so values not passed
// survive only because the existing root is loaded first.
void writeSettings (const float* height, const int* sizeStep, const juce::String* presetFolder,
                    const juce::String* defaultPresetFile, const bool* presetsInstalled)
{
    using S = UserSettings;
    const auto file = settingsFile();
    std::unique_ptr<juce::XmlElement> root;

    if (file.exists())
    {
        root = parseDocumentFile (file);

        // The tag comparison ignores case, as the framework's does; anything
        // else in the file is not ours to merge into.
        if (root != nullptr && ! root->hasTagName (settingsRootTag))
            root.reset();
    }

    // Reached for a missing file, one that does not parse and one with another root tag; the write
    // then starts from an empty root.
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (settingsRootTag);

    if (height != nullptr)
        root->setAttribute (S::heightAttribute, (double) *height);
    if (sizeStep != nullptr)
        root->setAttribute (S::sizeStepAttribute, *sizeStep);
    if (presetFolder != nullptr)
        root->setAttribute (S::presetFolderAttribute, *presetFolder);
    if (defaultPresetFile != nullptr)
        root->setAttribute (S::defaultPresetAttribute, *defaultPresetFile);
    if (presetsInstalled != nullptr)
        root->setAttribute (S::presetsInstalledAttribute, *presetsInstalled ? 1 : 0);

    root->setAttribute (PlugNameAtt, plugNameValue);

    writeDocumentFile (*root, file);
}

void readSettings (float* height, int* sizeStep, juce::String* presetFolder,
                   juce::String* defaultPresetFile, bool* presetsInstalled)
{
    using S = UserSettings;
    auto root = parseDocumentFile (settingsFile());

    // An unreadable file reads as a root without attributes.
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (settingsRootTag);

    const auto has = [&root] (const char* name) { return root->hasAttribute (name); };

    if (height != nullptr)
    {
        *height = S::defaultHeight;

        if (has (S::heightAttribute))
        {
            // An out-of-range height is dropped, not clamped: a stored 900 gives 421, not 892. NaN
            // fails both comparisons and so leaves the default too.
            const auto stored = (float) root->getDoubleAttribute (S::heightAttribute);

            if (stored >= S::minHeight && stored <= S::maxHeight)
                *height = stored;
        }
    }

    if (sizeStep != nullptr)
    {
        const int stored = readIntAttribute (*root, S::sizeStepAttribute, S::defaultSizeStep);
        *sizeStep = (stored >= 0 && stored <= S::maxSizeStep) ? stored : S::defaultSizeStep;
    }

    // Only a missing attribute gives the default folder; one stored as an empty string is returned
    // empty.
    if (presetFolder != nullptr)
        *presetFolder = has (S::presetFolderAttribute) ? root->getStringAttribute (S::presetFolderAttribute)
                                                       : defaultPresetFolderPath();

    // Empty when no default preset has been stored.
    if (defaultPresetFile != nullptr)
        *defaultPresetFile = root->getStringAttribute (S::defaultPresetAttribute);

    if (presetsInstalled != nullptr)
        *presetsInstalled = root->getBoolAttribute (S::presetsInstalledAttribute, false);
}
} // namespace tolwisp
