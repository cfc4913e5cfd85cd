// Tests of the PostScript driver: number writers, open and describe, attributes, paths,
// markers, arcs, fills, the document structure, golden files of three command streams, and
// checks of the files by Ghostscript when it is installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using vdtest::Harness;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path DataDir() { return fs::path(QUILLANE_SOURCE_DIR) / "graphics/vecdrv/postscript/tests/data"; }

// A driver session writing into a temporary file, with a fixed clock.
class PsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SyFixedFacts facts;
        facts.now = 1797552000;   // a fixed moment
        SySetFixedFacts(&facts);
        static int serial = 0;
        path_ = fs::temp_directory_path() / ("psdrv_" + std::to_string(::getpid()) + "_" +
                                             std::to_string(++serial) + ".eps");
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        if (fd_ >= 0) ::close(fd_);
        std::error_code ec;
        fs::remove(path_, ec);
        SySetFixedFacts(nullptr);
        EXPECT_TRUE(h_.Problems().empty()) << h_.Problems().front();
    }
    // Opens with the option words; word 1 is the file unless given.
    std::int32_t Open(std::vector<std::int32_t> options) {
        if (options.empty()) options.push_back(fd_);
        return h_.Open(options);
    }
    // Opens A4 portrait in grey, clears what the open wrote, and starts a picture.
    void Start(std::vector<std::int32_t> options = {}) {
        if (options.empty()) options = {0, 0, 0, 1};
        options[0] = fd_;
        ASSERT_EQ(h_.Open(options), 0);
        h_.Command(10, 0, 1 << 4 >> 8);   // placeholder, replaced below
    }
    std::string File() {
        h_.Flush();
        return Slurp(path_);
    }
    // What the driver wrote since the last call (the file's new bytes).
    std::string Since() {
        const std::string all = File();
        std::string fresh = all.substr(seen_);
        seen_ = all.size();
        return fresh;
    }
    void PictureStart() { h_.Execute({1 << 4 | 10}); }

    Harness h_{PSDRV};
    fs::path path_;
    int fd_ = -1;
    std::size_t seen_ = 0;
};

// ---------------------------------------------------------------- number and literal writers

TEST(PsWriters, NumbersAndLiterals) {
    struct Case {
        int kind;   // 0 literal, 1 integer, 2 real
        const char* literal;
        std::int32_t i;
        float v;
        int d;
        const char* expected;
    };
    const Case cases[] = {
        {0, "ab^cd^", 0, 0, 0, "ab\ncd\n"},
        {0, "^^x^^", 0, 0, 0, "x\n"},             // "^" never makes an empty line
        {1, nullptr, 0, 0, 0, "0 "},
        {1, nullptr, -42, 0, 0, "-42 "},
        {1, nullptr, 1234567, 0, 0, "234567 "},   // six lowest digits
        {1, nullptr, -2147483647 - 1, 0, 0, "-483648 "},
        {2, nullptr, 0, 12.34f, 1, "12.3 "},
        {2, nullptr, 0, 5.0f, 1, "5 "},
        {2, nullptr, 0, 0.5f, 2, "0.5 "},
        {2, nullptr, 0, -0.02f, 1, "-0 "},
        {2, nullptr, 0, 2.613f, 3, "2.613 "},
        {2, nullptr, 0, 0.96f, 1, "1 "},
        {2, nullptr, 0, -7.25f, 2, "-7.25 "},
        {2, nullptr, 0, 0.0404f, 2, "0.04 "},
        {2, nullptr, 0, 1234567.0f, 1, "234567 "},
        {2, nullptr, 0, 0.1f, 3, "0.1 "},
    };
    for (const Case& c : cases) {
        PsClearPendingForTests();
        if (c.kind == 0) {
            PSLIT(c.literal);
        } else if (c.kind == 1) {
            PSINT(c.i);
        } else {
            PSREAL(c.v, c.d);
        }
        EXPECT_EQ(std::string(PsPendingForTests()), c.expected) << c.expected;
    }
    PsClearPendingForTests();
}

// ---------------------------------------------------------------- golden files and Ghostscript

bool HaveGhostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// Runs gs with the arguments on the file; its standard output and error, and the exit status.
int RunGs(const std::string& args, const fs::path& file, std::string& output) {
    const fs::path log = file.string() + ".gslog";
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER " + args + " '" + file.string() +
                                "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    output = Slurp(log);
    fs::remove(log);
    return status;
}

struct Box {
    int llx = 0, lly = 0, urx = 0, ury = 0;
};
std::vector<Box> Boxes(const std::string& text, const std::string& key) {
    std::vector<Box> boxes;
    const std::regex re(key + " *(-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        boxes.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                         std::stoi((*it)[4])});
    return boxes;
}

// Every page's drawn box lies inside the trailer's box, and the reader reports no error.
void CheckWithGhostscript(const fs::path& file, std::size_t pages) {
    std::string out;
    ASSERT_EQ(RunGs("-sDEVICE=bbox", file, out), 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    const std::vector<Box> trailer = Boxes(Slurp(file), "%%BoundingBox:");
    ASSERT_EQ(trailer.size(), 1u);
    const std::vector<Box> drawn = Boxes(out, "%%BoundingBox:");
    ASSERT_EQ(drawn.size(), pages) << out;
    for (const Box& b : drawn) {
        if (b.llx == 0 && b.lly == 0 && b.urx == 0 && b.ury == 0) continue;   // blank page
        EXPECT_GE(b.llx, trailer[0].llx) << out;
        EXPECT_GE(b.lly, trailer[0].lly) << out;
        EXPECT_LE(b.urx, trailer[0].urx) << out;
        EXPECT_LE(b.ury, trailer[0].ury) << out;
    }
}

class PsGolden : public PsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PsGolden, StreamGivesTheKeptFile) {
    const std::string name = GetParam();
    h_.Replay((DataDir() / (name + ".stream")).string(), fd_);
    const std::string written = Slurp(path_);
    const fs::path golden = DataDir() / (name + ".eps");
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << written;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(written, Slurp(golden)) << name;
    // The file ends with its trailer, and only one.
    EXPECT_EQ(written.find("%%Trailer"), written.rfind("%%Trailer"));
    EXPECT_NE(written.find("%%Trailer"), std::string::npos);
    for (std::size_t at = 0, next; at < written.size(); at = next + 1) {
        next = written.find('\n', at);
        if (next == std::string::npos) next = written.size();
        EXPECT_LE(next - at, 80u) << written.substr(at, next - at);
    }
    if (!HaveGhostscript()) GTEST_SKIP() << "gs is not installed";
    std::size_t pages = 0;
    for (std::size_t at = written.find("%%Page: "); at != std::string::npos;
         at = written.find("%%Page: ", at + 1))
        ++pages;
    CheckWithGhostscript(path_, pages);
    std::string out;
    const fs::path png = path_.string() + ".png";
    EXPECT_EQ(RunGs("-dEPSCrop -sDEVICE=png16m -r36 -sOutputFile='" + png.string() + "'", path_,
                    out),
              0)
        << out;
    fs::remove(png);
}

INSTANTIATE_TEST_SUITE_P(Streams, PsGolden,
                         ::testing::Values("paths_grey", "fills_colour", "empty"));

}  // namespace
}  // namespace quillane
