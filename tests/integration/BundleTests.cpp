// Loads the built Orvane.vst3 through JUCE's VST3 hosting, as a DAW would, and
// checks what a host sees of it.

#include <host/ParameterLookup.h>
#include <host/PluginLoader.h>

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A gtest global environment that holds a JUCE GUI initialiser from before the first test until
// after the last, so every test here can load and drive hosted plug-ins with JUCE already set up;
// TearDown resets the pointer to shut JUCE down.
struct JuceEnvironment : ::testing::Environment
{
    void SetUp() override    { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

// gtest takes ownership of the environment; registering it in a namespace-scope initialiser makes
// the registration happen before the tests run, and the pointer itself is never used.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

const juce::File bundle { ORVANE_VST3_BUNDLE };

// Each call loads a separate instance at 48 kHz with 512-sample blocks, so no test sees another's
// parameter or program changes.
orvane::host::LoadedPlugin loadOrvane()
{
    return orvane::host::loadVST3 (bundle, sampleRate, blockSize);
}

// One row of what a host should see for one of the plug-in's own parameters; the test compares the
// same defaultValue with both the reported default and the value right after loading.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float defaultValue;    // normalised, as the host receives it
};

// In layout order, which is also the order the host lists them in.
const ExpectedParameter expectedParameters[] = {
    { "b0m0val", "Low Module 1 Value", 0.0f },       { "b0m0id", "Low Module 1 Type", 0.0f },
    { "b0m1val", "Low Module 2 Value", 0.0f },       { "b0m1id", "Low Module 2 Type", 0.0f },
    { "b0m2val", "Low Module 3 Value", 0.0f },       { "b0m2id", "Low Module 3 Type", 0.0f },
    { "b0m3val", "Low Module 4 Value", 0.0f },       { "b0m3id", "Low Module 4 Type", 0.0f },
    { "b0gain", "Low Gain", 0.5f },                  { "b0mute", "Low Mute", 0.0f },
    { "b0solo", "Low Solo", 0.0f },                  { "b0bypass", "Low Bypass", 0.0f },

    { "b1m0val", "Low Mid Module 1 Value", 0.0f },   { "b1m0id", "Low Mid Module 1 Type", 0.0f },
    { "b1m1val", "Low Mid Module 2 Value", 0.0f },   { "b1m1id", "Low Mid Module 2 Type", 0.0f },
    { "b1m2val", "Low Mid Module 3 Value", 0.0f },   { "b1m2id", "Low Mid Module 3 Type", 0.0f },
    { "b1m3val", "Low Mid Module 4 Value", 0.0f },   { "b1m3id", "Low Mid Module 4 Type", 0.0f },
    { "b1cross", "Low Mid Crossover", 0.25f },       { "b1gain", "Low Mid Gain", 0.5f },
    { "b1mute", "Low Mid Mute", 0.0f },              { "b1solo", "Low Mid Solo", 0.0f },
    { "b1bypass", "Low Mid Bypass", 0.0f },

    { "b2m0val", "High Mid Module 1 Value", 0.0f },  { "b2m0id", "High Mid Module 1 Type", 0.0f },
    { "b2m1val", "High Mid Module 2 Value", 0.0f },  { "b2m1id", "High Mid Module 2 Type", 0.0f },
    { "b2m2val", "High Mid Module 3 Value", 0.0f },  { "b2m2id", "High Mid Module 3 Type", 0.0f },
    { "b2m3val", "High Mid Module 4 Value", 0.0f },  { "b2m3id", "High Mid Module 4 Type", 0.0f },
    { "b2cross", "High Mid Crossover", 0.5f },       { "b2gain", "High Mid Gain", 0.5f },
    { "b2mute", "High Mid Mute", 0.0f },             { "b2solo", "High Mid Solo", 0.0f },
    { "b2bypass", "High Mid Bypass", 0.0f },

    { "b3m0val", "High Module 1 Value", 0.0f },      { "b3m0id", "High Module 1 Type", 0.0f },
    { "b3m1val", "High Module 2 Value", 0.0f },      { "b3m1id", "High Module 2 Type", 0.0f },
    { "b3m2val", "High Module 3 Value", 0.0f },      { "b3m2id", "High Module 3 Type", 0.0f },
    { "b3m3val", "High Module 4 Value", 0.0f },      { "b3m3id", "High Module 4 Type", 0.0f },
    { "b3cross", "High Crossover", 0.75f },          { "b3gain", "High Gain", 0.5f },
    { "b3mute", "High Mute", 0.0f },                 { "b3solo", "High Solo", 0.0f },
    { "b3bypass", "High Bypass", 0.0f },

    { "wet", "Wet", 1.0f },  { "oversampling", "Quality", 1.0f },  { "ab", "A/B", 0.0f },
};

// The table has 54 rows (12 for the low band, 13 for each of the other three, 3 global); the host
// lists two more after them.
constexpr int numOwnParameters = (int) std::size (expectedParameters);

TEST (OrvaneBundle, DescribesItselfAsAStereoEffectFromZendrafel)
{
    const auto loaded = loadOrvane();
    const auto& d = loaded.description;

    EXPECT_EQ (d.name, "Orvane");
    EXPECT_EQ (d.manufacturerName, "zendrafel");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_FALSE (d.isInstrument);

    auto& plugin = *loaded.instance;
    EXPECT_EQ (plugin.getName(), "Orvane");
    EXPECT_FALSE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_TRUE (plugin.hasEditor());

    // Bus counts are asserted rather than expected because the lines below dereference getBus (…,
    // 0).
    ASSERT_EQ (plugin.getBusCount (true), 1);
    ASSERT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (OrvaneBundle, PublishesItsParametersInLayoutOrderBesideBypassAndProgram)
{
    const auto loaded = loadOrvane();
    auto& plugin = *loaded.instance;
    const orvane::host::ParameterLookup lookup (plugin);
    const auto& parameters = plugin.getParameters();

    // 54 own parameters plus the two the framework adds, Bypass and Program, makes 56.
    ASSERT_EQ (parameters.size(), numOwnParameters + 2);

    for (int i = 0; i < numOwnParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);
        auto* parameter = parameters[i];

        // Comparing the pointer found by id with the one at index i checks two things at once: the
        // id resolves, and the host's order matches the table.
        EXPECT_EQ (lookup.find (expected.id), parameter) << "the host finds this id elsewhere, or not at all";
        EXPECT_EQ (parameter->getName (128), expected.name);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), expected.defaultValue);
        // A fresh instance must start at its defaults, so the current value has to equal the
        // default as well.
        EXPECT_FLOAT_EQ (parameter->getValue(), expected.defaultValue);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    juce::StringArray frameworkNames;

