// Tests of the stop paths, the clean-up and walkback texts and the start banner.
#include <fstream>
#include <sstream>

#include "platform/recio/recio.h"
#include "support/auxlib/tests/auxtest.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

using auxtest::Stopped;
using StopTest = auxtest::AuxTest;

// Checks the texts and side effects of the stop, wind-up, walkback, large-letter, banner and
// version routines. The file-based tests open a unit in the fixture's scratch folder, let the
// routine write to it and read the result back with Lines, one string per line without its
// newline. A stop reaches the test as a Stopped exception, because the fixture installs
// ThrowingStop. The banner tests share Print, which fixes the user and machine facts so that the
// text can be compared.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(StopTest, StopGoesThroughTheHandlerAfterFlushing) {
    int iostat = 0;
    FILOPN(31, Dir(), "F", ".TXT", "NEW", "FORMATTED", iostat);
    recio::write_line(31, "pending");
    try {
        PRSTOP(3);
        FAIL() << "PRSTOP returned";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.code, 3);
    }
    // Unit 31 is still open here, so finding the line in the file shows that it was written out
    // before the handler threw. Closing the unit first would hide a missing flush.
    EXPECT_EQ(Lines(Dir() + "F.TXT"), std::vector<std::string>{"pending"});
    FILCLS(31, iostat);
}

TEST_F(StopTest, CleanUpAndWalkbackGoToTheSecondErrorUnit) {
    int iostat = 0;
    FILOPN(32, Dir(), "ERR", ".TXT", "NEW", "FORMATTED", iostat);
    std::int32_t u1 = 5, u2 = 32;
    ERRUNI(1, u1, u2);
    WINDUP();
    WALK();
    std::string inpfile = " ";
    PARSTO("PUT", "INPFILE", inpfile);
    PRGEND("ignored");  // closes unit 32
    recio::Inquiry inq;
    recio::inquire_unit(32, inq);
    // PRGEND must have closed the unit itself: no FILCLS follows, and the file is read back next.
    EXPECT_FALSE(inq.opened);
    const std::vector<std::string> expected = {
        " ***** WINDUP DUMMY ROUTINE CALLED", "        ", "        ",
        " %PROGRAM WALKBACK BY AUXLIB:WALK:", " _________________________________", "        ",
        " %NOT IMPLEMENTED"};
    // Whole lines are compared, so leading blanks and the lines of eight blanks count as part of
    // the text.
    EXPECT_EQ(Lines(Dir() + "ERR.TXT"), expected);
    // Starting from zero, the units must come from ERRUNI: mode 2 hands back the 5 and 32 that
    // mode 1 took, even after PRGEND.
    std::int32_t a = 0, b = 0;
    ERRUNI(2, a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 32);
}

TEST_F(StopTest, LargeLetters) {
    std::array<std::string, 7> lines;
    std::int32_t used = -1;
    // Glyph i takes 3 columns and two blanks separate glyphs: 3 + 2 + 3 = 8 used, and 12 blanks
    // fill the row to 20.
    BIGTXT("i?i", '#', lines, used, 20);  // '?' is not in the font: skipped without a gap
    EXPECT_EQ(used, 8);
    EXPECT_EQ(lines[0], "###  ###" + std::string(12, ' '));
    EXPECT_EQ(lines[1], " #    # " + std::string(12, ' '));
    // 7 + 2 + 7 = 16; a third glyph would end at column 25, beyond the 20 allowed.
    BIGTXT("AAAA", '*', lines, used, 20);  // only two glyphs of 7 fit
    EXPECT_EQ(used, 16);
    BIGTXT("", '*', lines, used, 20);
    EXPECT_EQ(used, 0);
}

