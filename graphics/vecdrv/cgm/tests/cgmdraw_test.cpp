// Tests of the CGM driver's drawing content: points and lines, filled areas, circles, arcs,
// cell rows, attributes, colour and pattern tables and text, read back in the three encodings
// by the tests' own reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
using Id = std::pair<int, int>;

// Runs the driver through a harness into a temporary file and checks the elements a separate
// reader finds there. File plays a script and returns the bytes, Elements splits them by encoding,
// and BodyOf reduces them to the decoded primitives and attributes of the last picture, which most
// tests compare by id list and then by value. The ids pair an element class with an element
// number: class 4 holds the primitives, class 5 the attributes. Each File call overwrites the
// fixture's one path, so a later read of that path sees the latest script only.
constexpr Id kLine{4, 1}, kText{4, 4}, kPolygon{4, 7}, kCell{4, 9}, kCircle{4, 12}, kArc{4, 15};
constexpr Id kLineType{5, 2}, kLineWidth{5, 3}, kLineColour{5, 4}, kMarkerType{5, 6};
constexpr Id kCharExpan{5, 12}, kCharSpace{5, 13}, kCharHeight{5, 15}, kCharOri{5, 16}, kTextAlign{5, 18};
constexpr Id kStyle{5, 22}, kFillColour{5, 23}, kHatch{5, 24}, kPatIndex{5, 25};
constexpr Id kPatTable{5, 32}, kPatSize{5, 33}, kColrTable{5, 34};

// One decoded element in a form common to the three encodings: points are absolute in v even where
// the file holds displacements, so the same expectations serve every encoding.
struct Item {
    Id id;
    std::vector<double> v;
    std::string text;
};

using Script = std::function<void(Harness&)>;

class CgmDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // With the time pinned, nothing the driver takes from these facts can differ between runs,
        // which the byte comparison with the golden files relies on.
        SyFixedFacts facts;
        facts.now = 1797552000;
        SySetFixedFacts(&facts);
        static int serial = 0;
        // The process id keeps test processes running side by side apart, and the serial number
        // keeps the tests within one process apart.
        path_ = fs::temp_directory_path() /
                ("cgmdraw_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    }
    void TearDown() override {
        // The error_code overload does not throw, so a test that never made its file still tears
        // down normally.
        std::error_code ec;
        fs::remove(path_, ec);
        SySetFixedFacts(nullptr);
    }

    // The whole file of a script run on a 1 x 1 page (VDC = library coordinates) with a raster
    // of 20 cells (raster cell 0.05), after the picture start of the library.
    std::string File(int encoding, const Script& script) {
        Harness h(&CGMDRV);
        std::int32_t channel = 0;
        int fd = -1;
        // Clear text goes out as records through unit 83, the other two encodings as bytes through
        // a file descriptor; the channel passed to Open is the unit in one case and the descriptor
        // in the other.
        if (encoding == 4) {
            recio::OpenOptions options;
            options.file = path_.string();
            options.status = "REPLACE";
            EXPECT_EQ(recio::open(83, options), 0);
            channel = 83;
        } else {
            fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            channel = fd;
        }
        h.Prepare();
        // A page 2 x 1 (drawing size 1), wider than 16:9: no margin is added left of it.
        h.Open({channel, 0, encoding, 20, 0, 200, 100, 1, 0, 0});
        // The script runs between the 10/1 and 10/0 commands. A script that wants a second picture
        // sends 8/4 and 10/1 itself, as UserPatterns does.
        h.Command(10, 1, 0);
        script(h);
        h.Command(10, 0, 0);
        h.Command(8, 4, 255);
        h.Release();
        // The channel is closed before the file is read back, so Slurp sees the whole output.
        if (encoding == 4) recio::close(83);
        else ::close(fd);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(h.Problems().empty()) << h.Problems().front();
        return vdtest::Slurp(path_);
    }

    static std::vector<Element> Elements(const std::string& file, int encoding) {
        // Anything the reader objects to fails the test here, so every script run through Elements
        // also checks that its file is well formed.
        std::vector<std::string> problems;
        auto e = encoding == 3   ? cgmtest::ReadBinary(file, problems)
                 : encoding == 2 ? cgmtest::ReadCharacter(file, problems)
                                 : cgmtest::ReadClearText(file, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        return e;
    }

    // The decoded elements of the last picture's body, after the attributes every body starts
    // with (line width, edge width, line colour, text colour: PictureStartOf gives those).
    std::vector<Item> Body(int encoding, const Script& script) {
        return BodyOf(File(encoding, script), encoding);
    }
    // BodyOf drops this many elements at the start of each picture body. If the driver writes
    // another attribute there, this number must follow, or the id lists expected by the tests
    // shift by one.
    static constexpr std::size_t kStartAttributes = 4;
    static std::vector<Item> PictureStartOf(const std::string& file, int encoding) {
        // Passing false keeps the start attributes that BodyOf otherwise drops; the min below
        // copes with a body shorter than four elements.
        std::vector<Item> all = BodyOf(file, encoding, false);
        all.resize(std::min(all.size(), kStartAttributes));
        return all;
    }
    static std::vector<Item> BodyOf(const std::string& file, int encoding, bool after_start = true) {
        const auto elements = Elements(file, encoding);
        std::vector<Item> body;
        std::size_t skip = 0;
        for (const Element& e : elements) {
            // Class 0, element 4 is BEGIN PICTURE BODY. Clearing here discards the metafile
            // defaults and any earlier picture, so only the last body is returned.
            if (e.cls == 0 && e.id == 4) {
                body.clear();
                skip = after_start ? kStartAttributes : 0;
                continue;
            }
            // The skip counts elements of whatever class, so it has to come before the class
            // filters below.
            if (skip > 0) {   // they come right after the body's start, in every encoding
                --skip;
                continue;
            }
            if (e.cls == 0) continue;
            if (e.cls != 4 && e.cls != 5) continue;
            const auto d = cgmtest::Decode(e, encoding);
            body.push_back({{e.cls, e.id}, d.values, d.text});
        }
        return body;
    }
    static std::vector<Id> Ids(const std::vector<Item>& items) {
        std::vector<Id> ids;
        for (const auto& i : items) ids.push_back(i.id);
        return ids;
    }
    // nth counts from 0 among the elements with this id, and nullptr means there are not that
    // many. The pointer refers into items, so the list must outlive it; a temporary list serves
    // only for a comparison within the same expression.
    static const Item* Find(const std::vector<Item>& items, Id id, int nth = 0) {
        for (const auto& i : items)
            if (i.id == id && nth-- == 0) return &i;
        return nullptr;
    }

    fs::path path_;
};

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want, double tol,
                  const std::string& what) {
    // The size check guards the indexing below. A failed ASSERT leaves only this helper, so the
    // calling test carries on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " #" << i;
}

