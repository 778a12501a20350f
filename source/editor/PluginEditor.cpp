#include "PluginEditor.h"

namespace orvane
{

const char* const OrvaneAudioProcessorEditor::makerWebPage = "https://zendrafel.com/orvane";

OrvaneAudioProcessorEditor::OrvaneAudioProcessorEditor (OrvaneAudioProcessor& p, Preset)
    : AudioProcessorEditor (p),
      audioProcessor (p)
{
    fillModuleTypeInfos (moduleTypeInfos);

    // A switch made while no editor was open starts no cross-fade.
    audioProcessor.presetSwitched.store (false);

    // The view starts from the parameters themselves, not from the program copy,
    // which can lag behind them: its crossovers are stored clamped, and a restore or
    // another thread may have moved a value the program did not follow. A host may
    // have left a NaN in a parameter; the view then keeps its default, as it keeps
    // its last finite value later on.
    auto& tree = audioProcessor.parameters;
    const auto current = [&tree] (const juce::String& id, float fallback)
    {
        auto* parameter = tree.getParameter (id);
        const auto value = parameter->convertFrom0to1 (parameter->getValue());
        return std::isfinite (value) ? value : fallback;
    };

    auto& view = currentView();

    for (int b = 0; b < numBands; ++b)
    {
        for (int m = 0; m < numSlots; ++m)
        {
            auto& slot = view.modules[b * numSlots + m];
            slot.moduleValue = current (ParameterIds::moduleValue (b, m), slot.moduleValue);
            tree.addParameterListener (ParameterIds::moduleValue (b, m), this);
            slot.moduleType = guardedModuleType ((int32_t) current (ParameterIds::moduleType (b, m), 0.0f));
            tree.addParameterListener (ParameterIds::moduleType (b, m), this);
        }

        if (b >= 1)
        {
            rawCrossovers[b - 1] = current (ParameterIds::crossover (b), Preset::defaultCrossovers[b - 1]);
            tree.addParameterListener (ParameterIds::crossover (b), this);
        }

        view.bandGains[b] = current (ParameterIds::gain (b), view.bandGains[b]);
        tree.addParameterListener (ParameterIds::gain (b), this);

        const auto& live = audioProcessor.liveState.bands[b];
        bandMuteSwitches[b] = live.muted.load();
        bandViews[b].muted = bandMuteSwitches[b] || view.bandGains[b] <= Preset::mutedBandGain;
        tree.addParameterListener (ParameterIds::mute (b), this);

        bandViews[b].soloed = live.soloed.load();
        tree.addParameterListener (ParameterIds::solo (b), this);

        bandViews[b].bypassed = live.bypassed.load();
        tree.addParameterListener (ParameterIds::bypass (b), this);
    }

    view.wet = current (ParameterIds::wetId, view.wet);
    tree.addParameterListener (ParameterIds::wetId, this);
    oversamplingSwitch = audioProcessor.liveState.oversampling.load();
    tree.addParameterListener (ParameterIds::oversamplingId, this);
    abSwitch = audioProcessor.liveState.ab.load();
    tree.addParameterListener (ParameterIds::abId, this);

    OrvaneAudioProcessor::clampCrossovers (rawCrossovers, view.crossovers);
    std::copy (std::begin (view.crossovers), std::end (view.crossovers), shownCrossovers);

    for (auto& slot : view.modules)
        setModuleType (slot, slot.moduleType, moduleTypeInfos);

    fadeFromView() = currentView();

    setSize (EditorLayout::width, EditorLayout::height);
    verticalOffset = 21.0f / (float) getHeight();

    setResizable (false, false);

    // Sprite edges are sharpened by the display's DPI on Windows only; everywhere
    // else the scale stays 1.
    if ((juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0)
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            displayScale = (float) (display->dpi / 96.0);

    // The default error report shows the compiler's log in a message box. It is
    // posted, never shown from the render thread: a box built there would block that
    // thread (shared by every editor in the process) until the message thread runs it.
    reportShaderError = [] (const juce::String& title, const juce::String& log)
    {
        juce::MessageManager::callAsync ([title, log]
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title,
                log + "\n\nPlease send this message, with the names of your graphics card and operating "
                      "system, to support@zendrafel.com - thank you!",
                "OK!");
        });
    };

    setOpaque (true);
    // Keep the context's defaults: component painting on, continuous repainting off.
    // Then every frame follows a triggerRepaint() and runs under the message-manager
    // lock, which is what keeps the render thread from racing the timer.
    openGLContext.setRenderer (this);
    openGLContext.attachTo (*this);

    for (int i = 0; i < SpectrumAnalyser::numLevels; ++i)
    {
        const auto x = (float) i / (float) (SpectrumAnalyser::numLevels - 1);
        meterFillVertices[2 * i][0] = meterFillVertices[2 * i + 1][0] = x;
        meterFillVertices[2 * i][1] = meterFillVertices[2 * i + 1][1] = -0.2f;
        meterVertices[i][0] = x;
        meterVertices[i][1] = -0.2f;
    }

    startTimer (33);
    audioProcessor.editorOpen.store (true);
}

OrvaneAudioProcessorEditor::~OrvaneAudioProcessorEditor()
{
    auto& tree = audioProcessor.parameters;

    for (const auto& id : ParameterIds::all())
        tree.removeParameterListener (id, this);

    audioProcessor.editorOpen.store (false);
    stopTimer();

    // A host may close the view in the middle of a drag; the gesture must still end.
    endOpenGesture();

    openGLContext.detach();
}

void OrvaneAudioProcessorEditor::paint (juce::Graphics&)
{
}

} // namespace orvane
