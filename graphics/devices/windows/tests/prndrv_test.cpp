// Tests of the printer driver: the printer settings WPOPEN accepts, the page's figures and
// orientations, page breaks, documents in each form read back by outside tools (pngcheck,
// ImageMagick, qpdf, Ghostscript), the print queue's argument vector, a printout without a
// printer set up through the graphics core, and a document that cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/testing/reports.h"
#include "graphics/core/voxa.h"
#include "graphics/devices/windows/prndrv.h"
#include "graphics/devices/windows/tests/wstest.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/windrv_state.h"
#include "graphics/devices/windows/wslayer.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "platform/win/printer.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> warnings;
bool Collect(int kind, std::intptr_t, const std::string& text) {
    if (kind % 100 == 1) warnings.push_back(text);
    return true;
}

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// The box around the pixels that are not white: left, top, right, bottom (right -1 when none).
std::array<int, 4> InkBox(const std::vector<std::uint32_t>& pixels, int w, int h) {
    std::array<int, 4> box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((pixels[static_cast<std::size_t>(y) * w + x] & 0xffffff) != 0xffffff)
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
}

class PrnDrvTest : public ::testing::Test {
protected:
    void SetUp() override {
        VxResetForTests();
        win::ResetForTests();
        WsResetForTests();
        WinDriverResetForTests();
        PrinterDriverResetForTests();
        win::ResetPrinterForTests();
        dir = fs::temp_directory_path() / ("prndrv_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        win::SetProfilePath((dir / "profile.ini").string());
        // A stand-in lp that keeps its arguments, one a line, and the file it was handed.
        const fs::path lp = dir / "lp";
        std::ofstream(lp) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << (dir / "lp.args").string()
                          << "'; done\nfor a; do last=$a; done\ncp \"$last\" '" << (dir / "lp.doc").string() << "'\n";
        fs::permissions(lp, fs::perms::owner_all);
        win::SetPrintQueueCommands({lp.string(), "lpstat"});
        warnings.clear();
        previous_display = WdMsgSetDisplay(&Collect);
        WdMsgStart("", 1);   // the display takes the messages
    }
    void TearDown() override {
        WdMsgSetDisplay(previous_display);
        PrinterDriverResetForTests();
        WinDriverResetForTests();
        WsResetForTests();
        win::ResetPrinterForTests();
        win::ResetForTests();
        VxResetForTests();
        fs::remove_all(dir);
    }
    void SetDevice(const std::string& value) {
        std::string error;
        ASSERT_TRUE(win::WriteProfileString("windows", "device", value, error)) << error;
    }
    std::string Folder() const { return (dir / "out").string(); }
    std::vector<std::string> Documents() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "out")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Draws a frame, a filled box in red and a marker through the core on the current device.
    static void Graph(float shift) {
        BGNPIC(1);
        WINDW(0.0f, 1.0f, 0.0f, 1.0f);
        COTIND(1);
        LINE(0.05f, 0.05f, 0);
        LINE(0.95f, 0.05f, 1);
        LINE(0.95f, 0.95f, 1);
        LINE(0.05f, 0.95f, 1);
        LINE(0.05f, 0.05f, 1);
        COTIND(2);
        const float px[4] = {0.2f + shift, 0.6f + shift, 0.6f + shift, 0.2f + shift}, py[4] = {0.4f, 0.4f, 0.7f, 0.7f};
        POLY(px, py, 4, 1);
        ENDPIC();
    }

    // A picture start and a line, then a page break: one drawn page.
    void LinePage() {
        h.Command(10, 1, 0);
        h.Move(0.1f, 0.1f);
        h.Draw(0.5f, 0.5f);
        h.Command(8, 4, 0);
    }

    fs::path dir;
    WdMsgDisplay previous_display = nullptr;
    vdtest::Harness h{PRNDRV};
};

