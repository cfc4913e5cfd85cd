// Graphs of every kind (an x-y graph with a turned y title, a pie, a surface, a contour plot)
// drawn through the display manager into binary CGM and SVG files, converted to PNG (the CGM by
// an office suite's metafile import in one run, the SVG by rsvg-convert), and looked at where
// the axis, the curves, the mesh, the segments and the titles must be.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/tests/surface_fixture.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"
#include "graphics/vecdrv/svg/svgdrv.h"
#include "kestra/tests/graph_fixture.h"

namespace quillane::ktest {
namespace {

namespace fs = std::filesystem;
using kestra_detail::Fixed;
using kestra_detail::Kes;

constexpr std::int32_t kBinaryCgm = 335, kSvg = 95;

// A point of the page in NDC.
using Point = std::array<float, 2>;

// A box that must hold a text running across it (or up it).
struct TextBox {
    std::string what;
    Point low{}, high{};
    bool vertical = false;
};

// What a drawing left to look for: the plot area's corners and the points that must be dark.
struct Layout {
    Point low{}, high{};                  // plot area
    std::vector<Point> ink;               // points on drawn lines (curves, mesh, segments)
    std::vector<TextBox> texts;           // boxes that must hold text
    float ch = 0;                         // the graph's character height
};

struct Box {
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// An RGB raster read from a PPM file.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const std::size_t k = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        return rgb[k] + rgb[k + 1] + rgb[k + 2] < 3 * 160;
    }
    // Dark pixels within r of (x, y).
    bool DarkNear(int x, int y, int r) const {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (Dark(x + i, y + j)) return true;
        return false;
    }
    // The box around the dark pixels of a rectangle.
    Box DarkBox(int x0, int y0, int x1, int y1) const {
        Box b;
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
                if (!Dark(x, y)) continue;
                if (!b.any) b = {true, x, y, x, y};
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
        return b;
    }
};

// NDC (the drawing's height is 1) to pixels of a raster that shows a picture of the drawing's
// height and the width given, the drawing in its middle.
struct Pixels {
    float scale, left;
    Pixels(int raster_width, float picture_width, float page_width)
        : scale(static_cast<float>(raster_width) / picture_width), left((picture_width - page_width) / 2.0f) {}
    std::pair<int, int> operator()(float x, float y) const {
        return {static_cast<int>(std::lround((x + left) * scale)), static_cast<int>(std::lround((1.0f - y) * scale))};
    }
};

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A word of pdftotext -bbox: its box in points from the page's top left.
struct Word {
    std::string text;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::vector<Word> ReadWords(const std::string& html) {
    std::vector<Word> words;
    for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        Word w;
        int end = 0;
        if (std::sscanf(html.c_str() + at, "<word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\" yMax=\"%f\">%n", &w.x0, &w.y0,
                        &w.x1, &w.y1, &end) != 4 || end == 0)
            continue;
        const std::size_t from = at + static_cast<std::size_t>(end);
        w.text = html.substr(from, html.find('<', from) - from);
        words.push_back(w);
    }
    return words;
}

bool ReadPpm(const fs::path& file, Raster& r) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string ppm = s.str();
    int maxval = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &r.width, &r.height, &maxval, &used) != 3) return false;
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    const std::size_t n = 3 * static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    if (ppm.size() != start + n) return false;
    r.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start), ppm.end());
    return true;
}

