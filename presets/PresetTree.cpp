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
        {
            if (const int natural = shownName (a).compareNatural (shownName (b), false); natural != 0)
                return natural < 0;
            return a.getFileName().compare (b.getFileName()) < 0;
        });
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
