# Writes card-setup-cli's EXIT STATUS section, as help2man takes it from an include file, from the
# program's own table of exit statuses.
# Usage: cmake -DPROGRAM=card-setup-cli -DOUTPUT=card-setup-cli-exit-status.h2m -P write_exit_status.cmake
execute_process(COMMAND ${PROGRAM} --exit-status-section OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} --exit-status-section failed (${status})")
endif()
