// Short-term response of one sea state with and without spreading, the short-term response
// curves, speed reduction, and the CREATE back ends of response spectra and short-term
// responses driven through their dialog values.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "statistics/response/tests/response_fixture.h"

namespace quillane::rsptest {
namespace {

class ShortTerm : public ResponseTest {
protected:
    void SetUp() override {
        ResponseTest::SetUp();
        for (int d = 0; d <= 180; d += 15) half_.push_back(static_cast<float>(d));
    }
    // One sea state of the variable about the main direction; status in the last element.
    struct State {
        float par3 = 7, tz = 7, hs = 7;
        std::int32_t status = -9;
    };
    static State Sea(const char* name, float main, float froude, const std::vector<float>& dirs,
                     const char* spectrum, const char* spreading = "NONE", std::int32_t drift = 0,
                     SeaMoments* kept = nullptr) {
        State s;
        std::string type(16, ' ');
        std::vector<std::int32_t> rank(2 * dirs.size()), mirror(dirs.size());
        std::vector<float> weights(360);
        const std::int32_t n = static_cast<std::int32_t>(dirs.size());
        if (std::string_view(spreading) != "NONE") {
            SPRWGT(main, n, dirs.data(), spreading, type, rank, mirror, weights, s.status);
            EXPECT_EQ(s.status, 0);
        }
        SEARSP(name, main, froude, n, dirs.data(), spectrum, spreading, type, weights.data(), rank.data(),
               mirror.data(), drift, s.par3, s.tz, s.hs, s.status, kept);
        return s;
    }
    std::vector<float> half_;
};

TEST_F(ShortTerm, HalfCircleCosineSpreadingWeighsTheEndsTwice) {
    CosineSpreading("COS2", 2);
    const std::int32_t n = static_cast<std::int32_t>(half_.size());
    std::string type(16, ' ');
    std::vector<std::int32_t> rank(2 * n), mirror(n);
    std::vector<float> weights(360);
    std::int32_t status = -9;
    SPRWGT(90.0f, n, half_.data(), "COS2", type, rank, mirror, weights, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Trimmed(type), "WAV-SPR-COS");
    // Every given direction is selected; of the opposite ones only 180 (of 0) and 0 (of 180).
    for (std::int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(rank[i], i + 1) << i;
        const bool end = i == 0 || i == n - 1;
        EXPECT_EQ(mirror[i], end ? 1 : 0) << i;
        EXPECT_EQ(rank[n + i] > 0, end) << i;
    }
    EXPECT_GT(weights[rank[n] - 1], 0.0f);
    // The weights of the 15 selected candidates add up to one: a unit response stays 4.
    Transfer("HEAVE", half_, {0.0f}, Ramp(0.5f, 1.5f, 3), Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    const State s = Sea("HEAVE", 90.0f, 0.0f, half_, "JS1", "COS2");
    EXPECT_EQ(s.status, 0);
    EXPECT_NEAR(s.hs, 4.0f, 1e-4f);
    EXPECT_EQ(s.par3, 8.0f);
}

// Moments kept over a run give what computing them every time gives, for every main direction,
// and are shared by spectra of equal ordinates under different names only.
TEST_F(ShortTerm, KeptMomentsServeEveryMainDirection) {
    CosineSpreading("COS2", 2);
    Transfer("HEAVE", half_, {0.0f, 0.2f}, Ramp(0.3f, 2.0f, 9), [](float d, float fr, float w) {
        return std::pair{(1.0f + d / 90.0f + fr) / (1.0f + w * w), 0.1f * w};
    });
    std::vector<float> w = Ramp(0.3f, 2.0f, 21), s(w.size()), t(w.size());
    for (std::size_t k = 0; k < w.size(); ++k) {
        s[k] = std::exp(-(w[k] - 0.8f) * (w[k] - 0.8f));
        t[k] = std::exp(-(w[k] - 1.1f) * (w[k] - 1.1f));
    }
    Function("L_1_1", "WAV-SPC-JONSWAP", {21.0f, 2.0f, 8.0f}, w, s);
    Function("L_2_1", "WAV-SPC-JONSWAP", {21.0f, 2.0f, 8.0f}, w, s);   // equal under another name
    Function("OTHER", "WAV-SPC-JONSWAP", {21.0f, 2.0f, 8.0f}, w, t);   // equal parameters, other ordinates
    // Equal ordinates on other frequencies: other frequencies of encounter.
    Function("WIDER", "WAV-SPC-JONSWAP", {21.0f, 2.0f, 8.0f}, Ramp(0.3f, 2.6f, 21), s);
    SeaMoments kept;
    for (float froude : {0.0f, 0.2f})
        for (float main : {30.0f, 90.0f, 150.0f})
            for (const char* spectrum : {"L_1_1", "L_2_1", "OTHER", "WIDER"}) {
                SCOPED_TRACE(std::to_string(main) + spectrum);
                const State fresh = Sea("HEAVE", main, froude, half_, spectrum, "COS2");
                const State reused = Sea("HEAVE", main, froude, half_, spectrum, "COS2", 0, &kept);
                ASSERT_EQ(fresh.status, 0);
                EXPECT_EQ(reused.status, 0);
                EXPECT_EQ(reused.hs, fresh.hs);
                EXPECT_EQ(reused.tz, fresh.tz);
                EXPECT_EQ(reused.par3, 8.0f);
            }
    // Long-crested: each main direction is a direction not met before, so a spectrum known from
    // an earlier one has its grid fetched again for the new moments.
    SeaMoments single;
    for (float main : {30.0f, 90.0f, 30.0f})
        for (const char* spectrum : {"L_1_1", "L_2_1", "OTHER"}) {
            SCOPED_TRACE(std::to_string(main) + spectrum);
            const State reused = Sea("HEAVE", main, 0.2f, half_, spectrum, "NONE", 0, &single);
            const State fresh = Sea("HEAVE", main, 0.2f, half_, spectrum);
            ASSERT_EQ(fresh.status, 0);
            EXPECT_EQ(reused.status, 0);
            EXPECT_EQ(reused.hs, fresh.hs);
            EXPECT_EQ(reused.tz, fresh.tz);
            EXPECT_EQ(reused.par3, 8.0f);
        }
    const State a = Sea("HEAVE", 90.0f, 0.0f, half_, "L_1_1", "COS2", 0, &kept);
    const State b = Sea("HEAVE", 90.0f, 0.0f, half_, "OTHER", "COS2", 0, &kept);
    EXPECT_NE(a.hs, b.hs);
    const std::vector<float> s2 = s;
    EXPECT_EQ(kept.GridId(static_cast<std::int32_t>(w.size()), w.data(), s2.data()),
              kept.GridId(static_cast<std::int32_t>(w.size()), w.data(), s.data()));
    EXPECT_NE(kept.GridId(static_cast<std::int32_t>(w.size()), w.data(), t.data()),
              kept.GridId(static_cast<std::int32_t>(w.size()), w.data(), s.data()));
}

// The curves over a series of spectra, for several main directions and two Froude numbers, hold
// word for word the sea states computed one at a time: a spectrum resolved at the first main
// direction is found again at the next ones, and at the other Froude number, with its own
// moments; the directions computed together are each the direction alone, also for more
// directions than go together at once, a direction named twice and one the variable lacks.
class ShortTermSeries : public ShortTerm, public ::testing::WithParamInterface<std::vector<float>> {};
TEST_P(ShortTermSeries, CurvesOverASeriesAreTheSeaStatesOneAtATime) {
    SetReal("CHAR LENGTH", 100.0f);   // the frequencies of encounter differ by direction
    Transfer("HEAVE", half_, {0.0f, 0.2f}, Ramp(0.3f, 2.0f, 9), [](float d, float fr, float w) {
        return std::pair{(1.0f + d / 90.0f + 3.0f * fr) / (1.0f + w * w), 0.1f * w};
    });
    const std::vector<float> w = Ramp(0.3f, 2.0f, 21);
    std::vector<std::string> names;
    for (int k = 0; k < 5; ++k) {
        std::vector<float> s(w.size());
        for (std::size_t j = 0; j < w.size(); ++j) s[j] = std::exp(-(w[j] - 0.6f - 0.1f * k) * (w[j] - 0.6f - 0.1f * k));
        names.push_back("SER" + std::to_string(k + 1));
        Function(names.back().c_str(), "WAV-SPC-JONSWAP", {21.0f, 2.0f, 6.0f + static_cast<float>(k)}, w, s);
    }
    const std::vector<float> mains = GetParam();
    std::int32_t status = -9;
    SeaMoments kept;
    STRESP("HEAVE", static_cast<std::int32_t>(mains.size()), static_cast<std::int32_t>(names.size()), mains.data(),
           names.data(), "NONE", status, &kept);
    ASSERT_EQ(status, 0);
    int curve = 0;
    for (float main : mains)
        for (float froude : {0.0f, 0.2f}) {
            if (std::find(half_.begin(), half_.end(), main) == half_.end()) break;   // no curve
            char label[9];
            std::snprintf(label, sizeof label, "ISR%5d", ++curve);
            SCOPED_TRACE(label);
            const Result r = Stored(label);
            ASSERT_EQ(r.s.size(), names.size());
            for (std::size_t k = 0; k < names.size(); ++k) {
                const State alone = Sea("HEAVE", main, froude, half_, names[k].c_str());
                ASSERT_EQ(alone.status, 0);
                EXPECT_EQ(r.w[k], alone.par3);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(r.s[k]), std::bit_cast<std::uint32_t>(alone.hs)) << k;
                // What the run kept for later sea states (the zero-upcrossing period too).
                const State again = Sea("HEAVE", main, froude, half_, names[k].c_str(), "NONE", 0, &kept);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(again.tz), std::bit_cast<std::uint32_t>(alone.tz)) << k;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(again.hs), std::bit_cast<std::uint32_t>(alone.hs)) << k;
            }
        }
    EXPECT_NE(Stored("ISR    1").s, Stored("ISR    2").s);   // the Froude numbers give other curves
    EXPECT_NE(Stored("ISR    1").s, Stored("ISR    3").s);   // and so do the main directions
}
INSTANTIATE_TEST_SUITE_P(Directions, ShortTermSeries,
                         ::testing::Values(std::vector<float>{30.0f, 90.0f, 150.0f},
                                           std::vector<float>{0.0f, 15.0f, 30.0f, 45.0f, 60.0f, 75.0f, 90.0f, 105.0f,
                                                              120.0f, 135.0f, 150.0f, 165.0f, 180.0f, 90.0f, 15.0f,
                                                              165.0f, 180.0f, 37.0f}));

