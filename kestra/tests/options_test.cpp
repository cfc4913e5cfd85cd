// Tests of the graph options of the selected graph display and the library's titles.
#include <functional>

#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;

using OptionsTest = GraphTest;

// Each option routine called once with the option given (values that would change something).
const struct {
    const char* routine;
    // The routines take their values by reference, so each lambda builds fresh local arguments on
    // every call and nothing one routine writes back can reach the next.
    std::function<void(std::string_view option)> call;
    // Severity expected for an unknown option only; without a selected graph the same routines are
    // expected to report severity 2 throughout.
    int severity;
} kRoutines[] = {
    {"DWOGAD", [](std::string_view o) { std::string m = "Fixed "; DWOGAD(o, m); }, 5},
    {"DWOATI", [](std::string_view o) { std::string t = Fixed("T", 60); DWOATI(o, "X", t); }, 5},
    {"DWOLTI", [](std::string_view o) { std::string t = Fixed("T", 60); DWOLTI(o, t); }, 2},
    {"DWOALM", [](std::string_view o) { bool f = true; float a = 1, b = 2, c = 1; DWOALM(o, "Y", f, a, b, c); }, 5},
    {"DWOPTX", [](std::string_view o) { std::int32_t n = 1; std::string l = Fixed("T", 26); DWOPTX(o, n, &l, 26); }, 2},
    {"DWOCON", [](std::string_view o) { float a = 1, b = 2, c = 1; DWOCON(o, a, b, c); }, 2},
    {"DWOASP", [](std::string_view o) { std::string s = "LOG   "; DWOASP(o, "Z", s); }, 5},
};

TEST_F(OptionsTest, WithoutASelectedGraphEveryRoutineButTheTitlesStops) {
    Create("2D", "MESH");
    ASSERT_EQ(Select("2D", "MESH"), 0);
    // Said() hands over the messages collected since its last call, so calling it here drops those
    // of the setup and lets each pass of the loop compare the full text of one refusal.
    Said();
    const kestra_detail::Graph before = Plot();
    for (const auto& r : kRoutines) {
        r.call("PUT");
        EXPECT_EQ(Said(), Msg(2, {std::string("Programming error using Kestra routine: ") + r.routine,
                                  "No graph display is selected"}))
            << r.routine;
    }
    EXPECT_EQ(Plot().adjust, before.adjust);
    EXPECT_EQ(Plot().axes[0].title, before.axes[0].title);
    EXPECT_EQ(Plot().text_count, 0);
    std::string title = Fixed("Run 7", 60);
    DWOTIT("PUT", 1, title);
    EXPECT_EQ(Said(), "");
    EXPECT_EQ(Kes().titles[0], title) << "the titles belong to the library";
}

TEST_F(OptionsTest, AnUnknownOptionLetterIsReportedWithTheRoutinesSeverity) {
    // DWOCON refuses to set levels while the graph has no curve, so one is counted here to leave
    // the option letter as the only thing wrong with the call.
    Plot().curve_count = 1;
    const kestra_detail::Graph before = Plot();
    for (const auto& r : kRoutines) {
        r.call("Set");
        EXPECT_EQ(Said(), Msg(r.severity, {std::string(r.routine) + " called with unimplemented option: Set"}))
            << r.routine;
    }
    std::string text = Fixed("x", 60);
    // Only the first letter counts: the "put" inside "Xput" does not make it a PUT.
    DWOTIT("Xput", 1, text);
    EXPECT_EQ(Said(), Msg(5, {"DWOTIT called with unimplemented option: Xput"}));
    EXPECT_EQ(Plot().adjust, before.adjust);
    EXPECT_EQ(Plot().legend_title, before.legend_title);
    EXPECT_FALSE(Plot().axes[1].fixed);
}

