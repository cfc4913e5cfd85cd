// hpgl_bench: a 1,000,000-point random-walk polyline fed to the HP-GL/2 driver through the
// drivers' test harness into a file, against writing the same bytes through SYWRBY in the same
// run, in pieces of the driver's 228 codes. Prints the ratio driver/raw (goal: at most 3), the
// file's bytes per point and the write calls of each (the kernel's count for this process).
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
#include "graphics/devices/hpgl/hpgl.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "wendix/services/sysserv.h"

namespace {

using namespace quillane;
namespace fs = std::filesystem;

constexpr int kPoints = 1000000;

// Write system calls of this process so far (0 when the kernel does not tell).
long WriteCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return 0;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Run {
    double seconds = 0;
    long writes = 0;
};

// Writes the whole picture through the driver.
Run ThroughDriver(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const long writes = WriteCalls();
    const auto start = std::chrono::steady_clock::now();
    vdtest::Harness h(H2DRV);
    h.Open({fd, 0, 0, 0, 1});   // A4 in colour, PCL wrapper
    h.Command(10, 1, 0);
    std::mt19937 random(70);
    std::uniform_real_distribution<float> step(-0.002f, 0.002f);
    float x = 0.5f, y = 0.5f;
    std::vector<std::int32_t> words{5, VxRealWord(x), VxRealWord(y), VxRealWord(0.0f)};
    h.Execute(words);
    words[0] = 5 + 16 * 3;
    for (int i = 1; i < kPoints; ++i) {
        x = std::clamp(x + step(random), 0.0f, 1.0f);
        y = std::clamp(y + step(random), 0.0f, 1.0f);
        words[1] = VxRealWord(x);
        words[2] = VxRealWord(y);
        h.Execute(words);
    }
    h.Command(10, 0, 0);
    h.Command(8, 4, 255);
    const auto end = std::chrono::steady_clock::now();
    Run run{Seconds(end - start), WriteCalls() - writes};
    ::close(fd);
    return run;
}

// Writes the same bytes through SYWRBY in pieces of 228.
Run ThroughSywrby(const std::vector<std::int32_t>& words, const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const long writes = WriteCalls();
    const auto start = std::chrono::steady_clock::now();
    const auto n = static_cast<std::int32_t>(words.size());
    for (std::int32_t at = 0; at < n; at += 228) SYWRBY(fd, words.data() + at, std::min(228, n - at));
    const auto end = std::chrono::steady_clock::now();
    Run run{Seconds(end - start), WriteCalls() - writes};
    ::close(fd);
    return run;
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path();
    const fs::path driven = dir / ("hpgl_bench_" + std::to_string(::getpid()) + ".hpgl");
    const fs::path raw = dir / ("hpgl_bench_" + std::to_string(::getpid()) + ".raw");
    Run best_driver{1e30, 0}, best_raw{1e30, 0};
    std::vector<std::int32_t> words;
    for (int run = 0; run < 3; ++run) {
        const Run d = ThroughDriver(driven);
        if (d.seconds < best_driver.seconds) best_driver = d;
        if (words.empty()) {
            std::ifstream in(driven, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            words.assign(bytes.begin(), bytes.end());
        }
        const Run r = ThroughSywrby(words, raw);
        if (r.seconds < best_raw.seconds) best_raw = r;
    }
    std::printf("HP-GL/2 driver: %.3f s, %ld write calls; SYWRBY of the same %zu bytes: %.3f s, %ld write calls\n",
                best_driver.seconds, best_driver.writes, words.size(), best_raw.seconds, best_raw.writes);
    std::printf("ratio driver/raw: %.2f (goal: at most 3); bytes per point: %.2f\n",
                best_driver.seconds / best_raw.seconds, static_cast<double>(words.size()) / kPoints);
    fs::remove(driven);
    fs::remove(raw);
    return 0;
}
