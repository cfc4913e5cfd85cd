// shell/results/rs2nd.cpp: the checks the second-order statistics make before computing (the
// set of direction pairs stored for a Froude number, the grid of frequency pairs of one
// direction pair) and the motion of a point from the six rigid-body motions.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/matlib/matlib.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using rs::FieldSet;

// Puts together the severity 2 message that both set checks give for an unknown name. It only
// reports; the caller sets status -1 itself.
void NamedLine(std::string_view name, std::string_view tail) {
    MSGPUT("Second order transfer function named");
    MSGATX(1, rs::Trim(rs::KeyText(name)));
    MSGATX(1, tail);
    MSGUSE(2);
}

// The bound is inclusive: a difference exactly equal to the tolerance still counts as a match.
bool Within(float tolerance, float a, float b) { return tolerance >= std::fabs(a - b); }

// One tolerance set for each check, kept between calls: a setting missing from the store leaves
// the value read last, so neither check's fallback depends on the other.
struct SecondState {
    rs::Tolerances set_tol, grid_tol;
};
SecondState second;

}  // namespace

// Works in two passes over the pairs kept for the Froude number: the first direction of each
// builds the list, then each second direction must be found in it. The sort comes last, so a
// return with status 1 or -2 leaves the list in stored order.
void RS2TCD(std::string_view name, float froude, std::int32_t square, std::int32_t capacity,
            std::int32_t& count, float* directions, std::int32_t& status) {
    count = 0;
    status = 0;
    rs::Tolerances& tol = second.set_tol;
    tol.Read(false);
    static FieldSet h{"2TC.NAM", "2TC.DI1", "2TC.DI2", "2TC.FWS"};
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0) {
        NamedLine(name, "does not exist. Cannot read set of directions.");
        status = -1;
        return;
    }
    rs::Scratch& w = rs::Work();
    const std::int32_t n1 = rs::ReadDirections(h[1], rec, w.dir1.data());
    // An empty list here or below means no pair is stored, which gives count 0 with status 0 and
    // no message.
    if (n1 == 0) return;
    const std::int32_t n2 = rs::ReadDirections(h[2], rec, w.dir2.data());
    if (n2 == 0) return;
    const std::int32_t nf = rs::ReadReals(h[3], rec, rs::kMaxStoreFroude, w.froude.data());
    if (nf == 0) return;
    std::vector<std::int32_t> kept;
    // The three lists run in parallel, one entry per pair, so the shortest one bounds the walk;
    // beyond its length an entry has no complete pair.
    for (std::int32_t k = 0; k < std::min({nf, n1, n2}); ++k)
        if (Within(tol.froude, froude, w.froude[static_cast<std::size_t>(k)])) kept.push_back(k);
    if (kept.empty()) return;
    if (capacity < 1) {
        status = 1;
        return;
    }
    directions[0] = w.dir1[static_cast<std::size_t>(kept[0])];
    count = 1;
    for (std::size_t p = 1; p < kept.size(); ++p) {
        const float d = w.dir1[static_cast<std::size_t>(kept[p])];
        bool listed = false;
        for (std::int32_t i = 0; i < count && !listed; ++i) listed = Within(tol.direction, d, directions[i]);
        if (listed) continue;
        // Tested only for a direction not yet listed, so a set of exactly capacity directions
        // passes.
        if (count >= capacity) {
            status = 1;
            return;
        }
        directions[count++] = d;
    }
    const auto n = static_cast<std::int32_t>(kept.size());
    // With 3 distinct directions, 9 pairs must have been kept; 8 give -2. Only the lowest bit of
    // square matters.
    if ((square & 1) != 0 && n != count * count) {
        status = -2;
        return;
    }
    for (std::int32_t k : kept) {
        const float d = w.dir2[static_cast<std::size_t>(k)];
        bool listed = false;
        for (std::int32_t i = 0; i < count && !listed; ++i) listed = Within(tol.direction, d, directions[i]);
        if (!listed) {
            status = -2;
            return;
        }
    }
    // Entries before e are already ascending, and the inner loop carries entry e into place: 90,
    // 0, 45 becomes 0, 90, 45 and then 0, 45, 90.
    for (std::int32_t e = 1; e < count; ++e)
        for (std::int32_t k = 0; k < e; ++k)
            if (directions[k] > directions[e]) std::swap(directions[k], directions[e]);
}

