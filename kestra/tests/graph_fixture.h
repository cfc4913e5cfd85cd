// Fixture of the tests of whole graphs: the library started on a captured hardcopy device (the
// printer, code 6) with a graph display "PLOT" selected, curves added from vectors, and one whole
// drawing cycle around DWDGRA.
#pragma once

#include <numeric>
#include <string>
#include <vector>

#include "kestra/tests/kfixture.h"

namespace quillane::ktest {

constexpr std::int32_t kPrinter = 6;

class GraphDrawTest : public KestraTest {
protected:
    void SetUp() override {
        KestraTest::SetUp();
        VxInstallDriver(VxDriverNumber(kPrinter), capture::CAPDRV);
        capture::For(VxDriverNumber(kPrinter)).describe_reals = {1.4142f, 1.0f, 1.0f, 0.2f, 0.0005f};
        std::int32_t status = -9;
        DWINIT("QUILLANE", "6.1-07", "", 18, status);
        ASSERT_EQ(status, 0);
        DWSDEV(kPrinter, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(Create("GRAPH", "PLOT"), 0);
        ASSERT_EQ(Select("GRAPH", "PLOT"), 0);
        issued.clear();
    }
    static kestra_detail::Graph& Plot() { return kestra_detail::Kes().graphs[2]; }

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
    // One whole cycle around DWDGRA on the captured printer, calling `during` right after it;
    // DWDGRA's status.
    template <typename F = void (*)()>
    static std::int32_t Draw(F during = [] {}) {
        capture::Reset();
        std::int32_t status = 9, graph = 9;
        DWBDRW(status);
        EXPECT_EQ(status, 0);
        DWBDIS("GRAPH", "PLOT", status);
        EXPECT_EQ(status, 0);
        DWDGRA(graph);
        during();
        DWEDIS(status);
        EXPECT_EQ(status, 0);
        DWEDRW(status);
        EXPECT_EQ(status, 0);
        return graph;
    }
    static std::vector<float> Ramp(std::int32_t n, float from = 1.0f) {
        std::vector<float> v(static_cast<std::size_t>(n));
        std::iota(v.begin(), v.end(), from);
        return v;
    }
    static void SetAdjust(std::string_view mode) {
        std::string m(mode);
        DWOGAD("PUT", m);
    }
};

}  // namespace quillane::ktest
