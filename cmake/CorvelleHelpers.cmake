# Helpers shared by the folders' CMakeLists.txt files.

# corvelle_glob_sources(<target> [<subdir>...]): adds every .cpp of the current
# folder (and the given subfolders) to <target>. New files are picked up at the
# next build without editing any CMakeLists.txt.
function(corvelle_glob_sources target)
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub ${ARGN})
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    target_sources(${target} PRIVATE ${sources})
  endif()
endfunction()

# corvelle_add_test(<name> LIBS <libs...> [SOURCES <files...>]): one GoogleTest
# executable from every .cpp of the current folder (or the given files),
# registered with CTest test by test. Tests find the packaged resources through
# CORVELLE_RESOURCES and the source tree through CORVELLE_SOURCE_DIR (set by
# CTest, and by tests/TestDefaults.cpp when an executable is run by hand).
# corvelle_test_pch: the one precompiled header (engine + GoogleTest) and the
# compile definitions every test executable shares.
function(corvelle_make_test_pch)
  if(TARGET corvelle_test_pch)
    return()
  endif()
  # The carrier also gives a test executable run by hand CTest's environment.
  add_library(corvelle_test_pch OBJECT "${CMAKE_SOURCE_DIR}/tests/TestDefaults.cpp")
  target_link_libraries(corvelle_test_pch PUBLIC corvelle_core engine_testing GTest::gtest GTest::gmock)
  # No -fPIC/-fPIE from CMake on either side: a header precompiled with one
  # is refused by a compile with the other.
  set_target_properties(corvelle_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_precompile_headers(corvelle_test_pch PRIVATE <gtest/gtest.h> "${CMAKE_SOURCE_DIR}/engine/engine.h")
  target_compile_definitions(corvelle_test_pch PUBLIC
    CORVELLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CORVELLE_BINARY_DIR="${CMAKE_BINARY_DIR}"
    CORVELLE_RES_DIR="${CORVELLE_RES_DIR}")
endfunction()

function(corvelle_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(NOT sources)
    return()
  endif()
  corvelle_make_test_pch()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} corvelle_test_pch GTest::gtest GTest::gmock GTest::gtest_main)
  # Every test includes the engine and GoogleTest: all test executables share
  # one precompiled header (built once by corvelle_test_pch) instead of one
  # 200 MB copy each.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_precompile_headers(${name} REUSE_FROM corvelle_test_pch)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "CORVELLE_RESOURCES=${CORVELLE_RES_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;CORVELLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
