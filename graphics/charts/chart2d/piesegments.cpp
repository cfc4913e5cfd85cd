// graphics/charts/chart2d/piesegments.cpp: drawing a defined pie one segment at a time, hatched
// or outlined (HACSEG) or filled (FILSEG), with its label: the label text from the segment's own
// text, the prefix, its value and its percentage; then, in a fixed order, the sector, its
// outline, the arrow of an outside label, the label box's background and frame, and the text.
//
// "The current colour" throughout is the colour selected when the segment routine was entered;
// a step that draws in another colour selects it, and the next step that draws in the current
// colour selects that again. The colour, text rotation and justification are restored at the end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;
using chart_detail::ChrSignal;

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kRadiansPerDegree = kPi / 180.0f;
// A label holds at most this many characters.
constexpr std::size_t kLabelLength = 120;
// Room for the sector polygon: arc points and the centre, and the label box as a hole.
constexpr std::int32_t kSectorRoom = 80;
constexpr std::int32_t kSectorRoomWithHole = 76;

std::string_view TrimRight(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Appends text to the label, which is cut at its length limit.
void Append(std::string& label, std::string_view text) {
    label += text;
    if (label.size() > kLabelLength) label.resize(kLabelLength);
}

// Appends value in the format (kind, width, decimals): the number's characters from its first
// one, or from where a number of width characters would begin when that is earlier.
void AppendNumber(std::string& label, float value, const std::array<std::int32_t, 3>& format) {
    std::int32_t first = 1;
    std::string text;
    float length = 0.0f;
    AXNUMT(value, format[0], format[1], format[2], first, text, length);
    const std::int32_t size = static_cast<std::int32_t>(text.size());
    const std::int32_t from = std::clamp(std::min(first, size + 1 - format[1]), 1, size + 1);
    Append(label, std::string_view(text).substr(static_cast<std::size_t>(from - 1)));
}

// Selects colours while remembering which one the core has, so each change is sent once.
class Colours {
public:
    Colours() {
        std::int32_t ints[5] = {};
        float reals[1] = {};
        DATATR(ints, 5, reals, 0);
        current_ = selected_ = ints[4];
    }
    std::int32_t current() const { return current_; }
    // index, or the current colour when index is negative.
    void Select(std::int32_t index) {
        const std::int32_t c = index < 0 ? current_ : index;
        if (c != selected_) COTIND(c);
        selected_ = c;
    }
    void Restore() { Select(-1); }

private:
    std::int32_t current_ = 0;
    std::int32_t selected_ = 0;
};

// The geometry of segment n: its start and end angles and its centre, moved out by "EXP".
struct Segment {
    float a1, a2, am, c, s, scx, scy;
};

Segment Geometry(std::int32_t n) {
    const auto& pie = Chart().pie;
    const auto& o = pie.options;
    float offset = o.angle;
    if (o.angle_mode == 2) offset -= 0.5f * pie.a[1];
    if (o.angle_mode == 3) offset -= pie.a[1];
    Segment g{};
    g.a1 = pie.a[static_cast<std::size_t>(n - 1)] + offset;
    g.a2 = pie.a[static_cast<std::size_t>(n)] + offset;
    g.am = 0.5f * (g.a1 + g.a2);
    g.c = std::cos(g.am);
    g.s = std::sin(g.am);
    const float explode = o.explode == 1 ? o.explode_distance : 0.0f;
    g.scx = pie.xc + explode * g.c;
    g.scy = pie.yc + explode * g.s;
    return g;
}

// The label lines' writing: left-justified in one piece from the anchor, centred or
// right-justified line by line, each line a character height below the one before.
void WriteLabel(const std::string& label, const chart::PieLabel& place, std::int32_t j, float w,
                float h) {
    std::int32_t ints[2] = {};
    float chars[6] = {};
    DATCHR(ints, 2, chars, 6);
    const float sr = chars[4], cr = chars[5];
    const char escape = static_cast<char>(ints[1] & 0xFF);
    if (j == 1) {
        CHPEN(place.anchor_x, place.anchor_y, 0);
        CHARC(label);
        return;
    }
    const float f = j == 2 ? 0.5f : 1.0f;
    const std::string breaker{escape, 'N'};
    float x = place.anchor_x + f * w * cr, y = place.anchor_y + f * w * sr;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = label.find(breaker, from);
        CHPEN(x, y, 0);
        CHARC(std::string_view(label).substr(from, at == std::string::npos ? std::string::npos
                                                                            : at - from));
        if (at == std::string::npos) break;
        from = at + breaker.size();
        x += h * sr;
        y -= h * cr;
    }
}

