// The graph of first-order response variables and the frame it shares with every graph kind,
// drawn on the real display manager and read back with its own readers.
#include <cmath>

#include "presentation/graphs/tests/graph_fixture.h"

namespace quillane::graphtest {
namespace {

// Halves and doubles of 1 are exact in binary, so curve abscissae can be compared with kW by plain
// equality. As wave periods 2*pi/w these frequencies are 4*pi, 2*pi and pi, which is why the
// period tests expect the reverse order.
const std::vector<float> kW = {0.5f, 1.0f, 2.0f};

// Draw opens the graph but leaves it open, so that a test can read curves, titles, axes and
// messages back. The test must call End() itself before it draws again or finishes.
class Rv1 : public GraphKindTest {
protected:
    // Draws with the names, directions and Froude numbers, the bodies given or none.
    std::int32_t Draw(const Lines& names, const std::vector<float>& directions,
                      const std::vector<float>& froudes = {}, const Lines& bodies = {}) {
        // The strings are passed as fixed-width fields, 72 characters for a name and 17 for a
        // body. With no bodies given the count is 0, and the legends then carry no body prefix.
        std::vector<std::string> n, b;
        for (const auto& s : names) n.push_back(Pad(s, 72));
        for (const auto& s : bodies) b.push_back(Pad(s, 17));
        Begin();
        Told();   // the device's own greeting
        // No test here expects -9. The values they do expect are 0 for success, -1 when nothing is
        // drawn and a positive count of refused curves, so a status left unset shows up as a
        // failure.
        std::int32_t status = -9;
        DISRV1(static_cast<std::int32_t>(b.size()), b.data(), static_cast<std::int32_t>(n.size()), n.data(),
               static_cast<std::int32_t>(directions.size()), directions.data(),
               static_cast<std::int32_t>(froudes.size()), froudes.data(), status);
        return status;
    }
};

TEST_F(Rv1, AmplitudeCurvesOfEveryVariableAndDirectionFound) {
    // The pairs are real and imaginary parts picked to give whole amplitudes: (3,4) gives 5, (0,2)
    // gives 2 and (1,0) gives 1. For SURGE below, (0,1), (0,0) and (5,12) give 1, 0 and 13.
    Store("HEAVE", 0.0f, kW, {3, 0, 1}, {4, 2, 0});
    Store("HEAVE", 90.0f, kW, {1, 1, 1}, {0, 0, 0});
    Store("SURGE", 0.0f, kW, {0, 0, 5}, {1, 0, 12});
    // 45 degrees is stored for neither, PITCH not at all: both skipped without a word.
    EXPECT_EQ(Draw({"HEAVE", "PITCH", "SURGE"}, {0.0f, 45.0f, 90.0f}), 0);
    // Curves come out name by name and, within a name, direction by direction in the order asked.
    // Three of the nine combinations are stored, hence three curves.
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].legend, "HEAVE  Dir=0.0");
    EXPECT_EQ(c[1].legend, "HEAVE  Dir=90.0");
    EXPECT_EQ(c[2].legend, "SURGE  Dir=0.0");
    EXPECT_EQ(c[0].x, kW);
    EXPECT_EQ(c[0].y, (std::vector<float>{5, 2, 1}));
    EXPECT_EQ(c[2].y, (std::vector<float>{1, 0, 13}));
    EXPECT_EQ(Title(5), "Amplitude of Response Variable");
    EXPECT_EQ(Title(6), "");
    EXPECT_EQ(AxisTitle("X"), "Angular frequency (rad/s)");
    EXPECT_EQ(AxisTitle("Y"), "Amplitude");
    EXPECT_FALSE(AxisLimits("Y").fixed);
    EXPECT_EQ(Told(), Lines{});
    EXPECT_EQ(Current(), 2) << "the directory current at the call";
    End();
}

