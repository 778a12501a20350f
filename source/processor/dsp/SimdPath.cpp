/*
 * Reads which of AVX2 and FMA the running CPU reports, and picks the vector path only where the
 * build has x86-64 GCC or Clang vector code and the CPU reports both.
 */
#include "SimdPath.h"

namespace orvane
{

CpuFeatures CpuFeatures::ofThisCpu() noexcept
{
   #if defined (__x86_64__) && (defined (__GNUC__) || defined (__clang__))
    return { __builtin_cpu_supports ("avx2") != 0, __builtin_cpu_supports ("fma") != 0 };
   #else
    // Other targets and compilers report neither feature.
    return {};
   #endif
}

SimdPath bestSimdPath (CpuFeatures cpu) noexcept
{
   #if ORVANE_SCALAR_ONLY || ! (defined (__x86_64__) && (defined (__GNUC__) || defined (__clang__)))
    (void) cpu;
    return SimdPath::scalar;
   #else
    return cpu.avx2 && cpu.fma ? SimdPath::avx2 : SimdPath::scalar;
   #endif
}

SimdPath usableSimdPath (SimdPath wanted, CpuFeatures cpu) noexcept
{
    // A scalar request always stays scalar.
    return wanted == SimdPath::avx2 ? bestSimdPath (cpu) : SimdPath::scalar;
}

} // namespace orvane