TEST_F(PrnDrvTest, OpeningAnswersByTheDeviceValue) {
    struct Case {
        std::string value;   // "-" leaves the profile missing
        std::int32_t failure;
        const char* reason;
    };
    win::SetPrinterPage({248, 351, 30});   // A4 at 30 dots per inch
    const std::string folder = Folder();
    const std::vector<Case> cases = {
        {"-", -1, "no printer is set up"},
        {"office,PDF", -1, "no printer is set up"},
        {",PDF,lp", -1, "no printer is set up"},
        {"office,,lp", -1, "no printer is set up"},
        {"office,PDF,", -1, "no printer is set up"},
        {"office,PDF,lp", 0, ""},
        {"office,PNG,lp", 0, ""},
        {"office,PostScript," + folder, 0, ""},
        {"office,anything," + folder, 0, ""},
        {"office,PDF,/no/such/folder", -1, "neither lp nor an existing folder"},
        {"office,PDF,relative", -1, "neither lp nor an existing folder"},
        {"office,PDF,/" + std::string(80, 'a'), -1, "longer than 80"},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "profile.ini");
        if (c.value != "-") SetDevice(c.value);
        std::int32_t description[5] = {}, failure = 7;
        WPOPEN(0, 0, description, failure);
        EXPECT_EQ(failure, c.failure) << c.value;
        EXPECT_NE(WpFacts().reason.find(c.reason), std::string::npos) << c.value << ": " << WpFacts().reason;
        EXPECT_EQ(description[0], 246) << c.value;   // the stand-in's page either way
        EXPECT_EQ(WpPageRaster() != nullptr, c.failure == 0) << c.value;
        WPENDD();
    }
    // A damaged profile reads as ",,,".
    std::ofstream(dir / "profile.ini") << "[windows]\ndevice=office,PDF,lp\nnot a line\n";
    std::int32_t description[5] = {}, failure = 0;
    WPOPEN(0, 0, description, failure);
    EXPECT_EQ(failure, -1);
}

TEST_F(PrnDrvTest, A4At300AndAt600DotsPerInch) {
    SetDevice("office,PDF," + Folder());
    ASSERT_EQ(h.Open({}), 0);
    const VxControlArea& c = VxControl();
    EXPECT_EQ(c.param[3], 4);
    EXPECT_EQ(c.param[4], 289);
    EXPECT_EQ(c.param[5], 35);
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    h.Describe(25, 6, words, reals);
    const WpPageFacts f = WpFacts();
    EXPECT_EQ(f.width, 2480);
    EXPECT_EQ(f.height, 3508);
    EXPECT_EQ(f.xo, 11);
    EXPECT_EQ(f.yo, 11);
    EXPECT_EQ(f.line_unit, 2);   // no one-pixel lines at 300 dpi
    const auto& s = windrv_detail::Drv();
    EXPECT_EQ(s.screen_width1 + 1, 2458);
    EXPECT_EQ(s.screen_height1 + 1, 3486);
    EXPECT_EQ(s.screen_mm, 208);
    EXPECT_EQ(s.max_colour, 255);
    EXPECT_EQ(s.windows[1].scale, 2457);
    const std::vector<std::int32_t> table = {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, 0, 255, 2, 2, 0, 0, 1, 4095, 1};
    EXPECT_EQ(words, table);
    ASSERT_EQ(reals.size(), 6u);
    EXPECT_FLOAT_EQ(reals[0], 1.0f);
    EXPECT_FLOAT_EQ(reals[1], 3485.0f / 2457.0f);
    EXPECT_FLOAT_EQ(reals[3], 208.0f * 2457.0f / 2457.0f / 1000.0f);
    h.Release();
    PrinterDriverResetForTests();
    win::SetPrinterPage({4960, 7016, 600});
    std::int32_t description[5] = {}, failure = 0;
    WPOPEN(0, 0, description, failure);
    EXPECT_EQ(WpFacts().line_unit, 3);
    EXPECT_EQ(WpFacts().xo, 23);
}

