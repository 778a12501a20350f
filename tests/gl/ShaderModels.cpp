/*
 * Works out on the CPU, in double precision, the colour each of the editor's programs writes at a
 * view point, for comparison with what the GPU drew. Each public model first maps the view point
 * into its quad's unit square and returns an empty optional when the point falls outside; the
 * caller then expects the background there. Inside, it samples the test pictures through
 * Picture::sample, which follows the uploaded textures' row order, nearest filtering and repeat
 * wrap. Shared helpers give GLSL's mod, the atlas cell lookup, the dpi sharpening and the grey-out
 * blend. Uniforms are read by name with map::at, which throws std::out_of_range when a name is
 * missing.
 */
#include "ShaderModels.h"

#include <algorithm>
#include <cmath>

namespace orvane::test::models
{

namespace
{

// Colour without alpha, for the blends that leave alpha alone.
struct Rgb
{
    double r, g, b;
};

Rgb operator+ (Rgb a, Rgb b) { return { a.r + b.r, a.g + b.g, a.b + b.b }; }
Rgb operator* (Rgb a, double s) { return { a.r * s, a.g * s, a.b * s }; }

constexpr Colour transparent { 0, 0, 0, 0 };

// Grey-out weights; the last is the colour (254, 254, 243) / 256, divided by 3.
constexpr Rgb greyA { 0.4846328383, 0.4846328383, 0.463644802 };
constexpr Rgb greyB { 0.4532214506, 0.4532214506, 0.43359375 };
constexpr Rgb greyC { 0.2523088488, 0.2523088488, 0.2413820876 };
constexpr Rgb greyD { 254.0 / 768, 254.0 / 768, 243.0 / 768 };

double number (const Uniforms& u, const char* name) { return u.at (name)[0]; }
Vec2 vec2 (const Uniforms& u, const char* name) { const auto& v = u.at (name); return { v[0], v[1] }; }
Rgb vec3 (const Uniforms& u, const char* name) { const auto& v = u.at (name); return { v[0], v[1], v[2] }; }
Colour vec4 (const Uniforms& u, const char* name) { const auto& v = u.at (name); return { v[0], v[1], v[2], v[3] }; }

Colour withAlpha (Rgb c, double a) { return { c.r, c.g, c.b, a }; }

/** GLSL's mod: the result takes the sign of y. */
double mod (double x, double y) { return x - y * std::floor (x / y); }

double length (Vec2 v) { return std::hypot (v.x, v.y); }

// Closed on all sides: a point exactly on an edge counts as inside.
bool inUnitSquare (Vec2 q) { return q.x >= 0 && q.x <= 1 && q.y >= 0 && q.y <= 1; }

// Counter-clockwise by a radians; the models pass -rot to turn a point back. With a = -pi/2, (x,
// y) becomes (y, -x).
Vec2 rotated (Vec2 q, double a)
{
    return { q.x * std::cos (a) - q.y * std::sin (a), q.x * std::sin (a) + q.y * std::cos (a) };
}

/** Texture coordinate of point q of the unit quad laid upright on atlas cell
    (column from the left, row from the top).
*/
Vec2 atlasCell (Vec2 q, Vec2 cell, Vec2 scale)
{
    // Rows count down from t = 1: cell (1, 2) with scale (0.25, 1/3) maps q = (0, 1) to (0.25,
    // 1/3) and q = (0, 0) to (0.25, 0), so cell row 2 spans t 0 to 1/3.
    return { (q.x + cell.x) * scale.x, 1 - (1 - q.y + cell.y) * scale.y };
}

double sharpen (double c, double dpi) { return std::clamp ((c - 0.5) * dpi + 0.5, 0.0, 1.0); }

Colour sharpen (Colour c, double dpi)
{
    return { sharpen (c.r, dpi), sharpen (c.g, dpi), sharpen (c.b, dpi), sharpen (c.a, dpi) };
}

// k = 1 keeps c; k = 0 gives the weights times r + g + b alone.
Rgb greyOut (Rgb c, double k, Rgb weights)
{
    return c * k + weights * ((c.r + c.g + c.b) * (1 - k));
}

void greyOut (Colour& c, double k, Rgb weights)
{
    c = withAlpha (greyOut ({ c.r, c.g, c.b }, k, weights), c.a);
}

/** The sprite-sheet colouring: red, green and blue weight three uniform colours. */
Rgb recoloured (Colour c, const Uniforms& u)
{
    return vec3 (u, "bg") * c.r + vec3 (u, "tx") * c.g + vec3 (u, "kn") * c.b;
}

} // namespace

//==============================================================================
std::optional<Colour> base (Vec2 view, const Uniforms& u, const std::vector<Picture>& textures)
{
    // Here pos moves the quad only vertically, and the quad starts at view x = 0.
    const auto q = (view - Vec2 { 0, number (u, "pos") }) / vec2 (u, "size");

    if (! inUnitSquare (q))
        return {};

    const auto texscale = vec2 (u, "texscale");
    // t counts down from 1, so a texscale.y below 1 shows the picture's top part.
    auto uv = Vec2 { q.x * texscale.x, 1 - (1 - q.y) * texscale.y };

    // The band columns of the 478 x 561 picture: pixels 11 to 467 across, 389 high, 86 above the bottom.
    const auto p = (q - Vec2 { 11.0 / 478, 86.0 / 561 }) * Vec2 { 478.0 / 456, 561.0 / 389 };
    // A quarter of the 456-pixel band width, in texture units of the picture's width.
    const auto columnWidth = 114.0 / 478;
    double s = 0;

    // Outside the band region s stays 0, so neither the slide nor the black-out applies there.
    if (p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1)
    {
        const auto selector = vec4 (u, "selector");
        const double perBand[] { selector.r, selector.g, selector.b, selector.a };
        // Column floor (4 p.x) picks its band's selector component; the min keeps p.x near 1 on
        // column 3.
        s = perBand[std::min ((int) (p.x * 4), 3)];
        // With f = mod (4 p.x, 1), the point's place in its column, the read moves to mod (f -
        // preset, 1) of the same column and then s columns right. Preset 0.5 with f = 0.2 reads
        // 0.7, wrapping inside the column.
        uv.x += (s + mod (4 * p.x - number (u, "preset") + 1, 1) - mod (4 * p.x, 1)) * columnWidth;
    }

    // The last s of every column is black: s = 0.25 blacks out f above 0.75, and s = 1 all of it
    // except f = 0.
    auto c = 1 - s < mod (4 * p.x, 1) ? Colour { 0, 0, 0, 1 } : textures[0].sample (uv);

    if (c.g > 0 && p.x > 0 && p.y < 1)
    {
        const auto k = vec4 (u, "grayscale");
        // The first band's column counts as low-hue whatever its colour; below the band region the
        // blue test loosens to 0.9.
        const auto lowHue = c.b * 0.8 > c.r || (p.x < 0.25 && p.y > 0) || (p.x < 0.25 && p.y < 0 && c.b * 0.9 > c.r);

        // The first test that holds picks the amount and weights; a band whose amount is 1 is
        // passed over, so a later test can claim the texel.
        if (lowHue && k.r < 1)
            greyOut (c, k.r, greyA);
        else if (c.g * 0.8 > c.r && k.g < 1)
            greyOut (c, k.g, greyB);
        else if (c.r * 0.6 > c.b && c.g > c.b && k.b < 1)
            greyOut (c, k.b, greyC);
        else if (c.r * 0.6 > c.g && k.a < 1)
            greyOut (c, k.a, greyD);
    }

    return c;
}

std::optional<Colour> sprite (Vec2 view, const Uniforms& u, const std::vector<Picture>& textures)
{
    // The point is turned back by -rot around the quad's centre (0.5, 0.5) before the unit-square
    // test.
    const auto q = rotated ((view - vec2 (u, "pos")) / vec2 (u, "size") - 0.5, -number (u, "rot")) + 0.5;

    if (! inUnitSquare (q))
        return {};

    const auto clip = vec2 (u, "clip");

    // The quad still covers the pixel, so it writes transparent instead of leaving the background;
    // clip.x above clip.y hides every point.
    if (q.x < clip.x || q.x > clip.y)
        return transparent;

    const auto t = textures[0].sample (atlasCell (q, vec2 (u, "offset"), vec2 (u, "texscale")));
    const auto w = vec4 (u, "channels");
    const auto dpi = number (u, "dpi");
    // The sum is not clamped: with every weight 1, alpha can reach 4, which the float target
    // keeps.
    const auto alpha = sharpen (t.r * w.r, dpi) + sharpen (t.g * w.g, dpi) + sharpen (t.b * w.b, dpi) + sharpen (t.a * w.a, dpi);
    return withAlpha (vec3 (u, "color"), alpha);
}

std::optional<Colour> element (Vec2 view, const Uniforms& u, const std::vector<Picture>& textures)
{
    const auto selector = number (u, "selector");
    // a is how much of the cell is cut off, and m picks the side: selector 0.5 gives a = 0.5, m =
    // 0, and -0.5 gives a = 0.5, m = -0.5.
    const auto a = std::abs (selector), m = std::min (selector, 0.0);

    // Avoids dividing by 1 - a = 0 below.
    if (a == 1)
        return {};   // narrowed to nothing

    const auto r = (view - vec2 (u, "pos")) / vec2 (u, "size");
    // q is inside only while r.x + m lies in 0..1 - a, so the quad narrows to the left half for
    // selector 0.5 and the right half for -0.5. Above 1, 1 - a is negative and the quad reaches
    // left of pos.
    const Vec2 q { (r.x + m) / (1 - a), r.y };

    if (! inUnitSquare (q))
        return {};

    // truex runs from a to 1; with m added, selector 0.5 reads 0.5..1 of the cell and -0.5 reads
    // 0..0.5.
    const auto truex = 1 - (1 - q.x) * (1 - a);
    const auto texscale = vec2 (u, "texscale");
    auto c = textures[0].sample ({ (truex + m + number (u, "id")) * texscale.x, 1 - (1 - q.y) * texscale.y });

    const auto highlight = vec2 (u, "highlight");
    // A ramp up the quad; -100 or less switches the highlight off, as highlight (-1000, 0) gives
    // ht = -999 everywhere.
    const auto ht = 1 - (1 - q.y) * highlight.y + highlight.x;

    if (ht > -100)
    {
        // Outside the highlighted rows green is dropped; inside, red moves to green. Blue is
        // cleared either way.
        if (ht < 0 || ht > 1)
        {
            c.g = 0;
        }
        else
        {
            c.g = c.r;
            c.r = 0;
        }

        c.b = 0;
    }

    // Left of hover, green becomes alpha, drawn later in htclr; elsewhere alpha is 0 and htclr
    // adds nothing.
    if (truex < number (u, "hover"))
    {
        c.a = c.g;
        c.g = 0;
    }
    else
    {
        c.a = 0;
    }

    // Sharpening, alpha included, comes after the channel moves; the written colour is always
    // opaque.
    c = sharpen (c, number (u, "dpi"));
    auto colour = recoloured (c, u) + vec3 (u, "htclr") * c.a;

    if (const auto k = number (u, "grayscale"); k < 1)
        colour = greyOut (colour, k, greyD);

    return withAlpha (colour, 1);
}

std::optional<Colour> module (Vec2 view, const Uniforms& u, const std::vector<Picture>& textures)
{
    // The sprite is drawn slid left by selector slot widths (114 / 96 sprite widths).
    const auto size = vec2 (u, "size");
    // Selector 0.3 with size.x 0.3 slides by 0.3 × 114 / 96 × 0.3 = 0.106875 view units.
    const auto slide = number (u, "selector") * 114.0 / 96 * size.x;
    const auto P = view + Vec2 { slide, 0 };
    const auto q = rotated ((P - vec2 (u, "pos")) / size - 0.5, -number (u, "rot")) + 0.5;

    if (! inUnitSquare (q))
        return {};

    // The face mask is read where the sprite would be without the slide; the
    // horizontal cut stays on the slot.
    const auto modulesize = vec2 (u, "modulesize");
    auto moduleclip = (P - vec2 (u, "modulepos")) * modulesize;
    const auto moduleid = number (u, "moduleid");
    const auto moduletexscale = vec2 (u, "moduletexscale");
    const Vec2 moduleuv { (moduleclip.x + moduleid) * moduletexscale.x, 1 - (1 - moduleclip.y) * moduletexscale.y };
    // Removing the slide leaves (view.x - modulepos.x) × modulesize.x, so the cut follows the view
    // point, not the sprite.
    moduleclip.x -= slide * modulesize.x;

    auto colour = transparent;

    // Only x is cut; a point above or below the slot is not.
    if (moduleclip.x >= 0 && moduleclip.x <= 1)
    {
        const auto id = number (u, "id");
        const auto texscale = vec2 (u, "texscale");
        // The sprite cell is column floor (id / 6), row mod (id, 6) from the top: id 8 reads
        // column 1, row 2.
        const auto c = sharpen (textures[0].sample ({ (q.x + std::floor (id / 6)) * texscale.x,
                                                      1 - (1 - q.y + mod (id, 6)) * texscale.y }),
                                number (u, "dpi"));
        colour = withAlpha (recoloured (c, u), c.a);

        // A negative moduleid skips the mask; otherwise its blue channel scales all four channels.
        if (moduleid >= 0)
        {
            const auto mask = textures[1].sample (moduleuv).b;
            colour = { colour.r * mask, colour.g * mask, colour.b * mask, colour.a * mask };
        }
    }

    // Greying keeps alpha, and a transparent point stays transparent because its channel sum is 0.
    if (const auto k = number (u, "grayscale"); k < 1)
        greyOut (colour, k, greyD);

    return colour;
}

std::optional<Colour> pad (Vec2 view, const Uniforms& u, const std::vector<Picture>&)
{
    const auto uv = (view - vec2 (u, "pos")) / vec2 (u, "size");

    if (! inUnitSquare (uv))
        return {};

    const auto clip = vec2 (u, "clip");

    if (uv.x < clip.x || uv.x > clip.y)
        return transparent;

    const auto w = 0.2;
    // s runs -1..1 from the disc's centre; d is 13 times the distance inside the rim, negative
    // outside it.
    const auto s = uv * 2.0 - 1.0;
    const auto d = (1 - length (s)) * 13;

    // The shadow alpha is 0.08 on the rim and reaches 0 at d = -0.8, about 0.06 of the radius
    // beyond it.
    if (d < 0)
        return Colour { 0, 0, 0, std::max (1 + d - w, 0.0) * 0.1 };

    const auto shade = std::sqrt (d) + (uv.y - 0.5) * 3 + std::sin (uv.x * 7 + uv.y + 2) * 0.5
                     + std::cos (std::cos (uv.x * 3983) * 7 + std::sin (uv.y * 3241) * 9 + 2 + std::sin (uv.x * 3481 + uv.y * 2389) * 3) * 0.7;
    // Shade 1 keeps col; each unit below 1 darkens it by 5 %.
    const auto coll = vec3 (u, "col") * (1 - (1 - shade) * 0.05);
    // The lid is opaque, its brightness floored at 0.3.
    const auto lid = [&coll] (double amount) { return withAlpha (coll * std::max (amount, 0.3), 1); };
    const auto open = number (u, "open");

    // Up to open 0.5 the lower half is uncovered.
    if (open <= 0.5 && uv.y <= 0.5)
        return transparent;

    if ((open > 0.5 && uv.y > 0.5) || open >= 1)
        return lid (std::min (d - w * 0.5, 1.0));

    // The lid's edge is an ellipse of vertical semi-axis |2 open - 1|. At open 0.5
    // it is flat and the picture is the one just below 0.5: the lid ends on the centre line.
    const auto axis = std::max (std::abs (open * 2 - 1), 1e-9);
    // Dividing y by the semi-axis turns the ellipse into the unit circle, so f is 1 on its edge.
    const Vec2 k { 1, 1 / axis };
    const auto f = length (s * k);
    // (f - 1) divided by the length of f's gradient, times 17: about 17 times the distance to the
    // ellipse's edge, negative inside it.
    const auto nd = (f - 1) * f / length (s * k * k) * 17;

    // Only the upper half reaches here: inside the ellipse it stays open with a shadow near the
    // edge, outside it is lid.
    if (open <= 0.5)
        return nd < 0 ? Colour { 0, 0, 0, std::max (nd + 1, 0.0) }
                      : lid (std::min (nd - w, 1.0) * std::min (d - w * 0.5, 1.0));

    // Only the lower half reaches here: inside the ellipse it is lid, outside a shadow fading out.
    return nd > 0 ? Colour { 0, 0, 0, std::max (1 - nd + w, 0.0) }
                  : lid (std::min (-nd, 1.0));
}

std::optional<Colour> greyText (Vec2 view, const Uniforms& u, const std::vector<Picture>& textures)
{
    const auto q = (view - Vec2 { 0, number (u, "pos") }) / vec2 (u, "size");

    if (! inUnitSquare (q))
        return {};

    const auto texscale = vec2 (u, "texscale");
    const auto uv = atlasCell (q, vec2 (u, "id"), texscale);

    // Red, cut at 0.5, is the glyph's shape; alpha comes from green offset cells to the right,
    // wrapping with the repeat.
    if (textures[0].sample (uv).r <= 0.5)
        return transparent;

    const auto grey = 190.0 / 256;
    return Colour { grey, grey, grey, textures[0].sample (uv + Vec2 { number (u, "offset") * texscale.x, 0 }).g };
}

std::optional<Colour> crossoverBar (Vec2 view, const Uniforms& u, const std::vector<Picture>&)
{
    const auto uv = (view - vec2 (u, "pos")) / vec2 (u, "size");

    if (! inUnitSquare (uv))
        return {};

    const auto cutoff = vec3 (u, "cutoff");
    // The first cutoff right of the point picks the band, which assumes the cutoffs rise.
    const auto colour = uv.x < cutoff.r ? vec3 (u, "low")
                      : uv.x < cutoff.g ? vec3 (u, "lowmid")
                      : uv.x < cutoff.b ? vec3 (u, "highmid")
                                        : vec3 (u, "high");
    const auto gap = std::min ({ std::abs (uv.x - cutoff.r), std::abs (uv.x - cutoff.g), std::abs (uv.x - cutoff.b) });
    // Black on a cutoff, full colour from 1/250 away: a gap of 0.002 gives half the colour.
    return withAlpha (colour * std::min (gap * 250, 1.0), 1);
}

std::optional<Colour> button (Vec2 view, const Uniforms& u, const std::vector<Picture>& textures)
{
    const auto q = (view - vec2 (u, "pos")) / vec2 (u, "size");

    if (! inUnitSquare (q))
        return {};

    const auto c = sharpen (textures[0].sample (atlasCell (q, vec2 (u, "offset"), vec2 (u, "texscale"))), number (u, "dpi"));
    const auto btn = vec3 (u, "btn");
    // btn picks the mark's channel; l mixes clr towards hlt, and alpha is the sharpened texel's.
    const auto l = c.r * btn.r + c.g * btn.g + c.b * btn.b;
    return withAlpha (vec3 (u, "clr") * (1 - l) + vec3 (u, "hlt") * l, c.a);
}

std::optional<Colour> scroller (Vec2 view, const Uniforms& u, const std::vector<Picture>& textures)
{
    const auto size = vec2 (u, "size");
    // Only y is divided by size; x is scaled by size.x next, so the strip repeats size.x times
    // across the view.
    const Vec2 q { view.x, view.y / size.y };

    if (! inUnitSquare (q))
        return {};

    const auto texscale = vec2 (u, "texscale");
    const Vec2 uv { q.x * size.x, 1 - (1 - q.y) * texscale.y };
    // mod wraps along the strip, so pos 0 and pos 1 read the same texels.
    const auto t = sharpen (textures[0].sample ({ mod (uv.x + number (u, "pos"), 1) * texscale.x, uv.y }), number (u, "dpi"));
    const auto free = number (u, "free");
    // free 1 shows red, free 0 green, values between mix them.
    const auto v = t.r * free + t.g * (1 - free);
    return Colour { v, v, v, 1 };
}

} // namespace orvane::test::models
