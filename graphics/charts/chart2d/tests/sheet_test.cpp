// One complete chart sheet through the PostScript plot-file driver, rendered by Ghostscript: x and
// y axes with numbers, titles and grids, a decade axis, software characters. The file and its
// picture stay in the test's build folder (chart_sheet.eps, chart_sheet.png) for a person to
// look at.
#include "graphics/charts/chart2d/tests/sheet.h"

namespace quillane::charttest {
namespace {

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
    const std::string written = WriteSheet("chart_sheet", DrawSheet);
    EXPECT_EQ(Report(), "") << "no error on the way";
    EXPECT_NE(written.find("%%Trailer"), std::string::npos);
    if (!Have("gs")) GTEST_SKIP() << "gs is not installed";
    RenderSheet("chart_sheet");
}

}  // namespace
}  // namespace quillane::charttest