TEST_F(OptionsTest, AdjustModeTakesTheFirstLetterOfTheMode) {
    const struct {
        const char* option;
        const char* mode;
        std::int32_t stored;
    } cases[] = {{"PUT", "fixed", 0}, {"p", "adjust", 1}, {"PUT", "F", 0}, {"Put", "Adjust", 1}};
    for (const auto& c : cases) {
        std::string mode = c.mode;
        DWOGAD(c.option, mode);
        EXPECT_EQ(Plot().adjust, c.stored) << c.mode;
        // The receiving string sets the length of the answer: with 8 characters "Fixed" comes back
        // with three blanks behind it, and a leftover question mark would show missing padding.
        std::string got(8, '?');
        DWOGAD("get", got);
        EXPECT_EQ(got, c.stored == 1 ? "Adjust  " : "Fixed   ") << c.mode;
    }
    std::string yes = "Yes";
    DWOGAD("PUT", yes);
    EXPECT_EQ(Said(), Msg(5, {"DWOGAD called with illegal CADJ: Yes"}));
    // The last accepted mode was "Adjust", so the 1 shows that an illegal mode leaves the stored
    // one alone.
    EXPECT_EQ(Plot().adjust, 1);
}

TEST_F(OptionsTest, ALockedAxisTitleIsKept) {
    std::string depth = Fixed("Depth [m]", 60), other = Fixed("Other", 60), got(60, ' ');
    DWOATI("PUT", "Y", depth);
    // "L" locks the title and ignores the text given with it, and the PUT that follows is dropped
    // without a message. Only after "u" unlocks the axis does the same PUT take effect.
    DWOATI("L", "Y", other);
    DWOATI("PUT", "Y", other);
    DWOATI("GET", "Y", got);
    EXPECT_EQ(got, depth);
    DWOATI("u", "Y", other);
    DWOATI("PUT", "Y", other);
    DWOATI("GET", "Y", got);
    EXPECT_EQ(got, other);
    // Ten characters are enough here: the stored title is fitted to the length of the caller's
    // string, and an axis whose title was never put answers with its own letter.
    std::string x(10, ' '), z(10, ' ');
    DWOATI("GET", "X", x);
    DWOATI("GET", "y", z);   // not "Y": the Z axis
    EXPECT_EQ(x, Fixed("X", 10));
    EXPECT_EQ(z, Fixed("Z", 10));
    EXPECT_EQ(Said(), "");
}

TEST_F(OptionsTest, LegendAndLibraryTitles) {
    std::string legend = Fixed("Sea states", 60), got(20, '?');
    DWOLTI("PUT", legend);
    DWOLTI("GET", got);
    EXPECT_EQ(got, Fixed("Sea states", 20));

    std::string title = Fixed("Title 8", 60), read(60, '?');
    DWOTIT("PUT", 8, title);
    DWOTIT("GET", 8, read);
    EXPECT_EQ(read, title);
    // Titles are numbered 1 to 8 and stored from index 0. Putting number 9 is ignored silently,
    // and the loop below checks that it did not land in one of the stored titles instead.
    std::string nine = Fixed("Nine", 60);
    DWOTIT("PUT", 9, nine);
    DWOTIT("GET", 9, read);
    EXPECT_EQ(read, std::string(60, ' ')) << "other numbers give a blank text";
    for (const std::string& t : Kes().titles) EXPECT_NE(t, nine);
    EXPECT_EQ(Said(), "");
}

TEST_F(OptionsTest, AxisLimitsAreKeptOnlyWhenFixed) {
    bool fixed = true;
    float lo = -5, hi = 5, step = 2.5f;
    DWOALM("PUT", "X", fixed, lo, hi, step);
    bool f = false;
    float a = 0, b = 0, c = 0;
    DWOALM("GET", "X", f, a, b, c);
    EXPECT_TRUE(f);
    EXPECT_EQ(a, -5);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 2.5f);

    fixed = false;
    // A lower limit unlike the stored -5 makes it visible whether the PUT below wrote it although
    // fixed is false.
    lo = 100;
    DWOALM("PUT", "X", fixed, lo, hi, step);
    EXPECT_EQ(Plot().axes[0].minimum, -5) << "limits not stored when not fixed";
    // The 9 is neither a stored limit nor one just passed in, so finding it again proves that GET
    // left the caller's variable untouched.
    a = b = c = 9;
    f = true;
    DWOALM("GET", "X", f, a, b, c);
    EXPECT_FALSE(f);
    EXPECT_EQ(a, 9) << "limits not returned when not fixed";
}

