#pragma once

#include "LiveState.h"
#include "ModuleType.h"
#include "ParameterIds.h"
#include "PendingChange.h"
#include "Preset.h"
#include "HostNotifier.h"
#include "Vst3ProcessCall.h"
#include "MessageLog.h"
#include "dsp/CrossoverNetwork.h"
#include "dsp/DCBlocker.h"
#include "dsp/DryDelay.h"
#include "dsp/ModuleSlots.h"
#include "dsp/SpectrumAnalyser.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace orvane
{

struct SavedPreset;
struct SavedState;
struct StateTextReadResult;

/** The plug-in's processor: parameters, live band state, presets A and B, the
    twenty programs and the multiband engine.

    Threads: parameterChanged runs on whatever thread changed a parameter. It
    writes the presets and programs through atomics and hands engine work to
    processBlock through pendingChanges, so ramps, filters and buffers are only
    ever touched by the thread that runs the engine. An A/B switch or an
    un-mute also sets other parameters from within it, through hostNotifier.
*/
class OrvaneAudioProcessor : public juce::AudioProcessor,
                             public juce::AudioProcessorValueTreeState::Listener,
                             public juce::VST3ClientExtensions,
                             public HostNotifierOwner
{
public:
    static constexpr int numPrograms = 20;

    OrvaneAudioProcessor();
    ~OrvaneAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Orvane"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return currentProgram.load (std::memory_order_relaxed); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The VST3 host's handler, through which values the processor sets itself reach the host. */
    void setIComponentHandler (Steinberg::FUnknown* handler) override  { hostNotifier.setComponentHandler (handler); }

    /** The VST3 host's application object, which may offer its run loop. */
    void setIHostApplication (Steinberg::FUnknown* host) override     { hostNotifier.setHostApplication (host); }

    HostNotifier& getHostNotifier() noexcept override                  { return hostNotifier; }

    /** A VST3 edit controller hears the processor through hostNotifier, which
        keeps the values the processor sets itself from becoming edits. */
    void addListener (juce::AudioProcessorListener* listener) override
    {
        if (! hostNotifier.adoptListener (listener))
            juce::AudioProcessor::addListener (listener);
    }

    void removeListener (juce::AudioProcessorListener* listener) override
    {
        if (! hostNotifier.releaseListener (listener))
            juce::AudioProcessor::removeListener (listener);
    }

    //==============================================================================
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The layout position (0 to 53) of a parameter id, or -1 for any other string. */
    static int layoutIndex (const juce::String& parameterID) noexcept;

    /** The frequency in Hz of a position on the normalised 20 Hz to 20 kHz axis. */
    static double crossoverToHz (float position) noexcept;

    /** Puts three raw crossover positions in order, each at least 0.02 above the
        one below, within 0.02 to 0.98. Uses no object state. */
    static void clampCrossovers (const float raw[numCrossovers], float clamped[numCrossovers]) noexcept;

    /** Makes preset B active (true) or preset A (false), loading its values into
        the parameters. */
    void switchPreset (bool toB);

    /** Copies the preset `from` (false = A, true = B) onto the other one. */
    void copyPreset (bool from);

    /** Turns the spectrum block that the audio thread handed over into new
        levels; ticks is the number of editor timer ticks since the last call. */
    void computeSpectrum (int ticks) noexcept        { analyser.computeSpectrum (ticks, sampleRate); }

    /** The host-rate latency of the current oversampler, in samples. */
    int getOversamplingLatency() const noexcept      { return oversamplingLatency.load (std::memory_order_relaxed); }

    /** Runs the engine's hot loops on the scalar reference or on the AVX2 code
        (bit-identical output; avx2 falls back to scalar where the CPU or the build
        lacks it). The default is bestSimdPath(). Call it while no block is being
        processed, like prepareToPlay. */
    void setSimdPath (SimdPath path) noexcept;

    //==============================================================================
    std::atomic<bool> presetSwitched { false };
    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager;
    int stateVersion = 1;
    LiveState liveState;
    MessageLog messageLog;
    SpectrumAnalyser analyser;
    std::atomic<bool> editorOpen { false };
    Preset presets[2];
    std::atomic<float> rawCrossovers[numCrossovers] { 0.25f, 0.5f, 0.75f };
    Preset programs[numPrograms];
    std::atomic<int> currentProgram { 0 };

private:
    friend class ProcessorTestAccess;

    //==============================================================================
    // Parameter changes, engine side (audio thread)
    void applyPendingChanges() noexcept;
    void updateBandActivity() noexcept;
    void changeSlotType (int band, int slot, int32_t type) noexcept;
    void retuneCrossovers() noexcept;
    std::array<double, numCrossovers> activeCrossoversInHz() const noexcept;

    // Saved state
    SavedState makeSavedState() const;
    void applySavedState (const StateTextReadResult& read);
    void restoreActivePresetLine (const SavedPreset& saved, int layoutIndex);

    // Presets and programs
    void pushToParameters (const Preset& preset);
    void waitUntilEngineLeavesPreset (int presetIndex) const noexcept;

    /** Runs fn on the active preset unless an A/B switch has moved away from it;
        see waitUntilEngineLeavesPreset for the other half of the handshake. */
    template <typename Fn>
    void writeActivePreset (Fn&& fn) noexcept
    {
        const auto ab = (int) liveState.ab.load();
        presetWriter.store (ab);

        if ((int) liveState.ab.load() == ab)
            fn (presets[ab]);

        presetWriter.store (-1);
    }

    // Preparation
    void setNumChannels (int n);
    void prepareDsp();
    static std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler (int channels, int maxBlockSize);
    void applyOversampling (bool on) noexcept;
    void setRampLengths (double processingRate) noexcept;
    void copySlotTypes (int32_t (&slotTypes)[numBands][numSlots]) const noexcept;
    int processingRate() const noexcept              { return dspOversampled ? sampleRate * 2 : sampleRate; }
    void reportLatency (int samples);

    // Block processing
    void runEngine (juce::AudioBuffer<float>& buffer);
    void takeHandOver() noexcept;
    void jumpRampsToTargets() noexcept;
    void processPiece (juce::dsp::AudioBlock<float> hostBlock) noexcept;
    bool runSlotChain (int band, int numSamples) noexcept;
    void cleanUpBand (int band, int numSamples) noexcept;
    void runDcBlocker (int band, bool needed, int numSamples) noexcept;
    void mixBands (int numSamples) noexcept;
    void writeLiveValuesToActivePreset() noexcept;
    void feedAnalyser (const juce::AudioBuffer<float>& output) noexcept;

    //==============================================================================
    std::atomic<bool> dspPrepared { false };
    std::atomic<bool> hasRunOrLoaded { false };
    std::atomic<bool> restoringState { false };
    std::atomic<int> presetWriter { -1 };   // the preset the engine is writing into, or -1

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    int numChannels = 0;
    int blockSize = 0;
    int sampleRate = 44100;
    int preparedChannels = 0;    // what the engine was last prepared for; blocks that differ
    int preparedBlockSize = 0;   // are re-prepared or split before they reach it
    bool insidePrepareToPlay = false;

    DCBlocker dcBlocker;
    bool dcBlockActive[numBands] {};
    CrossoverNetwork crossoverNetwork;
    juce::AudioBuffer<float> bandBuffers[numBands];
    juce::AudioBuffer<float> processedBuffers[numBands];
    ModuleSlots moduleSlots;
    std::vector<float> lastBandSamples;
    float bandFades[numBands] { 1.0f, 1.0f, 1.0f, 1.0f };
    std::vector<float> slotAmounts;   // one slot's ramp values over a block
    std::vector<float> wetAmounts;    // the wet ramp's values over a block
    DryDelay dryDelay;

    PendingChangeSet<ParameterIds::numParameters> pendingChanges;
    std::atomic<bool> rampJumpRequested { false };
    bool dspOversampled = false;
    std::atomic<int> oversamplingLatency { 0 };

    HostNotifier hostNotifier { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessor)
};

} // namespace orvane
