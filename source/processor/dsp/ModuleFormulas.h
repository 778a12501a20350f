// The scalar reference of the sixteen module types that process sound: the formula of each, for
// one sample of every channel. The module slots' two paths share them (the vector
// path for its coefficients, its fall-backs and the types it has no kernel for);
// the AVX2 kernels must give exactly their floats.
//
// Each formula names its precision step by step: the parts written in float are
// computed in float, the rest in double from the float sample and amount, and the
// result is narrowed to float. A fused multiply-add would round differently, so
// contraction stays off in every file that includes this one.
#pragma once

#include "ContractionOff.h"

#include "FirstOnTie.h"
#include "ModuleCoefficients.h"
#include "ModuleSlots.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane::moduleFormulas
{

//==============================================================================
// One kernel per module type. Each has
//   Coeffs                    the values that depend only on the amount (and the rate / channel count),
//   guard (v)                 the type's single-precision guard: false leaves every channel unchanged,
//   make (v, ctx)             computes Coeffs for an amount,
//   apply (coeffs, ctx, i)    transforms sample i of every channel, in channel order.
// The types that have an AVX2 kernel also have
//   sample (coeffs, x)        the formula for one sample (apply runs it for every channel).
// sign (x) below is +1 for x > 0 and -1 otherwise (also for 0 and NaN).

/** Where a slot's block and state are. */
struct SlotContext
{
    float* const* channels;
    int numChannels;
    double processingRate;
    float* holdCounter;               // &holdCounters[band * 4 + slot]
    float* heldSamples;               // &heldSamples[band * 4 + slot], stride 16 per channel
    ModuleSlots::Filter* filters;     // &moduleFilters[band * 4 + slot], stride 16 per channel
};

constexpr int stride = ModuleSlots::slotsPerChannel;

inline double signOf (float x) noexcept       { return x > 0.0f ? 1.0 : -1.0; }

inline bool positiveGuard (float v) noexcept  { return v > 0.0f; }
inline bool notHalfGuard (float v) noexcept   { return v != 0.5f; }   // a NaN amount runs

inline bool sameBits (float a, float b) noexcept
{
    uint32_t ua, ub;
    std::memcpy (&ua, &a, sizeof (ua));
    std::memcpy (&ub, &b, sizeof (ub));
    return ua == ub;
}

/** Runs a kernel's sample formula on every channel at sample i. */
template <typename Kernel>
inline void applySample (const typename Kernel::Coeffs& c, const SlotContext& ctx, int i) noexcept
{
    for (int ch = 0; ch < ctx.numChannels; ++ch)
    {
        auto& x = ctx.channels[ch][i];
        x = Kernel::sample (c, x);
    }
}

/** S of Soft Clip, also O of Hard Clip:
    S = 1 - (1 - (1 - v^0.2 + (1 - v)^10) / 2) 0.99, with 1 - v in single precision.
    S falls from 1 (v near 0) to 0.01 (v = 1). */
inline double softClipS (float v) noexcept
{
    const double vd = v;
    return 1.0 - (1.0 - (1.0 - std::pow (vd, 0.2) + std::pow ((double) (1.0f - v), 10.0)) * 0.5) * 0.99;
}

/** F of Fold and Sine Fold, from w = v^2: F = 1 - (1 - (1 - w^0.2 + (1 - w)^40) / 2) 0.92,
    falling from 1 to 0.08 as the drive rises. */
inline double foldF (double w) noexcept
{
    return 1.0 - (1.0 - (1.0 - std::pow (w, 0.2) + std::pow (1.0 - w, 40.0)) * 0.5) * 0.92;
}

//==============================================================================
/** Soft Clip (v > 0): y = sign (x) (1 - (1 - min (|x|, 1))^(1/S)) (1 - (1 - S) 0.92).
    A plain clip at +-1 for S = 1; as S falls the curve bends ever earlier toward
    its ceiling, and the make-up factor scales the output down to 0.0892 at v = 1. */
struct SoftClip
{
    using Coeffs = ModuleCoefficients::SoftClip;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const auto s = softClipS (v);
        return { 1.0 / s, 1.0 - (1.0 - s) * 0.92 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) (signOf (x) * (1.0 - std::pow (1.0 - minFirstOnTie (std::fabs ((double) x), 1.0), c.invS)) * c.gain);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<SoftClip> (c, ctx, i); }
};