    // The two framework parameters may come in either order, so their names are sorted
    // (case-sensitively) before being compared with the sorted pair.
    for (int i = numOwnParameters; i < parameters.size(); ++i)
        frameworkNames.add (parameters[i]->getName (128));

    frameworkNames.sort (false);
    EXPECT_EQ (frameworkNames, juce::StringArray ({ "Bypass", "Program" }));

    ASSERT_NE (plugin.getBypassParameter(), nullptr);
    EXPECT_EQ (plugin.getBypassParameter()->getName (128), "Bypass");
}

TEST (OrvaneBundle, ModuleTypesArriveAsTypeOverSixteen)
{
    // A host sends a module type as type / 16; a different mapping would put
    // automation on the wrong module.
    const auto loaded = loadOrvane();
    const orvane::host::ParameterLookup lookup (*loaded.instance);
    auto* type = lookup.find ("b2m3id");
    ASSERT_NE (type, nullptr);

    // 10 / 16 = 0.625 must come back unchanged and display as "10", so the type index survives the
    // trip through the normalised value.
    type->setValueNotifyingHost (10.0f / 16.0f);
    EXPECT_FLOAT_EQ (type->getValue(), 10.0f / 16.0f);
    EXPECT_EQ (type->getCurrentValueAsText(), "10");
}

TEST (OrvaneBundle, ListsTwentyPrograms)
{
    const auto loaded = loadOrvane();
    auto& plugin = *loaded.instance;

    ASSERT_EQ (plugin.getNumPrograms(), 20);

    // Index i is shown as "Program i+1", so the list runs from "Program 1" to "Program 20".
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (plugin.getProgramName (i), "Program " + juce::String (i + 1));

    EXPECT_EQ (plugin.getCurrentProgram(), 0);
}

