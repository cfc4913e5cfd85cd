// database/ds/tests/ds_memory_test.cpp: the DS COMMON block, the paging and the error reporter.

#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using MemoryTest = DsTest;

TEST_F(MemoryTest, InitLaysOutTheBlock) {
    struct Case {
        std::int32_t size, mcdir, frames, control_frames;
    } cases[] = {
        {0, 51, 512, 1},              // 51*31 + 2048 + 153 = 3782 words: frame 0 only
        {1000000, 51, 244, 1},        // the last 576 words belong to no frame
        {JSIZIA, 150, 512, 2},        // 4650 + 2048 + 153 words need two frames
    };
    for (const Case& c : cases) {
        DSINIT(c.mcdir, 4, 4, 8, 5, 6, 6, c.size);
        DsState& S = DsMem();
        SCOPED_TRACE(c.size);
        EXPECT_EQ(S.MXPAG(), c.frames);
        EXPECT_EQ(S.NOPAG(), c.control_frames);
        EXPECT_EQ(S.TIMEC(), 1);
        EXPECT_EQ(S.CCDIR(), 0);
        EXPECT_EQ(S.OFCMA(), DS_ABSENT);
        EXPECT_EQ(S.w(10), 3 * c.frames + 49);
        EXPECT_EQ(S.w(48), 4 * c.frames + 54 + 31 * c.mcdir);
        EXPECT_EQ(S.RBPAG(), c.control_frames);
        for (std::int32_t j = 0; j < c.frames; ++j)
            EXPECT_EQ(S.ALPAG(j), j < c.control_frames ? -(c.mcdir + 1) : 0) << j;
    }
}

TEST_F(MemoryTest, InitRefusesWrongParametersFatally) {
    struct Case {
        std::int32_t mcdir, nbyin, nbyre, nbydp, size;
        const char* text;
    } cases[] = {
        {51, 2, 4, 8, 0, "Number of bytes per INTEGER do not correspond"},
        {51, 4, 8, 8, 0, "Number of bytes per REAL do not correspond"},
        {51, 4, 4, 4, 0, "Number of bytes per DOUBLE PRECISION do not correspond"},
        {0, 4, 4, 8, 0, "MCDIR =        0 has to be positive"},
        {200, 4, 4, 8, 4096, "MCDIR =      200 is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StopCode([&] { DSINIT(c.mcdir, c.nbyin, c.nbyre, c.nbydp, 5, 6, 6, c.size); }), 1);
        auto lines = DsLastReport();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(0, 54), "%DS--------FATAL: PROGRAMMING ERROR detected in DSINIT");
        EXPECT_EQ(lines[1].substr(18, std::string(c.text).size()), c.text);
        DsResetForTests();
    }
}

