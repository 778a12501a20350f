#pragma once

#include <juce_core/juce_core.h>
#include <stdexcept>

namespace orvane::host
{

/** A failure that ends the command with one error line and a non-zero exit. */
struct HostError : std::runtime_error
{
    explicit HostError (const juce::String& message)
        : std::runtime_error (message.toStdString()) {}
};

} // namespace orvane::host
