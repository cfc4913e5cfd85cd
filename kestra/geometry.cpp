// kestra/geometry.cpp: the geometry of a display: axis limits and tick steps of the graph being
// drawn, fitting a window to its viewport at equal x and y scales, the frame and working
// windows of the selected display, and rotating its view about its centre.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

using namespace kestra_detail;

namespace {

// The x and y scales count as equal when they differ by no more than this, so rounding alone does
// not alter a window.
constexpr float kAspectTolerance = 0.001f;

// A double brought into the float range (the limits of an axis must stay representable).
float InFloatRange(double v) {
    // Clamping must come before the cast, since converting a double beyond the float range is
    // undefined.
    constexpr double kMost = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kMost, kMost));
}

// Widens an all-equal range v: (1.5 v, 0.75 v) below 0, (0.5 v, 1.5 v) above, (-1, 1) at 0.
void WidenEqual(float* limits) {
    // Worked in double so that 1.5 v cannot overflow before it is clamped. The lower limit stays
    // below the upper for either sign: -4 gives -6 to -3, and 4 gives 2 to 6.
    const double v = limits[0];
    if (v < 0) {
        limits[0] = InFloatRange(1.5 * v);
        limits[1] = InFloatRange(0.75 * v);
    } else if (v > 0) {
        limits[0] = InFloatRange(0.5 * v);
        limits[1] = InFloatRange(1.5 * v);
    } else {
        limits[0] = -1;
        limits[1] = 1;
    }
}

// A tenth of the range lo..hi, computed in double so that no range of floats overflows.
float TenthOf(float lo, float hi) { return InFloatRange((static_cast<double>(hi) - lo) / 10); }

// The refusal of a curve slot whose values a logarithmic axis cannot show.
void RefuseOnLogAxis(char letter, std::int32_t slot, std::int32_t curve_id) {
    // slot is the number shown to the user, counted from 1. A blank legend is left out of the
    // message.
    MSGPUT("One or more values on the");
    MSGATX(1, std::string(1, letter));
    MSGATX(1, "axis is 0 or");
    MSGATX(1, "negative.");
    MSGPUT("Graph number");
    MSGAIN(1, slot);
    const std::string_view legend = Trimmed(CurveLegend(curve_id));
    if (!legend.empty()) {
        MSGATX(1, "with legend:");
        MSGATX(1, legend);
    }
    MSGATX(1, "will not be drawn.");
    MSGUSE(2);
}

}  // namespace

