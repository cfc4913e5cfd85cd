// Tests of the internal devices: the picture store's copying and point shortening, the command
// recorder's command file and the neutral plot file. gfortran's reader (devdump) reads both
// files back as unformatted sequential records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/tests/golden.h"
#include "graphics/core/voxa.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/services/sysserv.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using coretest::ExpectGolden;
using vdtest::Harness;

using testsupport::Stopped;
using testsupport::ThrowingStop;

// Drives PICDRV, RECDRV and NEUDRV, either directly through the shared command buffer and control
// area or through the kernel with NITDEV, and checks the words they leave in memory or in files.
// DeviceTest gives each test its own directory, a stop handler that throws, and files in place of
// the error and console units. The picture store tests look at a region in memory; the file tests
// release the driver, then compare the records read back by a separate program, and are skipped
// where that program is not built.
constexpr int kReportUnit = 71;

// Commands carry reals as integer words, so the expected values are compared as words, without
// rounding.
std::int32_t Real(float value) { return VxRealWord(value); }

class DeviceTest : public ::testing::Test {
protected:
    // The stop handler is in place before any unit is opened, so a stop during a test arrives as a
    // Stopped exception instead of ending the test program.
    void SetUp() override {
        VxResetForTests();
        SetStopHandler(ThrowingStop);
        // Short names: option names hold at most 40 characters.
        static int serial = 0;
        // The process number keeps test programs running side by side apart, and the serial number
        // separates the tests within one process, as in vd1234_1 and vd1234_2.
        dir_ = fs::temp_directory_path() / ("vd" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        recio::OpenOptions report;
        report.file = (dir_ / "report.txt").string();
        report.status = "REPLACE";
        ASSERT_EQ(recio::open(kReportUnit, report), 0);
        // Unit 5 stays the first error unit; the second one, which receives the reports, becomes
        // the report file.
        std::int32_t u1 = 5, u2 = kReportUnit;
        ERRUNI(1, u1, u2);
        // Copies the options to keep the REPLACE status; only the file name differs.
        recio::OpenOptions console = report;
        console.file = (dir_ / "console.txt").string();
        ASSERT_EQ(recio::open(6, console), 0);
    }
    // Error reports go back to unit 6 first, before the units are reset and the directory holding
    // the report file is deleted.
    void TearDown() override {
        std::int32_t u1 = 5, u2 = 6;
        ERRUNI(1, u1, u2);
        SetStopHandler(nullptr);
        VxResetForTests();
        recio::reset();
        fs::remove_all(dir_);
    }
    // The unit is still open while the file is read through a second stream, so it is flushed
    // first; otherwise buffered text could be missing. A file that cannot be opened gives an empty
    // string.
    std::string Text(const std::string& file, int unit) {
        recio::flush(unit);
        std::ifstream in(dir_ / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The records gfortran reads from the file, each a list of words as printed.
    std::vector<std::vector<std::string>> Records(const fs::path& file, char kind) {
#ifndef VOXA_DEVDUMP
        (void)file;
        (void)kind;
        // Tests that need records begin with NEEDS_GFORTRAN and are skipped before they get here.
        return {};
#else
        // The kind is i for the integer words of a command file and r for the reals of a plot
        // file. The quotes keep a path with blanks in one piece for the shell.
        const std::string command = std::string(VOXA_DEVDUMP) + " '" + file.string() + "' " + kind;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::vector<std::vector<std::string>> records;
        char line[256];
        // If the pipe could not be started, the loop is passed over and the list stays empty,
        // which the callers notice by their check of the record count.
        while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
            std::string l(line);
            while (!l.empty() && (l.back() == '\n' || l.back() == ' ')) l.pop_back();
            l.erase(0, l.find_first_not_of(' ') == std::string::npos ? l.size() : l.find_first_not_of(' '));
            // The blank matters: "record 1" opens a new list, while "records 1" does not match
            // here and ends the reading below. Lines before the first record are ignored.
            if (l.rfind("record ", 0) == 0) {
                records.emplace_back();
            } else if (l.rfind("records ", 0) == 0) {
                break;
            } else if (!records.empty()) {
                records.back().push_back(l);
            }
        }
        if (pipe != nullptr) ::pclose(pipe);
        return records;
#endif
    }
    fs::path dir_;
};

#ifdef VOXA_DEVDUMP
#define NEEDS_GFORTRAN()
#else
// The skip returns from the function it stands in, so the macro belongs in the test body itself,
// ahead of any use of Records.
#define NEEDS_GFORTRAN() GTEST_SKIP() << "gfortran reader not built"
#endif

// ---------------------------------------------------------------- picture store

class PictureStoreTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // No command or operand in these tests is -1, so a word that still holds it was not
        // written.
        region_.fill(-1);
        Control(64);
        Region(region_.data(), 1, static_cast<std::int32_t>(region_.size()), 0);
    }
    // The control word is code + 256 * value: Control(66, 6) sends 66 + 1536 = 1602.
    static void Control(std::int32_t code, std::int32_t value = 0) {
        VxControl().control_word = value * 256 + code;
        std::int32_t op = 4;
        PICDRV(op);
    }
    // Names the memory the store writes to. Start counts from 1 and the last word is start +
    // length - 1, so start 2 with length 4 covers base[1] to base[4].
    static void Region(std::int32_t* base, std::int32_t start, std::int32_t length, std::int32_t used,
                       std::int32_t mode = 1) {
        VxControlArea& c = VxControl();
        c.param.fill(0);
        c.driver_status = 0;
        c.param[1] = length;
        c.param[2] = used;
        c.param[3] = mode;
        c.param[5] = start;
        c.address = SYADRS(base);
        Control(66, 6);
        // Cleared so that later control requests do not carry the address of this region.
        c.address = 0;
    }
    // Word 0 holds the number of words that follow, command word included. The answer is zeroed
    // first, so the value returned comes from this call: 0 normally, 1 when the region is full.
    static std::int32_t Execute(const std::vector<std::int32_t>& words) {
        std::int32_t* b = VxBuffer();
        b[0] = static_cast<std::int32_t>(words.size());
        std::copy(words.begin(), words.end(), b + 1);
        VxAnswer() = 0;
        std::int32_t op = 2;
        PICDRV(op);
        return VxAnswer();
    }
    // The count comes back in driver_status and includes words still waiting in the staging block,
    // so it can be ahead of what the region holds.
    static std::int32_t Written() {
        VxControl().driver_status = 0;
        Control(69, 1);
        return VxControl().driver_status;
    }
    // The tests execute {10} before this, so that the staged words have reached the region by the
    // time it is read.
    std::vector<std::int32_t> Stored() {
        return {region_.begin(), region_.begin() + Written()};
    }
    std::array<std::int32_t, 120> region_{};
};

