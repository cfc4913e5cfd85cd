// graphics/charts/surface/contour.cpp: contour lines of a height matrix laid over the page
// rectangle of the 2D chart axes (PLOCON): the set-up and partition of the working array
// (M3CSET), and the tracing of each level through the cells by marching squares (M3CTRC), with
// 8 x 8 blocks of smallest and largest heights so that a level skips the blocks it cannot cross,
// and marks on the traced edges so that each edge is crossed once a level.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/charts/chart2d/chart2d.h"
#include "graphics/charts/chart2d/chart_state.h"
#include "graphics/charts/surface/hidden.h"
#include "graphics/charts/surface/surface.h"
#include "graphics/core/voxa.h"

namespace quillane {

using chart_detail::Chart;
using chart_detail::ChrInRange;
using chart_detail::ChrSignal;

namespace {

constexpr std::int32_t kMaxLevels = 1000;
constexpr std::int32_t kSignOff = 10;   // undefined or outside the matrix

// Cells a block along a direction of n nodes, and the sign-block side.
std::int32_t BlockCells(std::int32_t n) { return n / 8 < 5 ? 5 : n / 8 + 1; }
std::int32_t SignBlockSide(std::int32_t n) { return n / 8 < 5 ? 6 : n / 8 + 2; }

// One call's tracing: the matrix, the level, the edge marks and the line being collected.
struct Tracer {
    const float* z = nullptr;
    std::int32_t nx = 0, ny = 0;
    float x1 = 0.0f, y1 = 0.0f, dx = 0.0f, dy = 0.0f;
    float limit = 0.0f;           // heights above count as undefined
    float nudge = 0.0f;
    std::int32_t* marks = nullptr;   // 2 bits a node: bit 0 edge to (i + 1, j), bit 1 to (i, j + 1)
    std::size_t capacity = 0;     // points a line
    std::int32_t icode = 1;
    float level = 0.0f;
    std::vector<float> px, py;
    bool overflow = false;        // this line ran out of room
    bool overflow_reported = false;
    std::int64_t lines_drawn = 0;

    bool Inside(std::int32_t i, std::int32_t j) const { return i >= 1 && i <= nx && j >= 1 && j <= ny; }
    float Raw(std::int32_t i, std::int32_t j) const { return z[static_cast<std::int64_t>(j - 1) * nx + (i - 1)]; }
    bool Defined(std::int32_t i, std::int32_t j) const { return Raw(i, j) <= limit; }
    // The height moved off the level by the nudge when it lies within it.
    float Height(std::int32_t i, std::int32_t j) const {
        const float v = Raw(i, j);
        if (std::fabs(v - level) <= nudge) return v >= level ? level + nudge : level - nudge;
        return v;
    }
    std::int32_t Sign(std::int32_t i, std::int32_t j) const {
        if (!Inside(i, j) || !Defined(i, j)) return kSignOff;
        return Height(i, j) >= level ? 1 : -1;
    }
    std::int32_t Bits(std::int32_t i, std::int32_t j) const {
        const std::int64_t k = (static_cast<std::int64_t>(j - 1) * nx + (i - 1)) * 2;
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(marks[k / 32]) >> (k % 32)) & 3u);
    }
    void Mark(std::int32_t i, std::int32_t j, std::int32_t bit) {
        const std::int64_t k = (static_cast<std::int64_t>(j - 1) * nx + (i - 1)) * 2 + bit;
        marks[k / 32] = static_cast<std::int32_t>(static_cast<std::uint32_t>(marks[k / 32]) | (1u << (k % 32)));
    }

