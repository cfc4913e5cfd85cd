// Tests of the page engine: page breaks with their headings on a print unit and on the screen,
// the over-long-line warning, the page-break character, and the misuse stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "print_table/orvane.h"
#include "print_table/tests/pt_testing.h"
#include "support/auxlib/auxlib.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

using pt_testing::CaptureScreen;
using pt_testing::screen;
using pt_testing::Stopped;
using pt_testing::ThrowingStop;

// Cuts as well as fills: a string longer than n loses its tail, so an expected heading must fit
// the width passed here.
std::string Pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// Gives each test the page engine, unit table, command line and captured screen in their starting
// state, since all of these are shared by the whole process. Clock facts are fixed so headings
// carry a known date and time. A test opens a unit with Open, prints, then passes the returned
// path to Close to get the lines written.
class OrvaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        facts_.now = pt_testing::FixedNow();
        SySetFixedFacts(&facts_);
        // Turns a program stop into a thrown Stopped, so a misuse can be caught by the test
        // instead of ending the test run.
        SetStopHandler(ThrowingStop);
        recio::reset();
        CmdLineReset();
        OrvaneResetForTests();
        screen.clear();
        WdMsgSetPrintWindowHook(CaptureScreen);
        dir_ = std::filesystem::temp_directory_path() /
               ("orvane_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of an interrupted run go first; the folder is named after the test, so a rerun
        // meets the same path.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        recio::reset();
        WdMsgSetPrintWindowHook(nullptr);
        SetStopHandler(nullptr);
        SySetFixedFacts(nullptr);
        // Drops options a test parsed, such as the form-feed choice, which would otherwise change
        // the page breaks of later tests.
        CmdLineReset();
        OrvaneResetForTests();
        std::filesystem::remove_all(dir_);
    }
    // Connects the unit to a new file of the scratch folder.
    std::string Open(int unit, const std::string& name) {
        recio::OpenOptions o;
        o.file = (dir_ / name).string();
        o.status = "REPLACE";
        EXPECT_EQ(recio::open(unit, o), 0);
        return o.file;
    }
    // The unit is closed before the file is read, so buffered lines are in it. A form feed stays
    // in the result as a line of its own.
    std::vector<std::string> Close(int unit, const std::string& path) {
        recio::close(unit);
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    SyFixedFacts facts_;
    std::filesystem::path dir_;
};

// A narrow page of 12 lines: the first line breaks the page (the current line starts beyond
// any page), a full page breaks again through CHGPAG (headings at full width, no blank lines,
// the table heading always), NEWPAG mode 0 gives main and sub headings with blank lines but no
// table heading, and mode 2 prints the table heading at once when the lines fit.
TEST_F(OrvaneTest, PagesOnAPrintUnitCarryTheirHeadings) {
    INISET();
    const std::string path = Open(20, "pages.lis");
    INIUNI(20);
    INIPAG(12, 79, 1, true);
    const std::vector<std::string> main{"QUILLANE RUN"}, sub{"TABLE ONE"}, table{"  A   B", "-------"};
    MAIHDG(main, 1, true, 60);
    SUBHDG(sub, 1, true, 60);
    TABHDG(table, 2, 20);
    // Four heading lines (main, sub, two of table) leave room for 8 rows on a 12-line page, so row
    // 9 forces the second page.
    for (int i = 1; i <= 9; ++i) {
        std::string row = "row " + std::to_string(i);
        WRLINE(row, static_cast<std::int32_t>(row.size()));
        EXPECT_EQ(row, std::string(row.size(), ' ')) << "blanked after writing";
    }
    NEWPAG(0, 0);
    // Mode 2 finds page 3 already started by the call before it, so the two table heading lines
    // follow without another page break.
    NEWPAG(2, 2);
    const std::vector<std::string> lines = Close(20, path);

    // The text before the page number is 18 (date and time) + 12 + 37 + 10 = 77 characters. The
    // sub heading reaches the same 77 as 18 + 9 + 36 + 14, so both page numbers stand in one
    // column.
    const std::string main1 = "15-DEC-2026 14:30 QUILLANE RUN" + std::string(37, ' ') + "PAGE:     ";
    const std::string sub1 = std::string(18, ' ') + "TABLE ONE" + std::string(36, ' ') + "SUB PAGE:     ";
    std::vector<std::string> expected{"\f", " " + Pad(main1 + "1", 79), " " + Pad(sub1 + "1", 79),
                                      " " + Pad("  A   B", 79), " " + Pad("-------", 79)};
    // Each line in the file starts with one blank ahead of the text, hence the extra space before
    // every row and heading.
    for (int i = 1; i <= 8; ++i) expected.push_back(" row " + std::to_string(i));
    for (const std::string& l : {std::string("\f"), " " + Pad(main1 + "2", 79), " " + Pad(sub1 + "2", 79),
                                 " " + Pad("  A   B", 79), " " + Pad("-------", 79), std::string(" row 9"),
                                 std::string("\f"), " " + main1 + "3", std::string(" "), " " + sub1 + "3",
                                 std::string(" "), std::string("   A   B"), std::string(" -------")})
        expected.push_back(l);
    EXPECT_EQ(lines, expected);
}

