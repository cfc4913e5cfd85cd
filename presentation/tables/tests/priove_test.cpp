// The tables that describe the model file: the global overview (its 22 rows against a fixture
// with a different number of records of each kind, and on a new model file), the listing of
// each kind, the data sets and super elements with the current body's texts, the limits, and a
// stop in each.
#include <functional>

#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/eflib.h"
#include "presentation/tables/tests/table_fixture.h"

namespace quillane::shelltest {
namespace {

using Rows = std::vector<std::vector<std::string>>;


// The first-order types of the overview's rows, in row order, and the number of records the
// fixture stores of each (all different, so a row that counts another type shows).
const std::vector<std::pair<std::string, int>> kFirstOrder = {
    {"EXCITATION-FORCE", 1}, {"BODY-MOTION", 2},      {"DRIFT-FORCE", 3},    {"MEAN-DRIFT-FORCE", 4},
    {"SECTIONAL-FORCE", 5},  {"GENERAL-RESPONSE", 6}, {"SEA-SURFACE-ELEV", 7}, {"RES-VAR", 8},
    {"PANEL-PRESSURE", 9},   {"RELATIVE-MOTION", 10},
};

class OverviewTables : public TableTest {
protected:
    // Directory 3 holds results of every kind; "Common Data" the environment.
    void Fixture() {
        NewDataSetDirectory(3, true);
        std::int32_t st = 0;
        int n = 0;
        for (const auto& [type, count] : kFirstOrder) {
            for (int j = 0; j < count; ++j) {
                std::string t = Pad(type, 16), text[3] = {Pad(type.substr(0, 4) + " text " + std::to_string(j), 72), Pad(" ", 72), Pad(" ", 72)};
                std::int32_t flag = 1;
                float depth = 0.0f;
                RSTRCC("PUT", "T" + std::to_string(++n), t, text, flag, depth, st);
                ASSERT_EQ(st, 0);
            }
        }
        for (const auto& [name, type] : {std::pair{"Q1", "QTF-SUM"}, {"Q2", "QTF-DIF"}, {"D1", "DRIFT-2"}}) {
            std::string t = Pad(type, 16), text[3] = {Pad(std::string("Second ") + name, 72), Pad(" ", 72), Pad(" ", 72)};
            std::int32_t flag = 1;
            float depth = 0.0f;
            RS2TCC("PUT", name, t, text, flag, depth, st);
            ASSERT_EQ(st, 0);
        }
        Function("IRS    1", "RES-SPC-AUTO", "Heave in SEA1");
        Function("IRS    2", "RES-SPC-AUTO", "Pitch in SEA1");
        Function("IRC    1", "RES-SPC-CROSS", "Heave and pitch");
        for (const char* name : {"ISR    1", "ISR    2", "ISR    3", "ISR    4"}) Function(name, "SHO-TRM-RES", "Short");
        for (const char* name : {"LT1", "LT2", "LT3", "LT4", "LT5"}) {
            std::string type = Pad("RESPONSE", 16), text[3] = {Pad(std::string("Long ") + name, 72), Pad(" ", 72), Pad(" ", 72)};
            RSLTCC("PUT", name, type, text, st);
            ASSERT_EQ(st, 0);
        }
        for (const char* name : {"WA1", "WA2", "WA3", "WA4", "WA5", "WA6"}) {
            std::string text = Pad(std::string("Workability ") + name, 72), scatter[1] = {Pad("ZEV-NA", 8)};
            float dirs[1] = {0.0f}, totals[1] = {1.0f};
            std::int32_t count = 1;
            RSWACC("PUT", name, text, count, dirs, scatter, totals, st);
            ASSERT_EQ(st, 0);
        }
        RsImport().modes = 6;
        std::string mtext[2] = {Pad("Added mass of BODY1", 72), Pad(" ", 72)};
        float par[8] = {};
        std::int32_t np = 8;
        RSMACC("PUT", "BODY1", "ADDMASS", mtext, np, par, st);
        ASSERT_EQ(st, 0);

        MakeCurrent(1);
        WSSNEW(st);   // the scatter diagrams ZEV-NA and ZEV-WW, and the spectrum shape PDPM1
        ASSERT_EQ(st, 0);
        Function("JS1", "WAV-SPC-JONSWAP", "JONSWAP spectrum");
        Function("PM1", "WAV-SPC-PM", "Pierson-Moskowitz spectrum");
        Function("COS2", "WAV-SPR-COS2", "Cosine squared");
        const float p[3] = {1.0f, 2.0f, 3.0f};
        for (const char* name : {"P1", "P2", "P10"}) {
            RSSPPC(1, name, Pad(std::string("Point ") + name, 72), p, st);
            ASSERT_EQ(st, 0);
        }
        MakeCurrent(3);
        Messages().clear();
    }
    static void Function(const char* name, const char* type, const char* description) {
        std::string t = Pad(type, 16), text[3] = {Pad(description, 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {1, 1}, npar = 1, st = 0;
        float par[1] = {0.0f};
        EFFUNC("PUT", name, t, text, scale, npar, par, st);
        ASSERT_EQ(st, 0) << name;
    }
    static std::string Print(const char* kind, const char* destination = "CSVFILE") {
        Destination(destination, 2);
        PRIOVE(kind);
        return Written(destination == std::string("CSVFILE") ? "table.csv" : "table.LIS");
    }
    // The number of WAV-SPC records of "Common Data" (the built-in shape among them).
    static std::int32_t Stored(std::string_view field, std::string_view type) {
        std::int32_t n = 0;
        RSNAMN(field, Pad(type, 16), n);
        return n;
    }
};

TEST_F(OverviewTables, GlobalOverviewCountsEachKind) {
    Fixture();
    MakeCurrent(1);
    const std::int32_t spectra = Stored("FUN.NAM", "WAV-SPC");
    MakeCurrent(3);
    ASSERT_GE(spectra, 2);   // JS1 and PM1, and the built-in shape when it is a spectrum
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Wave Exciting Forces Read From File     =", "1"},  {"Body Motions Read From File             =", "2"},
        {"Far Field Drift Forces Read From File  =", "3"},  {"Drift Forces Read From File             =", "4"},
        {"Sectional Forces Read From File         =", "5"},  {"General Responses Read From File        =", "6"},
        {"Sea Surface Elevations Read From File   =", "7"},  {"Second Order Responses Read & Created   =", "3"},
        {"", ""},   // an empty row: one empty field
        {"First Order Response Variables Created  =", "8"},  {"Wave Spreading Functions Created        =", "1"},
        {"Wave Spectra Created                    =", std::to_string(spectra)},
        {"Specific Points Created                 =", "3"},  {"Wave Statistics Created                 =", "2"},
        {"Response Spectra Created                =", "2"},  {"Response Cross Spectra Created          =", "1"},
        {"Short Term Responses Calculated         =", "4"},  {"Long Term Responses Calculated          =", "5"},
        {"Workability Analysis Calculated         =", "6"},  {"Panel Pressures Read From File          =", "9"},
        {"Relative Motions Read From File         =", "10"}, {"Second Order Responses Created          =", "2"},
    };
    const std::string csv = Print("All");
    const Rows rows = CsvRows(csv);
    ASSERT_EQ(rows.size(), expected.size() + 1) << csv;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Description", "Number"}));
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const std::vector<std::string> want =
            expected[r].first.empty() ? std::vector<std::string>{""} : std::vector<std::string>{expected[r].first, expected[r].second};
        EXPECT_EQ(rows[r + 1], want)
            << "row " << r + 1;
    }
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Told(), "");
}

TEST_F(OverviewTables, NewModelFileGoldens) {
    std::int32_t st = 0;
    DADFTC("VERSION ID", "7.3-03", "NORESET", st);
    ASSERT_EQ(st, 0);
    ExpectGolden(Print("All", "FILE"), "overview_new.LIS");
    Destination("FILE", 2);
    PRILIM();
    ExpectGolden(Written("table.LIS"), "limitations.LIS");
    EXPECT_EQ(Told(), "");
}

// Every kind's listing: its title, the names (case numbers for the result-case labels) and the
// first line of each text, a blank line after each entry that listed something.
TEST_F(OverviewTables, ListingOfEachKind) {
    Fixture();
    const struct {
        const char* kind;
        const char* title;
        Rows rows;   // after the heading row
    } cases[] = {
        {"LTR", "Overview of Long Term Responses",
         {{"LT1", "Long LT1"}, {"LT2", "Long LT2"}, {"LT3", "Long LT3"}, {"LT4", "Long LT4"}, {"LT5", "Long LT5"}}},
        {"Mat", "Overview of Matrices", {{"ADDMASS", "Added mass of BODY1"}}},
        {"RSp", "Overview of Response Spectra", {{"1", "Heave in SEA1"}, {"2", "Pitch in SEA1"}}},
        {"RCS", "Overview of Response Co Spectra", {{"1", "Heave and pitch"}}},
        {"STR", "Overview of Short Term Responses", {{"1", "Short"}, {"2", "Short"}, {"3", "Short"}, {"4", "Short"}}},
        {"SPP", "Overview of Specific Points", {{"P1", "Point P1"}, {"P10", "Point P10"}, {"P2", "Point P2"}}},
        {"WSF", "Overview of Wave Spreading Functions", {{"COS2", "Cosine squared"}}},
        {"WSt", "Overview of Wave Statistics Models", {{"ZEV-NA", ""}, {"ZEV-WW", ""}}},
        {"Wor", "Overview of Workability Analysis",
         {{"WA1", "Workability WA1"}, {"WA2", "Workability WA2"}, {"WA3", "Workability WA3"},
          {"WA4", "Workability WA4"}, {"WA5", "Workability WA5"}, {"WA6", "Workability WA6"}}},
        {"Xyz", "", {}},
    };
    for (const auto& c : cases) {
        const std::string csv = Print(c.kind);
        Rows rows = CsvRows(csv);
        ASSERT_FALSE(rows.empty()) << c.kind << "\n" << csv;
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Name", "Description"})) << c.kind;
        rows.erase(rows.begin());
        if (std::string(c.kind) == "WSt") {
            // The built-in diagrams' texts are theirs: only the names are compared.
            for (auto& r : rows) r[1].clear();
        }
        EXPECT_EQ(rows, c.rows) << c.kind << "\n" << csv;
        if (*c.title) {
            EXPECT_NE(csv.find(c.title), std::string::npos) << c.kind << "\n" << csv;
        }
        EXPECT_EQ(Current(), 3) << c.kind;
    }
    // The spectra: JS1 (a JONSWAP type) and PM1 among the records of every wave-spectrum type.
    const Rows spectra = CsvRows(Print("WSP"));
    EXPECT_NE(std::find(spectra.begin(), spectra.end(), std::vector<std::string>{"JS1", "JONSWAP spectrum"}), spectra.end());
    EXPECT_NE(std::find(spectra.begin(), spectra.end(), std::vector<std::string>{"PM1", "Pierson-Moskowitz spectrum"}),
              spectra.end());
    EXPECT_EQ(std::find_if(spectra.begin(), spectra.end(), [](const auto& r) { return r[0] == "COS2"; }), spectra.end());
    // The response variables: the first-order types in the order of the overview's rows, the
    // second-order records among them, a blank line after each type.
    const std::string csv = Print("RVa");
    Rows rows = CsvRows(csv);
    // The column headings again on every new page.
    rows.erase(std::remove(rows.begin() + 1, rows.end(), rows[0]), rows.end());
    ASSERT_EQ(rows.size(), 1u + 55u + 3u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"T1", "EXCI text 0"}));
    EXPECT_EQ(rows[2][1], "BODY text 0");
    EXPECT_EQ(rows[29][1], "RES- text 0");
    EXPECT_EQ(rows[37], (std::vector<std::string>{"D1", "Second D1"}));
    EXPECT_EQ(rows[40][1], "PANE text 0");
    EXPECT_EQ(rows[58][1], "RELA text 9");
    EXPECT_EQ(Told(), "");
}

