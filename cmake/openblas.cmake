# cmake/openblas.cmake: the targets BLAS::BLAS and LAPACK::LAPACK on Debian's OpenBLAS in its
# serial build (package libopenblas-serial-dev), which holds both BLAS and LAPACK.
#
# The serial build runs every call on the caller's thread: no thread count (the machine's cores,
# OPENBLAS_NUM_THREADS, OMP_NUM_THREADS) changes how a sum is split, so the same input gives the
# same bits from run to run. The library is linked by its path in the serial build's own folder
# and the programs look for it there first at run time (their RPATH), whichever build the
# system's alternatives make the default libopenblas.so.0.
set(QUILLANE_OPENBLAS_DIR "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-serial" CACHE PATH
    "Folder of the serial OpenBLAS library")
set(QUILLANE_OPENBLAS_INCLUDE_DIR "/usr/include/${CMAKE_LIBRARY_ARCHITECTURE}/openblas-serial" CACHE PATH
    "Folder of the serial OpenBLAS library's headers")
find_library(QUILLANE_OPENBLAS NAMES openblas PATHS "${QUILLANE_OPENBLAS_DIR}" NO_DEFAULT_PATH)
if(NOT QUILLANE_OPENBLAS OR NOT EXISTS "${QUILLANE_OPENBLAS_INCLUDE_DIR}/cblas.h")
  message(FATAL_ERROR "OpenBLAS (serial build) not found in ${QUILLANE_OPENBLAS_DIR} and "
          "${QUILLANE_OPENBLAS_INCLUDE_DIR}: install the Debian package libopenblas-serial-dev "
          "(scripts/setup does).")
endif()

# The library must offer the LAPACK drivers we call and run serially.
if(NOT QUILLANE_OPENBLAS_CHECKED STREQUAL QUILLANE_OPENBLAS)
  set(probe "${CMAKE_BINARY_DIR}/CMakeFiles/openblas_probe.c")
  file(WRITE "${probe}" [=[
int openblas_get_parallel(void);
void cheevd_(void);
void cgesv_(void);
void cgemm_(void);
int main(void) {
    void (*volatile entries[])(void) = {cheevd_, cgesv_, cgemm_};
    return entries[0] == 0 || openblas_get_parallel() != 0;
}
]=])
  try_run(probe_run probe_compiled "${CMAKE_BINARY_DIR}/CMakeFiles/openblas_probe" "${probe}"
          LINK_LIBRARIES "${QUILLANE_OPENBLAS}" LINK_OPTIONS "-Wl,-rpath,${QUILLANE_OPENBLAS_DIR}"
          COMPILE_OUTPUT_VARIABLE probe_output)
  if(NOT probe_compiled)
    message(FATAL_ERROR "${QUILLANE_OPENBLAS} lacks LAPACK's cheevd_, cgesv_ or BLAS's cgemm_:\n${probe_output}")
  endif()
  if(NOT probe_run EQUAL 0)
    message(FATAL_ERROR "${QUILLANE_OPENBLAS} is not a serial OpenBLAS (openblas_get_parallel() is not 0): "
            "install libopenblas-serial-dev and point QUILLANE_OPENBLAS_DIR at its folder.")
  endif()
  set(QUILLANE_OPENBLAS_CHECKED "${QUILLANE_OPENBLAS}" CACHE INTERNAL "")
endif()
message(STATUS "BLAS and LAPACK: ${QUILLANE_OPENBLAS} (serial)")

add_library(BLAS::BLAS SHARED IMPORTED)
set_target_properties(BLAS::BLAS PROPERTIES
  IMPORTED_LOCATION "${QUILLANE_OPENBLAS}"
  IMPORTED_SONAME "libopenblas.so.0"
  INTERFACE_INCLUDE_DIRECTORIES "${QUILLANE_OPENBLAS_INCLUDE_DIR}")
add_library(LAPACK::LAPACK INTERFACE IMPORTED)
target_link_libraries(LAPACK::LAPACK INTERFACE BLAS::BLAS)
