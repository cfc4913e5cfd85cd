// statistics/secondorder/cal2md.cpp: CAL2MD, the moments of a second-order response: the
// checks of the stored meshes, the first-order part, the eigenvalue problem of the assembled
// matrix with its eigenpair check, the first-order coupling and the moment sums.
//
// Memory: every work array is owned by this call (a std::vector, or a Scratch when it need not be
// zeroed first), so every exit frees it.
// Before anything is allocated the bytes are counted in 64 bits and compared with what the
// system has available (an allocation that succeeds can still be killed later on Linux); the
// real form of the matrix for the eigenpair check is counted apart, and the check is left out
// silently when it does not fit.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/secondorder/sointernal.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using so::Scratch;
using so::Trim;

constexpr std::int32_t kDirections = 360;
constexpr std::int32_t kFrequencies = 1001;
constexpr float kCheckLimit = 0.001f;

// The mesh of one second-order function: its relevant directions and its frequencies.
struct Mesh {
    std::vector<float> relevant;
    std::vector<float> frequencies;
};

// Reads and checks the mesh of the function; false with the message composed (or issued by the
// reading routine).
bool ReadMesh(std::string_view name, float main, float froude, bool spreading, float tol_dir,
              float tol_fr, std::string_view dirs_label, std::string_view freqs_label, Mesh& mesh) {
    const std::string_view n = Trim(name);
    std::vector<float> dirs(kDirections);
    std::int32_t count = 0, st = 0;
    so::Reads().directions(name, froude, spreading ? 1 : 0, kDirections, count, dirs.data(), st);
    if (st == -2) {
        so::ComposeLine({"The directions stored with", n, "do not form an orthogonal set."});
        return false;
    }
    if (st == 1) {
        so::ComposeLine({"Programming error in CAL2MD: Dimension of", dirs_label, "is too small."});
        return false;
    }
    if (st != 0) return false;
    if (count < 1) {
        so::ComposeLine({"There is no direction stored for", n});
        return false;
    }
    if (spreading && count > 2) {
        const float first = dirs[1] - dirs[0];
        for (std::int32_t i = 1; i + 1 < count; ++i)
            if (std::fabs((dirs[i + 1] - dirs[i]) - first) > tol_dir) {
                so::ComposeLine({"The set of directions for", n, "is not equidistant."});
                return false;
            }
    }
    const std::int32_t o = EFTOLI(main, dirs.data(), count, tol_dir);
    if (o < 1) {
        so::ComposeLine({"The main direction"});
        MSGARE(1, main, "(F7.2)");
        MSGATX(1, "is not stored with");
        MSGATX(1, n);
        return false;
    }
    if (!spreading) {
        mesh.relevant.assign(1, dirs[o - 1]);
    } else {
        std::int32_t first = 0;
        for (std::int32_t i = 1; i <= o && first == 0; ++i)
            if (std::fabs(std::fabs(main - dirs[i - 1]) - 90.0f) <= tol_dir) first = i;
        const std::int32_t relevant = 2 * (o - first) + 1;
        if (first == 0 || relevant == 1 || first - 1 + relevant > count) {
            so::ComposeLine({"The directions stored with", n, "do not span 180 degrees around the main", "direction:"});
            MSGARE(1, main, "(F7.2)");
            return false;
        }
        mesh.relevant.assign(dirs.begin() + (first - 1), dirs.begin() + (first - 1 + relevant));
    }

    std::vector<float> freqs(kFrequencies);
    std::int32_t nf = 0;
    so::Reads().frequencies(name, main, main, froude, kFrequencies, nf, freqs.data(), st);
    if (st == -2) {
        so::ComposeLine({"The frequencies stored with", n, "do not form an orthogonal set."});
        return false;
    }
    if (st == 1) {
        so::ComposeLine({"Programming error in CAL2MD:", "Dimension of", freqs_label, "is too small."});
        return false;
    }
    if (st != 0) return false;
    if (nf < 1) {
        so::ComposeLine({"There is no frequency stored for", n});
        return false;
    }
    if (nf >= 3) {
        const float first = freqs[1] - freqs[0];
        for (std::int32_t i = 1; i + 1 < nf; ++i)
            if (std::fabs((freqs[i + 1] - freqs[i]) - first) > tol_fr) {
                so::ComposeLine({"The set of frequencies for", n, "is not equidistant."});
                return false;
            }
    }
    mesh.frequencies.assign(freqs.begin(), freqs.begin() + nf);
    return true;
}