// HACSEG and FILSEG: options, a defined pie and the segment number (argument 1).
bool SegmentCallValid(std::int32_t iseg) {
    auto& pie = Chart().pie;
    if (pie.option_state == 0) PIEINI();
    if (pie.nseg == 0) {
        ChrSignal(662, 0);
        return false;
    }
    return iseg < 0 ? ChrInRange(1, iseg, -pie.nseg, -1) : ChrInRange(1, iseg, 1, pie.nseg);
}

}  // namespace

namespace chart {

std::string PieLabelText(std::int32_t n, std::string_view text) {
    const auto& pie = Chart().pie;
    const auto& o = pie.options;
    std::string label(TrimRight(text).substr(0, kLabelLength));
    Append(label, o.prefix.View());
    if (o.show_data == 1) {
        const Segment g = Geometry(n);
        const float value = (g.a2 - g.a1) * pie.h;
        std::array<std::int32_t, 3> format = o.value_format;
        if (format[0] == 0) NICFMT(0.0f, 0.0f, value, format[0], format[1], format[2]);
        AppendNumber(label, value, format);
        Append(label, o.data_text.View());
    }
    if (o.show_percent == 1) {
        AppendNumber(label, pie.pct[static_cast<std::size_t>(n)], o.percent_format);
        Append(label, o.percent_text.View());
    }
    label.resize(TrimRight(label).size());
    return label;
}

}  // namespace chart

