// database/ds/tests/ds_key_test.cpp: key indexes: appends with keys that sort last, growth and
// shrinking of the index tree, finds and positions, key changes, withdrawal after a failed
// append, and an index that lives through paging and a reopened model file.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;

class KeyTest : public DsTest {
protected:
    // A TABLE with one KEY field (and an integer field when filler is set); ids returned.
    static void KeyTable(const char* name, std::int32_t kind, std::int32_t lblck, std::int32_t lafld,
                         std::int32_t lsfld, std::int32_t& t, std::int32_t& f) {
        t = 0;
        f = 0;
        DSTAB(t, name, JINIT, "");
        std::int32_t iktab = 0;
        DSFLD(f, std::string(name) + ".K", kind, iktab, lblck, lafld, lsfld, "");
    }
    static std::int32_t New(std::int32_t t) {
        std::int32_t a = -1, status = -99;
        DSRECN(t, a, status);
        EXPECT_EQ(status, 0);
        return a;
    }
    static std::int32_t Sub(std::int32_t f) { return DsMem().FLD(f, IKTAB); }
    static std::vector<std::int32_t> Keys(std::int32_t t, std::int32_t f, std::int32_t sign = JNONE,
                                          std::int32_t k = 0) {
        std::vector<std::int32_t> keys;
        for (std::int32_t a : IndexOrder(t, f, sign)) keys.push_back(FieldWord(a, f, k));
        return keys;
    }
};

TEST_F(KeyTest, NewRecordsGetKeysThatSortLast) {
    Start();
    MemoryDirectory();
    std::int32_t t, f;
    KeyTable("I", JIKEY, 4, JNONE, JNONE, t, f);
    std::int32_t r1 = New(t), r2 = New(t);
    EXPECT_EQ(FieldWord(r1, f), 1);
    EXPECT_EQ(FieldWord(r2, f), 2);
    PutKey(t, r2, f, {7});
    std::int32_t r3 = New(t);
    EXPECT_EQ(FieldWord(r3, f), 8);
    // At the largest integer the next key stays equal to it instead of wrapping to the smallest.
    PutKey(t, r3, f, {JMXINT});
    std::int32_t r4 = New(t);
    EXPECT_EQ(FieldWord(r4, f), JMXINT);
    EXPECT_EQ(IndexOrder(t, f), (std::vector<std::int32_t>{r1, r2, r3, r4}));
    std::int32_t ix, a;
    DSFNDI(t, f, JMXINT, ix, a);
    EXPECT_EQ(ix, 3);
    EXPECT_EQ(a, r3);

    std::int32_t tc, fc, ta, fa;
    KeyTable("C", JCKEY, 4, JNONE, 6, tc, fc);
    KeyTable("A", JIAKY, 4, 3, JNONE, ta, fa);
    const std::int32_t c = New(tc), arr = New(ta);
    EXPECT_EQ(FieldWord(c, fc, 0), 0x7E7E7E7E);
    EXPECT_EQ(FieldWord(c, fc, 1), 0x7E7E7E7E);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(FieldWord(arr, fa, k), JMXINT);
}

TEST_F(KeyTest, TreeGrowsAndShrinksByLevels) {
    // Deletion orders of five RECORDs in an index of two slots a block.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
    for (const auto& order : orders) {
        DsResetForTests();
        Start();
        MemoryDirectory();
        DsState& S = DsMem();
        std::int32_t t, f;
        KeyTable("T", JIKEY, 2, JNONE, JNONE, t, f);
        const std::int32_t u = Sub(f);
        std::vector<std::int32_t> r, levels;
        for (int k = 0; k < 5; ++k) {
            r.push_back(New(t));
            PutKey(t, r.back(), f, {10 - k});  // each new key goes to the front
            levels.push_back(S.RCA(u, NLEVL));
        }
        EXPECT_EQ(levels, (std::vector<std::int32_t>{1, 1, 2, 2, 3}));
        EXPECT_EQ(Keys(t, f), (std::vector<std::int32_t>{6, 7, 8, 9, 10}));
        levels.clear();
        for (int k : order) {
            DSRECD(t, r[k]);
            levels.push_back(S.RCA(u, NLEVL));
            std::vector<std::int32_t> keys = Keys(t, f);
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        }
        EXPECT_EQ(levels, (std::vector<std::int32_t>{2, 2, 1, 0, -1}));
        EXPECT_EQ(S.RCA(u, IATBL), -1);
        EXPECT_EQ(S.RCA(u, NOREC), 0);  // every index block released
        New(t);
        EXPECT_EQ(S.RCA(u, NLEVL), 0);
        EXPECT_NE(S.RCA(u, IATBL), -1);
        New(t);
        EXPECT_EQ(S.RCA(u, NLEVL), 1);
    }
}

