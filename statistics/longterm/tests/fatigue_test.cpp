// Long-term fatigue and workability: the Weibull damage and its SN-curve kinds, CREATE and
// CHANGE LONG-TERM-FATIGUE through the back end (the stored FAC/FAD records against the
// short-term response of each sea state), CREATE WORKABILITY and its refusals, and CREATE
// SPEED-REDUCTION-CURVE.
#include <cmath>
#include <utility>

#include "database/dalib/dalib.h"
#include "eflib/tests/sn_curve_record.h"
#include "statistics/longterm/tests/lt_fixture.h"

namespace quillane::rsptest {
namespace {

// The helpers below pass this table to SEARSP with a literal 7 and arrays of 7 and 14 elements, so
// a change in its length must be made there too.
const std::vector<float> kTfDirs = {0, 30, 60, 90, 120, 150, 180};

// The two option texts in the order FATWEI and SnCurveKind read them, each padded to 20
// characters.
struct Options {
    std::string o[2];
    Options(const char* second, const char* third) : o{Pad(second, 20), Pad(third, 20)} {}
};

// The damage starts at -1 and the status at -9, so a value that FATWEI leaves alone can be told
// from a computed zero. The fixed 2.0 is the Weibull shape, which makes the distribution a
// Rayleigh one with scale a.
float Damage(float a, const std::vector<float>& par, const Options& opt, std::int32_t& status, float rate = 1.0f) {
    float d = -1.0f;
    status = -9;
    FATWEI(a, 2.0f, rate, par.data(), opt.o, d, status);
    return d;
}

TEST(Fatwei, TheClosedFormsOfTheThreeCurveKinds) {
    // m1 3, S0 10, log10 a1 12, m2 5, log10 a2 14.
    const std::vector<float> par = {3, 10, 0, 12, 5, 0, 0, 14, 0, 0};
    std::int32_t st = -9;
    // With one slope the damage is a^m1 * Gamma(1 + m1/2) / a1. For scale 10 that is 1000 *
    // Gamma(2.5) / 1e12 = 1000 * 1.32934 / 1e12 = 1.32934e-9.
    EXPECT_NEAR(Damage(10, par, {"Aligned with first", "Aligned with second"}, st), 1.32934e-9f, 1e-14f);
    EXPECT_EQ(st, 0);
    // The horizontal tail drops the ranges below S0, which leaves the upper incomplete gamma
    // function from (S0/a)^2 = 1: Gamma(2.5, 1) = 1.12880.
    EXPECT_NEAR(Damage(10, par, {"Horisontal tail", "Aligned with first"}, st), 1.12880e-9f, 1e-14f);
    // Two slopes add the ranges below S0 on the second segment: 1e5 / 1e14 times the lower
    // incomplete gamma function at 3.5 and 1, or 0.13347e-9. With 1.12880e-9 from above S0 this
    // gives 1.26227e-9, whichever of the two options is the one not aligned.
    EXPECT_NEAR(Damage(10, par, {"Arbitrary tail", "Aligned"}, st), 1.26227e-9f, 1e-14f);
    EXPECT_NEAR(Damage(10, par, {"Aligned with first", "Default tail"}, st), 1.26227e-9f, 1e-14f);
    // The rate is a plain factor on the damage, which CellDamage relies on when it passes 1 / tz.
    EXPECT_NEAR(Damage(10, par, {"Aligned with first", "Aligned"}, st, 0.25f), 0.25f * 1.32934e-9f, 1e-14f);
    // No scale, no damage; a tail far above the ranges, none either; a tail at 0, all of it.
    EXPECT_EQ(Damage(0, par, {"Aligned", "Aligned"}, st), 0.0f);
    EXPECT_EQ(st, 0);
    std::vector<float> high = par, low = par;
    // With S0 at 1e4 and scale 10 the share above S0 is of the order of exp(-1e6), which is zero
    // in floating point. With S0 at 0 the tail has no width and the one-slope value returns.
    high[1] = 1e4f;
    low[1] = 0.0f;
    EXPECT_LT(Damage(10, high, {"Horisontal tail", "Aligned"}, st), 1e-30f);
    EXPECT_NEAR(Damage(10, low, {"Horisontal tail", "Aligned"}, st), 1.32934e-9f, 1e-14f);
    // Two slopes with every range below S0: the second segment alone.
    EXPECT_NEAR(Damage(10, high, {"Default tail", "Aligned"}, st), 1e-9f * 3.3233509f, 1e-14f);
}

TEST(Fatwei, TheKindIsReadOnTheFirstThreeCharactersInTheirCase) {
    // The rows fix the rule. Ali in both places is one slope, Hor before Ali is a horizontal tail,
    // and a single Ali beside another text is two slopes. Without an Ali there is no kind. A
    // lower-case spelling counts as another text, so "horisontal tail" with "Aligned" gives two
    // slopes and not a horizontal tail.
    const struct {
        const char *second, *third;
        std::int32_t kind;
    } cases[] = {
        {"Aligned with first", "Aligned with second", kSnOneSlope},
        {"Ali", "Arbitrary tail", kSnTwoSlopes},
        {"Horisontal tail", "Ali", kSnHorizontalTail},
        {"Default tail", "Aligned with second", kSnTwoSlopes},
        {"Horisontal tail", "Default tail", kSnUnsupported},
        {"Arbitrary tail", "Default tail", kSnUnsupported},
        {"aligned with first", "Aligned", kSnTwoSlopes},
        {"Aligned", "aligned", kSnTwoSlopes},
        {"horisontal tail", "Aligned", kSnTwoSlopes},
        {"Al", "Al", kSnUnsupported},
    };
    for (const auto& c : cases) {
        const Options o(c.second, c.third);
        EXPECT_EQ(SnCurveKind(o.o), c.kind) << c.second << " / " << c.third;
    }
    // An unsupported pair leaves the damage as it was, with status 1.
    const std::vector<float> par = {3, 10, 0, 12, 5, 0, 0, 14, 0, 0};
    std::int32_t st = 0;
    // The -1 is the value Damage put in before the call, so this shows that FATWEI did not write
    // to its result.
    EXPECT_EQ(Damage(10, par, {"Default tail", "Default tail"}, st), -1.0f);
    EXPECT_EQ(st, 1);
}

// Receives one stored record for a direction and Froude number. The four columns have room for 20
// cells, the capacity Entry passes in count; after the call count is the number of cells read.
struct FadEntry {
    std::int32_t status = -9, count = 0;
    std::string scatter = std::string(8, ' ');
    float probability = 0, damage = 0;
    std::vector<float> hs = std::vector<float>(20), tz = std::vector<float>(20), occ = std::vector<float>(20),
                       pdm = std::vector<float>(20);
};

// Fixture for the fatigue commands. The base SetUp has to run first, as storing the curve already
// needs the environment it prepares. SN1 has both options aligned, so its damage follows the
// one-slope form.
class Fatigue : public LongTermTest {
protected:
    void SetUp() override {
        LongTermTest::SetUp();
        SnCurve("SN1", "Aligned with first", "Aligned with second", {3, 10, 0, 12, 5, 0, 0, 14, 0, 0});
    }
    // The curve is put with 1 current, and 2 is made current again because the commands and the
    // other helpers run there. A helper that left 1 current would upset the calls after it.
    static void SnCurve(const char* name, const char* second, const char* third, std::vector<float> par) {
        MakeCurrent(1);
        eftest::PutSnCurve(name, second, third, std::move(par));
        MakeCurrent(2);
    }
    // Fills in the inputs of the command and runs CRELTF. The return value is 0 when the command
    // ran and 1 when it was refused; -9 would mean that no status was set.
    static std::int32_t Back(const char* action, const std::vector<float>& dirs, const std::vector<std::string>& names,
                             const char* curve = "SN1") {
        Reals("WavDi1", dirs);
        Names("ResNam", names);
        Text("SncD", curve);
        std::int32_t st = -9;
        CRELTF(action, st);
        return st;
    }
    // Reads the totals, one per Froude number: n goes in as the capacity of 10 and comes back as
    // the number stored. The stamp check below runs whatever the status, so call this only where a
    // result is expected to exist.
    static std::vector<float> Totals(const char* name, std::int32_t& status, std::string* curve_out = nullptr) {
        std::string text(72, '?'), curve(16, ' ');
        std::vector<float> t(10, -1.0f);
        std::int32_t n = 10;
        RSFACC("GET", name, text, curve, n, t.data(), status);
        // the text keeps the stamps of the curve and the variable as the result was computed
        MakeCurrent(1);
        const std::string curve_stamp = EfSnCurveStampOf(curve);
        MakeCurrent(2);
        EXPECT_EQ(text, Pad(curve_stamp + " " + RsTransferStamp(name), 72));
        if (curve_out) *curve_out = curve;
        t.resize(static_cast<std::size_t>(std::max(n, 0)));
        return t;
    }
    // The tests also use this to ask whether a record exists: status is 0 when the direction and
    // Froude number have one, and nonzero otherwise.
    static FadEntry Entry(const char* name, float dir, float froude) {
        FadEntry e;
        e.count = 20;
        RSFADG(name, dir, froude, e.scatter, e.probability, e.damage, e.count, e.hs.data(), e.tz.data(), e.occ.data(),
               e.pdm.data(), e.status);
        return e;
    }
    // The short-term response of a long-crested sea state straight from SEARSP.
    static void Sea(const char* name, float dir, float froude, const std::string& spectrum, float& tz, float& sig) {
        // With the spreading NONE the weights, ranks and mirrors are passed as zeros, the same
        // state that ShortTerm::Spread leaves rank and mirror in for that name.
        float weights[7] = {}, par3 = 0;
        std::int32_t rank[14] = {}, mirror[7] = {}, st = -9;
        SEARSP(Pad(name, 8), dir, froude, 7, kTfDirs.data(), Pad(spectrum, 8), Pad("NONE", 8), Pad("", 16), weights,
               rank, mirror, 0, par3, tz, sig, st);
        // A fatal assertion in a helper returns from the helper alone. The test goes on with the
        // tz and sig it has, so the message names the spectrum.
        ASSERT_EQ(st, 0) << spectrum;
    }
    // The expected damage of one cell. With s = sig * hs, the scale s / sqrt(2) gives exp(-2
    // (x/s)^2), the Rayleigh distribution with significant value s. Response cycles come at the
    // rate 1 / tz, and prb is the share of time. For s = 14.142 the scale is 10; with tz 8 and prb
    // 0.4 the damage is 1.32934e-9 / 8 * 0.4 = 6.647e-11.
    static float CellDamage(float sig, float tz, float hs, float prb) {
        const std::vector<float> par = {3, 10, 0, 12, 5, 0, 0, 14, 0, 0};
        const Options o("Aligned with first", "Aligned with second");
        std::int32_t st = 0;
        return static_cast<float>(static_cast<double>(Damage(sig * 0.70710677f * hs, par, o, st, 1.0f / tz)) * prb);
    }
};

TEST_F(Fatigue, OneTotalPerFroudeNumberFromTheDamageOfEveryCell) {
    // Cells are wave height, period, probability and shape. The first and third differ in height
    // alone, so they share one pair spectrum, which the damage then scales by Hs.
    Statistics("SC1", "SCATTER", {{1, 6, 0.3f, "JS"}, {2, 8, 0.4f, "JS"}, {3, 6, 0.3f, "JS"}});
    Direction(0, 0.6f, "SC1");
    Direction(90, 0.4f, "SC1");
    // The amplitude grows with direction and Froude number, so results mixed up between directions
    // or speeds would differ from the expected ones.
    Transfer("HEAVE", kTfDirs, {0.0f, 0.1f, 0.2f}, Ramp(0.1f, 2.0f, 40),
             [](float d, float fr, float w) { return std::pair<float, float>{1.0f + d / 180.0f + fr, 0.2f * w}; });
    ASSERT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}), 0);
    std::int32_t st = -9;
    std::string curve;
    const std::vector<float> totals = Totals("HEAVE", st, &curve);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(curve, Pad("SN1", 16));
    ASSERT_EQ(totals.size(), 3U);
    const float hs[3] = {1, 2, 3}, prb[3] = {0.3f, 0.4f, 0.3f};
    // The first number in a name is the direction's place in the command and the second is the
    // pair. Cells 1 and 3 have period 6 and take pair 1; cell 2 has period 8 and takes pair 2.
    const char* pair[2][3] = {{"L_1_1", "L_1_2", "L_1_1"}, {"L_2_1", "L_2_2", "L_2_1"}};
    const float probability[2] = {0.6f, 0.4f};
    for (int f = 0; f < 3; ++f) {
        const float froude = 0.1f * static_cast<float>(f);
        double total = 0;
        for (int j = 0; j < 2; ++j) {
            const float dir = 90.0f * static_cast<float>(j);
            const FadEntry e = Entry("HEAVE", dir, froude);
            ASSERT_EQ(e.status, 0) << dir << " " << froude;
            ASSERT_EQ(e.count, 3);
            EXPECT_EQ(Trimmed(e.scatter), "SC1");
            EXPECT_EQ(e.probability, probability[j]);
            double sum = 0;
            for (int c = 0; c < 3; ++c) {
                float tz = 0, sig = 0;
                Sea("HEAVE", dir, froude, pair[j][c], tz, sig);   // the pair spectra stay after the run
                EXPECT_FLOAT_EQ(e.pdm[c], CellDamage(sig, tz, hs[c], prb[c])) << dir << " " << froude << " " << c;
                EXPECT_EQ(e.hs[c], hs[c]);
                // The record keeps the wave period of the scatter cell, not the response period tz
                // that set the cycle rate.
                EXPECT_EQ(e.tz[c], c == 1 ? 8.0f : 6.0f);
                EXPECT_EQ(e.occ[c], prb[c]);
                sum += e.pdm[c];
            }
            EXPECT_NEAR(e.damage, sum, 1e-6 * sum);
            // Each direction's damage counts by the probability of that direction, 0.6 and 0.4
            // here. The record holds the damage before this weighting.
            total += probability[j] * e.damage;
        }
        EXPECT_NEAR(totals[f], total, 1e-6 * total) << froude;
        EXPECT_GT(totals[f], 0.0f);
    }
    // The sums of one Froude number do not carry into the next: the response grows with it.
    EXPECT_GT(totals[1], totals[0]);
    // Between the first two speeds the amplitude rises by 1.1 / 1.0 at 0 degrees and 1.6 / 1.5 at
    // 90. With slope 3 that is a factor of at most 1.331 on the damage from amplitude, whereas a
    // sum carried over would more than double the total.
    EXPECT_LT(totals[1], 2.0f * totals[0]);
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "Response variable HEAVE    is analysed")) << ::testing::PrintToString(told);
}