TEST_F(MemoryTest, ReporterFillsFieldsAndClassLines) {
    // Code, routine, values, text, expected lines (trailing blanks cut), returns?
    struct Case {
        std::int32_t code;
        const char* routine;
        std::vector<std::int32_t> values;
        const char* text;
        std::vector<std::string> lines;
        bool returns;
    } cases[] = {
        {-74, "DSICAD", {3, 1234567}, " ",
         {"%DS--------FATAL: PROGRAMMING ERROR detected in DSICAD",
          "                  Attempt to access deleted RECORD",
          "                  IDTAB =        3 and IAREC =      1234567"},
         false},
        {-74, "DSICAD", {3, 1234567890}, " ",
         {"%DS--------FATAL: PROGRAMMING ERROR detected in DSICAD",
          "                  Attempt to access deleted RECORD",
          "                  IDTAB =        3 and IAREC =   1234567890"},
         false},
        {-40, "DSPAGE", {-1234567890, 5}, " ",
         {"%DS--------FATAL: PROGRAMMING ERROR detected in DSPAGE",
          "                  Record ********** Page        5 is not available"},
         false},
        {-13, "DSDBFO", {-1}, "model.MOD",
         {"%DS--------INFO:  Failed to READ from DATABASE file", "                  model.MOD",
          "                  DATABASE file is empty or incomplete"},
         true},
        {-13, "DSDBFO", {29}, "model.MOD",
         {"%DS--------INFO:  Failed to READ from DATABASE file", "                  model.MOD",
          "                      29:FILE NOT FOUND"},
         true},
        {-60, "DSDIRU", {2, 9, 1}, " ",
         {"%DS--------INFO:       2 TABLE and FIELD description errors detected",
          "                  DIRECTORY DBUNI =        9 and IDDIR =        1 CLOSED"},
         true},
        {-19, "DSDBFO", {7, 6}, "a$b",
         {"%DS--------INFO:  DATABASE file", "                  a$b",
          "                  has previously NOT BEEN CLOSED properly",
          "                  DATABASE file may be incorrect or incomplete",
          "                  No. times opened =      7 and closed =      6"},
         true},
        {-35, "DSTAB ", {5, 4, 2}, "ILTAB",
         {"%DS--------ERROR: TABLE description ERROR detected in DSTAB",
          "                  Illegal value of ILTAB",
          "                  New value        5 =/        4 Old value",
          "                  IDTAB =        2"},
         true},
        {7, "DSXXXX", {0}, " ",
         {"%DS--------FATAL: INTERNAL DS ERROR detected in DSXXXX",
          "                  Illegal error number =    7"},
         false},
    };
    auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    for (Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::int32_t> values = c.values;
        values.resize(12, 0);
        std::int32_t code = StopCode([&] { DSERRO(c.code, c.routine, 12, values.data(), c.text); });
        EXPECT_EQ(code, c.returns ? -1 : 1);
        auto lines = DsLastReport();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].size(), 79u);
            EXPECT_EQ(trimmed(lines[i]), c.lines[i]) << "line " << i + 1;
        }
        if (c.code == 7) {
            EXPECT_EQ(values[0], 7);  // the caller's first value holds the code
        }
        DsResetForTests();
    }
}

TEST_F(MemoryTest, FatalReportClosesFilesAndSecondOneDoesNot) {
    Start();
    NewModel(9, File("m.MOD"));
    std::int32_t values[4] = {};
    EXPECT_EQ(StopCode([&] { DSERRO(-2, "DSTEST", 4, values, " "); }), 1);
    // The first fatal report saved and closed the model file without counting the close.
    auto words = ReadWords(File("m.MOD"));
    EXPECT_EQ(words[4], 1);
    EXPECT_EQ(words[5], 0);

    std::int32_t nd = 0, status = -99;
    DSDBFO(9, JOLD, File("m.MOD"), nd, status);
    ASSERT_EQ(status, 0);
    Messages().clear();
    EXPECT_EQ(StopCode([&] { DSERRO(-2, "DSTEST", 4, values, " "); }), 1);
    EXPECT_TRUE(Said("%DS--------FATAL: Recursive CALL DSERRO"));
    // The reopen reported the unclean end and counted the open; no close was counted since.
    EXPECT_EQ(ReadWords(File("m.MOD"))[4], 2);
    EXPECT_EQ(ReadWords(File("m.MOD"))[5], 1);
}

