// Unit tests of the editor's module-type table and the view records built on it.

#include "editor/EditorViews.h"

#include <gtest/gtest.h>
#include <cmath>

namespace orvane
{
namespace
{

// Holds one filled copy of the module-type table, so each test reads the data fillModuleTypeInfos
// builds. Indexing casts the enum to its integer, so the array must be in type-id order.
struct Table
{
    Table()    { fillModuleTypeInfos (infos); }

    const ModuleTypeInfo& operator[] (ModuleType type) const   { return infos[(int) type]; }

    ModuleTypeInfo infos[numModuleTypes];
};

// One expected row per module type. elements is the number of sprite elements the type has, which
// also sets how many element values a slot of that type keeps.
struct TypeCase
{
    ModuleType type;
    const char* name;
    float defaultValue;   // what a newly chosen slot gets
    float hoverExtent;
    int32_t maskTile;
    size_t elements;
};

// Rows must stay in type-id order: the first test asserts that row id holds type id before it
// indexes the table with that row's type.
constexpr TypeCase typeCases[] {
    { ModuleType::none,         "None",          0.0f,  1.0f, -1, 0 },
    { ModuleType::softClip,     "Soft Clip",     0.0f,  0.4f, -1, 1 },
    { ModuleType::hardClip,     "Hard Clip",     0.0f,  0.4f, -1, 1 },
    { ModuleType::heavy,        "Heavy",         0.0f,  0.4f, -1, 1 },
    { ModuleType::asym,         "Asym",          0.0f,  0.4f, -1, 1 },
    { ModuleType::rectify,      "Rectify",       0.0f,  0.4f, -1, 1 },
    { ModuleType::fold,         "Fold",          0.0f,  0.4f, -1, 1 },
    { ModuleType::sineFold,     "Sine Fold",     0.0f,  0.4f,  0, 1 },
    { ModuleType::zeroCross,    "Zero Cross",    0.0f,  0.4f,  8, 2 },
    { ModuleType::bitCrush,     "Bit Crush",     0.0f,  0.4f, -1, 2 },
    { ModuleType::sampleDivide, "Sample Divide", 0.0f,  0.4f, -1, 1 },
    { ModuleType::dc,           "DC",            0.5f,  0.4f, -1, 1 },
    { ModuleType::width,        "Width",         0.5f,  0.4f, -1, 2 },
    { ModuleType::gain,         "Gain",          0.35f, 0.4f, -1, 1 },   // the Gain module's unity amount
    { ModuleType::pan,          "Pan",           0.5f,  0.3f, -1, 1 },
    { ModuleType::lowPass,      "Low Pass",      0.0f,  0.4f,  0, 3 },
    { ModuleType::highPass,     "High Pass",     0.0f,  0.4f, -1, 1 }
};

// Fails the build when a type is added or removed without a matching row, which keeps
// typeCases[id] in range for every id the loops reach.
static_assert (std::size (typeCases) == numModuleTypes);

TEST (ModuleTypeTable, EveryTypeHasItsNameAmountHighlightMaskAndSprites)
{
    const Table table;

    for (int id = 0; id < numModuleTypes; ++id)
    {
        const auto& c = typeCases[id];
        // ASSERT stops at a misordered row, because every check after it would compare against the
        // wrong type.
        ASSERT_EQ ((int) c.type, id);
        SCOPED_TRACE (c.name);
        const auto& info = table[c.type];

        EXPECT_EQ (info.name, juce::String (c.name));
        // Checks getModuleTypeName against the filled table, so the free function and the array
        // cannot drift apart.
        EXPECT_EQ (info.name, getModuleTypeName (id));
        // defaultValue is compared exactly. For example, Gain expects 0.35f, which the mouse tests
        // also see as the amount a slot gets when Gain is chosen.
        EXPECT_EQ (info.defaultValue, c.defaultValue);
        EXPECT_EQ (info.hoverExtent, c.hoverExtent);
        EXPECT_EQ (info.maskTile, c.maskTile);
        EXPECT_EQ (info.elements.size(), c.elements);
    }
}

// Sprite indices run on without gaps from 2, across types in id order and within each type in
// element order.
TEST (ModuleTypeTable, SpritesFollowOneAnotherFromTwoInTypeOrder)
{
    const Table table;
    int32_t expected = 2;

    for (const auto& info : table.infos)
        for (const auto& element : info.elements)
            EXPECT_EQ (element.spriteIndex, expected++) << info.name;

    // There are 21 elements in all: seven single-element types from Soft Clip to Sine Fold, then
    // 2+2+1+1+2+1+1+3+1. So the last index is 22 and the counter ends at 23, which catches an
    // element added without renumbering.
    EXPECT_EQ (expected, 23);
}

TEST (ModuleTypeTable, SpritesTurnAndOrbitAsTheirTypeNeeds)
{
    const Table table;

    // Width's second sprite sits on the opposite side of its orbit and turns backwards.
    const auto& width = table[ModuleType::width].elements;
    ASSERT_EQ (width.size(), 2u);
    // The floats are compared with EXPECT_EQ, so the table must hold these literals exactly.
    EXPECT_EQ (width[0].orbitRadius, 10.0f);
    EXPECT_EQ (width[1].orbitRadius, -5.0f);
    EXPECT_EQ (width[1].rotationScale, -0.4f);
    EXPECT_EQ (width[1].rotationSmoothing, 0.7f);

    // Low Pass only orbits, its outer sprites lagging more and more behind the amount.
    const auto& lowPass = table[ModuleType::lowPass].elements;
    ASSERT_EQ (lowPass.size(), 3u);
    const float radii[] { 8.0f, 18.0f, 31.0f };
    const float smoothing[] { 0.0f, 0.55f, 0.7f };

    // Every Low Pass element has rotationScale 0 and the same orbitAngleScale. Only the radius and
    // the orbit smoothing grow outward.
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (lowPass[k].rotationScale, 0.0f) << k;
        EXPECT_EQ (lowPass[k].orbitRadius, radii[k]) << k;
        EXPECT_EQ (lowPass[k].orbitSmoothing, smoothing[k]) << k;
        EXPECT_EQ (lowPass[k].orbitAngleScale, 0.8f) << k;
    }

