// eflib/efsmall.cpp: small look-ups of the library: the type of a named object (EFGTYP), the
// record and directory of a named object of a kind (SFCADR) and the position of a name in a
// list (EFINDX). Tables this program does not define (SN2, MEM, SEC, JNT, MAT) count as absent
// while their fields are unknown.
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efobjects.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"

namespace quillane {

using ef::Field;
using ef::Padded;
using ef::Resolve;
using ef::Trimmed;

void EFGTYP(std::string_view table, std::string_view name, std::string& type,
            std::int32_t& status) {
    const std::string t(Trimmed(table.substr(0, std::min<std::size_t>(table.size(), 3))));
    type.assign(type.size(), ' ');
    const Field nam = Resolve(t + ".NAM");
    const Field typ = Resolve(t + ".TYP");
    if (!nam.ok || !typ.ok) {
        status = -1;
        return;
    }
    // SN-curve names are 16 characters long; the other tables' names 8.
    const std::size_t width = t == "SNC" ? 16 : 8;
    const std::int32_t rec = ef::FindByName(nam, name.substr(0, std::min(name.size(), width)), width);
    if (rec < 0) {
        status = 1;
        return;
    }
    std::string v(16, ' ');
    std::int32_t k = 16;
    DSXC1(JGET, typ.table, rec, typ.field, v, k);
    type = Padded(v, type.size());
    status = 0;
}

void SFCADR(std::string_view kind, std::string_view name, std::int32_t& directory,
            std::int32_t& address, std::int32_t& status) {
    const std::string k = Padded(kind, 3);
    struct KindRow {
        const char* kind;
        const char* field;          // the key field in the current directory
        const char* common_field;   // the key field in directory 1; nullptr: no fallback
    };
    static constexpr KindRow kRows[] = {{"MEM", "MEM.NAM", nullptr},    {"SEC", "SEC.NAM", "SEC.NAM"},
                                        {"JNT", "JNT.NAM", nullptr},    {"MAT", "MAT.NAM", "MAT.NAM"},
                                        {"TYP", "MEM.TYP", nullptr},    {"SNC", nullptr, "SNC.NAM"}};
    const KindRow* row = nullptr;
    for (const KindRow& r : kRows)
        if (k == r.kind) row = &r;
    if (!row) {
        MSGPUT("Programming error. Sorry!");
        MSGPUT("Routine SFCADR with a $$$ argument.");
        MSGFTX(k);
        MSGPUT("Program deliberately crashed for traceback");
        MSGPUT("Please contact your TARVO representative");
        MSGUSE(0);
        MSGSYS("SFCADR");
    }
    std::int32_t unit = 0, remembered = 0;
    DSDIRQ(unit, remembered);
    address = -1;
    status = -2;
    directory = remembered;
    std::int32_t rec = -1;
    Field found;
    if (row->field) {
        found = Resolve(row->field);
        rec = ef::FindByName(found, name, 16);
    }
    if (rec < 0 && row->common_field) {
        std::int32_t st = 0;
        DSDIRC(unit, 1, st);
        if (st == 0) {
            found = Resolve(row->common_field);
            rec = ef::FindByName(found, name, 16);
            if (rec < 0 && k == "SNC") {
                found = Resolve("SN2.NAM");
                rec = ef::FindByName(found, name, 16);
            }
            if (rec >= 0) directory = 1;
        }
    }
    if (rec >= 0) {
        address = rec;
        status = 0;
        if (k == "SEC" || k == "MAT") {
            const Field vis = Resolve(k + ".VIS");
            std::int32_t visible = 0;
            if (vis.ok) DSXI1(JGET, vis.table, rec, vis.field, visible);
            if (visible == 1) status = -1;
        }
    }
    std::int32_t current_unit = 0, current = 0, st = 0;
    DSDIRQ(current_unit, current);
    if (current != remembered) DSDIRC(unit, remembered, st);
}

std::int32_t EFINDX(std::string_view text, const std::string* list, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        if (Trimmed(list[i]) == Trimmed(text)) return i + 1;
    return -1;
}

}  // namespace quillane
