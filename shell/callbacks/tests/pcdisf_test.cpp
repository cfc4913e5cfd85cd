// The DISPLAY callback (dialog preparation, list fills, the hand-over to the graph kinds and the
// remembered selection) and PLOT / REFRESH, which draw the remembered graph again.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "database/dalib/dastore.h"
#include "eflib/efhand.h"
#include "platform/win/printer.h"
#include "presentation/graphs/tests/graph_fixture.h"
#include "shell/results/tests/matrix_fixture.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane::graphtest {
namespace {

// A small second-order transfer function over a 2 x 2 grid.
const std::vector<std::array<float, 4>> kDrift = {
    {0.5f, 0.5f, 1.0f, 0.0f}, {1.0f, 0.5f, 2.0f, 0.0f}, {0.5f, 1.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 4.0f, 0.0f}};

// Each test fills the data buffer through Names, Reals, Ints, Text or Real, runs a callback
// through Call or Plot, and then looks at three places: the buffer again, the "DISPLAY ..."
// settings in the model file, and the curves that were drawn. The buffer and the settings are
// separate stores, so a test can empty the first and still expect PLOT to find its selection in
// the second.
class Display : public GraphKindTest {
protected:
    void SetUp() override {
        GraphKindTest::SetUp();
        std::int32_t st = 0;
        DAINCD("t_", "model", "QUILLANE", "1.0", "01-JAN-2024", 6, 9, st);
        ASSERT_EQ(st, 0);
        DACHIC("DISP DEVICE", kPrinter);
        // The capture driver goes in under the number of device 35, so a test that sets "PLOT
        // DEVICE" to 35 gets its plot recorded by CAPDRV.
        VxInstallDriver(VxDriverNumber(35), capture::CAPDRV);   // a plot file
        DACHIC("PLOT DEVICE", kPrinter);
        // PLOT on the printer device needs a printer set up: one that prints into a folder.
        std::filesystem::create_directories(printer_ / "out");
        // The stream is a temporary and closes at the end of this statement, so the profile is
        // complete on disk before its path is set on the next line.
        std::ofstream(printer_ / "profile.ini") << "[windows]\ndevice=office,PDF," << (printer_ / "out").string() << "\n";
        win::SetProfilePath((printer_ / "profile.ini").string());
        // Lines issued while the model was being set up are dropped here; otherwise the exact
        // comparisons with Told() would see them.
        Messages().clear();
    }
    // Runs after a failed assertion too. A replay table put in by a test, and the profile path,
    // would otherwise carry over into the next test; the path is cleared before the folder it
    // points into is removed.
    void TearDown() override {
        PcPlotReplayForTests({});
        win::SetProfilePath("");
        std::filesystem::remove_all(printer_);
        GraphKindTest::TearDown();
    }
    // The process number keeps test processes that run at the same time out of each other's
    // folder. Within one process the path is the same for each test, which works because TearDown
    // removes the folder.
    const std::filesystem::path printer_ =
        std::filesystem::temp_directory_path() / ("pcdisf_printer_" + std::to_string(::getpid()));
    static std::int32_t Call(std::string_view action) {
        // The callbacks are expected to give 0 or 1, so a -9 that comes back means the status was
        // not set.
        std::int32_t status = -9;
        PCDISF(action, status);
        return status;
    }
    static std::int32_t Plot(std::string_view action) {
        std::int32_t status = -9;
        PCPLOT(action, status);
        return status;
    }
    // The names are packed without separators, 72 characters each, so name i starts at 72 * i. An
    // empty list passes a count of 0 with an empty area. The put's own status is dropped: a put
    // that failed shows only in what the callback does next.
    static void Names(const char* ident, const Lines& names) {
        std::string area;
        for (const auto& n : names) area += Pad(n, 72);
        std::int32_t out = 0, st = 0;
        XSPTVC(ident, area, static_cast<std::int32_t>(names.size()), out, st, 72);
    }
    static void Reals(const char* ident, const std::vector<float>& v) {
        std::int32_t out = 0, st = 0;
        XSPRVC(ident, v.data(), static_cast<std::int32_t>(v.size()), out, st);
    }
    static void Ints(const char* ident, const std::vector<std::int32_t>& v) {
        std::int32_t out = 0, st = 0;
        XSPIVC(ident, v.data(), static_cast<std::int32_t>(v.size()), out, st);
    }
    static void Text(const char* ident, std::string_view t) {
        std::int32_t st = 0;
        XSPTXT(ident, t, st);
    }
    static void Real(const char* ident, float v) {
        std::int32_t st = 0;
        XSPREA(ident, v, st);
    }
    // Reads the item as text. A missing item and an empty list both come back as an empty vector,
    // and an element without a value comes back as an empty string.
    static Lines BufferTexts(const char* key) {
        std::int32_t count = 0;
        int status = 0;
        Lines out;
        auto v = WdAiGetVecAsText(key, WD_FT_TEXT, count, status);
        if (status == 0 && v)
            for (const WdText& t : *v) out.push_back(Trim(t.value_or("")));
        return out;
    }
    // The vector is cut to the count the buffer reports, with a negative count taken as 0. The
    // status is not looked at, so a test sees a failed read only through the values.
    static std::vector<float> BufferReals(const char* key) {
        std::vector<float> v(100);
        std::int32_t n = 0, st = 0;
        XSGRVC(key, v.data(), 100, n, st);
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
    static std::vector<std::int32_t> BufferInts(const char* key) {
        // Room for 200, because the element list for 12 modes has 12 * 12 = 144 codes.
        std::vector<std::int32_t> v(200);
        std::int32_t n = 0, st = 0;
        XSGIVC(key, v.data(), 200, n, st);
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
    // The text starts as 80 blanks, so a setting that yields nothing compares equal to "".
    static std::string Setting(const char* key) {
        std::string v(80, ' ');
        DAGETC(key, v);
        return Trim(v);
    }
    // Reads a remembered array from the model file, not from the data buffer, so the result does
    // not depend on AICLBF.
    static std::vector<std::int32_t> IntArray(const char* key) {
        std::vector<std::int32_t> v(100);
        std::int32_t n = 0, st = 0;
        DAGEIA(key, 100, 1, n, v.data(), st);
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
    static bool Drawing() { return DWWCHK("Drawing", true, 0, "TEST"); }
    // A 6 x 6 matrix of the kind in the data set at two frequencies.
    static void Matrix(const char* kind) {
        // The directory is chosen first because the matrix belongs to a data set, not to "Common
        // Data".
        MakeCurrent(2);
        shelltest::StoreMatrix("BODY1", kind, 6, {0.5f, 1.0f});
    }
};

// ---------------------------------------------------------------- list fills

TEST_F(Display, DirectionFillsGoToTheItemTheCodeNames) {
    // The directions are stored in directory 1 while the callback is called from directory 2. It
    // has to find them there and leave directory 2 current, which the last check in the loop
    // proves.
    MakeCurrent(1);
    for (float d : {0.0f, 90.0f}) {
        std::string text = Pad(" ", 72), statistics = Pad(" ", 16);
        float probability = 0.5f;
        std::int32_t st = 0;
        RSFWDG("PUT", d, text, probability, statistics, st);
        ASSERT_EQ(st, 0);
    }
    MakeCurrent(2);
    const std::pair<const char*, const char*> cases[] = {
        {"Dis+SFD+Dir+Fil", "WavDir"},     {"Dis+LTR+SFD+Dir+Fil", "MWavDir"}, {"Dis+RVa+Dir+Fil", "MWavDir"},
        {"Dis+RVa+Di5+Fil", "MWavDi5"},    {"Dis+RVa+Di6+Fil", "MWavDi6"},     {"Dis+RVa+Di3+Fil", "WavDi3"},
        {"Dis+RVa+Di1+Fil", "WavDi1"},
    };
    for (const auto& [code, item] : cases) {
        // Several codes fill the same item: "MWavDir" is the target of two cases in a row. Without
        // clearing, the list left by the first would let the second pass even if it put nothing.
        AICLBF();
        EXPECT_EQ(Call(code), 0) << code;
        EXPECT_EQ(BufferReals(item), (std::vector<float>{0.0f, 90.0f})) << code;
        EXPECT_EQ(Current(), 2) << code;
    }
}

// The codes run row by row. With 6 modes a code is 10 * row + column, from 11 to 66; with 12 modes
// it is 100 * row + column, from 101 to 1212. Two digits would not do for 12 modes: row 1, column
// 11 and row 2, column 1 would both give 21.
TEST_F(Display, ElementCodesFollowTheNumberOfModes) {
    for (const std::int32_t modes : {6, 12}) {
        RsImport().modes = modes;
        AICLBF();
        ASSERT_EQ(Call("Dis+Mat+AdM+Ele+Fil"), 0);
        const std::vector<std::int32_t> codes = BufferInts("Elem");
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(modes * modes));
        EXPECT_EQ(codes.front(), modes == 6 ? 11 : 101);
        EXPECT_EQ(codes[1], modes == 6 ? 12 : 102);
        // The element at index `modes` is the first of the second row: index 6 holds 21, index 12
        // holds 201.
        EXPECT_EQ(codes[static_cast<std::size_t>(modes)], modes == 6 ? 21 : 201);
        EXPECT_EQ(codes.back(), modes == 6 ? 66 : 1212);
    }
    // The number of modes is shared state outside the fixture, so it goes back to 6 for the tests
    // that follow.
    RsImport().modes = 6;
}

// The model is filled step by step, so the order matters: with nothing stored the fill fails with
// a "**" line, with only DRIFT it succeeds with a "*" line, and with HEAVE added it succeeds and
// fills the list.
TEST_F(Display, EmptyListsAreReported) {
    EXPECT_EQ(Call("Dis+SPP+SPP+Fil"), 1);
    EXPECT_EQ(Told(), (Lines{"** No Specific point exist"}));
    EXPECT_EQ(Call("Dis+RVa+RVa+Fil"), 1);
    EXPECT_EQ(Told(), (Lines{"** No Response variable exist"}));
    // Only second-order transfer functions: a note, and the dialog goes on.
    std::string t = Pad("QTF-DIF", 16), text[3] = {Pad(" ", 46), Pad(" ", 46), Pad(" ", 46)};
    std::int32_t st = 0, flag = 1;
    float depth = 0.0f;
    RS2TCC("PUT", "DRIFT", t, text, flag, depth, st);
    EXPECT_EQ(Call("Dis+RVa+RVa+Fil"), 0);
    EXPECT_EQ(Told(), (Lines{"* No first order response variable exist"}));
    Store("HEAVE", 0.0f, {0.5f}, {1}, {0});
    EXPECT_EQ(Call("Dis+RVa+RVa+Fil"), 0);
    // DRIFT is still stored but is not listed: "RVar" takes first-order response variables only.
    EXPECT_EQ(BufferTexts("RVar"), (Lines{"HEAVE"}));
    EXPECT_EQ(Call("Dis+RVa+Xyz+Fil"), 1);
    EXPECT_EQ(Told()[0], "** Callback to S/R PCDISF is illegal. Action code:");
}

// ---------------------------------------------------------------- dialog preparation

TEST_F(Display, UpdateValidatesFroudeByForwardSpeedAndClearsSelections) {
    for (const bool forward : {false, true}) {
        std::vector<std::int32_t> speed(50, -1);
        // The array has one entry per directory, counted from 0, so directory 2 is entry 1. Here 1
        // stands for forward speed and -1 for none.
        speed[1] = forward ? 1 : -1;   // directory 2
        std::int32_t st = 0;
        DAPUIA("FORWARD SPEED", 50, speed.data(), 1, st);
        AICLBF();
        // Both items get a value first, so that clearing can be seen. "RVar" ends undefined in
        // both rounds; "Froude" is cleared only with forward speed and otherwise keeps its type
        // RVC.
        Names("RVar", {"HEAVE"});
        Reals("Froude", {0.1f});
        ASSERT_EQ(Call("Dis+RVa+Upd"), 0);
        EXPECT_EQ(WdAiValidation("Froude"), forward ? -1 : 0);
        EXPECT_EQ(WdAiGetTypeName("RVar"), WdText("UND"));
        EXPECT_EQ(WdAiGetTypeName("Froude"), forward ? WdText("UND") : WdText("RVC"));
        EXPECT_EQ(WdAiValidation("Second"), 0) << "no second-order transfer function";
    }
}

// ---------------------------------------------------------------- accept: the hand-over

TEST_F(Display, EachKindGetsItsSelectionAndRemembersIt) {
    // `items` fills the freshly cleared buffer just before the call. A null `key` skips the check
    // of the setting.
    struct Case {
        const char* code;
        std::function<void()> items;
        const char* key;   // a setting the kind writes
        const char* value;
    };
    const Case cases[] = {
        // the surface is real: it draws the stored transfer function
        {"Dis+RVa+Acc", [] { Text("Order", "Second Order"); Text("2ndType", "Surface"); Text("RVaS", "DRIFT");
                             Real("WavDi1", 0.0f); Real("WavDi2", 90.0f); },
         "DISPLAY ID 2ndType", "Surface"},
    };
    StoreSecondOrder("DRIFT", 0.0f, 90.0f, kDrift);
    for (const Case& k : cases) {
        AICLBF();
        k.items();
        // The text after << is evaluated only when the assertion fails, so Told() does not use up
        // the messages of a call that succeeded.
        ASSERT_EQ(Call(k.code), 0) << k.code << "\n" << testing::PrintToString(Told());
        EXPECT_EQ(Setting("DISPLAY ACTION"), k.code);
        // The origin decides who replays the graph later: PLOT and REFRESH hand a display with
        // origin "EFLIB" to the environment library, as the last test shows.
        EXPECT_EQ(Setting("DISPLAY ORIGIN"), "QUILLANE FREQ");
        if (k.key != nullptr) {
            EXPECT_EQ(Setting(k.key), k.value) << k.code;
        }
        EXPECT_FALSE(Drawing()) << k.code << ": drawing ended";
        EXPECT_EQ(Current(), 2) << k.code;
    }
}

// The specific points are read in "Common Data" whatever data set is current; the plane is
// handed over as answered.
TEST_F(Display, SpecificPointsFromCommonData) {
    // The points exist only in directory 1, and directory 2 is current when the dialog is
    // accepted, so drawing them proves that the callback switched directories and came back.
    MakeCurrent(1);
    const float p1[3] = {1.0f, 2.0f, 3.0f}, p2[3] = {4.0f, 5.0f, 6.0f};
    std::int32_t st = 0;
    RSSPPC(1, "P1", Pad("One", 72), p1, st);
    RSSPPC(1, "P2", Pad("Two", 72), p2, st);
    ASSERT_EQ(st, 0);
    MakeCurrent(2);
    AICLBF();
    Names("Spec", {"P1", "P2"});
    Text("Plane", "XZ");
    ASSERT_EQ(Call("Dis+SPP+Acc"), 0) << testing::PrintToString(Told());
    // One curve per point, in the order selected. In plane XZ the first coordinate goes to x and
    // the third to y, so P2 at (4, 5, 6) is drawn at (4, 6).
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].legend, "P2");
    EXPECT_EQ(c[1].x, std::vector<float>{4.0f});
    EXPECT_EQ(c[1].y, std::vector<float>{6.0f});
    EXPECT_EQ(Setting("DISPLAY ID Plane"), "XZ");
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+SPP+Acc");
    EXPECT_FALSE(Drawing());
    EXPECT_EQ(Current(), 2);
}

// The second-order names go to the list of the field whose code asked for them.
TEST_F(Display, SecondOrderNameFillsGoToTheirOwnField) {
    StoreSecondOrder("DRIFT", 0.0f, 90.0f, kDrift);
    // The same letter picks the code and the item: "S" calls "Dis+RVa+RVS+Fil" and expects the
    // names in "RVaS". As the buffer is cleared in each round, names put under another field's
    // item leave this one empty and fail the test.
    for (const char* field : {"S", "C", "G"}) {
        AICLBF();
        ASSERT_EQ(Call("Dis+RVa+RV" + std::string(field) + "+Fil"), 0) << field;
        EXPECT_EQ(BufferTexts(("RVa" + std::string(field)).c_str()), Lines{"DRIFT"}) << field;
    }
}

// A cut through a transfer function whose grid lacks one frequency pair: the message, no graph,
// and the command fails.
TEST_F(Display, SecondOrderGridLackingAPairDrawsNothing) {
    std::vector<std::array<float, 4>> pairs = kDrift;
    // Drops the pair (1.0, 1.0). Both frequencies still occur in the other three pairs, so the
    // grid is still 2 x 2 but has a hole.
    pairs.pop_back();
    StoreSecondOrder("DRIFT", 0.0f, 90.0f, pairs);
    AICLBF();
    Text("Order", "Second Order");
    Text("2ndType", "Graph");
    Names("RVaG", {"DRIFT"});
    Reals("MWavDi5", {0.0f});
    Reals("MWavDi6", {90.0f});
    Real("Fixval", 0.5f);
    EXPECT_EQ(Call("Dis+RVa+Acc"), 1);
    const Lines told = Told();
    ASSERT_FALSE(told.empty());
    // rfind with position 0 matches only at the start of the line, so this checks the beginning
    // and leaves the rest of the message open.
    EXPECT_EQ(told[0].rfind("* DRIFT does not contain all frequency combinations", 0), 0u) << told[0];
    EXPECT_TRUE(Curves("QUILLANE GRAPH").empty());
    EXPECT_FALSE(Drawing());
}

// The second selection is shorter than the first on purpose. If the new values were only written
// over the old ones, the array would read 21, 22, 23, 14, 15.
TEST_F(Display, RememberedArraysAreReplaced) {
    Matrix("DAMPING");
    Matrix("POTENTIA");
    AICLBF();
    Ints("Elem", {11, 12, 13, 14, 15});
    ASSERT_EQ(Call("Dis+Mat+Tot+Acc"), 0);
    AICLBF();
    Ints("Elem", {21, 22, 23});
    ASSERT_EQ(Call("Dis+Mat+Pot+Acc"), 0);
    EXPECT_EQ(IntArray("DISPLAY ID Elem"), (std::vector<std::int32_t>{21, 22, 23}));
}

TEST_F(Display, BadSelectionsCallNoKindAndKeepTheLastAction) {
    struct Case {
        const char* code;
        std::function<void()> items;
        Lines told;
    };
    // Each case stops at a different point: a list with nothing in it, an answer that is none of
    // the known alternatives, and a code that no kind has.
    const Case cases[] = {
        {"Dis+RVa+Acc", [] { Text("Order", "First Order"); Names("RVar", {}); },
         {"** No Response variable has been selected"}},
        {"Dis+SPP+Acc", [] { Names("Spec", {"P1"}); Text("Plane", "Diagonal"); },
         {"** Programming error: PCDISF does not recognise the alternative: Diagonal", "Action code: Dis+SPP+Acc",
          "Ident: Plane"}},
        {"Dis+Xyz+Acc", [] {}, {"** Callback to S/R PCDISF is illegal. Action code:", "Dis+Xyz+Acc"}},
    };
    // An earlier action is put in so that "kept" can be told from "blank": a callback that cleared
    // or replaced the setting before checking its input would fail here.
    DACHTC("DISPLAY ACTION", "Dis+STR+Acc");
    for (const Case& k : cases) {
        AICLBF();
        k.items();
        EXPECT_EQ(Call(k.code), 1) << k.code;
        EXPECT_EQ(Told(), k.told) << k.code;
        EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+STR+Acc");
        EXPECT_FALSE(Drawing()) << k.code;
    }
}

// No display has succeeded in this model yet, so an empty array and a blank action show that the
// selection is remembered only after the graph has been drawn.
TEST_F(Display, AFailedGraphWritesNothingAndEndsTheDrawing) {
    AICLBF();
    Ints("STR", {7});   // not stored
    EXPECT_EQ(Call("Dis+STR+Acc"), 1);
    EXPECT_EQ(IntArray("DISPLAY ID STR"), std::vector<std::int32_t>{});
    EXPECT_EQ(Setting("DISPLAY ACTION"), "");
    EXPECT_FALSE(Drawing());
}

TEST_F(Display, MatrixSpectraAndCurvesAreDrawnFromTheSelection) {
    Matrix("ADDMASS");
    for (const auto& [kind, type] : {std::pair{4, "RES-SPC-CROSS"}, std::pair{5, "RES-SPC-AUTO"}, std::pair{6, "SHO-TRM-RESP"}}) {
        std::string label(8, ' '), t = Pad(type, 16), text[3] = {Pad("Case", 72), Pad("w", 72), Pad("S", 72)};
        std::int32_t st = 0, scale[2] = {1, 1}, n = 9;
        std::vector<float> par(9, 1.0f), w = {0.5f, 1.0f}, v = {1.0f, 2.0f};
        // The order is fixed: EFRCLB fills the label, EFFUNC stores the function under it, and
        // EFPFXY then adds the two points to that function. The number 1 given here is the one the
        // dialogs below select.
        EFRCLB(kind, 1, label, st);
        EFFUNC("PUT", label, t, text, scale, n, par.data(), st);
        EFPFXY(label, 2, w.data(), v.data(), st);
        ASSERT_EQ(st, 0);
    }
    std::string text[3] = {Pad("Curve", 46), Pad("Hs", 46), Pad("Fn", 46)};
    std::vector<float> hs = {0.0f, 4.0f}, fn = {0.2f, 0.1f};
    std::int32_t n = 2, st = 0;
    RSSPDG("PUT", "CURVE1", text, n, hs, fn, st);
    struct Case {
        const char* code;
        std::function<void()> items;
        const char* legend;
        const char* key;   // an integer array the kind remembers
        std::vector<std::int32_t> remembered;
    };
    // Element code 11 is row 1, column 1, hence the legend "(1,1)". The "SPC" case has no key
    // because its selection is a list of names, not integers.
    const Case cases[] = {
        {"Dis+Mat+AdM+Acc", [] { Ints("Elem", {11, 33}); Names("RVar", {"HEAVE"}); }, "(1,1)", "DISPLAY ID Elem", {11, 33}},
        {"Dis+RCS+Acc", [] { Ints("RCSp", {1, 2}); }, "1:  Case", "DISPLAY ID RCSp", {1, 2}},
        {"Dis+RSp+Acc", [] { Ints("RSpec", {1}); }, "1:  Case", "DISPLAY ID RSpec", {1}},
        {"Dis+STR+Acc", [] { Ints("STR", {1}); }, "1:  Case", "DISPLAY ID STR", {1}},
        {"Dis+SPC+Acc", [] { Names("SPC", {"CURVE1"}); }, "CURVE1: Curve", nullptr, {}},
    };
    for (const Case& k : cases) {
        AICLBF();
        k.items();
        ASSERT_EQ(Call(k.code), 0) << k.code << "\n" << testing::PrintToString(Told());
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_FALSE(c.empty()) << k.code;
        EXPECT_EQ(c[0].legend, k.legend) << k.code;
        if (k.key != nullptr) {
            EXPECT_EQ(IntArray(k.key), k.remembered) << k.code;
        }
        EXPECT_EQ(Setting("DISPLAY ACTION"), k.code);
        EXPECT_FALSE(Drawing()) << k.code;
        EXPECT_EQ(Current(), 2) << k.code;
    }
}

TEST_F(Display, FirstOrderResponseVariableIsDrawn) {
    Store("HEAVE", 0.0f, {0.5f, 1.0f}, {1, 2}, {0, 0});
    AICLBF();
    Text("Order", "First Order");
    Names("RVar", {"HEAVE"});
    Reals("MWavDir", {0.0f});
    ASSERT_EQ(Call("Dis+RVa+Acc"), 0) << testing::PrintToString(Told());
    const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].y, (std::vector<float>{1, 2}));
    // The element is given its 72 characters before the read, the width the names are put with.
    Lines remembered(1, std::string(72, ' '));
    std::int32_t n = 0, st = 0;
    DAGETA("DISPLAY ID RVar", 1, 1, n, remembered.data(), st);
    EXPECT_EQ(Trim(remembered[0]), "HEAVE");
}

