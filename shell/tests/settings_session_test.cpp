// The output settings at their bounds in sessions of the program: each SET that shapes a page or
// a graph is tried at its least value, the next one, its largest and, where it is a range,
// reversed; then a transfer function, response spectra, a workability table and an SN curve
// are printed and displayed. A setting is either refused where it is typed, with the rule it
// breaks, or every print and graph afterwards is made or refused with a reason: the program
// never ends on one. (The screen's pages wait for the typed input, so only the print file is
// tried.)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

// Made once for the suite: the cylinder with three sea states, their heave response spectra
// and a workability criterion; removed when the test program ends.
const fs::path& BaseModel() {
    // The lambda runs on the first call only, and later calls return the same path. One session of
    // the program thus builds the model that every case copies. The path is returned even if that
    // session failed. The failure is recorded below, and copying a missing file then throws in
    // Typed.
    static const fs::path base = [] {
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        const fs::path dir = fs::temp_directory_path() / ("shell_settings_base_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the program reads it. The range 6 10 2 gives three spectra, with periods 6,
        // 8 and 10, named SEA1, SEA2 and SEA3. The response spectrum command picks them by those
        // names, and the probe prints and draws the results as 1 2 3.
        std::ofstream(dir / "base.cmd")
            << "FILE READ WAMIT-RESULTS " << data.string() << "/ cylinder\n"
            << "SELECT DATA-SET COMMON\n"
            << "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\n"
            << "ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\n"
            << "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\n"
            << "SELECT DATA-SET BODY1\n"
            << "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 ) ( ONLY SEA1 SEA2 SEA3 ) NONE\n"
            << "CREATE WORKABILITY WHEAVE 'Heave below 1 m' ( ONLY HEAVE 1.0 ) ( ONLY 0 )\n"
            << "FILE EXIT\n";
        // The time zone and the clock are fixed, so nothing in the model depends on when the test
        // runs. Prefix s_ and name model together give the file s_model.MOD returned below, and
        // Typed opens its copy under the same prefix and name.
        const std::string command = "cd '" + dir.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=s_ /NAME=model /STATUS=New /COMMAND-FILE=base.cmd" +
                                    " </dev/null >base.txt 2>&1";
        const int status = std::system(command.c_str());
        // An ASSERT would not compile here: it returns without a value, and this lambda returns a
        // path.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "base.txt");
        static const std::string made = dir.string();   // outlives the handler registered after it
        // The handler must be a plain function pointer, so the lambda cannot capture the folder
        // and reads it from a static instead. Exit handlers and destructors of statics run in
        // reverse order of registration. The string was constructed first, so it is still alive
        // when the handler uses it.
        std::atexit([] { fs::remove_all(made); });
        return dir / "s_model.MOD";
    }();
    return base;
}

// What every case prints and draws after its settings.
constexpr const char* kProbe =
    "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
    "PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS ( ONLY 1 2 3 )\n"
    "PRINT WORKABILITY-ANALYSIS ( ONLY WHEAVE )\n"
    "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
    "SET PLOT FORMAT SVG\n"
    "SET PLOT FILE s_ heave\n"
    "PLOT\n"
    "DISPLAY RESPONSE-SPECTRUM ( ONLY 1 2 3 )\n"
    "SELECT DATA-SET COMMON\n"
    "PRINT SN-CURVE ( ZEVC-I )\n"
    "DISPLAY SN-CURVE ( ZEVC-I )\n"
    "FILE EXIT\n";

// Runs sessions whose commands arrive on standard input, where the base class's Run gives a
// command file. A test may call Typed many times in one scratch folder; each call starts from a
// fresh copy of the base model and replaces console_, so Said answers for the latest session only.
class SettingsSession : public CommandFileSession {
protected:
    SettingsSession() : CommandFileSession("settings") {}

    // A session on a copy of the base model, its commands typed (a refused command does not
    // end it): the settings, then the probe. The exit code; the console in console_.
    int Typed(const std::string& settings) {
        // Overwriting is needed because one test calls Typed repeatedly in the same folder:
        // without it the second copy would throw. It also discards whatever the previous session
        // stored in its model, so one case's settings cannot reach the next.
        fs::copy_file(BaseModel(), dir_ / "s_model.MOD", fs::copy_options::overwrite_existing);
        // Settings that name a destination keep their own choice. Otherwise the file destination
        // goes in first, ahead of the settings under test, since pages on the screen would wait
        // for input and swallow the commands that follow.
        const bool destination = settings.find("DESTINATION") != std::string::npos;
        std::ofstream(dir_ / "typed.txt") << (destination ? "" : "SET PRINT DESTINATION FILE\n") << settings
                                          << kProbe;
        // There is no command file here, because a refused command would end it. With typed input
        // the probe still runs after a setting such as a reversed window is refused.
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=s_ /NAME=model /STATUS=Old <typed.txt >console.txt 2>&1";
        const int status = std::system(command.c_str());
        console_ = ReadFile(dir_ / "console.txt");
        // If a signal kills the program, the shell normally reports a code above 128, for example
        // 139 for a segmentation fault on Linux. The -1 covers a shell that did not exit normally.
        // Neither equals the 0 or 1 that the cases expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Said(const std::string& text) const { return console_.find(text) != std::string::npos; }
    std::string console_;
};

// Each case runs one session: its settings, then the common probe. A case can ask for a message,
// forbid one, or both, and its exit code decides whether a graph must exist afterwards.
TEST_F(SettingsSession, EverySettingAtItsBoundsGivesPagesAndGraphsOrIsRefusedWhereItIsSet) {
    // Only the fixed part of the message is kept, without the row counts, so one text serves both
    // ways: heights 5 and 6 must produce it, height 8 must not.
    const std::string kTooShort = "is not printed: its headings and one row take";
    // The value is 2 to the power 31, one more than a signed 32-bit integer holds.
    const std::string kPastPage = "Page Height: 2147483648 is too large. It must be >= 5 and <= 2147483647.";
    // The range texts work in both directions: a value on or just inside a bound must not bring
    // them up, and a value past it must.
    const std::string kFont = "It must be >= 0.5 and <= 6.";
    const std::string kFactor = "It must be >= 0.25 and <= 3.";
    // The four numbers start with left and right, so 100 10 1 100 is reversed. The upside-down
    // window, 1 120 100 1, is expected to give this same message.
    const std::string kWindow = "The workstation window's left border must lie left of its right border";
    // The text stops at the colon, before the part that names the axis and its limits. Linear axes
    // may be reversed, so 2 to 0 must not bring it up. The rule ties two settings together, so
    // both orders are tried: limits then spacing, and spacing then limits.
    const std::string kLog = "A logarithmic axis needs positive fixed limits, the lower below the upper:";
    // Being refused does not by itself mean exit code 1. A number outside its range ends the input
    // with 1. A window or logarithmic axis refused for how its values relate leaves the code at 0,
    // so the probe must still draw its graph.
    const struct {
        const char* name;
        std::string settings;
        std::string said;       // what the session must say ("": nothing in particular)
        std::string not_said;   // and must not
        int code = 0;           // the exit code (1: a value typed past its bounds ends piped input)
    } cases[] = {
        {"page height least", "SET PRINT PAGE-HEIGHT 5\n", kTooShort, ""},
        {"page height least + 1", "SET PRINT PAGE-HEIGHT 6\n", kTooShort, ""},
        {"page height holding every probe", "SET PRINT PAGE-HEIGHT 8\n", "", kTooShort},
        {"page height largest - 1", "SET PRINT PAGE-HEIGHT 2147483646\n", "", kTooShort},
        {"page height largest", "SET PRINT PAGE-HEIGHT 2147483647\n", "", "Error from"},
        {"page height past the largest", "SET PRINT PAGE-HEIGHT 2147483648\n", kPastPage, "Error from", 1},
        {"page height far past the largest", "SET PRINT PAGE-HEIGHT 99999999999\n",
         "Page Height: 99999999999 is too large. It must be >= 5 and <= 2147483647.", "Error from", 1},
        {"font width least", "SET DRAWING FONT-SIZE ABSOLUTE 0.5\n", "", kFont},
        {"font width least + 0.01", "SET DRAWING FONT-SIZE ABSOLUTE 0.51\n", "", kFont},
        {"font width largest", "SET DRAWING FONT-SIZE ABSOLUTE 6\n", "", kFont},
        {"font width past the largest", "SET DRAWING FONT-SIZE ABSOLUTE 6.01\n", kFont, "", 1},
        {"font factor least", "SET DRAWING FONT-SIZE RELATIVE 0.25\n", "", kFactor},
        {"font factor least + 0.01", "SET DRAWING FONT-SIZE RELATIVE 0.26\n", "", kFactor},
        {"font factor largest", "SET DRAWING FONT-SIZE RELATIVE 3\n", "", kFactor},
        {"font factor past the largest", "SET DRAWING FONT-SIZE RELATIVE 40\n", kFactor, "", 1},
        {"workstation window least", "SET DISPLAY WORKSTATION-WINDOW 1 2 1 2\n", "", kWindow},
        {"workstation window least + 1", "SET DISPLAY WORKSTATION-WINDOW 2 3 2 3\n", "", kWindow},
        {"workstation window largest", "SET DISPLAY WORKSTATION-WINDOW 1 120 1 100\n", "", kWindow},
        {"workstation window reversed", "SET DISPLAY WORKSTATION-WINDOW 100 10 1 100\n", kWindow, ""},
        {"workstation window upside down", "SET DISPLAY WORKSTATION-WINDOW 1 120 100 1\n", kWindow, ""},
        {"linear axis reversed", "SET GRAPH XAXIS-ATTRIBUTES LIMITS FIXED 2 0\n", "", kLog},
        {"logarithmic axis", "SET GRAPH YAXIS-ATTRIBUTES LIMITS FIXED 0.01 10\nSET GRAPH YAXIS-ATTRIBUTES SPACING LOGARITHMIC\n",
         "", kLog},
        {"logarithmic axis reversed, limits first",
         "SET GRAPH XAXIS-ATTRIBUTES LIMITS FIXED 1.0 0.2\nSET GRAPH XAXIS-ATTRIBUTES SPACING LOGARITHMIC\n", kLog, ""},
        {"logarithmic axis reversed, spacing first",
         "SET GRAPH YAXIS-ATTRIBUTES SPACING LOGARITHMIC\nSET GRAPH YAXIS-ATTRIBUTES LIMITS FIXED 10 0.1\n", kLog, ""},
        {"marker size least", "SET GRAPH LINE-OPTIONS MARKER-SIZE 0.001\n", "", ""},
        {"marker size largest", "SET GRAPH LINE-OPTIONS MARKER-SIZE 10\n", "", ""},
        {"marker size past the largest", "SET GRAPH LINE-OPTIONS MARKER-SIZE 1000000\n",
         "It must be > 0 and <= 10.", "", 1},
        {"plot page least", "SET PLOT PAGE-SIZE A1\n", "", ""},
        {"plot page largest", "SET PLOT PAGE-SIZE A5\n", "", ""},
        {"line and marker of the first curve", "SET GRAPH LINE-OPTIONS LINE-TYPE 1 DOTTED\n"
                                               "SET GRAPH LINE-OPTIONS MARKER-TYPE 1 STAR\n", "", ""},
        {"line and marker of the second curve", "SET GRAPH LINE-OPTIONS LINE-TYPE 2 BLANK\n"
                                                "SET GRAPH LINE-OPTIONS MARKER-TYPE 2 CROSS\n", "", ""},
        {"line and marker of the last curve", "SET GRAPH LINE-OPTIONS LINE-TYPE 20 DASHED\n"
                                              "SET GRAPH LINE-OPTIONS MARKER-TYPE 20 NABLA\n", "", ""},
        {"line past the last curve", "SET GRAPH LINE-OPTIONS LINE-TYPE 21 DASHED\n",
         "Line Number: 21 is too large. It must be >= 1 and <= 20.", "", 1},
        // Every number format on both axes, over large and negative values.
        {"exponential numbers", "SET GRAPH XAXIS-ATTRIBUTES DECIMAL-FORMAT EXPONENTIAL\n"
                                "SET GRAPH YAXIS-ATTRIBUTES DECIMAL-FORMAT EXPONENTIAL\n", "", ""},
        {"fixed-point numbers", "SET GRAPH XAXIS-ATTRIBUTES DECIMAL-FORMAT FIXED\n"
                                "SET GRAPH YAXIS-ATTRIBUTES DECIMAL-FORMAT FIXED\n"
                                "SET GRAPH YAXIS-ATTRIBUTES LIMITS FIXED -5E6 2E7\n", "", ""},
        {"general numbers", "SET GRAPH XAXIS-ATTRIBUTES DECIMAL-FORMAT GENERAL\n"
                            "SET GRAPH YAXIS-ATTRIBUTES DECIMAL-FORMAT GENERAL\n"
                            "SET GRAPH YAXIS-ATTRIBUTES LIMITS FIXED 0.0000123 0.0000124\n", "", ""},
        {"whole numbers", "SET GRAPH XAXIS-ATTRIBUTES DECIMAL-FORMAT INTEGER\n"
                          "SET GRAPH YAXIS-ATTRIBUTES DECIMAL-FORMAT INTEGER\n"
                          "SET GRAPH YAXIS-ATTRIBUTES LIMITS FIXED 1E4 1E13\n", "", ""},
        {"z axis reversed", "SET GRAPH ZAXIS-ATTRIBUTES LIMITS FIXED 5 1\n", "", kLog},
        {"portrait pages", "SET PRINT PAGE-ORIENTATION PORTRAIT\n", "", ""},
        {"landscape pages", "SET PRINT PAGE-ORIENTATION LANDSCAPE\n", "", ""},
        {"company name of the longest", "SET COMPANY-NAME '" + std::string(72, 'C') + "'\n",
         "The company name has 72 characters", ""},
        {"titles of the longest", "SET TITLE '" + std::string(80, 'T') + "' '" + std::string(80, 'U') + "' '" +
                                      std::string(80, 'V') + "' '" + std::string(80, 'W') + "'\n",
         "Title line 1 has 80 characters: a graph shows the first 60 of them.", ""},
        {"periods", "DEFINE PRESENTATION-OPTION SINGLE PERIOD PHASE-AMPLITUDE DEGREES FIRST-DIRECTION\n", "", ""},
        {"wave lengths", "DEFINE PRESENTATION-OPTION SINGLE WAVE-LENGTH REAL-IMAGINARY RADIANS FIRST-DIRECTION\n",
         "", ""},
        {"encounter frequencies",
         "DEFINE PRESENTATION-OPTION SINGLE ENCOUNTER-FREQUENCY AMPLITUDE DEGREES FIRST-DIRECTION\n", "", ""},
        {"ordinary frequencies",
         "DEFINE PRESENTATION-OPTION SINGLE ORDINARY-FREQUENCY PHASE-AMPLITUDE RADIANS FIRST-DIRECTION\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This must come first: Typed fills console_, which the checks below read. The message
        // after the comparison is only built on failure, when Typed has already run, so it shows
        // this case's console.
        EXPECT_EQ(Typed(c.settings), c.code) << console_;
        // Asked of the cases that exit with 1 as well: even then the program must reach its normal
        // closing line.
        EXPECT_TRUE(Said("Your QUILLANE session is terminated")) << "the session ended early\n" << console_;
        for (const char* end : {"SYSTEM ERROR", "ILLEGAL USE", "WALKBACK", "VOXA ERROR", "PROGRAMMING ERROR"})
            EXPECT_FALSE(Said(end)) << end << "\n" << console_;
        if (!c.said.empty()) EXPECT_TRUE(Said(c.said)) << c.said << "\n" << console_;
        // The guard is needed because an empty text is found in any console, so the check would
        // fail for every case that forbids nothing.
        if (!c.not_said.empty()) EXPECT_FALSE(Said(c.not_said)) << c.not_said << "\n" << console_;
        // The probe sets the plot file to prefix s_ and name heave in SVG, hence this file name.
        // Cases that exit with 1 are not asked for a graph.
        if (c.code == 0) EXPECT_TRUE(fs::exists(dir_ / "s_heave.svg")) << console_;
        // The folder is shared by all cases, so a graph left here would let a later case pass
        // without drawing its own. Removing a file that does not exist is no error.
        fs::remove(dir_ / "s_heave.svg");
    }
}

// Each plot file format takes the graphs at the largest and the least characters.
TEST_F(SettingsSession, EveryPlotFormatDrawsAtTheBoundsOfTheCharacterSize) {
    // Six formats at two sizes make twelve sessions. The sizes are the two ends of the relative
    // range, 0.25 to 3.
    for (const char* format : {"TARVO-NEUTRAL", "POSTSCRIPT", "HPGL-7550", "HPGL-2", "CGM-BINARY", "SVG"}) {
        for (const char* size : {"RELATIVE 3", "RELATIVE 0.25"}) {
            SCOPED_TRACE(std::string(format) + " " + size);
            // These settings already plot two graphs to s_format in the format under test. The
            // probe that follows switches to SVG and another file name, so its own plot does not
            // mix with them.
            EXPECT_EQ(Typed(std::string("SET DRAWING FONT-SIZE ") + size + "\nSET PLOT FORMAT " + format +
                            "\nSET PLOT FILE s_ format\n"
                            "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\nPLOT\n"
                            "DISPLAY RESPONSE-SPECTRUM ( ONLY 1 2 3 )\nPLOT\n"),
                      0)
                << console_;
            EXPECT_TRUE(Said("Your QUILLANE session is terminated")) << console_;
            for (const char* end : {"SYSTEM ERROR", "ILLEGAL USE", "WALKBACK", "VOXA ERROR", "PROGRAMMING ERROR"})
                EXPECT_FALSE(Said(end)) << end << "\n" << console_;
            std::size_t closed = 0;
            // Each search starts one character past the last match, so every message is counted
            // once. The probe's plot goes to s_heave and does not match.
            for (std::size_t at = console_.find("Closed plot file: s_format"); at != std::string::npos;
                 at = console_.find("Closed plot file: s_format", at + 1))
                ++closed;
            EXPECT_EQ(closed, 2u) << "both graphs plotted\n" << console_;
        }
    }
}

// PLOT on the printer where none is set up fails with the reason alone: no driver error, no
// word of a plot flushed to a printer.
TEST_F(SettingsSession, PlotOnThePrinterWithoutOneFailsWithTheReason) {
    // The path is absolute because the session runs inside the scratch folder.
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";
    std::ofstream(dir_ / "plot.cmd") << "FILE READ WAMIT-RESULTS " << data.string() << "/ cylinder\n"
                                     << "SET PLOT FORMAT WINDOWS-PRINTER\n"
                                     << "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                                     << "PLOT\n"
                                     << "FILE EXIT\n";
    // A profile folder of the test's own, without a printer setting.
    const char* was = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable. Afterwards the pointer is only compared with null.
    const std::string saved = was != nullptr ? was : "";
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // The program inherits this process's environment, so the variable has to be set before Run.
    // It is put back right after, before any check can leave the test early, so that later tests
    // see the original value.
    const int code = Run("p_", "plot.cmd");
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (was != nullptr) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    const std::string console = ReadFile(dir_ / "p_console.txt");
    EXPECT_NE(code, 0) << console;
    const std::string reason = "WINDOWS-PRINTER: no printer is set up";
    const std::size_t at = console.find(reason);
    // This has to stop the test: with no match, at + 1 would wrap round to 0 and the next search
    // would start from the beginning.
    ASSERT_NE(at, std::string::npos) << console;
    EXPECT_EQ(console.find(reason, at + 1), std::string::npos) << "said once\n" << console;
    EXPECT_NE(console.find("Nothing is printed until a printer is set up."), std::string::npos) << console;
    EXPECT_NE(console.find("line 4: PLOT"), std::string::npos) << "the PLOT fails\n" << console;
    for (const char* not_said : {"VOXA ERROR", "Plot flushed to printer", "Online printer connected"})
        EXPECT_EQ(console.find(not_said), std::string::npos) << not_said << "\n" << console;
}

}  // namespace
