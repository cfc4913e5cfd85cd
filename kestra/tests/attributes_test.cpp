// Tests of the object attributes, the view position and the output device.
#include <cmath>

#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;

using AttributesTest = GraphTest;

// A graph with curve 7 in slot 1, drawn (level 1).
void Drawing() {
    // The id at position 0 and slots[0] describe the same curve: the tests address it as 7 and
    // look for the result in the first slot.
    auto& g = Kes().graphs[2];
    g.curve_count = 1;
    g.curve_ids[0] = 7;
    // A level of -1 would make DWOTYP answer with a programming error, as the end of the next test
    // shows.
    Kes().drawing_level = 1;
}

// Names go in with any mix of case, and "dash-d" is enough for DASH-DOT; they come back in full
// and in capitals. The option is stricter: what is not exactly "PUT" reads here.
TEST_F(AttributesTest, TypeNamesOfTextAndCurves) {
    Drawing();
    std::string name = Fixed("duplex-italic", 20);
    DWOTYP("PUT", "TEXT", 0, name);
    EXPECT_EQ(PlotDisplay().font, 5);
    // Blanking the name first makes sure that what is compared was written by the read, not left
    // over from the PUT.
    name = Fixed("", 20);
    DWOTYP("GET", "text", 0, name);
    EXPECT_EQ(name, Fixed("DUPLEX-ITALIC", 20));

    const struct {
        const char* object;
        const char* put;
        // A pointer to member lets one table check three different fields of the slot.
        std::int32_t kestra_detail::CurveSlot::*field;
        std::int32_t code;
        const char* read;
    } cases[] = {
        {"CURVE-LINE", "dash-d", &kestra_detail::CurveSlot::line_type, 5, "DASH-DOT"},
        {"CURVE-MARKER", "CIRCLE", &kestra_detail::CurveSlot::marker_type, 7, "CIRCLE"},
        {"CURVE-FILL", "Hollow", &kestra_detail::CurveSlot::fill_type, 0, "HOLLOW"},
        {"CURVE-FILL", "DEFAULT", &kestra_detail::CurveSlot::fill_type, -1, "DEFAULT"},
    };
    // The two CURVE-FILL rows share a field, so the second also shows that DEFAULT replaces an
    // earlier choice: 0 becomes -1.
    for (const auto& c : cases) {
        name = Fixed(c.put, 20);
        DWOTYP("PUT", c.object, 7, name);
        EXPECT_EQ(Plot().slots[0].*c.field, c.code) << c.object << " " << c.put;
        // The buffer is shorter than the 20 characters written, since the name is padded to the
        // length the caller brings.
        name = Fixed("", 10);
        DWOTYP("G", c.object, 7, name);
        EXPECT_EQ(name, Fixed(c.read, 10)) << c.object;
    }
    // Said gives the messages since its previous call, so an empty answer here covers everything
    // from the start of the test.
    EXPECT_EQ(Said(), "");

    // A curve not in the graph: nothing, no message; "put" is not "PUT": it reads.
    name = Fixed("CIRCLE", 20);
    // Type 2 differs from CIRCLE, which is 7, so either call below would show if it stored the
    // name. The second one reads instead and turns CIRCLE into NABLA, the name of type 2.
    Plot().slots[0].marker_type = 2;
    DWOTYP("PUT", "CURVE-MARKER", 8, name);
    DWOTYP("put", "CURVE-MARKER", 7, name);
    EXPECT_EQ(Plot().slots[0].marker_type, 2);
    EXPECT_EQ(name, Fixed("NABLA", 20));
    EXPECT_EQ(Said(), "");

    name = Fixed("WAVY", 20);
    DWOTYP("PUT", "CURVE-LINE", 7, name);
    EXPECT_EQ(Said(), Msg(2, {"DWOTYP called with illegal TYPE: WAVY", "when setting CURVE-LINE"}));
    // The name is still WAVY, yet the message is about the object alone: an illegal object is
    // reported without a complaint about the type.
    DWOTYP("PUT", "AXIS", 7, name);
    EXPECT_EQ(Said(), Msg(2, {"DWOTYP called with illegal OBJECT: AXIS"}));
    Kes().drawing_level = -1;
    DWOTYP("PUT", "TEXT", 0, name);
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWOTYP",
                              "A display is not being drawn"}));
}

