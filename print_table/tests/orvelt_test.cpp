// Tests of the table interface: one table printed to each destination against golden files,
// the cell formats, definition and destination statuses, folding, the page viewer, new-page
// modes and the table dump.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "print_table/orvane.h"
#include "print_table/tests/pt_testing.h"
#include "print_table/orvelt.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

using pt_testing::CaptureScreen;
using pt_testing::screen;
using pt_testing::Stopped;
using pt_testing::ThrowingStop;

std::int32_t viewer_answer = 1;
int viewer_calls = 0;
std::int32_t Viewer() {
    ++viewer_calls;
    return viewer_answer;
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

constexpr int kFileUnit = 21;
constexpr int kCsvUnit = 22;
constexpr int kDumpUnit = 29;

class OrveltTest : public ::testing::Test {
protected:
    void SetUp() override {
        facts_.now = pt_testing::FixedNow();
        facts_.user = "tester";
        facts_.computer = "testhost";
        facts_.adapter_id = 0;
        SySetFixedFacts(&facts_);
        SetStopHandler(ThrowingStop);
        recio::reset();
        CmdLineReset();
        std::int32_t stars = 5, level = 2;
        MESSAG(6, stars, level);
        OrvaneResetForTests();
        OrveltResetForTests();
        screen.clear();
        viewer_answer = 1;
        viewer_calls = 0;
        WdMsgSetPrintWindowHook(CaptureScreen);
        dir_ = fs::temp_directory_path() /
               ("orvelt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);

        // As the start-up callback does it.
        int st = 0;
        std::int32_t pos = 0;
        INISET();
        PTINIT(kDumpUnit, st);
        ASSERT_EQ(st, 0);
        const std::vector<std::string> titles{"Post-processing of hydrodynamic results"};
        PTPRID("QLSYS", "QUILLANE", "Frequency-domain post-processor", "V1.0-01", " ", " ",
               "15-DEC-2026", 1, titles, st);
        ASSERT_EQ(st, 0);
        PTDDST("FILE", kFileUnit, 0, pos, st);
        ASSERT_EQ(st, 0);
        PTDDST("SCREEN", 6, 1, pos, st);
        ASSERT_EQ(st, 0);
        PTDDST("CSVFILE", kCsvUnit, 2, pos, st);
        ASSERT_EQ(st, 0);
        PTODST("FILE", Dir(), "print", st);
        ASSERT_EQ(st, 0);
        PTODST("CSVFILE", Dir(), "table", st);
        ASSERT_EQ(st, 0);
        PTSDST("SCREEN", pos, st);
        ASSERT_EQ(st, 0);
    }
    void TearDown() override {
        recio::reset();
        PtSetPageViewer(nullptr);
        WdMsgSetPrintWindowHook(nullptr);
        SetStopHandler(nullptr);
        SySetFixedFacts(nullptr);
        CmdLineReset();
        OrveltResetForTests();
        OrvaneResetForTests();
        fs::remove_all(dir_);
    }
    std::string Dir() const { return dir_.string() + "/"; }

    void Select(const char* destination) {
        int st = 0;
        std::int32_t pos = 0;
        PTSDST(destination, pos, st);
        ASSERT_EQ(st, 0);
        PTPWMD();
    }

    // Defines a table: each column as heading, description, format, width, decimals.
    struct Col {
        std::string heading, description, format;
        std::int32_t width, decimals;
    };
    std::int32_t Define(const std::string& name, const std::vector<std::string>& titles,
                        const std::vector<Col>& cols) {
        int st = 0;
        std::int32_t h = 0;
        bool exists = false;
        PTOTAB(name, 3, h, exists, st);
        EXPECT_EQ(st, 0);
        EXPECT_FALSE(exists);
        for (const std::string& t : titles) {
            PTTITL(h, t, st);
            EXPECT_EQ(st, 0) << t;
        }
        PTBCOL(h, st);
        EXPECT_EQ(st, 0);
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const std::int32_t c = static_cast<std::int32_t>(k + 1);
            PTDCOL(h, 1, c, cols[k].heading, cols[k].description, cols[k].format, st);
            EXPECT_EQ(st, 0) << cols[k].heading;
            if (cols[k].width > 0) {
                PTCWID(h, 1, c, cols[k].width, cols[k].decimals, st);
                EXPECT_EQ(st, 0) << cols[k].heading;
            }
        }
        PTLAYT(h, st);
        EXPECT_EQ(st, 0);
        PTETAB(h, st);
        EXPECT_EQ(st, 0);
        return h;
    }

    // The sample table of the golden files.
    void PrintSample() {
        const std::int32_t h = Define(
            "MOTIONS", {"Transfer functions of body motions", "Wave direction 180.0 deg"},
            {{"No.", "Sequence number of the wave frequency", "I", 4, 0},
             {"Period [s]", "Wave period", "F", 10, 2},
             {"Amplitude", "Response amplitude per unit wave amplitude.SP.Translations in m/m, "
                           "rotations in deg/m", "E", 11, 3},
             {"Phase", "Phase angle of the response relative to the wave crest at the origin of the "
                       "global axes, in degrees; positive when the response leads the wave.br.Lagging "
                       "responses have negative phase angles", "F", 8, 1},
             {"Status", "", "A", 8, 0},
             {"", "Remark on the row", "A", 12, 0}});
        int st = 0;
        std::int32_t handle = 0;
        PTSPRT("MOTIONS", handle, st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(handle, h);
        PTNOME(h, st);
        ASSERT_EQ(st, 0);
        PTTEXT(h, "Results for the intact condition", st);
        ASSERT_EQ(st, 0);
        std::int32_t mode = 2;
        PTPAGE(h, mode, st);
        ASSERT_EQ(st, 0);
        struct Row {
            std::int32_t no;
            float period, amplitude, phase;
            const char* status;
        };
        const Row rows[] = {{1, 25.0f, 0.98765f, -12.34f, "OK"},
                            {22, 123456.7f, 1.5e-5f, 179.96f, "CHECK"},
                            {-333, -3.14159f, 0.0f, -100000.0f, ""},
                            {44444, 0.05f, -2.5e12f, 0.04f, "a long status text"}};
        for (const Row& r : rows) {
            PTPINT(h, 1, 1, r.no, st);
            EXPECT_EQ(st, 0);
            PTPREA(h, 1, 2, r.period, st);
            EXPECT_EQ(st, 0);
            PTPREA(h, 1, 3, r.amplitude, st);
            EXPECT_EQ(st, 0);
            PTPREA(h, 1, 4, r.phase, st);
            EXPECT_EQ(st, 0);
            PTPTXT(h, 1, 5, r.status, st);
            EXPECT_EQ(st, 0);
            PTEROW(h, st);
            EXPECT_EQ(st, 0);
            EXPECT_FALSE(PTSTOP());
        }
        std::int32_t code = 2;
        PTPNTX(h, 1, 2, "not computed", code, st);
        EXPECT_EQ(st, 0);
        code = 7;
        PTPNTX(h, 1, 6, "see note", code, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(code, 1);
        PTEROW(h, st);
        EXPECT_EQ(st, 0);
    }

    void ExpectGolden(const std::vector<std::string>& actual, const std::string& name) {
        const fs::path golden = fs::path(QUILLANE_SOURCE_DIR) / "print_table/tests/data" / name;
        if (std::getenv("QUILLANE_UPDATE_GOLDEN")) {
            std::ofstream out(golden);
            for (const std::string& l : actual) out << l << '\n';
        }
        EXPECT_EQ(actual, ReadLines(golden)) << "golden file " << golden;
    }

    // The print file from its first page break on (the start banner above it names the
    // machine); the banner itself must be there.
    std::vector<std::string> PrintedPages(int unit, const fs::path& path) {
        recio::close(unit);
        const std::vector<std::string> lines = ReadLines(path);
        std::size_t first = 0;
        while (first < lines.size() && lines[first] != "\f") ++first;
        bool banner = false;
        for (std::size_t i = 0; i < first; ++i)
            banner = banner || lines[i].find("Program id   : V1.0-01") != std::string::npos;
        EXPECT_TRUE(banner) << path;
        return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
    }

    SyFixedFacts facts_;
    fs::path dir_;
};

TEST_F(OrveltTest, SampleTableOnTheScreen) {
    Select("SCREEN");
    PrintSample();
    ExpectGolden(screen, "sample_screen.txt");
}

TEST_F(OrveltTest, SampleTableInThePrintFile) {
    Select("FILE");
    PrintSample();
    ASSERT_TRUE(fs::exists(dir_ / "print.LIS"));
    ExpectGolden(PrintedPages(kFileUnit, dir_ / "print.LIS"), "sample_file.lis");
}

TEST_F(OrveltTest, SampleTableInTheCsvFile) {
    Select("CSVFILE");
    PrintSample();
    ASSERT_TRUE(fs::exists(dir_ / "table.csv"));
    ExpectGolden(PrintedPages(kCsvUnit, dir_ / "table.csv"), "sample_table.csv");
}

// A CSV file reads back with Python's csv module (delimiter ";") into the table's rows and
// columns: texts holding ";" or double quotes, a heading holding ";", and a text that runs past
// its field each stay one cell.
TEST_F(OrveltTest, CsvReadsBackIntoTheTablesCells) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
    Select("CSVFILE");
    const std::int32_t h = Define("CELLS", {"Cells with separators"},
                                  {{"Case", "", "A", 12, 0}, {"Load; kN", "", "F", 10, 2},
                                   {"Count", "", "I", 6, 0}, {"Remark \"R\"", "", "A", 20, 0}});
    int st = 0;
    std::int32_t handle = 0;
    PTSPRT("CELLS", handle, st);
    ASSERT_EQ(st, 0);
    PTPTXT(h, 1, 1, "a;b", st);
    PTPREA(h, 1, 2, 1.5f, st);
    PTPINT(h, 1, 3, 3, st);
    PTPTXT(h, 1, 4, "say \"hi\"", st);
    PTEROW(h, st);
    PTPTXT(h, 1, 1, "plain", st);
    PTPREA(h, 1, 2, -2.25f, st);
    PTPINT(h, 1, 3, 40, st);
    PTPTXT(h, 1, 4, "x;y;\"z\"", st);
    PTEROW(h, st);
    std::int32_t code = 2;
    PTPNTX(h, 1, 2, "no value; see remark", code, st);
    PTPTXT(h, 1, 4, "end", st);
    PTEROW(h, st);
    ASSERT_EQ(st, 0);
    recio::close(kCsvUnit);

    const fs::path out = dir_ / "cells.txt";
    const std::string cmd = "python3 -c \"import csv,sys\n"
                            "with open(sys.argv[1], newline='') as f, open(sys.argv[2], 'w') as o:\n"
                            "    for r in csv.reader(f, delimiter=';'): o.write(chr(31).join(c.strip() for c in r) + chr(10))\" " +
                            (dir_ / "table.csv").string() + " " + out.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : ReadLines(out)) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        for (std::string c; std::getline(in, c, '\x1f');) cells.push_back(c);
        rows.push_back(cells);
    }
    const std::vector<std::string> heading = {"Case", "Load; kN", "Count", "Remark \"R\""};
    std::size_t at = 0;
    while (at < rows.size() && rows[at] != heading) ++at;
    ASSERT_LT(at, rows.size()) << "no heading row read back";
    const std::vector<std::vector<std::string>> expected = {
        {"a;b", "1.50", "3", "say \"hi\""},
        {"plain", "-2.25", "40", "x;y;\"z\""},
        {"", "no value; see remark", "", "end"},
    };
    ASSERT_GE(rows.size(), at + 2 + expected.size());
    EXPECT_EQ(rows[at + 1].size(), 4u) << "the line of dashes";
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[at + 2 + i], expected[i]) << "row " << i + 1;
}

