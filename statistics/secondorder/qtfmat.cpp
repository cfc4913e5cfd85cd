// statistics/secondorder/qtfmat.cpp: QTFMAT, the Hermitian matrix of a second-order response
// from its stored sum- and difference-frequency transfer functions, the wave spectrum and the
// spreading weights, with the checks of the stored functions.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/dalib/dalib.h"
#include "statistics/secondorder/sointernal.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using so::Trim;

void Fail(std::initializer_list<std::string_view> texts, std::int32_t& status) {
    so::ComposeLine(texts);
    MSGUSE(2);
    status = -1;
}

bool IsMarker(const complex_single& q) { return q.real() == kQtfMarker && q.imag() == kQtfMarker; }

// The buffers of the stored pairs of one direction pair. Zeroed, so that a damaged record that
// fills one buffer short leaves zeros, never stale values; only the pages the reads write are
// touched.
struct PairBuffers {
    std::int32_t capacity = 0;
    float *f1 = nullptr, *f2 = nullptr, *re = nullptr, *im = nullptr;
    so::Scratch<float> memory;
    // false when the memory is not there.
    bool Take(std::int32_t count) {
        capacity = std::max<std::int32_t>(count, 0);
        const auto n = static_cast<std::size_t>(capacity);
        if (!memory.Take(4 * static_cast<std::int64_t>(n), true)) return false;
        f1 = memory.data();
        f2 = f1 + n;
        re = f2 + n;
        im = re + n;
        return true;
    }
};

// The stored pairs of one direction pair, placed by frequency; false (status -1) when the read
// fails or the pairs do not fill the block.
bool FillBlock(std::string_view name, float d1, float d2, float froude, std::int32_t nf,
               const so::FrequencyIndex& index, PairBuffers& b, complex_single* q,
               std::int32_t& status) {
    std::fill(q, q + static_cast<std::size_t>(nf) * nf, complex_single(kQtfMarker, kQtfMarker));
    std::int32_t count = 0, st = 0;
    so::Reads().pairs(name, d1, d2, froude, b.capacity, count, b.f1, b.f2, b.re, b.im, st);
    if (st != 0) {
        status = -1;
        return false;
    }
    count = std::clamp<std::int32_t>(count, 0, b.capacity);
    bool full = true;
    std::int32_t first = -1, second = -1;   // where the last pair's frequencies were found
    for (std::int32_t m = 0; m < count && full; ++m) {
        const std::int32_t j = index.Find(b.f1[m], first), k = index.Find(b.f2[m], second);
        if (j < 1 || k < 1) full = false;
        else q[static_cast<std::size_t>(k - 1) * nf + (j - 1)] = complex_single(b.re[m], b.im[m]);
    }
    full = full && std::none_of(q, q + static_cast<std::size_t>(nf) * nf, IsMarker);
    if (!full) Fail({"The set of frequencies does not form a", "full matrix for all directions."}, status);
    return full;
}

}  // namespace

