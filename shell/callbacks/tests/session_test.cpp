// Tests of the session start and end inside the process, on a model file in a scratch folder:
// what a new model file holds after the start, the reopen of a file with data sets, the failing
// start that ends the session, the data-set lookup, and the small command callbacks (SELECT
// DATA-SET, the Froude-number list, RUN, EXIT).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/eflib.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "kestra/kestra.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "wendix/model/bridge.h"
#include "wendix/model/protocol.h"
#include "wendix/services/sysserv.h"

namespace quillane::shelltest {
namespace {

std::string Joined() {
    std::string all;
    for (const std::string& m : Messages()) all += m + "\n";
    return all;
}
bool Said(std::string_view text) { return Joined().find(text) != std::string::npos; }

std::int32_t Records(const char* table) {
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, n = -1;
    DSFLID(table, idtab, idfld, kind, st);
    if (st != 0) return -1;
    DSNREC(idtab, n);
    return n;
}

class Session : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        PcSessionResetForTests();
        ModelTest::TearDown();
    }
    // Everything as at program start, the files in the folder kept.
    static void Fresh() {
        DsResetForTests();
        DaResetForTests();
        RsResetForTests();
        EfBuiltinResetForTests();
        PcSessionResetForTests();
        ToolkitResetForTests();
        DhsResetForTests();
        OrveltResetForTests();
        OrvaneResetForTests();
        BfResetAll();
        Messages().clear();
    }
    // Accepts the start-up dialog with the values; the status, or the stop's exit code + 100.
    static std::int32_t Start(const char* state, const char* device = "Unknown",
                              const char* model = "model") {
        std::int32_t st = 0;
        XSPTXT("Prefix", "", st);
        XSPTXT("Model", model, st);
        XSPTXT("Status", state, st);
        XSPTXT("Device", device, st);
        std::int32_t status = -99;
        try {
            PCINIT("Initiate+Acc", status);
        } catch (const Stopped& s) {
            return 100 + s.code;
        }
        return status;
    }
    // Ends the session; the exit code.
    static std::int32_t End() {
        try {
            PCTERM(0);
        } catch (const Stopped& s) {
            return s.code;
        }
        return -1;
    }
    // A data set "name" in a new directory d, listed in "Common Data"; directory 1 current after.
    static void DataSet(const char* name, std::int32_t d) {
        NewDataSetDirectory(d);
        std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, rec = -1;
        DSFLID("BOD.NAM", idtab, idfld, kind, st);
        DSNEWF(idtab, rec, st);
        std::string body(name);
        std::int32_t k = static_cast<std::int32_t>(body.size());
        DSXC1(JPUT, idtab, rec, idfld, body, k);
        MakeCurrent(1);
        RSSUPP(name, 1, d - 1, "A body", 0, d, "01-JAN-2024", 1, st);
        ASSERT_EQ(st, 0);
    }
};

