// graphics/devices/windows/prndrv.cpp: the printer driver's entry and control operations:
// opening (PRNOPN) on the page layer, describing the page, the error report, flushing, the text
// width; the page break (PRNPAG); the installation. The command execution is the screen
// driver's, run on this driver's own state with the page's primitives.
//
// States: closed -> open (control code 0: the page exists; without a printer the error 232 is
// pending) -> pages (each page break after drawing ends a document; without a printer it reads
// the profile again and, still finding none, makes 232 pending again) -> released (operation 3:
// the last page's document, if anything was drawn, and the page is forgotten).
#include "graphics/devices/windows/prndrv.h"

#include <algorithm>

#include "graphics/core/voxa.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/windrv_state.h"
#include "graphics/devices/windows/wslayer.h"
#include "platform/win/printer.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane {

void WpLayerResetForTests();

using namespace windrv_detail;

namespace {

constexpr std::int32_t kDefaultColours[14][3] = {
    {255, 0, 0},     {0, 255, 0},    {0, 0, 255},   {0, 255, 255},   {255, 0, 255},  {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219}, {204, 127, 50}, {204, 50, 50},
    {142, 35, 107},  {165, 42, 42},
};

const DrawingOps kPrinterOps = {&WPPLIN, &WPFILL, &WPPATT, &WPCOLR, &WPTEXT, &PRNPAG};

struct PrinterDriver {
    DriverState state;
    bool open = false;
};
PrinterDriver prn;

DriverState& Use() {
    UseDriver(prn.state);
    return prn.state;
}

void NoPrinterMessage() {
    const WpPageFacts f = WpFacts();
    WdMsgQueue("WINDOWS-PRINTER: " + f.reason + " in " + win::ProfilePath() +
               "; graphs are not printed until a printer is set up\n");
    WdMsgOut(kWdMsgWarning);
}

void Describe() {
    DriverState& s = prn.state;
    VxControlArea& c = VxControl();
    std::int32_t table[25] = {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, 0, 0, 0, 2, 0, 0, 1, 4095, 1};
    table[16] = s.max_colour == 1 ? 1 : 0;
    table[17] = s.max_colour;
    table[18] = s.max_colour == 1 ? 0 : (WpFacts().colours > 1 ? 2 : 1);
    std::int32_t* b = VxBuffer();
    const std::int32_t words = std::clamp(c.driver_status, 0, 25);
    std::copy(table, table + words, b + 1);
    const std::int32_t reals = std::clamp(c.param[2], 0, 6);
    for (std::int32_t i = 0; i < reals; ++i) b[kVxRealAnswer + i] = VxRealWord(s.reals[static_cast<std::size_t>(i)]);
}

}  // namespace

void PRNDRV(std::int32_t& operation) {
    DriverState& s = Use();
    switch (operation) {
    case 2: PRNCMD(); return;
    case 3:
        if (prn.open) FlushControl();   // points still gathered belong on the last page
        WPENDD();
        prn.open = false;
        s.page_empty = true;
        return;
    case 4: PRNCTL(); return;
    default: return;
    }
}

void PRNCTL() {
    DriverState& s = Use();
    VxControlArea& c = VxControl();
    switch (c.control_word & 63) {
    case 0: PRNOPN(); return;
    case 1: Describe(); return;
    case 3:
        c.driver_status = s.error;
        if (s.error == kPrnNoPrinter) NoPrinterMessage();
        s.error = 0;
        return;
    case 7: FlushControl(); return;
    case 9:
        if (s.picture >= 1) FlushControl();
        return;
    case 10: TextWidth(); return;
    default: return;
    }
}

void PRNOPN() {
    DriverState& s = Use();
    VxControlArea& c = VxControl();
    // 1. The national set; the device description.
    const std::int32_t charset = c.param[2] & 255;
    c.param[3] = 4;
    c.param[4] = 289;
    c.param[5] = 35;
    // 2. The option words: 2 the parent window, 10 the palette request, 9 the orientation wish.
    std::int32_t words[15] = {};
    std::int32_t lengths[1] = {};
    GETDOP(words, 15, nullptr, 0, lengths, nullptr, 0);
    WPINIT(words[1], 0);
    std::int32_t description[5] = {};
    std::int32_t failure = 0;
    WPOPEN(words[9], words[8], description, failure);
    // 3. The page; 4. a fresh state. Without a printer the page is the stand-in's and the opening
    // goes on, with a warning pending.
    s = DriverState{};
    s.ops = &kPrinterOps;
    s.printer = true;
    s.error = failure != 0 ? kPrnNoPrinter : 0;
    s.charset = charset;
    s.max_colour = description[3];
    s.screen_width1 = description[0] - 1;
    s.screen_height1 = description[1] - 1;
    s.screen_mm = description[2];
    s.palette = s.max_colour > 1;
    const std::int32_t k = std::min(s.max_colour, 26);
    s.pattern_limit = 24 * k * (k + 1) / 2;
    WindowRecord& w = s.windows[1];
    w.mode = 1;
    w.width1 = s.screen_width1;
    w.height1 = s.screen_height1;
    w.scale = std::max(1, std::min(w.width1, w.height1));
    s.current = 1;
    s.prepared = 1;
    const float f = static_cast<float>(w.scale);
    s.reals = {static_cast<float>(w.width1) / f, static_cast<float>(w.height1) / f, 10000.0f,
               static_cast<float>(s.screen_mm) * f / static_cast<float>(std::max(1, w.width1)) / 1000.0f, 1.0f / f,
               0.1f};
    prn.open = true;
    // 5. The font and the default colours.
    WPFONT();
    if (s.palette) WPCOLR(2, &kDefaultColours[0][0], std::min(s.max_colour, 15) - 1);
}

void PRNCMD() {
    Use();
    ExecuteCommand();
}

void PRNPAG(std::int32_t value) {
    DriverState& s = Use();
    FlushPoints();
    if (value < 255) {
        if (!s.page_empty) {
            WPPAGE();
            if (!WpFacts().printer) s.error = kPrnNoPrinter;
        }
        s.marker = -1;
        s.battr[0] = -1;
        s.battr[1] = -1;
    }
    s.page_empty = true;
}

void WpInstallPrinterDriver() { VxInstallDriver(kPrnDriverNumber, &PRNDRV); }

void PrinterDriverResetForTests() {
    WpLayerResetForTests();
    prn = PrinterDriver{};
    UseDriver(ScreenDriver());
}

}  // namespace quillane
