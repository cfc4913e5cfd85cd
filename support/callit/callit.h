// support/callit/callit.h: calling a routine known only by its registered name (CALLIT), the
// names of result components (DATDEF) and the version routines of the small support libraries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// Calls the routine registered under the name with the text (in/out; its size is its declared
// length) and an untyped data argument. The outcome is the call status (CALSTA): 0 called,
// 1 no such routine, -99 out of memory.
void CALLSB(std::string_view name, std::string& text, void* data);
// As CALLSB with the text only; returns the call status.
std::int32_t CALLFN(std::string_view name, std::string& text);

// Names of the components of a result type (1-7): names[i] receives the name of component
// components[i], blank-padded or cut to its size. status 0, -1 unknown result type (no name
// written), -2 a component out of range (that name becomes "COMP" + number; later names are
// not written).
void CMPNAM(std::int32_t result_type, std::int32_t ncomponents, const std::int32_t* components,
            std::string* names, std::int32_t& status);

// Version records (texts filled blank-padded to their sizes on entry; an empty text receives
// the record's own length 20, 255, 20, 20, 100, 20).
void VERSION_10(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);  // DATDEF
void VERSION_12(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);  // MATLIB
void VERSION_13(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);  // NALIB
void VERSION_15(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);  // MEMLIB
void VERSION_18(std::string& name, std::string& description, std::string& version,
                std::string& impl_update, std::string& remark, std::string& build_date);  // CALLIT

}  // namespace quillane