TEST_F(Session, ANewModelFileHoldsWhatItNeeds) {
    ASSERT_EQ(Start("New", "X Window System"), 0) << Joined();
    EXPECT_TRUE(std::filesystem::exists("model.MOD"));
    EXPECT_EQ(Current(), 1);
    for (const char* line : {"| Initializing the QUILLANE    model file  |",
                             "| ............. Please wait .............. |", "NEW journal file created",
                             "Current Graphics Device : WINDOWS"})
        EXPECT_TRUE(Said(line)) << line << "\n" << Joined();

    std::string body(16, ' ');
    DAGETC("BODY NAME", body);
    EXPECT_EQ(body, "COMMON          ");
    EXPECT_EQ(Records("SUP"), 1);
    std::int32_t d = -1, st = -1;
    BODDIR("GET", "COMMON", d, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(d, 1);
    for (const char* key : {"VLD SET CMPNAM ", "VLD SET GRA Z  ", "VLD SET TITLE  "}) {
        std::int32_t flag = 0;
        DAGEIC(key, flag);
        EXPECT_EQ(flag, -1) << key;
    }
    std::int32_t device = 0, destination = 0;
    DAGEIC("DISP DEVICE", device);
    DAGEIC("PRINT DESTIN", destination);
    EXPECT_EQ(device, 72);
    EXPECT_EQ(destination, 1);
    // The display list the choice was made from (the settings store's table until the display
    // manager installs its own).
    std::string names[3] = {std::string(15, ' '), std::string(15, ' '), std::string(15, ' ')};
    std::int32_t codes[3] = {}, count = 0;
    DaAskDevices("DISPLAY-LIST", names, codes, 3, count, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(names[0], "WINDOWS        ");
    EXPECT_EQ(codes[0], 72);
    EXPECT_EQ(names[1], "DUMMY          ");
    EXPECT_EQ(codes[1], 1);
    DaAskDevices("DISPLAY-LIST", names, codes, 1, count, st);
    EXPECT_EQ(count, 1) << "no more than the room";
    EXPECT_EQ(Records("SNC"), 201);
    EXPECT_EQ(Records("WST"), 2);
    EXPECT_FALSE(DWWCHK("Initialized", false, 0, "")) << "the display manager started";

    EXPECT_EQ(End(), 0);
    EXPECT_TRUE(Said("Your QUILLANE session is terminated"));
}

TEST_F(Session, AReopenOpensEveryDataSetAndTheStoredOneIsCurrent) {
    ASSERT_EQ(Start("New"), 0) << Joined();
    DataSet("BODY1", 2);
    DataSet("BODY2", 3);
    DataSet("BODY3", 4);
    DACHTC("BODY NAME", "BODY2");
    ASSERT_EQ(End(), 0);

    Fresh();
    ASSERT_EQ(Start("Old"), 0) << Joined();
    EXPECT_TRUE(Said("Accsessing an OLD database..... Please wait")) << Joined();
    EXPECT_TRUE(Said("Your Current Body/Data Set is BODY2")) << Joined();
    EXPECT_FALSE(Said("was not closed")) << Joined();
    EXPECT_EQ(Current(), 3);
    for (std::int32_t d : {1, 2, 4, 3}) {
        std::int32_t st = -1;
        PCDIRS(d, st);
        EXPECT_EQ(st, 0) << d;
    }
    ASSERT_EQ(End(), 0);
}

// With the display manager's device lists installed, a new model file names the display device
// this build drives; a file naming one it cannot drive (72, written by an earlier build) still
// opens, with the default display for the session and the setting kept.
TEST_F(Session, ADisplayDeviceWithoutDriverFallsBackToTheDefaultDisplay) {
    KestraResetForTests();
    DaSetDeviceService(&GRDVCE);
    ASSERT_EQ(Start("New"), 0) << Joined();
    EXPECT_TRUE(Said("Current Graphics Device : DUMMY")) << Joined();
    std::int32_t code = 0;
    DAGEIC("DISP DEVICE", code);
    EXPECT_EQ(code, 1);
    DACHIC("DISP DEVICE", 72);
    ASSERT_EQ(End(), 0);

    Fresh();
    KestraResetForTests();
    DaSetDeviceService(&GRDVCE);
    ASSERT_EQ(Start("Old"), 0) << Joined();
    EXPECT_TRUE(Said("Current Graphics Device : DUMMY")) << Joined();
    DAGEIC("DISP DEVICE", code);
    EXPECT_EQ(code, 72) << "the setting is not changed";
    ASSERT_EQ(End(), 0);
    DaSetDeviceService(nullptr);
}

TEST_F(Session, AStoredBodyNameWithoutDataSetLeavesCommonDataCurrent) {
    ASSERT_EQ(Start("New"), 0);
    DACHTC("BODY NAME", "GONE");
    ASSERT_EQ(End(), 0);
    Fresh();
    ASSERT_EQ(Start("Old"), 0) << Joined();
    EXPECT_TRUE(Said("Cannot Find body: GONE")) << Joined();
    EXPECT_TRUE(Said("Your Current Body/Data Set is COMMON")) << Joined();
    EXPECT_EQ(Current(), 1);
    End();
}

TEST_F(Session, AFailedStartSaysTheFileWasNotFoundAndEnds) {
    // An existing file is asked for that is not there: said in words, with the file's name.
    KestraResetForTests();
    EXPECT_EQ(Start("Old", "Unknown", "missing"), 101);
    EXPECT_TRUE(Said("An error occured during initialization")) << Joined();
    EXPECT_TRUE(Said("The model file missing.MOD was not found.")) << Joined();
    EXPECT_TRUE(Said("Choose New to create it, or give the prefix and name of an existing model file.")) << Joined();
    EXPECT_FALSE(Said("S/R PCINIT, Call to DSDBFO")) << Joined();
    EXPECT_FALSE(Said("Please contact your TARVO representative")) << Joined();
    EXPECT_TRUE(Said("Your QUILLANE session is terminated"));
    EXPECT_TRUE(DWWCHK("Initialized", false, 0, "")) << "the display manager never started";
    EXPECT_FALSE(std::filesystem::exists("missing.MOD"));
}

TEST_F(Session, StartUpCodesOtherThanItsOwnAreRefused) {
    std::int32_t status = -9;
    PCINIT("Initiate+Fil", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Said("Illegal action text in S/R PCINIT:")) << Joined();
    EXPECT_TRUE(Said("Initiate+Fil")) << Joined();
}

// ---------------------------------------------------------------- data-set lookup

TEST_F(Session, TheDataSetLookup) {
    ASSERT_EQ(Start("New"), 0);
    DataSet("BODY1", 2);
    std::int32_t d = 0, st = -1;
    BODDIR("GET", "BODY1", d, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(Current(), 1);
    BODDIR("SET", "BODY1", d, st);
    EXPECT_EQ(Current(), 2);
    std::string body(16, ' ');
    DAGETC("BODY NAME", body);
    EXPECT_EQ(body, "BODY1           ");

    BODDIR("GET", "NOSUCH", d, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(Said("Cannot Find body: NOSUCH"));
    EXPECT_TRUE(Said("stored in your database, use : PRINT DATA-SET"));

    EXPECT_THROW(BODDIR("PUT", "BODY1", d, st), Stopped);
    EXPECT_TRUE(Said("Routine BODDIR with a PUT argument.")) << Joined();
    EXPECT_TRUE(Said("Program deliberetly crashed for traceback"));
    EXPECT_TRUE(Said("BODDIR"));
    End();
}

// ---------------------------------------------------------------- SELECT DATA-SET

TEST_F(Session, SelectDataSet) {
    ASSERT_EQ(Start("New"), 0);
    DataSet("BODY1", 2);
    DataSet("BODY2", 3);
    std::int32_t status = -1, st = 0;

    PCSELF("Sel+Dat+Upd", status);
    EXPECT_EQ(status, 0);
    std::string name(16, ' ');
    XSGTXT("Name", name, st);
    EXPECT_EQ(name, "COMMON          ");

    BfResetAll();   // each exchange has a buffer of its own
    PCSELF("Sel+Dat+Nam+Fil", status);
    EXPECT_EQ(status, 0);
    std::int32_t count = 0;
    std::string names(3 * 16, ' ');
    XSGTVC("Name", names, 3, count, st, 16);
    EXPECT_EQ(count, 3);
    EXPECT_NE(names.find("BODY2"), std::string::npos);
    EXPECT_EQ(Current(), 1);

    BfResetAll();
    XSPTXT("Name", "body2", st);
    PCSELF("Sel+Dat+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Current(), 3);
    EXPECT_TRUE(Said("Current data set or body changed from")) << Joined();
    EXPECT_TRUE(Said("COMMON            to  BODY2")) << Joined();
    std::string body(16, ' ');
    DAGETC("BODY NAME", body);
    EXPECT_EQ(body, "BODY2           ");

    BfResetAll();
    PCSELF("Sel+Dat+Upd", status);
    XSGTXT("Name", name, st);
    EXPECT_EQ(name, "BODY2           ");

    XSPTXT("Name", "nobody", st);
    PCSELF("Sel+Dat+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Current(), 3);
    EXPECT_TRUE(Said("Cannot Find body: NOBODY"));

    PCSELF("Sel+Dat+Xyz", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Current(), 3);
    End();
}

// ---------------------------------------------------------------- Froude-number list

void Transfer(const char* name, std::initializer_list<float> froudes) {
    std::string type = "BODY-MOTION     ";
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t complex_flag = 1, st = 0;
    float depth = 0.0f;
    RSTRCC("PUT", name, type, text, complex_flag, depth, st);
    ASSERT_EQ(st, 0);
    const float f[2] = {0.5f, 1.0f}, re[2] = {1, 2}, im[2] = {0, 0};
    for (float froude : froudes) {
        std::int32_t n = 2;
        RSTRDP(name, 0.0f, froude, n, f, re, im, st);
        ASSERT_EQ(st, 0);
    }
}
std::vector<float> FroudeList() {
    std::vector<float> v(20, -1.0f);
    std::int32_t n = 0, st = 0;
    XSGRVC("FroudeList", v.data(), 20, n, st);
    v.resize(st == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
}

// A named list is read again once what its fill read may have changed: a settings store moves
// the Froude numbers, whose fill reads their tolerance (also when the read came from the
// settings' cache), and not the SN curves; so does another data set made current, and a store
// into a data set neither fill read moves neither.
TEST_F(Session, AListIsReadAgainOnceWhatItsFillReadMayHaveChanged) {
    ASSERT_EQ(Start("New"), 0);
    DataSet("BODY1", 2);
    DataSet("BODY2", 3);
    MakeCurrent(2);
    Transfer("MOVING", {0.2f, 0.1f});
    const WdProtocolHooks& hooks = WdGetProtocolHooks();
    ASSERT_TRUE(hooks.list_fill_begin && hooks.list_fill_end && hooks.list_source_moved);
    const auto fill = [&](void (*callback)(std::string_view, std::int32_t&), const char* action) {
        std::int32_t status = -1;
        hooks.list_fill_begin();
        callback(action, status);
        EXPECT_EQ(status, 0) << action;
        return hooks.list_fill_end();
    };
    const auto moved = [&](const WdListSourceMark& mark) { return hooks.list_source_moved(mark); };
    WdListSourceMark sn = fill(EFCLST, "SNCurve+Fil"), fr = fill(PCLSTF, "Froude+Fil");
    EXPECT_FALSE(moved(sn));
    EXPECT_FALSE(moved(fr));

    DACHTC("DISPLAY ID Absc", "Frequency");
    EXPECT_FALSE(moved(sn)) << "a settings store";
    EXPECT_TRUE(moved(fr)) << "a settings store";
    fr = fill(PCLSTF, "Froude+Fil");
    fr = fill(PCLSTF, "Froude+Fil");   // the tolerance now from the settings' cache
    DACHRC("TOLER FROUDE", 0.5f);
    EXPECT_TRUE(moved(fr)) << "the tolerance changed";
    fr = fill(PCLSTF, "Froude+Fil");

    MakeCurrent(3);
    EXPECT_TRUE(moved(fr)) << "another data set current";
    Transfer("FASTER", {0.3f});
    MakeCurrent(2);
    EXPECT_FALSE(moved(fr)) << "a store into the data set not read";
    EXPECT_FALSE(moved(sn)) << "a store into the data set not read";
    Transfer("FASTER", {0.3f});
    EXPECT_TRUE(moved(fr)) << "a store into the data set read";
    End();
}

TEST_F(Session, FroudeNumbersOfTheCurrentDataSet) {
    ASSERT_EQ(Start("New"), 0);
    DataSet("BODY1", 2);
    MakeCurrent(2);
    std::int32_t status = -1;
    Transfer("STILL", {0.0f});
    PCLSTF("Froude+Fil", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(FroudeList().empty()) << "a zero forward speed is not listed";

    Transfer("MOVING", {0.2f, 0.0f, 0.1f, 0.1004f});   // 0.1004 is within the tolerance of 0.1
    Transfer("FASTER", {0.3f, 0.2f});
    PCLSTF("Froude+Fil", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(FroudeList(), (std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(Current(), 2);

    Transfer("MANY", {0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f});
    Messages().clear();
    PCLSTF("Froude+Fil", status);
    EXPECT_EQ(FroudeList().size(), 10U);
    EXPECT_TRUE(Said("only the first 10 are listed")) << Joined();

    PCLSTF("Froude+Upd", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Current(), 2);
    End();
}

// ---------------------------------------------------------------- RUN and EXIT

TEST_F(Session, TheEquationSolverDialog) {
    ASSERT_EQ(Start("New"), 0);
    std::int32_t status = -1, st = 0;
    PCRUNF("Run+Equ+Upd", status);
    EXPECT_EQ(status, 0);
    std::string alternative(30, ' ');
    XSGTXT("AltFrq", alternative, st);
    EXPECT_EQ(alternative, "Specified Frequency           ");

    const float directions[2] = {0.0f, 90.0f}, frequencies[3] = {0.2f, 0.4f, 0.6f};
    std::int32_t out = 0;
    XSPRVC("WavDir", directions, 2, out, st);
    XSPRVC("Freq", frequencies, 3, out, st);
    // "Common Data" holds no body mass or restoring matrix: RUN is refused, nothing is solved.
    Messages().clear();
    PCRUNF("Run+Equ+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Said("has no body mass matrix and no restoring matrix.")) << Joined();
    EXPECT_EQ(Current(), 1);

    XSPTXT("AltFrq", "Original Frequencies", st);
    Messages().clear();
    PCRUNF("Run+Equ+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Said("The equation solver is terminated")) << Joined();

    PCRUNF("Run+Equ+Dir+Fil", status);
    EXPECT_EQ(status, 0);
    PCRUNF("Run+Equ+Xyz", status);
    EXPECT_EQ(status, 1);
    End();
}

TEST_F(Session, ExitEndsTheSessionWithCodeZero) {
    ASSERT_EQ(Start("New"), 0);
    std::int32_t status = -1;
    try {
        PCEXIT("Fil+Exit+Acc", status);
        FAIL() << "EXIT returned";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.code, 0);
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Said("Your QUILLANE session is terminated"));
    // The model file was closed: a reopen gives no notice of a session that was not closed.
    Fresh();
    ASSERT_EQ(Start("Old"), 0) << Joined();
    EXPECT_FALSE(Said("not closed")) << Joined();
    End();
}

// The DS dump after a new model file's start, against the golden file: directory 1 with the
// settings store's tables, the SUP record of "Common Data", the 201 SN curves and the two
// scatter diagrams, with the clock, user and computer fixed (QUILLANE_UPDATE_GOLDEN=1 rewrites
// the golden file).
TEST_F(Session, TheDumpOfANewStartMatchesTheGoldenFile) {
    const char* tz = std::getenv("TZ");
    const std::string old_tz = tz ? tz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    SyFixedFacts facts;
    facts.now = 1700000000;
    facts.user = "tester";
    facts.computer = "testhost";
    facts.adapter_id = 0;
    SySetFixedFacts(&facts);
    ASSERT_EQ(Start("New"), 0) << Joined();
    EXPECT_EQ(Records("SUP"), 1);
    EXPECT_EQ(Records("SNC"), 201);
    EXPECT_EQ(Records("WST"), 2);
    std::int32_t unit = 40, section = 0;
    DSDUMP(unit, section);
    std::stringstream dump;
    dump << std::ifstream("dsdump.dmp").rdbuf();
    EXPECT_EQ(End(), 0);
    if (tz) ::setenv("TZ", old_tz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();

    const std::filesystem::path golden =
        std::filesystem::path(QUILLANE_SOURCE_DIR) / "shell/callbacks/tests/data/new_start.dump";
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << dump.str();
    std::stringstream expected;
    expected << std::ifstream(golden).rdbuf();
    EXPECT_FALSE(expected.str().empty()) << golden;
    EXPECT_TRUE(dump.str() == expected.str()) << "the dump differs from " << golden << "; first lines:\n"
                                              << dump.str().substr(0, 2000);
}

#ifdef QUILLANE_EXE
// A model file with as many data sets as FILE READ stores (50 with "Common Data") reopens whole
// in a fresh run of the program: every data set's directory is opened at the start.
TEST_F(Session, AModelFileWithFiftyDataSetsReopensInAFreshProgram) {
    // What is checked is not the syncing to disc, which costs seconds for 50 directories: the
    // files go to a memory file system where there is one.
    struct Scratch {
        std::filesystem::path dir, home = std::filesystem::current_path();
        Scratch() {
            if (!std::filesystem::is_directory("/dev/shm")) return;
            dir = std::filesystem::path("/dev/shm") / ("shell_fifty_" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir);
            std::filesystem::current_path(dir);
        }
        ~Scratch() {
            if (dir.empty()) return;
            std::filesystem::current_path(home);
            std::filesystem::remove_all(dir);
        }
    } scratch;
    ASSERT_EQ(Start("New"), 0) << Joined();
    for (std::int32_t d = 2; d <= 50; ++d) DataSet(("BODY" + std::to_string(d - 1)).c_str(), d);
    DACHTC("BODY NAME", "BODY49");
    ASSERT_EQ(End(), 0);
    Fresh();

    std::ofstream("exit.cmd") << "FILE EXIT\n";
    const std::string command = std::string("'") + QUILLANE_EXE +
                                "' -L /PREFIX= /NAME=model /STATUS=Old /COMMAND-FILE=exit.cmd"
                                " </dev/null >console.txt 2>&1";
    const int code = std::system(command.c_str());
    std::stringstream console;
    console << std::ifstream("console.txt").rdbuf();
    EXPECT_EQ(code, 0) << console.str();
    EXPECT_NE(console.str().find("Your Current Body/Data Set is BODY49"), std::string::npos) << console.str();
    EXPECT_EQ(console.str().find("An error occured during initialization"), std::string::npos) << console.str();
}
#endif

}  // namespace
}  // namespace quillane::shelltest