TEST_F(Fatigue, CreateChangeAndTheirMessages) {
    TwoDirections();
    ASSERT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}), 0);
    Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "Creating long term fatigue for variable HEAVE"));
    EXPECT_EQ(Entry("HEAVE", 90, 0.1f).status, 0);
    // CREATE naming an existing result is refused before any name is computed.
    Transfer("PITCH", {0.0f, 90.0f}, {0.0f}, Ramp(0.1f, 2.0f, 40), Unit);
    // PITCH is new and comes first, so it would have been stored if names were handled one at a
    // time. Its missing record shows that the whole list is checked beforehand.
    EXPECT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"PITCH", "HEAVE"}), 1);
    told = Told();
    EXPECT_TRUE(ToldAny(told, "Long term fatigue already exist for HEAVE"));
    EXPECT_TRUE(ToldAny(told, "It can be modified by use of the CHANGE command"));
    EXPECT_NE(Entry("PITCH", 0, 0).status, 0);
    // PITCH alone is accepted, so it was HEAVE that stopped the command above.
    EXPECT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"PITCH"}), 0);
    EXPECT_EQ(Entry("PITCH", 0, 0).status, 0);
    // CHANGE naming a missing result is refused and changes nothing.
    Direction(0, 1.0f, "SC1");
    // HEAVE exists and comes first, and just direction 0 is asked for. Had the change begun, the
    // record at 90 degrees would be gone, which the check after the messages rules out.
    EXPECT_EQ(Back("Cha+LTF+Acc", {0}, {"HEAVE", "ROLL"}), 1);
    told = Told();
    EXPECT_TRUE(ToldAny(told, "Long term fatigue does not exist for ROLL"));
    EXPECT_TRUE(ToldAny(told, "It can be created by use of the CREATE command"));
    EXPECT_EQ(Entry("HEAVE", 90, 0.1f).status, 0);
    // CHANGE deletes the old result first: with one direction the other is gone.
    EXPECT_EQ(Back("Cha+LTF+Acc", {0}, {"HEAVE"}), 0);
    EXPECT_EQ(Entry("HEAVE", 0, 0.1f).status, 0);
    EXPECT_NE(Entry("HEAVE", 90, 0.1f).status, 0);
    // HEAVE exists at this point, so CREATE would be refused in either case. The message is what
    // shows that the empty direction list was the reason.
    EXPECT_EQ(Back("Cre+LTF+Acc", {}, {"HEAVE"}), 1);
    EXPECT_TRUE(ToldAny(Told(), "No wave directions selected."));
}

