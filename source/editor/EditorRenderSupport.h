#pragma once

#include "PluginEditor.h"

namespace orvane
{

/** The band colours of one frame, greyed by how audible (or audible and processed)
    each band is: [band][0] for areas, [band][1] for deeper details; RGB. */
struct OrvaneAudioProcessorEditor::FramePalette
{
    float audible[numBands][2][3];
    float processed[numBands][2][3];
};

/** One drawing step with one shader program: uses the program, points its `aPos`
    attribute at the bound array buffer (two floats per vertex) and sets uniforms by
    name. The setters are typed: vectors and floats always go to float uniforms and
    setInt to int uniforms and samplers, since a value of the wrong type is silently
    dropped by the driver. */
class ShaderStep
{
public:
    explicit ShaderStep (juce::OpenGLShaderProgram& programToUse)
        : program (programToUse)
    {
        program.use();
        attribute = juce::gl::glGetAttribLocation (program.getProgramID(), "aPos");
        enableAttribute();
    }

    void enableAttribute() const
    {
        using namespace juce::gl;

        if (attribute < 0)
            return;

        glEnableVertexAttribArray ((GLuint) attribute);
        glVertexAttribPointer ((GLuint) attribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    void disableAttribute() const
    {
        if (attribute >= 0)
            juce::gl::glDisableVertexAttribArray ((GLuint) attribute);
    }

    void set (const char* name, float x) const                               { juce::gl::glUniform1f (location (name), x); }
    void set (const char* name, float x, float y) const                      { juce::gl::glUniform2f (location (name), x, y); }
    void set (const char* name, float x, float y, float z) const             { juce::gl::glUniform3f (location (name), x, y, z); }
    void set (const char* name, float x, float y, float z, float w) const    { juce::gl::glUniform4f (location (name), x, y, z, w); }
    void setColour (const char* name, const float* rgb) const                { set (name, rgb[0], rgb[1], rgb[2]); }
    void setInt (const char* name, int value) const                          { juce::gl::glUniform1i (location (name), value); }

    /** Selects texture unit `unit`, binds the texture there and points the sampler at it. */
    void bindTexture (const char* sampler, juce::OpenGLTexture& texture, int unit) const
    {
        juce::gl::glActiveTexture (juce::gl::GL_TEXTURE0 + (GLenum) unit);
        texture.bind();
        setInt (sampler, unit);
    }

    /** The unit quad as a triangle strip. */
    void drawQuad() const   { juce::gl::glDrawArrays (juce::gl::GL_TRIANGLE_STRIP, 0, 4); }

private:
    GLint location (const char* name) const   { return juce::gl::glGetUniformLocation (program.getProgramID(), name); }

    juce::OpenGLShaderProgram& program;
    GLint attribute = -1;
};

/** A cell of `cellPixels` as a fraction of the texture's size (0 for a texture that
    failed to load). */
inline float cellFraction (float cellPixels, int texturePixels) noexcept
{
    return texturePixels > 0 ? cellPixels / (float) texturePixels : 0.0f;
}

constexpr float twoPi = juce::MathConstants<float>::twoPi;   // 6.2831855 in single precision
constexpr float nearWhite[3] { 254.0f / 256.0f, 254.0f / 256.0f, 243.0f / 256.0f };

} // namespace orvane
