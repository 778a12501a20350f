# The VST3 plug-in compiles an amended copy of JUCE's VST3 wrapper, made here at
# configure time from the installed JUCE module. Only the wrapper holds what each
# change needs (the frame, the shared event handler, the component handler, the
# buffers of a process call), so the changes have to be made there.
#
# The host's run loop (Linux):
#  - JUCE's editor view registers JUCE's one event handler with the run loop
#    that the host's frame hands out, once per file descriptor, and unregisters
#    it with a single call. Some hosts (Steinberg's example editor host, and the
#    hosts built on its code) drop one registration per call: the others stay,
#    holding a reference into the plug-in, and the host crashes when it destroys
#    its run loop after the module is gone. The handler now unregisters once per
#    registration it made, stopping at the first call the host does not accept,
#    which suits hosts that drop all of them at once too.
#  - Some hosts clear the frame with setFrame (nullptr) before calling removed();
#    JUCE then finds no run loop to leave. Each view now records whether it holds
#    a use of its frame's run loop: setFrame on an attached view gives up the old
#    frame's use (while that frame can still be asked for its run loop) and takes
#    one of the new frame's, and removed() gives up only a use the view holds.
#  - The event handler that all open views share dropped a run loop altogether
#    when any one view left it; it now forgets one view's use of the loop and
#    keeps serving it while other views still use it.
#
# Process calls: the processor hears each one as a whole (Vst3ProcessCall.h),
# from before its parameter changes are applied to before its output parameter
# changes are written, also when no block is processed (a parameter flush, or a
# block too long, below): what the changes set in the processor goes back with
# the call, and a call made on the host's UI thread sends no restart from inside.
# The component finds the processor's notifier once, when it creates the processor.
#
# The component handler: JUCE hands it to the processor only when the
# controller is connected to the component, but a host may set it after
# connecting; setComponentHandler now passes it on whenever it is set.
#
# Process calls: JUCE copies each block into buffers as long as the block size
# it was last prepared for (the host's announced maximum, or 1024 when the host
# never announced one); a longer block would overrun them. Such a call now gets
# silent outputs, while its parameter changes, applied before, still reach the
# processor, as in a call that only flushes parameters.
#
# Each change is made on an exact piece of JUCE's text. If a JUCE update changes
# that text, configuring stops here: read the new wrapper and redo the changes.

include (JuceTextAmendment)

set (ORVANE_JUCE_VST3_WRAPPER
     "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")