TEST_F(KeyTest, LeafLocation) {
    Start();
    MemoryDirectory();
    DsState& S = DsMem();
    std::int32_t t, f;
    KeyTable("T", JIKEY, 3, JNONE, JNONE, t, f);
    for (int k = 0; k < 7; ++k) New(t);
    ASSERT_EQ(S.RCA(Sub(f), NLEVL), 2);
    std::int32_t first, last, base, leaf;
    DSIKYL(f, JFORWD, 7, first, last, base, leaf);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(leaf, S.w(DsLocate(S.RCA(Sub(f), IATBL)) + 7));  // slot 3 of the root
    EXPECT_EQ(S.w(base + 7), S.RCA(t, IALST));
    EXPECT_EQ(S.w(base + 8), -1);
}

TEST_F(KeyTest, TextFinds) {
    Start();
    MemoryDirectory();
    std::int32_t t, f;
    KeyTable("T", JCKEY, 3, JNONE, 6, t, f);
    std::int32_t ix = 0, a = 0;
    DSFNDC(t, f, "alpha ", ix, a);
    EXPECT_EQ(std::make_pair(ix, a), std::make_pair(1, -1));

    std::map<std::string, std::vector<std::int32_t>> made;
    for (const char* key : {"delta", "alpha", "charly", "alpha", "ALPHA", "alpha", "abcdefgh"}) {
        const std::int32_t r = New(t);
        PutText(t, r, f, key);
        made[key].push_back(r);
    }
    // Position order: ALPHA, abcdefgh, alpha (three), charly, delta.
    struct Case {
        const char* key;
        std::int32_t ixkey;
        const char* found;  // the RECORD made with that key (the first of them), or none
    } cases[] = {
        {"alpha ", 3, "alpha"},  {"alpha         ", 3, "alpha"}, {"ALPHA ", 1, "ALPHA"},
        {"Alpha ", 2, nullptr},  {"aaaaaa", 2, nullptr},         {"zulu  ", 8, nullptr},
        {"bravo ", 6, nullptr},  {"delta ", 7, "delta"},         {"abcdef", 2, nullptr},
        {"abcdefghXYZ", 2, "abcdefgh"},
    };
    for (const Case& c : cases) {
        DSFNDC(t, f, c.key, ix, a);
        EXPECT_EQ(ix, c.ixkey) << c.key;
        EXPECT_EQ(a, c.found ? made[c.found][0] : -1) << c.key;
    }
    // The three equal keys follow each other from the first one found.
    for (int k = 0; k < 3; ++k) {
        DSADIX(t, f, JNONE, 3 + k, a);
        EXPECT_NE(std::find(made["alpha"].begin(), made["alpha"].end(), a), made["alpha"].end());
    }
    // A search text shorter than the key is a programming error.
    EXPECT_EQ(StopCode([&] { DSFNDC(t, f, "abc", ix, a); }), 1);
    EXPECT_TRUE(Said("is less than declared character KEY length"));
}

TEST_F(KeyTest, ChangedKeyGoesAfterItsEquals) {
    Start();
    MemoryDirectory();
    std::int32_t t, f;
    KeyTable("T", JIKEY, 2, JNONE, JNONE, t, f);
    std::vector<std::int32_t> r;
    for (int k : {1, 5, 5, -5, 3}) {
        r.push_back(New(t));
        PutKey(t, r.back(), f, {k});
    }
    EXPECT_EQ(IndexOrder(t, f), (std::vector<std::int32_t>{r[3], r[0], r[4], r[1], r[2]}));
    PutKey(t, r[0], f, {5});
    EXPECT_EQ(IndexOrder(t, f), (std::vector<std::int32_t>{r[3], r[4], r[1], r[2], r[0]}));
    PutKey(t, r[2], f, {-9});
    EXPECT_EQ(IndexOrder(t, f), (std::vector<std::int32_t>{r[2], r[3], r[4], r[1], r[0]}));
    std::int32_t ix, a;
    DSFNDI(t, f, 5, ix, a);
    EXPECT_EQ(std::make_pair(ix, a), std::make_pair(4, r[1]));
    DSRECD(t, r[3]);
    EXPECT_EQ(IndexOrder(t, f), (std::vector<std::int32_t>{r[2], r[4], r[1], r[0]}));
    EXPECT_EQ(StopCode([&] { DSADIX(t, f, JNONE, 5, a); }), 1);
    EXPECT_TRUE(Said("IXKEY =        5 is out of range 1 to        4"));
}

