// graphics/charts/chart2d/pies.cpp: the pie record and its options: the pie's place (DEFPIE),
// its segments from the values with their rounded percentages and number format (PIEDEF), and
// the labelling and drawing options set one key at a time (PIESET) or all back to their
// defaults (PIEINI).
//
// The options are given their defaults by the first pie routine that runs (option state 0 ->
// 1); only that first PIEINI forgets the pie, so "DEF" keeps the segments. Options and the
// pie's place apply to the segments drawn after them; "SUM" and "DFORM" act at the next PIEDEF.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "graphics/charts/chart2d/chart_state.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;
using chart_detail::ChrSignal;
using chart_detail::PowerOfTen;
using chart_detail::Truncate;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The option keys in table order (six characters, blank-padded).
constexpr std::int32_t kKeys = 28;
constexpr std::string_view kKeyTable[kKeys] = {
    "INS   ", "ROT   ", "EXP   ", "BOXDI ", "ARROW ", "ANG   ", "JUS   ",
    "DAT   ", "PER   ", "PRE   ", "TEXTCO", "BOXCO ", "FRAMEC", "TEXTBO",
    "FRAMEB", "SUM   ", "OUTLIN", "PIEDI ", "ARRCOL", "SEGBLA", "DFORM ",
    "PFORM ", "TEXTJU", "DEF   ", "ARRLEN", "BOXWI ", "ARRSIZ", "BOXPOS"};

enum Key : std::int32_t {
    kInside = 1, kRotate, kExplode, kBoxDistance, kArrow, kAngle, kJustify, kData, kPercent,
    kPrefix, kTextColour, kBoxColour, kFrameColour, kTextBox, kFrameBox, kSum, kOutline,
    kDistances, kArrowColour, kSegmentBlank, kDataFormat, kPercentFormat, kTextJustification,
    kDefault, kLeader, kBoxWidth, kArrowSize, kBoxPosition
};

// The text after the first blank of name into text (trailing blanks included, cut at 20); a name
// without a blank, or with nothing after it, leaves the text as it was.
void TakeText(std::string_view name, chart_detail::PieText& text) {
    const std::size_t blank = name.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= name.size()) return;
    const std::string_view rest =
        name.substr(blank + 1, std::min<std::size_t>(name.size() - blank - 1, text.chars.size()));
    std::copy(rest.begin(), rest.end(), text.chars.begin());
    text.length = static_cast<std::int32_t>(rest.size());
}

// Checks ival(1) against low..high as argument 2 and stores it in field.
bool SetInteger(const std::int32_t* ival, std::int32_t low, std::int32_t high,
                std::int32_t& field) {
    if (!ChrInRange(2, ival[0], low, high)) return false;
    field = ival[0];
    return true;
}

// The value format over the n values: the largest kind, width and decimals NICFMT gives for each.
std::array<std::int32_t, 3> WidestFormat(const float* values, std::int32_t n) {
    std::array<std::int32_t, 3> widest{0, 0, 0};
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t kind = 0, width = 0, decimals = 0;
        NICFMT(0.0f, 0.0f, values[i], kind, width, decimals);
        widest = {std::max(widest[0], kind), std::max(widest[1], width),
                  std::max(widest[2], decimals)};
    }
    return widest;
}

// The rounded percentages of the n values with absolute sum s at decimals d; with sum on, the
// counts are corrected to add up to exactly 100 x 10^d.
void Percentages(const float* values, std::int32_t n, float s, std::int32_t d, bool sum,
                 std::array<float, chart_detail::kPieSegments + 1>& pct) {
    const float f = PowerOfTen(d);
    std::array<std::int32_t, chart_detail::kPieSegments + 1> count{}, remainder{};
    std::int32_t total = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const float l = f * 100.0f * std::fabs(values[i - 1]) / s;
        count[i] = Truncate(l + 0.5f);
        remainder[i] = Truncate((l - static_cast<float>(count[i])) * 1000.0f);
        total += count[i];
    }
    if (sum) {
        const std::int32_t e = total - Truncate(100.0f * f + 0.5f);
        const std::int32_t sign = e > 0 ? 1 : -1;
        for (std::int32_t repeat = 0; repeat < std::abs(e); ++repeat) {
            std::int32_t chosen = 1;
            for (std::int32_t i = 2; i <= n; ++i)
                if (sign * remainder[i] < sign * remainder[chosen]) chosen = i;
            count[chosen] -= sign;
            remainder[chosen] = sign * 10000;
        }
    }
    for (std::int32_t i = 1; i <= n; ++i) pct[i] = static_cast<float>(count[i]) / f;
}

}  // namespace

void DEFPIE(float xc, float yc, float r) {
    CHRENT(660);
    auto& pie = Chart().pie;
    pie.xc = xc;
    pie.yc = yc;
    pie.r = r;
    CHREXT();
}

void PIEINI() {
    auto& pie = Chart().pie;
    pie.options = chart_detail::PieOptions{};
    if (pie.option_state == 0) pie.nseg = 0;
    pie.option_state = 1;
}

