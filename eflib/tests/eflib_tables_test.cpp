// eflib/tests/eflib_tables_test.cpp: the six environment tables (a dump of their schema against
// a golden file), direction keys, the library's settings and its version record.
#include <fstream>
#include <regex>
#include <sstream>

#include "eflib/tests/eflib_fixture.h"
#include "platform/recio/recio.h"

namespace quillane::eftest {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Tables : public EflibTest {};

// A directory holding only the six tables: sections 3, 4 and 8 of the engine's dump (tables and
// fields with kinds, lengths, key tables, index blocks and descriptions) match the golden file.
TEST_F(Tables, SchemaMatchesGoldenDump) {
    DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
    std::int32_t nd = 5, status = -99;
    DSDBFO(kUnit, JNEW, (dir_ / "schema.MOD").string(), nd, status);
    ASSERT_EQ(status, 0);
    std::string name = Pad("Environment", 80);
    std::int32_t mxtab = 48, mxfld = 144, msdir = 0;
    DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
    ASSERT_EQ(status, 0);
    DEDIDT(status);
    DEDYDF(status);
    DefineEnvironment();
    DSDIRU(kUnit, 1, 0, " ", status);
    ASSERT_EQ(status, 0);
    // Written on a unit of our own, in this test's folder (other tests of the program may leave
    // a dump file in the working folder at the same time).
    const std::string path = (dir_ / "schema.dmp").string();
    recio::OpenOptions options;
    options.file = path;
    options.status = "REPLACE";
    ASSERT_EQ(recio::open(20, options), 0);
    for (std::int32_t section : {3, 4, 8}) {
        std::int32_t unit = -20;
        DSDUMP(unit, section);
    }
    recio::close(20);
    const std::string dump = ReadFile(path);
    const std::string golden = std::string(QUILLANE_SOURCE_DIR) + "/eflib/tests/data/tables.dmp";
    if (std::getenv("EFLIB_WRITE_GOLDEN")) std::ofstream(golden) << dump;
    EXPECT_EQ(dump, ReadFile(golden));
}

TEST_F(Tables, DirectionKeysRoundHalfAwayFromZero) {
    const struct {
        float degrees;
        std::int32_t key;
    } cases[] = {{0.0f, 36000}, {-90.0f, 27000}, {359.996f, 72000}, {-0.004f, 36000},
                 {90.0f, 45000}, {0.005f, 36001}, {-360.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(EfDirectionKey(c.degrees), c.key) << c.degrees;
}

TEST_F(Tables, SettingsHaveTheirDefaultsAndKinds) {
    OpenModel();
    std::int32_t i = -1;
    float r = -1.0f;
    std::string t(80, '?');
    DAGETC("SN CURVE SOCIETY", t);
    EXPECT_EQ(t, Pad("ZEV", 80));
    DAGETC("SN CURVE GROUP", t);
    EXPECT_EQ(t, Pad("Older", 80));
    DAGETC("DISPLAY ID Name", t);
    EXPECT_EQ(t, Pad(" ", 80));
    const struct {
        const char* key;
        std::int32_t value;
    } ints[] = {{"ABSCISSA AXIS", 1}, {"ORDINATE VALUES", 1}, {"RAINFLOW OPTION", 0},
                {"RAINFLOW NOF STEPS", 14}, {"RAINFLOW SEED", 123456},
                {"TIME HISTORY LOAD CASES", 0}};
    for (const auto& c : ints) {
        EXPECT_TRUE(DAKTYP("IC", c.key)) << c.key;
        DAGEIC(c.key, i);
        EXPECT_EQ(i, c.value) << c.key;
    }
    // The 16-character key of "RAINFLOW NOF STEPS TIME" is that of "RAINFLOW NOF STEPS": one
    // setting, and its second definition left the value 14.
    DAGEIC("RAINFLOW NOF STEPS TIME", i);
    EXPECT_EQ(i, 14);
    const struct {
        const char* key;
        float value;
    } reals[] = {{"RAINFLOW TIME STEPS", 0.2f}, {"GRAVITY", 9.81f}, {"WATER DENSITY", 1025.0f},
                 {"TOLERANCE HS", 0.01f}, {"TOLERANCE TZ", 0.01f}, {"TOLERANCE FR", 0.001f},
                 {"TOLER DIR DEG", 0.005f}, {"TOLER FROUDE", 0.0005f}, {"DISPLAY ID Space", 1.0f}};
    for (const auto& c : reals) {
        EXPECT_TRUE(DAKTYP("RC", c.key)) << c.key;
        DAGERC(c.key, r);
        EXPECT_EQ(r, c.value) << c.key;
    }
    EXPECT_FALSE(DAKTYP("IC", "DISPLAY ID Space"));
    // Kept from session to session: a reset of the table leaves a changed value.
    DACHIC("RAINFLOW SEED", 7);
    DARSIC("**** RESET ****");
    DAGEIC("RAINFLOW SEED", i);
    EXPECT_EQ(i, 7);
    // A second run over existing settings changes none of them.
    std::int32_t status = -1;
    EFDPAR(status);
    EXPECT_EQ(status, 0);
    DAGEIC("RAINFLOW SEED", i);
    EXPECT_EQ(i, 7);
}

TEST_F(Tables, SettingsFailWithoutTheStore) {
    // No settings directory installed: the first definition fails and EFDPAR says 1.
    DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
    std::int32_t status = -1;
    EFDPAR(status);
    EXPECT_EQ(status, 1);
}

TEST_F(Tables, VersionRecord) {
    std::string name(20, '?'), title(255, '?'), version(20, '?'), update(20, '?'), remark(100, '?'),
        date(20, '?');
    VERSION_2(name, title, version, update, remark, date);
    EXPECT_EQ(name, Pad("EFLIB", 20));
    EXPECT_EQ(title, Pad("Environment and Fatigue module", 255));
    EXPECT_EQ(version, Pad("3.5-13", 20));
    EXPECT_EQ(update, Pad(" ", 20));
    EXPECT_EQ(remark, Pad(" ", 100));
    // The build date as 28-JUL-2025.
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d\d-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-\d{4} {9})")))
        << date;
}

}  // namespace
}  // namespace quillane::eftest
