// The exchange sorts with their permutations, the grouped sort, the natural order of names and
// the equally spaced frequency list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wavespec/wavespec.h"

namespace quillane {
namespace {

TEST(Efsort, ExchangeSorts) {
    const struct {
        int mode;
        std::vector<float> a, sorted;
        std::vector<int> perm;
    } cases[] = {
        {1, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}},
        {0, {2, 2, 1}, {2, 2, 1}, {2, 1, 3}},  // equal keys are exchanged
        {1, {5}, {5}, {1}},
        {2, {1, 4, 2, 3}, {4, 3, 2, 1}, {2, 4, 3, 1}},
    };
    for (const auto& c : cases) {
        std::vector<float> a = c.a;
        std::vector<int> perm(a.size());
        EFSRT1(c.mode, static_cast<int>(a.size()), a.data(), perm.data());
        EXPECT_EQ(a, c.sorted);
        EXPECT_EQ(perm, c.perm);
        std::vector<float> key = c.a, carried;
        for (float v : c.a) carried.push_back(10 * v);
        EFSRT2(c.mode, static_cast<int>(key.size()), key.data(), carried.data(), perm.data());
        for (std::size_t k = 0; k < key.size(); ++k) EXPECT_EQ(carried[k], 10 * c.a[perm[k] - 1]);
    }
}

int sort3_calls = 0;
void counting_sort3(int mode, int n, float* key, float* a, float* b, int* perm) {
    ++sort3_calls;
    SetWavespecSort3(nullptr);
    EFSRTG(mode, -1.0f, n, key, a, b, perm);  // a negative tolerance forms no groups
    SetWavespecSort3(counting_sort3);
}

TEST(Efsort, GroupedSort) {
    std::vector<float> key = {10.0f, 0.0f, 0.0005f}, a = {5, 2, 1}, b = {50, 20, 10};
    std::vector<int> perm(3);
    EFSRTG(1, 0.001f, 3, key.data(), a.data(), b.data(), perm.data());
    EXPECT_EQ(a, (std::vector<float>{1, 2, 5}));
    EXPECT_EQ(b, (std::vector<float>{10, 20, 50}));
    EXPECT_EQ(perm, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(key, (std::vector<float>{0.0f, 0.0005f, 10.0f}));
    // The key sort goes through the environment library's routine once that is installed.
    SetWavespecSort3(counting_sort3);
    key = {0, 0, 10};
    a = {2, 1, 5};
    EFSRTG(1, 0.001f, 3, key.data(), a.data(), b.data(), perm.data());
    SetWavespecSort3(nullptr);
    EXPECT_EQ(sort3_calls, 1);
    EXPECT_EQ(a, (std::vector<float>{1, 2, 5}));
}

TEST(Efsort, NaturalOrderOfNames) {
    std::vector<std::string> names = {"WS10    ", "B2      ", "WS2     ", "WAVE    ", "A10     ",
                                      "WS1     ", "ABCDEF12"};
    EFSRTN(static_cast<int>(names.size()), names);
    EXPECT_EQ(names, (std::vector<std::string>{"A10     ", "ABCDEF12", "B2      ", "WAVE    ",
                                               "WS1     ", "WS2     ", "WS10    "}));
}

TEST(Eflins, EquallySpaced) {
    std::vector<float> x(10, -1.0f);
    EFLINS(2.0f, 0.2f, x.data(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(x[i], 0.2f * (i + 1), 1e-6f);
    EXPECT_EQ(x[9], 2.0f);
    EFLINS(2.0f, 0.7f, x.data(), 1);
    EXPECT_EQ(x[0], 0.7f);
    EFLINS(2.0f, 0.9f, x.data(), 0);
    EXPECT_EQ(x[0], 0.7f);
}

}  // namespace
}  // namespace quillane
