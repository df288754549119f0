#include "XmlFiles.h"

#include <cmath>

namespace tolwisp
{
namespace
{
    // Every document of this plug-in nests two levels deep; anything far deeper
    // is hostile and would exhaust the stack of the recursive parser.
    constexpr int maxNestingDepth = 64;

    /** Upper bound of the element nesting of a text, counted without parsing:
        quotes inside tags are honoured, so "/>" in an attribute value does not
        hide a level; comments and declarations never lower the count. */
    bool nestsWithinLimit (const juce::String& text)
    {
        int depth = 0;
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            if (p.getAndAdvance() != '<')
                continue;

            const auto kind = *p;
            const bool closing = kind == '/';
            const bool counts = ! closing && kind != '?' && kind != '!';
            juce::juce_wchar quote = 0, previous = 0;

            while (! p.isEmpty())
            {
                const auto c = p.getAndAdvance();

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                    continue;
                }

                if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;

                previous = c;
            }

            if (closing)
                --depth;
            else if (counts && previous != '/' && ++depth > maxNestingDepth)
                return false;
        }

        return true;
    }
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
{
    if (! nestsWithinLimit (text))
        return {};

    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> parseDocumentFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    return parseDocument (file.loadFileAsString());
}

bool writeDocumentFile (const juce::XmlElement& element, const juce::File& target)
{
    if (target.isDirectory())
        return false;

    const bool created = ! target.exists();

    if (created && ! target.create().wasOk())
        return false;

    const auto removePlaceholder = [&]
    {
        if (created && target.getSize() == 0)
            target.deleteFile();
        return false;
    };

    // A hidden temporary file, so an interrupted write leaves nothing that a
    // preset menu would list.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return removePlaceholder();

        element.writeTo (out, juce::XmlElement::TextFormat());
        out.flush();

        if (out.getStatus().failed())
            return removePlaceholder();
    }

    if (temporary.overwriteTargetFileWithTemporary())
        return true;

    return removePlaceholder();
}

int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    if (! element.hasAttribute (name))
        return fallback;

    const auto text = element.getStringAttribute (name);
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::uint32 magnitude = 0;

    for (;;)
    {
        const auto c = p.getAndAdvance();

        if (c < '0' || c > '9')
            break;

        magnitude = magnitude * 10u + (juce::uint32) (c - '0');
    }

    return (int) (negative ? 0u - magnitude : magnitude);
}

double readFiniteDoubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    if (! element.hasAttribute (name))
        return fallback;

    const double value = element.getDoubleAttribute (name, fallback);
    return std::isfinite (value) ? value : fallback;
}
} // namespace tolwisp
