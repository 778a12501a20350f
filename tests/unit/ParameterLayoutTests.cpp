/*
 * Pins the processor's published parameter list against a hand-written table of 54 rows, and
 * checks the id helpers that map between names and positions. The fixture test walks every row and
 * compares the published parameter at that position field by field. It also checks the row against
 * layoutIndex and ParameterIds::all(), so both lookup directions agree with the table. Two free
 * tests check that ParameterIds::info reports a band, slot and kind that rebuild the same id, and
 * that layoutIndex refuses near-miss strings. A last test checks that an APVTS listener on a type
 * parameter receives the plain type number.
 */
#include "ProcessorFixture.h"

namespace orvane::test
{
namespace
{

// Only chooses which JUCE parameter class and range checks apply to a row; it is separate from
// ParameterIds::Kind, which the info test uses.
enum class Kind { floatParam, intParam, boolParam };

struct Row
{
    // Index into getParameters(); the rows are written in this order, so each position also equals
    // the row's array index.
    int position;
    const char* id;
    const char* name;
    Kind kind;
    // Compared two ways: by converting the parameter's normalised default back to plain, and by
    // reading the live value through the fixture.
    float defaultValue;   // plain value
};

// The published layout, written out by hand so that a reordering or renaming
// in the code shows up here.
const Row layout[] = {
    {  0, "b0m0val",  "Low Module 1 Value",      Kind::floatParam, 0.0f },
    {  1, "b0m0id",   "Low Module 1 Type",       Kind::intParam,   0.0f },
    {  2, "b0m1val",  "Low Module 2 Value",      Kind::floatParam, 0.0f },
    {  3, "b0m1id",   "Low Module 2 Type",       Kind::intParam,   0.0f },
    {  4, "b0m2val",  "Low Module 3 Value",      Kind::floatParam, 0.0f },
    {  5, "b0m2id",   "Low Module 3 Type",       Kind::intParam,   0.0f },
    {  6, "b0m3val",  "Low Module 4 Value",      Kind::floatParam, 0.0f },
    {  7, "b0m3id",   "Low Module 4 Type",       Kind::intParam,   0.0f },
    {  8, "b0gain",   "Low Gain",                Kind::floatParam, 0.5f },
    {  9, "b0mute",   "Low Mute",                Kind::boolParam,  0.0f },
    { 10, "b0solo",   "Low Solo",                Kind::boolParam,  0.0f },
    { 11, "b0bypass", "Low Bypass",              Kind::boolParam,  0.0f },
    { 12, "b1m0val",  "Low Mid Module 1 Value",  Kind::floatParam, 0.0f },
    { 13, "b1m0id",   "Low Mid Module 1 Type",   Kind::intParam,   0.0f },
    { 14, "b1m1val",  "Low Mid Module 2 Value",  Kind::floatParam, 0.0f },
    { 15, "b1m1id",   "Low Mid Module 2 Type",   Kind::intParam,   0.0f },
    { 16, "b1m2val",  "Low Mid Module 3 Value",  Kind::floatParam, 0.0f },
    { 17, "b1m2id",   "Low Mid Module 3 Type",   Kind::intParam,   0.0f },
    { 18, "b1m3val",  "Low Mid Module 4 Value",  Kind::floatParam, 0.0f },
    { 19, "b1m3id",   "Low Mid Module 4 Type",   Kind::intParam,   0.0f },
    { 20, "b1cross",  "Low Mid Crossover",       Kind::floatParam, 0.25f },
    { 21, "b1gain",   "Low Mid Gain",            Kind::floatParam, 0.5f },
    { 22, "b1mute",   "Low Mid Mute",            Kind::boolParam,  0.0f },
    { 23, "b1solo",   "Low Mid Solo",            Kind::boolParam,  0.0f },
    { 24, "b1bypass", "Low Mid Bypass",          Kind::boolParam,  0.0f },
    { 25, "b2m0val",  "High Mid Module 1 Value", Kind::floatParam, 0.0f },
    { 26, "b2m0id",   "High Mid Module 1 Type",  Kind::intParam,   0.0f },
    { 27, "b2m1val",  "High Mid Module 2 Value", Kind::floatParam, 0.0f },
    { 28, "b2m1id",   "High Mid Module 2 Type",  Kind::intParam,   0.0f },
    { 29, "b2m2val",  "High Mid Module 3 Value", Kind::floatParam, 0.0f },
    { 30, "b2m2id",   "High Mid Module 3 Type",  Kind::intParam,   0.0f },
    { 31, "b2m3val",  "High Mid Module 4 Value", Kind::floatParam, 0.0f },
    { 32, "b2m3id",   "High Mid Module 4 Type",  Kind::intParam,   0.0f },
    { 33, "b2cross",  "High Mid Crossover",      Kind::floatParam, 0.5f },
    { 34, "b2gain",   "High Mid Gain",           Kind::floatParam, 0.5f },
    { 35, "b2mute",   "High Mid Mute",           Kind::boolParam,  0.0f },
    { 36, "b2solo",   "High Mid Solo",           Kind::boolParam,  0.0f },
    { 37, "b2bypass", "High Mid Bypass",         Kind::boolParam,  0.0f },
    { 38, "b3m0val",  "High Module 1 Value",     Kind::floatParam, 0.0f },
    { 39, "b3m0id",   "High Module 1 Type",      Kind::intParam,   0.0f },
    { 40, "b3m1val",  "High Module 2 Value",     Kind::floatParam, 0.0f },
    { 41, "b3m1id",   "High Module 2 Type",      Kind::intParam,   0.0f },
    { 42, "b3m2val",  "High Module 3 Value",     Kind::floatParam, 0.0f },
    { 43, "b3m2id",   "High Module 3 Type",      Kind::intParam,   0.0f },
    { 44, "b3m3val",  "High Module 4 Value",     Kind::floatParam, 0.0f },
    { 45, "b3m3id",   "High Module 4 Type",      Kind::intParam,   0.0f },
    { 46, "b3cross",  "High Crossover",          Kind::floatParam, 0.75f },
    { 47, "b3gain",   "High Gain",               Kind::floatParam, 0.5f },
    { 48, "b3mute",   "High Mute",               Kind::boolParam,  0.0f },
    { 49, "b3solo",   "High Solo",               Kind::boolParam,  0.0f },
    { 50, "b3bypass", "High Bypass",             Kind::boolParam,  0.0f },
    { 51, "wet",          "Wet",                 Kind::floatParam, 1.0f },
    { 52, "oversampling", "Quality",             Kind::boolParam,  1.0f },
    { 53, "ab",           "A/B",                 Kind::boolParam,  0.0f },
};

using ParameterLayout = ProcessorFixture;

// Band 0 takes positions 0–11 and has no crossover. Bands 1–3 take 13 each, with a crossover
// before gain, so 12 + 3 × 13 = 51. Wet, oversampling and ab bring the total to 54.
TEST_F (ParameterLayout, PublishesExactlyTheFiftyFourParametersInOrder)
{
    const auto& published = processor.getParameters();
    // ASSERT ends the test on a size mismatch, since published[row.position] below would otherwise
    // index past the end.
    ASSERT_EQ (published.size(), (int) std::size (layout));

    for (const auto& row : layout)
    {
        SCOPED_TRACE (row.id);
        // Every row must be a RangedAudioParameter; the kind-specific casts below then narrow it
        // further.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (published[row.position]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), row.id);
        // 100 characters is longer than any name in the table, so the full name is compared rather
        // than a shortened one.
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());

        const auto& range = p->getNormalisableRange();

        switch (row.kind)
        {
            case Kind::floatParam:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                // Every float parameter is a plain 0..1 range with no step and linear skew, so its
                // normalised and plain values coincide.
                EXPECT_EQ (range.start, 0.0f);
                EXPECT_EQ (range.end, 1.0f);
                EXPECT_EQ (range.interval, 0.0f);
                EXPECT_EQ (range.skew, 1.0f);
                break;

            case Kind::intParam:
                ASSERT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr);
                EXPECT_EQ (range.start, 0.0f);
                // Module types span the integers 0 to 16.
                EXPECT_EQ (range.end, 16.0f);
                break;

            case Kind::boolParam:
                ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                break;
        }

