-- usage: ardour7-lua scenarios.lua SCENARIO WORKDIR LUADIR
-- Runs one scenario on Orvane in a headless Ardour session under WORKDIR and
-- writes one line to WORKDIR/result: "PASS SCENARIO" or "FAIL SCENARIO: what
-- differed". LUADIR is the folder of this script and its helpers.

local scenarioName, workDir, luaDir = arg[1], arg[2], arg[3]
local session = dofile (luaDir .. "/session.lua")
local statetext = dofile (luaDir .. "/statetext.lua")

-- How long a value that the plug-in changes itself while processing, and the
-- latency after a Quality change, may take to show in Ardour, in seconds. The
-- dummy engine runs a block about every 20 ms: a value sent back from the block
-- that changed it shows within a few blocks.
local valueLimit = 0.5
local latencyLimit = 1.0

local function formatValue (v)
    return string.format ("%.6g", v)
end

-- Lists the first few of a list of differences in one line.
local function summarise (differences)
    local shown = {}
    for i = 1, math.min (#differences, 6) do
        shown[i] = differences[i]
    end
    local text = table.concat (shown, "; ")
    if #differences > #shown then
        text = text .. string.format ("; and %d more", #differences - #shown)
    end
    return text
end

-- Checks that the saved text holds each { line, value }.
local function checkText (text, expected, when)
    local differences = {}
    for _, e in ipairs (expected) do
        local line, value = e[1], e[2]
        local written = tonumber (text[line])
        if written == nil or math.abs (written - value) > 1e-5 then
            differences[#differences + 1] = string.format ("line %d (%s) holds %s, not %s",
                line, statetext.describe (line), text[line] or "nothing", formatValue (value))
        end
    end
    if #differences > 0 then
        error ("the saved text " .. when .. ": " .. summarise (differences), 0)
    end
end

-- The saved-text lines that edits made in block ("A", "B" or a program number)
-- must show up on.
local function linesOf (block, edits)
    local expected = {}
    for _, e in ipairs (edits) do
        expected[#expected + 1] = { statetext.line (block, e[1]), statetext.written (e[1], e[2]) }
    end
    return expected
end

local function concat (...)
    local all = {}
    for _, list in ipairs ({ ... }) do
        for _, item in ipairs (list) do
            all[#all + 1] = item
        end
    end
    return all
end

-- Saves the session, checks that the saved text holds expected, reopens the
-- session and compares every value Ardour shows and the saved text with what
-- they were before. Returns the differences as one line, or nil.
local function saveReopenCompare (dir, handles, expected)
    local valuesBefore = session.values (handles)
    local textBefore = session.save (dir, "orvane")
    checkText (textBefore, expected, "lacks edits before the session was closed")

    handles = session.reopen (dir)
    local valuesAfter = session.values (handles)
    local textAfter = session.save (dir, "reopened")

    local differences = {}
    for i = 0, handles.plugin:parameter_count () - 1 do
        if not session.close (valuesBefore[i], valuesAfter[i]) then
            differences[#differences + 1] = string.format ("Ardour shows %s %s before, %s after",
                session.label (handles, i), formatValue (valuesBefore[i]), formatValue (valuesAfter[i]))
        end
    end
    for line = 1, math.max (#textBefore, #textAfter) do
        if textBefore[line] ~= textAfter[line] then
            differences[#differences + 1] = string.format ("saved text line %d (%s) %s before, %s after",
                line, statetext.describe (line), textBefore[line] or "missing", textAfter[line] or "missing")
        end
    end
    if #differences > 0 then
        return "after reopening: " .. summarise (differences)
    end
    return nil
end

-- Waits until Ardour shows every { label, value } of expected; returns nil or
-- what it still showed after valueLimit.
local function waitUntilShown (handles, expected, after)
    local stale = session.waitUntilShown (handles, expected, valueLimit)
    return stale and string.format ("%g s after %s, Ardour shows %s", valueLimit, after, stale)
end

-- What the plug-in itself holds on a line of its saved text (saving the session
-- asks the plug-in for it on Ardour's thread).
local function savedLine (dir, line)
    return session.save (dir, "probe")[line]
end

local scenarios = {}

-- Edits with neither a program change nor an A/B switch survive a reopen.
scenarios["edits-reload"] = function (dir)
    local handles = session.create (dir)
    local edits = { { "Low Module 1 Type", 3 / 16 }, { "Low Module 1 Value", 0.7 },
                    { "Low Mid Crossover", 0.3 }, { "High Gain", 0.65 }, { "Wet", 0.6 } }
    session.edit (handles, edits)
    return saveReopenCompare (dir, handles, linesOf ("A", edits))
end

local function loadProgram (handles, label)
    local preset = handles.plugin:preset_by_label (label)
    session.check (preset, "Ardour lists no factory preset \"" .. label .. "\"")
    session.check (handles.plugin:load_preset (preset), "Ardour could not load the preset \"" .. label .. "\"")
end

-- A program chosen from Ardour's preset list, a moment to settle, then edits.
local function editAfterProgram (handles, label, edits)
    loadProgram (handles, label)
    sleep (0.3)
    session.edit (handles, edits)
end

-- Programs chosen from Ardour's preset list: Ardour shows the values each one
-- loads, and a program keeps the edits made while it was chosen.
scenarios["program-shown"] = function (dir)
    local handles = session.create (dir)
    local edits = { { "Low Module 1 Type", 3 / 16 }, { "Low Module 1 Value", 0.7 }, { "Wet", 0.6 } }
    editAfterProgram (handles, "Program 3", edits)
    loadProgram (handles, "Program 1")
    local stale = waitUntilShown (handles, { { "Low Module 1 Type", 0 }, { "Low Module 1 Value", 0 }, { "Wet", 1 } },
                                  "\"Program 1\" was chosen")
    if stale then
        return stale
    end
    loadProgram (handles, "Program 3")
    return waitUntilShown (handles, edits, "\"Program 3\" was chosen again")
end

-- A program chosen from Ardour's preset list, then edits: the edits stay in the
-- live values and in the program across a reopen.
scenarios["program-edits-reload"] = function (dir)
    local handles = session.create (dir)
    local edits = { { "Low Module 1 Type", 3 / 16 }, { "Low Module 1 Value", 0.7 },
                    { "Low Mid Crossover", 0.3 }, { "High Gain", 0.65 }, { "Wet", 0.6 } }
    editAfterProgram (handles, "Program 3", edits)
    return saveReopenCompare (dir, handles,
        concat ({ { statetext.programLine, 2 } }, linesOf ("A", edits), linesOf (3, edits)))
end

-- Preset A edited, A/B switched to B, B edited: both presets and the selection
-- survive a reopen.
scenarios["b-edits-reload"] = function (dir)
    local handles = session.create (dir)
    local editsA = { { "Low Module 1 Value", 0.7 } }
    local editsB = { { "Low Module 1 Value", 0.2 }, { "High Module 2 Type", 5 / 16 },
                     { "Low Gain", 0.8 }, { "Wet", 0.4 } }
    session.edit (handles, editsA)
    session.edit (handles, { { "A/B", 1 } })
    sleep (0.3)
    session.edit (handles, editsB)
    return saveReopenCompare (dir, handles,
        concat ({ { statetext.abLine, 1 } }, linesOf ("A", editsA), linesOf ("B", editsB)))
end

-- The whole way through: a program chosen, A edited, A/B switched to B, B
-- edited; the program then holds B's values, as the switch loaded them into it.
scenarios["program-ab-edits-reload"] = function (dir)
    local handles = session.create (dir)
    local editsA = { { "Low Module 1 Type", 3 / 16 }, { "Low Module 1 Value", 0.7 }, { "Low Mid Crossover", 0.3 } }
    local editsB = { { "Low Module 1 Value", 0.2 }, { "High Gain", 0.65 }, { "Wet", 0.6 } }
    editAfterProgram (handles, "Program 3", editsA)
    session.edit (handles, { { "A/B", 1 } })
    sleep (0.3)
    session.edit (handles, editsB)
    return saveReopenCompare (dir, handles,
        concat ({ { statetext.programLine, 2 }, { statetext.abLine, 1 } },
                linesOf ("A", editsA), linesOf ("B", editsB), linesOf (3, editsB)))
end

-- A/B set from Ardour's control interface with no editor open: Ardour shows the
-- other preset's values, both ways.
scenarios["ab-shown"] = function (dir)
    local handles = session.create (dir)
    session.edit (handles, { { "Low Module 1 Value", 0.7 }, { "High Gain", 0.3 } })
    sleep (0.3)
    session.set (handles, "A/B", 1)
    local stale = waitUntilShown (handles, { { "Low Module 1 Value", 0 }, { "High Gain", 0.5 } },
                                  "A/B was set to B")
    if stale then
        return stale .. "; the plug-in's saved text has A/B " .. savedLine (dir, statetext.abLine)
    end
    session.set (handles, "A/B", 0)
    return waitUntilShown (handles, { { "Low Module 1 Value", 0.7 }, { "High Gain", 0.3 } },
                           "A/B was set back to A")
end

-- Un-muting a band whose gain is at 0 from Ardour's control interface, with no
-- editor open: Ardour shows the gain the plug-in resets it to.
scenarios["unmute-gain-shown"] = function (dir)
    local handles = session.create (dir)
    session.edit (handles, { { "Low Gain", 0 } })
    session.edit (handles, { { "Low Mute", 1 } })
    sleep (0.3)
    session.set (handles, "Low Mute", 0)
    local stale = waitUntilShown (handles, { { "Low Gain", 0.5 } }, "Low Mute was switched off with Low Gain at 0")
    if stale then
        return stale .. "; the plug-in's saved text has Low Gain " .. savedLine (dir, statetext.line ("A", "Low Gain"))
    end
    return nil
end

-- A session whose plug-in reports its latency with Quality on, or why not.
local function sessionWithLatency (dir)
    local handles = session.create (dir)
    if not session.waitFor (2.0, function () return session.latency (handles) > 0 end) then
        return nil, "with Quality on, Ardour reports a latency of " .. session.latency (handles) .. " samples"
    end
    return handles
end

-- Waits for Ardour to report this latency; nil once it does, else what it reports
-- latencyLimit seconds after the step described.
local function latencyFailure (handles, samples, after)
    if session.waitFor (latencyLimit, function () return session.latency (handles) == samples end) then
        return nil
    end
    return string.format ("%g s after %s, Ardour reports a latency of %d samples, not %d",
        latencyLimit, after, session.latency (handles), samples)
end

-- Quality switched from Ardour's control interface, with no editor open: the
-- latency Ardour reports for the plug-in follows.
scenarios["quality-latency"] = function (dir)
    local handles, failure = sessionWithLatency (dir)
    if not handles then
        return failure
    end
    local latencyOn = session.latency (handles)
    for _, step in ipairs ({ { 0, 0, "off" }, { 1, latencyOn, "on again" } }) do
        session.set (handles, "Quality", step[1])
        local failure = latencyFailure (handles, step[2], "Quality was switched " .. step[3])
        if failure then
            return failure
        end
    end
    return nil
end

-- Ardour 7 offers the plug-in no run loop while no editor is open, so an
-- automated Quality change reaches its latency at Ardour's next call into the
-- plug-in on its own thread; saving the session is one.
scenarios["quality-latency-at-next-call"] = function (dir)
    local handles, failure = sessionWithLatency (dir)
    if not handles then
        return failure
    end
    session.set (handles, "Quality", 0)
    sleep (0.3)
    session.save (dir, "latency")
    return latencyFailure (handles, 0, "saving with Quality off")
end

-- At host rates above 60 kHz a fresh instance switches Quality off as it is
-- activated. Added while the transport rolls, with nothing saved (saving is a
-- call that would carry the change over by itself), Ardour shows Quality off in
-- both places it keeps the value, and reports no latency.
scenarios["quality-off-at-96k"] = function (dir)
    session.createEmpty (dir, 96000)
    session.roll ()
    local handles = session.insertPlugin ()
    local function qualityOff ()
        return session.controlValue (handles, "Quality") == 0 and session.shown (handles, "Quality") == 0
    end
    if not session.waitFor (valueLimit, qualityOff) then
        local failure = string.format ("%g s after the plug-in was added at 96 kHz, Ardour's control for Quality reports %s"
            .. " and its copy of the plug-in's value is %s, not 0 (latency %d samples)", valueLimit,
            formatValue (session.controlValue (handles, "Quality")), formatValue (session.shown (handles, "Quality")),
            session.latency (handles))
        local saved = savedLine (dir, statetext.qualityLine)
        return string.format ("%s; the plug-in's saved text has Quality %s, and after that save Ardour shows %s",
            failure, saved, formatValue (session.shown (handles, "Quality")))
    end
    session.check (Session:transport_rolling (), "the transport stopped before Ardour showed Quality off")
    return latencyFailure (handles, 0, "Ardour showed Quality off at 96 kHz")
end

local result
local run = scenarios[scenarioName]
if not run then
    result = "FAIL " .. tostring (scenarioName) .. ": no such scenario"
else
    local ok, problem = pcall (run, ARDOUR.LuaAPI.build_filename (workDir, "session"))
    if ok and problem == nil then
        result = "PASS " .. scenarioName
    else
        result = "FAIL " .. scenarioName .. ": " .. tostring (problem)
    end
end
local file = io.open (ARDOUR.LuaAPI.build_filename (workDir, "result"), "w")
file:write (result, "\n")
file:close ()
