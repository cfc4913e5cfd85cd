// eflib/tests/eflib_tables_print_test.cpp: the print tables of environment objects through the
// PRINT callback and their routines: wave spectra by type, spreading functions, constant
// damping, the five scatter-diagram layouts, the Nordenstrom model and SN curves, on the screen,
// in the print file (against golden files) and in the CSV file (read back by Python's csv
// module), and the user's stop.
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "eflib/tests/eflib_objects_fixture.h"
#include "platform/recio/recio.h"
#include "print_table/tests/print_destinations.h"

namespace quillane::eftest {
namespace {

namespace fs = std::filesystem;

using pt_testing::screen;
using pt_testing::viewer_answer;

// Prints environment objects and checks the lines on the screen, in print.LIS and in the CSV file.
// A test first adds its objects with Enter(1) in force, then calls Enter(2), stores the names and
// options a dialog would hold under keys such as "Name" or "MName", and runs the callback EFCPRI
// through Print; some tests call the print routines directly instead. The lines in screen are
// shared and pile up, so a test that prints twice clears them between. Files must be closed before
// they are read, and whole layouts are compared with golden files.
class TablePrint : public EflibObjectsTest {
protected:
    void SetUp() override {
        EflibObjectsTest::SetUp();
        pt_testing::StartPrinting();
        pt_testing::AnswerPages();
        ASSERT_EQ(pt_testing::StartPrintDestinations({.titles = {"Environment"}, .folder = dir_.string()}), 0);
        OpenModel();
        int st = 0;
        // The Nordenstrom test works out its figures for this gravity.
        DADFRC("GRAVITY", 9.81f, " ", st);
        Enter(1);
    }
    void TearDown() override {
        pt_testing::EndPrinting();
        EflibObjectsTest::TearDown();
    }
    static void Select(const char* destination) {
        int st = 0;
        std::int32_t pos = 0;
        PTSDST(destination, pos, st);
        ASSERT_EQ(st, 0);
        // The destination is kept in two places that must agree: the print tables' own setting
        // above and this choice, 1 for the screen, 2 for the print file and 3 for any other name,
        // here the CSV file.
        DACHIC("PRINT DESTIN", std::string(destination) == "SCREEN" ? 1 : std::string(destination) == "FILE" ? 2 : 3);
    }
    // The print file from its first page on (the banner before it describes the machine).
    std::string FileText() {
        // Closes the print file so that the text read back is complete.
        recio::close(21);
        std::ifstream in(dir_ / "print.LIS");
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::size_t page = all.find(" DATE:");
        // Without a page heading the whole file is returned, so a failed comparison shows what was
        // written.
        return page == std::string::npos ? all : all.substr(page);
    }
    static void CompareGolden(const std::string& text, const char* file) {
        const std::string golden = std::string(QUILLANE_SOURCE_DIR) + "/eflib/tests/data/" + file;
        // With the variable set, the golden file is rewritten from this text and the comparison
        // below then passes by construction. The temporary stream closes at the end of the
        // statement, before the file is read again.
        if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << text;
        std::ifstream in(golden);
        std::stringstream want;
        want << in.rdbuf();
        EXPECT_EQ(text, want.str()) << file;
    }
    static bool Shows(const std::string& fragment) {
        for (const auto& l : screen)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The first line with the fragment, or null. The pointer goes into screen, so it must not be
    // used after the next print or clear.
    static const std::string* Line(const std::string& fragment) {
        for (const auto& l : screen)
            if (l.find(fragment) != std::string::npos) return &l;
        return nullptr;
    }
    // Counts matching lines, not matches: a line with two hits adds one.
    static int Count(const std::regex& pattern) {
        int n = 0;
        for (const auto& l : screen) n += std::regex_search(l, pattern);
        return n;
    }
    // Stores a list of names as one text of fixed-width items: {"J1", "P1"} with len 8 becomes 16
    // characters and a count of 2. The width has to suit the kind of object; the tests use 8, and
    // 16 for SN curves.
    static void PutTexts(const char* key, std::initializer_list<const char*> names, std::size_t len) {
        std::string area;
        for (const char* n : names) area += Pad(n, len);
        std::int32_t out = 0, st = 0;
        XSPTVC(key, area, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(len));
        ASSERT_EQ(st, 0);
    }
    static std::int32_t Print(std::string_view action) {
        // A start value that no test expects, so a status the callback fails to set is noticed.
        std::int32_t status = -9;
        EFCPRI(action, status);
        return status;
    }

    // A wave statistics record of the current directory with its cells.
    struct Cells {
        // Parallel columns: index i of each belongs to cell i. A column may be left empty when the
        // type has no such value.
        std::vector<float> hs, tz, prob;
        std::vector<std::string> shape, spreading;
    };
    // Adds one record: the parameters sized by par, the fixed-width texts, then one list for each
    // column of cells. In the scatter types par[1] is the number of cells and must match the
    // columns; par[2] is the total number of occurrences, 0 where the input is a percentage or a
    // probability. Probabilities are given as fractions for every input kind.
    static void AddStatistics(const char* name, const char* type, const char* input, std::vector<float> par,
                              const Cells& c, const char* text = "A scatter diagram") {
        std::int32_t t = 0, rec = -1, st = 0;
        const std::int32_t nam = Id("WST.NAM", &t), txt = Id("WST.TXT"), typ = Id("WST.TYP"), inp = Id("WST.INP"),
                           pf = Id("WST.PAR"), hsi = Id("WST.HSI"), tzi = Id("WST.TZI"), prb = Id("WST.PRB"),
                           spc = Id("WST.SPC"), spr = Id("WST.SPR");
        const std::int32_t npar = static_cast<std::int32_t>(par.size());
        // The parameter field has a variable length, so its size must be given when the record is
        // made.
        DSNEWV(t, 1, &npar, &pf, rec, st);
        ASSERT_EQ(st, 0);
        std::string key = Pad(name, 8), x = Pad(text, 72), y = Pad(type, 72), z = Pad(input, 72);
        std::int32_t k8 = 8, k72 = 72, used = npar;
        DSXC1(JPUT, t, rec, nam, key, k8);
        DSXC1(JPUT, t, rec, txt, x, k72);
        DSXC1(JPUT, t, rec, typ, y, k72);
        DSXC1(JPUT, t, rec, inp, z, k72);
        DSXRA1(JPUT, t, rec, pf, par.data(), npar, used);
        auto reals = [&](std::int32_t f, std::vector<float> v) {
            std::int32_t n = static_cast<std::int32_t>(v.size());
            // An empty column is not written at all, which is how the records without cells or
            // without Hs and period are made.
            if (n > 0) DEDYAR(5, t, rec, f, 1, n, v.data());
        };
        auto names = [&](std::int32_t f, std::vector<std::string> v) {
            // Names are stored at a fixed width of 8, blank-filled; an empty name becomes all
            // blanks and stands for no spreading function.
            for (auto& s : v) s = Pad(s, 8);
            std::int32_t n = static_cast<std::int32_t>(v.size());
            if (n > 0) DEDYAC(5, t, rec, f, 1, n, v.data());
        };
        reals(hsi, c.hs);
        reals(tzi, c.tz);
        reals(prb, c.prob);
        names(spc, c.shape);
        names(spr, c.spreading);
    }
    static void AddShape(const char* name, const char* type, std::vector<float> par) {
        // Shapes get eight parameters, the missing ones zero; a longer list would be cut.
        par.resize(8, 0.0f);
        AddCurveFunction(name, type, par, {}, {});
    }
};

TEST_F(TablePrint, WaveSpectraOneTableAType) {
    // The types are mixed on purpose in the list of names: the print has to gather them into one
    // table a type, with the three Jonswap spectra together.
    AddCurveFunction("J1", "WAV-SPC-JONSWAP", {1001, 4.0f, 8.0f, 0.6f, 0.01f, 3.3f, 0.07f, 0.09f}, {}, {});
    AddCurveFunction("I1", "WAV-SPC-ISSC", {1001, 3.0f, 7.5f, 0.7f}, {}, {});
    AddCurveFunction("J2", "WAV-SPC-JONSWAP", {1001, 5.0f, 9.0f, 0.55f, 0.012f, 2.0f, 0.07f, 0.09f}, {}, {});
    AddCurveFunction("J3", "WAV-SPC-JONSWAP", {1001, 6.0f, 10.0f, 0.5f, 0.013f, 1.0f, 0.07f, 0.09f}, {}, {});
    AddCurveFunction("P1", "WAV-SPC-PM", {1001, 2.5f, 7.0f, 0.7f}, {}, {});
    Enter(2);
    std::int32_t st = 0;
    Select("FILE");
    DACHIC("PRINT ORIENT", 2);
    XSPTXT("Spec", "Spectrum Statistics", st);
    PutTexts("MName", {"J1", "I1", "J2", "J3", "P1"}, 8);
    EXPECT_EQ(Print("Pri+WSP+Acc"), 0);
    const std::string text = FileText();
    const std::size_t pm = text.find("Pierson-Moskowitz Wave Spectra"), jon = text.find("Jonswap Wave Spectra"),
                      issc = text.find("ISSC Wave Spectra");
    // The chain also catches a missing title: find then gives npos, the largest value, which fails
    // the first or second comparison, or for ISSC the search for T1 that starts there.
    EXPECT_LT(pm, jon);
    EXPECT_LT(jon, issc);
    EXPECT_NE(text.find("T1", issc), std::string::npos);
    EXPECT_NE(text.find("Alhpa"), std::string::npos);
    CompareGolden(text, "wspfun.lis");
}

TEST_F(TablePrint, WaveSpectraInTheCsvFileReadByPython) {
    AddCurveFunction("P1", "WAV-SPC-PM", {1001, 2.5f, 7.0f, 0.7f}, {}, {});
    AddCurveFunction("J1", "WAV-SPC-JONSWAP", {1001, 4.0f, 8.0f, 0.6f, 0.01f, 3.3f, 0.07f, 0.09f}, {}, {});
    // Fractions 0.25 and 0.75 of 1000 occurrences must come out as 250 and 750, the numbers the
    // script looks for.
    AddStatistics("S1", "SCATTER", "Occurence", {3, 2, 1000},
                  {{1, 3}, {5, 7}, {0.25f, 0.75f}, {"PDPM1", "PDPM1"}, {"", ""}});
    // The cells hold just the shape's name, so the shape can be added after the statistics, as
    // long as it exists when they are printed.
    AddShape("PDPM1", "WAV-SHA-PM", {1});
    Enter(2);
    std::int32_t st = 0;
    Select("CSVFILE");
    XSPTXT("Spec", "Spectrum Statistics", st);
    PutTexts("MName", {"J1", "P1"}, 8);
    EXPECT_EQ(Print("Pri+WSP+Acc"), 0);
    PutTexts("Name", {"S1"}, 8);
    EXPECT_EQ(Print("Pri+WST+Acc"), 0);
    // Unit 22 is the CSV file; it has to be closed before Python opens it.
    recio::close(22);
    fs::path csv;
    // Finds the CSV file as the one named print with an extension other than that of the print
    // file beside it.
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("print", 0) == 0 && e.path().extension() != ".LIS") csv = e.path();
    ASSERT_FALSE(csv.empty());
    const fs::path script = dir_ / "read.py";
    // The script takes the file apart at semicolons. It checks Hs and period of both spectra, that
    // Pierson-Moskowitz comes first although J1 was named first, and that all cell rows have the
    // same number of fields. Cell rows are those with more than three fields and a whole number in
    // the third.
    std::ofstream(script) << "import csv, sys\n"
                             "rows = [r for r in csv.reader(open(sys.argv[1], newline=''), delimiter=';')]\n"
                             "def find(first):\n"
                             "    return [r for r in rows if r and r[0].strip() == first]\n"
                             "p, j = find('P1')[0], find('J1')[0]\n"
                             "assert abs(float(p[1]) - 2.5) < 1e-3 and abs(float(p[2]) - 7.0) < 1e-3, p\n"
                             "assert abs(float(j[1]) - 4.0) < 1e-3 and abs(float(j[2]) - 8.0) < 1e-3, j\n"
                             "text = ';'.join(';'.join(r) for r in rows)\n"
                             "assert text.index('Pierson-Moskowitz') < text.index('Jonswap'), text\n"
                             "cells = [r for r in rows if len(r) > 3 and r[2].strip().isdigit()]\n"
                             "assert [int(r[2]) for r in cells] == [250, 750], cells\n"
                             "assert sum(int(r[2]) for r in cells) == 1000\n"
                             "assert all(len(r) == len(cells[0]) for r in cells)\n";
    const std::string command = "python3 '" + script.string() + "' '" + csv.string() + "' 2>&1";
    // A failed assert in the script ends Python with a nonzero status; the CSV text is then added
    // to the test's message.
    EXPECT_EQ(std::system(command.c_str()), 0) << std::ifstream(csv).rdbuf();
}

TEST_F(TablePrint, SpreadingFunctionRows) {
    AddCurveFunction("COS2", "WAV-SPR-COS", {2.0f}, {}, {}, {"Cosine squared"});
    Enter(2);
    std::int32_t st = 0;
    XSPTXT("Name", "COS2", st);
    XSPREA("Space", 45.0f, st);
    Select("FILE");
    EXPECT_EQ(Print("Pri+WSF+Acc"), 0);
    CompareGolden(FileText(), "wsfunc.lis");
    // Below 180/359 degrees the print stops at 360 directions, the last at +90.
    Select("SCREEN");
    screen.clear();
    Enter(1);
    // Steps of 0.3 degrees over the half circle would need 180 / 0.3 + 1 = 601 rows; 360 rows
    // leave 359 steps, hence the limit of 180/359.
    EFPWSF("COS2", 1, 0.3f);
    const std::regex row(R"(-?\d+\.\d{3}\s+\d\.\d{3}E[+-]\d\d)");
    EXPECT_EQ(Count(row), 360);
    std::string last;
    for (const auto& l : screen)
        if (std::regex_search(l, row)) last = l;
    EXPECT_NE(last.find("90.000"), std::string::npos) << last;
    // A spacing of 0 is refused before anything is printed.
    screen.clear();
    Issued();
    EFPWSF("COS2", 1, 0.0f);
    EXPECT_EQ(Count(row), 0);
    EXPECT_TRUE(Said("Cannot print wave spreading function: COS2"));
}

TEST_F(TablePrint, ConstantDampingOnScreenAndFile) {
    AddCurveFunction("DC", "EQU-DMP-CON", {0.05f}, {}, {}, {"Soil damping"});
    Enter(2);
    PutTexts("Name", {"DC"}, 8);
    EXPECT_EQ(Print("Pri+EqD+Acc"), 0);
    EXPECT_TRUE(Shows("Print of constant damping function: DC"));
    const std::string* line = Line("Damping as fraction of critical damping:");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->substr(line->find("Damping")), "Damping as fraction of critical damping:  5.0E-02");
    Select("FILE");
    EXPECT_EQ(Print("Pri+EqD+Acc"), 0);
    const std::string text = FileText();
    // The same callback heads the print differently by destination: the file's title leaves out
    // the word function.
    EXPECT_EQ(text.find("Print of constant damping function:"), std::string::npos);
    EXPECT_NE(text.find("Print of constant damping: DC"), std::string::npos);
    EXPECT_NE(text.find("Damping as fraction of critical damping:  5.0E-02"), std::string::npos);
}

TEST_F(TablePrint, OccurrenceColumnByInputKind) {
    AddShape("PDPM1", "WAV-SHA-PM", {1});
    // With 1000 occurrences the first cell is 0.0015 * 1000 = 1.5, printed as 2; as a percentage
    // it is 0.15 and as a probability 1.500E-03.
    const Cells cells{{1, 1, 3}, {5, 7, 7}, {0.0015f, 0.4985f, 0.5f}, {"PDPM1", "PDPM1", "PDPM1"}, {"", "", "SP1"}};
    const struct {
        const char* input;
        const char* cell;
        const char* total;
    } cases[] = {
        {"Occurence", "        2", "Total number of occurences: 1000"},
        {"Percentage", "     0.15", "Total Percentage(%): 100"},
        {"Probability", "5.000 1.500E-03 P-M", "Total probability: 1"},
    };
    for (const auto& c : cases) {
        AddStatistics(c.input, "SCATTER", c.input, {3, 3, 1000}, cells);
        screen.clear();
        std::int32_t st = -9;
        EFPSCA(c.input, 1, 0.0f, st);
        EXPECT_EQ(st, 0) << c.input;
        EXPECT_TRUE(Shows(c.total)) << c.input;
        // Hs 1 occurs twice, so the period 5 is needed to single out the first cell.
        const std::string* first = Line("1.000E+00   5.000");
        ASSERT_NE(first, nullptr) << c.input;
        EXPECT_NE(first->find(c.cell), std::string::npos) << *first;
        EXPECT_TRUE(Shows("Number of statistics points: 3")) << c.input;
        // The shape only in the first row, the spreading function where it changes.
        EXPECT_EQ(Count(std::regex("P-M")), 1) << c.input;
        EXPECT_EQ(Count(std::regex("SP1")), 1) << c.input;
    }
}

TEST_F(TablePrint, ScatterLayoutsInThePrintFile) {
    AddShape("PDGM1", "WAV-SHA-GAMMA", {1, 1.25f, 4.5f});
    AddShape("PDJO1", "WAV-SHA-JONSWAP", {1, 3.3f, 0.07f, 0.09f});
    AddShape("PDIS1", "WAV-SHA-ISSC", {1});
    AddShape("PDTS1", "WAV-SHA-TORS", {1});
    AddShape("PDOH1", "WAV-SHA-OCHIHUBB", {1, 2.5f, 3.0f, 7.0f, 1.5f});
    AddStatistics("SCA", "SCATTER", "Occurence", {3, 2, 200},
                  {{1, 2}, {5, 6}, {0.5f, 0.5f}, {"PDGM1", "PDJO1"}, {"", "SP1"}});
    AddStatistics("ISS", "ISSC-SCATTER", "Percentage", {3, 2, 0},
                  {{1, 2}, {5, 6}, {0.5f, 0.5f}, {"PDIS1", "PDIS1"}, {"", ""}});
    AddStatistics("TPS", "HSTP-SCATTER", "Probability", {3, 2, 0},
                  {{1, 2}, {5, 6}, {0.5f, 0.5f}, {"PDTS1", "PDJO1"}, {"", ""}});
    AddStatistics("APS", "ALL-PARAM-SCATTE", "Probability", {3, 1, 0}, {{2}, {10}, {1}, {"PDOH1"}, {""}});
    AddStatistics("WCS", "WAVSPEC-CELL", "Probability", {3, 2, 0},
                  {{}, {}, {0.5f, 0.5f}, {"J1", "J2"}, {"SP1", ""}});   // no Hs or period of their own
    // No cells and a count of 0: the golden file fixes what is printed for such a record too.
    AddStatistics("EMPTY", "SCATTER", "Occurence", {3, 0, 0}, {});
    Enter(2);
    Select("FILE");
    PutTexts("Name", {"SCA", "ISS", "TPS", "APS", "WCS", "EMPTY"}, 8);
    EXPECT_EQ(Print("Pri+WST+Acc"), 0);
    CompareGolden(FileText(), "scatter.lis");
}

TEST_F(TablePrint, AllParameterDiagramOfAnotherShapeIsRefused) {
    AddShape("PDJO1", "WAV-SHA-JONSWAP", {1, 3.3f, 0.07f, 0.09f});
    AddStatistics("APS", "ALL-PARAM-SCATTE", "Probability", {3, 1, 0}, {{2}, {10}, {1}, {"PDJO1"}, {""}});
    Enter(2);
    PutTexts("Name", {"APS"}, 8);
    // The previous test prints this type with an Ochi-Hubble shape; with a Jonswap shape the
    // callback gives status 1 and leaves the screen empty, without even a heading.
    EXPECT_EQ(Print("Pri+WST+Acc"), 1);
    EXPECT_TRUE(screen.empty());
}

TEST_F(TablePrint, NordenstromModel) {
    // Two classes, the second with a probability in exponent form; Tz = 3.19275 Tv, which is a
    // non-dimensional Tz of 1 for L = 100 and gravity 9.81 at Tv = 1.
    std::vector<float> par(25, 0.0f);
    par[3] = 2;        // classes
    par[4] = 10;       // NumbOf Hs
    par[5] = 3;        // NumbOf Tz
    par[6] = 0;        // normal
    par[7] = 3;        // NumbOf SD
    par[8] = 15;       // Max Value
    par[9] = 0.8f;     // AH
    par[10] = 1.1f;    // BH
    par[11] = 0.1f;    // Steepness
    par[12] = 3.19275f;
    // sqrt(100 / 9.81) = 3.19275, the period that makes the non-dimensional Tz equal to 1.
    par[13] = 1.0f;
    par[14] = 0.0f;    // Cond Coeff
    // Five values a class, stored from index 15 on: 15 + 2 * 5 = 25, the size of par.
    const float classes[10] = {1.0f, 0.9995f, 0.5f, 2.0f, 1.2f, 2.0f, 0.0005f, 0.7f, 2.5f, 1.4f};
    std::copy(classes, classes + 10, par.begin() + 15);
    AddStatistics("NORD", "NORDENSTROM", " ", par, {}, "North Atlantic model");
    std::int32_t st = 0;
    const float length[2] = {100.0f, 100.0f};
    DAPURA("CHAR LENGTH", 2, length, 1, st);
    Enter(2);
    Select("FILE");
    PutTexts("Name", {"NORD"}, 8);
    EXPECT_EQ(Print("Pri+WST+Acc"), 0);
    const std::string text = FileText();
    CompareGolden(text, "normod.lis");
    // The print file's lines begin with the carriage-control blank.
    EXPECT_NE(text.find("\n     1.000       0.999      0.500      2.000      1.200\n"), std::string::npos);
    EXPECT_NE(text.find("\n     2.000     5.000E-04    0.700"), std::string::npos);
    EXPECT_NE(text.find("\n    3.193         1.592\n"), std::string::npos);
    EXPECT_EQ(text.find("Standard Formula Used         : Tz"), std::string::npos);

    // More classes than the print holds: reported, nothing printed, the next record goes on.
    par[3] = 33;
    Enter(1);
    AddStatistics("BIG", "NORDENSTROM", " ", par, {});
    Enter(2);
    Select("SCREEN");
    screen.clear();
    Issued();
    PutTexts("Name", {"BIG"}, 8);
    // Unlike the refused all-parameter diagram, this leaves the callback's status at 0, so the
    // message is what reports the skipped record.
    EXPECT_EQ(Print("Pri+WST+Acc"), 0);
    EXPECT_TRUE(screen.empty());
    EXPECT_TRUE(Said("At most 32 of each are printed"));
}

TEST_F(TablePrint, SnCurvesByTailsAndThickness) {
    AddSnCurve({"ONE", {3, 50, 7, 12.1f, 0, 0, 0, 0, 0, 0}, "Horisontal tail", "Aligned with second",
                {25, 25, 0.25f}, 0.0f, "One slope"});
    AddSnCurve({"THREE", {3, 50, 6.5f, 12.1f, 5, 20, 8, 15.5f, 7, 17}, "Arbitrary tail", "Arbitrary tail",
                {25, 16, 0.2f}, 0.2f, "Three branches"});
    AddSnCurve({"TAIL", {3, 50, 6.5f, 12.1f, 5, 20, 8, 15.5f, 0, 0}, "Arbitrary tail", "Horisontal tail",
                {0, 0, 0}, 0.0f, "Second knee and a tail"});
    AddSnCurve({"DEFAULT", {3, 50, 7, 12.1f, 5, 0, 0, 15.5f, 0, 0}, "Default tail", "Aligned with second"});
    AddMemberCurve("MEMBER");
    Enter(2);
    Select("FILE");
    PutTexts("Name", {"ONE", "THREE", "TAIL", "DEFAULT", "MEMBER"}, 16);
    // Takes away the messages issued so far, so that the comparison after the print sees just
    // those of MEMBER.
    Issued();
    EXPECT_EQ(Print("Pri+SNC+Acc"), 0);
    // A name only in the member table: the three-line message and no rows.
    EXPECT_EQ(Issued(), (std::vector<std::string>{"    * SN curve MEMBER belongs to the elevation",
                                                  "      dependent type that is not supported",
                                                  "      in PRINT feature."}));
    CompareGolden(FileText(), "sncurv.lis");
    Enter(1);
    std::int32_t st = -9;
    EFPSNC(3, "ONE", st);   // the print already deleted the table: the writer's error
    EXPECT_EQ(st, 1);
    // A step number the routine does not know gives -1, the same value as the user's stop in the
    // next test.
    EFPSNC(7, "ONE", st);
    EXPECT_EQ(st, -1);
}

TEST_F(TablePrint, StopAfterAFreeLineAndAfterARow) {
    for (int i = 0; i < 6; ++i)
        AddSnCurve({("C" + std::to_string(i)).c_str(), {3, 50, 7, 12.1f, 0, 0, 0, 0, 0, 0}, "Horisontal tail"});
    int st = 0;
    // A page this short fills up before the six curves are through, so the viewer is asked within
    // the table.
    PTDSIZ(2, 12, 0, st);   // a screen page of 12 lines
    viewer_answer = 2;
    // Both rounds print the same curves and the name only labels a failure; the second shows that
    // a stopped table can be started again.
    for (const char* name : {"C0", "C1"}) {
        std::int32_t status = -9;
        EFPSNC(1, "C0", status);
        // Step 1 starts the table and step 2 adds one curve; the loop ends at the first nonzero
        // status.
        for (int k = 0; k < 6 && status == 0; ++k) EFPSNC(2, "C" + std::to_string(k), status);
        EXPECT_EQ(status, -1) << name;
        // Step 3 is needed after a stop as well, since it deletes the table before the next round.
        // It overwrites the status, which is therefore checked first.
        EFPSNC(3, "C0", status);
    }
    // A scatter diagram stops too, its definition deleted.
    AddShape("PDPM1", "WAV-SHA-PM", {1});
    // Thirty cells of 1/30 add up to a probability of 1 and run well past the page of 12 lines.
    std::vector<float> hs(30, 1.0f), tz(30, 5.0f), p(30, 1.0f / 30);
    AddStatistics("LONG", "SCATTER", "Probability", {3, 30, 0},
                  {hs, tz, p, std::vector<std::string>(30, "PDPM1"), std::vector<std::string>(30, "")});
    std::int32_t status = -9;
    EFPSCA("LONG", 1, 0.0f, status);
    EXPECT_EQ(status, -1);
    std::int32_t handle = 0;
    bool exists = true;
    // The flag starts as true, so false can only come from the lookup finding no table left.
    PTOTAB("PRISCA", 3, handle, exists, st);
    EXPECT_FALSE(exists);
}

}  // namespace
}  // namespace quillane::eftest
