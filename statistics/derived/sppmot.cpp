// statistics/derived/sppmot.cpp: the motion of a specific point from the rigid-body motions:
// first order (SPPMOT, the computation of one direction and Froude number in PNTRBM) and second
// order over every ordered pair of directions (SPPMT2).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "database/dalib/dalib.h"
#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "statistics/derived/dvint.h"
#include "statistics/response/response.h"
#include "support/matlib/matlib.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using namespace dv;

constexpr int kModes = 6;
constexpr int kRoll = 3, kPitch = 4;

// The mode (0 surge .. 5 yaw) of a first-order motion by its name.
int ModeOfName(std::string_view name) {
    static constexpr std::string_view kNames[] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH"};
    const std::string_view n = Trim(name.substr(0, std::min<std::size_t>(8, name.size())));
    for (int m = 0; m < 5; ++m)
        if (n == kNames[m]) return m;
    return 5;
}

// The row of coefficients over the six modes for the axis and lever arm r.
void AxisRow(std::int32_t axis, const float* r, float* row) {
    std::fill(row, row + kModes, 0.0f);
    if (axis == 1) {
        row[0] = 1;
        row[4] = r[2];
        row[5] = -r[1];
    } else if (axis == 2) {
        row[1] = 1;
        row[3] = -r[2];
        row[5] = r[0];
    } else {
        row[2] = 1;
        row[3] = r[1];
        row[4] = -r[0];
    }
}

const char* FirstOrderType(std::int32_t type) {
    switch (type) {
        case 1: case 4: return "RES-VAR-ACCEL";
        case 3: return "RES-VAR-VELOCITY";
        default: return "RES-VAR-DISP";
    }
}

void Mismatch(float direction, std::string_view first, std::int32_t n1, std::string_view other,
              std::int32_t n2) {
    MSGPUT("Illegal combination detected for wave direction: $$$$G$$");
    MSGFRE(direction);
    MSGPUT("No. of frequencies for variable $$$$$$$$ : $$$$$$");
    MSGFTX(Padded(first, 8));
    MSGFIN(n1);
    MSGPUT("and for corresponding variable  $$$$$$$$ : $$$$$$");
    MSGFTX(Padded(other, 8));
    MSGFIN(n2);
    MSGUSE(2);
}

// The wave elevation at the point, cos and sin of its phase per frequency. It depends on the
// direction, the frequencies and the point, not on the Froude number, so the last one is kept:
// a run over the pairs meets each direction's frequencies at every Froude number in turn (and
// in finite depth each wave number takes an iteration).
struct WaveAtPoint {
    std::int32_t n = -1;
    float x = 0, y = 0, gravity = 0, depth = 0, beta = 0;
    std::vector<float> frequencies, cos, sin;
};

const WaveAtPoint& TheWaveAtPoint(std::int32_t n, const float* point, const float* frequencies, float gravity,
                                  float depth, float beta) {
    static WaveAtPoint w;
    const auto count = static_cast<std::size_t>(n);
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (w.n == n && same(w.x, point[0]) && same(w.y, point[1]) && same(w.gravity, gravity) &&
        same(w.depth, depth) && same(w.beta, beta) &&
        std::memcmp(w.frequencies.data(), frequencies, count * sizeof(float)) == 0)
        return w;
    w.n = n;
    w.x = point[0];
    w.y = point[1];
    w.gravity = gravity;
    w.depth = depth;
    w.beta = beta;
    w.frequencies.assign(frequencies, frequencies + count);
    w.cos.resize(count);
    w.sin.resize(count);
    const float cb = std::cos(beta), sb = std::sin(beta);
    for (std::size_t j = 0; j < count; ++j) {
        const float f = frequencies[j];
        float k = 0.0f;
        if (depth <= 0.0f) {
            k = f * f / gravity;
        } else {
            int iter = 0;
            WAVNUM(f, k, gravity, depth, 1e-5f, iter);
        }
        const float p = k * (point[0] * cb + point[1] * sb);
        w.cos[j] = std::cos(p);
        w.sin[j] = std::sin(p);
    }
    return w;
}

