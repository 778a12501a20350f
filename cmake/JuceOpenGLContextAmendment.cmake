# Every target that links juce_opengl compiles an amended copy of JUCE's OpenGL
# context, made here at configure time from the installed module.
#
# JUCE draws all of a process's OpenGL contexts on one shared render thread. At
# the start of a context's first frame that thread creates the context, makes it
# current and calls the renderer's newOpenGLContextCreated; the frame's context
# activator, which releases the context when the frame ends, only comes later.
# A frame that returns before it (nothing to draw, the list of contexts changing,
# the message thread's lock not obtained) leaves the context current on the render
# thread. If its component closes then, the message thread makes the context
# current as well, shuts it down and destroys it. GLX allows a context to be
# current on one thread only; Mesa does not check it and frees the context at
# once, and the render thread's next glXMakeCurrent, for an editor still open,
# reads freed memory as it unbinds the old context.
#
# The frame's activator now exists before the context is set up and owns it from
# the moment it is current, so that every way out of the frame releases it.

include (JuceTextAmendment)

function (orvane_amend_juce_opengl_context)
    set (moduleDir "${JUCE_MODULES_DIR}/juce_opengl")
    set (jucesUnit "${moduleDir}/juce_opengl.cpp")
    set (jucesContext "${moduleDir}/opengl/juce_OpenGLContext.cpp")
    set (amendedDir "${CMAKE_BINARY_DIR}/juce_opengl_context")
    set (amendedUnit "${amendedDir}/juce_opengl.cpp")
    set (amendedContext "${amendedDir}/juce_OpenGLContext.cpp")

    set (amending "JUCE's OpenGL context (${jucesContext})")
    file (READ "${jucesContext}" context)
    string (REPLACE "\r\n" "\n" context "${context}")

    _orvane_amend_once (context
"    RenderStatus renderFrame (MessageManager::Lock& mmLock)
    {
       if (! isFlagSet (state, StateFlags::initialised))
       {
            switch (initialiseOnThread())"
"    RenderStatus renderFrame (MessageManager::Lock& mmLock)
    {
        // Declared before the context is set up, so that no return from this
        // frame leaves it current here, where a close on the message thread
        // would destroy it while it is still current.
        std::optional<MessageManager::Lock::ScopedTryLockType> scopedLock;
        ScopedContextActivator contextActivator;

       if (! isFlagSet (state, StateFlags::initialised))
       {
            switch (initialiseOnThread (contextActivator))")

    _orvane_amend_once (context
"        std::optional<MessageManager::Lock::ScopedTryLockType> scopedLock;
        ScopedContextActivator contextActivator;

        const auto stateToUse"
"        const auto stateToUse")

    _orvane_amend_once (context
"    InitResult initialiseOnThread()
    {"
"    InitResult initialiseOnThread (ScopedContextActivator& contextActivator)
    {")

    _orvane_amend_once (context
"        context.makeActive();

        if (const auto nativeResult = nativeContext->initialiseOnRenderThread (context); nativeResult != InitResult::success)
            return nativeResult;
"
"        contextActivator.activate (context);

        if (const auto nativeResult = nativeContext->initialiseOnRenderThread (context); nativeResult != InitResult::success)
            return nativeResult;

        // Where the native context is only created just above, it is current now
        // without the activator knowing.
        contextActivator.activate (context);
")

    # The module's unit includes the amended copy instead. As the unit moves out
    # of the module's folder, its other includes name the module's files in full.
    set (amending "JUCE's OpenGL module (${jucesUnit})")
    file (READ "${jucesUnit}" unit)
    string (REPLACE "\r\n" "\n" unit "${unit}")
    string (REPLACE "#include \"" "#include \"${moduleDir}/" unit "${unit}")
    _orvane_amend_once (unit
"#include \"${moduleDir}/opengl/juce_OpenGLContext.cpp\""
"#include \"${amendedContext}\"")

    _orvane_write_if_different ("${amendedContext}" "${context}")
    _orvane_write_if_different ("${amendedUnit}" "${unit}")

    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${jucesContext}" "${jucesUnit}")
    _orvane_replace_module_unit (juce_opengl "${jucesUnit}" "${amendedUnit}")
endfunction()
