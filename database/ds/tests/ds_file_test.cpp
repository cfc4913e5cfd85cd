// database/ds/tests/ds_file_test.cpp: the model file (header, checks on open, recovery after a
// session that did not close it, locking, closing) and its directories.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/ds/tests/ds_fixture.h"
#include "platform/recio/recio.h"

namespace quillane::dstest {
namespace {

using FileTest = DsTest;

constexpr std::int32_t kRecordBytes = 4 * JLNFRC;

TEST_F(FileTest, NewFileHeader) {
    Start();
    struct Case {
        std::int32_t mxdir, records;
    } cases[] = {{50, 1}, {178, 2}};  // 178 entries end exactly at word 4122
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mxdir);
        const std::string path = File("new" + std::to_string(c.mxdir) + ".MOD");
        std::int32_t nd = c.mxdir, status = -99;
        DSDBFO(9, JNEW, path, nd, status);
        ASSERT_EQ(status, 0);
        auto words = ReadWords(path);
        ASSERT_EQ(words.size(), std::size_t(c.records) * JLNFRC);
        const std::vector<std::int32_t> expected = {-13579, 941101, 28, 23, 1, 0, 4096, 0, 0, 0,
                                                    4,      4,      8,  2,  3, 4096, 30, 16, 72, 29,
                                                    16,     72,     31, 10, 5, 1,   c.mxdir, c.records};
        EXPECT_EQ(std::vector<std::int32_t>(words.begin(), words.begin() + 28), expected);
        for (std::size_t k = 28; k < words.size(); ++k) ASSERT_EQ(words[k], 0) << k;
        // No directory on it: closing its directories is a programming error.
        EXPECT_EQ(StopCode([&] { DSDBFS(9, 3, status); }), 1);
        EXPECT_NE(DsLastReport()[1].find("No DIRECTORY to be processed"), std::string::npos);
        DsResetForTests();
        Start();
    }
}

TEST_F(FileTest, CreateCloseReopenCountsSessions) {
    Start();
    const std::string path = File("m.MOD");
    std::int32_t nd = 50, status = -99;
    DSDBFO(9, JNEW, path, nd, status);
    ASSERT_EQ(status, 0);
    std::string name = "Directory 1 for Common Data";
    std::int32_t mt = 96, mf = 288, ms = 268435456;
    const std::int32_t frames = DsMem().NOPAG();
    DSDIRO(9, 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(DsMem().SZDDT(1), 12702);
    EXPECT_EQ(DsMem().NOPAG() - frames, 36);
    EXPECT_EQ(std::filesystem::file_size(path), 21u * kRecordBytes);  // header + 20 records
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);
    for (int session = 2; session <= 3; ++session) {
        DSDBFO(9, JOLD, path, nd, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(nd, 50);
        std::string got;
        mt = mf = ms = 0;
        DSDIRO(9, 1, JOLDRW, 0, JCOMON, got, mt, mf, ms, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(got.substr(0, 28), "Directory 1 for Common Data ");
        EXPECT_EQ(mt, 96);
        EXPECT_EQ(mf, 288);
        EXPECT_EQ(ms, 268435456);
        DSDBFS(0, 0, status);
        ASSERT_EQ(status, 0);
        auto words = ReadWords(path);
        EXPECT_EQ(words[4], session);
        EXPECT_EQ(words[5], session);
    }
    EXPECT_FALSE(Said("NOT BEEN CLOSED"));
}

// A session that ends without closing: the next open says so, counts the records that were
// appended after the last save, and the session after a clean close is quiet again.
TEST_F(FileTest, SessionKilledWithoutClosing) {
    Start(16);
    const std::string path = File("m.MOD");
    NewModel(9, path);
    MakeBlock(0, 100);
    std::int32_t status = 0, u = 9, d = 1;
    DSDIRS(u, d, 2, status);
    ASSERT_EQ(status, 0);
    MakeBlock(1, 100);  // appended after the save
    MakeBlock(2, 9000);
    DsResetForTests();  // the process dies: nothing is closed
    const std::int32_t records = static_cast<std::int32_t>(std::filesystem::file_size(path) / kRecordBytes);
    EXPECT_LT(ReadWords(path)[27], records);

    Start(16);
    std::int32_t nd = 0;
    DSDBFO(9, JOLD, path, nd, status);
    EXPECT_EQ(status, 0);
    auto lines = DsLastReport();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2].substr(18, 39), "has previously NOT BEEN CLOSED properly");
    EXPECT_EQ(lines[4].substr(18, 45), "No. times opened =      1 and closed =      0");
    EXPECT_EQ(ReadWords(path)[27], records);
    std::string name;
    std::int32_t mt = 0, mf = 0, ms = 0;
    DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(BlockIntact(0, 100));  // the saved state
    // New records go after the recovered ones, not over them.
    std::int32_t first = 0;
    DSIFAP(9, 1, true, first, status);
    EXPECT_EQ(first, records + 1);
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);

    Messages().clear();
    DSDBFO(9, JOLD, path, nd, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(Said("NOT BEEN CLOSED"));
}

