/*
 * Turns each input sample into an expected output and the size of its terms. A caller builds the
 * model from settings and a threshold, calls beginBlock when the threshold changes, then process
 * once per sample. process moves the shared threshold ramp once, then takes each channel through
 * key filter, static curve and smoother, and in the look-ahead modes through scheduleFade and the
 * rings before the mix. The settings stay fixed for the object's life, so another mode or ratio
 * needs a new object.
 */
#pragma once

// A plain model of the compressor, one sample at a time in double precision,
// written from the formulas: the static curve with its soft knee, the smoother
// (attack, release, lock, diode constant), feedback, the side-chain filter,
// the look-ahead line with its fade scheduler, the mix, and the threshold ramp;
// the side-chain filter is the framework's single-precision filter.
// It starts from a settled state (silence processed until every ramp ended):
// unity gains, empty rings, filter state 0.

#include <cmath>
#include <vector>

namespace tolwisp::test
{
struct ReferenceSettings
{
    double sampleRate = 48000.0;
    // Modes 1 and 7 feed back, 2 and 8 audition the key, and from 6 up the look-ahead line is in
    // use.
    int mode = 0;                      // 0, 1, 2, 6, 7 or 8
    // At most 2, the size of the state array.
    int channels = 2;
    double ratio = 4.0;                // as the ratio map delivers it: 10000 is infinite
    double knee = 0.0;
    double attackMs = 10.0, releaseMs = 100.0, lockMs = 0.0, diode = -0.7;
    double inputDb = 0.0, outputDb = 0.0, masterDb = 0.0, dryWetPercent = 100.0;
    double lookAheadMs = 0.0;
    bool filterOn = false;
    float filter[5] { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };   // b0, b1, b2, a1, a2 (the juce filter's normalised coefficients)
};

class ReferenceCompressor
{
public:
    ReferenceCompressor (const ReferenceSettings& s, double thresholdDb)
        : settings (s),
          feedback (s.mode == 1 || s.mode == 7),
          lookAhead (s.mode >= 6),
          audition (s.mode == 2 || s.mode == 8),
          length ((int) std::round (2.0 * s.sampleRate * 20.0 / 1000.0)),
          lookAheadSamples (std::min ((int) std::round (s.lookAheadMs * s.sampleRate / 1000.0), length - 1)),
          threshold ((float) normalisedThreshold (thresholdDb)),
          thresholdTarget (threshold)
    {
        // Gains are rounded to hundredths of a decibel: 3.456 dB counts as 3.46 dB. The mix below
        // is rounded to thousandths, so 33.33 % gives 0.333 wet and 0.667 dry.
        const auto gain = [] (double dB) { return std::pow (10.0, std::round (dB * 100.0) / 100.0 / 20.0); };
        gIn = gDet = gain (s.inputDb);
        gOut = gain (s.outputDb);
        gM = gain (s.masterDb);
        wet = std::round (s.dryWetPercent / 100.0 * 1000.0) / 1000.0;
        dry = std::round ((1.0 - wet) * 1000.0) / 1000.0;
        attackCoef = coefficient (s.attackMs);
        releaseCoef = coefficient (s.releaseMs);
        holdSamples = (int) std::round (std::trunc (s.lockMs) * s.sampleRate / 1000.0);

        for (auto& c : state)
        {
            c.delayRing.assign ((size_t) length, 0.0);
            c.keyRing.assign ((size_t) length, 0.0);
            c.gainRing.assign ((size_t) length, 1.0);
            c.segEnd.assign ((size_t) length, 0);
            c.segLength.assign ((size_t) length, 0);
            c.segSlope.assign ((size_t) length, 0.0);
            c.segStart.assign ((size_t) length, 1.0);
            c.segTarget.assign ((size_t) length, 1.0);
            c.readPos = lookAheadSamples;
        }
    }

    // Maps -96 dB to 0 and 0 dB to 1, so -24 dB is 0.75; the curve works on this scale.
    static double normalisedThreshold (double dB) { return (-96.0 - dB) / -96.0; }

