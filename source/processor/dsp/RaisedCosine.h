#pragma once

namespace orvane
{

/** The half turn of the plug-in's raised-cosine blends, (1 - cos (t halfTurn)) / 2
    for t from 0 to 1: a band's cross-fade after a module-type change, and the
    analyser's weight between two neighbouring bins.

    The float 3.1415923 (exactly 3.14159226417541504), two float steps below the
    float nearest to pi, not pi itself: both blends are defined with this value,
    and their weights, and so the faded output and the analyser's levels, are kept
    to the bit. pi would move them in their last bits.
*/
constexpr float raisedCosineHalfTurn = 3.1415923f;

} // namespace orvane