// Files whose words must not be believed: each is refused with a message and left closed and
// unchanged.
TEST_F(FileTest, DamagedFilesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        bool at_directory;  // refused when the directory is opened rather than the file
        std::int32_t status;
        const char* said;
    } cases[] = {
        {"wrong magic number", [](const std::string& p) { PatchWord(p, 0, 4711); }, false, -16,
         "File is not a DATABASE file created by DS"},
        {"old version", [](const std::string& p) { PatchWord(p, 1, 870122); }, false, -17,
         "DATABASE file version = 870122  DS version = 941101"},
        {"word sizes", [](const std::string& p) { PatchWord(p, 12, 4); }, false, -18,
         "DATABASE:       4      4      4      2      3   4096"},
        {"truncated", [](const std::string& p) {
             std::filesystem::resize_file(p, std::filesystem::file_size(p) - kRecordBytes);
         }, false, -13, "DATABASE file is empty or incomplete"},
        {"empty", [](const std::string& p) { std::filesystem::resize_file(p, 0); }, false, -13,
         "DATABASE file is empty or incomplete"},
        {"header layout", [](const std::string& p) { PatchWord(p, 3, 99); }, false, -13,
         "Header word 4 is 99, not 23"},
        {"directory count", [](const std::string& p) { PatchWord(p, 26, 1 << 30); }, false, -13,
         "Number of directory entries"},
        {"directory entry", [](const std::string& p) { PatchWord(p, 28, 100000); }, false, -13,
         "Directory entry 1 starts at record 100000 outside the file"},
        {"directory size", [](const std::string& p) { PatchWord(p, 30, 5000); }, false, -13,
         "Directory entry 1 has a directory size of 5000 words"},
        {"page map", [](const std::string& p) {
             // Record 2 holds directory 1's control area: 100 words, then the file page map.
             PatchWord(p, JLNFRC + 100 + 1, 99999);
         }, true, -13, "Page 1 is mapped to record 99999"},
        {"table count", [](const std::string& p) { PatchWord(p, JLNFRC, 5000); }, true, -13,
         "Control area does not hold 5000 tables, 1 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(16);
        const std::string path = File("bad.MOD");
        NewModel(9, path);
        MakeBlock(0, 100);
        MakeBlock(1, 100);
        std::int32_t status = -99;
        DSDBFS(0, 0, status);
        ASSERT_EQ(status, 0);
        c.damage(path);
        const auto bytes = ReadWords(path);
        Messages().clear();
        std::int32_t nd = 0;
        DSDBFO(9, JOLD, path, nd, status);
        if (c.at_directory) {
            ASSERT_EQ(status, 0);
            std::string name;
            std::int32_t mt = 0, mf = 0, ms = 0;
            const std::int32_t frames = DsMem().NOPAG();
            DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
            EXPECT_EQ(DsMem().NOPAG(), frames);  // nothing kept in memory
            std::int32_t u = 0, d = 0;
            DSDIRQ(u, d);
            EXPECT_EQ(d, 0);
        }
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(Said(c.said)) << Messages().size();
        recio::Inquiry inquiry;
        recio::inquire_unit(9, inquiry);
        if (!c.at_directory) {
            EXPECT_FALSE(inquiry.opened);
            EXPECT_EQ(ReadWords(path), bytes);
        }
        DsResetForTests();
    }
}

