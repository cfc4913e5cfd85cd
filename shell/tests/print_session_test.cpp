// PRINT RESPONSE-VARIABLE in line-mode sessions of the program on the bundled cylinder: the demo
// (its print file against a golden file, its CSV file read back by Python's csv module against
// the WAMIT motions), the presentation options set from a command file, a real-valued variable,
// and wave lengths that follow the gravity defined in the same run.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;

const fs::path kCylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder";

// The print from its first page on (the banner before it names the machine), the program's
// build date in the page headings made a placeholder.
std::string Pages(const std::string& print) {
    const std::size_t at = print.find('\f');
    if (at == std::string::npos) return std::string();
    static const std::regex built(R"((PROGRAM: .*  )\d\d-[A-Z]{3}-\d{4}(  PAGE:))");
    return std::regex_replace(print.substr(at), built, "$1DD-MMM-YYYY$2");
}

// The rows of a block: from the line that starts with the name to the blank line after it.
std::vector<std::string> Block(const std::string& print, const std::string& name, std::size_t from = 0) {
    std::vector<std::string> lines;
    std::size_t at = print.find("\n " + name + " ", from);
    if (at == std::string::npos) return lines;
    std::istringstream in(print.substr(at + 1));
    for (std::string line; std::getline(in, line) && line.find_first_not_of(' ') != std::string::npos;)
        if (line != "\f") lines.push_back(line);   // a page break inside the block
    return lines;
}