// A prefix or file name that would be cut to its 80 characters names another file: refused
// with a message and status 122, and the destination's file stays as it was.
TEST_F(OrveltTest, FilePrefixAndNameOverTheirRoomAreRefused) {
    const std::string dir = Dir();
    ASSERT_LT(dir.size(), 70u);
    const std::string prefix80 = dir + std::string(79 - dir.size(), 'p') + "/";
    const std::string prefix81 = dir + std::string(80 - dir.size(), 'p') + "/";
    struct Case { std::string prefix, name; int status; };
    const Case cases[] = {
        {prefix81, "cut", 122},
        {"  " + prefix81, "cut", 122},
        {dir, std::string(81, 'n'), 122},
        {prefix80, "fits", 0},
        {dir, std::string(80, 'n'), 0},
    };
    for (const Case& c : cases) {
        int st = -1;
        PTODST("CSVFILE", c.prefix, c.name, st);
        EXPECT_EQ(st, c.status) << c.prefix.size() << " + " << c.name.size();
        if (st == 0) {
            PTODST("CSVFILE", dir, "table", st);
            ASSERT_EQ(st, 0);
        }
    }
    // The refused names left the destination on its own file.
    int st = -1;
    PTODST("CSVFILE", prefix81, "cut", st);
    Select("CSVFILE");
    PrintSample();
    EXPECT_TRUE(fs::exists(dir_ / "table.csv"));
    EXPECT_FALSE(fs::exists(dir_ / std::string(80 - dir.size(), 'p')));
}

