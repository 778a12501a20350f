// The module formulas name their precision step by step; a fused
// multiply-add would round differently (and differently between the constant and
// the ramping path). Keep contraction off for this file whatever the build flags
// (set before the includes, so the framework's inline filter code is compiled the
// same way); it must not be compiled with -ffast-math either.
#if defined (__clang__)
 #pragma clang fp contract (off)
#elif defined (__GNUC__)
 #pragma GCC optimize ("fp-contract=off")
#endif

#include "ModuleSlots.h"

#include <cmath>
#include <cstring>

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
// runKernel is instantiated once per type, so the type is dispatched once per block.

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

/** sign(x): +1 for x > 0, -1 otherwise (also for 0 and NaN). */
inline double signOf (float x) noexcept       { return x > 0.0f ? 1.0 : -1.0; }

inline bool positiveGuard (float v) noexcept  { return v > 0.0f; }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) (signOf (x) * (1.0 - std::pow (1.0 - std::fmin (std::fabs ((double) x), 1.0), c.invS)) * c.gain);
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) (std::fmax (std::fmin ((double) x, c.o), -c.o) * c.makeUp);
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) (std::pow (std::fabs ((double) x), c.p) * signOf (x) * c.g);
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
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

            x = (float) ((double) y0 * c.g);
        }
    }
};

struct Rectify   // entirely in single precision
{
    struct Coeffs { float v, oneMinusV, onePlusV; };

    static bool guard (float v) noexcept { return positiveGuard (v); }

    static Coeffs make (float v, const SlotContext&) noexcept  { return { v, 1.0f - v, v + 1.0f }; }

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (c.oneMinusV * x + std::abs (x) * c.v) * c.onePlusV;
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            double t = std::fmod (std::fabs ((double) x * c.a), 4.0);

            if (t > 3.0)
                t = t - 4.0;
            else if (t > 1.0)
                t = 2.0 - t;

            x = (float) (signOf (x) * t * c.f);
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            const double xd = x;
            x = (float) ((std::sin (xd * c.a * 3.14159234129) * c.sineMix + xd * c.dryMix) * c.f);
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];

            if (c.silence)
            {
                x = 0.0f;
                continue;
            }

            const double xd = x;
            const float o = (float) ((xd - std::fmin (std::fmax (xd, -c.r), c.r)) / c.oneMinusR);

            if (o > -1.0f && o < 1.0f)
                x = (float) (std::pow (1.0 - std::pow ((double) (1.0f - std::abs (o)), 12.5), c.exponent) * (double) o);
            else
                x = o;
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) (std::round ((double) x / c.q) * c.q);   // halves away from zero
        }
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

        counter = (float) std::fmod ((double) counter, c.period);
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) ((double) x + c.offset);
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            x = (float) ((double) x * c.factor);
        }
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

    static void apply (const Coeffs& c, const SlotContext& ctx, int i) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
        {
            auto& x = ctx.channels[ch][i];
            const double gain = ch < ModuleSlots::maxCachedPanChannels ? c.gains[ch]
                                                                      : gainFor (c.base, c.spread, ch, ctx.numChannels);
            x = (float) ((double) x * gain);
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

template <typename Kernel>
void runKernel (const float* amounts, bool amountIsConstant, const SlotContext& ctx, int numSamples) noexcept
{
    if (amountIsConstant)
    {
        const float v = amounts[0];

        if (! Kernel::guard (v))
            return;

        const auto coeffs = Kernel::make (v, ctx);

        for (int i = 0; i < numSamples; ++i)
            Kernel::apply (coeffs, ctx, i);

        return;
    }

    // Ramping: the coefficients are recomputed for every sample whose amount differs
    // (bit for bit) from the previous sample's; they are a pure function of the
    // amount, so reusing them changes nothing in the output.
    typename Kernel::Coeffs coeffs {};
    bool haveCoeffs = false;
    float coeffsAmount = 0.0f;

    for (int i = 0; i < numSamples; ++i)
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

inline bool isFilterType (int type) noexcept
{
    return type == (int) ModuleType::lowPass || type == (int) ModuleType::highPass;
}

} // namespace

//==============================================================================
ModuleSlots::ModuleSlots() = default;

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
                      moduleFilters.empty() ? nullptr : moduleFilters.data() + slotIndex };

    switch ((ModuleType) type)
    {
        case ModuleType::softClip:      runKernel<SoftClip>     (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::hardClip:      runKernel<HardClip>     (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::heavy:         runKernel<Heavy>        (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::asym:          runKernel<Asym>         (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::rectify:       runKernel<Rectify>      (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::fold:          runKernel<Fold>         (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::sineFold:      runKernel<SineFold>     (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::zeroCross:     runKernel<ZeroCross>    (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::bitCrush:      runKernel<BitCrush>     (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::sampleDivide:  runKernel<SampleDivide> (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::dc:            runKernel<DcOffset>     (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::width:         runKernel<Width>        (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::gain:          runKernel<Gain>         (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::pan:           runKernel<Pan>          (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::lowPass:       runKernel<PassFilter<(int) ModuleType::lowPass>>  (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::highPass:      runKernel<PassFilter<(int) ModuleType::highPass>> (amounts, amountIsConstant, ctx, numSamples); break;
        case ModuleType::none:
        default:                        break;
    }
}

} // namespace orvane
