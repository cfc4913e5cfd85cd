// eflib/tests/eflib_graph_test.cpp: the library's graphs on the real display manager with the
// capture driver as the display device: the begin of a display action, wave and earthquake
// spectra with their legend and abscissa, spreading functions, SN curves, and the display
// callback with its replay, each read back through the display manager's own readers.
#include <cmath>

#include "eflib/tests/eflib_objects_fixture.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/voxa.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"

namespace quillane::eftest {
namespace {

// This is a device number, not a driver number: DISP DEVICE stores it as it is, while the driver
// is installed, and found in the capture log, under VxDriverNumber(kScreen).
constexpr std::int32_t kScreen = 21;

// A copy of one curve, taken while it can be read. It holds its own points, so it stays comparable
// after the display manager has gone on to another graph, as the plot test needs.
struct Curve {
    std::vector<float> x, y;
    std::string legend, type;
};

// Each graph test runs in the same order: a helper built on Draw begins the display action and
// calls one graph routine, the readers below look at the open display, and End closes it. The
// readers ask the display manager and not the graph routine, so they show what was stored for
// drawing.
class Graphs : public EflibObjectsTest {
protected:
    // The resets come first so that they cannot undo the driver and the settings made after them.
    // DISP DEVICE is set after EFDPAR, so kScreen is the value that stands when DWINIT and later
    // EFGRBG run.
    void SetUp() override {
        EflibObjectsTest::SetUp();
        VxResetForTests();
        capture::Reset();
        VxInstallDriver(VxDriverNumber(kScreen), capture::CAPDRV);
        KestraResetForTests();
        OpenModel(false);
        std::int32_t st = -1;
        DAINCD("PFX", "MODEL", "QUILLANE", "1.0", "01-JAN-2026", 6, kUnit, st);
        ASSERT_EQ(st, 0);
        EFDPAR(st);
        ASSERT_EQ(st, 0);
        DACHIC("DISP DEVICE", kScreen);
        DWINIT("QUILLANE", "1.0", "TARVO PROG VERS DATE", 18, st);
        ASSERT_EQ(st, 0);
        // Issued hands over the messages so far and empties the list. Dropping those of the set-up
        // here lets a test compare the next call's result with an exact list.
        Issued();
    }
    // The display manager and the drivers are put back before the base fixture closes down, so no
    // display or installed driver is carried into the next test.
    void TearDown() override {
        KestraResetForTests();
        VxResetForTests();
        capture::Reset();
        EflibObjectsTest::TearDown();
    }

