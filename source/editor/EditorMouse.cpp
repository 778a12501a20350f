#include "PluginEditor.h"
#include "ChangeMessages.h"

namespace orvane
{

using namespace EditorLayout;

namespace
{
    constexpr int slotBand (int slot) noexcept      { return slot / numSlots; }
    constexpr int slotIndex (int slot) noexcept     { return slot % numSlots; }

    /** The crossover index 0..2 of a crossover knob or handle. */
    constexpr int crossoverIndex (int code) noexcept
    {
        return isCrossoverKnob (code) ? code - crossoverKnob1 : code - crossoverHandle0;
    }

    bool fineModifiers (const juce::MouseEvent& event) noexcept
    {
        return event.mods.isShiftDown() || event.mods.isAltDown();
    }
}

//==============================================================================
juce::RangedAudioParameter* OrvaneAudioProcessorEditor::parameterFor (int code) const
{
    juce::String id;

    if (isSlot (code))
        id = ParameterIds::moduleValue (slotBand (code), slotIndex (code));
    else if (isCrossoverKnob (code) || isCrossoverHandle (code))
        id = ParameterIds::crossover (crossoverIndex (code) + 1);
    else if (isGainKnob (code))
        id = ParameterIds::gain (code - gainKnob0);
    else if (code == wetKnob)
        id = ParameterIds::wetId;
    else
        return nullptr;

    return audioProcessor.parameters.getParameter (id);
}

float OrvaneAudioProcessorEditor::viewValueFor (int code) const
{
    const auto& view = currentView();

    if (isSlot (code))
        return view.modules[code].moduleValue;

    if (isCrossoverKnob (code) || isCrossoverHandle (code))
        return view.crossovers[crossoverIndex (code)];

    if (isGainKnob (code))
        return view.bandGains[code - gainKnob0];

    return view.wet;
}

juce::String OrvaneAudioProcessorEditor::dragMessage (int code, bool increased) const
{
    if (isSlot (code))
        return ChangeMessages::dragSlot (increased, moduleTypeInfos[currentView().modules[code].moduleType].name);

    if (isCrossoverKnob (code) || isCrossoverHandle (code))
        return ChangeMessages::dragCrossover (increased, crossoverIndex (code) + 1);

    if (isGainKnob (code))
        return ChangeMessages::dragGain (increased, code - gainKnob0);

    return ChangeMessages::dragWet (increased);
}

void OrvaneAudioProcessorEditor::setParameter (juce::RangedAudioParameter* parameter, float normalisedValue)
{
    if (parameter == nullptr || ! std::isfinite (normalisedValue))
        return;

    // A VST3 host takes an edit only between the begin and the end of a gesture on its
    // parameter, and records touch automation only there. A drag keeps its gesture open
    // from press to release: a change inside it neither opens a second one nor ends the
    // drag's early. Any other change is a gesture of its own.
    const auto ownGesture = parameter != gestureParameter;

    if (ownGesture)
        parameter->beginChangeGesture();

    // Drags and wheel steps may run past the ends; the parameter would clamp what it
    // stores, but the host is told the value as given, so it is clamped here.
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));

    if (ownGesture)
        parameter->endChangeGesture();
}

void OrvaneAudioProcessorEditor::setParameter (const juce::String& id, float normalisedValue)
{
    setParameter (audioProcessor.parameters.getParameter (id), normalisedValue);
}

// The parameter tree writes changes into the undo manager only when it flushes them,
// which it otherwise does on a timer of its own; flushing first puts every change into
// the transaction it belongs to before that transaction is named or closed.
void OrvaneAudioProcessorEditor::nameTransaction (const juce::String& name)
{
    audioProcessor.parameters.copyState();
    audioProcessor.undoManager.setCurrentTransactionName (name);
}

void OrvaneAudioProcessorEditor::beginNewTransaction()
{
    audioProcessor.parameters.copyState();
    audioProcessor.undoManager.beginNewTransaction();
}

void OrvaneAudioProcessorEditor::endOpenGesture()
{
    if (auto* parameter = std::exchange (gestureParameter, nullptr))
        parameter->endChangeGesture();
}