        // The fixture's plain() must still equal the default, because nothing has been set on this
        // fresh processor.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ (plain (row.id), row.defaultValue);
        // layoutIndex maps id to position and ParameterIds::all() maps position to id; both must
        // match the row.
        EXPECT_EQ (OrvaneAudioProcessor::layoutIndex (row.id), row.position);
        EXPECT_EQ (ParameterIds::all()[row.position], row.id);
    }
}

TEST (ParameterIds, InfoNamesTheBandSlotAndKindOfEveryPosition)
{
    // No processor is needed here; ParameterIds is queried directly for each index.
    for (int index = 0; index < ParameterIds::numParameters; ++index)
    {
        const auto& id = ParameterIds::all()[index];
        const auto info = ParameterIds::info (index);
        SCOPED_TRACE (id);

        // Each case rebuilds the id only from the band and slot that info reports, so a wrong band
        // or slot produces a different id and fails.
        switch (info.kind)
        {
            case ParameterIds::Kind::moduleValue: EXPECT_EQ (id, ParameterIds::moduleValue (info.band, info.slot)); break;
            case ParameterIds::Kind::moduleType:  EXPECT_EQ (id, ParameterIds::moduleType (info.band, info.slot)); break;
            case ParameterIds::Kind::crossover:   EXPECT_EQ (id, ParameterIds::crossover (info.band)); break;
            case ParameterIds::Kind::gain:        EXPECT_EQ (id, ParameterIds::gain (info.band)); break;
            case ParameterIds::Kind::mute:        EXPECT_EQ (id, ParameterIds::mute (info.band)); break;
            case ParameterIds::Kind::solo:        EXPECT_EQ (id, ParameterIds::solo (info.band)); break;
            case ParameterIds::Kind::bypass:      EXPECT_EQ (id, ParameterIds::bypass (info.band)); break;
            case ParameterIds::Kind::wet:         EXPECT_EQ (id, "wet"); break;
            case ParameterIds::Kind::oversampling:EXPECT_EQ (id, "oversampling"); break;
            case ParameterIds::Kind::ab:          EXPECT_EQ (id, "ab"); break;
        }
    }
}

