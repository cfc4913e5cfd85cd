// database/ds/tests/ds_access_test.cpp: the record access entries: every value group put and got
// back over a reopened model file, the length and text rules of puts and gets, key fields kept in
// their index, the checks by level and the refusals of foreign RECORDs and short key arrays.

#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;

// A fixed-length TABLE "F" with a field of every fixed kind and a variable-length TABLE "V".
struct Schema {
    // The ids stay 0 until Declare passes them by reference to DSTAB and DSFLD. They belong to one
    // declaration run, so a test that starts over or reopens assigns a fresh Schema before
    // declaring again.
    std::int32_t f = 0, fi = 0, fk = 0, fa = 0, fy = 0, fr = 0, fra = 0, fd = 0, fda = 0, fc = 0,
                 fck = 0, fca = 0;
    std::int32_t v = 0, vi = 0, vr = 0, vd = 0, vc = 0, vca = 0;

    void Declare() {
        // Derives the key arguments from the kind, so a field line states just its name, kind and
        // lengths: la is the element count of an array, ls the characters of a text or text entry.
        auto field = [](std::int32_t& id, const char* name, std::int32_t kind, std::int32_t la,
                        std::int32_t ls) {
            const bool key = DsIsKeyKind(kind);
            // A key field starts from an iktab of 0 and passes 8 as the next argument, other
            // fields pass JNONE for both. The variable is local to the call, so no key starts from
            // what an earlier declaration left in it.
            std::int32_t iktab = key ? 0 : JNONE;
            DSFLD(id, name, kind, iktab, key ? 8 : JNONE, la, ls, "");
        };
        DSTAB(f, "F", JINIT, "");
        field(fi, "F.I", JIVAR, JNONE, JNONE);
        field(fk, "F.K", JIKEY, JNONE, JNONE);
        field(fa, "F.A", JIARF, 4, JNONE);
        field(fy, "F.Y", JIAKY, 2, JNONE);
        field(fr, "F.R", JRVAR, JNONE, JNONE);
        field(fra, "F.RA", JRARF, 3, JNONE);
        field(fd, "F.D", JDVAR, JNONE, JNONE);
        field(fda, "F.DA", JDARF, 2, JNONE);
        field(fc, "F.C", JCVAF, JNONE, 8);
        field(fck, "F.CK", JCKEY, JNONE, 16);
        field(fca, "F.CA", JCAFF, 3, 6);
        DSTAB(v, "V", JINIT, "");
        // No element count is declared for the variable-length fields. NewV sets the room of each
        // one when it creates the RECORD; V.CA fixes just its 5 characters per entry here.
        field(vi, "V.I", JIARV, JNONE, JNONE);
        field(vr, "V.R", JRARV, JNONE, JNONE);
        field(vd, "V.D", JDARV, JNONE, JNONE);
        field(vc, "V.C", JCVAV, JNONE, JNONE);
        field(vca, "V.CA", JCAVF, JNONE, 5);
    }
    // Address and status start at values no success gives, so a DSRECN that leaves the status
    // alone fails the check. The check is not fatal: the address is returned either way.
    std::int32_t NewF() const {
        std::int32_t a = -1, st = -99;
        DSRECN(f, a, st);
        EXPECT_EQ(st, 0);
        return a;
    }
    std::int32_t NewV() const {
        // Capacities, matched by position with ids below: 10 integers, 4 reals, 3 doubles, 12
        // characters and 4 texts. The tests rely on these numbers, for example 10 as the count of
        // a never-put V.I and 11 as a length that must be refused, so change them together.
        const std::int32_t sizes[] = {10, 4, 3, 12, 4};
        const std::int32_t ids[] = {vi, vr, vd, vc, vca};
        std::int32_t a = -1, st = -99;
        DSRECV(v, 5, sizes, ids, a, st);
        EXPECT_EQ(st, 0);
        return a;
    }
};

class AccessTest : public DsTest {
protected:
    Schema s;
    // Sets up a directory in memory with the schema declared; level is the check level handed to
    // DSINIT. It creates no RECORDs, so a test calls NewF and NewV afterwards.
    void Memory(std::int32_t level = 5) {
        DSINIT(51, 4, 4, 8, level, 6, 6, 0);
        MemoryDirectory(16 * JLNPAG, 12, 24);
        s.Declare();
    }
};

