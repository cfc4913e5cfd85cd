// The printer side of the window layer: the profile file, document folders, the print queue
// commands (fakes written by the test) and the printer device context.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/tests/printfiles.h"

#include "platform/win/printer.h"
#include "platform/win/raster.h"

namespace quillane::win {
namespace {

namespace fs = std::filesystem;

using namespace printtest;

// Exercises the profile, document delivery, queue listing and the printer device context on real
// files in a scratch folder. SetUp resets the printer state, makes an empty folder and points the
// profile into it; TearDown resets again and deletes the folder, so neither settings nor files
// pass from one test to the next. Queue tests replace the print commands with small shell scripts
// made by Fake and hand them over with SetPrintQueueCommands after each change. The drawing test
// at the end works on a raster in memory and needs no fixture.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPrinterForTests();
        // Process id and test name together keep tests that run at the same time in separate
        // folders.
        dir = fs::temp_directory_path() / ("winprint-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        SetProfilePath((dir / "profile.ini").string());
    }
    void TearDown() override {
        ResetPrinterForTests();
        fs::remove_all(dir);
    }
    // A fake command: a script that runs BODY.
    std::string Fake(const std::string& name, const std::string& body) { return FakeCommand(dir, name, body); }
    fs::path dir;
};

TEST_F(PrinterTest, ProfileReadsTheKeyOrTheDefault) {
    struct Case {
        const char* name;
        std::string content;   // "-": no file
        const char* expected;
    };
    // One damaged line spoils the whole file, even when the key stands above it, and the default
    // is given. Section and key match without regard to case or surrounding blanks, while blanks
    // inside the value stay. The NUL case passes a length because a string built from the literal
    // alone would end at the NUL.
    const Case cases[] = {
        {"missing file", "-", ",,,"},
        {"plain", "[windows]\ndevice=q1,PostScript,lp\n", "q1,PostScript,lp"},
        {"case and blanks", "; ours\n[ Windows ]\n  Device = q2,PostScript,/tmp/a b\n", "q2,PostScript,/tmp/a b"},
        {"other section only", "[other]\ndevice=x,y,z\n", ",,,"},
        {"first section wins", "[windows]\ndevice=a,b,c\n[windows]\ndevice=d,e,f\n", "a,b,c"},
        {"damaged: a line without =", "[windows]\ndevice=a,b,c\ngarbage\n", ",,,"},
        {"damaged: NUL byte", std::string("[windows]\ndevice=a,b,c\0\n", 25), ",,,"},
        {"damaged: open section", "[windows\ndevice=a,b,c\n", ",,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "profile.ini");
        if (c.content != "-") Spit(dir / "profile.ini", c.content);
        EXPECT_EQ(GetProfileString("windows", "device", ",,,"), c.expected);
    }
    fs::remove(dir / "profile.ini");
    fs::create_directories(dir / "profile.ini");   // unreadable as a file
    EXPECT_EQ(GetProfileString("windows", "device", ",,,"), ",,,");
}

TEST_F(PrinterTest, ProfileWriteKeepsOtherLinesAndMakesTheFolder) {
    SetProfilePath((dir / "sub" / "profile.ini").string());
    std::string error;
    ASSERT_TRUE(WriteProfileString("windows", "device", "q1,PostScript,lp", error)) << error;
    EXPECT_EQ(Slurp(dir / "sub" / "profile.ini"), "[windows]\ndevice=q1,PostScript,lp\n");
    // The key is replaced where it stands, in the spelling of the call; the comment, the other
    // section and port keep their places.
    Spit(dir / "sub" / "profile.ini", "# mine\n[other]\nk=v\n[windows]\nDevice=old\nport=x\n");
    ASSERT_TRUE(WriteProfileString("windows", "device", "q2,PostScript,lp", error)) << error;
    EXPECT_EQ(Slurp(dir / "sub" / "profile.ini"), "# mine\n[other]\nk=v\n[windows]\ndevice=q2,PostScript,lp\nport=x\n");
    Spit(dir / "sub" / "profile.ini", "[other]\nk=v\n");
    ASSERT_TRUE(WriteProfileString("windows", "device", "q3,PostScript,lp", error)) << error;
    EXPECT_EQ(Slurp(dir / "sub" / "profile.ini"), "[other]\nk=v\n\n[windows]\ndevice=q3,PostScript,lp\n");
    // A damaged file is not replaced, and a value cannot smuggle in a line.
    Spit(dir / "sub" / "profile.ini", "junk\n");
    EXPECT_FALSE(WriteProfileString("windows", "device", "a,b,c", error));
    EXPECT_NE(error.find("profile.ini"), std::string::npos);
    EXPECT_EQ(Slurp(dir / "sub" / "profile.ini"), "junk\n");
    fs::remove(dir / "sub" / "profile.ini");
    // The line break is refused before anything is written, so the file removed above does not
    // come back.
    EXPECT_FALSE(WriteProfileString("windows", "device", "a,b,c\n[x]", error));
    EXPECT_FALSE(fs::exists(dir / "sub" / "profile.ini"));
}

TEST_F(PrinterTest, ProfileLivesInTheConfigFolder) {
    SetProfilePath("");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may not survive the setenv below.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(ProfilePath(), "/cfg/quillane/profile.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProfilePath(), std::string(std::getenv("HOME")) + "/.config/quillane/profile.ini");
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(PrinterTest, FolderPortTakesTheNextFreeNumberAndNeverOverwrites) {
    std::string file, error;
    Spit(dir / "Print-0002.ps", "keep");
    ASSERT_TRUE(DeliverDocument("folder", dir.string(), "Print", "ps", "one", file, error)) << error;
    EXPECT_EQ(file, (dir / "Print-0001.ps").string());
    ASSERT_TRUE(DeliverDocument("folder", dir.string(), "Print", "ps", "three", file, error)) << error;
    EXPECT_EQ(file, (dir / "Print-0003.ps").string());
    EXPECT_EQ(Slurp(dir / "Print-0002.ps"), "keep");
    EXPECT_EQ(Slurp(dir / "Print-0003.ps"), "three");
    // The slash becomes an underscore, so the name cannot lead into another folder, and a new name
    // starts again at 0001.
    ASSERT_TRUE(DeliverDocument("folder", dir.string(), "a/b", "ps", "x", file, error)) << error;
    EXPECT_EQ(file, (dir / "a_b-0001.ps").string());
    EXPECT_FALSE(DeliverDocument("folder", (dir / "none").string(), "Print", "ps", "x", file, error));
    EXPECT_NE(error.find((dir / "none").string()), std::string::npos) << error;
    EXPECT_FALSE(DeliverDocument("q", "LPT1:", "Print", "ps", "x", file, error));
}

TEST_F(PrinterTest, QueuePortRunsLpWithAnArgumentVector) {
    const std::string log = (dir / "lp.log").string();
    // The fake records its arguments one a line and the document it was given.
    PrintQueueCommands fake;
    // The arguments are -d, queue, -t, title and file, so the fifth is the document. It is copied
    // while lp runs, since the scratch file is gone afterwards.
    fake.lp = Fake("lp", "for a in \"$@\"; do echo \"$a\" >> " + log + "; done; cat \"$5\" > " + log + ".doc");
    SetPrintQueueCommands(fake);
    std::string file, error;
    // The queue name holds a semicolon and blanks on purpose: it must reach lp as one argument,
    // with no shell splitting or running it.
    ASSERT_TRUE(DeliverDocument("office; rm -rf x", "lp", "My doc", "ps", "%!PS", file, error)) << error;
    EXPECT_TRUE(file.empty());
    std::string args = Slurp(log);
    EXPECT_EQ(args.substr(0, args.find("/")), "-d\noffice; rm -rf x\n-t\nMy doc\n");
    EXPECT_EQ(Slurp(log + ".doc"), "%!PS");
    // The path starts at the first slash in the log, and the 1 taken off drops the line end that
    // echo wrote after it.
    const std::string scratch = args.substr(args.find('/'), args.size() - args.find('/') - 1);
    EXPECT_FALSE(fs::exists(scratch)) << "the scratch file is removed";

    fake.lp = Fake("lp", "echo 'lp: The printer or class does not exist.' >&2; exit 1");
    SetPrintQueueCommands(fake);
    EXPECT_FALSE(DeliverDocument("nosuch", "lp", "Print", "ps", "%!PS", file, error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

    fake.lp = (dir / "missing-lp").string();
    SetPrintQueueCommands(fake);
    EXPECT_FALSE(DeliverDocument("q", "lp", "Print", "ps", "%!PS", file, error));
    EXPECT_NE(error.find("cups-client"), std::string::npos) << error;
}

TEST_F(PrinterTest, QueuesComeFromLpstat) {
    PrintQueueCommands fake;
    // The fake prints queues only when its first argument is -e, so the test also pins that
    // option. The empty line at the end must not become a queue.
    fake.lpstat = Fake("lpstat", "[ \"$1\" = -e ] && printf 'office\\nlab_2\\n\\n'");
    SetPrintQueueCommands(fake);
    EXPECT_EQ(ListPrintQueues(), (std::vector<std::string>{"office", "lab_2"}));
    // The message goes to standard output, where queue names are expected, so the failing exit
    // status must keep it out of the list.
    fake.lpstat = Fake("lpstat", "echo 'lpstat: No destinations added.'; exit 1");
    SetPrintQueueCommands(fake);
    EXPECT_TRUE(ListPrintQueues().empty());
    fake.lpstat = (dir / "missing-lpstat").string();
    SetPrintQueueCommands(fake);
    EXPECT_TRUE(ListPrintQueues().empty());
}

TEST_F(PrinterTest, DeviceContextKeepsPagesAndScalesWithTheResolution) {
    EXPECT_EQ(CreatePrinterDc("PostScript", "q", "COM1:"), 0u);
    EXPECT_EQ(CreatePrinterDc("", "q", "lp"), 0u);
    PrinterDc dc = CreatePrinterDc("PDF", "folder", dir.string());
    ASSERT_NE(dc, 0u);
    TextMetrics m = PrinterTextMetrics(dc);
    EXPECT_EQ(m.height, 42);
    EXPECT_EQ(m.external_leading, 8);
    // A line takes 42 + 8 = 50 units, so 70 lines mean a page height of 3500 to 3549.
    EXPECT_EQ(PrinterVertRes(dc) / (m.height + m.external_leading), 70);
    EXPECT_EQ(PrinterHorzRes(dc), 2480);
    EXPECT_EQ(StartPage(dc), 0) << "no page before the document";
    ASSERT_GT(StartDoc(dc, ""), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(PrinterTextOut(dc, 0, 50, "a (b) \\ \xe9"));
    ASSERT_GT(EndPage(dc), 0);
    // Parentheses and backslash are escaped, and byte 0xe9 is written in octal as 351. PostScript
    // measures y from the bottom of the page, so a text 50 from the top lands at 3425.
    EXPECT_NE(PrinterPostScript(dc).find("(a \\(b\\) \\\\ \\351) 0 3425 T\n"), std::string::npos)
        << PrinterPostScript(dc);
    ASSERT_GT(EndDoc(dc), 0) << PrinterError(dc);
    EXPECT_TRUE(fs::exists(dir / "Hardcopy-0001.ps")) << "a document without name is Hardcopy, PostScript whatever the driver";
    EXPECT_TRUE(DeletePrinterDc(dc));

    // The page is set before the context is created. Half the width of 2480 goes with half the
    // line: 21 + 4 instead of 42 + 8.
    SetPrinterPage({1240, 1754, 150});
    dc = CreatePrinterDc("PostScript", "folder", dir.string());
    m = PrinterTextMetrics(dc);
    EXPECT_EQ(m.height, 21);
    EXPECT_EQ(m.external_leading, 4);
    EXPECT_EQ(PrinterVertRes(dc), 1754);
    DeletePrinterDc(dc);
}

// The drawing moves so that the box around its ink is centred; only the low 24 bits say whether
// a pixel is white. The raster is 37 wide, so the ink lies in whole blocks of a row and in its
// tail.
TEST(CentreDrawingTest, TheBoxOfTheInkIsCentred) {
    struct Ink {
        int x, y;
        std::uint32_t colour;
    };
    // A single pixel goes to column (37 - 1) / 2 = 18 and row (5 - 1) / 2 = 2. The box of the last
    // two cases spans columns 2 to 30 and rows 0 to 3: 8 spare columns give a left margin of 4, a
    // shift of 2, and the one spare row halves to 0, so nothing moves vertically.
    const struct {
        const char* name;
        std::vector<Ink> before, after;
    } cases[] = {
        {"blank page", {}, {}},
        {"corner pixel", {{0, 0, 0}}, {{18, 2, 0}}},
        {"pixel in the tail of the last row", {{36, 4, 0x123456}}, {{18, 2, 0x123456}}},
        {"already centred", {{18, 2, 0xff0000}}, {{18, 2, 0xff0000}}},
        {"white with high bits is white, left where it is", {{3, 3, 0xff000000u | 0xffffff}, {20, 1, 0}},
         {{3, 3, 0xff000000u | 0xffffff}, {18, 2, 0}}},
        {"left edge found on a later row", {{30, 0, 1}, {2, 3, 2}}, {{32, 0, 1}, {4, 3, 2}}},
        {"right edge found on an earlier row", {{30, 0, 1}, {2, 3, 2}, {16, 1, 3}}, {{32, 0, 1}, {4, 3, 2}, {18, 1, 3}}},
    };
    for (const auto& c : cases) {
        Raster r{37, 5, std::vector<std::uint32_t>(37 * 5, 0xffffff)};
        // Pixels are stored row by row, 37 to a row, so (36, 4) is index 4 * 37 + 36 = 184, the
        // last one.
        for (const Ink& i : c.before) r.pixels[static_cast<std::size_t>(i.y * 37 + i.x)] = i.colour;
        CentreDrawing(r);
        // The whole raster is compared, not just the ink, so a pixel left behind at its old place
        // would fail too.
        std::vector<std::uint32_t> expected(37 * 5, 0xffffff);
        for (const Ink& i : c.after) expected[static_cast<std::size_t>(i.y * 37 + i.x)] = i.colour;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x)
                EXPECT_EQ(r.At(x, y), expected[static_cast<std::size_t>(y * 37 + x)]) << c.name << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace quillane::win
