// presentation/tables/tstand.cpp: STAND-INS for the table kinds of the PRINT command that are
// not built yet. Each records its call in PtStandInLog and gives the status a test scripted for
// it; each is deleted from here when its table kind lands in a file of its own.
#include <cstdio>
#include <deque>
#include <map>

#include "presentation/tables/tables.h"

namespace quillane {
namespace {

struct StandInState {
    std::vector<std::string> log;
    std::map<std::string, std::deque<std::int32_t>, std::less<>> answers;
};
StandInState stand;

std::string Arg(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return " " + std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}
std::string Arg(std::int32_t v) { return " " + std::to_string(v); }
std::string Arg(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %g", static_cast<double>(v));
    return buf;
}
std::string Args(std::int32_t count, const float* values) {
    std::string s = Arg(count);
    for (std::int32_t i = 0; i < count && values != nullptr; ++i) s += Arg(values[i]);
    return s;
}

// Records the call; the status becomes the next scripted answer, if any.
void Record(std::string_view routine, const std::string& args, std::int32_t* status = nullptr) {
    if (stand.log.size() >= 10000) stand.log.clear();   // a record for tests, never a growing one
    stand.log.push_back(std::string(routine) + args);
    const auto it = stand.answers.find(routine);
    if (it == stand.answers.end() || it->second.empty()) return;
    if (status != nullptr) *status = it->second.front();
    it->second.pop_front();
}

}  // namespace

std::vector<std::string>& PtStandInLog() { return stand.log; }

void PtStandInAnswers(std::string_view routine, std::vector<std::int32_t> statuses) {
    stand.answers[std::string(routine)] = std::deque<std::int32_t>(statuses.begin(), statuses.end());
}

void PtStandInResetForTests() { stand = StandInState{}; }

void PRIRV2(std::int32_t operation, std::string_view name, float direction1, float direction2,
            float froude, std::int32_t& status) {
    Record("PRIRV2", Arg(operation) + Arg(name) + Arg(direction1) + Arg(direction2) + Arg(froude),
           &status);
}

void PRI2ST(std::string_view frequency_kind, std::string_view order, std::string_view first_order,
            std::string_view difference, std::string_view sum, std::string_view spectrum,
            std::string_view spreading, float direction, std::int32_t level_count,
            const float* levels, float froude, std::int32_t duration, std::int32_t& status) {
    Record("PRI2ST", Arg(frequency_kind) + Arg(order) + Arg(first_order) + Arg(difference) +
                         Arg(sum) + Arg(spectrum) + Arg(spreading) + Arg(direction) +
                         Args(level_count, levels) + Arg(froude) + Arg(duration),
           &status);
}

void PRILTR(std::string_view name, std::int32_t& status) { Record("PRILTR", Arg(name), &status); }

void PRIOVE(std::string_view object) { Record("PRIOVE", Arg(object)); }
void PRIDAT(std::string_view kind) { Record("PRIDAT", Arg(kind)); }
void PRILIM() { Record("PRILIM", ""); }


void PRIMRP(const float* point, std::int32_t& status) {
    Record("PRIMRP", Arg(point[0]) + Arg(point[1]) + Arg(point[2]), &status);
}

void PRISPP(std::int32_t operation, std::string_view name, std::int32_t& status) {
    Record("PRISPP", Arg(operation) + Arg(name), &status);
}

void PRISPC(std::int32_t operation, std::string_view name, std::int32_t& status) {
    Record("PRISPC", Arg(operation) + Arg(name), &status);
}

void PRISPD(std::int32_t operation, std::string_view name, std::int32_t& status) {
    Record("PRISPD", Arg(operation) + Arg(name), &status);
}

}  // namespace quillane