TEST_F(AccessTest, EveryValueGroupSurvivesReopen) {
    const std::string path = File("access.MOD");
    Start();
    NewModel(9, path, 64 * JLNPAG, 12, 24);
    s.Declare();
    std::int32_t st = 0;
    DSDIRU(9, 1, 0, " ", st);
    // The two addresses are kept as plain numbers over the reopen below, and the gets use them
    // unchanged. The test therefore also shows that a RECORD address stays valid in the reopened
    // model.
    const std::int32_t rf = s.NewF(), rv = s.NewV();
    {
        // Lengths and counts are variables because the same entries write them on a get. Each name
        // gives its value: c8 is 8 characters, u3 is 3 elements.
        std::int32_t i = -17, k = 42, u4 = 4, u2 = 2, u3 = 3, c8 = 8, c7 = 7, c6 = 6;
        std::int32_t a[4] = {1, 2, 3, 4}, y[2] = {7, -7};
        float r = 2.5f, ra[3] = {0.5f, 1.5f, -2.25f};
        double d = -1e-300, da[2] = {3.25, 1e300};
        std::string c = "ABCDEFGH", ck = "KEYTEXT", ca[3] = {"ONE   ", "TWO   ", "THREE "};
        DSXI2(JPUT, s.f, rf, s.fi, i, s.fk, k);
        DSXIA2(JPUT, s.f, rf, s.fa, a, 4, u4, s.fy, y, 2, u2);
        DSXR1(JPUT, s.f, rf, s.fr, r);
        DSXRA1(JPUT, s.f, rf, s.fra, ra, 3, u3);
        DSXD1(JPUT, s.f, rf, s.fd, d);
        DSXDA1(JPUT, s.f, rf, s.fda, da, 2, u2);
        // Seven characters go into the 16-character key F.CK, so the get after the reopen must
        // show nine blanks behind them.
        DSXC2(JPUT, s.f, rf, s.fc, c, c8, s.fck, ck, c7);
        DSXCA1(JPUT, s.f, rf, s.fca, ca, 3, u3, c6);

        // The used counts stay below the room NewV gave, except for V.D: 3 of 10 integers, 2 of 4
        // reals, 3 of 3 doubles, 7 of 12 characters, 2 of 4 texts. The gets must report these
        // counts and not the capacities.
        std::int32_t vi[3] = {5, 6, 7}, n3 = 3, n2 = 2, n7 = 7, k5 = 5;
        float vr[2] = {1.25f, -2.5f};
        double vd[3] = {3.5, -4.5, 1e10};
        std::string vc = "VARTEXT", vca[2] = {"AAAAA", "BB   "};
        DSXIA1(JPUT, s.v, rv, s.vi, vi, 3, n3);
        DSXRA1(JPUT, s.v, rv, s.vr, vr, 2, n2);
        DSXDA1(JPUT, s.v, rv, s.vd, vd, 3, n3);
        DSXC1(JPUT, s.v, rv, s.vc, vc, n7);
        DSXCA1(JPUT, s.v, rv, s.vca, vca, 2, n2, k5);
    }
    ReopenModel(9, path);
    // Clearing the ids makes the second Declare supply them again, so the gets cannot pass on ids
    // left from before the reopen.
    s = Schema{};
    s.Declare();
    DSDIRU(9, 1, 0, " ", st);
    ASSERT_EQ(st, 0);

    std::int32_t i = 0, k = 0, u = 0, uy = 0, c8 = 0, c7 = 0, c6 = 0;
    std::int32_t a[4] = {}, y[2] = {};
    DSXI2(JGET, s.f, rf, s.fi, i, s.fk, k);
    DSXIA2(JGET, s.f, rf, s.fa, a, 4, u, s.fy, y, 2, uy);
    EXPECT_EQ(i, -17);
    EXPECT_EQ(k, 42);
    EXPECT_EQ(std::vector<std::int32_t>(a, a + 4), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<std::int32_t>(y, y + 2), (std::vector<std::int32_t>{7, -7}));
    EXPECT_EQ(u, 4);
    float r = 0, ra[3] = {};
    DSXR1(JGET, s.f, rf, s.fr, r);
    DSXRA1(JGET, s.f, rf, s.fra, ra, 3, u);
    EXPECT_EQ(r, 2.5f);
    EXPECT_EQ(std::vector<float>(ra, ra + 3), (std::vector<float>{0.5f, 1.5f, -2.25f}));
    double d = 0, da[2] = {};
    DSXD1(JGET, s.f, rf, s.fd, d);
    DSXDA1(JGET, s.f, rf, s.fda, da, 2, u);
    EXPECT_EQ(d, -1e-300);
    EXPECT_EQ(da[0], 3.25);
    EXPECT_EQ(da[1], 1e300);
    // A get fills the text at the size the caller gave it, so the strings are sized first. The
    // question marks would show a character the get failed to write.
    std::string c(8, '?'), ck(16, '?'), ca[3] = {std::string(6, '?'), std::string(6, '?'), std::string(6, '?')};
    DSXC2(JGET, s.f, rf, s.fc, c, c8, s.fck, ck, c7);
    DSXCA1(JGET, s.f, rf, s.fca, ca, 3, u, c6);
    EXPECT_EQ(c, "ABCDEFGH");
    EXPECT_EQ(ck, "KEYTEXT         ");
    // For a fixed text the get reports the field's length, 16, although 7 characters were put. The
    // variable text further down reports the 7 that were put.
    EXPECT_EQ(c7, 16);
    EXPECT_EQ(ca[2], "THREE ");
    EXPECT_EQ(c6, 6);
    // The text key still finds its RECORD.
    std::int32_t ix = 0, found = -1;
    // The search text is filled to the key's full length: 7 characters and 9 blanks make 16.
    DSFNDC(s.f, s.fck, std::string("KEYTEXT").append(9, ' '), ix, found);
    EXPECT_EQ(found, rf);

    std::int32_t vi[10] = {}, nv = 0;
    DSXIA1(JGET, s.v, rv, s.vi, vi, 10, nv);
    EXPECT_EQ(nv, 3);
    EXPECT_EQ(std::vector<std::int32_t>(vi, vi + 3), (std::vector<std::int32_t>{5, 6, 7}));
    float vr[4] = {};
    DSXRA1(JGET, s.v, rv, s.vr, vr, 4, nv);
    EXPECT_EQ(nv, 2);
    EXPECT_EQ(vr[1], -2.5f);
    double vd[3] = {};
    DSXDA1(JGET, s.v, rv, s.vd, vd, 3, nv);
    EXPECT_EQ(nv, 3);
    EXPECT_EQ(vd[2], 1e10);
    std::string vc(12, '?'), vca[4] = {std::string(5, '?'), std::string(5, '?'), std::string(5, '?'),
                                        std::string(5, '?')};
    std::int32_t kc = 0, kca = 0;
    DSXC1(JGET, s.v, rv, s.vc, vc, kc);
    // The caller's 12 characters are filled with blanks behind the 7 stored ones, and kc still
    // tells how many were stored.
    EXPECT_EQ(vc, "VARTEXT     ");
    EXPECT_EQ(kc, 7);
    DSXCA1(JGET, s.v, rv, s.vca, vca, 4, nv, kca);
    EXPECT_EQ(nv, 2);
    EXPECT_EQ(vca[1], "BB   ");
    // Entries past the stored count are left as the caller had them. Blanks fill up a text that is
    // read, not the unused entries of an array.
    EXPECT_EQ(vca[2], std::string(5, '?'));
}

