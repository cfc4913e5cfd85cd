// statistics/longterm/fatwei.cpp: the fatigue damage per unit time of Weibull-distributed
// stress ranges under an SN curve with one slope, a horizontal tail or two slopes.
#include <cmath>

#include "statistics/longterm/longterm.h"
#include "support/nalib/nalib.h"

namespace quillane {
namespace {

constexpr double kLn10 = 2.3025851;

bool Begins(const std::string& option, std::string_view three) {
    return option.size() >= 3 && std::string_view(option).substr(0, 3) == three;
}

// The complementary incomplete gamma function; 0 where x is too large to be represented. At 0
// (the complete function, the same for every sea state of a curve) the last value is kept.
double Upper(double a, double x) {
    if (x == 0.0) {
        static double last_a = std::nan(""), last = 0.0;
        if (a != last_a) {
            last = DGAMIC(a, 0.0);
            last_a = a;
        }
        return last;
    }
    return std::isfinite(x) ? DGAMIC(a, x) : 0.0;
}

}  // namespace

std::int32_t SnCurveKind(const std::string* options) {
    const bool second_ali = Begins(options[0], "Ali"), third_ali = Begins(options[1], "Ali");
    if (second_ali) return third_ali ? kSnOneSlope : kSnTwoSlopes;
    if (!third_ali) return kSnUnsupported;
    return Begins(options[0], "Hor") ? kSnHorizontalTail : kSnTwoSlopes;
}

void FATWEI(float a, float b, float rate, const float* par, const std::string* options, float& damage,
            std::int32_t& status) {
    status = 0;
    if (a <= 0.0f) {
        damage = 0.0f;
        return;
    }
    const std::int32_t kind = SnCurveKind(options);
    if (kind == kSnUnsupported) {
        status = 1;
        return;
    }
    const double A = a, B = b, m1 = par[0], s0 = par[1], m2 = par[4];
    const double x = std::pow(s0 / A, B);
    const double k1 = std::exp(m1 * std::log(A) - kLn10 * par[3]);
    double d = 0.0;
    if (kind == kSnOneSlope) {
        d = k1 * Upper(1.0 + m1 / B, 0.0);
    } else if (kind == kSnHorizontalTail) {
        d = k1 * Upper(1.0 + m1 / B, x);
    } else {
        const double k2 = std::exp(m2 * std::log(A) - kLn10 * par[7]);
        d = k1 * Upper(1.0 + m1 / B, x) + k2 * (Upper(1.0 + m2 / B, 0.0) - Upper(1.0 + m2 / B, x));
    }
    damage = static_cast<float>(rate * d);
}

}  // namespace quillane
