// presentation/graphs/disrv2.cpp: the graphs of second-order response variables: DISCON draws
// the amplitude of one transfer function over its two wave frequencies as a surface or a
// contour plot; DISRV2 cuts the frequency plane along a line (first frequency, second frequency,
// their difference or their sum held fixed) and draws the amplitude along it as curves, each
// also printed as a table.
#include <algorithm>
#include <array>
#include <cmath>

#include "database/dalib/dalib.h"
#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/results/results.h"
#include "statistics/secondorder/secondorder.h"
#include "support/matlib/matlib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using graphs::Trimmed;

constexpr std::size_t kPairs = 40000;   // frequency pairs of one direction pair
constexpr std::int32_t kMostCurves = 7;
constexpr std::string_view kLineFive = "Amplitude of Second order Response Variable";

std::string Pretty(float value) {
    std::string text(30, ' ');
    std::int32_t length = 0;
    RTOTXT(value, "Left", "Pretty", 0, text, 30, length);
    return text.substr(0, static_cast<std::size_t>(std::clamp(length, 0, 30)));
}

// Only period and length have titles of their own here; for other options the stored axis text is
// used without its padding.
std::string AxisTitle(std::int32_t abscissa, std::string_view text) {
    if (abscissa == 2) return "Wave period (seconds)";
    if (abscissa == 3) return "Wave length (m)";
    return std::string(Trimmed(text));
}

// One direction pair of a second-order transfer function as read.
struct Pairs {
    // The four arrays are given their full size once and are filled again by each read. Only the
    // first n entries belong to the current direction pair, so loops must stop at n and not at the
    // size of the vectors.
    std::vector<float> w1 = std::vector<float>(kPairs), w2 = std::vector<float>(kPairs);
    std::vector<float> re = std::vector<float>(kPairs), im = std::vector<float>(kPairs);
    std::int32_t n = 0;
    // Reads the pair at Froude number 0; false when it is not stored.
    bool Read(std::string_view name, float d1, float d2) {
        std::int32_t st = 0;
        n = 0;
        RS2TDG(name, d1, d2, 0.0f, n, w1.data(), w2.data(), re.data(), im.data(), st);
        // The count is held within the arrays whatever was returned. A pair may be read
        // successfully and still have no points, so callers test n as well as the result.
        n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(kPairs));
        return st == 0;
    }
    // No overflow of the squares: only an amplitude beyond the float range is lost.
    float Amplitude(std::size_t k) const { return std::hypot(re[k], im[k]); }
};

// The control record of a second-order transfer function.
struct Control {
    std::string type = std::string(16, ' ');
    std::array<std::string, 3> text = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t complex_flag = 0;
    float depth = 0.0f;
    bool Read(std::string_view name) {
        std::int32_t st = 0;
        RS2TCC("GET", name, type, text.data(), complex_flag, depth, st);
        return st == 0;
    }
};

// The full grid of L first and M second frequencies, stored with the first varying fastest.
struct Grid {
    // The two frequency lists give the axes and amplitude the values over them. With 3 first
    // frequencies, the value for i = 1, j = 2 is at 2 * 3 + 1 = 7.
    std::vector<float> first, second;
    std::vector<float> amplitude;   // A(i, j) at j * L + i
    std::size_t L() const { return first.size(); }
    std::size_t M() const { return second.size(); }
};

// Detects and checks the grid of the pairs within the frequency tolerance; false when the pairs
// do not form a complete grid.
bool MakeGrid(const Pairs& p, float tolerance, Grid& g) {
    const std::size_t n = static_cast<std::size_t>(p.n);
    // The first element is read without a test, so the caller must make sure that there is at
    // least one pair.
    g.first.assign(1, p.w1[0]);
    // The length of a row is found by walking until the starting frequency comes back. First
    // frequencies 0.3, 0.4, 0.3, 0.4 give l = 2, and with four pairs m = 2.
    for (std::size_t k = 1; k < n && std::fabs(p.w1[k] - p.w1[0]) > tolerance; ++k) g.first.push_back(p.w1[k]);
    const std::size_t l = g.first.size(), m = n / l;
    // The division drops a remainder, so this catches an unfinished last row: five pairs with l =
    // 2 give m = 2, and 4 is not 5.
    if (l * m != n) return false;
    g.second.clear();
    for (std::size_t j = 0; j < m; ++j) {
        const float w2 = p.w2[j * l];
        g.second.push_back(w2);
        for (std::size_t i = 0; i < l; ++i) {
            // Within a block the second frequency has to stay constant, and from the second block
            // on the first frequencies have to repeat those of the first block. On failure the
            // grid is left partly filled and must not be used.
            if (std::fabs(p.w2[j * l + i] - w2) > tolerance) return false;
            if (j > 0 && std::fabs(p.w1[j * l + i] - g.first[i]) > tolerance) return false;
        }
    }
    g.amplitude.resize(n);
    for (std::size_t k = 0; k < n; ++k) g.amplitude[k] = p.Amplitude(k);
    return true;
}