// What a command prints on its standard output, and its exit code.
int Output(const std::string& command, std::string& out) {
    out.clear();
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PrintSession : public CommandFileSession {
protected:
    PrintSession() : CommandFileSession("print") {}
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
    std::string Read(const std::string& name) const { return ReadFile(dir_ / name); }
};

TEST_F(PrintSession, Demo) {
    // The demo as scripts/demo runs it, the cylinder read from the source tree.
    std::string demo = ReadFile(fs::path(QUILLANE_SOURCE_DIR) / "examples/demo.cmd");
    const std::string relative = "../examples/data/wamit/cylinder/";
    ASSERT_NE(demo.find(relative), std::string::npos);
    demo.replace(demo.find(relative), relative.size(), kCylinder.string() + "/");
    // ... and the second-order file too
    const std::string qtf = "../examples/data/qtf/";
    if (demo.find(qtf) != std::string::npos)
        demo.replace(demo.find(qtf), qtf.size(), (fs::path(QUILLANE_SOURCE_DIR) / "examples/data/qtf/").string());
    Write("demo.cmd", demo);
    ASSERT_EQ(Run("demo_", "demo.cmd"), 0) << Read("demo_console.txt");

    const std::string print = Pages(Read("demo_results.LIS"));
    ExpectGolden(print, "demo_results.LIS");
    // The roll in degrees against the period, with its phase.
    EXPECT_NE(print.find(" Period       Wave period, in seconds"), std::string::npos);
    EXPECT_NE(print.find("\n                            10.770 -3.962E-02  3.409E-01  3.432E-01   96.630\n"),
              std::string::npos);
    EXPECT_EQ(Block(print, "ROLL").size(), 48u);

    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
    std::string out;
    const std::string check = "python3 '" + (kData / "rvacsv.py").string() + "' '" +
                              (dir_ / "demo_results.csv").string() + "' '" + (kCylinder / "cylinder.4").string() +
                              "' 3";
    EXPECT_EQ(Output(check, out), 0) << out;
    EXPECT_EQ(out, "rows 96 blocks 2\n");
    // The workability over all directions is the probability-weighted sum of the printed ones.
    const std::string longterm = "python3 '" +
                                 (fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data/tablecheck.py").string() +
                                 "' '" + (dir_ / "demo_longterm.csv").string() + "'";
    EXPECT_EQ(Output(longterm, out), 0) << out;
    EXPECT_NE(out.find("workability rows 1"), std::string::npos) << out;
    // The global overview counts what the import of the cylinder (6 excitation forces, 6
    // motions, 6 mean drift forces) and the demo's CREATE commands stored (SEA1 to SEA3, JON1 and
    // JON2; COS2; two points; HEAVE's response spectra at 0 and 90 degrees in SEA1 to SEA3 and
    // again in SEA3, its two short-term responses and its long-term response; WHEAVE), beside the built-in scatter diagrams ZEV-NA and ZEV-WW; the
    // motion reference point is the import's, at the origin of the WAMIT body.
    const std::string overview = "python3 '" + (kData / "overviewcsv.py").string() + "' '" +
                                 (dir_ / "demo_overview.csv").string() + "'";
    EXPECT_EQ(Output(overview, out), 0) << out;
    EXPECT_EQ(out,
              "1: Wave Exciting Forces Read From File = 6\n"
              "2: Body Motions Read From File = 6\n"
              "3: Far Field Drift Forces Read From File = 0\n"
              "4: Drift Forces Read From File = 6\n"
              "5: Sectional Forces Read From File = 0\n"
              "6: General Responses Read From File = 0\n"
              "7: Sea Surface Elevations Read From File = 0\n"
              "8: Second Order Responses Read & Created = 0\n"
              "9: -\n"
              "10: First Order Response Variables Created = 0\n"
              "11: Wave Spreading Functions Created = 1\n"
              "12: Wave Spectra Created = 5\n"
              "13: Specific Points Created = 2\n"
              "14: Wave Statistics Created = 2\n"
              "15: Response Spectra Created = 8\n"
              "16: Response Cross Spectra Created = 0\n"
              "17: Short Term Responses Calculated = 2\n"
              "18: Long Term Responses Calculated = 1\n"
              "19: Workability Analysis Calculated = 1\n"
              "20: Panel Pressures Read From File = 0\n"
              "21: Relative Motions Read From File = 0\n"
              "22: Second Order Responses Created = 0\n"
              "rows 22\n"
              "MRP 0 0 0 Motion Reference Point\n");
    // The statistics of the six response spectra and the added-mass block at 10.77 s (A x rho of
    // the WAMIT file, rho the start-up 1025 kg/m^3), read back by the csv module.
    const std::string matrix = "python3 '" +
                               (fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data/matrixcsv.py").string() +
                               "' '" + (dir_ / "demo_spectra.csv").string() + "' '" +
                               (kCylinder / "cylinder.1").string() + "' 10.77 1025";
    EXPECT_EQ(Output(matrix, out), 0) << out;
    EXPECT_EQ(out, "spectra rows 6\nmatrix rows 6\n");
}

TEST_F(PrintSession, CylinderBlocks) {
    Write("print.cmd", "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n"
                       "SELECT DATA-SET BODY1\n"
                       "SET PRINT DESTINATION FILE\n"
                       "SET PRINT FILE p_ print\n"
                       "DEFINE PRESENTATION-OPTION SINGLE PERIOD AMPLITUDE RADIANS FIRST-DIRECTION\n"
                       "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE DRIFT1 ) ( ONLY 0 )\n"
                       "DEFINE PRESENTATION-OPTION SINGLE WAVE-LENGTH AMPLITUDE RADIANS FIRST-DIRECTION\n"
                       "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                       "DEFINE CONSTANTS 19.62 1025 0.1 0.1 0.01\n"
                       "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                       "FILE EXIT\n");
    ASSERT_EQ(Run("p_", "print.cmd"), 0) << Read("p_console.txt");
    const std::string print = Pages(Read("p_print.LIS"));

    // Heave against the period: a row per stored period, the longest first.
    const std::vector<std::string> heave = Block(print, "HEAVE");
    ASSERT_EQ(heave.size(), 48u);
    EXPECT_EQ(heave[0], " HEAVE       0.00   0.000  199.980  1.000E+00  1.828E-12  1.000E+00    0.000");
    // The mean drift is real-valued: its amplitude alone, with its sign.
    const std::vector<std::string> drift = Block(print, "DRIFT1");
    ASSERT_EQ(drift.size(), 48u);
    EXPECT_EQ(drift[0], " DRIFT1      0.00   0.000  199.980                       -3.664E-05");

    // Wave lengths by the gravity in force: defining twice the start value's 9.80665 doubles them.
    const std::size_t second = print.find("\n HEAVE ", print.find("WaveLen  "));
    const std::vector<std::string> before = Block(print, "HEAVE", second - 1);
    const std::vector<std::string> after = Block(print, "HEAVE", print.find("\n HEAVE ", second + 1) - 1);
    ASSERT_EQ(before.size(), 48u);
    ASSERT_EQ(after.size(), 48u);
    const std::regex length(R"(^ {26}([ 0-9]{3}\d\.\d{3}) )");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(before[17], a, length)) << before[17];
    ASSERT_TRUE(std::regex_search(after[17], b, length)) << after[17];
    EXPECT_NEAR(std::stod(b[1]) / std::stod(a[1]), 19.62 / 9.80665, 1e-5) << a[1] << " " << b[1];
}

}  // namespace

namespace {

using namespace shelltest;


// A print cut by a full disk (the print files on a small file system of their own), typed at the
// prompt: the cut file is removed and named, the earlier print of another name stays, and the
// session, ended by FILE EXIT, ends with 1.
TEST_F(PrintSession, APrintCutByAFullDiskIsRemovedAndFailsTheRun) {
    const fs::path disk = dir_ / "disk", kept = dir_ / "kept";
    fs::create_directories(disk);
    fs::create_directories(kept);
    Write("typed.cmd", "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n"
                       "SET PRINT DESTINATION FILE\nSET PRINT FILE disk/ heave\n"
                       "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE SURGE PITCH ) ( ONLY 0 90 )\nFILE EXIT\n");
    int status = 0;
    const bool ran = RunOnSmallDisk(disk, 8,
        "printf 'earlier\\n' >earlier.LIS\ncd ..\nTZ=UTC QUILLANE_TEST_NOW=1700000000 '" + std::string(QUILLANE_EXE) +
        "' -L /PREFIX=p_ /NAME=model /STATUS=New <typed.cmd >p_console.txt 2>&1\ncode=$?\n"
        "cp -a disk/. '" + kept.string() + "/'\nexit $code", status);
    if (!ran) GTEST_SKIP() << "no small file system can be mounted here (unshare -rm or -m and a tmpfs)";
    const std::string console = Read("p_console.txt");
    ASSERT_TRUE(WIFEXITED(status)) << console;
    ASSERT_NE(WEXITSTATUS(status), 125) << "the small disk was not mounted";
    EXPECT_EQ(WEXITSTATUS(status), 1) << console;
    EXPECT_NE(console.find("the print is not complete."), std::string::npos) << console;
    EXPECT_NE(console.find("The cut print file is removed:\n      disk/heave.LIS"), std::string::npos) << console;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(kept)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"earlier.LIS"});
}

class MatrixSession : public CommandFileSession {
protected:
    MatrixSession() : CommandFileSession("matrix") {}
};

// The added mass of the cylinder as imported: element 33 at every stored period, the longest
// (199.98 s) being A x rho of its ".1" line.
TEST_F(MatrixSession, CylinderAddedMassElement) {
    std::ofstream(dir_ / "matrix.cmd") << "FILE READ WAMIT-RESULTS " + kCylinder.string() + "/ cylinder\n"
                                          "SELECT DATA-SET BODY1\n"
                                          "SET PRINT DESTINATION FILE\n"
                                          "SET PRINT FILE m_ matrix\n"
                                          "PRINT MATRIX ADDED-MASS BODY1 SINGLE-ELEMENT 33\n"
                                          "FILE EXIT\n";
    ASSERT_EQ(Run("m_", "matrix.cmd"), 0) << ReadFile(dir_ / "m_console.txt");
    const std::string print = Pages(ReadFile(dir_ / "m_matrix.LIS"));
    EXPECT_NE(print.find("Element number: 33  for body BODY1"), std::string::npos) << print;
    // 263.6598 x 1025 kg/m^3 (the start-up water density) = 2.703E+05.
    EXPECT_NE(print.find("\n      4.002  2.651E+05  1.570E+00  3.847E+00\n"), std::string::npos) << print;
    EXPECT_NE(print.find("\n      0.031  2.703E+05  2.000E+02  6.242E+04\n"), std::string::npos) << print;
    const std::regex row(R"(\n +[0-9]\.[0-9]{3}  [0-9]\.[0-9]{3}E\+05 )");
    EXPECT_EQ(std::distance(std::sregex_iterator(print.begin(), print.end(), row), std::sregex_iterator()), 48);
}

}  // namespace
