#pragma once

namespace orvane
{

/** Which implementation of the engine's hot loops runs.

    Both give bit-identical output; the scalar one is the reference the vector
    one is checked against, and what runs on CPUs without AVX2 and FMA.
*/
enum class SimdPath
{
    scalar,
    avx2
};

/** The instruction-set extensions the vector path needs, as a CPU reports them.
    The vector code uses both (its powers rely on fused multiply-adds), so a CPU
    with only one of them must run the scalar path.
*/
struct CpuFeatures
{
    bool avx2 = false;
    bool fma = false;

    /** What the CPU running this process reports. */
    static CpuFeatures ofThisCpu() noexcept;
};

/** The fastest path a CPU with these features can run: avx2 only where it has
    both AVX2 and FMA and the build has the vector code (not ORVANE_SCALAR_ONLY). */
SimdPath bestSimdPath (CpuFeatures cpu = CpuFeatures::ofThisCpu()) noexcept;

/** The path to run when `wanted` is asked for: avx2 only where bestSimdPath (cpu)
    is avx2, since its code would stop the process on any other CPU. */
SimdPath usableSimdPath (SimdPath wanted, CpuFeatures cpu = CpuFeatures::ofThisCpu()) noexcept;

} // namespace orvane
