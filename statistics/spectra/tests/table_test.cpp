// Wave spectra given as tables: pairs stored sorted with Hs and Tz of the table, directional
// spectra with one direction per exactly equal heading, and their refusals.
#include <algorithm>
#include <random>

#include "statistics/spectra/tests/spectra_fixture.h"

namespace quillane::sptest {
namespace {

using Lines = std::vector<std::string>;

// Hs and Tz of a piecewise-linear table, integrated independently on a fine grid (double).
std::pair<double, double> Reference(const std::vector<float>& w, const std::vector<float>& s) {
    // Zeroth and second moments of the spectrum, from which Hs = 4 sqrt(m0) and Tz = 2 pi sqrt(m0
    // / m2).
    double m0 = 0, m2 = 0;
    const int steps = 200000;
    // Midpoint rule over the span of the table; w must be ascending with at least two entries.
    const double a = w.front(), b = w.back(), h = (b - a) / steps;
    for (int i = 0; i < steps; ++i) {
        const double x = a + (i + 0.5) * h;
        // Finds the segment holding x; the k + 2 bound stops at the last segment, so w[k + 1]
        // stays in range even if x rounds up to the end.
        std::size_t k = 0;
        while (k + 2 < w.size() && x > w[k + 1]) ++k;
        const double y = s[k] + (s[k + 1] - s[k]) * (x - w[k]) / (w[k + 1] - w[k]);
        m0 += y * h;
        m2 += x * x * y * h;
    }
    return {4.0 * std::sqrt(m0), 2.0 * M_PI * std::sqrt(m0 / m2)};
}

class Tables : public SpectraTest {};

TEST_F(Tables, PairsAreStoredSortedWithHsAndTz) {
    Named("U1", "Measured");
    // Out of order on purpose: sorted, 0.4, 0.6 and 0.8 must keep their densities 1, 3 and 2.
    Vector("Freq", {0.8f, 0.4f, 0.6f});
    Vector("Dens", {2.0f, 1.0f, 3.0f});
    std::int32_t status = -9;
    CREUSR(status);
    EXPECT_EQ(status, 0);
    const Record r = Stored("U1");
    EXPECT_EQ(r.type, "WAV-SPC-USER");
    EXPECT_EQ(r.w, (std::vector<float>{0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(r.s, (std::vector<float>{1.0f, 3.0f, 2.0f}));
    ASSERT_EQ(r.par.size(), 3U);
    EXPECT_EQ(r.par[0], 3.0f);
    const auto [hs, tz] = Reference(r.w, r.s);
    // The tolerances are relative, as the stored values are floats while the reference is a sum in
    // double.
    EXPECT_NEAR(r.par[1], hs, 1e-4 * hs);
    EXPECT_NEAR(r.par[2], tz, 1e-3 * tz);
    EXPECT_EQ(Told(), (Lines{"Created user defined wave spectrum: U1"}));
}

// A table spans a grid only with two frequencies at least, each given once: otherwise neither
// a new spectrum nor a change of one is stored.
TEST_F(Tables, TablesWithoutWidthAreRefused) {
    // A valid spectrum that the refused changes below are tried on.
    Named("U1");
    Vector("Freq", {0.4f, 0.6f});
    Vector("Dens", {1.0f, 3.0f});
    std::int32_t status = -9;
    CREUSR(status);
    ASSERT_EQ(status, 0);
    // Drops the creation message, so each case compares just its own two lines.
    Told();
    const struct {
        std::vector<float> freq;
        const char* said;
    } cases[] = {
        {{0.5f}, "** A wave spectrum table needs at least two frequencies"},
        {{1.0f, 1.2f, 1.0f}, "** Frequency 1.0 is given more than once"},
        {{0.3f, 0.7f, 0.7f, 0.9f}, "** Frequency 0.7 is given more than once"},
    };
    for (const auto& c : cases) {
        const std::vector<float> dens(c.freq.size(), 2.0f);
        // U2 is never stored, so its name is free in each round and the table alone causes the
        // refusal.
        Named("U2");
        Vector("Freq", c.freq);
        Vector("Dens", dens);
        CREUSR(status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(Told(), (Lines{c.said, "The wave spectrum is not stored"}));
        EXPECT_FALSE(EFEXIS("FUN.NAM", " ", "U2"));
        Named("U1");
        Vector("Freq", c.freq);
        Vector("Dens", dens);
        CHAUSR(status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(Told(), (Lines{c.said, "The wave spectrum is not changed"}));
        // The refused change must leave the two original frequencies in place.
        EXPECT_EQ(Stored("U1").w, (std::vector<float>{0.4f, 0.6f}));
        // A directional spectrum: the same for the table of any heading.
        std::vector<float> head(c.freq.size(), 90.0f), freq = c.freq, d = dens;
        // Adds a valid two-frequency table for heading 0 beside the faulty one for 90. Heading 0
        // sorts first, so the tables of all headings must be checked before the first is stored.
        head.insert(head.end(), {0.0f, 0.0f});
        freq.insert(freq.end(), {0.3f, 0.5f});
        d.insert(d.end(), {1.0f, 1.0f});
        Named("D2");
        Vector("Head", head);
        Vector("Freq-2D", freq);
        Vector("Dens-2D", d);
        CREU2D(status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(Told(), (Lines{c.said, "The wave spectrum is not stored"}));
        // Directional spectra are looked up under DWC.NAM, the others under FUN.NAM.
        EXPECT_FALSE(EFEXIS("DWC.NAM", " ", "D2"));
    }
}

TEST_F(Tables, Refusals) {
    AddFunction("USED", "WAV-SPR-COS2");
    std::int32_t status = 0;
    Named("USED");
    Vector("Freq", {0.5f});
    Vector("Dens", {1.0f});
    // The one-row table would be refused as well; the message about the name shows that the name
    // is checked first.
    CREUSR(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** Cannot create wave spectrum USED", "The name has already been used."}));
    Named("EMPTY");
    Vector("Freq", {});
    Vector("Dens", {});
    CREUSR(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** No wave frequencies specified", "The wave spectrum is not stored"}));
    for (const char* key : {"Head", "Freq-2D", "Dens-2D"}) {
        Vector(key, {1.0f});   // the columns exist, emptied
        Vector(key, {});
    }
    CREU2D(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** Density not given for any headings                  or frequencies",
                             "The wave spectrum is not stored"}));
    EXPECT_FALSE(EFEXIS("DWC.NAM", " ", "EMPTY"));
}

TEST_F(Tables, DirectionalSpectrumOneDirectionPerHeading) {
    Named("D2", "Crossing seas");
    // Rows of the headings are mixed and their frequencies descend for 0 and 90. 90.01 lies 0.01
    // from 90, more than the tolerance of 0.005, so it gets a direction of its own.
    Vector("Head", {90, 0, 90, 0, 90.01f, 90.01f});
    Vector("Freq-2D", {0.5f, 0.5f, 0.3f, 0.3f, 0.4f, 0.6f});
    Vector("Dens-2D", {2, 1, 4, 3, 5, 6});
    std::int32_t status = -9;
    CREU2D(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Told(), (Lines{"Created user defined 2D wave spectrum: D2"}));
    const struct {
        float heading;
        std::vector<float> f, d;
    } directions[] = {{0, {0.3f, 0.5f}, {3, 1}}, {90, {0.3f, 0.5f}, {4, 2}}, {90.01f, {0.4f, 0.6f}, {5, 6}}};
    for (const auto& dir : directions) {
        std::vector<float> f(4), d(4);
        std::int32_t n = 0, ierr = 0;
        // The buffers hold four values while each table has two; n tells how many were filled, and
        // the vectors are cut to it before comparing.
        EFGDWS("D2", dir.heading, n, f, d, ierr);
        EXPECT_EQ(ierr, 0);
        f.resize(static_cast<std::size_t>(n));
        d.resize(static_cast<std::size_t>(n));
        EXPECT_EQ(f, dir.f) << dir.heading;
        EXPECT_EQ(d, dir.d) << dir.heading;
    }
    std::string type(16, ' '), text[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
    std::int32_t scale[2] = {}, npar = 3;
    float par[3] = {};
    EFDWCC("GET", "D2", type, text, scale, npar, par, status);
    EXPECT_EQ(type.substr(0, 12), "WAV-SPC-US2D");
    EXPECT_EQ(par[0], 2.0f);   // the last (highest) heading's table
    // The name of a directional spectrum is taken for both kinds.
    for (auto create : {CREUSR, CREU2D}) {
        Named("D2");
        // CREUSR is reached without "Freq" or "Dens" set in this test, so the first line can name
        // the spectrum only if the name is checked before the table.
        create(status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(Told().at(0), "** Cannot create wave spectrum D2");
    }
}

// Over 360 headings, over 1001 frequencies of one heading, or headings the store cannot tell
// apart: refused before anything is stored.
TEST_F(Tables, DirectionalLimits) {
    std::vector<float> head, freq, dens;
    // 361 headings half a degree apart, one over the limit and far enough apart to be told from
    // each other.
    for (int i = 0; i < 361; ++i) head.push_back(static_cast<float>(i) * 0.5f), freq.push_back(0.5f), dens.push_back(1);
    std::vector<float> one_head(1002, 10.0f), many_freq, many_dens(1002, 1.0f);
    // 1002 distinct frequencies, one over the limit, so repeated values cannot be the reason for
    // the refusal.
    for (int i = 0; i < 1002; ++i) many_freq.push_back(0.1f + 0.001f * static_cast<float>(i));
    const struct {
        const char* name;
        std::vector<float> h, f, d;
    } cases[] = {{"HEADS", head, freq, dens},
                 {"FREQS", one_head, many_freq, many_dens},
                 // Closer than "TOLER DIR DEG" (0.005): the store would keep one of them.
                 {"CLOSE", {10.0f, 10.004f}, {0.5f, 0.5f}, {1, 2}}};
    for (const auto& c : cases) {
        Named(c.name);
        Vector("Head", c.h);
        Vector("Freq-2D", c.f);
        Vector("Dens-2D", c.d);
        std::int32_t status = 0;
        CREU2D(status);
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_FALSE(EFEXIS("DWC.NAM", " ", c.name)) << c.name;
        // HEADS and CLOSE have one frequency per heading, which is refused with another text;
        // expecting this line means the limits are tested before the single tables.
        EXPECT_EQ(Told().at(0), "** Cannot create wave spectrum " + std::string(c.name));
    }
}

// The row sort agrees with the exchange sort of the library wherever no two rows are equal.
TEST(SortRows, AgreesWithTheExchangeSortForDistinctRows) {
    // The fixed seed repeats the same rows on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    // 8 headings by 400 frequencies give 3200 pairs for 300 rows, so drawing again soon finds an
    // unused one.
    std::uniform_int_distribution<int> heading(0, 7), frequency(1, 400);
    std::vector<float> h, f, d;
    for (int i = 0; i < 300; ++i) {
        const float hh = static_cast<float>(heading(random) * 45);
        float ff = 0;
        // Draws until the pair of heading and frequency is new; equal rows could come out in a
        // different order from the two sorts.
        do ff = static_cast<float>(frequency(random)) * 0.01f;
        while ([&] {
            for (std::size_t k = 0; k < h.size(); ++k)
                if (h[k] == hh && f[k] == ff) return true;
            return false;
        }());
        // The density is the row's number, so a density that does not move along with its row
        // shows up.
        h.push_back(hh), f.push_back(ff), d.push_back(static_cast<float>(i));
    }
    // Both sorts work in place, so the second needs its own copy of the unsorted rows.
    std::vector<float> h2 = h, f2 = f, d2 = d;
    std::vector<int> perm(h.size());
    EFSRTG(1, 0.0f, static_cast<int>(h.size()), h.data(), f.data(), d.data(), perm.data());
    SpectraSortRows(static_cast<std::int32_t>(h2.size()), h2.data(), f2.data(), d2.data());
    EXPECT_EQ(h2, h);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(d2, d);
}

}  // namespace
}  // namespace quillane::sptest
