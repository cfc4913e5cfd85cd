// Tests of the graphics core frame: entry and argument checks, error reports and the fatal
// close, devices and the driver switch, command transport and inquiries, unloaded drivers and
// the picture-code store back ends. Driver traffic is watched with the capture driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/core_state.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/testing/reports.h"
#include "graphics/core/tests/golden.h"
#include "graphics/core/voxa.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

using coretest::ExpectGolden;
using coretest::Join;

namespace fs = std::filesystem;

using reports::StopCode;
using reports::ThrowingStop;

// The fixture connects this unit to a file in the test's own directory, and the table tests close
// and reopen the same unit to empty that file between cases.
constexpr int kReportUnit = 71;

// Driver numbers of the list codes the tests open.
constexpr int kCgm = 56;     // list code 35
constexpr int kScreen = 57;  // 72
constexpr int kSvg = 23;     // 95
constexpr int kPs = 58;      // 90

// Each test starts from a reset library, an empty capture log, a stop handler that throws and a
// fresh report file. Tests then compare three things: library state, the log of driver calls and
// the report lines.
class VoxaTest : public ::testing::Test {
protected:
    void SetUp() override {
        VxResetForTests();
        capture::Reset();
        // A fatal error normally ends the program. With the throwing handler the stop unwinds out
        // of the library instead, so StopCode can return the exit code and the test can go on to
        // look at reports and slots.
        SetStopHandler(ThrowingStop);
        // The directory is named after the running test, so tests with different names do not
        // write to each other's report file. It is removed first because an aborted run may have
        // left old files there.
        dir_ = fs::temp_directory_path() /
               ("voxa_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A failed ASSERT here makes GoogleTest skip the test body, so no test reads a report file
        // that was never connected.
        ASSERT_TRUE(reports::SendReportsTo(kReportUnit, (dir_ / "report.txt").string()));
    }
    void TearDown() override {
        // The unit is taken off the report file before the directory that holds the file is
        // removed.
        reports::RestoreReports(kReportUnit);
        SetStopHandler(nullptr);
        VxResetForTests();
        capture::Reset();
        fs::remove_all(dir_);
    }
    // Every number gets the same capture driver. The log tells them apart by the driver number in
    // brackets, as in "[56] release".
    static void Install(std::initializer_list<int> drivers) {
        for (int n : drivers) VxInstallDriver(n, capture::CAPDRV);
    }
    std::vector<std::string> Report() {
        // The file is read through a separate stream, so records still buffered in the unit have
        // to be flushed first or the last report would be missed.
        recio::flush(kReportUnit);
        std::ifstream in(dir_ / "report.txt");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::string ReportText() {
        std::string text;
        for (const auto& l : Report()) text += l + "\n";
        return text;
    }
    // The exit code of a stop inside f, or -1 when f returns.
    // The seven numbers of the report block starting at line `first`.
    std::vector<int> Block(std::size_t first = 0) {
        // The numbers come in the order error, severity, call number, routine, argument, value,
        // and one last number.
        const auto lines = Report();
        std::vector<int> numbers;
        // The number starts at column 17: one leading blank, a label of 15 characters and one
        // blank. With fewer than seven lines left the result is shorter, so callers check the size
        // before indexing or compare the whole vector.
        for (std::size_t i = first; i < first + 7 && i < lines.size(); ++i)
            numbers.push_back(std::atoi(lines[i].substr(17).c_str()));
        return numbers;
    }
    fs::path dir_;
};


// ---------------------------------------------------------------- frame

TEST_F(VoxaTest, EntryCheckByRequiredState) {
    Install({kCgm});
    // ENTCHK takes the required state: -1 asks for nothing, 0 for somewhere to send output, 1 for
    // a device, 3 for a closed segment, 2 for a device and a closed segment. An open segment alone
    // satisfies 0.
    struct Case {
        const char* what;
        int state;
        bool device;
        int segment;
        bool go;
        // An open segment where a closed one is required does not stop the call. With state 3 and
        // segment 4, ENTCHK reports error 7 with severity 2 and value 4, sets the segment to 0 and
        // still returns true.
        int segment_after;
        std::vector<int> report;   // error number and severity, empty: nothing reported
    };
    const Case cases[] = {
        {"none", -1, false, 0, true, 0, {}},
        {"output in a segment", 0, false, 4, true, 4, {}},
        {"device", 1, true, 0, true, 0, {}},
        {"device with segment open", 1, true, 4, true, 4, {}},
        {"closed segment, no device", 3, false, 0, true, 0, {}},
        {"closed segment, open one", 3, true, 4, true, 0, {7, 2}},
        {"device and closed segment", 2, true, 9, true, 0, {7, 2}},
    };
    for (const Case& c : cases) {
        VxResetForTests();
        Install({kCgm});
        // Reopening with REPLACE empties the report file, so Block() reads this case's report and
        // not one from an earlier case.
        recio::close(kReportUnit);
        recio::OpenOptions options;
        options.file = (dir_ / "report.txt").string();
        options.status = "REPLACE";
        recio::open(kReportUnit, options);
        ENTCHK(1, -1);   // initialised before the segment is set
        if (c.device) NITDEV(35);
        VxSegment() = c.segment;
        EXPECT_EQ(ENTCHK(500, c.state), c.go) << c.what;
        EXPECT_EQ(VxSegment(), c.segment_after) << c.what;
        const auto block = Block();
        if (c.report.empty()) {
            EXPECT_TRUE(Report().empty()) << c.what;
        } else {
            ASSERT_EQ(block.size(), 7u) << c.what;
            EXPECT_EQ(block[0], c.report[0]) << c.what;
            EXPECT_EQ(block[1], c.report[1]) << c.what;
            EXPECT_EQ(block[3], 500) << c.what;
            EXPECT_EQ(block[5], c.segment) << c.what;   // the segment identifier
        }
    }
}

TEST_F(VoxaTest, NoSegmentIsReportedOnceAndCallsAreCounted) {
    // State 0 with neither device nor segment refuses the call. The first refusal is reported and
    // raises the output error flag; the second is refused silently, so the file still holds seven
    // lines.
    EXPECT_FALSE(ENTCHK(134, 0));
    EXPECT_FALSE(ENTCHK(134, 0));
    EXPECT_EQ(Report().size(), 7u);   // one report of error 082
    EXPECT_EQ(Block(), (std::vector<int>{8, 2, 1, 134, 0, 0, 9408}));
    EXPECT_EQ(VxOutputErrorFlag(), 1);
    ENTCHK(20, -1);
    // The signalled code packs two values: the last digit is the severity and the digits before it
    // the error number, so 152 is reported as error 15, severity 2. It is call 3 because both
    // refused ENTCHK calls were counted.
    ERRSIG(152, 0);   // a warning: the call number counts the skipped calls too
    EXPECT_EQ(Block(7), (std::vector<int>{15, 2, 3, 20, 0, 0, 9408}));
}

TEST_F(VoxaTest, SelectOutOfRangeRightAfterResetEndsTheProgram) {
    VOXA();
    // VOXA is call 1 and SELDEV call 2, which gives the third number of the block. The fourth, 3,
    // is the routine number of SELDEV.
    EXPECT_EQ(StopCode([] { SELDEV(10000); }), 1);
    EXPECT_EQ(Block(), (std::vector<int>{11, 3, 2, 3, 1, 10000, 9408}));
    ExpectGolden("seldev_range.txt", ReportText());
}

TEST_F(VoxaTest, FatalErrorsNameRoutineArgumentAndValue) {
    Install({kCgm, kScreen});
    struct Case {
        const char* what;
        std::function<void()> call;
        // Two of the seven reported numbers are left out, the call number and the last one,
        // because the cases make different numbers of calls before they fail.
        std::vector<int> block;   // error, severity, routine, argument, value
    };
    // Eleven entries is one more than the ten that the option calls accept. Some cases pass null
    // or short arrays with a bad count, so the count has to be checked before any element is read
    // or written.
    const std::int32_t words[11] = {};
    const std::string_view names[11] = {};
    std::int32_t ints[100];
    float reals[100];
    // Codes are reduced to their last two digits, so NITDEV(172) collides with the open 72 and the
    // report names 72. A negative code is a range error, 11, while 7 is in range but not in the
    // list, which is error 13.
    const Case cases[] = {
        {"select a code not open", [] { SELDEV(50); }, {13, 3, 3, 1, 50}},
        {"open a code twice", [] { NITDEV(72); NITDEV(172); }, {13, 3, 1, 1, 72}},
        {"open a code not listed", [] { NITDEV(7); }, {13, 3, 1, 1, 7}},
        {"open a negative code", [] { NITDEV(-1); }, {11, 3, 1, 1, -1}},
        {"clear mode", [] { NITDEV(35); CLRDEV(35, 256); }, {11, 3, 4, 2, 256}},
        {"release a code not open", [] { RLSDEV(72); }, {13, 3, 2, 1, 72}},
        {"option word count", [&] { NITOPT(words, 11); }, {11, 3, 14, 2, 11}},
        {"option real count", [&] { DEVOPT(words, 0, nullptr, -21, names, 0); }, {11, 3, 19, 4, -21}},
        {"option name count", [&] { DEVOPT(words, 0, nullptr, 0, names, 11); }, {11, 3, 19, 6, 11}},
        {"describe words", [&] { NITDEV(35); DATDEV(ints, 81, reals, 0); }, {11, 3, 300, 2, 81}},
        {"describe reals", [&] { NITDEV(35); DATDEV(ints, 0, reals, 41); }, {11, 3, 300, 4, 41}},
        {"describe without device", [&] { VOXA(); DATDEV(ints, 1, reals, 1); }, {4, 3, 300, 0, 0}},
        {"attribute count", [&] { DATATR(ints, 10001, reals, 0); }, {11, 3, 310, 2, 10001}},
        {"character count", [&] { DATCHR(ints, 0, reals, -1); }, {11, 3, 313, 4, -1}},
        {"driver answer", [] { capture::For(kCgm).answer_for_command[1] = 5; NITDEV(35); CLRDEV(35, 0); },
         {23, 3, 4, 2, 5}},
        {"selected window without device", [] { SELDWI(2); }, {4, 3, 403, 0, 0}},
    };
    for (const Case& c : cases) {
        VxResetForTests();
        // Some cases change what the capture driver answers, so its settings are cleared as well
        // as the library's. Drivers are installed again after the reset.
        capture::Reset();
        Install({kCgm, kScreen});
        recio::close(kReportUnit);
        recio::OpenOptions options;
        options.file = (dir_ / "report.txt").string();
        options.status = "REPLACE";
        recio::open(kReportUnit, options);
        EXPECT_EQ(StopCode(c.call), 1) << c.what;
        const auto b = Block();
        ASSERT_EQ(b.size(), 7u) << c.what;
        EXPECT_EQ((std::vector<int>{b[0], b[1], b[3], b[4], b[5]}), c.block) << c.what;
        // Whatever the error was, the fatal close must leave no current slot and all four slots
        // empty.
        EXPECT_EQ(VxCurrentSlot(), 0) << c.what;
        for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(VxSlotDriver(slot), 0) << c.what;
    }
}

TEST_F(VoxaTest, ReportLineLayout) {
    struct Case {
        std::string label;
        // The length says how many label characters are printed: the label is cut or padded with
        // blanks to it.
        int value, width, length;
        std::string line;
    };
    // After the label come a blank and a ten-column field. 1234567890 just fills the field; the
    // smallest 32-bit integer needs eleven characters with its sign, so the field is filled with
    // asterisks.
    const Case cases[] = {
        {"* VALUE        ", 42, 4, 15, " * VALUE                 42"},
        {"* VALUE        ", 42, 0, 15, " * VALUE                 42"},   // width does not matter
        {"ABC", -7, 4, 5, " ABC           -7"},
        {"LONGER LABEL", 1234567890, 4, 6, " LONGER 1234567890"},
        {"X", -2147483647 - 1, 4, 1, " X **********"},
    };
    for (const Case& c : cases) ERRLIN(c.label, c.value, c.width, c.length);
    const auto lines = Report();
    // A wrong line count must end the test here, because the loop below indexes the cases by line
    // number.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].line) << i;
}

// The note puts the report into the same log as the driver calls, so their order can be checked.
// ERRPRT is still called, as the hook takes the place of the normal printing and the test counts
// printed lines.
void TracingHook(VxErrorBlock& block) {
    capture::Note("report " + std::to_string(block[kErrNumber]));
    ERRPRT(block);
}

TEST_F(VoxaTest, WarningInASegmentFlushesTheCurrentDeviceFirst) {
    Install({kCgm});
    VxSetTraceback(TracingHook);
    NITDEV(35);
    // Setting the segment directly is enough: the warning code looks at this number to decide
    // whether the current device is flushed.
    VxSegment() = 3;
    ERRSIG(172, 9);   // a warning returns
    VxSegment() = 0;
    ERRSIG(172, 9);   // without a segment, no flush
    const auto& log = capture::Log();
    ASSERT_GE(log.size(), 3u);
    // Third from the end is the flush, followed directly by both reports. That shows the flush
    // comes before the first report and that the second warning, without a segment, sends nothing.
    EXPECT_EQ(log[log.size() - 3], "[56] control 71/0 status 0");
    EXPECT_EQ(log[log.size() - 2], "report 17");
    EXPECT_EQ(log.back(), "report 17");
    EXPECT_EQ(Report().size(), 14u);
}

TEST_F(VoxaTest, ResetClearsFlagsButKeepsInstallations) {
    Install({kCgm});
    NITDEV(35);
    VxTraceFlag() = 1;
    VxFlag(8) = 5;
    VOXA();
    EXPECT_EQ(VxTraceFlag(), 0);
    EXPECT_EQ(VxFlag(8), 0);
    EXPECT_EQ(VxSlotDriver(1), 0);   // forgotten, not released
    // The last driver call is still the window selection made by NITDEV, so VOXA sent the driver
    // nothing, not even a release.
    EXPECT_EQ(capture::Log().back(), "[56] control 67/1 status 0");
    std::int32_t answer = 0;
    INQDRV(35, answer);
    EXPECT_EQ(answer, 1);
    NITDEV(35);   // the same driver opens again
    EXPECT_EQ(VxSlotDriver(1), kCgm);
}

// ---------------------------------------------------------------- driver list and switch

TEST_F(VoxaTest, DriverInquiry) {
    Install({kCgm});
    struct Case {
        // 1 means the code can be opened, -1 that it is listed but has no driver behind it, -2
        // that it is not in the list.
        int code, answer;
    } const cases[] = {
        {35, 1},    // installed
        {1, 1},     // the dummy device: no driver, every operation returns
        {41, -1},   // a placeholder
        {72, -1},   // a driver that is not installed
        {0, 1},     // the internal devices: picture store, recorder, neutral file
        {8, 1},
        {13, 1},
        {86, -1},   // second code of a placeholder
        {7, -2},    // not in the list
        {135, -2},  // codes are not reduced here
        {9999, -2},
        {-1, -2},
    };
    for (const auto& c : cases) {
        std::int32_t answer = 0;
        INQDRV(c.code, answer);
        EXPECT_EQ(answer, c.answer) << c.code;
        // The inquiry must not leave the driver it asked as the current one.
        EXPECT_EQ(VxCurrentDriver(), 0) << c.code;
    }
    EXPECT_TRUE(Report().empty());
    // Only code 35 has a capture driver, so one call is logged. The question is an execute with an
    // empty buffer; a missing driver's placeholder answers it with -1, as PlaceholderOperations
    // shows.
    EXPECT_EQ(capture::Text(), "[56] execute empty\n");
}

TEST_F(VoxaTest, DriverListAndNames) {
    std::vector<int> seen(100, 0);
    for (int n = 1; n <= 62; ++n) {
        const int code = VxListCode(n);
        ASSERT_TRUE(code >= 0 && code <= 99) << n;
        ++seen[static_cast<std::size_t>(code)];
        // Going from number to code and back must return the same number, which also proves that
        // no two drivers share a code.
        EXPECT_EQ(VxDriverNumber(code), n);
    }
    for (int code : {7, 17, 23, 32, 34, 36, 39, 42, 50, 56, 60, 73, 75, 79, 96, 99}) {
        EXPECT_EQ(seen[static_cast<std::size_t>(code)], 0) << code;
        EXPECT_EQ(VxDriverNumber(code), 0) << code;
    }
    EXPECT_EQ(VxListCode(56), 35);
    // Numbers run from 1 to 62; just outside either end the list gives -1, whereas an unknown code
    // gives driver number 0.
    EXPECT_EQ(VxListCode(0), -1);
    EXPECT_EQ(VxListCode(63), -1);
    const std::pair<int, const char*> names[] = {{26, "ALTK"}, {59, "REGI"}, {52, "TPAZ"},
                                                 {5, "HPGL"},  {58, "PSDR"}, {62, "H2DR"},
                                                 {1, "PICD"},  {2, ""}};
    for (const auto& [n, name] : names) EXPECT_EQ(VxPlaceholderName(n), name) << n;
    for (int n = 1; n <= 62; ++n) {
        // Driver 2 is the dummy device, which has no placeholder and so an empty name.
        if (n != 2) {
            EXPECT_EQ(VxPlaceholderName(n).size(), 4u) << n;
        }
    }
}

TEST_F(VoxaTest, SwitchSendsNumbersOutsideTheListToThePictureStore) {
    Install({1});
    for (int n : {0, 63, -4, 1}) {
        // The number is written straight into the library state, because opening a device by list
        // code would not produce numbers such as 63 or -4.
        voxa_detail::Core().current_driver = n;
        std::int32_t operation = 3;
        DRVSWI(operation);
    }
    // Driver 1 receives all four calls, but the log shows the number that was current, which is
    // how the redirection can be seen.
    EXPECT_EQ(capture::Text(), "[0] release\n[63] release\n[-4] release\n[1] release\n");
    voxa_detail::Core().current_driver = 2;   // the dummy: nothing
    std::int32_t operation = 1;
    DRVSWI(operation);
    EXPECT_TRUE(Report().empty());
    EXPECT_EQ(capture::Log().size(), 4u);
}

// ---------------------------------------------------------------- devices

TEST_F(VoxaTest, OpenSelectClearReleaseTraffic) {
    Install({kCgm, kScreen, kSvg});
    capture::For(kScreen).device_class = 4;
    // The pattern count is a four-bit field starting at bit 7 and holds the count less two, so 3
    // here becomes the 5 patterns checked below.
    capture::For(kScreen).area_caps = 1 + 32 + (3 << 7);
    // The notes mark each step in the log, so the golden file shows which driver calls belong to
    // which library call.
    capture::Note("-- NITDEV 235");
    NITDEV(235);
    EXPECT_EQ(VxSlotDriver(1), kCgm);
    EXPECT_EQ(VxDeviceWindow(1), 1);
    capture::Note("-- NITDEV 72");
    NITDEV(72);
    EXPECT_EQ(VxCurrentDevice(), 72);
    EXPECT_EQ(VxDeviceRecord(2).device_class, 4);
    EXPECT_EQ(VxDeviceRecord(2).patterns, 5);
    capture::Note("-- SELDEV 35");
    SELDEV(35);
    EXPECT_EQ(VxCurrentSlot(), 1);
    capture::Note("-- SELDEV 235 (already current)");
    SELDEV(235);
    capture::Note("-- NITDEV 95");
    NITDEV(95);
    capture::Note("-- CLRDEV 72 3");
    CLRDEV(72, 3);
    // Clearing a device that is not current has to switch to it and back, so 95 is current again
    // afterwards.
    EXPECT_EQ(VxCurrentDevice(), 95);
    capture::Note("-- RLSDEV 35 (not current)");
    RLSDEV(35);
    EXPECT_EQ(VxCurrentDevice(), 95);
    EXPECT_EQ(VxSlotDriver(1), 0);
    capture::Note("-- RLSDEV 95 (current)");
    RLSDEV(95);
    // Releasing the current device leaves none selected, even though 72 is still open in slot 2.
    EXPECT_EQ(VxCurrentDevice(), -1);
    EXPECT_EQ(VxCurrentSlot(), 0);
    capture::Note("-- NITDEV 435 (takes the first free slot)");
    NITDEV(435);
    EXPECT_EQ(VxSlotDriver(1), kCgm);
    EXPECT_TRUE(Report().empty());
    ExpectGolden("devices.txt", capture::Text());
}

TEST_F(VoxaTest, DeviceRecordCounts) {
    Install({kCgm});
    // Hatches use the next four-bit field, at bit 11, by the same rule: 14 and 5 give 16 patterns
    // and 7 hatches. The field values 0 and 15 both give 127.
    struct Case {
        int area, patterns, hatches;
    } const cases[] = {
        {1, 127, 127},                          // both fields 0
        {1 + (1 << 7), 3, 127},
        {1 + (14 << 7) + (5 << 11), 16, 7},
        {1 + (15 << 7) + (15 << 11), 127, 127},
        {(3 << 11), 127, 5},
    };
    for (const auto& c : cases) {
        // The area word is set before NITDEV because the device record is filled when the device
        // is opened, so every case opens and releases it anew.
        capture::For(kCgm).area_caps = c.area;
        NITDEV(35);
        EXPECT_EQ(VxDeviceRecord(1).area_caps, c.area);
        EXPECT_EQ(VxDeviceRecord(1).patterns, c.patterns) << c.area;
        EXPECT_EQ(VxDeviceRecord(1).hatches, c.hatches) << c.area;
        RLSDEV(35);
    }
    // List code 1 always has the area word 1, even from a driver installed there.
    Install({2});
    capture::For(2).area_caps = 6;
    capture::For(2).device_class = 3;
    NITDEV(1);
    EXPECT_EQ(VxDeviceRecord(1).area_caps, 1);
    EXPECT_EQ(VxDeviceRecord(1).device_class, 3);
}

TEST_F(VoxaTest, DummyDeviceDoesNothing) {
    // Code 101 is reduced to 1. No driver is installed, yet open, clear and release all succeed
    // without a report.
    NITDEV(101);
    EXPECT_EQ(VxCurrentDevice(), 1);
    EXPECT_EQ(VxDeviceRecord(1).area_caps, 1);
    CLRDEV(1, 0);
    RLSDEV(1);
    EXPECT_EQ(VxSlotDriver(1), 0);
    EXPECT_TRUE(Report().empty());
}

TEST_F(VoxaTest, FifthDeviceEndsTheProgramAfterReleasingEveryDevice) {
    // Four drivers fill the four slots. Even the dummy device needs a slot, so opening it as the
    // fifth fails.
    Install({kCgm, kScreen, kSvg, kPs});
    NITDEV(35);
    NITDEV(72);
    NITDEV(95);
    NITDEV(90);
    capture::Note("-- NITDEV 1");
    EXPECT_EQ(StopCode([] { NITDEV(1); }), 1);
    EXPECT_EQ(Block(), (std::vector<int>{13, 3, 5, 1, 1, 1, 9408}));
    const std::string log = capture::Text();
    // The log is cut at the note so the golden file holds only the failing call and the close. The
    // search text must match the note exactly, or substr is called with npos and throws.
    ExpectGolden("fifth_device.txt", log.substr(log.find("-- NITDEV 1")) + ReportText());
    EXPECT_EQ(VxCurrentDevice(), -1);
}

TEST_F(VoxaTest, OpeningAnUnloadedDriverReportsItself) {
    Install({kCgm});
    NITDEV(35);
    capture::Note("-- NITDEV 41");
    EXPECT_EQ(StopCode([] { NITDEV(41); }), 1);
    const std::string log = capture::Text();
    ExpectGolden("placeholder_open.txt", log.substr(log.find("-- NITDEV 41")) + ReportText());
    // An external driver not installed answers under its entry name.
    capture::Reset();
    EXPECT_EQ(StopCode([] { NITDEV(4); }), 1);
    // The index counts from the start of the test's report file, which still holds the lines of
    // the first stop; capture::Reset clears only the capture side.
    EXPECT_EQ(Report()[8], " HPGL-Driver not impl. or at least not loaded          0");
}

TEST_F(VoxaTest, PlaceholderOperations) {
    VxControl().driver_status = 0;
    for (int op : {3, 4}) {
        std::int32_t operation = op;
        NOTLDD(operation, "ALTK");
        // Open-time operations are not involved here: release and operation 4 just set status 133,
        // error 13 with severity 3, and report nothing themselves.
        EXPECT_EQ(VxControl().driver_status, 133);
        VxControl().driver_status = 0;
    }
    // A zero command word makes operation 2 the question INQDRV asks, and the placeholder answers
    // -1 in the same word instead of failing.
    VxBuffer()[1] = 0;
    std::int32_t operation = 2;
    NOTLDD(operation, "ALTK");
    EXPECT_EQ(VxBuffer()[1], -1);
    EXPECT_EQ(VxControl().driver_status, 0);
    EXPECT_TRUE(Report().empty());
    VxBuffer()[1] = 65352;   // a real command: the program ends
    EXPECT_EQ(StopCode([&] { NOTLDD(operation, "ALTK"); }), 1);
    EXPECT_EQ(Block()[0], 13);
    EXPECT_EQ(Block()[1], 4);
    EXPECT_EQ(Block()[5], 2);
}

// ---------------------------------------------------------------- options and services

TEST_F(VoxaTest, DeviceOptionsReachTheDriverAndAreConsumed) {
    Install({kCgm});
    const std::int32_t words[] = {11, 12, 13, 14, 15};
    // Word 4 is zero afterwards because NITOPT clears the rest of words 1 to 10.
    NITOPT(words, 3);
    const std::int32_t more[] = {99};
    const float reals[] = {2.5f, 3.5f};
    const std::string_view names[] = {"  a name  ", "second"};
    // A negative count sets the single entry with that number from the first source element, so -5
    // puts 99 into word 5 and leaves the others alone.
    DEVOPT(more, -5, reals, 2, names, 2);
    const std::string long_name = std::string(80, 'x') + "   ";
    const std::string_view third[] = {long_name};
    DEVOPT(more, 0, reals, 0, third, -3);   // sets name 3 only

    std::int32_t got_words[20];
    float got_reals[20];
    std::int32_t lengths[10];
    // The names start as 76 number signs, so leftovers would show if GETDOP did not pad with
    // blanks to the full width.
    std::vector<std::string> got_names(10, std::string(76, '#'));
    GETDOP(got_words, 25, got_reals, 20, lengths, got_names.data(), 12);   // clipped to 20 and 10
    EXPECT_EQ((std::vector<int>(got_words, got_words + 6)), (std::vector<int>{11, 12, 13, 0, 99, 0}));
    EXPECT_EQ(got_reals[0], 2.5f);
    EXPECT_EQ(got_reals[2], 0.0f);
    // Trailing blanks do not count but leading ones do: "  a name  " has length 8. The third name,
    // 80 characters before its blanks, is cut to 72.
    EXPECT_EQ(lengths[0], 8);
    EXPECT_EQ(got_names[0], "  a name" + std::string(68, ' '));
    EXPECT_EQ(lengths[1], 6);
    EXPECT_EQ(lengths[2], 72);   // as long as a plot file's whole name
    EXPECT_EQ(got_names[2], std::string(72, 'x') + "    ");
    EXPECT_EQ(lengths[3], 0);
    // The handle needs more than 32 bits, so a copy through a 32-bit integer would change it.
    SETHIN(0x123456789abLL);
    std::int64_t handle = 0;
    GETHIN(handle);
    EXPECT_EQ(handle, 0x123456789abLL);

    NITDEV(35);
    EXPECT_EQ(capture::Log()[1], "[56] control 64/16 status 0 params 0 8962 0 0 0 11 12 13 0 99 address");
    std::int32_t w = -1;
    // Null arrays go with counts of zero or less, so only the first option word is fetched.
    GETDOP(&w, 1, nullptr, -3, nullptr, nullptr, 0);
    EXPECT_EQ(w, 0);   // the block was consumed
    GETHIN(handle);
    EXPECT_EQ(handle, 0);
}

TEST_F(VoxaTest, OptionCounts) {
    ENTCHK(1, -1);   // initialised: the option block below is not cleared again
    std::vector<std::int32_t> source(20);
    for (int i = 0; i < 20; ++i) source[static_cast<std::size_t>(i)] = 100 + i;
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<int> words;   // option words 1..20 afterwards
    };
    // Builds the expected words from the filler 7 plus 1-based exceptions. A word that still reads
    // 7 was not touched by the call.
    auto words_with = [](std::initializer_list<std::pair<int, int>> set) {
        std::vector<int> w(20, 7);
        for (auto [k, v] : set) w[static_cast<std::size_t>(k - 1)] = v;
        return w;
    };
    // NITOPT always rewrites words 1 to 10 and leaves 11 to 20; DEVOPT changes only the words its
    // count names.
    const Case cases[] = {
        {"NITOPT 0 clears words 1 to 10", [&] { NITOPT(source.data(), 0); },
         words_with({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}})},
        {"NITOPT 2", [&] { NITOPT(source.data(), 2); },
         words_with({{1, 100}, {2, 101}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}})},
        {"DEVOPT 0 sets nothing", [&] { DEVOPT(source.data(), 0, nullptr, 0, nullptr, 0); }, words_with({})},
        {"DEVOPT -20 sets word 20 alone", [&] { DEVOPT(source.data(), -20, nullptr, 0, nullptr, 0); },
         words_with({{20, 100}})},
        {"DEVOPT 20", [&] { DEVOPT(source.data(), 20, nullptr, 0, nullptr, 0); },
         [&] { return std::vector<int>(source.begin(), source.end()); }()},
    };
    for (const Case& c : cases) {
        // Option words are counted from 1, so index 0 is left out.
        for (int k = 1; k <= 20; ++k) voxa_detail::Core().option_words[static_cast<std::size_t>(k)] = 7;
        c.call();
        std::vector<std::int32_t> got(20);
        GETDOP(got.data(), 20, nullptr, 0, nullptr, nullptr, 0);
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), c.words) << c.what;
    }
    EXPECT_TRUE(Report().empty());
}

