/*
 * Builds the editor's per-type display table from two constant tables: one row of colours and
 * settings per module type in id order, and a flat list of sprites, each tagged with the type it
 * belongs to. fillModuleTypeInfos first resets and fills every type's name, colours and settings,
 * then appends each sprite to its type's element list. A type's sprites therefore keep the order
 * they have in that list.
 */
#include "ModuleTypeTable.h"

#include <algorithm>

namespace orvane
{

namespace
{
    /** One type's look. Colours are in 256ths, so they are exact in float; a highlight
        of -1 means the knob colour is used for it. */
    struct TypeRow
    {
        // RGB components in integer 256ths; setColour divides each by 256, so 128 becomes exactly
        // 0.5f.
        int bg[3];
        int text[3];
        int knob[3];
        // A first component of -1 makes the fill write -1 into all three, so effectiveHighlight
        // falls back to the knob colour.
        int highlight[3];
        // These three are copied unchanged into ModuleTypeInfo.
        float hoverExtent;
        float defaultValue;
        int32_t maskTile;
    };

    // Indexed by module type id, so row order must follow the ModuleType ids. Fewer rows than
    // numModuleTypes would leave the rest zero-filled: black colours, a zero hover extent and a
    // mask tile of 0.
    constexpr TypeRow typeRows[numModuleTypes] {
        { {   0,   0,   0 }, {   0,   0,   0 }, {   0,   0,   0 }, { 254, 254, 243 }, 1.0f, 0.0f,  -1 },  // None
        { { 158,  43,  69 }, { 236, 210,  67 }, {  74, 139, 172 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 },  // Soft Clip
        { { 253,  95,   4 }, {  32,  38,  44 }, { 230, 236, 229 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 },  // Hard Clip
        { { 255,  72,  34 }, { 241, 221, 188 }, { 254, 216,  19 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 },  // Heavy
        { { 190, 140,  99 }, { 242, 232, 117 }, {  54,  63,  51 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 },  // Asym
        { {  64, 138,  59 }, { 240, 203,  48 }, { 235,  82, 139 }, { 197,  23,  88 }, 0.4f, 0.0f,  -1 },  // Rectify
        { { 247, 247, 247 }, { 253,  31,   3 }, { 160, 163, 152 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 },  // Fold
        { { 136,  95, 148 }, {  91, 217, 150 }, { 237,  49, 113 }, { 130,  24,  61 }, 0.4f, 0.0f,   0 },  // Sine Fold
        { { 236, 188,  28 }, {  30,  22, 105 }, { 204,  23,  43 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,   8 },  // Zero Cross
        { {  29, 150, 232 }, { 253, 238,  58 }, { 218,  60, 122 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 },  // Bit Crush
        { { 255, 240,  56 }, {  42, 154, 231 }, { 226,  40,  38 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 },  // Sample Divide
        { { 165, 155, 151 }, { 255, 255, 255 }, { 251, 233,  52 }, {  -1,  -1,  -1 }, 0.4f, 0.5f,  -1 },  // DC
        { {  55,  66,  50 }, { 231, 140,   0 }, { 156, 212,   9 }, {  -1,  -1,  -1 }, 0.4f, 0.5f,  -1 },  // Width
        { {  84,  57, 177 }, { 245,  78, 173 }, { 210, 225, 238 }, {  -1,  -1,  -1 }, 0.4f, 0.35f, -1 },  // Gain: unity level
        { { 240, 177, 105 }, { 185, 116,  93 }, { 249, 244, 143 }, {  -1,  -1,  -1 }, 0.3f, 0.5f,  -1 },  // Pan
        { {  83, 187, 180 }, { 253, 251, 129 }, { 243, 143, 180 }, { 235,  63, 134 }, 0.4f, 0.0f,   0 },  // Low Pass
        { { 163,  98, 187 }, { 146, 255, 201 }, { 255, 146, 168 }, {  -1,  -1,  -1 }, 0.4f, 0.0f,  -1 }   // High Pass
    };

    // Ties one sprite to the type that shows it, so the list can stay flat in drawing order.
    struct ElementRow
    {
        ModuleType type;
        // Braced fields in ModuleElement order: sprite index, rotation scale, rotation smoothing,
        // orbit radius, orbit smoothing, orbit angle scale.
        ModuleElement element;
    };

    // In drawing order; the sprites follow one another in base.png.
    constexpr ElementRow elementRows[] {
        { ModuleType::softClip,     {  2,  0.8f, 0.4f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::hardClip,     {  3,  0.8f, 0.3f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::heavy,        {  4,  0.8f, 0.5f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::asym,         {  5,  0.8f, 0.5f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::rectify,      {  6,  0.8f, 0.4f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::fold,         {  7,  0.8f, 0.4f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::sineFold,     {  8,  0.8f, 0.4f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::zeroCross,    {  9, -0.1f, 0.8f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::zeroCross,    { 10,  0.0f, 0.0f,  22.0f, 0.0f,  0.8f } },
        { ModuleType::bitCrush,     { 11,  0.8f, 0.3f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::bitCrush,     { 12, -0.8f, 0.75f, 25.0f, 0.3f,  0.8f } },
        { ModuleType::sampleDivide, { 13,  0.8f, 0.3f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::dc,           { 14,  0.8f, 0.3f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::width,        { 15,  0.0f, 0.0f,  10.0f, 0.0f,  0.8f } },
        { ModuleType::width,        { 16, -0.4f, 0.7f,  -5.0f, 0.0f,  0.8f } },   // opposite side of the orbit
        { ModuleType::gain,         { 17,  0.8f, 0.5f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::pan,          { 18,  0.8f, 0.5f,   0.0f, 0.0f,  0.8f } },
        { ModuleType::lowPass,      { 19,  0.0f, 0.0f,   8.0f, 0.0f,  0.8f } },
        { ModuleType::lowPass,      { 20,  0.0f, 0.0f,  18.0f, 0.55f, 0.8f } },
        { ModuleType::lowPass,      { 21,  0.0f, 0.0f,  31.0f, 0.7f,  0.8f } },
        { ModuleType::highPass,     { 22,  0.8f, 0.4f,   0.0f, 0.0f,  0.8f } }
    };

    // Converts one 256ths triple to floats: 255 gives 0.99609375, and only 256 would reach 1.0.
    void setColour (float (&colour)[3], const int (&n)[3])
    {
        for (int i = 0; i < 3; ++i)
            colour[i] = (float) n[i] / 256.0f;
    }
}

// Can be called on a table that is already filled: each type's elements are cleared in the first
// loop before the second loop appends, so sprites are not duplicated.
void fillModuleTypeInfos (ModuleTypeInfo (&infos)[numModuleTypes])
{
    for (int id = 0; id < numModuleTypes; ++id)
    {
        const auto& row = typeRows[id];
        auto& info = infos[id];

        // The name comes from getModuleTypeName, not from the rows here.
        info.name = getModuleTypeName (id);
        info.elements.clear();
        setColour (info.bgColour, row.bg);
        setColour (info.textColour, row.text);
        setColour (info.knobColour, row.knob);

        // Only the first component is tested, as in effectiveHighlight, so a row must mark all
        // three components -1 or none of them.
        if (row.highlight[0] >= 0)
            setColour (info.highlightColour, row.highlight);
        else
            std::fill (std::begin (info.highlightColour), std::end (info.highlightColour), -1.0f);

        info.hoverExtent = row.hoverExtent;
        info.defaultValue = row.defaultValue;
        info.maskTile = row.maskTile;
    }

    // Runs only after every element list has been cleared. The cast indexes by type id, and rows
    // of one type, such as the three low-pass sprites, are appended in list order.
    for (const auto& row : elementRows)
        infos[(int) row.type].elements.push_back (row.element);
}

} // namespace orvane
