// Tests of the settings read before each graph, over the default settings of a new model file.
#include "database/dalib/tests/dalib_fixture.h"
#include "graphics/core/testing/capture.h"
#include "graphics/core/voxa.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"

namespace quillane {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;

// Runs DWGSET over the settings stored in a freshly opened model and looks at what it leaves in
// the state behind Kes(). SetUp builds the model, the capture driver, Kestra and three displays; a
// test then changes single settings by key, calls DWGSET once and compares its status, the
// messages and the state fields. Messages and drawing state are shared by the whole process, so
// SetUp and TearDown both reset them, and Said() empties the message list as it reads.
class SettingsTest : public datest::DalibTest {
protected:
    void SetUp() override {
        DalibTest::SetUp();
        OpenModel();
        std::int32_t status = 0;
        DAINCD("PFX", "MODEL1", "QUILLANE", "1.0", "14-NOV-2023", 6, datest::kUnit, status);
        ASSERT_EQ(status, 0);
        VxResetForTests();
        capture::Reset();
        // The capture driver answers as device 35, the number the first test stores under PLOT
        // DEVICE.
        VxInstallDriver(VxDriverNumber(35), capture::CAPDRV);
        KestraResetForTests();
        DWINIT("QUILLANE", "1.0", "TARVO PROG VERS DATE", 18, status);
        ASSERT_EQ(status, 0);
        // The three displays take slots 1 to 3, the range the first test loops over; slot 4 stays
        // free.
        DWNDIS("GRAPH", "A", status);
        DWNDIS("GRAPH", "B", status);
        DWNDIS("3D", "C", status);
        ASSERT_EQ(status, 0);
        // Messages from the setup calls are dropped, so that Said() in a test returns only what
        // the test caused.
        datest::Messages().clear();
    }
    void TearDown() override {
        KestraResetForTests();
        VxResetForTests();
        capture::Reset();
        DalibTest::TearDown();
    }
    // Reading also clears, so a second call returns only newer messages; a test that searches the
    // text several times must keep it in a local.
    static std::string Said() {
        std::string all;
        for (const std::string& m : datest::Messages()) all += m + "\n";
        datest::Messages().clear();
        return all;
    }
};

TEST_F(SettingsTest, DefaultSettingsWithAFewChanged) {
    DACHIC("DISP DESTINA", 2);   // the plot device
    DACHIC("PLOT DEVICE", 35);
    DACHIC("DRAW GRID", 1);
    // Fill numbers are mapped, not copied: -1 must arrive as 0 and 5 as 1, while the pie fill,
    // left at its default, arrives as 2.
    DACHIC("GRA HIS FILL", -1);
    DACHIC("GRA BAR FILL", 5);
    DACHIC("GRA Y TITLE", 2);
    DACHTC("GRA Y TITLE", "Heave");
    DACHIC("GRA X FIX/FR", 1);
    DACHIC("GRA PIE LAB ORI", 2);
    DACHIC("DRAW FONT", 3);
    DACHTC("TITLE USER 2", "Run 7");
    DACHTC("FIL PLO NAME", "PLOTS");
    for (const char* key : {"DRAW EYE X", "DRAW EYE Y", "DRAW EYE Z"}) DACHRC(key, 0.0f);
    Kes().displays[3][1].eye = {1, 2, 3};
    Kes().titles[6] = Fixed("old", 60);
    std::int32_t status = 0;
    DWGSET(status);
    EXPECT_EQ(status, 0) << Said();
    auto& s = Kes();
    EXPECT_EQ(s.device_code, 35);
    EXPECT_TRUE(s.hardcopy);
    EXPECT_EQ(s.workstation_window, (std::array<std::int32_t, 4>{60, 120, 40, 100}));
    EXPECT_EQ(s.plot_scale, 4);
    EXPECT_EQ(s.plot_name, Fixed("PLOTS", 72));
    EXPECT_EQ(s.fill_histogram, 0) << "HOLLOW";
    EXPECT_EQ(s.fill_bar, 1) << "HATCHED";
    EXPECT_EQ(s.fill_pie, 2) << "SOLID";
    EXPECT_EQ(s.titles[1], Fixed("Run 7", 60));
    EXPECT_EQ(s.titles[6], Fixed("", 60));
    EXPECT_EQ(s.displays[3][1].font, 3);
    EXPECT_EQ(s.displays[1][3].font, 3);
    EXPECT_EQ(s.displays[3][1].eye, (std::array<float, 3>{1, 2, 3})) << "an all-zero eye is ignored";
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        const auto& g = s.graphs[slot];
        // DRAW GRID 1 arrives as 3; the last test shows that 0 stays 0.
        EXPECT_EQ(g.grid, 3);
        EXPECT_TRUE(g.axes[1].title_locked);
        EXPECT_EQ(g.axes[1].title, Fixed("Heave", 60));
        EXPECT_FALSE(g.axes[0].title_locked) << "1 leaves the title to the command";
        EXPECT_TRUE(g.axes[0].fixed);
        EXPECT_FLOAT_EQ(g.axes[0].step, 0.1f);
        EXPECT_EQ(g.pie_label_rotation, 1);
        EXPECT_TRUE(g.pie_labels);
        EXPECT_EQ(g.pie_labels_inside, 1);
        EXPECT_EQ(g.slots[0].line_type, -1);
    }
    EXPECT_EQ(s.graphs[4].grid, 3) << "not created yet: untouched defaults";
}

// A title line longer than a graph shows is cut with a note; one that fits says nothing.
TEST_F(SettingsTest, ALongTitleLineIsCutWithANote) {
    // Two letters show which end is kept: the first 60 characters are 40 T and 20 U.
    const std::string long_title = std::string(40, 'T') + std::string(40, 'U');
    DACHTC("TITLE USER 3", long_title);
    // Exactly 60 characters is the longest line that passes without a note.
    DACHTC("TITLE USER 1", std::string(60, 'S'));
    std::int32_t status = 0;
    DWGSET(status);
    const std::string said = Said();
    EXPECT_NE(said.find("Title line 3 has 80 characters: a graph shows the first 60 of them."), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Title line 1"), std::string::npos) << said;
    EXPECT_EQ(Kes().titles[2], long_title.substr(0, 60));
    EXPECT_EQ(Kes().titles[0], std::string(60, 'S'));
}

TEST_F(SettingsTest, RefusedDeviceAndWindowAreWarnings) {
    // Two settings are refused in one call, so both warnings and the grid value below prove that
    // DWGSET carries on after the first refusal.
    DACHIC("DISP DEVICE", 72);   // no driver here
    DACHIC("DISP WI RIGH", 121);
    DACHIC("DRAW GRID", 0);
    std::int32_t status = 0;
    DWGSET(status);
    EXPECT_EQ(status, 1);
    const std::string said = Said();
    EXPECT_NE(said.find("WARNING: Display device setting is in error"), std::string::npos) << said;
    EXPECT_NE(said.find("WARNING: Workstation-Window setting is in error"), std::string::npos);
    EXPECT_EQ(Kes().device_code, 21) << "the device stays";
    EXPECT_EQ(Kes().graphs[2].grid, 0) << "the rest still applied";
}

}  // namespace
}  // namespace quillane
