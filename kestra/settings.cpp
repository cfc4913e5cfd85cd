// kestra/settings.cpp: the user's display, drawing and graph settings copied from the settings
// store before each graph (DWGSET), and the lists of the display and hardcopy devices this build
// can drive (GRDVCE).
#include <array>
#include <cmath>

#include "database/dalib/dalib.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/messag/messag.h"

namespace quillane {

using namespace kestra_detail;

namespace {

// One device a build may drive: the name shown to the user and the device code, whose last two
// digits are the driver kind and whose hundreds are a variant, so 335 is kind 35, variant 3. A row
// with an empty name is never offered.
struct DeviceRow {
    const char* name;
    std::int32_t code;
};
constexpr DeviceRow kDisplayRows[] = {{"WINDOWS", 72}, {"DUMMY", 1}};
// Order matters here as in the display rows: the first named row whose driver is present becomes
// the default.
constexpr DeviceRow kHardcopyRows[] = {
    {"TARVO-NEUTRAL", 13}, {"POSTSCRIPT", 90}, {"HPGL-7550", 80}, {"WINDOWS-PRINTER", 6},
    {"HPGL-2", 93},        {"LN03-PLUS", 87},  {"", 235},         {"CGM-BINARY", 335},
    {"", 435},             {"SVG", 95}};

using DeviceList = std::vector<std::pair<std::string, std::int32_t>>;

// Builds the available-device lists once for the run: named rows whose driver is present.
void BuildLists() {
    KestraState& s = Kes();
    if (s.device_lists_built) return;
    s.device_lists_built = true;
    // Appends the usable rows to a list. With by_kind the driver is asked for by the last two
    // digits, so 335 is looked up as 35, while the list keeps the full code 335 and with it the
    // variant.
    auto take = [](const auto& rows, DeviceList& list, bool by_kind) {
        for (const DeviceRow& r : rows) {
            if (std::string_view(r.name).empty()) continue;
            std::int32_t answer = 0;
            INQDRV(by_kind ? r.code % 100 : r.code, answer);
            if (answer == 1) list.emplace_back(r.name, r.code);
        }
    };
    take(kDisplayRows, s.display_devices, false);
    take(kHardcopyRows, s.hardcopy_devices, true);
    // The default is the first entry found, or 0 when no driver of that group is present.
    s.display_default = s.display_devices.empty() ? 0 : s.display_devices[0].second;
    s.hardcopy_default = s.hardcopy_devices.empty() ? 0 : s.hardcopy_devices[0].second;
}

// Returns a pointer into the list itself, or null when the code is absent; it stays valid because
// the lists are not changed once built.
const std::pair<std::string, std::int32_t>* Find(const DeviceList& list, std::int32_t code) {
    for (const auto& entry : list)
        if (entry.second == code) return &entry;
    return nullptr;
}

// A caller that wants only codes passes null for names, and nothing is copied.
void Give(std::string* names, std::int32_t k, std::string_view name) {
    if (names != nullptr) CopyOut(name, names[k]);
}

// The list actions: status the position of the default (1 when absent), -1 when cut short.
void GiveList(const DeviceList& list, std::int32_t default_code, std::string* names,
              std::int32_t* codes, std::int32_t room, std::int32_t& count, std::int32_t& status) {
    const std::int32_t size = static_cast<std::int32_t>(list.size());
    // Clamped at both ends, so a negative room yields 0 entries rather than a negative count.
    count = std::max(0, std::min(room, size));
    status = 1;
    for (std::int32_t k = 0; k < count; ++k) {
        const auto& entry = list[static_cast<std::size_t>(k)];
        Give(names, k, entry.first);
        if (codes != nullptr) codes[k] = entry.second;
        // Positions count from 1: a default found at k = 2 gives status 3. A default that lies
        // beyond the copied entries leaves the 1 set above.
        if (entry.second == default_code && status == 1) status = k + 1;
    }
    // Being cut short overrides the default's position, so the caller cannot learn both from one
    // call.
    if (room < size) status = -1;
}

// Both sets and asks: a positive codes[0] becomes the new default first, while 0 or less leaves
// the default alone. The name and code of the default are then handed back. Unlike names, codes
// must not be null, and it keeps its value when the code is not in the list.
void GiveDefault(const DeviceList& list, std::int32_t& default_code, std::string* names,
                 std::int32_t* codes, std::int32_t& status) {
    if (codes[0] > 0) default_code = codes[0];
    const auto* entry = Find(list, default_code);
    if (entry == nullptr) {
        Give(names, 0, "UNKNOWN");
        status = -2;
        return;
    }
    Give(names, 0, entry->first);
    codes[0] = entry->second;
    status = 0;
}

// ---------------------------------------------------------------- DWGSET helpers

std::int32_t Int(std::string_view key) {
    std::int32_t value = 0;
    DAGEIC(key, value);
    return value;
}
float Real(std::string_view key) {
    float value = 0;
    DAGERC(key, value);
    return value;
}
// The string gets its full blank-filled length before the read, since DAGETC is handed no separate
// length.
std::string Text(std::string_view key, std::size_t length) {
    std::string value(length, ' ');
    DAGETC(key, value);
    return value;
}

// Leaves status at 1 without stopping DWGSET, so one bad setting does not keep the remaining ones
// from being copied.
void Warn(const char* text, std::int32_t& status) {
    MSGPUT(text);
    MSGUSE(1);
    status = 1;
}

}  // namespace

// The meaning of status depends on the action: a position or -1 for the lists, 0 or -2 for the
// defaults, 1 (display), 2 (hardcopy) or -3 for a name. Only the list actions set count and use
// room; the others read codes[0], so codes must be given.
void GRDVCE(std::string_view action, std::string* names, std::int32_t* codes, std::int32_t room,
            std::int32_t& count, std::int32_t& status) {
    BuildLists();
    KestraState& s = Kes();
    if (action == "DISPLAY-LIST") {
        GiveList(s.display_devices, s.display_default, names, codes, room, count, status);
    } else if (action == "HARDCOPY-LIST") {
        GiveList(s.hardcopy_devices, s.hardcopy_default, names, codes, room, count, status);
    } else if (action == "DISPLAY-DEFAULT") {
        GiveDefault(s.display_devices, s.display_default, names, codes, status);
    } else if (action == "HARDCOPY-DEFAULT") {
        GiveDefault(s.hardcopy_devices, s.hardcopy_default, names, codes, status);
    } else if (action == "DEVICE-NAME") {
        if (const auto* d = Find(s.display_devices, codes[0])) {
            Give(names, 0, d->first);
            status = 1;
        } else if (const auto* h = Find(s.hardcopy_devices, codes[0])) {
            Give(names, 0, h->first);
            status = 2;
        } else {
            Give(names, 0, "UNKNOWN");
            status = -3;
        }
    } else {
        status = -99;
    }
}

// Does nothing unless status is 0 on entry; afterwards it is 0, or 1 if a warning was given.
void DWGSET(std::int32_t& status) {
    if (status != 0) return;
    KestraState& s = Kes();
    const std::int32_t display = Int("DISP DEVICE ");
    const std::int32_t plot = Int("PLOT DEVICE ");
    std::int32_t st = 0;
    // Destination 1 selects the display device; any other value selects the plot device.
    DWSDEV(Int("DISP DESTINA") == 1 ? display : plot, st);
    if (st != 0) Warn("WARNING: Display device setting is in error", status);

    std::array<std::int32_t, 4> window{Int("DISP WI LEFT"), Int("DISP WI RIGH"),
                                       Int("DISP WI BOTT"), Int("DISP WI TOP ")};
    DWOWWS("PUT", window.data(), st);
    if (st != 0) Warn("WARNING: Workstation-Window setting is in error", status);

    const std::array<float, 3> eye{Real("DRAW EYE X"), Real("DRAW EYE Y"), Real("DRAW EYE Z")};
    // An eye point practically at the origin gives no viewing direction, so the stored eyes are
    // kept. Otherwise every slot of types 2 and 3 takes it, including those not in use yet.
    if (eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2] > 1e-5f)
        for (std::int32_t type = 2; type <= 3; ++type)
            for (std::int32_t slot = 1; slot <= kSlotsOfType[type]; ++slot)
                s.displays[type][slot].eye = eye;

