// A Selection driven by line mode: operation words and objects typed as commands reach the
// operation buttons' callback with their action codes and values, parentheses keep the Selection
// taking operations until they close, and the journal of those commands replays the same calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The operation buttons' callback: the action code and the objects it was given.
void record(std::string_view action, std::int32_t& status) {
    int st = 0;
    std::string names = WdAiGetValAsText("Names", WD_FT_NAME, st).value_or("");
    std::int32_t n = 0;
    if (auto v = WdAiGetVecAsText("Group", WD_FT_NAME, n, st); st == 0 && v) {
        names.clear();
        for (const WdText& t : *v) names += (names.empty() ? "" : " ") + t.value_or("");
    }
    calls().push_back(std::string(action) + " [" + names + "]");
    status = 0;
}

void fill(std::string_view, std::int32_t& status) {
    std::vector<WdText> v = {std::string("A1"), std::string("A2"), std::string("B1")};
    WdAiPutTvc("NameList", v.data(), 3);
    status = 0;
}

std::string dir_name() {
    return (std::filesystem::temp_directory_path() / ("lmdrv_selection_" + std::to_string(::getpid())))
        .string();
}

WdText answer(const std::string& prompt) {
    if (prompt.rfind("Journal File Prefix", 0) == 0) return dir_name() + "/";
    if (prompt.rfind("Journal File Name", 0) == 0) return std::string("sel");
    if (prompt.rfind("Journal File Status", 0) == 0) return std::string("New");
    if (prompt.rfind("Device", 0) == 0) return std::string("Unknown");
    return std::string();
}

// The command lines of a journal file (its "%%" lines left out).
std::string commands_of(const std::string& path) {
    std::ifstream in(path);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

class SelectionSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::filesystem::remove_all(dir_name());
        std::filesystem::create_directories(dir_name());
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
        WdCbkRegistry(WdRoutine(&record), "SOPREC", 2);
        WdCbkRegistry(WdRoutine(&fill), "SOPFIL", 2);
        std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/linemode/tests/data/selection.men";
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
        std::filesystem::remove_all(dir_name());
    }
    void SetUp() override {
        calls().clear();
        console().clear();
    }
};

TEST_F(SelectionSession, OperationsReachTheCallbackAndTheJournalReplaysThem) {
    struct Case {
        const char* line;
        std::vector<std::string> calls;   // made by the line
        const char* journal;              // the command it leaves in the journal
    };
    const Case cases[] = {
        {"EDIT SETS INCL A1", {"Edt+Set+Include+Acc [A1]"}, "EDIT SETS INCLUDE A1\n"},
        {"EDIT SETS B1", {"Edt+Set+Include+Acc [B1]"}, "EDIT SETS B1\n"},
        {"EDIT SETS CL", {"Edt+Set+Clear+Acc [B1]"}, "EDIT SETS CLEAR\n"},
        {"EDIT SETS ( EXCL A2 INCLUDE B1 )",
         {"Edt+Set+Exclude+Acc [A2]", "Edt+Set+Include+Acc [B1]"},
         "EDIT SETS ( EXCLUDE A2 INCLUDE B1 )\n"},
        // Objects after a performed operation inside parentheses go to Include.
        {"EDIT SETS ( CLEAR A2 )", {"Edt+Set+Clear+Acc [B1]", "Edt+Set+Include+Acc [A2]"},
         "EDIT SETS ( CLEAR A2 )\n"},
        // The object item takes several words; the operation waits until it is complete.
        {"EDIT GROUPS EXCL INCL A*", {"Edt+Grp+Exclude+Acc [A1 A2]"},
         "EDIT GROUPS EXCLUDE INCLUDE A*\n"},
    };
    std::vector<std::string> all;
    std::string journal;
    for (const Case& c : cases) {
        calls().clear();
        WdTtyExecLine(c.line);
        EXPECT_EQ(calls(), c.calls) << c.line;
        EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem()) << c.line;
        all.insert(all.end(), c.calls.begin(), c.calls.end());
        journal += c.journal;
    }
    const std::string path = WdJnlPath();
    EXPECT_EQ(commands_of(path), journal);

    WdJnlReopen(dir_name() + "/again.jnl", 1);
    calls().clear();
    WdTtyExecLine("@ '" + path + "'");
    EXPECT_EQ(calls(), all);
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
}

TEST_F(SelectionSession, TheSelectionKeepsTheInputWhileItsParenthesesAreOpen) {
    WdTtyExecLine("EDIT SETS ( INCLUDE A1");
    EXPECT_EQ(calls(), std::vector<std::string>{"Edt+Set+Include+Acc [A1]"});
    EXPECT_EQ(WdTtyPrompt(), "Members? /)/");
    // "<<<" takes back the operation word typed last, then closes the parentheses.
    WdTtyExecLine("EXCLUDE <<<");
    EXPECT_EQ(WdTtyPrompt(), "Members? /)/");
    WdTtyExecLine("<<<");
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
    EXPECT_EQ(calls(), std::vector<std::string>{"Edt+Set+Include+Acc [A1]"});
}

TEST_F(SelectionSession, LoopIsRefusedInsideTheSelection) {
    WdTtyExecLine("EDIT SETS LOOP");
    EXPECT_NE(console().find("LOOP cannot be used inside a selection.\n"), std::string::npos);
    WdTtyExecLine("..");
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
}

}  // namespace
}  // namespace quillane