TEST_F(PrnDrvTest, OrientationTurnsThePageAndExchangesItsSizes) {
    SetDevice("office,PNG," + Folder());
    struct Case {
        win::PrinterPage paper;
        std::int32_t wish, o, width, height;
    };
    const std::vector<Case> cases = {
        {{248, 351, 30}, 0, 0, 248, 351}, {{248, 351, 30}, 1, 0, 248, 351}, {{248, 351, 30}, 2, -1, 351, 248},
        {{351, 248, 30}, 0, 0, 351, 248}, {{351, 248, 30}, 1, 1, 248, 351}, {{351, 248, 30}, 2, 0, 351, 248},
    };
    for (const Case& c : cases) {
        win::SetPrinterPage(c.paper);
        std::int32_t description[5] = {}, failure = 0;
        WPOPEN(0, c.wish, description, failure);
        const WpPageFacts f = WpFacts();
        EXPECT_EQ(f.orientation, c.o) << c.paper.width << " wish " << c.wish;
        EXPECT_EQ(f.width, c.width) << c.paper.width << " wish " << c.wish;
        EXPECT_EQ(f.height, c.height) << c.paper.width << " wish " << c.wish;
        EXPECT_EQ(description[0], c.width - 2 * f.xo);
        // A line along the bottom of the printable area lands inside the paper.
        const std::int32_t x[2] = {0, description[0] - 1}, y[2] = {0, 0}, attr[3] = {1, 1, 0};
        WPPLIN(x, y, 2, attr);
        const win::Raster* r = WpPageRaster();
        ASSERT_NE(r, nullptr);
        int black = 0;
        for (std::uint32_t p : r->pixels) black += p == 0;
        EXPECT_EQ(black, description[0] - 1) << c.paper.width << " wish " << c.wish;
        WPENDD();
    }
}

TEST_F(PrnDrvTest, PageBreaksMakeOneDocumentPerDrawnPage) {
    SetDevice("office,PNG," + Folder());
    ASSERT_EQ(h.Open({}), 0);
    h.Release();
    EXPECT_TRUE(Documents().empty()) << "a release right after opening";
    ASSERT_EQ(h.Open({}), 0);
    h.Command(10, 1, 0);
    h.Move(0.1f, 0.1f);
    h.Draw(0.5f, 0.5f);
    h.Command(8, 4, 0);
    h.Command(8, 4, 0);   // nothing drawn since: no second break
    h.Command(13, 0, 0);
    EXPECT_EQ(Documents(), (std::vector<std::string>{"VOXA Printer-0001.png"}));
    EXPECT_EQ(windrv_detail::Drv().marker, -1);
    // Colour definitions and pixel rows do not make a page; a marker does, at 2.5 mm.
    h.Command(11, 1, 0, {2, 10, 20, 30});
    EXPECT_TRUE(windrv_detail::Drv().page_empty);
    h.Command(11, 6, 0, {100, 100, 1, 1, 1});
    EXPECT_TRUE(windrv_detail::Drv().page_empty);
    h.Command(8, 4, 0);
    EXPECT_EQ(Documents().size(), 1u);
    h.Move(0.5f, 0.5f);
    h.Command(8, 0, 1);
    const win::Raster* r = WpPageRaster();
    ASSERT_NE(r, nullptr);
    int black = 0;
    for (std::uint32_t p : r->pixels) black += p == 0;
    EXPECT_GT(black, 2 * 25);   // a cross of two strokes of about 30 pixels (2.5 mm)
    h.Command(8, 4, 255);   // only marks the page empty: the release still ends the drawn page
    h.Release();
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_TRUE(h.Problems().empty());
}

