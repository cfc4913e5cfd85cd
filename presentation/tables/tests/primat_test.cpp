// The matrix table and the response-spectrum table on small fixtures: their layouts (golden
// files), the block of a larger matrix from the typed start, one element over the frequencies,
// element codes outside the matrix, missing matrices and frequencies, and the spectrum rows.
#include <regex>

#include "eflib/eflib.h"
#include "presentation/tables/tests/table_fixture.h"
#include "shell/results/results.h"
#include "shell/results/tests/matrix_fixture.h"

namespace quillane::shelltest {
namespace {

// The tests share one path: Store puts a matrix whose values tell their own row, column and
// frequency into directory 2, Print sends it through PRIMAT to a file, and Rows picks the numeric
// lines out of that file. A wrong row, column or frequency therefore shows in the printed number
// itself.
class MatrixTable : public TableTest {
protected:
    // The number of modes and the block options are held outside the fixture and outlast a test.
    // Without this reset, the 12-mode block settings of one test would reach the next.
    void TearDown() override {
        RsImport().modes = 6;
        PcPrint() = PcPrintOptions{};
        TableTest::TearDown();
    }
    // A matrix of n modes in the data set: element (i, j) at frequency k is 100 i + j + k / 10.
    static void Store(const char* kind, std::int32_t n, const std::vector<float>& w, float depth = 0.0f) {
        MakeCurrent(2);
        StoreMatrix("BODY1", kind, n, w, RowColumnFrequency, "Added mass matrix of the test body", depth, "kg");
    }
    // Prints to the file destination and returns what was written. With full set, the frequency
    // picks the matrix; otherwise the element code picks one element and a row is printed for each
    // stored frequency.
    static std::string Print(const char* body, bool full, const char* kind, float frequency, std::int32_t element,
                             std::int32_t expected_status = 0) {
        Destination("FILE", 2);
        // No test expects -9, so a PRIMAT that returned without setting the status would fail the
        // comparison below.
        std::int32_t status = -9;
        PRIMAT(Pad(body, 8), full, Pad(kind, 8), frequency, element, status);
        EXPECT_EQ(status, expected_status);
        return Written("table.LIS");
    }
    // The table's rows (a number, then a value in the E form), trimmed at the right.
    static std::vector<std::string> Rows(const std::string& print) {
        // Matches a full-matrix line (row number, then values) as well as an element line
        // (frequency, then value). Headings and titles drop out because their first word is not a
        // number followed by a value such as 1.010E+02.
        static const std::regex row(R"(^ +-?[0-9.]+ +-?[0-9]\.[0-9]{3}E[-+][0-9]{2})");
        std::vector<std::string> rows;
        std::istringstream in(print);
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, row)) rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        return rows;
    }
};

TEST_F(MatrixTable, FullMatrixAtOneFrequency) {
    Store("ADDMASS", 6, {0.5f, 1.25f});
    // 1.25 is the second stored frequency, k = 1, so element (1, 1) is 101.1. Taking the first
    // frequency by mistake would give 101.0, which still differs in the three decimals of the E
    // form.
    ExpectGolden(Print("BODY1", true, "ADDMASS", 1.25f, 0), "primat_full.LIS");
    EXPECT_EQ(Told(), "");
}

TEST_F(MatrixTable, OneElementOverTheFrequencies) {
    // A zero frequency prints period and wave length -1; an infinite one (stored as -1) 0.
    Store("DAMPING", 6, {0.5f, 1.25f, 0.0f, -1.0f}, 100.0f);
    // Code 26 means row 2, column 6 (ten times the row plus the column), so the values run 206.0,
    // 206.1, 206.2, 206.3 in stored order. The third and fourth rows are the zero and the infinite
    // frequency.
    const std::string print = Print("BODY1", false, "DAMPING", 0.0f, 26);
    ExpectGolden(print, "primat_element.LIS");
    const std::vector<std::string> rows = Rows(print);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].find("2.060E+02"), std::string::npos) << rows[0];
    EXPECT_NE(rows[2].find("2.062E+02 -1.000E+00 -1.000E+00"), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("2.063E+02  0.000E+00  0.000E+00"), std::string::npos) << rows[3];
}