// One direction and Froude number of the motions: where each mode's real and imaginary parts
// are, the frequencies of encounter (derivatives only) and the wave at the point (relative
// motion only).
struct PairMotion {
    float* re[kModes] = {};
    float* im[kModes] = {};
    const float* encounter = nullptr;
    const WaveAtPoint* wave = nullptr;
};

// One mode's term of the point's response: at each frequency the wave term (kWave), the
// derivative (kDerivative 1 the first, 2 the second, 0 none), the value put back (matrix only)
// and the coefficient times the value added to the sum. One loop for each case, so that no test
// is made per frequency.
template <bool kMatrix>
struct ModeTerms {
    static constexpr std::size_t s = kMatrix ? 2 * kModes : 1, os = kMatrix ? 2 : 1;
    std::size_t count;
    float* __restrict mre;
    float* __restrict mim;
    float c;
    const float* __restrict e;
    const float* __restrict wave_cos;
    const float* __restrict wave_sin;
    float* __restrict out_re;
    float* __restrict out_im;

    template <int kDerivative, bool kWave>
    void Add() const {
        for (std::size_t j = 0; j < count; ++j) {
            float re = mre[j * s], im = mim[j * s];
            if constexpr (kWave) {
                re -= wave_cos[j];
                im += wave_sin[j];
            }
            if constexpr (kDerivative == 1) {
                const float r0 = re;
                re = -e[j] * im;
                im = e[j] * r0;
            } else if constexpr (kDerivative == 2) {
                re *= -(e[j] * e[j]);
                im *= -(e[j] * e[j]);
            }
            if constexpr (kMatrix) {
                mre[j * s] = re;
                mim[j * s] = im;
            }
            out_re[j * os] += c * re;
            out_im[j * os] += c * im;
        }
    }
};

// The point's response at n frequencies, mode after mode: the wave term on heave, the
// derivative, and the row's coefficient times the mode added to the sum (which starts from
// zero), then for type 4 the gravity part of the angles as they came in. kMatrix: the modes lie
// in the motion matrix (value j of a mode at [12 j], the result's parts at [2 j]), and each
// mode after the wave term and the derivative goes back there; else every array runs on
// without gaps.
template <bool kMatrix>
void PointResponse(std::int32_t n, const PairMotion& in, const float* row, std::int32_t type,
                   std::int32_t axis, float gravity, float* out_re, float* out_im) {
    constexpr std::size_t s = ModeTerms<kMatrix>::s, os = ModeTerms<kMatrix>::os;
    const std::size_t count = static_cast<std::size_t>(n);
    // The gravity part, of the angle before anything changes it.
    static std::vector<float> angle_re, angle_im;
    const bool angle = type == 4 && (axis == 1 || axis == 2);
    if (angle) {
        const int m = axis == 1 ? kPitch : kRoll;
        angle_re.resize(count);
        angle_im.resize(count);
        for (std::size_t j = 0; j < count; ++j) {
            angle_re[j] = gravity * std::sin(in.re[m][j * s]);
            angle_im[j] = gravity * std::sin(in.im[m][j * s]);
        }
    }
    for (std::size_t j = 0; j < count; ++j) {
        out_re[j * os] = 0.0f;
        out_im[j * os] = 0.0f;
    }
    for (int m = 0; m < kModes; ++m) {
        const float* wave_cos = m == 2 && in.wave != nullptr ? in.wave->cos.data() : nullptr;
        const float* wave_sin = m == 2 && in.wave != nullptr ? in.wave->sin.data() : nullptr;
        const ModeTerms<kMatrix> t{count, in.re[m], in.im[m], row[m], in.encounter, wave_cos, wave_sin, out_re, out_im};
        const int derivative = type == 3 ? 1 : type == 1 || type == 4 ? 2 : 0;
        if (wave_cos != nullptr) {
            if (derivative == 1) t.template Add<1, true>();
            else if (derivative == 2) t.template Add<2, true>();
            else t.template Add<0, true>();
        } else {
            if (derivative == 1) t.template Add<1, false>();
            else if (derivative == 2) t.template Add<2, false>();
            else t.template Add<0, false>();
        }
    }
    if (angle && axis == 1)
        for (std::size_t j = 0; j < count; ++j) {
            out_re[j * os] -= angle_re[j];
            out_im[j * os] -= angle_im[j];
        }
    else if (angle)
        for (std::size_t j = 0; j < count; ++j) {
            out_re[j * os] += angle_re[j];
            out_im[j * os] += angle_im[j];
        }
}