# Builds `plugin_target` (a juce_add_plugin VST3 target) from the amended wrapper
# in place of JUCE's.
function (orvane_amend_juce_vst3_wrapper plugin_target)
    set (wrapperTarget juce_audio_plugin_client_VST3)
    set (jucesUnit "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
    set (amendedDir "${CMAKE_BINARY_DIR}/juce_vst3_wrapper")
    set (amendedWrapper "${amendedDir}/juce_VST3_Wrapper.cpp")
    set (amendedUnit "${amendedDir}/juce_audio_plugin_client_VST3.cpp")

    set (amending "JUCE's VST3 wrapper (${ORVANE_JUCE_VST3_WRAPPER} and the unit that includes it)")

    # JUCE's file has CRLF line ends; the anchors below are written with LF.
    file (READ "${ORVANE_JUCE_VST3_WRAPPER}" wrapper)
    string (REPLACE "\r\n" "\n" wrapper "${wrapper}")

    _orvane_amend_once (wrapper
"#include <juce_audio_processors/format_types/juce_VST3Common.h>"
"#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include \"SilentOutputs.h\"
#include \"Vst3ProcessCall.h\"")

    _orvane_amend_once (wrapper
"            for (auto& fd : LinuxEventLoopInternal::getRegisteredFds())
                loop->registerEventHandler (handler, fd);"
"            for (auto& fd : LinuxEventLoopInternal::getRegisteredFds())
                if (loop->registerEventHandler (handler, fd) == kResultTrue)
                    ++registrations;")

    _orvane_amend_once (wrapper
"            loop->unregisterEventHandler (handler);"
"            // Hosts differ in how many registrations one call drops.
            for (auto left = registrations; left > 0; --left)
                if (loop->unregisterEventHandler (handler) != kResultTrue)
                    break;")

    _orvane_amend_once (wrapper
"            std::swap (other.handler, handler);"
"            std::swap (other.handler, handler);
            std::swap (other.registrations, registrations);")

    _orvane_amend_once (wrapper
"        Steinberg::Linux::IEventHandler* handler = nullptr;"
"        Steinberg::Linux::IEventHandler* handler = nullptr;
        int registrations = 0;")

    _orvane_amend_once (wrapper
"    void setAudioProcessor (JuceAudioProcessor* audioProc)"
"    tresult PLUGIN_API setComponentHandler (Vst::IComponentHandler* handler) override
    {
        const auto result = EditController::setComponentHandler (handler);

        if (audioProcessor != nullptr)
            if (auto* extensions = dynamic_cast<VST3ClientExtensions*> (audioProcessor->get()))
                extensions->setIComponentHandler (componentHandler);

        return result;
    }

    void setAudioProcessor (JuceAudioProcessor* audioProc)")

    _orvane_amend_once (wrapper
"        midiBuffer.clear();

        if (data.inputParameterChanges != nullptr)
            processParameterChanges (*data.inputParameterChanges);"
"        midiBuffer.clear();

        // Opened before the call's parameter changes are applied, so that what
        // they set goes back with this call, whether a block is processed or not.
        orvane::Vst3ProcessCall orvaneProcessCall (orvaneNotifier);

        if (data.inputParameterChanges != nullptr)
            processParameterChanges (*data.inputParameterChanges);")

    _orvane_amend_once (wrapper
"    AudioProcessor* pluginInstance = nullptr;"
"    AudioProcessor* pluginInstance = nullptr;
    orvane::HostNotifier* const orvaneNotifier = orvane::Vst3ProcessCall::notifierOf (*pluginInstance);")

    _orvane_amend_once (wrapper
"        if (auto* changes = data.outputParameterChanges)"
"        orvaneProcessCall.announceChanges();

        if (auto* changes = data.outputParameterChanges)")

    _orvane_amend_once (wrapper
"        // If all of these are zero, the host is attempting to flush parameters without processing audio.
        if (data.numSamples != 0 || data.numInputs != 0 || data.numOutputs != 0)"
"        if (data.numSamples > pluginInstance->getBlockSize())
        {
            // Longer than the buffers: only the parameter changes above go through.
            orvane::silenceOutputs (data);
        }
        // If all of these are zero, the host is attempting to flush parameters without processing audio.
        else if (data.numSamples != 0 || data.numInputs != 0 || data.numOutputs != 0)")

    _orvane_amend_once (wrapper
"    void registerHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
        {
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
            updateCurrentMessageThread();
        }
    }"
"    bool registerHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
        {
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
            updateCurrentMessageThread();
            return true;
        }

        return false;
    }")

    _orvane_amend_once (wrapper
"        SharedResourcePointer<EventHandler> eventHandler;
       #endif"
"        SharedResourcePointer<EventHandler> eventHandler;
        bool holdsRunLoopUse = false;   // whether this view counts among the users of its frame's run loop
       #endif")

    _orvane_amend_once (wrapper
"           #if JUCE_LINUX || JUCE_BSD
            eventHandler->registerHandlerForFrame (plugFrame);
           #endif"
"           #if JUCE_LINUX || JUCE_BSD
            holdsRunLoopUse = eventHandler->registerHandlerForFrame (plugFrame);
           #endif")

    _orvane_amend_once (wrapper
"        tresult PLUGIN_API removed() override
        {"
"        tresult PLUGIN_API setFrame (IPlugFrame* frame) override
        {
           #if JUCE_LINUX || JUCE_BSD
            // Some hosts clear the frame before they remove the view, and some set
            // it again while the view stays attached: the view leaves the old
            // frame's run loop while that frame can still be asked for it, and
            // joins the new one's.
            if (std::exchange (holdsRunLoopUse, false))
                eventHandler->unregisterHandlerForFrame (plugFrame);
           #endif

            const auto result = CPluginView::setFrame (frame);

           #if JUCE_LINUX || JUCE_BSD
            if (isAttached() && frame != nullptr)
                holdsRunLoopUse = eventHandler->registerHandlerForFrame (frame);
           #endif

            return result;
        }

        tresult PLUGIN_API removed() override
        {")

    _orvane_amend_once (wrapper
"            eventHandler->unregisterHandlerForFrame (plugFrame);
           #endif

            return CPluginView::removed();"
"            if (std::exchange (holdsRunLoopUse, false))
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

    _orvane_replace_module_unit (${wrapperTarget} "${jucesUnit}" "${amendedUnit}")

    # The wrapper's own includes are relative to the module's VST3 folder; ours
    # come from the processor's folder.
    set_property (SOURCE "${amendedUnit}" TARGET_DIRECTORY ${plugin_target}
                  APPEND PROPERTY INCLUDE_DIRECTORIES
                  "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3"
                  "${PROJECT_SOURCE_DIR}/source/processor")
endfunction()