// A refusal must come before the pair spectra are generated. The test needs a successful run
// first, so that HEAVE exists for the refused CREATE, and then removes the spectra so that new
// ones would be noticed.
TEST_F(Fatigue, ACommandThatRefusesEveryNameStoresNoSpectra) {
    TwoDirections();
    ASSERT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}), 0);
    ASSERT_TRUE(AnyGenerated());
    // The run's pair spectra taken away: a command that computes nothing must not bring them back.
    MakeCurrent(1);
    // The caller provides the room: 200 names of eight characters. The loop then deletes those
    // starting with L_, the prefix of generated spectra.
    std::vector<std::string> names(200, std::string(8, ' '));
    std::int32_t count = 0, st = 0;
    EFFLNA("FUN.NAM", " ", 200, count, names.data(), 0);
    for (std::int32_t i = 0; i < count; ++i)
        if (names[static_cast<std::size_t>(i)].rfind("L_", 0) == 0) RSDELF(names[static_cast<std::size_t>(i)], "WAV-SPC", st);
    MakeCurrent(2);
    ASSERT_FALSE(AnyGenerated());
    const struct {
        const char* action;
        const char* name;
        const char* told;
    } cases[] = {
        {"Cre+LTF+Acc", "HEAVE", "Long term fatigue already exist for HEAVE"},
        {"Cha+LTF+Acc", "ROLL", "Long term fatigue does not exist for ROLL"},
    };
    for (const auto& c : cases) {
        // Told hands over the messages so far and empties the list. Calling it here keeps one case
        // from passing on the message of the case before.
        Told();
        EXPECT_EQ(Back(c.action, {0, 90}, {c.name}), 1) << c.action;
        EXPECT_TRUE(ToldAny(Told(), c.told)) << c.action;
        EXPECT_FALSE(AnyGenerated()) << c.action;
    }
    // The stored result outlives its spectra and both refused commands.
    EXPECT_EQ(Entry("HEAVE", 90, 0.1f).status, 0);
}