// The point's response for one direction and Froude number, with the wave at the point and the
// frequencies of encounter that the reference and type need.
template <bool kMatrix>
void PairResponse(std::int32_t n, PairMotion& in, const float* point, const float* row,
                  const float* frequencies, float gravity, float depth, float direction, float froude,
                  std::int32_t type, std::int32_t reference, std::int32_t axis, float* out_re, float* out_im) {
    if (n < 1) return;
    const float beta = 6.2831855f * direction / 360.0f;
    in.wave = reference == 2 ? &TheWaveAtPoint(n, point, frequencies, gravity, depth, beta) : nullptr;
    static std::vector<float> we;
    in.encounter = nullptr;
    if (type == 1 || type == 3 || type == 4) {
        we.assign(frequencies, frequencies + n);
        ENCFRQ(n, froude, beta, we.data());
        in.encounter = we.data();
    }
    PointResponse<kMatrix>(n, in, row, type, axis, gravity, out_re, out_im);
}

// The row of coefficients of the point (relative to the motion reference point) for the axis.
void PointRow(const float* point, std::int32_t axis, float* row) {
    float r[3];
    LeverArm(point, r);
    AxisRow(axis, r, row);
}

}  // namespace

void PNTRBM(std::int32_t n, const float* point, float* matrix, const float* frequencies,
            float gravity, float depth, float direction, float froude, std::int32_t type,
            std::int32_t reference, std::int32_t axis, float* result) {
    if (n < 1) return;
    PairMotion in;
    for (int m = 0; m < kModes; ++m) {
        in.re[m] = matrix + m;
        in.im[m] = matrix + kModes + m;
    }
    float row[kModes];
    PointRow(point, axis, row);
    PairResponse<true>(n, in, point, row, frequencies, gravity, depth, direction, froude, type, reference, axis,
                       result, result + 1);
}

