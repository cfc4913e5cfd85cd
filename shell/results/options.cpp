// shell/results/options.cpp: the process-wide options of FILE READ: set by the option dialogs,
// read by the import; they live until the process ends and are not stored in the model file.
#include "shell/results/results.h"

namespace quillane {
namespace {

struct FileReadState {
    RsFileReadOptions options;
    RsImportShared import;
};
FileReadState state;

}  // namespace

RsFileReadOptions& RsFileRead() { return state.options; }

void RsFileReadStart() {
    state.options = RsFileReadOptions{};
    state.import = RsImportShared{};
}

RsImportShared& RsImport() { return state.import; }

}  // namespace quillane
