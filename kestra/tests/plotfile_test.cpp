// Tests of the plot file of the current device, the option words and drawing area of a device,
// the device lists, and the real plot files read back by independent readers.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/devices/hpgl/hpgl.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/svg/svgdrv.h"
#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

namespace fs = std::filesystem;
using kestra_detail::Fixed;
using kestra_detail::Kes;

// The shell command ends with 0 only when the tool is found. Tests ask this before running an
// outside reader and are skipped, not failed, when it is missing.
bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}
// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a missing log
// shows up as empty text in a failure message.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlotFileTest : public KestraTest {
protected:
    void SetUp() override {
        KestraTest::SetUp();
        VdInstallPostScript();
        VdInstallSvg();
        HpInstallDrivers();
        // The process id in the folder name keeps test programs running at the same time apart; a
        // leftover folder of an earlier process with that id is removed first.
        dir_ = fs::path("/tmp") / ("kpf" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Init();
        // The prefix ends in a slash because the file name is put together from prefix, name and
        // extension without anything between them.
        Kes().plot_prefix = Fixed(dir_.string() + "/", 72);
        Kes().plot_name = Fixed("graph", 72);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        KestraTest::TearDown();
    }
    static std::int32_t Device(std::int32_t code) {
        std::int32_t status = 9;
        DWSDEV(code, status);
        return status;
    }
    static std::int32_t File(const char* option) {
        std::int32_t status = 9;
        DWOFIL(option, status);
        return status;
    }
    // Opens the plot file of the code and the device in the graphics core, as a drawing does.
    static void Begin(std::int32_t code) {
        // A failed ASSERT leaves only this helper, not the test that called it. Selecting the
        // device comes first because DWOFIL opens the file of the current device.
        ASSERT_EQ(Device(code), 0);
        ASSERT_EQ(File("OPEN"), 0);
        std::array<std::int32_t, 10> words{};
        std::int32_t count = 0;
        // The option words describe the file just opened and must reach the core through NITOPT
        // before NITDEV starts the driver.
        DWWDOP(code, 10, words.data(), count);
        NITOPT(words.data(), count);
        NITDEV(code);
        bool yes = true;
        // Records the device as initialised. The tests read the mark back with GETini after
        // closing, to see that the device was released.
        DWWDEV("PUTini", yes);
    }
    // A new page with three lines on it.
    static void Draw() {
        // The core is given the code without its hundreds: 335 would become 35, while 90 stays as
        // it is.
        CLRDEV(Kes().device_code % 100, 0);
        BGNPIC(1);
        LINE(0.1f, 0.1f, 0);
        LINE(0.9f, 0.8f, 1);
        LINE(0.2f, 0.9f, 1);
        ENDPIC();
    }
    fs::path dir_;
};

