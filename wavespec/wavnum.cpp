// wavespec/wavnum.cpp: the linear dispersion relation and the conversion of angular frequencies
// into wave periods or wave lengths for graphs and tables.
#include <cmath>
#include <utility>

#include "wavespec/wavespec.h"

namespace quillane {

namespace {

void keep_value(std::string_view, float&) {}

struct AbsvalState {
    RealSettingReader reader = keep_value;
};
AbsvalState absval;

// The setting "GRAVITY" as it is now (9.81 until a settings store answers).
float current_gravity() {
    float g = 9.81f;
    absval.reader("GRAVITY", g);
    return g;
}

float abscissa(int kind, float w, float depth, float gravity) {
    if (kind == 2) return 6.2831855f / w;
    if (kind == 3) {
        float k;
        if (depth <= 0.0f) {
            k = w * w / gravity;
        } else {
            int iter = 0;
            WAVNUM(w, k, gravity, depth, 0.0f, iter);
        }
        return 6.2831855f / k;
    }
    return w;
}

}  // namespace

void SetWavespecSettingReader(RealSettingReader reader) {
    absval.reader = reader != nullptr ? reader : keep_value;
}

void WAVNUM(float w, float& k, float g, float depth, float tol, int& iter) {
    if (w == 0.0f || g <= 0.0f) {
        k = 0.0f;
        iter = 1000;
        return;
    }
    const float k0 = w * w / g;
    iter = 0;
    if (depth <= 0.0f || depth * k0 >= 20.0f) {
        k = k0;
        return;
    }
    const float eps = tol < 1e-5f ? 1e-5f : tol;
    float kk = k0;
    while (iter < 200) {
        const float t = std::tanh(kk * depth);
        const float m = k0 / kk;
        const float h = (m - t) / ((1.0f - t * t) * depth + m * m / k0);
        kk += h;
        ++iter;
        if (h / kk <= eps) break;
    }
    k = kk;
}

float ABSVAL(int kind, float w, float depth) {
    // The setting is read at every conversion, so a changed GRAVITY counts at once.
    return abscissa(kind, w, depth, kind == 3 ? current_gravity() : 9.81f);
}

void ABSCNV(int kind, float depth, int n, float* x, float* y) {
    if (kind != 2 && kind != 3) return;
    const float gravity = kind == 3 ? current_gravity() : 9.81f;
    for (int j = 0; j < n / 2; ++j) {
        const int o = n - 1 - j;
        const float a = abscissa(kind, x[j], depth, gravity);
        const float b = abscissa(kind, x[o], depth, gravity);
        x[j] = b;
        x[o] = a;
        std::swap(y[j], y[o]);
    }
    if (n % 2 == 1) x[n / 2] = abscissa(kind, x[n / 2], depth, gravity);
}

}  // namespace quillane