struct BlockCase
{
    double rate;
    int blockSize;
};

class OrvaneBundleProcessing : public ::testing::TestWithParam<BlockCase> {};

TEST_P (OrvaneBundleProcessing, PassesASineThroughAtDefaultSettings)
{
    // With no modules, unity band gains and full wet the four bands sum back to
    // the input's level.
    const auto [rate, block] = GetParam();
    const auto loaded = orvane::host::loadVST3 (bundle, rate, block);
    auto& plugin = *loaded.instance;

    // The stereo layout and rate are set before prepareToPlay so that processBlock runs with the
    // two-channel buffer below.
    plugin.setPlayConfigDetails (2, 2, rate, block);
    plugin.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // Just over half a second of blocks: for 48000 Hz and 97 samples, 24000 / 97 = 247 by integer
    // division, plus 1 gives 248 blocks, or 24056 samples.
    const auto numBlocks = (int) (0.5 * rate) / block + 1;
    double phase = 0.0, inSquares = 0.0, outSquares = 0.0;

    for (int b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < block; ++i)
        {
            // A 1 kHz sine at amplitude 0.5, with the right channel its negative; inSquares sums
            // one channel, while outSquares averages the two output channels, so both measure
            // energy per channel.
            const auto x = (float) (0.5 * std::sin (phase));
            phase += juce::MathConstants<double>::twoPi * 1000.0 / rate;
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, -x);
            inSquares += (double) x * x;
        }

        plugin.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "block " << b << ", channel " << ch << ", sample " << i;

        for (int i = 0; i < block; ++i)
            outSquares += 0.5 * (juce::square ((double) buffer.getSample (0, i)) + juce::square ((double) buffer.getSample (1, i)));
    }

    plugin.releaseResources();

    // The ratio of summed energies, in dB: 10·log10 (out / in) must lie within ±1 dB of 0. Because
    // energy is summed over the whole run, a delay through the plug-in only moves samples and
    // hardly changes the result.
    const auto gainDb = 10.0 * std::log10 (outSquares / inSquares);
    EXPECT_NEAR (gainDb, 0.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, OrvaneBundleProcessing,
                          ::testing::Values (BlockCase { 44100.0, 512 },
                                             BlockCase { 48000.0, 97 },     // odd size: no power-of-two assumptions
                                             BlockCase { 96000.0, 1024 }),
                          [] (const auto& testInfo)
                          {
                              // Test names such as "48000Hz_97", built from the truncated rate and
                              // the block size.
                              return std::to_string ((int) testInfo.param.rate) + "Hz_" + std::to_string (testInfo.param.blockSize);
                          });

TEST (OrvaneBundle, StateRestoresIntoAFreshInstance)
{
    // What a DAW does when it saves a project and opens it again.
    const std::pair<const char*, float> settings[] = {
        { "b1gain", 0.8f }, { "b2m0id", 10.0f / 16.0f }, { "b2m0val", 0.3f },
        { "b3cross", 0.9f }, { "wet", 0.25f }, { "b0mute", 1.0f }, { "oversampling", 0.0f },
    };

    // The state is taken inside a scope, so the first instance is destroyed before the second one
    // restores it; the saved block alone must carry the settings.
    juce::MemoryBlock state;
    {
        const auto loaded = loadOrvane();
        const orvane::host::ParameterLookup lookup (*loaded.instance);

        for (const auto& [id, value] : settings)
        {
            auto* parameter = lookup.find (id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValueNotifyingHost (value);
        }

        loaded.instance->getStateInformation (state);
    }

    ASSERT_GT (state.getSize(), 0u);

    const auto reopened = loadOrvane();
    const orvane::host::ParameterLookup lookup (*reopened.instance);
    reopened.instance->setStateInformation (state.getData(), (int) state.getSize());

    for (const auto& [id, value] : settings)
        EXPECT_NEAR (lookup.find (id)->getValue(), value, 1.0e-5f) << id;

    // b0gain is not in the settings, so after the restore it must still read its default of 0.5.
    EXPECT_FLOAT_EQ (lookup.find ("b0gain")->getValue(), 0.5f) << "an untouched parameter keeps its default";
}

} // namespace
