# PART=stage: installs the build into WORK/stage (DESTDIR, prefix /usr/local).
# PART=tree: the files and their places, the program's RUNPATH, the desktop entry, the icon, the
#   man page, and the installed program run from another directory with its data beside it.
# PART=elsewhere: the installed program as installed (data under share/aerotussle only), run from
#   another directory, draws the same frame and reaches the same state as with its data beside it.
set(STAGE ${WORK}/stage)
set(PREFIX ${STAGE}/usr/local)
set(EXE ${PREFIX}/bin/aerotussle)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs the program from `dir` with a config folder of its own and no library path of the build.
function(run_program dir expect_code)
  file(MAKE_DIRECTORY ${dir}/config)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH XDG_CONFIG_HOME=${dir}/config
            ${ARGN}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 120)
  if(NOT code STREQUAL expect_code)
    fail("${ARGN} (in ${dir}): exit ${code}, expected ${expect_code}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# A headless run of `exe` from WORK/<name>: frame 60 captured and the state dumped.
function(headless_run exe name)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/run.txt "0 mousemove 100 100\n60 capture frame.png\n60 state state.json\n")
  run_program(${dir} 0 ${exe} --headless --script run.txt --frames 61)
endfunction()

# A copy of the installed tree with the build's own data files beside the program.
function(copy_with_data_beside dest)
  file(REMOVE_RECURSE ${dest})
  file(COPY ${PREFIX}/ DESTINATION ${dest})
  file(GLOB data ${BUILD}/bin/pal.bmp ${BUILD}/bin/[0-9][0-9].wav)
  file(COPY ${data} DESTINATION ${dest}/bin)
endfunction()

# Every sound slot of the run's state dump holds a loaded sound.
function(check_sounds_loaded name)
  file(READ ${WORK}/${name}/state.json state)
  string(JSON sounds GET "${state}" SoundBuf)
  string(JSON count LENGTH "${sounds}")
  if(count LESS 37)
    fail("${name}: SoundBuf has ${count} entries: ${sounds}")
  endif()
  foreach(n RANGE 0 36)
    string(JSON handle GET "${sounds}" ${n})
    if(handle EQUAL 0)
      fail("${name}: sound ${n} was not loaded: SoundBuf ${sounds}")
    endif()
  endforeach()
endfunction()

if(PART STREQUAL "stage")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  # The build's own manifest (the list of a real install) survives the staging install.
  set(manifest ${BUILD}/install_manifest.txt)
  if(EXISTS ${manifest})
    file(COPY_FILE ${manifest} ${WORK}/manifest.saved)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                          ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr/local
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(EXISTS ${WORK}/manifest.saved)
    file(RENAME ${WORK}/manifest.saved ${manifest})
  else()
    file(REMOVE ${manifest})
  endif()
  if(NOT code EQUAL 0)
    fail("cmake --install failed (${code}):\n${out}\n${err}")
  endif()
  return()
endif()

