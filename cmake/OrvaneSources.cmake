# The plug-in's own translation units and how every build compiles them: the plug-in,
# the test libraries and the fuzzer (a project of its own that includes this file too).
# To add a unit, add its name to one of the lists below.

get_filename_component (ORVANE_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../source" ABSOLUTE)

set (ORVANE_PROCESSOR_SOURCES
    HostNotifier.cpp
    HostRunLoopTimer.cpp
    MessageThreadTicker.cpp
    ModuleType.cpp
    Preset.cpp
    ParameterIds.cpp
    ParameterLayout.cpp
    PluginProcessor.cpp
    ProcessorParameters.cpp
    ProcessorPrograms.cpp
    ProcessorPreparation.cpp
    ProcessorBlock.cpp
    ProcessorBypass.cpp
    ProcessorState.cpp
    state/StateText.cpp
    MessageLog.cpp
    LogTextRenderer.cpp)
list (TRANSFORM ORVANE_PROCESSOR_SOURCES PREPEND ${ORVANE_SOURCE_DIR}/processor/)

# The signal path. A unit whose name ends in Avx2.cpp is compiled for AVX2 and FMA
# and is called only where the CPU has both; processor/dsp/Avx2Unit.h says what
# such a unit must not do.
set (ORVANE_DSP_SOURCES
    CrossoverNetwork.cpp
    CrossoverKernel.cpp
    CrossoverKernelAvx2.cpp
    DCBlocker.cpp
    DryDelay.cpp
    FrequencyAxis.cpp
    ModuleFormulas.cpp
    ModuleSlots.cpp
    ModuleVectorPath.cpp
    SpectrumAnalyser.cpp
    SimdPath.cpp
    VectorPowTables.cpp
    ModuleKernelsAvx2.cpp)
list (TRANSFORM ORVANE_DSP_SOURCES PREPEND ${ORVANE_SOURCE_DIR}/processor/dsp/)

set (ORVANE_EDITOR_SOURCES
    PluginEditor.cpp
    EditorPlatform.cpp
    WebPageLauncher.cpp
    ModuleTypeTable.cpp
    EditorViews.cpp
    EditorLayout.cpp
    ChangeMessages.cpp
    EditorHover.cpp
    EditorMouse.cpp
    EditorAnimation.cpp
    EditorGL.cpp
    EditorRender.cpp
    EditorRenderBands.cpp
    EditorRenderControls.cpp)
list (TRANSFORM ORVANE_EDITOR_SOURCES PREPEND ${ORVANE_SOURCE_DIR}/editor/)

set (ORVANE_SOURCES ${ORVANE_PROCESSOR_SOURCES} ${ORVANE_DSP_SOURCES} ${ORVANE_EDITOR_SOURCES})

set (ORVANE_AVX2_UNIT_PATTERN "Avx2\\.cpp$")
set (ORVANE_AVX2_OPTIONS -mavx2 -mfma -ffp-contract=off)

# Gives target's units whose names end in Avx2.cpp the AVX2 options. Source
# properties belong to a directory: this sets them in the target's own, so call it
# once the target has all its sources.
function (orvane_compile_avx2_units target)
    get_target_property (sources ${target} SOURCES)
    list (FILTER sources INCLUDE REGEX ${ORVANE_AVX2_UNIT_PATTERN})

    if (sources)
        set_source_files_properties (${sources} TARGET_DIRECTORY ${target}
                                     PROPERTIES COMPILE_OPTIONS "${ORVANE_AVX2_OPTIONS}")
    endif()
endfunction()

# Compiles the plug-in's units into target, the AVX2 ones with their options, and
# links glibc's vector maths (the AVX2 sine).
function (orvane_add_plugin_sources target)
    target_sources (${target} PRIVATE ${ORVANE_SOURCES})
    target_include_directories (${target} PUBLIC ${ORVANE_SOURCE_DIR})
    target_link_libraries (${target} PRIVATE mvec)
    orvane_compile_avx2_units (${target})
endfunction()

# Users of target compile with the include paths and definitions that source (target
# itself unless FROM names another) is compiled with: JUCE's configuration macros
# must be the same in every unit of a program.
function (orvane_pass_on_build_settings target)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "FROM" "")

    if (NOT arg_FROM)
        set (arg_FROM ${target})
    endif()

    target_include_directories (${target} INTERFACE $<TARGET_PROPERTY:${arg_FROM},INCLUDE_DIRECTORIES>)
    target_compile_definitions (${target} INTERFACE $<TARGET_PROPERTY:${arg_FROM},COMPILE_DEFINITIONS>)
endfunction()