// The stamps of a series' spectra, made a few side by side, are each spectrum's own: series of
// every length about the few made together, spectra of other lengths, one not stored (no
// stamp); a spectrum made shorter, or changed in its last ordinate, changes its own stamp only.
TEST_F(ShortTerm, StampsOfASeriesAreEachSpectrumsOwn) {
    std::vector<std::string> names;
    const auto spectrum = [](int k, int n) {
        std::vector<float> s(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) s[static_cast<std::size_t>(j)] = 1.0f + 0.01f * static_cast<float>(j * (k + 1));
        return s;
    };
    for (int k = 0; k < 9; ++k) {
        const int n = k == 2 ? 3 : k % 2 == 0 ? 21 : 41;
        names.push_back("ST" + std::to_string(k + 1));
        Function(names.back().c_str(), "WAV-SPC-JONSWAP", {static_cast<float>(n), 2.0f, 8.0f}, Ramp(0.3f, 2.0f, n),
                 spectrum(k, n));
    }
    names.insert(names.begin() + 5, "NOSUCH");
    const auto alone = [&](std::size_t count) {
        std::vector<std::string> lines;
        for (std::size_t k = 0; k < count; ++k) lines.push_back(RsStampLine(RsObject::kWaveSpectrum, names[k]));
        return lines;
    };
    for (std::size_t count = 0; count <= names.size(); ++count) {
        SCOPED_TRACE(count);
        const std::vector<std::string> series(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(rsp::StampsOf({}, series, {}), alone(count));
    }
    const std::vector<std::string> before = rsp::StampsOf({}, names, {});
    for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(before[k].empty(), names[k] == "NOSUCH") << k;
    Function("ST4", "WAV-SPC-JONSWAP", {41.0f, 2.0f, 8.0f}, Ramp(0.3f, 2.0f, 21), spectrum(3, 21));
    std::vector<float> s = spectrum(7, 41);
    s.back() += 0.5f;
    Function("ST8", "WAV-SPC-JONSWAP", {41.0f, 2.0f, 8.0f}, Ramp(0.3f, 2.0f, 41), s);
    const std::vector<std::string> after = rsp::StampsOf({}, names, {});
    EXPECT_EQ(after, alone(names.size()));
    for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(after[k] != before[k], names[k] == "ST4" || names[k] == "ST8") << names[k];
}

// Moments computed together for the expected spectra are those computed one spectrum at a time,
// word for word, for every contributing direction: more spectra than a block of lanes, a zero
// spectrum, spectra on other frequencies (never summed with the first ones), a single expected
// spectrum. One whose moments are not finite is reported by its own sea state, as before.
TEST_F(ShortTerm, ExpectedSpectraGetTheMomentsOfOneAtATime) {
    CosineSpreading("COS2", 2);
    Transfer("HEAVE", half_, {0.0f, 0.2f}, Ramp(0.3f, 2.0f, 9), [](float d, float fr, float w) {
        return std::pair{(1.0f + d / 90.0f + fr) / (1.0f + w * w), 0.1f * w};
    });
    std::vector<std::string> names;
    const auto spectrum = [&](const std::string& name, const std::vector<float>& w, float peak, float scale) {
        std::vector<float> s(w.size());
        for (std::size_t k = 0; k < w.size(); ++k) s[k] = scale * std::exp(-(w[k] - peak) * (w[k] - peak));
        Function(name.c_str(), "WAV-SPC-JONSWAP", {static_cast<float>(w.size()), 2.0f, 8.0f}, w, s);
        names.push_back(name);
    };
    for (int k = 0; k < 17; ++k)
        spectrum("A" + std::to_string(k), Ramp(0.3f, 2.0f, 41), 0.6f + 0.05f * static_cast<float>(k), k == 4 ? 0.0f : 1.0f);
    for (int k = 0; k < 2; ++k) spectrum("B" + std::to_string(k), Ramp(0.3f, 2.6f, 41), 0.8f, 1.0f + static_cast<float>(k));
    spectrum("HUGE", Ramp(0.3f, 2.0f, 41), 0.8f, 3e38f);
    const std::vector<std::string> lists[] = {names, {"A3"}};
    for (const std::vector<std::string>& expected : lists) {
        SeaMoments alone, together;
        together.Expect(expected);
        for (float froude : {0.0f, 0.2f})
            for (const std::string& name : expected) {
                SCOPED_TRACE(name);
                const State a = Sea("HEAVE", 90.0f, froude, half_, name.c_str(), "COS2", 0, &alone);
                const Lines told_alone = Told();
                const State b = Sea("HEAVE", 90.0f, froude, half_, name.c_str(), "COS2", 0, &together);
                EXPECT_EQ(Told(), told_alone);
                EXPECT_EQ(b.status, a.status);
                EXPECT_EQ(a.status, name == "HUGE" ? -1 : 0);
                if (a.status != 0) continue;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(b.hs), std::bit_cast<std::uint32_t>(a.hs));
                EXPECT_EQ(std::bit_cast<std::uint32_t>(b.tz), std::bit_cast<std::uint32_t>(a.tz));
                const SeaMoments::Spectrum* ka = alone.Known(name);
                const SeaMoments::Spectrum* kb = together.Known(name);
                ASSERT_TRUE(ka && kb);
                const SeaMoments::Directions& ma = alone.Kept(SeaMoments::KeyOf("HEAVE", froude, 0, 1, ka->par, ka->grid));
                const SeaMoments::Directions& mb = together.Kept(SeaMoments::KeyOf("HEAVE", froude, 0, 1, kb->par, kb->grid));
                const std::vector<std::uint32_t> thetas = ma.Keys();
                EXPECT_EQ(thetas.size(), half_.size());
                ASSERT_EQ(mb.Keys(), thetas);
                for (const std::uint32_t theta : thetas) {
                    std::array<float, 7> wa{}, wb{};
                    ASSERT_TRUE(ma.Find(theta, wa) && mb.Find(theta, wb)) << theta;
                    for (std::size_t i = 0; i < wa.size(); ++i)
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(wb[i]), std::bit_cast<std::uint32_t>(wa[i]))
                            << theta << " " << i;
                }
            }
    }
}

