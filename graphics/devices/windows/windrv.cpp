// graphics/devices/windows/windrv.cpp: the screen-window driver's entry and control operations:
// opening the device with window 1, describing it, the error report, flushing and the width of
// a text; opening graphics windows (WINOPW) and their extents (WINEXT); the window preparation
// that describe and the picture start share; the installation.
//
// States: closed (nothing open) -> open (control code 0: window 1 exists and is current) ->
// windows opened, selected and closed by window commands -> all windows forgotten by a page end
// of 255. A window is "unprepared" from its opening or clearing until its extent is read again;
// drawing reaches the current window only once it is the prepared one.
#include "graphics/devices/windows/windrv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "graphics/core/voxa.h"
#include "graphics/devices/windows/windrv_state.h"
#include "graphics/devices/windows/wslayer.h"
#include "platform/win/win.h"

namespace quillane {
namespace windrv_detail {

namespace {
// This state lives as long as the program, and the pointer below starts out on it. Code that goes
// through Drv() works on whichever state UseDriver named last, while Open, Describe and WINCTL
// name the screen's state directly.
DriverState screen;
DriverState* running = &screen;
}

// The entries are positional and must follow the member order of DrawingOps. The last one,
// new_page, is null here, so code shared with the printer has to test it before calling.
const DrawingOps kScreenOps = {&WSPLIN, &WSFILL, &WSPATT, &WSCOLR, &WSTEXT, nullptr};

DriverState& Drv() { return *running; }
// Just the address is kept, so the state handed in must outlive its time as the running one.
void UseDriver(DriverState& state) { running = &state; }
DriverState& ScreenDriver() { return screen; }

std::int32_t Pixel(float v) {
    if (!(v > -1.0e9f)) return v != v ? 0 : -1000000000;
    if (v > 1.0e9f) return 1000000000;
    return static_cast<std::int32_t>(v);
}

bool PrepareCurrent(bool clear) {
    DriverState& s = Drv();
    const std::int32_t n = s.current;
    // False covers two cases: no open window is current, or (below) the current one is already
    // prepared. It is therefore not a failure sign.
    if (n < 1 || n > kWindows || s.windows[static_cast<std::size_t>(n)].mode == 0) return false;
    WindowRecord& w = s.windows[static_cast<std::size_t>(n)];
    if (n == s.prepared && !w.unprepared) return false;
    // The buffered points are pixels under the old transformation, so they go out before the
    // transformation and the selected window change.
    FlushPoints();
    std::int32_t w1 = 0, h1 = 0, x = 0, y = 0;
    // Called for its side effect: on an unprepared window WINEXT stores the new extent in the
    // record, which the next line reads. The four locals are dropped.
    WINEXT(n, 0, w1, h1, x, y);
    w.scale = std::min(w.width1, w.height1);
    const float f = static_cast<float>(w.scale);
    // screen_width1 is the pixel count less 1, hence the + 1. A screen of 1920 pixels and 480 mm
    // gives 0.25 mm per pixel.
    const float mm_per_pixel = s.screen_width1 >= 0 ? static_cast<float>(s.screen_mm) / static_cast<float>(s.screen_width1 + 1) : 0.0f;
    // Extents are given in units of the shorter side: width1 799 and height1 599 give F = 599 and
    // the reals 1.334 and 1. With 0.25 mm per pixel the fourth real becomes 0.25 x 599 / 1000 =
    // 0.14975, the length of F in metres.
    s.reals[0] = static_cast<float>(w.width1) / f;
    s.reals[1] = static_cast<float>(w.height1) / f;
    s.reals[2] = 10000.0f;
    s.reals[3] = mm_per_pixel * f / 1000.0f;
    s.reals[4] = 1.0f / (f + 0.1f);
    s.reals[5] = 0.1f;
    s.prepared = n;
    // Kind 4 recomputes even when the transformation counts as valid; kind 3 could keep factors
    // that belong to the former window's F.
    WINTRF(s.source.data(), 4);
    WSSELW(n);
    // Describe passes false, so the mark survives and the next preparation reads the extent again
    // and repeats all these steps.
    if (clear) w.unprepared = false;
    return true;
}

}  // namespace windrv_detail

using namespace windrv_detail;

namespace {

// Red, green and blue triples. Open loads them from colour index 2 on, so the first row becomes
// colour 2 and colours 0 and 1 are not touched from here.
constexpr std::int32_t kDefaultColours[18][3] = {
    {255, 0, 0},     {0, 255, 0},     {0, 0, 255},    {0, 255, 255},   {255, 0, 255},   {255, 255, 0},
    {219, 147, 112}, {35, 107, 142},  {255, 127, 0},  {219, 112, 219}, {204, 127, 50},  {204, 50, 50},
    {142, 35, 107},  {165, 42, 42},   {0, 0, 0},      {192, 192, 192}, {128, 128, 128}, {255, 255, 255},
};

// Option words of the window being opened (1-based).
std::int32_t WindowOption(int k) { return ScreenDriver().window_options[static_cast<std::size_t>(k - 1)]; }

void Open() {
    DriverState& s = ScreenDriver();
    VxControlArea& c = VxControl();
    // 1. The national set from the third description word; the device description.
    const std::int32_t charset = c.param[2] & 255;
    // These description words are written before anything can fail, so the caller has them even
    // when the screen does not open.
    c.param[3] = 4;
    c.param[4] = 417;
    c.param[5] = 35;
    // 2. The option words and the instance. Word 14 is the parent window, word 16 the embed flag.
    std::int32_t words[16] = {};
    float reals[1] = {};
    std::int32_t lengths[1] = {};
    GETDOP(words, 16, reals, 0, lengths, nullptr, 0);
    std::int64_t instance = 0;
    GETHIN(instance);
    const std::int32_t parent = words[13], embed = words[15];
    WSINIT(parent, static_cast<std::intptr_t>(instance));
    // 3. The screen.
    std::int32_t description[5] = {};
    std::int32_t failure = 0;
    WSOPEN(words[9], words[8], description, failure);
    // A failure leaves the former state in place except for the error code, which the next control
    // code 3 hands out.
    if (failure != 0) {
        s.error = kWinCannotOpen;
        return;
    }
    // 4. What the screen offers; 5. a fresh state.
    s = DriverState{};
    // The reset just above drops the window records, the buffers and a pending error. Whatever
    // this opening has to keep therefore waits in locals and is stored from here on.
    std::copy(words, words + 16, s.open_options.begin());
    s.charset = charset;
    s.max_colour = description[3];
    // Extents are kept as the last pixel index, count less 1, the form WINEXT returns for windows
    // too.
    s.screen_width1 = description[0] - 1;
    s.screen_height1 = description[1] - 1;
    s.screen_mm = description[2];
    s.magic = description[4];
    s.palette = s.max_colour > 1;
    // The cap at 26 bounds the pattern numbers: 16 colours give 24 x 16 x 17 / 2 = 3264, and 26 or
    // more give 8424.
    const std::int32_t k = std::min(s.max_colour, 26);
    s.pattern_limit = 24 * k * (k + 1) / 2;
    s.input_list = {s.current};
    // 6. Window 1: inside the parent when asked and the parent is a window the layer knows.
    const bool inside = embed != 0 && parent != 0 && win::IsWindow(static_cast<win::Handle>(parent));
    WINOPW(1, inside ? 3 : 1, inside ? parent : 0);
    s.current = 1;
    // 7. The font and the default colours.
    WSFONT();
    if (s.palette) {
        // Index 1 is left out of the count: with 16 colours 15 triples fill indices 2 to 16, and
        // with 256 all 18 fill 2 to 19. A palette implies at least 2 colours, so the count is 1 or
        // more.
        const std::int32_t count = std::min(s.max_colour - 1, 18);
        WSCOLR(2, &kDefaultColours[0][0], count);
    }
}

void Describe() {
    DriverState& s = ScreenDriver();
    VxControlArea& c = VxControl();
    std::int32_t table[27] = {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2, 0, 0, 0, 2, 0, 0, 1, 4095, 0, 0, 0};
    table[16] = s.max_colour == 1 ? 1 : 0;
    table[17] = s.max_colour;
    table[18] = s.max_colour == 1 ? 0 : 2;
    table[25] = kWindows;
    table[26] = s.magic;
    std::int32_t* b = VxBuffer();
    // The caller asks for a number of words in the driver status. A request for 40 is cut to the
    // 27 the table has, a negative one copies nothing, and word 0 of the buffer stays as it was.
    const std::int32_t words = std::clamp(c.driver_status, 0, 27);
    std::copy(table, table + words, b + 1);
    // This has to run before the reals are copied, because it computes them. When it prepares
    // nothing, the reals of the last preparation, or the initial ones, are handed out.
    PrepareCurrent(false);
    const std::int32_t reals = std::clamp(c.param[2], 0, 6);
    for (std::int32_t i = 0; i < reals; ++i) b[kVxRealAnswer + i] = VxRealWord(s.reals[static_cast<std::size_t>(i)]);
}

}  // namespace

// The width of the characters in the control buffer along the vectors of the request.
void windrv_detail::TextWidth() {
    DriverState& s = Drv();
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    // The count comes as minus the number of characters; a status of 0 leaves it in word 0.
    std::int32_t count = c.driver_status < 0 ? -c.driver_status : c.driver_status == 0 ? b[0] : 0;
    // A status of -5 means 5 characters; a status of 0 with 12 in word 0 means 12. A positive
    // status counts as no text and ends here.
    if (count <= 0) return;
    // The characters start at word 1, so one word fewer than the buffer holds is the most that can
    // be read.
    count = std::min(count, kVxBufferWords - 1);
    const std::int32_t n = s.current;
    if (n < 1 || n > kWindows || s.windows[static_cast<std::size_t>(n)].mode == 0) return;
    WindowRecord& w = s.windows[static_cast<std::size_t>(n)];
    // The extent is read without taking the unprepared mark off, so measuring a text does not
    // replace the preparation that drawing needs.
    if (w.unprepared) {
        std::int32_t w1 = 0, h1 = 0, x = 0, y = 0;
        WINEXT(n, 0, w1, h1, x, y);
        w.scale = std::min(w.width1, w.height1);
    }
    const float f = static_cast<float>(w.scale);
    FlushPoints();
    // The request's vectors stand in for the character points, relative to the position.
    const float keep[6] = {s.c1x, s.c1y, s.c2x, s.c2y, s.x, s.y};
    // WINTXT measures with the driver's own position and character points. These are swapped for
    // the request's, scaled from normalised units to pixels, and put back after the call; without
    // that the next text drawn would take the request's vectors.
    s.x = 0;
    s.y = 0;
    s.c1x = VxWordReal(c.param[1]) * f;
    s.c1y = VxWordReal(c.param[2]) * f;
    s.c2x = VxWordReal(c.param[3]) * f;
    s.c2y = VxWordReal(c.param[4]) * f;
    float width = 0;
    std::int32_t zero = 0;
    WINTXT(b + 1, count, 0, width, zero);
    s.c1x = keep[0];
    s.c1y = keep[1];
    s.c2x = keep[2];
    s.c2y = keep[3];
    s.x = keep[4];
    s.y = keep[5];
    // Pixels go back to normalised units: a width of 120 with F = 600 answers 0.2.
    c.param[1] = VxRealWord(width / f);
    c.param[2] = 0;
}

void windrv_detail::FlushControl() {
    DriverState& s = Drv();
    // A pending area takes precedence over the point buffer, which is then not flushed here. The
    // call goes through ops, so the same code serves the printer.
    if (s.fill != 0) {
        s.ops->fill(s.ax.data(), s.ay.data(), static_cast<std::int32_t>(s.ax.size()), s.colour, s.fill == 1 ? 1 : 0);
        s.ax.clear();
        s.ay.clear();
        s.fill = 0;
    } else {
        WINFLS();
    }
    s.pen_up = 2;
}

void WINDRV(std::int32_t& operation) {
    // The printer may have been the running driver, so each entry makes the screen's state current
    // before anything calls Drv().
    UseDriver(screen);
    if (operation == 2) {
        WINCMD();
    } else if (operation == 4) {
        WINCTL();
    }
}

void WINCMD() {
    UseDriver(screen);
    ExecuteCommand();
}

void WINCTL() {
    UseDriver(screen);
    DriverState& drv = screen;
    VxControlArea& c = VxControl();
    // The low six bits pick the operation: a control word of 67 is served as code 3.
    switch (c.control_word & 63) {
    case 0: Open(); return;
    case 1: Describe(); return;
    case 3:
        // Reading the error clears it, so a second report gives 0 unless something failed in
        // between.
        c.driver_status = drv.error;
        drv.error = 0;
        return;
    case 7: FlushControl(); return;
    case 6: WaitInput(); return;
    case 8: WININP(); return;
    case 9: SetUpRequest(); return;
    case 10: TextWidth(); return;
    default: return;
    }
}

void WINOPW(std::int32_t n, std::int32_t mode, std::int32_t parent) {
    DriverState& s = Drv();
    if (n < 1 || n > kWindows) return;
    if (mode < 1 || mode > 4) mode = 1;
    std::int32_t params[12] = {};
    std::int32_t reference = 0;
    std::vector<std::int32_t> name;
    if (mode == 4) {
        std::int32_t words[7] = {};
        std::int32_t lengths[1] = {};
        GETDOP(words, 7, nullptr, 0, lengths, nullptr, 0);
        // Adoption supplies 7 option words; clearing first keeps words 8 to 13 of an earlier
        // window from lingering.
        std::fill(s.window_options.begin(), s.window_options.end(), 0);
        std::copy(words, words + 7, s.window_options.begin());
        params[0] = words[1];
        params[1] = words[1];
        const win::Rect client = win::ClientRect(static_cast<win::Handle>(parent));
        params[4] = client.Width();
        params[5] = client.Height();
        reference = 0;
    } else {
        // The sign carries the kind of parent, as WINEXT expects it: positive a window number,
        // negative a foreign handle, 0 the screen. The record keeps the same form for later
        // inquiries.
        reference = mode == 2 ? parent : mode == 3 ? -parent : 0;
        std::int32_t pw1 = s.screen_width1, ph1 = s.screen_height1, px = 0, py = 0;
        // Refresh 1 asks for the parent's present size, so a parent resized since its last
        // preparation still gives the right base for the percentages.
        if (reference != 0) WINEXT(reference, 1, pw1, ph1, px, py);
        std::int32_t words[13] = {};
        std::int32_t lengths[2] = {};
        std::string names[2] = {std::string(40, ' '), std::string(40, ' ')};
        GETDOP(words, 13, nullptr, 0, lengths, names, 2);
        std::copy(words, words + 13, s.window_options.begin());
        // The title: option name 1, or "VOXA-F nn".
        std::string title = names[0].substr(0, static_cast<std::size_t>(std::clamp(lengths[0], 0, 40)));
        while (!title.empty() && title.back() == ' ') title.pop_back();
        if (title.empty()) {
            title = "VOXA-F 00";
            title[7] = static_cast<char>('0' + n / 10);
            title[8] = static_cast<char>('0' + n % 10);
        }
        s.title = title;
        name.assign(title.begin(), title.end());
        // Option 13 matters for window 1 alone; later windows leave the stored choice as it is.
        if (n == 1) s.keep_window = WindowOption(13);
        params[0] = WindowOption(1);
        params[1] = WindowOption(2) > s.max_colour ? 0 : WindowOption(2);
        // The 64-bit type keeps option values multiplied by the side from overflowing before the
        // division by 100.
        const std::int64_t side = std::min(pw1, ph1);
        std::int64_t x0 = WindowOption(3), x1 = WindowOption(4), y0 = WindowOption(5), y1 = WindowOption(6);
        // A last digit of 0 in option 7 means percentages of the parent's shorter side; other
        // digits mean pixels. With a side of 1079, 20 becomes 21580 / 100 = 215.
        if (WindowOption(7) % 10 == 0) {
            x0 = x0 * side / 100;
            x1 = x1 * side / 100;
            y0 = y0 * side / 100;
            y1 = y1 * side / 100;
        }
        // An empty or reversed rectangle falls back to a default. For a top-level window and a
        // side of 1079 that is x 431 to 1294 and y 0 to 647.
        if (x0 >= x1 || y0 >= y1) {
            const bool top = mode == 1;
            x0 = (top ? 40 : 20) * side / 100;
            x1 = (top ? 120 : 80) * side / 100;
            y0 = (top ? 0 : 25) * side / 100;
            y1 = (top ? 60 : 75) * side / 100;
        }
        auto word = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -1000000000, 1000000000)); };
        params[2] = word(x0);
        // The options measure y upwards from the bottom, the layer downwards from the top. With
        // ph1 = 1079 and y1 = 647 the top edge lies at 432.
        params[3] = word(ph1 - y1);
        params[4] = word(x1 - x0);
        params[5] = word(y1 - y0);
        // Options 7 and 8 each pack two settings in decimal digits: an option 8 of 34 passes 4 and
        // then 3.
        params[6] = WindowOption(7) / 10;
        params[7] = WindowOption(8) % 10;
        params[8] = WindowOption(8) / 10;
        params[9] = WindowOption(9);
        params[10] = WindowOption(11);
        params[11] = WindowOption(12) < 1 || WindowOption(12) > s.max_colour ? 1 : WindowOption(12);
    }
    WSCRWI(n, mode, parent, params, name.data(), static_cast<std::int32_t>(name.size()));
    std::int32_t handle = 0;
    WSHWND(n, handle);
    if (handle == 0) return;   // the layer made nothing (a parent that went away)
    WindowRecord& w = s.windows[static_cast<std::size_t>(n)];
    // The record is replaced after the handle proved that a window exists; a failed creation
    // leaves the old record and the current window alone.
    w = WindowRecord{};
    w.mode = mode;
    w.parent = reference;
    w.background = params[1];
    // The mark must be set before the WINEXT call below, which asks the layer for the size just
    // because of it. It stays set, so the first drawing prepares the window even if its number
    // equals the prepared one.
    w.unprepared = true;
    s.current = n;
    std::int32_t x = 0, y = 0;
    WINEXT(n, 0, w.width1, w.height1, x, y);
    w.scale = std::min(w.width1, w.height1);
}

