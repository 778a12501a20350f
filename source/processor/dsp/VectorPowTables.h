#pragma once

namespace orvane
{

/** The tables behind the vector power function (VectorMathAvx2.h).

    The logarithm splits its argument's mantissa z into 128 intervals; for each,
    invC is close to 1 / z in the middle of it and logC is -log (invC), so that
    log z = logC + log1p (z * invC - 1) with a small argument to log1p. An entry's
    two values sit together (one 16-byte load, cheaper than gathers). The interval
    that holds 1 has invC = 1 and logC = 0, so that the logarithm of numbers near 1
    loses nothing to the table.

    The exponential takes exp2 (j / 128) from twoToJ.
*/
struct VectorPowTables
{
    static constexpr int logSize = 128;
    static constexpr int expSize = 128;

    /** The bit pattern subtracted from a double before its top 7 mantissa bits pick
        the logarithm's interval: the intervals then run from about 0.7 to 1.4. */
    static constexpr unsigned long long logOffset = 0x3fe6955500000000ULL;

    struct LogEntry { double invC, logC; };

    alignas (16) LogEntry log[logSize];
    double twoToJ[expSize];
};

/** Filled once when the library loads, before any audio runs. */
extern const VectorPowTables vectorPowTables;

} // namespace orvane
