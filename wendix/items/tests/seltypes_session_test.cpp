// The selection item types driven by line mode end to end: a menu description with a
// multiple-selection list box and a matrix, commands typed, the values the application receives
// and the journal lines the commands leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "support/messag/messag.h"
#include "wendix/items/jnldbs.h"
#include "wendix/items/seltypes.h"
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

std::string joined(const std::string& key, int type) {
    std::int32_t n = 0;
    int st = 0;
    auto v = WdAiGetVecAsText(key, type, n, st);
    if (st != 0 || !v) return "-";
    std::string s;
    for (const WdText& t : *v) s += (s.empty() ? "" : " ") + t.value_or("");
    return s;
}

void record(std::string_view, std::int32_t& status) {
    calls().push_back("Curves=[" + joined("Curves", WD_FT_NAME) + "] Headings=[" +
                      joined("Headings", WD_FT_INTEGER) + "]");
    status = 0;
}

void fill(std::string_view, std::int32_t& status) {
    std::vector<WdText> v = {std::string("A1"), std::string("A2"), std::string("B1")};
    WdAiPutTvc("CurveList", v.data(), 3);
    status = 0;
}

WdText answer(const std::string& prompt) {
    static const std::string dir = (std::filesystem::temp_directory_path() /
                                    ("seltypes_session_" + std::to_string(::getpid()))).string();
    if (prompt.rfind("Journal File Prefix", 0) == 0) return dir + "/";
    if (prompt.rfind("Journal File Name", 0) == 0) return std::string("sel");
    if (prompt.rfind("Journal File Status", 0) == 0) return std::string("New");
    if (prompt.rfind("Device", 0) == 0) return std::string("Unknown");
    return std::string();
}

std::string commands_of(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

class SelSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("seltypes_session_" + std::to_string(::getpid()));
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
        WdCbkRegistry(WdRoutine(&record), "SELREC", 2);
        WdCbkRegistry(WdRoutine(&fill), "SELFIL", 2);
        WdSelTypesRegister();
        std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/items/tests/data/selsession.men";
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
std::filesystem::path SelSession::dir_;

TEST_F(SelSession, SelectionsAndRowsReachTheApplicationAndTheJournal) {
    for (const char* line : {"RUN PICK ( B* A1 ) ( ONLY 10 20 )", "RUN PICK ( EXCL A* ) ( OVER 20 25 )"})
        WdTtyExecLine(line);
    const std::vector<std::string> expected{"Curves=[A1 B1] Headings=[10 20]",
                                            "Curves=[B1] Headings=[10 25]"};
    EXPECT_EQ(calls(), expected);
    // The default action is written out, and abbreviations in full.
    const std::string journal = WdJnlPath();
    EXPECT_EQ(commands_of(journal),
              "RUN PICK ( INCLUDE B* A1 ) ( ONLY 10 20 )\n"
              "RUN PICK ( EXCLUDE A* ) ( OVERWRITE 20 25 )\n");
    // Read back, the journal gives the application the same values.
    WdJnlReopen((dir_ / "again.jnl").string(), 1);
    calls().clear();
    WdTtyExecLine("@ '" + journal + "'");
    EXPECT_EQ(calls(), expected);
}

}  // namespace
}  // namespace quillane
