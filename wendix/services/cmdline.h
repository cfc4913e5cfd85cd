// wendix/services/cmdline.h: the program's command line: the table of known arguments, the
// list of given arguments, the argument file, and reading argument values by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wendix/menu/textlist.h"

namespace quillane {

// Reads texts[0] as EXECUTABLE and the others, joined with blanks, as arguments; reads the
// argument file when a program name is given. Returns the number of errors (-99 out of memory).
int ParseCmdLine(int count, const std::vector<std::string>& texts,
                 std::optional<std::string_view> program_name);
// Number of errors in the argument file; -1 when ARGFILE is not given or cannot be opened.
int ReadArgFile(std::string_view program_name);
// Number of errors; -1 for a blank text.
int ParseArgText(std::string_view text);
// 0 stored; -1 refused; -2 list full; -99; for an unknown name its position in the list.
int SetKnownArg(std::string_view name, std::optional<std::string_view> value);
int StoreArg(std::string_view name, std::int32_t kind, std::int32_t ivalue, double rvalue,
             std::optional<std::string_view> text);
int IsArgGiven(std::string_view name);
// status 0 found with a text; 1 not given or no text; 2 ambiguous; -99.
WdText GetArgText(std::string_view name, int& status);
// status as GetArgText, and -1 when the text is not an integer.
std::int32_t GetArgInt(std::string_view name, int& status);
void SetArgInt(std::string_view name, std::int32_t value);
void* GetArgPointer(std::string_view name, int& status);

// For the computational code: names are fixed-length texts (trailing blanks cut).
void AIARGN(std::string_view name, std::int32_t& value, std::int32_t& status);
void AIARGP(std::string_view name, std::intptr_t& pointer, std::int32_t& status);
// text: its size is the declared length; blank-filled, then the value (-4 when cut).
void AIARGT(std::string_view name, std::string& text, std::int32_t& status);

// One given argument, as stored.
struct CmdArg {
    std::string name;
    std::int32_t kind = 0;
    std::int32_t ivalue = 0;
    double rvalue = 0.0;
    WdText text;
};
// The given arguments in order (for inspection).
const std::vector<CmdArg>& CmdLineArgs();
int CmdLineReportLevel();
// Reads the program's arguments as the shell passed them: each argv element (argv[1..]) is one
// argument, its value exactly the text after "=" (quotes are part of it; quoting is needed only
// in argument files); a positional word keeps its blanks. PROGRAM is stored as EXECUTABLE. The
// messages and the summary are those of ParseCmdLine; returns the number of errors.
int ParseCmdArgv(int argc, const char* const* argv, std::string_view program);
// Builds the single command-line text from a Linux argument vector (argv[1..]): the words
// joined by blanks; a value that holds white space is put back between quotes.
std::string CmdLineJoin(int argc, const char* const* argv);
// Forgets every given argument and restores the start state (tests).
void CmdLineReset();

}  // namespace quillane