    // EFGRBG, the graph routine, then the display read back while it is still being drawn.
    template <typename F>
    static std::int32_t Draw(F graph) {
        // The start value -9 is no status these tests expect, so a routine that forgets to set its
        // status shows up as a mismatch instead of passing as 0.
        std::int32_t st = -9;
        EFGRBG(st);
        // This has to be EXPECT and not ASSERT: the ASSERT macros return without a value, which
        // does not compile in a function that returns the status.
        EXPECT_EQ(st, 0);
        std::int32_t status = -9;
        // The display is left open on return, whatever the status, because the readers need it.
        // The caller must call End before it draws again.
        graph(status);
        return status;
    }
    // The two statuses are dropped on purpose of use: End is also called after a refused graph,
    // since EFGRBG has opened the drawing by then even if no curve followed.
    static void End() {
        std::int32_t a = 0, b = 0;
        DWEDIS(a);
        DWEDRW(b);
    }
    // The graph is looked up by name at each call, and the slot found is used directly as a
    // zero-based index. The result is a reference into the display manager's own state, not a
    // copy, so its contents change with the next display action.
    static kestra_detail::Graph& Shown() {
        std::int32_t type = 0, slot = 0, st = 0;
        DWWFND("GRAPH", "EFLIB GRAPH", type, slot, st);
        EXPECT_EQ(st, 0);
        return kestra_detail::Kes().graphs[static_cast<std::size_t>(slot)];
    }
    // The curves of the library's graph in their order.
    static std::vector<Curve> Curves() {
        std::vector<Curve> out;
        const kestra_detail::Graph& g = Shown();
        for (std::int32_t k = 0; k < g.curve_count; ++k) {
            std::int32_t id = g.curve_ids[static_cast<std::size_t>(k)], st = 0;
            Curve c;
            // DWOARR and DWOLEG are given no curve id and answer for the current curve, so the
            // curve must be made current before they are called. Reading the curves therefore
            // changes which one is current.
            DWWNCU(id, st);
            for (const char* axis : {"X", "Y"}) {
                std::int32_t vid = -1;
                DWOARR("GET", axis, vid);
                std::int32_t n = DWWVLN(vid);
                std::vector<float> v(static_cast<std::size_t>(n));
                // The display manager counts vector elements from 1, so 1 and n ask for the whole
                // vector. The length is fetched first because v must already have room for n
                // values.
                DWWGVR(vid, 1, n, v.data(), st);
                (axis[0] == 'X' ? c.x : c.y) = v;
            }
            c.legend.assign(60, ' ');
            DWOLEG("GET", c.legend);
            // The reader works on a blank-padded field, so the trailing blanks are cut. For a
            // field of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
            // an empty string.
            c.legend.erase(c.legend.find_last_not_of(' ') + 1);
            c.type.assign(12, ' ');
            DWOCTY("GET", id, c.type);
            c.type.erase(c.type.find_last_not_of(' ') + 1);
            out.push_back(c);
        }
        return out;
    }
    // Reads the text block of the graph, which is where the parameter legend goes; the curve names
    // are separate and come from DWOLEG. An empty result means that no block was written.
    static std::vector<std::string> LegendLines() {
        const kestra_detail::Graph& g = Shown();
        std::vector<std::string> lines;
        for (std::int32_t k = 0; k < g.text_count; ++k) {
            std::string l = g.text[static_cast<std::size_t>(k)];
            lines.push_back(l.erase(l.find_last_not_of(' ') + 1));
        }
        return lines;
    }
    static std::string AxisTitle(const char* axis) {
        std::string t(60, ' ');
        DWOATI("GET", axis, t);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
    static std::string Title(std::int32_t line) {
        std::string t(60, ' ');
        DWOTIT("GET", line, t);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
    static std::string Spacing(const char* axis) {
        std::string s(8, ' ');
        DWOASP("GET", axis, s);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // The graph routines take names as fixed-width, blank-padded fields, so the length must match
    // the routine: 8 for spectra and 16 for SN curves.
    static std::vector<std::string> Names(std::initializer_list<const char*> names, std::size_t len) {
        std::vector<std::string> v;
        for (const char* n : names) v.push_back(Pad(n, len));
        return v;
    }
    // The status counts the names left out: 0 when each was drawn, 2 when two of three were
    // skipped, and -1 when no curve came out at all. The padded names live until Draw returns, and
    // Draw runs the lambda at once.
    static std::int32_t WaveGraph(std::initializer_list<const char*> names) {
        const auto v = Names(names, 8);
        return Draw([&](std::int32_t& s) { EFGRWS(static_cast<std::int32_t>(v.size()), v.data(), s); });
    }
    static std::int32_t SnGraph(std::initializer_list<const char*> names) {
        const auto v = Names(names, 16);
        return Draw([&](std::int32_t& s) { EFGRSN(static_cast<std::int32_t>(v.size()), v.data(), s); });
    }
    // The spacing is the step between directions in degrees. It matters for the cosine functions,
    // which are computed over -90 to 90, and not for a user table that brings its own directions.
    static std::int32_t SpreadingGraph(const char* name, float spacing) {
        return Draw([&](std::int32_t& s) { EFGRSP(Pad(name, 8), spacing, s); });
    }
    // A JONSWAP spectrum: Hs, Tz, peak frequency, alpha, gamma, sigma-a, sigma-b.
    static void Jonswap(const char* name, float gamma, float hs = 4.0f) {
        // The points and the other parameters are the same for each call, so two of these spectra
        // can differ in their legend just by gamma and Hs. The frequencies ascend, which the
        // reversal for wave periods depends on.
        AddCurveFunction(name, "WAV-SPC-JONSWAP", {1001, hs, 8.0f, 0.6f, 0.01f, gamma, 0.07f, 0.09f},
                         {0.2f, 0.5f, 1.0f}, {0.1f, 2.0f, 0.3f},
                         {"JONSWAP", "Angular frequency (rad/s)", "Spectral density (m**2 s)"});
    }
};

TEST_F(Graphs, BeginCreatesTheDisplaysOnceAndPreparesADrawing) {
    std::int32_t st = -9;
    EFGRBG(st);
    EXPECT_EQ(st, 0);
    std::int32_t type = 0, slot = 0, found = 0;
    // Both displays must exist after one begin, although the tests below read EFLIB GRAPH alone.
    for (const char* name : {"EFLIB GRAPH", "EFLIB PHASE"}) {
        DWWFND("GRAPH", name, type, slot, found);
        EXPECT_EQ(found, 0) << name;
    }
    std::string mode(8, ' ');
    DWOGAD("GET", mode);
    EXPECT_EQ(mode.substr(0, 6), "Adjust");
    EXPECT_TRUE(DWWCHK("Drawing GRA", true, 0, "TEST"));   // the graph display is being drawn
    End();
    // The next action reuses the displays and starts with no curves and no vectors.
    Jonswap("J1", 3.3f);
    EXPECT_EQ(WaveGraph({"J1"}), 0);
    End();
    EFGRBG(st);
    EXPECT_EQ(st, 0);
    // J1 left one curve in this graph, so a count of 0 shows that the begin cleared the reused
    // display. The vector behind a curve must be emptied as well, which the length of vector 1
    // shows.
    EXPECT_EQ(Shown().curve_count, 0);
    EXPECT_EQ(DWWVLN(1), 0);
    End();
}

TEST_F(Graphs, BeginFailsWhenTheDisplaysCannotBeMadeOrTheDeviceIsWrong) {
    for (const char* other : {"G1", "G2", "G3", "G4"}) {
        std::int32_t st = 0;
        DWNDIS("GRAPH", other, st);
        ASSERT_EQ(st, 0);
    }
    std::int32_t st = -9;
    EFGRBG(st);   // only one graph slot is left for two displays
    EXPECT_EQ(st, 1);

    // The reset frees the four graph slots filled above, so the second failure can come from the
    // device alone. It also drops the set-up of the display manager, which is why DWINIT is called
    // again.
    KestraResetForTests();
    DWINIT("QUILLANE", "1.0", "", 18, st);
    DACHIC("DISP DEVICE", 77);   // no driver serves it
    EFGRBG(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(Said("WARNING: Display device setting is in error"));
    EXPECT_FALSE(DWWCHK("Drawing", true, 0, "TEST"));   // nothing was left begun
}

TEST_F(Graphs, WaveSpectrumLegendsByCase) {
    Jonswap("J1", 3.3f);
    Jonswap("J2", 2.0f);
    // 4.000004 is about one part in a million above 4.0 and is still a different float, so an
    // exact comparison would drop Hs from the legend of J1 and J3.
    Jonswap("J3", 3.3f, 4.000004f);   // within the relative tolerance of J1
    // G1 has the same numbers as J1 in the same positions, including 0.01 and 3.3. A comparison by
    // position alone would list them as identical alpha and gamma; the expected legend stops at
    // Omega-P because the types differ.
    AddCurveFunction("G1", "WAV-SPC-GAMMA", {1001, 4.0f, 8.0f, 0.6f, 0.01f, 3.3f}, {0.2f, 0.4f}, {1.0f, 2.0f});
    AddCurveFunction("P1", "WAV-SPC-PM", {1001, 2.5f, 7.0f, 0.7f}, {0.2f, 0.4f}, {1.0f, 2.0f});
    AddCurveFunction("T1", "WAV-SPC-TH", {1001, 3.0f, 9.0f, 0.5f}, {0.2f, 0.4f}, {1.0f, 2.0f});
    AddCurveFunction("O1", "WAV-SPC-OCHIHUBB", {1001, 5.0f, 9.0f, 2.0f, 12.0f, 1.5f, 3.0f, 7.0f, 2.5f},
                     {0.2f, 0.4f}, {1.0f, 2.0f});
    // One spectrum lists its own values under Parameter values; several list what they share under
    // Identical parameters. J1 and J2 differ in gamma, 3.3 against 2.0, so that line is missing,
    // while J1 and J3 keep it. Small values change format: 0.6 is printed plain and 0.01 as
    // 1.0E-02.
    const struct {
        std::initializer_list<const char*> names;
        std::vector<std::string> legend;
    } cases[] = {
        {{"P1"}, {"Parameter values", "Hs               2.5", "Tz               7.0", "Omega-P          0.7"}},
        {{"J1", "J2"},
         {"Identical parameters", "Hs               4.0", "Tz               8.0", "Omega-P          0.6",
          "Alpha        1.0E-02", "Sigma-A      7.0E-02", "Sigma-B      9.0E-02"}},
        {{"J1", "J3"},
         {"Identical parameters", "Hs               4.0", "Tz               8.0", "Omega-P          0.6",
          "Alpha        1.0E-02", "Gamma            3.3", "Sigma-A      7.0E-02", "Sigma-B      9.0E-02"}},
        // General Gamma against another type: l and n (or alpha and gamma) never agree.
        {{"G1", "J1"}, {"Identical parameters", "Hs               4.0", "Tz               8.0", "Omega-P          0.6"}},
        {{"J1", "G1"}, {"Identical parameters", "Hs               4.0", "Tz               8.0", "Omega-P          0.6"}},
        {{"T1"}, {"Parameter values", "Hs               3.0", "Omega-P          0.5"}},
        {{"O1"},
         {"Parameter values", "Hs swell         2.0", "Tp swell        12.0", "Sh swell         1.5",
          "Hs wind          3.0", "Tp wind          7.0", "Sh wind          2.5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WaveGraph(c.names), 0) << *c.names.begin();
        EXPECT_EQ(LegendLines(), c.legend) << *c.names.begin();
        EXPECT_EQ(Title(5), "Wave Spectrum");
        End();
    }
    // Every parameter differs: no text block at all.
    EXPECT_EQ(WaveGraph({"P1", "T1"}), 0);
    // P1 has 2.5, 7.0 and 0.7 where T1 has 3.0, 9.0 and 0.5, so nothing is shared and even the
    // heading line must be left out.
    EXPECT_TRUE(LegendLines().empty());
    End();
}

TEST_F(Graphs, WaveSpectrumPointsTitlesAndAbscissa) {
    Jonswap("J1", 3.3f);
    EXPECT_EQ(WaveGraph({"J1"}), 0);
    auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    // Exact comparison is right here: on the frequency axis the stored floats are passed on
    // without any arithmetic.
    EXPECT_EQ(curves[0].x, (std::vector<float>{0.2f, 0.5f, 1.0f}));
    EXPECT_EQ(curves[0].y, (std::vector<float>{0.1f, 2.0f, 0.3f}));
    EXPECT_EQ(curves[0].legend, "J1");
    EXPECT_EQ(curves[0].type, "Points");
    EXPECT_EQ(AxisTitle("X"), "Angular frequency (rad/s)");
    EXPECT_EQ(AxisTitle("Y"), "Spectral density (m**2 s)");
    End();
    // Wave periods ascend: both arrays reversed.
    DACHIC("ABSCISSA AXIS", 2);
    // A period is 2 pi divided by the frequency, so 0.2, 0.5 and 1.0 rad/s become about 31.42,
    // 12.57 and 6.28 s. Reversing the order makes the abscissa ascend, and the ordinates must turn
    // with it or each would belong to the wrong period. Their values are not rescaled.
    EXPECT_EQ(WaveGraph({"J1"}), 0);
    curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].x.size(), 3u);
    EXPECT_NEAR(curves[0].x[0], 2 * M_PI / 1.0, 1e-4);
    EXPECT_NEAR(curves[0].x[2], 2 * M_PI / 0.2, 1e-3);
    EXPECT_EQ(curves[0].y, (std::vector<float>{0.3f, 2.0f, 0.1f}));
    EXPECT_EQ(AxisTitle("X"), "Wave period (seconds)");
    End();
    DACHIC("ABSCISSA AXIS", 3);
    EXPECT_EQ(WaveGraph({"J1"}), 0);
    EXPECT_EQ(AxisTitle("X"), "Wave length (m)");
    End();
}

TEST_F(Graphs, WaveSpectraLeftOutAreReportedAndCounted) {
    Jonswap("J1", 3.3f);
    AddCurveFunction("EMPTY", "WAV-SPC-PM", {1001, 2.0f, 6.0f}, {}, {});
    Issued();
    // GONE is not stored and EMPTY is stored without points, so two of three are left out and the
    // status is 2. J1 between them is still drawn, and the messages follow the order of the names.
    EXPECT_EQ(WaveGraph({"GONE", "J1", "EMPTY"}), 2);
    const auto lines = Issued();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "    * Wave spectrum GONE     does not exist.");
    EXPECT_EQ(lines[1], "    * Wave spectrum EMPTY    has not been calculated.");
    EXPECT_EQ(Curves().size(), 1u);
    End();
    // With no curve left the status is -1 and not the count 2, so a caller can tell an empty graph
    // from a partly filled one.
    EXPECT_EQ(WaveGraph({"GONE", "EMPTY"}), -1);
    EXPECT_TRUE(Said("No wave spectrum is displayed"));
    EXPECT_TRUE(Curves().empty());
    End();
}

TEST_F(Graphs, AChoiceOfMoreSpectraOrSnCurvesThanAGraphHoldsIsRefusedWhole) {
    // 49 and 50 spectra are drawn whole; 51 are refused before a curve is made, naming the limit.
    for (const std::int32_t count : {49, 50, 51}) {
        std::vector<std::string> names;
        for (std::int32_t i = 1; i <= count; ++i) {
            const std::string name = "J" + std::to_string(i);
            // Hs rises by 0.01 with each curve, from 1.01 for J1 to 1.51 for J51, so the spectra
            // are distinct and not repeats of one.
            Jonswap(name.c_str(), 3.3f, 1.0f + 0.01f * static_cast<float>(i));
            names.push_back(Pad(name.c_str(), 8));
        }
        Issued();
        const std::int32_t status = Draw([&](std::int32_t& s) { EFGRWS(count, names.data(), s); });
        if (count <= 50) {
            EXPECT_EQ(status, 0) << count;
            const auto curves = Curves();
            ASSERT_EQ(curves.size(), static_cast<std::size_t>(count));
            // The legend of the last curve is checked besides the count, so a graph that dropped
            // the final name and drew another twice would not pass.
            EXPECT_EQ(curves.back().legend, "J" + std::to_string(count));
        } else {
            EXPECT_EQ(status, -1);
            EXPECT_TRUE(Said("Too many curves: 51 wave spectra were chosen, and a graph holds at most 50."));
            EXPECT_TRUE(Curves().empty());
        }
        End();
    }
    // This test stores no SN curve called C1. The refusal has to come from the count of 51, before
    // any name is looked up.
    const std::vector<std::string> sn(51, Pad("C1", 16));
    Issued();
    EXPECT_EQ(Draw([&](std::int32_t& s) { EFGRSN(51, sn.data(), s); }), -1);
    EXPECT_TRUE(Said("Too many curves: 51 SN curves were chosen, and a graph holds at most 50."));
    EXPECT_TRUE(Curves().empty());
    End();
}

TEST_F(Graphs, EarthquakeSpectraOnLogarithmicAxes) {
    AddCurveFunction("EQ1", "EQU-SPC", {3}, {0.1f, 1.0f, 10.0f}, {5.0f, 2.0f, 0.5f},
                     {"Quake", "Period (s)", "Acceleration (m/s**2)"});
    const auto names = Names({"EQ1", "EQ9"}, 8);
    Issued();
    // EQ9 is missing and EQ1 is drawn, which gives status 1. The values read back below are the
    // stored ones and not their logarithms: the LOG spacing belongs to the axis and leaves the
    // points alone.
    EXPECT_EQ(Draw([&](std::int32_t& s) { EFGREQ(2, names.data(), s); }), 1);
    EXPECT_TRUE(Said("Earthquake spectrum EQ9      does not exist."));
    EXPECT_EQ(Spacing("X"), "LOG");
    EXPECT_EQ(Spacing("Y"), "LOG");
    EXPECT_EQ(AxisTitle("X"), "Period (s)");
    EXPECT_EQ(AxisTitle("Y"), "Acceleration (m/s**2)");
    EXPECT_EQ(Title(5), "Earthquake Spectrum");
    EXPECT_EQ(Curves().at(0).y, (std::vector<float>{5.0f, 2.0f, 0.5f}));
    End();
}

TEST_F(Graphs, CosinePowerSpreadingPoints) {
    AddCurveFunction("COS2", "WAV-SPR-COS", {2.0f}, {}, {}, {"Cosine squared"});
    // The expected points are cos squared divided by their sum. At 45 degrees the raw values are
    // 0, 0.5, 1, 0.5 and 0 with the sum 2, which gives 0.25, 0.5 and 0.25 inside; at 90 degrees
    // the sum is 1 and the peak stays 1.
    const struct {
        float spacing;
        std::vector<float> x, y;
    } cases[] = {
        {90.0f, {-90, 0, 90}, {0, 1, 0}},
        {45.0f, {-90, -45, 0, 45, 90}, {0, 0.25f, 0.5f, 0.25f, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpreadingGraph("COS2", c.spacing), 0);
        const auto curves = Curves();
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[0].x, c.x);
        ASSERT_EQ(curves[0].y.size(), c.y.size());
        for (std::size_t k = 0; k < c.y.size(); ++k) EXPECT_NEAR(curves[0].y[k], c.y[k], 1e-6) << c.spacing;
        EXPECT_EQ(curves[0].type, "Points");
        // The weights of the spreading routine over the same directions, as a hatched histogram.
        EXPECT_EQ(curves[1].type, "Histogram");
        EXPECT_EQ(curves[1].x, c.x);
        // The histogram holds weights, so they must add up to 1 whatever the spacing. The
        // tolerance allows for the rounding of the float sum.
        float sum = 0;
        for (float w : curves[1].y) sum += w;
        EXPECT_NEAR(sum, 1.0f, 1e-5);
        // Slot 0 belongs to the points and slot 1 to the histogram, in the order of the curves.
        const auto& slots = Shown().slots;
        EXPECT_EQ(slots[0].marker_type, 0);   // "None"
        EXPECT_GT(slots[1].fill_type, 0);
        EXPECT_EQ(Title(5), "Wave Spreading function: COS2, Cos**2");
        EXPECT_EQ(Title(6), "Cosine squared");
        EXPECT_EQ(AxisTitle("X"), "Relative wave direction (Deg)");
        EXPECT_EQ(AxisTitle("Y"), "Weight");
        End();
    }
}

TEST_F(Graphs, SpreadingSpacingLimit) {
    AddCurveFunction("COS4", "WAV-SPR-COS", {4.0f}, {}, {});
    // The limit itself is refused, as are zero and negative steps, which could not lead from -90
    // to 90. Each refusal must leave the graph without curves, yet the display is still open and
    // needs its End.
    for (float refused : {0.5027933f, 0.0f, -5.0f}) {
        Issued();
        EXPECT_EQ(SpreadingGraph("COS4", refused), -1) << refused;
        const auto lines = Issued();
        ASSERT_EQ(lines.size(), 2u) << refused;
        EXPECT_EQ(lines[0], "   ** Spacing too small. Max value is: 0.5027933");
        EXPECT_EQ(lines[1], "      Cannot display wave spreading function: COS4");
        EXPECT_TRUE(Curves().empty());
        End();
    }
    // The next float above the limit is the smallest step accepted. 180 divided by it is just
    // under 358 steps, or about 359 directions; rounding may cost one point, hence the range of
    // 358 to 359. Both ends must still fall exactly on -90 and 90.
    EXPECT_EQ(SpreadingGraph("COS4", std::nextafterf(0.5027933f, 1.0f)), 0);
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_LE(curves[0].x.size(), 359u);
    EXPECT_GE(curves[0].x.size(), 358u);
    EXPECT_EQ(curves[0].x.front(), -90.0f);
    EXPECT_EQ(curves[0].x.back(), 90.0f);
    End();
}

TEST_F(Graphs, UserSpreadingFunctionsAndMissingOnes) {
    // A user table is stored in radians and drawn in degrees: 0.5235988 becomes 30. It gives one
    // curve without the histogram of weights, and the title has no exponent after the name.
    AddCurveFunction("USR", "WAV-SPR-USER", {3}, {-0.5235988f, 0.0f, 0.5235988f}, {0.25f, 0.5f, 0.25f});
    AddCurveFunction("NOPTS", "WAV-SPR-USER", {0}, {}, {});
    EXPECT_EQ(SpreadingGraph("USR", 0.0f), 0);   // the spacing is not asked for a table
    auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].x.size(), 3u);
    EXPECT_NEAR(curves[0].x[0], -30.0f, 1e-4);
    EXPECT_NEAR(curves[0].x[2], 30.0f, 1e-4);
    EXPECT_EQ(Title(5), "Wave Spreading function: USR");
    End();
    Issued();
    EXPECT_EQ(SpreadingGraph("NOPTS", 0.0f), -1);
    EXPECT_TRUE(Said("No points specified for wave spreading function NOPTS"));
    End();
    Issued();
    EXPECT_EQ(SpreadingGraph("GONE", 10.0f), -1);
    const auto lines = Issued();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "   ** Wave spreading function GONE does not exist.");
    End();
}

TEST_F(Graphs, SnCurveCornerPointsByBranches) {
    // The parameters run slope, knee stress, log10 of the knee's cycles and logA for the first
    // branch, the same four for the second, then slope and logA for the third. Zeros mark what a
    // curve does not have.
    AddSnCurve({"ONE-TAIL", {3, 50, 7, 12.1f, 0, 0, 0, 0, 0, 0}, "Horisontal tail"});
    AddSnCurve({"ONE-SLOPE", {3, 50, 7, 12.1f, 5, 0, 0, 15.5f, 0, 0}});
    AddSnCurve({"TWO-KNEE", {3, 50, 6.5f, 12.1f, 5, 20, 8, 15.5f, 7, 17}, "Arbitrary tail", "Arbitrary tail"});
    AddSnCurve({"TWO-TAIL", {3, 50, 6.5f, 12.1f, 5, 20, 8.4f, 15.5f, 0, 0}, "Arbitrary tail", "Horisontal tail"});
    const auto p = [](double e) { return static_cast<float>(std::pow(10.0, e)); };
    // On a branch log10 N = logA - m log10 S. Each curve starts at ten times the first knee
    // stress: for 500 that is 12.1 - 3 * 2.699, about 4.003. It then passes through its knees. A
    // sloping end stops at a tenth of the last knee stress, 50 to 5 or 20 to 2, while a horizontal
    // tail keeps the stress, here out to 10^9 or 10^10 cycles.
    const struct {
        const char* name;
        std::vector<float> x, y;
    } cases[] = {
        {"ONE-TAIL", {p(12.1 - 3 * std::log10(500.0)), p(7), p(9)}, {500, 50, 50}},
        {"ONE-SLOPE", {p(12.1 - 3 * std::log10(500.0)), p(7), p(15.5 - 5 * std::log10(5.0))}, {500, 50, 5}},
        {"TWO-KNEE", {p(12.1 - 3 * std::log10(500.0)), p(6.5), p(8), p(17 - 7 * std::log10(2.0))}, {500, 50, 20, 2}},
        {"TWO-TAIL", {p(12.1 - 3 * std::log10(500.0)), p(6.5), p(8.4), p(10)}, {500, 50, 20, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnGraph({c.name}), 0) << c.name;
        const auto curves = Curves();
        ASSERT_EQ(curves.size(), 1u) << c.name;
        EXPECT_EQ(curves[0].legend, c.name);
        ASSERT_EQ(curves[0].x.size(), c.x.size()) << c.name;
        for (std::size_t k = 0; k < c.x.size(); ++k) {
            // Cycles run from about 10^4 to nearly 10^15, so they are compared by ratio; one
            // absolute tolerance could not fit both ends.
            EXPECT_NEAR(curves[0].x[k] / c.x[k], 1.0f, 1e-5) << c.name << " " << k;
            EXPECT_NEAR(curves[0].y[k], c.y[k], 1e-4) << c.name << " " << k;
        }
        EXPECT_EQ(Spacing("X"), "LOG");
        EXPECT_EQ(AxisTitle("X"), "Number of cycles");
        EXPECT_EQ(AxisTitle("Y"), "Stress");
        EXPECT_EQ(Title(5), "SN curve");
        End();
    }
    EXPECT_EQ(SnGraph({"ONE-SLOPE"}), 0);
    // Only values above 0; with the stochastic flag on (as at start) logK0 and its deviation.
    EXPECT_EQ(LegendLines(), (std::vector<std::string>{"Parameter values", "M0              3.0", "S0             50.0",
                                                       "logN0           7.0", "logA0          12.1",
                                                       "M1              5.0", "logA1          15.5",
                                                       "logK0          12.1", "S(lK0)          0.0"}));
    End();
}

TEST_F(Graphs, StochasticSnCurveAndSeveralNames) {
    AddSnCurve({"STO", {3, 50, 7, 12.1f, 0, 0, 0, 0, 0, 0}, "Horisontal tail", "Aligned with second", {0, 0, 0}, 0.2f});
    AddSnCurve({"DET", {3, 40, 7, 11.9f, 0, 0, 0, 0, 0, 0}, "Horisontal tail"});
    EXPECT_EQ(SnGraph({"STO"}), 0);
    auto curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].legend, "STO, Deterministic");
    EXPECT_EQ(curves[1].legend, "STO, Stochastic mean");
    // The mean curve uses logK0, which is logA0 plus two deviations: 12.1 + 2 * 0.2 = 12.5. At the
    // same number of cycles that shift of 0.4 raises the stress by 10^(0.4 / 3), about 1.36,
    // because the slope is 3. The cycles must therefore be equal and each stress lifted by the
    // same factor.
    const float lift = static_cast<float>(std::pow(10.0, 0.4 / 3.0));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(curves[1].y[k] / curves[0].y[k], lift, 1e-5);
        EXPECT_EQ(curves[1].x[k], curves[0].x[k]);
    }
    const auto legend = LegendLines();
    ASSERT_GE(legend.size(), 2u);
    EXPECT_EQ(legend[legend.size() - 2], "logK0          12.5");
    EXPECT_EQ(legend.back(), "S(lK0)          0.2");
    End();
    // Two names: no stochastic mean, no legend.
    EXPECT_EQ(SnGraph({"STO", "DET"}), 0);
    curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].legend, "STO");
    EXPECT_EQ(curves[1].legend, "DET");
    EXPECT_TRUE(LegendLines().empty());
    End();
    // With the flag off a single stochastic curve is drawn alone, without logK0.
    std::int32_t off = 0;
    // EFSTOC takes its value by reference, so the 0 has to be passed in a variable. After this the
    // legend must end at logA0.
    EFSTOC("PUT", off);
    EXPECT_EQ(SnGraph({"STO"}), 0);
    EXPECT_EQ(Curves().size(), 1u);
    EXPECT_EQ(LegendLines().back(), "logA0          12.1");
    End();
}

