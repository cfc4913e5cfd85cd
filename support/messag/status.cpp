// support/messag/status.cpp: the status record (value, kind, the routine it concerns and the
// routine that set it), its trace lines in the message buffer, and issuing it as a message.
#include <algorithm>
#include <string>

#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

constexpr std::size_t kNameLength = 40;

struct StatusState {
    std::int32_t value = 0;
    std::int32_t kind = 0;
    std::string in_routine = std::string(kNameLength, ' ');
    std::string set_by = std::string(kNameLength, ' ');
    std::int32_t trace = 0;
};
StatusState state;

// Puts s, cut or padded to 40 characters, into name (which keeps its storage).
void PutName40(std::string& name, std::string_view s) {
    name.assign(s.substr(0, std::min(s.size(), kNameLength)));
    name.resize(kNameLength, ' ');
}

void Fill(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < value.size() ? value[i] : ' ';
}

// Appends "set by NAME" and "in NAME" for the names that are not blank.
void TraceNames(std::string_view in_routine, std::string_view set_by) {
    if (LENSTR(set_by) > 0) {
        MSGATX(1, "set by");
        MSGATX(1, set_by);
    }
    if (LENSTR(in_routine) > 0) {
        MSGATX(1, "in");
        MSGATX(1, in_routine);
    }
}

}  // namespace

void STASET(std::string_view in_routine, std::string_view set_by, std::int32_t value,
            std::int32_t kind) {
    if (state.trace != 0) {
        const char* head = kind == 2 ? "ERROR (status"
                         : kind == 1 ? "WARNING(status"
                         : kind == 0 ? "OK (status"
                                     : "UNKNOWN (status";
        MSGPUT(head);
        MSGAIN(1, value);
        MSGATX(0, ")");
        TraceNames(in_routine, set_by);
    }
    state.value = value;
    state.kind = kind;
    PutName40(state.in_routine, in_routine);
    PutName40(state.set_by, set_by);
}

void STAGET(std::int32_t& value, std::int32_t& kind) {
    value = state.value;
    kind = state.kind;
}

void STANAM(std::string& in_routine, std::string& set_by) {
    Fill(in_routine, state.in_routine);
    Fill(set_by, state.set_by);
}

void STACLR() {
    state.value = 0;
    state.kind = 0;
    PutName40(state.in_routine, "");
    PutName40(state.set_by, "");
}

bool STAERR() { return state.kind == 2; }

void STAUSE(std::int32_t mode) {
    if (mode == -1) {
        MSGCLR();
    } else if (state.kind == 2) {
        MSGUSE(mode <= 2 ? MsgErrorLevel() + 100 : MsgErrorLevel());
    } else if (state.kind == 1) {
        MSGUSE(mode <= 1 ? MsgWarningLevel() + 100 : MsgWarningLevel());
    } else {
        MSGUSE(mode == 0 ? 100 : 0);
    }
    STACLR();
}

void STATRC(std::string_view in_routine, std::string_view set_by, std::string_view text) {
    if (state.trace == 0) return;
    MSGPUT("TRACE:");
    if (LENSTR(text) > 0) MSGATX(1, text);
    TraceNames(in_routine, set_by);
}

void STASOP(std::string_view option, std::int32_t value) {
    if (!option.empty() && (option[0] == 'S' || option[0] == 's')) state.trace = value;
}

void STAGOP(std::string_view option, std::int32_t& value) {
    if (!option.empty() && (option[0] == 'S' || option[0] == 's')) value = state.trace;
}

void StatusResetForTests() { state = StatusState{}; }

}  // namespace quillane
