// Positions of the ratio and time controls to values and back.

#include "ValueMaps.h"

#include <cmath>

namespace tolwisp
{
// Four branches meet at 7, 8 and 9: 1 to 10, then 10 up to infinity, then about -100 to -1, then v
// - 10, so 9.5 gives -0.5.
float sliderPositionToRatio (float v) noexcept
{
    float r;

    if (v >= 0.0f && v <= 7.0f)
        r = std::pow (10.0f, v / 7.0f);
    else if (v > 7.0f && v <= 8.0f)
        r = std::pow (10.0f, 2.0f * (v - 7.0f)) + 9.0f;
    else if (v > 8.0f && v <= 9.0f)
        r = -std::pow (10.0f, 2.0f * (9.0f - v));
    else
        r = (v - 2.0f) - 8.0f;

    // The second branch would reach 109 at 8, so positions from about 7.98 snap to infinity. The
    // sign is dropped, so the start of the negative branch joins them.
    if (std::abs (r) > 99.99f)
        r = infiniteRatio;

    return r;
}

void ratioToSliderPosition (float r, float& position) noexcept
{
    if (r >= 0.0f)
    {
        // Ratios under 1 share position 0; 19 gives 7 + 0.5 * log10(10) = 7.5.
        if (r <= 1.0f)            position = 0.0f;
        else if (r >= 99.99f)     position = 8.0f;
        else if (r <= 10.0f)      position = 7.0f * std::log10 (r);
        else                      position = 7.0f + 0.5f * std::log10 (r - 9.0f);
        return;
    }

    // Negative ratios, and NaN, which fails every comparison above.
    if (r >= -1.0f)               position = (r + 8.0f) + 2.0f;
    else if (r <= -99.99f)        position = 8.0f;
    else                          position = 9.0f - 0.5f * std::log10 (std::abs (r));
}

float timeTaper (float v, float maximum) noexcept
{
    if (v < taperLinearLimit)
        return v;

    // With maximum 50, position 25 gives 50 * 10^-1.475, about 1.67 ms; the maximum maps to
    // itself.
    return maximum * std::pow (10.0f, (v / maximum - 1.0f) * 2.95f);
}

float timeToSliderPosition (float x, float maximum) noexcept
{
    // Zero milliseconds would yield minus infinity, which timeToDisplayedPosition avoids through
    // its linear start.
    return std::log10 (x / maximum) * maximum / 2.95f + maximum;
}

float absoluteValue (float value) noexcept
{
    return std::abs (value);
}

float timeToDisplayedPosition (float milliseconds, float maximum) noexcept
{
    return milliseconds < taperLinearLimit ? milliseconds : timeToSliderPosition (milliseconds, maximum);
}
} // namespace tolwisp