void PIEDEF(const float* values, std::int32_t n) {
    CHRENT(665);
    auto& pie = Chart().pie;
    if (pie.option_state == 0) PIEINI();
    if (!ChrInRange(2, n, 1, chart_detail::kPieSegments)) {
        CHREXT();
        return;
    }
    float s = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) s += std::fabs(values[i]);
    if (!(s >= Chart().frame.tolerance)) {
        // Severity 2: an empty pie in the user's data is reported and not drawn.
        pie.nseg = 0;
        ChrSignal(112, 0, 1);
        CHREXT();
        return;
    }
    pie.h = s / kTwoPi;
    pie.a[0] = 0.0f;
    for (std::int32_t i = 1; i < n; ++i) pie.a[i] = pie.a[i - 1] + std::fabs(values[i - 1]) / pie.h;
    pie.a[n] = kTwoPi;
    pie.nseg = n;

    auto& o = pie.options;
    o.value_format = o.data_format[0] >= 1 && o.data_format[0] <= 3 ? o.data_format
                                                                  : WidestFormat(values, n);
    Percentages(values, n, s, o.percent_format[2], o.sum == 1, pie.pct);
    CHREXT();
}

void PIESET(std::string_view name, const std::int32_t* ival, const float* rval) {
    CHRENT(666);
    auto& pie = Chart().pie;
    if (pie.option_state == 0) PIEINI();
    auto& o = pie.options;
    switch (OPTMAT(kKeyTable, kKeys, name)) {
        case kInside: SetInteger(ival, 0, 2, o.inside); break;
        case kRotate: SetInteger(ival, 0, 1, o.rotate); break;
        case kExplode:
            if (SetInteger(ival, 0, 1, o.explode)) o.explode_distance = o.explode == 1 ? rval[0] : 0.0f;
            break;
        case kBoxDistance: o.box_distance = rval[0]; break;
        case kArrow: SetInteger(ival, 0, 2, o.arrow); break;
        case kAngle:
            if (SetInteger(ival, 0, 3, o.angle_mode)) o.angle = rval[0] * (kTwoPi / 360.0f);
            break;
        case kJustify:
            if (SetInteger(ival, 0, 1, o.justify)) o.justify_distance = rval[0];
            break;
        case kData:
            if (SetInteger(ival, 0, 1, o.show_data)) TakeText(name, o.data_text);
            break;
        case kPercent:
            if (SetInteger(ival, 0, 1, o.show_percent)) TakeText(name, o.percent_text);
            break;
        case kPrefix: TakeText(name, o.prefix); break;
        case kTextColour: SetInteger(ival, -1, 32767, o.text_colour); break;
        case kBoxColour: SetInteger(ival, -8191, 32767, o.box_colour); break;
        case kFrameColour: SetInteger(ival, -1, 32767, o.frame_colour); break;
        case kTextBox: SetInteger(ival, 0, 1, o.text_box); break;
        case kFrameBox: SetInteger(ival, 0, 1, o.frame_box); break;
        case kSum: SetInteger(ival, 0, 1, o.sum); break;
        case kOutline: SetInteger(ival, -1, 32767, o.outline_colour); break;
        case kDistances:
            if (ival[0] != 2) o.inner_distance = rval[0];
            if (ival[0] != 1) o.outer_distance = rval[0];
            break;
        case kArrowColour: SetInteger(ival, -1, 32767, o.arrow_colour); break;
        case kSegmentBlank: SetInteger(ival, 0, 1, o.segment_blank); break;
        case kDataFormat:
            if (ChrInRange(2, ival[0], 0, 3)) o.data_format = {ival[0], ival[1], ival[2]};
            break;
        case kPercentFormat:
            if (!ChrInRange(2, ival[0], 0, 3)) break;
            if (ival[0] == 0) {
                o.percent_format = {2, 3, 1};
            } else if (ival[0] == 1) {
                o.percent_format = {1, ival[1], 0};
            } else if (ChrInRange(2, ival[2], 0, 4)) {
                o.percent_format = {ival[0], ival[1], ival[2]};
            }
            break;
        case kTextJustification: SetInteger(ival, 0, 5, o.text_justification); break;
        case kDefault:
            pie.option_state = 2;
            PIEINI();
            break;
        case kLeader:
            if (SetInteger(ival, 0, 3, o.leader_mode)) {
                o.leader1 = rval[0];
                o.leader2 = rval[1];
            }
            break;
        case kBoxWidth:
            if (SetInteger(ival, 0, 2, o.box_width_mode)) o.box_width = rval[0];
            break;
        case kArrowSize: o.arrow_size = rval[0] > 0.0f ? rval[0] : 0.3f; break;
        case kBoxPosition: SetInteger(ival, 0, 2, o.box_position); break;
        default: ChrSignal(682, -1, 1); break;
    }
    CHREXT();
}

}  // namespace quillane
