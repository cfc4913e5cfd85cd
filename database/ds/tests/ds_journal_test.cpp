// database/ds/tests/ds_journal_test.cpp: the model file survives a killed session whole (the
// rollback journal), a damaged journal restores what it can and never more, a close without a
// save and the fatal path leave the file honest, and damaged schema words are refused at open.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include "database/ds/tests/ds_fixture.h"

namespace quillane::dstest {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) { return fs::exists(path); }

// A journal that holds old images to apply: a whole header whose nonce (word 3) is not 0. After
// a commit the session keeps the file with the empty header (nonce 0) for its next save.
bool LiveJournal(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint32_t header[8] = {};
    return in.read(reinterpret_cast<char*>(header), sizeof header) && header[2] != 0;
}

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteBytes(const std::string& path, const std::vector<char>& bytes, std::size_t n) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(std::min(n, bytes.size())));
}

// ---------------------------------------------------------------- the crash test's model

// One TABLE of RECORDs with an integer KEY, a value and a padding array that makes a RECORD
// take a third of a page, so a few hundred RECORDs need many more pages than there are frames.
constexpr std::int32_t kUnit = 17;
constexpr std::int32_t kFrames = 10;
constexpr std::int32_t kPad = 1000;

struct Schema {
    std::int32_t tab = 0, key = 0, val = 0, pad = 0;
};

Schema Declare() {
    Schema s;
    DSTAB(s.tab, "ITEMS", JINIT, "Items");
    std::int32_t iktab = 0;
    DSFLD(s.key, "ITEMS.KEY", JIKEY, iktab, 8, JNONE, JNONE, "Key");
    iktab = JNONE;
    DSFLD(s.val, "ITEMS.VAL", JIVAR, iktab, JNONE, JNONE, JNONE, "Value");
    iktab = JNONE;
    DSFLD(s.pad, "ITEMS.PAD", JIARF, iktab, JNONE, kPad, JNONE, "Padding");
    std::int32_t status = 0;
    DSDIRU(kUnit, 1, 0, " ", status);
    return s;
}

std::vector<std::int32_t> PadOf(std::int32_t key, std::int32_t val) {
    std::vector<std::int32_t> pad(kPad);
    for (std::int32_t k = 0; k < kPad; ++k) pad[k] = key * 31 + val * 7 + k;
    return pad;
}

// A digest of the TABLE in key order (key, value and the whole padding of each RECORD).
std::uint64_t Digest(const Schema& s) {
    std::int32_t n = 0;
    DSNREC(s.tab, n);
    std::uint64_t h = 1469598103934665603ULL ^ static_cast<std::uint64_t>(n);
    std::vector<std::int32_t> pad(kPad);
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t a = -1, key = 0, val = 0, used = 0;
        DSADIX(s.tab, s.key, JNONE, i, a);
        DSXI2(JGET, s.tab, a, s.key, key, s.val, val);
        DSXIA1(JGET, s.tab, a, s.pad, pad.data(), kPad, used);
        for (std::int32_t w : {key, val, used}) h = (h ^ static_cast<std::uint32_t>(w)) * 1099511628211ULL;
        for (std::int32_t w : pad) h = (h ^ static_cast<std::uint32_t>(w)) * 1099511628211ULL;
    }
    return h;
}

// Every RECORD walks in creation order, its key finds it, and its padding matches its key and
// value. Returns what is wrong or an empty text.
std::string Sound(const Schema& s) {
    std::int32_t n = 0, walked = 0;
    DSNREC(s.tab, n);
    std::vector<std::int32_t> pad(kPad);
    for (std::int32_t a = -1;;) {
        DSADAD(s.tab, JALLNX, a);
        if (a == -1) break;
        if (++walked > n) return "the chain is longer than the count";
        std::int32_t key = 0, val = 0, used = 0, ix = 0, found = -1;
        DSXI2(JGET, s.tab, a, s.key, key, s.val, val);
        DSXIA1(JGET, s.tab, a, s.pad, pad.data(), kPad, used);
        DSFNDI(s.tab, s.key, key, ix, found);
        if (found != a) return "key " + std::to_string(key) + " does not find its record";
        if (used != kPad || pad != PadOf(key, val)) return "record " + std::to_string(key) + " is torn";
    }
    return walked == n ? std::string() : "the chain is shorter than the count";
}