// ------------------------------------------------------------------ lines

TEST_F(CgmDraw, LongLineSplitsAt128Points) {
    // The move and 130 draws make 131 points. The first polyline takes points 0 to 127, which is
    // 256 values; the second starts again at point 127 and ends at 130, four points or 8 values.
    const auto body = Body(3, [](Harness& h) {
        h.Move(0.0f, 0.0f);
        for (int i = 1; i <= 130; ++i) h.Draw(0.005f * i, 0.5f);
    });
    std::vector<const Item*> lines;
    for (const auto& i : body)
        if (i.id == kLine) lines.push_back(&i);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0]->v.size(), 256u);
    ASSERT_EQ(lines[1]->v.size(), 8u);
    // Value 254 is the x of point 127, the last of the first line. The second line must begin with
    // the same x, or the drawing would have a gap.
    EXPECT_NEAR(lines[0]->v[254], 0.005 * 127, 1e-4);
    EXPECT_NEAR(lines[1]->v[0], 0.005 * 127, 1e-4);
    EXPECT_NEAR(lines[1]->v[6], 0.005 * 130, 1e-4);
}

// Three cases of Draw's attribute handling: dots, a change from another line type to dots, and a
// colour change in the middle of a line.
TEST_F(CgmDraw, DottedLineTypeAndColourChange) {
    auto body = Body(3, [](Harness& h) {
        // Under library type 2 each draw writes its own polyline with the same point twice, so two
        // draws give two lines and the move adds nothing.
        h.Command(8, 1, 2);
        h.Move(0.1f, 0.1f);
        h.Draw(0.2f, 0.2f);
        h.Draw(0.3f, 0.3f);
    });
    EXPECT_EQ(Ids(body), (std::vector<Id>{kLine, kLine}));   // LINE TYPE 1 is the default
    ExpectValues(body[1].v, {0.3, 0.3, 0.3, 0.3}, 1e-4, "dot");
    // There is no move before the first draw, so it leaves a single pending point, which
    // FlushPending does not write. Hence two LINE TYPE elements, 3 and then 1, but only one line,
    // the dot.
    body = Body(3, [](Harness& h) {
        h.Command(8, 1, 3);
        h.Draw(0.1f, 0.1f);
        h.Command(8, 1, 2);
        h.Draw(0.2f, 0.2f);
    });
    ASSERT_EQ(Ids(body), (std::vector<Id>{kLineType, kLineType, kLine}));
    EXPECT_EQ(body[1].v, std::vector<double>{1});
    // The colour is compared at the next draw, not at the command: the line to 0.2 goes out in the
    // old colour, then the new colour, then a line starting again at the pen (0.2, 0.1).
    body = Body(3, [](Harness& h) {
        h.Move(0.1f, 0.1f);
        h.Draw(0.2f, 0.1f);
        h.Command(11, 0, 0, {2});
        h.Draw(0.3f, 0.1f);
    });
    ASSERT_EQ(Ids(body), (std::vector<Id>{kLine, kLineColour, kLine}));
    ExpectValues(body[2].v, {0.2, 0.1, 0.3, 0.1}, 1e-4, "new line from the pen");
}

// Points (1,1), (2,3), (2,2) must be stored as the first point and then the differences (1,2) and
// (0,-1). The raw numbers are read here because the decoded form has them already summed to
// absolute points.
TEST_F(CgmDraw, CharacterPolylineCarriesDisplacements) {
    const std::string file = File(2, [](Harness& h) {
        h.Move(1.0f, 1.0f);
        h.Draw(2.0f, 3.0f);
        h.Draw(2.0f, 2.0f);
    });
    for (const Element& e : Elements(file, 2)) {
        if (e.cls != 4 || e.id != 1) continue;
        std::vector<double> reals;
        // Reals are carried with 16 fraction bits, and these whole values come out exact, so the
        // comparison needs no tolerance.
        for (auto n : cgmtest::CharNumbers(e.params)) reals.push_back(n / 65536.0);
        EXPECT_EQ(reals, (std::vector<double>{1, 1, 1, 2, 0, -1}));
        return;
    }
    FAIL() << "no POLYLINE";
}

