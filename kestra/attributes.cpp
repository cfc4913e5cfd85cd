// kestra/attributes.cpp: attributes the drawing routines read: type names of texts and curves
// (DWOTYP), object and curve colours (DWOCOL), which object colour a primitive uses (DWWCIN),
// the view position of a display (DWSPOS), and the output device with its screen window and
// plot scale (DWSDEV, DWOWWS, DWOPSC).
#include <array>
#include <cmath>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

using namespace kestra_detail;

namespace {

// A keyword list: names (blank-padded to the list's width) and the code of each.
struct Keywords {
    // The two vectors run in parallel: names[k] and codes[k] describe the same keyword, and a
    // position from Match or Of indexes either one.
    std::vector<std::string> names;
    std::vector<std::int32_t> codes;

    // Codes count up from first_code. With -1 a list starting DEFAULT, BLANK, SOLID gets -1, 0 and
    // 1, so a code is not the same as its position.
    Keywords(std::initializer_list<const char*> words, std::size_t width,
             std::int32_t first_code) {
        for (const char* w : words) {
            names.push_back(Fixed(w, width));
            codes.push_back(first_code++);
        }
    }
    // For codes with gaps. code_list needs one code for each word, in the same order, because
    // nothing here compares the two lengths.
    Keywords(std::initializer_list<const char*> words, std::size_t width,
             std::initializer_list<std::int32_t> code_list)
        : codes(code_list) {
        for (const char* w : words) names.push_back(Fixed(w, width));
    }
    // Position (from 0) of the entry the word matches, -1 none (or ambiguous).
    std::int32_t Match(std::string_view word) const {
        const std::int32_t k =
            TXTMCH(word, names.data(), static_cast<std::int32_t>(names.size()));
        return k > 0 ? k - 1 : -1;
    }
    // Position of a code, -1 none.
    std::int32_t Of(std::int32_t code) const {
        for (std::size_t k = 0; k < codes.size(); ++k)
            if (codes[k] == code) return static_cast<std::int32_t>(k);
        return -1;
    }
};

// The list is built on first use and then kept, so the returned reference stays valid; the lists
// below work the same way. Here the codes 0 to 3 equal the positions, and DWOTYP works with the
// position.
const Keywords& TypeObjects() {
    static const Keywords k({"TEXT", "CURVE-LINE", "CURVE-MARKER", "CURVE-FILL"}, 20, 0);
    return k;
}
const Keywords& Fonts() {
    static const Keywords k(
        {"STANDARD", "SIMPLEX-ROMAN", "COMPLEX-ROMAN", "COMPLEX-ITALIC", "DUPLEX-ITALIC"}, 20, 1);
    return k;
}
const Keywords& LineTypes() {
    static const Keywords k(
        {"DEFAULT", "BLANK", "SOLID", "END-POINTS", "DOTTED", "DASHED", "DASH-DOT"}, 10, -1);
    return k;
}
const Keywords& Markers() {
    static const Keywords k({"DEFAULT", "NONE", "DELTA", "NABLA", "PLUS", "CROSS", "SQUARE",
                             "DIAMOND", "CIRCLE"},
                            10, -1);
    return k;
}
const Keywords& Fills() {
    static const Keywords k({"DEFAULT", "HOLLOW", "HATCHED", "SOLID"}, 10, -1);
    return k;
}

// Must stay in the order of the list in ColourObjects: DWOCOL switches on a position in that list
// as if it were one of these values.
enum ColourObject : std::int32_t {
    kPoint, kLine, kPolygonSurface, kPolygonEdge, kCentroid, kNode, kEdge, kText, kCurve
};
const Keywords& ColourObjects() {
    static const Keywords k({"POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE",
                             "ELEMENT-CENTROID", "ELEMENT-NODE", "ELEMENT-EDGE", "TEXT", "CURVE"},
                            20, 0);
    return k;
}
// The codes skip from 4 to 8, but DWWCIN indexes its map with the position, 0 to 4.
const Keywords& Primitives() {
    static const Keywords k({"POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE", "TEXT"}, 20,
                            {1, 2, 3, 4, 8});
    return k;
}
const Keywords& HighLevelObjects() {
    static const Keywords k({"DEFAULT", "ELEMENT-CENTROID", "ELEMENT-NODE", "ELEMENT-EDGE"}, 20,
                            {-1, 5, 6, 7});
    return k;
}

// The first curve slot (from 0) of the selected graph holding the curve id, -1 none.
std::int32_t CurveSlotOf(std::int32_t curve_id) {
    const Graph& g = SelectedGraph();
    for (std::int32_t k = 0; k < g.curve_count; ++k)
        if (g.curve_ids[static_cast<std::size_t>(k)] == curve_id) return k;
    return -1;
}

// The colour index of a colour name: its position in the colour table (from 0), -1 for
// "DEFAULT"; false when it is neither.
bool ColourIndex(std::string_view name, std::int32_t& index) {
    const KestraState& s = Kes();
    // The table's names, copied into places kept from call to call.
    static std::vector<std::string> names;
    // Refilled on every call, so a changed colour table is seen at once. Entry 0 of the table is
    // passed over: index 0 stands for colours[1].
    names.resize(static_cast<std::size_t>(std::max(s.colour_count, 0)));
    for (std::size_t k = 0; k < names.size(); ++k) names[k].assign(s.colours[k + 1].name);
    const std::int32_t k = TXTMCH(name, names.data(), static_cast<std::int32_t>(names.size()));
    if (k > 0) {
        index = k - 1;
        return true;
    }
    static const std::string kDefault = Fixed("DEFAULT", kColourNameLength);
    // Tried only after the table, so a table name that matches the word wins over DEFAULT.
    if (TXTMCH(name, &kDefault, 1) == 1) {
        index = -1;
        return true;
    }
    return false;
}

// The name a colour index reads as: "DEFAULT", the table's name in upper case, blank when unknown.
std::string ColourName(std::int32_t index) {
    const KestraState& s = Kes();
    if (index == -1) return "DEFAULT";
    if (index < 0 || index >= s.colour_count) return "";
    std::string name = s.colours[index + 1].name;
    TXTADJ(name, "Upper");
    return name;
}

// Expects the last two digits of a device code, as DWSDEV passes them: 206 arrives as 6 and counts
// as hardcopy.
bool HardcopyKind(std::int32_t kind) {
    switch (kind) {
    case 6: case 9: case 13: case 35: case 80: case 87: case 90: case 93: case 95: return true;
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- type names

void DWOTYP(std::string_view option, std::string_view object, std::int32_t curve_id,
            std::string& type_name) {
    if (Stopped("DWOTYP")) return;
    // Only PUT sets; any other option reads. DWOCOL is the reverse: there only GET reads and any
    // other option sets.
    const bool put = Trimmed(option) == "PUT";
    const std::int32_t which = TypeObjects().Match(object);
    if (which < 0) {
        MSGPUT("DWOTYP called with illegal OBJECT:");
        MSGATX(1, object);
        MSGUSE(2);
        return;
    }
    auto illegal_type = [&] {
        MSGPUT("DWOTYP called with illegal TYPE:");
        MSGATX(1, type_name);
        MSGPUT("when setting");
        MSGATX(1, object);
        MSGUSE(2);
    };
    // The font belongs to the selected display, not to a curve, so it is handled before the check
    // for a selected graph, and curve_id is ignored.
    if (which == 0) {
        Display& d = DisplayAt(Kes().selected_type, Kes().selected_slot);
        if (put) {
            const std::int32_t k = Fonts().Match(type_name);
            if (k < 0) return illegal_type();
            d.font = Fonts().codes[static_cast<std::size_t>(k)];
        } else if (const std::int32_t k = Fonts().Of(d.font); k >= 0) {
            CopyOut(Trimmed(Fonts().names[static_cast<std::size_t>(k)]), type_name);
        }
        return;
    }
    if (DWWCHK("Selected GRA", false, 1, "DWOTYP")) return;
    const std::int32_t slot = CurveSlotOf(curve_id);
    // A curve id that the graph does not hold is passed over without a message, and type_name
    // keeps its value.
    if (slot < 0) return;
    CurveSlot& c = SelectedGraph().slots[static_cast<std::size_t>(slot)];
    // The list and the field are picked by the same test and must stay paired. code is a reference
    // into the slot, so the assignment below stores directly: DASHED as line type is position 5
    // and stores 4.
    const Keywords& list = which == 1 ? LineTypes() : which == 2 ? Markers() : Fills();
    std::int32_t& code = which == 1 ? c.line_type : which == 2 ? c.marker_type : c.fill_type;
    if (put) {
        const std::int32_t k = list.Match(type_name);
        if (k < 0) return illegal_type();
        code = list.codes[static_cast<std::size_t>(k)];
    } else if (const std::int32_t k = list.Of(code); k >= 0) {
        CopyOut(Trimmed(list.names[static_cast<std::size_t>(k)]), type_name);
    }
}

// ---------------------------------------------------------------- colours

void DWOCOL(std::string_view option, std::string_view object, std::int32_t number,
            std::string& colour) {
    if (Stopped("DWOCOL")) return;
    const bool get = Trimmed(option) == "GET";
    const std::int32_t which = ColourObjects().Match(object);
    if (which < 0) {
        MSGPUT("DWOCOL called with illegal OBJECT:");
        MSGATX(1, object);
        MSGUSE(2);
        return;
    }
    std::int32_t index = -1;
    // For GET the colour argument is output only, so it is not looked up and its old content
    // cannot raise an error.
    if (!get && !ColourIndex(colour, index)) {
        MSGPUT("DWOCOL called with illegal COLOUR:");
        MSGATX(1, colour);
        MSGUSE(2);
        return;
    }
    ObjectColours& c = DisplayAt(Kes().selected_type, Kes().selected_slot).colours;
    std::int32_t* field = nullptr;
    switch (which) {
    case kPoint: field = &c.point; break;
    case kLine: field = &c.line; break;
    case kPolygonSurface: field = &c.polygon_surface; break;
    case kCentroid: field = &c.element_centroid; break;
    case kNode: field = &c.element_node; break;
    case kEdge: field = &c.element_edge; break;
    case kText: field = &c.text; break;
    case kPolygonEdge:
        // Setting with a number below 1 colours all edges, 1 to 10 colours one, and a larger
        // number changes nothing. It returns here because field can point to one value only.
        if (!get) {
            if (number < 1) c.polygon_edge.fill(index);
            else if (number <= 10) c.polygon_edge[static_cast<std::size_t>(number - 1)] = index;
            return;
        }
        // Reading needs a single edge, so the form below 1 that sets all edges is refused here and
        // the colour comes back blank.
        if (number < 1 || number > 10) {
            MSGPUT("DWOCOL called with GET and illegal polygon");
            MSGPUT("edge number:");
            MSGAIN(1, number);
            MSGUSE(2);
            CopyOut("", colour);
            return;
        }
        field = &c.polygon_edge[static_cast<std::size_t>(number - 1)];
        break;
    default: {   // CURVE
        // For a curve the number is its id, and the colour lies in the selected graph's slot
        // instead of the display's colours.
        if (DWWCHK("Selected GRA", false, 1, "DWOCOL")) return;
        const std::int32_t slot = CurveSlotOf(number);
        if (slot < 0) {
            if (get) CopyOut("", colour);
            return;
        }
        field = &SelectedGraph().slots[static_cast<std::size_t>(slot)].colour;
    }
    }
    // By now field points at one value, since the cases without one have returned. Setting the
    // third colour of the table stores 2; reading turns 2 back into the name in colours[3].
    if (get) CopyOut(ColourName(*field), colour);
    else *field = index;
}

// Both words are checked before anything is stored, so a bad call leaves the map alone. TEXT with
// ELEMENT-NODE puts 6 in place 4 of the selected slot's row.
void DWWCIN(std::string_view primitive, std::string_view object) {
    if (Stopped("DWWCIN")) return;
    const std::int32_t p = Primitives().Match(primitive);
    if (p < 0) {
        MSGPUT("DWWCIN called with illegal primitive:");
        MSGATX(1, primitive);
        MSGUSE(2);
        return;
    }
    const std::int32_t o = HighLevelObjects().Match(object);
    if (o < 0) {
        MSGPUT("DWWCIN called with illegal high-level object:");
        MSGATX(1, object);
        MSGUSE(2);
        return;
    }
    // The map keeps the five primitives in list order (stored codes 1, 2, 3, 4, 8).
    Kes().primitive_colour[static_cast<std::size_t>(Kes().selected_slot)]
                          [static_cast<std::size_t>(p)] =
        HighLevelObjects().codes[static_cast<std::size_t>(o)];
}

// ---------------------------------------------------------------- view position

void DWSPOS(std::int32_t option, float x, float y, float z) {
    if (Stopped("DWSPOS")) return;
    constexpr double kDegrees = 57.29577951308232;
    if (option == 1) {
        // Here x, y and z are angles handed on as they are; in option 2 they are a direction.
        DWWROT(2, 0, 0, 0);
        DWWROT(1, x, y, z);
    } else if (option == 2) {
        const double horizontal = std::sqrt(double(x) * x + double(y) * y);
        // Stays 0 when x and y are both 0, where no direction is defined. Otherwise a negative
        // angle is raised by 360 and the result turned on by 90: x = 1, y = 1 gives 45 and so 135;
        // x = 0, y = -1 gives -90, then 270 and so 360.
        double azimuth = 0;
        if (x != 0 || y != 0) {
            azimuth = std::atan2(double(y), double(x)) * kDegrees;
            if (azimuth < 0) azimuth += 360;
            azimuth += 90;
        }
        // Negative for a point above the horizontal plane: (1, 0, 1) gives -45 and (0, 0, 1) gives
        // -90. The zero vector gives 0.
        const double elevation =
            z == 0 && horizontal == 0 ? 0 : -std::atan2(double(z), horizontal) * kDegrees;
        DWWROT(2, 0, 0, 0);
        // Keep the order of these separate turns: turns about different axes give another result
        // in another order.
        DWWROT(1, 90, 0, 0);
        DWWROT(1, 0, static_cast<float>(azimuth), 0);
        DWWROT(1, static_cast<float>(elevation), 0, 0);
    } else {
        MSGPUT("Error detected in DWSPOS.");
        MSGPUT("Unrecognized position option : $$$ ");
        MSGFIN(option);
        MSGUSE(2);
    }
}

// ---------------------------------------------------------------- output device

bool kestra_detail::DriverPresent(std::int32_t code) {
    std::int32_t present = 0;
    // Only the last two digits select the driver, so 206 asks for driver 6; the message below
    // shows the full code.
    INQDRV(code % 100, present);
    if (present == 1) return true;
    MSGPUT("Kestra error: No driver for device:");
    MSGAIN(1, code);
    MSGUSE(2);
    return false;
}

void DWSDEV(std::int32_t code, std::int32_t& status) {
    // The caller gets this value when the Stopped check returns; -3 means no driver, and 0 that
    // the device was taken over.
    status = -2;
    if (Stopped("DWSDEV")) return;
    KestraState& s = Kes();
    if (!DriverPresent(code)) {
        status = -3;
        return;
    }
    status = 0;
    s.device_code = code;
    std::int32_t position = -1;
    for (std::int32_t k = 0; k < s.device_count; ++k)
        if (s.device_list[static_cast<std::size_t>(k)] == code) position = k;
    if (position >= 0) {
        bool initialised = false;
        DWWDEV("GETini", initialised);
        if (initialised) SELDEV(code % 100);
    } else {
        // A new code is appended and marked as not initialised, so SELDEV is left out. When the
        // list is full the count stays and the code replaces the last entry.
        if (s.device_count < kDeviceListRoom) ++s.device_count;
        s.device_list[static_cast<std::size_t>(s.device_count - 1)] = code;
        bool initialised = false;
        DWWDEV("PUTini", initialised);
    }
    s.hardcopy = HardcopyKind(code % 100);
}

// window holds four values in the order left, right, bottom, top, for reading as well as setting.
void DWOWWS(std::string_view option, std::int32_t* window, std::int32_t& status) {
    KestraState& s = Kes();
    status = 0;
    switch (Letter(option, 0)) {
    case 'G': std::copy(s.workstation_window.begin(), s.workstation_window.end(), window); break;
    case 'P': {
        const std::int32_t left = window[0], right = window[1], bottom = window[2],
                           top = window[3];
        // The first test that fails decides the status, and the stored window is kept. 0, 120, 0,
        // 100 is accepted; 0, 130, 0, 100 passes the first four tests and gives -2.
        if (top <= bottom) status = -6;
        else if (right <= left) status = -5;
        else if (top < 0 || top > 100) status = -4;
        else if (bottom < 0 || bottom > 100) status = -3;
        else if (right < 0 || right > 120) status = -2;
        else if (left < 0 || left > 120) status = -1;
        else s.workstation_window = {left, right, bottom, top};
        break;
    }
    default: Unimplemented("DWOWWS", option, 2);
    }
}

void DWOPSC(std::string_view option, std::int32_t& plot_scale) {
    switch (Letter(option, 0)) {
    case 'G': plot_scale = Kes().plot_scale; break;
    case 'P':
        if (plot_scale >= 0 && plot_scale <= 5) {
            // 0 is a request for scale 4, so setting 0 and reading back gives 4; setting does not
            // change the caller's variable.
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

}  // namespace quillane
