#pragma once

#include "ModuleFormulas.h"

namespace orvane::moduleFormulas
{

/** The AVX2 path of ModuleSlots::process: the same output as processScalar, bit
    for bit, through the AVX2 kernels where a type has one. cache is the slot's
    coefficient cache, which it reads and refreshes for blocks of one amount.
    Call it only where bestSimdPath() is SimdPath::avx2. */
void processAvx2 (int type, const float* amounts, bool amountIsConstant, const SlotContext& ctx,
                  ModuleSlots::CoefficientCache& cache, int numSamples) noexcept;

} // namespace orvane::moduleFormulas
