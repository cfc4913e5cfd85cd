// The graphs of stored curves on the real display manager: response spectra and co-spectra with
// their parameter box, short-term responses and speed-reduction curves, at most 7 curves each.
#include "eflib/eflib.h"
#include "presentation/graphs/tests/graph_fixture.h"
#include "shell/results/results.h"
#include "wavespec/wavespecdb.h"

namespace quillane::graphtest {
namespace {

// Stores curves under case numbers or names, draws them with DISRSP, DISSTR or DISSPC, and checks
// what the graph, its parameter box and the messages hold. Function and Spectrum write the result
// functions; Draw opens the graph, clears old messages and runs the call, and Box reads the
// parameters back. All three displays stop at seven curves, and the status counts the items left
// out, or is -1 when none of them could be drawn. Numbers that are refused are listed first in the
// tests, so that they can be seen not to use up any of the seven places.
const std::vector<float> kW = {0.5f, 1.0f, 2.0f};

class Stored : public GraphKindTest {
protected:
    // A result function of the current data set by its case kind (4, 5, 6) and number; the
    // parameters P1 ... as given; no points when w is empty.
    static void Function(std::int32_t kind, std::int32_t number, const char* type, std::vector<float> par,
                         const std::vector<float>& w = kW, const std::vector<float>& s = {1, 2, 3},
                         const char* description = "Heave in SEA3") {
        // EFRCLB turns the case kind and number into the 8-character label, and that label is the
        // key for both later calls. It has to come first, and the function must exist before
        // EFPFXY gives it points.
        std::string label(8, ' ');
        std::int32_t st = 0;
        EFRCLB(kind, number, label, st);
        ASSERT_EQ(st, 0);
        std::string t = Pad(type, 16), text[3] = {Pad(description, 72), Pad("Angular frequency (rad/s)", 72),
                                                  Pad("Spectral density (m^2 s)", 72)};
        std::int32_t scale[2] = {1, 1}, n = static_cast<std::int32_t>(par.size());
        EFFUNC("PUT", label, t, text, scale, n, par.data(), st);
        ASSERT_EQ(st, 0);
        // With an empty w the function exists with its texts and parameters but has no points. The
        // displays report such a case as not calculated, which differs from one that does not
        // exist.
        if (!w.empty()) EFPFXY(label, static_cast<std::int32_t>(w.size()), w.data(), s.data(), st);
    }
    // A response spectrum: P1 unused, m0, m1, m2, m4, Hs, Tz, P8, depth.
    static void Spectrum(std::int32_t number, float hs = 1.0f, const char* type = "RES-SPC-AUTO") {
        Function(5, number, type, {0.0f, 0.25f, 0.3f, 0.4f, 0.9f, hs, 8.0f, 0.0f, 100.0f});
    }
    // The three displays take different arguments, so the caller wraps its call in a lambda that
    // receives only the status. The start value -9 is never a valid outcome and exposes a call
    // that leaves it untouched.
    template <typename Call>
    std::int32_t Draw(Call&& call) {
        Begin();
        Told();
        std::int32_t status = -9;
        call(status);
        return status;
    }
    // Reads the box as 20 lines of 20 characters and drops the blank ones, so tests compare the
    // filled lines in order and not their position in the box.
    static Lines Box() {
        Lines lines(20, std::string(20, ' '));
        std::int32_t count = 20;
        DWOPTX("GET", count, lines.data(), 20);
        Lines out;
        for (const std::string& l : lines)
            if (l.find_first_not_of(' ') != std::string::npos) out.push_back(Trim(l));
        return out;
    }
};

TEST(ParameterLine, NameThenValueRightJustifiedToColumnTwenty) {
    // The name starts at column 1 and the value ends at column 20: "m0" and "0.25" leave 14 blanks
    // between them. A whole number keeps one decimal, as in 100.0, and a very small one changes to
    // an exponent with six significant digits.
    EXPECT_EQ(graphs::ParameterLine("m0", 0.25f), "m0              0.25");
    EXPECT_EQ(graphs::ParameterLine("CorrCoef", -0.5f), "CorrCoef        -0.5");
    EXPECT_EQ(graphs::ParameterLine("Depth", 100.0f), "Depth          100.0");
    EXPECT_EQ(graphs::ParameterLine("m4", 1.234567e-7f), "m4       1.23457E-07");
}

TEST_F(Stored, ResponseSpectraOfOneWaveSpectrumShareEveryParameter) {
    Spectrum(1);
    Spectrum(2);
    const std::vector<std::int32_t> numbers = {1, 2};
    // Both spectra have the same parameters, so all seven named ones are listed under "Identical
    // parameters". P1 and P8 are equal as well but have no line in the box.
    EXPECT_EQ(Draw([&](std::int32_t& st) { DISRSP(false, 0, nullptr, 2, numbers.data(), st); }), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].legend, "1:  Heave in SEA3");
    EXPECT_EQ(c[0].x, kW);
    EXPECT_EQ(c[0].y, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Box(), (Lines{"Identical parameters", graphs::ParameterLine("m0", 0.25f),
                            graphs::ParameterLine("m1", 0.3f), graphs::ParameterLine("m2", 0.4f),
                            graphs::ParameterLine("m4", 0.9f), graphs::ParameterLine("Hs", 1.0f),
                            graphs::ParameterLine("Tz", 8.0f), graphs::ParameterLine("Depth", 100.0f)}));
    EXPECT_EQ(Title(5), "Response Spectrum");
    EXPECT_EQ(AxisTitle("X"), "Angular frequency (rad/s)");
    EXPECT_EQ(AxisTitle("Y"), "Spectral density (m^2 s)");
    EXPECT_EQ(Told(), Lines{});
    End();
}

TEST_F(Stored, BoxByCurvesAndKind) {
    struct Case {
        const char* what;
        bool cross;
        std::vector<std::int32_t> numbers;
        Lines box;
    };
    Spectrum(1);
    Spectrum(2, 2.0f);   // another Hs
    // Case kind 4 holds the co-spectra, so number 1 here does not clash with spectrum 1 of kind 5.
    // The three 7.0 entries, P6 to P8, must not turn up in the box, which for a co-spectrum takes
    // P2 to P5 and the depth in P9.
    Function(4, 1, "RES-SPC-CROSS", {0.0f, 0.1f, 0.5f, 0.2f, 0.3f, 7.0f, 7.0f, 7.0f, 50.0f});
    // One curve gives its own values; several give only what they share. Spectra 1 and 2 differ in
    // Hs, 1.0 against 2.0, so that line disappears and the others stay.
    const Case cases[] = {
        {"one spectrum", false, {1}, {"Parameter values", graphs::ParameterLine("m0", 0.25f),
                                      graphs::ParameterLine("m1", 0.3f), graphs::ParameterLine("m2", 0.4f),
                                      graphs::ParameterLine("m4", 0.9f), graphs::ParameterLine("Hs", 1.0f),
                                      graphs::ParameterLine("Tz", 8.0f), graphs::ParameterLine("Depth", 100.0f)}},
        {"different Hs", false, {1, 2}, {"Identical parameters", graphs::ParameterLine("m0", 0.25f),
                                         graphs::ParameterLine("m1", 0.3f), graphs::ParameterLine("m2", 0.4f),
                                         graphs::ParameterLine("m4", 0.9f), graphs::ParameterLine("Tz", 8.0f),
                                         graphs::ParameterLine("Depth", 100.0f)}},
        {"co-spectrum", true, {1}, {"Parameter values", graphs::ParameterLine("m0", 0.1f),
                                    graphs::ParameterLine("CorrCoef", 0.5f), graphs::ParameterLine("m01", 0.2f),
                                    graphs::ParameterLine("m02", 0.3f), graphs::ParameterLine("Depth", 50.0f)}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Draw([&](std::int32_t& st) {
                      DISRSP(k.cross, 0, nullptr, static_cast<std::int32_t>(k.numbers.size()), k.numbers.data(), st);
                  }),
                  0)
            << k.what;
        EXPECT_EQ(Box(), k.box) << k.what;
        EXPECT_EQ(Title(5), k.cross ? "Response Co Spectrum" : "Response Spectrum");
        End();
    }
}

TEST_F(Stored, SpectraRefusedOneByOne) {
    for (std::int32_t i = 1; i <= 8; ++i) Spectrum(i);
    Spectrum(9, 1.0f, "RES-SPC-QUADR");
    Function(5, 10, "RES-SPC-AUTO", {0, 1, 1, 1, 1, 1, 1, 1, 1}, {});
    // Four of the eleven numbers fail: 9 has another type, 10 has no points, 11 is not stored, and
    // 8 arrives when seven curves are already drawn. The status is therefore 4, with 1 to 7 on the
    // graph.
    const std::vector<std::int32_t> numbers = {9, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8};
    MakeCurrent(1);
    EXPECT_EQ(Draw([&](std::int32_t& st) {
                  // The padded body name is a local of the lambda because the call takes its
                  // address; it lives until DISRSP returns.
                  const std::string body = Pad("BODY1", 17);
                  DISRSP(false, 1, &body, static_cast<std::int32_t>(numbers.size()), numbers.data(), st);
              }),
              4);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 7u);
    EXPECT_EQ(Curves("QUILLANE GRAPH")[0].legend, "BODY1:  1:  Heave in SEA3");
    // The case numbers fill fields of 8 characters, right-justified.
    EXPECT_EQ(Told(), (Lines{"* Response spectrum        9 in body BODY1 RES-SPC-QUADR is of type and",
                             "will not be displayed",
                             "* Response spectrum       10 in body BODY1 has not been calculated.",
                             "* Response spectrum       11 does not exist in body BODY1",
                             "* Too many curves. Display of response spectrum        8 in body BODY1", "ignored"}));
    End();
}

