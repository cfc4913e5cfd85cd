// kestra/cycle.cpp: the drawing cycle: beginning and ending a picture on the current device
// (DWBDRW, DWEDRW), opening and closing a display in it (DWBDIS, DWEDIS), and what the cycle
// draws itself: the frame, the title block, lines of text at a point, single line segments and
// the axis cross of 2D and 3D displays.
//
// One cycle, by drawing level (KestraState::drawing_level):
//   -1 --DWBDRW--> 0 --DWBDIS--> 1..3 (the display type) --DWEDIS--> 0 ... --DWEDRW--> -1
// Invariants:
//   1. A refused call (wrong level, plot file not opened, no driver) changes no level and draws
//      nothing; a DWBDRW refused for its plot file or driver leaves the level at -1, so that
//      the later calls of a graph command stop on their guards instead of drawing.
//   2. Every DWBDIS opens one picture segment and every DWEDIS ends it: between displays
//      (level 0) no segment is open. The logo ends the display's segment and opens a new one.
//   3. The reserved display is opened twice per cycle with a title block, once without: by
//      DWBDRW only to measure the title block, by DWEDRW for the frame and the title block;
//      each leaves the display that was selected before selected again.
//   4. A device is opened (NITDEV) once, and only when its driver is present; later cycles
//      select it and clear it (a new page, or a cleared window).
#include <algorithm>
#include <cmath>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/services/cmdline.h"

