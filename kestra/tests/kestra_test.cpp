// Tests of the display manager's start and end, its named displays and the state conditions.
#include <cmath>
#include <limits>

#include "kestra/tests/kfixture.h"
#include "wendix/services/sysserv.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Kes;

// VERSION_7 is called here without Init, so the record has to be available before the library is
// started. Each text is compared at its full length, trailing blanks included, which is why the
// expected values go through Fixed. The expected date comes from the __DATE__ of this file's own
// compilation.
TEST_F(KestraTest, VersionRecordNamesTheLibraryAndItsBuildDate) {
    std::string name(20, ' '), description(255, ' '), version(20, ' '), update(20, ' '),
        remark(100, ' '), date(20, ' ');
    VERSION_7(name, description, version, update, remark, date);
    EXPECT_EQ(name, kestra_detail::Fixed("KESTRA", 20));
    EXPECT_EQ(description, std::string(255, ' '));
    EXPECT_EQ(version, kestra_detail::Fixed("2.3-10", 20));
    EXPECT_EQ(update, std::string(20, ' '));
    EXPECT_EQ(remark, std::string(100, ' '));
    EXPECT_EQ(date, kestra_detail::Fixed(SyBuildDate(__DATE__), 20));
}

TEST_F(KestraTest, StartGivesTheLibraryItsDefaults) {
    Init();
    const auto& s = Kes();
    EXPECT_TRUE(s.initialised);
    EXPECT_EQ(s.drawing_level, -1);
    EXPECT_EQ(s.selected_type, 0) << "the reserved display is not left selected";
    EXPECT_EQ(s.displays[1][1].name, kestra_detail::Fixed("KESTRA RESERVED", 40));
    EXPECT_EQ(s.reserved_slot, 1);
    // The first index is the display type: 1 for GRAPH, 2 for 2D, 3 for 3D. Slots count from 1.
    // The reserved display takes GRAPH slot 1, so the application's first GRAPH display gets slot
    // 2, while its first 2D display gets slot 1.
    EXPECT_EQ(s.next_free[1], 2);
    EXPECT_EQ(s.next_free[2], 1);
    EXPECT_EQ(s.workstation_window, (std::array<std::int32_t, 4>{50, 120, 30, 100}));
    EXPECT_EQ(s.plot_scale, 4);
    EXPECT_EQ(s.device_code, 21);
    EXPECT_EQ(s.device_count, 1);
    EXPECT_EQ(s.device_list[0], 21);
    EXPECT_FLOAT_EQ(s.display_scale[0], 1.0f);
    // Selecting a display multiplies its y viewport limits by this second factor; the viewport
    // test below works with the same 0.97.
    EXPECT_FLOAT_EQ(s.display_scale[1], 0.97f);
    // Each page is the previous one halved across its longer side: 1128 x 780 gives 780 x 564,
    // since 1128 / 2 = 564, and that gives 564 x 390.
    const float pages[6][2] = {{1128, 780}, {780, 564}, {564, 390}, {390, 282}, {282, 195}, {195, 141}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.page_size[k][0], pages[k][0]) << k;
        EXPECT_EQ(s.page_size[k][1], pages[k][1]) << k;
    }
    EXPECT_EQ(s.plot_unit, 18);
    EXPECT_EQ(s.colour_count, 34);
    EXPECT_EQ(s.escape, '@');
    EXPECT_TRUE(s.colour_output);
    EXPECT_FALSE(s.hardcopy);
    EXPECT_EQ(s.title_options, kestra_detail::Fixed("TARVO PROG VERS DATE", 60));
    // The view position belongs to the 2D and 3D types, with four slots each. It stays pending
    // until a display is selected, when the flag is cleared.
    for (int type = 2; type <= 3; ++type)
        for (int slot = 1; slot <= 4; ++slot) {
            EXPECT_TRUE(s.displays[type][slot].eye_pending);
            EXPECT_EQ(s.displays[type][slot].eye, (std::array<float, 3>{0.6f, -1.0f, 0.5f}));
        }
    EXPECT_EQ(Said(), "") << "a normal start says nothing";
}