// Value maps of the attribute commands, by the element each writes.
TEST_F(CgmDraw, ValueMaps) {
    struct Case {
        int opcode, sub, value;
        Id element;
        double expected;
    } cases[] = {
        {8, 1, 4, kLineType, 2},      {8, 1, 9, kLineType, -9},    {8, 1, 3, kLineType, 3},
        {8, 2, 64, kLineWidth, 0.5},  {8, 2, 129, kLineWidth, 1.125}, {8, 2, 255, kLineWidth, 9.0},
        {12, 2, 0, kLineWidth, 0.1},  {12, 2, 15, kLineWidth, 1.5},
        {8, 0, 7, kMarkerType, 4},    {8, 0, 12, kMarkerType, 1},  {8, 0, 1, kMarkerType, -1},
    };
    for (const Case& c : cases) {
        const auto body = Body(3, [&c](Harness& h) {
            // Marker types are written by the command itself. Line type and width only change the
            // state, and the element appears when a draw finds the cache out of date, so those
            // cases need a line.
            if (c.opcode == 8 && c.sub == 0) {
                h.Command(8, 0, c.value);
            } else {
                h.Command(c.opcode, c.sub, c.value);
                h.Move(0.1f, 0.1f);
                h.Draw(0.2f, 0.2f);
            }
        });
        const Item* e = Find(body, c.element);
        ASSERT_NE(e, nullptr) << c.opcode << "/" << c.sub << " " << c.value;
        // Widths are factors of the nominal width, written in VDC (a 1 x 1 page: 1/760).
        if (c.element == kLineWidth)
            ExpectValues(e->v, {c.expected / 760}, 2e-5, std::to_string(c.value));
        else
            ExpectValues(e->v, {c.expected}, 1e-4, std::to_string(c.value));
    }
}

// Calls CGMATT directly, without a file: CgmSelectForTests picks the encoding, and
// CgmPendingForTests returns what has been written since.
TEST(CgmAttributes, CacheAndTolerances) {
    using namespace cgm_detail;
    CgmSelectForTests(3, 1);
    S().cache = AttributeCache{};
    // Type 3 is written, the repeat with a blank after the name adds nothing, and type 1 is a
    // change again: two elements.
    CGMATT("IPLTYP", 3);
    CGMATT("IPLTYP ", 3);
    CGMATT("IPLTYP", 1);
    std::vector<std::string> problems;
    EXPECT_EQ(cgmtest::ReadBinary(CgmPendingForTests(), problems).size(), 2u);
    CgmSelectForTests(3, 1);
    // The width comes from the state, not from CGMATT's argument. A difference of 0.000005 from
    // the cached 1 lies within the tolerance of 0.00001 and writes nothing; 0.0001 lies outside it
    // and writes one element.
    S().line_width = 1.000005f;
    CGMATT("CLWIDT", 0);
    EXPECT_EQ(CgmPendingForTests(), "");
    S().line_width = 1.0001f;
    CGMATT("CLWIDT", 0);
    const auto e = cgmtest::ReadBinary(CgmPendingForTests(), problems);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NEAR(cgmtest::BinReal(e[0].params, 0), 1.0001 * NominalWidth(), 2e-5);
    CgmSelectForTests(4, 1);
    S().cache = AttributeCache{};
    CGMATT("IFAIS", 3);
    CGMATT("IFAIS", 1);
    EXPECT_EQ(CgmPendingForTests(), " IntStyle\n    PAT\n ;\n IntStyle\n    HOLLOW\n ;\n");
    // An unknown name must add nothing. The two elements above are 21 and 24 characters long, so
    // the total stays 45.
    CGMATT("NOSUCH", 3);
    EXPECT_EQ(CgmPendingForTests().size(), 45u);
}

// ------------------------------------------------------------------ fills

