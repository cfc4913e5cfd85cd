// Response spectra and co-spectra, several wave systems, the frequency of encounter and the
// shared transfer quantity: stored records, numbering, weights and the refusals.
#include "statistics/response/tests/response_fixture.h"

namespace quillane::rsptest {
namespace {

using Spectra = std::vector<std::string>;

// ---------------------------------------------------------------- encounter and wave number

TEST_F(ResponseTest, WaveNumberAndEncounterFrequencies) {
    // The number k solves k * tanh(k * depth) = w * w / g: 0.121582 * tanh(1.21582) is 0.10194,
    // which is 1 / 9.81.
    EXPECT_NEAR(WAVKFD(1.0f, 10.0f, 9.81f), 0.121582f, 2e-6f);
    EXPECT_EQ(WAVKFD(0.0f, 10.0f, 9.81f), 0.0f);
    // Above x = 4.8 the start value stands: deep-water number times y/x, y = x for large x.
    EXPECT_NEAR(WAVKFD(3.0f, 100.0f, 9.81f), 9.0f / 9.81f, 1e-5f);
    // The speed follows from the Froude number and this length: 0.2 * sqrt(9.81 * 100) = 6.264
    // m/s, used by all cases below.
    SetReal("CHAR LENGTH", 100.0f);
    // Headings are in radians and heading 0 raises the frequency. In deep water k = 0.25 / 9.81 =
    // 0.025484, and k times 6.264 is 0.159638, so 0.5 becomes 0.659638 at heading 0 and 0.340362
    // at pi.
    const struct {
        float froude, heading, depth, w, expected;
    } cases[] = {
        {0.2f, 0.0f, 0.0f, 0.5f, 0.659638f},
        {0.2f, 3.1415927f, 0.0f, 0.5f, 0.340362f},
        {0.0f, 0.0f, 0.0f, 0.7f, 0.7f},                  // no speed
        {0.2f, 1.5707964f, 0.0f, 0.5f, 0.5f},            // beam waves
        {0.2f, 0.0f, 20.0f, 0.0f, 0.0f},                 // zero frequency, finite depth
        {0.2f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // The depth is no argument of ENCFRQ, so it is stored before each call; the cases with
        // depth 0 expect the deep-water number.
        DACHRC("WATER DEPTH", c.depth);
        // ENCFRQ overwrites the frequency in place, so it works on a copy of the constant case.
        float w = c.w;
        ENCFRQ(1, c.froude, c.heading, &w);
        EXPECT_NEAR(w, c.expected, 2e-6f) << c.froude << " " << c.heading << " " << c.depth;
        EXPECT_FALSE(std::isnan(w));
    }
    // Finite depth: k U cos(heading) with the finite-depth number.
    DACHRC("WATER DEPTH", 10.0f);
    float w = 1.0f;
    ENCFRQ(1, 0.2f, 0.0f, &w);
    // 1 + 0.121582 * 6.264 is about 1.7616, against 1.6386 with the deep-water number, so the
    // check tells the two apart.
    EXPECT_NEAR(w, 1.0f + 0.121582f * 0.2f * std::sqrt(981.0f), 1e-5f);
}

// Checks the quantity taken from a complex transfer function for each switch, then the components
// handed on for a co-spectrum.
TEST_F(ResponseTest, TransferQuantity) {
    // Chosen for whole moduli: 3 + 4i gives 5, -1 gives 1 and 2i gives 2. Kind 4 expects their
    // squares, drift the real parts with their sign, and reverse the moduli in the opposite order.
    const float tw[3] = {0.5f, 1.0f, 1.5f}, re[3] = {3, -1, 0}, im[3] = {4, 0, 2};
    const struct {
        std::int32_t reverse, drift, kind;
        std::vector<float> q;
    } cases[] = {
        {0, 0, 1, {5, 1, 2}}, {0, 0, 4, {25, 1, 4}}, {0, 1, 1, {3, -1, 0}}, {1, 0, 1, {2, 1, 5}},
    };
    for (const auto& c : cases) {
        std::vector<float> q(3);
        TFAMPL(3, 0, c.reverse, c.drift, c.kind, true, tw, nullptr, re, im, nullptr, nullptr, 0, q.data(), nullptr);
        EXPECT_EQ(q, c.q) << c.reverse << c.drift << c.kind;
    }
    // Co-spectrum components: copied for General Gamma, interpolated onto the grid otherwise.
    const float re2[3] = {1, 1, 1}, im2[3] = {0, 0, 0}, grid[3] = {0.75f, 1.0f, 1.25f};
    // Four rows of three values; the first row holds re and the second im, as the next check
    // shows.
    std::vector<float> q(3), comp(4 * 3);
    TFAMPL(3, 3, 0, 0, 4, false, tw, grid, re, im, re2, im2, 3, q.data(), comp.data());
    EXPECT_EQ(std::vector<float>(comp.begin(), comp.begin() + 6), (std::vector<float>{3, -1, 0, 4, 0, 2}));
    TFAMPL(3, 3, 0, 0, 1, false, tw, grid, re, im, re2, im2, 3, q.data(), comp.data());
    // Halfway between 3 and -1 lies 1, the grid point 1.0 hits -1 itself, and halfway between -1
    // and 0 lies -0.5.
    EXPECT_EQ(std::vector<float>(comp.begin(), comp.begin() + 3), (std::vector<float>{1, -1, -0.5f}));
}

// ---------------------------------------------------------------- response spectra

TEST_F(ResponseTest, UnitTransferUnderFlatSpectrum) {
    // The depth of 50 has no part in the moments here; it is given to see it come back as
    // parameter 9.
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit, "BODY-MOTION", 50.0f);
    Flat("JS1", 0.5f, 1.5f, 11);
    const Spectra spectra = {Pad("JS1", 72)};
    const float dir = 0.0f;
    // A value the routine does not return, so that a status of 0 proves it was set.
    std::int32_t status = -9;
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, spectra.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    const Result r = Stored("IRS    1");
    EXPECT_EQ(r.type, "RES-SPC-AUTO");
    ASSERT_EQ(r.par.size(), 10U);
    // Number of points, moments 0, 1, 2 and 4, significant value, zero-crossing period, bandwidth,
    // depth and Froude number. The exact second moment is 1.0833; the trapezoid rule with step 0.1
    // gives 1.085. The rest follow: 4 * sqrt(1) = 4, 2 pi * sqrt(1 / 1.085) = 6.0321, and sqrt(1 -
    // 1.085 * 1.085 / 1.5233) = 0.47666.
    const float expected[10] = {11, 1.0f, 1.0f, 1.085f, 1.5233f, 4.0f, 6.0321f, 0.47666f, 50.0f, 0.0f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(r.par[i], expected[i], 1e-4f) << "parameter " << i + 1;
    EXPECT_EQ(r.line2, "Angular Frequency (rad/s)");
    EXPECT_EQ(r.line3, "Energy density ((l**2)*s)");
    EXPECT_EQ(Trimmed(r.line1), "HEAVE  Dir=0.0  JS1");
    EXPECT_EQ(r.w.size(), 11U);
    // A unit transfer function must hand the wave spectrum through unchanged, point by point.
    EXPECT_EQ(r.s, std::vector<float>(11, 1.0f));
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 1);
    EXPECT_EQ(Told(), (Lines{"Created response spectrum", "Number:     1  using: HEAVE  Dir=0.0  JS1"}));
    // A user spectrum is resampled to 1001 points.
    Flat("US1", 0.5f, 1.5f, 11, 1.0f, "WAV-SPC-USER");
    const Spectra user = {Pad("US1", 72)};
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, user.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    const Result u = Stored("IRS    2");
    EXPECT_EQ(u.par.at(0), 1001.0f);
    EXPECT_NEAR(u.par.at(1), 1.0f, 1e-4f);
    // Interpolating between equal ordinates gives the same ordinate, so every one of the new
    // points must be exactly 1.
    EXPECT_EQ(u.s, std::vector<float>(1001, 1.0f));
}

// A data set that fills up: the results before stay, numbered without a gap, the one that did
// not fit leaves nothing behind, and one message says in words how many of those requested were
// created and what gives more room.
TEST_F(ResponseTest, ADataSetThatFillsUpSaysHowManyWereCreated) {
    std::string name = Pad("Small", 80);
    // 4 * 32768 = 131072 words, the size the message below has to quote.
    std::int32_t mxtab = 96, mxfld = 288, msdir = 4 * 32768, st = -99;
    DSDIRO(shelltest::kUnit, 3, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, st);
    ASSERT_EQ(st, 0);
    DEDIDT(st);
    DEDYDF(st);
    RSTDEF(st);
    EFDFUN(st);
    DSDIRU(shelltest::kUnit, 3, 0, " ", st);
    DEDCID(st);
    ASSERT_EQ(st, 0);
    Flat("US1", 0.5f, 1.5f, 11, 1.0f, "WAV-SPC-USER");
    // Must come after Flat, which leaves directory 2 current; Transfer and RSCRSP then work in the
    // small directory 3.
    MakeCurrent(3);
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    // A hundred curves of 1001 points, with a frequency and an ordinate each, make 200200 values,
    // more than the directory has words, so the run must stop on the way.
    const Spectra spectra(100, Pad("US1", 72));
    const float dir = 0.0f;
    shelltest::Messages().clear();
    RSCRSP(1, "HEAVE", " ", 1, 100, &dir, spectra.data(), "NONE", st);
    EXPECT_EQ(st, -1);
    std::string told;
    for (const std::string& line : Told()) told += line + "\n";
    const std::int32_t made = Counter3("MAX_RE_SPEC");
    // Both bounds matter: with 0 or 100 created the test would not show a run that stops in
    // between.
    ASSERT_GT(made, 0) << told;
    ASSERT_LT(made, 100) << told;
    EXPECT_NE(told.find("The data set is full: its storage of     131072 words is used up."), std::string::npos) << told;
    EXPECT_NE(told.find(std::to_string(made) + " of the   100 response spectra requested were created and are kept;"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("READ-OPTIONS, up to 16 units of 16777216 words) has more room."), std::string::npos) << told;
    // The first and the last place found are the same only if the text occurs at most once.
    EXPECT_EQ(told.find("Failed to ALLOCATE"), told.rfind("Failed to ALLOCATE")) << "said more than once:\n" << told;
    // Eight characters and the closing zero. The number is right-aligned in five places, so 42
    // gives IRS, three blanks and 42.
    char last[9], next[9];
    std::snprintf(last, sizeof last, "IRS%5d", made);
    std::snprintf(next, sizeof next, "IRS%5d", made + 1);
    // The last one counted has to be complete with all its points, not cut off where the room
    // ended.
    EXPECT_EQ(Stored(last).s, std::vector<float>(1001, 1.0f));
    EXPECT_EQ(Stored(next).type, "");
    EXPECT_FALSE(EFEXIS("FUN.NAM", " ", next));
}

// A table with a repeated frequency (stored before such tables were refused) gives moments that
// are not numbers: nothing is stored or numbered, for response spectra and short-term curves.
TEST_F(ResponseTest, StatisticsThatAreNotNumbersAreNotStored) {
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    // The frequency 1.0 stands twice, which leaves an interval of zero width in the table.
    Function("UD", "WAV-SPC-USER", {3.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.2f}, {2.0f, 3.0f, 2.0f});
    Flat("JS1", 0.5f, 1.5f, 11);
    // The bad spectrum comes first, so the good one behind it shows that the loop goes on and that
    // no number was used up.
    const Spectra spectra = {Pad("UD", 72), Pad("JS1", 72)};
    const float dir = 0.0f;
    std::int32_t status = 0;
    RSCRSP(1, "HEAVE", " ", 1, 2, &dir, spectra.data(), "NONE", status);
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "Response spectrum using: HEAVE  Dir=0.0  UD is not stored:")) << told.size();
    EXPECT_TRUE(ToldAny(told, "is not a finite number"));
    // The next spectrum takes the first number.
    EXPECT_EQ(Trimmed(Stored("IRS    1").line1), "HEAVE  Dir=0.0  JS1");
    EXPECT_TRUE(Stored("IRS    2").type.empty());
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 1);
    for (float v : Stored("IRS    1").par) EXPECT_TRUE(std::isfinite(v));

