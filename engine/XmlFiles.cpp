// Guarded XML parsing, and writing through a temporary file that replaces the
// target only once the whole document is on the disk.

#include "XmlFiles.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace tolwisp
{
namespace
{
    // Every document of this plug-in nests two levels deep; anything far deeper
    // is hostile and would exhaust the stack of the recursive parser.
    constexpr int maxNestingDepth = 64;

    bool startsWith (juce::String::CharPointerType p, const char* text)
    {
        return p.compareUpTo (juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
    }

    /** Moves p past the end marker, or leaves it where it is when the text has none. */
    void skipPast (juce::String::CharPointerType& p, const char* end)
    {
        if (const auto at = p.indexOf (juce::CharPointer_ASCII (end)); at >= 0)
            p += at + (int) std::strlen (end);
    }

    /** After an '&': one of XML's five own entities or a character number. The
        framework compares the five ignoring case and expands any other name
        from the document type declaration. */
    bool isPredefinedReference (juce::String::CharPointerType p)
    {
        if (*p == '#')
            return true;

        for (const auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) std::strlen (name)) == 0)
                return true;

        return false;
    }

    /** Why the framework's parser must not see a text, or nothing; decided without
        parsing, the way the parser reads it. The parser recurses once per element
        level, and it expands the entities of a document type declaration without
        bounds (an entity that refers to itself or to an undefined one exhausts the
        stack, nested ones grow without limit). No document of this plug-in declares
        a type or entities or refers to any but XML's own, so such a text is refused
        whole; comments, processing instructions and character data are passed
        over as the parser passes over them. Quotes inside tags are honoured, so
        "/>" in an attribute value does not hide a level. */
    juce::String refusalBeforeParsing (const juce::String& text)
    {
        int depth = 0;
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            const auto c = p.getAndAdvance();

            if (c == '&')
            {
                if (! isPredefinedReference (p))
                    return "it refers to an entity that XML does not define";
                continue;
            }

            if (c != '<')
                continue;

            if (startsWith (p, "!--") || startsWith (p, "![CDATA[") || *p == '?')
            {
                // An unterminated one is read on as text: nothing after it escapes these checks.
                skipPast (p, *p == '?' ? "?>" : p[1] == '-' ? "-->" : "]]>");
                continue;
            }

            if (*p == '!')
                return "it declares a document type or entities";

            const bool closing = *p == '/';
            juce::juce_wchar quote = 0, previous = 0;

            while (! p.isEmpty())
            {
                const auto inTag = p.getAndAdvance();

                if (inTag == '&' && ! isPredefinedReference (p))
                    return "it refers to an entity that XML does not define";

                if (quote != 0)
                {
                    if (inTag == quote)
                        quote = 0;
                    continue;
                }

                if (inTag == '"' || inTag == '\'')
                    quote = inTag;
                else if (inTag == '>')
                    break;

                previous = inTag;
            }

            if (closing)
                --depth;
            else if (previous != '/' && ++depth > maxNestingDepth)
                return "its elements nest deeper than " + juce::String (maxNestingDepth) + " levels";
        }

        return {};
    }
}

juce::String textFromUntrustedUtf8 (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    std::string clean;
    clean.reserve (numBytes);
    size_t i = (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf) ? 3 : 0;

    while (i < numBytes && bytes[i] != 0)
    {
        const auto lead = bytes[i];
        const size_t extra = lead < 0x80 ? 0 : (lead >= 0xc2 && lead <= 0xdf) ? 1 : (lead >= 0xe0 && lead <= 0xef) ? 2
                                                : (lead >= 0xf0 && lead <= 0xf4) ? 3 : (size_t) -1;
        bool wellFormed = extra != (size_t) -1 && i + extra < numBytes;

        for (size_t k = 1; wellFormed && k <= extra; ++k)
            wellFormed = (bytes[i + k] & 0xc0) == 0x80;

        if (wellFormed)
        {
            clean.append (reinterpret_cast<const char*> (bytes + i), extra + 1);
            i += extra + 1;
        }
        else
        {
            clean.push_back ('?');
            ++i;
        }
    }

    return juce::String::fromUTF8 (clean.data(), (int) clean.size());
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text, juce::String* whyNot)
{
    const auto refuse = [whyNot] (const juce::String& reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
    };

    if (const auto reason = refusalBeforeParsing (text); reason.isNotEmpty())
    {
        refuse (reason);
        return {};
    }

    auto document = juce::XmlDocument::parse (text);
    if (document == nullptr)
        refuse ("it is not an XML document");
    return document;
}

