/*
 * Carries parameter changes into the editor's view and runs its per-tick animation.
 * parameterChanged applies a change at once on the message thread. From any other thread it only
 * publishes the value into a per-parameter slot, which timerCallback drains on the next tick. Both
 * paths first call consumePresetSwitch, so that a preset switch copies the pre-switch view into
 * fadeFromView before new values overwrite currentView. presetFade then crossfades the two views.
 * The timer also steps the band, chooser, element, eye and spectrum animations, and then asks for
 * a repaint.
 */
#include "PluginEditor.h"
#include "Easing.h"

namespace orvane
{

void OrvaneAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // IDs with no layout position come back negative and are ignored.
    const auto position = ParameterIds::layoutIndex (parameterID);

    if (position < 0)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // A value published earlier from another thread is older than this one.
        pendingViewChanges[position].pending.store (false, std::memory_order_relaxed);
        consumePresetSwitch();
        applyViewChange (position, newValue);
        return;
    }

    pendingViewChanges[position].publish (newValue);
}

void OrvaneAudioProcessorEditor::consumePresetSwitch()
{
    // The flag is read and cleared in one step, so a switch is handled by only one caller.
    if (! audioProcessor.presetSwitched.exchange (false))
        return;

    // The processor raises the flag before it pushes the new values, so the view
    // still shows the values from before the switch.
    fadeFromView() = currentView();
    // From rest (0) the fade starts at 1 and shows only the copied old view. A switch arriving
    // when the fade is at 0.25 restarts it at 0.75.
    presetFade = 1.0f - presetFade;
    presetFadeEased = cubicInOut (presetFade);
}

void OrvaneAudioProcessorEditor::applyViewChange (int layoutPosition, float value)
{
    // A host can send a NaN, which the parameter stores as it is; the view keeps its
    // last finite value, as the engine does, so no drag starts from it.
    if (! std::isfinite (value))
        return;

    using Kind = ParameterIds::Kind;
    const auto info = ParameterIds::info (layoutPosition);
    const auto b = info.band;
    auto& view = currentView();

    switch (info.kind)
    {
        // The switches are read with a 0.5 threshold, so 0.4 reads as off and 0.6 as on.
        case Kind::ab:            abSwitch = value > 0.5f; break;
        case Kind::oversampling:  oversamplingSwitch = value > 0.5f; break;
        case Kind::wet:           view.wet = value; break;

        case Kind::crossover:
            // Here info.band is the crossover number 1..3, so b - 1 indexes 0..2. The values kept
            // in rawCrossovers are the ones the host sent, and the clamped positions are
            // recomputed from them in view.crossovers.
            rawCrossovers[b - 1] = value;
            // Putting one crossover in order can move the others.
            OrvaneAudioProcessor::clampCrossovers (rawCrossovers, view.crossovers);
            updateShownCrossovers();
            break;

        case Kind::gain:
            // A band reads as muted by its switch or by a gain at or below mutedBandGain. The gain
            // and mute cases each recompute this with the other's last value, so their order does
            // not matter.
            bandViews[b].muted = bandMuteSwitches[b] || value <= Preset::mutedBandGain;
            view.bandGains[b] = value;
            break;

        case Kind::mute:
            bandMuteSwitches[b] = value > 0.5f;
            bandViews[b].muted = value > 0.5f || view.bandGains[b] <= Preset::mutedBandGain;
            break;

        case Kind::solo:          bandViews[b].soloed = value > 0.5f; break;
        case Kind::bypass:        bandViews[b].bypassed = value > 0.5f; break;
        // Modules are stored band by band, numSlots per band; band 2, slot 1 is index 2 * numSlots
        // + 1.
        case Kind::moduleValue:   view.modules[b * numSlots + info.slot].moduleValue = value; break;

        case Kind::moduleType:
            setModuleType (view.modules[b * numSlots + info.slot], (int32_t) value, moduleTypeInfos);
            break;
    }
}

