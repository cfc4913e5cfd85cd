// Tests of the command line: known arguments, abbreviations, NO forms, values, messages,
// positional words, the argument file and the readers by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "wendix/services/cmdline.h"

namespace quillane {
namespace {

// Compares the full stored name exactly, case included, and returns nullptr when nothing fits.
// Abbreviations are not resolved here, so a test has to ask for "PLOT-FORMAT" even if the command
// line said /PL-F.
const CmdArg* find_arg(std::string_view name) {
    for (const CmdArg& a : CmdLineArgs())
        if (a.name == name) return &a;
    return nullptr;
}

// Parses the text from a fresh start and returns what was printed.
std::string parse(std::string_view text) {
    // Parsed arguments outlive a call, so without this reset an argument left by an earlier case
    // could satisfy a later one. The reset also comes before the capture, which keeps the result
    // to what ParseArgText prints.
    CmdLineReset();
    testing::internal::CaptureStdout();
    ParseArgText(text);
    return testing::internal::GetCapturedStdout();
}

TEST(CmdLine, ArgumentsAndMessages) {
    struct Case {
        const char* text;
        const char* name;        // the stored argument to look at; nullptr: nothing stored
        const char* value;       // its text; nullptr: none
        int ivalue;
        const char* printed;
    };
    // Each part of a hyphenated name can be shortened by itself: /PL-F fits PLOT-FORMAT, and
    // "post" becomes the keyword POSTSCRIPT with number 5, while /P-F fits more than one name and
    // is dropped with a message. An unknown STATUS word is kept as typed with number -1. The NO
    // forms differ by argument: /NOHEAD stores HEADER as NONE, /NOCOMMAND-FILE stores COMMAND-FILE
    // without a text, and /NOPREFIX is stored under that very name.
    const Case cases[] = {
        {"/PL-F=post", "PLOT-FORMAT", "POSTSCRIPT", 5, ""},
        {"/P-F=x", nullptr, nullptr, 0, "Cmd.Line: Ambiguous match: /P-F has been ignored.\n"},
        {"/NOHEAD", "HEADER", "NONE", 0, ""},
        {"/NOPREFIX", "NOPREFIX", nullptr, 0, ""},
        {"/STATUS=OLDER", "STATUS", "OLDER", -1, ""},
        {"/INTERFACE=P", "INTERFACE", "PICK", 2, ""},
        {"/NAME = 'my model'", "NAME", "my model", 0, ""},
        {"/NAME=''", "NAME", "", 0, ""},
        {"/NAME=\"a/b\" /PREFIX=p", "PREFIX", "p", 0, ""},
        {"/COMMAND-FILE=/runs/a.cmd /NAME=x", "COMMAND-FILE", "/runs/a.cmd", 0, ""},
        {"/NAME=", nullptr, nullptr, 0, "Cmd.Line: Missing value after /NAME= \n"},
        {"/NAME= /PREFIX=p", nullptr, nullptr, 0, "Cmd.Line: Missing value after /NAME= \n"},
        {"-l", "INTERFACE", "LINE", 0, ""},
        {"-LINE", "INTERFACE", "LINE", 0, ""},
        {"-lx", nullptr, nullptr, 0, "Cmd.Line: -l must stand by itself.\n"},
        {"-linex", nullptr, nullptr, 0, "Cmd.Line: -line must stand by itself.\n"},
        {"/WINDOW-SIZE=2.5", nullptr, nullptr, 0,
         "Cmd.Line: /WINDOW-SIZE(=2.5) must have an integer value.\n"},
        {"/WINDOW-SIZE=640", "WINDOW-SIZE", "640", 640, ""},
        {"/PARENT-NETADDR", nullptr, nullptr, 0,
         "Cmd.Line: /PARENT-NETADDR must have an integer value.\n"},
        {"/EYEDIR-Y=abc", nullptr, nullptr, 0,
         "Cmd.Line: /EYEDIR-Y(=abc) must have a numerical value.\n"},
        {"/EYEDIR-Z", nullptr, nullptr, 0, "Cmd.Line: /EYEDIR-Z must have a numerical value.\n"},
        {"/STATUS", nullptr, nullptr, 0, "Cmd.Line: /STATUS must have a value.\n"},
        {"/ /NAME=x", "NAME", "x", 0, "Cmd.Line: Missing command line argument after / \n"},
        {"/FORCED-EXIT=whatever", "FORCED-EXIT", "ON", 1, ""},
        {"/NOFORCED", "FORCED-EXIT", "OFF", 0, ""},
        {"/NOCOMMAND-FILE", "COMMAND-FILE", nullptr, 0, ""},
        {"/PLOT-COLOUR=O", nullptr, nullptr, 0, ""},   // ambiguous keyword: silently ignored
        {"/NAME=a /NAME=b", "NAME", "b", 0, ""},        // the last occurrence wins
        {"/RUN-MODE=BATCH", "RUN-MODE", "BATCH", 0, ""},
    };
    for (const Case& c : cases) {
        std::string printed = parse(c.text);
        EXPECT_EQ(printed, c.printed) << c.text;
        // PREFIX has to be tolerated because a refused argument does not end the parse: in "/NAME=
        // /PREFIX=p" the second argument may still be stored.
        if (!c.name) {
            // nothing but what the case names may be stored
            for (const CmdArg& a : CmdLineArgs())
                EXPECT_TRUE(a.name == "PREFIX" || a.name == "NAME") << c.text << ": " << a.name;
            continue;
        }
        const CmdArg* a = find_arg(c.name);
        // ASSERT rather than EXPECT, since the pointer is dereferenced just below; a missing
        // argument therefore ends the whole table, not just this case.
        ASSERT_NE(a, nullptr) << c.text;
        // A null expected value becomes nullopt, which keeps "no value" apart from an empty one:
        // /NAME='' must store "", whereas /NOPREFIX must store no text at all.
        EXPECT_EQ(a->text, c.value ? WdText(c.value) : std::nullopt) << c.text;
        EXPECT_EQ(a->ivalue, c.ivalue) << c.text;
    }
    // The exponent letter D is accepted as in Fortran, so 1D2 reads as 1 times 10 squared, 100.
    parse("/EYEDIR-X=1D2");
    ASSERT_NE(find_arg("EYEDIR-X"), nullptr);
    EXPECT_DOUBLE_EQ(find_arg("EYEDIR-X")->rvalue, 100.0);
}

TEST(CmdLine, PositionalWordsKeepTheFirstThree) {
    // Words without a slash or dash become ARG1, ARG2 and ARG3 in order; the fourth word, d,
    // leaves no entry, hence the size of 3.
    parse("a b c d");
    ASSERT_EQ(CmdLineArgs().size(), 3u);
    EXPECT_EQ(find_arg("ARG1")->text, WdText("a"));
    EXPECT_EQ(find_arg("ARG3")->text, WdText("c"));
}

TEST(CmdLine, NoArgInfoSilencesMessages) {
    // Order matters here: /NOARGINFO lowers the level to 0 before /STATUS is reached, so the usual
    // "must have a value" message does not appear.
    EXPECT_EQ(parse("/NOARGINFO /STATUS"), "");
    EXPECT_EQ(CmdLineReportLevel(), 0);
    // the new level holds from the next argument on
    EXPECT_EQ(parse("/ARGINFO=ALL /NAME=x"), "     /NAME = x\n");
}

TEST(CmdLine, ParseCmdLineCountsErrors) {
    CmdLineReset();
    testing::internal::CaptureStdout();
    // The second element is a whole command tail that still has to be split, unlike the vector
    // given to ParseCmdArgv. With nullopt as program name, EXECUTABLE takes the first element as
    // it stands. /STATUS without a value and the non-integer /WINDOW-SIZE=x make the two errors,
    // and /NAME=ok after them is still stored.
    int errors = ParseCmdLine(2, {"quillane", "/STATUS /WINDOW-SIZE=x /NAME=ok"}, std::nullopt);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(errors, 2);
    // Searched for rather than compared whole, because the messages of the two single errors are
    // in the captured text as well.
    EXPECT_NE(printed.find("Cmd.Line: 2 errors in parsing of command line arguments.\n"),
              std::string::npos);
    EXPECT_EQ(find_arg("EXECUTABLE")->text, WdText("quillane"));
    EXPECT_EQ(find_arg("NAME")->text, WdText("ok"));
}

TEST(CmdLine, TooManyArguments) {
    CmdLineReset();
    // Fills the table exactly to its limit with X0 to X99; a result of zero or more means the
    // argument was stored.
    for (int i = 0; i < 100; ++i) ASSERT_GE(StoreArg("X" + std::to_string(i), 4, 0, 0, "v"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(StoreArg("ONE-MORE", 4, 0, 0, "v"), -2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
    // The name is matched without regard to case, so x5 finds X5 and gets its index, 5. Replacing
    // needs no new entry, which is why it works with the table full.
    EXPECT_EQ(StoreArg("x5", 4, 0, 0, "w"), 5);   // an existing name is still replaced
}

TEST(CmdLine, ArgumentFileSectionsAndPrecedence) {
    auto path = std::filesystem::temp_directory_path() / "quillane_argfile_test.arg";
    {
        // The inner block closes the stream, so the text is on disk before ReadArgFile opens it.
        std::ofstream f(path);
        f << "/PREFIX=before-any-section\n"
             "[OTHER]\n"
             "/NAME=other\n"
             "[Quillane]\n"
             "  PREFIX=fromfile\n"
             "/NAME=fromfile\n"
             "\n"
             "/WINDOW-SIZE=big\n"
             "[tarvo]\n"
             "HELPFILE=h.hlp\n";
    }
    CmdLineReset();
    testing::internal::CaptureStdout();
    // The command line has to be parsed first: it supplies the ARGFILE path, and its NAME must
    // already be stored for the file's /NAME=fromfile to lose against it.
    ParseArgText("/NAME=cmd /ARGFILE=" + path.string());
    int errors = ReadArgFile("QUILLANE");
    std::string printed = testing::internal::GetCapturedStdout();
    // The bad /WINDOW-SIZE line prints two messages but counts as one error. The section heading
    // [Quillane] matches QUILLANE despite its case, [tarvo] is read too, and the blank line passes
    // silently.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(printed,
              "Cmd.Line: /WINDOW-SIZE(=big) must have an integer value.\n"
              "Cmd.Line: Cannot interpret: /WINDOW-SIZE=big\n");
    EXPECT_EQ(find_arg("NAME")->text, WdText("cmd"));        // the command line wins
    EXPECT_EQ(find_arg("PREFIX")->text, WdText("fromfile"));
    EXPECT_EQ(find_arg("HELPFILE")->text, WdText("h.hlp"));
    std::filesystem::remove(path);

    // A file that cannot be opened and a command line that names none both give -1, which keeps
    // them apart from 0, a file read without errors.
    CmdLineReset();
    ParseArgText("/ARGFILE=/nonexistent/quillane.arg");
    EXPECT_EQ(ReadArgFile("QUILLANE"), -1);
    CmdLineReset();
    EXPECT_EQ(ReadArgFile("QUILLANE"), -1);
}

// A line of an argument file is one argument text however long: a cut would have turned its tail
// into an argument of its own.
TEST(CmdLine, ArgumentFileLinesAreTakenWhole) {
    auto path = std::filesystem::temp_directory_path() / "quillane_argfile_long.arg";
    const std::string name(300, 'n');
    // The stream is a temporary, destroyed at the end of this statement, so the file is complete
    // and closed before it is read.
    std::ofstream(path) << "[QUILLANE]\n/NAME=" << name << "\n";
    CmdLineReset();
    testing::internal::CaptureStdout();
    ParseArgText("/ARGFILE=" + path.string());
    EXPECT_EQ(ReadArgFile("QUILLANE"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(find_arg("NAME"), nullptr);
    EXPECT_EQ(find_arg("NAME")->text, WdText(name));
    EXPECT_EQ(CmdLineArgs().size(), 2u);   // ARGFILE and NAME, nothing made of a piece
    std::filesystem::remove(path);
}

// The program's arguments as the shell passed them: each one whole, its value exactly the text
// after "=", quotes and blanks included.
TEST(CmdLine, EachProgramArgumentStaysWhole) {
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::pair<const char*, const char*>> stored;   // name, text
        const char* printed;
    };
    // Quotes are ordinary characters here, so the lone one in /NAME='x is kept. A name, its "="
    // and its value may arrive as separate elements and are put together again, but after "/NAME="
    // an element that starts an argument of its own is not taken as the value: /PREFIX=p/q is
    // stored separately and NAME is reported.
    const Case cases[] = {
        {{"q", "/NAME='x", "/PREFIX=p", "-L"},
         {{"NAME", "'x"}, {"PREFIX", "p"}, {"INTERFACE", "LINE"}}, ""},
        {{"q", "my model", "b"}, {{"ARG1", "my model"}, {"ARG2", "b"}}, ""},
        {{"q", "/NAME=a \"b\" c", "/COMMAND-FILE=/runs/x y.cmd"},
         {{"NAME", "a \"b\" c"}, {"COMMAND-FILE", "/runs/x y.cmd"}}, ""},
        {{"q", "/NAME", "=", "my model", "/PREFIX", "=p"}, {{"NAME", "my model"}, {"PREFIX", "p"}}, ""},
        {{"q", "/NAME=", "/PREFIX=p/q"}, {{"PREFIX", "p/q"}},
         "Cmd.Line: Missing value after /NAME= \n"
         "Cmd.Line: 1 error in parsing of command line arguments.\n"},
        {{"q", "-lx", "/"}, {},
         "Cmd.Line: -l must stand by itself.\n"
         "Cmd.Line: Missing command line argument after / \n"
         "Cmd.Line: 2 errors in parsing of command line arguments.\n"},
    };
    for (const Case& c : cases) {
        CmdLineReset();
        testing::internal::CaptureStdout();
        ParseCmdArgv(static_cast<int>(c.argv.size()), c.argv.data(), "QUILLANE");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.argv[1];
        ASSERT_NE(find_arg("EXECUTABLE"), nullptr);
        // The program name passed in is stored, not argv[0], which is "q" in these cases.
        EXPECT_EQ(find_arg("EXECUTABLE")->text, WdText("QUILLANE"));
        // The extra one is EXECUTABLE; comparing the count catches any argument made from a piece
        // of another.
        EXPECT_EQ(CmdLineArgs().size(), c.stored.size() + 1) << c.argv[1];
        for (const auto& [name, text] : c.stored) {
            const CmdArg* a = find_arg(name);
            ASSERT_NE(a, nullptr) << c.argv[1] << " " << name;
            EXPECT_EQ(a->text, WdText(text)) << c.argv[1] << " " << name;
        }
    }
}

TEST(CmdLine, ReadersByName) {
    parse("/PREFIX=run1 /WINDOW-SIZE=640 /PLOT-FORMAT=CGM /PLOT-COLOUR=GREY");
    // Starts at a value none of the checks expects, so a reader that left the status alone would
    // be noticed.
    int status = 9;
    EXPECT_EQ(GetArgText("PREF", status), WdText("run1"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetArgText("NAME", status), std::nullopt);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(GetArgText("PLOT", status), std::nullopt);   // fits two given names
    EXPECT_EQ(status, 2);
    EXPECT_EQ(GetArgInt("WINDOW-SIZE", status), 640);
    // PREFIX is given, but its text run1 is not an integer: the result is 0 and only the status of
    // -1 tells this from a real zero.
    EXPECT_EQ(GetArgInt("PREFIX", status), 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(IsArgGiven("plot-f"), 1);
    EXPECT_EQ(IsArgGiven("NAME"), 0);

    SetArgInt("HWND", 4711);
    std::int32_t value = 0, st = 9;
    // The name comes padded with blanks, as from a fixed-length Fortran string, and must still
    // find HWND.
    AIARGN("HWND    ", value, st);
    EXPECT_EQ(value, 4711);
    EXPECT_EQ(st, 0);
    // Starts nonzero to show that the routine clears the result when the argument was not given.
    std::intptr_t pointer = 1;
    AIARGP("HINST", pointer, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(pointer, 0);

    // The string's size is the room and must stay unchanged: a missing argument fills it with
    // blanks, a longer value is cut to its first six characters with a negative status, and a
    // shorter one is padded, so run1 in twelve places is followed by eight blanks.
    std::string text(6, 'x');
    AIARGT("NAME  ", text, st);
    EXPECT_EQ(text, "      ");
    EXPECT_EQ(st, 1);
    AIARGT("PLOT-FORMAT", text, st);
    EXPECT_EQ(text, "CGM-BI");
    EXPECT_EQ(st, -4);
    std::string roomy(12, 'x');
    AIARGT("PREFIX", roomy, st);
    EXPECT_EQ(roomy, "run1        ");
    EXPECT_EQ(st, 0);
}

TEST(CmdLine, JoiningALinuxArgumentVectorKeepsValuesWithBlanks) {
    const char* argv[] = {"quillane", "-L", "/NAME=my model", "/PREFIX=p"};
    // The join leaves out argv[0] and puts double quotes around just the value that holds a blank.
    // Without them, parsing the joined text would split "my model" at the blank and make "model" a
    // positional word.
    std::string joined = CmdLineJoin(4, argv);
    EXPECT_EQ(joined, "-L /NAME=\"my model\" /PREFIX=p");
    parse(joined);
    EXPECT_EQ(find_arg("NAME")->text, WdText("my model"));
    EXPECT_EQ(find_arg("INTERFACE")->text, WdText("LINE"));
}

}  // namespace
}  // namespace quillane
