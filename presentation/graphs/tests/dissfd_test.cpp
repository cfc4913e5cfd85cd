// The sectional force diagram and the specific points on the real display manager, read back
// with its own readers: the sections that join a curve, the labels, the titles, the planes, the
// axes and coordinate box of a single point, and what is left out with or without a word.
#include "presentation/graphs/tests/graph_fixture.h"
#include "shell/results/results.h"

namespace quillane::graphtest {
namespace {

// The sections of BODY1 for the degree of freedom 3: sections 1, 2 and 4 at 0 degrees (real
// part s at 0.5 rad/s, imaginary part 2 s at 1.0 rad/s), 1 and 4 also at 90 degrees; section 3
// has no transfer function, section 4 no value at 1.0 rad/s.
class Sections : public GraphKindTest {
protected:
    void SetUp() override {
        GraphKindTest::SetUp();
        for (const int s : {1, 2, 4}) {
            const float v = static_cast<float>(s);
            const std::string name = "SECL" + std::to_string(s) + "3";
            const std::vector<float> w = s == 4 ? std::vector<float>{0.5f} : std::vector<float>{0.5f, 1.0f};
            const std::vector<float> re = s == 4 ? std::vector<float>{v} : std::vector<float>{v, 0.0f};
            const std::vector<float> im = s == 4 ? std::vector<float>{0.0f} : std::vector<float>{0.0f, 2 * v};
            Store(name.c_str(), 0.0f, w, re, im, 0.0f, "SECTIONAL-FORCE");
            if (s != 2) Store(name.c_str(), 90.0f, w, re, im, 0.0f, "SECTIONAL-FORCE");
        }
        // Another degree of freedom of section 1, which the diagram of 3 never reads.
        Store("SECL15", 0.0f, {0.5f}, {100.0f}, {0.0f}, 0.0f, "SECTIONAL-FORCE");
    }
    std::int32_t Draw(const std::vector<float>& frequencies, std::int32_t dof, const std::vector<float>& directions,
                      const std::vector<float>& froudes = {}, const Lines& bodies = {"BODY1"}) {
        std::vector<std::string> b;
        for (const auto& s : bodies) b.push_back(Pad(s, 17));
        Begin();
        Told();
        std::int32_t status = -9;
        DISSFD(static_cast<std::int32_t>(b.size()), b.data(), static_cast<std::int32_t>(frequencies.size()),
               frequencies.data(), dof, static_cast<std::int32_t>(directions.size()), directions.data(), 1, 4,
               static_cast<std::int32_t>(froudes.size()), froudes.data(), status);
        return status;
    }
};

TEST_F(Sections, OneCurvePerFrequencyAndDirectionOfTheSectionsFound) {
    MakeCurrent(1);
    EXPECT_EQ(Draw({0.5f, 1.0f}, 3, {0.0f, 90.0f}), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 4u);
    const struct {
        const char* legend;
        std::vector<float> x, y;
    } expected[] = {
        {"BODY1:  Freq=0.500  Dir=0.00", {1, 2, 4}, {1, 2, 4}},
        {"BODY1:  Freq=0.500  Dir=90.00", {1, 4}, {1, 4}},
        {"BODY1:  Freq=1.000  Dir=0.00", {1, 2}, {2, 4}},
        {"BODY1:  Freq=1.000  Dir=90.00", {1}, {2}},
    };
    for (std::size_t k = 0; k < c.size(); ++k) {
        EXPECT_EQ(c[k].legend, expected[k].legend);
        EXPECT_EQ(c[k].x, expected[k].x) << expected[k].legend;
        EXPECT_EQ(c[k].y, expected[k].y) << expected[k].legend;
    }
    EXPECT_EQ(AxisTitle("X"), "Section number");
    EXPECT_EQ(AxisTitle("Y"), "Shear force in Z direction");
    EXPECT_EQ(Title(5), "Sectional Force Diagram");
    EXPECT_EQ(Title(6), "Shear force in Z direction");
    std::string legend(60, ' ');
    DWOLTI("GET", legend);
    EXPECT_EQ(Trim(legend), "Sectional Force Diagram");
    EXPECT_EQ(Told(), Lines{}) << "missing sections and values are left out silently";
    EXPECT_EQ(Current(), 1) << "the directory current at the call";
    End();
}

TEST_F(Sections, LabelsWithoutBodyAndWithFroudeNumber) {
    Store("SECL13", 0.0f, {0.5f}, {3.0f}, {4.0f}, 0.15f, "SECTIONAL-FORCE");
    const struct {
        Lines bodies;
        std::vector<float> froudes;
        const char* legend;
        float amplitude;
    } cases[] = {
        {{}, {}, "Freq=0.500  Dir=0.00", 1.0f},
        {{}, {0.15f}, "Freq=0.500  Fro=0.15  Dir=0.00", 5.0f},
        {{"BODY1"}, {0.15f}, "BODY1:  Freq=0.500  Fro=0.15  Dir=0.00", 5.0f},
    };
    for (const auto& k : cases) {
        MakeCurrent(2);
        ASSERT_EQ(Draw({0.5f}, 3, {0.0f}, k.froudes, k.bodies), 0) << k.legend;
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_GE(c.size(), 1u) << k.legend;
        EXPECT_EQ(c[0].legend, k.legend);
        EXPECT_EQ(c[0].y[0], k.amplitude) << k.legend;
        End();
    }
}

TEST_F(Sections, NothingFoundIsReported) {
    const struct {
        std::vector<float> frequencies;
        std::int32_t dof;
        std::vector<float> directions;
    } cases[] = {
        {{2.0f}, 3, {0.0f}},    // no section has the frequency
        {{0.5f}, 3, {45.0f}},   // nor the direction
        {{0.5f}, 6, {0.0f}},    // no section has the degree of freedom
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Draw(k.frequencies, k.dof, k.directions), -1);
        EXPECT_EQ(Told(), (Lines{"** No Sectional force diagram is displayed"}));
        EXPECT_TRUE(Curves("QUILLANE GRAPH").empty());
        End();
    }
}

// ---------------------------------------------------------------- specific points

class Points : public GraphKindTest {
protected:
    void SetUp() override {
        GraphKindTest::SetUp();
        MakeCurrent(1);
        const float p1[3] = {1.5f, -2.0f, 10.0f}, p2[3] = {-4.0f, 3.0f, 0.25f};
        std::int32_t st = 0;
        RSSPPC(1, "P1", Pad("Bow, deck level", 72), p1, st);
        RSSPPC(1, "P2", Pad("Keel", 72), p2, st);
        ASSERT_EQ(st, 0);
        Told();
    }
    std::int32_t Draw(const Lines& names, const char* plane) {
        std::vector<std::string> n;
        for (const auto& s : names) n.push_back(Pad(s, 72));
        Begin();
        Told();
        std::int32_t status = -9;
        DISSPP(static_cast<std::int32_t>(n.size()), n.data(), Pad(plane, 20), status);
        return status;
    }
    static Lines Box() {
        // GET fills at most count lines and leaves the rest as they were (blank here).
        std::vector<std::string> lines(20, std::string(20, ' '));
        std::int32_t count = 20;
        DWOPTX("GET", count, lines.data(), 20);
        while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
        return lines;
    }
};

// One point: a curve of that point, axes centred on it with a span of 20 and step 2, the box
// of its coordinates and its text as title line 6, in each plane.
TEST_F(Points, OnePointInEachPlane) {
    const struct {
        const char* plane;
        const char* x_title;
        const char* y_title;
        float x, y;
    } cases[] = {
        {"XY Plane", "X", "Y", 1.5f, -2.0f},
        {"XZ Plane", "X", "Z", 1.5f, 10.0f},
        {"YZ Plane", "Y", "Z", -2.0f, 10.0f},
    };
    for (const auto& k : cases) {
        ASSERT_EQ(Draw({"P1"}, k.plane), 0) << k.plane;
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].legend, "P1");
        EXPECT_EQ(c[0].x, std::vector<float>{k.x}) << k.plane;
        EXPECT_EQ(c[0].y, std::vector<float>{k.y}) << k.plane;
        EXPECT_EQ(AxisTitle("X"), k.x_title);
        EXPECT_EQ(AxisTitle("Y"), k.y_title);
        const Limits x = AxisLimits("X"), y = AxisLimits("Y");
        EXPECT_TRUE(x.fixed && y.fixed) << k.plane;
        EXPECT_EQ((std::vector<float>{x.low, x.high, x.step}), (std::vector<float>{k.x - 10, k.x + 10, 2})) << k.plane;
        EXPECT_EQ((std::vector<float>{y.low, y.high, y.step}), (std::vector<float>{k.y - 10, k.y + 10, 2})) << k.plane;
        EXPECT_EQ(Box(), (Lines{"X                1.5", "Y               -2.0", "Z               10.0"})) << k.plane;
        EXPECT_EQ(Title(5), "Specific Point");
        EXPECT_EQ(Title(6), "Bow, deck level");
        EXPECT_EQ(Told(), Lines{});
        EXPECT_EQ(Current(), 1);
        End();
    }
}

