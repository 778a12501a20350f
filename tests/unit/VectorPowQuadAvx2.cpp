// The vector power for the tests: they are compiled without AVX2 and reach it
// only through this function.
#include "processor/dsp/Avx2Unit.h"

#include "VectorPowQuad.h"

#include "processor/dsp/VectorMathAvx2.h"

namespace orvane::avx2
{

const double powQuadMaxExponent = maxPowExponent;

PowQuad powBracketOfQuad (const double (&bases)[4], double exponent) noexcept
{
    const auto result = powBracket (_mm256_loadu_pd (bases), _mm256_set1_pd (exponent));

    PowQuad quad;
    _mm256_storeu_pd (quad.low, result.bracket.low);
    _mm256_storeu_pd (quad.high, result.bracket.high);

    const auto needsScalar = _mm256_movemask_pd (result.needsScalar);

    for (int lane = 0; lane < 4; ++lane)
        quad.needsScalar[lane] = (needsScalar & (1 << lane)) != 0;

    return quad;
}

} // namespace orvane::avx2