TEST_F(VoxaTest, PlotFileNames) {
    // Kinds 3 and 8 keep the name for the driver.
    EXPECT_EQ(NITTTY(8, "plot.rec      "), 99);
    std::int32_t length = 0;
    std::string name(40, ' ');
    GETDOP(nullptr, 0, nullptr, 0, &length, &name, 1);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(name.substr(0, 9), "plot.rec ");
    // Other kinds open the part before a blank, moving an existing file aside.
    const std::string path = (dir_ / "out.ps").string();
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before SETPFN moves it aside.
    std::ofstream(path) << "earlier plot";
    // The name ends at the first blank, so this test needs a temporary directory whose path
    // contains none.
    const std::int32_t fd = SETPFN(90, path + " trailing words");
    ASSERT_GE(fd, 0);
    SYCLOS(fd);
    // The new file is empty and the old content is found under the same name with ".bak" added.
    EXPECT_EQ(fs::file_size(path), 0u);
    std::ifstream kept(path + ".bak");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "earlier plot");
    // A name the byte-stream layer refuses gives a negative descriptor and moves nothing.
    const std::string long_name = (dir_ / std::string(80, 'n')).string();
    std::ofstream(long_name) << "kept";
    EXPECT_LT(NITTTY(95, long_name), 0);
    EXPECT_EQ(fs::file_size(long_name), 4u);
    EXPECT_FALSE(fs::exists(long_name + ".bak"));
    EXPECT_LT(NITTTY(95, (dir_ / "missing/dir.svg").string()), 0);
    // The part before the first blank is empty here, so there is no name to open.
    EXPECT_LT(NITTTY(95, " leading.svg"), 0);
}

