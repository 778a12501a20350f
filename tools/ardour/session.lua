-- Orvane on a track of a headless Ardour session: creating and reopening the
-- session, reading and setting the values Ardour shows for the plug-in's
-- controls, and reading the plug-in's saved text back out of the session file.
-- Loaded by scenarios.lua inside ardour7-lua, whose globals (create_session,
-- load_session, close_session, sleep, Session, ARDOUR) it uses.

local session = {}

-- Ends the scenario with message when condition does not hold (an expected
-- failure, so without the script's file and line).
function session.check (condition, message)
    if not condition then
        error (message, 0)
    end
    return condition
end

local stateName = "orvane"
local trackName = "Orvane"
local pluginName = "Orvane"

-- How often the polls below look again; the dummy engine runs a block about
-- every 20 ms, so this sees a change within a block or two.
local pollInterval = 0.02

-- Opens the plug-in's handles on the session's one track.
local function findPlugin ()
    local route = Session:route_by_name (trackName)
    session.check (not route:isnil (), "the session has no track named " .. trackName)
    local proc = route:nth_plugin (0)
    session.check (not proc:isnil (), "the track holds no plug-in")
    local plugin = proc:to_insert ():plugin (0)
    session.check (plugin:name () == pluginName, "the track's plug-in is " .. plugin:name ())
    return { proc = proc, plugin = plugin }
end

-- Creates a session in dir with one empty stereo track; ardour7-lua starts the
-- dummy engine at rate (in Hz) for it.
function session.createEmpty (dir, rate)
    session.check (create_session (dir, stateName, rate), "ardour7-lua could not create a session at " .. rate .. " Hz in " .. dir)
    session.check (Session:sample_rate () == rate, "the session runs at " .. Session:sample_rate () .. " Hz, not " .. rate)
    local tracks = Session:new_audio_track (2, 2, nil, 1, trackName,
        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
    session.check (tracks:size () == 1, "Ardour could not add a track")
end

-- Adds a fresh instance of the plug-in to the track, active, and returns its
-- handles at once.
function session.insertPlugin ()
    local proc = ARDOUR.LuaAPI.new_plugin (Session, pluginName, ARDOUR.PluginType.VST3, "")
    session.check (not proc:isnil (), "Ardour's plug-in list has no VST3 plug-in " .. pluginName .. " (its scan cache entry was not taken)")
    session.check (Session:route_by_name (trackName):add_processor_by_index (proc, 0, nil, true) == 0,
        "Ardour could not add the plug-in to the track")
    return findPlugin ()
end

-- Creates a session at 48 kHz in dir with one stereo track that holds the
-- plug-in, and lets the engine run it for a moment.
function session.create (dir)
    session.createEmpty (dir, 48000)
    local handles = session.insertPlugin ()
    sleep (0.5)
    return handles
end

-- Starts the transport and waits until Ardour reports it rolling.
function session.roll ()
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
    session.check (session.waitFor (1.0, function () return Session:transport_rolling () end),
        "1 s after asking, Ardour's transport is not rolling")
end

-- Closes the open session, opens it again from its file and lets the engine run
-- long enough for anything Ardour queued on the way to reach the plug-in.
function session.reopen (dir)
    close_session ()
    session.check (load_session (dir, stateName), "ardour7-lua could not reopen the session in " .. dir)
    sleep (1.0)
    return findPlugin ()
end

-- The index Ardour gives the control with this label ("Low Gain", "A/B", ...).
function session.index (handles, label)
    for i = 0, handles.plugin:parameter_count () - 1 do
        if handles.plugin:parameter_label (i) == label then
            return i
        end
    end
    error ("the plug-in has no control labelled " .. label, 0)
end

function session.label (handles, index)
    return handles.plugin:parameter_label (index)
end

-- Sets a control as Ardour's control interface does (a normalised value, as
-- Ardour shows this plug-in's controls: a module type t is t / 16).
function session.set (handles, label, value)
    session.check (ARDOUR.LuaAPI.set_processor_param (handles.proc, session.index (handles, label), value),
            "Ardour refused " .. label .. " = " .. value)
end

-- The value Ardour shows for a control: its copy of the plug-in's value.
function session.shown (handles, label)
    return (ARDOUR.LuaAPI.get_processor_param (handles.proc, session.index (handles, label)))
end

-- The value Ardour's own control for it reports (what its control surfaces,
-- automation and generic editor read), as opposed to session.shown.
function session.controlValue (handles, label)
    local id = handles.plugin:nth_parameter (session.index (handles, label), true)
    local control = handles.proc:to_insert ():to_automatable ():automation_control (
        Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, id), false)
    session.check (not control:isnil (), "Ardour has no control for " .. label)
    return control:get_value ()
