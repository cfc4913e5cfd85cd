// presentation/tables/tests/table_fixture.h: a model with a data-set directory and the print
// destinations of a session (print file, screen, CSV file), golden-file comparison of a print,
// and a screen whose page viewer answers as the test says.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "presentation/tables/tables.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "print_table/tests/print_destinations.h"
#include "platform/recio/recio.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "statistics/longterm/longterm.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane::shelltest {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Pad(std::string_view text, std::size_t n) {
    std::string s(text);
    s.resize(n, ' ');
    return s;
}

// A value as the tables print an "E" column of 3 decimals (1.234E+00).
inline std::string E(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3E", static_cast<double>(v));
    return buf;
}

// The fields of every CSV line that holds ";" (the rules of dashes under the headings left out),
// the blanks around each field cut.
inline std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        const bool rule = line.find("--") != std::string::npos && line.find_first_not_of(" -;") == std::string::npos;
        if (line.find(';') == std::string::npos || rule) continue;
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ';');) {
            const std::size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
            cells.push_back(a == std::string::npos ? "" : f.substr(a, b - a + 1));
        }
        rows.push_back(cells);
    }
    return rows;
}

// Compares the print from its first page on (the file banner before it names the machine).
inline void ExpectGolden(std::string actual, const std::string& name) {
    const fs::path golden = fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data" / name;
    actual.erase(0, actual.find('\f'));
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, ReadAll(golden)) << "golden file " << name;
}

// The print destinations of a session: the print file on unit 21, the screen, the CSV file on
// unit 22, with the writer's program identification.
inline void StartPrintDestinations() {
    pt_testing::Destinations d;
    d.description = "Post-processor";
    d.release_date = "01-JAN-2026";
    d.select_screen = false;
    ASSERT_EQ(pt_testing::StartPrintDestinations(d), 0);
}

class TableTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        NewModelWithEnvironment();
        LongtermResetForTests();
        std::int32_t st = 0;
        PCSETI(14, st);
        DADFIC("PRINT ORIENT", 2, "NORESET", st);
        ASSERT_EQ(st, 0);
        NewDataSetDirectory(2, true);   // with the function table of the response spectra
        StartPrintDestinations();
        Messages().clear();
    }
    void TearDown() override {
        PtSetPageViewer(nullptr);
        WdMsgSetPrintWindowHook(nullptr);
        OrveltResetForTests();
        OrvaneResetForTests();
        recio::reset();
        LongtermResetForTests();
        ModelTest::TearDown();
    }
    // Selects a destination with the page width of the orientation (2 portrait: 79 columns,
    // 3 wide: 1310, else 131) unless a width is given, its file named afresh.
    static void Destination(const char* name, std::int32_t orientation, std::int32_t page = 60,
                            std::int32_t width = 0) {
        int ps = 0;
        std::int32_t pos = 0;
        PTODST(name, "", "table", ps);
        PTSDST(name, pos, ps);
        if (width == 0) width = orientation == 2 ? 79 : orientation == 3 ? 1310 : 131;
        PTDSIZ(pos, page, width, ps);
        ASSERT_EQ(ps, 0);
        DACHIC("PRINT ORIENT", orientation);
    }
    // Closes the current destination and returns its file ("table.LIS" or "table.csv").
    static std::string Written(const char* file) {
        int ps = 0;
        PTCDST(1, 0, ps);
        return ReadAll(file);
    }
    // A screen of short pages whose viewer answers 2 (stop) at the first full page.
    static void StoppingScreen(std::int32_t page = 12) {
        Destination("SCREEN", 2, page);
        WdMsgSetPrintWindowHook([](const std::string&) {});
        PtSetPageViewer([]() -> std::int32_t { return 2; });
    }
    // Reads the CSV file back with Python's csv module and checks its workability and fatigue
    // tables (data/tablecheck.py): the script's report and exit status, or false when there is
    // no python3.
    static bool CsvCheck(const std::string& file, std::string& report, int& exit_status) {
        if (std::system("command -v python3 >/dev/null 2>&1") != 0) return false;
        const fs::path script = fs::path(QUILLANE_SOURCE_DIR) / "presentation/tables/tests/data/tablecheck.py";
        const std::string command = "python3 '" + script.string() + "' '" + file + "' >check.txt 2>&1";
        exit_status = std::system(command.c_str());
        report = ReadAll("check.txt");
        return true;
    }
    // The messages issued so far, joined, and forgotten.
    static std::string Told() {
        std::string all;
        for (const std::string& m : Messages()) all += m + "\n";
        Messages().clear();
        return all;
    }
};

}  // namespace quillane::shelltest