TEST_F(VoxaTest, PlotFileHeaderTexts) {
    SyFixedFacts facts;
    // The clock is fixed because FILINF and SYDATE are called one after the other and their texts
    // must agree; with a running clock the second could change between them.
    facts.now = 1797000000;
    SySetFixedFacts(&facts);
    struct Case {
        int kind;
        int length;
    } const cases[] = {{1, 13}, {2, 1}, {0, 1}, {6, 1}, {3, 15}, {4, 8}, {5, 24}};
    for (const auto& c : cases) {
        // The filler makes it visible that FILINF blanks everything after the returned length
        // while keeping the string's size.
        std::string text(30, '#');
        std::int32_t length = 0;
        FILINF(c.kind, text, length);
        EXPECT_EQ(length, c.length) << c.kind;
        EXPECT_EQ(text.size(), 30u);
        EXPECT_EQ(text.substr(static_cast<std::size_t>(length)), std::string(30 - length, ' ')) << c.kind;
        if (c.kind == 1) {
            EXPECT_EQ(text.substr(0, 13), "TARVO(VOXA-F)");
        }
        if (c.length == 1) {
            EXPECT_EQ(text[0], '?');
        }
        if (c.kind >= 3) {
            std::int32_t words[24];
            // On entry this is the room in words, on return the number used. 24 is just enough for
            // kind 5, the longest text; each word holds one character.
            std::int32_t n = 24;
            SYDATE(c.kind, words, n);
            EXPECT_EQ(text.substr(0, static_cast<std::size_t>(n)), std::string(words, words + n));
        }
    }
    // The fixed clock is global, so it is removed for later tests. The loop uses EXPECT rather
    // than ASSERT, so this point is reached even after a mismatch.
    SySetFixedFacts(nullptr);
}