// Body mass and restoring matrices are not frequency dependent: no frequency line.
TEST_F(MatrixTable, FrequencyLineOnlyForFrequencyDependentKinds) {
    for (const char* kind : {"BODYMASS", "RESTORIN", "VISCOUS", "POTENTIA"}) {
        Store(kind, 6, {0.0f});
        // An element code is passed along with the full-matrix request; the six rows expected
        // below show that the whole matrix is printed all the same.
        const std::string print = Print("BODY1", true, kind, 0.0f, 11);
        const bool line = print.find("Matrix given for frequency:   0.000") != std::string::npos;
        EXPECT_EQ(line, std::string_view(kind) == "VISCOUS" || std::string_view(kind) == "POTENTIA") << kind;
        EXPECT_EQ(Rows(print).size(), 6u) << kind;
    }
}

TEST_F(MatrixTable, BlockFromTheTypedStart) {
    struct Case {
        std::int32_t block, row, column;
        const char* first_heading;
        std::int32_t first_row;
        const char* first_value;
    };
    // With 12 modes and a block of 6, a start can be at most 7. Row 5, column 9 becomes row 5,
    // column 7, and its first value is 100 * 5 + 7 = 507. Row and column are clamped separately,
    // as -3 and 2 show: only the row moves.
    const Case cases[] = {
        {1, 1, 1, "Col-1", 1, "1.010E+02"},
        {1, 5, 9, "Col-7", 5, "5.070E+02"},   // the start column clamped to N - 5
        {1, 0, 0, "Col-1", 1, "1.010E+02"},   // before the matrix: clamped to 1
        {1, -3, 2, "Col-2", 1, "1.020E+02"},
        {1, 99, 99, "Col-7", 7, "7.070E+02"},
        {0, 5, 9, "Col-1", 1, "1.010E+02"},   // the option off: the top-left block
    };
    Store("ADDMASS", 12, {0.5f});
    for (const Case& k : cases) {
        PcPrint().matrix_block = k.block;
        PcPrint().block_row = k.row;
        PcPrint().block_column = k.column;
        const std::string print = Print("BODY1", true, "ADDMASS", 0.5f, 0);
        const std::vector<std::string> rows = Rows(print);
        ASSERT_EQ(rows.size(), 6u) << k.row << "/" << k.column;
        // stoi skips the leading blanks and stops after the row number, so the first and sixth
        // lines prove that the block covers six consecutive rows.
        EXPECT_EQ(std::stoi(rows[0]), k.first_row) << k.row << "/" << k.column;
        EXPECT_EQ(std::stoi(rows[5]), k.first_row + 5);
        EXPECT_NE(rows[0].find(k.first_value), std::string::npos) << rows[0];
        const std::size_t headings = print.find(" Row ");
        ASSERT_NE(headings, std::string::npos);
        // The search begins at the heading line; the first column heading found there must sit at
        // the same position as the expected one. The + 1 steps over the blank that is part of the
        // searched text.
        EXPECT_EQ(print.find(" Col-", headings) + 1, print.find(k.first_heading, headings)) << k.row << "/" << k.column;
    }
    // The last case left row 5 and column 9 in the options, so switching the block on again prints
    // columns 7 to 12.
    PcPrint().matrix_block = 1;
    EXPECT_NE(Print("BODY1", true, "ADDMASS", 0.5f, 0).find("Col-12"), std::string::npos);
}