// Two points: no box, the axes adjusted to the data, no title line 6.
TEST_F(Points, TwoPointsWithoutBox) {
    ASSERT_EQ(Draw({"P1", "P2"}, "XY Plane"), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].legend, "P2");
    EXPECT_EQ(c[1].x, std::vector<float>{-4.0f});
    EXPECT_EQ(c[1].y, std::vector<float>{3.0f});
    EXPECT_FALSE(AxisLimits("X").fixed);
    EXPECT_FALSE(AxisLimits("Y").fixed);
    EXPECT_TRUE(Box().empty());
    EXPECT_EQ(Title(5), "Specific Point");
    EXPECT_EQ(Title(6), "");
    End();
}

// Limits the user fixed stay; the other axis is still centred on the point.
TEST_F(Points, FixedAxisLimitsStay) {
    Begin();
    bool fixed = true;
    float low = -100.0f, high = 100.0f, step = 50.0f;
    DWOALM("PUT", "X", fixed, low, high, step);
    std::vector<std::string> n = {Pad("P2", 72)};
    std::int32_t status = -9;
    DISSPP(1, n.data(), Pad("XZ Plane", 20), status);
    ASSERT_EQ(status, 0);
    const Limits x = AxisLimits("X"), y = AxisLimits("Y");
    EXPECT_EQ((std::vector<float>{x.low, x.high, x.step}), (std::vector<float>{-100, 100, 50}));
    EXPECT_EQ((std::vector<float>{y.low, y.high, y.step}), (std::vector<float>{-9.75f, 10.25f, 2}));
    End();
}

