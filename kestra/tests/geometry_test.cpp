// Tests of the display geometry (axis limits, window fitting, the frame and working windows,
// view rotation) and of text in a display (character size, upright text, escape character).
#include <cmath>

#include "graphics/core/core_state.h"
#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;

// Checks how display windows, axis limits, rotations and text sizes are worked out, by driving the
// routines directly and comparing status, stored state, captured device output and the messages
// from Said(). Several tests are tables whose rows run in a loop, and in some of them a row starts
// from the state the previous row left, so the order of rows counts. Drawing() puts the selected
// display into the drawn state, which some routines need and others must refuse. Said() is also
// called just to drop earlier messages, so that the next comparison covers one call alone.
class GeometryTest : public GraphTest {
protected:
    // Opens the capture device and marks the selected display as being drawn (what DWBDRW and
    // DWBDIS leave behind).
    static void Drawing() {
        NITDEV(21);
        std::int32_t status = 0;
        DWSDIS("GRAPH", "PLOT", status);
        Kes().drawing_level = 1;
        BGNPIC(1);
        // The log is emptied last, after the device and the picture have been opened, so that a
        // test reads only what it wrote itself.
        capture::Reset();
    }
    // The whole matrix is copied out, so that two calls around a routine can be compared with ==
    // to show that the routine left the transformation alone or put it back.
    static VxMatrix Current() {
        VxMatrix m{};
        SAVTRN(m.data());
        return m;
    }
};

// ---------------------------------------------------------------- axis limits

struct CurveData {
    // A null or blank legend is not needed for a curve without a name: an empty one or a single
    // blank leads to the shorter refusal message without a legend.
    std::vector<float> x, y;
    const char* legend;
    // Written into the curve's slot after the curve is added, so a row can start with a curve that
    // has already been ruled out.
    bool drawable;
};

