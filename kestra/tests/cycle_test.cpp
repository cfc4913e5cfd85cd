// Tests of the drawing cycle: whole cycles on a captured hardcopy device against golden logs,
// the cycle's statuses when it is misused, the screen's options, the centring box, lines of
// text and single segments, and the logo box and outline.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "graphics/core/tests/golden.h"
#include "kestra/tests/kfixture.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;
using kestra_detail::Trimmed;

constexpr std::int32_t kPrinter = 6;   // a hardcopy code without a plot file of its own
constexpr std::time_t kFixedNow = 1796481429;   // 05-DEC-2026 14:37:09 UTC

// The texts the core sent for drawing (two characters a word) in the log lines.
std::vector<std::string> Texts(const std::vector<std::string>& log) {
    std::vector<std::string> texts;
    for (const std::string& line : log) {
        const std::size_t at = line.find("execute 7/1/");
        if (at == std::string::npos) continue;
        std::istringstream in(line.substr(at + 12));
        std::size_t n = 0;
        std::string colon;
        in >> n >> colon;
        std::string text;
        for (std::int32_t word = 0; text.size() < n && in >> word;) {
            text += static_cast<char>(word >> 8);
            text += static_cast<char>(word & 255);
        }
        texts.push_back(text.substr(0, n));
    }
    return texts;
}

std::size_t Count(const std::vector<std::string>& log, std::string_view what) {
    std::size_t n = 0;
    for (const std::string& line : log) n += line.find(what) != std::string::npos;
    return n;
}

class CycleTest : public KestraTest {
protected:
    void SetUp() override {
        KestraTest::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        SyFixedFacts facts;
        facts.now = kFixedNow;
        SySetFixedFacts(&facts);
        VxInstallDriver(VxDriverNumber(kPrinter), capture::CAPDRV);
        // A landscape page: extents 1.4142 x 1, 0.2 m a unit, pixels of 0.0005 units.
        capture::For(VxDriverNumber(kPrinter)).describe_reals = {1.4142f, 1.0f, 1.0f, 0.2f, 0.0005f};
    }
    void TearDown() override {
        SySetFixedFacts(nullptr);
        CmdLineReset();
        KestraTest::TearDown();
    }
    // The library started as the application starts it, on the captured printer.
    static void Start(std::string_view options, std::string_view company = "") {
        std::int32_t status = -9;
        DWINIT("QUILLANE", "6.1-07", options, 18, status);
        ASSERT_EQ(status, 0);
        Kes().company_name = Fixed(company, kestra_detail::kTitleLength);
        DWSDEV(kPrinter, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(Create("GRAPH", "PLOT"), 0);
        issued.clear();
        capture::Reset();
    }
    static std::int32_t Begin() {
        std::int32_t status = 9;
        DWBDRW(status);
        return status;
    }
    static std::int32_t Open(std::string_view type = "GRAPH", std::string_view name = "PLOT") {
        std::int32_t status = 9;
        DWBDIS(type, name, status);
        return status;
    }
    static std::int32_t Close() {
        std::int32_t status = 9;
        DWEDIS(status);
        return status;
    }
    static std::int32_t End() {
        std::int32_t status = 9;
        DWEDRW(status);
        return status;
    }
    // One graph: a diagonal line in the display "PLOT".
    static void Cycle() {
        ASSERT_EQ(Begin(), 0);
        ASSERT_EQ(Open(), 0);
        const float x[2] = {0.1f, 0.9f}, y[2] = {0.2f, 0.8f}, z[2] = {0, 0};
        std::int32_t status = 9;
        DWDLIN(0, x, y, z, -1, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(Close(), 0);
        ASSERT_EQ(End(), 0);
    }
};

// ---------------------------------------------------------------- whole cycles

struct GoldenCase {
    const char* name;
    const char* options;
    const char* company;
    const char* golden;
    std::vector<std::string> texts;   // title, date, company as the core received them
    float y_factor;
};

// Characters so large that the title block fills the height leave no room for a graph: the
// drawing is refused with the reason, and the session's next drawing with sensible characters
// goes through.
TEST_F(CycleTest, CharactersTooLargeForTheTitleBlockRefuseTheDrawing) {
    Start("TARVO PROG VERS DATE");
    Kes().character_size_mode = 2;
    Kes().character_size_factor = 40.0f;
    Said();
    EXPECT_EQ(Begin(), 1);
    EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}) +
                          Msg(2, {"The characters are too large for the drawing: the title block alone takes",
                                  "100% of its height. A smaller font size lets it draw."}));
    Kes().character_size_factor = 1.0f;
    Cycle();
}

