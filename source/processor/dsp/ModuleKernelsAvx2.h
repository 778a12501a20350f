#pragma once

#include "ModuleCoefficients.h"

namespace orvane::avx2
{

// The scalar units include this header too, so it defines no inline function:
// one compiled into the AVX2 unit could be the copy the linker gives the scalar
// code (see Avx2Unit.h).

/** A module type's scalar formula for one sample, with its coefficients: the
    vector kernels hand it the samples they cannot prove exact (non-finite input,
    a bracket that straddles two floats, an argument out of the vector range).
    It is a pointer so that they call the formula compiled in the scalar unit,
    never a copy of their own built for AVX2. */
struct ScalarFormula
{
    float (*apply) (const void* coeffs, float x) noexcept;
    const void* coeffs;
};

/** The module formulas over one channel's run of samples with a constant amount,
    in place, four samples at a time. Each gives exactly the floats of the scalar
    formula of its type (ModuleFormulas.h), whose coefficients it takes as they
    are. The brackets rely on the formulas being monotonic in the power or sine
    they contain, which holds for the coefficients the amounts give (Sine Fold's
    sineMix is never negative).

    Call them only when bestSimdPath() is SimdPath::avx2. The ones that return
    bool return false, having changed nothing, for coefficients outside the range
    their proof covers; the caller then runs the scalar formula. Zero Cross's
    silence (an amount of 1) is the caller's to handle.
*/
bool softClip  (float* samples, int numSamples, const ModuleCoefficients::SoftClip& c, ScalarFormula scalar) noexcept;
void hardClip  (float* samples, int numSamples, const ModuleCoefficients::HardClip& c, ScalarFormula scalar) noexcept;
bool heavy     (float* samples, int numSamples, const ModuleCoefficients::Heavy& c, ScalarFormula scalar) noexcept;
bool asym      (float* samples, int numSamples, const ModuleCoefficients::Asym& c, ScalarFormula scalar) noexcept;
void rectify   (float* samples, int numSamples, const ModuleCoefficients::Rectify& c) noexcept;
void fold      (float* samples, int numSamples, const ModuleCoefficients::Fold& c, ScalarFormula scalar) noexcept;
void sineFold  (float* samples, int numSamples, const ModuleCoefficients::SineFold& c, ScalarFormula scalar) noexcept;
bool zeroCross (float* samples, int numSamples, const ModuleCoefficients::ZeroCross& c, ScalarFormula scalar) noexcept;
void bitCrush  (float* samples, int numSamples, const ModuleCoefficients::BitCrush& c, ScalarFormula scalar) noexcept;
void dcOffset  (float* samples, int numSamples, const ModuleCoefficients::DcOffset& c) noexcept;

/** Sample Divide's mix for one channel, in place: x = held k + (1 - k) x per
    sample, where held becomes the input of each sample listed in triggers (in
    rising order) after that sample's output; held is updated. */
void sampleDivide (float* samples, int numSamples, const double* k, const double* oneMinusK,
                   const int* triggers, int numTriggers, float& held) noexcept;
void multiply  (float* samples, int numSamples, double factor) noexcept;

/** multiply on two channels in one pass, each with its factor: for short blocks,
    one call instead of two, and twice the independent work per step. */
void multiplyPair (float* first, float* second, int numSamples, double firstFactor, double secondFactor) noexcept;

} // namespace orvane::avx2
