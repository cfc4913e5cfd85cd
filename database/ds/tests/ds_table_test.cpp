// database/ds/tests/ds_table_test.cpp: TABLE and FIELD declarations, their verification in a
// reopened directory, description errors, and the symbolic codes.

#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;
using TableTest = DsTest;

// Declares TABLEs and FIELDs and checks the description words the engine keeps for them: offsets,
// lengths, chains, key sub-tables and error counts. Declare does the usual sequence, DSTAB first
// and then one DSFLD per FieldSpec, because each FIELD joins the TABLE declared last. Description
// errors are counted in the directory while declaring goes on, and DSDIRU, which ends the
// declarations, refuses a directory that has some. Tests that run several cases reset the engine
// before each, so ids and counts start afresh.
struct FieldSpec {
    const char* name;
    // A -2 is JNONE and says the kind takes no such value. In these tests LBLCK goes with key and
    // dynamic kinds, LAFLD with arrays of fixed length and LSFLD with texts of fixed length.
    std::int32_t kind, lblck, lafld, lsfld;
};

// Declares a TABLE with its FIELDs; returns the FIELD ids.
std::vector<std::int32_t> Declare(std::int32_t& idtab, const char* name, std::int32_t inist,
                                  const std::vector<FieldSpec>& fields) {
    DSTAB(idtab, name, inist, std::string(name) + " records");
    std::vector<std::int32_t> ids;
    for (const FieldSpec& f : fields) {
        // An id of 0 leaves the choice to the engine: it finds the FIELD by name if the directory
        // has it, and otherwise assigns a new id.
        std::int32_t id = 0;
        // Key and dynamic kinds pass 0 to be given a sub-table; a plain kind must pass JNONE or
        // DSFLD counts an error. The variable is made anew for each FIELD, so one FIELD's
        // sub-table is not handed to the next.
        std::int32_t iktab = (DsIsKeyKind(f.kind) || DsIsDynamicKind(f.kind)) ? 0 : JNONE;
        DSFLD(id, f.name, f.kind, iktab, f.lblck, f.lafld, f.lsfld, "");
        ids.push_back(id);
    }
    return ids;
}

TEST_F(TableTest, FieldsArePlacedByKindAndAlignment) {
    // Offsets count in units of the FIELD's own type. In the first case T.A is at word 5 (byte
    // 20), T.B at double 3 (byte 24) and T.C at word 8 (byte 32), which ends the RECORD at 36.
    struct Case {
        std::vector<FieldSpec> fields;
        std::vector<std::int32_t> iofld;
        // A negative length marks a TABLE with variable-length FIELDs, and ivfld counts them. In
        // the second case the slot of T.A takes 12 bytes: 20 + 12 + 4 = 36.
        std::int32_t iltab, ivfld;
    } cases[] = {
        {{{"T.A", JIVAR, -2, -2, -2}, {"T.B", JDVAR, -2, -2, -2}, {"T.C", JIVAR, -2, -2, -2}}, {5, 3, 8}, 36, 0},
        {{{"T.A", JIARV, -2, -2, -2}, {"T.B", JIVAR, -2, -2, -2}}, {5, 8}, -36, 1},
        {{{"T.A", JCAFF, -2, 3, 10}}, {5}, 56, 0},       // 3 texts of 3 words
        {{{"T.A", JCVAF, -2, -2, 1}}, {5}, 24, 0},
        {{{"T.A", JIVAR, -2, -2, -2}, {"T.B", JDARV, -2, -2, -2}, {"T.C", JIVAR, -2, -2, -2}}, {5, 3, 12}, -52, 1},
        {{{"T.A", JIARD, 4, -2, -2}, {"T.B", JDARF, -2, 2, -2}}, {5, 4}, 48, 0},
    };
    for (const Case& c : cases) {
        DsResetForTests();
        Start();
        MemoryDirectory();
        std::int32_t t = 0;
        auto ids = Declare(t, "T", JINIT, c.fields);
        DsState& S = DsMem();
        SCOPED_TRACE(c.iltab);
        for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(S.FLD(ids[k], IOFLD), c.iofld[k]) << k;
        EXPECT_EQ(S.TAB(t, ILTAB), c.iltab);
        EXPECT_EQ(S.TAB(t, IVFLD), c.ivfld);
        EXPECT_EQ(S.NEDIR(S.CCDIR()), 0);
        // The chain of the TABLE's FIELDs in declaration order, both ways.
        EXPECT_EQ(S.TAB(t, IFFLD), ids.front());
        for (std::size_t k = 0; k < ids.size(); ++k) {
            // 0 is no FIELD id, so it ends the chain at both sides.
            EXPECT_EQ(S.FLD(ids[k], IPFLD), k == 0 ? 0 : ids[k - 1]);
            EXPECT_EQ(S.FLD(ids[k], INFLD), k + 1 == ids.size() ? 0 : ids[k + 1]);
        }
    }
}

