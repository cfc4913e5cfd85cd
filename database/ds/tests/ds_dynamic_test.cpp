// database/ds/tests/ds_dynamic_test.cpp: dynamic-array fields: integer values in chunks read and
// written across chunk borders, reads that start or end beyond the stored values, replacement,
// real and text arrays, lengths, and the messages of refused calls.

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "database/ds/dsint.h"
#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;

class DynamicTest : public DsTest {
protected:
    std::int32_t t = 0, ints = 0, reals = 0, texts = 0, var = 0, rec = -1;

    void SetUp() override {
        DsTest::SetUp();
        Start();
        MemoryDirectory(64 * JLNPAG, 12, 24);
        std::int32_t st = 0, f = 0, k = 0;
        DEDIDT(st);
        DEDYDF(st);
        DSTAB(t, "OWNER", JINIT, "");
        DEDYFD(ints, "OWNER.INTS", JIARD, "");
        DEDYFD(reals, "OWNER.REALS", JRARD, "");
        DEDYFD(texts, "OWNER.TEXTS", JCARD, "");
        DEDCID(st);
        DSFLID("VAR", var, f, k, st);
        DSNEWF(t, rec, st);
        ASSERT_EQ(st, 0);
    }
    std::vector<std::int32_t> Descriptor(std::int32_t idfld) const {
        std::int32_t d[6], u = 0;
        DSXIA1(JGET, t, rec, idfld, d, 6, u);
        return {d, d + 6};
    }
    std::int32_t Chunks() const {
        std::int32_t n = 0;
        DSNREC(var, n);
        return n;
    }
    // Appends the values 1..count to the integer array.
    void Fill(std::int32_t count) {
        std::vector<std::int32_t> values(static_cast<std::size_t>(count));
        std::iota(values.begin(), values.end(), 1);
        DEDYIA(JAPP, t, rec, ints, 0, count, values.data());
    }
};

TEST_F(DynamicTest, TwelveThousandValuesInThreeChunks) {
    Fill(12000);
    EXPECT_EQ(Chunks(), 3);
    const auto d = Descriptor(ints);
    EXPECT_EQ(d[4], 12000);
    std::int32_t second = d[1];
    DSADAD(var, JALLNX, second);
    DSADAD(var, JALLNX, second);
    EXPECT_EQ(d[5], second);  // the last of three chunks

    struct Slice {
        std::int32_t ipos, n, delivered, first;
    } slices[] = {
        {4999, 5, 5, 4999},      // across the first border
        {1, 5000, 5000, 1},      // exactly the first chunk
        {5001, 7000, 7000, 5001},
        {2, 11999, 11999, 2},    // all three chunks
        {0, 0, 12000, 1},        // ipos 0: everything
        {3, 0, 11998, 3},        // n 0: to the end
        {11999, 10, 2, 11999},   // a short read delivers what there is
        {12001, 4, 0, 0},        // beyond the values: nothing
        {-3, 4, 0, 0},
    };
    for (const Slice& s : slices) {
        std::vector<std::int32_t> out(12010, -1);
        std::int32_t n = s.n;
        DEDYIA(JGET, t, rec, ints, s.ipos, n, out.data());
        ASSERT_EQ(n, s.delivered) << s.ipos;
        for (std::int32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], s.first + i) << s.ipos << " " << i;
        EXPECT_EQ(out[n], -1) << s.ipos;
    }

    // Writing over a stretch that crosses both borders leaves its neighbours alone.
    std::vector<std::int32_t> patch(5003, -5);
    std::int32_t n = 5003;
    DEDYIA(JPUT, t, rec, ints, 4999, n, patch.data());
    std::vector<std::int32_t> all(12000);
    n = 0;
    DEDYIA(JGET, t, rec, ints, 0, n, all.data());
    EXPECT_EQ(all[4997], 4998);
    EXPECT_EQ(all[4998], -5);
    EXPECT_EQ(all[10000], -5);
    EXPECT_EQ(all[10001], 10002);
    EXPECT_EQ(Descriptor(ints)[4], 12000);

    Messages().clear();
    n = 3;
    DEDYIA(JPUT, t, rec, ints, 11999, n, patch.data());
    EXPECT_TRUE(Said("ERROR: JPUT, Storing beyond the allocated area"));

    std::vector<std::int32_t> ten(10, 8);
    n = 10;
    DEDYIA(5, t, rec, ints, 0, n, ten.data());
    EXPECT_EQ(Chunks(), 1);
    EXPECT_EQ(Descriptor(ints)[4], 10);
}