// The long-term graphs against the probability level and against the wave direction; PLOT
// draws the same curves again.
TEST_F(Display, LongTermResponseIsDrawnRememberedAndPlottedAgain) {
    std::string type = Pad("RESPONSE", 16), text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
    std::int32_t st = 0, n = 3;
    const float levels[3] = {0.25f, 2, 4}, values[3] = {1, 2, 3}, par[9] = {1, 0.5f, 1, 8, 1, 1, 0.1f, 0, 1};
    // Both directions get the same three levels. Against the level, direction 0 gives x = 0.25, 2,
    // 4; against the wave direction, level 0.25 is found at 0 and at 90, which gives x = 0, 90.
    for (const char* name : {"HEAVE", "S1"}) {
        RSLTCC("PUT", name, type, text, st);
        RSLTDP(name, 0.0f, 0.0f, n, levels, values, 9, par, st);
        RSLTDP(name, 90.0f, 0.0f, n, levels, values, 9, par, st);
        ASSERT_EQ(st, 0);
    }
    DACHIC("PLOT DEVICE", 35);   // the capture driver for a plot file
    struct Case {
        const char* code;
        std::function<void()> items;
        const char* value;   // of "DISPLAY ID Absc"
        std::vector<float> x;
    };
    const Case cases[] = {
        {"Dis+LTR+RVa+Acc", [] { Names("RVar", {"HEAVE"}); Text("Absc", "Log-Q"); Reals("MWavDir", {0.0f}); },
         "Log-Q", {0.25f, 2, 4}},
        {"Dis+LTR+Sla+Acc", [] { Names("Spec", {"S1"}); Text("Absc", "Wave"); Real("Prob", 0.25f); },
         "Wave", {0, 90}},
    };
    for (const Case& k : cases) {
        AICLBF();
        k.items();
        ASSERT_EQ(Call(k.code), 0) << k.code << "\n" << testing::PrintToString(Told());
        const std::vector<Drawn> shown = Curves("QUILLANE GRAPH");
        ASSERT_EQ(shown.size(), 1u) << k.code;
        EXPECT_EQ(shown[0].x, k.x) << k.code;
        EXPECT_EQ(Setting("DISPLAY ID Absc"), k.value) << k.code;
        EXPECT_EQ(Setting("DISPLAY ACTION"), k.code);
        // With the buffer empty, PLOT can take its selection only from the settings the display
        // left behind.
        AICLBF();
        ASSERT_EQ(Plot("Plo+Acc"), 0) << k.code;
        const std::vector<Drawn> plotted = Curves("QUILLANE GRAPH");
        ASSERT_EQ(plotted.size(), 1u) << k.code;
        EXPECT_EQ(plotted[0].legend, shown[0].legend);
        EXPECT_EQ(plotted[0].x, shown[0].x);
        EXPECT_EQ(plotted[0].y, shown[0].y);
        EXPECT_FALSE(Drawing()) << k.code;
    }
    // A probability level that is not stored: nothing is drawn, nothing remembered.
    AICLBF();
    Names("RVar", {"HEAVE"});
    Text("Absc", "Wave");
    // 3.0 lies between the stored levels 2 and 4. The level has to be a stored one: no value is
    // interpolated, and the call fails.
    Real("Prob", 3.0f);
    EXPECT_EQ(Call("Dis+LTR+RVa+Acc"), 1);
    EXPECT_EQ(Told().back(), "** No long term response is displayed");
    EXPECT_EQ(Curves("QUILLANE GRAPH").size(), 0u);
    // Still the action of the last case in the loop, so adding or reordering cases there changes
    // the value expected here.
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+LTR+Sla+Acc");
}