    /** A new threshold at a block start: the ramp reaches it after n samples. The
        ramp is the single-precision one of the parameter ramps (a float step added
        once per sample, landing exactly on the target), as the curve hears it. */
    void beginBlock (int n, double newThresholdDb)
    {
        thresholdTarget = (float) normalisedThreshold (newThresholdDb);
        // n must be above 0. From 0.75 to 0.5 in 512 samples the step is about -0.000488.
        thresholdStep = (thresholdTarget - threshold) / (float) n;
        thresholdRising = ! (thresholdStep < 0.0f);
        thresholdLeft = thresholdStep != 0.0f ? n : 0;
    }

    /** One sample of every channel: x the inputs (also the keys), y the outputs,
        scale the size of each output's terms (for tolerances relative to them). */
    void process (const double* x, double* y, double* scale)
    {
        if (thresholdLeft > 0)
        {
            threshold += thresholdStep;

            // Repeated float additions can reach the target early or miss it by rounding, so the
            // ramp ends at the crossing or the last step, whichever comes first.
            if (--thresholdLeft == 0 || (thresholdRising ? threshold >= thresholdTarget : thresholdTarget >= threshold))
            {
                threshold = thresholdTarget;
                thresholdLeft = 0;
            }
        }

        for (int ch = 0; ch < settings.channels; ++ch)
        {
            auto& c = state[ch];
            const double key = filterKey (c, x[ch]);

            if (audition && ! lookAhead)
            {
                y[ch] = key * gDet;
                scale[ch] = std::abs (y[ch]);
                continue;
            }

            if (audition)
            {
                // The slot is read before it is overwritten, so the key comes out a full ring
                // later, 1920 samples at 48 kHz, whatever the look-ahead time.
                y[ch] = c.keyRing[(size_t) c.writePos];
                scale[ch] = std::abs (y[ch]);
                c.keyRing[(size_t) c.writePos] = key * gDet;
                advance (c);
                continue;
            }

            if (! lookAhead)
            {
                const double level = std::abs (gDet * key);

                // In feedback the detector hears the level after the previous gain and the output
                // gain. The new gain waits in feedbackGain, as this sample is still mixed with the
                // old one.
                if (feedback)
                    c.feedbackGain = smooth (c, staticGain ((c.gain * level) * gOut));
                else
                    c.gain = smooth (c, staticGain (level));

                const double wetTerm = gOut * wet * c.gain * x[ch] * gIn, dryTerm = x[ch] * dry;
                y[ch] = (wetTerm + dryTerm) * gM;
                // Absolute terms are added so that cancelling does not shrink the scale: wet 0.5
                // and dry -0.5 give output 0 but scale 1 at unity master gain.
                scale[ch] = (std::abs (wetTerm) + std::abs (dryTerm)) * gM;

                if (feedback)
                    c.gain = c.feedbackGain;
                continue;
            }

            // With 5 ms at 48 kHz the detector reads a key 1680 samples old while the audio coming
            // out is 1920 old, which leaves 240 samples to fade.
            const double level = std::abs (c.keyRing[(size_t) c.readPos]);

            // Here, unlike without look-ahead, the output gain takes no part in the feedback
            // level.
            if (feedback)
                c.feedbackGain = smooth (c, staticGain (c.gain * level));
            else
                c.gain = smooth (c, staticGain (level));

            const double applied = scheduleFade (c, c.gain);
            const double e = c.delayRing[(size_t) c.writePos];
            const double wetTerm = gOut * wet * applied * e * gIn, dryTerm = e * dry;
            y[ch] = (wetTerm + dryTerm) * gM;
            scale[ch] = (std::abs (wetTerm) + std::abs (dryTerm)) * gM;
            c.delayRing[(size_t) c.writePos] = x[ch];
            c.keyRing[(size_t) c.writePos] = key * gDet;
            advance (c);

            if (feedback)
                c.gain = c.feedbackGain;
        }
    }

    double gainOf (int ch) const { return state[ch].gain; }

