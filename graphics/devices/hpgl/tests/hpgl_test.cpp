// Tests of the HP-GL/2 plot-file driver: the encoders, the open and describe, drawing, attributes,
// arcs, markers, fills, pages, labels, write failures and bad input, the installation in the
// graphics core, and golden files read back by our own strict reader and by hp2xx.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/devices/hpgl/hpgl.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "support/auxlib/auxlib.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using vdtest::Harness;
using vdtest::Slurp;

const std::string kEsc = "\x1b";
const std::string kStartColour =
    "INNP256TR0AC;DT\x07PC0,255,255,255PC1,0,0,0PC2,255,0,0PC3,0,255,0PC4,0,0,255PC5,0,255,255"
    "PC6,255,0,255PC7,255,255,0";

fs::path DataDir() { return fs::path(QUILLANE_SOURCE_DIR) / "graphics/devices/hpgl/tests/data"; }

// Runs a shell command; its standard output, and its exit status in status.
std::string Shell(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    status = ::pclose(pipe);
    return out;
}

bool Have(const std::string& program) {
    int status = 0;
    Shell("command -v " + program + " >/dev/null 2>&1", status);
    return status == 0;
}

// The system's Python (quicker to start than a wrapper found first on the path), else any.
std::string Python() {
    if (fs::exists("/usr/bin/python3")) return "/usr/bin/python3";
    return Have("python3") ? "python3" : "";
}

// The pen's way that our reader decodes from a file ("M x y", "D x y"); empty, with the
// reader's complaint in failure, when the file does not read cleanly; empty without a reason
// when there is no Python.
std::vector<std::string> Way(const fs::path& file, std::string& failure) {
    int status = 0;
    if (Python().empty()) return {};
    const std::string out = Shell(
        Python() + " " + (DataDir() / "hpglread.py").string() + " " + file.string() + " 2>&1", status);
    std::vector<std::string> way;
    if (status != 0) {
        failure = out;
        return way;
    }
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("M ", 0) == 0 || line.rfind("D ", 0) == 0) way.push_back(line);
    return way;
}