// ---------------------------------------------------------------- transport and inquiries

TEST_F(VoxaTest, CommandWordsAndDescribe) {
    Install({kCgm});
    // Three words are supplied but four are asked for below, so the fourth must come back as 0.
    capture::For(kCgm).describe_words = {7, 8, 9};
    capture::For(kCgm).describe_reals = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1.0f, 0.8f};
    NITDEV(35);
    // The three arguments end up in one command word: 8 + 4*16 + 255*256 = 65352.
    MKCMD(8, 4, 255);
    EXPECT_EQ(VxBuffer()[0], 1);
    EXPECT_EQ(VxBuffer()[1], 65352);
    std::int32_t ints[80];
    float reals[40];
    DATDEV(ints, 4, reals, 8);
    EXPECT_EQ((std::vector<int>(ints, ints + 4)), (std::vector<int>{7, 8, 9, 0}));
    EXPECT_EQ(reals[6], 0.5f);   // real 7 at 1.0 gives real 5
    EXPECT_EQ(reals[7], 0.8f);
    capture::For(kCgm).describe_reals = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    DATDEV(ints, 0, reals, 9);   // reals the driver leaves stay 1.0, and real 7 is then real 5
    EXPECT_EQ(reals[6], 0.5f);
    EXPECT_EQ(reals[8], 1.0f);
    capture::For(kCgm).describe_reals = {0, 0, 0, 0, 0.5f, 0, 0.98f};
    // Real 7 is replaced by real 5 only when it is 1.0; 0.98 is kept although real 5 is 0.5.
    DATDEV(ints, 0, reals, 7);
    EXPECT_EQ(reals[6], 0.98f);
    DATDEV(ints, 0, reals, 0);   // still asked
    ExpectGolden("describe.txt", capture::Text());
}

