# Recordings through the executable: each stored recording replays, a scripted run records and
# replays, an edited recording fails naming the frame, and a malformed one names its line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expect_code)
  execute_process(COMMAND ${EXE} ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT code STREQUAL expect_code)
    message(FATAL_ERROR "${ARGN}: exit ${code}, expected ${expect_code}\n${out}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected '${pattern}' in:\n${text}")
  endif()
endfunction()

run(2 --replay)
run(2 --record a.rec --replay b.rec)
run(2 --headless --replay x.rec --script s.txt)

# Every stored recording plays back with its checkpoints matching.
file(GLOB recordings ${RECORDINGS}/*.rec)
list(LENGTH recordings count)
if(count EQUAL 0)
  message(FATAL_ERROR "no recordings in ${RECORDINGS}")
endif()
foreach(rec ${recordings})
  run(0 --headless --replay ${rec})
  expect_match("${last_out}" "replay matched [1-9][0-9]* checkpoints")
endforeach()

# A scripted run recorded, then replayed.
file(WRITE ${WORK}/menus.txt
  "0 mousemove 300 300\n"
  "20 keydown 40\n21 keyup 40\n"
  "30 keydown 13\n31 keyup 13\n"
  "45 keydown 13\n46 keyup 13\n"
  "60 keydown 13\n61 keyup 13\n"
  "75 keydown 13\n76 keyup 13\n"
  "90 keydown 191\n92 keyup 191\n"
  "95 keydown 67\n97 keyup 67\n"
  "150 keydown 191\n180 keyup 191\n"
  "200 keydown 37\n260 keyup 37\n"
  "330 keydown 27\n331 keyup 27\n"
  "420 quit\n")
run(0 --headless --script menus.txt --record menus.rec)
run(0 --headless --replay menus.rec)
expect_match("${last_out}" "replay matched 4 checkpoints")

# An edited checkpoint, and an edited input, are caught at their frame.
file(READ ${WORK}/menus.rec text)
string(REGEX REPLACE "\n300 checkpoint [0-9a-f]+\n" "\n300 checkpoint 0123456789abcdef\n" edited "${text}")
file(WRITE ${WORK}/checkpoint.rec "${edited}")
run(1 --headless --replay checkpoint.rec)
expect_match("${last_err}" "replay: state differs at frame 300")
# Rewriting the checkpoints puts back what this build computes and nothing else, and the
# rewritten recording replays matching.
run(0 --headless --replay checkpoint.rec --rewrite-checkpoints)
expect_match("${last_out}" "replay rewrote 4 checkpoints \\(1 changed\\) in checkpoint.rec")
file(READ ${WORK}/checkpoint.rec rewritten)
if(NOT rewritten STREQUAL text)
  message(FATAL_ERROR "the rewritten recording is not the one recorded:\n${rewritten}")
endif()
run(0 --headless --replay checkpoint.rec)
expect_match("${last_out}" "replay matched 4 checkpoints")
run(2 --rewrite-checkpoints)
run(2 --headless --record x.rec --rewrite-checkpoints)
string(REGEX REPLACE "\n200(:[0-9]+)? keydown 37\n" "\n200\\1 keydown 39\n" edited "${text}")
if(edited STREQUAL text)
  message(FATAL_ERROR "the recording has no press of Left at frame 200:\n${text}")
endif()
file(WRITE ${WORK}/input.rec "${edited}")
run(1 --headless --replay input.rec)
expect_match("${last_err}" "replay: state differs at frame 300")

# Malformed: the file and line.
file(WRITE ${WORK}/bad.rec "# aerotussle recording 1\n0 keydown 13\n7 clock soon\n")
run(1 --headless --replay bad.rec)
expect_match("${last_err}" "bad.rec:3: clock must be")
# A malformed recording is refused before the game starts, with nothing written.
run(1 --headless --replay bad.rec --rewrite-checkpoints)
expect_match("${last_err}" "bad.rec:3: clock must be")
file(READ ${WORK}/bad.rec after)
if(NOT after STREQUAL "# aerotussle recording 1\n0 keydown 13\n7 clock soon\n")
  message(FATAL_ERROR "bad.rec was written:\n${after}")
endif()
file(GLOB temporaries ${WORK}/*.tmp*)
if(temporaries)
  message(FATAL_ERROR "temporary files left: ${temporaries}")
endif()
file(WRITE ${WORK}/script.rec "0 keydown 13\n")
run(1 --headless --replay script.rec)
expect_match("${last_err}" "script.rec:1: not a recording")
run(1 --headless --replay missing.rec)
expect_match("${last_err}" "missing.rec: cannot read the recording")

# A recording that cannot be written shows in the exit code.
if(EXISTS /dev/full)
  run(1 --headless --frames 50 --record /dev/full)
  expect_match("${last_err}" "/dev/full: the recording could not be written in full")
endif()