// Records of a body: the text and data arrays of BOD (up to their first blank line).
void Body(std::string_view name, const std::vector<std::string>& text, const std::vector<std::string>& data) {
    std::int32_t tab = 0, nam = 0, tex = 0, dat = 0, kind = 0, st = 0, rec = -1;
    DSFLID("BOD.NAM", tab, nam, kind, st);
    DSFLID("BOD.TEX", tab, tex, kind, st);
    DSFLID("BOD.DAT", tab, dat, kind, st);
    ASSERT_EQ(st, 0);
    DSNEWF(tab, rec, st);
    ASSERT_EQ(st, 0);
    std::string key = Pad(name, 16);
    std::int32_t k = 16;
    DSXC1(JPUT, tab, rec, nam, key, k);
    for (const auto& [field, lines] : {std::pair{tex, text}, std::pair{dat, data}}) {
        std::vector<std::string> padded;
        for (const std::string& l : lines) padded.push_back(Pad(l, 72));
        std::int32_t used = static_cast<std::int32_t>(padded.size()), length = 72;
        DSXCA1(JPUT, tab, rec, field, padded.data(), used, used, length);
    }
}

TEST_F(OverviewTables, DataSetsAndSuperElements) {
    MakeCurrent(1);
    std::int32_t st = 0;
    RSSUPP("COMMON", 0, 0, "Common data", 0, 1, "01-JAN-2024", 0, st);
    RSSUPP("BODY1", 3, 7, "The floating cylinder", 1, 2, "01-JAN-2024", 0, st);
    ASSERT_EQ(st, 0);
    MakeCurrent(2);
    Body("BODY1", {"First text line", "Second text line", "", "Not printed"}, {"Data line"});
    DACHTC("BODY NAME", "BODY1");
    Destination("FILE", 2);
    PRIDAT("Dat");
    const std::string dat = Written("table.LIS");
    ExpectGolden(dat, "datasets.LIS");
    EXPECT_EQ(Current(), 2);
    Destination("CSVFILE", 1);   // the four columns need a landscape line
    PRIDAT("Sup");
    const std::string sup = Written("table.csv");
    EXPECT_EQ(CsvRows(sup), (Rows{{"Name", "Type", "Index", "Text"},
                                  {"BODY1", "3", "7", "The floating cylinder"},
                                  {"COMMON", "0", "0", "Common data"}}))
        << sup;
    EXPECT_NE(sup.find("Current super element is : BODY1"), std::string::npos) << sup;
    EXPECT_EQ(sup.find("First text line"), std::string::npos) << "the body's texts only for data sets";
    // From "Common Data" no body texts either.
    MakeCurrent(1);
    Destination("FILE", 2);
    PRIDAT("Dat");
    const std::string common = Written("table.LIS");
    EXPECT_NE(common.find("Current data set is : BODY1"), std::string::npos) << common;
    EXPECT_EQ(common.find("First text line"), std::string::npos) << common;
    EXPECT_EQ(Current(), 1);
}