/** Hard Clip (v > 0): y = clamp (x, -O, O) (0.08 / O + 0.92), O being Soft Clip's S:
    a clip at +-O whose make-up gain brings a clipped sample to +-(0.08 + 0.92 O). */
struct HardClip
{
    using Coeffs = ModuleCoefficients::HardClip;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const auto o = softClipS (v);
        return { o, 0.08 / o + 0.92 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) (maxFirstOnTie (minFirstOnTie ((double) x, c.o), -c.o) * c.makeUp);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<HardClip> (c, ctx, i); }
};

/** Heavy (v > 0): p = 1 - 0.99 v, G = 1 - (1 - p^2) 0.92, y = |x|^p sign (x) G.
    A power curve, odd-symmetric, that lifts quiet samples ever more as p falls to 0.01. */
struct Heavy
{
    using Coeffs = ModuleCoefficients::Heavy;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const double p = 1.0 - 0.99 * (double) v;
        return { p, 1.0 - (1.0 - p * p) * 0.92 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) (std::pow (std::fabs ((double) x), c.p) * signOf (x) * c.g);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<Heavy> (c, ctx, i); }
};

/** Asym (v > 0): p = 1 - 0.99 v, G = 1 - (1 - p^1.5) 0.86;
        y0 = x^p                  for x >= 0,
        y0 = s |x + 1|^p - 1      for x < 0 and NaN, s = +1 where x > -1 (in float), else -1,
    y0 narrowed to float, then y = y0 G. Between -1 and 0 the curve is (1 + x)^p - 1,
    so positive and negative halves bend differently: the shape adds an offset,
    which is why a band holding Asym passes the DC blocker. */
struct Asym
{
    using Coeffs = ModuleCoefficients::Asym;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const double p = 1.0 - 0.99 * (double) v;
        return { p, 1.0 - (1.0 - std::pow (p, 1.5)) * 0.86 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        float y0;

        if (x >= 0.0f)
        {
            y0 = (float) std::pow ((double) x, c.p);
        }
        else   // x < 0 and NaN
        {
            const double s = x > -1.0f ? 1.0 : -1.0;
            y0 = (float) (s * std::pow (std::fabs ((double) x + 1.0), c.p) - 1.0);
        }

        return (float) ((double) y0 * c.g);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<Asym> (c, ctx, i); }
};

/** Rectify (v > 0), entirely in single precision: y = ((1 - v) x + |x| v) (v + 1),
    from the dry signal near v = 0 to full-wave rectification, doubled, at v = 1. */
struct Rectify
{
    using Coeffs = ModuleCoefficients::Rectify;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept  { return { v, 1.0f - v, v + 1.0f }; }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (c.oneMinusV * x + std::abs (x) * c.v) * c.onePlusV;
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<Rectify> (c, ctx, i); }
};

/** Fold (v > 0): w = v^2, A = 70 w + 1, F = foldF (w);
        t = fmod (|x A|, 4), then t - 4 if t > 3, else 2 - t if t > 1;
        y = sign (x) t F.
    A triangle fold of the driven signal back into -1 to 1. */
struct Fold
{
    using Coeffs = ModuleCoefficients::Fold;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const double w = (double) v * (double) v;
        return { 70.0 * w + 1.0, foldF (w) };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        double t = std::fmod (std::fabs ((double) x * c.a), 4.0);

        if (t > 3.0)
            t = t - 4.0;
        else if (t > 1.0)
            t = 2.0 - t;

