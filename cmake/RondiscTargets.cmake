# Helpers shared by the subsystem folders. Each subsystem is one static library
# holding every source of its folder; tests and benchmarks mirror the tree.

# The precompiled headers: one for the libraries, one for the test suites,
# each built once by a target of its own and reused by the others
# (REUSE_FROM), so a cold build parses Qt and the standard library once per
# set instead of once per source. RONDISC_PCH=OFF builds without them.
# The owners are made where the compile options are final (src/ and tests/).

# rondisc_use_pch(<target> <owner>): <target> compiles with <owner>'s
# precompiled header when they are on.
function(rondisc_use_pch target owner)
    if(RONDISC_PCH)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()

# rondisc_add_subsystem(<name> DEPENDS <targets...>)
# Builds rondisc_<name> from the .cpp/.h files of the calling folder (sub-folders
# included) and lets dependents include headers as "<name>/Header.h".
function(rondisc_add_subsystem name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
         "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    list(FILTER sources EXCLUDE REGEX "/fuzz/")
    add_library(rondisc_${name} STATIC ${sources})
    target_include_directories(rondisc_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(rondisc_${name} PUBLIC ${ARG_DEPENDS})
    rondisc_use_pch(rondisc_${name} rondisc_pch)
endfunction()

# rondisc_add_test_suite(<name> LIBS <targets...>)
# One GoogleTest executable per tests/<name> folder; every test case is its own
# ctest entry. The shared main starts Qt on the offscreen platform.
function(rondisc_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(target rondisc_${name}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE rondisc_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
    rondisc_test_definitions(${target})
    rondisc_use_pch(${target} rondisc_test_pch)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TEST_PREFIX "${name}.")
endfunction()

# The definitions every test suite compiles with (also those of the test
# suites' precompiled header, which must match them).
function(rondisc_test_definitions target)
    target_compile_definitions(${target} PRIVATE
        RONDISC_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        RONDISC_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/../shared/samples")
endfunction()

# rondisc_add_benchmark(<name> LIBS <targets...>): bench/<name> as one binary.
function(rondisc_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(target rondisc_${name}_bench)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE rondisc_bench_support ${ARG_LIBS} benchmark::benchmark)
    rondisc_use_pch(${target} rondisc_pch)
endfunction()
