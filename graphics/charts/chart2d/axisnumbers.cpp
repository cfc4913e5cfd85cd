// graphics/charts/chart2d/axisnumbers.cpp: the numbers at the ticks of the current axis: which
// ticks are numbered (AXANOT), one number as text (AXNUMT), numbering a linear or a decade axis
// in a given format (AXLAB, AXGLAB) or in the fewest digits that show every value (AXALAB,
// AXXLAB with NICFMT, NIGFMT).
//
// Numbers are written in the axis frame (the axis matrix composed into a transformation block of
// their own), stack outward from the running offset and leave it beyond themselves. Numbers too
// long for the tick spacing are turned for the duration of the call; the caller's rotation and
// justification are put back afterwards, and the character size is never touched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;
using chart_detail::ChrSignal;
using chart_detail::PowerOfTen;
using chart_detail::Truncate;

namespace {

constexpr std::int32_t kNumberText = 30;
// The turn of numbers that would overlap (about 31 degrees) and a quarter turn.
constexpr float kTurn = 0.5340708f;
constexpr float kQuarterTurn = 1.5707964f;

// The text settings of the core into the chart's text copy (width, height, the two character-box
// proportions, sine and cosine of the rotation, a further core value, the rotation in radians,
// horizontal and vertical justification).
std::array<float, 10>& RefreshTextCopy() {
    auto& text = Chart().numbers.text;
    std::int32_t none[1] = {};
    DATCHR(none, 0, text.data(), 10);
    return text;
}

bool NoCurrentAxis() {
    const std::int32_t axis = Chart().current.axis;
    return axis < 1 || axis > 3;
}

// Rounded half away from zero in single precision, as a whole number.
std::int32_t Nearest(float v) { return Truncate(v + (v < 0.0f ? -0.5f : 0.5f)); }

// The exponent of |v| (not below 1.0E-30): the power of ten of its leading digit.
std::int32_t Exponent(float a) {
    const float g = std::log10(a) + 1.0e-4f;
    std::int32_t e = std::clamp(Truncate(g), -99, 99);
    if (a < 1.0f && g != static_cast<float>(e)) e -= 1;
    return e;
}

// Significant digits (1..6) of |v| with exponent e.
std::int32_t SignificantDigits(float a, std::int32_t e) {
    float m = a / PowerOfTen(e);
    float tolerance = 1.0e-4f;
    std::int32_t k = 1;
    while (k < 6) {
        const float fraction = m - std::trunc(m);
        if (fraction < tolerance || fraction > 1.0f - tolerance) break;
        m *= 10.0f;
        tolerance *= 10.0f;
        ++k;
    }
    return k;
}

// Whether a whole-number (type 1) or fixed-point (type 2) format shows the value as it is: every
// digit it writes must be one a float holds (at most 2^24 units of the last place), else the
// number would come out with invented digits, or as asterisks.
bool FormatShows(float value, std::int32_t type, std::int32_t decimals) {
    constexpr double kExactUnits = 16777216.0;
    if (type != 1 && type != 2) return true;
    const double units = std::fabs(static_cast<double>(value)) * std::pow(10.0, type == 1 ? 0 : decimals);
    return units <= kExactUnits;
}

// The numbering format of the axis's ticks: the one given where it shows every tick's value,
// else the fewest digits that do (as AXALAB and AXXLAB choose them).
void FormatThatShows(std::int32_t& type, std::int32_t& width, std::int32_t& decimals, bool decades) {
    const auto& cur = Chart().current;
    const float factor = cur.step >= 0.0f ? 10.0f : 0.1f;
    float u = decades ? PowerOfTen(Nearest(cur.first_tick)) : cur.first_tick;
    bool shows = true;
    for (std::int32_t i = 1; i <= cur.tick_count && shows; ++i, u = decades ? u * factor : u + cur.step)
        shows = FormatShows(u, type, decimals);
    if (shows) return;
    const float a = cur.first_tick;
    const float b = cur.first_tick + static_cast<float>(cur.tick_count) * cur.step;
    if (decades) NIGFMT(a, b, type, width, decimals);
    else NICFMT(a, b, cur.step, type, width, decimals);
}

// The shared numbering of AXLAB (decades false) and AXGLAB (true).
void NumberAxis(std::int32_t routine, std::int32_t type, std::int32_t width,
                std::int32_t decimals, bool decades) {
    CHRENT(routine);
    if (!ChrInRange(1, type, 1, 3) ||
        (type != 1 && !ChrInRange(3, decimals, 0, 29))) {
        CHREXT();
        return;
    }
    if (NoCurrentAxis()) {
        ChrSignal(633, 0);
        CHREXT();
        return;
    }
    auto& cur = Chart().current;
    FormatThatShows(type, width, decimals, decades);
    const std::int32_t mode = Chart().numbers.annotation[static_cast<std::size_t>(cur.axis)];
    const bool write_first = mode == 0 || mode == 2 || mode == 4;
    const bool write_last = mode == 0 || mode == 1;
    float t = cur.first_tick_offset + (mode == 4 ? 0.5f * cur.tick_spacing : 0.0f);
    const float factor = cur.step >= 0.0f ? 10.0f : 0.1f;
    const float first_value = decades ? PowerOfTen(Nearest(cur.first_tick)) : cur.first_tick;
    // The value at tick i: on a linear axis the first tick and i - 1 steps added in double
    // precision, so that a narrow range far from zero does not gather the rounding of each step
    // ("1.0000019" for 1.000002).
    const auto tick_value = [&](std::int32_t i) {
        if (decades) {
            float u = first_value;
            for (std::int32_t k = 1; k < i; ++k) u *= factor;
            return u;
        }
        return static_cast<float>(static_cast<double>(cur.first_tick) +
                                  static_cast<double>(i - 1) * static_cast<double>(cur.step));
    };

    auto text = RefreshTextCopy();
    std::string number(kNumberText, ' ');
    std::int32_t first = 1;
    float length = 0.0f;

    // Ticks whose numbers would print the same (a narrow range far from zero in too few digits)
    // get the decimals that tell them apart: an integer form becomes a fixed-point one.
    if (!decades && cur.tick_count > 1) {
        const auto alike = [&] {
            std::string before;
            for (std::int32_t i = 1; i <= cur.tick_count; ++i) {
                AXNUMT(tick_value(i), type, width, decimals, first, number, length);
                std::string shown = number.substr(static_cast<std::size_t>(std::max(first, 1) - 1));
                if (i > 1 && shown == before) return true;
                before = std::move(shown);
            }
            return false;
        };
        for (int added = 0; added < 8 && alike(); ++added) {
            if (type == 1) type = 2;
            ++decimals;
            ++width;
        }
    }

    // Numbers running along the axis that would not fit between the ticks are turned; on a
    // graph's y axis, where turned numbers would push the axis title off the drawing, they are
    // thinned instead (below).
    bool turned = false;
    if (std::fabs(text[4]) < 0.05f && !(cur.origin && cur.axis == 2)) {
        float last_value = 0.0f;
        if (decades) {
            last_value = first_value;
            for (std::int32_t i = 1; i < cur.tick_count; ++i) last_value *= factor;
        } else {
            last_value = cur.first_tick + static_cast<float>(cur.tick_count - 1) * cur.step;
        }
        AXNUMT(first_value, type, width, decimals, first, number, length);
        float longest = length;
        AXNUMT(last_value, type, width, decimals, first, number, length);
        longest = std::max(longest, length);
        turned = longest + text[0] >= std::fabs(cur.tick_spacing);
    }

    BGNTRN();
    MODTRN(0);
    COMP(cur.matrix.data());

    const float saved_angle = text[7];
    if (turned) {
        float e = 0.0f;
        if (cur.origin) {
            e = static_cast<float>(3 - 2 * cur.axis) * kTurn;
        } else if (cur.axis == 3) {
            // A quarter turn to whichever side of the frame's y axis runs to the right on the
            // page (the outward side of a box axis may be either).
            float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
            USRWIN(cur.first_tick_offset, 0.0f, 0.0f, x1, y1, z1);
            USRWIN(cur.first_tick_offset, text[1], 0.0f, x2, y2, z2);
            e = x2 > x1 ? kQuarterTurn : -kQuarterTurn;
        } else {
            float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
            USRWIN(cur.first_tick_offset, 0.0f, 0.0f, x1, y1, z1);
            USRWIN(cur.first_tick_offset + cur.tick_spacing, 0.0f, 0.0f, x2, y2, z2);
            e = (x2 - x1) * (y2 - y1) >= 0.0f ? -kTurn : kTurn;
        }
        CROTA(saved_angle + e);
        text = RefreshTextCopy();
    }

    const float d = text[1] * cur.outward;
    cur.running_offset += 0.25f * d;
    const float f = text[3];
    const float sine = text[4], cosine = text[5];
    enum class Placement { kAlong, kAcross, kTurned };
    const Placement placement = std::fabs(sine) < 0.05f     ? Placement::kAlong
                                : std::fabs(cosine) < 0.05f ? Placement::kAcross
                                                            : Placement::kTurned;
    float jx = 0.5f;
    float extent = 0.0f;
    if (placement == Placement::kAlong) extent = d * f;
    if (placement == Placement::kAcross) jx = cur.outward * sine > 0.0f ? 0.0f : 1.0f;
    CJUST(jx, f / 2.0f);

    // Where each number goes: the point it is written at, its horizontal justification and its
    // box (centre in the axis frame, drawn length along the text, height f x character height).
    struct Placed {
        bool written = false;
        float x = 0.0f, y = 0.0f, jx = 0.5f;
        float cx = 0.0f, cy = 0.0f, length = 0.0f;
        std::int32_t first = 1;
        std::string text;
    };
    // How far a turned number of a drawn length reaches out from the axis.
    const auto depth = [&](float length) { return length * std::fabs(sine) + f * text[1] * std::fabs(cosine); };
    std::vector<Placed> placed(static_cast<std::size_t>(std::max(cur.tick_count, 0)));
    std::int32_t anchor = 0;   // the tick whose value is zero, else the first number written
    for (std::int32_t i = 1; i <= cur.tick_count; ++i, t += cur.tick_spacing) {
        Placed& p = placed[static_cast<std::size_t>(i - 1)];
        p.written = !((i == 1 && !write_first) || (i == cur.tick_count && !write_last));
        if (!p.written) continue;
        const float axis_value = cur.first_tick + static_cast<float>(i - 1) * cur.step;
        if (std::fabs(axis_value) <= 1.0e-4f * std::fabs(cur.step)) anchor = i;
        if (anchor == 0) anchor = i;
        AXNUMT(tick_value(i), type, width, decimals, p.first, p.text, p.length);
        p.x = t;
        p.y = cur.running_offset;
        p.jx = jx;
        switch (placement) {
        case Placement::kAlong: p.y += f * d / 2.0f; break;
        case Placement::kAcross: break;
        case Placement::kTurned: p.y += 0.5f * cur.outward * depth(p.length); break;
        }
        // The first number of a graph's y axis at the axis's start (where the x axis's numbers
        // hang below it) is set above the start, as at a box axis's corner.
        const bool graph_corner = cur.origin && cur.axis == 2 && i == 1 &&
                                  std::fabs(cur.first_tick_offset) <= 1.0e-3f * std::fabs(cur.length);
        const bool low_corner = (cur.corner & 1) != 0 && i == 1;
        const bool at_corner =
            graph_corner || (placement != Placement::kAcross &&
                             (low_corner || ((cur.corner & 2) != 0 && i == cur.tick_count)));
        if (at_corner) {
            // Set away from the corner, half a character clear of it.
            const float away = (graph_corner || low_corner) == (cur.length >= 0.0f) ? 1.0f : -1.0f;
            if (placement == Placement::kAlong) {
                p.jx = away * cosine > 0.0f ? 0.0f : 1.0f;
                p.x += away * 0.5f * text[0];
            } else {
                // A turned number is centred on its point: move it by half its run along the axis.
                const float run = std::fabs(p.length * cosine) + std::fabs(f * text[1] * sine);
                p.x += away * 0.5f * (run + text[0]);
            }
        }
        p.cx = p.x + (0.5f - p.jx) * p.length * cosine;
        p.cy = p.y + (0.5f - p.jx) * p.length * sine;
    }

    // Numbers of neighbouring ticks that would touch: only every second, fifth, tenth ... tick
    // is numbered, counted from the zero tick (or the first number), so that every two numbers
    // drawn stay apart: a character's width between two numbers on one line (less reads as one
    // number, "0.0E+001.0E+14"), half a character between lines. Two boxes of the same direction
    // are apart when they are along the text or across it.
    const float gap = 0.5f * std::fabs(text[0]);
    const float height = f * std::fabs(text[1]);
    const auto apart = [&](const Placed& a, const Placed& b) {
        const float dx = b.cx - a.cx, dy = b.cy - a.cy;
        return std::fabs(dx * cosine + dy * sine) >= 0.5f * (std::fabs(a.length) + std::fabs(b.length)) + 2.0f * gap ||
               std::fabs(dy * cosine - dx * sine) >= height + gap;
    };
    const auto numbered = [&](std::int32_t i, std::int32_t every) {
        return placed[static_cast<std::size_t>(i - 1)].written && (i - anchor) % every == 0;
    };
    // (A surface box axis's frame is a projection, in which these boxes are not the drawn ones
    // but distances along one line keep their ratios: its numbers are thinned only where they
    // run along the axis.)
    std::int32_t every = 1;
    const bool thinned = cur.origin || placement == Placement::kAlong;
    for (std::int32_t scale = 1; thinned && every < cur.tick_count; scale *= 10) {
        bool found = false;
        for (const std::int32_t m : {1, 2, 5}) {
            every = m * scale;
            bool clear = true;
            const Placed* before = nullptr;
            for (std::int32_t i = 1; i <= cur.tick_count && clear; ++i) {
                if (!numbered(i, every)) continue;
                const Placed& p = placed[static_cast<std::size_t>(i - 1)];
                if (before != nullptr) clear = apart(*before, p);
                before = &p;
            }
            if (clear || every >= cur.tick_count) {
                found = true;
                break;
            }
        }
        if (found) break;
    }

    for (std::int32_t i = 1; i <= cur.tick_count; ++i) {
        if (!numbered(i, every)) continue;
        const Placed& p = placed[static_cast<std::size_t>(i - 1)];
        switch (placement) {
        case Placement::kAlong: break;
        case Placement::kAcross:
            if (std::fabs(p.length) > std::fabs(extent)) extent = p.length * cur.outward;
            break;
        case Placement::kTurned:
            if (depth(p.length) > std::fabs(extent)) extent = depth(p.length) * cur.outward;
            break;
        }
        if (p.jx != jx) CJUST(p.jx, f / 2.0f);
        LINE3(p.x, p.y, 0.0f, 0);
        CHARC(std::string_view(p.text).substr(static_cast<std::size_t>(p.first - 1)));
        if (p.jx != jx) CJUST(jx, f / 2.0f);
    }

    cur.running_offset += 0.5f * d + extent;
    ENDTRN();
    if (turned) CROTA(saved_angle);
    CJUST(text[8], text[9]);
    CHREXT();
}

// AXALAB and AXXLAB: the fewest digits that show every number of the current axis, found by
// format (NICFMT or NIGFMT), then the numbering.
void NumberAxisInItsFormat(std::int32_t routine, bool decades) {
    CHRENT(routine);
    if (NoCurrentAxis()) {
        ChrSignal(633, 0);
        CHREXT();
        return;
    }
    const auto& cur = Chart().current;
    const float a = cur.first_tick;
    const float b = cur.first_tick + static_cast<float>(cur.tick_count) * cur.step;
    std::int32_t type = 0, width = 0, decimals = 0;
    if (decades) {
        NIGFMT(a, b, type, width, decimals);
        AXGLAB(type, width, decimals);
    } else {
        NICFMT(a, b, cur.step, type, width, decimals);
        AXLAB(type, width, decimals);
    }
    CHREXT();
}

}  // namespace