    s.character_mode = Int("DRAW CHARACT");
    s.character_size_mode = Int("DRAW FONT SZ");
    s.character_size_factor = Real("DRAW FONT FA");
    s.character_size_mm = Real("DRAW FONT MM");
    std::int32_t scale = Int("PLOT PAGE-SI");
    DWOPSC("PUT", scale);
    s.colour_on_screen = Int("DISP COLOUR ");
    s.colour_on_hardcopy = Int("PLOT COLOUR ");
    s.plot_prefix = Text("FIL PLO PRFX", 72);
    s.plot_name = Text("FIL PLO NAME", 72);
    s.company_name = Text("COMPANY NAME", kCompanyNameLength);
    s.draw_frame = Int("DRAW FRAME");

    const std::int32_t font = Int("DRAW FONT");
    // next_free is one past the last slot in use, so only existing displays take the font.
    for (std::int32_t type = 1; type <= kTypes; ++type)
        for (std::int32_t slot = 1; slot < s.next_free[type]; ++slot)
            s.displays[type][slot].font = font;

    // Graph settings: slot 1 receives them, the other existing graphs a copy.
    const std::int32_t graphs = s.next_free[1] - 1;
    // With no graph in existence the loops up to graphs do nothing, yet the axis settings below
    // are still written to this slot.
    Graph& g = s.graphs[1];
    const std::int32_t grid = Int("DRAW GRID");
    std::array<std::int32_t, kCurveSlots> line_types{}, marker_types{};
    std::int32_t n = kCurveSlots, ast = 0;
    // Preset to -1 so that elements the array reads do not fill carry -1 rather than a
    // valid-looking 0.
    line_types.fill(-1);
    marker_types.fill(-1);
    DAGEIA("GRA LIN L-TY", kCurveSlots, 1, n, line_types.data(), ast);
    const bool lines_with_markers = Int("GRA LIN MARK") == 1;
    const float marker_size = Real("GRA LIN M-SI");
    // Set again so that the second read starts with full room whatever the first left in n.
    n = kCurveSlots;
    DAGEIA("GRA LIN M-TY", kCurveSlots, 1, n, marker_types.data(), ast);
    for (std::int32_t k = 1; k <= graphs; ++k) {
        Graph& each = s.graphs[k];
        // Setting 1 is stored as grid 3; other values pass unchanged.
        each.grid = grid == 1 ? 3 : grid;
        each.lines_with_markers = lines_with_markers;
        each.marker_size = marker_size;
        for (std::size_t c = 0; c < kCurveSlots; ++c) {
            each.slots[c].line_type = line_types[c];
            each.slots[c].marker_type = marker_types[c];
        }
    }
    // Maps a setting to a fill type: -1 gives 0, 0 gives 2 and 5 gives 1. DWWPIE tests a slot's
    // fill type by the same numbers: 1 hatches, 2 goes to FILSEG.
    auto fill = [](std::int32_t v) { return v < 0 ? 0 : v == 0 ? 2 : 1; };
    s.fill_histogram = fill(Int("GRA HIS FILL"));
    s.fill_bar = fill(Int("GRA BAR FILL"));
    s.fill_pie = fill(Int("GRA PIE FILL"));

