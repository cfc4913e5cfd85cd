// A surface with its box axes through the PostScript plot-file driver, rendered by Ghostscript,
// from four sides: numbers and titles stand outside the box and read from left to right. The
// file and its picture stay in the test's build folder (surface_sheet.eps, surface_sheet.png)
// for a person to look at.
#include <cmath>
#include <vector>

#include "graphics/charts/chart2d/tests/sheet.h"
#include "graphics/charts/surface/tests/surface_fixture.h"

namespace quillane::surfacetest {
namespace {

using SheetTest = SurfaceTest;

// A wave over 9 x 9 nodes seen from azimuth a in a quarter of the page at (x, y).
void DrawQuarter(float a, float x, float y) {
    constexpr std::int32_t n = 9;
    std::vector<float> z(n * n);
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            z[static_cast<std::size_t>(j * n + i)] = std::sin(0.5f * static_cast<float>(i)) * std::cos(0.4f * static_cast<float>(j));
    std::vector<std::int32_t> work(static_cast<std::size_t>((n * n + 15) / 16), 0);
    DEFPAG(x + 0.08f, x + 0.42f, 1);
    DEFPAG(y + 0.08f, y + 0.42f, 2);
    VUAND(a, 35.0f, 0.0f);
    PLOMA3(z.data(), n, n, 0, 8, 0, 8, work.data(), static_cast<std::int32_t>(work.size()));
    const char* titles[] = {"", "Wave frequency", "Heading", "Response"};
    for (std::int32_t k = 1; k <= 3; ++k) {
        AXIS3(k);
        AXLAB(1, 2, 0);
        AXTIT(titles[k]);
    }
}

void DrawSheet() {
    SOFCHA(1);
    CSIZES(0.008f, 0.012f);
    DrawQuarter(50.0f, 0.0f, 0.5f);
    DrawQuarter(140.0f, 0.5f, 0.5f);
    DrawQuarter(-130.0f, 0.0f, 0.0f);
    DrawQuarter(-40.0f, 0.5f, 0.0f);
}

TEST_F(SheetTest, SurfacesFromFourSidesRenderInGhostscript) {
    EXPECT_NE(charttest::WriteSheet("surface_sheet", DrawSheet).find("%%Trailer"), std::string::npos);
    EXPECT_EQ(Report(), "") << "no error on the way";
    if (!charttest::Have("gs")) GTEST_SKIP() << "gs is not installed";
    charttest::RenderSheet("surface_sheet");
}

}  // namespace
}  // namespace quillane::surfacetest
