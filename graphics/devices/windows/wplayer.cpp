// graphics/devices/windows/wplayer.cpp: the printer's page layer: the printer from the profile,
// the page's size, origin, orientation, line-width unit and colours, its raster, the page breaks
// and the end of the printout, each page written and handed on as a document of its own; and the
// drawing primitives, which are the screen's (wsdraw.cpp) run with the page's drawing state.
//
// States: closed -> open (WPOPEN: a page, with a raster when a printer is set up) -> active
// (something drawn since the page began) -> WPPAGE writes an active page's document and starts
// the next page (without a printer it reads the profile again first) -> WPENDD writes an active
// page's document and goes back to closed.
#include <algorithm>
#include <string>

#include "graphics/devices/windows/prndrv.h"
#include "graphics/devices/windows/ws_state.h"
#include "graphics/devices/windows/wslayer.h"
#include "platform/win/printer.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane {

namespace {

struct PageLayer {
    win::Handle parent = 0;
    bool open = false, active = false;
    bool printer = false;              // the profile names a printer
    win::PrinterSetting setting;
    std::string reason;
    win::PrinterPage paper;            // the raster's own size and resolution
    win::BitmapId bitmap = 0;
    win::DcId dc = 0;
    WpPageFacts facts;
    ws_detail::State ws;               // the drawing state the primitives use on the page
};
PageLayer page;

// Runs a primitive of the screen's drawing layer with the page's drawing state.
class OnPage {
public:
    OnPage() : previous_(ws_detail::UseState(&page.ws)) {}
    ~OnPage() { ws_detail::UseState(previous_); }
    OnPage(const OnPage&) = delete;
    OnPage& operator=(const OnPage&) = delete;

private:
    ws_detail::State* previous_;
};

void Warn(const std::string& text) {
    WdMsgQueue(text + "\n");
    WdMsgOut(kWdMsgWarning);
}

// The raster of the last printout, kept for the next one of the same size: a page is tens of
// megabytes, and making it anew costs more than writing it.
win::BitmapId kept = 0;

// The raster and its context, made once a printer is known.
void MakeRaster() {
    if (page.dc) return;
    int w = 0, h = 0;
    const bool reuse = kept && win::BitmapSize(kept, w, h) && w == page.paper.width && h == page.paper.height;
    if (reuse) {
        page.bitmap = kept;
        kept = 0;
    } else {
        if (kept) win::DeleteBitmap(kept);
        kept = 0;
        page.bitmap = win::CreateBitmap(page.paper.width, page.paper.height, 0xffffff);
    }
    page.dc = win::CreateMemoryDc();
    win::SelectBitmap(page.dc, page.bitmap);
    if (reuse) win::FillRect(page.dc, {0, 0, page.paper.width, page.paper.height}, 0xffffff);   // a new one is white
    page.ws.target.window_dc = page.dc;
}

// Forgets the page's context; KEEP holds its raster for the next printout.
void DropRaster(bool keep) {
    if (page.dc) win::DeleteDc(page.dc);
    if (page.bitmap && keep && !kept) {
        kept = page.bitmap;
    } else if (page.bitmap) {
        win::DeleteBitmap(page.bitmap);
    }
    page.dc = 0;
    page.bitmap = 0;
    page.ws.target.window_dc = 0;
}

// Writes the page's document and hands it on; a failure is a warning, and the next page goes on.
// NEXT: a page follows on the same raster, which is made white again.
void EndPage(bool next) {
    if (!page.active) return;
    page.active = false;
    win::Raster* raster = page.dc ? win::DcRaster(page.dc) : nullptr;
    if (!raster) return;
    // The drawing in the middle of the sheet; a page turned for the drawing says how to turn it
    // back (orientation 1 turned it a quarter counter-clockwise, -1 clockwise).
    win::CentreDrawing(*raster);
    const int turn = page.facts.orientation == 1 ? 90 : page.facts.orientation == -1 ? 270 : 0;
    const win::PageForm form = win::PageFormOf(page.setting.driver);
    std::string file, error;
    if (win::DeliverDocument(page.setting.name, page.setting.port, kPrnDocumentName, win::PageFormExtension(form),
                             win::EncodePage(*raster, page.paper.dpi, form, kPrnDocumentName, turn), file, error)) {
        ++page.facts.documents;
    } else {
        Warn(std::string("Printing \"") + kPrnDocumentName + "\" on " + page.setting.name + " failed: " + error);
    }
    if (next) win::FillRect(page.dc, {0, 0, raster->width, raster->height}, 0xffffff);
}

}  // namespace

void WPINIT(std::int32_t parent, std::int32_t) { page.parent = static_cast<win::Handle>(parent); }