// A driver session writing into a temporary file.
class Hpgl : public ::testing::Test {
protected:
    void SetUp() override {
        H2ResetForTests();
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override { EXPECT_TRUE(h_.Problems().empty()) << h_.Problems().front(); }
    // Opens with option words 2.. (word 1 is the file); returns the status report.
    std::int32_t Open(std::vector<std::int32_t> words = {}) {
        words.insert(words.begin(), fd_);
        return h_.Open(words);
    }
    // Opens A4 without the wrapper in the colour mode, starts a picture; Since() is then empty.
    void Start(std::int32_t mode = 1) {
        ASSERT_EQ(Open({0, 1, 0, mode}), 0);
        PictureStart();
        Since();
    }
    std::string File() {
        h_.Flush();
        return out_.Contents();
    }
    // What the driver wrote since the last call.
    std::string Since() {
        h_.Flush();
        return out_.Fresh();
    }
    void PictureStart() { h_.Command(10, 1, 0); }
    void PictureEnd() { h_.Command(10, 0, 0); }
    void PageEnd(std::int32_t value) { h_.Command(8, 4, value); }
    // Points in plotter units of the A4 area (one normalised unit is 7800), sent as the middle
    // of the unit so that rounding of the normalised value does not move them.
    static float N(float units) { return (units + 0.5f) / 7800.0f; }
    void Move(float x, float y) { h_.Move(N(x), N(y)); }
    void Draw(float x, float y) { h_.Draw(N(x), N(y)); }

    Harness h_{H2DRV};
    vdtest::ScratchFile out_{"hpgl"};
    const fs::path& path_ = out_.path();
    const int fd_ = out_.fd();
};

// ---------------------------------------------------------------- encoders

TEST_F(Hpgl, NumberEncoders) {
    const struct {
        std::int32_t value;
        const char* text;
    } integers[] = {{0, "0"}, {7, "7"}, {-42, "-42"}, {99999999, "99999999"},
                    {123456789, "23456789"}, {-2147483647 - 1, "-47483648"}};
    for (const auto& c : integers) {
        H2ClearPendingForTests();
        H2INT(c.value);
        EXPECT_EQ(H2PendingForTests(), c.text) << c.value;
    }
    const struct {
        float value;
        const char* text;
    } reals[] = {{0.2f, ".2"},    {0.36f, ".36"},  {0.12f, ".12"},   {0.0448f, ".045"},
                 {1.0f, "1.0"},   {90.0f, "90.0"}, {-1.5f, "-1.5"},  {0.0f, ".0"},
                 {0.9996f, "1.0"}, {0.0004f, ".0"}, {-0.25f, "-.25"}, {0.105f, ".105"},
                 {127.0f, "127.0"}, {12.5f, "12.5"}, {-270.0f, "-270.0"}, {NAN, ".0"}};
    for (const auto& c : reals) {
        H2ClearPendingForTests();
        H2REAL(c.value);
        EXPECT_EQ(H2PendingForTests(), c.text) << c.value;
    }
}

// Relative pairs from (1000, 1000): the seven-bit digits, the pen-up form, a zero step.
TEST_F(Hpgl, PolylineEncodedPairs) {
    const struct {
        std::int32_t x, y;
        bool down;
        const char* text;
    } cases[] = {
        {1003, 960, true, "PE7ePa"},             // 3 -> 101, -40 -> 81 -> 80, 97
        {1000, 1000, true, ""},                   // no step: nothing
        {1000, 1000, false, ""},
        {1001, 1000, false, "PE7<a___"},          // up, then a pen-down pair (0, 0)
        {1000, 999, true, "PE7_b"},
        {4120, 4900, true, "PE7?BeWRf"},
        {-31000, 1000, true, "PE7@O]`_"},   // -32000: 64001 in base 32
    };
    for (const auto& c : cases) {
        H2ClearPendingForTests();
        H2StartPairsForTests(1000, 1000);
        H2PAIR(c.x, c.y, c.down);
        EXPECT_EQ(H2PendingForTests(), c.text) << c.x << "," << c.y;
    }
    // One "PE" for a run of pairs.
    H2ClearPendingForTests();
    H2StartPairsForTests(0, 0);
    H2PAIR(1, 0, true);
    H2PAIR(1, 1, true);
    H2PAIR(1, 1, true);
    EXPECT_EQ(H2PendingForTests(), "PE7a__a");
}

// ---------------------------------------------------------------- open and describe

TEST_F(Hpgl, OpenWritesTheFileStart) {
    const std::string pcl_a4 = kEsc + "E" + kEsc + "&l26a1o1h0E" + kEsc + "*p0x0Y" + kEsc + "*c";
    const struct {
        const char* name;
        std::vector<std::int32_t> words;   // option words 2..8
        std::string start;
        std::int32_t capability;
    } cases[] = {
        {"plain, colour", {0, 1, 0, 1}, kStartColour, 1033},
        {"PCL, grey, A4", {0, 0, 0, 0}, pcl_a4 + "8121x5710y0T" + kEsc + "%0BINTR0AC;DT\x07", 1033},
        {"PCL, page flag 2", {1, 0, 0, 0},
         kEsc + "E" + kEsc + "&l26a1o2h0E" + kEsc + "*p0x0Y" + kEsc + "*c8121x5710y0T" + kEsc +
             "%0BINTR0AC;DT\x07", 1033},
        {"PCL, rotated", {0, 0, 0, 0, 0, 0, 1},
         kEsc + "E" + kEsc + "&l26a0o1h0E" + kEsc + "*p0x0Y" + kEsc + "*c5710x8121y0T" + kEsc +
             "%0BINTR0AC;DT\x07", 1033},
        {"plain, rotated, eight pens", {0, 1, 0, 2, 0, 0, 1}, "INRO90;IP;NP8;DT\x07", 1},
        {"mode 5 is grey", {0, 1, 0, 5}, "INTR0AC;DT\x07", 1033},
        {"mode -1 is grey", {0, 1, 0, -1}, "INTR0AC;DT\x07", 1033},
        {"mode 3", {0, 1, 0, 3}, kStartColour, 1033},
        {"PCL, 200 x 100 mm", {0, 0, 0, 0, 200, 100},
         pcl_a4 + "5427x2591y0T" + kEsc + "%0BINTR0AC;DT\x07", 1033},
        {"PCL, A3 in eight pens", {0, 0, 3, 2}, pcl_a4 + "11042x8291y0T" + kEsc + "%0BINNP8;DT\x07", 1},
        {"PCL, A0", {0, 0, 10, 0}, pcl_a4 + "32851x23719y0T" + kEsc + "%0BINTR0AC;DT\x07", 1033},
        // 15 mm or less leaves no area: the sheet of word 4 (A4) instead.
        {"PCL, 15 x 100 mm", {0, 0, 0, 0, 15, 100},
         pcl_a4 + "8121x5710y0T" + kEsc + "%0BINTR0AC;DT\x07", 1033},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Open(c.words), 0);
        EXPECT_EQ(Since(), c.start);
        EXPECT_EQ(VxControl().param[5], c.capability);
    }
}

