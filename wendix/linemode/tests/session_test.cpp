// Line mode end to end inside one process: the start-up dialog, commands typed and read from a
// command input file, the journal they leave, and the replay of that journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

namespace quillane {
namespace {

struct Exited {
    int code;
};

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
std::string& console() {
    static std::string c;
    return c;
}

// The application callback: what it was called with, and the values it saw.
void record(std::string_view action, std::int32_t& status) {
    std::string entry(action);
    const std::pair<const char*, int> keys[] = {{"Count", WD_FT_INTEGER}, {"Title", WD_FT_TEXT}};
    for (const auto& [key, type] : keys) {
        int st = 0;
        WdText v = WdAiGetValAsText(key, type, st);
        if (v) entry += std::string(" ") + key + "=[" + *v + "]";
    }
    calls().push_back(entry);
    status = 0;
}

// The console of the start-up dialog: answers by the prompt.
WdText answer(const std::string& prompt) {
    console() += prompt + "\n";
    static const std::string dir = (std::filesystem::temp_directory_path() /
                                    ("lmdrv_session_" + std::to_string(::getpid()))).string();
    if (prompt.rfind("Journal File Prefix", 0) == 0) return dir + "/";
    if (prompt.rfind("Journal File Name", 0) == 0) return std::string("first");
    if (prompt.rfind("Journal File Status", 0) == 0) return std::string("New");
    if (prompt.rfind("Device", 0) == 0) return std::string("Unknown");
    return std::string();   // end of input
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command lines of a journal (its "%%" lines left out).
std::string commands_of(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

class Session : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("lmdrv_session_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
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
        WdCbkRegistry(WdRoutine(&record), "TSTREC", 2);
        std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/linemode/tests/data/session.men";
        std::vector<std::string> args{"quillane", "-L /MENUFILE=" + menu};
        ParseCmdLine(2, args, std::nullopt);
        WdInit(2, args);
        WdTtySetReader(&answer);
        ASSERT_EQ(WdJnlDbsRun(), 1);
        ASSERT_EQ(WdJnlOpen(nullptr), 1);
    }
    static void TearDownTestSuite() {
        WdJnlResetForTests();
        SySetExitHandler(nullptr);
        SySetFixedFacts(nullptr);
        std::filesystem::remove_all(dir_);
    }
    void SetUp() override {
        calls().clear();
        console().clear();
    }
    static std::filesystem::path dir_;
};
std::filesystem::path Session::dir_;

TEST_F(Session, CommandsReachTheirCallbacksAndTheJournalReplaysThem) {
    const std::string journal = (dir_ / "first.jnl").string();
    ASSERT_EQ(WdJnlPath(), journal);
    const char* lines[] = {
        "% typed at the top level",
        "run ping",
        "RUN CALC 5 'a b $x$ !echo no'",
        "RUN CALC : 'it''s' ",   // the default of Count, a quote inside the value
        "r pi",
    };
    for (const char* line : lines) WdTtyExecLine(line);
    const std::vector<std::string> expected{
        "Run+Pin+Acc",
        "Run+Cal+Acc Count=[5] Title=[a b $x$ !echo no]",
        "Run+Cal+Acc Count=[3] Title=[it's]",
        "Run+Pin+Acc",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());

    // The journal so far, read back through "@" into a second journal: the same calls with the
    // same values, and the same commands written again.
    WdJnlReopen((dir_ / "second.jnl").string(), 1);
    const std::string first = read_file(journal);
    EXPECT_EQ(commands_of(first),
              "% typed at the top level\n"
              "RUN PING\n"
              "RUN CALCULATE 5 'a b $x$ !echo no'\n"
              "RUN CALCULATE 3 'it''s'\n"
              "RUN PING\n");
    calls().clear();
    WdTtyExecLine("@ '" + journal + "'");
    EXPECT_EQ(calls(), expected);
    WdJnlReopen((dir_ / "third.jnl").string(), 1);
    EXPECT_EQ(commands_of(read_file(dir_ / "second.jnl")), commands_of(first));
}

TEST_F(Session, HelpListsDefaultsAndPrompts) {
    EXPECT_EQ(WdTtyExecLine("RUN"), "Run? ");
    console().clear();
    WdTtyExecLine("?");
    EXPECT_EQ(console(), "\n     CALCULATE   PING        \n\n");
    EXPECT_EQ(WdTtyExecLine("CALC"), "Count? /3/");
    WdTtyExecLine("..");
    EXPECT_EQ(WdTtyPrompt(), "# ");
}

TEST_F(Session, LoopRepeatsTheCommandPrefix) {
    const std::string before = commands_of(read_file(WdJnlPath()));
    for (const char* line : {"RUN LOOP", "PING", "PING", "END"}) WdTtyExecLine(line);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Run+Pin+Acc", "Run+Pin+Acc"}));
    EXPECT_EQ(commands_of(read_file(WdJnlPath())), before + "RUN PING\nRUN PING\n");
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
}

TEST_F(Session, AWrongWordInACommandFileEndsTheProgramWithAnError) {
    const std::string file = (dir_ / "bad.cmd").string();
    std::ofstream(file) << "RUN PING\nRUN NOSUCH\nRUN PING\n";
    int code = -1;
    try {
        WdTtyExecLine("@ '" + file + "'");
    } catch (const Exited& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Run+Pin+Acc"}));
    EXPECT_NE(console().find("Input: NOSUCH does not match alternative list\n"), std::string::npos);
    EXPECT_NE(console().find("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"), std::string::npos);
}

}  // namespace
}  // namespace quillane