// Two graphs through the core in each form, each page a document read back by outside tools
// with the pixels of the page drawn.
TEST_F(PrnDrvTest, TwoPagesThroughTheCoreInEachForm) {
    win::SetPrinterPage({400, 560, 50});   // a small page keeps the tools quick
    WpInstallPrinterDriver();
    for (const char* form : {"PNG", "PDF", "PostScript"}) {
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        SetDevice(std::string("office,") + form + "," + Folder());
        NITDEV(kPrnDeviceCode);
        std::vector<win::Raster> pages;
        for (int page = 0; page < 2; ++page) {
            CLRDEV(kPrnDeviceCode, 0);
            Graph(0.2f * static_cast<float>(page));
            pages.push_back(*WpPageRaster());
            win::CentreDrawing(pages.back());   // as the page goes out
        }
        RLSDEV(kPrnDeviceCode);
        const std::string ext = std::string(".") + win::PageFormExtension(win::PageFormOf(form));
        const std::vector<std::string> documents = Documents();
        ASSERT_EQ(documents, (std::vector<std::string>{"VOXA Printer-0001" + ext, "VOXA Printer-0002" + ext})) << form;
        for (int page = 0; page < 2; ++page) {
            const std::string file = (dir / "out" / documents[static_cast<std::size_t>(page)]).string();
            std::string png = file;
            if (ext == ".png") {
                if (Have("pngcheck")) {
                    EXPECT_EQ(std::system(("pngcheck '" + file + "' >/dev/null").c_str()), 0);
                }
            } else {
                if (ext == ".pdf" && Have("qpdf")) {
                    EXPECT_EQ(std::system(("qpdf --check '" + file + "' >/dev/null").c_str()), 0) << file;
                }
                if (!Have("gs")) continue;
                png = (dir / ("page" + std::to_string(page) + ".png")).string();
                const std::string gs = "gs -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r50 -dInterpolateControl=0 -o '" +
                                       png + "' '" + file + "' >/dev/null 2>&1";
                ASSERT_EQ(std::system(gs.c_str()), 0) << file;
            }
            int w = 0, hgt = 0;
            const std::vector<std::uint32_t> read = ReadPngPixels(png, w, hgt);
            if (read.empty()) continue;
            const win::Raster& drawn = pages[static_cast<std::size_t>(page)];
            ASSERT_LE(std::abs(w - drawn.width), 1) << file;
            ASSERT_LE(std::abs(hgt - drawn.height), 1) << file;
            int differ = 0;
            for (int y = 0; y < std::min(hgt, drawn.height) - 1; ++y)
                for (int x = 0; x < std::min(w, drawn.width) - 1; ++x)
                    differ += read[static_cast<std::size_t>(y) * w + x] != drawn.At(x, y);
            EXPECT_EQ(differ, 0) << file;
            // The drawing (the frame's box of 0.9 of the window, in the upper left of the page
            // as drawn) lies in the middle of the sheet.
            const auto [x0, y0, x1, y1] = InkBox(read, w, hgt);
            EXPECT_LE(std::abs(x0 - (w - 1 - x1)), 2) << file << " left " << x0 << " right " << w - 1 - x1;
            EXPECT_LE(std::abs(y0 - (hgt - 1 - y1)), 2) << file << " top " << y0 << " bottom " << hgt - 1 - y1;
        }
    }
    EXPECT_TRUE(warnings.empty());
}