TEST_F(PictureStoreTest, CopiesShortensOrDropsByOpcode) {
    // Three different values, none zero: no coordinate repeats the origin, which is the last point
    // after an open, so the draw is stored with all its operands.
    const std::int32_t x = Real(1.5f), y = Real(2.5f), z = Real(3.5f);
    // Command words are written as opcode + 16 * sub-type + 256 * value. In 4 + 144 + 256 * 2 that
    // is opcode 4, sub-type 9 and value 2, with two operands following.
    struct Case {
        const char* what;
        std::vector<std::int32_t> command;
        std::vector<std::int32_t> stored;
    } const cases[] = {
        {"opcode 1", {1 + 16 * 2 + 256}, {1 + 16 * 2 + 256}},
        {"viewport 4/9", {4 + 144 + 256 * 2, x, y}, {4 + 144 + 256 * 2, x, y}},
        {"text 7/1", {7 + 16 + 512, 0x4142}, {7 + 16 + 512, 0x4142}},
        {"line type 8/1", {8 + 16 + 256 * 4}, {8 + 16 + 256 * 4}},
        {"8/10 dropped", {8 + 160}, {}},
        {"colour 11/0", {11 + 256, 3}, {11 + 256, 3}},
        {"11/1 dropped", {11 + 16 + 256, 3}, {}},
        {"11/2 copied", {11 + 32 + 256, 3}, {11 + 32 + 256, 3}},
        {"11/3 copied", {11 + 48 + 256, 3}, {11 + 48 + 256, 3}},
        {"11/6 dropped", {11 + 96 + 256, 3}, {}},
        {"fill style 12/1", {12 + 16 + 256}, {12 + 16 + 256}},
        {"draw shortened", {5 + 48, x, y, z}, {5 + 48, x, y, z}},
        {"point with a value copied whole", {5 + 48 + 256, x, y, z}, {5 + 48 + 256, x, y, z}},
        {"sub-type 12 copied whole", {5 + 192, x, y, z}, {5 + 192, x, y, z}},
        {"opcode 6 dropped", {6 + 256, 1}, {}},
        {"opcode 9 dropped", {9}, {}},
        {"opcode 13 dropped", {13}, {}},
        {"segment end not copied", {10}, {}},
    };
    // Each case opens the store and names the region again, so that neither the last point nor
    // words of the case before can affect it.
    for (const auto& c : cases) {
        region_.fill(-1);
        Control(64);
        Region(region_.data(), 1, static_cast<std::int32_t>(region_.size()), 0);
        EXPECT_EQ(Execute(c.command), 0) << c.what;
        Execute({10});   // writes out the staging block
        EXPECT_EQ(Stored(), c.stored) << c.what;
    }
}