// Polygon edges are numbered from 1, so edge 3 is element 2 of the array, and edge number 0
// addresses all of them at once. The default colour is stored as -1.
TEST_F(AttributesTest, ObjectAndCurveColours) {
    Drawing();
    std::string colour = Fixed("red", 20);
    DWOCOL("PUT", "TEXT", 0, colour);
    EXPECT_EQ(PlotDisplay().colours.text, 2);
    colour = Fixed("dark-blue", 20);
    DWOCOL("get", "POLYGON-EDGE", 3, colour);   // not "GET": sets
    EXPECT_EQ(PlotDisplay().colours.polygon_edge[2], 24);
    colour = Fixed("", 20);
    DWOCOL("GET", "POLYGON-EDGE", 3, colour);
    EXPECT_EQ(colour, Fixed("DARK-BLUE", 20));
    colour = Fixed("Default", 20);
    DWOCOL("PUT", "POLYGON-EDGE", 0, colour);
    for (std::int32_t edge : PlotDisplay().colours.polygon_edge) EXPECT_EQ(edge, -1);
    // TEXT still reads RED after the edges went to their default, so the edge number 0 reaches no
    // further than the polygon edges.
    DWOCOL("GET", "TEXT", 0, colour);
    EXPECT_EQ(colour, Fixed("RED", 20));
    colour = Fixed("GREEN", 20);
    DWOCOL("PUT", "CURVE", 7, colour);
    EXPECT_EQ(Plot().slots[0].colour, 3);
    DWOCOL("PUT", "CURVE", 9, colour);   // not in the graph: nothing
    // The "x" must be gone afterwards: reading a curve outside the graph blanks the caller's text
    // rather than leaving it alone.
    colour = Fixed("x", 20);
    DWOCOL("GET", "CURVE", 9, colour);
    EXPECT_EQ(colour, Fixed("", 20));
    EXPECT_EQ(Said(), "");

    // An illegal edge number blanks the text too, but unlike an absent curve it also gives a
    // message.
    colour = Fixed("x", 20);
    DWOCOL("GET", "POLYGON-EDGE", 11, colour);
    EXPECT_EQ(colour, Fixed("", 20));
    EXPECT_EQ(Said(), Msg(2, {"DWOCOL called with GET and illegal polygon", "edge number: 11"}));
    colour = Fixed("PUCE", 20);
    DWOCOL("PUT", "TEXT", 0, colour);
    EXPECT_EQ(Said(), Msg(2, {"DWOCOL called with illegal COLOUR: PUCE"}));
    // The refused colour leaves the 2 set by "red" at the top of the test.
    EXPECT_EQ(PlotDisplay().colours.text, 2);
    DWOCOL("PUT", "LABEL", 0, colour);
    EXPECT_EQ(Said(), Msg(2, {"DWOCOL called with illegal OBJECT: LABEL"}));
}

// The map says which object's colour a primitive takes. TEXT and POLYGON-EDGE have separate
// entries, so setting one must not disturb the other.
TEST_F(AttributesTest, PrimitiveColourMap) {
    DWWCIN("text", "element-node");
    DWWCIN("POLYGON-EDGE", "ELEMENT-EDGE");
    EXPECT_EQ(Kes().primitive_colour[2][4], 6);
    EXPECT_EQ(Kes().primitive_colour[2][3], 7);
    // DEFAULT takes back the 6 stored above and leaves -1, the mark for no choice.
    DWWCIN("TEXT", "DEFAULT");
    EXPECT_EQ(Kes().primitive_colour[2][4], -1);
    EXPECT_EQ(Said(), "");
    // One argument is wrong in each call, and the two messages pile up until Said reads them, in
    // the order of the calls.
    DWWCIN("CIRCLE", "DEFAULT");
    DWWCIN("TEXT", "SHADOW");
    EXPECT_EQ(Said(), Msg(2, {"DWWCIN called with illegal primitive: CIRCLE"}) +
                          Msg(2, {"DWWCIN called with illegal high-level object: SHADOW"}));
}

