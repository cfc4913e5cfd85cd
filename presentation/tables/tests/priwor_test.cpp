// The workability print on small analyses: its layout (golden file), the direction
// probabilities and the weighted column only for the environment set-up of the analysis's own
// directions, the pages of directions by orientation, an unknown analysis, and a stop from the
// screen's page viewer in each of its two tables.
#include <cctype>
#include <fstream>
#include <functional>

#include "presentation/tables/tests/table_fixture.h"

namespace quillane::shelltest {
namespace {

// The CSV lines of a print that hold ";".
std::vector<std::string> CsvLines(const std::string& csv) {
    std::vector<std::string> lines;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);)
        if (line.find(';') != std::string::npos) lines.push_back(line);
    return lines;
}

class WorkabilityTable : public TableTest {
protected:
    // An analysis of the directions with one scatter diagram each (totals alternating 2500.4
    // and 1.0) and the variables with their allowable levels; the values of variable j at
    // direction i are 0.9 - 0.1 j - 0.01 i.
    static void Analysis(const char* name, const std::vector<float>& directions, const std::vector<const char*>& variables,
                         const char* text = "Heave and pitch limits on the cylinder") {
        std::vector<float> dirs = directions, totals;
        std::vector<std::string> scatter;
        for (std::size_t i = 0; i < directions.size(); ++i) {
            totals.push_back(i % 2 == 0 ? 2500.4f : 1.0f);
            scatter.push_back(Pad("SCAT" + std::to_string(i + 1), 8));
        }
        std::string t = Pad(text, 72);
        std::int32_t count = static_cast<std::int32_t>(dirs.size()), st = 0;
        RSWACC("PUT", name, t, count, dirs.data(), scatter.data(), totals.data(), st);
        ASSERT_EQ(st, 0);
        for (std::size_t j = 0; j < variables.size(); ++j) {
            std::vector<float> values;
            for (std::size_t i = 0; i < directions.size(); ++i)
                values.push_back(0.9f - 0.1f * static_cast<float>(j) - 0.01f * static_cast<float>(i));
            std::int32_t n = count;
            RSWADP(name, variables[j], 1.5f + static_cast<float>(j), n, values.data(), st);
            ASSERT_EQ(st, 0);
        }
    }
    // The environment set-up of the run, as a long-term computation leaves it.
    static void Environment(const std::vector<float>& directions, const std::vector<float>& probabilities) {
        LtEnvironment& env = LTENV();
        env = LtEnvironment{};
        env.count = static_cast<std::int32_t>(directions.size());
        for (std::size_t i = 0; i < directions.size(); ++i) {
            env.dir[i].direction = directions[i];
            env.dir[i].probability = probabilities[i];
        }
    }
    static std::string Print(const char* name, const char* destination, std::int32_t orientation,
                             std::int32_t width = 0, std::int32_t expected = 0) {
        Destination(destination, orientation, 60, width);
        std::int32_t status = -9;
        PRIWOR(Pad(name, 8), status);
        EXPECT_EQ(status, expected);
        return Written(destination == std::string("CSVFILE") ? "table.csv" : "table.LIS");
    }
};

TEST_F(WorkabilityTable, Layout) {
    Analysis("WA1", {0.0f, 90.0f}, {"HEAVE", "PITCH", "WAA_COMB"});
    Environment({0.0f, 90.0f}, {0.5f, 0.5f});
    ExpectGolden(Print("WA1", "FILE", 2), "workability.LIS");
    EXPECT_EQ(Told(), "");
}

