// The tables of definitions: the motion reference point, specific and relative-motion points
// in both orientations (the description column's width), the speed-reduction curves' wave
// directions and points, names that are not stored, and a stop in each table.
#include "presentation/tables/tests/table_fixture.h"

namespace quillane::shelltest {
namespace {


using Rows = std::vector<std::vector<std::string>>;

const std::string kLong =
    "A point on the deck at the bow, where the relative motion of the sea surface is of interest";

class PointTables : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        MakeCurrent(1);
        const float p1[3] = {1.5f, -2.0f, 10.0f}, p2[3] = {0.0f, 0.0f, -3.25f};
        std::int32_t st = 0;
        RSSPPC(1, "P1", Pad(kLong, 72), p1, st);
        ASSERT_EQ(st, 0);
        RSSPPC(1, "P2", Pad("Keel", 72), p2, st);
        ASSERT_EQ(st, 0);
        // Speed-reduction curves: C3 on three directions, C1 on one, C0 on none.
        for (const char* name : {"C0", "C1", "C3"}) {
            std::string text[3] = {Pad(std::string("Curve ") + name, 72), Pad(" ", 72), Pad(" ", 72)};
            std::vector<float> hs = {1.0f, 4.5f}, fr = {0.25f, 0.125f};
            std::int32_t n = 2;
            RSSPDG("PUT", name, text, n, hs, fr, st);
            ASSERT_EQ(st, 0);
        }
        for (const auto& [name, direction] : {std::pair{"C3", 0.0f}, {"C3", 45.0f}, {"C3", 90.0f}, {"C1", 180.0f}}) {
            float d[1] = {direction};
            std::int32_t n = 1;
            RSSPCC("PUT", name, n, d, st);
            ASSERT_EQ(st, 0);
        }
        Messages().clear();
    }
    // PRISPP over the names with operation 2 (4 for relative-motion points).
    static std::int32_t Points(std::int32_t operation, const std::vector<std::string>& names) {
        std::int32_t status = -9;
        PRISPP(1, Pad(names.front(), 72), status);
        if (status != 0) return status;
        std::int32_t missing = 0;   // 1 once a name was not found; the others still print
        for (const std::string& n : names) {
            PRISPP(operation, Pad(n, 72), status);
            if (status < 0) return status;
            if (status != 0) missing = status;
        }
        PRISPP(3, " ", status);
        return status != 0 ? status : missing;
    }
    // The correspondence table, then the curve table, over the names.
    static std::int32_t Curves(const std::vector<std::string>& names) {
        std::int32_t status = 0;
        for (auto routine : {PRISPC, PRISPD}) {
            routine(1, " ", status);
            for (const std::string& n : names) routine(2, Pad(n, 72), status);
            routine(3, " ", status);
        }
        return status;
    }
};

// The description column is 30 characters wide in portrait and 70 otherwise; a longer text is
// cut. The CSV file shows the column's whole field.
TEST_F(PointTables, SpecificPointsInBothOrientations) {
    for (const std::int32_t orientation : {2, 1, 3}) {
        const std::size_t width = orientation == 2 ? 30 : 70;
        Destination("CSVFILE", orientation);
        ASSERT_EQ(Points(2, {"P1", "P2"}), 0);
        const Rows rows = CsvRows(Written("table.csv"));
        ASSERT_EQ(rows.size(), 3u) << orientation;
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Name", "X-coord", "Y-coord", "Z-coord", "Description"}));
        EXPECT_EQ(rows[1], (std::vector<std::string>{"P1", "1.500E+00", "-2.000E+00", "1.000E+01", kLong.substr(0, width)}))
            << orientation;
        EXPECT_EQ(rows[2], (std::vector<std::string>{"P2", "0.000E+00", "0.000E+00", "-3.250E+00", "Keel"}));
        EXPECT_EQ(Told(), "");
    }
}

TEST_F(PointTables, PortraitAndLandscapeFiles) {
    Destination("FILE", 2);
    ASSERT_EQ(Points(2, {"P1", "P2"}), 0);
    ExpectGolden(Written("table.LIS"), "points_portrait.LIS");
    Destination("FILE", 1);
    ASSERT_EQ(Points(2, {"P1", "P2"}), 0);
    ExpectGolden(Written("table.LIS"), "points_landscape.LIS");
}

