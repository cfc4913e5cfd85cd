// bench/wamit_synthetic.h: a synthetic WAMIT set in the formats of the cylinder in examples/data
// (.3 forces, .4 motions, .1 added mass and damping): headings 0 .. 180 degrees in that many
// steps and the given number of periods, every mode 1 to 6. Shared by the benchmarks that import
// such a set.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quillane::bench {

// The files folder/name.3, .4 and .1, written unless the .3 file exists; in that order.
inline std::vector<std::string> WamitSynthetic(const std::filesystem::path& folder, const std::string& name,
                                               int headings, int periods) {
    std::vector<std::string> files;
    for (const char* ext : {".3", ".4", ".1"}) files.push_back((folder / (name + ext)).string());
    if (std::filesystem::exists(files[0])) return files;
    for (int k = 0; k < 2; ++k) {
        std::FILE* fp = std::fopen(files[static_cast<std::size_t>(k)].c_str(), "w");
        for (int p = 0; p < periods; ++p)
            for (int h = 0; h < headings; ++h)
                for (int m = 1; m <= 6; ++m) {
                    const double per = 6.2831853 / (0.05 + 0.01 * p), beta = 180.0 * h / std::max(headings - 1, 1);
                    std::fprintf(fp, "  %.6E  %.6E %5d  %.6E  %.6E  %.6E  %.6E\n", per, beta, m, 1.0 + m, 45.0,
                                 std::sin(p * 0.01 + m + k), std::cos(h * 0.02 - m));
                }
        std::fclose(fp);
    }
    std::FILE* fp = std::fopen(files[2].c_str(), "w");
    for (int p = 0; p < periods; ++p)
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                std::fprintf(fp, "  %.6E %5d %5d  %.6E  %.6E\n", 6.2831853 / (0.05 + 0.01 * p), i, j, 1.0 + i * j, 0.5 * i);
    std::fclose(fp);
    return files;
}

}  // namespace quillane::bench