// The child: a long random series of creates, changes, deletes and saves. Before a save it
// reports "P <digest>", after it "C".
[[noreturn]] void RunSeries(const std::string& path, int pipe_out, unsigned seed) {
    try {
        // The parent left the engine reset and every file closed before the fork.
        DSINIT(51, 4, 4, 8, 5, 6, 6, kFrames * JLNPAG);
        std::int32_t nd = 0, status = 0;
        DSDBFO(kUnit, JOLD, path, nd, status);
        std::string name;
        std::int32_t mt = 0, mf = 0, ms = 0;
        DSDIRO(kUnit, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
        if (status != 0) ::_exit(3);
        const Schema s = Declare();
        std::mt19937 random(seed);
        for (;;) {
            std::int32_t n = 0;
            DSNREC(s.tab, n);
            const int op = static_cast<int>(random() % 100);
            if (op < 45 && n < 150) {
                std::int32_t key = static_cast<std::int32_t>(random() % 1000000) + 1, ix = 0, a = -1;
                DSFNDI(s.tab, s.key, key, ix, a);
                if (a != -1) continue;
                DSRECN(s.tab, a, status);
                if (status != 0) {
                    char line[64];
                    const int k = std::snprintf(line, sizeof line, "E DSRECN %d with %d records\n",
                                                static_cast<int>(status), static_cast<int>(n));
                    if (::write(pipe_out, line, static_cast<std::size_t>(k)) != k) ::_exit(5);
                    for (const std::string& m : Messages()) {
                        const std::string text = m + "\n";
                        if (::write(pipe_out, text.data(), text.size()) < 0) break;
                    }
                    ::_exit(4);
                }
                std::int32_t val = static_cast<std::int32_t>(random() % 1000);
                std::vector<std::int32_t> pad = PadOf(key, val);
                std::int32_t used = kPad;
                DSXI2(JPUT, s.tab, a, s.key, key, s.val, val);
                DSXIA1(JPUT, s.tab, a, s.pad, pad.data(), kPad, used);
            } else if (op < 90 && n > 0) {
                std::int32_t a = -1, key = 0, val = 0;
                DSADIX(s.tab, s.key, JNONE, static_cast<std::int32_t>(random() % n) + 1, a);
                if (op < 75) {
                    DSXI2(JGET, s.tab, a, s.key, key, s.val, val);
                    val = static_cast<std::int32_t>(random() % 1000);
                    std::vector<std::int32_t> pad = PadOf(key, val);
                    std::int32_t used = kPad;
                    DSXI1(JPUT, s.tab, a, s.val, val);
                    DSXIA1(JPUT, s.tab, a, s.pad, pad.data(), kPad, used);
                } else {
                    DSRECD(s.tab, a);
                }
            } else if (op >= 90) {
                char line[64];
                const int k = std::snprintf(line, sizeof line, "P %llx\n",
                                            static_cast<unsigned long long>(Digest(s)));
                if (::write(pipe_out, line, static_cast<std::size_t>(k)) != k) ::_exit(5);
                std::int32_t u = kUnit, d = 1;
                DSDIRS(u, d, 2, status);
                if (status != 0) ::_exit(6);
                if (::write(pipe_out, "C\n", 2) != 2) ::_exit(5);
            }
        }
    } catch (...) {
        ::_exit(7);
    }
}

class JournalTest : public DsTest {};

TEST_F(JournalTest, KilledSessionsLeaveTheLastSave) {
    // A kill tests the order of writes, not the disc's flushes: on a memory file system the
    // flushes cost nothing and 200 kills fit in seconds.
    const fs::path shm = "/dev/shm";
    const fs::path where = fs::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0
                               ? shm / ("ds_crash_" + std::to_string(::getpid()))
                               : fs::path(File("crash"));
    fs::create_directories(where);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{where};
    const std::string path = (where / "CRASH.MOD").string();
    const std::string journal = path + "-journal";
    Start(kFrames);
    NewModel(kUnit, path, 256 * JLNPAG, 4, 8);
    Schema s = Declare();
    std::uint64_t saved = Digest(s);
    std::int32_t status = 0;
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);

    std::mt19937 random(20261216);
    int restored = 0, in_save = 0;
    // At least 200 kills; on a busy machine saves finish before more of the aimed kills land, so
    // the series goes on (up to 1,000) until enough kills have hit a save and left a journal.
    for (int kill_number = 0; kill_number < 200 || ((in_save <= 8 || restored <= 20) && kill_number < 1000);
         ++kill_number) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const unsigned seed = static_cast<unsigned>(random());
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunSeries(path, fds[1], seed);
        }
        ::close(fds[1]);
        std::string reports;
        char buffer[4096];
        if (kill_number % 3 == 0) {
            // Aimed inside a save: wait for a save to begin, then kill within half a millisecond.
            while (reports.find('P') == std::string::npos) {
                const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
                if (got <= 0) break;
                reports.append(buffer, static_cast<std::size_t>(got));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 40000));
        }
        ::kill(pid, SIGKILL);
        int wstatus = 0;
        ::waitpid(pid, &wstatus, 0);
        for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) reports.append(buffer, got);
        ::close(fds[0]);
        const std::size_t error_line = reports.rfind("E DSRECN", 0) == 0 ? 0 : reports.find("\nE DSRECN");
        ASSERT_TRUE(WIFSIGNALED(wstatus)) << "the series ended by itself with " << WEXITSTATUS(wstatus) << " at kill "
                                          << kill_number
                                          << (error_line == std::string::npos ? "" : ": " + reports.substr(error_line));
        std::uint64_t pending = 0;
        bool has_pending = false;
        for (std::size_t at = 0; at < reports.size();) {
            const std::size_t end = reports.find('\n', at);
            if (end == std::string::npos) break;  // a line cut by the kill
            const std::string line = reports.substr(at, end - at);
            if (line[0] == 'P') {
                pending = std::stoull(line.substr(2), nullptr, 16);
                has_pending = true;
            } else if (line == "C") {
                saved = pending;
                has_pending = false;
            }
            at = end + 1;
        }
        if (LiveJournal(journal)) ++restored;
        if (has_pending) ++in_save;

        Messages().clear();
        Start(64);  // the check itself need not page
        std::int32_t nd = 0;
        DSDBFO(kUnit, JOLD, path, nd, status);
        ASSERT_EQ(status, 0) << "kill " << kill_number;
        EXPECT_FALSE(LiveJournal(journal)) << "kill " << kill_number;
        std::string name;
        std::int32_t mt = 0, mf = 0, ms = 0;
        DSDIRO(kUnit, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
        ASSERT_EQ(status, 0) << "kill " << kill_number;
        s = Declare();
        const std::string damage = Sound(s);
        ASSERT_EQ(damage, "") << "kill " << kill_number;
        const std::uint64_t found = Digest(s);
        if (has_pending && found == pending) saved = pending;  // killed after the commit
        ASSERT_EQ(found, saved) << "kill " << kill_number << " does not hold the last save";
        DSDBFS(0, 0, status);
        ASSERT_EQ(status, 0);
        // Every file is closed; the next DSINIT starts the engine afresh. (Clearing the whole
        // block here would fault in every page the fork shared.)
    }
    // The kills landed both with a journal on the disc and inside saves.
    std::printf("kills: %d left a journal, %d inside a save\n", restored, in_save);
    EXPECT_GT(restored, 20);
    EXPECT_GT(in_save, 8);
}

