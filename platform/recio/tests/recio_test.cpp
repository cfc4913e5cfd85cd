// Tests of the unit layer: OPEN/CLOSE/INQUIRE, formatted, unformatted sequential and direct
// records, positioning, bad input, and files exchanged with gfortran programs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/recio/recio.h"

namespace fs = std::filesystem;
using namespace quillane::recio;

namespace {

using quillane::recio::close;
using quillane::recio::open;

// A file that can't be opened gives an empty string, so a missing file and an empty one look alike
// to callers. Binary mode keeps every byte, which the comparisons of markers and line ends depend
// on.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The length comes from the view, so zero bytes inside are written too,
// and the stream closes on return, before the test opens the file through the layer.
void spill(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds a length marker as it stands in a file, low byte first. The value goes through an
// unsigned type so that negative markers shift cleanly: 12 gives 0C 00 00 00 and -16 gives F0 FF
// FF FF.
std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    auto x = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(x >> (8 * i));
    return s;
}

// Runs a command in `dir`; returns its standard output.
std::string run_in(const fs::path& dir, const std::string& command) {
    // The && keeps the command from running, and from writing files, anywhere else if the
    // directory can't be entered.
    std::string cmd = "cd '" + dir.string() + "' && " + command;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    // This text can never equal the "PASS" line a caller expects, so a failed start shows up as a
    // failed comparison.
    if (!p) return "popen failed";
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

// Gives the full path of a reference program, or an empty string when the build set no directory
// or the program is not there. The caller takes the empty string as the sign to skip.
std::string fortran_program(const char* name) {
#ifdef RECIO_FORTRAN_DIR
    fs::path p = fs::path(RECIO_FORTRAN_DIR) / name;
    if (fs::exists(p)) return p.string();
#endif
    (void)name;
    return {};
}

// Gives each test its own empty directory. Units and the sub-record limit belong to the layer and
// not to this object, so they would carry over from test to test without the reset on both sides.
class Recio : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        reset();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/recio_test_XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override {
        // Several tests end with units still open, so the layer is reset before the files under
        // those units are removed.
        reset();
        // With an error code, a failed removal is not thrown out of TearDown as a filesystem
        // error.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    // Only fills in the options and touches no file. Tests change single fields of the returned
    // copy, such as access, recl or position, before they open.
    OpenOptions opts(const char* name, const char* status = "UNKNOWN", const char* form = "FORMATTED") {
        OpenOptions o;
        o.file = path(name);
        o.status = status;
        o.form = form;
        return o;
    }
};

TEST(RecioStatus, TextsComeFromTheTable) {
    // Texts are compared letter for letter, with the spelling as it stands here. The last four
    // numbers have no text and must give an empty string, which is what the loop over the layer's
    // own statuses rules out for those.
    struct Case {
        int n;
        const char* text;
    } cases[] = {
        {29, "FILE NOT FOUND"},
        {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
        {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
        {600, "ACCESS NOT ALLOWED"},
        {616, "INVALID NUMBER IN INPUT"},
        {58, ""},
        {65, ""},
        {0, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(iostat_text(c.n), c.text) << c.n;
    // Every status this layer returns has a text.
    for (int st : {kInputRecordTooLong, kBackspaceError, kOpenRequired, kCloseError, kFileNotFound,
                   kOpenFailure, kMixedAccess, kInvalidUnit, kUnitAlreadyOpen, kSegmentedRecordError,
                   kNonExistentRecord, kWriteError, kReadError, kFileNameError, kKeywordValueError,
                   kInconsistentOpenClose, kWriteToReadOnly, kInvalidArgument, kInfiniteFormatLoop,
                   kFormatTypeMismatch, kFormatSyntaxError, kInputConversionError, kOutputOverflowsRecord,
                   kInputRequiresTooMuchData, kAccessNotAllowed, kFileAlreadyExists, kTooManyOpenFiles,
                   kNoSpaceLeft, kNotOpenForReading})
        EXPECT_NE(iostat_text(st), "") << st;
}

TEST_F(Recio, OpenRefusals) {
    spill(dir / "there", "x\n");
    // Unit 20 stays open on this file for the whole test; the two kUnitAlreadyOpen cases need it,
    // one reaching for its file and the other for its unit.
    ASSERT_EQ(open(20, opts("there", "OLD")), kDone);
    // The valid-numbered cases mostly share unit 21, which must stay closed throughout. If one
    // open were wrongly accepted, later cases could report kUnitAlreadyOpen instead of their own
    // status.
    struct Case {
        const char* what;
        int unit;
        OpenOptions o;
        int status;
    } cases[] = {
        {"OLD on a missing file", 21, opts("missing", "OLD"), kFileNotFound},
        {"NEW on an existing file", 21, opts("there2", "NEW"), kFileAlreadyExists},
        {"unit 0", 0, opts("a"), kInvalidUnit},
        {"unit 100", 100, opts("a"), kInvalidUnit},
        {"unknown status", 21, opts("a", "FRESH"), kKeywordValueError},
        {"unknown form", 21, opts("a", "UNKNOWN", "BINARY"), kKeywordValueError},
        {"direct without a record length", 21, [&] { auto o = opts("a"); o.access = "DIRECT"; return o; }(),
         kInconsistentOpenClose},
        {"the file is open on another unit", 21, opts("there"), kUnitAlreadyOpen},
        {"the unit is open on another file", 20, opts("b"), kUnitAlreadyOpen},
        {"a directory", 21, [&] { auto o = opts("x"); o.file = dir.string(); return o; }(), kOpenFailure},
    };
    // The table above holds only names and options, so it is enough that this file exists before
    // the loop makes the calls.
    spill(dir / "there2", "");
    for (const Case& c : cases) EXPECT_EQ(open(c.unit, c.o), c.status) << c.what;
    // A refused OPEN must leave nothing on disk. The name "a" is used by five cases, which fail on
    // the unit number, a keyword or the missing record length.
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(Recio, TransfersCheckTheUnit) {
    std::string line;
    std::vector<std::byte> rec;
    char buf[8] = {};
    // A valid number with nothing connected gives kOpenRequired, while a number outside the range
    // gives kInvalidUnit even though it is not open either.
    EXPECT_EQ(write_line(30, "x"), kOpenRequired);
    EXPECT_EQ(read_line(0, line), kInvalidUnit);
    ASSERT_EQ(open(30, opts("f.txt")), kDone);
    ASSERT_EQ(open(31, opts("u.bin", "UNKNOWN", "UNFORMATTED")), kDone);
    EXPECT_EQ(write_record(30, buf, 8), kMixedAccess);
    EXPECT_EQ(read_record(30, rec), kMixedAccess);
    EXPECT_EQ(write_line(31, "x"), kMixedAccess);
    // Unit 31 has the right form for this call but was opened for sequential access, so the access
    // method alone is enough to refuse the transfer.
    EXPECT_EQ(write_direct(31, 1, buf, 8), kMixedAccess);

    ASSERT_EQ(close(30), kDone);
    // OLD works here because the first OPEN of unit 30 created the file, though nothing was
    // written to it.
    OpenOptions ro = opts("f.txt", "OLD");
    ro.action = "read";  // words are taken without regard to case
    ASSERT_EQ(open(30, ro), kDone);
    // Form and access both fit this time, so the refusal can come only from the READ action.
    EXPECT_EQ(write_line(30, "x"), kWriteToReadOnly);
}

TEST_F(Recio, FormattedLinesRewindBackspaceAndTruncation) {
    ASSERT_EQ(open(10, opts("t.txt", "NEW")), kDone);
    for (const char* l : {"one", "", "three"}) ASSERT_EQ(write_line(10, l), kDone);
    // Backspace after writing re-reads the last line.
    ASSERT_EQ(backspace(10), kDone);
    std::string line;
    ASSERT_EQ(read_line(10, line), kDone);
    EXPECT_EQ(line, "three");
    EXPECT_EQ(read_line(10, line), kEndOfFile);
    // After the end of file, one backspace leaves the end; the next steps over "three".
    ASSERT_EQ(backspace(10), kDone);
    // This read meets the end of file afresh, so two backspaces are needed again below: one to
    // leave the end and one to step over "three".
    EXPECT_EQ(read_line(10, line), kEndOfFile);
    ASSERT_EQ(backspace(10), kDone);
    ASSERT_EQ(backspace(10), kDone);
    ASSERT_EQ(read_line(10, line), kDone);
    EXPECT_EQ(line, "three");

    ASSERT_EQ(rewind(10), kDone);
    ASSERT_EQ(read_line(10, line), kDone);
    EXPECT_EQ(line, "one");
    // A write in the middle makes that record the last one.
    ASSERT_EQ(write_line(10, "TWO"), kDone);
    ASSERT_EQ(close(10), kDone);
    // The unit stood after "one", so TWO replaced the empty second line and "three" was cut off
    // with it.
    EXPECT_EQ(slurp(dir / "t.txt"), "one\nTWO\n");

    OpenOptions app = opts("t.txt", "OLD");
    // A write at the start would drop both existing lines by the rule just tested, so finding all
    // three lines shows that writing began at the end.
    app.position = "APPEND";
    ASSERT_EQ(open(10, app), kDone);
    ASSERT_EQ(write_line(10, "end"), kDone);
    ASSERT_EQ(close(10), kDone);
    EXPECT_EQ(slurp(dir / "t.txt"), "one\nTWO\nend\n");
}

TEST_F(Recio, FormattedReadTakesCrLfAndAMissingLastLineEnd) {
    // The three records end in CR LF, CR LF and nothing. The carriage return must not reach the
    // caller, and the unfinished last line still counts as a record.
    spill(dir / "dos.txt", "a\r\nbb\r\nlast");
    ASSERT_EQ(open(11, opts("dos.txt", "OLD")), kDone);
    std::string line;
    for (const char* want : {"a", "bb", "last"}) {
        ASSERT_EQ(read_line(11, line), kDone);
        EXPECT_EQ(line, want);
    }
    EXPECT_EQ(read_line(11, line), kEndOfFile);
    // Reading again at the end gives the same status and does not turn into another error.
    EXPECT_EQ(read_line(11, line), kEndOfFile);
}

TEST_F(Recio, UnformattedRecordsRoundTrip) {
    ASSERT_EQ(open(12, opts("u.bin", "NEW", "UNFORMATTED")), kDone);
    std::int32_t words[3] = {1, -2, 3};
    // 70000 is more than 65535, so the length needs more than the two low bytes of a marker. The
    // fill below runs through all 256 byte values before it repeats, which makes misplaced data
    // show.
    std::vector<char> big(70000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    ASSERT_EQ(write_record(12, words, sizeof words), kDone);
    // An empty record may come from a null pointer. It still takes eight bytes in the file, its
    // two markers, and reads back as a record of length 0, not as the end of file.
    ASSERT_EQ(write_record(12, nullptr, 0), kDone);
    ASSERT_EQ(write_record(12, big.data(), big.size()), kDone);
    ASSERT_EQ(rewind(12), kDone);

    std::int32_t got[3] = {};
    std::size_t len = 0;
    ASSERT_EQ(read_record_into(12, got, sizeof got, len), kDone);
    EXPECT_EQ(len, 12u);
    EXPECT_EQ(std::memcmp(got, words, 12), 0);
    std::vector<std::byte> rec;
    ASSERT_EQ(read_record(12, rec), kDone);
    EXPECT_TRUE(rec.empty());
    // A short buffer takes the beginning; the length tells the whole record.
    char head[5];
    // Although just 5 bytes are taken, the read moves past the whole record: the next one finds
    // the end of file.
    ASSERT_EQ(read_record_into(12, head, sizeof head, len), kDone);
    EXPECT_EQ(len, big.size());
    EXPECT_EQ(std::memcmp(head, big.data(), 5), 0);
    EXPECT_EQ(read_record(12, rec), kEndOfFile);
    ASSERT_EQ(backspace(12), kDone);  // leaves the end
    ASSERT_EQ(backspace(12), kDone);  // before the big record
    ASSERT_EQ(read_record(12, rec), kDone);
    ASSERT_EQ(rec.size(), big.size());
    EXPECT_EQ(std::memcmp(rec.data(), big.data(), big.size()), 0);
    ASSERT_EQ(close(12), kDone);
    // Each record costs its data plus two 4-byte markers: 20 + 8 + 70008 = 70036 bytes.
    EXPECT_EQ(fs::file_size(dir / "u.bin"), (12 + 8) + 8 + (70000 + 8));
    EXPECT_EQ(slurp(dir / "u.bin").substr(0, 4), le32(12));
}

TEST_F(Recio, SubrecordsSplitLongRecords) {
    // Stays in force until it is changed or the layer is reset; the fixture's TearDown does that
    // for the tests that follow.
    set_max_subrecord_length(16);
    ASSERT_EQ(open(13, opts("s.bin", "NEW", "UNFORMATTED")), kDone);
    std::string data = "0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 40 bytes: 16 + 16 + 8
    ASSERT_EQ(write_record(13, data.data(), data.size()), kDone);
    ASSERT_EQ(write_record(13, "tail", 4), kDone);
    ASSERT_EQ(close(13), kDone);
    // The sign carries the chain. A leading marker is negative when another subrecord follows, a
    // trailing one when the subrecord continues an earlier one. So the three pieces are marked
    // -16/16, -16/-16 and 8/-8, and the unsplit "tail" has 4/4.
    std::string want = le32(-16) + data.substr(0, 16) + le32(16) + le32(-16) + data.substr(16, 16) +
                       le32(-16) + le32(8) + data.substr(32) + le32(-8) + le32(4) + "tail" + le32(4);
    EXPECT_EQ(slurp(dir / "s.bin"), want);

    ASSERT_EQ(open(13, opts("s.bin", "OLD", "UNFORMATTED")), kDone);
    std::vector<std::byte> rec;
    ASSERT_EQ(read_record(13, rec), kDone);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()), rec.size()), data);
    ASSERT_EQ(read_record(13, rec), kDone);
    // The first backspace goes over "tail" and the second over the 40-byte record, which must
    // count as one record though it has three pairs of markers.
    ASSERT_EQ(backspace(13), kDone);
    ASSERT_EQ(backspace(13), kDone);  // over all three subrecords
    ASSERT_EQ(read_record(13, rec), kDone);
    EXPECT_EQ(rec.size(), 40u);
}

TEST_F(Recio, DamagedUnformattedFilesGiveAStatus) {
    // A sound record stands before each damaged one, so the first read must succeed and the damage
    // must be reported by the second, not by OPEN.
    std::string good = le32(4) + "abcd" + le32(4);
    struct Case {
        const char* what;
        // A std::string and not a C string, since the markers contain zero bytes; the two-byte
        // case gives its length for the same reason.
        std::string bytes;
        int status;
    } cases[] = {
        {"trailing marker differs", le32(4) + "abcd" + le32(5), kSegmentedRecordError},
        {"file ends inside the data", le32(8) + "abcd", kSegmentedRecordError},
        {"file ends inside a marker", std::string("\x01\x00", 2), kSegmentedRecordError},
        {"length beyond the file", le32(0x7ffffff0) + "abcd" + le32(4), kSegmentedRecordError},
        {"continued record never ends", le32(-4) + "abcd" + le32(4), kSegmentedRecordError},
    };
    for (const Case& c : cases) {
        spill(dir / "bad.bin", good + c.bytes);
        ASSERT_EQ(open(14, opts("bad.bin", "OLD", "UNFORMATTED")), kDone);
        std::vector<std::byte> rec;
        EXPECT_EQ(read_record(14, rec), kDone) << c.what;
        EXPECT_EQ(read_record(14, rec), c.status) << c.what;
        ASSERT_EQ(close(14), kDone);
        ASSERT_EQ(open(14, opts("bad.bin", "OLD", "UNFORMATTED")), kDone);
        // Four bytes hold the sound record exactly. They are also less than some damaged records
        // claim, so the damage must be reported even when the buffer could be filled, as with a
        // claimed 8 bytes of which 4 are there.
        char small[4];
        std::size_t len = 0;
        EXPECT_EQ(read_record_into(14, small, 4, len), kDone) << c.what;
        EXPECT_EQ(read_record_into(14, small, 4, len), c.status) << c.what;
        ASSERT_EQ(close(14), kDone);
    }
}

TEST_F(Recio, DirectAccessRecords) {
    OpenOptions o = opts("d.bin", "NEW", "UNFORMATTED");
    o.access = "DIRECT";
    o.recl = 8;
    ASSERT_EQ(open(15, o), kDone);
    // Record r starts at byte (r - 1) * 8, so record 3 goes to byte 16 and the file grows over
    // records 1 and 2 before they are written.
    ASSERT_EQ(write_direct(15, 3, "xyz", 3), kDone);
    ASSERT_EQ(write_direct(15, 1, "abcdefgh", 8), kDone);
    // A record that is too long is refused whole and not cut: the read of record 2 below still
    // finds zeros.
    EXPECT_EQ(write_direct(15, 2, "123456789", 9), kOutputOverflowsRecord);
    EXPECT_EQ(write_direct(15, 0, "a", 1), kNonExistentRecord);
    char buf[9] = {};
    ASSERT_EQ(read_direct(15, 2, buf, 8), kDone);  // never written: zeros
    EXPECT_EQ(std::string(buf, 8), std::string(8, '\0'));
    // A read may ask for less than the record. The fourth byte comes from the zeros that filled up
    // "xyz".
    ASSERT_EQ(read_direct(15, 3, buf, 4), kDone);
    EXPECT_EQ(std::string(buf, 4), std::string("xyz\0", 4));
    // Three refusals that must stay distinct: a number past the last record is an end of file, a
    // number below 1 names no record, and a request for more than recl bytes asks too much.
    EXPECT_EQ(read_direct(15, 4, buf, 8), kEndOfFile);
    EXPECT_EQ(read_direct(15, -1, buf, 8), kNonExistentRecord);
    EXPECT_EQ(read_direct(15, 1, buf, 9), kInputRequiresTooMuchData);
    EXPECT_EQ(backspace(15), kBackspaceError);
    ASSERT_EQ(close(15), kDone);
    EXPECT_EQ(slurp(dir / "d.bin"), std::string("abcdefgh") + std::string(8, '\0') + std::string("xyz\0\0\0\0\0", 8));

    // The fresh options clear access and recl, so both are set again.
    o = opts("d.txt", "NEW");
    o.access = "DIRECT";
    o.recl = 6;
    ASSERT_EQ(open(15, o), kDone);
    ASSERT_EQ(write_direct_line(15, 2, "two"), kDone);
    ASSERT_EQ(write_direct_line(15, 1, "one123"), kDone);
    std::string line;
    ASSERT_EQ(read_direct_line(15, 2, line), kDone);
    EXPECT_EQ(line, "two   ");
    EXPECT_EQ(read_direct_line(15, 3, line), kEndOfFile);
    ASSERT_EQ(close(15), kDone);
    // Formatted direct records are filled with blanks, not zeros, and have no line ends: two
    // records of 6 make 12 bytes.
    EXPECT_EQ(slurp(dir / "d.txt"), "one123two   ");
}

TEST_F(Recio, ScratchCloseDeleteAndInquire) {
    OpenOptions s;
    s.status = "SCRATCH";
    s.form = "UNFORMATTED";
    ASSERT_EQ(open(16, s), kDone);
    ASSERT_EQ(write_record(16, "abc", 3), kDone);
    ASSERT_EQ(rewind(16), kDone);
    std::vector<std::byte> rec;
    ASSERT_EQ(read_record(16, rec), kDone);
    EXPECT_EQ(rec.size(), 3u);
    Inquiry q;
    ASSERT_EQ(inquire_unit(16, q), kDone);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.form, "UNFORMATTED");
    EXPECT_FALSE(fs::exists(q.name));  // a scratch file leaves nothing behind
    // KEEP on a scratch unit is accepted without an error.
    ASSERT_EQ(close(16, "KEEP"), kDone);

    OpenOptions o = opts("k.txt  ");  // trailing blanks of a fixed-length name are dropped
    ASSERT_EQ(open(17, o), kDone);
    ASSERT_EQ(inquire_file(path("k.txt"), q), kDone);
    EXPECT_TRUE(q.exists);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.unit, 17);
    EXPECT_EQ(q.access, "SEQUENTIAL");
    // The layer reports the resolved path, so the expected name is resolved too; the two would
    // differ where the temporary directory is reached through a symbolic link.
    EXPECT_EQ(q.name, fs::canonical(dir / "k.txt").string());
    ASSERT_EQ(close(17, "delete"), kDone);
    EXPECT_FALSE(fs::exists(dir / "k.txt"));
    // The same q is used again, so the inquiry must overwrite the true values left from before and
    // not just set what it finds.
    ASSERT_EQ(inquire_file(path("k.txt"), q), kDone);
    EXPECT_FALSE(q.exists);
    EXPECT_FALSE(q.opened);
    ASSERT_EQ(inquire_unit(17, q), kDone);
    // For a unit, exists tells that the number is valid and opened that a file is connected. A
    // closed unit 17 exists, and 100 does not, yet asking about it is no error.
    EXPECT_TRUE(q.exists);
    EXPECT_FALSE(q.opened);
    ASSERT_EQ(inquire_unit(100, q), kDone);
    EXPECT_FALSE(q.exists);
    EXPECT_EQ(close(17), kDone);  // closing a closed unit is no error
}

TEST_F(Recio, ReopeningTheSameFileRewinds) {
    ASSERT_EQ(open(18, opts("r.txt")), kDone);
    ASSERT_EQ(write_line(18, "a"), kDone);
    ASSERT_EQ(write_line(18, "b"), kDone);
    // Unit 18 is still open here. Naming its own file is allowed, unlike naming another one, and
    // both the move to the start and the survival of the written lines show in reading "a".
    OpenOptions again = opts("r.txt", "OLD");
    again.position = "REWIND";
    ASSERT_EQ(open(18, again), kDone);
    std::string line;
    ASSERT_EQ(read_line(18, line), kDone);
    EXPECT_EQ(line, "a");
}

TEST_F(Recio, UnitsAreFlushedAtExit) {
    std::string file = path("exit.txt");
    // The flush happens as a process ends, so a child process has to do the writing and the parent
    // looks at the file afterwards.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        OpenOptions o;
        o.file = file;
        // The child reports failure by an exit code. A failed gtest assertion would return into
        // the test runner and leave a second copy of it running.
        if (open(40, o) != kDone || write_line(40, "written before exit") != kDone) ::_exit(3);
        // The unit is left open on purpose. std::exit runs the exit handlers and static
        // destructors, which _exit would skip, but not the fixture's TearDown, so the directory
        // stays for the parent.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit code has a meaning only if the child ended normally, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(file), "written before exit\n");
}

// ---------------------------------------------------------------- gfortran files

// Writes with this layer what the reference program writes.
void write_reference_files(const fs::path& dir) {
    // One OpenOptions serves all four files, so a field keeps its value until it is changed:
    // REPLACE holds throughout, and dir.bin takes its form from seq.bin. Reordering the blocks
    // means setting these fields again.
    auto at = [&](const char* n) { return (dir / n).string(); };
    const float r4[4] = {1.5f, -2.25f, 3.0e10f, 1.0e-30f};
    const double d4[4] = {1.0 / 3.0, -2.5e300, 0.0, 1.7976931348623157e308};
    OpenOptions o;
    o.file = at("fmt.txt");
    o.status = "REPLACE";
    ASSERT_EQ(open(10, o), kDone);
    // 1P puts one digit before the point, so 1.5 becomes 1.50000000E+00. That makes 9 significant
    // digits, enough to give back a float exactly; the E24.16 line gives 17 for doubles.
    ASSERT_EQ(write_formatted(10, "(A8,1P,4E16.8)", {"NAME    ", r4[0], r4[1], r4[2], r4[3]}), kDone);
    ASSERT_EQ(write_formatted(10, "(8X,1P,4E24.16)", {d4[0], d4[1], d4[2], d4[3]}), kDone);
    ASSERT_EQ(write_formatted(10, "(A8,4F16.2)", {"IEND    ", 0.0f, 2.0f, -1.5f, 1234.5f}), kDone);
    ASSERT_EQ(write_formatted(10, "(I5,2X,I5.3,F10.3,G14.6)", {42, -7, 3.14159, 0.5e-3}), kDone);
    ASSERT_EQ(write_formatted(10, "(A)", {"last line"}), kDone);
    ASSERT_EQ(close(10), kDone);

    o.file = at("seq.bin");
    o.form = "UNFORMATTED";
    ASSERT_EQ(open(11, o), kDone);
    const std::int32_t iv[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(write_record(11, iv, sizeof iv), kDone);
    // The items of the record follow each other without gaps, 8 characters and 4 reals of 4 bytes,
    // so they are packed by hand into 24 bytes.
    char rec2[24];
    std::memcpy(rec2, "NAME    ", 8);
    std::memcpy(rec2 + 8, r4, 16);
    ASSERT_EQ(write_record(11, rec2, sizeof rec2), kDone);
    ASSERT_EQ(write_record(11, nullptr, 0), kDone);
    // 40 doubles are 320 bytes, which becomes 20 subrecords under the limit of 16.
    double big[40];
    for (int i = 0; i < 40; ++i) big[i] = (i + 1) * 0.1;
    ASSERT_EQ(write_record(11, big, sizeof big), kDone);
    ASSERT_EQ(close(11), kDone);

    o.file = at("dir.bin");
    o.access = "DIRECT";
    o.recl = 12;
    ASSERT_EQ(open(12, o), kDone);
    const std::int32_t r3[3] = {7, 8, 9}, r1[3] = {1, 2, 3};
    // Record 3 is written before record 1 and record 2 never is, so the filling of the gap is
    // compared with the reference program as well.
    ASSERT_EQ(write_direct(12, 3, r3, 12), kDone);
    ASSERT_EQ(write_direct(12, 1, r1, 12), kDone);
    ASSERT_EQ(close(12), kDone);

    o.file = at("dirf.txt");
    o.form = "FORMATTED";
    o.recl = 16;
    ASSERT_EQ(open(13, o), kDone);
    ASSERT_EQ(write_direct_line(13, 2, "second"), kDone);
    std::string line;
    // The encoded line has 5 characters; the direct write fills it up to the record length of 16.
    ASSERT_EQ(encode("(I5)", {42}, line), kDone);
    ASSERT_EQ(write_direct_line(13, 1, line), kDone);
    ASSERT_EQ(close(13), kDone);
}

// Reads with this layer what the reference program wrote.
void read_reference_files(const fs::path& dir) {
    auto at = [&](const char* n) { return (dir / n).string(); };
    OpenOptions o;
    o.file = at("fmt.txt");
    o.status = "OLD";
    ASSERT_EQ(open(10, o), kDone);
    Format f;
    // The 1P of the writing format is not needed here: on input a scale factor has no effect on a
    // number that has an exponent.
    ASSERT_EQ(f.compile("(A8,4E16.8)"), kDone);
    std::string name;
    float s4[4];
    // The targets refer to name and s4, so the same list serves again for the IEND line and
    // overwrites the first values.
    const InTarget t1[] = {{name, 8}, s4[0], s4[1], s4[2], s4[3]};
    ASSERT_EQ(read_formatted(10, f, t1), kDone);
    EXPECT_EQ(name, "NAME    ");
    EXPECT_EQ(s4[0], 1.5f);
    EXPECT_EQ(s4[1], -2.25f);
    EXPECT_EQ(s4[2], 3.0e10f);
    EXPECT_EQ(s4[3], 1.0e-30f);
    double e4[4];
    ASSERT_EQ(f.compile("(8X,4E24.16)"), kDone);
    const InTarget t2[] = {e4[0], e4[1], e4[2], e4[3]};
    ASSERT_EQ(read_formatted(10, f, t2), kDone);
    EXPECT_EQ(e4[0], 1.0 / 3.0);  // 17 significant digits read back exactly
    EXPECT_EQ(e4[1], -2.5e300);
    EXPECT_EQ(e4[2], 0.0);
    EXPECT_EQ(e4[3], 1.7976931348623157e308);
    ASSERT_EQ(f.compile("(A8,4F16.2)"), kDone);
    ASSERT_EQ(read_formatted(10, f, t1), kDone);
    EXPECT_EQ(name, "IEND    ");
    EXPECT_EQ(s4[3], 1234.5f);
    std::string line;
    ASSERT_EQ(read_line(10, line), kDone);
    // By fields: I5 gives "   42", 2X two blanks, I5.3 " -007" with at least three digits, F10.3 "
    // 3.142", and G14.6 takes the exponent form because 0.0005 is below 0.1.
    EXPECT_EQ(line, "   42   -007     3.142  0.500000E-03");
    ASSERT_EQ(read_line(10, line), kDone);
    EXPECT_EQ(line, "last line");
    EXPECT_EQ(read_line(10, line), kEndOfFile);
    ASSERT_EQ(close(10), kDone);

    o.file = at("seq.bin");
    o.form = "UNFORMATTED";
    ASSERT_EQ(open(11, o), kDone);
    std::int32_t iv[5];
    std::size_t len = 0;
    ASSERT_EQ(read_record_into(11, iv, sizeof iv, len), kDone);
    EXPECT_EQ(len, 20u);
    EXPECT_EQ(iv[4], 5);
    std::vector<std::byte> rec;
    ASSERT_EQ(read_record(11, rec), kDone);
    ASSERT_EQ(rec.size(), 24u);
    EXPECT_EQ(std::memcmp(rec.data(), "NAME    ", 8), 0);
    ASSERT_EQ(read_record(11, rec), kDone);
    EXPECT_TRUE(rec.empty());
    double big[40];
    ASSERT_EQ(read_record_into(11, big, sizeof big, len), kDone);
    EXPECT_EQ(len, sizeof big);
    // Exact equality holds because the writer computes its values with the same expression.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(big[i], (i + 1) * 0.1) << i;
    EXPECT_EQ(read_record(11, rec), kEndOfFile);
    ASSERT_EQ(close(11), kDone);

    o.file = at("dir.bin");
    o.access = "DIRECT";
    o.recl = 12;
    ASSERT_EQ(open(12, o), kDone);
    std::int32_t w[3];
    ASSERT_EQ(read_direct(12, 3, w, 12), kDone);
    EXPECT_EQ(w[0], 7);
    ASSERT_EQ(read_direct(12, 1, w, 12), kDone);
    EXPECT_EQ(w[2], 3);
    // Record 3 is the highest one written, so 4 lies past the end although record 2 was skipped.
    EXPECT_EQ(read_direct(12, 4, w, 12), kEndOfFile);
    ASSERT_EQ(close(12), kDone);

    o.file = at("dirf.txt");
    o.form = "FORMATTED";
    o.recl = 16;
    ASSERT_EQ(open(13, o), kDone);
    ASSERT_EQ(read_direct_line(13, 1, line), kDone);
    EXPECT_EQ(line, "   42           ");
    ASSERT_EQ(read_direct_line(13, 2, line), kDone);
    EXPECT_EQ(line, "second          ");
    ASSERT_EQ(close(13), kDone);
}

// Adds a parameter to the fixture: the name of a reference program and the sub-record limit to use
// with it. The two must agree, since the files are compared byte for byte.
class RecioFortran : public Recio, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(RecioFortran, FilesMatchTheReferenceProgram) {
    const auto [program, subrecord] = GetParam();
    std::string exe = fortran_program(program);
    if (exe.empty()) GTEST_SKIP() << "gfortran programs not built";
    set_max_subrecord_length(static_cast<std::size_t>(subrecord));
    // Both sides write files of the same four names, so they need separate directories.
    fs::create_directories(dir / "theirs");
    fs::create_directories(dir / "ours");
    run_in(dir / "theirs", exe + " write");
    // An ASSERT that fails in this helper ends just the helper; the test goes on to write and
    // compare its own files.
    read_reference_files(dir / "theirs");
    write_reference_files(dir / "ours");
    for (const char* f : {"fmt.txt", "seq.bin", "dir.bin", "dirf.txt"})
        EXPECT_EQ(slurp(dir / "ours" / f), slurp(dir / "theirs" / f)) << f;
    // The last direction: the reference program reads this layer's files and must print exactly
    // this line.
    EXPECT_EQ(run_in(dir / "ours", exe + " read"), "PASS\n");
}

// The second pair repeats everything with split records; even the 20-byte integer record then
// becomes 16 + 4.
INSTANTIATE_TEST_SUITE_P(Subrecords, RecioFortran,
                         ::testing::Values(std::make_pair("files", 0), std::make_pair("files_sub16", 16)));

}  // namespace