TEST_F(TableTest, KeyFieldTakesAKeySubTable) {
    Start();
    MemoryDirectory();
    std::int32_t t = 0;
    auto ids = Declare(t, "T", JNONE,
                       {{"T.X", JIVAR, -2, -2, -2}, {"T.K", JCKEY, 10, -2, 16}, {"T.P", JIAK2, 4, 3, -2}});
    DsState& S = DsMem();
    EXPECT_EQ(t, 1);
    // T.X is no key, so two keys are counted and the first key is the second FIELD.
    EXPECT_EQ(S.TAB(t, NOKEY), 2);
    EXPECT_EQ(S.TAB(t, IFKEY), ids[1]);
    // Sub-tables take the TABLE slots right after T, in the order of the key FIELDs. ISKEY is 1
    // for the single text key and 3 for the array key, the same as its LAFLD.
    struct Sub {
        std::int32_t field, table, code, iskey;
    } subs[] = {{ids[1], 2, JCKEY, 1}, {ids[2], 3, JIAK2, 3}};
    for (const Sub& s : subs) {
        EXPECT_EQ(S.FLD(s.field, IKTAB), s.table);
        EXPECT_EQ(S.TAB(s.table, ICODE), s.code);
        EXPECT_EQ(S.TAB(s.table, INIST), JNONE);
        EXPECT_EQ(S.TAB(s.table, IFFLD), s.field);
        // 20 bytes is the bare start of a RECORD, with no FIELD behind it.
        EXPECT_EQ(S.TAB(s.table, ILTAB), 20);
        EXPECT_EQ(S.RCA(s.table, ISKEY), s.iskey);
        // An index without entries has -1 for both addresses and no levels.
        EXPECT_EQ(S.RCA(s.table, IATBL), -1);
        EXPECT_EQ(S.RCA(s.table, IATB2), -1);
        EXPECT_EQ(S.RCA(s.table, NLEVL), 0);
    }
    // The next TABLE takes the first slot after the sub-tables; a declaration by name finds T.
    std::int32_t u = 0;
    DSTAB(u, "U", JINIT, "");
    EXPECT_EQ(u, 4);
    // With id 0 and a known name DSTAB answers the existing TABLE instead of taking slot 5.
    std::int32_t again = 0;
    DSTAB(again, "T", JNONE, "");
    EXPECT_EQ(again, 1);
}

