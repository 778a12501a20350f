-- The layout of Orvane's saved text, for naming what a line holds: the version,
-- A/B, the current program, presets A and B (40 lines each), the band switches,
-- Quality and the twenty programs (40 lines each).

local statetext = {}

local bandNames = { "Low", "Low Mid", "High Mid", "High" }

-- blockField[k]: the control whose value line k of a 40-line preset block holds.
local blockField = {}
for band, name in ipairs (bandNames) do
    for slot = 1, 4 do
        blockField[#blockField + 1] = name .. " Module " .. slot .. " Value"
        blockField[#blockField + 1] = name .. " Module " .. slot .. " Type"
    end
    if band > 1 then
        blockField[#blockField + 1] = name .. " Crossover"
    end
    blockField[#blockField + 1] = name .. " Gain"
end
blockField[#blockField + 1] = "Wet"

local presetA, presetB, firstSwitch, firstProgram = 4, 44, 84, 97
statetext.abLine, statetext.programLine, statetext.qualityLine = 2, 3, 96

-- The line (from 1) that holds the control labelled label in block: preset
-- "A" or "B", or program 1 to 20.
function statetext.line (block, label)
    local first = block == "A" and presetA or block == "B" and presetB or firstProgram + 40 * (block - 1)
    for k, field in ipairs (blockField) do
        if field == label then
            return first + k - 1
        end
    end
    error ("no preset line holds " .. label, 0)
end

-- How the saved text writes a control's normalised value: a module type as its
-- number, everything else as it is.
function statetext.written (label, value)
    return label:match (" Type$") and value * 16 or value
end

-- What line n (from 1) of the saved text holds.
function statetext.describe (n)
    if n == 1 then return "version" end
    if n == 2 then return "A/B" end
    if n == 3 then return "current program" end
    if n < presetB then return "preset A " .. blockField[n - presetA + 1] end
    if n < firstSwitch then return "preset B " .. blockField[n - presetB + 1] end
    if n < statetext.qualityLine then
        local i = n - firstSwitch
        return bandNames[i // 3 + 1] .. " " .. ({ "Mute", "Solo", "Bypass" })[i % 3 + 1]
    end
    if n == statetext.qualityLine then return "Quality" end
    local i = n - firstProgram
    return "program " .. (i // 40 + 1) .. " " .. blockField[i % 40 + 1]
end

return statetext