    const Spectra sea = {Pad("UD", 72)};
    // The same sea state through the short-term route, which has its own counter and its own
    // record names.
    STRESP("HEAVE", 1, 1, &dir, sea.data(), "NONE", status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(ToldAny(Told(), "Short term response of HEAVE in sea state UD is not stored:"));
    EXPECT_TRUE(Stored("ISR    1").type.empty());
    // The counter must still be 0: a number is taken only for a curve that is stored.
    EXPECT_EQ(Counter("MAX_ST_RESP"), 0);
}

TEST_F(ResponseTest, LoopOrderNumberingAndDescriptions) {
    Set("FORWARD SPEED", 1);
    Transfer("ROLL", {0.0f, 90.0f}, {0.1f, 0.2f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("A", 0.5f, 1.5f, 11);
    Flat("B", 0.5f, 1.5f, 11, 2.0f);
    const Spectra spectra = {Pad("A", 72), Pad("B", 72)};
    // Deliberately not in the order of the transfer function, as the results have to follow the
    // order of the request. The direction that ROLL lacks is passed over without a failing status.
    const float dirs[3] = {90.0f, 45.0f, 0.0f};   // 45 is not a direction of ROLL
    std::int32_t status = -9;
    RSCRSP(1, "ROLL", " ", 3, 2, dirs, spectra.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    // Froude number changes slowest, then the spectrum, then the direction: 2 * 2 * 2 = 8 results.
    // The sixth, for example, is the second direction of the first spectrum at Froude number 0.20.
    const char* expected[] = {"ROLL  Dir=90.0  Fro=0.10  A", "ROLL  Dir=0.0  Fro=0.10  A",
                              "ROLL  Dir=90.0  Fro=0.10  B", "ROLL  Dir=0.0  Fro=0.10  B",
                              "ROLL  Dir=90.0  Fro=0.20  A", "ROLL  Dir=0.0  Fro=0.20  A",
                              "ROLL  Dir=90.0  Fro=0.20  B", "ROLL  Dir=0.0  Fro=0.20  B"};
    for (int k = 0; k < 8; ++k) {
        const Result r = Stored("IRS    " + std::to_string(k + 1));
        EXPECT_EQ(Trimmed(r.line1), expected[k]) << k;
        // The tenth parameter holds the Froude number, which changes after the first four records.
        EXPECT_NEAR(r.par.at(9), k < 4 ? 0.1f : 0.2f, 1e-6f) << k;
    }
    EXPECT_TRUE(Stored("IRS    9").type.empty());
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 8);
    const Lines told = Told();
    // One heading for the whole run and one line for each of the eight results.
    ASSERT_EQ(told.size(), 9U);
    EXPECT_EQ(told[0], "Created response spectrum");
    EXPECT_EQ(told[8], std::string("Number:     8  using: ") + expected[7]);
}

// A spectrum whose range differs from the transfer function's is named once, not once for
// every direction it is combined with; a spectrum that fits is not named.
TEST_F(ResponseTest, ARangeMismatchIsNamedOncePerSpectrum) {
    Transfer("HEAVE", {0.0f, 90.0f, 180.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Flat("FITS", 0.5f, 1.5f, 11);
    // Reaches beyond the transfer function at both ends, 0.3 against 0.5 and 2.0 against 1.5.
    Flat("WIDE", 0.3f, 2.0f, 11);
    const Spectra spectra = {Pad("FITS", 72), Pad("WIDE", 72)};
    const float dirs[3] = {0.0f, 90.0f, 180.0f};
    std::int32_t status = -9;
    RSCRSP(1, "HEAVE", " ", 3, 2, dirs, spectra.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    // Three directions times two spectra: the mismatch warns but does not keep a result from being
    // stored.
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 6);
    std::vector<std::string> warnings;
    // Only lines that begin with this text count as warnings; the lines about created spectra name
    // WIDE as well.
    for (const std::string& line : Told())
        if (line.rfind("Frequency range of wavespectrum:", 0) == 0) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 1U) << ::testing::PrintToString(Told());
    EXPECT_NE(warnings[0].find("WIDE"), std::string::npos) << warnings[0];
}

TEST_F(ResponseTest, CoSpectrumOfAVariableWithItself) {
    // The modulus of 0.6 + 0.8i is 1, so the product of A with its own conjugate is real and equal
    // to 1.
    Transfer("A", {0.0f, 30.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), [](float, float, float) { return std::pair{0.6f, 0.8f}; });
    // Has the same two directions as A, stored in the opposite order, for the refusal further
    // down.
    Transfer("B", {30.0f, 0.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    const Spectra spectra = {Pad("JS1", 72)};
    const float dir = 30.0f;
    std::int32_t status = -9;
    RSCRSP(2, "A", "A", 1, 1, &dir, spectra.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    // Co-spectra have their own prefix and counter, so the numbering starts at 1 whatever response
    // spectra exist.
    const Result r = Stored("IRC    1");
    EXPECT_EQ(r.type, "RES-SPC-CROSS");
    EXPECT_EQ(Trimmed(r.line1), "A-A  Dir=30.0  JS1");
    ASSERT_EQ(r.par.size(), 10U);
    EXPECT_NEAR(r.par[2], 1.0f, 1e-5f);              // correlation
    EXPECT_NEAR(r.par[1], r.par[3], 1e-5f);          // covariance = variance
    // These three places hold the statistics of a single response in an ordinary record; a
    // co-spectrum leaves them at zero.
    EXPECT_EQ(r.par[5] + r.par[6] + r.par[7], 0.0f);
    EXPECT_EQ(Counter("MAX_CO_SPEC"), 1);
    EXPECT_EQ(Told().at(0), "Created response co spectrum");
    // The same directions in another order are refused.
    RSCRSP(2, "A", "B", 1, 1, &dir, spectra.data(), "NONE", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Told(), (Lines{"Directions and Froude numbers must be identical for the two response",
                             "variables. Cannot create response co-spectrum from A and B"}));
    // An illegal option leaves its text in the buffer.
    RSCRSP(3, "A", "B", 1, 1, &dir, spectra.data(), "NONE", status);
    EXPECT_EQ(status, -1);
    // The text is fetched from the message buffer because it was not issued, so Told would not see
    // it.
    std::string line(80, ' ');
    std::int32_t length = 0;
    MSGGET(line, length);
    EXPECT_EQ(Trimmed(line), "RSCRSP called with illegal IOPT: 3");
}

TEST_F(ResponseTest, RefusalsAndWarnings) {
    // Differs from HEAVE only in its type, so the type alone must cause the refusal.
    Transfer("DRIFT", {0.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit, "DRIFT-FORCE");
    Transfer("HEAVE", {0.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("WIDE", 0.3f, 1.5f, 11);
    const Spectra wide = {Pad("WIDE", 72)}, missing = {Pad("NOSUCH", 72)};
    const float dir = 0.0f;
    std::int32_t status = -9;
    RSCRSP(1, "DRIFT", " ", 1, 1, &dir, wide.data(), "NONE", status);
    // A drift force is passed over with a message; the status stays 0 although nothing is stored.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Told(), (Lines{"Cannot create response spectrum for drift forces"}));
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 0);
    // The range warning, and the result stored all the same.
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, wide.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    const Lines told = Told();
    ASSERT_FALSE(told.empty());
    // Only the first two lines are compared, since the lines about the created spectrum follow
    // them.
    EXPECT_EQ(told[0], "Frequency range of wavespectrum: WIDE  is not consistent with frequency");
    EXPECT_EQ(told[1], "range of transfer function");
    EXPECT_EQ(Stored("IRS    1").type, "RES-SPC-AUTO");
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, missing.data(), "NONE", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Told(), (Lines{"Function named NOSUCH   does not exist", "No function control data return"}));
    // Here the spreading function is the unknown name; the wave spectrum itself is good.
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, wide.data(), "NOSPREAD", status);
    EXPECT_EQ(status, -1);
    // Still 1, from the HEAVE result alone: neither of the two failed calls took a number.
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 1);
}

TEST_F(ResponseTest, GeneralGammaStoresNoCurveAndRefusesLongTransfers) {
    Transfer("HEAVE", {0.0f}, {0.0f}, Ramp(0.2f, 2.0f, 19), Unit);
    // One frequency more than the 60 that the method accepts.
    Transfer("LONG", {0.0f}, {0.0f}, Ramp(0.2f, 2.0f, 61), Unit);
    Function("G1", "WAV-SPC-GAMMA", {0, 3, 7, 0, 5, 4});
    const Spectra g = {Pad("G1", 72)};
    const float dir = 0.0f;
    std::int32_t status = -9;
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, g.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    const Result r = Stored("IRS    1");
    EXPECT_TRUE(r.w.empty());
    // The fourth moment is stored as 0 for this spectrum type, unlike the tabulated ones.
    EXPECT_EQ(r.par.at(4), 0.0f);
    EXPECT_GT(r.par.at(1), 0.0f);
    // The significant value is checked against the stored zero moment, so the test needs no
    // outside figure for this spectrum.
    EXPECT_NEAR(r.par.at(5), 4.0f * std::sqrt(r.par.at(1)), 1e-5f);
    // Empties the messages of the first run, so that the search below sees only those about LONG.
    Told();
    // More frequencies than the method takes: refused, not a stop.
    RSCRSP(1, "LONG", " ", 1, 1, &dir, g.data(), "NONE", status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(ToldAny(Told(), "at most 60 can be used."));
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 1);
}

TEST_F(ResponseTest, SpreadingAndDirectionalWeights) {
    std::vector<float> dirs;
    // Thirteen directions from 0 to 180, both ends included, in steps of 15.
    for (int d = 0; d <= 180; d += 15) dirs.push_back(static_cast<float>(d));
    Transfer("HEAVE", dirs, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    CosineSpreading("COS2", 2);
    const Spectra spectra = {Pad("JS1", 72)};
    // About 90 degrees: weights summing to 1 over a unit transfer function.
    const float mid = 90.0f, end = 0.0f;
    std::int32_t status = -9;
    RSCRSP(1, "HEAVE", " ", 1, 1, &mid, spectra.data(), "COS2", status);
    EXPECT_EQ(status, 0);
    // The unit response is the same in every direction, so the result is 1 only if the weights add
    // up to 1.
    EXPECT_NEAR(Stored("IRS    1").par.at(1), 1.0f, 1e-4f);
    EXPECT_EQ(Trimmed(Stored("IRS    1").line1), "HEAVE  Dir=90.0  JS1  COS2");
    EXPECT_FALSE(ToldAny(Told(), "WARNING"));
    // At the end of the range fewer headings carry weight than the 12 expected.
    RSCRSP(1, "HEAVE", " ", 1, 1, &end, spectra.data(), "COS2", status);
    EXPECT_EQ(status, 0);
    const Lines told = Told();
    ASSERT_GE(told.size(), 3U);
    EXPECT_EQ(told[0], "WARNING: For the current response variable, the no. of contributing");
    EXPECT_EQ(told[2], "symmetrical w.r.t. the main heading of concern.");
    // The warning does not stop the work; the record is stored under the next number.
    EXPECT_EQ(Stored("IRS    2").type, "RES-SPC-AUTO");
}

TEST_F(ResponseTest, DirectionalSpectrumTrapezoidWeights) {
    // Four directions round the circle, each a quarter; one direction takes the whole circle.
    Transfer("HEAVE", {0.0f, 90.0f, 180.0f, 270.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3),
             [](float d, float, float) { return std::pair{d == 90.0f ? 2.0f : 1.0f, 0.0f}; });
    Transfer("ONE", {0.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    // This spectrum is written by direct calls instead of Function, so the switch to directory 1
    // and back to 2 is made here.
    MakeCurrent(1);
    std::string t = Pad("WAV-SPC-US2D", 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
    std::int32_t scale[2] = {1, 1}, npar = 3, st = 0;
    float par[3] = {11, 2, 8};
    EFDWCC("PUT", "D2", t, text, scale, npar, par, st);
    const auto w = Ramp(0.5f, 1.5f, 11);
    const std::vector<float> s(11, 1.0f);
    // The same unit ordinates in each of the four directions, so differences in the result come
    // only from the transfer function and the weights.
    for (float d : {0.0f, 90.0f, 180.0f, 270.0f}) EFPDWS("D2", 11, d, w.data(), s.data(), st);
    MakeCurrent(2);
    const Spectra spectra = {Pad("D2", 72)};
    const float dir = 0.0f;
    std::int32_t status = -9;
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, spectra.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    // The response of 2 at 90 degrees counts as its square, 4, so the mean over four equal
    // quarters is 7 / 4 = 1.75.
    EXPECT_NEAR(Stored("IRS    1").par.at(1), (1 + 4 + 1 + 1) / 4.0f, 1e-4f);
    RSCRSP(1, "ONE", " ", 1, 1, &dir, spectra.data(), "NONE", status);
    EXPECT_EQ(status, 0);
    // Four waves of a quarter each would give 0.25 if the single direction kept its own share;
    // taking the whole circle gives 1.
    EXPECT_NEAR(Stored("IRS    2").par.at(1), 1.0f, 1e-4f);
}

TEST_F(ResponseTest, CounterStopsAt99999) {
    Transfer("HEAVE", {0.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    Flat("JS2", 0.5f, 1.5f, 11);
    // Sets the counter one below the limit, so that the first spectrum takes the last number and
    // the second finds none left.
    Set("MAX_RE_SPEC", 99998);
    const Spectra spectra = {Pad("JS1", 72), Pad("JS2", 72)};
    const float dir = 0.0f;
    std::int32_t status = -9;
    RSCRSP(1, "HEAVE", " ", 1, 2, &dir, spectra.data(), "NONE", status);
    // The status reports the refused spectrum even though the one before it was stored.
    EXPECT_EQ(status, -1);
    // Five digits fill the eight-character name completely, leaving no room for a sixth.
    EXPECT_EQ(Stored("IRS99999").type, "RES-SPC-AUTO");
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 99999);
    EXPECT_EQ(Told(), (Lines{"Created response spectrum", "Number: 99999  using: HEAVE  Dir=0.0  JS1",
                             "Warning: Total number of response spectrum", "cannot be more than 99999",
                             "Response spectrum using: HEAVE  Dir=0.0  JS2", "is not created"}));
}

// ---------------------------------------------------------------- several wave systems

TEST_F(ResponseTest, SecondEqualSystemDoublesTheSpectrum) {
    Transfer("HEAVE", {0.0f, 90.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    const float dir = 0.0f;
    std::int32_t status = -9;
    // RSCRSP takes spectrum names in fields of 72 characters, the lists for RSMSPC use fields of
    // 8.
    const Spectra one = {Pad("JS1", 72)}, others = {Pad("JS1", 8)}, none = {Pad("NONE", 8)};
    RSCRSP(1, "HEAVE", " ", 1, 1, &dir, one.data(), "NONE", status);
    // The main system is given by the single arguments and the further ones by the lists, here one
    // that equals the main system.
    RSMSPC("HEAVE", 0.0f, "JS1", "NONE", 1, &dir, others.data(), none.data(), status);
    EXPECT_EQ(status, 0);
    const Result single = Stored("IRS    1"), multi = Stored("IRS    2");
    // Stops at the four moments, which add up linearly. The significant value grows only by
    // sqrt(2), from 4 to 5.657, and the period does not change.
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(multi.par.at(i), 2 * single.par.at(i), 1e-5f) << i;
    // The two systems share one grid, so the number of points stays at 11.
    EXPECT_EQ(multi.par.at(0), 11.0f);
    EXPECT_EQ(Trimmed(multi.line1), "HEAVE  Dir=0.0  JS1 &other WS...");
    ASSERT_EQ(multi.s.size(), 11U);
    EXPECT_EQ(multi.s, std::vector<float>(11, 2.0f));
    EXPECT_EQ(Told().back(), "Number:     2  using: HEAVE  Dir=0.0  JS1 &other WS...");
}

TEST_F(ResponseTest, SeveralSystemsRefusals) {
    // Has one Froude number too many for a sum of systems; HEAVE serves for the second refusal.
    Transfer("TWO", {0.0f}, {0.0f, 0.1f}, Ramp(0.5f, 1.5f, 3), Unit);
    Transfer("HEAVE", {0.0f}, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    Flat("WIDE", 0.3f, 1.5f, 11);
    const float dir = 0.0f;
    const Spectra js = {Pad("JS1", 8)}, wide = {Pad("WIDE", 8)}, none = {Pad("NONE", 8)};
    std::int32_t status = -9;
    // Two Froude numbers: refused, saying why, nothing stored.
    RSMSPC("TWO", 0.0f, "JS1", "NONE", 1, &dir, js.data(), none.data(), status);
    EXPECT_EQ(status, -1);
    // The message has to name the variable and the number of Froude numbers found, not just the
    // rule.
    EXPECT_EQ(Told(), (Lines{"No. of Froude number larger than 1, which is not allowed",
                             "Response variable TWO has transfer functions at 2 Froude numbers; a",
                             "spectrum from several wave spectra takes one"}));
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 0);
    // A range mismatch in any system stores nothing, and says so with the two ranges.
    Told();
    // Only the further system is out of range; the main one fits. RSCRSP would warn and store in
    // such a case, but a sum needs one common range.
    RSMSPC("HEAVE", 0.0f, "JS1", "NONE", 1, &dir, wide.data(), none.data(), status);
    EXPECT_EQ(status, -1);
    const Lines said = Told();
    // Guards the access to the last but one line below, which would be out of bounds with fewer
    // lines.
    ASSERT_GE(said.size(), 2u);
    // Counted from the end, since other lines about the range may come before these two.
    EXPECT_EQ(said[said.size() - 2], "Spectrum 0.300 to 1.500 rad/s, transfer function 0.500 to 1.500 rad/s:");
    EXPECT_EQ(said.back(), "several wave spectra are summed only on one range. Nothing is stored.");
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 0);
    EXPECT_TRUE(Stored("IRS    1").type.empty());
}

TEST_F(ResponseTest, TooManyFroudeNumbersAreRefused) {
    std::vector<float> froudes;
    // Eleven different Froude numbers, from 0.00 to 0.10.
    for (int i = 0; i < 11; ++i) froudes.push_back(0.01f * static_cast<float>(i));
    Transfer("FAST", {0.0f}, froudes, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    const Spectra spectra = {Pad("JS1", 72)};
    const float dir = 0.0f;
    std::int32_t status = -9;
    RSCRSP(1, "FAST", " ", 1, 1, &dir, spectra.data(), "NONE", status);
    EXPECT_EQ(status, -1);
    // Only asks that the refusal says something; the wording is left open.
    EXPECT_FALSE(Told().empty());
    // The refusal covers the whole request: not even the first Froude numbers give a result.
    EXPECT_EQ(Counter("MAX_RE_SPEC"), 0);
}

}  // namespace
}  // namespace quillane::rsptest
