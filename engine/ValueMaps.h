#pragma once

// Slider positions of the ratio, lock-time and look-ahead controls and the
// values they stand for. Shared by the processor and the controls so that the
// text shown, the value typed and the value heard agree. Single precision.

namespace tolwisp
{
/** Ratio for a ratio slider position (0 to 9.9); 10000 stands for infinity. */
float sliderPositionToRatio (float position) noexcept;

/** Inverse of sliderPositionToRatio; the infinite ratio maps to 8. */
void ratioToSliderPosition (float ratio, float& position) noexcept;

/** Exponential time taper: milliseconds for a position from 0 to maximum.
    Positions below 0.11307 are taken as milliseconds. */
float timeTaper (float position, float maximum) noexcept;

/** Inverse taper without the linear start; callers use positions below 0.11307 as they are. */
float timeToSliderPosition (float milliseconds, float maximum) noexcept;

float absoluteValue (float value) noexcept;

/** Position that shows a stored time: the linear start below 0.11307 ms, else the inverse taper. */
float timeToDisplayedPosition (float milliseconds, float maximum) noexcept;

inline constexpr float taperLinearLimit = 0.11307f;
inline constexpr float infiniteRatio = 10000.0f;

/** The lock time's range, 0 to this many ms; also the maximum of its taper. */
inline constexpr float lockTimeMaximumMs = 50.0f;
/** The look-ahead switch's range, 0 to this many ms; also the maximum of its
    taper. The look-ahead line holds twice this, the latency it reports. */
inline constexpr float lookAheadMaximumMs = 20.0f;
/** The side-chain filter is on from this frequency up; below it the control reads OFF. */
inline constexpr float keyFilterOnFromHz = 15.1f;
} // namespace tolwisp
