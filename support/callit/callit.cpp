// support/callit/callit.cpp: calling a registered routine by name, the names of result
// components, and the version routines of DATDEF, MATLIB, NALIB, MEMLIB and CALLIT.
#include "support/callit/callit.h"

#include <array>
#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

// The component names of result types 1 to 7.
const std::vector<std::vector<const char*>>& ComponentLists() {
    // Looks up registered routines by name and calls them through the handle found, turns
    // component numbers into names from fixed tables, and fills version records. CALLSB and CALLFN
    // both go through Find, which records call status 1 on failure so that nothing is called.
    // CMPNAM reports bad input by building a message piece by piece and then issuing it with
    // MSGUSE. The version routines are stamped out by one macro around VERREC.
    static const std::vector<const char*> motion = {"X", "Y", "Z", "RX", "RY", "RZ"};
    // Indexed by result type - 1, then by component number - 1, so position is meaning: an entry
    // inserted in the middle would rename all components after it. The list's length is also the
    // upper limit CMPNAM accepts.
    static const std::vector<std::vector<const char*>> lists = {
        motion, motion, motion,
        {"SIGXX", "SIGYY", "SIGZZ", "TAUXY", "TAUXZ", "TAUYZ", "SIGMX", "SIGMY", "SIGBYX",
         "SIGBZX", "SIGBXY", "SIGBZY", "SIGBXZ", "SIGBYZ", "TAUBXY", "TAUBXZ", "TAUBYX",
         "TAUBYZ", "TAUBZX", "TAUBZY", "TAUTXY", "TAUTXZ", "TAUTZY", "SIGRR", "TAURZ", "HOOP",
         "COMP27", "COMP28", "COMP29", "SIGEQU", "SIGP1", "SIGP2", "SIGP3"},
        {"EPSXX", "EPSYY", "EPSZZ", "GAMXY", "GAMXZ", "GAMYZ", "EPSMX", "EPSMY", "EPSBYX",
         "EPSBZX", "EPSBXY", "EPSBZY", "EPSBXZ", "EPSBYZ", "GAMBXY", "GAMBXZ", "GAMBYX",
         "GAMBYZ", "GAMBZX", "GAMBZY", "GAMTXY", "GAMTXZ", "GAMTZY", "EPSRR", "GAMRZ", "HOOP"},
        {"NXX", "NXY", "NXZ", "NYX", "NYY", "NYZ", "NZX", "NZY", "NZZ", "MXX", "MXY", "MXZ",
         "MYX", "MYY", "MYZ", "MZX", "MZY", "MZZ", "NXXE"},
        {"FX", "FY", "FZ", "MX", "MY", "MZ"},
    };
    return lists;
}

// Keeps the size of out: "FX" in a text of 8 gives "FX" and six blanks, a longer value is cut, and
// an empty out stays empty.
void Fill(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < value.size() ? value[i] : ' ';
}

// Finds the routine; false (call status 1) when it is not registered.
bool Find(std::string_view name, WdRoutine& handle) {
    std::int32_t status = 0;
    AIGTCB(name, handle, status);
    if (status != 0 || handle.none()) {
        std::int32_t one = 1;
        // Mode 2 stores the status. CALLSB returns nothing, so this is how its caller learns that
        // the routine was not found.
        WdCallStatus(2, one);
        return false;
    }
    return true;
}

}  // namespace

void CALLSB(std::string_view name, std::string& text, void* data) {
    WdRoutine handle;
    if (!Find(name, handle)) return;
    AICBSB(handle, text, data);
}

std::int32_t CALLFN(std::string_view name, std::string& text) {
    WdRoutine handle;
    if (!Find(name, handle)) return 1;
    return AICBFN(handle, text);
}

void CMPNAM(std::int32_t result_type, std::int32_t ncomponents, const std::int32_t* components,
            std::string* names, std::int32_t& status) {
    status = 0;
    if (result_type < 1 || result_type > 7) {
        MSGPUT("SPECIFIED RESULT TYPE: $$$$$$$$ IS UNKNOWN,");
        MSGPUT("IT SHOULD BE IN THE REGION [1,$].");
        MSGPUT("REPORTED BY ROUTINE \"CMPNAM\".");
        // The numbers fill the $ fields in order: first the result type, right-aligned in the
        // eight-wide field, then the limit 7. Swapping the calls would swap the numbers.
        MSGFIN(result_type);
        MSGFIN(7);
        MSGUSE(3);
        status = -1;
        return;
    }
    const std::vector<const char*>& list = ComponentLists()[static_cast<std::size_t>(result_type - 1)];
    const std::int32_t size = static_cast<std::int32_t>(list.size());
    for (std::int32_t i = 0; i < ncomponents; ++i) {
        const std::int32_t c = components[i];
        if (c >= 1 && c <= size) {
            Fill(names[i], list[static_cast<std::size_t>(c - 1)]);
            continue;
        }
        // Zero, negative and too large numbers all end here; 27 for type 5 gives "COMP27", padded
        // to the size of the name.
        Fill(names[i], "COMP");
        TXTAPI(names[i], 0, c);
        status = -2;
        MSGPUT("DATDEF::CMPNAM WARNING: Comp.");
        // The first argument of MSGAIN and MSGATX is the number of blanks put before the piece,
        // giving "Comp. 27, result type 5 is out of range [1,26]."
        MSGAIN(1, c);
        MSGATX(0, ", result type");
        MSGAIN(1, result_type);
        MSGATX(1, "is out of range [1,");
        MSGAIN(0, size);
        MSGATX(0, "].");
        MSGPUT("Dummy component name generated:");
        MSGATX(1, names[i]);
        MSGUSE(1);
        // Leaves at the first bad component, so one call issues at most one warning.
        return;
    }
}

// __DATE__ is expanded where the macro is used, so these records carry the compile date of this
// source file, not that of the module they name.
#define QUILLANE_VERSION_ROUTINE(routine, module, description, version)                        \
    void routine(std::string& name, std::string& desc, std::string& ver, std::string& update,  \
                 std::string& remark, std::string& date) {                                     \
        VERREC(module, description, version, __DATE__, name, desc, ver, update, remark, date); \
    }

QUILLANE_VERSION_ROUTINE(VERSION_10, "DATDEF", "TARVO data definitions", "5.5-04")
QUILLANE_VERSION_ROUTINE(VERSION_12, "MATLIB", "ZEVS Mathematical Library", "5.3-10")
QUILLANE_VERSION_ROUTINE(VERSION_13, "NALIB", "", "5.4-06")
QUILLANE_VERSION_ROUTINE(VERSION_15, "MEMLIB", "", "2.1-04")
QUILLANE_VERSION_ROUTINE(VERSION_18, "CALLIT", "", "1.3-04")

#undef QUILLANE_VERSION_ROUTINE

}  // namespace quillane
