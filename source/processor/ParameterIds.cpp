/*
 * Lists the 54 parameter ids in layout order and maps between a layout position, its id and its
 * kind, band and slot. The layout runs band by band. Each band holds its four slots as value and
 * type pairs, then its crossover (bands 1 to 3 only), then gain, mute, solo and bypass. Wet,
 * oversampling and A/B follow at 51 to 53. info works from positions with bandBase arithmetic, and
 * layoutIndex parses ids by hand.
 */
#include "ParameterIds.h"

namespace orvane::ParameterIds
{

const juce::StringArray& all()
{
    // Built once on the first call; the static's initialisation runs only once, even when threads
    // call all() at the same time.
    static const juce::StringArray ids = []
    {
        juce::StringArray result;

        for (int b = 0; b < numBands; ++b)
        {
            for (int m = 0; m < numSlots; ++m)
            {
                result.add (moduleValue (b, m));
                result.add (moduleType (b, m));
            }

            // Band 0 has no crossover, which is why it takes 12 positions and each later band
            // takes 13.
            if (b > 0)
                result.add (crossover (b));

            result.addArray ({ gain (b), mute (b), solo (b), bypass (b) });
        }

        result.addArray ({ wetId, oversamplingId, abId });
        jassert (result.size() == numParameters);
        return result;
    }();

    return ids;
}

Info info (int index) noexcept
{
    jassert (index >= 0 && index < numParameters);

    if (index == wetIndex)          return { Kind::wet, -1, -1 };
    if (index == oversamplingIndex) return { Kind::oversampling, -1, -1 };
    if (index == abIndex)           return { Kind::ab, -1, -1 };

    // Walks down from the top band until bandBase(b) <= index. For example, index 30 is below
    // bandBase(3) = 38 but not below bandBase(2) = 25, so b = 2 and offset = 5, which gives
    // moduleType in slot 2.
    int b = numBands - 1;

    while (b > 0 && index < bandBase (b))
        --b;

    const auto offset = index - bandBase (b);

    if (offset < 2 * numSlots)
        return { offset % 2 == 0 ? Kind::moduleValue : Kind::moduleType, b, offset / 2 };

    if (index == gainIndex (b))   return { Kind::gain, b, -1 };
    if (index == muteIndex (b))   return { Kind::mute, b, -1 };
    if (index == soloIndex (b))   return { Kind::solo, b, -1 };
    if (index == bypassIndex (b)) return { Kind::bypass, b, -1 };
    // Reached only for offset 8 of bands 1 to 3. For band 0, offsets 8 to 11 are gain to bypass,
    // which are caught above.
    return { Kind::crossover, b, -1 };
}

int layoutIndex (const juce::String& id) noexcept
{
    if (id == wetId)        return wetIndex;
    if (id == oversamplingId) return oversamplingIndex;
    if (id == abId)         return abIndex;

    // Parse "b<digit>..." by hand: this runs on whatever thread automates a
    // parameter, so it must not allocate, and no input may index outside 0..53.
    const auto digitAt = [&id] (int index)
    {
        const auto c = id[index];
        // Only the digits 0 to 3 are accepted, so both the band and the slot digit stay within 0
        // to 3.
        return (c >= '0' && c <= '3') ? (int) (c - '0') : -1;
    };

    if (id.length() < 3 || id[0] != 'b')
        return -1;

    const auto b = digitAt (1);

    if (b < 0)
        return -1;

    // rest points just past the band digit; each compare below must match the whole remainder, so
    // trailing characters make the id unknown.
    const auto rest = id.getCharPointer() + 2;

    if (*rest == 'm' && digitAt (3) >= 0)
    {
        const auto m = digitAt (3);
        const auto suffix = rest + 2;

        if (suffix.compare (juce::CharPointer_ASCII ("val")) == 0) return moduleValueIndex (b, m);
        if (suffix.compare (juce::CharPointer_ASCII ("id")) == 0)  return moduleTypeIndex (b, m);
        return -1;
    }

    // "b0cross" is refused because band 0 has no crossover.
    if (rest.compare (juce::CharPointer_ASCII ("cross")) == 0)  return b > 0 ? crossoverIndex (b) : -1;
    if (rest.compare (juce::CharPointer_ASCII ("gain")) == 0)   return gainIndex (b);
    if (rest.compare (juce::CharPointer_ASCII ("mute")) == 0)   return muteIndex (b);
    if (rest.compare (juce::CharPointer_ASCII ("solo")) == 0)   return soloIndex (b);
    if (rest.compare (juce::CharPointer_ASCII ("bypass")) == 0) return bypassIndex (b);
    return -1;
}

} // namespace orvane::ParameterIds
