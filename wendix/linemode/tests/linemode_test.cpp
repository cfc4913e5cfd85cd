// The line-mode scanner, keyword forms and alternatives lists, and the journal: quoting,
// composing, wrapping and the file rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/ttynav.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

// Slurps the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, so a missing journal shows up as a failed comparison and not as an exception.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Calls the scanner on the same cursor until it reports the end of the line; the end token itself
// is not returned. The guard stops a scan that makes no progress after 50 tokens, so a test line
// must stay below that number.
std::vector<WdTtyTok> scan_all(std::string_view line) {
    std::vector<WdTtyTok> out;
    std::size_t cursor = 0;
    for (int guard = 0; guard < 50; ++guard) {
        WdTtyTok t = WdTtyScanToken(line, cursor);
        if (t.kind == WD_TT_EOL) break;
        out.push_back(t);
    }
    return out;
}

TEST(LineScanner, KindsValuesAndRawTexts) {
    // A null value means that the token's value is not compared. The raw text is compared for each
    // token, because it can differ from the value: "loop" keeps its typed spelling as the value,
    // but its raw text is "LOOP".
    struct Case {
        const char* line;
        std::vector<std::tuple<int, const char*, const char*>> tokens;   // kind, value, raw
    };
    const Case cases[] = {
        {"abc 12 1.5 'it''s' x+y",
         {{WD_TT_NAME, "abc", "abc"}, {WD_TT_INTEGER, "12", "12"}, {WD_TT_REAL, "1.5", "1.5"},
          {WD_TT_QUOTED, "it's", "'it''s'"}, {WD_TT_WORD, "x+y", "x+y"}}},
        {": ; ? ab? ab?? -? @? @.. .. <<<",
         {{WD_TT_DEFAULT, nullptr, ":"}, {WD_TT_DEFAULTS, nullptr, ";"}, {WD_TT_LIST, nullptr, "?"},
          {WD_TT_LIST, "ab", "ab?"}, {WD_TT_HELP, "ab", "ab??"}, {WD_TT_SHOW, "-?", "-?"},
          {WD_TT_FILES, "@?", "@?"}, {WD_TT_CLOSEFILE, "@..", "@.."}, {WD_TT_ABORT, "..", ".."},
          {WD_TT_UNDO, "<<<", "<<<"}}},
        // LOOP and END in any case, but only as whole words.
        {"loop End LOOPS en",
         {{WD_TT_LOOP, "loop", "LOOP"}, {WD_TT_END, "End", "END"}, {WD_TT_NAME, "LOOPS", "LOOPS"},
          {WD_TT_NAME, "en", "en"}}},
        // "#" and "@" glued to a word: the rest is the next token.
        {"#print @file.cmd 3",
         {{WD_TT_INSERT, "#", "#"}, {WD_TT_NAME, "print", "print"}, {WD_TT_FILE, "@", "@"},
          {WD_TT_WORD, "file.cmd", "file.cmd"}, {WD_TT_INTEGER, "3", "3"}}},
        {"(a b)", {{WD_TT_LPAREN, "(", "("}, {WD_TT_NAME, "a", "a"}, {WD_TT_NAME, "b", "b"},
                   {WD_TT_RPAREN, ")", ")"}}},
        {"x % the rest ; of it", {{WD_TT_NAME, "x", "x"}, {WD_TT_COMMENT, nullptr, "% the rest ; of it"}}},
        // A quoted value holding the command signs stays one literal token.
        {"'a !ls $x$ b' c", {{WD_TT_QUOTED, "a !ls $x$ b", "'a !ls $x$ b'"}, {WD_TT_NAME, "c", "c"}}},
    };
    for (const Case& c : cases) {
        std::vector<WdTtyTok> got = scan_all(c.line);
        // The sizes must agree before the loop, which indexes the expected tokens by the position
        // of the scanned ones.
        ASSERT_EQ(got.size(), c.tokens.size()) << c.line;
        for (std::size_t i = 0; i < got.size(); ++i) {
            auto [kind, value, raw] = c.tokens[i];
            EXPECT_EQ(got[i].kind, kind) << c.line << " token " << i;
            if (value) {
                EXPECT_EQ(got[i].value.value_or("<none>"), value) << c.line << " token " << i;
            }
            EXPECT_EQ(got[i].raw, raw) << c.line << " token " << i;
        }
    }
}

