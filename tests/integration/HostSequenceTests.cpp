// Sequences a DAW runs against the built Orvane.vst3 through JUCE's VST3 hosting:
// program changes, A/B switches and restores mixed with edits. After each, the
// values the host reads back and the audio it renders must be the plug-in's own.

#include <host/ParameterLookup.h>
#include <host/PluginLoader.h>
#include <host/Renderer.h>

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float gainType = 13.0f / 16.0f;   // the Gain module's normalised type

const juce::File bundle { ORVANE_VST3_BUNDLE };

/** A play head that says the transport runs, so host automation travels with the
    audio blocks as it does during playback. */
struct RunningTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        // JUCE's VST3 hosting asserts on a position without it; the plug-in reads none.
        info.setTimeInSamples (0);
        return info;
    }
};

orvane::host::Audio noise (int numSamples)
{
    orvane::host::Audio audio;
    audio.sampleRate = sampleRate;
    audio.samples.setSize (2, numSamples);
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            audio.samples.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    return audio;
}

/** One hosted instance with what a test needs to drive it like a DAW. */
struct HostedOrvane
{
    HostedOrvane() : loaded (orvane::host::loadVST3 (bundle, sampleRate, blockSize)), lookup (*loaded.instance) {}

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    /** Lets whatever the plug-in or the host left for the message loop happen. */
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    /** An edit by the host, at once after whatever came before it: a host that
        plays back automation does not wait for the plug-in between two values. */
    void set (const char* id, float value)
    {
        auto* parameter = lookup.find (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (value);
    }

    float hostValue (const char* id) const { return lookup.find (id)->getValue(); }

    juce::AudioBuffer<float> render (const orvane::host::Audio& input)
    {
        return orvane::host::render (plugin(), input, blockSize).output.samples;
    }

    orvane::host::LoadedPlugin loaded;
    orvane::host::ParameterLookup lookup;
};

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    float largest = 0.0f;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = from; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

    return largest;
}

/** The render of a fresh instance given only these settings. */
juce::AudioBuffer<float> reference (const orvane::host::Audio& input, std::vector<std::pair<const char*, float>> settings)
{
    HostedOrvane fresh;

    for (auto& [id, value] : settings)
        fresh.set (id, value);

    return fresh.render (input);
}

//==============================================================================
struct Sequence
{
    const char* name;
    std::function<void (HostedOrvane&)> run;                 // what the host does before rendering
    std::vector<std::pair<const char*, float>> hostReads;    // what it must read back afterwards
    std::vector<std::pair<const char*, float>> soundsLike;   // a fresh instance with only these sounds the same
    int settledFrom = 0;                                     // the sample from which it does
};

class HostSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P (HostSequences, HostAndAudioFollowThePlugIn)
{
    const auto& sequence = GetParam();
    const auto input = noise (12 * blockSize);

    HostedOrvane hosted;
    sequence.run (hosted);
    const auto rendered = hosted.render (input);
    HostedOrvane::settle();

    for (auto& [id, expected] : sequence.hostReads)
        EXPECT_FLOAT_EQ (hosted.hostValue (id), expected) << id;

    EXPECT_EQ (largestDifference (rendered, reference (input, sequence.soundsLike), sequence.settledFrom), 0.0f);
}

const Sequence sequences[] = {
    { "ProgramThenEdit",
      [] (HostedOrvane& h)
      {
          h.plugin().setCurrentProgram (3);
          h.set ("b0m0id", gainType);
          h.set ("b0m0val", 1.0f);
      },
      { { "b0m0id", gainType }, { "b0m0val", 1.0f } },
      { { "b0m0id", gainType }, { "b0m0val", 1.0f } } },

    { "EditThenAB",
      [] (HostedOrvane& h)
      {
          h.set ("b0m0id", gainType);
          h.set ("b0m0val", 1.0f);
          h.set ("ab", 1.0f);
      },
      { { "ab", 1.0f }, { "b0m0id", 0.0f }, { "b0m0val", 0.0f } },
      { { "ab", 1.0f } } },

    { "EditThenABThenBackToA",
      [] (HostedOrvane& h)
      {
          h.set ("b0m0id", gainType);
          h.set ("b0m0val", 1.0f);
          h.set ("ab", 1.0f);
          h.set ("ab", 0.0f);
      },
      { { "ab", 0.0f }, { "b0m0id", gainType }, { "b0m0val", 1.0f } },
      { { "b0m0id", gainType }, { "b0m0val", 1.0f } } },

    { "UnmuteResetsGain",
      [] (HostedOrvane& h)
      {
          h.set ("b1gain", 0.0f);
          h.set ("b1mute", 1.0f);
          h.set ("b1mute", 0.0f);
      },
      { { "b1gain", 0.5f }, { "b1mute", 0.0f } },
      {} },

    { "StateRestoreThenEdit",
      [] (HostedOrvane& h)
      {
          juce::MemoryBlock saved;
          {
              HostedOrvane source;
              source.set ("b0m0id", gainType);
              source.set ("b0m0val", 1.0f);
              source.set ("b2gain", 0.25f);
              source.plugin().getStateInformation (saved);
          }
          h.plugin().setStateInformation (saved.getData(), (int) saved.getSize());
          h.set ("b0m0val", 0.5f);
      },
      { { "b0m0id", gainType }, { "b0m0val", 0.5f }, { "b2gain", 0.25f } },
      { { "b0m0id", gainType }, { "b0m0val", 0.5f }, { "b2gain", 0.25f } },
      256 },   // the restored bands fade in over their first samples
};