// One value in a one-column table on the screen; the line shown is the field (no heading, so
// the field starts in column 1), trailing blanks cut.
TEST_F(OrveltTest, CellFormats) {
    struct Case {
        const char* format;
        std::int32_t width, decimals;
        enum { kInt, kReal, kText } kind;
        std::int32_t i;
        float r;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"I", 3, 0, Case::kInt, 999, 0, "", "999"},
        {"I", 3, 0, Case::kInt, 1000, 0, "", "***"},
        {"I", 3, 0, Case::kInt, -99, 0, "", "-99"},
        {"I", 3, 0, Case::kInt, -100, 0, "", "***"},
        {"I", 3, 0, Case::kInt, 0, 0, "", "  0"},
        {"I", 11, 0, Case::kInt, -2147483647 - 1, 0, "", "-2147483648"},
        {"F", 8, 2, Case::kReal, 0, 99999.99f, "", "99999.99"},
        {"F", 8, 2, Case::kReal, 0, 100000.0f, "", "********"},
        {"F", 8, 2, Case::kReal, 0, -9999.99f, "", "-9999.99"},
        {"F", 8, 2, Case::kReal, 0, -10000.0f, "", "********"},
        {"F", 8, 2, Case::kReal, 0, 0.5f, "", "    0.50"},
        {"F", 8, 2, Case::kReal, 0, -0.004f, "", "    0.00"},
        {"F", 4, 2, Case::kReal, 0, 0.5f, "", "0.50"},
        {"F", 4, 2, Case::kReal, 0, -0.5f, "", "-.50"},
        {"F", 6, 0, Case::kReal, 0, 99.999f, "", "99.999"},     // 0 decimals: the template's 3
        {"F", 6, 0, Case::kReal, 0, 100.0f, "", "******"},
        {"F", 10, 3, Case::kReal, 0, 999999.9995f, "", "**********"},   // rounds past the field
        {"E", 10, 3, Case::kReal, 0, 12345.6f, "", " 1.235E+04"},
        {"E", 10, 3, Case::kReal, 0, 0.0f, "", " 0.000E+00"},
        {"E", 10, 3, Case::kReal, 0, -0.00098765f, "", "-9.877E-04"},
        {"E", 10, 3, Case::kReal, 0, 9.9996f, "", " 1.000E+01"},
        {"E", 10, 3, Case::kReal, 0, 1.0e-30f, "", " 1.000E-30"},
        {"E", 10, 3, Case::kReal, 0, 1.0e-40f, "", " 1.000E-40"},
        {"E", 10, 3, Case::kReal, 0, -3.4e38f, "", "-3.400E+38"},
        {"E", 7, 3, Case::kReal, 0, 1.0f, "", "*******"},
        {"E", 12, 5, Case::kReal, 0, 3.14159265f, "", " 3.14159E+00"},
        {"A", 72, 0, Case::kText, 0, 0, "0123456789012345678901234567890123456789012345678901234567890123456789ABCDEFGH",
         "0123456789012345678901234567890123456789012345678901234567890123456789AB"},
        {"A", 8, 0, Case::kText, 0, 0, "  lead", "  lead"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.width) + "." + std::to_string(c.decimals) +
                     " -> " + c.shown);
        OrveltResetForTests();
        int st = 0;
        std::int32_t pos = 0;
        PTINIT(kDumpUnit, st);
        PTDDST("SCREEN", 6, 1, pos, st);
        Select("SCREEN");
        const std::string name = "T" + std::to_string(++n);
        const std::int32_t h = Define(name, {}, {{"", "", c.format, c.width, c.decimals}});
        std::int32_t handle = 0;
        PTSPRT(name, handle, st);
        ASSERT_EQ(st, 0);
        if (c.kind == Case::kInt) PTPINT(h, 1, 1, c.i, st);
        else if (c.kind == Case::kReal) PTPREA(h, 1, 1, c.r, st);
        else PTPTXT(h, 1, 1, c.text, st);
        EXPECT_EQ(st, 0);
        screen.clear();
        PTEROW(h, st);
        EXPECT_EQ(st, 0);
        ASSERT_FALSE(screen.empty());
        EXPECT_EQ(screen.back(), std::string(c.shown));
    }
}

// Cell routines refuse a column of another type, and the type of value the column has not.
TEST_F(OrveltTest, CellStatuses) {
    const std::int32_t h = Define("CELLS", {}, {{"N", "", "I", 0, 0}, {"X", "", "F", 0, 0},
                                                {"S", "", "A", 0, 0}, {"D", "", "DE", 0, 0}});
    int st = 0;
    std::int32_t handle = 0, code = 1;
    PTPINT(h, 1, 1, 1, st);
    EXPECT_EQ(st, 101) << "no print yet";
    PTSPRT("CELLS", handle, st);
    ASSERT_EQ(st, 0);
    PTPINT(h, 1, 2, 1, st);
    EXPECT_EQ(st, 107);
    PTPREA(h, 1, 1, 1.0f, st);
    EXPECT_EQ(st, 113);
    PTPREA(h, 1, 4, 1.0f, st);
    EXPECT_EQ(st, 113) << "double columns take no reals";
    PTPTXT(h, 1, 1, "x", st);
    EXPECT_EQ(st, 114);
    PTPTXT(h, 1, 1, "   ", st);
    EXPECT_EQ(st, 0) << "a blank text does nothing";
    PTPINT(h, 2, 1, 1, st);
    EXPECT_EQ(st, 39);
    PTPINT(h, 1, 5, 1, st);
    EXPECT_EQ(st, 45);
    PTPNTX(h, 1, 4, "n/a", code, st);
    EXPECT_EQ(st, 0) << "text fits any column";
    PTPNTX(h + 1, 1, 1, "x", code, st);
    EXPECT_EQ(st, 101);
}