TEST_F(MatrixTable, TitlesForBodiesAndCouplings) {
    Store("ADDMASS", 6, {0.5f});
    EXPECT_NE(Print("BODY1", true, "ADDMASS", 0.5f, 0).find("Current body: BODY1"), std::string::npos);
    // A blank body name still prints with status 0; only the body line of the title is left out.
    EXPECT_EQ(Print(" ", true, "ADDMASS", 0.5f, 0).find("Current body:"), std::string::npos);
    const std::string element = Print("BODY1", false, "ADDMASS", 0.0f, 35);
    EXPECT_NE(element.find("Element number: 35  for body BODY1"), std::string::npos) << element;
    EXPECT_NE(element.find("Print of matrix: ADDMASS"), std::string::npos);
    EXPECT_NE(element.find("Added mass matrix of the test body"), std::string::npos);
    // A coupling of bodies 1 and 2 lives in "Common Data".
    MakeCurrent(1);
    std::string text[2] = {Pad("Coupling", 72), Pad(" ", 72)};
    float par[8] = {};
    std::int32_t count = 8, st = 0;
    RSMACC("PUT", " 1. 2", "ADDMASS", text, count, par, st);
    std::vector<float> m(36, 1.0f);
    RSMADP(" 1. 2", "ADDMASS", 0.5f, 6, 6, m.data(), st);
    ASSERT_EQ(st, 0);
    // The coupling was stored in directory 1, but the print runs with directory 2 current, so
    // PRIMAT has to reach the other directory for a coupling name.
    MakeCurrent(2);
    EXPECT_NE(Print(" 1. 2", true, "ADDMASS", 0.5f, 0).find("Coupling identification:  1. 2"), std::string::npos);
    EXPECT_NE(Print(" 1. 2", false, "ADDMASS", 0.0f, 11).find("Element number: 11  for coupling:  1. 2"),
              std::string::npos);
}

TEST_F(MatrixTable, WhatCannotBePrinted) {
    Store("ADDMASS", 6, {0.5f});
    struct Case {
        const char* what;
        const char* kind;
        bool full;
        float frequency;
        std::int32_t element;
        std::int32_t status;
        bool table;
        const char* told;
    };
    // Code 70 splits into row 7, column 0, and code 101 into row 10, column 1; neither lies within
    // 6 by 6. In each case the status is -1, a message is given, and neither title nor rows reach
    // the file.
    const Case cases[] = {
        {"kind not stored", "DAMPING", true, 0.5f, 0, -1, false, "Total damping matrix does not exist"},
        {"column 0", "ADDMASS", false, 0.0f, 70, -1, false, "Element code 70 names no element of a matrix of 6 modes:"},
        {"row beyond", "ADDMASS", false, 0.0f, 101, -1, false, "Element code 101 names no element of a matrix of 6 modes:"},
        // refused before the table starts: a print of no rows is no success
        {"frequency not stored", "ADDMASS", true, 0.7f, 0, -1, false, "Added mass matrix for frequency"},
    };
    for (const Case& k : cases) {
        const std::string print = Print("BODY1", k.full, k.kind, k.frequency, k.element, k.status);
        EXPECT_EQ(print.find("Print of matrix") != std::string::npos, k.table) << k.what;
        EXPECT_EQ(Rows(print).size(), 0u) << k.what;
        EXPECT_NE(Told().find(k.told), std::string::npos) << k.what;
    }
}

TEST_F(MatrixTable, AStopEndsTheTableAtOnce) {
    Store("ADDMASS", 6, std::vector<float>(40, 0.0f));
    std::vector<float> w;
    // Forty different frequencies, 0.1 to 4.0, make one row each: enough to fill a screen page and
    // meet the stop, and the number counted in the complete file print afterwards.
    for (int k = 1; k <= 40; ++k) w.push_back(0.1f * static_cast<float>(k));
    Store("DAMPING", 6, w);
    StoppingScreen();
    std::int32_t status = -9;
    PRIMAT(Pad("BODY1", 8), false, Pad("DAMPING", 8), 0.0f, 11, status);
    EXPECT_EQ(status, -1);
    // the table is gone: a new print declares it afresh
    Destination("FILE", 2);
    PRIMAT(Pad("BODY1", 8), false, Pad("DAMPING", 8), 0.0f, 11, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Rows(Written("table.LIS")).size(), 40u);
}

// ---------------------------------------------------------------- response spectra