INSTANTIATE_TEST_SUITE_P (Orvane, HostSequences, ::testing::ValuesIn (sequences),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (HostSequences, ABAutomatedDuringPlaybackSwitchesTheHostAndTheSoundMidRender)
{
    const auto input = noise (24 * blockSize);
    const auto half = input.samples.getNumSamples() / 2;

    HostedOrvane hosted;
    hosted.set ("b0m0id", gainType);
    hosted.set ("b0m0val", 1.0f);

    RunningTransport transport;
    auto& plugin = hosted.plugin();
    plugin.setPlayHead (&transport);
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> output (input.samples);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        if (start == half)
            hosted.lookup.find ("ab")->setValueNotifyingHost (1.0f);   // an automation point

        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, blockSize);
        plugin.processBlock (block, midi);
    }

    plugin.releaseResources();
    plugin.setPlayHead (nullptr);

    // This host renders on its UI thread and offers no run loop without an
    // editor, and no restart may come from inside its process calls: the
    // plug-in asks it to re-read B's values from inside its next call there,
    // here the save that follows a render.
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    HostedOrvane::settle();

    EXPECT_FLOAT_EQ (hosted.hostValue ("ab"), 1.0f);
    EXPECT_FLOAT_EQ (hosted.hostValue ("b0m0id"), 0.0f);
    EXPECT_FLOAT_EQ (hosted.hostValue ("b0m0val"), 0.0f);

    // Before the switch it sounds like Gain, well after it like preset B's defaults.
    auto withGain = reference (input, { { "b0m0id", gainType }, { "b0m0val", 1.0f } });
    auto defaults = reference (input, {});
    const auto latency = plugin.getLatencySamples();
    juce::AudioBuffer<float> aligned (2, output.getNumSamples() - latency);

    for (int ch = 0; ch < 2; ++ch)
        aligned.copyFrom (ch, 0, output, ch, latency, aligned.getNumSamples());

    juce::AudioBuffer<float> firstHalf (aligned.getArrayOfWritePointers(), 2, 0, half - latency);
    juce::AudioBuffer<float> gainFirstHalf (withGain.getArrayOfWritePointers(), 2, 0, half - latency);
    EXPECT_EQ (largestDifference (firstHalf, gainFirstHalf), 0.0f);

    juce::AudioBuffer<float> defaultsAligned (defaults.getArrayOfWritePointers(), 2, 0, aligned.getNumSamples());
    EXPECT_LT (largestDifference (aligned, defaultsAligned, half + 4 * blockSize), 1.0e-5f);
    EXPECT_GT (largestDifference (withGain, defaults), 1.0e-2f) << "the two presets must sound different";
}

TEST (HostSequences, AnEditAfterAProgramChangeSurvivesTheNextBlocks)
{
    HostedOrvane hosted;
    hosted.plugin().setCurrentProgram (3);
    hosted.set ("b0m0id", gainType);

    hosted.render (noise (4 * blockSize));
    HostedOrvane::settle();

    EXPECT_FLOAT_EQ (hosted.hostValue ("b0m0id"), gainType);
    EXPECT_EQ (hosted.plugin().getCurrentProgram(), 3);
}

//==============================================================================
/** Counts the host-side value changes that arrive off the host's message thread:
    a VST3 host expects every edit from the plug-in on its UI thread. */
struct ThreadWatch : juce::AudioProcessorParameter::Listener
{
    explicit ThreadWatch (juce::AudioPluginInstance& p) : plugin (p)
    {
        for (auto* parameter : plugin.getParameters())
            parameter->addListener (this);
    }

    ~ThreadWatch() override
    {
        for (auto* parameter : plugin.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int, float) override
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++offThread;
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioPluginInstance& plugin;
    std::atomic<int> offThread { 0 };
};

TEST (HostSequences, ValuesTheAudioThreadSwitchesReachTheHostOnItsOwnThread)
{
    HostedOrvane hosted;
    auto& plugin = hosted.plugin();
    const ThreadWatch watch (plugin);

    hosted.set ("b0m0id", gainType);
    plugin.setCurrentProgram (3);
    hosted.set ("b0m0id", gainType);
    hosted.set ("ab", 1.0f);
    hosted.set ("b1gain", 0.0f);
    hosted.set ("b1mute", 1.0f);
    hosted.set ("b1mute", 0.0f);
    HostedOrvane::settle();
    EXPECT_FLOAT_EQ (hosted.hostValue ("b1gain"), 0.5f);

    // Back to A by automation while the transport runs: the automation point is
    // read on the audio thread between two blocks, so the switch happens there,
    // inside the plug-in's processing, and not on the host's thread.
    RunningTransport transport;
    plugin.setPlayHead (&transport);
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < 8; ++block)
        {
            if (block == 2)
                hosted.lookup.find ("ab")->setValue (0.0f);

            buffer.clear();
            plugin.processBlock (buffer, midi);
        }
    });
    audio.join();
    plugin.releaseResources();
    plugin.setPlayHead (nullptr);

    // JUCE's hosting passes what comes back from processing to the controller
    // only; the plug-in has the host re-read A's values at its next call on its
    // own thread.
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    HostedOrvane::settle();

    EXPECT_FLOAT_EQ (hosted.hostValue ("ab"), 0.0f);
    EXPECT_FLOAT_EQ (hosted.hostValue ("b0m0id"), gainType);
    EXPECT_EQ (watch.offThread.load(), 0);
}

} // namespace
