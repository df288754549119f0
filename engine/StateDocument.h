#pragma once

// The SavedParams document, the one reader and writer of the processor's whole
// state: the host state, preset files and the default preset are its forms.
// Its root attributes stand once, in a table in StateDocument.cpp.

#include <juce_core/juce_core.h>

#include <memory>

namespace tolwisp
{
class TolWispAudioProcessor;

struct StateDocument
{
    /** The forms differ in which root attributes they carry and read: the host
        state adds the preset selection and reads catchThresh, a preset file adds
        zoomOffset, and the default preset reads the side-chain and audition
        switches as numbers, any non-zero one being on. */
    enum Form
    {
        hostState = 1,
        presetFile = 2,
        defaultPreset = 4
    };

    /** The processor's parameter tree with the form's attributes set (the host
        state or preset file form); null if the tree gives no element. */
    static std::unique_ptr<juce::XmlElement> create (TolWispAudioProcessor&, Form);

    /** Applies a document of this product: the attributes the form reads, then
        the parameter tree (for the host state only under the tree's own tag).
        Drops unreadable PARAM values from the document first. The tree keeps the
        document's table attributes and parameter children, and of everything
        else only a few, so that no document makes later saves slow. Gives false
        and changes nothing for another product's document. The caller refreshes. */
    static bool apply (TolWispAudioProcessor&, juce::XmlElement& document, Form);

    /** Whether the document names this product, whatever its tag. */
    static bool isOfThisProduct (const juce::XmlElement& document);

    /** Whether it is a whole state of this product: named so, under the state's
        own tag. If not, `whyNot` (when given) receives what such a document is
        and what this one has instead, worded for a file: 'a <SavedParams>
        element with PlugNameAtt="tolWispQor"; this file has <Other>'. */
    static bool isWholeState (const juce::XmlElement& document, juce::String* whyNot = nullptr);

    /** The document of a host blob ("VC2!", a little-endian length, the text),
        reading only the bytes the blob has whatever its length field says; null
        for anything else. */
    static std::unique_ptr<juce::XmlElement> fromHostBlob (const void* data, int sizeInBytes);

    /** The file a stored path names. Documents and the settings file may hold
        any text, and only an absolute path names a file. */
    static juce::File fileFromPath (const juce::String& path);
};
} // namespace tolwisp