    // The column order is fixed by the key[0] to key[5] reads below.
    static const char* const kAxisKeys[3][6] = {
        {"GRA X DEC-FO", "GRA X FIX/FR", "GRA X MIN", "GRA X MAX", "GRA X LOGLIN", "GRA X TITLE"},
        {"GRA Y DEC-FO", "GRA Y FIX/FR", "GRA Y MIN", "GRA Y MAX", "GRA Y LOGLIN", "GRA Y TITLE"},
        {"GRA Z DEC-FO", "GRA Z FIX/FR", "GRA Z MIN", "GRA Z MAX", "GRA Z LOGLIN", "GRA Z TITLE"}};
    for (std::size_t a = 0; a < 3; ++a) {
        const char* const* key = kAxisKeys[a];
        Axis& axis = g.axes[a];
        axis.number_format = Int(key[0]);
        axis.fixed = Int(key[1]) == 1;
        // Limits are read only for a fixed axis; otherwise the earlier minimum, maximum and step
        // stay. Limits 0 and 50 give a step of 5.
        if (axis.fixed) {
            axis.minimum = Real(key[2]);
            axis.maximum = Real(key[3]);
            axis.step = (axis.maximum - axis.minimum) * 0.1f;
        }
        axis.logarithmic = Int(key[4]) == 2;
        // Any value but 1 locks the title to the user's text; an unlocked axis keeps the title it
        // has.
        axis.title_locked = Int(key[5]) != 1;
        if (axis.title_locked)
            axis.title = GraphTitle(Text(key[5], 256), std::string(1, static_cast<char>('X' + a)) + " axis title");
        // Starts at 2 because slot 1 was written directly. Copying the finished title keeps
        // GraphTitle to one call per axis, however many graphs there are.
        for (std::int32_t k = 2; k <= graphs; ++k) {
            Axis& copy = s.graphs[k].axes[a];
            copy.number_format = axis.number_format;
            copy.fixed = axis.fixed;
            // The same condition as for slot 1, so that graphs without fixed limits keep their
            // own.
            if (axis.fixed) {
                copy.minimum = axis.minimum;
                copy.maximum = axis.maximum;
                copy.step = axis.step;
            }
            copy.logarithmic = axis.logarithmic;
            copy.title_locked = axis.title_locked;
            if (axis.title_locked) copy.title = axis.title;
        }
    }