TEST_F(CycleTest, WholeCyclesMatchTheirGoldenLogs) {
    const GoldenCase cases[] = {
        {"blank title block", "", "", "cycle_blank.log", {}, 1.0f},
        {"title and company", "TARVO PROG VERS DATE", "OCEAN LAB", "cycle_title.log",
         {"TARVO QUILLANE 6.1-07", "05 DEC 2026", "OCEAN LAB"}, 0.97f},
        {"logo", "ZEV TARVO PROG VERS DATE", "", "cycle_logo.log",
         {"TARVO QUILLANE 6.1-07", "05 DEC 2026"}, 0.97f},
        {"time alone", "TIME", "", "cycle_time.log", {"05 DEC 2026 14:37"}, 0.97f},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(c.options, c.company);
        Cycle();
        EXPECT_NEAR(Kes().display_scale[1], c.y_factor, 1e-6f);
        EXPECT_EQ(Kes().drawing_level, -1);
        EXPECT_EQ(Texts(capture::Log()), c.texts);
        // Every picture segment begun is ended.
        EXPECT_EQ(Count(capture::Log(), "execute 10/1/0"), Count(capture::Log(), "execute 10/0/0"));
        coretest::ExpectGoldenIn("kestra/tests/data", c.golden, capture::Text());
        EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}));
    }
}

// The texts drawn with the x of the point each starts at.
std::vector<std::pair<float, std::string>> Placed(const std::vector<std::string>& log) {
    std::vector<std::pair<float, std::string>> placed;
    const std::vector<std::string> texts = Texts(log);
    float x = 0;
    std::size_t next = 0;
    for (const std::string& line : log) {
        if (const std::size_t at = line.find("execute 5/1/0 : "); at != std::string::npos)
            x = std::stof(line.substr(at + 16));
        else if (line.find("execute 7/1/") != std::string::npos && next < texts.size())
            placed.emplace_back(x, texts[next++]);
    }
    return placed;
}

// However long the company name, it stays between the title and the date with a blank on each
// side; one that does not fit is cut to the room, and the user is told how much shows.
TEST_F(CycleTest, TheCompanyNameStaysBetweenTheTitleAndTheDate) {
    const std::string longest(kestra_detail::kTitleLength, 'C');
    const struct {
        const char* options;
        std::string company;
        std::size_t shown;
    } cases[] = {
        {"TARVO PROG VERS DATE", "OCEAN LAB", 9},
        // title 0.01 .. 0.22 and date from 0.88: room for 64, but a name of 60 centred would
        // start at 0.2
        {"TARVO PROG VERS DATE", longest, 60},
        {"ZEV TARVO PROG VERS DATE", longest, 60},
        // the date with the time starts at 0.82
        {"TARVO PROG VERS TIME", longest, 58},
        {"ZEV TARVO PROG VERS TIME", longest, 55},
    };
    const float cw = 0.01f;   // the character width of the reserved display
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " / " + std::to_string(c.company.size()));
        TearDown();
        SetUp();
        Start(c.options, c.company);
        Said();
        Cycle();
        const auto placed = Placed(capture::Log());
        ASSERT_EQ(placed.size(), 3u);
        const auto& [title_x, title] = placed[0];
        const auto& [date_x, date] = placed[1];
        const auto& [company_x, company] = placed[2];
        EXPECT_EQ(company, c.company.substr(0, c.shown));
        EXPECT_GE(company_x, title_x + (Trimmed(title).size() + 1) * cw - 1e-4f) << title;
        EXPECT_LE(company_x + company.size() * cw, date_x - cw + 1e-4f) << date;
        const std::string connected = Msg(0, {"Online printer connected"});
        if (c.shown == c.company.size()) {
            EXPECT_EQ(Said(), connected);
        } else {
            EXPECT_EQ(Said(), connected + Msg(1, {"The company name has " + std::to_string(c.company.size()) +
                                      " characters: the title block shows the first " + std::to_string(c.shown),
                                      "of them, between the title and the date."}));
        }
    }
}