TEST_F(Hpgl, DescribeBySizeAndColourMode) {
    const struct {
        std::vector<std::int32_t> words;
        std::vector<std::int32_t> words16to19;
        std::vector<float> reals;
    } cases[] = {
        {{0, 1, 0, 0}, {3, 1, 1, 1}, {11200.0f / 7800, 1, 10000, 0.195f, 1.0f / 7800, 5}},
        {{0, 1, 0, 1, 200, 100}, {3, 0, 255, 1}, {7400.0f / 3400, 1, 10000, 0.085f, 1.0f / 3400, 5}},
        {{0, 1, 0, 2, 200, 100, 1}, {1, 0, 7, 0}, {1, 7400.0f / 3400, 10000, 0.085f, 1.0f / 3400, 5}},
        {{0, 1, 0, 3}, {3, 1, 255, 1}, {11200.0f / 7800, 1, 10000, 0.195f, 1.0f / 7800, 5}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Open(c.words), 0);
        std::vector<std::int32_t> words;
        std::vector<float> reals;
        h_.Describe(30, 8, words, reals);
        const std::vector<std::int32_t> fixed{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 8, 1};
        EXPECT_EQ(std::vector<std::int32_t>(words.begin(), words.begin() + 15), fixed);
        EXPECT_EQ(std::vector<std::int32_t>(words.begin() + 15, words.begin() + 19), c.words16to19);
        EXPECT_EQ(std::vector<std::int32_t>(words.begin() + 19, words.begin() + 24),
                  (std::vector<std::int32_t>{1, 8, 0, 0, 0}));
        EXPECT_EQ(words[24], -7) << "more than 24 words answered";
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(reals[i], c.reals[i]) << "real " << i + 1;
        EXPECT_EQ(VxBuffer()[kVxRealAnswer + 6], -7) << "more than 6 reals answered";
    }
}

// ---------------------------------------------------------------- drawing

TEST_F(Hpgl, WholePictureOfOneLine) {
    ASSERT_EQ(Open({0, 1, 0, 1}), 0);
    Since();
    PictureStart();
    h_.Command(11, 0, 0, {2});
    h_.Move(0.1f, 0.1f);
    h_.Draw(0.5f, 0.6f);
    PictureEnd();
    PageEnd(255);
    EXPECT_EQ(Since(), "SP2LTPW.2PA780,780PE7?BeWRf;PU;PE7<XRfPCh__;SPPG;\r\n");
}

TEST_F(Hpgl, MovesDrawsAndLineTypes) {
    Start();
    Move(1000, 1000);
    Draw(1003, 960);
    Draw(1004, 960);
    EXPECT_EQ(Since(), "SP1LTPW.2PA1000,1000PE7ePaa_");
    Draw(1004, 961);   // no pending move: only the pair, in the open "PE"
    EXPECT_EQ(Since(), "_a");
    h_.Command(8, 1, 2);   // dots: a draw moves
    Draw(1010, 961);
    EXPECT_EQ(Since(), ";LA1,4LTPW.36PE7<k___");
    Draw(1012, 961);       // the raised width served one segment: the requested one again
    EXPECT_EQ(Since(), ";PW.2PE7<c___");
    h_.Command(8, 1, 3);
    Draw(1013, 961);
    EXPECT_EQ(Since(), ";LA1,4LT1,2.5,1PW.36PE7a_");
    h_.Command(8, 1, 25);
    Draw(1014, 961);
    EXPECT_EQ(Since(), ";LALT5,2.0,0PW.2PE7a_");
    h_.Command(8, 1, 125);
    h_.Command(12, 3, 20);   // pattern scale 2: a length from the tens stays as it is
    h_.Command(12, 2, 15);   // width factor 1.5
    Draw(1015, 961);
    EXPECT_EQ(Since(), ";LT-5,2.0,0PW.3PE7a_");
    h_.Command(8, 1, 7);
    Draw(1016, 961);
    EXPECT_EQ(Since(), ";LT4,10.0,1PE7a_");
    h_.Command(12, 2, 0);    // factor 0: the nominal width
    h_.Command(8, 1, 12);    // last digit 2 counts as 2
    h_.Command(8, 1, 1);
    Draw(1017, 961);
    EXPECT_EQ(Since(), ";LTPW.2PE7a_");
}