end

-- The latency Ardour reports for the plug-in, in samples.
function session.latency (handles)
    return handles.proc:signal_latency ()
end

-- Every value Ardour shows, by index from 0.
function session.values (handles)
    local values = {}
    for i = 0, handles.plugin:parameter_count () - 1 do
        values[i] = (ARDOUR.LuaAPI.get_processor_param (handles.proc, i))
    end
    return values
end

function session.close (value, expected)
    return math.abs (value - expected) < 1e-6
end

-- Waits up to seconds for condition () to hold; returns whether it did.
function session.waitFor (seconds, condition)
    local waited = 0
    while not condition () do
        if waited >= seconds then
            return false
        end
        sleep (pollInterval)
        waited = waited + pollInterval
    end
    return true
end

-- Waits up to seconds until Ardour shows every { label, value } of expected;
-- returns nil, or where Ardour still shows something else ("Low Gain 0 (not 0.5)").
function session.waitUntilShown (handles, expected, seconds)
    local function stale ()
        local found = {}
        for _, e in ipairs (expected) do
            local v = session.shown (handles, e[1])
            if not session.close (v, e[2]) then
                found[#found + 1] = string.format ("%s %.6g (not %.6g)", e[1], v, e[2])
            end
        end
        return found
    end
    if session.waitFor (seconds, function () return #stale () == 0 end) then
        return nil
    end
    return table.concat (stale (), ", ")
end

-- Sets each { label, value } of edits and waits until Ardour shows them all.
function session.edit (handles, edits)
    for _, e in ipairs (edits) do
        session.set (handles, e[1], e[2])
    end
    local stale = session.waitUntilShown (handles, edits, 1.0)
    session.check (stale == nil, "1 s after an edit, Ardour shows " .. tostring (stale))
end

local function decodeBase64 (text)
    local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
    local digit = {}
    for i = 1, #alphabet do
        digit[alphabet:byte (i)] = i - 1
    end
    local bytes, bits, bitCount = {}, 0, 0
    for c in text:gmatch ("[%w%+/]") do
        bits = (bits << 6) | digit[c:byte ()]
        bitCount = bitCount + 6
        if bitCount >= 8 then
            bitCount = bitCount - 8
            bytes[#bytes + 1] = string.char ((bits >> bitCount) & 0xFF)
            bits = bits & ((1 << bitCount) - 1)
        end
    end
    return table.concat (bytes)
end

-- Saves the session under snapshot name and returns the plug-in's saved text as
-- a list of lines. Ardour keeps the plug-in's state as a base64 <chunk> (a VST3
-- preset stream); the text is the run of number lines in it that ends in a NUL.
function session.save (dir, snapshot)
    session.check (Session:save_state (snapshot, false, false, false, false, false) == 0, "Ardour could not save the session")
    local file = io.open (ARDOUR.LuaAPI.build_filename (dir, snapshot .. ".ardour"), "r")
    session.check (file, "the saved session file is missing")
    local xml = file:read ("a")
    file:close ()
    local processor = xml:find ('<Processor [^>]*name="' .. pluginName .. '"')
    session.check (processor, "the session file holds no " .. pluginName .. " processor")
    local chunk = xml:match ("<chunk>(.-)</chunk>", processor)
    session.check (chunk, "the session file holds no state chunk for the plug-in")
    local text = decodeBase64 (chunk):match ("(%d[%d%.eE%+%-\n]*\n)%z")
    session.check (text, "the plug-in's state chunk holds no saved text")
    local lines = {}
    for line in text:gmatch ("([^\n]*)\n") do
        lines[#lines + 1] = line
    end
    return lines
end

return session
