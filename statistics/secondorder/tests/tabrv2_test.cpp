// The print table of a second-order response variable's curve: both layouts against golden
// files, the abscissa settings, degrees for rotations, the general-response columns, the
// phases, a definition left behind, zero points and a stopped print.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/dalib/dalib.h"
#include "platform/recio/recio.h"
#include "print_table/tests/print_destinations.h"
#include "statistics/secondorder/tests/so_fixture.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/cmdline.h"

namespace quillane::sotest {
namespace {

namespace fs = std::filesystem;

using pt_testing::screen;
using pt_testing::viewer_answer;

class Tabrv2Test : public SecondOrderTest {
protected:
    void SetUp() override {
        // The I/O units start clean before the model file is opened on its unit, as in the
        // program: a reset after the open would close the model's unit under the engine.
        recio::reset();
        SecondOrderTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        pt_testing::StartPrinting(false);   // the model file's unit stays open
        pt_testing::AnswerPages();
        ASSERT_EQ(pt_testing::StartPrintDestinations(
                      {.titles = {"Second-order response"}, .csv = false, .folder = fs::current_path().string()}),
                  0);
        int st = 0;
        DADFIC("PRINT ORIENT", 0, " ", st);   // a setting of the shell's start-up
        DACHIC("ABSCISSA AXIS", 1);
        DACHIC("ORDINATE UNITS", 1);
        Variable("MOTDIF5", "QTF-DIF-GENERAL", "Difference-frequency surge of the bow point, first 35 characters only");
        Variable("ROLL", "QTF-DIF-GENERAL", "Roll");
        Variable("WAVEG", "GENERAL-RESPONSE", "A general response");
    }
    void TearDown() override {
        pt_testing::EndPrinting(false);
        SecondOrderTest::TearDown();   // closes the model file while its unit is still open
        recio::reset();
    }
    static void Variable(const char* name, const char* type, const char* text) {
        std::string t = Pad(type, 16), lines[3] = {Pad(text, 72), Pad("", 72), Pad("", 72)};
        std::int32_t cpx = 1, st = 0;
        float depth = 0.0f;
        RS2TCC("PUT", name, t, lines, cpx, depth, st);
        ASSERT_EQ(st, 0);
    }
    static void Select(const char* destination) {
        int st = 0;
        std::int32_t pos = 0;
        PTSDST(destination, pos, st);
        ASSERT_EQ(st, 0);
    }
    // The three phases for one curve; the status after them.
    static std::int32_t Curve(const char* name, const std::vector<float>& w, const std::vector<float>& amp,
                              const char* label = "BODY1") {
        std::int32_t status = -9;
        for (std::int32_t phase = 1; phase <= 3; ++phase)
            TABRV2(Pad(name, 8), 180.0f, 150.0f, w.data(), amp.data(), static_cast<std::int32_t>(w.size()), phase, 1,
                   0.5f, Pad(label, 8), status);
        return status;
    }
    // The print file from its first page on (the banner before it describes the machine).
    static std::string FileText() {
        recio::close(21);
        std::ifstream in(fs::current_path() / "print.LIS");
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::size_t page = all.find(" DATE:");
        return page == std::string::npos ? all : all.substr(page);
    }
    // A screen line that holds the fragments in this order.
    static bool ShowsRow(const std::string& first, const std::string& second) {
        for (const auto& l : screen) {
            const std::size_t at = l.find(first);
            if (at != std::string::npos && l.find(second, at + first.size()) != std::string::npos) return true;
        }
        return false;
    }
    static bool Shows(const std::string& fragment) {
        for (const auto& l : screen)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The screen lines that hold the fragment.
    static int Count(const std::string& fragment) {
        int n = 0;
        for (const auto& l : screen) n += l.find(fragment) != std::string::npos;
        return n;
    }
};

const std::vector<float> kW = {0.4f, 0.6f, 0.8f, 1.0f};
const std::vector<float> kAmp = {1.5f, -2.25f, 0.125f, 1e-4f};

void CompareGolden(const std::string& text, const char* file) {
    const std::string golden = std::string(QUILLANE_SOURCE_DIR) + "/statistics/secondorder/tests/data/" + file;
    if (std::getenv("SECONDORDER_WRITE_GOLDEN")) std::ofstream(golden) << text;
    std::ifstream in(golden);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(text, want.str()) << file;
}

TEST_F(Tabrv2Test, NarrowAndWideLayoutsMatchTheirGoldenFiles) {
    Select("FILE");
    EXPECT_EQ(Curve("MOTDIF5", kW, kAmp), -9);
    CompareGolden(FileText(), "tabrv2_narrow.lis");
    fs::remove(fs::current_path() / "print.LIS");
    DACHIC("PRINT ORIENT", 1);
    DACHIC("ABSCISSA AXIS", 2);
    int st = 0;
    PTODST("FILE", fs::current_path().string() + "/", "print", st);
    Select("FILE");
    EXPECT_EQ(Curve("MOTDIF5", kW, kAmp), -9);
    CompareGolden(FileText(), "tabrv2_wide.lis");
}

TEST_F(Tabrv2Test, AbscissaSettings) {
    const struct {
        std::int32_t axis;
        const char* heading;
        const char* value;   // column 6 of w = 6.2831855
    } cases[] = {
        {1, "Frequency", "6.283"}, {4, "Frequency", "6.283"}, {5, "Frequency", "1.000"},
        {2, "Period", "1.000"},    {3, "WaveLen", "1.561"},   {7, "WaveLen", "1.561"},
    };
    for (const auto& c : cases) {
        screen.clear();
        DACHIC("ABSCISSA AXIS", c.axis);
        Curve("MOTDIF5", {6.2831855f}, {1.0f});
        EXPECT_TRUE(Shows(c.heading)) << c.axis;
        EXPECT_TRUE(ShowsRow(std::string(" ") + c.value, "1.000E+00")) << c.axis;
    }
}

TEST_F(Tabrv2Test, RotationsInDegreesByName) {
    DACHIC("ORDINATE UNITS", 2);
    Curve("ROLL", {0.5f}, {-1.0f});
    EXPECT_TRUE(Shows("5.730E+01"));
    screen.clear();
    Curve("MOTDIF5", {0.5f}, {-1.0f});
    EXPECT_TRUE(Shows("1.000E+00"));
    EXPECT_FALSE(Shows("5.730E+01"));
    // Units 1: a rotation keeps its units too.
    screen.clear();
    DACHIC("ORDINATE UNITS", 1);
    Curve("ROLL", {0.5f}, {-1.0f});
    EXPECT_TRUE(Shows("1.000E+00"));
}

TEST_F(Tabrv2Test, GeneralResponseLeavesTheOtherAbscissaeEmpty) {
    DACHIC("PRINT ORIENT", 1);
    Select("FILE");
    Curve("WAVEG", {0.5f, 0.7f}, {1.0f, 2.0f});
    std::istringstream text(FileText());
    std::vector<std::string> rows;
    for (std::string l; std::getline(text, l);)
        if (l.find("E+00") != std::string::npos) rows.push_back(l);
    ASSERT_EQ(rows.size(), 2U);
    // Nothing between the amplitude and the description; nothing after the second amplitude.
    const auto after = [](const std::string& row, const char* from) {
        return row.substr(row.find(from) + std::string(from).size());
    };
    EXPECT_EQ(after(rows[0], "1.000E+00").find_first_not_of(' '), after(rows[0], "1.000E+00").find("A general response"));
    EXPECT_EQ(after(rows[1], "2.000E+00").find_first_not_of(' '), std::string::npos) << rows[1];
}

TEST_F(Tabrv2Test, PhasesAndStatuses) {
    std::int32_t status = -9;
    TABRV2("MOTDIF5", 0, 0, nullptr, nullptr, 0, 4, 0, 0, "BODY1", status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(screen.empty());
    // A definition left from an interrupted print is replaced at the next start.
    status = -9;
    TABRV2(Pad("MOTDIF5", 8), 0, 0, nullptr, nullptr, 0, 1, 0, 0, Pad("BODY1", 8), status);
    TABRV2(Pad("MOTDIF5", 8), 180.0f, 150.0f, kW.data(), kAmp.data(), 4, 2, 1, 0.5f, Pad("BODY1", 8), status);
    screen.clear();
    EXPECT_EQ(Curve("MOTDIF5", kW, kAmp, "BODY2"), -9);
    EXPECT_TRUE(Shows("Data for: BODY2"));
    EXPECT_EQ(Count("MOTDIF5  180.000"), 1);
    // No points: no row, and none of the first five cells.
    screen.clear();
    EXPECT_EQ(Curve("MOTDIF5", {}, {}), -9);
    EXPECT_TRUE(Shows("Data for: BODY1"));
    EXPECT_EQ(Count("MOTDIF5"), 0);
    // An unknown variable: its message, no row, the status as it was.
    screen.clear();
    EXPECT_EQ(Curve("NOSUCH", kW, kAmp), -9);
    EXPECT_EQ(Count("E+00"), 0);
    EXPECT_FALSE(Told().empty());
}

TEST_F(Tabrv2Test, StoppedPrint) {
    int st = 0;
    std::int32_t pos = 0;
    PTSDST("SCREEN", pos, st);
    PTDSIZ(pos, 30, 0, st);
    viewer_answer = 2;
    const std::vector<float> w = Ramp(0.1f, 3.0f, 100), amp(100, 1.0f);
    EXPECT_EQ(Curve("MOTDIF5", w, amp), -1);
    EXPECT_LT(Count("E+00"), 100);
}

TEST_F(Tabrv2Test, TheModelFileGrowsAfterTheSetUp) {
    // Variables stored after the set-up until the model file takes new records: each one is
    // stored and its curve printed with its own text.
    const auto size = [&] { return fs::file_size(Path()); };
    const auto before = size();
    int stored = 0;
    while (size() == before && stored < 500) {
        const std::string name = "EXTRA" + std::to_string(stored++);
        Variable(name.c_str(), "QTF-DIF-GENERAL", ("Stored as number " + std::to_string(stored)).c_str());
        if (HasFatalFailure()) return;
    }
    ASSERT_GT(size(), before) << stored;
    DACHIC("PRINT ORIENT", 1);   // the wide layout, with the texts
    Variable("LAST", "QTF-DIF-GENERAL", "Stored after the file grew");
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"EXTRA0", "Stored as number 1"}, {"LAST", "Stored after the file grew"}, {"MOTDIF5", "Difference-frequency surge"}};
    for (const auto& c : cases) {
        screen.clear();
        EXPECT_EQ(Curve(c.name, kW, kAmp), -9) << c.name;
        EXPECT_TRUE(ShowsRow(c.name, "1.500E+00")) << c.name;
        EXPECT_TRUE(Shows(c.text)) << c.name;
    }
    EXPECT_TRUE(Told().empty());
}

}  // namespace
}  // namespace quillane::sotest