TEST_F(Hpgl, Arcs) {
    Start();
    const struct {
        std::int32_t direction;
        float ex, ey;
        const char* text;
    } cases[] = {
        {0, 2925, 975, "AA1950,1950,90.0,5.0;"},
        {1, 2925, 975, "AA1950,1950,-270.0,5.0;"},
        {0, 975, 975, "AA1950,1950,360.0,5.0;"},   // the end point on the start: a full circle
        {1, 975, 975, "AA1950,1950,360.0,5.0;"},
    };
    // The first arc writes the attributes; each moves to its start absolutely, the pen down.
    std::string prefix = "SP1LTPW.2";
    for (const auto& c : cases) {
        Move(975, 975);
        h_.Point(5, N(c.ex), N(c.ey));
        h_.Point(9, N(1950), N(1950));
        h_.Command(8, 8, c.direction);
        EXPECT_EQ(Since(), prefix + "PA975,975PD" + c.text) << c.direction;
        prefix = "PU";
    }
    // An arc right after another draws from where that one ended; a large circle draws with a
    // finer chord angle.
    h_.Point(5, N(975), N(975));
    h_.Point(9, N(4175), N(975));
    h_.Command(8, 9, 0);
    EXPECT_EQ(Since(), "AA4175,975,360.0,2.5;");
    // A centre within a unit of the start draws nothing.
    h_.Point(9, N(975.5f), N(975));
    h_.Command(8, 9, 0);
    EXPECT_EQ(Since(), "");
}

// Markers on the grid of their size around the last point; 8 is a plus and a cross.
TEST_F(Hpgl, MarkersOnTheirGrid) {
    Start();
    h_.Command(4, 6, 0, {0.0f});   // below 5 units: 80
    h_.Command(8, 1, 4);           // markers draw solid, the line type comes back after
    const std::vector<std::vector<std::pair<int, int>>> strokes = {
        {{1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}},
        {{0, 0}, {4, 0}, {2, 4}, {0, 0}},
        {{2, 0}, {4, 4}, {0, 4}, {2, 0}},
        {{2, 0}, {2, 4}, {0, 2}, {4, 2}},
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}},
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
        {{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}},
        {{1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}},
    };
    const std::vector<std::vector<bool>> down = {
        {0, 1, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {0, 1, 0, 1},
        {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1}};
    std::vector<std::string> expected;
    const std::vector<int> types = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int type : types) {
        const int x = 1000 + 200 * type, y = 2000;
        Move(static_cast<float>(x), static_cast<float>(y));
        h_.Command(8, 0, type);
        std::vector<int> parts = type == 8 ? std::vector<int>{3, 4} : std::vector<int>{type > 8 ? 0 : type};
        for (int part : parts)
            for (std::size_t i = 0; i < strokes[part].size(); ++i) {
                const int px = x - 40 + 20 * strokes[part][i].first;
                const int py = y - 40 + 20 * strokes[part][i].second;
                expected.push_back(std::string(down[part][i] ? "D " : "M ") + std::to_string(px) +
                                   " " + std::to_string(py));
            }
    }
    Draw(9000, 2000);   // the line type that was set before the markers
    PictureEnd();
    const std::string text = Since();
    EXPECT_EQ(text.find("LT2,5.0,1"), text.rfind("LT")) << text;
    EXPECT_NE(text.find(";LT2,5.0,1PE7<"), std::string::npos) << text;
    if (Python().empty()) GTEST_SKIP() << "python3 not installed: the strokes are not read back";
    std::string failure;
    std::vector<std::string> way = Way(path_, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    // The reader sees a pen-up move to the first grid point as a move and a dot ("D" at the
    // same point): keep the moves and the drawn segments of non-zero length.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < way.size(); ++i)
        if (!(way[i][0] == 'D' && i > 0 && way[i].substr(1) == way[i - 1].substr(1)))
            seen.push_back(way[i]);
    // The markers from the first stroke point ("PA" after the picture start) on; then the draw.
    ASSERT_EQ(seen.size(), expected.size() + 2);
    expected.push_back("M 2800 2000");
    expected.push_back("D 9000 2000");
    EXPECT_EQ(seen, expected);
}

TEST_F(Hpgl, FillsAndPolygons) {
    Start(1);
    h_.Command(11, 0, 0, {5});
    h_.Command(8, 11, 128 + 7 * 2 + 3);   // pen 3, 30 percent
    Move(100, 100);
    Draw(200, 100);
    Draw(200, 200);
    h_.Command(8, 11, 0);                 // close: the value is not looked at
    Move(300, 300);
    Draw(400, 300);
    EXPECT_EQ(Since(), "SP3LTPW.2FT10,30PA100,100PMPE7Ge__Ge;PM2FPSP5PUPA300,300PE7Ge_");
    h_.Command(8, 11, 1);
    Move(0, 0);
    Draw(8, 0);
    h_.Command(8, 11, 2);   // closes; the hollow style is not looked at
    h_.Command(8, 11, 2);   // hollow: nothing
    Move(1, 1);
    EXPECT_EQ(Since(), ";FT1PUPA0,0PMPE7o_;PM2FP");
    // A raster pattern over two commands, then its fill type; pens above 255 become 1.
    h_.Command(11, 2, 0, {256 + 4, 2, 80, 1, 300});
    h_.Command(11, 2, 0, {4, 2, 80, 0, 7});
    h_.Command(11, 2, 0, {11, 2, 2, 1, 1});   // index above 10: ignored
    h_.Command(8, 11, 4);
    EXPECT_EQ(Since(), "RF2,2,64,1,1,0,7;FT11,2");
    h_.Command(8, 11, 200);   // any fill command closes the polygon
    h_.Command(8, 11, 200);   // not a style: nothing
    Move(1, 1);
    EXPECT_EQ(Since(), ";PM2FP");
}

