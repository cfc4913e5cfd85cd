// Tests of the built-in scatter diagrams: cells, parameters, shapes and spreading, the spectrum
// shape record, and the refusal when a diagram exists already.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "eflib/builtin/tests/builtin_fixture.h"

namespace quillane::eftest {
namespace {

using BuiltinScatter = BuiltinTest;

// Installs into an empty model and compares every stored cell array with known totals, extremes
// and column sums, then checks the one spectrum shape that the cells of both diagrams name.
TEST_F(BuiltinScatter, InstallsBothDiagramsAndTheirSpectrumShape) {
    OpenModel();
    // The start value is no status the test expects, so a 0 afterwards must have been set by the
    // call.
    std::int32_t st = -9;
    WSSNEW(st);
    ASSERT_EQ(st, 0);
    const std::vector<std::string> lines = Issued();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)  // 1.000003 and 1 in the message's G field
        EXPECT_EQ(ef::Trimmed(line), "      Total probability of the scatter diagram is:   1.00");

    struct Case {
        const char* name;
        const char* text;
        std::size_t cells;
        float distinct_hs, distinct_tz, total;
        float first_hs, first_tz, first_p, max_hs, max_tz, max_p;
        std::vector<double> column_sums;  // per Tz, x 100000
    };
    // Both diagrams start their Tz columns at 3.5, and column_sums has one entry per distinct Tz:
    // 16 and 14.
    const Case cases[] = {
        {"ZEV-NA", "ZEV North Atlantic", 197, 17, 16, 1.000003f, 0.5f, 3.5f, 0.000013f, 1.5f, 7.5f, 0.07738f,
         {1.3, 165.4, 2091.2, 9279.9, 19921.8, 24878.8, 20869.9, 12898.4, 6244.9, 2479.0, 836.7, 247.3, 65.8,
          15.8, 3.4, 0.7}},
        {"ZEV-WW", "ZEV World Wide trade", 142, 14, 14, 1.0f, 1.0f, 3.5f, 0.00311f, 2.0f, 7.5f, 0.09045f,
         {331, 3559, 11937, 20795, 23321, 18763, 11611, 5827, 2480, 926, 313, 99, 29, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d;
        ASSERT_TRUE(ReadDiagram(c.name, d));
        EXPECT_EQ(d.text, Pad(c.text, 72));
        EXPECT_EQ(ef::Trimmed(d.type), "SCATTER");
        ASSERT_EQ(d.par.size(), 3u);
        EXPECT_EQ(d.par[0], c.distinct_hs);
        EXPECT_EQ(d.par[1], c.distinct_tz);
        // The tolerance is tighter than the 0.000003 between the two totals, so a total of exactly
        // 1 would fail for ZEV-NA.
        EXPECT_NEAR(d.par[2], c.total, 2e-6);
        // The sizes are asserted, not just expected, because the loops below index all three
        // arrays up to c.cells.
        ASSERT_EQ(d.hs.size(), c.cells);
        ASSERT_EQ(d.tz.size(), c.cells);
        ASSERT_EQ(d.prob.size(), c.cells);
        ASSERT_EQ(d.shape, std::vector<std::string>(c.cells, "PDPM1   "));
        ASSERT_EQ(d.spread, std::vector<std::string>(c.cells, "NONE    "));
        EXPECT_EQ(d.hs[0], c.first_hs);
        EXPECT_EQ(d.tz[0], c.first_tz);
        EXPECT_FLOAT_EQ(d.prob[0], c.first_p);
        // The position of the largest probability (the first one on a tie) must hold the expected
        // Hs and Tz, which ties the three arrays together.
        const std::size_t largest = static_cast<std::size_t>(std::max_element(d.prob.begin(), d.prob.end()) - d.prob.begin());
        EXPECT_EQ(d.hs[largest], c.max_hs);
        EXPECT_EQ(d.tz[largest], c.max_tz);
        EXPECT_FLOAT_EQ(d.prob[largest], c.max_p);
        // Cells ordered by Tz, then Hs; each column adds up to the source table's sum.
        std::vector<double> sums(c.column_sums.size(), 0.0);
        for (std::size_t i = 0; i < c.cells; ++i) {
            if (i > 0) {
                // Both comparisons are strict, so a repeated (Tz, Hs) cell fails as well as one
                // out of order.
                EXPECT_TRUE(d.tz[i] > d.tz[i - 1] || (d.tz[i] == d.tz[i - 1] && d.hs[i] > d.hs[i - 1])) << i;
            }
            // Tz 3.5 goes to index 0 and 7.5 to index 4; a probability of 0.07738 adds 7738 to its
            // column.
            sums[static_cast<std::size_t>(d.tz[i] - 3.5f)] += static_cast<double>(d.prob[i]) * 100000.0;
        }
        for (std::size_t j = 0; j < sums.size(); ++j) EXPECT_NEAR(sums[j], c.column_sums[j], 1e-3) << "Tz " << 3.5 + j;
    }

    // The spectrum shape: its name, type and four parameters that stay 0.
    std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    // On entry npar is the room in par, on return the number of parameters stored.
    std::int32_t scale[2] = {-1, -1}, npar = 8;
    float par[8];
    // Filled with -1 so that the zeros expected below can only come from the record.
    std::fill(par, par + 8, -1.0f);
    EFFUNC("GET", "PDPM1", type, text, scale, npar, par, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(type, Pad("WAV-SHA-PM", 16));
    ASSERT_EQ(npar, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(par[i], 0.0f);
    EXPECT_EQ(Records("WST.NAM"), 2);
    EXPECT_EQ(Records("FUN.NAM"), 1);
}

TEST_F(BuiltinScatter, AnExistingDiagramStopsTheInstallation) {
    struct Case {
        const char* existing;
        std::int32_t wst_records;  // afterwards
    };
    // With "ZEV-NA" present nothing is written; with only "ZEV-WW", "ZEV-NA" is written first.
    const Case cases[] = {{"ZEV-NA", 1}, {"ZEV-WW", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        // Each case needs an empty model, or the diagrams of the case before would stop the
        // installation too.
        Reopen();
        AddNamed("WST", c.existing, "NORDENSTROM", 8);
        // Reading the issued lines also clears them, so the next call returns only what WSSNEW
        // writes.
        Issued();
        std::int32_t st = -9;
        WSSNEW(st);
        EXPECT_EQ(st, 1);
        const std::vector<std::string> lines = Issued();
        ASSERT_FALSE(lines.empty());
        // The name is padded to 12 characters in the message, hence the Pad.
        EXPECT_NE(lines.back().find("Wave statistics " + Pad(c.existing, 12) + " already exists"), std::string::npos)
            << lines.back();
        EXPECT_EQ(Records("WST.NAM"), c.wst_records);
        EXPECT_EQ(Records("FUN.NAM"), 0);  // the spectrum shape is not installed
        Diagram d;
        ASSERT_TRUE(ReadDiagram(c.existing, d));
        EXPECT_EQ(ef::Trimmed(d.type), "NORDENSTROM");  // the existing one is kept
    }
}

// The diagrams refer to the shape by name alone, so a PDPM1 that is already there, even of another
// type, is no error: the status stays 0 and its two parameters survive instead of the installer's
// four zeros.
TEST_F(BuiltinScatter, AnExistingSpectrumShapeIsKept) {
    OpenModel();
    AddFunction("PDPM1", "WAV-SHA-JONSWAP", {3.3f, 0.07f});
    std::int32_t st = -9;
    WSSNEW(st);
    EXPECT_EQ(st, 0);
    std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 8;
    float par[8] = {};
    EFFUNC("GET", "PDPM1", type, text, scale, npar, par, st);
    EXPECT_EQ(type, Pad("WAV-SHA-JONSWAP", 16));
    ASSERT_EQ(npar, 2);
    EXPECT_EQ(par[0], 3.3f);
    EXPECT_EQ(par[1], 0.07f);
    EXPECT_EQ(Records("FUN.NAM"), 1);
}

// Fills a small directory until the engine refuses a record, then expects WSSNEW to return its own
// status 1 and to quote the engine's -9 in the message.
TEST_F(BuiltinScatter, ARefusedRecordIsReportedWithTheDiagramsName) {
    OpenModel();
    // A small directory of its own holding WST and FUN, filled to the last record.
    std::string name = Pad("Small", 80);
    std::int32_t mxtab = 16, mxfld = 48, msdir = 16384, st = 0;
    DSDIRO(kUnit, 3, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, st);
    ASSERT_EQ(st, 0);
    DEDIDT(st);
    DEDYDF(st);
    EFDFUN(st);
    EFDWST(st);
    DSDIRU(kUnit, 3, 0, " ", st);
    DEDCID(st);
    ASSERT_EQ(st, 0);
    std::int32_t t = 0;
    std::int32_t par = Field("WST.PAR", t);
    // Each filler record gets three WST.PAR values, the same number a scatter diagram stores
    // there.
    const std::int32_t three = 3;
    // The loop ends at the first refusal; the limit only keeps it finite, and the assertion after
    // it demands that the refusal was -9.
    for (int i = 0; i < 100000 && st == 0; ++i) {
        std::int32_t rec = -1;
        DSNEWV(t, 1, &three, &par, rec, st);
    }
    ASSERT_EQ(st, -9);
    // Drops anything issued while filling, so that the lines checked below belong to the
    // installation.
    Issued();
    WSSNEW(st);
    EXPECT_EQ(st, 1);
    const std::vector<std::string> lines = Issued();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, as other reports may come before it; trimming leaves the
    // leading blanks in place.
    EXPECT_EQ(ef::Trimmed(lines.back()), "   ** Cannot establish wave statistics ZEV-NA   status       -9");
    EXPECT_EQ(Records("FUN.NAM"), 0);
}

}  // namespace
}  // namespace quillane::eftest