TEST_F(OrveltTest, DefinitionStatuses) {
    int st = 0;
    std::int32_t h = 0;
    bool exists = false;
    PTOTAB("", 3, h, exists, st);
    EXPECT_EQ(st, 4);
    PTOTAB("ELEVENCHARS", 3, h, exists, st);
    EXPECT_EQ(st, 4);
    PTOTAB("T", 5, h, exists, st);
    EXPECT_EQ(st, 5);
    PTOTAB("   ", 3, h, exists, st);
    EXPECT_EQ(st, 6);
    PTTITL(1, "x", st);
    EXPECT_EQ(st, 8);
    PTOTAB("T", 3, h, exists, st);
    ASSERT_EQ(st, 0);
    PTOTAB("U", 3, h, exists, st);
    EXPECT_EQ(st, 7) << "a definition is open";
    PTTITL(h + 1, "x", st);
    EXPECT_EQ(st, 17);
    PTTITL(h, "   ", st);
    EXPECT_EQ(st, 6);
    PTTITL(h, std::string(1311, 'x'), st);
    EXPECT_EQ(st, 10);
    for (int i = 0; i < 10; ++i) PTTITL(h, "title", st);
    PTTITL(h, "eleventh", st);
    EXPECT_EQ(st, 9);
    PTDCOL(h, 1, 1, "A", "", "I", st);
    EXPECT_EQ(st, 35) << "columns not begun";
    PTBCOL(h, st);
    ASSERT_EQ(st, 0);
    PTBCOL(h, st);
    EXPECT_EQ(st, 28);
    struct Case {
        std::int32_t group, column;
        const char* heading;
        const char* format;
        int status;
    } const cols[] = {
        {2, 1, "A", "I", 39}, {1, 37, "A", "I", 40}, {1, 0, "A", "I", 41}, {1, 2, "A", "I", 43},
        {1, 1, "A", "X", 26}, {1, 1, "A", "I", 0},   {1, 1, "A", "I", 43}, {1, 2, "B", "F", 0},
        {1, 3, "C", "E", 0},  {1, 4, "D", "A", 0},   {1, 1, "A", "I", 42}, {1, 5, "", "DF", 0},
    };
    for (const Case& c : cols) {
        PTDCOL(h, c.group, c.column, c.heading, "", c.format, st);
        EXPECT_EQ(st, c.status) << c.column << " " << c.format;
    }
    PTDCOL(h, 1, 6, std::string(61, 'h'), "", "I", st);
    EXPECT_EQ(st, 47);
    struct Width {
        std::int32_t column, width, decimals;
        int status;
    } const widths[] = {
        {1, 0, 0, 31}, {1, 21, 0, 31}, {1, 20, 0, 0}, {2, 2, 0, 33},  {2, 6, 5, 67}, {2, 6, 4, 0},
        {3, 6, 3, 33}, {3, 7, 3, 0},   {4, 73, 0, 34}, {4, 72, 0, 0}, {9, 5, 0, 45},
    };
    for (const Width& w : widths) {
        PTCWID(h, 1, w.column, w.width, w.decimals, st);
        EXPECT_EQ(st, w.status) << "column " << w.column << " width " << w.width;
    }
    PTETAB(h, st);
    EXPECT_EQ(st, 74) << "columns still open";
    PTLAYT(h, st);
    ASSERT_EQ(st, 0);
    PTETAB(h, st);
    EXPECT_EQ(st, 0);
    PTOTAB("T", 3, h, exists, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(exists);
    PTCTAB("NONE", st);
    EXPECT_EQ(st, 121);
}

// Kind 3 with one group: columns left to right, each as wide as the larger of heading and
// value, one blank between; a value narrower than its heading is centred under it; widths
// default to the template's.
TEST_F(OrveltTest, LayoutOfCells) {
    const std::int32_t h = Define("LAY", {}, {{"Frequency", "", "F", 6, 2}, {"N", "", "I", 0, 0},
                                              {"", "", "A", 0, 0}, {"Exp", "", "DE", 0, 0}});
    struct Case {
        std::int32_t slot_index, attribute, value;
    } const cases[] = {
        {0, 4, 6},  {0, 8, 2},   // "Frequency" 9 wide: value 6 centred at 1 + (9 - 6) / 2
        {1, 4, 8},  {1, 8, 11},  // template width 8, after 9 + 1
        {2, 4, 8},  {2, 8, 20},
        {3, 4, 10}, {3, 8, 29},  {3, 6, 3}, {3, 17, 1},   // double template: 10 wide, 3 decimals
    };
    // Slots: 4 templates first, then the columns in order.
    for (const Case& c : cases)
        EXPECT_EQ(PTGFPR(h, 5 + c.slot_index, c.attribute), c.value)
            << "column " << c.slot_index + 1 << " attribute " << c.attribute;
}

TEST_F(OrveltTest, SixthTableDropsTheEntryAfterTheLastUsed) {
    for (int i = 1; i <= 5; ++i) Define("T" + std::to_string(i), {"title"}, {{"A", "d", "I", 0, 0}});
    int st = 0;
    std::int32_t h = 0;
    bool exists = false;
    PTOTAB("T6", 3, h, exists, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(h, 1) << "after entry 5 comes 1";
    EXPECT_FALSE(exists);
    std::int32_t handle = 0;
    PTSPRT("T1", handle, st);
    EXPECT_EQ(st, 7) << "T6 is being defined";
    PTBCOL(h, st);
    PTDCOL(h, 1, 1, "A", "", "I", st);
    PTLAYT(h, st);
    PTETAB(h, st);
    PTSPRT("T1", handle, st);
    EXPECT_EQ(st, 88) << "T1 was dropped";
    PTOTAB("T7", 3, h, exists, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(h, 2);
}

TEST_F(OrveltTest, DestinationStatusesAndSizes) {
    int st = 0;
    std::int32_t pos = 0;
    PTDDST("", 30, 0, pos, st);
    EXPECT_EQ(st, 92);
    PTDDST("ELEVENCHARS", 30, 0, pos, st);
    EXPECT_EQ(st, 93);
    PTDDST("X", 30, 3, pos, st);
    EXPECT_EQ(st, 62);
    PTDDST("SCREEN", 30, 1, pos, st);
    EXPECT_EQ(st, 95);
    EXPECT_EQ(pos, 2);
    PTDDST("D4", 30, 0, pos, st);
    EXPECT_EQ(st, 0);
    PTDDST("D5", 30, 0, pos, st);
    EXPECT_EQ(st, 0);
    PTDDST("D6", 30, 0, pos, st);
    EXPECT_EQ(st, 1);
    PTSDST("NOWHERE", pos, st);
    EXPECT_EQ(st, 89);
    PTODST("SCREEN", "", "x", st);
    EXPECT_EQ(st, 118);
    PTODST("NOWHERE", "", "x", st);
    EXPECT_EQ(st, 89);
    PTODST("FILE", "", "   ", st);
    EXPECT_EQ(st, 117);
    PTDSIZ(9, 10, 10, st);
    EXPECT_EQ(st, 2);
    PTCDST(0, 9, st);
    EXPECT_EQ(st, 2);

    // Page-width modes by line width; PTDSIZ caps the width and keeps a page length of 0.
    struct Width {
        std::int32_t width, mode;
    } const widths[] = {{80, 2}, {132, 1}, {133, 3}, {2000, 3}, {79, 2}};
    for (const Width& w : widths) {
        PTDSIZ(1, 0, w.width, st);
        ASSERT_EQ(st, 0);
        Select("FILE");
        EXPECT_EQ(PAGSTA().width_mode, w.mode) << w.width;
    }
    // A CSV destination renamed with leading blanks: created only by the next print, ".csv".
    PTODST("CSVFILE", "  " + Dir(), "  renamed", st);
    ASSERT_EQ(st, 0);
    EXPECT_FALSE(fs::exists(dir_ / "renamed.csv"));
    Select("CSVFILE");
    Define("C", {}, {{"A", "", "I", 0, 0}});
    std::int32_t h = 0;
    PTSPRT("C", h, st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(fs::exists(dir_ / "renamed.csv"));
}

TEST_F(OrveltTest, ScreenHeightDefaultsTo24Lines) {
    // The screen destination of the fixture: 24 lines, 79 columns; the viewer is asked when
    // a row would fill the 24th line.
    Select("SCREEN");
    PtSetPageViewer(Viewer);
    const std::int32_t h = Define("S", {}, {{"Value", "", "I", 0, 0}});
    int st = 0;
    std::int32_t handle = 0;
    PTSPRT("S", handle, st);
    ASSERT_EQ(st, 0);
    int rows = 0;
    while (viewer_calls == 0 && rows < 100) {
        PTPINT(h, 1, 1, ++rows, st);
        PTEROW(h, st);
        ASSERT_EQ(st, 0);
    }
    EXPECT_EQ(rows, 24);
}

// The viewer's answers: 2 stops the output until the next print, 3 or more is an error.
TEST_F(OrveltTest, ViewerStopsOutput) {
    Select("SCREEN");
    int st = 0;
    std::int32_t pos = 0;
    PTDSIZ(2, 6, 0, st);
    PtSetPageViewer(Viewer);
    const std::int32_t h = Define("V", {}, {{"Value", "", "I", 0, 0}});
    std::int32_t handle = 0;
    PTSPRT("V", handle, st);
    ASSERT_EQ(st, 0);
    std::int32_t mode = 2;
    PTPAGE(h, mode, st);
    ASSERT_EQ(st, 0);
    viewer_answer = 2;
    for (int i = 1; i <= 10; ++i) {
        PTPINT(h, 1, 1, i, st);
        PTEROW(h, st);
        ASSERT_EQ(st, 0);
    }
    EXPECT_TRUE(PTSTOP());
    const std::vector<std::string> expected{"   Value", "--------", "       1", "       2", "       3"};
    EXPECT_EQ(screen, expected);
    PTTEXT(h, "more", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(screen.size(), expected.size()) << "nothing after the stop";

    viewer_answer = 3;
    PTSPRT("V", handle, st);
    ASSERT_EQ(st, 0);
    EXPECT_FALSE(PTSTOP()) << "the next print clears the stop";
    PTSKIP(h, 0, 1, st);
    EXPECT_EQ(st, 100);
    (void)pos;
}

// The viewer's answer 0 suspends the output: free lines answer -8 until PTSTOP is called.
TEST_F(OrveltTest, ViewerSuspendsOutput) {
    Select("SCREEN");
    int st = 0;
    PTDSIZ(2, 3, 0, st);
    PtSetPageViewer(Viewer);
    const std::int32_t h = Define("W", {}, {{"Value", "", "I", 0, 0}});
    std::int32_t handle = 0;
    PTSPRT("W", handle, st);
    ASSERT_EQ(st, 0);
    viewer_answer = 0;
    for (const char* text : {"one", "two", "three"}) {
        PTTEXT(h, text, st);
        ASSERT_EQ(st, 0) << text;
    }
    EXPECT_EQ(viewer_calls, 1);
    PTTEXT(h, "four", st);
    EXPECT_EQ(st, -8);
    EXPECT_FALSE(PTSTOP());
    viewer_answer = 1;
    PTTEXT(h, "five", st);
    EXPECT_EQ(st, 0);
    const std::vector<std::string> expected{"one", "two", "five"};
    EXPECT_EQ(screen, expected);
}

// New-page modes on the print file: 0 breaks the page for every print, 1 continues, 2 breaks
// once and then continues.
TEST_F(OrveltTest, NewPageModes) {
    Select("FILE");
    const std::int32_t h = Define("N", {"Numbers"}, {{"Value", "", "I", 0, 0}});
    int st = 0;
    std::int32_t handle = 0;
    auto print = [&] {
        PTSPRT("N", handle, st);
        ASSERT_EQ(st, 0);
        PTPINT(h, 1, 1, 7, st);
        PTEROW(h, st);
        ASSERT_EQ(st, 0);
    };
    print();             // mode 0: a page
    print();             // mode 0: another page
    PTNPMD(1);
    print();             // continues
    PTNPMD(2);
    print();             // a page
    print();             // continues
    const std::vector<std::string> lines = PrintedPages(kFileUnit, dir_ / "print.LIS");
    int breaks = 0, rows = 0;
    for (const std::string& l : lines) {
        breaks += l == "\f";
        rows += l == "        7";
    }
    EXPECT_EQ(breaks, 3);
    EXPECT_EQ(rows, 5);
}

// A row wider than the destination folds onto physical lines that end in the same column; a
// row that would need more lines than the writer holds is refused.
TEST_F(OrveltTest, FoldingOnANarrowFile) {
    int st = 0;
    PTDSIZ(1, 0, 80, st);
    Select("FILE");
    std::vector<Col> cols;
    for (int k = 1; k <= 10; ++k) cols.push_back({"Column " + std::to_string(k), "", "I", 9, 0});
    const std::int32_t h = Define("FOLD", {}, cols);   // 10 items of 9 + 1: 99 columns wide
    std::int32_t handle = 0;
    PTSPRT("FOLD", handle, st);
    ASSERT_EQ(st, 0);
    for (int k = 1; k <= 10; ++k) PTPINT(h, 1, k, k * 11, st);
    PTEROW(h, st);
    ASSERT_EQ(st, 0);
    const std::vector<std::string> lines = PrintedPages(kFileUnit, dir_ / "print.LIS");
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    const std::vector<std::string> expected{
        "  Column 1  Column 2  Column 3  Column 4  Column 5  Column 6  Column 7  Column 8",
        "                                                              Column 9 Column 10",
        " -------------------------------------------------------------------------------",
        "        11        22        33        44        55        66        77        88",
        "                                                                    99       110",
    };
    EXPECT_EQ(tail, expected);

    std::vector<Col> many;
    for (int k = 1; k <= 15; ++k) many.push_back({"", "", "A", 72, 0});
    Define("MANY", {}, many);
    PTSPRT("MANY", handle, st);
    EXPECT_EQ(st, 91) << "15 physical lines do not fit the row buffers";
}

// A start refused for what the user can change names what was refused, stops the output before
// a line is written, and fails the print command's outcome once; the next start prints again.
TEST_F(OrveltTest, RefusedStartIsReportedAndStopsTheOutput) {
    std::ofstream(dir_ / "plain") << "a file where a folder should be\n";
    std::vector<Col> folded;
    for (int k = 1; k <= 15; ++k) folded.push_back({"", "", "A", 72, 0});
    struct Case {
        const char* name;
        const char* destination;
        std::int32_t position, width;   // the destination's position and line width (0: as set up)
        std::string file_prefix;        // the CSV file's folder ("": as set up)
        std::vector<Col> columns;
        int status;
        std::string message;            // on the console
        std::int32_t page = 0;          // the destination's page length (0: as set up)
    };
    const Case cases[] = {
        {"column wider than the line", "SCREEN", 2, 30, "", {{"Value", "", "I", 8, 0}, {"Description", "", "A", 35, 0}},
         90,
         "   ** Print table REFUSED is not printed: column 2 (Description) takes 35 characters,\n"
         "      more than a line of the 30 characters of destination SCREEN.\n"},
        {"row folding past the row buffers", "FILE", 1, 80, "", folded, 91,
         "   ** Print table REFUSED is not printed: a row folds onto more than 14 lines\n"
         "      of the 80 characters of destination FILE.\n"},
        // The identification lines, the title, the heading and its rule, and a row: 7 lines.
        {"page shorter than the headings and a row", "FILE", 1, 0, "", {{"Value", "", "I", 8, 0}}, 92,
         "   ** Print table REFUSED is not printed: its headings and one row take 7 lines,\n"
         "      a page of destination FILE holds 5.\n      A larger page height lets it print.\n", 5},
        {"missing folder", "CSVFILE", 3, 0, Dir() + "missing/", {{"Value", "", "I", 8, 0}}, 120,
         "   ** Print table REFUSED is not printed: the print file cannot be opened:\n      " + Dir() +
             "missing/table.csv\n      FILE NOT FOUND\n"},
        {"a file for the folder", "CSVFILE", 3, 0, Dir() + "plain/", {{"Value", "", "I", 8, 0}}, 120,
         "   ** Print table REFUSED is not printed: the print file cannot be opened:\n      " + Dir() +
             "plain/table.csv\n      OPEN FAILURE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int st = 0;
        if (c.width > 0 || c.page > 0) PTDSIZ(c.position, c.page, c.width, st);
        if (!c.file_prefix.empty()) PTODST("CSVFILE", c.file_prefix, "table", st);
        Select(c.destination);
        screen.clear();
        const std::int32_t h = Define("REFUSED", {"Refused"}, c.columns);
        std::int32_t handle = 0;
        ::testing::internal::CaptureStdout();
        PTSPRT("REFUSED", handle, st);
        const std::string told = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(told, c.message);
        EXPECT_TRUE(PTSTOP());
        // Nothing the caller goes on with reaches the destination.
        PTNOME(h, st);
        PTTEXT(h, "a line after the refusal", st);
        PTPINT(h, 1, 1, 7, st);
        PTEROW(h, st);
        EXPECT_TRUE(screen.empty());
        EXPECT_FALSE(fs::exists(dir_ / "print.LIS"));
        EXPECT_FALSE(fs::exists(dir_ / "table.csv"));
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(PtWriteFailed());
        EXPECT_FALSE(PtWriteFailed());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "reported once, as it was refused";
        PTCTAB("REFUSED", st);

        // A table that fits prints on the same destination once it can.
        if (c.width > 0) PTDSIZ(c.position, 0, 131, st);
        if (c.page > 0) PTDSIZ(c.position, 7, 0, st);   // just room for the headings and a row
        if (!c.file_prefix.empty()) PTODST("CSVFILE", Dir(), "table", st);
        const std::int32_t g = Define("FITS", {"Fits"}, {{"Value", "", "I", 8, 0}});
        PTSPRT("FITS", handle, st);
        EXPECT_EQ(st, 0);
        EXPECT_FALSE(PTSTOP());
        PTPINT(g, 1, 1, 4242, st);
        PTEROW(g, st);
        EXPECT_EQ(st, 0);
        EXPECT_FALSE(PtWriteFailed());
        PTCTAB("FITS", st);
        std::string printed;
        for (const std::string& line : screen) printed += line + "\n";
        if (c.position != 2) {
            PTCDST(0, c.position, st);
            const fs::path file = dir_ / (c.position == 1 ? "print.LIS" : "table.csv");
            for (const std::string& line : ReadLines(file)) printed += line + "\n";
            fs::remove(file);
            PTODST(c.destination, Dir(), c.position == 1 ? "print" : "table", st);   // opened anew
        }
        EXPECT_NE(printed.find("    4242"), std::string::npos) << printed;
    }
}

// A title longer than the sub heading's room is cut with a warning, and the print goes on.
TEST_F(OrveltTest, LongTitleIsCut) {
    int st = 0;
    PTDSIZ(1, 0, 79, st);
    Select("FILE");
    const std::string title = "A title that is much longer than the forty-four characters of room";
    const std::int32_t h = Define("LONG", {title}, {{"Value", "", "I", 0, 0}});
    std::int32_t handle = 0;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    PTSPRT("LONG", handle, st);
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(st, 0);
    EXPECT_NE(out.find("cut to 44 characters"), std::string::npos) << out;
    PTEROW(h, st);
    const std::vector<std::string> lines = PrintedPages(kFileUnit, dir_ / "print.LIS");
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5].substr(19, 44), title.substr(0, 44));
}

// Four program title lines make six identification lines: the page shows five, each cut to the
// room of a 79-column page, and the print goes on.
TEST_F(OrveltTest, FourProgramTitlesOnANarrowFile) {
    int st = 0;
    const std::vector<std::string> titles(4, std::string(60, 't'));
    PTPRID("QLSYS", "QUILLANE", "", "V1.0-01", " ", " ", "15-DEC-2026", 4, titles, st);
    ASSERT_EQ(st, 0);
    PTDSIZ(1, 0, 79, st);
    Select("FILE");
    const std::int32_t h = Define("IDENT", {}, {{"Value", "", "I", 0, 0}});
    std::int32_t handle = 0;
    PTSPRT("IDENT", handle, st);
    ASSERT_EQ(st, 0);
    PTEROW(h, st);
    const std::vector<std::string> lines = PrintedPages(kFileUnit, dir_ / "print.LIS");
    ASSERT_GE(lines.size(), 7u);
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], std::string(19, ' ') + std::string(48, 't'));
    EXPECT_EQ(lines[6], " ") << "the blank line after five heading lines";
}

// A text heading longer than its value sticks out past the item it heads; on a row as wide as
// the screen it is cut at the line's end.
TEST_F(OrveltTest, TextHeadingPastTheLineIsCut) {
    Select("SCREEN");
    const std::int32_t h = Define("EDGE", {}, {{"", "", "A", 66, 0}, {"Remark text.", "", "A", 8, 0}});
    int st = 0;
    std::int32_t handle = 0, mode = 2;
    PTSPRT("EDGE", handle, st);
    ASSERT_EQ(st, 0);
    PTPAGE(h, mode, st);
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[0], std::string(69, ' ') + "Remark tex");
    EXPECT_EQ(screen[1], std::string(79, '-'));
}

// A screen print right after a file print with many heading lines is checked against its own
// headings, not against those of the file print.
TEST_F(OrveltTest, ScreenPrintAfterFilePrintWithManyHeadings) {
    int st = 0;
    PTDSIZ(2, 10, 0, st);   // a 10-line screen
    Select("FILE");
    const std::int32_t h = Define("HEAVY", {"one", "two", "three", "four", "five"}, {{"Value", "", "I", 0, 0}});
    std::int32_t handle = 0;
    PTSPRT("HEAVY", handle, st);   // 3 + 5 + 2 heading lines
    ASSERT_EQ(st, 0);
    PTEROW(h, st);
    Select("SCREEN");
    PTSPRT("HEAVY", handle, st);
    EXPECT_EQ(st, 0);
    PTPINT(h, 1, 1, 5, st);
    PTEROW(h, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(screen.back(), "       5");
}

TEST_F(OrveltTest, NomenclatureStatuses) {
    int st = 0;
    Select("FILE");
    const std::int32_t h = Define("NOM", {}, {{"H", "A " + std::string(130, 'w'), "I", 0, 0}});
    std::int32_t handle = 0;
    PTSPRT("NOM", handle, st);
    ASSERT_EQ(st, 0);
    PTNOME(h, st);
    EXPECT_EQ(st, 103);
}

// The dump names every store; a title of 300 characters takes three chained text slots.
TEST_F(OrveltTest, DumpShowsTheStores) {
    Define("DUMPED", {std::string(131, 'a') + std::string(131, 'b') + std::string(38, 'c')},
           {{"Value", "", "I", 0, 0}});
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);   // the dump file is written to the working folder
    ::testing::internal::CaptureStdout();
    try {
        PTGFPR(1, 99, 1);
        ADD_FAILURE() << "no stop";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.code, 1);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    fs::current_path(cwd);
    EXPECT_NE(out.find("Pointer to ITFLD is out of range 99"), std::string::npos) << out;
    const std::vector<std::string> lines = ReadLines(dir_ / "PTDUMP.DMP");
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], " Number of tables                         :       1");
    EXPECT_TRUE(has(" Number of lines in text buffer           :       3"));
    EXPECT_TRUE(has(" Number of lines in program heading print :       3"));
    EXPECT_TRUE(has("     Device  F:  21   0 131  60"));
    EXPECT_TRUE(has(" Table number:   1 with the following table header lines"));
    EXPECT_TRUE(has("   1"));
    EXPECT_TRUE(has(" String number:     1 continued on line:    2"));
    EXPECT_TRUE(has(" String number:     2 continued on line:    3"));
    EXPECT_TRUE(has(" String number:     3 continued on line:    0"));
    EXPECT_TRUE(has("     Fields:   5"));
    EXPECT_TRUE(has("     DUMPED    "));
    EXPECT_TRUE(has(" Fld  5:  1  0  1  8  0  0  0  1  0  0  0  0  0  0  0  0  0  0  2  1  1  0  0"));
}


