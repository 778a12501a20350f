#pragma once

// The editor's GLSL programs as plain text constants. This header needs no JUCE,
// so a test can compile the programs with nothing but an OpenGL context.
//
// The sources are written in the core form: a declared fragment output and
// texture() instead of gl_FragColor and texture2D. The arithmetic is the same,
// and drivers that enforce the core profile strictly accept only this form. For
// the same drivers, integer uniforms are turned into floats explicitly where they
// meet float arithmetic.
//
// Positions are in view units: (0, 0) at the editor's bottom-left corner and
// (1, 1) at its top-right. Textures hold their image with its top row at t = 1.

namespace orvane::ShaderSources
{

struct Program
{
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Pieces of GLSL shared by several programs, joined to the sources below by
// string-literal concatenation; each source starts with the version line.
#define ORVANE_GLSL_VERSION "#version 330 core\n"

// View units to clip space.
#define ORVANE_GLSL_CLIP_SPACE                                                                  \
    "vec4 clipSpace (vec2 view)\n"                                                              \
    "{\n"                                                                                       \
    "    return vec4 (view * 2.0 - 1.0, 0.0, 1.0);\n"                                           \
    "}\n"

// Turns q counter-clockwise by a radians.
#define ORVANE_GLSL_ROTATED                                                                     \
    "vec2 rotated (vec2 q, float a)\n"                                                          \
    "{\n"                                                                                       \
    "    return vec2 (q.x * cos (a) - q.y * sin (a), q.x * sin (a) + q.y * cos (a));\n"         \
    "}\n"

// Lays the unit quad upright on an atlas cell (column from the left, row from the
// top); scale is one cell's size over the texture's size.
#define ORVANE_GLSL_ATLAS_CELL                                                                  \
    "vec2 atlasCell (vec2 q, vec2 cell, vec2 scale)\n"                                          \
    "{\n"                                                                                       \
    "    return vec2 ((q.x + cell.x) * scale.x, 1.0 - (1.0 - q.y + cell.y) * scale.y);\n"       \
    "}\n"

// Steepens every channel around 0.5, which narrows soft edges on dense displays.
#define ORVANE_GLSL_SHARPEN                                                                     \
    "vec4 sharpen (vec4 c, float amount)\n"                                                     \
    "{\n"                                                                                       \
    "    return clamp ((c - 0.5) * amount + 0.5, 0.0, 1.0);\n"                                  \
    "}\n"

// Keeps k of the colour and fills the rest with its brightness tinted by one of
// the weights; callers apply it only for k below 1. greyD is (254, 254, 243) / 256 / 3.
#define ORVANE_GLSL_GREY_OUT                                                                    \
    "const vec3 greyA = vec3 (0.4846328383, 0.4846328383, 0.463644802);\n"                      \
    "const vec3 greyB = vec3 (0.4532214506, 0.4532214506, 0.43359375);\n"                       \
    "const vec3 greyC = vec3 (0.2523088488, 0.2523088488, 0.2413820876);\n"                     \
    "const vec3 greyD = vec3 (0.3307291667, 0.3307291667, 0.31640625);\n"                       \
    "\n"                                                                                        \
    "vec3 greyOut (vec3 c, float k, vec3 weights)\n"                                            \
    "{\n"                                                                                       \
    "    return c * k + (c.r + c.g + c.b) * weights * (1.0 - k);\n"                             \
    "}\n"

//==============================================================================
// The background picture. Its band columns slide left by their chooser's
// selector (the uncovered part black), scroll sideways together during a preset
// change, and the parts of each band are greyed by that band's amount.
inline constexpr Program base {
    "base",

    ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE R"(
in vec2 aPos;

uniform vec2 texscale;
uniform vec2 size;
uniform float pos;

out vec2 uv;
out vec2 p;

void main()
{
    gl_Position = clipSpace (aPos * size + vec2 (0.0, pos));
    uv = vec2 (aPos.x * texscale.x, 1.0 - (1.0 - aPos.y) * texscale.y);

    // Position within the four band columns of the 478 x 561 picture: they run
    // from pixel 11 to 467 across and are 389 pixels high, 86 above the bottom.
    p = (aPos - vec2 (0.0230125523, 0.1532976827)) * vec2 (1.048245614, 1.442159383);
}
)",

