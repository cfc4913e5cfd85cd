// Tests of the storage system: MD-files written and read back through the page buffers, their
// headers and byte order, damaged files, the CD-arrays and allocation, the control parameters
// and the toolkit's area table.
#include <gtest/gtest.h>

#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

constexpr int kPrintUnit = 7;

std::int64_t Get(const char* key) {
    std::int64_t v = 0;
    IDHS00(key, v, 2);
    return v;
}
void Set(const char* key, std::int64_t v) { IDHS00(key, v, 1); }

std::string Padded(std::string_view s, std::size_t n) {
    std::string r(s);
    r.resize(n, ' ');
    return r;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class Storage : public ::testing::Test {
  protected:
    void SetUp() override {
        recio::reset();
        DhsResetForTests();
        ToolkitResetForTests();
        AuxlibResetForTests();  // the scratch prefix follows TMPDIR
        DhsSetLineWriter([](std::string_view) {});
        std::int32_t stars = 5, level = 2;
        MESSAG(6, stars, level);
        static const fs::path base = fs::temp_directory_path();
        dir_ = base / ("ombrix-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("TMPDIR", dir_.c_str(), 1);
        old_ = fs::current_path();
        fs::current_path(dir_);  // the library's message log lands here
        log_ = (dir_ / "print.log").string();
        recio::OpenOptions o;
        o.file = log_;
        o.status = "REPLACE";
        ASSERT_EQ(recio::open(kPrintUnit, o), 0);
    }
    void TearDown() override {
        DhsResetForTests();  // closes the message log
        recio::reset();
        fs::current_path(old_);
        fs::remove_all(dir_);
        unsetenv("TMPDIR");
    }

    // Starts the toolkit with one MD-file on unit 12 and a pool of `length` words.
    void Start(std::int64_t length = 40000, std::int64_t nwr = 256) {
        Set("LENGT", length);
        Set("NWR", nwr);
        std::int32_t areas = 10, error = 0;
        const std::int32_t cd[2] = {10, 11};
        std::int32_t md[1] = {12};
        VESKOL(kPrintUnit, -1, areas, cd, 1, md, error);
        ASSERT_EQ(error, 0) << Printed();
        MACL02(1);
        ASSERT_EQ(DhsError(), 0);
    }

    std::string Open(const std::string& name, const char* status, std::int64_t iu = 12,
                     std::int64_t file = 1) {
        std::string path = Padded((dir_ / name).string(), 512);
        std::string st = Padded(status, 8);
        std::int64_t nws = 1;
        MAOP02(file, nws, iu, path, st);
        return Trimmed(st);
    }

    // Starts the toolkit with a new MD-file 1 called `name`; returns the words the pool's buffers
    // hold.
    std::int64_t StartNewFile(const std::string& name) {
        Start();
        EXPECT_EQ(Open(name, "NEW"), "EMPTY") << Printed();
        return dhs::S().nbuf * dhs::S().NWR;
    }

    std::string Printed() {
        recio::flush(kPrintUnit);
        std::ifstream in(log_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_, old_;
    std::string log_;
};

TEST_F(Storage, WordsSurviveCloseAndReopenThroughSmallPool) {
    Start();
    Set("DIRTRA", 2000);
    ASSERT_EQ(Open("big.kin", "NEW"), "EMPTY") << Printed();
    constexpr std::int64_t kWords = 300000;
    std::int64_t file = 1;
    const std::int64_t base = IAMD03(file, kWords);
    ASSERT_GT(base, 0) << Printed();
    std::mt19937_64 rng(42);
    std::vector<double> ref(kWords);
    for (auto& v : ref) v = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    // Sequential passes of pieces of mixed sizes: small ones through the buffers, large
    // page-aligned ones straight to the file (over pages that buffers may hold).
    int direct = 0;
    auto sequential_pass = [&] {
        for (auto& v : ref) v = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
        std::int64_t at = 0;
        while (at < kWords) {
            const std::int64_t offset = (base - 1 + at) % 256;
            std::int64_t n = 1 + rng() % 700;
            if (rng() % 3 == 0) n = offset == 0 ? 256 * (8 + rng() % 12) : 256 - offset;
            n = std::min(n, kWords - at);
            if (n >= 2000 && offset == 0) ++direct;
            std::int64_t ipt = base + at;
            MAWT02(1, ipt, n, ref.data() + at);
            ASSERT_EQ(DhsError(), 0) << Printed();
            ASSERT_EQ(ipt, base + at + n);
            at += n;
        }
    };
    // Scattered rewrites of single words and short runs.
    auto scattered = [&] {
        for (int i = 0; i < 3000; ++i) {
            const std::int64_t p = rng() % (kWords - 10), n = 1 + rng() % 10;
            for (std::int64_t j = 0; j < n; ++j) ref[p + j] = static_cast<double>(rng() % 100000);
            std::int64_t ipt = base + p;
            MAWT02(1, ipt, n, ref.data() + p);
        }
    };
    sequential_pass();
    scattered();
    sequential_pass();
    scattered();
    EXPECT_GT(direct, 20);
    ASSERT_EQ(DhsError(), 0);
    MACL02(1);
    ASSERT_EQ(DhsError(), 0) << Printed();

    ASSERT_EQ(Open("big.kin", "OLD"), "OLD") << Printed();
    std::vector<double> back(kWords, 0.0);
    std::int64_t at = 0;
    while (at < kWords) {
        const std::int64_t offset = (base - 1 + at) % 256;
        std::int64_t n = 1 + rng() % 700;
        if (rng() % 3 == 0) n = offset == 0 ? 256 * (8 + rng() % 12) : 256 - offset;
        n = std::min(n, kWords - at);
        std::int64_t ipt = base + at;
        MARD02(1, ipt, n, back.data() + at);
        ASSERT_EQ(DhsError(), 0) << Printed();
        at += n;
    }
    std::int64_t mismatches = 0;
    for (std::int64_t i = 0; i < kWords; ++i) mismatches += back[i] != ref[i];
    EXPECT_EQ(mismatches, 0);
    // The account came back with the file: a new area lies behind the old one.
    file = 1;
    EXPECT_GE(IAMD03(file, 10), base + kWords);
}

// The words of file 1 from address `from` on, as a reader of the file sees them: eight bytes a
// word from the file's start.
std::vector<double> FileWords(const fs::path& path, std::int64_t from, std::int64_t count) {
    std::ifstream in(path, std::ios::binary);
    in.seekg((from - 1) * 8);
    std::vector<double> words(static_cast<std::size_t>(count), -1.0);
    in.read(reinterpret_cast<char*>(words.data()), count * 8);
    return words;
}

// A file written page by page through a pool of far fewer buffers: stolen modified pages leave
// with the modified pages behind them. Two areas written in turns make a ring where the buffer
// used after a page's is not the next page's, so the pages behind are also found through the
// hashing table. Every word lands at its address, read back in a later session and read plainly
// from the file.
TEST_F(Storage, PagesStolenInOrderLandAtTheirAddresses) {
    const std::int64_t pool_words = StartNewFile("order.kin");
    ASSERT_EQ(DhsError(), 0) << Printed();
    const std::int64_t kArea = 4 * pool_words;
    std::int64_t file = 1;
    const std::int64_t first = IAMD03(file, kArea), second = IAMD03(file, kArea);
    ASSERT_GT(first, 0) << Printed();
    ASSERT_EQ(second, first + kArea);
    auto value = [](std::int64_t address) { return 0.5 * static_cast<double>(address); };
    // The first half of each area alone, the second halves in turns, 100 words a write.
    auto write = [&](std::int64_t area, std::int64_t from, std::int64_t to) {
        std::vector<double> piece(100);
        for (std::int64_t at = area + from; at < area + to; at += 100) {
            for (std::int64_t i = 0; i < 100; ++i) piece[static_cast<std::size_t>(i)] = value(at + i);
            std::int64_t ipt = at;
            MAWT02(1, ipt, std::min<std::int64_t>(100, area + to - at), piece.data());
        }
    };
    write(first, 0, kArea / 2);
    write(second, 0, kArea / 2);
    for (std::int64_t at = kArea / 2; at < kArea; at += 1000) {
        write(first, at, std::min(at + 1000, kArea));
        write(second, at, std::min(at + 1000, kArea));
    }
    ASSERT_EQ(DhsError(), 0) << Printed();
    MACL02(1);
    ASSERT_EQ(DhsError(), 0) << Printed();

    DhsResetForTests();  // a later session
    ToolkitResetForTests();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(Open("order.kin", "OLD"), "OLD") << Printed();
    std::vector<double> back(static_cast<std::size_t>(2 * kArea), -1.0);
    std::int64_t ipt = first;
    MARD02(1, ipt, 2 * kArea, back.data());
    ASSERT_EQ(DhsError(), 0) << Printed();
    const std::vector<double> plain = FileWords(dir_ / "order.kin", first, 2 * kArea);
    std::int64_t wrong = 0, wrong_plain = 0;
    for (std::int64_t i = 0; i < 2 * kArea; ++i) {
        wrong += back[static_cast<std::size_t>(i)] != value(first + i);
        wrong_plain += plain[static_cast<std::size_t>(i)] != value(first + i);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrong_plain, 0);
    EXPECT_EQ(back[0], value(first));
    EXPECT_EQ(plain[static_cast<std::size_t>(2 * kArea - 1)], value(second + kArea - 1));
}

// A write-back that the file system refuses part way (the file-size limit stands in for a full
// disk) fails the write that needed the buffer, with the page writer's lines, and leaves every
// page it was to write modified: once the limit is lifted, the close writes them all and a later
// session reads every word written before the failure. In a child process.
TEST_F(Storage, FailedWriteBackLeavesItsPagesModified) {
    const std::int64_t pool_words = StartNewFile("full.kin");
    ASSERT_EQ(DhsError(), 0) << Printed();
    const std::int64_t kWords = 4 * pool_words;
    std::int64_t file = 1;
    const std::int64_t base = IAMD03(file, kWords);
    ASSERT_GT(base, 0) << Printed();
    auto value = [](std::int64_t address) { return 1.0 + 0.25 * static_cast<double>(address); };
    auto run = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        // Room for the pool's words and a little: the first run past it is cut short.
        const rlim_t room = static_cast<rlim_t>((base + pool_words + pool_words / 8) * 8);
        rlimit limit{room, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<double> piece(100);
        std::int64_t written = 0;
        for (std::int64_t at = base; at < base + kWords && DhsError() == 0; at += 100) {
            for (std::int64_t i = 0; i < 100; ++i) piece[static_cast<std::size_t>(i)] = value(at + i);
            std::int64_t ipt = at;
            MAWT02(1, ipt, 100, piece.data());
            if (DhsError() == 0) written = at + 100 - base;
        }
        const std::string printed = Printed();
        const bool told = printed.find("ERROR WRITING BUFFER TO FILE") != std::string::npos;
        std::fprintf(stderr, "failed %d told %d past the pool %d\n", DhsError() < 0, told, written > pool_words);
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        DhsSetError(0);
        MACL02(1);
        DhsResetForTests();
        ToolkitResetForTests();
        Start();
        if (Open("full.kin", "OLD") != "OLD") std::_Exit(2);
        std::vector<double> back(static_cast<std::size_t>(written), -1.0);
        std::int64_t ipt = base;
        MARD02(1, ipt, written, back.data());
        const std::vector<double> plain = FileWords(dir_ / "full.kin", base, written);
        std::int64_t wrong = 0;
        for (std::int64_t i = 0; i < written; ++i)
            wrong += back[static_cast<std::size_t>(i)] != value(base + i) ||
                     plain[static_cast<std::size_t>(i)] != value(base + i);
        std::fprintf(stderr, "read %d wrong %lld\n", DhsError() == 0, static_cast<long long>(wrong));
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^failed 1 told 1 past the pool 1\nread 1 wrong 0\n$");
}


// ---------------------------------------------------------------- headers, byte order, damage

// A KIN file built unit by unit: numbers are written in the byte order asked for, texts as
// characters (the same in both orders).
struct RawFile {
    std::vector<std::uint32_t> units;
    std::vector<bool> text;
    void Number(std::uint32_t v) { units.push_back(v), text.push_back(false); }
    void Text(const char* four) {
        std::uint32_t v;
        std::memcpy(&v, four, 4);
        units.push_back(v), text.push_back(true);
    }
    void Name(const char* eight) {
        Number(2051);
        Text(eight);
        Text(eight + 4);
    }
    void Write(const fs::path& path, bool swapped, std::size_t words) const {
        std::vector<std::uint32_t> out(units);
        out.resize(2 * words, 0);
        if (swapped)
            for (std::size_t i = 0; i < units.size(); ++i)
                if (!text[i]) out[i] = __builtin_bswap32(out[i]);
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() * 4));
    }
};

// Header of an "OMBRIX" record of body length `length` (format `version`), the extent
// 266 words, then "IEND"; data units 1..20 at half word 513 (word 257).
RawFile KinFile(std::uint32_t length = 7, std::uint32_t version = 2) {
    RawFile r;
    r.Name("OMBRIX  ");
    const std::uint32_t body[7] = {length, length == 3 ? 532u : 0u, 1, version, 266, 0, 0};
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(length, 7); ++i) r.Number(body[i]);
    for (std::uint32_t i = 7; i < length; ++i) r.Number(0);
    r.Name("IEND    ");
    for (std::uint32_t v : {5u, 0u, 0u, 0u, 0u}) r.Number(v);
    while (r.units.size() < 512) r.Number(0);
    for (std::uint32_t v = 1; v <= 20; ++v) r.Number(v);
    return r;
}

TEST_F(Storage, ByteOrderIsDetectedAndUndone) {
    struct Case {
        bool swapped;
        const char* status;
        const char* status_out;
        std::int64_t flag;
        bool message;
    };
    const Case cases[] = {
        {false, "READ", "READ", -2, false},
        {true, "READ", "READ", 2, false},
        {false, "OLD", "OLD", -2, false},
        {true, "OLD", "OLD", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.swapped ? "swapped " : "native ") + c.status);
        DhsResetForTests();
        ToolkitResetForTests();
        Start();
        KinFile().Write(dir_ / "res.kin", c.swapped, 266);
        EXPECT_EQ(Open("res.kin", c.status, 0), c.status_out) << Printed();
        ASSERT_EQ(DhsError(), 0) << Printed();
        EXPECT_EQ(IBYO00(0, 1), c.flag);
        std::int32_t units[20] = {};
        std::int64_t ipt = 513;
        MARS02(1, ipt, 20, units);
        ASSERT_EQ(DhsError(), 0) << Printed();
        for (int i = 0; i < 20; ++i) EXPECT_EQ(units[i], i + 1) << i;
        EXPECT_EQ(Printed().find("File is swapped, only read access is allowed.") != std::string::npos, c.message);
        // Swapped or read-only files refuse writing.
        if (c.swapped || std::string(c.status) == "READ") {
            std::int32_t one = 5;
            ipt = 513;
            MAWS02(1, ipt, 1, &one);
            EXPECT_EQ(DhsError(), -219);
        }
        MACL02(1);
    }
}

TEST_F(Storage, OnlyKinNamesAreCheckedForByteOrder) {
    struct Case {
        const char* name;
        std::int64_t flag;
    };
    for (const Case& c : {Case{"res.kin", 2}, Case{"RES.KIN", 2}, Case{"res.kin.dat", -2}, Case{"res.dat", -2}}) {
        SCOPED_TRACE(c.name);
        DhsResetForTests();
        ToolkitResetForTests();
        Start();
        KinFile().Write(dir_ / c.name, true, 266);
        EXPECT_EQ(Open(c.name, "READ", 0), "READ") << Printed();
        ASSERT_EQ(DhsError(), 0) << Printed();
        EXPECT_EQ(IBYO00(0, 1), c.flag);
        // Read in native order, the count unit of the first name item comes reversed.
        std::int32_t first = 0;
        std::int64_t ipt = 1;
        MARS02(1, ipt, 1, &first);
        EXPECT_EQ(first, c.flag == 2 ? 2051 : static_cast<std::int32_t>(__builtin_bswap32(2051u)));
        MACL02(1);
    }
}

TEST_F(Storage, DamagedHeadersAreRefused) {
    struct Case {
        const char* what;
        RawFile file;
        std::int64_t ierr;
        const char* status;
    };
    RawFile cyclic = KinFile();
    // Replace "IEND" by an "IEXT" record whose address leads back to the start.
    cyclic.units.resize(10);
    cyclic.text.resize(10);
    cyclic.Name("IEXT    ");
    for (std::uint32_t v : {4u, 0u, 1u, 0u}) cyclic.Number(v);
    while (cyclic.units.size() < 512) cyclic.Number(0);
    const Case cases[] = {
        {"length 11", KinFile(11), -204, "ERROR"},
        {"version 3", KinFile(7, 3), -204, "ERROR"},
        {"header that loops", cyclic, -204, "ERROR"},
        {"version 1 (length 3)", KinFile(3, 2), 0, "OLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DhsResetForTests();
        ToolkitResetForTests();
        Start();
        c.file.Write(dir_ / "bad.kin", false, 266);
        const std::string st = Open("bad.kin", "OLD", 0);
        EXPECT_EQ(DhsError(), c.ierr) << Printed();
        EXPECT_EQ(st, c.status);
        DhsSetError(0);
    }
}

TEST_F(Storage, NewHeaderLayout) {
    Start();
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    const std::string name = "abcdefghijklmnop.kin";  // 20 characters
    { std::ofstream(name) << "old contents"; }
    std::string path = Padded(name, 512), st = Padded("NEW", 8);
    std::int64_t nws = 1;
    MAOP02(1, nws, 12, path, st);
    EXPECT_EQ(Trimmed(st), "EMPTY") << Printed();
    EXPECT_TRUE(fs::exists(name + ".bak"));
    // An open file cannot be opened again.
    st = Padded("OLD", 8);
    MAOP02(1, nws, 12, path, st);
    EXPECT_EQ(DhsError(), -208);
    DhsSetError(0);
    MACL02(1);
    ASSERT_EQ(DhsError(), 0) << Printed();
    std::ifstream in(name, std::ios::binary);
    std::vector<std::uint32_t> u(60);
    in.read(reinterpret_cast<char*>(u.data()), 240);
    fs::current_path(old);
    auto text = [&](int unit) { return std::string(reinterpret_cast<const char*>(&u[unit - 1]), 4); };
    EXPECT_EQ(u[0], 2051u);
    EXPECT_EQ(text(2) + text(3), "OMBRIX  ");
    EXPECT_EQ(u[3], 7u);
    EXPECT_EQ(u[6], 2u);                        // format 2
    EXPECT_EQ(text(12) + text(13), "FILENAME");
    EXPECT_EQ(u[13], 7u);                       // L = 1 + a text item of 6 units
    EXPECT_EQ(u[14], 20u * 256 + 6);
    EXPECT_EQ(text(16), "abcd");
    EXPECT_EQ(text(22) + text(23), "ALLOCATE");
    EXPECT_EQ(u[23], 21u);
    EXPECT_EQ(u[24], 2u);                       // account state
    EXPECT_EQ(u[26], 25u);                      // ISAV
    EXPECT_EQ(text(46) + text(47), "IEND    ");
    EXPECT_EQ(u[47], 5u);
}

// Starts the toolkit with MD-file 1 on unit 12 and MD-file 2 on unit 13.
void StartTwoFiles() {
    Set("LENGT", 40000);
    Set("NWR", 256);
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[2] = {12, 13};
    VESKOL(kPrintUnit, -1, areas, cd, 2, md, error);
    ASSERT_EQ(error, 0);
    MACL02(1);
    MACL02(2);
    ASSERT_EQ(DhsError(), 0);
}

// Puts an "EXTEND" record (the file continues past word `limit` in the file `ext_path`) in
// place of the "IEND" record of MD-file 1's header, and a new "IEND" after it.
void AddExtendRecord(std::int64_t limit, const std::string& ext_path) {
    std::int64_t a = 1;
    for (int n = 0; n < 10; ++n) {
        std::int32_t head[4];
        std::int64_t ip = a;
        MARS02(1, ip, 4, head);
        ASSERT_EQ(DhsError(), 0);
        if (std::string(reinterpret_cast<const char*>(head + 1), 8) == "IEND    ") break;
        a += 3 + head[3];
    }
    std::vector<std::int32_t> units;
    auto name = [&](const char* eight) {
        units.push_back(2051);
        std::int32_t w[2];
        std::memcpy(w, eight, 8);
        units.insert(units.end(), w, w + 2);
    };
    std::string text = ext_path;
    std::int64_t n = 0, m = 0;
    std::int32_t item[24] = {};
    TXTPAK(text, n, item, m, 1);
    name("EXTEND  ");
    for (std::int64_t v : {5 + m, limit, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}})
        units.push_back(static_cast<std::int32_t>(v));
    units.insert(units.end(), item, item + m);
    name("IEND    ");
    for (int v : {5, 0, 0, 0, 0}) units.push_back(v);
    MAWS02(1, a, static_cast<std::int64_t>(units.size()), units.data());
    ASSERT_EQ(DhsError(), 0);
}

TEST_F(Storage, WordsContinueIntoTheExtensionFile) {
    StartTwoFiles();
    constexpr std::int64_t kLimit = 3 * 256;  // MD-file 1 holds words 1..768
    ASSERT_EQ(Open("ext.kin", "NEW", 13, 2), "EMPTY") << Printed();
    MACL02(2);
    ASSERT_EQ(Open("base.kin", "NEW"), "EMPTY") << Printed();
    AddExtendRecord(kLimit, (dir_ / "ext.kin").string());
    MACL02(1);
    ASSERT_EQ(DhsError(), 0) << Printed();

    // Without a packet reserved for the extension the file cannot be opened.
    Open("base.kin", "OLD");
    EXPECT_EQ(DhsError(), -7);
    EXPECT_NE(Printed().find("Unable to open Extension file:" + (dir_ / "ext.kin").string()), std::string::npos);
    DhsSetError(0);
    MACL02(1);
    DhsSetError(0);

    ASSERT_TRUE(DhsReserveExtension(1, 2, 13));
    ASSERT_EQ(Open("base.kin", "OLD"), "EXTEND") << Printed();
    ASSERT_EQ(DhsError(), 0) << Printed();
    // 2000 single words = file words 257..1256, across the limit.
    std::int64_t file = 1;
    const std::int64_t at = IAMS03(file, 2000);
    ASSERT_EQ(at, 2 * 257 - 1) << Printed();
    std::mt19937 rng(7);
    std::vector<std::int32_t> ref(2000);
    for (auto& v : ref) v = static_cast<std::int32_t>(rng());
    std::int64_t ipt = at;
    MAWS02(1, ipt, 2000, ref.data());
    ASSERT_EQ(DhsError(), 0) << Printed();
    EXPECT_EQ(ipt, at + 2000);
    // Three words from the second half of the file's last word: the first half stays.
    const std::int32_t three[3] = {-1, -2, -3};
    ipt = 2 * kLimit;
    MAWS02(1, ipt, 3, three);
    ASSERT_EQ(DhsError(), 0) << Printed();
    std::copy(three, three + 3, ref.begin() + (2 * kLimit - at));

    auto read_back = [&] {
        std::vector<std::int32_t> back(2000);
        std::int64_t p = at;
        MARS02(1, p, 2000, back.data());
        ASSERT_EQ(DhsError(), 0) << Printed();
        EXPECT_EQ(back, ref);
        // Double-precision items across the limit: file words 700..799.
        std::vector<double> d(100);
        p = 700;
        MARD02(1, p, 100, d.data());
        ASSERT_EQ(DhsError(), 0) << Printed();
        EXPECT_EQ(std::memcmp(d.data(), ref.data() + 2 * (700 - 257), 800), 0);
        std::vector<std::int64_t> w(10);
        p = kLimit - 4;
        MARI02(1, p, 10, w.data());
        ASSERT_EQ(DhsError(), 0) << Printed();
        EXPECT_EQ(std::memcmp(w.data(), ref.data() + 2 * (kLimit - 4 - 257), 80), 0);
    };
    read_back();
    MACL02(1);  // closes the extension file too
    ASSERT_EQ(DhsError(), 0) << Printed();
    // The file keeps its words up to the limit; word 769 is the extension's word 257.
    EXPECT_EQ(fs::file_size(dir_ / "base.kin"), static_cast<std::uintmax_t>(8 * kLimit));
    std::ifstream ext(dir_ / "ext.kin", std::ios::binary);
    ext.seekg(8 * 256);
    std::int32_t word769[2];
    ext.read(reinterpret_cast<char*>(word769), 8);
    EXPECT_EQ(word769[0], ref[2 * (769 - 257)]);
    EXPECT_EQ(word769[1], ref[2 * (769 - 257) + 1]);
    // The close leaves the extension reserved: the file opens again with it.
    ASSERT_EQ(Open("base.kin", "OLD"), "EXTEND") << Printed();
    read_back();
    MACL02(1);
    EXPECT_EQ(DhsError(), 0) << Printed();
}

TEST_F(Storage, RestartTakesTheAccountFromTheFile) {
    Start();
    ASSERT_EQ(Open("r.kin", "NEW"), "EMPTY");
    std::int64_t file = 1;
    const std::int64_t area = IAMD03(file, 5000);
    const double last = 1.5;
    std::int64_t ipt = area + 4999;
    MAWT02(1, ipt, 1, &last);
    ASSERT_EQ(DhsError(), 0) << Printed();
    const std::int64_t ipl1 = ICDR00(10, 15);
    MACL02(1);
    ASSERT_EQ(DhsError(), 0) << Printed();
    // The account of the session is lost, as after a new start of the storage system.
    std::int64_t at = 11;
    CDAC01(10, at, 10, 0);
    EXPECT_EQ(Open("r.kin", "RESTART"), "RESTART") << Printed();
    ASSERT_EQ(DhsError(), 0) << Printed();
    EXPECT_NE(Printed().find("MD-FILE  1 ALLOCATION ACCOUNT MODIFIED"), std::string::npos);
    EXPECT_EQ(ICDR00(10, 11), 2);                 // allocation state
    EXPECT_EQ(ICDR00(10, 15), ipl1);              // end of the allocated part
    EXPECT_EQ(ICDR00(10, 16), 137438952960 + 1);  // limit of the file
    // The next area follows the old ones, and the old words are there.
    EXPECT_EQ(IAMD03(file, 10), ipl1);
    double back = 0;
    ipt = area + 4999;
    MARD02(1, ipt, 1, &back);
    EXPECT_EQ(back, last);
    MACL02(1);
}

// ---------------------------------------------------------------- word movers

TEST_F(Storage, SingleWordsKeepTheOtherHalfOfTheirFileWord) {
    Start();
    ASSERT_EQ(Open("s.kin", "NEW"), "EMPTY");
    std::int64_t file = 1;
    const std::int64_t base = IAMS03(file, 16);  // half-word pointer of a fresh area
    ASSERT_GT(base, 0);
    const std::int32_t all[6] = {10, 11, 12, 13, 14, 15};
    std::int64_t ipt = base;
    MAWS02(1, ipt, 6, all);
    const std::int32_t three[3] = {21, 22, 23};
    ipt = base + 1;  // an even pointer: the second half of a file word
    MAWS02(1, ipt, 3, three);
    EXPECT_EQ(ipt, base + 4);
    std::int32_t back[6] = {};
    ipt = base;
    MARS02(1, ipt, 6, back);
    const std::int32_t expect[6] = {10, 21, 22, 23, 14, 15};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], expect[i]) << i;
    // Integers on a file of 64-bit integers.
    std::int64_t ints[3] = {-5, 1LL << 40, 7};
    file = 1;
    std::int64_t ip = IAMI03(file, 3), ip0 = ip;
    MAWI02(1, ip, 3, ints);
    std::int64_t got[3] = {};
    MARI02(1, ip0, 3, got);
    EXPECT_EQ(got[1], 1LL << 40);
    EXPECT_EQ(got[0], -5);
    // Reading past the written extent fails and leaves the flag set.
    std::int64_t far = 1000000;
    MARD02(1, far, 1, reinterpret_cast<double*>(got));
    EXPECT_EQ(DhsError(), -3);
    std::int64_t unchanged = 7;
    MARS02(1, unchanged, 1, back);
    EXPECT_EQ(unchanged, 7);  // nothing is done while the flag is negative
}

