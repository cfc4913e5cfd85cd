// Tests of the SVG driver: number and colour formats, opening (size, descriptor, name, title),
// documents and pages, paths, arcs and markers, golden files of a two-page-break stream, and
// checks of every file by xmllint and rsvg-convert when they are installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/svg/svg_state.h"
#include "graphics/vecdrv/svg/svgdrv.h"
#include "graphics/vecdrv/testkit/harness.h"

#include "graphics/vecdrv/svg/tests/svgtest.h"

namespace quillane {
namespace {

using namespace svgtest;
using vdtest::Harness;

// ------------------------------------------------------------------ formats

TEST_F(SvgTest, NumberAndColourFormats) {
    // Opening leaves the document's head in the driver's pending text. The loop clears that text
    // before the first case, so the output of this test is no complete document and is not read.
    Start();
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* expected;
    };
    // Reals are rounded to the given number of decimals, then trailing zeros and a bare point are
    // dropped: 3.97 at one decimal rounds to 4.0 and is written 4, while 2.5 at two decimals stays
    // 2.5. A caret in a literal is a line end that is written only after other text, so the second
    // caret of ab^^c^ adds nothing.
    const std::vector<Case> cases = {
        {"zero", [] { SvgInt(0); }, "0"},
        {"negative integer", [] { SvgInt(-42); }, "-42"},
        {"six digits", [] { SvgInt(999999); }, "999999"},
        {"real one decimal", [] { SvgReal(0.2f, 1); }, "0.2"},
        {"whole real drops the point", [] { SvgReal(12.0f, 1); }, "12"},
        {"3.97 rounds to 4", [] { SvgReal(3.97f, 1); }, "4"},
        {"default width on A4", [] { SvgReal(7.8f, 1); }, "7.8"},
        {"negative rounding to zero keeps its sign", [] { SvgReal(-0.01f, 1); }, "-0"},
        {"two decimals", [] { SvgReal(2.5f, 2); }, "2.5"},
        {"three decimals", [] { SvgReal(0.1234f, 3); }, "0.123"},
        {"colour 2", [] { SvgColour(2); }, "\"#ff0000\""},
        {"colour 9", [] { SvgColour(9); }, "\"#236b8e\""},
        {"conditional line end after text", [] { SvgLit("ab^^c^"); }, "ab\nc\n"},
    };
    for (const Case& c : cases) {
        SvgClearPendingForTests();
        c.write();
        EXPECT_EQ(SvgPendingForTests(), c.expected) << c.what;
    }
    // Drops the last case's characters so that a later flush cannot send them to the file.
    SvgClearPendingForTests();
}

// A plot file is written in large pieces: nothing reaches it before the buffer is full or
// flushed, a picture's end included; then every byte, in order.
TEST_F(SvgTest, BufferIsWrittenOutWhenFullOrFlushed) {
    Start();
    // Sends out the document's head first, so that the size taken next is a fixed base and the
    // byte counts below start from an empty buffer.
    h_.Flush();
    const auto before = fs::file_size(path_);
    SvgClearPendingForTests();
    const std::size_t held = svg_detail::kHeldBytes;
    // Stops one character short of the limit, where the file must not have grown. The single y
    // then fills the buffer exactly and the whole block goes out at once.
    for (std::size_t i = 0; i + 1 < held; ++i) SvgLit("x");
    EXPECT_EQ(fs::file_size(path_), before);
    SvgLit("y");
    EXPECT_EQ(fs::file_size(path_), before + held);
    EXPECT_EQ(SvgPendingForTests(), "");
    SvgLit("z^");
    PictureEnd();   // a write-out point: still held
    EXPECT_EQ(fs::file_size(path_), before + held);
    h_.Flush();
    const std::string text = Slurp(path_);
    // The seven further bytes are z, its line end and the five bytes of the group end. Reading
    // from two bytes before the end of the full block, at x and y, shows that nothing is lost,
    // doubled or reordered where the two writes meet.
    ASSERT_EQ(text.size(), before + held + 7);
    EXPECT_EQ(text.substr(before + held - 2), "xyz\n</g>\n");
}

// ------------------------------------------------------------------ open and documents

TEST_F(SvgTest, OpenCases) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> more;   // option words 2..
        const char* title;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    // Option words 6 and 7 are the page's width and height in millimetres. The shorter side gets
    // 8191 units and the other follows in proportion: 8191 * 297 / 210 gives 11584, and 8191 * 200
    // / 100 gives 16382. A width of 0 falls back to a page of 150 by 150 mm. Word 2 is the
    // background: -1 leaves the rectangle out, 0 gives white and 2 gives red. In the title, markup
    // characters become numeric references and control characters vanish, except the tab.
    const std::vector<Case> cases = {
        {"A4 landscape", {-1, 0, 0, 0, 297, 210}, "",
         {"<svg width=\"297mm\" height=\"210mm\" version=\"1.1\"\n",
          "     viewBox=\"0 0 11584 8191\" preserveAspectRatio=\"none\"\n",
          "<title>VOXA-F SVG</title>\n", "<g id=\"g1\" stroke-width=\"7.8\">\n"},
         {"<rect"}},
        {"missing size", {0, 0, 0, 0, 0, 210}, "Hull lines",
         {"<svg width=\"150mm\" height=\"150mm\" version=\"1.1\"\n",
          "     viewBox=\"0 0 8191 8191\" preserveAspectRatio=\"none\"\n",
          "<title>Hull lines</title>\n",
          "<rect x=\"0\" y=\"0\" width=\"8191\" height=\"8191\" fill=\"#ffffff\" />\n"},
         {}},
        {"portrait, background 2", {2, 0, 0, 0, 100, 200}, "a<b>&\"c\x01\x1f\td",
         {"     viewBox=\"0 0 8191 16382\" preserveAspectRatio=\"none\"\n",
          "<title>a&#60;b&#62;&#38;&#34;c\td</title>\n",
          "<rect x=\"0\" y=\"0\" width=\"8191\" height=\"16382\" fill=\"#ff0000\" />\n"},
         {"\x01"}},
    };
    for (const Case& c : cases) {
        SetNames("", c.title);
        // The descriptor keeps its offset from the case before, so both steps are needed. Without
        // the truncation the old document would stay in the file, and without the seek the new one
        // would start behind a gap of zero bytes.
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
        ASSERT_EQ(Open(c.more), 0) << c.what;
        Picture();
        // No picture end was sent, so the end command itself has to close the open group before
        // the document. The twelve bytes compared below hold both closing tags in that order.
        const std::string file = Finish();
        // A backward search from position 0 can match only at the start, so this tests that the
        // file begins with the head, not merely that it contains it.
        EXPECT_EQ(file.rfind("<?xml version=\"1.0\" standalone=\"no\"?>\n"
                             "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
                             "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n",
                             0),
                  0u)
            << c.what;
        for (const auto& e : c.expected) EXPECT_NE(file.find(e), std::string::npos) << c.what << ": " << e;
        for (const auto& a : c.absent) EXPECT_EQ(file.find(a), std::string::npos) << c.what << ": " << a;
        EXPECT_EQ(file.substr(file.size() - 12), "</g>\n</svg>\n") << c.what;
        if (HaveTool("xmllint")) {
            EXPECT_TRUE(WellFormed(path_)) << c.what;
        }
    }
}

