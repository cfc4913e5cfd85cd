# Fuzz harnesses: one small source a reader of outside input, in a tests/fuzz/ folder beside the
# module's tests, with its seed corpus in tests/fuzz/corpus/<name>/.
#
# Ordinary build (g++): each harness is a plain program that replays its corpus folder (and the
# seeds the harness writes with the project's own writers) and is registered with CTest as
# fuzz.<name>. Fuzz build (clang, -DQUILLANE_FUZZ=ON, see scripts/fuzz): the libraries are
# instrumented for coverage and built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# each harness becomes a libFuzzer program fuzz_<name> beside its replayer fuzz_<name>_replay.

option(QUILLANE_FUZZ "Build the fuzz harnesses with libFuzzer and the sanitizers (clang only)" OFF)

if(QUILLANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLANE_FUZZ needs clang (configure with CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(QUILLANE_FUZZING=1)
endif()

if(NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()

# quillane_fuzzer(<name> SOURCES <files...> DEPS <targets...>)
function(quillane_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(seeds ${CMAKE_BINARY_DIR}/fuzz/${name}/seeds)
  set(support ${PROJECT_SOURCE_DIR}/cmake/fuzz/harness.cpp)

  add_executable(fuzz_${name}_replay ${ARG_SOURCES} ${support} ${PROJECT_SOURCE_DIR}/cmake/fuzz/replay.cpp)
  target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_DEPS})
  target_include_directories(fuzz_${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(fuzz_${name}_replay PRIVATE QUILLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(fuzz_all fuzz_${name}_replay)

  if(QUILLANE_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES} ${support})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(fuzz_${name} PRIVATE QUILLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all fuzz_${name})
    # What scripts/fuzz needs to run it: the programs, the corpus folder, the seed folder.
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers/${name}.txt
         CONTENT "fuzzer=$<TARGET_FILE:fuzz_${name}>\nreplay=$<TARGET_FILE:fuzz_${name}_replay>\ncorpus=${corpus}\nseeds=${seeds}\n")
  else()
    add_test(NAME fuzz.${name}
             COMMAND fuzz_${name}_replay --seeds ${seeds} ${corpus}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()
