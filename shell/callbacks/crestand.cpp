// shell/callbacks/crestand.cpp: STAND-INS for the CREATE back ends of later statistics
// libraries (declared in create.h). Each records its call and returns its set status; an
// owner that lands deletes its line here.
#include <map>

#include "shell/callbacks/create.h"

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

}  // namespace

std::vector<std::string>& PcCreateStandInLog() { return stand_ins.log; }
void PcCreateStandInStatus(std::string_view name, std::int32_t status) {
    stand_ins.status[std::string(name)] = status;
}
void PcCreateStandInReset() { stand_ins = StandIns{}; }

#define QPC_CREATE_BY_CODE(name) \
    void name(std::string_view action, std::int32_t& status) { \
        status = Record(#name " " + std::string(action), #name); \
    }
QPC_CREATE_BY_CODE(CRELTF)
QPC_CREATE_BY_CODE(CREWOR)
#undef QPC_CREATE_BY_CODE

void CRESPR(std::string_view name, std::string_view text, std::int32_t& status) {
    status = Record("CRESPR " + std::string(name) + " " + std::string(text), "CRESPR");
}

}  // namespace quillane