class OfficeTest : public GraphDrawTest {
protected:
    void SetUp() override {
        GraphDrawTest::SetUp();
        VdInstallCgm();
        VdInstallSvg();
        dir_ = fs::path("/tmp") / ("kestra_office_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "profile");
        Kes().plot_prefix = Fixed(dir_.string() + "/", 72);
    }
    // Makes the code the device; the drawing's width over its height, as the plot file gives them.
    static float Use(std::int32_t code) {
        std::int32_t status = 9;
        DWSDEV(code, status);
        EXPECT_EQ(status, 0);
        std::array<std::int32_t, 8> words{};
        std::int32_t count = 0;
        DWWDOP(code, 8, words.data(), count);
        EXPECT_GT(words[6], 0);
        return static_cast<float>(words[5]) / static_cast<float>(std::max(words[6], 1));
    }
    void TearDown() override {
        if (!std::getenv("QUILLANE_KEEP_OFFICE")) fs::remove_all(dir_);
        GraphDrawTest::TearDown();
    }

    // Draws the graph display of the name into the plot file of the name; what must show (the
    // plot area, the title, the y title when asked for, and what `look` adds).
    template <typename F>
    static Layout Write(const std::string& name, bool y_title, F look) {
        Kes().plot_name = Fixed(name, 72);
        Layout layout;
        std::int32_t status = 9, graph = 9;
        DWBDRW(status);
        EXPECT_EQ(status, 0);
        DWBDIS("GRAPH", name, status);
        EXPECT_EQ(status, 0);
        DWDGRA(graph);
        EXPECT_EQ(graph, 0) << name;
        const auto& a = Kes().plot_area;
        layout.low = Ndc(a[0], a[2]);
        layout.high = Ndc(a[1], a[3]);
        // The graph's title above the plot area; the turned y title left of the axis numbers.
        const float ch = Ndc(0.0f, Kes().character_height)[1] - Ndc(0.0f, 0.0f)[1];
        layout.ch = ch;
        const Point& lo = layout.low;
        const Point& hi = layout.high;
        layout.texts.push_back({"title", {lo[0] + 3 * ch, hi[1] + 0.3f * ch}, {hi[0] - 3 * ch, hi[1] + 3 * ch}, false});
        if (y_title) {
            layout.texts.push_back({"y title", {lo[0] - 2.8f * ch, lo[1]}, {lo[0] - 1.6f * ch, hi[1]}, true});
            layout.texts.push_back({"x title", {lo[0] + 3 * ch, lo[1] - 4.5f * ch}, {hi[0] - 3 * ch, lo[1] - 1.5f * ch}, false});
        }
        look(layout);
        DWEDIS(status);
        DWEDRW(status);
        DWOFIL("CLOSE", status);
        EXPECT_EQ(status, 0);
        return layout;
    }
    // A curve of X, Y and Z vectors of the type in the selected graph.
    static void Add3(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                     std::string_view type) {
        std::int32_t cur = Add(x, y, "", type), vid = -1, status = 9;
        DWNVEC(vid, static_cast<std::int32_t>(z.size()), z.data(), status);
        EXPECT_EQ(status, 0);
        DWWNCU(cur, status);
        EXPECT_EQ(status, 0);
        DWOARR("PUT", "Z", vid);
    }
    static Point Ndc(float x, float y) {
        float u = 0, v = 0, w = 0;
        WINNDC(x, y, 0.0f, u, v, w);
        return {u, v};
    }
    fs::path dir_;
};

// The four graphs, each in a display of its own; the plot file of each is named after it.
TEST_F(OfficeTest, EveryGraphKindShowsItsLinesAndTexts) {
    if (std::system("{ command -v soffice && command -v rsvg-convert && command -v pngtopnm && "
                    "command -v pdftoppm && command -v pdftotext && command -v pdfinfo; } >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice, rsvg-convert, pngtopnm or poppler's pdftoppm/pdftotext/pdfinfo is not installed";
    struct Kind {
        std::string name, title;   // titles are the display manager's: each is set before its graph
        bool y_title;
        std::function<void(Layout&)> look;
    };
    // Every drawing has a title block: the program, its version, the date and the company
    // above a rule.
    Kes().title_options = Fixed("TARVO PROG VERS DATE", kestra_detail::kTitleLength);
    Kes().program_name = Fixed("Quillane", 50);
    Kes().program_version = Fixed("4.2", 50);
    Kes().company_name = Fixed("North Sea Yards", kestra_detail::kTitleLength);
    std::vector<Kind> kinds;
    const auto select = [](const std::string& name) {
        ASSERT_EQ(Create("GRAPH", name), 0);
        ASSERT_EQ(Select("GRAPH", name), 0);
    };

    // An x-y graph with both axis titles, the y title turned.
    select("XY");
    std::string xt = Fixed("Wave frequency (rad/s)", kestra_detail::kTitleLength);
    std::string yt = Fixed("Response amplitude (m/m)", kestra_detail::kTitleLength);
    DWOATI("PUT", "X", xt);
    DWOATI("PUT", "Y", yt);
    std::vector<float> x, y;
    for (int i = 0; i <= 40; ++i) {
        x.push_back(0.05f * static_cast<float>(i));
        y.push_back(1.0f + std::sin(3.0f * x.back()));
    }
    Add(x, y, "HEAVE", "Lines");
    std::vector<float> y2;   // a second curve, so that the graph has a legend
    for (float v : x) y2.push_back(0.5f + 0.2f * v);
    Add(x, y2, "PITCH", "Lines");
    kinds.push_back({"XY", "RESPONSE OF THE BUOY", true, [&](Layout& l) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            float px = 0, py = 0;
            PLOPAG(x[i], y[i], px, py);
            l.ink.push_back(Ndc(px, py));
        }
    }});

    // A pie of four labelled segments.
    select("PIE");
    std::string chars;
    for (const char* label : {"WIND SEA", "SWELL", "CALM", "STORM"}) chars += Fixed(label, 12);
    std::int32_t labels = 0, status = 9, values = -1, pie = 0;
    KestraStoreLabelsForTests(4, 12, chars, labels, status);
    ASSERT_EQ(status, 0);
    const std::vector<float> shares{4, 3, 2, 1};
    DWNVEC(values, 4, shares.data(), status);
    DWNCUR(values, -1, -1, labels, "NORTH", pie, status);
    DWOCUR("ADD", pie, "Pie2D", status);
    ASSERT_EQ(status, 0);
    kinds.push_back({"PIE", "SEA STATES", false, [&](Layout& l) {
        // The outline halfway along each segment's arc, and each boundary halfway out.
        const auto& p = chart_detail::Chart().pie;
        for (std::int32_t k = 0; k < p.nseg; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const float mid = 0.5f * (p.a[i] + p.a[i + 1]);
            l.ink.push_back(Ndc(p.xc + p.r * std::cos(mid), p.yc + p.r * std::sin(mid)));
            l.ink.push_back(Ndc(p.xc + 0.5f * p.r * std::cos(p.a[i]), p.yc + 0.5f * p.r * std::sin(p.a[i])));
        }
    }});

    // A surface over a 5 x 5 grid of heights x y / 4.
    select("SURFACE");
    const std::vector<float> grid{0, 1, 2, 3, 4};
    std::vector<float> heights;
    for (float v : grid)
        for (float u : grid) heights.push_back(u * v / 4);
    Add3(grid, grid, heights, "Surface");
    kinds.push_back({"SURFACE", "HEAVE OVER FREQUENCY AND HEADING", false, [&](Layout& l) {
        // The mesh's edges, seen from above, between the grid's corners.
        for (float t = 0.1f; t < 4.0f; t += 0.3f)
            for (const auto& [u, v] : {std::pair{t, 0.0f}, std::pair{0.0f, t}, std::pair{t, 4.0f}, std::pair{4.0f, t}}) {
                const auto page = surfacetest::Page(u, v, u * v / 4);
                l.ink.push_back(Ndc(page[0], page[1]));
            }
    }});

    // Contour lines of the heights x at 1, 2 and 3 over scattered points.
    select("CONTOUR");
    std::vector<float> cx, cy;
    for (int k = 0; k < 40; ++k) {
        cx.push_back(0.3f + 3.4f * static_cast<float>(k % 8) / 7.0f);
        cy.push_back(0.3f + 3.4f * static_cast<float>(k / 8) / 4.0f);
    }
    Add3(cx, cy, cx, "Contour");
    float lo = 1, hi = 3, step = 1;
    DWOCON("PUT", lo, hi, step);
    kinds.push_back({"CONTOUR", "HEAVE CONTOURS", false, [&](Layout& l) {
        // The middle level lies at x = 2 (the points are placed evenly about it; the gridding
        // bends the others a little), broken for its label a little below y = 3.
        for (float v : {0.2f, 0.6f, 1.0f, 1.4f, 1.8f, 2.2f, 3.6f, 3.9f}) {
            float px = 0, py = 0;
            PLOPAG(2.0f, v, px, py);
            l.ink.push_back(Ndc(px, py));
        }
    }});

    // Each graph as binary CGM and as SVG: the office suite converts the metafiles into PDF in
    // one run (pdftoppm rasterises each), rsvg-convert each SVG.
    struct Drawn {
        std::string name, raster;
        bool svg;
        float page_width;
        Layout layout;
    };
    std::vector<Drawn> drawn;
    std::string files;
    for (const bool svg : {false, true}) {
        const float width = Use(svg ? kSvg : kBinaryCgm);
        for (const Kind& k : kinds) {
            std::string title = Fixed(k.title, kestra_detail::kTitleLength);
            DWOTIT("PUT", 1, title);
            drawn.push_back({k.name, k.name + (svg ? "_svg" : ""), svg, width, Write(k.name, k.y_title, k.look)});
            if (!svg) files += " " + k.name + ".CGM";
        }
    }
    const std::string convert = "cd '" + dir_.string() + "' && soffice --headless -env:UserInstallation=file://" +
                                (dir_ / "profile").string() + " --convert-to pdf" + files + " >soffice.log 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    std::map<std::string, std::array<float, 3>> x_title;   // the x title's ink: top, middle; the height
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.raster);
        std::string command = "cd '" + dir_.string() + "' && ";
        if (d.svg) {
            command += "rsvg-convert -b white -o " + d.raster + ".png " + d.name + ".svg && pngtopnm " + d.raster +
                       ".png > " + d.raster + ".ppm";
        } else {
            command += "pdftoppm -r 100 -singlefile " + d.name + ".pdf " + d.raster + " && pdfinfo " + d.name + ".pdf > " + d.name + ".info && pdftotext -layout " + d.name +
                       ".pdf " + d.name + ".txt && pdftotext -bbox " + d.name + ".pdf " + d.name + ".html";
        }
        ASSERT_EQ(std::system(command.c_str()), 0);
        Raster r;
        ASSERT_TRUE(ReadPpm(dir_ / (d.raster + ".ppm"), r));
        const std::string& name = d.name;
        const Layout& layout = d.layout;
        // The SVG's drawing fills its raster. The office suite shows the metafile on a 16:9
        // slide whose width it fits to the picture's: the picture is 16:9, the drawing of its
        // height in its middle.
        const Pixels px(r.width, d.svg ? d.page_width : std::max(d.page_width, 16.0f / 9.0f), d.page_width);
        const int bottom = r.height - 1;
        if (!d.svg) {
            float width = 0, height = 0;
            const std::string info = Slurp(dir_ / (name + ".info"));
            const auto at = info.find("Page size:");
            ASSERT_NE(at, std::string::npos) << info;
            ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %f x %f", &width, &height), 2) << info;
            EXPECT_NEAR(width / height, 16.0f / 9.0f, 0.01f) << info;
            EXPECT_NEAR(static_cast<float>(r.width) / static_cast<float>(r.height), width / height, 0.01f);
            // The texts the office suite keeps as text: the title, and for the x-y graph its x
            // title and legend (the turned y title goes out as strokes), the pie's labels.
            const std::string text = Slurp(dir_ / (name + ".txt"));
            const Kind& kind = kinds[static_cast<std::size_t>(&d - drawn.data())];
            EXPECT_NE(text.find(kind.title), std::string::npos) << text;
            for (const char* must : name == "XY"    ? std::vector<const char*>{"Wave frequency (rad/s)", "HEAVE"}
                                    : name == "PIE" ? std::vector<const char*>{"WIND SEA", "STORM"}
                                                    : std::vector<const char*>{})
                EXPECT_NE(text.find(must), std::string::npos) << must << " in " << text;
        }

