// presentation/graphs/dismat.cpp: DISMAT, elements of the global frequency-dependent matrices
// (added mass, potential and total damping) against frequency, one curve per element and body
// selection. Each stored frequency's matrix is read once for all the elements of a selection.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/results/results.h"
#include "shell/results/rselement.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

using graphs::Trimmed;

constexpr std::int32_t kFrequencies = 1001;
constexpr float kZero = 1.0e-9f;   // a last frequency not above it: zero and infinite frequency
constexpr std::size_t kBodyLabel = 19;

// One body selection as the loop reads it.
struct Selection {
    std::string text;        // as given; empty for none
    std::string qualifier;   // the matrix routines' body text
    std::string label;       // "<first>" or "<first> - <second>"
};

// " for <label>" when a selection is given.
void ForBody(const Selection& s) {
    if (s.text.empty()) return;
    MSGATX(1, "for");
    MSGATX(1, s.label);
}

// The element's refusal: lines put ahead (when any), then "Cannot display <title> (i,j) [for
// <body>]", at level 1.
void Refuse(const std::string& title, std::int32_t i, std::int32_t j, const Selection& s) {
    MSGPUT("Cannot display");
    MSGATX(1, title);
    MSGATX(1, "(" + std::to_string(i) + "," + std::to_string(j) + ")");
    ForBody(s);
    MSGUSE(1);
}

// The abscissas of n stored frequencies with the order of their values: x and a permutation,
// so that value k of a curve goes to index order[k]. The zero- and infinite-frequency entries at
// the end of a list ending at or below 1.0e-9 are placed at 0 and -1, ahead of ascending
// abscissas and behind descending ones.
void Abscissas(std::int32_t abscissa, float depth, const std::vector<float>& w, std::vector<float>& x,
               std::vector<std::size_t>& order) {
    const std::size_t n = w.size();
    x = w;
    order.resize(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    const bool special = n >= 2 && w[n - 1] <= kZero;
    const std::size_t m = special ? n - 2 : n;
    // The converted points (ABSCNV reverses them for periods and wave lengths).
    std::vector<float> index(m);
    for (std::size_t k = 0; k < m; ++k) index[k] = static_cast<float>(k);
    ABSCNV(abscissa, depth, static_cast<int>(m), x.data(), index.data());
    std::vector<float> converted(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(m));
    std::vector<std::size_t> moved(m);
    for (std::size_t k = 0; k < m; ++k) moved[static_cast<std::size_t>(index[k])] = k;
    if (!special) {
        order = moved;
        return;
    }
    // Which of the last two is the zero frequency: the one that is exactly 0.
    const std::size_t zero = w[n - 2] == 0.0f ? n - 2 : n - 1;
    const std::size_t infinite = zero == n - 2 ? n - 1 : n - 2;
    const std::size_t at_zero = abscissa == 1 ? zero : infinite;    // placed at 0.0
    const std::size_t at_minus = abscissa == 1 ? infinite : zero;   // placed at -1.0
    const bool ascending = m == 0 || converted.front() <= converted.back();
    x.assign(n, 0.0f);
    const std::size_t shift = ascending ? 2 : 0;
    for (std::size_t k = 0; k < m; ++k) {
        x[k + shift] = converted[k];
        order[k] = moved[k] + shift;
    }
    if (ascending) {
        x[0] = -1.0f;
        x[1] = 0.0f;
        order[at_minus] = 0;
        order[at_zero] = 1;
    } else {
        x[m] = 0.0f;
        x[m + 1] = -1.0f;
        order[at_zero] = m;
        order[at_minus] = m + 1;
    }
}

// A constant graph gets Y axis limits around its value, unless the user fixed them.
void ConstantAxis(const std::vector<float>& values) {
    if (values.empty()) return;
    const float u = values.front();
    for (const float v : values)
        if (!(std::fabs(v - u) <= kZero)) return;
    bool fixed = false;
    float low = 0.0f, high = 0.0f, step = 0.0f;
    DWOALM("GET", "Y", fixed, low, high, step);
    if (fixed) return;
    fixed = true;
    if (u < -kZero) {
        low = 2.0f * u;
        high = 0.0f;
        step = -0.2f * u;
    } else if (u > kZero) {
        low = 0.0f;
        high = 2.0f * u;
        step = 0.2f * u;
    } else {
        low = -1.0f;
        high = 1.0f;
        step = 0.25f;
    }
    DWOALM("PUT", "Y", fixed, low, high, step);
}

}  // namespace