// Four columns wider than a portrait page: the one that does not fit goes onto a second
// physical line of the row, under a second heading line, on the file and on the screen alike.
TEST_F(OrveltTest, ColumnPastThePortraitWidthFoldsOntoTheNextLine) {
    int st = 0;
    PTDSIZ(1, 0, 79, st);
    for (const char* destination : {"FILE", "SCREEN"}) {
        Select(destination);
        const std::int32_t h = Define("WIDE", {"Sea states"}, {{"Name", "", "A", 16, 0}, {"Hs", "", "F", 8, 2},
                                                             {"Tz", "", "F", 8, 2}, {"Remark", "", "A", 50, 0}});
        std::int32_t handle = 0;
        PTSPRT("WIDE", handle, st);
        ASSERT_EQ(st, 0) << destination;
        PTPTXT(h, 1, 1, "JONSWAP-1", st);
        PTPREA(h, 1, 2, 3.5f, st);
        PTPREA(h, 1, 3, 7.25f, st);
        PTPTXT(h, 1, 4, "measured off the platform", st);
        PTEROW(h, st);
        ASSERT_EQ(st, 0) << destination;
        PTCTAB("WIDE", st);
    }
    const std::vector<std::string> rows{"                JONSWAP-1            3.50     7.25",
                                        "measured off the platform"};
    EXPECT_EQ(screen, rows);
    const std::vector<std::string> lines = PrintedPages(kFileUnit, dir_ / "print.LIS");
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> expected{"                 Name                Hs       Tz", " Remark",
                                            " --------------------------------------------------",
                                            " " + rows[0], " " + rows[1]};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), expected);
}

