/*
 * Declares a stream over in-memory bytes for a plug-in's saved state. It starts empty or over
 * given bytes, and getBytes exposes what writes left.
 */
#pragma once

#include "HostObject.h"

#include <pluginterfaces/base/ibstream.h>

#include <vector>

namespace orvane::strict
{

/** A stream over bytes in memory, as a host keeps a plug-in's saved state. */
class MemoryStream : public HostObject<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<char> initialBytes) : bytes (std::move (initialBytes)) {}

    const std::vector<char>& getBytes() const   { return bytes; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

private:
    std::vector<char> bytes;
    // Starts at zero, is shared by read, write and seek, and may exceed bytes.size() after a seek.
    Steinberg::int64 position = 0;
};

} // namespace orvane::strict
