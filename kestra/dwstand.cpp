// kestra/dwstand.cpp: STAND-INS for display-manager routines whose own code has not landed yet
// (view position, object colours, plot scale, device flags, plot file, centring box, logo). Each
// keeps its final signature and does the least the start, the displays and the colour table rely
// on; each goes from this file when its own code lands.
#include <algorithm>
#include <cctype>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

bool IsDefault(std::string_view colour) {
    const std::string_view c = Trimmed(colour);
    if (c.size() != 7) return false;
    for (std::size_t k = 0; k < 7; ++k)
        if (std::toupper(static_cast<unsigned char>(c[k])) != "DEFAULT"[k]) return false;
    return true;
}

// Position of the current device code in the device list, -1 when it is not there.
std::int32_t DevicePosition() {
    const KestraState& s = Kes();
    for (std::int32_t k = 0; k < s.device_count; ++k)
        if (s.device_list[k] == s.device_code) return k;
    return -1;
}

}  // namespace

void DWSPOS(std::int32_t, float, float, float) { Stopped("DWSPOS"); }

// Only "Default" is known yet: it resets the object's colour of the selected display.
void DWOCOL(std::string_view option, std::string_view object, std::int32_t number,
            std::string& colour) {
    if (Stopped("DWOCOL")) return;
    if (Trimmed(option) == "GET" || !IsDefault(colour)) return;
    ObjectColours& c = DisplayAt(Kes().selected_type, Kes().selected_slot).colours;
    const std::string_view o = Trimmed(object);
    if (o == "TEXT") c.text = -1;
    if (o == "POINT") c.point = -1;
    if (o == "LINE") c.line = -1;
    if (o == "POLYGON-SURFACE") c.polygon_surface = -1;
    if (o == "ELEMENT-CENTROID") c.element_centroid = -1;
    if (o == "ELEMENT-NODE") c.element_node = -1;
    if (o == "ELEMENT-EDGE") c.element_edge = -1;
    if (o == "POLYGON-EDGE" && number < 1) c.polygon_edge.fill(-1);
    if (o == "POLYGON-EDGE" && number >= 1 && number <= 10) c.polygon_edge[number - 1] = -1;
}

// Only "Default" is known yet: the primitive takes its own object colour.
void DWWCIN(std::string_view primitive, std::string_view object) {
    if (Stopped("DWWCIN") || !IsDefault(object)) return;
    static const char* const kPrimitives[] = {"POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE",
                                              "TEXT"};
    for (int k = 0; k < 5; ++k)
        if (Trimmed(primitive) == kPrimitives[k]) Kes().primitive_colour[Kes().selected_slot][k] = -1;
}

void DWOPSC(std::string_view option, std::int32_t& plot_scale) {
    switch (Letter(option, 0)) {
    case 'G': plot_scale = Kes().plot_scale; break;
    case 'P':
        if (plot_scale >= 0 && plot_scale <= 5) {
            Kes().plot_scale = plot_scale == 0 ? 4 : plot_scale;
        } else {
            MSGPUT("DWOPSC called with illegal plot scale:");
            MSGAIN(1, plot_scale);
            MSGUSE(2);
        }
        break;
    default: Unimplemented("DWOPSC", option, 2);
    }
}

void DWWDEV(std::string_view option, bool& value) {
    KestraState& s = Kes();
    std::int32_t k = DevicePosition();
    if (option == "PUTini") {
        if (k < 0) {
            s.device_count = std::min(s.device_count + 1, kDeviceListRoom);
            k = s.device_count - 1;
        }
        s.device_initialised[k] = value;
    } else if (option == "GETini") {
        value = k >= 0 && s.device_initialised[k];
    } else {
        MSGPUT("Error in DWWDEV:");
        MSGPUT("Unknown option :");
        MSGPUT(option);
        MSGUSE(2);
    }
}

void DWWINI(std::int32_t mode, std::int32_t& status) {
    if (mode == 1) Kes().initialised = true;
    status = Kes().initialised ? 0 : -1;
}

void DWOFIL(std::string_view, std::int32_t& status) { status = 1; }

void DWWCTR(std::string_view, std::int32_t&, float*, float*, float*) {}

void DWDZEV(std::string_view, float, float, std::string_view, float, float&, float&, float&,
            float&, std::int32_t& status) {
    status = -1;
    Stopped("DWDZEV");
}

}  // namespace quillane
