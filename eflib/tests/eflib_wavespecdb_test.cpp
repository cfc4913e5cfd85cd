// eflib/tests/eflib_wavespecdb_test.cpp: function values, scatter-diagram cells and
// directional-spectrum data in the model file (wavespec/wavespecdb.h), over the library's
// tables.
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "eflib/tests/eflib_fixture.h"
#include "platform/recio/recio.h"

namespace quillane::eftest {
namespace {

// Checks that curves, scatter cells and direction-wise spectra written to the model file come back
// as stored, are replaced whole, and are refused when the object is unknown or the room is used
// up. ObjectValues opens one model per test, and its helpers write the records that the readers
// then fetch. StoredFunctions opens no model in its set-up, because Store and ReadBack each begin
// a session of their own. Store writes the rows of Table by one of two routes and returns the
// file's bytes; ReadBack compares a file with the same formulas X, Y and Line.
class ObjectValues : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        OpenModel();
    }
    // Writes a scatter record field by field, without going through EFCCRE. The three lists run in
    // parallel, so hs[i], tz[i] and p[i] make one cell and the lists need equal lengths.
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
            // DEDYAR takes a pointer to non-const values, as it serves both putting and getting,
            // so the const input is copied first.
            std::vector<float> copy = *v[i];
            std::int32_t n = static_cast<std::int32_t>(copy.size());
            DEDYAR(JPUT, idtab, rec, f[i], 1, n, copy.data());
        }
    }
    // Creates the control record that EFPDWS and EFGDWS look up by name; for a name without one
    // they return -1.
    static void Spectrum2D(const char* name) {
        std::string type = Pad("WAV-SPC-US2D", 16);
        std::string text[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {1, 1}, n = 1, st = 0;
        float par[1] = {0};
        EFDWCC("PUT", name, type, text, scale, n, par, st);
        // In a helper a failed ASSERT leaves the helper alone, and the calling test runs on.
        ASSERT_EQ(st, 0);
    }
};

