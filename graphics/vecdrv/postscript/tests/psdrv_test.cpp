// Tests of the PostScript driver: number writers, open and describe, attributes, paths,
// markers, arcs, fills, the document structure, golden files of three command streams, and
// checks of the files by Ghostscript when it is installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using vdtest::Harness;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path DataDir() { return fs::path(QUILLANE_SOURCE_DIR) / "graphics/vecdrv/postscript/tests/data"; }

// A driver session writing into a temporary file, with a fixed clock.
class PsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SyFixedFacts facts;
        facts.now = 1797552000;   // a fixed moment
        SySetFixedFacts(&facts);
        static int serial = 0;
        path_ = fs::temp_directory_path() / ("psdrv_" + std::to_string(::getpid()) + "_" +
                                             std::to_string(++serial) + ".eps");
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        if (fd_ >= 0) ::close(fd_);
        std::error_code ec;
        fs::remove(path_, ec);
        SySetFixedFacts(nullptr);
        EXPECT_TRUE(h_.Problems().empty()) << h_.Problems().front();
    }
    // Opens with the option words; word 1 is the file unless given.
    std::int32_t Open(std::vector<std::int32_t> options) {
        if (options.empty()) options.push_back(fd_);
        return h_.Open(options);
    }
    // Opens (A4 portrait in grey unless options say otherwise) with device units as user
    // coordinates, and starts a picture; Since() then returns what follows.
    void Start(std::vector<std::int32_t> options = {0, 0, 0, 1}) {
        options[0] = fd_;
        ASSERT_EQ(h_.Open(options), 0);
        const float units = 2312.0f;   // A4 and the sizes the tests use
        const float box[6] = {units, units / 2, units, units / 2, 1.0f, 0.5f};
        h_.Window(box);
        PictureStart();
        Since();
    }
    std::string File() {
        h_.Flush();
        return Slurp(path_);
    }
    // What the driver wrote since the last call (the file's new bytes).
    std::string Since() {
        const std::string all = File();
        std::string fresh = all.substr(seen_);
        seen_ = all.size();
        return fresh;
    }
    void PictureStart() { h_.Execute({1 << 4 | 10}); }
    void End(std::int32_t value) { h_.Command(8, 4, value); }

    Harness h_{PSDRV};
    fs::path path_;
    int fd_ = -1;
    std::size_t seen_ = 0;
};

