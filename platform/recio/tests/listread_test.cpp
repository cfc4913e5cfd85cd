// Tests of list-directed input: a table of inputs read by this layer and, where gfortran was
// found at build time, by a compiled reference program, compared value for value (reals by
// their bits), with the I/O status class and the record the next read starts on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/recio/recio.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* kind;   // the list read: r real, i integer, d double, a text of 8
    const char* text;   // the file
};

// Inputs of the forms WAMIT files and other free-format files bring, and the corner cases of
// list-directed input.
const Case kCases[] = {
    {"rrirrrr", "  0.157000E+01  0.000000E+00     1  1.018151E+01  7.116659E+01  3.286773E+00  9.636409E+00\nnext\n"},
    {"rrirrrr", "1.57,0.,3,1D2,-2.5d-1,+.5,7.\nnext\n"},
    {"rrirrrr", "1.57 0.\n 3 1.0\n\n 2.0 3.0 4.0 5.0 6.0\nafter\n"},
    {"rrirrrr", "1.5 , , 2 ,4.0,5.0, 6.0 ,7.0 extra words here\nnext\n"},
    {"rrirrrr", "2*1.5 3 4*2.25\nnext\n"},
    {"rrirrrr", "1.0 2.0 3 4.0 /\nnext\n"},
    {"rrirrrr", "1.0 2.0 3.5 4.0 5 6 7\nnext\n"},
    {"rrirrrr", "1.0 2.0 3\n"},
    {"riirr", " -0.100000E+01     1     1  7.595875E+03\n -0.100000E+01     1     5 -3.697902E+05\n"},
    {"riirr", "  0.157000E+01     1     1  2.6E+03  1.1E+02\nnext\n"},
    {"rr", "1. 9.80665 ULEN GRAV\nnext\n"},
    {"rr", "1.0+5 2.5-3\nnext\n"},
    {"rr", "\t3.25\t-4e38\nnext\n"},
    {"rr", "1e-50 -1e-50\nnext\n"},
    {"rr", "abc 1\nnext\n"},
    {"rr", "1.2.3 4\nnext\n"},
    {"rr", "1e 2\nnext\n"},
    {"rr", ",2.5\nnext\n"},
    {"dd", "0.1D0 3.141592653589793238\nnext\n"},
    {"dd", "1.0000000000000000555 -2.5Q+3\nnext\n"},
    {"iii", "1,2,3\nnext\n"},
    {"iii", "+4 -5 007\nnext\n"},
    {"iii", "2147483648 1 2\nnext\n"},
    {"iii", "-2147483648 0 2\nnext\n"},
    {"ra", "2.5 'it''s'\nnext\n"},
    {"ra", "2.5 word,\nnext\n"},
    {"ra", "", },
};

