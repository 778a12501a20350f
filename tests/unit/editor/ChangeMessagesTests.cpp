// Unit tests of the names the editor gives its undo transactions.

#include "editor/ChangeMessages.h"
#include "editor/ModuleTypeTable.h"

#include <gtest/gtest.h>

namespace orvane
{
namespace
{
namespace msg = ChangeMessages;

// Pairs a message built by ChangeMessages with the exact text it must equal.
struct MessageCase
{
    // Built when the case table is built, so every message function runs before any comparison.
    juce::String actual;
    const char* expected;
};

TEST (ChangeMessages, EveryEditIsNamedExactly)
{
    // Indexed by ModuleType cast to int; the slot messages take their names from here, so "Soft
    // Clip" and the other expected names come from fillModuleTypeInfos.
    ModuleTypeInfo infos[numModuleTypes];
    fillModuleTypeInfos (infos);

    // A true first argument means an increase for drags, preset B for moves and copies (true gives
    // "Copied preset B to A"), and oversampling on.
    const MessageCase cases[] {
        { msg::dragSlot (true, infos[(int) ModuleType::softClip].name),   "Increased Soft Clip" },
        { msg::dragSlot (false, infos[(int) ModuleType::sampleDivide].name), "Decreased Sample Divide" },
        { msg::dragGain (true, 2),          "Increased gain for band 2" },
        { msg::dragGain (false, 0),         "Decreased gain for band 0" },
        { msg::dragWet (true),              "Increased Wet" },
        { msg::dragWet (false),             "Decreased Wet" },
        { msg::dragCrossover (true, 1),     "Increased crossover 1" },
        { msg::dragCrossover (false, 3),    "Decreased crossover 3" },

        { msg::resetSlot (infos[(int) ModuleType::gain].name), "Reset Gain" },
        { msg::resetSlot (infos[(int) ModuleType::lowPass].name), "Reset Low Pass" },
        { msg::resetCrossover (2),          "Reset crossover 2" },
        { msg::resetGain (3),               "Reset gain for band 3" },
        { msg::resetWet(),                  "Reset Wet" },

        // The band buttons are named by what the click does to the switch as shown before it.
        { msg::mute (false, 1),             "Muted band 1" },
        { msg::mute (true, 1),              "Unmuted band 1" },
        { msg::solo (false, 0),             "Soloed band 0" },
        { msg::solo (true, 3),              "Unsoloed band 3" },
        { msg::bypass (false, 2),           "Bypassed band 2" },
        { msg::bypass (true, 0),            "Unbypassed band 0" },

        { msg::oversampling (true),         "Turned oversampling on" },
        { msg::oversampling (false),        "Turned oversampling off" },
        { msg::movedToPreset (true),        "Moved to preset B" },
        { msg::movedToPreset (false),       "Moved to preset A" },
        { msg::copiedPreset (true),         "Copied preset B to A" },
        { msg::copiedPreset (false),        "Copied preset A to B" }
    };

    // EXPECT_EQ keeps going after a mismatch, so one run reports every misnamed edit. Converting
    // both sides to std::string lets gtest print them.
    for (const auto& c : cases)
        EXPECT_EQ (c.actual.toStdString(), std::string (c.expected));
}

} // namespace
} // namespace orvane
