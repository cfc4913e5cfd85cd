// Tests of the records layer: records written and read back on direct-access, formatted and
// unformatted files, the status cases, pointer tables, release, record pieces, and damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "interface_file/library/library.h"
#include "interface_file/obmcon.h"
#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"
#include "interface_file/library/tests/library_start.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
constexpr int kPrintUnit = 7;
constexpr int kSeqUnit = 20;

class Library : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("ombrix-lib-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);  // the message log lands here
        ASSERT_EQ(ombrix_testing::StartLibrary(dir_, 40000, 256), 0);
    }
    void TearDown() override {
        std::int32_t st = 0;
        CLOS73(0, st);
        DhsResetForTests();
        recio::reset();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // A scratch direct-access file on MD-file 1, input and output at once.
    void Kin() {
        std::string status = "SCRATCH";
        OPEN73(1, (dir_ / "").string(), "s", ".kin", status);
        ASSERT_EQ(status.substr(0, 5), "EMPTY") << Printed();
        std::int32_t in = 1, out = 1, st = -1;
        OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
        ASSERT_EQ(st, 0);  // the slot it is attached to serves both sides
    }

    void OpenSeq(const std::string& name, bool formatted, bool write) {
        recio::OpenOptions o;
        o.file = (dir_ / name).string();
        o.status = write ? "REPLACE" : "OLD";
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        ASSERT_EQ(recio::open(kSeqUnit, o), 0);
        std::int32_t in = kSeqUnit, out = kSeqUnit, st = -1, none = 0;
        if (write) OBCDIR(none, "DEFAULT", out, formatted ? "FORMATTED" : "UNFORMATTED", 0, st);
        else OBCDIR(in, formatted ? "FORMATTED" : "UNFORMATTED", none, "DEFAULT", 0, st);
        ASSERT_EQ(st, 0);
    }

    // Detaches the sequential unit from the library and closes it.
    void CloseSeq(bool formatted) {
        std::int32_t f = -kSeqUnit, st = 0;
        const char* mode = formatted ? "FORMATTED" : "UNFORMATTED";
        OBCDIR(f, mode, f, mode, 0, st);
        recio::close(kSeqUnit);
    }

    std::string Printed() {
        recio::flush(kPrintUnit);
        std::ifstream in(dir_ / "print.log");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Closes the library and, as a later session, opens the direct-access file `name` written
    // on MD-file 2 to be read on MD-file 1 and selects its single results set.
    void CloseAndReopen(const std::string& name) {
        std::int32_t st = -1;
        CLOS73(0, st);
        ASSERT_EQ(st, 0) << Printed();
        ObLibraryResetForTests();
        std::string status = "OLD";
        OPEN73(1, (dir_ / "").string(), name, ".kin", status);
        ASSERT_EQ(status, "RESULTS") << Printed();
        std::int32_t iref = 0;
        CSEL73(iref, st);
        ASSERT_EQ(st, 0) << Printed();
        EXPECT_EQ(iref, 1);
    }
    std::string File(const std::string& name) {
        std::ifstream in(dir_ / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_, old_;
};

std::int32_t Put(std::string_view name, std::vector<float> a) {
    std::int32_t ndim = static_cast<std::int32_t>(a.size()), st = -1;
    PRES73(name, ndim, a.data(), ndim, st);
    return st;
}

std::int32_t Declare(std::string_view name, std::int32_t code, std::int32_t i1, std::int32_t i2 = 0,
                     std::int32_t i3 = 0) {
    const std::int32_t itab[3] = {i1, i2, i3};
    std::int32_t st = 0;
    PTAB73(name, itab, code, st);
    return st;
}

std::vector<float> Get(std::string_view name, std::vector<std::int32_t> iref, std::int32_t& st) {
    std::vector<float> a(64);
    std::int32_t n = 0;
    GRES73(name, n, iref.data(), static_cast<std::int32_t>(iref.size()), a.data(), 64, st);
    a.resize(static_cast<std::size_t>(std::max(n, 0)));
    return a;
}

TEST_F(Library, StatusCases) {
    Kin();
    ASSERT_EQ(Declare("WRECA", 1, 5), 0);
    ASSERT_EQ(Put("WRECA", {4, 2, 7, 8}), 0);
    struct Case {
        const char* what;
        std::int32_t got, want;
    };
    std::int32_t st = 0;
    std::string name = "WEMPTY";
    ASSERT_EQ(Declare("WEMPTY", 1, 5), 0);
    std::vector<float> a(16);
    std::int32_t nw = 0, ndim = 16, rw = 0;
    GREC73(name, nw, a.data(), ndim, st);
    const std::int32_t no_records = st;
    OBRWND("WEMPTY", 0, rw);
    Get("WRECA", {0}, st);
    const std::int32_t ref_zero = st;
    Get("WRECA", {6}, st);
    const std::int32_t ref_beyond = st;
    Get("WRECA", {1}, st);
    const std::int32_t no_record = st;
    const std::int32_t twice = Put("WRECA", {4, 2, 9, 9});
    Get("IDENT", {1}, st);
    const std::int32_t predefined = st;
    std::int32_t nrecs = -1, ndims[3] = {-1, -1, -1}, nref = -1, unknown = 0;
    GNRC73("NOSUCH", nrecs, ndims, nref, unknown);
    const Case cases[] = {
        {"7303 no records", no_records, 7303},      {"7303 rewind", rw, 7303},
        {"7305 reference 0", ref_zero, 7305},       {"7305 beyond table", ref_beyond, 7305},
        {"7306 empty slot", no_record, 7306},       {"7307 established", twice, 7307},
        {"7309 predefined", predefined, 7309},      {"7331 no data group", unknown, 7331},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(Get("WRECA", {2}, st), (std::vector<float>{4, 2, 7, 8}));  // the first record stays
    EXPECT_EQ(nrecs, 0);
    EXPECT_EQ(ObStatusText(7303), "     End of data group type.");
}

TEST_F(Library, TwoReferenceTablesWalkInBothOrdersAndRefuseOthers) {
    Kin();
    ASSERT_EQ(Declare("WPAIR", 2, 2, 3), 0);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) ASSERT_EQ(Put("WPAIR", {5, float(i), float(j), float(10 * i + j), 0}), 0);
    struct Case {
        std::int32_t order;
        std::vector<float> third_words;
    };
    const Case cases[] = {{1, {11, 12, 13, 21, 22, 23}}, {2, {11, 21, 12, 22, 13, 23}}};
    for (const Case& c : cases) {
        std::int32_t st = 0;
        OBRWND("WPAIR", c.order, st);
        std::vector<float> got;
        std::string name = "WPAIR";
        for (;;) {
            std::vector<float> a(8);
            std::int32_t nw = 0, ndim = 8;
            GREC73(name, nw, a.data(), ndim, st);
            if (st != 0) break;
            got.push_back(a[3]);
        }
        EXPECT_EQ(st, 7303);
        EXPECT_EQ(got, c.third_words) << "order " << c.order;
    }
    std::int32_t st = 0;
    OBRWND("WPAIR", 7, st);
    std::vector<float> a(8);
    std::int32_t nw = 0, ndim = 8;
    std::string name = "WPAIR";
    GREC73(name, nw, a.data(), ndim, st);
    EXPECT_EQ(st, -7347);  // an unknown walk order is refused, not read for ever
}

TEST_F(Library, TemporaryTablesAndChainsAndRelease) {
    Kin();
    // Unknown extent: collected in order, completed when the file is selected for reading.
    ASSERT_EQ(Declare("WTEMP", 2, -1), 0);
    for (int i : {3, 1, 2}) ASSERT_EQ(Put("WTEMP", {4, float(i), 5, float(i * 100)}), 0);
    std::int32_t st = 0;
    PTCL73("WTEMP", st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(Get("WTEMP", {1, 5}, st), (std::vector<float>{4, 1, 5, 100}));
    // A chain of three records under one pair of reference values.
    ASSERT_EQ(Declare("WCHAIN", 52, 2, 2), 0);
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(Put("WCHAIN", {6, 1, 0, float(k), 0, 2}), 0);
    std::string name = "WCHAIN";
    OBRWND("WCHAIN", 0, st);
    std::vector<std::int32_t> statuses;
    for (int k = 0; k < 4; ++k) {
        std::vector<float> a(8);
        std::int32_t nw = 0, ndim = 8;
        GREC73(name, nw, a.data(), ndim, st);
        statuses.push_back(st);
    }
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{7351, 7351, 7352, 7303}));
    std::int32_t nrecs = 0, ndims[3] = {}, nref = 0;
    GNRC73("WCHAIN", nrecs, ndims, nref, st);
    EXPECT_EQ(nrecs, 3);
    // Release: three records in a 10 x 12 table; the empty slots report 7306; the group is gone.
    ASSERT_EQ(Declare("WREL", 2, 10, 12), 0);
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(Put("WREL", {4, float(k), float(k), 0}), 0);
    DTAB73("WREL", st);
    EXPECT_EQ(st, 7306) << Printed();
    Get("WREL", {1, 1}, st);
    EXPECT_EQ(st, 7309);
    DTAB73("HIERARCH", st);
    EXPECT_EQ(st, 7309);
}

TEST_F(Library, RecordPiecesGrowARecordWithoutLosingIt) {
    Kin();
    ASSERT_EQ(Declare("WPIECE", 2, 10, 12), 0);
    const std::int32_t iref[2] = {3, 5};
    std::vector<float> first = {12, 3, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::int32_t nrec = 12, st = -1;
    PREM73("WPIECE", 12, iref, 2, 1, first.data(), nrec, st);
    ASSERT_EQ(st, 0);
    const float tail[8] = {13, 14, 15, 16, 17, 18, 19, 20};
    nrec = 8;
    PREM73("WPIECE", 20, iref, 2, 13, tail, nrec, st);
    ASSERT_EQ(st, 0) << Printed();
    std::vector<float> a(20);
    std::int32_t got = 0, maxrec = 20;
    GREM73("WPIECE", got, iref, 2, 1, a.data(), maxrec, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(got, 20);
    EXPECT_EQ(a[0], 20);  // the moved record carries its new length
    EXPECT_EQ(std::vector<float>(a.begin() + 1, a.begin() + 12), std::vector<float>(first.begin() + 1, first.end()));
    EXPECT_EQ(a[19], 20);
    maxrec = 10;
    GREM73("WPIECE", got, iref, 2, 1, a.data(), maxrec, st);
    EXPECT_EQ(st, 7304);
    EXPECT_EQ(got, 10);
    GREM73("WPIECE", got, iref, 2, 11, a.data(), maxrec, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(a[9], 20);
    nrec = 1;
    PREM73("WPIECE", 20, iref, 2, 21, tail, nrec, st);
    EXPECT_EQ(st, 7332);
    const std::int32_t beyond[3] = {15, 5, 0};
    const float small[4] = {4, 15, 5, 0};
    nrec = 4;
    PREM73("WPIECE", 4, beyond, 2, 1, small, nrec, st);
    EXPECT_EQ(st, 7305);  // the table was extended to (15, 12)
}

// A small set of records written to a formatted file, byte for byte.
TEST_F(Library, FormattedOutputGolden) {
    OpenSeq("small.kif", true, true);
    ASSERT_EQ(Declare("W2EXFSUM", 2, 1, 100), 0);
    EXPECT_EQ(Put("WGLOBDEF", {5, 1, 2.5f, -3, 0.125f}), 0);
    EXPECT_EQ(Put("IDENT", {7, 1, 2, 3, 4, 5, 6}), 0);
    std::vector<float> text(24);
    text[0] = 24, text[1] = 1, text[2] = 0, text[3] = 1, text[4] = 72;
    std::string line = "A results file";
    std::int64_t n = 0, m = 0;
    TXTPAK(line, n, reinterpret_cast<std::int32_t*>(text.data() + 5), m, 1);
    EXPECT_EQ(Put("TEXT", text), 0);
    EXPECT_EQ(Put("IEND", {1, 0}), 0);
    CloseSeq(true);
    const std::string want =
        "W2EXFSUM -4.00000000E+00  2.00000000E+00  1.00000000E+00  1.00000000E+02\n"
        "WGLOBDEF  5.00000000E+00  1.00000000E+00  2.50000000E+00 -3.00000000E+00\n"
        "          1.25000000E-01\n"
        "IDENT     1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
        "          5.00000000E+00  6.00000000E+00\n"
        "TEXT      1.00000000E+00  0.00000000E+00  1.00000000E+00  7.20000000E+01\n"
        "A results file" + std::string(58, ' ') + "\n"
        "IEND                1.00            0.00\n";
    EXPECT_EQ(File("small.kif"), want);
}

// Records written to a sequential file and copied into a direct-access file read back the same.
TEST_F(Library, SequentialFilesCopyIntoTheSameRecords) {
    for (bool formatted : {true, false}) {
        SCOPED_TRACE(formatted ? "KIF" : "KIU");
        ObLibraryResetForTests();
        const std::string file = formatted ? "copy.kif" : "copy.kiu";
        OpenSeq(file, formatted, true);
        ASSERT_EQ(Put("IRECSIZE", {2, 5}), 0);  // continuation records of at most 5 values
        ASSERT_EQ(Declare("WMOTION2", 2, 3, 4), 0);
        std::vector<std::vector<float>> records;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 4; ++j) {
                std::vector<float> r = {9, float(i), float(j)};
                for (int k = 0; k < 6; ++k) r.push_back(0.1f * float(i * 100 + j * 10 + k) + 1e-7f);
                records.push_back(r);
                ASSERT_EQ(Put("WMOTION2", r), 0);
            }
        ASSERT_EQ(Put("IDENT", {7, 1, 2, 3, 4, 5, 6}), 0);
        ASSERT_EQ(Put("IEND", {0}), 0);
        CloseSeq(formatted);
        ObLibraryResetForTests();
        std::string status = "SCRATCH";
        OPEN73(1, (dir_ / "").string(), "c", ".kin", status);
        OpenSeq(file, formatted, false);
        std::vector<float> a(200);
        std::string name(8, ' ');
        std::int32_t st = 0, copied = 0;
        for (int guard = 0; guard < 100; ++guard) {
            std::int32_t nw = 0, ndim = 200;
            GREC73(name, nw, a.data(), ndim, st);
            if (st < 0 || name.substr(0, 4) == "IEND") break;
            std::int32_t ps = 0;
            PRES73(name, nw, a.data(), nw, ps);
            ASSERT_EQ(ps, 0) << name << Printed();
            ++copied;
        }
        EXPECT_EQ(name.substr(0, 4), "IEND");
        EXPECT_EQ(st, 7301);
        EXPECT_EQ(copied, 13);
        std::int32_t in = 1, out = 1;
        OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
        for (const auto& r : records) {
            const std::vector<float> got = Get("WMOTION2", {std::int32_t(r[1]), std::int32_t(r[2])}, st);
            ASSERT_EQ(st, 0);
            ASSERT_EQ(got.size(), r.size());
            for (std::size_t k = 0; k < r.size(); ++k)
                EXPECT_FLOAT_EQ(got[k], r[k]) << k;  // 1PE16.8 keeps nine digits: every float bit
        }
        std::vector<float> ident = Get("IDENT", {1}, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(ident, (std::vector<float>{9, 1, 2, 3, 4, 5, 6, 0, 0}));  // uncounted: whole lines
        CLOS73(0, st);
        CloseSeq(formatted);
    }
}

// The spellings a formatted field may take read as their values: Fortran's D exponent, an
// exponent without its letter, a plus sign, blanks inside, no leading digit, a negative zero.
TEST_F(Library, FormattedFieldsReadInEverySpelling) {
    const char* fields[] = {"1.25E+01", "-2.5D-01", "+3.0", ".5", "1.0-3", "+1.5+2", " 1.5 E+01", "-0.0",
                            "1.00000012E+00", "-.75", "4.2E-50"};
    const float want[] = {12.5f, -0.25f, 3.0f, 0.5f, 0.001f, 150.0f, 15.0f, -0.0f, 1.00000012f, -0.75f, 0.0f};
    constexpr int kFields = sizeof fields / sizeof fields[0];
    std::string text = "WGLOBDEF";
    auto field = [&text](const std::string& f) { text += std::string(16 - f.size(), ' ') + f; };
    field(std::to_string(kFields + 1) + ".0");
    for (int k = 0; k < kFields; ++k) {
        if ((k + 1) % 4 == 0) text += "\n        ";
        field(fields[k]);
    }
    text += "\nIEND                1.00            0.00\n";
    {
        std::ofstream f(dir_ / "fields.kif", std::ios::binary);
        f << text;
    }
    std::string status = "SCRATCH";
    OPEN73(1, (dir_ / "").string(), "f", ".kin", status);
    OpenSeq("fields.kif", true, false);
    std::vector<float> a(64);
    std::string name(8, ' ');
    std::int32_t nw = 0, ndim = 64, st = 1;
    GREC73(name, nw, a.data(), ndim, st);
    ASSERT_EQ(st, 7331) << text << Printed();  // a group not declared, its record read all the same
    ASSERT_EQ(nw, kFields + 1);
    for (int k = 0; k < kFields; ++k)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a[static_cast<std::size_t>(k + 1)]), std::bit_cast<std::uint32_t>(want[k]))
            << fields[k];
    std::int32_t cs = 0;
    CLOS73(0, cs);
    CloseSeq(true);
}

TEST_F(Library, DamagedAndTruncatedFilesAreRefused) {
    struct Case {
        const char* what;
        std::string content;
        bool formatted;
        std::int32_t first, second;  // statuses of two reads
    };
    std::string uf;
    {
        // An unformatted record cut short: its length markers promise more than the file holds.
        const std::int32_t len = 24;
        uf.append(reinterpret_cast<const char*>(&len), 4);
        uf.append("WGLOBDEF");
        uf.append(6, '\0');
    }
    const Case cases[] = {
        {"kif cut inside a record",
         "WGLOBDEF  9.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00\n", true, 7331, -7301},
        {"kif field that is no number", "WGLOBDEF  5.00000000E+00  1.0000XYZE+00\n", true, -7326, -7301},
        {"kif field with two signs", "WGLOBDEF  5.00000000E+00            +-1.0\n", true, -7326, -7301},
        {"kif field with its exponent cut off", "WGLOBDEF  5.00000000E+00           1.5E+\n", true, -7326, -7301},
        {"kif declaration beyond its file",
         "WHUGE   -4.00000000E+00  2.00000000E+00  1.00000000E+05  1.00000000E+05\n", true, -7335, -7301},
        {"kif declaration of size 0",
         "WZERO   -4.00000000E+00  2.00000000E+00  0.00000000E+00  1.00000000E+01\n", true, -7335, -7301},
        {"kif declaration of nine reference values (three at most)",
         "WNINE   -4.00000000E+00  9.00000000E+00  2.00000000E+00  3.00000000E+00\n", true, -7335, -7301},
        {"kif declaration with a code at the integer limit",
         "WBIG    -4.00000000E+00  2.14748365E+09  2.00000000E+00  3.00000000E+00\n", true, -7335, -7301},
        {"kif declaration with a negative code",
         "WNEG    -4.00000000E+00 -1.00000000E+00  5.00000000E+00  1.00000000E+00\n", true, -7312, -7301},
        {"kiu record cut short", uf, false, -7327, -7301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObLibraryResetForTests();
        std::string status = "SCRATCH";
        OPEN73(1, (dir_ / "").string(), "d", ".kin", status);
        {
            std::ofstream f(dir_ / "bad.seq", std::ios::binary);
            f << c.content;
        }
        OpenSeq("bad.seq", c.formatted, false);
        std::vector<float> a(64);
        std::string name(8, ' ');
        std::int32_t nw = 0, ndim = 64, st = 1;
        GREC73(name, nw, a.data(), ndim, st);
        EXPECT_EQ(st, c.first);
        ndim = 64;
        GREC73(name, nw, a.data(), ndim, st);
        EXPECT_EQ(st, c.second);
        std::int32_t cs = 0;
        CLOS73(0, cs);
        CloseSeq(c.formatted);
    }
    // A direct-access pointer that leads outside the written data.
    ObLibraryResetForTests();
    Kin();
    ASSERT_EQ(Declare("WRECA", 1, 5), 0);
    ASSERT_EQ(Put("WRECA", {4, 2, 7, 8}), 0);
    std::int32_t st = 0;
    const std::int32_t itab[3] = {5, 0, 0};
    std::int32_t ind = 0, nref = 0, irec = 0;
    FDGR73("WRECA", ind, nref, irec, st);
    std::int64_t ip = OBDIRS().words[ind + 1] + 2, bad = 1 << 28;
    MAWI02(1, ip, 1, &bad);
    (void)itab;
    Get("WRECA", {2}, st);
    EXPECT_EQ(st, -7325);
    DhsSetError(0);
}

TEST_F(Library, SlotsAndResultsSets) {
    // An old file without results: attached as input all the same, and no results set on it.
    std::string status = "NEW";
    OPEN73(2, (dir_ / "").string(), "old", ".kin", status);
    ASSERT_EQ(status.substr(0, 5), "EMPTY");
    std::int32_t st = 0;
    CLOS73(0, st);
    ASSERT_EQ(st, 0);
    status = "OLD";
    OPEN73(2, (dir_ / "").string(), "old", ".kin", status);
    EXPECT_EQ(status, "RESULTS");
    EXPECT_NE(Printed().find(" Warning from OPEN73: Old file is empty."), std::string::npos);
    std::int32_t iref = 0;
    CSEL73(iref, st);
    EXPECT_EQ(st, 7345);
    std::int32_t in = 0, out = 0;
    OBCDIR(in, "CURRENT", out, "DEFAULT", 0, st);
    EXPECT_EQ(in, 2);
    // Ten slots: an eleventh file is refused.
    std::int32_t none = 0;
    for (std::int32_t unit = 30; unit < 40; ++unit) {
        std::int32_t u = unit;
        OBCDIR(u, "UNFORMATTED", none, "DEFAULT", 0, st);
    }
    EXPECT_EQ(st, 7399);
    status = "OLD";
    OPEN73(3, "", "x", "", status);
    EXPECT_EQ(status.substr(0, 5), "ERROR");
    EXPECT_NE(Printed().find(" Illegal MD-file number=    3"), std::string::npos);
}

// A results file as an analysis program leaves it: a header chain with one results set, its
// "PTAB" list and one two-reference table in the short header form (32-bit units, version 1).
TEST_F(Library, ResultsSetSelection) {
    std::vector<std::int32_t> u(2048, 0);  // 1024 file words
    auto at = [&](int unit) -> std::int32_t& { return u[static_cast<std::size_t>(unit - 1)]; };
    auto name = [&](int unit, const char* text) {
        at(unit) = 2051;
        char b[8];
        std::memset(b, ' ', 8);
        std::memcpy(b, text, std::strlen(text));
        std::memcpy(&at(unit + 1), b, 8);
    };
    name(1, "OMBRIX"), at(4) = 3, at(5) = 2048, at(6) = 1;
    name(7, "RESULTS"), at(10) = 3, at(11) = 3, at(12) = 100;
    name(13, "IEND"), at(16) = 5;
    name(100, "PTAB"), at(103) = 4, at(106) = 1, at(108) = 200;
    name(200, "WTAB2"), at(203) = 5, at(204) = 2, at(205) = 300, at(206) = 200003, at(207) = 200003;
    at(301) = 400;  // (1, 1)
    const float record[4] = {4, 1, 1, 42};
    std::memcpy(&at(400), record, sizeof record);
    {
        std::ofstream f(dir_ / "res.kin", std::ios::binary);
        f.write(reinterpret_cast<const char*>(u.data()), static_cast<std::streamsize>(u.size() * 4));
    }
    std::string status = "OLD";
    OPEN73(2, (dir_ / "").string(), "res", ".kin", status);
    ASSERT_EQ(status, "RESULTS") << Printed();
    struct Case {
        std::int32_t iref, status, iref_out;
    };
    for (const Case& c : {Case{5, 7345, 5}, Case{0, 0, 3}, Case{3, 0, 3}}) {
        std::int32_t iref = c.iref, st = -1;
        CSEL73(iref, st);
        EXPECT_EQ(st, c.status) << c.iref << Printed();
        EXPECT_EQ(iref, c.iref_out) << c.iref;
    }
    std::int32_t st = -1;
    EXPECT_EQ(Get("WTAB2", {1, 1}, st), (std::vector<float>{4, 1, 1, 42}));
    EXPECT_EQ(st, 0);
    Get("WTAB2", {2, 3}, st);
    EXPECT_EQ(st, 7306);
    std::int32_t nrecs = 0, ndims[3] = {}, nref = 0;
    GNRC73("WTAB2", nrecs, ndims, nref, st);
    EXPECT_EQ(nrecs, 1);
    EXPECT_EQ(ndims[0], 2);
    EXPECT_EQ(ndims[1], 3);
}

// A file written in one session reads back "OLD" in a later one with the same records.
TEST_F(Library, WrittenFileReadsBackOld) {
    std::string status = "NEW";
    OPEN73(2, (dir_ / "").string(), "rt", ".kin", status);
    ASSERT_EQ(status.substr(0, 5), "EMPTY") << Printed();
    ASSERT_EQ(Declare("WONE", 1, 6), 0);
    ASSERT_EQ(Declare("WTWO", 2, 3, 4), 0);
    ASSERT_EQ(Declare("WDBL", 202, 2, 2), 0);
    ASSERT_EQ(Declare("WTMP", 2, -1), 0);
    std::vector<std::pair<std::string, std::vector<float>>> written;
    auto put = [&](const char* name, std::vector<float> r) {
        ASSERT_EQ(Put(name, r), 0) << name << Printed();
        written.emplace_back(name, r);
    };
    for (int i = 1; i <= 6; i += 2) put("WONE", {4, float(i), 0.5f * float(i), -1.0f / float(i)});
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) put("WTWO", {5, float(i), float(j), float(10 * i + j), 1e-7f * float(j)});
    put("WDBL", {4, 2, 1, 3.25f});
    for (int i : {4, 2}) put("WTMP", {4, float(i), 7, float(i) / 3.0f});
    ASSERT_NO_FATAL_FAILURE(CloseAndReopen("rt"));
    std::int32_t st = -1, iref = 0;
    for (const auto& [name, r] : written) {
        std::vector<std::int32_t> key;
        const int nref = name == "WONE" ? 1 : 2;
        for (int k = 1; k <= nref; ++k) key.push_back(std::int32_t(r[std::size_t(k)]));
        EXPECT_EQ(Get(name, key, st), r) << name << " " << r[1];
        EXPECT_EQ(st, 0) << name;
    }
    std::int32_t nrecs = 0, ndims[3] = {}, nref = 0;
    GNRC73("WTWO", nrecs, ndims, nref, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(nrecs, 12);
    EXPECT_EQ(ndims[0], 3);
    EXPECT_EQ(ndims[1], 4);
    CLOS73(0, st);
    EXPECT_EQ(st, 0);
    // The same file with a negative size in the table header of "WTWO" (8-byte words: the name
    // item in three words, then H0..H4) is refused when the set is selected.
    std::string bytes = File("rt.kin");
    const std::int64_t count = 8 * 256 + 3;
    std::string pattern(reinterpret_cast<const char*>(&count), 8);
    pattern += "WTWO";
    const std::size_t where = bytes.find(pattern);
    ASSERT_NE(where, std::string::npos);
    const std::int64_t bad = -1;
    bytes.replace(where + 7 * 8, 8, reinterpret_cast<const char*>(&bad), 8);
    {
        std::ofstream out(dir_ / "rt.kin", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    ObLibraryResetForTests();
    status = "OLD";
    OPEN73(1, (dir_ / "").string(), "rt", ".kin", status);
    ASSERT_EQ(status, "RESULTS");
    iref = 0;
    CSEL73(iref, st);
    EXPECT_EQ(st, -7337);
}

// Small records of one-reference groups share pages: 1000 records of 10 words take a few pages
// of the file, not a page each, and read back in a later session. Releasing one group leaves
// the records of another group in the same pages as they were, even when the space freed is
// then taken by new records.
TEST_F(Library, SmallOneReferenceRecordsSharePagesAndOutliveTheReleaseOfTheirNeighbours) {
    std::string status = "NEW";
    OPEN73(2, (dir_ / "").string(), "small", ".kin", status);
    ASSERT_EQ(status.substr(0, 5), "EMPTY") << Printed();
    std::int32_t in = 2, out = 2, st = -1;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
    ASSERT_EQ(st, 0);
    constexpr int kRecords = 1000;
    ASSERT_EQ(Declare("WREF", 1, kRecords), 0);
    ASSERT_EQ(Declare("WGONE", 1, 40), 0);
    ASSERT_EQ(Declare("WKEPT", 1, 40), 0);
    ASSERT_EQ(Declare("WLATER", 1, 400), 0);
    auto ref = [](int i) { return std::vector<float>{10, float(i), 1, 2, 1, float(i % 7), 0.25f * float(i), 2, float(i % 11), 1e-3f * float(i)}; };
    auto kept = [](int i) { return std::vector<float>{6, float(i), -float(i), 3.5f, 0, 1e6f + float(i)}; };
    for (int i = 1; i <= kRecords; ++i) ASSERT_EQ(Put("WREF", ref(i)), 0) << i;
    // The two groups alternate in the same pages; with 256-word pages a record of WGONE (the
    // 17th) begins one, which its release must not give back.
    for (int i = 1; i <= 40; ++i) {
        ASSERT_EQ(Put("WKEPT", kept(i)), 0);
        ASSERT_EQ(Put("WGONE", {6, float(i), 9, 9, 9, 9}), 0);
    }
    DTAB73("WGONE", st);
    EXPECT_EQ(st, 0) << Printed();
    for (int i = 1; i <= 400; ++i) ASSERT_EQ(Put("WLATER", {8, float(i), 7, 7, 7, 7, 7, 7}), 0);
    for (int i : {1, 2, 20, 40}) {
        EXPECT_EQ(Get("WKEPT", {i}, st), kept(i)) << i;
        EXPECT_EQ(st, 0);
    }
    CLOS73(0, st);
    ASSERT_EQ(st, 0) << Printed();
    // A page of 256 words a record would make 2 MB; packed, the records fill about 45 kB.
    EXPECT_LT(fs::file_size(dir_ / "small.kin"), 200000u);
    ObLibraryResetForTests();
    status = "OLD";
    OPEN73(1, (dir_ / "").string(), "small", ".kin", status);
    ASSERT_EQ(status, "RESULTS") << Printed();
    std::int32_t iref = 0;
    CSEL73(iref, st);
    ASSERT_EQ(st, 0) << Printed();
    for (int i : {1, 2, 127, 128, 129, 500, 999, kRecords}) {
        EXPECT_EQ(Get("WREF", {i}, st), ref(i)) << i;
        EXPECT_EQ(st, 0);
    }
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(Get("WKEPT", {i}, st), kept(i)) << i;
    EXPECT_EQ(Get("WLATER", {400}, st), (std::vector<float>{8, 400, 7, 7, 7, 7, 7, 7}));
}

// Two-reference groups share the pages of their first reference value in the same way: the
// release of one leaves the records of the other as they were.
TEST_F(Library, ReleasingATwoReferenceGroupKeepsTheRecordsSharingItsPages) {
    Kin();
    ASSERT_EQ(Declare("WKEEP2", 2, 1, 60), 0);
    ASSERT_EQ(Declare("WGONE2", 2, 1, 60), 0);
    ASSERT_EQ(Declare("WLATER2", 2, 1, 400), 0);
    auto kept = [](int j) { return std::vector<float>{6, 1, float(j), -float(j), 0.5f, 2e5f + float(j)}; };
    // Pairs of 12 words in 512-word chunks: a record of WGONE2 (the 43rd) begins a chunk.
    for (int j = 1; j <= 60; ++j) {
        ASSERT_EQ(Put("WKEEP2", kept(j)), 0);
        ASSERT_EQ(Put("WGONE2", {6, 1, float(j), 9, 9, 9}), 0);
    }
    std::int32_t st = -1;
    DTAB73("WGONE2", st);
    EXPECT_EQ(st, 0) << Printed();
    for (int j = 1; j <= 400; ++j) ASSERT_EQ(Put("WLATER2", {8, 1, float(j), 7, 7, 7, 7, 7}), 0);
    for (int j = 1; j <= 60; ++j) EXPECT_EQ(Get("WKEEP2", {1, j}, st), kept(j)) << j;
}

// The decimal logarithm of 2 in the constant table, by its bits; the control line that switches
// a formatted file to 24-character values, by its bytes.
TEST_F(Library, ConstantAndFormat24LineAsStored) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(OBMCON(5)), 0x3E9A2099u);
    OpenSeq("wide.kif", true, true);
    ASSERT_EQ(Declare("W2EXFSUM", 202, 1, 100), 0);
    CloseSeq(true);
    EXPECT_EQ(File("wide.kif"),
              "W2EXFSUM -5.00000000E+00  2.02000000E+02  1.00000000E+00  1.00000000E+02\n"
              "          2.41599998E+01\n"
              "FORMAT24            2.00           24.16\n");
}


// A sound results file of 32-bit units as an analysis program leaves it (version 1): the header
// chain, one results set, its "PTAB" list and the two-reference table "WTAB2" of 2 x 3 with one
// record at (1, 1). `text` marks the units that hold characters (never byte-reversed).
struct KinFixture {
    std::vector<std::int32_t> u = std::vector<std::int32_t>(2048, 0);
    std::vector<bool> text = std::vector<bool>(2048, false);
    std::string group = "WTAB2";
    std::vector<float> record = {4, 1, 1, 42};
    std::int32_t& at(int unit) { return u[static_cast<std::size_t>(unit - 1)]; }
    void Name(int unit, const char* name) {
        at(unit) = 2051;
        char b[8];
        std::memset(b, ' ', 8);
        std::memcpy(b, name, std::strlen(name));
        std::memcpy(&at(unit + 1), b, 8);
        text[static_cast<std::size_t>(unit)] = text[static_cast<std::size_t>(unit + 1)] = true;
    }
    KinFixture() {
        Name(1, "OMBRIX"), at(4) = 3, at(5) = 2048, at(6) = 1;
        Name(7, "RESULTS"), at(10) = 3, at(11) = 3, at(12) = 100;
        Name(13, "IEND"), at(16) = 5;
        Name(100, "PTAB"), at(103) = 4, at(106) = 1, at(108) = 200;
        Name(200, "WTAB2"), at(203) = 5, at(204) = 2, at(205) = 300, at(206) = 200003, at(207) = 200003;
        at(301) = 400;  // (1, 1)
        Record(record);
    }
    void Record(const std::vector<float>& r) {
        record = r;
        std::memcpy(&at(400), r.data(), r.size() * 4);
    }
    void Group(const char* name) {
        group = name;
        Name(200, name);
    }
    // The file's bytes, in this machine's byte order or the other one, cut to BYTES (0: whole).
    std::string Bytes(bool swapped, std::size_t bytes = 0) const {
        std::vector<std::int32_t> out = u;
        if (swapped)
            for (std::size_t i = 0; i < out.size(); ++i)
                if (!text[i]) out[i] = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(out[i])));
        std::string b(reinterpret_cast<const char*>(out.data()), out.size() * 4);
        if (bytes > 0) b.resize(bytes);
        return b;
    }
};

// Opens FILE "OLD", selects the first results set and reads the table every way; the first
// refusal as "step:status", "ok" when every record came back exact, "wrong" when a read
// succeeded with other data or other counts.
std::string ProbeKin(const std::string& dir, const KinFixture& f) {
    ObLibraryResetForTests();
    std::string status = "OLD";
    OPEN73(2, dir, "dmg", ".kin", status);
    auto done = [&](std::string r) {
        std::int32_t cs = 0;
        CLOS73(0, cs);
        MACL02(2);
        DhsSetError(0);
        return r;
    };
    if (status != "RESULTS") return done("open:" + status.substr(0, status.find(' ')));
    std::int32_t iref = 0, st = -1;
    CSEL73(iref, st);
    if (st != 0) return done("csel:" + std::to_string(st));
    std::vector<float> a(64, -1.0f);
    std::int32_t n = 0;
    const std::int32_t key[2] = {1, 1};
    GRES73(f.group, n, key, 2, a.data(), 64, st);
    if (st != 0) return done("read:" + std::to_string(st));
    if (std::memcmp(a.data(), f.record.data(), f.record.size() * 4) != 0 || n != std::int32_t(f.record.size()))
        return done("wrong");
    std::int32_t nrecs = -1, ndims[3] = {}, nref = 0;
    GNRC73(f.group, nrecs, ndims, nref, st);
    if (st != 0) return done("count:" + std::to_string(st));
    if (nrecs != 1 || ndims[0] != 2 || ndims[1] != 3) return done("wrong");
    OBRWND(f.group, 0, st);
    std::string name = f.group;
    int records = 0;
    for (int k = 0; k < 20; ++k) {
        std::int32_t nw = 0, ndim = 64;
        GREC73(name, nw, a.data(), ndim, st);
        if (st != 0) break;
        ++records;
    }
    if (st != 7303) return done("walk:" + std::to_string(st));
    return done(records == 1 ? "ok" : "wrong");
}

// Damaged direct-access files, native and byte-swapped: each ends in its status, never in a
// crash, a hang or records that are silently wrong.
TEST_F(Library, DamagedKinFilesGiveTheirStatus) {
    struct Case {
        const char* what;
        std::function<void(KinFixture&)> damage;
        std::size_t cut;  // bytes kept (0: all)
        const char* native;
        const char* swapped;
    };
    auto set = [](int unit, std::int32_t v) { return [=](KinFixture& f) { f.at(unit) = v; }; };
    const Case cases[] = {
        {"sound", [](KinFixture&) {}, 0, "ok", "ok"},
        {"results item counts 255 units", set(7, 8 * 256 + 255), 0, "csel:-7325", "open:ERROR"},
        {"table name item counts 255 units", set(200, 8 * 256 + 255), 0, "csel:-7337", "csel:-7337"},
        {"table length word 7 (long form over the short one)", set(203, 7), 0, "csel:-7337", "csel:-7337"},
        {"table length word 0", set(203, 0), 0, "csel:-7337", "csel:-7337"},
        {"NREF 9", set(204, 9), 0, "csel:-7337", "csel:-7337"},
        {"NREF -1", set(204, -1), 0, "csel:-7337", "csel:-7337"},
        {"negative sizes", set(207, -200003), 0, "csel:-7337", "csel:-7337"},
        {"counts above the sizes", set(206, 300003), 0, "csel:-7337", "csel:-7337"},
        {"table beyond the file", set(205, 2046), 0, "csel:-7337", "csel:-7337"},
        {"huge table size (long form)",
         [](KinFixture& f) { f.at(203) = 7, f.at(206) = 2, f.at(207) = 2147483647, f.at(208) = 3, f.at(209) = 3; },
         0, "csel:-7337", "csel:-7337"},
        {"huge reference value in the record", [](KinFixture& f) { const float v = 3e9f; std::memcpy(&f.at(401), &v, 4); },
         0, "read:-7356", "read:-7356"},
        {"text item in a record counts 255 units",
         [](KinFixture& f) {
             f.Group("TDNODE");
             f.Record({8, 1, 1, 42, std::bit_cast<float>(8 * 256 + 255), 0, 0, 0});
         },
         0, "ok", "read:-7356"},
        {"huge extent in the file header", set(5, 2147483647), 0, "open:ERROR", "open:ERROR"},
        {"negative extent in the file header", set(5, -2048), 0, "open:ERROR", "open:ERROR"},
        {"cut inside the header chain", [](KinFixture&) {}, 40, "open:ERROR", "open:ERROR"},
        {"cut at 1,200 bytes", [](KinFixture&) {}, 1200, "open:ERROR", "open:ERROR"},
        {"cut inside the record", [](KinFixture&) {}, 1604, "open:ERROR", "open:ERROR"},
        {"cut one word short", [](KinFixture&) {}, 8184, "open:ERROR", "open:ERROR"},
    };
    for (bool swapped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(swapped ? "swapped: " : "native: ") + c.what);
            KinFixture f;
            c.damage(f);
            {
                std::ofstream out(dir_ / "dmg.kin", std::ios::binary | std::ios::trunc);
                out << f.Bytes(swapped, c.cut);
            }
            const auto t0 = std::chrono::steady_clock::now();
            EXPECT_EQ(ProbeKin((dir_ / "").string(), f), swapped ? c.swapped : c.native);
            EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
        }
    }
}

