# What the test programs share: the libraries of the plug-in's code they run, the
# JUCE set-up they link, and how ctest runs them.

get_filename_component (ORVANE_TESTS_DIR "${CMAKE_CURRENT_LIST_DIR}/../tests" ABSOLUTE)

# Runs a program on a virtual display that JUCE's windows accept (see the script).
get_filename_component (ORVANE_XVFB_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/xvfb-juce.sh" ABSOLUTE)

# The GLX thread check (tests/glx) that the tests on a virtual display preload:
# the script above preloads the library named by ORVANE_XVFB_PRELOAD into the
# test alone, not into the display server.
set (ORVANE_GLX_THREAD_CHECK_DIR "${CMAKE_BINARY_DIR}/tests/glx")
set (ORVANE_GLX_THREAD_CHECK
     "${ORVANE_GLX_THREAD_CHECK_DIR}/${CMAKE_SHARED_LIBRARY_PREFIX}OrvaneGlxThreadCheck${CMAKE_SHARED_LIBRARY_SUFFIX}")
set (ORVANE_XVFB_ENVIRONMENT "ORVANE_XVFB_PRELOAD=${ORVANE_GLX_THREAD_CHECK}")

# What tests that need no display get for DISPLAY (an ENVIRONMENT_MODIFICATION):
# a name no server can answer to. Left unset, JUCE would connect to ":0.0", which
# may be another program's display and may go away in the middle of the test.
set (ORVANE_NO_DISPLAY "DISPLAY=set:none")

# ThreadSanitizer: how its builds compile and link, and how their tests run it.
set (ORVANE_TSAN_FLAGS -fsanitize=thread)
set (ORVANE_TSAN_OPTIONS "halt_on_error=1 second_deadlock_stack=1 suppressions=${ORVANE_TESTS_DIR}/tsan/juce.supp")

# A static library of the plug-in's units and the framework modules they use,
# compiled once more as a standalone program with the given compile definitions
# added; its users compile with its include paths and definitions.
function (orvane_add_plugin_library name)
    add_library (${name} STATIC)
    orvane_add_plugin_sources (${name})
    target_compile_definitions (${name} PUBLIC JUCE_STANDALONE_APPLICATION=1 ${ARGN})
    target_link_libraries (${name}
        PRIVATE juce::juce_audio_processors juce::juce_dsp juce::juce_opengl juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        PUBLIC orvane_juce_settings OrvaneBinaryData)
    orvane_pass_on_build_settings (${name})
endfunction()

# Links target with library and with the tests' JUCE set-up and helpers
# (tests/support), whose one unit is compiled once per library: its settings must
# be the library's.
function (orvane_link_test_library target library)
    set (environment ${library}TestEnvironment)

    if (NOT TARGET ${environment})
        add_library (${environment} OBJECT ${ORVANE_TESTS_DIR}/support/JuceTestEnvironment.cpp)
        target_include_directories (${environment} PUBLIC ${ORVANE_TESTS_DIR}/support)
        target_link_libraries (${environment} PUBLIC ${library} GTest::gtest)
    endif()

    target_link_libraries (${target} PRIVATE ${environment})
endfunction()

# Runs the program target as the test name, stopped after TIMEOUT seconds. XVFB runs
# it on a virtual display, one such test at a time, under the GLX thread check;
# there a skipped case fails, as it means the display was missing. Without XVFB it
# runs with no display. TSAN gives ThreadSanitizer its options.
function (orvane_add_test name target)
    cmake_parse_arguments (PARSE_ARGV 2 arg "XVFB;TSAN" "TIMEOUT" "")
    set (environment)

    if (arg_XVFB)
        add_test (NAME ${name} COMMAND ${ORVANE_XVFB_RUN} $<TARGET_FILE:${target}>)
        set_tests_properties (${name} PROPERTIES RESOURCE_LOCK xvfb FAIL_REGULAR_EXPRESSION "SKIPPED")
        add_dependencies (${target} OrvaneGlxThreadCheck)
        list (APPEND environment ${ORVANE_XVFB_ENVIRONMENT})
    else()
        add_test (NAME ${name} COMMAND $<TARGET_FILE:${target}>)
        set_tests_properties (${name} PROPERTIES ENVIRONMENT_MODIFICATION ${ORVANE_NO_DISPLAY})
    endif()

    if (arg_TSAN)
        list (APPEND environment "TSAN_OPTIONS=${ORVANE_TSAN_OPTIONS}")
    endif()

    set_tests_properties (${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()
