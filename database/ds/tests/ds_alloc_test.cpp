// database/ds/tests/ds_alloc_test.cpp: blocks of a directory's virtual space: fresh pages,
// first fit from the deleted-area list, generations, merging, the directory's size limit.

#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;

class AllocTest : public DsTest {
protected:
    struct Block {
        std::int32_t length, address, index;
    };
    static Block Alloc(std::int32_t n, std::int32_t expect_status = 0) {
        Block b{n, -1, 0};
        std::int32_t status = -99;
        DSIDAL(1, b.length, b.index, b.address, status);
        EXPECT_EQ(status, expect_status);
        if (status == 0) {
            // Frame it as a RECORD would be framed.
            DsState& S = DsMem();
            S.w(b.index) = b.address;
            S.w(b.index + 4) = b.length;
            S.w(b.index + b.length - 1) = b.address;
        }
        return b;
    }
    static void Free(const Block& b) { DSIDLB(DsLocate(b.address), b.address); }
    static std::int32_t Word(const Block& b) { return b.address / 8; }
};

TEST_F(AllocTest, FreshBlocksAreEvenAndWholePagesAboveOne) {
    struct Case {
        std::int32_t before, request, szmin;
        std::int32_t length, word, szdir;
    } cases[] = {
        {0, 7, 0, 8, 0, 8},
        {0, 4097, 0, 8192, 0, 8192},
        {596, 3000, 0, 3500, 596, 4096},      // the 500 left would be smaller than the block
        {100, 100, 0, 100, 100, 200},         // 3896 left stay fresh
        {2000, 2200, 0, 4096, 4096, 8192},    // does not fit the page: the rest is released
        {0, 4096, 5000, 4096, 0, 4096},       // a block that ends its page takes nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        DsResetForTests();
        Start();
        MemoryDirectory();
        DsState& S = DsMem();
        if (c.before > 0) Alloc(c.before);
        S.DCT(SZMIN) = c.szmin;
        Block b = Alloc(c.request);
        EXPECT_EQ(b.length, c.length);
        EXPECT_EQ(Word(b), c.word);
        EXPECT_EQ(b.address % 8, 1);
        EXPECT_EQ(S.DCT(SZDIR), c.szdir);
    }
    // The released rest of a page is a deleted area of its own.
    DsState& S = DsMem();
    EXPECT_EQ(S.DCT(NDDIR), 0);
    DsResetForTests();
    Start();
    MemoryDirectory();
    Alloc(2000);
    Alloc(2200);
    EXPECT_EQ(DsMem().DCT(NDDIR), 1);
    EXPECT_EQ(DsMem().DCT(SDDIR), 2096);
}

TEST_F(AllocTest, DeletedAreaIsReusedWholeOrCut) {
    Start();
    MemoryDirectory();
    DsState& S = DsMem();
    Block a = Alloc(200);
    Alloc(10);  // keeps the area from the end of the used space
    Free(a);
    EXPECT_EQ(S.DCT(IADEL), a.address);
    EXPECT_EQ(S.DCT(SDDIR), 200);
    EXPECT_EQ(S.DCT(MXDEL), 200);
    // 120 of 200 would leave 80, less than the request: the whole area goes.
    Block whole = Alloc(120);
    EXPECT_EQ(whole.length, 200);
    EXPECT_EQ(whole.address, a.address + 1);
    EXPECT_EQ(S.DCT(IADEL), -1);
    EXPECT_EQ(S.DCT(NDDIR), 0);
    Free(whole);
    // 60 cuts it: the area keeps its first 140 words and its address.
    S.DCT(SZMIN) = 100;
    Block cut = Alloc(60);
    EXPECT_EQ(cut.length, 60);
    EXPECT_EQ(Word(cut), Word(a) + 140);
    EXPECT_EQ(cut.address % 8, 3);
    EXPECT_EQ(S.DCT(IADEL), whole.address);
    EXPECT_EQ(S.w(DsLocate(whole.address) + 4), 140);
    EXPECT_EQ(S.w(DsLocate(whole.address) + 139), -whole.address);
    EXPECT_EQ(S.DCT(SDDIR), 140);
    // A search that finds nothing makes the bound exact.
    Alloc(150);
    EXPECT_EQ(S.DCT(MXDEL), 140);
}