void DISMAT(std::int32_t nb, const std::string* bodies, std::string_view kind, std::int32_t ne,
            const std::int32_t* elements, std::int32_t& status) {
    graphs::Frame frame(0, nullptr, status);
    std::int32_t abscissa = 1;
    DAGEIC("ABSCISSA AXIS", abscissa);
    const std::int32_t modes = RsImport().modes;
    const std::size_t size = static_cast<std::size_t>(std::max(modes, 1));
    std::vector<float> matrix(size * size), frequencies(kFrequencies), drawn;
    std::string title_text, ordinate_text;

    for (std::int32_t b = 0; b < std::max(nb, 1); ++b) {
        Selection s;
        if (nb > 0) {
            s.text = std::string(Trimmed(bodies[b]));
            std::string first(17, ' '), second(17, ' ');
            s.qualifier = std::string(8, ' ');
            std::int32_t st = 0;
            RSSUPL(s.text, s.qualifier, first, second, st);
            if (st != 0) {
                MSGPUT("Cannot identify body selection:");
                MSGATX(1, s.text);
                MSGUSE(1);
                continue;
            }
            s.label = std::string(Trimmed(first));
            if (!Trimmed(second).empty()) s.label += " - " + std::string(Trimmed(second));
            if (s.label.size() > kBodyLabel) s.label.resize(kBodyLabel);
            if (Trimmed(second).empty()) {
                RSSUPS(Trimmed(first), st);
                if (st != 0) {
                    MSGPUT("Cannot find a body named:");
                    MSGATX(1, Trimmed(first));
                    MSGUSE(1);
                    continue;
                }
            }
        } else {
            s.qualifier = std::string(8, ' ');
        }

        std::string text[2] = {std::string(72, ' '), std::string(72, ' ')};
        float parameters[8] = {};
        std::int32_t count = 8, st = 0;
        RSMACC("GET", s.qualifier, kind, text, count, parameters, st);
        if (st != 0) {
            MSGPUT("Cannot access matrix data");
            ForBody(s);
            MSGUSE(1);
            continue;
        }
        TXTADJ(text[0], "Upper");
        TXTADJ(text[0], "Initial");
        const std::string title(Trimmed(text[0]));
        title_text = text[0];
        ordinate_text = text[1];
        const float depth = parameters[0];

        std::int32_t n = kFrequencies;
        RSMACF(s.qualifier, kind, n, frequencies.data(), st);
        if (st != 0) {
            MSGPUT("Cannot find frequency data");
            ForBody(s);
            MSGUSE(1);
            continue;
        }
        n = std::clamp<std::int32_t>(n, 0, kFrequencies);

        // The elements to draw: a code outside the matrix is refused here.
        struct Element {
            std::int32_t i, j;
            std::vector<float> y;
        };
        std::vector<Element> wanted;
        for (std::int32_t e = 0; e < ne; ++e) {
            std::int32_t i = 0, j = 0;
            if (!RsElementOf(modes, elements[e], i, j)) {
                MSGPUT("Element code");
                MSGAIN(1, elements[e]);
                MSGATX(1, "names no element of a matrix of");
                MSGAIN(1, modes);
                MSGATX(1, "modes.");
                Refuse(title, i, j, s);
                continue;
            }
            if (n == 0) {
                MSGPUT("Cannot find any matrix data.");
                Refuse(title, i, j, s);
                continue;
            }
            wanted.push_back({i, j, std::vector<float>(static_cast<std::size_t>(n))});
        }
        if (wanted.empty()) continue;

        // Each frequency's matrix once for all the elements.
        bool ended = false, refused = false;
        for (std::int32_t k = 0; k < n && !refused; ++k) {
            std::int32_t rows = modes, columns = modes;
            RSMADG(s.qualifier, kind, frequencies[static_cast<std::size_t>(k)], rows, columns, matrix.data(), st);
            if (st < -1) {
                ended = true;
                break;
            }
            if (st != 0) {
                refused = true;
                break;
            }
            for (Element& el : wanted)
                el.y[static_cast<std::size_t>(k)] =
                    matrix[static_cast<std::size_t>(el.j - 1) * size + static_cast<std::size_t>(el.i - 1)];
        }
        if (ended) continue;
        if (refused) {
            for (const Element& el : wanted) Refuse(title, el.i, el.j, s);
            continue;
        }

        const std::vector<float> w(frequencies.begin(), frequencies.begin() + n);
        std::vector<float> x;
        std::vector<std::size_t> order;
        Abscissas(abscissa, depth, w, x, order);
        std::vector<float> y(static_cast<std::size_t>(n));
        for (const Element& el : wanted) {
            for (std::size_t k = 0; k < order.size(); ++k) y[order[k]] = el.y[k];
            std::string label = "(" + std::to_string(el.i) + "," + std::to_string(el.j) + ")";
            if (!s.text.empty()) label += " " + s.text;
            if (!frame.Curve(x, y, label)) {
                MSGPUT("Too many curves.");
                Refuse(title, el.i, el.j, s);
                continue;
            }
            drawn.insert(drawn.end(), y.begin(), y.end());
        }
    }

    if (frame.Curves() == 0) {
        frame.Nothing("No matrix element is displayed");
        return;
    }
    ConstantAxis(drawn);
    graphs::Frame::Titles titles;
    titles.x = abscissa == 2 ? "Wave period (seconds)" : abscissa == 3 ? "Wave length (m)" : "Angular Frequency (rad/s)";
    titles.y = ordinate_text;
    const std::string legend = "Matrix Element";
    titles.legend = &legend;
    titles.line5 = &title_text;
    if (!frame.Finish(titles)) {
        MSGPUT("Display of matrix elements failed");
        MSGUSE(2);
        status = -1;
    }
}

}  // namespace quillane
