// shell/standins/eflib_standin.cpp: STAND-IN for the environment library's version record,
// registration and settings until eflib/ lands; delete this file then. The version record and
// the settings are the library's own; its callbacks only refuse their action codes.
#include <string>

#include "database/dalib/dalib.h"
#include "shell/standins/standins.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

// The callback frame's answer to an action code it does not accept.
template <const char* kName>
void Refuse(std::string_view action, std::int32_t& status) {
    MSGPUT(std::string("Callback to S/R ") + kName + " is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
    status = 1;
}

constexpr char kEFCASS[] = "EFCASS", kEFCCRE[] = "EFCCRE", kEFCDEL[] = "EFCDEL",
               kEFCDIS[] = "EFCDIS", kEFCPRI[] = "EFCPRI", kEFCLST[] = "EFCLST";

}  // namespace

void VERSION_2(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date) {
    VERREC("EFLIB", "Environment and Fatigue module", "3.5-13", __DATE__, name, subtitle,
           version, update, remark, date);
}

void EFREGI() {
    AIRGCB(1, WdRoutine(&Refuse<kEFCASS>), kEFCASS);
    AIRGCB(1, WdRoutine(&Refuse<kEFCCRE>), kEFCCRE);
    AIRGCB(1, WdRoutine(&Refuse<kEFCDEL>), kEFCDEL);
    AIRGCB(1, WdRoutine(&Refuse<kEFCDIS>), kEFCDIS);
    AIRGCB(1, WdRoutine(&Refuse<kEFCPRI>), kEFCPRI);
    AIRGCB(1, WdRoutine(&Refuse<kEFCLST>), kEFCLST);
}

void EFDPAR(std::int32_t& status) {
    status = 0;
    const std::string_view keep = "     ";   // reset flag off: the value is kept between sessions
    std::int32_t st = 0;
    auto failed = [&]() {
        if (st == 0) return false;
        status = 1;
        return true;
    };
    struct Text { const char* key; const char* value; };
    static constexpr Text kTexts[] = {
        {"DISPLAY ID Name", " "}, {"SN CURVE SOCIETY", "ZEV"}, {"SN CURVE GROUP", "Older"}};
    for (const Text& t : kTexts) {
        std::string value(t.value);
        value.resize(80, ' ');
        DADFTC(t.key, value, keep, st);
        if (failed()) return;
    }
    struct Int { const char* key; std::int32_t value; };
    static constexpr Int kInts[] = {
        {"ABSCISSA AXIS", 1},      {"ORDINATE VALUES", 1},         {"RAINFLOW OPTION", 0},
        {"RAINFLOW NOF STEPS", 14}, {"RAINFLOW SEED", 123456},      {"RAINFLOW NOF STEPS TIME", 0},
        {"TIME HISTORY LOAD CASES", 0}};
    for (const Int& i : kInts) {
        DADFIC(i.key, i.value, keep, st);
        if (failed()) return;
    }
    struct Real { const char* key; float value; };
    static constexpr Real kReals[] = {
        {"RAINFLOW TIME STEPS", 0.2f}, {"GRAVITY", 9.81f},       {"WATER DENSITY", 1025.0f},
        {"TOLERANCE HS", 0.01f},       {"TOLERANCE TZ", 0.01f},  {"TOLERANCE FR", 0.001f},
        {"TOLER DIR DEG", 0.005f},     {"TOLER FROUDE", 0.0005f}, {"DISPLAY ID Space", 1.0f}};
    for (const Real& r : kReals) {
        DADFRC(r.key, r.value, keep, st);
        if (failed()) return;
    }
}

}  // namespace quillane
