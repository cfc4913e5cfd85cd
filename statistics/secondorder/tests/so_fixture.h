// statistics/secondorder/tests/so_fixture.h: the response library's scratch model file with
// helpers for second-order transfer functions and a call of CAL2MD that collects its outputs.
#pragma once

#include <array>
#include <complex>
#include <functional>

#include "shell/results/results.h"
#include "statistics/response/tests/response_fixture.h"
#include "statistics/secondorder/secondorder.h"

namespace quillane::sotest {

using rsptest::Lines;
using rsptest::Pad;
using rsptest::Ramp;
using Qtf = std::function<std::complex<float>(float d1, float d2, float w1, float w2)>;
using Moments = std::array<float, 7>;

class SecondOrderTest : public rsptest::ResponseTest {
protected:
    void SetUp() override {
        ResponseTest::SetUp();
        SecondOrderSetMemoryLimit(-1);
        SecondOrderSetReads(nullptr);
        Told();
    }
    void TearDown() override {
        SecondOrderSetMemoryLimit(-1);
        SecondOrderSetReads(nullptr);
        ResponseTest::TearDown();
    }

    // A second-order transfer function over every pair of the directions (or the listed pairs)
    // on the full grid of the frequencies; the first frequency varies fastest.
    static void Second(const char* name, const std::vector<float>& dirs, const std::vector<float>& w,
                       const Qtf& q, float froude = 0.0f, const char* type = "QTF-DIF-GENERAL") {
        std::string t = Pad(type, 16);
        std::int32_t cpx = 1, st = 0;
        float depth = 0.0f;
        RS2TCC("PUT", name, t, nullptr, cpx, depth, st);
        ASSERT_EQ(st, 0);
        for (float d1 : dirs)
            for (float d2 : dirs) Pair(name, d1, d2, w, w, q, froude);
    }
    // One direction pair with the frequency pairs of the two lists (first varies fastest).
    static void Pair(const char* name, float d1, float d2, const std::vector<float>& w1,
                     const std::vector<float>& w2, const Qtf& q, float froude = 0.0f) {
        std::vector<float> f1, f2, re, im;
        for (float b : w2)
            for (float a : w1) {
                const std::complex<float> v = q(d1, d2, a, b);
                f1.push_back(a);
                f2.push_back(b);
                re.push_back(v.real());
                im.push_back(v.imag());
            }
        std::int32_t n = static_cast<std::int32_t>(f1.size()), st = 0;
        RS2TDP(name, d1, d2, froude, n, f1.data(), f2.data(), re.data(), im.data(), st);
        ASSERT_EQ(st, 0);
    }

    struct Call {
        std::string mode = "X", spectrum = "SP", spreading = "NONE";
        float main = 0.0f, froude = 0.0f;
        std::string first = "H1", sum = "SUM1", dif = "DIF1";
        std::int32_t required = 0, use_sum = 1, use_dif = 1;
    };
    static Moments Run(const Call& c, std::int32_t& status) {
        Moments s{};
        s.fill(-1.0f);
        status = -9;
        CAL2MD(c.mode, Pad(c.spectrum, 8), Pad(c.spreading, 8), c.main, c.froude, Pad(c.first, 8),
               Pad(c.sum, 8), Pad(c.dif, 8), c.required, c.use_sum, c.use_dif, s.data(), status);
        return s;
    }
    // A short-crested call: cos^2 spreading stored as "COS2", the first-order part required.
    static Call ShortCrested() {
        Call call;
        call.spreading = "COS2";
        call.required = 1;
        return call;
    }
    // The short-crested call, which must succeed without a word.
    static Moments RunShortCrested() {
        std::int32_t status = 0;
        const Moments s = Run(ShortCrested(), status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Told(), Lines{});
        return s;
    }
};

inline std::complex<float> Constant(float re, float im = 0.0f) { return {re, im}; }

}  // namespace quillane::sotest