// Reads the case with this layer and prints what the reference program prints.
std::string Ours(const Case& c, const std::string& path) {
    std::ofstream(path, std::ios::binary) << c.text;
    recio::reset();
    recio::OpenOptions o;
    o.file = path;
    o.status = "OLD";
    EXPECT_EQ(recio::open(20, o), 0);
    float r[8];
    double d[4];
    std::int32_t i[4];
    std::string t1 = "unset   ";
    for (float& x : r) x = -7.0f;
    for (double& x : d) x = -7.0;
    for (std::int32_t& x : i) x = -7;
    const std::string k = c.kind;
    int ios = 0;
    if (k == "rrirrrr") ios = recio::read_list(20, {{r[0]}, {r[1]}, {i[0]}, {r[2]}, {r[3]}, {r[4]}, {r[5]}});
    if (k == "riirr") ios = recio::read_list(20, {{r[0]}, {i[0]}, {i[1]}, {r[1]}, {r[2]}});
    if (k == "rr") ios = recio::read_list(20, {{r[0]}, {r[1]}});
    if (k == "dd") ios = recio::read_list(20, {{d[0]}, {d[1]}});
    if (k == "iii") ios = recio::read_list(20, {{i[0]}, {i[1]}, {i[2]}});
    if (k == "ra") ios = recio::read_list(20, {{r[0]}, {t1, 8}});
    std::ostringstream out;
    out << "ios " << (ios > 0 ? 1 : ios) << '\n';
    if (ios == 0) {
        char buf[64];
        for (int n = 0; n < 6; ++n) {
            std::uint32_t bits;
            std::memcpy(&bits, &r[n], 4);
            std::snprintf(buf, sizeof buf, "r %08X\n", bits);
            out << buf;
        }
        for (int n = 0; n < 2; ++n) {
            std::uint64_t bits;
            std::memcpy(&bits, &d[n], 8);
            std::snprintf(buf, sizeof buf, "d %016llX\n", static_cast<unsigned long long>(bits));
            out << buf;
        }
        for (int n = 0; n < 3; ++n) out << "i " << i[n] << '\n';
        const std::size_t e = t1.find_last_not_of(' ');
        out << "t " << (e == std::string::npos ? "" : t1.substr(0, e + 1)) << '\n';
        std::string rest;
        if (recio::read_line(20, rest) == 0) {
            const std::size_t z = rest.find_last_not_of(' ');
            out << "next " << (z == std::string::npos ? "" : rest.substr(0, z + 1)) << '\n';
        } else {
            out << "next EOF\n";
        }
    }
    recio::close(20);
    return out.str();
}

std::string Reference(const Case& c, const std::string& path) {
    std::string exe;
#ifdef RECIO_FORTRAN_DIR
    exe = std::string(RECIO_FORTRAN_DIR) + "/listread";
#endif
    if (exe.empty() || !fs::exists(exe)) return {};
    std::ofstream(path, std::ios::binary) << c.text;
    const std::string cmd = exe + " " + c.kind + " " + path;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    std::size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (p) ::pclose(p);
    return out;
}

std::string TempPath() {
    char templ[] = "/tmp/recio_list_XXXXXX";
    const int fd = ::mkstemp(templ);
    if (fd >= 0) ::close(fd);
    return templ;
}

TEST(ListDirected, ReadsAsTheCompilersRunTimeDoes) {
    const std::string path = TempPath();
    int compared = 0;
    for (const Case& c : kCases) {
        const std::string ref = Reference(c, path);
        const std::string ours = Ours(c, path);
        if (ref.empty()) continue;
        EXPECT_EQ(ours, ref) << c.kind << " on \"" << c.text << "\"";
        ++compared;
    }
    ::unlink(path.c_str());
    if (compared == 0) GTEST_SKIP() << "gfortran reference program not built";
}

// The values themselves, without the reference program.
TEST(ListDirected, SeparatorsExponentsContinuationAndTheRestOfTheLine) {
    std::size_t used = 0, count = 0;
    float a = 0, b = 0, c = 0;
    std::int32_t m = 0;
    std::vector<std::string> recs = {"  1.5D1, 2", "", " 7 -2.5e-1 ignored", "next"};
    ASSERT_EQ(recio::decode_list(recs, {{a}, {m}, {b}, {c}}, used, &count), 0);
    EXPECT_EQ(a, 15.0f);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(b, 7.0f);
    EXPECT_EQ(c, -0.25f);
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(count, 4u);

    // The file ends after two values: end of file, two values taken.
    recs = {"1 2"};
    ASSERT_EQ(recio::decode_list(recs, {{a}, {b}, {c}}, used, &count), recio::kEndOfFile);
    EXPECT_EQ(count, 2u);
    // A word where a number belongs.
    recs = {"1 x 3"};
    EXPECT_EQ(recio::decode_list(recs, {{a}, {b}, {c}}, used, &count), recio::kInputConversionError);
    EXPECT_EQ(count, 1u);
    // An integer target refuses a point.
    recs = {"1.0"};
    EXPECT_EQ(recio::decode_list(recs, {{m}}, used), recio::kInputConversionError);
}

}  // namespace
}  // namespace quillane