TEST_F(AllocTest, GenerationCyclesThroughSeven) {
    Start();
    MemoryDirectory();
    Block b = Alloc(8);
    Alloc(8);
    std::vector<std::int32_t> generations{b.address % 8};
    for (int k = 0; k < 7; ++k) {
        Free(b);
        b = Alloc(8);
        generations.push_back(b.address % 8);
    }
    EXPECT_EQ(generations, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(AllocTest, NeighboursMergeWithinTheirPage) {
    Start();
    MemoryDirectory();
    DsState& S = DsMem();
    Block a = Alloc(10), b = Alloc(20), c = Alloc(30), d = Alloc(40);
    Free(a);
    Free(c);
    EXPECT_EQ(S.DCT(NDDIR), 2);
    Free(b);
    EXPECT_EQ(S.DCT(NDDIR), 1);
    EXPECT_EQ(S.DCT(SDDIR), 60);
    EXPECT_EQ(S.DCT(IADEL), a.address);
    const std::int32_t m = DsLocate(a.address);
    EXPECT_EQ(S.w(m), -a.address);
    EXPECT_EQ(S.w(m + 4), 60);
    EXPECT_EQ(S.w(m + 59), -a.address);
    EXPECT_EQ(S.w(m + 1), a.address);  // alone in the list: linked to itself
    // The last block below the end merges backwards only.
    Free(d);
    EXPECT_EQ(S.DCT(NDDIR), 1);
    EXPECT_EQ(S.w(m + 4), 100);
    // A block that starts a page is not merged with the end of the page before.
    Block rest = Alloc(4096 - 100);
    Block next = Alloc(150);
    EXPECT_EQ(Word(next), 4096);
    Alloc(150);  // too large for the deleted area: after next
    Free(rest);
    Free(next);
    EXPECT_EQ(S.DCT(NDDIR), 2);
}

TEST_F(AllocTest, MultiPageAreaServesOnlyWholePages) {
    Start();
    MemoryDirectory();
    DsState& S = DsMem();
    Block big = Alloc(4 * JLNPAG);
    Alloc(10);
    Free(big);
    Block small = Alloc(100);
    EXPECT_EQ(Word(small), 4 * JLNPAG + 10);  // fresh, beside the barrier
    Block two = Alloc(2 * JLNPAG);
    EXPECT_EQ(Word(two), 2 * JLNPAG);
    EXPECT_EQ(two.address % 8, 2);
    EXPECT_EQ(S.MMAP(2), S.MMAP(0) + 2 * JLNPAG);
    EXPECT_EQ(S.w(DsLocate(big.address) + 4), 2 * JLNPAG);
    for (std::int32_t k = 5; k < two.length - 1; ++k) S.w(two.index + k) = k;
    EXPECT_EQ(S.w(DsLocate(two.address) + 2 * JLNPAG - 2), 2 * JLNPAG - 2);
}

TEST_F(AllocTest, FullDirectoryRefusesAndKeepsItsBlocks) {
    Start();
    MemoryDirectory(JLNPAG);
    DsState& S = DsMem();
    Block a = Alloc(4000);
    EXPECT_EQ(a.length, 4096);
    Alloc(10, -9);
    EXPECT_TRUE(Said("Failed to ALLOCATE space"));
    EXPECT_TRUE(Said("Requested RECORD size =           10 would exceed"));
    EXPECT_EQ(S.w(DsLocate(a.address)), a.address);
    Alloc(JLNPAG * 70000, -9);
}

}  // namespace
}  // namespace quillane::dstest
