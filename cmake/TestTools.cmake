# What the tests and benchmarks need beyond the game's own dependencies. Each one is required:
# a missing one stops the configure step and names the Debian package that provides it.
function(aerotussle_require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found. Install the Debian package ${package} (`make test` "
                        "does), or configure with -DAEROTUSSLE_TESTS=OFF to build the game alone.")
  endif()
endfunction()

find_package(GTest QUIET)
aerotussle_require(GTest_FOUND "GoogleTest" libgtest-dev)
find_package(benchmark QUIET)
aerotussle_require(benchmark_FOUND "Google Benchmark" libbenchmark-dev)
find_package(Python3 QUIET COMPONENTS Interpreter)
aerotussle_require(Python3_Interpreter_FOUND "Python 3" python3)
find_program(AEROTUSSLE_CLANG_FORMAT NAMES clang-format-14 clang-format)
aerotussle_require(AEROTUSSLE_CLANG_FORMAT "clang-format" clang-format)

# The fuzz targets build with clang and libFuzzer, whose runtime is a package of its own.
find_program(AEROTUSSLE_FUZZ_CXX NAMES clang++ clang++-14)
aerotussle_require(AEROTUSSLE_FUZZ_CXX "clang++" clang)
set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/fuzz-probe)
file(WRITE ${probe_dir}/probe.cpp
     "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n")
execute_process(COMMAND ${AEROTUSSLE_FUZZ_CXX} -fsanitize=fuzzer,address,undefined probe.cpp -o probe
                WORKING_DIRECTORY ${probe_dir} RESULT_VARIABLE probe_result
                OUTPUT_VARIABLE probe_output ERROR_VARIABLE probe_output)
if(NOT probe_result EQUAL 0)
  message(FATAL_ERROR "${AEROTUSSLE_FUZZ_CXX} cannot link a libFuzzer target:\n${probe_output}\n"
                      "Install the Debian package libclang-rt-14-dev (`make test` does), or "
                      "configure with -DAEROTUSSLE_TESTS=OFF to build the game alone.")
endif()
