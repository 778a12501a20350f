#pragma once

#include "HostObject.h"
#include "HostRunLoop.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

namespace orvane::strict
{

/** The host context given to the factory and to initialize: it names the host
    and, as Linux hosts do, also hands out the host's run loop, so that a plug-in
    can reach the UI thread without an editor open.
*/
class HostApplication : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
    explicit HostApplication (HostRunLoop& loop) : runLoop (&loop) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (std::memcmp (iid, Steinberg::Linux::IRunLoop::iid, sizeof (Steinberg::TUID)) == 0)
            return runLoop->queryInterface (iid, object);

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
};

} // namespace orvane::strict