TEST_F(Stored, SpectraAgainstEncounterFrequencyAreNotDrawn) {
    Spectrum(1);
    Set("ABSCISSA AXIS", 4);
    const std::vector<std::int32_t> numbers = {1};
    // On this abscissa spectra are turned away as a whole with one message. The status stays 0
    // even though no curve is drawn, unlike the -1 for spectra that cannot be found.
    EXPECT_EQ(Draw([&](std::int32_t& st) { DISRSP(false, 0, nullptr, 1, numbers.data(), st); }), 0);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 0u);
    EXPECT_EQ(Told(), (Lines{"* Display of response-spectra is not available versus frequency of", "encounter"}));
    End();
    // Another abscissa is chosen so that the next call gets past that check and reaches the search
    // for the co-spectrum, which then fails because number 3 was never stored.
    Set("ABSCISSA AXIS", 2);
    const std::vector<std::int32_t> none = {3};
    EXPECT_EQ(Draw([&](std::int32_t& st) { DISRSP(true, 0, nullptr, 1, none.data(), st); }), -1);
    EXPECT_EQ(Told(), (Lines{"* Response Co spectrum        3 does not exist", "** No Response Co spectrum is displayed"}));
    End();
}

TEST_F(Stored, ShortTermResponses) {
    for (std::int32_t i = 1; i <= 8; ++i)
        Function(6, i, "SHO-TRM-RESP", {1.0f}, kW, {4, 5, 6}, "Short term HEAVE dir 0.0");
    Function(6, 9, "SHO-TRM-RESP", {1.0f}, {});
    const std::vector<std::int32_t> numbers = {9, 12, 1, 2, 3, 4, 5, 6, 7, 8};
    // The status 3 is made up of 9 without points, 12 not stored, and 8, which finds the graph
    // full. Here 9 and 12 come first and still leave room for 1 to 7.
    EXPECT_EQ(Draw([&](std::int32_t& st) {
                  DISSTR(0, nullptr, static_cast<std::int32_t>(numbers.size()), numbers.data(), st);
              }),
              3);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].legend, "1:  Short term HEAVE dir 0.0");
    EXPECT_EQ(c[0].x, kW);
    EXPECT_EQ(c[0].y, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(Title(5), "Short Term Response");
    EXPECT_EQ(AxisTitle("X"), "Angular frequency (rad/s)");
    EXPECT_EQ(Told(), (Lines{"* Short term response      9 has not been calculated.",
                             "* Short term response     12 does not exist",
                             "* Too many curves. Display of short term response      8 ignored"}));
    End();
    // When the only number asked for is missing, the status is -1 and not a count of 1, and a
    // closing warning follows the message about the number.
    const std::vector<std::int32_t> missing = {12};
    EXPECT_EQ(Draw([&](std::int32_t& st) { DISSTR(0, nullptr, 1, missing.data(), st); }), -1);
    EXPECT_EQ(Told(), (Lines{"* Short term response     12 does not exist", "** No short term response is displayed"}));
    End();
}

