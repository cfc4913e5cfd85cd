// What the line-mode fuzz harnesses share: a session on a menu of every item type, started once
// in the scratch folder with a fixed clock, the start-up dialog answered, the console thrown
// away; each input then runs until the end of its input, and the driver is brought back to the
// top level for the next one.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "support/messag/messag.h"
#include "wendix/items/jnldbs.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/registry.h"
#include "wendix/model/startup.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace quillane::fuzz {

// The lines the console gives, in order; then the end of input.
inline std::vector<std::string>& ConsoleLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline WdText ConsoleReader(const std::string& prompt) {
    static std::size_t next = 0;
    auto& lines = ConsoleLines();
    if (prompt.rfind("Journal File Prefix", 0) == 0) return Scratch().string() + "/";
    if (prompt.rfind("Journal File Name", 0) == 0) return std::string("session");
    if (prompt.rfind("Journal File Status", 0) == 0) return std::string("New");
    if (prompt.rfind("Device", 0) == 0) return std::string("Unknown");
    if (next < lines.size()) return lines[next++] + "\n";
    next = 0;
    lines.clear();
    return std::string();   // end of input
}

inline void AppCallback(std::string_view, std::int32_t& status) { status = 0; }
inline void FillSizes(std::string_view, std::int32_t& status) {
    std::vector<WdText> v = {std::string("SMALL"), std::string("LARGE"), std::string("L2")};
    WdAiPutTvc("SizeList", v.data(), 3);
    WdAiPutTvc("ShapeList", v.data(), 3);
    status = 0;
}

// Whether the input may run: a line-mode command can open, move aside or write files by name
// (command files, journals), so an input that could name a place outside the scratch folder
// (any "/") is not tried on this machine.
inline bool StaysInScratch(std::string_view text) { return text.find('/') == std::string_view::npos; }

// Starts line mode on the menu of every item type (once).
inline void StartSession(const char* harness) {
    Start(harness);
    static bool started = false;
    if (started) return;
    started = true;
    std::int32_t unit = 6, stars = 5, level = 2;
    MESSAG(unit, stars, level);
    static SyFixedFacts facts;
    facts.now = 1700000000;
    facts.user = "fuzzer";
    SySetFixedFacts(&facts);
    static const bool verbose = std::getenv("QUILLANE_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        WdMsgSetDisplay([](int, std::intptr_t, const std::string& text) {
            std::fputs(text.c_str(), stderr);
            return true;
        });
    else
        WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
    WdCbkRegistry(WdRoutine(&AppCallback), "TSTREC", 2);
    WdCbkRegistry(WdRoutine(&FillSizes), "SOPFIL", 2);
    const std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/linemode/tests/fuzz/every_type.men";
    std::vector<std::string> args{"quillane", "-L /MENUFILE=" + menu};
    ParseCmdLine(2, args, std::nullopt);
    try {
        WdInit(2, args);
        WdTtySetReader(&ConsoleReader);
        if (WdJnlDbsRun() != 1 || WdJnlOpen(nullptr) != 1) Finding("the session did not start", 0);
    } catch (const Stopped& s) {
        Finding("the session stopped while starting", s.code);
    } catch (const Exited& e) {
        Finding("the session ended while starting", e.code);
    }
}

// Runs the driver's main loop until the console's lines are used up; the exits the driver takes
// at the end of input or after an input-file error are expected, a stop is a finding. Then back
// to the top level with an open journal.
inline void RunToEndOfInput() {
    static int runs = 0;
    try {
        WdTtyMainLoop(WdTtyPrompt());
    } catch (const Exited&) {
        // end of input (0), or an input-file error or too many errors (1)
    } catch (const Stopped& s) {
        Finding("line mode stopped the program", s.code);
    }
    ConsoleLines().clear();
    WdTtyDriverResetForTests();
    WdTtyResetStack(WdMainItem());
    if (!WdJnlIsOpen() || ++runs % 256 == 0) WdJnlReopen((Scratch() / "session.jnl").string(), 1);
}

}  // namespace quillane::fuzz
