#pragma once

namespace orvane
{

/** Quadratic in-out easing of t in 0..1. */
inline float quadInOut (float t) noexcept
{
    if (t < 0.5f)
        return 2.0f * t * t;

    const double u = 2.0 - 2.0 * (double) t;
    return (float) (1.0 - u * u / 2.0);
}

/** Cubic in-out easing of t in 0..1. */
inline float cubicInOut (float t) noexcept
{
    if (t < 0.5f)
        return 4.0f * t * t * t;

    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * u / 2.0f;
}

} // namespace orvane