// The probabilities belong to the analysis only when the last set-up of the run was made for
// exactly its directions (within "TOLER DIR DEG"); otherwise both columns stay blank and a
// message says why in place of the sum warning.
TEST_F(WorkabilityTable, DirectionProbabilitiesOnlyFromTheAnalysisOwnSetUp) {
    Analysis("WA1", {0.0f, 90.0f}, {"HEAVE"});
    const struct {
        const char* what;
        std::vector<float> directions, probabilities;
        const char* overview;   // the row of 90 degrees in "WAATB1"
        const char* row;        // the row of HEAVE in "WAATB2"
        const char* told;
    } cases[] = {
        {"fresh run", {}, {}, "   90.000;SCAT2         ;         ; 1.0000E+00;",
         " HEAVE   ;  1.500E+00;   0.9000;  0.8900;", "no environment set-up has been made in this run"},
        {"other directions", {0.0f, 45.0f}, {0.5f, 0.5f}, "   90.000;SCAT2         ;         ; 1.0000E+00;",
         " HEAVE   ;  1.500E+00;   0.9000;  0.8900;", "was for other wave directions"},
        {"more directions", {0.0f, 90.0f, 180.0f}, {0.2f, 0.2f, 0.6f},
         "   90.000;SCAT2         ;         ; 1.0000E+00;", " HEAVE   ;  1.500E+00;   0.9000;  0.8900;",
         "was for other wave directions"},
        {"own, sum 0.9", {0.0f, 90.004f}, {0.5f, 0.4f}, "   90.000;SCAT2         ;         ; 1.0000E+00; 4.0000E-01",
         " HEAVE   ;  1.500E+00;   0.9000;  0.8900;    0.8060", "WARNING: For the current workability analysis,"},
        {"own, sum 1", {0.0f, 90.0f}, {0.25f, 0.75f}, "   90.000;SCAT2         ;         ; 1.0000E+00; 7.5000E-01",
         " HEAVE   ;  1.500E+00;   0.9000;  0.8900;    0.8925", nullptr},
    };
    for (const auto& c : cases) {
        LongtermResetForTests();
        if (!c.directions.empty()) Environment(c.directions, c.probabilities);
        Messages().clear();
        const auto lines = CsvLines(Print("WA1", "CSVFILE", 2));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.overview), lines.end()) << c.what << "\n" << ::testing::PrintToString(lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.row), lines.end()) << c.what << "\n" << ::testing::PrintToString(lines);
        const std::string told = Told();
        if (c.told == nullptr) EXPECT_EQ(told, "") << c.what;
        else EXPECT_NE(told.find(c.told), std::string::npos) << c.what << "\n" << told;
    }
}

// Directions per page: all with "PRINT ORIENT" 3, 9 with 1, else 6; the weighted column on the
// last page only. The CSV file is wide enough for every page on one line.
TEST_F(WorkabilityTable, PagesOfDirections) {
    const struct {
        std::int32_t directions, orientation;
        std::vector<std::size_t> pages;   // directions on each page
    } cases[] = {
        {14, 2, {6, 6, 2}}, {9, 1, {9}}, {10, 1, {9, 1}}, {12, 3, {12}}, {6, 2, {6}}, {1, 2, {1}},
    };
    for (const auto& c : cases) {
        const std::string name = "P" + std::to_string(c.directions) + "_" + std::to_string(c.orientation);
        std::vector<float> dirs, probabilities;
        for (std::int32_t i = 0; i < c.directions; ++i) {
            dirs.push_back(10.0f * static_cast<float>(i));
            probabilities.push_back(1.0f / static_cast<float>(c.directions));
        }
        Analysis(name.c_str(), dirs, {"HEAVE"});
        Environment(dirs, probabilities);
        // The heading lines of "WAATB2" in the CSV file, from "RespVar" to the dashes (a wide
        // heading goes on over two lines): the directions' headings and the weighted column.
        std::vector<std::size_t> pages;
        std::size_t with_all = 0, rows = 0;
        bool heading = false;
        const std::vector<std::string> lines = CsvLines(Print(name.c_str(), "CSVFILE", c.orientation, 1310));
        for (const std::string& line : lines) {
            std::istringstream fields(line);
            std::vector<std::string> cells;
            for (std::string f; std::getline(fields, f, ';');) {
                const std::size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
                cells.push_back(a == std::string::npos ? "" : f.substr(a, b - a + 1));
            }
            if (cells[0] == "RespVar") {
                heading = true;
                pages.push_back(0);
            }
            if (!cells[0].empty() && cells[0][0] == '-') heading = false;
            if (heading) {
                for (const std::string& cell : cells) {
                    pages.back() += !cell.empty() && std::isdigit(static_cast<unsigned char>(cell[0]));
                    with_all += cell == "All dir. inc";
                }
            }
            rows += cells[0] == "HEAVE";
        }
        EXPECT_EQ(pages, c.pages) << name << "\n" << ::testing::PrintToString(lines);
        EXPECT_EQ(with_all, 1u) << name;
        EXPECT_EQ(rows, c.pages.size()) << name;   // one variable: no separator, no "Combined"
        Told();
    }
}

