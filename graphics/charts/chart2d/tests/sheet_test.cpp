// One complete chart sheet through the PostScript plot-file driver, rendered by Ghostscript: x and
// y axes with numbers, titles and grids, a decade axis, software characters. The file and its
// picture stay in the test's build folder (chart_sheet.eps, chart_sheet.png) for a person to
// look at.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/charts/chart2d/tests/chart_fixture.h"
#include "graphics/vecdrv/postscript/psdrv.h"

namespace quillane::charttest {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

using SheetTest = ChartTest;

void DrawSheet() {
    SOFCHA(1);
    CSIZES(0.012f, 0.02f);
    DEFPAG(0.2f, 0.9f, 1);
    DEFPAG(0.2f, 0.9f, 2);
    DEFAX(0, 2.5f, 0.5f, 1);   // frequency
    DEFAX(-1, 2, 1, 2);        // a decade axis: 0.1 to 100
    // The x axis below: numbers, title, a grid of lines at and between the ticks.
    AXIS(1, 1);
    AXALAB();
    AXTIT("Frequency (rad/s)");
    AXGRD(2, 1);
    // The decade axis on the left: horizontal numbers, a two-line title along it, its grid.
    AXIS(1, 2);
    CROTAD(-90);
    AXXLAB();
    CROTAD(0);
    AXTIT("Response*Namplitude (m)");
    AXGGRD(9, 1);
    // An x axis above with a finer step: centred numbers, too long for their spacing and so
    // turned; the right axis without its end numbers and with markers at the crossings.
    DEFAX(0, 2.5f, 0.25f, 1);
    AXIS(1, -1);
    AXANOT("CEN", 1);
    AXLAB(2, 6, 4);
    AXIS(1, -2);
    AXANOT("NON", 2);
    AXXLAB();
    AXGRD(1, -1);
}

TEST_F(SheetTest, OneSheetRendersInGhostscript) {
    const fs::path eps = fs::current_path() / "chart_sheet.eps";
    const fs::path png = fs::current_path() / "chart_sheet.png";
    fs::remove(png);
    const int fd = ::open(eps.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << eps;
    VdInstallPostScript();
    const std::int32_t words[4] = {fd, 0, 0, 1};   // A4 portrait, grey
    NITOPT(words, 4);
    NITDEV(90);
    ASSERT_NE(VxCurrentDriver(), 0) << "the PostScript device opened";
    float extent[2] = {};
    DATDEV(nullptr, 0, extent, 2);
    const float side = std::min(extent[0], extent[1]);
    WINDW(0, 1, 0, 1);
    VPORT(0, side, 0, side);
    BGNPIC(1);
    EXPECT_EQ(StopCode(DrawSheet), -1);
    ENDPIC();
    RLSDEV(90);
    ::close(fd);
    EXPECT_EQ(Report(), "") << "no error on the way";

    const std::string written = Slurp(eps);
    EXPECT_NE(written.find("%%Trailer"), std::string::npos);
    if (!Have("gs")) GTEST_SKIP() << "gs is not installed";
    const fs::path log = eps.string() + ".gslog";
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r100 "
                                "-sOutputFile='" + png.string() + "' '" + eps.string() + "' >'" +
                                log.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(log);
    EXPECT_EQ(Slurp(log), "") << "Ghostscript said something";
    fs::remove(log);
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 1000u);
}

}  // namespace
}  // namespace quillane::charttest
