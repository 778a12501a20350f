// The module formulas name their precision step by step; a fused multiply-add
// would round differently (and differently between the constant and the ramping
// path, and the vector path).
#include "ContractionOff.h"

#include "ModuleSlots.h"
#include "ModuleKernelsAvx2.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace orvane
{

namespace
{
//==============================================================================
// One kernel per module type. Each has
//   Coeffs                    the values that depend only on the amount (and the rate / channel count),
//   guard (v)                 the type's single-precision guard,
//   make (v, ctx)             computes Coeffs for an amount,
//   apply (coeffs, ctx, i)    transforms sample i of every channel, in channel order.
// The types that have an AVX2 version also have
//   sample (coeffs, x)        the formula for one sample (apply runs it for every channel),
//   run (coeffs, samples, n)  the AVX2 version over one channel's run; false when it declines.
// runKernel is instantiated once per type, so the type is dispatched once per block.

struct SlotContext
{
    float* const* channels;
    int numChannels;
    double processingRate;
    float* holdCounter;               // &holdCounters[band * 4 + slot]
    float* heldSamples;               // &heldSamples[band * 4 + slot], stride 16 per channel
    ModuleSlots::Filter* filters;     // &moduleFilters[band * 4 + slot], stride 16 per channel
    int type;
    ModuleSlots::CoefficientCache* cache;   // the slot's, on the AVX2 path; nullptr on the reference
};

constexpr int stride = ModuleSlots::slotsPerChannel;

/** sign(x): +1 for x > 0, -1 otherwise (also for 0 and NaN). */
inline double signOf (float x) noexcept       { return x > 0.0f ? 1.0 : -1.0; }

inline bool positiveGuard (float v) noexcept  { return v > 0.0f; }

/** A kernel's sample formula as the AVX2 kernels take it, for the samples they leave to it. */
template <typename Kernel>
avx2::ScalarFormula scalarFormula (const typename Kernel::Coeffs& c) noexcept
{
    return { [] (const void* coeffs, float x) noexcept { return Kernel::sample (*static_cast<const typename Kernel::Coeffs*> (coeffs), x); }, &c };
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
inline bool notHalfGuard (float v) noexcept   { return v != 0.5f; }   // a NaN amount runs

/** S of Soft Clip, also O of Hard Clip; 1 - v in single precision before ^10. */
inline double softClipS (float v) noexcept
{
    const double vd = v;
    return 1.0 - (1.0 - (1.0 - std::pow (vd, 0.2) + std::pow ((double) (1.0f - v), 10.0)) * 0.5) * 0.99;
}

/** w, A and F of Fold and Sine Fold. */
inline double foldF (double w) noexcept
{
    return 1.0 - (1.0 - (1.0 - std::pow (w, 0.2) + std::pow (1.0 - w, 40.0)) * 0.5) * 0.92;
}

//==============================================================================
struct SoftClip
{
    struct Coeffs { double invS, gain; };

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const auto s = softClipS (v);
        return { 1.0 / s, 1.0 - (1.0 - s) * 0.92 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) (signOf (x) * (1.0 - std::pow (1.0 - std::fmin (std::fabs ((double) x), 1.0), c.invS)) * c.gain);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<SoftClip> (c, ctx, i); }

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        return avx2::softClip (x, n, c.invS, c.gain, scalarFormula<SoftClip> (c));
    }
};

struct HardClip
{
    struct Coeffs { double o, makeUp; };

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const auto o = softClipS (v);
        return { o, 0.08 / o + 0.92 };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (float) (std::fmax (std::fmin ((double) x, c.o), -c.o) * c.makeUp);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<HardClip> (c, ctx, i); }

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        avx2::hardClip (x, n, c.o, c.makeUp, scalarFormula<HardClip> (c));
        return true;
    }
};

struct Heavy
{
    struct Coeffs { double p, g; };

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

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        return avx2::heavy (x, n, c.p, c.g, scalarFormula<Heavy> (c));
    }
};

struct Asym
{
    struct Coeffs { double p, g; };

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

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        return avx2::asym (x, n, c.p, c.g, scalarFormula<Asym> (c));
    }
};

struct Rectify   // entirely in single precision
{
    struct Coeffs { float v, oneMinusV, onePlusV; };

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept  { return { v, 1.0f - v, v + 1.0f }; }

