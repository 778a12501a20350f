/*
 * Draws one editor frame with OpenGL. renderOpenGL first builds a palette for each band by
 * blending its grey and full colours according to how audible and how processed the band is. It
 * then sets the shared GL state and the unit quad and calls the drawing steps in a fixed order, so
 * later layers cover earlier ones, switching blend modes between groups. The background, logo and
 * bottom strip steps each bind their own program and texture and place a quad sized in pixels
 * divided by the editor's width and height.
 */
#include "EditorRenderSupport.h"

namespace orvane
{

using namespace juce::gl;

namespace
{
    // Per band: colour 0 for areas, colour 1 for deeper details (n / 256).
    constexpr float bandColours[numBands][2][3] {
        { { 88.0f / 256.0f, 84.0f / 256.0f, 133.0f / 256.0f },  { 50.0f / 256.0f, 47.0f / 256.0f, 92.0f / 256.0f } },
        { { 86.0f / 256.0f, 145.0f / 256.0f, 98.0f / 256.0f },  { 38.0f / 256.0f, 93.0f / 256.0f, 47.0f / 256.0f } },
        { { 243.0f / 256.0f, 234.0f / 256.0f, 113.0f / 256.0f }, { 217.0f / 256.0f, 188.0f / 256.0f, 0.0f } },
        { { 217.0f / 256.0f, 103.0f / 256.0f, 128.0f / 256.0f }, { 189.0f / 256.0f, 49.0f / 256.0f, 73.0f / 256.0f } }
    };

    // The grey pair, area then detail, that a band fades to when it is neither audible nor
    // processed.
    constexpr float inactiveColours[2][3] {
        { 148.0f / 256.0f, 148.0f / 256.0f, 142.0f / 256.0f },
        { 103.0f / 256.0f, 103.0f / 256.0f, 98.0f / 256.0f }
    };
}

void OrvaneAudioProcessorEditor::computePalettes (FramePalette& palette) const
{
    for (int b = 0; b < numBands; ++b)
    {
        // Each channel is a linear blend: a weight of 0 gives the grey, 1 the band colour, and
        // 0.25 a quarter of the way from grey to colour.
        const auto a = bandAudibleEased[b];
        const auto p = bandProcessedEased[b];

        for (int j = 0; j < 2; ++j)
        {
            for (int c = 0; c < 3; ++c)
            {
                palette.audible[b][j][c] = (1.0f - a) * inactiveColours[j][c] + a * bandColours[b][j][c];
                palette.processed[b][j][c] = (1.0f - p) * inactiveColours[j][c] + p * bandColours[b][j][c];
            }
        }
    }
}

float OrvaneAudioProcessorEditor::columnShift (int band, int view) const noexcept
{
    // With no fade and a closed chooser, view 0 sits at 0 and view 1 at -114 pixels; at
    // presetFadeEased 0.3 they move to 34.2 and -79.8, so the two views stay one 114-pixel column
    // apart.
    return (presetFadeEased - chooserOpennessEased[band] - (float) view) * 114.0f;
}

// Runs under the message-manager lock (see the class comment), so the view state read
// here cannot change during the frame. The frame is never cleared: the background and
// the bottom strip cover every pixel.
void OrvaneAudioProcessorEditor::renderOpenGL()
{
    FramePalette palette;
    computePalettes (palette);

    glEnable (GL_BLEND);
    glEnable (GL_TEXTURE_2D);
    glDisable (GL_LIGHTING);
    glDisable (GL_DEPTH_TEST);
    glEnable (GL_LINE_SMOOTH);

    glBindBuffer (GL_ARRAY_BUFFER, quadBuffer);
    // The unit quad is loaded before the first step; the spectrum step swaps in its own vertices
    // and reloads this quad afterwards.
    glBufferData (GL_ARRAY_BUFFER, sizeof (quadVertices), quadVertices, GL_DYNAMIC_DRAW);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // While a preset fade runs, both preset views are drawn, each shifted by its own amount.
    const auto viewCount = presetFade > 0.0f ? 2 : 1;

    drawBackground();

    // Faces and lists add their colour onto what is already drawn; the module elements then use
    // premultiplied alpha, and every later step ordinary alpha blending.
    glBlendFunc (GL_ONE, GL_ONE);
    drawSlotFaces (palette, viewCount);
    drawChooserLists (palette);

    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawModuleElements (viewCount);

    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawColumnEyes (viewCount);
    drawWetKnobAndSwitches (palette);
    drawEyelid (palette, viewCount);
    drawColumnShading();
    drawLogo();
    drawCrossoverBarAndSpectrum (palette);
    drawBandButtons (palette);
    drawBottomStrip();

    // The message log is drawn after every step, so it lies on top.
    audioProcessor.messageLog.render();

    if (frameFinished)
        frameFinished();
}

void OrvaneAudioProcessorEditor::drawBackground()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*baseProgram);

    step.bindTexture ("basetex", bannerTexture, 0);
    step.set ("preset", presetFadeEased);
    step.set ("grayscale", bandAudibleEased[0], bandAudibleEased[1], bandAudibleEased[2], bandAudibleEased[3]);
    step.set ("selector", chooserOpennessEased[0], chooserOpennessEased[1], chooserOpennessEased[2], chooserOpennessEased[3]);
    step.set ("texscale", cellFraction (478.0f, bannerTexture.getWidth()), cellFraction (561.0f, bannerTexture.getHeight()));
    step.set ("size", 478.0f / W, 561.0f / H);
    step.set ("pos", verticalOffset);
    step.drawQuad();
    step.disableAttribute();
}

void OrvaneAudioProcessorEditor::drawLogo()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*greyTextProgram);

    step.bindTexture ("tex", baseTexture, 0);
    step.set ("id", 3.0f, 11.0f);
    step.set ("size", 192.0f / W, 96.0f / H);
    step.set ("pos", verticalOffset);
    step.set ("texscale", cellFraction (192.0f, baseTexture.getWidth()), cellFraction (96.0f, baseTexture.getHeight()));
    step.set ("offset", logoAnimation);
    step.drawQuad();
    step.disableAttribute();
}

void OrvaneAudioProcessorEditor::drawBottomStrip()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*scrollerProgram);

    step.bindTexture ("tex", modulesTexture, 0);
    step.set ("dpi", displayScale);
    step.set ("texscale", cellFraction (426.0f, modulesTexture.getWidth()), cellFraction (21.0f, modulesTexture.getHeight()));
    step.set ("size", W / 426.0f, 21.0f / H);   // x: how many 426-pixel repeats span the editor
    step.set ("free", 1.0f);
    step.set ("pos", scrollPhase);
    step.drawQuad();
    step.disableAttribute();
}

} // namespace orvane