class SpectrumTable : public TableTest {
protected:
    // Stores one spectrum under the label that EFRCLB builds from the kind and number, so that
    // PRIRSP can find it by number alone. Kind 2 is a cross spectrum, any other value an auto
    // spectrum.
    static void Spectrum(std::int32_t kind, std::int32_t number, std::vector<float> par, const char* text) {
        MakeCurrent(2);
        std::string label(8, ' ');
        std::int32_t st = 0;
        EFRCLB(kind == 2 ? 4 : 5, number, label, st);
        std::string type = Pad(kind == 2 ? "RES-SPC-CROSS" : "RES-SPC-AUTO", 16);
        std::string lines[3] = {Pad(text, 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {1, 1}, n = static_cast<std::int32_t>(par.size());
        EFFUNC("PUT", label, type, lines, scale, n, par.data(), st);
        ASSERT_EQ(st, 0);
    }
    static std::string Print(std::int32_t kind, const std::vector<std::int32_t>& numbers, const char* destination,
                             std::int32_t orientation, std::int32_t expected = 0) {
        Destination(destination, orientation);
        std::int32_t status = 0;
        // Operation 1 opens the table, 2 adds the row of one spectrum and 3 closes it. One status
        // passes through all the calls, and the 1 set by a spectrum that is not stored is expected
        // to survive the closing call.
        PRIRSP(1, kind, 0, status);
        for (std::int32_t n : numbers) PRIRSP(2, kind, n, status);
        PRIRSP(3, kind, 0, status);
        EXPECT_EQ(status, expected);
        // The destination is turned into a string because comparing two character pointers would
        // compare addresses, not text.
        return Written(std::string(destination) == "CSVFILE" ? "table.csv" : "table.LIS");
    }
};

TEST_F(SpectrumTable, AutoSpectraLandscape) {
    Spectrum(1, 1, {0.0f, 0.25f, 0.3f, 0.4f, 0.9f, 2.0f, 7.5f, 0.3f, 100.0f}, "HEAVE in SEA1, dir 0.0");
    // A spectrum whose values are zero apart from the last one must still get its row.
    Spectrum(1, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f}, "HEAVE in SEA1, dir 90.0");
    ExpectGolden(Print(1, {1, 2, 3}, "FILE", 1, 1), "rspfun_auto.LIS");   // 3 is not stored: fails
    EXPECT_NE(Told().find("Function named IRS    3 does not exist"), std::string::npos);
}

TEST_F(SpectrumTable, CrossSpectraPortraitAndCsv) {
    Spectrum(2, 4, {0.0f, 0.125f, -0.5f, 0.25f, 0.5f, 0.0f, 0.0f, 0.0f, 100.0f}, "HEAVE x PITCH");
    ExpectGolden(Print(2, {4}, "FILE", 2), "rspfun_cross.LIS");
    const std::string csv = Print(2, {4}, "CSVFILE", 2);
    // The number is right-aligned in seven places, and the values that follow are the second to
    // fifth stored parameters, 0.125 to 0.5. The leading line break ties the match to the start of
    // a row.
    EXPECT_NE(csv.find("\n      4; 1.250E-01;-5.000E-01; 2.500E-01; 5.000E-01"), std::string::npos) << csv;
}

TEST_F(SpectrumTable, UnknownOperationAndStop) {
    std::int32_t status = 0;
    PRIRSP(7, 1, 0, status);
    EXPECT_EQ(status, -1);
    for (std::int32_t i = 1; i <= 30; ++i) Spectrum(1, i, {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 8.0f, 0.0f, 0.0f}, "S");
    StoppingScreen();
    // The refused operation left -1 behind; the loop below runs only while the status is 0, so it
    // has to be cleared first.
    status = 0;
    PRIRSP(1, 1, 0, status);
    // The loop ends at the first status that is not 0. If no stop came within the 30 rows, the
    // status would still be 0 and the check after it would fail.
    for (std::int32_t i = 1; i <= 30 && status == 0; ++i) PRIRSP(2, 1, i, status);
    EXPECT_EQ(status, -1);
    PRIRSP(3, 1, 0, status);
}

}  // namespace
}  // namespace quillane::shelltest