TEST_F(Fatigue, RefusalsAndFailures) {
    TwoDirections();
    EXPECT_EQ(Back("Cre+LTF+Acc", {0, 90}, {}), 1);
    EXPECT_TRUE(ToldAny(Told(), "No response variable is selected."));
    // The environment's refusals speak of fatigue: a direction that has no record, one without
    // wave statistics, one whose statistics do not exist, a Nordenstrom model.
    Direction(30, 0.5f, "NONE");
    Direction(120, 0.5f, "NOSUCH");
    Statistics("NO1", "NORDENSTROM", {{1, 1, 1, "JS"}}, std::vector<float>(21, 1.0f));
    Direction(60, 0.5f, "NO1");
    // One direction per refusal. The loop also checks that no message mentions workability, since
    // the environment is shared with that analysis and its wording has to follow the calling
    // command.
    const struct {
        float direction;
        std::vector<std::string> told;
    } environment[] = {
        {150, {"No wave direction record for direction    150.00", "Cannot calculate long term fatigue"}},
        {30, {"Wave statistics have not been assigned to wave direction", "Cannot calculate long term fatigue"}},
        {120, {"Wave statistics with name NOSUCH   does not exist", "Cannot calculate long term fatigue"}},
        {60, {"model. It cannot be used in a long term fatigue analysis"}},
    };
    for (const auto& c : environment) {
        EXPECT_EQ(Back("Cre+LTF+Acc", {c.direction}, {"HEAVE"}), 1) << c.direction;
        const Lines told = Told();
        for (const std::string& t : c.told) EXPECT_TRUE(ToldAny(told, t)) << t << ::testing::PrintToString(told);
        EXPECT_FALSE(ToldAny(told, "workability")) << ::testing::PrintToString(told);
    }
    // No refusal so far may have left a result for HEAVE. This also matters further down, where an
    // existing one would make CREATE fail for a different reason.
    EXPECT_FALSE(EFEXIS("FAC.NAM", " ", "HEAVE"));
    // Drift forces.
    Transfer("DRIFT", {0.0f, 90.0f}, {0.0f}, Ramp(0.1f, 2.0f, 10), Unit, "DRIFT-FORCE");
    EXPECT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"DRIFT"}), 1);
    EXPECT_TRUE(ToldAny(Told(), "Cannot include drift forces in a fatigue analysis"));
    // An SN curve whose options give no kind is refused before anything is stored.
    SnCurve("SN2", "Horisontal tail", "Default tail", {3, 10, 0, 12, 5, 0, 0, 14, 0, 0});
    EXPECT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}, "SN2"), 1);
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "SN-curve SN2 has segment options that the fatigue damage cannot"));
    EXPECT_FALSE(EFEXIS("FAC.NAM", " ", "HEAVE"));
    // An unknown curve.
    EXPECT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}, "SN9"), 1);
    EXPECT_TRUE(ToldAny(Told(), "SN-curve named SN9 does not exist"));
    // A variable without a transfer function.
    EXPECT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"NOSUCH"}), 1);
}