void SPPMOT(std::string_view name, std::string_view description, std::string_view point,
            const std::string* motions, std::int32_t count, std::int32_t type,
            std::int32_t reference, std::int32_t axis, bool centre_line, float& height,
            std::int32_t& status) {
    if (count < 1) return void(status = -1);
    float gravity = 9.81f;
    DAGERC("GRAVITY", gravity);
    std::vector<int> modes(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) modes[static_cast<std::size_t>(i)] = ModeOfName(motions[i]);

    Control control;
    if (!GetControl(false, motions[0], control)) return void(status = -1);
    control.Describe(description, kFrequencyLabel);
    float xyz[3];
    if (!ReadPoint(point, xyz)) return void(status = -1);
    // The motion keeps the point it was computed at: its print names the point and tells when
    // the point was moved since.
    control.text[2] = RsLineWithStamp(Trim(control.text[2]), RsPointStamp(Trim(point), xyz));
    if (centre_line) {
        height = xyz[2];
        xyz[1] = 0.0f;
        xyz[2] = 0.0f;
    }
    static Lists lists;
    if (!ReadLists(motions[0], lists)) return void(status = -1);

    // Every pair of every motion is read first (up to the first pair that fails), then the new
    // control record put and the results stored: reads and stores of several records interleaved
    // cost the result store far more than each in one run, and the first motion's pairs are found
    // through the index its list was read from, which no store has changed yet. Each read lands
    // in its own place of the motion's block (the first motion's with its frequencies), kGrid
    // values a column, and the response is computed from there. The blocks are kept from call to
    // call and never zeroed: memory fresh from the system costs a page fault at each first touch,
    // and that cost outgrew the reads themselves.
    const std::size_t nd = static_cast<std::size_t>(lists.ndir), nf = static_cast<std::size_t>(lists.nfr);
    const std::size_t pairs = nd * nf;   // direction outer, Froude number inner
    constexpr std::size_t kColumn = kGrid;
    struct Held {
        std::vector<std::int32_t> n;
        std::unique_ptr<float[]> values;   // per pair: (frequencies,) real parts, imaginary parts
        std::size_t room = 0;
        float* Pair(std::size_t p, std::size_t columns) { return values.get() + p * columns * kColumn; }
    };
    static std::vector<Held> held;
    held.resize(static_cast<std::size_t>(count));
    static std::vector<float> frequencies(kColumn);   // of the later motions: not kept
    std::size_t limit = pairs;
    for (std::size_t i = 0; i < held.size(); ++i) {
        Held& h = held[i];
        const std::size_t columns = i == 0 ? 3 : 2;
        if (h.room < limit * columns * kColumn) {
            h.room = limit * columns * kColumn;
            h.values.reset(new float[h.room]);
        }
        h.n.assign(limit, 0);
        for (std::size_t p = 0; p < limit; ++p) {
            float* at = h.Pair(p, columns);
            float* w = i == 0 ? at : frequencies.data();
            float* re = i == 0 ? at + kColumn : at;
            std::int32_t n = 0, st = 0;
            RSTRDG(motions[i], lists.dir[p / nf], lists.fr[p % nf], n, w, re, re + kColumn, st);
            if (st != 0) {
                limit = p;
                break;
            }
            h.n[p] = std::clamp(n, 0, kGrid);
        }
    }
    control.type = Padded(FirstOrderType(type), 16);
    if (!PutControl(false, name, control)) return void(status = -1);
    // What holds for every pair: the settings of the frequency of encounter, the row of the point
    // and the axis, and the zero of a mode no motion gives (never written).
    const EncounterScope encounter;
    float row[kModes];
    PointRow(xyz, axis, row);
    static std::vector<float> zero(kColumn, 0.0f), out_re(kColumn), out_im(kColumn);
    for (std::size_t p = 0; p < limit; ++p) {
        const float dir = lists.dir[p / nf], fr = lists.fr[p % nf];
        const std::int32_t n = held[0].n[p];
        const float* w = held[0].Pair(p, 3);
        PairMotion in;
        std::fill(std::begin(in.re), std::end(in.re), zero.data());
        std::fill(std::begin(in.im), std::end(in.im), zero.data());
        for (std::size_t i = 0; i < held.size(); ++i) {
            const std::int32_t dn = held[i].n[p];
            if (i > 0 && dn != n) {
                Mismatch(dir, motions[0], n, motions[i], dn);
                continue;
            }
            float* re = held[i].Pair(p, i == 0 ? 3 : 2) + (i == 0 ? kColumn : 0);
            in.re[modes[i]] = re;
            in.im[modes[i]] = re + kColumn;
        }
        PairResponse<false>(n, in, xyz, row, w, gravity, control.depth, dir, fr, type, reference, axis,
                            out_re.data(), out_im.data());
        if (!Store(name, dir, fr, n, w, out_re.data(), out_im.data())) return void(status = -1);
    }
    if (limit < pairs) status = -1;
}