TEST_F(KeyTest, ArrayKeysInBothOrders) {
    Start();
    MemoryDirectory();
    std::int32_t t, f;
    KeyTable("T", JIAK2, 2, 2, JNONE, t, f);
    const std::int32_t a = New(t), b = New(t);
    PutKey(t, a, f, {1, 9});
    PutKey(t, b, f, {2, 0});
    EXPECT_EQ(IndexOrder(t, f, JFORWD), (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(IndexOrder(t, f, JREVER), (std::vector<std::int32_t>{b, a}));
    const std::int32_t key[] = {1, 9};
    std::int32_t ix, found;
    DSKIA1(t, f, JREVER, key, 2, ix, found);
    EXPECT_EQ(std::make_pair(ix, found), std::make_pair(2, a));
    DSKIA1(t, f, JFORWD, key, 2, ix, found);
    EXPECT_EQ(std::make_pair(ix, found), std::make_pair(1, a));
    // A one-index key is addressed with JNONE only.
    std::int32_t t1, f1;
    KeyTable("U", JIAKY, 2, 2, JNONE, t1, f1);
    New(t1);
    EXPECT_EQ(StopCode([&] { DSKIA1(t1, f1, JFORWD, key, 2, ix, found); }), 1);
    EXPECT_TRUE(Said("Illegal value of JKSIGN =       35"));
}

// Random creations, key changes and deletions against a plain model of the order: both KEY
// fields of the TABLE (one integer key, one two-index array key) must stay sorted, hold every
// live RECORD once, and find the first of equal keys.
TEST_F(KeyTest, IndexesStayOrderedUnderRandomWork) {
    Start();
    MemoryDirectory(64 * JLNPAG, 8, 8);
    DsState& S = DsMem();
    std::int32_t t = 0, fi = 0, fa = 0, iktab = 0;
    DSTAB(t, "T", JINIT, "");
    DSFLD(fi, "T.I", JIKEY, iktab, 3, JNONE, JNONE, "");
    iktab = 0;
    DSFLD(fa, "T.A", JIAK2, iktab, 2, 2, JNONE, "");
    std::mt19937 random(7);
    std::vector<std::int32_t> live;
    auto check = [&](int step) {
        SCOPED_TRACE(step);
        std::vector<std::int32_t> sorted_live = live;
        std::sort(sorted_live.begin(), sorted_live.end());
        const std::tuple<std::int32_t, std::int32_t, std::int32_t> views[] = {
            {fi, JNONE, 0}, {fa, JFORWD, 0}, {fa, JREVER, 1}};
        for (auto [field, sign, word] : views) {
            std::vector<std::int32_t> order = IndexOrder(t, field, sign);
            std::vector<std::int32_t> keys = Keys(t, field, sign, word);
            ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
            std::sort(order.begin(), order.end());
            ASSERT_EQ(order, sorted_live);
        }
        std::vector<std::int32_t> keys = Keys(t, fi);
        for (std::size_t p = 0; p < keys.size(); ++p) {
            std::int32_t ix, a;
            DSFNDI(t, fi, keys[p], ix, a);
            ASSERT_EQ(ix, std::lower_bound(keys.begin(), keys.end(), keys[p]) - keys.begin() + 1);
            ASSERT_EQ(FieldWord(a, fi), keys[p]);
        }
    };
    for (int step = 0; step < 700; ++step) {
        const int op = live.size() < 5 ? 0 : random() % 4;
        if (op == 0 || (op == 1 && step < 350)) {
            live.push_back(New(t));
            PutKey(t, live.back(), fi, {static_cast<std::int32_t>(random() % 15) - 7});
            PutKey(t, live.back(), fa, {static_cast<std::int32_t>(random() % 4), static_cast<std::int32_t>(random() % 4)});
        } else if (op == 2) {
            const std::int32_t r = live[random() % live.size()];
            PutKey(t, r, fi, {static_cast<std::int32_t>(random() % 15) - 7});
            PutKey(t, r, fa, {static_cast<std::int32_t>(random() % 4), static_cast<std::int32_t>(random() % 4)});
        } else {
            const std::size_t k = random() % live.size();
            DSRECD(t, live[k]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
        }
        if (step % 25 == 0) check(step);
    }
    check(700);
    for (std::int32_t r : live) DSRECD(t, r);
    for (std::int32_t f : {fi, fa}) {
        EXPECT_LE(S.RCA(Sub(f), NLEVL), 0);
        EXPECT_EQ(S.RCA(Sub(f), IATBL), -1);
        EXPECT_EQ(S.RCA(Sub(f), IATB2), -1);
        EXPECT_EQ(S.RCA(Sub(f), NOREC), 0);
    }
}

// When the directory cannot give an index block, the new RECORD is withdrawn and every index is
// as it was: a failed first pass, and a failed second pass after the first grew its tree.
TEST_F(KeyTest, FailedAppendLeavesIndexesAsTheyWere) {
    Start();
    MemoryDirectory(JLNPAG, 8, 16);
    DsState& S = DsMem();
    // Fillers, keyed RECORDs and index blocks are all 10 words: one hole serves one of them.
    std::int32_t tf = 0, ti, fi, tk = 0, fk = 0, iktab = JNONE, dummy = 0;
    DSTAB(tf, "F", JINIT, "");
    for (const char* name : {"F.A", "F.B", "F.C", "F.D"}) {
        dummy = 0;
        DSFLD(dummy, name, JIVAR, iktab = JNONE, JNONE, JNONE, JNONE, "");
    }
    KeyTable("I", JIKEY, 4, JNONE, JNONE, ti, fi);
    DSFLD(dummy = 0, "I.B", JIARF, iktab = JNONE, JNONE, 3, JNONE, "");
    DSTAB(tk, "K", JINIT, "");
    DSFLD(fk, "K.K", JIAK2, iktab = 0, 4, 4, JNONE, "");
    std::vector<std::int32_t> keyed;
    for (int k = 0; k < 4; ++k) {
        keyed.push_back(New(ti));
        PutKey(ti, keyed.back(), fi, {40 - k});
    }
    std::vector<std::int32_t> fillers;
    for (;;) {
        std::int32_t a = -1, status = 0;
        DSRECN(tf, a, status);
        if (status != 0) break;
        fillers.push_back(a);
    }
    auto hole = [&](std::size_t k) { DSRECD(tf, fillers[k]); };
    auto snapshot = [&](std::int32_t u) {
        return std::vector<std::int32_t>{S.RCA(u, NOREC), S.RCA(u, IAFST), S.RCA(u, IALST), S.RCA(u, NLEVL),
                                         S.RCA(u, IATBL), S.RCA(u, IATB2), S.RCA(u, SZREC)};
    };

    // Two-index key, empty: the RECORD and the forward root fit, the reverse root does not.
    hole(10);
    hole(20);
    const auto before_k = snapshot(Sub(fk));
    std::int32_t a = -1, status = 0;
    DSRECN(tk, a, status);
    EXPECT_EQ(status, -9);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(snapshot(Sub(fk)), before_k);
    EXPECT_EQ(S.RCA(tk, NOREC), 0);
    EXPECT_EQ(S.DCT(NDDIR), 2);
    EXPECT_EQ(S.DCT(SDDIR), 20);

    // Integer key with one full leaf: the RECORD and the new root fit, the new leaf does not.
    const auto before_i = snapshot(Sub(fi));
    DSRECN(ti, a, status);
    EXPECT_EQ(status, -9);
    EXPECT_EQ(snapshot(Sub(fi)), before_i);
    EXPECT_EQ(Keys(ti, fi), (std::vector<std::int32_t>{37, 38, 39, 40}));
    // With one more hole it succeeds.
    hole(30);
    DSRECN(ti, a, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(S.RCA(Sub(fi), NLEVL), 2);
    EXPECT_EQ(Keys(ti, fi), (std::vector<std::int32_t>{37, 38, 39, 40, 41}));
}

// Text keys through a small memory that pages all the time, saved, reopened and used again.
TEST_F(KeyTest, IndexSurvivesPagingAndReopen) {
    const std::string path = File("keys.MOD");
    Start(8);
    NewModel(9, path, 64 * JLNPAG, 8, 8);
    auto declare = [](std::int32_t& t, std::int32_t& f, std::int32_t& v) {
        std::int32_t iktab = 0;
        t = f = v = 0;
        DSTAB(t, "NAMES", JINIT, "");
        DSFLD(f, "NAMES.KEY", JCKEY, iktab, 100, JNONE, 16, "");
        iktab = JNONE;
        DSFLD(v, "NAMES.VAL", JIVAR, iktab, JNONE, JNONE, JNONE, "");
    };
    std::int32_t t, f, v, status = 0;
    declare(t, f, v);
    DSDIRU(9, 1, 0, " ", status);
    constexpr int kCount = 3000;
    std::vector<int> numbers(kCount);
    for (int k = 0; k < kCount; ++k) numbers[k] = k;
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(3));
    auto name = [](int k) {
        char text[17];
        std::snprintf(text, sizeof text, "KEY%05d", k);
        std::string key(text);
        key.resize(16, ' ');
        return key;
    };
    std::map<int, std::int32_t> records;
    for (int k : numbers) {
        const std::int32_t a = New(t);
        PutText(t, a, f, name(k));
        DsMem().w(DsLocate(a) + DsMem().FLD(v, IOFLD)) = k;
        DsMark(DsLocate(a));
        records[k] = a;
    }
    for (int k = 0; k < kCount; k += 3) {
        DSRECD(t, records[k]);
        records.erase(k);
    }
    EXPECT_GT(DsMem().FLPAG(), 0);
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);

    DsResetForTests();
    Start(8);
    std::int32_t nd = 0;
    DSDBFO(9, JOLD, path, nd, status);
    ASSERT_EQ(status, 0);
    std::string dname;
    std::int32_t mt = 0, mf = 0, ms = 0;
    DSDIRO(9, 1, JOLDRW, 0, JCOMON, dname, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    declare(t, f, v);
    DSDIRU(9, 1, 0, " ", status);
    ASSERT_EQ(status, 0);
    std::int32_t n = 0;
    DSNREC(t, n);
    EXPECT_EQ(n, static_cast<std::int32_t>(records.size()));
    int position = 0;
    for (const auto& [k, a] : records) {
        std::int32_t ix, found;
        DSFNDC(t, f, name(k), ix, found);
        ++position;
        ASSERT_EQ(found, a) << k;
        ASSERT_EQ(ix, position);
        ASSERT_EQ(FieldWord(found, v), k);
    }
    std::int32_t ix, found;
    DSFNDC(t, f, name(0), ix, found);
    EXPECT_EQ(found, -1);
    for (const auto& [k, a] : records) DSRECD(t, a);
    EXPECT_EQ(DsMem().RCA(Sub(f), NOREC), 0);
    DSDBFS(0, 0, status);
    EXPECT_EQ(status, 0);
}

// A count of RECORDs larger than the index holds (a damaged model file) is reported before a
// slot outside the index block is read; so is an index address outside the directory.
TEST_F(KeyTest, DamagedCountsAndAddressesAreReportedNotFollowed) {
    Start();
    MemoryDirectory();
    std::int32_t t, f;
    KeyTable("I", JIKEY, 4, JNONE, JNONE, t, f);
    New(t), New(t), New(t);
    DsMem().RCA(t, NOREC) = 83894299;
    std::int32_t ix = 0, a = 0;
    EXPECT_EQ(StopCode([&] { DSFNDI(t, f, 2, ix, a); }), 1);
    EXPECT_TRUE(Reported("DSIKYL"));

    DsResetForTests();
    Start();
    MemoryDirectory();
    KeyTable("I", JIKEY, 4, JNONE, JNONE, t, f);
    New(t), New(t);
    std::int32_t first = 0, last = 0, base = 0, leaf = 0;
    DSIKYL(f, JFORWD, 1, first, last, base, leaf);
    DsMem().w(std::int64_t(base) + 1) = 2000000000;   // the slot of position 1: far outside
    EXPECT_EQ(StopCode([&] { DSFNDI(t, f, 1, ix, a); }), 1);
    EXPECT_TRUE(Reported("out of range"));
}


// Deletions in ascending, descending and random key order down to an empty index and new
// RECORDs after that, with a text key in small blocks (many levels) and a two-index array key:
// the order, the positions of the finds and the levels stay right, and the blocks that empty
// are given back on the way.
TEST_F(KeyTest, DeletionsInAnyOrderDownToEmptyAndBack) {
    enum { kAscending, kDescending, kRandom };
    for (int order : {kAscending, kDescending, kRandom}) {
        SCOPED_TRACE(order);
        DsResetForTests();
        Start();
        MemoryDirectory(64 * JLNPAG, 8, 8);
        DsState& S = DsMem();
        std::int32_t t = 0, fc = 0, fa = 0, iktab = 0;
        DSTAB(t, "T", JINIT, "");
        DSFLD(fc, "T.C", JCKEY, iktab, 4, JNONE, 8, "");
        iktab = 0;
        DSFLD(fa, "T.A", JIAK2, iktab, 3, 2, JNONE, "");
        auto text = [](int k) {
            char name[24];
            std::snprintf(name, sizeof name, "K%07d", k);
            return std::string(name);
        };
        constexpr int kCount = 400;
        std::vector<int> numbers(kCount);
        for (int k = 0; k < kCount; ++k) numbers[k] = k;
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(11));
        std::map<int, std::int32_t> live;
        auto make = [&](int k) {
            const std::int32_t a = New(t);
            PutText(t, a, fc, text(k));
            PutKey(t, a, fa, {k % 7, k});
            live[k] = a;
        };
        for (int k : numbers) make(k);
        auto check = [&] {
            std::vector<std::int32_t> expected;
            for (const auto& [k, a] : live) expected.push_back(a);
            ASSERT_EQ(IndexOrder(t, fc), expected);
            std::vector<std::pair<int, int>> pairs;
            for (const auto& [k, a] : live) pairs.push_back({k % 7, k});
            std::sort(pairs.begin(), pairs.end());
            std::vector<std::int32_t> forward = IndexOrder(t, fa, JFORWD);
            ASSERT_EQ(forward.size(), pairs.size());
            for (std::size_t p = 0; p < pairs.size(); ++p) ASSERT_EQ(forward[p], live[pairs[p].second]);
            std::vector<std::int32_t> reverse = IndexOrder(t, fa, JREVER);
            ASSERT_EQ(reverse, expected);  // second word first: the numbers' order
            int position = 0;
            for (const auto& [k, a] : live) {
                std::int32_t ix = 0, found = 0;
                DSFNDC(t, fc, text(k), ix, found);
                ASSERT_EQ(std::make_pair(ix, found), std::make_pair(++position, a)) << k;
            }
            // The level count the index keeps: the least that holds the entries.
            const std::int32_t n = static_cast<std::int32_t>(live.size());
            if (n >= 2) {
                std::int32_t levels = 0;
                for (std::int64_t room = 1; room < n; room *= 4) ++levels;
                ASSERT_EQ(S.RCA(Sub(fc), NLEVL), levels);
            }
            // Blocks that empty are given back, neighbours that fit in one are joined.
            ASSERT_LE(S.RCA(Sub(fc), NOREC), n + 8);
            ASSERT_LE(S.RCA(Sub(fa), NOREC), 4 * n + 16);
        };
        std::vector<int> gone(kCount);
        for (int k = 0; k < kCount; ++k) gone[k] = k;
        if (order == kDescending) std::reverse(gone.begin(), gone.end());
        if (order == kRandom) std::shuffle(gone.begin(), gone.end(), std::mt19937(23));
        for (int step = 0; step < kCount; ++step) {
            DSRECD(t, live[gone[step]]);
            live.erase(gone[step]);
            if (step % 37 == 0 || kCount - step < 6) check();
            if (HasFatalFailure()) return;
        }
        for (std::int32_t f : {fc, fa}) {
            EXPECT_LE(S.RCA(Sub(f), NLEVL), 0);
            EXPECT_EQ(S.RCA(Sub(f), IATBL), -1);
            EXPECT_EQ(S.RCA(Sub(f), IATB2), -1);
            EXPECT_EQ(S.RCA(Sub(f), NOREC), 0);
        }
        for (int k = 0; k < 60; ++k) make((k * 37) % 60);
        check();
        // Removals from the middle again, then the index grows past its old height.
        for (int k = 10; k < 50; k += 2) {
            DSRECD(t, live[k]);
            live.erase(k);
        }
        for (int k = 1000; k < 1300; ++k) make(k);
        check();
    }
}

// The schema of the two model-file tests below: a text key in blocks of three with a value
// beside it, a two-index array key in blocks of two, and an integer key in blocks of two.
struct KeyModel {
    std::int32_t names = 0, key = 0, val = 0, pairs = 0, pair = 0, empty = 0, number = 0;
    void Declare() {
        std::int32_t iktab = 0;
        DSTAB(names, "NAMES", JINIT, "");
        DSFLD(key, "NAMES.KEY", JCKEY, iktab = 0, 3, JNONE, 8, "");
        DSFLD(val, "NAMES.VAL", JIVAR, iktab = JNONE, JNONE, JNONE, JNONE, "");
        DSTAB(pairs, "PAIRS", JINIT, "");
        DSFLD(pair, "PAIRS.KEY", JIAK2, iktab = 0, 2, 2, JNONE, "");
        DSTAB(empty, "EMPTY", JINIT, "");
        DSFLD(number, "EMPTY.KEY", JIKEY, iktab = 0, 2, JNONE, JNONE, "");
    }
};

std::string KeyName(int k) {
    char text[24];
    std::snprintf(text, sizeof text, "KEY%05d", k);
    return text;
}

class KeyFileTest : public KeyTest {
protected:
    // Opens directory 1 of the model file and declares the schema again.
    static void Open(const std::string& path, KeyModel& model) {
        ASSERT_NO_FATAL_FAILURE(OpenModel(9, path));
        model.Declare();
        std::int32_t status = -99;
        DSDIRU(9, 1, 0, " ", status);
        ASSERT_EQ(status, 0);
    }
    static void Close() {
        std::int32_t status = -99;
        DSDBFS(0, 0, status);
        ASSERT_EQ(status, 0);
    }
    // The NAMES index holds exactly these numbers, in order, each found at its position with
    // its value beside it.
    static void ExpectNames(const KeyModel& model, const std::vector<int>& numbers) {
        std::int32_t n = -1;
        DSNREC(model.names, n);
        ASSERT_EQ(n, static_cast<std::int32_t>(numbers.size()));
        const std::vector<std::int32_t> order = IndexOrder(model.names, model.key);
        for (std::size_t p = 0; p < numbers.size(); ++p) {
            std::int32_t ix = 0, a = 0;
            DSFNDC(model.names, model.key, KeyName(numbers[p]), ix, a);
            ASSERT_EQ(ix, static_cast<std::int32_t>(p + 1)) << numbers[p];
            ASSERT_EQ(a, order[p]);
            ASSERT_EQ(FieldWord(a, model.val), numbers[p]);
        }
    }
    static std::int32_t AddName(const KeyModel& model, int k) {
        const std::int32_t a = New(model.names);
        PutText(model.names, a, model.key, KeyName(k));
        DsMem().w(DsLocate(a) + DsMem().FLD(model.val, IOFLD)) = k;
        DsMark(DsLocate(a));
        return a;
    }
    static void DeleteName(const KeyModel& model, int k) {
        std::int32_t ix = 0, a = 0;
        DSFNDC(model.names, model.key, KeyName(k), ix, a);
        ASSERT_NE(a, -1) << k;
        DSRECD(model.names, a);
    }
};

// A model file written before the indexes were counted (database/ds/tests/data/dense_keys.MOD,
// made by the earlier engine: 50 names in random order of which every fifth was deleted, nine
// pairs, and an integer index emptied down to level -1) opens and reads as it was written;
// deleting from the middle and adding then work, and the file reopens with exactly the keys left.
TEST_F(KeyFileTest, IndexFromBeforeStillWorks) {
    const std::string path = File("dense_keys.MOD");
    std::filesystem::copy_file(std::string(QUILLANE_SOURCE_DIR) + "/database/ds/tests/data/dense_keys.MOD", path);
    KeyModel model;
    ASSERT_NO_FATAL_FAILURE(Open(path, model));
    DsState& S = DsMem();
    std::vector<int> numbers;
    for (int k = 0; k < 50; ++k)
        if (k % 5 != 0) numbers.push_back(k);
    EXPECT_EQ(S.RCA(Sub(model.key), NLEVL), 4);
    ExpectNames(model, numbers);
    if (HasFatalFailure()) return;
    // Pairs (k mod 3, k div 3) made for k = 0 .. 8, forward and reverse.
    std::vector<std::int32_t> forward = IndexOrder(model.pairs, model.pair, JFORWD);
    std::vector<std::int32_t> reverse = IndexOrder(model.pairs, model.pair, JREVER);
    ASSERT_EQ(forward.size(), 9u);
    for (int p = 0; p < 9; ++p) {
        EXPECT_EQ(FieldWord(forward[p], model.pair, 0), p / 3);
        EXPECT_EQ(FieldWord(forward[p], model.pair, 1), p % 3);
        EXPECT_EQ(FieldWord(reverse[p], model.pair, 0), p % 3);
        EXPECT_EQ(FieldWord(reverse[p], model.pair, 1), p / 3);
    }
    EXPECT_EQ(S.RCA(Sub(model.number), NLEVL), -1);
    EXPECT_EQ(S.RCA(Sub(model.number), IATBL), -1);

    // From the middle and the front, then new ones, in every table.
    for (int k : {21, 1, 2, 33, 48, 3}) {
        DeleteName(model, k);
        numbers.erase(std::find(numbers.begin(), numbers.end(), k));
    }
    for (int k : {60, 0, 25}) {
        AddName(model, k);
        numbers.push_back(k);
    }
    std::sort(numbers.begin(), numbers.end());
    ExpectNames(model, numbers);
    DSRECD(model.pairs, forward[4]);
    const std::int32_t added = New(model.empty);
    PutKey(model.empty, added, model.number, {5});
    Close();

    DsResetForTests();
    ASSERT_NO_FATAL_FAILURE(Open(path, model));
    ExpectNames(model, numbers);
    EXPECT_EQ(IndexOrder(model.pairs, model.pair, JFORWD).size(), 8u);
    std::int32_t ix = 0, a = 0;
    DSFNDI(model.empty, model.number, 5, ix, a);
    EXPECT_EQ(std::make_pair(ix, a), std::make_pair(1, added));
    Close();
}

// Keys deleted in random order from a model file, which is then read by a fresh process of this
// test program: it finds exactly the keys left, at their positions.
TEST_F(KeyFileTest, KeysLeftAfterDeletionsReadInFreshProcess) {
    const std::string path = File("left.MOD");
    Start();
    NewModel(9, path, 16 * JLNPAG, 8, 8);
    KeyModel model;
    model.Declare();
    std::int32_t status = 0;
    DSDIRU(9, 1, 0, " ", status);
    std::vector<int> numbers(600);
    for (int k = 0; k < 600; ++k) numbers[k] = k;
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(29));
    for (int k : numbers) AddName(model, k);
    std::vector<int> left;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i % 4 == 3) left.push_back(numbers[i]);
        else DeleteName(model, numbers[i]);
    }
    for (int k = 0; k < 3; ++k) {
        const std::int32_t a = New(model.empty);
        PutKey(model.empty, a, model.number, {k});
        DSRECD(model.empty, a);   // emptied: level 0 or -1 stored
    }
    Close();
    std::sort(left.begin(), left.end());
    std::ofstream list(File("left.txt"));
    for (int k : left) list << k << '\n';
    list.close();
    EXPECT_TRUE(PassesInFreshProcess("DS_KEYS_FILE", path, "KeyFileTest.ReadKeysLeft"));
}