TEST_F(AccessTest, LengthAndTextRules) {
    Memory();
    const std::int32_t rf = s.NewF(), rv = s.NewV();
    std::int32_t u = 0, k = 0;

    // A get returns at most the declared length and reports the stored count.
    std::int32_t a[8] = {};
    // Three elements are asked of a four-element field, so u comes back greater than what was
    // copied. A caller must not use u as the number of valid elements without comparing it with
    // its declared length.
    DSXIA1(JGET, s.f, rf, s.fa, a, 3, u);
    EXPECT_EQ(u, 4);
    std::int32_t never[20] = {};
    DSXIA1(JGET, s.v, rv, s.vi, never, 20, u);
    EXPECT_EQ(u, 10);  // never put: the capacity counts

    // A short put changes only its elements; a variable array records the used length.
    float ra[3] = {1, 2, 3}, two[2] = {9, 8};
    u = 3;
    DSXRA1(JPUT, s.f, rf, s.fra, ra, 3, u);
    u = 2;
    DSXRA1(JPUT, s.f, rf, s.fra, two, 2, u);
    DSXRA1(JGET, s.f, rf, s.fra, ra, 3, u);
    // The second put wrote two elements over {1, 2, 3}; the 3 comes from the first put.
    EXPECT_EQ(std::vector<float>(ra, ra + 3), (std::vector<float>{9, 8, 3}));
    std::int32_t five[5] = {1, 2, 3, 4, 5};
    u = 3;
    DSXIA1(JPUT, s.v, rv, s.vi, five, 3, u);
    std::int32_t back[10] = {};
    DSXIA1(JGET, s.v, rv, s.vi, back, 10, u);
    EXPECT_EQ(u, 3);
    EXPECT_EQ(back[2], 3);
    // A used length of 0 is legal for a variable array and is remembered: the next get reports 0
    // and not the capacity of 10 that a never-put array gives. A fixed array refuses 0, as
    // FailedChecksAreFatal shows.
    u = 0;
    DSXIA1(JPUT, s.v, rv, s.vi, five, 5, u);
    DSXIA1(JGET, s.v, rv, s.vi, back, 10, u);
    EXPECT_EQ(u, 0);

    // Texts: a shorter put keeps the field's later characters; gets fit the caller's text.
    std::string text = "ABCDEFGH";
    k = 8;
    DSXC1(JPUT, s.f, rf, s.fc, text, k);
    text = "XY";
    k = 2;
    DSXC1(JPUT, s.f, rf, s.fc, text, k);
    std::string got(8, '?'), small(3, '?'), wide(12, '?');
    DSXC1(JGET, s.f, rf, s.fc, got, k);
    // A put fills its last group of four characters with blanks. XY becomes "XY  " over ABCD, and
    // EFGH lies in the next group and stays.
    EXPECT_EQ(got, "XY  EFGH");
    EXPECT_EQ(k, 8);
    // The caller's size decides what arrives: 3 characters cut the stored text, 12 get blanks
    // behind its 8.
    DSXC1(JGET, s.f, rf, s.fc, small, k);
    EXPECT_EQ(small, "XY ");
    DSXC1(JGET, s.f, rf, s.fc, wide, k);
    EXPECT_EQ(wide, "XY  EFGH    ");
    std::string empty;
    k = 0;
    DSXC1(JPUT, s.v, rv, s.vc, empty, k);
    // The text wide still holds "XY  EFGH    " from the get above, so twelve blanks prove that a
    // get of an empty text overwrites the caller's characters.
    DSXC1(JGET, s.v, rv, s.vc, wide, k);
    EXPECT_EQ(wide, std::string(12, ' '));
    EXPECT_EQ(k, 0);

    // Text arrays: count characters of each entry, entries keep their spacing.
    std::string ca[3] = {"AAAAAA", "BBBBBB", "CCCCCC"};
    k = 6;
    u = 3;
    DSXCA1(JPUT, s.f, rf, s.fca, ca, 3, u, k);
    std::string part[2] = {"xyzw", "pq"};
    // Here k limits the characters written in each entry and u the entries. With 4 and 2, "xyzw"
    // leaves the AA of the first entry, "pq" is blank-filled to 4 and leaves BB, and the third
    // entry is not touched.
    k = 4;
    u = 2;
    DSXCA1(JPUT, s.f, rf, s.fca, part, 2, u, k);
    std::string out[3] = {std::string(6, '?'), std::string(6, '?'), std::string(6, '?')};
    DSXCA1(JGET, s.f, rf, s.fca, out, 3, u, k);
    EXPECT_EQ(out[0], "xyzwAA");
    EXPECT_EQ(out[1], "pq  BB");
    EXPECT_EQ(out[2], "CCCCCC");
    EXPECT_EQ(k, 6);
    EXPECT_EQ(u, 3);

    // JNONE skips a position; a mixed entry serves the others.
    std::int32_t i = 5, key = 11, skipped = 99;
    std::string t1 = "MIXED", t2;
    std::int32_t k1 = 5, k2 = 0;
    // The entry takes three integer positions and then two text positions. JNONE stands in the
    // third and the fifth, so skipped must keep its 99 and t2 must stay empty after both calls.
    DSXM52(JPUT, s.f, rf, s.fi, i, s.fk, key, JNONE, skipped, s.fc, t1, k1, JNONE, t2, k2);
    i = key = 0;
    // The text is resized to 8 because the get fits what it returns to the caller's size; at its
    // earlier 5 characters the blanks behind MIXED would not be seen.
    t1.assign(8, ' ');
    DSXM52(JGET, s.f, rf, s.fi, i, s.fk, key, JNONE, skipped, s.fc, t1, k1, JNONE, t2, k2);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(key, 11);
    // Five characters reach into the second group of four, which is filled with blanks, so the
    // EFGH left by the earlier puts is gone.
    EXPECT_EQ(t1, "MIXED   ");
    EXPECT_EQ(skipped, 99);
    EXPECT_TRUE(t2.empty());
    // Every call was counted for the TABLE.
    EXPECT_EQ(DsMem().RCA(s.f, NAREC), 14);
}