TEST_F(Hpgl, FillsByColourMode) {
    // Grey levels: solid in pen 1 is grey 100 of colour 1, after a table change 50.
    Start(0);
    h_.Command(8, 11, 1);
    EXPECT_EQ(Since(), "SP1LTPW.2FT10,100");
    h_.Command(8, 11, 0);
    h_.Command(11, 1, 0, {1, 128, 128, 128});
    h_.Command(8, 11, 1);
    h_.Command(8, 11, 0);
    h_.Command(8, 11, 128 + 6);   // the last shade of pen 1
    h_.Command(8, 11, 0);
    h_.Command(8, 11, 128 + 7);   // pen 2 has no shades in grey: hollow
    EXPECT_EQ(Since(), ";PM2FPFT10,50;PM2FPFT10,90;PM2FP");
    // Eight pens: fills, colour tables and patterns are ignored.
    ASSERT_EQ(Open({0, 1, 0, 2}), 0);
    PictureStart();
    Since();
    h_.Command(8, 11, 1);
    h_.Command(11, 1, 0, {1, 1, 2, 3});
    h_.Command(11, 2, 0, {3, 1, 1, 1});
    h_.Command(11, 0, 0, {9});   // above 7: pen 1
    Move(0, 0);
    Draw(5, 5);
    EXPECT_EQ(Since(), "SP1LTPW.2PA0,0PE7ii");
}

TEST_F(Hpgl, ColourTableEntries) {
    Start(1);
    h_.Command(11, 1, 0, {254, 1, 2, 3, 4, 5, 6, 7, 8, 9});   // the third entry is beyond 255
    h_.Command(11, 1, 0, {256, 1, 2, 3});
    h_.Command(11, 1, 0, {9, -5, 300, 7});
    EXPECT_EQ(Since(), "PC254,1,2,3PC255,4,5,6PC9,0,255,7");
    // A colour change between coordinates first ends the "PE" that the letters would join.
    Move(0, 0);
    Draw(5, 5);
    h_.Command(11, 1, 0, {3, 1, 1, 1});
    Draw(6, 6);
    EXPECT_EQ(Since(), "SP1LTPW.2PA0,0PE7ii;PC3,1,1,1PE7aa");
}

TEST_F(Hpgl, PageEnds) {
    Start(1);
    PageEnd(3);
    EXPECT_EQ(Since(), "PA0,0;PG;\r\n");
    ASSERT_EQ(Open({0, 0, 0, 1}), 0);
    Since();
    PictureStart();
    Move(10, 10);
    Draw(20, 10);
    PictureEnd();
    PageEnd(1);
    EXPECT_EQ(Since(), "SP1LTPW.2PA10,10PE7s_;PU;" + kEsc + "%0A\x0c" + kEsc + "%0B\r\n");
    PictureStart();
    Move(10, 10);
    Draw(20, 10);   // the page end forgot every attribute written
    PictureEnd();
    PageEnd(255);
    EXPECT_EQ(Since(), "SP1LTPW.2PA10,10PE7s_;PU;" + kEsc + "%0A" + kEsc + "E\r\n");
}

// ---------------------------------------------------------------- labels