namespace quillane {

using namespace kestra_detail;

namespace {

constexpr std::string_view kReserved = "KESTRA RESERVED";
constexpr std::size_t kTitleTextLength = 80;
constexpr std::size_t kDateTextLength = 40;
constexpr std::int32_t kLinePrimitive = 1;   // POINT, LINE, POLYGON-SURFACE, POLYGON-EDGE, TEXT
constexpr std::int32_t kLineObject = 2;      // DWWGCO's object number of LINE
constexpr float kLeastGraphHeight = 0.25f;   // the share of the height left below the title block

Display& Drawn() { return DisplayAt(Kes().selected_type, Kes().selected_slot); }

void SetViewport(const std::array<float, 4>& v) {
    Kes().current_viewport = v;
    VPORT(v[0], v[1], v[2], v[3]);
}

// The selected display, to be selected again after the reserved display was drawn.
struct Selection {
    std::int32_t type = 0, slot = 0;
};
Selection Remember() { return {Kes().selected_type, Kes().selected_slot}; }
// Selects the remembered display again (or none); DWSDIS's status, 0 when none.
std::int32_t Restore(const Selection& was) {
    KestraState& s = Kes();
    std::int32_t status = 0;
    if (was.type > 0) {
        DWSDIS(TypeText(was.type), DisplayAt(was.type, was.slot).name, status);
    } else {
        s.selected_type = 0;
        s.selected_slot = 0;
    }
    return status;
}

bool TitleBlockWanted() {
    const KestraState& s = Kes();
    return !Trimmed(s.company_name).empty() || !Trimmed(s.title_options).empty();
}

// The screen's option names, parent window and instance handle; status: the look-ups'.
void ScreenOptions(std::int32_t& status) {
    const KestraState& s = Kes();
    const std::string title = Fixed(std::string(Trimmed(s.program_name)) + " " +
                                        std::string(Trimmed(s.program_version)),
                                    20);
    const std::string program = Fixed(s.program_name, 20);
    const std::array<std::string_view, 2> names{title, program};
    DEVOPT(nullptr, 0, nullptr, 0, names.data(), 2);
    std::int32_t window = 0;
    AIARGN("HWND", window, status);
    DEVOPT(&window, -14, nullptr, 0, nullptr, 0);
    std::intptr_t instance = 0;
    AIARGP("HINST", instance, status);
    SETHIN(instance);
    const std::int32_t parent_given = 1;
    DEVOPT(&parent_given, -16, nullptr, 0, nullptr, 0);
}

// Opens the current device the first time; false (status -2, reported) when its driver is
// absent, so that the core is never asked to open a device it cannot drive.
bool OpenDevice(std::int32_t& status) {
    const std::int32_t code = Kes().device_code;
    if (!DriverPresent(code)) {
        status = -2;
        return false;
    }
    std::array<std::int32_t, 10> words{};
    std::int32_t count = 0;
    DWWDOP(code, static_cast<std::int32_t>(words.size()), words.data(), count);
    if (count > 0) NITOPT(words.data(), count);
    if (code % 100 == 72) ScreenOptions(status);
    NITDEV(code);
    SELDEV(code);
    DWWCTB();
    bool initialised = true;
    DWWDEV("PUTini", initialised);
    return true;
}

// The title text: "TARVO", the program name and the version as the options ask, one blank
// between them.
std::string TitleText() {
    const KestraState& s = Kes();
    const std::string_view options = s.title_options;
    std::string text(kTitleTextLength, ' ');
    std::size_t column = 0;   // from 0
    auto write = [&](std::string_view item) {
        if (column < text.size()) text.replace(column, std::min(item.size(), text.size() - column),
                                               item.substr(0, text.size() - column));
        column = static_cast<std::size_t>(LENSTR(text)) + 1;
    };
    if (options.find("TARVO") != std::string_view::npos) {
        text.replace(0, 5, "TARVO");
        column = 6;
    }
    if (options.find("PROG") != std::string_view::npos) write(s.program_name);
    if (options.find("VERS") != std::string_view::npos) write(s.program_version);
    return text;
}

// The date text: the date with blanks for "-", and with "TIME" the hours and minutes after it.
std::string DateText() {
    const std::string_view options = Kes().title_options;
    std::string text(kDateTextLength, ' ');
    const bool time = options.find("TIME") != std::string_view::npos;
    if (!time && options.find("DATE") == std::string_view::npos) return text;
    DATSTR(text);
    std::replace(text.begin(), text.end(), '-', ' ');
    if (time) {
        std::string clock(8, ' ');
        TIMSTR(clock);
        const std::size_t at = static_cast<std::size_t>(LENSTR(text)) + 1;
        if (at < text.size()) text.replace(at, std::min<std::size_t>(5, text.size() - at), clock, 0,
                                           std::min<std::size_t>(5, text.size() - at));
    }
    return text;
}

// The company name, centred on the page but kept within left .. right (the room between the
// title and the date, a blank from each); a name longer than the room is cut to it, and the
// user told.
void DrawCompanyName(float left, float right, float y, float z) {
    const KestraState& s = Kes();
    const float cw = s.character_width;
    const std::string_view name = Trimmed(s.company_name);
    if (name.empty()) return;
    const auto room = static_cast<std::size_t>(std::max(0.0f, std::floor((right - left) / cw + 1e-3f)));
    const std::size_t shown = std::min(name.size(), room);
    if (shown < name.size()) {
        MSGPUT("The company name has");
        MSGAIN(1, static_cast<std::int32_t>(name.size()));
        MSGATX(1, "characters: the title block shows the first");
        MSGAIN(1, static_cast<std::int32_t>(shown));
        MSGPUT("of them, between the title and the date.");
        MSGUSE(1);
    }
    if (shown == 0) return;
    const auto width = static_cast<float>(shown) * cw;
    const float at = std::clamp((1 - width) / 2, left, std::max(left, right - width));
    const std::string text(name.substr(0, shown));
    std::int32_t status = 0;
    DWWMTX(0, at, y, z, &text, 1, status, static_cast<std::int32_t>(shown));
}

// The title block in the reserved display (window 0..1 on both axes). Characters too wide for
// the title and the date side by side (three blanks between, as a device's own font may run a
// little wider, and one at each end) are made smaller for the block, so that the two never run
// together.
void DrawTitleBlock() {
    KestraState& s = Kes();
    const float saved_width = s.character_width, saved_height = s.character_height;
    const std::string title = TitleText();
    const auto title_length = static_cast<float>(Trimmed(title).size());
    const auto date_length = static_cast<float>(Trimmed(DateText()).size());
    const bool logo = std::string_view(s.title_options).find("ZEV") != std::string_view::npos;
    // The logo takes about four characters of the line.
    const float needed = (title_length + date_length + 5 + (logo ? 5.0f : 0.0f)) * s.character_width;
    if (needed > 1.0f) DWSCHS("RELATIVE", 1.0f / needed);
    const float cw = s.character_width, ch = s.character_height;
    const float z = (s.current_window[4] + s.current_window[5]) / 2;
    const float y = 1 - 1.1f * saved_height;
    float x = cw;
    std::int32_t status = 0;
    if (logo) {
        float box[4] = {};
        DWDZEV("UL", cw, 1 - 0.1f * saved_height, "H", 1.3f * ch, box[0], box[1], box[2], box[3], status);
        x = box[1] + cw;
    }
    if (title_length > 0) DWWMTX(0, x, y, z, &title, 1, status, kTitleTextLength);
    const std::string date = DateText();
    const float date_x = 1 - (date_length + 1) * cw;
    if (date_length > 0) DWWMTX(0, date_x, y, z, &date, 1, status, kDateTextLength);
    DrawCompanyName(title_length > 0 ? x + (title_length + 1) * cw : cw,
                    date_length > 0 ? date_x - cw : 1 - cw, y, z);
    if (TitleBlockWanted()) {
        const float rule = 1 - 1.5f * saved_height;
        const float xs[2] = {0, 1}, ys[2] = {rule, rule}, zs[2] = {z, z};
        DWDLIN(0, xs, ys, zs, 1, status);
    }
    if (needed > 1.0f) {
        s.character_width = saved_width;
        s.character_height = saved_height;
        CSIZES(saved_width, saved_height);
    }
}

}  // namespace

void DWBDRW(std::int32_t& status) {
    status = -2;
    if (Stopped("DWBDRW")) return;
    status = 0;
    KestraState& s = Kes();
    std::int32_t file = 0;
    DWOFIL("OPEN", file);
    if (file < 0) {
        status = -2;
        return;
    }
    const std::int32_t code = s.device_code;
    bool initialised = false;
    DWWDEV("GETini", initialised);
    if (!initialised) {
        if (!OpenDevice(status)) return;
    } else {
        SELDEV(code);
        CLRDEV(code, 0);
    }
    s.colour_output = (s.hardcopy ? s.colour_on_hardcopy : s.colour_on_screen) == 1;
    DWWDAR(code, s.device_area.data());
    SetViewport(s.device_area);
    s.drawing_level = 0;
    // Character mode 2 is software characters; any other stored value counts as hardware.
    SOFCHA(s.character_mode == 2 ? 1 : 0);

    if (!TitleBlockWanted()) {
        s.display_scale[1] = 1.0f;
        return;
    }
    const Selection was = Remember();
    std::int32_t opened = 0;
    DWBDIS("GRAPH", kReserved, opened);
    const auto& w = s.current_window;
    s.display_scale[1] = 1 - 1.5f * s.character_height / (w[3] - w[2]);
    DWEDIS(status);
    const std::int32_t reselected = Restore(was);
    if (was.type > 0) status = reselected;
    // Characters so large that the title block takes most of the height leave no room for a
    // graph below it: the drawing is refused, where the displays' viewports would turn over.
    if (!(s.display_scale[1] > kLeastGraphHeight)) {
        s.display_scale[1] = 1.0f;
        MSGPUT("The characters are too large for the drawing: the title block alone takes");
        MSGAIN(1, static_cast<std::int32_t>(std::lround(100 * std::min(1.0f, 1.5f * s.character_height /
                                                                         (w[3] - w[2])))));
        MSGATX(0, "% of its height. A smaller font size lets it draw.");
        MSGUSE(2);
        s.drawing_level = -1;   // as a finished drawing leaves it: the next one may begin
        status = 1;
    }
}

void DWBDIS(std::string_view type, std::string_view name, std::int32_t& status) {
    status = 3;
    if (Stopped("DWBDIS")) return;
    std::int32_t t = 0, slot = 0;
    if (!FindDisplay("DWBDIS", type, name, t, slot, status)) return;
    status = 0;
    DWSDIS(type, name, status);
    if (status != 0) return;
    KestraState& s = Kes();
    s.drawing_level = t;
    const bool reserved = t == 1 && slot == s.reserved_slot;
    if (!reserved) {
        DWWCDF("Default", 0, nullptr, nullptr);
        DWWCTB();
    }
    const Display& d = DisplayAt(t, slot);
    const float sx = reserved ? 1.0f : s.display_scale[0];
    const float sy = reserved ? 1.0f : s.display_scale[1];
    const auto& a = s.device_area;
    const auto& v = d.viewport;
    const float width = a[1] - a[0], height = a[3] - a[2];
    SetViewport({a[0] + sx * width * v[0], a[0] + sx * width * v[1], a[2] + sy * height * v[2],
                 a[2] + sy * height * v[3]});
    BGNPIC(1);
    std::int32_t none = 0;
    DWWCTR("RESET", none, nullptr, nullptr, nullptr);
    COTIND(s.foreground);
    DWSCHS("ABSOLUTE", d.character_size);
}

void DWEDIS(std::int32_t& status) {
    status = 1;
    if (Stopped("DWEDIS")) return;
    status = 0;
    KestraState& s = Kes();
    Display& d = Drawn();
    if (s.drawing_level >= 2) {
        const auto& v = s.current_viewport;
        const float dx = v[1] - v[0], dy = v[3] - v[2];
        DWWAXC(s.drawing_level, v[0] + 0.05f * dx, v[2] + 0.05f * dy, 0.03f * dx);
    }
    std::int32_t count = 0;
    DWWCTR("CENTER", count, &d.centre[0], &d.centre[1], &d.centre[2]);
    float x[2] = {}, y[2] = {}, z[2] = {};
    DWWCTR("FRAME", count, x, y, z);
    d.frame_window = {x[0], x[1], y[0], y[1], z[0], z[1]};
    SAVTRN(d.transformation.data());
    ENDPIC();
    s.drawing_level = 0;
    SetViewport(s.device_area);
}

void DWEDRW(std::int32_t& status) {
    KestraState& s = Kes();
    status = s.drawing_level > 0 ? -2 : -1;
    if (Stopped("DWEDRW")) return;
    status = 0;
    const Selection was = Remember();
    std::int32_t st = 0;
    DWBDIS("GRAPH", kReserved, st);
    DWDFRM();
    DrawTitleBlock();
    DWEDIS(st);
    Restore(was);
    s.drawing_level = -1;
}

void DWDFRM() {
    if (Stopped("DWDFRM")) return;
    const KestraState& s = Kes();
    const auto& w = s.current_window;
    const float z = (w[4] + w[5]) / 2;
    COTIND(s.foreground);
    LINE3(w[0], w[2], z, 0);
    LINE3(w[1], w[2], z, 1);
    LINE3(w[1], w[3], z, 1);
    LINE3(w[0], w[3], z, 1);
    LINE3(w[0], w[2], z, 1);
}

void DWWMTX(std::int32_t, float x, float y, float z, const std::string* lines, std::int32_t n,
            std::int32_t& status, std::int32_t line_length) {
    if (n <= 0) {
        status = -1;
        return;
    }
    status = 0;
    std::string escape(1, ' ');
    DWOESC("GET", escape);
    LINE3(x, y, z, 0);
    const std::size_t length = static_cast<std::size_t>(std::max(line_length, 0));
    for (std::int32_t k = 0; k < n; ++k) {
        std::string text(Trimmed(std::string_view(lines[k]).substr(0, length)));
        if (k < n - 1) text += escape + "N";   // the core's new line
        if (!text.empty()) DW2TXT(text);
    }
}

void DWDLIN(std::int32_t key, const float* x, const float* y, const float* z,
            std::int32_t line_type, std::int32_t& status) {
    KestraState& s = Kes();
    if (s.drawing_level <= 0) {
        MSGPUT("Programming error using Kestra routine DWDLIN");
        MSGPUT("A display is not being drawn");
        MSGUSE(2);
        status = -1;
        return;
    }
    status = 0;
    const Display& d = Drawn();
    const std::int32_t map = s.primitive_colour[static_cast<std::size_t>(s.selected_slot)][kLinePrimitive];
    std::int32_t object = kLineObject, setting = d.colours.line;
    switch (map) {
    case 5: object = map, setting = d.colours.element_centroid; break;
    case 6: object = map, setting = d.colours.element_node; break;
    case 7: object = map, setting = d.colours.element_edge; break;
    default: break;
    }
    const std::int32_t colour = DWWGCO(object, setting);
    const std::int32_t type = line_type == -1 ? d.default_line_type : line_type;
    float px[2] = {x[0], x[1]}, py[2] = {y[0], y[1]}, pz[2] = {z[0], z[1]};
    std::int32_t two = 2;
    DWWCTR("ADD", two, px, py, pz);
    if (DWWINW(1, 2, px, py, pz)) return;
    std::int32_t held = 0;
    DWWHLN(key, px, py, pz, colour, type, held);
    if (held == 1) DWWLN3(px, py, pz, colour, type);
}

void DWWAXC(std::int32_t level, float x, float y, float length) {
    const Point p = NdcToUser(x, y, 1);
    const float l = Distance(p, NdcToUser(x + length, y, 0));
    const Point ends[3] = {{p.x + l, p.y, p.z}, {p.x, p.y + l, p.z}, {p.x, p.y, p.z + l}};
    const char* const labels[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < (level > 2 ? 3 : 2); ++axis) {
        LINE3(p.x, p.y, p.z, 0);
        LINE3(ends[axis].x, ends[axis].y, ends[axis].z, 1);
        DW2TXT(labels[axis]);
    }
}

}  // namespace quillane
