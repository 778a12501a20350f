// The module slots' AVX2 path: which kernel runs where, the per-slot coefficient
// cache, and the blocks of one amount that run channel by channel. The vector code
// itself is in ModuleKernelsAvx2.cpp; everything here is compiled for any x86-64
// and only called where the CPU has AVX2 and FMA.
#include "ContractionOff.h"

#include "ModuleVectorPath.h"
#include "ModuleKernelsAvx2.h"

#include <memory>
#include <new>
#include <type_traits>

namespace orvane::moduleFormulas
{

namespace
{
/** A slot on the vector path: its block and state, and its coefficient cache. */
struct CachedSlotContext : SlotContext
{
    ModuleSlots::CoefficientCache* cache;
    int type;
};

/** Kernel::make (v, ctx), taken from the slot's cache when it holds the same
    type, amount (bit for bit), rate and channel count. */
template <typename Kernel>
typename Kernel::Coeffs coefficientsFor (float v, const CachedSlotContext& ctx) noexcept
{
    using Coeffs = typename Kernel::Coeffs;
    static_assert (std::is_trivially_copyable_v<Coeffs> && sizeof (Coeffs) <= sizeof (ModuleSlots::CoefficientCache::coefficients));

    auto* cache = ctx.cache;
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

/** A kernel's sample formula as the AVX2 kernels take it, for the samples they leave to it. */
template <typename Kernel>
avx2::ScalarFormula scalarFormula (const typename Kernel::Coeffs& c) noexcept
{
    return { [] (const void* coeffs, float x) noexcept { return Kernel::sample (*static_cast<const typename Kernel::Coeffs*> (coeffs), x); }, &c };
}

//==============================================================================
// Each type's AVX2 kernel over one channel's run of one amount, in place; false
// where the kernel declines (having changed nothing) and the scalar formula must run.
template <typename Kernel> bool runVector (const typename Kernel::Coeffs&, float*, int) noexcept;

template <> bool runVector<SoftClip>  (const SoftClip::Coeffs& c, float* x, int n) noexcept  { return avx2::softClip (x, n, c, scalarFormula<SoftClip> (c)); }
template <> bool runVector<Heavy>     (const Heavy::Coeffs& c, float* x, int n) noexcept     { return avx2::heavy (x, n, c, scalarFormula<Heavy> (c)); }
template <> bool runVector<Asym>      (const Asym::Coeffs& c, float* x, int n) noexcept      { return avx2::asym (x, n, c, scalarFormula<Asym> (c)); }
template <> bool runVector<HardClip>  (const HardClip::Coeffs& c, float* x, int n) noexcept  { avx2::hardClip (x, n, c, scalarFormula<HardClip> (c)); return true; }
template <> bool runVector<Rectify>   (const Rectify::Coeffs& c, float* x, int n) noexcept   { avx2::rectify (x, n, c); return true; }
template <> bool runVector<Fold>      (const Fold::Coeffs& c, float* x, int n) noexcept      { avx2::fold (x, n, c, scalarFormula<Fold> (c)); return true; }
template <> bool runVector<SineFold>  (const SineFold::Coeffs& c, float* x, int n) noexcept  { avx2::sineFold (x, n, c, scalarFormula<SineFold> (c)); return true; }
template <> bool runVector<BitCrush>  (const BitCrush::Coeffs& c, float* x, int n) noexcept  { avx2::bitCrush (x, n, c, scalarFormula<BitCrush> (c)); return true; }
template <> bool runVector<DcOffset>  (const DcOffset::Coeffs& c, float* x, int n) noexcept  { avx2::dcOffset (x, n, c); return true; }
template <> bool runVector<Gain>      (const Gain::Coeffs& c, float* x, int n) noexcept      { avx2::multiply (x, n, c.factor); return true; }

template <> bool runVector<ZeroCross> (const ZeroCross::Coeffs& c, float* x, int n) noexcept
{
    if (c.silence)
    {
        std::fill (x, x + n, 0.0f);
        return true;
    }

    return avx2::zeroCross (x, n, c, scalarFormula<ZeroCross> (c));
}

//==============================================================================
/** Shorter runs of one amount inside a ramp go sample by sample: a vector run
    costs a coefficient computation per run. */
constexpr int minVectorRun = 16;

/** The AVX2 path of a kernel with a vector version: the block, or each run of one
    amount within a ramp, goes through it channel by channel (the kernels have no
    state, so the order of channels and samples does not matter); shorter runs and
    the runs it declines take the scalar path. */
template <typename Kernel>
void runKernelAvx2 (const float* amounts, bool amountIsConstant, const CachedSlotContext& ctx, int numSamples) noexcept
{
    const auto vectorRun = [&ctx] (const typename Kernel::Coeffs& coeffs, int start, int length) noexcept
    {
        for (int ch = 0; ch < ctx.numChannels; ++ch)
            if (! runVector<Kernel> (coeffs, ctx.channels[ch] + start, length))
                return false;   // declines on the first channel already: nothing changed

        return true;
    };

    if (amountIsConstant)
    {
        const float v = amounts[0];

        if (! Kernel::guard (v))
            return;

        const auto coeffs = coefficientsFor<Kernel> (v, ctx);

        if (! vectorRun (coeffs, 0, numSamples))
            applyKernel<Kernel> (coeffs, ctx, 0, numSamples);

        return;
    }

    for (int start = 0; start < numSamples;)
    {
        const float v = amounts[start];
        int end = start + 1;

        while (end < numSamples && sameBits (amounts[end], v))
            ++end;

        const int length = end - start;

        if (length < minVectorRun || (Kernel::guard (v) && ! vectorRun (Kernel::make (v, ctx), start, length)))
            runKernel<Kernel> (amounts, false, ctx, start, end);

        start = end;
    }
}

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

/** Sample Divide over a block of one amount: the shared counter runs ahead over a
    chunk of samples, noting where it triggers, then each channel goes through the
    chunk in vectors between its triggers. The same operations as
    SampleDivideFastRemainder::apply, in another order across channels, which
    share nothing but the counter. */
void runSampleDivideConstant (float v, const CachedSlotContext& ctx, int numSamples) noexcept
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
void runGainConstant (float v, const CachedSlotContext& ctx, int numSamples) noexcept
{
    const auto c = coefficientsFor<Gain> (v, ctx);
    scaleChannels (ctx, numSamples, [&c] (int) noexcept { return c.factor; });
}

/** Pan over a block of one amount: each channel's gain is one value. */
void runPanConstant (float v, const CachedSlotContext& ctx, int numSamples) noexcept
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
void runFilterConstant (float v, const CachedSlotContext& ctx, int numSamples) noexcept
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
} // namespace

//==============================================================================
void processAvx2 (int type, const float* amounts, bool amountIsConstant, const SlotContext& slot,
                  ModuleSlots::CoefficientCache& cache, int numSamples) noexcept
{
    const CachedSlotContext ctx { slot, &cache, type };

    const auto vector = [&] (auto kernel) noexcept
    {
        runKernelAvx2<decltype (kernel)> (amounts, amountIsConstant, ctx, numSamples);
    };

    // Sample Divide's remainder runs without fmod, the filters keep their state
    // in registers and Pan scales each channel by one gain; Width keeps the
    // scalar code, which costs little.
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

} // namespace orvane::moduleFormulas