TEST_F(Graphs, SnCurvesThatCannotBeDrawn) {
    AddMemberCurve("MEMBER");
    AddSnCurve({"BAD", {3, 0, 7, 12, 0, 0, 0, 0, 0, 0}});   // no stress at the knee
    AddSnCurve({"GOOD", {3, 50, 7, 12.1f, 0, 0, 0, 0, 0, 0}, "Horisontal tail"});
    Issued();
    // Three of the four names are left out and the status counts them. GOOD stands last, so its
    // curve also shows that the routine goes on after each refusal.
    EXPECT_EQ(SnGraph({"MEMBER", "GONE", "BAD", "GOOD"}), 3);
    const auto lines = Issued();
    EXPECT_EQ(lines, (std::vector<std::string>{"    * SN curve MEMBER belongs to the elevation",
                                               "      dependent type that is not supported",
                                               "      in Display feature.", "    * SN curve GONE does not exist.",
                                               "    * Too many curves. Display of BAD ignored."}));
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    // A knee stress of 0 has no finite logarithm, so points worked out from it would not be finite
    // either.
    for (float v : curves[0].x) EXPECT_TRUE(std::isfinite(v));
    End();
    EXPECT_EQ(SnGraph({"BAD"}), -1);
    EXPECT_TRUE(Said("No SN curve is displayed"));
    End();
}