void QTFMAT(std::string_view mode, std::string_view spectrum, std::string_view spreading,
            float main_direction, std::string_view sum_name, std::int32_t use_sum,
            std::string_view difference_name, std::int32_t use_difference, std::int32_t nd,
            const float* directions, float froude, std::int32_t nf, const float* frequencies,
            std::int32_t n, complex_single* qplus, complex_single* qminus, complex_single* a,
            std::int32_t& status) {
    status = 0;
    const auto ld = static_cast<std::size_t>(std::max(n, 0));
    std::fill(a, a + ld * ld, complex_single{});
    float tol_dir = 0.0f, tol_fr = 0.0f;
    DAGERC("TOLER DIR DEG", tol_dir);
    DAGERC("TOLERANCE FR", tol_fr);
    so::Environment env;
    if (!so::ReadEnvironment(spectrum, spreading, main_direction, nd, directions, tol_dir, true, env)) {
        status = -1;
        return;
    }
    const std::int32_t m = nd * nf;
    if (nd < 1 || nf < 1) return;
    if (n != 2 * m) {   // the caller's matrix is not the order of the mesh
        status = -1;
        return;
    }
    const bool derivative = Trim(mode) == "dX";
    const float step = nf == 1 ? 1.0f : frequencies[1] - frequencies[0];
    const so::FrequencyIndex index(frequencies, nf, tol_fr);
    PairBuffers buffers;
    if (!buffers.Take(so::PairCapacity(nf))) {
        Fail({"Not enough memory."}, status);
        return;
    }
    std::vector<float> s(static_cast<std::size_t>(nf));
    for (std::int32_t j = 0; j < nf; ++j) s[j] = env.Spectrum(frequencies[j]);
    const auto at = [nf](complex_single* q, std::int32_t j, std::int32_t k) -> complex_single& {
        return q[static_cast<std::size_t>(k) * nf + j];
    };
    const auto el = [ld, a](std::int32_t row, std::int32_t col) -> complex_single& {   // 1-based
        return a[static_cast<std::size_t>(col - 1) * ld + (row - 1)];
    };

    for (std::int32_t v1 = 1; v1 <= nd; ++v1) {
        for (std::int32_t v2 = v1; v2 <= nd; ++v2) {
            const float d1 = directions[v1 - 1], d2 = directions[v2 - 1];
            if (use_sum != 0) {
                if (!FillBlock(sum_name, d1, d2, froude, nf, index, buffers, qplus, status)) return;
                if (v1 == v2) {
                    for (std::int32_t j = 0; j < nf; ++j)
                        for (std::int32_t k = 0; k < j; ++k)
                            if (at(qplus, j, k) != at(qplus, k, j)) {
                                Fail({"A long crested sum frequency", "transfer function failed the",
                                      "check for symmetry."}, status);
                                return;
                            }
                }
            } else {
                std::fill(qplus, qplus + static_cast<std::size_t>(nf) * nf, complex_single{});
            }
            if (use_difference != 0) {
                if (!FillBlock(difference_name, d1, d2, froude, nf, index, buffers, qminus, status)) return;
                if (v1 == v2) {
                    // The mirror off the diagonal, to the digits a formatted file carries; the
                    // diagonal itself is left to the check for a real diagonal below, as computed
                    // diagonals carry round-off imaginary parts.
                    for (std::int32_t j = 0; j < nf; ++j)
                        for (std::int32_t k = 0; k < j; ++k)
                            if (!so::Mirrors(at(qminus, j, k), std::conj(at(qminus, k, j)))) {
                                Fail({"A long crested difference frequency", "transfer function failed the",
                                      "check for conjugate symmetry."}, status);
                                return;
                            }
                }
                for (std::int32_t j = 0; j < nf; ++j) {
                    const float re = at(qminus, j, j).real(), im = at(qminus, j, j).imag();
                    if (std::fabs(im) > 0.001f && std::fabs(re) > 0.001f && std::fabs(im / re) > 0.0001f) {
                        Fail({"A difference frequency", "transfer function failed the",
                              "check for a real diagonal."}, status);
                        return;
                    }
                }
            } else {
                std::fill(qminus, qminus + static_cast<std::size_t>(nf) * nf, complex_single{});
            }
            if (derivative) {
                for (std::int32_t k = 0; k < nf; ++k)
                    for (std::int32_t j = 0; j < nf; ++j) {
                        at(qplus, j, k) *= complex_single(0.0f, frequencies[j] + frequencies[k]);
                        at(qminus, j, k) *= complex_single(0.0f, frequencies[j] - frequencies[k]);
                    }
            }
            // Only the upper triangle is stored (the lower follows by conjugation), in column
            // order: A(p, q) = d, A(M+p, M+q) = conj(d) and A(p, M+q) = s for p <= q, where on the
            // diagonal the mirrored stores leave conj(d) at (p, p) and d at (M+p, M+p); then
            // A(q, M+p) = s, which lies in the columns of the first direction.
            const float w1 = env.weights[v1 - 1], w2 = env.weights[v2 - 1];
            const auto coefficient = [&](std::int32_t j, std::int32_t k) {
                const float sj = s[j - 1] * w1, sk = s[k - 1] * w2;
                return std::sqrt(sj * sk) * step;
            };
            for (std::int32_t k = 1; k <= nf; ++k) {
                const std::int32_t q = (v2 - 1) * nf + k;
                for (std::int32_t j = 1; j <= (v1 == v2 ? k : nf); ++j) {
                    const std::int32_t p = (v1 - 1) * nf + j;
                    const float c = coefficient(j, k);
                    const complex_single d = c * at(qminus, j - 1, k - 1);
                    el(p, q) = p == q ? std::conj(d) : d;
                    el(m + p, m + q) = p == q ? d : std::conj(d);
                    el(p, m + q) = c * at(qplus, j - 1, k - 1);
                }
            }
            for (std::int32_t j = 1; j <= nf; ++j) {
                const std::int32_t p = (v1 - 1) * nf + j;
                for (std::int32_t k = v1 == v2 ? j : 1; k <= nf; ++k) {
                    const std::int32_t q = (v2 - 1) * nf + k;
                    el(q, m + p) = coefficient(j, k) * at(qplus, j - 1, k - 1);
                }
            }
        }
    }
}

}  // namespace quillane