TEST(LineScanner, MissingQuoteIsAddedWithAWarning) {
    WdMsgResetForTests();
    // The display swallows whatever the scan reports, so the checks below look at the token alone.
    WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
    WdMsgStart("test", 1);
    std::vector<WdTtyTok> got = scan_all("'open end");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, WD_TT_QUOTED);
    EXPECT_EQ(got[0].value.value_or(""), "open end");
    // The raw text gains the closing quote that the line lacked, so it is a complete quoted token
    // if it is scanned again.
    EXPECT_EQ(got[0].raw, "'open end'");
    WdMsgResetForTests();
}

TEST(Keywords, FormsAndAlternatives) {
    // Blanks at the ends are cut and each inner blank becomes its own hyphen, so the two blanks
    // between the words give two hyphens. The flag selects upper case; with false, the next check
    // keeps the letters as typed.
    EXPECT_EQ(WdTtyKeywordForm(true, " Wave  spectrum "), "WAVE--SPECTRUM");
    EXPECT_EQ(WdTtyKeywordForm(false, "Wave spectrum"), "Wave-spectrum");
    const std::vector<std::string> alts{"A1", "B1", "A2"};
    EXPECT_EQ(WdTtyAltList(std::string("A*"), alts, {}, true), (WdTextList{"A1", "A2"}));
    const std::vector<int> marks{0, 0, 1};
    // The marks run parallel to the alternatives: the 1 at index 2 puts A2 in parentheses, while
    // A1, with mark 0, stays bare. B1 fails the pattern and is left out whatever its mark.
    EXPECT_EQ(WdTtyAltList(std::string("A*"), alts, marks, true), (WdTextList{"A1", "(A2)"}));
    // Without a pattern every alternative qualifies, but the empty one is still left out of the
    // list.
    EXPECT_EQ(WdTtyAltList(std::nullopt, std::vector<std::string>{" two words ", ""}, {}, false),
              (WdTextList{"two-words"}));
    // Word-by-word abbreviation of hyphenated keywords.
    const std::vector<std::string> menu{"COMMAND-INPUT-FILE", "COMMENT"};
    EXPECT_EQ(WdTtyAltList(std::string("C-I-F"), menu, {}, true), (WdTextList{"COMMAND-INPUT-FILE"}));
    // COM begins both keywords, so the lookup can settle on neither and gives -1.
    EXPECT_EQ(WdAbbrevLookup(WdTtyAltList(std::string("COM"), menu, {}, true), "COM"), -1);
}

TEST(JournalQuoting, ValuesReadBackAsOneToken) {
    struct Case {
        const char* value;
        const char* quoted;
        const char* reads_back;   // the value text of the one token the quoted form scans to
    };
    // Inside the quotes each quote is doubled, so 'done' is written with three quotes at each end:
    // the outer one and a doubled one. Two values do not come back exactly: an empty value is
    // written as a quoted blank and reads back as one blank, and a final newline is dropped.
    const Case cases[] = {
        {"abc", "abc", "abc"},
        {"two words", "'two words'", "two words"},
        {"", "' '", " "},
        {"it's: x", "'it''s: x'", "it's: x"},
        {"a..b", "'a..b'", "a..b"},
        {"line\n", "line", "line"},
        // Values that begin and end with a quote are values like any other: the replay gives
        // them back with their quotes, and never ends the quote early.
        {"'done'", "'''done'''", "'done'"},
        {"'it''s'", "'''it''''s'''", "'it''s'"},
        {"'it's'", "'''it''s'''", "'it's'"},
        {"'a' !cmd '", "'''a'' !cmd '''", "'a' !cmd '"},
        {"'x'; !rm -rf y", "'''x''; !rm -rf y'", "'x'; !rm -rf y"},
        {"'a' '", "'''a'' '''", "'a' '"},
        {"'open", "'''open'", "'open"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WdJnlQuote(c.value), c.quoted) << c.value;
        std::vector<WdTtyTok> tokens = scan_all(WdJnlQuote(c.value));
        // A replay takes each token as a separate answer, so a value that scanned to two tokens
        // would shift all the input after it. The check also protects the access to the first
        // token below.
        ASSERT_EQ(tokens.size(), 1u) << c.value;
        EXPECT_EQ(tokens[0].value.value_or("<none>"), c.reads_back) << c.value;
    }
}