TEST_F(SvgTest, DescribeAndTextWidth) {
    ASSERT_EQ(Open({0, 0, 0, 0, 297, 210}), 0);
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    h_.Describe(24, 6, words, reals);
    const std::vector<std::int32_t> table{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0,
                                          33, 20, 1, 4, 0, 255, 1, 2, 0, 0, 0, 0};
    EXPECT_EQ(words, table);
    ASSERT_EQ(reals.size(), 6u);
    // The expected values follow from the A4 landscape page: the ratio of its sides, then its
    // height of 210 mm given as 0.21, and an eighth of a 2.5 mm tile as a share of that height,
    // 0.3125 / 210 or about 0.0015.
    EXPECT_NEAR(reals[0], 297.0 / 210.0, 1e-5);
    EXPECT_FLOAT_EQ(reals[1], 1.0f);
    EXPECT_FLOAT_EQ(reals[2], 10000.0f);
    EXPECT_NEAR(reals[3], 0.21, 1e-6);
    EXPECT_NEAR(reals[4], 0.125 * 2.5 / 210.0, 1e-7);   // the 2.5 mm tile
    EXPECT_FLOAT_EQ(reals[5], 50.0f);

    // Text width: the two reals times the current font's width factor.
    h_.Command(8, 13, 19);
    // The same two parameters carry the input and the result: reals are stored as words, and
    // control 10 writes the scaled values over them. Font 19 has the factor 1.15, so 2.0 becomes
    // 2.3, and -1.0 keeps its sign.
    VxControlArea& c = VxControl();
    c.param[1] = VxRealWord(2.0f);
    c.param[2] = VxRealWord(-1.0f);
    h_.Control(10);
    EXPECT_FLOAT_EQ(VxWordReal(c.param[1]), 2.3f);
    EXPECT_FLOAT_EQ(VxWordReal(c.param[2]), -1.15f);
}

