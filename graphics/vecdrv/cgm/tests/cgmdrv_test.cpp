// Tests of the CGM driver: number forms of the three encodings, binary framing, the open and
// describe answers, metafile headers and pictures read back by the tests' own reader, and the
// failed-output reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/cgm/cgm_state.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"
#include "graphics/vecdrv/cgm/tests/cgmread.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "platform/recio/recio.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using cgmtest::Element;
using vdtest::Harness;

// Pushing the values one at a time keeps embedded zero bytes, which a C string literal would cut
// at, and the cast takes values above 0x7F without narrowing errors.
std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// Binary mode compares the bytes as they lie on disk. A file that cannot be opened reads as an
// empty string rather than failing here, so a missing file shows up only in the caller's
// comparison.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ------------------------------------------------------------------ number forms

struct FormCase {
    // 2 is the character encoding, 3 the binary one and 4 clear text.
    int encoding;
    const char* what;
    // A plain function pointer, so the lambdas in the table may not capture anything; each one
    // holds its own values.
    void (*write)();
    std::string expected;
};

// In the character form the first byte holds four value bits, with 0x20 for more to follow and
// 0x10 for a minus sign, and later bytes hold five. So 100 is 3 * 32 + 4, bytes 0x63 0x44, and
// 32767 needs a leading zero digit. Reals go the same way in units of 1/65536: 0.5 is 32768, or 1
// * 32^3. Binary reals are a signed whole part and a 16-bit fraction, so -1.5 is -2 plus
// 0x8000/65536.
TEST(CgmForms, EachEncodingWritesTheStatedBytes) {
    const FormCase cases[] = {
        {2, "int 0", [] { std::int32_t v = 0; CGMINT(&v, 1); }, Bytes({0x40})},
        {2, "int -1", [] { std::int32_t v = -1; CGMINT(&v, 1); }, Bytes({0x51})},
        {2, "int 100", [] { std::int32_t v = 100; CGMINT(&v, 1); }, Bytes({0x63, 0x44})},
        {2, "int 40000 cut to 15 bits", [] { std::int32_t v = 40000; CGMINT(&v, 1); },
         Bytes({0x67, 0x62, 0x40})},
        {2, "int 32767", [] { std::int32_t v = 32767; CGMINT(&v, 1); },
         Bytes({0x60, 0x7F, 0x7F, 0x5F})},
        {2, "real 0.5", [] { CGMPAR(0.5f); }, Bytes({0x61, 0x60, 0x60, 0x40})},
        {2, "real 1.0", [] { CGMPAR(1.0f); }, Bytes({0x62, 0x60, 0x60, 0x40})},
        {2, "real 10.0", [] { CGMPAR(10.0f); }, Bytes({0x60, 0x74, 0x60, 0x60, 0x40})},
        {2, "real -2.5", [] { CGMPAR(-2.5f); }, Bytes({0x75, 0x60, 0x60, 0x40})},
        {2, "real tiny", [] { CGMPAR(1e-6f); }, Bytes({0x40})},
        {2, "white", [] { CGMRGB(255, 255, 255); }, Bytes({0x7F, 0x7F, 0x7F, 0x7F})},
        {2, "black", [] { CGMRGB(0, 0, 0); }, Bytes({0x40, 0x40, 0x40, 0x40})},
        {2, "red", [] { CGMRGB(255, 0, 0); }, Bytes({0x64, 0x64, 0x64, 0x64})},
        {3, "int -2", [] { std::int32_t v = -2; CGMINT(&v, 1); }, Bytes({0xFF, 0xFE})},
        {3, "int 70000 cut to 16 bits", [] { std::int32_t v = 70000; CGMINT(&v, 1); },
         Bytes({0x11, 0x70})},
        {3, "real 10.0", [] { CGMPAR(10.0f); }, Bytes({0x00, 0x0A, 0x00, 0x00})},
        {3, "real -1.5", [] { CGMPAR(-1.5f); }, Bytes({0xFF, 0xFE, 0x80, 0x00})},
        {3, "colour", [] { CGMRGB(1, 2, 300); }, Bytes({1, 2, 300 & 0xff})},
        {4, "one int", [] { std::int32_t v = -42; CGMINT(&v, 1); }, "       -42\n"},
        {4, "int too wide", [] { std::int32_t v = 1234567; CGMINT(&v, 1); }, "    ******\n"},
        {4, "real", [] { CGMPAR(2.5f); }, "        2.50000\n"},
        {4, "real in exponent form", [] { CGMPAR(-32767.0f); }, "    -3.2767E+04\n"},
        {4, "colour", [] { CGMRGB(255, 0, 7); }, "    255,  0,  7\n"},
    };
    for (const FormCase& c : cases) {
        // Selecting again before each case is what lets the expected string hold one case's output
        // alone; without it the pending bytes of the previous case would stand in front.
        CgmSelectForTests(c.encoding, 1);
        c.write();
        EXPECT_EQ(CgmPendingForTests(), c.expected) << c.what;
    }
}

