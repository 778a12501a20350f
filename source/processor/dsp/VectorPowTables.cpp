/*
 * Builds the logarithm and exponential tables once, during static initialisation, into the
 * constant the header declares. makeTables derives each log interval's bounds from bit patterns
 * and computes every value in long double before rounding it to double.
 */
#include "VectorPowTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvane
{

namespace
{
    double fromBits (uint64_t bits) noexcept
    {
        double d;
        std::memcpy (&d, &bits, sizeof (d));
        return d;
    }

    VectorPowTables makeTables() noexcept
    {
        VectorPowTables t {};

        for (int i = 0; i < VectorPowTables::logSize; ++i)
        {
            // Interval i covers the doubles whose bits, minus logOffset, carry i in bits 45 to 51,
            // the top 7 of the 52-bit mantissa.
            const auto start = fromBits (VectorPowTables::logOffset + ((uint64_t) i << 45));
            const auto end   = fromBits (VectorPowTables::logOffset + ((uint64_t) (i + 1) << 45));

            auto& entry = t.log[i];

            if (start <= 1.0 && 1.0 < end)
            {
                entry = { 1.0, 0.0 };
                continue;
            }

            // invC is the reciprocal of the interval's midpoint.
            entry.invC = 1.0 / (0.5 * (start + end));
            entry.logC = (double) -std::log ((long double) entry.invC);   // extended precision: rounded once
        }

        for (int j = 0; j < VectorPowTables::expSize; ++j)
            t.twoToJ[j] = (double) std::exp2 ((long double) j / (long double) VectorPowTables::expSize);

        return t;
    }
}

const VectorPowTables vectorPowTables = makeTables();

} // namespace orvane