void AXANOT(std::string_view name, std::int32_t k) {
    CHRENT(605);
    if (!ChrInRange(2, k, 1, 3)) {
        CHREXT();
        return;
    }
    static constexpr std::string_view kNames = "BOTLASFIRNONCEN";
    static constexpr std::string_view kTable[5] = {kNames.substr(0, 3), kNames.substr(3, 3),
                                                   kNames.substr(6, 3), kNames.substr(9, 3),
                                                   kNames.substr(12, 3)};
    const std::int32_t which = OPTMAT(kTable, 5, name);
    if (which == 0) {
        ChrSignal(682, -1, 1);
    } else {
        Chart().numbers.annotation[static_cast<std::size_t>(k)] = which - 1;
    }
    CHREXT();
}

void AXNUMT(float value, std::int32_t type, std::int32_t width, std::int32_t decimals,
            std::int32_t& first, std::string& text, float& length) {
    text.assign(kNumberText, ' ');
    std::int32_t blanks = 0;
    if (type == 1) {
        // Rounded half away from zero in single precision; beyond the integer range the writer's
        // asterisks, never a wrapped number.
        const double whole = std::trunc(static_cast<double>(value + (value < 0.0f ? -0.5f : 0.5f)));
        if (whole >= -2147483648.0 && whole <= 2147483647.0) {
            blanks = INTTXB(static_cast<std::int32_t>(whole), 10, text);
        } else {
            text.assign(kNumberText, '*');
            blanks = -1;
        }
    } else {
        blanks = REALTX(value, type == 2 ? 'F' : 'E', decimals, text);
    }
    first = std::max(blanks + 1, 1);
    if (type == 2 && blanks >= 0) {
        const auto zero = static_cast<std::size_t>(first - 1);
        if (width - decimals == 1 && value > 0.0f && value < 1.0f && text[zero] == '0') {
            first += 1;   // .25
        } else if (width - decimals == 2 && value < 0.0f && value > -1.0f &&
                   zero + 1 < text.size() && text[zero + 1] == '0') {
            text[zero + 1] = '-';   // -.25
            first += 1;
        }
    }
    std::int32_t lines = 0;
    length = 0.0f;
    DATCXC(std::string_view(text).substr(static_cast<std::size_t>(first - 1)), length, lines);
}