// Every unit of the header chain, the "PTAB" record and the table header set to values out of
// their range: a status or the exact records, within a second, in both byte orders.
TEST_F(Library, EveryHeaderWordDamagedEndsInAStatusOrTheSameRecords) {
    std::vector<int> units;
    for (int u = 1; u <= 16; ++u) units.push_back(u);
    for (int u = 100; u <= 108; ++u) units.push_back(u);
    for (int u = 200; u <= 209; ++u) units.push_back(u);
    const std::int32_t values[] = {0, -1, 255, 8 * 256 + 255, 2147483647, -2147483647 - 1};
    int refused = 0;
    for (bool swapped : {false, true})
        for (int unit : units)
            for (std::int32_t v : values) {
                KinFixture f;
                if (f.at(unit) == v) continue;
                f.at(unit) = v;
                {
                    std::ofstream out(dir_ / "dmg.kin", std::ios::binary | std::ios::trunc);
                    out << f.Bytes(swapped);
                }
                const auto t0 = std::chrono::steady_clock::now();
                const std::string got = ProbeKin((dir_ / "").string(), f);
                EXPECT_NE(got, "wrong") << (swapped ? "swapped" : "native") << " unit " << unit << " = " << v;
                EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1)) << unit << " = " << v;
                if (got != "ok") ++refused;
            }
    EXPECT_GT(refused, 100);
}


