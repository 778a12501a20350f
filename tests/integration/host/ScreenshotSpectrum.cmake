# The editor's crossover bar shows the spectrum of what plays while it is open:
# screenshots of the same setting while the built-in demo and a WAV file (the demo
# at 8000 Hz, played at its own rate) loop differ in the bar from one taken in silence.
# Also gets PYTHON, RESOURCES (the folder of the PNG reader) and DEMO8K.

include (${CMAKE_CURRENT_LIST_DIR}/HostTestSupport.cmake)

expect_host_success (screenshot "${BUNDLE}" "${WORK_DIR}/silence.png")
expect_output_matches ("while [1-9][0-9]* blocks of silence played\n")

expect_host_success (screenshot "${BUNDLE}" "${WORK_DIR}/demo.png" --play demo)
expect_output_matches ("while [1-9][0-9]* blocks of the built-in demo loop played\n")

expect_host_success (screenshot "${BUNDLE}" "${WORK_DIR}/file.png" --play "${DEMO8K}")
expect_output_matches ("while [1-9][0-9]* blocks of [^\n]*demo-8k\\.wav played\n")

expect_files (silence.png demo.png file.png)

foreach (shot silence demo file)
    execute_process (COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/check_screenshot.py"
                             "${WORK_DIR}/${shot}.png" "${RESOURCES}"
                     RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)

    if (NOT code EQUAL 0)
        message (FATAL_ERROR "the screenshot ${WORK_DIR}/${shot}.png is not the editor's:\n${out}")
    endif()
endforeach()

execute_process (COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/check_spectrum.py"
                         "${WORK_DIR}/silence.png" "${WORK_DIR}/demo.png" "${WORK_DIR}/file.png" "${RESOURCES}"
                 RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)

if (NOT code EQUAL 0)
    message (FATAL_ERROR "the editor does not show the spectrum of what plays:\n${out}")
endif()