struct Box {
    int llx = 0, lly = 0, urx = 0, ury = 0;
};
std::vector<Box> Boxes(const std::string& text, const std::string& key) {
    std::vector<Box> boxes;
    const std::regex re(key + " *(-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        boxes.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                         std::stoi((*it)[4])});
    return boxes;
}

// The chunks of path output, each as its start ("VxS" or nothing), its flag, its segment count
// and its procedure: "VxS0 99 VxV".
std::vector<std::string> Chunks(const std::string& text) {
    std::vector<std::string> chunks, pending;
    bool started = false;
    std::istringstream tokens(text);
    for (std::string t; tokens >> t;) {
        if (t == "VxS") {
            started = true;
            pending.clear();
        } else if (t == "VxV" || t == "VxP" || t == "Vx2" || t == "VxR") {
            const std::string n = pending[pending.size() - (t == "VxR" ? 3 : 1)];
            const std::string flag = t == "Vx2" ? "" : pending.front();
            chunks.push_back((started ? "VxS" : "") + flag + (flag.empty() ? "" : " ") + n + " " + t);
            started = false;
            pending.clear();
        } else if (std::isalpha(static_cast<unsigned char>(t[0]))) {
            pending.clear();
        } else {
            pending.push_back(t);
        }
    }
    return chunks;
}

// The text with its line ends as blanks: where the prolog's lines break carries no meaning.
std::string Flat(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// ---------------------------------------------------------------- number and literal writers

TEST(PsWriters, NumbersAndLiterals) {
    struct Case {
        int kind;   // 0 literal, 1 integer, 2 real
        const char* literal;
        std::int32_t i;
        float v;
        int d;
        const char* expected;
    };
    const Case cases[] = {
        {0, "ab^cd^", 0, 0, 0, "ab\ncd\n"},
        {0, "^^x^^", 0, 0, 0, "x\n"},             // "^" never makes an empty line
        {1, nullptr, 0, 0, 0, "0 "},
        {1, nullptr, -42, 0, 0, "-42 "},
        {1, nullptr, 1234567, 0, 0, "234567 "},   // six lowest digits
        {1, nullptr, -2147483647 - 1, 0, 0, "-483648 "},
        {2, nullptr, 0, 12.34f, 1, "12.3 "},
        {2, nullptr, 0, 5.0f, 1, "5 "},
        {2, nullptr, 0, 0.5f, 2, "0.5 "},
        {2, nullptr, 0, -0.02f, 1, "-0 "},
        {2, nullptr, 0, 2.613f, 3, "2.613 "},
        {2, nullptr, 0, 0.96f, 1, "1 "},
        {2, nullptr, 0, -7.25f, 2, "-7.25 "},
        {2, nullptr, 0, 0.0404f, 2, "0.04 "},
        {2, nullptr, 0, 1234567.0f, 1, "234567 "},
        {2, nullptr, 0, 0.1f, 3, "0.1 "},
    };
    for (const Case& c : cases) {
        PsClearPendingForTests();
        if (c.kind == 0) {
            PSLIT(c.literal);
        } else if (c.kind == 1) {
            PSINT(c.i);
        } else {
            PSREAL(c.v, c.d);
        }
        EXPECT_EQ(std::string(PsPendingForTests()), c.expected) << c.expected;
    }
    PsClearPendingForTests();
}

// ---------------------------------------------------------------- open and describe

TEST_F(PsTest, OpenSetsUpThePageAndDescribes) {
    struct Case {
        std::vector<std::int32_t> options;   // words 2..10 (word 1 is the file)
        const char* origin;                   // the page procedure's translation
        Box empty;                            // an empty document's box: the drawing area
        float aspect_x, aspect_y, units;
    };
    const Case cases[] = {
        {{0, 0, 0}, "20 816 translate -90 rotate", {20, 25, 575, 816}, 791.f / 555, 1, 2312},
        {{0, 0, 1}, "20 25 translate", {20, 25, 575, 816}, 1, 791.f / 555, 2312},
        {{0, 0, 2}, "20 1165 translate -90 rotate", {20, 25, 821, 1165}, 1140.f / 801, 1, 3337},
        {{0, 0, 3}, "20 25 translate", {20, 25, 821, 1165}, 1, 1140.f / 801, 3337},
        {{0, 0, 7}, "20 816 translate -90 rotate", {20, 25, 575, 816}, 791.f / 555, 1, 2312},
        {{0, 0, 1, 0, 100, 50}, "20 25 translate", {20, 25, 263, 116}, 243.f / 91, 1, 379},
        {{0, 0, 0, 0, 100, 50}, "20 258 translate -90 rotate", {20, 25, 121, 258}, 233.f / 101,
         1, 420},
        {{0, 0, 1, 0, 0, 0, 10, 15}, "28 43 translate", {28, 43, 567, 798}, 1, 755.f / 539, 2245},
        // Without showpage (for embedding) a landscape picture stands upright in its box.
        {{1, 0, 0}, "25 20 translate", {25, 20, 816, 575}, 791.f / 555, 1, 2312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
        std::vector<std::int32_t> options{fd_};
        options.insert(options.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(h_.Open(options), 0);
        EXPECT_EQ(VxControl().param[3], 0);
        EXPECT_EQ(VxControl().param[4], 0);
        EXPECT_EQ(VxControl().param[5], 683);
        std::vector<std::int32_t> words;
        std::vector<float> reals;
        h_.Describe(30, 8, words, reals);
        EXPECT_EQ(std::vector<std::int32_t>(words.begin(), words.begin() + 24),
                  (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3, 1,
                                             255, 1, 2, 5, 0, 1, 0}));
        EXPECT_EQ(words[24], -7);   // nothing past the 24 words
        EXPECT_FLOAT_EQ(reals[0], c.aspect_x);
        EXPECT_FLOAT_EQ(reals[1], c.aspect_y);
        EXPECT_FLOAT_EQ(reals[2], 10000.0f);
        EXPECT_FLOAT_EQ(reals[3], c.units / 300 * 0.0254f);
        EXPECT_FLOAT_EQ(reals[4], 2.0f / (0.1f + c.units));
        EXPECT_FLOAT_EQ(reals[5], 5.0f);
        EXPECT_EQ(VxRealWord(reals[6]), -7);
        End(255);
        const std::string file = File();
        EXPECT_NE(file.find(std::string("/PgSta{/vxag save def ") + c.origin + "\n"),
                  std::string::npos);
        const std::vector<Box> box = Boxes(file, "%%BoundingBox:");
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(box[0].llx, c.empty.llx);
        EXPECT_EQ(box[0].lly, c.empty.lly);
        EXPECT_EQ(box[0].urx, c.empty.urx);
        EXPECT_EQ(box[0].ury, c.empty.ury);
    }
}

TEST_F(PsTest, ColourOutputAndResolutionShapeTheProlog) {
    ASSERT_EQ(Open({fd_, 1, 1, 1, 600}), 0);
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    h_.Describe(24, 0, words, reals);
    EXPECT_EQ(words[16], 0);   // colour output
    End(255);
    const std::string file = File();
    EXPECT_NE(Flat(file).find("/RGB{setrgbcolor}def"), std::string::npos);
    EXPECT_EQ(file.find("/Gv{"), std::string::npos);
    EXPECT_NE(Flat(file).find("/Urp [15 {1024 string} repeat] def"), std::string::npos);
    EXPECT_NE(Flat(file).find("/GiM{true 3 colorimage}def"), std::string::npos);
    EXPECT_NE(file.find("/PxR 300 600 div def\n"), std::string::npos);
    EXPECT_NE(file.find("0.24 dup scale}def/PgEnd{vxag restore}def\n"), std::string::npos);
    EXPECT_NE(file.find("%%Pages: 1 \n"), std::string::npos);
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (line == "%%EndProlog") break;
        EXPECT_LE(line.size(), 75u) << line;
    }
}

TEST_F(PsTest, GreyPrologAndDefaultResolution) {
    ASSERT_EQ(Open({fd_, 0, 0, 1}), 0);
    End(255);
    const std::string file = File();
    EXPECT_NE(Flat(file).find("/Gv{setgray}def"), std::string::npos);
    EXPECT_EQ(file.find("/RGB{"), std::string::npos);
    EXPECT_NE(Flat(file).find("/Urp [5 {1024 string} repeat] def"), std::string::npos);
    EXPECT_NE(Flat(file).find("/GiM{image}def"), std::string::npos);
    EXPECT_NE(file.find("/PxR 300 150 div def\n"), std::string::npos);
    EXPECT_NE(file.find("vxag restore showpage}def\n"), std::string::npos);
    EXPECT_NE(file.find("end\nVx$Sta\n%%EndProlog\n%%Page: ? 1 \nPgSta\n0 SlC 0 SlJ 2.613 SmL\n"),
              std::string::npos);
}

// ---------------------------------------------------------------- attributes

TEST_F(PsTest, AttributesAreWrittenOnlyWhenTheyChange) {
    Start();
    struct Step {
        std::int32_t opcode, subtype, value;
        std::vector<vdtest::Operand> operands;
        const char* expected;
    };
    const Step steps[] = {
        {8, 2, 255, {}, "12 SlW\n"},
        {8, 2, 127, {}, "1.49 SlW\n"},           // 1.5 * 127 / 128
        {8, 2, 128, {}, ""},                      // 1.5: a change of 0.1 or less
        {8, 2, 0, {}, "0.01 SlW\n"},
        {12, 2, 10, {}, "1.5 SlW\n"},            // line width factor 1.0
        {8, 2, 122, {}, ""},                      // 1.43
        {11, 0, 0, {300}, ""},                   // 300 selects 1, already in effect
        {11, 0, 0, {8}, "0.646 Gv\n"},           // 30R + 59G + 11B of entry 8
        {11, 0, 0, {300}, "0 Gv\n"},
        {11, 1, 0, {5, 255, 255, 255}, ""},      // another entry: nothing
        {11, 1, 0, {1, 100, 100, 100}, "0.392 Gv\n"},   // the entry in effect: at once
        {8, 1, 12, {}, ""},                       // above 9: type 1, in effect
        {8, 1, 6, {}, "4 15 Ldef\n"},
        {12, 3, 20, {}, "4 30 Ldef\n"},
        {8, 1, 2, {}, "1 SlC\nLt1\n"},
        {8, 1, 1, {}, "0 SlC\n"},
    };
    for (const Step& step : steps) {
        h_.Command(step.opcode, step.subtype, step.value, step.operands);
        EXPECT_EQ(Since(), step.expected) << step.opcode << "/" << step.subtype << "/" << step.value;
    }
    // After a page boundary the colour in effect is unknown: selecting it writes it again.
    End(0);
    PictureStart();
    const std::string page = Since();
    EXPECT_NE(page.find("PgEnd\n%%Page: ? 2 \nPgSta\n"), std::string::npos);
    EXPECT_NE(page.find("0.392 Gv\n"), std::string::npos);
}

TEST_F(PsTest, ColourOutputWritesRgbAndCutsDefinitionsAt255) {
    Start({0, 0, 1, 1});
    h_.Command(11, 1, 0, {254, 10, 20, 30, 40, 50, 60, 70, 80, 90});   // 254, 255, cut
    h_.Command(11, 0, 0, {255});
    EXPECT_EQ(Since(), "0.16 0.2 0.24 RGB\n");
    h_.Command(11, 1, 0, {256, 1, 2, 3});   // ignored
    h_.Command(11, 0, 0, {2});
    EXPECT_EQ(Since(), "1 0 0 RGB\n");
}

// ---------------------------------------------------------------- paths

TEST_F(PsTest, LongPolylinesGoOutInChunksOfAHundredPoints) {
    Start();
    h_.Move(100, 100);
    for (int i = 1; i <= 250; ++i) h_.Draw(100 + 4 * i, 100 + (i % 3));
    h_.Command(10, 0, 0);
    EXPECT_EQ(Chunks(Since()),
              (std::vector<std::string>{"VxS0 99 VxV", "0 99 VxV", "1 52 VxV"}));
}

TEST_F(PsTest, MovesContinueThePathUntilItHoldsFiveHundredPoints) {
    Start();
    for (int line = 0; line < 2; ++line) {
        h_.Move(100, 100 + 10 * line);
        for (int i = 1; i < 10; ++i) h_.Draw(100 + 10 * i, 100 + 10 * line);
    }
    h_.Command(10, 0, 0);
    EXPECT_EQ(Chunks(Since()), (std::vector<std::string>{"VxS0 9 VxV", "1 9 VxR"}));
    // Past 500 points the next move strokes and the next chunk starts a new path.
    for (int line = 0; line < 8; ++line) {
        h_.Move(100, 100 + 10 * line);
        for (int i = 1; i < 90; ++i) h_.Draw(100 + 10 * i, 100 + 10 * line);
    }
    h_.Command(10, 0, 0);
    EXPECT_EQ(Chunks(Since()),
              (std::vector<std::string>{"VxS0 89 VxV", "0 89 VxR", "0 89 VxR", "0 89 VxR",
                                        "0 89 VxR", "0 89 VxR", "1 89 VxR", "VxS1 89 VxV"}));
}

TEST_F(PsTest, DottedLinesEndThePathAtEveryMove) {
    Start();
    h_.Command(8, 1, 2);
    Since();
    for (int line = 0; line < 2; ++line) {
        h_.Move(100, 100 + 10 * line);
        for (int i = 1; i < 10; ++i) h_.Draw(100 + 10 * i, 100 + 10 * line);
    }
    h_.Command(10, 0, 0);
    EXPECT_EQ(Chunks(Since()), (std::vector<std::string>{"VxS9 Vx2", "VxS9 Vx2"}));
}

TEST_F(PsTest, LoneSegmentsGetTheLineWidth) {
    Start();
    h_.Move(500, 500);
    h_.Draw(500, 500);
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "499.3 500 VxS\n1 1.5 0 1 VxV\n");
    h_.Move(500, 500);
    h_.Draw(500.5f, 500);   // 0.5 long: widened to 1.5 less rounding
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "499.5 500 VxS\n1 1.5 0 1 VxV\n");
    h_.Move(500, 500);
    h_.Draw(501, 500);   // 1.0 long, f = -0.5: each end moves 0.2
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "499.8 500 VxS\n1 1.4 0 1 VxV\n");
}

