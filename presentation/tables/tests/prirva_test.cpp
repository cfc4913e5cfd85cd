// The table of first-order response variables on a small model: the layouts by page orientation
// and abscissa kind (golden files), the block rules (name on the first row, blank line after each
// block, degrees for the rotations only, amplitude alone for a real-valued variable), a stop
// from the screen's page viewer, and an unknown operation.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "presentation/tables/tables.h"
#include "presentation/tables/tests/table_fixture.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "platform/recio/recio.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane::shelltest {
namespace {

std::int32_t viewer_answer = 1;
std::int32_t Viewer() { return viewer_answer; }

class Prirva : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        NewModelWithEnvironment();
        std::int32_t st = 0;
        PCSETI(14, st);
        DADFIC("PRINT ORIENT", 2, "NORESET", st);
        ASSERT_EQ(st, 0);
        NewDataSetDirectory(2);
        // HEAVE: complex, 3 frequencies at 0 and 90 degrees; ROLL and ROLLX the same values;
        // DRIFT: real values, one negative; GEN: a general response.
        const float w[3] = {0.5f, 1.0f, 2.0f};
        const float re[3] = {1.0f, -0.5f, 0.0f}, im[3] = {0.0f, 0.5f, 0.0f};
        Variable("HEAVE", "BODY-MOTION", 1, "Heave motion of the body", w, re, im, 0.0f);
        Variable("HEAVE", "BODY-MOTION", 1, "", w, im, re, 90.0f);
        Variable("ROLL", "BODY-MOTION", 1, "Roll", w, re, im, 0.0f);
        Variable("ROLLX", "BODY-MOTION", 1, "Not a rotation", w, re, im, 0.0f);
        const float drift[3] = {2.5f, -1.25f, 0.0f};
        Variable("DRIFT", "DRIFT-FORCE", 0, "Mean drift", w, drift, im, 0.0f);
        Variable("GEN", "GENERAL-RESPONSE", 1, "General", w, re, im, 0.0f);

        StartPrintDestinations();
        Messages().clear();
    }
    void TearDown() override {
        PtSetPageViewer(nullptr);
        OrveltResetForTests();
        OrvaneResetForTests();
        recio::reset();
        ModelTest::TearDown();
    }
    static void Variable(const char* name, const char* type, std::int32_t complex, const char* text,
                         const float* w, const float* re, const float* im, float direction) {
        std::string t(type), texts[3] = {text, " ", " "};
        t.resize(16, ' ');
        for (std::string& s : texts) s.resize(72, ' ');
        float depth = 0.0f;
        std::int32_t st = 0, c = complex, n = 3;
        RSTRCC("PUT", name, t, texts, c, depth, st);
        ASSERT_EQ(st, 0);
        RSTRDP(name, direction, 0.0f, n, w, re, im, st);
        ASSERT_EQ(st, 0);
    }
    static void Setting(const char* key, std::int32_t value) { DACHIC(key, value); }
    // Selects a destination with a page width by orientation (2: 79, 1: 131 columns), its file
    // named afresh.
    static void Destination(const char* name, std::int32_t orientation, std::int32_t page = 60) {
        int ps = 0;
        std::int32_t pos = 0;
        PTODST(name, "", "table", ps);
        PTSDST(name, pos, ps);
        PTDSIZ(pos, page, orientation == 1 ? 131 : 79, ps);
        ASSERT_EQ(ps, 0);
        DACHIC("PRINT ORIENT", orientation);
    }
    // Prints the blocks (name, direction) and returns the file written, closed.
    static std::string Print(const std::vector<std::pair<const char*, float>>& blocks,
                             const char* file = "table.LIS") {
        std::int32_t status = 0;
        PRIRVA(1, " ", 0.0f, 0.0f, status);
        for (const auto& [name, direction] : blocks) PRIRVA(2, name, direction, 0.0f, status);
        PRIRVA(3, " ", 0.0f, 0.0f, status);
        EXPECT_EQ(status, 0);
        int ps = 0;
        PTCDST(1, 0, ps);
        return ReadAll(file);
    }
};