// ---------------------------------------------------------------- PLOT and REFRESH

TEST_F(Display, PlotBeforeAnyDisplay) {
    // A known value to compare with afterwards: a PLOT that fails must not leave the destination
    // changed.
    DACHIC("DISP DESTINA", 1);
    EXPECT_EQ(Plot("Plo+Acc"), 1);
    EXPECT_EQ(Told(), (Lines{"** No display has been performed"}));
    std::int32_t destination = 0;
    DAGEIC("DISP DESTINA", destination);
    EXPECT_EQ(destination, 1);
    EXPECT_EQ(Plot("Plo+Xyz"), 1);
    EXPECT_EQ(Told()[0], "** Callback to S/R PCPLOT is illegal. Action code:");
}

TEST_F(Display, PlotAndRefreshReplayTheSelection) {
    DACHIC("PLOT DEVICE", 35);   // the capture driver for a plot file
    Matrix("ADDMASS");
    // PLOT under two codes, one of them with trailing blanks, and then REFRESH. Each round
    // displays the matrix anew, so no round depends on what the replay before it left.
    for (const char* replay : {"Plo+Acc", "Fil+Plo+Acc  ", "Dis+Ref+Acc"}) {
        AICLBF();
        Ints("Elem", {11, 33});
        ASSERT_EQ(Call("Dis+Mat+AdM+Acc"), 0);
        AICLBF();
        Text("Elem", "garbage");   // the data buffer is emptied before the replay
        ASSERT_EQ(Plot(replay), 0) << replay;
        const std::vector<Drawn> c = Curves("QUILLANE GRAPH");
        ASSERT_EQ(c.size(), 2u) << replay;
        EXPECT_EQ(c[0].legend, "(1,1)") << replay;
        EXPECT_EQ(c[1].legend, "(3,3)") << replay;
        std::int32_t device = 0, destination = 0;
        DWWCDV(device);
        DAGEIC("DISP DESTINA", destination);
        // The two PLOT codes contain "Plo" and must end on the plot device 35; REFRESH must stay
        // on the display device. The destination is 1 after all three.
        EXPECT_EQ(device, std::string_view(replay).find("Plo") != std::string_view::npos ? 35 : kPrinter) << replay;
        EXPECT_EQ(destination, 1) << replay;
    }
}