// A pointer read from a damaged file, so large that its word number would not fit in 64 bits:
// every item reader and writer refuses it as a wrong argument and leaves it as it was.
TEST_F(Storage, APointerBeyondTheWordNumberingIsRefused) {
    Start();
    ASSERT_EQ(Open("p.kin", "NEW"), "EMPTY");
    std::int64_t file = 1;
    ASSERT_GT(IAMI03(file, 4), 0);
    std::int64_t ints[2] = {1, 2};
    double reals[2] = {0.5, 1.5};
    std::int32_t halves[2] = {3, 4};
    const struct {
        const char* routine;
        void (*call)(std::int64_t&, std::int64_t*, double*, std::int32_t*);
    } cases[] = {
        {"MARI02", [](std::int64_t& p, std::int64_t* i, double*, std::int32_t*) { MARI02(1, p, 2, i); }},
        {"MARD02", [](std::int64_t& p, std::int64_t*, double* d, std::int32_t*) { MARD02(1, p, 2, d); }},
        {"MARS02", [](std::int64_t& p, std::int64_t*, double*, std::int32_t* h) { MARS02(1, p, 2, h); }},
        {"MAWI02", [](std::int64_t& p, std::int64_t* i, double*, std::int32_t*) { MAWI02(1, p, 2, i); }},
        {"MAWT02", [](std::int64_t& p, std::int64_t*, double* d, std::int32_t*) { MAWT02(1, p, 2, d); }},
        {"MAWS02", [](std::int64_t& p, std::int64_t*, double*, std::int32_t* h) { MAWS02(1, p, 2, h); }},
    };
    for (const auto& c : cases)
        for (std::int64_t far : {std::numeric_limits<std::int64_t>::max() / 2, std::numeric_limits<std::int64_t>::max()}) {
            SCOPED_TRACE(std::string(c.routine) + " at " + std::to_string(far));
            std::int64_t ipt = far;
            c.call(ipt, ints, reals, halves);
            EXPECT_EQ(DhsError(), -2);
            EXPECT_EQ(ipt, far);
            DhsSetError(0);
        }
}

