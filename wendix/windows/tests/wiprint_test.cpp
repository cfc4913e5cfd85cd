// Printing text windows to a folder or a (fake) print queue, each document read back by
// Ghostscript, and the printer setup writing the profile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/controls.h"
#include "platform/win/tests/printfiles.h"
#include "platform/win/printer.h"
#include "platform/win/testhooks.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/windows/witextw.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace win;

using namespace win::printtest;

// Runs a command line of the test's own making; its standard output.
std::string Output(const std::string& command, int& status) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    // A shell that cannot be started gives -1, so callers need a single test: 0 means the command
    // ran and succeeded.
    if (!f) {
        status = -1;
        return out;
    }
    char buf[4096];
    // Bytes are appended by the count read, not as a C string, so output containing a NUL is kept
    // whole.
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // This is the wait status from pclose, not the plain exit code: an exit code of 1 arrives as
    // 256 on Linux. Compare it with 0 only.
    status = pclose(f);
    return out;
}

// When gs is not installed the shell itself exits with 127, so the status is nonzero and the tests
// that depend on it skip.
bool HaveGhostscript() {
    int status = 0;
    Output("gs --version >/dev/null 2>&1", status);
    return status == 0;
}

// Ghostscript's reading of a document: the number of pages and the text of each page's lines,
// blanks at the ends of lines dropped.
struct GsReading {
    // Starts as a failure; only a completed run of gs sets it to 0.
    int status = -1;
    int pages = 0;
    std::vector<std::string> lines;
};
// The %03d in the output name makes gs write one text file per page, and the pages are then
// counted by probing p001.txt, p002.txt and so on until a name is missing. A failed run is
// reported here as a test failure, but the reading is still returned.
GsReading ReadWithGhostscript(const fs::path& document, const fs::path& work) {
    GsReading r;
    fs::path out = work / "gs";
    // The folder is shared by all readings of one test. Without emptying it, pages left by a
    // longer document would be counted for a shorter one read later.
    fs::remove_all(out);
    fs::create_directories(out);
    std::string log = Output("gs -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile='" + (out / "p%03d.txt").string() +
                                 "' '" + document.string() + "' 2>&1",
                             r.status);
    EXPECT_EQ(r.status, 0) << log;
    for (int page = 1;; ++page) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.txt", page);
        if (!fs::exists(out / name)) break;
        r.pages = page;
        std::istringstream in(Slurp(out / name));
        for (std::string line; std::getline(in, line);) {
            // Leading blanks go too, so indentation is not compared. For a line of blanks only,
            // find_first_not_of gives npos and erase clears the whole line.
            line.erase(0, line.find_first_not_of(' '));
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
            // Empty lines are left out, so a comparison with r.lines says nothing about vertical
            // gaps or about which page a line was on.
            if (!line.empty()) r.lines.push_back(line);
        }
    }
    return r;
}

// Global because Capture is a plain function without access to the fixture. SetUp empties it, and
// a test that checks several prints clears it between them.
std::vector<std::pair<int, std::string>> warnings;
bool Capture(int kind, std::intptr_t, const std::string& text) {
    warnings.emplace_back(kind, text);
    return true;
}

// Each test gets its own folder holding profile.ini and an "out" folder that serves as the
// printer, plus a main window with an open print window. The resets run both before and after a
// test, because the window, message and printer state is global to the process.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        WiTextWinResetForTests();
        WdMsgResetForTests();
        ResetPrinterForTests();
        static int run = 0;   // short folder names: the device value holds 80 characters
        // The process id keeps parallel runs apart and the counter keeps the tests of one run
        // apart.
        dir = fs::temp_directory_path() / ("wp" + std::to_string(getpid()) + "-" + std::to_string(++run));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        SetProfilePath((dir / "profile.ini").string());
        SetDevice("folder,PostScript," + (dir / "out").string());
        warnings.clear();
        WdMsgSetDisplay(Capture);
        WdMsgStart("test", 1);
        CreateInfo ci;
        ci.class_name = "static";
        ci.style = kOverlappedWindow | kVisible;
        ci.rect = {200, 0, 800, 350};
        main = Create(ci);
        WiPrintWinOpen("Run", main);
        print = WiPrintWin();
    }
    void TearDown() override {
        WiTextWinResetForTests();
        WdMsgResetForTests();
        ResetPrinterForTests();
        ResetForTests();
        fs::remove_all(dir);
    }
    // Replaces the whole file. The value has three parts separated by commas, as in
    // "folder,PostScript,/path" or "office,PostScript,lp". Tests change it between two prints
    // without any reset and expect the next print to follow it.
    void SetDevice(const std::string& value) { Spit(dir / "profile.ini", "[windows]\ndevice=" + value + "\n"); }
    // Directory iteration has no defined order, hence the sort.
    std::vector<std::string> Documents() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "out")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Fake(const std::string& name, const std::string& body) { return FakeCommand(dir, name, body); }
    fs::path dir;
    Handle main = 0;
    WiTextWin* print = nullptr;
};