// The fresh process's half of the test above (skipped when run on its own).
TEST_F(KeyFileTest, ReadKeysLeft) {
    const char* path = std::getenv("DS_KEYS_FILE");
    if (path == nullptr) GTEST_SKIP() << "run by KeysLeftAfterDeletionsReadInFreshProcess";
    std::vector<int> left;
    std::ifstream list(std::filesystem::path(path).parent_path() / "left.txt");
    for (int k; list >> k;) left.push_back(k);
    ASSERT_EQ(left.size(), 150u);
    KeyModel model;
    ASSERT_NO_FATAL_FAILURE(Open(path, model));
    ExpectNames(model, left);
    int absent = 0;
    while (std::binary_search(left.begin(), left.end(), absent)) ++absent;
    std::int32_t ix = 0, a = 0;
    DSFNDC(model.names, model.key, KeyName(absent), ix, a);
    EXPECT_EQ(a, -1);
    std::int32_t n = -1;
    DSNREC(model.empty, n);
    EXPECT_EQ(n, 0);
    Close();
}

// Names that arrive in descending order, then the ones between them in random order, and pairs
// in descending order in both indexes: each name goes into the leaf where it belongs (after the
// descending ones every leaf is full), and a fresh process of this test program reads every key
// at its position from the saved model file.
TEST_F(KeyFileTest, KeysInsertedInAnyOrderReadInFreshProcess) {
    const std::string path = File("order.MOD");
    Start();
    NewModel(9, path, 64 * JLNPAG, 8, 8);
    KeyModel model;
    model.Declare();
    std::int32_t status = 0;
    DSDIRU(9, 1, 0, " ", status);
    for (int k = 598; k >= 0; k -= 2) AddName(model, k);
    std::set<std::int32_t> leaves;
    for (std::int32_t p = 1; p <= 300; ++p) {
        std::int32_t first = 0, last = 0, base = 0, leaf = -1;
        DSIKYL(model.key, JNONE, p, first, last, base, leaf);
        leaves.insert(leaf);
    }
    EXPECT_EQ(leaves.size(), 100u);  // 300 names in leaves of 3
    std::vector<int> odd;
    for (int k = 1; k < 600; k += 2) odd.push_back(k);
    std::shuffle(odd.begin(), odd.end(), std::mt19937(31));
    for (int k : odd) AddName(model, k);
    for (int k = 99; k >= 0; --k) PutKey(model.pairs, New(model.pairs), model.pair, {k / 10, k % 10});
    Close();
    EXPECT_TRUE(PassesInFreshProcess("DS_KEYS_ORDER_FILE", path, "KeyFileTest.ReadKeysInOrder"));
}