// ---------------------------------------------------------------- markers and arcs

TEST_F(PsTest, MarkersAndArcs) {
    Start();
    h_.Command(4, 6, 0, {0.01f});   // 0.5 * 0.01 * 2312 = 11.56
    h_.Move(300, 400);
    h_.Command(8, 0, 4);
    h_.Command(8, 0, 12);   // above 8: type 0
    EXPECT_EQ(Since(), "4 11.6 300 400 Mark\n0 11.6 300 400 Mark\n");
    // A full circle: the end point within 2 units of the start.
    h_.Move(1100, 1000);
    h_.Point(9, 1000, 1000);
    h_.Point(5, 1101, 1001);
    h_.Command(8, 8, 0);
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "1000 1000 100 0 360 0 1 GcA\nVxE\n");
    // A radius below one unit writes nothing.
    h_.Move(1000.5f, 1000);
    h_.Command(8, 9, 1);
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "VxE\n");   // the arc path is still marked open
}

TEST_F(PsTest, ArcAcrossZeroDegreesWidensTheBoxToTheRight) {
    Start();
    const float r = 100, rad = 3.14159265f / 180;
    h_.Move(1000 + r * std::cos(350 * rad), 1000 + r * std::sin(350 * rad));
    h_.Point(9, 1000, 1000);
    h_.Point(5, 1000 + r * std::cos(10 * rad), 1000 + r * std::sin(10 * rad));
    h_.Command(8, 8, 0);
    End(255);
    const std::string file = File();
    EXPECT_NE(file.find("1000 1000 100 350 10 0 1 GcA\n"), std::string::npos);
    const std::vector<Box> box = Boxes(file, "%%BoundingBox:");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].llx, 20 + 263);        // 0.24 * 1098.5
    EXPECT_EQ(box[0].urx, 20 + 264 + 1);    // 0.24 * (1000 + r)
}

