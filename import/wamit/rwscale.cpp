// import/wamit/rwscale.cpp: the state of one WAMIT conversion, the scaling between WAMIT's
// non-dimensional values, dimensional values and the other program's non-dimensional form
// (RWDIMI, RWDIMF), the matching of a direction and frequency to a result reference number
// (RWMTCH), and the line reading and messages the writers share.
#include <array>
#include <cmath>
#include <string>

#include "import/wamit/wamit.h"
#include "import/wamit/wamitint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace wamit {
namespace {

State state;

// The values a factor is made of: the scaling parameters, the unit length s, r = s / L, the
// angular frequency and the factors already set in the row.
struct P {
    float rho, L, A, g, V, s, r, w, f1, f2;
};
using Fn = float (*)(const P&);

struct Row {
    const char* conversion;
    const char* quantity;
    Fn f[3];   // nullptr: the entry is not set
};

// The four conversions as one table; a quantity row holds f(1), f(2), f(3).
const Row kRows[] = {
    {"WAMIT-TO-DIM", "ADDED-MASS", {[](const P& p) { return p.rho * p.s * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, [](const P& p) { return p.f2 * p.s; }}},
    {"WAMIT-TO-DIM", "ADDED-DAMP", {[](const P& p) { return p.rho * p.w * p.s * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, [](const P& p) { return p.f2 * p.s; }}},
    {"WAMIT-TO-DIM", "RESTORING", {[](const P& p) { return p.rho * p.g * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, [](const P& p) { return p.f2 * p.s; }}},
    {"WAMIT-TO-DIM", "FORCE", {[](const P& p) { return p.rho * p.g * p.A * p.s * p.s; }, [](const P& p) { return p.f1 * p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "PRESSURE", {[](const P& p) { return p.rho * p.g * p.A; }, nullptr, nullptr}},
    {"WAMIT-TO-DIM", "MOTION", {[](const P& p) { return p.A; }, [](const P& p) { return p.A / p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "VELOCITY", {[](const P& p) { return p.g * p.A / (p.s * p.w); }, nullptr, nullptr}},
    {"WAMIT-TO-DIM", "DRIFT", {[](const P& p) { return p.rho * p.g * p.s * p.A * p.A; }, [](const P& p) { return p.f1 * p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "FORCE2", {[](const P& p) { return p.rho * p.g * p.s * p.A * p.A; }, [](const P& p) { return p.f1 * p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "MOTION2", {[](const P& p) { return p.A * p.A / p.s; }, [](const P& p) { return p.f1 / p.s; }, nullptr}},
    {"WAMIT-TO-DIM", "PRESS2", {[](const P& p) { return p.rho * p.g * p.A * p.A / p.s; }, nullptr, nullptr}},
    {"WAMIT-TO-DIM", "ELEV2", {[](const P& p) { return p.A * p.A / p.s; }, nullptr, nullptr}},

    {"WAMIT-TO-ULVEX", "ADDED-MASS", {[](const P& p) { return p.s * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, [](const P& p) { return p.f2 * p.r; }}},
    {"WAMIT-TO-ULVEX", "ADDED-DAMP", {[](const P& p) { return p.w * std::sqrt(p.L / p.g) * p.s * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, [](const P& p) { return p.f2 * p.r; }}},
    {"WAMIT-TO-ULVEX", "RESTORING", {[](const P& p) { return p.L * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, [](const P& p) { return p.f2 * p.r; }}},
    {"WAMIT-TO-ULVEX", "FORCE", {[](const P& p) { return p.L * p.s * p.s / p.V; }, [](const P& p) { return p.f1 * p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "PRESSURE", {[](const P&) { return 1.0f; }, nullptr, nullptr}},
    {"WAMIT-TO-ULVEX", "MOTION", {[](const P&) { return 1.0f; }, [](const P& p) { return 1.0f / p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "VELOCITY", {[](const P& p) { return std::sqrt(p.g * p.L) / (p.w * p.s); }, nullptr, nullptr}},
    {"WAMIT-TO-ULVEX", "DRIFT", {[](const P& p) { return p.r; }, [](const P& p) { return p.r * p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "FORCE2", {[](const P& p) { return p.r; }, [](const P& p) { return p.r * p.r; }, nullptr}},
    {"WAMIT-TO-ULVEX", "MOTION2", {[](const P& p) { return 1.0f / p.r; }, [](const P& p) { return 1.0f / (p.r * p.r); }, nullptr}},
    {"WAMIT-TO-ULVEX", "PRESS2", {[](const P& p) { return 1.0f / p.r; }, nullptr, nullptr}},
    {"WAMIT-TO-ULVEX", "ELEV2", {[](const P& p) { return 1.0f / p.r; }, nullptr, nullptr}},

    {"DIM-TO-ULVEX", "ADDED-MASS", {[](const P& p) { return 1.0f / (p.rho * p.V); }, [](const P& p) { return p.f1 / p.L; }, [](const P& p) { return p.f2 / p.L; }}},
    {"DIM-TO-ULVEX", "ADDED-DAMP", {[](const P& p) { return 1.0f / (p.rho * p.V * std::sqrt(p.g / p.L)); }, [](const P& p) { return p.f1 / p.L; }, [](const P& p) { return p.f2 / p.L; }}},
    {"DIM-TO-ULVEX", "RESTORING", {[](const P& p) { return p.L / (p.rho * p.V * p.g); }, [](const P& p) { return p.f1 / p.L; }, [](const P& p) { return p.f2 / p.L; }}},
    {"DIM-TO-ULVEX", "FORCE", {[](const P& p) { return p.L / (p.rho * p.V * p.g * p.A); }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "PRESSURE", {[](const P& p) { return 1.0f / (p.rho * p.g * p.A); }, nullptr, nullptr}},
    {"DIM-TO-ULVEX", "MOTION", {[](const P& p) { return 1.0f / p.A; }, [](const P& p) { return p.L / p.A; }, nullptr}},
    {"DIM-TO-ULVEX", "VELOCITY", {[](const P& p) { return 1.0f / (p.A * std::sqrt(p.g / p.L)); }, nullptr, nullptr}},
    {"DIM-TO-ULVEX", "DRIFT", {[](const P& p) { return 1.0f / (p.rho * p.g * p.L * p.A * p.A); }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "FORCE2", {[](const P& p) { return 1.0f / (p.rho * p.g * p.L * p.A * p.A); }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "MOTION2", {[](const P& p) { return p.L / (p.A * p.A); }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"DIM-TO-ULVEX", "PRESS2", {[](const P& p) { return p.L / (p.rho * p.g * p.A * p.A); }, nullptr, nullptr}},
    {"DIM-TO-ULVEX", "ELEV2", {[](const P& p) { return p.L / (p.A * p.A); }, nullptr, nullptr}},

    {"ULVEX-TO-DIM", "ADDED-MASS", {[](const P& p) { return p.rho * p.V; }, [](const P& p) { return p.f1 * p.L; }, [](const P& p) { return p.f2 * p.L; }}},
    {"ULVEX-TO-DIM", "ADDED-DAMP", {[](const P& p) { return p.rho * p.V * std::sqrt(p.g / p.L); }, [](const P& p) { return p.f1 * p.L; }, [](const P& p) { return p.f2 * p.L; }}},
    {"ULVEX-TO-DIM", "RESTORING", {[](const P& p) { return p.rho * p.V * p.g / p.L; }, [](const P& p) { return p.f1 * p.L; }, [](const P& p) { return p.f2 * p.L; }}},
    {"ULVEX-TO-DIM", "FORCE", {[](const P& p) { return p.rho * p.V * p.g * p.A / p.L; }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "PRESSURE", {[](const P& p) { return p.rho * p.g * p.A; }, nullptr, nullptr}},
    {"ULVEX-TO-DIM", "MOTION", {[](const P& p) { return p.A; }, [](const P& p) { return p.A / p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "VELOCITY", {[](const P& p) { return p.A * std::sqrt(p.g / p.L); }, nullptr, nullptr}},
    {"ULVEX-TO-DIM", "DRIFT", {[](const P& p) { return p.rho * p.g * p.L * p.A * p.A; }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "FORCE2", {[](const P& p) { return p.rho * p.g * p.L * p.A * p.A; }, [](const P& p) { return p.f1 * p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "MOTION2", {[](const P& p) { return p.A * p.A / p.L; }, [](const P& p) { return p.f1 / p.L; }, nullptr}},
    {"ULVEX-TO-DIM", "PRESS2", {[](const P& p) { return p.rho * p.g * p.A * p.A / p.L; }, nullptr, nullptr}},
    {"ULVEX-TO-DIM", "ELEV2", {[](const P& p) { return p.A * p.A / p.L; }, nullptr, nullptr}},
};

// The name blank-padded (or cut) to 16 characters.
std::string Pad16(std::string_view text) {
    std::string s(text.substr(0, 16));
    s.resize(16, ' ');
    return s;
}

// The interval search over a(1..n) for x with tolerance t: the position (from 1), or 0.
std::int32_t Search(const std::vector<float>& a, float x, float t) {
    const std::int32_t n = static_cast<std::int32_t>(a.size());
    if (n < 1) return 0;
    auto at = [&](std::int32_t k) { return a[static_cast<std::size_t>(k - 1)]; };
    std::int32_t lo = 1, hi = n, mid = (n + 1) / 2;
    while (lo <= hi) {
        const float dl = std::fabs(x - at(lo)), dm = std::fabs(x - at(mid)), dh = std::fabs(x - at(hi));
        if (dl + dm > t + std::fabs(at(mid) - at(lo))) {
            lo = mid + 1;
            mid = (mid + 1 + hi) / 2;
        } else if (dm + dh > t + std::fabs(at(mid) - at(hi))) {
            hi = mid - 1;
            mid = (lo + mid - 1) / 2;
        } else {
            return dm < t ? mid : 0;
        }
    }
    return 0;
}

}  // namespace

State& S() { return state; }

Lines::Lines(std::int32_t unit) : unit_(unit) {
    recio::Inquiry q;
    if (recio::inquire_unit(unit, q) == 0) path_ = q.name;
}

int Lines::Read(std::initializer_list<recio::InTarget> targets, std::size_t* count) {
    std::size_t records = 0;
    const int st = recio::read_list(unit_, targets, count, &records);
    line_ += static_cast<std::int64_t>(records);
    touched_ = records;
    if (st > 0) {
        MSGPUT("Line $$$$$$$$$$ does not read as the numbers it should hold, in file:");
        MSGFIN(static_cast<std::int32_t>(std::min<std::int64_t>(line_, INT32_MAX)));
        std::string p = path_;
        p.resize(90, ' ');
        MSGPUT(p);
        MSGUSE(2);
    }
    return st;
}

void Lines::Back() {
    if (recio::backspace(unit_) == 0 && line_ > 0) --line_;
}

void Aborted(std::string_view what) {
    MSGPUT("Error detected when transferring");
    MSGPUT(what);
    MSGPUT("The operation has been aborted.");
    MSGUSE(2);
}

void Aborted(std::string_view what, std::int32_t& status) {
    Aborted(what);
    status = -1;
}

bool ModeGuard::Use(std::int32_t number) {
    if (number >= 1 && number <= limit_) return true;
    if (!said_) {
        said_ = true;
        MSGPUT("Lines with a " + std::string(what_) + " number outside 1 to " + std::to_string(limit_) +
               " are passed over in file:");
        std::string p = lines_.path();
        p.resize(90, ' ');
        MSGPUT(p);
        MSGUSE(1);
    }
    return false;
}

}  // namespace wamit

using wamit::S;

std::vector<float>& RwDirections() { return S().directions; }
std::vector<float>& RwFrequencies() { return S().frequencies; }
void WamitResetForTests() { S() = wamit::State{}; }

void RWDIMI(float density, float length, float amplitude, float gravity, float volume) {
    wamit::State& s = S();
    s.density = density;
    s.length = length;
    s.amplitude = amplitude;
    s.gravity = gravity;
    s.volume = volume;
    s.initialised = 1.0f;
}

void RWDIMF(std::string_view conversion, std::string_view quantity, float omega, float* f) {
    f[0] = -999999.0f;
    const wamit::State& s = S();
    if (s.initialised == 0.0f) {
        MSGPUT("The ULVEX-WAMIT scaling sub-system");
        MSGPUT("has not been properly initialised.");
        MSGPUT("Include the entry RWDIMI prior to ");
        MSGPUT("this entry point (RWDIMF)");
        MSGUSE(2);
        return;
    }
    const std::string c = wamit::Pad16(conversion), q = wamit::Pad16(quantity);
    for (const wamit::Row& row : wamit::kRows) {
        if (wamit::Pad16(row.conversion) != c || wamit::Pad16(row.quantity) != q) continue;
        constexpr float kUnit = 1.0f;
        wamit::P p{s.density, s.length, s.amplitude, s.gravity, s.volume, kUnit, kUnit / s.length, omega, 0.0f, 0.0f};
        f[0] = row.f[0](p);
        p.f1 = f[0];
        if (row.f[1]) f[1] = row.f[1](p);
        p.f2 = f[1];
        if (row.f[2]) f[2] = row.f[2](p);
        return;
    }
}

void RWMTCH(std::int32_t mode, float direction, float omega, std::int32_t& reference,
            float direction_tolerance, float frequency_tolerance, std::int32_t& status) {
    const wamit::State& s = S();
    status = 0;
    reference = 0;
    const std::int32_t nd = static_cast<std::int32_t>(s.directions.size());
    const std::int32_t nf = static_cast<std::int32_t>(s.frequencies.size());
    // Column j of direction i; the limit slots NF + 1 and NF + 2 follow the whole table.
    auto number = [&](std::int32_t i, std::int32_t j) { return j > nf ? nd * nf + (j - nf) : (i - 1) * nf + j; };
    if (mode == 2) {
        std::int32_t j = 0;
        if (frequency_tolerance < 0.0f) j = nf + 2;
        else if (omega < frequency_tolerance) j = omega >= 0.0f ? nf + 1 : nf + 2;
        else j = wamit::Search(s.frequencies, omega, frequency_tolerance);
        if (j == 0 || (j > nf && nd < 1)) {
            MSGPUT("Error detected when matching frequencies. No");
            MSGPUT("match found for wave frequency: $$$$$$G$$$");
            MSGFRE(omega);
            MSGUSE(2);
            status = -1;
            return;
        }
        reference = number(1, j);
        return;
    }
    const std::int32_t i = wamit::Search(s.directions, direction, direction_tolerance * 0.017453292f);
    std::int32_t j = 0;
    if (i > 0) {
        if (omega >= frequency_tolerance) j = wamit::Search(s.frequencies, omega, frequency_tolerance);
        else j = omega >= 0.0f ? nf + 1 : nf + 2;
    }
    if (i == 0 || j == 0) {
        MSGPUT("Error detected when matching directions and");
        MSGPUT("frequencies. No match found for direction:");
        MSGPUT("$$$$$$G$$$ and frequency: $$$$$$G$$$");
        MSGFRE(direction);
        MSGFRE(omega);
        MSGUSE(2);
        status = -1;
        return;
    }
    reference = number(i, j);
}

}  // namespace quillane
