// shell/results/tests/second_order.h: a second-order transfer function stored for a test: its
// control record (created when new) and the frequency pairs (w1, w2, re, im) of one direction
// pair at Froude number 0.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/results/results.h"

namespace quillane::shelltest {

inline void StoreSecondOrder(const char* name, const char* type, const char* description, float d1, float d2,
                             const std::vector<std::array<float, 4>>& pairs, std::int32_t complex_flag = 1,
                             float depth = 0.0f) {
    auto pad = [](std::string s, std::size_t n) { return (s.resize(n, ' '), s); };
    std::string t = pad(type, 16);
    std::string text[3] = {pad(description, 72), pad("Angular Frequency (rad/s)", 72), pad("Amplitude", 72)};
    std::int32_t flag = complex_flag, st = 0, n = static_cast<std::int32_t>(pairs.size());
    RS2TCC("PUT", name, t, text, flag, depth, st);
    ASSERT_EQ(st, 0);
    std::vector<float> v[4];
    for (const auto& p : pairs)
        for (std::size_t c = 0; c < 4; ++c) v[c].push_back(p[c]);
    RS2TDP(name, d1, d2, 0.0f, n, v[0].data(), v[1].data(), v[2].data(), v[3].data(), st);
    ASSERT_EQ(st, 0);
}

}  // namespace quillane::shelltest
