// The vector minimum and maximum for the tests: they are compiled without AVX2 and
// reach them only through this function.
#include "processor/dsp/Avx2Unit.h"

#include "VectorTieRule.h"

#include "processor/dsp/VectorMathAvx2.h"

namespace orvane::avx2
{

void minMaxOfPairs (const double* a, const double* b, double* min, double* max, int n) noexcept
{
    for (int i = 0; i < n; i += 4)
    {
        // A short last quad repeats its last pair in the lanes past the end.
        double quadA[4], quadB[4], quadMin[4], quadMax[4];

        for (int lane = 0; lane < 4; ++lane)
        {
            const int k = i + lane < n ? i + lane : n - 1;
            quadA[lane] = a[k];
            quadB[lane] = b[k];
        }

        const auto va = _mm256_loadu_pd (quadA);
        const auto vb = _mm256_loadu_pd (quadB);
        _mm256_storeu_pd (quadMin, minFirstOnTie (va, vb));
        _mm256_storeu_pd (quadMax, maxFirstOnTie (va, vb));

        for (int lane = 0; lane < 4 && i + lane < n; ++lane)
        {
            min[i + lane] = quadMin[lane];
            max[i + lane] = quadMax[lane];
        }
    }
}

} // namespace orvane::avx2