TEST_F(VoxaTest, InquiryDefaults) {
    float window[6] = {};
    DATWIN(window);   // the first routine of a run initialises the library
    EXPECT_EQ((std::vector<float>(window, window + 6)), (std::vector<float>{0, 1, 0, 1, 0, 1}));
    std::int32_t ints[10];
    float reals[10];
    // The filler -9 shows how far a routine writes: DATATR fills five words although ten were
    // asked for, and the sixth keeps -9.
    std::fill(ints, ints + 10, -9);
    DATATR(ints, 10, reals, 10);
    EXPECT_EQ((std::vector<int>(ints, ints + 6)), (std::vector<int>{0, 0, 0, 1, 1, -9}));
    EXPECT_EQ(reals[0], 0.5f);
    EXPECT_EQ(reals[1], 1.0f);
    std::int32_t i = 0;
    float r = -1.0f;
    DATCIR(i, r);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r, 0.0f);
    std::fill(reals, reals + 10, -9.0f);
    DATCHR(ints, 4, reals, 3);
    EXPECT_EQ(ints[0], 1);
    // The marker text is stored as four characters inside one 32-bit word, so it is compared byte
    // by byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&ints[1]), 4), "*   ");
    EXPECT_EQ(ints[2], 2);
    EXPECT_EQ(ints[3], 0);
    EXPECT_EQ((std::vector<float>(reals, reals + 4)), (std::vector<float>{0.0125f, 0.025f, 0.7f, -9}));
    DATCHR(ints, 0, reals, 10);
    EXPECT_EQ(reals[5], 1.0f);   // cosine of the angle
    DATMAR(r);
    EXPECT_EQ(r, 0.0f);
    // A stored position is reported only while a segment is open. Without one DATUSR gives zeros,
    // and once the segment is set the same call gives 1, 2, 3.
    voxa_detail::Core().position = {1, 2, 3};
    float x = -1, y = -1, z = -1;
    DATUSR(x, y, z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{0, 0, 0}));
    VxSegment() = 2;
    DATUSR(x, y, z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{1, 2, 3}));
    // Every inquiry counts as a call: DATWIN, DATATR, DATCIR, DATCHR twice, DATMAR and DATUSR
    // twice make 8.
    EXPECT_EQ(VxError()[kErrCall], 8);
}

