#include "ContractionOff.h"   // the axis must give the same floats wherever it is built

#include "FrequencyAxis.h"

#include <cmath>

namespace orvane
{

float normalisedFrequencyToHz (float position) noexcept
{
    const auto logLowest = std::log10 (20.0f);
    const auto logRange = std::log10 (20000.0f) - logLowest;
    return std::pow (10.0f, logRange * position + logLowest);
}

} // namespace orvane
