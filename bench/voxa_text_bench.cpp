// voxa_text_bench: 10,000 characters of mixed text written with CHARC in font 0 and in font 2,
// clipping on, with every text wholly inside the window and with every text half outside, into
// a driver that only counts the words it receives. Baseline in the same run: the same strokes,
// taken once from the font before timing, sent as LINE calls with the same clipping. Prints the
// ratios text/baseline (goal: at most 2).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "graphics/core/voxa.h"
#include "graphics/font/font.h"

namespace {

constexpr int kDriver = 57;   // serves list code 72
constexpr int kLineLength = 50;
constexpr int kTexts = 200;   // 200 texts of 50 characters
constexpr float kW = 5.0f, kH = 10.0f;

std::int64_t words_received = 0;

void CountingDriver(std::int32_t& operation) {
    if (operation == 2) words_received += quillane::VxBuffer()[0];
}

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        const std::string mix = "Hs = 3.25 m, Tz = 8.1 s; heave RAO 0.97 m/m at 45 deg (a-Z) ";
        std::string all;
        while (all.size() < static_cast<std::size_t>(kTexts * kLineLength)) all += mix;
        std::vector<std::string> t;
        for (int i = 0; i < kTexts; ++i)
            t.push_back(all.substr(static_cast<std::size_t>(i * kLineLength), kLineLength));
        return t;
    }();
    return texts;
}

// Start of text i: wholly inside the window 0..1000 x 0..1000, or with half its width beyond
// the right edge.
void Origin(int i, bool half_out, float& x, float& y) {
    x = half_out ? 1000.0f - 0.5f * kW * kLineLength : 10.0f;
    y = 10.0f + static_cast<float>(i % 90) * kH;
}

void Setup(int font) {
    using namespace quillane;
    VxResetForTests();
    VxInstallDriver(kDriver, CountingDriver);
    NITDEV(72);
    WINDW(0, 1000, 0, 1000);
    CLICTL(1);
    BGNPIC(1);
    CSIZES(kW, kH);
    CFONT(font);
}

// The strokes of every text as absolute points with their pens, from the fonts directly.
struct Stroke {
    float x, y;
    std::int32_t pen;
};

std::vector<Stroke> Strokes(int font, bool half_out) {
    using namespace quillane;
    Setup(font);
    std::vector<Stroke> strokes;
    std::vector<float> gx, gy;
    std::vector<std::int32_t> pen;
    for (int i = 0; i < kTexts; ++i) {
        float x = 0, y = 0;
        Origin(i, half_out, x, y);
        for (unsigned char c : Texts()[static_cast<std::size_t>(i)]) {
            strokes.push_back({x, y, 0});   // every glyph starts from its origin
            float advance = kW;
            if (font == 0) {
                for (const GlyphPoint& g : FontZeroGlyph(STRGLF(c, kFontLanguage)).points)
                    strokes.push_back({x + 0.175f * kW * static_cast<float>(g.x),
                                       y + kH / 12.0f * static_cast<float>(g.y), g.pen});
            } else {
                FNTGLF(c, false, gx, gy, pen, advance);
                for (std::size_t k = 0; k < gx.size(); ++k) strokes.push_back({x + gx[k], y + gy[k], pen[k]});
            }
            x += advance;
        }
    }
    VxResetForTests();
    return strokes;
}

void BM_Text(benchmark::State& state, int font, bool half_out) {
    using namespace quillane;
    Setup(font);
    for (auto _ : state) {
        words_received = 0;
        for (int i = 0; i < kTexts; ++i) {
            float x = 0, y = 0;
            Origin(i, half_out, x, y);
            LINE(x, y, 0);
            CHARC(Texts()[static_cast<std::size_t>(i)]);
        }
        benchmark::DoNotOptimize(words_received);
    }
    state.counters["words"] = static_cast<double>(words_received);
    VxResetForTests();
}

void BM_Baseline(benchmark::State& state, int font, bool half_out) {
    using namespace quillane;
    const std::vector<Stroke> strokes = Strokes(font, half_out);
    Setup(font);
    for (auto _ : state) {
        words_received = 0;
        for (const Stroke& s : strokes) LINE(s.x, s.y, s.pen);
        benchmark::DoNotOptimize(words_received);
    }
    state.counters["words"] = static_cast<double>(words_received);
    VxResetForTests();
}

BENCHMARK_CAPTURE(BM_Baseline, font0_inside, 0, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Text, font0_inside, 0, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Baseline, font0_half_out, 0, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Text, font0_half_out, 0, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Baseline, font2_inside, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Text, font2_inside, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Baseline, font2_half_out, 2, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Text, font2_half_out, 2, true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        for (const char* name : {"font0_inside", "font0_half_out", "font2_inside", "font2_half_out"}) {
            const double base = times.time(std::string("BM_Baseline/") + name);
            if (base <= 0) continue;
            std::printf("%-16s text / baseline: %.2f (goal: at most 2)\n", name,
                        times.time(std::string("BM_Text/") + name) / base);
        }
    });
}