TEST_F(Stored, SpeedReductionCurves) {
    Lines names;
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "CURVE" + std::to_string(i);
        std::string text[3] = {Pad("Speed loss in head seas", 46), Pad("Hs (m)", 46), Pad("Froude number", 46)};
        // Each curve has two points, and its second ordinate depends on i: for CURVE1 it is 0.1 /
        // 8 = 0.0125, which identifies the first curve drawn.
        std::vector<float> hs = {0.0f, 4.0f}, fn = {0.2f, 0.1f * static_cast<float>(i) / 8.0f};
        std::int32_t n = 2, st = 0;
        RSSPDG("PUT", name, text, n, hs, fn, st);
        ASSERT_EQ(st, 0);
        names.push_back(Pad(name, 72));
    }
    // NONE goes to the front of the eight stored names. It is skipped without taking a place, so
    // CURVE1 to CURVE7 are drawn, and with CURVE8 too many the status is 2.
    names.insert(names.begin(), Pad("NONE", 72));
    EXPECT_EQ(Draw([&](std::int32_t& st) {
                  DISSPC(0, nullptr, names.data(), static_cast<std::int32_t>(names.size()), st);
              }),
              2);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].legend, "CURVE1: Speed loss in head seas");
    EXPECT_EQ(c[0].x, (std::vector<float>{0.0f, 4.0f}));
    EXPECT_EQ(c[0].y, (std::vector<float>{0.2f, 0.0125f}));
    EXPECT_EQ(Title(5), "Speed-reduction curve");
    EXPECT_EQ(AxisTitle("X"), "Hs (m)");
    EXPECT_EQ(AxisTitle("Y"), "Froude number");
    const Lines told = Told();
    // The size is asserted before the lines are indexed, since reading told[3] from a shorter list
    // would be undefined. Only the last two messages are compared word for word.
    ASSERT_EQ(told.size(), 4u) << testing::PrintToString(told);
    EXPECT_EQ(told[2], "* Speed curve NONE   does not exist");
    EXPECT_EQ(told[3], "* Too many curves. Display of Speed-reduction curve CURVE8 ignored");
    End();
}

}  // namespace
}  // namespace quillane::graphtest