    ORVANE_GLSL_VERSION ORVANE_GLSL_GREY_OUT R"(
in vec2 uv;
in vec2 p;

uniform sampler2D basetex;
uniform vec4 selector;
uniform float preset;
uniform vec4 grayscale;

out vec4 fragColour;

const float columnWidth = 0.2384937238;   // 114 / 478, in texture units

void main()
{
    vec2 puv = uv;
    float s = 0.0;

    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0)
    {
        s = p.x < 0.25 ? selector.x
          : p.x < 0.5  ? selector.y
          : p.x < 0.75 ? selector.z
                       : selector.w;

        puv.x += s * columnWidth;
        puv.x += (mod (4.0 * p.x - preset + 1.0, 1.0) - mod (4.0 * p.x, 1.0)) * columnWidth;
    }

    vec4 c = 1.0 - s < mod (4.0 * p.x, 1.0) ? vec4 (0.0, 0.0, 0.0, 1.0)
                                            : texture (basetex, puv);

    // Sort the pixel by hue into the band it belongs to: blue-violet Low, green
    // Low Mid, yellow High Mid, red High. A band at full colour lets the pixel
    // fall through to the later tests.
    if (c.g > 0.0 && p.x > 0.0 && p.y < 1.0)
    {
        if ((c.b * 0.8 > c.r || (p.x < 0.25 && p.y > 0.0) || (p.x < 0.25 && p.y < 0.0 && c.b * 0.9 > c.r))
             && grayscale.x < 1.0)
            c.rgb = greyOut (c.rgb, grayscale.x, greyA);
        else if (c.g * 0.8 > c.r && grayscale.y < 1.0)
            c.rgb = greyOut (c.rgb, grayscale.y, greyB);
        else if (c.r * 0.6 > c.b && c.g > c.b && grayscale.z < 1.0)
            c.rgb = greyOut (c.rgb, grayscale.z, greyC);
        else if (c.r * 0.6 > c.g && grayscale.w < 1.0)
            c.rgb = greyOut (c.rgb, grayscale.w, greyD);
    }

    fragColour = c;
}
)"
};

//==============================================================================
// A single-colour sprite whose shape is a weighted sum of an atlas cell's
// channels, turned about its centre and cut to a range of its own x.
inline constexpr Program sprite {
    "sprite",

    ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE ORVANE_GLSL_ROTATED ORVANE_GLSL_ATLAS_CELL R"(
in vec2 aPos;

uniform vec2 texscale;
uniform vec2 size;
uniform vec2 pos;
uniform vec2 offset;
uniform float rot;

out vec2 uv;
out vec2 clipuv;

void main()
{
    gl_Position = clipSpace ((rotated (aPos - 0.5, rot) + 0.5) * size + pos);
    uv = atlasCell (aPos, offset, texscale);
    clipuv = aPos;
}
)",

    ORVANE_GLSL_VERSION ORVANE_GLSL_SHARPEN R"(
in vec2 uv;
in vec2 clipuv;

uniform sampler2D tex;
uniform vec4 channels;
uniform vec2 clip;
uniform vec3 color;
uniform float dpi;

out vec4 fragColour;

void main()
{
    if (clipuv.x < clip.x || clipuv.x > clip.y)
    {
        fragColour = vec4 (0.0);
        return;
    }

    vec4 c = sharpen (texture (tex, uv) * channels, dpi);
    fragColour = vec4 (color, c.r + c.g + c.b + c.a);
}
)"
};

//==============================================================================
// The module-slot faces and the module-type chooser lists: cell id of a strip of
// faces, recoloured, slid sideways by selector, with an optional band of rows
// drawn inverted and a hover range drawn in the highlight colour.
inline constexpr Program element {
    "element",

    ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE R"(
in vec2 aPos;

uniform vec2 texscale;
uniform vec2 size;
uniform vec2 pos;
uniform float selector;
uniform vec2 highlight;
uniform int id;

out vec2 uv;
out float ht;
out float truex;

void main()
{
    // The quad narrows to (1 - a) of its width, keeping its left edge for a
    // selector of 0 or more and its right edge below 0. Above 1 it turns over and
    // reaches leftward from pos, showing the cell's start through the repeat wrap.
    float a = abs (selector);
    float m = min (selector, 0.0);

    gl_Position = clipSpace (vec2 (aPos.x * (1.0 - a) - m, aPos.y) * size + pos);
    truex = 1.0 - (1.0 - aPos.x) * (1.0 - a);
    uv = vec2 ((truex + m + float (id)) * texscale.x, 1.0 - (1.0 - aPos.y) * texscale.y);
    ht = 1.0 - (1.0 - aPos.y) * highlight.y + highlight.x;
}
)",

    ORVANE_GLSL_VERSION ORVANE_GLSL_SHARPEN ORVANE_GLSL_GREY_OUT R"(