void OrvaneAudioProcessorEditor::updateShownCrossovers()
{
    // presetFadeEased weighs the pre-switch positions. At 0.5, a crossover moving from 0.2 to 0.6
    // is shown at 0.4.
    for (int k = 0; k < numCrossovers; ++k)
        shownCrossovers[k] = presetFadeEased * fadeFromView().crossovers[k]
                           + (1.0f - presetFadeEased) * currentView().crossovers[k];
}

//==============================================================================
void OrvaneAudioProcessorEditor::timerCallback()
{
    // This runs before the pending values are applied, for the same reason as in parameterChanged.
    consumePresetSwitch();

    for (int i = 0; i < ParameterIds::numParameters; ++i)
    {
        float value;

        // Values published from other threads are applied here, on the message thread.
        if (pendingViewChanges[i].take (value))
            applyViewChange (i, value);
    }

    if (logoAnimation > logoRestLimit)
        logoAnimation -= 0.07f;

    stepBandLooks();

    if (presetFade > 0.0f)
    {
        // At 0.06 per tick, a full fade from 1 takes 17 ticks.
        presetFade = std::max (presetFade - 0.06f, 0.0f);
        presetFadeEased = cubicInOut (presetFade);
        updateShownCrossovers();
    }

    stepChoosers();

    stepElementEasing (currentView());

    // The old view's elements keep easing only while the fade still shows them.
    if (presetFade > 0.0f)
        stepElementEasing (fadeFromView());

    stepEyes();
    stepSpectrum();

    // Wraps within 0..1, so one full scroll takes 2000 ticks.
    scrollPhase = std::fmod (scrollPhase + 0.0005f, 1.0f);

    // The browser is started in the background; a page that did not open is told in
    // the log, since the user would otherwise see nothing happen.
    for (const auto& address : platform->takeUnopenedWebPages())
        audioProcessor.messageLog.addMessage (unopenedWebPageMessage (address));

    openGLContext.triggerRepaint();
}

void OrvaneAudioProcessorEditor::stepBandLooks()
{
    const auto anySoloed = std::any_of (std::begin (bandViews), std::end (bandViews),
                                        [] (const BandView& band) { return band.soloed; });

    for (int b = 0; b < numBands; ++b)
    {
        const auto& band = bandViews[b];
        // Any solo overrides mute: with another band soloed, an unmuted band is silent, while a
        // soloed band plays even when muted.
        const auto audible = anySoloed ? band.soloed : ! band.muted;
        const auto processed = audible && ! band.bypassed;

        // At 0.15 per tick, a full change between 0 and 1 takes 7 ticks.
        bandAudible[b] = juce::jlimit (0.0f, 1.0f, bandAudible[b] + (audible ? 0.15f : -0.15f));
        bandProcessed[b] = juce::jlimit (0.0f, 1.0f, bandProcessed[b] + (processed ? 0.15f : -0.15f));
        bandAudibleEased[b] = quadInOut (bandAudible[b]);
        bandProcessedEased[b] = quadInOut (bandProcessed[b]);
    }
}

void OrvaneAudioProcessorEditor::stepChoosers()
{
    for (int b = 0; b < numBands; ++b)
    {
        const auto target = chooserOpen[b] ? 1.0f : 0.0f;

        // The exact comparison holds because jlimit pins the end value; 0.96 + 0.06 is held at 1.
        if (chooserOpenness[b] == target)
            continue;

        chooserOpenness[b] = juce::jlimit (0.0f, 1.0f, chooserOpenness[b] + (chooserOpen[b] ? 0.06f : -0.06f));
        chooserOpennessEased[b] = cubicInOut (chooserOpenness[b]);

        // The hover state follows a chooser sliding under a still pointer; this only
        // highlights, the mouse handlers act on what was pressed.
        if (! mouseOutside)
            updateHover ((float) mouseX, (float) mouseY);
    }
}

