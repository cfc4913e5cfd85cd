// A line-mode session inside one test program: the console and the calls the application
// callbacks record, a journal directory of its own, start-up with fixed facts and a menu file,
// and the journal's command lines read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/messag/messag.h"
#include "wendix/items/jnldbs.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/protocol.h"
#include "wendix/model/startup.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace quillane::testing_support {

// What the exit handler throws in place of ending the program.
struct Exited {
    int code;
};

// What the application callbacks were called with, one entry a call.
inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
// Everything the session displayed.
inline std::string& console() {
    static std::string c;
    return c;
}

// The session's journal directory: the prefix and the process id, under the temporary directory.
inline std::filesystem::path session_dir(const std::string& prefix) {
    return std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()));
}

// The start-up dialog's answers: the journal goes to dir as journal_name, new; no device; an
// empty answer (end of input) to anything else.
inline WdText startup_answer(const std::string& prompt, const std::filesystem::path& dir,
                             const std::string& journal_name) {
    if (prompt.rfind("Journal File Prefix", 0) == 0) return dir.string() + "/";
    if (prompt.rfind("Journal File Name", 0) == 0) return journal_name;
    if (prompt.rfind("Journal File Status", 0) == 0) return std::string("New");
    if (prompt.rfind("Device", 0) == 0) return std::string("Unknown");
    return std::string();
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command lines of a journal (its "%%" lines left out).
inline std::string commands_of(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

// A typed line as the main loop takes it: the line, then the end of the command before the next
// prompt (the journal writes a command's lines then). The prompt that follows.
inline std::string typed(const std::string& line) {
    std::string prompt = WdTtyExecLine(line);
    WdCommandDone(true);
    return prompt;
}

// Starts line mode on the menu file with an empty journal directory: messages at level 2, a fixed
// date and user, exits thrown as Exited, the display into console(); register_app registers the
// application's callbacks and types before the start; the start-up dialog answered by reader.
inline void start_session(const std::filesystem::path& dir, const std::string& menu,
                          void (*register_app)(), WdTtyReader reader) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::int32_t unit = 6, stars = 5, level = 2;
    MESSAG(unit, stars, level);
    SyFixedFacts facts;
    facts.now = 1700000000;
    facts.user = "tester";
    SySetFixedFacts(&facts);
    SySetExitHandler([](std::int32_t code) { throw Exited{code}; });
    WdMsgSetDisplay([](int, std::intptr_t, const std::string& text) {
        console() += text;
        return true;
    });
    register_app();
    std::vector<std::string> args{"quillane", "-L /MENUFILE=" + menu};
    ParseCmdLine(2, args, std::nullopt);
    WdInit(2, args);
    WdTtySetReader(reader);
    ASSERT_EQ(WdJnlDbsRun(), 1);
    ASSERT_EQ(WdJnlOpen(nullptr), 1);
}

inline void end_session(const std::filesystem::path& dir) {
    WdJnlResetForTests();
    SySetExitHandler(nullptr);
    SySetFixedFacts(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace quillane::testing_support