TEST_F(OrvaneTest, WideHeadingLayoutShowsDateTimeAndPageLabels) {
    INISET();
    const std::string path = Open(20, "wide.lis");
    INIUNI(20);
    PAGWMD(1);
    INIPAG(60, 132, 1, false);
    const std::vector<std::string> main{"MAIN"};
    MAIHDG(main, 1, true, 60);
    NEWPAG(0, 0);
    const std::vector<std::string> lines = Close(20, path);
    // Page break, heading and the blank line that mode 0 puts after it. The check must end the
    // test on failure because lines[1] is read next.
    ASSERT_EQ(lines.size(), 3u);
    const std::string& l = lines[1];
    EXPECT_EQ(l.substr(1, 17), "DATE: 15-DEC-2026");
    EXPECT_EQ(l.substr(19, 14), "TIME: 14:30:45");
    EXPECT_EQ(l.substr(36, 4), "MAIN");
    EXPECT_EQ(l.substr(121), "PAGE:     1");   // "PAGE: " from 121, the number ending in 131
}

TEST_F(OrvaneTest, OverlongLineIsAnnouncedAndCut) {
    INISET();
    const std::string path = Open(20, "long.lis");
    INIUNI(20);
    INIPAG(60, 132, 1, false);
    std::string text(140, 'x');
    WRLINE(text, 140);
    EXPECT_EQ(text, std::string(140, 'x')) << "blanking is off";
    const std::vector<std::string> lines = Close(20, path);
    // The line width of 132 includes the leading blank, so 131 of the 140 characters remain. The
    // caller's own string is not cut.
    const std::vector<std::string> expected{
        "\f", "", "", "", "  ***WARNING*** FROM PRINT MODULE. ",
        " NEXT LINE HAS  140 CHARACTERS - TRUNCATED TO 132", " " + std::string(131, 'x')};
    EXPECT_EQ(lines, expected);
}

TEST_F(OrvaneTest, FortranFormFeedWritesOneAsPageBreak) {
    ASSERT_EQ(ParseArgText("/PRINT-FORMFEED=fortran"), 0);
    INISET();
    const std::string path = Open(20, "ff.lis");
    INIUNI(20);
    INIPAG(60, 79, 1, false);
    NEWPAG(0, 0);
    const std::vector<std::string> lines = Close(20, path);
    // With no headings set, a new page consists of the page break alone. The "1" is the Fortran
    // carriage-control character for a new page.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "1");
}