// A list appended one value at a time is a chain whose chunks get room for as many values as
// the chain holds (1, 1, 2, 4, 8, then 16 with 4 used): reads and writes that start anywhere in
// it and end anywhere after.
TEST_F(DynamicTest, AChainOfOneValueChunks) {
    for (int k = 1; k <= 20; ++k) {
        float v = static_cast<float>(k);
        std::int32_t one = 1;
        DEDYAR(JAPP, t, rec, reals, 1, one, &v);
    }
    EXPECT_EQ(Chunks(), 6);
    std::vector<std::pair<std::int32_t, std::int32_t>> rooms;
    for (std::int32_t c = Descriptor(reals)[1]; c != -1;) {
        std::int32_t declared = 0, used = 0, chars = 0, used_chars = 0;
        DSFLDL(var, c, DsMem().names.var_rea, declared, used, chars, used_chars);
        rooms.push_back({used, declared});
        DSXI1(JGET, var, c, DsMem().names.var_point, c);
    }
    EXPECT_EQ(rooms, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {1, 1}, {2, 2}, {4, 4}, {8, 8}, {4, 16}}));
    for (std::int32_t ipos : {1, 2, 7, 19, 20}) {
        for (std::int32_t want : {1, 3, 20 - ipos + 1}) {
            std::vector<float> out(25, -1.0f);
            std::int32_t n = want;
            DEDYAR(JGET, t, rec, reals, ipos, n, out.data());
            ASSERT_EQ(n, std::min(want, 20 - ipos + 1)) << ipos << " " << want;
            for (std::int32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], static_cast<float>(ipos + i));
            EXPECT_EQ(out[n], -1.0f);
        }
    }
    std::vector<float> patch(4, -2.0f), all(20);
    std::int32_t n = 4;
    DEDYAR(JPUT, t, rec, reals, 9, n, patch.data());
    n = 0;
    DEDYAR(JGET, t, rec, reals, 0, n, all.data());
    ASSERT_EQ(n, 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(all[i], i >= 8 && i < 12 ? -2.0f : static_cast<float>(i + 1)) << i;
}

// A damaged used count in a chunk of the chain (from the file) is an addressing error, reported
// before the walk sums it, whichever chunk holds the values asked for. The fatal path closes
// the engine, so each case starts a fresh one.
TEST_F(DynamicTest, AChunkWhoseUsedCountLeavesItsRecordIsRefused) {
    struct Case {
        float capacity, used;   // the second chunk's header words, as stored (a negative used
                                // count stands for the capacity)
        std::int32_t ipos;      // the first value read
        std::int32_t length;    // the chunk RECORD's length word; 0: as stored
    };
    const Case cases[] = {
        {1.0f, 1.0e6f, 1, 0},     // beyond the record, values moved from the chunk
        {1.0f, 1.0e6f, 5, 0},     // beyond the record, only summed on the way to a later chunk
        {1.0f, -2.5e9f, 4, 0},    // out of range
        {-3.0f, -1.0f, 5, 0},     // both negative
        {-2.0e9f, -1.0f, 3, 0},
        {1.0f, 5.0e7f, 1, 2000000000},   // the record's length too: beyond the engine's memory
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " " << c.used << " from " << c.ipos);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        for (int k = 1; k <= 5; ++k) {
            float v = static_cast<float>(k);
            std::int32_t one = 1;
            DEDYAR(JAPP, t, rec, reals, 1, one, &v);
        }
        const std::vector<std::int32_t> d = Descriptor(reals);
        DsState& S = DsMem();
        const std::int32_t second = S.w(DsLocate(d[1]) + S.FLD(S.names.var_point, IOFLD));
        // The chunk's header: capacity, used count and data offset, as reals.
        const std::int32_t m = DsLocate(second);
        float* header = reinterpret_cast<float*>(&S.w(m + S.FLD(d[3], IOFLD)));
        if (c.length != 0) S.w(m + 4) = c.length;
        ASSERT_EQ(header[1], 1.0f);
        header[0] = c.capacity;
        header[1] = c.used;
        std::vector<float> out(8, -1.0f);
        std::int32_t n = 5 - c.ipos + 1;
        EXPECT_EQ(StopCode([&] { DEDYAR(JGET, t, rec, reals, c.ipos, n, out.data()); }), 1);
        EXPECT_TRUE(Said("Addressing error"));
    }
}