    // The corners of cell (i, j): 1 (i, j), 2 (i + 1, j), 3 (i + 1, j + 1), 4 (i, j + 1), index 0..3.
    static std::array<std::int32_t, 2> Corner(std::int32_t i, std::int32_t j, std::int32_t c) {
        static constexpr std::int32_t kDi[4] = {0, 1, 1, 0}, kDj[4] = {0, 0, 1, 1};
        return {i + kDi[c], j + kDj[c]};
    }
    // The node and bit that mark edge e (1..4) of cell (i, j).
    static std::array<std::int32_t, 3> EdgeMark(std::int32_t i, std::int32_t j, std::int32_t e) {
        switch (e) {
            case 1: return {i, j, 0};
            case 2: return {i + 1, j, 1};
            case 3: return {i, j + 1, 0};
            default: return {i, j, 1};
        }
    }
    bool Marked(std::int32_t i, std::int32_t j, std::int32_t e) const {
        const auto m = EdgeMark(i, j, e);
        return Inside(m[0], m[1]) && ((Bits(m[0], m[1]) >> m[2]) & 1) != 0;
    }

    // Adds the crossing of edge e of cell (i, j) and marks the edge; false when the line is full.
    bool AddCrossing(std::int32_t i, std::int32_t j, std::int32_t e) {
        const auto a = Corner(i, j, e - 1), b = Corner(i, j, e % 4);
        const float va = Height(a[0], a[1]), vb = Height(b[0], b[1]);
        const float r = (level - va) / (vb - va);
        const float xa = x1 + static_cast<float>(a[0] - 1) * dx, ya = y1 + static_cast<float>(a[1] - 1) * dy;
        const float xb = x1 + static_cast<float>(b[0] - 1) * dx, yb = y1 + static_cast<float>(b[1] - 1) * dy;
        const auto m = EdgeMark(i, j, e);
        Mark(m[0], m[1], m[2]);
        if (px.size() >= capacity) {
            overflow = true;
            return false;
        }
        px.push_back(xa + (xb - xa) * r);
        py.push_back(ya + (yb - ya) * r);
        return true;
    }

    // Walks from cell (i, j), entered through edge e, until the line ends (false) or closes on
    // itself (true). add: whether the entry crossing is added.
    bool Walk(std::int32_t i, std::int32_t j, std::int32_t e, bool add) {
        for (;;) {
            std::array<std::int32_t, 4> s{};
            std::array<float, 4> v{};
            bool undefined = false;
            for (std::int32_t c = 0; c < 4; ++c) {
                const auto n = Corner(i, j, c);
                s[static_cast<std::size_t>(c)] = Sign(n[0], n[1]);
                if (Inside(n[0], n[1])) {
                    if (!Defined(n[0], n[1])) undefined = true;
                    else v[static_cast<std::size_t>(c)] = Height(n[0], n[1]);
                }
            }
            if (undefined) s = {kSignOff, kSignOff, kSignOff, kSignOff};
            if (add && !AddCrossing(i, j, e)) return false;
            add = true;
            const auto change = [&](std::int32_t edge) {
                const auto k = static_cast<std::size_t>((edge - 1) % 4);
                return s[k] + s[(k + 1) % 4] == 0;
            };
            const std::int32_t e1 = e % 4 + 1, e2 = (e + 1) % 4 + 1, e3 = (e + 2) % 4 + 1;
            std::int32_t exit = 0;
            if (!change(e3)) {
                exit = change(e1) ? e1 : change(e2) ? e2 : 0;
            } else if (!change(e1)) {
                exit = e3;
            } else {
                const float mean = 0.25f * (v[0] + v[1] + v[2] + v[3]);
                const bool above = v[static_cast<std::size_t>(e - 1)] >= level;
                exit = above != (level >= mean) ? e1 : e3;
            }
            if (exit == 0) return false;
            if (Marked(i, j, exit)) return true;
            switch (exit) {
                case 1: --j; break;
                case 2: ++i; break;
                case 3: ++j; break;
                default: --i; break;
            }
            e = (exit + 1) % 4 + 1;
        }
    }