void WPOPEN(std::int32_t palette, std::int32_t wish, std::int32_t description[5], std::int32_t& failure) {
    if (page.open) WPENDD();
    const win::Handle parent = page.parent;
    page = PageLayer{};
    page.parent = parent;
    // 1. The printer.
    page.printer = win::ReadPrinterSetting(page.setting, page.reason);
    failure = page.printer ? 0 : -1;
    // 3. The page in pixels and millimetres; the line-width unit from the pixels per millimetre across.
    page.paper = win::CurrentPrinterPage();
    page.paper.width = std::max(page.paper.width, 16);
    page.paper.height = std::max(page.paper.height, 16);
    std::int32_t w = page.paper.width, h = page.paper.height;
    std::int32_t wmm = std::max(win::PageMillimetres(w, page.paper.dpi), 3);
    std::int32_t hmm = std::max(win::PageMillimetres(h, page.paper.dpi), 3);
    // Lines of one pixel break into dots when a fine raster is shown small: two at 300 dpi and up.
    page.facts.line_unit = std::max(page.paper.dpi >= 300 ? 2 : 1, (w / wmm) * 15 / 100);
    // 4. Orientation.
    std::int32_t o = 0;
    if (wish == 1 && hmm < wmm) o = 1;
    if (wish == 2 && hmm > wmm) o = -1;
    if (o != 0) {
        std::swap(w, h);
        std::swap(wmm, hmm);
    }
    // 5. Origin: one millimetre inside the edges.
    page.facts.width = w;
    page.facts.height = h;
    page.facts.width_mm = wmm;
    page.facts.height_mm = hmm;
    page.facts.xo = w / wmm;
    page.facts.yo = h / hmm;
    page.facts.orientation = o;
    // 6. Colours: 24 bits a pixel counted as 8.
    std::int32_t colours = 256;
    if (palette > 0) colours = std::min(palette, 255) + 1;
    page.facts.colours = colours;
    // 7. Colour 0 white, 1 black, the rest black until set; the fixed colours are the layer's.
    ws_detail::State& ws = page.ws;
    ws.palette = palette >= 0 && colours >= 3;
    ws.colours = colours;
    ws.bits = 8;
    ws.colour_table.fill(0x000000);
    ws.colour_table[0] = 0xffffff;
    ws.palette_entries.fill(0x000000);
    ws.palette_entries[0] = 0xffffff;
    ws.line_unit = page.facts.line_unit;
    ws.forced = -1;
    ws.page = WsPage{page.facts.xo, page.facts.yo, w - 1, h - 1, o};
    ws.target.height1 = h - 1;
    // 8. The description.
    description[0] = w - 2 * page.facts.xo;
    description[1] = h - 2 * page.facts.yo;
    description[2] = wmm - 2;
    description[3] = colours - 1;
    description[4] = colours - 1;
    page.open = true;
    page.facts.open = true;
    if (page.printer) MakeRaster();
}

void WPPAGE() {
    if (!page.open) return;
    EndPage(true);
    if (!page.printer) {
        page.printer = win::ReadPrinterSetting(page.setting, page.reason);
        if (page.printer) MakeRaster();
    }
}

void WPENDD() {
    if (!page.open) return;
    {
        OnPage use;
        WSDFNT();
    }
    EndPage(false);
    DropRaster(true);
    page.open = false;
}

void WPPLIN(const std::int32_t* x, const std::int32_t* y, std::int32_t count, const std::int32_t attributes[3]) {
    if (!page.open || count <= 0) return;
    OnPage use;
    WSPLIN(x, y, count, attributes);
    page.active = page.dc != 0;
}

void WPFILL(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t colour,
            std::int32_t outline) {
    if (!page.open || count <= 0) return;
    OnPage use;
    WSFILL(x, y, count, colour, outline);
    page.active = page.dc != 0;
}

void WPPOLY(const win::Point* points, std::int32_t count, std::int32_t fill, std::int32_t outline) {
    if (!page.dc || count <= 0) return;
    OnPage use;
    WSPOLY(static_cast<WsContext>(page.dc), points, count, fill, outline);
    page.active = true;
}

void WPPATT(std::int32_t x, std::int32_t y, const std::int32_t* colours, std::int32_t count) {
    if (!page.open) return;
    OnPage use;
    WSPATT(x, y, colours, count);
}

void WPCOLR(std::int32_t first, const std::int32_t* rgb, std::int32_t count) {
    OnPage use;
    WSCOLR(first, rgb, count);
}

void WPFONT() {
    OnPage use;
    WSFONT();
}

void WPTEXT(const std::int32_t* text, std::int32_t length, const std::int32_t record[7], std::int32_t angle,
            std::int32_t draw, std::int32_t& width) {
    OnPage use;
    WSTEXT(text, length, record, angle, draw, width);
    if (draw == 1 && page.open && page.dc != 0 && length > 0) page.active = true;
}

WpPageFacts WpFacts() {
    WpPageFacts f = page.facts;
    f.open = page.open;
    f.printer = page.printer;
    f.active = page.active;
    f.reason = page.reason;
    return f;
}

const win::Raster* WpPageRaster() { return page.dc ? win::DcRaster(page.dc) : nullptr; }

void WpLayerResetForTests() {
    DropRaster(false);
    if (kept) win::DeleteBitmap(kept);
    kept = 0;
    page = PageLayer{};
}

}  // namespace quillane