// The fresh process's half of the test above (skipped when run on its own).
TEST_F(KeyFileTest, ReadKeysInOrder) {
    const char* path = std::getenv("DS_KEYS_ORDER_FILE");
    if (path == nullptr) GTEST_SKIP() << "run by KeysInsertedInAnyOrderReadInFreshProcess";
    KeyModel model;
    ASSERT_NO_FATAL_FAILURE(Open(path, model));
    std::vector<int> all(600);
    std::iota(all.begin(), all.end(), 0);
    ExpectNames(model, all);
    const std::vector<std::int32_t> forward = IndexOrder(model.pairs, model.pair, JFORWD);
    const std::vector<std::int32_t> reverse = IndexOrder(model.pairs, model.pair, JREVER);
    ASSERT_EQ(forward.size(), 100u);
    ASSERT_EQ(reverse.size(), 100u);
    for (int p = 0; p < 100; ++p) {
        EXPECT_EQ(FieldWord(forward[p], model.pair, 0), p / 10) << p;
        EXPECT_EQ(FieldWord(forward[p], model.pair, 1), p % 10) << p;
        EXPECT_EQ(FieldWord(reverse[p], model.pair, 0), p % 10) << p;
        EXPECT_EQ(FieldWord(reverse[p], model.pair, 1), p / 10) << p;
    }
    Close();
}