    // Traces the line through edge e of cell (i, j) and draws it.
    void Trace(std::int32_t i, std::int32_t j, std::int32_t e) {
        px.clear();
        py.clear();
        overflow = false;
        bool closed = Walk(i, j, e, true);
        if (!closed && !overflow) {
            std::reverse(px.begin(), px.end());
            std::reverse(py.begin(), py.end());
            std::int32_t oi = i, oj = j;
            switch (e) {
                case 1: --oj; break;
                case 2: ++oi; break;
                case 3: ++oj; break;
                default: --oi; break;
            }
            Walk(oi, oj, (e + 1) % 4 + 1, false);
        } else if (closed && px.size() < capacity) {
            px.push_back(px.front());
            py.push_back(py.front());
        }
        if (overflow && !overflow_reported) {
            overflow_reported = true;
            ChrSignal(712, static_cast<std::int32_t>(capacity + 1), 9);
        }
        Draw();
    }

    // Labels: on, the single-level case, the text colour, character height, label gap and box
    // height.
    bool labels = false;
    bool one_level = false;
    float zstep = 0.0f;
    std::int32_t colour = 0;
    float h = 0.0f, gap = 0.0f, box = 0.0f;
    float x2 = 0.0f, y2 = 0.0f;

    // The height gradient's length in the cell of the lower indices of two points.
    float Gradient(std::size_t k) const {
        const std::size_t n = std::min(k + 1, px.size() - 1);
        const auto index = [](float v, float origin, float step, std::int32_t last) {
            return std::clamp(chart_detail::Truncate((v - origin) / step) + 1, 1, last - 1);
        };
        const std::int32_t i = std::min(index(px[k], x1, dx, nx), index(px[n], x1, dx, nx));
        const std::int32_t j = std::min(index(py[k], y1, dy, ny), index(py[n], y1, dy, ny));
        const auto along = [&](std::int32_t ai, std::int32_t aj, std::int32_t bi, std::int32_t bj) {
            return std::fabs(Raw(bi, bj) - Raw(ai, aj));
        };
        float gx = 0.0f, gy = 0.0f;
        if (Defined(i, j) && Defined(i + 1, j) && Defined(i, j + 1) && Defined(i + 1, j + 1)) {
            gx = std::max(along(i, j, i + 1, j), along(i, j + 1, i + 1, j + 1)) / dx;
            gy = std::max(along(i, j, i, j + 1), along(i + 1, j, i + 1, j + 1)) / dy;
        }
        return std::hypot(gx, gy);
    }

    // The label tests at point k of a line of arc lengths s: true with the label end (ex, ey),
    // its angle and the point m after it. none: no later point is far enough.
    bool LabelAt(std::size_t k, const std::vector<float>& s, float w, float& ex, float& ey, float& angle,
                 std::size_t& m, bool& none) const {
        none = false;
        // (a) Crowded lines.
        if (!one_level) {
            const float g = Gradient(k);
            if (g > 0.0f && std::fabs(zstep) / g < box) return false;
        }
        // (b) The first later point at least w away, and no bend.
        m = k + 1;
        while (m < px.size() && std::hypot(px[m] - px[k], py[m] - py[k]) < w) ++m;
        if (m >= px.size()) {
            none = true;
            return false;
        }
        const float chord = std::hypot(px[m] - px[k], py[m] - py[k]);
        if (chord < 0.95f * (s[m] - s[k])) return false;
        // (c) The label end on the segment before Pm.
        float qx = px[m], qy = py[m];
        for (int f = 1; f <= 5; ++f) {
            const float r = 0.2f * static_cast<float>(f);
            const float tx = px[m - 1] + r * (px[m] - px[m - 1]), ty = py[m - 1] + r * (py[m] - py[m - 1]);
            if (std::hypot(tx - px[k], ty - py[k]) > w) {
                qx = tx;
                qy = ty;
                break;
            }
        }
        const float d = std::hypot(qx - px[k], qy - py[k]);
        ex = px[k] + (qx - px[k]) * w / d;
        ey = py[k] + (qy - py[k]) * w / d;
        // (d) Never upside down.
        angle = std::atan2(ey - py[k], ex - px[k]);
        if (ex < px[k]) angle += static_cast<float>(M_PI);
        // (e) The label box free and, widened, inside the page rectangle.
        const float cx = 0.5f * (px[k] + ex), cy = 0.5f * (py[k] + ey);
        const float ca = std::cos(angle), sa = std::sin(angle);
        std::array<float, 4> bx{}, by{};
        for (int c = 0; c < 4; ++c) {
            const float u = (c == 0 || c == 3) ? -0.5f : 0.5f, v = c < 2 ? -0.5f : 0.5f;
            bx[static_cast<std::size_t>(c)] = cx + u * w * ca - v * box * sa;
            by[static_cast<std::size_t>(c)] = cy + u * w * sa + v * box * ca;
            const float wx = cx + (u * w + std::copysign(0.5f * h, u)) * ca - (v * box + std::copysign(0.5f * h, v)) * sa;
            const float wy = cy + (u * w + std::copysign(0.5f * h, u)) * sa + (v * box + std::copysign(0.5f * h, v)) * ca;
            if (wx < x1 || wx > x2 || wy < y1 || wy > y2) return false;
        }
        return BLACHK(bx.data(), by.data(), 4, 0) == 1;
    }

