// Unit tests of what a VST3 host hears of the editor's changes: every change a person
// makes in the editor is an edit inside a gesture of its own parameter, since a host
// takes an edit only inside its gesture and records touch automation only there.

#include "EditControllerStub.h"
#include "EditorFixture.h"

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

namespace orvane::test
{
namespace
{

/** Stands where the framework's VST3 edit controller stands: the processor keeps such
    a listener for itself and tells it only of edits, never of the values it sets on
    its own (an A/B switch's pushes, the gain it brings back itself). */
class RecordingEditController final : public HostRecorder,
                                      public EditControllerStub
{
};

struct InteractionCase
{
    const char* name;
    std::function<void (EditorFixture&)> prepare;
    std::function<void (EditorFixture&)> interact;
    std::vector<juce::String> edited;   // the parameters the host must hear edited, by id
};

std::ostream& operator<< (std::ostream& stream, const InteractionCase& c)   { return stream << c.name; }

class EditGestures : public EditorFixture,
                     public ::testing::WithParamInterface<InteractionCase>
{
protected:
    void SetUp() override
    {
        openEditor();
        processor.addListener (&controller);
    }

    void TearDown() override
    {
        processor.removeListener (&controller);
    }

    std::set<std::string> editedIds() const
    {
        std::set<std::string> ids;

        for (const auto& c : controller.calls)
            if (c.kind == HostRecorder::Kind::value)
                ids.insert (ParameterIds::all()[c.index].toStdString());

        return ids;
    }

    RecordingEditController controller;
};

TEST_P (EditGestures, EveryChangeIsAnEditInsideAGestureOfItsParameter)
{
    const auto& c = GetParam();

    if (c.prepare != nullptr)
        c.prepare (*this);

    controller.calls.clear();
    c.interact (*this);

    const auto outside = controller.valueOutsideGesture();
    EXPECT_TRUE (outside.isEmpty()) << outside;

    const auto unbalanced = controller.gestureFault();
    EXPECT_TRUE (unbalanced.isEmpty()) << unbalanced;

    std::set<std::string> expected;

    for (const auto& id : c.edited)
        expected.insert (id.toStdString());

    EXPECT_EQ (editedIds(), expected);
}

using F = EditorFixture;

void setOnAnotherThread (F& f, const juce::String& id, float plainValue)
{
    std::thread automation ([&] { f.set (id, plainValue); });
    automation.join();
}

const InteractionCase interactionCases[] {
    // A knob drag: the gesture that every other kind must match.
    { "KnobDrag", nullptr,
      [] (F& f) { f.pressAt (F::gainKnob (2)); f.dragBy (0, -10); f.release(); },
      { ParameterIds::gain (2) } },

    // A wheel step over the knob being dragged belongs to the drag's gesture.
    { "WheelStepDuringADragOfTheSameKnob", nullptr,
      [] (F& f) { f.pressAt (F::gainKnob (2)); f.dragBy (0, -10); f.wheelHere (0.5f); f.dragBy (0, -10); f.release(); },
      { ParameterIds::gain (2) } },

    { "TypeChoice",
      [] (F& f) { f.set (ParameterIds::moduleType (2, 0), (float) ModuleType::softClip); },
      [] (F& f) { f.clickAt (F::slot (2, 0, 0.1f)); f.tick (17); f.clickAt (F::chooserRow (2, (int) ModuleType::gain)); },
      { ParameterIds::moduleValue (2, 0), ParameterIds::moduleType (2, 0) } },

    { "Quality", nullptr,
      [] (F& f) { f.clickAt (F::oversamplingSwitch()); },
      { ParameterIds::oversamplingId } },

    // The preset values that the switch brings along are the processor's, no edits.
    { "ABSwitch",
      [] (F& f) { store (f.processor.presets[1].wet, 0.25f); store (f.processor.presets[1].bandGains[1], 0.8f); },
      [] (F& f) { f.clickAt (F::abSwitch()); },
      { ParameterIds::abId } },

    { "Mute", nullptr,
      [] (F& f) { f.clickAt (f.bandButton (1, 0)); },
      { ParameterIds::mute (1) } },

    { "Unmute",
      [] (F& f) { f.set (ParameterIds::mute (1), 1.0f); },
      [] (F& f) { f.clickAt (f.bandButton (1, 0)); },
      { ParameterIds::mute (1) } },

    { "UnmuteOfABandSilencedByItsGain",
      [] (F& f) { f.set (ParameterIds::gain (2), 0.01f); },
      [] (F& f) { f.clickAt (f.bandButton (2, 0)); },
      { ParameterIds::gain (2), ParameterIds::mute (2) } },

    // The view still shows the gain from before the automation lowered it, but the
    // gain comes back as the person's edit all the same.
    { "UnmuteWithTheGainLoweredByAutomationNotYetShown",
      [] (F& f) { f.set (ParameterIds::mute (2), 1.0f); setOnAnotherThread (f, ParameterIds::gain (2), 0.0f); },
      [] (F& f) { f.clickAt (f.bandButton (2, 0)); },
      { ParameterIds::gain (2), ParameterIds::mute (2) } },

    { "Solo", nullptr,
      [] (F& f) { f.clickAt (f.bandButton (3, 1)); },
      { ParameterIds::solo (3) } },

    { "Bypass", nullptr,
      [] (F& f) { f.clickAt (f.bandButton (0, 2)); },
      { ParameterIds::bypass (0) } },

    { "DoubleClickResetOfASlot",
      [] (F& f) { f.set (ParameterIds::moduleType (1, 1), (float) ModuleType::softClip); f.set (ParameterIds::moduleValue (1, 1), 0.6f); },
      [] (F& f) { f.doubleClickAt (F::slot (1, 1)); },
      { ParameterIds::moduleValue (1, 1) } },

    { "DoubleClickResetOfACrossoverKnob",
      [] (F& f) { f.set (ParameterIds::crossover (2), 0.4f); },
      [] (F& f) { f.doubleClickAt (F::crossoverKnob (2)); },
      { ParameterIds::crossover (2) } },

    { "DoubleClickResetOfACrossoverHandle",
      [] (F& f) { f.set (ParameterIds::crossover (2), 0.4f); },
      [] (F& f) { f.doubleClickAt (f.handle (1)); },
      { ParameterIds::crossover (2) } },

    { "DoubleClickResetOfAGain",
      [] (F& f) { f.set (ParameterIds::gain (3), 0.8f); },
      [] (F& f) { f.doubleClickAt (F::gainKnob (3)); },
      { ParameterIds::gain (3) } },

    { "DoubleClickResetOfWet",
      [] (F& f) { f.set (ParameterIds::wetId, 0.3f); },
      [] (F& f) { f.doubleClickAt (F::wetKnob()); },
      { ParameterIds::wetId } },

    { "WheelStepOfAGain", nullptr,
      [] (F& f) { f.wheelAt (F::gainKnob (1), 0.5f); },
      { ParameterIds::gain (1) } },

    { "WheelStepOfACrossoverKnob", nullptr,
      [] (F& f) { f.wheelAt (F::crossoverKnob (1), -0.5f); },
      { ParameterIds::crossover (1) } },

    { "WheelStepOfASlot",
      [] (F& f) { f.set (ParameterIds::moduleType (0, 0), (float) ModuleType::heavy); },
      [] (F& f) { f.wheelAt (F::slot (0, 0), 1.0f); },
      { ParameterIds::moduleValue (0, 0) } }
};

INSTANTIATE_TEST_SUITE_P (EveryKindOfEdit, EditGestures, ::testing::ValuesIn (interactionCases),
                          [] (const ::testing::TestParamInfo<InteractionCase>& info) { return std::string (info.param.name); });

//==============================================================================
// A double-click on a knob brings its parameter back to the parameter's own
// default, and that value is the one the host hears last.
class DoubleClickResets : public EditorFixture
{
protected:
    void SetUp() override    { openEditor(); }
};

TEST_F (DoubleClickResets, AGainOrWetGoesBackToItsParametersDefault)
{
    struct Case
    {
        const char* what;
        juce::String id;
        float start;
        juce::Point<float> knob;
    };

    const Case cases[] {
        { "band 3 gain", ParameterIds::gain (3), 0.8f, gainKnob (3) },
        { "wet",         ParameterIds::wetId,    0.3f, wetKnob() }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& p = parameter (c.id);
        set (c.id, c.start);
        ASSERT_NE (p.getValue(), p.getDefaultValue()) << "a reset from the default would show nothing";

        host.calls.clear();
        doubleClickAt (c.knob);

        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());

        const auto heard = host.valuesOf (p.getParameterIndex());
        ASSERT_FALSE (heard.empty()) << "the host heard no edit";
        EXPECT_FLOAT_EQ (heard.back(), p.getDefaultValue());
    }
}

} // namespace
} // namespace orvane::test