// Finds N from the point where the first frequency list starts to repeat, then checks every entry
// of both lists against that N x N layout. With N = 2 and frequencies 0.4 and 0.5, the first list
// reads 0.4, 0.5, 0.4, 0.5 and the second 0.4, 0.4, 0.5, 0.5.
void RS2TDF(std::string_view name, float direction1, float direction2, float froude,
            std::int32_t capacity, std::int32_t& count, float* frequencies, std::int32_t& status) {
    count = 0;
    status = 0;
    rs::Tolerances& tol = second.grid_tol;
    tol.Read(true);
    static FieldSet h{"2TC.NAM", "2TC.DI1", "2TC.DI2", "2TC.FWS", "2TC.TFD", "2TD.FR1", "2TD.FR2"};
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0) {
        NamedLine(name, "does not exist. Cannot return the set of frequencies");
        status = -1;
        return;
    }
    rs::Scratch& w = rs::Work();
    rs::PairIndex index;
    index.directions = rs::ReadDirections(h[1], rec, w.dir1.data());
    index.directions2 = rs::ReadDirections(h[2], rec, w.dir2.data());
    index.froudes = rs::ReadReals(h[3], rec, rs::kMaxList, w.froude.data());
    index.addresses = rs::ReadInts(h[4], rec, rs::kMaxList, w.address.data());
    const std::int32_t k = rs::FindPair(index, std::min(index.froudes, index.addresses), direction1,
                                        direction2, true, froude, tol);
    if (k == 0) {
        MSGPUT("Second order transfer function");
        MSGATX(1, rs::Trim(rs::KeyText(name)));
        MSGATX(1, "for wave directions $$$$G$$$ $$$$G$$$");
        MSGFRE(direction1);
        MSGFRE(direction2);
        MSGATX(1, "has no data. Cannot return the set of frequencies");
        MSGUSE(2);
        status = -1;
        return;
    }
    // FindPair counts positions from 1 and keeps 0 for no match, hence the k - 1.
    const std::int32_t data = w.address[static_cast<std::size_t>(k - 1)];
    float* fr1 = w.buffer.data();
    const std::int32_t p = rs::ReadReals(h[5], data, rs::kMaxList, fr1);
    // The second list goes into the same buffer directly behind the p values of the first, so the
    // two together are limited to kMaxList entries.
    float* fr2 = fr1 + p;
    const std::int32_t m = rs::ReadReals(h[6], data, rs::kMaxList - p, fr2);
    if (m < 1 || p < m) {
        status = -2;
        return;
    }
    if (capacity < 1) {
        status = 1;
        return;
    }
    frequencies[0] = fr1[0];
    count = 1;
    for (std::int32_t j = 2; j <= m; ++j) {
        // The return of the first frequency ends the first row. This test must precede the
        // capacity test, or a grid of exactly capacity frequencies would be refused.
        if (Within(tol.frequency, fr1[j - 1], frequencies[0])) break;
        if (j > capacity) {
            status = 1;
            return;
        }
        frequencies[j - 1] = fr1[j - 1];
        count = j;
    }
    const std::int32_t n = count;
    // Widened to 64 bits so that the square of n cannot overflow.
    if (static_cast<std::int64_t>(m) != static_cast<std::int64_t>(n) * n) {
        status = -2;
        return;
    }
    for (std::int32_t b = 2; b <= n; ++b)
        for (std::int32_t j = 1; j <= n; ++j)
            if (!Within(tol.frequency, fr1[(b - 1) * n + j - 1], frequencies[j - 1])) {
                status = -2;
                return;
            }
    // The second list must stay constant within a row b and equal that row's frequency, whereas
    // the first list runs through all frequencies in every row.
    for (std::int32_t b = 1; b <= n; ++b)
        for (std::int32_t j = 1; j <= n; ++j)
            if (!Within(tol.frequency, fr2[(b - 1) * n + j - 1], frequencies[b - 1])) {
                status = -2;
                return;
            }
}

// Turns the motions into the wanted quantity, then projects them on the axis at the point. Because
// motions is scaled in place, passing the same array again for acceleration or velocity would
// scale it twice.
void PNTMOT(std::int32_t n, const float* frequencies1, const float* frequencies2, std::int32_t kind,
            const float* point, float* motions, std::int32_t quantity, std::int32_t axis,
            float* result) {
    for (std::int32_t k = 0; k < n; ++k) {
        const float w = kind == 3 ? frequencies1[k] + frequencies2[k]
                                  : std::fabs(frequencies1[k] - frequencies2[k]);
        float* block = motions + 12 * k;
        if (quantity == 1) {
            // Two time derivatives of a harmonic motion multiply it by -w squared, the same real
            // factor for real and imaginary parts.
            const float s = -(w * w);
            for (int i = 0; i < 12; ++i) block[i] *= s;
        } else if (quantity == 3) {
            for (int i = 0; i < 6; ++i) {
                // Velocity is i w times the displacement, which swaps the parts; both are read
                // before either is overwritten. With w = 0.5, 2 + 4i becomes -2 + 1i.
                const float re = block[i], im = block[i + 6];
                block[i] = -im * w;
                block[i + 6] = re * w;
            }
        }
    }
    // The point relative to the current data set's motion reference point (three values from
    // index 3d - 5 of "MRP" for directory d); in "Common Data", or with none stored, the point
    // stands as given.
    float x = point[0], y = point[1], z = point[2];
    const std::int32_t d = rs::CurrentDirectory();
    if (d >= 2) {
        float mrp[3] = {0.0f, 0.0f, 0.0f};
        std::int32_t got = 3, st = 0;
        // Directory 2 reads from index 1 and directory 3 from index 4.
        DAGERA("MRP", 3, 3 * d - 5, got, mrp, st);
        if (st >= 0 && got > 0) {
            x -= mrp[0];
            y -= mrp[1];
            z -= mrp[2];
        }
    }
    // The row holds the small-rotation motion of the point: the translation along the axis plus
    // the rotations times their lever arms. For axis 3 at x = 10, y = 0, a pitch of 0.02 adds -0.2
    // to heave.
    float row[6] = {0, 0, 0, 0, 0, 0};
    if (axis == 1) {
        row[0] = 1;
        row[4] = z;
        row[5] = -y;
    } else if (axis == 2) {
        row[1] = 1;
        row[3] = -z;
        row[5] = x;
    } else {
        row[2] = 1;
        row[3] = y;
        row[4] = -x;
    }
    // Each frequency supplies two columns of six values, real then imaginary, so the 1 x 2n
    // product comes out as alternating real and imaginary parts.
    MXMULT(row, motions, result, 1, 6, 2 * n);
}

}  // namespace quillane