TEST_F(OptionsTest, TextLinesKeepTwentyOfTwentySixCharacters) {
    std::vector<std::string> lines;
    // Each line is longer than the 26 characters kept and there are five more lines than the 20
    // kept, so both cuts are exercised by one call.
    for (int k = 1; k <= 25; ++k) lines.push_back("Line " + std::to_string(k) + " of the text box, far too long");
    std::int32_t count = 25;
    DWOPTX("PUT", count, lines.data(), 40);
    EXPECT_EQ(Plot().text_count, 20);
    EXPECT_EQ(Plot().text[0], "Line 1 of the text box, fa");

    // One string more than the five asked for, filled with question marks, so that a copy running
    // past the count would be seen.
    std::vector<std::string> got(6, std::string(30, '?'));
    std::int32_t five = 5;
    DWOPTX("GET", five, got.data(), 30);
    EXPECT_EQ(five, 5);
    EXPECT_EQ(got[4], Fixed("Line 5 of the text box, fa", 30));
    EXPECT_EQ(got[5], std::string(30, '?')) << "only count lines are copied";

    // A negative count empties the text box and is stored as 0, so code that loops up to
    // text_count needs no check of its own for negative values.
    std::int32_t none = -3;
    DWOPTX("PUT", none, lines.data(), 40);
    EXPECT_EQ(Plot().text_count, 0);
}

TEST_F(OptionsTest, ContourLevelsBelongToTheLastCurveSlot) {
    float lo = 0, hi = 10, step = 1;
    DWOCON("PUT", lo, hi, step);
    EXPECT_EQ(Said(), Msg(2, {"DWOCON called while no curve is active.", "Setting of contour levels ignored."}));

    // The levels go to the slot at curve_count - 1, here slots[1]. Setting the count by hand is
    // enough, since no curve is drawn.
    Plot().curve_count = 2;   // as two curves added to the graph leave it
    // The step has to lead from the minimum to the maximum: going from 0 to 10 by -1 never
    // arrives, so the call is refused and the slot keeps its initial values.
    lo = 0, hi = 10, step = -1;
    DWOCON("PUT", lo, hi, step);
    EXPECT_EQ(Said(), Msg(2, {"DWOCON called with unusable contour levels:", "Min: 0.0  Max: 10.0  Step: -1.0",
                              "This setting is ignored."}));
    EXPECT_EQ(Plot().slots[1].contour, (std::array<float, 3>{0.0f, 0.2f, 1.0f}));

    // A descending range is valid when the step is negative as well: 10 down to 0 by -1 is stored
    // as given.
    lo = 10, hi = 0, step = -1;
    DWOCON("PUT", lo, hi, step);
    EXPECT_EQ(Said(), "");
    float a = 0, b = 0, c = 0;
    DWOCON("GET", a, b, c);
    EXPECT_EQ((std::array<float, 3>{a, b, c}), (std::array<float, 3>{10, 0, -1}));
    EXPECT_EQ(Plot().slots[0].contour, (std::array<float, 3>{0.0f, 0.2f, 1.0f})) << "first slot untouched";

    lo = 1, hi = 1, step = 1;
    DWOCON("PUT", lo, hi, step);
    EXPECT_NE(Said(), "") << "an empty range is refused";
}

TEST_F(OptionsTest, AxisSpacingTakesTheSecondLetter) {
    const struct {
        const char* spacing;
        bool logarithmic;
    } cases[] = {{"LINEAR", false}, {"LOG", true}, {"LIN", false}, {"lin", false}, {"L", true}, {"", true}};
    for (const auto& c : cases) {
        std::string spacing = c.spacing;
        DWOASP("PUT", "Y", spacing);
        EXPECT_EQ(Plot().axes[1].logarithmic, c.logarithmic) << c.spacing;
        std::string got(8, '?');
        DWOASP("GET", "Y", got);
        EXPECT_EQ(got, c.logarithmic ? "LOG     " : "LINEAR  ") << c.spacing;
    }
}

}  // namespace
}  // namespace quillane::ktest
