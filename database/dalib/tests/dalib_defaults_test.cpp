// The default settings of a new model file.
#include <algorithm>

#include "dalib_fixture.h"

namespace quillane::datest {
namespace {

using DefaultsTest = DalibTest;

// Installs the default settings with DAINCD and checks what a model file then holds. Install()
// passes the same identification each time, so a test can run it twice on one file and see that
// changed values survive. Devices stands in for the device service, to count the questions asked
// and to steer the choice of display device. The last test closes and reopens the file to separate
// settings that return to their defaults from those that stay.
void Install(std::int32_t& status) {
    DAINCD("PFX", "MODEL1", "QUILLANE", "7.3-03", "14-NOV-2023", 6, kUnit, status);
}

// A device service that counts its calls and knows only the devices it is given.
struct Devices {
    // Service is a static function without an object, so its state is static too and lasts from
    // test to test; a test must set what it relies on before calling Install.
    static inline int calls = 0;
    static inline std::int32_t display = 0;     // default display device, 0: none
    static inline bool has72 = false;
    static void Service(std::string_view action, std::string* names, std::int32_t* codes,
                        std::int32_t, std::int32_t& count, std::int32_t& status) {
        ++calls;
        count = 0;
        names[0].assign(names[0].size(), ' ');
        if (action == "DEVICE-NAME") {
            // Only code 72 can be known, and status 1 is the answer that makes the installation
            // keep it.
            status = codes[0] == 72 && has72 ? 1 : -3;
        } else if (action == "DISPLAY-DEFAULT") {
            // Without a default display codes[0] is left as it came, and the negative status tells
            // the caller so.
            status = display > 0 ? 0 : -2;
            if (display > 0) codes[0] = display;
        } else {
            status = 0;
            // Any other question is answered with 90, which is why PLOT DEVICE is 90 in every
            // fallback case.
            codes[0] = 90;
        }
    }
};

TEST_F(DefaultsTest, NewModelFileReceivesEverySetting) {
    OpenModel();
    std::int32_t st = -9;
    Install(st);
    EXPECT_EQ(st, 0);
    // The sum covers the four tables of single settings; the two records of DIA are the line and
    // marker type arrays.
    EXPECT_EQ(Records("DIC") + Records("DRC") + Records("DDC") + Records("DCC"), 120);
    EXPECT_EQ(Records("DIA"), 2);

    // GRA X TITLE appears here and among the texts: the integer and character tables are separate,
    // so one key can hold 1 in the first and a blank text in the second.
    const struct {
        const char* key;
        std::int32_t value;
    } ints[] = {{"DISP DESTINA", 1}, {"DISP DEVICE", 72}, {"FIL DBS UNIT", kUnit},
                {"FIL DMP UNIT", 7}, {"PLOT DEVICE", 13}, {"PRINT SCR-HE", 24},
                {"GRA X TITLE", 1},  {"GRA Z LOGLIN", 1}, {"VLD SET TITLE", 0},
                {"GRA BAR FILL", -1}};
    for (const auto& c : ints) {
        std::int32_t v = -999;
        DAGEIC(c.key, v);
        EXPECT_EQ(v, c.value) << c.key;
    }
    const struct {
        const char* key;
        const char* value;
    } texts[] = {{"FIL PLO PRFX", "PFX"},          {"FIL THD NAME", "MODEL1"},
                 {"PROGRAM NAME", "QUILLANE"},     {"VERSION ID", "7.3-03"},
                 {"VERSION DATE", "14-NOV-2023"},  {"DISPLAY GRAPHNAM", "GRAPH COMMON"},
                 {"SYSTEM NAME", "TARVO"},         {"GRA X TITLE", ""},
                 {"FIL THD EXT1", "KIN Direct Access"}};
    for (const auto& c : texts) {
        // The question marks show that the whole receiver is written: a blank setting must come
        // back as 20 blanks.
        std::string v(20, '?');
        DAGETC(c.key, v);
        std::string expect = c.value;
        expect.resize(20, ' ');
        EXPECT_EQ(v, expect) << c.key;
    }
    float eye = 0, width = 0;
    double dwidth = 0;
    DAGERC("DRAW EYE X", eye);
    DAGERC("GRA BAR WIDT", width);
    // The bar width is stored both as a real and as a double, and each copy must be exact in its
    // own precision.
    DAGEDC("GRA BAR WIDT", dwidth);
    EXPECT_EQ(eye, 0.6f);
    EXPECT_EQ(width, 0.8f);
    EXPECT_EQ(dwidth, 0.8);

    // The room of 25 exceeds the expected 20, so a surplus element would show in n.
    std::vector<std::int32_t> lt(25, 0);
    std::int32_t n = 0;
    DAGEIA("GRA LIN M-TY", 25, 1, n, lt.data(), st);
    EXPECT_EQ(n, 20);
    EXPECT_EQ(std::count(lt.begin(), lt.begin() + 20, -1), 20);
    EXPECT_TRUE(Issued().empty());
}

TEST_F(DefaultsTest, ReinstallingChangesNoSettingAndAsksNoDevice) {
    OpenModel();
    std::int32_t st = 0;
    Install(st);
    DACHIC("DISP DEVICE", 1);
    DACHTC("FIL PRT NAME", "OTHER");
    Devices::calls = 0;
    // The counting service goes in after the first installation, so the count belongs to the
    // second one alone.
    DaSetDeviceService(&Devices::Service);
    Install(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Devices::calls, 0);
    std::int32_t dev = 0;
    std::string name(6, ' ');
    DAGEIC("DISP DEVICE", dev);
    DAGETC("FIL PRT NAME", name);
    EXPECT_EQ(dev, 1);
    EXPECT_EQ(name, "OTHER ");
    // The two arrays are written again, over the same 20 positions.
    std::vector<std::int32_t> lt(25, 0);
    std::int32_t n = 0;
    DAGEIA("GRA LIN L-TY", 25, 1, n, lt.data(), st);
    EXPECT_EQ(n, 20);
}

TEST_F(DefaultsTest, DisplayDeviceFallsBackToTheDefaultDisplay) {
    // Traced through Devices: with 72 known it is taken; without it the default display 1 is used;
    // with neither, 0 is stored and the installation still succeeds.
    const struct {
        bool has72;
        std::int32_t display, expected;
    } cases[] = {{true, 1, 72}, {false, 1, 1}, {false, 0, 0}};
    for (const auto& c : cases) {
        // Each case needs a new file, because an installation over an existing one would keep the
        // device chosen in the case before.
        DsResetForTests();
        DaResetForTests();
        OpenModel();
        Devices::has72 = c.has72;
        Devices::display = c.display;
        DaSetDeviceService(&Devices::Service);
        std::int32_t st = -9, dev = -9, plot = -9;
        Install(st);
        EXPECT_EQ(st, 0);
        DAGEIC("DISP DEVICE", dev);
        DAGEIC("PLOT DEVICE", plot);
        EXPECT_EQ(dev, c.expected) << c.has72 << " " << c.display;
        EXPECT_EQ(plot, 90);
        std::int32_t close_status = 0;
        DSDBFS(kUnit, 3, close_status);
    }
}

TEST_F(DefaultsTest, ReopenedModelReturnsFlaggedSettingsToTheirDefaults) {
    OpenModel();
    std::int32_t st = 0;
    Install(st);
    // Two of these four settings are expected back at their defaults and two are expected to keep
    // the changed value.
    DACHIC("PRINT DESTIN", 3);
    DACHIC("DRAW GRID", 0);
    DACHTC("TITLE PROG 2", "run 7");
    DACHTC("TITLE USER 2", "kept");
    // Closing saves the file and clears the caches, so the values read later come from the file.
    CloseModel();
    OpenModel(false);
    DARSIC("**** RESET ****");
    DARSRC("**** RESET ****");
    DARSTC("**** RESET ****");
    // The start values differ from the expected ones, so a read that delivered nothing would fail
    // the checks.
    std::int32_t dest = 0, grid = 1;
    std::string prog(6, '?'), user(6, '?');
    DAGEIC("PRINT DESTIN", dest);
    DAGEIC("DRAW GRID", grid);
    DAGETC("TITLE PROG 2", prog);
    DAGETC("TITLE USER 2", user);
    EXPECT_EQ(dest, 1);
    EXPECT_EQ(grid, 0);
    EXPECT_EQ(prog, "      ");
    EXPECT_EQ(user, "kept  ");
}

}  // namespace
}  // namespace quillane::datest
