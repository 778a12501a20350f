// The module slots' state (preparation, type changes, the per-slot state) and
// the choice of path for each block. The formulas are in ModuleFormulas.h, the
// vector path's orchestration in ModuleVectorPath.cpp.
#include "ContractionOff.h"

#include "ModuleSlots.h"
#include "FrequencyAxis.h"
#include "ModuleFormulas.h"
#include "ModuleVectorPath.h"

namespace orvane
{

namespace
{
// Shared by prepare, resetFilterStates and slotTypeChanged, so all three agree on which slots own
// a Low Pass or High Pass filter.
bool isFilterType (int type) noexcept
{
    return type == (int) ModuleType::lowPass || type == (int) ModuleType::highPass;
}
} // namespace

//==============================================================================
ModuleSlots::ModuleSlots() = default;

void ModuleSlots::setSimdPath (SimdPath path, CpuFeatures cpu) noexcept
{
    // usableSimdPath may turn a requested avx2 into the scalar path where the CPU or the build
    // lacks it; process() branches on the stored result.
    simdPath = usableSimdPath (path, cpu);
}

float ModuleSlots::filterCutoffForAmount (int type, float amount) noexcept
{
    // Low Pass inverts the amount: amount 0 gives normalised frequency 1, the top of the axis, and
    // amount 1 gives 0; High Pass takes the amount as it is.
    return normalisedFrequencyToHz (type == (int) ModuleType::lowPass ? 1.0f - amount : amount);
}

void ModuleSlots::prepare (int numChannels, const int32_t slotTypes[numBands][numSlots])
{
    // A negative channel count becomes 0, so numStates is 0 and the stateful types in process()
    // return early.
    numPreparedChannels = std::max (0, numChannels);
    // With 2 channels this is 32 states, one per channel, band and slot, laid out as stateIndex
    // computes.
    const auto numStates = (size_t) (numPreparedChannels * slotsPerChannel);

    // resize fills only the new elements with 0; the fill after the filters zeroes the kept ones
    // too.
    heldSamples.resize (numStates, 0.0f);

    // The counters are per slot, not per channel, so all sixteen are zeroed whatever the channel
    // count.
    for (auto& counter : holdCounters)
        counter = 0.0f;

    // The framework marks the StateVariableFilter classes deprecated in 7.0.5. The
    // Low Pass and High Pass modules are this filter: its successor computes the
    // response differently and would change their sound, so the warning is
    // silenced here only.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)
    moduleFilters.resize (numStates);   // new filters default-constructed, each with its own parameters
    JUCE_END_IGNORE_WARNINGS_MSVC
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    std::fill (heldSamples.begin(), heldSamples.end(), 0.0f);

    // Filters of slots of other types stay as constructed; slotTypeChanged gives them their type
    // if the slot later becomes Low Pass or High Pass.
    for (int b = 0; b < numBands; ++b)
        for (int m = 0; m < numSlots; ++m)
            if (isFilterType (slotTypes[b][m]))
                resetSlotFilters (b, m, slotTypes[b][m], true);
}

void ModuleSlots::resetFilterStates (const int32_t slotTypes[numBands][numSlots]) noexcept
{
    // Only the filter states are cleared; each filter's parameters, its type among them, are kept.
    for (int ch = 0; ch < numPreparedChannels; ++ch)
        for (int b = 0; b < numBands; ++b)
            for (int m = 0; m < numSlots; ++m)
                if (isFilterType (slotTypes[b][m]))
                    moduleFilters[(size_t) stateIndex (ch, b, m)].reset();
}

void ModuleSlots::slotTypeChanged (int band, int slot, int newType) noexcept
{
    if (band < 0 || band >= numBands || slot < 0 || slot >= numSlots)
    {
        jassertfalse;
        return;
    }

    // Zeroing the shared counter and every channel's held value makes Sample Divide start holding
    // afresh.
    if (newType == (int) ModuleType::sampleDivide)
    {
        holdCounters[band * numSlots + slot] = 0.0f;

        for (int ch = 0; ch < numPreparedChannels; ++ch)
            heldSamples[(size_t) stateIndex (ch, band, slot)] = 0.0f;
    }
    else if (isFilterType (newType))
    {
        // Passes false: one reset before the type is set, where prepare resets both before and
        // after.
        resetSlotFilters (band, slot, newType, false);
    }
}

void ModuleSlots::resetSlotFilters (int band, int slot, int type, bool resetAfterType) noexcept
{
    const auto filterType = type == (int) ModuleType::lowPass ? Parameters::Type::lowPass
                                                              : Parameters::Type::highPass;

    // moduleFilters holds numPreparedChannels * 16 filters, so bounding by the prepared count
    // keeps every index in range.
    for (int ch = 0; ch < numPreparedChannels; ++ch)
    {
        auto& filter = moduleFilters[(size_t) stateIndex (ch, band, slot)];
        filter.reset();
        filter.parameters->type = filterType;

        if (resetAfterType)   // the preparation resets again after setting the type
            filter.reset();
    }
}

void ModuleSlots::process (int band, int slot, int type,
                           const float* amounts, bool amountIsConstant,
                           float* const* channels, int numChannels, int numSamples,
                           double processingRate) noexcept
{
    if (band < 0 || band >= numBands || slot < 0 || slot >= numSlots)
    {
        jassertfalse;
        return;
    }

    // Empty blocks and the slots slotRuns rejects (type 0, out-of-range ids, Width or Pan below
    // two channels) leave the samples untouched.
    if (numSamples <= 0 || numChannels <= 0 || ! slotRuns (type, numChannels))
        return;

    const bool stateful = type == (int) ModuleType::sampleDivide || isFilterType (type);

    if (stateful)
    {
        jassert (numChannels <= numPreparedChannels);
        // The per-channel state was sized in prepare; channels beyond it are left unprocessed
        // rather than indexed out of range.
        numChannels = std::min (numChannels, numPreparedChannels);

        if (numChannels <= 0)
            return;
    }

    // For example, band 2 slot 1 gives index 9 into holdCounters and coefficientCaches.
    const int slotIndex = band * numSlots + slot;

    // The held-sample and filter pointers point at channel 0's entry for this slot; they are null
    // when prepare left no channels.
    const moduleFormulas::SlotContext ctx { channels, numChannels, processingRate,
                                            holdCounters + slotIndex,
                                            heldSamples.empty() ? nullptr : heldSamples.data() + slotIndex,
                                            moduleFilters.empty() ? nullptr : moduleFilters.data() + slotIndex };

    // Both paths give the same output bits; only the AVX2 path reads and updates the slot's
    // coefficient cache.
    if (simdPath == SimdPath::avx2)
        moduleFormulas::processAvx2 (type, amounts, amountIsConstant, ctx, coefficientCaches[slotIndex], numSamples);
    else
        moduleFormulas::processScalar (type, amounts, amountIsConstant, ctx, numSamples);
}

} // namespace orvane
