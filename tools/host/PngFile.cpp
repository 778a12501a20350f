/*
 * Encodes the image as PNG into a temporary file handed over by writeAtomically, reporting success
 * only when the stream opened, encoding succeeded and the stream shows no error.
 */
#include "PngFile.h"
#include "AtomicFileWriter.h"

namespace orvane::host
{

void writePng (const juce::File& file, const juce::Image& image)
{
    writeAtomically (file, [&] (const juce::File& temporary)
    {
        const auto stream = temporary.createOutputStream();

        return stream != nullptr
            && juce::PNGImageFormat().writeImageToStream (image, *stream)
            && stream->getStatus().wasOk();
    });
}

} // namespace orvane::host
