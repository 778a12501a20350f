#include "AtomicFileWriter.h"
#include "HostError.h"

namespace orvane::host
{

void writeAtomically (const juce::File& target, const std::function<bool (const juce::File& temporary)>& write)
{
    if (! target.getParentDirectory().isDirectory())
        throw HostError ("cannot write " + target.getFullPathName() + ": no such directory");

    if (target.isDirectory())
        throw HostError ("cannot write " + target.getFullPathName() + ": it is a directory");

    // The temporary file is deleted by its destructor unless it was renamed.
    juce::TemporaryFile temporary (target);

    if (! write (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
        throw HostError ("cannot write " + target.getFullPathName());
}

} // namespace orvane::host
