# One bad invocation: orvane-host must exit non-zero with exactly one error line
# matching MESSAGE, and leave nothing behind in its directory.
# ARGS: the arguments separated by "|", with @BUNDLE@, @DIR@, @SOURCE@ and @DEMO8K@.

include (${CMAKE_CURRENT_LIST_DIR}/HostTestSupport.cmake)

string (REPLACE "@BUNDLE@" "${BUNDLE}" ARGS "${ARGS}")
string (REPLACE "@DIR@" "${WORK_DIR}" ARGS "${ARGS}")
string (REPLACE "@SOURCE@" "${SOURCE}" ARGS "${ARGS}")
string (REPLACE "@DEMO8K@" "${DEMO8K}" ARGS "${ARGS}")
string (REPLACE "|" ";" arguments "${ARGS}")

run_host (${arguments})

if (host_code EQUAL 0)
    message (FATAL_ERROR "orvane-host succeeded; expected an error matching '${MESSAGE}'\n${host_out}")
endif()

if (NOT host_code MATCHES "^[0-9]+$")
    message (FATAL_ERROR "orvane-host did not exit normally: ${host_code}\n${host_err}")
endif()

if (NOT host_err MATCHES "^orvane-host: error: [^\n]*\n$")
    message (FATAL_ERROR "expected one error line, got:\n${host_err}")
endif()

if (NOT host_err MATCHES "${MESSAGE}")
    message (FATAL_ERROR "expected an error matching '${MESSAGE}', got:\n${host_err}")
endif()

expect_files()
