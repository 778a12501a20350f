// The editor's nine GLSL programs on Mesa through surfaceless EGL: no window, no
// display server, no JUCE. Each program is compiled and checked for the attribute
// and uniforms the renderer sets by name, then drawn into a small float target
// with synthetic textures and compared, pixel by pixel, with its formulas worked
// out on the CPU.

#include "EglContext.h"
#include "ShaderHarness.h"
#include "ShaderModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace orvane::test
{
namespace
{

namespace sources = ShaderSources;

// One context for the whole test program, made on first use and kept until exit; every GL object
// the tests create lives in it.
EglContext& context()
{
    static EglContext shared;
    return shared;
}

class ShaderProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no GL call runs without a current
        // context.
        ASSERT_TRUE (context().isCurrent()) << "Cannot test the shaders without an OpenGL context: " << context().getError();
    }
};

//==============================================================================
struct UniformType
{
    const char* name;
    GLenum type;
};

// The uniforms one program must declare, each with its GL type.
struct ProgramInterface
{
    const sources::Program& program;
    std::vector<UniformType> uniforms;
};

// Every uniform the renderer sets, with the type its value goes in as. One the
// compiler drops, misspells or declares with another type would silently keep
// its old value in the editor.
const std::vector<ProgramInterface>& programInterfaces()
{
    constexpr auto vec2 = (GLenum) GL_FLOAT_VEC2, vec3 = (GLenum) GL_FLOAT_VEC3, vec4 = (GLenum) GL_FLOAT_VEC4;
    constexpr auto number = (GLenum) GL_FLOAT, integer = (GLenum) GL_INT, sampler = (GLenum) GL_SAMPLER_2D;

    static const std::vector<ProgramInterface> table {
        { sources::base, { { "texscale", vec2 }, { "size", vec2 }, { "pos", number }, { "basetex", sampler },
                           { "selector", vec4 }, { "preset", number }, { "grayscale", vec4 } } },
        { sources::sprite, { { "texscale", vec2 }, { "size", vec2 }, { "pos", vec2 }, { "offset", vec2 }, { "rot", number },
                             { "tex", sampler }, { "channels", vec4 }, { "clip", vec2 }, { "color", vec3 }, { "dpi", number } } },
        { sources::element, { { "texscale", vec2 }, { "size", vec2 }, { "pos", vec2 }, { "selector", number },
                              { "highlight", vec2 }, { "id", integer }, { "tex", sampler }, { "bg", vec3 }, { "tx", vec3 },
                              { "kn", vec3 }, { "htclr", vec3 }, { "hover", number }, { "grayscale", number }, { "dpi", number } } },
        { sources::module, { { "size", vec2 }, { "pos", vec2 }, { "texscale", vec2 }, { "selector", number },
                             { "modulepos", vec2 }, { "modulesize", vec2 }, { "moduletexscale", vec2 }, { "moduleid", integer },
                             { "id", integer }, { "rot", number }, { "tex", sampler }, { "moduletex", sampler }, { "bg", vec3 },
                             { "tx", vec3 }, { "kn", vec3 }, { "grayscale", number }, { "dpi", number } } },
        { sources::pad, { { "size", vec2 }, { "pos", vec2 }, { "open", number }, { "clip", vec2 }, { "col", vec3 } } },
        { sources::greyText, { { "texscale", vec2 }, { "id", vec2 }, { "size", vec2 }, { "pos", number }, { "tex", sampler },
                               { "offset", number } } },
        { sources::crossoverBar, { { "size", vec2 }, { "pos", vec2 }, { "low", vec3 }, { "lowmid", vec3 }, { "highmid", vec3 },
                                   { "high", vec3 }, { "cutoff", vec3 } } },
        { sources::button, { { "texscale", vec2 }, { "size", vec2 }, { "pos", vec2 }, { "offset", vec2 }, { "clr", vec3 },
                             { "hlt", vec3 }, { "btn", vec3 }, { "tex", sampler }, { "dpi", number } } },
        { sources::scroller, { { "texscale", vec2 }, { "size", vec2 }, { "tex", sampler }, { "pos", number }, { "free", number },
                               { "dpi", number } } },
    };

    return table;
}

