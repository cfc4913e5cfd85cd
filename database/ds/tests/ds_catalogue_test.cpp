// database/ds/tests/ds_catalogue_test.cpp: the ID catalogue: its declaration and entries, names
// resolved before and after a reopen, RECORDs created and deleted with their dynamic arrays, and
// finds by field name.

#include <cstdio>
#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;

class CatalogueTest : public DsTest {
protected:
    struct Id {
        // No lookup in these tests yields -7, so a member that still holds it was not written. The
        // unknown names below rely on this: they expect status -1 and the three ids untouched.
        std::int32_t t = -7, f = -7, k = -7, status = -7;
    };
    static Id Lookup(const std::string& name) {
        Id id;
        DSFLID(name, id.t, id.f, id.k, id.status);
        return id;
    }
    static std::int32_t Records(std::int32_t t) {
        std::int32_t n = 0;
        DSNREC(t, n);
        return n;
    }
};

TEST_F(CatalogueTest, NewDirectoryCataloguesItself) {
    Start();
    MemoryDirectory(16 * JLNPAG, 8, 16);
    std::int32_t st = -1;
    DEDIDT(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(DsMem().catalogue.idtab, 1);
    EXPECT_EQ(DsMem().catalogue.key, 1);
    // The ids in a new directory start at 1, and the catalogue is declared before anything else
    // here. The later tests build on that, such as the first user field being 3.
    EXPECT_EQ(DsMem().catalogue.keytab, 2);
    EXPECT_EQ(DsMem().catalogue.tbl, 2);
    DEDCID(st);
    EXPECT_EQ(st, 0);
    // The three RECORDs are the entries for the TABLE ID and its fields ID.KEY and ID.TBL.
    EXPECT_EQ(Records(1), 3);
    DEDCID(st);
    EXPECT_EQ(Records(1), 3);  // a second run adds nothing

    // A TABLE name resolves with f -1 and k 0, a plain field with k -1. In the long name, the 6
    // characters of ID.TBL and 10 blanks fill the 16, so the words behind them play no part.
    struct Case {
        const char* name;
        std::int32_t status, t, f, k;
    } cases[] = {
        {"ID.TBL", 0, 1, 2, -1},
        {"ID.KEY", 0, 1, 1, -1},
        {"ID", 0, 1, -1, 0},
        {"ID.TBL          and more", 0, 1, 2, -1},  // only 16 characters count
        {"id.tbl", -1, -7, -7, -7},
        {"NOSUCH.NAME", -1, -7, -7, -7},
    };
    for (const Case& c : cases) {
        const Id id = Lookup(c.name);
        EXPECT_EQ(id.status, c.status) << c.name;
        EXPECT_EQ(id.t, c.t) << c.name;
        EXPECT_EQ(id.f, c.f) << c.name;
        EXPECT_EQ(id.k, c.k) << c.name;
    }
    std::int32_t rec = 0;
    DEDIFT(0, rec);
    EXPECT_EQ(rec, -1);
    DEDIFT(1, rec);
    std::int32_t tbl[3] = {}, u = 0;
    // The entry found for field 1 holds the TABLE id first and the field id second, both 1 for
    // ID.KEY.
    DSXIA1(JGET, 1, rec, 2, tbl, 3, u);
    EXPECT_EQ(tbl[0], 1);
    EXPECT_EQ(tbl[1], 1);
}

TEST_F(CatalogueTest, ThousandNamesFoundAfterReopen) {
    const std::string path = File("names.MOD");
    constexpr int kTables = 20, kFields = 50;
    Start();
    // The limits leave 4 places beyond the test's own TABLEs and fields, because the catalogue
    // uses ids of the same directory.
    NewModel(9, path, 256 * JLNPAG, kTables + 4, kTables * kFields + 4);
    auto name = [](int t, int f) {
        char text[20];
        if (f < 0) std::snprintf(text, sizeof text, "T%02d", t);
        else std::snprintf(text, sizeof text, "T%02d.F%03d", t, f);
        return std::string(text);
    };
    // The order matters: the catalogue is declared first and so takes the lowest ids, the
    // directory is selected after the declarations, and DEDCID enters the names last. An ASSERT in
    // here leaves only the lambda, not the test.
    auto declare = [&] {
        std::int32_t st = 0;
        DEDIDT(st);
        for (int t = 0; t < kTables; ++t) {
            std::int32_t idtab = 0;
            DSTAB(idtab, name(t, -1), JINIT, "");
            for (int f = 0; f < kFields; ++f) {
                std::int32_t idfld = 0, none = JNONE;
                DSFLD(idfld, name(t, f), JIVAR, none, JNONE, JNONE, JNONE, "");
            }
        }
        DSDIRU(9, 1, 0, " ", st);
        ASSERT_EQ(st, 0);
        DEDCID(st);
        ASSERT_EQ(st, 0);
    };
    declare();
    const std::int32_t entries = Records(1);
    // That is 3 + 20 + 1000 = 1023 entries, the 3 being the catalogue's own.
    EXPECT_EQ(entries, 3 + kTables + kTables * kFields);
    ReopenModel(9, path);
    // Repeats the same declarations in the same order, so names already in the file meet the same
    // ids again.
    declare();
    EXPECT_EQ(Records(1), entries);  // nothing entered twice
    for (int t = 0; t < kTables; ++t) {
        const Id table = Lookup(name(t, -1));
        ASSERT_EQ(table.status, 0) << name(t, -1);
        EXPECT_EQ(table.f, -1);
        for (int f = 0; f < kFields; ++f) {
            const Id id = Lookup(name(t, f));
            ASSERT_EQ(id.status, 0) << name(t, f);
            ASSERT_EQ(id.t, table.t);
            // Fields are numbered in declaration order after the catalogue's two: T02.F010 gets 3
            // + 2 * 50 + 10 = 113.
            ASSERT_EQ(id.f, 3 + t * kFields + f) << name(t, f);
            ASSERT_EQ(id.k, -1);
        }
    }
}

TEST_F(CatalogueTest, RecordsComeAndGoWithTheirDynamicArrays) {
    Start();
    MemoryDirectory(64 * JLNPAG, 12, 24);
    std::int32_t st = 0, t = 0, plain = 0, ints = 0, texts = 0, none = JNONE;
    DEDIDT(st);
    DEDYDF(st);
    DSTAB(t, "OWNER", JINIT, "");
    DSFLD(plain, "OWNER.N", JIVAR, none, JNONE, JNONE, JNONE, "");
    DEDYFD(ints, "OWNER.INTS", JIARD, "");
    DEDYFD(texts, "OWNER.TEXTS", JCARD, "");
    DEDCID(st);
    const Id var = Lookup("VAR"), chr = Lookup("VAR.CHR"), in = Lookup("VAR.INT");
    // For a dynamic array the lookup returns its kind in k, where a plain field gives -1.
    EXPECT_EQ(Lookup("OWNER.TEXTS").k, JCARD);

    // The second round finds the TABLE's dynamic arrays as the first did (kept, not read again).
    for (int round = 0; round < 2; ++round) {
        std::int32_t rec = -1;
        DSNEWF(t, rec, st);
        ASSERT_EQ(st, 0);
        std::int32_t d[6], u = 0;
        DSXIA1(JGET, t, rec, ints, d, 6, u);
        // A new owner RECORD already has its descriptors filled: the kind first, then the TABLE
        // and field of VAR that take the values, with 0 and -1 around them while nothing is
        // stored.
        EXPECT_EQ(std::vector<std::int32_t>(d, d + 6), (std::vector<std::int32_t>{JIARD, -1, var.t, in.f, 0, -1}));
        DSXIA1(JGET, t, rec, texts, d, 6, u);
        EXPECT_EQ(std::vector<std::int32_t>(d, d + 6), (std::vector<std::int32_t>{JCARD, -1, var.t, chr.f, 0, -1}));

        std::vector<std::int32_t> values(6001, 3);
        std::int32_t n = 6001;
        DEDYIA(JAPP, t, rec, ints, 0, n, values.data());
        std::string words[2] = {"ONE", "TWO"};
        n = 2;
        DEDYAC(JAPP, t, rec, texts, 0, n, words);
        // Both appends store their values in RECORDs of VAR, four together for 6001 integers and
        // two texts.
        EXPECT_EQ(Records(var.t), 4);
        DSDELR(t, rec);
        // Deleting the owner must take its VAR RECORDs along. It also lets the second round start
        // from 0 and expect 4 again.
        EXPECT_EQ(Records(var.t), 0);
        EXPECT_EQ(Records(t), 0);
    }
}

TEST_F(CatalogueTest, FindByFieldName) {
    Start();
    MemoryDirectory(16 * JLNPAG, 12, 24);
    std::int32_t st = 0, t = 0, ik = 0, ck = 0, ak = 0, iktab = 0;
    DEDIDT(st);
    DSTAB(t, "KEYS", JINIT, "");
    DSFLD(ik, "KEYS.I", JIKEY, iktab, 8, JNONE, JNONE, "");
    // Set back to 0 before each key, so that no key field is declared with the value the previous
    // call left.
    iktab = 0;
    DSFLD(ck, "KEYS.C", JCKEY, iktab, 8, JNONE, 8, "");
    iktab = 0;
    DSFLD(ak, "KEYS.A", JIAK2, iktab, 8, 2, JNONE, "");
    DEDCID(st);
    const std::int32_t keys[2] = {4, 5};
    std::int32_t status = -7;
    EXPECT_EQ(DSRFND("KEYS.I", 1, keys, " ", status), -1);
    // Status 1 means the field is known but no RECORD has the key; the unknown name below gives 2.
    // Both return -1, so a caller needs the status to tell them apart.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(DSRFND("KEYS.NONE", 1, keys, " ", status), -1);
    EXPECT_EQ(status, 2);

    std::int32_t rec = -1;
    DSRECN(t, rec, st);
    std::int32_t i = 4, u = 2, k = 4;
    std::int32_t a[2] = {4, 5};
    std::string c = "ABCD";
    DSXI1(JPUT, t, rec, ik, i);
    DSXC1(JPUT, t, rec, ck, c, k);
    DSXIA1(JPUT, t, rec, ak, a, 2, u);
    // With a count of 1 just the first key, 4, is compared. The text key takes a count of 0 and
    // its value from the text argument, and the array key uses both numbers.
    EXPECT_EQ(DSRFND("KEYS.I", 1, keys, " ", status), rec);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(DSRFND("KEYS.C", 0, keys, "ABCD    ", status), rec);
    EXPECT_EQ(DSRFND("KEYS.A", 2, keys, "REVERSE", status), rec);
    // Either index of the two-index key must lead to the same RECORD, so one put has to enter it
    // in both.
    EXPECT_EQ(DSRFND("KEYS.A", 2, keys, "FORWARD ", status), rec);
    // A two-index key needs the index named exactly.
    EXPECT_EQ(StopCode([&] { DSRFND("KEYS.A", 2, keys, "forward", status); }), 1);
    EXPECT_TRUE(Reported("Illegal value of JKSIGN"));
}

}  // namespace
}  // namespace quillane::dstest
