#pragma once

#include "StrictInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace orvane::strict
{

inline const char* nameOf (HandlerOrder order)
{
    return order == HandlerOrder::beforeConnect ? "HandlerBeforeConnect" : "HandlerAfterConnect";
}

inline void PrintTo (HandlerOrder order, std::ostream* out) { *out << nameOf (order); }

/** A strict host with the built bundle loaded. Whatever a test does, it fails if
    the plug-in called the host off its UI thread, or left anything registered
    with the host's run loop once its instances are gone.
*/
class StrictHostTest : public ::testing::Test
{
public:
    static constexpr double defaultSampleRate = 48000.0;
    static constexpr int blockSize = 512;

protected:
    /** A new instance, its component handler set in the test's order. */
    std::unique_ptr<StrictInstance> makeInstance()
    {
        return std::make_unique<StrictInstance> (host, VstModule::open (ORVANE_VST3_BUNDLE), handlerOrder);
    }

    /** A new instance, started at the test rate and block size and past its first block. */
    std::unique_ptr<StrictInstance> makeRunningInstance()
    {
        auto instance = makeInstance();
        instance->start (sampleRate, blockSize);
        instance->process (blockSize);
        return instance;
    }

    /** Runs every instance's teardown before the host's own checks. */
    void TearDown() override
    {
        instances.clear();

        for (auto& fault : host.faultsOfThePlugIn())
            ADD_FAILURE() << fault;
    }

    /** Instances that live until the fixture's checks. */
    StrictInstance& keep (std::unique_ptr<StrictInstance> instance)
    {
        instances.push_back (std::move (instance));
        return *instances.back();
    }

    StrictHost host;
    std::vector<std::unique_ptr<StrictInstance>> instances;

    // What the host's instances are given; a test may change them before making any.
    double sampleRate = defaultSampleRate;
    HandlerOrder handlerOrder = HandlerOrder::beforeConnect;
};

//==============================================================================
constexpr double gainType = 13.0 / 16.0;    // the Gain module's normalised type
constexpr double asymType = 4.0 / 16.0;     // the Asym module's

/** Normalised values by parameter id. */
using Settings = std::vector<std::pair<const char*, double>>;

inline void setAllFromHost (StrictInstance& instance, const Settings& settings)
{
    for (auto& [id, value] : settings)
        instance.setFromHost (id, value);
}

/** True when the host shows every one of these values. */
inline bool isShown (const StrictInstance& instance, const Settings& settings)
{
    for (auto& [id, expected] : settings)
        if (std::abs (instance.shown (id) - expected) > 1e-6)
            return false;

    return true;
}

/** Expects the host to show every one of these values; `when` ends each failure message. */
inline void expectAllShown (const StrictInstance& instance, const Settings& settings, const char* when)
{
    for (auto& [id, expected] : settings)
        EXPECT_NEAR (instance.shown (id), expected, 1e-6) << id << ' ' << when;
}

/** Lets the host run as it does between user actions: a few audio blocks, with its
    UI thread's loop run after each. */
inline void runFor (StrictHost& host, StrictInstance& instance, int blocks = 4,
                    std::chrono::milliseconds pumpEach = std::chrono::milliseconds (20))
{
    for (int i = 0; i < blocks; ++i)
    {
        instance.process (StrictHostTest::blockSize);
        host.pump (pumpEach);
    }
}

} // namespace orvane::strict
