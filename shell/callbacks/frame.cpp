// shell/callbacks/frame.cpp: what every command callback shares: the comparison of action codes
// and the refusal of a code a callback does not accept.
#include <string>

#include "database/ds/ds.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

PcMatrixBody::PcMatrixBody() : key_(8, ' ') { PCDIRG(entered_); }

PcMatrixBody::~PcMatrixBody() {
    std::int32_t st = 0;
    if (entered_ > 0) PCDIRS(entered_, st);
}

bool PcMatrixBody::Resolve(std::string_view selection, bool quiet) {
    const std::string_view text = Trimmed(selection);
    std::string first(16, ' '), second(16, ' ');
    std::int32_t st = 0;
    key_.assign(8, ' ');
    RSSUPL(text, key_, first, second, st);
    if (st == 0 && Trimmed(second).empty()) {
        // One body, named whole ("BODY1-SHIP" names a partner that is not there): its own data
        // set holds its matrices.
        if (Trimmed(first) != text) st = -1;
        else RSSUPS(Trimmed(first), st);
    }
    if (st == 0 || quiet) return st == 0;
    MSGPUT("Cannot find body specification:");
    MSGATX(1, text);
    MSGUSE(2);
    return false;
}

bool PcCodeIs(std::string_view action, std::string_view code) {
    return Trimmed(action) == Trimmed(code);
}

void PcIllegalCode(std::string_view callback, std::string_view action, std::int32_t& status) {
    MSGPUT("Callback to S/R " + std::string(callback) + " is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
    status = 1;
}

bool PcBufferFailed(std::int32_t buffer_status, std::int32_t& status) {
    if (buffer_status == 0) return false;
    status = 1;
    return true;
}

bool PcCleared(std::string_view key) {
    std::string type(8, ' ');
    WdFixGetTypeName(key, type);
    return Trimmed(type) == "UND";
}

namespace {
// The count of failed model-file writes that a command has reported.
std::uint64_t reported_write_failures = 0;
}  // namespace

bool PcModelFileWriteFailed(std::uint64_t since, std::int32_t& status) {
    if (DsWriteFailures() == since) return false;
    reported_write_failures = DsWriteFailures();
    MSGPUT("Writing the model file failed (the disk may be full): the command is not completed.");
    MSGPUT("The model file keeps what its last save holds.");
    MSGUSE(2);
    SyRaiseExitCode(1);
    if (status == 0) status = 1;
    return true;
}

bool PcUnreportedWriteFailure() {
    if (DsWriteFailures() == reported_write_failures) return false;
    reported_write_failures = DsWriteFailures();
    return true;
}

void PcFrame(std::string_view callback, std::string_view action, std::int32_t& status,
             std::span<const PcBranch> branches, PcBracket bracket) {
    status = 0;
    const std::uint64_t write_failures = DsWriteFailures();
    std::int32_t entered = 0;   // the save slot
    PCDIRG(entered);
    // Before the model file is open no directory is current, and there is none to switch to.
    const bool bracketed = entered > 0;
    std::int32_t switched = 0;  // the status of the switches, never reported by the callback
    if (bracketed && bracket == PcBracket::kAlways) PCDIRS(kCommonData, switched);

    const PcBranch* chosen = nullptr;
    for (const PcBranch& b : branches) {
        if (PcCodeIs(action, b.code)) {
            chosen = &b;
            break;
        }
    }
    if (chosen == nullptr) {
        PcIllegalCode(callback, action, status);
    } else {
        if (bracketed && bracket == PcBracket::kPerBranch && chosen->common_data)
            PCDIRS(kCommonData, switched);
        chosen->work(action, status);
        // A callback that met the failed write itself has said so and failed already.
        if (status == 0) PcModelFileWriteFailed(write_failures, status);
    }
    if (bracketed) PCDIRS(entered, switched);
}

}  // namespace quillane
