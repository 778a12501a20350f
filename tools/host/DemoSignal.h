#pragma once

#include "WavFile.h"

namespace orvane::host
{

/** Two bars of a stereo loop at 120 bpm (four seconds): kick, snare and hi-hat,
    a bass line and a chord pad. Each sits in a different part of the spectrum,
    so every band of a multiband effect has something to work on. The same rate
    always gives the same samples.
*/
Audio makeDemoSignal (double sampleRate);

} // namespace orvane::host