TEST_F(PlotFileTest, KindsOfPlotFile) {
    const struct {
        std::int32_t code;
        const char* extension;   // nullptr: no plot file (status 1)
        std::int32_t unit_form;  // 0 byte stream or none; 1 formatted, 2 unformatted on the unit
    } cases[] = {
        {90, ".PS", 0},    {93, ".HPG2", 0},   {335, ".CGM", 0}, {235, ".CGMC", 0},
        {35, ".CGMC", 0},  {435, ".CGMT", 1},  {13, ".PLO", 2},  {21, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The code is written straight into the state and not passed through DWSDEV, so only the
        // naming, opening and closing of the file is under test.
        Kes().device_code = c.code;
        const std::int32_t status = File("open");
        if (c.extension == nullptr) {
            EXPECT_EQ(status, 1);
            continue;
        }
        ASSERT_EQ(status, 0);
        const std::string name = dir_.string() + "/graph" + c.extension;
        EXPECT_EQ(Kes().plot_file, Fixed(name, 72));
        EXPECT_TRUE(fs::exists(name));
        // Formatted and unformatted files both count as record files and share channel 18; the two
        // forms differ only in the extension checked here.
        EXPECT_EQ(Kes().plot_record_io, c.unit_form != 0);
        if (c.unit_form != 0) {
            EXPECT_EQ(Kes().plot_channel, 18);
        }
        EXPECT_EQ(Said(), Msg(0, {"Opened plot file: " + name}));
        EXPECT_EQ(File("c"), 0);
        EXPECT_EQ(Said(), Msg(0, {"Closed plot file: " + name}));
        // A blank name in the state is the sign that no plot file is open.
        EXPECT_EQ(Kes().plot_file, Fixed("", 72));
    }
}

TEST_F(PlotFileTest, OneFileOpenAtATime) {
    Kes().device_code = 90;
    ASSERT_EQ(File("OPEN"), 0);
    Said();
    // Opening the file that is already open succeeds silently. It is neither closed nor opened
    // again, which the missing messages show.
    EXPECT_EQ(File("OPEN"), 0) << "the same name again";
    EXPECT_EQ(Said(), "");
    Kes().device_code = 21;
    EXPECT_EQ(File("OPEN"), 1) << "the screen writes no file";
    EXPECT_EQ(Kes().plot_device, 90) << "the PostScript file stays open";
    // For a device without a plot file the option is not judged: "Shut" gives 1 here, and -1 once
    // the device is 90 again.
    EXPECT_EQ(File("Shut"), 1);
    Kes().device_code = 90;
    EXPECT_EQ(File("Shut"), -1);
    EXPECT_EQ(Said(), Msg(2, {"DWOFIL called with illegal OPTION: Shut"}));
    // Another name closes the open file first.
    Kes().plot_name = Fixed("second", 72);
    EXPECT_EQ(File("OPEN"), 0);
    EXPECT_EQ(Said(), Msg(0, {"Closed plot file: " + dir_.string() + "/graph.PS"}) +
                          Msg(0, {"Opened plot file: " + dir_.string() + "/second.PS"}));
}

TEST_F(PlotFileTest, NamesThatCannotBeOpenedAsGivenAreRefused) {
    // The name alone fits the field of 72 characters; the folder in front and the extension behind
    // make the whole too long.
    const std::string long_name(70, 'n');
    const struct {
        std::int32_t code;
        std::string name;
        // The status tells the way of writing, not the reason: -2 for the file on a FORTRAN unit
        // (435) and -3 for the others, whether the name is bad or the folder is missing.
        std::int32_t status;
        const char* text;
    } cases[] = {
        {90, long_name, -3, "Kestra error: Plot file name too long or holding a blank:"},
        {435, long_name, -2, "Kestra error: Plot file name too long or holding a blank:"},
        {90, "two words", -3, "Kestra error: Plot file name too long or holding a blank:"},
        {95, long_name, -3, "Kestra error: Plot file name too long or holding a blank:"},
        {90, "missing/dir/graph", -3, "Kestra error: Cannot open plot file (C/IO):"},
        {435, "missing/dir/graph", -2, "Kestra error: Cannot open plot file (FORTRAN/IO):"},
        {95, "missing/dir/graph", -3, "Kestra error: Cannot open plot file (C/IO):"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kes().device_code = c.code;
        Kes().plot_name = Fixed(c.name, 72);
        EXPECT_EQ(File("OPEN"), c.status);
        const std::string said = Said();
        EXPECT_NE(said.find(c.text), std::string::npos) << said;
        EXPECT_EQ(Kes().plot_file, Fixed("", 72));
    }
    EXPECT_TRUE(fs::is_empty(dir_)) << "nothing was created";
}

// Every format takes a whole name of up to 72 characters, the driver that opens its own file
// (SVG) as the others.
TEST_F(PlotFileTest, EveryFormatTakesTheSameLongestName) {
    for (const std::int32_t code : {90, 95, 435}) {
        SCOPED_TRACE(code);
        Kes().device_code = code;
        const std::string ext = code == 95 ? ".svg" : code == 90 ? ".PS" : ".CGMT";
        // Fills the whole name to exactly 72 characters, the 1 being the slash. With the folder
        // /tmp/kpf1234 (12 characters) and .svg (4) the stem has 72 - 4 - 12 - 1 = 55.
        const std::string stem = std::string(72 - ext.size() - dir_.string().size() - 1, 's');
        Kes().plot_name = Fixed(stem, 72);
        EXPECT_EQ(File("OPEN"), 0) << Said();
        EXPECT_EQ(kestra_detail::Trimmed(Kes().plot_file), dir_.string() + "/" + stem + ext);
        if (code == 95) {   // the driver that makes its own file gets the whole name
            std::int32_t length = 0;
            std::string name(128, ' ');
            // The name reaches the driver without its extension, in a buffer longer than the 72
            // characters, so a cut on the way would be noticed.
            GETDOP(nullptr, 0, nullptr, 0, &length, &name, 1);
            EXPECT_EQ(name.substr(0, static_cast<std::size_t>(length)), dir_.string() + "/" + stem);
        }
        EXPECT_EQ(File("CLOSE"), 0);
        Said();
    }
}

TEST_F(PlotFileTest, OptionWords) {
    // Values that can be recognised in the words below. The 7 comes first for several of the file
    // devices but not for 95, whose driver opens its own file, and the four window limits reappear
    // in order for device 72.
    Kes().plot_channel = 7;
    Kes().colour_on_hardcopy = 1;
    Kes().background = 0;
    Kes().workstation_window = {50, 120, 30, 100};
    using Words = std::vector<std::int32_t>;
    const struct {
        // n is the room the caller offers. The count returned never exceeds it: device 90 reports
        // 7 words when given room for 10, but 3 when given room for 3.
        std::int32_t code, scale, n;
        Words words;
        std::int32_t count;
    } cases[] = {
        {90, 4, 10, {7, 0, 1, 0, 0, 282, 195, 0, 0, 0}, 7},
        {93, 3, 10, {7, 0, 0, 0, 1, 390, 282, 0, 0, 0}, 8},
        {95, 4, 10, {0, 0, 0, 0, 0, 282, 195, 0, 0, 0}, 7},
        {335, 5, 8, {7, 1, 3, 0, 0, 28, 19, 1}, 8},
        {35, 1, 8, {7, 1, 2, 0, 0, 78, 56, 1}, 8},
        {13, 4, 2, {7, 0}, 1},
        {72, 4, 10, {0, 0, 50, 120, 30, 100, 0, 1, 0, 15}, 10},
        {80, 2, 4, {7, 0, 1, 2}, 4},
        {87, 4, 3, {7, 0, 1}, 3},
        {90, 4, 3, {7, 0, 1}, 3},
        {1, 4, 3, {0, 0, 0}, 0},
        {6, 4, 10, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0}, 9},   // a landscape drawing turns the sheet
    };
    for (const auto& c : cases) {
        Kes().plot_scale = c.scale;
        // Filled with -5 so that an unwritten word would show: all n words must be set, those
        // beyond the count to zero. Device 1 uses none and still clears its three.
        Words words(static_cast<std::size_t>(c.n), -5);
        std::int32_t count = -1;
        DWWDOP(c.code, c.n, words.data(), count);
        EXPECT_EQ(words, c.words) << c.code << " at " << c.scale;
        EXPECT_EQ(count, c.count) << c.code;
    }
}

TEST_F(PlotFileTest, DrawingAreaAndSmallAccessors) {
    std::array<float, 4> area{};
    DWWDAR(72, area.data());
    EXPECT_EQ(area, (std::array<float, 4>{0, 1, 0, 1}));
    std::int32_t code = 0;
    DWWCDV(code);
    EXPECT_EQ(code, 21);
    KestraResetForTests();
    std::int32_t status = 9;
    // After the reset the library is not initialised, which the call with 0 reports as -1; the
    // call with 1 then succeeds.
    DWWINI(0, status);
    EXPECT_EQ(status, -1);
    DWWINI(1, status);
    EXPECT_EQ(status, 0);
    // Starts as true so that the false below must have been written by GETini.
    bool initialised = true;
    Kes().device_code = 93;
    DWWDEV("GETini", initialised);
    EXPECT_FALSE(initialised) << "never put in the list";
}

// A PostScript graph through the display manager, the core and the driver, read by Ghostscript.
TEST_F(PlotFileTest, APostScriptFileIsCompleteAndReadable) {
    Begin(90);
    Draw();
    Said();
    ASSERT_EQ(File("CLOSE"), 0);
    const fs::path file = dir_ / "graph.PS";
    EXPECT_EQ(Said(), Msg(0, {"Closed plot file: " + file.string()}));
    bool initialised = true;
    DWWDEV("GETini", initialised);
    EXPECT_FALSE(initialised);
    // The expected value is plain 0: after the close neither of the two slots may still hold a
    // driver.
    EXPECT_EQ(VxSlotDriver(1) + VxSlotDriver(2), VxDriverNumber(21) * 0) << "released";
    const std::string text = Slurp(file);
    // The trailer belongs to the end of a PostScript document, so finding it shows that the
    // closing part reached the file. It is checked before the skip and thus also where Ghostscript
    // is missing.
    EXPECT_NE(text.find("%%Trailer"), std::string::npos);
    if (!Have("gs")) GTEST_SKIP() << "gs is not installed";
    // The bbox device makes Ghostscript interpret the whole file while producing only its bounds,
    // and -dBATCH makes it exit instead of waiting for input.
    const std::string command = "gs -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + file.string() +
                                "' >'" + file.string() + ".log' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(file.string() + ".log");
    EXPECT_EQ(Slurp(file.string() + ".log").find("Error"), std::string::npos);
}

// A write that fails (the disk is full) is never reported as a closed plot file.
TEST_F(PlotFileTest, ALostWriteMakesTheFileIncomplete) {
    Begin(90);
    // On Linux each write to this device fails for lack of space, which gives a full disk without
    // filling one.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    // Puts the full device in the place of the descriptor of the open plot file, so the driver
    // keeps writing to the same channel and the loss begins only after a normal opening.
    ASSERT_GE(::dup2(full, Kes().plot_channel), 0);
    ::close(full);
    Draw();
    Said();
    // The failed write is reported at the close with its own status. The file is still given up
    // and the device released, as the checks below show, so a later drawing can start afresh.
    EXPECT_EQ(File("CLOSE"), -4);
    const std::string said = Said();
    EXPECT_NE(said.find(Msg(2, {"Kestra error: Plot file is incomplete: " +
                                (dir_ / "graph.PS").string()})),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Closed plot file"), std::string::npos);
    EXPECT_EQ(Kes().plot_file, Fixed("", 72)) << "the close completes";
    bool initialised = true;
    DWWDEV("GETini", initialised);
    EXPECT_FALSE(initialised);
}

TEST_F(PlotFileTest, AnHpgl2FileIsReadByHp2xx) {
    Begin(93);
    Draw();
    ASSERT_EQ(File("CLOSE"), 0);
    if (!Have("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
    const fs::path file = dir_ / "graph.HPG2";
    // hp2xx runs inside the test folder so that its output and log are removed together with it.
    const std::string command = "cd '" + dir_.string() + "' && hp2xx -q -m eps -f out.eps '" +
                                file.string() + "' >log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(dir_ / "log");
}

// SVG: the driver opens and closes its own file, named through the option names.
TEST_F(PlotFileTest, AnSvgFileIsWellFormed) {
    Begin(95);
    EXPECT_EQ(Said(), Msg(0, {"Opened plot file: " + (dir_ / "graph.svg").string()}));
    Draw();
    // Together with Draw() picture 1 is written three times. An XML id may occur only once in a
    // document, so groups named after the bare number would fail the validation below.
    for (int picture = 0; picture < 2; ++picture) {   // groups of the same picture number
        BGNPIC(1);
        LINE(0.1f, 0.5f, 0);
        LINE(0.5f, 0.5f, 1);
        ENDPIC();
    }
    ASSERT_EQ(File("CLOSE"), 0);
    const fs::path file = dir_ / "graph.svg";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(Slurp(file).find("QUILLANE 1.0"), std::string::npos) << "the title";
    if (!Have("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    // The document is checked against a DTD on disk, and --nonet keeps xmllint from fetching
    // anything over the network.
    const std::string command = "xmllint --noout --nonet --dtdvalid "
                                "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd '" +
                                file.string() + "' >'" + dir_.string() + "/log' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(dir_ / "log");
}

// A folder that is not there: refused before the driver is asked, nothing said of a file.
TEST_F(PlotFileTest, AnSvgFileInAMissingFolderIsRefused) {
    Kes().plot_name = Fixed("nowhere/graph", 72);
    ASSERT_EQ(Device(95), 0);
    EXPECT_EQ(File("OPEN"), -3);
    const std::string said = Said();
    EXPECT_NE(said.find(Msg(2, {"Kestra error: Cannot open plot file (C/IO):", (dir_ / "nowhere/graph.svg").string()})),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Opened plot file"), std::string::npos) << said;
    EXPECT_EQ(Kes().plot_file, Fixed("", 72));
    std::int32_t status = 9;
    DWBDRW(status);
    // Beginning a drawing needs the plot file too, so the same missing folder stops it here.
    EXPECT_EQ(status, -2) << "no drawing on a file that is not there";
}

TEST_F(PlotFileTest, DeviceLists) {
    // Installed here: 21, 35 (capture), 90, 95, 93 and the pen plotters (80 is listed); the
    // neutral file and the dummy are internal.
    std::vector<std::string> names(8, std::string(20, ' '));
    std::array<std::int32_t, 8> codes{};
    std::int32_t count = 0, status = 0;
    GRDVCE("DISPLAY-LIST", names.data(), codes.data(), 8, count, status);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(names[0], Fixed("DUMMY", 20));
    EXPECT_EQ(codes[0], 1);
    // For a list the status is the place of the default device in it, counted from 1.
    EXPECT_EQ(status, 1);
    GRDVCE("HARDCOPY-LIST", names.data(), codes.data(), 8, count, status);
    ASSERT_EQ(count, 6);
    EXPECT_EQ((std::vector<std::int32_t>(codes.begin(), codes.begin() + 6)),
              (std::vector<std::int32_t>{13, 90, 80, 93, 335, 95}));
    EXPECT_EQ(names[2], Fixed("HPGL-7550", 20));
    EXPECT_EQ(names[5], Fixed("SVG", 20));
    EXPECT_EQ(status, 1);
    // With room for only two entries the list is cut to two, and the status becomes -1 instead of
    // the place of the default.
    GRDVCE("HARDCOPY-LIST", names.data(), codes.data(), 2, count, status);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, -1);

    // The order of the rows matters: making 93 the hardcopy default changes the state, and the
    // list asked for next reports place 4. A device name is answered with 1 for a display, 2 for a
    // hardcopy device and -3 when unknown. The action words must be in capitals.
    const struct {
        const char* action;
        std::int32_t code;
        const char* name;
        std::int32_t code_out, status;
    } cases[] = {
        {"DEVICE-NAME", 335, "CGM-BINARY", 335, 2},
        {"DEVICE-NAME", 235, "UNKNOWN", 235, -3},
        {"DEVICE-NAME", 72, "UNKNOWN", 72, -3},
        {"DEVICE-NAME", 1, "DUMMY", 1, 1},
        {"DISPLAY-DEFAULT", 0, "DUMMY", 1, 0},
        {"HARDCOPY-DEFAULT", 93, "HPGL-2", 93, 0},
        {"HARDCOPY-LIST", 0, nullptr, 0, 4},   // the default is now fourth
        {"HARDCOPY-DEFAULT", 6, "UNKNOWN", 6, -2},   // no printer driver here
        {"display-list", 0, nullptr, 0, -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.code));
        // Cleared for each row, so that a name left by the row before cannot pass for an answer.
        names.assign(8, std::string(20, ' '));
        // The first code is input and output at once: it names the device asked about and receives
        // the one found, as when 0 comes back as 1 for the default display.
        codes[0] = c.code;
        GRDVCE(c.action, names.data(), codes.data(), 8, count, status);
        EXPECT_EQ(status, c.status);
        if (c.name == nullptr) continue;
        EXPECT_EQ(names[0], Fixed(c.name, 20));
        EXPECT_EQ(codes[0], c.code_out);
    }
}

}  // namespace
}  // namespace quillane::ktest
