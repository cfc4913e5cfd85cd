// Tests of the message module: composing lines, filling "$$" fields, issuing with severities and
// levels, taking lines out, the log writer and the misuse reports.
#include "support/messag/tests/msgtest.h"

namespace quillane {
namespace {

using msgtest::issued;
using msgtest::MsgTest;
using msgtest::Stopped;

// A line holds 80 characters, so the 80 'x' stay whole. A longer text without blanks gives 78
// characters to its first line, leaving two columns for " &"; a continuation also opens with "& "
// and so has room for 76. The 240 characters therefore split as 78 + 76 + 76 + 10, and the three
// texts give 1 + 2 + 4 = 7 lines.
TEST_F(MsgTest, LongTextsAreContinued) {
    const std::string t81 = std::string(78, 'a') + "bcd";
    MSGPUT(std::string(80, 'x'));
    MSGPUT(t81);
    std::string t240;
    // The running alphabet makes a character lost or doubled at a cut visible, which a text of
    // equal letters would hide.
    for (int i = 0; i < 240; ++i) t240 += static_cast<char>('a' + i % 26);
    MSGPUT(t240);
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], std::string(80, 'x'));
    EXPECT_EQ(lines[1], std::string(78, 'a') + " &");
    EXPECT_EQ(lines[2], "& bcd");
    EXPECT_EQ(lines[3], t240.substr(0, 78) + " &");
    EXPECT_EQ(lines[4], "& " + t240.substr(78, 76) + " &");
    EXPECT_EQ(lines[5], "& " + t240.substr(154, 76) + " &");
    EXPECT_EQ(lines[6], "& " + t240.substr(230));
}

// Words are never split: a line ends at the last blank that fits, the blanks there dropped.
TEST_F(MsgTest, LongTextsBreakAtBlanks) {
    // The words up to "assigned" take 75 characters; " wave" would bring them to 80, past the 78 a
    // continued first line can hold, so the break falls before it.
    const std::string words = "The number of wave statistics data for SCATTER1 has changed. Check assigned wave spreading.";
    // The 90 'b' fit on no single line: 76 fill the first continuation and the other 14 share the
    // next one with " c".
    const std::string long_word = std::string(70, 'a') + " " + std::string(90, 'b') + " c";
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {words,
         {"The number of wave statistics data for SCATTER1 has changed. Check assigned &",
          "& wave spreading."}},
        // a blank exactly after the 78th character: the line is full, no blank left over
        {std::string(78, 'x') + "   yz", {std::string(78, 'x') + " &", "& yz"}},
        // a word longer than a line is cut where the line ends
        {long_word, {std::string(70, 'a') + " &", "& " + std::string(76, 'b') + " &", "& " + std::string(14, 'b') + " c"}},
        // three lines, each broken at a blank
        {words + " " + words,
         {"The number of wave statistics data for SCATTER1 has changed. Check assigned &",
          "& wave spreading. The number of wave statistics data for SCATTER1 has changed. &",
          "& Check assigned wave spreading."}},
    };
    for (const auto& c : cases) {
        MSGPUT(c.text);
        // Taking the lines out also empties the buffer, so each case starts from nothing.
        EXPECT_EQ(TakeLines(), c.lines) << c.text;
    }
}