        return (float) (signOf (x) * t * c.f);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<Fold> (c, ctx, i); }
};

/** Sine Fold (v > 0): w = v^2, A = 35 w + 1, F = foldF (w), a = min (5 w, 1),
    c = max (1 - 5 w, 0); y = (sin (x A sineFoldHalfTurn) a + x c) F, with the
    double sineFoldHalfTurn (ModuleCoefficients.h) in place of pi.
    A blend from the dry signal into a sine of the driven signal, complete at
    w = 0.2, that folds louder samples back over ever more periods. */
struct SineFold
{
    using Coeffs = ModuleCoefficients::SineFold;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const double w = (double) v * (double) v;
        return { 35.0 * w + 1.0, foldF (w), std::fmin (5.0 * w, 1.0), std::fmax (1.0 - 5.0 * w, 0.0) };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        const double xd = x;
        return (float) ((std::sin (xd * c.a * ModuleCoefficients::sineFoldHalfTurn) * c.sineMix + xd * c.dryMix) * c.f);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<SineFold> (c, ctx, i); }
};

/** Zero Cross (v > 0): at v = 1 (in float) every sample becomes 0. Otherwise
    R = v^10 and
        o = (x - clamp (x, -R, R)) / (1 - R), narrowed to float;
        y = (1 - (1 - |o|)^12.5)^(3 / (1 - 0.98 v) - 3) o   where -1 < o < 1 (in float),
            with 1 - |o| in single precision; o elsewhere.
    A dead zone of +-R around zero, the rest moved toward zero by R and rescaled,
    and inside +-1 a curve that pushes small values toward zero, ever more
    steeply as v rises. */
struct ZeroCross
{
    using Coeffs = ModuleCoefficients::ZeroCross;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        if (v == 1.0f)
            return { true, 0.0, 0.0, 0.0 };

        const double vd = v;
        const double r = std::pow (vd, 10.0);
        return { false, r, 1.0 - r, 3.0 / (1.0 - 0.98 * vd) - 3.0 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        if (c.silence)
            return 0.0f;

        // Where R underflows to 0 the clamp ties -0 against +0, and its tie rule
        // decides the sign of o; the AVX2 kernel breaks ties the same way.
        const double xd = x;
        const float o = (float) ((xd - minFirstOnTie (maxFirstOnTie (xd, -c.r), c.r)) / c.oneMinusR);

        if (o > -1.0f && o < 1.0f)
            return (float) (std::pow (1.0 - std::pow ((double) (1.0f - std::abs (o)), 12.5), c.exponent) * (double) o);

        return o;
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<ZeroCross> (c, ctx, i); }
};

/** Bit Crush (v > 0): q = v^5 0.99 + 0.01, y = round (x / q) q with halves rounded
    away from zero: a quantiser whose step grows from 0.01 to 1. */
struct BitCrush
{
    using Coeffs = ModuleCoefficients::BitCrush;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        return { std::pow ((double) v, 5.0) * 0.99 + 0.01 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) (std::round ((double) x / c.q) * c.q);   // halves away from zero
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<BitCrush> (c, ctx, i); }
};

inline const double sampleDivideLogLow   = std::log10 (40.0);
inline const double sampleDivideLogRange = std::log10 (40000.0) - std::log10 (40.0);

/** Sample Divide (v > 0; a failing guard leaves the counter alone): a sample and
    hold at the rate 40 1000^(1 - v) Hz, from 40 kHz down to 40 Hz, so the period
    is P = processing rate / that rate. With the slot's counter c, per sample:
        k = clamp (c, 0, 1) before the step;  c = c + 1 (in float);
        per channel y = h k + (1 - k) x, and where c >= P, h = x (the input);
        then c = fmod (c, P), narrowed to float.
    The output holds a value for P samples and, on the sample after each new hold,
    blends it with the input by the counter's fractional remainder. */