    EXPECT_EQ (table[ModuleType::zeroCross].elements[0].rotationScale, -0.1f);
    EXPECT_EQ (table[ModuleType::bitCrush].elements[1].orbitRadius, 25.0f);
    EXPECT_EQ (table[ModuleType::bitCrush].elements[1].orbitSmoothing, 0.3f);
}

TEST (ModuleTypeTable, ColoursAreWhole256thsWithinRange)
{
    const Table table;

    // A channel passes when it lies in [0,1) and c*256 is a whole number. For example, 158/256 =
    // 0.6171875 passes, but 1.0 (256/256) does not. Multiplying a float by 256 is exact, so the
    // floor comparison is exact too.
    const auto isWhole256th = [] (float c) { return c >= 0.0f && c < 1.0f && std::floor (c * 256.0f) == c * 256.0f; };

    for (const auto& info : table.infos)
    {
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE (isWhole256th (info.bgColour[i])) << info.name << " bg " << i;
            EXPECT_TRUE (isWhole256th (info.textColour[i])) << info.name << " text " << i;
            EXPECT_TRUE (isWhole256th (info.knobColour[i])) << info.name << " knob " << i;
            // effectiveHighlight is checked as well, so a type's own highlight must follow the
            // same 256ths rule as its knob colour.
            EXPECT_TRUE (isWhole256th (info.effectiveHighlight()[i])) << info.name << " highlight " << i;
        }
    }

    const auto& softClip = table[ModuleType::softClip];
    // These spot checks pin single channels to exact 256ths, so a table with every colour shifted
    // by one step would still fail.
    EXPECT_EQ (softClip.bgColour[0] * 256.0f, 158.0f);
    EXPECT_EQ (softClip.textColour[1] * 256.0f, 210.0f);
    EXPECT_EQ (softClip.knobColour[2] * 256.0f, 172.0f);
    EXPECT_EQ (table[ModuleType::highPass].bgColour[2] * 256.0f, 187.0f);
}

TEST (ModuleTypeTable, HighlightIsTheKnobColourUnlessATypeHasItsOwn)
{
    const Table table;
    // A default-constructed info must fall back to its knob colour for the highlight.
    const ModuleTypeInfo defaults;
    EXPECT_EQ (defaults.effectiveHighlight(), defaults.knobColour);

    struct HighlightCase
    {
        ModuleType type;
        int expected[3];   // in 256ths
    };

    // Soft Clip's row equals its knob colour; its blue channel of 172 is also checked above. The
    // other rows carry highlights of their own.
    const HighlightCase cases[] {
        { ModuleType::none,      { 254, 254, 243 } },   // over the whole width of an empty slot
        { ModuleType::softClip,  {  74, 139, 172 } },   // its knob colour
        { ModuleType::rectify,   { 197,  23,  88 } },
        { ModuleType::sineFold,  { 130,  24,  61 } },
        { ModuleType::zeroCross, { 204,  23,  43 } },
        { ModuleType::lowPass,   { 235,  63, 134 } },
        { ModuleType::highPass,  { 255, 146, 168 } }
    };

    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (table[c.type].effectiveHighlight()[i] * 256.0f, (float) c.expected[i]) << table[c.type].name << " " << i;
}

//==============================================================================
void expectSameView (const PresetView& actual, const PresetView& expected)
{
    // Walks all numBands*numSlots slots comparing type, element values and amount, then the
    // crossovers, band gains and wet. Each message names the index that differs.
    for (int i = 0; i < numBands * numSlots; ++i)
    {
        EXPECT_EQ (actual.modules[i].moduleType, expected.modules[i].moduleType) << "slot " << i;
        EXPECT_EQ (actual.modules[i].elementValues, expected.modules[i].elementValues) << "slot " << i;
        EXPECT_EQ (actual.modules[i].moduleValue, expected.modules[i].moduleValue) << "slot " << i;
    }

    for (int k = 0; k < numCrossovers; ++k)
        EXPECT_EQ (actual.crossovers[k], expected.crossovers[k]) << "crossover " << k;

    for (int b = 0; b < numBands; ++b)
        EXPECT_EQ (actual.bandGains[b], expected.bandGains[b]) << "band " << b;

    EXPECT_EQ (actual.wet, expected.wet);
}

