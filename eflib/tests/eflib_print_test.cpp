// eflib/tests/eflib_print_test.cpp: the print of a function's ordinates ("DMPSPC") on the
// screen and to a file, the general gamma text, and the points actually stored.
#include <fstream>
#include <regex>

#include "eflib/tests/eflib_fixture.h"
#include "platform/recio/recio.h"
#include "print_table/tests/print_destinations.h"

namespace quillane::eftest {
namespace {

using pt_testing::screen;

// Each test adds functions to the open model, prints them with EFPSPC and searches the lines that
// came out. Lines land in the shared screen list unless Select names another destination;
// print.LIS is read through FileLines, which closes it first. Rows counts number rows by pattern,
// so the tests check the layout and the number of points without comparing values.
class SpectrumPrint : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        pt_testing::StartPrinting();
        ASSERT_EQ(pt_testing::StartPrintDestinations({.titles = {"Test"}, .csv = false, .folder = dir_.string()}), 0);
        OpenModel();
    }
    void TearDown() override {
        pt_testing::EndPrinting();
        EflibTest::TearDown();
    }
    static void Select(const char* destination) {
        int st = 0;
        std::int32_t pos = 0;
        PTSDST(destination, pos, st);
        ASSERT_EQ(st, 0);
    }
    // Rows of numbers (pairs of E-format values) among the lines.
    static int Rows(const std::vector<std::string>& lines, int pairs) {
        const std::string value = R"(\s*-?\d\.\d{3}E[+-]\d\d)";
        // Anchored at the start only, so a row of three pairs also counts as a row of one:
        // Rows(lines, 1) finds every number row, Rows(lines, 3) just the full ones.
        std::string pattern = "^";
        for (int i = 0; i < 2 * pairs; ++i) pattern += value;
        const std::regex row(pattern);
        int n = 0;
        for (const auto& l : lines) n += std::regex_search(l, row);
        return n;
    }
    std::vector<std::string> FileLines() {
        // Unit 21 is the print file; closing it first puts the lines still buffered on disk before
        // they are read.
        recio::close(21);
        std::vector<std::string> lines;
        std::ifstream in(dir_ / "print.LIS");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(SpectrumPrint, ScreenHoldsThreePairsARow) {
    AddFunction("JS1", "WAV-SPC-JONSWAP", {100.0f, 3.0f}, 100, "North Sea spectrum");
    std::int32_t st = -1;
    EFPSPC(1, 1, "JS1", st);
    EXPECT_EQ(st, 0);
    // 100 points at three pairs a row: 33 full rows hold 99 of them and a 34th the last.
    EXPECT_EQ(Rows(screen, 3), 33);
    EXPECT_EQ(Rows(screen, 1), 34);   // the last row holds one pair
    bool title = false, text = false;
    for (const auto& l : screen) {
        title |= l.find("   Print of wave spectrum: JS1") != std::string::npos;
        text |= l.find("   North Sea spectrum") != std::string::npos;
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(text);
    // A second print replaces the definition left by the first.
    screen.clear();
    EFPSPC(1, 1, "JS1", st);
    EXPECT_EQ(Rows(screen, 1), 34);
}

TEST_F(SpectrumPrint, FileHoldsOnePairARow) {
    AddFunction("EQ1", "EQU-SPC", {100.0f}, 100);
    Select("FILE");
    PTPWMD();
    std::int32_t st = -1;
    EFPSPC(0, 2, "EQ1", st);
    EXPECT_EQ(st, 0);
    const auto lines = FileLines();
    EXPECT_EQ(Rows(lines, 1), 100);
    bool title = false;
    for (const auto& l : lines) title |= l.find("Print of response spectrum/function: EQ1") != std::string::npos;
    EXPECT_TRUE(title);
}

TEST_F(SpectrumPrint, GeneralGammaHasNoOrdinates) {
    AddFunction("GG", "WAV-SPC-GAMMA", {100.0f, 3.0f});
    std::int32_t st = -1;
    EFPSPC(1, 1, "GG", st);
    // The text in place of ordinates does not count as an error.
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Rows(screen, 1), 0);
    bool said = false;
    for (const auto& l : screen) said |= l.find("No spectrum ordinates exist for a general gamma spectrum") != std::string::npos;
    EXPECT_TRUE(said);
}

// Never more points than the function holds: the first parameter says 100, 40 are stored.
TEST_F(SpectrumPrint, PrintsOnlyThePointsStored) {
    AddFunction("SHORT", "WAV-SPC-PM", {100.0f}, 40);
    AddFunction("NONE", "EQU-SPC", {100.0f});
    std::int32_t st = -1;
    EFPSPC(1, 1, "SHORT", st);
    // 40 points fill 13 rows and leave one pair for a 14th; 100 points would have given 34 rows.
    EXPECT_EQ(Rows(screen, 1), 14);
    screen.clear();
    EFPSPC(0, 1, "NONE", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Rows(screen, 1), 0);
    Issued();
    EFPSPC(1, 1, "ABSENT", st);
    // An unknown name also leaves status 0, so the message is what tells it from a good print.
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(Said("No function control data return"));
}

TEST_F(SpectrumPrint, ResultCaseLabelsNameTheCase) {
    AddFunction("IRS   12", "RSP", {3.0f}, 3);
    Select("FILE");
    std::int32_t st = -1;
    // The first argument picks the title: 1 and 0 gave the wave and response spectrum titles
    // above, 5 gives the auto response spectrum, labelled with the 12 at the end of the name.
    EFPSPC(5, 2, "IRS   12", st);
    bool title = false;
    for (const auto& l : FileLines()) title |= l.find("Print of auto response spectrum: 12") != std::string::npos;
    EXPECT_TRUE(title);
}

}  // namespace
}  // namespace quillane::eftest