    static float sample (const Coeffs& c, float x) noexcept
    {
        return (c.oneMinusV * x + std::abs (x) * c.v) * c.onePlusV;
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<Rectify> (c, ctx, i); }

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        avx2::rectify (x, n, c.v, c.oneMinusV, c.onePlusV);
        return true;
    }
};

struct Fold
{
    struct Coeffs { double a, f; };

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

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        avx2::fold (x, n, c.a, c.f, scalarFormula<Fold> (c));
        return true;
    }
};

struct SineFold
{
    struct Coeffs { double a, f, sineMix, dryMix; };

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept
    {
        const double w = (double) v * (double) v;
        return { 35.0 * w + 1.0, foldF (w), std::fmin (5.0 * w, 1.0), std::fmax (1.0 - 5.0 * w, 0.0) };
    }

    static float sample (const Coeffs& c, float x) noexcept
    {
        const double xd = x;
        return (float) ((std::sin (xd * c.a * 3.14159234129) * c.sineMix + xd * c.dryMix) * c.f);
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<SineFold> (c, ctx, i); }

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        avx2::sineFold (x, n, c.a, c.f, c.sineMix, c.dryMix, scalarFormula<SineFold> (c));
        return true;
    }
};

struct ZeroCross
{
    struct Coeffs { bool silence; double r, oneMinusR, exponent; };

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

        const double xd = x;
        const float o = (float) ((xd - std::fmin (std::fmax (xd, -c.r), c.r)) / c.oneMinusR);

        if (o > -1.0f && o < 1.0f)
            return (float) (std::pow (1.0 - std::pow ((double) (1.0f - std::abs (o)), 12.5), c.exponent) * (double) o);

        return o;
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept  { applySample<ZeroCross> (c, ctx, i); }

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        if (c.silence)
        {
            std::fill (x, x + n, 0.0f);
            return true;
        }

        return avx2::zeroCross (x, n, c.r, c.oneMinusR, c.exponent, scalarFormula<ZeroCross> (c));
    }
};

struct BitCrush
{
    struct Coeffs { double q; };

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

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        avx2::bitCrush (x, n, c.q, scalarFormula<BitCrush> (c));
        return true;
    }
};

const double sampleDivideLogLow   = std::log10 (40.0);
const double sampleDivideLogRange = std::log10 (40000.0) - std::log10 (40.0);

struct SampleDivide
{
    struct Coeffs { double period; };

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

/** Sample Divide with the remainder as a compare-and-subtract: while the counter
    is below twice the period, counter - period is exact (Sterbenz), so it equals
    fmod; from there on (a period below 1, or a non-finite counter) fmod itself. */
struct SampleDivideFastRemainder : SampleDivide
{
    /** fmod (count, period) for a count not below the period. */
    static float remainder (double count, double period) noexcept
    {
        return (float) (count < 2.0 * period ? count - period : std::fmod (count, period));
    }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        step (c, ctx, i);
        float& counter = *ctx.holdCounter;
        const double count = counter;

        if (count < c.period)
            return;

        counter = remainder (count, c.period);
    }
};

struct DcOffset
{
    struct Coeffs { double offset; };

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

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        avx2::addOffset (x, n, c.offset);
        return true;
    }
};

struct Width   // needs two channels or more (checked by process)
{
    struct Coeffs { double v; };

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

struct Gain
{
    struct Coeffs { double factor; };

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

    static bool run (const Coeffs& c, float* x, int n) noexcept
    {
        avx2::multiply (x, n, c.factor);
        return true;
    }
};

struct Pan   // needs two channels or more (checked by process)
{
    struct Coeffs
    {
        double base, spread;                                   // (2 - 2v) * 0.5 and 2v - 1 (single-precision results)
        double gains[ModuleSlots::maxCachedPanChannels];       // per channel, for the first channels
    };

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

        const int cached = std::min (ctx.numChannels, ModuleSlots::maxCachedPanChannels);

        for (int ch = 0; ch < cached; ++ch)
            c.gains[ch] = gainFor (c.base, c.spread, ch, ctx.numChannels);

        return c;
    }

