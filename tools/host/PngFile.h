#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvane::host
{

/** Writes an image as a PNG file that appears only once it is complete, like the
    WAV files. Throws HostError on failure.
*/
void writePng (const juce::File& file, const juce::Image& image);

} // namespace orvane::host
