# spriteburst_script_test(NAME LABEL TIMEOUT COMMAND... [ENVIRONMENT...] [PROPERTIES...]): a
# test that runs a script of ours (bash, Python or node --test), which ctest ends after TIMEOUT
# seconds. The script is told that limit in SPRITEBURST_CTEST_TIMEOUT and counts its own waits
# against it (tests/scripts/check.sh's allow_for, tests/web/time_limits.mjs), so that it ends on a
# limit of its own, which says what it waited for, before ctest's.
function(spriteburst_script_test name label timeout)
  cmake_parse_arguments(ARG "" "" "COMMAND;ENVIRONMENT;PROPERTIES" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set(environment SPRITEBURST_CTEST_TIMEOUT=${timeout} ${ARG_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout} ENVIRONMENT "${environment}"
    ${ARG_PROPERTIES})
endfunction()
