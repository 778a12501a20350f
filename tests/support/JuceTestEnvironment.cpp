#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
    /** One message manager for the whole test binary: the processor's parameters,
        timers and listeners expect one on the thread that creates them. */
    struct JuceTestEnvironment : ::testing::Environment
    {
        void SetUp() override    { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { initialiser.reset(); }

        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceTestEnvironment);
    return RUN_ALL_TESTS();
}