in vec2 uv;
in float ht;
in float truex;

uniform sampler2D tex;
uniform vec3 bg;
uniform vec3 tx;
uniform vec3 kn;
uniform vec3 htclr;
uniform float hover;
uniform float grayscale;
uniform float dpi;

out vec4 fragColour;

void main()
{
    vec4 c = texture (tex, uv);

    // Far below -100 the picture's channels are used as drawn. Otherwise the rows
    // where ht lies in 0..1 show red as lettering, the others red as background.
    if (ht > -100.0)
    {
        if (ht < 0.0 || ht > 1.0)
        {
            c.g = 0.0;
        }
        else
        {
            c.g = c.r;
            c.r = 0.0;
        }

        c.b = 0.0;
    }

    if (truex < hover)
    {
        c.a = c.g;
        c.g = 0.0;
    }
    else
    {
        c.a = 0.0;
    }

    c = sharpen (c, dpi);

    vec3 rgb = bg * c.r + tx * c.g + kn * c.b + htclr * c.a;

    if (grayscale < 1.0)
        rgb = greyOut (rgb, grayscale, greyD);

    fragColour = vec4 (rgb, 1.0);
}
)"
};

//==============================================================================
// A decorative sprite on a module slot: sprite id of a sheet numbered column by
// column, cut to the slot's width, optionally shown only over the knob area
// (blue) of face moduleid. selector moves the sprite with the sliding face while
// the cut stays on the slot.
inline constexpr Program module {
    "module",

    ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE ORVANE_GLSL_ROTATED R"(
in vec2 aPos;

uniform vec2 size;
uniform vec2 pos;
uniform vec2 texscale;
uniform float selector;
uniform vec2 modulepos;
uniform vec2 modulesize;
uniform vec2 moduletexscale;
uniform int moduleid;
uniform int id;
uniform float rot;

out vec2 uv;
out vec2 moduleclip;
out vec2 moduleuv;

void main()
{
    vec2 P = (rotated (aPos - 0.5, rot) + 0.5) * size + pos;
    moduleclip = (P - modulepos) * modulesize;

    // Only read for a moduleid of 0 or more; set always so it is never undefined.
    moduleuv = vec2 ((moduleclip.x + float (moduleid)) * moduletexscale.x, 1.0 - (1.0 - moduleclip.y) * moduletexscale.y);

    // 1.1875 is the slot width over the sprite size (114 / 96 pixels).
    float slide = selector * 1.1875 * size.x;
    moduleclip.x -= slide * modulesize.x;
    gl_Position = clipSpace (P - vec2 (slide, 0.0));

    // Sprites are numbered column by column, six to a column.
    uv = vec2 ((aPos.x + floor (float (id) / 6.0)) * texscale.x, 1.0 - (1.0 - aPos.y + mod (float (id), 6.0)) * texscale.y);
}
)",

    ORVANE_GLSL_VERSION ORVANE_GLSL_SHARPEN ORVANE_GLSL_GREY_OUT R"(
in vec2 uv;
in vec2 moduleclip;
in vec2 moduleuv;

uniform sampler2D tex;
uniform sampler2D moduletex;
uniform vec3 bg;
uniform vec3 tx;
uniform vec3 kn;
uniform int moduleid;
uniform float grayscale;
uniform float dpi;

out vec4 fragColour;

void main()
{
    vec4 colour;

    if (moduleclip.x < 0.0 || moduleclip.x > 1.0)
    {
        colour = vec4 (0.0);
    }
    else
    {
        vec4 c = sharpen (texture (tex, uv), dpi);
        colour = vec4 (bg * c.r + tx * c.g + kn * c.b, c.a);

        if (moduleid >= 0)
            colour *= texture (moduletex, moduleuv).b;
    }

    if (grayscale < 1.0)
        colour.rgb = greyOut (colour.rgb, grayscale, greyD);

    fragColour = colour;
}
)"
};