TEST_F(PrintTest, PagesOfSeventyLinesReadBackByGhostscript) {
    if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript not installed";
    struct Case {
        int lines, pages;
        const char* document;
    };
    // A page takes 70 lines, so the 71st opens page two. The document number goes on counting
    // within a test: the second print is 0002.
    for (const Case& c : {Case{70, 1, "Print-0001.ps"}, Case{71, 2, "Print-0002.ps"}}) {
        SCOPED_TRACE(c.lines);
        // Without this the second case would print the first 70 lines again, 141 in all.
        WiTextWinClear(print);
        std::vector<std::string> expected;
        for (int i = 1; i <= c.lines; ++i) {
            // The parentheses are deliberate: they delimit strings in PostScript, so the text only
            // reads back unchanged if the printing code handles them.
            expected.push_back("line " + std::to_string(i) + " (of " + std::to_string(c.lines) + ")");
            WiPrintWinLine(expected.back());
        }
        ClickButton(WiTextWinButton(print, " Print All "));
        ASSERT_TRUE(fs::exists(dir / "out" / c.document)) << "documents: " << Documents().size();
        GsReading r = ReadWithGhostscript(dir / "out" / c.document, dir);
        EXPECT_EQ(r.pages, c.pages);
        EXPECT_EQ(r.lines, expected);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PrintTest, SelectedCharactersAndLinesOnePerLineHeight) {
    if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript not installed";
    WiTextWinAppend(print, "0123456789abc");
    // The end position is exclusive: 5 to 10 selects the five characters "56789".
    EditSetSel(print->edit, 5, 10);   // characters 5 to 9
    ClickButton(WiTextWinButton(print, " Print Selected "));
    GsReading sel = ReadWithGhostscript(dir / "out" / "Print-0001.ps", dir);
    EXPECT_EQ(sel.pages, 1);
    EXPECT_EQ(sel.lines, (std::vector<std::string>{"56789"}));

    WiTextWin plain;   // no document name: "Hardcopy"
    WiPrintText(&plain, "ab\r\nc");
    const std::string ps = Slurp(dir / "out" / "Hardcopy-0001.ps");
    // Baselines one line height (42 + 8) apart, from the top of the A4 page.
    EXPECT_NE(ps.find("(ab) 0 3475 T\n(c) 0 3425 T\n"), std::string::npos) << ps;
    GsReading two = ReadWithGhostscript(dir / "out" / "Hardcopy-0001.ps", dir);
    EXPECT_EQ(two.lines, (std::vector<std::string>{"ab", "c"}));
}

TEST_F(PrintTest, NoPrinterBadValuesAndEmptyTextsPrintNothing) {
    // The window holds text throughout the loop, so a missing document is due to the profile and
    // not to an empty window.
    WiPrintWinLine("some text");
    struct Case {
        const char* name;
        std::string profile;   // "-": no file
        bool warns;
    };
    const std::string folder = (dir / "out").string();
    const Case cases[] = {
        {"no default printer", "[windows]\ndevice=,,,\n", false},
        {"no profile file", "-", false},
        {"damaged profile", "[windows]\ndevice=folder,PostScript," + folder + "\n\x01\x02 garbage\n", false},
        {"two parts", "[windows]\ndevice=folder,PostScript\n", false},
        {"empty driver", "[windows]\ndevice=folder,," + folder + "\n", false},
        {"a port that is no folder", "[windows]\ndevice=folder,PostScript,LPT1:\n", false},
        {"over 80 characters", "[windows]\ndevice=folder,PostScript," + folder + "/" + std::string(80, 'x') + "\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // Removed for every case, so that "-" really runs without a file and no case inherits the
        // previous one's setting.
        fs::remove(dir / "profile.ini");
        if (c.profile != "-") Spit(dir / "profile.ini", c.profile);
        ClickButton(WiTextWinButton(print, " Print All "));
        EXPECT_TRUE(Documents().empty());
        // Fatal on a mismatch, because warnings[0] is read below.
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(warnings[0].first, kWdMsgWarning);
            EXPECT_NE(warnings[0].second.find((dir / "profile.ini").string()), std::string::npos) << warnings[0].second;
        }
    }
    // A working device again, so that the empty text and empty selection are the only reasons left
    // for printing nothing.
    SetDevice("folder,PostScript," + folder);
    WiTextWinClear(print);
    ClickButton(WiTextWinButton(print, " Print All "));
    ClickButton(WiTextWinButton(print, " Print Selected "));
    EXPECT_TRUE(Documents().empty()) << "an empty text or selection prints nothing";
}

TEST_F(PrintTest, ADocumentThatCannotBeDeliveredIsAWarningNamingTheDevice) {
    WiPrintWinLine("text");
    SetDevice("folder,PostScript," + (dir / "gone").string());
    ClickButton(WiTextWinButton(print, " Print All "));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].first, kWdMsgWarning);
    EXPECT_NE(warnings[0].second.find("folder"), std::string::npos) << warnings[0].second;
    EXPECT_NE(warnings[0].second.find((dir / "gone").string()), std::string::npos) << warnings[0].second;

    warnings.clear();
    const std::string log = (dir / "lp.log").string();
    PrintQueueCommands fake;
    // Called as "-d office -t Print FILE", the script finds the document in $5. It logs its
    // arguments and keeps a copy of the document for the checks below.
    fake.lp = Fake("lp", "echo \"$*\" > " + log + "; cp \"$5\" " + log + ".ps");
    SetPrintQueueCommands(fake);
    SetDevice("office,PostScript,lp");
    ClickButton(WiTextWinButton(print, " Print All "));
    EXPECT_TRUE(warnings.empty());
    // The first 22 characters end just inside the document's path, whose remainder is not fixed;
    // the check expects that path to begin with /tm.
    EXPECT_EQ(Slurp(log).substr(0, 22), "-d office -t Print /tm");
    EXPECT_NE(Slurp(log + ".ps").find("(text) 0 3475 T"), std::string::npos);

    // The message goes to standard output and the exit code is 1; the warning has to carry both
    // the queue's name and this message.
    fake.lp = Fake("lp", "echo 'lp: Error - The printer or class does not exist.'; exit 1");
    SetPrintQueueCommands(fake);
    ClickButton(WiTextWinButton(print, " Print All "));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].first, kWdMsgWarning);
    EXPECT_NE(warnings[0].second.find("office"), std::string::npos) << warnings[0].second;
    EXPECT_NE(warnings[0].second.find("does not exist"), std::string::npos) << warnings[0].second;
}

