# Writes the built-in menu description as C++ source: the fragments named in FRAGMENTS
# (separated by "|"), in that order, one string a line. Run as: cmake -DOUTPUT=... -DFRAGMENTS=...
# -P assemble.cmake
string(REPLACE "|" ";" files "${FRAGMENTS}")
set(body "")
foreach(f IN LISTS files)
  file(READ "${f}" text)
  # CR LF, a lone CR and LF all end a line.
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\r" "\n" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" "\",\n    \"" text "${text}")
  string(APPEND body "    // ${f}\n    \"${text}\",\n")
endforeach()
set(source "// Generated from the menu fragments by wendix/menu/assemble.cmake; do not edit.
namespace quillane {
namespace {
const char* const kLines[] = {
${body}    nullptr,
};
}  // namespace
const char* const* WdBuiltinMenuLines() { return kLines; }
}  // namespace quillane
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