    // Blank unless the setting is 2; DWWPIE takes a blank text to mean that no segment is
    // exploded.
    const std::string exploded =
        Int("GRA PIE EXPL") == 2 ? Text("GRA PIE SEGM", kTitleLength) : Fixed("", kTitleLength);
    const bool labels = Int("GRA PIE LAB VIS") == 2;
    // The setting counts from 1 and the graph record from 0, so 1 becomes 0; the label position
    // below is shifted alike. DWWPIE passes both on to PIESET as they are.
    const std::int32_t rotation = Int("GRA PIE LAB ORI") - 1;
    const bool values = Int("GRA PIE LAB VAL") == 2;
    const std::int32_t inside = Int("GRA PIE LAB POS") - 1;
    for (std::int32_t k = 1; k <= graphs; ++k) {
        Graph& each = s.graphs[k];
        each.pie_exploded = exploded;
        each.pie_labels = labels;
        each.pie_label_rotation = rotation;
        each.pie_label_values = values;
        each.pie_labels_inside = inside;
    }

    static const char* const kTitleKeys[4] = {"TITLE USER 1", "TITLE USER 2", "TITLE USER 3",
                                              "TITLE USER 4"};
    for (std::size_t t = 0; t < 4; ++t) {
        // A title line longer than a graph takes is cut, and the user told.
        s.titles[t] = GraphTitle(Text(kTitleKeys[t], 256), "Title line " + std::to_string(t + 1));
    }
    // The last four lines have no user setting and are blanked on each call, so text left there by
    // an earlier graph does not reappear.
    for (std::size_t t = 4; t < 8; ++t) s.titles[t] = Fixed("", kTitleLength);
}

}  // namespace quillane
