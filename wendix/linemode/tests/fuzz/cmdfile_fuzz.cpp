// Fuzz harness: a command input file or journal from outside, replayed with "@" on a menu of
// every item type, then the end of input.
#include "wendix/linemode/tests/fuzz/session.h"

using namespace quillane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartSession("linemode_cmdfile");
    if (size > 8192 || !fuzz::StaysInScratch(fuzz::Text(data, size))) return 0;
    const std::string path = fuzz::WriteScratch("input.cmd", fuzz::Text(data, size));
    fuzz::ConsoleLines() = {"@ '" + path + "'"};
    fuzz::RunToEndOfInput();
    return 0;
}

// Seeds made by the journal writer: a session's commands typed at the prompt, journalled, and
// the journal kept as a command file to replay.
extern "C" void QuillaneFuzzSeeds(const char* dir) {
    fuzz::StartSession("linemode_cmdfile");
    const std::vector<std::vector<std::string>> sessions{
        {"% journalled", "run ping", "RUN CALCULATE 5 2.5 1.5D0 BOX a.txt tmpdir 'a b' ON EXACT PORT 'it''s'"},
        {"RUN LOOP", "PING", "PING", "END", "RUN PICK LARGE ( SMALL L2 ) .."},
        {"RUN CALC 3", ":", "'two words' ; RUN PING", "RUN CALC 7 <<< 8 .."},
    };
    int n = 0;
    for (const auto& lines : sessions) {
        const auto journal = fuzz::Scratch() / ("seed" + std::to_string(++n) + ".jnl");
        WdJnlReopen(journal.string(), 1);
        fuzz::ConsoleLines() = lines;
        fuzz::RunToEndOfInput();
        WdJnlClose();
        fuzz::WriteFile(std::string(dir) + "/journal" + std::to_string(n), fuzz::ReadFile(journal));
    }
    WdJnlReopen((fuzz::Scratch() / "session.jnl").string(), 1);
}