    void Draw() {
        const std::size_t n = px.size();
        if (n < 2) return;
        const bool lines = icode >= 1;
        ++lines_drawn;
        std::vector<float> s(n, 0.0f);
        for (std::size_t k = 1; k < n; ++k) s[k] = s[k - 1] + std::hypot(px[k] - px[k - 1], py[k] - py[k - 1]);
        const float total = s[n - 1];
        const bool closed = px[0] == px[n - 1] && py[0] == py[n - 1];
        // The label text and its length.
        std::string text;
        float w = 0.0f, d = 0.0f, r = 0.0f;
        bool trying = labels;
        if (trying) {
            std::int32_t type = 0, width = 0, decimals = 0, first = 1;
            float length = 0.0f;
            NICFMT(0.0f, 0.0f, level, type, width, decimals);
            AXNUMT(level, type, width, decimals, first, text, length);
            text = text.substr(static_cast<std::size_t>(std::max(first, 1) - 1));
            while (!text.empty() && text.back() == ' ') text.pop_back();
            w = length + 2.0f * gap;
            d = std::min(total, std::max(w, 0.8f - w));
            r = closed ? d + 0.01f : d - std::max(0.2f * total - 0.5f * w, w);
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0) r += s[k] - s[k - 1];
            if (trying && r >= d) {
                if (total - s[k] > w) {
                    float ex = 0, ey = 0, angle = 0;
                    std::size_t m = 0;
                    bool none = false;
                    if (LabelAt(k, s, w, ex, ey, angle, m, none)) {
                        if (lines) {
                            CHPEN(ex, ey, 0);
                            CHPEN(px[m], py[m], icode);
                        }
                        std::int32_t attributes[5] = {};
                        float unused[1] = {};
                        DATATR(attributes, 5, unused, 0);
                        const std::int32_t current = attributes[4];
                        if (current != colour) COTIND(colour);
                        const float cx = 0.5f * (px[k] + ex), cy = 0.5f * (py[k] + ey);
                        CHPEN(cx, cy, 0);
                        CROTA(angle);
                        CHARC(text);
                        if (current != colour) COTIND(current);
                        if (lines) CHPEN(px[m], py[m], 0);
                        r = std::hypot(px[m] - cx, py[m] - cy);
                        k = m;
                        continue;
                    }
                    if (none) trying = false;
                } else {
                    trying = false;
                }
            }
            if (lines) CHPEN(px[k], py[k], k == 0 ? 0 : icode);
        }
    }
};

