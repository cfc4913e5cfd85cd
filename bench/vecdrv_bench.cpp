// vecdrv_bench: a 1,000,000-point random-walk polyline and 10,000 filled areas through the
// PostScript driver into a file, against writing the same bytes through SYWRBY in the same
// run. Prints the ratio driver/raw (goal: at most 3) and the file's bytes per point.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "wendix/services/sysserv.h"

namespace {

using namespace quillane;
namespace fs = std::filesystem;

constexpr int kPoints = 1000000;
constexpr int kAreas = 10000;

void Execute(std::int32_t word, std::initializer_list<std::int32_t> operands) {
    std::int32_t* b = VxBuffer();
    b[0] = 1 + static_cast<std::int32_t>(operands.size());
    b[1] = word;
    std::copy(operands.begin(), operands.end(), b + 2);
    std::int32_t op = 2;
    PSDRV(op);
}

void Point(std::int32_t subtype, float x, float y) {
    Execute(5 + 16 * subtype, {VxRealWord(x), VxRealWord(y), VxRealWord(0.0f)});
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Writes the whole document through the driver; returns the seconds taken.
double ThroughDriver(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    VxControlArea& c = VxControl();
    c.driver_status = 0;
    c.param.fill(0);
    c.param[6] = fd;
    c.param[9] = 1;   // A4 portrait
    c.control_word = 16 * 256;
    std::int32_t op = 4;
    PSDRV(op);
    Execute(10 + 16, {});
    std::mt19937 random(49);
    std::uniform_real_distribution<float> step(-0.002f, 0.002f);
    float x = 0.5f, y = 0.5f;
    Point(0, x, y);
    for (int i = 1; i < kPoints; ++i) {
        x = std::clamp(x + step(random), 0.0f, 1.0f);
        y = std::clamp(y + step(random), 0.0f, 1.0f);
        Point(3, x, y);
    }
    for (int i = 0; i < kAreas; ++i) {
        const float ax = static_cast<float>(i % 100) / 100.0f, ay = static_cast<float>(i / 100) / 100.0f;
        Execute(8 + 16 * 11 + 256, {});
        Point(3, ax, ay);
        Point(3, ax + 0.008f, ay);
        Point(3, ax + 0.008f, ay + 0.008f);
        Point(3, ax, ay + 0.008f);
        Execute(8 + 16 * 11, {});
    }
    Execute(10, {});
    Execute(8 + 16 * 4 + 256 * 255, {});
    const auto end = std::chrono::steady_clock::now();
    ::close(fd);
    return Seconds(end - start);
}

// Writes the same bytes through SYWRBY in pieces of 300 characters; returns the seconds taken.
double ThroughSywrby(const std::vector<std::int32_t>& words, const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    const auto n = static_cast<std::int32_t>(words.size());
    for (std::int32_t at = 0; at < n; at += 300) SYWRBY(fd, words.data() + at, std::min(300, n - at));
    const auto end = std::chrono::steady_clock::now();
    ::close(fd);
    return Seconds(end - start);
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path();
    const fs::path driven = dir / ("vecdrv_bench_" + std::to_string(::getpid()) + ".eps");
    const fs::path raw = dir / ("vecdrv_bench_" + std::to_string(::getpid()) + ".raw");
    double best_driver = 1e30, best_raw = 1e30;
    std::vector<std::int32_t> words;
    for (int run = 0; run < 3; ++run) {
        best_driver = std::min(best_driver, ThroughDriver(driven));
        if (words.empty()) {
            std::ifstream in(driven, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            words.assign(bytes.begin(), bytes.end());
        }
        best_raw = std::min(best_raw, ThroughSywrby(words, raw));
    }
    const double points = kPoints + 4.0 * kAreas;
    std::printf("PostScript driver: %.3f s, SYWRBY of the same %zu bytes: %.3f s\n", best_driver,
                words.size(), best_raw);
    std::printf("ratio driver/raw: %.2f (goal: at most 3); bytes per point: %.2f\n",
                best_driver / best_raw, static_cast<double>(words.size()) / points);
    fs::remove(driven);
    fs::remove(raw);
    return 0;
}