class BannerTest : public auxtest::AuxTest {
protected:
    // Prints one banner to a file and returns its lines by value, so an earlier result stays
    // usable after a later call prints under the same file name.
    std::vector<std::string> Print(std::string_view form, std::string_view description,
                                   std::string_view notes = "") {
        SyFixedFacts facts;
        facts.user = "smith";
        facts.computer = "host1";
        facts.adapter_id = 42;
        facts.now = 1709596800;
        SySetFixedFacts(&facts);
        int iostat = 0;
        FILOPN(33, Dir(), "BANNER", ".TXT", "NEW", "FORMATTED", iostat);
        BANNER(33, "QUILLANE", description, "7.3-03", " ", notes, "01-JAN-2024", form);
        FILCLS(33, iostat);
        // Withdrawn before facts goes out of scope, so that its address cannot be used after this
        // function returns.
        SySetFixedFacts(nullptr);
        return Lines(Dir() + "BANNER.TXT");
    }
    // Looks for the text anywhere in a line, so the checks do not depend on the column where the
    // banner places it.
    static bool Has(const std::vector<std::string>& lines, std::string_view text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BannerTest, FormsAndWidths) {
    EXPECT_TRUE(Print("NONE", "Post-processing").empty());
    const auto short_form = Print("SHORT", "Post-processing");
    ASSERT_FALSE(short_form.empty());
    std::size_t widest = 0;
    for (const auto& l : short_form) widest = std::max(widest, l.size());
    EXPECT_LE(widest, 79u);
    EXPECT_TRUE(Has(short_form, "Q U I L L A N E"));
    EXPECT_TRUE(Has(short_form, "Program id   : 7.3-03"));
    EXPECT_TRUE(Has(short_form, "User id      : smith"));
    // The adapter_id 42 set in Print, zero-filled to ten digits.
    EXPECT_TRUE(Has(short_form, "CPU id           : 0000000042"));
    EXPECT_NE(short_form[0], "1");
    const auto wide = Print("WIDE", "Post-processing");
    EXPECT_EQ(wide[0], "1");
    // Measured afresh: one line over 79 columns tells the wide form from the short one, and none
    // may pass 131.
    widest = 0;
    for (const auto& l : wide) widest = std::max(widest, l.size());
    EXPECT_GT(widest, 79u);
    EXPECT_LE(widest, 131u);
    EXPECT_TRUE(Has(Print("SHORT/SMALL", "x"), "T  A  R  V  O"));
    EXPECT_TRUE(Has(Print("unknown", "x"), "Q U I L L A N E"));  // not batch: as SHORT
}

TEST_F(BannerTest, LongDescriptionAndNotes) {
    const std::string description =
        std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c');
    // The 200 characters are split after 80 and 160, which is why the description is built from
    // runs of a, b and c.
    const auto lines = Print("WIDE", description, std::string(120, 'n'));
    EXPECT_TRUE(Has(lines, std::string(80, 'a')));
    EXPECT_TRUE(Has(lines, std::string(79, 'b')));
    EXPECT_TRUE(Has(lines, std::string(40, 'c')));
    EXPECT_FALSE(Has(lines, "property"));  // characters 161-200 replace the ownership line
    EXPECT_TRUE(Has(lines, "Special notes for this program version :"));
    int pieces = 0;
    // Counts lines with n in the first column: the 120 characters of notes must be spread over
    // three of them.
    for (const auto& l : lines)
        if (!l.empty() && l[0] == 'n') ++pieces;
    EXPECT_EQ(pieces, 3);
}

TEST_F(BannerTest, UpperCaseAndMessageOutput) {
    IDTLOD({"LETTER-CASE UPPER", "LOCAL-ADDRESSES Dock-7 Gate"});
    const auto lines = Print("SHORT", "Post-processing");
    EXPECT_TRUE(Has(lines, "POST-PROCESSING"));
    EXPECT_TRUE(Has(lines, "DOCK-7"));
    EXPECT_FALSE(Has(lines, "smith"));

    // To the second error unit: one information message of the framework.
    static std::vector<std::pair<int, std::string>> shown;
    // The display lambda captures nothing, so the list it fills has to be static; a static list
    // outlives the test body and is therefore emptied first.
    shown.clear();
    WdMsgResetForTests();
    WdMsgSetDisplay([](int kind, std::intptr_t, const std::string& text) {
        shown.push_back({kind, text});
        return true;
    });
    WdMsgStart("t", 1);
    BANNER(6, "QUILLANE", "Post-processing", "7.3-03", " ", " ", "01-JAN-2024", "SHORT");
    // The whole banner arrives as one message, not one per line; the assertion also guards the
    // access to shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, kWdMsgInfo);
    EXPECT_NE(shown[0].second.find("Q U I L L A N E"), std::string::npos);
    WdMsgResetForTests();
}

TEST_F(StopTest, VersionRecord) {
    std::string name, description, version, update, remark, date(11, ' ');
    // The empty texts take the record's own lengths, such as 20 for the name, while date keeps the
    // 11 characters it came with.
    VERSION_16(name, description, version, update, remark, date);
    EXPECT_EQ(name.size(), 20u);
    EXPECT_EQ(name.substr(0, 7), "AUXLIB ");
    EXPECT_EQ(description.substr(0, 15), "Utility module ");
    // The blank after the last digit shows that the version ends there and padding begins.
    EXPECT_EQ(version.substr(0, 7), "8.2-02 ");
    EXPECT_EQ(date.size(), 11u);
    std::string n, d, v, u, r, built(20, ' ');
    // The date has the form of __DATE__, which pads a one-digit day with a blank.
    VERREC("X", "", "1.0-00", "Mar  5 2024", n, d, v, u, r, built);
    // A day below 10 keeps its leading zero, as in 05-MAR-2024.
    EXPECT_EQ(built, "05-MAR-2024" + std::string(9, ' '));
}

}  // namespace
}  // namespace quillane