//==============================================================================
// A plain quad in view units with its own unit-square coordinate, shared by the
// pad and the crossover bar. Fed single points, uv is the point itself.
inline constexpr const char* plainQuadVertex = ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE R"(
in vec2 aPos;

uniform vec2 size;
uniform vec2 pos;

out vec2 uv;

void main()
{
    gl_Position = clipSpace (aPos * size + pos);
    uv = aPos;
}
)";

//==============================================================================
// The eyelid over an eye: a disc inscribed in the quad that a lid of colour col
// closes from the top as open runs from 0 to 1, with a faint shadow outside it.
inline constexpr Program pad {
    "pad",

    plainQuadVertex,

    ORVANE_GLSL_VERSION R"(
in vec2 uv;

uniform float open;
uniform vec2 clip;
uniform vec3 col;

out vec4 fragColour;

const float w = 0.2;

void main()
{
    if (uv.x < clip.x || uv.x > clip.y)
    {
        fragColour = vec4 (0.0);
        return;
    }

    vec2 s = uv * 2.0 - 1.0;
    float d = (1.0 - length (s)) * 13.0;   // 0 on the rim, 13 at the centre

    if (d < 0.0)
    {
        fragColour = vec4 (0.0, 0.0, 0.0, max (1.0 + d - w, 0.0) * 0.1);
        return;
    }

    // A slight gradient with a fine grain.
    float shade = sqrt (d) + (uv.y - 0.5) * 3.0 + sin (uv.x * 7.0 + uv.y + 2.0) * 0.5
                + cos (cos (uv.x * 3983.0) * 7.0 + sin (uv.y * 3241.0) * 9.0 + 2.0 + sin (uv.x * 3481.0 + uv.y * 2389.0) * 3.0) * 0.7;
    vec3 coll = col * (1.0 - (1.0 - shade) * 0.05);

    if (open <= 0.5 && uv.y <= 0.5)
    {
        fragColour = vec4 (0.0);
    }
    else if ((open > 0.5 && uv.y > 0.5) || open >= 1.0)
    {
        fragColour = vec4 (coll * max (min (d - w * 0.5, 1.0), 0.3), 1.0);
    }
    else
    {
        // Signed distance to the lid's edge, an ellipse of vertical semi-axis
        // |2 open - 1|, negative inside. At open = 0.5 that axis is 0: the floor
        // keeps the division finite and gives the limit, a lid ending on the centre line.
        vec2 k = vec2 (1.0, 1.0 / max (abs (open * 2.0 - 1.0), 1e-6));
        float f = length (s * k);
        float nd = ((f - 1.0) * f / length (s * k * k)) * 17.0;

        if (open <= 0.5)
            fragColour = nd < 0.0 ? vec4 (0.0, 0.0, 0.0, max (nd + 1.0, 0.0))
                                  : vec4 (coll * max (min (nd - w, 1.0) * min (d - w * 0.5, 1.0), 0.3), 1.0);
        else
            fragColour = nd > 0.0 ? vec4 (0.0, 0.0, 0.0, max (1.0 - nd + w, 0.0))
                                  : vec4 (coll * max (min (-nd, 1.0), 0.3), 1.0);
    }
}
)"
};

//==============================================================================
// The maker's logo: the red channel marks the figure, drawn light grey, whose
// opacity is the green channel read offset cells further right, so moving offset
// sweeps the green pattern across it.
inline constexpr Program greyText {
    "greyText",

    ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE ORVANE_GLSL_ATLAS_CELL R"(
in vec2 aPos;

uniform vec2 texscale;
uniform vec2 id;
uniform vec2 size;
uniform float pos;

out vec2 uv;

void main()
{
    gl_Position = clipSpace (aPos * size + vec2 (0.0, pos));
    uv = atlasCell (aPos, id, texscale);
}
)",

    ORVANE_GLSL_VERSION R"(
in vec2 uv;

uniform sampler2D tex;
uniform float offset;
uniform vec2 texscale;