// The value field of a stored point marks the coordinates left out: 256 for x, 512 for y and 1024
// for z, together 1792. Only the remaining ones follow the command word.
TEST_F(PictureStoreTest, RepeatedCoordinatesAreLeftOut) {
    const std::int32_t one = Real(1.0f), two = Real(2.0f), three = Real(3.0f), five = Real(5.0f);
    const std::int32_t draw = 5 + 48, move = 5 + 16;
    Execute({move, Real(0.0f), Real(0.0f), Real(0.0f)});   // the origin after the open
    Execute({draw, one, two, three});
    Execute({draw, one, two, three});                       // all three repeat
    Execute({draw, one, five, three});                      // y changes
    Execute({1});                                           // resets the last point
    Execute({draw, Real(0.0f), Real(0.0f), Real(0.0f)});
    Execute({10});
    // The move to the origin repeats the whole starting point, leaving one word, 21 + 1792. The
    // first draw is stored in full and its repetition as 53 + 1792. The draw that changes y
    // becomes 53 + 256 + 1024 followed by 5.0 alone. Command 1 puts the last point back to the
    // origin, so the final draw again needs one word.
    const std::vector<std::int32_t> expected = {move + 1792, draw, one, two, three, draw + 1792,
                                                draw + 256 + 1024, five, 1, draw + 1792};
    EXPECT_EQ(Stored(), expected);
}

