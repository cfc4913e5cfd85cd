// kestra/centring.cpp: the centring box, which collects the extent of what is drawn in a display
// so that the display can keep its centre and a window that frames the drawing.
//
// The box (KestraState::centring) has three states:
//   unset   (counts -1): only "SET", "RESET", "DISABLE", "ENABLE" and "FRAME" are allowed;
//                        "ADD" and "CENTER" are programming errors that stop the program.
//   empty   (counts 0, after "RESET"): each minimum at the current window's upper bound, each
//                        maximum at its lower bound, so that the first point added sets both.
//   holding (counts > 0): "all" bounds every point given to "SET" and "ADD"; "inside" bounds
//                        those of them that lay inside the current window when they were added
//                        ("SET" counts its points as inside).
// "DISABLE" leaves the box as it is and makes "ADD" do nothing until "ENABLE".
#include <cmath>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

using namespace kestra_detail;

namespace {

enum Option { kReset = 1, kSet, kAdd, kCenter, kFrame, kDisable, kEnable };

const std::string kOptions[] = {"RESET", "SET", "ADD", "CENTER", "FRAME", "DISABLE", "ENABLE"};

[[noreturn]] void MisusedBefore(std::string_view what) {
    MSGPUT("DWWCTR must be called with the SET or RESET");
    MSGATX(1, std::string("before ") + std::string(what) + ".");
    MSGSYS("DWWCTR");
}

void Enlarge(std::array<float, 6>& box, float x, float y, float z) {
    box[0] = std::min(box[0], x), box[1] = std::max(box[1], x);
    box[2] = std::min(box[2], y), box[3] = std::max(box[3], y);
    box[4] = std::min(box[4], z), box[5] = std::max(box[5], z);
}

}  // namespace

void DWWCTR(std::string_view option, std::int32_t& count, float* x, float* y, float* z) {
    KestraState& s = Kes();
    CentringBox& box = s.centring;
    const auto& w = s.current_window;
    switch (TXTMCH(Trimmed(option), kOptions, 7)) {
    case kReset:
        box.all_count = box.inside_count = 0;
        box.all = {w[1], w[0], w[3], w[2], w[5], w[4]};
        box.inside = box.all;
        break;
    case kSet:
        if (count < 1) return DWWCTR("RESET", count, x, y, z);   // no point to read
        box.all = {x[0], x[0], y[0], y[0], z[0], z[0]};
        for (std::int32_t k = 1; k < count; ++k) Enlarge(box.all, x[k], y[k], z[k]);
        box.inside = box.all;
        box.all_count = box.inside_count = count;
        break;
    case kAdd:
        if (!box.enabled) return;
        if (box.all_count < 0) MisusedBefore("ADD");
        for (std::int32_t k = 0; k < count; ++k) {
            Enlarge(box.all, x[k], y[k], z[k]);
            ++box.all_count;
            float wx = 0, wy = 0, wz = 0;
            USRWIN(x[k], y[k], z[k], wx, wy, wz);
            if (wx >= w[0] && wx <= w[1] && wy >= w[2] && wy <= w[3]) {
                Enlarge(box.inside, x[k], y[k], z[k]);
                ++box.inside_count;
            }
        }
        break;
    case kCenter: {
        if (box.all_count < 0) MisusedBefore("CENTER");
        const auto& b = box.inside_count > 0 ? box.inside : w;
        count = 1;
        x[0] = (b[0] + b[1]) / 2;
        y[0] = (b[2] + b[3]) / 2;
        z[0] = (b[4] + b[5]) / 2;
        break;
    }
    case kFrame: {
        std::array<float, 6> frame = w;
        const auto& b = box.all;
        const float dx = b[1] - b[0], dy = b[3] - b[2], dz = b[5] - b[4];
        const float diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (box.all_count > 2 && diagonal != 0) {
            const float h = diagonal / 2;
            const float cx = (b[0] + b[1]) / 2, cy = (b[2] + b[3]) / 2, cz = (b[4] + b[5]) / 2;
            frame = {cx - h, cx + h, cy - h, cy + h, cz - h, cz + h};
            const std::array<float, 4> viewport =
                s.selected_type > 0 ? DisplayAt(s.selected_type, s.selected_slot).viewport
                                    : std::array<float, 4>{0, 1, 0, 1};
            DWWSWI(viewport.data(), frame.data());
        }
        count = 2;
        x[0] = frame[0], x[1] = frame[1];
        y[0] = frame[2], y[1] = frame[3];
        z[0] = frame[4], z[1] = frame[5];
        break;
    }
    case kDisable: box.enabled = false; break;
    case kEnable: box.enabled = true; break;
    default:
        MSGPUT("DWWCTR called with illegal OPTION:");
        MSGATX(1, option);
        MSGSYS("DWWCTR");
    }
}

}  // namespace quillane
