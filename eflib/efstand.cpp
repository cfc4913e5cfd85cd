// eflib/efstand.cpp: stand-ins for the handlers, graphs, print tables and list routines that
// the callbacks reach and that are built elsewhere in the library later. Each records its call
// and returns the status a test set for it. SFCADR and EFGTYP answer from the tables already.
#include <map>

#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/efint.h"

namespace quillane {

namespace {
struct StandInState {
    std::vector<std::string> log;
    std::map<std::string, std::int32_t, std::less<>> status;
    std::vector<std::string> names;
    EfDisplayEndFn end_display = nullptr;
    EfDisplayEndFn end_drawing = nullptr;
};
StandInState stand;

std::int32_t Record(std::string_view name, std::string line) {
    if (stand.log.size() >= 10000) stand.log.clear();   // a record for tests, never a growing one
    stand.log.push_back(std::string(name) + line);
    const auto it = stand.status.find(name);
    return it == stand.status.end() ? 0 : it->second;
}
std::string Arg(std::string_view text) { return " " + std::string(ef::Trimmed(text)); }
std::string Arg(std::int32_t v) { return " " + std::to_string(v); }
std::string Arg(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %g", v);
    return buf;
}
std::string Names(std::int32_t count, const std::string* names) {
    std::string s = Arg(count);
    for (std::int32_t i = 0; i < count; ++i) s += Arg(names[i]);
    return s;
}
}  // namespace

#define QEF_ACTION_STANDIN(NAME)                                      \
    void NAME(std::string_view action, std::int32_t& status) {        \
        status = Record(#NAME, Arg(action));                          \
    }
QEF_ACTION_STANDIN(EFAEQD)
QEF_ACTION_STANDIN(EFAEQS)
QEF_ACTION_STANDIN(EFAINW)
QEF_ACTION_STANDIN(EFASNT)
QEF_ACTION_STANDIN(EFCEQD)
QEF_ACTION_STANDIN(EFCEQS)
QEF_ACTION_STANDIN(EFCWSF)
QEF_ACTION_STANDIN(EFCSNC)
QEF_ACTION_STANDIN(EFDLQD)
QEF_ACTION_STANDIN(EFDLQS)
QEF_ACTION_STANDIN(EFDLSP)
QEF_ACTION_STANDIN(EFDLWS)
QEF_ACTION_STANDIN(EFDLSN)
#undef QEF_ACTION_STANDIN

void EFGRBG(std::int32_t& status) { status = Record("EFGRBG", ""); }
void EFGRWS(std::int32_t count, const std::string* names, std::int32_t& status) {
    status = Record("EFGRWS", Names(count, names));
}
void EFGREQ(std::int32_t count, const std::string* names, std::int32_t& status) {
    status = Record("EFGREQ", Names(count, names));
}
void EFGRSP(std::string_view name, float spacing, std::int32_t& status) {
    status = Record("EFGRSP", Arg(name) + Arg(spacing));
}
void EFGRSN(std::int32_t count, const std::string* names, std::int32_t& status) {
    status = Record("EFGRSN", Names(count, names));
}

void EFPWSP(std::int32_t mode, std::string_view name, std::int32_t& status) {
    status = Record("EFPWSP", Arg(mode) + Arg(name));
}
void EFPWSF(std::string_view name, std::int32_t orient, float spacing) {
    Record("EFPWSF", Arg(name) + Arg(orient) + Arg(spacing));
}
void EFPDMP(std::int32_t destination, std::string_view name, const std::string* text,
            const float* damping, std::int32_t& status) {
    (void)text;
    status = Record("EFPDMP", Arg(destination) + Arg(name) + Arg(damping[0]));
}
void EFPNOR(std::string_view name, float gravity, std::int32_t& status) {
    status = Record("EFPNOR", Arg(name) + Arg(gravity));
}
#define QEF_SCATTER_STANDIN(NAME)                                                            \
    void NAME(std::string_view name, std::int32_t destination, float tolhs,                  \
              std::int32_t& status) {                                                        \
        status = Record(#NAME, Arg(name) + Arg(destination) + Arg(tolhs));                   \
    }
QEF_SCATTER_STANDIN(EFPSCA)
QEF_SCATTER_STANDIN(EFPSIS)
QEF_SCATTER_STANDIN(EFPSTP)
QEF_SCATTER_STANDIN(EFPSAP)
#undef QEF_SCATTER_STANDIN
void EFPSWC(std::string_view name, std::int32_t destination, std::int32_t& status) {
    status = Record("EFPSWC", Arg(name) + Arg(destination));
}
void EFPSNC(std::int32_t mode, std::string_view name, std::int32_t& status) {
    status = Record("EFPSNC", Arg(mode) + Arg(name));
}

void EFGTYP(std::string_view table, std::string_view name, std::string& type,
            std::int32_t& status) {
    Record("EFGTYP", Arg(table) + Arg(name));
    const std::string t(ef::Trimmed(table.substr(0, 3)));
    type.assign(type.size(), ' ');
    const ef::Field nam = ef::Resolve(t + ".NAM");
    const ef::Field typ = ef::Resolve(t + ".TYP");
    if (!nam.ok || !typ.ok) {
        status = -1;
        return;
    }
    std::int32_t ix = 0, rec = -1;
    DSFNDC(nam.table, nam.field, ef::Padded(name.substr(0, std::min<std::size_t>(name.size(), 8)), 8),
           ix, rec);
    if (rec < 0) {
        status = 1;
        return;
    }
    std::string v(16, ' ');
    std::int32_t k = 16;
    DSXC1(JGET, typ.table, rec, typ.field, v, k);
    type = ef::Padded(v, type.size());
    status = 0;
}

void SFCADR(std::string_view kind, std::string_view name, std::int32_t& directory,
            std::int32_t& address, std::int32_t& status) {
    Record("SFCADR", Arg(kind) + Arg(name));
    directory = ef::CurrentDirectory();
    address = -1;
    status = -2;
    const ef::Field nam = ef::Resolve(std::string(ef::Trimmed(kind)) + ".NAM");
    if (!nam.ok) return;
    std::int32_t ix = 0, rec = -1;
    DSFNDC(nam.table, nam.field, ef::Padded(name, 16), ix, rec);
    if (rec > 0) {
        address = rec;
        status = 0;
    }
}

void EFDWDL(std::int32_t capacity, std::int32_t& count, float* values, std::int32_t& overflow) {
    Record("EFDWDL", Arg(capacity));
    count = 0;
    overflow = 0;
    for (const std::string& n : stand.names) {
        if (count == capacity) {
            ++overflow;
            continue;
        }
        values[count++] = std::stof(n);
    }
}

void EFLSNC(std::string_view item, std::int32_t capacity, std::int32_t& count, std::string* names) {
    Record("EFLSNC", Arg(item) + Arg(capacity));
    count = 0;
    for (const std::string& n : stand.names) {
        if (count == capacity) break;
        names[count] = ef::Padded(n, names[count].size());
        ++count;
    }
}

void EfSetDisplayEnd(EfDisplayEndFn end_display, EfDisplayEndFn end_drawing) {
    stand.end_display = end_display;
    stand.end_drawing = end_drawing;
}

namespace ef {
void EndDisplay(std::int32_t& status) {
    if (stand.end_display) stand.end_display(status);
    else status = Record("DWEDIS", "");
}
void EndDrawing(std::int32_t& status) {
    if (stand.end_drawing) stand.end_drawing(status);
    else status = Record("DWEDRW", "");
}
}  // namespace ef

std::vector<std::string>& EfStandInLog() { return stand.log; }
void EfStandInStatus(std::string_view name, std::int32_t status) {
    stand.status[std::string(name)] = status;
}
void EfStandInNames(std::vector<std::string> names) { stand.names = std::move(names); }
void EfStandInReset() {
    const EfDisplayEndFn a = stand.end_display, b = stand.end_drawing;
    stand = StandInState{};
    stand.end_display = a;
    stand.end_drawing = b;
}

}  // namespace quillane
