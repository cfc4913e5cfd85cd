// Line mode end to end inside one process: the start-up dialog, commands typed and read from a
// command input file, the journal they leave, and the replay of that journal.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "wendix/linemode/journal.h"
#include "wendix/linemode/tests/sessionfixture.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"
#include "wendix/services/help.h"

namespace quillane {
namespace {

using testing_support::calls;
using testing_support::commands_of;
using testing_support::console;
using testing_support::Exited;
using testing_support::read_file;
using testing_support::typed;

// A refusal the next callback gives instead of doing its work: the status 1 and this value
// under "XS New Try". Refused calls are not recorded.
std::optional<std::int32_t>& refusal() {
    static std::optional<std::int32_t> r;
    return r;
}

// The application callback: what it was called with, and the values it saw.
void record(std::string_view action, std::int32_t& status) {
    if (refusal()) {
        WdAiPutInt("XS New Try", *refusal());
        refusal().reset();
        status = 1;
        return;
    }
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
    return testing_support::startup_answer(prompt, testing_support::session_dir("lmdrv_session"), "first");
}

class Session : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = testing_support::session_dir("lmdrv_session");
        std::string menu = std::string(QUILLANE_SOURCE_DIR) + "/wendix/linemode/tests/data/session.men";
        testing_support::start_session(
            dir_, menu, [] { WdCbkRegistry(WdRoutine(&record), "TSTREC", 2); }, &answer);
    }
    static void TearDownTestSuite() { testing_support::end_session(dir_); }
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
    for (const char* line : lines) typed(line);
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
    typed("@ '" + journal + "'");
    EXPECT_EQ(calls(), expected);
    WdJnlReopen((dir_ / "third.jnl").string(), 1);
    EXPECT_EQ(commands_of(read_file(dir_ / "second.jnl")), commands_of(first));
}

TEST_F(Session, HelpListsDefaultsAndPrompts) {
    EXPECT_EQ(typed("RUN"), "Run? ");
    console().clear();
    typed("?");
    EXPECT_EQ(console(), "\n     CALCULATE   PING        \n\n");
    EXPECT_EQ(typed("CALC"), "Count? /3/");
    typed("..");
    EXPECT_EQ(WdTtyPrompt(), "# ");
}

TEST_F(Session, LoopRepeatsTheCommandPrefix) {
    const std::string before = commands_of(read_file(WdJnlPath()));
    for (const char* line : {"RUN LOOP", "PING", "PING", "END"}) typed(line);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Run+Pin+Acc", "Run+Pin+Acc"}));
    EXPECT_EQ(commands_of(read_file(WdJnlPath())), before + "RUN PING\nRUN PING\n");
    EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
}

// A closed loop leaves nothing of its command behind: the next command is journalled alone, and
// the journal replays the same calls. The loop is closed by END or by aborting a pass.
TEST_F(Session, ACommandAfterAClosedLoopIsJournalledAloneAndReplays) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        std::vector<std::string> calls;
        const char* commands;
    };
    const std::string ping = "Run+Pin+Acc";
    const Case cases[] = {
        {"end", {"RUN LOOP", "PING", "PING", "END", "RUN PING"}, {ping, ping, ping},
         "RUN PING\nRUN PING\nRUN PING\n"},
        {"abort", {"RUN LOOP", "PING", "..", "RUN PING"}, {ping, ping}, "RUN PING\nRUN PING\n"},
        {"abort-in-pass", {"RUN LOOP", "PING", "..", "RUN CALC 4 t"}, {ping, "Run+Cal+Acc Count=[4] Title=[t]"},
         "RUN PING\nRUN CALCULATE 4 t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string journal = (dir_ / (std::string("loop_") + c.name + ".jnl")).string();
        WdJnlReopen(journal, 1);
        calls().clear();
        for (const char* line : c.lines) typed(line);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(WdJnlPending(), 0);
        EXPECT_EQ(commands_of(read_file(journal)), c.commands);

        WdJnlReopen((dir_ / "replayed.jnl").string(), 1);
        calls().clear();
        try {
            typed("@ '" + journal + "'");
        } catch (const Exited& e) {
            ADD_FAILURE() << "the replay ended the program with code " << e.code;
            typed("..");
        }
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
        EXPECT_EQ(commands_of(read_file(dir_ / "replayed.jnl")), c.commands);
    }
}

