// import/rif/rifmatrix.cpp: the global matrices of a body, of an ordered pair of coupled bodies
// and of a sub-body: mass, added mass, potential and viscous damping, restoring, anchoring, and
// the total damping (potential plus viscous) at each potential-damping frequency.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "import/rif/rif.h"
#include "import/rif/rifint.h"
#include "shell/results/results.h"

namespace quillane {
namespace {

struct MatrixKind {
    std::int32_t code;
    const char* name;
    const char* prefix;
    const char* description;
    const char* quantity;
    bool depth;       // parameter 1 := water depth before the write
    bool frequency;   // stored at the frequency of its reference record
};
constexpr std::array<MatrixKind, 7> kKinds = {{
    {11, "BODYMASS", "BOD", "Body mass and inertia matrix", "Mass", false, false},
    {12, "ADDMASS", "ADD", "Added mass matrix", "Mass", true, true},
    {21, "POTENTIA", "POT", "Potential damping matrix", "Damping", true, true},
    {22, "VISCOUS", "VIS", "Viscous damping matrix", "Damping", true, false},
    {31, "RESTORIN", "RES", "Hydrostatic restoring matrix", "Force", false, false},
    {32, "ANCHORIN", "ANC", "Anchoring restoring matrix", "Force", true, false},
    {0, "DAMPING", "DAM", "Total damping matrix", "Damping", true, true},
}};
const MatrixKind& Total() { return kKinds[6]; }

// Where the records of one call come from and how they are selected.
struct Source {
    const char* record;
    std::int32_t shift;   // 1 for sub-body records: the sub-body number is word 5
    std::int32_t subbody;
    std::int32_t first_condition, second_condition;
    std::string qualifier;   // 8 blanks, or " 1. 2   " for a coupled pair
};

void Control(const Source& s, const MatrixKind& k, std::array<float, 8>& parameters, float depth) {
    if (k.depth) parameters[0] = depth;
    std::string text[2] = {rif::Fixed(k.description, 72), rif::Fixed(k.quantity, 72)};
    std::int32_t count = 8, st = 0;
    RSMACC("PUT", s.qualifier, k.name, text, count, parameters.data(), st);
}

void Transfer(const Source& s, float depth) {
    const std::int32_t n = RsImport().modes;
    const std::size_t nn = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    std::array<float, 8> parameters{};
    bool written[2] = {false, false};   // added mass, potential damping
    bool potential = false, viscous = false;
    std::int32_t extent = 0;
    if (rif::RecordCount(s.record, &extent) < 1) return;
    rif::Record r, ref;
    float frequency = 0.0f;
    for (std::int32_t key = 1; key <= extent; ++key) {
        if (!rif::ReadRecord(s.record, {key}, r, rif::kBufferWords, false)) break;
        const std::int32_t values = 7 + s.shift;
        if (r.count < values - 1 + static_cast<std::int64_t>(nn)) break;   // short: the scan ends
        if (r.Int(3) != s.first_condition || r.Int(4) != s.second_condition) continue;
        if (s.shift == 1 && r.Int(5) != s.subbody) continue;
        const std::int32_t code = r.Int(6 + s.shift);
        const auto kind = std::find_if(kKinds.begin(), kKinds.end() - 1,
                                       [&](const MatrixKind& k) { return k.code == code; });
        if (kind == kKinds.end() - 1 || (s.shift == 1 && code == 32)) continue;
        const float* matrix = r.words.data() + (values - 1);
        if (!kind->frequency) {
            if (code == 22) viscous = true;
            Control(s, *kind, parameters, depth);
            std::int32_t st = 0;
            RSMADP(s.qualifier, kind->name, 0.0f, n, n, matrix, st);
            continue;
        }
        // The frequency is the value of a code-2 triple of the reference record (the last one);
        // a reference without one, or one that cannot be read whole into 20 words, skips the matrix.
        const std::int32_t reference = r.Int(5 + s.shift);
        if (!rif::ReadRecord("WDRESREF", {reference}, ref, 20, false)) continue;
        bool found = false;
        const std::int32_t triples = ref.Int(4);
        for (std::int32_t t = 0; t < triples && 7 + 3 * t <= ref.count; ++t)
            if (ref.Int(5 + 3 * t) == 2) {
                frequency = ref.At(7 + 3 * t);
                found = true;
            }
        if (!found) continue;
        bool& done = written[code == 12 ? 0 : 1];
        if (!done) {
            Control(s, *kind, parameters, depth);
            done = true;
        }
        if (code == 21) potential = true;
        std::int32_t st = 0;
        RSMADP(s.qualifier, kind->name, frequency, n, n, matrix, st);
    }
    if (!(potential && viscous)) return;

    Control(s, Total(), parameters, depth);
    std::vector<float> sum(nn), visc(nn), pot(nn);
    std::int32_t rows = n, columns = n, st = 0;
    RSMADG(s.qualifier, "VISCOUS", 0.0f, rows, columns, visc.data(), st);
    std::vector<float> frequencies(1001);
    std::int32_t count = 1001;
    RSMACF(s.qualifier, "POTENTIA", count, frequencies.data(), st);
    count = std::clamp(count, 0, 1001);
    for (std::int32_t i = 0; i < count; ++i) {
        rows = columns = n;
        RSMADG(s.qualifier, "POTENTIA", frequencies[static_cast<std::size_t>(i)], rows, columns, pot.data(), st);
        for (std::size_t e = 0; e < nn; ++e) sum[e] = pot[e] + visc[e];
        RSMADP(s.qualifier, "DAMPING", frequencies[static_cast<std::size_t>(i)], n, n, sum.data(), st);
    }
}

std::string Number2(std::int32_t value) {
    std::string s = rif::Digits(value, 2);
    return std::string(2 - std::min<std::size_t>(s.size(), 2), ' ') + s;
}

}  // namespace

void RIFMAT(std::int32_t first, std::int32_t second, std::int32_t first_condition,
            std::int32_t second_condition, float depth, std::int32_t offset, std::int32_t& status) {
    status = 0;
    Source s{"W1MATRIX", 0, 0, first_condition, second_condition, std::string(8, ' ')};
    if (first != second)
        s.qualifier = rif::Fixed(Number2(first + offset) + "." + Number2(second + offset), 8);
    Transfer(s, depth);
}

void RIFSMT(std::int32_t subbody, std::int32_t condition, float depth, std::int32_t& status) {
    status = 0;
    Source s{"W1SMATRX", 1, subbody, condition, condition, std::string(8, ' ')};
    Transfer(s, depth);
}

}  // namespace quillane
