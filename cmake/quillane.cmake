# Helpers that give every library and test program the same shape.

# quillane_library(<name> [PROGRAM] SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# A static library whose public header lives beside its sources; the include root is the
# project root, so headers are included as "support/messag/messag.h".
function(quillane_library name)
  cmake_parse_arguments(ARG "PROGRAM" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_PROGRAM)
    # PROGRAM: the library is part of the quillane executable.
    set_property(GLOBAL APPEND PROPERTY QUILLANE_PROGRAM_LIBS ${name})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# quillane_test(<name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest program per library, run from its tests/ folder so that tests/data/ is at hand.
# Its main (cmake/testing/testmain.cpp) fails a test skipped for a missing reader when
# QUILLANE_REQUIRE_JUDGES is set.
function(quillane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET quillane_testmain)
    add_library(quillane_testmain STATIC ${PROJECT_SOURCE_DIR}/cmake/testing/testmain.cpp)
    target_link_libraries(quillane_testmain PUBLIC GTest::gtest)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest quillane_testmain)
  # Headers by their path from the project root, the shared test support too, whatever the DEPS.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QUILLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUILLANE_SHARED_DATA="${PROJECT_SOURCE_DIR}/../shared/data")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# quillane_add_subfolders()
# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order: a
# subsystem whose sub-folders are its libraries.
function(quillane_add_subfolders)
  file(GLOB subs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(sub IN LISTS subs)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()