void SPPMT2(std::string_view name, std::string_view description, std::string_view point,
            const std::string* motions, std::int32_t count, std::int32_t type, std::int32_t axis,
            std::int32_t order, std::int32_t& status) {
    if (count < 1) return void(status = -1);
    std::vector<int> modes(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view m = motions[i];
        const char c = m.size() >= 7 ? m[6] : ' ';
        if (c < '1' || c > '6') {
            MSGPUT("Motion $$$$$$$$ is no second-order rigid-body motion (MOTDIF1-6, MOTSUM1-6)");
            MSGFTX(Padded(m, 8));
            MSGUSE(2);
            return void(status = -1);
        }
        modes[static_cast<std::size_t>(i)] = c - '1';
    }
    Control control;
    if (!GetControl(true, motions[0], control)) return void(status = -1);
    control.Describe(description, kFrequencyLabel);
    float xyz[3];
    if (!ReadPoint(point, xyz)) return void(status = -1);
    // The motion keeps the point it was computed at: its print names the point and tells when
    // the point was moved since.
    control.text[2] = RsLineWithStamp(Trim(control.text[2]), RsPointStamp(Trim(point), xyz));
    std::vector<float> dirs(kPairs);
    std::int32_t ndir = 0, st = 0;
    RS2TCL(motions[0], ndir, dirs, st);
    if (st != 0) return void(status = -1);
    ndir = std::clamp(ndir, 0, kPairs);
    if (order == 2 || order == 3) {
        static constexpr const char* kTypes[2][3] = {{"QTF-DIF-ACCEL", "QTF-DIF-DISP", "QTF-DIF-VELOCITY"},
                                                     {"QTF-SUM-ACCEL", "QTF-SUM-DISP", "QTF-SUM-VELOCITY"}};
        const int column = type == 1 ? 0 : type == 2 ? 1 : 2;
        control.type = Padded(kTypes[order - 2][column], 16);
    }
    if (!PutControl(true, name, control)) return void(status = -1);

    // The call's work storage: read buffers, the frequency pairs of the first read, the matrix.
    std::vector<float> f1(kGrid2), f2(kGrid2), re(kGrid2), im(kGrid2), held1, held2, matrix, result;
    std::int32_t pairs = -1;
    for (std::int32_t a = 0; a < ndir; ++a) {
        for (std::int32_t b = 0; b < ndir; ++b) {
            const float da = dirs[static_cast<std::size_t>(a)], db = dirs[static_cast<std::size_t>(b)];
            for (std::int32_t i = 0; i < count; ++i) {
                std::int32_t n = 0;
                RS2TDG(motions[i], da, db, 0.0f, n, f1.data(), f2.data(), re.data(), im.data(), st);
                if (st != 0) return void(status = -1);
                n = std::clamp(n, 0, kGrid2);
                if (pairs < 0) {
                    pairs = n;
                    held1.assign(f1.begin(), f1.begin() + n);
                    held2.assign(f2.begin(), f2.begin() + n);
                    matrix.assign(static_cast<std::size_t>(kModes) * 2 * static_cast<std::size_t>(n), 0.0f);
                    result.assign(2 * static_cast<std::size_t>(n), 0.0f);
                } else if (n != pairs) {
                    MSGPUT("Number of frequency pairs: $$$$$ of variable $$$$$$$$");
                    MSGFIN(n);
                    MSGFTX(Padded(motions[i], 8));
                    MSGPUT("differs from the first one read: $$$$$. No further pair is stored");
                    MSGFIN(pairs);
                    MSGUSE(2);
                    return void(status = -1);
                }
                const int m = modes[static_cast<std::size_t>(i)];
                for (std::int32_t j = 0; j < n; ++j) {
                    matrix[(2 * static_cast<std::size_t>(j)) * kModes + m] = re[static_cast<std::size_t>(j)];
                    matrix[(2 * static_cast<std::size_t>(j) + 1) * kModes + m] = im[static_cast<std::size_t>(j)];
                }
            }
            PNTMOT(pairs, held1.data(), held2.data(), order, xyz, matrix.data(), type, axis, result.data());
            for (std::int32_t j = 0; j < pairs; ++j) {
                re[static_cast<std::size_t>(j)] = result[2 * static_cast<std::size_t>(j)];
                im[static_cast<std::size_t>(j)] = result[2 * static_cast<std::size_t>(j) + 1];
            }
            std::int32_t n = pairs;
            RS2TDP(name, da, db, 0.0f, n, held1.data(), held2.data(), re.data(), im.data(), st);
            if (st != 0) return void(status = -1);
            std::fill(matrix.begin(), matrix.end(), 0.0f);
        }
    }
}

}  // namespace quillane
