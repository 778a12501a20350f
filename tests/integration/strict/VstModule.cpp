/*
 * Loads a VST3 bundle's shared library once per bundle path and finds its audio effect class. open
 * keeps every loaded module in a map that is never freed, so the library and its factory outlive
 * every instance made from them. The constructor runs the Linux entry steps in order (dlopen,
 * ModuleEntry, GetPluginFactory) and takes the first class in the audio effect category; any step
 * that fails throws.
 */
#include "VstModule.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace orvane::strict
{

using namespace Steinberg;

namespace
{
    std::string libraryInBundle (const std::string& bundlePath)
    {
        // Only the x86_64 Linux subfolder is searched, and the first .so found is taken; directory
        // order is unspecified, so a bundle holding several may give any one of them.
        const auto directory = std::filesystem::path (bundlePath) / "Contents" / "x86_64-linux";

        if (std::filesystem::is_directory (directory))
            for (auto& entry : std::filesystem::directory_iterator (directory))
                if (entry.path().extension() == ".so")
                    return entry.path().string();

        throw std::runtime_error ("no library in the bundle " + bundlePath);
    }
}

VstModule& VstModule::open (const std::string& bundlePath)
{
    // Never destroyed: the library stays loaded until the process ends.
    static auto* const opened = new std::map<std::string, std::unique_ptr<VstModule>>();
    auto& module = (*opened)[bundlePath];

    // A constructor that throws leaves this slot empty, so a later open of the same path tries
    // again from the start.
    if (module == nullptr)
        module.reset (new VstModule (bundlePath));

    return *module;
}

VstModule::VstModule (const std::string& bundlePath)
{
    const auto path = libraryInBundle (bundlePath);
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here instead of midway
    // through a plug-in call.
    library = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        throw std::runtime_error ("cannot open " + path + ": " + ::dlerror());

    using ModuleEntry = bool (*) (void*);
    using GetFactory = IPluginFactory* (*)();

    auto* entry = reinterpret_cast<ModuleEntry> (::dlsym (library, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<GetFactory> (::dlsym (library, "GetPluginFactory"));

    if (entry == nullptr || getFactory == nullptr)
        throw std::runtime_error (path + " lacks ModuleEntry or GetPluginFactory");

    if (! entry (library))
        throw std::runtime_error ("ModuleEntry of " + path + " failed");

    // owned takes over the reference GetPluginFactory hands back without adding one of its own.
    factory = owned (getFactory());

    if (factory == nullptr)
        throw std::runtime_error ("GetPluginFactory of " + path + " gave nothing");

    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info {};

        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy (effectClassId, info.cid, sizeof (TUID));
            return;
        }
    }

    throw std::runtime_error (path + " has no audio effect class");
}

} // namespace orvane::strict