struct SampleDivide
{
    using Coeffs = ModuleCoefficients::SampleDivide;

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext& ctx) noexcept
    {
        const double rate = std::pow (10.0, sampleDivideLogLow + sampleDivideLogRange * (1.0 - (double) v));
        return { ctx.processingRate / rate };
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        step (c, ctx, i);
        float& counter = *ctx.holdCounter;
        counter = (float) std::fmod ((double) counter, c.period);
    }

    /** The counter's step and the channels' samples; leaves the counter before its remainder. */
    static void step (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        float& counter = *ctx.holdCounter;
        const float k = std::min (std::max (counter, 0.0f), 1.0f);   // before this sample's step
        counter = counter + 1.0f;
        const bool trigger = (double) counter >= c.period;
        const double kd = k;

        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            float& held = ctx.heldSamples[ch * stride];
            const float input = x;
            x = (float) ((double) held * kd + (1.0 - kd) * (double) input);

            if (trigger)
                held = input;
        }
    }
};

/** DC (v != 0.5): y = x + 0.5 (2v - 1)^5, an offset from -0.5 through 0 at v = 0.5
    to +0.5, flat around the middle. */
struct DcOffset
{
    using Coeffs = ModuleCoefficients::DcOffset;

    static bool guard (float v) noexcept { return notHalfGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        return { 0.5 * std::pow (2.0 * (double) v - 1.0, 5.0) };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) ((double) x + c.offset);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<DcOffset> (c, ctx, i); }
};

/** Width (v != 0.5; two channels or more, checked by the caller): with mean the
    channels' average of this sample, taken before any is changed,
    y = v (x - mean) 2 + mean: mono at 0, unchanged at 0.5, the difference from the
    mean doubled at 1. */
struct Width
{
    using Coeffs = ModuleCoefficients::Width;

    static bool guard (float v) noexcept { return notHalfGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept  { return { (double) v }; }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        double sum = 0.0;

        for (int ch = 0; ch < ctx.numChannels; ++ch)
            sum += (double) ctx.channels[ch][i];

        const double mean = sum / (double) ctx.numChannels;

        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) (c.v * ((double) x - mean) * 2.0 + mean);
        }
    }
};

/** Gain (always runs): y = x (v / 0.35)^2: silence at 0, unity at 0.35, 8.16 at 1. */
struct Gain
{
    using Coeffs = ModuleCoefficients::Gain;

    static bool guard (float) noexcept  { return true; }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const double g = (double) v / 0.35;
        return { g * g };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) ((double) x * c.factor);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<Gain> (c, ctx, i); }
};

/** Pan (v != 0.5; two channels or more, checked by the caller): for channel l of n,
    u = (2 - 2v) 0.5 + (2v - 1) l / (n - 1), with 2 - 2v and 2v - 1 in float, and
    y = x (sin (u 1.5707963268) 0.7071067812 + u). In stereo the left channel gets
    u = 1 - v and the right u = v: at v = 1 the left is silent and the right
    scaled by 1.7071067812. */
struct Pan
{
    using Coeffs = ModuleCoefficients::Pan;
    static bool guard (float v) noexcept { return notHalfGuard (v); }

    static double gainFor (double base, double spread, int channel, int numChannels) noexcept
    {
        const double u = base + spread * (double) channel / (double) (numChannels - 1);
        return std::sin (u * 1.5707963268) * 0.7071067812 + u;
    }

    static Coeffs make (float v, const SlotContext& ctx) noexcept
    {
        Coeffs c;
        c.base = (double) (2.0f - 2.0f * v) * 0.5;
        c.spread = (double) (2.0f * v - 1.0f);

        const int cached = std::min (ctx.numChannels, ModuleCoefficients::maxCachedPanChannels);

        for (int ch = 0; ch < cached; ++ch)
            c.gains[ch] = gainFor (c.base, c.spread, ch, ctx.numChannels);

        return c;
    }

