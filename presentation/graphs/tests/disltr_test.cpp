// The long-term response graphs (against the probability level, against the wave direction, the
// sectional force diagram) drawn on the real display manager and read back with its readers.
#include <functional>

#include "presentation/graphs/tests/graph_fixture.h"
#include "shell/results/results.h"

namespace quillane::graphtest {
namespace {

// Stores small long-term results, draws them with DISLTP, DISLTD or DISLTS, and reads the picture
// back to check curves, legends, titles, messages and status. A test fills the result store first,
// then calls a helper that opens the graph, discards pending messages and makes the call; the test
// inspects the graph before it calls End(). The levels in kQ are the default for the stored
// results, so a level picks a value by its position: level 6 is the third value. The status is 0
// when everything fitted, a positive count of curves left out, or -1 when nothing was drawn.
const std::vector<float> kQ = {2, 4, 6, 8, 10};

class LongTermGraph : public GraphKindTest {
protected:
    // A long-term result of the name (created when new) with levels and values at the direction;
    // scale is parameter P5 (0: a tabulated result).
    static void Store(const std::string& name, float direction, const std::vector<float>& values, float froude = 0.0f,
                      float scale = 1.0f, const std::vector<float>& levels = kQ) {
        // The type and the three text lines are blank-padded to the widths passed on to RSLTCC, 16
        // and 72 characters. The header is put before RSLTDP adds the values under the same name,
        // and storing a second direction goes through the same two steps.
        std::string type = Pad("RESPONSE", 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t st = 0;
        RSLTCC("PUT", name, type, text, st);
        // A failed ASSERT leaves Store but not the calling test. It also needs a function
        // returning void, which is why the drawing helpers below hand their status back instead of
        // asserting on it.
        ASSERT_EQ(st, 0);
        const float par[9] = {1, 0.5f, 1, 8, scale, 1.1f, 0.01f, 0, 1};
        // The count comes from values alone, so levels must hold at least as many entries. The
        // five levels of kQ serve five values; a result with ten values has to bring ten levels of
        // its own.
        std::int32_t n = static_cast<std::int32_t>(values.size());
        RSLTDP(name, direction, froude, n, levels.data(), values.data(), 9, par, st);
        ASSERT_EQ(st, 0);
    }
    static std::vector<std::string> Padded(const Lines& names, std::size_t n) {
        std::vector<std::string> out;
        for (const auto& s : names) out.push_back(Pad(s, n));
        return out;
    }
    std::int32_t Levels(const Lines& names, const std::vector<float>& directions, const std::vector<float>& froudes = {},
                        const Lines& bodies = {}, bool slamming = false) {
        // The padded copies are named locals because the call receives bare pointers into them,
        // which must stay valid until it returns. An empty list gives a count of 0, meaning no
        // body selection or no Froude numbers.
        const auto n = Padded(names, 72), b = Padded(bodies, 17);
        Begin();
        Told();
        // The value -9 is one that no test expects, so a call that never sets its status is
        // noticed. The Told() above throws away earlier messages, leaving the test's own Told()
        // with what the drawing said.
        std::int32_t status = -9;
        DISLTP(slamming, static_cast<std::int32_t>(b.size()), b.data(), static_cast<std::int32_t>(n.size()), n.data(),
               static_cast<std::int32_t>(directions.size()), directions.data(), static_cast<std::int32_t>(froudes.size()),
               froudes.data(), status);
        return status;
    }
    std::int32_t OverDirections(const Lines& names, float level, const std::vector<float>& froudes = {},
                                bool slamming = false) {
        const auto n = Padded(names, 72);
        Begin();
        Told();
        std::int32_t status = -9;
        DISLTD(slamming, 0, nullptr, static_cast<std::int32_t>(n.size()), n.data(), level,
               static_cast<std::int32_t>(froudes.size()), froudes.data(), status);
        return status;
    }
    // Takes no result names: they are made up from a section number and the degree of freedom. The
    // range from lowest to highest includes both ends.
    std::int32_t Sections(std::int32_t dof, float level, const std::vector<float>& directions, std::int32_t lowest,
                          std::int32_t highest, const Lines& bodies = {}, const std::vector<float>& froudes = {}) {
        const auto b = Padded(bodies, 17);
        Begin();
        Told();
        std::int32_t status = -9;
        DISLTS(static_cast<std::int32_t>(b.size()), b.data(), dof, level, static_cast<std::int32_t>(directions.size()),
               directions.data(), lowest, highest, static_cast<std::int32_t>(froudes.size()), froudes.data(), status);
        return status;
    }
    static std::string Legend() {
        std::string t(60, ' ');
        DWOLTI("GET", t);
        return Trim(t);
    }
};

TEST_F(LongTermGraph, LevelsOfEveryNameAndDirectionWithAllDirectionsLast) {
    Store("HEAVE", 0.0f, {1, 2, 3, 4, 5});
    Store("HEAVE", 90.0f, {2, 3, 4, 5, 6});
    // Direction 361 lies outside the circle and marks the result over all directions. It is never
    // asked for in the direction list, yet it is drawn after the requested ones with the legend
    // "All Inc.".
    Store("HEAVE", 361.0f, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f});
    // A tabulated result holds the return-period levels after the probability levels: only the
    // first five are drawn.
    Store("ROLL", 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.0f, 0.0f, {2, 4, 6, 8, 10, 1, 5, 10, 50, 100});
    // Three names by three directions could give nine curves, but 45 degrees is stored for neither
    // result, NONE does not exist and ROLL has only direction 0. That leaves HEAVE at 0, 90 and
    // 361, then ROLL at 0: the names form the outer loop. Missing combinations cost neither a
    // message nor a status.
    EXPECT_EQ(Levels({"HEAVE", "NONE", "ROLL"}, {0.0f, 45.0f, 90.0f}), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 4u);
    const Lines legends = {c[0].legend, c[1].legend, c[2].legend, c[3].legend};
    EXPECT_EQ(legends, (Lines{"HEAVE  Dir=0.0", "HEAVE  Dir=90.0", "HEAVE  All Inc.", "ROLL  Dir=0.0"}));
    EXPECT_EQ(c[1].x, kQ);
    EXPECT_EQ(c[1].y, (std::vector<float>{2, 3, 4, 5, 6}));
    EXPECT_EQ(c[2].y, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f}));
    EXPECT_EQ(c[3].x, kQ);
    EXPECT_EQ(c[3].y, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(AxisTitle("X"), "-Log10(Prob)");
    EXPECT_EQ(AxisTitle("Y"), "Response");
    EXPECT_EQ(Legend(), "Response Variable");
    EXPECT_EQ(Title(5), "Long Term Response");
    EXPECT_EQ(Title(6), "");
    EXPECT_EQ(Told(), Lines{});
    EXPECT_EQ(Current(), 2);
    End();
}

TEST_F(LongTermGraph, LabelsAndTitlesOfEachKind) {
    struct Case {
        Lines bodies;
        std::vector<float> froudes;
        bool slamming;
        Lines legends;
        const char* legend_title;
        const char* line5;
    };
    const Case cases[] = {
        {{}, {}, false, {"HEAVE  Dir=30.0", "HEAVE  All Inc."}, "Response Variable", "Long Term Response"},
        {{"BODY1"}, {}, false, {"BODY1:  HEAVE  Dir=30.0", "BODY1:  HEAVE  All Inc."}, "Response Variable",
         "Long Term Response"},
        {{}, {0.1f}, true, {"HEAVE  Dir=30.0  Fro=0.10", "HEAVE  All Inc.  Fro=0.10"}, "Specific Point",
         "Long Term Slamming Response"},
        {{"BODY1"}, {0.1f}, false, {"BODY1:  HEAVE  Dir=30.0  Fro=0.10", "BODY1:  HEAVE  All Inc.  Fro=0.10"},
         "Response Variable", "Long Term Response"},
    };
    for (const Case& k : cases) {
        MakeCurrent(2);
        // Without a Froude list the call looks for results at Froude number 0, so they are stored
        // there. With a list they must be stored at the listed number, here 0.1, or nothing would
        // be found.
        const float froude = k.froudes.empty() ? 0.0f : k.froudes[0];
        Store("HEAVE", 30.0f, {1, 2, 3, 4, 5}, froude);
        Store("HEAVE", 361.0f, {1, 2, 3, 4, 5}, froude);
        ASSERT_EQ(Levels({"HEAVE"}, {30.0f}, k.froudes, k.bodies, k.slamming), 0) << k.legends[0];
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 2u) << k.legends[0];
        EXPECT_EQ((Lines{c[0].legend, c[1].legend}), k.legends);
        EXPECT_EQ(Legend(), k.legend_title);
        EXPECT_EQ(Title(5), k.line5);
        End();
    }
}

