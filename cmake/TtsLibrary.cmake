# One library per folder: include/ is public, src/**.cpp is the implementation,
# tests/**.cpp is one GoogleTest executable, bench/**.cpp one benchmark,
# fuzz/**.cpp one fuzz target per file; sub-folders group a library by concern.

# With TTS_UNITY_BUILD a library's files and its test program's compile in
# batches of TTS_UNITY_BATCH; the files of TTS_UNITY_SKIP and generated
# sources (flex scanners) compile alone: their file-local names would
# collide in a batch.
function(tts_mark_unity_skips)
  foreach(_f ${ARGN})
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_f})
    if(_rel IN_LIST TTS_UNITY_SKIP)
      set_source_files_properties(${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(tts_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;EXTRA_SOURCES" ${ARGN})
  if(ARG_EXTRA_SOURCES)
    set_source_files_properties(${ARG_EXTRA_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  tts_mark_unity_skips(${_src})
  if(NOT _src AND NOT ARG_EXTRA_SOURCES)
    # Nothing compiled yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
  else()
    add_library(${name} STATIC ${_src} ${ARG_EXTRA_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${TTS_UNITY_BUILD}
                                             UNITY_BUILD_BATCH_SIZE ${TTS_UNITY_BATCH})
    if(TTS_ORDER_CODE)
      target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections)
    endif()
  endif()

  if(TTS_BUILD_TESTS)
    file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(_tests)
      add_executable(${name}_tests ${_tests})
      tts_mark_unity_skips(${_tests})
      set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ${TTS_UNITY_BUILD}
                                                     UNITY_BUILD_BATCH_SIZE ${TTS_UNITY_BATCH})
      target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
                                                      ${CMAKE_CURRENT_SOURCE_DIR}/tests)
      target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gtest_main)
      if(TARGET testdata)
        target_link_libraries(${name}_tests PRIVATE testdata)
      endif()
      if(TTS_PRECOMPILE_HEADERS)
        target_precompile_headers(${name}_tests PRIVATE ${TTS_TEST_PRECOMPILED_HEADERS})
      endif()
      if(TTS_TEST_COMPILE_OPTIONS)
        target_compile_options(${name}_tests PRIVATE ${TTS_TEST_COMPILE_OPTIONS})
      endif()
      target_compile_definitions(${name}_tests PRIVATE
        TTS_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
        TTS_LIBRARY_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TTS_BINARY_DIR="${CMAKE_BINARY_DIR}")
      if(TTS_TEST_SHARD_FILES)
        # A sanitizer process has a fixed start-up cost: run a test program
        # in shards (about TTS_TEST_SHARD_FILES test files' worth of tests
        # each) instead of one process per test. Each shard leaves its
        # results, skipped tests and their reasons among them, in
        # gtest-results.
        list(LENGTH _tests _files)
        math(EXPR _last "(${_files} + ${TTS_TEST_SHARD_FILES} - 1) / ${TTS_TEST_SHARD_FILES} - 1")
        math(EXPR _shards "${_last} + 1")
        foreach(_i RANGE ${_last})
          add_test(NAME ${name}_tests.shard${_i} COMMAND ${name}_tests)
          set_tests_properties(${name}_tests.shard${_i} PROPERTIES
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i};GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/gtest-results/${name}_tests.shard${_i}.xml"
            TIMEOUT 900)
        endforeach()
      else()
        gtest_discover_tests(${name}_tests
          WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
          DISCOVERY_TIMEOUT 60
          PROPERTIES TIMEOUT 120)
      endif()
    endif()
  endif()

  if(TTS_BUILD_BENCHMARKS AND benchmark_FOUND)
    file(GLOB_RECURSE _bench CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
    if(_bench)
      add_executable(${name}_bench ${_bench})
      target_link_libraries(${name}_bench PRIVATE ${name} benchmark::benchmark benchmark::benchmark_main)
    endif()
  endif()

  if(TTS_BUILD_TESTS)
    file(GLOB_RECURSE _fuzz CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
    foreach(_f ${_fuzz})
      get_filename_component(_fname ${_f} NAME_WE)
      tts_fuzz_target(${name}_${_fname} ${_f} ${name} ${ARG_TEST_DEPS})
    endforeach()
  endif()

  if(TTS_CHECK_HEADERS)
    tts_header_check(${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# Each header of a library's folder compiled alone, in a unit of its own: a
# header that leans on what its includer (or a unity batch mate) brought in
# fails to build here. Test and fuzz headers need the test build, benchmark
# headers Google Benchmark.
function(tts_header_check name)
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(_units "")
  foreach(_h ${_headers})
    file(RELATIVE_PATH _rel ${CMAKE_CURRENT_SOURCE_DIR} ${_h})
    string(REGEX REPLACE "/.*" "" _top ${_rel})
    if(_rel MATCHES "^compare/"
       OR (TTS_CHECK_HEADERS_IN AND NOT _top IN_LIST TTS_CHECK_HEADERS_IN)
       OR (_rel MATCHES "^(tests|fuzz)/" AND NOT TTS_BUILD_TESTS)
       OR (_rel MATCHES "^bench/" AND NOT (TTS_BUILD_BENCHMARKS AND benchmark_FOUND)))
      continue()
    endif()
    string(MAKE_C_IDENTIFIER ${_rel} _id)
    set(_unit ${CMAKE_CURRENT_BINARY_DIR}/header-check/${_id}.cpp)
    file(CONFIGURE OUTPUT ${_unit} CONTENT "#include \"${_h}\"\n")
    list(APPEND _units ${_unit})
  endforeach()
  if(NOT _units)
    return()
  endif()
  add_library(${name}_headers OBJECT ${_units})
  set_target_properties(${name}_headers PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${name}_headers PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
                                                     ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_headers PRIVATE ${name} ${ARGN})
  if(TARGET testdata)
    target_link_libraries(${name}_headers PRIVATE testdata)
  endif()
  if(TARGET ${name}_tests)
    # As the test program compiles, with what its folder adds later.
    foreach(_property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${name}_headers APPEND PROPERTY ${_property}
                   $<TARGET_PROPERTY:${name}_tests,${_property}>)
    endforeach()
    target_link_libraries(${name}_headers PRIVATE GTest::gtest)
  endif()
  if(TTS_BUILD_BENCHMARKS AND benchmark_FOUND)
    target_link_libraries(${name}_headers PRIVATE benchmark::benchmark)
  endif()
  target_compile_options(${name}_headers PRIVATE -O0)
  add_dependencies(tts_headers ${name}_headers)
endfunction()

# A fuzz target is a file defining LLVMFuzzerTestOneInput. With clang it is
# built as a coverage-guided libFuzzer binary and run for TTS_FUZZ_SECONDS;
# with another compiler it links our replay driver, which runs the seed corpus
# and a bounded number of random mutations of it. One input may take up to
# 30 s: the slowest bounded inputs (an ending join's parses at their trial
# budget) take a few seconds under the sanitizers, more on a loaded machine.
function(tts_fuzz_target target source)
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARGN})
  get_filename_component(_dir ${source} DIRECTORY)
  get_filename_component(_fname ${source} NAME_WE)
  set(_corpus ${_dir}/corpus/${_fname})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(_work ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus-${_fname})
    add_test(NAME fuzz.${target}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
              sh -c "mkdir -p '${_work}' && exec '$<TARGET_FILE:${target}>' -max_total_time=\${TTS_FUZZ_SECONDS:-${TTS_FUZZ_SECONDS}} -rss_limit_mb=2048 -timeout=30 -print_final_stats=0 '${_work}' '${_corpus}'")
  else()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/fuzz_driver.cpp)
    add_test(NAME fuzz.${target} COMMAND ${target} ${_corpus})
  endif()
  set_tests_properties(fuzz.${target} PROPERTIES TIMEOUT 300)
endfunction()
