#pragma once

// Documents that declare entities, one table for every reader's tests: the
// framework's parser expands entities without bounds (and, given a source, reads
// external ones), so every reader must refuse them before it parses.

#include <juce_core/juce_core.h>

#include <vector>

namespace tolwisp::test
{
struct HostileDocument
{
    const char* what;
    const char* declaration;   // the document type declaration; ROOT stands for the root tag
    const char* reference;     // what the root's attribute value holds
};

inline const std::vector<HostileDocument>& hostileDocuments()
{
    static const std::vector<HostileDocument> table {
        { "undefined entity", "<!DOCTYPE ROOT [ <!ENTITY a \"&ppa;\">]>", "&a;" },
        { "self-referring entity", "<!DOCTYPE ROOT [ <!ENTITY a \"&a;\">]>", "&a;" },
        { "nested expansion",
          "<!DOCTYPE ROOT [\n <!ENTITY l0 \"ha\">\n"
          " <!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">\n"
          " <!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">\n"
          " <!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">\n"
          " <!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">\n"
          " <!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">\n"
          " <!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">\n"
          " <!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">\n"
          " <!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">\n"
          " <!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">\n]>",
          "&l9;" },
        { "external entity", "<!DOCTYPE ROOT [ <!ENTITY x SYSTEM \"file:///etc/passwd\">]>", "&x;" },
        // Without a declaration the parser puts the name in the reference's place.
        { "undeclared reference", "", "&passwd;" },
    };
    return table;
}

/** A document of a reader's own form with the entity in it: `carrier` is that
    document with ENTITY where the reference goes. */
inline juce::String hostileText (const HostileDocument& hostile, const juce::String& carrier)
{
    const auto root = carrier.fromFirstOccurrenceOf ("<", false, false).upToFirstOccurrenceOf (" ", false, false);
    return "<?xml version=\"1.0\"?>\n" + juce::String (hostile.declaration).replace ("ROOT", root) + "\n"
         + carrier.replace ("ENTITY", hostile.reference) + "\n";
}

/** The host blob of a text as the framework's writer lays it out ("VC2!", the
    text's length, the text, a 0 byte), built by hand: that writer would not
    write these documents. */
inline juce::MemoryBlock hostBlobOf (const juce::String& text)
{
    juce::MemoryBlock blob ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.getNumBytesAsUTF8());
    blob.append (&length, 4);
    blob.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return blob;
}
} // namespace tolwisp::test