TEST_F(VoxaTest, DeviceWindowSelection) {
    Install({kCgm});
    NITDEV(35);
    SELDWI(3);
    EXPECT_EQ(VxDeviceWindow(1), 3);
    // Status 112 is error 11 with severity 2. The call returns with failed set, and the window
    // record keeps 3 instead of taking the refused 5.
    capture::For(kCgm).status_by_code[67] = 112;   // a warning: the window stays
    std::int32_t failed = 0;
    VxBuffer()[0] = 1;
    DWICMD(403, 5, 3, failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(VxDeviceWindow(1), 3);
    EXPECT_EQ(Block(), (std::vector<int>{11, 2, 3, 403, 1, 5, 9408}));
    capture::For(kCgm).status_by_code[67] = 103;   // names control buffer word 2
    VxBuffer()[0] = 1;
    // The report takes its value from the word the driver names, so word 2 must hold something
    // recognisable: argument 2 and value 77 appear in the block.
    VxBuffer()[2] = 77;
    EXPECT_EQ(StopCode([] { SELDWI(6); }), 1);
    EXPECT_EQ(Block(7), (std::vector<int>{10, 3, 4, 403, 2, 77, 9408}));
    const auto& log = capture::Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "[56] execute 2/3/6"), log.end());
}

// A plot-file driver that failed to write keeps a warning pending: clearing and releasing ask
// for it, and the device stays usable after a clear.
TEST_F(VoxaTest, ClearAndReleaseReportAFailedWrite) {
    Install({kCgm, kScreen});
    NITDEV(72);
    NITDEV(35);
    // Status 232 becomes error 23 with severity 2, a warning, so both CLRDEV and RLSDEV return to
    // the caller.
    capture::For(kCgm).status_by_code[67] = 232;
    CLRDEV(35, 0);
    EXPECT_EQ(Block(), (std::vector<int>{23, 2, 3, 4, 1, 35, 9408}));
    // This selection would be fatal if the clear had dropped the device. It is also call 4, which
    // makes the release below call 5.
    SELDEV(35);
    MKCMD(8, 1, 2);
    RLSDEV(35);
    EXPECT_EQ(Block(7), (std::vector<int>{23, 2, 5, 2, 1, 35, 9408}));
    EXPECT_EQ(VxSlotDriver(2), 0);
    EXPECT_EQ(VxCurrentDevice(), -1);
    const std::string log = capture::Text();
    // The question must come directly after the release, since the driver can meet the write
    // failure while it finishes the file.
    EXPECT_NE(log.find("[56] release\n[56] control 67/1 status 0\n"), std::string::npos);
}