TEST_F(PictureStoreTest, FullRegionKeepsTheRestForTheNextExecute) {
    std::array<std::int32_t, 10> first{}, second{};
    first.fill(-1);
    second.fill(-1);
    Region(first.data(), 2, 4, 0);   // room for words 2 to 5
    const std::vector<std::int32_t> command = {4 + 176 + 256 * 6, 11, 12, 13, 14, 15, 16};
    // The command has seven words and the region room for four: the command word and 11, 12, 13 go
    // in, and 14, 15, 16 stay pending. The words on either side of the room must keep their -1.
    EXPECT_EQ(Execute(command), 1);
    EXPECT_EQ((std::vector<std::int32_t>(first.begin(), first.begin() + 6)),
              (std::vector<std::int32_t>{-1, command[0], 11, 12, 13, -1}));
    // Names a new region without a new open, because the pending words have to survive the change.
    Region(second.data(), 1, 10, 0);
    EXPECT_EQ(Execute({9}), 0);   // the pending rest goes first; this command is not looked at
    Execute({10});
    EXPECT_EQ((std::vector<std::int32_t>(second.begin(), second.begin() + 4)),
              (std::vector<std::int32_t>{14, 15, 16, -1}));
    // A region whose end lies before its start takes nothing.
    std::array<std::int32_t, 4> none{};
    none.fill(-1);
    // Start 3 with length -2 puts the end at word 0.
    Region(none.data(), 3, -2, 0);
    Execute({1});
    EXPECT_EQ(none, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
}

TEST_F(PictureStoreTest, StagingBlockReachesTheRegionEveryFiftyWords) {
    // Sixteen commands make 48 words. The seventeenth brings words 49 to 51, so the block of 50
    // goes out in the middle of it and its last operand stays behind.
    for (int k = 0; k < 17; ++k) Execute({4 + 112 + 512, Real(1.0f), Real(2.0f)});   // 51 words
    // Index 49 is word 50, the last of the block; index 50 is word 51, which is still staged
    // although the count below includes it.
    EXPECT_NE(region_[49], -1);
    EXPECT_EQ(region_[50], -1);
    EXPECT_EQ(Written(), 51);
}

TEST_F(PictureStoreTest, InactiveRegionWritesNothingAndDescribeAnswers) {
    // This second open cancels the region named in SetUp, so the command below is accepted with
    // answer 0 but stored nowhere.
    Control(64);   // mode 0 until a region is named
    EXPECT_EQ(Execute({1}), 0);
    EXPECT_EQ(Written(), 0);
    // The picture store reads all seven bits of the control code: 65 describes, 1 does nothing.
    std::int32_t* b = VxBuffer();
    // The filler -7 shows which words of the buffer an answer left alone.
    std::fill(b, b + kVxBufferWords, -7);
    VxControl().param[2] = 8;
    Control(1, 4);
    EXPECT_EQ(b[8], -7);
    Control(65, 4);
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[16], 5);
    // Eight reals were asked for and six are given, so the seventh still holds the filler.
    std::vector<std::int32_t> reals(b + kVxRealAnswer, b + kVxRealAnswer + 7);
    EXPECT_EQ(reals, (std::vector<std::int32_t>{Real(1.0f), Real(1.0f), Real(10000.0f), Real(1.0f),
                                                Real(1.0e-5f), Real(1.0f), -7}));
    // Cleared so that the values checked below can only come from the open.
    VxControl().param.fill(0);
    Control(64, 16);
    EXPECT_EQ(VxControl().param[3], 1);
    EXPECT_EQ(VxControl().param[5], 1);
}

// ---------------------------------------------------------------- command recorder

// The small picture of the golden files: lines, line type 4, the text "AB", markers 0 to 8.
void SmallPicture(Harness& h) {
    // Both command_file.txt and neutral_file.txt are made from these calls, so a change here means
    // new versions of both.
    h.Command(10, 1, 0);
    h.Command(4, 9, 6, {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f});
    h.Command(4, 11, 6, {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f});
    h.Point(1, 0.1f, 0.1f);
    h.Point(3, 0.4f, 0.1f);
    h.Point(3, 0.4f, 0.4f);
    h.Command(8, 1, 4);
    h.Point(1, 0.1f, 0.5f);
    h.Point(3, 0.9f, 0.5f);
    // Back to line type 1, so that type 4 applies to the single line above.
    h.Command(8, 1, 1);
    h.Text(0.1f, 0.7f, 0.1f, 0.75f, 0.2f, 0.7f, "AB");
    h.Command(4, 6, 1, {0.02f});
    for (int m = 0; m <= 8; ++m) {
        // The markers stand side by side from x = 0.1 to 0.1 + 0.09 * 8 = 0.82, each after a move
        // to its place.
        h.Point(1, 0.1f + 0.09f * static_cast<float>(m), 0.9f);
        h.Command(8, 0, m);
    }
    h.Command(10, 0, 0);
}

// Numbers the records from 1 and puts each word on its own line, so a difference from the golden
// file points to a single word.
std::string Joined(const std::vector<std::vector<std::string>>& records) {
    std::string text;
    for (std::size_t r = 0; r < records.size(); ++r) {
        text += "record " + std::to_string(r + 1) + "\n";
        for (const auto& w : records[r]) text += w + "\n";
    }
    return text;
}

// Passes one name and leaves the other two option lists empty. It has to come before the open,
// since RECDRV asks for the file name on the console when none has been given.
void NameOption(const std::string& name) {
    const std::string_view names[1] = {name};
    DEVOPT(nullptr, 0, nullptr, 0, names, 1);
}

