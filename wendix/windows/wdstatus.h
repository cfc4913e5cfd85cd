// wendix/windows/wdstatus.h: the framework's access to the status record of the support
// libraries, with plain values and terminated texts (a null text counts as blank).
#pragma once

#include <cstdint>

namespace quillane {

int WdStatusKind();
int WdStatusValue();
int WdStatusNotOk();    // 1 when the kind is not 0
int WdStatusIsError();  // 1 when the kind is 2
void WdStatusUse(int mode);
void WdStatusSet(const char* in_routine, const char* set_by, int value, int kind);
void WdTraceStatus(const char* in_routine, const char* set_by, const char* text);

}  // namespace quillane
