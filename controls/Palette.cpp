// The widget font, built from the embedded face on first use.

#include "Palette.h"

#include "BinaryData.h"

namespace tolwisp
{
const juce::Font& widgetFont()
{
    static const juce::Font font = []
    {
        auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::RobotoCondensedMedium_ttf,
                                                                 (size_t) BinaryData::RobotoCondensedMedium_ttfSize);
        return juce::Font (typeface).withExtraKerningFactor (0.05f);
    }();
    return font;
}
} // namespace tolwisp
