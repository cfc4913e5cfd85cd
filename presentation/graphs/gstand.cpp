// presentation/graphs/gstand.cpp: STAND-INS for the graph kinds that are built later. Each
// records its call with its arguments and returns the status a test set for it (0 otherwise);
// each is deleted when its kind lands.
#include <cstdio>
#include <map>

#include "presentation/graphs/graphs.h"

namespace quillane::graphs {
namespace {

struct StandIns {
    std::vector<std::string> log;
    std::map<std::string, std::int32_t, std::less<>> status;
};
StandIns& Stand() {
    static StandIns s;
    return s;
}

std::int32_t Record(std::string_view kind, const std::string& arguments) {
    StandIns& s = Stand();
    if (s.log.size() >= 10000) s.log.clear();   // a record for tests, never a growing one
    s.log.push_back(std::string(kind) + arguments);
    const auto it = s.status.find(kind);
    return it == s.status.end() ? 0 : it->second;
}

std::string Arg(std::string_view text) { return " " + std::string(Trimmed(text)); }
std::string Arg(std::int32_t v) { return " " + std::to_string(v); }
std::string Arg(bool v) { return v ? " T" : " F"; }
std::string Arg(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %g", v);
    return buf;
}
template <typename T>
std::string List(std::int32_t n, const T* values) {
    std::string s = Arg(n);
    for (std::int32_t i = 0; i < n; ++i) s += Arg(values[i]);
    return s;
}

}  // namespace

std::vector<std::string>& StandInLog() { return Stand().log; }
void SetStandInStatus(std::string_view kind, std::int32_t status) {
    Stand().status[std::string(kind)] = status;
}
void StandInReset() { Stand() = StandIns{}; }

}  // namespace quillane::graphs

namespace quillane {
using graphs::Record;

void DISCON(std::string_view kind, std::string_view body, std::string_view name, float first_direction,
            float second_direction, float low, float high, float step, std::int32_t& status) {
    status = Record("DISCON", graphs::Arg(kind) + graphs::Arg(body) + graphs::Arg(name) +
                                  graphs::Arg(first_direction) + graphs::Arg(second_direction) +
                                  graphs::Arg(low) + graphs::Arg(high) + graphs::Arg(step));
}
void DISRV2(std::int32_t nb, const std::string* bodies, std::int32_t nr, const std::string* names,
            std::int32_t nd1, const float* first_directions, std::int32_t nd2,
            const float* second_directions, std::int32_t fixing, float fixed_value,
            std::int32_t abscissa, std::int32_t& status) {
    status = Record("DISRV2", graphs::List(nb, bodies) + graphs::List(nr, names) +
                                  graphs::List(nd1, first_directions) + graphs::List(nd2, second_directions) +
                                  graphs::Arg(fixing) + graphs::Arg(fixed_value) + graphs::Arg(abscissa));
}
void DISLTP(bool slamming, std::int32_t nb, const std::string* bodies, std::int32_t nr,
            const std::string* names, std::int32_t nd, const float* directions, std::int32_t nf,
            const float* froudes, std::int32_t& status) {
    status = Record("DISLTP", graphs::Arg(slamming) + graphs::List(nb, bodies) + graphs::List(nr, names) +
                                  graphs::List(nd, directions) + graphs::List(nf, froudes));
}
void DISLTD(bool slamming, std::int32_t nb, const std::string* bodies, std::int32_t nr,
            const std::string* names, float probability, std::int32_t nf, const float* froudes,
            std::int32_t& status) {
    status = Record("DISLTD", graphs::Arg(slamming) + graphs::List(nb, bodies) + graphs::List(nr, names) +
                                  graphs::Arg(probability) + graphs::List(nf, froudes));
}
void DISLTS(std::int32_t nb, const std::string* bodies, std::int32_t dof, float probability,
            std::int32_t nd, const float* directions, std::int32_t lowest, std::int32_t highest,
            std::int32_t nf, const float* froudes, std::int32_t& status) {
    status = Record("DISLTS", graphs::List(nb, bodies) + graphs::Arg(dof) + graphs::Arg(probability) +
                                  graphs::List(nd, directions) + graphs::Arg(lowest) + graphs::Arg(highest) +
                                  graphs::List(nf, froudes));
}
void DISSFD(std::int32_t nb, const std::string* bodies, std::int32_t nq, const float* frequencies,
            std::int32_t dof, std::int32_t nd, const float* directions, std::int32_t lowest,
            std::int32_t highest, std::int32_t nf, const float* froudes, std::int32_t& status) {
    status = Record("DISSFD", graphs::List(nb, bodies) + graphs::List(nq, frequencies) + graphs::Arg(dof) +
                                  graphs::List(nd, directions) + graphs::Arg(lowest) + graphs::Arg(highest) +
                                  graphs::List(nf, froudes));
}
void DISSPP(std::int32_t np, const std::string* names, std::string_view plane, std::int32_t& status) {
    status = Record("DISSPP", graphs::List(np, names) + graphs::Arg(plane));
}

}  // namespace quillane