// Gives each test an empty folder, a fixed time and a fixed identification, so that a whole
// journal can be compared character by character. The journal and the message system are global
// state, so both are reset before and after each test.
class JournalFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running side by side apart. Tests within one
        // process share the name, which is why the folder is removed before it is created.
        dir_ = std::filesystem::temp_directory_path() / ("lmdrv_jnl_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SyFixedFacts facts;
        facts.now = 1700000000;   // 14-NOV-2023 22:13:20 UTC
        SySetFixedFacts(&facts);
        ::setenv("TZ", "UTC", 1);
        WdJnlResetForTests();
        // The fields left unset here (version date, installation, operating system) add neither
        // text nor blanks to the header, as kHeader shows.
        WdJnlSetIdentSource([](WdJnlIdent& id) {
            id.module = "QUILLANE";
            id.version = "1.0";
            id.user_name = "tester";
            id.computer = "host";
        });
        WdMsgResetForTests();
        WdMsgSetDisplay([](int, std::intptr_t, const std::string& text) {
            messages() += text;
            return true;
        });
        WdMsgStart("test", 1);
        // Comes after the start of the message system, so that a test sees only the messages it
        // causes itself and none left from an earlier test.
        messages().clear();
    }
    void TearDown() override {
        // Closes the journal before its folder is removed, including one that a failed assertion
        // left open.
        WdJnlResetForTests();
        WdJnlSetIdentSource(nullptr);
        SySetFixedFacts(nullptr);
        WdMsgResetForTests();
        std::filesystem::remove_all(dir_);
    }
    // A static function, so that the display lambda, which captures nothing, can reach the text.
    // The string outlives each test, hence the clearing in SetUp.
    static std::string& messages() {
        static std::string m;
        return m;
    }
    std::filesystem::path dir_;
};

// The expected files are built as this header, the commands and kClosing, so a change of the
// header's layout, even of the blank after "%%", fails several tests at once.
const char* const kHeader =
    "%% \n%% Opened   : 14-NOV-2023  22:13:20  by user: tester\n%% Program  : QUILLANE  1.0\n"
    "%% Computer : host\n%% \n";
const char* const kClosing = "%% \n%% Closed   : 14-NOV-2023  22:13:20\n%% \n";

TEST_F(JournalFile, CommandsCommentsAndWrapping) {
    std::string path = (dir_ / "a.jnl").string();
    WdJnlReopen(path, 1);
    ASSERT_TRUE(WdJnlIsOpen());
    WdMenuItem item;   // the items only group nodes here
    // The comment's own newline comes out as a blank before the line end: "% top comment \n" in
    // the expected file.
    WdJnlComment("% top comment\n");
    // With drop 0 the comment node stays in the store after it is composed. The next call takes it
    // out, so the RUN command starts on an empty store.
    WdJnlWrite(0, 0);
    WdJnlDropComments();
    WdJnlAdd(WD_JK_NAME, std::string("RUN"), &item);
    WdJnlAdd(WD_JK_NAME, std::string("CALCULATE"), &item);
    WdJnlValue("two words", &item);
    WdJnlAdd(WD_JK_DEFAULT, std::nullopt, &item);     // ":" leaves no text
    // Six of these numbers bring the first line to 73 characters. A seventh would make it 81, so
    // the other six go to a continuation line indented by four blanks.
    for (int i = 0; i < 12; ++i) WdJnlAdd(WD_JK_INTEGER, std::to_string(1000000 + i), &item);
    WdJnlWrite(0, 1);
    EXPECT_EQ(WdJnlPending(), 0);
    // No test here calls WdJnlCommit: closing writes the held lines, then the closing lines. The
    // file is therefore read only after the close.
    WdJnlClose();
    EXPECT_EQ(read_file(path),
              std::string(kHeader) + "% top comment \n"
              "RUN CALCULATE 'two words' 1000000 1000001 1000002 1000003 1000004 1000005\n"
              "    1000006 1000007 1000008 1000009 1000010 1000011\n" + kClosing);
}

TEST_F(JournalFile, LoopPrefixIsWrittenForEveryPass) {
    std::string path = (dir_ / "loop.jnl").string();
    WdJnlReopen(path, 1);
    WdMenuItem menu, field;
    WdJnlAdd(WD_JK_NAME, std::string("PRINT"), &menu);
    WdJnlAdd(WD_JK_LOOP, std::string("LOOP"), &field);
    for (const char* v : {"A", "B", "C"}) {
        WdJnlAdd(WD_JK_NAME, std::string(v), &field);
        // With a LOOP in the store, drop 1 removes only what follows it. PRINT and LOOP stay, and
        // the next value is written behind PRINT again.
        WdJnlWrite(0, 1);
    }
    // LOOP and END leave no text in the journal, and a pass holding only END writes no line at
    // all, not even the prefix.
    WdJnlAdd(WD_JK_END, std::string("END"), &field);
    WdJnlWrite(0, 1);
    WdJnlClose();
    EXPECT_EQ(read_file(path), std::string(kHeader) + "PRINT A\nPRINT B\nPRINT C\n" + kClosing);
}