// ---------------------------------------------------------------- the display callback

constexpr std::int32_t kPlotter = 35;

// These tests go through the callbacks, which read the user's choices from the form buffer and
// open and close the drawing themselves. No End is needed, and the curves are read after the
// action is over.
class DisplayCallback : public Graphs {
protected:
    void SetUp() override {
        Graphs::SetUp();
        // The same capture driver serves both devices. The log gives the driver number in
        // brackets, and that tells a drawing on the screen from one on the plotter.
        VxInstallDriver(VxDriverNumber(kPlotter), capture::CAPDRV);
        DACHIC("PLOT DEVICE", kPlotter);
        DACHTC("FIL PLO PRFX", (dir_ / "").string());
        Jonswap("J1", 3.3f);
        Jonswap("J2", 2.0f);
        AddCurveFunction("COS2", "WAV-SPR-COS", {2.0f}, {}, {});
        AddSnCurve({"ZEV-B1", {3, 50, 7, 12.1f, 0, 0, 0, 0, 0, 0}, "Horisontal tail"});
        AddSnCurve({"ZEV-C", {3, 40, 7, 11.9f, 0, 0, 0, 0, 0, 0}, "Horisontal tail"});
        Enter(2);   // the callbacks must come back here
    }
    // Besides the status, each call checks that the callback came back to level 2 and closed its
    // drawing. Failing actions go through here too, so an early return that skips the clean-up is
    // caught.
    static std::int32_t Call(void (*cbk)(std::string_view, std::int32_t&), std::string_view action) {
        std::int32_t status = -9;
        cbk(action, status);
        EXPECT_EQ(Current(), 2) << action;
        EXPECT_FALSE(DWWCHK("Drawing", true, 0, "TEST")) << action << ": the drawing was left open";
        return status;
    }
    // The form buffer takes a list as one string of equal, blank-padded fields, so len must be the
    // width the callback reads: 8 for spectra, 16 for SN curves.
    static void PutTexts(const char* key, std::initializer_list<const char*> names, std::size_t len) {
        std::string area;
        for (const char* n : names) area += Pad(n, len);
        std::int32_t out = 0, st = 0;
        XSPTVC(key, area, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(len));
        ASSERT_EQ(st, 0);
    }
    static std::vector<std::string> Texts(const char* key, std::size_t len) {
        // There is room for 100 entries. The buffer reports in n how many it filled, and the rest
        // of the area is ignored.
        std::string area(len * 100, ' ');
        std::int32_t n = 0, st = 0;
        XSGTVC(key, area, 100, n, st, static_cast<std::int32_t>(len));
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < n; ++i) {
            std::string s = area.substr(static_cast<std::size_t>(i) * len, len);
            out.push_back(s.erase(s.find_last_not_of(' ') + 1));
        }
        return out;
    }
    static std::string Setting(const char* key) {
        std::string v(80, ' ');
        DAGETC(key, v);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    // The legends of the curves the last action left in the library's graph.
    static std::vector<std::string> Legends() {
        std::int32_t st = 0;
        // The action has already been closed, so the library's graph is made the current display
        // again before its curves are read.
        DWSDIS("GRAPH", "EFLIB GRAPH", st);
        std::vector<std::string> out;
        for (const Curve& c : Curves()) out.push_back(c.legend);
        return out;
    }
};