// Amplitudes whose squares leave the float range (above about 1.8e19) are drawn whole.
TEST_F(Rv1, LargeAmplitudesAreDrawnWhole) {
    // Squaring 1e25 gives 1e50, far above the float limit of about 3.4e38, so a plain float square
    // root of the sum of squares would yield infinity. The middle point is a scaled 3-4-5
    // triangle: 3e19 and 4e19 must give 5e19.
    Store("HEAVE", 0.0f, kW, {1e25f, 3e19f, 0}, {0, 4e19f, 2e20f});
    EXPECT_EQ(Draw({"HEAVE"}, {0.0f}), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].y.size(), 3u);
    EXPECT_FLOAT_EQ(c[0].y[0], 1e25f);
    EXPECT_FLOAT_EQ(c[0].y[1], 5e19f);
    EXPECT_FLOAT_EQ(c[0].y[2], 2e20f);
    EXPECT_EQ(Told(), Lines{});
    End();
}

TEST_F(Rv1, LabelsNameBodyDirectionAndFroudeNumber) {
    struct Case {
        Lines bodies;
        std::vector<float> froudes;
        const char* type;
        const char* legend;
    };
    // Each row gives the bodies, the Froude numbers, the stored type and the expected legend. The
    // last two rows differ in the body alone: without one the description "Heave at the bow" is
    // shown, with one the name HEAVE.
    const Case cases[] = {
        {{}, {}, "RES-VAR", "HEAVE  Dir=30.0"},
        {{"BODY1"}, {}, "RES-VAR", "BODY1:  HEAVE  Dir=30.0"},
        {{}, {0.1f}, "RES-VAR", "HEAVE  Dir=30.0  Fro=0.10"},
        {{"BODY1"}, {0.1f}, "RES-VAR", "BODY1:  HEAVE  Dir=30.0  Fro=0.10"},
        // without a body a general response is named by its description
        {{}, {}, "GENERAL-RESPONSE", "Heave at the bow  Dir=30.0"},
        {{"BODY1"}, {}, "GENERAL-RESPONSE", "BODY1:  HEAVE  Dir=30.0"},
    };
    for (const Case& k : cases) {
        MakeCurrent(2);
        // The function is stored at the Froude number that the call will ask for, or at 0 when the
        // call passes none.
        const float froude = k.froudes.empty() ? 0.0f : k.froudes[0];
        // Several passes store the same name and direction again. The check for exactly one curve
        // below therefore also demands that what earlier passes stored adds no curve of its own.
        Store("HEAVE", 30.0f, kW, {1, 1, 1}, {0, 0, 0}, froude, k.type, "Heave at the bow");
        ASSERT_EQ(Draw({"HEAVE"}, {30.0f}, k.froudes, k.bodies), 0) << k.legend;
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 1u) << k.legend;
        EXPECT_EQ(c[0].legend, k.legend);
        End();
    }
}

TEST_F(Rv1, BodiesThatDoNotExistAreReportedAndSkipped) {
    Store("HEAVE", 0.0f, kW, {1, 2, 3}, {0, 0, 0});
    // The current directory is moved away from 2 before drawing. The call has to find BODY1 from
    // there and put directory 1 back afterwards, which the last check confirms.
    MakeCurrent(1);
    // The unknown body comes first on purpose: the loop over bodies must go on to BODY1 after
    // reporting it. One curve is enough for status 0.
    EXPECT_EQ(Draw({"HEAVE"}, {0.0f}, {}, {"NOBODY", "BODY1"}), 0);
    EXPECT_EQ(Told(), (Lines{"* Cannot find a body named: NOBODY"}));
    ASSERT_EQ(Curves("QUILLANE GRAPH").size(), 1u);
    EXPECT_EQ(Current(), 1) << "the directory current at the call";
    End();
}

TEST_F(Rv1, NothingFoundIsAWarningAndStatusMinusOne) {
    // Nothing has been stored, so the search comes up empty. The graph was still opened by Draw
    // and has to be closed with End().
    EXPECT_EQ(Draw({"HEAVE"}, {0.0f}), -1);
    EXPECT_EQ(Told(), (Lines{"** No Response variable is displayed"}));
    End();
}

TEST_F(Rv1, AllZeroTransferFunctionGetsAUnitYAxisUnlessTheUserFixedIt) {
    Store("ROLL", 0.0f, kW, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Draw({"ROLL"}, {0.0f}), 0);
    // A curve that is zero throughout gives no range to scale from, so the axis is fixed at 0 to 1
    // in four steps of 0.25.
    const Limits l = AxisLimits("Y");
    EXPECT_TRUE(l.fixed);
    EXPECT_EQ(l.low, 0.0f);
    EXPECT_EQ(l.high, 1.0f);
    EXPECT_EQ(l.step, 0.25f);
    End();
}