        // The y axis along the plot area's left edge.
        const auto [left, top] = px(layout.low[0], layout.high[1]);
        const int low = px(layout.high[0], layout.low[1]).second;
        if (name == "XY" || name == "CONTOUR") {
            for (int k = 1; k < 20; ++k) {
                const int y = top + (low - top) * k / 20;
                if (y > bottom) continue;
                EXPECT_TRUE(r.DarkNear(left, y, 1)) << "the y axis at " << left << " " << y;
            }
        }
        // Curves, mesh, segments: every point that lies on the slide.
        int shown = 0;
        for (const Point& p : layout.ink) {
            const auto [x, y] = px(p[0], p[1]);
            if (y > bottom) continue;
            ++shown;
            EXPECT_TRUE(r.DarkNear(x, y, 2)) << "no line near " << x << " " << y;
        }
        EXPECT_EQ(shown, static_cast<int>(layout.ink.size())) << shown << " points shown";
        // Texts: dark pixels in each box, laid along the text's direction.
        for (const TextBox& t : layout.texts) {
            const auto [x0, y0] = px(t.low[0], t.high[1]);
            const auto [x1, y1] = px(t.high[0], t.low[1]);
            EXPECT_LE(y1, bottom) << t.what << " below the picture";
            const Box found = r.DarkBox(x0, y0, x1, std::min(y1, bottom));
            ASSERT_TRUE(found.any) << t.what << " in " << x0 << " " << y0 << " " << x1 << " " << y1;
            const int w = found.x1 - found.x0 + 1, h = found.y1 - found.y0 + 1;
            if (t.vertical) EXPECT_GT(h, 6 * w) << t.what;
            else EXPECT_GT(w, 6 * h) << t.what;
            // How far below the axis the x title's ink starts and has its middle, in character
            // heights of the drawing.
            const auto below = [&](float y) { return (layout.low[1] - (1.0f - y / px.scale)) / layout.ch; };
            if (t.what == "x title")
                x_title[d.raster] = {below(static_cast<float>(found.y0)),
                                     below(static_cast<float>(found.y0 + found.y1) / 2.0f), layout.ch};
        }
        if (d.svg) continue;
        // The title block's rule: the second row near the top (after the frame's) dark across
        // at least half the drawing.
        const int from = px(0.0f, 1.0f).first, to = px(d.page_width, 1.0f).first;
        const int line_height = static_cast<int>(std::lround(layout.ch * px.scale));
        std::vector<int> lines;   // the first row of each
        int rule = -2;
        for (int y = 0; y < r.height / 5; ++y) {
            int n = 0;
            for (int x = from; x <= to; ++x) n += r.Dark(x, y) ? 1 : 0;
            if (n < (to - from) / 2) continue;
            if (y != rule + 1) lines.push_back(y);
            rule = y;
        }
        ASSERT_GE(lines.size(), 2u) << "the frame's top and the rule";
        const int rule_top = lines[1];
        for (rule = rule_top; r.DarkNear((from + to) / 2, rule + 1, 0); ++rule) {
        }
        // Each header text above it, clear of it: ink in the text's columns up to two rows
        // above the rule and none below it.
        int headers = 0;
        const float k = 100.0f / 72.0f;   // pdftotext's points to pixels
        for (const Word& w : ReadWords(Slurp(dir_ / (name + ".html")))) {
            if (w.y0 * k >= static_cast<float>(rule_top)) continue;
            ++headers;
            const int c0 = static_cast<int>(w.x0 * k), c1 = static_cast<int>(w.x1 * k);
            const Box above = r.DarkBox(c0, rule_top - 2 * line_height, c1, rule_top - 1);
            ASSERT_TRUE(above.any) << w.text << " has no ink above the rule";
            EXPECT_LT(above.y1, rule_top - 1) << w.text << " touches the rule at " << rule_top;
            EXPECT_FALSE(r.DarkBox(c0, rule + 1, c1, rule + line_height / 2).any) << w.text << " below the rule";
        }
        EXPECT_GE(headers, 2) << "the title block's texts";
    }
    // The x title lies below its axis as far as the SVG shows it: its ink's top and middle
    // within 2 points of the office suite's page (the drawing is 446 points high there).
    const auto& cgm = x_title.at("XY");
    const auto& svg = x_title.at("XY_svg");
    const float tolerance = 2.0f / (446.0f * cgm[2]);
    EXPECT_NEAR(cgm[0], svg[0], tolerance) << "the x title's top, in character heights below the axis";
    EXPECT_NEAR(cgm[1], svg[1], tolerance) << "the x title's middle, in character heights below the axis";
}

}  // namespace
}  // namespace quillane::ktest
