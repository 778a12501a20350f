#pragma once

// Draws one of the editor's programs into a small offscreen float target and
// reads the result back, so a test can compare it with the formulas on the CPU.

#include "editor/ShaderSources.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvane::test
{

struct Vec2
{
    double x, y;
};

inline Vec2 operator+ (Vec2 a, Vec2 b) { return { a.x + b.x, a.y + b.y }; }
inline Vec2 operator- (Vec2 a, Vec2 b) { return { a.x - b.x, a.y - b.y }; }
inline Vec2 operator* (Vec2 a, Vec2 b) { return { a.x * b.x, a.y * b.y }; }
inline Vec2 operator/ (Vec2 a, Vec2 b) { return { a.x / b.x, a.y / b.y }; }
inline Vec2 operator+ (Vec2 a, double s) { return { a.x + s, a.y + s }; }
inline Vec2 operator- (Vec2 a, double s) { return { a.x - s, a.y - s }; }
inline Vec2 operator* (Vec2 a, double s) { return { a.x * s, a.y * s }; }

struct Colour
{
    double r, g, b, a;
};

/** Uniform values by name, one to four numbers each. Whether a value goes in as
    an int or as floats follows the type the program declares.
*/
using Uniforms = std::map<std::string, std::vector<double>>;

/** An 8-bit RGBA picture, top row first like a decoded image. */
struct Picture
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;

    Colour texel (int column, int row) const;

    /** The nearest texel at texture coordinate (s, t) with the repeat wrap, as a
        texture uploaded like the editor's holds it: the top row at t = 1.
    */
    Colour sample (Vec2 st) const;
};

/** One program compiled and linked from its two sources. */
class GlProgram
{
public:
    explicit GlProgram (const ShaderSources::Program&);
    ~GlProgram();

    GlProgram (const GlProgram&) = delete;
    GlProgram& operator= (const GlProgram&) = delete;

    struct Variable
    {
        GLenum type;
        GLint location;
    };

    bool linked = false;
    std::string log;   // the compile logs of both stages and the link log
    std::map<std::string, Variable> uniforms, attributes;   // the active ones

    void use (const Uniforms&) const;

private:
    GLuint program = 0;
};

class GlTexture
{
public:
    explicit GlTexture (const Picture&);
    ~GlTexture();

    GlTexture (const GlTexture&) = delete;
    GlTexture& operator= (const GlTexture&) = delete;

    GLuint name = 0;
};

/** Rendered pixels, bottom row first, unclamped. */
struct Image
{
    int size = 0;
    std::vector<Colour> pixels;

    Colour at (int x, int y) const { return pixels[(size_t) (y * size + x)]; }
};

/** A square float colour target. Pixels that no fragment reaches keep the
    background colour.
*/
class RenderTarget
{
public:
    static constexpr int size = 64;
    static constexpr Colour background { 0.25, 0.5, 0.75, 0.125 };

    RenderTarget();
    ~RenderTarget();

    RenderTarget (const RenderTarget&) = delete;
    RenderTarget& operator= (const RenderTarget&) = delete;

    /** Draws the vertices as the program's aPos with blending off; texture i is
        bound to unit i.
    */
    Image draw (const GlProgram&, const Uniforms&, const std::vector<const GlTexture*>& textures,
                const std::vector<Vec2>& vertices, GLenum mode);

    /** The editor's unit quad, drawn as a triangle strip. */
    Image drawQuad (const GlProgram& program, const Uniforms& uniforms, const std::vector<const GlTexture*>& textures)
    {
        return draw (program, uniforms, textures, { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }, GL_TRIANGLE_STRIP);
    }

private:
    GLuint colour = 0, frameBuffer = 0, vertexArray = 0, vertexBuffer = 0;
};

} // namespace orvane::test
