// graphics/charts/chart2d/tests/annotation_fixture.h: the fixture of the axis number, title and
// grid tests: the chart fixture with device text (so the log carries each text as one command),
// characters 0.02 wide and 0.04 high, and the log's texts read back with where they start and
// which way they run.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/charts/chart2d/tests/chart_fixture.h"

namespace quillane::charttest {

constexpr float kCharWidth = 0.02f;
constexpr float kCharHeight = 0.04f;

// A text the device was sent: its characters, where its baseline starts and the direction of
// its baseline in radians.
struct SentText {
    std::string text;
    float x = 0, y = 0;
    float angle = 0;
};

// The characters of a text command ("execute 7/1/n : w1 w2 ..."), two to a word, the first in
// bits 8-15; "" for another line.
inline std::string TextOf(const std::string& line) {
    int n = 0, at = 0;
    if (std::sscanf(line.c_str(), "execute 7/1/%d :%n", &n, &at) != 1 || at == 0) return "";
    std::string text;
    const char* p = line.c_str() + at;
    while (static_cast<int>(text.size()) < n) {
        char* end = nullptr;
        const long word = std::strtol(p, &end, 10);
        if (end == p) break;
        p = end;
        text += static_cast<char>((word >> 8) & 255);
        if (static_cast<int>(text.size()) < n) text += static_cast<char>(word & 255);
    }
    return text;
}

// The log lines with each text command shown as its characters.
inline std::string Readable(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        const std::string text = TextOf(l);
        out += (text.empty() ? l : "text \"" + text + "\"") + "\n";
    }
    return out;
}

class AnnotationTest : public ChartTest {
protected:
    // Opens the device, sets device text of the fixture's size, and defines the x axis 0..10
    // step 2 (6 ticks 0.14 apart) and the y axis 0..1 step 0.25 (5 ticks 0.175 apart).
    static void OpenAxes() {
        Open();
        CSIZES(kCharWidth, kCharHeight);
        SOFCHA(0);
        DEFAX(0, 10, 2, 1);
        DEFAX(0, 1, 0.25f, 2);
        mark_ = capture::Log().size();
    }
    // The texts sent since the last call (or Open), in order. A text command follows the move
    // to its baseline start and the baseline end.
    static std::vector<SentText> Texts() {
        std::vector<SentText> texts;
        float x = 0, y = 0, ex = 0, ey = 0, z = 0;
        for (const std::string& l : Since()) {
            float px = 0, py = 0;
            if (std::sscanf(l.c_str(), "execute 5/1/0 : %f %f %f", &px, &py, &z) == 3) {
                x = px;
                y = py;
            } else if (std::sscanf(l.c_str(), "execute 5/5/0 : %f %f %f", &px, &py, &z) == 3) {
                ex = px;
                ey = py;
            } else if (const std::string t = TextOf(l); !t.empty()) {
                texts.push_back({t, x, y, std::atan2(ey - y, ex - x)});
            }
        }
        return texts;
    }
    static std::vector<std::string> Strings(const std::vector<SentText>& texts) {
        std::vector<std::string> out;
        for (const SentText& t : texts) out.push_back(t.text);
        return out;
    }
    // The drawn length of a device text of n characters.
    static float Length(int n) { return static_cast<float>(n) * kCharWidth - 0.3f * kCharWidth; }
    static float Rotation() {
        std::int32_t none[1] = {};
        float text[10] = {};
        DATCHR(none, 0, text, 10);
        return text[7];
    }
    static std::array<float, 2> Justification() {
        std::int32_t none[1] = {};
        float text[10] = {};
        DATCHR(none, 0, text, 10);
        return {text[8], text[9]};
    }
};

}  // namespace quillane::charttest
