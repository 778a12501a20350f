#pragma once

#include "../ModuleType.h"
#include "ModuleCoefficients.h"
#include "SimdPath.h"
#include <juce_dsp/juce_dsp.h>
#include <cstdint>
#include <vector>

namespace orvane
{

/** The seventeen module types of the sixteen module slots, with the
    state they keep: Sample Divide's hold counters and held samples, and the Low Pass
    and High Pass state-variable filters.

    The unit is the engine's: every call comes from the thread that runs the engine
    at that moment (the audio thread, or the thread that prepares it). Only
    prepare() allocates; everything else allocates nothing and takes no lock.

    The slot frame (which slots run, the ramp advance, the mirror of the amount into
    the active preset, the DC mark) belongs to the processor; process()
    applies one slot's transform to a whole block, with exactly the output of the
    per-sample formulas in ModuleFormulas.h, on either path.

    How the engine's events map onto it:
    - complete preparation:                                prepare (numChannels, slotTypes)
    - oversampling switch:                                 resetFilterStates (slotTypes)
    - a slot's type changes:                               slotTypeChanged (band, slot, newType)
    - slot chain, per slot that is not skipped:            process (...)

    The state is indexed holdCounters[band * 4 + slot];
    heldSamples and moduleFilters [ch * 16 + band * 4 + slot].
*/
class ModuleSlots
{
public:
    using Filter     = juce::dsp::StateVariableFilter::Filter<float>;
    using Parameters = juce::dsp::StateVariableFilter::Parameters<float>;

    static constexpr int numBands = 4;
    static constexpr int numSlots = 4;
    static constexpr int slotsPerChannel = numBands * numSlots;   // 16

    /** The Low Pass and High Pass cutoffs span 20 Hz to 20 kHz whatever the rate,
        so below 40 kHz the top of the range reaches half the processing rate, where
        the framework's filter is undefined and would not stay bounded. A cutoff
        there is limited to this fraction of the processing rate: just below
        Nyquist, where a low-pass is all but open and a high-pass all but closed.
        A NaN cutoff (from a NaN amount) is limited the same way, so the filter
        state stays finite. Cutoffs below half the rate are passed on untouched. */
    static constexpr double nyquistLimitRatio = 0.499;

    ModuleSlots();

    /** Chooses the scalar reference or the AVX2 kernels (bit-identical output);
        avx2 falls back to scalar where the CPU (described by cpu) or the build
        lacks it. The default is bestSimdPath(). Call it from the thread that runs
        the engine, between blocks. */
    void setSimdPath (SimdPath path, CpuFeatures cpu = CpuFeatures::ofThisCpu()) noexcept;

    /** The implementation process() runs. */
    SimdPath getSimdPath() const noexcept                            { return simdPath; }

    //==============================================================================
    /** What a complete preparation does to the module state: the per-channel
        vectors are sized for numChannels (surplus filters destroyed, new ones default-constructed, each with its own parameters
        object), all hold counters and held samples become 0, and for every slot
        whose type is Low Pass (15) or High Pass (16) each channel's filter is reset,
        given its type and reset again.

        Allocates: call it off the hot path. numChannels below 1 leaves the unit
        with no channels.
    */
    void prepare (int numChannels, const int32_t slotTypes[numBands][numSlots]);

    /** What the oversampling switch does: the states of the filters of every slot
        of type 15 or 16 are cleared, for every prepared channel; their types stay.
        Hold counters and held samples stay. */
    void resetFilterStates (const int32_t slotTypes[numBands][numSlots]) noexcept;

    /** What a new module type in a slot does to its state, for every prepared
        channel: a slot that becomes Sample Divide (10) gets its hold counter and
        held samples zeroed, so that it starts holding afresh; one that becomes
        Low Pass (15) or High Pass (16) gets its filters reset and their type set.
        Any other new type changes nothing here (a slot leaving a type keeps that
        type's state). Out-of-range band or slot: nothing happens.

        Call it only when the slot's type really differs from its previous one:
        choosing the type a slot already has keeps its state running. */
    void slotTypeChanged (int band, int slot, int newType) noexcept;