TEST_F(Display, SurfaceAndContourDirectionsAreReplayedAsShown) {
    StoreSecondOrder("DRIFT", 0.0f, 90.0f, kDrift);
    // Contour levels 0, 1, 2, 3 and 4 span the stored values 1 to 4.
    DACHRC("RVAR CONTOUR LOW", 0.0f);
    DACHRC("RVAR CONTOUR HIGH", 4.0f);
    DACHRC("RVAR CONTOUR STEP", 1.0f);
    const std::pair<const char*, const char*> kinds[] = {{"Surface", "RVaS"}, {"Contour", "RVaC"}};
    for (const auto& [kind, ident] : kinds) {
        const bool surface = std::string_view(kind) == "Surface";
        AICLBF();
        Text("Order", "Second Order");
        Text("2ndType", kind);
        Text(ident, "DRIFT");
        // The surface takes its directions from items 1 and 2, the contour from 3 and 4. The two
        // directions differ, so a replay that mixed them up or used one for both would change the
        // title.
        Real(surface ? "WavDi1" : "WavDi3", 0.0f);
        Real(surface ? "WavDi2" : "WavDi4", 90.0f);
        ASSERT_EQ(Call("Dis+RVa+Acc"), 0) << kind << testing::PrintToString(Told());
        EXPECT_EQ(Title(6), "DRIFT  Dir1=0.0  Dir2=90.0") << kind;
        ASSERT_EQ(Plot("Plo+Acc"), 0) << kind;
        EXPECT_EQ(Title(6), "DRIFT  Dir1=0.0  Dir2=90.0") << kind;
    }
}