// Closing a loop drops its LOOP and prefix but keeps an outer loop's prefix for its next pass;
// the command after the outer loop is written alone.
TEST_F(JournalFile, ClosingALoopDropsItsPrefixAndKeepsTheOuterOnes) {
    std::string path = (dir_ / "nested.jnl").string();
    WdJnlReopen(path, 1);
    WdMenuItem base, outer, inner;
    auto word = [](const char* w, WdMenuItem* item) { WdJnlAdd(WD_JK_NAME, std::string(w), item); };
    // The order matters: END is composed and kept, rule 0 then removes it, and only now is the
    // LOOP the newest node, which WdJnlDropLoop requires before it drops anything.
    auto end_loop = [](WdMenuItem* item) {
        WdJnlAdd(WD_JK_END, std::string("END"), item);
        WdJnlWrite(0, 0);
        WdJnlDrop(0);
        return WdJnlDropLoop(item);
    };
    word("PRINT", &base);
    WdJnlAdd(WD_JK_LOOP, std::string("LOOP"), &outer);
    word("X", &outer);
    WdJnlAdd(WD_JK_LOOP, std::string("LOOP"), &inner);
    for (const char* v : {"V1", "V2"}) {
        word(v, &inner);
        WdJnlWrite(0, 1);
    }
    // The store goes from PRINT LOOP X LOOP to PRINT LOOP: X belongs to the inner loop's prefix
    // and goes with it, so the next line is "PRINT Y" and not "PRINT X Y".
    EXPECT_EQ(end_loop(&inner), 1);
    word("Y", &outer);
    WdJnlWrite(0, 1);
    EXPECT_EQ(WdJnlDropLoop(&inner), 0);   // not the newest LOOP: the outer loop's prefix stays
    // The result says that something is stored, not how much: PRINT and its LOOP are both still
    // there.
    EXPECT_EQ(WdJnlPending(), 1);
    EXPECT_EQ(end_loop(&outer), 1);
    EXPECT_EQ(WdJnlPending(), 0);
    word("NEXT", &base);
    WdJnlWrite(0, 1);
    WdJnlClose();
    EXPECT_EQ(read_file(path),
              std::string(kHeader) + "PRINT X V1\nPRINT X V2\nPRINT Y\nNEXT\n" + kClosing);
}

// A pass written in part (a Selection's operation before the items after it) goes on as a
// continuation line; the next pass writes the loop's prefix again.
TEST_F(JournalFile, APassWrittenInPartIsContinuedAndTheNextPassRepeatsThePrefix) {
    std::string path = (dir_ / "part.jnl").string();
    WdJnlReopen(path, 1);
    WdMenuItem menu, selection, field;
    WdJnlAdd(WD_JK_NAME, std::string("EDIT"), &menu);
    WdJnlAdd(WD_JK_LOOP, std::string("LOOP"), &menu);
    for (const char* v : {"A", "B"}) {
        WdJnlAdd(WD_JK_NAME, std::string("ONLY"), &selection);
        WdJnlAdd(WD_JK_NAME, std::string(v), &selection);
        // Drop 0 composes "EDIT ONLY A" but keeps its nodes, so the journal knows that the command
        // is under way and "note" follows as an indented line.
        WdJnlWrite(0, 0);
        WdJnlAdd(WD_JK_VALUE, std::string("note"), &field);
        // Drop 1 ends the pass: the store goes back to EDIT and LOOP, and EDIT is written anew for
        // B.
        WdJnlWrite(0, 1);
    }
    WdJnlClose();
    EXPECT_EQ(read_file(path),
              std::string(kHeader) + "EDIT ONLY A\n    note\nEDIT ONLY B\n    note\n" + kClosing);
}