    /** Applies one slot's transform to a whole block in place: sample outer,
        channel inner, the type's guard tested per sample. On the AVX2 path the
        stateless types run channel by channel over each run of one amount, and
        the filters a block of one amount two channels at a time, with the same
        output.

        @param band, slot        the slot (0 to 3 each); its hold and filter state
        @param type              the slot's ModuleType id; 0 and out-of-range ids
                                 leave the block untouched (the caller skips them)
        @param amounts           the slot's ramp value per sample: numSamples values,
                                 or, when amountIsConstant, one value (amounts[0])
                                 that holds for the whole block
        @param amountIsConstant  true when every sample of the block has the same
                                 amount; the values that depend only on the amount
                                 are then computed once. The output is bit-identical
                                 to passing that value for every sample.
        @param channels          numChannels channel pointers of numSamples samples
        @param numChannels       the band buffer's channels. Width and Pan do nothing
                                 below 2 channels (the caller skips them). The
                                 stateful types (10, 15, 16) process no more than
                                 the prepared channels.
        @param processingRate    the engine's processing rate in Hz (Sample Divide's
                                 period, the filters' cutoff)

        Allocates nothing, takes no lock.
    */
    void process (int band, int slot, int type,
                  const float* amounts, bool amountIsConstant,
                  float* const* channels, int numChannels, int numSamples,
                  double processingRate) noexcept;

    //==============================================================================
    /** True for the types whose slot sets the band's DC mark: Asym (4), Rectify (5)
        and DC (11), whatever the amount. */
    static constexpr bool needsDcBlocker (int type) noexcept
    {
        return type == (int) ModuleType::asym || type == (int) ModuleType::rectify || type == (int) ModuleType::dc;
    }

    /** False for the slots that the slot frame skips completely (ramp frozen, no
        preset value written): type 0, ids outside 1 to 16, and Width or Pan with
        fewer than two channels. */
    static constexpr bool slotRuns (int type, int numChannels) noexcept
    {
        if (type < 1 || type >= numModuleTypes)
            return false;

        if (type == (int) ModuleType::width || type == (int) ModuleType::pan)
            return numChannels > 1;

        return true;
    }

    /** The Low Pass / High Pass cutoff in Hz for an amount, computed
        in single precision on the normalised frequency axis (before the Nyquist
        limit): 1 - v for Low Pass, v for High Pass. */
    static float filterCutoffForAmount (int type, float amount) noexcept;

    /** The index of a slot's per-channel state in heldSamples / moduleFilters. */
    static constexpr int stateIndex (int channel, int band, int slot) noexcept
    {
        return channel * slotsPerChannel + band * numSlots + slot;
    }

    //==============================================================================
    /** The number of channels the state was prepared for. */
    int getNumChannels() const noexcept                              { return numPreparedChannels; }

    float getHoldCounter (int band, int slot) const noexcept         { return holdCounters[band * numSlots + slot]; }
    float getHeldSample (int channel, int band, int slot) const noexcept
                                                                     { return heldSamples[(size_t) stateIndex (channel, band, slot)]; }
    const Filter& getFilter (int channel, int band, int slot) const noexcept
                                                                     { return moduleFilters[(size_t) stateIndex (channel, band, slot)]; }

    //==============================================================================
    /** A slot's coefficients for the last constant amount it ran with on the AVX2
        path, and what they were computed from: they are a pure function of the type,
        the amount, the rate and the channel count, so reusing them across blocks
        changes no output bit. The scalar reference computes them every block. */
    struct CoefficientCache
    {
        int type = 0;   // 0: empty
        uint32_t amountBits = 0;
        double processingRate = 0.0;
        int numChannels = 0;
        alignas (16) unsigned char coefficients[96];
    };

private:
    void resetSlotFilters (int band, int slot, int type, bool setType) noexcept;

    CoefficientCache coefficientCaches[slotsPerChannel];
    float holdCounters[slotsPerChannel] {};   // Sample Divide's phase counter per slot, shared by the channels
    std::vector<float> heldSamples;           // Sample Divide's held value per channel and slot
    std::vector<Filter> moduleFilters;        // Low Pass / High Pass filter per channel and slot
    int numPreparedChannels = 0;
    SimdPath simdPath = bestSimdPath();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleSlots)
};

} // namespace orvane