TEST_F(DeviceTest, CommandFileOfASmallPicture) {
    NEEDS_GFORTRAN();
    const fs::path file = dir_ / "picture.cmd";
    NameOption(file.string());
    Harness h(RECDRV);
    ASSERT_EQ(h.Open({}), 0);
    EXPECT_EQ(VxControl().param[5], 9);
    SmallPicture(h);
    // The release must come before the file is read, because the last record is only partly filled
    // until then.
    h.Release();
    EXPECT_TRUE(h.Problems().empty());
    const auto records = Records(file, 'i');
    ASSERT_EQ(records.size(), 1u);
    ExpectGolden("command_file.txt", Joined(records));
}

TEST_F(DeviceTest, CommandFileRecordsCrossAndPointsMerge) {
    NEEDS_GFORTRAN();
    const fs::path file = dir_ / "stream.cmd";
    // A file of the same name is there beforehand; the recorder must keep it as .bak instead of
    // writing over it.
    std::ofstream(file) << "old";
    NameOption(file.string());
    Harness h(RECDRV);
    ASSERT_EQ(h.Open({}), 0);
    h.PresenceInquiry();                       // records nothing
    h.Point(1, 1.0f, 2.0f, 3.0f);              // 21 -> 1045, x, y
    // One command word and 280 operands make 281 words, more than a record of 280 can hold, so the
    // command has to be split whatever its position.
    std::vector<std::int32_t> long_command = {4 + 16 * 15 + 256 * 280};
    for (int k = 1; k <= 280; ++k) long_command.push_back(k);
    h.Execute(long_command);                   // runs past word 280
    h.Release();
    EXPECT_TRUE(fs::exists(file.string() + ".bak"));
    const auto records = Records(file, 'i');
    ASSERT_EQ(records.size(), 2u);
    std::int32_t tag = 0;
    // Each record starts with these four characters stored as one integer word; copying the bytes
    // gives the number the reader prints on the same machine.
    std::memcpy(&tag, "SVXA", 4);
    for (const auto& r : records) {
        ASSERT_EQ(r.size(), 280u);
        EXPECT_EQ(r[0], std::to_string(tag));
    }
    EXPECT_EQ(records[0][1], "1045");
    EXPECT_EQ(records[0][2], std::to_string(Real(1.0f)));
    EXPECT_EQ(records[0][3], std::to_string(Real(2.0f)));
    EXPECT_EQ(records[0][4], std::to_string(long_command[0]));
    // Word 1 is the tag, words 2 to 4 the shortened point and word 5 the command word, so operands
    // 1 to 275 fill words 6 to 280. The last five go to words 2 to 6 of the next record, behind
    // its own tag.
    EXPECT_EQ(records[0][279], "275");            // word 280 of the first record
    EXPECT_EQ(records[1][1], "276");             // the rest at word 2 of the next
    EXPECT_EQ(records[1][5], "280");
    EXPECT_EQ(records[1][6], "0");               // the unused words of the last record
    EXPECT_EQ(records[1][279], "0");
}

TEST_F(DeviceTest, RecorderKeepsZWhenMergingIsOff) {
    NEEDS_GFORTRAN();
    const fs::path file = dir_ / "full.cmd";
    NameOption(file.string());
    Harness h(RECDRV);
    // The third value turns merging off, so the point below keeps its z and its command word stays
    // 21.
    ASSERT_EQ(h.Open({0, 0, 1}), 0);
    h.Point(1, 1.0f, 2.0f, 3.0f);
    h.Execute({5 + 48 + 1024, Real(4.0f), Real(5.0f)});   // already without z
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    // Asked between the commands and the release on purpose: the record checked below holds the
    // two points and nothing from the inquiry.
    h.Describe(0, 8, words, reals);
    EXPECT_EQ((std::vector<float>(reals.begin(), reals.begin() + 6)),
              (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f, 0.0019565641f, 0.001f}));
    EXPECT_EQ(VxRealWord(reals[6]), -7);   // a seventh real is not delivered
    h.Release();
    const auto records = Records(file, 'i');
    ASSERT_EQ(records.size(), 1u);
    // Skips the tag and takes eight words: four of the full point, three of the one that came
    // without z, and a zero to show that nothing follows.
    EXPECT_EQ((std::vector<std::string>(records[0].begin() + 1, records[0].begin() + 9)),
              (std::vector<std::string>{"21", std::to_string(Real(1.0f)), std::to_string(Real(2.0f)),
                                        std::to_string(Real(3.0f)), std::to_string(5 + 48 + 1024),
                                        std::to_string(Real(4.0f)), std::to_string(Real(5.0f)), "0"}));
}