// The buffer holds 24 lines. The 25th is reported as misuse, the 24 already there are thrown away,
// and the new line is then stored as the first one. The caller goes on: no stop is thrown, and the
// report appears on the second error unit.
TEST_F(MsgTest, TheTwentyFifthLineEmptiesTheBuffer) {
    for (int i = 1; i <= 25; ++i) MSGPUT("line " + std::to_string(i));
    const auto lines = TakeLines();
    EXPECT_EQ(lines, std::vector<std::string>{"line 25"});
    const auto err = ErrorRecords();
    // The size is asserted first because the records are indexed next; a shorter report must end
    // the test and not read past the vector.
    ASSERT_GE(err.size(), 3u);
    EXPECT_EQ(err[0], "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    EXPECT_EQ(err[1], "      SUBROUTINE: MSGPUT");
    EXPECT_EQ(err[2], "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24");
}

// A value too wide for its field turns it into stars, and a real number does the same in a field
// without a decimal point. Numbers are set to the right in plain fields, texts to the left. A
// period directly after the dollars belongs to the field, so "$$$$." is five wide and takes 12345
// whole.
TEST_F(MsgTest, FieldsAreFilledInOrder) {
    const struct {
        const char* line;
        // The lambdas capture nothing, so they convert to plain function pointers; each must run
        // between MSGPUT and TakeLines, while its line is still in the buffer.
        void (*fill)();
        const char* expected;
    } cases[] = {
        {"N=$$$$ end", [] { MSGFIN(123456); }, "N=**** end"},
        {"N=$$$$ end", [] { MSGFIN(-12); }, "N= -12 end"},
        {"X=$$.$$ end", [] { MSGFRE(3.14159f); }, "X= 3.14 end"},
        {"X=$$$$$$ end", [] { MSGFRE(3.14159f); }, "X=****** end"},
        {"X=$$$$$E$$$ end", [] { MSGFDP(1234.56); }, "X=1.235E+03 end"},
        {"X=$$$$G$$$ end", [] { MSGFRE(2.5f); }, "X=2.50     end"},
        {"X=.$$$ end", [] { MSGFRE(0.5f); }, "X=.500 end"},
        {"T=$$$$$$ end", [] { MSGFTX("abc"); }, "T=abc    end"},
        {"T=$$ end", [] { MSGFTX("abc"); }, "T=** end"},
        {"N=$$$$.", [] { MSGFIN(12345); }, "N=12345"},
    };
    for (const auto& c : cases) {
        MSGPUT(c.line);
        c.fill();
        const auto lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.expected) << c.line;
    }
    // Two lines wait in the buffer together and the values go to the first open field across both:
    // HEAVE, then 90.0 on the first line, then .250 on the second. Blanks that fill up a field
    // stay inside a line, as after HEAVE and .250, but are not counted at its end, as after 90.0.
    MSGPUT("Transfer function $$$$$$$$, for wave direction $$$$G$$$");
    MSGPUT("and Froude number $$$$G$$$ does not exist.");
    MSGFTX("HEAVE");
    MSGFRE(90.0f);
    MSGFRE(0.25f);
    const auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Transfer function HEAVE   , for wave direction 90.0");
    EXPECT_EQ(lines[1], "and Froude number .250     does not exist.");
}

// With no field left, a value is joined to the last line after one blank and a misuse report is
// written. The test goes on after each of the three calls, so this misuse does not stop the
// program.
TEST_F(MsgTest, ValueWithoutFieldIsAppended) {
    MSGPUT("No field:");
    MSGFIN(42);
    MSGFRE(0.5f);
    MSGFTX("text");
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"No field: 42 0.5 text"});
    const auto err = ErrorRecords();
    ASSERT_GE(err.size(), 3u);
    // The first two records of a report are its heading and the routine's name; the reason comes
    // third. Only its fixed beginning is compared.
    EXPECT_EQ(err[2].substr(0, 28), "      $$ FIELD NOT FOUND, J=");
}

// The E announces an exponent part but no dollars follow it. This counts as a faulty text and
// stops the program, unlike a value that does not fit or finds no field.
TEST_F(MsgTest, FieldEndingInAFormatCharacterStops) {
    MSGPUT("bad $$.$$E");
    EXPECT_THROW(MSGFIN(1), Stopped);
}

TEST_F(MsgTest, AppendingWrapsAtTheStarColumns) {
    MSGPUT(std::string(68, 'a'));
    MSGATX(1, "bb cc");  // columns 70-74 would pass 78 - 5 = 73: split at the blank
    MSGPUT(std::string(74, 'x'));
    MSGATX(1, "y");  // beyond column 73: a new line
    // The first argument of the appending calls is the number of blanks put before the value: two
    // before -7, one before the others. F6.2 alone would give "  2.50", but its leading blanks are
    // dropped, so one blank remains.
    MSGPUT("v");
    MSGAIN(2, -7);
    MSGARE(1, 1.0e-3f);
    MSGADP(1, 2.5, "(F6.2)");
    const auto lines = TakeLines();
    const std::vector<std::string> expected = {std::string(68, 'a') + " bb", "cc", std::string(74, 'x'),
                                               "y", "v  -7 1.0E-03 2.50"};
    EXPECT_EQ(lines, expected);
}

