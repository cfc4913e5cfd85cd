# Writes the built-in menu description as C++ source: the fragments named in FRAGMENTS
# (separated by "|"), in that order, one string a line. Run as: cmake -DOUTPUT=... -DFRAGMENTS=...
# -P assemble.cmake
#
# A list must be defined before an item names it, and the description wants the header, every
# named list, then the menu bar. So the named lists of every fragment after the first (the head)
# are taken out of their fragments and placed, in fragment order, right behind the head. A named
# list is a line that begins with "DefineList" in column 1 and the indented lines that follow it.
string(REPLACE "|" ";" files "${FRAGMENTS}")

# Escapes a text as the lines of a C++ string array (one string a line).
function(quillane_menu_lines text label out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" "\",\n    \"" text "${text}")
  string(REPLACE "@QUILLANE_SEMICOLON@" ";" text "${text}")
  set(${out} "    // ${label}\n    \"${text}\",\n" PARENT_SCOPE)
endfunction()

set(head "")
set(named_lists "")
set(rest "")
set(first TRUE)
foreach(f IN LISTS files)
  file(READ "${f}" text)
  # CR LF, a lone CR and LF all end a line.
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\r" "\n" text "${text}")
  # Semicolons would split CMake lists; they come back when the lines are written.
  string(REPLACE ";" "@QUILLANE_SEMICOLON@" text "${text}")
  if(first)
    quillane_menu_lines("${text}" "${f}" head)
    set(first FALSE)
    continue()
  endif()
  set(text "\n${text}")
  string(REGEX MATCHALL "\nDefineList[^\n]*(\n[ \t][^\n]*)*" found "${text}")
  foreach(list_text IN LISTS found)
    string(REPLACE "${list_text}" "" text "${text}")
    string(APPEND named_lists "${list_text}")
  endforeach()
  string(SUBSTRING "${text}" 1 -1 text)
  if(NOT text STREQUAL "")
    quillane_menu_lines("${text}" "${f}" lines)
    string(APPEND rest "${lines}")
  endif()
endforeach()
set(body "${head}")
if(NOT named_lists STREQUAL "")
  string(SUBSTRING "${named_lists}" 1 -1 named_lists)
  quillane_menu_lines("${named_lists}" "named lists of the fragments below" lines)
  string(APPEND body "${lines}")
endif()
string(APPEND body "${rest}")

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