// Trailing blanks do not count as part of the name, so the padded QUILLANE still names the plot
// file. A blank inside the name or in front of it does count, and the plot name then falls back to
// KESTRA. The program name itself is kept as given in either case.
TEST_F(KestraTest, PlotFileNameIsTheProgramNameUnlessItHoldsABlank) {
    const struct {
        const char* program;
        const char* plot_name;
    } cases[] = {{"QUILLANE", "QUILLANE"}, {"QUILLANE    ", "QUILLANE"}, {"MY PROGRAM", "KESTRA"},
                 {"  LEAD", "KESTRA"}};
    for (const auto& c : cases) {
        KestraResetForTests();
        std::int32_t status = 0;
        DWINIT(c.program, "1.0", "", 18, status);
        EXPECT_EQ(Kes().plot_name, kestra_detail::Fixed(c.plot_name, 72)) << c.program;
        EXPECT_EQ(Kes().program_name, kestra_detail::Fixed(c.program, 50)) << c.program;
    }
}

TEST_F(KestraTest, AnIllegalPlotUnitLeavesTheLibraryStopped) {
    // 0 and 100 are the nearest values outside the accepted range of 1 to 99, so both ends of the
    // check are covered.
    for (std::int32_t unit : {0, 100}) {
        KestraResetForTests();
        std::int32_t status = 0;
        DWINIT("QUILLANE", "1.0", "", unit, status);
        EXPECT_EQ(status, -1) << unit;
        // The unit is printed right-aligned in three columns: 0 is one digit and gets 3 - 1 = 2
        // blanks in front, 100 gets none. The padding expression holds for texts of at most three
        // characters, because the subtraction is unsigned.
        EXPECT_EQ(Said(), Msg(0, {"Error in DWINIT:",
                                  "Illegal plot file unit specified : " + std::to_string(unit).insert(0, 3 - std::to_string(unit).size(), ' '),
                                  "Unit should be in range [1,99]."}));
        EXPECT_FALSE(Kes().initialised);
        EXPECT_EQ(Kes().next_free[1], 1) << "no reserved display";
        // The refused start must leave the library in the same state as no start, so ending it is
        // reported as a programming error.
        DWEXIT();
        EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWEXIT",
                                  "Kestra has not been initialized"}));
        EXPECT_TRUE(DWWCHK("Initialized", false, 0, ""));
    }
}

TEST_F(KestraTest, TheGraphicsLibraryIsStartedAtTheFirstStartOnly) {
    Init();
    NITDEV(21);
    // The check after the second Init means something only if a device is open at this point,
    // hence the ASSERT.
    ASSERT_NE(VxCurrentSlot(), 0);
    Init();
    EXPECT_NE(VxCurrentSlot(), 0) << "a second start must not forget the open devices";
}

// One call of the display lifecycle and the status it gives.
struct Call {
    char routine;   // N DWNDIS, I DWIDIS, S DWSDIS, F DWWFND (status, then slot)
    const char* type;
    const char* name;
    std::int32_t status;
    std::int32_t slot = 0;   // DWWFND only
};

// Runs the calls in order against one library state, so each expected status depends on the calls
// before it. The status is set back to 0 for each step, because a routine entered with a nonzero
// status may return without acting. Steps count from 1 in the failure texts.
void RunCalls(const std::vector<Call>& calls) {
    int step = 0;
    for (const Call& c : calls) {
        ++step;
        std::int32_t status = 0, type = 0, slot = 0;
        switch (c.routine) {
        case 'N': DWNDIS(c.type, c.name, status); break;
        case 'I': DWIDIS(c.type, c.name, status); break;
        case 'S': DWSDIS(c.type, c.name, status); break;
        case 'F': DWWFND(c.type, c.name, type, slot, status); break;
        }
        EXPECT_EQ(status, c.status) << "step " << step << ": " << c.routine << " " << c.type << " " << c.name;
        // The slot is compared only after a successful search; a failed one is judged by its
        // status alone.
        if (c.routine == 'F' && status == 0) {
            EXPECT_EQ(slot, c.slot) << "step " << step;
        }
    }
}