TEST_F(Storage, FillRefusesAFileThatIsNotOpen) {
    Start();
    std::int64_t ip = 1;
    MDCI02(1, ip, 100, 7);  // MD-file 1 was closed by Start
    EXPECT_EQ(DhsError(), -1);
    EXPECT_NE(Printed().find("ERROR RETURN FROM MDCI02"), std::string::npos);
    DhsSetError(0);
    ASSERT_EQ(Open("f.kin", "NEW"), "EMPTY");
    std::int64_t file = 1;
    const std::int64_t at = IAMI03(file, 3000);
    ip = at;
    MDCI02(1, ip, 3000, 7);
    EXPECT_EQ(ip, at + 3000);
    std::vector<std::int64_t> back(3000);
    ip = at;
    MARI02(1, ip, 3000, back.data());
    EXPECT_EQ(std::count(back.begin(), back.end(), 7), 3000);
}

TEST_F(Storage, TextItems) {
    std::string text = "IDENT";
    std::int64_t n = 0, m = 0;
    std::int32_t words[24] = {};
    TXTPAK(text, n, words, m, 1);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(words[0], 1283);
    std::string out(10, 'x');
    TXTPAK(out, n, words, m, 2);
    EXPECT_EQ(out, "IDENT     ");
    words[0] = 5 * 256 + 1;  // one word cannot hold five characters
    TXTPAK(out, n, words, m, 2);
    EXPECT_EQ(out, std::string(10, ' '));
    EXPECT_EQ(n, 0);
}

