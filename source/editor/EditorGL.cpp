#include "PluginEditor.h"
#include "ShaderSources.h"

#include <BinaryData.h>

namespace orvane
{

using namespace juce::gl;

void OrvaneAudioProcessorEditor::newOpenGLContextCreated()
{
    audioProcessor.messageLog.initialiseGL (&openGLContext, getWidth(), getHeight());

    const auto compile = [this] (std::unique_ptr<juce::OpenGLShaderProgram>& program, const ShaderSources::Program& sources)
    {
        compileShaderProgram (program, sources.vertex, sources.fragment);
    };

    compile (baseProgram, ShaderSources::base);
    compile (spriteProgram, ShaderSources::sprite);
    compile (elementProgram, ShaderSources::element);
    compile (moduleProgram, ShaderSources::module);
    compile (padProgram, ShaderSources::pad);
    compile (greyTextProgram, ShaderSources::greyText);
    compile (crossoverBarProgram, ShaderSources::crossoverBar);
    compile (buttonProgram, ShaderSources::button);

    loadTexture (bannerTexture, BinaryData::banner_png, BinaryData::banner_pngSize, "banner.png");
    loadTexture (elementsTexture, BinaryData::elements_png, BinaryData::elements_pngSize, "elements.png");
    loadTexture (labelsTexture, BinaryData::dbg_txt_png, BinaryData::dbg_txt_pngSize, "dbg_txt.png");
    loadTexture (baseTexture, BinaryData::base_png, BinaryData::base_pngSize, "base.png");

    compile (scrollerProgram, ShaderSources::scroller);
    loadTexture (modulesTexture, BinaryData::modules_png, BinaryData::modules_pngSize, "modules.png");

    glGenBuffers (1, &quadBuffer);
}

void OrvaneAudioProcessorEditor::compileShaderProgram (std::unique_ptr<juce::OpenGLShaderProgram>& program,
                                                       const juce::String& vertexSource,
                                                       const juce::String& fragmentSource)
{
    program = std::make_unique<juce::OpenGLShaderProgram> (openGLContext);

    // A program that fails is still linked and used: the rest of the editor keeps working.
    if (! program->addShader (vertexSource, GL_VERTEX_SHADER))
        reportShaderError ("Vertex shader error", program->getLastError());

    if (! program->addShader (fragmentSource, GL_FRAGMENT_SHADER))
        reportShaderError ("Fragment shader error", program->getLastError());

    program->link();
}

void OrvaneAudioProcessorEditor::loadTexture (juce::OpenGLTexture& texture, const void* pngData, int pngSize, const char* name)
{
    {
        // Decoded without JUCE's image cache: each image is uploaded once per
        // context, and the cache's purge timer, started here off the message
        // thread, would still run when the last instance shuts JUCE down.
        const auto image = juce::ImageFileFormat::loadFrom (pngData, (size_t) pngSize);

        if (! image.isValid())
        {
            audioProcessor.messageLog.addMessage ("Could not decode the built-in image " + juce::String (name));
            return;
        }

        texture.loadImage (image);
    }

    // The framework leaves its textures clamped to the edge; the chooser lists, the
    // ticker and the log's glyphs rely on wrapping around.
    texture.bind();
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void OrvaneAudioProcessorEditor::openGLContextClosing()
{
    for (auto* program : { &baseProgram, &spriteProgram, &elementProgram, &moduleProgram, &padProgram,
                           &greyTextProgram, &crossoverBarProgram, &buttonProgram })
        if (*program != nullptr)
            (*program)->release();

    for (auto* texture : { &bannerTexture, &elementsTexture, &labelsTexture, &baseTexture })
        texture->release();

    if (scrollerProgram != nullptr)
        scrollerProgram->release();

    modulesTexture.release();
    audioProcessor.messageLog.releaseGL();

    glDeleteBuffers (1, &quadBuffer);
    quadBuffer = 0;
}

} // namespace orvane