TEST (EditorViews, NewViewsShowTheDefaultLayout)
{
    const PresetView view;

    // A new view has every slot at type 0 (None), with no element values and a zero amount.
    for (const auto& slot : view.modules)
    {
        EXPECT_EQ (slot.moduleType, 0);
        EXPECT_TRUE (slot.elementValues.empty());
        EXPECT_EQ (slot.moduleValue, 0.0f);
    }

    // Crossovers start at the quarters of the axis, and every band gain starts at 0.5.
    EXPECT_EQ (view.crossovers[0], 0.25f);
    EXPECT_EQ (view.crossovers[1], 0.5f);
    EXPECT_EQ (view.crossovers[2], 0.75f);

    for (const auto gain : view.bandGains)
        EXPECT_EQ (gain, 0.5f);

    EXPECT_EQ (view.wet, 1.0f);
}

TEST (EditorViews, CopyTakesEverySlotWithItsElementValues)
{
    const Table table;

    // from gets Low Pass in slot 0 with six element values (two per Low Pass element) and Gain in
    // slot 9. to gets other types in slots 0 and 5, so the copy must overwrite both.
    PresetView from;
    from.modules[0].moduleValue = 0.3f;
    setModuleType (from.modules[0], (int) ModuleType::lowPass, table.infos);
    from.modules[0].elementValues = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f };
    from.modules[9].moduleValue = 0.8f;
    setModuleType (from.modules[9], (int) ModuleType::gain, table.infos);
    from.crossovers[1] = 0.4f;
    from.bandGains[3] = 0.9f;
    from.wet = 0.25f;

    PresetView to;
    to.modules[0].moduleValue = 0.7f;
    setModuleType (to.modules[0], (int) ModuleType::softClip, table.infos);
    to.modules[5].moduleValue = 0.2f;
    setModuleType (to.modules[5], (int) ModuleType::width, table.infos);

    to = from;

    // Slot 5 held Width values in to but is None in from, so the copy must empty that vector
    // rather than keep the old one.
    ASSERT_EQ (to.modules[0].elementValues.size(), 6u);
    EXPECT_TRUE (to.modules[5].elementValues.empty());
    expectSameView (to, from);

    // The cross-fade copies a view onto itself at times; that must leave it as it was.
    const auto before = from;
    // The reference makes the assignment a genuine self-assignment, so comparing with before
    // catches an assignment that clears what it is reading from.
    auto& same = from;
    from = same;
    expectSameView (from, before);
}

TEST (EditorViews, ATypeChangeRestartsTheElementsAtTheSlotsAmount)
{
    const Table table;

    // from is the starting type and to is the raw id passed, which may be out of range. shownType
    // is the type the slot ends with, and values is the expected element-value count, two per
    // element of that type.
    struct ChangeCase
    {
        ModuleType from;
        int32_t to;
        int32_t shownType;
        size_t values;
    };

    const ChangeCase cases[] {
        { ModuleType::lowPass,  (int32_t) ModuleType::softClip,  (int32_t) ModuleType::softClip,  2 },
        { ModuleType::softClip, (int32_t) ModuleType::lowPass,   (int32_t) ModuleType::lowPass,   6 },
        { ModuleType::bitCrush, (int32_t) ModuleType::none,      (int32_t) ModuleType::none,      0 },
        { ModuleType::none,     (int32_t) ModuleType::zeroCross, (int32_t) ModuleType::zeroCross, 4 },
        { ModuleType::pan,      (int32_t) ModuleType::pan,       (int32_t) ModuleType::pan,       2 },
        { ModuleType::lowPass,  99,                              (int32_t) ModuleType::none,      0 },
        { ModuleType::lowPass,  -1,                              (int32_t) ModuleType::none,      0 }
    };

    for (const auto& c : cases)
    {
        ModuleView slot;
        slot.moduleValue = 0.25f;
        // The type is set at amount 0.25, the values are pushed to 0.9, and the amount moves to
        // 0.625. So a value of 0.625 afterwards can only come from a restart at the current
        // amount.
        setModuleType (slot, (int32_t) c.from, table.infos);
        std::fill (slot.elementValues.begin(), slot.elementValues.end(), 0.9f);   // eased away from the amount
        slot.moduleValue = 0.625f;

        // For example, Soft Clip to Low Pass gives six values of 0.625, and Pan to Pan still
        // restarts its two. The ids 99 and -1 fall back to None with no values, and the amount
        // stays 0.625 in every case.
        setModuleType (slot, c.to, table.infos);

        SCOPED_TRACE (juce::String ((int) c.from) + " to " + juce::String (c.to));
        EXPECT_EQ (slot.moduleType, c.shownType);
        ASSERT_EQ (slot.elementValues.size(), c.values);

        for (const auto v : slot.elementValues)
            EXPECT_EQ (v, 0.625f);

        EXPECT_EQ (slot.moduleValue, 0.625f);
    }
}

} // namespace
} // namespace orvane