// A command that only read, or wrote a value and put it back, leaves nothing to save: the file
// and its journal stay as they are, byte for byte. The access counts that reads move at check
// level 5 go to the file with the next save that has something else to write, or the close.
TEST_F(JournalTest, NothingIsSavedAfterReadsOrAValuePutBack) {
    const std::string path = File("SAME.MOD"), journal = path + "-journal";
    Start(kFrames);
    NewModel(kUnit, path, 256 * JLNPAG, 4, 8);
    const Schema s = Declare();
    std::int32_t status = 0;
    for (std::int32_t key = 1; key <= 40; ++key) {
        std::int32_t a = -1, val = key, used = kPad;
        DSRECN(s.tab, a, status);
        ASSERT_EQ(status, 0);
        std::vector<std::int32_t> pad = PadOf(key, val);
        DSXI2(JPUT, s.tab, a, s.key, key, s.val, val);
        DSXIA1(JPUT, s.tab, a, s.pad, pad.data(), kPad, used);
    }
    DsSaveChanged(kUnit, status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(DsUnsaved(kUnit));
    const std::uint64_t digest = Digest(s);
    // The value of the record of key k: read, or written with its padding (and read back).
    auto value = [&](std::int32_t key, std::int32_t* put = nullptr) {
        std::int32_t ix = 0, a = -1, val = 0;
        DSFNDI(s.tab, s.key, key, ix, a);
        if (put != nullptr) {
            std::vector<std::int32_t> pad = PadOf(key, *put);
            std::int32_t used = kPad;
            DSXI1(JPUT, s.tab, a, s.val, *put);
            DSXIA1(JPUT, s.tab, a, s.pad, pad.data(), kPad, used);
        }
        DSXI1(JGET, s.tab, a, s.val, val);
        return val;
    };
    struct Case {
        const char* what;
        std::function<void()> command;
        bool unsaved;
    };
    std::int32_t other = 777, back = 20;
    const std::vector<Case> cases = {
        {"every record read", [&] { EXPECT_EQ(Digest(s), digest); }, false},
        {"a value changed and put back", [&] {
             EXPECT_EQ(value(20, &other), other);
             EXPECT_EQ(value(20, &back), back);
         }, false},
        {"values changed and put back across pages and the key index walked", [&] {
             for (std::int32_t key = 1; key <= 40; key += 13) EXPECT_EQ(value(key, &other), other);
             for (std::int32_t key = 1; key <= 40; key += 13) {
                 std::int32_t v = key;
                 EXPECT_EQ(value(key, &v), key);
             }
         }, false},
        {"a value changed", [&] { EXPECT_EQ(value(20, &other), other); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<char> file = Bytes(path), kept = Bytes(journal);
        c.command();
        EXPECT_EQ(DsUnsaved(kUnit), c.unsaved);
        DsSaveChanged(kUnit, status);
        ASSERT_EQ(status, 0);
        EXPECT_FALSE(DsUnsaved(kUnit));
        EXPECT_EQ(Bytes(path) != file, c.unsaved);
        EXPECT_EQ(Bytes(journal) != kept, c.unsaved);
    }
    // Reads after the last save move only the counts: nothing to save, yet the close writes them.
    EXPECT_EQ(value(20), other);
    const std::vector<char> before_close = Bytes(path);
    EXPECT_FALSE(DsUnsaved(kUnit));
    ReopenModel(kUnit, path, kFrames);
    EXPECT_NE(Bytes(path), before_close);
    const Schema again = Declare();
    EXPECT_EQ(value(20), other);
    EXPECT_EQ(Sound(again), "");
}

// A session killed while it grew the file can leave a cut record after the last whole one (and
// no journal when it overwrote nothing). The next session grows the file over it: the cut
// record's old image is what the file holds, the rest zeros, never a failed read.
TEST_F(JournalTest, ACutRecordAtTheEndIsGrownOver) {
    const std::string path = File("CUT.MOD");
    Start(kFrames);
    NewModel(kUnit, path, 256 * JLNPAG, 4, 8);
    Schema s = Declare();
    std::int32_t status = -99;
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);
    DsResetForTests();
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        const std::vector<char> cut(100, '\x5a');
        out.write(cut.data(), static_cast<std::streamsize>(cut.size()));
    }
    ASSERT_NE(fs::file_size(path) % (4 * 4096), 0u);
    Start(kFrames);
    std::int32_t nd = 0;
    DSDBFO(kUnit, JOLD, path, nd, status);
    ASSERT_EQ(status, 0);
    std::string name;
    std::int32_t mt = 0, mf = 0, ms = 0;
    DSDIRO(kUnit, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    s = Declare();
    for (std::int32_t key = 1; key <= 40; ++key) {
        std::int32_t a = -1;
        DSRECN(s.tab, a, status);
        ASSERT_EQ(status, 0) << "record " << key;
        std::vector<std::int32_t> pad = PadOf(key, key);
        std::int32_t used = kPad, val = key;
        DSXI2(JPUT, s.tab, a, s.key, key, s.val, val);
        DSXIA1(JPUT, s.tab, a, s.pad, pad.data(), kPad, used);
    }
    ReopenModel(kUnit, path, kFrames);
    s = Declare();
    std::int32_t n = 0;
    DSNREC(s.tab, n);
    EXPECT_EQ(n, 40);
}

// ---------------------------------------------------------------- a damaged journal

class DamagedJournalTest : public DsTest {
protected:
    static constexpr std::int32_t kBlocks = 4;
    static constexpr std::size_t kHeaderBytes = 32, kEntryBytes = 4 * (3 + JLNPAG);

    // A saved model file of kBlocks one-page blocks whose word 6 then changes on the file under
    // a journal: the crash copies of the model file and its journal are left at crash_model
    // and crash_journal.
    // A model file of kBlocks one-page blocks in directory 1 on unit 9, saved and left open.
    void MakeSaved() {
        Start();
        NewModel(9, path, 64 * JLNPAG);
        for (std::int32_t b = 0; b < kBlocks; ++b) MakeBlock(b, JLNPAG);
        std::int32_t u = 9, d = 1, status = 0;
        DSDIRS(u, d, 2, status);
        ASSERT_EQ(status, 0);
    }

    void MakeCrash() {
        MakeSaved();
        std::int32_t status = 0;
        DsState& S = DsMem();
        for (std::int32_t b = 0; b < kBlocks; ++b) {
            S.w(S.MMAP(b) + 5) = -1;
            DsMark(S.MMAP(b));
        }
        for (std::int32_t b = 0; b < kBlocks; ++b) {
            DsOwnerScope owner(1);
            DSIFWR(9, JLNPAG, S.FMAP(b), 1, S.MMAP(b), S.mem, status);
            ASSERT_EQ(status, 0);
            records.push_back(S.FMAP(b));
        }
        recio::flush_all();
        fs::copy_file(path, crash_model, fs::copy_options::overwrite_existing);
        fs::copy_file(path + "-journal", crash_journal, fs::copy_options::overwrite_existing);
        DsResetForTests();
    }

    // Word 6 of each block's record on the file.
    std::vector<std::int32_t> Sixth() {
        const std::vector<std::int32_t> words = ReadWords(path);
        std::vector<std::int32_t> out;
        for (std::int32_t r : records) out.push_back(words[std::size_t(r - 1) * JLNPAG + 5]);
        return out;
    }

    std::string path = File("J.MOD"), crash_model = File("crash.MOD"), crash_journal = File("crash.jnl");
    std::vector<std::int32_t> records;
};

TEST_F(DamagedJournalTest, AppliesWholeEntriesOnly) {
    MakeCrash();
    const std::vector<char> journal = Bytes(crash_journal);
    ASSERT_EQ(journal.size(), kHeaderBytes + kBlocks * kEntryBytes);
    struct Case {
        const char* what;
        std::size_t cut;     // bytes of the journal kept
        long flip;           // a byte whose bits are turned over (-1 none)
        std::int32_t whole;  // entries that must come back
    };
    std::vector<Case> cases = {{"empty", 0, -1, 0}, {"inside the header", 20, -1, 0},
                               {"bad header checksum", journal.size(), 28, 0},
                               {"header only", kHeaderBytes, -1, 0}};
    for (std::int32_t e = 1; e <= kBlocks; ++e) {
        cases.push_back({"at an entry boundary", kHeaderBytes + e * kEntryBytes, -1, e});
        cases.push_back({"inside an entry", kHeaderBytes + e * kEntryBytes - 100, -1, e - 1});
        cases.push_back({"bad checksum", journal.size(),
                         static_cast<long>(kHeaderBytes + (e - 1) * kEntryBytes + 4000), e - 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.cut));
        fs::copy_file(crash_model, path, fs::copy_options::overwrite_existing);
        std::vector<char> damaged = journal;
        if (c.flip >= 0) damaged[static_cast<std::size_t>(c.flip)] ^= 0x5a;
        WriteBytes(path + "-journal", damaged, c.cut);
        fs::remove(path + "-journal.bad");
        Messages().clear();
        Start();
        std::int32_t nd = 0, status = -99;
        DSDBFO(9, JOLD, path, nd, status);
        ASSERT_EQ(status, 0);
        // A whole header that fails its checks: nothing applied, the journal set aside.
        const bool damaged_header = c.flip >= 0 && static_cast<std::size_t>(c.flip) < kHeaderBytes;
        EXPECT_EQ(Said("DATABASE file restored to its last save"), !damaged_header);
        EXPECT_EQ(Said("journal beside the DATABASE file is damaged"), damaged_header);
        EXPECT_EQ(Said("The journal is kept as J.MOD-journal.bad"), damaged_header);
        EXPECT_EQ(Exists(path + "-journal.bad"), damaged_header);
        EXPECT_FALSE(LiveJournal(path + "-journal"));
        const std::vector<std::int32_t> sixth = Sixth();
        for (std::int32_t b = 0; b < kBlocks; ++b)
            EXPECT_EQ(sixth[b], b < c.whole ? Pattern(b, 5) : -1) << "block " << b;
        DsResetForTests();
    }
}

// A folder this process cannot write: a read-only mount when it runs as root (whom file modes
// do not stop), else mode 0555 on the folder and 0444 on its files. "" when neither can be had.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& dir) : dir_(dir) {
        fs::create_directories(dir_);
        if (::geteuid() == 0)
            mounted_ = std::system(("mount -t tmpfs -o size=4m tmpfs '" + dir_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ReadOnlyFolder() {
        if (mounted_) (void)std::system(("umount '" + dir_.string() + "' 2>/dev/null").c_str());
        else fs::permissions(dir_, fs::perms::owner_all);
    }
    // Makes the folder and everything in it read-only; false when that cannot be done here.
    bool Freeze() {
        if (::geteuid() == 0)
            return mounted_ &&
                   std::system(("mount -o remount,ro '" + dir_.string() + "' 2>/dev/null").c_str()) == 0;
        for (const auto& e : fs::directory_iterator(dir_)) fs::permissions(e.path(), fs::perms::owner_read);
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        return true;
    }

private:
    fs::path dir_;
    bool mounted_ = false;
};

// A model file that cannot be written is refused by name, and a journal beside it is not
// applied (nor lost): it stays for an open that can write the file.
TEST_F(DamagedJournalTest, AReadOnlyModelFileIsRefusedAndItsJournalStays) {
    MakeCrash();
    const fs::path folder = fs::path(File("ro"));
    ReadOnlyFolder ro(folder);
    const std::string model = (folder / "J.MOD").string(), other = (folder / "K.MOD").string();
    fs::copy_file(crash_model, model);
    fs::copy_file(crash_journal, model + "-journal");
    fs::copy_file(crash_model, other);
    if (!ro.Freeze()) GTEST_SKIP() << "no read-only folder can be made here";
    const std::vector<char> journal = Bytes(model + "-journal"), before = Bytes(model);

    Messages().clear();
    Start();
    std::int32_t nd = 0, status = 0;
    DSDBFO(9, JOLD, model, nd, status);
    EXPECT_EQ(status, -14);
    EXPECT_TRUE(Said("The journal J.MOD-journal was not applied:")) << Messages().size();
    EXPECT_TRUE(Said("the file cannot be written (read-only). The journal stays."));
    EXPECT_FALSE(Said("restored to its last save"));
    EXPECT_EQ(Bytes(model + "-journal"), journal);
    EXPECT_EQ(Bytes(model), before);
    DsResetForTests();

    Messages().clear();
    Start();
    DSDBFO(9, JOLD, other, nd, status);
    EXPECT_EQ(status, -11);
    EXPECT_TRUE(Said("read-only")) ;
    EXPECT_TRUE(Said("a session must write it"));
    DsResetForTests();
}

TEST_F(DamagedJournalTest, CloseWithoutSaveRestoresTheLastSave) {
    MakeCrash();
    fs::copy_file(crash_model, path, fs::copy_options::overwrite_existing);
    fs::copy_file(crash_journal, path + "-journal", fs::copy_options::overwrite_existing);
    // An intact journal brings every block back, and the reopened directory reads them.
    Messages().clear();
    Start();
    std::int32_t nd = 0, status = -99;
    DSDBFO(9, JOLD, path, nd, status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(Said("4 records copied back"));
    EXPECT_TRUE(Reported("has previously NOT BEEN CLOSED properly"));
    std::string name;
    std::int32_t mt = 0, mf = 0, ms = 0;
    DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    for (std::int32_t b = 0; b < kBlocks; ++b) EXPECT_TRUE(BlockIntact(b, JLNPAG)) << b;

    // Changed pages written back by the frame search, then a close without a save.
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < kBlocks; ++b) {
        std::int32_t a = PageAddress(b);
        S.w(DSIADR(a, JLNPAG, 0) + 5) = -7;
        DsMark(S.MMAP(b));
    }
    for (std::int32_t b = 0; b < kBlocks; ++b) {
        DsOwnerScope owner(1);
        DSIFWR(9, JLNPAG, S.FMAP(b), 1, S.MMAP(b), S.mem, status);
    }
    EXPECT_EQ(Sixth(), std::vector<std::int32_t>(kBlocks, -7));
    std::int32_t u = 9, d = 1;
    DSDIRS(u, d, 3, status);
    EXPECT_EQ(status, 0);
    for (std::int32_t b = 0; b < kBlocks; ++b) EXPECT_EQ(Sixth()[b], Pattern(b, 5)) << b;
    EXPECT_FALSE(LiveJournal(path + "-journal"));
    DSDBFS(0, 0, status);
    EXPECT_FALSE(Exists(path + "-journal"));
}

// A session killed after a commit leaves the empty journal it kept for its next save: the
// reopen applies nothing and says nothing about a restore. The next round writes
// over the kept journal: the earlier round's entries beyond its own are never applied.
TEST_F(DamagedJournalTest, AnEmptyJournalIsRemovedAndAKeptOneWrittenOver) {
    MakeSaved();
    std::int32_t u = 9, d = 1, status = 0;
    DsState& S = DsMem();
    for (std::int32_t b = 0; b < kBlocks; ++b) records.push_back(S.FMAP(b));
    auto set_sixth = [&](std::int32_t b, std::int32_t value) {
        std::int32_t a = PageAddress(b);
        S.w(DSIADR(a, JLNPAG, 0) + 5) = value;
        DsMark(S.MMAP(b));
    };
    for (std::int32_t b = 0; b < kBlocks; ++b) set_sixth(b, -5);
    DSDIRS(u, d, 2, status);  // every block journaled, then committed
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(Exists(path + "-journal"));
    EXPECT_FALSE(LiveJournal(path + "-journal"));
    const std::vector<char> empty = Bytes(path + "-journal");
    ASSERT_GT(empty.size(), kHeaderBytes + kBlocks * kEntryBytes);
    // The next round journals block 0 alone (the others count as clean here), so the entries
    // of blocks 1-3 from the round before, with their images before it, stay in the file.
    for (std::int32_t b = 1; b < kBlocks; ++b) S.CDPAG((S.MMAP(b) - 1) / JLNPAG) = 1;
    set_sixth(0, -9);
    {
        DsOwnerScope owner(1);
        DSIFWR(9, JLNPAG, S.FMAP(0), 1, S.MMAP(0), S.mem, status);
        ASSERT_EQ(status, 0);
    }
    EXPECT_TRUE(LiveJournal(path + "-journal"));
    EXPECT_EQ(fs::file_size(path + "-journal"), empty.size());
    fs::copy_file(path, crash_model, fs::copy_options::overwrite_existing);
    fs::copy_file(path + "-journal", crash_journal, fs::copy_options::overwrite_existing);
    DsResetForTests();

    struct Case {
        const char* what;
        bool live;                          // the live journal, else the empty one
        std::vector<std::int32_t> sixth;    // word 6 of each block after the reopen
    };
    for (const Case& c : {Case{"killed inside the round", true, {-5, -5, -5, -5}},
                          Case{"killed after the commit", false, {-9, -5, -5, -5}}}) {
        fs::copy_file(crash_model, path, fs::copy_options::overwrite_existing);
        if (c.live)
            fs::copy_file(crash_journal, path + "-journal", fs::copy_options::overwrite_existing);
        else
            WriteBytes(path + "-journal", empty, kHeaderBytes);
        Messages().clear();
        Start();
        std::int32_t nd = 0;
        DSDBFO(9, JOLD, path, nd, status);
        ASSERT_EQ(status, 0) << c.what;
        EXPECT_EQ(Said("1 records copied back"), c.live) << c.what;
        EXPECT_EQ(Said("restored to its last save"), c.live) << c.what;
        EXPECT_FALSE(LiveJournal(path + "-journal")) << c.what;
        EXPECT_EQ(Sixth(), c.sixth) << c.what;
        DsResetForTests();
        EXPECT_FALSE(Exists(path + "-journal")) << c.what;  // gone with the unit's close
    }
}

// A save of one directory commits that directory only: pages another directory's frame search
// wrote back stay in the journal, and a crash then gives each directory its own last save.
TEST_F(DamagedJournalTest, SaveOfOneDirectoryKeepsTheOthersJournaled) {
    Start();
    NewModel(9, path, 16 * JLNPAG);
    MakeBlock(0, JLNPAG);
    OpenNewDirectory(9, 2, 16 * JLNPAG);
    MakeBlock(0, JLNPAG);
    std::int32_t status = 0;
    DSDBFS(9, 2, status);
    ASSERT_EQ(status, 0);
    DsState& S = DsMem();
    std::int32_t record[3] = {};
    for (std::int32_t d : {1, 2}) {
        DSDIRC(9, d, status);
        S.w(S.MMAP(0) + 5) = -d;
        DsMark(S.MMAP(0));
        record[d] = S.FMAP(0);
    }
    {  // directory 2's page thrown out by the frame search
        DsOwnerScope owner(2);
        DSIFWR(9, JLNPAG, S.FMAP(0), 1, S.MMAP(0), S.mem, status);
    }
    std::int32_t u = 9, d = 1;
    DSDIRS(u, d, 2, status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(Exists(path + "-journal"));
    recio::flush_all();
    fs::copy_file(path, crash_model, fs::copy_options::overwrite_existing);
    fs::copy_file(path + "-journal", crash_journal, fs::copy_options::overwrite_existing);
    DsResetForTests();
    fs::copy_file(crash_model, path, fs::copy_options::overwrite_existing);
    fs::copy_file(crash_journal, path + "-journal", fs::copy_options::overwrite_existing);

    Start();
    std::int32_t nd = 0;
    DSDBFO(9, JOLD, path, nd, status);
    ASSERT_EQ(status, 0);
    const std::vector<std::int32_t> words = ReadWords(path);
    EXPECT_EQ(words[std::size_t(record[1] - 1) * JLNPAG + 5], -1);  // directory 1: its new save
    EXPECT_EQ(words[std::size_t(record[2] - 1) * JLNPAG + 5], Pattern(0, 5));  // 2: its last
}

// ---------------------------------------------------------------- the fatal path

TEST_F(JournalTest, FatalPathSavesButIsNotCountedClean) {
    const std::string path = File("F.MOD");
    Start();
    NewModel(9, path);
    MakeBlock(0, 100);
    EXPECT_EQ(StopCode([] { DsErr(-3, "DSIADR", {1, 2}); }), 1);
    EXPECT_FALSE(Exists(path + "-journal"));
    const std::vector<std::int32_t> words = ReadWords(path);
    EXPECT_EQ(words[4], words[5] + 1);  // opened once more than closed
    DsResetForTests();
    Messages().clear();
    Start();
    std::int32_t nd = 0, status = -99;
    DSDBFO(9, JOLD, path, nd, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Reported("has previously NOT BEEN CLOSED properly"));
    std::string name;
    std::int32_t mt = 0, mf = 0, ms = 0;
    DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(BlockIntact(0, 100));  // the user's work was saved
}

// ---------------------------------------------------------------- names and second opens

TEST_F(JournalTest, FileNamesAreShownAsTheyAre) {
    const std::string path = File("x$$y.MOD");
    Start();
    NewModel(9, path);
    std::int32_t status = 0;
    DSDBFS(0, 0, status);
    // An unclean end: one more open than close.
    std::vector<std::int32_t> words = ReadWords(path);
    PatchWord(path, 4, words[5] + 3);
    DsResetForTests();
    Start();
    std::int32_t nd = 0;
    DSDBFO(9, JOLD, path, nd, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Reported("x$$y.MOD"));
    EXPECT_TRUE(Reported("No. times opened =      4 and closed =      1"));
}

TEST_F(JournalTest, SecondUnitOnOneFileGetsTheLockMessage) {
    const std::string path = File("TWO.MOD");
    Start();
    NewModel(9, path);
    Messages().clear();
    std::int32_t nd = 0, status = 0;
    DSDBFO(10, JOLD, path, nd, status);
    EXPECT_EQ(status, -11);
    EXPECT_TRUE(Said("The file is in use by another session"));
    EXPECT_FALSE(Said("UNIT ALREADY OPEN"));
}

// ---------------------------------------------------------------- damaged descriptors

TEST_F(JournalTest, DamagedDescriptorsAreRefusedAtOpen) {
    const std::string path = File("D.MOD");
    Start();
    NewModel(9, path, 64 * JLNPAG, 4, 8);
    std::int32_t tab = 0, key = 0, val = 0, arr = 0, iktab = 0;
    DSTAB(tab, "T", JINIT, "");
    DSFLD(key, "T.K", JIKEY, iktab, 8, JNONE, JNONE, "");
    const std::int32_t keytab = iktab;
    iktab = JNONE;
    DSFLD(val, "T.V", JIVAR, iktab, JNONE, JNONE, JNONE, "");
    iktab = JNONE;
    DSFLD(arr, "T.A", JIARF, iktab, JNONE, 5, JNONE, "");
    std::int32_t status = 0, a = -1;
    DSDIRU(9, 1, 0, " ", status);
    DSRECN(tab, a, status);
    std::int32_t k = 7, v = 8;
    DSXI2(JPUT, tab, a, key, k, val, v);
    DSDBFS(0, 0, status);
    ASSERT_EQ(status, 0);
    DsResetForTests();

    // Stream words of the control area: directory 1 starts at record 2.
    const std::int64_t p = JLNFRC;  // word 1 of record 2, 0-based
    const std::int32_t mxtab = 4;
    auto field_word = [&](std::int32_t f, int w) { return p + 29LL * mxtab - 1 + 31LL * f + w; };
    auto table_word = [&](std::int32_t t, int w) { return p + 1 + 29LL * t + w; };
    using namespace dsw;
    struct Case {
        const char* what;
        std::int64_t word;
        std::int32_t value;
        const char* says;
    };
    const Case cases[] = {
        {"offset far beyond", field_word(val, IOFLD), 50000000, "lies at byte"},
        {"offset negative", field_word(val, IOFLD), -1000000, "lies at byte"},
        {"offset one past", field_word(arr, IOFLD), 1000, "lies at byte"},
        {"array length", field_word(arr, LAFLD), 5000, "lies at byte"},
        {"array length zero", field_word(arr, LAFLD), 0, "has array length"},
        {"kind", field_word(val, KDFLD), 999, "has kind"},
        {"table of a field", field_word(val, IDTBF), 40, "belongs to table"},
        {"key link", field_word(key, IKTAB), 99, "has key sub-table"},
        {"key link to a data table", field_word(key, IKTAB), tab, "has key sub-table"},
        {"field link", field_word(val, INFLD), -5, "field link"},
        {"record length", table_word(tab, ILTAB), 2000000000, "has record length"},
        {"first field", table_word(tab, IFFLD), 12345, "field link or count"},
        {"key table back link", table_word(keytab, IFFLD), val, "has key sub-table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<char> before = Bytes(path);
        std::int32_t old = 0;
        std::memcpy(&old, before.data() + c.word * 4, 4);
        PatchWord(path, c.word, c.value);
        const std::vector<char> damaged = Bytes(path);
        Start();
        std::int32_t nd = 0;
        DSDBFO(9, JOLD, path, nd, status);
        ASSERT_EQ(status, 0);
        const std::vector<char> opened = Bytes(path);
        std::string name;
        std::int32_t mt = 0, mf = 0, ms = 0;
        DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
        EXPECT_EQ(status, -13);
        EXPECT_TRUE(Said(c.says));
        EXPECT_EQ(Bytes(path), opened);  // the directory's words are untouched
        DSDBFS(0, 0, status);
        DsResetForTests();
        PatchWord(path, c.word, old);
    }
    // Mended again, the directory opens and its RECORD reads back.
    Start();
    std::int32_t nd = 0;
    DSDBFO(9, JOLD, path, nd, status);
    std::string name;
    std::int32_t mt = 0, mf = 0, ms = 0;
    DSDIRO(9, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
    ASSERT_EQ(status, 0);
    std::int32_t k2 = 0, v2 = 0;
    DSXI2(JGET, tab, a, key, k2, val, v2);
    EXPECT_EQ(k2, 7);
    EXPECT_EQ(v2, 8);
}

}  // namespace
}  // namespace quillane::dstest
