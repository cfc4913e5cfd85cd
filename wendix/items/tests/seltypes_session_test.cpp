// The selection item types driven by line mode end to end: a menu description with a
// multiple-selection list box and a matrix, commands typed, the values the application receives
// and the journal lines the commands leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "wendix/items/seltypes.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/tests/sessionfixture.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

using testing_support::calls;
using testing_support::commands_of;
using testing_support::console;
using testing_support::read_file;
using testing_support::typed;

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
    return testing_support::startup_answer(prompt, testing_support::session_dir("seltypes_session"), "sel");
}

class SelSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = testing_support::session_dir("seltypes_session");
        std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/items/tests/data/selsession.men";
        testing_support::start_session(dir_, menu, [] {
            WdCbkRegistry(WdRoutine(&record), "SELREC", 2);
            WdCbkRegistry(WdRoutine(&fill), "SELFIL", 2);
            WdSelTypesRegister();
        }, &answer);
    }
    static void TearDownTestSuite() { testing_support::end_session(dir_); }
    void SetUp() override {
        calls().clear();
        console().clear();
    }
    static std::filesystem::path dir_;
};
std::filesystem::path SelSession::dir_;

TEST_F(SelSession, SelectionsAndRowsReachTheApplicationAndTheJournal) {
    for (const char* line : {"RUN PICK ( B* A1 ) ( ONLY 10 20 )", "RUN PICK ( EXCL A* ) ( OVER 20 25 )"})
        typed(line);
    const std::vector<std::string> expected{"Curves=[A1 B1] Headings=[10 20]",
                                            "Curves=[B1] Headings=[10 25]"};
    EXPECT_EQ(calls(), expected);
    // The default action is written out, and abbreviations in full.
    const std::string journal = WdJnlPath();
    EXPECT_EQ(commands_of(read_file(journal)),
              "RUN PICK ( INCLUDE B* A1 ) ( ONLY 10 20 )\n"
              "RUN PICK ( EXCLUDE A* ) ( OVERWRITE 20 25 )\n");
    // Read back, the journal gives the application the same values.
    WdJnlReopen((dir_ / "again.jnl").string(), 1);
    calls().clear();
    typed("@ '" + journal + "'");
    EXPECT_EQ(calls(), expected);
}

}  // namespace
}  // namespace quillane