TEST_F(DisplayCallback, WaveSpectraAreDrawnAndRecorded) {
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+MNm+Fil"), 0);
    EXPECT_EQ(Texts("MName", 8), (std::vector<std::string>{"J1", "J2"}));
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Upd"), 0);
    // Nothing selected: message, new try, status 1, nothing recorded.
    Issued();
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 1);
    EXPECT_TRUE(Said("No wave spectra are selected"));
    std::int32_t again = 0, st = 0;
    XSGINT("XS New Try", again, st);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(Setting("DISPLAY ACTION"), "");

    // A name no longer stored is reported and skipped; the command is done.
    BfResetAll();
    // The form buffer was cleared just before, so neither the new-try flag nor the selection of
    // the earlier calls can affect this one.
    PutTexts("MName", {"J1", "GONE"}, 8);
    // The capture log is emptied so that the screen driver's number found below must come from
    // this action.
    capture::Reset();
    Issued();
    // The graph routine leaves out one of two names, yet the callback reports 0: a partly drawn
    // graph counts as done. Status 1 is kept for an action that draws nothing.
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 0);
    EXPECT_EQ(Issued(), std::vector<std::string>{"    * Wave spectrum GONE     does not exist."});
    EXPECT_EQ(Legends(), std::vector<std::string>{"J1"});
    EXPECT_NE(capture::Text().find("[" + std::to_string(VxDriverNumber(kScreen)) + "]"), std::string::npos);
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WSP+Acc");
    EXPECT_EQ(Setting("DISPLAY ORIGIN"), "EFLIB");
    EXPECT_EQ(Texts("SetAppFlag", 12), (std::vector<std::string>{"AllowPlot", "Plot"}));
    std::vector<std::string> shown(3, std::string(8, ' '));
    std::int32_t n = 0;
    DAGETA("DISPLAY ID Mname", 3, 1, n, shown.data(), st);
    // The record keeps the names as they were chosen, GONE included, and not just the ones that
    // were drawn.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(shown[1], "GONE    ");

    // Nothing drawn: status 1, the last display stays recorded.
    BfResetAll();
    PutTexts("MName", {"GONE"}, 8);
    EXPECT_EQ(Call(EFCDIS, "Dis+EqS+Acc"), 1);
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 1);
    // The two failed actions must leave the earlier record in place, since a refresh or plot works
    // from it.
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WSP+Acc");
    // The displays cannot be prepared: nothing dispatched.
    DACHIC("DISP DEVICE", 77);
    PutTexts("MName", {"J1"}, 8);
    Issued();
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 1);
    // If the action had still been dispatched, a message about a wave spectrum could have
    // appeared; its absence shows that the callback stopped at the failed begin.
    EXPECT_FALSE(Said("Wave spectrum"));
}