// The set-up's checks, grid and working-array partition; false when nothing is to be drawn.
void M3CTRC(Tracer& t, float zlow, float zhigh, float zstep);

}  // namespace

bool M3CSET(const float* z, std::int32_t nx, std::int32_t ny, float zlow, float zhigh, float zstep,
            std::int32_t icode, std::int32_t* iwork, std::int32_t nwork) {
    auto& s = Chart();
    // 1.
    if (!ChrInRange(2, nx, 1, 1000) || !ChrInRange(3, ny, 1, 1000)) return false;
    // 2. The quotient stays a real: a step of 0 makes it infinite (or undefined for an empty
    // range, which passes and repeats the one level up to the level limit).
    const float range = zhigh - zlow;
    if (range < 0.0f || range / zstep >= static_cast<float>(kMaxLevels)) {
        ChrSignal(152, kMaxLevels, 6);
        return false;
    }
    // 3.
    if (nx < 2 || ny < 2) {
        ChrSignal(732, nx < 2 ? nx : ny, nx < 2 ? 2 : 3);
        return false;
    }
    // 4. The edge marks, the sign block, a spare word, then three point arrays.
    const std::int64_t map_words = (static_cast<std::int64_t>(nx) * ny + 15) / 16;
    const std::int64_t used = map_words + static_cast<std::int64_t>(SignBlockSide(nx)) * SignBlockSide(ny) + 1;
    const std::int64_t e = (static_cast<std::int64_t>(nwork) - used + 1) / 3;
    if (e < 4) {
        ChrSignal(712, nwork, 9);
        return false;
    }
    // 5. The page grid replaces the grid part of the surface description.
    auto& f = s.surface;
    const float x1 = s.page.from[1], x2 = s.page.to[1], y1 = s.page.from[2], y2 = s.page.to[2];
    M3GridSet(nx, ny, x1, x2, y1, y2);
    Tracer t;
    t.z = z;
    t.nx = nx;
    t.ny = ny;
    t.x1 = x1;
    t.y1 = y1;
    t.dx = f.dx;
    t.dy = f.dy;
    t.limit = 0.9f * s.frame.undefined;
    t.marks = iwork;
    t.capacity = static_cast<std::size_t>(e - 1);
    t.icode = icode;
    t.x2 = x2;
    t.y2 = y2;
    t.zstep = zstep;
    t.one_level = !(zlow + zstep <= zhigh);
    t.labels = f.labels;
    M3CTRC(t, zlow, zhigh, zstep);
    return true;
}

