// kestra/text.cpp: text in the display being drawn: writing a text at the current point, the
// character size (absolute from the device area and the size settings, or relative to the
// current size) and the text escape character of the graphics core.
#include <cmath>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

// Counts from 0 and picks the text entry in a slot's row of primitive_colour.
constexpr std::size_t kTextPrimitive = 4;   // POINT, LINE, POLYGON-SURFACE, POLYGON-EDGE, TEXT

Display& Drawn() { return DisplayAt(Kes().selected_type, Kes().selected_slot); }

}  // namespace

Point kestra_detail::NdcToUser(float x, float y, std::int32_t mode) {
    Point w{}, u{};
    NDCWIN(x, y, 0.5f, w.x, w.y, w.z);
    WINUSR(mode, w.x, w.y, w.z, u.x, u.y, u.z);
    return u;
}

float kestra_detail::Distance(const Point& a, const Point& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// Keeps only the translation of the current transformation, elements 12 to 14 of the saved matrix,
// and rebuilds it on an identity, so rotation and scaling do not reach the text.
void DW2TXT(std::string_view text) {
    if (Stopped("DW2TXT")) return;
    const KestraState& s = Kes();
    const Display& d = Drawn();
    VxMatrix m{};
    SAVTRN(m.data());
    const float tx = m[12], ty = m[13], tz = m[14];
    BGNTRN();
    IDEN();
    XLAT3(tx, ty, tz);
    CFONT(d.font);
    std::int32_t colour = d.colours.text;
    // Codes 5 to 7 borrow an element colour of the display; with other codes its own text colour
    // stays.
    switch (s.primitive_colour[static_cast<std::size_t>(s.selected_slot)][kTextPrimitive]) {
    case 5: colour = d.colours.element_centroid; break;
    case 6: colour = d.colours.element_node; break;
    case 7: colour = d.colours.element_edge; break;
    default: break;
    }
    DWWSCO(8, colour);
    CHARC(text);
    XLAT3(-tx, -ty, -tz);
    ENDTRN();
}

// Both options leave a base size in w and h, which the shared tail multiplies by factor, stores
// and passes to CSIZES.
void DWSCHS(std::string_view option, float factor) {
    if (Stopped("DWSCHS")) return;
    KestraState& s = Kes();
    float w = 0, h = 0;
    switch (Letter(option, 0)) {
    case 'A': {
        Drawn().character_size = factor;
        const auto& area = s.device_area;
        // The corners are converted under an identity transformation, so the caller's current one
        // does not alter the measured size; ENDTRN then restores it.
        BGNTRN();
        IDEN();
        const Point a = NdcToUser(area[0], area[2], 1);
        const Point b = NdcToUser(area[1], area[2], 0);
        const Point d = NdcToUser(area[1], area[3], 0);
        ENDTRN();
        if (s.character_size_mode == 1) {
            if (s.hardcopy) {
                w = (b.x - a.x) * s.character_size_mm / s.page_size[static_cast<std::size_t>(s.plot_scale)][1];
            } else {
                std::int32_t code = 0;
                float reals[4] = {};
                DATDEV(&code, 0, reals, 4);
                // The 0.001 turns millimetres into metres before the division by the device value.
                w = (b.x - a.x) * s.character_size_mm * 0.001f / reals[3];
            }
            h = 2 * w;
        } else {
            // With a size factor of 1, a character is 0.8/80 = 1/100 of the bottom edge wide and
            // 0.8/40 = 1/50 of the right edge high.
            w = Distance(a, b) * 0.8f * s.character_size_factor / 80;
            h = 0.8f * s.character_size_factor * Distance(b, d) / 40;
        }
        break;
    }
    case 'R':
        // The stored size is the base, so repeated calls compound: factor 2 given twice makes the
        // characters four times as large.
        w = s.character_width;
        h = s.character_height;
        break;
    default:
        MSGPUT("DWSCHS called with illegal OPTION:");
        MSGATX(1, option);
        MSGATX(1, "and factor:");
        MSGARE(1, factor);
        MSGUSE(5);
        // Returning here keeps the previous size in force.
        return;
    }
    s.character_width = w * factor;
    s.character_height = h * factor;
    CSIZES(s.character_width, s.character_height);
}

void DWOESC(std::string_view option, std::string& character) {
    switch (Letter(option, 0)) {
    case 'G': CopyOut(std::string(1, Kes().escape), character); break;
    case 'P': {
        // The graphics core takes the character code itself, and only codes 32 to 127.
        const auto code = static_cast<unsigned char>(character.empty() ? ' ' : character[0]);
        // An empty string counts as a blank, code 32, and passes; a rejected code leaves the
        // current escape character unchanged.
        if (code < 32 || code > 127) {
            MSGPUT("DWOESC called with illegal escape character code:");
            MSGAIN(1, code);
            MSGUSE(2);
            return;
        }
        // Stored here as well, because option G answers from this copy.
        Kes().escape = static_cast<char>(code);
        CESCAP(code);
        break;
    }
    default: Unimplemented("DWOESC", option, 2);
    }
}

}  // namespace quillane