TEST_F (ShaderProgramTest, EveryProgramLinksCleanlyWithItsAttributeAndUniforms)
{
    for (const auto& row : programInterfaces())
    {
        SCOPED_TRACE (row.program.name);

        // rfind from position 0 can only match at 0, so the result is 0 only when the source
        // starts with the line.
        for (const auto* source : { row.program.vertex, row.program.fragment })
            EXPECT_EQ (std::string (source).rfind ("#version 330 core\n", 0), 0u) << "the version line must come first";

        const GlProgram program (row.program);
        EXPECT_TRUE (program.linked);
        // An empty log also fails on warnings, not only on errors.
        EXPECT_EQ (program.log, "");

        // ASSERT leaves the whole test, so the programs after a failing one are not checked.
        ASSERT_EQ (program.attributes.size(), 1u);
        ASSERT_EQ (program.attributes.count ("aPos"), 1u);
        EXPECT_EQ (program.attributes.at ("aPos").type, (GLenum) GL_FLOAT_VEC2);

        for (const auto& [name, type] : row.uniforms)
        {
            const auto found = program.uniforms.find (name);

            if (found == program.uniforms.end())
                ADD_FAILURE() << "uniform " << name << " is not active";
            else
                EXPECT_EQ (found->second.type, type) << "uniform " << name;
        }

        // With every listed name found, equal sizes mean no active uniform outside the table.
        EXPECT_EQ (program.uniforms.size(), row.uniforms.size()) << "a uniform the renderer never sets";
    }
}

TEST (ShaderSourceTest, PadAndCrossoverBarShareTheirVertexSource)
{
    // Compares the two texts, not their pointers.
    EXPECT_STREQ (sources::pad.vertex, sources::crossoverBar.vertex);
}

//==============================================================================
// Synthetic textures: every texel different, so a wrong cell, a flipped row or
// a shifted column shows.
enum class Alpha
{
    opaque,          // an RGB image: alpha 255
    premultiplied    // an RGBA image as the framework decodes it: colour times alpha
};

// Mixes position, channel and seed into one byte; the same inputs always give the same byte, so
// every run draws the same pictures.
std::uint8_t noise (int x, int y, int channel, std::uint32_t seed)
{
    auto h = (std::uint32_t) x * 73856093u ^ (std::uint32_t) y * 19349663u ^ (std::uint32_t) channel * 83492791u ^ seed * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps the low 8 bits of the hash.
    return (std::uint8_t) h;
}

Picture noisePicture (int width, int height, std::uint32_t seed, Alpha alpha)
{
    Picture picture { width, height, {} };

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Alpha is hashed as channel 3.
            const auto a = alpha == Alpha::opaque ? 255 : noise (x, y, 3, seed);

            for (int channel = 0; channel < 3; ++channel)
                picture.bytes.push_back ((std::uint8_t) (noise (x, y, channel, seed) * a / 255));

            picture.bytes.push_back ((std::uint8_t) a);
        }
    }

    return picture;
}

//==============================================================================
constexpr auto any = std::numeric_limits<double>::quiet_NaN();
constexpr Colour transparent { 0, 0, 0, 0 };
constexpr Colour opaqueBlack { 0, 0, 0, 1 };
// Any colour with alpha 1; only alpha is checked.
constexpr Colour opaque { any, any, any, 1 };
// The target holds floats, so nothing is rounded to 8 bits: a quarter of an
// 8-bit step still tells apart every constant the programs use.
constexpr auto tolerance = 0.25 / 255;
// pi / 2 in double precision.
constexpr auto quarterTurn = 1.5707963267948966;

/** Channel by channel within the tolerance; an expected NaN matches anything. */
bool matches (Colour actual, Colour expected)
{
    // A NaN in the image never matches a number, since any comparison with NaN is false; it
    // matches only an expected NaN.
    const auto near = [] (double a, double e) { return std::isnan (e) || std::abs (a - e) <= tolerance; };
    return near (actual.r, expected.r) && near (actual.g, expected.g) && near (actual.b, expected.b) && near (actual.a, expected.a);
}

std::string describe (Colour c)
{
    return "(" + std::to_string (c.r) + ", " + std::to_string (c.g) + ", " + std::to_string (c.b) + ", " + std::to_string (c.a) + ")";
}

// View units span the target 0..1 with y up, in Image's bottom-row-first order: pixel (0, 0)
// centres at (1/128, 1/128).
Vec2 pixelCentre (int x, int y)
{
    return { (x + 0.5) / RenderTarget::size, (y + 0.5) / RenderTarget::size };
}

/** A literal expectation at the pixel under a point of the view. */
struct Probe
{
    Vec2 view;
    Colour expected;
};

