// database/ds/tests/ds_record_test.cpp: RECORDs of fixed- and variable-length TABLEs, their
// chain in creation order, address checks, walks and field lengths.

#include <cstring>
#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;
using RecordTest = DsTest;

// Drives the engine through small TABLEs and compares what its calls answer with the raw directory
// words they leave behind. Most tests start the engine, open a memory directory, declare a TABLE
// and then its FIELDs, and only then create RECORDs. That order matters because DSFLD takes no
// TABLE argument: a FIELD joins the TABLE declared last. One group traces block layout and chain
// links, another checks how stale or wrong addresses and misused calls are refused, and the last
// follows read marks across two directories.
std::int32_t Field(const char* name, std::int32_t kind, std::int32_t lafld = JNONE,
                   std::int32_t lsfld = JNONE) {
    std::int32_t id = 0, iktab = JNONE;
    DSFLD(id, name, kind, iktab, JNONE, lafld, lsfld, "");
    return id;
}

// Starting from -1 asks DSADAD for the first RECORD in the given direction, and -1 coming back
// ends the walk. The loop has no step limit, so a chain that loops would hang the test instead of
// failing it.
std::vector<std::int32_t> Walk(std::int32_t t, std::int32_t direction) {
    std::vector<std::int32_t> seen;
    std::int32_t a = -1;
    for (DSADAD(t, direction, a); a != -1; DSADAD(t, direction, a)) seen.push_back(a);
    return seen;
}

