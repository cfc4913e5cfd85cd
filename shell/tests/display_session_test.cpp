// DISPLAY and PLOT in line-mode sessions of the program on the bundled cylinder: the plot files
// of every hardcopy format read by a reader of their own (each test skipped when its reader is
// missing), the headless display device, the screen's snapshots, and PLOT before any display.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/vecdrv/cgm/tests/cgmread.h"
#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

// The shell's own lookup decides: command -v exits with 0 when the tool is on the PATH, and both
// output streams are discarded. The name goes into the command unquoted, so it has to be a plain
// word such as gs.
bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Fixture whose tests write a command file into dir_, run the program there as a child process and
// judge it by exit code, console text and the files it leaves. A run is known by its prefix, which
// names its console file and is handed to the program as /PREFIX, so several runs can share the
// folder.
class DisplaySession : public CommandFileSession {
protected:
    DisplaySession() : CommandFileSession("display") {}

    // A session that imports the cylinder, plots HEAVE at 0 degrees in the format and ends;
    // its exit code.
    int PlotHeave(const std::string& prefix, const std::string& format, const std::string& environment = "") {
        const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the command file before RunWith starts the program that reads it.
        std::ofstream(dir_ / (prefix + "plot.cmd"))
            << "FILE READ WAMIT-RESULTS " << data.string() << "/ cylinder\n"
            << "SET PLOT FORMAT " << format << "\n"
            << "SET PLOT FILE " << prefix << " heave\n"
            << "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
            << "PLOT\n"
            << "FILE EXIT\n";
        return RunWith(environment, prefix, prefix + "plot.cmd");
    }
    // The environment text is pasted in front of the program as shell assignments, so the caller
    // quotes its values. Input comes from /dev/null: a prompt meets end of file instead of waiting
    // for a terminal. The command file name is relative, which works because the shell changes
    // into dir_ first.
    int RunWith(const std::string& environment, const std::string& prefix, const std::string& commands) {
        const std::string command = "cd '" + dir_.string() + "' && " + environment +
                                    " TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + QUILLANE_EXE + "' -L /PREFIX=" +
                                    prefix + " /NAME=model /STATUS=New /COMMAND-FILE=" + commands +
                                    " </dev/null >" + prefix + "console.txt 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code: a plain exit with 1 typically
        // arrives as 256 and is unpacked to 1 here. A shell that did not exit normally gives -1,
        // which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Console(const std::string& prefix) const { return ReadFile(dir_ / (prefix + "console.txt")); }
    // Runs a reader on a file of the folder; its exit code and output.
    int Read(const std::string& command, std::string& output) const {
        // Every call writes to the same reader.txt, so the output has to be taken before the next
        // reader runs. Both streams are captured, since some readers report on standard error.
        const fs::path out = dir_ / "reader.txt";
        const int status = std::system(("cd '" + dir_.string() + "' && " + command + " >'" + out.string() + "' 2>&1").c_str());
        output = ReadFile(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Ghostscript renders the PostScript file without error, and the box it draws lies inside the
    // box the file declares in its trailer.
    void ExpectDrawnInsideDeclaredBox(const std::string& file) const {
        // The ASSERT lines return from this helper alone; the calling test goes on after a failure
        // here.
        std::string out;
        // The bbox device draws no picture. It reports the extent of the marks on standard error,
        // which Read merges into the output.
        ASSERT_EQ(Read("gs -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + file, out), 0) << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
        std::smatch drawn;
        // The pattern takes whole numbers directly after the %%BoundingBox keyword, so a
        // %%HiResBoundingBox line does not match. The match holds iterators into out, which must
        // stay unchanged until the comparisons below are done.
        ASSERT_TRUE(std::regex_search(out, drawn, std::regex(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))")));
        const std::string ps = ReadFile(dir_ / file);
        std::smatch declared;
        std::string::const_iterator from = ps.cbegin();
        std::smatch last;
        const std::regex box(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))");
        bool found = false;
        // The last match wins: a header may say (atend) in place of numbers, which the pattern
        // passes over, and the trailer's box comes after anything earlier. Each round resumes
        // behind the previous match, so the loop ends. The matches point into ps, which therefore
        // has to outlive them.
        while (std::regex_search(from, ps.cend(), declared, box)) {
            last = declared;
            found = true;
            from = declared.suffix().first;
        }
        ASSERT_TRUE(found) << "no %%BoundingBox with numbers";
        // One unit of slack on each side absorbs rounding. With a declared box of 50 50 500 700, a
        // drawn left edge of 49 passes and 48 fails, while a right edge of 501 passes and 502
        // fails.
        EXPECT_GE(std::stoi(drawn[1]), std::stoi(last[1]) - 1);
        EXPECT_GE(std::stoi(drawn[2]), std::stoi(last[2]) - 1);
        EXPECT_LE(std::stoi(drawn[3]), std::stoi(last[3]) + 1);
        EXPECT_LE(std::stoi(drawn[4]), std::stoi(last[4]) + 1);
    }
};

// Runs a copy of the demo command file once, then checks the plot files it leaves. The existence
// checks do not depend on the readers; a missing tool drops just its own check.
TEST_F(DisplaySession, TheDemosPostScriptAndSvgFiles) {
    std::ifstream in(fs::path(QUILLANE_SOURCE_DIR) / "examples/demo.cmd");
    std::ofstream demo(dir_ / "demo.cmd");
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("../examples/data/");
        // The demo names its data relative to its usual folder, which does not hold from dir_. The
        // searched text is 17 characters long, so the rest of the line starts at at + 17:
        // ../examples/data/wamit/x becomes the data folder, a slash and wamit/x. One occurrence
        // per line is replaced.
        if (at != std::string::npos) line = line.substr(0, at) + data.string() + "/" + line.substr(at + 17);
        demo << line << '\n';
    }
    // The stream stays in scope until the test ends, so without this close the program could read
    // a command file whose last lines are still in the buffer.
    demo.close();
    ASSERT_EQ(RunWith("", "demo_", "demo.cmd"), 0) << Console("demo_");
    // No screen variable is passed to this run, so the session reports the DUMMY device; the
    // snapshot test passes one and expects WINDOWS.
    EXPECT_NE(Console("demo_").find("Current Graphics Device : DUMMY"), std::string::npos);
    ASSERT_TRUE(fs::exists(dir_ / "demo_heave.PS"));
    ASSERT_TRUE(fs::exists(dir_ / "demo_roll.svg"));
    ASSERT_TRUE(fs::exists(dir_ / "demo_qtf.PS"));
    std::string out;
    if (Have("gs"))
        for (const char* file : {"demo_heave.PS", "demo_qtf.PS"}) {
            SCOPED_TRACE(file);
            ExpectDrawnInsideDeclaredBox(file);
        }
    for (const std::string svg : {"demo_roll", "demo_spectra", "demo_addmass"}) {
        ASSERT_TRUE(fs::exists(dir_ / (svg + ".svg"))) << svg;
        // With --noout xmllint parses the file and prints nothing but errors, and --nonet keeps it
        // from fetching a DTD over the network.
        if (Have("xmllint")) {
            EXPECT_EQ(Read("xmllint --noout --nonet " + svg + ".svg", out), 0) << out;
        }
        if (Have("rsvg-convert")) {
            EXPECT_EQ(Read("rsvg-convert " + svg + ".svg -o " + svg + ".png", out), 0) << out;
        }
    }
    // The two specific points of BODY1 in the XY plane.
    ASSERT_TRUE(fs::exists(dir_ / "demo_points.svg"));
    if (Have("xmllint")) {
        EXPECT_EQ(Read("xmllint --noout --nonet demo_points.svg", out), 0) << out;
    }
    if (Have("rsvg-convert")) {
        EXPECT_EQ(Read("rsvg-convert demo_points.svg -o points.png", out), 0) << out;
    }
    // The long-term response against the probability level, and its tables and Weibull fatigue in
    // the CSV file, read back with Python's csv module.
    ASSERT_TRUE(fs::exists(dir_ / "demo_longterm.svg"));
    if (Have("xmllint")) {
        EXPECT_EQ(Read("xmllint --noout --nonet demo_longterm.svg", out), 0) << out;
    }
    if (Have("rsvg-convert")) {
        EXPECT_EQ(Read("rsvg-convert demo_longterm.svg -o longterm.png", out), 0) << out;
    }
    // This return ends the test as passed, so checks that do not need Python belong above it.
    if (!Have("python3")) return;
    const fs::path scripts = fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data";
    ASSERT_EQ(Read("python3 '" + (scripts / "ltrcheck.py").string() + "' demo_longterm.csv", out), 0) << out;
    // The scripts' whole output is compared, counts included, so a demo change that alters the
    // directions or the number of rows also needs these texts changed.
    EXPECT_EQ(out, "directions 0.00 90.00 All inc. checked 15\n");
    ASSERT_EQ(Read("python3 '" + (scripts / "tablecheck.py").string() + "' demo_longterm.csv", out), 0) << out;
    EXPECT_EQ(out, "workability rows 1\nfatigue rows 6\n");
}

// Two sessions with different prefixes leave their files side by side in one folder, one format
// each.
TEST_F(DisplaySession, HpglAndCgmPlotFilesAreReadByTheirReaders) {
    ASSERT_EQ(PlotHeave("h_", "HPGL-2"), 0) << Console("h_");
    ASSERT_EQ(PlotHeave("c_", "CGM-BINARY"), 0) << Console("c_");
    std::vector<fs::path> hpgl, cgm;
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string name = e.path().filename().string();
        // A search with rfind limited to position 0 is a starts-with test. It picks h_heave with
        // whatever extension the format gives, and passes over h_plot.cmd and h_console.txt.
        if (name.rfind("h_heave", 0) == 0) hpgl.push_back(e.path());
        if (name.rfind("c_heave", 0) == 0) cgm.push_back(e.path());
    }
    // Exactly one file per format: a second one starting with the same name, such as a leftover,
    // would fail here.
    ASSERT_EQ(hpgl.size(), 1u);
    ASSERT_EQ(cgm.size(), 1u);
    std::vector<std::string> problems;
    // This reader is compiled into the test, so the CGM check always runs, unlike the hp2xx one.
    // It collects its complaints in problems; the element count below keeps a nearly empty file
    // from passing.
    const auto elements = quillane::cgmtest::ReadBinary(ReadFile(cgm[0]), problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_GT(elements.size(), 10u);
    std::string out;
    if (Have("hp2xx")) {
        EXPECT_EQ(Read("hp2xx -q -m pbm -f heave.pbm '" + hpgl[0].string() + "'", out), 0) << out;
        EXPECT_GT(fs::file_size(dir_ / "heave.pbm"), 0u);
    }
}

TEST_F(DisplaySession, ThePrinterDeviceKeepsAPdfInItsDocumentFolder) {
    // The printer setting holds at most 80 characters: a short folder of its own.
    char templ[] = "/tmp/qpdfXXXXXX";
    // mkdtemp writes the final name over the X characters, so templ has to be a writable array,
    // and folder can be set from it only afterwards.
    ASSERT_NE(::mkdtemp(templ), nullptr);
    const fs::path config = dir_ / "config", folder = templ;
    fs::create_directories(config / "quillane");
    // The device entry is "folder,PDF," followed by the path: 11 characters plus the 15 of the
    // /tmp name make 26, well below the limit of 80. Pointing XDG_CONFIG_HOME at config makes the
    // program read this profile.
    std::ofstream(config / "quillane" / "profile.ini") << "[windows]\ndevice=folder,PDF," << folder.string() << "\n";
    ASSERT_EQ(PlotHeave("p_", "WINDOWS-PRINTER", "XDG_CONFIG_HOME='" + config.string() + "'"), 0) << Console("p_");
    std::vector<fs::path> documents;
    for (const auto& e : fs::directory_iterator(folder)) documents.push_back(e.path());
    // The test does not fix the document's name. The folder was just created empty, so whatever is
    // in it came from this plot.
    ASSERT_EQ(documents.size(), 1u) << Console("p_");
    EXPECT_EQ(documents[0].extension(), ".pdf");
    std::string out;
    if (Have("qpdf")) {
        EXPECT_EQ(Read("qpdf --check '" + documents[0].string() + "'", out), 0) << out;
    }
    // The folder lies outside dir_, so the test removes it itself.
    fs::remove_all(folder);
}

TEST_F(DisplaySession, TheScreenDeviceLeavesASnapshot) {
    const fs::path shots = dir_ / "shots";
    fs::create_directories(shots);
    // The variable is what selects the screen device here. The POSTSCRIPT format applies to the
    // plot file, which this test does not look at.
    ASSERT_EQ(PlotHeave("s_", "POSTSCRIPT", "QUILLANE_SCREEN_PNG_DIR='" + shots.string() + "'"), 0) << Console("s_");
    EXPECT_NE(Console("s_").find("Current Graphics Device : WINDOWS"), std::string::npos) << Console("s_");
    std::vector<fs::path> pngs;
    for (const auto& e : fs::directory_iterator(shots))
        if (e.path().extension() == ".png") pngs.push_back(e.path());
    ASSERT_FALSE(pngs.empty());
    std::string out;
    if (Have("pngcheck")) {
        EXPECT_EQ(Read("pngcheck '" + pngs[0].string() + "'", out), 0) << out;
    }
}

// When PLOT returns its file is complete: a copy taken by the next command (before FILE EXIT)
// is the whole file, and its reader takes it.
TEST_F(DisplaySession, APlotFileIsCompleteWhenPlotReturns) {
    // One format with its plot file, a text found near the end of a complete file, and the reader
    // command, which works on the copy named during.
    struct Case {
        const char* format;
        const char* file;
        const char* end;
        const char* reader;
    };
    const Case cases[] = {
        {"SVG", "c_heave.svg", "</svg>", "xmllint --noout --nonet during"},
        {"POSTSCRIPT", "c_heave.PS", "%%Trailer", "gs -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox during"},
    };
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Both cases use the prefix c_. Without these removals a failed copy could leave the
        // previous case's file to be checked, and the new model would meet an existing file of its
        // name.
        fs::remove(dir_ / "during");
        fs::remove(dir_ / "c_model.MOD");
        // The line starting with an exclamation mark runs cp from inside the session, between PLOT
        // and FILE EXIT, while the program is still alive.
        std::ofstream(dir_ / "c.cmd") << "FILE READ WAMIT-RESULTS " << data.string() << "/ cylinder\n"
                                      << "SET PLOT FORMAT " << c.format << "\nSET PLOT FILE c_ heave\n"
                                      << "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                                      << "PLOT\n! cp " << c.file << " during\nFILE EXIT\n";
        ASSERT_EQ(RunWith("", "c_", "c.cmd"), 0) << Console("c_");
        const std::string during = ReadFile(dir_ / "during");
        // On failure the last 200 characters are shown. The size test avoids unsigned wrap-around:
        // a file of 50 characters is shown from offset 0.
        EXPECT_NE(during.find(c.end), std::string::npos) << during.substr(during.size() > 200 ? during.size() - 200 : 0);
        EXPECT_EQ(during, ReadFile(dir_ / c.file)) << "FILE EXIT added to the file";
        // The tool's name is the first word of the reader command, xmllint or gs. When it is
        // missing, the comparisons above have already been made and just the reading is skipped.
        const std::string reader = std::string(c.reader).substr(0, std::string(c.reader).find(' '));
        if (!Have(reader.c_str())) continue;
        std::string out;
        EXPECT_EQ(Read(c.reader, out), 0) << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    }
}

// PLOT into a full disk (a small file system of its own for the plot files) fails the command
// and the run, says which file and why, and leaves the file of that name as it was before.
TEST_F(DisplaySession, APlotIntoAFullDiskFailsAndLeavesTheEarlierFile) {
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";
    for (const std::string format : {"SVG", "POSTSCRIPT"}) {
        SCOPED_TRACE(format);
        const std::string file = format == "SVG" ? "heave.svg" : "heave.PS";
        // The small disk is mounted on disk, and kept lies outside it: the script copies the
        // disk's content there so that the checks below can read it after the run.
        const fs::path disk = dir_ / "disk", kept = dir_ / ("kept" + format);
        fs::create_directories(disk);
        fs::create_directories(kept);
        fs::remove(dir_ / "f_model.MOD");
        std::ofstream(dir_ / "f.cmd") << "FILE READ WAMIT-RESULTS " << data.string() << "/ cylinder\n"
                                      << "SET PLOT FORMAT " << format << "\nSET PLOT FILE disk/ heave\n"
                                      << "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                                      << "PLOT\nFILE EXIT\n";
        int status = 0;
        const bool ran = RunOnSmallDisk(disk, 8,
            "printf 'earlier\\n' >" + file + "\ncd ..\nTZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
            std::string(QUILLANE_EXE) + "' -L /PREFIX=f_ /NAME=model /STATUS=New /COMMAND-FILE=f.cmd " +
            "</dev/null >f_console.txt 2>&1\ncode=$?\ncp -a disk/. '" + kept.string() + "/'\nexit $code", status);
        if (!ran) GTEST_SKIP() << "no small file system can be mounted here (unshare -rm or -m and a tmpfs)";
        const std::string console = Console("f_");
        ASSERT_TRUE(WIFEXITED(status)) << console;
        // Code 125 is tested apart from the program's codes, so a failed mount is not reported as
        // a wrong result of PLOT.
        ASSERT_NE(WEXITSTATUS(status), 125) << "the small disk was not mounted";
        EXPECT_EQ(WEXITSTATUS(status), 1) << console;
        EXPECT_NE(console.find("Plot file is incomplete: disk/" + file), std::string::npos) << console;
        EXPECT_NE(console.find("Writing it failed: No space left on device"), std::string::npos) << console;
        EXPECT_NE(console.find("It is removed; the earlier file of that name is back."), std::string::npos) << console;
        // PLOT is the fifth line of f.cmd, after the read, the two SET commands and the display.
        EXPECT_NE(console.find("File f.cmd, line 5: PLOT"), std::string::npos) << console;
        EXPECT_EQ(console.find("Closed plot file"), std::string::npos) << console;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(kept)) left.push_back(e.path().filename().string());
        // The copy took the whole folder, hidden files included, so a partial or temporary file
        // left behind would show up in this list.
        EXPECT_EQ(left, std::vector<std::string>{file});
        EXPECT_EQ(ReadFile(kept / file), "earlier\n");
    }
}

// A PLOT draws the last display again and a PRINT only reads: neither leaves anything to save,
// so the model file and its journal are as the command before them left them. A SET PLOT FILE
// is a change, saved before the next command.
TEST_F(DisplaySession, PlotAndPrintLeaveTheModelFileAsItWas) {
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";
    const std::string copy = "! cp u_model.MOD ";
    // Three copies of the model file are taken inside the session: displayed after the DISPLAY,
    // plotted after two PLOTs and a PRINT, and set after the new plot file name. The journal is
    // copied at the first two points as well.
    std::ofstream(dir_ / "u.cmd") << "FILE READ WAMIT-RESULTS " << data.string() << "/ cylinder\n"
                                  << "SET PLOT FORMAT SVG\nSET PLOT FILE u_ heave\n"
                                  << "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                                  << copy << "displayed\n! cp u_model.MOD-journal displayed.journal\n"
                                  << "PLOT\nPLOT\nPRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                                  << copy << "plotted\n! cp u_model.MOD-journal plotted.journal\n"
                                  << "SET PLOT FILE u_ other\n" << copy << "set\nPLOT\nFILE EXIT\n";
    ASSERT_EQ(RunWith("", "u_", "u.cmd"), 0) << Console("u_");
    EXPECT_EQ(ReadFile(dir_ / "plotted"), ReadFile(dir_ / "displayed"));
    EXPECT_EQ(ReadFile(dir_ / "plotted.journal"), ReadFile(dir_ / "displayed.journal"));
    // This gives the equalities above their weight: the copied file does change when a command
    // leaves something to save.
    EXPECT_NE(ReadFile(dir_ / "set"), ReadFile(dir_ / "plotted"));
    EXPECT_NE(ReadFile(dir_ / "u_heave.svg").find("</svg>"), std::string::npos);
    // No DISPLAY follows the second SET PLOT FILE, so this file shows that PLOT redraws the last
    // display under the new name.
    EXPECT_NE(ReadFile(dir_ / "u_other.svg").find("</svg>"), std::string::npos);
}

// A display with nothing to draw is refused, and PLOT writes no file for it.
TEST_F(DisplaySession, NothingToDrawWritesNoPlotFile) {
    std::ofstream(dir_ / "w.cmd") << "SET PLOT FORMAT SVG\nSET PLOT FILE w_ stats\n"
                                  << "DISPLAY WAVE-STATISTICS ( ZEV-NA )\nPLOT\nFILE EXIT\n";
    EXPECT_EQ(RunWith("", "w_", "w.cmd"), 1);
    const std::string console = Console("w_");
    EXPECT_NE(console.find("Sorry, display of wave statistics not programmed: nothing is drawn"), std::string::npos)
        << console;
    EXPECT_NE(console.find("File w.cmd, line 3: DISPLAY WAVE-STATISTICS"), std::string::npos) << console;
    // The name is built from the prefix w_, the name stats and the SVG extension, as u_heave.svg
    // is in the test above.
    EXPECT_FALSE(fs::exists(dir_ / "w_stats.svg"));
}

TEST_F(DisplaySession, PlotBeforeAnyDisplay) {
    // PLOT is the very first command of a new model, so there is no earlier display to draw again;
    // the run has to fail with a message that says so.
    std::ofstream(dir_ / "early.cmd") << "PLOT\nFILE EXIT\n";
    EXPECT_EQ(RunWith("", "e_", "early.cmd"), 1);
    EXPECT_NE(Console("e_").find("No display has been performed"), std::string::npos) << Console("e_");
}

}  // namespace