TEST_F(Display, OlderModelFileReplaysTheSharedDirectionKey) {
    // A model file made before the four direction keys: "DISPLAY ID WavDi1" .. "WavDi4" are
    // one setting there, and PLOT reads it for every direction, as before.
    MakeCurrent(1);
    // Removing the keys makes this new model file look like an older one; the assertion stops the
    // test if a key is still known, since the replay would then not take the older path.
    for (const PcDirectionSetting& d : kPcDirectionSettings) {
        const da::TableIds& ids = da::Ids(da::Table::DRC);
        DADELK(d.key, ids.table, ids.key);
        ASSERT_FALSE(DAKTYP("RC", d.key));
    }
    MakeCurrent(2);
    DACHRC("DISPLAY ID WavDi1", 45.0f);
    // The settings are written directly, without a display. The transfer function is stored for 45
    // and 45 only, so it is found only if both directions are read from the one shared setting.
    DACHTC("DISPLAY ACTION", "Dis+RVa+Acc");
    DACHTC("DISPLAY ID Order", "Second Order");
    DACHTC("DISPLAY ID 2ndType", "Surface");
    DACHTC("DISPLAY ID RVaS", "DRIFT");
    StoreSecondOrder("DRIFT", 45.0f, 45.0f, kDrift);
    ASSERT_EQ(Plot("Plo+Acc"), 0) << testing::PrintToString(Told());
    EXPECT_EQ(Title(6), "DRIFT  Dir1=45.0  Dir2=45.0");
}

