// database/ds/tests/ds_dump_test.cpp: the DS dump: its sections and columns, the frames it lists,
// the block walk with its error texts, the deleted-area list, the dump on the fatal path, and the
// current directory kept across a full dump.

#include <fstream>
#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

using namespace dsw;

// Checks the text DSDUMP writes by matching whole lines and fixed column positions. A test calls
// Start, then Populate to build a memory directory with one keyed and one unkeyed TABLE, and may
// then delete RECORDs, damage words or provoke a fatal stop through the shared DS state. The dump
// goes to dsdump.dmp or to a unit the test opened, and Lines reads it back. Find then locates a
// title or rule line, and the rows below it are checked relative to that index.
class DumpTest : public DsTest {
protected:
    static std::vector<std::string> Lines(const std::string& path) {
        // The file is read through a separate stream, so records still buffered in recio must
        // reach it first.
        recio::flush_all();
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::vector<std::string> Dump(std::int32_t section) {
        // A positive unit makes DSDUMP write to dsdump.dmp; a negative one stands for a unit that
        // is already open.
        std::int32_t unit = 20;
        DSDUMP(unit, section);
        return Lines("dsdump.dmp");
    }
    static std::size_t Find(const std::vector<std::string>& lines, const std::string& text,
                            std::size_t from = 0) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i] == text) return i;
        // No match gives lines.size(), which is no valid index, so callers compare with it before
        // they use the result.
        return lines.size();
    }
    static bool Starts(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& line : lines)
            if (line.compare(0, text.size(), text) == 0) return true;
        return false;
    }
    // A directory with a keyed and an unkeyed TABLE and n RECORDs in the unkeyed one.
    static std::vector<std::int32_t> Populate(std::int32_t n, std::int32_t& t) {
        MemoryDirectory();
        std::int32_t k = 0, f = 0, iktab = 0, none = JNONE;
        DSTAB(k, "KEYED", JINIT, "with a key");
        DSFLD(f, "KEYED.K", JIKEY, iktab, 8, JNONE, JNONE, "the key");
        t = 0;
        DSTAB(t, "PLAIN", JINIT, "no key");
        // f goes back to 0 so that this declaration starts as the first did, not from what that
        // call left in f.
        DSFLD(f = 0, "PLAIN.V", JIVAR, none, JNONE, JNONE, JNONE, "a value");
        std::vector<std::int32_t> records;
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t a = -1, st = 0;
            DSRECN(t, a, st);
            records.push_back(a);
        }
        return records;
    }
};

TEST_F(DumpTest, FullDumpListsSectionsAndFrames) {
    Start(16);
    std::int32_t t = 0;
    const auto records = Populate(3, t);
    std::int32_t section = 0;
    const auto lines = Dump(section);
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[2].substr(0, 30), " DATA STRUCTURE SYSTEM (DS)   ");
    // One leading blank and 47 characters, the same width as the line of # below it.
    EXPECT_EQ(lines[2].size(), 48u);
    EXPECT_EQ(lines[3], " " + std::string(47, '#'));
    EXPECT_NE(Find(lines, " JMXINT=" + std::string(24, ' ') + "2147483647"), lines.size());
    const std::string nine(9, ' '), five(5, ' ');
    EXPECT_NE(Find(lines, " MTDIR =" + nine + "80" + five + "WDBCT =" + nine + "28" + five + "WDBDR =" +
                              nine + "23"),
              lines.size());
    EXPECT_NE(Find(lines, " MCDIR=          51     NODIR=           1     CCDIR=           1"), lines.size());

    // Frames: the taken ones, then the last frame, listed although free.
    const std::size_t rule = Find(lines, " -----  ----------------------  -----------  -----  ------------");
    ASSERT_LT(rule, lines.size());
    std::size_t p = rule + 1;
    while (!lines[p].empty()) ++p;
    // Start(16) numbers the frames 0 to 15, so the last row is frame 15.
    EXPECT_EQ(lines[p - 1], "    15      0 FREE           0      0 FREE       0             0");
    EXPECT_EQ(lines[rule + 1].substr(14, 16), "ADM. COMMON   52");
    // The bound leaves out row p - 1, the free last frame checked above.
    for (std::size_t i = rule + 1; i + 1 < p; ++i) EXPECT_EQ(lines[i].find("FREE"), std::string::npos);

    // The directory's sections in order; only the keyed TABLE's key sub-table has key information.
    std::size_t at = 0;
    for (const char* title : {" DIRECTORY", " TABLES TABLE", " FIELDS TABLE", " RECORD ACCESS TABLE",
                              " RECORD ACCESS TABLE  -  KEY INFORMATION", " VIRTUAL DATA ARRAY",
                              " NAME and DESCRIPTION "}) {
        // Searching on from the previous title makes the order count: a title that stands too
        // early is not found.
        const std::size_t next = Find(lines, title, at);
        ASSERT_LT(next, lines.size()) << title;
        at = next;
    }
    const std::size_t keys = Find(lines, " RECORD ACCESS TABLE  -  KEY INFORMATION");
    EXPECT_EQ(lines[keys + 5].substr(0, 20), "     2  KEYED.K     ");
    // An empty line straight after the first row shows that the list has no second one.
    EXPECT_TRUE(lines[keys + 6].empty());
    EXPECT_TRUE(Starts(lines, " PLAIN            no key   "));
    EXPECT_TRUE(Starts(lines, " PLAIN.V          a value   "));
    EXPECT_EQ(DsMem().CCDIR(), 1);
}