TEST_F(DeviceTest, RecorderAsksTheConsoleAndRefusesAnEmptyName) {
    // The empty line is the answer to the recorder's question, which it reads from unit 5 because
    // no name option was set.
    std::ofstream(dir_ / "input.txt") << "\n";
    recio::OpenOptions in;
    in.file = (dir_ / "input.txt").string();
    in.status = "OLD";
    ASSERT_EQ(recio::open(5, in), 0);
    Harness h(RECDRV);
    EXPECT_EQ(h.Open({}), 133);
    EXPECT_EQ(h.Status(), 0);   // reported once
    EXPECT_EQ(Text("console.txt", 6),
              "Name of file where VOXA-F commands are to be stored:\nError when opening file\n");
    // A unit written without a named file would leave fort.8 in the working directory.
    EXPECT_FALSE(fs::exists("fort.8"));
}

TEST_F(DeviceTest, KernelRefusesARecorderThatCannotOpen) {
    // The directory named missing is never created, so the file in it cannot be opened.
    NameOption((dir_ / "missing" / "x.cmd").string());
    try {
        NITDEV(8);
        FAIL() << "no stop";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.code, 1);
    }
    EXPECT_NE(Text("report.txt", kReportUnit).find("        13"), std::string::npos);
    // The failed open must not leave the driver in the slot.
    EXPECT_EQ(VxSlotDriver(1), 0);
}

TEST_F(DeviceTest, RecorderWriteFailureAnswersMinusOneAndReleaseReportsIt) {
    NameOption((dir_ / "w.cmd").string());
    Harness h(RECDRV);
    ASSERT_EQ(h.Open({}), 0);
    recio::close(8);   // the file goes away under the recorder
    // With the tag a record has room for 279 more words, so 300 words force a write during this
    // very call, while the unit is closed.
    std::vector<std::int32_t> words(300, 7);
    std::int32_t* b = VxBuffer();
    b[0] = 300;
    std::copy(words.begin(), words.end(), b + 1);
    VxAnswer() = 0;
    std::int32_t op = 2;
    // Called directly so that the answer can be read here, before the release.
    RECDRV(op);
    EXPECT_EQ(VxAnswer(), -1);
    h.Release();
    const std::string report = Text("report.txt", kReportUnit);
    EXPECT_NE(report.find("unit 8"), std::string::npos) << report;
    EXPECT_NE(report.find("OPEN OR DEFINE FILE REQUIRED"), std::string::npos) << report;
}

// ---------------------------------------------------------------- neutral plot file

class NeutralTest : public DeviceTest {
protected:
    // The neutral driver writes to a unit that is already connected, unlike the recorder, which
    // opens its own file. Tests must therefore connect the unit before the driver is opened.
    void Connect(int unit, const fs::path& file) {
        recio::OpenOptions o;
        o.file = file.string();
        o.status = "UNKNOWN";
        o.form = "UNFORMATTED";
        ASSERT_EQ(recio::open(unit, o), 0);
    }
    // The triples of the plot stream up to the end of the plot, across records.
    static std::vector<std::array<std::string, 3>> Triples(const std::vector<std::vector<std::string>>& records) {
        // The words of all plot records are joined before they are divided by three, because a
        // record of 200 words holds 66 triples and two words of the next.
        std::vector<std::string> words;
        for (const auto& r : records) {
            if (!r.empty() && r[0] == "-1.0000") break;
            words.insert(words.end(), r.begin(), r.end());
        }
        std::vector<std::array<std::string, 3>> triples;
        for (std::size_t k = 0; k + 2 < words.size(); k += 3) {
            triples.push_back({words[k], words[k + 1], words[k + 2]});
            if (words[k + 2] == "999.0000") break;   // the zeros after it pad the record
        }
        return triples;
    }
    // An end record counts down from -1.0000 to -200.0000, and that first word is what Triples
    // takes as the end of the plot.
    static bool IsEndRecord(const std::vector<std::string>& r) {
        if (r.size() != 200) return false;
        for (int k = 0; k < 200; ++k) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "-%d.0000", k + 1);
            if (r[static_cast<std::size_t>(k)] != expected) return false;
        }
        return true;
    }
};