// A document starts with the first picture, not with the open. The line and the marker sent before
// it are dropped and the end command finds nothing to close, so the file stays empty, without even
// an XML head.
TEST_F(SvgTest, NothingBeforeThePictureStartAndEndBeforeAnyPicture) {
    ASSERT_EQ(Open(), 0);
    UnitWindow();
    Polyline({{100, 100}, {200, 200}});
    h_.Command(8, 0, 1);
    h_.Flush();
    End(255);
    h_.Release();
    EXPECT_EQ(Slurp(path_), "");
}

// An end value of 0 closes the page's document and the next picture start writes a new head, while
// 255 ends the last one. Each part is a document of its own, but the file as a whole is not one
// well-formed XML document.
TEST_F(SvgTest, PagesOnOneDescriptorAreConcatenatedDocuments) {
    Start();
    Polyline({{100, 100}, {200, 100}});
    PictureEnd();
    End(0);
    Picture(2);
    PictureEnd();
    const std::string file = Finish();
    EXPECT_EQ(Count(file, "<?xml "), 2u);
    EXPECT_EQ(Count(file, "</svg>\n"), 2u);
    EXPECT_NE(file.find("</g>\n</svg>\n<?xml "), std::string::npos);
}

// ------------------------------------------------------------------ names and files

TEST(SvgNames, NextFileName) {
    // The last character before the extension counts upwards through the digits, the capitals and
    // the small letters: 9 goes to A and Z to a. After z, after a character that is no letter or
    // digit, or in an empty name, a 1 is appended instead.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plot1.svg", "plot2.svg"}, {"plot9.svg", "plotA.svg"}, {"plotZ.svg", "plota.svg"},
        {"plotz.svg", "plotz1.svg"}, {"plot..svg", "plot.1.svg"}, {"out/.svg", "out/1.svg"},
        {"a-.svg", "a-1.svg"},
    };
    for (const auto& [name, next] : cases) EXPECT_EQ(SvgNextFileName(name), next) << name;
}

TEST_F(SvgTest, FailedOpenWritesNothingAndIsReported) {
    SetNames("no/such/dir/plot", "");
    // Without a descriptor word the driver opens by name, relative to the temporary folder. The
    // folder in the name does not exist and is not created, so the open returns 232. The drawing
    // commands that follow must then pass without output and without a second error.
    EXPECT_EQ(h_.Open({}), 232);
    UnitWindow();
    Picture();
    Polyline({{100, 100}, {200, 200}});
    End(255);
    EXPECT_EQ(h_.Status(), 0);
    EXPECT_FALSE(fs::exists("no"));
}

TEST_F(SvgTest, WriteFailureIsReportedOnce) {
    // On Linux this device can be opened for writing, but writes to it fail as if the disk were
    // full. That gives an open that succeeds and an output that does not.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(h_.Open({full}), 0);
    UnitWindow();
    Picture();
    // Output is buffered, so the failure shows only when the flush tries to write. The status is
    // 232 once; after more drawing and another flush it is 0 again.
    h_.Flush();
    EXPECT_EQ(h_.Status(), 232);
    Polyline({{100, 100}, {200, 200}});
    h_.Flush();
    EXPECT_EQ(h_.Status(), 0);
    End(255);
    ::close(full);
}

