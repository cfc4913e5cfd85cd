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


}  // namespace quillane