// The transformation DWSPOS leaves, as the display saves it.
VxMatrix ViewAfter(std::int32_t option, float x, float y, float z) {
    // IDEN comes first so that a view does not depend on the one set before it, and results of
    // several calls can be compared.
    IDEN();
    DWSPOS(option, x, y, z);
    VxMatrix m{};
    SAVTRN(m.data());
    return m;
}

TEST_F(AttributesTest, ViewPositions) {
    Create("3D", "BODY");
    ASSERT_EQ(Select("3D", "BODY"), 0);
    // Messages from creating and selecting the display are dropped here, so that the later check
    // for silence concerns DWSPOS alone.
    Said();
    // An eye on the positive z axis is the view that needs no turning, so the result must be the
    // identity.
    const VxMatrix none = ViewAfter(2, 0, 0, 1);
    const VxMatrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(none[k], identity[k], 1e-6) << k;
    // An eye point and the angles that mean the same view give the same transformation.
    const VxMatrix eye = ViewAfter(2, 1, 0, 0);   // azimuth 90, elevation 0
    const VxMatrix angles = ViewAfter(1, 90, 90, 0);
    for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(eye[k], angles[k], 1e-5) << k;
    // Without this check a DWSPOS that did nothing would pass, since both matrices compared above
    // would then be the identity.
    bool differs = false;
    for (std::size_t k = 0; k < 16; ++k) differs = differs || std::fabs(eye[k] - identity[k]) > 0.1f;
    EXPECT_TRUE(differs);
    EXPECT_EQ(Said(), "");
    // Options 1 and 2 are the angles and the eye point; 3 is neither and is named in the message.
    DWSPOS(3, 0, 0, 0);
    EXPECT_EQ(Said(), Msg(2, {"Error detected in DWSPOS.", "Unrecognized position option :   3"}));
}

TEST_F(AttributesTest, OutputDeviceAndItsList) {
    std::int32_t status = 9;
    // The status starts at 9, so the 0 checked next must come from DWSDEV.
    DWSDEV(35, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Kes().device_code, 35);
    EXPECT_TRUE(Kes().hardcopy);
    DWSDEV(21, status);
    EXPECT_FALSE(Kes().hardcopy);
    EXPECT_EQ(Kes().device_count, 2) << "21 was in the list already";
    // Codes 121 .. 935 all reach driver 21 or 35; the eleventh new code replaces the tenth.
    for (std::int32_t code : {121, 221, 321, 421, 521, 621, 721, 821, 921}) DWSDEV(code, status);
    // The list held two codes before the loop, so 121 to 821 take places three to ten. 921 then
    // finds the list full and goes into the last place, index 9.
    EXPECT_EQ(Kes().device_count, 10);
    EXPECT_EQ(Kes().device_list[9], 921);
    EXPECT_EQ(Kes().device_list[8], 721) << "821, the tenth, was replaced";
    EXPECT_EQ(Said(), "");

    // No driver: refused, nothing changes.
    DWSDEV(72, status);
    // A refused device leaves the code of the last accepted one, 921, in force.
    EXPECT_EQ(status, -3);
    EXPECT_EQ(Kes().device_code, 921);
    EXPECT_EQ(Said(), Msg(2, {"Kestra error: No driver for device: 72"}));
    // Code 35 was accepted at the top of the test, so the -2 comes from the drawing level and not
    // from the device.
    Kes().drawing_level = 0;
    DWSDEV(35, status);
    EXPECT_EQ(status, -2);
    Said();
}