out vec4 fragColour;

void main()
{
    vec4 c = texture (tex, uv);

    if (c.r > 0.5)
        fragColour = vec4 (0.7421875, 0.7421875, 0.7421875, texture (tex, uv + vec2 (offset * texscale.x, 0.0)).g);
    else
        fragColour = vec4 (0.0);
}
)"
};

//==============================================================================
// The four band colours side by side, split at the three crossovers by a dark
// line. Fed the spectrum's points, it colours each by its band; points outside
// the unit square draw nothing.
inline constexpr Program crossoverBar {
    "crossoverBar",

    plainQuadVertex,

    ORVANE_GLSL_VERSION R"(
in vec2 uv;

uniform vec3 low;
uniform vec3 lowmid;
uniform vec3 highmid;
uniform vec3 high;
uniform vec3 cutoff;

out vec4 fragColour;

void main()
{
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
    {
        fragColour = vec4 (0.0);
        return;
    }

    vec3 c = uv.x < cutoff.x ? low
           : uv.x < cutoff.y ? lowmid
           : uv.x < cutoff.z ? highmid
                             : high;

    // Fades to black within 1/250 of the bar's width on either side of a crossover.
    float gap = min (min (abs (uv.x - cutoff.x), abs (uv.x - cutoff.y)), abs (uv.x - cutoff.z));
    fragColour = vec4 (c * min (gap * 250.0, 1.0), 1.0);
}
)"
};

//==============================================================================
// A two-colour button: the alpha channel is its shape in clr, and the channel
// that btn selects marks the part drawn in hlt. One atlas cell carries the marks
// of three buttons, one per channel.
inline constexpr Program button {
    "button",

    ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE ORVANE_GLSL_ATLAS_CELL R"(
in vec2 aPos;

uniform vec2 texscale;
uniform vec2 size;
uniform vec2 pos;
uniform vec2 offset;

out vec2 uv;

void main()
{
    gl_Position = clipSpace (aPos * size + pos);
    uv = atlasCell (aPos, offset, texscale);
}
)",

    ORVANE_GLSL_VERSION ORVANE_GLSL_SHARPEN R"(
in vec2 uv;

uniform vec3 clr;
uniform vec3 hlt;
uniform vec3 btn;
uniform sampler2D tex;
uniform float dpi;

out vec4 fragColour;

void main()
{
    vec4 c = sharpen (texture (tex, uv), dpi);
    float l = c.r * btn.r + c.g * btn.g + c.b * btn.b;
    fragColour = vec4 (clr * (1.0 - l) + hlt * l, c.a);
}
)"
};

//==============================================================================
// The notice strip along the bottom edge: the strip repeats across the view's
// full width and scrolls left by one strip length as pos runs from 0 to 1. free
// picks the notice in the red channel (1) or the one in the green channel (0).
inline constexpr Program scroller {
    "scroller",

    ORVANE_GLSL_VERSION ORVANE_GLSL_CLIP_SPACE R"(
in vec2 aPos;

uniform vec2 texscale;
uniform vec2 size;

out vec2 uv;

void main()
{
    gl_Position = clipSpace (vec2 (aPos.x, aPos.y * size.y));
    uv = vec2 (aPos.x * size.x, 1.0 - (1.0 - aPos.y) * texscale.y);
}
)",

    ORVANE_GLSL_VERSION ORVANE_GLSL_SHARPEN R"(
in vec2 uv;

uniform sampler2D tex;
uniform vec2 texscale;
uniform float pos;
uniform float free;
uniform float dpi;

out vec4 fragColour;

void main()
{
    vec4 t = texture (tex, vec2 (mod (uv.x + pos, 1.0) * texscale.x, uv.y));
    vec2 c = sharpen (t, dpi).rg;
    float v = c.r * free + c.g * (1.0 - free);
    fragColour = vec4 (v, v, v, 1.0);
}
)"
};

#undef ORVANE_GLSL_GREY_OUT
#undef ORVANE_GLSL_SHARPEN
#undef ORVANE_GLSL_ATLAS_CELL
#undef ORVANE_GLSL_ROTATED
#undef ORVANE_GLSL_CLIP_SPACE
#undef ORVANE_GLSL_VERSION

} // namespace orvane::ShaderSources