// A stream with two page breaks: three files by name, or three documents on one descriptor.
void TwoPageBreaks(Harness& h) {
    const float box[6] = {8191.0f, 4095.5f, 8191.0f, 4095.5f, 1.0f, 0.5f};
    h.Window(box);
    for (int page = 1; page <= 3; ++page) {
        // The shift binds before the or, so page 1 gives 1 << 4 | 10 = 26: the command number 10
        // in the low four bits and the picture number above them. The bare 10 further down has
        // picture number 0 and ends the picture.
        h.Execute({page << 4 | 10});
        h.Command(11, 0, 0, {page + 1});
        h.Move(1000, 1000);
        h.Draw(3000.4f, 1000);
        h.Draw(3000, 4000);
        // The line type changes in the middle of the polyline, so the edge back to the start has
        // other attributes than the two edges before it.
        h.Command(8, 1, 4);
        h.Draw(1000, 1000);
        // Point 9 is the arc's centre, point 5 its end, and the current position its start. The
        // three must be set before the arc command reads them.
        h.Point(9, 4000, 4000);
        h.Point(5, 4000, 4000);
        h.Move(5000, 4000);
        h.Command(8, 8, 0);
        // The marker size is a share of the 8191 units, here about 82. The marker type below is
        // the page number, and the colour differs by page too, so no two pages are alike and a
        // mix-up of pages would show in the golden files.
        h.Command(4, 6, 0, {0.01f});
        h.Command(8, 0, page);
        h.Execute({10});
        // A break is sent between pages only. The last page is closed by the end value 255, so no
        // fourth document is begun.
        if (page < 3) h.Command(8, 4, 0);
    }
    h.Command(8, 4, 255);
    h.Release();
}

TEST_F(SvgTest, GoldenPagesByName) {
    SetNames("plot1", "Three pages");
    // A first word of 0 is no descriptor, so the driver opens plot1.svg by name, and each page
    // break moves it on to the next name.
    ASSERT_EQ(h_.Open({0, 0, 0, 0, 0, 0}), 0);
    TwoPageBreaks(h_);
    EXPECT_EQ(h_.Status(), 0);
    for (const char* name : {"plot1.svg", "plot2.svg", "plot3.svg"}) {
        ASSERT_TRUE(fs::exists(name)) << name;
        const std::string file = Slurp(name);
        // With this variable set the golden file is replaced before the comparison, which then
        // cannot fail; such a run records the output and does not test it. The temporary stream is
        // destroyed at the end of the statement, so the file is complete when it is read back.
        if (std::getenv("QUILLANE_WRITE_GOLDEN")) std::ofstream(DataDir() / name) << file;
        EXPECT_EQ(file, Slurp(DataDir() / name)) << name;
        CheckWithTools(name, 150);
    }
    EXPECT_FALSE(fs::exists("plot4.svg"));
}

TEST_F(SvgTest, GoldenPagesOnOneDescriptor) {
    SetNames("", "Three pages");
    ASSERT_EQ(Open({0, 0, 0, 0, 0, 0}), 0);
    TwoPageBreaks(h_);
    const std::string file = Slurp(path_);
    // There is no golden file for this way of output. The same stream under the same title must
    // give the three named files joined end to end, so recording new golden files by name also
    // renews what is expected here.
    const std::string expected = Slurp(DataDir() / "plot1.svg") + Slurp(DataDir() / "plot2.svg") +
                                 Slurp(DataDir() / "plot3.svg");
    EXPECT_EQ(file, expected);
}

// ------------------------------------------------------------------ paths

TEST_F(SvgTest, PathExample) {
    Start();
    // World y runs upwards and SVG y downwards, so a point is written at 8191 - y: (100, 200)
    // becomes 100 7991. Later points are relative, with h or v when one coordinate stays the same;
    // going up by 300 is therefore v-300.
    Polyline({{100, 200}, {300, 200}, {300, 500}});
    EXPECT_EQ(Body(), "<path fill=\"none\" stroke=\"#000000\" d=\"M100 7991h200v-300\" />\n");
}

