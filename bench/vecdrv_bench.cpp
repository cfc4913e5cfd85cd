// vecdrv_bench: through the PostScript driver into a file, against writing the same bytes with
// one buffered fwrite in the same run: a 1,000,000-point random-walk polyline and 10,000 filled
// areas; a 1024 by 1024 colour image of random cells and one of constant cells; 10,000 texts;
// the same through the CGM driver in its three encodings, and the texts through the SVG driver.
// Prints each ratio driver/fwrite and the file's bytes per item.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/svg/svgdrv.h"
#include "platform/recio/recio.h"
#include "wendix/services/sysserv.h"

namespace {

using namespace quillane;
namespace fs = std::filesystem;

constexpr int kPoints = 1000000;
constexpr int kAreas = 10000;

// The driver under test: PostScript, or CGM in encoding 2, 3 or 4 (0 for PostScript); SVG
// when g_svg is set.
int g_cgm = 0;
bool g_svg = false;

void Drive(std::int32_t& op) {
    if (g_svg) SVGDRV(op);
    else if (g_cgm != 0) CGMDRV(op);
    else PSDRV(op);
}

void Execute(std::int32_t word, std::initializer_list<std::int32_t> operands) {
    std::int32_t* b = VxBuffer();
    b[0] = 1 + static_cast<std::int32_t>(operands.size());
    b[1] = word;
    std::copy(operands.begin(), operands.end(), b + 2);
    std::int32_t op = 2;
    Drive(op);
}

void Point(std::int32_t subtype, float x, float y) {
    Execute(5 + 16 * subtype, {VxRealWord(x), VxRealWord(y), VxRealWord(0.0f)});
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void ExecuteWords(const std::vector<std::int32_t>& words) {
    std::int32_t* b = VxBuffer();
    b[0] = static_cast<std::int32_t>(words.size());
    std::copy(words.begin(), words.end(), b + 1);
    std::int32_t op = 2;
    Drive(op);
}

enum class Scene { Lines, RandomImage, ConstantImage, Texts };

// A 1024 by 1024 image with 256 random colours; its rows in parts of 500 cells.
void Image(bool random_cells) {
    std::mt19937 random(53);
    std::vector<std::int32_t> colours{11 + 16, 0};
    for (int i = 0; i < 3 * 256; ++i) colours.push_back(static_cast<std::int32_t>(random() % 256));
    ExecuteWords(colours);
    Execute(11 + 16 * 4, {0, 0, 1024, 1024, 1, 1});
    std::vector<std::int32_t> row(1024, 7);
    for (int y = 0; y < 1024; ++y) {
        if (random_cells)
            for (auto& cell : row) cell = static_cast<std::int32_t>(random() % 256);
        for (int at = 0; at < 1024; at += 500) {
            const int n = std::min(500, 1024 - at);
            std::int32_t* b = VxBuffer();
            b[0] = 3 + n;
            b[1] = 11 + 16 * 6;
            b[2] = 0;
            b[3] = y;
            std::copy(row.begin() + at, row.begin() + at + n, b + 4);
            std::int32_t op = 2;
            Drive(op);
        }
    }
    Execute(11 + 16 * 5, {});
}

// 10,000 texts of 24 characters in four fonts at random places and angles.
void Texts() {
    std::mt19937 random(57);
    std::uniform_real_distribution<float> place(0.05f, 0.75f), turn(0.0f, 6.283f);
    Execute(4 + 16 * 7, {VxRealWord(0.7f), VxRealWord(1.0f)});
    const char text[] = "Response amplitude 1.25m";
    std::vector<std::int32_t> words{7 + 16 + 256 * 24};
    for (int i = 0; i < 24; i += 2) words.push_back((text[i] << 8) | text[i + 1]);
    for (int i = 0; i < 10000; ++i) {
        if (i % 50 == 0) Execute(8 + 16 * 13 + 256 * ((i / 50) % 4), {});
        const float x = place(random), y = place(random), a = turn(random);
        const float c = std::cos(a), s = std::sin(a);
        Point(0, x, y);
        Point(9, x - 0.012f * s, y + 0.012f * c);
        Point(5, x + 0.2f * c, y + 0.2f * s);
        ExecuteWords(words);
    }
}

// Writes the whole document through the driver; returns the seconds taken.
double ThroughDriver(const fs::path& path, Scene scene) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    VxControlArea& c = VxControl();
    c.driver_status = 0;
    c.param.fill(0);
    c.param[6] = fd;
    c.param[8] = scene == Scene::Lines ? 0 : 1;   // colour output for the images and texts
    c.param[9] = 1;   // A4 portrait
    c.control_word = 16 * 256;
    if (g_svg) {   // SVG: option word 1 the descriptor, no background, a 150 mm page
        c.param.fill(0);
        c.param[2] = 2;
        c.param[6] = fd;
        c.param[7] = -1;
        c.control_word = 64;
    }
    if (g_cgm != 0) {   // CGM: the display manager's option words for a 270 x 190 mm page
        c.param.fill(0);
        c.param[2] = 2;
        c.param[6] = g_cgm == 4 ? 91 : fd;
        c.param[7] = 1;
        c.param[8] = g_cgm;
        c.param[11] = 27;
        c.param[12] = 19;
        c.param[13] = 1;
        c.control_word = 0;
        if (g_cgm == 4) {
            recio::OpenOptions options;
            options.file = path.string();
            options.status = "REPLACE";
            recio::open(91, options);
        }
    }
    std::int32_t op = 4;
    Drive(op);
    Execute(10 + 16, {});
    if (scene != Scene::Lines) {
        if (scene == Scene::Texts)
            Texts();
        else
            Image(scene == Scene::RandomImage);
        Execute(10, {});
        Execute(8 + 16 * 4 + 256 * 255, {});
        if (g_cgm == 4) recio::close(91);
        const auto end = std::chrono::steady_clock::now();
        ::close(fd);
        return Seconds(end - start);
    }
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
    if (g_cgm == 4) recio::close(91);
    const auto end = std::chrono::steady_clock::now();
    ::close(fd);
    return Seconds(end - start);
}

// Writes the same bytes with one buffered fwrite (the file's bytes ready in memory, as a program
// that had them all would write them); returns the seconds taken, closing included.
double ThroughFwrite(const std::string& bytes, const fs::path& path) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0.0;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const auto end = std::chrono::steady_clock::now();
    return Seconds(end - start);
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path();
    const fs::path driven = dir / ("vecdrv_bench_" + std::to_string(::getpid()) + ".eps");
    const fs::path raw = dir / ("vecdrv_bench_" + std::to_string(::getpid()) + ".raw");
    struct Case {
        Scene scene;
        const char* name;
        const char* per;
        double items;
    };
    const Case cases[] = {
        {Scene::Lines, "lines and areas", "point", kPoints + 4.0 * kAreas},
        {Scene::RandomImage, "1024x1024 image, random cells", "cell", 1024.0 * 1024.0},
        {Scene::ConstantImage, "1024x1024 image, constant cells", "cell", 1024.0 * 1024.0},
        {Scene::Texts, "10,000 texts", "text", 10000.0},
    };
    const char* drivers[] = {"PostScript", "CGM character", "CGM binary", "CGM clear text", "SVG"};
    for (int driver = 0; driver < 5; ++driver)
    for (const Case& c : cases) {
        g_svg = driver == 4;
        g_cgm = driver == 0 || g_svg ? 0 : driver + 1;
        if (g_cgm != 0 && c.scene == Scene::Texts) continue;
        if (g_svg && c.scene != Scene::Texts) continue;
        double best_driver = 1e30, best_raw = 1e30;
        std::string words;
        for (int run = 0; run < 3; ++run) {
            best_driver = std::min(best_driver, ThroughDriver(driven, c.scene));
            if (words.empty()) {
                std::ifstream in(driven, std::ios::binary);
                words.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            }
            best_raw = std::min(best_raw, ThroughFwrite(words, raw));
        }
        std::printf("%s: %s driver %.3f s, one fwrite of the same %zu bytes %.3f s\n", c.name,
                    drivers[driver], best_driver, words.size(), best_raw);
        std::printf("  ratio driver/fwrite: %.2f; bytes per %s: %.2f\n",
                    best_driver / best_raw, c.per, static_cast<double>(words.size()) / c.items);
    }
    fs::remove(driven);
    fs::remove(raw);
    return 0;
}
