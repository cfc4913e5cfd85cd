// Derived response variables: point motions, user values, derivatives, combinations, classes,
// mirroring and the "Data" change, and the CREATE back end's checks and hand-over.
#include <cmath>
#include <limits>

#include "shell/callbacks/callbacks.h"
#include "statistics/derived/derived.h"
#include "statistics/response/tests/response_fixture.h"

namespace quillane::rsptest {
namespace {

// One data set read back from the store, with row i spread over w[i], re[i] and im[i]. The status
// starts at -9, a value no test here expects, so a read that never sets it is not taken for
// success.
struct Data {
    std::int32_t status = -9;
    std::vector<float> w, re, im;
};

// The helpers wrap the store's calls, which take blank-padded fixed-width names and report through
// status arguments. Those that use ASSERT_EQ return void because GoogleTest requires it; a failed
// assertion leaves the helper only, and the test itself goes on.
class Derived : public ResponseTest {
protected:
    // Offers buffers of 1001 values, the most a transfer function holds, then cuts the three
    // columns to the count handed back. A data set that is not there therefore shows as short or
    // empty columns, not as trailing zeros.
    static Data Get(const char* name, float dir, float fr) {
        Data s;
        s.w.resize(1001);
        s.re.resize(1001);
        s.im.resize(1001);
        std::int32_t n = 0;
        RSTRDG(name, dir, fr, n, s.w.data(), s.re.data(), s.im.data(), s.status);
        // The count is clamped at 0 because a negative one, cast to size_t, would ask for an
        // enormous vector.
        for (auto* v : {&s.w, &s.re, &s.im}) v->resize(static_cast<std::size_t>(std::max(n, 0)));
        return s;
    }
    // Returns the type of a first-order variable, or "" if the look-up fails, which is how the
    // tests check that nothing was stored. A failed look-up also leaves a message, so a test must
    // take the messages it wants to compare before calling this. When text is given, it must have
    // room for three strings.
    static std::string TypeOf(const char* name, std::string* text = nullptr) {
        std::string type(16, ' '), lines[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t cpx = 0, st = 0;
        float depth = 0;
        RSTRCC("GET", name, type, lines, cpx, depth, st);
        if (text) std::copy(lines, lines + 3, text);
        return st == 0 ? Trimmed(type) : "";
    }
    // The point is stored while 1 is current, and 2 is current on return, so variables stored or
    // read afterwards belong to 2.
    static void Point(const char* name, float x, float y, float z) {
        MakeCurrent(1);
        const float xyz[3] = {x, y, z};
        std::int32_t st = 0;
        RSSPPC(1, name, "", xyz, st);
        ASSERT_EQ(st, 0);
        MakeCurrent(2);
    }
    static void Mrp(std::vector<float> v) {
        std::int32_t st = 0;
        DAPURA("MRP", static_cast<std::int32_t>(v.size()), v.data(), 1, st);
    }
    static void Direction(float dir, float probability, const char* statistics) {
        std::string text = Pad("kept", 72), stat = Pad(statistics, 8);
        std::int32_t st = 0;
        RSFWDG("PUT", dir, text, probability, stat, st);
        ASSERT_EQ(st, 0);
    }
    // Gives -9 for a missing record. That cannot be mistaken for the probability 0 that a newly
    // added direction receives.
    static std::pair<float, std::string> DirectionRecord(float dir) {
        std::string text(72, ' '), stat(8, ' ');
        float p = -1;
        std::int32_t st = 0;
        RSFWDG("GET", dir, text, p, stat, st);
        return {st == 0 ? p : -9.0f, Trimmed(stat)};
    }
    // Returns the wave directions of a variable and, on request, its Froude numbers. Both lists
    // are empty when the look-up fails, so an empty result also means "not stored".
    static std::vector<float> Dirs(const char* name, std::vector<float>* froudes = nullptr) {
        std::vector<float> d(360), f(360);
        std::int32_t nd = 0, nf = 0, st = 0;
        RSTRCL(name, nd, d, nf, f, st);
        d.resize(static_cast<std::size_t>(st == 0 ? nd : 0));
        if (froudes) *froudes = std::vector<float>(f.begin(), f.begin() + (st == 0 ? nf : 0));
        return d;
    }
    // Stores a second-order variable on the full square of dirs, so two directions give four data
    // sets and (a, b) is stored apart from (b, a). Row i has the frequency pair (0.5 + 0.1 i,
    // 0.4), the real part value * (i + 1) and the imaginary part -value. A value of 3 with two
    // pairs gives 3 and 6, each with -3. Another count of pairs makes a variable that does not
    // match the rest.
    static void Second(const char* name, const char* type, std::vector<float> dirs,
                       const std::function<float(float, float)>& value, int pairs = 2) {
        std::string t = Pad(type, 16);
        std::int32_t cpx = 1, st = 0;
        float depth = 0;
        RS2TCC("PUT", name, t, nullptr, cpx, depth, st);
        ASSERT_EQ(st, 0);
        for (float a : dirs)
            for (float b : dirs) {
                std::vector<float> f1, f2, re, im;
                for (int i = 0; i < pairs; ++i) {
                    f1.push_back(0.5f + 0.1f * static_cast<float>(i));
                    f2.push_back(0.4f);
                    re.push_back(value(a, b) * static_cast<float>(i + 1));
                    im.push_back(-value(a, b));
                }
                std::int32_t n = pairs;
                RS2TDP(name, a, b, 0.0f, n, f1.data(), f2.data(), re.data(), im.data(), st);
                ASSERT_EQ(st, 0);
            }
    }
    // The second-order counterpart of Get. Here w holds the first frequency of each pair; the
    // second is read into f2 and dropped.
    static Data Get2(const char* name, float a, float b) {
        Data s;
        std::vector<float> f2(40000);
        s.w.resize(40000);
        s.re.resize(40000);
        s.im.resize(40000);
        std::int32_t n = 0;
        RS2TDG(name, a, b, 0.0f, n, s.w.data(), f2.data(), s.re.data(), s.im.data(), s.status);
        for (auto* v : {&s.w, &s.re, &s.im}) v->resize(static_cast<std::size_t>(std::max(n, 0)));
        return s;
    }
};

std::pair<float, float> Ramp2(float d, float f, float w) { return {1.0f + d / 100.0f + f, w}; }

// ---------------------------------------------------------------- classes

TEST_F(Derived, ClassesAndFactors) {
    // With these values b is 15.385 and the force factor l / (rho b l l) is 6.3415e-4. The factor
    // for FORCE5 is that divided by a further l = 100, hence 6.3415e-6. The velocity factor
    // 3.19275 is the square root of l / g = 10.194.
    const float rho = 1.025f, g = 9.81f, l = 100.0f, b = l / 6.5f;
    const struct {
        const char *name, *type;
        std::int32_t klass;
        float factor;
    } cases[] = {
        {"FORCE5", "SECTIONAL-FORCE", 7, 6.3415e-6f},
        {"FORCE2", "EXCITATION-FORCE", 6, l / (rho * b * l * l)},
        {"FORCEX", "SECTIONAL-FORCE", 6, l / (rho * b * l * l)},
        {"HEAVE", "BODY-MOTION", 1, 1.0f},
        {"YAW", "BODY-MOTION", 2, l},
        {"X", "GENERAL-RESPONSE", 3, l},
        {"X", "RES-VAR-DISP", 1, 1.0f},
        {"X", "RES-VAR-VELOCITY", 4, 3.19275f},
        {"X", "RES-VAR-ACCEL", 5, l / g},
        {"X", "RES-VAR-USER", 3, l},
        {"X", "RES-VAR", 3, l},
        {"X", "PANEL-PRESSURE", 8, 1.0f},
        {"X", "SEA-SURFACE-ELEV", 9, 1.0f},
        {"X", "DRIFT-FORCE", -1, -2.0f},   // no rule: left alone
    };
    for (const auto& c : cases) {
        // The same presets are the expected values of the DRIFT-FORCE row, which is how that row
        // shows that RVCLAS writes to neither argument when no rule fits.
        std::int32_t klass = -1;
        float factor = -2.0f;
        RVCLAS(c.name, Pad(c.type, 16), rho, g, l, klass, factor);
        EXPECT_EQ(klass, c.klass) << c.name << " " << c.type;
        // The tolerance scales with the expected factor, since these run from about 6e-6 to 100
        // and a fixed one would either accept anything for the smallest or be too tight for the
        // largest. The absolute value keeps it positive for -2.
        EXPECT_NEAR(factor, c.factor, std::fabs(c.factor) * 1e-5f) << c.name << " " << c.type;
    }
}

// ---------------------------------------------------------------- user values

TEST_F(Derived, RunSort) {
    // With the tolerance 0.01 the keys form the runs {0, 0.005, 0}, {10, 10} and {20}. Sorting
    // happens inside a run only, so the values 3, 1, 2 are ordered among themselves and never
    // cross into the next run.
    const float keys[6] = {0.0f, 0.005f, 0.0f, 10.0f, 10.0f, 20.0f};
    float second[6] = {3, 1, 2, 5, 4, 9};
    std::int32_t perm[6];
    SRTRUN(1, 0.01f, 6, keys, second, perm);
    EXPECT_EQ(std::vector<float>(second, second + 6), (std::vector<float>{1, 2, 3, 4, 5, 9}));
    // perm gives the 1-based old position of each sorted value: 1 came from place 2, 2 from place
    // 3 and 3 from place 1. A caller can use it to carry other columns along.
    EXPECT_EQ(std::vector<std::int32_t>(perm, perm + 6), (std::vector<std::int32_t>{2, 3, 1, 5, 4, 6}));
    // Mode 2 sorts downwards. It works on the array the first call has already reordered, so it
    // starts from 1, 2, 3 and not from 3, 1, 2.
    SRTRUN(2, 0.01f, 6, keys, second, perm);
    EXPECT_EQ(std::vector<float>(second, second + 6), (std::vector<float>{3, 2, 1, 5, 4, 9}));
}

TEST_F(Derived, UserValuesZeroSpeed) {
    // Read before USRRVA runs, so that the comparison at the end can show that a zero-speed
    // variable leaves this item as it was.
    std::int32_t before = -7, one = 1, got = 0;
    DAGEIA("FORWARD SPEED", 1, 2, got, &before, one);
    // Direction 10 gets its record beforehand and 20 does not. USRRVA must keep the first with its
    // probability and statistics, and add the second with probability 0 and "NONE".
    Direction(10.0f, 0.5f, "ZEV-NA");
    // Rows in any order; 10 and 10.005 form one data set.
    Reals("UDir", {20, 10, 10.005f, 10, 20});
    Reals("UFreq", {0.9f, 0.8f, 0.4f, 0.6f, 0.3f});
    // The real parts number the rows in the order they should come out: direction 10 takes 1, 2, 3
    // at 0.4, 0.6, 0.8 and direction 20 takes 4, 5 at 0.3, 0.9. A value that lost its frequency or
    // direction in the sort would stand out.
    Reals("Real", {5, 3, 1, 2, 4});
    Reals("Imag", {-5, -3, -1, -2, -4});
    std::int32_t status = -9;
    USRRVA("USR", "typed in", 7.0f, Pad("zero", 20), status);
    EXPECT_EQ(status, 0);
    std::string text[3];
    EXPECT_EQ(TypeOf("USR", text), "RES-VAR-USER");
    EXPECT_EQ(Trimmed(text[1]), "Angular Frequency (rad/s)");
    const Data a = Get("USR", 10.0f, 0.0f), b = Get("USR", 20.0f, 0.0f);
    EXPECT_EQ(a.w, (std::vector<float>{0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(a.re, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(a.im, (std::vector<float>{-1, -2, -3}));
    EXPECT_EQ(b.w, (std::vector<float>{0.3f, 0.9f}));
    EXPECT_EQ(b.im, (std::vector<float>{-4, -5}));
    EXPECT_EQ(Dirs("USR").size(), 2U);
    EXPECT_EQ(DirectionRecord(10.0f), (std::pair<float, std::string>{0.5f, "ZEV-NA"}));   // kept
    EXPECT_EQ(DirectionRecord(20.0f), (std::pair<float, std::string>{0.0f, "NONE"}));
    // Told hands over the messages given since it was last called, so this also proves that
    // direction 10 was not reported as new.
    EXPECT_EQ(Told(), (Lines{"New wave directions, with no wave statistics or probability assigned:", "20"}));
    std::int32_t forward = -7, n = 1, st = 0;
    DAGEIA("FORWARD SPEED", 1, 2, n, &forward, st);
    EXPECT_EQ(forward, before);   // untouched
}

TEST_F(Derived, UserValuesWithSpeed) {
    // The speed option reads its own set of columns, with the Froude number as one more key. The
    // rows sort into 0.1 with real parts 1, 2 at 0.3, 0.9, and 0.2 with 3, 4 at 0.5, 0.7.
    Reals("SFronu", {0.2f, 0.1f, 0.2f, 0.1f});
    Reals("SUDir", {0, 0, 0, 0});
    Reals("SUFreq", {0.7f, 0.9f, 0.5f, 0.3f});
    Reals("SReal", {4, 2, 3, 1});
    Reals("SImag", {0, 0, 0, 0});
    std::int32_t status = -9;
    USRRVA("USF", "speed", 0.0f, Pad("Speed", 20), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TypeOf("USF"), "RES-VAR-USER-FWS");
    EXPECT_EQ(Get("USF", 0.0f, 0.1f).re, (std::vector<float>{1, 2}));
    EXPECT_EQ(Get("USF", 0.0f, 0.2f).w, (std::vector<float>{0.5f, 0.7f}));
    std::int32_t forward = -7, n = 1, st = 0;
    DAGEIA("FORWARD SPEED", 1, 2, n, &forward, st);
    // Unlike the zero-speed case, storing a variable with speed sets this item to 2.
    EXPECT_EQ(forward, 2);
}

TEST_F(Derived, UserValuesRefused) {
    std::int32_t status = -9;
    USRRVA("USR", "", 0.0f, Pad("Zero-speed", 20), status);
    EXPECT_EQ(status, 1);
    // Messages are compared letter for letter, spelling and column widths included, so a change of
    // wording in the back end has to be made here as well.
    EXPECT_EQ(Told(), (Lines{"No values for a user specifed response", "variable given. The variable is not stored"}));
    // A column shorter than the last one read is refused, not read past its end.
    Reals("UDir", {0, 0});
    // One frequency stands against two values in the other columns. The row count of 2 in the
    // message comes from the column read last.
    Reals("UFreq", {0.5f});
    Reals("Real", {1, 2});
    Reals("Imag", {1, 2});
    USRRVA("USR", "", 0.0f, Pad("Zero-speed", 20), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"Column UFreq  holds     1 values, fewer than the     2 rows given",
                             "The variable is not stored"}));
    EXPECT_EQ(TypeOf("USR"), "");
    // A missing column.
    USRRVA("USR", "", 0.0f, Pad("Speed-included", 20), status);
    // Only the zero-speed columns were filled above, so the speed option finds none of its own and
    // refuses.
    EXPECT_EQ(status, 1);
}

TEST_F(Derived, UserValuesBeyondWhatATransferFunctionHoldsAreRefused) {
    // 1001 values at 10 degrees are stored whole; 1500 at 20 degrees refuse the whole variable.
    for (const auto& [rows, status] : {std::pair{1001, 0}, std::pair{1500, 1}}) {
        SCOPED_TRACE(rows);
        const std::string name = "USR" + std::to_string(rows);
        std::vector<float> dir, w, re, im;
        // This set of five rows is valid by itself. In the refused case it must not be stored
        // either, which the empty direction list at the end confirms.
        for (int k = 0; k < 5; ++k) {   // a small set before the long one
            dir.push_back(5.0f);
            w.push_back(0.1f * static_cast<float>(k + 1));
            re.push_back(1.0f);
            im.push_back(0.0f);
        }
        for (int k = 0; k < rows; ++k) {
            dir.push_back(rows == 1001 ? 10.0f : 20.0f);
            // Frequencies rise by 0.002 and the real part equals the row number, so the last of
            // 1001 rows is k = 1000 with frequency 2.01 and real part 1000. Both are checked to
            // show that the tail was not cut.
            w.push_back(0.01f + 0.002f * static_cast<float>(k));
            re.push_back(static_cast<float>(k));
            im.push_back(-static_cast<float>(k));
        }
        Reals("UDir", dir);
        Reals("UFreq", w);
        Reals("Real", re);
        Reals("Imag", im);
        std::int32_t st = -9;
        USRRVA(name, "long", 0.0f, Pad("Zero-speed", 20), st);
        EXPECT_EQ(st, status);
        if (status == 0) {
            const Data d = Get(name.c_str(), 10.0f, 0.0f);
            ASSERT_EQ(d.w.size(), 1001U);
            EXPECT_FLOAT_EQ(d.w.back(), 0.01f + 0.002f * 1000.0f);
            EXPECT_EQ(d.re.back(), 1000.0f);
            EXPECT_EQ(Told(), (Lines{"New wave directions, with no wave statistics or probability assigned:", "5 10"}));
            continue;
        }
        // The comparison covers all messages, so it also shows that a refused variable does not
        // announce direction 20 as new.
        EXPECT_EQ(Told(), (Lines{"The values of direction     20.00 and Froude number     0.0000 hold",
                                 "1500 frequencies, more than the 1001 a transfer function can hold.",
                                 "The variable is not stored"}));
        EXPECT_EQ(TypeOf(name.c_str()), "");
        EXPECT_TRUE(Dirs(name.c_str()).empty());
    }
}

// A typed part whose amplitude single precision cannot hold is refused as too large for the
// store, naming it; a NaN or infinity as not a finite number. Nothing is stored or changed.
TEST_F(Derived, TypedPartsBeyondTheStoreAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The limit lies where re * re + im * im passes the largest float, about 3.4e38. A single part
    // of 2.0e19 gives 4.0e38 and is refused, while two parts of 1.3e19 give 3.38e38 and still fit.
    const struct {
        float re, im;
        const char* said;   // nullptr: stored
    } cases[] = {
        {1.0e25f, 0.0f, "The value 1.000E+25 is too large for the store: a real or imaginary part"},
        {0.0f, -2.0e19f, "The value -2.000E+19 is too large for the store: a real or imaginary part"},
        {nan, 0.0f, "A real or imaginary part is not a finite number"},
        {0.0f, -inf, "A real or imaginary part is not a finite number"},
        {1.3e19f, -1.3e19f, nullptr},   // the largest parts: the amplitude is still a number
    };
    // Only the CHANGE half of the loop uses this variable. It must survive every refused change
    // with its two values and its description.
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f, 0.7f}, Unit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said ? c.said : "stored");
        Reals("UDir", {0, 0});
        Reals("UFreq", {0.5f, 1.0f});
        Reals("Real", {c.re, 2});
        Reals("Imag", {c.im, 0});
        std::int32_t status = -9;
        USRRVA("BIG", "typed", 0.0f, Pad("Zero-speed", 20), status);
        // Taken before TypeOf, whose look-up of a refused BIG would add a message of its own to
        // the list.
        const Lines told = Told();
        EXPECT_EQ(status, c.said ? 1 : 0);
        EXPECT_EQ(TypeOf("BIG").empty(), c.said != nullptr);
        if (c.said) {
            ASSERT_GE(told.size(), 2U);
            EXPECT_EQ(told[0], "Response variable BIG is not stored:");
            EXPECT_EQ(told[1], c.said);
        } else {
            const Data d = Get("BIG", 0.0f, 0.0f);
            ASSERT_EQ(d.re.size(), 2U);
            EXPECT_TRUE(std::isfinite(std::hypot(d.re[0], d.im[0])));
            BfRemoveEntry("Real");
            continue;
        }
        // CHANGE of the values of a stored variable refuses them the same way, keeping its data.
        Told();   // the look-up of BIG above said it does not exist
        std::int32_t st = 0;
        // CHARVV takes the data set to change from this entry and the new values from the columns
        // Freq, RPart and IPart, not from the columns USRRVA uses.
        XSPREA("WavDir", 0.0f, st);
        Reals("Freq", {0.5f, 0.7f});
        Reals("RPart", {c.re, 2});
        Reals("IPart", {c.im, 0});
        CHARVV("HEAVE", "changed", status);
        EXPECT_EQ(status, 1);
        // at() throws when fewer than two messages came, so a missing refusal fails the test
        // instead of reading past the end.
        EXPECT_EQ(Told().at(1), c.said);
        EXPECT_EQ(Get("HEAVE", 0.0f, 0.0f).re.size(), 2U);
        std::string text[3];
        TypeOf("HEAVE", text);
        // The description is checked as well as the data, because a change that wrote the header
        // first and refused the values afterwards would leave a half-changed variable.
        EXPECT_NE(Trimmed(text[0]), "changed");
    }
}

// ---------------------------------------------------------------- derivatives

TEST_F(Derived, DerivativesAtTheEncounterFrequency) {
    Transfer("DISP", {0.0f, 45.0f}, {0.0f, 0.2f}, Ramp(0.4f, 1.2f, 5), Ramp2, "BODY-MOTION", 30.0f);
    std::int32_t s1 = -9, s2 = -9, s3 = -9;
    // VEL has to exist before ACC1 can be derived from it. Differentiating twice in this way must
    // agree with the single step that makes ACC2.
    DR1RVA("VEL", "velocity", "DISP", s1);
    DR1RVA("ACC1", "twice", "VEL", s2);
    DR2RVA("ACC2", "acceleration", "DISP", s3);
    EXPECT_EQ(s1 + s2 + s3, 0);
    std::string text[3];
    EXPECT_EQ(TypeOf("VEL", text), "RES-VAR-FIR-DER");
    EXPECT_EQ(Trimmed(text[1]), "Angular frequency (rad/s)");
    EXPECT_EQ(TypeOf("ACC2", text), "RES-VAR-SEC-DER");
    // The two derivatives write this text differently: the first-order one with a small f, the
    // second-order one with a capital F.
    EXPECT_EQ(Trimmed(text[1]), "Angular Frequency (rad/s)");
    std::vector<float> fr;
    EXPECT_EQ(Dirs("ACC2", &fr), Dirs("DISP"));
    EXPECT_EQ(fr.size(), 2U);
    for (float f : {0.0f, 0.2f})
        for (float d : {0.0f, 45.0f}) {
            const Data once = Get("ACC2", d, f), twice = Get("ACC1", d, f), src = Get("DISP", d, f);
            // The frequency column stays that of the source at every speed. The encounter
            // frequency enters only as the factor applied to the values.
            ASSERT_EQ(once.w, src.w);
            ASSERT_EQ(twice.w, src.w);
            for (std::size_t j = 0; j < src.w.size(); ++j) {
                // Two single-precision steps round differently from one, hence the relative
                // tolerance. The small absolute part covers values near zero.
                EXPECT_NEAR(twice.re[j], once.re[j], 1e-5f * std::fabs(once.re[j]) + 1e-6f);
                EXPECT_NEAR(twice.im[j], once.im[j], 1e-5f * std::fabs(once.im[j]) + 1e-6f);
                // Without speed the encounter frequency equals the wave frequency, so the factor
                // is plainly -w * w. With speed it also depends on direction, and there the test
                // relies on the agreement of ACC1 and ACC2.
                if (f == 0.0f) {
                    EXPECT_FLOAT_EQ(once.re[j], -src.w[j] * src.w[j] * src.re[j]);
                }
            }
        }
    // Zero speed: (re, im) -> (-w im, w re); a real transfer function gives no real part.
    const Data v = Get("VEL", 45.0f, 0.0f);
    for (std::size_t j = 0; j < v.re.size(); ++j) {
        // The source at direction 45 is (1.45, w), so multiplying by i w gives (-w * w, 1.45 w).
        EXPECT_FLOAT_EQ(v.re[j], -v.w[j] * v.w[j]);
        EXPECT_FLOAT_EQ(v.im[j], v.w[j] * 1.45f);
    }
    Transfer("REAL", {0.0f}, {0.0f}, {0.5f}, Unit);
    DR1RVA("VREAL", "", "REAL", s1);
    // The real part is -w times 0, which may come out as negative zero; float comparison treats
    // that as equal to 0.
    EXPECT_EQ(Get("VREAL", 0.0f, 0.0f).re, std::vector<float>{0.0f});
    Told();
    DR1RVA("NONE1", "", "NOSUCH", s1);
    EXPECT_EQ(s1, 1);
    EXPECT_EQ(TypeOf("NONE1"), "");
}

// ---------------------------------------------------------------- combinations

TEST_F(Derived, CombinationsOfFirstOrderVariables) {
    // The first name in a combination sets the directions the others must match. A has two, B has
    // three, and C has two of which one differs, so B and C both fail, by count and by value.
    Transfer("A", {0.0f, 90.0f}, {0.0f}, Ramp(0.5f, 1.0f, 3), Ramp2);
    Transfer("B", {0.0f, 90.0f, 180.0f}, {0.0f}, Ramp(0.5f, 1.0f, 3), Unit);
    Transfer("C", {0.0f, 45.0f}, {0.0f}, Ramp(0.5f, 1.0f, 3), Unit);
    const std::vector<std::string> names = {Pad("A", 72), Pad("A", 72), Pad("B", 72), Pad("C", 72)};
    // Only the two A entries may count, and they cancel. Had B slipped in with its factor 5, the
    // real parts would be 5 instead of 0.
    const float factors[4] = {1.0f, -1.0f, 5.0f, 7.0f};
    std::int32_t status = -9;
    CMBRVA("ZERO", "difference", names.data(), factors, 4, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TypeOf("ZERO"), "RES-VAR-GENERAL");
    for (float d : {0.0f, 90.0f}) {
        const Data z = Get("ZERO", d, 0.0f);
        EXPECT_EQ(z.w, Ramp(0.5f, 1.0f, 3));
        EXPECT_EQ(z.re, std::vector<float>(3, 0.0f)) << d;
        EXPECT_EQ(z.im, std::vector<float>(3, 0.0f)) << d;
    }
    // B (three directions) and C (the same count, other values) are left out with the warning.
    const Lines told = Told();
    // The message prints counts only, which is why C is reported with 2 against 2 although it is
    // its direction values that differ.
    EXPECT_EQ(told, (Lines{"Number of wave direction:   3 for variable B", "is different from the rest of variables:   2",
                           "The variable is not included in the combination",
                           "Number of wave direction:   2 for variable C", "is different from the rest of variables:   2",
                           "The variable is not included in the combination"}));
    const float two = 2.0f;
    // A count of 1 uses only the first of the four names. A at direction 90 is 1.9, so the result
    // is 3.8.
    CMBRVA("TWICE", "", names.data(), &two, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Get("TWICE", 90.0f, 0.0f).re, std::vector<float>(3, 2.0f * 1.9f));
    // A missing further variable: status 1, the first variable's part stays stored.
    const std::vector<std::string> missing = {Pad("A", 72), Pad("NOSUCH", 72)};
    const float ones[2] = {1, 1};
    CMBRVA("PART", "", missing.data(), ones, 2, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Get("PART", 0.0f, 0.0f).re, std::vector<float>(3, 1.0f));
}

TEST_F(Derived, CombinationFrequencyWarning) {
    Transfer("A", {0.0f}, {0.0f, 0.1f}, Ramp(0.5f, 1.0f, 3), Unit);
    Transfer("B", {0.0f}, {0.0f}, Ramp(0.5f, 1.0f, 3), Unit);
    std::int32_t st = 0, n = 2;
    const float w[2] = {0.5f, 1.0f}, v[2] = {1, 1};
    Transfer("B", {0.0f}, {0.0f}, Ramp(0.5f, 1.0f, 3), Unit);
    // Adds Froude number 0.1 to B with two frequencies where A has three. Transfer gives every
    // data set the same frequencies, so the uneven one has to be stored directly.
    RSTRDP("B", 0.0f, 0.1f, n, w, v, v, st);
    const std::vector<std::string> names = {Pad("A", 72), Pad("B", 72)};
    const float factors[2] = {1, 1};
    std::int32_t status = -9;
    CMBRVA("AB", "", names.data(), factors, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Get("AB", 0.0f, 0.0f).re, std::vector<float>(3, 2.0f));
    // The mismatch drops B from this data set alone: the sum is 1 + 1 = 2 at Froude number 0, and
    // only A's 1 is left at 0.1. The status stays 0.
    EXPECT_EQ(Get("AB", 0.0f, 0.1f).re, std::vector<float>(3, 1.0f));
    const Lines told = Told();
    ASSERT_EQ(told.size(), 4U);
    EXPECT_EQ(told[0], "Number of Frequencies:   2 for variable B");
    EXPECT_EQ(told[1], "wave direction:   0.00 and Froude number:  0.10000");
}

TEST_F(Derived, CombinationsOfSecondOrderVariables) {
    // This value differs for each ordered pair: (0, 180) gives 1.18 and (180, 0) gives 181.
    // Swapped directions would therefore show in the sum.
    Second("QA", "QTF-DIF-FORCE", {0.0f, 180.0f}, [](float a, float b) { return 1.0f + a + b / 1000.0f; });
    Second("QB", "QTF-DIF-FORCE", {0.0f, 180.0f}, [](float, float) { return 10.0f; });
    Second("QC", "QTF-DIF-FORCE", {0.0f, 180.0f}, [](float, float) { return 10.0f; }, 3);
    const std::vector<std::string> names = {Pad("QA", 72), Pad("QB", 72), Pad("QC", 72)};
    const float factors[3] = {2.0f, 0.5f, 100.0f};
    std::int32_t status = -9;
    // The 3 is the number of variables and the 2 asks for the difference-frequency kind, which the
    // type QTF-DIF-GENERAL confirms.
    CMBRV2("QS", "sum", names.data(), factors, 3, 2, status);
    EXPECT_EQ(status, 0);
    std::string type(16, ' ');
    std::int32_t cpx = 0, st = 0;
    float depth = 0;
    RS2TCC("GET", "QS", type, nullptr, cpx, depth, st);
    EXPECT_EQ(Trimmed(type), "QTF-DIF-GENERAL");
    for (float a : {0.0f, 180.0f})
        for (float b : {0.0f, 180.0f}) {
            const Data s = Get2("QS", a, b);
            ASSERT_EQ(s.status, 0) << a << " " << b;
            // Twice QA plus half of QB's 10. For (0, 0) that is 7, and 14 in the second row, where
            // Second doubles both inputs. QC with its factor 100 must leave no trace.
            const float v = 2.0f * (1.0f + a + b / 1000.0f) + 5.0f;
            EXPECT_EQ(s.re, (std::vector<float>{v, 2.0f * (2.0f * (1.0f + a + b / 1000.0f)) + 10.0f}));
        }
    // QC's pairs have three frequency pairs: the element warning, once per pair.
    const Lines told = Told();
    // Four direction pairs with four message lines each.
    EXPECT_EQ(told.size(), 16U);
    EXPECT_EQ(told.at(0), "Number of elements:   3 for variable QC");
    EXPECT_EQ(TypeOf("QS"), "");   // no first-order record of the name
    Told();
}

// ---------------------------------------------------------------- motion at a point

class PointMotion : public Derived {
protected:
    // Each motion is a constant at the single frequency 0.5: translations 1, 2, 3 and rotations
    // 0.04, 0.05, 0.06, with an imaginary part one tenth of the real part. Any linear result
    // therefore has the same ratio, and expected values can be worked out by hand.
    void SetUp() override {
        Derived::SetUp();
        const char* names[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
        for (int m = 0; m < 6; ++m) {
            const float re = values[m];
            Transfer(names[m], {0.0f}, {0.0f}, {0.5f}, [re](float, float, float) { return std::pair{re, re / 10.0f}; });
        }
        Point("P1", 30.0f, 5.0f, -8.0f);
        for (int m = 0; m < 6; ++m) motions.push_back(Pad(names[m], 8));
    }
    // Stores the motion of P1 as SPOT, reads its one value and deletes it, so that each call
    // starts without an earlier SPOT. The type is 1 for acceleration, 2 for displacement, 3 for
    // velocity and 4 for acceleration with gravity; reference 1 is absolute and 2 relative to the
    // wave. Axes 1 to 3 are X, Y and Z.
    std::pair<float, float> Run(std::int32_t type, std::int32_t reference, std::int32_t axis, bool centre = false,
                                float* height = nullptr) {
        // The preset 99 shows whether SPPMOT wrote the height. Without a height pointer the value
        // must come back unchanged, so pass one whenever centre is true.
        float h = 99.0f;
        std::int32_t status = 0;
        DADLRA("SPOT");
        SPPMOT("SPOT", "spot", "P1", motions.data(), 6, type, reference, axis, centre, h, status);
        EXPECT_EQ(status, 0);
        if (height) *height = h;
        else EXPECT_EQ(h, 99.0f);
        const Data s = Get("SPOT", 0.0f, 0.0f);
        EXPECT_EQ(s.w, std::vector<float>{0.5f});
        std::int32_t st = 0;
        RSDELF("SPOT", "RES-VAR", st);
        return {s.re.at(0), s.im.at(0)};
    }
    const float values[6] = {1.0f, 2.0f, 3.0f, 0.04f, 0.05f, 0.06f};
    std::vector<std::string> motions;
};

TEST_F(PointMotion, AxesLeverArmAndCentreLine) {
    // Without "MRP" the lever arm is the point itself: (30, 5, -8).
    const struct {
        std::int32_t axis;
        float expected;
    } absolute[] = {{1, 1.0f - 8 * 0.05f - 5 * 0.06f}, {2, 2.0f + 8 * 0.04f + 30 * 0.06f}, {3, 3.0f + 5 * 0.04f - 30 * 0.05f}};
    // The expected values are translation plus rotation crossed with the lever arm: 0.3 along X,
    // 4.12 along Y and 1.7 along Z.
    for (const auto& c : absolute) {
        const auto [re, im] = Run(2, 1, c.axis);
        EXPECT_NEAR(re, c.expected, 1e-5f) << c.axis;
        EXPECT_NEAR(im, c.expected / 10.0f, 1e-6f) << c.axis;
    }
    EXPECT_EQ(TypeOf("SPOT"), "");
    // The data set's reference point (10, 0, 0): lever arm (20, 5, -8).
    Mrp({10.0f, 0.0f, 0.0f});
    // The shorter arm of 20 changes the pitch share from 1.5 to 1.0, so the vertical motion rises
    // from 1.7 to 2.2.
    EXPECT_NEAR(Run(2, 1, 3).first, 3.0f + 5 * 0.04f - 20 * 0.05f, 1e-5f);
    EXPECT_NEAR(Run(2, 1, 7).first, 3.0f + 5 * 0.04f - 20 * 0.05f, 1e-5f);   // any other axis is Z
    float height = 0.0f;
    // On the centre line the transverse arm counts as 0, which drops the roll share of 0.2 and
    // leaves 2.0. The height returned is the point's own z.
    EXPECT_NEAR(Run(2, 1, 3, true, &height).first, 3.0f - 20 * 0.05f, 1e-5f);
    EXPECT_EQ(height, -8.0f);
    // Acceleration at zero speed: -w^2; with gravity the sine of each part on its own.
    EXPECT_NEAR(Run(1, 1, 3).first, -0.25f * 2.2f, 1e-5f);
    // Gravity has no share along Z, so types 1 and 4 must agree exactly there.
    EXPECT_EQ(Run(4, 1, 3), Run(1, 1, 3));
    const auto [ax, ay] = Run(4, 1, 1);
    const float x = 1.0f - 8 * 0.05f - 5 * 0.06f;
    EXPECT_NEAR(ax, -0.25f * x - 9.81f * std::sin(0.05f), 1e-5f);
    // The imaginary part uses sin(0.005), the sine of its own pitch part, not a tenth of
    // sin(0.05). This is the one place where the one-tenth ratio of the inputs does not carry
    // over.
    EXPECT_NEAR(ay, -0.25f * x / 10.0f - 9.81f * std::sin(0.005f), 1e-5f);
    EXPECT_NEAR(Run(4, 1, 2).first, -0.25f * (2.0f + 8 * 0.04f + 20 * 0.06f) + 9.81f * std::sin(0.04f), 1e-5f);
    // Velocity: (re, im) -> (-w im, w re).
    const auto [vr, vi] = Run(3, 1, 3);
    EXPECT_NEAR(vr, -0.5f * 0.22f, 1e-6f);
    EXPECT_NEAR(vi, 0.5f * 2.2f, 1e-5f);
}

TEST_F(PointMotion, RelativeToTheWave) {
    // The wave number is w * w / g = 0.0255, so the phase at x = 30 is 0.7645. At heading 0 the
    // point's y has no effect.
    const float p = 0.25f / 9.81f * 30.0f;   // deep water, heading 0: k x
    const auto [re, im] = Run(2, 2, 3);
    // The wave at the point is cos p - i sin p and is subtracted from the motion, which is why the
    // sine appears with a plus sign. No "MRP" is set in this test, so the absolute motion is again
    // 1.7.
    EXPECT_NEAR(re, 1.7f - std::cos(p), 1e-5f);
    EXPECT_NEAR(im, 0.17f + std::sin(p), 1e-5f);
    // Only the vertical axis has a wave term; along X the relative motion equals the absolute one.
    EXPECT_EQ(Run(2, 2, 1), Run(2, 1, 1));
    // The wave term is differentiated with the rest.
    const auto [ar, ai] = Run(1, 2, 3);
    EXPECT_NEAR(ar, -0.25f * (1.7f - std::cos(p)), 1e-5f);
    EXPECT_NEAR(ai, -0.25f * (0.17f + std::sin(p)), 1e-5f);
}

// The wave at the point is kept from one call to the next: a call that differs from the one
// before in any input the wave depends on gets its own, whatever came before it.
TEST(PointWave, KeptOnlyForTheSameDirectionPointFrequenciesAndDepth) {
    struct Input {
        float x, y, w0, gravity, depth, direction;
    };
    const auto heave = [](const Input& in) {
        const float point[3] = {in.x, in.y, -2.0f}, w[2] = {in.w0, 0.8f};
        // With all motions zero, the result holds nothing but the wave term, as a real and an
        // imaginary part for each of the two frequencies.
        std::vector<float> matrix(6 * 4, 0.0f), result(4);
        PNTRBM(2, point, matrix.data(), w, in.gravity, in.depth, in.direction, 0.0f, 2, 2, 3, result.data());
        return result;
    };
    const Input base{30.0f, 5.0f, 0.4f, 9.81f, 0.0f, 30.0f};
    const Input other{-12.0f, 7.0f, 0.6f, 9.80665f, 0.0f, 135.0f};
    // Each entry changes one field of base, in the order x, y, first frequency, gravity, depth,
    // direction. A new input to the wave needs its own entry here.
    const Input changed[] = {{31.0f, 5.0f, 0.4f, 9.81f, 0.0f, 30.0f}, {30.0f, 6.0f, 0.4f, 9.81f, 0.0f, 30.0f},
                             {30.0f, 5.0f, 0.41f, 9.81f, 0.0f, 30.0f}, {30.0f, 5.0f, 0.4f, 9.7f, 0.0f, 30.0f},
                             {30.0f, 5.0f, 0.4f, 9.81f, 25.0f, 30.0f}, {30.0f, 5.0f, 0.4f, 9.81f, 0.0f, 31.0f}};
    const std::vector<float> first = heave(base);
    for (const Input& in : changed) {
        // The call with other displaces whatever wave was kept, so alone is computed afresh.
        // Asking for in straight after base must then give alone again; a wave wrongly reused
        // would give first. The last check makes sure the changed field matters at all.
        heave(other);
        const std::vector<float> alone = heave(in);
        EXPECT_EQ(heave(base), first);
        EXPECT_EQ(heave(in), alone);
        EXPECT_NE(alone, first);
    }
}

TEST_F(PointMotion, NamesMismatchesAndFailures) {
    // An unknown name is yaw; a later name of the same mode replaces an earlier one.
    Transfer("OTHER", {0.0f}, {0.0f}, {0.5f}, Unit);
    Transfer("HEAVE2", {0.0f}, {0.0f}, {0.5f, 0.6f}, Unit);
    // HEAVE sets the count of one frequency. HEAVE2 takes over the same mode but has two, so it is
    // reported and left out while the status stays 0. OTHER counts as yaw of 1, which at x = 30
    // gives the 30 along Y.
    std::vector<std::string> list = {Pad("HEAVE", 8), Pad("OTHER", 8), Pad("HEAVE2", 8)};
    float h = 0;
    std::int32_t status = 0;
    SPPMOT("S2", "", "P1", list.data(), 3, 2, 1, 2, false, h, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(Get("S2", 0.0f, 0.0f).re.at(0), 30.0f, 1e-5f);   // yaw 1 times x
    EXPECT_EQ(Told(), (Lines{"Illegal combination detected for wave direction: 0.0",
                             "No. of frequencies for variable HEAVE    :      1",
                             "and for corresponding variable  HEAVE2   :      2"}));
    SPPMOT("S3", "", "NOPOINT", list.data(), 1, 2, 1, 3, false, h, status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(Told().empty());
    // Cleared so that the -1 expected next comes from the missing motion and not from the missing
    // point before it.
    status = 0;
    list[0] = Pad("NOSUCH", 8);
    SPPMOT("S4", "", "P1", list.data(), 1, 2, 1, 3, false, h, status);
    EXPECT_EQ(status, -1);
}

TEST_F(Derived, SecondOrderMotionOverDirectionPairs) {
    Point("P1", 30.0f, 5.0f, -8.0f);
    // The final digit of the name gives the mode, here 3 for heave and 5 for pitch. Heave differs
    // for each ordered direction pair, while pitch takes off 30 * 0.01 = 0.3 everywhere, so (0,
    // 90) gives 1.09 - 0.3 = 0.79.
    Second("MOTDIF3", "MOTION-DIF", {0.0f, 90.0f}, [](float a, float b) { return 1.0f + a + b / 1000.0f; });
    Second("MOTDIF5", "MOTION-DIF", {0.0f, 90.0f}, [](float, float) { return 0.01f; });
    std::vector<std::string> list = {Pad("MOTDIF3", 8), Pad("MOTDIF5", 8)};
    std::int32_t status = 0;
    SPPMT2("Q2", "point", "P1", list.data(), 2, 2, 3, 2, status);
    EXPECT_EQ(status, 0);
    std::vector<float> dirs(10);
    std::int32_t n = 0, st = 0;
    RS2TCL("Q2", n, dirs, st);
    EXPECT_EQ(std::vector<float>(dirs.begin(), dirs.begin() + n), (std::vector<float>{0.0f, 90.0f}));
    for (float a : {0.0f, 90.0f})
        for (float b : {0.0f, 90.0f}) {
            const Data s = Get2("Q2", a, b);
            ASSERT_EQ(s.re.size(), 2U);
            EXPECT_NEAR(s.re[0], 1.0f + a + b / 1000.0f - 30.0f * 0.01f, 1e-4f);
        }
    std::string type(16, ' ');
    std::int32_t cpx = 0;
    float depth = 0;
    RS2TCC("GET", "Q2", type, nullptr, cpx, depth, st);
    EXPECT_EQ(Trimmed(type), "QTF-DIF-DISP");
    // A name without a mode, and a motion with another number of frequency pairs.
    list[1] = Pad("MOTDIFX", 8);
    SPPMT2("Q3", "", "P1", list.data(), 2, 2, 3, 2, status);
    EXPECT_EQ(status, -1);
    // Three frequency pairs against the two of MOTDIF3. Here the call fails outright and stores no
    // data, unlike the first-order case, which leaves the motion out and goes on.
    Second("MOTDIF1", "MOTION-DIF", {0.0f, 90.0f}, [](float, float) { return 1.0f; }, 3);
    list[1] = Pad("MOTDIF1", 8);
    status = 0;
    SPPMT2("Q4", "", "P1", list.data(), 2, 1, 3, 2, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Get2("Q4", 0.0f, 0.0f).status, -1);
}

// ---------------------------------------------------------------- mirror and change

TEST_F(Derived, MirrorBySignRule) {
    // ROLL and SECL2 change sign in the mirror, HEAVE and SECL3 keep it, and OTHER has no rule and
    // must stay as it is.
    for (const char* n : {"ROLL", "HEAVE", "SECL3", "SECL2", "OTHER"})
        Transfer(n, {0.5f, 30.0f, 180.0f}, {0.0f, 0.2f}, {0.5f, 0.7f}, Ramp2);
    DACHRC("TOLER DIR DEG", 1.0f);
    // The mirror image of 30 is 330. Its record exists beforehand, so the test can show that
    // mirroring keeps the probability and statistics already given.
    Direction(330.0f, 0.25f, "ZEV-WW");
    std::string names = Pad("ROLL", 72) + Pad("HEAVE", 72) + Pad("SECL3", 72) + Pad("SECL2", 72) + Pad("OTHER", 72);
    std::int32_t status = -9;
    MIRRVA(5, names, status);
    EXPECT_EQ(status, 0);
    // MIRRVA blanks the list it was given, so the names must be filled in again before the next
    // call.
    EXPECT_EQ(names, std::string(names.size(), ' '));
    const struct {
        const char* name;
        float sign;
    } cases[] = {{"ROLL", -1}, {"HEAVE", 1}, {"SECL3", 1}, {"SECL2", -1}};
    for (const auto& c : cases)
        for (float fr : {0.0f, 0.2f}) {
            const Data m = Get(c.name, 330.0f, fr), s = Get(c.name, 30.0f, fr);
            ASSERT_EQ(m.status, 0) << c.name;
            EXPECT_EQ(m.w, s.w);
            EXPECT_EQ(m.re[0], c.sign * s.re[0]) << c.name;
            EXPECT_EQ(m.im[1], c.sign * s.im[1]) << c.name;
        }
    EXPECT_EQ(Dirs("ROLL").size(), 4U);   // 0.5 (within the tolerance of 0) and 180 not mirrored
    EXPECT_EQ(Dirs("OTHER").size(), 3U);
    EXPECT_EQ(DirectionRecord(330.0f), (std::pair<float, std::string>{0.25f, "ZEV-WW"}));
    const Lines told = Told();
    // Two lines for each of four variables at two Froude numbers. OTHER is passed over without a
    // message.
    ASSERT_EQ(told.size(), 16U);
    EXPECT_EQ(told[0], "Response variable ROLL for Froude number: 0.000 and direction:  30.00 is");
    EXPECT_EQ(told[1], "mirrored onto direction 330.00");
    // After a change of the last direction a second mirror refreshes its mirror image.
    std::int32_t st = 0;
    // These two entries pick the one data set to change, direction 330 at Froude number 0.2. Its
    // rows arrive unsorted and are stored by rising frequency, which puts 6 before 8.
    XSPREA("WavDir", 330.0f, st);
    XSPREA("Froud", 0.2f, st);
    Reals("Freq", {0.9f, 0.5f});
    Reals("RPart", {8, 6});
    Reals("IPart", {9, 7});
    CHARVV("ROLL", "changed", status);
    EXPECT_EQ(status, 0);
    names = Pad("ROLL", 72);
    MIRRVA(1, names, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Get("ROLL", 330.0f, 0.2f).re, (std::vector<float>{6, 8}));
    // The changed values at 330 are carried back to 30 with the sign turned. Had 30 been mirrored
    // instead, 330 would hold its old values again. No direction is added.
    EXPECT_EQ(Get("ROLL", 30.0f, 0.2f).re, (std::vector<float>{-6, -8}));
    EXPECT_EQ(Dirs("ROLL").size(), 4U);
}

TEST_F(Derived, DataChange) {
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f, 0.7f}, Unit);
    std::int32_t st = 0;
    XSPREA("WavDir", 0.0f, st);
    // Three new rows replace the two stored ones, so a change may alter the number of frequencies,
    // and they are sorted on the way in.
    Reals("Freq", {0.9f, 0.3f, 0.6f});
    Reals("RPart", {3, 1, 2});
    Reals("IPart", {-3, -1, -2});
    std::int32_t status = -9;
    CHARVV("HEAVE", "new text", status);
    EXPECT_EQ(status, 0);
    std::string text[3];
    TypeOf("HEAVE", text);
    EXPECT_EQ(Trimmed(text[0]), "new text");
    const Data s = Get("HEAVE", 0.0f, 0.0f);
    EXPECT_EQ(s.w, (std::vector<float>{0.3f, 0.6f, 0.9f}));
    EXPECT_EQ(s.im, (std::vector<float>{-1, -2, -3}));
    // Only RPart is shortened; the row count of 3 comes from IPart, and the change is refused
    // before the description is touched.
    Reals("RPart", {1, 2});
    CHARVV("HEAVE", "short", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"Column RPart holds     2 values, fewer than the     3 of IPart",
                             "The reponse variable is not changed"}));
    for (const char* k : {"Freq", "RPart", "IPart"}) BfRemoveEntry(k);
    CHARVV("HEAVE", "empty", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"All values of the response variable removed", "The reponse variable is not changed"}));
    TypeOf("HEAVE", text);
    // Still the text of the one change that succeeded, after two refused ones.
    EXPECT_EQ(Trimmed(text[0]), "new text");
}