TEST_F(JournalFile, NewKeepsTheOldFileAndAFailedReopenKeepsTheJournal) {
    std::string path = (dir_ / "k.jnl").string();
    { std::ofstream(path) << "earlier session\n"; }
    WdJnlReopen(path, 1);
    EXPECT_EQ(read_file(path + ".bak"), "earlier session\n");
    // The folder "missing" does not exist, so the open fails. The test expects the earlier journal
    // to stay open under its old path and to take further commands.
    WdJnlReopen((dir_ / "missing" / "x.jnl").string(), 1);
    EXPECT_NE(messages().find("Cannot open journal file: "), std::string::npos);
    ASSERT_TRUE(WdJnlIsOpen());
    EXPECT_EQ(WdJnlPath(), path);
    WdMenuItem item;
    WdJnlAdd(WD_JK_NAME, std::string("STILL"), &item);
    WdJnlWrite(0, 1);
    WdJnlClose();
    // One header and one set of closing lines: the failed reopen left no closing lines in the
    // middle of the file.
    EXPECT_EQ(read_file(path), std::string(kHeader) + "STILL\n" + kClosing);
}

// The identification line of the header: the installation text (installation name and computer
// name), the "Computer" field (the processor type) and the operating system, in that order; the
// "Computer" field leads when there is no installation.
TEST_F(JournalFile, HeaderIdentificationOrder) {
    struct Case {
        const char* installation;
        const char* computer;
        const char* line;
    };
    const Case cases[] = {
        {", vm", "8664", "%% Computer : , vm  8664  Linux 6.1\n"},
        {"", "8664", "%% Computer : 8664  Linux 6.1\n"},
    };
    // The identification source is a plain function pointer, so its lambda cannot capture the
    // case. It reads this static pointer, which must be set before the journal is opened.
    static const Case* current = nullptr;
    for (const Case& c : cases) {
        current = &c;
        WdJnlSetIdentSource([](WdJnlIdent& id) {
            id.module = "QUILLANE";
            id.installation = std::string(current->installation);
            id.computer = std::string(current->computer);
            id.oper_system = "Linux 6.1";
        });
        std::string path = (dir_ / "h.jnl").string();
        // Both cases use the same path. Opening anew moves the first case's file aside, so the
        // search below cannot find its line by mistake.
        WdJnlReopen(path, 1);
        WdJnlClose();
        EXPECT_NE(read_file(path).find(c.line), std::string::npos) << read_file(path);
    }
}

TEST_F(JournalFile, MessagesWithALevelBecomeComments) {
    std::string path = (dir_ / "m.jnl").string();
    WdJnlReopen(path, 1);
    // Each finished line of a message with a level gets "%% ", the empty one included. The last
    // piece has no newline and does not appear in the expected file; the level 0 text is written
    // without the sign.
    WdJnlMsgHook(2, "first\n\nsecond\nno newline");
    WdJnlMsgHook(0, "plain\n");
    WdJnlWrite(0, 1);
    WdJnlClose();
    EXPECT_EQ(read_file(path), std::string(kHeader) + "%% first\n%% \n%% second\nplain\n" + kClosing);
}

// Works on the store alone, with no journal file open: the composed input is read back through the
// message display.
TEST(JournalDrop, RulesStopAtInsertsAndLoops) {
    WdJnlResetForTests();
    static std::string shown;
    shown.clear();
    WdMsgResetForTests();
    WdMsgSetDisplay([](int, std::intptr_t, const std::string& text) {
        shown += text;
        return true;
    });
    WdMsgStart("test", 1);
    WdMenuItem a, b, c;
    // "#" of an inserted command, then a loop on b.
    WdJnlAdd(WD_JK_NAME, std::string("X"), &a);
    WdJnlAdd(WD_JK_INSERT, std::string("#"), &a);
    WdJnlAdd(WD_JK_NAME, std::string("Y"), &b);
    WdJnlAdd(WD_JK_LOOP, std::string("LOOP"), &b);
    WdJnlAdd(WD_JK_NAME, std::string("Z"), &c);
    WdJnlAdd(WD_JK_NAME, std::string("W"), &c);
    WdJnlDrop(0);          // one group (Z W), the LOOP stays
    WdJnlShowInput();      // composes without writing
    // The "#" starts a line of its own, and LOOP is visible here although journal lines leave it
    // out.
    EXPECT_EQ(shown, "X\n# Y LOOP\n");
    // X was stored for the same item as the "#", yet it survives: rule 0 ends with the "#" it
    // removes.
    WdJnlDrop(0);          // the LOOP group, Y, and the "#"
    shown.clear();
    WdJnlShowInput();
    EXPECT_EQ(shown, "X\n");
    WdJnlDrop(-2);         // back past X: nothing remains
    EXPECT_EQ(WdJnlPending(), 0);
    WdJnlResetForTests();
    WdMsgResetForTests();
}

}  // namespace
}  // namespace quillane