void AXLAB(std::int32_t type, std::int32_t width, std::int32_t decimals) {
    NumberAxis(611, type, width, decimals, false);
}

void AXGLAB(std::int32_t type, std::int32_t width, std::int32_t decimals) {
    NumberAxis(613, type, width, decimals, true);
}

void AXALAB() { NumberAxisInItsFormat(672, false); }

void AXXLAB() { NumberAxisInItsFormat(673, true); }

void NICFMT(float a, float b, float step, std::int32_t& type, std::int32_t& width,
            std::int32_t& decimals) {
    CHRENT(644);
    std::int32_t most_digits = 0, most_decimals = 0, most_places = 0;
    bool counted = false;
    bool have_reference = false;
    std::int32_t reference = 0;
    const float values[3] = {step, b, a};
    for (int i = 0; i < 3; ++i) {
        const float v = values[i];
        const float magnitude = std::fabs(v);
        if (magnitude < 1.0e-30f) continue;
        const std::int32_t e = Exponent(magnitude);
        if (i == 0) {
            reference = e;
            have_reference = true;
        } else if (have_reference && e < reference) {
            continue;
        }
        const std::int32_t k = SignificantDigits(magnitude, e);
        // A multiple of ten needs no decimals, not a negative number of them.
        const std::int32_t needed = std::max(k - (e + 1), 0);
        const std::int32_t places = std::max(e + 1, 1) + (v < 0.0f ? 1 : 0);
        most_digits = std::max(most_digits, k);
        most_decimals = std::max(most_decimals, needed);
        most_places = std::max(most_places, places);
        counted = true;
    }
    if (!counted && a < 0.0f) most_places = 1;
    const std::int32_t limit = most_digits + 5;
    if (most_places <= limit && most_decimals == 0) {
        type = 1;
        width = most_places;
        decimals = 0;
    } else if (most_places <= limit && most_places + most_decimals + 1 <= limit) {
        type = 2;
        width = most_places + most_decimals + 1;
        decimals = most_decimals;
    } else {
        type = 3;
        width = (most_digits == 1 ? 7 : most_digits + 5) + (a < 0.0f ? 1 : 0);
        decimals = most_digits == 1 ? 1 : most_digits - 1;
    }
    CHREXT();
}

void NIGFMT(float a, float b, std::int32_t& type, std::int32_t& width, std::int32_t& decimals) {
    CHRENT(645);
    const float p = PowerOfTen(Truncate(a));
    const float q = PowerOfTen(Truncate(b));
    NICFMT(p, q, p, type, width, decimals);
    CHREXT();
}

}  // namespace quillane
