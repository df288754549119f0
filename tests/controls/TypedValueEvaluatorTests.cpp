// Typed values with units and arithmetic, as the value boxes read them.

#include <gtest/gtest.h>

#include "TypedValueEvaluator.h"

using tolwisp::evaluateTypedValue;

namespace
{
struct Case
{
    const char* typed;
    const char* unit;
    const char* expected; // nullptr: refused
};

// Every unit an "any" row of the table holds for.
const char* const allUnits[] = { "", "dB", "ms", "%", "Hz" };

const Case cases[] = {
    { "", "dB", nullptr },
    { "", "", nullptr },
    { "   ", "dB", "0" },
    { "dB", "dB", "0" },
    { "-6 dB", "dB", "-6" },
    { "-6dB", "dB", "-6" },
    { "-6 DB", "dB", "-6" },
    { "-6", "dB", "-6" },
    { "-0.6b", "dB", "-6" },
    { "-6db5", "dB", nullptr },
    { "2 kHz", "Hz", "2000" },
    { "2khz", "Hz", "2000" },
    { "2k", "Hz", nullptr },
    { "2k Hz", "Hz", nullptr },
    { "1.5s", "ms", "1500" },
    { "1.5 S", "ms", "1500" },
    { "2/4s", "ms", "500.00" },
    { "5 sec", "ms", nullptr },
    { "50%", "%", "50" },
    { "50 %", "%", "50" },
    { "4:1", "dB", "4.00" },
    { "4/1", "dB", "4.00" },
    { "4.00 : 1 dB", "dB", "4.00" },
    { "\xe2\x88\x9e : 1 dB", "dB", nullptr },
    { "1\t5", "", nullptr },
};

// Rows that hold for any unit.
const Case anyUnitCases[] = {
    { "0,5", nullptr, "0.5" },
    { "1 000", nullptr, "1000" },
    { "12.3456789", nullptr, "12.3457" },
    { "1500000", nullptr, "1.5e+06" },
    { "1.5+2.5", nullptr, "4.00" },
    { "1.5-2.5", nullptr, nullptr },
    { "1.5-.5", nullptr, "1.00" },
    { "-5-3", nullptr, "-8.00" },
    { "5*-3", nullptr, "-15.00" },
    { "5--3", nullptr, nullptr },
    { "2**3", nullptr, nullptr },
    { "1..5", nullptr, nullptr },
    { "4:0", nullptr, "1000" },
    { "5/", nullptr, "1000" },
    { "5*", nullptr, "0.00" },
    { "5-", nullptr, "5.00" },
    { "2*3/4", nullptr, "0.50" },
    { "10/3", nullptr, "3.33" },
    { "/5", nullptr, "0" },
    { "*5", nullptr, "0" },
    { "+5", nullptr, "5" },
    { "1e3", nullptr, nullptr },
    { "inf", nullptr, nullptr },
    { "nan", nullptr, nullptr },
};

void expectOutcome (const char* typed, const char* unit, const char* expected)
{
    juce::String text = juce::String::fromUTF8 (typed);
    const bool accepted = evaluateTypedValue (text, unit);
    SCOPED_TRACE (juce::String ("typed \"") + typed + "\" unit \"" + unit + "\"");
    if (expected == nullptr)
    {
        EXPECT_FALSE (accepted) << "text became " << text;
    }
    else
    {
        ASSERT_TRUE (accepted);
        EXPECT_EQ (text, expected);
    }
}
} // namespace

TEST (TypedValueEvaluator, UnitRows)
{
    for (const auto& c : cases)
        expectOutcome (c.typed, c.unit, c.expected);
}

TEST (TypedValueEvaluator, RowsForAnyUnit)
{
    for (const auto& c : anyUnitCases)
        for (auto* unit : allUnits)
            expectOutcome (c.typed, unit, c.expected);
}

TEST (TypedValueEvaluator, FactorScalesOperatorResults)
{
    expectOutcome ("1+2 s", "ms", "3000.00");
    expectOutcome ("3-1 kHz", "Hz", "2000.00");
    expectOutcome ("2*3b", "dB", "60.00");
    // Division by zero is the infinite ratio, never scaled.
    expectOutcome ("4/0 s", "ms", "1000");
}