//==============================================================================
void OrvaneAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    endOpenGesture();   // a press without a release before it must not leave a gesture open

    pressedCode = hoverCode;
    pressedChooser = hoverChooser;
    pressedButton = hoverButton;
    pressedDraggable = false;
    pressedListHadSlidIn = hoverChooser >= 0 && chooserOpenness[hoverChooser] >= 1.0f;
    mouseIsDown = true;

    if (overEyes)
    {
        lidClosing = true;
        eyesPoked = true;
        blinkCountdown = (int32_t) (150.0f * random.nextFloat() + 50.0f);
        return;
    }

    if (! overDraggable)
        return;

    pressedDraggable = true;
    dragOffset = 0.0f;
    beginNewTransaction();

    dragStartValue = viewValueFor (pressedCode);
    gestureParameter = parameterFor (pressedCode);

    if (gestureParameter != nullptr)
        gestureParameter->beginChangeGesture();

    dragStartScreenPosition = event.getScreenPosition();
    platform->enableUnboundedMouseMovement (event, true);
}

void OrvaneAudioProcessorEditor::mouseDrag (const juce::MouseEvent& event)
{
    if (pressedCode == nothing)
        return;

    if (! pressedDraggable)
    {
        // Only a press on the logo follows the pointer, so that a release off the
        // logo does nothing and coming back onto it restarts its sweep.
        if (pressedCode != logo)
            return;

        const auto previousCode = hoverCode;
        updateHover ((float) event.x, (float) event.y);
        overEyes = false;
        overDraggable = false;
        hoverChooser = -1;
        hoverButton = -1;

        if (hoverCode != logo)
            hoverCode = nothing;
        else if (previousCode != logo && logoAnimation <= logoRestLimit)
            logoAnimation = logoRestart;

        return;
    }

    const auto dx = (float) event.getDistanceFromDragStartX();
    const auto dy = (float) event.getDistanceFromDragStartY();
    const auto handle = isCrossoverHandle (pressedCode);
    const auto movement = handle ? -dx : dy - dx;   // up or right raises the value
    const auto fine = fineModifiers (event);

    // The two rates differ by 0.0045 per pixel; moving the start value by that much
    // keeps the value from jumping when the mode changes mid-drag.
    if (fine && ! fineDrag)
    {
        fineDrag = true;
        dragStartValue -= movement * 0.0045f;
    }
    else if (! fine && fineDrag)
    {
        fineDrag = false;
        dragStartValue += movement * 0.0045f;
    }

    const auto rate = fineDrag ? 0.0005f : 0.005f;
    const auto d = dragStartValue - movement * rate;
    auto value = d - dragOffset;

    if (handle || isCrossoverKnob (pressedCode))
        value = limitCrossover (crossoverIndex (pressedCode), value, currentView().crossovers);

    setParameter (gestureParameter, value);

    // Movement far past either end is absorbed, so a reversal brings the value back
    // into range after at most 0.1 of movement.
    dragOffset = std::max (std::min (dragOffset, d + 0.1f), d - 1.1f);
}

void OrvaneAudioProcessorEditor::mouseUp (const juce::MouseEvent& event)
{
    mouseIsDown = false;

    if (pressedDraggable)
    {
        if (gestureParameter != nullptr)
        {
            nameTransaction (dragMessage (pressedCode, viewValueFor (pressedCode) - dragStartValue >= 0.0f));
            endOpenGesture();
            beginNewTransaction();
        }

        platform->enableUnboundedMouseMovement (event, false);
        platform->setMousePosition (dragStartScreenPosition);
        return;
    }

    updateHover ((float) event.x, (float) event.y);

    // A click counts only where it was pressed.
    if (hoverCode != pressedCode || hoverButton != pressedButton || hoverChooser != pressedChooser)
    {
        if (hoverCode == logo)
            logoAnimation = logoRestart;

        return;
    }

    clickAt (hoverCode, hoverChooser, hoverButton);
}

