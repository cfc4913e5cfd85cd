// shell/standins/kestra_standin.cpp: STAND-IN for the display manager's version record until
// kestra/ lands; delete this file then. The record is the library's own.
#include "shell/standins/standins.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

void VERSION_7(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date) {
    VERREC("KESTRA", "", "2.3-10", __DATE__, name, subtitle, version, update, remark, date);
}

}  // namespace quillane