    static double gainOf (const Coeffs& c, int channel, int numChannels) noexcept
    {
        return channel < ModuleCoefficients::maxCachedPanChannels ? c.gains[channel] : gainFor (c.base, c.spread, channel, numChannels);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) ((double) x * gainOf (c, ch, ctx.numChannels));
        }
    }
};

/** Low Pass (15) and High Pass (16), always running: per channel, a non-finite
    input becomes 0, the channel's state-variable filter gets the cutoff of the
    amount (filterCutoffForAmount) with the resonance 1.2 or 1.1, and y is its
    low-pass or high-pass output. A cutoff at or above half the processing rate,
    where the framework's filter is not defined, is held just below it. */
template <int filterType>
struct PassFilter
{
    static_assert (filterType == (int) ModuleType::lowPass || filterType == (int) ModuleType::highPass);

    using Coeffs = ModuleCoefficients::PassFilter;

    static bool guard (float) noexcept  { return true; }

    static Coeffs make (float v, const SlotContext& ctx) noexcept
    {
        constexpr float resonance = filterType == (int) ModuleType::lowPass ? 1.2f : 1.1f;
        float cutoff = ModuleSlots::filterCutoffForAmount (filterType, v);

        // At or above half the processing rate (or NaN) the framework's filter is
        // undefined and would not stay bounded: hold the cutoff just below Nyquist.
        if (! ((double) cutoff < ctx.processingRate * 0.5))
            cutoff = (float) (ctx.processingRate * ModuleSlots::nyquistLimitRatio);

        ModuleSlots::Parameters parameters;
        parameters.setCutOffFrequency (ctx.processingRate, cutoff, resonance);
        return { parameters.g, parameters.R2, parameters.h };
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            auto& filter = ctx.filters[ch * stride];

            // Same result as calling setCutOffFrequency on this channel's parameters:
            // the coefficients are a function of (rate, cutoff, resonance) alone.
            auto& p = *filter.parameters;
            p.g = c.g;
            p.R2 = c.r2;
            p.h = c.h;

            const float input = std::isfinite (x) ? x : 0.0f;
            x = filter.processSample (input);
        }
    }
};

//==============================================================================
/** A kernel at one amount over samples begin to end, its guard already passed. */
template <typename Kernel>
void applyKernel (const typename Kernel::Coeffs& coeffs, const SlotContext& ctx, int begin, int end) noexcept
{
    for (int i = begin; i < end; ++i)
        Kernel::apply (coeffs, ctx, i);
}

/** A kernel sample by sample over samples begin to end; amounts is indexed by
    sample (or holds amounts[0] alone when amountIsConstant). */
template <typename Kernel>
void runKernel (const float* amounts, bool amountIsConstant, const SlotContext& ctx, int begin, int end) noexcept
{
    if (amountIsConstant)
    {
        const float v = amounts[0];

        if (Kernel::guard (v))
            applyKernel<Kernel> (Kernel::make (v, ctx), ctx, begin, end);

        return;
    }

    // Ramping: the coefficients are recomputed for every sample whose amount differs
    // (bit for bit) from the previous sample's; they are a pure function of the
    // amount, so reusing them changes nothing in the output.
    typename Kernel::Coeffs coeffs {};
    bool haveCoeffs = false;
    float coeffsAmount = 0.0f;

    for (int i = begin; i < end; ++i)
    {
        const float v = amounts[i];

        if (! Kernel::guard (v))
            continue;

        if (! haveCoeffs || ! sameBits (v, coeffsAmount))
        {
            coeffs = Kernel::make (v, ctx);
            coeffsAmount = v;
            haveCoeffs = true;
        }

        Kernel::apply (coeffs, ctx, i);
    }
}

/** The reference path of ModuleSlots::process: every type sample by sample. */
void processScalar (int type, const float* amounts, bool amountIsConstant, const SlotContext& ctx, int numSamples) noexcept;

} // namespace orvane::moduleFormulas