// A landscape graph on portrait paper is drawn turned on the sheet; its documents say how to
// turn it back: the PDF page by /Rotate (a viewer's rendering comes out landscape and upright),
// the PostScript by its orientation comments.
TEST_F(PrnDrvTest, TurnedPagesSayHowToShowThemUpright) {
    if (!Have("pdftoppm") || !Have("pdfinfo")) GTEST_SKIP() << "poppler's pdftoppm and pdfinfo are not installed";
    win::SetPrinterPage({400, 560, 50});
    const struct Case {
        const char* form;
        std::int32_t wish;
        bool turned;
    } cases[] = {{"PDF", 2, true}, {"PostScript", 2, true}, {"PDF", 1, false}, {"PostScript", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " wish " + std::to_string(c.wish));
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        SetDevice(std::string("office,") + c.form + "," + Folder());
        std::int32_t description[5] = {}, failure = 0;
        WPOPEN(0, c.wish, description, failure);
        ASSERT_EQ(failure, 0);
        // A line along the drawing's bottom, from its left corner two thirds across.
        const std::int32_t x[2] = {0, description[0] * 2 / 3}, y[2] = {0, 0}, attr[3] = {1, 3, 0};
        WPPLIN(x, y, 2, attr);
        WPENDD();
        const std::vector<std::string> documents = Documents();
        ASSERT_EQ(documents.size(), 1u);
        const std::string file = (dir / "out" / documents[0]).string();
        const std::string text = [&] {
            std::ifstream in(file, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }();
        if (std::string(c.form) == "PostScript") {
            EXPECT_NE(text.find(c.turned ? "%%Orientation: Landscape\n" : "%%Orientation: Portrait\n"), std::string::npos);
            EXPECT_NE(text.find(c.turned ? "%%PageOrientation: Seascape\n" : "%%PageOrientation: Portrait\n"),
                      std::string::npos);
            continue;
        }
        const std::string info = (dir / "info.txt").string();
        ASSERT_EQ(std::system(("pdfinfo '" + file + "' > '" + info + "'").c_str()), 0);
        std::ifstream in(info);
        std::string line, rot;
        while (std::getline(in, line))
            if (line.rfind("Page rot:", 0) == 0) rot = line.substr(line.find_last_of(' ') + 1);
        EXPECT_EQ(rot, c.turned ? "270" : "0");
        // The viewer's rendering: landscape for the turned page, the line along its bottom
        // running from the left.
        const std::string png = (dir / "view").string();
        ASSERT_EQ(std::system(("pdftoppm -r 50 -png -singlefile '" + file + "' '" + png + "'").c_str()), 0);
        int w = 0, hgt = 0;
        const std::vector<std::uint32_t> read = ReadPngPixels(png + ".png", w, hgt);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(w > hgt, c.turned) << w << " x " << hgt;
        const auto [x0, y0, x1, y1] = InkBox(read, w, hgt);
        ASSERT_GE(x1, 0);
        EXPECT_GT(x1 - x0, w / 2) << "the line runs across the page";
        EXPECT_LE(std::abs(x0 - (w - 1 - x1)), 2) << "centred across";
        EXPECT_LE(std::abs(y0 - hgt / 2), 3) << "centred down";
    }
    EXPECT_TRUE(warnings.empty());
}

// Justified texts sit as the core justifies them, measured by the font that sets them: a long
// vertical line marks the text's anchor; the text's ink starts there (left), is centred on it
// or ends there (right).
TEST_F(PrnDrvTest, TextsAreSetByTheirJustification) {
    win::SetPrinterPage({400, 560, 50});
    WpInstallPrinterDriver();
    SetDevice("office,PNG," + Folder());
    NITDEV(kPrnDeviceCode);
    for (const float jx : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(jx);
        CLRDEV(kPrnDeviceCode, 0);
        SOFCHA(0);   // the printer's own fonts
        BGNPIC(1);
        WINDW(0.0f, 1.0f, 0.0f, 1.0f);
        COTIND(1);
        LINE(0.5f, 0.05f, 0);
        LINE(0.5f, 0.45f, 1);
        CSIZES(0.02f, 0.03f);
        CJUST(jx, 0.0f);
        LINE(0.5f, 0.6f, 0);
        CHARC("Wave frequency");
        ENDPIC();
        const win::Raster page = *WpPageRaster();
        const std::uint32_t paper = page.At(0, 0);
        // The anchor: the column with the most ink; the rows of its line.
        std::vector<int> in_column(static_cast<std::size_t>(page.width), 0);
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) in_column[static_cast<std::size_t>(x)] += page.At(x, y) != paper;
        const int anchor = static_cast<int>(std::max_element(in_column.begin(), in_column.end()) - in_column.begin());
        int top = 0, run = 0, longest = 0;   // the line: the longest run of ink in that column
        for (int y = 0; y < page.height; ++y) {
            run = page.At(anchor, y) != paper ? run + 1 : 0;
            if (run > longest) longest = run, top = y - run + 1;
        }
        int left = page.width, right = -1;
        for (int y = 0; y < top - 1; ++y)   // the text lies above the line
            for (int x = 0; x < page.width; ++x)
                if (page.At(x, y) != paper) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, left) << "no text";
        const float at = static_cast<float>(left) + jx * static_cast<float>(right - left);
        EXPECT_NEAR(at, static_cast<float>(anchor), 3.0f) << left << ".." << right << " anchor " << anchor;
    }
    RLSDEV(kPrnDeviceCode);
}

