// Arrays of settings: put (overwrite, then append, no gaps), get of a slice with the overflow
// count, and delete by key pattern.
#include <algorithm>

#include "dalib_fixture.h"

namespace quillane::datest {
namespace {

using ArrayTest = DalibTest;

// Checks the array settings by writing with the DAPU calls and reading back with the DAGE calls,
// by DAKTYP or by counting records. All() reads a whole integer array of up to 50 elements and
// drops the status, so a longer array would come back cut. The put cases build on one another
// within a single model file, while each delete pattern gets a fresh one because a deletion would
// spoil the next case.
std::vector<std::int32_t> All(const char* key) {
    std::vector<std::int32_t> v(50, 0);
    std::int32_t n = 0, st = 0;
    DAGEIA(key, 50, 1, n, v.data(), st);
    v.resize(static_cast<std::size_t>(n));
    return v;
}

TEST_F(ArrayTest, PutOverwritesThenAppends) {
    OpenModel();
    // The rows run in order on one array, so each expected result is the starting state of the
    // next row. The last row puts nothing and must change nothing.
    const struct {
        std::vector<std::int32_t> values;
        std::int32_t first;
        std::vector<std::int32_t> after;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 1, {1, 2, 3, 4, 5}},
        {{40, 50, 60}, 4, {1, 2, 3, 40, 50, 60}},        // overwrite 4, 5; append the third
        {{20}, 2, {1, 20, 3, 40, 50, 60}},
        {{7}, 0, {1, 20, 3, 40, 50, 60, 7}},             // first 0 appends
        {{8}, 20, {1, 20, 3, 40, 50, 60, 7, 8}},         // beyond the end: no gap
        {{}, 3, {1, 20, 3, 40, 50, 60, 7, 8}},
    };
    for (const auto& c : cases) {
        std::int32_t st = -9;
        // The key is written in lower case and read back in upper case, so both spellings must
        // reach the same entry.
        DAPUIA("gra lin l-ty", static_cast<std::int32_t>(c.values.size()), c.values.data(),
               c.first, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(All("GRA LIN L-TY"), c.after) << "first " << c.first;
    }
    // A new key with a first position beyond 1 starts at element 1.
    const std::int32_t two[] = {5, 6};
    std::int32_t st = 0;
    DAPUIA("FRESH", 2, two, 3, st);
    EXPECT_EQ(All("FRESH"), (std::vector<std::int32_t>{5, 6}));
}

TEST_F(ArrayTest, GetDeliversSlicesAndCountsWhatDidNotFit) {
    OpenModel();
    const float six[] = {1, 2, 3, 4, 5, 6};
    std::int32_t st = 0;
    DAPURA("FREQ", 6, six, 1, st);
    // A put of no elements still creates the entry: reading EMPTY gives status 0, while ABSENT
    // gives -1.
    DAPURA("EMPTY", 0, six, 1, st);
    // On entry n is the number of elements wanted, 0 meaning all up to the end; on return it is
    // the number delivered. A positive status counts what was wanted but did not fit: from
    // position 3 of 6 with room for 2, elements 3 and 4 arrive and 5 and 6 are counted, giving
    // status 2. A first position below 1 is taken as 1, and one past the end delivers nothing
    // without an error.
    const struct {
        const char* key;
        std::int32_t capacity, first, n_in;
        std::int32_t status, n_out;
        std::vector<float> got;
    } cases[] = {
        {"FREQ", 10, 3, 0, 0, 4, {3, 4, 5, 6}},
        {"FREQ", 2, 3, 0, 2, 2, {3, 4}},
        {"FREQ", 10, -5, 2, 0, 2, {1, 2}},
        {"FREQ", 10, 7, 0, 0, 0, {}},
        {"FREQ", 0, 1, 0, 6, 0, {}},
        {"EMPTY", 10, 1, 0, 0, 0, {}},
        {"ABSENT", 10, 1, 3, -1, 0, {}},
    };
    for (const auto& c : cases) {
        // The buffer has 10 elements whatever capacity is passed, so a write beyond the capacity
        // shows up as a changed -1 instead of running over memory.
        std::vector<float> v(10, -1.0f);
        std::int32_t n = c.n_in, status = -9;
        DAGERA(c.key, c.capacity, c.first, n, v.data(), status);
        EXPECT_EQ(status, c.status) << c.key << " " << c.capacity << " " << c.first;
        EXPECT_EQ(n, c.n_out) << c.key << " " << c.capacity << " " << c.first;
        std::vector<float> expect = c.got;
        expect.resize(10, -1.0f);   // elements past the delivered ones are untouched
        EXPECT_EQ(v, expect) << c.key << " " << c.capacity << " " << c.first;
    }
}

TEST_F(ArrayTest, TextArraysBlankTheReceivingElements) {
    OpenModel();
    const std::string names[] = {"Spec A", "Spec B", "Spec C"};
    std::int32_t st = 0;
    DAPUTA("DISPLAY ID Spec", 3, names, 1, st);
    std::vector<std::string> got(3, std::string(10, '?'));
    std::int32_t n = 0;
    // With room for 3 and a start at position 2, two elements arrive, each padded to the
    // receiver's 10 characters, and the third keeps its question marks.
    DAGETA("display id spec", 3, 2, n, got.data(), st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(got[0], "Spec B    ");
    EXPECT_EQ(got[1], "Spec C    ");
    EXPECT_EQ(got[2], std::string(10, '?'));
}

TEST_F(ArrayTest, DeleteByPattern) {
    const std::vector<std::string> keys = {
        "DISPLAY ID SPEC", "DISPLAY ID SPEC2", "DISPLAY IDX", "ALPHA", "OMEGA HS",
        "PLOT HS", "AB", "AC", "ABC", "ZZZ"};
    // A star stands for any run of characters, also at the front, and an ampersand for exactly
    // one, so A& takes AB and AC but leaves ABC. Without a wildcard the whole key must match,
    // which spares DISPLAY ID SPEC2. The blank before the star in DISPLAY ID * keeps DISPLAY IDX.
    const struct {
        const char* pattern;
        std::vector<std::string> deleted;
    } cases[] = {
        {"DISPLAY ID Spec", {"DISPLAY ID SPEC"}},
        {"display id spec", {"DISPLAY ID SPEC"}},
        {"DISPLAY ID *", {"DISPLAY ID SPEC", "DISPLAY ID SPEC2"}},
        {"*hs", {"OMEGA HS", "PLOT HS"}},
        {"A&", {"AB", "AC"}},
        {"NOTHING*", {}},
        {"Z*", {"ZZZ"}},   // the last key in key order
    };
    for (const auto& c : cases) {
        DsResetForTests();
        DaResetForTests();
        OpenModel();
        const std::int32_t one = 1;
        std::int32_t st = 0;
        for (const auto& k : keys) DAPUIA(k, 1, &one, 1, st);
        DADLIA(c.pattern);
        // Every key is looked at, so a deletion that takes too much fails just as one that takes
        // too little.
        for (const auto& k : keys) {
            const bool gone = std::find(c.deleted.begin(), c.deleted.end(), k) != c.deleted.end();
            EXPECT_EQ(DAKTYP("IA", k), !gone) << c.pattern << ": " << k;
        }
        std::int32_t close_status = 0;
        DSDBFS(kUnit, 3, close_status);
    }
}

TEST_F(ArrayTest, PrefixDeleteCoversMoreThanOneBatch) {
    OpenModel();
    const float one = 1;
    std::int32_t st = 0;
    DAPURA("DISPLAY IC", 1, &one, 1, st);
    // DISPLAY IC and DISPLAY IE sort directly before and after these 45 keys, so a scan that
    // starts too early or stops too late would remove a neighbour.
    for (int k = 0; k < 45; ++k) DAPURA("DISPLAY ID " + std::to_string(100 + k), 1, &one, 1, st);
    DAPURA("DISPLAY IE", 1, &one, 1, st);
    DADLRA("DISPLAY ID *");
    EXPECT_EQ(Records("DRA"), 2);
    EXPECT_TRUE(DAKTYP("RA", "DISPLAY IC"));
    EXPECT_TRUE(DAKTYP("RA", "DISPLAY IE"));
    // Also when the matching keys run to the end of the key order.
    for (int k = 0; k < 25; ++k) DAPURA("ZONE " + std::to_string(k), 1, &one, 1, st);
    DADLRA("ZONE *");
    // The two records left are again DISPLAY IC and DISPLAY IE.
    EXPECT_EQ(Records("DRA"), 2);
}

}  // namespace
}  // namespace quillane::datest