// One cut through the grid.
struct Cut {
    std::vector<float> x, y;
    std::string_view suffix;
    std::size_t outside = 0;    // points whose frequency lies outside the stored grid
    std::size_t left_out = 0;   // points where the interpolation had nothing to go on
};

// One point of a cut at abscissa x: the amplitude interpolated at `at` in the table (xs, ys).
// A frequency beyond the table's ends (by more than the grid tolerance) has no stored value:
// the point is left out and counted, as is one the table cannot be interpolated in.
void Point(std::size_t n, const float* xs, const float* ys, float at, float x, float tolerance, Cut& c) {
    // The ends are compared by minimum and maximum, so a table stored in falling order passes this
    // test too. With frequencies 0.3 to 1.2 and a tolerance of 0.01, a point at 1.205 is still
    // taken and one at 1.22 is counted as outside.
    if (n > 0 && (at < std::min(xs[0], xs[n - 1]) - tolerance || at > std::max(xs[0], xs[n - 1]) + tolerance)) {
        ++c.outside;
        return;
    }
    float y = 0.0f;
    int st = 0;
    INTLIN("CONST", "CONST", static_cast<std::int32_t>(n), xs, ys, at, y, st);
    if (st < 0) {
        ++c.left_out;
        return;
    }
    // x and y grow together, so they keep the same length even when points in between are left
    // out.
    c.x.push_back(x);
    c.y.push_back(y);
}

// The cut of the fixing option and abscissa option at the fixed value; false for a combination
// that has no meaning.
bool MakeCut(const Grid& g, std::int32_t fixing, std::int32_t abscissa, float fixed, float tolerance, Cut& c) {
    const std::size_t l = g.L(), m = g.M();
    // Row i: A(i, 1..M) over the second frequencies; column j: A(1..L, j) over the first.
    std::vector<float> row(m), column(l);
    // A row is scattered through the storage, one value in each block of l, so it is gathered into
    // a scratch vector before the interpolation. A column lies in one piece and is copied as a
    // block in the next helper.
    auto in_row = [&](std::size_t i, float w2, float x) {
        for (std::size_t j = 0; j < m; ++j) row[j] = g.amplitude[j * l + i];
        Point(m, g.second.data(), row.data(), w2, x, tolerance, c);
    };
    auto in_column = [&](std::size_t j, float w1, float x) {
        std::copy_n(g.amplitude.begin() + static_cast<std::ptrdiff_t>(j * l), l, column.begin());
        Point(l, g.first.data(), column.data(), w1, x, tolerance, c);
    };
    // The range test is needed because the two options are merged into one number below: fixing 3
    // with abscissa 11 would give 41 and pass for another combination. With fixing 1 or 2 only one
    // abscissa makes sense, so the option is ignored there.
    if (fixing < 1 || fixing > 4 || ((fixing == 3 || fixing == 4) && (abscissa < 1 || abscissa > 4))) return false;
    const int kind = fixing * 10 + (fixing == 1 || fixing == 2 ? 0 : abscissa);
    switch (kind) {
    // The first frequency is held, so each stored second frequency gives one point, interpolated
    // between the first frequencies.
    case 10:
        for (std::size_t j = 0; j < m; ++j) in_column(j, fixed, g.second[j]);
        c.suffix = " for second direction";
        return true;
    case 20:
        for (std::size_t i = 0; i < l; ++i) in_row(i, fixed, g.first[i]);
        c.suffix = " for first direction";
        return true;
    case 31:
        for (std::size_t i = 0; i < l; ++i) in_row(i, g.first[i] - fixed, g.first[i]);
        c.suffix = " for first direction";
        return true;
    case 32:
        for (std::size_t j = 0; j < m; ++j) in_column(j, fixed + g.second[j], g.second[j]);
        c.suffix = " for second direction";
        return true;
    // Holding the difference w1 - w2 means w2 = w1 - fixed, and the sum is then 2 * w1 - fixed.
    // For w1 = 0.8 and a difference of 0.3 the point is read at w2 = 0.5 and drawn at 1.3.
    case 34:
        for (std::size_t i = 0; i < l; ++i) in_row(i, g.first[i] - fixed, 2.0f * g.first[i] - fixed);
        c.suffix = " for sum";
        return true;
    case 41:
        for (std::size_t i = 0; i < l; ++i) in_row(i, fixed - g.first[i], g.first[i]);
        c.suffix = " for first direction";
        return true;
    case 42:
        for (std::size_t j = 0; j < m; ++j) in_column(j, fixed - g.second[j], g.second[j]);
        c.suffix = " for second direction";
        return true;
    // Holding the sum gives w2 = fixed - w1, and the difference is again 2 * w1 - fixed. For w1 =
    // 0.8 and a sum of 1.3 the point is read at w2 = 0.5 and drawn at 0.3.
    case 43:
        for (std::size_t i = 0; i < l; ++i) in_row(i, fixed - g.first[i], 2.0f * g.first[i] - fixed);
        c.suffix = " for difference";
        return true;
    // This takes 33 and 44, where the quantity held fixed would also be the abscissa and all
    // points would fall on one value.
    default: return false;
    }
}

