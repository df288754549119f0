// The walk of a preset folder: name order, each real folder once, links.

#include "PresetTree.h"

#include "FactoryPresets.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>

namespace tolwisp
{
namespace
{
    namespace fs = std::filesystem;

    /** The path with every link and "." or ".." resolved; empty when any part
        of it does not exist or cannot be looked up. */
    juce::String realPath (const juce::File& file)
    {
        std::error_code error;
        const auto real = fs::canonical (fs::u8path (file.getFullPathName().toStdString()), error);
        return error ? juce::String() : juce::String::fromUTF8 (real.u8string().c_str());
    }

    /** The visible children of a folder in the order the menu lists them and
        the bar steps through them: the shown names compared ignoring case with
        numbers by value ("Take 2" before "take 10"), the exact file name
        breaking ties. Hidden files (an interrupted write's temporary file)
        never show. */
    std::vector<juce::File> presetTreeLevel (const juce::File& folder, int whatToLookFor, const juce::String& pattern)
    {
        const auto found = folder.findChildFiles (whatToLookFor | juce::File::ignoreHiddenFiles, false, pattern);
        const bool folders = whatToLookFor == juce::File::findDirectories;
        const auto shownName = [folders] (const juce::File& f)
        { return folders ? f.getFileName() : f.getFileNameWithoutExtension(); };

        std::vector<juce::File> children (found.begin(), found.end());
        // Stable: it stays within bounds even if the name order were not transitive.
        std::stable_sort (children.begin(), children.end(), [&] (const juce::File& a, const juce::File& b)
        { return menuListsBefore (shownName (a), a.getFileName(), shownName (b), b.getFileName()); });
        return children;
    }

    class Walk
    {
    public:
        void run (const juce::File& folder, PresetTree& root)
        {
            if (claim (folder))
                level (folder, root, 0);

            // Links last, so that a folder shows where it really is, not where
            // a link that happens to sort before it points at it.
            while (! links.empty())
            {
                const auto link = links.front();
                links.pop_front();

                if (claim (link.folder))
                    level (link.folder, *link.node, link.depth);
            }
        }

    private:
        struct PendingLink
        {
            juce::File folder;
            PresetTree* node;   // stays put: a level's folder list is sized once
            int depth;
        };

        /** True the first time a real folder comes up. */
        bool claim (const juce::File& folder)
        {
            const auto real = realPath (folder);
            return real.isNotEmpty() && walked.insert (real).second;
        }

        void level (const juce::File& folder, PresetTree& node, int depth)
        {
            const auto subFolders = presetTreeLevel (folder, juce::File::findDirectories, "*");
            node.folders.resize (depth < maxPresetTreeDepth ? subFolders.size() : 0);

            for (size_t i = 0; i < node.folders.size(); ++i)
            {
                auto& child = node.folders[i];
                child.name = subFolders[i].getFileName();

                if (subFolders[i].isSymbolicLink())
                    links.push_back ({ subFolders[i], &child, depth + 1 });
                else if (claim (subFolders[i]))
                    level (subFolders[i], child, depth + 1);
            }

            for (const auto& file : presetTreeLevel (folder, juce::File::findFiles, juce::String ("*") + presetFileExtension))
                if (const auto real = realPresetFilePath (file); real.isNotEmpty())
                    node.presets.push_back ({ 0, file.getFileNameWithoutExtension(), file, real });
        }

        std::set<juce::String> walked;
        std::deque<PendingLink> links;
    };

    /** Numbers the presets in menu order and drops the folders left without any. */
    bool number (PresetTree& node, int& nextId)
    {
        std::vector<PresetTree> kept;

        for (auto& child : node.folders)
            if (number (child, nextId))
                kept.push_back (std::move (child));

        node.folders = std::move (kept);

        for (auto& entry : node.presets)
            entry.id = nextId++;

        return ! node.folders.empty() || ! node.presets.empty();
    }

    void collect (const PresetTree& node, const juce::String& prefix, std::vector<NamedPreset>& out)
    {
        for (const auto& child : node.folders)
            collect (child, prefix + child.name + "/", out);

        for (const auto& entry : node.presets)
            out.push_back ({ prefix + entry.name, entry });
    }
}

bool menuListsBefore (const juce::String& shownA, const juce::String& fileNameA,
                      const juce::String& shownB, const juce::String& fileNameB)
{
    if (const int natural = shownA.compareNatural (shownB, false); natural != 0)
        return natural < 0;
    return fileNameA.compare (fileNameB) < 0;
}

bool menuListsPathBefore (const juce::String& pathA, const juce::String& pathB)
{
    const auto a = juce::StringArray::fromTokens (pathA, "/", {});
    const auto b = juce::StringArray::fromTokens (pathB, "/", {});

    for (int i = 0; i < a.size() && i < b.size(); ++i)
    {
        const bool folderA = i + 1 < a.size(), folderB = i + 1 < b.size();

        if (folderA != folderB)
            return folderA;   // a level's sub-folders come before its presets
        if (a[i] == b[i])
            continue;

        const auto fileName = [folderA] (const juce::String& name) { return folderA ? name : name + presetFileExtension; };
        return menuListsBefore (a[i], fileName (a[i]), b[i], fileName (b[i]));
    }

    return false;
}

PresetTree listPresetTree (const juce::File& folder, int firstId)
{
    PresetTree root;
    Walk().run (folder, root);
    number (root, firstId);
    return root;
}

std::vector<NamedPreset> presetsInMenuOrder (const PresetTree& tree)
{
    std::vector<NamedPreset> presets;
    collect (tree, {}, presets);
    return presets;
}

juce::String realPresetFilePath (const juce::File& file)
{
    const auto real = realPath (file);
    std::error_code error;

    if (real.isEmpty() || ! real.endsWithIgnoreCase (presetFileExtension)
        || ! fs::is_regular_file (fs::u8path (real.toStdString()), error))
        return {};

    return real;
}
} // namespace tolwisp