// A spectrum whose moments were computed with one set of expected spectra keeps them when the
// next set puts it in another group: the directions of both are found (E2's computed along with
// E1's each time), word for word those of the sea state alone.
TEST_F(ShortTerm, MomentsKeptUnderOneExpectationServeTheNext) {
    Transfer("HEAVE", half_, {0.0f}, Ramp(0.3f, 2.0f, 9), [](float d, float, float w) {
        return std::pair{(1.0f + d / 90.0f) / (1.0f + w * w), 0.1f * w};
    });
    for (int k = 0; k < 3; ++k) {
        std::vector<float> w = Ramp(0.3f, 2.0f, 41), s(w.size());
        for (std::size_t j = 0; j < w.size(); ++j) s[j] = std::exp(-(w[j] - 0.6f - 0.1f * k) * (w[j] - 0.6f - 0.1f * k));
        Function(("E" + std::to_string(k)).c_str(), "WAV-SPC-JONSWAP", {41.0f, 2.0f, 8.0f}, w, s);
    }
    SeaMoments kept;
    kept.Expect({"E0", "E1", "E2"});
    ASSERT_EQ(Sea("HEAVE", 30.0f, 0.0f, half_, "E1", "NONE", 0, &kept).status, 0);
    kept.Expect({"E1", "E2"});
    ASSERT_EQ(Sea("HEAVE", 60.0f, 0.0f, half_, "E1", "NONE", 0, &kept).status, 0);
    const SeaMoments::Spectrum* known = kept.Known("E2");
    ASSERT_TRUE(known);
    const SeaMoments::Directions& d = kept.Kept(SeaMoments::KeyOf("HEAVE", 0.0f, 0, 1, known->par, known->grid));
    EXPECT_EQ(d.Keys(), (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(30.0f), std::bit_cast<std::uint32_t>(60.0f)}));
    for (const float main : {30.0f, 60.0f}) {
        SCOPED_TRACE(main);
        SeaMoments alone;
        ASSERT_EQ(Sea("HEAVE", main, 0.0f, half_, "E2", "NONE", 0, &alone).status, 0);
        const SeaMoments::Spectrum* own = alone.Known("E2");
        ASSERT_TRUE(own);
        std::array<float, 7> a{}, b{};
        ASSERT_TRUE(alone.Kept(SeaMoments::KeyOf("HEAVE", 0.0f, 0, 1, own->par, own->grid))
                        .Find(std::bit_cast<std::uint32_t>(main), a));
        ASSERT_TRUE(d.Find(std::bit_cast<std::uint32_t>(main), b));
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(b[i]), std::bit_cast<std::uint32_t>(a[i])) << i;
        const State again = Sea("HEAVE", main, 0.0f, half_, "E2", "NONE", 0, &kept);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again.hs), std::bit_cast<std::uint32_t>(Sea("HEAVE", main, 0.0f, half_, "E2").hs));
    }
}

