#pragma once

namespace orvane
{

/** The frequency at a position from 0 to 1 on the plug-in's logarithmic axis,
    20 Hz to 20 kHz: 10^(log10 20 + 3 position) Hz, computed in single precision.

    One axis for everything that maps a normalised value to a frequency: the
    crossovers, the Low Pass and High Pass cutoffs and the analyser's points.
*/
float normalisedFrequencyToHz (float position) noexcept;

} // namespace orvane