    /** The static curve at the current threshold. */
    double staticGain (double x) const
    {
        const double t = threshold, r = settings.ratio;
        const bool infinite = std::abs (r) > 999.0;
        // The ratio must not be 0. At ratio 4 and threshold 0.75, an input of 1 gives 0.25 + 0.75
        // * 0.75 = 0.8125: 0 dB in, -18 dB out.
        const double k = infinite ? 1.0 : (r - 1.0) / r;
        const double slope = infinite ? 0.0 : 1.0 / r;
        // Negative ratios narrow the knee: the factor is about 0.15 at -1 and reaches 1 at -100.
        const double widthFactor = r > 0.0 ? 1.0 : std::log10 (std::abs (r) + 0.9) / std::log10 (100.9) * 0.99 + 0.01;
        const double w = widthFactor * settings.knee;
        const auto toLinear = [] (double n) { return std::pow (10.0, (1.0 - n) * -96.0 / 20.0); };
        const double n = x < std::pow (10.0, -4.8) ? 0.0 : (-96.0 - 20.0 * std::log10 (x)) / -96.0;

        double lower = t, upper = t;
        if (! (w < 0.001))
        {
            lower = t - w / 4.0 * k;
            upper = t + w / 4.0 * k;
        }

        if (toLinear (lower) < x && x < toLinear (upper))
        {
            // The parabola meets the straight parts at both edges. At the lower one n - p is -w/2,
            // so the result is q - w/4, the edge itself, which means unity gain.
            const double p = (2.0 - k) * w / 4.0 + t, q = (1.0 - k) * w / 4.0 + t;
            return toLinear (q - (n - p) * (n - p) / w) / x;
        }

        // Silence returns here, before the division by x below.
        if (! (x >= toLinear (upper)))
            return 1.0;

        return toLinear (slope * n + t * k) / x;
    }

private:
    struct Channel
    {
        float lv1 = 0.0f, lv2 = 0.0f;
        double smoothed = 1.0;
        int hold = 0;
        double gain = 1.0, feedbackGain = 1.0;
        std::vector<double> delayRing, keyRing, gainRing, segSlope, segStart, segTarget;
        std::vector<int> segEnd, segLength;
        int writePos = 0, readPos = 0, queueRead = 0, queueWrite = 0, segStep = 0;
        bool rampActive = false;
        double fadeGain = 1.0;
    };

    // The coefficient rule is single precision: the time constants are those of
    // the float coefficients the processor runs with.
    float coefficient (double ms) const
    {
        if (ms < 0.001)
            return 0.0f;
        // With diode -0.7 and 10 ms at 48 kHz this is exp(-0.7 / 480), about 0.99854, so after 10
        // ms about half of the distance remains.
        return std::exp ((float) settings.diode / ((float) ms * (float) settings.sampleRate * 0.001f));
    }

    // The side-chain filter is juce::dsp::IIR::Filter<float>: its single-precision
    // arithmetic, in the framework's order, is part of what the key is.
    double filterKey (Channel& c, double x) const
    {
        if (! settings.filterOn)
            return x;

        const float* f = settings.filter;
        const float input = (float) x;
        const float out = (input * f[0]) + c.lv1;
        // lv1 takes the old lv2, so it must be updated first.
        c.lv1 = (input * f[1]) - (out * f[3]) + c.lv2;
        c.lv2 = (input * f[2]) - (out * f[4]);
        return out;
    }

    double smooth (Channel& c, double g) const
    {
        double& s = c.smoothed;

        // A falling gain re-arms the lock on every attack sample. Once the target no longer lies
        // below, the gain stands still until the lock has run out, then releases. A coefficient of
        // 0 lands on g in one step.
        if (s > g)
        {
            s = (s - g) * attackCoef + g;
            c.hold = holdSamples;
        }
        else if (c.hold >= 1)
        {
            --c.hold;
        }
        else if (s < 1.0)
        {
            s = (s - g) * releaseCoef + g;
        }

        if (s > 1000.0 || std::isinf (s))
            s = 1.0;
        else if (s < 0.0 || std::isnan (s))
            s = 0.0;

        return s;
    }

    void advance (Channel& c) const
    {
        c.writePos = (c.writePos + 1) % length;
        c.readPos = (c.writePos + lookAheadSamples) % length;
    }