// ---------------------------------------------------------------- fills

TEST_F(PsTest, FillsSolidPredefinedAndTooSmall) {
    Start();
    h_.Command(8, 11, 1);
    h_.Draw(100, 100);
    h_.Draw(200, 100);
    h_.Command(8, 11, 0);   // two points: nothing
    EXPECT_EQ(Since(), "");
    h_.Command(8, 11, 151);   // grey: 24 patterns, 151 is the last
    h_.Draw(100, 100);
    h_.Draw(200, 100);
    h_.Draw(200, 180);
    h_.Command(8, 11, 0);
    EXPECT_EQ(Since(), "100 100 VxS\n0 0 80 100 0 2 VxP\nClP 7 96 96 23 43 Fpdf\n");
    h_.Command(8, 11, 152);   // no fill
    h_.Draw(100, 100);
    h_.Draw(200, 100);
    h_.Draw(200, 180);
    h_.Command(8, 11, 0);
    h_.Command(10, 0, 0);
    EXPECT_EQ(Chunks(Since()), (std::vector<std::string>{"VxS1 3 VxV"}));   // from (200, 180)
}

TEST_F(PsTest, PredefinedPatternWithColourPairs) {
    Start({0, 0, 1, 1});
    h_.Command(8, 11, 128);   // shape 0, white on black: every channel shape 0
    h_.Draw(100, 100);
    h_.Draw(200, 100);
    h_.Draw(200, 180);
    h_.Command(8, 11, 0);
    EXPECT_NE(Since().find("ClP 7 96 96 0 0 0 43 Fpdf\n"), std::string::npos);
    h_.Command(8, 11, 128 + 24 * 3 + 5);   // pair 3: white (A) and green (B), shape 5
    h_.Draw(100, 100);
    h_.Draw(200, 100);
    h_.Draw(200, 180);
    h_.Command(8, 11, 0);
    EXPECT_NE(Since().find("ClP 7 96 96 5 25 5 43 Fpdf\n"), std::string::npos);
}