// ---------------------------------------------------------------- allocation

TEST_F(Storage, ReleasedAreasAreReused) {
    Start();
    ASSERT_EQ(Open("a.kin", "NEW"), "EMPTY");
    std::int64_t f = 1;
    const std::int64_t a = IAMD03(f, 256), b = IAMD03(f, 256), c = IAMD03(f, 256), d = IAMD03(f, 256);
    ASSERT_EQ(b, a + 256);
    ASSERT_EQ(d, c + 256);
    // The last area ends at the end of the allocated part: released, it is handed out again.
    REMD03(1, d, 256);
    EXPECT_EQ(DhsError(), 0);
    EXPECT_EQ(IAMD03(f, 256), d);
    // A double release is a warning.
    Set("IPSWAL", 0);
    REMD03(1, a, 256);
    REMD03(1, a, 256);
    EXPECT_EQ(DhsError(), 1);
    EXPECT_NE(Printed().find("Attempt to release area that was not allocated."), std::string::npos);
    // Areas a and c around b merge with it into one free area of three.
    REMD03(1, c, 256);
    REMD03(1, b, 256);
    EXPECT_EQ(DhsError(), 0);
    EXPECT_EQ(IAMD03(f, 768), a);
    // A request past the file's limit fails with -3, silently with IPSWAL negative.
    Set("IPSWAL", -1);
    EXPECT_EQ(IAMD03(f, 1LL << 40), 0);
    EXPECT_EQ(DhsError(), -3);
}

