// kestra/colours.cpp: the display manager's colour table (the built-in set "Default", shades of
// one hue, or a set given by the caller), handing it to the current device with the two logo
// colours, and the colour a drawn object gets.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

struct NamedColour {
    const char* name;
    float h, l, s;   // stored hue (blue 0, red 120, green 240), lightness and saturation in per cent
};

constexpr NamedColour kDefaultSet[] = {
    {"BACKGROUND", 0, 0, 0},          {"ANTI-BACKGROUND", 0, 100, 0},
    {"RED", 120, 50, 100},            {"GREEN", 240, 50, 100},
    {"BLUE", 0, 50, 100},             {"CYAN", 300, 50, 100},
    {"MAGENTA", 60, 50, 100},         {"YELLOW", 180, 50, 100},
    {"ORANGE", 150, 50, 100},         {"YELLOW-GREEN", 210, 50, 100},
    {"TURQUOISE", 270, 50, 100},      {"CYAN-BLUE", 330, 50, 100},
    {"VIOLET", 30, 50, 100},          {"PURPLE", 90, 50, 100},
    {"DARK-GREY", 0, 33, 0},          {"LIGHT-GREY", 0, 66, 0},
    {"REDDISH-BROWN", 120, 50, 50},   {"ABSINTHE", 180, 50, 50},
    {"GREYISH-GREEN", 240, 50, 50},   {"STEEL-GREY", 300, 50, 50},
    {"LAVENDER", 0, 50, 50},          {"GREYISH-MAGENTA", 60, 50, 50},
    {"DARK-RED", 120, 25, 100},       {"DARK-GREEN", 240, 25, 100},
    {"DARK-BLUE", 0, 25, 100},        {"DIM-RED", 120, 75, 100},
    {"DIM-GREEN", 240, 75, 100},      {"DIM-BLUE", 0, 75, 100},
    {"VERY-DARK-GREY", 0, 14, 0},     {"MEDIUM-DARK-GREY", 0, 44, 0},
    {"MEDIUM-LIGHT-GREY", 0, 56, 0},  {"VERY-LIGHT-GREY", 0, 86, 0},
    {"BLACK", 0, 0, 0},               {"WHITE", 0, 100, 0},
};
constexpr std::int32_t kDefaultCount = sizeof kDefaultSet / sizeof kDefaultSet[0];

// The two logo colours as red, green, blue fractions.
constexpr float kLogoColours[2][3] = {{0.048f, 0.254f, 0.603f}, {0.273f, 0.605f, 0.137f}};

// Default colour index of object kinds 1..8 (POINT, LINE, POLYGON-SURFACE, POLYGON-EDGE,
// ELEMENT-CENTROID, ELEMENT-NODE, ELEMENT-EDGE, TEXT) and of curves by ordinal, cyclic.
constexpr std::int32_t kObjectDefaults[8] = {1, 1, 1, 1, 7, 5, 2, 1};
constexpr std::int32_t kCurveCycle[13] = {7, 5, 3, 1, 6, 2, 4, 8, 9, 10, 11, 12, 13};
// The cycle on paper (a white background), made for the built-in set: blue, red, dark green,
// violet, magenta, cyan-blue, dark red, purple, dark blue and the foreground. An entry that does
// not stand out against white in the table as it is (a set of the caller's) is passed over.
constexpr std::int32_t kPaperCycle[10] = {4, 2, 23, 12, 6, 11, 22, 13, 24, 1};
constexpr float kLeastContrast = 3.0f;

// The relative luminance of a table entry (HLS, stored hue with blue at 0).
float Luminance(const std::array<float, 3>& hls) {
    float hue = hls[0] - 120.0f;
    if (hue < 0) hue += 360.0f;
    const float l = hls[1] / 100.0f, sat = hls[2] / 100.0f;
    const float q = l < 0.5f ? l * (1 + sat) : l + sat - l * sat, p = 2 * l - q;
    const auto channel = [&](float h) {
        h = h < 0 ? h + 360.0f : h >= 360.0f ? h - 360.0f : h;
        const float v = h < 60 ? p + (q - p) * h / 60 : h < 180 ? q : h < 240 ? p + (q - p) * (240 - h) / 60 : p;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(hue + 120) + 0.7152f * channel(hue) + 0.0722f * channel(hue - 120);
}

// Whether colour index k stands out against white paper; the device's own index 1 (the
// foreground, black on paper) always does.
bool StandsOutOnPaper(std::int32_t k) {
    const KestraState& s = Kes();
    if (k == s.foreground) return true;
    if (k < 0 || k + 1 >= s.colour_count + 1 || k + 1 >= kColourRoom) return false;
    return 1.05f / (Luminance(s.colours[static_cast<std::size_t>(k + 1)].hls) + 0.05f) >= kLeastContrast;
}

// The default colour of curve ordinal n on paper.
std::int32_t PaperColour(std::int64_t ordinal) {
    std::vector<std::int32_t> usable;
    for (std::int32_t k : kPaperCycle)
        if (StandsOutOnPaper(k)) usable.push_back(k);
    if (usable.empty()) return Kes().foreground;
    return usable[static_cast<std::size_t>((ordinal - 1) % static_cast<std::int64_t>(usable.size()))];
}

// Hue and saturation of a shade set from the characters after "Mono" and its separator.
void ShadeHue(std::string_view hue_word, float& hue, float& saturation) {
    hue = 0;
    saturation = 100;
    if (hue_word.starts_with("Red")) {
        hue = 120;
    } else if (hue_word.starts_with("Green")) {
        hue = 240;
    } else if (!hue_word.starts_with("Blue")) {
        saturation = 0;   // "Grey" and anything else
    }
}

// Sets the two logo colours at their colour-table positions on the current device.
void ZEVCOL() {
    const KestraState& s = Kes();
    for (int k = 0; k < 2; ++k)
        COTRGB(s.logo_colour[k], &kLogoColours[k][0], &kLogoColours[k][1], &kLogoColours[k][2], 1);
}

}  // namespace

