/*
 * Draws the band columns: the slot faces, the type lists that slide over a column, each module's
 * rotating and orbiting elements, the pupils that follow the crossovers and gains, the Low
 * column's eyelid, and the shading drawn while columns move. During a preset fade the per-slot
 * steps loop over both views. A column whose chooser is fully open is left out, so only its list
 * shows. Some steps keep the uniforms a previous step set on the same program, so their order
 * matters.
 */
#include "EditorRenderSupport.h"

namespace orvane
{

using namespace juce::gl;

namespace
{
    // Slots are numbered band by band: slot i is in band i / numSlots, at position i % numSlots.
    constexpr int numSlotsInAll = numBands * numSlots;

    /** y of slot s's face (lower edge) in view units, summed in double. */
    float faceBottom (int slot, float H, float verticalOffset) noexcept
    {
        // Each later slot lies 78 pixels lower in value: with H = 561, slot 2 gives (368 - 156) /
        // 561, about 0.378, plus the vertical offset.
        return (float) ((368.0 - 78.0 * slot) / (double) H + (double) verticalOffset);
    }
}

void OrvaneAudioProcessorEditor::drawSlotFaces (const FramePalette& palette, int viewCount)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*elementProgram);

    step.bindTexture ("tex", labelsTexture, 0);
    step.set ("texscale", cellFraction (114.0f, labelsTexture.getWidth()), cellFraction (87.0f, labelsTexture.getHeight()));
    step.set ("size", 114.0f / W, 87.0f / H);
    step.set ("highlight", -1000.0f, 0.0f);
    step.set ("dpi", displayScale);

    for (int v = 0; v < viewCount; ++v)
    {
        const auto& view = presetViews[v];

        for (int i = 0; i < numSlotsInAll; ++i)
        {
            const auto b = i / numSlots, s = i % numSlots;

            // A fully open chooser covers its column, so that column's faces are not drawn.
            if (chooserOpennessEased[b] >= 1.0f)
                continue;

            const auto t = view.modules[i].moduleType;
            const auto& info = moduleTypeInfos[t];

            step.setInt ("id", t);
            step.set ("pos", (float) (114 * b + 11) / W, faceBottom (s, H, verticalOffset));
            // A face shows its hover extent only when the pointer is over this slot itself, and
            // not over a draggable control or a chooser list.
            step.set ("hover", ! overDraggable && hoverCode == i && hoverChooser < 0 ? info.hoverExtent : 0.0f);

            // While a chooser slides during a preset cross-fade the leaving view's
            // selector passes 1, where the face program would start drawing the next
            // face to the left of the column; the face stays inside its column.
            if (s == 0)
                step.set ("selector", std::min (chooserOpennessEased[b] - presetFadeEased + (float) v, 1.0f));

            // Type 0 takes the band's processed palette and full grayscale; other types use their
            // own colours and the band's processed weight.
            step.setColour ("bg", t == 0 ? palette.processed[b][0] : info.bgColour);
            step.setColour ("tx", t == 0 ? palette.processed[b][1] : info.textColour);
            step.set ("grayscale", t == 0 ? 1.0f : bandProcessedEased[b]);

            static constexpr float black[3] {};
            // Types with a mask tile draw their knob in black here; drawModuleElements passes
            // their knob colour together with that tile.
            step.setColour ("kn", info.maskTile >= 0 ? black : info.knobColour);
            step.setColour ("htclr", info.effectiveHighlight());
            step.drawQuad();
        }
    }

    step.disableAttribute();
}

void OrvaneAudioProcessorEditor::drawChooserLists (const FramePalette& palette)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*elementProgram);   // tex, dpi, id and hover as the faces left them

    step.bindTexture ("tex", elementsTexture, 0);
    step.set ("texscale", cellFraction (114.0f, elementsTexture.getWidth()), cellFraction (389.0f, elementsTexture.getHeight()));
    step.set ("size", 114.0f / W, 389.0f / H);
    step.set ("kn", 0.0f, 0.0f, 0.0f);
    step.set ("grayscale", 1.0f);

    // The lists do not slide with a preset cross-fade: one per band, not per view.
    for (int b = 0; b < numBands; ++b)
    {
        // Closed lists are skipped, so every list drawn gets a selector above 1, while the faces'
        // selector is capped at 1.
        if (chooserOpennessEased[b] <= 0.0f)
            continue;

        step.set ("pos", (float) (114 * b + 125) / W, 86.0f / H + verticalOffset);
        step.set ("selector", chooserOpennessEased[b] + 1.0f);

        // Only the hovered list highlights a row, the one given by the hovered code; the other
        // lists get a fixed value.
        if (hoverChooser == b)
            step.set ("highlight", (float) hoverCode, 17.0f);
        else
            step.set ("highlight", 1.0f, 1.0f);

        step.setColour ("bg", palette.processed[b][0]);
        step.setColour ("tx", palette.processed[b][1]);
        step.drawQuad();
    }

    step.disableAttribute();
}