TEST_F(Storage, ProtectedFileRefusesAllocation) {
    Start();
    ASSERT_EQ(Open("p.kin", "NEW"), "EMPTY");
    std::int64_t f = 1;
    ASSERT_GT(IAMD03(f, 10), 0);
    MACL02(1);
    ASSERT_EQ(Open("p.kin", "READ"), "READ") << Printed();
    f = 1;
    EXPECT_EQ(IAMD03(f, 10), 0);
    EXPECT_EQ(DhsError(), -319);
    EXPECT_NE(Printed().find("File is protected against writing. IFILE="), std::string::npos);
}

// ---------------------------------------------------------------- CD-arrays

TEST_F(Storage, CdArraysGrowAcrossBlocksAndIndexPages) {
    Start(40000, 64);  // blocks of 61 data words, 61 blocks per index page
    std::vector<std::int64_t> words(61 * 61 + 200);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::int64_t>(i * 7 + 1);
    std::int64_t ip = 1;
    NCDW01(3, ip, static_cast<std::int64_t>(words.size()), words.data());
    ASSERT_EQ(DhsError(), 0) << Printed();
    EXPECT_EQ(ip, static_cast<std::int64_t>(words.size()) + 1);
    std::vector<std::int64_t> back(words.size());
    ip = 1;
    NCDR01(3, ip, static_cast<std::int64_t>(back.size()), back.data());
    ASSERT_EQ(DhsError(), 0) << Printed();
    EXPECT_EQ(back, words);
    EXPECT_EQ(ICDR00(3, 61 * 61 + 1), words[61 * 61]);

    struct Bad {
        std::int64_t area, ip, nw, flag;
    };
    for (const Bad& b : {Bad{0, 1, 1, -2}, Bad{3, 0, 1, -2}, Bad{3, 1, -1, -2},
                         Bad{4, 1, 1, -3}, Bad{3, static_cast<std::int64_t>(words.size()), 2, -3}}) {
        DhsSetError(0);
        std::int64_t p = b.ip, w = 0;
        NCDR01(b.area, p, b.nw, &w);
        EXPECT_EQ(DhsError(), b.flag) << b.area << " " << b.ip << " " << b.nw;
    }
    DhsSetError(0);
    // Allocation at the top of a CD-array, like a stack.
    const std::int64_t top = IACD03(5, 0);
    EXPECT_EQ(IACD03(5, 100), top);
    EXPECT_EQ(IACD03(5, 0), top + 100);
    RECD03(5, top, 50);  // not the top area: nothing changes
    EXPECT_EQ(IACD03(5, 0), top + 100);
    RECD03(5, top, 100);
    EXPECT_EQ(IACD03(5, 0), top);
    std::int64_t at = 1;
    CDAC01(6, at, 601, 9);
    EXPECT_EQ(at, 602);
    EXPECT_EQ(ICDR00(6, 601), 9);
}