void OrvaneAudioProcessorEditor::stepElementEasing (PresetView& view)
{
    for (auto& slot : view.modules)
    {
        const auto& elements = moduleTypeInfos[slot.moduleType].elements;
        const auto v = slot.moduleValue;

        // Each element uses two floats, rotation then orbit. The loop stops at whichever runs out
        // first, the type's elements or the stored pairs.
        for (size_t k = 0; k < elements.size() && 2 * k + 1 < slot.elementValues.size(); ++k)
        {
            auto& rotation = slot.elementValues[2 * k];
            auto& orbit = slot.elementValues[2 * k + 1];
            // One-pole smoothing toward the module value: with smoothing 0.9 and value 1, rotation
            // goes 0, 0.1, 0.19, 0.271.
            rotation = (1.0f - elements[k].rotationSmoothing) * v + elements[k].rotationSmoothing * rotation;
            orbit = (1.0f - elements[k].orbitSmoothing) * v + elements[k].orbitSmoothing * orbit;
        }
    }
}

void OrvaneAudioProcessorEditor::stepEyes()
{
    // With the pointer outside, the eyes pick a gaze on a radius-8 circle around (-6, 59), the
    // same offsets gazeAt uses. Inside, they only blink and then wait 150..600 ticks.
    if (--idleCountdown <= 0)
    {
        if (mouseOutside)
        {
            // Alone, the eyes look around now and then and blink half of those times.
            idleCountdown = (int32_t) (200.0f * random.nextFloat() + 100.0f);
            const auto angle = random.nextFloat() * juce::MathConstants<float>::twoPi;
            pupilTarget[0] = std::sin (angle) * 8.0f - 6.0f;
            pupilTarget[1] = std::cos (angle) * 8.0f + 59.0f;

            if (! lidClosing)
                lidClosing = random.nextBool();
        }
        else
        {
            idleCountdown = (int32_t) (450.0f * random.nextFloat() + 150.0f);
            lidClosing = true;
        }
    }

    // A poked lid closes 70% of the remaining way per tick, and other lids close by 0.4 per tick.
    // An opening lid shrinks by 10% per tick, or by 20% once blinkCountdown reaches -30.
    if (lidClosing)
        lidClosure = eyesPoked ? std::min (0.3f * lidClosure + 0.7f, 1.0f)
                               : std::min (lidClosure + 0.4f, 1.0f);
    else
        lidClosure *= blinkCountdown <= -30 ? 0.8f : 0.9f;

    // The lid reopens only when fully closed with a negative blinkCountdown. While poked, the
    // countdown does not fall.
    if (lidClosure >= 1.0f && blinkCountdown < 0)
        lidClosing = false;

    --gazeCooldown;

    if (! eyesPoked)
        --blinkCountdown;

    // The pupils move 30% of the way to their target each tick.
    for (int i = 0; i < 2; ++i)
        pupilPosition[i] = 0.3f * pupilTarget[i] + 0.7f * pupilPosition[i];
}

void OrvaneAudioProcessorEditor::stepSpectrum()
{
    ++ticksSinceSpectrum;

    if (audioProcessor.analyser.analyserBlockReady.load (std::memory_order_acquire))
    {
        audioProcessor.computeSpectrum (ticksSinceSpectrum);
        const auto* levels = audioProcessor.analyser.getSpectrumLevels();

        for (int i = 0; i < SpectrumAnalyser::numLevels; ++i)
        {
            // Levels at or below 0.001 are pushed to -0.2.
            const auto level = levels[i] <= 0.001f ? -0.2f : levels[i];
            meterFillVertices[2 * i][1] = level;
            meterVertices[i][1] = level;
        }

        // The flag is cleared only after the levels are copied into the vertices.
        audioProcessor.analyser.analyserBlockReady.store (false, std::memory_order_release);
        ticksSinceSpectrum = 0;
    }
    else if (ticksSinceSpectrum > 10)
    {
        // No audio for a while: let the display sink away.
        for (int i = 0; i < SpectrumAnalyser::numLevels; ++i)
        {
            const auto level = meterFillVertices[2 * i][1];
            // After 10 ticks without a block, the levels fall 5% per tick; 0.5 reaches about 0.3
            // ten ticks later.
            const auto decayed = level > 0.001f ? level * 0.95f : -0.2f;
            meterFillVertices[2 * i][1] = decayed;
            meterVertices[i][1] = decayed;
        }
    }
}

} // namespace orvane