if(PART STREQUAL "tree")
  # Exactly these files: the program, its libraries, its data, and the desktop files.
  set(expected
    bin/aerotussle
    lib/aerotussle/libechowell.so
    lib/aerotussle/liblumablit.so
    share/aerotussle/pal.bmp
    share/applications/aerotussle.desktop
    share/icons/hicolor/256x256/apps/aerotussle.png
    share/man/man6/aerotussle.6)
  foreach(n RANGE 0 36)
    if(n LESS 10)
      set(n "0${n}")
    endif()
    list(APPEND expected share/aerotussle/${n}.wav)
  endforeach()
  file(GLOB_RECURSE found RELATIVE ${STAGE} LIST_DIRECTORIES false ${STAGE}/*)
  list(TRANSFORM expected PREPEND usr/local/)
  list(SORT expected)
  list(SORT found)
  if(NOT found STREQUAL expected)
    set(extra ${found})
    list(REMOVE_ITEM extra ${expected})
    set(missing ${expected})
    list(REMOVE_ITEM missing ${found})
    fail("installed tree differs\n  missing: ${missing}\n  not expected: ${extra}")
  endif()
  # The program finds its libraries relative to itself.
  find_program(READELF readelf)
  if(READELF)
    execute_process(COMMAND ${READELF} -d ${EXE} OUTPUT_VARIABLE dyn)
    if(NOT dyn MATCHES "\\(RUNPATH\\)[^\n]*\\[\\$ORIGIN/\\.\\./lib/aerotussle\\]")
      fail("the program's RUNPATH is not $ORIGIN/../lib/aerotussle:\n${dyn}")
    endif()
  else()
    message(STATUS "readelf not found: RUNPATH checked by running the program only")
  endif()

  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/aerotussle.desktop
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
      fail("desktop-file-validate: ${code}\n${out}${err}")
    endif()
  else()
    message(STATUS "desktop-file-validate not found: desktop entry not validated")
  endif()

  # The icon: PNG signature, then IHDR of 256x256, 8 bits, RGBA.
  file(READ ${PREFIX}/share/icons/hicolor/256x256/apps/aerotussle.png head LIMIT 26 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d4948445200000100000001000806")
    fail("the icon is not a 256x256 RGBA PNG: ${head}")
  endif()

  # --version and --help from another directory, without the build's library path.
  run_program(${WORK} 0 ${EXE} --version)
  if(NOT out STREQUAL "aerotussle ${VERSION}\n")
    fail("--version printed '${out}', expected 'aerotussle ${VERSION}'")
  endif()
  run_program(${WORK} 0 ${EXE} --help)
  set(help "${out}")

  # The man page renders without warnings and documents every option --help lists.
  set(page ${PREFIX}/share/man/man6/aerotussle.6)
  find_program(MAN man)
  find_program(GROFF groff)
  if(MAN)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} --warnings -l ${page}
                    RESULT_VARIABLE code
                    OUTPUT_VARIABLE text ERROR_VARIABLE err)
  elseif(GROFF)
    execute_process(COMMAND ${GROFF} -t -man -Tutf8 -ww ${page} RESULT_VARIABLE code
                    OUTPUT_VARIABLE text ERROR_VARIABLE err)
  endif()
  if(MAN OR GROFF)
    if(NOT code EQUAL 0 OR NOT err STREQUAL "")
      fail("the man page does not render cleanly (${code}):\n${err}")
    endif()
  else()
    message(STATUS "neither man nor groff found: the man page is not rendered")
  endif()
  file(READ ${page} roff)
  string(REGEX MATCH "\n\\.SH OPTIONS\n(.*)" roff "${roff}")
  string(REGEX REPLACE "\n\\.SH .*" "" roff "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
  list(REMOVE_DUPLICATES options)
  if(NOT options)
    fail("--help lists no options:\n${help}")
  endif()
  # Each has an entry of its own under OPTIONS, a line `.B \-\-name` or `.BI \-\-name " ARG"`.
  foreach(option ${options})
    string(REPLACE "-" "\\\\-" escaped "${option}")
    if(NOT roff MATCHES "\n\\.BI? ${escaped}[ \n]")
      fail("the man page has no entry for ${option}")
    endif()
  endforeach()

  # With data beside it (in a copy of the tree), the installed program runs from elsewhere and
  # loads every sound through libechowell.so, which only its RUNPATH leads to.
  copy_with_data_beside(${WORK}/beside)
  headless_run(${WORK}/beside/bin/aerotussle beside-run)
  check_sounds_loaded(beside-run)
  return()
endif()

if(PART STREQUAL "elsewhere")
  # Reference: the same tree with the build's data beside the program.
  copy_with_data_beside(${WORK}/ref)
  headless_run(${WORK}/ref/bin/aerotussle ref-run)
  # As installed: pal.bmp and the sounds only in <prefix>/share/aerotussle.
  headless_run(${EXE} installed-run)
  check_sounds_loaded(installed-run)
  foreach(f frame.png state.json)
    file(SHA256 ${WORK}/ref-run/${f} a)
    file(SHA256 ${WORK}/installed-run/${f} b)
    if(NOT a STREQUAL b)
      fail("run as installed, the program gives another ${f} than with the build's data "
           "beside it: it does not find <prefix>/share/aerotussle/pal.bmp and the sounds")
    endif()
  endforeach()
  return()
endif()

fail("unknown PART '${PART}'")
