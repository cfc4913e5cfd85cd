// wendix/model/bridge.h: what the computational code calls of the framework: the items' values
// in the buffer Wendix by Ident (XS family), the undefined and validation marks (AI routines),
// the test of action codes and conditions, the state and flag requests, and the framework's
// version routine. Keys and texts are blank-padded fixed-length areas; trailing blanks are not
// part of a key. An array of texts is one area of consecutive elements of elem_length each.
//
// Status (also the result where a routine returns one): 0 success, 1 key missing, -2 wrong
// type, -3 index out of range, -4 text cut, -5 texts cut, -99 out of memory, -90 any other.
// Logical values: true -1, false 0 (any odd value counts as true when given).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// ---------------------------------------------------------------- puts

void XSPTXT(std::string_view key, std::string_view text, std::int32_t& status);
void XSPSTR(std::string_view key, std::string_view text, std::int32_t& status);
void XSPINT(std::string_view key, std::int32_t value, std::int32_t& status);
void XSPREA(std::string_view key, float value, std::int32_t& status);
void XSPDBL(std::string_view key, double value, std::int32_t& status);
void XSPLOG(std::string_view key, std::int32_t logical, std::int32_t& status);
void XSPIVC(std::string_view key, const std::int32_t* values, std::int32_t count,
            std::int32_t& out_count, std::int32_t& status);
void XSPRVC(std::string_view key, const float* values, std::int32_t count,
            std::int32_t& out_count, std::int32_t& status);
// Under "SetAppFlag", "ClrAppFlag", "SetAppState" or "ClrAppState" (exact letter case) the
// texts become requests of the states and flags instead of an entry.
void XSPTVC(std::string_view key, std::string_view texts, std::int32_t count,
            std::int32_t& out_count, std::int32_t& status, std::int32_t elem_length);

// ---------------------------------------------------------------- gets

std::int32_t XSGTXT(std::string_view key, std::string& text, std::int32_t& status);
std::int32_t XSGSTR(std::string_view key, std::string& text, std::int32_t& status);
std::int32_t XSGINT(std::string_view key, std::int32_t& value, std::int32_t& status);
std::int32_t XSGREA(std::string_view key, float& value, std::int32_t& status);
std::int32_t XSGDBL(std::string_view key, double& value, std::int32_t& status);
void XSGLOG(std::string_view key, std::int32_t& logical, std::int32_t& status);
void XSGTV1(std::string_view key, std::int32_t index, std::string& text, std::int32_t& status);
// At most max_count values into the caller's array; a longer stored vector is reported
// ("ERROR from XSGTVC:" ...) with status -3.
std::int32_t XSGIVC(std::string_view key, std::int32_t* values, std::int32_t max_count,
                    std::int32_t& count, std::int32_t& status);
std::int32_t XSGRVC(std::string_view key, float* values, std::int32_t max_count,
                    std::int32_t& count, std::int32_t& status);
std::int32_t XSGTVC(std::string_view key, std::string& texts, std::int32_t max_count,
                    std::int32_t& count, std::int32_t& status, std::int32_t elem_length);
// Number of values and longest text of the key in the current buffer; status 1 when none.
std::int32_t XSGSIZ(std::string_view key, std::int32_t& count, std::int32_t& text_length,
                    std::int32_t& status);
// True when the vector item under key holds at most limit values. Otherwise it is refused before
// anything is read: "<what>: <n> values given, more than the limit of <limit>. Nothing is
// stored." with severity 2, and false. A typed list longer than the store it goes into is never
// cut to fit.
bool WdVectorFits(std::string_view key, std::int32_t limit, std::string_view what);

// Tests "ACC", "FIL", "PCK", "UPD" (of an action code), "FLAG", "APPSTATE" (of a name), and
// "IDENT", "TEXT", "TXT", "ALT", "LOG", "INT" or a type name (of a key). -1 true, 0 false.
std::int32_t XSTEST(std::string_view test, std::string_view value);

// ---------------------------------------------------------------- marks

std::int32_t AIUNDF(std::string_view key, std::int32_t& status);
void AIDEFD(std::string_view key);
std::int32_t AIVALD(std::string_view key, std::int32_t value, std::int32_t& status);
std::int32_t AINTRY(std::int32_t value);   // the integer under "XS New Try"

// State and flag requests, one name of up to 80 characters each.
void WdFixReqSetAppFlag(std::string_view name);
void WdFixReqClrAppFlag(std::string_view name);
void WdFixReqSetAppState(std::string_view name);
void WdFixReqClrAppState(std::string_view name);
// The key's value type ("INT", "TXT", "UND" ...) blank-padded into type; blank when absent.
void WdFixGetTypeName(std::string_view key, std::string& type);

// ---------------------------------------------------------------- other services

// The framework's version record (registered under "VERSION_1").
void VERSION_1(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date);
// Shows the main window in its normal size (installed by the window front end).
void WdShowMainWindow();
using WdShowMainWindowHook = void (*)();
void WdSetShowMainWindowHook(WdShowMainWindowHook hook);

}  // namespace quillane