// Characters too wide for the title and the date side by side are made smaller for the title
// block: the two keep three blanks between them, and the date ends a character from the right.
TEST_F(CycleTest, TheTitleAndTheDateNeverRunTogether) {
    for (const char* options : {"TARVO PROG VERS DATE", "ZEV TARVO PROG VERS TIME"}) {
        SCOPED_TRACE(options);
        TearDown();
        SetUp();
        Start(options);
        Kes().character_size_factor = 3.0f;
        Cycle();
        const auto placed = Placed(capture::Log());
        ASSERT_EQ(placed.size(), 2u);
        const auto& [title_x, title] = placed[0];
        const auto& [date_x, date] = placed[1];
        const auto date_length = static_cast<float>(Trimmed(date).size());
        const float cw = (1 - date_x) / (date_length + 1);   // the width the block was drawn in
        EXPECT_GE(date_x, title_x + static_cast<float>(Trimmed(title).size() + 3) * cw - 1e-3f) << title << " / " << date;
        EXPECT_GE(title_x, 0.0f);
        EXPECT_NEAR(Kes().character_width, 0.03f, 1e-4f) << "the graph keeps its size";
    }
}

TEST_F(CycleTest, TheTitleStartsOneCharacterRightOfTheLogo) {
    Start("ZEV TARVO");
    Cycle();
    // Character width 0.01 and height 0.02 in the reserved display: the logo box spans
    // 0.01 .. 0.01 + 0.026 * 376 / 588 from y 0.998 down by 0.026; the title starts one
    // character width right of it, on y = 1 - 1.1 * 0.02.
    const float box_right = 0.01f + 0.026f * 376 / 588;
    char expected[64];
    std::snprintf(expected, sizeof expected, "execute 5/1/0 : %.4f 0.9780", box_right + 0.01f);
    EXPECT_EQ(Count(capture::Log(), expected), 1u) << expected;
    EXPECT_EQ(Texts(capture::Log()), std::vector<std::string>{"TARVO"});
}

TEST_F(CycleTest, ALaterCycleClearsThePageWithoutOpeningTheDeviceAgain) {
    Start("");
    Cycle();
    EXPECT_EQ(Count(capture::Log(), "prepare"), 1u);
    capture::Reset();
    Cycle();
    EXPECT_EQ(Count(capture::Log(), "prepare"), 0u);
    EXPECT_EQ(Count(capture::Log(), "control 64/"), 0u);
    // The page end before the clearing carries mode 0, never the last page's 255.
    EXPECT_EQ(Count(capture::Log(), "execute 8/4/0"), 1u);
    EXPECT_EQ(Count(capture::Log(), "execute 8/4/255"), 0u);
}

// ---------------------------------------------------------------- misuse of the cycle

struct MisuseCase {
    const char* name;
    const char* calls;   // B DWBDRW, O DWBDIS "PLOT", C DWEDIS, E DWEDRW
    std::vector<std::int32_t> statuses;
    const char* refusal;   // the message of the last call, when it is refused
};

