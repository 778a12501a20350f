/*
 * Gives a test the host's end of a VST3 component handler that it can inspect afterwards. Unowned
 * supplies reference counting that never deletes, so the test's own scope sets the lifetime.
 * FakeComponentHandler answers only for its own interface, counts every edit call, records the
 * flags of each restart and notes restarts made on a thread other than the one that built it.
 */
#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <atomic>
#include <thread>
#include <vector>

namespace orvane::test
{

/** An FUnknown that hands out nothing and is owned by the test. */
template <typename Interface>
struct Unowned : Interface
{
    // Sets obj to null and reports no interface, so a caller never gets a pointer it would have to
    // release.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override { *obj = nullptr; return Steinberg::kNoInterface; }
    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

/** The host's side of the component handler: what a VST3 host records. */
struct FakeComponentHandler : Unowned<Steinberg::Vst::IComponentHandler>
{
    // Only IComponentHandler is handed out; any other id falls through to Unowned, which answers
    // kNoInterface.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::Vst::IComponentHandler_iid))
        {
            *obj = static_cast<Steinberg::Vst::IComponentHandler*> (this);
            return Steinberg::kResultOk;
        }

        return Unowned::queryInterface (interfaceId, obj);
    }

    // beginEdit, performEdit and endEdit all raise the same counter, so one full gesture adds 3.
    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override                                { ++edits; return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override { ++edits; return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override                                  { ++edits; return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
    {
        // uiThread is taken when the handler is constructed, so the UI thread here is whichever
        // thread built it.
        if (std::this_thread::get_id() != uiThread)
            ++offThreadCalls;

        // Flags are kept in call order, including those from off-thread calls.
        restarts.push_back (flags);
        return Steinberg::kResultOk;
    }

    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<int> edits { 0 }, offThreadCalls { 0 };
    std::vector<Steinberg::int32> restarts;
};

} // namespace orvane::test