TEST_F(ObjectValues, FunctionValuesAreReplacedWhole) {
    AddFunction("F1", "WAV-SPC-USER", {300.0f}, 300);
    // EFGFXY is not told the length of its arrays, so both must have room for kFunctionValues
    // points.
    std::vector<float> x(kFunctionValues), y(kFunctionValues);
    std::int32_t n = 0, ierr = -9;
    EFGFXY("F1", n, x.data(), y.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(n, 300);
    EXPECT_EQ(y[299], 300.0f);
    // The second curve is shorter, so a count of 200 shows that points 201 to 300 of the first do
    // not linger behind it.
    std::vector<float> x2(200, 1.0f), y2(200, 2.0f);
    EFPFXY("F1", 200, x2.data(), y2.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EFGFXY("F1", n, x.data(), y.data(), ierr);
    EXPECT_EQ(n, 200);
    EXPECT_EQ(y[199], 2.0f);
    // The curve is given 1200 points and the read must count kFunctionValues, which is the length
    // of x and y.
    AddFunction("BIG", "WAV-SPC-USER", {1200.0f}, 1200);
    EFGFXY("BIG", n, x.data(), y.data(), ierr);
    EXPECT_EQ(n, kFunctionValues);
    EFGFXY("NONE", n, x.data(), y.data(), ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(n, 0);
    EFPFXY("NONE", 2, x.data(), y.data(), ierr);
    EXPECT_EQ(ierr, -1);
    // An unknown name is reported through ierr alone; neither the reader nor the writer issues a
    // message.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ObjectValues, ScatterDiagramCells) {
    // The cells are (2, 5), (1, 5), (1.0004, 7) and (2, 7). Since 1.0004 lies within 0.001 of 1,
    // there are two Hs classes, returned in rising order although 2 was given first.
    Cells("SC", {2.0f, 1.0f, 1.0004f, 2.0f}, {5.0f, 5.0f, 7.0f, 7.0f}, {0.1f, 0.2f, 0.3f, 0.4f});
    std::vector<float> hs(4), tz(4), prb(16, -1.0f);
    std::int32_t nhs = 0, ntz = 0, ierr = -9;
    EFGSCT("SC", 4, 0.001f, 0.001f, nhs, hs, ntz, tz, prb.data(), ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(nhs, 2);
    ASSERT_EQ(ntz, 2);
    EXPECT_EQ(hs[0], 1.0f);
    EXPECT_EQ(hs[1], 2.0f);
    // prb is stored by columns with the room 4 as its stride, not the count nhs: cell (iHs, iTz)
    // is at iHs + 4 * iTz, so Hs 2 with Tz 7 is at 1 + 4 * 1 = 5.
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
    // The 2 is the length of hs and the stride of prb. The room for Tz is not passed as a number,
    // so the expected count of 3 has to come from the size of tz.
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
    // Widens the tolerance from its default of 0.005 after the first store. Now 30.5 is 0.5 from
    // the stored 30 and counts as the same direction, while 32 is 2 away.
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
    // A direction that is not stored is no error: ierr stays 0 and n is 0. An unknown spectrum
    // gives -1 instead.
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
    // The directions 0 to 359 are one degree apart, far more than the default tolerance, so each
    // call adds a direction and none replaces another.
    for (int i = 0; i < 360; ++i) {
        EFPDWS("FULL", 1, static_cast<float>(i), f, d, ierr);
        ASSERT_EQ(ierr, 0) << i;
    }
    Issued();
    // 400 is not folded back to 40. If it were, this call would replace a stored direction instead
    // of asking for a 361st, and the read at the end would find a value.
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

// A function stored by EfPutFunction is the one EFFUNC "PUT" and EFPFXY store: the same
// control record and curve, and the same file byte for byte; read back in a new session.
class StoredFunctions : public EflibTest {
protected:
    struct Function {
        const char* name;
        const char* type;
        std::vector<float> par;
        std::int32_t points;   // 0: no curve
    };
    // The first parameter of each row equals its number of points. The third row has no curve,
    // which covers a function that is a control record alone.
    static std::vector<Function> Table() {
        return {{"L_1_1", "WAV-SPC-JONSWAP", {1001, 1, 6.5f, 0.9f, 0.3f, 3.3f, 0.07f, 0.09f, 1}, 1001},
                {"L_1_2", "WAV-SPC-PM", {1001, 1, 8.25f, 0.6f}, 1001},
                {"L_1_3", "WAV-SPC-GAMMA", {0, 1, 9.5f, 0, 5, 4}, 0},
                {"L_10_20", "WAV-SPC-TH", {7, 2.5f, 11, 0.55f, 11, 3}, 7}};
    }
    static float X(std::int32_t f, std::int32_t i) { return 0.01f * static_cast<float>(i + 1) + static_cast<float>(f); }
    // Gives eighths, which a float holds exactly, so the values can be compared with !=. Example:
    // f = 1, i = 2 gives (74 + 11) % 1009 = 85, then 85 * 0.125 - 3 = 7.625.
    static float Y(std::int32_t f, std::int32_t i) { return static_cast<float>((i * 37 + f * 11) % 1009) * 0.125f - 3.0f; }
    static std::string Line(std::int32_t f, std::int32_t k) { return Pad("Line " + std::to_string(k) + " of " + std::to_string(f), 72); }

    // Stores the table in a new model and closes it; returns the file's bytes.
    std::string Store(bool together) {
        OpenModel();
        const std::vector<Function> table = Table();
        for (std::int32_t f = 0; f < static_cast<std::int32_t>(table.size()); ++f) {
            const Function& fn = table[static_cast<std::size_t>(f)];
            std::string type = Pad(fn.type, 16), text[3] = {Line(f, 1), Line(f, 2), Line(f, 3)};
            std::int32_t scale[2] = {f, -f}, npar = static_cast<std::int32_t>(fn.par.size()), st = -9;
            std::vector<float> par = fn.par, x, y;
            for (std::int32_t i = 0; i < fn.points; ++i) {
                x.push_back(X(f, i));
                y.push_back(Y(f, i));
            }
            // A row without a curve takes the EFFUNC route in both modes, so the comparison
            // concerns the rows that have points.
            if (together && fn.points > 0) {
                EfPutFunction(fn.name, type, text, scale, npar, par.data(), fn.points, x.data(), y.data(), st);
            } else {
                EFFUNC("PUT", fn.name, type, text, scale, npar, par.data(), st);
                // The curve is stored only after a good control record; otherwise its status would
                // overwrite the failure.
                if (st == 0 && fn.points > 0) EFPFXY(fn.name, fn.points, x.data(), y.data(), st);
            }
            EXPECT_EQ(st, 0) << fn.name;
        }
        std::int32_t st = -9;
        DSDBFS(kUnit, 1, st);
        EXPECT_EQ(st, 0);
        std::ifstream in(dir_ / "model.MOD", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Clears what the libraries hold in memory and then removes the file, so that the second
        // Store starts from the same state as the first and differing bytes can only stem from the
        // route.
        DsResetForTests();
        DaResetForTests();
        EflibResetForTests();
        WavespecDbResetForTests();
        std::filesystem::remove(dir_ / "model.MOD");
        return bytes;
    }

    // The number of values that differ from the table in the model file, read afresh.
    std::int32_t ReadBack() {
        std::int32_t nd = 0, st = 0, wrong = 0;
        DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
        DSDBFO(kUnit, JOLD, (dir_ / "model.MOD").string(), nd, st);
        std::string name(80, ' ');
        std::int32_t mt = 0, mf = 0, ms = 0;
        DSDIRO(kUnit, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, st);
        // 101 stands for a directory that did not open and 102 for a schema that was not accepted.
        // The caller expects 0, so either one fails the test.
        if (st != 0) return 101;
        // The schema declared again, as a session does, and checked against the stored one.
        DEDIDT(st);
        DEDYDF(st);
        DADADM(st);
        DADCTB(st);
        DefineEnvironment();
        DSDIRU(kUnit, 1, 0, " ", st);
        DEDCID(st);
        if (st != 0) return 102;
        const std::vector<Function> table = Table();
        for (std::int32_t f = 0; f < static_cast<std::int32_t>(table.size()); ++f) {
            const Function& fn = table[static_cast<std::size_t>(f)];
            std::string type(16, ' '), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
            // npar goes in as the room in par and comes back as the number of parameters stored.
            std::int32_t scale[2] = {0, 0}, npar = 20;
            std::vector<float> par(20, -1.0f), x(kFunctionValues, -1.0f), y(kFunctionValues, -1.0f);
            EFFUNC("GET", fn.name, type, text, scale, npar, par.data(), st);
            wrong += st != 0 || type != Pad(fn.type, 16) || scale[0] != f || scale[1] != -f;
            for (std::int32_t k = 0; k < 3; ++k) wrong += text[k] != Line(f, k + 1);
            wrong += npar != static_cast<std::int32_t>(fn.par.size());
            for (std::size_t i = 0; i < fn.par.size(); ++i) wrong += par[i] != fn.par[i];
            std::int32_t n = -1;
            EFGFXY(fn.name, n, x.data(), y.data(), st);
            wrong += n != fn.points;
            // A point adds at most one to the count, even when both its x and its y differ.
            for (std::int32_t i = 0; i < fn.points; ++i)
                wrong += x[static_cast<std::size_t>(i)] != X(f, i) || y[static_cast<std::size_t>(i)] != Y(f, i);
        }
        return wrong;
    }
};

TEST_F(StoredFunctions, OneLookUpStoresWhatTheTwoCallsStore) {
    const std::string apart = Store(false);
    const std::string together = Store(true);
    // Two empty strings would compare equal, so this rules out a pass in which no file was
    // written.
    ASSERT_FALSE(together.empty());
    EXPECT_TRUE(apart == together) << "the model files differ";
    // Store removed its file, so the bytes are written back for ReadBack. The temporary stream
    // closes at the end of the statement, before the fork.
    std::ofstream(dir_ / "model.MOD", std::ios::binary) << together;
    // Output still buffered at the fork would exist in both processes and could be written twice.
    recio::flush_all();
    const pid_t child = fork();
    if (child == 0) {
        DsResetForTests();
        EflibResetForTests();
        WavespecDbResetForTests();
        // An exit status keeps eight bits, so 256 wrong values would look like 0; the cap of 120
        // prevents that. _exit ends the child without running the test program's own clean-up.
        _exit(std::min(ReadBack(), 120));
    }
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
}

TEST_F(StoredFunctions, AStoredFunctionIsReplacedWithItsCurve) {
    OpenModel();
    AddFunction("F1", "WAV-SPC-USER", {1.0f, 2.0f}, 300);
    std::string type = Pad("WAV-SPC-PM", 16), text[3] = {Pad("new", 72), Pad("", 72), Pad("", 72)};
    std::int32_t scale[2] = {3, 4}, npar = 2, st = -9;
    float par[2] = {7.0f, 8.0f}, x[3] = {0.5f, 1.0f, 1.5f}, y[3] = {2.0f, 4.0f, 1.0f};
    // The new function has fewer points than the old one, 3 against 300, and another type, so
    // leftovers of either would show in the reads below.
    EfPutFunction("F1", type, text, scale, npar, par, 3, x, y, st);
    ASSERT_EQ(st, 0);
    std::vector<float> gx(kFunctionValues), gy(kFunctionValues);
    std::int32_t n = 0;
    EFGFXY("F1", n, gx.data(), gy.data(), st);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(gx[2], 1.5f);
    EXPECT_EQ(gy[1], 4.0f);
    std::string got(16, ' ');
    std::string lines[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
    float back[2] = {0, 0};
    // Set again to the length of back, because the GET takes npar as the room it may fill.
    npar = 2;
    EFFUNC("GET", "F1", got, lines, scale, npar, back, st);
    EXPECT_EQ(got, type);
    EXPECT_EQ(lines[0], Pad("new", 72));
    EXPECT_EQ(back[1], 8.0f);
}

}  // namespace
}  // namespace quillane::eftest