// A record's reference value drives the zero-fill of a temporary one-reference table: bounded
// like a declaration, and linear in the value.
TEST_F(Library, TemporaryTableFillIsBoundedAndLinear) {
    Kin();
    ASSERT_EQ(Declare("WFILL", 1, -1), 0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Put("WFILL", {4, 1000000, 1, 2}), 0) << Printed();
    // A guard against the fill growing with the square of the value (40 s then), not a speed target.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(Put("WFILL", {4, 3, 1, 2}), 0);
    std::int32_t st = 0;
    EXPECT_EQ(Put("WFILL", {4, 10000000, 1, 2}), -7335);
    EXPECT_NE(Printed().find("LIMIT:     4194304"), std::string::npos) << Printed();
    // A copy from a formatted file meets the same bound through one damaged record.
    {
        std::ofstream f(dir_ / "odd.kif");
        f << "WODD      4.00000000E+00  5.00000000E+07  1.00000000E+00  2.00000000E+00\n";
    }
    OpenSeq("odd.kif", true, false);
    std::vector<float> a(16);
    std::string name(8, ' ');
    std::int32_t nw = 0, ndim = 16;
    GREC73(name, nw, a.data(), ndim, st);
    ASSERT_EQ(st, 7331);  // a group of no declaration: read, and copied as a copy does
    PRES73(name, nw, a.data(), nw, st);
    EXPECT_EQ(st, -7335);
    CloseSeq(true);
    std::int32_t in = 1, out = 1;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
    PTCL73("WFILL", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Get("WFILL", {1000000}, st), (std::vector<float>{4, 1000000, 1, 2}));
    EXPECT_EQ(Get("WFILL", {3}, st), (std::vector<float>{4, 3, 1, 2}));
    Get("WFILL", {2}, st);
    EXPECT_EQ(st, 7306);
}