// One draw: its name for the failure trace, the uniforms it changes from the table's defaults, and
// optional literal probes.
struct Row
{
    const char* what;
    Uniforms changes;
    std::vector<Probe> probes = {};
};

// A program with its CPU model, its textures and default uniforms, and the rows checkTable draws
// one after another.
struct MathTable
{
    const sources::Program& program;
    models::Model model;
    std::vector<Picture> textures;   // texture i on unit i
    Uniforms defaults;
    std::vector<Row> rows;
};

/** Every pixel against the model at its centre. Where the centre lies on an edge
    of the model (a texel border, a test in the formula), the GPU's rounding may
    put it on either side, so a match just beside the centre counts too.
*/
void expectModel (const Image& image, const MathTable& table, const Uniforms& uniforms)
{
    // Where the model gives nothing, the quad misses the point and the cleared background is
    // expected.
    const auto expectedAt = [&] (Vec2 view)
    {
        return table.model (view, uniforms, table.textures).value_or (RenderTarget::background);
    };

    // A hundredth of a pixel, far below the pixel pitch, so only a point lying on an edge can
    // change side.
    const auto nudge = 0.01 / RenderTarget::size;
    const Vec2 nudges[] { { 0, 0 }, { nudge, 0 }, { -nudge, 0 }, { 0, nudge }, { 0, -nudge },
                          { nudge, nudge }, { -nudge, -nudge }, { nudge, -nudge }, { -nudge, nudge } };
    int mismatches = 0;

    for (int y = 0; y < image.size; ++y)
    {
        for (int x = 0; x < image.size; ++x)
        {
            const auto actual = image.at (x, y);
            const auto centre = pixelCentre (x, y);
            // The centre first, then the eight points around it; a match at any one of them passes
            // the pixel.
            const auto matched = std::any_of (std::begin (nudges), std::end (nudges),
                                              [&] (Vec2 n) { return matches (actual, expectedAt (centre + n)); });

            // Every mismatch is counted, but only the first five are reported, each with the
            // expectation at the pixel's centre.
            if (! matched && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << describe (actual)
                              << ", expected " << describe (expectedAt (centre));
        }
    }

    EXPECT_EQ (mismatches, 0) << "pixels that differ from the formulas";
}

void expectFinite (const Image& image)
{
    const auto finite = [] (Colour c) { return std::isfinite (c.r) && std::isfinite (c.g) && std::isfinite (c.b) && std::isfinite (c.a); };
    // Checked on its own because an expected any (NaN) channel would let a NaN pixel pass
    // matches().
    EXPECT_TRUE (std::all_of (image.pixels.begin(), image.pixels.end(), finite)) << "NaN or infinity in the output";
}

// Links the program, uploads the table's textures once and draws every row with them on one
// target; a failed link ends the test with its log.
void checkTable (const MathTable& table)
{
    const GlProgram program (table.program);
    ASSERT_TRUE (program.linked) << program.log;

    // textures owns the GlTexture objects so they outlive every draw; units holds the pointers
    // draw binds, picture i on unit i.
    std::vector<std::unique_ptr<GlTexture>> textures;
    std::vector<const GlTexture*> units;

    for (const auto& picture : table.textures)
        units.push_back (textures.emplace_back (std::make_unique<GlTexture> (picture)).get());

    // One target for all rows; each draw clears it first, so a row never sees the last row's
    // pixels.
    RenderTarget target;

    for (const auto& row : table.rows)
    {
        SCOPED_TRACE (row.what);

        // Every row starts again from the defaults, so one row's changes do not carry into the
        // next.
        auto uniforms = table.defaults;

        for (const auto& [name, value] : row.changes)
            uniforms[name] = value;

        const auto image = target.drawQuad (program, uniforms, units);
        expectFinite (image);
        expectModel (image, table, uniforms);

        for (const auto& probe : row.probes)
        {
            // Truncating picks the pixel holding the point: view x 0.36 × 64 = 23.04 gives pixel
            // 23.
            const auto x = (int) (probe.view.x * RenderTarget::size), y = (int) (probe.view.y * RenderTarget::size);
            EXPECT_TRUE (matches (image.at (x, y), probe.expected))
                << "pixel (" << x << ", " << y << ") is " << describe (image.at (x, y)) << ", expected " << describe (probe.expected);
        }
    }
}

//==============================================================================
/** Moves every texel off the background's hue tests (blue 0.8 or 0.9 against red,
    green 0.8 against red, red 0.6 against blue or green, green against blue):
    exactly on one, float rounding may decide either way.
*/
void avoidHueTies (Picture& picture)
{
    const auto onTie = [] (int r, int g, int b)
    {
        // In integers: 4b = 5r is 0.8 b = r, 9b = 10r is 0.9 b = r, 4g = 5r is 0.8 g = r, 3r = 5b
        // is 0.6 r = b, 3r = 5g is 0.6 r = g.
        return 4 * b == 5 * r || 9 * b == 10 * r || 4 * g == 5 * r || 3 * r == 5 * b || g == b || 3 * r == 5 * g;
    };

    for (size_t i = 0; i < picture.bytes.size(); i += 4)
    {
        auto* texel = &picture.bytes[i];

        // Raises red, green and blue in turn by one step until no test ties.
        for (int channel = 0; onTie (texel[0], texel[1], texel[2]); channel = (channel + 1) % 3)
            ++texel[channel];
    }
}

TEST_F (ShaderProgramTest, BaseSlidesScrollsAndGreysTheBandColumns)
{
    // As wide as the real picture, so that a slide by a slightly wrong column
    // width lands on other texels.
    auto banner = noisePicture (478, 64, 1, Alpha::opaque);
    avoidHueTies (banner);

    // Right of the band columns (pixels 468 on, p.x > 1) the picture is in the
    // High band's red, and greyed all the same.
    const std::uint8_t red[] { 204, 51, 77, 255 };

    // Rows are top first; each row gets columns 468 to 477.
    for (int row = 0; row < banner.height; ++row)
        for (int column = 468; column < banner.width; ++column)
            std::copy_n (red, 4, banner.bytes.begin() + (row * banner.width + column) * 4);

    // size (1, 0.875) at pos 0.0625 spans view y 0.0625 to 0.9375. Both probes of the second row
    // land in column 1, the green band's: at (0.36, 0.5), p.x ≈ 0.353 and f = mod (4 × 0.353, 1) ≈
    // 0.41, above 1 - s = 0, so black.
    checkTable ({ sources::base, models::base, { banner },
                  { { "texscale", { 1, 1 } }, { "size", { 1, 0.875 } }, { "pos", { 0.0625 } }, { "basetex", { 0 } },
                    { "selector", { 0, 0, 0, 0 } }, { "preset", { 0 } }, { "grayscale", { 1, 1, 1, 1 } } },
                  {
                      { "selector 0 and preset 0 show the picture unchanged", {} },
                      { "a selector of 1 blacks out its band's column",
                        { { "selector", { 0, 1, 0, 0 } } },
                        { { { 0.36, 0.5 }, opaqueBlack }, { { 0.45, 0.3 }, opaqueBlack } } },
                      { "partial selectors slide their columns left over black", { { "selector", { 0.25, 0, 0.5, 0.9 } } } },
                      { "preset 0.5 shifts every column by half its width, wrapped", { { "preset", { 0.5 } } } },
                      { "preset and selector together", { { "preset", { 0.3 } }, { "selector", { 0, 0, 0.4, 0 } } } },
                      { "each band greyed by its own amount and weights", { { "grayscale", { 0.3, 0.5, 0.7, 0.2 } } } },
                      { "every band fully grey", { { "grayscale", { 0, 0, 0, 0 } } } },
                  } });
}

TEST_F (ShaderProgramTest, SpriteClipsSharpensAndTurns)
{
    // texscale (0.25, 1/3) cuts the 32 × 24 picture into 4 × 3 cells of 8 × 8 texels; offset (1,
    // 2) is column 1 of the bottom row. The quad spans 0.125 to 0.875 both ways. In the turned
    // row, view (0.5, 0.25) has sprite x (0.25 - 0.125) / 0.75 ≈ 0.17, inside clip (0, 0.5).
    checkTable ({ sources::sprite, models::sprite, { noisePicture (32, 24, 2, Alpha::premultiplied) },
                  { { "texscale", { 0.25, 1.0 / 3 } }, { "size", { 0.75, 0.75 } }, { "pos", { 0.125, 0.125 } }, { "offset", { 1, 2 } },
                    { "rot", { 0 } }, { "tex", { 0 } }, { "channels", { 0, 0, 0, 1 } }, { "clip", { 0, 1 } },
                    { "color", { 0.2, 0.6, 0.9 } }, { "dpi", { 1 } } },
                  {
                      { "clip (0, 1) shows the whole sprite; dpi 1 sums the weighted channels", {} },
                      { "clip.x above clip.y hides it", { { "clip", { 0.6, 0.4 } } }, { { { 0.5, 0.5 }, transparent } } },
                      { "clip cuts the sprite's own x", { { "clip", { 0.3, 0.8 } }, { "channels", { 1, 0, 0, 0 } } } },
                      { "dpi 1.5 steepens every channel", { { "dpi", { 1.5 } }, { "channels", { 0.5, 1, 0, 1 } } } },
                      { "dpi 0.75 adds 0.125 for every channel of weight 0", { { "dpi", { 0.75 } }, { "channels", { 0, 1, 0, 0 } } } },
                      // Turned a quarter counter-clockwise, the sprite's own x runs
                      // upward, so cutting it at half its x leaves the lower half.
                      { "rot pi/2 turns a square sprite counter-clockwise",
                        { { "rot", { quarterTurn } }, { "offset", { 2, 0 } }, { "channels", { 1, 1, 1, 1 } }, { "clip", { 0, 0.5 } } },
                        { { { 0.5, 0.75 }, transparent }, { { 0.5, 0.25 }, { 0.2, 0.6, 0.9, any } } } },
                  } });
}

// The colours both element tests draw with.
const Uniforms elementColours { { "tex", { 0 } }, { "bg", { 0.9, 0.1, 0.2 } }, { "tx", { 0.1, 0.8, 0.3 } },
                                { "kn", { 0.2, 0.3, 0.9 } }, { "htclr", { 1, 1, 0 } } };

Uniforms withColours (Uniforms uniforms, const Uniforms& colours)
{
    // map::insert skips keys already present, so a value in the first map wins over the one in
    // colours.
    uniforms.insert (colours.begin(), colours.end());
    return uniforms;
}

TEST_F (ShaderProgramTest, ElementDrawsSlotFaces)
{
    // texscale 1/3 cuts the 18 texels across into three 6-texel cells, and id 1 is the middle one.
    // highlight (-1000, 0) gives ht = -999, below the -100 that switches the highlight on.
    checkTable ({ sources::element, models::element, { noisePicture (18, 8, 3, Alpha::opaque) },
                  withColours ({ { "texscale", { 1.0 / 3, 1 } }, { "size", { 0.75, 0.5 } }, { "pos", { 0.125, 0.25 } },
                                 { "selector", { 0 } }, { "highlight", { -1000, 0 } }, { "id", { 1 } }, { "hover", { 0 } },
                                 { "grayscale", { 1 } }, { "dpi", { 1 } } },
                               elementColours),
                  {
                      { "highlight (-1000, 0) keeps the channels as drawn; hover 0 never uses htclr", {} },
                      { "hover draws the green left of it in htclr", { { "hover", { 0.4 } } } },
                      { "selector 0.5 shows the cell's right half, keeping the left edge", { { "selector", { 0.5 } } } },
                      { "selector -0.5 shows the cell's left half, keeping the right edge", { { "selector", { -0.5 } } } },
                      { "selector 1 narrows the quad to nothing",
                        { { "selector", { 1 } } },
                        { { { 0.2, 0.5 }, RenderTarget::background }, { { 0.8, 0.5 }, RenderTarget::background } } },
                      { "greyed, with sharpened channels", { { "id", { 2 } }, { "grayscale", { 0.3 } }, { "dpi", { 1.5 } } } },
                  } });
}

// texscale (1, 0.5) makes the 8-texel width a single cell. highlight (0.8, 2) gives ht = 2 q.y -
// 0.2, so the inverted rows are q.y from 0.1 to 0.6.
TEST_F (ShaderProgramTest, ElementDrawsChooserLists)
{
    // A texture one cell wide, as the chooser list is: the slide beyond 1 wraps.
    checkTable ({ sources::element, models::element, { noisePicture (8, 16, 4, Alpha::opaque) },
                  withColours ({ { "texscale", { 1, 0.5 } }, { "size", { 0.6, 0.8 } }, { "pos", { 0.3, 0.1 } },
                                 { "selector", { 0 } }, { "highlight", { 0.8, 2 } }, { "id", { 0 } }, { "hover", { 0.5 } },
                                 { "grayscale", { 1 } }, { "dpi", { 1 } } },
                               elementColours),
                  {
                      { "the rows where ht lies in 0..1 show inverted, blue dropped", {} },
                      { "selector 1.5 reaches leftward from pos, the cell's start leading", { { "selector", { 1.5 } } } },
                      { "selector 0.25 with dpi below 1", { { "selector", { 0.25 } }, { "dpi", { 0.75 } } } },
                  } });
}

TEST_F (ShaderProgramTest, ModuleSpritesStayOnTheirSlot)
{
    // The sprite texture holds 3 × 6 cells of 4 × 4 texels, and id 8 reads column 1, row 2; the
    // mask holds three 6-texel faces. modulesize (2.5, 1 / 0.6) from modulepos (0.3, 0.2) makes
    // the slot 0.3 to 0.7 across and 0.2 to 0.8 up. With pos 0.55 the sprite runs to 0.85, so
    // (0.8, 0.5) lies past the slot. With selector 0.3 the slid sprite covers view x 0.243 to
    // 0.543, but the cut still starts at 0.3, so 0.27 is transparent.
    checkTable ({ sources::module, models::module,
                  { noisePicture (12, 24, 5, Alpha::premultiplied), noisePicture (18, 4, 6, Alpha::opaque) },
                  { { "size", { 0.3, 0.3 } }, { "pos", { 0.35, 0.35 } }, { "texscale", { 1.0 / 3, 1.0 / 6 } }, { "selector", { 0 } },
                    { "modulepos", { 0.3, 0.2 } }, { "modulesize", { 2.5, 1 / 0.6 } }, { "moduletexscale", { 1.0 / 3, 1 } },
                    { "moduleid", { -1 } }, { "id", { 8 } }, { "rot", { 0 } }, { "tex", { 0 } }, { "moduletex", { 1 } },
                    { "bg", { 0.9, 0.1, 0.2 } }, { "tx", { 0.1, 0.8, 0.3 } }, { "kn", { 0.2, 0.3, 0.9 } }, { "grayscale", { 1 } },
                    { "dpi", { 1 } } },
                  {
                      { "moduleid -1 draws the sprite without the face mask", {} },
                      { "moduleid 1 shows it only over that face's knob area", { { "moduleid", { 1 } } } },
                      { "the part beyond the slot's right side is transparent",
                        { { "pos", { 0.55, 0.35 } }, { "moduleid", { 2 } } },
                        { { { 0.8, 0.5 }, transparent } } },
                      { "selector slides the sprite left while the cut stays on the slot",
                        { { "selector", { 0.3 } }, { "moduleid", { 0 } }, { "id", { 13 } } },
                        { { { 0.27, 0.5 }, transparent } } },
                      { "turned, greyed and sharpened", { { "rot", { 0.6 } }, { "grayscale", { 0.4 } }, { "dpi", { 1.5 } }, { "moduleid", { 1 } } } },
                  } });
}

// In the quad's own units, view y 0.3 is 0.233 and 0.6 is 0.633. At open 0 the first lies in the
// uncovered lower half, and the second deep inside the open ellipse, where the shadow alpha nd + 1
// is below 0: both transparent.
TEST_F (ShaderProgramTest, PadLidClosesFromTheTop)
{
    // The disc's centre is at (0.5, 0.5) with radius 0.375.
    checkTable ({ sources::pad, models::pad, {},
                  { { "size", { 0.75, 0.75 } }, { "pos", { 0.125, 0.125 } }, { "open", { 0 } }, { "clip", { 0, 1 } },
                    { "col", { 0.6, 0.45, 0.3 } } },
                  {
                      { "open 0: only the ring inside the upper rim",
                        { { "open", { 0 } } },
                        { { { 0.5, 0.3 }, transparent }, { { 0.5, 0.6 }, transparent } } },
                      { "open 0.25: an uncovered ellipse of semi-axis 0.5 in the upper half",
                        { { "open", { 0.25 } } },
                        { { { 0.5, 0.57 }, transparent }, { { 0.5, 0.3 }, transparent } } },
                      { "open 0.5: the upper half covered, finite",
                        { { "open", { 0.5 } } },
                        { { { 0.5, 0.3 }, transparent }, { { 0.5, 0.75 }, opaque } } },
                      { "open 0.75: the lower half covered down to an ellipse of semi-axis 0.5",
                        { { "open", { 0.75 } } },
                        { { { 0.5, 0.7 }, opaque }, { { 0.5, 0.45 }, opaque }, { { 0.5, 0.2 }, transparent } } },
                      { "open 1: the whole disc",
                        { { "open", { 1 } } },
                        { { { 0.5, 0.3 }, opaque }, { { 0.5, 0.7 }, opaque } } },
                      { "clip cuts the lid in x",
                        { { "open", { 1 } }, { "clip", { 0.2, 0.7 } } },
                        { { { 0.8, 0.5 }, transparent }, { { 0.5, 0.5 }, opaque } } },
                  } });
}

TEST_F (ShaderProgramTest, GreyTextSweepsItsOpacity)
{
    // texscale (0.25, 0.5) makes 4 × 2 cells of 8 × 8 texels, and id (1, 1) is column 1 of the
    // bottom row. With id (3, 0) and offset 1, the opacity is read at s from 1 to 1.25, which the
    // repeat wrap brings back to column 0.
    checkTable ({ sources::greyText, models::greyText, { noisePicture (32, 16, 7, Alpha::opaque) },
                  { { "texscale", { 0.25, 0.5 } }, { "id", { 1, 1 } }, { "size", { 0.75, 0.75 } }, { "pos", { 0.125 } },
                    { "tex", { 0 } }, { "offset", { 0 } } },
                  {
                      { "offset 0 takes the opacity from the figure's own cell", {} },
                      { "offset 1 takes it from the next cell", { { "offset", { 1 } } } },
                      { "offset 0.5 takes it half a cell further", { { "offset", { 0.5 } } } },
                      { "from the last column it wraps to the first", { { "id", { 3, 0 } }, { "offset", { 1 } } } },
                  } });
}

const Uniforms bandColours { { "low", { 0.3, 0.2, 0.9 } }, { "lowmid", { 0.2, 0.8, 0.3 } },
                             { "highmid", { 0.9, 0.8, 0.2 } }, { "high", { 0.9, 0.2, 0.2 } } };

// A band's colour made opaque, as crossoverBar writes it away from any cutoff.
Colour band (const char* name)
{
    const auto& c = bandColours.at (name);
    return { c[0], c[1], c[2], 1 };
}

TEST_F (ShaderProgramTest, CrossoverBarSplitsTheBandColours)
{
    // Cutoffs on pixel centres: that pixel lies exactly on the cutoff, its
    // neighbours 1/64 away, far beyond the 1/250 of the line.
    const auto centre = [] (int x) { return (x + 0.5) / RenderTarget::size; };

    checkTable ({ sources::crossoverBar, models::crossoverBar, {},
                  withColours ({ { "size", { 1, 1 } }, { "pos", { 0, 0 } }, { "cutoff", { centre (16), centre (32), centre (40) } } },
                               bandColours),
                  {
                      { "exactly on a cutoff black, a pixel away the plain band colour",
                        {},
                        { { { centre (16), 0.5 }, opaqueBlack }, { { centre (32), 0.5 }, opaqueBlack }, { { centre (40), 0.5 }, opaqueBlack },
                          { { centre (15), 0.5 }, band ("low") }, { { centre (17), 0.5 }, band ("lowmid") },
                          { { centre (33), 0.5 }, band ("highmid") }, { { centre (41), 0.5 }, band ("high") } } },
                      { "the line fades in within 1/250 of a cutoff",
                        { { "size", { 0.75, 0.5 } }, { "pos", { 0.125, 0.25 } }, { "cutoff", { 0.25, 0.6, 0.7 } } } },
                  } });
}

TEST_F (ShaderProgramTest, CrossoverBarColoursSpectrumPointsAndDropsThoseOutsideTheBar)
{
    const GlProgram program (sources::crossoverBar);
    RenderTarget target;

    // The bar at half size in the middle of the target; the point for pixel i
    // then lies at (2 i - 31) / 64, on that pixel's centre.
    const auto at = [] (int pixel) { return (2.0 * pixel - 31) / 64; };
    // Undoing the model's (view - pos) / size, the point at (i) lands at 0.25 + 0.5 × (2i - 31) /
    // 64 = (i + 0.5) / 64: at (20) = 9/64 falls on 20.5 / 64. Pixels 50 and 8 give 69/64 and
    // -15/64, outside the bar's 0..1.
    const auto uniforms = withColours ({ { "size", { 0.5, 0.5 } }, { "pos", { 0.25, 0.25 } }, { "cutoff", { at (24), at (32), at (40) } } },
                                       bandColours);

    struct Point
    {
        int x, y;
        Colour expected;
    };

    // The points outside the bar are expected to write transparent, not to leave the background,
    // so each of the nine points changes its pixel.
    const std::vector<Point> points {
        { 20, 32, band ("low") }, { 28, 40, band ("lowmid") }, { 36, 24, band ("highmid") }, { 44, 32, band ("high") },
        { 24, 36, opaqueBlack },                                     // on a cutoff
        { 50, 32, transparent }, { 8, 32, transparent },             // left and right of the bar
        { 20, 52, transparent }, { 36, 10, transparent },            // above and below it
    };

    std::vector<Vec2> vertices;

    for (const auto& point : points)
        vertices.push_back ({ at (point.x), at (point.y) });

    // No textures are bound; GL_POINTS at the default size of 1 covers one pixel per vertex.
    const auto image = target.draw (program, uniforms, {}, vertices, GL_POINTS);

    for (const auto& point : points)
        EXPECT_TRUE (matches (image.at (point.x, point.y), point.expected))
            << "point at pixel (" << point.x << ", " << point.y << ") is " << describe (image.at (point.x, point.y))
            << ", expected " << describe (point.expected);

    const auto untouched = std::count_if (image.pixels.begin(), image.pixels.end(),
                                          [] (Colour c) { return matches (c, RenderTarget::background); });
    // Every pixel except the nine points must still match the background.
    EXPECT_EQ (untouched, (long) (image.pixels.size() - points.size())) << "each point draws its own pixel only";
}

TEST_F (ShaderProgramTest, ButtonDrawsTheMarkOfItsChannelInTheHighlight)
{
    // texscale (1/3, 0.5) gives 3 × 2 cells of 8 × 8 texels; offset (2, 1) is the right cell of
    // the bottom row, and (0, 0) the top-left cell.
    checkTable ({ sources::button, models::button, { noisePicture (24, 16, 8, Alpha::premultiplied) },
                  { { "texscale", { 1.0 / 3, 0.5 } }, { "size", { 0.5, 0.75 } }, { "pos", { 0.25, 0.125 } }, { "offset", { 2, 1 } },
                    { "clr", { 0.2, 0.3, 0.4 } }, { "hlt", { 1, 0.9, 0.1 } }, { "btn", { 1, 0, 0 } }, { "tex", { 0 } },
                    { "dpi", { 1 } } },
                  {
                      { "the red mark", {} },
                      { "the green mark", { { "btn", { 0, 1, 0 } } } },
                      { "the blue mark of another cell", { { "btn", { 0, 0, 1 } }, { "offset", { 0, 0 } } } },
                      { "sharpened", { { "dpi", { 1.5 } } } },
                  } });
}

// size.x 2.5 repeats the strip two and a half times across the view; size.y 0.25 keeps the quad to
// the bottom quarter.
const Uniforms scrollerDefaults { { "texscale", { 0.625, 0.375 } }, { "size", { 2.5, 0.25 } }, { "tex", { 0 } },
                                  { "pos", { 0 } }, { "free", { 1 } }, { "dpi", { 1 } } };

// The strip is the texture's top-left 20 x 3 texels.
Picture tickerStrip()
{
    // texscale (0.625, 0.375) of 32 × 8 texels gives the 20 × 3 strip.
    return noisePicture (32, 8, 9, Alpha::opaque);
}

TEST_F (ShaderProgramTest, ScrollerRepeatsAndScrollsTheStrip)
{
    checkTable ({ sources::scroller, models::scroller, { tickerStrip() }, scrollerDefaults,
                  {
                      { "free 1 shows the red notice", {} },
                      { "free 0 shows the green notice", { { "free", { 0 } } } },
                      { "pos 0.3 scrolls left by 0.3 strip lengths", { { "pos", { 0.3 } } } },
                      { "pos 1", { { "pos", { 1 } } } },
                      { "sharpened, half of each notice", { { "dpi", { 1.5 } }, { "free", { 0.5 } } } },
                  } });
}

TEST_F (ShaderProgramTest, ScrollerPositionsZeroAndOneLookTheSame)
{
    const GlProgram program (sources::scroller);
    const GlTexture texture (tickerStrip());
    RenderTarget target;

    // Compares two GPU images with each other rather than with the model, so the wrap at pos 1 is
    // checked on the GPU itself.
    auto atOne = scrollerDefaults;
    atOne["pos"] = { 1 };

    const auto first = target.drawQuad (program, scrollerDefaults, { &texture });
    const auto second = target.drawQuad (program, atOne, { &texture });

    // ASSERT stops at the first pixel that differs.
    for (size_t i = 0; i < first.pixels.size(); ++i)
        ASSERT_TRUE (matches (second.pixels[i], first.pixels[i])) << "pixel " << i;
}

} // namespace
} // namespace orvane::test