// "<name> <text>  at Dir1 =<d1>   and Dir2 =<d2><end>" at level 1.
void AtDirections(std::string_view name, std::string_view text, float d1, float d2, const std::string& end) {
    MSGPUT(Trimmed(name));
    MSGATX(1, text);
    MSGATX(2, "at Dir1 =");
    MSGARE(0, d1, "(F6.1)");
    MSGATX(2, " and Dir2 =");
    MSGARE(0, d2, "(F6.1)");
    MSGATX(0, end);
    MSGUSE(1);
}

void TooMany(std::string_view name, float d1, float d2, bool with_body, std::string_view body) {
    MSGPUT("Too many curves. Display of $$$$$$$$ $$$.$ $$$.$");
    MSGFTX(Trimmed(name));
    MSGFRE(d1);
    MSGFRE(d2);
    if (with_body) {
        MSGATX(1, "in body $$$$$$$$");
        MSGFTX(Trimmed(body));
    }
    MSGATX(1, "ignored");
}


}  // namespace

void DISCON(std::string_view kind, std::string_view body, std::string_view name, float first_direction,
            float second_direction, float low, float high, float step, std::int32_t& status) {
    graphs::Frame frame(0, nullptr, status);
    const bool surface = !kind.empty() && kind[0] == 'S';
    std::int32_t abscissa = 1;
    DAGEIC("ABSCISSA AXIS", abscissa);
    const bool with_body = !Trimmed(body).empty();
    if (with_body) {
        const std::string b(body);
        bool found = false;
        // The callback does nothing but record that it was called; if it was not, the body could
        // not be used and the display ends with status -1.
        frame.ForEachBody(1, &b, [&](std::string_view) { return found = true; });
        if (!found) return void(status = -1);
    }
    Control control;
    Pairs p;
    // The test for zero points also protects the search for the largest value below, which needs
    // at least one element.
    if (!control.Read(name) || !p.Read(name, first_direction, second_direction) || p.n == 0)
        return void(status = -1);
    const std::size_t n = static_cast<std::size_t>(p.n);
    std::vector<float> z(n);
    for (std::size_t k = 0; k < n; ++k) z[k] = p.Amplitude(k);
    float largest = *std::max_element(z.begin(), z.end());
    float scale = 1.0f;
    // Large surface values are drawn in thousands, so 2500000 becomes 2500 and the axis title says
    // so. The largest value is scaled too, since the axis check further down must see what is
    // drawn.
    if (surface && largest >= 1.0e6f) {
        scale = 0.001f;
        for (float& a : z) a *= scale;
        largest *= scale;
    }
    // Only the first n entries are copied, because the arrays read into are much longer than the
    // data.
    std::vector<float> x(p.w1.begin(), p.w1.begin() + p.n), y(p.w2.begin(), p.w2.begin() + p.n);
    if (abscissa != 1)
        for (std::size_t k = 0; k < n; ++k) {
            x[k] = ABSVAL(abscissa, x[k], control.depth);
            y[k] = ABSVAL(abscissa, y[k], control.depth);
        }
    std::int32_t x_id = -1, y_id = -1, z_id = -1, curve = -1, st = 0;
    if (!frame.Vector(x, x_id) || !frame.Vector(y, y_id) || !frame.Vector(z, z_id)) return void(status = -1);
    DWNCUR(x_id, y_id, z_id, -1, " ", curve, st);
    if (st != 0 || curve < 0) return void(status = -1);
    DWOCUR("ADD", curve, surface ? "Surface" : "Contour", st);
    if (st != 0) return void(status = -1);
    if (!surface) {
        // The product is positive only when the step leads from low towards high, so 10 down to 2
        // with step -2 is accepted. A zero step or equal limits are refused, and so is a value
        // that is not a number, because of the way the test is negated.
        if (!((high - low) * step > 0.0f)) {
            MSGPUT("Contour levels are unusable:");
            MSGPUT("Min:");
            MSGARE(1, low);
            MSGATX(2, "Max:");
            MSGARE(1, high);
            MSGATX(2, "Step:");
            MSGARE(1, step);
            MSGUSE(2);
            return void(status = -1);
        }
        float lo = low * scale, hi = high * scale, by = step * scale;
        DWOCON("PUT", lo, hi, by);
    }
    graphs::SmallAmplitudesOnAUnitAxis("Z", largest);
    std::string z_title = scale == 1.0f ? "Amplitude" : "Amplitude / 1000";
    DWOATI("PUT", "Z", z_title);
    graphs::Frame::Titles titles;
    // Both axes carry wave frequencies converted by the same option, so they share one title.
    titles.x = titles.y = AxisTitle(abscissa, control.text[1]);
    const std::string line5(kLineFive);
    const std::string line6 = graphs::Label(with_body, body, name)
                                  .Add("Dir1=", first_direction, 6, 1)
                                  .Add("Dir2=", second_direction, 6, 1)
                                  .Text();
    titles.line5 = &line5;
    titles.line6 = &line6;
    frame.Finish(titles);
}