TEST_F(SvgTest, LongPolylinesInChunksAndThe500PointRule) {
    Start();
    std::vector<std::pair<float, float>> points;
    // The zigzag changes x and y at each step, so no segment can be shortened to h or v and each
    // gives one letter l to count.
    for (int i = 0; i < 250; ++i) points.push_back({100.0f + 10 * i, 100.0f + (i % 2) * 20});
    Polyline(points);
    std::string body = Body();
    EXPECT_EQ(Count(body, "<path"), 1u);
    // The letter l also stands twice in the attribute name fill, so two are taken off for each
    // element. What remains is the number of segments, 249 for 250 points.
    EXPECT_EQ(Count(body, "l") - 2 * Count(body, "fill"), 249u);
    EXPECT_EQ(Count(body, "\" />\n"), 1u);

    ::ftruncate(fd_, 0);
    ::lseek(fd_, 0, SEEK_SET);
    Start();
    points.clear();
    for (int i = 0; i < 801; ++i) points.push_back({100.0f + 10 * (i % 700), 100.0f + (i % 2) * 20});
    Polyline(points);
    body = Body();
    EXPECT_EQ(Count(body, "<path"), 2u);   // 600 points, then the rest
    // All 800 segments of the 801 points must be there. The second element therefore starts at the
    // last point of the first; if it started at the next one, the joining segment would be missing
    // and the count would be 799.
    EXPECT_EQ(Count(body, "l") - 2 * Count(body, "fill"), 800u);
}

// The lengths follow from the page scale. A zero-length line becomes a dot of 10 units centred on
// its point, from 95 to 105. Type 2 puts such a dot at each point drawn to, not at the start. Type
// 3 repeats after 10 + 99 = 109 units. Type 5 at scale 2 has a dash of 218 and a gap of the same
// length with a dot inside it, 104 + 10 + 104.
TEST_F(SvgTest, LineStylesAndWidths) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> set;
        std::vector<std::pair<float, float>> points;
        const char* expected;
    };
    // 150 mm page: u = 54.6, d = 10.92, dot length 10, dash length 109.
    const std::vector<Case> cases = {
        {"zero-length line", [](Harness&) {}, {{100, 100}, {100, 100}},
         "<path fill=\"none\" stroke=\"#000000\" d=\"M95 8091h10\" />\n"},
        {"dots", [](Harness& h) { h.Command(8, 1, 2); }, {{100, 100}, {300, 100}, {500, 100}},
         "<path fill=\"none\" stroke=\"#000000\" d=\"M295 8091h10m190 0h10\" />\n"},
        {"type 3", [](Harness& h) { h.Command(8, 1, 3); }, {{100, 100}, {300, 100}},
         "<path fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"10,99\" d=\"M100 8091h200\" />\n"},
        {"type 4", [](Harness& h) { h.Command(8, 1, 4); }, {{100, 100}, {300, 100}},
         "<path fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"109,109\" d=\"M100 8091h200\" />\n"},
        {"type 5 at dash scale 2", [](Harness& h) { h.Command(8, 1, 5); h.Command(12, 3, 20); },
         {{100, 100}, {300, 100}},
         "<path fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"218,104,10,104\" d=\"M100 8091h200\" />\n"},
        {"width code 255", [](Harness& h) { h.Command(8, 2, 255); }, {{100, 100}, {300, 300}},
         "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"12\" d=\"M100 8091l200 -200\" />\n"},
        {"width code 64", [](Harness& h) { h.Command(8, 2, 64); }, {{100, 100}, {300, 300}},
         "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"5.5\" d=\"M100 8091l200 -200\" />\n"},
        {"round cap, bevel join",
         [](Harness& h) { h.Escape(2335, {1}, {}); h.Escape(2336, {2}, {}); }, {{100, 100}, {100, 300}},
         "<path fill=\"none\" stroke=\"#000000\" stroke-linecap=\"round\" stroke-linejoin=\"bevel\" "
         "d=\"M100 8091v-200\" />\n"},
        {"miter limit", [](Harness& h) { h.Escape(2336, {}, {2.5f}); }, {{100, 100}, {100, 300}},
         "<path fill=\"none\" stroke=\"#000000\" stroke-miterlimit=\"2.5\" d=\"M100 8091v-200\" />\n"},
    };
    for (const Case& c : cases) {
        ::ftruncate(fd_, 0);
        ::lseek(fd_, 0, SEEK_SET);
        // Opening again also restores the default line attributes: the expected text of a case
        // shows nothing of the style or width set by the case before.
        Start();
        c.set(h_);
        Polyline(c.points);
        EXPECT_EQ(Flat(Body()), Flat(c.expected)) << c.what;
    }
}

