// Fast log2 and exp2 for the static curve: branch-free polynomials for the vector
// loops, table-driven forms with a short dependency chain for the feedback loops.

#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tolwisp::curvemath
{
/** Normalised level per octave: n = 1 + log2ToNorm * log2 (x), the same as
    (-96 - 20 log10 x) / -96 with the constants folded. */
inline constexpr float log2ToNorm = 0.06271458242999609f;
/** Octaves per normalised unit: 10^((1 - y) * -96 / 20) = 2^((y - 1) * normToLog2). */
inline constexpr float normToLog2 = 15.945254855459337f;

inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline float fromBits (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

/** log2 of a positive, normal, finite x, within 2e-7 besides the rounding of the
    float result (half a unit in its last place: 4e-6 at 120 octaves).
    Branch-free, so loops over it vectorise. */
inline float log2Of (float x) noexcept
{
    const std::uint32_t bits = bitsOf (x);
    const int exponent = (int) (bits >> 23) - 126;                       // x = m * 2^exponent, m in [0.5, 1)
    const float m = fromBits ((bits & 0x007fffffu) | 0x3f000000u);
    // Both arms computed first, then selected: the loops stay free of branches.
    const bool low = m < 0.70710678f;
    const float doubled = (m + m) - 1.0f, plain = m - 1.0f;
    const float t = low ? doubled : plain;                               // in [sqrt(1/2) - 1, sqrt(2) - 1)
    const float e = (float) (exponent - (low ? 1 : 0));
    // ln (1 + t) = t - t^2 / 2 + t^3 P (t), P a minimax polynomial (Cephes logf),
    // evaluated by Estrin's scheme: a short dependency chain for the feedback loops.
    const float z = t * t, z2 = z * z, z4 = z2 * z2;
    const float p01 = 3.3333331174e-1f - 2.4999993993e-1f * t;
    const float p23 = 2.0000714765e-1f - 1.6668057665e-1f * t;
    const float p45 = 1.4249322787e-1f - 1.2420140846e-1f * t;
    const float p67 = 1.1676998740e-1f - 1.1514610310e-1f * t;
    const float p = ((p01 + p23 * z) + (p45 + p67 * z) * z2) + 7.0376836292e-2f * z4;
    const float ln = t + (p * (t * z) - 0.5f * z);
    return ln * 1.4426950408889634f + e;
}

/** 2^e within 2e-7 relative; e is clamped to [-126, 126]; exactly 1 at 0.
    Branch-free, so loops over it vectorise. */
inline float exp2Of (float e) noexcept
{
    e = e < 126.0f ? e : 126.0f;
    e = e > -126.0f ? e : -126.0f;
    constexpr float roundingShift = 12582912.0f;                         // 1.5 * 2^23: adding it rounds to an integer
    const float whole = (e + roundingShift) - roundingShift;
    const float x = (e - whole) * 0.6931471805599453f;                   // in [-ln2 / 2, ln2 / 2]
    // e^x = 1 + x + x^2 Q (x), Q a minimax polynomial (Cephes expf), by Estrin's scheme.
    const float z = x * x, z2 = z * z;
    const float q01 = 5.0000001201e-1f + 1.6666665459e-1f * x;
    const float q23 = 4.1665795894e-2f + 8.3334519073e-3f * x;
    const float q45 = 1.3981999507e-3f + 1.9875691500e-4f * x;
    const float mantissa = (x + 1.0f) + z * ((q01 + q23 * z) + q45 * z2);
    const float scale = fromBits ((std::uint32_t) ((int) whole + 127) << 23);
    return mantissa * scale;
}
//==============================================================================
// Table-driven forms for the feedback loops, where each sample waits for the one
// before: a table step and a quadratic make a shorter dependency chain than the
// long polynomials above, at the same accuracy (2e-7).
struct Log2Table
{
    std::array<float, 128> inverse {}, log2 {};   // 1 / c and log2 (c) at the centre c of each 1/128 of [1, 2)

    Log2Table() noexcept
    {
        for (size_t j = 0; j < 128; ++j)
        {
            const double centre = 1.0 + ((double) j + 0.5) / 128.0;
            inverse[j] = (float) (1.0 / centre);
            log2[j] = (float) std::log2 (centre);
        }
    }
};

struct Exp2Table
{
    std::array<float, 64> power {};   // 2^(j / 64)

    Exp2Table() noexcept
    {
        for (size_t j = 0; j < 64; ++j)
            power[j] = (float) std::exp2 ((double) j / 64.0);
    }
};

inline const Log2Table log2Table;
inline const Exp2Table exp2Table;

/** log2 x with a table step, in two parts whose sum it is: the exponent and the
    table entry (ready early), and the polynomial term (last on the chain), so a
    caller that scales the logarithm can keep one multiply-add after the
    polynomial. x positive, normal and finite. The parts' float sum is within 2e-7
    of log2 x besides two roundings at the result's size (the early part's and
    the sum's: one unit in the result's last place together). */
struct Log2Parts
{
    float early, late;
};

inline Log2Parts log2ShortParts (float x) noexcept
{
    const std::uint32_t bits = bitsOf (x);
    const float exponent = (float) ((int) (bits >> 23) - 127);
    const std::size_t j = (bits >> 16) & 0x7fu;
    const float m = fromBits ((bits & 0x007fffffu) | 0x3f800000u);     // in [1, 2)
    const float r = m * log2Table.inverse[j] - 1.0f;                   // |r| < 1/256
    // log2 (1 + r) to the square: the cubic term stays below 3e-8 octaves.
    const float p = 1.4426950408889634f - 0.7213475204444817f * r;
    return { exponent + log2Table.log2[j], p * r };
}

/** 2^(s / 64) within 2e-7 relative, with a table step, for a caller that has the
    exponent times 64 at hand (a power of two folded into its own coefficients
    costs nothing on the chain). s is clamped to [-8064, 8064]; exactly 1 at 0. */
inline float exp2ShortOf64ths (float s) noexcept
{
    s = s < 8064.0f ? s : 8064.0f;
    s = s > -8064.0f ? s : -8064.0f;
    constexpr float roundingShift = 12582912.0f;                       // 1.5 * 2^23: adding it rounds to an integer
    const float whole = (s + roundingShift) - roundingShift;           // nearest integer: 64 times a multiple of 1/64
    const float d = s - whole;                                         // 64 f, |f| <= 1/128
    const int k = (int) whole;
    // 2^f - 1 to the square (the cubic term stays below 3e-8), f = d / 64 folded
    // into the coefficients.
    const float p = (0.6931471805599453f / 64.0f + (0.2402265069591007f / 4096.0f) * d) * d;
    const float scale = fromBits ((std::uint32_t) ((k >> 6) + 127) << 23);
    return (exp2Table.power[(std::size_t) (k & 63)] * scale) * (1.0f + p);
}

} // namespace tolwisp::curvemath