// ---------------------------------------------------------------- document

TEST_F(PsTest, TrailerBoxPortraitAndLandscape) {
    for (std::int32_t paper : {1, 0}) {
        SCOPED_TRACE(paper);
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
        seen_ = 0;
        Start({0, 0, 0, paper});
        h_.Move(100, 50);
        h_.Draw(1234, 2345);
        End(0);
        End(0);
        End(255);
        const std::string file = File();
        const std::vector<Box> box = Boxes(file, "%%BoundingBox:");
        ASSERT_EQ(box.size(), 1u);
        const Box expected = paper == 1 ? Box{44, 37, 317, 588} : Box{32, 519, 583, 793};
        EXPECT_EQ(box[0].llx, expected.llx);
        EXPECT_EQ(box[0].lly, expected.lly);
        EXPECT_EQ(box[0].urx, expected.urx);
        EXPECT_EQ(box[0].ury, expected.ury);
        EXPECT_NE(file.find("%%Page: ? 3 \n"), std::string::npos);
        EXPECT_NE(file.find("%%Pages: 3 \n"), std::string::npos);
        // The page end does not end the pending path; the core ends the picture first.
        EXPECT_NE(file.find("1.5 SlW\nPgEnd\n"), std::string::npos);
    }
}

TEST_F(PsTest, ReleaseWritesNothingAndASecondEndAddsNothing) {
    Start();
    h_.Move(100, 100);
    h_.Draw(200, 200);
    h_.Command(10, 0, 0);
    Since();
    h_.Release();
    EXPECT_EQ(Since(), "");   // no trailer without the end of the document
    End(255);
    const std::string trailer = Since();
    EXPECT_EQ(trailer.rfind("PgEnd\n%%Trailer\nVx$End Vx$Ps restore\n%%Pages: 1 \n", 0), 0u);
    End(255);
    End(3);
    EXPECT_EQ(Since(), "");
}

