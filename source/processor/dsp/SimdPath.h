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

/** The fastest path this CPU can run, or scalar when the build asks for the
    reference code only (ORVANE_SCALAR_ONLY). */
SimdPath bestSimdPath() noexcept;

/** The path to run when `wanted` is asked for: avx2 only where bestSimdPath() is
    avx2, since its code would stop the process on any other CPU. */
inline SimdPath usableSimdPath (SimdPath wanted) noexcept
{
    return wanted == SimdPath::avx2 ? bestSimdPath() : SimdPath::scalar;
}

} // namespace orvane