// Rows running over pages of the print file: every page carries the column headings above
// its first row.
TEST_F(OrveltTest, RowsOverPagesRepeatTheColumnHeadings) {
    int st = 0;
    PTDSIZ(1, 20, 79, st);
    Select("FILE");
    const std::int32_t h = Define("N", {"Numbers"}, {{"Value", "", "I", 8, 0}});
    std::int32_t handle = 0;
    PTSPRT("N", handle, st);
    PTTEXT(h, "Thirty rows", st);
    std::int32_t mode = 2;
    PTPAGE(h, mode, st);
    for (int i = 0; i < 30; ++i) {
        PTPINT(h, 1, 1, i, st);
        PTEROW(h, st);
        ASSERT_EQ(st, 0);
    }
    const std::vector<std::string> lines = PrintedPages(kFileUnit, dir_ / "print.LIS");
    int pages = 0, rows = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        pages += lines[i] == "\f";
        const std::string number = std::to_string(rows);
        if (lines[i] != " " + std::string(8 - number.size(), ' ') + number) continue;
        // The first row of a page: the heading and its line of "-" right above it.
        if (lines[i - 1] == " --------") EXPECT_EQ(lines[i - 2], "    Value") << "row " << rows;
        else EXPECT_EQ(lines[i - 1], " " + std::string(8 - std::to_string(rows - 1).size(), ' ') + std::to_string(rows - 1));
        ++rows;
    }
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    Value"), pages);
}

