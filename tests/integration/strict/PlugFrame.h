#pragma once

#include "HostObject.h"
#include "HostRunLoop.h"

namespace orvane::strict
{

/** The frame around an editor view: it resizes the view when asked and, as
    Linux hosts do, hands out the host's run loop.
*/
class PlugFrame : public HostObject<Steinberg::IPlugFrame>
{
public:
    PlugFrame (HostRunLoop& loop, ThreadCheck& threadCheck) : runLoop (&loop), threads (threadCheck) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (std::memcmp (iid, Steinberg::Linux::IRunLoop::iid, sizeof (Steinberg::TUID)) == 0)
            return runLoop->queryInterface (iid, object);

        return HostObject::queryInterface (iid, object);
    }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override
    {
        threads.record ("IPlugFrame::resizeView");

        if (view == nullptr || newSize == nullptr)
            return Steinberg::kInvalidArgument;

        return view->onSize (newSize);
    }

private:
    Steinberg::IPtr<HostRunLoop> runLoop;
    ThreadCheck& threads;
};

} // namespace orvane::strict
