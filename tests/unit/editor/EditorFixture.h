#pragma once

#include "EditorTestAccess.h"
#include "ProcessorFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace orvane::test
{

/** Stands in for the browser and the real mouse pointer, and remembers every call. */
class RecordingPlatform final : public EditorPlatform
{
public:
    void openWebPage (const juce::URL& url) override                        { webPages.push_back (url.toString (true)); }
    juce::StringArray takeUnopenedWebPages() override                       { return {}; }
    void setMousePosition (juce::Point<int> screenPosition) override        { mousePositions.push_back (screenPosition); }
    void enableUnboundedMouseMovement (const juce::MouseEvent&, bool enable) override { unbounded.push_back (enable); }

    std::vector<juce::String> webPages;
    std::vector<juce::Point<int>> mousePositions;
    std::vector<bool> unbounded;
};

/** Listens to the processor the way a host's wrapper does: what the host would be
    told about values and gestures, in order. */
class HostRecorder : public juce::AudioProcessorListener
{
public:
    enum class Kind { value, begin, end };

    struct Call
    {
        Kind kind;
        int index;
        float value;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { calls.push_back ({ Kind::value, index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { calls.push_back ({ Kind::begin, index, 0.0f }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override   { calls.push_back ({ Kind::end, index, 0.0f }); }

    std::vector<float> valuesOf (int index) const
    {
        std::vector<float> values;

        for (const auto& c : calls)
            if (c.kind == Kind::value && c.index == index)
                values.push_back (c.value);

        return values;
    }

    int count (Kind kind, int index) const
    {
        return (int) std::count_if (calls.begin(), calls.end(), [=] (const Call& c) { return c.kind == kind && c.index == index; });
    }

    int count (Kind kind) const
    {
        return (int) std::count_if (calls.begin(), calls.end(), [=] (const Call& c) { return c.kind == kind; });
    }

    /** Empty when every gesture end follows a begin of the same parameter and every
        begin is ended; otherwise says what went wrong. */
    juce::String gestureFault() const
    {
        std::map<int, int> open;

        for (const auto& c : calls)
        {
            if (c.kind == Kind::begin && ++open[c.index] > 1)
                return "gesture begun twice for parameter " + juce::String (c.index);

            if (c.kind == Kind::end && --open[c.index] < 0)
                return "gesture ended without a begin for parameter " + juce::String (c.index);
        }

        for (const auto& [index, depth] : open)
            if (depth != 0)
                return "gesture left open for parameter " + juce::String (index);

        return {};
    }

    /** Empty when every value arrives while a gesture of its own parameter is open;
        otherwise names the first that does not. */
    juce::String valueOutsideGesture() const
    {
        std::map<int, int> open;

        for (const auto& c : calls)
        {
            if (c.kind == Kind::begin)
                ++open[c.index];
            else if (c.kind == Kind::end)
                --open[c.index];
            else if (open[c.index] <= 0)
                return "parameter " + juce::String (c.index) + " set to " + juce::String (c.value) + " outside a gesture of its own";
        }

        return {};
    }

    std::vector<Call> calls;
};

/** A processor with its editor opened the way a host opens it, but headless: the
    editor's timer is stopped so that the tests drive its ticks, its platform calls
    are recorded, and the pointer is simulated with synthetic mouse events.

    The editor sits at screen position (300, 200), so screen and editor positions differ.
    Everything is public so that tables of cases can drive a fixture. */
class EditorFixture : public ProcessorFixture
{
public:
    static constexpr int screenX = 300, screenY = 200;

    using ProcessorFixture::processor;
    using ProcessorFixture::parameter;
    using ProcessorFixture::set;

    ~EditorFixture() override
    {
        closeEditor();
        processor.removeListener (&host);
    }

    OrvaneAudioProcessorEditor& openEditor()
    {
        jassert (editor == nullptr);
        editor.reset (dynamic_cast<OrvaneAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        jassert (editor != nullptr);
        access = std::make_unique<EditorTestAccess> (*editor);
        access->stopTimer();

        auto recording = std::make_unique<RecordingPlatform>();
        platform = recording.get();
        access->setPlatform (std::move (recording));

        editor->setTopLeftPosition (screenX, screenY);
        processor.addListener (&host);
        return *editor;
    }

    void closeEditor()
    {
        access.reset();
        platform = nullptr;
        editor.reset();
    }

    void tick (int numTicks = 1)    { access->tick (numTicks); }

    //==============================================================================
    // The pointer. Moves come before presses, as from a real mouse; a drag is fed one
    // pixel at a time, since the fine mode and the overshoot work per event.
    juce::MouseEvent mouseEvent (juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1, bool dragged = false) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 editor.get(), editor.get(), now, downPosition, now, clicks, dragged };
    }

    void move (float x, float y)
    {
        pointer = downPosition = { x, y };
        editor->mouseMove (mouseEvent (pointer, {}));
    }

    void exit()
    {
        editor->mouseExit (mouseEvent (pointer, {}));
    }

    /** A still pointer sends no move before its press. */
    void press (float x, float y, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        if (pointer != juce::Point<float> { x, y })
            move (x, y);

        downPosition = pointer;
        editor->mouseDown (mouseEvent (pointer, mods.withFlags (juce::ModifierKeys::leftButtonModifier), clicks));
    }

    /** Drags in steps of one pixel (diagonally where both axes move) to (x, y). */
    void dragTo (float x, float y, juce::ModifierKeys mods = {})
    {
        while (pointer != juce::Point<float> { x, y })
        {
            pointer.x += (float) juce::jlimit (-1, 1, juce::roundToInt (x - pointer.x));
            pointer.y += (float) juce::jlimit (-1, 1, juce::roundToInt (y - pointer.y));
            editor->mouseDrag (mouseEvent (pointer, mods.withFlags (juce::ModifierKeys::leftButtonModifier), 1, true));
        }
    }

    void dragBy (float dx, float dy, juce::ModifierKeys mods = {})   { dragTo (pointer.x + dx, pointer.y + dy, mods); }

    void release (juce::ModifierKeys mods = {}, int clicks = 1)
    {
        editor->mouseUp (mouseEvent (pointer, mods, clicks, pointer != downPosition));
    }

    void click (float x, float y)
    {
        press (x, y);
        release();
    }

    /** Two clicks and the double-click that the framework sends after the second release. */
    void doubleClick (float x, float y)
    {
        click (x, y);
        press (x, y, {}, 2);
        release ({}, 2);
        editor->mouseDoubleClick (mouseEvent (pointer, {}, 2));
    }

    void wheel (float x, float y, float deltaY, juce::ModifierKeys mods = {})
    {
        move (x, y);
        wheelHere (deltaY, mods);
    }

    /** A wheel step where the pointer is, with no move before it, as under a held button. */
    void wheelHere (float deltaY, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        editor->mouseWheelMove (mouseEvent (pointer, mods), details);
    }

    static juce::ModifierKeys shift()   { return juce::ModifierKeys (juce::ModifierKeys::shiftModifier); }
    static juce::ModifierKeys alt()     { return juce::ModifierKeys (juce::ModifierKeys::altModifier); }

    //==============================================================================
    // Undo: the parameter tree records changes only when it flushes, so every read flushes first.
    juce::StringArray undoNames()
    {
        processor.parameters.copyState();
        return processor.undoManager.getUndoDescriptions();
    }

    /** Forgets every transaction and opens a fresh one, as every finished edit leaves it. */
    void clearUndo()
    {
        processor.parameters.copyState();
        processor.undoManager.clearUndoHistory();
        processor.undoManager.beginNewTransaction();
    }

    /** The normalised value of a parameter, as the host reads it. */
    float normalised (const juce::String& id)    { return parameter (id).getValue(); }

    //==============================================================================
    // Where things are on screen, in editor pixels.
    static juce::Point<float> gainKnob (int band)         { return { 94.0f + 114.0f * (float) band, 454.0f }; }
    static juce::Point<float> crossoverKnob (int n)       { return { 42.0f + 114.0f * (float) n, 454.0f }; }
    static juce::Point<float> wetKnob()                   { return { 450.0f, 514.0f }; }
    static juce::Point<float> eyes()                      { return { 42.0f, 454.0f }; }
    static juce::Point<float> oversamplingSwitch()        { return { 365.0f, 530.0f }; }
    static juce::Point<float> abSwitch()                  { return { 256.0f, 514.0f }; }
    static juce::Point<float> copyButton()                { return { 221.0f, 514.0f }; }
    static juce::Point<float> logo()                      { return { 70.0f, 530.0f }; }
    static juce::Point<float> nowhere()                   { return { 180.0f, 500.0f }; }

    /** A point of slot m of band b, at the given fraction of the column's width. */
    static juce::Point<float> slot (int b, int m, float across = 0.7f)
    {
        return { std::floor (11.0f + 114.0f * ((float) b + across)), 145.0f + 78.0f * (float) m };
    }

    /** The middle of a chooser row of band b's column (the row shows module type t). */
    static juce::Point<float> chooserRow (int b, int t)
    {
        return { std::floor (11.0f + 114.0f * ((float) b + 0.7f)), std::floor (86.0f + (389.0f / 17.0f) * ((float) t + 0.5f)) };
    }

    /** The crossover handle k (0..2) at the crossover position shown now. */
    juce::Point<float> handle (int k)
    {
        return { std::round (74.0f + 330.0f * access->currentView().crossovers[k]), 50.0f };
    }

    /** The middle of button k (0 mute, 1 solo, 2 bypass) of band b in the crossover strip. */
    juce::Point<float> bandButton (int b, int k)
    {
        float left, right;
        EditorLayout::bandRegionBounds (b, access->currentView().crossovers, left, right);
        const auto layout = EditorLayout::bandButtonLayout (left, right);
        jassert (layout.arrangement == EditorLayout::ButtonLayout::Arrangement::row);
        return { (float) layout.x0 + 15.0f * (float) k + 7.0f, 31.0f };
    }

    void moveTo (juce::Point<float> p)                      { move (p.x, p.y); }
    void pressAt (juce::Point<float> p, juce::ModifierKeys mods = {})   { press (p.x, p.y, mods); }
    void clickAt (juce::Point<float> p)                     { click (p.x, p.y); }
    void doubleClickAt (juce::Point<float> p)               { doubleClick (p.x, p.y); }
    void wheelAt (juce::Point<float> p, float deltaY, juce::ModifierKeys mods = {}) { wheel (p.x, p.y, deltaY, mods); }

    //==============================================================================
    std::unique_ptr<OrvaneAudioProcessorEditor> editor;
    std::unique_ptr<EditorTestAccess> access;
    RecordingPlatform* platform = nullptr;
    HostRecorder host;

    juce::Point<float> pointer, downPosition;
};

} // namespace orvane::test