TEST(CgmForms, ClearTextIntegerListWrapsAfterEight) {
    CgmSelectForTests(4, 1);
    const std::int32_t v[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    CGMINT(v, 10);
    const std::string out = CgmPendingForTests();
    const auto nl = out.find('\n');
    // The first line is two columns of lead and eight fields of eight columns, 2 + 8 * 8 = 66. The
    // continuation line has no such lead, so the 9 ends in column 8.
    EXPECT_EQ(nl, 66u);
    EXPECT_EQ(out.substr(nl + 1), "       9      10\n");
}

TEST(CgmFraming, BinaryShortLongPaddingAndNoOp) {
    // 30 parameter bytes: short form behind a NO-OP.
    CgmSelectForTests(3, 1);
    // The header word is class << 12 | id << 5 | length, so class 5, id 3 with 30 bytes gives
    // 0x5000 + 0x60 + 30. The size of 34 is two bytes of NO-OP, two of header and 15 integers of
    // two bytes.
    CGMELM(5, 3);
    for (int i = 0; i < 15; ++i) { std::int32_t v = i; CGMINT(&v, 1); }
    CGMEND();
    std::string out = CgmPendingForTests();
    ASSERT_EQ(out.size(), 34u);
    EXPECT_EQ(out.substr(0, 4), Bytes({0, 0, 0x50, 0x60 + 30}));
    // 33 bytes: long form with a padding byte.
    CgmSelectForTests(3, 1);
    // From 31 bytes up the length field holds the mark 31 and the true length follows in its own
    // word, here 0x1040 + 31 and then 33.
    CGMELM(1, 2);
    std::int32_t filler[15] = {};
    // Fifteen zero integers make 30 bytes, and the three colour bytes after them bring the total
    // to the odd 33.
    CGMINT(filler, 15);
    CGMRGB(9, 9, 9);   // 33 bytes: odd
    CGMEND();
    out = CgmPendingForTests();
    EXPECT_EQ(out.substr(0, 4), Bytes({0x10, 0x40 + 31, 0, 33}));
    std::vector<std::string> problems;
    const auto read = cgmtest::ReadBinary(out, problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(read.size(), 1u);
    // The length counts the parameters without the padding, so the reader must give back 33 bytes
    // although the file holds 34 after the four header bytes.
    EXPECT_EQ(read[0].params.size(), 33u);
    ASSERT_EQ(out.size(), 4u + 33u + 1u);
    EXPECT_EQ(out.back(), '\0');
    // A marker at (2, 3).
    CgmSelectForTests(3, 1);
    CGMELM(4, 3);
    CGMPAR(2.0f);
    CGMPAR(3.0f);
    CGMEND();
    // Two reals of four bytes make a length of 8, so the header is 0x4000 + 0x60 + 8 = 0x4068,
    // again behind a two-byte NO-OP.
    EXPECT_EQ(CgmPendingForTests(), Bytes({0, 0, 0x40, 0x68, 0, 2, 0, 0, 0, 3, 0, 0}));
}

// The cases sit where the opcode rule changes. Class 0 counts up from 0x20, so id 5 is 0x24, but
// class 1 id 13 is 0x2D, one more than that rule gives. Class 4 id 3 is a single byte while id 12
// needs the prefix 0x34, and class 5 moves from column 0x20 to 0x30 between ids 8 and 9 and to the
// prefix 0x36 by id 21.
TEST(CgmFraming, CharacterOpcodesByClass) {
    struct { int cls, id; std::string bytes; } cases[] = {
        {0, 1, "\x30\x20\n"}, {0, 5, "\x30\x24\n"}, {1, 13, "\x31\x2D\n"}, {4, 3, "\x22\n"},
        {4, 12, "\x34\x20\n"}, {5, 8, "\x35\x27\n"}, {5, 9, "\x35\x30\n"}, {5, 21, "\x36\x20\n"},
        {5, 34, "\x36\x30\n"}, {7, 1, "\x37\x21\n"},
    };
    for (const auto& c : cases) {
        CgmSelectForTests(2, 1);
        CGMELM(c.cls, c.id);
        CGMEND();
        EXPECT_EQ(CgmPendingForTests(), c.bytes) << c.cls << "," << c.id;
    }
}

// ------------------------------------------------------------------ the driver

class CgmTest : public ::testing::Test {
protected:
    void SetUp() override {
        SyFixedFacts facts;
        // The clock is pinned because the metafile carries text that must come out the same on
        // each run, above all for the byte-for-byte comparison with the stored files.
        facts.now = 1797552000;
        SySetFixedFacts(&facts);
        // The counter separates the tests of one process and the process id separates test
        // processes running side by side, so no two fixtures share an output file.
        static int serial = 0;
        path_ = fs::temp_directory_path() /
                ("cgmdrv_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        // The descriptor is still -1 if SetUp failed before opening the file.
        if (fd_ >= 0) ::close(fd_);
        std::error_code ec;
        fs::remove(path_, ec);
        SySetFixedFacts(nullptr);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(h_.Problems().empty()) << h_.Problems().front();
    }
    // The display manager's option words for the encoding (2, 3), a 270 x 190 mm page.
    std::int32_t OpenAs(int encoding, std::vector<std::int32_t> options = {}) {
        // The words used here are the channel, the metric flag, the encoding, a raster size at
        // index 3, the page width and height in centimetres at 5 and 6, and the background at 7,
        // where 1 is white and 0 black. The default is filled in here because a default argument
        // cannot read the member fd_.
        if (options.empty()) options = {fd_, 1, encoding, 0, 0, 27, 19, 1, 0, 0};
        h_.Prepare();
        return h_.Open(options);
    }
    // Sends the closing command before the release, then reads the file back through its path, so
    // fd_ stays open for a second run or for TearDown. When the output went to another channel or
    // unit, the result is only what path_ holds.
    std::string Close() {
        h_.Command(8, 4, 255);
        h_.Release();
        return Slurp(path_);
    }
    // Any encoding other than 3 goes to the character reader, so callers pass 2 or 3; clear text
    // is checked as text instead.
    static std::vector<Element> Read(const std::string& file, int encoding) {
        std::vector<std::string> problems;
        auto elements = encoding == 3 ? cgmtest::ReadBinary(file, problems)
                                      : cgmtest::ReadCharacter(file, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        return elements;
    }
    // Lists the outer elements only. Those inside the defaults element (1, 12) are in its nested
    // list and need a call of their own.
    static std::vector<std::pair<int, int>> Ids(const std::vector<Element>& elements) {
        std::vector<std::pair<int, int>> ids;
        for (const auto& e : elements) ids.emplace_back(e.cls, e.id);
        return ids;
    }

    Harness h_{&CGMDRV};
    fs::path path_;
    int fd_ = -1;
};

TEST_F(CgmTest, OpenAnswersAndDescribe) {
    EXPECT_EQ(OpenAs(3, {fd_, 1, 3, 0, 0, 29, 21, 1, 0, 0}), 0);
    EXPECT_EQ(VxControl().param[5], 1067);
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    h_.Describe(30, 10, words, reals);
    ASSERT_GE(words.size(), 24u);
    ASSERT_GE(reals.size(), 7u);
    const std::vector<std::int32_t> head(words.begin(), words.begin() + 24);
    EXPECT_EQ(head, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 33, 1, 1, 4, 0,
                                               255, 1, 2, 8, 0, 1, 0}));
    // The aspect is width over height, and the height of 21 cm comes back in metres as 0.21.
    EXPECT_NEAR(reals[0], 29.0 / 21.0, 1e-5);
    EXPECT_FLOAT_EQ(reals[1], 1.0f);
    EXPECT_FLOAT_EQ(reals[3], 0.21f);
    // The raster size word is 0 here and the answer is based on 512; the next test passes 1000 and
    // gets 1 / 1000.1 from it.
    EXPECT_FLOAT_EQ(reals[4], 1.0f / 512.1f);
    Close();
}

TEST_F(CgmTest, NonMetricPageAndRasterOptions) {
    // With the metric flag and both page sizes 0, the aspect falls back to 1.42 and the height to
    // 1. Without a metric size there must be no SCALING MODE element (2, 1) in the file either.
    OpenAs(3, {fd_, 0, 3, 1000, 0, 0, 0, 1, 0, 0});
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    h_.Describe(0, 7, words, reals);
    ASSERT_GE(reals.size(), 7u);
    EXPECT_NEAR(reals[0], 1.42, 1e-6);
    EXPECT_FLOAT_EQ(reals[3], 1.0f);
    EXPECT_FLOAT_EQ(reals[4], 1.0f / 1000.1f);
    EXPECT_FLOAT_EQ(reals[6], 1.0f / 1000.1f);
    const auto elements = Read(Close(), 3);
    for (const auto& e : elements) EXPECT_NE(std::make_pair(e.cls, e.id), std::make_pair(2, 1));
}

TEST_F(CgmTest, BinaryOpenAndReleaseStructure) {
    OpenAs(3);
    // These controls and the flush must leave no element behind; the expected list is what opening
    // and closing alone produce.
    h_.Control(2);
    h_.Control(9);
    h_.Flush();
    const auto elements = Read(Close(), 3);
    // The checks below and in other tests use positions in this list: 2 is the description, 12 the
    // character set list, 13 the defaults, 14 the picture name, 15 the background and 16 the
    // scaling mode. A new header element shifts them all.
    const std::vector<std::pair<int, int>> expected = {
        {0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10},
        {1, 11}, {1, 14}, {1, 12}, {0, 3}, {2, 7}, {2, 1}, {2, 3}, {2, 5}, {0, 4},
        {5, 3}, {5, 28}, {5, 4}, {5, 14}, {0, 5}, {0, 2}};
    EXPECT_EQ(Ids(elements), expected);
    ASSERT_EQ(elements.size(), expected.size());
    // A binary string starts with a length byte, so its text begins at offset 1.
    EXPECT_EQ(elements[0].params.substr(1, 4), "CGM ");
    EXPECT_EQ(elements[2].params, std::string(1, 26) + "VOXA-F: CGM driver 1994-06");
    EXPECT_EQ(elements[12].params.size(), 11u * 4u);
    const auto& defaults = elements[13].nested;
    EXPECT_EQ(Ids(defaults), (std::vector<std::pair<int, int>>{
                                 {3, 2}, {2, 4}, {2, 6}, {5, 11}, {5, 19}, {5, 34}}));
    ASSERT_EQ(defaults.size(), 6u);
    // The 27 x 19 page in the middle of a 16:9 picture (19 x 16 / 9 wide).
    EXPECT_DOUBLE_EQ(cgmtest::BinReal(defaults[2].params, 0), 0.0);
    // The extent is four reals of four bytes, the lower left corner at offsets 0 and 4 and the
    // upper right at 8 and 12. 19 * 16 / 9 is about 33.778, and the tolerance leaves room for the
    // 1/65536 step of the fraction.
    EXPECT_NEAR(cgmtest::BinReal(defaults[2].params, 8), 19.0 * 16 / 9, 2e-5);
    EXPECT_DOUBLE_EQ(cgmtest::BinReal(defaults[2].params, 12), 19.0);
    EXPECT_EQ(cgmtest::BinInt(defaults[4].params, 0), 2);
    EXPECT_EQ(defaults[5].params.size(), 26u);
    EXPECT_EQ(elements[14].params, std::string(1, 11) + "PICTURE 001");
    EXPECT_EQ(elements[15].params, Bytes({255, 255, 255}));
    EXPECT_EQ(cgmtest::BinInt(elements[16].params, 0), 1);
    // The two-byte mode comes first, so the factor is at offset 2. It is the millimetres in one
    // page unit: 27 units * 10 are the 270 mm of the page.
    EXPECT_DOUBLE_EQ(cgmtest::BinReal(elements[16].params, 2), 10.0);
}

TEST_F(CgmTest, NegativeSizeDropsVdcExtentAndBlackBackground) {
    OpenAs(3, {fd_, 1, 3, 0, 0, 27, -19, 0, 0, 0});
    const auto elements = Read(Close(), 3);
    ASSERT_GT(elements.size(), 15u);
    // A negative height keeps the page from being announced, so the defaults must hold no VDC
    // EXTENT (2, 6).
    for (const auto& e : elements[13].nested) EXPECT_FALSE(e.cls == 2 && e.id == 6);
    EXPECT_EQ(elements[15].params, Bytes({0, 0, 0}));
}

// A page narrower than 16:9 lies in the middle of a 16:9 picture: every point moves right by
// the margin. A wider page, or one without a VDC EXTENT, keeps its points where they were. A
// text's top line lies 1/274 of the picture's width (the default extent's 1 without one) above
// 1.55 character heights.
TEST_F(CgmTest, NarrowPageLiesInTheMiddleOfASixteenByNinePicture) {
    // For 27 x 19 the picture is 33.778 wide and the margin (33.778 - 27) / 2 = 3.389. A 40 x 19
    // page is already wider than 16:9 (2.105 against 1.778) and keeps its own width.
    const struct Case {
        std::int32_t w, h;
        bool extent;
        double width, margin;
    } cases[] = {{27, 19, true, 19.0 * 16 / 9, (19.0 * 16 / 9 - 27) / 2}, {40, 19, true, 40, 0}, {27, -19, false, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
        OpenAs(3, {fd_, 1, 3, 0, 0, k.w, k.h, 1, 0, 0});
        h_.Command(10, 1, 0);
        h_.Move(0.5f, 0.5f);   // the middle of the drawing square (19 x 19)
        h_.Draw(1.0f, 0.5f);
        h_.Command(4, 7, 0, {0.7f, 1.0f});
        // The second point is 0.1 * 19 above the first, which gives the height, and the third is
        // 0.5 * 19 = 9.5 along, shared by two characters. The text is placed at the middle of that
        // run, 9.5 + 4.75 = 14.25, and on the first page its y is 4.75 + 2.945 + 0.123 = 7.818.
        h_.Text(0.5f, 0.25f, 0.5f, 0.35f, 1.0f, 0.25f, "AB");   // 1.9 high, 4.75 an advance
        h_.Command(10, 0, 0);
        h_.Move(0.0f, 0.0f);   // the pen back where a fresh state has it (no margin in the last case)
        const auto elements = Read(Close(), 3);
        const Element* extent = nullptr;
        for (const auto& e : elements[13].nested)
            if (e.cls == 2 && e.id == 6) extent = &e;
        // Fatal, since a missing extent would leave a null pointer for the next check to read
        // through.
        ASSERT_EQ(extent != nullptr, k.extent);
        if (k.extent) EXPECT_NEAR(cgmtest::BinReal(extent->params, 8), k.width, 2e-5);
        const Element* line = nullptr;
        // Keeps the last match; the pointers stay valid because the element list is not changed
        // after reading.
        for (const auto& e : elements)
            if (e.cls == 4 && e.id == 1) line = &e;
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(cgmtest::BinReal(line->params, 0), 9.5 + k.margin, 2e-4);
        EXPECT_NEAR(cgmtest::BinReal(line->params, 4), 9.5, 2e-4);
        EXPECT_NEAR(cgmtest::BinReal(line->params, 8), 19.0 + k.margin, 2e-4);
        const Element* text = nullptr;
        for (const auto& e : elements)
            if (e.cls == 4 && e.id == 4) text = &e;
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(cgmtest::BinReal(text->params, 0), 14.25 + k.margin, 2e-4);
        EXPECT_NEAR(cgmtest::BinReal(text->params, 4), 4.75 + 1.55 * 1.9 + k.width / 274, 2e-4);
        // Both steps are needed before the next case writes to the same descriptor: without the
        // truncation a shorter file would keep the old tail, and without the seek the output would
        // start at the old offset behind a hole of zero bytes.
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
    }
}

TEST_F(CgmTest, ThreePicturesAndNothingAfterTheEnd) {
    OpenAs(3);
    // Opening starts the first picture and each of these commands starts another, which makes the
    // three names expected below.
    h_.Command(8, 4, 0);
    h_.Command(8, 4, 0);
    h_.Command(8, 0, 0);   // a marker at the starting pen position
    const auto file = Close();
    // The metafile is already ended and released, so further commands must leave the file exactly
    // as it was.
    h_.Command(8, 4, 255);
    h_.Command(8, 0, 0);
    EXPECT_EQ(Slurp(path_), file);
    const auto elements = Read(file, 3);
    std::vector<std::string> names;
    for (const auto& e : elements)
        if (e.cls == 0 && e.id == 3) names.push_back(e.params.substr(1));
    EXPECT_EQ(names, (std::vector<std::string>{"PICTURE 001", "PICTURE 002", "PICTURE 003"}));
    ASSERT_GE(elements.size(), 3u);
    // The last two elements end the picture and the metafile, so the marker is third from the end.
    // Its eight zero bytes are the point (0, 0): the starting pen has no margin added, even on
    // this narrow page.
    EXPECT_EQ(elements[elements.size() - 3].cls, 4);
    EXPECT_EQ(elements[elements.size() - 3].params, std::string(8, '\0'));
    EXPECT_EQ(elements.back().id, 2);
}

TEST_F(CgmTest, CharacterEncodingMatchesBinary) {
    OpenAs(2);
    const auto file = Close();
    EXPECT_EQ(file.substr(0, 10), Bytes({0x30, 0x20, 0x1B, 0x5C, 0x1B, 0x58}) + "CGM ");
    const auto chars = Read(file, 2);
    ::ftruncate(fd_, 0);
    ::lseek(fd_, 0, SEEK_SET);
    // A fresh harness lets the binary run start from the same state as the character run, so a
    // difference comes from the encoding alone.
    h_ = Harness(&CGMDRV);
    OpenAs(3);
    const auto binary = Read(Close(), 3);
    EXPECT_EQ(Ids(chars), Ids(binary));
    ASSERT_EQ(chars.size(), binary.size());
    EXPECT_EQ(Ids(chars[13].nested), Ids(binary[13].nested));
    // VDC EXTENT agrees within the forms' precision.
    const auto ext = cgmtest::CharNumbers(chars[13].nested[2].params);
    ASSERT_EQ(ext.size(), 4u);
    // The character reader returns whole numbers in units of 1/65536, so they are scaled back
    // first. Two units of tolerance allow each form its own rounding.
    EXPECT_NEAR(ext[2] / 65536.0, cgmtest::BinReal(binary[13].nested[2].params, 8), 2.0 / 65536);
    EXPECT_NEAR(ext[3] / 65536.0, cgmtest::BinReal(binary[13].nested[2].params, 12), 2.0 / 65536);
    // SCALING MODE: metric, 10.0.
    EXPECT_EQ(cgmtest::CharNumbers(chars[16].params), (std::vector<std::int64_t>{1, 655360}));
}

TEST_F(CgmTest, ClearTextOnAUnitWithQuotesDoubled) {
    const int unit = 77;
    recio::OpenOptions options;
    options.file = path_.string() + ".txt";
    options.status = "REPLACE";
    ASSERT_EQ(recio::open(unit, options), 0);
    // For clear text the first word is a record unit and not a file descriptor, so the output goes
    // to the unit opened above and path_ stays empty.
    OpenAs(4, {unit, 1, 4, 0, 0, 27, 19, 1, 0, 0});
    Close();
    // The unit is closed before the file is read, so that its records have reached the disk.
    recio::close(unit);
    const std::string text = Slurp(options.file);
    fs::remove(options.file);
    EXPECT_EQ(text.rfind(" Beg_MF\n    \"CGM ", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find(" REAL_Prec\n    -3.2767E+04\n    32767.00000\n         5\n ;\n"),
              std::string::npos);
    // This element carries its terminator on its own line, unlike EndMF_Defaults, whose " ;"
    // follows on the next one.
    EXPECT_NE(text.find(" BegMF_Defaults ;\n"), std::string::npos);
    EXPECT_NE(text.find(" EndMF_Defaults\n ;\n BegPic\n    \"PICTURE 001\"\n ;\n"),
              std::string::npos);
    EXPECT_NE(text.find(" ScaleMode\n    METRIC\n       10.00000\n ;\n"), std::string::npos);
    EXPECT_NE(text.find(" CharSetList\n    STD94\n    \"B\"\n"), std::string::npos);
    EXPECT_TRUE(text.size() > 11 && text.substr(text.size() - 11) == " End_MF\n ;\n");

}

TEST(CgmForms, ClearTextStringsDoubleEmbeddedQuotes) {
    CgmSelectForTests(4, 1);
    cgm_detail::CharString("say \"hi\"");
    // Each inner quote becomes two, so the three quotes at the end are the doubled one and the
    // closing one.
    EXPECT_EQ(CgmPendingForTests(), "    \"say \"\"hi\"\"\"\n");
    CgmSelectForTests(2, 1);
    cgm_detail::CharString("a\"");
    // The character form brackets a string with ESC X and ESC \, so a quote inside needs no
    // doubling.
    EXPECT_EQ(CgmPendingForTests(), "\x1bXa\"\x1b\\");
}

TEST_F(CgmTest, FailedWritesAreReported) {
    // This device opens normally but refuses each write for lack of space, so the failure comes
    // from the output and not from the open. Systems without it skip the test.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(OpenAs(3, {full, 1, 3, 0, 0, 27, 19, 1, 0, 0}), 232);
    // The open has already handed out the 232, so asking again must give 0: a failure is reported
    // once.
    EXPECT_EQ(h_.Status(), 0);
    Close();
    ::close(full);
    // A negative channel writes nothing anywhere and reports 232.
    EXPECT_EQ(OpenAs(3, {-1, 1, 3, 0, 0, 27, 19, 1, 0, 0}), 232);
    h_.Command(8, 4, 0);
    EXPECT_EQ(Close(), "");
    // Clear text on a unit that is not open: the failed records are reported once.
    EXPECT_EQ(OpenAs(4, {81, 1, 4, 0, 0, 27, 19, 1, 0, 0}), 232);
    EXPECT_EQ(h_.Status(), 0);
    Close();
}

// The open-and-release file of each encoding, byte for byte (fixed clock).
TEST_F(CgmTest, OpenAndReleaseGoldenFiles) {
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "graphics/vecdrv/cgm/tests/data";
    for (int encoding : {2, 3, 4}) {
        const char* name = encoding == 2 ? "empty.cgmc" : encoding == 3 ? "empty.cgm" : "empty.cgmt";
        std::string file;
        // Clear text needs a record unit and a file of its own, while the other two encodings take
        // turns on fd_, which is emptied and rewound before each.
        if (encoding == 4) {
            recio::OpenOptions options;
            options.file = path_.string() + ".txt";
            options.status = "REPLACE";
            ASSERT_EQ(recio::open(78, options), 0);
            OpenAs(4, {78, 1, 4, 0, 0, 27, 19, 1, 0, 0});
            Close();
            recio::close(78);
            file = Slurp(options.file);
            fs::remove(options.file);
        } else {
            ::ftruncate(fd_, 0);
            ::lseek(fd_, 0, SEEK_SET);
            OpenAs(encoding);
            file = Close();
        }
        // With this variable set the stored files are overwritten and nothing is compared, so the
        // run passes whatever the driver wrote; check the changed files before keeping them.
        if (std::getenv("QUILLANE_REGENERATE_GOLDEN")) {
            std::ofstream(data / name, std::ios::binary) << file;
            continue;
        }
        // A missing stored file reads as empty and therefore fails here.
        EXPECT_EQ(file, Slurp(data / name)) << name;
    }
}

// Clear text read back: element names in order, each element ended by its own " ;" line.
TEST_F(CgmTest, ClearTextElementsMatchTheBinaryOnes) {
    recio::OpenOptions options;
    options.file = path_.string() + ".txt";
    options.status = "REPLACE";
    ASSERT_EQ(recio::open(79, options), 0);
    OpenAs(4, {79, 1, 4, 0, 0, 27, 19, 1, 0, 0});
    h_.Command(10, 1, 0);
    h_.Command(8, 0, 0);
    Close();
    recio::close(79);
    std::istringstream in(Slurp(options.file));
    fs::remove(options.file);
    std::vector<std::string> names;
    // True between an element's name line and its " ;" line, which is how parameters outside an
    // element and elements without an end are noticed.
    bool open = false;
    std::string line;
    while (std::getline(in, line)) {
        // This test must come before the last branch, which would take a lone " ;" for an element
        // name because it too starts with one space.
        if (line == " ;") {
            EXPECT_TRUE(open) << "end without element";
            open = false;
        } else if (line.rfind("    ", 0) == 0 || line.rfind("  ", 0) == 0) {
            // Two or more leading spaces mark a parameter line, including the continuation lines
            // of long integer lists.
            EXPECT_TRUE(open) << "parameter outside an element: " << line;
        } else if (line == " BegMF_Defaults ;") {
            // Not marked as open, since the line ends itself and the elements that follow are the
            // defaults, listed here in one row with the outer ones.
            names.push_back("MF_Defaults");
        } else if (line == " EndMF_Defaults") {
            open = true;   // its " ;" follows
        } else {
            ASSERT_EQ(line.substr(0, 1), " ") << line;
            EXPECT_FALSE(open) << "element inside an element: " << line;
            names.push_back(line.substr(1));
            open = true;
        }
    }
    EXPECT_FALSE(open);
    // The same order as in the binary structure test, with the nested defaults written out after
    // MF_Defaults. MarkerType, MarkerSize and Marker come on top of what a bare open and close
    // write.
    const std::vector<std::string> expected = {
        "Beg_MF", "MF_Version", "MF_Desc", "VDC_Type", "INTEGER_Prec", "REAL_Prec", "INDEX_Prec",
        "ColrPrec", "ColrIndexPrec", "MaxColrIndex", "ColrValueExt", "MF_ElemList", "CharSetList",
        "MF_Defaults", "VDC_RealPrec", "MarkerSizeMode", "VDC_Ext", "TextPrec", "CharSetIndex",
        "ColrTable", "BegPic", "BackColr", "ScaleMode", "LineWidthMode", "EdgeWidthMode", "BegPicBody",
        "LineWidth", "EdgeWidth", "LineColr", "TextColr", "MarkerType", "MarkerSize",
        "Marker", "EndPic", "End_MF"};
    EXPECT_EQ(names, expected);
}

TEST_F(CgmTest, PictureNamesPastNineHundredNinetyNine) {
    OpenAs(3);
    for (int i = 0; i < 1000; ++i) h_.Command(8, 4, 0);
    const auto elements = Read(Close(), 3);
    std::vector<std::string> last;
    for (const auto& e : elements)
        if (e.cls == 0 && e.id == 3) last.push_back(e.params.substr(1));
    // The open gives one picture and the loop a thousand more. The number has three digits, so
    // index 998 is the last that fits and later names carry stars instead of wrapping round.
    ASSERT_EQ(last.size(), 1001u);
    EXPECT_EQ(last[998], "PICTURE 999");
    EXPECT_EQ(last[999], "PICTURE ***");
    EXPECT_EQ(last[1000], "PICTURE ***");
}

// Smoke check by an office suite's metafile import, when one is installed.
// The office suite's import shows the whole picture on its 16:9 slide: a text at the lower edge
// of the 27 x 19 page is in the PDF.
TEST_F(CgmTest, OfficeImportConvertsTheBinaryFile) {
    if (std::system("command -v soffice && command -v pdftotext && command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no soffice or poppler's pdftotext/pdfinfo";
    OpenAs(3);
    h_.Command(10, 1, 0);
    h_.Command(4, 7, 0, {0.7f, 1.0f});
    // The baseline is at 0.06 * 19 = 1.14 cm above the lower edge, 17.86 cm from the top, so an
    // import that cuts off the foot of the page loses this text.
    h_.Text(0.6f, 0.06f, 0.6f, 0.09f, 0.9f, 0.06f, "LOWER EDGE");   // below 15.75 of the 19 cm
    Close();
    const fs::path dir = path_.string() + ".d";
    fs::create_directories(dir / "profile");
    const fs::path input = dir / "empty.cgm";
    // The copy has the extension .cgm, which the test's output file lacks, and its base name
    // decides the name of the PDF looked for below.
    fs::copy_file(path_, input);
    // A profile inside the scratch directory keeps the conversion apart from the user's own
    // settings and from an instance already running.
    const std::string command = "cd '" + dir.string() + "' && soffice --headless -env:UserInstallation=file://" +
                                (dir / "profile").string() + " --convert-to pdf '" + input.string() +
                                "' >/dev/null 2>&1";
    std::system(command.c_str());
    // The exit status of the conversion is not used; the PDF being there is the proof that it
    // worked.
    ASSERT_TRUE(fs::exists(dir / "empty.pdf"));
    const std::string read = "cd '" + dir.string() + "' && pdfinfo empty.pdf > info.txt && pdftotext empty.pdf text.txt";
    ASSERT_EQ(std::system(read.c_str()), 0);
    const std::string info = Slurp(dir / "info.txt");
    float width = 0, height = 0;
    const auto at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %f x %f", &width, &height), 2) << info;
    // The page must have the ratio of the 16:9 picture, about 1.78, and not the 1.42 of the bare
    // 27 x 19 page.
    EXPECT_NEAR(width / height, 16.0f / 9.0f, 0.01f) << info;
    EXPECT_NE(Slurp(dir / "text.txt").find("LOWER EDGE"), std::string::npos) << Slurp(dir / "text.txt");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace quillane
