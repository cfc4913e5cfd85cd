// graphics/core/transform.cpp: the current transformation with its combination mode and save
// stack, the window and the viewport, the conversions between user, window and NDC coordinates,
// and the 4 x 4 matrix routines.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;

namespace {

// Keeps the current 4 x 4 matrix, the window and the viewport, and takes points through them. The
// routines that build a translation, scaling, rotation or view hand their matrix to CMBTRN, which
// alone decides the order of the product. Matrices are stored by column and act on column vectors,
// so the right-hand factor of a product reaches a point first. A point goes from user to window
// coordinates through the matrix and a division by w, then to NDC by scaling about the viewport
// centre; the reverse conversions undo these steps. While matrix_set is false, user and window
// coordinates are the same.
constexpr float kSmallest = 1e-6f;

// Turns a 1-based row and column into the index of column storage: row 1, column 4, the x
// translation, is element 12.
constexpr int At(int row, int column) { return 4 * (column - 1) + (row - 1); }

VxMatrix Identity() {
    VxMatrix m{};
    IDNM44(m.data());
    return m;
}

// Sends the window (size and centre of x, y, z) to the device.
void SendWindow() {
    const auto& s = Core();
    const float operands[6] = {s.window_size[0], s.window_centre[0], s.window_size[1],
                               s.window_centre[1], s.window_size[2], s.window_centre[2]};
    CMDOPS(4, 11, operands, 6);
}

// Takes pairs of low and high limits, two or three by dims. With two, the z values stay as they
// were.
void SetWindow(int dims, const float* limits) {
    auto& s = Core();
    VxSetArgument(1);
    s.window_dims = dims;
    for (int k = 0; k < dims; ++k) {
        const float size = limits[2 * k + 1] - limits[2 * k];
        // Written as a negated test so that a NaN size is refused along with empty and reversed
        // limits. The argument number names the low limit: 1 for x, 3 for y, 5 for z.
        if (!(size >= kSmallest)) {
            ERRSIG(152, 2 * k + 1);
            return;
        }
        s.window[2 * k] = limits[2 * k];
        s.window[2 * k + 1] = limits[2 * k + 1];
        s.window_size[k] = size;
        s.window_centre[k] = limits[2 * k] + size / 2.0f;
    }
    s.window_tolerance = kSmallest * s.window_size[0];
    // Until CSIZES is called, the character size follows the window: 1/80 of its width and 1/40 of
    // its height, so a 100 by 100 window gives 1.25 and 2.5.
    if (!s.char_size_set) {
        s.char_w = 0.0125f * std::fabs(s.window_size[0]);
        s.char_h = 0.025f * std::fabs(s.window_size[1]);
    }
    // With a segment open the device is told at once.
    if (s.segment > 0) SendWindow();
}

// The view transformation of PERS and AXON: the view direction becomes the third row; the fourth
// row puts the eye at distance d along v for a perspective.
void View(std::int32_t routine, float x, float y, float z, bool perspective) {
    if (!ENTCHK(routine, -1)) return;
    const auto& s = Core();
    const float d = std::sqrt(x * x + y * y + z * z);
    // The direction is divided by d, so a vector no longer than the window tolerance is refused.
    if (!(d > s.window_tolerance)) {
        ERRSIG(113, 0);
        return;
    }
    const float nx = x / d, ny = y / d, nz = z / d;
    // The length of the direction in the x-z plane. It goes to 0 as the view turns towards the y
    // axis, and the first two rows below divide by it.
    const float f = std::sqrt(x * x + z * z);
    VxMatrix t = Identity();
    auto row = [&](int i, float a, float b, float c, float e) {
        t[At(i, 1)] = a;
        t[At(i, 2)] = b;
        t[At(i, 3)] = c;
        t[At(i, 4)] = e;
    };
    if (f / d >= 1e-5f) {
        // The first row is level, with no y part, and the second is at right angles to it and to
        // the view, so y points upwards in the picture. A view along z gives the identity here.
        row(1, z / f, 0.0f, -x / f, 0.0f);
        row(2, -ny * x / f, (nx * x + nz * z) / f, -ny * z / f, 0.0f);
    } else {
        // Looking almost straight along y there is no level direction to derive, so x is kept as
        // the first row.
        row(1, 1.0f, 0.0f, 0.0f, 0.0f);
        row(2, 0.0f, nz, -ny, 0.0f);
    }
    row(3, nx, ny, nz, 0.0f);
    if (perspective) {
        // Makes w = 1 - (n . p) / d: 1 at the origin and 0 at the eye. With the eye at (0, 0, 5),
        // a point at z = 2.5 has w = 0.5 and is drawn twice as large.
        row(4, -nx / d, -ny / d, -nz / d, 1.0f);
    } else {
        row(4, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    CMBTRN(t.data());
}

// q := m (x, y, z, 1), then divided by its w.
void Project(const float* m, float x, float y, float z, float& xo, float& yo, float& zo) {
    const float p[4] = {x, y, z, 1.0f};
    float q[4];
    VMUL44(p, m, q);
    xo = q[0] / q[3];
    yo = q[1] / q[3];
    zo = q[2] / q[3];
}

}  // namespace

namespace voxa_detail {

// Puts the pipeline into its starting state: unit window size, identity matrix, empty stack, no
// clipping.
void InitPipeline() {
    auto& s = Core();
    s.window_size = {1.0f, 1.0f, 1.0f};
    s.window_centre = {0.5f, 0.5f, 0.5f};
    s.char_size_set = false;
    s.matrix = Identity();
    s.matrix_set = false;
    s.combine_mode = 0;
    s.stack_depth = 0;
    s.stack_modes = 0;
    s.inverse = {};
    s.inverse_valid = false;
    s.retain = 0;
    // All flags start raised, so the first text sent to a device carries every attribute instead
    // of relying on what the device holds.
    s.changed_proportions = s.changed_font = s.changed_justification = s.changed_marker_size = 1;
    // The homogeneous origin: w must be 1, since positions are divided by it.
    s.tpos = {0.0f, 0.0f, 0.0f, 1.0f};
    s.point = {};
    s.line_type = 0;
    s.move_mode = 0;
    s.position_unsent = 0;
    s.line_type_sent = 1;
    s.two_dimensional = 0;
    s.clipping = false;
    s.clip_state = 0;
}

}  // namespace voxa_detail

// ---------------------------------------------------------------- window and viewport

void WINDW(float xmin, float xmax, float ymin, float ymax) {
    if (!ENTCHK(20, -1)) return;
    const float limits[4] = {xmin, xmax, ymin, ymax};
    SetWindow(2, limits);
}

void WINDW3(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax) {
    if (!ENTCHK(21, -1)) return;
    const float limits[6] = {xmin, xmax, ymin, ymax, zmin, zmax};
    SetWindow(3, limits);
}

void VPORT(float xmin, float xmax, float ymin, float ymax) {
    if (!ENTCHK(40, 3)) return;
    auto& s = Core();
    VxSetArgument(1);
    const float limits[4] = {xmin, xmax, ymin, ymax};
    for (int k = 0; k < 2; ++k) {
        const float size = limits[2 * k + 1] - limits[2 * k];
        if (!(size >= kSmallest)) {
            ERRSIG(152, 2 * k + 1);
            return;
        }
        s.viewport[2 * k] = size;
        s.viewport[2 * k + 1] = limits[2 * k] + size / 2.0f;
    }
    s.viewport_dims = 2;
}

// ---------------------------------------------------------------- the current transformation

void IDEN() {
    if (!ENTCHK(26, -1)) return;
    // The matrix is reset as well as the flag because WINUSR inverts it without looking at
    // matrix_set.
    Core().matrix = Identity();
    Core().matrix_set = false;
}

void TRAN(const float* matrix) {
    if (!ENTCHK(24, -1)) return;
    // Replaces the matrix whatever the combination mode; the caller supplies 16 values stored by
    // column.
    std::copy_n(matrix, 16, Core().matrix.begin());
    Core().matrix_set = true;
}

void SAVTRN(float* matrix) {
    if (!ENTCHK(34, -1)) return;
    std::copy(Core().matrix.begin(), Core().matrix.end(), matrix);
}

// Joins t to the current matrix. In mode 0 t is the right-hand factor and acts on points before
// what is already there; in mode 1 it acts after. The first matrix is simply taken over.
void CMBTRN(const float* t) {
    auto& s = Core();
    if (!s.matrix_set) {
        std::copy_n(t, 16, s.matrix.begin());
        s.matrix_set = true;
    } else if (s.combine_mode == 0) {
        // The result may overwrite a factor because MATM44 builds it in a local array first.
        MATM44(s.matrix.data(), t, s.matrix.data());
    } else {
        MATM44(t, s.matrix.data(), s.matrix.data());
    }
}

void COMP(const float* matrix) {
    if (!ENTCHK(25, -1)) return;
    VxMatrix t{};
    std::copy_n(matrix, 16, t.begin());
    CMBTRN(t.data());
}

void XLAT3(float dx, float dy, float dz) {
    if (!ENTCHK(28, -1)) return;
    VxMatrix t = Identity();
    t[At(1, 4)] = dx;
    t[At(2, 4)] = dy;
    t[At(3, 4)] = dz;
    CMBTRN(t.data());
}

void SCAL(float factor, std::int32_t axis) {
    if (!ENTCHK(30, -1)) return;
    VxSetArgument(2);
    ARGRNG(axis, 0, 3);
    // Tested here as well, so an axis outside 0 to 3 leaves the matrix unchanged. Axis 0 scales
    // all three.
    if (axis < 0 || axis > 3) return;
    VxMatrix t = Identity();
    for (int k = 1; k <= 3; ++k)
        if (axis == 0 || axis == k) t[At(k, k)] = factor;
    CMBTRN(t.data());
}

void ROTAD(float degrees, std::int32_t axis) {
    if (!ENTCHK(33, -1)) return;
    VxSetArgument(2);
    ARGRNG(axis, 1, 3);
    if (axis < 1 || axis > 3) return;
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    VxMatrix t = Identity();
    // The two axes of the plane turned, in the order that makes (i, j) = (c, -s; s, c).
    const int i = axis == 1 ? 2 : axis == 2 ? 3 : 1;
    const int j = axis == 1 ? 3 : axis == 2 ? 1 : 2;
    // A positive angle turns i towards j: 90 degrees about axis 3 takes (1, 0, 0) to (0, 1, 0).
    t[At(i, i)] = c;
    t[At(i, j)] = -s;
    t[At(j, i)] = s;
    t[At(j, j)] = c;
    CMBTRN(t.data());
}

void PERS(float x, float y, float z) { View(37, x, y, z, true); }
void AXON(float x, float y, float z) { View(38, x, y, z, false); }

void MODTRN(std::int32_t mode) {
    if (!ENTCHK(23, -1)) return;
    VxSetArgument(1);
    ARGRNG(mode, 0, 1);
    // Only 0 and 1 may be stored, since BGNTRN packs the mode into a single bit.
    if (mode == 0 || mode == 1) Core().combine_mode = mode;
}

// Saves the matrix, its flag and the combination mode, up to 10 deep. The current values stay in
// force, so later routines build on them.
void BGNTRN() {
    if (!ENTCHK(35, -1)) return;
    auto& s = Core();
    if (s.stack_depth >= 10) {
        ERRSIG(162, s.stack_depth);
        return;
    }
    if (s.stack_depth == 0) s.stack_modes = 0;
    s.stack_matrix[static_cast<std::size_t>(s.stack_depth)] = s.matrix;
    s.stack_set[static_cast<std::size_t>(s.stack_depth)] = s.matrix_set;
    s.stack_depth += 1;
    // The newest mode is the lowest bit: saving modes 1, 0 and 1 gives 1, 2 and 5.
    s.stack_modes = s.combine_mode + 2 * s.stack_modes;
}

void ENDTRN() {
    if (!ENTCHK(36, -1)) return;
    auto& s = Core();
    if (s.stack_depth <= 0) {
        ERRSIG(162, s.stack_depth);
        return;
    }
    s.stack_depth -= 1;
    s.matrix = s.stack_matrix[static_cast<std::size_t>(s.stack_depth)];
    s.matrix_set = s.stack_set[static_cast<std::size_t>(s.stack_depth)];
    // Takes the modes back in reverse order: 5 gives 1 and leaves 2, which gives 0 and leaves 1.
    s.combine_mode = s.stack_modes & 1;
    s.stack_modes /= 2;
}

// ---------------------------------------------------------------- conversions

void USRWIN(float x, float y, float z, float& xo, float& yo, float& zo) {
    if (!ENTCHK(250, -1)) return;
    const auto& s = Core();
    if (s.matrix_set) {
        Project(s.matrix.data(), x, y, z, xo, yo, zo);
    } else {
        xo = x;
        yo = y;
        zo = z;
    }
}

// Takes window coordinates back through the inverse matrix. Mode 1 always computes the inverse
// again; mode 0 reuses the stored one. The routines that change the matrix do not clear
// inverse_valid, so a caller must use mode 1 after a change.
void WINUSR(std::int32_t mode, float x, float y, float z, float& xo, float& yo, float& zo) {
    if (!ENTCHK(249, -1)) return;
    VxSetArgument(1);
    ARGRNG(mode, 0, 1);
    auto& s = Core();
    if (mode == 1 || !s.inverse_valid) {
        // Works on a copy, because INVM44 overwrites its input and leaves it half reduced when it
        // fails.
        s.inverse = s.matrix;
        std::int32_t status = 0;
        INVM44(s.inverse.data(), status);
        s.inverse_valid = status == 0;
        if (status != 0) {
            ERRSIG(503, 0);
            // The outputs are not written in this case, so a caller that goes on must have set
            // them beforehand.
            return;
        }
    }
    Project(s.inverse.data(), x, y, z, xo, yo, zo);
}

void WINNDC(float x, float y, float z, float& xo, float& yo, float& zo) {
    if (!ENTCHK(248, -1)) return;
    const auto& s = Core();
    const float in[3] = {x, y, z};
    float out[3];
    // With window 0 to 10 and viewport size 0.4 about 0.4, x = 2.5 gives (0.25 - 0.5) * 0.4 + 0.4
    // = 0.3.
    for (int k = 0; k < 3; ++k)
        out[k] = ((in[k] - s.window[2 * k]) / s.window_size[k] - 0.5f) * s.viewport[2 * k] +
                 s.viewport[2 * k + 1];
    xo = out[0];
    yo = out[1];
    zo = out[2];
}

void NDCWIN(float x, float y, float z, float& xo, float& yo, float& zo) {
    if (!ENTCHK(247, -1)) return;
    const auto& s = Core();
    const float in[3] = {x, y, z};
    float out[3];
    // The inverse of WINNDC: in the same example 0.3 gives (0.3 - 0.4 + 0.2) * 10 / 0.4 = 2.5.
    for (int k = 0; k < 3; ++k)
        out[k] = (in[k] - s.viewport[2 * k + 1] + 0.5f * s.viewport[2 * k]) * s.window_size[k] /
                     s.viewport[2 * k] +
                 s.window[2 * k];
    xo = out[0];
    yo = out[1];
    zo = out[2];
}

// ---------------------------------------------------------------- 4 x 4 matrices

void IDNM44(float* m) {
    std::fill_n(m, 16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Computes r = a b. The sum is built in a local array, so r may be the same storage as a or b.
void MATM44(const float* a, const float* b, float* r) {
    float out[16] = {};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            const float aik = a[4 * k + i];
            if (aik == 0.0f) continue;
            for (int j = 0; j < 4; ++j) out[4 * j + i] += aik * b[4 * j + k];
        }
    std::copy_n(out, 16, r);
}

// Computes q = m p for a column vector; q may be p itself, which PNTOUT relies on.
void VMUL44(const float* p, const float* m, float* q) {
    float out[4] = {};
    for (int k = 0; k < 4; ++k) {
        const float pk = p[k];
        if (pk == 0.0f) continue;
        for (int i = 0; i < 4; ++i) out[i] += pk * m[4 * k + i];
    }
    std::copy_n(out, 4, q);
}

// Inverts m in place. It is first scaled so that one pivot limit suits matrices of any size, then
// reduced, and the exchanges and scaling are undone at the end. With status -1 the contents of m
// are no longer usable.
void INVM44(float* m, std::int32_t& status) {
    auto a = [m](int i, int j) -> float& { return m[4 * j + i]; };   // 0-based row, column
    float column_scale[4], row_scale[4];
    for (int j = 0; j < 4; ++j) {
        float big = 0.0f;
        for (int i = 0; i < 4; ++i) big = std::max(big, std::fabs(a(i, j)));
        // A column of zeros keeps the scale 1 to avoid dividing by 0; the pivot test then reports
        // the matrix as singular.
        column_scale[j] = big > 0.0f ? 1.0f / big : 1.0f;
        for (int i = 0; i < 4; ++i) a(i, j) *= column_scale[j];
    }
    for (int i = 0; i < 4; ++i) {
        float big = 0.0f;
        for (int j = 0; j < 4; ++j) big = std::max(big, std::fabs(a(i, j)));
        // Rows are only scaled up, since the column scaling has already brought the entries down
        // to about 1 at most.
        row_scale[i] = big > 0.0f && big < 1.0f ? 1.0f / big : 1.0f;
        for (int j = 0; j < 4; ++j) a(i, j) *= row_scale[i];
    }
    // Gauss-Jordan elimination with full pivoting.
    int used[4] = {0, 0, 0, 0};
    int pivot_row[4], pivot_column[4];
    for (int step = 0; step < 4; ++step) {
        float big = 0.0f;
        int row = 0, column = 0;
        for (int i = 0; i < 4; ++i) {
            if (used[i] == 1) continue;
            for (int j = 0; j < 4; ++j) {
                if (used[j] != 0) continue;
                // Starting from 0 with >= lets even a zero entry be chosen, so row and column name
                // an unused pair when the rest is all zeros.
                if (std::fabs(a(i, j)) >= big) {
                    big = std::fabs(a(i, j));
                    row = i;
                    column = j;
                }
            }
        }
        used[column] += 1;
        if (used[column] > 1 || big <= 1e-6f) {
            status = -1;
            return;
        }
        // Brings the pivot onto the diagonal, so used can mark row and column with the same index.
        if (row != column)
            for (int j = 0; j < 4; ++j) std::swap(a(row, j), a(column, j));
        pivot_row[step] = row;
        pivot_column[step] = column;
        const float inverse_pivot = 1.0f / a(column, column);
        // Putting 1 in place of the pivot before the division lets the inverse grow in the same
        // storage; the 0 put in each other row below serves the same purpose.
        a(column, column) = 1.0f;
        for (int j = 0; j < 4; ++j) a(column, j) *= inverse_pivot;
        for (int i = 0; i < 4; ++i) {
            if (i == column) continue;
            const float factor = a(i, column);
            a(i, column) = 0.0f;
            for (int j = 0; j < 4; ++j) a(i, j) -= a(column, j) * factor;
        }
    }
    // Exchanged rows of the matrix are exchanged columns of its inverse, and they must be undone
    // in reverse order, last step first.
    for (int step = 3; step >= 0; --step) {
        if (pivot_row[step] == pivot_column[step]) continue;
        for (int i = 0; i < 4; ++i) std::swap(a(i, pivot_row[step]), a(i, pivot_column[step]));
    }
    // (R M C)^-1 = C^-1 M^-1 R^-1, so M^-1 = C (R M C)^-1 R.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) a(i, j) *= column_scale[i] * row_scale[j];
    status = 0;
}

}  // namespace quillane