TEST_F(Hpgl, Labels) {
    Start(1);
    h_.Text(0.125f, 0.125f, 0.125f, 0.125f + 200.0f / 7800.0f, 0.125f + 1000.0f / 7800.0f, 0.125f,
            "HELLOWORLD");
    EXPECT_EQ(Since(), "SP1LTPW.2PA975,975SD1,4,2,1,5,0,6,0,7,48SSSI.168,.25DI127.0,.0ES.045LBHELLOWORLD\x07");
    h_.Text(0.25f, 0.25f, 0.25f, 0.25f + 200.0f / 7800.0f, 0.25f + 1000.0f / 7800.0f, 0.25f,
            "HELLOWORLD");
    EXPECT_EQ(Since(), "PA1950,1950LBHELLOWORLD\x07");
    // Five characters packed in three words; the same box for five is twice as wide.
    h_.Move(0.25f, 0.25f);
    h_.Point(9, 0.25f, 0.25f + 200.0f / 7800.0f);
    h_.Point(5, 0.25f + 1000.0f / 7800.0f, 0.25f);
    h_.Execute({7 + 16 + 256 * 5, 72 * 256 + 69, 76 * 256 + 76, 79 * 256});
    EXPECT_EQ(Since(), "PA1950,1950SI.335,.25LBHELLO\x07");
    // A slanted box, upwards, in font 3 with character set 4.
    h_.Command(8, 12, 4);
    h_.Command(8, 13, 3);
    h_.Text(0.25f, 0.25f, 0.25f + 100.0f / 7800.0f, 0.25f + 200.0f / 7800.0f, 0.25f,
            0.25f + 1000.0f / 7800.0f, "AB");
    EXPECT_EQ(Since(), "PA1950,1950SD1,39,2,1,5,1,6,0,7,5SSSI.838,.125DI.0,127.0SL-2.0LBAB\x07");
    // A label continues at the end of the last one: no move; character sets 0 and 9 are ASCII;
    // the terminator inside the text is a blank; a font above 7 is font 0; an up vector along
    // the baseline gives height 0 and no slant.
    h_.Command(8, 12, 0);
    h_.Command(8, 13, 9);
    h_.Point(9, 0.25f, 0.25f + 1200.0f / 7800.0f);
    h_.Point(5, 0.25f, 0.25f + 2000.0f / 7800.0f);
    h_.Execute({7 + 16 + 256 * 2, 65 * 256 + 7});
    EXPECT_EQ(Since(), "SD1,21,2,1,5,0,6,0,7,48SSSI.838,.0LBA \x07");
}

TEST_F(Hpgl, LabelsThatDrawNothing) {
    Start(1);
    // No characters: the font selection only.
    h_.Text(0.125f, 0.125f, 0.125f, 0.15f, 0.25f, 0.125f, "");
    EXPECT_EQ(Since(), "SP1LTPW.2PA975,975SD1,4,2,1,5,0,6,0,7,48SS");
    // A baseline shorter than one unit: nothing, and the pen stays.
    h_.Text(0.125f, 0.125f, 0.125f, 0.15f, 0.125f, 0.125f, "AB");
    EXPECT_EQ(Since(), "PA975,975");
    // An up vector along the baseline: a label of height 0 and no slant.
    h_.Text(0.125f, 0.125f, 0.25f, 0.125f, 0.25f, 0.125f, "AB");
    EXPECT_EQ(Since(), "PA975,975SI.817,.0DI127.0,.0ES.045LBAB\x07");
}

// A label is never split between two writes: the buffer goes out first when it would not fit.
TEST_F(Hpgl, LabelStartsAFreshBuffer) {
    Start(1);
    Move(0, 0);
    for (int i = 1; i <= 60; ++i) Draw(static_cast<float>(i % 2), 0);   // 2 + 120 + 14 codes
    const std::string before = Slurp(path_);
    h_.Text(0.125f, 0.125f, 0.125f, 0.15f, 0.25f, 0.125f, std::string(100, 'x'));
    const std::string after = Slurp(path_);
    EXPECT_GT(after.size(), before.size());
    EXPECT_EQ(after.find("LB"), std::string::npos) << "the label waits in a fresh buffer";
    EXPECT_EQ(File(), after + "LB" + std::string(100, 'x') + "\x07");
}

// ---------------------------------------------------------------- buffer, close, failures

TEST_F(Hpgl, FileDoesNotDependOnFlushes) {
    auto write = [this](bool flush_each) {
        ASSERT_EQ(Open({0, 0, 0, 1}), 0);
        PictureStart();
        for (int i = 0; i < 500; ++i) {
            h_.Move(0.001f * static_cast<float>(i), 0.5f);
            h_.Draw(0.001f * static_cast<float>(i), 0.6f + 0.0001f * static_cast<float>(i));
            if (flush_each) h_.Flush();
        }
        PictureEnd();
        PageEnd(255);
    };
    write(false);
    const std::string whole = Slurp(path_);
    out_.Empty();
    write(true);
    EXPECT_EQ(Slurp(path_), whole);
    // Without flushes the buffer goes out in 228 codes at a time.
    out_.Empty();
    ASSERT_EQ(Open({0, 1, 0, 0}), 0);
    const std::size_t start = Slurp(path_).size();
    PictureStart();
    for (int i = 0; i < 300; ++i) h_.Draw(0.001f * static_cast<float>(i % 3), 0.5f);
    EXPECT_EQ((Slurp(path_).size() - start) % 228, 0u);
    EXPECT_GT(Slurp(path_).size(), start);
}

