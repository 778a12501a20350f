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

} // namespace orvane
