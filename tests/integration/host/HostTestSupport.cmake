cmake_minimum_required (VERSION 3.22)

# Helpers for the orvane-host test scripts. Every script gets HOST (the executable),
# BUNDLE (Orvane.vst3) and WORK_DIR (a directory of its own, emptied here).

file (REMOVE_RECURSE "${WORK_DIR}")
file (MAKE_DIRECTORY "${WORK_DIR}")

# Runs orvane-host; sets host_code, host_out and host_err.
function (run_host)
    execute_process (COMMAND "${HOST}" ${ARGN}
                     RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set (host_code "${code}" PARENT_SCOPE)
    set (host_out "${out}" PARENT_SCOPE)
    set (host_err "${err}" PARENT_SCOPE)
endfunction()

# Runs orvane-host and fails unless it exits with 0 and prints nothing on stderr.
function (expect_host_success)
    run_host (${ARGN})

    if (NOT host_code EQUAL 0 OR NOT host_err STREQUAL "")
        string (REPLACE ";" " " command "${ARGN}")
        message (FATAL_ERROR "orvane-host ${command}\nexit ${host_code}\nstderr: ${host_err}\nstdout: ${host_out}")
    endif()

    set (host_out "${host_out}" PARENT_SCOPE)
endfunction()

function (expect_output_matches regex)
    if (NOT host_out MATCHES "${regex}")
        message (FATAL_ERROR "output does not match '${regex}':\n${host_out}")
    endif()
endfunction()

# Sets <prefix>_frames from the WAV's data chunk and fails when every sample is zero.
function (read_nonsilent_wav file prefix)
    if (NOT EXISTS "${file}")
        message (FATAL_ERROR "${file} was not written")
    endif()

    file (READ "${file}" hex HEX)
    string (FIND "${hex}" "666d7420" format)          # "fmt "
    string (FIND "${hex}" "64617461" data)            # "data"

    if (format LESS 0 OR data LESS 0)
        message (FATAL_ERROR "${file} is not a WAV file with a format and a data chunk")
    endif()

    # Two hex digits per byte: the channel count sits 10 bytes into the format
    # chunk, the bits per sample 22 bytes.
    math (EXPR channelsAt "${format} + 20")
    math (EXPR bitsAt "${format} + 44")
    string (SUBSTRING "${hex}" ${channelsAt} 4 channelsLE)
    string (SUBSTRING "${hex}" ${bitsAt} 4 bitsLE)

    math (EXPR sizeStart "${data} + 8")
    string (SUBSTRING "${hex}" ${sizeStart} 8 sizeLE)
    string (REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" sizeHex "${sizeLE}")
    string (REGEX REPLACE "(..)(..)" "\\2\\1" channelsHex "${channelsLE}")
    string (REGEX REPLACE "(..)(..)" "\\2\\1" bitsHex "${bitsLE}")
    math (EXPR frames "0x${sizeHex} / (0x${channelsHex} * 0x${bitsHex} / 8)")

    math (EXPR samplesStart "${sizeStart} + 8")
    string (SUBSTRING "${hex}" ${samplesStart} -1 samples)

    if (NOT samples MATCHES "[1-9a-f]")
        message (FATAL_ERROR "${file} is silent")
    endif()

    set (${prefix}_frames ${frames} PARENT_SCOPE)
endfunction()

# Fails unless WORK_DIR holds exactly the given files: no temporary leftovers.
function (expect_files)
    file (GLOB present RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
    list (SORT present)
    set (expected ${ARGN})
    list (SORT expected)

    if (NOT "${present}" STREQUAL "${expected}")
        message (FATAL_ERROR "expected the files '${expected}' in ${WORK_DIR}, found '${present}'")
    endif()
endfunction()