TEST_F(Hpgl, CloseAppendsCodesAndEndsThePolyline) {
    Start(1);
    Move(0, 0);
    Draw(5, 5);
    h_.Command(11, 0, 0, {4});
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    b[1] = 'X';
    b[2] = 'Y';
    b[3] = ';';
    c.driver_status = 2324;
    c.param[1] = 3;
    h_.Control(9);
    EXPECT_EQ(out_.Fresh(), "SP1LTPW.2PA0,0PE7ii;SP4XY;");   // written without a flush
    // Without 2324 nothing is written out; the next coordinate is absolute.
    Draw(7, 7);
    c.driver_status = 0;
    h_.Control(9);
    EXPECT_EQ(out_.Fresh(), "");
    Draw(8, 8);
    EXPECT_EQ(Since(), "PUPA5,5PE7cc;PUPA7,7PE7aa");
}

// A write that fails is told once, at the next status report, and nothing more is written.
TEST_F(Hpgl, WriteFailureIsReportedOnce) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(h_.Open({full, 0, 1, 1}), kH2WriteFailed);   // the file start did not fit
    EXPECT_EQ(h_.Status(), 0);
    PictureStart();
    for (int i = 0; i < 100; ++i) h_.Draw(0.001f * static_cast<float>(i), 0.5f);
    PictureEnd();
    EXPECT_EQ(h_.Status(), 0);
    ::close(full);
    // The next open on a good file starts afresh.
    EXPECT_EQ(Open({0, 1, 0, 1}), 0);
    EXPECT_EQ(Since(), kStartColour);
}

TEST_F(Hpgl, NegativeDescriptorWritesNothing) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(h_.Open({-1, 0, 1, 1}), kH2WriteFailed);
    PictureStart();
    h_.Move(0.1f, 0.1f);
    h_.Draw(0.2f, 0.2f);
    PictureEnd();
    PageEnd(255);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(h_.Status(), 0);
}

// Commands the driver does not know, or whose buffer is shorter than they need, do nothing.
TEST_F(Hpgl, BadInputIsIgnored) {
    Start(1);
    const std::vector<std::vector<std::int32_t>> commands = {
        {0},                              // the presence inquiry
        {1}, {3 + 16 * 5}, {6}, {9}, {13}, {14}, {15},
        {4 + 16 * 3, 0}, {8 + 16 * 15}, {8 + 16 * 5}, {11 + 16 * 9, 1}, {12 + 16 * 7},
        {static_cast<std::int32_t>(0xfffffff0u | 13)},
        {7 + 16 * 2 + 256 * 2, 0x4142},   // text sub-type 2
    };
    for (const auto& words : commands) h_.Execute(words);
    // Declared shorter than the command needs.
    h_.ExecuteDeclared({5 + 16 * 3, VxRealWord(0.5f), VxRealWord(0.5f)}, 2);
    h_.ExecuteDeclared({11, 5}, 1);
    h_.ExecuteDeclared({11 + 16 * 1, 3, 1, 2, 3}, 1);
    h_.ExecuteDeclared({11 + 16 * 2, 3, 1, 1, 1}, 3);
    h_.ExecuteDeclared({4 + 16 * 10, VxRealWord(0.0f), 0, 0, 0}, 4);
    h_.ExecuteDeclared({7 + 16 + 256 * 6, 0x4142, 0x4344, 0x4546}, 3);
    h_.ExecuteDeclared({4, 0}, -5);
    h_.ExecuteDeclared({4, 0}, 1 << 30);
    EXPECT_EQ(Since(), "");
    // A source box without extent keeps the scale; a huge point is clamped to eight digits.
    h_.Command(4, 10, 0, {0.0f, 0.5f, 0.0f, 0.5f});
    h_.Move(0.1f, 0.1f);
    h_.Draw(1e30f, -1e30f);
    h_.Command(11, 0, 0, {-3});   // a negative pen is pen 1
    h_.Draw(0.1f, 0.1f);
    EXPECT_EQ(Since().substr(0, 20), "SP1LTPW.2PA780,780PE");
}

// ---------------------------------------------------------------- installation and core

void ThrowingStop(std::int32_t code) { throw std::runtime_error("stop " + std::to_string(code)); }