TEST_F(LongTermGraph, CurvesThatDoNotFitAreReportedAndCounted) {
    // Directions 0 to 51 make 52 curves against room for 50, so the last two, 50 and 51, are
    // reported by label and the status is 2. No result at 361 is stored, so no all-direction curve
    // adds to the count.
    for (int d = 0; d < 52; ++d) Store("HEAVE", static_cast<float>(d), {1, 2, 3, 4, 5});
    std::vector<float> all;
    for (int d = 0; d < 52; ++d) all.push_back(static_cast<float>(d));
    EXPECT_EQ(Levels({"HEAVE"}, all), 2);
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 50u);
    EXPECT_EQ(Told(), (Lines{"* Too many curves. Display of HEAVE  Dir=50.0 ignored",
                             "* Too many curves. Display of HEAVE  Dir=51.0 ignored"}));
    End();
}

TEST_F(LongTermGraph, ValueOverTheStoredDirectionsAtOneLevel) {
    Store("HEAVE", 0.0f, {1, 2, 3, 4, 5});
    Store("HEAVE", 90.0f, {2, 3, 4, 5, 6});
    Store("HEAVE", 180.0f, {3, 4, 5, 6, 7}, 0.0f, 1.0f, {1, 3, 5, 7, 9});   // 4 is not stored here
    // The values at 361 and at Froude number 0.2 are there to be left out: a 9 or a 7 in a curve
    // drawn without a Froude list would show that the wrong result had been picked up.
    Store("HEAVE", 361.0f, {9, 9, 9, 9, 9});
    Store("HEAVE", 0.0f, {7, 7, 7, 7, 7}, 0.2f);
    struct Case {
        float level;
        std::vector<float> froudes;
        std::vector<float> x, y;
        const char* legend;
        const char* line6;
    };
    // Each direction contributes a point only if it stores the asked level. Level 4 is the second
    // entry of kQ, giving 2 and 3 at 0 and 90 degrees, while 180 degrees drops out; level 5 is the
    // third entry at 180 degrees only, giving 5. The title prints the level as asked, so 4.00005
    // matches the stored 4 but reads 4.0001.
    const Case cases[] = {
        {4.0f, {}, {0, 90}, {2, 3}, "HEAVE", "Probability level: 4.0000"},
        {4.00005f, {}, {0, 90}, {2, 3}, "HEAVE", "Probability level: 4.0001"},   // within 1.0e-4
        {5.0f, {}, {180}, {5}, "HEAVE", "Probability level: 5.0000"},
        {8.0f, {0.2f}, {0}, {7}, "HEAVE  Fro=0.20", "Probability level: 8.0000"},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(OverDirections({"HEAVE"}, k.level, k.froudes), 0) << k.level;
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 1u) << k.level;
        EXPECT_EQ(c[0].x, k.x) << k.level;
        EXPECT_EQ(c[0].y, k.y) << k.level;
        EXPECT_EQ(c[0].legend, k.legend);
        EXPECT_EQ(AxisTitle("X"), "Wave Direction");
        EXPECT_EQ(AxisTitle("Y"), "Response");
        EXPECT_EQ(Title(5), "Long Term Response");
        EXPECT_EQ(Title(6), k.line6);
        End();
    }
    // A level stored for no direction draws nothing.
    EXPECT_EQ(OverDirections({"HEAVE"}, 4.5f), -1);
    // Level 4.5 lies between the stored 4 and 6, and the result is a warning rather than an
    // interpolated value.
    EXPECT_EQ(Told(), (Lines{"** No long term response is displayed"}));
    End();
}