void OrvaneAudioProcessorEditor::drawModuleElements (int viewCount)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*moduleProgram);

    step.bindTexture ("tex", baseTexture, 0);
    step.bindTexture ("moduletex", labelsTexture, 1);
    step.set ("texscale", cellFraction (192.0f, baseTexture.getWidth()), cellFraction (192.0f, baseTexture.getHeight()));
    step.set ("size", 96.0f / W, 96.0f / H);
    // Half the display scale, never below 1: a scale of 3 gives 1.5, and a scale of 1.5 gives 1.
    step.set ("dpi", (float) std::max ((double) displayScale * 0.5, 1.0));

    for (int v = 0; v < viewCount; ++v)
    {
        const auto& view = presetViews[v];

        for (int i = 0; i < numSlotsInAll; ++i)
        {
            const auto b = i / numSlots, s = i % numSlots;

            // Selector and grayscale are per band, so they are set at each band's first slot,
            // before the skip below, and hold for the band's other slots.
            if (s == 0)
            {
                step.set ("selector", chooserOpennessEased[b] - presetFadeEased + (float) v);
                step.set ("grayscale", bandProcessedEased[b]);
            }

            const auto& slot = view.modules[i];

            // Slots of type 0 or less have no elements.
            if (slot.moduleType <= 0 || chooserOpennessEased[b] >= 1.0f)
                continue;

            const auto& info = moduleTypeInfos[slot.moduleType];
            step.setColour ("bg", info.bgColour);
            step.setColour ("tx", info.textColour);
            step.setColour ("kn", info.knobColour);
            step.setInt ("moduleid", info.maskTile);
            step.set ("modulepos", (float) (114 * b + 11) / W, faceBottom (s, H, verticalOffset));
            step.set ("modulesize", W / 114.0f, H / 87.0f);
            step.set ("moduletexscale", cellFraction (114.0f, labelsTexture.getWidth()), cellFraction (87.0f, labelsTexture.getHeight()));

            // Each element reads two values, rotation then orbit, and the loop stops when either
            // list runs out. With three elements and five values, only k = 0 and 1 are drawn,
            // because 2 * 2 + 1 is not below 5.
            for (size_t k = 0; k < info.elements.size() && 2 * k + 1 < slot.elementValues.size(); ++k)
            {
                const auto& element = info.elements[k];
                const auto rotation = slot.elementValues[2 * k];
                const auto orbit = slot.elementValues[2 * k + 1];
                // An orbit of 0.5 gives angle 0, which places the element along the cosine axis; 0
                // and 1 swing it half a turn either way, times the element's orbit scale.
                const auto angle = (orbit - 0.5f) * twoPi * element.orbitAngleScale;

                // Rotation turns the opposite way: 0.5 gives no turn, and a larger value gives a
                // negative angle.
                step.set ("rot", (0.5f - rotation) * twoPi * element.rotationScale);
                // The orbit is centred 34 pixels into the column and at 365 - 78 * s in y, which
                // is summed in double as faceBottom does.
                step.set ("pos",
                          ((float) (114 * b + 34) + element.orbitRadius * std::sin (angle)) / W,
                          (float) (((double) (365 - 78 * s) + (double) (element.orbitRadius * std::cos (angle))) / (double) H
                                   + (double) verticalOffset));
                step.setInt ("id", element.spriteIndex);
                step.drawQuad();
            }
        }
    }

    step.disableAttribute();
    glActiveTexture (GL_TEXTURE0);
}