// Nothing can be drawn: the display is refused and not recorded, so PLOT never draws it.
TEST_F(DisplayCallback, WaveStatisticsAreRefusedAndNotRecorded) {
    // The recorded action is emptied first, so the check at the end shows that the refused display
    // did not record itself.
    DACHTC("DISPLAY ACTION", "");
    EXPECT_EQ(Call(EFCDIS, "Dis+WST+Acc"), 1);
    EXPECT_TRUE(Said("Sorry, display of wave statistics not programmed: nothing is drawn"));
    EXPECT_EQ(Setting("DISPLAY ACTION"), "");
}

TEST_F(DisplayCallback, SpreadingFunctions) {
    std::int32_t st = 0;
    XSPTXT("Name", "COS2", st);
    // The update after a name is chosen offers a spacing of 30 degrees for the cosine function,
    // read back below.
    EXPECT_EQ(Call(EFCDIS, "Dis+WSF+Nam+Upd"), 0);
    float space = 0.0f;
    XSGREA("Space", space, st);
    EXPECT_EQ(space, 30.0f);
    XSPREA("Space", 45.0f, st);
    EXPECT_EQ(Call(EFCDIS, "Dis+WSF+Acc"), 0);
    EXPECT_EQ(Legends().size(), 2u);
    EXPECT_EQ(Setting("DISPLAY ID Name"), "COS2");
    DAGERC("DISPLAY ID Space", space);
    EXPECT_EQ(space, 45.0f);
    // 0.25 is under the smallest spacing the graph accepts, so nothing is drawn and the recorded
    // spacing must stay at 45, that of the last display that worked.
    XSPREA("Space", 0.25f, st);
    EXPECT_EQ(Call(EFCDIS, "Dis+WSF+Acc"), 1);
    DAGERC("DISPLAY ID Space", space);
    EXPECT_EQ(space, 45.0f);
    XSPTXT("Name", "GONE", st);
    Issued();
    EXPECT_EQ(Call(EFCDIS, "Dis+WSF+Nam+Upd"), 1);
    EXPECT_TRUE(Said("There is no Wave Spreading Function called GONE"));
}