std::unique_ptr<juce::XmlElement> parseDocumentFile (const juce::File& file, juce::String* whyNot)
{
    const auto refuse = [whyNot] (const juce::String& reason) -> std::unique_ptr<juce::XmlElement>
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return {};
    };

    std::error_code error;
    const auto type = std::filesystem::status (std::filesystem::u8path (file.getFullPathName().toStdString()), error).type();

    if (type == std::filesystem::file_type::not_found)
        return refuse ("there is no such file");
    if (type != std::filesystem::file_type::regular)
        return refuse (type == std::filesystem::file_type::directory ? "it is a folder" : "it is not a regular file");
    const auto tooLarge = "it is larger than " + juce::String (maxDocumentFileBytes / (1024 * 1024)) + " MB";
    if (file.getSize() > maxDocumentFileBytes)
        return refuse (tooLarge);

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return refuse ("it cannot be read");
    if ((juce::int64) bytes.getSize() > maxDocumentFileBytes)
        return refuse (tooLarge);

    return parseDocument (textFromUntrustedUtf8 (bytes.getData(), bytes.getSize()), whyNot);
}

juce::Result writeDocumentFile (const juce::XmlElement& element, const juce::File& target)
{
    namespace fs = std::filesystem;
    const auto fail = [] (const juce::String& reason) { return juce::Result::fail (reason); };

    if (target == juce::File())
        return fail ("no file is named");

    // The whole text first, so that what reaches the disk can be measured against it.
    juce::MemoryOutputStream text;
    element.writeTo (text, juce::XmlElement::TextFormat());
    const auto expectedBytes = (juce::int64) text.getDataSize();

    // A link is written through: the file it points at gets the document, the link stays.
    std::error_code error;
    auto path = fs::u8path (target.getFullPathName().toStdString());

    if (fs::is_symlink (fs::symlink_status (path, error)))
    {
        path = fs::canonical (path, error);

        if (error)
            return fail ("it is a symbolic link to nothing");
    }

    const juce::File file (juce::String::fromUTF8 (path.u8string().c_str()));
    struct stat existing {};
    const bool exists = ::stat (file.getFullPathName().toRawUTF8(), &existing) == 0;

    if (exists)
    {
        if (S_ISDIR (existing.st_mode))
            return fail ("it is a folder");
        if (! S_ISREG (existing.st_mode))
            return fail ("it is not a regular file");
        // The mode decides too: a process run as root may write any file.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (file.getFullPathName().toRawUTF8(), W_OK) != 0)
            return fail ("it is read-only");
    }
    else if (const auto folder = file.getParentDirectory().createDirectory(); folder.failed())
    {
        return fail ("its folder cannot be created (" + folder.getErrorMessage() + ")");
    }

    // A hidden temporary file beside it, so an interrupted write leaves nothing
    // that a preset menu would list and never a part of a document in its place.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const auto& written = temporary.getFile();
    auto status = juce::Result::ok();

    {
        juce::FileOutputStream out (written);

        if (! out.openedOk())
            return fail ("no file can be made in its folder (" + out.getStatus().getErrorMessage() + ")");

        // The document takes the file's place, not its mode or owner (only root may give a file away).
        if (exists)
        {
            [[maybe_unused]] const auto owner = ::chown (written.getFullPathName().toRawUTF8(), existing.st_uid, existing.st_gid);

            if (::chmod (written.getFullPathName().toRawUTF8(), existing.st_mode & 0777) != 0)
                return fail ("its mode cannot be kept");
        }

        out.write (text.getData(), text.getDataSize());
        out.flush();   // also syncs it to the disk before the rename
        status = out.getStatus();
    }

    // The stream reports a failed write but not a short one (a full disk, a quota, a size limit).
    if (status.failed())
        return fail ("it could not be written (" + status.getErrorMessage() + ")");
    if (const auto size = written.getSize(); size != expectedBytes)
        return fail ("only " + juce::String (size) + " of its " + juce::String (expectedBytes) + " bytes could be written");

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("it could not be replaced");

    return juce::Result::ok();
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