TEST_F(Fatigue, AVariableWithoutATransferFunctionAtADirectionRefusesTheCommand) {
    // HEAVE has no transfer function at 45 degrees; PITCH has.
    Statistics("SC1", "SCATTER", {{1, 6, 0.5f, "JS"}, {2, 8, 0.5f, "JS"}});
    Direction(45, 1.0f, "SC1");
    Transfer("HEAVE", {0.0f, 90.0f}, {0.0f, 0.1f}, Ramp(0.1f, 2.0f, 40), Unit);
    Transfer("PITCH", {0.0f, 45.0f, 90.0f}, {0.0f, 0.1f}, Ramp(0.1f, 2.0f, 40), Unit);
    // Both settings of SPEED_REDUCT have to give the same refusal, although the run covers one
    // Froude number per sea state with it on and the whole list with it off.
    for (std::int32_t speed : {0, 1}) {
        std::int32_t st = 0;
        DAPUIA("SPEED_REDUCT", 1, &speed, 1, st);
        // PITCH after HEAVE is not computed either; with PITCH alone the command runs.
        Told();
        // PITCH could be computed at 45 degrees and is named first. Its absence afterwards shows
        // that a later variable's failure leaves nothing of an earlier one.
        EXPECT_EQ(Back("Cre+LTF+Acc", {45}, {"PITCH", "HEAVE"}), 1) << speed;
        const Lines told = Told();
        EXPECT_TRUE(ToldAny(told, "Cannot calculate long term fatigue")) << ::testing::PrintToString(told);
        EXPECT_TRUE(ToldAny(told, "Nothing is stored.")) << ::testing::PrintToString(told);
        EXPECT_FALSE(EFEXIS("FAC.NAM", " ", "HEAVE")) << speed;
        EXPECT_FALSE(EFEXIS("FAC.NAM", " ", "PITCH")) << speed;
        EXPECT_EQ(Back("Cre+LTF+Acc", {45}, {"PITCH"}), 0) << speed;
        EXPECT_EQ(Entry("PITCH", 45, 0).status, 0) << speed;
        // Without speed reduction there is a total for each of the two Froude numbers; with it
        // there is a single one.
        EXPECT_EQ(Totals("PITCH", st).size(), speed == 0 ? 2U : 1U);
        // A direction without a speed-reduction curve keeps its speed, with one warning a command.
        std::size_t warned = 0;
        // The messages were last taken after the refused command, so this counts those of the
        // successful PITCH run alone.
        for (const std::string& l : Told()) warned += l.find("NO SPEED REDUCTION CURVE FOR DIRECTION 45.0") != std::string::npos;
        EXPECT_EQ(warned, speed == 0 ? 0U : 1U);
        // The result has to go before the next pass, where CREATE would otherwise refuse PITCH
        // because it exists.
        RSDELF("PITCH", "FAT-CALC", st);
    }
}

// With the limit raised to 100 the response periods fall below it. The cells are still stored,
// with zero damage, and the command succeeds with a zero total for each Froude number.
TEST_F(Fatigue, PeriodsBelowTheToleranceGiveNoDamage) {
    TwoDirections();
    DACHRC("TOLERANCE TZ", 100.0f);
    ASSERT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}), 0);
    std::int32_t st = -9;
    EXPECT_EQ(Totals("HEAVE", st), (std::vector<float>{0.0f, 0.0f}));
    const FadEntry e = Entry("HEAVE", 0, 0);
    ASSERT_EQ(e.count, 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(e.pdm[c], 0.0f);
}

// The single result is stored under Froude number 0, so a lookup at 0.1 finds nothing even though
// the transfer function has that speed.
TEST_F(Fatigue, SpeedReductionGivesOneTotal) {
    TwoDirections();
    std::int32_t on = 1, st = 0;
    DAPUIA("SPEED_REDUCT", 1, &on, 1, st);
    ASSERT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}), 0);
    const std::vector<float> totals = Totals("HEAVE", st);
    ASSERT_EQ(totals.size(), 1U);
    EXPECT_GT(totals[0], 0.0f);
    EXPECT_EQ(Entry("HEAVE", 0, 0).status, 0);
    EXPECT_NE(Entry("HEAVE", 0, 0.1f).status, 0);
}

TEST_F(Fatigue, CellsWithTheirOwnSpectraAreNotScaledByTheirHs) {
    // A cell's own JONSWAP spectrum (Hs 2, period 7) and a Torsethaugen scatter's cell spectra.
    Flat("OWN", 0.3f, 1.5f, 50, 0.5f, "WAV-SPC-JONSWAP", 7.0f);
    // The cell itself gives height 0 and period 0. The 2 and 7 expected below must therefore come
    // from the spectrum.
    Statistics("WC", "WAVSPEC-CELL", {{0, 0, 1.0f, "OWN"}});
    TorsethaugenShape("TS");
    Statistics("ST", "SCATTER", {{4, 9, 1.0f, "TS"}});
    Direction(0, 0.5f, "WC");
    Direction(90, 0.5f, "ST");
    Transfer("HEAVE", kTfDirs, {0.0f}, Ramp(0.1f, 2.0f, 40), Unit);
    ASSERT_EQ(Back("Cre+LTF+Acc", {0, 90}, {"HEAVE"}), 0);
    float tz = 0, sig = 0;
    Sea("HEAVE", 0, 0, "OWN", tz, sig);
    const FadEntry own = Entry("HEAVE", 0, 0);
    ASSERT_EQ(own.count, 1);
    EXPECT_EQ(own.hs[0], 2.0f);
    EXPECT_EQ(own.tz[0], 7.0f);
    // The spectrum already holds its wave height, so the expected damage uses a factor of 1.
    // Scaling by Hs 2 as well would make the damage 2^3 = 8 times too large at slope 3; for the
    // Torsethaugen cell with Hs 4 it would be 64 times.
    EXPECT_FLOAT_EQ(own.pdm[0], CellDamage(sig, tz, 1.0f, 1.0f));
    Sea("HEAVE", 90, 0, "L_2_1", tz, sig);
    const FadEntry ts = Entry("HEAVE", 90, 0);
    ASSERT_EQ(ts.count, 1);
    EXPECT_EQ(ts.tz[0], 9.0f);   // parameter 5 of a Torsethaugen spectrum
    EXPECT_FLOAT_EQ(ts.pdm[0], CellDamage(sig, tz, 1.0f, 1.0f));
}

