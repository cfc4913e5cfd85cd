// graphics/charts/chart2d/tests/sheet.h: one chart sheet drawn through the PostScript plot-file
// driver into an EPS file of the test's build folder, and rendered by Ghostscript into a PNG
// beside it for a person to look at.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "graphics/charts/chart2d/tests/chart_fixture.h"
#include "graphics/vecdrv/postscript/psdrv.h"

namespace quillane::charttest {

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Draws the sheet on an A4 portrait page (window 0..1 over the page's short side) into
// name.eps; returns the file's text. The drawing must not end the program.
inline std::string WriteSheet(const std::string& name, const std::function<void()>& draw) {
    const std::filesystem::path eps = std::filesystem::current_path() / (name + ".eps");
    const int fd = ::open(eps.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << eps;
    if (fd < 0) return "";
    VdInstallPostScript();
    const std::int32_t words[4] = {fd, 0, 0, 1};   // A4 portrait, grey
    NITOPT(words, 4);
    NITDEV(90);
    EXPECT_NE(VxCurrentDriver(), 0) << "the PostScript device opened";
    float extent[2] = {};
    DATDEV(nullptr, 0, extent, 2);
    const float side = std::min(extent[0], extent[1]);
    WINDW(0, 1, 0, 1);
    VPORT(0, side, 0, side);
    BGNPIC(1);
    EXPECT_EQ(StopCode(draw), -1);
    ENDPIC();
    RLSDEV(90);
    ::close(fd);
    return Slurp(eps);
}

// Renders name.eps into name.png with Ghostscript, which must say nothing.
inline void RenderSheet(const std::string& name) {
    const std::filesystem::path eps = std::filesystem::current_path() / (name + ".eps");
    const std::filesystem::path png = std::filesystem::current_path() / (name + ".png");
    const std::filesystem::path log = eps.string() + ".gslog";
    std::filesystem::remove(png);
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r100 "
                                "-sOutputFile='" + png.string() + "' '" + eps.string() + "' >'" +
                                log.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(log);
    EXPECT_EQ(Slurp(log), "") << "Ghostscript said something";
    std::filesystem::remove(log);
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

}  // namespace quillane::charttest