// Read back with Python's csv module, over three pages of directions: each " All dir. inc" is
// the sum of the printed workabilities weighted by the printed probabilities.
TEST_F(WorkabilityTable, CsvReadBackWeightedColumn) {
    std::vector<float> dirs, probabilities;
    for (int i = 0; i < 14; ++i) {
        dirs.push_back(10.0f * static_cast<float>(i));
        probabilities.push_back(0.01f * static_cast<float>(i + 1) + 0.0457f);
    }
    Analysis("WA14", dirs, {"HEAVE", "PITCH", "WAA_COMB"});
    Environment(dirs, probabilities);
    Print("WA14", "CSVFILE", 2);
    std::string report;
    int exit_status = 0;
    if (!CsvCheck("table.csv", report, exit_status)) GTEST_SKIP() << "python3 not installed";
    EXPECT_EQ(exit_status, 0) << report;
    EXPECT_EQ(report, "workability rows 3\nfatigue rows 0\n");
    Told();
}

// Two variables on a portrait page: the CSV file holds every line whole (no warning of the page
// engine, no cut separator), read back by Python's csv module with the values printed.
TEST_F(WorkabilityTable, CsvOfTwoVariablesHoldsEveryLineWhole) {
    Analysis("WA2", {0.0f, 90.0f}, {"HEAVE", "WAA_COMB"});
    Environment({0.0f, 90.0f}, {0.5f, 0.5f});
    Print("WA2", "CSVFILE", 2);
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not installed";
    std::ofstream("read.py") << "import csv, sys\n"
                                "rows = [[c.strip() for c in r] for r in csv.reader(open(sys.argv[1], newline=''), delimiter=';')]\n"
                                "text = '\\n'.join(';'.join(r) for r in rows)\n"
                                "assert 'TRUNCATED' not in text and 'WARNING' not in text, text\n"
                                "head = [r for r in rows if r and r[0] == 'RespVar'][0]\n"
                                "body = rows[rows.index(head) + 2:]\n"
                                "def row(name):\n"
                                "    r = [r for r in body if r and r[0] == name][0]\n"
                                "    assert len(r) == len(head), (r, head)\n"
                                "    return [float(v) for v in r[1:4]]\n"
                                "assert row('HEAVE') == [1.5, 0.9, 0.89], row('HEAVE')\n"
                                "assert row('Combined') == [2.5, 0.8, 0.79], row('Combined')\n"
                                "rule = body[[r[0] for r in body].index('Combined') - 1]\n"
                                "assert set(''.join(rule)) == {'-'} and len(rule) == len(head), rule\n"
                                "print('ok')\n";
    EXPECT_EQ(std::system("python3 read.py table.csv >read.txt 2>&1"), 0) << ReadAll("read.txt") << ReadAll("table.csv");
    Told();
}

// An unknown analysis prints nothing, is said and fails the print.
TEST_F(WorkabilityTable, UnknownAnalysisPrintsNothing) {
    EXPECT_EQ(Print("NONE", "FILE", 2, 0, 1).find("Workability"), std::string::npos);
    const std::string told = Told();
    EXPECT_NE(told.find("Workability analysis named NONE"), std::string::npos) << told;
    EXPECT_NE(told.find("does not exist"), std::string::npos) << told;
}

// A stop in either table ends the print with status -1 and without the closing message.
TEST_F(WorkabilityTable, StopFromThePageViewer) {
    std::vector<float> many, two = {0.0f, 90.0f};
    for (int i = 0; i < 20; ++i) many.push_back(static_cast<float>(i));
    Analysis("MANY", many, {"HEAVE"});
    Analysis("TWO", two, {"HEAVE", "PITCH", "ROLL", "SWAY", "SURGE", "YAW", "WAA_COMB"});
    const struct {
        const char* name;
        std::int32_t page;
        const char* table;   // the table the stop falls in
    } cases[] = {{"MANY", 12, "ScatterDiagram"}, {"TWO", 22, "RespVar"}};
    for (const auto& c : cases) {
        LongtermResetForTests();
        StoppingScreen(c.page);
        static std::vector<std::string> screen;
        screen.clear();
        WdMsgSetPrintWindowHook([](const std::string& line) { screen.push_back(line); });
        Messages().clear();
        std::int32_t status = 0;
        PRIWOR(Pad(c.name, 8), status);
        EXPECT_EQ(status, -1) << c.name;
        EXPECT_EQ(Told(), "") << c.name;
        std::string all;
        for (const std::string& l : screen) all += l + "\n";
        EXPECT_NE(all.find(c.table), std::string::npos) << c.name << "\n" << all;
        EXPECT_EQ(all.find("Combined"), std::string::npos) << c.name << "\n" << all;
    }
}

}  // namespace
}  // namespace quillane::shelltest