TEST_F(MsgTest, IssuingWithStarsAndKinds) {
    const struct {
        // With five star columns the text starts in column 7, the stars set to the right before
        // it; lines after the first get blanks there. The set-up allows two stars at most, so 7
        // shows two, and -1 takes the default severity, also 2.
        std::int32_t isev;
        int kind;
        const char* text;
    } cases[] = {
        {0, kWdMsgInfo, "      Hello\n      more\n"},
        {1, kWdMsgInfo, "    * Hello\n      more\n"},
        {2, kWdMsgWarning, "   ** Hello\n      more\n"},
        {-1, kWdMsgWarning, "   ** Hello\n      more\n"},
        {7, kWdMsgWarning, "   ** Hello\n      more\n"},
        {102, kWdMsgWarning, "   ** Hello\n      more\n"},
        {99, kWdMsgWarning, "   ** Hello\n      more\n"},
        {-100, kWdMsgHelp, "      Hello\n      more\n"},
    };
    for (const auto& c : cases) {
        issued.clear();
        MSGPUT("Hello");
        MSGPUT("more");
        MSGUSE(c.isev);
        ASSERT_EQ(issued.size(), 1u) << c.isev;
        EXPECT_EQ(issued[0].text, c.text) << c.isev;
        // Issuing consumes the buffer; otherwise the lines of one case would reappear in the next
        // message.
        EXPECT_TRUE(TakeLines().empty()) << c.isev;
    }
    // Box variants reach the display as the plain kinds with the remembered owner.
    issued.clear();
    // After this call severity 2 counts as an error, so the display receives the error kind.
    MSGSEV(2, 1);
    MSGPUT("Error");
    MSGUSE(2);
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0].kind, kWdMsgError);
}

// Switching off level 1 silences severities 0 and 1 but not 2. The calls are counted: after two
// OFF, one ON leaves the level silent and the second opens it. The number of issued messages thus
// runs 1, 1, 2.
TEST_F(MsgTest, LevelsSwitchOffAndOnAndNest) {
    MSGLVL("OFF", 1);
    MSGLVL("OFF", 1);
    MSGPUT("silent");
    MSGUSE(1);
    MSGPUT("silent");
    MSGUSE(0);
    MSGPUT("loud");
    MSGUSE(2);
    EXPECT_EQ(issued.size(), 1u);
    MSGLVL("ON", 1);
    MSGPUT("still silent");
    MSGUSE(1);
    EXPECT_EQ(issued.size(), 1u);
    MSGLVL("ON", 1);
    MSGPUT("heard");
    MSGUSE(1);
    EXPECT_EQ(issued.size(), 2u);
    MSGLVL("ON", 0);  // not switched off: reported, the caller goes on
    EXPECT_EQ(ErrorRecords()[2].substr(0, 32), "      ILLEGAL \"ON: CALL. LEVEL= ");
    // OFF at 2 would silence the next message; a single RESET lifts it, and the count goes to 3.
    MSGLVL("OFF", 2);
    MSGLVL("RESET", 0);
    MSGPUT("after reset");
    MSGUSE(2);
    EXPECT_EQ(issued.size(), 3u);
    EXPECT_THROW(MSGLVL("SOMETIMES", 0), Stopped);
}

// Both settings are passed by reference and come back corrected: the highest severity 12 is cut to
// 10, and the star columns are then raised from 3 to 10 so that ten stars fit.
TEST_F(MsgTest, SettingsAreCheckedAndCorrected) {
    std::int32_t nstars = 3, mstaru = 12;
    MESSAG(0, nstars, mstaru);
    EXPECT_EQ(mstaru, 10);
    EXPECT_EQ(nstars, 10);
    MSGDSU(11);
    MSGPUT("x");
    MSGUSE(-1);
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0].text, "********** x\n");
    MSGSEV(2, 2);  // ignored
    EXPECT_EQ(MsgErrorLevel(), 4);
    EXPECT_EQ(MsgWarningLevel(), 2);
    MSGPUT("y");
    MSGUSE(-5);  // reported, then the default level
    EXPECT_EQ(issued.back().text, "********** y\n");
}

// The reset undoes the MESSAG call of the fixture but leaves the error unit set, so the report can
// still be read. It names MSGICK, not the routine the caller used.
TEST_F(MsgTest, UseBeforeInitialisationStops) {
    MessagResetForTests();
    EXPECT_THROW(MSGPUT("early"), Stopped);
    const auto err = ErrorRecords();
    EXPECT_EQ(err[1], "      SUBROUTINE: MSGICK");
}

// Lines leave in the order they were stored. The length is -1 for an empty buffer and 0 for a
// blank line, so a loop must test for a negative length, not for zero. The text keeps the caller's
// width of 10 and is filled with blanks.
TEST_F(MsgTest, TakingLinesOut) {
    std::string text(10, '#');
    std::int32_t length = 0;
    MSGGET(text, length);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(text, std::string(10, ' '));
    MSGPUT("first");
    MSGPUT(" ");
    MSGOPR(29);
    MSGGET(text, length);
    EXPECT_EQ(text, "first     ");
    EXPECT_EQ(length, 5);
    MSGGET(text, length);
    EXPECT_EQ(length, 0);
    MSGGET(text, length);
    EXPECT_EQ(text, "    29:FIL");
}