void DWWCDF(std::string_view set, std::int32_t count, const std::string* names,
            const float* triplets) {
    KestraState& s = Kes();
    const std::string_view trimmed = Trimmed(set);
    const bool shades = set.starts_with("Mono");
    if (trimmed != "Default" && trimmed != "Specified" && !shades) return;

    s.logo_colour = {-1, -1};
    // At most 254 colours of the caller's fit; a "Specified" set without its arrays has none.
    const bool given = names != nullptr && triplets != nullptr;
    const std::int32_t n = trimmed == "Specified" && !given ? 0 : std::min(count, kColourRoom - 2);
    if (trimmed == "Default") {
        for (std::int32_t k = 0; k < kDefaultCount; ++k) {
            const NamedColour& c = kDefaultSet[k];
            s.colours[k + 1] = {Fixed(c.name, kColourNameLength), {c.h, c.l, c.s}};
        }
        s.colour_count = kDefaultCount;
        s.foreground = 1;
        s.background = 0;
    } else if (shades) {
        float hue = 0, saturation = 0;
        ShadeHue(set.size() > 5 ? set.substr(5) : std::string_view{}, hue, saturation);
        const std::int32_t last = n + 2;
        // Lightness falls in equal steps from 86 at entry 3 to 14 at the last entry; a single
        // shade sits in the middle.
        const float t = last == 3 ? 0.0f : 72.0f / static_cast<float>(3 - last);
        const float u = last == 3 ? 50.0f : (42.0f - 86.0f * static_cast<float>(last)) /
                                                static_cast<float>(3 - last);
        for (std::int32_t p = 3; p <= last; ++p)
            s.colours[p].hls = {hue, t * static_cast<float>(p) + u, saturation};
        s.colour_count = n < 1 ? 2 : last;
    } else {
        for (std::int32_t k = 1; k <= n; ++k) {
            ColourEntry& e = s.colours[k + 2];
            e.name = Fixed(names[k - 1], kColourNameLength);
            e.hls = {triplets[3 * (k - 1)], triplets[3 * (k - 1) + 1], triplets[3 * (k - 1) + 2]};
        }
        s.colour_count = n < 1 ? 2 : n + 2;
    }
    if (s.colour_count < kColourRoom) s.logo_colour = {s.colour_count + 1, s.colour_count + 2};
}

void DWWCTB() {
    if (Stopped("DWWCTB")) return;
    const KestraState& s = Kes();
    const std::int32_t n = s.colour_count - 2;
    if (n >= 1) {
        std::vector<float> h(static_cast<std::size_t>(n)), l(h.size()), sat(h.size());
        for (std::int32_t k = 0; k < n; ++k) {
            const auto& e = s.colours[k + 3].hls;
            const float hue = e[0] - 120.0f;
            h[k] = hue < 0 ? hue + 360.0f : hue;
            l[k] = e[1] / 100.0f;
            sat[k] = e[2] / 100.0f;
        }
        COTHLS(2, h.data(), l.data(), sat.data(), n);
    }
    if (s.logo_colour[0] >= 0 && s.logo_colour[1] >= 0) ZEVCOL();
}

std::int32_t DWWGCO(std::int32_t object, std::int32_t setting) {
    const KestraState& s = Kes();
    if (!s.colour_output && setting != s.background) return s.foreground;
    if (setting >= 0) return setting;
    if (object < 0) {
        const std::int64_t ordinal = -static_cast<std::int64_t>(object);
        if (s.hardcopy) return PaperColour(ordinal);
        return kCurveCycle[(ordinal - 1) % 13];
    }
    if (object >= 1 && object <= 8) return kObjectDefaults[object - 1];
    MSGPUT("Illegal use of DWWGCO: Trying to get a");
    MSGATX(1, "default colour for an unknown object");
    MSGATX(1, "number:");
    MSGAIN(1, object);
    MSGUSE(2);
    return s.foreground;
}

void DWWSCO(std::int32_t object, std::int32_t setting) { COTIND(DWWGCO(object, setting)); }

}  // namespace quillane
