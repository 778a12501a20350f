#pragma once

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <vector>

namespace orvane
{

/** Draws text with OpenGL from a glyph atlas: a 128 x 256 image of 16 x 16 cells
    of 8 x 16 pixels, byte value b in column b % 16 and row b / 16 counted from the
    top-left, white glyphs on black.

    Every byte of the text's UTF-8 form takes one cell; "\n" ends a line, and a line
    that would come within two cells of the drawing area's right edge wraps. Glyph
    pixels come out opaque white and the rest of each cell half-transparent black,
    so under (source alpha, one minus source alpha) blending the text stands on a
    half-dark box.

    All calls belong on the OpenGL render thread with the same context current;
    drawing before initialiseGL() or after releaseGL() does nothing.
*/
class LogTextRenderer
{
public:
    LogTextRenderer() = default;

    /** Builds the shader program and uploads the atlas. width and height are the
        drawing area in pixels; one cell then covers 8 x 16 of them.
    */
    void initialiseGL (juce::OpenGLContext& context, int width, int height, const juce::Image& glyphAtlas);

    /** Draws the text with the point (x, y) of the drawing area (fractions from its
        bottom-left corner) as anchor. alignX = 0 starts every line at the anchor,
        1 ends it there, 0.5 centres it; alignY = 1 puts the bottom of the last line
        on the anchor, 0 the top of the first.

        The caller must have bound an array buffer holding the unit quad (0, 0),
        (1, 0), (0, 1), (1, 1) as two floats per vertex.
    */
    void drawText (const juce::String& text, float x, float y, float alignX, float alignY);

    /** Deletes the program and the texture; the context must be current. */
    void releaseGL();

private:
    struct DisplayLine
    {
        const char* firstByte;
        int numCells;
    };

    void splitIntoDisplayLines (const char* bytes);

    juce::OpenGLTexture glyphTexture;
    std::unique_ptr<juce::OpenGLShaderProgram> shader;
    GLint sizeLocation = -1, posLocation = -1, letterLocation = -1, texLocation = -1, aPosLocation = -1;
    int drawWidth = 100, drawHeight = 100;
    std::vector<DisplayLine> displayLines;

    JUCE_DECLARE_NON_COPYABLE (LogTextRenderer)
};

} // namespace orvane
