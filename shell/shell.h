// shell/shell.h: the application's registration with the framework, the program's version
// record, reading any registered version record by name, and the status of the last call by
// name. Texts out are std::string whose size on entry is the declared length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wendix/model/registry.h"

namespace quillane {

// Initialises the message module and registers the version routines and the application's
// callbacks by name. Called once, first, by the program entry.
void PCREGI();
// The program's version record: "QUILLANE", subtitle, "7.3-03", blank, blank, build date.
void VERSION_0(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date);
// One field of the named version record by the field's first letter (P S V I R D); any other
// letter gives "Error in GETVRS"; blanks for a name that is not registered.
void GETVRS(std::string_view routine, std::string_view field, std::string& result);
void GETVRC(std::string_view routine, std::string& name, std::string& subtitle,
            std::string& version, std::string& update, std::string& remark, std::string& date);
// CALSTA, the status of the last call by name, is kept beside the callback registry: see
// wendix/model/registry.h.

}  // namespace quillane
