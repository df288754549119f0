#pragma once

// Reading and writing of the plug-in's XML documents (settings, presets,
// host state) with the guards that untrusted input needs.

#include <juce_core/juce_core.h>

#include <memory>

namespace tolwisp
{
/** Parses a document, or gives null when the text is not XML, nests deeper
    than any document of this plug-in could (the parser recurses per level),
    declares a document type or entities, or refers to an entity other than
    XML's own; the last two are refused before the parser expands anything.
    When `whyNot` is given it receives the reason of a refusal. */
std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text, juce::String* whyNot = nullptr);

/** Text of untrusted bytes meant as UTF-8: a leading byte-order mark is
    dropped and every byte that is not part of a well-formed sequence becomes
    '?', since the framework's string conversion overruns its buffer on some
    malformed sequences. Stops at the first 0 byte. */
juce::String textFromUntrustedUtf8 (const void* data, size_t numBytes);

/** Larger document files are refused unread: no document of this plug-in comes near. */
inline constexpr juce::int64 maxDocumentFileBytes = 16 * 1024 * 1024;

/** Reads and parses a document file; gives null for a missing file, one that is
    not a regular file (a FIFO would block the read), one larger than
    maxDocumentFileBytes, or text that parseDocument refuses. When `whyNot` is
    given it receives the reason of a refusal. */
std::unique_ptr<juce::XmlElement> parseDocumentFile (const juce::File& file, juce::String* whyNot = nullptr);

/** The one writer of documents: the element with the XML declaration, CR LF
    line ends and lines wrapped at 60 columns, written whole into a temporary
    file beside the target, flushed to the disk and measured, and only then
    renamed onto the target. A symbolic link is written through to the file it
    names; an existing file keeps its mode. A folder, a file that is not a
    regular one, a read-only file (by its mode, whoever runs this) and a link to
    nothing are refused. Missing parent folders are created. On any failure no
    existing file changes, and the result says why ("it is read-only"). */
juce::Result writeDocumentFile (const juce::XmlElement& element, const juce::File& target);

/** The framework's integer reading of an attribute (leading blanks, an
    optional minus, digits, wrap-around on overflow) without its signed
    overflow on "-2147483648". */
int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback = 0);

/** The framework's double reading, with a non-finite text read as the
    fallback. */
double readFiniteDoubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback = 0.0);
} // namespace tolwisp
