#pragma once

namespace orvane::avx2
{

/** minFirstOnTie and maxFirstOnTie (VectorMathAvx2.h) on n pairs, four lanes at a
    time, for tests compiled without AVX2. Call it only when bestSimdPath() is
    SimdPath::avx2. */
void minMaxOfPairs (const double* a, const double* b, double* min, double* max, int n) noexcept;

} // namespace orvane::avx2
