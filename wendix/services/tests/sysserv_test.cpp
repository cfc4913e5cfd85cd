// Tests of the system services: word texts, time, environment, byte streams, memory blocks
// and the word files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

// Checks the system services by calling them the way word-based callers do, with texts held one
// character per 32-bit word and lengths passed beside them. The shared fixture pins the time zone,
// gives the test process its own scratch directory and withdraws any fixed facts when a test ends.
// A test fixes the facts it needs, calls the service, then compares the returned arguments or
// reads the file back byte for byte. Files are closed through the service before they are
// compared, and results are often preset to a wrong value so that an argument left untouched shows
// up.
template <typename T>
T& element(const T* base, std::int64_t index) {
    // The sum is done on integers because the target lies outside the base array, where pointer
    // arithmetic is undefined. Index 99 of a 32-bit base adds 396 bytes; a negative index reaches
    // a block below the base.
    return *reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(base) +
                                 static_cast<std::intptr_t>(index) * static_cast<std::intptr_t>(sizeof(T)));
}

// 20802 whole days of 86400 seconds plus 37230 seconds, which is 10:20:30.
constexpr std::time_t kTuesday = 1797330030;   // Tue Dec 15 10:20:30 2026 UTC

class SysServ : public testing::Test {
protected:
    void SetUp() override {
        // Local time would otherwise differ from machine to machine and break the expected clock
        // texts. tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        // The process id keeps test programs running side by side out of each other's files. Tests
        // within one process share the name, so TearDown must empty it.
        dir_ = fs::temp_directory_path() / ("quillane_sys_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The facts are locals of a test body, so they are withdrawn before the next test can meet
        // them.
        SySetFixedFacts(nullptr);
        fs::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string slurp(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // No terminator is added: the vector's size is the length a caller must pass along.
    static std::vector<std::int32_t> words(std::string_view text) {
        std::vector<std::int32_t> w(text.size());
        SyToWords(text, w.data());
        return w;
    }
    fs::path dir_;
};

TEST_F(SysServ, DateForms) {
    SyFixedFacts facts;
    facts.now = kTuesday;
    SySetFixedFacts(&facts);
    struct Case { int form; const char* text; };
    // Forms 3 and 4 are the date and the clock alone, 5 is both, and 6 stands for a form that
    // yields no text and length 0.
    const Case cases[] = {{3, "Tue Dec 15 2026"}, {4, "10:20:30"}, {5, "Tue Dec 15 10:20:30 2026"},
                          {6, ""}};
    for (const Case& c : cases) {
        std::int32_t text[24] = {};
        // 99 matches none of the expected lengths, so a length that was never set fails the test.
        std::int32_t length = 99;
        SYDATE(c.form, text, length);
        EXPECT_EQ(SyFromWords(text, length), c.text) << c.form;
        EXPECT_EQ(length, static_cast<std::int32_t>(std::strlen(c.text))) << c.form;
    }
}

// The argument works both ways: it brings in a reference and takes back the hundredths elapsed
// since then. With 0 the count is from the start, so 3 seconds later it is base + 300. Passing
// that value back in at 5 seconds gives (base + 500) - (base + 300) = 200.
TEST_F(SysServ, ElapsedTimeInHundredths) {
    SyFixedFacts facts;
    facts.now = kTuesday;
    SySetFixedFacts(&facts);
    std::int32_t t = 0;
    SYELAP(t);   // the first call of the run may come later than the start: read the base
    std::int32_t base = t;
    facts.now = kTuesday + 3;
    SySetFixedFacts(&facts);
    t = 0;
    SYELAP(t);
    EXPECT_EQ(t - base, 300);
    facts.now = kTuesday + 5;
    SySetFixedFacts(&facts);
    std::int32_t since = t;
    SYELAP(since);
    EXPECT_EQ(since, 200);
}

TEST_F(SysServ, UserNameIntoWordTextKeepsUpperBytes) {
    SyFixedFacts facts;
    facts.user = "smith";
    SySetFixedFacts(&facts);
    std::int32_t text[20];
    // The low byte is left zero and the three upper bytes are filled, so it can be seen that only
    // the low byte is written: the first word becomes 0x41414173 for 's'.
    for (auto& w : text) w = 0x41414100;
    // The length is the room on entry and the count on return. Room for 4 cuts "smith" to "smit";
    // room for 20 gives back 5.
    std::int32_t length = 4;
    SYUSER(text, length);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(SyFromWords(text, 4), "smit");
    EXPECT_EQ(text[0], 0x41414100 | 's');
    length = 20;
    SYUSER(text, length);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(SyFromWords(text, 5), "smith");

    // An empty user name comes back as one blank, so the caller still gets a text to print.
    facts.user = "";
    SySetFixedFacts(&facts);
    length = 20;
    SYUSER(text, length);
    EXPECT_EQ(SyFromWords(text, length), " ");
}

TEST_F(SysServ, EnvironmentAndAdapter) {
    setenv("QUILLANE_TEST_VAR", "value42", 1);
    auto name = words("QUILLANE_TEST_VAR");
    std::int32_t value[32];
    std::int32_t length = 32;
    SYGENV(name.data(), static_cast<std::int32_t>(name.size()), value, length);
    EXPECT_EQ(SyFromWords(value, length), "value42");
    auto long_name = words(std::string(80, 'Q'));
    // The call before left 7 here, so the room is set again; the 0 expected below then comes from
    // this call.
    length = 32;
    SYGENV(long_name.data(), 80, value, length);
    EXPECT_EQ(length, 0);

    SyFixedFacts facts;
    facts.adapter_id = 12345;
    SySetFixedFacts(&facts);
    std::int32_t id = 0;
    SYCPID(id);
    EXPECT_EQ(id, 12345);
}

TEST_F(SysServ, ByteStreamsWriteAndReadLines) {
    std::string file = path("plot.bin");
    auto name = words(file);
    std::int32_t fd = SYOPNW(name.data(), static_cast<std::int32_t>(name.size()));
    ASSERT_GE(fd, 0);
    // 100 + 1 + 6 + 1 + 5 = 113 bytes. The first line is longer than the 10-word buffer used
    // below, and the last has no line feed.
    std::string content = std::string(100, 'a') + "\nsecond\nthird";
    auto bytes = words(content);
    EXPECT_EQ(SYWRBY(fd, bytes.data(), static_cast<std::int32_t>(bytes.size())),
              static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(SYCLOS(fd), 0);
    EXPECT_EQ(slurp(file), content);

    // The reader takes a plain descriptor, not only one opened by the service.
    std::int32_t rd = ::open(file.c_str(), O_RDONLY);
    std::int32_t line[10];
    EXPECT_EQ(SYRDLN(rd, line, 10), 10);   // the rest of the long line is dropped
    EXPECT_EQ(SyFromWords(line, 10), std::string(10, 'a'));
    EXPECT_EQ(SYRDLN(rd, line, 10), 6);    // the next line is not lost
    EXPECT_EQ(SyFromWords(line, 6), "second");
    // The last line ends with the file instead of a line feed and still counts; the call after it
    // returns 0 for the end of input.
    EXPECT_EQ(SYRDLN(rd, line, 10), 5);
    EXPECT_EQ(SYRDLN(rd, line, 10), 0);
    SYCLOS(rd);
}

// A write that cannot reach its file is told once to whoever asks; the other descriptors stay
// clean.
TEST_F(SysServ, FailedStreamWriteIsToldOnce) {
    // On Linux this device refuses every write as if the disk were full.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    std::string file = path("fine.bin");
    auto name = words(file);
    std::int32_t fine = SYOPNW(name.data(), static_cast<std::int32_t>(name.size()));
    ASSERT_GE(fine, 0);
    auto bytes = words(std::string(200, 'x'));
    const auto n = static_cast<std::int32_t>(bytes.size());
    // The returned count does not reveal the failure, so a caller has to ask SyWriteFailed.
    EXPECT_EQ(SYWRBY(full, bytes.data(), n), n);   // the count is returned as before
    EXPECT_EQ(SYWRBY(fine, bytes.data(), n), n);
    // The good descriptor is asked first: the failure must not show there, nor be used up by that
    // question.
    EXPECT_FALSE(SyWriteFailed(fine));
    EXPECT_TRUE(SyWriteFailed(full));
    EXPECT_FALSE(SyWriteFailed(full));              // asking cleared it
    SYWRBY(full, bytes.data(), 1);
    ::close(full);
    // The failure is kept under the descriptor's number and can still be asked for after the
    // close.
    EXPECT_TRUE(SyWriteFailed(full));
    SYCLOS(fine);
    EXPECT_EQ(slurp(file), std::string(200, 'x'));
}

// A plotter on the network that hangs up: the write fails and is told, and the program lives on
// (no SIGPIPE).
TEST_F(SysServ, WriteToASocketWhosePeerHasGoneIsAFailureNotASignal) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::close(pair[1]);
    auto bytes = words(std::string(200, 'x'));
    const auto n = static_cast<std::int32_t>(bytes.size());
    // Writing to a stream socket whose peer is closed raises SIGPIPE by default, which would end
    // the whole test program here.
    SYWRBY(pair[0], bytes.data(), n);
    EXPECT_TRUE(SyWriteFailed(pair[0]));
    ::close(pair[0]);
}

TEST_F(SysServ, OverlongStreamNameIsRefusedNotCut) {
    std::string file = path("") + std::string(90, 'n');
    // The file that an open with a shortened name would have created; the last check shows that it
    // was not.
    std::string cut = file.substr(0, 79);
    auto name = words(file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SYOPNW(name.data(), static_cast<std::int32_t>(name.size())), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("longer than 79"), std::string::npos);
    EXPECT_FALSE(fs::exists(cut));
}

TEST_F(SysServ, MemoryBlocksAsOffsets) {
    // The array only lends its address. Offsets count in its elements, so a block must be reached
    // through the same base it was allocated with.
    static std::int32_t ibase[1];
    std::int64_t offset = 0;
    MEMALI(100, ibase, offset);
    ASSERT_NE(offset, 0);
    // the caller reaches element i of the block as element offset + i of its base array
    element<std::int32_t>(ibase, offset + 99) = 7;
    MEMFRI(ibase, offset);
    EXPECT_EQ(offset, 0);

    static double dbase[1];
    std::int32_t status = -1;
    // The offset is 0 after the free above, which stands for "no block", so this call allocates a
    // new one.
    MEMRED(10, nullptr, dbase, offset, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 10; ++i) element<double>(dbase, offset + i) = i;
    // Growing may move the block, so the offset is updated and must be read anew; the old contents
    // come along. Size 0, further down, frees the block and sets the offset back to 0.
    MEMRED(100000, nullptr, dbase, offset, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(element<double>(dbase, offset + 9), 9.0);
    MEMRED(0, nullptr, dbase, offset, status);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(status, 0);

    std::intptr_t address = 0;
    SYMALC(64, address);
    ASSERT_NE(address, 0);
    std::int32_t out[4] = {1, 2, 3, 4}, back[4] = {};
    // The last argument gives the direction: 1 copies into the block, 0 out of it. Positions count
    // in words, so reading from 2 what was written from 1 starts with the second value.
    SYCPYW(address, 1, out, 4, 1);
    SYCPYW(address, 2, back, 2, 0);
    EXPECT_EQ(back[0], 2);
    EXPECT_EQ(back[1], 3);
    SYFREE(address);
}

TEST_F(SysServ, WordFilesOpenModesAndSwapping) {
    std::string file = path("words.kin");
    std::int64_t error = 0, fd = 0, size = 0, words_moved = 0, result = 0;
    // Mode 2 does not create a missing file. A descriptor below 1 means the open failed, and the
    // error holds the system's number.
    CIOOPN(2, error, fd, size, file + "   ");
    EXPECT_LT(fd, 1);
    EXPECT_EQ(error, ENOENT);
    CIOOPN(1, error, fd, size, file);
    ASSERT_GE(fd, 1);
    unsigned char data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CIOSWP(fd, 1);
    // The second argument is 1 to write and 0 to read. Positions and counts are in words of 8
    // bytes, so these 16 bytes are 2 words. Swapping is on, yet a write leaves both the buffer and
    // the file in the given order.
    CIORDW(fd, 1, 0, 2, data, error, words_moved);
    EXPECT_EQ(words_moved, 2);
    EXPECT_EQ(data[0], 1);   // the caller's buffer is as it was
    EXPECT_EQ(data[3], 4);
    CIOCLS(fd, error, result);
    EXPECT_EQ(result, 0);
    std::string raw = slurp(file);
    ASSERT_EQ(raw.size(), 16u);
    EXPECT_EQ(raw[0], 1);    // the file has the words as they stood
    EXPECT_EQ(raw[3], 4);

    // Mode 1 only creates: a file that already exists is refused, not emptied.
    CIOOPN(1, error, fd, size, file);
    EXPECT_LT(fd, 1);
    EXPECT_EQ(error, EEXIST);

    // Mode 6 opens an existing file for reading, and its size is reported in words: 16 bytes give
    // 2.
    CIOOPN(6, error, fd, size, file);
    ASSERT_GE(fd, 1);
    EXPECT_EQ(size, 2);
    CIOSWP(fd, 1);
    unsigned char in[8] = {};
    CIORDW(fd, 0, 0, 1, in, error, words_moved);
    EXPECT_EQ(words_moved, 1);
    // A swapped read reverses each group of 4 bytes, not the 8-byte word as a whole.
    const unsigned char swapped[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    EXPECT_EQ(std::memcmp(in, swapped, 8), 0);
    CIORDW(fd, 0, 5, 1, in, error, words_moved);   // past the end
    EXPECT_EQ(words_moved, 0);
    CIOCLS(fd, error, result);

    std::string temp = path("scratch.tmp");
    // Mode 5 makes a scratch file that closing removes.
    CIOOPN(5, error, fd, size, temp);
    ASSERT_GE(fd, 1);
    EXPECT_TRUE(fs::exists(temp));
    CIOCLS(fd, error, result);
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(SysServ, GatheredWordWritesLandInOrder) {
    const std::string file = path("gathered.kin");
    std::int64_t error = 0, fd = 0, size = 0, words_moved = 0, result = 0;
    CIOOPN(1, error, fd, size, file);
    ASSERT_GE(fd, 1);
    // Negative values cannot be mistaken for the pieces, whose values start at 0, so an
    // overwritten head would be noticed.
    const std::int64_t head[2] = {-1, -2};
    CIORDW(fd, 1, 0, 2, const_cast<std::int64_t*>(head), error, words_moved);
    // More pieces than one system call takes, placed behind the two words already there.
    constexpr std::int64_t kPieces = 1500, kWords = 3;
    // The outer vector has its full size from the start, and each address is taken after its piece
    // is filled, so the listed pointers stay valid.
    std::vector<std::vector<std::int64_t>> pieces(kPieces);
    std::vector<const void*> list;
    for (std::int64_t i = 0; i < kPieces; ++i) {
        pieces[i] = {i, 10 * i, 100 * i};
        list.push_back(pieces[i].data());
    }
    CIOWRV(fd, 2, list.data(), kPieces, kWords, error, words_moved);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(words_moved, kPieces * kWords);
    CIOCLS(fd, error, result);
    const std::string raw = slurp(file);
    // 2 + 1500 * 3 = 4502 words, or 36016 bytes.
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(2 + kPieces * kWords) * 8);
    auto word = [&](std::size_t n) {
        std::int64_t v = 0;
        std::memcpy(&v, raw.data() + 8 * n, 8);
        return v;
    };
    EXPECT_EQ(word(0), -1);
    EXPECT_EQ(word(1), -2);
    // Linux takes at most 1024 pieces per call, so 1023 and 1024 lie on either side of the seam.
    // Piece 1023 starts at word 2 + 3 * 1023 = 3071 and piece 1024 at 3074.
    for (std::int64_t i : {0, 1, 1023, 1024, 1499}) {
        EXPECT_EQ(word(static_cast<std::size_t>(2 + kWords * i)), i) << i;
        EXPECT_EQ(word(static_cast<std::size_t>(4 + kWords * i)), 100 * i) << i;
    }

    CIOOPN(6, error, fd, size, file);  // read-only: the write is refused with the system's error
    ASSERT_GE(fd, 1);
    CIOWRV(fd, 0, list.data(), 2, kWords, error, words_moved);
    EXPECT_EQ(error, EBADF);
    // A failure gives a negative count, which keeps it apart from the 0 of a read past the end.
    EXPECT_LT(words_moved, 0);
    CIOCLS(fd, error, result);
    EXPECT_EQ(slurp(file), raw);
}

// Transfers at word positions in any order: each lands at its words, whatever came before on
// the descriptor, and reads back from there; a write the descriptor does not allow and a negative
// position are refused with the system's error, the file as it was.
TEST_F(SysServ, WordTransfersLandAtTheirPositions) {
    const std::string file = path("placed.kin");
    std::int64_t error = 0, fd = 0, size = 0, moved = 0, result = 0;
    CIOOPN(1, error, fd, size, file);
    ASSERT_GE(fd, 1);
    // The first write goes to the highest position, and the last replaces word 2 of an earlier
    // one. Words 3 and 5 are never written and read as zero.
    const struct {
        std::int64_t position;
        std::vector<std::int64_t> words;
    } writes[] = {{6, {60, 70}}, {0, {1, 2, 3}}, {4, {40}}, {2, {-3}}};
    for (const auto& w : writes) {
        CIORDW(fd, 1, w.position, static_cast<std::int64_t>(w.words.size()),
               const_cast<std::int64_t*>(w.words.data()), error, moved);
        EXPECT_EQ(moved, static_cast<std::int64_t>(w.words.size())) << w.position;
    }
    std::int64_t back[2] = {};
    // The last write ended at word 3, so this read at 5 succeeds only if the given position is
    // used and not the one left behind.
    CIORDW(fd, 0, 5, 2, back, error, moved);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(back[0], 0);  // the hole between the writes
    EXPECT_EQ(back[1], 60);
    CIORDW(fd, 0, -1, 1, back, error, moved);
    EXPECT_EQ(error, EINVAL);
    EXPECT_LT(moved, 0);
    CIOCLS(fd, error, result);
    const std::string raw = slurp(file);
    // The furthest write covers words 6 and 7, which makes the file 8 words long.
    ASSERT_EQ(raw.size(), 8u * 8u);
    std::int64_t words[8] = {};
    std::memcpy(words, raw.data(), raw.size());
    const std::int64_t expected[8] = {1, 2, -3, 0, 40, 0, 60, 70};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(words[i], expected[i]) << i;

    CIOOPN(6, error, fd, size, file);  // read-only
    ASSERT_GE(fd, 1);
    CIORDW(fd, 1, 0, 1, words, error, moved);
    EXPECT_EQ(error, EBADF);
    EXPECT_LT(moved, 0);
    CIOCLS(fd, error, result);
    EXPECT_EQ(slurp(file), raw);
}

TEST_F(SysServ, Renames) {
    std::int64_t error = 0, result = 0;
    std::string a = path("a.dat"), b = path("b.dat");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the rename.
    std::ofstream(b) << "keep";
    CIORNM(path("missing"), b, error, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(slurp(b), "keep");
    std::ofstream(a) << "new";
    // Trailing blanks in the name are dropped, and an existing target is replaced.
    CIORNM(a, b + "  ", error, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(slurp(b), "new");
    CIORNM(std::string(600, 'x'), b, error, result);
    EXPECT_EQ(result, -17);

    auto from = words(b), to = words(a);
    std::int32_t r = 9;
    SYRENM(from.data(), static_cast<std::int32_t>(from.size()), to.data(),
           static_cast<std::int32_t>(to.size()), r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(slurp(a), "new");
    // Only the count changes here; the text is the same short one that was accepted above.
    SYRENM(from.data(), static_cast<std::int32_t>(from.size()), to.data(), 256, r);
    EXPECT_EQ(r, -2);
}

TEST_F(SysServ, CommandsWildcardsAndExit) {
    std::string out = path("cmd.out");
    SYCMND("echo hello > " + out + "     ");
    // The output is read at once, so SYCMND must not return before the command has finished.
    EXPECT_EQ(slurp(out), "hello\n");
    // The result is the command's own exit code, not the wait status of system(), which would be 3
    // * 256 = 768.
    EXPECT_EQ(WdSystemCommand("exit 3"), 3);

    std::int32_t r = -1;
    // With 0 the case of letters does not matter and "w*spec" matches; with 1 it does, and "w" no
    // longer fits "W".
    AIWILD("WaveSpec   ", "w*spec  ", 0, r);
    EXPECT_EQ(r, 1);
    AIWILD("WaveSpec", "w*spec", 1, r);
    EXPECT_EQ(r, 0);

    // The handler throws so that control comes back to the test instead of the process ending.
    // TearDown does not reset it, hence the reset below.
    SySetExitHandler([](std::int32_t code) { throw std::runtime_error(std::to_string(code)); });
    EXPECT_THROW(SYEXIT(3), std::runtime_error);
    SySetExitHandler(nullptr);
}

}  // namespace
}  // namespace quillane
