// import/eqm/eqmsol.cpp: the equation of motion behind RUN. For each wave direction it assembles
//   D(w) = Kh + Ka - w^2 (M + A(w)) + i w (Bv + Bp(w))
// from 6 x 6 blocks (own blocks from each body's data set, coupling blocks from "Common Data"),
// solves D x = F per frequency and stores the motions of every body at Froude number 0. D(w)
// is the same for every direction: it is factorised once a run, its factors kept by frequency.
#include "import/eqm/eqm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/matlib/matlib.h"
#include "support/messag/messag.h"
#include "support/nalib/nalib.h"

namespace quillane {
namespace {

using rs::CurrentDirectory;
using rs::SwitchDirectory;
using Complex = std::complex<float>;

constexpr int kModes = 6;
constexpr int kMaxBodies = 3;
constexpr int kLda = 18;            // leading dimension of the system: three bodies of six modes
constexpr int kMaxValues = 1001;    // the most values a transfer function holds
constexpr int kMaxDataSets = 50;
constexpr int kMaxForceNames = 100;
constexpr std::int32_t kCommonData = 1;
constexpr float kFroude = 0.0f;
constexpr std::size_t kMaxFactors = 4096;   // factorised systems kept a run (about 11 MB)
constexpr std::string_view kMotion[kModes] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

// One transfer function of one direction: count values of each list.
struct Series {
    std::int32_t count = 0;
    std::vector<float> f = std::vector<float>(kMaxValues), re = std::vector<float>(kMaxValues),
                       im = std::vector<float>(kMaxValues);
};

struct Body {
    std::string name;          // data-set name (several bodies) or the setting "BODY NAME"
    std::string qualifier;     // 8 characters: the matrices' body text of an own block
    std::int32_t directory = 0;
    std::vector<std::string> forces;   // its six excitation forces, listed at the first direction
};

using Matrix = std::array<float, kLda * kLda>;
using Block = std::array<float, kModes * kModes>;

// The system solved at a frequency: w itself, or w between the excitation frequencies f0 and
// f1 (whose matrices are interpolated); w, w, w when w is an excitation frequency. Compared by
// bit pattern, so each key names exactly one dynamic matrix of the run.
struct SystemKey {
    std::uint32_t w, f0, f1;
    bool operator==(const SystemKey&) const = default;
};
SystemKey KeyOf(float w, float f0, float f1) {
    return {std::bit_cast<std::uint32_t>(w), std::bit_cast<std::uint32_t>(f0), std::bit_cast<std::uint32_t>(f1)};
}
struct SystemKeyHash {
    std::size_t operator()(const SystemKey& k) const {
        return std::hash<std::uint64_t>()((std::uint64_t{k.w} << 32 | k.f0) ^ (std::uint64_t{k.f1} * 0x9E3779B97F4A7C15ull));
    }
};

// D(w) factorised by CGECO and found regular: every direction solves against the same one.
struct Factors {
    std::array<Complex, kLda * kLda> lu;
    std::array<std::int32_t, kLda> pivots;
};

// The solver's whole static data area: the system of one direction and its lists.
struct EqmState {
    float tolerance = 0.001f;
    std::vector<Body> bodies;
    int n = 0;                      // order of the system
    Matrix mass{};                  // M
    std::array<Complex, kLda * kLda> statics{};   // (Kh + Ka) + i Bv
    Matrix added{}, potential{};    // A and Bp at the frequency being solved
    Matrix added_hi{}, potential_hi{};
    std::array<Complex, kLda * kLda> dynamic{};
    std::array<std::int32_t, kLda> pivots{};
    std::array<Complex, kLda> work{};
    Series forces[kLda];            // excitation of each system variable
    Series existing[kLda];          // stored motions of each system variable
    std::vector<char> marks[kLda];  // entries of existing[] that give way
    std::array<int, kLda> same{};   // the first variable whose existing[] has the same frequencies
    std::vector<float> frequencies; // the excitation frequencies read last
    std::vector<Complex> solutions; // per solved frequency, n values
    Series merged;                  // one motion as it is stored
    std::vector<int> order = std::vector<int>(kMaxValues);
    // A and Bp of the whole system by frequency, read once a run: every direction solves at
    // the same frequencies. dynamics holds the place of a frequency's matrices in read.
    struct Dynamics {
        Matrix added{}, potential{};
    };
    std::vector<Dynamics> read;
    std::unordered_map<float, std::size_t> dynamics;
    std::unordered_set<float> fetched;   // frequencies the whole-list read has tried
    // The factors of each system solved in the run: D(w) does not depend on the wave direction.
    std::unordered_map<SystemKey, Factors, SystemKeyHash> factors;
};
EqmState eqm;

// Puts the directory current on entry back on every way out.
class DirectoryKept {
public:
    DirectoryKept() : entered_(CurrentDirectory()) {}
    ~DirectoryKept() { SwitchDirectory(entered_); }
    DirectoryKept(const DirectoryKept&) = delete;
    DirectoryKept& operator=(const DirectoryKept&) = delete;

private:
    std::int32_t entered_;
};

// Ends the message of a failure that ends the run.
void Terminated() {
    MSGPUT("The equation solver is terminated");
    MSGUSE(2);
}

// The bodies of the model: the current data set alone, or every data set but "COMMON" with its
// directory. False (after a message) when there are none or more than three, or a data set
// cannot be made current.
bool FindBodies() {
    eqm.bodies.clear();
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    const bool several = multiple != 0;
    if (!several) {
        std::string name(8, ' ');
        DAGETC("BODY NAME", name);
        eqm.bodies.push_back({name, rs::KeyText(name, 8), CurrentDirectory(), {}});
    } else {
        std::vector<std::string> names(kMaxDataSets, std::string(16, ' '));
        std::int32_t count = 0;
        {
            DirectoryKept kept;
            SwitchDirectory(kCommonData);
            EFFLNA("SUP.NAM", " ", kMaxDataSets, count, names.data(), 0);
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string& name = names[static_cast<std::size_t>(i)];
            if (rs::Trim(name) != "COMMON") eqm.bodies.push_back({name, rs::KeyText(name, 8), 0, {}});
        }
    }
    const int nb = static_cast<int>(eqm.bodies.size());
    if (nb < 1 || nb > kMaxBodies) {
        MSGPUT("Number of bodies is $$$$$");
        MSGPUT("The equation solver handles 1 to 3 bodies");
        MSGFIN(nb);
        Terminated();
        return false;
    }
    if (several) {
        DirectoryKept kept;
        for (Body& body : eqm.bodies) {
            std::int32_t status = 0;
            RSSUPS(body.name, status);
            if (status != 0) {
                MSGPUT("Cannot find a body named:");
                MSGATX(1, rs::Trim(body.name));
                MSGUSE(1);
                return false;
            }
            body.directory = CurrentDirectory();
        }
    }
    eqm.n = kModes * nb;
    return true;
}

// Makes the data set of body b current (its own results and own matrix blocks).
void EnterBody(int b) { SwitchDirectory(eqm.bodies[static_cast<std::size_t>(b)].directory); }

// The body text of block (k, l): the body's own for k = l, else " k. l" for the coupling matrix.
std::string Qualifier(int k, int l) {
    if (k == l) return eqm.bodies[static_cast<std::size_t>(k)].qualifier;
    char text[32];
    std::snprintf(text, sizeof text, "%2d.%2d", k + 1, l + 1);
    return rs::KeyText(text, 8);
}

// Whether the matrix of the kind is stored for the block (asked without a message): an own
// block in the body's data set (current), a coupling block in "Common Data".
bool Stored(std::string_view qualifier, std::string_view kind) {
    const std::string k = rs::KeyText(kind), q = rs::KeyText(qualifier);
    const bool coupling = q[2] == '.';
    DirectoryKept kept;
    if (coupling) SwitchDirectory(kCommonData);
    static rs::FieldSet h{"MAC.NAM"};
    h.Resolve();
    return rs::FindByName(h[0], coupling ? k.substr(0, 3) + q.substr(0, 5) : k) >= 0;
}

// A 6 x 6 block as stored; zero when the store cannot deliver it (it has said why).
Block ReadBlock(std::string_view qualifier, std::string_view kind, float frequency) {
    Block block{};
    std::int32_t rows = kModes, columns = kModes, status = 0;
    RSMADG(qualifier, kind, frequency, rows, columns, block.data(), status);
    if (status != 0) block.fill(0.0f);
    return block;
}

// Calls put(row, column, i, j) for every element (i, j) of every block (k, l); the block's own
// data set is current while its elements are put.
template <typename Put>
void ForEachBlock(Put put) {
    const int nb = static_cast<int>(eqm.bodies.size());
    for (int k = 0; k < nb; ++k) {
        for (int l = 0; l < nb; ++l) {
            if (k == l) EnterBody(k);
            const std::string qualifier = Qualifier(k, l);
            put(qualifier, kModes * k, kModes * l);
        }
    }
}

std::size_t At(int row, int column) { return static_cast<std::size_t>(row + kLda * column); }

// Whether every body has the six motion transfer functions the solutions are stored in (made
// by FILE READ of a file with motion records). False (after one message, nothing solved) when
// a body lacks any of them.
bool HasMotions() {
    std::vector<std::string> lines;
    for (int b = 0; b < static_cast<int>(eqm.bodies.size()); ++b) {
        EnterBody(b);
        std::string lacks;
        for (std::string_view motion : kMotion)
            if (!EFEXIS("TRC.NAM", " ", rs::KeyText(motion, 8)))
                lacks += std::string(lacks.empty() ? "" : ", ") + std::string(motion);
        if (!lacks.empty())
            lines.push_back("Body " + std::string(rs::Trim(eqm.bodies[static_cast<std::size_t>(b)].name)) +
                            " has no motion transfer function " + lacks + ".");
    }
    if (lines.empty()) return true;
    MSGPUT("RUN stores the motions of every body in its transfer functions SURGE to YAW.");
    for (const std::string& line : lines) MSGPUT(line);
    MSGPUT("They come into the model with FILE READ of a results interface file that holds");
    MSGPUT("motion records. Nothing is solved.");
    Terminated();
    return false;
}

// M, Kh + Ka and Bv of every block at frequency 0, read once a run. Anchoring and viscous
// damping are optional: a kind stored for no block is said once, as information. False (after
// the message, nothing solved) when a body has no body mass or no restoring matrix: the
// motions would be solved against zero matrices.
bool ReadStatics() {
    std::string missing;
    for (int b = 0; b < static_cast<int>(eqm.bodies.size()); ++b) {
        EnterBody(b);
        const std::string q = Qualifier(b, b);
        std::string lacks;
        if (!Stored(q, "BODYMASS")) lacks = "body mass matrix";
        if (!Stored(q, "RESTORIN")) lacks += std::string(lacks.empty() ? "" : " and no ") + "restoring matrix";
        if (!lacks.empty()) {
            if (!missing.empty()) missing += "\n";
            missing += "Body " + std::string(rs::Trim(eqm.bodies[static_cast<std::size_t>(b)].name)) + " has no " +
                       lacks + ".";
        }
    }
    if (!missing.empty()) {
        MSGPUT("RUN needs the body mass and the restoring matrix of every body.");
        std::size_t from = 0;
        for (std::size_t end; (end = missing.find('\n', from)) != std::string::npos; from = end + 1)
            MSGPUT(std::string_view(missing).substr(from, end - from));
        MSGPUT(std::string_view(missing).substr(from));
        MSGPUT("The matrices come into the model with FILE READ of a results interface file that");
        MSGPUT("holds them (WAMIT output brings no body mass or restoring matrix).");
        MSGPUT("The stored motions are left as they are.");
        Terminated();
        return false;
    }
    eqm.mass.fill(0.0f);
    eqm.statics.fill(Complex());
    bool anchoring = false, viscous = false;
    ForEachBlock([&](const std::string& q, int r, int c) {
        const bool has_anchoring = Stored(q, "ANCHORIN"), has_viscous = Stored(q, "VISCOUS");
        anchoring = anchoring || has_anchoring;
        viscous = viscous || has_viscous;
        const Block m = Stored(q, "BODYMASS") ? ReadBlock(q, "BODYMASS", 0.0f) : Block{},
                    kh = Stored(q, "RESTORIN") ? ReadBlock(q, "RESTORIN", 0.0f) : Block{},
                    ka = has_anchoring ? ReadBlock(q, "ANCHORIN", 0.0f) : Block{},
                    bv = has_viscous ? ReadBlock(q, "VISCOUS", 0.0f) : Block{};
        for (int j = 0; j < kModes; ++j) {
            for (int i = 0; i < kModes; ++i) {
                const std::size_t e = static_cast<std::size_t>(i + kModes * j);
                eqm.mass[At(r + i, c + j)] = m[e];
                eqm.statics[At(r + i, c + j)] = Complex(kh[e] + ka[e], bv[e]);
            }
        }
    });
    if (!anchoring) {
        MSGPUT("No anchoring matrix is stored: the run solves without anchoring.");
        MSGUSE(0);
    }
    if (!viscous) {
        MSGPUT("No viscous damping matrix is stored: the run solves without viscous damping.");
        MSGUSE(0);
    }
    return true;
}

// A and Bp of every block at each excitation frequency of the direction that the run has not
// tried yet, each matrix's frequency list read once for all of them. A frequency some block
// cannot deliver is left to the reading one frequency at a time, which says why.
void FetchDynamics() {
    std::vector<float> wanted;
    for (float f : eqm.frequencies)
        if (eqm.fetched.insert(f).second && !eqm.dynamics.count(f)) wanted.push_back(f);
    if (wanted.empty()) return;
    const std::size_t count = wanted.size(), size = kModes * kModes, first = eqm.read.size();
    eqm.read.resize(first + count);
    EqmState::Dynamics* fetched = eqm.read.data() + first;
    std::vector<char> complete(count, 1);
    // A frequency that some block cannot deliver is dropped whole: what the failed reads left
    // in a and bp is never used.
    std::vector<float> a(count * size), bp(count * size);
    std::vector<std::int32_t> sa(count), sb(count);
    ForEachBlock([&](const std::string& q, int r, int c) {
        const auto n = static_cast<std::int32_t>(count);
        RsMatrixDataAt(q, "ADDMASS", wanted.data(), n, kModes, kModes, a.data(), sa.data());
        RsMatrixDataAt(q, "POTENTIA", wanted.data(), n, kModes, kModes, bp.data(), sb.data());
        for (std::size_t k = 0; k < count; ++k) {
            if (sa[k] != 0 || sb[k] != 0) complete[k] = 0;
            for (int j = 0; j < kModes; ++j) {
                for (int i = 0; i < kModes; ++i) {
                    const std::size_t e = k * size + static_cast<std::size_t>(i + kModes * j);
                    fetched[k].added[At(r + i, c + j)] = a[e];
                    fetched[k].potential[At(r + i, c + j)] = bp[e];
                }
            }
        }
    });
    for (std::size_t k = 0; k < count; ++k)
        if (complete[k]) eqm.dynamics.emplace(wanted[k], first + k);
}

// A and Bp of every block at the frequency into added and potential; read from the store at
// the first need of a run.
void ReadDynamics(float frequency, Matrix& added, Matrix& potential) {
    auto it = eqm.dynamics.find(frequency);
    if (it == eqm.dynamics.end() && !eqm.fetched.count(frequency)) {
        FetchDynamics();
        it = eqm.dynamics.find(frequency);
    }
    if (it != eqm.dynamics.end()) {
        added = eqm.read[it->second].added;
        potential = eqm.read[it->second].potential;
        return;
    }
    ForEachBlock([&](const std::string& q, int r, int c) {
        const Block a = ReadBlock(q, "ADDMASS", frequency), bp = ReadBlock(q, "POTENTIA", frequency);
        for (int j = 0; j < kModes; ++j) {
            for (int i = 0; i < kModes; ++i) {
                const std::size_t e = static_cast<std::size_t>(i + kModes * j);
                added[At(r + i, c + j)] = a[e];
                potential[At(r + i, c + j)] = bp[e];
            }
        }
    });
    eqm.dynamics[frequency] = eqm.read.size();
    eqm.read.push_back({added, potential});
}

// Reads the six motions (when wanted) and the six excitation forces of every body for the
// direction. False (after the messages) when a body has not exactly six excitation forces.
bool ReadLists(float direction, bool motions) {
    const int nb = static_cast<int>(eqm.bodies.size());
    for (int b = 0; b < nb; ++b) {
        EnterBody(b);
        std::vector<std::string>& names = eqm.bodies[static_cast<std::size_t>(b)].forces;
        for (int m = 0; m < kModes && motions; ++m) {
            Series& s = eqm.existing[kModes * b + m];
            std::int32_t status = 0;
            RSTRDG(kMotion[m], direction, kFroude, s.count, s.f.data(), s.re.data(), s.im.data(), status);
            if (status != 0) s.count = 0;
            eqm.marks[kModes * b + m].assign(static_cast<std::size_t>(s.count), 0);
        }
        if (names.empty()) {   // RUN writes no control records: the list holds for the run
            names.assign(kMaxForceNames, std::string(8, ' '));
            std::int32_t count = 0;
            EFFLNA("TRC.NAM", "EXCITATION-FORCE", kMaxForceNames, count, names.data(), 0);
            if (count != kModes) {
                MSGPUT("Number of excitation forces is not 6");
                Terminated();
                return false;
            }
            names.resize(kModes);
        }
        for (int m = 0; m < kModes; ++m) {
            Series& s = eqm.forces[kModes * b + m];
            std::int32_t status = 0;
            RSTRDG(names[static_cast<std::size_t>(m)], direction, kFroude, s.count, s.f.data(),
                   s.re.data(), s.im.data(), status);
            if (status != 0) s.count = 0;
        }
    }
    // The frequency list of the force read last serves all forces.
    const Series& last = eqm.forces[eqm.n - 1];
    eqm.frequencies.assign(last.f.begin(), last.f.begin() + last.count);
    return true;
}

// The excitation of system variable v at entry p of the frequency list; a force with fewer
// values has none there.
Complex Force(int v, std::int32_t p) {
    const Series& s = eqm.forces[v];
    return p < s.count ? Complex(s.re[static_cast<std::size_t>(p)], s.im[static_cast<std::size_t>(p)])
                       : Complex();
}

// Solves D(w) x = rhs in place for the system of key. The first time in the run, load() puts
// A and Bp of the system into eqm.added / eqm.potential, D(w) is formed from them and the
// statics and factorised with its condition estimate; the factors of a regular system serve
// every later direction. False (after the message) when the system is singular.
template <typename Load>
bool Solve(const SystemKey& key, float w, Complex* x, Load load) {
    if (auto it = eqm.factors.find(key); it != eqm.factors.end()) {
        CGESL(it->second.lu.data(), kLda, eqm.n, it->second.pivots.data(), x, 0);
        return true;
    }
    load();
    const float w2 = w * w;
    for (int c = 0; c < eqm.n; ++c) {
        for (int r = 0; r < eqm.n; ++r) {
            const std::size_t e = At(r, c);
            eqm.dynamic[e] = Complex(eqm.statics[e].real() - w2 * (eqm.mass[e] + eqm.added[e]),
                                     w * (eqm.statics[e].imag() + eqm.potential[e]));
        }
    }
    float rcond = 0.0f;
    CGECO(eqm.dynamic.data(), kLda, eqm.n, eqm.pivots.data(), rcond, eqm.work.data());
    const float one = 1.0f + rcond;
    // A matrix holding a non-finite value has no condition estimate: no solution either.
    if (one == 1.0f || !std::isfinite(rcond)) {
        MSGPUT("Singular system of equations");
        MSGATX(1, "for frequency $$$$G$$$");
        MSGFRE(w);
        MSGUSE(1);
        return false;
    }
    CGESL(eqm.dynamic.data(), kLda, eqm.n, eqm.pivots.data(), x, 0);
    if (eqm.factors.size() < kMaxFactors) eqm.factors.emplace(key, Factors{eqm.dynamic, eqm.pivots});
    return true;
}

// The entry (from 0) of the stored list within the tolerance of w, -1 for none: the lower one
// of w's interval first, else the upper one (the first entry below the list, the last one above
// it).
std::int32_t Marked(const Series& s, float w) {
    if (s.count < 1) return -1;
    std::int32_t lower = 0, upper = 0;   // from 1; 0 or count + 1 for none
    if (s.count == 1) {
        lower = upper = 1;
    } else {
        const std::int32_t k = BRKSRC("[+", w, s.count - 1, s.f.data());
        if (k < 0) return -1;
        lower = k;
        upper = k + 1;
    }
    const auto near = [&](std::int32_t i) {
        return i >= 1 && i <= s.count && std::fabs(s.f[static_cast<std::size_t>(i - 1)] - w) <= eqm.tolerance;
    };
    if (near(lower)) return lower - 1;
    if (near(upper)) return upper - 1;
    return -1;
}

// Notes for each system variable the first one whose stored motion has the same frequencies,
// bit for bit: the entries w marks are the same in both.
void GroupExisting() {
    for (int v = 0; v < eqm.n; ++v) {
        const Series& s = eqm.existing[v];
        int u = 0;
        while (u < v && (eqm.existing[u].count != s.count ||
                         std::memcmp(eqm.existing[u].f.data(), s.f.data(),
                                     static_cast<std::size_t>(s.count) * sizeof(float)) != 0))
            ++u;
        eqm.same[static_cast<std::size_t>(v)] = u;
    }
}

// The given frequencies, each interpolated between the excitation frequencies or moved onto
// one within the tolerance (also in given[]). False when the run ends.
bool SolveGiven(float* given, std::int32_t count) {
    const std::vector<float>& f = eqm.frequencies;
    const std::int32_t nf = static_cast<std::int32_t>(f.size());
    GroupExisting();
    for (std::int32_t p = 0; p < count; ++p) {
        float w = given[p];
        if (!(w >= f.front() && w <= f.back())) {
            MSGPUT("Frequency $$$$G$$$ is outside the");
            MSGATX(1, "frequency range of the excitation forces");
            MSGFRE(w);
            MSGUSE(2);
            return false;
        }
        std::array<std::int32_t, kLda> marked{};
        for (int v = 0; v < eqm.n; ++v) {
            const auto k = static_cast<std::size_t>(v), u = static_cast<std::size_t>(eqm.same[k]);
            marked[k] = u == k ? Marked(eqm.existing[v], w) : marked[u];
            if (marked[k] >= 0) eqm.marks[v][static_cast<std::size_t>(marked[k])] = 1;
        }
        const std::int32_t q = nf > 1 ? BRKSRC("[+", w, nf - 1, f.data()) : 1;
        const std::int32_t lo = q - 1, hi = std::min(q, nf - 1);   // from 0
        std::int32_t exact = -1;
        if (std::fabs(w - f[static_cast<std::size_t>(lo)]) <= eqm.tolerance) exact = lo;
        else if (std::fabs(w - f[static_cast<std::size_t>(hi)]) <= eqm.tolerance) exact = hi;
        Complex* x = eqm.solutions.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(eqm.n);
        if (exact >= 0) {
            w = f[static_cast<std::size_t>(exact)];
            given[p] = w;
            for (int v = 0; v < eqm.n; ++v) x[v] = Force(v, exact);
            if (!Solve(KeyOf(w, w, w), w, x, [w] { ReadDynamics(w, eqm.added, eqm.potential); })) return false;
            continue;
        }
        const float f0 = f[static_cast<std::size_t>(lo)], f1 = f[static_cast<std::size_t>(hi)];
        const float g = (w - f0) / (f1 - f0);
        for (int v = 0; v < eqm.n; ++v) {
            const Complex a = Force(v, lo), b = Force(v, hi);
            x[v] = Complex(a.real() + g * (b.real() - a.real()), a.imag() + g * (b.imag() - a.imag()));
        }
        const auto interpolate = [f0, f1, g] {
            ReadDynamics(f0, eqm.added, eqm.potential);
            ReadDynamics(f1, eqm.added_hi, eqm.potential_hi);
            for (std::size_t e = 0; e < eqm.added.size(); ++e) {
                eqm.added[e] += g * (eqm.added_hi[e] - eqm.added[e]);
                eqm.potential[e] += g * (eqm.potential_hi[e] - eqm.potential[e]);
            }
        };
        if (!Solve(KeyOf(w, f0, f1), w, x, interpolate)) return false;
    }
    return true;
}

// Every excitation frequency in turn. False when the run ends.
bool SolveOriginal() {
    const std::int32_t nf = static_cast<std::int32_t>(eqm.frequencies.size());
    for (std::int32_t p = 0; p < nf; ++p) {
        const float w = eqm.frequencies[static_cast<std::size_t>(p)];
        Complex* x = eqm.solutions.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(eqm.n);
        for (int v = 0; v < eqm.n; ++v) x[v] = Force(v, p);
        if (!Solve(KeyOf(w, w, w), w, x, [w] { ReadDynamics(w, eqm.added, eqm.potential); })) return false;
    }
    return true;
}

// Stores the motions of every body for the direction: the solutions at the frequencies
// (count of them), merged in specified-frequency mode with the stored entries that are not
// marked, ascending. False (nothing stored) when a merged list would exceed the tables' limit.
bool StoreMotions(float direction, const float* frequencies, std::int32_t count, bool merge) {
    std::vector<std::int32_t> totals(static_cast<std::size_t>(eqm.n), count);
    for (int v = 0; v < eqm.n && merge; ++v) {
        const std::vector<char>& marks = eqm.marks[v];
        totals[static_cast<std::size_t>(v)] +=
            eqm.existing[v].count - static_cast<std::int32_t>(std::count(marks.begin(), marks.end(), 1));
        if (totals[static_cast<std::size_t>(v)] > kMaxValues) {
            MSGPUT("Motion $$$$$$$$ of $$$$$$$$$$$$$$$$ for wave direction $$$$G$$$");
            MSGPUT("would hold $$$$$ frequencies, more than the 1001 a transfer function holds.");
            MSGFTX(kMotion[v % kModes]);
            MSGFTX(rs::Trim(eqm.bodies[static_cast<std::size_t>(v / kModes)].name));
            MSGFRE(direction);
            MSGFIN(totals[static_cast<std::size_t>(v)]);
            Terminated();
            return false;
        }
    }
    std::vector<float>& f = eqm.merged.f;
    std::vector<float>& re = eqm.merged.re;
    std::vector<float>& im = eqm.merged.im;
    std::vector<int>& order = eqm.order;
    for (int v = 0; v < eqm.n; ++v) {
        std::int32_t n = 0;
        for (std::int32_t p = 0; p < count; ++p, ++n) {
            const Complex x = eqm.solutions[static_cast<std::size_t>(p * eqm.n + v)];
            f[static_cast<std::size_t>(n)] = frequencies[p];
            re[static_cast<std::size_t>(n)] = x.real();
            im[static_cast<std::size_t>(n)] = x.imag();
        }
        if (merge) {
            const Series& s = eqm.existing[v];
            for (std::int32_t i = 0; i < s.count; ++i) {
                if (eqm.marks[v][static_cast<std::size_t>(i)] != 0) continue;
                f[static_cast<std::size_t>(n)] = s.f[static_cast<std::size_t>(i)];
                re[static_cast<std::size_t>(n)] = s.re[static_cast<std::size_t>(i)];
                im[static_cast<std::size_t>(n)] = s.im[static_cast<std::size_t>(i)];
                ++n;
            }
            EFSRT3(1, n, f.data(), re.data(), im.data(), order.data());
        }
        EnterBody(v / kModes);
        std::int32_t status = 0;
        RSTRDP(kMotion[v % kModes], direction, kFroude, n, f.data(), re.data(), im.data(), status);
    }
    return true;
}

// One wave direction. False when the run ends.
bool SolveDirection(std::int32_t mode, float* given, std::int32_t given_count, float direction) {
    if (!ReadLists(direction, mode == 1)) return false;
    const std::int32_t nf = static_cast<std::int32_t>(eqm.frequencies.size());
    if (nf == 0) return true;   // no excitation at Froude number 0: the direction stays as it was
    const std::int32_t solved = mode == 1 ? given_count : nf;
    eqm.solutions.assign(static_cast<std::size_t>(solved) * static_cast<std::size_t>(eqm.n), Complex());
    if (mode == 1) {
        if (!SolveGiven(given, given_count)) return false;
        return StoreMotions(direction, given, given_count, true);
    }
    if (!SolveOriginal()) return false;
    return StoreMotions(direction, eqm.frequencies.data(), nf, false);
}

}  // namespace

void EQMSOL(std::int32_t frequency_mode, float* frequencies, std::int32_t frequency_count,
            const float* directions, std::int32_t direction_count, std::int32_t& status) {
    status = 0;
    DirectoryKept kept;
    DAGERC("TOLERANCE FR", eqm.tolerance);
    const std::int32_t mode = frequency_mode == 1 ? 1 : 2;
    if (direction_count < 1 || (mode == 1 && frequency_count < 1)) {
        MSGPUT(direction_count < 1 ? "No wave direction is chosen: there is nothing to solve."
                                   : "No frequency is given: there is nothing to solve at specified frequencies.");
        Terminated();
        status = -1;
        return;
    }
    if (!FindBodies() || !ReadStatics() || !HasMotions()) {
        status = -1;
        return;
    }
    eqm.read.clear();
    eqm.dynamics.clear();
    eqm.fetched.clear();
    eqm.factors.clear();
    for (std::int32_t d = 0; d < direction_count; ++d) {
        if (!SolveDirection(mode, frequencies, frequency_count, directions[d])) {
            status = -2;   // said why; the directions before it stay solved
            break;
        }
    }
    eqm.solutions = std::vector<Complex>();
    eqm.read = {};
    eqm.dynamics = {};
    eqm.fetched = {};
    eqm.factors = {};
}

}  // namespace quillane
