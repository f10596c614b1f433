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
# CORVELLE_RESOURCES and the source tree through CORVELLE_SOURCE_DIR.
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
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Every test includes the engine and GoogleTest: one precompiled header per
  # test executable keeps the (sanitizer) builds quick.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> "${CMAKE_SOURCE_DIR}/engine/engine.h")
  target_compile_definitions(${name} PRIVATE
    CORVELLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CORVELLE_BINARY_DIR="${CMAKE_BINARY_DIR}"
    CORVELLE_RES_DIR="${CORVELLE_RES_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "CORVELLE_RESOURCES=${CORVELLE_RES_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;CORVELLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
