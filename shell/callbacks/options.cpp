// shell/callbacks/options.cpp: the command options with process-wide start values: those of
// the PRINT dialogs here, those of FILE READ with the result data model that the import reads.
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"

namespace quillane {
namespace {

struct OptionsState {
    PcPrintOptions print;
};
OptionsState state;

}  // namespace

PcPrintOptions& PcPrint() { return state.print; }

void PcOptionsStart() {
    RsFileReadStart();
    state.print = PcPrintOptions{};
}

}  // namespace quillane
