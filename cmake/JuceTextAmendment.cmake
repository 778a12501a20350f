# How the build amends JUCE's own text (JuceVst3WrapperAmendment.cmake and
# JuceOpenGLContextAmendment.cmake): a copy of the JUCE file, made at configure
# time from the installed module, with each change made on an exact piece of
# JUCE's text. If a JUCE update changes that text, configuring stops: read the
# new file and redo the changes.

# Replaces the one occurrence of `anchor` in `text` by `replacement`. The caller
# sets `amending` to what the text is, for the error.
function (_orvane_amend_once text_var anchor replacement)
    string (FIND "${${text_var}}" "${anchor}" first)
    string (FIND "${${text_var}}" "${anchor}" last REVERSE)

    if (first EQUAL -1 OR NOT first EQUAL last)
        message (FATAL_ERROR
            "${amending} does not contain this text exactly once:\n"
            "${anchor}\n"
            "JUCE has changed: its amendment in cmake/ must be revisited before the plug-in can be built.")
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

# Has `target` (one of JUCE's module targets) compile `amendedUnit` in place of
# JUCE's unit `jucesUnit`, for every target that links it.
function (_orvane_replace_module_unit target jucesUnit amendedUnit)
    get_target_property (sources ${target} INTERFACE_SOURCES)
    list (FIND sources "${jucesUnit}" index)

    if (index EQUAL -1)
        message (FATAL_ERROR
            "${target} no longer builds ${jucesUnit}: its amendment in cmake/ must be revisited.")
    endif()

    list (REMOVE_ITEM sources "${jucesUnit}")
    list (APPEND sources "${amendedUnit}")
    set_property (TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()
