/*
 * Compiles one of the editor's programs, uploads test pictures as textures, draws into an
 * offscreen float framebuffer and reads the pixels back for comparison on the CPU. GlProgram keeps
 * the compile and link logs and maps each active uniform and attribute name to its type and
 * location. use() then sets uniforms by name from that map, reporting a non-fatal test failure for
 * an unknown name or a wrong count. Picture::sample reproduces on the CPU how GlTexture holds a
 * picture: rows flipped, nearest texels, repeat wrap. RenderTarget::draw binds texture i to unit
 * i, calls use, streams the vertices as aPos and returns the image read back.
 */
#include "ShaderHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::test
{

namespace
{

// Texel index under the repeat wrap. C++ % keeps the sign of the left side, so a negative result
// is shifted up by count: 1.25 with count 4 gives floor (5) % 4 = 1, and -0.1 gives floor (-0.4) %
// 4 = -1, returned as 3.
int wrapped (double coordinate, int count)
{
    const auto index = (int) std::floor (coordinate * count) % count;
    return index < 0 ? index + count : index;
}

// Floats a uniform of this type takes in use(); float, int and sampler all fall to the default of
// 1.
int componentCount (GLenum type)
{
    switch (type)
    {
        case GL_FLOAT_VEC2: return 2;
        case GL_FLOAT_VEC3: return 3;
        case GL_FLOAT_VEC4: return 4;
        default:            return 1;
    }
}

std::string stageLog (GLuint shader, const char* stage)
{
    GLint length = 0;
    glGetShaderiv (shader, GL_INFO_LOG_LENGTH, &length);

    // The reported length counts the terminating null, so 0 or 1 means an empty log.
    if (length <= 1)
        return {};

    std::string text ((size_t) length, '\0');
    glGetShaderInfoLog (shader, length, nullptr, text.data());
    // Going through c_str() drops the null GL wrote into the last byte, so it does not end up
    // inside the joined log.
    return std::string (stage) + ": " + text.c_str();
}

GLuint compile (GLenum stage, const char* source)
{
    const auto shader = glCreateShader (stage);
    glShaderSource (shader, 1, &source, nullptr);
    glCompileShader (shader);
    return shader;
}

using ActiveQuery = void (*) (GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);
using LocationQuery = GLint (*) (GLuint, const GLchar*);

// One loop serves both uniforms and attributes, because the two active queries share a signature,
// as do the two location queries.
std::map<std::string, GlProgram::Variable> activeVariables (GLuint program, GLenum countName,
                                                           ActiveQuery query, LocationQuery locate)
{
    std::map<std::string, GlProgram::Variable> variables;
    GLint count = 0;
    glGetProgramiv (program, countName, &count);

    for (GLuint i = 0; i < (GLuint) count; ++i)
    {
        GLchar name[256];
        GLint arraySize = 0;
        GLenum type = 0;
        query (program, i, sizeof (name), nullptr, &arraySize, &type, name);
        // The location is looked up again by name, since the index given to the active query is
        // not a location.
        variables[name] = { type, locate (program, name) };
    }

    return variables;
}

} // namespace

//==============================================================================
Colour Picture::texel (int column, int row) const
{
    const auto* p = &bytes[(size_t) ((row * width + column) * 4)];
    return { p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0 };
}

Colour Picture::sample (Vec2 st) const
{
    // Rows are stored top first, so t near 1 must land on row 0: with height 4, t = 0.9 wraps to 3
    // and reads row 0, while t = 0.1 reads row 3.
    return texel (wrapped (st.x, width), height - 1 - wrapped (st.y, height));
}

//==============================================================================
GlProgram::GlProgram (const ShaderSources::Program& sources)
{
    const auto vertex = compile (GL_VERTEX_SHADER, sources.vertex);
    const auto fragment = compile (GL_FRAGMENT_SHADER, sources.fragment);
    log = stageLog (vertex, "vertex") + stageLog (fragment, "fragment");

    program = glCreateProgram();
    glAttachShader (program, vertex);
    glAttachShader (program, fragment);
    glLinkProgram (program);
    // The shaders are only flagged here; GL frees them together with the program, which no longer
    // needs them once linked.
    glDeleteShader (vertex);
    glDeleteShader (fragment);

    GLint status = GL_FALSE, length = 0;
    glGetProgramiv (program, GL_LINK_STATUS, &status);
    glGetProgramiv (program, GL_INFO_LOG_LENGTH, &length);
    // A failed link still leaves a program object, so the variable queries and the destructor run
    // either way.
    linked = status == GL_TRUE;

    if (length > 1)
    {
        std::string text ((size_t) length, '\0');
        glGetProgramInfoLog (program, length, nullptr, text.data());
        log += std::string ("link: ") + text.c_str();
    }

    uniforms = activeVariables (program, GL_ACTIVE_UNIFORMS, glGetActiveUniform, glGetUniformLocation);
    attributes = activeVariables (program, GL_ACTIVE_ATTRIBUTES, glGetActiveAttrib, glGetAttribLocation);
}

GlProgram::~GlProgram()
{
    glDeleteProgram (program);
}

void GlProgram::use (const Uniforms& values) const
{
    glUseProgram (program);

    // A name not listed in values keeps whatever value it had, so a draw must give every uniform
    // the program reads.
    for (const auto& [name, value] : values)
    {
        const auto found = uniforms.find (name);

        if (found == uniforms.end())
        {
            ADD_FAILURE() << "uniform " << name << " is not active";
            continue;
        }

        const auto [type, location] = found->second;

        if ((int) value.size() != componentCount (type))
        {
            ADD_FAILURE() << "uniform " << name << " takes " << componentCount (type) << " values, not " << value.size();
            continue;
        }

        const auto v = [&] (size_t i) { return (GLfloat) value[i]; };

        switch (type)
        {
            case GL_INT:
            // A sampler takes the texture unit as an int, so a value of 1 reads the texture draw
            // bound to unit 1; the double is truncated.
            case GL_SAMPLER_2D: glUniform1i (location, (GLint) value[0]); break;
            case GL_FLOAT:      glUniform1f (location, v (0)); break;
            case GL_FLOAT_VEC2: glUniform2f (location, v (0), v (1)); break;
            case GL_FLOAT_VEC3: glUniform3f (location, v (0), v (1), v (2)); break;
            case GL_FLOAT_VEC4: glUniform4f (location, v (0), v (1), v (2), v (3)); break;
            default:            ADD_FAILURE() << "uniform " << name << " has an unexpected type " << type;
        }
    }
}

//==============================================================================
GlTexture::GlTexture (const Picture& picture)
{
    // Rows flipped on upload, as the editor's textures are: the top row at t = 1.
    std::vector<std::uint8_t> flipped;
    // Copying from the last row back to the first gives the bottom-up order glTexImage2D reads, so
    // picture row 0 ends up at t = 1.
    const auto rowBytes = (size_t) picture.width * 4;

    for (int row = picture.height; --row >= 0;)
        flipped.insert (flipped.end(), picture.bytes.begin() + (long) (row * rowBytes),
                        picture.bytes.begin() + (long) ((row + 1) * rowBytes));

    glGenTextures (1, &name);
    glBindTexture (GL_TEXTURE_2D, name);
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());

    // Nearest texels, so the CPU side can say exactly what each fragment reads;
    // the repeat wrap is the editor's and the slides depend on it.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

GlTexture::~GlTexture()
{
    glDeleteTextures (1, &name);
}

//==============================================================================
RenderTarget::RenderTarget()
{
    // Float, so that values above 1 or NaN reach the test as they are.
    glGenTextures (1, &colour);
    glBindTexture (GL_TEXTURE_2D, colour);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA32F, size, size, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenFramebuffers (1, &frameBuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    EXPECT_EQ (glCheckFramebufferStatus (GL_FRAMEBUFFER), (GLenum) GL_FRAMEBUFFER_COMPLETE);

    glGenVertexArrays (1, &vertexArray);
    glGenBuffers (1, &vertexBuffer);
}

RenderTarget::~RenderTarget()
{
    glDeleteBuffers (1, &vertexBuffer);
    glDeleteVertexArrays (1, &vertexArray);
    glDeleteFramebuffers (1, &frameBuffer);
    glDeleteTextures (1, &colour);
}

// Rebinds its own framebuffer, viewport and textures and clears to the background on every call,
// so one target can serve many draws.
Image RenderTarget::draw (const GlProgram& program, const Uniforms& uniforms, const std::vector<const GlTexture*>& textures,
                          const std::vector<Vec2>& vertices, GLenum mode)
{
    glBindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
    glViewport (0, 0, size, size);
    // With blending off, each fragment's colour, alpha included, replaces the background exactly
    // as written.
    glDisable (GL_BLEND);
    glClearColor ((GLfloat) background.r, (GLfloat) background.g, (GLfloat) background.b, (GLfloat) background.a);
    glClear (GL_COLOR_BUFFER_BIT);

    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        glActiveTexture (GL_TEXTURE0 + (GLenum) unit);
        glBindTexture (GL_TEXTURE_2D, textures[unit]->name);
    }

    program.use (uniforms);

    std::vector<GLfloat> data;

    for (auto v : vertices)
        data.insert (data.end(), { (GLfloat) v.x, (GLfloat) v.y });

    const auto position = program.attributes.find ("aPos");

    if (position == program.attributes.end())
    {
        ADD_FAILURE() << "aPos is not an active attribute";
        return {};
    }

    const auto location = (GLuint) position->second.location;
    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (data.size() * sizeof (GLfloat)), data.data(), GL_STREAM_DRAW);
    glVertexAttribPointer (location, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray (location);
    glDrawArrays (mode, 0, (GLsizei) vertices.size());
    // The vertex array is shared by every program drawn on this target, so the attribute is
    // switched off in case the next program's aPos has another location.
    glDisableVertexAttribArray (location);

    Image image { size, std::vector<Colour> ((size_t) (size * size)) };
    std::vector<GLfloat> read ((size_t) (size * size * 4));
    // glReadPixels starts at the lower-left corner, hence bottom row first; the RGBA32F target
    // returns values unclamped.
    glReadPixels (0, 0, size, size, GL_RGBA, GL_FLOAT, read.data());

    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = { read[i * 4], read[i * 4 + 1], read[i * 4 + 2], read[i * 4 + 3] };

    // Checked once at the end, so an error from any call during this draw fails here.
    EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);
    return image;
}

} // namespace orvane::test
