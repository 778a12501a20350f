#pragma once

namespace orvane
{

/** The tables behind the vector power function (VectorMathAvx2.h).

    The logarithm splits its argument's mantissa z into 128 intervals; for each,
    invC is close to 1 / z in the middle of it and logC (in two parts, high and
    low) is -log (invC), so that log z = logC + log1p (z * invC - 1) with a small
    argument to log1p. An entry's values sit together (one 32-byte load each,
    cheaper than gathers). The interval that holds 1 has invC = 1 and logC = 0, so
    that the logarithm of numbers near 1 loses nothing to the table.

    The exponential takes exp2 (j / 128) from twoToJ (high and low part, together).

    The low parts carry the bits a double cannot hold, so that the power's result
    is within a fraction of a unit in the last place above half a unit.
*/
struct VectorPowTables
{
    static constexpr int logSize = 128;
    static constexpr int expSize = 128;

    /** The bit pattern subtracted from a double before its top 7 mantissa bits pick
        the logarithm's interval: the intervals then run from about 0.7 to 1.4. */
    static constexpr unsigned long long logOffset = 0x3fe6955500000000ULL;

    struct LogEntry { double invC, logCHigh, logCLow, unused; };
    struct ExpEntry { double high, low; };

    alignas (32) LogEntry log[logSize];
    alignas (16) ExpEntry twoToJ[expSize];
};

/** Filled once when the library loads, before any audio runs. */
extern const VectorPowTables vectorPowTables;

} // namespace orvane
