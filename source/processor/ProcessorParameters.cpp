#include "PluginProcessor.h"
#include "dsp/FrequencyAxis.h"

namespace orvane
{

namespace
{
    bool isOn (float value) noexcept { return value > 0.5f; }
}

//==============================================================================
void OrvaneAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const HostNotifier::HostCall call (hostNotifier, HostNotifier::HostCall::Kind::ordinary);

    // A host can send anything; a non-finite value must never reach the engine,
    // the presets or an int conversion, so the previous value simply stays.
    if (! std::isfinite (newValue))
        return;

    const auto index = layoutIndex (parameterID);

    if (index < 0)
        return;

    const auto [kind, b, m] = ParameterIds::info (index);
    const auto ab = (int) liveState.ab.load();
    auto& program = programs[currentProgram.load (std::memory_order_relaxed)];

    switch (kind)
    {
        case ParameterIds::Kind::ab:
            switchPreset (isOn (newValue));
            break;

        case ParameterIds::Kind::oversampling:
            liveState.oversampling = isOn (newValue);
            reportLatency (isOn (newValue) ? oversamplingLatency.load (std::memory_order_relaxed) : 0);
            break;

        case ParameterIds::Kind::wet:
            store (program.wet, newValue);
            break;

        case ParameterIds::Kind::mute:
            liveState.bands[b].muted = isOn (newValue);

            // Un-muting a band whose gain sits at the bottom would leave it silent, so
            // its gain comes back to unity. Setting it calls this listener again for
            // the gain, which runs completely before this call goes on. A state
            // restore re-applies saved switches and must keep the saved gain, hence
            // the guard.
            if (newValue < 0.5f && ! restoringState
                && pendingChanges[ParameterIds::gainIndex (b)].latest() <= Preset::mutedBandGain)
            {
                hostNotifier.setParameter (ParameterIds::gainIndex (b), Preset::defaultBandGain);
            }
            break;

        case ParameterIds::Kind::solo:
            liveState.bands[b].soloed = isOn (newValue);
            break;

        case ParameterIds::Kind::bypass:
            liveState.bands[b].bypassed = isOn (newValue);
            break;

        case ParameterIds::Kind::crossover:
        {
            store (rawCrossovers[b - 1], newValue);

            const float raw[numCrossovers] { load (rawCrossovers[0]), load (rawCrossovers[1]), load (rawCrossovers[2]) };
            float clamped[numCrossovers];
            clampCrossovers (raw, clamped);

            for (int c = 0; c < numCrossovers; ++c)
            {
                store (presets[ab].crossovers[c], clamped[c]);
                store (program.crossovers[c], clamped[c]);
            }
            break;
        }

        case ParameterIds::Kind::gain:
            store (program.bandGains[b], newValue);
            break;

        case ParameterIds::Kind::moduleValue:
            store (program.moduleValues[b][m], newValue);
            break;

        case ParameterIds::Kind::moduleType:
        {
            if (! (newValue >= 0.0f && newValue < (float) numModuleTypes))
                return;

            const auto type = (int32_t) newValue;
            store (presets[ab].moduleTypes[b][m], type);
            store (program.moduleTypes[b][m], type);
            break;
        }
    }

    pendingChanges[index].publish (newValue);
}