TEST_F(PrintTest, PrinterSetupWritesTheProfile) {
    PrintQueueCommands fake;
    fake.lpstat = Fake("lpstat", "printf 'office\\nlab\\n'");
    SetPrintQueueCommands(fake);
    // Setup has to create the profile here, not just change it.
    fs::remove(dir / "profile.ini");
    // A user picks the second queue in the dialog and presses OK.
    LoadScriptText("select \"Print Setup\"/#301 1\nclick \"Print Setup\"/#1\n", "setup");
    WiPrinterSetup(main);
    // The streamed ScriptReports()[0] is evaluated only when the check fails, that is when there
    // is a first report.
    EXPECT_TRUE(ScriptReports().empty()) << ScriptReports()[0];
    EXPECT_EQ(GetProfileString("windows", "device", ",,,"), "lab,PostScript,lp");
    // Another program reads the file back.
    int status = 0;
    std::string read = Output("python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
                              "print(c['windows']['device'])\" '" + (dir / "profile.ini").string() + "'",
                              status);
    // Where python3 cannot be run the status is nonzero and this comparison is left out.
    if (status == 0) {
        EXPECT_EQ(read, "lab,PostScript,lp\n");
    }

    // The folder entry asks for a folder.
    PushAnswer({0, "Folder..."});
    // Answers are used in order: the first picks the list entry, the second names the folder. The
    // trailing slash is expected to be gone from the stored value.
    PushAnswer({0, (dir / "out").string() + "/"});
    WiPrinterSetup(main);
    EXPECT_EQ(GetProfileString("windows", "device", ",,,"), "folder,PostScript," + (dir / "out").string());

    // Cancelled, and a folder too long for the setting: the profile keeps its value.
    PushAnswer({kIdCancel, ""});
    WiPrinterSetup(main);
    PushAnswer({0, "Folder..."});
    // The folder has 71 characters and "folder,PostScript," adds 18, giving 89 where the value
    // holds 80.
    PushAnswer({0, "/" + std::string(70, 'f')});
    WiPrinterSetup(main);
    EXPECT_EQ(GetProfileString("windows", "device", ",,,"), "folder,PostScript," + (dir / "out").string());
    // Nothing has cleared the list since SetUp, so this also shows that the earlier setups and the
    // cancelled one gave no warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].first, kWdMsgWarning);

    // Without lpstat the folder entry is the only one: OK on the first entry asks for a folder
    // (cancelled here, headless without answer).
    fake.lpstat = (dir / "none").string();
    SetPrintQueueCommands(fake);
    LoadScriptText("click \"Print Setup\"/#1\n", "setup");
    WiPrinterSetup(main);
    // Must stop the test when empty, since back() on an empty list is undefined.
    ASSERT_FALSE(LoopReports().empty());
    EXPECT_NE(LoopReports().back().find("chooser"), std::string::npos) << LoopReports().back();
    EXPECT_EQ(GetProfileString("windows", "device", ",,,"), "folder,PostScript," + (dir / "out").string());
}

}  // namespace
}  // namespace quillane
