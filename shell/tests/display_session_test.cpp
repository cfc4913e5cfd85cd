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

#include "graphics/vecdrv/cgm/tests/cgmread.h"
#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class DisplaySession : public CommandFileSession {
protected:
    DisplaySession() : CommandFileSession("display") {}

    // A session that imports the cylinder, plots HEAVE at 0 degrees in the format and ends;
    // its exit code.
    int PlotHeave(const std::string& prefix, const std::string& format, const std::string& environment = "") {
        const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";
        std::ofstream(dir_ / (prefix + "plot.cmd"))
            << "FILE READ WAMIT-RESULTS " << data.string() << "/ cylinder\n"
            << "SET PLOT FORMAT " << format << "\n"
            << "SET PLOT FILE " << prefix << " heave\n"
            << "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
            << "PLOT\n"
            << "FILE EXIT\n";
        return RunWith(environment, prefix, prefix + "plot.cmd");
    }
    int RunWith(const std::string& environment, const std::string& prefix, const std::string& commands) {
        const std::string command = "cd '" + dir_.string() + "' && " + environment +
                                    " TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + QUILLANE_EXE + "' -L /PREFIX=" +
                                    prefix + " /NAME=model /STATUS=New /COMMAND-FILE=" + commands +
                                    " </dev/null >" + prefix + "console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Console(const std::string& prefix) const { return ReadFile(dir_ / (prefix + "console.txt")); }
    // Runs a reader on a file of the folder; its exit code and output.
    int Read(const std::string& command, std::string& output) const {
        const fs::path out = dir_ / "reader.txt";
        const int status = std::system(("cd '" + dir_.string() + "' && " + command + " >'" + out.string() + "' 2>&1").c_str());
        output = ReadFile(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Ghostscript renders the PostScript file without error, and the box it draws lies inside the
    // box the file declares in its trailer.
    void ExpectDrawnInsideDeclaredBox(const std::string& file) const {
        std::string out;
        ASSERT_EQ(Read("gs -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + file, out), 0) << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
        std::smatch drawn;
        ASSERT_TRUE(std::regex_search(out, drawn, std::regex(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))")));
        const std::string ps = ReadFile(dir_ / file);
        std::smatch declared;
        std::string::const_iterator from = ps.cbegin();
        std::smatch last;
        const std::regex box(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))");
        bool found = false;
        while (std::regex_search(from, ps.cend(), declared, box)) {
            last = declared;
            found = true;
            from = declared.suffix().first;
        }
        ASSERT_TRUE(found) << "no %%BoundingBox with numbers";
        EXPECT_GE(std::stoi(drawn[1]), std::stoi(last[1]) - 1);
        EXPECT_GE(std::stoi(drawn[2]), std::stoi(last[2]) - 1);
        EXPECT_LE(std::stoi(drawn[3]), std::stoi(last[3]) + 1);
        EXPECT_LE(std::stoi(drawn[4]), std::stoi(last[4]) + 1);
    }
};

TEST_F(DisplaySession, TheDemosPostScriptAndSvgFiles) {
    std::ifstream in(fs::path(QUILLANE_SOURCE_DIR) / "examples/demo.cmd");
    std::ofstream demo(dir_ / "demo.cmd");
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples/data";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("../examples/data/");
        if (at != std::string::npos) line = line.substr(0, at) + data.string() + "/" + line.substr(at + 17);
        demo << line << '\n';
    }
    demo.close();
    ASSERT_EQ(RunWith("", "demo_", "demo.cmd"), 0) << Console("demo_");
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
    if (!Have("python3")) return;
    const fs::path scripts = fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data";
    ASSERT_EQ(Read("python3 '" + (scripts / "ltrcheck.py").string() + "' demo_longterm.csv", out), 0) << out;
    EXPECT_EQ(out, "directions 0.00 90.00 All inc. checked 15\n");
    ASSERT_EQ(Read("python3 '" + (scripts / "tablecheck.py").string() + "' demo_longterm.csv", out), 0) << out;
    EXPECT_EQ(out, "workability rows 1\nfatigue rows 6\n");
}

TEST_F(DisplaySession, HpglAndCgmPlotFilesAreReadByTheirReaders) {
    ASSERT_EQ(PlotHeave("h_", "HPGL-2"), 0) << Console("h_");
    ASSERT_EQ(PlotHeave("c_", "CGM-BINARY"), 0) << Console("c_");
    std::vector<fs::path> hpgl, cgm;
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("h_heave", 0) == 0) hpgl.push_back(e.path());
        if (name.rfind("c_heave", 0) == 0) cgm.push_back(e.path());
    }
    ASSERT_EQ(hpgl.size(), 1u);
    ASSERT_EQ(cgm.size(), 1u);
    std::vector<std::string> problems;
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
    ASSERT_NE(::mkdtemp(templ), nullptr);
    const fs::path config = dir_ / "config", folder = templ;
    fs::create_directories(config / "quillane");
    std::ofstream(config / "quillane" / "profile.ini") << "[windows]\ndevice=folder,PDF," << folder.string() << "\n";
    ASSERT_EQ(PlotHeave("p_", "WINDOWS-PRINTER", "XDG_CONFIG_HOME='" + config.string() + "'"), 0) << Console("p_");
    std::vector<fs::path> documents;
    for (const auto& e : fs::directory_iterator(folder)) documents.push_back(e.path());
    ASSERT_EQ(documents.size(), 1u) << Console("p_");
    EXPECT_EQ(documents[0].extension(), ".pdf");
    std::string out;
    if (Have("qpdf")) {
        EXPECT_EQ(Read("qpdf --check '" + documents[0].string() + "'", out), 0) << out;
    }
    fs::remove_all(folder);
}

TEST_F(DisplaySession, TheScreenDeviceLeavesASnapshot) {
    const fs::path shots = dir_ / "shots";
    fs::create_directories(shots);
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

TEST_F(DisplaySession, PlotBeforeAnyDisplay) {
    std::ofstream(dir_ / "early.cmd") << "PLOT\nFILE EXIT\n";
    EXPECT_EQ(RunWith("", "e_", "early.cmd"), 1);
    EXPECT_NE(Console("e_").find("No display has been performed"), std::string::npos) << Console("e_");
}

}  // namespace
