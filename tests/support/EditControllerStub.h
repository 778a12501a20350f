/*
 * Supplies a VST3 edit controller in which every method returns a fixed answer and stores nothing.
 * As a parameter source it is empty: it has no parameters, its conversions are identities, and
 * every value query reads 0. Reference counting is fixed, so the object is never deleted through
 * the interface and lives as long as its owner keeps it.
 */
#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace orvane::test
{

/** A VST3 edit controller that does nothing and is owned by the test. The
    processor tells the framework's controller from its other listeners by this
    interface, so a stand-in for it derives from this and from
    juce::AudioProcessorListener. */
struct EditControllerStub : Steinberg::Vst::IEditController
{
    using tresult = Steinberg::tresult;
    using ParamID = Steinberg::Vst::ParamID;
    using ParamValue = Steinberg::Vst::ParamValue;

    // Hands out no interface, not even IEditController itself, so queryInterface never yields a
    // pointer that needs releasing.
    tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override    { *obj = nullptr; return Steinberg::kNoInterface; }
    // addRef and release both return 1 and never delete, because the object belongs to the test.
    Steinberg::uint32 PLUGIN_API addRef() override                                    { return 1; }
    Steinberg::uint32 PLUGIN_API release() override                                   { return 1; }

    // The context argument is never read, so null is accepted as well.
    tresult PLUGIN_API initialize (Steinberg::FUnknown*) override                    { return Steinberg::kResultOk; }
    tresult PLUGIN_API terminate() override                                           { return Steinberg::kResultOk; }
    tresult PLUGIN_API setComponentState (Steinberg::IBStream*) override              { return Steinberg::kResultOk; }
    tresult PLUGIN_API setState (Steinberg::IBStream*) override                       { return Steinberg::kResultOk; }
    tresult PLUGIN_API getState (Steinberg::IBStream*) override                       { return Steinberg::kResultOk; }
    // Zero parameters; this matches getParameterInfo, which declines every index.
    Steinberg::int32 PLUGIN_API getParameterCount() override                          { return 0; }
    tresult PLUGIN_API getParameterInfo (Steinberg::int32, Steinberg::Vst::ParameterInfo&) override           { return Steinberg::kResultFalse; }
    tresult PLUGIN_API getParamStringByValue (ParamID, ParamValue, Steinberg::Vst::String128) override        { return Steinberg::kResultFalse; }
    tresult PLUGIN_API getParamValueByString (ParamID, Steinberg::Vst::TChar*, ParamValue&) override         { return Steinberg::kResultFalse; }
    // This conversion and the one below return their input, so 0.25 stays 0.25 in either direction
    // and a round trip changes nothing.
    ParamValue PLUGIN_API normalizedParamToPlain (ParamID, ParamValue v) override     { return v; }
    ParamValue PLUGIN_API plainParamToNormalized (ParamID, ParamValue v) override     { return v; }
    // Always 0.0, even after setParamNormalized, because no value is stored.
    ParamValue PLUGIN_API getParamNormalized (ParamID) override                       { return 0.0; }
    tresult PLUGIN_API setParamNormalized (ParamID, ParamValue) override              { return Steinberg::kResultOk; }
    // The handler is dropped, so nothing this controller does can reach a host's component
    // handler.
    tresult PLUGIN_API setComponentHandler (Steinberg::Vst::IComponentHandler*) override { return Steinberg::kResultOk; }
    Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString) override       { return nullptr; }
};

} // namespace orvane::test