// Another session (a second process) cannot open the model file while this one holds it.
TEST_F(FileTest, SecondOpenOfOneFileIsRefused) {
    Start();
    const std::string path = File("m.MOD");
    NewModel(9, path);
    recio::flush_all();
    const pid_t child = fork();
    if (child == 0) {
        // Forget the parent's units (the lock stays with the parent) and try as a new session.
        DsResetForTests();
        Messages().clear();
        Start();
        std::int32_t nd = 0, status = 0;
        DSDBFO(10, JOLD, path, nd, status);
        int failures = status != -11;
        failures += !Said("FILE READ-ONLY OR LOCKED AGAINST WRITING");
        failures += !Said("The file is in use by another session");
        nd = 50;
        DSDBFO(10, JNEW, path, nd, status);
        failures += status != -11;
        failures += std::filesystem::exists(path + ".bak");  // not moved aside under the owner
        recio::Inquiry inquiry;
        recio::inquire_unit(10, inquiry);
        failures += inquiry.opened;
        _exit(failures);
    }
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);

    // In this process too, and the file opens again once closed.
    std::int32_t nd = 0, status = 0;
    DSDBFO(10, JOLD, path, nd, status);
    EXPECT_EQ(status, -11);
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);
    DSDBFO(10, JOLD, path, nd, status);
    EXPECT_EQ(status, 0);
}

TEST_F(FileTest, CloseStatuses) {
    Start();
    const std::string path = File("m.MOD");
    NewModel(9, path);
    std::int32_t status = -99;
    DSDBFS(9, 2, status);  // save, keep open
    ASSERT_EQ(status, 0);
    auto words = ReadWords(path);
    EXPECT_EQ(words[4], 1);
    EXPECT_EQ(words[5], 0);
    std::int32_t u = 0, d = 0;
    DSDIRQ(u, d);
    EXPECT_EQ(d, 1);
    DSDBFS(9, 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadWords(path)[5], 1);

    const std::string gone = File("gone.MOD");
    NewModel(11, gone);
    DSDBFS(11, 5, status);
    EXPECT_FALSE(std::filesystem::exists(gone));

    struct Case {
        std::int32_t unit, close_status;
        const char* said;
    } illegal[] = {{9, 4, "Illegal value of xxSTAT =    4"},
                   {9, -1, "Illegal value of xxSTAT =   -1"},
                   {0, 1, "DBUNI =        0 has to be positive"}};
    for (const auto& c : illegal) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(StopCode([&] { DSDBFS(c.unit, c.close_status, status); }), 1);
        EXPECT_EQ(DsLastReport()[1].substr(18, std::string(c.said).size()), c.said);
        DsResetForTests();
        Start();
    }
}