using T = std::array<std::string, 3>;

TEST_F(NeutralTest, FigureThroughTheKernelAndASecondPlotOverTheEndRecord) {
    NEEDS_GFORTRAN();
    const fs::path file = dir_ / "figure.neu";
    Connect(13, file);
    NITDEV(13);
    WINDW(0.0f, 1.0f, 0.0f, 1.0f);
    VPORT(0.0f, 1.0f, 0.0f, 1.0f);
    BGNPIC(1);
    LINE(0.0f, 0.0f, 0);
    LINE(0.25f, 0.5f, 1);
    ENDPIC();
    RLSDEV(13);
    // The unit stays connected after the release, so the records must be flushed before another
    // program can read them.
    recio::flush(13);
    auto records = Records(file, 'r');
    ASSERT_EQ(records.size(), 3u);
    const auto triples = Triples(records);
    ASSERT_GE(triples.size(), 5u);
    EXPECT_EQ(triples[0], (T{"0.0000", "13.0000", "6.0000"}));
    EXPECT_EQ(triples[1], (T{"1.0000", "0.0000", "12.0000"}));
    EXPECT_EQ(triples[2], (T{"0.0000", "0.0000", "3.0000"}));
    // A unit of the window becomes 80 in the file: 0.25 * 80 = 20 and 0.5 * 80 = 40. The third
    // word tells a draw, 2, from a move, 3.
    EXPECT_EQ(triples[3], (T{"20.0000", "40.0000", "2.0000"}));
    EXPECT_EQ(triples[4], (T{"0.0000", "0.0000", "999.0000"}));
    // Five triples take 15 words; the rest of the record is padded with zeros.
    for (std::size_t k = 15; k < 200; ++k) EXPECT_EQ(records[0][k], "0.0000") << k;
    EXPECT_TRUE(IsEndRecord(records[1]));
    EXPECT_TRUE(IsEndRecord(records[2]));

    // The next plot on the unit starts over the second end record.
    NITDEV(13);
    RLSDEV(13);
    recio::close(13);
    records = Records(file, 'r');
    // The first plot and its first end record stay, the new plot replaces the second end record,
    // and two new end records follow: 3 - 1 + 3 = 5.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_TRUE(IsEndRecord(records[1]));
    // A plot with no drawing has just its opening and closing triples, with no pen selection
    // between them.
    EXPECT_EQ((std::vector<std::string>(records[2].begin(), records[2].begin() + 7)),
              (std::vector<std::string>{"0.0000", "13.0000", "6.0000", "0.0000", "0.0000", "999.0000", "0.0000"}));
    EXPECT_TRUE(IsEndRecord(records[3]));
    EXPECT_TRUE(IsEndRecord(records[4]));
}

TEST_F(NeutralTest, SmallPictureGolden) {
    NEEDS_GFORTRAN();
    const fs::path file = dir_ / "picture.neu";
    Connect(13, file);
    Harness h(NEUDRV);
    ASSERT_EQ(h.Open({}), 0);
    SmallPicture(h);
    h.Release();
    EXPECT_TRUE(h.Problems().empty());
    recio::close(13);
    std::string text;
    // The golden text holds triples instead of records, so it shows the plot without padding and
    // end records.
    for (const auto& t : Triples(Records(file, 'r'))) text += t[0] + " " + t[1] + " " + t[2] + "\n";
    ExpectGolden("neutral_file.txt", text);
}