// A temporary table of several times the buffer pool goes out to the CD-file while it fills, and
// its slots are written again after their pages left the pool: the table completed at the close
// holds the records at its first, middle and last reference in a later session, and nothing in
// between.
TEST_F(Library, TemporaryTableBeyondThePoolIsCompletedWhole) {
    constexpr int kRefs = 150000;
    ASSERT_LT(dhs::S().nbuf * dhs::S().NWR, kRefs / 3);
    std::string status = "NEW";
    OPEN73(2, (dir_ / "").string(), "big", ".kin", status);
    ASSERT_EQ(status.substr(0, 5), "EMPTY") << Printed();
    ASSERT_EQ(Declare("WFILL", 1, -1), 0);
    const std::vector<float> last = {4, kRefs, 1, 2}, first = {4, 1, 3, 4}, middle = {4, kRefs / 2, 5, 6};
    for (const auto& r : {last, first, middle}) ASSERT_EQ(Put("WFILL", r), 0) << Printed();
    ASSERT_NO_FATAL_FAILURE(CloseAndReopen("big"));
    std::int32_t st = -1;
    for (const auto& r : {first, middle, last}) {
        EXPECT_EQ(Get("WFILL", {static_cast<std::int32_t>(r[1])}, st), r) << r[1];
        EXPECT_EQ(st, 0);
    }
    for (std::int32_t empty : {2, kRefs / 2 - 1, kRefs / 2 + 1, kRefs - 1}) {
        Get("WFILL", {empty}, st);
        EXPECT_EQ(st, 7306) << empty;
    }
}

