// shell/callbacks/chastand.cpp: STAND-INS for the response-variable back ends of CHANGE
// (declared in change.h) until their statistics library lands. Each records its call and
// returns its set status; the owner deletes its line here.
#include <map>

#include "shell/callbacks/change.h"

namespace quillane {
namespace {

struct StandIns {
    std::vector<std::string> log;
    std::map<std::string, std::int32_t, std::less<>> status;
};
StandIns stand_ins;

std::int32_t Record(std::string line, std::string_view name) {
    stand_ins.log.push_back(std::move(line));
    const auto it = stand_ins.status.find(name);
    return it == stand_ins.status.end() ? 0 : it->second;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

std::vector<std::string>& PcChangeStandInLog() { return stand_ins.log; }
void PcChangeStandInStatus(std::string_view name, std::int32_t status) {
    stand_ins.status[std::string(name)] = status;
}
void PcChangeStandInReset() { stand_ins = StandIns{}; }

void MIRRVA(std::int32_t count, std::string_view names, std::int32_t& status) {
    std::string line = "MIRRVA " + std::to_string(count);
    for (std::size_t at = 0; at + 72 <= names.size() && at / 72 < static_cast<std::size_t>(count); at += 72)
        line += " " + std::string(Trimmed(names.substr(at, 72)));
    status = Record(line, "MIRRVA");
}
void CHARVV(std::string_view name, std::string_view description, std::int32_t& status) {
    status = Record("CHARVV " + std::string(Trimmed(name)) + " " + std::string(Trimmed(description)), "CHARVV");
}

}  // namespace quillane