TEST_F(NeutralTest, TriplesCrossRecordsClampAndPensMap) {
    NEEDS_GFORTRAN();
    const fs::path file = dir_ / "long.neu";
    Connect(14, file);
    Harness h(NEUDRV);
    // The first open value selects the unit, which also appears in the opening triple.
    ASSERT_EQ(h.Open({14}), 0);
    h.Command(11, 0, 1, {std::int32_t{9}});   // pen 9 selects pen 1
    h.Point(1, 0.0f, 0.0f);
    for (int k = 1; k <= 70; ++k) h.Point(3, 0.01f * static_cast<float>(k), 0.5f);
    h.Point(3, -1.0f, 2.0f);                  // clamped to (0, 80)
    // None of these three points leaves a triple: no draw follows the move, and types 5 and 9 add
    // nothing.
    h.Point(1, 0.5f, 0.5f);
    h.Point(5, 0.5f, 0.5f);
    h.Point(9, 0.5f, 0.6f);
    h.Execute({7 + 16 + 512, 0x4142});        // a baseline of length 0: nothing
    h.Release();
    recio::close(14);
    const auto records = Records(file, 'r');
    // 75 triples make 225 words, so the plot needs two records, and two end records follow.
    ASSERT_EQ(records.size(), 4u) << Joined(records);
    const auto triples = Triples(records);
    // Opening, pen, move, the 70 draws, the clamped draw and the closing triple.
    ASSERT_EQ(triples.size(), 1u + 1u + 1u + 70u + 1u + 1u);
    EXPECT_EQ(triples[0], (T{"0.0000", "14.0000", "6.0000"}));
    EXPECT_EQ(triples[1], (T{"1.0000", "0.0000", "12.0000"}));
    EXPECT_EQ(triples[2], (T{"0.0000", "0.0000", "3.0000"}));
    // The 67th triple starts at word 199 of the first record and ends in the second.
    EXPECT_EQ(records[0][198], triples[66][0]);
    EXPECT_EQ(records[1][0], triples[66][2]);
    // The first draw is triple 3, so triple 66 is draw 64: x = 0.64 * 80 = 51.2.
    EXPECT_EQ(triples[66], (T{"51.2000", "40.0000", "2.0000"}));
    EXPECT_EQ(triples[73], (T{"0.0000", "80.0000", "2.0000"}));
    EXPECT_EQ(triples[74], (T{"0.0000", "0.0000", "999.0000"}));
}

TEST_F(NeutralTest, UnconnectedUnitIsRefusedByTheKernel) {
    try {
        NITDEV(13);
        FAIL() << "no stop";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.code, 1);
    }
    EXPECT_NE(Text("report.txt", kReportUnit).find("        13"), std::string::npos);
    // The refusal must come before anything is written, or a file named after the unit could be
    // left behind.
    EXPECT_FALSE(fs::exists("fort.13"));
}

TEST_F(NeutralTest, WriteFailureAnswersMinusOneAndReleaseReportsIt) {
    Connect(13, dir_ / "gone.neu");
    Harness h(NEUDRV);
    ASSERT_EQ(h.Open({}), 0);
    recio::close(13);
    h.Point(1, 0.0f, 0.0f);
    // Triples are collected until a record of 200 words is full, so the lost unit is noticed only
    // at the first write. That takes 67 triples at most, which 70 draws are enough to reach; the
    // loop ends at the first answer other than 0.
    for (int k = 0; k < 70; ++k) {
        std::vector<std::int32_t> draw = {5 + 48, Real(0.5f), Real(0.5f), 0};
        std::int32_t* b = VxBuffer();
        b[0] = 4;
        std::copy(draw.begin(), draw.end(), b + 1);
        VxAnswer() = 0;
        std::int32_t op = 2;
        NEUDRV(op);
        if (VxAnswer() != 0) break;
    }
    EXPECT_EQ(VxAnswer(), -1);
    // The release is called directly as well, and it is this step that puts the failed write into
    // the report.
    std::int32_t op = 3;
    NEUDRV(op);
    EXPECT_NE(Text("report.txt", kReportUnit).find("unit 13"), std::string::npos);
}

TEST_F(NeutralTest, DescribeAnswers) {
    Harness h(NEUDRV);
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    // Asked without an open before it, so these answers must not depend on a connected unit.
    h.Describe(24, 8, words, reals);
    EXPECT_EQ((std::vector<std::int32_t>(words.begin(), words.begin() + 24)),
              (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 33, 1, 0, 1, 0, 7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ((std::vector<float>(reals.begin(), reals.begin() + 6)),
              (std::vector<float>{45.0f, 1.0f, 10000.0f, 0.8f, 6.3e-5f, 1.0f}));
}

}  // namespace
}  // namespace quillane