// A variable-length put never records more elements than it wrote: a used length above the
// declared length is refused at check level 3 and up, and cut to the declared length below.
TEST_F(AccessTest, VariablePutCountsOnlyWhatItWrote) {
    struct Case {
        const char* what;
        // The put passes used as its used length and declared as the array's declared length. The
        // value in stored is compared only when the put is not refused.
        std::int32_t level, used, declared;
        bool refused;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"array, above declared, level 5", 5, 5, 3, true, 0},
        {"array, above declared, level 3", 3, 5, 3, true, 0},
        {"array, above declared, level 2", 2, 5, 3, false, 3},
        {"array, within declared", 5, 3, 5, false, 3},
        {"text array, above declared, level 5", 5, 3, 2, true, 0},
        {"text array, above declared, level 1", 1, 3, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check level is set when the system is initialised, so each case needs a full reset
        // and a new directory.
        DsResetForTests();
        Memory(c.level);
        const std::int32_t rv = s.NewV();
        // The first letters of the case's name choose the branch: a name starting with "text"
        // tests V.CA, another one V.I. Keep that prefix when renaming or adding cases.
        const bool texts = std::string(c.what).rfind("text", 0) == 0;
        std::int32_t fresh[5] = {1, 2, 3, 4, 5}, old[5] = {-1, -1, -1, -1, -1}, u = 5, k = 5;
        std::string tfresh[5] = {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE"};
        std::string told[4] = {"-----", "-----", "-----", "-----"};
        // Stale values first, then the put under test.
        if (texts) {
            // V.CA has room for 4 entries, so the stale put fills it. The integer branch puts 5 of
            // its 10.
            u = 4;
            DSXCA1(JPUT, s.v, rv, s.vca, told, 4, u, k);
        } else {
            DSXIA1(JPUT, s.v, rv, s.vi, old, 5, u);
        }
        // With 5 used, 3 declared and level 2, the stale count 5 must become 3 and the get must
        // return 1, 2, 3. A recorded count of 5 would make it return two old -1 values as if they
        // had been put.
        u = c.used;
        const std::int32_t code = StopCode([&] {
            if (texts)
                DSXCA1(JPUT, s.v, rv, s.vca, tfresh, c.declared, u, k);
            else
                DSXIA1(JPUT, s.v, rv, s.vi, fresh, c.declared, u);
        });
        // StopCode gives 1 when the call ends in a fatal stop and -1 when it returns normally.
        EXPECT_EQ(code, c.refused ? 1 : -1);
        if (c.refused) {
            EXPECT_TRUE(Reported("DSXXXX"));
            // A refused put has nothing to read back, so the case ends with the check of the
            // report.
            continue;
        }
        std::int32_t n = 0, back[10] = {};
        std::string tback[5] = {std::string(5, '?'), std::string(5, '?'), std::string(5, '?'),
                                std::string(5, '?'), std::string(5, '?')};
        if (texts) {
            DSXCA1(JGET, s.v, rv, s.vca, tback, 5, n, k);
        } else {
            DSXIA1(JGET, s.v, rv, s.vi, back, 10, n);
        }
        EXPECT_EQ(n, c.stored);
        for (std::int32_t i = 0; i < n; ++i) {
            if (texts)
                EXPECT_EQ(tback[i], tfresh[i]) << i;
            else
                EXPECT_EQ(back[i], fresh[i]) << i;
        }
    }
}

TEST_F(AccessTest, KeyPutsKeepTheIndexInOrder) {
    Memory();
    std::vector<std::int32_t> r;
    for (int n = 0; n < 4; ++n) r.push_back(s.NewF());
    const std::int32_t keys[] = {30, 10, 40, 20};
    for (int n = 0; n < 4; ++n) {
        std::int32_t k = keys[n];
        DSXI1(JPUT, s.f, r[n], s.fk, k);
    }
    // The keys 30, 10, 40, 20 went to r[0] to r[3], so rising order is 10, 20, 30, 40, which is
    // r[1], r[3], r[0], r[2].
    EXPECT_EQ(IndexOrder(s.f, s.fk), (std::vector<std::int32_t>{r[1], r[3], r[0], r[2]}));
    // Array keys differing only in the last element, text keys compared on count characters.
    const std::int32_t arrays[4][2] = {{1, 9}, {1, 2}, {1, 5}, {0, 7}};
    for (int n = 0; n < 4; ++n) {
        std::int32_t a[2] = {arrays[n][0], arrays[n][1]}, u = 2;
        DSXIA1(JPUT, s.f, r[n], s.fy, a, 2, u);
    }
    // The first element decides before the second: {0, 7} of r[3] comes first, then {1, 2}, {1, 5}
    // and {1, 9}.
    EXPECT_EQ(IndexOrder(s.f, s.fy), (std::vector<std::int32_t>{r[3], r[1], r[2], r[0]}));
    const char* texts[] = {"DELTA", "ALPHA", "CHARLIE", "BRAVO"};
    for (int n = 0; n < 4; ++n) {
        std::string t = texts[n];
        std::int32_t k = static_cast<std::int32_t>(t.size());
        DSXC1(JPUT, s.f, r[n], s.fck, t, k);
    }
    EXPECT_EQ(IndexOrder(s.f, s.fck), (std::vector<std::int32_t>{r[1], r[3], r[2], r[0]}));
    std::string ab = "ABXXXX";
    // Two of the six characters count, so the X's must reach neither the field nor the index.
    std::int32_t k = 2;
    DSXC1(JPUT, s.f, r[0], s.fck, ab, k);
    EXPECT_EQ(FieldWord(r[0], s.fck, 0), 0x41422020);  // A, B and blanks to 16 characters
    // A key text is blank-filled to its full length, unlike the plain text F.C, which keeps its
    // later characters. The A that ended DELTA in the second word must be gone, or the key would
    // not match a search for AB with blanks.
    for (int w = 1; w < 4; ++w) EXPECT_EQ(FieldWord(r[0], s.fck, w), 0x20202020);
    // Replacing DELTA by AB moves r[0] from the last place to the first, because AB sorts before
    // ALPHA. A put on an existing key has to move its index entry too.
    EXPECT_EQ(IndexOrder(s.f, s.fck).front(), r[0]);
}

TEST_F(AccessTest, FailedChecksAreFatal) {
    struct Case {
        const char* name;
        std::int32_t level;
        // A plain function pointer, so the case lambdas can capture nothing; the schema and both
        // RECORD addresses come in as arguments.
        void (*call)(const Schema&, std::int32_t rf, std::int32_t rv);
        const char* said;  // empty: the call succeeds
    };
    const Case cases[] = {
        {"JINS through a 1-field entry", 5,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::int32_t a[4], u;
             DSXIA1(JINS, s.f, rf, s.fa, a, 4, u);
         },
         "Illegal value of JXXX"},
        {"JINS through DSXIA4 reads", 5,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::int32_t a[4], u;
             // One position names a field and the other three are JNONE, which leaves their
             // arguments alone, so the same array and count can be passed four times.
             DSXIA4(JINS, s.f, rf, s.fa, a, 4, u, JNONE, a, 4, u, JNONE, a, 4, u, JNONE, a, 4, u);
         },
         ""},
        {"field of another group", 5,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::int32_t i;
             // F.R is a real field and DSXI1 serves integers. The last case makes the same call at
             // level 4, where it goes through.
             DSXI1(JGET, s.f, rf, s.fr, i);
         },
         "is of wrong kind"},
        {"field of another TABLE", 5,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::int32_t a[10], u;
             DSXIA1(JGET, s.f, rf, s.vi, a, 10, u);
         },
         "does not belong to IDTAB"},
        {"field id out of range", 5,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::int32_t i;
             // Memory gives the directory 24 as its field limit, so 25 is the first id beyond it.
             DSXI1(JGET, s.f, rf, 25, i);
         },
         "is out of range 1 to"},
        {"used length 0 of a fixed array", 3,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::int32_t a[4] = {}, u = 0;
             // The declared length of 4 fits the field, which leaves the used length of 0 as the
             // one thing to refuse.
             DSXIA1(JPUT, s.f, rf, s.fa, a, 4, u);
         },
         "Illegal array length"},
        {"used length beyond the capacity", 3,
         [](const Schema& s, std::int32_t, std::int32_t rv) {
             // Declared and used length are both 11, so the used length does not exceed the
             // declared one and the refusal comes from V.I's capacity of 10.
             std::int32_t a[11] = {}, u = 11;
             DSXIA1(JPUT, s.v, rv, s.vi, a, 11, u);
         },
         "Illegal array length"},
        {"character count 0 of a fixed text", 3,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::string t = "X";
             std::int32_t k = 0;
             DSXC1(JPUT, s.f, rf, s.fc, t, k);
         },
         "Illegal character string length"},
        {"key array shorter than the field", 3,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             // A key must be put whole: F.Y has 2 elements. A plain fixed array accepts a shorter
             // put, as LengthAndTextRules shows for F.RA.
             std::int32_t a[1] = {5}, u = 1;
             DSXIA1(JPUT, s.f, rf, s.fy, a, 1, u);
         },
         "Length of used integer KEY array"},
        {"RECORD of another TABLE", 2,
         [](const Schema& s, std::int32_t, std::int32_t rv) {
             std::int32_t i = 1;
             // F.I does belong to F, so the field and TABLE ids agree and the RECORD, which is one
             // of V, is what must be refused.
             DSXI1(JPUT, s.f, rv, s.fi, i);
         },
         "mismatch"},
        {"variable text whose stored data lies outside its RECORD", 2,
         [](const Schema& s, std::int32_t, std::int32_t rv) {
             // Writes straight into the RECORD's memory, past the entries: its located start plus
             // the field's offset gives the place of V.C, and the word 2 further on is spoiled.
             // The get must notice this before it copies from there.
             DsMem().w(std::int64_t(DsLocate(rv)) + DsMem().FLD(s.vc, IOFLD) + 2) = 1000000;
             std::string t(12, ' ');
             std::int32_t k = 0;
             DSXC1(JGET, s.v, rv, s.vc, t, k);
         },
         "Addressing error"},
        {"variable array whose stored used length runs past its RECORD", 2,
         [](const Schema& s, std::int32_t, std::int32_t rv) {
             DsMem().w(std::int64_t(DsLocate(rv)) + DsMem().FLD(s.vi, IOFLD) + 1) = 900000;
             // The caller declares 1000000 elements, more than the spoiled length of 900000. With
             // a smaller array the get would be limited by the declared length and might never
             // reach past the RECORD.
             std::vector<std::int32_t> a(1000000);
             std::int32_t u = 0;
             DSXIA1(JGET, s.v, rv, s.vi, a.data(), 1000000, u);
         },
         "Addressing error"},
        {"other group below level 5 is not looked at", 4,
         [](const Schema& s, std::int32_t rf, std::int32_t) {
             std::int32_t i;
             DSXI1(JGET, s.f, rf, s.fr, i);
         },
         ""},
    };
    for (const Case& c : cases) {
        DsResetForTests();
        // The reset drops the earlier declarations, so the ids are cleared before Memory declares
        // the schema again.
        s = Schema{};
        Memory(c.level);
        const std::int32_t rf = s.NewF(), rv = s.NewV();
        const std::int32_t code = StopCode([&] { c.call(s, rf, rv); });
        // An empty text marks a call that must return normally; the others need the stop, the
        // DSXXXX report and the expected words.
        if (*c.said == '\0') {
            EXPECT_EQ(code, -1) << c.name;
            continue;
        }
        EXPECT_EQ(code, 1) << c.name;
        EXPECT_TRUE(Reported("DSXXXX")) << c.name;
        EXPECT_TRUE(Reported(c.said)) << c.name;
    }
}

}  // namespace
}  // namespace quillane::dstest