TEST_F(SvgTest, ColourSelectOfTheCurrentColourKeepsTheElement) {
    Start();
    // Defines colour 20 as red 1, green 2 and blue 3, written #010203. Selecting colour 1, already
    // in use, leaves the path open; selecting 20 ends it, and the next draw starts a new element
    // at the current position, 200 7991.
    h_.Command(11, 1, 0, {20, 1, 2, 3});
    Polyline({{100, 100}, {200, 100}});
    h_.Command(11, 0, 0, {1});
    h_.Draw(200, 200);
    h_.Command(11, 0, 0, {20});
    h_.Draw(300, 200);
    h_.Command(11, 0, 0, {999});   // out of range: colour 1
    EXPECT_EQ(Body(),
              "<path fill=\"none\" stroke=\"#000000\" d=\"M100 8091h100v-100\" />\n"
              "<path fill=\"none\" stroke=\"#010203\" d=\"M200 7991h100\" />\n");
}

TEST_F(SvgTest, MoveContinuesTheElementRelatively) {
    Start();
    Polyline({{100, 100}, {200, 100}});
    // The move from (200, 100) to (300, 300) is written as m100 -200 within the open path, since
    // no attribute has changed.
    Polyline({{300, 300}, {300, 400}});
    EXPECT_EQ(Flat(Body()), "<path fill=\"none\" stroke=\"#000000\" d=\"M100 8091h100m100 -200v-100\" />");
}

// ------------------------------------------------------------------ arcs and markers

TEST_F(SvgTest, Arcs) {
    struct Case {
        const char* what;
        float ex, ey;
        std::int32_t direction;
        const char* data;
    };
    // Centre (2000, 2000), start (3000, 2000).
    const std::vector<Case> cases = {
        {"quarter", 2000, 3000, 0, "M3000 6191 A1000 1000 0 0 0 2000 5191"},
        {"three quarters clockwise", 2000, 3000, 1, "M3000 6191 A1000 1000 0 1 1 2000 5191"},
        {"half circle", 1000, 2000, 0, "M3000 6191 A1000 1000 0 0 0 2000 5191A1000 1000 0 0 0 1000 6191"},
        {"full circle", 3001, 2000, 0, "M3000 6191 A1000 1000 0 0 0 2000 5191A1000 1000 0 1 0 3001 6191"},
        {"start on the centre", 3500, 2000, 0, "M3000 6191"},
    };
    for (const Case& c : cases) {
        ::ftruncate(fd_, 0);
        ::lseek(fd_, 0, SEEK_SET);
        Start();
        h_.Move(3000, 2000);
        // The first letter of the case name matters: only the case starting with s puts the centre
        // on the start point, which makes the radius 0 and leaves a path with a bare M.
        h_.Point(9, c.what[0] == 's' ? 3000.0f : 2000.0f, 2000);
        h_.Point(5, c.ex, c.ey);
        // Direction 0 uses command code 8 and direction 1 code 9. The half and the full circle are
        // written as two arcs, split after the first quarter. An SVG arc whose ends coincide draws
        // nothing, and at exactly half a turn the large-arc flag cannot tell the two halves apart.
        h_.Command(8, 8 + c.direction, c.direction);
        EXPECT_EQ(Flat(Body()), std::string("<path fill=\"none\" stroke=\"#000000\" d=\"") + c.data + "\" />")
            << c.what;
    }
}

TEST_F(SvgTest, ArcsAndMovesShareOneElement) {
    Start();
    h_.Point(9, 2000, 2000);
    h_.Point(5, 2000, 3000);
    h_.Move(3000, 2000);
    h_.Command(8, 8, 0);
    h_.Point(9, 5000, 2000);
    h_.Point(5, 5000, 3000);
    h_.Move(6000, 2000);
    h_.Command(8, 8, 0);
    // The arc leaves the current position at its end, (5000, 3000), so this draw is l1000 2000.
    // The move after it is again relative, 5900 to the left and 900 down.
    h_.Draw(6000, 1000);   // continues after the arc
    h_.Move(100, 100);
    h_.Draw(200, 100);     // the element goes on: a draw followed the arc
    EXPECT_EQ(Flat(Body()),
              "<path fill=\"none\" stroke=\"#000000\" d=\"M3000 6191 A1000 1000 0 0 0 2000 5191"
              "M6000 6191 A1000 1000 0 0 0 5000 5191l1000 2000m-5900 900h100\" />");
}

