// shell/standins/dalib_standin.cpp: STAND-IN for the registration of the settings store's
// SET-dialog callback until the SET dialogs land; delete this file then. "DACSET" refuses every
// action code as the real one refuses a code it does not know.
#include <string_view>

#include "shell/standins/standins.h"
#include "support/messag/messag.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

void DacsetStandin(std::string_view action, std::int32_t& status) {
    MSGPUT("Callback to S/R DACSET is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
    status = 1;
}

}  // namespace

void DAREGS() { AIRGCB(1, WdRoutine(&DacsetStandin), "DACSET"); }

}  // namespace quillane