// ---------------------------------------------------------------- workability

class Workability : public LongTermTest {
protected:
    // Fills in the inputs and runs CREWOR. PCDIRS gets a status of its own, so the value returned
    // is that of the command.
    static std::int32_t Back(const char* name, const std::vector<std::string>& resp, const std::vector<float>& allow,
                             const std::vector<float>& dirs) {
        Text("Name", name);
        Text("Descr", "Crane lift");
        Names("Resp", resp, 72);
        Reals("Allow", allow);
        Reals("WavDir", dirs);
        std::int32_t st = -9;
        CREWOR("Cre+Wor+Acc", st);
        std::int32_t back = 0;
        PCDIRS(2, back);
        return st;
    }
    // Reads the workability of one variable, with one value per direction, and its allowable
    // level. The name WAA_COMB reads the combination of the variables instead.
    static std::vector<float> Stored(const char* name, const char* variable, float& allowable, std::int32_t& status) {
        std::vector<float> v(10, -1.0f);
        std::int32_t n = 10;
        RSWADG(name, variable, allowable, n, v.data(), status);
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
    // The response to compare with an allowable level, at Froude number 0. The pair spectrum
    // stands for unit wave height, hence the factor hs. The spectrum must exist when this is
    // called.
    static float Response(const char* name, float dir, const char* pair, float hs) {
        float weights[7] = {}, par3 = 0, tz = 0, sig = 0;
        std::int32_t rank[14] = {}, mirror[7] = {}, st = -9;
        SEARSP(Pad(name, 8), dir, 0.0f, 7, kTfDirs.data(), Pad(pair, 8), Pad("NONE", 8), Pad("", 16), weights, rank,
               mirror, 0, par3, tz, sig, st);
        EXPECT_EQ(st, 0);
        return hs * sig;
    }
    // ROLL has amplitude sin(d) + 0.1, which is 0.1 at 0 degrees and 1.1 at 90, while HEAVE is the
    // same in both directions. The two variables are thus limited by different directions.
    void SetUpSea() {
        Statistics("SC1", "SCATTER", {{1, 6, 0.3f, "JS"}, {2, 8, 0.4f, "JS"}, {3, 6, 0.3f, "JS"}});
        Direction(0, 0.6f, "SC1");
        Direction(90, 0.4f, "SC1");
        Transfer("HEAVE", kTfDirs, {0.0f, 0.1f}, Ramp(0.1f, 2.0f, 40), Unit);
        Transfer("ROLL", kTfDirs, {0.0f}, Ramp(0.1f, 2.0f, 40),
                 [](float d, float, float) { return std::pair<float, float>{std::sin(d * 0.017453292f) + 0.1f, 0.0f}; });
    }
};

TEST_F(Workability, ALevelEqualToTheResponseIsWorkable) {
    SetUpSea();
    // The first two cells of direction 0 share a pair with the third: levels at the second cell.
    // Generate the pair spectra once to learn the responses (the run deletes its own).
    ASSERT_EQ(Env({0, 90}, 0.5f, 2), 0);
    // Cells 1 and 3 use the same spectrum, so r3 is three times r1. Cell 2 has a spectrum of its
    // own, so its place relative to them is left to the comparisons further down.
    const float r2 = Response("HEAVE", 0, "L_1_2", 2.0f), r1 = Response("HEAVE", 0, "L_1_1", 1.0f),
                r3 = Response("HEAVE", 0, "L_1_1", 3.0f);
    ASSERT_LT(r1, r3);
    // The name is given in lower case and read back as HEAVE, so the command also has to find
    // variables whatever their case.
    ASSERT_EQ(Back("W1", {"heave"}, {r2}, {0}), 0);
    float allowable = 0;
    std::int32_t st = -9;
    const std::vector<float> w = Stored("W1", "HEAVE", allowable, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(allowable, r2);
    ASSERT_EQ(w.size(), 1U);
    // The level equals the response of cell 2, so its 0.4 counts only if the comparison includes
    // equality. The others add 0.3 each when their response is within the level.
    float expected = 0.4f;
    if (r1 <= r2) expected += 0.3f;
    if (r3 <= r2) expected += 0.3f;
    EXPECT_FLOAT_EQ(w[0], expected);
    EXPECT_NE(Stored("W1", "WAA_COMB", allowable, st).size(), 1U);   // one variable: no combination
    EXPECT_TRUE(ToldAny(Told(), "Response variable HEAVE    is analysed"));
}

// The back end refuses a name in use before anything is read, so a run that fails cannot take the
// analysis of that name with it.
TEST_F(Workability, ANameInUseIsRefusedAndTheAnalysisKept) {
    SetUpSea();
    ASSERT_EQ(Back("W1", {"HEAVE"}, {1.0f}, {0, 90}), 0);
    float allowable = 0;
    std::int32_t st = -9;
    const std::vector<float> before = Stored("W1", "HEAVE", allowable, st);
    ASSERT_EQ(st, 0);
    Told();
    // ROLL with this level and direction would be a valid request under a new name, so the refusal
    // is due to W1 alone.
    EXPECT_EQ(Back("W1", {"ROLL"}, {0.5f}, {0}), 1);
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "Workability analysis named W1       already exists")) << ::testing::PrintToString(told);
    // The missing message shows that the command stopped before it read the environment.
    EXPECT_FALSE(ToldAny(told, "Establishing environmental data"));
    EXPECT_EQ(Stored("W1", "HEAVE", allowable, st), before);
    EXPECT_EQ(allowable, 1.0f);
    Stored("W1", "ROLL", allowable, st);
    EXPECT_NE(st, 0);
}