// A name not stored: the access routine's message, and the others are drawn; none found:
// nothing is displayed.
TEST_F(Points, NamesNotStored) {
    ASSERT_EQ(Draw({"NONE", "P2"}, "XY Plane"), 0);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 1u);
    EXPECT_EQ(Told(), (Lines{"** Specific point: NONE     does not exist"}));
    EXPECT_EQ(Title(6), "Keel");
    End();
    EXPECT_EQ(Draw({"NONE"}, "XY Plane"), -1);
    EXPECT_EQ(Told(), (Lines{"** Specific point: NONE     does not exist", "** No Specific point is displayed"}));
    End();
}

// A graph holds 50 curves: the points after them are counted in the status and reported.
TEST_F(Points, PointsBeyondTheGraphsRoomAreCountedAndReported) {
    Lines names;
    for (int i = 0; i < 52; ++i) {
        const float p[3] = {static_cast<float>(i), 0.0f, 0.0f};
        std::int32_t st = 0;
        names.push_back("Q" + std::to_string(i));
        RSSPPC(1, names.back(), Pad("Many", 72), p, st);
        ASSERT_EQ(st, 0);
    }
    EXPECT_EQ(Draw(names, "XY Plane"), 2);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 50u);
    const Lines told = Told();   // the display manager's notes on the axes follow
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(Lines(told.begin(), told.begin() + 2),
              (Lines{"* Too many points. Display of Q50 ignored", "* Too many points. Display of Q51 ignored"}));
    EXPECT_TRUE(Box().empty());
    End();
}

TEST_F(Sections, CurvesBeyondTheGraphsRoomAreCountedAndReported) {
    std::vector<float> directions;
    for (int d = 0; d < 51; ++d) {
        directions.push_back(static_cast<float>(d) + 100.0f);
        Store("SECL13", directions.back(), {0.5f}, {1.0f}, {0.0f}, 0.0f, "SECTIONAL-FORCE");
    }
    EXPECT_EQ(Draw({0.5f}, 3, directions, {}, {}), 1);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 50u);
    const Lines told = Told();   // the display manager's notes on the axes follow
    ASSERT_GE(told.size(), 1u);
    EXPECT_EQ(told[0], "* Too many curves. Display of Freq=0.500  Dir=150.00 ignored");
    End();
}

}  // namespace
}  // namespace quillane::graphtest
