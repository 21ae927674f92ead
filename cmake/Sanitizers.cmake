# AddressSanitizer and UndefinedBehaviorSanitizer for every target.
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

# The run-time options live here only. They are compiled into every program, so the tests, the
# test discovery during the build and the game itself all run with them; ASAN_OPTIONS and
# UBSAN_OPTIONS in the environment still override them. Leaks are reported: no library the
# tests use leaks, so there is no suppression list.
set(AEROTUSSLE_ASAN_OPTIONS "abort_on_error=1:detect_leaks=1")
set(AEROTUSSLE_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1")
set(AEROTUSSLE_SANITIZER_DEFAULTS ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
file(CONFIGURE OUTPUT ${AEROTUSSLE_SANITIZER_DEFAULTS} @ONLY CONTENT [=[
// Generated from cmake/Sanitizers.cmake.
extern "C" const char* __asan_default_options() { return "@AEROTUSSLE_ASAN_OPTIONS@"; }
extern "C" const char* __ubsan_default_options() { return "@AEROTUSSLE_UBSAN_OPTIONS@"; }
]=])

# Called once every target exists: adds the options to each executable under dir.
function(aerotussle_add_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${AEROTUSSLE_SANITIZER_DEFAULTS})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    aerotussle_add_sanitizer_defaults(${subdir})
  endforeach()
endfunction()