// A counted tree read from a damaged model file: a height, a count or a child that does not hold
// the way to a position is reported (fatal, under "DSIKYL") before any slot is read from it.
TEST_F(KeyTest, DamagedCountedTreeIsReportedNotFollowed) {
    const std::int32_t b = 3;
    struct Case {
        const char* what;
        std::int32_t word;  // word of the root block
        std::int32_t value;
    } cases[] = {
        {"height 0", 2 * b + 6, 0},
        {"height 200", 2 * b + 6, 200},
        {"first child's count", 5 + b, 1000},
        {"second child gone", 6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DsResetForTests();
        Start();
        MemoryDirectory();
        std::int32_t t, f;
        KeyTable("I", JIKEY, b, JNONE, JNONE, t, f);
        std::vector<std::int32_t> r;
        for (int k = 0; k < 30; ++k) r.push_back(New(t));
        DSRECD(t, r[4]);  // from the middle: the index is counted from here on
        ASSERT_EQ(IndexOrder(t, f).size(), 29u);
        DsMem().w(std::int64_t(DsLocate(DsMem().RCA(Sub(f), IATBL))) + c.word) = c.value;
        EXPECT_EQ(StopCode([&] { IndexOrder(t, f); }), 1);
        EXPECT_TRUE(Reported("DSIKYL"));
    }
}

}  // namespace
}  // namespace quillane::dstest