TEST_F(TableTest, DescriptionErrorsAreCountedAndCloseTheDirectory) {
    struct Case {
        FieldSpec field;
        std::int32_t iktab;
        // One text for each error expected from a single DSFLD. A text length of 0 breaks two
        // rules at once, the range and the minimum, and so is counted twice.
        std::vector<const char*> texts;
    } cases[] = {
        {{"T.A", 99, -2, -2, -2}, JNONE, {"Illegal value of KDFLD =       99"}},
        {{"T.A", JIKEY, 1, -2, -2}, 0, {"Illegal value of LBLCK =        1 < 2"}},
        {{"T.A", JIVAR, 5, -2, -2}, JNONE, {"Illegal value of LBLCK =        5 =/ JNONE"}},
        {{"T.A", JIVAR, -2, -2, -2}, 3, {"Illegal value of IKTAB =        3 =/ JNONE"}},
        {{"T.A", JIARF, -2, 0, -2}, JNONE, {"Illegal value of LAFLD =        0 < 1"}},
        {{"T.A", JIVAR, -2, 4, -2}, JNONE, {"Illegal value of LAFLD =        4 =/ JNONE"}},
        {{"T.A", JCKEY, 4, -2, 81}, 0, {"LSFLD =       81 is out of range 1 to       80"}},
        {{"T.A", JCKEY, 4, -2, 0}, 0, {"LSFLD =        0 is out of range", "Illegal value of LSFLD =        0 < 1"}},
        {{"T.A", JIVAR, -2, -2, 8}, JNONE, {"Illegal value of LSFLD =        8 =/ JNONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0]);
        DsResetForTests();
        Start();
        Messages().clear();
        MemoryDirectory();
        std::int32_t t = 0, f = 0, iktab = c.iktab;
        DSTAB(t, "T", JINIT, "");
        DSFLD(f, c.field.name, c.field.kind, iktab, c.field.lblck, c.field.lafld, c.field.lsfld, "");
        for (const char* text : c.texts) EXPECT_TRUE(Said(text));
        EXPECT_TRUE(Said("FIELD description ERROR detected in DSFLD"));
        DsState& S = DsMem();
        // The closing summary message is not an error of its own, so the count equals the number
        // of texts.
        EXPECT_EQ(S.NEDIR(S.CCDIR()), static_cast<std::int32_t>(c.texts.size()));
        std::int32_t status = 0;
        DSDIRU(0, 1, 0, " ", status);
        // The errors did not stop the program at DSFLD. They take effect here: DSDIRU returns -60
        // and no directory is left open.
        EXPECT_EQ(status, -60);
        EXPECT_EQ(S.NODIR(), 0);
    }
}

TEST_F(TableTest, FullDirectoryAndMissingTableAreReported) {
    Start();
    // Room for two TABLEs, so the third declaration must fail.
    MemoryDirectory(16 * JLNPAG, 2, 2);
    DsState& S = DsMem();
    std::int32_t a = 0, b = 0, c = 0, f = 0, iktab = JNONE;
    DSTAB(a, "A", JINIT, "");
    DSTAB(b, "B", JINIT, "");
    DSTAB(c, "C", JINIT, "");
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(Said("IDTAB =        3 is out of range 1 to        2"));
    // A refused TABLE does not become the current one, so FIELDs declared next still go to B.
    EXPECT_EQ(S.DCT(IDTBC), b);
    // A KEY field finds no free TABLE slot for its sub-table.
    DSFLD(f, "B.K", JIKEY, iktab = 0, 4, -2, -2, "");
    // One error from the third TABLE and one from the missing sub-table slot.
    EXPECT_EQ(S.NEDIR(S.CCDIR()), 2);
    // A FIELD before any TABLE.
    DsResetForTests();
    Start();
    MemoryDirectory();
    f = 0;
    iktab = JNONE;
    DSFLD(f, "X.A", JIVAR, iktab, -2, -2, -2, "");
    EXPECT_TRUE(Said("\"CALL DSTAB\" before \"CALL DSFLD\""));
    EXPECT_EQ(f, 0);
}

TEST_F(TableTest, ReopenedDirectoryVerifiesTheSchema) {
    const std::string path = File("schema.MOD");
    Start();
    NewModel(9, path, 16 * JLNPAG, 8, 16);
    const std::vector<FieldSpec> fields = {{"T.N", JCKEY, 8, -2, 12}, {"T.V", JDVAR, -2, -2, -2}};
    std::int32_t t = 0;
    auto ids = Declare(t, "T", JINIT, fields);
    std::int32_t status = 0;
    // Ends the declarations; the file is then closed so that the cases below read the schema back
    // from disk.
    DSDIRU(9, 1, 0, " ", status);
    ASSERT_EQ(status, 0);
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);

    // Same schema: no errors. Another INIST and another kind: reported, stored values kept,
    // the description replaced.
    struct Case {
        // The second case differs in both INIST and the kind of T.V, and each difference counts as
        // one error.
        std::int32_t inist, kind2;
        std::int32_t errors;
    } cases[] = {{JINIT, JDVAR, 0}, {JNONE, JIVAR, 2}};
    for (const Case& c : cases) {
        DsResetForTests();
        Start();
        std::int32_t nd = 0;
        DSDBFO(9, JOLD, path, nd, status);
        ASSERT_EQ(status, 0);
        std::string name;
        std::int32_t mt = 0, mf = 0, ms = 0;
        DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
        ASSERT_EQ(status, 0);
        std::int32_t t2 = 0;
        auto ids2 = Declare(t2, "T", c.inist, {fields[0], {"T.V", c.kind2, -2, -2, -2}});
        DsState& S = DsMem();
        // The ids are found by name and must equal the stored ones even where the declaration
        // disagrees, since a mismatch reports an error but makes no new entry.
        EXPECT_EQ(t2, t);
        EXPECT_EQ(ids2, ids);
        EXPECT_EQ(S.NEDIR(S.CCDIR()), c.errors);
        // The stored values win over the declared ones: RECORDs already in the file were laid out
        // by them.
        EXPECT_EQ(S.TAB(t, INIST), JINIT);
        EXPECT_EQ(S.FLD(ids[1], KDFLD), JDVAR);
        // 18 words of 4 characters each make the 72 characters unpacked here.
        std::string text(72, ' ');
        CHUNPK(text, &S.TAB(t, TXTAB), 18);
        EXPECT_EQ(text.substr(0, 9), "T records");
        if (c.errors > 0) {
            EXPECT_TRUE(Said("Illegal value of INIST =       -2"));
            EXPECT_TRUE(Said("Illegal value of KDFLD"));
        }
        // Releases the file, which the next case opens again.
        DSDBFS(9, 3, status);
    }
}

TEST_F(TableTest, SmallestRecordBlockFollowsTheDeclarations) {
    Start();
    MemoryDirectory();
    DsState& S = DsMem();
    std::int32_t t = 0, f = 0, iktab = JNONE;
    DSTAB(t, "BIG", JINIT, "");
    // A RECORD without FIELDs needs 5 words for its 20 bytes and one for the tail.
    EXPECT_EQ(S.DCT(SZMIN), 6);
    DSFLD(f, "BIG.A", JIARF, iktab, -2, 40, -2, "");   // 180 bytes: 46 words
    t = 0;
    DSTAB(t, "SMALL", JINIT, "");
    // The size of BIG counts only once the next TABLE is declared, because until then more FIELDs
    // could still lengthen it. SMALL has no FIELDs yet, and so does not bring the value back to 6.
    EXPECT_EQ(S.DCT(SZMIN), 46);
    f = 0;
    DSFLD(f, "SMALL.A", JIVAR, iktab, -2, -2, -2, "");  // 24 bytes: 7 words, block 8
    t = 0;
    DSTAB(t, "OTHER", JINIT, "");
    // SMALL is now complete, and the smaller of 46 and 8 is kept; OTHER itself does not count yet.
    EXPECT_EQ(S.DCT(SZMIN), 8);
}

TEST_F(TableTest, SymbolicCodesAndParameters) {
    // Trailing blanks are ignored, but case is not, and an unknown name gives 0.
    struct Case {
        const char* name;
        std::int32_t value;
    } cases[] = {{"JCARD", 128}, {"JMXINT", 2147483647}, {"JPUT  ", 1}, {"JNONE", -2},
                 {"JFORWD", 35}, {"JSCR", 58},           {"JIVAR", 101}, {"jput", 0},
                 {"JNOPE", 0},   {"JFSWDP", 68}};
    for (const Case& c : cases) {
        // Preset so that the 0 for an unknown name must be written by the call. The lookups run
        // before Start, so they do not depend on it.
        std::int32_t value = -99;
        DSJCOD(c.name, value);
        EXPECT_EQ(value, c.value) << c.name;
    }
    Start();
    std::int32_t v[7];
    DSPARQ(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    EXPECT_EQ(std::vector<std::int32_t>(v, v + 7), (std::vector<std::int32_t>{941101, 4, 4, 8, 80, 512, 4096}));
}

TEST_F(TableTest, DynamicArrayFieldIsASixWordArray) {
    Start();
    MemoryDirectory();
    std::int32_t t = 0, f = 0;
    DSTAB(t, "T", JINIT, "");
    DEDYFD(f, "T.SPEC", JRARD, "spectrum");
    DsState& S = DsMem();
    // The directory stores a plain array of six integers, so the kind it records is not the one
    // declared; DsDynKind gives back the declared kind.
    EXPECT_EQ(S.FLD(f, KDFLD), JIARF);
    EXPECT_EQ(S.FLD(f, LAFLD), 6);
    EXPECT_EQ(DsDynKind(f), JRARD);
    std::int32_t g = 0;
    DEDYFD(g, "T.SPEC", JRARD, "spectrum");   // found again by name
    EXPECT_EQ(g, f);
}

}  // namespace
}  // namespace quillane::dstest
