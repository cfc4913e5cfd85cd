// Shared fixture of the SVG driver's tests: a driver session in a temporary folder, writing to
// a descriptor, and the checks of written files by xmllint and rsvg-convert when installed.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/svg/svgdrv.h"
#include "graphics/vecdrv/testkit/harness.h"

namespace quillane::svgtest {

namespace fs = std::filesystem;
using vdtest::Harness;

using vdtest::Slurp;

inline fs::path DataDir() { return fs::path(QUILLANE_SOURCE_DIR) / "graphics/vecdrv/svg/tests/data"; }

inline std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The text without its line ends (their places depend only on line lengths).
inline std::string Flat(std::string text) {
    std::erase(text, '\n');
    return text;
}

inline bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The SVG 1.1 document type as Debian's w3c-sgml-lib installs it (scripts/setup).
inline const std::string kSvgDtd = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd";

// xmllint finds the file well-formed and valid by the SVG 1.1 document type it declares (read
// from the local copy; nothing is fetched from the net).
inline bool WellFormed(const fs::path& file) {
    return std::system(("xmllint --noout --nonet --dtdvalid " + kSvgDtd + " '" + file.string() + "' 2>/dev/null").c_str()) == 0;
}

// Sets the option names the driver reads at open (file name and title).
inline void SetNames(std::string_view file, std::string_view title) {
    const std::string_view names[2] = {file, title};
    DEVOPT(nullptr, 0, nullptr, 0, names, 2);
}

// A driver session in a temporary directory, writing to a descriptor unless a test opens by
// name. World coordinates equal device units (window 0..8191 on both axes).
class SvgTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("svgdrv_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(dir_);
        old_cwd_ = fs::current_path();
        fs::current_path(dir_);
        path_ = dir_ / "out.svg";
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd_, 0);
        SetNames("", "");
    }
    void TearDown() override {
        if (fd_ >= 0) ::close(fd_);
        fs::current_path(old_cwd_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        EXPECT_TRUE(h_.Problems().empty()) << h_.Problems().front();
    }
    // Opens on the descriptor with option words 2.. (word 1 is the descriptor).
    std::int32_t Open(std::vector<std::int32_t> more = {}) {
        std::vector<std::int32_t> options{fd_};
        options.insert(options.end(), more.begin(), more.end());
        return h_.Open(options);
    }
    void UnitWindow() {
        const float box[6] = {8191.0f, 4095.5f, 8191.0f, 4095.5f, 1.0f, 0.5f};
        h_.Window(box);
    }
    void Picture(std::int32_t g = 1) { h_.Execute({g << 4 | 10}); }
    void PictureEnd() { h_.Execute({10}); }
    void End(std::int32_t value) { h_.Command(8, 4, value); }
    // Opens a 150 mm page on the descriptor and starts picture 1.
    void Start(std::vector<std::int32_t> more = {}) {
        ASSERT_EQ(Open(more), 0);
        UnitWindow();
        Picture();
    }
    // Ends the document and returns the whole file.
    std::string Finish() {
        End(255);
        return Slurp(path_);
    }
    // The part of the file between the group start and the group end of picture 1.
    std::string Body() {
        PictureEnd();
        const std::string all = Finish();
        const std::string open = "<g id=\"g1\" stroke-width=\"10.9\">\n";
        const auto from = all.find(open);
        const auto to = all.rfind("</g>\n");
        if (from == std::string::npos || to == std::string::npos) return "(no group) " + all;
        return all.substr(from + open.size(), to - from - open.size());
    }
    // Empties the output file for the next case.
    void Rewind() {
        ASSERT_EQ(::ftruncate(fd_, 0), 0);
        ASSERT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
    }
    void Polyline(const std::vector<std::pair<float, float>>& points) {
        h_.Move(points[0].first, points[0].second);
        for (std::size_t i = 1; i < points.size(); ++i) h_.Draw(points[i].first, points[i].second);
    }

    Harness h_{SVGDRV};
    fs::path dir_, old_cwd_, path_;
    int fd_ = -1;
};

inline void CheckWithTools(const fs::path& file, std::int32_t width_mm) {
    if (HaveTool("xmllint")) {
        EXPECT_TRUE(WellFormed(file)) << file;
    }
    if (!HaveTool("rsvg-convert")) return;
    const fs::path png = file.string() + ".png";
    ASSERT_EQ(std::system(("rsvg-convert -o '" + png.string() + "' '" + file.string() + "' 2>/dev/null").c_str()), 0)
        << file;
    // The PNG's width (big-endian at byte 16) is the page width at 96 pixels per inch.
    const std::string image = Slurp(png);
    ASSERT_GE(image.size(), 24u);
    const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(image[i])); };
    const std::uint32_t w = b(16) << 24 | b(17) << 16 | b(18) << 8 | b(19);
    EXPECT_NEAR(w, width_mm / 25.4 * 96.0, 1.5) << file;
}

}  // namespace quillane::svgtest