// A stop ends each table where it falls and leaves the directory as it was.
TEST_F(OverviewTables, StopInEachTable) {
    Fixture();
    std::int32_t st = 0;
    MakeCurrent(1);
    for (int i = 0; i < 30; ++i) RSSUPP("SET" + std::to_string(i), 0, 0, "A data set", 0, 1, "01-JAN-2024", 0, st);
    MakeCurrent(3);
    const struct {
        const char* what;
        std::function<void()> print;
        const char* first;     // printed before the stop
        const char* never;     // not printed after it
    } cases[] = {
        {"global", [] { PRIOVE("All"); }, "Wave Exciting Forces", "Second Order Responses Created"},
        {"listing", [] { PRIOVE("RVa"); }, "T1", "RELA text"},
        {"data sets", [] { PRIDAT("Dat"); }, "SET0", "Current data set is"},
        {"limits", [] { PRILIM(); }, "Maximum Number of Wave Directions", "Maximum Length of User given text strings"},
    };
    for (const auto& c : cases) {
        StoppingScreen();
        static std::vector<std::string> screen;
        screen.clear();
        WdMsgSetPrintWindowHook([](const std::string& line) { screen.push_back(line); });
        c.print();
        std::string all;
        for (const std::string& l : screen) all += l + "\n";
        EXPECT_NE(all.find(c.first), std::string::npos) << c.what << "\n" << all;
        EXPECT_EQ(all.find(c.never), std::string::npos) << c.what << "\n" << all;
        EXPECT_EQ(Current(), 3) << c.what;
    }
    Told();
}

}  // namespace
}  // namespace quillane::shelltest