    /** The fade that brings each new gain in when its delayed sample comes out. */
    double scheduleFade (Channel& c, double g) const
    {
        const int n = length, la = lookAheadSamples, w = c.writePos, r = c.readPos;
        auto& ring = c.gainRing;
        const auto at = [] (auto& v, int i) -> auto& { return v[(size_t) i]; };
        // w reaches slot r after la samples, so g waits there until its delayed sample comes out.
        at (ring, r) = g;

        if (la <= 0)
            return c.fadeGain = at (ring, w);

        const int previous = r == 0 ? n - 1 : r - 1;

        if (at (ring, previous) > g)
        {
            const int count = c.queueWrite - c.queueRead + (c.queueWrite < c.queueRead ? n : 0);
            // Forward distance round the ring: from slot 1900 to slot 10 of 1920 it is 30.
            const auto distanceTo = [r, n] (int from) { const int len = r - from; return len > 0 ? len : len + n; };
            bool replaced = false;

            // Walks the queued segments from the oldest. The first that falls less steeply than a
            // direct line to g is replaced by that line, and those behind it are dropped by moving
            // queueWrite back.
            for (int j = 0, slot = c.queueRead; j <= count; ++j, slot = (slot + 1) % n)
            {
                double m, start;
                int len;

                if (j == 0)
                {
                    // There are la + 1 steps because the first is taken on this very sample. With
                    // la 4, from 1 to 0.5: 0.9, 0.8, 0.7, 0.6, then the target.
                    m = (g - c.fadeGain) / (la + 1);
                    start = c.fadeGain;
                    len = la;
                }
                else
                {
                    const int p0 = at (c.segEnd, slot == 0 ? n - 1 : slot - 1);
                    len = distanceTo (p0);
                    start = at (ring, p0);
                    m = (g - start) / len;
                }

                if (at (c.segSlope, slot) > m)
                {
                    if (j == 0)
                        c.segStep = 0;
                    at (c.segStart, slot) = start;
                    at (c.segLength, slot) = len;
                    at (c.segSlope, slot) = m;
                    c.queueWrite = slot;
                    at (c.segEnd, slot) = r;
                    at (c.segTarget, slot) = g;
                    c.rampActive = true;
                    replaced = true;
                    break;
                }
            }

            if (! replaced && c.rampActive)
            {
                const int p0 = at (c.segEnd, c.queueWrite);
                const int len = distanceTo (p0);
                c.queueWrite = (c.queueWrite + 1) % n;
                at (c.segEnd, c.queueWrite) = r;
                at (c.segStart, c.queueWrite) = at (ring, p0);
                at (c.segSlope, c.queueWrite) = (g - at (ring, p0)) / len;
                at (c.segTarget, c.queueWrite) = g;
                at (c.segLength, c.queueWrite) = len;
            }
        }

        if (c.rampActive)
        {
            const int k = c.queueRead;

            if (c.segStep < at (c.segLength, k))
            {
                const double v = (c.segStep + 1) * at (c.segSlope, k) + at (c.segStart, k);
                // The fade may only lower the gain stored for this sample, never raise it.
                if (at (ring, w) > v)
                    at (ring, w) = v;
                c.fadeGain = at (ring, w);
                ++c.segStep;
            }
            else
            {
                c.fadeGain = at (c.segTarget, k);
                // A slope of 0 frees the slot: a later falling line is steeper and can take it
                // over.
                at (c.segSlope, k) = 0.0;
                c.segStep = 0;

                if (c.queueRead == c.queueWrite)
                    c.rampActive = false;
                else
                    c.queueRead = (k + 1) % n;
            }
        }

        if (! c.rampActive)
            c.fadeGain = at (ring, w);

        return c.fadeGain;
    }

    ReferenceSettings settings;
    const bool feedback, lookAhead, audition;
    // Members are initialised in declaration order, so length must stand before lookAheadSamples,
    // and threshold before thresholdTarget.
    const int length, lookAheadSamples;
    double gIn = 1.0, gDet = 1.0, gOut = 1.0, gM = 1.0, wet = 1.0, dry = 0.0;
    double attackCoef = 0.0, releaseCoef = 0.0;
    int holdSamples = 0;
    float threshold, thresholdTarget, thresholdStep = 0.0f;
    bool thresholdRising = true;
    int thresholdLeft = 0;
    Channel state[2];
};
} // namespace tolwisp::test