TEST_F(PsTest, DeviceEscapeSetsCapJoinAndMiter) {
    Start();
    struct Case {
        std::int32_t function;
        std::vector<std::int32_t> ints;
        std::vector<float> reals;
        const char* expected;
    };
    const Case cases[] = {
        {2335, {5}, {}, "2 SlC\n"},
        {2335, {-3}, {}, "0 SlC\n"},
        {2335, {}, {}, ""},
        {2336, {1}, {10.0f}, "1 SlJ\n10 SmL\n"},
        {2336, {}, {4.5f}, "4.5 SmL\n"},
        {2336, {}, {0.2f}, "1 SmL\n"},   // below 1 an interpreter refuses it
        {77, {1}, {1.0f}, ""},
    };
    for (const Case& c : cases) {
        h_.Escape(c.function, c.ints, c.reals);
        EXPECT_EQ(Since(), c.expected) << c.function;
    }
    End(0);   // the next page repeats the values
    EXPECT_NE(Since().find("PgSta\n0 SlC 1 SlJ 1 SmL\n"), std::string::npos);
}

// ---------------------------------------------------------------- protocol and bad input

TEST_F(PsTest, InquiryAndShortBuffersWriteNothing) {
    Start();
    h_.PresenceInquiry();
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "");
    // A point whose word 0 leaves out y, a colour selection without its index.
    h_.Move(100, 100);
    h_.ExecuteDeclared({5 + 16 * 3, VxRealWord(900), VxRealWord(900)}, 2);
    h_.ExecuteDeclared({11, 8}, 1);
    h_.ExecuteDeclared({4 + 16 * 6, VxRealWord(0.5f)}, 1);
    h_.Draw(200, 100);
    h_.Command(10, 0, 0);
    EXPECT_EQ(Since(), "100 100 VxS\n1 100 0 1 VxV\n");
    // Word 0 beyond the buffer is read no further than the buffer.
    h_.ExecuteDeclared({11 + 16, 250, 1, 2, 3}, 100000);
    h_.Command(11, 2, 0, {7, 1024, 1024, 5});
    h_.Command(8, 11, 7);
    h_.Command(8, 11, 0);
}

TEST_F(PsTest, TextEndsThePathAndMovesToTheBaselineEnd) {
    EXPECT_EQ(vdtest::PackText("abc"), (std::vector<std::int32_t>{0x6162, 0x6300}));
    Start();
    h_.Move(100, 100);
    h_.Draw(200, 100);
    h_.Text(300, 300, 300, 340, 420, 300, "abc");
    h_.Draw(420, 400);
    h_.Command(10, 0, 0);
    // No width factor yet: the text is too narrow to write, but its font is defined.
    EXPECT_EQ(Since(), "100 100 VxS\n1 100 0 1 VxV\n/Courier /GfA 0 Cfont\n420 300 VxS\n1 0 100 1 VxV\n");
}

// ---------------------------------------------------------------- output failures

TEST_F(PsTest, AFailedWriteIsReportedOnceAsAWarning) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(h_.Open({full, 0, 0, 1}), 232);   // the header could not be written
    EXPECT_EQ(h_.Status(), 0);
    h_.Move(0.1f, 0.1f);
    h_.Draw(0.2f, 0.2f);
    h_.Flush();
    EXPECT_EQ(h_.Status(), 0);   // the first failure only
    ::close(full);
    // The next open starts afresh.
    EXPECT_EQ(h_.Open({fd_, 0, 0, 1}), 0);
}

TEST_F(PsTest, ANegativeDescriptorWritesNothing) {
    // What standard output would get is watched through a pipe in its place.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(pipe_fds[1], 1);
    const std::int32_t status = h_.Open({-1, 0, 0, 1});
    h_.Move(0.1f, 0.1f);
    h_.Draw(0.2f, 0.2f);
    End(255);
    h_.Flush();
    ::dup2(saved, 1);
    ::close(saved);
    ::close(pipe_fds[1]);
    char buffer[64];
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    ::close(pipe_fds[0]);
    EXPECT_EQ(status, 232);
    EXPECT_EQ(got, 0);
}

// ---------------------------------------------------------------- golden files and Ghostscript

bool HaveGhostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// Runs gs with the arguments on the file; its standard output and error, and the exit status.
int RunGs(const std::string& args, const fs::path& file, std::string& output) {
    const fs::path log = file.string() + ".gslog";
    const std::string command = "gs -dNOPAUSE -dBATCH -dSAFER " + args + " '" + file.string() +
                                "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    output = Slurp(log);
    fs::remove(log);
    return status;
}