TEST_F(Display, LongRememberedArraysComeBackWhole) {
    // More elements than the first read takes, and a few: each array goes back as stored.
    const PcReplayItem table[] = {{"STR", "IVC"}, {"Froude", "RVC"}, {"Spec", "TVC"}, {"RSpec", "IVC"}};
    // Replaces the replay table for this test: each entry names an item and the kind of its array,
    // IVC for integers, RVC for reals and TVC for texts. TearDown puts the usual table back.
    PcPlotReplayForTests(table);
    std::vector<std::int32_t> ints(150);
    std::vector<float> reals(65);
    std::vector<std::string> names(100);
    // Each value differs from its neighbours, so a part that is lost, repeated or moved shows in
    // the comparison.
    for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<std::int32_t>(1000 + i);
    for (std::size_t i = 0; i < reals.size(); ++i) reals[i] = 0.5f * static_cast<float>(i);
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = Pad("S" + std::to_string(i + 1), 72);
    const std::vector<std::int32_t> few = {7, 8};
    std::int32_t st = 0;
    DAPUIA("DISPLAY ID STR", static_cast<std::int32_t>(ints.size()), ints.data(), 1, st);
    DAPURA("DISPLAY ID Froude", static_cast<std::int32_t>(reals.size()), reals.data(), 1, st);
    DAPUTA("DISPLAY ID Spec", static_cast<std::int32_t>(names.size()), names.data(), 1, st);
    DAPUIA("DISPLAY ID RSpec", 2, few.data(), 1, st);
    DACHTC("DISPLAY ACTION", "Dis+STR+Acc");
    // The status is left alone: what counts is the data buffer as the replay filled it, not
    // whether a graph came out.
    Plot("Plo+Acc");
    std::vector<std::int32_t> got_ints(200);
    std::vector<float> got_reals(200);
    std::int32_t count = 0;
    XSGIVC("STR", got_ints.data(), 200, count, st);
    got_ints.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(got_ints, ints);
    XSGRVC("Froude", got_reals.data(), 200, count, st);
    got_reals.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(got_reals, reals);
    std::string area;
    XSGTVC("Spec", area, 200, count, st, 72);
    ASSERT_EQ(count, 100);
    EXPECT_EQ(area.substr(0, 72), names[0]);
    // The texts come back packed 72 characters each, so the hundredth starts at 99 * 72 = 7128.
    // Checking the first and the last name shows that the list was neither cut nor shifted.
    EXPECT_EQ(area.substr(99 * 72, 72), names[99]);
    XSGIVC("RSpec", got_ints.data(), 200, count, st);
    EXPECT_EQ(std::vector<std::int32_t>(got_ints.begin(), got_ints.begin() + count), few);
}