// Whatever way a command is left (a loop closed before its first pass, an undo or a refusal that
// backs up past a loop level, an abort inside an inserted command), the journal keeps only what
// replays: the same calls again. A line "refuse N" makes the next callback refuse with
// "XS New Try" N.
TEST_F(Session, ALeftCommandLeavesAJournalThatReplays) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        std::vector<std::string> calls;
        const char* commands;
    };
    const std::string ping = "Run+Pin+Acc";
    const std::string calc4t = "Run+Cal+Acc Count=[4] Title=[t]";
    const Case cases[] = {
        {"loop-without-pass", {"RUN LOOP", "END", "RUN PING"}, {ping}, "RUN PING\n"},
        {"undo-at-loop", {"RUN LOOP", "<<<", "PING", "END", "RUN PING"}, {ping, ping},
         "RUN PING\nRUN PING\n"},
        {"undo-after-pass", {"RUN LOOP", "PING", "<<<", "PING", "..", "RUN PING"},
         {ping, ping, ping}, "RUN PING\nRUN PING\nRUN PING\n"},
        {"refuse-to-top", {"RUN LOOP", "PING", "refuse -1", "PING", "RUN PING"}, {ping, ping},
         "RUN PING\nRUN PING\n"},
        {"refuse-in-loop", {"RUN LOOP", "refuse 0", "PING", "PING", "END", "RUN PING"},
         {ping, ping}, "RUN PING\nRUN PING\n"},
        {"refuse-past-loop", {"RUN LOOP", "PING", "refuse 2", "PING", "RUN PING"}, {ping, ping},
         "RUN PING\nRUN PING\n"},
        {"abort-in-insert", {"RUN CALC", "#", "RUN", "..", "RUN PING"}, {ping}, "RUN PING\n"},
        {"abort-in-pass", {"RUN LOOP", "PING", "CALC 5", "..", "RUN PING"}, {ping, ping},
         "RUN PING\nRUN PING\n"},
        // An inserted command runs on its own line; the suspended one resumes where it stood.
        {"insert-resumes", {"RUN CALC 4", "# RUN PING", "t"}, {ping, calc4t},
         "RUN PING\nRUN CALCULATE 4 t\n"},
        {"insert-at-top", {"#", "RUN PING", "RUN PING"}, {ping, ping}, "RUN PING\nRUN PING\n"},
        {"undo-in-insert", {"RUN CALC 4", "#", "RUN", "<<<", "t"}, {calc4t},
         "RUN CALCULATE 4 t\n"},
        {"undo-at-insert", {"RUN CALC 4", "#", "<<<", "t"}, {calc4t}, "RUN CALCULATE 4 t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string journal = (dir_ / (std::string("left_") + c.name + ".jnl")).string();
        WdJnlReopen(journal, 1);
        calls().clear();
        try {
            for (const char* line : c.lines) {
                if (std::string_view(line).rfind("refuse ", 0) == 0) refusal() = std::stoi(line + 7);
                else typed(line);
            }
        } catch (const Exited& e) {
            ADD_FAILURE() << "the session ended the program with code " << e.code;
            typed("..");
        }
        EXPECT_FALSE(refusal().has_value());
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
        EXPECT_EQ(WdJnlPending(), 0);
        EXPECT_EQ(commands_of(read_file(journal)), c.commands);

        WdJnlReopen((dir_ / "replayed.jnl").string(), 1);
        calls().clear();
        try {
            typed("@ '" + journal + "'");
        } catch (const Exited& e) {
            ADD_FAILURE() << "the replay ended the program with code " << e.code;
            typed("..");
        }
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
        EXPECT_EQ(commands_of(read_file(dir_ / "replayed.jnl")), c.commands);
        typed("..");
        refusal().reset();
    }
}