    static double gainOf (const Coeffs& c, int channel, int numChannels) noexcept
    {
        return channel < ModuleSlots::maxCachedPanChannels ? c.gains[channel] : gainFor (c.base, c.spread, channel, numChannels);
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

template <int filterType>
struct PassFilter
{
    static_assert (filterType == (int) ModuleType::lowPass || filterType == (int) ModuleType::highPass);

    struct Coeffs { float g, r2, h; };

    static bool guard (float) noexcept  { return true; }

    static Coeffs make (float v, const SlotContext& ctx) noexcept
    {
        constexpr float resonance = filterType == (int) ModuleType::lowPass ? 1.2f : 1.1f;
        float cutoff = ModuleSlots::filterCutoffForAmount (filterType, v);

        // Implementer's region: at or above half the processing rate (or NaN) the
        // framework's filter is undefined; limit the cutoff just below Nyquist.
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
inline bool sameBits (float a, float b) noexcept
{
    uint32_t ua, ub;
    std::memcpy (&ua, &a, sizeof (ua));
    std::memcpy (&ub, &b, sizeof (ub));
    return ua == ub;
}

/** Kernel::make (v, ctx), taken from the slot's cache when it holds the same
    type, amount (bit for bit), rate and channel count. */
template <typename Kernel>
typename Kernel::Coeffs coefficientsFor (float v, const SlotContext& ctx) noexcept
{
    using Coeffs = typename Kernel::Coeffs;
    static_assert (std::is_trivially_copyable_v<Coeffs> && sizeof (Coeffs) <= sizeof (ModuleSlots::CoefficientCache::coefficients));

    auto* cache = ctx.cache;

    if (cache == nullptr)
        return Kernel::make (v, ctx);

    uint32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    Coeffs coeffs;

    if (cache->type == ctx.type && cache->amountBits == bits && cache->numChannels == ctx.numChannels
         && std::memcmp (&cache->processingRate, &ctx.processingRate, sizeof (double)) == 0)
    {
        std::memcpy (&coeffs, cache->coefficients, sizeof (coeffs));
        return coeffs;
    }

    coeffs = Kernel::make (v, ctx);
    std::memcpy (cache->coefficients, &coeffs, sizeof (coeffs));
    cache->type = ctx.type;
    cache->amountBits = bits;
    cache->processingRate = ctx.processingRate;
    cache->numChannels = ctx.numChannels;
    return coeffs;
}

/** The scalar path over samples begin to end; amounts is indexed by sample (or
    holds amounts[0] alone when amountIsConstant). */
template <typename Kernel>
void runKernel (const float* amounts, bool amountIsConstant, const SlotContext& ctx, int begin, int end) noexcept
{
    if (amountIsConstant)
    {
        const float v = amounts[0];

        if (! Kernel::guard (v))
            return;

        const auto coeffs = coefficientsFor<Kernel> (v, ctx);

        for (int i = begin; i < end; ++i)
            Kernel::apply (coeffs, ctx, i);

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

/** Shorter runs of one amount inside a ramp go sample by sample: a vector run
    costs a coefficient computation per run. */
constexpr int minVectorRun = 16;

/** The AVX2 path of a kernel with a run (): the block, or each run of one amount
    within a ramp, goes through it channel by channel (the kernels have no state,
    so the order of channels and samples does not matter); shorter runs and the
    runs it declines take the scalar path. */
template <typename Kernel>
void runKernelAvx2 (const float* amounts, bool amountIsConstant, const SlotContext& ctx, int numSamples) noexcept
{
    const auto runVector = [&ctx, amountIsConstant] (float v, int start, int length) noexcept
    {
        const auto coeffs = amountIsConstant ? coefficientsFor<Kernel> (v, ctx) : Kernel::make (v, ctx);

        for (int ch = 0; ch < ctx.numChannels; ++ch)
            if (! Kernel::run (coeffs, ctx.channels[ch] + start, length))
                return false;   // declines on the first channel already: nothing changed

        return true;
    };

    if (amountIsConstant)
    {
        const float v = amounts[0];

        if (Kernel::guard (v) && ! runVector (v, 0, numSamples))
            runKernel<Kernel> (amounts, true, ctx, 0, numSamples);

        return;
    }

    for (int start = 0; start < numSamples;)
    {
        const float v = amounts[start];
        int end = start + 1;

        while (end < numSamples && sameBits (amounts[end], v))
            ++end;

        const int length = end - start;

        if (length < minVectorRun || (Kernel::guard (v) && ! runVector (v, start, length)))
            runKernel<Kernel> (amounts, false, ctx, start, end);

        start = end;
    }
}

/** Sample Divide over a block of one amount: the shared counter runs ahead over a
    chunk of samples, noting where it triggers, then each channel goes through the
    chunk in vectors between its triggers. The same operations as
    SampleDivideFastRemainder::apply, in another order across channels, which
    share nothing but the counter. */
void runSampleDivideConstant (float v, const SlotContext& ctx, int numSamples) noexcept
{
    if (! SampleDivide::guard (v))
        return;

    const auto c = coefficientsFor<SampleDivide> (v, ctx);
    constexpr int chunk = 256;
    double k[chunk], oneMinusK[chunk];
    int triggers[chunk];
    float& counter = *ctx.holdCounter;

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int length = std::min (chunk, numSamples - start);
        int numTriggers = 0;

        for (int i = 0; i < length; ++i)
        {
            const float kf = std::min (std::max (counter, 0.0f), 1.0f);
            counter = counter + 1.0f;
            const double count = counter;
            k[i] = kf;
            oneMinusK[i] = 1.0 - k[i];

            if (count >= c.period)
            {
                triggers[numTriggers++] = i;
                counter = SampleDivideFastRemainder::remainder (count, c.period);
            }
        }

        for (int ch = 0; ch < ctx.numChannels; ++ch)
            avx2::sampleDivide (ctx.channels[ch] + start, length, k, oneMinusK, triggers, numTriggers, ctx.heldSamples[ch * stride]);
    }
}

/** Each channel times its gain, gainOf (channel), two channels at a time. */
template <typename GainOf>
void scaleChannels (const SlotContext& ctx, int numSamples, GainOf&& gainOf) noexcept
{
    int ch = 0;

    for (; ch + 2 <= ctx.numChannels; ch += 2)
        avx2::multiplyPair (ctx.channels[ch], ctx.channels[ch + 1], numSamples, gainOf (ch), gainOf (ch + 1));

    if (ch < ctx.numChannels)
        avx2::multiply (ctx.channels[ch], numSamples, gainOf (ch));
}

/** Gain over a block of one amount. */
void runGainConstant (float v, const SlotContext& ctx, int numSamples) noexcept
{
    const auto c = coefficientsFor<Gain> (v, ctx);
    scaleChannels (ctx, numSamples, [&c] (int) noexcept { return c.factor; });
}

/** Pan over a block of one amount: each channel's gain is one value. */
void runPanConstant (float v, const SlotContext& ctx, int numSamples) noexcept
{
    if (! Pan::guard (v))
        return;

    const auto c = coefficientsFor<Pan> (v, ctx);
    scaleChannels (ctx, numSamples, [&c, &ctx] (int ch) noexcept { return Pan::gainOf (c, ch, ctx.numChannels); });
}

/** Low Pass or High Pass over a block of one amount: the same operations per
    channel as PassFilter::apply. The framework's filter keeps its state in private
    members, which stay in memory when it runs in place (a store to the samples
    might change them), so its recursion waits for a store and a load every
    sample. A local copy of each channel's filter runs the block with its state in
    registers, two channels at a time so that their recursions overlap, and then
    takes the original's place (the filter can be copied but not assigned). */
template <int filterType>
void runFilterConstant (float v, const SlotContext& ctx, int numSamples) noexcept
{
    using Filter = ModuleSlots::Filter;
    const auto c = coefficientsFor<PassFilter<filterType>> (v, ctx);

    for (int ch = 0; ch < ctx.numChannels; ++ch)
    {
        auto& p = *ctx.filters[ch * stride].parameters;
        p.g = c.g;
        p.R2 = c.r2;
        p.h = c.h;
    }

    const auto finiteOrZero = [] (float x) noexcept { return std::isfinite (x) ? x : 0.0f; };

    const auto replace = [] (Filter& original, const Filter& copy) noexcept
    {
        std::destroy_at (&original);
        ::new (&original) Filter (copy);
    };

    int ch = 0;

    for (; ch + 2 <= ctx.numChannels; ch += 2)
    {
        Filter first (ctx.filters[ch * stride]), second (ctx.filters[(ch + 1) * stride]);
        float* a = ctx.channels[ch];
        float* b = ctx.channels[ch + 1];

        for (int i = 0; i < numSamples; ++i)
        {
            const float inputA = finiteOrZero (a[i]);
            const float inputB = finiteOrZero (b[i]);
            a[i] = first.processSample (inputA);
            b[i] = second.processSample (inputB);
        }

        replace (ctx.filters[ch * stride], first);
        replace (ctx.filters[(ch + 1) * stride], second);
    }

    if (ch < ctx.numChannels)
    {
        Filter last (ctx.filters[ch * stride]);
        float* a = ctx.channels[ch];

        for (int i = 0; i < numSamples; ++i)
            a[i] = last.processSample (finiteOrZero (a[i]));

        replace (ctx.filters[ch * stride], last);
    }
}

inline bool isFilterType (int type) noexcept
{
    return type == (int) ModuleType::lowPass || type == (int) ModuleType::highPass;
}

/** The reference: every type sample by sample, as the formulas say. */
void processScalar (int type, const float* amounts, bool amountIsConstant, const SlotContext& ctx, int numSamples) noexcept
{
    const auto run = [&] (auto kernel) noexcept
    {
        runKernel<decltype (kernel)> (amounts, amountIsConstant, ctx, 0, numSamples);
    };

    switch ((ModuleType) type)
    {
        case ModuleType::softClip:      run (SoftClip{});     break;
        case ModuleType::hardClip:      run (HardClip{});     break;
        case ModuleType::heavy:         run (Heavy{});        break;
        case ModuleType::asym:          run (Asym{});         break;
        case ModuleType::rectify:       run (Rectify{});      break;
        case ModuleType::fold:          run (Fold{});         break;
        case ModuleType::sineFold:      run (SineFold{});     break;
        case ModuleType::zeroCross:     run (ZeroCross{});    break;
        case ModuleType::bitCrush:      run (BitCrush{});     break;
        case ModuleType::sampleDivide:  run (SampleDivide{}); break;
        case ModuleType::dc:            run (DcOffset{});     break;
        case ModuleType::width:         run (Width{});        break;
        case ModuleType::gain:          run (Gain{});         break;
        case ModuleType::pan:           run (Pan{});          break;
        case ModuleType::lowPass:       run (PassFilter<(int) ModuleType::lowPass>{});  break;
        case ModuleType::highPass:      run (PassFilter<(int) ModuleType::highPass>{}); break;
        case ModuleType::none:
        default:                        break;
    }
}

/** The same output through the AVX2 kernels where a type has one, Sample
    Divide's remainder without fmod, the filters' state in registers and Pan's
    gains per channel; Width keeps the scalar code, which costs little. */
void processAvx2 (int type, const float* amounts, bool amountIsConstant, const SlotContext& ctx, int numSamples) noexcept
{
    const auto vector = [&] (auto kernel) noexcept
    {
        runKernelAvx2<decltype (kernel)> (amounts, amountIsConstant, ctx, numSamples);
    };

    switch ((ModuleType) type)
    {
        case ModuleType::softClip:      vector (SoftClip{});  break;
        case ModuleType::hardClip:      vector (HardClip{});  break;
        case ModuleType::heavy:         vector (Heavy{});     break;
        case ModuleType::asym:          vector (Asym{});      break;
        case ModuleType::rectify:       vector (Rectify{});   break;
        case ModuleType::fold:          vector (Fold{});      break;
        case ModuleType::sineFold:      vector (SineFold{});  break;
        case ModuleType::zeroCross:     vector (ZeroCross{}); break;
        case ModuleType::bitCrush:      vector (BitCrush{});  break;
        case ModuleType::dc:            vector (DcOffset{});  break;
        case ModuleType::gain:
            if (amountIsConstant)
                runGainConstant (amounts[0], ctx, numSamples);
            else
                vector (Gain{});
            break;
        case ModuleType::sampleDivide:
            if (amountIsConstant)
                runSampleDivideConstant (amounts[0], ctx, numSamples);
            else
                runKernel<SampleDivideFastRemainder> (amounts, false, ctx, 0, numSamples);
            break;
        case ModuleType::lowPass:
            if (amountIsConstant)
                runFilterConstant<(int) ModuleType::lowPass> (amounts[0], ctx, numSamples);
            else
                runKernel<PassFilter<(int) ModuleType::lowPass>> (amounts, false, ctx, 0, numSamples);
            break;
        case ModuleType::highPass:
            if (amountIsConstant)
                runFilterConstant<(int) ModuleType::highPass> (amounts[0], ctx, numSamples);
            else
                runKernel<PassFilter<(int) ModuleType::highPass>> (amounts, false, ctx, 0, numSamples);
            break;
        case ModuleType::pan:
            if (amountIsConstant)
                runPanConstant (amounts[0], ctx, numSamples);
            else
                processScalar (type, amounts, false, ctx, numSamples);
            break;
        case ModuleType::width:
        case ModuleType::none:
        default:
            processScalar (type, amounts, amountIsConstant, ctx, numSamples);
            break;
    }
}

} // namespace

//==============================================================================
ModuleSlots::ModuleSlots() = default;

void ModuleSlots::setSimdPath (SimdPath path, CpuFeatures cpu) noexcept
{
    simdPath = usableSimdPath (path, cpu);
}

float ModuleSlots::filterCutoffForAmount (int type, float amount) noexcept
{
    const float position = type == (int) ModuleType::lowPass ? 1.0f - amount : amount;
    return std::pow (10.0f, (std::log10 (20000.0f) - std::log10 (20.0f)) * position + std::log10 (20.0f));
}

void ModuleSlots::prepare (int numChannels, const int32_t slotTypes[numBands][numSlots])
{
    numPreparedChannels = std::max (0, numChannels);
    const auto numStates = (size_t) (numPreparedChannels * slotsPerChannel);

    heldSamples.resize (numStates, 0.0f);

    for (auto& counter : holdCounters)
        counter = 0.0f;

    // The framework marks the StateVariableFilter classes deprecated in 7.0.5; the
    // text asks for exactly this filter, so the warning is silenced here only.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)
    moduleFilters.resize (numStates);   // new filters default-constructed, each with its own parameters
    JUCE_END_IGNORE_WARNINGS_MSVC
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    std::fill (heldSamples.begin(), heldSamples.end(), 0.0f);

    for (int b = 0; b < numBands; ++b)
        for (int m = 0; m < numSlots; ++m)
            if (isFilterType (slotTypes[b][m]))
                resetSlotFilters (b, m, slotTypes[b][m], true);
}

void ModuleSlots::resetFilterStates (const int32_t slotTypes[numBands][numSlots]) noexcept
{
    for (int ch = 0; ch < numPreparedChannels; ++ch)
        for (int b = 0; b < numBands; ++b)
            for (int m = 0; m < numSlots; ++m)
                if (isFilterType (slotTypes[b][m]))
                    moduleFilters[(size_t) stateIndex (ch, b, m)].reset();
}

void ModuleSlots::slotTypeChanged (int band, int slot, int newType) noexcept
{
    if (band < 0 || band >= numBands || slot < 0 || slot >= numSlots)
    {
        jassertfalse;
        return;
    }

    if (newType == (int) ModuleType::sampleDivide)
    {
        holdCounters[band * numSlots + slot] = 0.0f;

        for (int ch = 0; ch < numPreparedChannels; ++ch)
            heldSamples[(size_t) stateIndex (ch, band, slot)] = 0.0f;
    }
    else if (isFilterType (newType))
    {
        resetSlotFilters (band, slot, newType, false);
    }
}

void ModuleSlots::resetSlotFilters (int band, int slot, int type, bool resetAfterType) noexcept
{
    const auto filterType = type == (int) ModuleType::lowPass ? Parameters::Type::lowPass
                                                              : Parameters::Type::highPass;

    for (int ch = 0; ch < numPreparedChannels; ++ch)
    {
        auto& filter = moduleFilters[(size_t) stateIndex (ch, band, slot)];
        filter.reset();
        filter.parameters->type = filterType;

        if (resetAfterType)   // the preparation resets again after setting the type
            filter.reset();
    }
}

void ModuleSlots::process (int band, int slot, int type,
                           const float* amounts, bool amountIsConstant,
                           float* const* channels, int numChannels, int numSamples,
                           double processingRate) noexcept
{
    if (band < 0 || band >= numBands || slot < 0 || slot >= numSlots)
    {
        jassertfalse;
        return;
    }

    if (numSamples <= 0 || numChannels <= 0 || ! slotRuns (type, numChannels))
        return;

    const bool stateful = type == (int) ModuleType::sampleDivide || isFilterType (type);

    if (stateful)
    {
        jassert (numChannels <= numPreparedChannels);
        numChannels = std::min (numChannels, numPreparedChannels);

        if (numChannels <= 0)
            return;
    }

    const int slotIndex = band * numSlots + slot;

    SlotContext ctx { channels, numChannels, processingRate,
                      holdCounters + slotIndex,
                      heldSamples.empty() ? nullptr : heldSamples.data() + slotIndex,
                      moduleFilters.empty() ? nullptr : moduleFilters.data() + slotIndex,
                      type, nullptr };

    if (simdPath == SimdPath::avx2)
    {
        ctx.cache = coefficientCaches + slotIndex;
        processAvx2 (type, amounts, amountIsConstant, ctx, numSamples);
    }
    else
    {
        processScalar (type, amounts, amountIsConstant, ctx, numSamples);
    }
}

} // namespace orvane