TEST_F(Storage, CdArrayBlockIsFoundThroughItsNeighbour) {
    Start(40000, 64);  // blocks of 61 data words
    std::vector<std::int64_t> words(200);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::int64_t>(i + 1);
    std::int64_t ip = 1;
    NCDW01(3, ip, 200, words.data());
    ASSERT_EQ(DhsError(), 0) << Printed();
    CLOS02();
    // Damage the index entry of block 1 of array 3 (master-file page 3, entry word 5): it
    // points past the CD-file's written data.
    std::int64_t bad = 1000000, at = 2 * 64 + 5;
    ASSERT_EQ(dhs::PageWrite(dhs::S().master_packet, 1, &bad, at), 1);
    CLOS02();
    struct Case {
        const char* what;
        bool neighbour_buffered;
        std::int64_t value, ierr;
        int warnings;
    };
    const Case cases[] = {
        {"through block 0's link", true, 62, 0, 0},
        {"through the damaged index, retried", false, 0, -1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLOS02();
        const std::size_t before = Printed().size();
        if (c.neighbour_buffered) {
            ASSERT_EQ(ICDR00(3, 1), 1);
        }
        EXPECT_EQ(ICDR00(3, 62), c.value);
        EXPECT_EQ(DhsError(), c.ierr);
        const std::string out = Printed().substr(before);
        int warnings = 0;
        for (std::size_t p = out.find("WARNING FROM IWRB01"); p != std::string::npos;
             p = out.find("WARNING FROM IWRB01", p + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings);
        if (c.warnings) {
            EXPECT_NE(out.find("FLAG = -1000"), std::string::npos);
        }
        DhsSetError(0);
    }
}

// Arrays several times larger than the pool, written in turns so that each steals the other's
// buffers, read back backwards block by block (through the links of evicted blocks) and at
// their first, middle and last words; a long fill of one value after them. Every buffer stays in
// exactly one ring.
TEST_F(Storage, CdArraysLargerThanThePoolReadBackInAnyOrder) {
    Start(40000, 64);  // about 570 buffers of 61 data words: some 35,000 words
    constexpr std::int64_t kWords = 40000, kPiece = 250;
    auto value = [](std::int64_t area, std::int64_t i) { return area * 1000000 + i; };
    std::vector<std::int64_t> piece(kPiece);
    for (std::int64_t from = 1; from <= kWords; from += kPiece)
        for (std::int64_t area : {3, 4}) {
            for (std::int64_t k = 0; k < kPiece; ++k) piece[static_cast<std::size_t>(k)] = value(area, from + k);
            std::int64_t ip = from;
            NCDW01(area, ip, kPiece, piece.data());
            ASSERT_EQ(DhsError(), 0) << Printed();
        }
    std::vector<std::int64_t> back(61);
    for (std::int64_t from = kWords - 60; from >= 1; from -= 61) {
        std::int64_t ip = from;
        NCDR01(3, ip, 61, back.data());
        ASSERT_EQ(DhsError(), 0) << Printed();
        ASSERT_EQ(back.front(), value(3, from));
        ASSERT_EQ(back.back(), value(3, from + 60));
    }
    for (std::int64_t i : {std::int64_t{1}, kWords / 2, kWords}) EXPECT_EQ(ICDR00(4, i), value(4, i)) << i;
    std::int64_t at = 1;
    NCDW01(5, at, 1, &kWords);
    CDAC01(5, at, 3 * kWords, 7);
    ASSERT_EQ(DhsError(), 0) << Printed();
    EXPECT_EQ(at, 3 * kWords + 2);
    for (std::int64_t i : {std::int64_t{1}, std::int64_t{2}, 3 * kWords / 2, 3 * kWords + 1})
        EXPECT_EQ(ICDR00(5, i), i == 1 ? kWords : 7) << i;
    EXPECT_EQ(ICDR00(3, 1), value(3, 1));

    dhs::State& s = dhs::S();
    std::vector<std::int64_t> heads = {s.hash, s.master_packet, s.cdfile_packet};
    for (std::int64_t f = 1; f <= s.NMDF; ++f) heads.push_back(dhs::PacketOf(f));
    for (std::size_t a = 1; a < s.cd_head.size(); ++a) heads.push_back(s.cd_head[a]);
    std::int64_t buffers = 0;
    for (std::int64_t h : heads) {
        for (std::int64_t k = dhs::Older(h); k != h; k = dhs::Older(k)) {
            ASSERT_EQ(dhs::Newer(dhs::Older(k)), k) << "ring " << h;
            ASSERT_LE(++buffers, s.nbuf) << "ring " << h;
        }
    }
    EXPECT_EQ(buffers, s.nbuf);
}

// ---------------------------------------------------------------- start-up and control

TEST_F(Storage, OpenRefusesBadArguments) {
    struct Case {
        std::int64_t ncda, nmdf, unit, flag;
    };
    Set("IW", kPrintUnit);
    const Case cases[] = {{201, 0, 0, -2}, {10, 26, 0, -3}, {9, 1, 12, -2}};
    for (const Case& c : cases) {
        std::vector<std::int64_t> mnws(30, 1), mmdfu(30, c.unit);
        const std::int64_t cd[2] = {10, 11}, zero[1] = {0};
        std::int64_t nwr = 0;
        OPEN00(c.ncda, c.nmdf, 0, nwr, zero, mnws.data(), cd, mmdfu.data(), zero);
        EXPECT_EQ(DhsError(), c.flag) << c.ncda << " " << c.nmdf;
        EXPECT_EQ(nwr, 1024);  // the default sector length comes back
    }
    EXPECT_NE(Printed().find(" MMDFU="), std::string::npos);
}

TEST_F(Storage, CloseReportsFilesNotOpenAndBadNumbers) {
    Start();
    MACL02(1);
    EXPECT_EQ(DhsError(), 209);
    DhsSetError(0);
    MACL02(2);
    EXPECT_EQ(DhsError(), -201);
    DhsSetError(0);
    MACL02(0);
    EXPECT_EQ(DhsError(), 0);
}

TEST_F(Storage, ExtendedBufferAreaIsOptional) {
    auto free_buffers = [&](std::int64_t lenext, bool fail) {
        DhsResetForTests();
        ToolkitResetForTests();
        DhsFailMemoryForTests(fail);
        Set("LENEXT", lenext);
        Start();
        DhsFailMemoryForTests(false);
        Set("IW", kPrintUnit);
        HCHK02();
        const std::string p = Printed();
        const std::size_t at = p.rfind("Free Buffers");
        return std::stoll(p.substr(at + 18, 6));
    };
    const long long plain = free_buffers(0, false);
    EXPECT_GT(free_buffers(20000, false), plain + 50);
    EXPECT_EQ(free_buffers(20000, true), plain);
}

TEST_F(Storage, ControlParameters) {
    Set("IW", kPrintUnit);
    EXPECT_EQ(Get("LZERO"), 1);
    Set("LMASY", 2);
    EXPECT_EQ(Get("LMASY"), 0);
    Set("IPSWXY", 5);  // begins like a switch name: ignored without a word
    Set("NMDF", 5);
    EXPECT_EQ(Get("NMDF"), 0);
    std::int64_t v = 0;
    IDHS00("NOSUCH", v, 2);
    const std::string p = Printed();
    EXPECT_NE(p.find("Not allowed to change parameter: NMDF"), std::string::npos);
    EXPECT_NE(p.find("Parameter name not recognized :NOSUCH"), std::string::npos);
    EXPECT_NE(p.find("Print unit:        IW     ="), std::string::npos);
    EXPECT_EQ(p.find("IPSWXY"), std::string::npos);
    CMSG00("a note");
    EXPECT_NE(Printed().find(" ROUTINE CMSG00 CALLED:\n a note\n"), std::string::npos);
}

// The console's lines (the print unit on standard output) reach a window session's output pane
// through the framework's message display; a print unit on a file keeps them.
std::vector<std::pair<int, std::string>> shown_lines;
bool ShowLine(int kind, std::intptr_t, const std::string& text) {
    shown_lines.emplace_back(kind, text);
    return true;
}

TEST_F(Storage, ConsoleLinesGoThroughTheFrontEndsMessageDisplay) {
    shown_lines.clear();
    WdMsgDisplay previous = WdMsgSetDisplay(&ShowLine);
    WdMsgStart("", 1);   // the front end's display takes messages from now on
    testing::internal::CaptureStdout();
    Set("IW", 6);
    std::int64_t v = 0;
    IDHS00("NOSUCH", v, 2);
    const std::string out = testing::internal::GetCapturedStdout();
    Set("IW", kPrintUnit);
    CMSG00("to the file");
    WdMsgSetDisplay(previous);
    WdMsgResetForTests();
    EXPECT_EQ(out, "");
    const std::vector<std::pair<int, std::string>> expected = {
        {kWdMsgEcho, "     Print unit:        IW     =           6\n"},
        {kWdMsgEcho, "     Parameter name not recognized :NOSUCH\n"},
        {kWdMsgEcho, "\n"},
        {kWdMsgEcho, "\n"},
        {kWdMsgEcho, " *** ERROR return from IDHS00 ***\n"},
    };
    EXPECT_EQ(shown_lines, expected);
    EXPECT_NE(Printed().find(" ROUTINE CMSG00 CALLED:\n to the file\n"), std::string::npos);
}

// ---------------------------------------------------------------- catalogued files

TEST_F(Storage, CatalogueRefusesBadArguments) {
    struct Case {
        std::int64_t indu, nws, istat, iorg, unit, status;
    };
    const Case cases[] = {{0, 8, 1, 2, 1, -1}, {1, 0, 1, 2, 1, -2}, {1, 8, 4, 2, 1, -3},
                          {1, 8, 7, 2, 1, -3}, {1, 8, 1, 3, 1, -4}, {1, 8, 1, 2, -1, -5}};
    for (const Case& c : cases) {
        std::int64_t mx = 0, istat = c.istat;
        EXPECT_EQ(ICAT00(c.indu, c.nws, mx, c.unit, (dir_ / "x.dat").string(), istat, c.iorg), c.status);
    }
    // "OLD" on an empty file: the end of data is not enforced.
    { std::ofstream((dir_ / "empty.dat").string()); }
    std::int64_t mx = 0, istat = 2;
    EXPECT_EQ(ICAT00(500, 8, mx, 1, (dir_ / "empty.dat").string(), istat, 2), 0);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(ILEN00(500), 1);
    ICLS00(500, 0);
}

TEST_F(Storage, SectorTransfers) {
    std::int64_t mx = 0, istat = 1;
    ASSERT_EQ(ICAT00(600, 1024, mx, 1, (dir_ / "t.dat").string(), istat, 2), 0);
    std::vector<std::int64_t> data(4096, 3);
    EXPECT_EQ(IOUT00(600, 1000, data.data(), 2048, 600), 1024);  // rounded up to a sector
    EXPECT_EQ(ILEN00(600), 3072);
    EXPECT_EQ(IOUT00(600, 1024, data.data(), 1000, 600), -1);     // not a sector start
    EXPECT_EQ(IINP00(600, 1024, data.data(), 3072, 600), -3);     // at the end of data
    EXPECT_EQ(IINP00(600, 2048, data.data(), 2048, 600), 1024);   // a partial read
    ICNT00(600);
    IOUT00(600, 1024, data.data(), 0, 600);
    EXPECT_EQ(ICHK00(600, 600), 1024);
    EXPECT_EQ(ICHK00(600, 600), 0);
    ICLS00(600, 0);
    EXPECT_EQ(DAOP00((dir_ / "t.dat").string(), 1), 0);
    EXPECT_TRUE(fs::exists(dir_ / "t.dat.bak"));
    EXPECT_EQ(DAOP00((dir_ / "t.dat").string(), 2), 0);
}

TEST_F(Storage, TraceLinesFollowTheTransfers) {
    Start();
    ASSERT_EQ(Open("t.kin", "NEW"), "EMPTY");
    std::int64_t file = 1;
    const std::int64_t area = IAMD03(file, 600);
    Set("IPSWMD", 3);
    std::vector<double> v(600, 2.0);
    std::int64_t ipt = area;
    MAWT02(1, ipt, 600, v.data());
    ipt = area;
    MARD02(1, ipt, 600, v.data());
    ipt = area + 10000;
    MARD02(1, ipt, 1, v.data());  // past the written data
    EXPECT_EQ(DhsError(), -3);
    DhsSetError(0);
    Set("IPSWMD", -1);
    const std::string out = Printed();
    EXPECT_NE(out.find(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR"),
              std::string::npos);
    for (const char* op : {"\n IBWT  1", "\n IBRD  2", "\n MAWT  4", "\n MARD  5", "\n IERR  3"})
        EXPECT_NE(out.find(op), std::string::npos) << op;
    // An error also shows the buffers of the file.
    EXPECT_NE(out.find("BUFFER", out.find("\n IERR  3")), std::string::npos);
    MACL02(1);
}

TEST_F(Storage, ErrorBlocksKeepEachRoutinesOrder) {
    Start();
    ASSERT_EQ(Open("e.kin", "NEW"), "EMPTY");
    struct Case {
        const char* what;
        void (*call)();
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"read past the data", [] {
             std::int32_t w[2];
             std::int64_t ipt = 100001;
             MARS02(1, ipt, 2, w);
         },
         {"Attempt to read outside written data.", " *** ERROR RETURN FROM MARS02 ***", "ERROR FLAG =",
          "ENTERING MARS02 : IFILE="}},
        {"single words to a bad file", [] {
             const std::int32_t w[2] = {};
             std::int64_t ipt = 1;
             MAWS02(9, ipt, 2, w);
         },
         {" *** ERROR RETURN FROM MAWS02 ***", "Error in input argument.", "ERROR FLAG =",
          "ENTERING MAWS02 : IFILE="}},
        {"items to a bad file", [] {
             const double w[2] = {};
             std::int64_t ipt = 1;
             MAWT02(9, ipt, 2, w);
         },
         {" *** ERROR RETURN FROM MAWT02 ***", "Error in input argument.", "ERROR FLAG =",
          "Input arguments: IFILE=", "LEAVING MAWT02 : IPT="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Printed().size();
        c.call();
        EXPECT_LT(DhsError(), 0);
        DhsSetError(0);
        const std::string out = Printed().substr(before);
        std::size_t at = 0;
        for (const char* line : c.lines) {
            at = out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << out;
        }
    }
    MACL02(1);
}

// ---------------------------------------------------------------- toolkit

// The toolkit's start sets the print unit: its confirmation is printed once on the unit that
// takes the library's messages, and once more on the print unit only when the start had
// printed on a message unit of its own.
TEST_F(Storage, ToolkitStartConfirmsThePrintUnitOnce) {
    const std::string other = (dir_ / "messages.log").string();
    recio::OpenOptions o;
    o.file = other;
    o.status = "REPLACE";
    ASSERT_EQ(recio::open(kPrintUnit + 1, o), 0);
    auto count = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("Print unit:"); at != std::string::npos; at = text.find("Print unit:", at + 1)) ++n;
        return n;
    };
    struct Case {
        std::int32_t message_unit;
        std::size_t on_print_unit;
    } cases[] = {{-1, 1}, {kPrintUnit + 1, 1}};
    for (const Case& c : cases) {
        DhsResetForTests();
        ToolkitResetForTests();
        const std::size_t before = count(Printed());
        std::int32_t areas = 10, error = 0;
        const std::int32_t cd[2] = {10, 11};
        std::int32_t md[1] = {12};
        VESKOL(kPrintUnit, c.message_unit, areas, cd, 1, md, error);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(count(Printed()) - before, c.on_print_unit) << c.message_unit << "\n" << Printed();
        MACL02(1);
    }
    recio::flush(kPrintUnit + 1);
    std::ifstream in(other);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(count(ss.str()), 1U) << ss.str();
}

TEST_F(Storage, ToolkitAreaTable) {
    struct Probe {
        std::int32_t count, area, status;
        const char* tag;
    };
    const Probe probes[] = {
        {10, 1, 0, "<NONE>"}, {10, 7, 2, "VESKOL"}, {10, 10, 2, "VESKOL"}, {10, 30, 0, "<NONE>"},
        {10, 31, -2, "      "}, {60, 9, 0, "<NONE>"}, {60, 10, 2, "VESKOL"}, {60, 11, 2, "OMBRIX"},
        {60, 44, 2, "OMBRIX"}, {60, 45, 2, "VESKOL"}, {60, 51, 0, "<NONE>"}, {5, 8, 2, "VESKOL"},
        {5, 6, -2, "      "},
    };
    for (const Probe& p : probes) {
        DhsResetForTests();
        ToolkitResetForTests();
        std::int32_t areas = p.count, error = 0;
        const std::int32_t cd[2] = {10, 11};
        std::int32_t md[1] = {12};
        VESKOL(kPrintUnit, -1, areas, cd, p.count >= 10 ? 1 : 0, md, error);
        std::int32_t status = 0;
        std::string tag, description;
        AREINF(p.area, status, tag, description);
        EXPECT_EQ(status, p.status) << p.count << " " << p.area;
        EXPECT_EQ(tag, p.tag) << p.count << " " << p.area;
        if (p.count == 10) {
            EXPECT_EQ(areas, 30);
        }
    }
    // Taking, finding and returning areas.
    std::int32_t a1 = 0, a2 = 0, st = 0;
    AREGET("PTAB73", "POINTER TABLE WGLOBDEF", a1, st);
    EXPECT_EQ(a1, 1);
    AREGET("PTAB73", "POINTER TABLE W1MOTION", a2, st);
    EXPECT_EQ(a2, 2);
    std::string d = "POINTER TABLE W1";
    std::int32_t found = 0;
    AREFND("PTAB73", d, found, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(Trimmed(d), "POINTER TABLE W1MOTION");
    std::string any = "";
    found = 0;
    AREFND("PTAB73", any, found, st);
    EXPECT_EQ(found, 1);  // the search goes on after the area found last, in a circle
    AREREL(a2, st);
    EXPECT_EQ(st, 0);
    AREREL(a2, st);
    EXPECT_EQ(st, 1);
    AREREL(10, st);
    EXPECT_EQ(st, -2);
    AREREL(100, st);
    EXPECT_EQ(st, -1);
    // A second start without the restart flag changes nothing.
    std::int32_t areas = 60, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::int32_t md[1] = {12};
    VESKOL(kPrintUnit, -1, areas, cd, 1, md, error);
    EXPECT_EQ(areas, 60);
    AREINF(1, st, any, d);
    EXPECT_EQ(st, 1);
}

TEST_F(Storage, ToolkitRefusesTooManyMdFiles) {
    std::int32_t areas = 10, error = 0;
    const std::int32_t cd[2] = {10, 11};
    std::vector<std::int32_t> md(100, 0);
    VESKOL(kPrintUnit, -1, areas, cd, 100, md.data(), error);
    EXPECT_EQ(error, -1);
    std::int32_t status = 0;
    std::string tag, description;
    AREINF(1, status, tag, description);
    EXPECT_EQ(status, -2);  // the table is left untouched
}

// ---------------------------------------------------------------- pointer-table directory

// Makes directory entry b for data group `name` on MD-file `file` with code and key ranges.
std::int64_t MakeEntry(int b, const char* name, std::int64_t file, std::int64_t code, std::int64_t nwall,
                       std::int64_t room2 = 0) {
    ObDirectory& d = OBDIRS();
    d.count = std::max<std::int64_t>(d.count, b);
    d.names[b] = Padded(name, 8);
    const std::int64_t ind = 18 * b - 17;
    std::fill(d.words + ind, d.words + ind + 18, 0);
    d.words[ind + 5] = file;
    d.words[ind + 6] = code;
    d.words[ind + 3] = nwall;
    d.words[ind + 14] = room2;
    return ind;
}

TEST_F(Storage, DataGroupLookupForTheOutputFile) {
    Set("IW", kPrintUnit);
    OBDIRS() = ObDirectory{};
    MakeEntry(1, "W1MOTION", 2, 32, 10);
    MakeEntry(2, "W1MOTION", 1, 22, 10);
    MakeEntry(3, "WGLOBDEF", 2, 21, 10);
    ObSetCurrentOutput(1, "OMBRIX");
    ObSetPredefinedLookup(nullptr);
    struct Case {
        const char* name;
        std::int64_t ind, nref, irec, status;
    };
    const Case cases[] = {
        {"W1MOTION", 19, 2, 2, 0},      // the entry of the output file, not the first of the name
        {"WGLOBDEF", 0, 1, 2, 7309},    // only another file has it
        {"NOSUCH", 0, 0, 0, 7331},
        {"", 0, 0, 0, 7331},
    };
    for (const Case& c : cases) {
        std::int64_t ind = -1, nref = -1, irec = -1, status = -1;
        LDGR73(c.name, ind, nref, irec, status);
        EXPECT_EQ(ind, c.ind) << c.name;
        EXPECT_EQ(nref, c.nref) << c.name;
        EXPECT_EQ(irec, c.irec) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
    EXPECT_NE(Printed().find("Data group name is blank, IDGR: "), std::string::npos);
}

TEST_F(Storage, PointerTableHeaders) {
    Start();
    Set("LZERO", 0);  // the tables below are huge; leave the pages between them unwritten
    ASSERT_EQ(Open("p.kin", "NEW"), "EMPTY");
    OBDIRS() = ObDirectory{};
    ObSetCurrentOutput(1, "OMBRIX");
    // Two keys: compatible form up to 21473 x 99999, expanded (two words longer) beyond.
    struct Case {
        std::int64_t nwall, room2, form, header_length;
    };
    int b = 0;
    for (const Case& c : {Case{21473, 99999, 5, 8}, Case{21474, 99999, 7, 10}}) {
        const std::int64_t ind = MakeEntry(++b, "W2HDRIFT", 1, 2, c.nwall, c.room2);
        std::int64_t status = -1;
        PHED73("W2HDRIFT", ind, 2, status);
        ASSERT_EQ(status, 0) << Printed();
        const std::int64_t header = OBDIRS().words[ind + 9], iptab = OBDIRS().words[ind + 1];
        EXPECT_EQ(iptab - header, c.header_length);
        std::int64_t ip = header + 3, form = 0;
        MARI02(1, ip, 1, &form);
        EXPECT_EQ(form, c.form);
    }
    // One key: the count in use is written back to an existing header.
    const std::int64_t ind = MakeEntry(++b, "WGLOBDEF", 1, 120, 50);
    std::int64_t status = -1;
    PHED73("WGLOBDEF", ind, 1, status);
    ASSERT_EQ(status, 0);
    OBDIRS().words[ind + 2] = 17;  // NWTAB
    PHED73("WGLOBDEF", ind, 1, status);
    ASSERT_EQ(status, 0);
    std::int64_t words[8] = {};
    std::int64_t ip = OBDIRS().words[ind + 9];
    MARI02(1, ip, 8, words);
    EXPECT_EQ(words[3], 5);
    EXPECT_EQ(words[4], 20);  // the code 120 is stored less 100
    EXPECT_EQ(words[6], 17);
    EXPECT_EQ(words[7], 50);
    // A header that names another data group is refused.
    OBDIRS().names[b] = Padded("OTHER", 8);
    PHED73("OTHER", ind, 1, status);
    EXPECT_EQ(status, -7337);
    // Other storage modes have no pointer tables on file.
    ObSetCurrentOutput(1, "FORMATTED");
    PHED73("WGLOBDEF", ind, 1, status);
    EXPECT_EQ(status, -7308);
    ObSetCurrentOutput(0, "OMBRIX");
}

TEST_F(Storage, NumericModelReport) {
    NUMRPT(kPrintUnit);
    const std::string p = Printed();
    for (const char* line : {"     EPSILON(x)      :   1.19209E-07", "     Accurate int(real):   16777216",
                             "     HUGE(xd)         :   1.79769+308", "     HUGE(is)          2147483647",
                             "     VALUE 9*10**18 : 9000000000000000000"})
        EXPECT_NE(p.find(line), std::string::npos) << line;
}

// Scratch files are made in a private folder (mode 0700, files 0600) under $TMPDIR, never in
// the current folder, and removed with the folder when they are closed and when the program
// stops with them still open.
namespace {
std::vector<fs::path> FoldersIn(const fs::path& tmp) {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(tmp))
        if (e.path().filename().string().rfind("quillane-", 0) == 0) v.push_back(e.path());
    return v;
}
int CountIn(const fs::path& folder, const std::string& part) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST_F(Storage, ScratchFilesGoToAPrivateFolderAndAreRemoved) {
    const fs::path tmp = dir_ / "tmp";
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    AuxlibResetForTests();
    Start();
    EXPECT_EQ(CountIn(dir_, "SCR"), 0);
    const std::vector<fs::path> folders = FoldersIn(tmp);
    ASSERT_EQ(folders.size(), 1U);
    struct stat st {};
    ASSERT_EQ(::stat(folders[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
    EXPECT_GE(CountIn(folders[0], "SCR"), 2);
    for (const auto& e : fs::directory_iterator(folders[0])) {
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0U) << e.path();
    }
    std::ifstream owner(folders[0] / "owner");
    long pid = 0;
    owner >> pid;
    EXPECT_EQ(pid, static_cast<long>(::getpid()));
    MACL02(0);
    EXPECT_EQ(CountIn(folders[0], "SCR"), 0);
    fs::remove_all(folders[0]);
    EXPECT_EXIT(
        {
            DhsResetForTests();
            ToolkitResetForTests();
            AuxlibResetForTests();
            Start();
            if (FoldersIn(tmp).size() != 1 || CountIn(FoldersIn(tmp)[0], "SCR") < 2) std::_Exit(9);
            PRSTOP(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(FoldersIn(tmp).empty());
}

// A killed session leaves its folder: the next start removes the folders whose owner process is
// gone, and leaves those of running processes (and folders without an owner) alone.
TEST_F(Storage, ScratchFoldersOfEndedSessionsAreRemovedAtStart) {
    const fs::path tmp = dir_ / "tmp";
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    std::string user(20, ' ');
    USRNAM(user);
    std::string stem = "quillane-" + Trimmed(user) + "-";
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    auto plant = [&](const std::string& suffix, const std::string& owner) {
        const fs::path f = tmp / (stem + suffix);
        fs::create_directories(f);
        std::ofstream(f / "SCR0010") << "result data";
        if (!owner.empty()) std::ofstream(f / "owner") << owner << "\n";
        return f;
    };
    std::ifstream stat_file("/proc/self/stat");
    std::string line;
    std::getline(stat_file, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field, started;
    for (int k = 3; k <= 22 && fields >> field; ++k) started = field;
    const fs::path gone = plant("gone01", std::to_string(child) + " 1");
    const fs::path reused = plant("reuse1", std::to_string(::getpid()) + " 1");  // a pid now in other hands
    const fs::path running = plant("alive1", std::to_string(::getpid()) + " " + started);
    const fs::path unowned = plant("nownr1", "");
    const fs::path other = tmp / "quillane-someoneelse-gone02";
    fs::create_directories(other);
    std::ofstream(other / "owner") << child << " 1\n";
    AuxlibResetForTests();
    Start();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(reused));
    EXPECT_TRUE(fs::exists(running / "SCR0010"));
    EXPECT_TRUE(fs::exists(unowned / "SCR0010"));
    EXPECT_TRUE(fs::exists(other / "owner"));
    MACL02(0);
}

// A file opened "READ" survives every later close: a second close of an entry already closed
// (whose descriptor number a later open was given) leaves the later file open, and nothing this
// program closes removes a file it only reads, even one named like a scratch file.
TEST_F(Storage, AFileOpenedToBeReadIsNeverTouchedByALaterClose) {
    std::ofstream(dir_ / "a.kin") << std::string(64, 'a');
    std::ofstream(dir_ / "b.kin") << std::string(64, 'b');
    std::int64_t mx = 0, istat = 6;
    ASSERT_EQ(ICAT00(700, 8, mx, 1, (dir_ / "a.kin").string(), istat, 2), 0);
    ICLS00(700, 0);
    istat = 6;
    ASSERT_EQ(ICAT00(701, 8, mx, 1, (dir_ / "b.kin").string(), istat, 2), 0);
    ICLS00(700, 0);  // closed already: nothing happens
    std::int64_t word = 0;
    EXPECT_EQ(IINP00(701, 1, &word, 0, 701), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&word), 8), std::string(8, 'b'));
    ICLS00(701, 0);
    EXPECT_EQ(fs::file_size(dir_ / "b.kin"), 64u);
    EXPECT_EQ(fs::file_size(dir_ / "a.kin"), 64u);
}

}  // namespace
}  // namespace quillane
