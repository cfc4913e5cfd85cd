// eflib/efdelete.cpp: the DELETE handlers of the environment objects: earthquake damping
// functions and spectra (EFDLQD, EFDLQS), spreading functions (EFDLSP), wave statistics
// (EFDLWS) and SN curves (EFDLSN). Records go by name, whatever their type and whoever
// names them; names that are not stored are skipped.
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efobjects.h"
#include "eflib/eflib.h"
#include "support/callit/callit.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {

using ef::Is;
using ef::Trimmed;

namespace {

struct DeleteState {
    bool spreading_deleted = false;    // set by every acceptance of EFDLSP
    bool statistics_deleted = false;   // set by every acceptance of EFDLWS
};
DeleteState del;

// One member of the family: its routine, object code, key field and width, the FUN type
// prefix its list shows (nullptr: no FUN list), and the hook called before each deletion.
struct Family {
    const char* routine;
    const char* code;
    const char* field;
    std::size_t width;
    const char* list_type;
    const char* hook;
};

// The wave directions (degrees) whose wave statistics is the named one.
std::vector<float> DirectionsUsing(std::string_view name) {
    const ef::Field dir = ef::Resolve("FWD.DIR"), sta = ef::Resolve("FWD.STA");
    std::vector<float> degrees(static_cast<std::size_t>(ef::kMaxListNames)), users;
    if (!dir.ok || !sta.ok) return users;
    std::int32_t n = 0, rest = 0;
    EFFWDL(ef::kMaxListNames, n, degrees.data(), rest);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t ix = 0, rec = -1;
        DSFNDI(dir.table, dir.field, EfDirectionKey(degrees[static_cast<std::size_t>(i)]), ix, rec);
        if (rec > 0 && Trimmed(ef::ReadText(sta, rec, 8)) == Trimmed(name))
            users.push_back(degrees[static_cast<std::size_t>(i)]);
    }
    return users;
}

// A wave statistics that a direction uses stays: the long-term statistics of the direction
// would otherwise lose its sea states. True (reported) when one of the names is in use.
bool StatisticsInUse(const std::vector<std::string>& names) {
    bool used = false;
    for (const std::string& name : names) {
        const std::vector<float> users = DirectionsUsing(name);
        if (users.empty()) continue;
        MSGPUT("Wave statistics " + std::string(Trimmed(name)) + " is used by wave direction" +
               (users.size() > 1 ? "s" : ""));
        for (float d : users) MSGARE(1, d, "Pretty", 6);
        MSGATX(0, ": it cannot be deleted.");
        used = true;
    }
    if (!used) return false;
    MSGPUT("Nothing is deleted.");
    MSGUSE(2);
    return true;
}

// Deletes the named records of the "Name" vector; status 1 when it cannot be read, or when a
// wave statistics among them is used by a direction (then none is deleted).
void DeleteSelected(const Family& f, std::int32_t& status) {
    std::int32_t st = 0;
    const std::vector<std::string> names = ef::GetTexts("Name", f.width, st);
    if (st != 0) return void(status = 1);
    if (std::string_view(f.field) == "WST.NAM" && StatisticsInUse(names)) return void(status = 1);
    const ef::Field nam = ef::Resolve(f.field);
    const bool sn_curves = f.width == 16;
    for (const std::string& name : names) {
        const std::int32_t rec = ef::FindByName(nam, name, f.width);
        if (rec < 0) continue;
        if (f.hook) {
            std::string text = name;
            CALLFN(f.hook, text);
        }
        DSDELR(nam.table, rec);
        if (sn_curves) {
            MSGPUT("SN-curve " + std::string(Trimmed(name)) + " deleted");
            MSGUSE(0);
        }
    }
}

// The list fill of the spreading functions and the wave statistics; the flag tells that a
// deletion has just emptied the list.
void FillOrSayNone(const std::vector<std::string>& names, bool& just_deleted,
                   const char* none, std::int32_t& status) {
    std::int32_t st = 0;
    if (!names.empty()) {
        if (ef::PutTexts("Name", names, 8) != 0) status = 1;
        return;
    }
    AIUNDF("Name", st);
    if (just_deleted) {
        just_deleted = false;
        return;
    }
    MSGPUT(none);
    MSGUSE(1);
    status = 1;
}

void Handle(const Family& f, std::string_view action, std::int32_t& status, bool* just_deleted) {
    status = 0;
    const std::string code = std::string("Del+") + f.code;
    const bool has_upd = just_deleted != nullptr || f.width == 16;
    const bool has_fil = f.width == 8;
    std::int32_t st = 0;
    if (has_upd && Is(action, code + "+Upd")) {
        if (AIUNDF("Name", st) != 0) status = 1;
    } else if (has_fil && Is(action, code + "+Nam+Fil")) {
        std::vector<std::string> names;
        if (f.list_type) {
            names = ef::FunctionNames(f.list_type);
        } else {
            std::vector<std::string> all(static_cast<std::size_t>(ef::kMaxListNames), std::string(8, ' '));
            std::int32_t n = 0;
            EFFLNA(f.field, " ", ef::kMaxListNames, n, all.data(), 0);
            all.resize(static_cast<std::size_t>(n));
            names = std::move(all);
        }
        if (just_deleted == nullptr) {
            if (ef::PutTexts("Name", names, 8) != 0) status = 1;
        } else {
            FillOrSayNone(names, *just_deleted,
                          f.list_type ? "No wave spreading function exist, thus none can be deleted."
                                      : "No wave statistics exist, thus none can be deleted.",
                          status);
        }
    } else if (Is(action, code + "+Acc")) {
        DeleteSelected(f, status);
        if (status == 0 && just_deleted) *just_deleted = true;
    } else {
        ef::Illegal(f.routine, action);
        status = 1;
    }
}

constexpr Family kDamping{"EFDLQD", "EqD", "FUN.NAM", 8, "EQU-DMP", nullptr};
constexpr Family kQuake{"EFDLQS", "EqS", "FUN.NAM", 8, "EQU-SPC", nullptr};
constexpr Family kSpreading{"EFDLSP", "Spr", "FUN.NAM", 8, "WAV-SPR", nullptr};
constexpr Family kStatistics{"EFDLWS", "WaS", "WST.NAM", 8, nullptr, "WSSDEN"};
constexpr Family kSnCurves{"EFDLSN", "SNC", "SNC.NAM", 16, nullptr, "SNMDSN"};

}  // namespace

void ef::ResetDeletes() { del = DeleteState{}; }

void EFDLQD(std::string_view action, std::int32_t& status) { Handle(kDamping, action, status, nullptr); }
void EFDLQS(std::string_view action, std::int32_t& status) { Handle(kQuake, action, status, nullptr); }
void EFDLSP(std::string_view action, std::int32_t& status) {
    Handle(kSpreading, action, status, &del.spreading_deleted);
}
void EFDLWS(std::string_view action, std::int32_t& status) {
    Handle(kStatistics, action, status, &del.statistics_deleted);
}
void EFDLSN(std::string_view action, std::int32_t& status) { Handle(kSnCurves, action, status, nullptr); }

}  // namespace quillane