// The links are checked in both directions after each kind of change, since a forward walk alone
// would not notice a wrong backward link.
TEST_F(RecordTest, ChainKeepsCreationOrder) {
    Start();
    MemoryDirectory();
    std::int32_t t = 0;
    DSTAB(t, "T", JINIT, "");
    const std::int32_t fi = Field("T.I", JIVAR), fa = Field("T.A", JAVAR), fr = Field("T.R", JAARF, 3);
    DsState& S = DsMem();
    std::vector<std::int32_t> r(3);
    for (auto& a : r) {
        // Preset to a value that is not success, so the 0 checked below must have been written by
        // DSRECN.
        std::int32_t status = -99;
        DSRECN(t, a, status);
        ASSERT_EQ(status, 0);
    }
    EXPECT_EQ(S.RCA(t, IAFST), r[0]);
    EXPECT_EQ(S.RCA(t, IALST), r[2]);
    // The 40 bytes are a 20-byte start, 4 for T.I, 4 for T.A and 3 * 4 for T.R. That gives 10
    // words, 11 with the tail, rounded up to 12 for each RECORD.
    EXPECT_EQ(S.RCA(t, SZREC), 3 * 12);  // 40 bytes: 10 words and the tail, made even
    // A new RECORD is not simply zeroed: integers begin at 0, but address FIELDs begin at -1, the
    // value that means no RECORD. This holds for each element of an address array too.
    EXPECT_EQ(FieldWord(r[1], fi), 0);
    EXPECT_EQ(FieldWord(r[1], fa), -1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(FieldWord(r[1], fr, k), -1);
    EXPECT_EQ(Walk(t, JALLNX), r);
    EXPECT_EQ(Walk(t, JALLPV), (std::vector<std::int32_t>{r[2], r[1], r[0]}));

    // Removing the middle RECORD first makes both neighbours relink. The next two deletions then
    // cover the head of the chain and its last remaining member.
    DSRECD(t, r[1]);
    EXPECT_EQ(Walk(t, JALLNX), (std::vector<std::int32_t>{r[0], r[2]}));
    EXPECT_EQ(Walk(t, JALLPV), (std::vector<std::int32_t>{r[2], r[0]}));
    DSRECD(t, r[0]);
    EXPECT_EQ(S.RCA(t, IAFST), r[2]);
    DSRECD(t, r[2]);
    std::int32_t n = -1;
    DSNREC(t, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(S.RCA(t, IAFST), -1);
    EXPECT_EQ(S.RCA(t, IALST), -1);
    // NDREC counts deletions and stays at 3, while SZREC returns to 0 as the blocks are given up.
    EXPECT_EQ(S.RCA(t, NDREC), 3);
    EXPECT_EQ(S.RCA(t, SZREC), 0);
}

TEST_F(RecordTest, VariableLengthFieldsFollowTheFixedPart) {
    Start();
    MemoryDirectory();
    DsState& S = DsMem();
    std::int32_t t = 0;
    DSTAB(t, "D", JINIT, "");
    const std::int32_t fd = Field("D.D", JDARV), fi = Field("D.I", JIVAR);
    // The negative sign marks a TABLE with variable-length FIELDs; the size is 52 bytes. The start
    // takes 20, the slot of three doubles is aligned to byte 24 and ends at 48, and D.I takes the
    // last 4.
    ASSERT_EQ(S.TAB(t, ILTAB), -52);
    std::int32_t size = 2, a = -1, status = -99;
    DSRECV(t, 1, &size, &fd, a, status);
    ASSERT_EQ(status, 0);
    const std::int32_t m = DsLocate(a);
    // Block length in words: the data begins at byte 56 and two doubles end it at 72, which is 18
    // words. The tail makes 19, rounded up to 20.
    EXPECT_EQ(S.w(m + 4), 20);
    double slot[3];
    // The slot is held as doubles inside an array of words, so it is copied out rather than read
    // through a pointer of another type.
    std::memcpy(slot, &S.w(m + 6), sizeof slot);  // byte 24: double 3
    EXPECT_EQ(slot[0], 2.0);
    EXPECT_EQ(slot[1], -1.0);
    // The offset counts from the slot itself, in units of the FIELD's own type: the slot is at
    // double 3, and 3 + 4 = 7.
    EXPECT_EQ(slot[2], 4.0);  // data at double 7, byte 56
    EXPECT_EQ(S.w(m + 19), a);  // the tail word
    EXPECT_EQ(FieldWord(a, fi), 0);
    std::int32_t da, ua, ds, us;
    DSFLDL(t, a, fd, da, ua, ds, us);
    // In order: declared and used array length, then declared and used text length. -1 means
    // nothing has been stored yet, and -2 (JNONE) that the kind has no such length.
    EXPECT_EQ(std::vector<std::int32_t>({da, ua, ds, us}), (std::vector<std::int32_t>{2, -1, -2, -2}));

    // Texts, record addresses and reals, data in the order given.
    std::int32_t v = 0;
    DSTAB(v, "V", JINIT, "");
    const std::int32_t fc = Field("V.C", JCVAV), fa = Field("V.A", JAARV), fr = Field("V.R", JRARV),
                       fs = Field("V.S", JCAVF, JNONE, 6);
    // Sizes pair with ids by position, and the order here differs from the declarations on
    // purpose: V.A is declared second but its data must come first.
    const std::int32_t ids[] = {fa, fc, fr, fs}, sizes[] = {3, 5, 2, 2};
    DSRECV(v, 4, sizes, ids, a, status);
    ASSERT_EQ(status, 0);
    // V.C is a single text, so only its text lengths apply. V.S has a fixed text length of 6, so
    // that length is reported as used at once, while its array length is still unused.
    struct Case {
        std::int32_t field;
        std::vector<std::int32_t> lengths;
    } cases[] = {{fc, {-2, -2, 5, -1}}, {fa, {3, -1, -2, -2}}, {fr, {2, -1, -2, -2}}, {fs, {2, -1, 6, 6}}};
    for (const Case& c : cases) {
        DSFLDL(v, a, c.field, da, ua, ds, us);
        EXPECT_EQ(std::vector<std::int32_t>({da, ua, ds, us}), c.lengths) << c.field;
    }
    // Fixed part 20 + 4 slots of 12 = 68 bytes; areas 3 + 2 + 2 + 4 words.
    const std::int32_t mv = DsLocate(a);
    // 17 words of fixed part and 11 of data make 28; the tail makes 29, rounded up to 30.
    EXPECT_EQ(S.w(mv + 4), 30);
    const std::int32_t slot_a = mv + S.FLD(fa, IOFLD);
    // V.A's data starts at word 17, right after the fixed part, because it was named first in the
    // call. The slot stores the distance from itself, so its own offset is subtracted.
    EXPECT_EQ(S.w(slot_a + 2), 68 / 4 - S.FLD(fa, IOFLD));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(S.w(slot_a + S.w(slot_a + 2) + k), -1);
}

TEST_F(RecordTest, AddressChecks) {
    Start();
    MemoryDirectory();
    std::int32_t t = 0, u = 0;
    DSTAB(t, "T", JINIT, "");
    Field("T.I", JIVAR);
    DSTAB(u, "U", JINIT, "");
    Field("U.I", JIVAR);
    std::int32_t a = -1, b = -1, status = 0;
    DSRECN(t, a, status);
    DSRECN(t, b, status);
    // IDTAB 0 accepts a RECORD of whichever TABLE, while a nonzero one must match. The remaining
    // addresses name no live RECORD, and DSADCK has to answer false for them without stopping.
    struct Case {
        std::int32_t address, idtab;
        bool live;
    } cases[] = {{a, t, true}, {a, 0, true}, {a, u, false}, {a + 8, t, false}, {-1, t, false},
                 {8 * 5000 + 1, t, false}, {8 * 70000 + 1, t, false}};
    for (const Case& c : cases) EXPECT_EQ(DSADCK(c.address, c.idtab), c.live) << c.address;
    DSRECD(t, a);
    EXPECT_FALSE(DSADCK(a, t));
    // The same dead address that DSADCK merely answers false for is fatal in DSICAD, with stop
    // code 1.
    EXPECT_EQ(StopCode([&] { DSICAD(t, a, status); }), 1);
    EXPECT_TRUE(Said("Attempt to access deleted RECORD"));
}

TEST_F(RecordTest, ReusedSpaceAnswersNoRecord) {
    Start();
    MemoryDirectory();
    std::int32_t t = 0, status = 0;
    DSTAB(t, "T", JINIT, "");
    Field("T.I", JIVAR);
    std::int32_t a = -1, b = -1, c = -1;
    DSRECN(t, a, status);
    DSRECN(t, b, status);
    DSRECD(t, a);
    DSRECN(t, c, status);
    // Dividing by 8 gives the place, so the new RECORD took over the space of the deleted one. The
    // addresses still differ in the low three bits, which is how an old address is told from the
    // RECORD now living there.
    EXPECT_EQ(c / 8, a / 8);
    EXPECT_NE(c, a);
    EXPECT_TRUE(DSADCK(c, t));
    std::int32_t st = 0;
    EXPECT_EQ(StopCode([&] { DSICAD(t, a, st); }), 1);
    // Once the space is reused the message is no longer the one about a deleted RECORD, as it is
    // while the space is still free.
    EXPECT_TRUE(Said("No RECORD with this address"));
}

TEST_F(RecordTest, EachVisitsUntilTheRoutineStops) {
    Start();
    MemoryDirectory();
    std::int32_t t = 0, status = 0;
    DSTAB(t, "T", JINIT, "");
    Field("T.I", JIVAR);
    std::vector<std::int32_t> r(3);
    for (auto& a : r) DSRECN(t, a, status);
    // The routine captures nothing, so its log and its stopping point have to be statics it can
    // reach.
    static std::vector<std::vector<std::int32_t>> calls;
    static int stop_at;
    auto routine = [](std::int32_t op, std::int32_t, std::int32_t iarec, std::int32_t& st) {
        calls.push_back({op, iarec, st});
        // The log already holds at least one call here, so a stop_at of 0 never matches and the
        // walk runs to its end.
        if (static_cast<int>(calls.size()) == stop_at) st = -1;
    };
    // Operation 1 comes before the RECORDs, 2 for each RECORD and 3 at the end. Stopping at the
    // first call skips all RECORDs, yet the closing call still comes and sees the -1.
    struct Case {
        int stop;
        std::int32_t status;
        std::vector<std::vector<std::int32_t>> calls;
    } cases[] = {
        {0, 0, {{1, -1, 0}, {2, r[0], 0}, {2, r[1], 0}, {2, r[2], 0}, {3, -1, 0}}},
        {1, -1, {{1, -1, 0}, {3, -1, -1}}},
        {3, -1, {{1, -1, 0}, {2, r[0], 0}, {2, r[1], 0}, {3, -1, -1}}},
    };
    for (const Case& c : cases) {
        calls.clear();
        stop_at = c.stop;
        // The 99 must not leak through: the opening call is expected to see 0.
        std::int32_t st = 99;
        DSEACH(t, JNONE, JNONE, JALLNX, routine, st);
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(calls, c.calls) << c.stop;
    }
}

TEST_F(RecordTest, MisuseIsFatal) {
    struct Case {
        const char* text;
        void (*call)(std::int32_t fixed, std::int32_t var, std::int32_t vfield, std::int32_t ifield);
    } cases[] = {
        {"Use \"CALL DSRECV\"", [](std::int32_t, std::int32_t v, std::int32_t, std::int32_t) {
             std::int32_t a, st;
             DSRECN(v, a, st);
         }},
        {"Use \"CALL DSRECN\"", [](std::int32_t t, std::int32_t, std::int32_t, std::int32_t) {
             std::int32_t a, st, z = 1;
             DSRECV(t, 0, &z, &z, a, st);
         }},
        {"is not \"variable length\" kind", [](std::int32_t, std::int32_t v, std::int32_t, std::int32_t fi) {
             std::int32_t a, st, z = 1;
             DSRECV(v, 1, &z, &fi, a, st);
         }},
        {"Illegal value of ASZFLD( 1) =       -4", [](std::int32_t, std::int32_t v, std::int32_t fv, std::int32_t) {
             std::int32_t a, st, z = -4;
             DSRECV(v, 1, &z, &fv, a, st);
         }},
        {"is incorrect value of NVFLD - should be", [](std::int32_t, std::int32_t v, std::int32_t fv, std::int32_t) {
             // The same FIELD is named twice while V has a single variable-length FIELD, so the
             // count of 2 is what gets refused.
             std::int32_t a, st, z[2] = {1, 1}, f[2] = {fv, fv};
             DSRECV(v, 2, z, f, a, st);
         }},
        {"IDTAB =       99 is out of range", [](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
             std::int32_t n;
             DSNREC(99, n);
         }},
        {"Illegal value of JDIRCT =        7", [](std::int32_t t, std::int32_t, std::int32_t, std::int32_t) {
             std::int32_t a = -1;
             DSADAD(t, 7, a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fatal stop can leave a call half done, so each case gets a fresh engine, and the
        // messages are cleared so that an earlier case cannot supply the expected text.
        DsResetForTests();
        Start();
        Messages().clear();
        MemoryDirectory();
        std::int32_t t = 0, v = 0;
        DSTAB(t, "T", JINIT, "");
        const std::int32_t fi = Field("T.I", JIVAR);
        DSTAB(v, "V", JINIT, "");
        const std::int32_t fv = Field("V.C", JCVAV);
        EXPECT_EQ(StopCode([&] { c.call(t, v, fv, fi); }), 1);
        EXPECT_TRUE(Said(c.text));
    }
}

// A reader that watched what it read learns of what may change it: a store into a directory it
// made current or into the part set aside that it read, another directory current, that
// directory closed; a store into a directory or part it did not read leaves it as it was.
TEST_F(RecordTest, AWatchedReadMovesOnlyWithWhatItRead) {
    Start();
    // Indexed by directory number, so element 0 stays unused.
    std::int32_t t[3] = {}, status = -99;
    for (std::int32_t d : {1, 2}) {
        std::string name = "Scratch";
        std::int32_t mxtab = 8, mxfld = 16, msdir = 16 * JLNPAG;
        DSDIRO(0, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
        DSTAB(t[d], "T", JINIT, "");
    }
    auto in = [&](std::int32_t d) { DSDIRC(0, d, status); };
    // Leaves directory d current, which by itself disturbs marks taken elsewhere; callers go back
    // with in() before they test such a mark.
    auto add = [&](std::int32_t d) {
        in(d);
        std::int32_t a = 0;
        DSRECN(t[d], a, status);
        ASSERT_EQ(status, 0);
    };
    // The directory is made current before the watch begins, so only what happens inside is
    // recorded. Passing also merely visits that directory without reading a TABLE, and that is
    // enough to make the mark depend on it.
    auto watched = [&](std::int32_t current, std::int32_t also) {
        in(current);
        DsWatchBegin();
        std::int32_t n = 0;
        DSNREC(t[current], n);
        if (also) {
            in(also);
            in(current);
        }
        return DsWatchEnd();
    };
    DsReadMark only1 = watched(1, 0), both = watched(1, 2);
    EXPECT_FALSE(DsChangedSince(only1));
    add(2);
    in(1);
    EXPECT_FALSE(DsChangedSince(only1)) << "a store into directory 2 only";
    EXPECT_TRUE(DsChangedSince(both));
    only1 = watched(1, 0);
    in(2);
    EXPECT_TRUE(DsChangedSince(only1)) << "another directory current";
    in(1);
    // Going back to directory 1 makes the same mark valid again, so switching directories does not
    // spoil it for good as a store does.
    EXPECT_FALSE(DsChangedSince(only1));
    add(1);
    EXPECT_TRUE(DsChangedSince(only1));
    // Stores into the part set aside count for the part, not for its directory.
    only1 = watched(1, 0);
    // Nothing is read between the two DsSetAside calls; entering the part is enough for the mark
    // to cover it.
    DsWatchBegin();
    DsSetAside(true);
    DsSetAside(false);
    const DsReadMark part = DsWatchEnd();
    DsSetAside(true);
    add(1);
    DsSetAside(false);
    EXPECT_FALSE(DsChangedSince(only1)) << "a store into the part set aside";
    EXPECT_TRUE(DsChangedSince(part));
    // A watch inside another counts for it too.
    in(1);
    DsWatchBegin();
    const DsReadMark inner = watched(2, 0);
    in(1);
    const DsReadMark outer = DsWatchEnd();
    // The outer mark must contain every slot bit of the inner one, or a store seen by the inner
    // reader would go unnoticed by the outer.
    EXPECT_EQ(outer.slots & inner.slots, inner.slots);
    both = watched(1, 2);
    std::int32_t unit = 0, number = 2;
    DSDIRS(unit, number, 3, status);
    // Directory 1 is made current again first, so the change reported can only come from the
    // closing of directory 2.
    in(1);
    EXPECT_TRUE(DsChangedSince(both)) << "directory 2 closed";
}

}  // namespace
}  // namespace quillane::dstest