// Both meshes the same within the tolerances; false with the message composed.
bool SameMeshes(std::string_view sum, std::string_view dif, const Mesh& s, const Mesh& d,
                float tol_dir, float tol_fr) {
    const std::string_view a = Trim(sum), b = Trim(dif);
    if (s.frequencies.size() != d.frequencies.size()) {
        so::ComposeLine({"The frequency meshes for", a, "and", b, "contain different numbers of frequencies."});
        return false;
    }
    for (std::size_t j = 0; j < s.frequencies.size(); ++j)
        if (std::fabs(s.frequencies[j] - d.frequencies[j]) > tol_fr) {
            so::ComposeLine({"The frequency meshes for", a, "and", b, "are not the same."});
            return false;
        }
    if (s.relevant.size() != d.relevant.size()) {
        so::ComposeLine({"The relevant direction meshes for", a, "and", b, "contain different numbers of directions."});
        return false;
    }
    for (std::size_t v = 0; v < s.relevant.size(); ++v)
        if (std::fabs(s.relevant[v] - d.relevant[v]) > tol_dir) {
            so::ComposeLine({"The relevant direction meshes for", a, "and", b, "are not the same."});
            return false;
        }
    return true;
}

// The first-order transfer function at every relevant direction on the working frequencies.
enum class FirstOrder { used, dropped, failed };
FirstOrder ReadFirstOrder(std::string_view name, float froude, const Mesh& mesh, float tol_fr,
                          bool required, std::vector<complex_single>& h) {
    const auto nf = static_cast<std::int32_t>(mesh.frequencies.size());
    const std::string_view n = Trim(name);
    std::vector<float> w(kFrequencies), re(kFrequencies), im(kFrequencies);
    h.assign(mesh.relevant.size() * mesh.frequencies.size(), complex_single{});
    for (std::size_t v = 0; v < mesh.relevant.size(); ++v) {
        std::int32_t count = 0, st = 0;
        MSGLVL("OFF", 2);
        RSTRDG(name, mesh.relevant[v], froude, count, w.data(), re.data(), im.data(), st);
        MSGLVL("ON", 2);
        if (st != 0) {
            if (!required) return FirstOrder::dropped;
            so::ComposeLine({"First order transfer function", n, "not found for wave direction"});
            MSGARE(1, mesh.relevant[v], "(F7.2)");
            MSGATX(1, "and Froude number");
            MSGARE(1, froude, "(F7.2)");
            return FirstOrder::failed;
        }
        if (count != nf) {
            if (!required) return FirstOrder::dropped;
            so::ComposeLine({"The number of frequencies in the mesh for", "the first order transfer function", n,
                     "is different from that for the second", "order transfer function."});
            return FirstOrder::failed;
        }
        for (std::int32_t j = 0; j < nf; ++j) {
            if (std::fabs(w[j] - mesh.frequencies[j]) > tol_fr) {
                if (!required) return FirstOrder::dropped;
                so::ComposeLine({"The frequency meshes for", n, "and the second order transfer", "function are not the same."});
                return FirstOrder::failed;
            }
            h[v * nf + j] = complex_single(re[j], im[j]);
        }
    }
    return FirstOrder::used;
}

