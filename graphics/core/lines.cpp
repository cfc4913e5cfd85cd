// graphics/core/lines.cpp: the path of every line to the device: the current position, the
// point buffer, the line kernel (transform, clip, then move, line type and draw commands), the
// line routines and the polygon worker, and the command builders CMDOPS and CMDCHR.
//
// Moves are deferred: the kernel sends a move only when a line starts at a point the device
// does not know (position-unsent flag), and a line type only when it differs from the last one
// sent.
#include <algorithm>

#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;

namespace {

// Point commands (opcode 5) by move mode: draw to, text baseline end, text up-vector point.
constexpr std::int32_t kSegmentSubtype[4] = {3, 3, 5, 9};

// Points go out as three reals through CMDOPS, which leaves the count byte of an opcode 5 header
// at zero.
void SendPoint(std::int32_t subtype, const float* p) { CMDOPS(5, subtype, p, 3); }

// Divides a homogeneous point by its w (unchanged when w is exactly 1).
void Divide(const std::array<float, 4>& h, float* out) {
    if (h[3] == 1.0f) {
        std::copy_n(h.begin(), 3, out);
    } else {
        for (int k = 0; k < 3; ++k) out[k] = h[static_cast<std::size_t>(k)] / h[3];
    }
}

// Without a matrix the point stays as it is, w included. With one, a w of 1 lets the translation
// act, while a w of 0 marks a displacement, which only the linear part changes.
void Transform(std::array<float, 4>& p) {
    const auto& s = Core();
    if (s.matrix_set) VMUL44(p.data(), s.matrix.data(), p.data());
}

}  // namespace

// ---------------------------------------------------------------- command builders

void CMDOPS(std::int32_t opcode, std::int32_t subtype, const std::int32_t* operands, std::int32_t n) {
    auto& s = Core();
    // Two buffer words are taken by the length and the header, so longer operand lists are cut and
    // a negative n sends the header alone.
    const std::int32_t count = std::clamp(n, 0, kVxBufferWords - 2);
    s.buffer[0] = count + 1;
    // The opcode sits in the low four bits, the subtype in the next four and the operand count
    // above them: opcode 4, subtype 6 with one operand gives 4 + 96 + 256 = 356. Point commands
    // leave the count out, so 5 with subtype 3 is 53.
    s.buffer[1] = opcode + 16 * subtype + 256 * (opcode == 5 ? 0 : count);
    std::copy_n(operands, count, s.buffer.begin() + 2);
    PUTCMD();
}

void CMDOPS(std::int32_t opcode, std::int32_t subtype, const float* operands, std::int32_t n) {
    std::int32_t words[kVxBufferWords];
    // This clamp protects the local array; the integer overload applies its own only after the
    // copy.
    const std::int32_t count = std::clamp(n, 0, kVxBufferWords - 2);
    for (int k = 0; k < count; ++k) words[k] = VxRealWord(operands[k]);
    CMDOPS(opcode, subtype, words, count);
}

// Packs two codes per word, the first in the high byte, so 72 and 73 become 18505. The header
// carries the number of characters, not of words: five codes fill three words, and the low byte of
// the last stays zero.
void CMDCHR(std::int32_t opcode, std::int32_t subtype, const std::int32_t* codes, std::int32_t n) {
    auto& s = Core();
    const std::int32_t count = std::clamp(n, 0, 2 * (kVxBufferWords - 2));
    const std::int32_t words = (count + 1) / 2;
    s.buffer[0] = words + 1;
    s.buffer[1] = opcode + 16 * subtype + 256 * count;
    for (int k = 0; k < words; ++k) {
        const std::int32_t first = codes[2 * k] & 255;
        const std::int32_t second = 2 * k + 1 < count ? codes[2 * k + 1] & 255 : 0;
        s.buffer[static_cast<std::size_t>(2 + k)] = first * 256 + second;
    }
    PUTCMD();
}

// ---------------------------------------------------------------- the line kernel

