# Renders the built-in demo, then renders that file again with other settings:
# both are written complete, non-silent, and as long as their input.

include (${CMAKE_CURRENT_LIST_DIR}/HostTestSupport.cmake)

expect_host_success (render "${BUNDLE}" "${WORK_DIR}/demo.wav")
expect_output_matches ("input: +built-in demo loop")
expect_output_matches ("peak -?[0-9.]+ dBFS, RMS -?[0-9.]+ dBFS")
expect_output_matches ("latency: ")
expect_output_matches ("time: ")
read_nonsilent_wav ("${WORK_DIR}/demo.wav" demo)

# An odd block size, float output and a few modules switched on.
expect_host_success (render "${BUNDLE}" "${WORK_DIR}/demo.wav" "${WORK_DIR}/again.wav"
                     --block 100 --float --set b1m0id=0.0625 --set b1m0val=0.8 --set b3gain=0.3 --program 0)
expect_output_matches ("32-bit float")
read_nonsilent_wav ("${WORK_DIR}/again.wav" again)

if (NOT demo_frames EQUAL again_frames)
    message (FATAL_ERROR "the second render has ${again_frames} frames, its input ${demo_frames}")
endif()

expect_files (demo.wav again.wav)
