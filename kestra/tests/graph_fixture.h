// Fixture of the tests of whole graphs: the printer fixture (a captured hardcopy device with a
// graph display "PLOT" selected and one whole drawing cycle around DWDGRA) with curves added from
// vectors and the adjust mode set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kestra/tests/kfixture.h"

namespace quillane::ktest {

class GraphDrawTest : public PrinterGraphTest {
protected:
    // A curve of the vectors in the selected graph (an empty vector: none); its curve id.
    static std::int32_t Add(const std::vector<float>& x, const std::vector<float>& y,
                            std::string_view legend, std::string_view type = "Points") {
        std::int32_t ids[2] = {-1, -1}, id = 0, status = 9;
        for (int k = 0; k < 2; ++k) {
            const std::vector<float>& v = k == 0 ? x : y;
            if (v.empty()) continue;
            DWNVEC(ids[k], static_cast<std::int32_t>(v.size()), v.data(), status);
            EXPECT_EQ(status, 0);
        }
        DWNCUR(ids[0], ids[1], -1, -1, legend, id, status);
        EXPECT_EQ(status, 0);
        DWOCUR("ADD", id, type, status);
        EXPECT_EQ(status, 0);
        return id;
    }
    static void SetAdjust(std::string_view mode) {
        std::string m(mode);
        DWOGAD("PUT", m);
    }
};

}  // namespace quillane::ktest