void LINKRN() {
    auto& s = Core();
    Transform(s.point);
    // A relative target was transformed with w 0, so adding the old tpos gives the end point and
    // restores its w.
    if (s.move_mode > 0)
        for (int k = 0; k < 4; ++k) s.point[static_cast<std::size_t>(k)] += s.tpos[static_cast<std::size_t>(k)];
    std::int32_t state = 0;
    if (s.line_type != 0) {
        Divide(s.point, s.clip_end.data());
        if (s.clipping || s.position_unsent != 0) Divide(s.tpos, s.clip_start.data());
        if (s.clipping) {
            state = CLPSEG(s.clip_start.data(), s.clip_end.data());
            s.clip_state = state;
            // Nothing of the line is visible. The position still advances, so that the next line
            // starts from the true end.
            if (state == 4) {
                s.tpos = s.point;
                s.position_unsent = 1;
                return;
            }
        }
        // States 1 and 3 mean that the clipper shifted the start, so the device must move there
        // even if it knew the old position.
        if (s.position_unsent != 0 || state == 1 || state == 3) SendPoint(1, s.clip_start.data());
        if (s.line_type != s.line_type_sent) {
            MKCMD(8, 1, s.line_type);
            s.line_type_sent = s.line_type;
        }
        SendPoint(kSegmentSubtype[std::clamp(s.move_mode, 0, 3)], s.clip_end.data());
        s.position_unsent = 0;
        // In mode 3 the point only serves as a reference for text, so tpos stays at the old place.
        if (s.move_mode == 3) return;
    }
    s.tpos = s.point;
    // From state 2 up the device stopped at the clipped end, not at the true one, so the next line
    // must send a move first.
    if (state >= 2 || s.line_type == 0) s.position_unsent = 1;
}

// Brings the user position in line with point before LINKRN transforms it. In mode 0 the point is
// absolute and gets w 1; in other modes it is a displacement with w 0. Two-dimensional calls leave
// the z of the position alone: an absolute point borrows it, a relative one gets a zero step.
void MOVPNT() {
    auto& s = Core();
    auto& p = s.point;
    auto& u = s.position;
    if (s.move_mode == 0) {
        u[0] = p[0];
        u[1] = p[1];
        if (s.two_dimensional != 0) {
            p[2] = u[2];
        } else {
            u[2] = p[2];
        }
        p[3] = 1.0f;
    } else {
        u[0] += p[0];
        u[1] += p[1];
        if (s.two_dimensional != 0) {
            p[2] = 0.0f;
        } else {
            u[2] += p[2];
        }
        p[3] = 0.0f;
    }
    LINKRN();
}

// Runs a displacement in x and y through the kernel without touching the user position.
void MOVVEC() {
    auto& s = Core();
    s.point[2] = 0.0f;
    s.point[3] = 0.0f;
    LINKRN();
}

void LINWRK(std::int32_t routine, std::int32_t relative) {
    auto& s = Core();
    auto& p = s.point;
    auto& u = s.position;
    if (relative == 0) {
        u = {p[0], p[1], p[2]};
        p[3] = 1.0f;
        s.move_mode = 0;
    } else {
        for (int k = 0; k < 3; ++k) u[static_cast<std::size_t>(k)] += p[static_cast<std::size_t>(k)];
        p[3] = 0.0f;
        s.move_mode = 1;
    }
    if (!ENTCHK(routine, 0)) return;
    VxSetArgument(s.line_type_argument);
    ARGRNG(s.line_type, 0, 255);
    // ARGRNG signals code 113, whose severity 3 ends the program. It comes back only while the
    // fatal close is running, and this test then keeps the bad type from the kernel.
    if (s.line_type < 0 || s.line_type > 255) return;
    LINKRN();
}

namespace {

// The argument number travels with the type so that a range error names the right position: 3 for
// LINE and LINER, 4 for LINE3. LINWRK replaces the zero w.
void Line(std::int32_t routine, std::int32_t argument, float x, float y, float z,
          std::int32_t ltype, std::int32_t relative) {
    auto& s = Core();
    s.line_type = ltype;
    s.line_type_argument = argument;
    s.point = {x, y, z, 0.0f};
    LINWRK(routine, relative);
}

}  // namespace

// The current z is passed in, so a two-dimensional line stays at its present depth.
void LINE(float x, float y, std::int32_t ltype) { Line(106, 3, x, y, Core().position[2], ltype, 0); }
void LINE3(float x, float y, float z, std::int32_t ltype) { Line(104, 4, x, y, z, ltype, 0); }
void LINER(float dx, float dy, std::int32_t ltype) { Line(107, 3, dx, dy, 0.0f, ltype, 1); }

// ---------------------------------------------------------------- polygons

void POLY(const float* x, const float* y, std::int32_t n, std::int32_t itype) {
    if (!ENTCHK(134, 0)) return;
    // POLWRK reads only z[0] for routine 134, so one element is enough.
    const float z[1] = {Core().position[2]};
    POLWRK(134, x, y, z, n, itype);
}

void POLY3(const float* x, const float* y, const float* z, std::int32_t n, std::int32_t itype) {
    if (!ENTCHK(132, 0)) return;
    POLWRK(132, x, y, z, n, itype);
}

