#pragma once

namespace orvane::bench
{

/** Registers the processBlock cases: every slot None (the floor), each module type
    in all sixteen slots, and a mix of all types with ramping amounts, each at
    48 kHz stereo for block sizes 32 to 2048 with oversampling off and on, and each
    once on the fastest SimdPath and once on the scalar reference (scalarSuffix).
    The floor cases come first, so that later cases can be compared with them.

    Call it after the framework is initialised: the names come from the module types. */
void registerProcessBlockBenchmarks();

/** The name prefix of every case registered above. */
constexpr const char* processBlockPrefix = "ProcessBlock/";

/** Appended to a case's name for its run on the scalar reference. */
constexpr const char* scalarSuffix = "@scalar";

/** The case name of the floor (every slot None). */
constexpr const char* floorCaseName = "None";

/** The case name of the up-sampler, crossovers, band sum and down-sampler alone,
    outside the processor: what the floor should cost. */
constexpr const char* crossoversOnlyCaseName = "CrossoversOnly";

constexpr double benchSampleRate = 48000.0;

} // namespace orvane::bench