// ---------------------------------------------------------------- the fatal close

TEST_F(VoxaTest, AnErrorDuringTheCloseIsReportedAndTheCloseGoesOn) {
    Install({kCgm, kScreen});
    NITDEV(35);
    NITDEV(72);
    VxSegment() = 4;
    capture::For(kCgm).error_on_release = 233;
    capture::Note("-- NITOPT count 11");
    const std::int32_t words[11] = {};
    // The bad count starts the close, and the failing release raises a second fatal error inside
    // it. That one is reported but must not start another close or another stop.
    EXPECT_EQ(StopCode([&] { NITOPT(words, 11); }), 1);   // one stop
    EXPECT_EQ(Block(), (std::vector<int>{11, 3, 3, 14, 2, 11, 9408}));
    EXPECT_EQ(Block(7)[0], 23);
    EXPECT_EQ(Report().size(), 14u);
    const std::string log = capture::Text();
    ExpectGolden("close_error.txt", log.substr(log.find("-- NITOPT")));
    // Slots hold 0 or a driver number, so a zero sum means both devices were released, including
    // the one after the failure.
    EXPECT_EQ(VxSlotDriver(1) + VxSlotDriver(2), 0);

    // Called on its own, the close ends the program once every device is released.
    capture::Reset();
    // The drivers are still installed after the close and after capture::Reset, so both devices
    // open again without Install.
    NITDEV(35);
    NITDEV(72);
    capture::For(kCgm).error_on_release = 134;
    EXPECT_EQ(StopCode([] { CLSALL(); }), 1);
    // Device 35 in slot 1 fails first, yet the release of driver 57 in slot 2 is still logged, so
    // the stop comes only after the last slot.
    EXPECT_EQ(capture::Log().back(), "[57] release");
}

