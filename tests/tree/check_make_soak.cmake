# `make soak` and `make longplay` run the soak for SOAK_FRAMES frames when it is given and for
# their own default otherwise ("-": not given). A dry run (make -n) only prints what would run.
set(cases
    "soak|SOAK_FRAMES=7|7"
    "soak|-|1000000"
    "longplay|SOAK_FRAMES=5|5"
    "longplay|-|1700000")
set(failures)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 goal)
  list(GET fields 1 argument)
  list(GET fields 2 frames)
  set(arguments)
  if(NOT argument STREQUAL "-")
    set(arguments ${argument})
  endif()
  # Whatever make runs the tests passes nothing on.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS
                          --unset=MAKELEVEL --unset=SOAK_FRAMES
                          ${MAKE} -n --no-print-directory -C ${ROOT} BUILD=${SCRATCH} ${goal}
                          ${arguments}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    list(APPEND failures "make ${goal} ${argument}: exit ${result}\n${err}")
  elseif(NOT out MATCHES "SOAK_FRAMES=${frames} SOAK_SEED=")
    list(APPEND failures "make ${goal} ${argument}: not ${frames} frames:\n${out}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