void SEGDRW(std::int32_t iseg, std::string_view text, std::int32_t code, chart::AreaRoutine area,
            float angle, float spacing) {
    const auto& pie = Chart().pie;
    const auto& o = pie.options;
    const std::int32_t n = std::abs(iseg);
    std::int32_t ints[1] = {};
    float chars[10] = {};
    DATCHR(ints, 0, chars, 10);
    const float h = chars[1], r3 = chars[3], rotation = chars[7], jx = chars[8], jy = chars[9];
    Colours colours;
    const std::int32_t current = colours.current();

    const Segment g = Geometry(n);
    const std::string label = chart::PieLabelText(n, text);
    chart::PieLabel place;
    float w = 0.0f;
    if (!label.empty()) {
        std::int32_t lines = 0;
        DATCXC(label, w, lines);
        place = chart::PiePlaceLabel(g.scx, g.scy, g.am, 0.5f * (g.a2 - g.a1), w, lines, h, r3);
    }

    if (iseg > 0) {
        const bool hole = place.shown && place.inside && o.text_box == 1 && code < 0;
        float xs[kSectorRoom + 4], ys[kSectorRoom + 4];
        std::int32_t count = 0;
        if (code != 0) {
            ARCPTS(g.scx, g.scy, pie.r, g.a1, g.a2 - g.a1, hole ? kSectorRoomWithHole : kSectorRoom,
                   xs, ys, count);
            std::int32_t start[1] = {count + 1};
            std::int32_t total = count;
            if (hole) {
                for (std::size_t k = 0; k < 4; ++k, ++total) {
                    xs[total] = place.x[k];
                    ys[total] = place.y[k];
                }
            }
            area(xs, ys, total, start, hole ? 1 : 0, xs[0], ys[0], spacing, angle,
                 code == -1 ? 1 : code);
        }
        const std::int32_t outline = code != 0 && o.outline_colour >= 0 ? o.outline_colour : current;
        colours.Select(outline);
        if (!(code == 1 && outline == current)) {
            if (code == 0)
                ARCPTS(g.scx, g.scy, pie.r, g.a1, g.a2 - g.a1, kSectorRoom, xs, ys, count);
            CHPOLY(xs, ys, count, true, 1);
        }
    }

    if (place.shown) {
        std::int32_t b = place.inside && code <= 1 ? current : 0;
        if (!place.inside && o.arrow != 0 && place.arrow) {
            colours.Select(o.arrow_colour);
            float x0 = place.start_x, y0 = place.start_y;
            if (place.knee_line) {
                const float lx[2] = {place.start_x, place.knee_x};
                const float ly[2] = {place.start_y, place.knee_y};
                CHPOLY(lx, ly, 2, false, 1);
                x0 = place.knee_x;
                y0 = place.knee_y;
            }
            PLARRW(x0, y0, place.tip_x, place.tip_y, o.arrow_size, 1.0f, o.arrow == 1);
        }
        if (o.text_box == 1 && code > 0) {
            std::int32_t fill = 1;
            if (o.box_colour < -2) {
                fill = -o.box_colour;
                b = -1;
            } else if (o.box_colour < 0) {
                fill = code;
                b = code == 1 ? current : -1;
            } else {
                b = o.box_colour;
            }
            const bool repeats = place.inside && fill == code && (fill != 1 || b == current);
            if (!repeats) {
                if (fill == 1) colours.Select(b);
                area(place.x.data(), place.y.data(), 4, nullptr, 0, place.x[0], place.y[0],
                     spacing, angle, fill);
            }
        }
        if (o.frame_box == 1) {
            colours.Select(o.frame_colour);
            CHPOLY(place.x.data(), place.y.data(), 4, true, 1);
        }
        std::int32_t text_colour = o.text_colour;
        if (text_colour < 0) text_colour = code > 0 && current == b ? b + 1 : current;
        colours.Select(text_colour);

        float direction = 0.0f;
        if (o.rotate == 1) {
            direction = g.c >= 0.0f ? g.am : std::fmod(g.am + kPi, kTwoPi);
            if (direction < 0.0f) direction += kTwoPi;
        }
        CROTA(direction);
        std::int32_t j = o.text_justification == 0 ? 2 : o.text_justification;
        if (j == 4) j = g.c >= 0.0f ? 3 : 1;
        if (j == 5) j = g.c >= 0.0f ? 1 : 3;
        CJUST(j == 1 ? 0.0f : j == 2 ? 0.5f : 1.0f, 0.0f);
        WriteLabel(label, place, j, w, h);

        std::int32_t now[1] = {};
        float after[10] = {};
        DATCHR(now, 0, after, 10);
        if (after[7] != rotation) CROTA(rotation);
        if (after[8] != jx || after[9] != jy) CJUST(jx, jy);
    }
    colours.Restore();
}

void HACSEG(std::int32_t iseg, std::string_view text, float angle) {
    CHRENT(667);
    if (SegmentCallValid(iseg)) {
        if (iseg > 0 && angle >= 0.0f) {
            float xmm = 0.0f, ymm = 0.0f;
            MMLENG("PAGE", xmm, ymm);
            SEGDRW(iseg, text, -1, chart::HACPOL, angle * kRadiansPerDegree,
                   Chart().hatching.area_spacing_mm * xmm);
        } else {
            SEGDRW(iseg, text, 0, chart::HACPOL, 0.0f, 0.0f);
        }
    }
    CHREXT();
}

void FILSEG(std::int32_t iseg, std::string_view text, std::int32_t ifill) {
    CHRENT(668);
    if (SegmentCallValid(iseg) && ChrInRange(3, ifill, 1, 8191))
        SEGDRW(iseg, text, ifill, chart::FILPOL, 0.0f, 0.0f);
    CHREXT();
}

}  // namespace quillane
