// wendix/windows/wdstatus.cpp: the framework's access to the status record with plain values
// and terminated texts.
#include "wendix/windows/wdstatus.h"

#include <string_view>

#include "support/messag/messag.h"

namespace quillane {
namespace {
// A string_view must not be built from a null pointer, so null becomes one blank, while an empty
// text stays empty.
std::string_view Text(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(" "); }
}  // namespace

// STAGET hands back value and kind together; this keeps the kind, and both yes-or-no questions
// below rest on it, so each of them reads the record afresh.
int WdStatusKind() {
    std::int32_t value = 0, kind = 0;
    STAGET(value, kind);
    return kind;
}

int WdStatusValue() {
    std::int32_t value = 0, kind = 0;
    STAGET(value, kind);
    return value;
}

int WdStatusNotOk() { return WdStatusKind() != 0 ? 1 : 0; }
int WdStatusIsError() { return WdStatusKind() == 2 ? 1 : 0; }
void WdStatusUse(int mode) { STAUSE(mode); }

void WdStatusSet(const char* in_routine, const char* set_by, int value, int kind) {
    STASET(Text(in_routine), Text(set_by), value, kind);
}

void WdTraceStatus(const char* in_routine, const char* set_by, const char* text) {
    STATRC(Text(in_routine), Text(set_by), Text(text));
}

}  // namespace quillane
