// The program with the window front end, headless, driven by a window script: the command file
// of the command line, a forced exit, the line that says no display can be opened, and the
// command panel driven as a user would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "witest.h"

namespace {

namespace fs = std::filesystem;
using quillane::witest::read_file;

const fs::path kMenu = fs::path(QUILLANE_SOURCE_DIR) / "wendix/linemode/tests/data/session.men";

// The journal's command lines (without the "%%" lines).
std::string commands_of(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

class WindowProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("wimain_program_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the folder; SCRIPT (when not null) names the window script, which
    // runs the window front end headless. Standard output and error are kept apart.
    int run(const std::string& args, const char* script, const fs::path& menu = kMenu) {
        return run_in(dir_, args, script, menu.empty() ? std::string() : "/MENUFILE='" + menu.string() + "' ");
    }
    // The same in FOLDER with MENU_ARG before ARGS (empty: the built-in menu description).
    static int run_in(const fs::path& folder, const std::string& args, const char* script,
                      const std::string& menu_arg) {
        std::string env = "TZ=UTC QUILLANE_TEST_NOW=1700000000";
        if (script) {
            std::ofstream(folder / "script.txt") << script;
            env += " QUILLANE_TEST_WINDOWS=script.txt";
        }
        std::string command = "cd '" + folder.string() + "' && env -u QUILLANE_TEST_WINDOWS " + env + " '" +
                              QUILLANE_EXE + "' " + menu_arg + args + " </dev/null >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the window SCRIPT on the built-in menu in the test's folder, which must end well and
    // quietly; answers the journal's commands, each on one line with single blanks.
    std::string session_commands(const std::string& script) {
        EXPECT_EQ(run_in(dir_, "", script.c_str(), ""), 0) << read_file(dir_ / "err.txt");
        EXPECT_EQ(read_file(dir_ / "err.txt"), "");
        std::string journal = commands_of(read_file(dir_ / "QUILLANE.JNL"));
        for (std::size_t at; (at = journal.find("\n    ")) != std::string::npos;) journal.replace(at, 5, " ");
        for (std::size_t at; (at = journal.find("  ")) != std::string::npos;) journal.replace(at, 2, " ");
        return journal;
    }
    fs::path dir_;
};

// Return presses OK of the start-up dialog; then the main window is closed.
constexpr const char* kOk = "key return\n";
constexpr const char* kCloseMain = "key return\nclose \"QUILLANE  7.3-03\"\n";

TEST_F(WindowProgram, CommandFileWithBlankAndBangRunsTheFileAndNoCommand) {
    // unquoted, "@ dir x/run!touch hacked.cmd" would open "dir" and run "touch hacked.cmd"
    fs::create_directories(dir_ / "dir x");
    std::ofstream(dir_ / "dir x" / "run!touch hacked.cmd") << "RUN CALC 5 'x y'\n";
    EXPECT_EQ(run("'/COMMAND-FILE=dir x/run!touch hacked.cmd'", kCloseMain), 0);
    EXPECT_FALSE(fs::exists(dir_ / "hacked.cmd"));
    EXPECT_FALSE(fs::exists(dir_ / "dir"));
    const std::string journal = read_file(dir_ / "QUILLANE.jnl");
    EXPECT_EQ(commands_of(journal), "RUN CALCULATE 5 'x y'\n");
    EXPECT_NE(journal.find("%% Closed"), std::string::npos);
    EXPECT_EQ(read_file(dir_ / "err.txt"), "");
}

TEST_F(WindowProgram, MissingCommandFileLeavesTheSessionGoingOn) {
    // line mode's message goes to the output pane; the session goes on until the window closes
    EXPECT_EQ(run("/COMMAND-FILE=nothing.cmd", kCloseMain), 0);
    const std::string journal = read_file(dir_ / "QUILLANE.jnl");
    EXPECT_EQ(commands_of(journal), "");
    EXPECT_NE(journal.find("%% Closed"), std::string::npos);
}

TEST_F(WindowProgram, ForcedExitEndsWithCodeZero) {
    EXPECT_EQ(run("/FORCED-EXIT=on", kOk), 0);
    EXPECT_NE(read_file(dir_ / "QUILLANE.jnl").find("%% Closed"), std::string::npos);
    EXPECT_EQ(read_file(dir_ / "err.txt"), "");
}

TEST_F(WindowProgram, MenuLoadErrorIsAWindowBox) {
    // the box of the window layer answers the script's key, not the console
    std::ofstream(dir_ / "bad.men") << "QUILLANE:\nMenuBar\n{ PullDownMenu \"Run\"\n";
    EXPECT_EQ(run("", "key return\n", dir_ / "bad.men"), 1);
    const std::string err = read_file(dir_ / "err.txt");
    EXPECT_EQ(err.find("Error near line"), std::string::npos) << err;
    EXPECT_EQ(err.find("window layer"), std::string::npos) << err;
}

TEST_F(WindowProgram, ScriptUsedUpWithoutCloseIsAStartUpError) {
    EXPECT_EQ(run("", kOk), 1);
    const std::string err = read_file(dir_ / "err.txt");
    EXPECT_NE(err.find("main loop: queue empty and script used up"), std::string::npos) << err;
    EXPECT_NE(err.find("STARTUP ERROR: The event handler did not get control."), std::string::npos) << err;
}

TEST_F(WindowProgram, WithoutDisplayOneLineThenLineMode) {
    // "-L" and INTERFACE=LINE choose line mode, also where a window script is named
    const struct {
        const char* args;
        const char* script;
        bool says_no_display;
    } cases[] = {
        {"", nullptr, true},
        {"-L", nullptr, false},
        {"-L", kCloseMain, false},
        {"/INTERFACE=LINE", kCloseMain, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args, c.script), 0) << c.args;
        const std::string err = read_file(dir_ / "err.txt");
        EXPECT_EQ(err.find("No display can be opened: running in line mode.\n") == 0, c.says_no_display)
            << c.args << ": " << err;
        // line mode: the start-up dialog's prompt on the console
        EXPECT_NE(read_file(dir_ / "out.txt").find("Journal File Prefix?"), std::string::npos) << c.args;
    }
}

// The command panel as a user drives it: the toggle shows it, the input field takes lines.
constexpr const char* kPanel = "key return\nclick \"QUILLANE  7.3-03\"/#979\nfocus \"QUILLANE  7.3-03\"/#992\n";
constexpr const char* kClose = "close \"QUILLANE  7.3-03\"\n";

const std::string kMain = "\"QUILLANE  7.3-03\"";

// One command typed on the command panel, shown for it by its toggle and hidden again.
std::string OnPanel(const std::string& command) {
    return "click " + kMain + "/#979\nfocus " + kMain + "/#992\ntype " + command + "\\n\nclick " + kMain + "/#979\n";
}

// The entry of a pull-down of the main window's menu bar chosen.
std::string Menu(const std::string& pulldown, const std::string& entry) {
    return "menu " + kMain + " \"" + pulldown + "\" \"" + entry + "\"\n";
}
// New in the start-up dialog, then OK; File > Exit.
const std::string kNew = "click */\"New\"\nkey return\n";
const std::string kExit = Menu("File", "Exit");

TEST_F(WindowProgram, PanelRunsCommandsAsLineModeDoes) {
    const struct {
        std::string lines;     // what the user does once the panel is shown
        const char* journal;   // the commands line mode writes for the same input
    } cases[] = {
        // a line runs only with its Return; the choice list's first entry of "Run" is
        // CALCULATE, which the ".." button abandons: only the complete command is journalled
        {"type RUN\n"
         "type  CALC 5 'x y'\\n\n"
         "type RUN\\n\n"
         "select \"QUILLANE  7.3-03\"/\"Wendix ListBox\" 0\n"
         "click \"QUILLANE  7.3-03\"/#983\n",
         "RUN CALCULATE 5 'x y'\n"},
        // a line of 5000 characters, a line of blanks and a wrong word leave the panel working
        {"type " + std::string(5000, 'x') + "\\n\ntype    \\n\ntype NOSUCH\\n\ntype RUN CALC 4 'z'\\n\n",
         "RUN CALCULATE 4 'z'\n"},
        // hiding the panel halfway aborts the command: the next line starts a new one
        {"type RUN CALC 5\\n\n"
         "click \"QUILLANE  7.3-03\"/#979\n"
         "click \"QUILLANE  7.3-03\"/#979\n"
         "focus \"QUILLANE  7.3-03\"/#992\n"
         "type RUN CALC 6 'q'\\n\n",
         "RUN CALCULATE 6 'q'\n"},
    };
    for (const auto& c : cases) {
        const std::string script = kPanel + c.lines + kClose;
        fs::remove(dir_ / "QUILLANE.jnl");   // each run its own journal
        EXPECT_EQ(run("", script.c_str()), 0) << c.journal;
        EXPECT_EQ(commands_of(read_file(dir_ / "QUILLANE.jnl")), c.journal);
        EXPECT_EQ(read_file(dir_ / "err.txt"), "") << c.journal;
    }
}

TEST_F(WindowProgram, OpenButtonReadsAPathWithBlankAndBangAsOneFile) {
    // unquoted, "@dir x/run!touch hacked.jnl" would open "dir" and run "touch hacked.jnl"
    fs::create_directories(dir_ / "dir x");
    std::ofstream(dir_ / "dir x" / "run!touch hacked.jnl") << "RUN CALC 7 'a'\n";
    const std::string script = std::string("key return\nanswer-text dir x/run!touch hacked.jnl\n") +
                               "click \"QUILLANE  7.3-03\"/#981\n" + kClose;
    EXPECT_EQ(run("", script.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "hacked.jnl"));
    EXPECT_FALSE(fs::exists(dir_ / "dir"));
    EXPECT_EQ(commands_of(read_file(dir_ / "QUILLANE.jnl")), "RUN CALCULATE 7 'a'\n");
    EXPECT_EQ(read_file(dir_ / "err.txt"), "");
}

TEST_F(WindowProgram, CloseButtonEndsAHaltedFileAndGoesAway) {
    // the file halts after its first command; 982 closes it, and a second click finds it hidden
    fs::create_directories(dir_ / "dir x");
    std::ofstream(dir_ / "dir x" / "halt!here.jnl") << "RUN CALC 7 'a'\n@\nRUN CALC 8 'b'\n";
    const std::string script = std::string("key return\nanswer-text dir x/halt!here.jnl\n") +
                               "click \"QUILLANE  7.3-03\"/#981\n" + "click \"QUILLANE  7.3-03\"/#982\n" +
                               "click \"QUILLANE  7.3-03\"/#982\n" + kClose;
    EXPECT_EQ(run("", script.c_str()), 0);
    EXPECT_EQ(commands_of(read_file(dir_ / "QUILLANE.jnl")), "RUN CALCULATE 7 'a'\n");
    const std::string err = read_file(dir_ / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("script.txt:5: InjectClick: window"), std::string::npos) << err;
    EXPECT_NE(err.find("is hidden"), std::string::npos) << err;
}

TEST_F(WindowProgram, MoreThanThousandWrongCommandsEndTheProgramWithOne) {
    // 1000 wrong lines in a row are borne; the 1001st ends the run before the window is closed
    for (int count : {1000, 1001}) {
        std::string script = kPanel;
        for (int i = 0; i < count; ++i) script += "type NOSUCH\\n\n";
        script += kClose;
        EXPECT_EQ(run("", script.c_str()), count > 1000 ? 1 : 0) << count;
        EXPECT_NE(read_file(dir_ / "QUILLANE.jnl").find("%% Closed"), std::string::npos) << count;
    }
}

// OK with the defaults (an old model file that is not there): the failure is a box over the
// start-up dialog, which stays to be corrected (New) or cancelled.
TEST_F(WindowProgram, FailedStartIsABoxAndTheStartUpDialogStays) {
    const struct {
        std::string then;   // after the box's OK
        bool model;         // a model file was made
    } cases[] = {
        {kNew + kExit, true},
        {"close *\n", false},   // the close button: Cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string script = std::string("key return\nclick */\"OK\"\n") + c.then;
        EXPECT_EQ(run_in(dir_, "", script.c_str(), ""), 0) << read_file(dir_ / "err.txt");
        EXPECT_EQ(read_file(dir_ / "err.txt"), "");
        EXPECT_EQ(fs::exists(dir_ / "QUILLANE.MOD"), c.model);
        EXPECT_EQ(read_file(dir_ / "QUILLANE.JNL").find("%% Closed") != std::string::npos, c.model);
    }
}

// After a failed start (Old in an empty folder) nothing of it is left: New then reads the
// cylinder with File > Read, and the model file is the one a first New makes from the journal.
TEST_F(WindowProgram, NewAfterAFailedOldWorksAsAFirstNew) {
    const std::string cylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder/";
    const std::string script = std::string("key return\nclick */\"OK\"\n") + kNew + Menu("File", "Read...") +
                               "select */\"KIN Direct Access\" 3\nkey tab\ntype " + cylinder +
                               "\nkey tab\ntype cylinder\nkey return\n" + kExit;
    ASSERT_EQ(run_in(dir_, "", script.c_str(), ""), 0) << read_file(dir_ / "err.txt");
    EXPECT_EQ(read_file(dir_ / "err.txt"), "");
    std::string journal = commands_of(read_file(dir_ / "QUILLANE.JNL"));
    for (std::size_t at; (at = journal.find("\n    ")) != std::string::npos;) journal.replace(at, 5, " ");
    EXPECT_EQ(journal.rfind("FILE READ WAMIT-RESULTS " + cylinder + " cylinder\n", 0), 0u) << journal;
    fs::create_directories(dir_ / "replay");
    fs::copy_file(dir_ / "QUILLANE.JNL", dir_ / "replay" / "session.jnl");
    ASSERT_EQ(run_in(dir_ / "replay", "-L /NAME=QUILLANE /STATUS=New /COMMAND-FILE=session.jnl", nullptr, ""), 0)
        << read_file(dir_ / "replay" / "out.txt");
    const std::string model = read_file(dir_ / "QUILLANE.MOD");
    EXPECT_GT(model.size(), 10000u);
    EXPECT_TRUE(model == read_file(dir_ / "replay" / "QUILLANE.MOD")) << "the model files differ";
}

// The cylinder read with File > Read, the format chosen by mouse or by keys: the journal says
// what was read, and replayed in line mode it makes the same model file.
TEST_F(WindowProgram, AWindowSessionsJournalReplayedInLineModeMakesTheSameModel) {
    const std::string cylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder/";
    const struct {
        const char* how;
        const char* choose;   // the format "WAMIT Results", the last of four
    } cases[] = {
        {"mouse", "select */\"KIN Direct Access\" 3\n"},
        {"arrows", "focus */\"KIN Direct Access\"\nkey down\nkey down\nkey down\n"},
        {"end key", "focus */\"KIN Direct Access\"\nkey end\n"},
        {"first letter", "focus */\"KIN Direct Access\"\ntype W\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "replay");
        const std::string script = kNew + Menu("File", "Read...") + c.choose + "key tab\ntype " + cylinder +
                                   "\nkey tab\ntype cylinder\nkey return\n" + kExit;
        ASSERT_EQ(run_in(dir_, "", script.c_str(), ""), 0) << read_file(dir_ / "err.txt");
        std::string journal = commands_of(read_file(dir_ / "QUILLANE.JNL"));
        for (std::size_t at; (at = journal.find("\n    ")) != std::string::npos;) journal.replace(at, 5, " ");
        EXPECT_EQ(journal.rfind("FILE READ WAMIT-RESULTS " + cylinder + " cylinder\n", 0), 0u) << journal;
        fs::copy_file(dir_ / "QUILLANE.JNL", dir_ / "replay" / "session.jnl");
        ASSERT_EQ(run_in(dir_ / "replay", "-L /NAME=QUILLANE /STATUS=New /COMMAND-FILE=session.jnl", nullptr, ""), 0)
            << read_file(dir_ / "replay" / "out.txt");
        const std::string model = read_file(dir_ / "QUILLANE.MOD");
        EXPECT_GT(model.size(), 10000u);
        EXPECT_TRUE(model == read_file(dir_ / "replay" / "QUILLANE.MOD")) << "the model files differ";
    }
}

// The lists of the dialogs, picked by mouse in dialogs opened after other dialogs bound to the same
// lists: the cylinder read, Create > Response Spectrum opened and cancelled, Create > Short Term
// Response's wave directions; Create > Wave Spectrum opened and cancelled, a spectrum made on the
// command panel, then Create > Response Spectrum completed with a variable, a direction, that
// spectrum and a spreading function picked from its lists. A pick on an empty list is a script report on standard error.
TEST_F(WindowProgram, ListsOfEveryDialogAreFilledEachTimeItOpens) {
    const std::string cylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder/";
    const std::string script =
        kNew + Menu("File", "Read...") + "select */\"KIN Direct Access\" 3\n"
        "key tab\ntype " + cylinder + "\nkey tab\ntype cylinder\nkey return\n"
        // directions listed in the first dialog, then in the second
        + Menu("Create", "Response Spectrum...") + "close *\n"
        + Menu("Create", "Short Term Response...") + "key tab\nselect . 0\nclose *\n"
        // the spectra list filled (empty) by one dialog, a spectrum made, then shown by another
        + Menu("Create", "Wave Spectrum...") + "close *\n"
        + OnPanel("CREATE WAVE-SPECTRUM SEA1 'one' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09")
        + Menu("Create", "Response Spectrum...") + "select . 0\nkey tab\nselect . 0\nkey tab\n"
        "select . 0\nkey tab\nselect . 0\nclick */\"  OK  \"\n" + kExit;
    const std::string journal = session_commands(script);
    const std::size_t at = journal.find("CREATE RESPONSE-SPECTRUM");
    ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_EQ(journal.substr(at), "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0.0 ) ( ONLY SEA1 ) NONE\n");
}

// The Define dialogs of lists open with the current settings: OK without a change writes them
// back as they were (the defaults of a new model, then periods given on the command panel, which
// replace the settings instead of being added below them).
TEST_F(WindowProgram, DefineDialogsOfListsShowTheCurrentSettings) {
    const std::string ok = "click */\"  OK  \"\n";
    const std::string script = kNew + Menu("Define", "Long Term Probability...") + ok +
                               Menu("Define", "Return Period...") + ok + OnPanel("DEFINE RETURN-PERIOD ( 1 10 100 )") +
                               Menu("Define", "Return Period...") + ok + kExit;
    const std::string journal = session_commands(script);
    const std::size_t at = journal.find("DEFINE");
    ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_EQ(journal.substr(at),
              "DEFINE LONG-TERM-PROBABILITY ( ONLY 2 4 6 8 10 )\n"
              "DEFINE RETURN-PERIOD ( ONLY 1.0 5.0 10.0 50.0 100.0 )\n"
              "DEFINE RETURN-PERIOD ( ONLY 1 10 100 )\n"
              "DEFINE RETURN-PERIOD ( ONLY 1.0 10.0 100.0 )\n");
}

// A list that cannot be filled (no speed-reduction curve to assign) is explained in a box by the
// callback's own message; the script finds that text in the box and answers it.
TEST_F(WindowProgram, AListThatCannotBeFilledIsExplainedInABox) {
    session_commands(kNew + Menu("Assign", "Speed-reduction curve wave-direction...") +
                     "click */\"   ** No Speed-reduction curve exist\"\nclick */\"OK\"\n" + kExit);
}

// Change > Wave Statistics: the name picked by mouse loads the record into the dialog (its
// description, type, input and cells), so OK without another change writes it back as it was.
TEST_F(WindowProgram, APickedWaveStatisticsFillsTheChangeDialog) {
    const std::string script =
        kNew + OnPanel("CREATE WAVE-STATISTICS SC1 'first' SCATTER-DIAGRAM PROBABILITY ( 1 5 0.5 1 7 0.5 )") +
        Menu("Change", "Wave Statistics...") + "select . 0\nclick */\"  OK  \"\n" + kExit;
    const std::string journal = session_commands(script);
    const std::size_t at = journal.find("CHANGE");
    ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_EQ(journal.substr(at), "CHANGE WAVE-STATISTICS SC1 first SCATTER-DIAGRAM PROBABILITY ( ONLY 1.0 5.0 0.5 1.0 7.0 0.5 )\n");
    // and the journal replays in line mode
    fs::create_directories(dir_ / "replay");
    fs::copy_file(dir_ / "QUILLANE.JNL", dir_ / "replay" / "session.jnl");
    EXPECT_EQ(run_in(dir_ / "replay", "-L /NAME=QUILLANE /STATUS=New /COMMAND-FILE=session.jnl", nullptr, ""), 0)
        << read_file(dir_ / "replay" / "out.txt");
}

// Create > Wave Spectrum opens as its update prepares it: a single Pierson-Moskowitz spectrum, so
// the two fields after the type and the range are its Hs and Tz.
TEST_F(WindowProgram, TheWaveSpectrumDialogOpensWithTheTypeItsUpdatePuts) {
    const std::string script = kNew + Menu("Create", "Wave Spectrum...") +
                               "focus */\"\"\ntype PM\nfocus */\"Pierson Moskowitz\"\nkey tab\nkey tab\ntype 4\n"
                               "key tab\ntype 8\nclick */\"  OK  \"\n" + kExit;
    const std::string journal = session_commands(script);
    const std::size_t at = journal.find("CREATE");
    ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_EQ(journal.substr(at), "CREATE WAVE-SPECTRUM PM ' ' PIERSON-MOSKOWITZ SINGLE 4 8\n");
}

// A row picked in a scatter diagram's cells fills the Hs, Tz and probability fields: only the
// probability is typed anew before Overwrite.
TEST_F(WindowProgram, APickedRowOfCellsFillsItsFieldsForOverwrite) {
    const std::string script =
        kNew + OnPanel("CREATE WAVE-STATISTICS SC1 'first' SCATTER-DIAGRAM PROBABILITY ( 1 5 0.5 1 7 0.5 )") +
        Menu("Change", "Wave Statistics...") + "select . 0\nkey tab\nkey tab\nkey tab\nkey tab\nselect . 1\n"
        "focus */\"0.5\"\nkey end\nkey back\ntype 25\nclick */\"Overwrite\"\nclick */\"  OK  \"\n" + kExit;
    const std::string journal = session_commands(script);
    const std::size_t at = journal.find("CHANGE");
    ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_EQ(journal.substr(at), "CHANGE WAVE-STATISTICS SC1 first SCATTER-DIAGRAM PROBABILITY ( ONLY 1.0 5.0 0.5 1.0 7.0 0.25 )\n");
}

// A dialog whose contents cannot be read as it opens (nothing to change: no specific point in a
// new model) says why in a box, the application's own words; the script finds them there and
// answers the box, and no dialog is left open.
TEST_F(WindowProgram, ADialogWithNothingToChangeSaysWhyInABox) {
    const struct {
        const char* entry;
        const char* none;
    } cases[] = {
        {"Specific Point...", "No specific points exist"},
        {"SN curve...", "No user defined SN curves exist"},
        {"Wave Spreading Function...", "No wave spreading functions exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        session_commands(kNew + Menu("Change", c.entry) + "click */\"   ** " + c.none +
                         "\\n      The CHANGE command is terminated\"\nclick */\"OK\"\n" + kExit);
    }
}

}  // namespace
