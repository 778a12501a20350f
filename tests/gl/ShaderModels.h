#pragma once

// What each of the editor's programs should draw, worked out on the CPU in double
// precision from the programs' formulas. A model takes a point of the view, in
// view units, and gives the colour the program writes there, or nothing where
// the drawn quad does not reach.

#include "ShaderHarness.h"

#include <optional>

namespace orvane::test::models
{

using Model = std::optional<Colour> (*) (Vec2 view, const Uniforms&, const std::vector<Picture>& textures);

std::optional<Colour> base (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> sprite (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> element (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> module (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> pad (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> greyText (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> crossoverBar (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> button (Vec2, const Uniforms&, const std::vector<Picture>&);
std::optional<Colour> scroller (Vec2, const Uniforms&, const std::vector<Picture>&);

} // namespace orvane::test::models
