#pragma once

#include "HostObject.h"
#include "HostRunLoop.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

namespace orvane::strict
{

/** The host context given to the factory and to initialize: it names the host
    and, unless offerRunLoop (false) says otherwise, also hands out the host's run
    loop, so that a plug-in can reach the UI thread without an editor open. Not
    every Linux host does: Ardour offers its run loop only through an open
    editor's IPlugFrame, so a plug-in without an editor there reaches the UI
    thread only when the host next calls it.
*/
class HostApplication : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
    explicit HostApplication (HostRunLoop& loop) : runLoop (&loop) {}

    /** Whether the context hands out the run loop; set it before creating any
        instance, as a plug-in asks once, when it is initialised. */
    void offerRunLoop (bool shouldOffer)     { runLoopOffered = shouldOffer; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (std::memcmp (iid, Steinberg::Linux::IRunLoop::iid, sizeof (Steinberg::TUID)) == 0)
        {
            if (runLoopOffered)
                return runLoop->queryInterface (iid, object);

            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        return HostObject::queryInterface (iid, object);
    }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override
    {
        const char text[] = "Orvane strict test host";

        for (size_t i = 0; i < sizeof (text); ++i)
            name[i] = (Steinberg::char16) text[i];

        return Steinberg::kResultOk;
    }

    /** This host makes no messages or attribute lists for the plug-in. */
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID, Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kResultFalse;
    }

private:
    Steinberg::IPtr<HostRunLoop> runLoop;
    bool runLoopOffered = true;
};

} // namespace orvane::strict
