#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>
#include <cstring>

namespace orvane::strict
{

/** The reference counting and interface lookup that every object the host hands
    to the plug-in needs. Derive from it with the VST3 interfaces the object offers;
    the first one also answers for FUnknown. Objects start with one reference,
    which their creator owns (wrap them with Steinberg::owned).
*/
template <typename FirstInterface, typename... MoreInterfaces>
class HostObject : public FirstInterface, public MoreInterfaces...
{
public:
    HostObject() = default;
    HostObject (const HostObject&) = delete;
    HostObject& operator= (const HostObject&) = delete;
    virtual ~HostObject() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (matches<FirstInterface> (iid, object) || (matches<MoreInterfaces> (iid, object) || ...)
            || matchesUnknown (iid, object))
            return Steinberg::kResultOk;

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override   { return ++references; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto left = --references;

        if (left == 0)
            delete this;

        return left;
    }

private:
    static bool sameId (const Steinberg::TUID a, const Steinberg::TUID b) { return std::memcmp (a, b, sizeof (Steinberg::TUID)) == 0; }

    template <typename Interface>
    bool matches (const Steinberg::TUID iid, void** object)
    {
        if (! sameId (iid, Interface::iid))
            return false;

        *object = static_cast<Interface*> (this);
        addRef();
        return true;
    }

    bool matchesUnknown (const Steinberg::TUID iid, void** object)
    {
        if (! sameId (iid, Steinberg::FUnknown::iid))
            return false;

        *object = static_cast<Steinberg::FUnknown*> (static_cast<FirstInterface*> (this));
        addRef();
        return true;
    }

    std::atomic<Steinberg::uint32> references { 1 };
};

} // namespace orvane::strict
