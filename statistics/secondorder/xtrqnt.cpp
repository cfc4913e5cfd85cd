// statistics/secondorder/xtrqnt.cpp: XTRQNT, the extremes of a sea state's response that are
// exceeded with a given probability, by the Hermite moment models of the distribution library.
#include <cmath>

#include "rararud/rararud.h"
#include "statistics/secondorder/secondorder.h"

namespace quillane {

void XTRQNT(float probability, float mean, float deviation, float skewness, float kurtosis,
            float duration, float tz, float& minimum, float& maximum, std::int32_t& status) {
    if (!(probability > 0.0f && probability < 1.0f)) {
        status = -1;
        return;
    }
    const float ratio = duration / (tz * std::log(1.0f / (1.0f - probability)));
    if (!(ratio > 0.0f)) {
        status = -2;
        return;
    }
    const float u2 = 2.0f * std::log(ratio);
    if (!(u2 >= 0.0f)) {
        status = -2;
        return;
    }
    const double s = deviation, a3 = skewness, a4 = kurtosis;
    // The second-order model first, then the four-moment one; DISHMC only ever sets 1.
    int model = 2, st = 0;
    DISHMC(s, a3, a4, model, st);
    if (st != 0) {
        model = 1;
        st = 0;
        DISHMC(s, a3, a4, model, st);
        if (st != 0) {
            status = -3;
            return;
        }
    }
    status = 0;
    const double u = std::sqrt(static_cast<double>(u2));
    double x = 0.0;
    int err = 0;
    DISHMX(mean, s, a3, a4, model, u, x, err);
    if (err != 0) status = 1;
    else maximum = static_cast<float>(x);
    err = 0;
    DISHMX(mean, s, a3, a4, model, -u, x, err);
    if (err == 0) minimum = static_cast<float>(x);
    else status = status == 0 ? 2 : -2;
}

}  // namespace quillane