TEST_F(ShortTerm, TabulatedSpreadingWeighsOnlyTheGivenDirections) {
    const std::int32_t n = static_cast<std::int32_t>(half_.size());
    std::vector<float> rel(n), weight(n);
    for (std::int32_t i = 0; i < n; ++i) {
        rel[i] = (half_[i] - 90.0f) * 0.017453292f;
        weight[i] = static_cast<float>(i + 1);
    }
    Function("TAB", "WAV-SPR-USER", {static_cast<float>(n)}, rel, weight);
    std::string type(16, ' ');
    std::vector<std::int32_t> rank(2 * n, 9), mirror(n, 9);
    std::vector<float> weights(360);
    std::int32_t status = -9;
    SPRWGT(90.0f, n, half_.data(), "TAB", type, rank, mirror, weights, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<float>(weights.begin(), weights.begin() + n), weight);
    EXPECT_EQ(rank, std::vector<std::int32_t>(2 * n, 0));
    EXPECT_EQ(mirror, std::vector<std::int32_t>(n, 0));
}

TEST_F(ShortTerm, OneSeaStateWithoutSpreadingAndItsFailures) {
    Transfer("HEAVE", {0.0f, 90.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Transfer("DRIFT", {0.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, [](float, float, float) { return std::pair{0.5f, 0.0f}; },
             "DRIFT-FORCE");
    Flat("JS1", 0.5f, 1.5f, 11, 1.0f, "WAV-SPC-JONSWAP", 9.5f);
    const std::vector<float> dirs = {0.0f, 90.0f};
    State s = Sea("HEAVE", 0.0f, 0.0f, dirs, "JS1");
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.par3, 9.5f);
    EXPECT_NEAR(s.hs, 4.0f, 1e-5f);
    EXPECT_NEAR(s.tz, 6.0321f, 1e-4f);
    // A drift force: the expected value 2 m0 of the unsquared coefficient.
    s = Sea("DRIFT", 0.0f, 0.0f, {0.0f}, "JS1", "NONE", 1);
    EXPECT_EQ(s.status, 0);
    EXPECT_NEAR(s.hs, 1.0f, 1e-5f);
    // Failures leave the outputs as they were.
    for (const auto& [name, main, spectrum] : {std::tuple{"HEAVE", 45.0f, "JS1"}, std::tuple{"HEAVE", 0.0f, "NOSUCH"}}) {
        s = Sea(name, main, 0.0f, dirs, spectrum);
        EXPECT_EQ(s.status, -1) << main << spectrum;
        EXPECT_EQ(s.hs + s.tz + s.par3, 21.0f) << main << spectrum;
    }
    EXPECT_TRUE(ToldAny(Told(), "Cannot find wavespectrum: NOSUCH"));
}

TEST_F(ShortTerm, CreateShortTermResponseOverANumberedSeries) {
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Transfer("DRIFT", {0.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit, "DRIFT-FORCE");
    for (int k = 8; k <= 12; ++k)
        if (k != 10) Flat(("PM" + std::to_string(k)).c_str(), 0.5f, 1.5f, 11, 1.0f, "WAV-SPC-PM", static_cast<float>(k));
    Reals("WavDir", {0.0f});
    Text("Prefix", "PM");
    Int("MinS", 8);
    Int("MaxS", 12);
    Text("WavSpr", "NONE");
    Names("ResNam", {"HEAVE", "DRIFT"});
    std::int32_t status = -9;
    PCCREF("Cre+STR+Acc", status);
    EXPECT_EQ(status, 0);
    const Result r = Stored("ISR    1");
    EXPECT_EQ(r.type, "SHO-TRM-RESP");
    EXPECT_EQ(Trimmed(r.line1), "HEAVE  Dir=0.0  PM8-PM12");
    EXPECT_EQ(r.line2, "Zero upcrossing period (s)");
    EXPECT_EQ(r.line3, "Significant response");
    // PM10 does not exist: its point is left out.
    EXPECT_EQ(r.par, (std::vector<float>{4.0f}));
    EXPECT_EQ(r.w, (std::vector<float>{8, 9, 11, 12}));
    for (float y : r.s) EXPECT_NEAR(y, 4.0f, 1e-5f);
    const Result d = Stored("ISR    2");
    EXPECT_EQ(d.line3, "Expected value");
    for (float y : d.s) EXPECT_NEAR(y, 2.0f, 1e-5f);
    EXPECT_EQ(Counter("MAX_ST_RESP"), 2);
    const Lines told = Told();
    EXPECT_TRUE(ToldAny(told, "Created short term response"));
    EXPECT_TRUE(ToldAny(told, "Number:     2  using: DRIFT  Dir=0.0  PM8-PM12"));
}

// A spectrum whose grid does not reach the transfer function's frequencies is named once per
// command, as CREATE RESPONSE-SPECTRUM names it, however many variables it serves; the
// responses are still created.
TEST_F(ShortTerm, CreateShortTermResponseWarnsOfASpectrumCutByItsRange) {
    Transfer("HEAVE", {0.0f, 90.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Transfer("PITCH", {0.0f, 90.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Flat("PM8", 0.5f, 1.5f, 11, 1.0f, "WAV-SPC-PM", 8.0f);
    Flat("PM9", 0.5f, 1.0f, 11, 1.0f, "WAV-SPC-PM", 9.0f);
    Reals("WavDir", {0.0f, 90.0f});
    Text("Prefix", "PM");
    Int("MinS", 8);
    Int("MaxS", 9);
    Text("WavSpr", "NONE");
    Names("ResNam", {"HEAVE", "PITCH"});
    std::int32_t status = -9;
    PCCREF("Cre+STR+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Counter("MAX_ST_RESP"), 4);
    std::size_t warned = 0;
    const Lines told = Told();
    for (const std::string& l : told) {
        EXPECT_EQ(l.find("wavespectrum: PM8"), std::string::npos) << l;
        warned += l.find("Frequency range of wavespectrum: PM9") != std::string::npos;
    }
    EXPECT_EQ(warned, 1u) << ::testing::PrintToString(told);
}

TEST_F(ShortTerm, CreateShortTermResponseRefusals) {
    Transfer("HEAVE", {0.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Flat("ABCD1000", 0.5f, 1.5f, 11);
    Names("ResNam", {"HEAVE"});
    Text("WavSpr", "NONE");
    const struct {
        std::vector<float> dirs;
        const char* prefix;
        std::int32_t min, max;
        const char* spreading;
        Lines told;
    } cases[] = {
        {{}, "PM", 1, 2, "NONE", {"No wave directions selected."}},
        {{0}, "PM", 3, 2, "NONE", {"No wave spectra selected."}},
        // "ABCD10000" would be looked up as ABCD1000, another spectrum.
        {{0}, "ABCD", 9999, 10000, "NONE", {"Wave spectrum name ABCD10000 is longer than 8 characters.", "Operation terminated"}},
        {{0}, "PM", 1, 2, "NOSUCH", {"Wave spreading function NOSUCH does not exist."}},
    };
    for (const auto& c : cases) {
        Reals("WavDir", c.dirs);
        Text("Prefix", c.prefix);
        Int("MinS", c.min);
        Int("MaxS", c.max);
        Text("WavSpr", c.spreading);
        std::int32_t status = -9;
        CRESTR("Cre+STR+Acc", status);
        EXPECT_EQ(status, 1) << c.prefix << c.max;
        EXPECT_EQ(Told(), c.told) << c.prefix << c.max;
    }
    EXPECT_EQ(Counter("MAX_ST_RESP"), 0);
}

TEST_F(ShortTerm, CreateResponseSpectraThroughTheDialog) {
    Transfer("HEAVE", {0.0f, 90.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Transfer("PITCH", {0.0f, 90.0f}, {0.0f}, {0.5f, 1.0f, 1.5f}, Unit);
    Flat("JS1", 0.5f, 1.5f, 11);
    Reals("WavDir", {0.0f, 90.0f});
    Names("WavSpc", {"JS1"}, 72);
    Text("WavSpr", "NONE");
    Names("ResNam", {"HEAVE", "PITCH"});
    std::int32_t status = -9;
    PCCREF("Cre+RSp+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Trimmed(Stored("IRS    4").line1), "PITCH  Dir=90.0  JS1");
    Text("Resp1", "HEAVE");
    Text("Resp2", "PITCH");
    PCCREF("Cre+RCS+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Trimmed(Stored("IRC    2").line1), "HEAVE-PITCH  Dir=90.0  JS1");
    // Several wave systems: a further direction 0.5 degrees off a given one.
    Reals("WavDO", {89.5f});
    Names("WavSO", {"js1"});
    Names("WaveSFO", {"none"});
    DACHRC("TOLER DIR DEG", 0.1f);
    Told();
    CRERSP("Cre+RSM+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"Direction    89.50 is not the list", "Operation terminated"}));
    DACHRC("TOLER DIR DEG", 1.0f);
    CRERSP("Cre+RSM+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Trimmed(Stored("IRS    6").line1), "PITCH  Dir=0.0  JS1 &other WS...");
    Told();
    // Refusals.
    Text("WavSpr", "NOSUCH");
    CRERSP("Cre+RSp+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"Wave spreading function NOSUCH does not exist."}));
}

// ---------------------------------------------------------------- speed reduction

class Speed : public ShortTerm {
protected:
    void SetUp() override {
        ShortTerm::SetUp();
        MakeCurrent(1);
        std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::vector<float> hs = {1, 3, 5}, fr = {0.2f, 0.15f, 0.1f};
        std::int32_t n = 3, st = 0;
        RSSPDG("PUT", "SR1", text, n, hs, fr, st);
        ASSERT_EQ(st, 0);
        float dir = 0.0f;
        n = 1;
        RSSPCC("PUT", "SR1", n, &dir, st);
        ASSERT_EQ(st, 0);
        MakeCurrent(2);
    }
};

TEST_F(Speed, FroudeNumbersOfTheCurve) {
    const float froudes[2] = {0.1f, 0.2f};
    const struct {
        float dir, hs;
        std::int32_t nf;
        float lower, upper, factor;
        std::int32_t beyond;
    } cases[] = {
        {0, 3, 2, 0.1f, 0.2f, 0.5f, 0},       // 0.15 between 0.1 and 0.2
        {0, 4, 2, 0.1f, 0.2f, 0.25f, 0},      // 0.125
        {0, 1, 2, 0.1f, 0.2f, 1.0f, 0},       // the first point exactly
        {0, 0.5f, 2, 0.1f, 0.2f, 1.0f, 0},
        {0, 6, 2, 0.1f, 0.1f, 0.0f, -1},      // beyond the curve
        {0, 3, 1, 0.1f, 0.1f, 0.0f, 0},       // a single Froude number
        {90, 3, 2, 0.2f, 0.2f, 0.0f, 0},      // no curve: no reduction
    };
    for (const auto& c : cases) {
        float lower = -1, upper = -1, factor = -1;
        std::int32_t beyond = 9, status = 9;
        SPDFRO(c.dir, c.hs, froudes, c.nf, lower, upper, factor, beyond, status);
        EXPECT_EQ(status, 0);
        EXPECT_FLOAT_EQ(lower, c.lower) << c.dir << " " << c.hs;
        EXPECT_FLOAT_EQ(upper, c.upper) << c.dir << " " << c.hs;
        EXPECT_NEAR(factor, c.factor, 1e-5f) << c.dir << " " << c.hs;
        EXPECT_EQ(beyond, c.beyond) << c.dir << " " << c.hs;
    }
    // The direction without a curve is reported once in a command.
    const Lines told = Told();
    EXPECT_EQ(told, (Lines{"WARNING FROM S/R SPDFRO: NO SPEED REDUCTION CURVE FOR DIRECTION 90.0",
                           "THE SPEED IS NOT REDUCED IN THIS DIRECTION"}));
    float lower = 0, upper = 0, factor = 0;
    std::int32_t beyond = 0, status = 0;
    SPDFRO(90, 3, froudes, 2, lower, upper, factor, beyond, status);
    EXPECT_TRUE(Told().empty());
    SpeedReductionNewCommand();
    SPDFRO(90, 3, froudes, 2, lower, upper, factor, beyond, status);
    EXPECT_EQ(Told().size(), 2U);
}

TEST_F(Speed, ResponseInterpolatedBetweenTwoSpeeds) {
    Transfer("HEAVE", {0.0f}, {0.1f, 0.2f}, {0.5f, 1.0f, 1.5f},
             [](float, float fr, float) { return std::pair{fr < 0.15f ? 1.0f : 3.0f, 0.0f}; });
    Flat("JS1", 0.5f, 1.5f, 11);
    const float froudes[2] = {0.1f, 0.2f}, dir = 0.0f;
    const struct {
        float hs;
        const char* name;
        float response;
        std::int32_t status;
    } cases[] = {{3, "HEAVE", 8.0f, 0}, {6, "HEAVE", 0.0f, 0}, {3, "NOSUCH", 0.0f, -1}};
    // Without kept moments, then with a run's SeaMoments as it fills and as it finds them again.
    SeaMoments kept;
    for (SeaMoments* moments : {static_cast<SeaMoments*>(nullptr), &kept, &kept})
        for (const auto& c : cases) {
            float tz = -1, r = -1;
            std::int32_t status = 9;
            SPDRSP(0.0f, c.hs, froudes, 2, c.name, 1, &dir, "JS1", "NONE", " ", nullptr, nullptr, nullptr, 0, tz, r,
                   status, moments);
            EXPECT_EQ(status, c.status) << c.hs << c.name;
            EXPECT_NEAR(r, c.response, 1e-4f) << c.hs << c.name;
            if (c.response == 0.0f) {
                EXPECT_EQ(tz, 0.0f);
            }
        }
}

TEST_F(Speed, RedspdReportsItsInput) {
    const struct {
        std::int32_t ihdg, iwper, npar;
        float actlpp, hsg;
        const char* line;
    } cases[] = {
        {1, 1, 1, 1.0f, 1.0f, "SPFAC ="}, {0, 1, 1, 1.0f, 1.0f, "IHDG ="}, {1, 76, 1, 1.0f, 1.0f, "IWPER ="},
        {1, 1, 4, 1.0f, 1.0f, "NPAR ="},  {1, 1, 1, 0.0f, 1.0f, "ACTLPP ="}, {1, 1, 1, 1.0f, 0.0f, "HSG ="},
    };
    for (const auto& c : cases) {
        float results[3] = {7, 7, 7};
        std::int32_t status = 9;
        REDSPD(c.ihdg, c.iwper, c.npar, c.actlpp, c.hsg, 0, 0, 0, 0, results, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(results[0] + results[1] + results[2], 0.0f);
        const Lines told = Told();
        ASSERT_EQ(told.size(), 2U) << c.line;
        EXPECT_EQ(told[0], "ERROR IN INPUT TO S/R REDSPD");
        EXPECT_EQ(told[1].rfind(c.line, 0), 0U) << told[1];
    }
}

}  // namespace
}  // namespace quillane::rsptest