// Every page's drawn box lies inside the trailer's box, widened by slack points, and the reader
// reports no error.
void CheckWithGhostscript(const fs::path& file, std::size_t pages, int slack = 0) {
    std::string out;
    ASSERT_EQ(RunGs("-sDEVICE=bbox", file, out), 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    const std::vector<Box> trailer = Boxes(Slurp(file), "%%BoundingBox:");
    ASSERT_EQ(trailer.size(), 1u);
    const std::vector<Box> drawn = Boxes(out, "%%BoundingBox:");
    ASSERT_EQ(drawn.size(), pages) << out;
    for (const Box& b : drawn) {
        if (b.llx == 0 && b.lly == 0 && b.urx == 0 && b.ury == 0) continue;   // blank page
        EXPECT_GE(b.llx, trailer[0].llx - slack) << out;
        EXPECT_GE(b.lly, trailer[0].lly - slack) << out;
        EXPECT_LE(b.urx, trailer[0].urx + slack) << out;
        EXPECT_LE(b.ury, trailer[0].ury + slack) << out;
    }
}

class PsGolden : public PsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PsGolden, StreamGivesTheKeptFile) {
    const std::string name = GetParam();
    h_.Replay((DataDir() / (name + ".stream")).string(), fd_);
    const std::string written = Slurp(path_);
    const fs::path golden = DataDir() / (name + ".eps");
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << written;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(written, Slurp(golden)) << name;
    // The file ends with its trailer, and only one.
    EXPECT_EQ(written.find("%%Trailer"), written.rfind("%%Trailer"));
    EXPECT_NE(written.find("%%Trailer"), std::string::npos);
    for (std::size_t at = 0, next; at < written.size(); at = next + 1) {
        next = written.find('\n', at);
        if (next == std::string::npos) next = written.size();
        EXPECT_LE(next - at, 80u) << written.substr(at, next - at);
    }
    if (!HaveGhostscript()) GTEST_SKIP() << "gs is not installed";
    std::size_t pages = 0;
    for (std::size_t at = written.find("%%Page: "); at != std::string::npos;
         at = written.find("%%Page: ", at + 1))
        ++pages;
    // Glyphs reach a little past the box of their text, and the renderer rounds the edges of
    // images and pattern tiles outward by a hundredth of a point: one point of slack there.
    const bool texts_or_cells = name == "texts_grey" || name == "cells_colour";
    CheckWithGhostscript(path_, pages, texts_or_cells ? 1 : 0);
    std::string out;
    const fs::path png = path_.string() + ".png";
    EXPECT_EQ(RunGs("-dEPSCrop -sDEVICE=png16m -r36 -sOutputFile='" + png.string() + "'", path_,
                    out),
              0)
        << out;
    fs::remove(png);
}

// One page that calls every procedure of the prolog, grey and colour, checked by Ghostscript.
TEST_F(PsTest, EveryPrologProcedureRunsInGhostscript) {
    if (!HaveGhostscript()) GTEST_SKIP() << "gs is not installed";
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "grey");
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
        ASSERT_EQ(h_.Open({fd_, 0, colour ? 1 : 0, 1}), 0);
        h_.Flush();
        std::string page =
            "/Helvetica /Helv-ISO 0 Cfont [40 0 0 40 0 0] 0 Sfont\n"
            "(GtX) 0 300 2000 GtX 2 (GaX) 0 300 1940 GaX (Gtx2) 0 0 Gtx2 2 (Gax2) 0 0 Gax2\n"
            "(GtxJ) 0 0.5 800 1880 GtxJ 2 (GaxJ) 0 1 0.5 800 1820 GaxJ\n"
            "/Helvetica /Helv-B 4 Cfont /GfH 7 4 MfO [40 0 0 40 0 0] 7 Sfont (Outline) 0 300 1760 GtX\n"
            "1.5 SlW 1 SlC 0 SlC 1 SlJ 0 SlJ 4 SmL Lt1\n";
        page += colour ? "1 0 0 RGB\n" : "0.5 Gv\n";
        int y = 1700;
        for (int kind : {3, 4, 5, 7, 8, 9}) {
            page += std::to_string(kind) + " 30 Ldef 300 " + std::to_string(y) +
                    " VxS 1 400 0 1 VxV\n";
            y -= 30;
        }
        page += "Lt1 300 1400 VxS 0 100 0 100 50 2 VxV 1 50 0 1 100 -50 VxR\n"
                "1 SlC 300 1300 VxS 50 0 50 0 2 Vx2 0 SlC VxE\n"
                "300 1200 VxS 1 -100 0 0 -80 100 0 3 VxP\n"
                "1000 1000 100 0 90 0 1 GcA VxE 1000 800 100 90 0 1 1 GcA VxE\n";
        for (int k = 0; k <= 8; ++k)
            page += std::to_string(k) + " 20 " + std::to_string(1200 + 50 * k) + " 1300 Mark\n";
        page += "300 500 VxS 0 -200 0 0 200 200 0 3 VxP\n";
        page += colour ? "ClP 3 296 496 0 25 24 205 Fpdf\n" : "ClP 3 296 496 3 205 Fpdf\n";
        page += colour ? "0 <102030401020304010203040> 4 UdP\n" : "0 <10203040> 4 UdP\n";
        page += "600 500 VxS 0 -200 0 0 200 200 0 3 VxP ClP 50 600 700 0 2 101 Fudf\n";
        page += colour ? "10 40 900 500 4 PhS <102030401020304010203040> PhP PxE\n"
                         "PsS 900 600 <102030401020304010203040> 4 PxW PxE\n"
                       : "10 40 900 500 4 PhS <10203040> PhP PxE\n"
                         "PsS 900 600 <10203040> 4 PxW PxE\n";
        const std::string body(page);
        ASSERT_EQ(::write(fd_, body.data(), body.size()), static_cast<ssize_t>(body.size()));
        End(255);
        h_.Flush();
        CheckWithGhostscript(path_, 1);
        std::string out;
        EXPECT_EQ(RunGs("-sDEVICE=nullpage", path_, out), 0) << out;
        // Beside its banner and the fonts it loads, the reader says nothing: no error, and none
        // of the "****" warnings it gives for a file it had to repair
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
        EXPECT_EQ(out.find("****"), std::string::npos) << out;
    }
}

