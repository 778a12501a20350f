#pragma once

namespace orvane
{

enum class LinkwitzRileyType
{
    lowpass,
    highpass,
    allpass
};

/** A fourth-order Linkwitz-Riley filter's coefficients, as juce::dsp::LinkwitzRileyFilter
    names them. Value is float, or a vector of floats holding the same coefficient in
    every lane.
*/
template <typename Value>
struct LinkwitzRileyCoefficients
{
    Value g, R2, h;
};

/** The state of one filter for one channel, or for one channel per lane.
    An all-pass uses s1 and s2 only.
*/
template <typename Value>
struct LinkwitzRileyState
{
    Value s1, s2, s3, s4;
};

/** What one second-order section of the filter computes for a sample. */
template <typename Value>
struct LinkwitzRileySection
{
    Value yH, yB, yL;
};

/** One sample through one of the filter's two second-order sections, updating its two
    state variables: juce::dsp::LinkwitzRileyFilter's operations in its order.
*/
template <typename Value>
inline LinkwitzRileySection<Value> processLinkwitzRileySection (const LinkwitzRileyCoefficients<Value>& c,
                                                                Value& sa, Value& sb, Value x) noexcept
{
    const auto yH = (x - (c.R2 + c.g) * sa - sb) * c.h;

    const auto yB = c.g * yH + sa;
    sa = c.g * yH + yB;

    const auto yL = c.g * yB + sb;
    sb = c.g * yB + yL;

    return { yH, yB, yL };
}

/** The all-pass output of a first section. */
template <typename Value>
inline Value linkwitzRileyAllpass (const LinkwitzRileyCoefficients<Value>& c, const LinkwitzRileySection<Value>& y) noexcept
{
    return y.yL - c.R2 * y.yB + y.yH;
}

/** One sample through a fourth-order Linkwitz-Riley filter.

    The operations, their order and the state update are juce::dsp::LinkwitzRileyFilter's
    processSample, so that every lane of a vector Value gives that filter's output to the
    bit, provided the compiler does not fuse multiplies and adds. Value needs only
    +, - and *; no operation mixes lanes.
*/
template <LinkwitzRileyType type, typename Value>
inline Value processLinkwitzRiley (const LinkwitzRileyCoefficients<Value>& c,
                                   LinkwitzRileyState<Value>& s, Value x) noexcept
{
    const auto first = processLinkwitzRileySection (c, s.s1, s.s2, x);

    if constexpr (type == LinkwitzRileyType::allpass)
    {
        return linkwitzRileyAllpass (c, first);
    }
    else
    {
        const auto second = processLinkwitzRileySection (c, s.s3, s.s4, type == LinkwitzRileyType::lowpass ? first.yL : first.yH);
        return type == LinkwitzRileyType::lowpass ? second.yL : second.yH;
    }
}

} // namespace orvane