// Command input files opened from command input files: each is read to its end (or its line
// count) and reading goes on with the next line of the file that named it. A file named again
// while it is read, or one that encloses it, is the recursive read the warning refuses; a file
// that cannot be opened ends the pass. File names in the lines: "@NAME" stands for the path of
// the case's file NAME.
TEST_F(Session, CommandFilesOpenedFromCommandFiles) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<const char*> typed;
        std::vector<std::string> calls;
        const char* message;   // on the console
    };
    const std::string ping = "Run+Pin+Acc";
    auto calc = [](int n, const char* t) {
        return "Run+Cal+Acc Count=[" + std::to_string(n) + "] Title=[" + t + "]";
    };
    const Case cases[] = {
        {"nested",
         {{"outer", "RUN PING\n@inner\nRUN CALC 1 o\n"},
          {"inner", "RUN CALC 2 i\n@deep\nRUN CALC 3 i\n"},
          {"deep", "RUN CALC 4 d\n"}},
         {"@outer"},
         {ping, calc(2, "i"), calc(4, "d"), calc(3, "i"), calc(1, "o")},
         "Closing input file: @deep\n"},
        {"line-count",
         {{"outer", "@inner 2\nRUN PING\n"}, {"inner", "RUN CALC 1 a\nRUN CALC 2 b\nRUN CALC 3 c\n"}},
         {"@outer"},
         {calc(1, "a"), calc(2, "b"), ping},
         "Closing input file: @inner\n"},
        {"names-itself", {{"self", "RUN PING\n@self\nRUN PING\n"}}, {"@self"}, {ping},
         "@self  is already in use as an input file\n"},
        {"names-its-parent", {{"parent", "@child\nRUN PING\n"}, {"child", "@parent\nRUN PING\n"}},
         {"@parent"}, {}, "@parent  is already in use as an input file\n"},
        {"missing", {{"outer", "RUN PING\n@nosuch\nRUN PING\n"}}, {"@outer"}, {ping},
         "Cannot open file: nosuch.jnl\n"},   // a name without extension: the journal's
        {"halt-rewind-go-on", {{"halt", "RUN PING\n@\nRUN CALC 5 h\n"}}, {"@halt", "@halt", "@"},
         {ping, ping, calc(5, "h")}, "Reading from start of file: @halt\n"},
    };
    auto paths = [this](std::string text, const Case& c) {
        for (const auto& [name, body] : c.files) {
            const std::string mark = std::string("@") + name, path = "@'" + (dir_ / name).string() + ".cmd'";
            for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos;) {
                const std::size_t end = at + mark.size();
                if (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) {
                    at = end;
                    continue;
                }
                text.replace(at, mark.size(), path);
                at += path.size();
            }
        }
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, body] : c.files)
            std::ofstream(dir_ / (std::string(name) + ".cmd")) << paths(body, c);
        WdJnlReopen((dir_ / "nested.jnl").string(), 1);
        calls().clear();
        console().clear();
        try {
            for (const char* line : c.typed) typed(paths(line, c));
        } catch (const Exited& e) {
            ADD_FAILURE() << "the session ended the program with code " << e.code;
        }
        EXPECT_EQ(calls(), c.calls);
        std::string message = c.message;
        for (const auto& [name, body] : c.files) {
            const std::string mark = std::string("@") + name;
            if (std::size_t at = message.find(mark); at != std::string::npos)
                message.replace(at, mark.size(), (dir_ / name).string() + ".cmd");
        }
        EXPECT_NE(console().find(message), std::string::npos) << console();
        EXPECT_EQ(WdTtyCurrentItem(), WdTtyBaseItem());
        while (WdTtyInputFileOpen() == 1) typed("@..");
    }
}

// A line is never cut: the tail of a long comment never runs as a command (here a shell command
// that would create a file), and a long value reaches the callback whole, also on replay.
TEST_F(Session, LongLinesAreTakenWhole) {
    const std::filesystem::path made = dir_ / "made";
    const std::string comment = "%" + std::string(998, 'a') + "!touch '" + made.string() + "'";
    const std::string title(60, 'x');   // quoted across the 1000th character of its line
    const std::string file = (dir_ / "long.cmd").string();
    std::ofstream(file) << comment << "\nRUN CALC 4" << std::string(960, ' ') << "'" << title << "'\n";
    const std::string journal = (dir_ / "long.jnl").string();
    WdJnlReopen(journal, 1);
    const std::vector<std::string> expected{"Run+Cal+Acc Count=[4] Title=[" + title + "]"};
    typed("@ '" + file + "'");
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(std::filesystem::exists(made));
    const std::string commands = commands_of(read_file(journal));
    EXPECT_EQ(commands.rfind(comment + "\n", 0), 0u) << commands.substr(0, 100);

    WdJnlReopen((dir_ / "long2.jnl").string(), 1);
    calls().clear();
    typed("@ '" + journal + "'");
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(std::filesystem::exists(made));
}

// "??" shows the help file's topics of an item by its HelpKey, also when it has no help callback.
TEST_F(Session, HelpTopicsShowWithoutAHelpCallback) {
    const std::filesystem::path help = dir_ / "session.hlp";
    std::ofstream(help) << "..KEY.. PINGHELP\nPing sends a ping.\n..KEY.. OTHER\nNot this one.\n";
    ASSERT_EQ(WdHelpSetFile(help.string()), 1);
    typed("RUN");
    console().clear();
    typed("PING??");
    EXPECT_NE(console().find("     Ping sends a ping.\n"), std::string::npos) << console();
    EXPECT_EQ(console().find("Not this one."), std::string::npos) << console();
    typed("..");
}

TEST_F(Session, AWrongWordInACommandFileEndsTheProgramWithAnError) {
    const std::string file = (dir_ / "bad.cmd").string();
    std::ofstream(file) << "RUN PING\nRUN NOSUCH\nRUN PING\n";
    int code = -1;
    try {
        typed("@ '" + file + "'");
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