// The width and height of a PNG file from its header.
std::pair<int, int> PngSize(const fs::path& png) {
    const std::string bytes = Slurp(png);
    if (bytes.size() < 24) return {0, 0};
    const auto word = [&](std::size_t at) {
        int v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = v * 256 + static_cast<unsigned char>(bytes[at + k]);
        return v;
    };
    return {word(16), word(20)};
}

// The header carries the real box and the orientation, so that a reader of encapsulated files
// crops to the drawing without complaint; the trailer repeats no box.
TEST_F(PsTest, TheHeaderCarriesTheBoxAndTheOrientation) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> options;
        const char* orientation;
        bool wide;   // the cropped page wider than high (the drawing is wider than high)
    };
    const Case cases[] = {
        {"portrait", {0, 0, 0, 1}, "Portrait", true},
        {"landscape turned on the sheet", {0, 0, 0, 0}, "Landscape", false},
        {"landscape for embedding, upright", {0, 1, 0, 0}, "Portrait", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
        seen_ = 0;
        Start(c.options);
        h_.Move(100, 50);
        h_.Draw(2000, 900);
        h_.Command(10, 0, 0);   // the picture ends before the document
        End(255);
        const std::string file = File();
        const std::size_t end = file.find("%%EndComments");
        ASSERT_NE(end, std::string::npos);
        const std::vector<Box> header = Boxes(file.substr(0, end), "%%BoundingBox:");
        ASSERT_EQ(header.size(), 1u) << file.substr(0, end);
        EXPECT_EQ(Boxes(file.substr(end), "%%BoundingBox:").size(), 0u);
        EXPECT_EQ(file.find("(atend)\n%%Pages: 1"), std::string::npos);
        EXPECT_NE(file.find(std::string("%%Orientation: ") + c.orientation + "\n"), std::string::npos);
        const Box& b = header[0];
        EXPECT_EQ(c.wide, b.urx - b.llx > b.ury - b.lly);
        if (!HaveGhostscript()) continue;
        // As a user runs it: no -q, cropped to the box.
        const fs::path png = path_.string() + ".png", log = path_.string() + ".log";
        const std::string command = "gs -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r72 -sOutputFile='" +
                                    png.string() + "' '" + path_.string() + "' >'" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(log);
        const std::string said = Slurp(log);
        EXPECT_EQ(said.find("Warning"), std::string::npos) << said;
        EXPECT_EQ(said.find("Error"), std::string::npos) << said;
        const auto [w, h] = PngSize(png);
        EXPECT_NEAR(w, b.urx - b.llx, 1);
        EXPECT_NEAR(h, b.ury - b.lly, 1);
        fs::remove(png);
        fs::remove(log);
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, PsGolden,
                         ::testing::Values("paths_grey", "fills_colour", "empty", "texts_grey",
                                           "cells_colour"));

}  // namespace
}  // namespace quillane
