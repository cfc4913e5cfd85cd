// shell/results/tests/matrix_fixture.h: a global matrix stored for the tests of the routines that
// read matrices (graphs, tables, callbacks).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/results/results.h"

namespace quillane::shelltest {

// The value of element (i, j) at the k-th stored frequency.
using MatrixValue = float (*)(std::int32_t i, std::int32_t j, std::size_t k);
inline float RowColumnFrequency(std::int32_t i, std::int32_t j, std::size_t k) {
    return 100.0f * static_cast<float>(i) + static_cast<float>(j) + 0.1f * static_cast<float>(k);
}

// Stores the control record (title, ordinate text, water depth) and an n x n matrix of the kind
// at each frequency, in the current directory (a coupling in "Common Data"); the import's number
// of modes becomes n.
inline void StoreMatrix(const char* body, const char* kind, std::int32_t n, const std::vector<float>& w,
                        MatrixValue value = RowColumnFrequency, const char* title = "added MASS matrix",
                        float depth = 0.0f, const char* ordinate = "Added mass (kg)") {
    RsImport().modes = n;
    std::string text[2] = {title, ordinate};
    text[0].resize(72, ' ');
    text[1].resize(72, ' ');
    float par[8] = {depth};
    std::int32_t count = 8, st = 0;
    RSMACC("PUT", body, kind, text, count, par, st);
    ASSERT_EQ(st, 0);
    std::vector<float> m(static_cast<std::size_t>(n * n));
    for (std::size_t k = 0; k < w.size(); ++k) {
        for (std::int32_t j = 1; j <= n; ++j)
            for (std::int32_t i = 1; i <= n; ++i) m[static_cast<std::size_t>((j - 1) * n + i - 1)] = value(i, j, k);
        RSMADP(body, kind, w[k], n, n, m.data(), st);
        ASSERT_EQ(st, 0);
    }
}

}  // namespace quillane::shelltest
