// graphics/vecdrv/postscript/psdraw.cpp: what the PostScript driver writes for the drawing
// commands: points and paths, attributes, markers, arcs, area fills and image headers.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/vecdrv/postscript/ps_state.h"
#include "graphics/vecdrv/postscript/psdrv.h"

namespace quillane::ps_detail {

namespace {

// Keeps one decimal: 12.34 gives 123.4, plus 0.5 is 123.9, truncated to 123 and returned as 12.3.
// Path points are stored this way, so the differences written by PSPATH add up without drift.
float Round01(float v) { return std::trunc(10.0f * v + 0.5f) / 10.0f; }

// Writes one character with no separator, so callers add the space. Values outside 0 to 9 are
// clamped.
void Digit(std::int32_t d) {
    const char text[2] = {static_cast<char>('0' + std::clamp(d, 0, 9)), 0};
    PSLIT(text);
}

// Leaves one point pending. A lone point draws nothing by itself, which is why other code tests
// for two or more before writing a path.
void Restart(float x, float y) {
    State& s = S();
    s.px.assign(1, x);
    s.py.assign(1, y);
}


// Style 1 needs only the closed path. Every other style writes the path with flag 0, then covers
// the box in s.area with pattern cells anchored at multiples of the cell size, so neighbouring
// areas share one grid.
void PSFILL() {
    State& s = S();
    const std::int32_t style = s.fill_style;
    if (style == 1) {
        PSPATH(1);
        return;
    }
    const bool user = style >= 3 && style <= 7;
    const float d = s.dot;
    float cw, ch;
    std::int32_t p = 0, pg = 0, pb = 0, width_cells = 0;
    if (user) {
        const UserPattern& u = s.patterns[static_cast<std::size_t>(style - 3)];
        cw = static_cast<float>(u.width) * d;
        ch = static_cast<float>(u.height) * d;
        p = style - 3;
        width_cells = u.width;
    } else {
        const std::int32_t h = style - 128;
        cw = ch = 8.0f * d;
        if (!s.colour) {
            p = h;
        } else {
            const std::int32_t shape = h % 24;
            const std::int32_t q = h / 24;
            // Splits q into a colour pair i < j by triangular numbers. For q = 4 the loop stops at
            // j = 3 and i = 4 - 3 = 1. The indexes stay inside kBits only while q is below 28.
            std::int32_t j = 1;
            while ((j + 1) * j / 2 <= q) ++j;
            const std::int32_t i = q - j * (j - 1) / 2;
            static constexpr std::int32_t kBits[8] = {7, 0, 1, 2, 4, 6, 5, 3};
            const std::int32_t a = kBits[i], b = kBits[j];
            const std::int32_t other = shape <= 11 ? shape + 12 : shape - 12;
            std::int32_t channel[3];
            // Bit k of a and b decides what channel k gets. With h = 101, shape is 5 and q is 4,
            // so a = 0 and b = 2: only bit 1 is set, in b alone, giving channels 24, 17, 24.
            for (int k = 0; k < 3; ++k) {
                const bool in_a = (a >> k) & 1, in_b = (b >> k) & 1;
                channel[k] = in_a && in_b ? 25 : in_a ? shape : in_b ? other : 24;
            }
            p = channel[0];
            pg = channel[1];
            pb = channel[2];
        }
    }
    PSPATH(0);
    // Snaps the left edge down to a cell boundary, then counts whole cells to pass the right edge.
    // With cw = 2 and x from 7 to 12.5, x0 is 6 and nx is 3 + 1 = 4, covering 6 to 14.
    const float x0 = std::trunc(s.area[0] / cw) * cw;
    const auto nx = static_cast<std::int32_t>((s.area[1] + 1.0f - x0) / cw) + 1;
    float y0;
    std::int32_t ny;
    // User patterns start at the cell boundary above the top and count downwards, predefined ones
    // at the boundary below the bottom and count upwards. Here ny is in dots, not cells: with ch =
    // 2, d = 0.25 and y from 3 to 7, a user pattern gets y0 = 8 and ny = 21.
    if (user) {
        y0 = std::trunc(1.0f + s.area[3] / ch) * ch;
        ny = static_cast<std::int32_t>((y0 - s.area[2]) / d) + 1;
    } else {
        y0 = std::trunc(s.area[2] / ch) * ch;
        ny = static_cast<std::int32_t>((1.0f + s.area[3] - y0) / d) + 1;
    }
    PSLIT("ClP ");
    PSINT(nx);
    PSREAL(x0, 1);
    PSREAL(y0, 1);
    PSINT(p);
    if (!user && s.colour) {
        PSINT(pg);
        PSINT(pb);
    }
    if (user) PSINT(width_cells);
    PSINT(ny);
    PSLIT(user ? "Fudf^" : "Fpdf^");
}

}  // namespace

// Returns degrees from 0 up to 359.995. Anything above that folds to 0, including a tiny negative
// angle that rounds to 360 when 360 is added.
float Angle(float dx, float dy) {
    float a = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    if (a < 0) a += 360.0f;
    if (a > 359.995f) a = 0.0f;
    return a;
}

// Starts the box inside out, minima high and maxima at 0, so that the first vertex within that
// range sets both.
void ResetAreaBox() {
    State& s = S();
    s.area[0] = s.area[2] = 10.0f * s.units;
    s.area[1] = s.area[3] = 0.0f;
}

void WidenBox(float x, float y) {
    State& s = S();
    s.box[0] = std::min(s.box[0], x);
    s.box[1] = std::max(s.box[1], x);
    s.box[2] = std::min(s.box[2], y);
    s.box[3] = std::max(s.box[3], y);
}

// Finishes whatever path is open, so that other output can follow. Pending points come first,
// since PSPATH(1) also resets pen and path_state.
void EndPath() {
    State& s = S();
    if (s.px.size() >= 2) {
        PSPATH(1);
    } else if (s.arc_open) {
        PSLIT("VxE^");
        s.arc_open = false;
        s.pen = 2;
    } else if (s.image_path_open) {
        PSLIT("PxE^");
        s.image_path_open = false;
    }
}

// Subtypes 5 and 9 only store the end and centre for a later PSARC. Subtype 3 draws, and the other
// accepted values move. A move writes nothing: it records the position and lifts the pen, and the
// next draw begins from there.
void Point(std::int32_t subtype, float x, float y) {
    State& s = S();
    if (!(subtype <= 3 || subtype == 5 || subtype == 9)) return;
    const float X = x * s.sx + s.ox;
    const float Y = y * s.sy + s.oy;
    if (subtype == 5) {
        s.ex = X, s.ey = Y;
        return;
    }
    if (subtype == 9) {
        s.mx = X, s.my = Y;
        return;
    }
    if (subtype == 3) {
        if (s.fill_style == 0) {
            // Long paths are ended rather than continued once more than 500 points have been
            // written. Line type 2 ends at every break.
            const bool end_at_break = s.path_length > 500 || s.type_eff == 2;
            if (s.pen == 0) {
                // The arc ended at the current position, so the line carries on in the same path:
                // state 1 makes PSPATH write no new start.
                if (s.arc_open) {
                    s.arc_open = false;
                    s.path_state = 1;
                    Restart(Round01(s.cx), Round01(s.cy));
                } else if (s.px.size() >= 100) {
                    // The last point must be saved before PSPATH empties the vectors. It becomes
                    // the first point of the next piece, which keeps the line joined.
                    const float lx = s.px.back(), ly = s.py.back();
                    if (end_at_break) {
                        PSPATH(1);
                        s.path_state = 0;
                    } else {
                        PSPATH(0);
                        s.path_state = 1;
                    }
                    Restart(lx, ly);
                }
            } else {
                if (s.px.size() >= 2) {
                    if (end_at_break) {
                        PSPATH(1);
                        s.path_state = 0;
                    } else {
                        PSPATH(0);
                        // State 2 keeps the path open across the gap; the next PSPATH writes the
                        // jump as an offset from prev_x and prev_y.
                        s.path_state = 2;
                    }
                } else {
                    if (s.arc_open) {
                        PSLIT("VxE^");
                        s.arc_open = false;
                    } else if (s.image_path_open) {
                        PSLIT("PxE^");
                        s.image_path_open = false;
                    }
                    s.path_state = 0;
                }
                Restart(Round01(s.cx), Round01(s.cy));
            }
            s.px.push_back(Round01(X));
            s.py.push_back(Round01(Y));
            s.pen = 0;
        } else {
            if (s.px.size() >= 100) {
                const float lx = s.px.back(), ly = s.py.back();
                PSPATH(0);
                // State 11 marks an area whose first piece is already written, so the next piece
                // gets no new start point.
                s.path_state = 11;
                Restart(lx, ly);
            }
            s.px.push_back(Round01(X));
            s.py.push_back(Round01(Y));
            if (s.fill_style > 1) {
                s.area[0] = std::min(s.area[0], X);
                s.area[1] = std::max(s.area[1], X);
                s.area[2] = std::min(s.area[2], Y);
                s.area[3] = std::max(s.area[3], Y);
            }
        }
    } else if (s.fill_style == 0) {
        s.pen = 2;
    }
    s.cx = X, s.cy = Y;
    WidenBox(X, Y);
}

// Writes the pending points as differences and empties the vectors. Flag 0 leaves the path open
// for more pieces, while flag 1 ends it and lifts the pen.
void PSPATH(std::int32_t flag) {
    State& s = S();
    std::vector<float>& x = s.px;
    std::vector<float>& y = s.py;
    const std::size_t n = x.size();
    if (n == 0) return;
    const float w = s.width_eff;
    // A single segment shorter than the line width is stretched to that width about its middle.
    // With dx = 2, dy = 0 and w = 4, f is -1 and ax is -1, so each end moves out by 1. Points are
    // held in tenths, so a difference under 0.09 means they coincide, and a horizontal dash of
    // length w replaces them.
    if (s.type_eff == 1 && n == 2 && s.cap == 0 && (s.path_state == 0 || s.path_state == 2) &&
        w > 0) {
        const float dx = x[1] - x[0], dy = y[1] - y[0];
        if (std::fabs(dx) >= 0.09f || std::fabs(dy) >= 0.09f) {
            const float len = std::sqrt(dx * dx + dy * dy);
            if (len < w) {
                const float f = 1.0f - w / len;
                const float ax = std::trunc(5.0f * dx * f) / 10.0f;
                const float ay = std::trunc(5.0f * dy * f) / 10.0f;
                x[0] += ax, x[1] -= ax;
                y[0] += ay, y[1] -= ay;
            }
        } else {
            x[0] -= std::trunc(5.0f * w) / 10.0f;
            x[1] = x[0] + std::trunc(10.0f * w) / 10.0f;
            y[1] = y[0];
        }
    }
    // Only a new line path (0) or a new area (10) has an absolute start. The other states continue
    // from where the last piece stopped.
    if (s.path_state == 0 || s.path_state == 10) {
        PSREAL(x[0], 1);
        PSREAL(y[0], 1);
        PSLIT("VxS^");
    }
    if (s.type_eff != 2) {
        Digit(flag);
        PSLIT(" ");
    }
    // Goes backwards because PostScript operands are popped last first, so the first segment must
    // be pushed last. Points (10,10), (12,10), (12,15) give 0 5 2 0 and then the count 2.
    for (std::size_t i = n - 1; i >= 1; --i) {
        PSREAL(x[i] - x[i - 1], 1);
        PSREAL(y[i] - y[i - 1], 1);
        if (s.line_length > 63) PSLIT("^");
    }
    PSINT(static_cast<std::int32_t>(n - 1));
    if (s.path_state == 2) {
        if (s.line_length > 60) PSLIT("^");
        PSREAL(x[0] - s.prev_x, 1);
        PSREAL(y[0] - s.prev_y, 1);
        PSLIT("VxR^");
    } else if (s.path_state == 10 || s.path_state == 11) {
        PSLIT("VxP^");
    } else {
        PSLIT(s.type_eff == 2 ? "Vx2^" : "VxV^");
    }
    // Taken after any stretching above, so the next offset starts from the point really written.
    s.prev_x = x[n - 1];
    s.prev_y = y[n - 1];
    x.clear();
    y.clear();
    s.path_length += static_cast<std::int32_t>(n);
    if (flag == 1) {
        s.path_state = -1;
        s.path_length = 0;
        s.pen = 2;
    }
}

// Copies a requested attribute to the effective one and writes it. PSPATH reads type_eff and
// width_eff when it flushes, so points still pending when kind 2 or 3 is handled would be written
// with the new values.
void PSATTR(std::int32_t kind) {
    State& s = S();
    if (kind == 1) {
        const std::int32_t c = std::clamp(s.colour_req, 0, 255);
        s.colour_eff = c;
        const std::int32_t v = s.table[static_cast<std::size_t>(c)];
        if (s.colour) {
            PSREAL(static_cast<float>((v >> 16) & 255) / 255.0f, 2);
            PSREAL(static_cast<float>((v >> 8) & 255) / 255.0f, 2);
            PSREAL(static_cast<float>(v & 255) / 255.0f, 2);
            PSLIT("RGB^");
        } else {
            // In this mode the table entry is a grey level scaled by 25500, so 12750 gives 0.5,
            // not packed RGB.
            PSREAL(static_cast<float>(v) / 25500.0f, 3);
            PSLIT("Gv^");
        }
    } else if (kind == 2) {
        const std::int32_t t = s.type_req, e = s.type_eff, c = s.cap;
        // Type 2 is drawn with cap 1. Entering it from another type writes 1, and leaving it
        // writes the requested cap back. This compares old and new types, so type_eff must be
        // updated only at the end.
        if (c != 1 && e == 2) {
            Digit(c);
            PSLIT(" SlC^");
        } else if (c != 1 && t == 2) {
            PSLIT("1 SlC^");
        }
        if (t <= 2 && e > 2) PSLIT("Lt1^");
        if (t > 2) {
            // Type 6 shares code 4 but with half the length: at scale 2 it writes 30 where type 4
            // writes 60.
            Digit(t == 6 ? 4 : t);
            PSLIT(" ");
            const float len = s.scale_req * (t == 6 ? 15.0f : 30.0f);
            PSINT(static_cast<std::int32_t>(std::trunc(len + 0.5f)));
            PSLIT("Ldef^");
        }
        s.scale_eff = s.scale_req;
        s.type_eff = t;
    } else if (kind == 3) {
        s.width_eff = s.width_req;
        PSREAL(s.width_eff, 2);
        PSLIT("SlW^");
    }
}

void Marker(std::int32_t type) {
    State& s = S();
    EndPath();
    Digit(type > 8 || type < 0 ? 0 : type);
    PSLIT(" ");
    PSREAL(s.marker_size, 1);
    PSREAL(s.cx, 1);
    PSREAL(s.cy, 1);
    PSLIT("Mark^");
    s.pen = 2;
}

// Draws from the current position to the stored end (ex, ey) about the stored centre (mx, my), so
// Point subtypes 9 and 5 must come first. The value of fresh tells GcA whether to begin a path or
// to extend the open one.
void PSARC(std::int32_t direction) {
    State& s = S();
    const std::int32_t d = direction == 0 ? 0 : 1;
    std::int32_t fresh;
    if (s.px.size() >= 2) {
        fresh = s.pen == 2 ? 1 : 0;
        PSPATH(fresh);
    } else if (!s.arc_open) {
        fresh = 1;
        if (s.image_path_open) {
            PSLIT("PxE^");
            s.image_path_open = false;
        }
    } else if (s.pen == 2) {
        PSLIT("VxE^");
        fresh = 1;
    } else {
        fresh = 0;
    }
    const float Px = s.cx, Py = s.cy, Mx = s.mx, My = s.my, Qx = s.ex, Qy = s.ey;
    if (!(std::fabs(Px - Mx) < 1.0f && std::fabs(Py - My) < 1.0f)) {
        const float r = std::sqrt((Px - Mx) * (Px - Mx) + (Py - My) * (Py - My));
        const float a1 = Angle(Px - Mx, Py - My);
        float a2;
        float lo_x, hi_x, lo_y, hi_y;
        // Start and end closer than 2 units in both directions mean a full circle, since equal
        // angles would otherwise give no sweep.
        if (std::fabs(Px - Qx) < 2.0f && std::fabs(Py - Qy) < 2.0f) {
            a2 = a1 + 360.0f;
            lo_x = Mx - r, hi_x = Mx + r, lo_y = My - r, hi_y = My + r;
        } else {
            a2 = Angle(Qx - Mx, Qy - My);
            lo_x = std::min(Px, Qx), hi_x = std::max(Px, Qx);
            lo_y = std::min(Py, Qy), hi_y = std::max(Py, Qy);
            // The box holds both ends plus each axis extreme the arc passes. From 300 to 30
            // degrees, first is 3 and last is 0 + 4, so only k = 4 is visited and the right side
            // becomes Mx + r.
            const float start = d == 1 ? a2 : a1, end = d == 1 ? a1 : a2;
            const auto first = static_cast<std::int32_t>(start / 90.0f);
            auto last = static_cast<std::int32_t>(end / 90.0f);
            if (start > end) last += 4;
            for (std::int32_t k = first + 1; k <= last; ++k) {
                switch (k % 4) {
                    case 0: hi_x = Mx + r; break;
                    case 1: hi_y = My + r; break;
                    case 2: lo_x = Mx - r; break;
                    default: lo_y = My - r; break;
                }
            }
        }
        PSREAL(Mx, 1);
        PSREAL(My, 1);
        PSREAL(r, 1);
        PSREAL(a1, 1);
        PSREAL(a2, 1);
        Digit(d);
        PSLIT(" ");
        Digit(fresh);
        PSLIT(" GcA^");
        // Counts one point per 5 degrees towards the limit of 500 in Point, so a full circle adds
        // 72.
        s.path_length += static_cast<std::int32_t>(std::fabs(a2 - a1) / 5.0f);
        WidenBox(lo_x, lo_y);
        WidenBox(hi_x, hi_y);
    }
    // The arc's end becomes the current position with the pen down, so a following draw joins on
    // to it.
    s.cx = Qx, s.cy = Qy;
    s.pen = 0;
    s.arc_open = true;
}

void FillCommand(std::int32_t v) {
    State& s = S();
    // While an area is open, any value closes it, and v is not used to start another. State 11
    // must be filled even with few points left, because earlier pieces are already in the file.
    if (s.fill_style > 0) {
        if (s.px.size() > 2 || s.path_state == 11) PSFILL();
        s.pen = 2;
        s.fill_style = 0;
        s.px.clear();
        s.py.clear();
        return;
    }
    if (v <= 0 || v == 2 || (v >= 8 && v <= 127)) {
        s.fill_style = 0;
        return;
    }
    std::int32_t style = v;
    if (v >= 128) {
        // Each step of fill_ext shifts the style by 128: v = 130 with fill_ext 2 gives 386,
        // accepted only if predefined_count is at least 259.
        style = v + 128 * s.fill_ext;
        if (style - 127 > s.predefined_count) style = 0;
    }
    s.fill_style = style;
    if (style == 0) return;
    EndPath();
    // Must follow EndPath, whose PSPATH(1) would set the state to -1.
    s.path_state = 10;
    if (style >= 3 && style <= 7) {
        UserPattern& u = s.patterns[static_cast<std::size_t>(style - 3)];
        if (!u.in_file) {
            WritePatternCells(style - 2, u.cells.data(), u.width * u.height);
            u.in_file = true;
        }
    }
    ResetAreaBox();
}

// A pattern may arrive over several calls. b[2] packs the style and a continuation flag: 260 means
// style 4 with more to come. Size is read only on the first call, and later calls append cells.
void DefinePattern(const std::int32_t* b, std::int32_t words) {
    State& s = S();
    const std::int32_t p = b[2] % 256, more = b[2] / 256;
    if (p < 3 || p > 7) return;
    UserPattern& u = s.patterns[static_cast<std::size_t>(p - 3)];
    if (!u.in_progress) {
        u.width = std::clamp(b[3], 1, 1024);
        // Keeps width times height within the 1024 cells: a width of 100 allows a height of at
        // most 10.
        u.height = std::clamp(b[4], 1, std::max(1024 / u.width, 1));
        // Makes FillCommand write the cells again the next time this style is used.
        u.in_file = false;
        u.stored = 0;
    }
    for (std::int32_t k = 5; k <= words && u.stored < 1024; ++k) {
        const std::int32_t c = b[k];
        u.cells[static_cast<std::size_t>(u.stored++)] = (c > 255 || c < 0) ? 1 : c;
    }
    u.in_progress = more != 0;
}

void ImageHeader(const std::int32_t* v) {
    State& s = S();
    EndPath();
    const float d = s.dot;
    const float x = static_cast<float>(v[0]), y = static_cast<float>(v[1]);
    const float w = static_cast<float>(v[2]) * static_cast<float>(v[4]) * d;
    const float h = static_cast<float>(v[5]) * d;
    // The position written is the lower edge of the top row. With d = 0.25, y = 8 and 10 rows of 4
    // dots, top is 12, h is 1 and the value is 11.
    const float top = (static_cast<float>(v[3]) * static_cast<float>(v[5]) + y) * d;
    PSREAL(w, 3);
    PSREAL(h, 3);
    PSINT(static_cast<std::int32_t>(std::trunc(x * d + 0.5f)));
    PSINT(static_cast<std::int32_t>(std::trunc(top - h + 0.5f)));
    PSINT(v[2]);
    PSLIT("PhS^");
    s.image_open = true;
    s.image_columns = v[2];
    s.cells_written = 0;
    WidenBox(x * d, y * d);
    WidenBox(x * d + w, top);
}

void ImageEnd() {
    State& s = S();
    if (!s.image_open) return;   // an end without a header would restore what was never saved
    PSLIT("PxE^");
    s.image_open = false;
    // Makes the next draw start a new path from the current position.
    s.pen = 2;
}

}  // namespace quillane::ps_detail