TEST_F(Prirva, PortraitAndLandscapeLayouts) {
    Destination("FILE", 2);
    ExpectGolden(Print({{"HEAVE", 0.0f}, {"HEAVE", 90.0f}, {"DRIFT", 0.0f}}), "portrait.LIS");
}

TEST_F(Prirva, LandscapeAddsTheWideColumns) {
    Destination("FILE", 1);
    ExpectGolden(Print({{"HEAVE", 0.0f}, {"GEN", 0.0f}}), "landscape.LIS");
}

// The five abscissa kinds in the CSV layout, one file each: what column 4 shows and its heading.
TEST_F(Prirva, AbscissaKinds) {
    for (std::int32_t axis = 1; axis <= 5; ++axis) {
        Setting("ABSCISSA AXIS", axis);
        Destination("CSVFILE", 1);
        ExpectGolden(Print({{"HEAVE", 90.0f}}, "table.csv"), "axis" + std::to_string(axis) + ".csv");
    }
}

TEST_F(Prirva, RotationsInDegreesOnlyForTheirExactNames) {
    Setting("ORDINATE UNITS", 2);
    Setting("ABSCISSA AXIS", 1);
    Destination("CSVFILE", 2);
    const std::string csv = Print({{"ROLL", 0.0f}, {"ROLLX", 0.0f}}, "table.csv");
    // ROLL: 1 rad becomes 57.3 degrees; ROLLX keeps 1; the phase (180 x atan2) is not scaled.
    EXPECT_NE(csv.find("ROLL    ;   0.00;  0.000;   0.500;  5.730E+01; 0.000E+00; 5.730E+01;   0.000"),
              std::string::npos) << csv;
    EXPECT_NE(csv.find("ROLLX   ;   0.00;  0.000;   0.500;  1.000E+00; 0.000E+00; 1.000E+00;   0.000"),
              std::string::npos) << csv;
    EXPECT_NE(csv.find(";   1.000; -2.865E+01; 2.865E+01; 4.051E+01; 135.000"), std::string::npos) << csv;
}

// A stop at the first full screen page: the rows printed so far stay, and the status is -1.
TEST_F(Prirva, StopFromThePageViewer) {
    Destination("SCREEN", 2, 12);
    WdMsgSetPrintWindowHook([](const std::string&) {});
    PtSetPageViewer(Viewer);
    viewer_answer = 2;
    std::int32_t status = 0;
    PRIRVA(1, " ", 0.0f, 0.0f, status);
    for (int i = 0; i < 4 && status == 0; ++i) PRIRVA(2, "HEAVE", 0.0f, 0.0f, status);
    EXPECT_EQ(status, -1);
    PRIRVA(3, " ", 0.0f, 0.0f, status);
    WdMsgSetPrintWindowHook(nullptr);
}

TEST_F(Prirva, UnknownOperationAndMissingRecords) {
    std::int32_t status = 0;
    PRIRVA(4, "HEAVE", 0.0f, 0.0f, status);
    EXPECT_EQ(status, -1);
    // A missing variable or direction is reported by the access routine; the status stays.
    Destination("FILE", 2);
    status = 0;
    PRIRVA(1, " ", 0.0f, 0.0f, status);
    PRIRVA(2, "NONE", 0.0f, 0.0f, status);
    PRIRVA(2, "HEAVE", 45.0f, 0.0f, status);
    PRIRVA(3, " ", 0.0f, 0.0f, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_NE(Messages()[0].find("Transfer function named NONE"), std::string::npos) << Messages()[0];
    EXPECT_NE(Messages()[1].find("for wave direction"), std::string::npos) << Messages()[1];
}

}  // namespace
}  // namespace quillane::shelltest