TEST_F(Workability, TheCombinationNeverExceedsTheSmallestSingleWorkability) {
    SetUpSea();
    ASSERT_EQ(Back("W2", {"HEAVE", "ROLL"}, {1.0f, 0.9f}, {0, 90}), 0);
    float a = 0, b = 0, c = 0;
    std::int32_t s1 = -9, s2 = -9, s3 = -9;
    const std::vector<float> heave = Stored("W2", "HEAVE", a, s1), roll = Stored("W2", "ROLL", b, s2),
                             comb = Stored("W2", "WAA_COMB", c, s3);
    ASSERT_EQ(s1 + s2 + s3, 0);
    EXPECT_EQ(c, 0.9f);   // the last allowable level
    ASSERT_EQ(comb.size(), 2U);
    for (int d = 0; d < 2; ++d) {
        // A sea state counts in the combination when every variable is within its level, so the
        // result cannot exceed the smaller single value. It can be lower: with 0.6 and 0.7 from
        // different sea states it could fall to 0.3.
        EXPECT_LE(comb[d], std::min(heave[d], roll[d]));
        EXPECT_GE(comb[d], 0.0f);
    }
    // Roll is small in head seas and large in beam seas: the combination differs from both.
    EXPECT_LT(roll[1], roll[0]);
    EXPECT_LT(comb[1], heave[1] + 1e-6f);
    // The control record: directions, statistics names and their third parameter.
    std::string text(72, ' ');
    // count goes in as the room for five directions and comes back as the number stored.
    std::int32_t count = 5, st = -9;
    float dirs[5] = {}, occ[5] = {};
    std::string sc[5] = {std::string(8, ' '), std::string(8, ' '), std::string(8, ' '), std::string(8, ' '),
                         std::string(8, ' ')};
    RSWACC("GET", "W2", text, count, dirs, sc, occ, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(Trimmed(text), "Crane lift");
    ASSERT_EQ(count, 2);
    EXPECT_FLOAT_EQ(dirs[1], 90.0f);
    EXPECT_EQ(Trimmed(sc[0]), "SC1");
    // This is the value kept with the statistics, not the direction's probability, which is 0.6.
    EXPECT_EQ(occ[0], 1.0f);
    // The pair spectra of the run are gone, and the command ends in "Common Data".
    EXPECT_FALSE(AnyGenerated());
}

TEST_F(Workability, RefusalsAndTheirMessages) {
    SetUpSea();
    Transfer("DRIFT", kTfDirs, {0.0f}, Ramp(0.1f, 2.0f, 10), Unit, "DRIFT-FORCE");
    // The second case also has no directions, yet the unknown variable is what gets reported:
    // variables are checked before directions.
    const struct {
        std::vector<std::string> resp;
        std::vector<float> allow, dirs;
        std::vector<std::string> told;
    } cases[] = {
        {{}, {}, {0}, {"No response variables specified"}},
        {{"HEAVE", "HEAVX"}, {1, 1}, {}, {"Response variable HEAVX    does not exist", "Combination terminated"}},
        {{"HEAVE", "ROLL"}, {1}, {0}, {"allowable levels given for", "Each response variable needs its allowable level"}},
        {{"HEAVE"}, {1}, {}, {"No wave directions selected."}},
        {{"HEAVE"}, {1}, {45}, {"Cannot perform workability analysis"}},
        {{"DRIFT"}, {1}, {0}, {"Cannot included drift forces in a workability analysis"}},
    };
    for (const auto& c : cases) {
        Told();
        EXPECT_EQ(Back("W3", c.resp, c.allow, c.dirs), 1) << c.told[0];
        const Lines told = Told();
        for (const std::string& t : c.told) EXPECT_TRUE(ToldAny(told, t)) << t << ::testing::PrintToString(told);
    }
    // The misspelt name stops the command before the directions are read.
    Back("W3", {"HEAVX"}, {1}, {});
    EXPECT_FALSE(ToldAny(Told(), "No wave directions selected."));
    // A drift force in second place: the refused command keeps no workability of the first.
    EXPECT_EQ(Back("W4", {"HEAVE", "DRIFT"}, {1, 1}, {0}), 1);
    EXPECT_FALSE(EFEXIS("WAC.NAM", " ", "W4"));
    std::int32_t st = 0;
    // A Nordenstrom model cannot be used.
    std::vector<float> par(21, 1.0f);
    Statistics("NO1", "NORDENSTROM", {{1, 1, 1, "JS"}}, par);
    Direction(60, 1.0f, "NO1");
    EXPECT_EQ(Back("W5", {"HEAVE"}, {1}, {60}), 1);
    EXPECT_TRUE(ToldAny(Told(), "model. It cannot be used in a workability analysis"));
    // WORKAB itself reports a variable without a transfer function as a failure.
    const std::string names[1] = {Pad("NOSUCH", 72)};
    const float allow[1] = {1}, dirs[1] = {0}, occ[1] = {1};
    const std::string stats[1] = {Pad("SC1", 8)};
    st = 0;
    // This goes past the back end, so the names are padded here. A failure inside the analysis is
    // -1, unlike the 1 of a refused command.
    WORKAB("W6", "", 1, names, allow, 1, dirs, stats, occ, st);
    EXPECT_EQ(st, -1);
}

TEST_F(Workability, TorsethaugenCellSpectraStayAfterTheRun) {
    TorsethaugenShape("TS");
    // Both cells have period 8 and the same shape, but each gets a spectrum of its own, L_1_1 and
    // L_1_2. Ordinary cells would share a pair spectrum here.
    Statistics("ST", "SCATTER", {{2, 8, 0.5f, "TS"}, {4, 8, 0.5f, "TS"}});
    Statistics("SC1", "SCATTER", {{2, 6, 1.0f, "JS"}});
    Direction(0, 0.5f, "ST");
    Direction(90, 0.5f, "SC1");
    Transfer("HEAVE", kTfDirs, {0.0f}, Ramp(0.1f, 2.0f, 40), Unit);
    // The level of 100 is far above the responses, so both directions come out at exactly 1. The
    // test is about which spectra remain: the cell spectra of direction 1 stay and the pair
    // spectrum of direction 2 is deleted.
    ASSERT_EQ(Back("W7", {"HEAVE"}, {100.0f}, {0, 90}), 0);
    float a = 0;
    std::int32_t st = -9;
    EXPECT_EQ(Stored("W7", "HEAVE", a, st), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(Common("L_1_1").type, "WAV-SPC-TH");
    EXPECT_EQ(Common("L_1_2").type, "WAV-SPC-TH");
    EXPECT_TRUE(Common("L_2_1").type.empty());
}

// ---------------------------------------------------------------- speed-reduction curves

class SpeedCurve : public LongTermTest {
protected:
    // Writes the two columns and runs the command, which returns 0 when the curve is stored and 1
    // when it is refused.
    static std::int32_t Create(const char* name, const std::vector<float>& hs, const std::vector<float>& fro) {
        Reals("UHs", hs);
        Reals("UFro", fro);
        std::int32_t st = -9;
        CRESPR(Pad(name, 8), Pad("Head seas", 72), st);
        return st;
    }
    // text must point at three strings of 72 characters: the curve's description and the two
    // column headings. Both columns are cut to the number of points read.
    static std::vector<float> Read(const char* name, std::string* text, std::vector<float>& fro, std::int32_t& st) {
        std::vector<float> hs(10, 0.0f);
        fro.assign(10, 0.0f);
        std::int32_t n = 10;
        RSSPDG("GET", Pad(name, 8), text, n, hs, fro, st);
        hs.resize(static_cast<std::size_t>(std::max(n, 0)));
        fro.resize(static_cast<std::size_t>(std::max(n, 0)));
        return hs;
    }
};

TEST_F(SpeedCurve, StoredInTheOrderGivenAndReplacedSilently) {
    ASSERT_EQ(Create("SP1", {6, 2, 4}, {0.1f, 0.3f, 0.2f}), 0);
    std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
    std::vector<float> fro;
    std::int32_t st = -9;
    EXPECT_EQ(Read("SP1", text, fro, st), (std::vector<float>{6, 2, 4}));
    EXPECT_EQ(fro, (std::vector<float>{0.1f, 0.3f, 0.2f}));
    EXPECT_EQ(Trimmed(text[0]), "Head seas");
    EXPECT_EQ(Trimmed(text[1]), "Significant wave height");
    EXPECT_EQ(Trimmed(text[2]), "Froude number");
    Told();
    // One point, under the same name: replaced without a message; a longer Hs column is cut.
    ASSERT_EQ(Create("SP1", {3, 5}, {0.25f}), 0);
    EXPECT_TRUE(Told().empty());
    // The number of points follows the Froude column: heights 3 and 5 with the single Froude
    // number 0.25 are stored as one point, and nothing remains of the three points before.
    EXPECT_EQ(Read("SP1", text, fro, st), (std::vector<float>{3}));
    EXPECT_EQ(fro, (std::vector<float>{0.25f}));
    // Ten points is the most.
    ASSERT_EQ(Create("SP2", Ramp(1, 10, 10), Ramp(0.3f, 0.1f, 10)), 0);
    EXPECT_EQ(Read("SP2", text, fro, st).size(), 10U);
    // Eleven points are refused as a whole and not cut to ten.
    EXPECT_EQ(Create("SP3", Ramp(1, 11, 11), Ramp(0.3f, 0.1f, 11)), 1);
}

TEST_F(SpeedCurve, EmptyOrShortColumnsAreRefused) {
    EXPECT_EQ(Create("SP4", {}, {}), 1);
    EXPECT_EQ(Told(), (Lines{"No values for a user specifed Speed-reduction", "curve given. The curve is not stored"}));
    // The opposite mismatch to the one that is cut: a Froude number without a wave height makes no
    // point, so the command refuses the curve.
    EXPECT_EQ(Create("SP4", {2}, {0.2f, 0.1f}), 1);
    EXPECT_TRUE(ToldAny(Told(), "significant wave heights given for"));
    MakeCurrent(1);
    // The lookup runs with 1 current, and 2 is restored afterwards as the other helpers expect.
    EXPECT_FALSE(EFEXIS("SPD.NAM", " ", "SP4"));
    MakeCurrent(2);
}

}  // namespace
}  // namespace quillane::rsptest
