// wendix/services/textpath.h: small routines on framework texts and path texts. Paths are
// taken apart at "/" as well as at the backslash.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "wendix/menu/textlist.h"

namespace quillane {

WdText WdStrConcat(const WdText& a, const WdText& b);   // none when both are none
void WdStrAppend(WdText& holder, std::string_view text);
WdText WdStrTrim(std::string_view text);                // none for white space only
void WdStrCase(std::string& holder, char letter);       // "L"/"l" lower, "U"/"u" upper
WdText WdGetCwd();
// 1 when the path exists and allows every access asked ("R"/"r"/"X"/"x" read, "W"/"w" write).
int WdFileAccess(std::string_view path, std::string_view letters);
WdText WdFileDirPart(std::string_view path);            // up to and with the last separator
WdText WdFileBaseName(std::string_view path);           // none when the name begins with a dot
int WdLastBackslash(std::string_view text);             // last separator, or -1
int WdExtDotPos(std::string_view text);                 // first dot of the file name, or -1
// Reads one input line whole, however long, with its line feed when it has one. False at the
// end of the input with nothing read. A line is never handed over in pieces, so the tail of a
// long line can never run as a line of its own.
bool WdReadLine(std::FILE* in, std::string& line);

}  // namespace quillane
