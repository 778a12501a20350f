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

    // Extended precision (64 mantissa bits on x86-64) gives each table value to
    // about 2^-64 relative, which the power's error budget needs.
    void split (long double value, double& high, double& low) noexcept
    {
        high = (double) value;
        low = (double) (value - (long double) high);
    }

    VectorPowTables makeTables() noexcept
    {
        VectorPowTables t {};

        for (int i = 0; i < VectorPowTables::logSize; ++i)
        {
            const auto start = fromBits (VectorPowTables::logOffset + ((uint64_t) i << 45));
            const auto end   = fromBits (VectorPowTables::logOffset + ((uint64_t) (i + 1) << 45));

            auto& entry = t.log[i];

            if (start <= 1.0 && 1.0 < end)
            {
                entry = { 1.0, 0.0, 0.0, 0.0 };
                continue;
            }

            entry.invC = 1.0 / (0.5 * (start + end));
            split (-std::log ((long double) entry.invC), entry.logCHigh, entry.logCLow);
        }

        for (int j = 0; j < VectorPowTables::expSize; ++j)
            split (std::exp2 ((long double) j / (long double) VectorPowTables::expSize), t.twoToJ[j].high, t.twoToJ[j].low);

        return t;
    }
}

const VectorPowTables vectorPowTables = makeTables();

} // namespace orvane