void OrvaneAudioProcessorEditor::clickAt (int code, int chooser, int button)
{
    const auto closeChoosers = [this] { std::fill (std::begin (chooserOpen), std::end (chooserOpen), false); };

    if (chooser >= 0 && isValidModuleType (code))
    {
        // Only the chooser that is wanted open sets a type: a list still sliding out
        // was dismissed, or belongs to a band whose slot is no longer the one chosen for.
        // A list still sliding in has moved under a pointer that was aimed at the slot
        // (the second press of a double-click on it), so only a press that began once
        // the list had fully arrived chooses.
        if (! chooserOpen[chooser] || ! pressedListHadSlidIn)
            return;

        const auto slot = chooserSlot;
        const auto b = slotBand (slot), m = slotIndex (slot);

        if (currentView().modules[slot].moduleType != code)
            setParameter (ParameterIds::moduleValue (b, m), moduleTypeInfos[code].defaultValue);

        setParameter (ParameterIds::moduleType (b, m), normalisedModuleType (code));
        closeChoosers();
        return;
    }

    if (isSlot (code))
    {
        chooserSlot = code;

        for (int b = 0; b < numBands; ++b)
            chooserOpen[b] = b == slotBand (code);

        return;
    }

    if (code == EditorLayout::oversamplingSwitch)
    {
        oversamplingSwitch = ! oversamplingSwitch;
        setParameter (ParameterIds::oversamplingId, oversamplingSwitch ? 1.0f : 0.0f);
        nameTransaction (ChangeMessages::oversampling (oversamplingSwitch));
        beginNewTransaction();
        return;
    }

    if (code == EditorLayout::abSwitch)
    {
        abSwitch = ! abSwitch;
        beginNewTransaction();
        nameTransaction (ChangeMessages::movedToPreset (abSwitch));
        setParameter (ParameterIds::abId, abSwitch ? 1.0f : 0.0f);
        return;
    }

    if (code == copyButton)
    {
        // The processor's own flag: the view may not have caught up with an A/B switch
        // made from another thread, and copying the wrong way would overwrite the
        // preset that is playing.
        const auto fromB = audioProcessor.liveState.ab.load();
        beginNewTransaction();
        nameTransaction (ChangeMessages::copiedPreset (fromB));
        audioProcessor.copyPreset (fromB);
        return;
    }

    if (code == logo)
    {
        platform->openWebPage (juce::URL (makerWebPage));
        return;
    }

    if (isBandRegion (code) && button >= 0)
    {
        const auto b = code - bandRegion0;
        const auto& band = bandViews[b];

        if (button == 0)
        {
            const auto on = band.muted;
            nameTransaction (ChangeMessages::mute (on, b));

            // A band silenced by its gain alone is un-muted by bringing the gain back, as
            // the person's edit. The gain is read from its parameter, which is what the
            // processor tests too: the view may not have caught up with automation yet.
            const auto gain = audioProcessor.parameters.getRawParameterValue (ParameterIds::gain (b))->load();

            if (on && gain <= Preset::mutedBandGain)
                setParameter (ParameterIds::gain (b), Preset::defaultBandGain);

            setParameter (ParameterIds::mute (b), on ? 0.0f : 1.0f);
        }
        else if (button == 1)
        {
            const auto on = band.soloed;
            nameTransaction (ChangeMessages::solo (on, b));
            setParameter (ParameterIds::solo (b), on ? 0.0f : 1.0f);
        }
        else
        {
            const auto on = band.bypassed;
            nameTransaction (ChangeMessages::bypass (on, b));
            setParameter (ParameterIds::bypass (b), on ? 0.0f : 1.0f);
        }

        beginNewTransaction();
        return;
    }

    closeChoosers();
}

void OrvaneAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent&)
{
    // Arrives after the second release of the pair; the press it belongs to is the
    // second one, so the reset lands in the transaction that release opened.
    if (! pressedDraggable)
        return;

    const auto code = pressedCode;

    if (isSlot (code))
    {
        const auto& info = moduleTypeInfos[currentView().modules[code].moduleType];
        nameTransaction (ChangeMessages::resetSlot (info.name));
        setParameter (parameterFor (code), info.defaultValue);
    }
    else if (isCrossoverKnob (code) || isCrossoverHandle (code))
    {
        const auto k = crossoverIndex (code);
        nameTransaction (ChangeMessages::resetCrossover (k + 1));
        setParameter (parameterFor (code), limitCrossover (k, Preset::defaultCrossovers[k], currentView().crossovers));
    }
    else if (isGainKnob (code))
    {
        nameTransaction (ChangeMessages::resetGain (code - gainKnob0));
        setParameter (parameterFor (code), Preset::defaultBandGain);
    }
    else
    {
        nameTransaction (ChangeMessages::resetWet());
        setParameter (parameterFor (code), Preset::defaultWet);
    }

    beginNewTransaction();
}

void OrvaneAudioProcessorEditor::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! overDraggable || isCrossoverHandle (hoverCode))
        return;

    const auto step = fineModifiers (event) ? 0.03f : 0.2f;
    auto value = step * wheel.deltaY + viewValueFor (hoverCode);

    if (isCrossoverKnob (hoverCode))
        value = limitCrossover (crossoverIndex (hoverCode), value, currentView().crossovers);

    setParameter (parameterFor (hoverCode), value);
}

} // namespace orvane