// The waiting lines are issued under a heading with the routine's name before the stop, so the
// message is out when the handler throws.
TEST_F(MsgTest, SystemErrorIssuesAndStops) {
    MSGPUT("disk on fire");
    try {
        MSGSYS("DSWRIT");
        // Reached only if MSGSYS returns, which must fail the test.
        FAIL();
    } catch (const Stopped& s) {
        EXPECT_EQ(s.code, 1);
    }
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0].kind, kWdMsgError);
    EXPECT_EQ(issued[0].text, "***** SYSTEM ERROR IN ROUTINE: DSWRIT *****\n      disk on fire\n\n");
    const auto err = ErrorRecords();
    EXPECT_EQ(err.front(), " ***** WINDUP DUMMY ROUTINE CALLED");
    EXPECT_EQ(err.back(), " %NOT IMPLEMENTED");
}

TEST_F(MsgTest, MisuseReportListsTheBuffer) {
    MSGPUT("kept line");
    MSGPUT(" ");
    // This call writes no report; it switches the stop off for the next one only. That is why the
    // second call returns and the third, with no such call before it, throws.
    MSGERR("NO ABORT", " ", 0);
    MSGERR("CALLER", "SOMETHING ODD", -3);
    const std::vector<std::string> expected = {
        "***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: CALLER",
        "      SOMETHING ODD       -3", "      CONTENTS OF MESSAGE BUFFER:", "      kept line", " ",
        " "};
    // Compared before the third MSGERR call, whose own report would lengthen the file.
    EXPECT_EQ(ErrorRecords(), expected);
    EXPECT_EQ(TakeLines().size(), 2u);  // the buffer is left as it was
    EXPECT_THROW(MSGERR("CALLER", "AGAIN", 0), Stopped);  // the switch is on again
}

TEST_F(MsgTest, LogWriterWritesEachLineOnce) {
    const std::string log = (std::filesystem::temp_directory_path() / "messag_log.MLG").string();
    recio::OpenOptions o;
    o.file = log;
    o.status = "REPLACE";
    ASSERT_EQ(recio::open(42, o), 0);
    std::int32_t nstars = 5, mstaru = 2;
    // The unit is opened before the first message, since the module looks only once whether it is
    // open.
    MESSAG(42, nstars, mstaru);
    MSGPUT("to the log");
    MSGUSE(0);
    MSGLOG("a\n\nb\n");
    // Closed first, so that the records are on the file when it is read. Each has one blank in
    // front: the issued line shows that blank plus the six columns of the star margin, and an
    // empty line becomes a single blank.
    recio::close(42);
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const std::vector<std::string> expected = {"       to the log", " a", " ", " b"};
    EXPECT_EQ(lines, expected);
    std::filesystem::remove(log);
}

TEST_F(MsgTest, LogUnitNotOpenAtFirstUseNeverWrites) {
    std::int32_t nstars = 5, mstaru = 2;
    MESSAG(43, nstars, mstaru);
    MSGLOG("nothing");  // unit 43 not open: the answer is kept
    const std::string log = (std::filesystem::temp_directory_path() / "messag_late.MLG").string();
    recio::OpenOptions o;
    o.file = log;
    o.status = "REPLACE";
    ASSERT_EQ(recio::open(43, o), 0);
    MSGLOG("still nothing");
    recio::close(43);
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    std::filesystem::remove(log);
}

// The arguments' lengths act as field widths: each result is filled with blanks to the length the
// caller gave, so "MESSAG" in 20 characters ends in 14 blanks. An item without a value comes back
// all blank.
TEST_F(MsgTest, VersionRecord) {
    std::string name(20, ' '), description(255, ' '), version(20, ' '), update(20, ' '),
        remark(100, ' '), date(20, ' ');
    VERSION_14(name, description, version, update, remark, date);
    EXPECT_EQ(name, "MESSAG" + std::string(14, ' '));
    EXPECT_EQ(description.substr(0, 34), "Message and simple error handling ");
    EXPECT_EQ(version.substr(0, 7), "6.1-07 ");
    EXPECT_EQ(update, std::string(20, ' '));
}

}  // namespace
}  // namespace quillane