//==============================================================================
void OrvaneAudioProcessor::applyPendingChanges() noexcept
{
    if (! pendingChanges.takeAny())
        return;

    bool activityChanged = false;
    bool crossoversChanged = false;

    for (int index = 0; index < ParameterIds::numParameters; ++index)
    {
        float v = 0.0f;

        if (! pendingChanges[index].take (v))
            continue;

        const auto [kind, b, m] = ParameterIds::info (index);

        switch (kind)
        {
            case ParameterIds::Kind::ab:           break;
            case ParameterIds::Kind::oversampling: if (isOn (v) != dspOversampled) applyOversampling (isOn (v)); break;
            case ParameterIds::Kind::wet:          liveState.wetRamp.setTargetValue (v); break;
            case ParameterIds::Kind::mute:
            case ParameterIds::Kind::solo:         activityChanged = true; break;
            case ParameterIds::Kind::bypass:       liveState.bands[b].bypassRamp.setTargetValue (isOn (v) ? 1.0f : 0.0f); break;
            case ParameterIds::Kind::crossover:    crossoversChanged = true; break;
            case ParameterIds::Kind::gain:         liveState.bands[b].gainRamp.setTargetValue (v); break;
            case ParameterIds::Kind::moduleValue:  liveState.bands[b].moduleValueRamps[m].setTargetValue (v); break;
            case ParameterIds::Kind::moduleType:   changeSlotType (b, m, (int32_t) v); break;
        }
    }

    if (activityChanged)
        updateBandActivity();

    if (crossoversChanged)
        retuneCrossovers();
}

void OrvaneAudioProcessor::changeSlotType (int b, int m, int32_t type) noexcept
{
    auto& band = liveState.bands[b];

    if (type == band.slotTypes[m])
        return;

    // Swapping one module for another would click, so the band fades in again
    // from its last sample; a fade already under way keeps going.
    if (band.slotTypes[m] != (int32_t) ModuleType::none && bandFades[b] >= 0.999f)
        bandFades[b] = 0.0f;

    // The new module starts at the slot's latest amount instead of gliding to it.
    auto& ramp = band.moduleValueRamps[m];
    ramp.setCurrentAndTargetValue (ramp.getTargetValue());
    writeActivePreset ([&] (Preset& active) { store (active.moduleValues[b][m], ramp.getTargetValue()); });

    moduleSlots.slotTypeChanged (b, m, type);
    band.slotTypes[m] = type;
}

void OrvaneAudioProcessor::updateBandActivity() noexcept
{
    bool anySoloed = false;

    for (auto& band : liveState.bands)
        anySoloed = anySoloed || band.soloed.load (std::memory_order_relaxed);

    for (auto& band : liveState.bands)
    {
        const auto active = anySoloed ? band.soloed.load (std::memory_order_relaxed)
                                      : ! band.muted.load (std::memory_order_relaxed);
        band.activeRamp.setTargetValue (active ? 1.0f : 0.0f);
    }
}

void OrvaneAudioProcessor::retuneCrossovers() noexcept
{
    crossoverNetwork.setCrossovers (activeCrossoversInHz());
}

std::array<double, numCrossovers> OrvaneAudioProcessor::activeCrossoversInHz() const noexcept
{
    // A restore keeps positions a text rounding short of the required gap, so
    // they are put in order here too: an unordered or out-of-range position must
    // never reach a filter.
    const auto& active = presets[(int) liveState.ab.load()];
    const float stored[numCrossovers] { load (active.crossovers[0]), load (active.crossovers[1]), load (active.crossovers[2]) };
    float clamped[numCrossovers];
    clampCrossovers (stored, clamped);
    return { crossoverToHz (clamped[0]), crossoverToHz (clamped[1]), crossoverToHz (clamped[2]) };
}

//==============================================================================
void OrvaneAudioProcessor::clampCrossovers (const float raw[numCrossovers], float clamped[numCrossovers]) noexcept
{
    const auto r1 = raw[0], r2 = raw[1], r3 = raw[2];
    clamped[0] = std::fminf (std::fmaxf (r1, 0.02f), 0.94f);
    clamped[1] = std::fminf (std::fmaxf (std::fmaxf (r2, r1 + 0.02f), 0.04f), 0.96f);
    clamped[2] = std::fminf (std::fmaxf (std::fmaxf (std::fmaxf (r3, r2 + 0.02f), r1 + 0.04f), 0.06f), 0.98f);
}

double OrvaneAudioProcessor::crossoverToHz (float position) noexcept
{
    return (double) normalisedFrequencyToHz (position);
}

} // namespace orvane
