# save-state writes the settings, load-state brings them back and writes them
# again unchanged, and render starts from a saved state.

include (${CMAKE_CURRENT_LIST_DIR}/HostTestSupport.cmake)

expect_host_success (save-state "${BUNDLE}" "${WORK_DIR}/first.xml" --set wet=0.25 --set b1m2id=0.5 --set b2gain=0.75)

expect_host_success (load-state "${BUNDLE}" "${WORK_DIR}/first.xml" --save "${WORK_DIR}/second.xml")
expect_output_matches ("\n +51  wet +Wet +1\\.0000 \\([^)]*\\) +0\\.2500 ")
expect_output_matches ("\n +17  b1m2id +Low Mid Module 3 Type +0\\.0000 \\([^)]*\\) +0\\.5000 ")
expect_output_matches ("\n +34  b2gain +High Mid Gain +0\\.5000 \\([^)]*\\) +0\\.7500 ")
string (REGEX MATCHALL "\n +[0-9]+  [^\n]*" firstValues "${host_out}")

expect_host_success (load-state "${BUNDLE}" "${WORK_DIR}/second.xml")
string (REGEX MATCHALL "\n +[0-9]+  [^\n]*" secondValues "${host_out}")

if (NOT firstValues STREQUAL secondValues)
    message (FATAL_ERROR "the state written again restores other values:\n${firstValues}\n---\n${secondValues}")
endif()

expect_host_success (render "${BUNDLE}" "${WORK_DIR}/out.wav" --rate 44100 --state "${WORK_DIR}/first.xml")
read_nonsilent_wav ("${WORK_DIR}/out.wav" out)

expect_files (first.xml second.xml out.wav)