// One file cannot be written while being closed: the other files are still saved and counted,
// the first failure comes back, and the failed file is not counted as cleanly closed.
TEST_F(FileTest, FailedSaveIsNotCountedAsCleanClose) {
    Start(16);
    const std::string a = File("a.MOD"), b = File("b.MOD");
    NewModel(9, a);
    MakeBlock(0, 100);
    NewModel(10, b);
    MakeBlock(0, 100);
    std::int32_t u = 9, d = 1, status = 0;
    DSDIRC(u, d, status);
    DsMem().FMAP(0) = -7;  // the page of a.MOD cannot be written
    DSDBFS(0, 0, status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(ReadWords(a)[5], 0);
    EXPECT_EQ(ReadWords(b)[5], 1);
    for (std::int32_t unit : {9, 10}) {
        recio::Inquiry inquiry;
        recio::inquire_unit(unit, inquiry);
        EXPECT_FALSE(inquiry.opened) << unit;
    }
    std::int32_t nd = 0;
    DSDBFO(9, JOLD, a, nd, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Said("NOT BEEN CLOSED"));
}

// A page that cannot be written stops the save: the directory stays open and the file keeps
// the control area of the previous save.
TEST_F(FileTest, FailedPageWriteKeepsPreviousSave) {
    Start(16);
    const std::string path = File("m.MOD");
    NewModel(9, path);
    MakeBlock(0, 100);
    MakeBlock(1, 100);
    std::int32_t u = 9, d = 1, status = 0;
    DSDIRS(u, d, 2, status);
    ASSERT_EQ(status, 0);
    const auto saved = ReadWords(path);
    DsMem().FMAP(1) = -7;
    DSPAGE(JPDT, PageAddress(1));
    DsMem().w(DsMem().OFDCT() + 4) = 12345;  // a change to the control area
    DSDIRS(u, d, 1, status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(ReadWords(path), saved);
    std::int32_t cu = 0, cd = 0;
    DSDIRQ(cu, cd);
    EXPECT_EQ(cd, 1);  // still open
}

TEST_F(FileTest, DirectoryOpenDefaultsAndRefusals) {
    Start();
    const std::string path = File("m.MOD");
    std::int32_t nd = 4, status = 0;
    DSDBFO(9, JNEW, path, nd, status);
    struct Defaults {
        std::int32_t d, mt, mf, ms, want_mt, want_mf, want_ms;
    } defaults[] = {{1, 0, 0, 0, 48, 144, 16777216}, {2, 5, 7, 5000, 5, 7, 8192}, {3, 1, 1, 1, 1, 1, 4096}};
    for (const auto& c : defaults) {
        std::string name = "x";
        std::int32_t mt = c.mt, mf = c.mf, ms = c.ms;
        DSDIRO(9, c.d, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(mt, c.want_mt);
        EXPECT_EQ(mf, c.want_mf);
        EXPECT_EQ(ms, c.want_ms);
    }
    std::int32_t u = 9, d = 2;
    DSDIRS(u, d, 1, status);  // saved and closed
    ASSERT_EQ(status, 0);
    d = 3;
    DSDIRS(u, d, 5, status);  // closed and its entry deleted
    ASSERT_EQ(status, 0);
    std::int32_t qu = 0, qd = 0;
    DSDIRQ(qu, qd);
    EXPECT_EQ(qd, 0);
    DSDIRC(9, 1, status);
    DSDIRQ(qu, qd);
    EXPECT_EQ(qd, 1);
    DSDIRC(0, 0, status);  // leaves the current one
    DSDIRQ(qu, qd);
    EXPECT_EQ(qd, 1);

    struct Refusal {
        std::int32_t d, mode, ms;
        const char* said;
    } refusals[] = {
        {2, JNEWRW, 0, "DIRECTORY ALREADY defined on DATABASE file"},
        {3, JOLDRW, 0, "DIRECTORY NOT defined on DATABASE file"},
        {5, JNEWRW, 0, "IDDIR =        5 is out of range 1 to        4"},
        {1, JOLDRW, 0, "DIRECTORY is already OPEN"},
        {4, JNEWRW, 268435457, "Illegal value of MSDIR =    268435457"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.said);
        std::string name = "y";
        std::int32_t mt = 0, mf = 0, ms = c.ms;
        EXPECT_EQ(StopCode([&] { DSDIRO(9, c.d, c.mode, 0, JCOMON, name, mt, mf, ms, status); }), 1);
        bool found = false;
        for (const auto& line : DsLastReport()) found |= line.find(c.said) != std::string::npos;
        EXPECT_TRUE(found);
        // The fatal path closed everything; start over on the same file.
        DsResetForTests();
        Start();
        DSDBFO(9, JOLD, path, nd, status);
        ASSERT_EQ(status, 0);
        ms = 0;
        DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
        ASSERT_EQ(status, 0);
    }
}

TEST_F(FileTest, TooManyDirectories) {
    DSINIT(2, 4, 4, 8, 5, 6, 6, 0);
    for (std::int32_t d = 1; d <= 2; ++d) OpenNewDirectory(0, d, JLNPAG);
    std::string name = "z";
    std::int32_t mt = 0, mf = 0, ms = JLNPAG, status = 0;
    EXPECT_EQ(StopCode([&] { DSDIRO(0, 3, JNEWRW, 0, JCOMON, name, mt, mf, ms, status); }), 1);
    EXPECT_NE(DsLastReport()[2].find("Too many DIRECTORIES in COMMON maximum is        2"),
              std::string::npos);
}

// As many directories as a model file has entries (50), at the application's size (96 tables,
// 288 fields, 2^28 words: 36 frames of control area each), are open at once in the largest
// block; the default block has frames for 14 control areas and refuses the 15th (-10).
TEST_F(FileTest, EveryDirectoryOfAModelFileFitsTheLargestBlock) {
    struct Case {
        std::int32_t size, status, opened;
    } cases[] = {{JSIZMX, 0, 50}, {JSIZIA, -10, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        DsResetForTests();
        DSINIT(51, 4, 4, 8, 5, 6, 6, c.size);
        std::int32_t status = 0, opened = 0;
        for (; opened < 50; ++opened) {
            std::string name = "Directory " + std::to_string(opened + 1);
            std::int32_t mt = 96, mf = 288, ms = 268435456;
            DSDIRO(0, opened + 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, status);
            if (status != 0) break;
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(DsMem().NODIR(), c.opened);
    }
    // Nothing beyond the largest block is ever laid out.
    DsResetForTests();
    DSINIT(51, 4, 4, 8, 5, 6, 6, JMXINT);
    EXPECT_EQ(DsMem().SIZIA(), JSIZMX);
}

}  // namespace
}  // namespace quillane::dstest