// Types 1 and 2 send the outline to the device between two 8/11 commands. Higher types are
// collected for HATPOL or FILPOL, or fall back to bracket 2 when the device has area bit 32 but
// none of bits 2, 4 and 8.
void POLWRK(std::int32_t routine, const float* x, const float* y, const float* z, std::int32_t n,
            std::int32_t itype) {
    auto& s = Core();
    auto& store = voxa_detail::Polygons();
    const bool flat = routine == 134;
    VxSetArgument(flat ? 3 : 4);
    ARGRNG(n, 3, voxa_detail::kPolygonVertices);
    VxSetArgument(flat ? 4 : 5);
    ARGRNG(itype, 1, 127);
    if (n < 3 || n > voxa_detail::kPolygonVertices || itype < 1 || itype > 127) return;
    s.two_dimensional = flat ? 1 : 0;

    const std::int32_t area = VxDeviceRecord(s.current_slot).area_caps;
    std::int32_t kind = itype;
    if (itype >= 3) {
        kind = (area & 32) != 0 ? 4 : 3;
        MKCMD(12, 1, kind == 4 ? 2 : 1);
    }
    const bool clip = s.clipping;
    // LINKRN would clip each edge as a separate line and leave the outline open, so CLPPOL clips
    // the whole polygon instead. Each later exit must restore the flag.
    s.clipping = false;
    bool collect = kind == 3;
    std::int32_t bracket = itype;
    if (kind == 4) {
        if ((area & (2 | 4 | 8)) != 0) {
            collect = true;
        } else {
            kind = 2;
            bracket = 2;
        }
    }
    if (!collect) MKCMD(8, 11, bracket);

    auto vertex = [&](std::int32_t k) {   // 0-based
        return std::array<float, 3>{x[k], y[k], flat ? z[0] : z[k]};
    };
    const auto first = vertex(0);
    s.position = first;

    std::int32_t count = 0;
    bool cut_short = false;
    // One step more than there are vertices returns to the first and closes the outline. With n =
    // 4 the clipper sees pens 0, 1, 1, 1, -1.
    for (std::int32_t step = 0; step <= n; ++step) {
        const std::int32_t k = step == n ? 0 : step;
        const auto v = vertex(k);
        s.point = {v[0], v[1], v[2], 1.0f};
        if (clip) {
            std::int32_t pen = step == 0 ? 0 : step == n ? -1 : 1;
            if (pen != -1) Transform(s.point);
            count = CLPPOL(pen, collect ? 1 : 0, store.cx.data(), store.cy.data(), store.cz.data());
            if (collect && count >= voxa_detail::kPolygonVertices) {
                ERRSIG(512, count);
                // Code 512 has severity 2, so ERRSIG returns and the polygon goes on with the
                // vertices gathered so far.
                cut_short = step < n;
                break;
            }
        } else if (!collect) {
            s.line_type = step == 0 ? 0 : 1;
            s.move_mode = 0;
            LINKRN();
        } else if (step > 0) {
            // Step 0 is skipped and step n stores vertex 0 last: a triangle is kept in the order
            // 1, 2, 0.
            store.x[static_cast<std::size_t>(step - 1)] = v[0];
            store.y[static_cast<std::size_t>(step - 1)] = v[1];
            store.z[static_cast<std::size_t>(step - 1)] = v[2];
        }
    }

    if (clip || collect) {
        // The clipper and the fill send their own moves and draws: the next line starts at the
        // first vertex, where the user position is, with a move.
        s.point = {first[0], first[1], first[2], 1.0f};
        Transform(s.point);
        s.tpos = s.point;
        s.position_unsent = 1;
    }
    if (!collect) {
        MKCMD(8, 11, 0);
    } else {
        std::int32_t m = n;
        const float* px = store.x.data();
        const float* py = store.y.data();
        const float* pz = store.z.data();
        if (clip) {
            // A completed clip counts the closing vertex too, which the fill does not want; a cut
            // one has none yet.
            m = cut_short ? count : count - 1;
            // The clipped vertices are in transformed space, while unclipped ones are stored in
            // user coordinates. The inverse brings both to the same form for the fill.
            if (s.matrix_set && m > 0) {
                VxMatrix inverse = s.matrix;
                std::int32_t status = 0;
                INVM44(inverse.data(), status);
                if (status != 0) {
                    ERRSIG(503, 0);
                    s.clipping = clip;
                    return;
                }
                for (std::int32_t k = 0; k < m; ++k) {
                    const auto i = static_cast<std::size_t>(k);
                    float q[4] = {store.cx[i], store.cy[i], store.cz[i], 1.0f};
                    VMUL44(q, inverse.data(), q);
                    store.cx[i] = q[0] / q[3];
                    store.cy[i] = q[1] / q[3];
                    store.cz[i] = q[2] / q[3];
                }
            }
            px = store.cx.data();
            py = store.cy.data();
            pz = store.cz.data();
        }
        // Clipping may leave fewer than three vertices, and then there is no area to fill.
        if (m >= 3) {
            voxa_detail::Fill().type = itype;
            if (kind == 3) {
                HATPOL(px, py, pz, m);
            } else {
                FILPOL(px, py, pz, m);
            }
        }
    }
    s.clipping = clip;
}

}  // namespace quillane
