// shell/callbacks/pcrdop.cpp: the option dialogs of FILE READ ("Read Options", "Read Subbody"):
// they put what the user accepted into the process-wide FILE READ options. Neither switches
// directories nor refuses a code: a code that is not the dialog's accept is ignored.
#include <string>

#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// True when characters first to first + 2 (from 1) of the action code read "Acc".
bool AcceptAt(std::string_view action, std::size_t first) {
    return action.size() >= first + 2 && action.substr(first - 1, 3) == "Acc";
}

// Reads a yes/no option item (three characters) into option: "Yes" 1, "No" 0, anything else
// leaves it. Returns the data buffer's status.
std::int32_t ReadYesNo(std::string_view key, std::int32_t& option) {
    std::string answer(3, ' ');
    std::int32_t st = 0;
    XSGTXT(key, answer, st);
    if (st != 0) return st;
    if (answer == "Yes") option = 1;
    else if (answer == "No ") option = 0;
    return 0;
}

}  // namespace

void PCRDOP(std::string_view action, std::int32_t& status) {
    if (!AcceptAt(action, 9)) return;   // "Fil+Opt+Acc"
    status = 0;
    RsFileReadOptions& options = RsFileRead();
    if (PcBufferFailed(ReadYesNo("KinMatI", options.include_kinematics), status)) return;
    std::int32_t size = options.storage_size, st = 0;
    XSGINT("StoSiz", size, st);
    if (PcBufferFailed(st, status)) return;
    options.storage_size = size;
}

void PCRDSB(std::string_view action, std::int32_t& status) {
    if (!AcceptAt(action, 8)) return;   // "Fil+Sb+Acc"
    status = 0;
    PcBufferFailed(ReadYesNo("SubBdI", RsFileRead().subbodies_as_bodies), status);
}

}  // namespace quillane