TEST_F(DisplayCallback, SocietyCurvesAreDrawnAndReplayed) {
    std::int32_t st = 0;
    // The society's name is also the ending of the keys that follow: with ZEV chosen, the group is
    // held under SNGrpZEV and the curve names under NameZEV.
    XSPTXT("SNSoc", "ZEV", st);
    XSPTXT("SNGrpZEV", "Older", st);
    PutTexts("NameZEV", {"ZEV-B1", "GONE", "ZEV-C"}, 16);
    EXPECT_EQ(Call(EFCDIS, "Dis+SNG+Acc"), 0);
    EXPECT_EQ(Legends(), (std::vector<std::string>{"ZEV-B1", "ZEV-C"}));
    EXPECT_EQ(Setting("SN CURVE SOCIETY"), "ZEV");
    std::vector<std::string> shown(2, std::string(16, ' '));
    std::int32_t n = 0;
    DAGETA("DISPLAY ID Mname", 2, 1, n, shown.data(), st);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(shown[0], Pad("ZEV-B1", 16));
    // A refresh draws the same curves again on the screen.
    BfResetAll();
    // The form buffer has been cleared, so the names for the refresh can come only from what the
    // last display recorded.
    EXPECT_EQ(Call(EFCPLO, "Dis+Ref+Acc"), 0);
    EXPECT_EQ(Legends(), (std::vector<std::string>{"ZEV-B1", "ZEV-C"}));
    BfResetAll();
    EXPECT_EQ(Call(EFCDIS, "Dis+SNC+Acc"), 1);
    EXPECT_TRUE(Said("No SN curves are selected"));
}