TEST_F(Hpgl, InstalledDriverServesDeviceCode93) {
    VxResetForTests();
    std::int32_t answer = 0;
    INQDRV(93, answer);
    EXPECT_EQ(answer, -1);
    HpInstallDrivers();
    INQDRV(93, answer);
    EXPECT_EQ(answer, 1);

    SetStopHandler(ThrowingStop);
    const std::int32_t fd = SETPFN(93, path_.string());
    ASSERT_GE(fd, 0);
    const std::int32_t words[5] = {fd, 0, 1, 0, 1};
    NITOPT(words, 5);
    NITDEV(93);
    EXPECT_EQ(VxDeviceRecord(VxCurrentSlot()).area_caps, 1033);
    BGNPIC(1);
    LINE(0.1f, 0.1f, 0);
    LINE(0.5f, 0.5f, 1);
    ENDPIC();
    RLSDEV(93);
    ::close(fd);
    SetStopHandler(nullptr);
    const std::string file = Slurp(path_);
    EXPECT_EQ(file.substr(0, kStartColour.size()), kStartColour);
    EXPECT_NE(file.find("PG;\r\n"), std::string::npos) << file;
    std::string failure;
    const std::vector<std::string> way = Way(path_, failure);
    EXPECT_TRUE(failure.empty()) << failure;
    if (!Python().empty()) {
        EXPECT_EQ(way, (std::vector<std::string>{"M 780 780", "D 3900 3900", "M 0 0", "D 0 0"}));
    }
    VxResetForTests();
}

// ---------------------------------------------------------------- golden files

struct Golden {
    const char* file;
    std::vector<std::int32_t> words;   // option words 2..5
};
const Golden kGolden[] = {{"picture_colour_pcl.hpgl", {0, 0, 0, 1}},
                          {"picture_grey.hpgl", {0, 1, 0, 0}}};

TEST_F(Hpgl, GoldenFiles) {
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.file);
        out_.Empty();
        ASSERT_EQ(Open(g.words), 0);
        h_.Replay((DataDir() / "picture.stream").string(), fd_);
        const std::string written = File();
        if (std::getenv("QUILLANE_UPDATE_GOLDEN")) {
            std::ofstream(DataDir() / g.file, std::ios::binary) << written;
        }
        EXPECT_EQ(written, Slurp(DataDir() / g.file));
        if (Python().empty()) continue;
        std::string failure;
        const std::vector<std::string> way = Way(path_, failure);
        ASSERT_TRUE(failure.empty()) << failure;
        // The first polyline, in plotter units of A4.
        ASSERT_GE(way.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(way.begin(), way.begin() + 3),
                  (std::vector<std::string>{"M 975 975", "D 3900 975", "D 3900 2925"}));
    }
}

// hp2xx reads both golden files without complaint, over the coordinate range the picture
// covers, and draws the first polyline through the expected plotter coordinates.
TEST_F(Hpgl, Hp2xxReadsTheGoldenFiles) {
    if (!Have("hp2xx")) GTEST_SKIP() << "hp2xx not installed";
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.file);
        const fs::path svg = path_.string() + ".svg";
        int status = 0;
        const std::string report = Shell("cd " + fs::temp_directory_path().string() +
                                           " && hp2xx -m svg -f " + svg.string() + " " +
                                           (DataDir() / g.file).string() + " 2>&1",
                                       status);
        EXPECT_EQ(status, 0) << report;
        EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos) << report;
        std::smatch m;
        const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
        ASSERT_TRUE(std::regex_search(report, m, range)) << report;
        const double x0 = std::stod(m[1]), y0 = std::stod(m[2]), x1 = std::stod(m[3]),
                     y1 = std::stod(m[4]);
        // From the first line's start to the last marker's right edge and the raster polygon's
        // top (labels do not count).
        EXPECT_EQ(x0, 975);
        EXPECT_EQ(y0, 975);
        EXPECT_EQ(x1, 6825 + 40);
        EXPECT_EQ(y1, 6825);
        const std::string text = Slurp(svg);
        fs::remove(svg);
        std::smatch box;
        ASSERT_TRUE(std::regex_search(text, box, std::regex(R"(viewBox="0 0 ([\d.]+) ([\d.]+)\")")));
        const double k = std::stod(box[1]) / (x1 - x0);
        // The first path of the picture: (975, 975) to (3900, 975) to (3900, 2925).
        std::smatch path;
        ASSERT_TRUE(std::regex_search(text, path,
                                      std::regex(R"(<path d="M ([\d.]+), ([\d.]+) \s*L ([\d.]+), ([\d.]+) \s*L ([\d.]+), ([\d.]+))")))
            << text.substr(0, 2000);
        const double expected[6] = {975, 975, 3900, 975, 3900, 2925};
        for (int i = 0; i < 3; ++i) {
            const double px = x0 + std::stod(path[1 + 2 * i]) / k;
            // The converter turns y over as (y1 - y0) - y.
            const double py = (y1 - y0) - std::stod(path[2 + 2 * i]) / k;
            EXPECT_NEAR(px, expected[2 * i], 1.0) << "vertex " << i;
            EXPECT_NEAR(py, expected[2 * i + 1], 1.0) << "vertex " << i;
        }
    }
}

}  // namespace
}  // namespace quillane