TEST_F(LongTermGraph, SectionalForceDiagramJoinsTheSectionsFound) {
    // Shear force in Z (degree of freedom 3) at sections 1, 3, 4 and 12 (the gaps are left out);
    // section 4 holds no value at 90 degrees.
    Store("SECL13", 0.0f, {1, 2, 3, 4, 5});
    Store("SECL13", 90.0f, {2, 3, 4, 5, 6});
    Store("SECL33", 0.0f, {3, 4, 5, 6, 7});
    Store("SECL33", 90.0f, {4, 5, 6, 7, 8});
    Store("SECL43", 0.0f, {5, 6, 7, 8, 9});
    Store("SECL123", 0.0f, {6, 7, 8, 9, 10});
    Store("SECL14", 0.0f, {9, 9, 9, 9, 9});   // another degree of freedom
    // The last digit of a name is the degree of freedom and the digits before it are the section,
    // so SECL123 is section 12, degree of freedom 3. Level 6 is the third stored value, which
    // gives 3, 5, 7 and 8 at direction 0. At 90 degrees only sections 1 and 3 have data, so that
    // curve has two points.
    EXPECT_EQ(Sections(3, 6.0f, {0.0f, 90.0f}, 1, 12, {"BODY1"}), 0);
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].legend, "BODY1:  Dir=0.0");
    EXPECT_EQ(c[0].x, (std::vector<float>{1, 3, 4, 12}));
    EXPECT_EQ(c[0].y, (std::vector<float>{3, 5, 7, 8}));
    EXPECT_EQ(c[1].legend, "BODY1:  Dir=90.0");
    EXPECT_EQ(c[1].x, (std::vector<float>{1, 3}));
    EXPECT_EQ(c[1].y, (std::vector<float>{4, 6}));
    EXPECT_EQ(AxisTitle("X"), "Section number");
    EXPECT_EQ(AxisTitle("Y"), "Shear force in Z direction");
    EXPECT_EQ(Title(5), "Long Term Response, Sectional Force Diagram");
    EXPECT_EQ(Title(6), "Shear force in Z direction for probability level 6.0000");
    EXPECT_EQ(Told(), Lines{}) << "missing sections are skipped silently";
    End();
    // A second graph with another degree of freedom shows that the axis title follows it. Without
    // a body the legend starts at the direction, and a single section is enough for a curve.
    MakeCurrent(2);
    Store("SECL11", 0.0f, {1, 2, 3, 4, 5}, 0.3f);
    ASSERT_EQ(Sections(1, 2.0f, {0.0f}, 1, 1, {}, {0.3f}), 0);
    ASSERT_EQ(Curves("QUILLANE GRAPH").size(), 1u);
    EXPECT_EQ(Curves("QUILLANE GRAPH")[0].legend, "Dir=0.0  Fro=0.30");
    EXPECT_EQ(AxisTitle("Y"), "Axial force in X direction");
    End();
}