TEST_F(Display, UnknownKindOfARememberedValue) {
    // Without a remembered action PLOT would stop earlier, with "No display has been performed",
    // and never reach the table.
    DACHTC("DISPLAY ACTION", "Dis+STR+Acc");
    DACHIC("DISP DESTINA", 1);
    // The first entry is a known kind and the second is not: one bad entry is enough to fail the
    // replay before anything is drawn, and the destination is still 1 afterwards.
    const PcReplayItem table[] = {{"STR", "IVC"}, {"Odd", "XYZ"}};
    PcPlotReplayForTests(table);
    EXPECT_EQ(Plot("Plo+Acc"), 1);
    EXPECT_EQ(Told(), (Lines{"** PROGRAMMING ERROR", "Cannot transfer value: Odd of type: XYZ in PCPLOT"}));
    EXPECT_TRUE(Curves("QUILLANE GRAPH").empty());
    std::int32_t destination = 0;
    DAGEIC("DISP DESTINA", destination);
    EXPECT_EQ(destination, 1);
}

TEST_F(Display, TheEnvironmentLibrarysDisplaysAreItsOwnToReplay) {
    DACHTC("DISPLAY ACTION", "Dis+WSP+Acc");
    DACHTC("DISPLAY ORIGIN", "EFLIB");
    std::vector<std::string> names = {Pad("SEA1", 8)};
    std::int32_t st = 0;
    DAPUTA("DISPLAY ID Mname", 1, names.data(), 1, st);
    // The replay goes to the environment library, whose wave-spectrum graph looks SEA1 up (this
    // model holds none) and says so; none of the result graph kinds is called.
    Plot("Dis+Ref+Acc");
    EXPECT_TRUE(Curves("QUILLANE GRAPH").empty());
    const Lines told = Told();
    // Looks for one line that holds both phrases, so the name in between, its padding and any
    // other lines do not matter.
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& l) {
        return l.find("Wave spectrum") != std::string::npos && l.find("does not exist") != std::string::npos;
    })) << testing::PrintToString(told);
}

}  // namespace
}  // namespace quillane::graphtest