TEST_F(VoxaTest, CloseWithNothingOpenOnlyResetsTheLibrary) {
    ENTCHK(1, -1);
    EXPECT_EQ(voxa_detail::Core().initialised, 1);
    // With no device to release the close returns normally, which is why it is called without
    // StopCode.
    CLSALL();
    EXPECT_EQ(voxa_detail::Core().initialised, 0);
    EXPECT_TRUE(capture::Log().empty());
    EXPECT_TRUE(Report().empty());
}

// ---------------------------------------------------------------- store back ends

TEST_F(VoxaTest, StoreBackEnds) {
    std::int32_t argument = 0;
    G1LIB(6, argument);
    G1LIB(9, argument);   // treated as 1: nothing
    EXPECT_EQ(Report(), (std::vector<std::string>{"  G1LIB: Illegal code          0"}));
    G1MEM(6, argument);
    // The two back ends treat an unknown operation differently: G1LIB prints a line, G1MEM sets
    // the argument to -1.
    EXPECT_EQ(argument, -1);
    // Clearing the picture-store device reaches the memory back end, which finds no buffer.
    Install({1});
    NITDEV(0);
    CLRDEV(0, 1);
    EXPECT_EQ(voxa_detail::Core().chain_head, 0);
    EXPECT_EQ(voxa_detail::Core().library_count, 0);
    // The single line is still the one from G1LIB, so clearing the empty store reported nothing.
    EXPECT_EQ(Report().size(), 1u);
}

}  // namespace
}  // namespace quillane