// A copy from a small sequential file may not grow a pointer table beyond what the file could
// fill: a damaged record claiming 1500 x 1500 references is refused before the table is
// extended, and the scratch file stays small.
TEST_F(Library, ACopyGrowsNoTableBeyondWhatItsFileCanFill) {
    Kin();
    ASSERT_EQ(Declare("WGROW", 2, 2, 2), 0);
    {
        std::ofstream f(dir_ / "grow.kif");
        f << "WGROW     4.00000000E+00  1.00000000E+00  1.00000000E+00  7.00000000E+00\n"
             "WGROW     4.00000000E+00  1.50000000E+03  1.50000000E+03  7.00000000E+00\n";
    }
    OpenSeq("grow.kif", true, false);
    std::vector<float> a(16);
    std::vector<std::int32_t> puts;
    for (int k = 0; k < 2; ++k) {
        std::string name(8, ' ');
        std::int32_t nw = 0, ndim = 16, st = 0;
        GREC73(name, nw, a.data(), ndim, st);
        ASSERT_EQ(st, 0) << k;
        PRES73(name, nw, a.data(), nw, st);
        puts.push_back(st);
    }
    EXPECT_EQ(puts, (std::vector<std::int32_t>{0, -7335}));
    EXPECT_NE(Printed().find("Maximum reference value exceeded. IDGR: WGROW"), std::string::npos) << Printed();
    EXPECT_NE(Printed().find("LIMIT:       65536"), std::string::npos) << Printed();
    CloseSeq(true);
    recio::flush_all();
    EXPECT_LT(fs::file_size(dir_ / "s.kin"), 1u << 20);
}

}  // namespace
}  // namespace quillane