// The statuses used are 0 for success, 1 for no free slot, 2 for an unknown name, 4 for an illegal
// type and 6 for a name already in use. GRAPH has six slots, one of them reserved, which leaves
// five for the application; 2D and 3D have four each. Repeating G3 when GRAPH is already full
// gives 6 and not 1, so the name is checked before the space.
TEST_F(KestraTest, DisplaysAreHandedOutInCreationOrderAndNeverReused) {
    Init();
    RunCalls({{'N', "GRAPH", "G2", 0}, {'N', "GRAPH", "G3", 0}, {'N', "GRAPH", "G4", 0},
         {'N', "GRAPH", "G5", 0}, {'N', "GRAPH", "G6", 0},
         {'N', "GRAPH", "G7", 1},                       // the application's sixth GRAPH display
         {'N', "2D", "A", 0}, {'N', "2D", "B", 0}, {'N', "2D", "C", 0}, {'N', "2D", "D", 0},
         {'N', "2D", "E", 1},
         {'N', "3D", "A", 0}, {'N', "3D", "B", 0}, {'N', "3D", "C", 0}, {'N', "3D", "D", 0},
         {'N', "3D", "E", 1},
         {'N', "GRAPH", "G3", 6},                       // the name exists in its type
         {'N', "3D", "G3", 1},                          // another type: accepted, but 3D is full
         {'F', "GRAPH", "KESTRA RESERVED", 0, 1}, {'F', "GRAPH", "G2", 0, 2},
         {'F', "GRAPH", "G6", 0, 6}, {'F', "2D", "D", 0, 4}, {'F', "3D", "A", 0, 1},
         {'F', "GRAPH", "g2", 2},                       // names compare case-sensitively
         {'F', "graph", "G2", 4},                       // type texts compare exactly
         {'F', "2D", "G2", 2},
         {'I', "GRAPH", "G2", 0}, {'I', "GRAPH", "NONE", 2}, {'I', "4D", "G2", 4},
         {'S', "GRAPH", "G4", 0}, {'S', "2D", "NONE", 2}, {'S', "", "G4", 4}});
}

TEST_F(KestraTest, TheSameNameIsAcceptedInAnotherType) {
    // The slots differ although the names agree: the 2D display is the first of its type and gets
    // slot 1, while the GRAPH one follows the reserved display and gets slot 2.
    Init();
    RunCalls({{'N', "GRAPH", "SAME", 0}, {'N', "2D", "SAME", 0}, {'N', "3D", "SAME", 0},
         {'F', "2D", "SAME", 0, 1}, {'F', "GRAPH", "SAME", 0, 2}});
}

TEST_F(KestraTest, RefusedDisplayCallsSayWhy) {
    Init();
    Create("GRAPH", "PLOT");
    // Reading the messages also clears them, so this call drops whatever the creation reported and
    // the first case sees only its own text.
    Said();
    const struct {
        char routine;
        const char* type;
        const char* name;
        std::string said;
    } cases[] = {
        {'N', "PIE", "X", Msg(2, {"ERROR: DWNDIS called with illegal display type: PIE"})},
        {'N', "GRAPH", "PLOT", Msg(2, {"Cannot initialize new GRAPH display with name: PLOT",
                                       "There is another display with the same name."})},
        {'I', "PIE", "X", Msg(2, {"ERROR: DWIDIS called with illegal display type: PIE"})},
        {'I', "GRAPH", "NONE", Msg(2, {"There is no GRAPH display with name: NONE",
                                       "Please call DWNDIS before DWIDIS."})},
        {'S', "2D", "PLOT", Msg(2, {"There is no 2D display with name: PLOT",
                                    "Please call DWNDIS before DWSDIS."})},
    };
    for (const auto& c : cases) {
        std::int32_t status = 0;
        if (c.routine == 'N') DWNDIS(c.type, c.name, status);
        if (c.routine == 'I') DWIDIS(c.type, c.name, status);
        if (c.routine == 'S') DWSDIS(c.type, c.name, status);
        EXPECT_EQ(Said(), c.said) << c.routine << " " << c.type << " " << c.name;
    }
    // PLOT holds slot 2 and these four fill slots 3 to 6, so that G7 is the first to find no room.
    for (const char* n : {"G3", "G4", "G5", "G6"}) Create("GRAPH", n);
    Said();
    Create("GRAPH", "G7");
    EXPECT_EQ(Said(), Msg(2, {"No more GRAPH displays available.", "Cannot initialize new display."}));
}

