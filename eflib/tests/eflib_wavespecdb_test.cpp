// eflib/tests/eflib_wavespecdb_test.cpp: function values, scatter-diagram cells and
// directional-spectrum data in the model file (wavespec/wavespecdb.h), over the library's
// tables.
#include "eflib/tests/eflib_fixture.h"

namespace quillane::eftest {
namespace {

class ObjectValues : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        OpenModel();
    }
    static void Cells(const char* name, const std::vector<float>& hs, const std::vector<float>& tz,
                      const std::vector<float>& p) {
        AddNamed("WST", name, "SCATTER", 8);
        std::int32_t idtab = 0, kind = 0, st = 0, f[3] = {0, 0, 0}, nam = 0, rec = -1, ix = 0;
        DSFLID(Pad("WST.NAM", 16), idtab, nam, kind, st);
        DSFLID(Pad("WST.HSI", 16), idtab, f[0], kind, st);
        DSFLID(Pad("WST.TZI", 16), idtab, f[1], kind, st);
        DSFLID(Pad("WST.PRB", 16), idtab, f[2], kind, st);
        DSFNDC(idtab, nam, Pad(name, 8), ix, rec);
        const std::vector<float>* v[3] = {&hs, &tz, &p};
        for (int i = 0; i < 3; ++i) {
            std::vector<float> copy = *v[i];
            std::int32_t n = static_cast<std::int32_t>(copy.size());
            DEDYAR(JPUT, idtab, rec, f[i], 1, n, copy.data());
        }
    }
    static void Spectrum2D(const char* name) {
        std::string type = Pad("WAV-SPC-US2D", 16);
        std::string text[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {1, 1}, n = 1, st = 0;
        float par[1] = {0};
        EFDWCC("PUT", name, type, text, scale, n, par, st);
        ASSERT_EQ(st, 0);
    }
};

TEST_F(ObjectValues, FunctionValuesAreReplacedWhole) {
    AddFunction("F1", "WAV-SPC-USER", {300.0f}, 300);
    std::vector<float> x(kFunctionValues), y(kFunctionValues);
    std::int32_t n = 0, ierr = -9;
    EFGFXY("F1", n, x.data(), y.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(n, 300);
    EXPECT_EQ(y[299], 300.0f);
    std::vector<float> x2(200, 1.0f), y2(200, 2.0f);
    EFPFXY("F1", 200, x2.data(), y2.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EFGFXY("F1", n, x.data(), y.data(), ierr);
    EXPECT_EQ(n, 200);
    EXPECT_EQ(y[199], 2.0f);
    AddFunction("BIG", "WAV-SPC-USER", {1200.0f}, 1200);
    EFGFXY("BIG", n, x.data(), y.data(), ierr);
    EXPECT_EQ(n, kFunctionValues);
    EFGFXY("NONE", n, x.data(), y.data(), ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(n, 0);
    EFPFXY("NONE", 2, x.data(), y.data(), ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ObjectValues, ScatterDiagramCells) {
    Cells("SC", {2.0f, 1.0f, 1.0004f, 2.0f}, {5.0f, 5.0f, 7.0f, 7.0f}, {0.1f, 0.2f, 0.3f, 0.4f});
    std::vector<float> hs(4), tz(4), prb(16, -1.0f);
    std::int32_t nhs = 0, ntz = 0, ierr = -9;
    EFGSCT("SC", 4, 0.001f, 0.001f, nhs, hs, ntz, tz, prb.data(), ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(nhs, 2);
    ASSERT_EQ(ntz, 2);
    EXPECT_EQ(hs[0], 1.0f);
    EXPECT_EQ(hs[1], 2.0f);
    EXPECT_EQ(prb[0 + 4 * 0], 0.2f);   // Hs 1, Tz 5
    EXPECT_EQ(prb[0 + 4 * 1], 0.3f);   // Hs 1, Tz 7
    EXPECT_EQ(prb[1 + 4 * 0], 0.1f);
    EXPECT_EQ(prb[1 + 4 * 1], 0.4f);
    EXPECT_EQ(prb[2], -1.0f);   // untouched
    Cells("ONE", {3.0f}, {9.0f}, {1.0f});
    EFGSCT("ONE", 4, 0.001f, 0.001f, nhs, hs, ntz, tz, prb.data(), ierr);
    EXPECT_EQ(nhs, 1);
    EXPECT_EQ(ntz, 1);
    EFGSCT("NONE", 4, 0.001f, 0.001f, nhs, hs, ntz, tz, prb.data(), ierr);
    EXPECT_EQ(ierr, -1);
}

// More distinct values than room: filled to the room, reported, ierr non-zero.
TEST_F(ObjectValues, ScatterDiagramBeyondTheRoomIsRefused) {
    Cells("WIDE", {1, 2, 3, 4}, {5, 6, 7, 8}, {0.25f, 0.25f, 0.25f, 0.25f});
    std::vector<float> hs(2, -7.0f), tz(3, -7.0f), guard_hs(4), prb(2 * 3, 0.0f);
    std::int32_t nhs = 0, ntz = 0, ierr = 0;
    EFGSCT("WIDE", 2, 0.001f, 0.001f, nhs, hs, ntz, tz, prb.data(), ierr);
    EXPECT_NE(ierr, 0);
    EXPECT_EQ(nhs, 2);
    EXPECT_EQ(ntz, 3);
    EXPECT_EQ(prb[0 + 2 * 0], 0.25f);
    EXPECT_TRUE(Said("has more Hs or Tz values than the room given"));
}

TEST_F(ObjectValues, DirectionalSpectrumData) {
    Spectrum2D("D2");
    std::int32_t ierr = -9, n = 0;
    const float f[3] = {0.1f, 0.2f, 0.3f}, d[3] = {1, 2, 3}, d2[2] = {7, 8};
    EFPDWS("D2", 3, 30.0f, f, d, ierr);
    EXPECT_EQ(ierr, 0);
    DACHRC("TOLER DIR DEG", 1.0f);
    EFPDWS("D2", 2, 30.5f, f, d2, ierr);   // within the tolerance: replaces
    EFPDWS("D2", 3, 32.0f, f, d, ierr);    // 2 degrees away: a new direction
    std::vector<float> ff(5), dd(5);
    EFGDWS("D2", 30.0f, n, ff, dd, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(dd[1], 8.0f);
    EFGDWS("D2", 32.0f, n, ff, dd, ierr);
    EXPECT_EQ(n, 3);
    EFGDWS("D2", 90.0f, n, ff, dd, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(n, 0);
    Issued();
    EFGDWS("NONE", 0.0f, n, ff, dd, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(Said("No Directional wave spectrum data fetched"));
    EFPDWS("NONE", 3, 0.0f, f, d, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(Said("No Directional wave spectrum data stored"));
}

// The readers hold 360 directions: the 361st is refused and nothing is stored for it.
TEST_F(ObjectValues, The361stDirectionIsRefused) {
    Spectrum2D("FULL");
    const float f[1] = {0.5f}, d[1] = {1.0f};
    std::int32_t ierr = 0;
    for (int i = 0; i < 360; ++i) {
        EFPDWS("FULL", 1, static_cast<float>(i), f, d, ierr);
        ASSERT_EQ(ierr, 0) << i;
    }
    Issued();
    EFPDWS("FULL", 1, 400.0f, f, d, ierr);
    EXPECT_NE(ierr, 0);
    EXPECT_TRUE(Said("already holds 360 directions"));
    EFPDWS("FULL", 1, 359.0f, f, d, ierr);   // a stored one can still be replaced
    EXPECT_EQ(ierr, 0);
    std::vector<float> ff(2), dd(2);
    std::int32_t n = 0;
    EFGDWS("FULL", 400.0f, n, ff, dd, ierr);
    EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace quillane::eftest