TEST_F(DumpTest, BlockWalkShowsDamage) {
    Start();
    std::int32_t t = 0;
    const auto records = Populate(3, t);
    DsState& S = DsMem();
    const std::int32_t m0 = DsLocate(records[0]), m1 = DsLocate(records[1]);
    // Word 4 of a block is its length, so the tail is the word at length - 1: for a length of 10,
    // m0 + 9.
    S.w(m0 + S.w(m0 + 4) - 1) = 12345;  // the tail of the first RECORD
    // A length of 4 would end the block before its own length word. The walk steps by this length,
    // so it gets past the bad tail of the first block but ends here, and the third RECORD is not
    // listed.
    S.w(m1 + 4) = 4;                     // the length of the second
    std::int32_t section = 6;
    const auto lines = Dump(section);
    const std::size_t rule =
        Find(lines, " --------  --------  -------- -  --------  ------  --------  --------  --------");
    ASSERT_LT(rule, lines.size());
    std::vector<std::string> blocks(lines.begin() + static_cast<std::ptrdiff_t>(rule) + 1, lines.end());
    ASSERT_GE(blocks.size(), 2u);
    const std::string& last = blocks.back();
    EXPECT_EQ(last.substr(71), "ALLO-LEN");
    EXPECT_EQ(last.substr(43, 6), "PLAIN ");
    const std::string& before = blocks[blocks.size() - 2];
    EXPECT_EQ(before.substr(71), "TAIL-ADR");
    // The address is right-aligned in ten columns: one of five digits gets five blanks before it.
    EXPECT_EQ(before.substr(19, 10), std::string(10 - std::to_string(records[0]).size(), ' ') +
                                         std::to_string(records[0]));
}

TEST_F(DumpTest, DeletedAreaListOnAnOpenUnit) {
    Start();
    std::int32_t t = 0;
    const auto records = Populate(7, t);
    // Every second RECORD goes, so a live one stays between the freed ones and the count of free
    // areas is three.
    for (int i : {1, 3, 5}) DSRECD(t, records[i]);
    ASSERT_EQ(DsMem().DCT(NDDIR), 3);
    recio::OpenOptions options;
    options.file = "list.txt";
    options.status = "REPLACE";
    ASSERT_EQ(recio::open(21, options), 0);
    std::int32_t unit = -21, section = 7;
    DSDUMP(unit, section);
    EXPECT_EQ(recio::write_line(21, " still open"), 0);
    recio::close(21);
    const auto lines = Lines("list.txt");
    const std::size_t rule = Find(lines, " --------  --------  --------  ------------  --------  --------  --------");
    ASSERT_LT(rule, lines.size());
    // Three rows follow the rule, at rule + 1 to rule + 3, then the line written after the dump,
    // which shows that DSDUMP left the unit open.
    EXPECT_EQ(lines.size(), rule + 5);
    for (std::size_t i = rule + 1; i < rule + 4; ++i) {
        EXPECT_EQ(lines[i].substr(31, 6), "PLAIN ");  // a freed block keeps its TABLE
        EXPECT_NE(lines[i].substr(1, 8).find('-'), std::string::npos);  // a free block's negated head
    }
}

TEST_F(DumpTest, FatalErrorLeavesADump) {
    Start();
    std::int32_t t = 0;
    const auto records = Populate(1, t);
    std::int32_t i = 0;
    // PLAIN's first field was declared without a key, so inserting into an index on it is fatal
    // and stops with code 1.
    EXPECT_EQ(StopCode([&] { DSXI1(JINS, t, records[0], DsMem().TAB(t, IFFLD), i); }), 1);
    const auto lines = Lines("dsdump.dmp");
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(0, 27), " DATA STRUCTURE SYSTEM (DS)");
    EXPECT_LT(Find(lines, " VIRTUAL DATA ARRAY"), lines.size());
    // A section past the last writes nothing, but the older dump moves aside.
    std::int32_t unit = 20, section = 9;
    DSDUMP(unit, section);
    // Lines gives an empty result for a missing file as well as for an empty one.
    EXPECT_TRUE(Lines("dsdump.dmp").empty());
    EXPECT_EQ(Lines("dsdump.dmp.bak").size(), lines.size());
}

}  // namespace
}  // namespace quillane::dstest
