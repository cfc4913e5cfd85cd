// Fuzz harness: a help file from outside. Its topics are looked up by several keys in both
// front-end modes, and every topic line goes through the line display; the reader must end
// each lookup with a status, never a stop or a hang.
#include <string>

#include "cmake/fuzz/harness.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/help.h"

using namespace quillane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("help");
    if (size > 65536) return 0;
    static const bool once = [] {
        WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
        WdMsgStart("fuzz", 1);
        return true;
    }();
    (void)once;
    try {
        WdHelpResetForTests();
        const std::string path = fuzz::WriteScratch("prog.hlp", fuzz::Text(data, size));
        if (WdHelpSetFile(path) == 0) fuzz::Finding("an existing help file was not accepted", 0);
        for (int mode : {1, 0}) {
            WdHelpShowTopics(mode, {"print", "file"});
            WdHelpShowTopics(mode, {"", " ", "..KEY..", "no such topic"});
        }
        // Lines of the file as they come, through the display state of the last lookup.
        auto [first, rest] = fuzz::SplitFirstLine(fuzz::Text(data, size));
        WdHelpFileLine(first);
        WdHelpFileLine(rest.substr(0, 512));
        WdHelpEnd();
    } catch (const fuzz::Stopped& s) {
        fuzz::Finding("the help reader stopped the program", s.code);
    } catch (const fuzz::Exited& e) {
        fuzz::Finding("the help reader ended the program", e.code);
    }
    WdHelpResetForTests();
    return 0;
}

extern "C" void QuillaneFuzzSeeds(const char* dir) {
    const std::string base(dir);
    fuzz::WriteFile(base + "/topics",
                    "before any topic\n..KEY.. Print\nfirst\n% a comment\n..key..PRINT  \nsecond\n"
                    "..KEY.. file\n..HEADER.. Files\n..SUBHEADER..Reading\n..ONLYGRAPHICS..\nClick OK.\n"
                    "..onlyoff..\nDone.\n..KEY.. last\n..NO MORE..\n");
    fuzz::WriteFile(base + "/crlf", "..KEY.. print\r\nline\r\n..HEADER..\r\n");
}
