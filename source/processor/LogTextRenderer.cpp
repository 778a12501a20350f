#include "LogTextRenderer.h"

namespace orvane
{

using namespace juce::gl;

namespace
{

constexpr int cellWidth = 8;
constexpr int cellHeight = 16;

// size.xy is the cell's centre in half-cells, size.zw turns half-cells into clip
// units and pos is the anchor in clip units. The atlas row comes out negative on
// purpose: the texture repeats, and the image's top row lies at t = 1.
const char* const vertexShaderSource = R"(#version 330 core
in vec2 aPos;
uniform vec4 size;
uniform vec2 pos;
uniform float letter;
out vec2 texcoord;

void main()
{
    gl_Position = vec4 ((aPos * 2.0 - 1.0 + size.xy) * size.zw + pos, 0.0, 1.0);
    texcoord = (aPos + vec2 (mod (letter, 16.0), floor ((letter + 1.0) * -0.0625))) * 0.0625;
}
)";

// Written in the core form so that strict core-profile drivers accept it too.
const char* const fragmentShaderSource = R"(#version 330 core
in vec2 texcoord;
uniform sampler2D tex;
out vec4 fragColour;

void main()
{
    float r = texture (tex, texcoord).r;
    fragColour = vec4 (r, r, r, 1.0 - (1.0 - r) * 0.5);
}
)";

} // namespace

void LogTextRenderer::initialiseGL (juce::OpenGLContext& context, int width, int height, const juce::Image& glyphAtlas)
{
    drawWidth = width;
    drawHeight = height;

    shader = std::make_unique<juce::OpenGLShaderProgram> (context);

    // A driver that rejects the program gets no log drawn rather than a stream of
    // GL errors from an unlinked program.
    if (! (shader->addShader (vertexShaderSource, GL_VERTEX_SHADER)
           && shader->addShader (fragmentShaderSource, GL_FRAGMENT_SHADER)
           && shader->link()))
    {
        shader.reset();
    }
    else
    {
        const auto program = shader->getProgramID();
        sizeLocation   = glGetUniformLocation (program, "size");
        posLocation    = glGetUniformLocation (program, "pos");
        letterLocation = glGetUniformLocation (program, "letter");
        texLocation    = glGetUniformLocation (program, "tex");
        aPosLocation   = glGetAttribLocation (program, "aPos");
    }

    glyphTexture.loadImage (glyphAtlas);
    glyphTexture.bind();
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void LogTextRenderer::splitIntoDisplayLines (const char* bytes)
{
    displayLines.clear();
    DisplayLine line { bytes, 0 };

    for (auto* byte = bytes; *byte != 0; ++byte)
    {
        if (*byte == '\n')
        {
            displayLines.push_back (line);
            line = { byte + 1, 0 };
            continue;
        }

        ++line.numCells;

        // Wrapping right before a "\n" would leave an empty line behind it.
        if ((line.numCells + 2) * cellWidth > drawWidth && byte[1] != '\n')
        {
            displayLines.push_back (line);
            line = { byte + 1, 0 };
        }
    }

    displayLines.push_back (line);
}

void LogTextRenderer::drawText (const juce::String& text, float x, float y, float alignX, float alignY)
{
    if (shader == nullptr || aPosLocation < 0)
        return;

    shader->use();
    glActiveTexture (GL_TEXTURE0);
    glyphTexture.bind();
    glUniform1i (texLocation, 0);
    glUniform2f (posLocation, 2.0f * x - 1.0f, 2.0f * y - 1.0f);

    const auto aPos = (GLuint) aPosLocation;
    glEnableVertexAttribArray (aPos);
    glVertexAttribPointer (aPos, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    splitIntoDisplayLines (text.toRawUTF8());

    const auto cellScaleX = (float) cellWidth / (float) drawWidth;
    const auto cellScaleY = (float) cellHeight / (float) drawHeight;
    auto lineCentre = alignY * (float) displayLines.size() - 0.5f;

    for (const auto& line : displayLines)
    {
        // In half-cells, the line's left edge sits at -(shift + 1) from the anchor.
        const auto shift = (int) (2.0f * alignX * (float) line.numCells - 1.0f);

        for (int k = 0; k < line.numCells; ++k)
        {
            glUniform4f (sizeLocation, (float) (2 * k - shift), 2.0f * lineCentre, cellScaleX, cellScaleY);
            glUniform1f (letterLocation, (float) static_cast<signed char> (line.firstByte[k]));
            glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
        }

        lineCentre -= 1.0f;
    }

    glDisableVertexAttribArray (aPos);
}

void LogTextRenderer::releaseGL()
{
    // Destroying the program rather than keeping an empty one: the object holds a
    // reference to a context that is about to go away.
    shader.reset();
    glyphTexture.release();
}

} // namespace orvane