// A degree of freedom outside 1 to 6 is refused before any result is looked up (SECL10 and
// SECL17 exist).
TEST_F(LongTermGraph, DegreeOfFreedomOutsideOneToSixIsRefused) {
    Store("SECL10", 0.0f, {1, 2, 3, 4, 5});
    Store("SECL17", 0.0f, {1, 2, 3, 4, 5});
    // The two values just outside the range are tried. The refusal and the closing line come as
    // one message, and the graph is still open afterwards, so End() is needed here too.
    for (const std::int32_t dof : {0, 7}) {
        EXPECT_EQ(Sections(dof, 2.0f, {0.0f}, 1, 1), -1) << dof;
        EXPECT_EQ(Told(), (Lines{"** The degree of freedom " + std::to_string(dof) + " is not one of 1 to 6",
                                 "No long term response is displayed"}));
        EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 0u);
        End();
    }
}

TEST_F(LongTermGraph, NothingFoundIsAWarningAndStatusMinusOne) {
    // The three helpers take different arguments, so each call is wrapped to run through the same
    // checks. Whatever was missing, one warning covers the whole graph.
    const std::function<std::int32_t()> kinds[] = {
        [this] { return Levels({"NONE"}, {0.0f}); },
        [this] { return OverDirections({"NONE"}, 2.0f); },
        [this] { return Sections(3, 2.0f, {0.0f}, 1, 5); },
    };
    for (const auto& kind : kinds) {
        EXPECT_EQ(kind(), -1);
        EXPECT_EQ(Told(), (Lines{"** No long term response is displayed"}));
        EXPECT_EQ(Current(), 2);
        End();
    }
}

}  // namespace
}  // namespace quillane::graphtest