TEST_F(CycleTest, MisuseOfTheCycleOrderIsRefusedWithoutDrawing) {
    const MisuseCase cases[] = {
        {"end before begin", "E", {-1}, "DWBDRW has not been called"},
        {"close before begin", "C", {1}, "A display is not being drawn"},
        {"open before begin", "O", {3}, "DWBDRW has not been called"},
        {"begin twice", "BB", {0, -2}, "DWBDRW has already been called"},
        {"open twice", "BOO", {0, 0, 3}, "A display is currently being drawn"},
        {"end with a display open", "BOE", {0, 0, -2}, "A display is currently being drawn"},
        {"close twice", "BOCC", {0, 0, 0, 1}, "A display is not being drawn"},
        {"end twice", "BEE", {0, 0, -1}, "DWBDRW has not been called"},
        {"two cycles", "BOCEBOCE", {0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    };
    const char* const routines = "BOCE";
    const char* const names[] = {"DWBDRW", "DWBDIS", "DWEDIS", "DWEDRW"};
    for (const MisuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start("TARVO PROG VERS DATE");
        const std::string calls = c.calls;
        for (std::size_t k = 0; k < calls.size(); ++k) {
            const std::int32_t level = Kes().drawing_level;
            const std::size_t logged = capture::Log().size();
            Said();
            std::int32_t status = 9;
            switch (calls[k]) {
            case 'B': status = Begin(); break;
            case 'O': status = Open(); break;
            case 'C': status = Close(); break;
            default: status = End(); break;
            }
            EXPECT_EQ(status, c.statuses[k]) << "call " << k + 1;
            if (k + 1 == calls.size() && c.refusal != nullptr) {
                const char* routine = names[std::string_view(routines).find(calls[k])];
                EXPECT_EQ(Said(), Msg(2, {std::string("Programming error using Kestra routine: ") + routine,
                                          c.refusal}));
                EXPECT_EQ(capture::Log().size(), logged) << "a refused call drew";
                EXPECT_EQ(Kes().drawing_level, level);
            }
        }
    }
}

TEST_F(CycleTest, APlotFileThatCannotBeOpenedLeavesTheCycleUnbegun) {
    Start("");
    std::int32_t status = 9;
    DWSDEV(35, status);   // a binary picture file through a byte stream
    ASSERT_EQ(status, 0);
    Kes().plot_prefix = Fixed("/nonexistent-folder-67/", 72);
    Said();
    capture::Reset();
    EXPECT_EQ(Begin(), -2);
    EXPECT_EQ(Kes().drawing_level, -1);
    EXPECT_TRUE(capture::Log().empty());
    EXPECT_NE(Said().find("Kestra error: Cannot open plot file (C/IO):"), std::string::npos);
    // The graph's later calls stop on their guards.
    EXPECT_EQ(Open(), 3);
    EXPECT_EQ(End(), -1);
    EXPECT_TRUE(capture::Log().empty());
}

TEST_F(CycleTest, ADeviceWithoutItsDriverIsNeverOpened) {
    Start("");
    Kes().device_code = 72;   // no screen driver in this program
    EXPECT_EQ(Begin(), -2);
    EXPECT_EQ(Said(), Msg(2, {"Kestra error: No driver for device: 72"}));
    EXPECT_EQ(Kes().drawing_level, -1);
    EXPECT_EQ(VxCurrentDevice(), -1);
}

// ---------------------------------------------------------------- the screen

struct ScreenOpen {
    std::array<std::int32_t, 20> words{};
    std::array<std::string, 2> names{std::string(40, ' '), std::string(40, ' ')};
    bool seen = false;
};
ScreenOpen screen_open;

// The capture driver, noting the device options when the core opens the device.
void ScreenDriver(std::int32_t& operation) {
    if (operation == 4 && (VxControl().control_word & 255) == 64 && !screen_open.seen) {
        std::array<std::int32_t, 2> lengths{};
        GETDOP(screen_open.words.data(), 20, nullptr, 0, lengths.data(), screen_open.names.data(), 2);
        screen_open.seen = true;
    }
    capture::CAPDRV(operation);
}

TEST_F(CycleTest, TheScreenReceivesItsTitleParentWindowAndOptionWords) {
    struct Case {
        const char* options;
        std::int32_t status;   // the instance look-up's (none is ever stored), or DWSDIS's
    } cases[] = {{"", 1}, {"TARVO PROG VERS DATE", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TearDown();
        SetUp();
        screen_open = ScreenOpen{};
        VxInstallDriver(VxDriverNumber(72), ScreenDriver);
        SetArgInt("HWND", 4711);
        Start(c.options);
        std::int32_t status = 9;
        DWSDEV(72, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(Begin(), c.status);
        ASSERT_TRUE(screen_open.seen);
        EXPECT_EQ(Fixed(screen_open.names[0], 20), Fixed("QUILLANE 6.1-07", 20));
        EXPECT_EQ(Fixed(screen_open.names[1], 20), Fixed("QUILLANE", 20));
        const std::array<std::int32_t, 20> words{0, 0, 50, 120, 30, 100, 0, 1, 0, 15,
                                                 0, 0, 0, 4711, 0, 1, 0, 0, 0, 0};
        EXPECT_EQ(screen_open.words, words);
        EXPECT_EQ(Kes().drawing_level, 0);
    }
}

TEST_F(CycleTest, CharacterModesReachTheCoreAsHardwareOrSoftware) {
    // The settings say 1 hardware and 2 software; the core takes 0 and 1 and stops on anything
    // else, so any other stored mode must arrive as hardware.
    for (const std::int32_t mode : {1, 2, 0, 7}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        Start("");
        Kes().character_mode = mode;
        EXPECT_NO_THROW(Cycle());
        EXPECT_EQ(Said(), Msg(0, {"Online printer connected"}));
    }
}

// ---------------------------------------------------------------- drawing in a display

TEST_F(CycleTest, LinesOfTextGoOneBelowTheOther) {
    Start("");
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(), 0);
    capture::Reset();
    const std::string lines[] = {Fixed("FIRST", 80), Fixed("", 80), Fixed("THIRDXX", 80)};
    std::int32_t status = 9;
    DWWMTX(0, 0.5f, 0.5f, 0, lines, 3, status, 5);
    EXPECT_EQ(status, 0);
    // The escape's new lines reach the core, not the device: the blank line moves the third
    // down by a second line (character height 0.02).
    EXPECT_EQ(Texts(capture::Log()), (std::vector<std::string>{"FIRST", "THIRD"}));
    std::vector<std::string> moves;
    for (const std::string& line : capture::Log())
        if (line.find("execute 5/1/0") != std::string::npos) moves.push_back(line);
    EXPECT_EQ(moves, (std::vector<std::string>{"[7] execute 5/1/0 : 0.5000 0.5000 0.0000",
                                               "[7] execute 5/1/0 : 0.5000 0.4600 0.0000"}));
    capture::Reset();
    DWWMTX(0, 0.5f, 0.5f, 0, lines, 0, status, 80);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(capture::Log().empty());
}

TEST_F(CycleTest, ASegmentIsDrawnOnlyWhenItCanBeSeen) {
    Start("");
    const float x[2] = {0.1f, 0.9f}, z[2] = {0, 0};
    const float above[2] = {1.2f, 1.5f}, across[2] = {0.2f, 1.5f};
    std::int32_t status = 9;
    DWDLIN(0, x, across, z, 1, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine DWDLIN",
                              "A display is not being drawn"}));
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(), 0);
    std::string red = Fixed("RED", kestra_detail::kColourNameLength);
    DWOCOL("PUT", "LINE", 0, red);
    capture::Reset();
    DWDLIN(0, x, above, z, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(capture::Log().empty());
    DWDLIN(0, x, across, z, -1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(capture::Log(), (std::vector<std::string>{"[7] execute 11/0/1 : 1",
                                                         "[7] execute 5/1/0 : 0.1000 0.2000 0.0000",
                                                         "[7] execute 5/3/0 : 0.5923 1.0000 0.0000"}));
    // Both segments count in the centring box; only the visible end lies inside the window.
    EXPECT_EQ(Kes().centring.all_count, 4);
    EXPECT_EQ(Kes().centring.inside_count, 1);
}

TEST_F(CycleTest, ClosingADisplayDrawsTheAxisCrossOf2DAnd3DDisplays) {
    Start("");
    ASSERT_EQ(Create("2D", "FLAT"), 0);
    ASSERT_EQ(Create("3D", "SOLID"), 0);
    struct Case {
        const char* type;
        const char* name;
        std::vector<std::string> labels;
    } cases[] = {{"GRAPH", "PLOT", {}}, {"2D", "FLAT", {"X", "Y"}}, {"3D", "SOLID", {"X", "Y", "Z"}}};
    ASSERT_EQ(Begin(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(Open(c.type, c.name), 0);
        capture::Reset();
        ASSERT_EQ(Close(), 0);
        EXPECT_EQ(Texts(capture::Log()), c.labels);
    }
}

TEST_F(CycleTest, ClosingADisplayKeepsTheCentreAndFrameOfItsDrawing) {
    Start("");
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(), 0);
    const float x[2] = {0.2f, 0.6f}, y[2] = {0.2f, 0.4f}, z[2] = {0.5f, 0.5f};
    const float x2[2] = {0.6f, 0.9f}, y2[2] = {0.4f, 2.0f};
    std::int32_t status = 0;
    DWDLIN(0, x, y, z, 1, status);
    DWDLIN(0, x2, y2, z, 1, status);
    ASSERT_EQ(Close(), 0);
    const auto& d = Kes().displays[1][2];
    // The centre of the points inside the window (0.2 .. 0.6 by 0.2 .. 0.4).
    EXPECT_NEAR(d.centre[0], 0.4f, 1e-6f);
    EXPECT_NEAR(d.centre[1], 0.3f, 1e-6f);
    EXPECT_NEAR(d.centre[2], 0.5f, 1e-6f);
    // The frame: a cube with the diagonal of the box of all points as its side, about its centre.
    const float side = std::sqrt(0.7f * 0.7f + 1.8f * 1.8f);
    EXPECT_NEAR(d.frame_window[1] - d.frame_window[0], side, 1e-5f);
    EXPECT_NEAR((d.frame_window[2] + d.frame_window[3]) / 2, 1.1f, 1e-5f);
    EXPECT_NEAR(d.frame_window[5] - d.frame_window[4], side, 1e-5f);
}

// ---------------------------------------------------------------- the centring box

TEST_F(CycleTest, CentringBox) {
    Init();
    ASSERT_EQ(Create("GRAPH", "PLOT"), 0);
    ASSERT_EQ(Select("GRAPH", "PLOT"), 0);   // no rotation
    const auto& w = Kes().current_window;
    const std::array<float, 3> middle{(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, (w[4] + w[5]) / 2};
    float x[3] = {}, y[3] = {}, z[3] = {};
    std::int32_t n = 0;
    auto put = [&](std::string_view option, std::initializer_list<std::array<float, 3>> points) {
        n = 0;
        for (const auto& p : points) x[n] = p[0], y[n] = p[1], z[n] = p[2], ++n;
        DWWCTR(option, n, x, y, z);
    };
    // An empty box: the centre is the middle of the window, the frame the window.
    put("RESET", {});
    put("CENTER", {});
    EXPECT_EQ(n, 1);
    EXPECT_EQ((std::array<float, 3>{x[0], y[0], z[0]}), middle);
    // Two points are too few for a frame.
    put("ADD", {{0.1f, 0.1f, 0.1f}, {0.3f, 0.5f, 0.1f}});
    put("FRAME", {});
    EXPECT_EQ(n, 2);
    EXPECT_EQ((std::array<float, 6>{x[0], x[1], y[0], y[1], z[0], z[1]}), w);
    put("CENTER", {});
    EXPECT_NEAR(x[0], 0.2f, 1e-6f);
    EXPECT_NEAR(y[0], 0.3f, 1e-6f);
    // Disabled, points are not added; enabled again, they are.
    put("DISABLE", {});
    put("ADD", {{5, 5, 5}});
    EXPECT_EQ(Kes().centring.all_count, 2);
    put("ENABLE", {});
    put("ADD", {{0.3f, 0.1f, 0.5f}});
    put("FRAME", {});
    // The box 0.1 .. 0.3 x 0.1 .. 0.5 x 0.1 .. 0.5 has the diagonal 0.6.
    EXPECT_NEAR(x[1] - x[0], 0.6f, 1e-6f);
    EXPECT_NEAR(y[0], 0.0f, 1e-6f);
    EXPECT_NEAR(z[1], 0.6f, 1e-6f);
    // "SET" makes the box of its points.
    put("SET", {{0.7f, 0.8f, 0.9f}});
    put("CENTER", {});
    EXPECT_EQ((std::array<float, 3>{x[0], y[0], z[0]}), (std::array<float, 3>{0.7f, 0.8f, 0.9f}));
    EXPECT_EQ(Said(), "");
}

TEST_F(CycleTest, MisuseOfTheCentringBoxStopsTheProgram) {
    struct Case {
        const char* option;
        std::vector<std::string> lines;
    } cases[] = {
        {"ADD", {"DWWCTR must be called with the SET or RESET before ADD."}},
        {"CENTER", {"DWWCTR must be called with the SET or RESET before CENTER."}},
        {"SPIN", {"DWWCTR called with illegal OPTION: SPIN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        KestraResetForTests();   // no display initialised: the box was never set
        Said();
        float x[1] = {0.5f}, y[1] = {0.5f}, z[1] = {0.5f};
        std::int32_t n = 1;
        EXPECT_THROW(DWWCTR(c.option, n, x, y, z), Stopped);
        const std::string said = Said();
        EXPECT_NE(said.find("SYSTEM ERROR IN ROUTINE: DWWCTR"), std::string::npos) << said;
        for (const std::string& line : c.lines) EXPECT_NE(said.find(line), std::string::npos) << said;
    }
    // A disabled box ignores "ADD" before anything else.
    float x[1] = {0}, y[1] = {0}, z[1] = {0};
    std::int32_t n = 1;
    DWWCTR("DISABLE", n, x, y, z);
    EXPECT_NO_THROW(DWWCTR("ADD", n, x, y, z));
}

// ---------------------------------------------------------------- the logo

TEST_F(CycleTest, LogoBoxes) {
    struct Case {
        const char* corner;
        float x, y;
        const char* kind;
        float size;
        std::array<float, 4> box;
    } cases[] = {
        {"LL", 0, 0, "W", 376, {0, 376, 0, 588}},
        {"C", 0, 0, "H", 588, {-188, 188, -294, 294}},
        {"UL", 10, 20, "h", 58.8f, {10, 47.6f, -38.8f, 20}},
        {"UR", 10, 20, "w", 37.6f, {-27.6f, 10, -38.8f, 20}},
        {"LR", 10, 20, "H", 58.8f, {-27.6f, 10, 20, 78.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.corner) + " " + c.kind);
        std::array<float, 4> box{};
        ZEVSIZ(c.corner, c.x, c.y, c.kind, c.size, box[0], box[1], box[2], box[3]);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], c.box[k], 1e-4f) << k;
    }
    for (const auto& [corner, kind] : {std::pair{"ul", "W"}, std::pair{"UL", "X"}}) {
        SCOPED_TRACE(std::string(corner) + " " + kind);
        std::array<float, 4> box{};
        Said();
        EXPECT_THROW(ZEVSIZ(corner, 0, 0, kind, 1, box[0], box[1], box[2], box[3]), Stopped);
        EXPECT_NE(Said().find("SYSTEM ERROR IN ROUTINE: ZEVSIZ"), std::string::npos);
    }
}

TEST_F(CycleTest, BezierCurvesAreThinnedByTheMinimumStep) {
    // A straight line from (8, 12) to (108, 12) with its control points on it: ten points 10
    // logo units apart. The box maps a logo unit to 2 user units from (100, 0).
    struct Case {
        float step;
        std::vector<float> kept;   // u of the points kept after the first
    } cases[] = {
        {5, {18, 28, 38, 48, 58, 68, 78, 88, 98, 108}},
        {15, {28, 48, 68, 88, 108}},
        {25, {38, 68, 98}},   // the end point falls within the step, yet becomes current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto& logo = Kes().logo;
        logo.xlo = 100, logo.ylo = 0, logo.sx = 2, logo.sy = 2, logo.min_step = c.step;
        ZEVBGN(8, 12);
        float cu = logo.cu, cv = logo.cv;
        ZEVBEZ(cu, cv, 8 + 100.0f / 3, 12, 8 + 200.0f / 3, 12, 108, 12);
        EXPECT_EQ(cu, 108);
        EXPECT_EQ(cv, 12);
        ASSERT_EQ(logo.count, static_cast<std::int32_t>(c.kept.size()) + 1);
        EXPECT_EQ(logo.x[0], 100);
        for (std::size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_NEAR(logo.x[k + 1], 100 + (c.kept[k] - 8) * 2, 1e-3f) << k;
        // A point within the step in both directions is dropped; beyond it in one, kept.
        ZEVPNT(cu, cv, 108 + c.step, 12 - c.step);
        EXPECT_EQ(logo.count, static_cast<std::int32_t>(c.kept.size()) + 1);
        ZEVPNT(cu, cv, 108, 12 + c.step + 1);
        EXPECT_EQ(logo.count, static_cast<std::int32_t>(c.kept.size()) + 2);
    }
}

TEST_F(CycleTest, TheLogoIsFilledShapesInsideItsBoxEachInItsOwnSegment) {
    Start("");
    Kes().colour_on_hardcopy = 1;   // the logo colours, and the background as third colour
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(), 0);
    capture::Reset();
    std::array<float, 4> box{};
    std::int32_t status = 9;
    DWDZEV("C", 0.5f, 0.5f, "H", 0.8f, box[0], box[1], box[2], box[3], status);
    EXPECT_EQ(status, -1);
    const auto& log = capture::Log();
    // The display's segment ends first and a new one begins last; one segment per shape between.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "[7] execute 10/0/0");
    EXPECT_EQ(log.back(), "[7] execute 10/1/0");
    EXPECT_EQ(Count(log, "execute 10/1/0"), 5u);
    const std::int32_t logo1 = Kes().logo_colour[0], logo2 = Kes().logo_colour[1];
    std::vector<std::string> colours;
    for (const std::string& line : log)
        if (line.find("execute 11/0/1 : ") != std::string::npos) colours.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(colours, (std::vector<std::string>{std::to_string(logo2), std::to_string(logo1), "0",
                                                 std::to_string(logo2)}));
    // Every point drawn lies in the box.
    for (const std::string& line : log) {
        if (line.find("execute 5/") == std::string::npos) continue;
        float px = 0, py = 0;
        ASSERT_EQ(std::sscanf(line.substr(line.find(": ") + 2).c_str(), "%f %f", &px, &py), 2) << line;
        EXPECT_TRUE(px >= box[0] - 1e-4f && px <= box[1] + 1e-4f && py >= box[2] - 1e-4f &&
                    py <= box[3] + 1e-4f)
            << line;
    }
}

}  // namespace
}  // namespace quillane::ktest
