// eflib/efstand.cpp: stand-ins for the handlers, graphs and print tables that the callbacks
// reach and that are built elsewhere in the library later. Each records its call and returns
// the status a test set for it.
#include <map>

#include "eflib/efhand.h"
#include "eflib/efint.h"

namespace quillane {

namespace {
struct StandInState {
    std::vector<std::string> log;
    // The transparent comparison lets Record search with a string_view without building a string.
    std::map<std::string, std::int32_t, std::less<>> status;
    EfDisplayEndFn end_display = nullptr;
    EfDisplayEndFn end_drawing = nullptr;
};
StandInState stand;

std::int32_t Record(std::string_view name, std::string line) {
    // The whole log is dropped at the limit, so the call after 10000 lines becomes line one.
    if (stand.log.size() >= 10000) stand.log.clear();   // a record for tests, never a growing one
    stand.log.push_back(std::string(name) + line);
    const auto it = stand.status.find(name);
    return it == stand.status.end() ? 0 : it->second;
}
// Each Arg begins with a blank, so pieces can be joined directly after the function name.
std::string Arg(std::string_view text) { return " " + std::string(ef::Trimmed(text)); }
std::string Arg(std::int32_t v) { return " " + std::to_string(v); }
std::string Arg(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %g", v);
    return buf;
}
// The count comes first: two names A and B give " 2 A B", and a count of 0 gives " 0" without
// touching names.
std::string Names(std::int32_t count, const std::string* names) {
    std::string s = Arg(count);
    for (std::int32_t i = 0; i < count; ++i) s += Arg(names[i]);
    return s;
}
}  // namespace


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
// There is no status parameter, so a status set for this name has no effect.
void EFPWSF(std::string_view name, std::int32_t orient, float spacing) {
    Record("EFPWSF", Arg(name) + Arg(orient) + Arg(spacing));
}
// Only the first damping value is logged, so the array must hold at least one.
void EFPDMP(std::int32_t destination, std::string_view name, const std::string* text,
            const float* damping, std::int32_t& status) {
    (void)text;
    status = Record("EFPDMP", Arg(destination) + Arg(name) + Arg(damping[0]));
}
void EFPNOR(std::string_view name, float gravity, std::int32_t& status) {
    status = Record("EFPNOR", Arg(name) + Arg(gravity));
}
// #NAME turns the macro argument into the logged text, so the key for EfStandInStatus is exactly
// the function's name.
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

// Passing null for either function brings back the logging for that one.
void EfSetDisplayEnd(EfDisplayEndFn end_display, EfDisplayEndFn end_drawing) {
    stand.end_display = end_display;
    stand.end_drawing = end_drawing;
}

namespace ef {
// An installed function replaces the record entirely: nothing is logged, and a status set for
// DWEDIS is not consulted.
void EndDisplay(std::int32_t& status) {
    if (stand.end_display) stand.end_display(status);
    else status = Record("DWEDIS", "");
}
void EndDrawing(std::int32_t& status) {
    if (stand.end_drawing) stand.end_drawing(status);
    else status = Record("DWEDRW", "");
}
}  // namespace ef

// The reference stays valid across EfStandInReset, which assigns to the same object, but
// references to single lines do not.
std::vector<std::string>& EfStandInLog() { return stand.log; }
void EfStandInStatus(std::string_view name, std::int32_t status) {
    stand.status[std::string(name)] = status;
}
// Clears the log and the statuses but carries the two installed functions over, so they need not
// be installed again.
void EfStandInReset() {
    const EfDisplayEndFn a = stand.end_display, b = stand.end_drawing;
    stand = StandInState{};
    stand.end_display = a;
    stand.end_drawing = b;
}

}  // namespace quillane