TEST_F(DisplayCallback, PlotReplaysTheLastDisplayOnThePlotDevice) {
    std::int32_t st = 0;
    Issued();
    // Nothing has been displayed in this test yet, so there is no record to replay and the refresh
    // must fail with a message.
    EXPECT_EQ(Call(EFCPLO, "Dis+Ref+Acc"), 1);
    EXPECT_TRUE(Said("No display has been performed"));
    PutTexts("MName", {"J1", "J2"}, 8);
    ASSERT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 0);
    // These are copies, so they survive the replay, which clears and refills the same graph. The
    // comparison below is exact because both drawings start from the same stored spectra.
    const auto on_screen = Curves();
    BfResetAll();
    capture::Reset();
    EXPECT_EQ(Call(EFCPLO, "Plo+Acc"), 0);
    const std::string log = capture::Text();
    EXPECT_NE(log.find("[" + std::to_string(VxDriverNumber(kPlotter)) + "]"), std::string::npos);
    std::int32_t destination = 0;
    DAGEIC("DISP DESTINA", destination);
    // The replay must leave the destination as it was, or the next ordinary display would go to
    // the plotter.
    EXPECT_EQ(destination, 1);
    DWSDIS("GRAPH", "EFLIB GRAPH", st);
    const auto plotted = Curves();
    ASSERT_EQ(plotted.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(plotted[k].legend, on_screen[k].legend);
        EXPECT_EQ(plotted[k].x, on_screen[k].x);
        EXPECT_EQ(plotted[k].y, on_screen[k].y);
    }
    EXPECT_EQ(LegendLines().front(), "Identical parameters");
    // A failing redraw restores the destination too.
    DACHTC("DISPLAY ACTION", "Dis+WSF+Acc");
    // The record is written by hand to name a function that is not stored. The replay then fails
    // while drawing, after the destination has been dealt with, and the value must be back at 1 on
    // that path as well.
    DACHTC("DISPLAY ID Name", "GONE");
    EXPECT_EQ(Call(EFCPLO, "Fil+Plo+Acc"), 1);
    DAGEIC("DISP DESTINA", destination);
    EXPECT_EQ(destination, 1);
}

}  // namespace
}  // namespace quillane::eftest