// Prints to the print file and the CSV file taken in turns, one of them closed while the other
// goes on, leave each file as it is when that destination is printed alone.
TEST_F(OrveltTest, AlternatingDestinationsLeaveEachFileAsWrittenAlone) {
    int st = 0;
    const std::int32_t h = Define("ALT", {"Turns"}, {{"Row", "", "I", 6, 0}, {"Value", "", "E", 12, 4}});
    auto chunk = [&](const char* destination, int first) {
        Select(destination);
        std::int32_t handle = 0;
        PTSPRT("ALT", handle, st);
        ASSERT_EQ(st, 0);
        for (int i = first; i < first + 400; ++i) {   // more than the units' buffers hold
            PTPINT(h, 1, 1, i, st);
            PTPREA(h, 1, 2, static_cast<float>(i) * 1.25f, st);
            PTEROW(h, st);
            ASSERT_EQ(st, 0);
        }
    };
    auto close = [&](int position) {
        PTCDST(0, position, st);
        ASSERT_EQ(st, 0);
    };
    auto file = [&](const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int turn = 0; turn < 3; ++turn) {
        chunk("FILE", turn * 1000);
        chunk("CSVFILE", turn * 1000);
    }
    close(3);
    chunk("FILE", 5000);
    close(1);

    PTODST("FILE", Dir(), "alone", st);
    PTODST("CSVFILE", Dir(), "alone", st);
    for (int turn = 0; turn < 3; ++turn) chunk("FILE", turn * 1000);
    chunk("FILE", 5000);
    close(1);
    for (int turn = 0; turn < 3; ++turn) chunk("CSVFILE", turn * 1000);
    close(3);
    EXPECT_EQ(PtWriteOutcome(), 0);

    const std::string print = file("print.LIS"), csv = file("table.csv");
    // The page engine counts pages over all destinations, so the page numbers differ.
    auto pageless = [](std::string text) {
        for (std::size_t at = text.find("PAGE:"); at != std::string::npos; at = text.find("PAGE:", at + 1))
            for (std::size_t k = at + 5; k < text.size() && text[k] != '\n'; ++k) text[k] = ' ';
        return text;
    };
    EXPECT_GT(print.size(), 4u * 400 * 20);
    EXPECT_NE(print.find("\n   5399   6.7488E+03\n"), std::string::npos);
    EXPECT_NE(csv.find("\n   2399;  2.9988E+03\n"), std::string::npos);
    EXPECT_TRUE(pageless(print) == pageless(file("alone.LIS")));
    EXPECT_TRUE(pageless(csv) == pageless(file("alone.csv")));
}