// Status is passed in as well as out: a nonzero value on entry makes the routine return at once
// and keep that value. This lets a caller chain calls and look at the status once at the end. The
// free slot stays at 2, where the reserved display left it.
TEST_F(KestraTest, ARoutineEnteredWithAStatusDoesNothing) {
    Init();
    std::int32_t status = 3;
    DWNDIS("GRAPH", "LATE", status);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(Kes().next_free[1], 2);
}

TEST_F(KestraTest, SelectionScalesTheViewportExceptForTheReservedDisplay) {
    Init();
    Create("GRAPH", "PLOT");
    // The order is x low, x high, y low, y high.
    const float vp[4] = {0.1f, 0.9f, 0.2f, 0.8f};
    std::int32_t status = 0;
    DWSVPT("GRAPH", "PLOT", vp, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(Select("GRAPH", "PLOT"), 0);
    // The x limits have scale 1 and stay as they are; the y limits become 0.2 * 0.97 = 0.194 and
    // 0.8 * 0.97 = 0.776.
    EXPECT_EQ(Kes().current_viewport, (std::array<float, 4>{0.1f, 0.9f, 0.2f * 0.97f, 0.8f * 0.97f}));
    // The window is widened in x (about its middle) to the y scale of the flatter viewport.
    const auto& w = Kes().current_window;
    // The window is 1 high in y, so the scale is 0.776 - 0.194 = 0.582 viewport units per window
    // unit. The x width must then be 0.8 / 0.582, about 1.375, in place of 1. The sum of the x
    // limits stays 1, which keeps the middle at 0.5.
    const float sy = (0.8f * 0.97f - 0.2f * 0.97f) / 1.0f;
    EXPECT_NEAR(w[1] - w[0], 0.8f / sy, 1e-5f);
    EXPECT_NEAR(w[0] + w[1], 1.0f, 1e-6f);
    EXPECT_EQ(w[2], 0.0f);
    EXPECT_EQ(w[3], 1.0f);
    // The third axis has no viewport side of its own; its range grows to 1 / 0.582, about 1.718,
    // to match the same scale.
    EXPECT_NEAR(w[5] - w[4], 1.0f / sy, 1e-5f);
    EXPECT_EQ(Kes().displays[1][2].working_window, w) << "widened in the display itself";
    ASSERT_EQ(Select("GRAPH", "KESTRA RESERVED"), 0);
    // The reserved display keeps the full unit square; with the factor applied the upper y limit
    // would be 0.97.
    EXPECT_EQ(Kes().current_viewport, (std::array<float, 4>{0, 1, 0, 1}));
    Create("2D", "MESH");
    ASSERT_EQ(Select("2D", "MESH"), 0);
    // The y window runs from -1 to 1 over a viewport 0.97 high, a scale of 0.485. A viewport 1
    // wide then needs 1 / 0.485 = 2.062 window units, which is 1 / 0.97 on either side of zero.
    const std::array<float, 6> mesh{-1 / 0.97f, 1 / 0.97f, -1, 1, -1 / 0.97f, 1 / 0.97f};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(Kes().current_window[k], mesh[k], 1e-5f) << k;
    EXPECT_FALSE(Kes().displays[2][1].eye_pending) << "the view position is applied once";
    // DWWCHK returns true when the state has the value given as forbidden, so true here means that
    // a 2D display is selected. The 0 keeps it from reporting that.
    EXPECT_TRUE(DWWCHK("Selected 2D", true, 0, ""));
}

TEST_F(KestraTest, AnIllegalViewportIsRefusedAndChangesNothing) {
    Init();
    Create("GRAPH", "PLOT");
    Said();
    std::int32_t status = 0;
    // Equal limits are refused as well as reversed ones, since a viewport without width or height
    // would give a zero scale.
    const float flat[4] = {0.2f, 0.2f, 0.0f, 1.0f};
    DWSVPT("GRAPH", "PLOT", flat, status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(Said(), Msg(2, {"Attempt to set viewport with illegal coordinates:",
                              "   VPT(1) = Xlo = 0.2", "   VPT(2) = Xhi = 0.2",
                              "   VPT(3) = Ylo = 0.0", "   VPT(4) = Yhi = 1.0"}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN rows matter because an ordered comparison with NaN is false: a check written as low
    // >= high would let them pass, whereas requiring low < high refuses them.
    const float bad[][4] = {{0, 1, 0.5f, 0.5f}, {0, 1, 0.6f, 0.5f}, {nan, 1, 0, 1}, {0, 1, 0, nan}};
    for (const auto& vp : bad) {
        status = 0;
        DWSVPT("GRAPH", "PLOT", vp, status);
        EXPECT_EQ(status, 5);
    }
    EXPECT_EQ(Kes().displays[1][2].viewport, (std::array<float, 4>{0, 1, 0, 1}));
}

TEST_F(KestraTest, WhileADisplayIsDrawnNoOtherCanBeSelectedOrReset) {
    Init();
    Create("GRAPH", "DRAWN");
    Create("GRAPH", "OTHER");
    ASSERT_EQ(Select("GRAPH", "DRAWN"), 0);
    Kes().drawing_level = 1;   // as the drawing cycle leaves it while DRAWN is drawn
    // A reset puts the size back to 1, so 3 serves as a marker that shows whether OTHER was
    // touched.
    Kes().displays[1][3].character_size = 3.0f;
    Said();

    std::int32_t status = 0;
    DWIDIS("GRAPH", "OTHER", status);
    // The refusal does not show in the status, which stays 0. The message and the unchanged
    // character size are what give it away.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine DWIDIS",
                              "Cannot initialize a display while it is being drawn"}));
    EXPECT_EQ(Kes().displays[1][3].character_size, 3.0f) << "nothing changes";

    EXPECT_EQ(Select("GRAPH", "OTHER"), 3);
    EXPECT_EQ(Said(), Msg(2, {"Another display is currently being drawn.",
                              "Cannot select GRAPH display with name: OTHER"}));
    // DRAWN is in slot 2, after the reserved display, and remains selected after the refused
    // attempt.
    EXPECT_EQ(Kes().selected_slot, 2);

    const float vp[4] = {0, 0.5f, 0, 0.5f};
    status = 0;
    DWSVPT("GRAPH", "DRAWN", vp, status);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(Said(), Msg(2, {"Illegal attempt to change the viewport of GRAPH display with name: DRAWN",
                              ". The viewport cannot be changed while the display is being drawn."}));
    // The 3 from the refusal has to be cleared first, or the next call would start with an error
    // already set.
    status = 0;
    DWSVPT("GRAPH", "OTHER", vp, status);
    EXPECT_EQ(status, 0) << "another display's viewport may change";

    Kes().displays[1][2].character_size = 3.0f;
    status = 0;
    // Resetting is refused for other displays only; the one being drawn may be reset in the middle
    // of its own drawing.
    DWIDIS("GRAPH", "DRAWN", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Kes().displays[1][2].character_size, 1.0f) << "the display being drawn is reset";
}

TEST_F(KestraTest, ResettingADisplayKeepsTheSelection) {
    Init();
    Create("GRAPH", "A");
    Create("GRAPH", "B");
    EXPECT_EQ(Kes().selected_type, 0) << "creating selects nothing";
    ASSERT_EQ(Select("GRAPH", "A"), 0);
    std::string title = kestra_detail::Fixed("Depth", 60);
    // The title goes to the X axis of the selected display, here A. Graph records share the slot
    // numbers of the GRAPH displays, so A uses graphs[2] and B uses graphs[3].
    DWOATI("PUT", "X", title);
    // A nonzero count is planted in B's record so that its reset can be seen.
    Kes().graphs[3].curve_count = 4;
    std::int32_t status = 0;
    DWIDIS("GRAPH", "B", status);
    EXPECT_EQ(Kes().selected_slot, 2) << "A is selected again";
    EXPECT_EQ(Kes().graphs[3].curve_count, 0);
    EXPECT_EQ(Kes().graphs[2].axes[0].title, title) << "A's graph record is untouched";
    DWIDIS("GRAPH", "A", status);
    // Resetting A itself does replace the title, with the default text X padded to 60 characters.
    EXPECT_EQ(Kes().graphs[2].axes[0].title, kestra_detail::Fixed("X", 60));
    EXPECT_EQ(Kes().selected_slot, 2);
}

TEST_F(KestraTest, EndReleasesEveryInitialisedDeviceInListOrder) {
    Init();
    auto& s = Kes();
    // The list order is 21, 35, while the devices are opened below as 35, 21. A release in opening
    // order would therefore fail the comparison.
    s.device_list = {21, 35};
    s.device_count = 2;
    // 35 writes a plot file, which its close releases.
    const std::string dir = ::testing::TempDir();
    s.plot_prefix = kestra_detail::Fixed(dir, 72);
    s.device_code = 35;
    // The 9 is a start value that success does not give, so the 0 checked below must have been
    // written by DWOFIL.
    std::int32_t opened = 9;
    DWOFIL("OPEN", opened);
    ASSERT_EQ(opened, 0);
    Said();
    NITDEV(35);
    NITDEV(21);
    // NITDEV opens a device in the graphics library, but DWEXIT goes by the library's own
    // initialised flag. PUTini sets that flag for the device named by device_code, so the code has
    // to be set before each call.
    for (std::int32_t code : {21, 35}) {
        s.device_code = code;
        bool initialised = true;
        DWWDEV("PUTini", initialised);
    }
    // The log is cleared after the set-up so that it holds only what DWEXIT causes.
    capture::Reset();
    DWEXIT();
    const std::string screen = "[" + std::to_string(VxDriverNumber(21)) + "]";
    const std::string file = "[" + std::to_string(VxDriverNumber(35)) + "]";
    std::vector<std::string> order;
    for (const std::string& line : capture::Log())
        if (line.find(" release") != std::string::npos) order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{screen + " release", file + " release"}));
    EXPECT_EQ(VxSlotDriver(1) + VxSlotDriver(2), 0) << "both devices released";
    for (std::int32_t code : {21, 35}) {
        s.device_code = code;
        // The flag starts as true, so the false expected below must come from GETini and not from
        // the variable's first value.
        bool initialised = true;
        DWWDEV("GETini", initialised);
        EXPECT_FALSE(initialised) << code;
    }
    // Ending the library releases the devices but leaves it started: the forbidden state, not
    // initialised, does not hold, and DWWCHK returns false.
    EXPECT_FALSE(DWWCHK("Initialized", false, 1, "DWEXIT")) << "still initialised";
    EXPECT_EQ(Said(), Msg(0, {"Closed plot file: " + dir + "QUILLANE.CGMC"}));
    // The file name is the prefix, the plot name and .CGMC; the test removes the file it caused to
    // be written.
    std::remove((dir + "QUILLANE.CGMC").c_str());
}