namespace {

void M3CTRC(Tracer& t, float zlow, float zhigh, float zstep) {
    const std::int32_t nx = t.nx, ny = t.ny;
    // 1. The block tables.
    LINE3(t.x1, t.y1, 0.0f, 0);
    const std::int32_t b1 = BlockCells(nx), b2 = BlockCells(ny);
    const std::int32_t nb1 = (nx - 2) / b1 + 1, nb2 = (ny - 2) / b2 + 1;
    std::array<std::array<float, 8>, 8> low{}, high{};
    float m = 0.0f, u = 0.0f;
    bool any = false;
    for (std::int32_t bi = 0; bi < nb1; ++bi) {
        for (std::int32_t bj = 0; bj < nb2; ++bj) {
            float lo = 0.0f, hi = 0.0f;
            bool found = false;
            for (std::int32_t j = bj * b2 + 1; j <= std::min(ny, (bj + 1) * b2 + 1); ++j) {
                for (std::int32_t i = bi * b1 + 1; i <= std::min(nx, (bi + 1) * b1 + 1); ++i) {
                    if (!t.Defined(i, j)) continue;
                    const float v = t.Raw(i, j);
                    lo = found ? std::min(lo, v) : v;
                    hi = found ? std::max(hi, v) : v;
                    found = true;
                }
            }
            // A block without a defined height holds no level.
            low[static_cast<std::size_t>(bi)][static_cast<std::size_t>(bj)] = found ? lo : 1.0f;
            high[static_cast<std::size_t>(bi)][static_cast<std::size_t>(bj)] = found ? hi : 0.0f;
            if (found) {
                m = any ? std::min(m, lo) : lo;
                u = any ? std::max(u, hi) : hi;
                any = true;
            }
        }
    }
    // 2-3.
    if (!any || !((u - m) * 1.1f > 0.0f) || u < zlow || m > zhigh) return;
    t.nudge = (u - m) * 1.1f * 2.0e-4f;
    const float top = zhigh + 0.001f * zstep;
    const std::int64_t map_words = (static_cast<std::int64_t>(nx) * ny + 15) / 16;
    // 4. The text colour and character settings; labels are centred on their box.
    std::int32_t attributes[5] = {};
    float none[1] = {};
    DATATR(attributes, 5, none, 0);
    t.colour = attributes[4];
    std::int32_t unused[1] = {};
    std::array<float, 10> chars{};
    DATCHR(unused, 0, chars.data(), 10);
    const float a = chars[3];
    t.h = chars[1];
    t.gap = t.h * Chart().surface.label_gap1;
    t.box = a * t.h + 2.0f * Chart().surface.label_gap2 * t.h;
    CJUST(0.5f, 0.5f * a);
    // 5. The levels drawn, in their order.
    std::vector<float> levels;
    for (std::int32_t n = 0; n < kMaxLevels; ++n) {
        const float level = zlow + static_cast<float>(n) * zstep;
        if (!(level <= top) || !(level <= u)) break;
        if (level >= m) levels.push_back(level);
    }
    // The lines that start in cell (i, j) at the current level. The left edge is tested after
    // the bottom one has been traced: in a saddle they belong to different lines, and at the
    // matrix border no other cell would start the second. For the same reason the cells of the
    // last column and row also start lines on their right and top edges (a line cutting off the
    // far corner crosses no other edge).
    const auto start_lines = [&t, nx, ny](std::int32_t i, std::int32_t j) {
        const std::int32_t s = t.Sign(i, j);
        if (s + t.Sign(i + 1, j) + (t.Bits(i, j) & 1) == 0) t.Trace(i, j, 1);
        if (s + t.Sign(i, j + 1) + ((t.Bits(i, j) >> 1) & 1) == 0) t.Trace(i, j, 4);
        if (i == nx - 1 && t.Sign(i + 1, j) + t.Sign(i + 1, j + 1) + ((t.Bits(i + 1, j) >> 1) & 1) == 0)
            t.Trace(i, j, 2);
        if (j == ny - 1 && t.Sign(i, j + 1) + t.Sign(i + 1, j + 1) + (t.Bits(i, j + 1) & 1) == 0) t.Trace(i, j, 3);
    };
    // The cells of the blocks that pass a test in the order the levels visit them: the blocks by
    // block column of increasing x and within it by increasing y, the cells of a block column by
    // column.
    const auto each_cell = [&](auto&& block, auto&& visit) {
        for (std::int32_t bi = 0; bi < nb1; ++bi)
            for (std::int32_t bj = 0; bj < nb2; ++bj) {
                if (!block(static_cast<std::size_t>(bi), static_cast<std::size_t>(bj))) continue;
                for (std::int32_t i = bi * b1 + 1; i <= std::min(nx - 1, (bi + 1) * b1); ++i)
                    for (std::int32_t j = bj * b2 + 1; j <= std::min(ny - 1, (bj + 1) * b2); ++j) visit(i, j);
            }
    };
    const std::size_t count = levels.size();
    if (count < 4 || !std::is_sorted(levels.begin(), levels.end())) {
        // A few levels, or levels out of order (a negative step): each level scans the blocks
        // that hold it.
        for (const float level : levels) {
            t.level = level;
            std::fill(t.marks, t.marks + map_words, 0);
            each_cell([&](std::size_t bi, std::size_t bj) { return low[bi][bj] <= level && level <= high[bi][bj]; },
                      start_lines);
        }
    } else {
        // A line can start in a cell only at a level between its lowest defined corner
        // (excluded) and its highest: one pass over the cells gives each cell that range of
        // levels, and each level the cells of its range, in the order a scan would meet them.
        struct Cell {
            std::int32_t i, j;
            std::uint16_t first, last;   // the levels first..last
        };
        std::vector<Cell> cells;
        std::vector<std::int64_t> starts(count + 1, 0);   // first the cells a level, as differences
        each_cell([](std::size_t, std::size_t) { return true; }, [&](std::int32_t i, std::int32_t j) {
            float lo = 0.0f, hi = 0.0f;
            std::int32_t defined = 0;
            for (const auto& [di, dj] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                if (!t.Defined(i + di, j + dj)) continue;
                const float v = t.Raw(i + di, j + dj);
                lo = defined == 0 ? v : std::min(lo, v);
                hi = defined == 0 ? v : std::max(hi, v);
                ++defined;
            }
            if (defined < 2) return;
            const auto first = std::upper_bound(levels.begin(), levels.end(), lo) - levels.begin();
            const auto last = std::upper_bound(levels.begin(), levels.end(), hi) - levels.begin() - 1;
            if (first > last) return;
            cells.push_back({i, j, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)});
            ++starts[static_cast<std::size_t>(first)];
            --starts[static_cast<std::size_t>(last) + 1];
        });
        std::int64_t running = 0;
        for (std::int64_t& c : starts) c = running += c;
        // The levels in groups whose cells together stay within a bound, one pass over the
        // candidate cells a group.
        constexpr std::int64_t kBucketBound = std::int64_t{1} << 22;
        std::vector<std::int32_t> bucket;
        std::vector<std::int64_t> at;
        for (std::size_t g0 = 0; g0 < count;) {
            std::size_t g1 = g0;
            std::int64_t total = 0;
            while (g1 < count && (g1 == g0 || total + starts[g1] <= kBucketBound)) total += starts[g1++];
            at.assign(g1 - g0 + 1, 0);
            for (std::size_t k = g0; k < g1; ++k) at[k - g0 + 1] = at[k - g0] + starts[k];
            bucket.resize(static_cast<std::size_t>(total));
            std::vector<std::int64_t> fill(at.begin(), at.end() - 1);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const std::size_t k0 = std::max<std::size_t>(cells[c].first, g0);
                const std::size_t k1 = std::min<std::size_t>(cells[c].last + std::size_t{1}, g1);
                for (std::size_t k = k0; k < k1; ++k)
                    bucket[static_cast<std::size_t>(fill[k - g0]++)] = static_cast<std::int32_t>(c);
            }
            for (std::size_t k = g0; k < g1; ++k) {
                t.level = levels[k];
                std::fill(t.marks, t.marks + map_words, 0);
                for (std::int64_t e = at[k - g0]; e < at[k - g0 + 1]; ++e) {
                    const Cell& cell = cells[static_cast<std::size_t>(bucket[static_cast<std::size_t>(e)])];
                    start_lines(cell.i, cell.j);
                }
            }
            g0 = g1;
        }
    }
    // 6.
    CROTA(chars[7]);
    CJUST(chars[8], chars[9]);
    if (t.icode >= 1) CHPEN(0.0f, 0.0f, -1);
}

}  // namespace

void PLOCON(const float* z, std::int32_t nx, std::int32_t ny, float zlow, float zhigh, float zstep,
            std::int32_t icode, std::int32_t* iwork, std::int32_t nwork) {
    M3ENTR(kPLOCON);
    M3CSET(z, nx, ny, zlow, zhigh, zstep, icode, iwork, nwork);
    CHREXT();
}

}  // namespace quillane