// Symbols are drawn in a box from -2 to 2, so the scale is the marker size divided by 4: 3 mm is
// 163.8 units and gives 41, and 819.1 units give 204.8. The stroke width is divided by the same
// scale to keep the line at 10.9 units on the page: 10.92 / 41 is written 0.3.
TEST_F(SvgTest, Markers) {
    Start();
    h_.Move(1000, 2000);
    h_.Command(8, 0, 9);   // above 8: a circle
    h_.Command(8, 0, 3);   // before any size: 3 mm
    h_.Command(4, 6, 0, {0.1f});   // 819 units
    h_.Command(11, 0, 0, {2});
    h_.Command(8, 0, 5);
    EXPECT_EQ(Body(),
              "<circle cx=\"1000\" cy=\"6191\" r=\"54.6\" stroke=\"none\" fill=\"#000000\" />\n"
              "<g transform=\"translate(1000,6191) scale(41)\" >\n"
              "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\" d=\"m-2 0h4m-2 2v-4\" />\n</g>\n"
              "<g transform=\"translate(1000,6191) scale(204.8)\" >\n"
              "<path fill=\"none\" stroke=\"#ff0000\" stroke-width=\"0.1\" d=\"m-2 -2h4v4h-4z\" />\n</g>\n");
}

// ------------------------------------------------------------------ well-formed endings

TEST_F(SvgTest, OpenElementsAreEndedAtPageBreaksAndTheEnd) {
    if (!HaveTool("xmllint")) GTEST_SKIP() << "xmllint not installed";
    struct Case {
        const char* what;
        std::function<void(Harness&)> draw;
    };
    const std::vector<Case> cases = {
        {"path", [](Harness& h) { h.Move(100, 100); h.Draw(200, 300); }},
        {"arc", [](Harness& h) { h.Point(9, 2000, 2000); h.Point(5, 2000, 3000); h.Move(3000, 2000); h.Command(8, 8, 0); }},
        {"filled area", [](Harness& h) { h.Command(8, 11, 1); h.Move(100, 100); h.Draw(100, 100); h.Draw(500, 100); h.Draw(500, 500); }},
        {"filled area without vertices", [](Harness& h) { h.Command(8, 11, 1); }},
        {"text", [](Harness& h) { h.Command(4, 7, 0, {0.7f, 1.0f}); h.Text(100, 100, 100, 200, 600, 100, "a<b&"); }},
    };
    for (const Case& c : cases) {
        // Each drawing is left unfinished on purpose, so that the page break or the end has to
        // close the path, area or text. The run with a break draws it again on the second page and
        // ends there, which covers both ways in one run.
        for (bool page_break : {false, true}) {
            SetNames("wf1", "");
            ASSERT_EQ(h_.Open({}), 0);
            UnitWindow();
            Picture();
            c.draw(h_);
            if (page_break) {
                End(0);
                Picture(2);
                c.draw(h_);
            }
            End(255);
            for (const char* name : {"wf1.svg", "wf2.svg"}) {
                // The third character of the name is the page digit. A run without a break writes
                // no second file, and one left by an earlier case must not be checked in its
                // place.
                if (!page_break && name[2] == '2') continue;
                EXPECT_TRUE(WellFormed(name)) << c.what << (page_break ? " at a page break" : " at the end")
                                              << "\n" << Slurp(name);
            }
            if (c.what[0] == 'f') {
                const std::string file = Slurp("wf1.svg");
                if (c.what[12] != 'w') {
                    EXPECT_NE(file.find("<path fill=\"#000000\" stroke=\"#000000\" d=\"M100 8091h400v-400\" />"),
                              std::string::npos) << file;
                }
            }
            h_.Command(8, 11, 0);   // leaves fill mode for the next case
            SetNames("", "");
        }
    }
}

}  // namespace
}  // namespace quillane