// The screen repeats only the table heading when a page is full; an over-long line is
// announced in one line (which counts five) and cut to the line width.
TEST_F(OrvaneTest, ScreenRepeatsTableHeadingOnFullPage) {
    INISET();
    INIPAG(5, 79, 1, false);
    const std::vector<std::string> table{"HEAD"};
    TABHDG(table, 1, 10);
    // HEAD and four rows fill the 5-line page, so r5 brings the heading again.
    for (int i = 1; i <= 5; ++i) {
        std::string row = "r" + std::to_string(i) + "   ";
        WRSCR(row, static_cast<std::int32_t>(row.size()));
    }
    std::string wide(90, 'w');
    // After HEAD and r5 two lines are used, and a warning counted as five does not fit, so HEAD
    // comes first. The warning then takes the count to 1 + 5 = 6, past the page, so HEAD is
    // repeated before the cut line.
    WRSCR(wide, 90);
    const std::vector<std::string> expected{"HEAD", "r1", "r2", "r3", "r4", "HEAD", "r5", "HEAD",
                                            "** Print WARNING: Next line truncated", "HEAD",
                                            std::string(79, 'w')};
    EXPECT_EQ(screen, expected);
    // Only HEAD and the cut line count on the last page.
    EXPECT_EQ(CURLIN(), 2);
}

// Misuse stops the program with the report on standard output.
TEST_F(OrvaneTest, MisuseStopsWithReport) {
    // Declared ahead of the cases because their lambdas hold these by reference. The texts of 49
    // and 45 characters are one over the narrow page's heading rooms of 48 and 44.
    const std::vector<std::string> six(6, "L"), one_long{std::string(49, 'm')}, sub_long{std::string(45, 's')},
        sixteen(16, "T"), five(5, "L");
    struct Case {
        const char* routine;
        const char* message;
        // The offending number, which the report prints after the message, as in "TOO MANY LINES
        // IN MAIN HEADING 6".
        std::int32_t value;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"MAIHDG", "TOO MANY LINES IN MAIN HEADING", 6, [&] { MAIHDG(six, 6, false, 1); }},
        {"MAIHDG", "MAIN HEADING LINE TOO LONG", 49, [&] { MAIHDG(one_long, 1, false, 60); }},
        {"SUBHDG", "SUB HEADING LINE IS TOO LONG", 45, [&] { SUBHDG(sub_long, 1, false, 60); }},
        {"TABHDG", "TOO MANY LINES IN TABLE HEADING", 16, [&] { TABHDG(sixteen, 16, 1); }},
        {"MAIHDG", "PAGE SIZE LESS THAN HEADING SIZE", 5,
         [&] { INIPAG(5, 79, 1, false); MAIHDG(five, 5, false, 1); }},
        {"INIPAG", "TOO MANY CHARACTERS PER LINE", 133, [&] { INIPAG(60, 133, 1, false); }},
        {"INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", 0, [&] { INIPAG(60, 79, 0, false); }},
        {"INIUNI", "IMPERMISSIBLE FORTRAN UNIT NO.", 100, [&] { INIUNI(100); }},
    };
    for (const Case& c : cases) {
        // Every case starts afresh, as an earlier one may have stopped halfway or left its own
        // page size, such as the 5-line page.
        OrvaneResetForTests();
        recio::reset();
        // Unit 6 is where the report goes; connecting it to a file makes the report readable, and
        // REPLACE empties that file for each case.
        const std::string path = Open(6, "stdout.txt");
        INIPAG(60, 79, 1, false);   // narrow page: heading rooms 48 and 44
        bool stopped = false;
        try {
            c.call();
        } catch (const Stopped& s) {
            // Without this flag a call that returned normally would skip the catch block and its
            // check of the stop code unnoticed.
            stopped = true;
            EXPECT_EQ(s.code, 1) << c.message;
        }
        // Closed before the assertions, since a failing ASSERT_GE leaves the test at once.
        const std::vector<std::string> out = Close(6, path);
        EXPECT_TRUE(stopped) << c.message;
        ASSERT_GE(out.size(), 3u) << c.message;
        EXPECT_EQ(out[0], " ***** ILLEGAL USE OF \"ORVANE\" MODULE *****");
        EXPECT_EQ(out[1], std::string("       SUBROUTINE: ") + c.routine) << c.message;
        EXPECT_EQ(out[2], std::string("      ") + c.message + " " + std::to_string(c.value));
    }
}

}  // namespace
}  // namespace quillane