// A print file that cannot take more (the file-size limit stands in for a full disk): the row
// that meets the failure gets status 122 and stops the output, and PtWriteOutcome reports the
// failure also when it only shows as the buffered lines are written out.
TEST_F(OrveltTest, WriteFailureStopsTheOutputAndIsReported) {
    struct Case {
        int rows;
        rlim_t limit;     // bytes the file may hold
        bool row_fails;   // the failure meets a row (else only the write-out at the end)
    };
    // Runs in a child process; its exit code 0 when the outcome is as the case expects.
    auto run = [&](const Case& c) {
        const rlimit limit{c.limit, c.limit};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        Select("FILE");
        const std::int32_t h = Define("FULL", {"Full"}, {{"Row", "", "I", 8, 0}, {"Value", "", "F", 10, 2}});
        int st = 0;
        std::int32_t handle = 0;
        PTSPRT("FULL", handle, st);
        int failed_at = -1;
        for (int i = 0; i < c.rows && failed_at < 0; ++i) {
            PTPINT(h, 1, 1, i, st);
            PTPREA(h, 1, 2, 0.5f * static_cast<float>(i), st);
            PTEROW(h, st);
            if (PTSTOP()) failed_at = i;
            if ((st == 122) != PTSTOP()) std::_Exit(2);
        }
        const int outcome = PtWriteOutcome();
        std::fprintf(stderr, "failed at %d, outcome %d, again %d\n", failed_at, outcome, PtWriteOutcome());
        std::_Exit((failed_at >= 0) == c.row_fails && outcome == recio::kWriteError ? 0 : 1);
    };
    for (const Case c : {Case{10, 1024, false}, Case{20000, 64 * 1024, true}}) {
        EXPECT_EXIT(run(c), ::testing::ExitedWithCode(0),
                    c.row_fails ? "failed at [0-9]+, outcome 38, again 0" : "failed at -1, outcome 38, again 0")
            << c.rows << " rows";
    }
}

}  // namespace
}  // namespace quillane
