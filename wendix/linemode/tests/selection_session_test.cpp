// A Selection driven by line mode: operation words and objects typed as commands reach the
// operation buttons' callback with their action codes and values, parentheses keep the Selection
// taking operations until they close, and the journal of those commands replays the same calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The operation buttons' callback: the action code and the objects it was given; for the field
// after a Selection, the action code and the field's value.
void record(std::string_view action, std::int32_t& status) {
    int st = 0;
    if (action.find("+Not+") != std::string_view::npos) {
        calls().push_back(std::string(action) + " note=[" +
                          WdAiGetValAsText("Note", WD_FT_TEXT, st).value_or("") + "]");
        status = 0;
        return;
    }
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

std::filesystem::path dir_name() { return testing_support::session_dir("lmdrv_selection"); }

WdText answer(const std::string& prompt) {
    return testing_support::startup_answer(prompt, dir_name(), "sel");
}

class SelectionSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/linemode/tests/data/selection.men";
        testing_support::start_session(
            dir_name(), menu,
            [] {
                WdCbkRegistry(WdRoutine(&record), "SOPREC", 2);
                WdCbkRegistry(WdRoutine(&fill), "SOPFIL", 2);
            },
            &answer);
    }
    static void TearDownTestSuite() { testing_support::end_session(dir_name()); }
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
        typed(c.line);
        EXPECT_EQ(calls(), c.calls) << c.line;
        EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem()) << c.line;
        all.insert(all.end(), c.calls.begin(), c.calls.end());
        journal += c.journal;
    }
    const std::string path = WdJnlPath();
    EXPECT_EQ(commands_of(read_file(path)), journal);

    WdJnlReopen((dir_name() / "again.jnl").string(), 1);
    calls().clear();
    typed("@ '" + path + "'");
    EXPECT_EQ(calls(), all);
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
}

// With a field after the Selection, the operation goes to the journal as soon as it is performed
// and the field's value follows on a continuation line when the command completes: every word
// once, so that replaying the journal makes every call once and writes the same journal again.
TEST_F(SelectionSession, AnItemAfterTheSelectionIsJournalledOnceAndReplaysOnce) {
    struct Case {
        std::vector<const char*> lines;
        std::vector<std::string> calls;   // made by the lines
        const char* journal;              // what they leave in the journal
    };
    const Case cases[] = {
        // The object list takes an action word first, so the operation waits for its objects.
        {{"EDIT TAGS EXCL INCL A* first"},
         {"Edt+Tag+Exclude+Acc [A1 A2]", "Edt+Tag+Not+Acc note=[first]"},
         "EDIT TAGS EXCLUDE INCLUDE A*\n    first\n"},
        {{"EDIT TAGS EXCL INCL B1", "second"},
         {"Edt+Tag+Exclude+Acc [A1 A2 B1]", "Edt+Tag+Not+Acc note=[second]"},
         "EDIT TAGS EXCLUDE INCLUDE B1\n    second\n"},
        // Inside parentheses nothing is written before the command completes.
        {{"EDIT TAGS ( EXCL INCL A2 ONLY B1 ) third"},
         {"Edt+Tag+Exclude+Acc [A1 A2 B1]", "Edt+Tag+Only+Acc [A1 A2 B1]", "Edt+Tag+Not+Acc note=[third]"},
         "EDIT TAGS ( EXCLUDE INCLUDE A2 ONLY INCLUDE B1 ) third\n"},
    };
    const std::string path = (dir_name() / "tags.jnl").string();
    WdJnlReopen(path, 1);
    std::vector<std::string> all;
    std::string journal;
    for (const Case& c : cases) {
        calls().clear();
        for (const char* line : c.lines) typed(line);
        EXPECT_EQ(calls(), c.calls) << c.lines.front();
        EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem()) << c.lines.front();
        all.insert(all.end(), c.calls.begin(), c.calls.end());
        journal += c.journal;
        EXPECT_EQ(commands_of(read_file(path)), journal) << c.lines.front();
    }

    // The list's selection differs on replay (it starts from where the session left it): the
    // calls are compared by their action codes and notes.
    auto actions = [](std::vector<std::string> v) {
        for (std::string& e : v)
            if (std::size_t at = e.find(" ["); at != std::string::npos) e.erase(at);
        return v;
    };
    const std::string again = (dir_name() / "tags_again.jnl").string();
    WdJnlReopen(again, 1);
    calls().clear();
    typed("@ '" + path + "'");
    EXPECT_EQ(actions(calls()), actions(all));
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
    EXPECT_EQ(commands_of(read_file(again)), journal);
}

TEST_F(SelectionSession, TheSelectionKeepsTheInputWhileItsParenthesesAreOpen) {
    typed("EDIT SETS ( INCLUDE A1");
    EXPECT_EQ(calls(), std::vector<std::string>{"Edt+Set+Include+Acc [A1]"});
    EXPECT_EQ(WdTtyPrompt(), "Members? /)/");
    // "<<<" takes back the operation word typed last, then closes the parentheses.
    typed("EXCLUDE <<<");
    EXPECT_EQ(WdTtyPrompt(), "Members? /)/");
    typed("<<<");
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
    EXPECT_EQ(calls(), std::vector<std::string>{"Edt+Set+Include+Acc [A1]"});
}

TEST_F(SelectionSession, LoopIsRefusedInsideTheSelection) {
    typed("EDIT SETS LOOP");
    EXPECT_NE(console().find("LOOP cannot be used inside a selection.\n"), std::string::npos);
    typed("..");
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
}

}  // namespace
}  // namespace quillane
