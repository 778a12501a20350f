/*
 * Implements the IBStream calls over a growable byte vector with one position shared by reads,
 * writes and seeks. Reads copy only what lies between the position and the end. Writes grow the
 * vector to fit and overwrite in place. Seek may move past the end, where reads then find nothing
 * and a write zero-fills the gap by resizing.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace orvane::strict
{

using namespace Steinberg;

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;

    // Clamped at zero because seek may leave position beyond the end: with 10 bytes and position
    // 12, available is 0.
    const auto available = std::max<int64> (0, (int64) bytes.size() - position);
    const auto count = (int32) std::min<int64> (numBytes, available);

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, (size_t) count);

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = count;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;

    // A 5-byte write at position 8 into 10 bytes ends at 13, so the vector grows to 13.
    const auto end = (size_t) position + (size_t) numBytes;

    if (bytes.size() < end)
        bytes.resize (end);

    if (numBytes > 0)
        std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);

    position = (int64) end;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    int64 base = 0;

    switch (mode)
    {
        case kIBSeekSet: base = 0; break;
        case kIBSeekCur: base = position; break;
        case kIBSeekEnd: base = (int64) bytes.size(); break;
        default: return kInvalidArgument;
    }

    if (base + pos < 0)
        return kInvalidArgument;

    position = base + pos;

    if (result != nullptr)
        *result = position;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;

    *pos = position;
    return kResultOk;
}

} // namespace orvane::strict