// The eigenpair check works on a real symmetric matrix of the same order. QTFMAT assembles
// A = [[D, S], [S^H, conj D]] with D Hermitian and S symmetric, and with the unitary
// U = [[I, iI], [I, -iI]] / sqrt 2, U^H A U is the real symmetric
// B = [[Re D + Re S, Im S - Im D], [Im D + Im S, Re D - Re S]]. So A v - lambda v = U (B w - lambda w)
// with w = U^H v: the residual of every eigenpair keeps its norm, and B times the real and
// imaginary parts of all w costs half the multiplications of the complex Hermitian product.
// Writes B's upper triangle (column-major, order n = 2m) from A's upper triangle, the one the
// eigenvalue driver reads: the imaginary parts of A's diagonal, which the driver ignores, are
// left out here too.
void RealForm(const complex_single* a, std::int64_t m, float* b) {
    const std::int64_t n = 2 * m;
    const auto at = [a, n](std::int64_t row, std::int64_t col) { return a[col * n + row]; };
    for (std::int64_t q = 0; q < m; ++q) {   // the columns of the first half
        float* col = b + q * n;
        for (std::int64_t p = 0; p <= q; ++p) col[p] = at(p, q).real() + at(p, m + q).real();
    }
    for (std::int64_t q = 0; q < m; ++q) {   // the columns of the second half
        float* col = b + (m + q) * n;
        for (std::int64_t p = 0; p < m; ++p) {
            const float im_d = p < q ? at(p, q).imag() : p > q ? -at(q, p).imag() : 0.0f;
            col[p] = at(p, m + q).imag() - im_d;
        }
        for (std::int64_t p = 0; p <= q; ++p) col[m + p] = at(p, q).real() - at(p, m + q).real();
    }
}

// x = sqrt 2 U^H v for each of the k eigenvectors v in the columns of v (order n = 2m), the real
// parts of the i-th in column 2i of x and its imaginary parts in column 2i + 1.
void ToRealForm(const complex_single* v, std::int64_t m, std::int64_t k, float* x) {
    const std::int64_t n = 2 * m;
    for (std::int64_t i = 0; i < k; ++i) {
        const complex_single* top = v + i * n;
        const complex_single* bottom = top + m;
        float* re = x + 2 * i * n;
        float* im = re + n;
        for (std::int64_t e = 0; e < m; ++e) {
            re[e] = top[e].real() + bottom[e].real();
            im[e] = top[e].imag() + bottom[e].imag();
            re[m + e] = top[e].imag() - bottom[e].imag();
            im[m + e] = bottom[e].real() - top[e].real();
        }
    }
}

template <class T>
std::int64_t Bytes(std::int64_t count) {
    return count * static_cast<std::int64_t>(sizeof(T));
}

}  // namespace

