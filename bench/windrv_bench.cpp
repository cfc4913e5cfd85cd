// windrv_bench: 50 polylines of 1,001 points each, with a colour change between them, sent
// through WINDRV (as the graphics core sends them: one command a call) into a hidden 1000 by
// 800 window with a back buffer, beside the same polylines drawn straight with the drawing
// layer's WSPLIN in runs of 200 points. Prints the ratio driver/layer (goal: at most 1.5).
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/bench_ratio.h"
#include "graphics/core/voxa.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/wslayer.h"
#include "platform/win/win.h"

namespace {

using namespace quillane;

constexpr int kLines = 50;
constexpr int kPoints = 1001;

struct Picture {
    std::vector<float> x, y;              // normalised, line by line
    std::vector<std::int32_t> px, py;     // the same points in window pixels (y upwards)
};

const Picture& Lines() {
    static const Picture p = [] {
        Picture q;
        for (int l = 0; l < kLines; ++l)
            for (int i = 0; i < kPoints; ++i) {
                const float t = static_cast<float>(i) / (kPoints - 1);
                const float x = 0.02f + 1.2f * t;
                const float y = 0.05f + 0.0135f * static_cast<float>(l) + 0.01f * std::sin(40.0f * t + l);
                q.x.push_back(x);
                q.y.push_back(y);
                // F = 799 for a 1000 by 800 client area; rectangles (1, 0.5, 1, 0.5).
                q.px.push_back(static_cast<std::int32_t>(x * 799.0f + 0.5f));
                q.py.push_back(static_cast<std::int32_t>(y * 799.0f + 0.5f));
            }
        return q;
    }();
    return p;
}

void Send(std::initializer_list<std::int32_t> words) {
    std::int32_t* b = VxBuffer();
    b[0] = static_cast<std::int32_t>(words.size());
    std::int32_t i = 1;
    for (std::int32_t w : words) b[i++] = w;
    std::int32_t op = 2;
    WINDRV(op);
}

// A fresh device: window 1 hidden, 1000 by 800 pixels, back buffer, no recording.
void OpenDevice() {
    VxResetForTests();
    win::ResetForTests();
    WsResetForTests();
    WinDriverResetForTests();
    win::SetScreen({1280, 1024, 361, 289, 24});
    std::int32_t words[16] = {1, 0, 0, 1000, 0, 800, 1, 0};
    DEVOPT(words, 16, nullptr, 0, nullptr, 0);
    VxControl().control_word = 16 * 256;
    VxControl().param.fill(0);
    VxControl().param[2] = 72 * 256 + 2;
    std::int32_t op = 4;
    WINDRV(op);
    Send({10 + 16});   // picture start
}

void BM_Layer(benchmark::State& state) {
    OpenDevice();
    const Picture& p = Lines();
    for (auto _ : state)
        for (int l = 0; l < kLines; ++l) {
            const std::int32_t attr[3] = {2 + l % 10, 1, 0};
            const std::size_t first = static_cast<std::size_t>(l) * kPoints;
            for (int start = 0; start < kPoints - 1; start += 199) {
                const int count = std::min(200, kPoints - start);
                WSPLIN(&p.px[first + start], &p.py[first + start], count, attr);
            }
        }
}

void BM_Driver(benchmark::State& state) {
    OpenDevice();
    const Picture& p = Lines();
    for (auto _ : state)
        for (int l = 0; l < kLines; ++l) {
            Send({11, 2 + l % 10});
            const std::size_t first = static_cast<std::size_t>(l) * kPoints;
            Send({5, VxRealWord(p.x[first]), VxRealWord(p.y[first]), 0});
            for (int i = 1; i < kPoints; ++i)
                Send({5 + 16 * 3, VxRealWord(p.x[first + i]), VxRealWord(p.y[first + i]), 0});
        }
    VxControl().control_word = 7;
    std::int32_t op = 4;
    WINDRV(op);
}

BENCHMARK(BM_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Driver)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quillane::bench::run_with_ratios(argc, argv, [](const quillane::bench::RatioReporter& times) {
        const double base = times.time("BM_Layer");
        if (base <= 0) return;
        std::printf("driver / layer: %.2f (goal: at most 1.5)\n", times.time("BM_Driver") / base);
    });
}