// ---------------------------------------------------------------- CREATE

TEST_F(Derived, CreateChecksAndDispatch) {
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f}, Unit);
    Transfer("ROLL", {0.0f}, {0.0f}, {0.5f}, Unit);
    Second("MOTSUM3", "MOTION-SUM", {0.0f}, [](float, float) { return 1.0f; });
    Second("QX", "QTF-OTHER", {0.0f}, [](float, float) { return 1.0f; });
    Point("P1", 30.0f, 5.0f, -8.0f);
    std::int32_t order = 0;
    // RVORDR accepts lower case. It gives 1 for first order and 3 for the sum-frequency kind, and
    // -1 for a second-order type that is neither sum nor difference.
    RVORDR(Pad("heave", 72), order);
    EXPECT_EQ(order, 1);
    RVORDR(Pad("MOTSUM3", 72), order);
    EXPECT_EQ(order, 3);
    RVORDR(Pad("QX", 72), order);
    EXPECT_EQ(order, -1);
    std::int32_t status = -9;
    // The status is set to -9 before each call, so a result left over from the previous case
    // cannot pass for a new one.
    auto create = [&] {
        status = -9;
        CRERVA(status);
        return status;
    };
    // Entries stay set from one case to the next, and each case changes only what it needs. Moving
    // or removing a case therefore alters what the later ones run with.
    Text("Order", "2nd Order Sum");
    Text("Name", "MOTSUM3");
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"Response variable MOTSUM3  already exist", "Combination terminated"}));
    // A relative motion takes axis Z whatever "AMode" says.
    Text("Order", "1st");
    Text("Name", "REL");
    Text("Descr", "relative");
    Text("RType", "comb");
    Text("PoiNam", "P1");
    Names("ResNam", {"HEAVE"});
    Text("MType", "Disp");
    Text("RelAbs", "Rel");
    Text("AMode", "X");
    EXPECT_EQ(create(), 0);
    const float p = 0.25f / 9.81f * 30.0f;
    // Heave of 1 minus the wave at the point, cos(0.7645) = 0.722, gives 0.278. Taken along X, as
    // AMode says, there would be no wave term.
    EXPECT_NEAR(Get("REL", 0.0f, 0.0f).re.at(0), 1.0f - std::cos(p), 1e-5f);
    // Refusals before anything is stored.
    Text("Name", "NEW");
    Text("PoiNam", "P9");
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"Specific point P9       does not exist", "Please use the CREATE SPECIFIC-POINT command"}));
    Text("PoiNam", "P1");
    Text("Order", "2nd Order Diff");   // "ResNamd" holds nothing
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"No rigid body response variables selected", "Combination terminated"}));
    Text("Order", "1st Order");
    Text("RType", "First");
    Text("FirNam", "NOSUCH");
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"Response variable NOSUCH   does not exist", "Derivation terminated"}));
    Text("RType", "General");
    // One first-order and one second-order name cannot be combined, although both exist.
    Names("GResp", {"HEAVE", "MOTSUM3"}, 72);
    Reals("Fact", {1, 1});
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"Response variables are in different types", "or at least one variable is not defined",
                             "Combination terminated"}));
    // One name is left against the two factors still set, so more factors than names is refused.
    Names("GResp", {"HEAVE"}, 72);
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"2 factors given for     1 response variables", "Combination terminated"}));
    Names("GResp", {"HEAVE", "roll"}, 72);
    BfRemoveEntry("Fact");
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"No response variables selected", "Combination terminated"}));
    // One factor for two names is accepted and uses HEAVE alone, giving 2 * 1 = 2. The name NEW
    // being free at this point also proves that none of the refused calls above stored it.
    Reals("Fact", {2});   // the count of factors is the count used
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(Get("NEW", 0.0f, 0.0f).re, std::vector<float>{2.0f});
    // NEW exists from here on, so each further creation needs a name of its own.
    Text("Name", "NEW2");
    Text("RType", "Sec");
    Text("SecNam", "ROLL");
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(TypeOf("NEW2"), "RES-VAR-SEC-DER");
    Text("Name", "NEW3");
    Text("RType", "User");
    Text("Spedopt", "Zero-speed");
    std::int32_t st = 0;
    XSPREA("Depth", 40.0f, st);
    Reals("UDir", {0});
    Reals("UFreq", {0.5f});
    Reals("Real", {1});
    Reals("Imag", {1});
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(TypeOf("NEW3"), "RES-VAR-USER");
    EXPECT_EQ(Told(), (Lines{"New wave directions, with no wave statistics or probability assigned:", "0"}));
    Text("Name", "NEW4");
    // An unknown type is refused with the type number 0 in the message.
    Text("RType", "Bogus");
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(Told(), (Lines{"Error in calling S/R CRERVA. Type of response", "varialble requested   0 No variable created"}));
}

TEST_F(Derived, CallbacksReachTheBackEnds) {
    Transfer("ROLL", {30.0f}, {0.0f}, {0.5f}, Unit);
    Text("Order", "1st Order");
    Text("Name", "VEL");
    Text("Descr", "velocity");
    Text("RType", "First Derivated");
    Text("FirNam", "ROLL");
    std::int32_t status = -9;
    // Runs the same creation through the callback, which has to pass the entries set above on to
    // CRERVA.
    PCCREF("Cre+RVa+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TypeOf("VEL"), "RES-VAR-FIR-DER");
    Text("Type", "Mirror");
    Names("Names", {"ROLL"}, 72);
    PCCHAF("Cha+RVa+Acc", status);
    EXPECT_EQ(status, 0);
    // Roll turns its sign when mirrored, so the 1 stored at 30 must appear as -1 at 330, a
    // direction that exists only if the callback reached MIRRVA.
    EXPECT_EQ(Get("ROLL", 330.0f, 0.0f).re, std::vector<float>{-1.0f});
}

}  // namespace
}  // namespace quillane::rsptest