// The device is open in the graphics library, but its initialised flag was never set with PUTini,
// so DWEXIT makes no graphics call for it.
TEST_F(KestraTest, EndLeavesDevicesThatWereNeverInitialised) {
    Init();
    NITDEV(21);
    capture::Reset();
    DWEXIT();
    EXPECT_TRUE(capture::Log().empty());
}

// ---------------------------------------------------------------- state conditions

TEST_F(KestraTest, ConditionNamesMatchInAnyCaseAndAbbreviated) {
    Init();
    Create("GRAPH", "PLOT");
    // The table below relies on this state: the library started, a GRAPH display selected, nothing
    // being drawn and no device initialised.
    ASSERT_EQ(Select("GRAPH", "PLOT"), 0);
    Said();
    const std::string illegal = "Illegal OPTION used in call to DWWCHK:";
    const struct {
        const char* name;
        bool forbidden;
        bool result;
        std::string said;
    } cases[] = {
        {"Initialized", true, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                            "Kestra has already been initialized"})},
        {"Initialized", false, false, ""},
        {"INITIALIZED", true, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                            "Kestra has already been initialized"})},
        {"init", false, false, ""},
        {"Drawing", false, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                         "DWBDRW has not been called"})},
        {"drawing dis", false, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                             "A display is not being drawn"})},
        {"drawing 2d", false, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                           "Not drawing in a 2D display"})},
        {"DRAWING 3D", true, false, ""},
        {"Drawing GRA", false, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                             "Not drawing in a graph display"})},
        {"Selected DIS", true, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                             "A display is currently selected"})},
        {"selected 2d", false, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                             "No 2D display is selected"})},
        {"Selected 3", false, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                            "No 3D display is selected"})},
        {"Selected G", true, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                           "A graph display is currently selected"})},
        {"Dev", false, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                     "No display device has been initialized"})},
        {"colour init", true, true, Msg(2, {"Programming error using Kestra routine: DWOGAD",
                                            "The colour table has been initialized"})},
        {"C", false, false, ""},
        {"Sel", false, true, Msg(2, {illegal + " Sel"})},        // fits four names
        {"Draw", false, true, Msg(2, {illegal + " Draw"})},
        {"Selected", true, true, Msg(2, {illegal + " Selected"})},
        {"Nonsense", false, true, Msg(2, {illegal + " Nonsense"})},
    };
    for (const auto& c : cases) {
        // The result is true when the state equals the forbidden value. With a GRAPH display
        // selected, "Selected G" forbidden as true gives true, while "DRAWING 3D" forbidden as
        // true gives false. A short form is accepted if it fits one name, as C does. A form that
        // fits several or none gives true whatever the forbidden value, so a caller that stops on
        // true also stops on a misspelt condition.
        EXPECT_EQ(DWWCHK(c.name, c.forbidden, 1, "DWOGAD"), c.result) << c.name;
        EXPECT_EQ(Said(), c.said) << c.name;
    }
}

TEST_F(KestraTest, AReportWithoutARoutineNameOrWithoutTheFlag) {
    // There is no Init in this test, so the condition is violated from the start. A routine name
    // of blanks counts as none, and the first message line ends after Kestra.
    EXPECT_TRUE(DWWCHK("Initialized", false, 1, "      "));
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra", "Kestra has not been initialized"}));
    // A flag of 0 silences the report but leaves the result as it was, which lets callers query
    // the state quietly.
    EXPECT_TRUE(DWWCHK("Initialized", false, 0, "DWEXIT"));
    EXPECT_EQ(Said(), "");
    EXPECT_TRUE(DWWCHK("Sel", false, 0, "DWEXIT")) << "an unknown name is reported even so";
    EXPECT_NE(Said(), "");
}

}  // namespace
}  // namespace quillane::ktest