// Limits come from the fixed axis settings or from the ranges of the drawable curves, and equal
// limits are widened at the end. For a logarithmic axis the limits returned on success are
// exponents of ten with a step of 1. The call can also change the graph, by marking curves that a
// logarithmic axis cannot show as not drawable.
void DWWAXE(std::string_view axis, float* limits, float& step, std::int32_t& status) {
    const char letter = Letter(axis, 0);
    if (letter != 'X' && letter != 'Y' && letter != 'Z') {
        MSGPUT("DWWAXE called with illegal AXIS value:");
        MSGATX(1, axis);
        MSGUSE(2);
        status = 1;
        return;
    }
    const std::string name(1, letter);
    KestraState& s = Kes();
    Graph& g = s.selected_type == 1 ? SelectedGraph() : s.graphs[0];   // [0]: no display's, empty
    const std::int32_t curves = g.curve_count;
    const Axis& a = g.axes[static_cast<std::size_t>(letter - 'X')];
    // The stored limits serve as the starting point and remain when no curve supplies a range.
    limits[0] = a.minimum;
    limits[1] = a.maximum;

    bool any = false;   // a curve gave the limits
    if (a.fixed && a.logarithmic) {
        const bool reversed = a.minimum > a.maximum;
        // Checked before taking logarithms, which need positive values. Equal limits pass here and
        // are widened below. On refusal the caller gets the stored limits unconverted.
        if (reversed || a.minimum <= 0 || a.maximum <= 0) {
            step = a.step;
            MSGPUT("The fixed limits on the");
            MSGATX(1, name);
            if (reversed) {
                MSGATX(1, "axis are reversed: a logarithmic axis");
                MSGATX(1, "needs the lower limit below the upper. Please change the limits or");
            } else {
                MSGATX(1, "axis are not");
                MSGATX(1, "both positive. Please change the limits or");
            }
            MSGATX(1, "select a linear axis.");
            MSGUSE(2);
            status = 1;
            return;
        }
        // Fixed limits are stored as plain values: 1 to 1000 becomes 0 to 3, with a tick at each
        // power of ten.
        limits[0] = std::log10(a.minimum);
        limits[1] = std::log10(a.maximum);
        step = 1;
    } else if (a.fixed) {
        step = a.step;
        // Written as a negation so that a NaN step is replaced too.
        if (!(a.step > 0)) {
            MSGPUT("The step between ticks on the");
            MSGATX(1, name);
            MSGATX(1, "axis is not");
            MSGATX(1, "positive. A default value has been used.");
            MSGUSE(2);
            step = TenthOf(limits[0], limits[1]);
        }
    } else {
        for (std::int32_t k = 0; k < curves; ++k) {
            CurveSlot& slot = g.slots[static_cast<std::size_t>(k)];
            // Slots already refused must not stretch the axis, so a refusal made for one axis also
            // affects the axes worked out after it.
            if (!slot.drawable) continue;
            const std::int32_t id = g.curve_ids[static_cast<std::size_t>(k)];
            float lo = 0, hi = 0;
            std::int32_t found = 0;
            DWWVRG(name, id, lo, hi, found);
            if (found != 0) {
                MSGPUT("Internal storage confusion. Cannot find ID");
                MSGATX(1, "for");
                MSGATX(1, name);
                MSGATX(1, "vector in graph number");
                MSGAIN(1, k + 1);
                MSGUSE(5);
                status = 1;
                return;
            }
            if (lo > hi) continue;   // no defined value: the data check refuses the curve
            // The curve's lowest value decides: one value of 0 or below refuses the whole curve.
            // It is skipped before the merge, so its range does not reach the limits.
            if (a.logarithmic && lo <= 0) {
                RefuseOnLogAxis(letter, k + 1, id);
                slot.drawable = false;
                continue;
            }
            // The first usable curve replaces the stored limits instead of being merged with them;
            // later ones only extend the range. Curves spanning 2 to 5 and 3 to 9 give 2 to 9.
            limits[0] = any ? std::min(limits[0], lo) : lo;
            limits[1] = any ? std::max(limits[1], hi) : hi;
            any = true;
        }
        if (a.logarithmic) {
            // When a curve gave the limits both are positive. Without one, the stored limits may
            // be 0 or negative, and those are left as they are because they have no logarithm.
            for (int k = 0; k < 2; ++k)
                if (limits[k] > 0) limits[k] = std::log10(limits[k]);
            step = 1;
        } else {
            step = TenthOf(limits[0], limits[1]);
        }
    }

    // This comes after the conversion, so a logarithmic axis is widened in exponents: values all
    // equal to 100 give 2, which becomes 1 to 3, that is 10 to 1000.
    if (limits[1] - limits[0] == 0) {
        WidenEqual(limits);
        // A step of the range before widening would be 0, which no axis can take.
        step = a.logarithmic ? 1.0f : TenthOf(limits[0], limits[1]);
        // With no curve to draw the graph is refused with its own message; the axis only
        // needs a width then.
        if (a.fixed || any) {
            MSGPUT(a.fixed ? "The fixed limits on the" : "The");
            MSGATX(1, name);
            MSGATX(1, a.fixed ? "axis are equal." : "values are all identical.");
            MSGPUT("Using axis limits: ");
            MSGARE(1, limits[0]);
            MSGARE(1, limits[1]);
            MSGUSE(1);
        }
    }
    // Refused curves and widened limits still count as success; status 1 is kept for a bad axis
    // letter, unusable fixed logarithmic limits or a vector that was not found.
    status = 0;
}

// Brings both axes to the smaller of the two scales by widening the other axis's window evenly on
// both sides, so nothing inside the x and y window is lost. Both arrays hold lower and upper
// pairs, x first; the window has a z pair as well.
void DWWSWI(const float* viewport, float* window) {
    const float a = viewport[1] - viewport[0];
    const float b = viewport[3] - viewport[2];
    const float d = window[1] - window[0];
    const float c = window[3] - window[2];
    const float e = window[5] - window[4];
    // Every extent must be positive because the scales divide by them; the negated form catches
    // NaN as well as reversed or empty ranges.
    if (!(a > 0 && b > 0 && c > 0 && d > 0 && e > 0)) {
        MSGPUT("DWWSWI called with illegal window or viewport");
        MSGPUT("         Window       Viewport");
        static const char* const kRows[] = {" Xlo   $$$$$$G$$$$  $$$$$$G$$$$", " Xup   $$$$$$G$$$$  $$$$$$G$$$$",
                                            " Ylo   $$$$$$G$$$$  $$$$$$G$$$$", " Yup   $$$$$$G$$$$  $$$$$$G$$$$"};
        // Window and viewport share the order of their first four values, so one index serves both
        // columns; z has no viewport column.
        for (int k = 0; k < 4; ++k) {
            MSGPUT(kRows[k]);
            MSGFRE(window[k]);
            MSGFRE(viewport[k]);
        }
        MSGPUT(" Zlo   $$$$$$G$$$$");
        MSGFRE(window[4]);
        MSGPUT(" Zup   $$$$$$G$$$$");
        MSGFRE(window[5]);
        MSGSYS("DWWSWI");
    }
    const float sx = a / d, sy = b / c;
    // Here y has the larger scale, so the y window grows. With a unit viewport and a window of 4
    // by 2 by 1, sx is 0.25 and sy 0.5; t is 1 and r is 1.5, making both y and z 4 long.
    if (sy > sx + kAspectTolerance) {
        const float t = (b / sx - c) / 2, r = (1 / sx - e) / 2;
        window[2] -= t;
        window[3] += t;
        // The z extent is set to 1 / sx about its middle, so r is negative and z shrinks when it
        // was longer than that. When the x and y scales already agree, z is not touched.
        window[4] -= r;
        window[5] += r;
    } else if (sx > sy + kAspectTolerance) {
        const float t = (a / sy - d) / 2, r = (1 / sy - e) / 2;
        window[0] -= t;
        window[1] += t;
        window[4] -= r;
        window[5] += r;
    }
}