void OrvaneAudioProcessorEditor::drawColumnEyes (int viewCount)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*spriteProgram);   // the wet knob and switches continue with it

    step.bindTexture ("tex", baseTexture, 0);
    step.set ("texscale", cellFraction (192.0f, baseTexture.getWidth()), cellFraction (192.0f, baseTexture.getHeight()));
    step.set ("size", 96.0f / W, 96.0f / H);
    step.set ("channels", 0.0f, 0.0f, 0.0f, 1.0f);
    step.set ("offset", 0.0f, 0.0f);
    step.set ("rot", 0.0f);
    step.set ("color", 0.0f, 0.0f, 0.0f);
    step.set ("dpi", (float) std::max ((double) displayScale * 0.5, 1.0));

    const auto drawPupil = [&] (int band, float x, float y)
    {
        step.set ("pos", x / W, y / H + verticalOffset);
        // The clip is measured in 96-pixel sprite widths from the pupil's x and spans the column
        // from 114 * band + 11 to 114 * band + 125; band 1 at x = 100 gives 0.26 to 1.45.
        step.set ("clip", ((float) (114 * band + 11) - x) / 96.0f, ((float) (114 * band + 125) - x) / 96.0f);
        step.drawQuad();
    };

    for (int v = 0; v < viewCount; ++v)
    {
        const auto& view = presetViews[v];

        for (int b = 0; b < numBands; ++b)
        {
            if (chooserOpennessEased[b] >= 1.0f)
                continue;

            const auto shift = columnShift (b, v);

            if (b == 0)
            {
                // The Low column's eye looks at the pointer; its pupil sinks under the lid.
                const auto c = lidClosure;
                // At closure 0 the pupil sits at pupilPosition; at 1 both coordinates are halved,
                // x is 3 pixels less and y 25.5 more.
                drawPupil (0, (1.0f - c / 2.0f) * pupilPosition[0] - 3.0f * c + shift,
                              (1.0f - c / 2.0f) * pupilPosition[1] + 25.5f * c);
            }
            else
            {
                // A value of 0.5 leaves the pupil at angle 0; 0 and 1 turn it 0.4 of a full turn
                // either way, on an 8-pixel circle.
                const auto a = (view.crossovers[b - 1] - 0.5f) * 0.8f * twoPi;
                drawPupil (b, (float) (114 * b - 6) + 8.0f * std::sin (a) + shift, 59.0f + 8.0f * std::cos (a));
            }

            // The gain pupil uses the same mapping, 52 pixels to the right of the crossover pupil.
            const auto a = (view.bandGains[b] - 0.5f) * 0.8f * twoPi;
            drawPupil (b, (float) (114 * b + 46) + 8.0f * std::sin (a) + shift, 59.0f + 8.0f * std::cos (a));
        }
    }
}

void OrvaneAudioProcessorEditor::drawEyelid (const FramePalette& palette, int viewCount)
{
    // A lid closed by 0.1 or less, or a fully open Low chooser, draws no eyelid.
    if ((double) lidClosure <= 0.1 || chooserOpennessEased[0] >= 1.0f)
        return;

    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto c = lidClosure;
    const ShaderStep step (*padProgram);

    step.set ("size", 34.0f / W, 34.0f / H);
    // A cubic ease-in-out of the closure: 0.25 gives 0.0625, 0.5 gives 0.5 from both sides, and
    // 0.75 gives 0.9375.
    step.set ("open", c < 0.5f ? 4.0f * std::pow (c, 3.0f) : 1.0f - std::pow (2.0f - 2.0f * c, 3.0f) / 2.0f);

    float colour[3];

    // The lid colour is 70% of the Low band's deeper audible colour and 30% of its area colour.
    for (int i = 0; i < 3; ++i)
        colour[i] = 0.7f * palette.audible[0][1][i] + 0.3f * palette.audible[0][0][i];

    step.setColour ("col", colour);

    for (int v = 0; v < viewCount; ++v)
    {
        const auto xs = columnShift (0, v);
        step.set ("pos", (25.0f + xs) / W, 90.0f / H + verticalOffset);
        // The clip is measured in 34-pixel lid widths from the lid's x, so it always spans pixels
        // 11 to 125, the Low column, however far the view is shifted.
        step.set ("clip", (-14.0f - xs) / 34.0f, (100.0f - xs) / 34.0f);
        step.drawQuad();
    }

    step.disableAttribute();
}

void OrvaneAudioProcessorEditor::drawColumnShading()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const ShaderStep step (*spriteProgram);

    step.bindTexture ("tex", elementsTexture, 0);
    step.set ("texscale", cellFraction (114.0f, elementsTexture.getWidth()), cellFraction (389.0f, elementsTexture.getHeight()));
    step.set ("size", 114.0f / W, 389.0f / H);
    step.set ("channels", 0.0f, 0.0f, 1.0f, 0.0f);
    step.set ("offset", 0.0f, 0.0f);
    step.set ("color", 0.0f, 0.0f, 0.0f);
    step.set ("dpi", displayScale);
    step.set ("rot", 0.0f);
    step.set ("clip", 0.0f, 1.0f);

    for (int b = 0; b < numBands; ++b)
    {
        const auto c = chooserOpennessEased[b];

        // Shading is drawn only while this band's chooser is between closed and open, or while a
        // preset fade runs.
        if ((c > 0.0f && c < 1.0f) || presetFade > 0.0f)
        {
            step.set ("pos", (float) (114 * b + 11) / W, 86.0f / H + verticalOffset);
            step.drawQuad();
        }
    }

    step.disableAttribute();
}

} // namespace orvane