// The window is two pairs of lower and upper bounds, with 120 and 100 as the highest values
// accepted. Status -1 to -4 names the bound out of range, -5 and -6 a pair in the wrong order or
// of no extent. With both pairs wrong, as in {10, 5, 0, 0}, the second pair decides: -6.
TEST_F(AttributesTest, WorkstationWindow) {
    const struct {
        std::array<std::int32_t, 4> window;
        std::int32_t status;
    } cases[] = {
        {{50, 120, 30, 100}, 0},  {{0, 121, 0, 100}, -2}, {{10, 5, 0, 0}, -6},
        {{10, 5, 0, 10}, -5},     {{0, 10, 0, 101}, -4},  {{0, 10, -1, 10}, -3},
        {{-1, 10, 0, 10}, -1},    {{0, 120, 0, 100}, 0},
    };
    for (const auto& c : cases) {
        // These four values occur in no row, so a refused window that was stored all the same
        // would show in the read below.
        Kes().workstation_window = {1, 2, 3, 4};
        // The row is const and DWOWWS takes a writable pointer, so it gets a copy.
        auto w = c.window;
        std::int32_t status = 9;
        DWOWWS("P", w.data(), status);
        EXPECT_EQ(status, c.status) << w[0] << " " << w[1] << " " << w[2] << " " << w[3];
        const std::array<std::int32_t, 4> kept = c.status == 0 ? c.window
                                                               : std::array<std::int32_t, 4>{1, 2, 3, 4};
        std::array<std::int32_t, 4> read{};
        DWOWWS("get", read.data(), status);
        EXPECT_EQ(read, kept);
    }
    // An unknown option must be turned down before the window is touched, as the pointer is null.
    // The status is 0 all the same; the message is the sole sign.
    std::int32_t status = 9;
    DWOWWS("X", nullptr, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Said(), Msg(2, {"DWOWWS called with unimplemented option: X"}));
}

// A scale of 0 is stored as 4, while 1 and 5 are kept as given. Reading back into the same
// variable shows the replacement.
TEST_F(AttributesTest, PlotScale) {
    for (auto [given, stored] : {std::pair{0, 4}, {1, 1}, {5, 5}}) {
        std::int32_t scale = given;
        DWOPSC("PUT", scale);
        DWOPSC("G", scale);
        EXPECT_EQ(scale, stored);
    }
    std::int32_t scale = 6;
    DWOPSC("P", scale);
    // The 5 comes from the last pair of the loop; the illegal 6 has not replaced it.
    EXPECT_EQ(Kes().plot_scale, 5);
    EXPECT_EQ(Said(), Msg(2, {"DWOPSC called with illegal plot scale: 6"}));
}

// A segment is beyond the window when both ends lie outside the same side. One with its ends past
// different sides may still cross, so it is not reported even if neither end is inside.
TEST_F(AttributesTest, SegmentsBeyondTheWindow) {
    Kes().current_window = {0, 1, 0, 1, 0, 1};
    const struct {
        std::array<float, 2> x, y;
        bool beyond;
    } cases[] = {
        {{-2, -1}, {0.5f, 0.7f}, true},    // both left of x-lo
        {{-1, 2}, {0.5f, 0.5f}, false},    // crosses, neither point inside
        {{-1, 0.5f}, {2, 2}, true},        // both above y-hi
        {{0, -1}, {0.5f, 0.5f}, false},    // on x-lo is not beyond it
        {{2, 3}, {-1, -1}, true},
        {{-1, 2}, {-1, 2}, false},
    };
    // Both ends lie on the lower z bound, which does not count as beyond, so x and y decide the
    // result.
    const std::array<float, 2> z{0, 0};
    for (const auto& c : cases)
        EXPECT_EQ(DWWINW(0, 2, c.x.data(), c.y.data(), z.data()), c.beyond)
            << c.x[0] << "," << c.y[0] << " " << c.x[1] << "," << c.y[1];
    // With no points the answer is false, and the null arrays must not be read.
    EXPECT_FALSE(DWWINW(0, 0, nullptr, nullptr, nullptr));
    std::int32_t status = 0;
    DWWHLN(1, z.data(), z.data(), z.data(), 2, 1, status);
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace quillane::ktest
