// Tests of the result data model's schema: directory 1 of a new model file against the engine's
// dump of its tables, fields and descriptions; a data-set directory without the tables of
// "Common Data"; the schema verified against a reopened file.
#include <fstream>
#include <sstream>

#include "platform/recio/recio.h"
#include "shell/results/tests/model_fixture.h"

namespace quillane::shelltest {
namespace {

const std::filesystem::path kData = std::filesystem::path(QUILLANE_SOURCE_DIR) / "shell/results/tests/data";

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Schema : public ModelTest {
protected:
    // The dump's sections of tables, fields and names with descriptions of the current
    // directory.
    static std::string DumpSchema() {
        int iostat = 0;
        FILOPN(31, "", "schema", ".dump", "NEW", "FORMATTED", iostat);
        EXPECT_EQ(iostat, 0);
        for (std::int32_t section : {3, 4, 8}) {
            std::int32_t unit = -31;
            DSDUMP(unit, section);
        }
        FILCLS(31, iostat);
        return ReadFile("schema.dump");
    }
    // (table id, field id, dynamic kind) of a "TAB.FLD" name; status -1 when unknown.
    struct Found {
        std::int32_t idtab = 0, idfld = 0, kind = 0, status = 0;
    };
    static Found Find(std::string_view name) {
        Found f;
        std::string padded(name);
        padded.resize(16, ' ');
        DSFLID(padded, f.idtab, f.idfld, f.kind, f.status);
        return f;
    }
};

TEST_F(Schema, DirectoryOneOfANewModelFileAgainstTheDump) {
    NewModel();
    const std::string actual = DumpSchema();
    const std::filesystem::path golden = kData / "directory1.dump";
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, ReadFile(golden)) << "golden file " << golden;
}

TEST_F(Schema, DataSetDirectoriesHoldOnlyTheResultTables) {
    NewModel();
    NewDataSetDirectory(2);
    struct Case {
        const char* name;
        std::int32_t status;   // 0 known in directory 2, -1 not
        std::int32_t kind;     // the dynamic kind of a known field, -1 for another field
    };
    const Case cases[] = {
        {"SUP.NAM", -1, 0},     {"RIF.IDX", -1, 0},      {"BOD.NAM", 0, -1},
        {"FAC.TDM", 0, JRARD},  {"WAC.SCA", 0, JCARD},   {"2TC.TFD", 0, JIARD},
        {"SPC.DIR", 0, JRARD},  {"TIC.IAR", 0, -1},      {"SPD.HS", 0, JRARD},
    };
    for (const Case& c : cases) {
        const Found f = Find(c.name);
        EXPECT_EQ(f.status, c.status) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(f.kind, c.kind) << c.name;
        }
    }
    // directory 1 has them
    MakeCurrent(1);
    EXPECT_EQ(Find("SUP.RIF").status, 0);
    EXPECT_EQ(Find("RIF.DAT").status, 0);
}

TEST_F(Schema, AReopenedFileVerifiesAgainstTheSameDefinitions) {
    NewModel();
    NewDataSetDirectory(2);
    CloseModel();
    // Declaring the schema again on the stored one counts no description error (the directory
    // check would close the directory otherwise).
    OpenModel(Path());
    std::string name(80, ' ');
    std::int32_t mxtab = 0, mxfld = 0, msdir = 0, status = -99;
    DSDIRO(kUnit, 2, JOLDRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
    ASSERT_EQ(status, 0);
    DEDIDT(status);
    DEDYDF(status);
    RSTDEF(status);
    DSDIRU(kUnit, 2, 0, " ", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Find("FAD.PDM").status, 0);
}

}  // namespace
}  // namespace quillane::shelltest
