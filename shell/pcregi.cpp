// shell/pcregi.cpp: the application's registration with the framework at program start: the
// message module's settings and the version routines by name.
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "interface_file/toolkit/toolkit.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "rararud/rararud.h"
#include "shell/shell.h"
#include "support/auxlib/auxlib.h"
#include "support/callit/callit.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {

void PCREGI() {
    std::int32_t stars = 5;
    std::int32_t highest = 2;
    MESSAG(6, stars, highest);
    MSGDSU(2);

    struct Named {
        WdVersionFn routine;
        const char* name;
    };
    // The libraries' own version routines, as far as they are part of the program.
    static const Named kVersions[] = {
        {&VERSION_0, "VERSION_0"}, {&VERSION_1, "VERSION_1"}, {&VERSION_3, "VERSION_3"},
        {&VERSION_4, "VERSION_4"}, {&VERSION_5, "VERSION_5"}, {&VERSION_6, "VERSION_6"},
        {&VERSION_8, "VERSION_8"}, {&VERSION_9, "VERSION_9"}, {&VERSION_10, "VERSION_10"},
        {&VERSION_11, "VERSION_11"}, {&VERSION_12, "VERSION_12"}, {&VERSION_13, "VERSION_13"},
        {&VERSION_14, "VERSION_14"}, {&VERSION_15, "VERSION_15"}, {&VERSION_16, "VERSION_16"},
        {&VERSION_17, "VERSION_17"}, {&VERSION_18, "VERSION_18"},
    };
    for (const Named& v : kVersions) AIRGCB(1, WdRoutine(v.routine), v.name);
}

}  // namespace quillane
