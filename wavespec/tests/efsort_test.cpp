// The exchange sorts with their permutations, the grouped sort, the natural order of names and
// the equally spaced frequency list.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "wavespec/wavespec.h"

namespace quillane {
namespace {

// perm counts from 1 and tells where each sorted value stood before: {3, 1, 2} ascending gives {2,
// 3, 1}. Mode 1 sorts upward, 0 and 2 downward.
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
// Counts the calls to the installed key sort. It takes itself out first, since EFSRTG would
// otherwise come back here, and puts itself in again afterwards.
void counting_sort3(int mode, int n, float* key, float* a, float* b, int* perm) {
    ++sort3_calls;
    SetWavespecSort3(nullptr);
    EFSRTG(mode, -1.0f, n, key, a, b, perm);  // a negative tolerance forms no groups
    SetWavespecSort3(counting_sort3);
}

TEST(Efsort, GroupedSort) {
    // Keys 0 and 0.0005 lie within the tolerance of 0.001 and form a group, in which a decides the
    // order; 10 stands alone.
    std::vector<float> key = {10.0f, 0.0f, 0.0005f}, a = {5, 2, 1}, b = {50, 20, 10};
    std::vector<int> perm(3);
    EFSRTG(1, 0.001f, 3, key.data(), a.data(), b.data(), perm.data());
    EXPECT_EQ(a, (std::vector<float>{1, 2, 5}));
    EXPECT_EQ(b, (std::vector<float>{10, 20, 50}));
    EXPECT_EQ(perm, (std::vector<int>{3, 2, 1}));
    // The keys do not follow the ordering by a: place 0 holds key 0, though perm[0] = 3 points to
    // the row that had 0.0005.
    EXPECT_EQ(key, (std::vector<float>{0.0f, 0.0005f, 10.0f}));
    // The key sort goes through the environment library's routine once that is installed.
    SetWavespecSort3(counting_sort3);
    key = {0, 0, 10};
    a = {2, 1, 5};
    EFSRTG(1, 0.001f, 3, key.data(), a.data(), b.data(), perm.data());
    SetWavespecSort3(nullptr);
    // The ordering by a within the group adds no call of its own.
    EXPECT_EQ(sort3_calls, 1);
    EXPECT_EQ(a, (std::vector<float>{1, 2, 5}));
}

// Digit runs compare as numbers, so WS2 comes before WS10, which plain text order would reverse.
// Shorter names are filled with blanks to eight characters.
TEST(Efsort, NaturalOrderOfNames) {
    std::vector<std::string> names = {"WS10    ", "B2      ", "WS2     ", "WAVE    ", "A10     ",
                                      "WS1     ", "ABCDEF12"};
    EFSRTN(static_cast<int>(names.size()), names);
    EXPECT_EQ(names, (std::vector<std::string>{"A10     ", "ABCDEF12", "B2      ", "WAVE    ",
                                               "WS1     ", "WS2     ", "WS10    "}));
}

// The sorts find their order faster than the loops that define it, and must leave exactly what
// the loops leave, equal keys included: random lists over few values (many ties), NaN among them,
// against the loops themselves.
TEST(Efsort, FastOrdersEqualTheLoopsTheyReplace) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = 1 + static_cast<int>(random() % 14);
        const int values = 1 + static_cast<int>(random() % 5);
        std::vector<float> key(static_cast<std::size_t>(n));
        // Comparisons with NaN are false, so such a pair is not exchanged and the result depends
        // on the order in which pairs are visited.
        for (float& v : key) v = random() % 17 == 0 ? NAN : static_cast<float>(random() % values);
        for (int variant = 0; variant < 3; ++variant) {
            const int mode = variant == 0 ? 1 : (variant == 1 ? 2 : 1);
            const bool equal = variant != 0;
            std::vector<float> c = key;
            std::vector<int> want(c.size());
            std::iota(want.begin(), want.end(), 0);
            // Even without exchanging equal keys this is not a stable sort: {2, 2, 1} ascending
            // swaps places 0 and 2 and leaves {2, 1, 0}, where a stable sort gives {2, 0, 1}. want
            // counts from 0, unlike the perm of EFSRT1.
            for (std::size_t i = 0; i + 1 < c.size(); ++i)
                for (std::size_t j = i + 1; j < c.size(); ++j) {
                    const bool swap = mode == 1 ? (c[i] > c[j] || (equal && c[i] == c[j]))
                                                : (c[i] < c[j] || (equal && c[i] == c[j]));
                    if (swap) {
                        std::swap(c[i], c[j]);
                        std::swap(want[i], want[j]);
                    }
                }
            EXPECT_EQ(ExchangeSortOrder(mode, n, key.data(), equal), want) << "trial " << trial << " variant " << variant;
        }
        std::vector<std::string> names(static_cast<std::size_t>(n));
        // Single letters hold no digits or blanks, so the plain string comparison below can stand
        // for the natural order.
        for (auto& name : names) name = std::string(1, static_cast<char>('A' + random() % values));
        std::vector<std::size_t> want(names.size());
        std::iota(want.begin(), want.end(), std::size_t{0});
        std::vector<std::string> k = names;
        // Each name is exchanged into the sorted front part, and the one it displaces is carried
        // on through the later places.
        for (std::size_t i = 1; i < k.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (k[i] < k[j]) {
                    std::swap(k[i], k[j]);
                    std::swap(want[i], want[j]);
                }
        EXPECT_EQ(NaturalInsertionOrder(names), want) << "trial " << trial;
    }
}

TEST(Eflins, EquallySpaced) {
    std::vector<float> x(10, -1.0f);
    EFLINS(2.0f, 0.2f, x.data(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(x[i], 0.2f * (i + 1), 1e-6f);
    // Compared exactly, unlike the entries above: the end value must not carry rounding from the
    // steps of 0.2.
    EXPECT_EQ(x[9], 2.0f);
    // A single point takes the second argument, not the end value; a count of 0 writes nothing, so
    // 0.7 outlasts the last call.
    EFLINS(2.0f, 0.7f, x.data(), 1);
    EXPECT_EQ(x[0], 0.7f);
    EFLINS(2.0f, 0.9f, x.data(), 0);
    EXPECT_EQ(x[0], 0.7f);
}

}  // namespace
}  // namespace quillane