void WINEXT(std::int32_t window, std::int32_t refresh, std::int32_t& width1, std::int32_t& height1,
            std::int32_t& x, std::int32_t& y) {
    DriverState& s = Drv();
    x = 0;
    y = 0;
    std::int32_t z1 = 0, z2 = 0;
    if (window < 0) {
        WSSIZE(3, -window, 0, width1, height1, z1, z2);
        return;
    }
    if (window == 0 || window > kWindows) {
        width1 = s.screen_width1;
        height1 = s.screen_height1;
        return;
    }
    WindowRecord& w = s.windows[static_cast<std::size_t>(window)];
    if (w.unprepared) {
        // The mark is not cleared here, so each call asks the layer again until a preparation or
        // request 902 clears it.
        WSSIZE(1, window, 1, w.width1, w.height1, z1, z2);
        width1 = w.width1;
        height1 = w.height1;
    } else if (refresh == 1) {
        width1 = w.width1;
        height1 = w.height1;
        // The answer goes to the caller's variables and not to the record. Inquiry 811 relies on
        // this to compare the stored size with the present one.
        WSSIZE(1, window, 0, width1, height1, z1, z2);
    } else {
        width1 = w.width1;
        height1 = w.height1;
    }
}

void WsInstallScreenDriver() { VxInstallDriver(kWinDriverNumber, &WINDRV); }

bool WsScreenDriverWanted() {
    const char* folder = std::getenv(kWsSnapshotEnvironment);
    // A variable that is set but empty counts as not named. With a folder named, the renderer is
    // not asked about.
    return (folder && *folder) || !win::Headless();
}

void WinDriverResetForTests() {
    // The pointer is reset as well, since a printer run may have left it on another state.
    screen = DriverState{};
    running = &screen;
}

}  // namespace quillane