TEST_F(PrnDrvTest, TheQueueGetsEachPageAsItsOwnJobWithOneArgumentPerWord) {
    win::SetPrinterPage({200, 280, 25});
    SetDevice("my queue;rm -rf x,PDF,lp");
    ASSERT_EQ(h.Open({}), 0);
    LinePage();
    LinePage();
    h.Release();
    std::ifstream in(dir / "lp.args");
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    ASSERT_EQ(args.size(), 10u);
    for (int job = 0; job < 2; ++job) {
        EXPECT_EQ(args[5 * job + 0], "-d");
        EXPECT_EQ(args[5 * job + 1], "my queue;rm -rf x");
        EXPECT_EQ(args[5 * job + 2], "-t");
        EXPECT_EQ(args[5 * job + 3], "VOXA Printer");
        EXPECT_EQ(fs::path(args[5 * job + 4]).extension(), ".pdf");
    }
    EXPECT_EQ(vdtest::Slurp(dir / "lp.doc").substr(0, 5), "%PDF-");
    EXPECT_TRUE(warnings.empty());
    // A queue that refuses the document: a warning naming it and the device.
    win::SetPrintQueueCommands({"false", "lpstat"});
    ASSERT_EQ(h.Open({}), 0);
    h.Command(10, 1, 0);
    h.Move(0.1f, 0.1f);
    h.Draw(0.5f, 0.5f);
    h.Release();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"VOXA Printer\" on my queue;rm -rf x failed"), std::string::npos) << warnings[0];
}

TEST_F(PrnDrvTest, WithoutAPrinterGraphsWarnAndAPrinterSetUpLaterGetsTheNext) {
    win::SetPrinterPage({200, 280, 25});
    WpInstallPrinterDriver();
    std::int32_t present = 0;
    INQDRV(kPrnDeviceCode, present);
    EXPECT_EQ(present, 1);
    SetStopHandler(&reports::ThrowingStop);
    const int stop = reports::StopCode([&] {
        NITDEV(kPrnDeviceCode);
        EXPECT_EQ(warnings.size(), 1u);
        CLRDEV(kPrnDeviceCode, 0);
        Graph(0);
        CLRDEV(kPrnDeviceCode, 0);
        EXPECT_EQ(warnings.size(), 2u);
        Graph(0.1f);
        SetDevice("office,PNG," + Folder());
        CLRDEV(kPrnDeviceCode, 0);
        Graph(0.2f);
        RLSDEV(kPrnDeviceCode);
    });
    SetStopHandler(nullptr);
    EXPECT_EQ(stop, -1);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("no printer is set up"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(win::ProfilePath()), std::string::npos) << warnings[0];
    EXPECT_EQ(Documents(), (std::vector<std::string>{"VOXA Printer-0001.png"}));
}

long FailingWriter(int, const void*, unsigned long count) {
    errno = ENOSPC;
    return count > 100 ? -1 : static_cast<long>(count);
}

TEST_F(PrnDrvTest, ADocumentThatCannotBeWrittenWarnsAndLeavesNoFile) {
    win::SetPrinterPage({200, 280, 25});
    SetDevice("office,PostScript," + Folder());
    const win::DocumentWriter previous = win::SetDocumentWriter(&FailingWriter);
    ASSERT_EQ(h.Open({}), 0);
    LinePage();
    win::SetDocumentWriter(previous);
    LinePage();
    h.Release();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"VOXA Printer\" on office failed"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("No space left"), std::string::npos) << warnings[0];
    EXPECT_EQ(Documents(), (std::vector<std::string>{"VOXA Printer-0001.ps"})) << "the second page went on";
}

}  // namespace
}  // namespace quillane