// A name that is not stored: the access routine's message, no row, the next point prints, and
// the print fails.
TEST_F(PointTables, PointNotStoredPrintsTheNext) {
    Destination("CSVFILE", 2);
    ASSERT_EQ(Points(2, {"NONE", "P2"}), 1);
    const Rows rows = CsvRows(Written("table.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "P2");
    const std::string told = Told();
    EXPECT_NE(told.find("Specific point: NONE     does not exist"), std::string::npos) << told;
}

// Relative-motion points print under the same title; the table has none here, so each name
// gets the access routine's message, the print fails and nothing of the table is written.
TEST_F(PointTables, RelativeMotionPointsUnderTheSameTitle) {
    Destination("FILE", 2);
    MakeCurrent(2);
    ASSERT_EQ(Points(4, {"P1"}), 1);
    const std::string file = Written("table.LIS");
    EXPECT_EQ(file.find("Specific Points"), std::string::npos) << file;
    EXPECT_EQ(file.find("1.500E+00"), std::string::npos) << file;
    EXPECT_NE(Told().find("Specific point: P1       does not exist"), std::string::npos);
    std::int32_t status = 0;
    PRISPP(7, " ", status);
    EXPECT_EQ(status, -1) << "an unknown operation";
}

TEST_F(PointTables, MotionReferencePoint) {
    const float point[3] = {12.5f, 0.0f, -4.0f};
    Destination("CSVFILE", 1);
    std::int32_t status = -9;
    PRIMRP(point, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CsvRows(Written("table.csv")),
              (Rows{{"Name", "X-coord", "Y-coord", "Z-coord", "Description"},
                    {"MRP", "1.250E+01", "0.000E+00", "-4.000E+00", "Motion Reference Point"}}));
    Destination("FILE", 2);
    PRIMRP(point, status);
    ExpectGolden(Written("table.LIS"), "mpoint.LIS");
}

// C3 gives three rows with its name on the first, then a blank line; C0 has no correspondence
// record and prints nothing (no message); the curve table gives every pair; an unknown curve is
// reported, the next one prints and the print fails.
TEST_F(PointTables, SpeedReductionCurves) {
    Destination("CSVFILE", 2);
    EXPECT_EQ(Curves({"C3", "C0", "C1", "NONE"}), 1);
    const std::string csv = Written("table.csv");
    const Rows rows = CsvRows(csv);
    const Rows expected = {
        {"Name", "WaveDir"},       {"C3", "0.00"}, {"", "45.00"},           {"", "90.00"},
        {"C1", "180.00"},          {"Name", "HS", "Froudeno."},
        {"C3", "1.000", "2.500E-01"}, {"", "4.500", "1.250E-01"},
        {"C0", "1.000", "2.500E-01"}, {"", "4.500", "1.250E-01"},
        {"C1", "1.000", "2.500E-01"}, {"", "4.500", "1.250E-01"},
    };
    EXPECT_EQ(rows, expected) << csv;
    const std::string told = Told();
    EXPECT_NE(told.find("Speed-reduction curve named NONE     does not exist"), std::string::npos) << told;
    EXPECT_EQ(told.find("C0"), std::string::npos) << told;
    Destination("FILE", 2);
    EXPECT_EQ(Curves({"C3", "C1"}), 0);
    ExpectGolden(Written("table.LIS"), "speed_curves.LIS");
}

// A stop from the screen's page viewer: status -1 from the call that met it.
TEST_F(PointTables, StopInEachTable) {
    for (int i = 0; i < 40; ++i) {
        const float p[3] = {static_cast<float>(i), 0.0f, 0.0f};
        std::int32_t st = 0;
        RSSPPC(1, "Q" + std::to_string(i), Pad("Many", 72), p, st);
        float d[1] = {static_cast<float>(i)};
        std::int32_t n = 1;
        RSSPCC("PUT", "C3", n, d, st);
    }
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back("Q" + std::to_string(i));
    StoppingScreen();
    EXPECT_EQ(Points(2, many), -1);
    StoppingScreen();
    std::int32_t status = 0;
    PRISPC(1, " ", status);
    PRISPC(2, "C3", status);
    EXPECT_EQ(status, -1);
    StoppingScreen();
    std::vector<float> hs(40, 1.0f), fr(40, 0.1f);
    std::string text[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
    std::int32_t n = 40;
    RSSPDG("PUT", "C1", text, n, hs, fr, status);
    status = 0;
    PRISPD(1, " ", status);
    PRISPD(2, "C1", status);
    EXPECT_EQ(status, -1);
    StoppingScreen(4);
    const float point[3] = {0.0f, 0.0f, 0.0f};
    PRIMRP(point, status);
    EXPECT_EQ(status, -1);
    Told();
}

}  // namespace
}  // namespace quillane::shelltest
