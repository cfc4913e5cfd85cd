// Tests of the start-up settings of a new model file: every key with its default, the arrays,
// the keys that count as one, existing values kept, the failure without a settings directory,
// and the settings read back after a close and reopen in a fresh process.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <variant>

#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"

namespace quillane::shelltest {
namespace {

using Value = std::variant<std::string, std::int32_t, float>;
// The alternative held by the variant decides which read routine ExpectDefaults() uses for the
// key, so the type of the literal matters: 1 is read back as an integer and 1.0f as a real. A
// default written with the wrong type would query the key as the wrong kind.
struct Expected {
    const char* key;
    Value value;
};

// Every single setting of a new model file (the environment library's first), as read back.
const std::vector<Expected>& Singles() {
    static const std::vector<Expected> table = {
        {"SN CURVE SOCIETY", std::string("ZEV")},
        {"SN CURVE GROUP", std::string("Older")},
        {"RAINFLOW SEED", 123456},
        {"WATER DENSITY", 1025.0f},
        {"TOLER DIR DEG", 0.005f},
        {"TOLERANCE FR", 0.001f},
        {"DISPLAY ID Space", 1.0f},
        {"BODY NAME", std::string("COMMON")},
        {"DISPLAY ID RVaS", std::string("")},
        {"DISPLAY ID RVaC", std::string("")},
        {"DISPLAY ID Body", std::string("")},
        {"DISPLAY ID Absc", std::string("Wave Direction")},
        {"DISPLAY ID Plane", std::string("XZ Plane")},
        {"DISPLAY ID Order", std::string("First Order")},
        {"DISPLAY ID 2ndType", std::string("Surface")},
        {"SCRATCH RIF", 14},
        {"MULTIPLE BODY", 0},
        {"SMOOTHING", 0},
        {"AVERAGING", 1},
        {"SEA STATE DUR", 21600},
        {"REMOVE MAD", 4},
        {"BODY ON PLOT", 1},
        {"ORDINATE VALUES", 1},
        {"ORDINATE UNITS", 1},
        {"SECOND ORDER FIXED", 1},
        {"SECOND ORDER SUMX", 1},
        {"SECOND ORDER DIFX", 1},
        {"DISPLAY ID DoF", 1},
        {"DISPLAY ID LSeq", 1},
        {"DISPLAY ID USeq", 1},
        {"DISPLAY ID Elem", 11},
        {"TOLER FROUDE", 0.0005f},
        {"RVAR CONTOUR LOW", -1.0f},
        {"RVAR CONTOUR HIGH", 1.0f},
        {"RVAR CONTOUR STEP", 0.2f},
        {"DISPLAY ID Prob", 0.5f},
        {"DISPLAY ID WavDir", 0.0f},
        {"DISPLAY ID WavDi3", 0.0f},
        {"DISPLAY ID Fixval", 1.0f},
        {"STRUCT ORIENT", 0.0f},
        {"WATER DEPTH", 0.0f},
    };
    return table;
}

// Asks for 100 elements, more than any start-up array has, so a stored array that is too long
// shows up in the comparison. A failed read gives an empty vector, which matches no expected
// array.
std::vector<std::int32_t> IntArray(const char* key) {
    std::vector<std::int32_t> v(100, -999);
    std::int32_t n = 0, status = -99;
    DAGEIA(key, 100, 1, n, v.data(), status);
    v.resize(status == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
}
// The counterpart of IntArray() for reals, with the same rule for a failed read.
std::vector<float> RealArray(const char* key) {
    std::vector<float> v(100, -999.0f);
    std::int32_t n = 0, status = -99;
    DAGERA(key, 100, 1, n, v.data(), status);
    v.resize(status == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
}
// Pads the given head with zeros to n elements: Ints({-1}, 50) is -1 followed by 49 zeros. A head
// longer than n would be cut.
std::vector<std::int32_t> Ints(std::vector<std::int32_t> head, std::size_t n) {
    head.resize(n, 0);
    return head;
}

// Checks every start-up setting against its default.
void ExpectDefaults() {
    for (const Expected& e : Singles()) {
        if (const auto* text = std::get_if<std::string>(&e.value)) {
            // The buffer starts as question marks, so the check covers the padding too: the
            // routine must blank all 80 characters after the text.
            std::string value(80, '?');
            DAGETC(e.key, value);
            EXPECT_EQ(value, *text + std::string(80 - text->size(), ' ')) << e.key;
        } else if (const auto* integer = std::get_if<std::int32_t>(&e.value)) {
            std::int32_t value = -999;
            DAGEIC(e.key, value);
            EXPECT_EQ(value, *integer) << e.key;
        } else {
            float value = -999.0f;
            DAGERC(e.key, value);
            EXPECT_EQ(value, std::get<float>(e.value)) << e.key;
        }
    }
    for (const char* key : {"MAX_CO_SPEC", "MAX_RE_SPEC", "MAX_ST_RESP"})
        EXPECT_EQ(IntArray(key), Ints({}, 50)) << key;
    EXPECT_EQ(IntArray("FORWARD SPEED"), Ints({-1}, 50));
    // Ten elements are expected: the five levels and then five zeros.
    EXPECT_EQ(IntArray("L_T_PROBABILITY"), Ints({2, 4, 6, 8, 10}, 10));
    EXPECT_EQ(IntArray("SPEED_REDUCT"), Ints({}, 1));
    EXPECT_EQ(RealArray("LOWER FREQ"), std::vector<float>(50, 0.1f));
    EXPECT_EQ(RealArray("UPPER FREQ"), std::vector<float>(50, 1.0f));
    EXPECT_EQ(RealArray("CHAR LENGTH"), std::vector<float>(50, 1.0f));
    EXPECT_EQ(RealArray("RETURN PERIOD"), (std::vector<float>{1.0f, 5.0f, 10.0f, 50.0f, 100.0f}));
}

class StartupSettings : public ModelTest {};

// The start-up must also be silent. The message after << is evaluated only when the check fails,
// so front() is not called on an empty list.
TEST_F(StartupSettings, ANewModelFileReadsTheDefaults) {
    NewModel();
    std::int32_t status = -99;
    PCSETI(14, status);
    ASSERT_EQ(status, 0);
    ExpectDefaults();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(StartupSettings, TheWaveDirectionKeysAreOneSetting) {
    NewModel();
    std::int32_t status = -99;
    PCSETI(14, status);
    // Written under one name and read under three others. The start-up value of this setting is 0,
    // so 45 can only come from this write.
    DACHRC("DISPLAY ID WavDi2", 45.0f);
    for (const char* key : {"DISPLAY ID WavDir", "DISPLAY ID WavDi1", "DISPLAY ID WavDi4"}) {
        float value = 0.0f;
        DAGERC(key, value);
        EXPECT_EQ(value, 45.0f) << key;
    }
}

// Singles and arrays follow different rules: a single that is already defined survives the
// start-up, while an array is overwritten from element 1 for the length of its default.
TEST_F(StartupSettings, ExistingSinglesKeepTheirValuesArraysAreWrittenFromOne) {
    NewModel();
    std::int32_t st = 0;
    DADFTC("BODY NAME", "HULL", " ", st);
    DADFIC("SEA STATE DUR", 10800, " ", st);
    // 60 elements are ten more than the default has, and the three of "LOWER FREQ" below are
    // fewer. The first case shows that the tail survives, the second that the array grows to 50.
    const std::vector<std::int32_t> sixty(60, 7);
    DAPUIA("FORWARD SPEED", 60, sixty.data(), 1, st);
    const float three[] = {0.5f, 0.5f, 0.5f};
    DAPURA("LOWER FREQ", 3, three, 1, st);
    std::int32_t status = -99;
    PCSETI(14, status);
    ASSERT_EQ(status, 0);
    std::string name(16, ' ');
    DAGETC("BODY NAME", name);
    EXPECT_EQ(name, "HULL            ");
    std::int32_t duration = 0;
    DAGEIC("SEA STATE DUR", duration);
    EXPECT_EQ(duration, 10800);
    std::vector<std::int32_t> speeds = Ints({-1}, 50);
    // The result is -1, then 49 zeros, then the ten sevens at elements 51 to 60.
    speeds.resize(60, 7);   // elements past the fiftieth are not the start-up's
    EXPECT_EQ(IntArray("FORWARD SPEED"), speeds);
    EXPECT_EQ(RealArray("LOWER FREQ"), std::vector<float>(50, 0.1f));
}

TEST_F(StartupSettings, WithoutASettingsDirectoryNothingIsDefined) {
    NewModel();
    // The model stays open; only the store's knowledge of its directory is dropped, and that alone
    // must make PCSETI return 1.
    DaResetForTests();   // the store no longer knows its directory
    std::int32_t status = -99;
    PCSETI(14, status);
    EXPECT_EQ(status, 1);
    std::int32_t one = 1;
    // The directory is set again so that the two queries below have somewhere to look; they show
    // that the failed call left neither key behind.
    DASDIR("INSTALL", one);
    EXPECT_FALSE(DAKTYP("TC", "BODY NAME"));
    EXPECT_FALSE(DAKTYP("TC", "SN CURVE SOCIETY"));
}

// The settings as users meet them: written in one session, read in the next program run.
TEST_F(StartupSettings, ReadBackAfterCloseAndReopenInAFreshProcess) {
    NewModel();
    std::int32_t status = -99;
    PCSETI(14, status);
    ASSERT_EQ(status, 0);
    // The model is closed before the child process opens the same file, so the child sees what was
    // stored and not what this process holds in memory.
    CloseModel();

    // The child is picked by its test name and gets the path through the environment variable.
    // Renaming the test or the variable means changing both places, or the child no longer checks
    // the file.
    RunTestInChildProcess("StartupSettings.ReadBackChild", "QUILLANE_SHELL_MODEL='" + Path() + "'");
}

// The second half of the test above, run in its own process; skipped on its own.
TEST_F(StartupSettings, ReadBackChild) {
    // In an ordinary run of the whole suite the variable is not set, so there is no model file to
    // open and the test skips itself.
    const char* path = std::getenv("QUILLANE_SHELL_MODEL");
    if (path == nullptr) GTEST_SKIP() << "runs as part of ReadBackAfterCloseAndReopenInAFreshProcess";
    OpenModel(path);
    ExpectDefaults();
}

}  // namespace
}  // namespace quillane::shelltest
