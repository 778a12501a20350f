#include "EditorRenderSupport.h"

namespace orvane
{

using namespace juce::gl;

namespace
{
    constexpr float black[3] {};

    void setScaled (const ShaderStep& step, const char* name, const float* rgb, float scale)
    {
        step.set (name, rgb[0] * scale, rgb[1] * scale, rgb[2] * scale);
    }
}

// Continues the sprite program of the column eyes: tex, channels (alpha), colour
// (black) and dpi as they left them.
void OrvaneAudioProcessorEditor::drawWetKnobAndSwitches (const FramePalette& palette)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*spriteProgram);

    const auto wet = (1.0f - presetFadeEased) * currentView().wet + presetFadeEased * fadeFromView().wet;
    step.set ("pos", 402.0f / W, verticalOffset - 1.0f / H);
    step.set ("offset", 0.0f, 1.0f);
    step.set ("rot", (0.5f - wet) * twoPi * 0.8f);
    step.set ("clip", 0.0f, 1.0f);
    step.drawQuad();

    // The 48-pixel cells: each switch shows one of its pictures by channel.
    const auto red = [&step] { step.set ("channels", 1.0f, 0.0f, 0.0f, 0.0f); };
    const auto green = [&step] { step.set ("channels", 0.0f, 1.0f, 0.0f, 0.0f); };
    const auto hoverColour = [&] (int code, int band)
    {
        if (hoverCode == code)
            setScaled (step, "color", palette.audible[band][1], 0.6f);
        else
            step.setColour ("color", black);
    };

    step.set ("pos", 351.0f / W, 24.0f / H + verticalOffset);
    step.set ("rot", 0.0f);
    step.set ("texscale", cellFraction (48.0f, baseTexture.getWidth()), cellFraction (48.0f, baseTexture.getHeight()));
    step.set ("size", 48.0f / W, 48.0f / H);
    step.set ("offset", 14.0f, 21.0f);
    oversamplingSwitch ? red() : green();
    step.set ("dpi", displayScale);
    hoverColour (EditorLayout::oversamplingSwitch, 2);
    step.drawQuad();

    // The A/B cell holds A in red, B in green and the copy arrow in blue.
    const auto activeLetter = [&] { abSwitch ? green() : red(); };
    const auto otherLetter = [&] { abSwitch ? red() : green(); };

    step.set ("offset", 12.0f, 21.0f);
    hoverColour (EditorLayout::abSwitch, 1);
    activeLetter();
    step.set ("pos", 251.0f / W, 40.0f / H + verticalOffset);
    step.drawQuad();

    hoverColour (EditorLayout::copyButton, 1);
    step.set ("pos", 207.0f / W, 40.0f / H + verticalOffset);
    step.drawQuad();
    otherLetter();
    step.set ("pos", 225.0f / W, 40.0f / H + verticalOffset);
    step.drawQuad();
    step.set ("channels", 0.0f, 0.0f, 1.0f, 0.0f);
    step.set ("pos", 216.0f / W, 40.0f / H + verticalOffset);
    step.drawQuad();

    step.disableAttribute();
}

void OrvaneAudioProcessorEditor::drawCrossoverBarAndSpectrum (const FramePalette& palette)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*crossoverBarProgram);

    const auto setBandColours = [&] (int j)
    {
        step.setColour ("low", palette.audible[0][j]);
        step.setColour ("lowmid", palette.audible[1][j]);
        step.setColour ("highmid", palette.audible[2][j]);
        step.setColour ("high", palette.audible[3][j]);
    };

    step.set ("size", 330.0f / W, 52.0f / H);
    step.set ("pos", 74.0f / W, 486.0f / H + verticalOffset);
    setBandColours (0);
    step.set ("cutoff", shownCrossovers[0], shownCrossovers[1], shownCrossovers[2]);
    step.drawQuad();

    // The spectrum, in the bar's own unit square and the bands' deeper colours: the
    // fill from each level down past the bar's lower edge, then the line. The program
    // drops what lies outside the bar by the points themselves, but a smoothed line
    // also covers the half pixel around them, so the screen is clipped to the bar too.
    step.disableAttribute();
    setBandColours (1);

    GLint viewport[4];
    glGetIntegerv (GL_VIEWPORT, viewport);
    const auto toPixelsX = (float) viewport[2], toPixelsY = (float) viewport[3];
    glEnable (GL_SCISSOR_TEST);
    glScissor (viewport[0] + juce::roundToInt (74.0f / W * toPixelsX),
               viewport[1] + juce::roundToInt ((486.0f / H + verticalOffset) * toPixelsY),
               juce::roundToInt (330.0f / W * toPixelsX),
               juce::roundToInt (52.0f / H * toPixelsY));

    step.enableAttribute();
    glBufferData (GL_ARRAY_BUFFER, sizeof (meterFillVertices), meterFillVertices, GL_DYNAMIC_DRAW);
    glDrawArrays (GL_TRIANGLE_STRIP, 0, 2 * SpectrumAnalyser::numLevels);
    step.disableAttribute();

    step.enableAttribute();
    glBufferData (GL_ARRAY_BUFFER, sizeof (meterVertices), meterVertices, GL_DYNAMIC_DRAW);
    glDrawArrays (GL_LINE_STRIP, 0, SpectrumAnalyser::numLevels);
    step.disableAttribute();
    glDisable (GL_SCISSOR_TEST);

    // The steps after this one, and the log, draw the unit quad again.
    glBufferData (GL_ARRAY_BUFFER, sizeof (quadVertices), quadVertices, GL_DYNAMIC_DRAW);
}

void OrvaneAudioProcessorEditor::drawBandButtons (const FramePalette& palette)
{
    if (! EditorLayout::isBandRegion (hoverCode))
        return;

    const auto region = hoverCode - EditorLayout::bandRegion0;
    float left, right;
    EditorLayout::bandRegionBounds (region, shownCrossovers, left, right);
    const auto layout = EditorLayout::bandButtonLayout (left, right);

    if (layout.arrangement == EditorLayout::ButtonLayout::Arrangement::none)
        return;

    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*buttonProgram);

    step.bindTexture ("tex", baseTexture, 0);
    step.set ("offset", 12.0f, 20.0f);
    step.set ("texscale", cellFraction (48.0f, baseTexture.getWidth()), cellFraction (48.0f, baseTexture.getHeight()));
    step.set ("size", 48.0f / W, 48.0f / H);
    step.set ("dpi", displayScale);

    const auto& band = bandViews[region];
    const bool switchedOn[3] { band.muted, band.soloed, band.bypassed };
    const auto stacked = layout.arrangement == EditorLayout::ButtonLayout::Arrangement::column;

    for (int k = 0; k < 3; ++k)
    {
        // A held button shows the state it will switch to.
        const auto on = switchedOn[k] != (mouseIsDown && hoverButton == k);
        step.setColour ("clr", on ? nearWhite : palette.audible[region][1]);
        step.setColour ("hlt", on ? palette.audible[region][1] : nearWhite);

        if (stacked)
            step.set ("pos", (float) layout.x0 / W, (float) (522 - 15 * k) / H + verticalOffset);
        else
            step.set ("pos", (float) (layout.x0 + 15 * k) / W, 522.0f / H + verticalOffset);

        step.set ("btn", k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f);
        step.drawQuad();
    }

    step.disableAttribute();
}

} // namespace orvane
