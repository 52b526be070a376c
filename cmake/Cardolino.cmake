# Shared build settings and helper functions for Cardolino!

# Warnings are errors in our own code, with GCC and clang alike (the fuzz
# build is a clang build).
function(cardolino_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 at -O3 reports std::string concatenations ("t" + std::to_string(n))
  # as overlapping copies inside libstdc++ itself; the warning is wrong there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(CARDOLINO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CARDOLINO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# cardolino_library(name SOURCES ... LIBS ...): a static library of our own code.
function(cardolino_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  cardolino_warnings(${name})
endfunction()

# cardolino_add_test(name SOURCES ... LIBS ... [GUI]): a GoogleTest binary run by CTest.
# Every test runs in its own process with HOME and the XDG folders in a fresh
# temporary folder (see tests/support/test_main.cpp). GUI tests get a QApplication.
function(cardolino_add_test name)
  if(NOT CARDOLINO_TESTS OR CARDOLINO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE cardolino_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE cardolino_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Qt6::Test)
  cardolino_warnings(${name})
  # The test files themselves: GoogleTest's typed and parameterised suites are
  # heavy templates, and under the sanitizers at -O2 -g one file took three
  # minutes to compile. They need no speed; line tables (-g1) keep file and
  # line in the sanitizers' reports. The program's code keeps its own flags.
  if(CMAKE_BUILD_TYPE MATCHES "Rel")
    target_compile_options(${name} PRIVATE -O1 -g1)
  endif()
  add_dependencies(${name} cardolino_bundle)
  # The sanitizers' options are built into the test main (see tests/support).
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# cardolino_add_fuzzer(name SOURCES ... LIBS ...): a libFuzzer target (fuzz_<name>).
if(NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()
function(cardolino_add_fuzzer name)
  if(NOT CARDOLINO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  cardolino_warnings(fuzz_${name})
  add_dependencies(fuzzers fuzz_${name})
endfunction()

# cardolino_add_benchmark(name SOURCES ... LIBS ... [GUI]): a Google Benchmark binary (bench_<name>).
if(NOT TARGET benchmarks)
  add_custom_target(benchmarks)
endif()
function(cardolino_add_benchmark name)
  if(CARDOLINO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: bench_${name} is not built")
    return()
  endif()
  add_executable(bench_${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  if(ARG_GUI)
    target_link_libraries(bench_${name} PRIVATE cardolino_bench_main_gui)
  else()
    target_link_libraries(bench_${name} PRIVATE cardolino_bench_main_core)
  endif()
  cardolino_warnings(bench_${name})
  add_dependencies(bench_${name} cardolino_bundle)
  add_dependencies(benchmarks bench_${name})
endfunction()

# cardolino_game_family(name STEMS ... [LIBS ...]): the library of one family of
# games: every header and source of the folder whose name starts with one of
# the stems ("FreeCell" takes FreeCell.cpp, FreeCellGames.cpp ...). New files
# are picked up at the next build.
function(cardolino_game_family name)
  cmake_parse_arguments(ARG "" "" "STEMS;LIBS" ${ARGN})
  set(patterns)
  foreach(stem ${ARG_STEMS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${stem}*.h ${CMAKE_CURRENT_SOURCE_DIR}/${stem}*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  cardolino_library(${name} SOURCES ${sources} LIBS cardolino_games_shared cardolino_framework ${ARG_LIBS})
endfunction()
