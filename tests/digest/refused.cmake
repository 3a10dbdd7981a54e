# Runs a command and requires it to end with status 1, saying what it must: ctest's own pass
# pattern would take any status. The command's words are parted by "|", as a list in a test's
# command would be parted into arguments.
#   cmake -DCOMMAND=WORD|WORD... -DEXPECTED=REGEX -P refused.cmake
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "${command} ended with ${status}, not 1, saying:\n${said}")
endif()
if(NOT said MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${command} did not say what it must (${EXPECTED}), but:\n${said}")
endif()
message(STATUS "${command} ended with status 1, saying:\n${said}")
