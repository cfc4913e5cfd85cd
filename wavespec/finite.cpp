// wavespec/finite.cpp: the check every statistics routine makes before it stores what it
// computed: a NaN or infinity is reported, never written.
#include <algorithm>
#include <cmath>

#include "support/messag/messag.h"
#include "wavespec/wavespec.h"

namespace quillane {

bool WsAllFinite(std::span<const float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool WsStoredFinite(std::string_view what, std::string_view name, std::string_view quantity,
                    std::span<const float> values) {
    if (WsAllFinite(values)) return true;
    const auto last = name.find_last_not_of(' ');
    MSGPUT(what);
    MSGATX(1, last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1));
    MSGATX(1, "is not stored:");
    MSGPUT(quantity);
    MSGATX(1, "is not a finite number");
    MSGUSE(2);
    return false;
}

}  // namespace quillane
