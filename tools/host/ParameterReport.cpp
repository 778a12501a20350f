/*
 * Renders every parameter of the plug-in as one row of a fixed-width text table under a header.
 * The ids in each row come from the ParameterLookup, the names, values and value texts from the
 * parameter itself.
 */
#include "ParameterReport.h"

namespace orvane::host
{

namespace
{
    juce::String valueWithText (const juce::AudioProcessorParameter& parameter, float value)
    {
        // Four decimals plus the plug-in's text, padded to 20 characters so the columns line up.
        return (juce::String (value, 4) + " (" + parameter.getText (value, 64) + ")").paddedRight (' ', 20);
    }
}

juce::String describeParameters (juce::AudioPluginInstance& plugin, const ParameterLookup& lookup)
{
    const auto& parameters = plugin.getParameters();

    juce::String text;
    // Header widths of 14, 26 and 21 equal each row's padded fields of 13, 25 and 20 plus the
    // single space that follows each.
    text << "parameters (" << parameters.size() << "), values normalised 0 to 1 with the plug-in's text:\n"
         << "  index  " << juce::String ("id").paddedRight (' ', 14) << juce::String ("name").paddedRight (' ', 26)
         << juce::String ("default").paddedRight (' ', 21) << "value\n";

    for (auto* parameter : parameters)
        text << juce::String (parameter->getParameterIndex()).paddedLeft (' ', 7) << "  "
             << lookup.idOf (*parameter).paddedRight (' ', 13) << " "
             << parameter->getName (64).paddedRight (' ', 25) << " "
             << valueWithText (*parameter, parameter->getDefaultValue()) << " "
             << valueWithText (*parameter, parameter->getValue()).trimEnd() << "\n";

    return text;
}

} // namespace orvane::host
