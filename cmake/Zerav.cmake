# Unity batches for a target of ours when ZERAV_UNITY is on.
function(zerav_speed_up name)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZERAV_UNITY} UNITY_BUILD_BATCH_SIZE ${ZERAV_UNITY_BATCH})
endfunction()

# Every library and test source sees the common standard headers first (see src/StandardLibrary.h).
function(zerav_standard_first name)
    if(ZERAV_PCH)
        target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/src/StandardLibrary.h>")
    else()
        target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/src/StandardLibrary.h>")
    endif()
endfunction()

# One static library per subsystem from every source under its folder.
function(zerav_library name dir)
    cmake_parse_arguments(Z "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${dir}/*.c)
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC zerav_options ${Z_DEPS})
        zerav_standard_first(${name})
        zerav_speed_up(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE zerav_options ${Z_DEPS})
    endif()
endfunction()

# One GoogleTest binary per subsystem, registered with CTest as one test.
function(zerav_test name dir)
    # SHARDS n: the binary's tests run as n CTest entries side by side, each under the WRAP command.
    cmake_parse_arguments(Z "" "SHARDS" "DEPS;WRAP" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE zerav_options zerav_test_support ${Z_DEPS} GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # A test's own code is calls and checks: unoptimised it compiles in a third of the time, and without
    # debug information in a sixth less again (a failed check names its file and line by itself).
    target_compile_options(${name} PRIVATE -O0 -g0)
    zerav_standard_first(${name})
    set_target_properties(${name} PROPERTIES ZERAV_TEST_CODE ON)
    zerav_speed_up(${name})
    set(lsan "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
    if(NOT Z_SHARDS)
        add_test(NAME ${name} COMMAND ${Z_WRAP} $<TARGET_FILE:${name}> WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${lsan}")
        return()
    endif()
    math(EXPR last "${Z_SHARDS} - 1")
    foreach(shard RANGE ${last})
        math(EXPR number "${shard} + 1")
        set(test ${name}_${number}of${Z_SHARDS})
        add_test(NAME ${test} COMMAND ${Z_WRAP} $<TARGET_FILE:${name}> WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${test} PROPERTIES TIMEOUT 600
                             ENVIRONMENT "GTEST_TOTAL_SHARDS=${Z_SHARDS};GTEST_SHARD_INDEX=${shard};${lsan}")
    endforeach()
endfunction()

# One Google Benchmark program per file under bench/.
function(zerav_bench name)
    cmake_parse_arguments(Z "" "" "DEPS" ${ARGN})
    add_executable(${name} ${CMAKE_SOURCE_DIR}/bench/${name}.cpp)
    target_link_libraries(${name} PRIVATE zerav_options ${Z_DEPS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endfunction()
