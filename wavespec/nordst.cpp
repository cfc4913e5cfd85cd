// wavespec/nordst.cpp: the Nordenstrom scatter model: the Tz axis generated from the visual
// wave periods and the conditional probability of each Tz cell given a visual period.
#include <cmath>

#include "wavespec/wavespec.h"

namespace quillane {

void NORDTZ(int ntz, int ntv, int tzdis, float nsd, float lchar, float cov, float steep, float len,
            float at, float bt, const float* tv, float& dln, float* tz, float* hlim) {
    const float scale = std::sqrt(len / lchar);
    const float t1 = at * std::pow(tv[0], bt) * scale;
    const float t2 = at * std::pow(tv[ntv - 1], bt) * scale;
    float flo, fhi;
    if (tzdis == 0) {
        flo = 1.0f - cov * nsd;
        fhi = 1.0f + cov * nsd;
    } else {
        const float sdln = std::sqrt(std::log(1.0f + cov * cov));
        flo = std::exp(-nsd * sdln);
        fhi = 1.0f / flo;
    }
    tz[0] = t1 * flo;
    tz[ntz - 1] = t2 * fhi;
    // A single Tz value has no neighbour: its step is 0 (not 0/0).
    dln = ntz > 1 ? std::log(tz[ntz - 1] / tz[0]) / static_cast<float>(ntz - 1) : 0.0f;
    float v = std::log(tz[0]);
    for (int k = 1; k < ntz; ++k) {
        v += dln;
        tz[k] = std::exp(v);
    }
    for (int k = 0; k < ntz; ++k) hlim[k] = steep * tz[k] * tz[k] / 6.2831855f;
}

void NORDPR(const float* tz, float dln, int ntz, const float* tv, int ntv, float at, float bt,
            float cov, float len, int tzdis, float lchar, float /*thresh*/, float* p) {
    constexpr int kLead = 25;
    const float scale = std::sqrt(len / lchar);
    const float d = std::exp(dln / 2.0f) - std::exp(-dln / 2.0f);
    const float sdln = std::sqrt(std::log(1.0f + cov * cov));
    for (int i = 0; i < ntv; ++i) {
        const float tm = at * std::pow(tv[i], bt) * scale;
        for (int j = 0; j < ntz; ++j) {
            const float x = tz[j] / tm;
            float value;
            if (tzdis == 0) {
                const float z = (x - 1.0f) / (1.4142135f * cov);
                value = x * d / (2.5066283f * cov) * std::exp(-z * z);
            } else {
                const float z = std::log(x) / (1.4142135f * sdln);
                value = d / (2.5066283f * sdln) * std::exp(-z * z);
            }
            p[j * kLead + i] = value;
        }
    }
}

}  // namespace quillane
