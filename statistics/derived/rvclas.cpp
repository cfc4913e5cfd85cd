// statistics/derived/rvclas.cpp: the class and scale factor of a first-order response variable
// for the long-term statistics (RVCLAS).
#include <cmath>

#include "statistics/derived/derived.h"
#include "statistics/derived/dvint.h"
#include "support/auxlib/auxlib.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

// The type tests run in order, and the exact "RES-VAR-..." names must stay ahead of the "RES-VAR"
// prefix test, which would otherwise take them into class 3. Gravity and length are divisors in
// some factors and must be above zero there.
void RVCLAS(std::string_view name, std::string_view type, float rho, float gravity,
            float length, std::int32_t& klass, float& factor) {
    const std::string_view t = dv::Trim(type.substr(0, std::min<std::size_t>(16, type.size())));
    const float l = length;
    auto set = [&](std::int32_t k, float f) {
        klass = k;
        factor = f;
    };
    if (t == "EXCITATION-FORCE" || t == "SECTIONAL-FORCE") {
        // With l = 130, b is 20, and the factors reduce to 1 / (2600 rho) for class 6 and 1 /
        // (338000 rho) for class 7.
        const float b = l / 6.5f;
        const std::int32_t last = LENSTR(name);
        int st = 0;
        // The name's last character is the component: "FORCE4" gives 4 and class 7. An empty name
        // or a failed conversion counts as 0 and falls in class 6.
        std::int32_t component = last > 0 ? TXTTOI(name.substr(static_cast<std::size_t>(last - 1), 1), st) : 0;
        if (st != 0) component = 0;
        if (component > 3) set(7, l / (rho * b * l * l * l));
        else set(6, l / (rho * b * l * l));
    } else if (t == "BODY-MOTION") {
        const std::string_view n = dv::Trim(name);
        if (n == "PITCH" || n == "ROLL" || n == "YAW") set(2, l);
        else set(1, 1.0f);
    } else if (t == "GENERAL-RESPONSE") {
        set(3, l);
    } else if (t == "RES-VAR-DISP") {
        set(1, 1.0f);
    } else if (t == "RES-VAR-VELOCITY") {
        set(4, l * (1.0f / std::sqrt(gravity * l)));
    } else if (t == "RES-VAR-ACCEL") {
        set(5, l / gravity);
    } else if (t.substr(0, 7) == "RES-VAR") {
        set(3, l);
    } else if (t == "PANEL-PRESSURE") {
        set(8, 1.0f);
    } else if (t == "SEA-SURFACE-ELEV") {
        set(9, 1.0f);
    }
}

}  // namespace quillane
