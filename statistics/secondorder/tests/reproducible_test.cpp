// The second-order moments are the same bits from run to run: twice in one process, and in a
// second process started with the thread counts a threaded BLAS would obey. The linked BLAS runs
// every call on the caller's thread.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "statistics/secondorder/tests/so_fixture.h"

extern "C" int openblas_get_parallel(void);

namespace quillane::sotest {
namespace {

constexpr const char* kBitsFile = "QUILLANE_SO_BITS_FILE";

std::string Bits(const Moments& s) {
    std::ostringstream out;
    for (float v : s) out << std::hex << std::bit_cast<std::uint32_t>(v) << ' ';
    return out.str();
}

// A short-crested sea over three directions and 60 frequencies (N = 360) with the first-order
// part: the eigenvectors, their check and the coupling all take part.
class Reproducible : public SecondOrderTest {
protected:
    void SetUp() override {
        SecondOrderTest::SetUp();
        const std::vector<float> dirs = {-90.0f, 0.0f, 90.0f}, w = Ramp(0.2f, 1.4f, 60);
        Flat("SP", 0.1f, 2.0f, 40, 1.5f);
        CosineSpreading("COS2", 2.0f);
        Second("DIF1", dirs, w, [](float d1, float d2, float a, float b) {
            return Constant(1.0f / (1.0f + a * b) + 0.01f * (d1 - d2), a == b ? 0.0f : 0.2f * (a - b));
        });
        Second("SUM1", dirs, w, [](float d1, float d2, float a, float b) {
            return Constant(0.3f * (a + b) + 0.002f * (d1 + d2), 0.1f * (a * b));
        }, 0.0f, "QTF-SUM-GENERAL");
        Transfer("H1", dirs, {0.0f}, w, [](float d, float, float x) {
            return std::pair<float, float>(1.0f / (1.0f + x), 0.1f * x + 0.001f * d);
        });
    }
};

TEST(Blas, RunsOnTheCallersThread) { EXPECT_EQ(openblas_get_parallel(), 0); }

TEST_F(Reproducible, SameBitsTwiceAndInAnotherProcess) {
    const Moments first = RunShortCrested();
    ASSERT_GT(first[2], 0.0f);
    ASSERT_GT(first[1], 0.0f);
    EXPECT_EQ(Bits(RunShortCrested()), Bits(first));

    const std::filesystem::path bits = std::filesystem::absolute("child_bits.txt");
    std::filesystem::remove(bits);
    shelltest::RunTestInChildProcess("Reproducible.ChildWritesItsBits",
                                     "OPENBLAS_NUM_THREADS=4 OMP_NUM_THREADS=4 GOTO_NUM_THREADS=4 " +
                                         std::string(kBitsFile) + "='" + bits.string() + "'");
    ASSERT_FALSE(HasFailure());
    std::ifstream in(bits);
    std::string child;
    std::getline(in, child);
    EXPECT_EQ(child, Bits(first));
}

// The second process of the test above; skipped on its own.
TEST_F(Reproducible, ChildWritesItsBits) {
    const char* path = std::getenv(kBitsFile);
    if (path == nullptr) GTEST_SKIP() << "runs as part of SameBitsTwiceAndInAnotherProcess";
    const Moments s = RunShortCrested();
    std::ofstream(path) << Bits(s) << '\n';
}

}  // namespace
}  // namespace quillane::sotest