TEST (ParameterIds, LayoutIndexRefusesEverythingElse)
{
    // Each entry is a near miss: a prefix, one character too many or too few, band 4 or higher,
    // slot 4 or higher, a crossover on band 0 (which has none), changed case, surrounding
    // whitespace, leading zeros, or an unrelated word.
    const char* const notOurs[] = {
        "", "b", "b0", "b0m", "b0m0", "b0m0va", "b0m0vall", "b0m0idx", "b0cross", "b4gain", "b9gain", "b-1gain",
        "bxm0val", "b0m4val", "b0m9id", "B0gain", "b0Gain", "wet ", " wet", "Wet", "ab\n", "bypass", "Bypass",
        "Program", "b1crosss", "b3bypas", "b0mute0", "b00gain", "b0m00val", "oversamplin",
    };

    // -1 is the not-found answer; the quotes streamed into the message make empty and whitespace
    // ids visible when this fails.
    for (const auto* id : notOurs)
        EXPECT_EQ (OrvaneAudioProcessor::layoutIndex (juce::String::fromUTF8 (id)), -1) << '"' << id << '"';

    // Text that is not ASCII at the digit positions must not be read as a digit.
    EXPECT_EQ (OrvaneAudioProcessor::layoutIndex (juce::String (juce::CharPointer_UTF8 ("b\xc3\xa9gain"))), -1);
}

TEST_F (ParameterLayout, TypeParameterDeliversItsIdToListeners)
{
    // Keeps only the last delivered value. Its start of -1 is outside the type range, so a missed
    // callback leaves a visible mismatch.
    struct Recorder : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float v) override { last = v; }
        float last = -1.0f;
    } recorder;

    processor.parameters.addParameterListener ("b2m1id", &recorder);
    // The fixture's normalisedModuleType supplies the normalised form of type 10; the listener
    // must receive the plain number 10.
    parameter ("b2m1id").setValueNotifyingHost (normalisedModuleType (10));
    EXPECT_EQ (recorder.last, 10.0f);
    parameter ("b2m1id").setValueNotifyingHost (0.0f);
    EXPECT_EQ (recorder.last, 0.0f);
    // The recorder lives on this stack frame, so it has to be removed before the test returns.
    processor.parameters.removeParameterListener ("b2m1id", &recorder);
}

} // namespace
} // namespace orvane::test
