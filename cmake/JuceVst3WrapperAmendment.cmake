# The VST3 plug-in compiles an amended copy of JUCE's VST3 wrapper, made here at
# configure time from the installed JUCE module.
#
# Why: on Linux, JUCE's editor view registers JUCE's file descriptors with the
# run loop that the host's frame hands out when the view is attached, and
# unregisters them when the view is removed, looking the run loop up through the
# frame again. Some hosts (Steinberg's example editor host among them) clear the
# frame with setFrame (nullptr) before calling removed(); JUCE then finds no run
# loop, and the descriptors stay registered with the host's run loop after the
# view has gone (such a host crashes when it destroys its run loop at exit).
# And the event handler that all open views of the plug-in share drops a run
# loop altogether when any one view leaves it, so other views still open in the
# same host are no longer served by it. Only the wrapper holds the frame and that
# event handler, so the fix has to be made there.
#
# What changes:
#  - in JuceVST3Editor, setFrame (nullptr) while the view is attached first
#    unregisters from the run loop of the frame being cleared, so removed() has
#    nothing left to do;
#  - removed() without a frame no longer asks a missing frame for its run loop;
#  - the shared event handler forgets one view's use of a run loop when that view
#    leaves it, and keeps serving the loop while other views still use it.
# Either closing order then leaves the host's run loop as it was, and a view
# attached again to a new frame registers with that frame's run loop as before.
#
# Each change is made on an exact piece of JUCE's text. If a JUCE update changes
# that text, configuring stops here: read the new wrapper and redo the changes.

set (ORVANE_JUCE_VST3_WRAPPER
     "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")

# Replaces the one occurrence of `anchor` in `text` by `replacement`.
function (_orvane_amend_once text_var anchor replacement)
    string (FIND "${${text_var}}" "${anchor}" first)
    string (FIND "${${text_var}}" "${anchor}" last REVERSE)

    if (first EQUAL -1 OR NOT first EQUAL last)
        message (FATAL_ERROR
            "JUCE's VST3 wrapper (${ORVANE_JUCE_VST3_WRAPPER} and the unit that includes it) "
            "does not contain this text exactly once:\n"
            "${anchor}\n"
            "JUCE's VST3 wrapper has changed: cmake/JuceVst3WrapperAmendment.cmake "
            "must be revisited before the plug-in can be built.")
    endif()

    string (REPLACE "${anchor}" "${replacement}" amended "${${text_var}}")
    set (${text_var} "${amended}" PARENT_SCOPE)
endfunction()

# Writes text to path only when it differs, so reconfiguring does not rebuild it.
function (_orvane_write_if_different path text)
    file (WRITE "${path}.new" "${text}")
    file (COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
    file (REMOVE "${path}.new")
endfunction()

# Builds `plugin_target` (a juce_add_plugin VST3 target) from the amended wrapper
# in place of JUCE's.
function (orvane_amend_juce_vst3_wrapper plugin_target)
    set (wrapperTarget juce_audio_plugin_client_VST3)
    set (jucesUnit "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
    set (amendedDir "${CMAKE_BINARY_DIR}/juce_vst3_wrapper")
    set (amendedWrapper "${amendedDir}/juce_VST3_Wrapper.cpp")
    set (amendedUnit "${amendedDir}/juce_audio_plugin_client_VST3.cpp")

    # JUCE's file has CRLF line ends; the anchors below are written with LF.
    file (READ "${ORVANE_JUCE_VST3_WRAPPER}" wrapper)
    string (REPLACE "\r\n" "\n" wrapper "${wrapper}")

    _orvane_amend_once (wrapper
"        tresult PLUGIN_API removed() override
        {"
"        tresult PLUGIN_API setFrame (IPlugFrame* frame) override
        {
           #if JUCE_LINUX || JUCE_BSD
            // Leave the frame's run loop while the frame can still be asked for it:
            // some hosts clear the frame before they remove the view.
            if (frame == nullptr && isAttached() && plugFrame != nullptr)
                eventHandler->unregisterHandlerForFrame (plugFrame);
           #endif

            return CPluginView::setFrame (frame);
        }

        tresult PLUGIN_API removed() override
        {")

    _orvane_amend_once (wrapper
"            eventHandler->unregisterHandlerForFrame (plugFrame);
           #endif

            return CPluginView::removed();"
"            if (plugFrame != nullptr)
                eventHandler->unregisterHandlerForFrame (plugFrame);
           #endif

            return CPluginView::removed();")

    _orvane_amend_once (wrapper
"            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });"
"            refreshAttachedEventLoop ([this, runLoop]
            {
                const auto use = hostRunLoops.find (runLoop);

                if (use != hostRunLoops.end())
                    hostRunLoops.erase (use);
            });")

    # JUCE's unit, which includes the wrapper, includes the amended copy instead;
    # anything else in it stays as it is.
    file (READ "${jucesUnit}" unit)
    string (REPLACE "\r\n" "\n" unit "${unit}")
    _orvane_amend_once (unit
"#include \"VST3/juce_VST3_Wrapper.cpp\""
"#include \"juce_VST3_Wrapper.cpp\"")

    _orvane_write_if_different ("${amendedWrapper}" "${wrapper}")
    _orvane_write_if_different ("${amendedUnit}" "${unit}")

    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVANE_JUCE_VST3_WRAPPER}" "${jucesUnit}")

    get_target_property (sources ${wrapperTarget} INTERFACE_SOURCES)
    list (FIND sources "${jucesUnit}" index)

    if (index EQUAL -1)
        message (FATAL_ERROR
            "${wrapperTarget} no longer builds ${jucesUnit}: "
            "cmake/JuceVst3WrapperAmendment.cmake must be revisited.")
    endif()

    list (REMOVE_ITEM sources "${jucesUnit}")
    list (APPEND sources "${amendedUnit}")
    set_property (TARGET ${wrapperTarget} PROPERTY INTERFACE_SOURCES "${sources}")

    # The wrapper's own includes are relative to the module's VST3 folder.
    set_property (SOURCE "${amendedUnit}" TARGET_DIRECTORY ${plugin_target}
                  APPEND PROPERTY INCLUDE_DIRECTORIES
                  "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3")
endfunction()