// The results follow a few rules. A free linear axis takes the range of its drawable curves and a
// step of a tenth of it: 1 to 3 and -2 to 2 give -2 to 3 with step 0.5. Equal limits are widened,
// and not always evenly: 5 becomes 2.5 to 7.5, but -4 becomes -6 to -3 and 0 becomes -1 to 1. A
// logarithmic axis returns exponents with step 1, so fixed limits 1 and 1000 give 0 and 3.
TEST_F(GeometryTest, AxisLimitsFromFixedLimitsOrTheDrawableCurves) {
    const struct {
        const char* name;
        const char* axis;
        bool fixed, log;
        // What the axis holds before the call. Free limits use it only when no curve gives a
        // range: stored 2 and 4 come back as 2 and 4, and stored 0 and 0 are widened to -1 and 1.
        float stored_min, stored_max, stored_step;
        std::vector<CurveData> curves;
        float minimum, maximum, step;
        std::int32_t status;
        std::string said;
        // The flags expected after the call, in slot order. DWWAXE itself clears the flag of a
        // curve that a logarithmic axis cannot show: X values 0, 1, 10 are refused, and the limits
        // 0 to 2 then come from the other curve, 1 to 100.
        std::vector<bool> drawable_after;
    } cases[] = {
        {"curves widen each other", "Y", false, false, 0, 0, 0,
         {{{1, 2}, {1, 3}, "", true}, {{1, 2}, {-2, 2}, "", true}}, -2, 3, 0.5f, 0, "", {true, true}},
        {"a curve that is not drawable", "Y", false, false, 0, 0, 0,
         {{{1, 2}, {1, 3}, "", true}, {{1, 2}, {-20, 20}, "", false}}, 1, 3, 0.2f, 0, "", {true, false}},
        {"all 5", "Y", false, false, 0, 0, 0, {{{1, 2, 3}, {5, 5, 5}, "", true}}, 2.5f, 7.5f, 0.5f, 0,
         Msg(1, {"The Y values are all identical.", "Using axis limits: 2.5 7.5"}), {true}},
        {"all -4", "Y", false, false, 0, 0, 0, {{{1, 2}, {-4, -4}, "", true}}, -6, -3, 0.3f, 0,
         Msg(1, {"The Y values are all identical.", "Using axis limits: -6.0 -3.0"}), {true}},
        {"all 0", "Y", false, false, 0, 0, 0, {{{1, 2}, {0, 0}, "", true}}, -1, 1, 0.2f, 0,
         Msg(1, {"The Y values are all identical.", "Using axis limits: -1.0 1.0"}), {true}},
        {"no curve: the stored limits", "X", false, false, 2, 4, 0, {}, 2, 4, 0.2f, 0, "", {}},
        {"no curve, equal stored limits: widened without a word", "Y", false, false, 0, 0, 0, {}, -1, 1, 0.2f, 0, "", {}},
        {"undefined values are skipped", "Y", false, false, 0, 0, 0,
         {{{1, 2, 3, 4, 5}, {2, 1.0e30f, std::nanf(""), -INFINITY, 4}, "", true}}, 2, 4, 0.2f, 0, "", {true}},
        {"huge values: the range does not overflow", "Y", false, false, 0, 0, 0,
         {{{1, 2, 3}, {1, 3e38f, -3e38f}, "", true}}, -3e38f, 1, 3e37f, 0, "", {true}},
        {"a curve without defined values gives no limits", "Y", false, false, 0, 0, 0,
         {{{1, 2}, {1, 2}, "", true}, {{1, 2}, {1.0e30f, INFINITY}, "", true}}, 1, 2, 0.1f, 0, "", {true, true}},
        {"all undefined: as no curve", "Y", false, false, 0, 0, 0,
         {{{1, 2}, {std::nanf(""), 1.0e31f}, "", true}}, -1, 1, 0.2f, 0, "", {true}},
        {"logarithmic X refuses a curve", "X", false, true, 0, 0, 0,
         {{{0, 1, 10}, {1, 1, 1}, "Surge", true}, {{1, 100}, {1, 1}, "", true}}, 0, 2, 1, 0,
         Msg(2, {"One or more values on the X axis is 0 or negative.",
                 "Graph number 1 with legend: Surge will not be drawn."}),
         {false, true}},
        {"refused without a legend", "X", false, true, 0, 0, 0,
         {{{1, 10}, {1, 1}, "", true}, {{-1, 100}, {1, 1}, " ", true}}, 0, 1, 1, 0,
         Msg(2, {"One or more values on the X axis is 0 or negative.", "Graph number 2 will not be drawn."}),
         {true, false}},
        {"fixed linear", "Y", true, false, 0, 10, 2, {{{1, 2}, {50, 60}, "", true}}, 0, 10, 2, 0, "", {true}},
        {"fixed step 0", "Y", true, false, 0, 10, 0, {}, 0, 10, 1, 0,
         Msg(2, {"The step between ticks on the Y axis is not positive. A default value", "has been used."}), {}},
        {"fixed equal limits", "Y", true, false, 5, 5, 0, {}, 2.5f, 7.5f, 0.5f, 0,
         Msg(2, {"The step between ticks on the Y axis is not positive. A default value", "has been used."}) +
             Msg(1, {"The fixed limits on the Y axis are equal.", "Using axis limits: 2.5 7.5"}),
         {}},
        {"fixed equal limits with a step", "X", true, false, -4, -4, 3, {}, -6, -3, 0.3f, 0,
         Msg(1, {"The fixed limits on the X axis are equal.", "Using axis limits: -6.0 -3.0"}), {}},
        {"fixed logarithmic", "Y", true, true, 1, 1000, 7, {}, 0, 3, 1, 0, "", {}},
        {"fixed logarithmic equal", "Y", true, true, 10, 10, 7, {}, 0.5f, 1.5f, 1, 0,
         Msg(1, {"The fixed limits on the Y axis are equal.", "Using axis limits: 0.5 1.5"}), {}},
        {"fixed logarithmic not positive", "Y", true, true, 0, 100, 7, {}, 0, 100, 7, 1,
         Msg(2, {"The fixed limits on the Y axis are not both positive. Please change the",
                 "limits or select a linear axis."}),
         {}},
        {"fixed logarithmic reversed", "X", true, true, 1, 0.2f, 7, {}, 1, 0.2f, 7, 1,
         Msg(2, {"The fixed limits on the X axis are reversed: a logarithmic axis needs",
                 "the lower limit below the upper. Please change the limits or select a", "linear axis."}),
         {}},
        {"illegal axis", "W", false, false, 0, 0, 0, {}, 9, 9, 9, 1,
         Msg(2, {"DWWAXE called with illegal AXIS value: W"}), {}},
        {"no Z vector", "Z", false, false, 0, 0, 0, {{{1, 2}, {1, 2}, "", true}}, 9, 9, 9, 1,
         Msg(5, {"Internal storage confusion. Cannot find ID for Z vector in graph number 1"}), {true}},
    };
    // Each row needs an empty graph: the messages name graph numbers 1 and 2 and the checks below
    // index slots from 0, so curves left by an earlier row would shift both.
    for (const auto& c : cases) {
        std::int32_t status = 0;
        DWIDIS("GRAPH", "PLOT", status);
        DWKCUR(-1);
        DWKVEC(-1);
        for (const CurveData& d : c.curves) {
            std::int32_t xid = 0, yid = 0, cid = 0;
            DWNVEC(xid, static_cast<std::int32_t>(d.x.size()), d.x.data(), status);
            DWNVEC(yid, static_cast<std::int32_t>(d.y.size()), d.y.data(), status);
            DWNCUR(xid, yid, -1, -1, d.legend, cid, status);
            DWOCUR("ADD", cid, "Points", status);
            // The flag can be set only once DWOCUR has made the slot; the newest curve sits at
            // curve_count - 1.
            Plot().slots[Plot().curve_count - 1].drawable = d.drawable;
        }
        // Any letter other than X and Y lands on the third axis, so the row with the illegal axis
        // W has somewhere to put its settings before DWWAXE refuses the letter.
        kestra_detail::Axis& a = Plot().axes[c.axis[0] == 'X' ? 0 : c.axis[0] == 'Y' ? 1 : 2];
        a.fixed = c.fixed;
        a.logarithmic = c.log;
        a.minimum = c.stored_min;
        a.maximum = c.stored_max;
        a.step = c.stored_step;
        // Drops what setting up the curves may have said, so the comparison below sees the
        // messages of DWWAXE alone.
        Said();
        // The results and the status start at values that a successful row does not expect, so an
        // output that DWWAXE leaves unwritten shows up as a mismatch.
        float limits[2] = {9, 9}, step = 9;
        status = -9;
        DWWAXE(c.axis, limits, step, status);
        EXPECT_EQ(status, c.status) << c.name;
        // Limits are compared only on success. A stored step of 7 marks the rows with fixed
        // logarithmic limits: those that succeed return step 1 instead, while those refused with
        // status 1 must hand back the 7 as it was stored.
        if (c.status == 0) {
            EXPECT_FLOAT_EQ(limits[0], c.minimum) << c.name;
            EXPECT_FLOAT_EQ(limits[1], c.maximum) << c.name;
            EXPECT_FLOAT_EQ(step, c.step) << c.name;
        } else if (c.stored_step == 7) {
            EXPECT_EQ(step, 7) << c.name << ": the stored step";
        }
        EXPECT_EQ(Said(), c.said) << c.name;
        for (std::size_t k = 0; k < c.drawable_after.size(); ++k)
            EXPECT_EQ(Plot().slots[k].drawable, c.drawable_after[k]) << c.name << " slot " << k + 1;
    }
}

