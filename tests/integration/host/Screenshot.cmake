# Opens the editor on the virtual display and writes what it shows after the
# opening animation: a PNG of the editor's size whose title strip is the banner's.
# Also gets PYTHON and RESOURCES (the folder of banner.png and its PNG reader).

include (${CMAKE_CURRENT_LIST_DIR}/HostTestSupport.cmake)

expect_host_success (screenshot "${BUNDLE}" "${WORK_DIR}/editor.png" --set wet=0.5)
expect_output_matches ("editor: +478 x 582, open for 40 ticks of 33 ms while [1-9][0-9]* blocks of silence played\n")
expect_output_matches ("screenshot: [^\n]*editor\\.png, 478 x 582 pixels\n")
expect_files (editor.png)

execute_process (COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/check_screenshot.py"
                         "${WORK_DIR}/editor.png" "${RESOURCES}"
                 RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)

if (NOT code EQUAL 0)
    message (FATAL_ERROR "the screenshot ${WORK_DIR}/editor.png is not the editor's:\n${out}")
endif()
