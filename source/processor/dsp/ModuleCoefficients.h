#pragma once

namespace orvane
{

/** The values each module type computes once per amount (and processing rate and
    channel count) before it transforms any sample: the scalar formulas
    (ModuleFormulas.h) make them, and the AVX2 kernels (ModuleKernelsAvx2.h) take
    them as they are, so that both paths read one set of numbers.

    Plain records on purpose: no constructors, member functions or default member
    initialisers. The AVX2 unit includes this header, and an inline function that
    it shared with the scalar units would be compiled there with AVX2 instructions
    and could be the copy the linker keeps for every caller.
*/
namespace ModuleCoefficients
{
    /** Soft Clip: y = sign (x) (1 - (1 - min (|x|, 1))^invS) gain. */
    struct SoftClip     { double invS, gain; };

    /** Hard Clip: y = clamp (x, -o, o) makeUp. */
    struct HardClip     { double o, makeUp; };

    /** Heavy: y = |x|^p sign (x) g. */
    struct Heavy        { double p, g; };

    /** Asym: y0 = x^p for x >= 0, s |x + 1|^p - 1 below; y = y0 g. */
    struct Asym         { double p, g; };

    /** Rectify, in single precision: y = (oneMinusV x + |x| v) onePlusV. */
    struct Rectify      { float v, oneMinusV, onePlusV; };

    /** Fold: the drive a and the output scale f. */
    struct Fold         { double a, f; };

    /** Sine Fold's angle per unit of driven input, where a plain fold would use pi:
        the double 3.14159234129, about 3.1e-7 below pi. The fold's sound is defined
        with this value; pi would shift every zero and peak of its sine slightly and
        change the output of every setting that uses it. */
    constexpr double sineFoldHalfTurn = 3.14159234129;

    /** Sine Fold: y = (sin (x a sineFoldHalfTurn) sineMix + x dryMix) f. */
    struct SineFold     { double a, f, sineMix, dryMix; };

    /** Zero Cross: the dead zone r, its divisor 1 - r and the curve's exponent;
        silence when the amount is 1 (every sample becomes 0). */
    struct ZeroCross    { bool silence; double r, oneMinusR, exponent; };

    /** Bit Crush: the quantiser's step q. */
    struct BitCrush     { double q; };

    /** Sample Divide: the hold period in processed samples. */
    struct SampleDivide { double period; };

    /** DC: the offset added to every sample. */
    struct DcOffset     { double offset; };

    /** Width: the amount, widened. */
    struct Width        { double v; };

    /** Gain: the factor every sample is multiplied by. */
    struct Gain         { double factor; };

    /** Pan keeps the gains of this many channels; the others are computed per sample. */
    constexpr int maxCachedPanChannels = 8;

    /** Pan: u = base + spread channel / (n - 1) per channel, and the channel's gain
        sin (u pi / 2) / sqrt (2) + u, for the first maxCachedPanChannels channels. */
    struct Pan          { double base, spread; double gains[maxCachedPanChannels]; };

    /** Low Pass and High Pass: the state-variable filter's coefficients, as its
        parameters' setCutOffFrequency computes them. */
    struct PassFilter   { float g, r2, h; };
}

} // namespace orvane
