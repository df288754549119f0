// Units, decimal commas and the one arithmetic step of typed values.

#include "TypedValueEvaluator.h"

namespace tolwisp
{
namespace
{
/** Each of "* + / :" may appear once; two minus signs need a digit between them;
    a second decimal point only after an operator or a minus no digit has followed yet. */
bool passesCharacterCheck (const juce::String& text)
{
    int star = 0, plus = 0, slash = 0, colon = 0, dots = 0, pendingMinus = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        switch (c)
        {
            case '*': if (++star == 2) return false; break;
            case '+': if (++plus == 2) return false; break;
            case '/': if (++slash == 2) return false; break;
            case ':': if (++colon == 2) return false; break;
            case '-': if (++pendingMinus == 2) return false; break;
            case '.':
                ++dots;
                if (dots >= 2 && star == 0 && plus == 0 && slash == 0 && colon == 0 && pendingMinus == 0)
                    return false;
                break;
            default:
                if (c < '0' || c > '9')
                    return false;
                if (pendingMinus > 0)
                    --pendingMinus;
                break;
        }
    }
    return true;
}

/** Index of the operator, or -1: a sign at index 0 belongs to the first number. */
int findOperator (const juce::String& text)
{
    for (auto* sign : { "/", ":", "*", "+" })
    {
        const int i = text.indexOfAnyOf (sign, 0);
        if (i >= 1)
            return i;
    }
    const int i = text.indexOfAnyOf ("-", 1);
    return i >= 1 ? i : -1;
}
} // namespace

bool evaluateTypedValue (juce::String& text, juce::String unit)
{
    if (text.isEmpty())
        return false;

    float f = 1.0f;

    if (unit.isNotEmpty())
    {
        unit = unit.toLowerCase();
        text = text.toLowerCase().trim();

        if (text.endsWith (unit))
        {
            text = text.substring (0, text.length() - unit.length());
            if (unit == "hz" && text.getLastCharacter() == 'k')
            {
                text = text.dropLastCharacters (1);
                f = 1000.0f;
            }
        }
        else if (text.getLastCharacter() == 's' && unit == "ms")
        {
            text = text.dropLastCharacters (1);
            f = 1000.0f;
        }
        else if (text.getLastCharacter() == 'b' && unit == "db")
        {
            text = text.dropLastCharacters (1);
            f = 10.0f;
        }
    }

    text = text.trim().replaceCharacter (',', '.').removeCharacters (" ");

    if (! passesCharacterCheck (text))
        return false;

    const int i = findOperator (text);
    if (i < 0)
    {
        const float v = (float) text.getDoubleValue() * f;
        text = juce::String ((double) v);
        return true;
    }

    const float a = (float) text.substring (0, i).getDoubleValue();
    const float b = (float) text.substring (i + 1).getDoubleValue();
    float result = 0.0f;

    switch (text[i])
    {
        case '/':
        case ':':
            if (b == 0.0f)
            {
                // For the ratio this is the infinite ratio.
                text = "1000";
                return true;
            }
            result = a * f / b;
            break;
        case '*': result = a * f * b; break;
        case '+': result = (a + b) * f; break;
        default:  result = (a - b) * f; break;
    }

    text = juce::String ((double) result, 2, false);
    return true;
}
} // namespace tolwisp
