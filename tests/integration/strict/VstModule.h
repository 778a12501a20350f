#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <string>

namespace orvane::strict
{

/** A VST3 bundle's library, opened as a Linux host opens it: dlopen, then
    ModuleEntry with the library's handle, then GetPluginFactory. It stays loaded
    for the rest of the process, as hosts keep a scanned plug-in's library.
*/
class VstModule
{
public:
    /** The module of the bundle at this path, loaded on first use; throws when it cannot be. */
    static VstModule& open (const std::string& bundlePath);

    Steinberg::IPluginFactory& getFactory() const   { return *factory; }

    /** The class id of the bundle's audio effect ("Audio Module Class"). */
    const Steinberg::TUID& getEffectClassId() const { return effectClassId; }

private:
    explicit VstModule (const std::string& bundlePath);

    void* library = nullptr;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    Steinberg::TUID effectClassId {};
};

} // namespace orvane::strict