// Amplitudes at or below 1.0E-04 lie flat on the unit axis: the user is told why; just above,
// the axis follows the values without a word.
TEST_F(Rv1, AmplitudesBelowTheUnitAxisRuleAreNamed) {
    // The rule looks at the largest amplitude of the graph. ROLL peaks at 5.0e-5 and gets the unit
    // axis, while PITCH peaks at 5.0e-4 and is scaled normally, although its smallest value is
    // itself 1.0e-4.
    Store("ROLL", 0.0f, kW, {2.0e-5f, 5.0e-5f, 1.0e-5f}, {0, 0, 0});
    Store("PITCH", 0.0f, kW, {2.0e-4f, 5.0e-4f, 1.0e-4f}, {0, 0, 0});
    EXPECT_EQ(Draw({"ROLL"}, {0.0f}), 0);
    EXPECT_EQ(Told(), (Lines{"* The largest amplitude is 5.000E-05 (not above 1.0E-04):",
                             "the Y axis is drawn from 0 to 1 and the curves lie on its foot."}));
    End();
    EXPECT_EQ(Draw({"PITCH"}, {0.0f}), 0);
    EXPECT_EQ(Told(), Lines{});
    EXPECT_FALSE(AxisLimits("Y").fixed);
    End();
}

TEST_F(Rv1, RotationsAreConvertedToDegreesByTheirWholeName) {
    // With this setting ROLL is drawn in degrees, 1 radian becoming 57.29578. ROLLX merely begins
    // with the same letters and must stay at 1.0, so matching on a prefix would fail here.
    Set("ORDINATE UNITS", 2);
    Store("ROLL", 0.0f, kW, {1, 0, 0}, {0, 0, 0});
    Store("ROLLX", 0.0f, kW, {1, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Draw({"ROLL", "ROLLX"}, {0.0f}), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0].y[0], 57.29578f, 1e-4);
    EXPECT_EQ(c[1].y[0], 1.0f);
    End();
}