// ---------------------------------------------------------------- window fitting

TEST_F(GeometryTest, TheWindowIsWidenedToEqualScales) {
    // The smaller of the x and y scales wins and the other range grows about its middle. A
    // viewport of 1 by 0.5 over a window of 10 by 10 has scales 0.1 and 0.05, so x must span 1 /
    // 0.05 = 20 and becomes -5 to 15, and z becomes -10 to 10. When the two scales agree already,
    // even z is left alone, and a difference of 0.0005 in the viewport counts as agreement.
    const struct {
        std::array<float, 4> viewport;
        std::array<float, 6> window, fitted;
    } cases[] = {
        {{0, 1, 0, 0.5f}, {0, 10, 0, 10, -1, 1}, {-5, 15, 0, 10, -10, 10}},
        {{0, 0.5f, 0, 1}, {0, 10, 0, 10, -1, 1}, {0, 10, -5, 15, -10, 10}},
        {{0.2f, 0.6f, 0.1f, 0.5f}, {0, 4, 0, 4, 0, 1}, {0, 4, 0, 4, 0, 1}},
        {{0, 1, 0, 1.0005f}, {0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        // DWWSWI rewrites the window in place, so it works on a copy and the table keeps its
        // input.
        std::array<float, 6> w = c.window;
        DWWSWI(c.viewport.data(), w.data());
        for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(w[k], c.fitted[k]) << c.viewport[1] << " " << k;
    }
    EXPECT_EQ(Said(), "");
}

TEST_F(GeometryTest, SelectionSendsTheFittedWindowToTheDevice) {
    NITDEV(21);
    const float viewport[4] = {0, 1, 0, 0.5f};
    std::int32_t status = 0;
    // Viewport and window are stored before the display is selected, since it is the selection
    // that fits the window and passes it to the device.
    DWSVPT("GRAPH", "PLOT", viewport, status);
    float window[6] = {0, 10, 0, 10, -1, 1};
    DWWIND("PUTframe", window);
    Select("GRAPH", "PLOT");
    float got[6] = {};
    DATWIN(got);
    // The y scale of the display scale 0.97 is the smaller: x grows about its middle.
    const float sx = 0.1f, sy = 0.5f * 0.97f / 10;
    // With sy = 0.0485 the x range must span 1 / sy, about 20.62, so t is about 5.31 on either
    // side of 0 to 10. The fitted x range is therefore about -5.31 to 15.31.
    const float t = (1 / sy - 10) / 2;
    EXPECT_FLOAT_EQ(got[0], -t);
    EXPECT_FLOAT_EQ(got[1], 10 + t);
    EXPECT_FLOAT_EQ(got[2], 0);
    EXPECT_FLOAT_EQ(got[3], 10);
    // Only the depth of the z range is compared: it has to match the new x range, about 20.62, so
    // that all three axes have one scale.
    EXPECT_FLOAT_EQ(got[5] - got[4], 1 / sy);
    EXPECT_GT(sx, sy);
    const auto& core = voxa_detail::Core();
    EXPECT_FLOAT_EQ(core.viewport[2], 0.5f * 0.97f) << "the viewport's y extent";
}

TEST_F(GeometryTest, ADegenerateWindowIsAProgrammingErrorThatStops) {
    const float viewport[4] = {0, 1, 0, 0.5f};
    // The y range from 3 to 3 has no height, so no scale can be formed from it. The stop arrives
    // here as the exception Stopped, and the report lists the window beside the viewport, whose
    // four values leave the Z rows with one column.
    float window[6] = {0, 10, 3, 3, -1, 1};
    EXPECT_THROW(DWWSWI(viewport, window), Stopped);
    EXPECT_EQ(Said(), "***** SYSTEM ERROR IN ROUTINE: DWWSWI *****\n"
                      "      DWWSWI called with illegal window or viewport\n"
                      "               Window       Viewport\n"
                      "       Xlo     0.000        0.000\n"
                      "       Xup     10.00        1.000\n"
                      "       Ylo     3.000        0.000\n"
                      "       Yup     3.000       0.5000\n"
                      "       Zlo    -1.000\n"
                      "       Zup     1.000\n\n");
}

// ---------------------------------------------------------------- windows

TEST_F(GeometryTest, FrameAndWorkingWindows) {
    // The x and z pairs are given upper value first. The stored windows must come out with the
    // lower value first in each pair, while a PUT leaves the caller's own array in the order it
    // had.
    const std::array<float, 6> given{5, 1, 2, 4, 1, -1}, ordered{1, 5, 2, 4, -1, 1};
    const std::array<float, 6> start = PlotDisplay().frame_window;
    // The rows build on each other: the windows expected after one row are where the next begins.
    // The action is matched without regard to case and may be cut short, as GETF shows, but PUT
    // alone does not say which window is meant and is refused without changing anything.
    const struct {
        const char* action;
        std::array<float, 6> frame, working, returned;
        std::string said;
    } cases[] = {
        {"puttemp", start, ordered, given, ""},
        {"GETtemp", start, ordered, ordered, ""},
        {"GETF", start, ordered, start, ""},
        {"PUTframe", ordered, ordered, given, ""},
        {"PUT", ordered, ordered, given,
         Msg(2, {"Programming error detected in DWWIND.", "Action code unknown : PUT"})},
        {"Rotate", ordered, ordered, given,
         Msg(2, {"Programming error detected in DWWIND.", "Action code unknown : Rotate"})},
    };
    for (const auto& c : cases) {
        // Starting again from the given values shows which actions write to the caller's array:
        // the two GET rows change it, and the others, refused ones included, do not.
        std::array<float, 6> w = given;
        DWWIND(c.action, w.data());
        EXPECT_EQ(PlotDisplay().frame_window, c.frame) << c.action;
        EXPECT_EQ(PlotDisplay().working_window, c.working) << c.action;
        EXPECT_EQ(w, c.returned) << c.action;
        EXPECT_EQ(Said(), c.said) << c.action;
    }
}

TEST_F(GeometryTest, NoWindowChangesWhileTheDisplayIsDrawnOrWithoutOne) {
    Drawing();
    const auto before = PlotDisplay().working_window;
    std::array<float, 6> w{0, 2, 0, 2, 0, 2};
    // Both windows are refused, in either case of the letters, and two messages are expected: the
    // general one about the drawing state and then the one that explains it for windows.
    for (const char* action : {"PUTtemp", "putframe"}) {
        DWWIND(action, w.data());
        EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWWIND", "A display is currently being drawn"}) +
                              Msg(2, {"The window of a display cannot be changed while it is being drawn."}))
            << action;
    }
    EXPECT_EQ(PlotDisplay().working_window, before);
    DWWIND("GETtemp", w.data());
    EXPECT_EQ(w, before) << "reading is allowed";
    EXPECT_EQ(Said(), "");

    // The state without a selected display is set by hand. Reading, which was allowed while the
    // display was drawn, is now refused too, because there is no window to read.
    Kes().drawing_level = -1;
    Kes().selected_type = 0;
    DWWIND("GETtemp", w.data());
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWWIND", "No display is currently selected"}));
}

// ---------------------------------------------------------------- view rotation

TEST_F(GeometryTest, RotationsAboutTheCentre) {
    Create("3D", "BODY");
    Select("3D", "BODY");
    auto& body = Kes().displays[3][1];
    // The centre lies away from both the origin and the middle of the window, so a rotation taken
    // about either of those would move it and fail the checks below.
    body.centre = {0.5f, 0.25f, 0};
    std::array<float, 6> w{-2, 2, -2, 2, -2, 2};
    DWWIND("PUTframe", w.data());
    // From the identity on, the transformation holds nothing but the rotations made by the test.
    IDEN();
    Said();
    auto at = [](float x, float y, float z) {
        std::array<float, 3> out{};
        USRWIN(x, y, z, out[0], out[1], out[2]);
        return out;
    };
    // Mode 3: about the display's own axes through the centre.
    DWWROT(3, 0, 0, 90);
    auto c = at(0.5f, 0.25f, 0);
    EXPECT_NEAR(c[0], 0.5f, 1e-6f);
    EXPECT_NEAR(c[1], 0.25f, 1e-6f);
    // This point is one unit to the right of the centre. A quarter turn about z must carry it to
    // one unit above the centre, from (1.5, 0.25) to (0.5, 1.25), which fixes the sense of
    // rotation as well as the angle.
    auto p = at(1.5f, 0.25f, 0);
    EXPECT_NEAR(p[0], 0.5f, 1e-6f);
    EXPECT_NEAR(p[1], 1.25f, 1e-6f);
    // Mode 1: about the viewer's axes, the centre staying where it is on the screen.
    DWWROT(1, 90, 0, 0);
    c = at(0.5f, 0.25f, 0);
    EXPECT_NEAR(c[0], 0.5f, 1e-5f);
    EXPECT_NEAR(c[1], 0.25f, 1e-5f);
    EXPECT_NEAR(c[2], 0.0f, 1e-5f);
    float window[6] = {};
    // The rotation goes into the transformation only; the window keeps its limits of -2 and 2.
    DATWIN(window);
    EXPECT_EQ(window[0], -2);
    EXPECT_EQ(window[3], 2);
    // Mode 2: no rotation at all.
    DWWROT(2, 10, 20, 30);
    // The angles passed with mode 2 are ignored and the two earlier rotations are dropped as well,
    // so the matrix must equal the identity exactly, without a tolerance.
    VxMatrix identity{};
    IDNM44(identity.data());
    EXPECT_EQ(Current(), identity);
    EXPECT_EQ(Said(), "");
}

TEST_F(GeometryTest, NoRotationWhileDrawn) {
    Drawing();
    // Read after Drawing(), so that the comparison shows the refused call alone and not what
    // opening the display did.
    const VxMatrix before = Current();
    DWWROT(3, 0, 0, 45);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWWROT", "A display is currently being drawn"}));
}

// ---------------------------------------------------------------- text

TEST_F(GeometryTest, CharacterSizesFromTheDeviceArea) {
    Drawing();
    capture::For(VxDriverNumber(21)).describe_reals = {1, 1, 1, 0.25f};
    // The device area 0..1 x 0..1 in user units: the window over the viewport's extents.
    float window[6] = {};
    DATWIN(window);
    const auto& viewport = voxa_detail::Core().viewport;   // x size, x centre, y size, y centre
    // Dividing the window's range by the viewport's size gives the user units across the whole
    // device area. The y size is 0.97, so the height is a little more than the window's own range.
    const float width = (window[1] - window[0]) / viewport[0];
    const float height = (window[3] - window[2]) / viewport[2];
    ASSERT_NEAR(viewport[2], 0.97f, 1e-6f) << "the display scale";
    // Reads the size back from the core, to show that DWSCHS passes it on and does not just keep
    // it in the Kestra state.
    auto core_size = [] {
        std::int32_t ints[1];
        float reals[2];
        DATCHR(ints, 0, reals, 2);
        return std::array<float, 2>{reals[0], reals[1]};
    };
    // The rows run in order, because RELATIVE multiplies the factor in force: after 1.5 a relative
    // 2 gives 3, and the next absolute row goes back to 1. In size mode 1 both sizes are taken
    // from the width, the height being twice the character width.
    const struct {
        const char* name;
        std::int32_t mode;
        bool hardcopy;
        const char* option;
        float factor;
        float w, h;
    } cases[] = {
        {"relative size mode", 2, false, "ABSOLUTE", 1, width / 100, height / 50},
        {"relative size mode, factor 1.5", 2, false, "absolute", 1.5f, 1.5f * width / 100, 1.5f * height / 50},
        {"doubled", 2, false, "RELATIVE", 2, 3 * width / 100, 3 * height / 50},
        {"millimetres on the screen", 1, false, "A", 1, width * 2 * 0.001f / 0.25f, 2 * width * 2 * 0.001f / 0.25f},
        {"millimetres on paper", 1, true, "A", 1, width * 2 / 195, 2 * width * 2 / 195},
    };
    for (const auto& c : cases) {
        Kes().character_size_mode = c.mode;
        Kes().hardcopy = c.hardcopy;
        DWSCHS(c.option, c.factor);
        EXPECT_FLOAT_EQ(Kes().character_width, c.w) << c.name;
        EXPECT_FLOAT_EQ(Kes().character_height, c.h) << c.name;
        EXPECT_FLOAT_EQ(core_size()[0], c.w) << c.name;
        EXPECT_FLOAT_EQ(core_size()[1], c.h) << c.name;
    }
    EXPECT_EQ(PlotDisplay().character_size, 1) << "the last absolute factor";
    // An illegal option and, further down, a call outside a drawing must leave the last valid size
    // and factor in place; cases[4] is the row that set them.
    DWSCHS("Bigger", 3);
    EXPECT_EQ(Said(), Msg(5, {"DWSCHS called with illegal OPTION: Bigger and factor: 3.0"}));
    EXPECT_FLOAT_EQ(Kes().character_width, cases[4].w);
    Kes().drawing_level = 0;
    DWSCHS("ABSOLUTE", 2);
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWSCHS", "A display is not being drawn"}));
    EXPECT_EQ(PlotDisplay().character_size, 1);
}

TEST_F(GeometryTest, TextIsWrittenUprightAtTheTranslatedPoint) {
    Drawing();
    PlotDisplay().font = 2;
    PlotDisplay().colours.text = 3;
    PlotDisplay().colours.element_centroid = 6;
    // The same text under a rotated transformation and under its translation alone.
    auto written = [](bool rotated) {
        IDEN();
        XLAT3(0.25f, 0.5f, 0);
        if (rotated) ROTAD(30, 3);
        // The log is emptied after the transformation is set, so the text compared below holds
        // only what DW2TXT and the end of the picture wrote.
        capture::Reset();
        const VxMatrix before = Current();
        DW2TXT("Hs 2.5");
        EXPECT_EQ(Current(), before) << "the transformation comes back";
        // The picture is closed before its log is read, and a new one is opened at the end so that
        // the next call again writes into an open picture.
        ENDPIC();
        const std::string text = capture::Text();
        BGNPIC(1);
        return text;
    };
    written(false);   // the first text leaves the pen where the others start
    const std::string plain = written(false);
    EXPECT_NE(plain.find("execute 5/1/0 : 0.2525 0.5125"), std::string::npos) << "at the translated point";
    // Equal logs mean that only the translation reached the text: the rotation by 30 degrees
    // changed neither its position nor its direction.
    EXPECT_EQ(written(true), plain);
    // The colour must be the first thing logged, hence the search anchored at position 0. After
    // the mapping below, the same text starts with colour 6 instead of 3.
    const std::string pen = "[" + std::to_string(VxDriverNumber(21)) + "] execute 11/0/1 : ";
    EXPECT_EQ(plain.rfind(pen + "3\n", 0), 0u) << "the TEXT colour";
    Kes().primitive_colour[2][4] = 5;
    EXPECT_EQ(written(false).rfind(pen + "6\n", 0), 0u) << "mapped to the ELEMENT-CENTROID colour";
    EXPECT_EQ(voxa_detail::Core().font, 2);
    EXPECT_EQ(Said(), "");
}

TEST_F(GeometryTest, TheEscapeCharacterGoesToTheCoreAsItsCode) {
    EXPECT_EQ(voxa_detail::Core().escape, '@') << "set by the start";
    std::string c = "#";
    DWOESC("PUT", c);
    EXPECT_EQ(voxa_detail::Core().escape, '#');
    // The two characters show that the result keeps the length of the caller's text: the escape
    // character comes first and the rest is filled with a blank.
    std::string got = "??";
    DWOESC("get", got);
    EXPECT_EQ(got, "# ");
    // A control character is refused, and both copies of the escape character, the core's and
    // Kestra's, must still agree on the earlier one.
    c = "\x01";
    DWOESC("PUT", c);
    EXPECT_EQ(Said(), Msg(2, {"DWOESC called with illegal escape character code: 1"}));
    EXPECT_EQ(voxa_detail::Core().escape, '#');
    EXPECT_EQ(Kes().escape, '#');
    DWOESC("Set", c);
    EXPECT_EQ(Said(), Msg(2, {"DWOESC called with unimplemented option: Set"}));
}

}  // namespace
}  // namespace quillane::ktest