void DWWIND(std::string_view action, float* window) {
    // Recognised from the first three letters, ahead of the full match, because only changes are
    // refused during drawing; reading a window is still allowed.
    const bool put = action.size() >= 3 && Letter(action, 0) == 'P' && Letter(action, 1) == 'U' &&
                     Letter(action, 2) == 'T';
    if (put && DWWCHK("Drawing DIS", true, 1, "DWWIND")) {
        MSGPUT("The window of a display cannot be changed while it");
        MSGATX(1, "is being drawn.");
        MSGUSE(2);
        return;
    }
    if (Stopped("DWWIND")) return;
    static const std::array<std::string, 4> kActions{Fixed("PUTframe", 12), Fixed("GETframe", 12),
                                                     Fixed("PUTtemp", 12), Fixed("GETtemp", 12)};
    const std::int32_t k = TXTMCH(action, kActions.data(), 4);
    if (k <= 0) {
        MSGPUT("Programming error detected in DWWIND.");
        MSGPUT("Action code unknown : $$$$$$$$$$$$$$");
        MSGFTX(action);
        MSGUSE(2);
        return;
    }
    Display& d = DisplayAt(Kes().selected_type, Kes().selected_slot);
    // The caller's six values are read for a GET too, although only the PUT actions use the
    // result, so the array must be initialised in both cases. A pair given as 5, 2 is stored as 2,
    // 5.
    std::array<float, 6> ordered{};
    for (int j = 0; j < 6; j += 2) {
        ordered[j] = std::min(window[j], window[j + 1]);
        ordered[j + 1] = std::max(window[j], window[j + 1]);
    }
    switch (k) {
    // Setting the frame also resets the working window to it, whereas PUTtemp changes the working
    // window alone. A temporary window must therefore be put after the frame.
    case 1:
        d.frame_window = ordered;
        d.working_window = ordered;
        break;
    case 2: std::copy(d.frame_window.begin(), d.frame_window.end(), window); break;
    case 3: d.working_window = ordered; break;
    default: std::copy(d.working_window.begin(), d.working_window.end(), window); break;
    }
}

void DWWROT(std::int32_t mode, float angle_x, float angle_y, float angle_z) {
    if (Stopped("DWWROT")) return;
    // Initialised because DWWIND reads the array before filling it.
    std::array<float, 6> w{};
    DWWIND("GETtemp", w.data());
    WINDW3(w[0], w[1], w[2], w[3], w[4], w[5]);
    const auto& c = DisplayAt(Kes().selected_type, Kes().selected_slot).centre;
    float cx = 0, cy = 0, cz = 0;
    // The centre's window position has to be taken before the transformation changes; mode 1 uses
    // it afterwards to bring the centre back to the same place.
    USRWIN(c[0], c[1], c[2], cx, cy, cz);
    // Mode 1 applies the angles negated and between MODTRN(1) and MODTRN(0); mode 2 resets the
    // view and ignores the angles; any other mode rotates about the centre in user coordinates.
    if (mode == 1) {
        float ux = 0, uy = 0, uz = 0;
        WINUSR(1, 0, 0, 0, ux, uy, uz);
        XLAT3(ux - c[0], uy - c[1], uz - c[2]);
        MODTRN(1);
        ROTAD(-angle_x, 1);
        ROTAD(-angle_y, 2);
        ROTAD(-angle_z, 3);
        MODTRN(0);
        float qx = 0, qy = 0, qz = 0;
        // Finds the user point that now lies where the centre was, and shifts by its distance from
        // the centre.
        WINUSR(1, cx, cy, cz, qx, qy, qz);
        XLAT3(qx - c[0], qy - c[1], qz - c[2]);
    } else if (mode == 2) {
        IDEN();
        MODTRN(0);
    } else {
        MODTRN(0);
        // The rotations stand between a shift by the centre and its opposite, which keeps the
        // centre in place; the order of these calls matters.
        XLAT3(c[0], c[1], c[2]);
        ROTAD(angle_x, 1);
        ROTAD(angle_y, 2);
        ROTAD(angle_z, 3);
        XLAT3(-c[0], -c[1], -c[2]);
    }
    WINDW(w[0], w[1], w[2], w[3]);
}

}  // namespace quillane