TEST_F(Rv1, AbscissaKinds) {
    const float pi = 3.14159265f;
    struct Case {
        std::int32_t kind;
        const char* title;
        std::vector<float> x;
        std::vector<float> y;   // amplitudes follow their frequencies
    };
    // A period is 2*pi/w, so 0.5, 1 and 2 rad/s become 4*pi, 2*pi and pi; the points are turned
    // round to ascend and the amplitudes 5, 2, 1 become 1, 2, 5. A frequency in Hz is w/(2*pi),
    // which keeps the order.
    const Case cases[] = {
        {2, "Wave period (seconds)", {pi, 2 * pi, 4 * pi}, {1, 2, 5}},
        {5, "Frequency (Hz)", {0.5f / pi * 0.5f, 0.5f / pi, 1.0f / pi}, {5, 2, 1}},
    };
    Store("HEAVE", 0.0f, kW, {3, 0, 1}, {4, 2, 0});
    for (const Case& k : cases) {
        Set("ABSCISSA AXIS", k.kind);
        ASSERT_EQ(Draw({"HEAVE"}, {0.0f}), 0);
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(c[0].x.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(c[0].x[i], k.x[i], 1e-4) << k.kind << " " << i;
        EXPECT_EQ(c[0].y, k.y) << k.kind;
        EXPECT_EQ(AxisTitle("X"), k.title);
        End();
    }
}

TEST_F(Rv1, PhaseAndAmplitudeOfTheFirstComplexTransferFunction) {
    Set("ORDINATE VALUES", 2);
    Set("ABSCISSA AXIS", 2);   // periods: the phases are reversed with their frequencies
    // Of the three user title lines just the second gets text. The number of non-blank lines
    // decides how much height is left for the graphs, as the viewport check below shows.
    for (int i = 1; i <= 3; ++i) {
        std::string t = i == 2 ? "Second line" : " ";
        DWOTIT("PUT", i, t);
    }
    Store("REAL", 0.0f, kW, {1, 1, 1}, {0, 0, 0}, 0.25f, "RES-VAR", "", 0);   // real-valued: skipped
    // The phases by frequency are 0 degrees for (1,0), 90 for (0,1) and 180 for (-1,0). Drawn
    // against ascending periods they read 180, 90, 0.
    Store("HEAVE", 0.0f, kW, {1, 0, -1}, {0, 1, 0}, 0.25f);
    // SWAY is complex too and would have a phase of 45 degrees throughout. It is stored to show
    // that the search stops at HEAVE.
    Store("SWAY", 0.0f, kW, {1, 1, 1}, {1, 1, 1}, 0.25f);
    // Reading the messages also empties them, but gtest evaluates the streamed text only when the
    // check fails, so a passing run leaves them untouched.
    EXPECT_EQ(Draw({"REAL", "HEAVE", "SWAY"}, {0.0f}, {0.25f}, {"BODY1"}), 0) << testing::PrintToString(Told());
    MakeCurrent(2);

    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 1u) << "only the first transfer function found";
    const std::vector<Drawn> phase = Curves("PHASE");
    ASSERT_EQ(phase.size(), 1u);
    EXPECT_EQ(phase[0].y, (std::vector<float>{180.0f, 90.0f, 0.0f}));
    const Limits l = AxisLimits("Y");   // of the phase graph, selected last
    EXPECT_TRUE(l.fixed);
    EXPECT_EQ(l.low, -180.0f);
    EXPECT_EQ(l.high, 180.0f);
    EXPECT_EQ(l.step, 90.0f);
    EXPECT_EQ(AxisTitle("Y"), "Phase");
    EXPECT_EQ(AxisTitle("X"), "Wave period (seconds)");
    EXPECT_EQ(Title(2), "Second line");
    EXPECT_EQ(Title(5), "Phase and Amplitude of Response Variable: HEAVE");
    // cut to 60 characters by the display manager
    EXPECT_EQ(Title(6), "for Direction: 0.0 and Froude number:          0.25 and Body");
    // One non-blank user line: the amplitude graph up to 0.55, the phase graph above it.
    EXPECT_EQ(Viewport("PHASE"), (std::array<float, 4>{0.0f, 1.0f, 0.55f, 1.0f}));
    EXPECT_EQ(Viewport("QUILLANE GRAPH"), (std::array<float, 4>{0.0f, 1.0f, 0.0f, 1.0f}));
    End();
}

TEST_F(Rv1, RealAndImaginaryParts) {
    Set("ORDINATE VALUES", 3);
    Store("HEAVE", 10.0f, kW, {1, 2, 3}, {4, 5, 6}, 0.0f, "GENERAL-RESPONSE", "Heave at the bow");
    EXPECT_EQ(Draw({"HEAVE"}, {10.0f}), 0);
    // One transfer function gives two curves here, its parts drawn just as stored and not combined
    // into an amplitude. The names of the parts take over the legends, so variable and direction
    // move to the title lines.
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].legend, "Real part");
    EXPECT_EQ(c[0].y, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(c[1].legend, "Imaginary part");
    EXPECT_EQ(c[1].y, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(Title(5), "Real and Imaginary part of Heave at the bow");
    EXPECT_EQ(Title(6), "for Direction: 10.0");
    EXPECT_EQ(AxisTitle("Y"), "Real / Imaginary part");
    End();
}

TEST_F(Rv1, CurvesBeyondTheGraphsRoomAreCountedAndReported) {
    std::vector<float> directions;
    for (int d = 0; d < 53; ++d) {
        directions.push_back(static_cast<float>(d));
        Store("HEAVE", static_cast<float>(d), kW, {1, 2, 3}, {0, 0, 0});
    }
    // The graph holds 50 curves, so directions 0 to 49 are drawn and 50, 51 and 52 are refused.
    // The status is the number refused, and each refusal has a message of its own, the first
    // naming 50.0.
    EXPECT_EQ(Draw({"HEAVE"}, directions), 3);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 50u);
    // The messages are kept in a variable because a second call of Told() would no longer return
    // them.
    const Lines told = Told();
    ASSERT_EQ(told.size(), 3u) << testing::PrintToString(told);
    EXPECT_EQ(told[0], "* Too many curves. Display of HEAVE     50.0 ignored");
    End();
}

}  // namespace
}  // namespace quillane::graphtest
