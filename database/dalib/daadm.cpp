// database/dalib/daadm.cpp: the administration log ADM: one RECORD per session with the
// application's identification, the user, the access date and the exit date. Works in the
// current directory.
#include <algorithm>
#include <array>

#include "database/dalib/dalib.h"
#include "database/dalib/daio.h"
#include "database/ds/ds.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace {

struct AdmField {
    const char* name;
    std::int32_t kind;
    std::int32_t iktab, lblck, lsfld;
    const char* description;
};

// INX, APN, DBV, APV, DSV, USR, DTA, DTE, TTL in this order.
constexpr std::array<AdmField, 9> kFields = {{
    {"ADM.INX", JIKEY, 0, 100, JNONE, "Session index"},
    {"ADM.APN", JCKEY, 0, 100, 16, "Application name"},
    {"ADM.DBV", JIVAR, JNONE, JNONE, JNONE, "Application data structure version"},
    {"ADM.APV", JCVAF, JNONE, JNONE, 16, "Application version identification"},
    {"ADM.DSV", JCVAF, JNONE, JNONE, 16, "Version id of file handling system (DS)"},
    {"ADM.USR", JCVAF, JNONE, JNONE, 72, "User names"},
    {"ADM.DTA", JCVAF, JNONE, JNONE, 24, "Database access date"},
    {"ADM.DTE", JCVAF, JNONE, JNONE, 24, "Database exit date"},
    {"ADM.TTL", JCVAF, JNONE, JNONE, 72, "Database title"},
}};
enum { INX, APN, DBV, APV, DSV, USR, DTA, DTE, TTL };

std::string Padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// Written length of a text: without trailing blanks, at least 1.
std::int32_t Written(std::string_view text) { return std::max<std::int32_t>(LENSTR(text), 1); }

// Reads a text field into the caller's variable, cut or blank-padded to its size. Texts are
// written without their trailing blanks, so the rest of a field holds the cleared words of
// the new RECORD: they read as blanks.
void ReadText(std::int32_t idtab, std::int32_t rec, std::int32_t idfld, std::string& out) {
    std::string text(80, ' ');
    daio::GetC(idtab, rec, idfld, text);
    std::replace(text.begin(), text.end(), '\0', ' ');
    out = Padded(text, out.size());
}

}  // namespace

void DADADM(std::int32_t& status) {
    status = 0;
    std::int32_t idtab = 0;
    DSTAB(idtab, Padded("ADM", 16), JINIT, Padded("Data Base Administration", 72));
    for (const AdmField& f : kFields) {
        std::int32_t idfld = 0, iktab = f.iktab;
        DSFLD(idfld, Padded(f.name, 16), f.kind, iktab, f.lblck, JNONE, f.lsfld,
              Padded(f.description, 72));
    }
}

void DACADM(std::string_view action, std::string& app_name, std::string& app_version,
            std::int32_t& data_version, std::string& title, std::int32_t& status) {
    status = 0;
    std::string user(72, ' ');
    const std::string exit_text = Padded("*** NOT CLOSED ***", 24);
    std::string access(24, ' ');

    std::int32_t idtab = 0, unused = 0, kind = 0, st = 0;
    daio::FieldId("ADM", idtab, unused, kind, st);
    if (st != 0) {
        status = -1;
        return;
    }
    std::array<std::int32_t, 9> id{};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        std::int32_t t = 0;
        daio::FieldId(kFields[i].name, t, id[i], kind, st);
    }
    std::int32_t n = 0;
    DSNREC(idtab, n);

    USRNAM(user);
    DATSTR(access);
    std::string time(12, ' ');
    TIMSTR(time);
    access.replace(12, 12, time);

    const std::string_view act = action.substr(0, static_cast<std::size_t>(LENSTR(action)));
    std::int32_t last = JNOADR;
    if (act == "CHANGE" || act == "ENTER" || act == "LAST" || act == "EXIT") {
        if (n <= 0) {
            status = -3;
            return;
        }
        DSADAD(idtab, JALLPV, last);
    } else if (act != "INIT") {
        status = -4;
        return;
    }

    std::int32_t index = 1;
    if (act == "INIT") {
        if (n > 0) {
            status = -2;
            return;
        }
    } else if (act == "LAST") {
        ReadText(idtab, last, id[APN], app_name);
        ReadText(idtab, last, id[APV], app_version);
        daio::GetI(idtab, last, id[DBV], data_version);
        ReadText(idtab, last, id[TTL], title);
        return;
    } else if (act == "EXIT") {
        daio::PutC(idtab, last, id[DTE], access, LENSTR(access));
        return;
    } else {
        daio::GetI(idtab, last, id[INX], index);
        ++index;
        if (act == "ENTER") {
            daio::GetI(idtab, last, id[DBV], data_version);
            ReadText(idtab, last, id[APN], app_name);
            ReadText(idtab, last, id[APV], app_version);
            ReadText(idtab, last, id[TTL], title);
        }
    }

    // A new session record; nothing is written when it cannot be made.
    std::int32_t rec = JNOADR;
    daio::NewRecord(idtab, rec, status);
    if (status != 0) return;
    daio::PutI(idtab, rec, id[INX], index);
    daio::PutI(idtab, rec, id[DBV], data_version);
    daio::PutC(idtab, rec, id[APN], app_name, Written(app_name));
    daio::PutC(idtab, rec, id[APV], app_version, Written(app_version));
    daio::PutC(idtab, rec, id[USR], user, Written(user));
    daio::PutC(idtab, rec, id[DTA], access, Written(access));
    daio::PutC(idtab, rec, id[DTE], exit_text, LENSTR(access));
    daio::PutC(idtab, rec, id[TTL], title, Written(title));
}

}  // namespace quillane