void CAL2MD(std::string_view mode, std::string_view spectrum, std::string_view spreading,
            float main_direction, float froude, std::string_view first_order,
            std::string_view sum_name, std::string_view difference_name,
            std::int32_t first_order_required, std::int32_t use_sum, std::int32_t use_difference,
            float* result, std::int32_t& status) {
    status = 0;
    so::ResetPeak();
    const auto fail = [&status]() {
        MSGPUT("Cannot calculate moments in second order statistics");
        MSGUSE(2);
        status = -1;
    };
    const bool spread = !so::IsNone(spreading);
    const bool derivative = Trim(mode) == "dX";
    const bool required = first_order_required != 0;
    float tol_dir = 0.0f, tol_fr = 0.0f;
    DAGERC("TOLER DIR DEG", tol_dir);
    DAGERC("TOLERANCE FR", tol_fr);

    // Steps of the meshes.
    if (use_sum == 0 && use_difference == 0) {
        so::ComposeLine({"Neither the sum nor the difference frequency transfer function is selected."});
        return fail();
    }
    Mesh sum, dif;
    if (use_sum != 0 && !ReadMesh(sum_name, main_direction, froude, spread, tol_dir, tol_fr, "DIRS", "FREQS", sum))
        return fail();
    if (use_difference != 0 &&
        !ReadMesh(difference_name, main_direction, froude, spread, tol_dir, tol_fr, "DIRD", "FREQD", dif))
        return fail();
    if (use_sum != 0 && use_difference != 0 && !SameMeshes(sum_name, difference_name, sum, dif, tol_dir, tol_fr))
        return fail();
    const Mesh& mesh = use_sum != 0 ? sum : dif;
    const auto nd = static_cast<std::int32_t>(mesh.relevant.size());
    const auto nf = static_cast<std::int32_t>(mesh.frequencies.size());
    const float step = nf == 1 ? 1.0f : mesh.frequencies[1] - mesh.frequencies[0];

    std::vector<complex_single> h;
    const FirstOrder first = ReadFirstOrder(first_order, froude, mesh, tol_fr, required, h);
    if (first == FirstOrder::failed) return fail();
    bool coupled = first == FirstOrder::used;

    // The budget: A with Q+, Q- and the pair buffers of the reads, then A with the eigenvalues,
    // the three work arrays of the eigenvalue driver and the coupling vectors; the real form of A
    // for the check on top of that (its product goes to the driver's complex workspace, which
    // holds at least n x n complex values, and the eigenvectors in real form to its real one,
    // at least 2 n x n reals, once the driver is done with them).
    const std::int64_t m = static_cast<std::int64_t>(nd) * nf, order = 2 * m;
    if (order > std::numeric_limits<int>::max() / 2) {
        MSGPUT("Not enough memory.");
        return fail();
    }
    const int n = static_cast<int>(order);
    const so::EigenWorkspace ws = so::CheevdWorkspace("V", n);
    const std::int64_t matrix = Bytes<complex_single>(order * order);
    const std::int64_t blocks = 2 * Bytes<complex_single>(static_cast<std::int64_t>(nf) * nf) +
                                4 * Bytes<float>(so::PairCapacity(nf));
    const std::int64_t eigen = Bytes<float>(order) + Bytes<complex_single>(ws.lwork) +
                               Bytes<float>(ws.lrwork) + Bytes<int>(ws.liwork) +
                               Bytes<complex_single>(order) + Bytes<float>(order);
    std::vector<complex_single> z;
    std::vector<float> lambda;
    Scratch<complex_single> a, q, work;   // QTFMAT zeroes A, and fills Q+ and Q- (in q) before it reads them
    Scratch<float> rwork, real;
    Scratch<int> iwork;
    // Q+, Q- and the pair buffers are given back before the eigenvalue arrays are taken.
    if (!so::Fits(0, matrix + std::max(blocks, eigen))) {
        MSGPUT("Not enough memory.");
        return fail();
    }
    if (!a.Take(order * order) || !q.Take(2 * static_cast<std::int64_t>(nf) * nf)) {
        MSGPUT("Not enough memory.");
        return fail();
    }
    so::NotePeak(matrix + blocks);
    std::int32_t st = 0;
    QTFMAT(mode, spectrum, spreading, main_direction, sum_name, use_sum, difference_name, use_difference,
           nd, mesh.relevant.data(), froude, nf, mesh.frequencies.data(), n, q.data(),
           q.data() + static_cast<std::size_t>(nf) * nf, a.data(), st);
    if (st != 0) return fail();
    q.Release();
    try {
        lambda.assign(static_cast<std::size_t>(order), 0.0f);
        if (!work.Take(ws.lwork) || !rwork.Take(ws.lrwork) || !iwork.Take(ws.liwork)) throw std::bad_alloc();
        z.resize(static_cast<std::size_t>(order));
    } catch (const std::bad_alloc&) {
        MSGPUT("Not enough memory.");
        return fail();
    }
    std::int64_t held = matrix + eigen;
    const std::int64_t check_bytes = Bytes<float>(order * order);
    bool check = ws.lwork >= order * order && ws.lrwork >= 2 * order * order && so::Fits(held, check_bytes);
    if (check) {
        check = real.Take(order * order);
        if (check) {
            RealForm(a.data(), m, real.data());
            held += check_bytes;
        }
    }
    so::NotePeak(held);

    // Eigenvalues (ascending) and, for the check or the coupling, the eigenvectors in A.
    const char* jobz = coupled || check ? "V" : "N";
    int info = 0;
    so::cheevd_(jobz, "U", &n, a.data(), &n, lambda.data(), work.data(), &ws.lwork, rwork.data(), &ws.lrwork,
                iwork.data(), &ws.liwork, &info, 1, 1);
    if (info != 0) {
        MSGPUT("Calculation of eigenvalues failed.");
        return fail();
    }
    iwork.Release();

    // ||A v - lambda v|| for every eigenpair as ||B x - lambda x|| / sqrt 2 in the real form, all
    // eigenvectors in one symmetric product.
    if (check) {
        float largest = 0.0f;
        for (float l : lambda) largest = std::max(largest, std::fabs(l));
        float* x = rwork.data();
        float* y = reinterpret_cast<float*>(work.data());
        ToRealForm(a.data(), m, order, x);
        const float one = 1.0f, zero = 0.0f;
        const int columns = 2 * n;
        so::ssymm_("L", "U", &n, &columns, &one, real.data(), &n, x, &n, &zero, y, &n, 1, 1);
        for (int i = 0; i < n; ++i) {
            const float* xi = x + static_cast<std::size_t>(2 * i) * n;
            const float* yi = y + static_cast<std::size_t>(2 * i) * n;
            double sum = 0.0;
            for (int e = 0; e < 2 * n; ++e) {
                const float d = yi[e] - lambda[i] * xi[e];
                sum += static_cast<double>(d) * d;
            }
            float c = static_cast<float>(std::sqrt(0.5 * sum));
            if (largest > 1.0f) c /= largest;
            if (c > kCheckLimit) {
                MSGPUT("WARNING: Eigenvalue check failed for vector");
                MSGATX(1, "number");
                MSGAIN(1, i + 1);
                MSGATX(0, ". Check value =");
                MSGARE(1, c, "Pretty");
                MSGUSE(2);
            }
        }
        real.Release();
    }
    rwork.Release();
    work.Release();

    // First-order coupling: b_i = |z_i|, z = V^T g with g the weighted first-order function.
    std::vector<float> b(static_cast<std::size_t>(order), 0.0f);
    if (coupled) {
        so::Environment env;
        if (!so::ReadEnvironment(spectrum, spreading, main_direction, nd, mesh.relevant.data(), tol_dir,
                                 required, env)) {
            if (required) return fail();
            coupled = false;
        }
        if (coupled) {
            std::vector<complex_single> g(static_cast<std::size_t>(order));
            for (std::int32_t v = 0; v < nd; ++v)
                for (std::int32_t j = 0; j < nf; ++j) {
                    const std::size_t p = static_cast<std::size_t>(v) * nf + j;
                    complex_single hv = h[p];
                    if (derivative) hv *= complex_single(0.0f, mesh.frequencies[j]);
                    const float c = std::sqrt(2.0f * env.Spectrum(mesh.frequencies[j]) * env.weights[v] * step);
                    g[p] = 0.5f * c * std::conj(hv);
                    g[static_cast<std::size_t>(m) + p] = 0.5f * c * hv;
                }
            const complex_single one(1.0f, 0.0f), zero(0.0f, 0.0f);
            const int inc = 1;
            so::cgemv_("T", &n, &n, &one, a.data(), &n, g.data(), &inc, &zero, z.data(), &inc, 1);
            for (int i = 0; i < n; ++i) b[i] = std::abs(z[i]);
        }
    }

    double s[7] = {};
    for (int i = 0; i < n; ++i) {
        const double l = lambda[i], bb = static_cast<double>(b[i]) * b[i];
        s[0] += l;
        s[1] += bb;
        s[2] += 2.0 * l * l;
        s[3] += 6.0 * l * bb;
        s[4] += 8.0 * l * l * l;
        s[5] += 48.0 * l * l * bb;
        s[6] += 48.0 * l * l * l * l;
    }
    for (int k = 0; k < 7; ++k) result[k] = static_cast<float>(s[k]);
}

}  // namespace quillane