TEST_F(CgmDraw, FillStarts) {
    // Fill is the value of command 8/11, while mode and bank are packed into 12/1 as mode + 4 *
    // bank. The expected ids also fix the order in which the attributes come before the polygon.
    struct Case {
        int fill, mode, bank;
        std::vector<Id> expected;
        double index;   // PATTERN INDEX, HATCH INDEX or PATTERN TABLE index; 0 when none
    } cases[] = {
        {1, 0, 0, {kStyle, kFillColour, kPolygon}, 0},
        {2, 0, 0, {kFillColour, kPolygon}, 0},
        {50, 0, 0, {kFillColour, kPolygon}, 0},
        {100, 1, 0, {kFillColour, kPolygon}, 0},
        {128, 0, 0, {kPatTable, kPatSize, kPatIndex, kStyle, kPolygon}, 9},
        {140, 0, 0, {kPatTable, kPatSize, kPatIndex, kStyle, kPolygon}, 21},
        {128, 0, 1, {kPatTable, kPatSize, kPatIndex, kStyle, kPolygon}, 17},
        {900, 0, 0, {kPatTable, kPatSize, kPatIndex, kStyle, kPolygon}, 9},
        {200, 1, 0, {kHatch, kStyle, kFillColour, kPolygon}, 73},
    };
    for (const Case& c : cases) {
        const auto body = Body(3, [&c](Harness& h) {
            h.Command(11, 0, 0, {2});
            h.Command(12, 1, c.mode + 4 * c.bank);
            h.Command(8, 11, c.fill);
            // There is no move: inside an open area each draw is stored as a vertex and the pen
            // position is not added, so three draws make exactly three vertices.
            h.Draw(0.1f, 0.1f);
            h.Draw(0.3f, 0.1f);
            h.Draw(0.2f, 0.3f);
            h.Command(8, 11, 0);
        });
        const std::string what = std::to_string(c.fill) + "/" + std::to_string(c.mode);
        EXPECT_EQ(Ids(body), c.expected) << what;
        // The id comparison above is not fatal, so an empty body has to be passed over before its
        // first and last items are used.
        if (body.empty()) continue;
        // The element carrying the index, pattern table or hatch, is the first one written. Fill
        // 128 gives table index 9 and 140 gives 21, while bank 1 moves 128 to 17 and the
        // out-of-range 900 falls back to 9.
        if (c.index != 0) {
            EXPECT_EQ(body[0].v[0], c.index) << what;
        }
        ExpectValues(body.back().v, {0.1, 0.1, 0.3, 0.1, 0.2, 0.3}, 1e-4, what);
    }
    // Slots are written once per colour pair; 152 takes slot 1 with colours 2 on 0.
    const auto body = Body(3, [](Harness& h) {
        h.Command(12, 1, 0);
        // The repeated 128 finds its slot already holding these colours and writes no table. 152
        // lies 24 above 128 and comes back to the same index, 9, with other colours, so a second
        // table is needed.
        for (int fill : {128, 128, 152}) {
            h.Command(8, 11, fill);
            h.Command(8, 11, 0);
        }
    });
    std::vector<const Item*> tables;
    for (const auto& i : body)
        if (i.id == kPatTable) tables.push_back(&i);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1]->v[0], 9);
    // Shape 1 row 1 is 0x88: columns 1 and 5 set.
    EXPECT_EQ(std::vector<double>(tables[1]->v.begin() + 3, tables[1]->v.begin() + 11),
              (std::vector<double>{2, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Find(body, kPolygon), nullptr);   // fewer than three vertices
}

TEST_F(CgmDraw, GeneratedShapes) {
    // Each row is one byte with the leftmost column in the highest bit, as the shift below reads
    // it.
    static const unsigned rows[12][8] = {
        {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00}, {0xF8, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x02, 0x00},
        {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01}, {0x8F, 0x50, 0x20, 0x50, 0x8F, 0x88, 0x88, 0x88},
        {0x08, 0x08, 0x3E, 0x22, 0xE3, 0x22, 0x3E, 0x08}, {0x1C, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
        {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81}, {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
        {0x1F, 0x11, 0x11, 0x11, 0xF1, 0x11, 0x11, 0x11}, {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
        {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05}, {0x11, 0x0A, 0x04, 0x08, 0x10, 0x20, 0x40, 0xA0}};
    for (int encoding : {3, 4}) {
        const auto body = Body(encoding, [](Harness& h) {
            h.Command(12, 1, 0);
            // Fill 127 + t must give table index t + 8, which is how t is recovered from each
            // table below.
            for (int t = 1; t <= 24; ++t) {
                h.Command(8, 11, 127 + t);
                h.Command(8, 11, 0);
            }
        });
        // The count makes sure that the loop has checked something: without it, a body with no
        // tables would pass.
        int seen = 0;
        for (const auto& item : body) {
            if (item.id != kPatTable) continue;
            ++seen;
            const int t = static_cast<int>(item.v[0]) - 8;
            // Table index, columns and rows come first, then the 8 x 8 cells.
            ASSERT_EQ(item.v.size(), 3u + 64u);
            const int shape = t <= 12 ? t : t - 12;
            for (int k = 0; k < 64; ++k) {
                const bool set = (rows[shape - 1][k / 8] >> (7 - k % 8)) & 1;
                // Tables 1 to 12 have the set bits in colour 1 and 13 to 24 have them in colour 0.
                // For t = 17 the shape is 5 and a set bit must read 0. Cell k = 12 is row 1,
                // column 4, counted from 0.
                EXPECT_EQ(item.v[3 + k], (set == (t <= 12)) ? 1 : 0) << t << " cell " << k;
            }
        }
        EXPECT_EQ(seen, 24);
    }
}

// A filled area keeps every vertex; long ones are partitioned in the binary encoding.
TEST_F(CgmDraw, PolygonsKeepEveryVertex) {
    // 300 vertices pass the 128 at which a polyline would be split. 5000 vertices take 40000
    // bytes, more than the 32767 that one partition of a binary element can hold.
    for (int n : {300, 5000}) {
        for (int encoding : {2, 3, 4}) {
            const auto body = Body(encoding, [n](Harness& h) {
                h.Command(8, 11, 1);
                for (int i = 0; i < n; ++i) {
                    const double a = 2 * M_PI * i / n;
                    h.Draw(static_cast<float>(0.5 + 0.4 * std::cos(a)), static_cast<float>(0.5 + 0.4 * std::sin(a)));
                }
                h.Command(8, 11, 0);
            });
            const Item* p = Find(body, kPolygon);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p->v.size(), 2u * n) << n << " in " << encoding;
            // Displacements are truncated one by one and the errors add up along the outline, so
            // the character encoding is allowed 1.5 units of 1/65536 per vertex, about 0.007 for
            // 300 vertices. The other encodings store each point by itself.
            const double tol = encoding == 2 ? n * 1.5 / 65536 : 2e-5;
            // The last vertex is the one to check: it shows that none was dropped and carries the
            // whole accumulated error.
            const double a = 2 * M_PI * (n - 1) / n;
            EXPECT_NEAR(p->v[2 * n - 2], 0.5 + 0.4 * std::cos(a), tol);
            EXPECT_NEAR(p->v[2 * n - 1], 0.5 + 0.4 * std::sin(a), tol);
        }
    }
    vdtest::Slurp(path_);
}

// ------------------------------------------------------------------ circles, arcs, cells

TEST_F(CgmDraw, CircleArcAndCellRow) {
    const auto body = Body(3, [](Harness& h) {
        h.Command(8, 11, 1);   // SOLID, so that the circle's HOLLOW is a change
        h.Command(8, 11, 0);
        h.Command(11, 0, 0, {3});
        h.Move(0.7f, 0.5f);
        // The end is 0.000005 away from the start, within CGMCIR's tolerance of 0.00001, so this
        // is a full circle and not a tiny arc.
        h.Point(5, 0.700005f, 0.5f);
        h.Point(9, 0.5f, 0.5f);
        h.Command(8, 8, 0);
        // Start (0.5, 0.7) and end (0.3, 0.5) around (0.5, 0.5). Direction 1 writes the end vector
        // (-0.2, 0) before the start vector (0, 0.2), followed by the radius 0.2.
        h.Move(0.5f, 0.7f);
        h.Point(5, 0.3f, 0.5f);
        h.Command(8, 8, 1);
        // Column 10, row 20, then three cells. With cells of 0.05 the row starts at (0.5, 1.0),
        // reaches x 0.65 and extends down to y 0.95.
        h.Command(11, 6, 0, {10, 20, 7, 8, 9});
    });
    EXPECT_EQ(Ids(body), (std::vector<Id>{kStyle, kFillColour, kStyle, kCircle, kLineColour, kArc, kCell}));
    ASSERT_EQ(body.size(), 7u);
    // This is the circle's own fill colour: the filled area above was closed without vertices and
    // wrote no polygon.
    EXPECT_EQ(body[1].v, std::vector<double>{3});
    EXPECT_EQ(body[2].v, std::vector<double>{0});
    ExpectValues(body[3].v, {0.5, 0.5, 0.2}, 2e-5, "circle");
    ExpectValues(body[5].v, {0.5, 0.5, -0.2, 0.0, 0.0, 0.2, 0.2}, 2e-5, "arc, direction 1");
    ExpectValues(body[6].v, {0.5, 1.0, 0.65, 0.95, 0.65, 1.0, 3, 1, 7, 8, 9}, 2e-5, "cells");
    // Binary cell rows carry 2n + 32 bytes.
    const auto elements = Elements(File(3, [](Harness& h) { h.Command(11, 6, 0, {10, 20, 7, 8, 9}); }), 3);
    for (const auto& e : elements)
        if (e.cls == 4 && e.id == 9) {
            EXPECT_EQ(e.params.size(), 38u);
        }
    // With only a column and a row given there are no cells, and CGMCEL returns before writing
    // anything.
    EXPECT_EQ(Find(Body(3, [](Harness& h) { h.Command(11, 6, 0, {10, 20}); }), kCell), nullptr);
}

// ------------------------------------------------------------------ tables

TEST_F(CgmDraw, ColourTables) {
    const std::string file = File(3, [](Harness& h) {
        // Only indices 254 and 255 exist, so the third triple, 7 8 9, is dropped. The table
        // starting at 300 lies wholly outside and is not written at all.
        h.Command(11, 1, 0, {254, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        h.Command(11, 1, 0, {300, 1, 2, 3});
        // Index 0 is the background. The new picture begun by 8/4 must therefore carry 10 20 30 as
        // its BACKGROUND COLOUR.
        h.Command(11, 1, 0, {0, 10, 20, 30, 40, 50, 60});
        h.Command(8, 4, 0);
    });
    std::vector<Item> tables;
    std::vector<std::vector<double>> backgrounds;
    // The whole file is scanned because BodyOf would return only the second picture, and the
    // tables were written in the first.
    for (const Element& e : Elements(file, 3)) {
        if (e.cls == 5 && e.id == 34) tables.push_back({kColrTable, cgmtest::Decode(e, 3).values, ""});
        if (e.cls == 2 && e.id == 7) backgrounds.push_back(cgmtest::Decode(e, 3).values);
    }
    ASSERT_EQ(tables.size(), 2u);   // (the header's is among the defaults)
    EXPECT_EQ(tables[0].v, (std::vector<double>{254, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tables[1].v, (std::vector<double>{0, 10, 20, 30, 40, 50, 60}));
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_EQ(backgrounds[1], (std::vector<double>{10, 20, 30}));
}

// MAXIMUM COLOUR INDEX declares no more than the driver uses and no index written exceeds it:
// selections above it fall back to 1, colour tables stop at it.
TEST_F(CgmDraw, ColourIndicesStayWithinTheDeclaredMaximum) {
    for (int encoding : {2, 3}) {
        const std::string file = File(encoding, [](Harness& h) {
            std::vector<vdtest::Operand> table{250};   // ten colours from 250
            for (int i = 0; i < 30; ++i) table.push_back(i);
            h.Command(11, 1, 0, table);
            // 255 is kept, while 256 and 32767 both become 1. The second 1 is already in the
            // cache, so only two LINE COLOUR elements are expected.
            for (int colour : {255, 256, 32767}) {
                h.Command(11, 0, 0, {colour});
                h.Move(0.1f, 0.1f);
                h.Draw(0.2f, 0.2f);
            }
        });
        // Starts at a value that no file declares, so a missing MAXIMUM COLOUR INDEX fails the
        // check below.
        double declared = -1;
        for (const Element& e : Elements(file, encoding))
            if (e.cls == 1 && e.id == 9)
                declared = encoding == 3 ? cgmtest::BinInt(e.params, 0)
                                         : static_cast<double>(cgmtest::CharNumbers(e.params).at(0));
        EXPECT_EQ(declared, 255) << encoding;
        std::vector<double> line_colours;
        for (const Item& i : BodyOf(file, encoding)) {
            if (i.id == kLineColour) line_colours.push_back(i.v.at(0));
            if (i.id == kColrTable) {
                ASSERT_FALSE(i.v.empty());
                // First index plus the number of triples, less one, is the last index written: 250
                // + 18 / 3 - 1 = 255.
                EXPECT_EQ(i.v[0] + (i.v.size() - 1) / 3 - 1, declared) << encoding;
            }
        }
        EXPECT_EQ(line_colours, (std::vector<double>{255, 1})) << encoding;
    }
}

// A user pattern over two commands with a draw between them and short of cells; pattern
// numbers outside 3 to 10 ignored; the table written again in a later picture.
TEST_F(CgmDraw, UserPatterns) {
    const auto body = Body(3, [](Harness& h) {
        // A 4 x 2 pattern needs eight cells. This command brings four, the later one for pattern 5
        // adds 5 and 6, and the last two are filled with 0; the 9 9 in the second command does not
        // change the size.
        h.Command(11, 2, 0, {5 + 256, 4, 2, 1, 2, 3, 4});
        h.Move(0.1f, 0.1f);
        h.Draw(0.2f, 0.2f);
        h.Command(11, 2, 0, {5, 9, 9, 5, 6});
        h.Command(11, 2, 0, {1, 2, 2, 1, 1, 1, 1});
        h.Command(11, 2, 0, {11, 2, 2, 1, 1, 1, 1});
        h.Command(8, 11, 5);
        h.Command(8, 11, 0);
        // A new picture is begun and the same pattern used again. The table must be written once
        // more, since attributes set in one picture do not carry over to the next.
        h.Command(8, 4, 0);
        h.Command(10, 1, 0);
        h.Command(8, 11, 5);
        h.Command(8, 11, 0);
    });
    EXPECT_EQ(Ids(body), (std::vector<Id>{kPatTable, kPatSize, kPatIndex, kStyle}));
    ASSERT_FALSE(body.empty());
    // Pattern 5 is written as table index 3, followed by the size 4 x 2 and the cells.
    EXPECT_EQ(body[0].v, (std::vector<double>{3, 4, 2, 1, 2, 3, 4, 5, 6, 0, 0}));
    // The height vector comes first, 2 rows of 0.05, and then the width vector, 4 columns of 0.05.
    ExpectValues(body[1].v, {0, 0.1, 0.2, 0}, 2e-5, "pattern size");
    const auto first = BodyOf(vdtest::Slurp(path_), 3);   // (the last picture again)
    EXPECT_EQ(first.size(), body.size());
    std::vector<Element> all = Elements(vdtest::Slurp(path_), 3);
    int tables = 0;
    Id before{};
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].cls == 5 && all[i].id == 32) {
            // Both pictures are searched here: one table is expected in each, and the element just
            // before the first one is remembered.
            ++tables;
            if (tables == 1) before = {all[i - 1].cls, all[i - 1].id};
        }
    }
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(before, kLine);   // the pending line is written before the table
}

// ------------------------------------------------------------------ text

TEST_F(CgmDraw, TextAttributes) {
    auto body = Body(3, [](Harness& h) {
        // The width factor 0.7 makes CGMTXT's body exactly 1, so the spacing works out at 0 and no
        // CHARACTER SPACING appears. The expansion is the advance 0.6 over the height 0.5, or 1.2.
        // The second text repeats no attribute because all are cached.
        h.Command(4, 7, 0, {0.7f, 1.0f});
        h.Text(1, 1, 1, 1.5f, 4, 1, "ABCDE");
        h.Text(1, 1, 1, 1.5f, 4, 1, "ABCDE");
    });
    // Centred on the top line (once a picture), anchored at the middle of the box: 5 advances
    // of 0.6 from x 1; the top line 1.55 heights of 0.5 above the baseline and the frame's
    // margin, 1/274 of the picture's width of 2, above that.
    ASSERT_EQ(Ids(body), (std::vector<Id>{kCharHeight, kCharExpan, kTextAlign, kText, kText}));
    ExpectValues(body[0].v, {0.5}, 2e-5, "height");
    ExpectValues(body[1].v, {1.2}, 2e-5, "expansion");
    ExpectValues(body[2].v, {2, 1, 0, 0}, 2e-5, "centre, top line");
    ExpectValues(body[3].v, {2.5, 1 + 1.55 * 0.5 + 2.0 / 274, 1}, 2e-5, "position and final flag");
    EXPECT_EQ(body[3].text, "ABCDE");
    // Upside down, mirrored or turned, a text goes out as strokes within its box.
    struct Turned {
        // Each case breaks the test for level upright text in its own way: upside down reverses
        // both the baseline and the up vector, mirrored only the baseline, and hanging only the up
        // vector.
        const char* what;
        float x, y, up_x, up_y, end_x, end_y;
    };
    for (const Turned& t : {Turned{"upside down", 4, 1, 4, 0.5f, 1, 1}, Turned{"mirrored", 4, 1, 4, 1.5f, 1, 1},
                            Turned{"upright, hanging", 1, 1, 1, 0.5f, 4, 1}}) {
        body = Body(3, [&t](Harness& h) {
            h.Command(4, 7, 0, {0.7f, 1.0f});
            h.Text(t.x, t.y, t.up_x, t.up_y, t.end_x, t.end_y, "AB");
        });
        EXPECT_EQ(Find(body, kText), nullptr) << t.what;
        const Item* stroke = Find(body, kLine);
        ASSERT_NE(stroke, nullptr) << t.what;
        // Values alternate x and y. The strokes must stay within the box from x 1 to 4 and between
        // the baseline and the up point, whichever of the two is lower.
        for (std::size_t k = 0; k + 1 < stroke->v.size(); k += 2) {
            EXPECT_TRUE(stroke->v[k] >= 1 - 1e-4 && stroke->v[k] <= 4 + 1e-4) << t.what << " x " << stroke->v[k];
            EXPECT_TRUE(stroke->v[k + 1] >= std::min(t.y, t.up_y) - 1e-4 && stroke->v[k + 1] <= std::max(t.y, t.up_y) + 1e-4)
                << t.what << " y " << stroke->v[k + 1];
        }
    }
    body = Body(3, [](Harness& h) {
        h.Command(4, 7, 0, {0.7f, 1.0f});
        h.Text(1, 1, 0.5f, 1, 1, 4, "AB");
        // Half the usual width factor makes the body 0.5, so this text does need a CHARACTER
        // SPACING.
        h.Command(4, 7, 0, {0.35f, 1.0f});
        h.Text(0, 0, 0, 0.5f, 3, 0, std::string(300, 'x') + "\x01");
    });
    // The vertical "AB" goes out as strokes within its box (up from x 1 to 0.5, along y 1 .. 4),
    // the level text as TEXT.
    EXPECT_EQ(Find(body, kCharOri), nullptr);
    int strokes = 0;
    for (const Item& i : body) {
        if (i.id != kLine) continue;
        ++strokes;
        for (std::size_t k = 0; k + 1 < i.v.size(); k += 2) {
            EXPECT_TRUE(i.v[k] >= 0.5 - 1e-4 && i.v[k] <= 1 + 1e-4) << "x " << i.v[k];
            EXPECT_TRUE(i.v[k + 1] >= 1 - 1e-4 && i.v[k + 1] <= 4 + 1e-4) << "y " << i.v[k + 1];
        }
    }
    EXPECT_GE(strokes, 4) << "the strokes of A and B";
    // A's first stroke draws up from its origin, the start of the baseline.
    bool from_origin = false;
    for (const Item& i : body)
        if (i.id == kLine && std::fabs(i.v[0] - 1.0) < 1e-4 && std::fabs(i.v[1] - 1.0) < 1e-4) from_origin = true;
    EXPECT_TRUE(from_origin) << "no stroke starts at the origin of A";
    const Item* space = Find(body, kCharSpace);
    ASSERT_NE(space, nullptr);
    // The advance is worked out from all 301 codes before the text is cut to 254, so the spacing
    // is 0.5 * (3 / 301) / 0.5. Cutting first would stretch the characters over the whole
    // baseline.
    ExpectValues(space->v, {0.5 * (3.0 / 301) / 0.5}, 2e-5, "spacing from all 301 codes");
    const Item* text = Find(body, kText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, std::string(254, 'x'));
    EXPECT_EQ(Find(body, kText, 1), nullptr);
}

// Empty texts, texts without height and control codes write no TEXT or only the printable codes.
TEST_F(CgmDraw, DegenerateTextsAndControlCodes) {
    for (int encoding : {2, 3, 4}) {
        // The first three texts have no height factor, no characters and no up vector, so none
        // writes a TEXT. Each still moves the pen to the end of its baseline.
        const auto body = Body(encoding, [](Harness& h) {
            h.Command(4, 7, 0, {0.0f, 0.0f});
            h.Text(0.1f, 0.1f, 0.1f, 0.2f, 0.5f, 0.1f, "no factors");
            h.Command(4, 7, 0, {0.7f, 1.0f});
            h.Text(0.1f, 0.1f, 0.1f, 0.2f, 0.5f, 0.1f, "");
            h.Text(0.1f, 0.1f, 0.1f, 0.1f, 0.5f, 0.1f, "no height");
            // Codes are cut to 7 bits, so 200 becomes 72, an H. The escape and the line feed are
            // left out, while the backslash is printable and stays.
            h.Text(0.1f, 0.1f, 0.1f, 0.2f, 0.5f, 0.1f, std::string("a\x1b\\b\nc") + char(200));
            h.Draw(0.6f, 0.1f);
        });
        int texts = 0;
        for (const auto& item : body) {
            if (item.id != kText) continue;
            ++texts;
            EXPECT_EQ(item.text, "a\\bcH") << encoding;
        }
        EXPECT_EQ(texts, 1) << encoding;
        const Item* line = Find(body, kLine);
        ASSERT_NE(line, nullptr);
        // The draw after the texts starts at (0.5, 0.1), where the last baseline ended, without a
        // move.
        ExpectValues(line->v, {0.5, 0.1, 0.6, 0.1}, 2e-5, "line from the baseline end");
    }
}

TEST_F(CgmDraw, ClearTextTextLines) {
    const std::string file = File(4, [](Harness& h) {
        h.Command(4, 7, 0, {0.7f, 1.0f});
        // Two characters over 0.25 advance 0.125 each, so the middle is 0.25 + 0.125 = 0.375. The
        // top line is 0.5 + 0.155 + 0.0073 = 0.6623.
        h.Text(0.25f, 0.5f, 0.25f, 0.6f, 0.5f, 0.5f, "Hs");
        // Four codes advance 0.0625 each. The two leading blanks shift the middle by 0.125 and
        // half of the printed part adds 0.0625, which gives x 0.4375.
        h.Text(0.25f, 0.3f, 0.25f, 0.4f, 0.5f, 0.3f, "  Hs");
    });
    EXPECT_NE(file.find(" TextAlign\n    CTR\n    TOP\n"), std::string::npos);
    // At the middle of the printing characters on the top line (1.55 heights of 0.1 and 2 / 274
    // above the baseline); blanks around them are not written (a reader's blank need not be as
    // wide as the program's).
    EXPECT_NE(file.find(" Text\n    (    0.37500,    0.66230)\n    FINAL\n    \"Hs\"\n ;\n"),
              std::string::npos);
    EXPECT_NE(file.find(" Text\n    (    0.43750,    0.46230)\n    FINAL\n    \"Hs\"\n ;\n"),
              std::string::npos);
}

// ------------------------------------------------------------------ the demo stream

std::string DataPath(const char* name) {
    // Built from the source directory, so the data is found whatever directory the test runs in.
    return (fs::path(QUILLANE_SOURCE_DIR) / "graphics/vecdrv/cgm/tests/data" / name).string();
}

TEST_F(CgmDraw, DemoGoldenFilesAndEncodingsAgree) {
    // Ordered by encoding 2, 3, 4, hence the index encoding - 2 below. In bodies the binary result
    // is number 1 and serves as the reference for the other two.
    const char* names[] = {"demo.cgmc", "demo.cgm", "demo.cgmt"};
    std::vector<std::vector<Item>> bodies;
    for (int encoding : {2, 3, 4}) {
        const std::string file =
            File(encoding, [](Harness& h) { h.Replay(DataPath("demo.stream"), 0); });
        const std::string golden = DataPath(names[encoding - 2]);
        // With the variable set, the golden file is rewritten instead of compared; the comparison
        // between the encodings below still runs.
        if (std::getenv("QUILLANE_REGENERATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << file;
        else EXPECT_EQ(file, vdtest::Slurp(golden)) << names[encoding - 2];
        bodies.push_back(BodyOf(file, encoding));
    }
    ASSERT_GT(bodies[1].size(), 20u);
    for (int k : {0, 2}) {
        // Equal id lists mean equal lengths, so indexing both bodies with the same i is valid.
        ASSERT_EQ(Ids(bodies[k]), Ids(bodies[1])) << k;
        for (std::size_t i = 0; i < bodies[1].size(); ++i) {
            const auto& a = bodies[k][i].v;
            const auto& b = bodies[1][i].v;
            ASSERT_EQ(a.size(), b.size()) << k << " element " << i;
            for (std::size_t j = 0; j < a.size(); ++j) {
                // Character points are sums of truncated displacements; clear text has 5 decimals.
                const double tol = k == 0 ? (2.0 + j / 2) / 65536 : 1e-5 + 1.0 / 65536;
                EXPECT_NEAR(a[j], b[j], tol) << k << " element " << i << " value " << j;
            }
            EXPECT_EQ(bodies[k][i].text, bodies[1][i].text);
        }
    }
    const auto& binary = bodies[1];
    const Item* polygon = nullptr;
    for (const auto& i : binary)
        if (i.id == kPolygon && i.v.size() > 256) polygon = &i;
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->v.size(), 400u);
}

// The binary demo, turned text and all, through an office suite's metafile import into PDF,
// rendered by Ghostscript.
TEST_F(CgmDraw, DemoImportsAndRendersNonBlank) {
    if (std::system("command -v soffice >/dev/null 2>&1 && command -v gs >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no soffice or gs";
    const std::string demo = File(3, [](Harness& h) { h.Replay(DataPath("demo.stream"), 0); });
    // Turned text goes out as strokes: the file has no CHARACTER ORIENTATION but the level one.
    for (const Element& e : Elements(demo, 3)) EXPECT_NE((Id{e.cls, e.id}), kCharOri);
    const std::string& file = demo;
    // The directory name comes from the test's unique path. The converter gets a profile of its
    // own inside it, so it neither uses nor disturbs the user's.
    const fs::path dir = path_.string() + ".d";
    fs::create_directories(dir / "profile");
    std::ofstream(dir / "demo.cgm", std::ios::binary) << file;
    const std::string convert = "cd '" + dir.string() + "' && soffice --headless -env:UserInstallation=file://" +
                                (dir / "profile").string() + " --convert-to pdf demo.cgm >/dev/null 2>&1";
    std::system(convert.c_str());
    ASSERT_TRUE(fs::exists(dir / "demo.pdf"));
    // The bbox device reports on standard error, so that stream is what goes into the file.
    const std::string render = "gs -dNOPAUSE -dBATCH -sDEVICE=bbox '" + (dir / "demo.pdf").string() +
                               "' 2>'" + (dir / "bbox.txt").string() + "'";
    ASSERT_EQ(std::system(render.c_str()), 0);
    const std::string bbox = vdtest::Slurp(dir / "bbox.txt");
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const auto at = bbox.find("%%BoundingBox:");
    ASSERT_NE(at, std::string::npos) << bbox;
    // In a scanf format %% matches one percent sign, so four are needed for the two in the text.
    std::sscanf(bbox.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1);
    // An empty page gives a box without extent, which these two checks reject.
    EXPECT_GT(x1 - x0, 10) << bbox;
    EXPECT_GT(y1 - y0, 10) << bbox;
    // The frame of width 1 in red: drawn only when the file gives its line width (a reader's
    // default is a hairline, which the raster loses).
    const std::string png = "cd '" + dir.string() + "' && soffice --headless -env:UserInstallation=file://" +
                            (dir / "profile").string() + " --convert-to png demo.cgm >/dev/null 2>&1" +
                            " && pngtopnm demo.png > demo.ppm";
    ASSERT_EQ(std::system(png.c_str()), 0);
    const std::string ppm = vdtest::Slurp(dir / "demo.ppm");
    int width = 0, height = 0, maxval = 0, used = 0;
    // %n stores how many characters were read but is not counted in the result, so three
    // conversions are expected.
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &used), 3);
    // Exactly one whitespace byte separates the header from the pixels. The size check that
    // follows confirms this start and three bytes to a pixel.
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    ASSERT_EQ(ppm.size(), start + 3u * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    int red = 0;
    for (std::size_t k = start; k + 2 < ppm.size(); k += 3) {
        const auto r = static_cast<unsigned char>(ppm[k]), g = static_cast<unsigned char>(ppm[k + 1]),
                   b = static_cast<unsigned char>(ppm[k + 2]);
        // The limits leave some room, so pixels of the line blended slightly with the background
        // still count as red.
        red += r > 200 && g < 120 && b < 120;
    }
    EXPECT_GT(red, width / 2) << "the red frame's pixels";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace quillane