void DISRV2(std::int32_t nb, const std::string* bodies, std::int32_t nr, const std::string* names,
            std::int32_t nd1, const float* first_directions, std::int32_t nd2,
            const float* second_directions, std::int32_t fixing, float fixed_value,
            std::int32_t abscissa, std::int32_t& status) {
    graphs::Frame frame(0, nullptr, status);
    float tolerance = 0.0f;
    std::int32_t axis = 1;
    DAGERC("TOLERANCE FR", tolerance);
    DAGEIC("ABSCISSA AXIS", axis);
    const bool with_body = nb > 0;
    Pairs p;
    Control last;
    Grid grid;
    float largest = 0.0f;
    std::string_view suffix;
    bool illegal = false;

    frame.ForEachBody(nb, bodies, [&](std::string_view body) {
        for (std::int32_t r = 0; r < nr; ++r) {
            const std::string name(Trimmed(names[r]));
            Control control;
            bool found = false;
            {
                graphs::Silent silent;
                found = control.Read(name);
            }
            if (!found) continue;
            // The copy is kept for the axis title, which is made after the loops when the local
            // record is gone.
            last = control;
            if (control.complex_flag != 1) {
                MSGPUT(name);
                MSGATX(1, "does not contain complex data.");
                MSGATX(1, "Graph display ignored.");
                MSGUSE(1);
                continue;
            }
            for (std::int32_t a = 0; a < nd1; ++a)
                for (std::int32_t b = 0; b < nd2; ++b) {
                    const float d1 = first_directions[a], d2 = second_directions[b];
                    {
                        graphs::Silent silent;
                        found = p.Read(name, d1, d2);
                    }
                    if (!found || p.n <= 0) continue;
                    largest = 0.0f;
                    for (std::size_t k = 0; k < static_cast<std::size_t>(p.n); ++k)
                        largest = std::max(largest, p.Amplitude(k));
                    // The cut needs a complete grid, so a pair with gaps is reported and skipped
                    // while the other direction pairs go on.
                    if (!MakeGrid(p, tolerance, grid)) {
                        AtDirections(name, "does not contain all frequency combinations", d1, d2,
                                     ". Graph display ignored.");
                        continue;
                    }
                    // The limit is checked before the cut is made, so a pair beyond the seventh
                    // curve gets neither a graph nor a printed table.
                    if (frame.Curves() >= kMostCurves) {
                        TooMany(name, d1, d2, with_body, body);
                        frame.Ignored();
                        continue;
                    }
                    Cut cut;
                    if (!MakeCut(grid, fixing, abscissa, fixed_value, tolerance, cut)) {
                        MSGPUT("DISRV2 called with illegal value of IFIX:");
                        MSGAIN(1, fixing);
                        MSGATX(1, "and/or IABSC:");
                        MSGAIN(1, abscissa);
                        MSGUSE(2);
                        illegal = true;
                        // The options are the same for every direction pair, so going on would
                        // only repeat the message. The flag is needed because a callback that
                        // returns false cannot by itself tell an error from a normal end.
                        return false;
                    }
                    // The total counts points outside, points not interpolated and points kept: 3
                    // outside and 7 kept are reported as 3 of 10. The closing words about nothing
                    // being drawn appear only when all points were outside.
                    if (cut.outside > 0)
                        AtDirections(name, "cut outside the stored frequencies", d1, d2,
                                     ": " + std::to_string(cut.outside) + " of " +
                                         std::to_string(cut.outside + cut.left_out + cut.x.size()) +
                                         " points left out" +
                                         (cut.x.empty() && cut.left_out == 0 ? "; nothing drawn." : "."));
                    if (cut.left_out > 0)
                        AtDirections(name, "cannot be interpolated", d1, d2,
                                     ": " + std::to_string(cut.left_out) +
                                         " points left out (frequencies not ascending, or only one).");
                    if (cut.x.empty()) continue;
                    // The table gets the frequencies, the graph the abscissae of the setting.
                    const std::vector<float> x_table = cut.x, y_table = cut.y;
                    const auto count = static_cast<std::int32_t>(cut.x.size());
                    ABSCNV(axis, control.depth, count, cut.x.data(), cut.y.data());
                    for (const std::int32_t phase : {1, 2, 3})
                        TABRV2(name, d1, d2, x_table.data(), y_table.data(), count, phase, fixing, fixed_value,
                               Trimmed(body), frame.Status());
                    const std::string label = graphs::Label(with_body, body, name)
                                                  .Add("Dir1=", d1, 6, 1)
                                                  .Add("Dir2=", d2, 6, 1)
                                                  .Text();
                    if (!frame.Curve(cut.x, cut.y, label)) {
                        TooMany(name, d1, d2, with_body, body);
                        frame.Ignored();
                        continue;
                    }
                    // The view may outlive the cut because MakeCut sets it only to string
                    // literals; a suffix built at run time would be gone by the time the title is
                    // made.
                    suffix = cut.suffix;
                }
        }
        return true;
    });
    if (illegal) return void(status = -1);
    if (frame.Curves() == 0) return frame.Nothing("No Second order response variable is displayed");
    graphs::SmallAmplitudesOnAUnitAxis("Y", largest);
    graphs::Frame::Titles titles;
    titles.x = AxisTitle(axis, last.text[1]) + std::string(suffix);
    titles.x.resize(std::min<std::size_t>(titles.x.size(), 60));
    titles.y = "Amplitude";
    static constexpr std::string_view kFixed[] = {"(First direction)", "(Second direction)", "(Difference)", "(Sum)"};
    const std::string line5(kLineFive);
    // The index is in range here: a curve exists only if MakeCut accepted the option, and it
    // accepts 1 to 4 only.
    const std::string line6 = "Fixed frequency: " + Pretty(fixed_value) + " " + std::string(kFixed[fixing - 1]);
    titles.line5 = &line5;
    titles.line6 = &line6;
    frame.Finish(titles);
}

}  // namespace quillane
