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



}  // namespace quillane