// A chunk written into the space of a deleted one holds its values, and every other word is as
// in a chunk made in fresh space: the values are written over stale words, the rest is cleared.
TEST_F(DynamicTest, AChunkInReusedSpaceMatchesOneInFreshSpace) {
    Fill(3500);
    const std::int32_t old_chunk = Descriptor(ints)[1];
    DEDYRL(t, rec, ints);
    ASSERT_EQ(Chunks(), 0);
    std::vector<float> values(3000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.5f * static_cast<float>(i) - 7.0f;
    std::int32_t n = 3000;
    DEDYAR(JAPP, t, rec, reals, 0, n, values.data());
    std::int32_t st = 0, other = -1;
    DSNEWF(t, other, st);
    ASSERT_EQ(st, 0);
    // Fresh space: the directory's used part grows past the deleted area's page.
    Fill(4000);
    n = 3000;
    DEDYAR(JAPP, t, other, reals, 0, n, values.data());
    const std::int32_t reused = Descriptor(reals)[1];
    ASSERT_EQ(reused / 8, old_chunk / 8);   // the same words, a new generation
    std::int32_t d[6], u = 0;
    DSXIA1(JGET, t, other, reals, d, 6, u);
    const std::int32_t fresh = d[1];
    ASSERT_NE(reused, fresh);
    std::vector<float> back(3000, -1.0f);
    n = 0;
    DEDYAR(JGET, t, rec, reals, 1, n, back.data());
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(back, values);
    // Word 4 is the block's length, which the allocator may round differently in each.
    const std::int32_t a = DsLocate(reused), b = DsLocate(fresh);
    const std::int32_t length = std::min(DsMem().w(a + 4), DsMem().w(b + 4));
    ASSERT_GT(length, 3000);
    EXPECT_EQ(DsMem().w(a + 3), DsMem().w(b + 3));
    std::vector<std::int32_t> words_a, words_b;
    for (std::int32_t k = 5; k < length - 1; ++k) {
        words_a.push_back(DsMem().w(std::int64_t(a) + k));
        words_b.push_back(DsMem().w(std::int64_t(b) + k));
    }
    EXPECT_EQ(words_a, words_b);
}

TEST_F(DynamicTest, EmptyArraysAndWrongFields) {
    std::int32_t declared = -9, used = -9, ds = -9, us = -9, count = -9;
    DSFLEN(t, rec, ints, declared, used, ds, us);
    EXPECT_EQ(declared, 0);
    EXPECT_EQ(used, -1);
    EXPECT_EQ(ds, JNONE);

    std::int32_t values[7] = {1, 2, 3, 4, 5, 6, 7}, n = 7;
    DEDYIA(JPUT, t, rec, ints, 2, n, values);
    EXPECT_TRUE(Said("ERROR: JPUT, Creating a new record with wrong IPOS"));
    EXPECT_EQ(Chunks(), 0);
    DEDYIA(JPUT, t, rec, ints, 1, n, values);  // an empty array takes position 1 as an append
    DSDYLN(t, rec, ints, count);
    EXPECT_EQ(count, 7);
    DSFLEN(t, rec, ints, declared, used, ds, us);
    EXPECT_EQ(declared, 7);
    EXPECT_EQ(used, 7);

    Messages().clear();
    DEDYIA(JAPP, t, rec, reals, 0, n, values);
    EXPECT_TRUE(Said("ERROR: DEDYIA can only access integer fields"));
    float r[3] = {0.5f, 1.5f, 2.5f}, back[3] = {};
    n = 3;
    DEDYAR(JAPP, t, rec, reals, 0, n, r);
    n = 2;
    DEDYAR(JGET, t, rec, reals, 2, n, back);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(back[0], 1.5f);
    EXPECT_EQ(back[1], 2.5f);
    DEDYAR(5, t, rec, ints, 0, n, r);  // the wrong kind releases nothing
    EXPECT_TRUE(Said("ERROR: DEDYAR can only access REAL fields"));
    DSDYLN(t, rec, ints, count);
    EXPECT_EQ(count, 7);
}

TEST_F(DynamicTest, TextArrays) {
    std::string three[3] = {std::string(24, 'A'), std::string(24, 'B'), std::string(24, 'C')};
    std::int32_t n = 3;
    DEDYAC(JAPP, t, rec, texts, 0, n, three);
    EXPECT_EQ(Chunks(), 3);
    EXPECT_EQ(Descriptor(texts)[4], 3);

    std::string narrow[3] = {std::string(10, '?'), std::string(10, '?'), std::string(10, '?')};
    n = 0;
    DEDYAC(JGET, t, rec, texts, 1, n, narrow);
    EXPECT_TRUE(Said("ERROR: JGET, An entry in the array is too short"));

    std::string wide[2] = {std::string(30, '?'), std::string(30, '?')};
    n = 2;
    DEDYAC(JGET, t, rec, texts, 2, n, wide);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(wide[1], std::string(24, 'C') + "??????");

    std::string one[1] = {"NEW"};
    n = 1;
    DEDYAC(JPUT, t, rec, texts, 2, n, one);
    std::string got[1] = {std::string(24, '?')};
    DEDYAC(JGET, t, rec, texts, 2, n, got);
    EXPECT_EQ(got[0], "NEW" + std::string(21, ' '));

    Messages().clear();
    n = 0;
    DEDYAC(JPUT, t, rec, texts, 1, n, one);
    EXPECT_TRUE(Said("ERROR: JPUT, N is ZERO"));
    std::string long_one[1] = {std::string(25, 'L')};
    n = 1;
    DEDYAC(JPUT, t, rec, texts, 1, n, long_one);
    EXPECT_TRUE(Said("ERROR: JPUT, An entry in the array has wrong length"));
    n = 4;
    DEDYAC(JGET, t, rec, texts, 5, n, wide);
    EXPECT_EQ(n, 0);
}

// Lists appended one value at a time into a model file; a fresh process of this test program
// reads them, appends more (into the room the last chunk has, as the file holds it) and reads
// them again.
class DynamicFileTest : public DsTest {
protected:
    std::int32_t t = 0, ints = 0, reals = 0;
    void Declare() {
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDF(st);
        DSTAB(t, "OWNER", JINIT, "");
        DEDYFD(ints, "OWNER.INTS", JIARD, "");
        DEDYFD(reals, "OWNER.REALS", JRARD, "");
        DSDIRU(9, 1, 0, " ", st);
        ASSERT_EQ(st, 0);
        DEDCID(st);
    }
    void Append(std::int32_t rec, int from, int to) {
        for (int k = from; k <= to; ++k) {
            std::int32_t one = 1, i = k;
            float r = 0.5f * static_cast<float>(k);
            DEDYIA(JAPP, t, rec, ints, 1, one, &i);
            one = 1;
            DEDYAR(JAPP, t, rec, reals, 1, one, &r);
        }
    }
    void Expect(std::int32_t rec, int count) {
        std::vector<std::int32_t> i(static_cast<std::size_t>(count) + 5, -7);
        std::vector<float> r(static_cast<std::size_t>(count) + 5, -7.0f);
        std::int32_t n = 0;
        DEDYIA(JGET, t, rec, ints, 0, n, i.data());
        ASSERT_EQ(n, count);
        n = 0;
        DEDYAR(JGET, t, rec, reals, 0, n, r.data());
        ASSERT_EQ(n, count);
        for (int k = 1; k <= count; ++k) {
            ASSERT_EQ(i[static_cast<std::size_t>(k - 1)], k);
            ASSERT_EQ(r[static_cast<std::size_t>(k - 1)], 0.5f * static_cast<float>(k));
        }
        EXPECT_EQ(i[static_cast<std::size_t>(count)], -7);
    }
};

TEST_F(DynamicFileTest, AppendedListsReadAndGrowInFreshProcess) {
    const std::string path = File("lists.MOD");
    Start();
    NewModel(9, path, 64 * JLNPAG, 12, 24);
    Declare();
    std::int32_t rec = -1, st = 0;
    DSNEWF(t, rec, st);
    ASSERT_EQ(st, 0);
    Append(rec, 1, 37);
    Expect(rec, 37);
    DSDBFS(0, 0, st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(PassesInFreshProcess("DS_LISTS_FILE", path, "DynamicFileTest.GrowLists"));
}

// The fresh process's half of the test above (skipped when run on its own).
TEST_F(DynamicFileTest, GrowLists) {
    const char* path = std::getenv("DS_LISTS_FILE");
    if (path == nullptr) GTEST_SKIP() << "run by AppendedListsReadAndGrowInFreshProcess";
    ASSERT_NO_FATAL_FAILURE(OpenModel(9, path));
    Declare();
    std::int32_t rec = -1;
    DSADAD(t, JALLNX, rec);
    ASSERT_NE(rec, -1);
    Expect(rec, 37);
    Append(rec, 38, 70);
    Expect(rec, 70);
    std::int32_t st = 0;
    DSDBFS(0, 0, st);
    EXPECT_EQ(st, 0);
}

}  // namespace
}  // namespace quillane::dstest