TEST_F(MemoryTest, PageOperationsChangeTheirFrame) {
    Start(16);
    std::string name = "mem";
    std::int32_t mt = 1, mf = 1, ms = 8 * JLNPAG, status = 0;
    DSDIRO(0, 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
    MakeBlock(0, 100);
    DsState& S = DsMem();
    const std::int32_t frame = (S.MMAP(0) - 1) / JLNPAG;
    S.CDPAG(frame) = 1;
    struct Case {
        std::int32_t op, fix, state;
        bool stamped;
    } cases[] = {
        {JPF, 1, 1, false}, {JPT, 1, 1, true}, {JPRT, 0, 1, true},
        {JPF, 1, 1, false}, {JPRDT, 0, -1, true}, {JPDT, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const std::int32_t clock = S.TIMEC();
        DSPAGE(c.op, PageAddress(0));
        EXPECT_EQ(S.FXPAG(frame), c.fix);
        EXPECT_EQ(S.CDPAG(frame), c.state);
        EXPECT_EQ(S.TIMEC(), c.stamped ? clock + 1 : clock);
        if (c.stamped) {
            EXPECT_EQ(S.TMPAG(frame), S.TIMEC());
        }
    }
    S.TIMEC() = JMXINT;
    DSPAGE(JPT, PageAddress(0));
    EXPECT_EQ(S.TIMEC(), 1);  // the clock wraps to 1
    EXPECT_EQ(StopCode([] { DSPAGE(46, PageAddress(0)); }), 1);
    DsResetForTests();
    Start(16);
    DSDIRO(0, 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
    EXPECT_EQ(StopCode([] { DSPAGE(JPF, PageAddress(3)); }), 1);  // page not in memory
    EXPECT_NE(DsLastReport()[1].find("is not available"), std::string::npos);
}

// A working set larger than memory moves through the frames and comes back intact, before
// and after the model file is closed and reopened.
TEST_F(MemoryTest, PagesSurviveThrowOutAndReopen) {
    Start(16);
    NewModel(9, File("m.MOD"));
    constexpr std::int32_t kPages = 40;
    for (std::int32_t b = 0; b < kPages; ++b) MakeBlock(b, b % 3 == 0 ? 4096 : 700);
    for (std::int32_t b = kPages - 1; b >= 0; b -= 3) EXPECT_TRUE(BlockIntact(b, b % 3 == 0 ? 4096 : 700)) << b;
    EXPECT_GT(DsMem().FLPAG(), 0);

    std::int32_t status = -99;
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);
    std::int32_t nd = 0;
    DSDBFO(9, JOLD, File("m.MOD"), nd, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(nd, 50);
    std::string name;
    std::int32_t mt = 0, mf = 0, ms = 0;
    DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(name.substr(0, 12), "Directory 1 ");
    EXPECT_EQ(ms, 64 * JLNPAG);
    for (std::int32_t b = 0; b < kPages; ++b) EXPECT_TRUE(BlockIntact(b, b % 3 == 0 ? 4096 : 700)) << b;
    EXPECT_FALSE(Said("NOT BEEN CLOSED"));
}

TEST_F(MemoryTest, FrameSearchTakesTheOldestUnfixedPage) {
    Start(8);  // frame 0 control table, frame 1 the directory's control area, 2..7 data
    NewModel(9, File("m.MOD"), 16 * JLNPAG);
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < 6; ++b) MakeBlock(b, 64);
    // Use every page in turn, then page 0 again: page 1 is now the oldest.
    for (std::int32_t b = 0; b < 6; ++b) DSPAGE(JPT, PageAddress(b));
    DSPAGE(JPT, PageAddress(0));
    DSPAGE(JPF, PageAddress(1));  // ... but fixed: page 2 goes
    S.RBPAG() = 0;
    MakeBlock(6, 64);
    EXPECT_GT(S.MMAP(1), 0);
    EXPECT_EQ(S.MMAP(2), DS_ABSENT);
    EXPECT_TRUE(BlockIntact(2, 64));  // written back when thrown out, read in again

    // Every data frame fixed: the search fails, reports -10 and changes nothing.
    for (std::int32_t j = 2; j < 8; ++j) S.FXPAG(j) = 1;
    std::vector<std::int32_t> before(&S.w(49), &S.w(49) + 4 * 8);
    std::int32_t index = 0, status = 0;
    DSIPAL(true, 1, 1, 1, 9, index, status);
    EXPECT_EQ(status, -10);
    EXPECT_NE(DsLastReport()[1].find("Insufficient contiguous FREE PAGES"), std::string::npos);
    EXPECT_EQ(std::vector<std::int32_t>(&S.w(49), &S.w(49) + 4 * 8), before);
}

TEST_F(MemoryTest, AgesCountAcrossTheClockWrap) {
    Start(8);
    NewModel(9, File("m.MOD"), 16 * JLNPAG);
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < 6; ++b) MakeBlock(b, 64);
    // Page 3 was stamped just before the wrap (age 1), page 4 at the clock (age 0); the rest
    // are fixed. The older one goes.
    for (std::int32_t b = 0; b < 6; ++b) DSPAGE(JPF, PageAddress(b));
    DSPAGE(JPRT, PageAddress(3));
    DSPAGE(JPRT, PageAddress(4));
    S.TIMEC() = 1;
    S.TMPAG((S.MMAP(3) - 1) / JLNPAG) = JMXINT;
    S.TMPAG((S.MMAP(4) - 1) / JLNPAG) = 1;
    MakeBlock(6, 64);
    EXPECT_EQ(S.MMAP(3), DS_ABSENT);
    EXPECT_GT(S.MMAP(4), 0);
}

TEST_F(MemoryTest, TranslationBringsInWholeBlocks) {
    Start(16);
    NewModel(9, File("m.MOD"));
    DsState& S = DsMem();
    MakeBlock(0, 9000);  // three pages
    MakeBlock(3, 100);
    std::int32_t status = 0, u = 9, d = 1;
    DSDIRS(u, d, 2, status);  // on the file now
    ASSERT_EQ(status, 0);
    // Drop the pages from memory as a close would, then ask for the block with a hint of 1.
    const std::int32_t frames_before = S.NOPAG();
    DSIFRE(3, 1, S.MMAP(0));
    S.MMAP(0) = DS_ABSENT;
    std::int32_t address = PageAddress(0);
    const std::int32_t index = DSIADR(address, 1, 0);
    EXPECT_EQ(S.NOPAG(), frames_before);  // one page read, freed, three read
    EXPECT_EQ(S.w(index + 4), 9000);
    EXPECT_EQ(S.w(index + 8999), Pattern(0, 8999));
    // A negative address is made positive and brings in only its page.
    DSIFRE(3, 1, S.MMAP(0));
    S.MMAP(0) = DS_ABSENT;
    address = -(PageAddress(0) + 8 * 100);
    EXPECT_EQ(S.w(DSIADR(address, 1, 0)), Pattern(0, 100));
    EXPECT_EQ(address, PageAddress(0) + 8 * 100);
    EXPECT_EQ(S.NOPAG(), frames_before - 2);
}

TEST_F(MemoryTest, UnreadablePageIsFatalNotAnIndex) {
    Start(16);
    NewModel(9, File("m.MOD"));
    DsState& S = DsMem();
    MakeBlock(0, 100);
    MakeBlock(1, 100);
    struct Case {
        const char* what;
        std::int32_t record, length;
    } cases[] = {
        {"record past the end of the file", 5000, 100},
        {"block longer than the directory", 0, 64 * JLNPAG},
        {"block length below one word", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t status = 0, u = 9, d = 1;
        if (c.record == 0) S.w(S.MMAP(1) + 4) = c.length;
        DSDIRS(u, d, 2, status);
        DSIFRE(1, 1, S.MMAP(1));
        S.MMAP(1) = DS_ABSENT;
        if (c.record != 0) S.FMAP(1) = c.record;
        std::int32_t address = PageAddress(1);
        EXPECT_EQ(StopCode([&] { DSIADR(address, 1, 0); }), 1);
        auto lines = DsLastReport();
        if (c.record != 0) {
            // A read that fails is not a word of the file.
            EXPECT_EQ(lines[0].substr(0, 54), "%DS--------FATAL: INTERNAL DS ERROR detected in DSIADR");
            EXPECT_NE(lines[1].find("Addressing error"), std::string::npos);
        } else {
            // A length read from the file that does not fit: the file is damaged, and said so.
            ASSERT_EQ(lines.size(), 5u);
            EXPECT_EQ(lines[0], "%DS--------FATAL: DAMAGED FILE detected in DSIADR");
            EXPECT_NE(lines[1].find("The model file is damaged: " + File("m.MOD")), std::string::npos);
            EXPECT_NE(lines[2].find("At page 1 (file record "), std::string::npos);
            EXPECT_NE(lines[3].find("The block has length " + std::to_string(c.length)), std::string::npos);
        }
        // Put the engine back together for the next case.
        DsResetForTests();
        Start(16);
        NewModel(9, File("m.MOD"));
        MakeBlock(0, 100);
        MakeBlock(1, 100);
    }
}

// A write-back that fails inside the frame search leaves the caller's directory current and
// every frame with a consistent owner.
TEST_F(MemoryTest, FailedWriteBackKeepsCallersDirectory) {
    Start(8);
    NewModel(9, File("m.MOD"), 16 * JLNPAG);
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < 5; ++b) MakeBlock(b, 64);
    const std::int32_t victim = (S.MMAP(0) - 1) / JLNPAG;
    S.FMAP(0) = -5;  // page 0 cannot be written
    std::string name = "second";
    std::int32_t mt = 1, mf = 1, ms = 4 * JLNPAG, status = 0;
    DSDIRO(0, 2, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);  // in memory, takes frame 7
    ASSERT_EQ(status, 0);
    const std::int32_t second = S.CCDIR();
    S.RBPAG() = 0;
    std::int32_t index = 0;
    DSIPAL(false, 1, second, 1, 0, index, status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(S.CCDIR(), second);
    EXPECT_EQ(S.ALPAG(victim), 1);
    EXPECT_EQ(S.CDPAG(victim), -1);
    std::int32_t in_use = 0;
    for (std::int32_t j = 0; j < S.MXPAG(); ++j) in_use += S.ALPAG(j) != 0;
    EXPECT_EQ(S.NOPAG(), in_use);
}

// Page misses in a long run of uses, fixes and releases: every miss throws out the page of the
// oldest unfixed frame (the frame search no longer walks the frames for it), dirty pages come
// back intact, and the frame count stays right.
TEST_F(MemoryTest, EveryMissThrowsOutTheOldestUnfixedPage) {
    Start(40);   // frame 0 control table, frame 1 the directory's control area, 38 for data
    constexpr std::int32_t kPages = 120;
    NewModel(9, File("m.MOD"), 2 * kPages * JLNPAG);
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < kPages; ++b) MakeBlock(b, 64);
    // every resident page used once, so that no two frames share a stamp
    for (std::int32_t b = 0; b < kPages; ++b)
        if (S.MMAP(b) > 0) DSPAGE(JPT, PageAddress(b));
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<std::int32_t> fixed;
    int misses = 0;
    for (int step = 0; step < 3000; ++step) {
        const auto b = static_cast<std::int32_t>(next(kPages));
        const bool resident = S.MMAP(b) > 0;
        const std::uint32_t what = next(10);
        if (resident && what < 6) {
            DSPAGE(JPT, PageAddress(b));
        } else if (resident && what < 7 && fixed.size() < 5) {
            DSPAGE(JPF, PageAddress(b));
            fixed.push_back(b);
        } else if (what < 8 && !fixed.empty()) {
            DSPAGE(JPRDT, PageAddress(fixed.back()));
            fixed.pop_back();
        } else if (!resident) {
            // the expected victim: the oldest stamp among unfixed data frames
            std::int32_t victim = -1;
            std::int64_t oldest = -1;
            for (std::int32_t j = 0; j < S.MXPAG(); ++j) {
                if (S.ALPAG(j) <= 0 || S.FXPAG(j) != 0 || S.TMPAG(j) <= 0) continue;
                const std::int64_t age = std::int64_t(S.TIMEC()) - S.TMPAG(j);
                if (age > oldest) oldest = age, victim = j;
            }
            ASSERT_GE(victim, 0);
            const std::int32_t thrown = (S.w(std::int64_t(victim) * JLNPAG + 1) / 8) / JLNPAG;
            ASSERT_TRUE(BlockIntact(b, 64)) << step;
            ++misses;
            EXPECT_EQ((S.MMAP(b) - 1) / JLNPAG, victim) << step;
            EXPECT_EQ(S.MMAP(thrown), DS_ABSENT) << step;
            DSPAGE(JPT, PageAddress(b));   // used, as the caller that wanted it does
        }
    }
    EXPECT_GT(misses, 500);
    std::int32_t in_use = 0;
    for (std::int32_t j = 0; j < S.MXPAG(); ++j) in_use += S.ALPAG(j) != 0;
    EXPECT_EQ(S.NOPAG(), in_use);
    for (std::int32_t b : fixed) DSPAGE(JPRT, PageAddress(b));
    for (std::int32_t b = 0; b < kPages; ++b) EXPECT_TRUE(BlockIntact(b, 64)) << b;
}

}  // namespace
}  // namespace quillane::dstest
